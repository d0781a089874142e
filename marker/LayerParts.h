// The small members of a marker layer: the placement rules (the fabric's plaid or
// stripe repeat as two families of grid lines), the polylines drawn on the marker,
// the plaid and stripe match records, and the length marks across the fabric.
// Centimetres; degrees.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "platform/core/Collections.h"
#include "platform/core/String.h"

class CByteReader;
class CMarkerOut;

// Two families of grid lines, each a direction, an origin and the spacings that make
// up one repeat.
class CPlacementRules {
 public:
  CPlacementRules() = default;
  CPlacementRules(const CPlacementRules&) = delete;
  CPlacementRules& operator=(const CPlacementRules&) = delete;
  virtual ~CPlacementRules() = default;

  // Direction mode 1 gives (1, 0.0), 2 gives (2, 90.0), any other (0, the angle).
  void GetRotation(int16_t* mode, float* angle) const;
  void GetRotation2(int16_t* mode, float* angle) const;
  void GetOption(int16_t* mode, float* origin) const;
  void GetOption2(int16_t* mode, float* origin) const;
  // The spacing count with the repeat; -1 and 0.0 when the count is 0 or less.
  int32_t GetListValue(float* repeat) const;
  int32_t GetListValue2(float* repeat) const;
  // A new AllocMem copy of the spacings (the caller frees it) and their count; 0 and
  // nothing allocated without spacings.
  int32_t CopyList(float** out) const;
  int32_t CopyList2(float** out) const;
  int32_t GetSpacingCount() const { return m_first.count; }
  int32_t GetSpacingCount2() const { return m_second.count; }
  uint8_t GetFlag() const { return m_defined; }
  void SetFlag(uint8_t flag) { m_defined = flag; }

  // Mode 1: lines at 0 degrees; 2: at 90; any other: direction mode 0 at the angle.
  void SetRotations(int16_t mode1, float angle1, int16_t mode2, float angle2);
  // Reference modes as given; an origin not above 0 is stored as 0.
  void SetOrigins(int16_t mode1, float origin1, int16_t mode2, float origin2);
  // Replaces a family's spacings and its repeat (their float sum, in order); the
  // defined flag becomes 1, or 0 when neither family has a spacing left.
  void SetSpacings(int32_t count, const float* values);
  void SetSpacings2(int32_t count, const float* values);
  void Reset();

  // The file record: a defined flag, and only when it is 1 both families. Read
  // starts from the defaults; a stored flag other than 1 leaves them.
  bool Read(CByteReader& r);
  void Write(CMarkerOut& out) const;

 private:
  struct Family {
    int16_t direction;
    float angle;
    int16_t referenceMode;
    float origin = 0;
    int32_t count = 0;
    float repeat = 0;
    std::vector<float> spacings;
  };
  static void GetRotationOf(const Family& f, int16_t* mode, float* angle);
  static int32_t GetListValueOf(const Family& f, float* repeat);
  static int32_t CopyListOf(const Family& f, float** out);
  static void SetRotationOf(Family& f, int16_t mode, float angle);
  void SetSpacingsOf(Family& f, const Family& other, int32_t count, const float* values);

  Family m_first{1, 0.0f, 1, 0.0f, 0, 0.0f, {}};
  Family m_second{2, 90.0f, 2, 0.0f, 0, 0.0f, {}};
  uint8_t m_defined = 0;
};

class CPolylineItem : public CObject {
 public:
  int32_t m_id = 0;
  CPointArray m_points;
};

// The polylines drawn on a marker, owned, in order; indices are 0-based.
class CPolylineList : public CObject {
 public:
  CPolylineList() = default;
  CPolylineList(const CPolylineList&) = delete;
  CPolylineList& operator=(const CPolylineList&) = delete;
  ~CPolylineList() override { DeleteAll(); }

