// The splits and spreads as the command table has them, through the headless driver
// with the program's pattern tool, on a panel drafted in three sizes (20, 22 and 24
// wide): split (G) with one picked cut line moving the way its direction says, a
// small value too; split (O) in every size, and a size it cannot split taking back
// the others; the spreads on both sides and on one side with batches of slash lines;
// one undo giving back the pattern's bytes; and a picture of a spread panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "control/ToolGeometry.h"
#include "pattern/PatternHandle.h"
#include "commands/PatternStepsPort.h"
#include "commands/tests/SizedCommands.h"
#include "control/ParamBranches.h"
#include "control/StepConstructions.h"
#include "draw/DevicePainter.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr float kTol = 2e-3f;
constexpr float kHeight = 20;

void Text(std::vector<uint8_t>& r, size_t at, const char* text) { std::memcpy(r.data() + at, text, std::strlen(text)); }

// The split (G) dialog's record: kind 2 (picked cut lines), sub-mode 1 (a straight
// move) in `direction` by `value`.
std::vector<uint8_t> GroupRecord(int16_t direction, const char* value) {
  std::vector<uint8_t> r(1308, 0);
  RecSetI16(r.data(), 0, 2);
  RecSetI16(r.data(), 2, 1);
  RecSetI16(r.data(), 4, direction);
  Text(r, 26 + 64 * 5, value);
  RecSetI16(r.data(), 1306, 7);
  return r;
}

// The split (O) dialog's record: mode 2, `distance` at right angles to the cut line.
std::vector<uint8_t> OpenRecord(const char* distance) {
  std::vector<uint8_t> r(792, 0);
  RecSetI16(r.data(), 0, 2);
  Text(r, 66, distance);
  RecSetI16(r.data(), 790, 7);  // confirmed
  return r;
}

class SplitSpreadCommandsTest : public SizedCommandsTest {
 protected:
  void SetUp() override {
    SizedCommandsTest::SetUp();
    ThreeSizes();
    run = std::make_unique<CSizedCommandRun>(sized, table);
    Wire();
  }
  // The program's pattern tool and the step families its scripts run through.
  void Wire() {
    run->groups.Tools().pattern = &g_patternTool;
    C().SetStepFamily(ActionFamily::kRecordBranch, &branches);
    C().SetStepFamily(ActionFamily::kPatternPerSize, &perSize);
  }
  void TearDown() override {
    C().SetStepFamily(ActionFamily::kRecordBranch, nullptr);
    C().SetStepFamily(ActionFamily::kPatternPerSize, nullptr);
    run.reset();
    for (int32_t file : {11227, 11251}) std::remove(CParRecord::PathOf(file).c_str());
    SizedCommandsTest::TearDown();
  }
  CDesignController& C() { return run->driver.Controller(); }
  static float Width(size_t s) { return 20.0f + 2.0f * static_cast<float>(s); }
  void Line(int32_t number, int32_t piece, FPoint a, FPoint b) { sized.Place(number, piece, 1, *LineGeom(a.x, a.y, b.x, b.y)); }
  // Each size's panel: hem 1, right side 2, waist 3 (from the right), left side 4, and
  // its vertical lines at the given x (numbers 7 on), in every size but `skip`.
  void Panels(const std::vector<float>& xs, int skip = -1) {
    for (size_t s = 0; s < pieces.size(); ++s) {
      const float w = Width(s);
      Line(1, pieces[s], {0, 0}, {w, 0});
      Line(2, pieces[s], {w, 0}, {w, kHeight});
      Line(3, pieces[s], {w, kHeight}, {0, kHeight});
      Line(4, pieces[s], {0, kHeight}, {0, 0});
      if (static_cast<int>(s) == skip) continue;
      for (size_t k = 0; k < xs.size(); ++k) Line(7 + static_cast<int32_t>(k), pieces[s], {xs[k], 0}, {xs[k], kHeight});
    }
  }
  std::vector<FPoint> Ends(int32_t number, int32_t piece) {
    CShape shape;
    if (C().GetElement(PackElementId(number, piece, 0), shape) == 0 || shape.GetType() != kGeomLine) return {};
    int16_t type = 0;
    HeapBlock<float> p;
    HeapBlock<void> second;
    if (shape.CopyPoints(&type, p.out(), second.out()) != 0 || !p) return {};
    return {{p.get()[0], p.get()[1]}, {p.get()[2], p.get()[3]}};
  }
  // The element numbers of a size's lines.
  std::vector<int32_t> Numbers(int32_t piece) {
    std::vector<int32_t> out;
    for (int32_t n = 1; n <= sized.GetMaxElementNumber(); ++n)
      if (!Ends(n, piece).empty()) out.push_back(n);
    return out;
  }
  // Every size's elements with their points.
  std::string Drawn() {
    std::string out;
    for (int32_t piece : pieces)
      for (int32_t n = 1; n <= sized.GetMaxElementNumber(); ++n) {
        CShape shape;
        if (C().GetElement(PackElementId(n, piece, 0), shape) == 0 || shape.GetType() <= 0) continue;
        out += std::to_string(piece) + "/" + std::to_string(n) + ":";
        for (const FPoint& p : Ends(n, piece)) out += std::to_string(p.x) + "," + std::to_string(p.y) + ";";
      }
    return out;
  }
  // The four sides picked in the shown size, then the right button.
  void PickPanel(const std::vector<FPoint>& more = {}) {
    for (const FPoint& p : more) run->driver.Click(p.x, p.y);
    run->driver.Click(3, 0);
    run->driver.Click(20, 15);
    run->driver.Click(3, kHeight);
    run->driver.Click(0, 15);
    run->driver.RightClick(30, 24);
  }

