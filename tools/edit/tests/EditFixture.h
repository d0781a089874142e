// The draw tool's three-size pattern (S the master, M and L checked) with helpers
// for the edit tool: lines placed in every size, per-piece selections, and the
// stored geometry read back.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "base/Containers.h"
#include "base/ElementId.h"
#include "pattern/PatternData.h"
#include "tools/draw/tests/DrawFixture.h"
#include "tools/edit/EditTool.h"

class EditFixture : public DrawToolFixture {
 public:
  // Element `number` as the line (x1, y1)-(x2, y2) in every size, the size k line
  // shifted right by k * shift, on `layer`.
  void PlaceLine(int32_t number, Seg s, int32_t layer = 1, float shift = 0) {
    for (size_t k = 0; k < pieces.size(); ++k) {
      const float d = shift * static_cast<float>(k);
      const float p[4] = {s.x1 + d, s.y1, s.x2 + d, s.y2};
      data.Place(number, pieces[k], layer, kGeomLine, p, nullptr);
    }
  }
  // The elements as tagged points of piece k (0-based).
  CGeoRef Selection(std::initializer_list<int32_t> numbers, size_t k = 0, bool copy = false) {
    CIntArray ids;
    for (int32_t n : numbers) ids.Add(PackElementId(n, pieces[k], 0));
    CGeoRef r = g_geometry.MakeTaggedPointsForIds(&data, ids);
    if (copy) r.flags |= 1;
    return r;
  }
  // The same selection in every size, one component per target piece.
  CGeoRef EverySize(std::initializer_list<int32_t> numbers, bool copy = false) {
    std::vector<CGeoRef> each;
    for (size_t k = 0; k < pieces.size(); ++k) each.push_back(Selection(numbers, k, copy));
    return PerPiece(each);
  }
  Seg LineOf(int32_t number, size_t k = 0) { return Ends(Stored(PackElementId(number, pieces[k], 0))); }
  bool Exists(int32_t number, size_t k = 0) {
    CShape shape;
    return C().GetElement(PackElementId(number, pieces[k], 0), shape) != 0 && shape.GetType() > 0;
  }
};
