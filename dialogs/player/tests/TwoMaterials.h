// A pattern of one size with a 10 x 10 square of two materials ("Wool", "Lining"), a
// 4 x 5 rectangle of none and a piece on layer 1, with the command driver over it:
// what the piece information table's tests and pictures show.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "pattern/Shape.h"
#include "testkit/CommandDriver.h"
#include "testkit/PatternSamples.h"

struct TwoMaterials {
  TwoMaterials() {
    data.GetPieceTable().AddPiece("M");
    piece = data.GetPieceTable().GetPieceIdAt(1);
    data.GetPieceTable().SetPieceChecked(piece, 1);
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(piece);
    data.SetMasterPiece(piece);
    Box(0, 2, 10, 10, {"Wool", "Lining"}, 1.5f);
    Box(1, 3, 4, 5, {}, 0);
    Box(2, 1, 3, 3, {"Wool"}, 0);  // on layer 1: never listed
    driver = std::make_unique<CCommandDriver>(data, table);
  }
  // A w x h box of four lines at x = 20k on the layer, with an attribute element
  // naming the materials and value 10.
  void Box(int k, int32_t layer, float w, float h, const std::vector<const char*>& materials, float value10) {
    const float x = 20.0f * static_cast<float>(k);
    const int32_t n = 10 * k;
    data.Place(n + 1, piece, layer, *LineGeom(x, 0, x + w, 0));
    data.Place(n + 2, piece, layer, *LineGeom(x + w, 0, x + w, h));
    data.Place(n + 3, piece, layer, *LineGeom(x + w, h, x, h));
    data.Place(n + 4, piece, layer, *LineGeom(x, h, x, 0));
    CIntArray outline;
    for (int32_t i : {1, 2, 3, 4}) outline.Add(n + i);
    data.SetLayerPieceList(piece, layer, 1, outline);
    uint8_t block[PieceRec::kSize] = {};
    std::strcpy(reinterpret_cast<char*>(block + PieceRec::kPieceName), ("P" + std::to_string(k)).c_str());
    RecSetI16(block, PieceRec::kItemCount, static_cast<int16_t>(materials.size()));
    for (size_t m = 0; m < materials.size(); ++m)
      std::strcpy(reinterpret_cast<char*>(block + PieceRec::kItemNames + m * PieceRec::kNameRoom), materials[m]);
    RecSetF32(block, PieceRec::kValue534, value10);
    const float points[6] = {x + 1, 1, x + 2, 1, x + 1, 2};
    CShape info;
    ASSERT_EQ(info.SetGeometry(kGeomPieceInfo, points, block), 0);
    data.Place(n + 9, piece, layer, info);
  }
  CCommandTable table;
  TestPattern data;
  int32_t piece = 0;
  std::unique_ptr<CCommandDriver> driver;
};