  std::unique_ptr<CSizedCommandRun> run;
  CRecordBranchSteps branches;
  CPatternPerSizeSteps perSize{&PatternStepsPort()};
};

// Split (G), one picked cut line, a straight move: the part right of the cut line
// moves by the value in the direction the record gives, in every size, 0.05 up
// included (the value's sign decides, as with several cut lines). One undo gives
// back the bytes.
TEST_F(SplitSpreadCommandsTest, SplitWithOneCutLineMovesTheWayItsDirectionSaysInEverySize) {
  struct Row {
    const char* name;
    int16_t direction;
    const char* value;
    FPoint by;
  };
  const Row rows[] = {{"up 0.05", 1, "0.05", {0, 0.05f}},
                      {"down 0.05", 2, "0.05", {0, -0.05f}},
                      {"left 1.5", 3, "1.5", {-1.5f, 0}}};
  Panels({10});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string before = PatternBytes(sized);
    run->driver.AnswerDialog(11227, GroupRecord(row.direction, row.value));
    run->driver.Start(11227);
    PickPanel();
    run->driver.Click(10, 15);  // the cut line
    run->driver.RightClick(30, 24);
    run->driver.Click(15, 10);  // the side that opens
    run->Finish();
    EXPECT_FALSE(run->driver.RanAway());
    for (size_t s = 0; s < pieces.size(); ++s) {
      SCOPED_TRACE(s);
      const std::vector<FPoint> right = Ends(2, pieces[s]);
      ASSERT_EQ(right.size(), 2u);
      EXPECT_NEAR(right[0].x, Width(s) + row.by.x, kTol);
      EXPECT_NEAR(right[0].y, row.by.y, kTol);
      EXPECT_NEAR(right[1].y, kHeight + row.by.y, kTol);
      const std::vector<FPoint> left = Ends(4, pieces[s]);
      ASSERT_EQ(left.size(), 2u);
      EXPECT_NEAR(left[1].y, 0, kTol);
      EXPECT_EQ(Numbers(pieces[s]), Numbers(pieces[0]));  // the same elements in every size
    }
    EXPECT_TRUE(OneUndoGivesBack(sized, before));
  }
}

