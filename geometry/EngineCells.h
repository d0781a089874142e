// Cell-run layouts of the engine's record kinds, shared by the makers and the expansion.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/GeomKernel.h"
#include "pattern/PrimRecords.h"
#include "pattern/ShapeGeom.h"

namespace EngineRun {
constexpr int32_t kTextCells = 18;        // a 288-byte text record
constexpr int32_t kTextAt = 32;           // a plain text starts at this byte of its run
constexpr int32_t kMaxTextChars = 255;
constexpr int32_t kPieceBlockCells = 75;  // 1200 bytes holding the 1194-byte block
constexpr int32_t kMark37Cells = 5;       // 80 bytes
constexpr int32_t kSymbolHeadCells = 2;   // record bytes 0 to 31
constexpr int32_t kSymbolElementCells = 35;  // one 560-byte symbol element
constexpr int32_t kFillCells = 42506;     // the 680096-byte fill record
constexpr int16_t kFillTailStyle = 4;     // the fill style that carries a tail
constexpr int32_t kBlockCells = 2286;     // one 36576-byte drawing sub-record
// An arc whose start and end cells lie closer than this is a full circle about its third cell.
constexpr float kArcEndsMeet = 0.0001f;
// Angles this close close the circle only while the ends lie this close too (half the
// room cuts keep from an end): a piece cut from a circle metres wide spans less than a
// thousandth of a degree and is no circle.
constexpr double kArcAnglesMeet = 0.001;
constexpr float kArcWholeEnds = 0.005f;

static_assert(kTextCells * 16 == TextRec::kSize);
static_assert(kPieceBlockCells * 16 >= PieceRec::kSize);
static_assert(kMark37Cells * 16 == Mark37Rec::kSize);
static_assert(kSymbolHeadCells * 16 == SymbolRec::kElements);
static_assert(kSymbolElementCells * 16 == SymElem::kSize);
static_assert(kFillCells * 16 == FillRec::kSize);
static_assert(kBlockCells * 16 == DrawBlock::kSubSize);

// The plane records at the head of a point array.
inline SegmentRecord SegmentAt(const float* p) { return {p[0], p[1], p[2], p[3], p[4]}; }
inline ArcRecord ArcAt(const float* p) { return {p[0], p[1], p[2], p[3], p[4]}; }

// The three points an arc record is kept as: start, end and a third point, the
// middle of the arc. A record that closes the circle (angles a whole number of turns
// apart, 0 and 360 as much as 30 and 30, or ends as close as the expansion takes for
// one point) is kept as a full circle instead: the end on the start and the centre
// as the third point; a middle point there would be read as the centre of a circle
// twice the size. An arc made from a record also keeps the record's centre and
// radius in one cell of its own (the reference's aux names it): three float points a
// centimetre apart on a circle metres wide no longer tell where its centre lies.
struct ArcCells {
  FPoint start, end, third;
};
inline ArcCells ArcCellsOf(const ArcRecord& arc) {
  const FPoint centre{arc.cx, arc.cy};
  ArcCells cells{centre, centre, centre};
  OffsetPointPolar(centre, arc.radius, arc.startAngle, &cells.start);
  OffsetPointPolar(centre, arc.radius, arc.endAngle, &cells.end);
  const double apart = std::remainder(static_cast<double>(arc.endAngle) - arc.startAngle, 360.0);
  float ends = 0;
  CalcDistance(cells.start, cells.end, &ends);
  if ((std::fabs(apart) < kArcAnglesMeet && ends < kArcWholeEnds) || ends < kArcEndsMeet)
    cells.end = cells.start;
  else
    CalcArcMidPoint(arc, &cells.third);
  return cells;
}

// The cell that keeps an arc record's centre and radius.
struct ArcCentreCell {
  float cx, cy, radius, unused;
};
static_assert(sizeof(ArcCentreCell) == 16);
inline ArcCentreCell ArcCentreOf(const ArcRecord& arc) { return {arc.cx, arc.cy, arc.radius, 0}; }

inline int16_t ReadI16(const void* block, size_t at) {
  int16_t v;
  std::memcpy(&v, static_cast<const unsigned char*>(block) + at, 2);
  return v;
}
inline int32_t ReadI32(const void* block, size_t at) {
  int32_t v;
  std::memcpy(&v, static_cast<const unsigned char*>(block) + at, 4);
  return v;
}

// The cells a symbol record keeps after its head: its marks (style 1) or its
// elements. The stored count is held to the room the record has, so a damaged count
// cannot read or write past the record.
inline void SymbolBody(const void* record, size_t* at, int32_t* cells) {
  int32_t w = ReadI16(record, SymbolRec::kCount);
  if (w < 0) w = 0;
  if (static_cast<const unsigned char*>(record)[SymbolRec::kStyle] == 1) {
    if (w > static_cast<int32_t>(SymbolRec::kMaxMarks)) w = SymbolRec::kMaxMarks;
    *at = SymbolRec::kMarks;
    *cells = w;
  } else {
    if (w > static_cast<int32_t>(SymbolRec::kMaxElements)) w = SymbolRec::kMaxElements;
    *at = SymbolRec::kElements;
    *cells = kSymbolElementCells * w;
  }
}

// Bytes of tail that follow a fill record (0 without one), held to the most an
// embedded file may carry.
inline int32_t FillTailBytes(const void* record) {
  if (ReadI16(record, FillRec::kStyle) != kFillTailStyle) return 0;
  const int32_t b = ReadI32(record, FillRec::kTailSize);
  if (b < 0) return 0;
  return b > kMaxEmbeddedFileBytes ? kMaxEmbeddedFileBytes : b;
}

// Picture byte count s and drawing-block sub-record count m, held to their limits.
inline int32_t PictureBytes(const void* block) {
  const int32_t s = ReadI32(block, PictureRec::kByteCount);
  if (s < 0) return 0;
  return s > kMaxEmbeddedFileBytes ? kMaxEmbeddedFileBytes : s;
}
inline int32_t BlockCount(const void* header) {
  const int32_t m = ReadI32(header, DrawBlock::kCount);
  if (m < 0) return 0;
  return m > DrawBlock::kMaxSubRecords ? DrawBlock::kMaxSubRecords : m;
}
}  // namespace EngineRun
