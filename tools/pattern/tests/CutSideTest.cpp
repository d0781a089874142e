// The cut-side transform: what the cut crosses is cut there, what lies on the side
// point's side turns and moves, the cut line stays and gets a moved copy.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "base/RecordLayout.h"
#include "control/ToolGeometry.h"
#include "tools/pattern/tests/PatternFixture.h"

namespace {

class CutSideTest : public PatternFixture {
 protected:
  // The elements of a type, by number, in the current piece.
  std::vector<int32_t> Numbers(int16_t type) {
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
      CShape shape;
      if (C().GetElement(Id(n), shape) != 0 && shape.GetType() == type) out.push_back(n);
    }
    return out;
  }
  void Transform(const std::vector<int32_t>& set, int32_t cut, FPoint side, FPoint shift, int16_t mode = 0) {
    const float angle = 0;
    const FPoint pivot{0, 0};
    EXPECT_EQ(tool.TransformCutSide(C(), pivot, {pivot.x + shift.x, pivot.y + shift.y}, &angle, Tags(set), Tags({cut}),
                                    side, {0, -100}, mode),
              0);
  }
  CPatternTool tool;
};

// A line crossed once keeps its first piece in place and gets its far piece moved as
// a new element; the cut line stays and a moved copy of it is added.
TEST_F(CutSideTest, ALineCrossedOnceGivesTwoPiecesAndTheFarOneMoves) {
  Line(1, 0, 0, 10, 0);
  Line(2, 5, -5, 5, 5);
  Transform({1, 2}, 2, {8, 1}, {0, 3});
  const std::vector<int32_t> lines = Numbers(kGeomLine);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(PointsOf(Id(1)), (std::vector<float>{0, 0, 5, 0}));
  EXPECT_EQ(PointsOf(Id(2)), (std::vector<float>{5, -5, 5, 5}));
  EXPECT_EQ(PointsOf(Id(lines[2])), (std::vector<float>{5, 3, 10, 3}));
  EXPECT_EQ(PointsOf(Id(lines[3])), (std::vector<float>{5, -2, 5, 8}));
  EXPECT_EQ(CGeometryEngine::GetComponentCount(tool.m_movedRefs), 2);
  EXPECT_EQ(CGeometryEngine::GetComponentCount(tool.m_keptRefs), 2);
  // In copy mode the element stays whole and only a moved copy of its far part comes.
  Line(5, 0, 10, 10, 10);
  Line(6, 5, 5, 5, 15);
  const size_t before = Numbers(kGeomLine).size();
  Transform({5, 6}, 6, {8, 11}, {0, 3}, -3);
  EXPECT_EQ(PointsOf(Id(5)), (std::vector<float>{0, 10, 10, 10}));
  const std::vector<int32_t> after = Numbers(kGeomLine);
  ASSERT_EQ(after.size(), before + 2) << "the moved piece and the cut line's copy";
  EXPECT_EQ(PointsOf(Id(after[before])), (std::vector<float>{5, 13, 10, 13}));
}

// Each stretch of a crossed curve is filed by its own middle: the stretch beyond the
// cut moves with its side although the middle of the whole curve lies on the other.
TEST_F(CutSideTest, ACrossedCurvesFarStretchMovesWithItsSide) {
  Points(1, kGeomSmoothCurve, {{0, 0}, {5, 1}, {10, 0}});
  Line(2, 8, -5, 8, 5);
  Transform({1, 2}, 2, {9.5f, 0}, {0, 3});
  const std::vector<int32_t> curves = Numbers(kGeomSmoothCurve);
  ASSERT_EQ(curves.size(), 2u);
  const std::vector<float> kept = PointsOf(Id(curves[0]));
  const std::vector<float> moved = PointsOf(Id(curves[1]));
  ASSERT_EQ(kept.size(), 6u);
  ASSERT_EQ(moved.size(), 6u);
  EXPECT_FLOAT_EQ(kept[1], 0) << "the near stretch stays";
  EXPECT_FLOAT_EQ(moved[1], 3) << "the far stretch moved up with its side";
  EXPECT_FLOAT_EQ(moved[5], 3);
}

