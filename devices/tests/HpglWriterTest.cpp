// The plot-file writer: command text of strokes and pages, units and offsets, group
// order, pen and knife passes, the temporary file and its hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <thread>

#include "base/Folders.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "devices/tests/PlotTestKit.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/TempFolder.h"
#include "testkit/ScopedProgramFolder.h"

using namespace plottest;

namespace {

class HpglWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  void TearDown() override { MessageBoxHook::SetEcho(true); }

  // Runs one job into `name` in the temporary folder; the file's text, or "<missing>".
  std::string Run(CHpglWriter& w, const std::vector<std::unique_ptr<CShapeGroup>>& groups,
                  const std::vector<PlotPage>& pages, const CPlotter& plotter, const std::string& name = "job.plt",
                  bool* result = nullptr) {
    const bool ok = w.WritePieces(Pointers(groups), pages, plotter, (m_dir / name).c_str());
    if (result != nullptr) *result = ok;
    return ReadFile(m_dir / name);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(m_dir / name); }

  TempFolder m_dir;
};

// Groups of single shapes drawn one by one (plain lines: option word 2).
std::unique_ptr<CShapeGroup> Lines(const std::vector<std::array<float, 4>>& lines) {
  auto g = std::make_unique<CShapeGroup>();
  g->m_id = 1;
  for (const auto& l : lines) g->AddShape(Line(l[0], l[1], l[2], l[3]));
  CBoundBox box;
  g->GetBoundingBox(box);
  return g;
}

TEST_F(HpglWriterTest, SquareOfOneMetreWithTheDefaultPlotter) {
  std::vector<std::unique_ptr<CShapeGroup>> groups;
  groups.push_back(Square(0, 0, 100));
  CPlotter plotter;
  CHpglWriter w;
  w.m_options[PlotOption::kDrawOutline2] = 1;
  bool ok = false;
  const std::string text = Run(w, groups, {Page(0, 0, 100, 100)}, plotter, "square.plt", &ok);
  EXPECT_TRUE(ok);
  // Header, one stroke round the square (100 cm = 40000 units at 1016 per inch), the
  // page end and the end of the job.
  EXPECT_EQ(text, "IN;LT;SP1;;\r\nPU0,0;PD40000,0,40000,40000,0,40000,0,0;PU40000,0;PU40000,0;\r\nPG;");
  EXPECT_FALSE(Exists("square.tmp"));
}

