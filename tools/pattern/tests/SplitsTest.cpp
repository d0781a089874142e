// The splits on a panel 20 wide and 30 long: where the part beyond the cut line lands
// in each way of split (O), the cut lines split (G) lays between guide lines and
// opens in turn, the straight move's direction with one cut line, angles that stay
// degrees whatever the display unit, and inputs refused before anything changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/UnitSetting.h"
#include "control/ParamBranches.h"
#include "testkit/InstanceSamples.h"
#include "tools/pattern/tests/PatternFixture.h"

namespace {

constexpr float kTol = 2e-3f;
constexpr float kDeg = 57.29578f;

FPoint Moved(FPoint p, FPoint pivot, float degrees, FPoint by) {
  const float a = degrees / kDeg;
  const float dx = p.x - pivot.x, dy = p.y - pivot.y;
  return {pivot.x + dx * std::cos(a) - dy * std::sin(a) + by.x, pivot.y + dx * std::sin(a) + dy * std::cos(a) + by.y};
}

void Text(CParRecord& r, size_t at, const char* text) { std::memcpy(r.Bytes().data() + at, text, std::strlen(text)); }

class SplitsTest : public PatternFixture {
 protected:
  void SetUp() override { m_unit = g_unitSetting.GetUnit(); }
  void TearDown() override {
    g_unitSetting.SetUnit(m_unit);
    for (int32_t file : {11251, 11227}) std::remove(CParRecord::PathOf(file).c_str());
  }
  // Hem 1, right side 2, waist 3, left side 4; the cut line 7 at x 10.
  void Panel() {
    Line(1, 0, 0, 20, 0);
    Line(2, 20, 0, 20, 30);
    Line(3, 20, 30, 0, 30);
    Line(4, 0, 30, 0, 0);
    Line(7, 10, 0, 10, 30);
  }
  CGeoRef PointAt(float x, float y) { return g_geometry.MakePoint(&x, &y); }
  // Element `number` picked at (x, y).
  CGeoRef Picked(int32_t number, float x, float y) {
    const FPoint at{x, y};
    const CGeoRef tag = g_geometry.MakeTaggedPoint(1, &at, &at, 0, GetPatternHandle(&data), Id(number), nullptr);
    return g_geometry.MakeCompositeFromArray(&tag, 1);
  }
  CGeoRef Pair(FPoint a, FPoint b) {
    const CGeoRef both[2] = {PointAt(a.x, a.y), PointAt(b.x, b.y)};
    return g_geometry.MakeCompositeFromArray(both, 2);
  }
  std::vector<FPoint> Ends(int32_t number) {
    const std::vector<float> p = PointsOf(Id(number));
    if (p.size() != 4) return {};
    return {{p[0], p[1]}, {p[2], p[3]}};
  }
  // The lines of the piece numbered above `after`.
  std::vector<std::vector<FPoint>> NewLines(int32_t after) {
    std::vector<std::vector<FPoint>> out;
    for (int32_t n = after + 1; n <= data.GetMaxElementNumber(); ++n)
      if (!Ends(n).empty()) out.push_back(Ends(n));
    return out;
  }
  // The panel's right side (20, 0)-(20, 30) turned by `degrees` about the pivot, then
  // moved by `by`.
  void ExpectRightSideMoved(FPoint pivot, float degrees, FPoint by) {
    const std::vector<FPoint> right = Ends(2);
    ASSERT_EQ(right.size(), 2u);
    const FPoint expected[2] = {Moved({20, 0}, pivot, degrees, by), Moved({20, 30}, pivot, degrees, by)};
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(right[static_cast<size_t>(k)].x, expected[k].x, kTol);
      EXPECT_NEAR(right[static_cast<size_t>(k)].y, expected[k].y, kTol);
    }
  }
  std::string Bytes() {
    return std::to_string(data.GetMaxElementNumber()) + ":" + [&] {
      std::string s;
      for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
        for (float f : PointsOf(Id(n))) s += std::to_string(f) + ",";
        s += ";";
      }
      return s;
    }();
  }

 private:
  int16_t m_unit = 0;
};

