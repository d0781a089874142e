// The curve edit tool's methods called as their commands' final steps call them:
// merging and splitting back, squaring in sizes whose curve is gone, similar curves,
// the shape transfer, and the curve library's files and names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/Folders.h"
#include "control/ParamBranches.h"
#include "formula/CommandScript.h"
#include "formula/CurveSet.h"
#include "testkit/ScopedProgramFolder.h"
#include "tools/curve/tests/CurveFixture.h"
#include "tools/piece/SeamElements.h"
#include "tools/piece/SeamLinks.h"

namespace {

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

FPoint AlongFromStart(const CGeoRef& e, float t) {
  FPoint p{};
  const CGeoRef at = g_geometry.PointAtDistance(e, &t, g_geometry.GetStartPoint(e));
  p = g_geometry.PointOf(at);
  return p;
}

// ---- merging

class MergeTest : public CurveFixture {};

// Two random smooth curves end to end, merged and split back at the proportional
// cut with the row left as offered: the total length and the junction survive.
TEST_F(MergeTest, MergingAndSplittingBackKeepsLengthAndJunction) {
  Sizes(1);
  std::mt19937 rng(49);
  std::uniform_real_distribution<float> bend(-2.0f, 2.0f), reach(6.0f, 14.0f);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int32_t first = 10 + 2 * round, second = first + 1;
    const float l1 = reach(rng), l2 = reach(rng);
    // Smooth across the junction: the control points beside it on one line through
    // it, each a third of the shorter curve's reach away. Each round 10 above the
    // last, so that no other curve passes through its junction (the cut would go
    // to the crossing).
    const float y0 = 10.0f * static_cast<float>(round);
    const FPoint a{0, y0}, m{l1, y0 + bend(rng)}, b{l1 + l2, y0 + bend(rng)};
    const float slope = bend(rng) * 0.3f, h = std::min(l1, l2) / 3 / std::hypot(1.0f, slope);
    const FPoint before1{m.x - h, m.y - h * slope}, after1{m.x + h, m.y + h * slope};
    Curve(first, 0, {a, {l1 * 0.25f, y0 + bend(rng)}, before1, m});
    Curve(second, 0, {m, after1, {l1 + l2 * 0.75f, y0 + bend(rng)}, b});
    const float before = g_geometry.GetLength(Geometry(first)) + g_geometry.GetLength(Geometry(second));
    refs[0] = Many({Pick(first, a), Pick(second, b)});
    // The row the offer would give: evenly along the chain.
    const CGeoRef chain = Many({Geometry(first), Geometry(second)});
    refs[5] = RowRef(DivisionPoints(chain, 100));
    ASSERT_EQ(RowPoints(refs[5]).size(), 100u);
    // Where the merged curve passes the old junction: the foot of m on it, found on a
    // fine division of it.
    const std::vector<FPoint> merged = DivisionPoints(g_geometry.MakeCurveFromPoints(refs[5]), 1000);
    FPoint foot = merged.front();
    for (size_t i = 0; i + 1 < merged.size(); ++i) {
      const FPoint a = merged[i], d{merged[i + 1].x - a.x, merged[i + 1].y - a.y};
      const float l2 = d.x * d.x + d.y * d.y;
      const float t = l2 > 0 ? std::clamp(((m.x - a.x) * d.x + (m.y - a.y) * d.y) / l2, 0.0f, 1.0f) : 0;
      const FPoint q{a.x + t * d.x, a.y + t * d.y};
      if (Dist(q, m) < Dist(foot, m)) foot = q;
    }
    ASSERT_EQ(g_curveEditTool.MergeCurves(C(), refs, 13), 0);
    const CGeoRef g1 = Geometry(first), g2 = Geometry(second);
    const float after = g_geometry.GetLength(g1) + g_geometry.GetLength(g2);
    EXPECT_NEAR(after, before, before * 0.001f);
    const FPoint end1 = AlongFromStart(g1, g_geometry.GetLength(g1)), start2 = AlongFromStart(g2, 0);
    EXPECT_LT(Dist(end1, start2), 0.01f);
    // The cut lands where the merged curve passes the old junction. Caught: the picks
    // measured on their own coarser course against the merged curve's fine one put
    // it up to 0.0035 away from there.
    EXPECT_LT(Dist(end1, foot), 0.001f) << "the cut is not at the old junction";
    // So the junction stays within 0.01, except where the curve through the row
    // itself passes farther from it: the picks' courses turn sharply at the junction,
    // and the curve through evenly spaced points rounds the turn off (by up to about
    // 0.02 on these curves).
    EXPECT_LT(Dist(end1, m), std::max(0.01f, Dist(foot, m) + 0.002f)) << "the junction moved";
  }
}