// What the strokes of a few lines become, with the plotter record changed per row.
TEST_F(HpglWriterTest, StrokesUnitsAndOffsets) {
  struct Row {
    const char* name;
    std::vector<std::array<float, 4>> lines;
    void (*setUp)(CPlotter&, CHpglWriter&);
    const char* expected;  // what the job's text holds
  };
  const Row rows[] = {
      {"a joined second line goes on in the same stroke",
       {{0, 0, 1, 0}, {1.009f, 0, 2, 0}},
       [](CPlotter&, CHpglWriter&) {},
       ";\r\nPU0,0;PD400,0,800,0;PU"},
      {"a gap of 0.01 cm starts a new stroke",
       {{0, 0, 1, 0}, {1.0101f, 0, 2, 0}},
       [](CPlotter&, CHpglWriter&) {},
       ";\r\nPU404,0;PD800,0;\r\nPU0,0;PD400,0;PU"},
      {"truncated toward zero",
       {{0.002f, 0.002f, 1, 0.002f}},
       [](CPlotter&, CHpglWriter&) {},
       "PU0,0;PD400,0;"},
      {"a length correction of 0.01 shrinks x only",
       {{0, 0, 10, 10}},
       [](CPlotter& p, CHpglWriter&) { p.m_lengthCorrection = 0.01f; },
       "PU0,0;PD3960,4000;"},
      {"nominal size ignores correction and scale",
       {{0, 0, 10, 10}},
       [](CPlotter& p, CHpglWriter& w) {
         p.m_lengthCorrection = 0.01f;
         p.m_scale = 0.5f;
         w.m_nominalSize = 1;
       },
       "PU0,0;PD4000,4000;"},
      {"scale and resolution",
       {{0, 0, 10, 10}},
       [](CPlotter& p, CHpglWriter&) {
         p.m_scale = 0.5f;
         p.m_resolution = 2032;
       },
       "PU0,0;PD4000,4000;"},
      {"origin 1 moves by half the paper towards negative",
       {{0.0025f, 0, 10, 10}},
       [](CPlotter& p, CHpglWriter&) { p.m_origin = 1; },
       "PU-14999,-24000;PD-11000,-20000;"},  // toward zero below 0 too
      {"pen and paper offsets",
       {{0, 0, 10, 10}},
       [](CPlotter& p, CHpglWriter&) {
         p.m_penOffsetY = 1;
         p.m_paperOffsetX = 2;
       },
       "PU800,400;PD4800,4400;"},
      {"an init string ending in PS gets the paper size",
       {{0, 0, 100, 100}},
       [](CPlotter& p, CHpglWriter&) { p.m_cmdInit = "INPS"; },
       "INPS41200,40800;LT;SP1;"},
      {"a separator of two characters between every number of a stroke",
       {{0, 0, 1, 0}, {1, 0, 2, 0}},
       [](CPlotter& p, CHpglWriter&) { p.m_separator = ", "; },
       ";\r\nPU0, 0;PD400, 0, 800, 0;PU4000, 0;"},
      {"numbers beyond the commands' range are held at its ends",
       {{0, 0, 10, 10}},
       [](CPlotter& p, CHpglWriter&) {
         p.m_paperOffsetX = 1e7f;  // 4e9 units along x
         p.m_penOffsetY = -1e7f;
       },
       "PU2147483647,-2147483648;PD2147483647,-2147483648;PU4000,0;"},
      // A stroke's words are copied as one short block when they fit it: words that
      // fill it exactly, and words longer than it, must come out whole.
      {"pen words that fill the short block exactly",
       {{0, 0, 1, 0}},
       [](CPlotter& p, CHpglWriter&) {
         p.m_cmdPenUp = "PUXXXXXXXXXXX";    // 16 with the terminator and the line break
         p.m_cmdPenDown = "PDXXXXXXXXXXXXX";  // 16 with the terminator
       },
       ";\r\nPUXXXXXXXXXXX0,0;PDXXXXXXXXXXXXX400,0;"},
      {"pen words longer than the short block",
       {{0, 0, 1, 0}},
       [](CPlotter& p, CHpglWriter&) {
         p.m_cmdPenUp = "PENUP-LONGER-THAN-A-BLOCK";
         p.m_cmdPenDown = "PENDOWN-LONGER-THAN-A-BLOCK";
       },
       ";\r\nPENUP-LONGER-THAN-A-BLOCK0,0;PENDOWN-LONGER-THAN-A-BLOCK400,0;"},
      {"end feed and other words",
       {{0, 0, 10, 10}},
       [](CPlotter& p, CHpglWriter&) {
         p.m_endFeed = 5;
         p.m_separator = " ";
         p.m_cmdPenUp = "U";
         p.m_cmdPenDown = "D";
       },
       "U0 0;D4000 4000;U4000 0;U6000 0;\r\nPG;"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::unique_ptr<CShapeGroup>> groups;
    groups.push_back(Lines(row.lines));
    CPlotter plotter;
    CHpglWriter w;
    w.m_options[2] = 1;
    row.setUp(plotter, w);
    bool ok = false;
    const std::string text = Run(w, groups, {Page(0, 0, 10, 10)}, plotter, std::string(row.name) + ".plt", &ok);
    EXPECT_TRUE(ok);
    EXPECT_NE(text.find(row.expected), std::string::npos) << text;
  }
}

// The numbers of a chained outline's points, each axis on its own: held at the ends
// of the commands' range beyond them, whichever point of the stroke they belong to.
TEST_F(HpglWriterTest, OutlineNumbersBeyondTheRangeAreHeldAtItsEnds) {
  struct Row {
    const char* name;
    float offsetX, offsetY;  // the paper's along x, the pen's along y (cm)
    const char* stroke;
  };
  const Row rows[] = {
      {"x beyond its top end", 1e7f, 0,
       "PU2147483647,0;PD2147483647,0,2147483647,4000,2147483647,4000,2147483647,0;"},
      {"y beyond its low end", 0, -1e7f,
       "PU0,-2147483648;PD4000,-2147483648,4000,-2147483648,0,-2147483648,0,-2147483648;"},
      {"both, one beyond each end", 1e7f, -1e7f,
       "PU2147483647,-2147483648;PD2147483647,-2147483648,2147483647,-2147483648,2147483647,-2147483648,"
       "2147483647,-2147483648;"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::unique_ptr<CShapeGroup>> groups;
    groups.push_back(Square(0, 0, 10));
    CPlotter plotter;
    plotter.m_paperOffsetX = row.offsetX;
    plotter.m_penOffsetY = row.offsetY;
    CHpglWriter w;
    w.m_options[PlotOption::kDrawOutline2] = 1;
    const std::string text = Run(w, groups, {Page(0, 0, 10, 10)}, plotter, std::string(row.name) + ".plt");
    EXPECT_NE(text.find(row.stroke), std::string::npos) << text;
  }
}

// A cut line (code 999) runs with the plotter's cut and link lengths: knife strokes of
// the cut length with the pen lifted over each link.
TEST_F(HpglWriterTest, CutLinesTakeThePlottersCutAndLinkLengths) {
  std::vector<std::unique_ptr<CShapeGroup>> groups;
  groups.push_back(Lines({{0, 0, 10, 0}}));
  groups.back()->GetShape(0)->m_lineStyle = kDrawCutLine;
  CPlotter plotter;
  plotter.m_cutLength = 3;
  plotter.m_linkLength = 1;
  CHpglWriter w;
  w.m_options[2] = 1;
  const std::string text = Run(w, groups, {Page(0, 0, 10, 10)}, plotter, "cut.plt");
  EXPECT_NE(text.find("PU0,0;PD1200,0;\r\nPU1600,0;PD2800,0;\r\nPU3200,0;PD4000,0;"), std::string::npos) << text;
}

// On a page, the groups of its first half go bottom to top and those wholly in its
// second half top to bottom; ties keep the band order (bands of 30 cm along x,
// serpentine). A group beyond the cloth's width, in no band, still plots.
TEST_F(HpglWriterTest, GroupsPlotUpTheFirstHalfAndDownTheSecond) {
  std::vector<std::unique_ptr<CShapeGroup>> groups;
  groups.push_back(Square(40, 10, 1));   // second half, low
  groups.push_back(Square(5, 50, 1));    // first half, high
  groups.push_back(Square(40, 50, 1));   // second half, high
  groups.push_back(Square(5, 10, 1));    // first half, low
  groups.push_back(Square(29, 30, 2));   // in bands 0 and 1, first half
  groups.push_back(Square(5, 200, 1));   // beyond the cloth's 160 cm
  groups.push_back(Square(20, 10, 1));   // ties with (5, 10): after it in band 0
  CPlotter plotter;
  plotter.m_cmdFrame = "";
  CHpglWriter w;
  w.m_options[PlotOption::kDrawOutline2] = 1;
  const std::string text = Run(w, groups, {Page(0, 0, 70, 210)}, plotter);
  // Stroke starts (lower-left corners) in the order they must be plotted.
  const std::vector<std::string> starts = {"PU2000,4000;", "PU8000,4000;", "PU11600,12000;", "PU2000,20000;",
                                           "PU2000,80000;", "PU16000,20000;", "PU16000,4000;"};
  size_t at = 0;
  for (const std::string& s : starts) {
    SCOPED_TRACE(s);
    const size_t found = text.find(s, at);
    ASSERT_NE(found, std::string::npos) << text;
    at = found;
  }
}

// A job that cannot complete leaves neither a plot file nor its temporary.
TEST_F(HpglWriterTest, FailedJobsLeaveNothingForThePrintManager) {
  CPlotter plotter;
  std::vector<std::unique_ptr<CShapeGroup>> groups;
  groups.push_back(Square(0, 0, 10));
  auto broken = Square(20, 0, 10);
  CIntArray ids;
  ids.Add(1);
  ids.Add(9);  // names no shape of the group
  broken->SetIdList(2, ids);
  groups.push_back(std::move(broken));
  const int16_t word577 = g_sysAttr.m_words[577];
  const uint32_t mask = g_elementFilter.GetMask();
  CHpglWriter w;
  w.m_options[PlotOption::kDrawOutline2] = 1;
  w.m_options[4] = 1;
  bool ok = true;
  EXPECT_EQ(Run(w, groups, {Page(0, 0, 40, 20)}, plotter, "broken.plt", &ok), "<missing>");
  EXPECT_FALSE(ok);
  EXPECT_FALSE(Exists("broken.tmp"));
  // The filter and the attribute words are the caller's again.
  EXPECT_EQ(g_sysAttr.m_words[577], word577);
  EXPECT_EQ(g_elementFilter.GetMask(), mask);

  // No group: nothing written at all.
  CHpglWriter none;
  EXPECT_FALSE(none.WritePieces({}, {Page(0, 0, 1, 1)}, plotter, (m_dir / "none.plt").c_str()));
  EXPECT_FALSE(Exists("none.tmp"));

  // The temporary cannot be made.
  groups.pop_back();
  CHpglWriter cannot;
  EXPECT_FALSE(cannot.WritePieces(Pointers(groups), {Page(0, 0, 40, 20)}, plotter,
                                  (m_dir / "no folder/job.plt").c_str()));
  EXPECT_EQ(std::string(MessageBoxHook::LastText()), "Failed to create plt file!");

  // A plot file of that name is there already: the rename fails and says so.
  std::ofstream(m_dir / "taken.plt") << "older job";
  CHpglWriter taken;
  EXPECT_FALSE(taken.WritePieces(Pointers(groups), {Page(0, 0, 40, 20)}, plotter, (m_dir / "taken.plt").c_str()));
  EXPECT_EQ(ReadFile(m_dir / "taken.plt"), "older job");
  EXPECT_TRUE(Exists("taken.tmp"));
}

// An outline that is both drawn shape by shape (its kind's filter word) and chained
// into one polyline (its drawing word) is plotted once.
TEST_F(HpglWriterTest, OutlineIsDrawnOnceWhenBothWordsAreOn) {
  std::vector<std::unique_ptr<CShapeGroup>> groups;
  groups.push_back(Square(0, 0, 10));
  CPlotter plotter;
  CHpglWriter w;
  w.m_options[PlotOption::kDrawOutline2] = 1;
  w.m_options[2] = 1;  // plain lines: the square's own kind
  const std::string text = Run(w, groups, {Page(0, 0, 10, 10)}, plotter);
  EXPECT_EQ(text, "IN;LT;SP1;;\r\nPU0,0;PD4000,0,4000,4000,0,4000,0,0;PU4000,0;PU4000,0;\r\nPG;");
}

// A job's working stores stay with its thread for the next job: a job after a larger
// one (more groups, pages and points) writes what it writes on a thread of its own,
// and the larger one again what it wrote first.
TEST_F(HpglWriterTest, JobAfterALargerOneWritesWhatItWritesAlone) {
  std::vector<std::unique_ptr<CShapeGroup>> large, small;
  for (int i = 0; i < 300; ++i) large.push_back(Square(static_cast<float>(i % 30) * 12, static_cast<float>(i / 30) * 12, 10, i + 1));
  for (int i = 0; i < 3; ++i) small.push_back(Square(static_cast<float>(i) * 7 + 1, 2, 5, i + 1));
  const std::vector<PlotPage> largePages = {Page(0, 0, 120, 120), Page(120, 0, 240, 120), Page(240, 0, 360, 120)};
  const std::vector<PlotPage> smallPages = {Page(0, 0, 30, 30)};
  CPlotter plotter;
  const auto job = [&](const std::vector<std::unique_ptr<CShapeGroup>>& groups, const std::vector<PlotPage>& pages,
                       const std::string& name) {
    CHpglWriter w;
    w.m_options[PlotOption::kDrawOutline2] = 1;
    w.m_options[PlotOption::kCutOutline2] = 1;
    return Run(w, groups, pages, plotter, name);
  };
  std::string alone;
  std::thread([&] { alone = job(small, smallPages, "alone.plt"); }).join();
  const std::string largeFirst = job(large, largePages, "large1.plt");
  const std::string after = job(small, smallPages, "after.plt");
  const std::string largeAgain = job(large, largePages, "large2.plt");
  ASSERT_NE(alone, "<missing>");
  EXPECT_GT(largeFirst.size(), 10 * alone.size());
  EXPECT_EQ(after, alone);
  EXPECT_EQ(largeAgain, largeFirst);
}

// A curve plotted once and then changed plots its new geometry: the same text as a
// fresh copy of the changed group, and not the first plot's. Points the curve kept
// from the first job must not outlive the change.
TEST_F(HpglWriterTest, ChangedCurvePlotsItsNewGeometry) {
  const auto curve = [](float ym) {
    auto s = std::make_unique<CShape>();
    const float p[] = {0, 0, 5, ym, 10, 0, 0, 0};
    const int16_t n = 3;
    s->SetGeometry(kGeomSmoothCurve, p, &n);
    return s;
  };
  const struct {
    const char* name;
    void (*edit)(CShape&);
  } edits[] = {
      {"new points in place",
       [](CShape& s) {
         const float p[] = {0, 0, 5, 4.5f, 10, 0, 0, 0};
         const int16_t n = 3;
         s.SetGeometry(kGeomSmoothCurve, p, &n);
       }},
      {"trimmed", [](CShape& s) {
         const float p[] = {0, 0, 5, 3, 10, 0, 1, 0.5f};
         const int16_t n = 3;
         s.SetGeometry(kGeomSmoothCurve, p, &n);
       }},
      {"moved", [](CShape& s) { s.Move({0, 0}, {1.25f, 2}); }},
      {"scaled", [](CShape& s) { s.Scale(1.5f, {5, 0}); }},
      {"rotated", [](CShape& s) { s.Rotate(20, {10, 0}); }},
      {"mirrored", [](CShape& s) { s.Mirror(2, {0, 0}, {10, 0}); }},
      {"moved partly off the page", [](CShape& s) { s.Move({0, 0}, {-3, 0}); }},
  };
  CPlotter plotter;
  const auto plot = [&](const std::vector<std::unique_ptr<CShapeGroup>>& groups, const std::string& name) {
    CHpglWriter w;
    w.m_options[PlotOption::kDrawOutline2] = 1;
    return Run(w, groups, {Page(0, -10, 20, 10)}, plotter, name);
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    std::vector<std::unique_ptr<CShapeGroup>> groups;
    groups.push_back(std::make_unique<CShapeGroup>());
    groups[0]->m_id = 1;
    groups[0]->AddShape(curve(3));
    groups[0]->AddShape(Line(10, 0, 0, 0));
    const std::string first = plot(groups, "first.plt");
    ASSERT_NE(first.find("PD"), std::string::npos);
    e.edit(*groups[0]->GetShape(0));
    const std::string changed = plot(groups, "changed.plt");
    std::vector<std::unique_ptr<CShapeGroup>> copies;
    copies.push_back(std::make_unique<CShapeGroup>());
    copies[0]->CopyFrom(*groups[0]);
    EXPECT_EQ(changed, plot(copies, "copy.plt"));
    EXPECT_NE(changed, first);
  }
}

// A polyline of the given points.
std::unique_ptr<CShape> Polyline(const std::vector<float>& points) {
  auto s = std::make_unique<CShape>();
  const auto n = static_cast<int16_t>(points.size() / 2);
  s->SetGeometry(kGeomPolyline, points.data(), &n);
  return s;
}

// The box a job leaves in a group is the one the group's own GetBoundingBox gives, bit
// for bit, whatever its points: beyond the box a point list starts from, or not finite.
TEST_F(HpglWriterTest, JobLeavesTheGroupsOwnBoxWhateverItsPoints) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    std::vector<float> polyline;
    bool line;  // with a line of its own after the polyline
  } rows[] = {
      {"ordinary", {0, 0, 5, 5, 10, 0}, true},
      {"beyond 99999 along x", {120000, 1, 130000, 2}, false},
      {"beyond -99999 along y", {1, -150000, 2, -120000, 3, -130000}, false},
      {"across the start box", {-200000, 5, 200000, 6}, true},
      {"a point at infinity", {0, 0, inf, 5, 10, 0}, true},
      {"a point not a number", {0, 0, nan, 5, 10, 0}, true},
      {"not a number first", {nan, nan, 3, 4, 10, 0}, false},
  };
  CPlotter plotter;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::unique_ptr<CShapeGroup>> groups;
    groups.push_back(std::make_unique<CShapeGroup>());
    groups[0]->m_id = 1;
    groups[0]->AddShape(Polyline(row.polyline));
    if (row.line) groups[0]->AddShape(Line(2, 1, 4, 3));
    groups[0]->m_box = CBoundBox(0, 0, 1, 1);
    CShapeGroup copy;
    copy.CopyFrom(*groups[0]);
    CBoundBox expected;
    copy.GetBoundingBox(expected);
    CHpglWriter w;  // nothing drawn: only the group's box is worked out
    bool ok = false;
    Run(w, groups, {Page(0, 0, 20, 20)}, plotter, std::string(row.name) + ".plt", &ok);
    EXPECT_TRUE(ok);
    const CBoundBox& got = groups[0]->m_box;
    const float a[4] = {got.xmin, got.ymin, got.xmax, got.ymax};
    const float b[4] = {expected.xmin, expected.ymin, expected.xmax, expected.ymax};
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0) << got << " against " << expected;
  }
}

