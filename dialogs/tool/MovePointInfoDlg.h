// The move-point information of one grading point: where the point lies in every
// size, offsets typed per size, and the point's grading rules of both kinds with the
// value columns their texts name (CMovePointInfo, without windows), and the modal
// dialog 5652 over it (CMovePointInfoDlg). Nothing of the pattern changes here but
// new value columns: the dialog ends with an action code in "$$14302_1" and its data
// in "$$14302_2", which the grading command carries out. Coordinates in centimetres.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/FPoint.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

class CDesignController;

class CPatternData;

// What the dialog ends with.
enum MovePointAction : int16_t {
  kMovePointClosed = 0,
  kMovePointMove = 1,
  kMovePointChangeRules = 2,
  kMovePointToSizeTable = 3,
  kMovePointToRuleTable = 4,
};

struct MovePointRule {
  static constexpr size_t kRecordSize = 96;
  static constexpr size_t kMaxColumns = 5;
  std::array<uint8_t, kRecordSize> record{};  // the rule record as "$$14302_2" holds it
  std::vector<int> columns;                   // the "D" terms of the text, at most kMaxColumns
  std::vector<std::vector<float>> values;     // per column, one value a value row

  std::string Text() const;
  void SetText(const std::string& text);  // cut to 79 characters
};

// The value columns that a rule text names, in order: every token after "D" made of
// digits only and above 0 (at most MovePointRule::kMaxColumns).
std::vector<int> RuleColumns(const std::string& text);
// The text with its "D" terms renumbered: term i takes columns[i] (terms past the
// list, and terms that are not columns, keep their own text).
std::string RenumberRuleColumns(const std::string& text, const std::vector<int>& columns);

class CMovePointInfo {
 public:
  // Reads "$$14302" and the pattern: the point, its rules of both kinds with their
  // column values, and its place in every size.
  void Load(CPatternData& data, bool stepDisplay);

  int SizeCount() const { return static_cast<int>(coords.size()); }
  // Whether position p (1-based) shows a row with offsets one can type.
  bool HasOffsets(int p) const;
  bool ShowsRow(int p) const;
  // The offset of position p as shown (from the base, or the step to its neighbour
  // toward the base in the step display), at full precision.
  FPoint Offset(int p) const;
  // Offsets typed in the shown rows (a component left out keeps its exact value)
  // applied to the coordinates.
  struct Typed {
    int position;
    std::optional<float> dx, dy;
  };
  void Apply(const std::vector<Typed>& typed);

  // Drops rule `index` (0-based) of the kind; false when there is none.
  bool DeleteRule(int kind, int index);
  // The number of value rows of a kind, the base row and the rows' names.
  int ValueRows(int kind) const;
  // Modify's steps 2 and 4 in the step display: values to steps and back.
  static std::vector<float> ToSteps(const std::vector<float>& values, int baseRow);
  static std::vector<float> FromSteps(const std::vector<float>& steps, int baseRow);
  // Takes edited column values of a rule: a column that changed by more than 0.005
  // in a row becomes a new value column of the rule's kind, its number put into
  // the rule's list and text. True when any column was replaced.
  bool TakeEditedValues(int kind, int index, const std::vector<std::vector<float>>& edited);

  // "$$14302_1" with the code (and for code 2 the rule counts), then "$$14302_2":
  // the coordinates for codes 1, 3 and 4, the rule records for code 2. False when a
  // file could not be written.
  bool WriteAction(int16_t code) const;

  CPatternData* data = nullptr;
  int32_t pointId = 0;
  int32_t ruleIndex = 0;  // 1-based grade point position; below 1: none
  int base = 0;           // 1-based position of the current piece
  bool step = false;
  std::vector<FPoint> coords;
  std::vector<int16_t> flags;  // 1: the row shows data
  std::vector<bool> checked;
  std::vector<std::string> names;
  std::array<std::vector<MovePointRule>, 2> rules;

 private:
  void ReadRules(int kind);
  void ReadColumnValues(int kind, MovePointRule& rule) const;
  int Neighbour(int p) const;  // toward the base
};

// The editor of a rule's value columns (the rule value dialog): the rule text, the
// row names, the base row (1-based) and the columns' values, edited in place; false
// when cancelled. None installed: the dialog's modify button stays disabled.
using RuleValueEditor = std::function<bool(const std::string& text, const std::vector<std::string>& rows,
                                           int baseRow, std::vector<std::vector<float>>& values)>;
void SetRuleValueEditor(RuleValueEditor editor);

class CMovePointInfoDlg : public CDialog {
  DECLARE_DYNAMIC(CMovePointInfoDlg)
 public:
  static constexpr UINT IDD = 5652;
  static constexpr int kRows = 10;
  enum : UINT {
    kRuleKind = 1265,
    kRuleList = 1266,
    kFirstHead = 1267,
    kFirstName = 1273,
    kFirstCell = 1283,  // row k: x, y, dx, dy, movement at kFirstCell + 5k ...
    kCalculate = 1333,
    kScroll = 1336,
    kModify = 1337,
    kDelete = 1008,
    kChangeRules = 1058,
    kToSizeTable = 1338,
    kToRuleTable = 1339,
  };

  CMovePointInfoDlg();
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  int32_t m_mode = 0;  // set by the step dialog factory; the dialog has one mode
  // The controller whose command opened the dialog (the step dialog factory sets it);
  // the studio's when none did.
  CDesignController* m_controller = nullptr;
  CMovePointInfo m_info;
  int m_first = 0;      // first shown size, 0-based
  int m_shownKind = 0;  // the rule kind the list shows

  void Calculate();
  void FillGrid();
  void FillRuleList();

 protected:
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnCalculate();
  void OnSwitchKind();
  void OnDelete();
  void OnModify();
  void OnChangeRules();
  void OnToSizeTable();
  void OnToRuleTable();
  DECLARE_MESSAGE_MAP()

 private:
  int MaxFirst() const;
  void End(int16_t code, bool ok);
  CFont m_font;
  // The offset texts as last shown, by row: a cell still holding its text was not typed.
  std::array<std::array<std::string, 2>, kRows> m_shown;
};
