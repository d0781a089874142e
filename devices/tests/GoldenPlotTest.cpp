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

INSTANTIATE_TEST_SUITE_P(Files, GoldenPlotTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.file).substr(0, std::strlen(info.param.file) - 4); });

}  // namespace
