// The dart commands as the command table has them, run through the headless driver
// with the program's pattern tool on a pattern of three sizes: the dart built in
// place at a picked centre line in every size with the same element numbers, the
// width's unit, the answers when nothing can be built, and one undo giving back the
// pattern's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/UnitSetting.h"
#include "commands/tests/SizedCommands.h"
#include "control/ParamBranches.h"
#include "control/ToolGeometry.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr float kTol = 2e-3f;

// The dart settings record: straight legs built in place, no truing, no fold line, no
// mark point, legs kept, no notches, the width text, closed with OK.
std::vector<uint8_t> DartRecord(const char* width) {
  std::vector<uint8_t> r(CPatternTool::kDartRecordSize, 0);
  const int16_t words[9] = {1, 1, 1, 1, 1, 1, 2, 1, 1};  // offsets 0 to 16
  for (size_t k = 0; k < 9; ++k) RecSetI16(r.data(), 2 * k, words[k]);
  std::memcpy(r.data() + 18, width, std::strlen(width));
  std::memcpy(r.data() + 146, "5", 1);
  RecSetF32(r.data(), 276, 1.0f);
  RecSetI16(r.data(), 308, 7);
  return r;
}

struct Line {
  int32_t number;
  FPoint a, b;
  float Length() const { return std::hypot(b.x - a.x, b.y - a.y); }
};

class DartCommandsTest : public SizedCommandsTest {
 protected:
  void SetUp() override {
    SizedCommandsTest::SetUp();
    ThreeSizes();
    m_unit = g_unitSetting.GetUnit();
    driver = std::make_unique<CCommandDriver>(sized, table);
    groups.Tools().pattern = &g_patternTool;
    groups.Register(driver->Controller());
    // The dart's script branches on the settings' construction.
    driver->Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
    CIntArray sizes;
    driver->Controller().GetApplySizes(sizes);
    driver->Controller().SetSizeList(sizes);
  }
  void TearDown() override {
    driver->Controller().SetStepFamily(ActionFamily::kRecordBranch, nullptr);
    driver.reset();
    g_unitSetting.SetUnit(m_unit);
    SizedCommandsTest::TearDown();
  }
  void Finish() {
    driver->EndCommands();
  }
  // The edge (0, 0)-(20, 0) as element 1 and the centre line (8, 5)-(8, 0) as element
  // 2 in the sizes given.
  void EdgeAndCentre(const std::vector<int32_t>& in) {
    for (int32_t piece : in) {
      sized.Place(1, piece, 1, *LineGeom(0, 0, 20, 0));
      sized.Place(2, piece, 1, *LineGeom(8, 5, 8, 0));
    }
  }
  // The dart command on the centre line picked near its top.
  void RunDart(int32_t command, const std::vector<uint8_t>& record) {
    driver->AnswerDialog(static_cast<int16_t>(command), record);
    driver->Start(command);
    driver->Click(8, 4);
    driver->RightClick(8, 4);
    Finish();
  }
  // A pick of element `number` of the first size at p, as a command's input.
  CGeoRef Pick(int32_t number, FPoint p) {
    g_drawState.SetCurrentSize(static_cast<int16_t>(pieces[0]));
    const CGeoRef tag =
        g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&sized), PackElementId(number, pieces[0], 0), nullptr);
    return g_geometry.MakeCompositeFromArray(&tag, 1);
  }
  // The lines of a piece, by number.
  std::vector<Line> Lines(int32_t piece) {
    std::vector<Line> out;
    for (int32_t n = 1; n <= sized.GetMaxElementNumber(); ++n) {
      CShape shape;
      if (driver->Controller().GetElement(PackElementId(n, piece, 0), shape) == 0 || shape.GetType() != kGeomLine)
        continue;
      float p[4] = {};
      shape.GetPoints(p);
      out.push_back({n, {p[0], p[1]}, {p[2], p[3]}});
    }
    return out;
  }

  std::unique_ptr<CCommandDriver> driver;
  CCommandGroups groups;
  CRecordBranchSteps branches;

 private:
  int16_t m_unit = kUnitCM;
};