// A chained outline with a point that is not finite is plotted segment by segment
// through the page's clip, as one with a point off the page is.
TEST_F(HpglWriterTest, OutlineWithAPointNotFiniteIsClippedSegmentBySegment) {
  const struct {
    const char* name;
    float x;
    const char* text;
  } rows[] = {
      // The sides through the point fall outside the page; the others are strokes of
      // their own.
      {"at infinity", std::numeric_limits<float>::infinity(),
       "IN;LT;SP1;;\r\nPU800,800;PD4800,800;\r\nPU4800,4800;PD800,4800,800,800;PU8000,0;PU8000,0;\r\nPG;"},
      {"not a number", std::numeric_limits<float>::quiet_NaN(),
       "IN;LT;SP1;;\r\nPU800,800;PD4800,800;\r\nPU4800,4800;PD800,4800,800,800;PU8000,0;PU8000,0;\r\nPG;"},
      // The sides through the point are cut at the page's edge: the first goes on
      // from the side before it, the second starts a stroke that the sides after it
      // go on with.
      {"off the page", 30,
       "IN;LT;SP1;;\r\nPU800,800;PD4800,800,8000,1688;\r\nPU8000,3911;PD4800,4800,800,4800,800,800;PU8000,0;PU8000,0;"
       "\r\nPG;"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::unique_ptr<CShapeGroup>> groups;
    groups.push_back(std::make_unique<CShapeGroup>());
    groups[0]->m_id = 1;
    groups[0]->AddShape(Line(2, 2, 12, 2));
    groups[0]->AddShape(Polyline({12, 2, row.x, 7, 12, 12}));
    groups[0]->AddShape(Line(12, 12, 2, 12));
    groups[0]->AddShape(Line(2, 12, 2, 2));
    CPlotter plotter;
    CHpglWriter w;
    w.m_options[PlotOption::kDrawOutline2] = 1;
    bool ok = false;
    EXPECT_EQ(Run(w, groups, {Page(0, 0, 20, 20)}, plotter, std::string(row.name) + ".plt", &ok), row.text);
    EXPECT_TRUE(ok);
  }
}

// Knife words on a plotter without a knife become drawing words.
TEST(PlotOptions, KnifeWordsTurnIntoDrawingWordsWithoutAKnife) {
  int16_t options[PlotOption::kCount] = {};
  options[13] = 1;
  options[14] = 1;
  options[16] = 1;
  options[17] = 1;
  options[5] = 0;
  options[1] = 0;
  int16_t kept[PlotOption::kCount];
  std::copy(options, options + PlotOption::kCount, kept);
  CPlotter knife;
  AdjustOptionsForPlotter(kept, knife);
  EXPECT_TRUE(std::equal(kept, kept + PlotOption::kCount, options));  // a knife: unchanged
  CPlotter pen;
  pen.m_cmdSelectKnife = pen.m_cmdSelectPen;
  AdjustOptionsForPlotter(options, pen);
  EXPECT_EQ(options[0], 1);
  EXPECT_EQ(options[4], 1);
  EXPECT_EQ(options[5], 1);
  EXPECT_EQ(options[1], 0);  // word 15 was off
  for (int w = 13; w <= 17; ++w) EXPECT_EQ(options[w], 0) << w;
}

TEST(PlotPageRecord, NineteenBytesRoundTrip) {
  PlotPage p = Page(1.5f, -2, 30, 40, 0x0501);
  p.spare = 7;
  uint8_t bytes[PlotPage::kSize];
  p.ToBytes(bytes);
  const PlotPage back = PlotPage::FromBytes(bytes);
  EXPECT_TRUE(back.Rotated());
  EXPECT_EQ(back.Edges(), PlotPage::kEdgeLeft | PlotPage::kEdgeRight);
  EXPECT_EQ(back.Length(), 42.0f);
  EXPECT_EQ(back.xmin, 1.5f);
  EXPECT_EQ(back.spare, 7);
}

}  // namespace

