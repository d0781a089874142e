// Plotting the layout: pages cut from the pieces' extent with their join flags, page
// lists, plot file names that stay in the spool folder and never collide, the file
// plot of a two-page layout with copies, the refusal of an empty sheet, the preview
// read back from the plot with the extent hp2xx finds in the same file, and the raw
// jobs of the same pages reaching a private print system byte for byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/TextTable.h"
#include "devices/DevManager.h"
#include "devices/Plotter.h"
#include "devices/tests/PlotTestKit.h"
#include "layout/PlotOutput.h"
#include "layout/tests/LayoutSheetKit.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/tests/TempFolder.h"
#include "shell/PlotOutputSettings.h"
#include "base/SysAttr.h"
#include "testkit/GeomSamples.h"
#include "testkit/InstanceSamples.h"
#include "testkit/OutsideTool.h"

namespace {

std::vector<int> Numbers(const std::string& text, int maxPage) {
  std::vector<int> pages;
  ParsePageList(text, maxPage, &pages);
  return pages;
}

TEST(PlotOutputTest, PageListsAreReadInTheOrderWrittenAndBounded) {
  struct Row {
    const char* text;
    int maxPage;
    std::vector<int> pages;
  };
  const Row rows[] = {
      {"1,3,5-8", 999, {1, 3, 5, 6, 7, 8}},
      {"8-5", 999, {}},
      {"2 2", 999, {2, 2}},
      {"a", 999, {0}},
      {"1-2000000000", 4, {1, 2, 3, 4}},       // a typed range lists no more than there are
      {"-2000000000-2", 4, {0, 1, 2}},          // nor reaches far below the first page
      {"9,2-3", 4, {9, 2, 3}},                  // single numbers stay; the plot skips them
      {" , ,", 999, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(Numbers(row.text, row.maxPage), row.pages);
  }
  // A text longer than the dialog writes is read no further.
  EXPECT_EQ(Numbers(std::string(PlotOutputSettings::kPageListLimit, '1') + ",2", 999).size(), 1u);
}

TEST(PlotOutputTest, PagesAndTheirJoinFlags) {
  struct Row {
    const char* name;
    float x, y;
    bool listed;
    std::vector<int> list;
    bool dash, paper;
    // Per page: x0, x1, y1, edge flags, turn flag.
    std::vector<std::array<float, 5>> pages;
  };
  const Row rows[] = {
      {"ending on a border: two columns", 150, 50, false, {}, true, false,
       {{0, 75, 160, 0, 0}, {75, 150, 160, 0, 0}}},
      {"0.05 beyond it: still two", 150.05f, 50, false, {}, true, false,
       {{0, 75, 160, 0, 0}, {75, 150.05f, 160, 0, 0}}},
      {"two rows with paper mode: row flags, the last row turned", 60, 130, false, {}, true, true,
       {{0, 60, 120, 2, 0}, {0, 60, 160, 8, 1}}},
      {"two rows without dash lines: no flags", 60, 130, false, {}, false, false,
       {{0, 60, 120, 0, 0}, {0, 60, 160, 0, 0}}},
      {"pages 2 and 3 of three columns", 200, 50, true, {2, 3}, true, false,
       {{75, 150, 160, 1, 0}, {150, 225, 160, 0, 0}}},
      {"page 3 before page 2: each keeps its joins", 200, 50, true, {3, 2}, true, false,
       {{150, 225, 160, 1, 0}, {75, 150, 160, 5, 0}}},
      {"a page past the count is skipped", 200, 50, true, {7, 1}, true, false, {{0, 75, 160, 4, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TileOptions o;
    o.listedPages = row.listed;
    o.pages = row.list;
    o.dashLines = row.dash;
    o.paperMode = row.paper;
    const std::vector<PlotPage> pages = TileLayout(row.x, row.y, o);
    ASSERT_EQ(pages.size(), row.pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_FLOAT_EQ(pages[i].xmin, row.pages[i][0]);
      EXPECT_FLOAT_EQ(pages[i].xmax, row.pages[i][1]);
      EXPECT_FLOAT_EQ(pages[i].ymax, row.pages[i][2]);
      EXPECT_EQ(pages[i].Edges(), static_cast<int>(row.pages[i][3]));
      EXPECT_EQ(pages[i].flags & 0xFF, static_cast<int>(row.pages[i][4]));
    }
  }
  // Nothing to cut (an empty box's extent): no pages, and no negative counts whose
  // product lists pages.
  TileOptions listed;
  listed.listedPages = true;
  listed.pages = {1, 2};
  EXPECT_TRUE(TileLayout(-10000, -10000, listed).empty());
  EXPECT_TRUE(TileLayout(-10, -10, TileOptions{}).empty());
  EXPECT_EQ(PageColumns(0, 75), 0);
  // Counts no int holds are none: a layout kilometres long on centimetre pages, ends
  // not finite.
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float used, length;
    int pages;
  } counts[] = {{150, 75, 2}, {150.2f, 75, 3}, {1e30f, 75, 0}, {-1e30f, 75, 0}, {7e10f, 1, 0},
                {2e9f, 1, 2000000000}, {inf, 75, 0}, {nan, 75, 0}, {100, nan, 0}};
  for (const auto& c : counts) {
    SCOPED_TRACE(c.used);
    EXPECT_EQ(PageColumns(c.used, c.length), c.pages);
    EXPECT_EQ(PageRows(c.used, c.length), c.pages);
  }
}

// The work files sit in the program folder under names of this process alone, so two
// studios (or two test processes) never preview each other's plot.
TEST(PlotOutputTest, WorkFilesBelongToOneProcess) {
  char folder[512] = {};
  GetProgramFolder(folder);
  const std::string preview = PlotWorkFile("VekPreview");
  EXPECT_EQ(preview, std::string(folder) + "VekPreview-" + std::to_string(getpid()) + ".plt");
  EXPECT_NE(PlotWorkFile("VekPlotter"), preview);
}

TEST(PlotOutputTest, PlainFileNamesOnly) {
  struct Row {
    const char* name;
    bool plain;
  };
  const Row rows[] = {{"job", true}, {"job 2.x", true}, {"", false}, {"../job", false}, {"a/b", false},
                      {"a\\b", false}, {"..", false}, {"c:job", false}, {"a\x01", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsPlainPlotFileName(row.name), row.plain);
  }
  TempFolder dir;
  const std::string path = dir / "job.plt";
  EXPECT_EQ(UniquePlotPath(path), path);
  std::ofstream(path) << "x";
  EXPECT_EQ(UniquePlotPath(path), dir / "job-2.plt");
  std::ofstream(dir / "job-2.tmp") << "x";  // a job still being written
  EXPECT_EQ(UniquePlotPath(path), dir / "job-3.plt");
  EXPECT_EQ(NumberedPlotPath(path, 2), dir / "job_2.plt");
}

// A file-output plotter with its spool folder in a temporary folder, made current for
// the test and taken away after it.
class PlotSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxHook::SetEcho(false);
    auto* plotter = new CPlotter;
    plotter->m_name = "LayoutTestPlotter";
    plotter->m_toFile = 1;
    plotter->m_spoolFolder = spool.Path().c_str();
    plotter->m_paperLength = 75;
    plotter->m_paperWidth = 120;
    g_devManager.SelectPlotterKind(0);
    m_before = g_devManager.GetCurrentPlotterName(0);
    g_devManager.AddPlotter(plotter);
    g_devManager.SetCurrentPlotter("LayoutTestPlotter");
    kit.pattern.Layer(2);
    kit.pattern.Layer(3);
    kit.pattern.Layer(4);
    kit.Rectangle(200, 2, 0, 0, 20, 30);
    kit.Rectangle(300, 3, 40, 0, 10, 10);
    kit.Rectangle(400, 4, 80, 0, 15, 25);
    kit.browse.LoadCurrentStyle();
  }
  void TearDown() override {
    g_devManager.SelectPlotterKind(0);
    g_devManager.DeletePlotter("LayoutTestPlotter");
    g_devManager.SetCurrentPlotter(m_before);
    MessageBoxHook::SetEcho(true);
  }
  // Three pieces (size 1 of each column) in a row along the sheet, the last one
  // ending at x = 150.
  void PlaceThree() {
    const float lefts[] = {5, 60, 150 - 15};
    for (int c = 0; c < 3; ++c) {
      auto* piece = new CLayoutPiece;
      piece->CopyFrom(*kit.browse.GetPiece(c, 0));
      piece->m_sourceColumn = c;
      CBoundBox box;
      piece->GetBoundingBox(box);
      piece->Move({box.xmin, box.ymin}, {lefts[c], 10});
      kit.view.AppendPlaced(piece);
    }
  }
  std::set<std::string> SpoolFiles() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(spool.Path())) names.insert(e.path().filename().string());
    return names;
  }