// The join by moves: curves apart are moved end to end for the row, and each part
// of the edited curve is moved back to where its curve lies.
TEST_F(MergeTest, AJoinedPartGoesBackToItsOwnPlace) {
  Sizes(1);
  Line(1, 0, {0, 0}, {10, 0});
  Line(2, 0, {20, 5}, {50, 5});
  refs[0] = Many({Pick(1, {0, 0}), Pick(2, {50, 5})});
  // Joined: the second line runs from (10, 0) to (40, 0); the row stretched to 44.
  refs[5] = Many({Pt({0, 0}), Pt({22, 0}), Pt({44, 0})});
  ASSERT_EQ(g_curveEditTool.MergeCurves(C(), refs, 13), 0);
  const CGeoRef g1 = Geometry(1), g2 = Geometry(2);
  ExpectNear(AlongFromStart(g1, g_geometry.GetLength(g1)), {11, 0}, 0.01f);
  // Moved back by the offset (10, -5) the join gave it.
  ExpectNear(AlongFromStart(g2, 0), {21, 5}, 0.01f);
  ExpectNear(AlongFromStart(g2, g_geometry.GetLength(g2)), {54, 5}, 0.01f);
}

// The join by moves with another element through the junction: the cut goes where
// the edited curve, back in the first line's place, crosses that element (a line
// through the old junction, upright or slanting), not at the proportional 11.
TEST_F(MergeTest, AnElementThroughTheJunctionPlacesTheCut) {
  struct Row {
    const char* name;
    FPoint a, b;  // the element through (10, 0)
    float cut;    // where the first line now ends
  };
  static const Row kRows[] = {{"upright", {10, -3}, {10, 3}, 10},
                              {"slanting", {8, -2}, {12, 2}, 10},
                              {"none", {30, -3}, {30, 3}, 11}};
  Sizes(1);
  float y = 0;  // each row's lines lie 100 above the last's
  int32_t n = 1;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Line(n, 0, {0, y}, {10, y});
    Line(n + 1, 0, {20, y + 5}, {50, y + 5});
    Line(n + 2, 0, {row.a.x, y + row.a.y}, {row.b.x, y + row.b.y});
    refs[0] = Many({Pick(n, {0, y}), Pick(n + 1, {50, y + 5})});
    refs[5] = Many({Pt({0, y}), Pt({22, y}), Pt({44, y})});
    ASSERT_EQ(g_curveEditTool.MergeCurves(C(), refs, 13), 0);
    const CGeoRef g1 = Geometry(n), g2 = Geometry(n + 1);
    ExpectNear(AlongFromStart(g1, g_geometry.GetLength(g1)), {row.cut, y}, 0.01f);
    // The second line starts at the same cut, moved back by the offset (10, 5).
    ExpectNear(AlongFromStart(g2, 0), {row.cut + 10, y + 5}, 0.01f);
    ExpectNear(AlongFromStart(g2, g_geometry.GetLength(g2)), {54, y + 5}, 0.01f);
    y += 100;
    n += 3;
  }
}

// The join by moves in two sizes, its row point placed by a snap onto the middle of
// line 5: in the later size that point goes to line 5's middle there, and a fixed
// point between it and the chain's end moves with that stretch only. Without the
// snap's tag the row is fitted by the chain's ends alone.
TEST_F(MergeTest, ALaterSizeFollowsThePointsTheRowWasSnappedTo) {
  struct Row {
    const char* name;
    int32_t first;  // the two lines' numbers, first and first + 1
    bool snapped;   // the middle point placed by a snap onto line 5's middle
    FPoint middle;  // where the row's middle point lies in size M
  };
  static const Row kRows[] = {{"snapped to a middle", 1, true, {15, 5}}, {"placed freely", 11, false, {12, 6}}};
  Sizes(2);
  // S: lines 10 and 30 end to end, line 5's middle at (10, 5); M: 12 and 36, (15, 5).
  const float s[2] = {10, 12}, five[2] = {20, 30};
  for (size_t z = 0; z < 2; ++z) {
    Line(5, z, {0, 5}, {five[z], 5});
    for (const Row& row : kRows) {
      Line(row.first, z, {0, 0}, {s[z], 0});
      Line(row.first + 1, z, {s[z], 0}, {4 * s[z], 0});
    }
  }
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const int32_t n = row.first;
    ASSERT_NE(Running(10822), nullptr);
    CCommandScript* script = C().GetCurrentScript();
    refs[0] = Many({Pick(n, {0, 0}), Pick(n + 1, {40, 0})});
    // The offered row (a point the history fixed among them), and its middle point
    // dragged onto line 5's middle.
    const FPoint fix{25, 1}, mid{10, 5};
    const CGeoRef fixed = g_geometry.MakeTaggedPoint(2, &fix, &fix, 0, GetPatternHandle(&data), 0, "FIX(25.0000,1.0000)");
    script->m_pickedFirst[5] = Many({Pt({0, 0}), Pt({5, 2}), Pt({20, 0}), fixed, Pt({40, 0})});
    script->m_pickedFirst[3] = Pt({20, 0});
    script->m_pickedFirst[4] =
        row.snapped ? g_geometry.MakeTaggedPoint(2, &mid, &mid, 0, GetPatternHandle(&data), 0, "MID(E5,1,0)") : Pt(mid);
    ASSERT_EQ(g_curveEditTool.MergeCurves(C(), script->m_pickedFirst, 12), 0);
    refs[5] = script->m_pickedFirst[5];
    ASSERT_EQ(g_curveEditTool.MergeCurves(C(), refs, 13), 0);
    // Size M's two lines, now the shares of the fitted curve, as fine courses.
    const std::vector<std::vector<FPoint>> courses = {DivisionPoints(Geometry(n, 1), 400),
                                                      DivisionPoints(Geometry(n + 1, 1), 400)};
    const auto nearest = [&](const FPoint& p) {
      float best = INFINITY;
      for (const std::vector<FPoint>& course : courses)
        for (size_t i = 0; i + 1 < course.size(); ++i) {
          const FPoint a = course[i], d{course[i + 1].x - a.x, course[i + 1].y - a.y};
          const float l2 = d.x * d.x + d.y * d.y;
          const float t = l2 > 0 ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / l2, 0.0f, 1.0f) : 0;
          best = std::min(best, Dist(p, {a.x + t * d.x, a.y + t * d.y}));
        }
      return best;
    };
    EXPECT_LT(nearest(row.middle), 0.01f) << "the middle point is not where this size puts it";
    // The fixed point (25, 1), carried by the stretch from the middle point to the
    // end: the similarity taking (10, 5)-(40, 0) onto the middle's place-(48, 0).
    const std::complex<float> a{10, 5}, b{40, 0}, c{row.middle.x, row.middle.y}, d{48, 0};
    const std::complex<float> carried = c + (std::complex<float>{fix.x, fix.y} - a) * (d - c) / (b - a);
    EXPECT_LT(nearest({carried.real(), carried.imag()}), 0.01f) << "the fixed point left its stretch";
    ExpectNear(courses[0].front(), {0, 0}, 0.01f);
    ExpectNear(courses[1].back(), {48, 0}, 0.01f);
  }
}

