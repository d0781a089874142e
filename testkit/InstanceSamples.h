// Sample shapes of the kinds element instances and layer pieces treat apart (lines,
// arcs, piece information, two-arm marks, fills, symbols), built in code.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/BoundBox.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"
#include "testkit/KitFault.h"

// SetGeometry gets a type, a flat float array and a second pointer whose meaning depends on the
// type. For a line it points to the number of points, 2 here, which covers the four floats.
inline void MakeLine(CShape& s, float x1, float y1, float x2, float y2) {
  const float p[4] = {x1, y1, x2, y2};
  const int16_t count = 2;
  KIT_CHECK(s.SetGeometry(kGeomLine, p, &count) == 0, "the shape refused its geometry");
}

// Callers vary only the centre and the radius. The last two values stay 0 and 90.
inline void MakeArc(CShape& s, float cx, float cy, float r) {
  const float p[5] = {cx, cy, r, 0, 90};
  const int16_t count = 1;
  KIT_CHECK(s.SetGeometry(kGeomArc, p, &count) == 0, "the shape refused its geometry");
}

// A piece information named `name` at (x, y), its entry ids given per entry.
inline void MakePieceInfo(CShape& s, const char* name, float x, float y,
                          const std::vector<std::vector<int32_t>>& entries = {}) {
  using namespace PieceRec;
  // The zero fill also ends the name, because strlen leaves the terminator out of the copy below.
  // So `name` must be shorter than its field.
  std::vector<uint8_t> rec(kSize, 0);
  std::memcpy(rec.data() + kPieceName, name, std::strlen(name));
  RecSetI16(rec.data(), kEntryCount, static_cast<int16_t>(entries.size()));
  for (size_t e = 0; e < entries.size(); ++e) {
    RecSetI16(rec.data(), kEntryIdCounts + e * 2, static_cast<int16_t>(entries[e].size()));
    // Each entry owns a block of kMaxEntryIds slots, filled or not. Id 2 of entry 1 goes to slot
    // kMaxEntryIds + 2, four bytes per slot, so an entry may hold at most kMaxEntryIds ids.
    for (size_t i = 0; i < entries[e].size(); ++i)
      RecSetI32(rec.data(), kEntryIds + (e * kMaxEntryIds + i) * 4, entries[e][i]);
  }
  // Three points: the place itself, one unit along x from it and one unit along y.
  const float p[6] = {x, y, x + 1, y, x, y + 1};
  KIT_CHECK(s.SetGeometry(kGeomPieceInfo, p, rec.data()) == 0, "the shape refused its geometry");
}

// A two-arm mark with one arm of length 1 along x.
inline void MakeMark37(CShape& s, float x, float y, int32_t id1, int32_t id2) {
  // Only the first arm gets values. The second arm's fields stay zero, although its id is still
  // written.
  std::vector<uint8_t> rec(Mark37Rec::kSize, 0);
  RecSetI16(rec.data(), Mark37Rec::kArm1, 1);
  RecSetF32(rec.data(), Mark37Rec::kV1, 1);
  RecSetF32(rec.data(), Mark37Rec::kLength1, 1);
  RecSetI32(rec.data(), Mark37Rec::kId1, id1);
  RecSetI32(rec.data(), Mark37Rec::kId2, id2);
  const float p[2] = {x, y};
  KIT_CHECK(s.SetGeometry(kGeomTwoArmMark, p, rec.data()) == 0, "the shape refused its geometry");
}

// The count goes in first and the ids follow in 4-byte steps: {7, 9} stores 2, then 7 at kIds and
// 9 at kIds + 4. The ids must fit the record.
inline void MakeFill(CShape& s, float x, float y, const std::vector<int32_t>& ids) {
  std::vector<uint8_t> rec(FillRec::kSize, 0);
  RecSetI16(rec.data(), FillRec::kIdCount, static_cast<int16_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) RecSetI32(rec.data(), FillRec::kIds + i * 4, ids[i]);
  const float p[2] = {x, y};
  KIT_CHECK(s.SetGeometry(kGeomFill, p, rec.data()) == 0, "the shape refused its geometry");
}

// The record stays all zero, so two symbols differ only in their position.
inline void MakeSymbol(CShape& s, float x, float y) {
  std::vector<uint8_t> rec(SymbolRec::kSize, 0);
  const float p[2] = {x, y};
  KIT_CHECK(s.SetGeometry(kGeomSymbol, p, rec.data()) == 0, "the shape refused its geometry");
}


// GetPoints answers a number of points, each two floats, so 3 points give a vector of 6. The
// buffer has room for 32 points, which is the largest shape this may be used on.
inline std::vector<float> PointsOf(const CShape& s) {
  float out[64] = {};
  const int n = s.GetPoints(out);
  return std::vector<float>(out, out + 2 * n);
}
