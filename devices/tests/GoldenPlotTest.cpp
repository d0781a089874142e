// Plot files of small layouts checked byte for byte against the files kept under
// tests/data/ (frame and continuous pages, cutting modes 0, 1 and 2, the second
// command language), and each HPGL one read by hp2xx, an HPGL reader of its own:
// no command it does not know, and the extent it finds is the layout's.
// VK_UPDATE_GOLDEN=1 writes the files anew instead of comparing (then read them).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "devices/tests/PlotTestKit.h"
#include "platform/tests/TempFolder.h"
#include "testkit/OutsideTool.h"

using namespace plottest;

namespace {

struct GoldenCase {
  const char* file;
  bool frame;          // the plotter's frame command kept
  int cuttingMode;     // -1: drawing only, no knife words
  bool dmpl;
  // What hp2xx must find (x0, y0, x1, y1, plotter units): the drawing's extent.
  std::array<int, 4> extent;
};

// Two squares of 10 cm on one page, or one square of 80 cm over two pages.
void Layout(const GoldenCase& c, std::vector<std::unique_ptr<CShapeGroup>>* groups, std::vector<PlotPage>* pages) {
  if (c.cuttingMode >= 0) {
    groups->push_back(Square(5, 5, 10));
    groups->push_back(Square(25, 5, 10));
    pages->push_back(Page(0, 0, 40, 20));
  } else {
    groups->push_back(Square(10, 10, 80));
    // In frame mode page 1 frames its left and bottom edges.
    const uint16_t edges = c.frame ? (PlotPage::kEdgeLeft | PlotPage::kEdgeBottom) << 8 : 0;
    pages->push_back(Page(0, 0, 60, 100, edges));
    pages->push_back(Page(60, 0, 120, 100));
  }
}

const GoldenCase kCases[] = {
    // Each page from x 0: the page frame's edges (60 x 100 cm) hold the square's parts.
    {"frame_pages.plt", true, -1, false, {0, 0, 24000, 40000}},
    // Pages one after the other: the square from 10 to 90 cm.
    {"continuous_pages.plt", false, -1, false, {4000, 4000, 36000, 36000}},
    // The squares from (5, 5) to (35, 15) cm; the knife goes 0.1 cm beyond each corner.
    {"cut_mode0.plt", true, 0, false, {2000, 2000, 14000, 6000}},
    {"cut_mode1.plt", true, 1, false, {1960, 1960, 14040, 6040}},
    {"cut_mode2.plt", true, 2, false, {1960, 1960, 14040, 6040}},
    {"dmpl_words.plt", true, 0, true, {0, 0, 0, 0}},
};

class GoldenPlotTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenPlotTest, MatchesItsFileAndReadsInAnHpglReader) {
  const GoldenCase& c = GetParam();
  std::vector<std::unique_ptr<CShapeGroup>> groups;
  std::vector<PlotPage> pages;
  Layout(c, &groups, &pages);
  CPlotter plotter;
  plotter.m_name = "Plotter";
  if (c.dmpl) SetDmplWords(plotter);
  if (!c.frame) plotter.m_cmdFrame = "";
  CHpglWriter w;
  w.m_options[PlotOption::kDrawOutline2] = 1;
  if (c.cuttingMode >= 0) {
    w.m_options[PlotOption::kCutOutline2] = 1;
    w.m_options[PlotOption::kCuttingMode] = static_cast<int16_t>(c.cuttingMode);
  }
  TempFolder dir;
  const std::string path = dir / c.file;
  ASSERT_TRUE(w.WritePieces(Pointers(groups), pages, plotter, path.c_str()));
  const std::string text = ReadFile(path);
  const std::string golden = std::string(VK_TEST_SOURCE_DIR) + "/tests/data/" + c.file;
  if (std::getenv("VK_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << text;
  } else {
    EXPECT_EQ(text, ReadFile(golden));
  }
  if (c.dmpl) return;  // hp2xx reads HPGL only
  VK_SKIP_WITHOUT_TOOL("hp2xx");

  const std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../pictures/plot_" +
                          std::string(c.file).substr(0, std::strlen(c.file) - 4) + ".png";
  std::filesystem::create_directories(std::filesystem::path(png).parent_path());
  const std::string report = Hp2xx(path, png);
  SCOPED_TRACE(report);
  EXPECT_EQ(report.find("exit status"), std::string::npos);
  // The frame advance is no command of the reader's: it ignores that and nothing else.
  const int frames = c.frame ? static_cast<int>(pages.size()) - 1 : 0;
  EXPECT_NE(report.find("HPGL command(s) ignored: " + std::to_string(frames) + "\n"), std::string::npos);
  EXPECT_NE(report.find("Unexpected event(s):  0"), std::string::npos);
  std::smatch m;
  const std::regex range(R"(Coordinate range: \((-?\d+), (-?\d+)\) \.\.\. \((-?\d+), (-?\d+)\))");
  ASSERT_TRUE(std::regex_search(report, m, range));
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(std::stoi(m[k + 1]), c.extent[k], 1) << "extent value " << k;
  EXPECT_TRUE(std::filesystem::exists(png));
}

// Many groups over three pages, rows of equal centres among them and one group across
// a page end, given in a scrambled order: the bands, the halves of each page and the
// order within them (ties included) give the file kept under tests/data/.
TEST(GoldenPlotOrder, ManyGroupsKeepTheirPlottingOrder) {
  std::vector<std::unique_ptr<CShapeGroup>> groups;
  constexpr int kColumns = 25, kRows = 5;
  for (int n = 0; n < kColumns * kRows; ++n) {
    const int k = (n * 37) % (kColumns * kRows);  // 37 is prime to 125: each once
    const int column = k % kColumns, row = k / kColumns;
    groups.push_back(Square(2.0f + 7.0f * static_cast<float>(column), 3.0f + 8.0f * static_cast<float>(row), 4.0f,
                            k + 1));
  }
  groups.push_back(Square(57, 20, 6, 500));  // across the end of the first page
  const std::vector<PlotPage> pages = {Page(0, 0, 60, 45), Page(60, 0, 120, 45), Page(120, 0, 180, 45)};
  CPlotter plotter;
  plotter.m_name = "Plotter";
  plotter.m_cmdFrame = "";
  CHpglWriter w;
  w.m_options[PlotOption::kDrawOutline2] = 1;
  TempFolder dir;
  const std::string path = dir / "group_order.plt";
  ASSERT_TRUE(w.WritePieces(Pointers(groups), pages, plotter, path.c_str()));
  const std::string text = ReadFile(path);
  const std::string golden = std::string(VK_TEST_SOURCE_DIR) + "/tests/data/group_order.plt";
  if (std::getenv("VK_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << text;
  } else {
    EXPECT_EQ(text, ReadFile(golden));
  }
}

namespace {

// One shape of `type` from its points (a curve's trim cell included) and count word.
std::unique_ptr<CShape> Shape(int16_t type, std::vector<float> points, int16_t count) {
  auto s = std::make_unique<CShape>();
  s->SetGeometry(type, points.data(), &count);
  return s;
}

}  // namespace

// Outlines of every shape kind a chain takes: a group whose two chains are found
// among a line, an arc, a polyline and curves (one curve loose), and a group with
// lists of its own naming shapes backwards and a curve it leaves out, drawn with both
// outlines and cut (mode 1). The file kept under tests/data/ holds the bytes, each
// group is left with the box its shapes give it (a stale one replaced), and hp2xx
// reads the file (its picture: pictures/plot_chain_kinds.png).
TEST(GoldenPlotOutlines, EveryChainKindKeepsItsBytesAndItsGroupsBox) {
  std::vector<std::unique_ptr<CShapeGroup>> groups;
  auto found = std::make_unique<CShapeGroup>();
  found->m_id = 1;
  found->AddShape(Shape(kGeomLine, {2, 2, 12, 2}, 2));
  found->AddShape(Shape(kGeomArc, {12, 7, 5, -90, 90}, 1));
  found->AddShape(Shape(kGeomPolyline, {12, 12, 7, 14, 2, 12}, 3));
  found->AddShape(Shape(kGeomSmoothCurve, {2, 12, 0.5f, 7, 2, 2, 0, 0}, 3));
  found->AddShape(Shape(kGeomSmoothCurve, {4, 6, 7, 9, 10, 5, 0, 0}, 3));
  groups.push_back(std::move(found));
  auto listed = std::make_unique<CShapeGroup>();
  listed->m_id = 2;
  listed->AddShape(Shape(kGeomLine, {22, 2, 32, 2}, 2));
  listed->AddShape(Shape(kGeomSmoothCurve, {22, 2, 20, 7, 22, 12, 0, 0}, 3));
  listed->AddShape(Shape(kGeomPolyline, {32, 2, 34, 7, 32, 12, 22, 12}, 4));
  listed->AddShape(Shape(kGeomSmoothCurve, {25, 5, 27, 8, 30, 6, 0, 0}, 3));
  CIntArray seam, line;
  for (int id : {1, 3, -2}) seam.Add(id);
  line.Add(4);
  listed->SetIdList(2, seam);
  listed->SetIdList(1, line);
  groups.push_back(std::move(listed));
  for (const auto& g : groups) g->m_box = CBoundBox(0, 0, 1, 1);
  CPlotter plotter;
  plotter.m_name = "Plotter";
  plotter.m_cmdFrame = "";
  CHpglWriter w;
  w.m_options[PlotOption::kDrawOutline1] = 1;
  w.m_options[PlotOption::kDrawOutline2] = 1;
  w.m_options[PlotOption::kCutOutline2] = 1;
  w.m_options[PlotOption::kCuttingMode] = 1;
  TempFolder dir;
  const std::string path = dir / "chain_kinds.plt";
  ASSERT_TRUE(w.WritePieces(Pointers(groups), {Page(0, 0, 40, 20)}, plotter, path.c_str()));
  const std::string text = ReadFile(path);
  const std::string golden = std::string(VK_TEST_SOURCE_DIR) + "/tests/data/chain_kinds.plt";
  if (std::getenv("VK_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden, std::ios::binary) << text;
  } else {
    EXPECT_EQ(text, ReadFile(golden));
  }
  for (const auto& g : groups) {
    const CBoundBox left = g->m_box;
    CBoundBox own;
    g->GetBoundingBox(own);
    EXPECT_EQ(left.xmin, own.xmin) << "group " << g->m_id;
    EXPECT_EQ(left.ymin, own.ymin) << "group " << g->m_id;
    EXPECT_EQ(left.xmax, own.xmax) << "group " << g->m_id;
    EXPECT_EQ(left.ymax, own.ymax) << "group " << g->m_id;
  }
  VK_SKIP_WITHOUT_TOOL("hp2xx");
  const std::string png = std::string(VK_TEST_PROGRAM_DIR) + "/../pictures/plot_chain_kinds.png";
  std::filesystem::create_directories(std::filesystem::path(png).parent_path());
  const std::string report = Hp2xx(path, png);
  SCOPED_TRACE(report);
  EXPECT_EQ(report.find("exit status"), std::string::npos);
  EXPECT_NE(report.find("Unexpected event(s):  0"), std::string::npos);
}

// Lines, arcs and curves plain, attached (38) and of an outline (39), with a point and
// a polyline, drawn shape by shape where the job's kind words show them and passed
// over where they hide them: plain kinds shown and linked ones hidden, then the
// other way round. Each file kept under tests/data/ holds the bytes (the shown
// shapes' strokes in their order, nothing of the hidden ones).
TEST(GoldenPlotKinds, ShownAndHiddenKindsKeepTheirBytes) {
  struct Row {
    const char* file;
    int word;  // the kind word turned on
  };
  const Row rows[] = {{"kinds_plain_shown.plt", 2}, {"kinds_outline_shown.plt", 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    std::vector<std::unique_ptr<CShapeGroup>> groups;
    for (int k = 0; k < 2; ++k) {
      const float x = 3.0f + 16.0f * static_cast<float>(k);
      auto g = std::make_unique<CShapeGroup>();
      g->m_id = k + 1;
      g->AddShape(Shape(kGeomLine, {x, 2, x + 10, 2}, 2));
      g->AddShape(Shape(kGeomArc, {x + 10, 7, 5, -90, 90}, 1));
      g->AddShape(Shape(kGeomSmoothCurve, {x + 10, 12, x + 5, 14, x, 12, 0, 0}, 3));
      g->AddShape(Shape(kGeomLine, {x, 12, x, 2}, 2));
      g->GetShape(3)->SetLinkKind(kLinkOutline);
      g->AddShape(Shape(kGeomSmoothCurve, {x + 2, 5, x + 5, 8, x + 8, 5, 0, 0}, 3));
      g->GetShape(4)->SetLinkKind(k == 0 ? kLinkAttach : kLinkOutline);
      g->AddShape(Shape(kGeomLine, {x + 2, 9, x + 8, 9}, 2));
      g->GetShape(5)->SetLinkKind(kLinkAttach);
      g->AddShape(Shape(kGeomPolyline, {x + 3, 3, x + 4, 4, x + 3, 5}, 3));
      g->AddShape(Shape(kGeomPoint, {x + 6, 3}, 1));
      groups.push_back(std::move(g));
    }
    CPlotter plotter;
    plotter.m_name = "Plotter";
    plotter.m_cmdFrame = "";
    CHpglWriter w;
    w.m_options[row.word] = 1;
    TempFolder dir;
    const std::string path = dir / row.file;
    ASSERT_TRUE(w.WritePieces(Pointers(groups), {Page(0, 0, 40, 20)}, plotter, path.c_str()));
    const std::string text = ReadFile(path);
    const std::string golden = std::string(VK_TEST_SOURCE_DIR) + "/tests/data/" + row.file;
    if (std::getenv("VK_UPDATE_GOLDEN") != nullptr) {
      std::ofstream(golden, std::ios::binary) << text;
    } else {
      EXPECT_EQ(text, ReadFile(golden));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, GoldenPlotTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.file).substr(0, std::strlen(info.param.file) - 4); });

}  // namespace