// ---- squaring

class SquareTest : public CurveFixture {};

// A size whose curve is empty stays empty: the squared row is not stored into it.
TEST_F(SquareTest, ASizeWhoseCurveIsEmptyIsLeftAlone) {
  Sizes(2);
  Line(2, 0, {0, 0}, {20, 0});
  Line(2, 1, {0, 0}, {20, 0});
  Curve(1, 0, {{2, 0}, {5, 4}, {10, 6}});
  data.Place(1, pieces[1], 1, *EmptyGeom());
  refs[0] = Pick(1, {5, 4});
  refs[1] = Pick(2, {10, 0});
  refs[2] = Pt({2, 3});
  refs[6] = Many({Pt({2, 0}), Pt({2, 1.5f}), Pt({2, 3}), Pt({6, 5}), Pt({10, 6})});
  ASSERT_EQ(g_curveEditTool.SquareCurveToLine(C(), refs, 13), 0);
  EXPECT_EQ(Type(1, 0), kGeomSmoothCurve);
  EXPECT_EQ(Points(1, 0).size(), 5u);
  EXPECT_EQ(Type(1, 1), kGeomEmpty) << "geometry stored into the empty shape";
}

// In a later size a point that lay on the squared run lands on that size's
// perpendicular; the others keep their place between the row's ends.
TEST_F(SquareTest, RunPointsFollowEachSizesPerpendicular) {
  Sizes(2);
  Line(2, 0, {0, 0}, {20, 0});
  Line(2, 1, {0, 0}, {20, 0});
  Curve(1, 0, {{2, 0}, {5, 4}, {10, 6}});
  Curve(1, 1, {{3, 0}, {6, 4}, {10, 6}});
  refs[0] = Pick(1, {5, 4});
  refs[1] = Pick(2, {10, 0});
  refs[2] = Pt({2, 3});
  refs[6] = Many({Pt({2, 0}), Pt({2, 1.5f}), Pt({2, 3}), Pt({6, 5}), Pt({10, 6})});
  ASSERT_EQ(g_curveEditTool.SquareCurveToLine(C(), refs, 13), 0);
  const std::vector<FPoint> m = Points(1, 1);
  ASSERT_EQ(m.size(), 5u);
  // Size M's curve meets the line at x = 3: its run stands at x = 3.
  EXPECT_NEAR(m[1].x, 3, 1e-3f);
  EXPECT_NEAR(m[2].x, 3, 1e-3f);
  ExpectNear(m[3], {6, 5}, 1e-3f);
}

// ---- similar curves

class SimilarTest : public CurveFixture {};

TEST_F(SimilarTest, TheReferenceIsFittedEndToEndOntoEachTarget) {
  struct Row {
    const char* name;
    FPoint a, b;
  };
  static const Row kRows[] = {
      {"twice as long, same direction", {20, 0}, {40, 0}},
      {"drawn the other way: matched end to end, not flipped", {40, 0}, {20, 0}},
  };
  Sizes(1);
  Curve(1, 0, {{0, 0}, {5, 3}, {10, 0}});
  int32_t number = 2;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Line(number, 0, row.a, row.b);
    refs[0] = Pick(1, {5, 3});
    refs[1] = Pick(number, row.a);
    ASSERT_EQ(g_curveEditTool.MakeSimilar(1, C(), refs), 0);
    ASSERT_EQ(Type(number), kGeomSmoothCurve);
    const std::vector<FPoint> p = Points(number);
    ASSERT_EQ(p.size(), 3u);
    // Scaled by 2 about the target's start (the end nearer the reference's start).
    ExpectNear(p[0], {20, 0}, 1e-3f);
    ExpectNear(p[1], {30, 6}, 1e-3f);
    ExpectNear(p[2], {40, 0}, 1e-3f);
    ++number;
  }
}