namespace {

// A notch on the bottom edge of a square, cut into the knife path of its outline.
TEST(HpglWriterNotches, KnifeCutsNotchesIntoTheOutline) {
  struct Row {
    const char* name;
    int16_t kind;
    int16_t outward;  // option word 18
    const char* expected;  // the knife's bottom run
  };
  const Row rows[] = {
      {"a slit outward", 1, 1, "PU1960,2000;PD4000,2000,4000,1800,4000,2000,6040,2000;"},
      {"no slit inward", 1, 0, "PU1960,2000;PD6040,2000;"},
      {"three points inward", 3, 0, "PU1960,2000;PD3920,2000,4000,2200,4080,2000,6040,2000;"},
      {"four points inward", 4, 0, "PU1960,2000;PD3920,2000,3919,2200,4080,2200,4080,2000,6040,2000;"},  // 9.8 cm truncated once
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::unique_ptr<CShapeGroup>> groups;
    groups.push_back(Square(5, 5, 10));
    std::vector<uint8_t> rec(Mark37Rec::kSize, 0);
    RecSetI16(rec.data(), 0, 1);
    RecSetI16(rec.data(), 2, row.kind);  // the end at the shape's point
    RecSetI16(rec.data(), 4, -1);        // the other end: none
    RecSetF32(rec.data(), 24, 0);        // direction, out of the square
    RecSetF32(rec.data(), 28, -0.5f);
    RecSetF32(rec.data(), 48, 0.4f);     // width
    auto notch = std::make_unique<CShape>();
    const float at[2] = {10, 5};
    ASSERT_EQ(notch->SetGeometry(kGeomTwoArmMark, at, rec.data()), 0);
    groups[0]->AddShape(std::move(notch));
    CPlotter plotter;
    CHpglWriter w;
    w.m_options[PlotOption::kCutOutline2] = 1;
    w.m_options[PlotOption::kCutNotches2] = 1;
    w.m_options[PlotOption::kNotchOutward] = row.outward;
    w.m_options[PlotOption::kCuttingMode] = 1;
    TempFolder dir;
    ASSERT_TRUE(w.WritePieces(Pointers(groups), {Page(0, 0, 20, 20)}, plotter, (dir / "notch.plt").c_str()));
    const std::string text = ReadFile(dir / "notch.plt");
    EXPECT_NE(text.find(std::string("SP5;\r\n") + row.expected), std::string::npos) << text;
  }
}

// A page plotted turned: layout y runs along the plotter's x from the page's top.
TEST(HpglWriterPages, RotatedPageExchangesTheAxes) {
  std::vector<std::unique_ptr<CShapeGroup>> groups;
  groups.push_back(Lines({{2, 3, 4, 3}}));
  CPlotter plotter;
  CHpglWriter w;
  w.m_options[2] = 1;
  TempFolder dir;
  ASSERT_TRUE(w.WritePieces(Pointers(groups), {Page(0, 0, 10, 20, 1)}, plotter, (dir / "turned.plt").c_str()));
  // X = (ymax - y) = 17 cm, Y = (x - xmin) = 2 and 4 cm; the page is 20 cm long.
  EXPECT_EQ(ReadFile(dir / "turned.plt"), "IN;LT;SP1;;\r\nPU6800,800;PD6800,1600;PU8000,0;PU8000,0;\r\nPG;");
}

}  // namespace