  TempFolder spool;
  LayoutSheetKit kit;
  CString m_before;
};

TEST_F(PlotSheetTest, OneFilePerPageWithCopies) {
  PlaceThree();
  EXPECT_FLOAT_EQ(kit.view.GetUsedLength(), 150);
  PlotOutputSettings s;
  s.toFile = 1;
  s.filePerPage = 1;
  std::vector<std::string> written;
  ASSERT_EQ(kit.view.PlotLayout(s, "name", &written), 0);
  EXPECT_EQ(SpoolFiles(), (std::set<std::string>{"name_1.plt", "name_2.plt"}));
  // Two copies: each page once more; an older plot of the same name is never lost.
  s.copies = 2;
  written.clear();
  ASSERT_EQ(kit.view.PlotLayout(s, "name", &written), 0);
  EXPECT_EQ(SpoolFiles(), (std::set<std::string>{"name_1.plt", "name_2.plt", "name_1-2.plt", "name_2-2.plt",
                                                 "name_1-2_1.plt", "name_2-2_1.plt"}));
  // Fresh names: the pages and their copies as the copies name them.
  for (const auto& e : std::filesystem::directory_iterator(spool.Path())) std::filesystem::remove(e.path());
  written.clear();
  ASSERT_EQ(kit.view.PlotLayout(s, "name", &written), 0);
  EXPECT_EQ(SpoolFiles(), (std::set<std::string>{"name_1.plt", "name_2.plt", "name_1_1.plt", "name_2_1.plt"}));
  EXPECT_EQ(written.size(), 4u);
  // Both pages hold strokes; a copy is its page byte for byte.
  EXPECT_NE(plottest::ReadFile(spool / "name_1.plt").find("PD"), std::string::npos);
  EXPECT_EQ(plottest::ReadFile(spool / "name_2.plt"), plottest::ReadFile(spool / "name_2_1.plt"));
}