// Each way of split (O) opens the part right of the cut line (the side point at
// (15, 15), the cut line picked near its foot (10, 0)): the right side 2 lands where
// the way's turn and move put it, the left side 4 stays, and the hem is cut at the
// cut line. Values are typed in the display unit; angles stay degrees in millimetres.
TEST_F(SplitsTest, SplitOpenMovesThePartBeyondTheCutLineInEachWay) {
  struct Row {
    const char* name;
    int16_t mode;
    int unit;
    const char* first;
    const char* second;
    FPoint pivot;
    float degrees;
    FPoint by;
  };
  const float chord2 = -2 * std::asin(2.0f / 60.0f) * kDeg;  // the far end 2 along the chord of radius 30
  const float chord3 = -2 * std::asin(3.0f / 60.0f) * kDeg;
  const float turn6 = std::atan2(10.0f, 5.0f) * kDeg - 90.0f + 360.0f;  // from (10, 10) to (15, 10) seen from (10, 0)
  const Row rows[] = {
      {"mode 1: by the move element", 1, kUnitCM, "", "", {0, 0}, 0, {1, 2}},
      {"mode 2: 2 at right angles", 2, kUnitCM, "2", "", {0, 0}, 0, {2, 0}},
      {"mode 2: 20 mm", 2, kUnitMM, "20", "", {0, 0}, 0, {2, 0}},
      {"mode 3: 10 degrees, clockwise on the right", 3, kUnitCM, "10", "", {10, 0}, -10, {0, 0}},
      {"mode 3: 10 degrees in millimetres", 3, kUnitMM, "10", "", {10, 0}, -10, {0, 0}},
      {"mode 4: the far end 2 along the chord", 4, kUnitCM, "2", "", {10, 0}, chord2, {0, 0}},
      {"mode 5: a wedge 0 at the start and 3 at the far end", 5, kUnitCM, "0", "3", {10, 0}, chord3, {0, 0}},
      {"mode 6: by the angle of the two points", 6, kUnitCM, "", "", {10, 0}, turn6, {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OnePiece();
    Panel();
    g_unitSetting.SetUnit(row.unit);
    CParRecord record(792);
    record.SetWord(0, row.mode);
    const size_t at[] = {0, 66, 130, 194, 258, 0};
    if (at[row.mode - 1] != 0) Text(record, at[row.mode - 1], row.first);
    if (row.mode == 5) Text(record, 642, row.second);
    ASSERT_TRUE(record.Write(11251));
    CGeoRef refs[8];
    refs[0] = Tags({1, 2, 3, 4});
    refs[1] = Picked(7, 10, 0.5f);
    refs[2] = PointAt(15, 15);
    refs[5] = Pair({0, 0}, {1, 2});
    refs[6] = Pair({10, 10}, {15, 10});
    ASSERT_EQ(g_patternTool.SplitOpen(C(), refs), 0);
    ExpectRightSideMoved(row.pivot, row.degrees, row.by);
    const std::vector<FPoint> left = Ends(4);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_NEAR(left[0].x, 0, kTol);
    EXPECT_NEAR(left[1].y, 0, kTol);
    // The hem keeps its left part; its right part is a new element that moved along.
    const std::vector<FPoint> hem = Ends(1);
    ASSERT_EQ(hem.size(), 2u);
    EXPECT_NEAR(hem[1].x, 10, kTol);
    EXPECT_NEAR(hem[1].y, 0, kTol);
    // The cut line stays where it was.
    const std::vector<FPoint> cut = Ends(7);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_NEAR(cut[1].x, 10, kTol);
    EXPECT_NEAR(cut[1].y, 30, kTol);
  }
}

// The piece's attribute element goes with any split that runs, and not with one that
// is refused: a cut line missing in the picks, an unknown mode, a move too short.
TEST_F(SplitsTest, ARefusedSplitChangesNothingAndOneThatRunsRemovesTheAttributes) {
  struct Row {
    const char* name;
    int16_t mode;
    const char* distance;
    bool cut;
    int16_t result;
  };
  const Row rows[] = {
      {"runs", 2, "2", true, 0},
      {"no cut line", 2, "2", false, 1},
      {"mode 0 (no record)", 0, "2", true, 1},
      {"mode 1 without its move element", 1, "", true, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OnePiece();
    Panel();
    CShape info;
    MakePieceInfo(info, "Front", 5, 15);
    data.Place(9, piece, 1, info);
    CParRecord record(792);
    record.SetWord(0, row.mode);
    Text(record, 66, row.distance);
    ASSERT_TRUE(record.Write(11251));
    CGeoRef refs[8];
    refs[0] = Tags({1, 2, 3, 4, 9});
    refs[1] = row.cut ? Picked(7, 10, 0.5f) : CGeoRef{};
    refs[2] = PointAt(15, 15);
    const std::string before = Bytes();
    CShape shape;
    EXPECT_EQ(g_patternTool.SplitOpen(C(), refs), row.result);
    EXPECT_EQ(C().GetElement(Id(9), shape) != 0 && shape.GetType() == kGeomPieceInfo, row.result != 0);
    if (row.result != 0) {
      EXPECT_EQ(Bytes(), before);
    }
  }
}

// Split (G) record: kind, sub-mode, direction, the count and texts of (kind, sub-mode).
CParRecord GroupRecord(int16_t kind, int16_t sub, int16_t direction, int16_t count, const char* first,
                       const char* second = "") {
  CParRecord r(1308);
  r.SetWord(0, kind);
  r.SetWord(2, sub);
  r.SetWord(4, direction);
  if (kind >= 1 && kind <= 2 && sub >= 1 && sub <= 5) {
    const size_t index = static_cast<size_t>((kind - 1) * 5 + (sub - 1));
    r.SetWord(6 + 2 * index, count);
    Text(r, 26 + 64 * index, first);
    Text(r, 666 + 64 * index, second);
  }
  return r;
}

// Kind 1 lays the cut lines evenly between the two guide lines, adds them to the
// pattern and opens each on what the ones before it moved: three lines at x 5, 10
// and 15 moving 1 to the right each carry the right side 3 along; with a count of 0
// the size fails before the attributes go.
TEST_F(SplitsTest, GuideLinesLayEvenCutsThatOpenOneAfterAnother) {
  struct Row {
    const char* name;
    int16_t count;
    int16_t result;
    float rightX;
    std::vector<float> cutsX;  // where the laid lines end up
  };
  const Row rows[] = {
      {"three cut lines, 1 each", 3, 0, 23, {5, 11, 17}},
      {"one cut line", 1, 0, 21, {10}},
      {"no cut line", 0, 1, 20, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OnePiece();
    Panel();
    Line(10, 0, -1, 20, -1);
    Line(11, 0, 31, 20, 31);
    CShape info;
    MakePieceInfo(info, "Front", 2, 15);
    data.Place(9, piece, 1, info);
    ASSERT_TRUE(GroupRecord(1, 1, 4, row.count, "1").Write(11227));
    const int32_t before = data.GetMaxElementNumber();
    CGeoRef refs[12];
    refs[2] = Tags({1, 2, 3, 4, 9});
    refs[3] = Tags({10, 11});
    EXPECT_EQ(g_patternTool.SplitGroup(C(), refs), row.result);
    EXPECT_NEAR(Ends(2)[0].x, row.rightX, kTol);
    CShape shape;
    EXPECT_EQ(C().GetElement(Id(9), shape) != 0 && shape.GetType() == kGeomPieceInfo, row.result != 0);
    // The laid lines are the first new elements, in order, from guide 1 to guide 2.
    const std::vector<std::vector<FPoint>> made = NewLines(before);
    ASSERT_GE(made.size(), row.cutsX.size());
    for (size_t k = 0; k < row.cutsX.size(); ++k) {
      EXPECT_NEAR(made[k][0].x, row.cutsX[k], kTol);
      EXPECT_NEAR(made[k][0].y, -1, kTol);
      EXPECT_NEAR(made[k][1].y, 31, kTol);
    }
    if (row.result != 0) {
      EXPECT_EQ(data.GetMaxElementNumber(), before);
    }
  }
}

// One size's split refuses a count of 0 cut lines, no cut line and a missing side
// point before the piece's attributes go (the size loop does not take it back).
TEST_F(SplitsTest, OneSizesSplitRefusesItsInputsBeforeDeletingAnything) {
  struct Row {
    const char* name;
    int16_t variant;
    int16_t count;
    bool cuts;
    bool side;
  };
  const Row rows[] = {{"no cut line between the guide lines", 3, 0, true, true},
                      {"no guide lines", 3, 2, false, true},
                      {"one picked cut line without a side point", 4, 0, true, false},
                      {"no picked cut line", 4, 0, false, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OnePiece();
    Panel();
    Line(10, 0, -1, 20, -1);
    Line(11, 0, 31, 20, 31);
    CShape info;
    MakePieceInfo(info, "Front", 2, 15);
    data.Place(9, piece, 1, info);
    CPatternTool::SplitInput in;
    in.elements = Tags({1, 2, 3, 4, 9});
    if (row.cuts) in.cuts = row.variant == 3 ? Tags({10, 11}) : Picked(7, 10, 0.5f);
    if (row.side) in.side = PointAt(15, 15);
    in.count = row.count;
    in.factors[1] = 0;
    const std::string before = Bytes();
    EXPECT_EQ(g_patternTool.SplitAlongCuts(C(), row.variant, 2, in, "1", "1"), 1);
    EXPECT_EQ(Bytes(), before);
  }
}

// Picked cut lines (kind 2): a straight move with one cut line goes the way the
// direction and the value's sign say, a small value too (0.05 up is up); several
// cut lines open in turn; the turn of sub-mode 6 comes from two points and stays
// degrees in millimetres.
TEST_F(SplitsTest, PickedCutLinesMoveTheWayTheDirectionSays) {
  struct Row {
    const char* name;
    int16_t sub;
    int16_t direction;
    int unit;
    const char* value;
    bool twoCuts;
    FPoint pivot;
    float degrees;
    FPoint by;  // of the right side
  };
  const float turn = -(std::atan2(10.0f, 5.0f) * kDeg - 90.0f);  // b1 - b2 with a - b1 not positive: 26.57
  const Row rows[] = {
      {"up 0.05 with one cut line", 1, 1, kUnitCM, "0.05", false, {0, 0}, 0, {0, 0.05f}},
      {"down 0.05", 1, 2, kUnitCM, "0.05", false, {0, 0}, 0, {0, -0.05f}},
      {"down 1.5", 1, 2, kUnitCM, "1.5", false, {0, 0}, 0, {0, -1.5f}},
      {"left 1.5", 1, 3, kUnitCM, "1.5", false, {0, 0}, 0, {-1.5f, 0}},
      {"right 15 mm", 1, 4, kUnitMM, "15", false, {0, 0}, 0, {1.5f, 0}},
      {"two cut lines, right 1 each", 1, 4, kUnitCM, "1", true, {0, 0}, 0, {2, 0}},
      {"turned by two points, millimetres", 6, 0, kUnitMM, "", false, {10, 0}, turn, {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OnePiece();
    Panel();
    Line(8, 15, 0, 15, 30);
    g_unitSetting.SetUnit(row.unit);
    ASSERT_TRUE(GroupRecord(2, row.sub, row.direction, 0, row.value).Write(11227));
    CGeoRef refs[12];
    const CGeoRef cuts = row.twoCuts ? g_geometry.AppendElement(Picked(7, 10, 0.5f), g_geometry.GetComponents(Picked(8, 15, 0.5f), 1, 1))
                                     : Picked(7, 10, 0.5f);
    const int elements = row.sub == 6 ? 7 : 4;
    refs[elements] = Tags(row.twoCuts ? std::vector<int32_t>{1, 2, 3, 4, 8} : std::vector<int32_t>{1, 2, 3, 4});
    refs[elements + 1] = cuts;
    refs[9] = Pair({10, 10}, {15, 10});
    refs[10] = PointAt(15, 15);
    ASSERT_EQ(g_patternTool.SplitGroup(C(), refs), 0);
    ExpectRightSideMoved(row.pivot, row.degrees, row.by);
    EXPECT_NEAR(Ends(4)[0].x, 0, kTol);
  }
}

// Records split (G) refuses before anything changes: an unknown kind, kind 1 with
// sub-mode 6 (no move of its own), and a direction outside 1 to 4.
TEST_F(SplitsTest, RefusedSplitGroupRecordsChangeNothing) {
  struct Row {
    const char* name;
    int16_t kind, sub, direction;
  };
  const Row rows[] = {{"kind 0", 0, 1, 1}, {"kind 1, sub-mode 6", 1, 6, 1}, {"direction 5", 2, 1, 5}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OnePiece();
    Panel();
    Line(10, 0, -1, 20, -1);
    Line(11, 0, 31, 20, 31);
    ASSERT_TRUE(GroupRecord(row.kind, row.sub, row.direction, 2, "1").Write(11227));
    CGeoRef refs[12];
    refs[2] = Tags({1, 2, 3, 4});
    refs[3] = Tags({10, 11});
    refs[4] = Tags({1, 2, 3, 4});
    refs[5] = Picked(7, 10, 0.5f);
    refs[7] = refs[4];
    refs[8] = refs[5];
    refs[9] = Pair({10, 10}, {15, 10});
    refs[10] = PointAt(15, 15);
    const std::string before = Bytes();
    EXPECT_EQ(g_patternTool.SplitGroup(C(), refs), 1);
    EXPECT_EQ(Bytes(), before);
  }
}

}  // namespace
