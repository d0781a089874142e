// The grading-rule table: grade points (CGradeRuleEntry) with their 96-byte rules
// per grading kind, the per-piece value tables and the stream records, old form
// included; and AppendExtrapolatedRow for the per-piece value tables.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "pattern/LabeledTable.h"
#include "platform/core/Object.h"

class CFileStream;

constexpr int kGradeRuleTextSize = 80;  // zero-terminated
constexpr int kGradeRuleRecordSize = 96;
constexpr int kOldGradeRuleRecordSize = 92;  // without the piece id
// Bounds on the counts a stream may declare.
constexpr int32_t kMaxGradePoints = 1 << 20;
constexpr int32_t kMaxGradeRules = 1 << 16;  // of one kind in one grade point

struct GradeRule {
  int32_t pieceId = 0;
  int16_t code = 0;
  char text[kGradeRuleTextSize] = {};
  int32_t stamp = 0;  // the table's change counter when the rule was set
  float amount = 0;
  uint16_t mode = 0;
};

// Appends a row with an empty label that carries the rows before it on: a copy of
// a single row, else 2 x the last row - the row before it. Nothing without rows.
int AppendExtrapolatedRow(CLabeledTable& table);

// Appends a column with an empty label holding values[i - 1] in row i for i = 1..n
// (rows beyond the table are left out); a table without rows first gets `rows` rows
// with empty labels. The new column's number, 0 when the table refuses.
int AppendValueColumn(CLabeledTable& table, int rows, int n, const float* values);

// One grade point: its key and its rules of grading kinds 0 and 1. Operations on
// another kind answer as each one says. Rule numbers are 1-based.
class CGradeRuleEntry : public CObject {
  DECLARE_DYNAMIC(CGradeRuleEntry)

 public:
  int GetRuleCount(int kind) const;  // -1 for another kind
  // Appends {piece, code, text (cut to 79 bytes), stamp, amount 0, mode 0}; 0, 1.
  int AddRule(int kind, int32_t pieceId, int16_t code, const char* text, int32_t stamp);
  // text: kGradeRuleTextSize bytes. 0, 1 out of range.
  int GetRule(int kind, int number, int32_t* pieceId, int16_t* code, char* text,
              int32_t* stamp) const;
  int GetAmount(int kind, int number, float* amount, uint16_t* mode) const;  // 0, 1
  // Every rule of both kinds: modes 1 and 2 subtract the amount, others add it;
  // then the mode is xor-ed with `modeBits`.
  void ApplyAmount(float amount, uint16_t modeBits);
  int CopyRules(int kind, std::vector<GradeRule>& out) const;               // 0, 1
  int ReplaceRules(int kind, const GradeRule* rules, int count);            // 0, 1
  int TakeRules(int kind, std::vector<GradeRule>& out);  // the entry keeps none; 0, 1
  int SetRules(int kind, std::vector<GradeRule>&& rules);                   // 0, 1
  int DropLastRule(int kind);  // 0, 1 for another kind or no rule to drop
  bool IsEmpty(int kind) const;  // kind -1: no rule of either kind

  int32_t m_key = 0;  // a point number of the current piece or an attached point id

 private:
  friend class CGradeRuleTable;
  std::vector<GradeRule>* Rules(int kind);
  const std::vector<GradeRule>* Rules(int kind) const;
  std::vector<GradeRule> m_rules[2];
};

// Grade points are numbered 1 to GetCount in the order added.
class CGradeRuleTable : public CObject {
  DECLARE_DYNAMIC(CGradeRuleTable)

 public:
  int GetCount() const { return static_cast<int>(m_entries.size()); }
  int AddEntry(int32_t key);   // its number
  int FindEntry(int32_t key) const;  // the first with the key, -1
  int32_t GetKey(int index) const;   // -1 out of range
  int SetKey(int index, int32_t key);  // 0, 1 out of range
  CGradeRuleEntry* GetAt(int index) const;  // null out of range
  void Append(std::unique_ptr<CGradeRuleEntry> entry);
  // The last entry when it has no rule at all, taken out; else null.
  std::unique_ptr<CGradeRuleEntry> RemoveLastIfEmpty();
  // A new piece: an extrapolated row of the kind-0 values, and in every entry the
  // kind-1 rules of `currentPiece` copied for `newPiece`.
  void AddPieceRow(int32_t currentPiece, int32_t newPiece);
  void Clear();  // also forgets the saved pieces

  int32_t GetChangeCounter() const { return m_changeCounter; }
  void SetChangeCounter(int32_t value) { m_changeCounter = value; }
  CLabeledTable& GetValueTable(int kind) { return kind == 1 ? m_values1 : m_values0; }
  const CLabeledTable& GetValueTable(int kind) const { return kind == 1 ? m_values1 : m_values0; }

  // The pieces a write stores, in order (their positions become their ids in the
  // file); for reading an old stream, the main pieces. Copied.
  void SetSavePieces(int32_t count, const int32_t* ids);
  // Kind-1 rules go out once per saved piece they belong to, under its position.
  // Rules of a piece that is not saved cannot be stored: *unsaved (when given)
  // gets their number, and they stay in memory.
  int Write(CFileStream& file, int* unsaved = nullptr) const;
  int WriteEmpty(CFileStream& file) const;  // single-piece files
  int Read(CFileStream& file);              // streams above version 219
  // Streams of version 219 and older: kind-0 rules become rules of `currentPiece`,
  // each kind-1 rule one rule per main piece (the saved pieces set before).
  int ReadOld(CFileStream& file, int32_t currentPiece);

 private:
  int ReadEntries(CFileStream& file, bool old, int32_t currentPiece);
  CLabeledTable m_values0;
  CLabeledTable m_values1;
  int32_t m_changeCounter = 0;
  std::vector<int32_t> m_saveIds;
  std::vector<std::unique_ptr<CGradeRuleEntry>> m_entries;
};