TEST_F(PlotSheetTest, NamesStayInTheSpoolFolderAndNeverCollide) {
  PlaceThree();
  PlotOutputSettings s;
  s.toFile = 1;
  for (const char* bad : {"../escape", "sub/name", "..\\up"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(kit.view.PlotLayout(s, bad), 1);
  }
  EXPECT_TRUE(SpoolFiles().empty());
  EXPECT_FALSE(std::filesystem::exists(spool.Path() + "/../escape.plt"));
  // Named after the style, the computer and the second: two plots in one second get
  // two files.
  ASSERT_EQ(kit.view.PlotLayout(s, ""), 0);
  ASSERT_EQ(kit.view.PlotLayout(s, ""), 0);
  const std::set<std::string> names = SpoolFiles();
  ASSERT_EQ(names.size(), 2u);
  for (const std::string& n : names) {
    EXPECT_EQ(n.rfind("[Vekmain]", 0), 0u) << n;  // a style without a path
    EXPECT_EQ(n.substr(n.size() - 4), ".plt");
  }
}

TEST_F(PlotSheetTest, EmptySheetIsRefused) {
  char nothing[128] = {};
  g_textTable.Query(1, 23200, nothing);
  for (int16_t scope : {0, 1}) {
    SCOPED_TRACE(scope);
    PlotOutputSettings s;
    s.toFile = 1;
    s.pageScope = scope;
    s.pageList = "1-3";
    MessageBoxHook::Reset();
    EXPECT_EQ(kit.view.PlotLayout(s, "empty"), 1);
    EXPECT_TRUE(SpoolFiles().empty());
    EXPECT_STREQ(MessageBoxHook::LastText().GetString(), nothing);  // said as such, not as a failed write
  }
}

TEST_F(PlotSheetTest, ListedPagesPlotOnlyThose) {
  PlaceThree();
  PlotOutputSettings s;
  s.toFile = 1;
  s.filePerPage = 1;
  s.pageScope = 1;
  s.pageList = "2,5-2000000000";
  ASSERT_EQ(kit.view.PlotLayout(s, "listed"), 0);
  EXPECT_EQ(SpoolFiles(), (std::set<std::string>{"listed_1.plt"}));
}

// A piece made with seam allowance: its sewing line (outline 1, 20 x 30 from (10, 10))
// and its cutting line (outline 2, the seam lines 1 outside it) plot with the default
// output settings, both of them: the plot, read back by hp2xx, reaches the cutting
// line's extent, the file holds both as closed chains, and its picture shows the two
// rectangles.
TEST_F(PlotSheetTest, ASeamPiecePlotsItsCuttingLineBesideItsSewingLine) {
  kit.pattern.Layer(5);
  const auto rectangle = [&](int32_t first, float x0, float y0, float x1, float y1, bool seam) {
    const float corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    CIntArray list;
    for (int i = 0; i < 4; ++i) {
      CShape line;
      MakeLine(line, corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1]);
      const uint8_t link[32] = {};
      if (seam) line.SetLink(kLinkOutline, link);
      for (int32_t id : kit.ids) kit.pattern.Place(first + i, id, 5, line);
      list.Add(first + i);
    }
    for (int32_t id : kit.ids) kit.pattern.SetLayerPieceList(id, 5, seam ? 2 : 1, list);
  };
  rectangle(500, 10, 10, 30, 40, false);
  rectangle(504, 9, 9, 31, 41, true);
  kit.browse.LoadCurrentStyle();
  auto* piece = new CLayoutPiece;
  piece->CopyFrom(*kit.browse.GetPiece(3, 0));
  piece->m_sourceColumn = 3;
  CBoundBox box;
  piece->GetBoundingBox(box);
  piece->Move({box.xmin, box.ymin}, {5, 10});
  kit.view.AppendPlaced(piece);

  VK_SKIP_WITHOUT_TOOL("hp2xx");
  PlotOutputSettings s;
  s.toFile = 1;
  s.filePerPage = 1;
  ASSERT_EQ(kit.view.PlotLayout(s, "seam"), 0);
  const std::filesystem::path pictures = std::filesystem::path(VK_TEST_PROGRAM_DIR).parent_path() / "pictures";
  std::filesystem::create_directories(pictures);
  const std::string report =
      plottest::Hp2xx(spool / "seam_1.plt", (pictures / "layout_seam_piece.png").string());
  SCOPED_TRACE(report);
  std::smatch m;
  const std::regex range(R"(Coordinate range: \((-?\d+), (-?\d+)\) \.\.\. \((-?\d+), (-?\d+)\))");
  ASSERT_TRUE(std::regex_search(report, m, range));
  const float perCm = 1016.0f / 2.54f;
  // The cutting line, 22 x 32, placed with its lower-left corner at (5, 10).
  EXPECT_NEAR((std::stof(m[3]) - std::stof(m[1])) / perCm, 22, 0.05);
  EXPECT_NEAR((std::stof(m[4]) - std::stof(m[2])) / perCm, 32, 0.05);
  // Two closed chains, each one pen-down run (400 units a cm): the sewing line from
  // (6, 11) and the cutting line from (5, 10).
  const std::string plot = plottest::ReadFile(spool / "seam_1.plt");
  EXPECT_NE(plot.find("PU2400,4400;PD10400,4400,10400,16400,2400,16400,2400,4400;"), std::string::npos) << plot;
  EXPECT_NE(plot.find("PU2000,4000;PD10800,4000,10800,16800,2000,16800,2000,4000;"), std::string::npos) << plot;
}

