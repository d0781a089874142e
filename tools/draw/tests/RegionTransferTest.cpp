// The region transfer: the boundary as the region cuts it and the inside parts of
// what crosses it, moved by the displacement measured in the master size, numbered
// alike in every size, scaled about the target only for a factor that means it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/draw/tests/DrawFixture.h"
#include "tools/draw/tests/RegionKit.h"

namespace {

class RegionTransferTest : public DrawToolFixture {
 protected:
  // The square (0, 0)-(10, 10) of lines 1 to 4 and line 5 from (5, 5) across its
  // right side to (15, 5), in every size, size k shifted k right.
  void Scene() {
    for (size_t k = 0; k < pieces.size(); ++k) {
      const float d = static_cast<float>(k);
      PlaceSquare(data, pieces[k], 1, d, 0);
      data.Place(5, pieces[k], 1, *LineGeom(d + 5, 5, d + 15, 5));
    }
  }
  CGeoRef Tags(const std::vector<int32_t>& numbers) { return TagsOf(data, pieces[0], numbers); }
  bool HasLine(int32_t piece, const Seg& w, int32_t* number) {
    for (int32_t id : ElementsOf(piece)) {
      CShape shape;
      if (C().GetElement(id, shape) == 0 || shape.GetType() != kGeomLine) continue;
      float p[4] = {};
      shape.GetPoints(p);
      const auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
      if ((near(p[0], w.x1) && near(p[1], w.y1) && near(p[2], w.x2) && near(p[3], w.y2)) ||
          (near(p[0], w.x2) && near(p[1], w.y2) && near(p[2], w.x1) && near(p[3], w.y1))) {
        *number = GetElementIdNumber(id);
        return true;
      }
    }
    return false;
  }
};

// The square's centre (5, 5) goes to the target in every size; line 5 is copied as its
// part inside, (5, 5)-(10, 5). A factor of 0 (the wheel never turned) or one within
// 0.01 of 1 leaves the copies unscaled; 2 doubles them about the target.
TEST_F(RegionTransferTest, CopiesMoveByTheMasterDisplacementAndShareNumbers) {
  struct Row {
    float factor;
    float scale;
  };
  Scene();
  float target = 30;
  for (const Row& row : {Row{0.0f, 1.0f}, Row{-3.0f, 1.0f}, Row{1.005f, 1.0f}, Row{2.0f, 2.0f}}) {
    SCOPED_TRACE(row.factor);
    // Each factor's copies go to a place of their own.
    target += 40;
    CGeoRef refs[20];
    refs[1] = Tags({1, 2, 3, 4});
    refs[6] = Pt(target, 5);
    refs[9] = Tags({5});
    ASSERT_EQ(g_drawTool.CopyRegion(C(), refs, &row.factor), 0);
    int32_t first[2] = {};
    for (size_t k = 0; k < pieces.size(); ++k) {
      SCOPED_TRACE(k);
      const float d = static_cast<float>(k), s = row.scale;
      // Moved by target - (5, 5), then scaled about the target.
      const auto at = [&](float x, float y) { return FPoint{target + (x + d - 5) * s, 5 + (y - 5) * s}; };
      const FPoint a = at(0, 0), b = at(10, 0), m = at(5, 5), e = at(10, 5);
      int32_t bottom = 0, inside = 0;
      EXPECT_TRUE(HasLine(pieces[k], {a.x, a.y, b.x, b.y}, &bottom));
      EXPECT_TRUE(HasLine(pieces[k], {m.x, m.y, e.x, e.y}, &inside));
      EXPECT_GT(bottom, 5);
      EXPECT_GT(inside, 5);
      if (k == 0) {
        first[0] = bottom, first[1] = inside;
      } else {
        EXPECT_EQ(bottom, first[0]);
        EXPECT_EQ(inside, first[1]);
      }
    }
  }
}

// A region that closes nowhere copies nothing: that is no success.
TEST_F(RegionTransferTest, ARegionThatDoesNotCloseCopiesNothingAndSaysSo) {
  Scene();
  const size_t before = ElementsOf(pieces[0]).size();
  CGeoRef refs[20];
  refs[1] = Tags({1, 2});
  refs[6] = Pt(30, 5);
  refs[9] = Tags({5});
  const float factor = 1.0f;
  EXPECT_EQ(g_drawTool.CopyRegion(C(), refs, &factor), 1);
  EXPECT_EQ(ElementsOf(pieces[0]).size(), before);
}

}  // namespace