TEST_F(SimilarTest, BetweenTwoPointsANewCurveIsMade) {
  Sizes(1);
  Curve(1, 0, {{0, 0}, {5, 3}, {10, 0}});
  refs[0] = Pick(1, {5, 3});
  refs[1] = Many({Pt({0, 10}), Pt({0, 20})});
  ASSERT_EQ(g_curveEditTool.MakeSimilar(2, C(), refs), 0);
  const std::vector<int32_t> made = CurvesFrom(2);
  ASSERT_EQ(made.size(), 1u);
  const std::vector<FPoint> p = Points(made[0]);
  ASSERT_EQ(p.size(), 3u);
  ExpectNear(p.front(), {0, 10}, 1e-3f);
  ExpectNear(p.back(), {0, 20}, 1e-3f);
  // Turned a quarter: the bulge 3 to the left of the chord stays on its left.
  ExpectNear(p[1], {-3, 15}, 1e-3f);
}

TEST(TransferCurveShapeTest, EndsMoveAndTheShapeFollows) {
  const std::vector<FPoint> curve = {{0, 0}, {2, 3}, {5, 4}, {8, 3}, {10, 0}};
  struct Row {
    const char* name;
    bool reversed;  // the list runs from A2 to A1
    float scale;    // new ends: A scaled about A1
  };
  static const Row kRows[] = {
      {"same ends: unchanged", false, 1}, {"same ends, list reversed: unchanged", true, 1},
      {"twice as far: scaled about A1", false, 2}, {"twice as far, list reversed", true, 2}};
  const FPoint a1{0, 0}, a2{10, 0};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    std::vector<FPoint> m = curve;
    if (row.reversed) std::reverse(m.begin(), m.end());
    const std::vector<FPoint> before = m;
    const FPoint b2{a2.x * row.scale, a2.y * row.scale};
    ASSERT_EQ(CCurveEditTool::TransferCurveShape(a1, a2, a1, b2, m), 0);
    ASSERT_EQ(m.size(), before.size());
    for (size_t i = 0; i < m.size(); ++i) ExpectNear(m[i], {before[i].x * row.scale, before[i].y * row.scale}, 2e-3f);
  }
  std::vector<FPoint> m = curve;
  EXPECT_NE(CCurveEditTool::TransferCurveShape(a1, a2, {5, 5}, {5, 5}, m), 0) << "new ends that coincide";
  EXPECT_EQ(m.size(), curve.size());
  for (size_t i = 0; i < m.size(); ++i) ExpectNear(m[i], curve[i], 0);
}

// ---- the curve library

class LibraryTest : public CurveFixture {
 protected:
  std::string CurveFolder() const { return g_folders.Path(CDataFolders::kCurve); }
  bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
  // Registers input 1's picks as the entry `name` between (0, 0) and (10, 0).
  void Register(const CGeoRef& picks, const char* name) {
    refs[0] = picks;
    refs[1] = Many({Pt({0, 0}), Pt({10, 0})});
    refs[2] = Pt({5, 2});
    refs[3] = Text(name);
    EXPECT_EQ(g_curveEditTool.CurveLibrary(C(), 10, refs), 0);
  }
  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
};

// Curves of 3, 4 and 5 points: the file keeps the middle one's count for all three,
// the others refitted to it, so the family reads back whole.
TEST_F(LibraryTest, AFamilyIsStoredWithTheMiddleCurvesCount) {
  ASSERT_TRUE(folder.Ok());
  Sizes(1);
  Curve(1, 0, {{0, 0}, {5, 2}, {10, 0}});
  Curve(2, 0, {{0, 0}, {3, 3}, {7, 3}, {10, 0}});
  Curve(3, 0, {{0, 0}, {2, 3}, {5, 4}, {8, 3}, {10, 0}});
  Register(Many({Pick(1, {5, 2}), Pick(2, {3, 3}), Pick(3, {5, 4})}), "arm");
  CCurveSet set;
  ASSERT_EQ(set.ReadCurveFile("arm", kCurveFileCrv), 0) << set.LastError().Describe();
  EXPECT_EQ(set.Stored().count, 3);
  EXPECT_EQ(set.Stored().points, 4);
  // The refitted curves keep their ends.
  ExpectNear(set.Stored().curves[2][0], {0, 0}, 1e-3f);
  ExpectNear(set.Stored().curves[2][3], {10, 0}, 1e-3f);
}

// A pick that is no smooth curve refuses the entry: no file with a hole in it.
TEST_F(LibraryTest, AFamilyWithAPickThatIsNoCurveIsRefused) {
  ASSERT_TRUE(folder.Ok());
  Sizes(1);
  Curve(1, 0, {{0, 0}, {5, 2}, {10, 0}});
  Line(2, 0, {0, 0}, {10, 0});
  Curve(3, 0, {{0, 0}, {5, 4}, {10, 0}});
  Register(Many({Pick(1, {5, 2}), Pick(2, {5, 0}), Pick(3, {5, 4})}), "hole");
  EXPECT_FALSE(Exists(CurveFolder() + "/hole.crv"));
}