// Each size of a piece plots its own label: the smallest of three sizes (20, 24 and
// 28 wide), placed alone, plots the same bytes whichever size the studio drew last;
// before, the label measured the size last drawn (the largest size's area on every
// size's piece). The size kept for drawing comes back after the plot.
TEST_F(PlotSheetTest, EachSizesLabelMeasuresThatSize) {
  kit.pattern.Layer(5);
  Block record = MakePieceRecord();
  RecSetF32(record.data(), PieceRec::kLength2, 1.0f);  // text height
  CIntArray list;
  for (int s = 0; s < LayoutSheetKit::kSizes; ++s) {
    const float x1 = 30 + 4.0f * static_cast<float>(s);
    const float corners[5][2] = {{10, 10}, {x1, 10}, {x1, 40}, {10, 40}, {10, 10}};
    for (int i = 0; i < 4; ++i) {
      CShape line;
      MakeLine(line, corners[i][0], corners[i][1], corners[i + 1][0], corners[i + 1][1]);
      kit.pattern.Place(500 + i, kit.ids[s], 5, line);
      if (s == 0) list.Add(500 + i);
    }
    const float info[6] = {15, 15, 15, 35, 0.5f, 1.0f};
    kit.pattern.Place(510, kit.ids[s], 5, kGeomPieceInfo, info, record.data());
  }
  for (int32_t id : kit.ids) kit.pattern.SetLayerPieceList(id, 5, 1, list);
  kit.browse.LoadCurrentStyle();
  auto* piece = new CLayoutPiece;
  piece->CopyFrom(*kit.browse.GetPiece(3, 0));
  ASSERT_EQ(piece->m_name, [&] {
    CString name;
    kit.pattern.GetPieceTable().GetPieceName(kit.ids[0], name);
    return name;
  }());
  piece->m_sourceColumn = 3;
  kit.view.AppendPlaced(piece);

  PlotOutputSettings s;
  s.toFile = 1;
  s.filePerPage = 1;
  std::string plots[LayoutSheetKit::kSizes];
  for (int k = LayoutSheetKit::kSizes - 1; k >= 0; --k) {
    SCOPED_TRACE(k);
    g_drawState.SetCurrentSize(static_cast<int16_t>(kit.ids[k]));
    const std::string name = "label" + std::to_string(k);
    ASSERT_EQ(kit.view.PlotLayout(s, name.c_str()), 0);
    EXPECT_EQ(g_drawState.GetCurrentSize(), kit.ids[k]);
    plots[k] = plottest::ReadFile(spool / (name + "_1.plt"));
  }
  // The rectangle is one pen-down run; the grain line and the label's strokes more.
  const auto runs = [](const std::string& plot) {
    size_t n = 0;
    for (size_t at = plot.find("PD"); at != std::string::npos; at = plot.find("PD", at + 2)) ++n;
    return n;
  };
  EXPECT_GT(runs(plots[0]), 10u);
  // Compared as a whole; the files are long, so a difference is reported by its place.
  for (int k : {1, 2}) {
    const auto at = std::mismatch(plots[0].begin(), plots[0].end(), plots[k].begin(), plots[k].end());
    EXPECT_TRUE(plots[k] == plots[0]) << "with size " << k << " drawn last the plot differs from byte "
                                      << (at.first - plots[0].begin());
  }
}