namespace {

// The pen-down strokes of a plot file, in plotter units, each with the frame it is
// drawn in (frame commands counted): a small reader of the commands the writer uses.
struct Stroke {
  int frame;
  int x0, y0, x1, y1;
};
std::vector<Stroke> PenDownStrokes(const std::string& text) {
  std::vector<Stroke> strokes;
  int frame = 0, x = 0, y = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(';', at);
    if (end == std::string::npos) end = text.size();
    std::string command = text.substr(at, end - at);
    at = end + 1;
    command.erase(0, command.find_first_not_of("\r\n"));
    if (command.size() < 2) continue;
    const std::string word = command.substr(0, 2);
    if (word == "FR") ++frame;
    if (word != "PU" && word != "PD") continue;
    std::vector<int> numbers;
    std::stringstream in(command.substr(2));
    for (std::string n; std::getline(in, n, ',');) numbers.push_back(std::stoi(n));
    for (size_t k = 0; k + 1 < numbers.size(); k += 2) {
      if (word == "PD") strokes.push_back({frame, x, y, numbers[k], numbers[k + 1]});
      x = numbers[k];
      y = numbers[k + 1];
    }
  }
  return strokes;
}

// A line across a page end is drawn on both pages: the second page's part is a new
// stroke, never numbers added to the page end's pen-up move (which would move the
// pen there without drawing), in frame and in continuous mode, over three pages.
TEST(HpglWriterPages, LinesAcrossPageEndsAreDrawnOnEveryPage) {
  struct Row {
    const char* name;
    bool frame;
  };
  for (const Row& row : {Row{"frame pages", true}, Row{"continuous pages", false}}) {
    SCOPED_TRACE(row.name);
    std::vector<std::unique_ptr<CShapeGroup>> groups;
    // From 10 to 150 cm along y = 20, over pages ending at 60 and 120 cm: each page
    // ends where the next one's part starts.
    groups.push_back(Lines({{10, 20, 150, 20}}));
    CPlotter plotter;
    if (!row.frame) plotter.m_cmdFrame = "";
    CHpglWriter w;
    w.m_options[2] = 1;
    w.m_options[PlotOption::kDrawOutline2] = 1;
    TempFolder dir;
    const std::vector<PlotPage> pages = {Page(0, 0, 60, 140), Page(60, 0, 120, 140), Page(120, 0, 180, 140)};
    ASSERT_TRUE(w.WritePieces(Pointers(groups), pages, plotter, (dir / "across.plt").c_str()));
    const std::string text = ReadFile(dir / "across.plt");
    SCOPED_TRACE(text);
    // 400 units a centimetre: the line's 140 cm in all, each page its own part.
    long along[3] = {0, 0, 0}, total = 0;
    for (const Stroke& s : PenDownStrokes(text)) {
      const long length = std::lround(std::hypot(s.x1 - s.x0, s.y1 - s.y0));
      total += length;
      if (s.y0 == s.y1 && s.y0 == 20 * 400) {
        // The line: which page it lies on by its middle along x.
        const int page = row.frame ? s.frame : (s.x0 + s.x1) / 2 / (60 * 400);
        ASSERT_GE(page, 0);
        ASSERT_LT(page, 3);
        along[page] += length;
      }
    }
    EXPECT_NEAR(along[0], 50 * 400, 2);
    EXPECT_NEAR(along[1], 60 * 400, 2);
    EXPECT_NEAR(along[2], 30 * 400, 2);
    EXPECT_NEAR(total, 140 * 400, 4);
  }
}