// Width "2" at a centre line from (8, 5) to (8, 0) on the edge (0, 0)-(20, 0): the edge
// becomes parts of 7 and 11 and the legs run from the apex (8, 5) to (7, 0) and (9, 0),
// in every size under the same element numbers; the centre line and the whole edge
// are gone, and one undo gives back the pattern's bytes.
TEST_F(DartCommandsTest, DartInPlaceOpensTheEdgeInEverySize) {
  EdgeAndCentre(pieces);
  const std::string before = PatternBytes(sized);
  RunDart(11206, DartRecord("2"));
  EXPECT_FALSE(driver->RanAway());
  std::vector<int32_t> numbers;
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    std::vector<Line> lines = Lines(piece);
    ASSERT_EQ(lines.size(), 4u);
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.number < b.number; });
    std::vector<int32_t> own;
    int parts = 0, legs = 0;
    for (const Line& l : lines) {
      own.push_back(l.number);
      EXPECT_NE(l.number, 1) << "the opened edge stays";
      EXPECT_NE(l.number, 2) << "the centre line stays";
      if (std::fabs(l.a.y) < kTol && std::fabs(l.b.y) < kTol) {
        ++parts;
        const float lo = std::min(l.a.x, l.b.x), hi = std::max(l.a.x, l.b.x);
        EXPECT_TRUE((std::fabs(lo) < kTol && std::fabs(hi - 7) < kTol) || (std::fabs(lo - 9) < kTol && std::fabs(hi - 20) < kTol))
            << lo << " to " << hi;
      } else {
        ++legs;
        EXPECT_NEAR(l.a.x, 8, kTol);
        EXPECT_NEAR(l.a.y, 5, kTol);
        EXPECT_NEAR(l.b.y, 0, kTol);
        EXPECT_NEAR(std::fabs(l.b.x - 8), 1, kTol);
      }
    }
    EXPECT_EQ(parts, 2);
    EXPECT_EQ(legs, 2);
    if (numbers.empty()) numbers = own;
    EXPECT_EQ(own, numbers) << "each size's dart has the first size's element numbers";
  }
  EXPECT_TRUE(OneUndoGivesBack(sized, before));
}

// The width's unit with the display unit millimetres: the variant command converts a
// plain number and a product alike; the dart command takes centimetres.
TEST_F(DartCommandsTest, WidthTextCountsInTheDisplayUnitOnlyForTheVariant) {
  struct Row {
    const char* what;
    int32_t command;
    const char* width;
    float expected;
  } rows[] = {
      {"variant, plain number", 11250, "1.5", 0.15f},
      {"variant, a product", 11250, "3*0.5", 0.15f},
      {"dart, plain number", 11206, "1.5", 1.5f},
  };
  g_unitSetting.SetUnit(kUnitMM);
  EdgeAndCentre(pieces);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    RunDart(row.command, DartRecord(row.width));
    for (int32_t piece : pieces) {
      std::vector<float> feet;
      for (const Line& l : Lines(piece))
        if (std::fabs(l.a.y) > kTol || std::fabs(l.b.y) > kTol) feet.push_back(l.b.x);
      ASSERT_EQ(feet.size(), 2u) << piece;
      EXPECT_NEAR(std::fabs(feet[1] - feet[0]), row.expected, kTol) << piece;
    }
    ASSERT_TRUE(sized.CanUndo());
    sized.Undo();
  }
}

// A size without the centre line ends the command: the sizes before it keep nothing,
// and the pattern is as it was.
TEST_F(DartCommandsTest, ASizeWithoutTheCentreLineTakesBackTheSizesBefore) {
  EdgeAndCentre({pieces[0], pieces[1]});
  sized.Place(1, pieces[2], 1, *LineGeom(0, 0, 20, 0));
  const std::string before = PatternBytes(sized);
  const std::vector<uint8_t> record = DartRecord("2");
  CGeoRef refs[20];
  refs[2] = Pick(2, {8, 4});
  EXPECT_NE(g_patternTool.MakeDart(driver->Controller(), record.data(), refs), 0);
  EXPECT_TRUE(PatternBytes(sized) == before) << "a dart left in the sizes before the failing one";
}

