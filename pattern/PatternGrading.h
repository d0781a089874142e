// CPatternGrading: a pattern's grading data as the grading tools edit it: grade
// points with their rules per grading kind, element rules, and the value columns
// and named-rule values they read. It works on the container's tables, and every
// change goes into the container's journal.
#pragma once
#include <cstdint>
#include <vector>

#include "base/Containers.h"
#include "pattern/GradeRuleTable.h"

class CLabeledTable;
class CPatternData;

class CPatternGrading {
 public:
  explicit CPatternGrading(CPatternData& data) : m_data(data) {}
  CPatternGrading(const CPatternGrading&) = delete;
  CPatternGrading& operator=(const CPatternGrading&) = delete;

  // ---- grade points and their rules. Positions are 1-based, kinds are grading
  // kinds 0 and 1.
  int32_t AddGradePoint(int32_t key);  // its position, -1 when none was made
  int32_t GetGradePointKey(int position) const;  // -1 out of range
  // From the attached points, else the point table, in the current piece; the
  // outputs stay when neither has the key.
  void GetGradePointCoords(int position, float* x, float* y) const;
  int32_t RemoveAllGradeRules(int16_t kind);  // trailing grade points removed afterwards
  // Appends (flag 1) or replaces the rules of the listed pieces; the change counter
  // goes up by one first. 1, and nothing changed, when there is no grade point at the
  // position or a kind-1 rule would name a piece that is not in the piece table (a
  // save could not store it); ReplaceGradeRules refuses such rules alike.
  int16_t SetGradeRules(int position, int16_t kind, const CIntArray& pieces, int16_t code, const char* text,
                        int16_t append);
  // out: piece id 0, code 0, stamp -1 for a rule number beyond the list (text kept).
  int16_t GetGradeRule(int position, int16_t kind, int number, int32_t* pieceId, int16_t* code, char* text,
                       int32_t* stamp) const;
  int16_t GetGradeRuleAmount(int position, int16_t kind, int number, float* amount, uint16_t* mode) const;
  int16_t ReplaceGradeRules(int position, int16_t kind, const GradeRule* rules, int count);
  int16_t ApplyGradeRuleAmount(int position, int16_t value, float amount, uint16_t mode);
  // Trailing grade points removed afterwards; 1 when there is no grade point there.
  int32_t ClearGradeRules(int position, int16_t kind);
  int32_t FindGradePoint(int32_t key) const;  // its position, -1
  int32_t GetGradeChangeCounter() const;
  void SetGradeChangeCounter(int32_t value);
  // A column of per-piece values for the grading kind of system word 69; its number,
  // 0 for a word other than 0 and 1. Not journalled.
  int AddPieceValueColumn(int n, const float* values);
  int GetGradePointCount() const;
  int GetGradeRuleCount(int position, int16_t kind) const;
  int16_t SetGradePointKey(int position, int32_t key);
  // The last grade point, when it has no rule of either kind (journalled); 0 removed,
  // 1 when the table is empty or the last one still has rules.
  int16_t RemoveLastGradePoint();

  // ---- element rules
  // data: kElementRuleDataSize bytes (null: zeros). 0.
  int16_t SetElementRule(int32_t element, const void* data, int16_t ruleKind, int16_t side, int16_t value,
                         int32_t value1, int32_t value2);
  int16_t GetElementRule(int32_t element, void* data, int16_t* ruleKind, int16_t* side, int16_t* value,
                         int32_t* value1, int32_t* value2) const;  // 0, 1 no rule
  int16_t RemoveElementRule(int32_t element);
  void RemoveAllElementRules();
  // -1 when n < 1 or every value lies within 0.001 of 0; else the column's number.
  int AddElementRuleColumn(int n, const float* values);
  int GetElementRuleCount() const;
  int32_t GetElementRuleKey(int index) const;  // 0-based; 0 out of range

  // ---- move-amount labels
  // The label list replaced by these records (each kGradingLabelSize bytes, one after
  // the other), journalled; nothing when they are the same.
  void ReplaceGradingLabels(const std::vector<uint8_t>& records);
  std::vector<uint8_t> GetGradingLabelRecords() const;

  // ---- the named rules' values
  void GetNamedRuleValueTable(CLabeledTable& out) const;
  void SetNamedRuleValueTable(const CLabeledTable& table);

 private:
  CPatternData& m_data;
};
