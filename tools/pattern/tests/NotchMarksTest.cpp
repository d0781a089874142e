// The marks of the notches the pattern tool places: their direction by the record's
// direction mode (kept as the maker set it for crossing and corner notches), and the
// cut-line mark where the mark's line meets the edge's cut line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/RecordLayout.h"
#include "control/ParamBranches.h"
#include "control/ToolGeometry.h"
#include "tools/pattern/tests/PatternFixture.h"

namespace {

constexpr float kTol = 2e-3f;

class NotchMarksTest : public PatternFixture {
 protected:
  CGeoRef Pick(int32_t number, float x, float y) {
    const FPoint p{x, y};
    const CGeoRef t = g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), Id(number), nullptr);
    return g_geometry.MakeCompositeFromArray(&t, 1);
  }
  static CGeoRef Pt(float x, float y) { return g_geometry.MakePoint(&x, &y); }
  // The notches of the piece, in number order.
  std::vector<std::vector<uint8_t>> Records(std::vector<FPoint>* anchors = nullptr) {
    std::vector<std::vector<uint8_t>> out;
    for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
      CShape shape;
      MarkShape mark;
      if (C().GetElement(Id(n), shape) == 0 || !mark.Read(shape)) continue;
      out.emplace_back(mark.Bytes(), mark.Bytes() + Mark37Rec::kSize);
      if (anchors != nullptr) anchors->push_back(mark.Anchor());
    }
    return out;
  }
  static FPoint Vec(const std::vector<uint8_t>& r, size_t at) { return {RecF32(r.data(), at), RecF32(r.data(), at + 4)}; }
  // The distances record with one distance text, the direction mode index, chained.
  void WriteDistances(const char* text, int16_t direction) {
    CParRecord r(CPatternTool::kNotchRecordSize);
    r.SetWord(0, 1), r.SetWord(2, 1);
    r.SetFloat(8, 0.5f), r.SetFloat(12, 0.5f), r.SetFloat(16, 1.0f), r.SetFloat(20, 1.0f);
    r.SetWord(26, 1);
    std::memcpy(r.Bytes().data() + 28, text, std::strlen(text));
    r.SetWord(4828, 1);
    r.SetWord(4872, direction);
    ASSERT_TRUE(r.Write(11601));
  }
  // The cut notches (depth 1, width 0.2) of a pick on element 1 at its corner (20, 0);
  // the piece's notches then.
  std::vector<std::vector<uint8_t>> CutNotchesAtTheCorner(std::vector<FPoint>* anchors) {
    CParRecord corner(12);
    corner.SetFloat(2, 1.0f);
    corner.SetFloat(6, 0.2f);
    EXPECT_TRUE(corner.Write(11804));
    CGeoRef in[20] = {Pick(1, 20, 0)};
    EXPECT_EQ(tool.MakeNotchByKind(C(), 12, in), 0);
    return Records(anchors);
  }
  CPatternTool tool;
};

