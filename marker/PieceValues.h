// The small value types of the marker model: the piece key (style, piece, size,
// side), the placement transform a piece has been moved, turned and mirrored by, a
// fabric shrinkage or growth setting, plaid/stripe grid points and their list, and the
// size-count record of a marker's summary.
// Centimetres; angles in degrees, counter-clockwise positive; y up.
#pragma once
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "base/FPoint.h"
#include "platform/core/Collections.h"

class CByteReader;
class CMarkerOut;

// Which piece of which style and size a marker piece is; all numbers 1-based.
class CPieceKey : public CObject {
 public:
  // Bits of the comparison mask: which fields Matches compares.
  static constexpr int kStyle = 1, kPiece = 2, kSize = 4, kSide = 8, kAll = 15;

  // Stores style, piece, size and side in that order; the first bad value (a number
  // below 1, a side other than 1 or 2) ends the call with -1, the fields before it
  // already stored. 0 when all four are stored.
  int Set(int32_t style, int32_t piece, int32_t size, int32_t side);
  int Get(int32_t record[4]) const;  // style, piece, size, side; 0
  // Each answers the value, or -1 (field unchanged) when it is refused.
  int32_t SetStyleNumber(int32_t value);
  int32_t SetPieceNumber(int32_t value);
  int32_t SetSizeNumber(int32_t value);
  int32_t SetSide(int32_t side);  // 1 left, 2 right
  int32_t GetStyleNumber() const { return m_style; }
  int32_t GetPieceNumber() const { return m_piece; }
  int32_t GetSizeNumber() const { return m_size; }
  int32_t GetSide() const { return m_side; }
  void CopyFrom(const CPieceKey& other);
  bool IsValid() const;
  // True when every field chosen by the mask is equal (mask 0: always).
  bool Matches(const CPieceKey& other, int mask) const;
  bool Matches(const int32_t record[4], int mask) const;
  // The 16-byte record: style, piece, size, side, taken as stored (no value tests).
  bool Read(CByteReader& r);
  void Write(CMarkerOut& out) const;

  friend std::ostream& operator<<(std::ostream& os, const CPieceKey& k) {
    return os << "key(" << k.m_style << ", " << k.m_piece << ", " << k.m_size << ", side " << k.m_side
              << ")";
  }

 private:
  int32_t m_style = 0;
  int32_t m_piece = 0;
  int32_t m_size = 0;
  int32_t m_side = 1;
};

// A piece's accumulated move, turn and mirror, always applied about a reference point
// the caller supplies (for pieces the centre of the grain line). All zero is identity.
class CPieceTransform {
 public:
  static constexpr int32_t kFlipLeftRight = 1;  // about the vertical line through the point
  static constexpr int32_t kFlipTopBottom = 2;  // about the horizontal line through it

  CPieceTransform() = default;
  CPieceTransform(float x, float y) : m_x(x), m_y(y) {}
  explicit CPieceTransform(float angle) : m_angle(angle) {}
  explicit CPieceTransform(int32_t flip) : m_flip(flip) {}
  CPieceTransform(const CPieceTransform&) = default;
  CPieceTransform& operator=(const CPieceTransform&) = default;
  virtual ~CPieceTransform() = default;

  void GetOffset(FPoint* out) const { *out = {m_x, m_y}; }
  void SetOffset(const FPoint& p) { m_x = p.x; m_y = p.y; }
  float GetAngle() const { return m_angle; }
  void SetAngle(float angle) { m_angle = angle; }
  int32_t GetFlip() const { return m_flip; }
  int SetFlip(int32_t flags);  // only 1 or 2 are taken (0); anything else -1, unchanged
  void CopyFrom(const CPieceTransform& other) { *this = other; }

  // Moves, turns and mirrors the points about the reference point (see the source for
  // the order and the thresholds). 1 when exactly one mirror was applied (a closed
  // outline then wants its point order reversed), else 0. The count is 16-bit.
  int Apply(FPoint* points, int count, FPoint reference) const;
  void Invert();
  void Compose(const CPieceTransform& other);         // this, then other
  void ComposeInverse(const CPieceTransform& other);  // this, then the inverse of other
  CPieceTransform Sum(const CPieceTransform& other) const;
  CPieceTransform Difference(const CPieceTransform& other) const;
  bool IsIdentity() const { return m_x == 0 && m_y == 0 && m_angle == 0 && m_flip == 0; }
  // The 16-byte record: x, y, angle, flip flags as stored.
  bool Read(CByteReader& r);
  void Write(CMarkerOut& out) const;