// What builds nothing answers "not done": a zero record (no settings file), a
// centre line that ends inside no other element, a dart wider than twice the shorter
// part of the edge.
TEST_F(DartCommandsTest, NothingBuiltIsAFailure) {
  struct Row {
    const char* what;
    std::vector<uint8_t> record;
    float x1, y1, x2, y2;  // the centre line
  } rows[] = {
      {"zero record", std::vector<uint8_t>(CPatternTool::kDartRecordSize, 0), 8, 5, 8, 0},
      {"centre line off the edge", DartRecord("2"), 8, 5, 8, 1},
      {"too wide", DartRecord("17"), 8, 5, 8, 0},
  };
  float level = 0;  // each row's elements apart from the rows before
  int32_t number = 1;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (int32_t piece : pieces) {
      sized.Place(number, piece, 1, *LineGeom(0, level, 20, level));
      sized.Place(number + 1, piece, 1, *LineGeom(row.x1, row.y1 + level, row.x2, row.y2 + level));
    }
    const std::string before = PatternBytes(sized);
    CGeoRef refs[20];
    refs[2] = Pick(number + 1, {8, 4 + level});
    level += 20;
    number += 2;
    EXPECT_NE(g_patternTool.MakeDart(driver->Controller(), row.record.data(), refs), 0);
    EXPECT_TRUE(PatternBytes(sized) == before);
  }
}

// A dart pivoted at an outline point toward its apex, width 2, in every size: the
// outline keeps its far ends and opens at the point, the moved ends 2 apart on the
// apex side and mirrored about the centre line (the nearer one on the outline); legs
// from the apex to them. Folded (the second side turned about the apex onto the first
// leg) the outline runs on without a gap. One undo gives back the pattern's bytes.
TEST_F(DartCommandsTest, PivotDartOpensAtItsPointAndCloses) {
  struct Row {
    const char* what;
    std::vector<std::pair<FPoint, FPoint>> outline;
    FPoint position, apex, first, second;  // moved ends on the sides of the first and last far end
    WorldRect view;
  } rows[] = {
      {"a straight line cut at its middle", {{{0, 0}, {20, 0}}}, {10, 0}, {10, -15}, {9, 0}, {11, 0}, {-5, -20, 35, 10}},
      {"a sloping shoulder", {{{7, 42}, {19, 39}}}, {13, 40.5f}, {10, 24}, {12.00446f, 40.61472f}, {13.97220f, 40.25695f},
       {-5, 20, 35, 50}},
      {"the corner of two lines", {{{0, 10}, {10, 12}}, {{10, 12}, {20, 10}}}, {10, 12}, {10, 2}, {9, 11.8f}, {11, 11.8f},
       {-5, -5, 35, 25}},
  };
  bool first = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (!first) {
      sized.ClearContents();
      sized.ClearJournal();
    }
    first = false;
    for (int32_t piece : pieces) {
      int32_t number = 1;
      for (const auto& [a, b] : row.outline) sized.Place(number++, piece, 1, *LineGeom(a.x, a.y, b.x, b.y));
    }
    const std::string before = PatternBytes(sized);
    const DeviceRect device{0, 0, 400, 300};
    driver->Painter().SetMapping(0, &device, &row.view);
    driver->Start(11249);
    driver->Click(row.position.x, row.position.y);
    driver->Click(row.apex.x, row.apex.y);
    driver->Type("2");
    Finish();
    EXPECT_FALSE(driver->RanAway());
    const FPoint farA = row.outline.front().first, farB = row.outline.back().second;
    const auto near = [](FPoint p, FPoint q) { return std::hypot(p.x - q.x, p.y - q.y) < kTol; };
    for (int32_t piece : pieces) {
      SCOPED_TRACE(piece);
      std::vector<FPoint> legs, ends;
      for (const Line& l : Lines(piece)) {
        if (near(l.a, row.apex)) {
          legs.push_back(l.b);
          continue;
        }
        // An outline element: one end stays, the other is moved to the mouth.
        const bool fromA = near(l.a, farA) || near(l.b, farA);
        const FPoint moved = near(l.a, farA) || near(l.a, farB) ? l.b : l.a;
        EXPECT_TRUE(fromA || near(l.a, farB) || near(l.b, farB)) << "a far end moved";
        const FPoint want = fromA ? row.first : row.second;
        EXPECT_NEAR(moved.x, want.x, kTol);
        EXPECT_NEAR(moved.y, want.y, kTol);
        ends.push_back(moved);
      }
      ASSERT_EQ(legs.size(), 2u);
      ASSERT_EQ(ends.size(), 2u);
      EXPECT_NEAR(std::hypot(legs[0].x - legs[1].x, legs[0].y - legs[1].y), 2, kTol) << "the mouth is not 2 wide";
      EXPECT_TRUE((near(legs[0], ends[0]) && near(legs[1], ends[1])) || (near(legs[0], ends[1]) && near(legs[1], ends[0])));
      // The fold: the second leg turned about the apex onto the first.
      const float turn = std::atan2(legs[0].y - row.apex.y, legs[0].x - row.apex.x) -
                         std::atan2(legs[1].y - row.apex.y, legs[1].x - row.apex.x);
      const float dx = legs[1].x - row.apex.x, dy = legs[1].y - row.apex.y;
      const FPoint folded{row.apex.x + dx * std::cos(turn) - dy * std::sin(turn),
                          row.apex.y + dx * std::sin(turn) + dy * std::cos(turn)};
      EXPECT_NEAR(folded.x, legs[0].x, kTol) << "folded, the outline leaves a gap";
      EXPECT_NEAR(folded.y, legs[0].y, kTol) << "folded, the outline leaves a gap";
    }
    EXPECT_TRUE(OneUndoGivesBack(sized, before));
  }
}