// The shapes an outline list names are drawn in its order, each once, before the
// group's other shapes in theirs: groups of 64 shapes and more, the list naming
// shapes on both sides of the 64th, one of them twice.
TEST(HpglWriterGroups, ListedShapesFirstEachOnceThenTheRest) {
  for (const int count : {64, 65, 130}) {
    SCOPED_TRACE(count);
    // Line k along y = 1 + 0.1 k cm: 40 units above the one before, none touching it.
    std::vector<std::unique_ptr<CShapeGroup>> groups;
    groups.push_back(std::make_unique<CShapeGroup>());
    CShapeGroup& g = *groups[0];
    g.m_id = 1;
    for (int k = 0; k < count; ++k) {
      const float y = 1 + 0.1f * static_cast<float>(k);
      g.AddShape(Line(1, y, 5, y));
    }
    CIntArray list;
    for (int id : {2, count, 64, -1, 64}) list.Add(id);
    g.SetIdList(1, list);
    CBoundBox box;
    g.GetBoundingBox(box);
    std::vector<int> expected = {1, count - 1, 63, 0};
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());  // 64 shapes: the last is the 64th
    for (int k = 0; k < count; ++k)
      if (std::find(expected.begin(), expected.end(), k) == expected.end()) expected.push_back(k);
    CPlotter plotter;
    CHpglWriter w;
    w.m_options[2] = 1;  // plain lines, drawn one by one: no outline is chained
    TempFolder dir;
    ASSERT_TRUE(w.WritePieces(Pointers(groups), {Page(0, 0, 20, 20)}, plotter, (dir / "listed.plt").c_str()));
    std::vector<int> drawn;
    for (const Stroke& s : PenDownStrokes(ReadFile(dir / "listed.plt")))
      drawn.push_back(static_cast<int>(std::lround((s.y0 - 400) / 40.0)));
    EXPECT_EQ(drawn, expected);
  }
}

}  // namespace