// A polyline on the moved side moves with all its points, not its first alone; a
// chain of points (a type that keeps more points than it names) moves its first one
// and keeps the others.
TEST_F(CutSideTest, APolylineMovesWhole) {
  Points(1, kGeomPolyline, {{7, 1}, {8, 2}, {9, 1}});
  Line(2, 5, -5, 5, 5);
  std::vector<uint8_t> cuts(CutRec::kSize, 0);
  RecSetI16(cuts.data(), CutRec::kChainCount, 3);
  const float chain[6] = {6, -1, 7, -2, 8, -1};
  data.Place(3, piece, 1, kGeomMarkChain, chain, cuts.data());
  Transform({1, 2, 3}, 2, {8, 0}, {0, 3});
  EXPECT_EQ(PointsOf(Id(1)), (std::vector<float>{7, 4, 8, 5, 9, 4}));
  CShape shape;
  ASSERT_NE(C().GetElement(Id(3), shape), 0);
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  ASSERT_EQ(shape.CopyPoints(&type, points.out(), second.out()), 0);
  EXPECT_EQ((std::vector<float>(points.get(), points.get() + 6)), (std::vector<float>{6, 2, 7, -2, 8, -1}));
}

// A notch on the moved part turns with it: its anchor, its cut-line mark's start and
// both mark vectors, and it stands on the moved piece of its line afterwards.
TEST_F(CutSideTest, ANotchTurnsWithItsPart) {
  Line(1, 0, 0, 10, 0);
  Line(2, 5, -5, 5, 5);
  std::vector<uint8_t> rec(Mark37Rec::kSize, 0);
  RecSetI16(rec.data(), Mark37Rec::kSetMarker, 1);
  RecSetI16(rec.data(), Mark37Rec::kArm1, 1);
  RecSetI16(rec.data(), Mark37Rec::kMode, 1);
  RecSetF32(rec.data(), Mark37Rec::kAnchor, 8);
  RecSetF32(rec.data(), Mark37Rec::kP2, 8);
  RecSetF32(rec.data(), Mark37Rec::kP2 + 4, -1);
  RecSetF32(rec.data(), Mark37Rec::kV1 + 4, 2);
  RecSetF32(rec.data(), Mark37Rec::kV2 + 4, 1);
  RecSetI32(rec.data(), Mark37Rec::kId1, Id(1));
  RecSetI32(rec.data(), Mark37Rec::kId2, Id(3));
  RecSetI16(rec.data(), Mark37Rec::kEnd, 1);
  RecSetF32(rec.data(), Mark37Rec::kDistance, 8);
  CShape notch;
  const float at[2] = {8, 0};
  ASSERT_EQ(notch.SetGeometry(kGeomTwoArmMark, at, rec.data()), 0);
  data.Place(3, piece, 1, notch);
  // 45 degrees about (5, 0), then 3 up.
  const float angle = 45;
  EXPECT_EQ(tool.TransformCutSide(C(), {5, 0}, {5, 3}, &angle, Tags({1, 2, 3}), Tags({2}), {8, 1}, {5, -100}, 0), 0);
  CShape moved;
  MarkShape mark;
  ASSERT_NE(C().GetElement(Id(3), moved), 0);
  ASSERT_TRUE(mark.Read(moved));
  const uint8_t* r = mark.Bytes();
  const auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
  const float h = std::sqrt(0.5f);
  EXPECT_TRUE(near(mark.Anchor().x, 5 + 3 * h) && near(mark.Anchor().y, 3 + 3 * h))
      << mark.Anchor().x << ", " << mark.Anchor().y;
  EXPECT_TRUE(near(RecF32(r, Mark37Rec::kP2), 5 + 4 * h) && near(RecF32(r, Mark37Rec::kP2 + 4), 3 + 2 * h));
  EXPECT_TRUE(near(RecF32(r, Mark37Rec::kV1), -2 * h) && near(RecF32(r, Mark37Rec::kV1 + 4), 2 * h));
  EXPECT_TRUE(near(RecF32(r, Mark37Rec::kV2), -h) && near(RecF32(r, Mark37Rec::kV2 + 4), h));
  const std::vector<int32_t> lines = Numbers(kGeomLine);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(RecI32(r, Mark37Rec::kId1), Id(lines[2])) << "on the moved piece of its line";
}

// A cut element with nothing in it changes nothing.
TEST_F(CutSideTest, AnEmptyCutChangesNothing) {
  Line(1, 0, 0, 10, 0);
  const float angle = 0;
  EXPECT_EQ(tool.TransformCutSide(C(), {0, 0}, {0, 3}, &angle, Tags({1}), CGeoRef{}, {8, 1}, {0, 0}, 0), 0);
  EXPECT_EQ(PointsOf(Id(1)), (std::vector<float>{0, 0, 10, 0}));
  EXPECT_EQ(CGeometryEngine::GetComponentCount(tool.m_movedRefs), 0);
}

}  // namespace