  friend bool operator==(const CPieceTransform& a, const CPieceTransform& b) {
    return a.m_x == b.m_x && a.m_y == b.m_y && a.m_angle == b.m_angle && a.m_flip == b.m_flip;
  }
  friend std::ostream& operator<<(std::ostream& os, const CPieceTransform& t) {
    return os << "transform(offset " << t.m_x << ", " << t.m_y << "; angle " << t.m_angle << "; flip "
              << t.m_flip << ")";
  }

 private:
  bool MirrorsOnce() const { return m_flip == kFlipLeftRight || m_flip == kFlipTopBottom; }
  float m_x = 0;
  float m_y = 0;
  float m_angle = 0;
  int32_t m_flip = 0;
};

// A shrinkage or growth setting with one percentage per fabric direction. Stored in
// the order mode, second, first; every operation takes mode, first, second.
class CShrinkage {
 public:
  static constexpr int32_t kNone = -1, kGrowth = 0, kShrink = 1;

  CShrinkage() = default;
  CShrinkage(int32_t mode, float first, float second) : m_mode(mode), m_second(second), m_first(first) {}
  CShrinkage(const CShrinkage&) = default;
  CShrinkage& operator=(const CShrinkage&) = default;
  virtual ~CShrinkage() = default;

  void Set(int32_t mode, float first, float second);  // mode -1 holds both as 0
  int Get(int32_t* mode, float* first, float* second) const;  // 1 when none is set
  // 0 with both factors; 1 when there is nothing to apply (no or unknown mode, or a
  // shrink of 100 %), the caller then scales nothing.
  int GetFactors(float* first, float* second) const;
  void CopyFrom(const CShrinkage& other) { *this = other; }
  // The 12-byte record: mode, first, second as stored.
  bool Read(CByteReader& r);
  void Write(CMarkerOut& out) const;

  friend bool operator==(const CShrinkage& a, const CShrinkage& b) {
    return a.m_mode == b.m_mode && a.m_first == b.m_first && a.m_second == b.m_second;
  }

 private:
  int32_t m_mode = kNone;
  float m_second = 0;
  float m_first = 0;
};

// A point by which a piece is matched to the plaid or stripe of the fabric. With both
// match flags 0 it is inactive, and piece transforms leave it alone.
class CGridPoint : public CObject {
 public:
  void GetPoint(FPoint* out) const { *out = m_point; }
  void SetPoint(float x, float y) { m_point = {x, y}; }
  void GetFlags(int16_t* x, int16_t* y) const { *x = m_matchX; *y = m_matchY; }
  void SetFlags(int16_t x, int16_t y) { m_matchX = x; m_matchY = y; }
  bool IsActive() const { return m_matchX != 0 || m_matchY != 0; }
  // Neither touches the flags.
  void GetAll(FPoint* point, FPoint* second, int16_t numbers[2]) const;
  void SetAll(float x, float y, const FPoint& second, const int16_t numbers[2]);
  void CopyFrom(const CGridPoint& other);
  // The 24-byte record: point, flags, second point, numbers.
  bool Read(CByteReader& r);
  void Write(CMarkerOut& out) const;

 private:
  FPoint m_point;
  int16_t m_matchX = 0;
  int16_t m_matchY = 0;
  FPoint m_second;
  int16_t m_numbers[2] = {-1, -1};
};

// An owning list of grid points in insertion order; null entries are kept and skipped.
class CGridPointList : public CObject {
 public:
  CGridPointList() = default;
  CGridPointList(const CGridPointList&) = delete;
  CGridPointList& operator=(const CGridPointList&) = delete;
  ~CGridPointList() override { DeleteAll(); }

  int GetSize() const { return static_cast<int>(m_points.size()); }
  CGridPoint* GetAt(int index) const;  // null out of range
  void Add(std::unique_ptr<CGridPoint> point) { m_points.push_back(std::move(point)); }  // null kept
  void DeleteAll() { m_points.clear(); }
  // Replaces this list's points by copies of the other's non-null points; answers the
  // other's entry count, nulls included.
  int CopyFrom(const CGridPointList& other);
  // An int32 count of the non-null entries and their records; a negative count
  // reads as none. Read appends.
  bool Read(CByteReader& r);
  void Write(CMarkerOut& out) const;

 private:
  std::vector<std::unique_ptr<CGridPoint>> m_points;
};

// One size's name and set counts in a marker's summary; zero-filled when created.
struct SizeCountRecord {
  static constexpr int kNameSize = 32;  // at most 31 characters and the NUL
  int32_t sizeNumber = 0;
  int32_t firstCount = 0;
  int32_t secondCount = 0;
  char name[kNameSize] = {};
  void SetName(const char* text);  // cut at 31 characters
};

// The growable array of size-count records.
class CSizeCountArray : public CObject, public CTypedArray<SizeCountRecord> {};