// The variant draws its centre lines first when asked: 5 long from the first point
// toward the second, or upright on the element the first point was picked on toward
// the second; the dart is then made on them in every size. With the mirror word the
// legs get copies mirrored about the line through their feet.
TEST_F(DartCommandsTest, VariantDrawsTheCentreLinesFirst) {
  struct Row {
    const char* what;
    bool perpendicular, mirror;
    FPoint second;
  } rows[] = {
      {"toward the second point", false, false, {8, 9}},
      {"upright on the edge", true, false, {6, 3}},
      {"mirrored legs", false, true, {8, 9}},
  };
  for (int32_t piece : pieces) sized.Place(1, piece, 1, *LineGeom(0, 0, 20, 0));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<uint8_t> record = DartRecord("2");
    RecSetI16(record.data(), 284, 1);
    RecSetI16(record.data(), 274, row.perpendicular ? 1 : 0);
    RecSetI16(record.data(), 286, row.mirror ? 1 : 0);
    const FPoint first{8, 0};
    CGeoRef points[2] = {
        g_geometry.MakeTaggedPoint(1, &first, &first, 0, GetPatternHandle(&sized), PackElementId(1, pieces[0], 0),
                                   nullptr),
        g_geometry.MakePoint(&row.second.x, &row.second.y)};
    CGeoRef refs[20];
    refs[2] = g_geometry.MakeCompositeFromArray(points, 2);
        g_drawState.SetCurrentSize(static_cast<int16_t>(pieces[0]));
    ASSERT_EQ(g_patternTool.MakeDart(driver->Controller(), record.data(), refs, true), 0);
    for (int32_t piece : pieces) {
      int legs = 0, mirrored = 0;
      for (const Line& l : Lines(piece)) {
        if (std::fabs(l.a.y) < kTol && std::fabs(l.b.y) < kTol) continue;
        const bool up = l.a.y > 0;
        ++(up ? legs : mirrored);
        EXPECT_NEAR(l.a.x, 8, kTol);
        EXPECT_NEAR(l.a.y, up ? 5 : -5, kTol);
        EXPECT_NEAR(std::fabs(l.b.x - 8), 1, kTol);
      }
      EXPECT_EQ(legs, 2) << piece;
      EXPECT_EQ(mirrored, row.mirror ? 2 : 0) << piece;
    }
    ASSERT_TRUE(sized.CanUndo() || sized.GetPendingRecordCount() > 0);
    sized.RollbackPending(0, 0);
  }
}

// The fold line of a dart made by the dart command: the two legs picked, in every size
// the folded outline between them (two parts below the edge) and the centre line from
// the fold up to the apex; one undo gives back the pattern's bytes.
TEST_F(DartCommandsTest, FoldLineOfADartInEverySize) {
  EdgeAndCentre(pieces);
  RunDart(11206, DartRecord("2"));
  const std::string before = PatternBytes(sized);
  const size_t lines = Lines(pieces[0]).size();
  driver->Start(11210);
  driver->Click(7.4f, 2);
  driver->Click(8.6f, 2);
  driver->RightClick(8.6f, 2);
  Finish();
  EXPECT_FALSE(driver->RanAway());
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    int below = 0, centre = 0;
    for (const Line& l : Lines(piece)) {
      if (l.a.y < -kTol || l.b.y < -kTol) ++below;
      if (std::fabs(l.a.x - 8) < kTol && std::fabs(l.b.x - 8) < kTol) ++centre;
    }
    EXPECT_EQ(Lines(piece).size(), lines + 3);
    EXPECT_EQ(below, 3) << "two folded parts and the centre line reach below the edge";
    EXPECT_EQ(centre, 1);
  }
  EXPECT_TRUE(OneUndoGivesBack(sized, before));
}

}  // namespace