// Direction mode 1 stands across the line, 2 keeps its horizontal part, 3 its
// vertical part; on a line rising at 45 degrees with the side point on its left.
TEST_F(NotchMarksTest, DirectionModesShapeTheOutlineMark) {
  Line(1, 0, 0, 10, 10);
  const float r = 2 / std::sqrt(2.0f);
  const struct {
    int16_t index;
    FPoint v;
  } rows[] = {{0, {-r, r}}, {1, {-r, 0}}, {2, {0, r}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    WriteDistances("2", row.index);
    CGeoRef in[20] = {Pick(1, 0.5f, 0.5f), Pt(0, 5)};
    EXPECT_EQ(tool.MatchNotches(C(), 1, in), 0);
    const std::vector<uint8_t> rec = Records().back();
    EXPECT_EQ(RecI16(rec.data(), Mark37Rec::kMode), row.index + 1);
    EXPECT_NEAR(Vec(rec, Mark37Rec::kV1).x, row.v.x, kTol);
    EXPECT_NEAR(Vec(rec, Mark37Rec::kV1).y, row.v.y, kTol);
  }
}

// A notch where a slanted line crosses the hem keeps its mark along that line (mode
// 5), and its cut-line mark starts where that line meets the hem's cut line, one
// depth long, pointing back to the notch.
TEST_F(NotchMarksTest, ACrossingNotchRunsAlongItsElementToTheCutLine) {
  Edge(1, 0, 0, 20, 0, 11, 0, 0);
  Line(11, -1, -1, 21, -1);
  Line(2, 6, 4, 10, -4);
  CParRecord marks(28);
  marks.SetWord(0, 1), marks.SetWord(2, 1), marks.SetWord(4, 1), marks.SetWord(6, 1);
  marks.SetFloat(8, 1.0f), marks.SetFloat(12, 1.0f), marks.SetFloat(16, 0.5f), marks.SetFloat(20, 0.5f);
  ASSERT_TRUE(marks.Write(11805));
  CGeoRef in[20] = {Pick(2, 6, 4), Pick(1, 1, 0)};
  EXPECT_EQ(tool.MakeNotchByKind(C(), 13, in), 0);
  std::vector<FPoint> anchors;
  const auto records = Records(&anchors);
  ASSERT_EQ(records.size(), 1u);
  const std::vector<uint8_t>& rec = records[0];
  EXPECT_NEAR(anchors[0].x, 8, kTol);
  EXPECT_NEAR(anchors[0].y, 0, kTol);
  EXPECT_EQ(RecI16(rec.data(), Mark37Rec::kMode), 5);
  // Toward the crossing line's start (6, 4), past it by the depth.
  const float len = std::hypot(2.0f, 4.0f) + 1;
  EXPECT_NEAR(Vec(rec, Mark37Rec::kV1).x, -2 / std::hypot(2.0f, 4.0f) * len, kTol);
  EXPECT_NEAR(Vec(rec, Mark37Rec::kV1).y, 4 / std::hypot(2.0f, 4.0f) * len, kTol);
  // The crossing line meets y = -1 at (8.5, -1).
  EXPECT_NEAR(Vec(rec, Mark37Rec::kP2).x, 8.5f, kTol);
  EXPECT_NEAR(Vec(rec, Mark37Rec::kP2).y, -1, kTol);
  EXPECT_NEAR(std::hypot(Vec(rec, Mark37Rec::kV2).x, Vec(rec, Mark37Rec::kV2).y), 1, kTol);
  EXPECT_LT(Vec(rec, Mark37Rec::kV2).x, 0);
  EXPECT_GT(Vec(rec, Mark37Rec::kV2).y, 0);
}

// Three crossing elements give three notches on the outline; one that starts on the
// outline gets its notch there, its mark running along it (twice the depth: to the
// point one depth along, and one depth past it).
TEST_F(NotchMarksTest, CrossingNotchesForEachElement) {
  Line(1, 0, 0, 20, 0);
  Line(2, 4, 3, 4, -3);
  Line(3, 8, -3, 8, 3);
  Line(4, 12, 0, 12, 5);
  CParRecord marks(28);
  marks.SetWord(0, 1), marks.SetWord(4, 1);
  marks.SetFloat(8, 1.0f), marks.SetFloat(16, 0.5f);
  ASSERT_TRUE(marks.Write(11805));
  const FPoint picks[] = {{4, 3}, {8, -3}, {12, 0}};
  std::vector<CGeoRef> tags;
  for (int32_t n = 2; n <= 4; ++n) {
    const FPoint p = picks[n - 2];
    tags.push_back(g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), Id(n), nullptr));
  }
  CGeoRef in[20] = {g_geometry.MakeCompositeFromArray(tags.data(), 3), Pick(1, 1, 0)};
  EXPECT_EQ(tool.MakeNotchByKind(C(), 13, in), 0);
  std::vector<FPoint> anchors;
  const auto records = Records(&anchors);
  ASSERT_EQ(records.size(), 3u);
  const struct {
    float x;
    FPoint v;
  } want[] = {{4, {0, 4}}, {8, {0, -4}}, {12, {0, 2}}};
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(anchors[k].x, want[k].x, kTol);
    EXPECT_NEAR(anchors[k].y, 0, kTol);
    EXPECT_NEAR(Vec(records[k], Mark37Rec::kV1).x, want[k].v.x, kTol);
    EXPECT_NEAR(Vec(records[k], Mark37Rec::kV1).y, want[k].v.y, kTol);
  }
  // Any other kind does nothing.
  EXPECT_EQ(tool.MakeNotchByKind(C(), 9, in), 0);
  EXPECT_EQ(Records().size(), 3u);
}