// Typed names stay file names of the Curve folder.
TEST_F(LibraryTest, NamesWithAFolderPartAreRefused) {
  ASSERT_TRUE(folder.Ok());
  Sizes(1);
  Curve(1, 0, {{0, 0}, {5, 2}, {10, 0}});
  // Worked from a scratch folder inside the program folder, so that a name taken as
  // a path lands where the count below finds it.
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::create_directories(folder.Path() + "/work/deeper");
  std::filesystem::current_path(folder.Path() + "/work/deeper");
  for (const char* name : {"../outside", "sub/inside", "sub\\inside", "..", "c:outside", ""}) {
    SCOPED_TRACE(name);
    Register(Pick(1, {5, 2}), name);
  }
  std::filesystem::current_path(saved);
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
    if (entry.path().extension() == ".crv") ++files, ADD_FAILURE() << "written: " << entry.path();
  }
  EXPECT_EQ(files, 0u);
  EXPECT_FALSE(IsPlainEntryName("a/b"));
  EXPECT_TRUE(IsPlainEntryName("arm 40"));
}

// "$$10604" may name the entry with a folder before it: the Curve folder's entry is
// placed, a curve of the file's point count.
TEST_F(LibraryTest, ThePlacedEntryComesFromTheCurveFolder) {
  ASSERT_TRUE(folder.Ok());
  Sizes(1);
  Curve(1, 0, {{0, 0}, {5, 2}, {10, 0}});
  Curve(2, 0, {{0, 0}, {3, 3}, {7, 3}, {10, 0}});
  Curve(3, 0, {{0, 0}, {2, 3}, {5, 4}, {8, 3}, {10, 0}});
  Register(Many({Pick(1, {5, 2}), Pick(2, {3, 3}), Pick(3, {5, 4})}), "arm");
  CParRecord record(258);
  const char text[] = "D:\\elsewhere\\arm";
  std::memcpy(record.Bytes().data(), text, sizeof text);
  record.SetWord(256, 7);
  ASSERT_TRUE(record.Write(10604));
  refs[0] = CGeoRef{};
  refs[1] = Many({Pt({20, 0}), Pt({40, 0})});
  refs[2] = Text("0");
  ASSERT_EQ(g_curveEditTool.CurveLibrary(C(), 13, refs), 0);
  const std::vector<int32_t> made = CurvesFrom(4);
  ASSERT_EQ(made.size(), 1u);
  const std::vector<FPoint> p = Points(made[0]);
  EXPECT_EQ(p.size(), 4u);
  ExpectNear(p.front(), {20, 0}, 1e-3f);
  ExpectNear(p.back(), {40, 0}, 1e-3f);
}

}  // namespace

namespace {

// ---- the offered row on the view

class RowTest : public CurveFixture {
 protected:
  std::vector<COLORREF> Snapshot() {
    std::vector<COLORREF> out;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) out.push_back(driver->Raster().PixelAt(x, y));
    return out;
  }
};

// The row is drawn inverting: a moved point takes the old row off and draws the new
// one, and taking the row off leaves the view as it was.
TEST_F(RowTest, TheRowIsDrawnInvertingAndErasedExactly) {
  Sizes(1);
  Line(1, 0, {0, 0}, {20, 0});
  ASSERT_NE(Running(10813), nullptr);
  ASSERT_TRUE(C().IsCurrentPieceShown());
  const std::vector<COLORREF> before = Snapshot();
  OfferRow(C(), 5, {{0, 5}, {10, 10}, {20, 5}});
  const std::vector<COLORREF> offered = Snapshot();
  EXPECT_NE(offered, before) << "the row was not drawn";
  CCommandScript* script = C().GetCurrentScript();
  script->m_pickedFirst[2] = Pt({10, 9});
  script->m_pickedFirst[3] = Pt({10, 15});
  ASSERT_TRUE(MoveRowPoint(C(), {5, 3, 4}));
  const std::vector<FPoint> row = RowPoints(script->m_pickedFirst[4]);
  ASSERT_EQ(row.size(), 3u);
  ExpectNear(row[1], {10, 15}, 0);
  EXPECT_NE(Snapshot(), offered) << "the moved row was not drawn";
  EraseRow(C());
  EXPECT_EQ(Snapshot(), before) << "the row left marks on the view";
}

}  // namespace

