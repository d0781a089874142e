// A generated drafting pattern of about 10 MB at its defaults: polylines, curves and
// lines in five sizes of four pieces, with points where the lines end.
#pragma once
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "testkit/PatternSamples.h"

class GeneratedDrafting : public TestPattern {
 public:
  static constexpr int kPieces = 4;
  static constexpr int kSizes = 5;
  static constexpr int kElementsPerPiece = 1000;
  static constexpr int kPolylinePoints = 150;

  // `pieces` pieces in `sizes` sizes with `elements` elements each; `layers` layers.
  GeneratedDrafting(int pieces = kPieces, int sizes = kSizes, int elements = kElementsPerPiece, int layers = 3) {
    GetPieceTable().SetSizeRange(sizes, sizes > 1 ? 3 : 0);
    for (int p = 0; p < pieces; ++p) GetPieceTable().AddPiece(("Piece " + std::to_string(p + 1)).c_str());
    GetPieceTable().SetCurrentPiece(GetPieceTable().GetPieceIdAt(1));
    int32_t number = 0;
    for (int p = 0; p < pieces; ++p) {
      for (int e = 0; e < elements; ++e) {
        ++number;
        const int32_t layer = 1 + e % layers;
        for (int s = 0; s < sizes; ++s) {
          const int32_t piece = GetPieceTable().GetPieceIdAt(p * sizes + s + 1);
          CShape shape;
          MakeGeometry(shape, e, static_cast<float>(s));
          Place(number, piece, layer, shape);
          if (e % 3 == 1) Point(piece, e, static_cast<float>(e), static_cast<float>(s), layer, number);
        }
      }
    }
  }

 private:
  static void MakeGeometry(CShape& shape, int e, float grade) {
    std::vector<float> points;
    int16_t type = kGeomLine;
    int16_t count = 2;
    if (e % 3 == 0) {
      type = kGeomPolyline;
      count = kPolylinePoints;
    } else if (e % 3 == 2) {
      type = kGeomSmoothCurve;
      count = 8;
    }
    for (int i = 0; i < count; ++i) {
      points.push_back(static_cast<float>(i) + grade * 0.1f);
      points.push_back(static_cast<float>(e % 97) + static_cast<float>(i % 5));
    }
    if (type == kGeomSmoothCurve) points.insert(points.end(), {0.0f, 0.0f});  // the trim cell
    shape.SetGeometry(type, points.data(), &count);
  }
};
