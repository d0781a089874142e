// CSizeTableModel: the size table editor's data and the commands that change it
// without a window: sizes appended, inserted and deleted with their lengths
// extrapolated, grading by steps, regrouping into sub sizes, measure rows, library
// names and shown flags. Lengths in centimetres; rows and columns of the tables
// 1-based, record indices, measure indices and view positions 0-based.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pattern/LabeledTable.h"
#include "pattern/SizeFile.h"

class CPieceTable;

class CPatternData;

// Texts compared as the editor compares names: ASCII letters in either case, the
// bytes of double-byte characters exactly.
bool SameTextNoCase(const std::string& a, const std::string& b);
// The path with `ext` (".siz") appended unless it already ends in it, in any case.
std::string WithExtension(const std::string& path, const std::string& ext);

class CSizeTableModel {
 public:
  // The pattern's other per-size tables, in the order the pattern hands them over:
  // two value tables, the named rules and the grading tables of kinds 0 and 1. The
  // first four have one row per main size, the last one row per size record.
  static constexpr int kCompanionCount = 5;
  static constexpr int kPerRecordCompanion = 4;

  CSizeFileData data;  // working table, size records, colours, ids, sub-size settings
  CLabeledTable companions[kCompanionCount];
  std::map<int, float> extras;  // grading step of a measure index
  std::set<int> selection;      // record indices
  int viewMode = 0;             // 0 all sizes, 1 main sizes, k >= 2 one main size's group
  int initialMeasureCount = 0;  // measures below it keep their names

  // ---- pattern mode
  // The pattern's size data: tables, one record per size row from the piece table,
  // sub-size settings, ids and colours; pads the measure columns.
  void LoadFromPattern(const CPatternData& pattern);
  // Sets the initial measure count, then pads with empty columns to 20.
  void PadSizeRows();
  // Drops the unnamed measure columns (from the working table too) and copies the
  // result. A table that is what the pattern handed over goes back as it came.
  void GetSizeTable(CLabeledTable& out);

  // ---- views
  int SizeCount() const { return static_cast<int>(data.records.size()); }
  std::vector<int> MainSizes() const;  // record indices
  std::vector<int> ViewList() const;   // record indices of the view mode's columns
  int RecordOfId(int32_t id) const;    // -1 when none
  std::string SizeName(int record) const;

  // ---- sizes (each keeps the selection on the same sizes)
  void AppendSize();
  void AppendFiveSizes();
  // Before the size at view position p (view modes 0 and 1); false when none is there.
  bool InsertSize(int p);
  void DeleteSize(int record);

  // ---- grading by steps: byStep v + s x d, else v + s. False when the command
  // ends for want of a reference (steps and selection then stay).
  bool GradeBySteps(bool byStep, bool optionChecked);

  // ---- sub sizes
  std::vector<std::string> GetSubSizeNames() const;
  // The result of the sub-size dialogs: count (0 removes the sub sizes), master,
  // the names and flags of each (main size, sub-size number) pair.
  void ApplySubSizes(int count, int master, const std::vector<std::string>& names, const std::vector<int>& flags);

  // ---- measures
  int MeasureCount() const;
  // 0 none, 1 a measure has the name, 2 one has the second text.
  int FindMeasureName(const std::string& name, const std::string& second) const;
  // kind 0 name, 1 second text; column 1-based, the column itself not compared.
  bool IsMeasureNameUsed(int column, int kind, const std::string& text) const;
  void AppendMeasures(int count);
  void InsertMeasure(int m);
  void DeleteMeasure(int m);
  // Library entries into measure column `target` (1-based) and new columns after it;
  // the 20086 / 20087 refusals in *refused (text numbers, one per refused entry).
  void PlaceLibraryNames(int target, const std::vector<std::pair<std::string, std::string>>& entries,
                         std::vector<int>* refused);
  // The column library names go to when no measure name is edited.
  int FirstUnnamedMeasure() const;

  // ---- shown flags
  void SetViewShown(int flag);
  // At least one size shown: the current size when none is.
  void EnsureOneShown();
  // An empty table without sizes.
  void NewTable();

 private:
  int NewId() { return ++data.lastSizeId; }
  // Record index `at` gains `count` records: the selection moves with its sizes.
  void ShiftSelection(int at, int count);
  // Records [at, at + count) go: their selection goes, the rest moves back.
  void DropSelection(int at, int count);
  // The reference sub size for number k among the `before` records that were there
  // before the command (oldRow: an old index's row now); an old index, or -1.
  int SubSizeReference(int k, int before, const std::vector<int>& oldRow) const;
  std::vector<CLabeledTable*> PerRecordTables();
  int MasterSlot() const;
  void InsertGroup(int at, bool labelMain, const std::vector<std::string>& names,
                   const std::vector<std::pair<int, double>>& mainTerms, int before, const std::vector<int>& oldRow);
  void AppendGroups(int count, bool labelMains);

  CLabeledTable m_original;  // the pattern's size table as handed over
  bool m_hasOriginal = false;
};

// One piece per size record of `model`, in order: its id, parent and size number,
// the name of the table's row at the same position, checked as the record is, not
// shown, the colour of the same position (black past `colours`). The ids of the
// checked sizes go into `checkedIds`, in order.
void BuildPieceTableFromSizes(const CSizeTableModel& model, const CLabeledTable& sizes,
                              const std::vector<uint32_t>& colours, CPieceTable& pieces,
                              std::vector<int32_t>& checkedIds);

// Whether any measure of old row `oldRow` moved by more than a hundredth in new row
// `newRow`, over the old table's columns.
bool SizeMeasuresChanged(const CLabeledTable& before, int oldRow, const CLabeledTable& after, int newRow);
