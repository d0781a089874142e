// CSpecialElementEdit: a pattern's special elements (cut lines, numbered above
// kSpecialElementBase) and their cut points: adding, removing, reading, giving a
// chain new points with its cut points carried along, and copying one onto new
// points. It works on the container's special-element table, and every change goes
// into the container's journal.
#pragma once
#include <cstdint>

class CPatternData;
class CPieceElement;
struct SpecialCutPoint;

class CSpecialElementEdit {
 public:
  explicit CSpecialElementEdit(CPatternData& data) : m_data(data) {}
  CSpecialElementEdit(const CSpecialElementEdit&) = delete;
  CSpecialElementEdit& operator=(const CSpecialElementEdit&) = delete;

  static bool IsSpecialElementNumber(int32_t id);  // a packed id
  // A new cut line over `count` points (its first data word), `tag` its second; its
  // number, 0 when none could be made.
  int32_t AddSpecialElement(int16_t tag, const float* points, int16_t count);
  // A special element's new chain (count points, 2 to 20); its cut points are
  // carried onto the new chain (code 117 each), then the old chain is journalled
  // (code 112). 1 when it is missing, unreadable or refuses the chain.
  int16_t SetSpecialElementGeometry(int32_t number, int16_t count, const float* points);
  int16_t RemoveSpecialElement(int32_t number);
  void RemoveAllSpecialElements();
  // name: CutRec::kNameRoom bytes.
  int16_t GetCutPoint(int32_t number, int position, float* x, float* y, int32_t* value, char* name) const;
  // n >= 1: the values become a new column of the special-element value table and
  // the name "D<column>" (also written into `name`); else the value is n and the name
  // the caller's. 1 when missing or full (20 cut points).
  int16_t AddCutPoint(int32_t number, float x, float y, int n, const float* values, char* name);
  int16_t SetCutPointValues(int32_t number, int position, int n, const float* values, char* name);
  int16_t RemoveCutPoint(int32_t number, int position);
  int GetCutPointCount(int32_t number) const;
  int16_t GetSpecialElementTag(int32_t number) const;
  int FindNearestCutPoint(int32_t number, float x, float y) const;  // position, 0
  // points: room for 2 x 20 floats.
  int16_t GetSpecialElementPoints(int32_t number, int16_t* count, float* points) const;
  int GetSpecialElementCount() const;
  int32_t GetSpecialElementNumber(int index) const;
  // A new special element with the old one's two data words over new points (as many
  // as the old chain has), the old cut points carried onto it; its number, 0.
  int32_t CopySpecialElementOnto(int32_t number, const float* points);
  CPieceElement* FindSpecialElement(int32_t number) const;  // null when missing

 private:
  bool MakeCutValue(int n, const float* values, char* name, SpecialCutPoint& cut);


  CPatternData& m_data;
};