namespace {

// ---- the curve board and the curve start

class BoardTest : public CurveFixture {
 protected:
  // The board command's script holds the curve; the board entry runs nested in it.
  void Board(const std::vector<FPoint>& curve) {
    CCommandScript* root = Running(10813);
    ASSERT_NE(root, nullptr);
    std::vector<FPoint> cells = curve;
    cells.push_back({0, 0});
    ASSERT_EQ(root->SetShape(kGeomSmoothCurve, static_cast<int16_t>(curve.size()), cells.data()), 0);
    auto nested = std::make_unique<CCommandScript>();
    nested->LoadCommand(10813, table);
    C().PushScript(std::move(nested));
  }
  std::vector<FPoint> BoardCurve() {
    CCommandScript* root = C().GetParentScript();
    int16_t kind = 0, count = 0;
    FPoint* raw = nullptr;
    if (root == nullptr || root->CopyStoredCurve(0, &kind, &count, &raw) != 0 || raw == nullptr) return {};
    std::vector<FPoint> out(raw, raw + count);
    FreeMem(raw);
    return out;
  }
};

TEST_F(BoardTest, TurnsAndMirrorsThatCancelOutLeaveTheCurve) {
  Sizes(1);
  const std::vector<FPoint> curve = {{0, 0}, {4, 3}, {10, 1}};
  Board(curve);
  struct Row {
    const char* name;
    std::vector<int16_t> entries;
  };
  // Larger turns move the box's centre enough that their opposites do not land back.
  const Row rows[] = {{"180 twice", {9, 9}}, {"+0.5 and -0.5", {1, 2}}, {"across twice", {7, 7}}, {"up twice", {8, 8}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int16_t e : row.entries) EXPECT_EQ(g_curveEditTool.CurveBoard(C(), e, refs), 0);
    const std::vector<FPoint> back = BoardCurve();
    ASSERT_EQ(back.size(), curve.size());
    for (size_t i = 0; i < curve.size(); ++i) ExpectNear(back[i], curve[i], 1e-3f);
  }
  // Once 180: about the box's centre (5, 1.5).
  g_curveEditTool.CurveBoard(C(), 9, refs);
  const std::vector<FPoint> turned = BoardCurve();
  ASSERT_EQ(turned.size(), 3u);
  ExpectNear(turned[0], {10, 3}, 1e-3f);
  ExpectNear(turned[1], {6, 0}, 1e-3f);
}

class ReshapeTest : public CurveFixture {};

// A straight line rebuilt from a guide beside its middle, or at its end, stays on the
// line: the bend from the foot back to the start runs along it.
TEST_F(ReshapeTest, AStraightLineStaysOnItsLine) {
  struct Row {
    const char* name;
    FPoint guide;
  };
  static const Row kRows[] = {{"guide beside the middle", {10, 3}}, {"guide beside the end", {20, 3}}};
  Sizes(1);
  int32_t number = 1;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    Line(number, 0, {0, 0}, {20, 0});
    refs[0] = Pick(number, {5, 0});
    refs[1] = Pt(row.guide);
    refs[2] = Pt({0, 5});
    ASSERT_EQ(g_curveEditTool.ReshapeCurveStart(C(), refs), 0);
    ASSERT_EQ(Type(number), kGeomSmoothCurve);
    const std::vector<FPoint> p = Points(number);
    ASSERT_EQ(p.size(), 8u);
    ExpectNear(p.front(), {0, 0}, 2e-3f);
    ExpectNear(p.back(), {20, 0}, 2e-3f);
    for (const FPoint& q : p) EXPECT_NEAR(q.y, 0, 2e-3f);
    ++number;
  }
}

TEST_F(ReshapeTest, ANewStartThatIsNoPointStops) {
  Sizes(1);
  Line(1, 0, {0, 0}, {20, 0});
  refs[0] = Pick(1, {5, 0});
  refs[1] = Pt({10, 3});
  refs[2] = Text("5");
  EXPECT_EQ(g_curveEditTool.ReshapeCurveStart(C(), refs), 1);
  EXPECT_EQ(Type(1), kGeomLine);
}

}  // namespace

namespace {

// ---- merging across a corner

class CornerTest : public CurveFixture {
 protected:
  // The moving piece's curve 1 and seam 2 meeting at (20, 20), the fixed piece's
  // curve 3 and seam 4 at (0, 0), the alignment distance left at its default.
  void PickCorner() {
    refs[0] = Pick(1, {20, 19});
    refs[1] = Pick(2, {21, 20});
    refs[2] = Pick(3, {1, 0});
    refs[3] = Pick(4, {0, -1});
    refs[4] = Text("0");
  }
};

// Left as offered, the row gives each piece its curve back: the fixed one up to its
// seam (now running towards the corner), the moving one turned and moved back into
// its own piece, whether that piece lies turned or not.
TEST_F(CornerTest, AnUneditedRowGivesBothCurvesBack) {
  struct Row {
    const char* name;
    FPoint seamEnd;   // the moving piece's seam from its corner (20, 20)
    FPoint curveEnd;  // the moving piece's curve from the corner
  };
  static const Row kRows[] = {{"lying as the fixed piece", {20, 10}, {10, 20}},
                              {"turned a quarter", {30, 20}, {20, 10}}};
  Sizes(1);
  int32_t number = 1;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const int32_t moving = number, movingSeam = number + 1, fixed = number + 2, fixedSeam = number + 3;
    Line(moving, 0, {20, 20}, row.curveEnd);
    Line(movingSeam, 0, {20, 20}, row.seamEnd);
    Line(fixed, 0, {0, 0}, {10, 0});
    Line(fixedSeam, 0, {0, 0}, {0, -10});
    refs[0] = Pick(moving, {20, 20});
    refs[1] = Pick(movingSeam, {20, 20});
    refs[2] = Pick(fixed, {1, 0});
    refs[3] = Pick(fixedSeam, {0, -1});
    refs[4] = Text("0");
    // The joined chain runs from (10, 0) through the corner to (-10, 0).
    refs[9] = Many({Pt({10, 0}), Pt({5, 0}), Pt({0, 0}), Pt({-5, 0}), Pt({-10, 0})});
    ASSERT_EQ(g_curveEditTool.MergeCurves(C(), refs, 23), 0);
    const std::vector<FPoint> f = Points(fixed), m = Points(moving);
    ASSERT_GE(f.size(), 2u);
    ASSERT_GE(m.size(), 2u);
    ExpectNear(f.front(), {10, 0}, 2e-3f);
    ExpectNear(f.back(), {0, 0}, 2e-3f);
    ExpectNear(m.front(), {20, 20}, 2e-3f);
    ExpectNear(m.back(), row.curveEnd, 2e-3f);
    number += 4;
  }
}