// Split (O) at right angles by 2 in every size; when a size lacks the cut line the
// command fails and no size keeps a change, so the sizes and the history agree.
TEST_F(SplitSpreadCommandsTest, SplitByValuesOpensEverySizeOrNone) {
  struct Row {
    const char* name;
    int skip;
    bool done;
  };
  const Row rows[] = {{"every size", -1, true}, {"the last size lacks the cut line", 2, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sized.Clear();
    ThreeSizes();
    run = std::make_unique<CSizedCommandRun>(sized, table);
    Wire();
    Panels({10}, row.skip);
    const std::string before = PatternBytes(sized);
    const std::string drawn = Drawn();
    run->driver.AnswerDialog(11251, OpenRecord("2"));
    run->driver.Start(11251);
    PickPanel();
    run->driver.Click(10, 0.5f);  // the cut line, near the end it turns about
    run->driver.Click(15, 10);    // the side that opens
    run->Finish();
    EXPECT_FALSE(run->driver.RanAway());
    if (!row.done) {
      // (A failed command leaves its trace in the history, not in the elements.)
      EXPECT_EQ(Drawn(), drawn);
      continue;
    }
    for (size_t s = 0; s < pieces.size(); ++s) {
      SCOPED_TRACE(s);
      const std::vector<FPoint> right = Ends(2, pieces[s]);
      ASSERT_EQ(right.size(), 2u);
      EXPECT_NEAR(right[0].x, Width(s) + 2, kTol);
      EXPECT_NEAR(Ends(4, pieces[s])[0].x, 0, kTol);
    }
    Picture(sized, pieces[1], WorldRect{-4, -6, 30, 26}, "pattern_split_panel");
    EXPECT_TRUE(OneUndoGivesBack(sized, before));
  }
}

// The spreads, two batches of slash lines (x 7 with 2, x 14 with 1) under the waist as
// base line picked near its left end: on both sides the left side keeps its top at
// N. Every size is spread under the same numbers, the slash lines picked with the
// piece bound the strips (the last one only as its moved copies), and one undo gives
// back the bytes.
TEST_F(SplitSpreadCommandsTest, SpreadsOpenEverySizeAlongBatchesOfSlashLines) {
  struct Row {
    const char* name;
    int32_t command;
    bool edge;
  };
  const Row rows[] = {{"on both sides", 11204, false}, {"on one side", 11205, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    sized.Clear();
    ThreeSizes();
    run = std::make_unique<CSizedCommandRun>(sized, table);
    Wire();
    Panels({7, 14});
    const std::string before = PatternBytes(sized);
    run->driver.Start(row.command);
    PickPanel({{7, 5}, {14, 5}});  // the slash lines go with the piece
    run->driver.Click(1, kHeight);  // the waist, near the end that stays
    if (row.edge) run->driver.Click(0, 15);
    run->driver.Click(7, 10);
    run->driver.RightClick(30, 24);
    run->driver.Type("2");
    run->driver.Click(14, 10);
    run->driver.RightClick(30, 24);
    run->driver.Type("1");
    run->driver.RightClick(30, 24);  // no more batches: spread
    run->Finish();
    EXPECT_FALSE(run->driver.RanAway());
    // The steps piled each size's batches into the tool's lists: that size's own slash
    // lines in the order picked, each with its batch's amount.
    ASSERT_EQ(g_patternTool.m_spreadPicks.size(), pieces.size());
    ASSERT_EQ(g_patternTool.m_spreadParams.size(), pieces.size());
    for (size_t s = 0; s < pieces.size(); ++s) {
      SCOPED_TRACE(s);
      const CGeoRef picks = g_patternTool.m_spreadPicks[s], amounts = g_patternTool.m_spreadParams[s];
      ASSERT_EQ(CGeometryEngine::GetComponentCount(picks), 2);
      ASSERT_EQ(CGeometryEngine::GetComponentCount(amounts), 2);
      const float amount[2] = {2, 1};
      for (uint16_t k = 1; k <= 2; ++k) {
        EXPECT_EQ(TaggedId(g_geometry.GetComponents(picks, k, k)), PackElementId(6 + k, pieces[s], 0));
        EXPECT_FLOAT_EQ(g_geometry.EvalTextValue(&C(), 6, g_geometry.GetComponents(amounts, k, k)), amount[k - 1]);
      }
    }
    for (size_t s = 0; s < pieces.size(); ++s) {
      SCOPED_TRACE(s);
      EXPECT_TRUE(Ends(8, pieces[s]).empty());  // the last slash line
      const std::vector<FPoint> first = Ends(7, pieces[s]);  // the first moved with the strip beyond it
      ASSERT_EQ(first.size(), 2u);
      EXPECT_GT(std::fabs(first[0].x - 7) + std::fabs(first[1].x - 7), 0.1f);
      EXPECT_EQ(Numbers(pieces[s]), Numbers(pieces[0]));
      EXPECT_GT(Numbers(pieces[s]).size(), 10u);
      if (!row.edge) {
        const std::vector<FPoint> left = Ends(4, pieces[s]);
        ASSERT_EQ(left.size(), 2u);
        EXPECT_NEAR(left[0].x, 0, 0.01f);
        EXPECT_NEAR(left[0].y, kHeight, 0.01f);
      }
    }
    if (!row.edge) Picture(sized, pieces[1], WorldRect{-4, -10, 30, 24}, "pattern_spread_panel");
    EXPECT_TRUE(OneUndoGivesBack(sized, before));
  }
}

}  // namespace

namespace {

// The slash-and-spread on the sample skirt's front in its sample size: a base line
// drawn across at the hip and two slash lines from below the hem up to it, spread 3
// each on both sides; the part above the hip stays, the strips below open at the
// hem. A picture of the piece before and after.
TEST_F(SizedCommandsTest, SlashAndSpreadOnTheSampleSkirtFront) {
  TestPattern skirt;
  ASSERT_TRUE(ReadSample(skirt, "Skirt.pac"));
  constexpr int32_t kFront = 8;  // the sample's front in its sample size
  CString name;
  skirt.GetPieceTable().GetPieceName(kFront, name);
  ASSERT_EQ(std::string(name), "Front");
  skirt.GetPieceTable().SetCurrentPiece(kFront);
  skirt.SetMasterPiece(kFront);
  g_sysAttr.m_words[kWordApplyChecked] = 0;
  CCommandDriver driver(skirt, table);
  CIntArray sizes;
  driver.Controller().GetApplySizes(sizes);
  driver.Controller().SetSizeList(sizes);
  g_drawState.SetCurrentSize(static_cast<int16_t>(kFront));

  // The piece's elements and the box of their courses.
  std::vector<int32_t> numbers;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int32_t n = 1; n <= skirt.GetMaxElementNumber(); ++n) {
    CShape shape;
    if (driver.Controller().GetElement(PackElementId(n, kFront, 0), shape) == 0 || shape.GetType() <= 0) continue;
    numbers.push_back(n);
    const int16_t type = shape.GetType();
    if (type != kGeomLine && type != kGeomSmoothCurve && type != kGeomPolyline) continue;
    for (const FPoint& p : ShapeVertices(shape)) {
      x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
  }
  ASSERT_GT(x1 - x0, 20);
  const int32_t base = skirt.GetMaxElementNumber() + 1;
  const float hip = y1 - 22;
  skirt.Place(base, kFront, 1, *LineGeom(x0 - 0.5f, hip, x1 + 0.5f, hip));
  const float at[2] = {x0 + (x1 - x0) * 0.35f, x0 + (x1 - x0) * 0.65f};
  for (int k = 0; k < 2; ++k) {
    skirt.Place(base + 1 + k, kFront, 1, *LineGeom(at[k], y0 - 0.5f, at[k], hip));
    numbers.push_back(base + 1 + k);
  }
  const WorldRect window{x0 - 12, y0 - 12, x1 + 18, y1 + 18};
  Picture(skirt, kFront, window, "pattern_spread_skirt_0_before");

  const auto tag = [&](int32_t number, FPoint p) {
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&skirt), PackElementId(number, kFront, 0), nullptr);
  };
  CGeoRef refs[20];
  std::vector<CGeoRef> all;
  for (int32_t n : numbers) all.push_back(tag(n, {0, 0}));
  refs[0] = g_geometry.MakeCompositeFromArray(all.data(), static_cast<int16_t>(all.size()));
  const CGeoRef baseTag = tag(base, {x0, hip});
  refs[1] = g_geometry.MakeCompositeFromArray(&baseTag, 1);
  // The slash lines, each picked in a batch of its own with the amount 3.
  ASSERT_EQ(g_patternTool.AddSpreadPicks(driver.Controller(), 0, nullptr), 0);
  for (int k = 0; k < 2; ++k) {
    const CGeoRef slash = tag(base + 1 + k, {at[k], y0});
    CGeoRef batch[8];
    batch[3] = g_geometry.MakeCompositeFromArray(&slash, 1);
    batch[4] = g_geometry.MakeText("3", 1);
    ASSERT_EQ(g_patternTool.AddSpreadPicks(driver.Controller(), 1, batch), 0);
  }
  // The path elements' courses; those wholly above the hip, by number.
  const auto Course = [&](int32_t n) {
    CShape shape;
    if (driver.Controller().GetElement(PackElementId(n, kFront, 0), shape) == 0) return std::vector<FPoint>{};
    const int16_t type = shape.GetType();
    if (type != kGeomLine && type != kGeomSmoothCurve && type != kGeomPolyline) return std::vector<FPoint>{};
    return ShapeVertices(shape);
  };
  std::map<int32_t, std::vector<FPoint>> above;
  for (int32_t n = 1; n <= skirt.GetMaxElementNumber(); ++n) {
    const std::vector<FPoint> v = Course(n);
    if (!v.empty() && std::all_of(v.begin(), v.end(), [&](const FPoint& p) { return p.y > hip + 0.01f; })) above[n] = v;
  }
  ASSERT_GE(above.size(), 2u);  // the waist and the upper side seam at least
  const std::string before = PatternBytes(skirt);
  ASSERT_EQ(g_patternTool.Spread(driver.Controller(), 1, refs), 0);
  Picture(skirt, kFront, window, "pattern_spread_skirt_1_after");

  // Above the hip nothing moved; below it the hem spread out past both old corners.
  float left = 1e9f, right = -1e9f;
  for (int32_t n = 1; n <= skirt.GetMaxElementNumber(); ++n) {
    const std::vector<FPoint> now = Course(n);
    const auto was = above.find(n);
    if (was != above.end()) {
      EXPECT_EQ(now.size(), was->second.size()) << n;
      for (size_t k = 0; k < now.size() && k < was->second.size(); ++k) {
        EXPECT_NEAR(now[k].x, was->second[k].x, kTol) << n;
        EXPECT_NEAR(now[k].y, was->second[k].y, kTol) << n;
      }
    }
    for (const FPoint& p : now) {
      if (p.y < hip - 5) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
      }
    }
  }
  EXPECT_GT(right - left, x1 - x0 + 2);
  EXPECT_FALSE(PatternBytes(skirt) == before);
}

}  // namespace