namespace {

// The default program folder's options draw both outlines and cut the cutting one.
TEST(PlotOptions, DefaultFileDrawsOutlinesAndCutsTheCuttingOne) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  int16_t options[PlotOption::kCount];
  ASSERT_EQ(LoadPlotOptions(options), 0);
  EXPECT_EQ(options[PlotOption::kDrawOutline1], 1);
  EXPECT_EQ(options[PlotOption::kDrawOutline2], 1);
  EXPECT_EQ(options[PlotOption::kCutOutline2], 1);
  EXPECT_EQ(options[PlotOption::kCuttingMode], 0);
  EXPECT_EQ(options[11], 0);
  ScopedProgramFolder empty(TempProgramFolder::kEmpty);
  EXPECT_EQ(LoadPlotOptions(options), 1);
  EXPECT_EQ(options[PlotOption::kDrawOutline1], 0);
}

}  // namespace

namespace {

// Jobs go to the plotter's own spool folder, else to its folder under the HPGL folder.
TEST(PlotHandOver, SpoolFolderOfAPlotter) {
  ScopedProgramFolder folder(TempProgramFolder::kEmpty);
  ASSERT_TRUE(folder.Ok());
  CPlotter plotter;
  plotter.m_name = "Plotter";
  const CString spool = PlotterSpoolFolder(plotter);
  EXPECT_EQ(std::string(spool), std::string(g_folders.Path(CDataFolders::kHpgl)) + "/Plotter");
  EXPECT_TRUE(std::filesystem::is_directory(spool.GetString()));
  plotter.m_spoolFolder = (folder.Path() + "\\queue").c_str();  // as stored on Windows
  EXPECT_EQ(std::string(PlotterSpoolFolder(plotter)), folder.Path() + "/queue");
  plotter.m_spoolFolder = (folder.Path() + "/missing/deeper").c_str();
  EXPECT_TRUE(PlotterSpoolFolder(plotter).IsEmpty());
}

}  // namespace