TEST_F(PlotSheetTest, PreviewShowsThePlotReadBackWithHp2xxsExtent) {
  PlaceThree();
  ASSERT_EQ(kit.view.TogglePlotPreview(), 0);
  ASSERT_EQ(kit.view.m_previewMode, 1);
  ASSERT_NE(kit.view.m_previewShapes, nullptr);
  const CBoundBox preview = kit.view.m_previewShapes->GetBoundingBox();
  ASSERT_FALSE(preview.IsEmpty());
  // The pieces reach from x = 5 to 150: so does their plot.
  EXPECT_NEAR(preview.xmin, 5, 0.1);
  EXPECT_NEAR(preview.xmax, 150, 0.1);
  ASSERT_EQ(kit.view.TogglePlotPreview(), 0);
  EXPECT_EQ(kit.view.m_previewMode, 0);
  EXPECT_EQ(kit.view.m_previewShapes, nullptr);

  // The same plot read by hp2xx, a page a file (each page starts at its own origin),
  // covers the same extent (plotter units: 400 a cm).
  VK_SKIP_WITHOUT_TOOL("hp2xx");
  PlotOutputSettings s;
  s.toFile = 1;
  s.filePerPage = 1;
  ASSERT_EQ(kit.view.PlotLayout(s, "page"), 0);
  const std::filesystem::path pictures = std::filesystem::path(VK_TEST_PROGRAM_DIR).parent_path() / "pictures";
  std::filesystem::create_directories(pictures);
  const float perCm = 1016.0f / 2.54f;
  CBoundBox plotted;
  for (int k = 1; k <= 2; ++k) {
    SCOPED_TRACE(k);
    const std::string name = "page_" + std::to_string(k);
    const std::string report = plottest::Hp2xx(spool / (name + ".plt"), (pictures / ("layout_" + name + ".png")).string());
    SCOPED_TRACE(report);
    EXPECT_NE(report.find("Unexpected event(s):  0"), std::string::npos);
    std::smatch m;
    const std::regex range(R"(Coordinate range: \((-?\d+), (-?\d+)\) \.\.\. \((-?\d+), (-?\d+)\))");
    ASSERT_TRUE(std::regex_search(report, m, range));
    const float offset = 75.0f * static_cast<float>(k - 1);
    plotted.Union(CBoundBox(std::stof(m[1]) / perCm + offset, std::stof(m[2]) / perCm, std::stof(m[3]) / perCm + offset,
                            std::stof(m[4]) / perCm));
  }
  EXPECT_NEAR(plotted.xmin, preview.xmin, 0.05);
  EXPECT_NEAR(plotted.ymin, preview.ymin, 0.05);
  EXPECT_NEAR(plotted.xmax, preview.xmax, 0.05);
  EXPECT_NEAR(plotted.ymax, preview.ymax, 0.05);
}

}  // namespace