  int GetCount() const { return static_cast<int>(m_items.size()); }
  CPolylineItem* GetItem(int i) const;  // null outside the list
  // Appends a copy of the points; a count below 1 adds nothing and answers 0, else the
  // new count.
  int Add(int32_t id, const FPoint* points, int count);
  // 1 when there is no polyline at i (negative i too); else frees *points (AllocMem),
  // hands back the id, a new AllocMem copy of the points and their count, and 0.
  int16_t GetAt(int i, int32_t* id, FPoint** points, int* count) const;
  int16_t RemoveAt(int i);  // 1 when there is none at i, else deleted and 0
  // The indices of the polylines with a point strictly inside the box of the area's
  // first two points, or crossing a side of the closed quadrilateral of its four
  // points. *indices becomes a new AllocMem array (null when none); answers the count.
  int FindInBox(const FPoint area[4], int** indices) const;
  void DeleteAll() { m_items.clear(); }
  // The file record. Read appends, leaving out polylines of no point; a negative
  // count reads as none.
  bool Read(CByteReader& r);
  void Write(CMarkerOut& out) const;

 private:
  std::vector<std::unique_ptr<CPolylineItem>> m_items;
};

// A plaid or stripe match record; its meaning and operations belong to the layer.
class CMatchRecord : public CObject {
 public:
  int16_t m_matchNumber = 0;
  int32_t m_sizeNumber = 0;  // filled by the code that makes the record
  int32_t m_setNumber = 0;
  int16_t m_enabled = 0;
  int16_t m_family = 0;
  int32_t m_value = 0;  // the bits of a float
};

class CMatchRecordList : public CObject {
 public:
  CMatchRecordList() = default;
  CMatchRecordList(const CMatchRecordList&) = delete;
  CMatchRecordList& operator=(const CMatchRecordList&) = delete;
  ~CMatchRecordList() override { DeleteAll(); }
  int GetCount() const { return static_cast<int>(m_records.size()); }
  CMatchRecord* GetAt(int i) const;  // null outside the list
  void Add(std::unique_ptr<CMatchRecord> record) { m_records.push_back(std::move(record)); }
  void DeleteAll() { m_records.clear(); }

 private:
  std::vector<std::unique_ptr<CMatchRecord>> m_records;
};

// A mark across the fabric at a position along the marker length, on one bed.
class CLengthMark : public CObject {
 public:
  CString m_secondText;
  CString m_firstText;
  float m_position = 0;  // from the fabric start; set by the code that makes the mark
  int32_t m_kind = 0;    // the bed the mark belongs to
};

// Length marks, owned, addressed by a 1-based index.
class CLengthMarkList : public CObject {
 public:
  CLengthMarkList() = default;
  CLengthMarkList(const CLengthMarkList&) = delete;
  CLengthMarkList& operator=(const CLengthMarkList&) = delete;
  ~CLengthMarkList() override { DeleteAll(); }

  int GetCount() const { return static_cast<int>(m_marks.size()); }
  CLengthMark* GetAt(int k) const;  // 1-based; null outside 1..count
  // i = -1 appends; else inserts before 0-based position i (at the end when beyond).
  void Insert(int i, std::unique_ptr<CLengthMark> mark);
  int GetMark(int k, int32_t* kind, float* position, CString* first, CString* second) const;
  void SetTexts(int k, const CString& first, const CString& second);
  std::unique_ptr<CLengthMark> RemoveAt(int k);  // taken out and handed over; null outside 1..count
  // The 1-based index of the mark of that kind nearest the position and closer than
  // 5.0 (the earlier one on a tie), or 0.
  int FindNearest(int32_t kind, float position) const;
  void DeleteAll() { m_marks.clear(); }
  // The file record. Read appends, leaving out marks at a negative position; a
  // negative count reads as none.
  bool Read(CByteReader& r);
  void Write(CMarkerOut& out) const;

 private:
  std::vector<std::unique_ptr<CLengthMark>> m_marks;
};
