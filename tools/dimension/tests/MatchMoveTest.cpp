// The match move: the source point laid on the target point with the source line
// along the target line, the inverted feedback, sliding by clicks, flipping, the
// recorded ratio point and the move itself (mirrored, with copies left behind).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/ElementKinds.h"
#include "pattern/Shape.h"
#include "testkit/RecordingPainter.h"
#include "tools/dimension/DimensionTool.h"
#include "tools/modify/tests/ModifyFixture.h"

namespace {

class MatchMove : public ModifyFixture {
 protected:
  // Line 1 (the source line) with line 2 standing on its start; line 3 the target.
  MatchMove() {
    Line(1, 0, 0, 4, 0);
    Line(2, 0, 0, 0, 2);
    Line(3, 10, 10, 10, 20);
    refs[0] = Many({Pick(1, 2, 0), Pick(2, 0, 1)});
    refs[1] = Many({Pick(1, 2, 0)});
    refs[3] = Many({Pick(3, 10, 12)});
    refs[4] = Pt(10, 13);
  }
  int16_t Act(const char* action) {
    refs[8] = Text(action);
    return g_dimensionTool.ApplyMatchMove(C(), refs);
  }
  // The lines the painter drew, as segments.
  std::vector<Seg> Drawn() const {
    std::vector<Seg> out;
    for (const auto& c : painter.calls)
      if (c.type == kGeomLine) out.push_back({c.points[0], c.points[1], c.points[2], c.points[3]});
    return out;
  }
  static bool Near(const Seg& a, const Seg& b) {
    return std::fabs(a.x1 - b.x1) < kTol && std::fabs(a.y1 - b.y1) < kTol && std::fabs(a.x2 - b.x2) < kTol &&
           std::fabs(a.y2 - b.y2) < kTol;
  }

  CGeoRef refs[20];
  CRecordingPainter painter;
};

// Source position empty: the source line's start lands on the target point, the
// source line along the target line; line 2 turns with it (a quarter turn).
TEST_F(MatchMove, TheFeedbackLaysTheSourceStartOnTheTargetPoint) {
  C().SetPainter(&painter);
  ASSERT_EQ(g_dimensionTool.BeginMatchMove(C(), refs), 0);
  C().SetPainter(nullptr);
  EXPECT_NEAR(g_dimensionTool.GetSourcePoint().x, 0, kTol);
  EXPECT_NEAR(g_dimensionTool.GetTargetPoint().y, 13, kTol);
  const std::vector<Seg> drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_TRUE(Near(drawn[0], {10, 13, 10, 17})) << drawn[0];
  EXPECT_TRUE(Near(drawn[1], {10, 13, 8, 13})) << drawn[1];
  EXPECT_TRUE(HasLine({0, 0, 4, 0})) << "the feedback moves nothing";
}

TEST_F(MatchMove, ClicksSlideFromTheFirstTargetPoint) {
  ASSERT_EQ(g_dimensionTool.BeginMatchMove(C(), refs), 0);
  EXPECT_EQ(g_dimensionTool.UpdateMatchMove(C(), refs), 0) << "no click: on to the next step";
  refs[6] = Pt(12, 15);
  EXPECT_EQ(g_dimensionTool.UpdateMatchMove(C(), refs), 1);
  EXPECT_NEAR(g_dimensionTool.GetTargetPoint().y, 15, kTol);
  EXPECT_TRUE(refs[6].IsEmpty()) << "the click is used up";
  refs[6] = Pt(7, 11);
  EXPECT_EQ(g_dimensionTool.UpdateMatchMove(C(), refs), 1);
  EXPECT_NEAR(g_dimensionTool.GetTargetPoint().y, 11, kTol);
  EXPECT_NEAR(g_dimensionTool.GetSlide(), -2, kTol);
}

// The flips turn the part over and back; the recorded point names the target line,
// the end nearer the target position and the ratio, its flags -1 when mirrored.
TEST_F(MatchMove, FlipsAndTheRecordedRatioPoint) {
  ASSERT_EQ(g_dimensionTool.BeginMatchMove(C(), refs), 0);
  CGeoRef recorded = g_dimensionTool.RecordMatchMove(C(), refs);
  char tag[256] = {};
  g_geometry.GetTagText(recorded, tag);
  EXPECT_STREQ(tag, "RAT(E3,1,0.3000)");
  EXPECT_EQ(recorded.flags, 0);
  EXPECT_EQ(Act("3"), 1);
  EXPECT_EQ(g_dimensionTool.GetMirror(), -1);
  recorded = g_dimensionTool.RecordMatchMove(C(), refs);
  EXPECT_EQ(recorded.flags, 0xFFFF);
  EXPECT_EQ(Act("3"), 1);
  EXPECT_EQ(g_dimensionTool.GetMirror(), 1);
  EXPECT_EQ(Act("5"), 1) << "another action does nothing";
  EXPECT_TRUE(HasLine({0, 0, 4, 0}));
  // Measured from the end nearer the target position: the far end.
  refs[4] = Pt(10, 19);
  ASSERT_EQ(g_dimensionTool.BeginMatchMove(C(), refs), 0);
  recorded = g_dimensionTool.RecordMatchMove(C(), refs);
  g_geometry.GetTagText(recorded, tag);
  EXPECT_STREQ(tag, "RAT(E3,2,0.1000)");
}

// Each row moves its own pair onto its own target line (x = 20, 30, 40).
TEST_F(MatchMove, CarriedOutPlainMirroredAndWithCopies) {
  struct Row {
    const char* name;
    bool flip;
    bool copies;
    float across;  // where line 2's far end goes across the target line
  };
  const Row rows[] = {
      {"plain", false, false, -2},
      {"mirrored about the target line", true, false, 2},
      {"copies stay", false, true, -2},
  };
  int32_t n = 10;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    n += 10;
    const float x = static_cast<float>(n);
    Line(n + 1, 0, 0, 4, 0);
    Line(n + 2, 0, 0, 0, 2);
    Line(n + 3, x, 10, x, 20);
    refs[0] = Many({Pick(n + 1, 2, 0), Pick(n + 2, 0, 1)});
    if (row.copies) refs[0].flags |= 1;
    refs[1] = Many({Pick(n + 1, 2, 0)});
    refs[3] = Many({Pick(n + 3, x, 12)});
    refs[4] = Pt(x, 13);
    ASSERT_EQ(g_dimensionTool.BeginMatchMove(C(), refs), 0);
    if (row.flip) Act("3");
    refs[10] = g_dimensionTool.RecordMatchMove(C(), refs);
    EXPECT_EQ(Act("1"), 0);
    EXPECT_TRUE(Near(Ends(n + 1), {x, 13, x, 17})) << Ends(n + 1);
    EXPECT_TRUE(Near(Ends(n + 2), {x, 13, x + row.across, 13})) << Ends(n + 2);
    // Line 1 of the fixture lies there too; a copy makes a second.
    int there = 0;
    for (const Seg& s : Lines()) there += Near(s, {0, 0, 4, 0}) ? 1 : 0;
    EXPECT_EQ(there, row.copies ? 2 : 1) << LinesText();
    refs[10] = CGeoRef{};
  }
}

TEST_F(MatchMove, WithoutALineOrElementsItDoesNotStart) {
  for (int missing : {0, 1, 3}) {
    SCOPED_TRACE(missing);
    CGeoRef in[20];
    for (int i = 0; i < 5; ++i) in[i] = refs[i];
    in[missing] = CGeoRef{};
    EXPECT_EQ(g_dimensionTool.BeginMatchMove(C(), in), 1);
  }
}

}  // namespace