// The cut notches at a square corner: one on each edge at the corner point, each
// cut-line mark starting where the other edge's line meets this edge's cut line.
TEST_F(NotchMarksTest, CutNotchesAtASquareCorner) {
  Edge(1, 0, 0, 20, 0, 11, 0, 2);
  Edge(2, 20, 0, 20, 12, 12, 1, 0);
  Line(11, -1, -1, 21, -1);
  Line(12, 21, -1, 21, 13);
  std::vector<FPoint> anchors;
  const auto records = CutNotchesAtTheCorner(&anchors);
  ASSERT_EQ(records.size(), 2u);
  bool onHem = false, onSide = false;
  for (size_t k = 0; k < records.size(); ++k) {
    const uint8_t* r = records[k].data();
    EXPECT_NEAR(anchors[k].x, 20, kTol);
    EXPECT_NEAR(anchors[k].y, 0, kTol);
    EXPECT_EQ(RecI16(r, Mark37Rec::kArm1), 0) << "no outline mark";
    EXPECT_EQ(RecI16(r, Mark37Rec::kArm2), 1);
    EXPECT_EQ(RecI16(r, Mark37Rec::kMode), 4);
    const FPoint p2 = Vec(records[k], Mark37Rec::kP2);
    if (RecI32(r, Mark37Rec::kId1) == Id(1)) {
      onHem = true;
      EXPECT_NEAR(p2.x, 20, kTol);
      EXPECT_NEAR(p2.y, -1, kTol);
    } else {
      onSide = RecI32(r, Mark37Rec::kId1) == Id(2);
      EXPECT_NEAR(p2.x, 21, kTol);
      EXPECT_NEAR(p2.y, 0, kTol);
    }
  }
  EXPECT_TRUE(onHem && onSide);
  // An element without a cut line gets none.
  Line(3, 0, 20, 10, 20);
  CGeoRef bare[20] = {Pick(3, 10, 20)};
  EXPECT_EQ(tool.MakeNotchByKind(C(), 12, bare), 0);
  EXPECT_EQ(Records().size(), 2u);
}

// Where a joining piece carries a cut line round the corner, that edge's notch runs
// from the corner toward the piece's far end: the side's cut line (21, 0)-(21, 13)
// names the piece (21, 0)-(23, -2) at its start, so the side's mark meets its cut
// line on the line from (20, 0) to (23, -2), at (21, -2/3), not at (21, 0). The hem's
// cut line names no piece: its mark is as at a plain corner.
TEST_F(NotchMarksTest, CutNotchFollowsTheCutLinesJoiningPiece) {
  Edge(1, 0, 0, 20, 0, 11, 0, 2);
  Edge(2, 20, 0, 20, 12, 12, 1, 0);
  Line(11, -1, -1, 21, -1);
  Line(13, 21, 0, 23, -2);
  CShape side;
  const float p[4] = {21, 0, 21, 13};
  ASSERT_EQ(side.SetGeometry(kGeomLine, p, nullptr), 0);
  std::vector<uint8_t> link(LinkRec::kSize39, 0);
  RecSetI32(link.data(), 0, 2);   // the edge it was made from
  RecSetI32(link.data(), 4, 13);  // the piece at its start
  side.SetLink(kLinkOutline, link.data());
  data.Place(12, piece, 1, side);
  std::vector<FPoint> anchors;
  const auto records = CutNotchesAtTheCorner(&anchors);
  ASSERT_EQ(records.size(), 2u);
  for (size_t k = 0; k < records.size(); ++k) {
    const int32_t host = RecI32(records[k].data(), Mark37Rec::kId1);
    SCOPED_TRACE(host == Id(2) ? "side" : "hem");
    const FPoint p2 = Vec(records[k], Mark37Rec::kP2);
    const FPoint want = host == Id(2) ? FPoint{21, -2.0f / 3} : FPoint{20, -1};
    EXPECT_NEAR(anchors[k].x, 20, kTol);
    EXPECT_NEAR(anchors[k].y, 0, kTol);
    EXPECT_NEAR(p2.x, want.x, kTol);
    EXPECT_NEAR(p2.y, want.y, kTol);
  }
}

}  // namespace
