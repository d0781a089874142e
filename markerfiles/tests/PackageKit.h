// Pattern files for the piece package tests: sizes each holding a rectangle piece
// with a piece information record of the fields the import reads.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "testkit/PatternSamples.h"

struct Fabric {
  const char* name;
  int16_t quantity;
  float tilt;
};

struct PieceGiven {
  const char* name = "Front";
  FPoint grainFrom{0, 0}, grainTo{1, 0};
  int16_t grainDirection = 1;
  std::vector<Fabric> fabrics;
  bool badList = false;  // the outline names an element the record does not hold
  float width = 10;      // of the rectangle
  int records = 1;       // layer records of the piece in each size, on layers 1, 2, ...
};

// A piece information record with the fields the import reads.
inline void PutPieceInfo(CShape& s, const PieceGiven& g) {
  using namespace PieceRec;
  std::vector<uint8_t> rec(kSize, 0);
  RecSetI16(rec.data(), kGrainType, g.grainDirection);
  std::memcpy(rec.data() + kPieceName, g.name, std::strlen(g.name));
  std::memcpy(rec.data() + kSizeName, "second", 6);
  RecSetI16(rec.data(), kItemCount, static_cast<int16_t>(g.fabrics.size()));
  for (size_t i = 0; i < g.fabrics.size() && i < kMaxItems; ++i) {
    std::memcpy(rec.data() + kItemNames + kNameRoom * i, g.fabrics[i].name, std::strlen(g.fabrics[i].name));
    RecSetI16(rec.data(), kItemNumbers + 2 * i, g.fabrics[i].quantity);
    RecSetF32(rec.data(), kItemLengths + 4 * i, g.fabrics[i].tilt);
  }
  const float p[6] = {g.grainFrom.x, g.grainFrom.y, g.grainTo.x, g.grainTo.y, 5, 2};
  ASSERT_EQ(s.SetGeometry(kGeomPieceInfo, p, rec.data()), 0);
}

// A pattern of sizes named `sizes`, each holding a width x 4 rectangle piece on layer 1
// and on as many more layers as the piece has records (elements 1 to 4 and the piece
// information element 5, then 11 to 15, ...); `unchecked` sizes (1-based) have their
// checked flag cleared. Saved as `path`.
inline void WritePattern(const std::string& path, const std::vector<std::string>& sizes, const PieceGiven& piece,
                  const std::vector<int32_t>& unchecked = {}) {
  TestPattern data;
  for (const std::string& s : sizes) data.GetPieceTable().AddPiece(s.c_str());
  std::strncpy(data.GetDesignInfo().m_styleName, "Shirt", kStyleNameSize - 1);
  const float w = piece.width;
  const FPoint corners[5] = {{0, 0}, {w, 0}, {w, 4}, {0, 4}, {0, 0}};
  for (int32_t id = 1; id <= static_cast<int32_t>(sizes.size()); ++id) {
    for (int r = 0; r < piece.records; ++r) {
      const int32_t layer = r + 1, first = 10 * r;
      for (int e = 0; e < 4; ++e) {
        const float p[4] = {corners[e].x, corners[e].y, corners[e + 1].x, corners[e + 1].y};
        const int16_t count = 2;
        data.Place(first + e + 1, id, layer, kGeomLine, p, &count);
      }
      CShape info;
      PutPieceInfo(info, piece);
      data.Place(first + 5, id, layer, info);
      CIntArray ids;
      for (int32_t n : std::vector<int32_t>{1, 2, 3, piece.badList ? 9 : 4}) ids.Add(first + n);
      data.FindLayerPiece(id, layer)->SetIdList(1, ids);
    }
    data.GetPieceTable().SetPieceChecked(id, 1);
  }
  for (int32_t id : unchecked) data.GetPieceTable().SetPieceChecked(id, 0);
  data.GetPieceTable().SetCurrentPiece(1);
  ASSERT_EQ(data.SaveFile(path.c_str()), 0);
}