// The join writes the fixed curve back running from its old end towards the corner,
// and the moving one as it ran: the fixed curve's seam-edge link is mirrored with it
// (ends exchanged, side turned, both ends to build), the moving one's keeps its ends.
TEST_F(CornerTest, APartNowRunningTheOtherWayHasItsSeamLinkMirrored) {
  Sizes(1);
  Line(1, 0, {20, 20}, {10, 20});
  Line(2, 0, {20, 20}, {20, 10});
  Line(3, 0, {0, 0}, {10, 0});
  Line(4, 0, {0, 0}, {0, -10});
  CSeamEdgeLink given;
  given.offsetSide = 1;
  given.neighbour[0] = 11, given.neighbour[1] = 12;
  given.width[0] = 1.0f, given.width[1] = 2.5f;
  given.cornerType[0] = 3, given.cornerType[1] = -5;
  given.param1[0] = 0.5f, given.param1[1] = 0.75f;
  given.second[0] = 7, given.second[1] = 9;
  for (int32_t n : {1, 3}) {
    CShape shape;
    ASSERT_NE(C().GetElement(Id(n), shape), 0);
    given.ownNumber = n;
    ASSERT_TRUE(WriteEdgeLink(*C().GetModel(), Id(n), shape, given));
  }
  PickCorner();
  refs[9] = Many({Pt({10, 0}), Pt({5, 0}), Pt({0, 0}), Pt({-5, 0}), Pt({-10, 0})});
  ASSERT_EQ(g_curveEditTool.MergeCurves(C(), refs, 23), 0);
  ASSERT_GE(Points(3).size(), 2u);
  ExpectNear(Points(3).front(), {10, 0}, 2e-3f);

  struct Row {
    const char* name;
    int32_t number;
    bool mirrored;
  };
  const Row rows[] = {{"fixed, turned round", 3, true}, {"moving, as it ran", 1, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CShape shape;
    CSeamEdgeLink got;
    ASSERT_NE(C().GetElement(Id(row.number), shape), 0);
    ASSERT_TRUE(ReadEdgeLinkOf(shape, got));
    const int a = row.mirrored ? 1 : 0, b = 1 - a;
    EXPECT_EQ(got.offsetSide, row.mirrored ? -1 : 1);
    EXPECT_EQ(got.neighbour[0], given.neighbour[a]);
    EXPECT_EQ(got.neighbour[1], given.neighbour[b]);
    EXPECT_EQ(got.width[0], given.width[a]);
    EXPECT_EQ(got.width[1], given.width[b]);
    EXPECT_EQ(got.cornerType[0], given.cornerType[a]);
    EXPECT_EQ(got.cornerType[1], given.cornerType[b]);
    EXPECT_EQ(got.param1[0], given.param1[a]);
    EXPECT_EQ(got.param1[1], given.param1[b]);
    EXPECT_EQ(got.second[0], given.second[a]);
    EXPECT_EQ(got.second[1], given.second[b]);
    // A new course is built again at both ends either way.
    EXPECT_EQ(got.buildState[0], kSeamBuildAll);
    EXPECT_EQ(got.buildState[1], kSeamBuildAll);
  }
}

// A row point dragged off the fixed curve's middle bends that curve; the moving curve
// keeps its ends.
TEST_F(CornerTest, AnEditedRowBendsTheFixedCurve) {
  Sizes(1);
  Line(1, 0, {20, 20}, {20, 10});
  Line(2, 0, {20, 20}, {30, 20});
  Line(3, 0, {0, 0}, {10, 0});
  Line(4, 0, {0, 0}, {0, -10});
  PickCorner();
  refs[9] = Many({Pt({10, 0}), Pt({5, 1}), Pt({0, 0}), Pt({-5, 0}), Pt({-10, 0})});
  ASSERT_EQ(g_curveEditTool.MergeCurves(C(), refs, 23), 0);
  const std::vector<FPoint> f = Points(3);
  ASSERT_EQ(Type(3), kGeomSmoothCurve);
  bool bent = false;
  for (const FPoint& p : f) bent = bent || std::fabs(p.y - 1) < 1e-3f;
  EXPECT_TRUE(bent);
  const std::vector<FPoint> m = Points(1);
  ASSERT_GE(m.size(), 2u);
  ExpectNear(m.front(), {20, 20}, 5e-3f);
  ExpectNear(m.back(), {20, 10}, 5e-3f);
}

// The offer leaves its join in the table: for a join by moves each part's start and
// what it was moved by, for a corner join the moving corner, its move onto the fixed
// one and the turn that lays the seams on each other.
TEST_F(CornerTest, TheOfferKeepsItsJoinInTheTable) {
  Sizes(1);
  Line(1, 0, {20, 20}, {20, 10});
  Line(2, 0, {20, 20}, {30, 20});
  Line(3, 0, {0, 0}, {10, 0});
  Line(4, 0, {0, 0}, {0, -10});
  Line(5, 0, {0, 30}, {10, 30});
  Line(6, 0, {20, 35}, {50, 35});
  ASSERT_NE(Running(10835), nullptr);
  PickCorner();
  refs[5] = Text("5");
  ASSERT_EQ(g_curveEditTool.MergeCurves(C(), refs, 21), 0);
  CCurveEditTool::JoinRecord r;
  ASSERT_TRUE(g_curveEditTool.ReadJoinRecord(0, &r));
  ExpectNear(r.start, {20, 20}, 1e-4f);
  ExpectNear(r.offset, {-20, -20}, 1e-4f);
  // The seam (0, 0)-(10, 0) once moved turned a quarter onto (0, 0)-(0, -10).
  EXPECT_NEAR(r.angle, 90, 1e-3f);

  CGeoRef moves[20];
  moves[0] = Many({Pick(5, {0, 30}), Pick(6, {50, 35})});
  moves[1] = Text("3");
  ASSERT_EQ(g_curveEditTool.MergeCurves(C(), moves, 11), 0);
  const struct {
    FPoint start, offset;
  } want[] = {{{0, 30}, {0, 0}}, {{20, 35}, {-10, -5}}};
  for (int j = 0; j < 2; ++j) {
    SCOPED_TRACE("part " + std::to_string(j + 1));
    ASSERT_TRUE(g_curveEditTool.ReadJoinRecord(j, &r));
    ExpectNear(r.start, want[j].start, 1e-4f);
    ExpectNear(r.offset, want[j].offset, 1e-4f);
  }
}

// Where the edited row moves a curve's free end, the elements that met that end
// follow it, their other ends staying; an element that met neither end is left. The
// fixed curve 3's end (10, 0) dragged to (12, 1); the moving curve 1's end (20, 10),
// at (-10, 0) in the joined chain, dragged to (-10, 2), which is (18, 10) back in
// its own piece.
TEST_F(CornerTest, ElementsMeetingAMovedEndFollowIt) {
  Sizes(1);
  Line(1, 0, {20, 20}, {20, 10});
  Line(2, 0, {20, 20}, {30, 20});
  Line(3, 0, {0, 0}, {10, 0});
  Line(4, 0, {0, 0}, {0, -10});
  Line(6, 0, {10, -10}, {10, 0});  // meets the fixed curve's free end
  Line(7, 0, {20, 10}, {30, 10});  // meets the moving curve's free end
  Line(8, 0, {5, -5}, {5, -10});   // meets neither
  PickCorner();
  refs[9] = Many({Pt({12, 1}), Pt({5, 0}), Pt({0, 0}), Pt({-5, 0}), Pt({-10, 2})});
  ASSERT_EQ(g_curveEditTool.MergeCurves(C(), refs, 23), 0);
  ExpectNear(Points(3).front(), {12, 1}, 5e-3f);
  ExpectNear(Points(1).back(), {18, 10}, 5e-3f);
  struct Row {
    const char* name;
    int32_t number;
    FPoint start, end;
  };
  const Row rows[] = {{"fixed side's neighbour", 6, {10, -10}, {12, 1}},
                      {"moving side's neighbour", 7, {18, 10}, {30, 10}},
                      {"away from both", 8, {5, -5}, {5, -10}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<FPoint> p = Points(row.number);
    ASSERT_EQ(p.size(), 2u);
    ExpectNear(p[0], row.start, 5e-3f);
    ExpectNear(p[1], row.end, 5e-3f);
  }
}

}  // namespace

namespace {

// "$$10605" places the entry between two points with a length: the end slides towards
// the guide point until the placed curve is that long.
TEST_F(LibraryTest, APlacementByLengthSlidesTheEndToTheLength) {
  ASSERT_TRUE(folder.Ok());
  Sizes(1);
  Curve(1, 0, {{0, 0}, {5, 2}, {10, 0}});
  Register(Pick(1, {5, 2}), "one");
  CParRecord record(258);
  const char text[] = "one";
  std::memcpy(record.Bytes().data(), text, sizeof text);
  record.SetWord(256, 7);
  ASSERT_TRUE(record.Write(10605));
  refs[0] = CGeoRef{};
  refs[1] = Many({Pt({20, 0}), Pt({30, 0})});
  refs[2] = Text("14");
  refs[3] = Text("0");
  refs[5] = Pt({40, 0});
  refs[6] = CGeoRef{};
  ASSERT_EQ(g_curveEditTool.CurveLibrary(C(), 14, refs), 0);
  const std::vector<int32_t> made = CurvesFrom(2);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NEAR(g_geometry.GetLength(Geometry(made[0])), 14, 0.05f);
  const std::vector<FPoint> p = Points(made[0]);
  ASSERT_GE(p.size(), 2u);
  ExpectNear(p.front(), {20, 0}, 1e-3f);
  EXPECT_GT(p.back().x, 30) << "the end did not slide towards the guide point";
  EXPECT_NEAR(p.back().y, 0, 1e-3f);
}

}  // namespace