namespace {

// Sent raw instead of written: one job a page (and a copy), named after the style's
// base name (none here), each carrying the page's plot byte for byte; the work file
// is gone afterwards.
TEST_F(PlotSheetTest, RawJobsReachThePrintQueueByteForByte) {
  if (access(cupstest::kCupsd, X_OK) != 0) GTEST_SKIP() << cupstest::kCupsd << " is not installed (cups-daemon)";
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupstest::kCupsd << " did not start: " << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("LayoutTestPlotter")) << cupsLastErrorString();
  PlaceThree();
  PlotOutputSettings s;
  s.toFile = 1;
  s.filePerPage = 1;
  ASSERT_EQ(kit.view.PlotLayout(s, "page"), 0);
  const std::string pages[] = {plottest::ReadFile(spool / "page_1.plt"), plottest::ReadFile(spool / "page_2.plt")};
  ASSERT_NE(pages[0], pages[1]);

  s.toFile = 0;
  s.copies = 2;
  std::snprintf(s.plotterName, sizeof s.plotterName, "%s", "LayoutTestPlotter");
  MessageBoxHook::Reset();
  ASSERT_EQ(kit.view.PlotLayout(s, ""), 0) << MessageBoxHook::LastText().GetString();
  const std::vector<cupstest::Job> jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 4u);
  const char* names[] = {"_1", "_1_1", "_2", "_2_1"};
  for (size_t j = 0; j < jobs.size(); ++j) {
    SCOPED_TRACE(names[j]);
    EXPECT_EQ(jobs[j].name, names[j]);
    EXPECT_TRUE(cupsd.Document(jobs[j].id) == pages[j / 2]) << "the job differs from the page's plot";
  }
  int state = 0;
  EXPECT_TRUE(cupsd.DeviceBytes(jobs[3].id, "LayoutTestPlotter", &state) == pages[1]);
  EXPECT_EQ(state, IPP_JSTATE_COMPLETED) << cupsd.Log();
  EXPECT_FALSE(std::filesystem::exists(PlotWorkFile("VekPlotter")));
}

}  // namespace
