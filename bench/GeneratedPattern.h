// A generated pattern for the exchange benchmarks: `pieces` layers in 3 sizes, each an
// outline of three lines and a curve with a notch, an internal line and an arc.
#pragma once
#include <vector>

#include "base/RecordLayout.h"
#include "pattern/PieceTable.h"
#include "testkit/PatternSamples.h"

// Fills the piece table first, because the shapes are placed under the ids it hands out. Then, for
// each size, it lays out one garment-like piece per layer, and finally records the four outline
// elements on the layer piece that those placements are looked up by.
struct GeneratedPattern {
  static constexpr int kSizes = 3;
  TestPattern pattern;
  explicit GeneratedPattern(int pieces) {
    pattern.GetPieceTable().SetSizeRange(kSizes, 2);
    pattern.GetPieceTable().AddPiece("P");
    const char* names[kSizes] = {"S", "M", "L"};
    for (int size = 1; size <= kSizes; ++size) pattern.GetPieceTable().SetPieceName(pattern.GetPieceTable().GetPieceIdAt(size), names[size - 1]);
    pattern.GetPieceTable().SetCurrentPiece(pattern.GetPieceTable().GetPieceIdAt(2));
    const int16_t two = 2, three = 3, one = 1;
    for (int size = 1; size <= kSizes; ++size) {
      const int32_t id = pattern.GetPieceTable().GetPieceIdAt(size);
      // Gives 0.95, 1.0 and 1.05, so size 2, the current piece, has the nominal measures.
      const float k = 0.9f + 0.05f * float(size);
      for (int layer = 1; layer <= pieces; ++layer) {
        // Cells of 40 by 50 keep neighbours apart: the largest size spans 31.5 by 48.3. Layer 21
        // starts at (40, 50).
        const float x = float(layer % 20) * 40, y = float(layer / 20) * 50;
        // Steps of ten leave room for the seven numbers used below; an element keeps its number in
        // every size.
        const int32_t n = layer * 10;
        const float l1[4] = {x, y, x + k * 30, y}, l2[4] = {x + k * 30, y, x + k * 30, y + k * 40};
        // The last pair is the trim cell, which the count of three leaves out.
        const float top[8] = {x + k * 30, y + k * 40, x + k * 15, y + k * 46, x, y + k * 40, 0, 0};
        const float l4[4] = {x, y + k * 40, x, y};
        pattern.Place(n + 1, id, layer, kGeomLine, l1, &two)->SetLinkKind(kLinkOutline);
        pattern.Place(n + 2, id, layer, kGeomLine, l2, &two)->SetLinkKind(kLinkOutline);
        pattern.Place(n + 3, id, layer, kGeomSmoothCurve, top, &three)->SetLinkKind(kLinkOutline);
        pattern.Place(n + 4, id, layer, kGeomLine, l4, &two)->SetLinkKind(kLinkOutline);
        const float inner[4] = {x + 5, y + 10, x + k * 25, y + 10};
        pattern.Place(n + 5, id, layer, kGeomLine, inner, &two);
        const float arc[5] = {x + k * 15, y + k * 25, k * 4, 0, 180};
        pattern.Place(n + 6, id, layer, kGeomArc, arc, &one);
        std::vector<uint8_t> notch(Mark37Rec::kSize, 0);
        // This point lies on the bottom line, one unit above the mark's own position.
        RecSetF32(notch.data(), Mark37Rec::kP2, x + k * 10);
        RecSetF32(notch.data(), Mark37Rec::kP2 + 4, y);
        RecSetF32(notch.data(), Mark37Rec::kV2 + 4, 1);
        RecSetF32(notch.data(), Mark37Rec::kLength2, 0.5f);
        const float at[2] = {x + k * 10, y - 1};
        pattern.Place(n + 7, id, layer, kGeomTwoArmMark, at, notch.data());
        CIntArray sew;
        // Listed in drawing order, where each element starts at the previous one's end.
        for (int e = 1; e <= 4; ++e) sew.Add(n + e);
        pattern.FindLayerPiece(id, layer)->SetIdList(1, sew);
      }
    }
  }
};
