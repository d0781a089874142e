// Grading print and plot: the plot's tiles (rows, columns, edge codes, the last row),
// the tiled print's pages, the move-amount arrows, the plot options file, rule numbers
// and arrows on the current size only, spooled tiles named "_1.plt" on and read by
// hp2xx, the printer path's temporary file, and the tiled print as PDF pages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "devices/Plotter.h"
#include "devices/tests/PlotTestKit.h"
#include "draw/ViewTransform.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/sys/MessageBox.h"
#include "programs/vekmain/GradingOutput.h"
#include "studio/DrawingOption.h"
#include "studio/StyleFile.h"
#include "testkit/OutsideTool.h"
#include "testkit/PatternSamples.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

constexpr float kTol = 1e-3f;

GradingPlotOptions Options(bool spool, bool lastRow, bool split, bool edges) {
  GradingPlotOptions o;
  o.spool = spool, o.lastRow = lastRow, o.split = split, o.edgeMarks = edges;
  return o;
}

TEST(GradingPlotTilesTest, RowsColumnsEdgeCodesAndTheLastRow) {
  struct Row {
    const char* name;
    float xmax, ymax;
    GradingPlotOptions options;
    int columns, rows;
    std::vector<int> edges;  // per row
    std::vector<int> lastRowFlags;
  };
  const Row rows[] = {
      {"one row: no edge codes even when asked", 100, 50, Options(true, true, true, true), 2, 1, {0}, {0}},
      {"three rows with edge codes", 100, 300, Options(true, true, true, true), 2, 3, {2, 10, 8}, {0, 0, 1}},
      {"three rows, no codes asked", 60, 300, Options(true, false, true, false), 1, 3, {0, 0, 0}, {0, 0, 0}},
      {"two rows: first and last", 60, 200, Options(true, true, false, true), 1, 2, {2, 8}, {0, 1}},
      {"just inside a tile by 0.1", 74.9f, 119.9f, Options(true, false, false, false), 1, 1, {0}, {0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<PlotPage> tiles = GradingPlotTiles(row.xmax, row.ymax, 75, 120, 160, row.options);
    ASSERT_EQ(tiles.size(), static_cast<size_t>(row.columns * row.rows));
    for (int r = 0; r < row.rows; ++r) {
      for (int c = 0; c < row.columns; ++c) {
        SCOPED_TRACE(testing::Message() << "row " << r << " column " << c);
        const PlotPage& t = tiles[static_cast<size_t>(r * row.columns + c)];
        EXPECT_NEAR(t.xmin, 75.0f * c, kTol);
        EXPECT_NEAR(t.xmax, c == row.columns - 1 ? row.xmax : 75.0f * (c + 1), kTol);
        EXPECT_NEAR(t.ymin, 120.0f * r, kTol);
        // One row: the top is the paper width; the last of several reaches a paper
        // width above its bottom, never below it.
        EXPECT_NEAR(t.ymax, r == row.rows - 1 ? 120.0f * r + 160 : 120.0f * (r + 1), kTol);
        EXPECT_GT(t.ymax, t.ymin);
        EXPECT_EQ(t.Edges(), row.edges[static_cast<size_t>(r)]);
        EXPECT_EQ(t.flags & 0xFF, row.lastRowFlags[static_cast<size_t>(r)]);
      }
    }
  }
}

TEST(TiledPrintTest, AnExactFitStillAddsAPage) {
  int across = 0, down = 0;
  // 96 wide, 100 after the growth: 1000 mm on 200 mm pages is 5, plus 1.
  TiledPrintPages(CBoundBox(0, 0, 96, 16), 1.0f, 200, 280, &across, &down);
  EXPECT_EQ(across, 6);
  EXPECT_EQ(down, 1);
  TiledPrintPages(CBoundBox(0, 0, 96, 16), 0.5f, 200, 280, &across, &down);
  EXPECT_EQ(across, 3);
}

// The arrows (shaft and two head lines each) and texts of each direction code; codes
// 0 and 9 give nothing.
TEST(MoveAmountMarksTest, EachDirectionGivesItsArrowsAndTexts) {
  struct Row {
    int16_t code;
    std::vector<std::vector<float>> shafts;  // x1, y1, x2, y2 (to the tip)
    std::vector<std::vector<float>> texts;   // x, y, vertical alignment
  };
  const Row rows[] = {
      {1, {{9, 20, 7, 20}, {9, 20, 9, 22}}, {{7, 20.3f, 3}, {9, 22, 3}}},
      {2, {{10, 21, 10, 23}}, {{10, 23, 3}}},
      {3, {{11, 20, 13, 20}, {11, 20, 11, 22}}, {{13, 20.3f, 3}, {11, 22, 3}}},
      {4, {{11, 20, 13, 20}}, {{13, 20.3f, 3}}},
      {5, {{11, 20, 13, 20}, {11, 20, 11, 18}}, {{13, 20.3f, 3}, {11, 18, 1}}},
      {6, {{10, 19, 10, 17}}, {{10, 17, 1}}},
      {7, {{9, 20, 7, 20}, {9, 20, 9, 18}}, {{7, 20.3f, 3}, {9, 18, 1}}},
      {8, {{9, 20, 7, 20}}, {{7, 20.3f, 3}}},
      {0, {}, {}},
      {9, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    uint8_t rec[174] = {};
    RecSetI32(rec, 0, 5);
    RecSetI16(rec, 4, row.code);
    RecSetF32(rec, 6, 10);
    RecSetF32(rec, 10, 20);
    std::memcpy(rec + 14, "0.5", 3);
    std::memcpy(rec + 94, "-0.3", 4);
    CShapeGroup group;
    AddMoveAmountMarks(group, rec);
    std::vector<std::vector<float>> lines, texts;
    for (int i = 0; i < group.GetShapeCount(); ++i) {
      CShape* s = group.GetShape(i);
      float p[4] = {};
      s->GetPoints(p);
      if (s->GetType() == kGeomLine) lines.push_back({p[0], p[1], p[2], p[3]});
      if (s->GetType() == kGeomText) {
        int16_t type = 0;
        HeapBlock<void> block;
        s->GetGeomData(&type, block.out());
        texts.push_back({p[0], p[1], static_cast<float>(RecI16(static_cast<const uint8_t*>(block.get()), TextRec::kVAlign))});
      }
    }
    ASSERT_EQ(lines.size(), 3 * row.shafts.size());
    ASSERT_EQ(texts.size(), row.texts.size());
    for (size_t a = 0; a < row.shafts.size(); ++a) {
      const auto& want = row.shafts[a];
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(lines[3 * a][static_cast<size_t>(k)], want[static_cast<size_t>(k)], kTol);
      // The head lines run back from the tip by 0.9659 along and 0.2588 across.
      for (size_t h : {3 * a + 1, 3 * a + 2}) {
        EXPECT_NEAR(lines[h][0], want[2], kTol);
        EXPECT_NEAR(lines[h][1], want[3], kTol);
        EXPECT_NEAR(std::hypot(lines[h][2] - want[2], lines[h][3] - want[3]), 1.0f, 1e-3f);
      }
    }
    for (size_t t = 0; t < row.texts.size(); ++t)
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(texts[t][static_cast<size_t>(k)], row.texts[t][static_cast<size_t>(k)], kTol);
  }
}

// The options file: its flags after the block, the name and the copies; a missing or
// short file gives every flag clear.
TEST(GradingPlotOptionsTest, FlagsAreReadAfterTheNameAndShortFilesGiveNone) {
  const std::string path = (std::filesystem::temp_directory_path() / "vk_grading_14605.par").string();
  std::vector<uint8_t> bytes(260, 0);
  const auto put = [&](const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  };
  const int16_t nameSwitch = 1, ask = 1;
  const int32_t nameLength = 3, copies = 2, on = 1, off = 0;
  const float value = 0;
  put(&nameSwitch, 2);
  put(&nameLength, 4);
  put("cut", 3);
  put(&copies, 4);
  for (int32_t flag : {on, off, on, on}) put(&flag, 4);
  put(&value, 4);
  put(&ask, 2);
  const auto write = [&](size_t n) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(n));
  };
  write(bytes.size());
  GradingPlotOptions o = ReadGradingPlotOptions(path.c_str());
  EXPECT_TRUE(o.spool);
  EXPECT_FALSE(o.lastRow);
  EXPECT_TRUE(o.split);
  EXPECT_TRUE(o.edgeMarks);
  EXPECT_EQ(o.ask, 1);
  // Only a flag's first byte counts.
  const int32_t highByteOnly = 0x100;
  std::memcpy(bytes.data() + 260 + 2 + 4 + 3 + 4, &highByteOnly, 4);
  write(bytes.size());
  EXPECT_FALSE(ReadGradingPlotOptions(path.c_str()).spool);
  write(bytes.size() - 1);
  o = ReadGradingPlotOptions(path.c_str());
  EXPECT_FALSE(o.spool || o.lastRow || o.split || o.edgeMarks);
  std::filesystem::remove(path);
  o = ReadGradingPlotOptions(path.c_str());
  EXPECT_FALSE(o.spool || o.lastRow || o.split || o.edgeMarks) << "a missing file: all four clear";
  EXPECT_EQ(o.ask, 0);
}

// Two sizes with a square each and point 1 at its corner, a grade point with a rule
// for it and a move amount: only the current size's group gets the rule number and the
// arrows; with the rule numbers switched to 2 none is added.
TEST(GradingPlotGroupsTest, RuleNumbersAndArrowsOnlyOnTheCurrentSize) {
  TestPattern style;
  style.GetPieceTable().AddPiece("S");
  style.GetPieceTable().AddPiece("M");
  const int32_t s = style.GetPieceTable().GetPieceIdAt(1), m = style.GetPieceTable().GetPieceIdAt(2);
  for (int32_t piece : {s, m}) {
    style.GetPieceTable().SetPieceChecked(piece, 1);
    style.Place(1, piece, 1, *LineGeom(0, 0, 10, 0));
    style.Place(2, piece, 1, *LineGeom(10, 0, 10, 10));
    style.Point(piece, 1, 10, 0, 1, 1);
  }
  style.GetPieceTable().RebuildShownList();
  style.GetPieceTable().SetCurrentPiece(s);
  ASSERT_EQ(style.GetGrading().AddGradePoint(1), 1);
  uint8_t rec[174] = {};
  RecSetI32(rec, 0, 1);
  RecSetI16(rec, 4, 4);
  RecSetF32(rec, 6, 10);
  style.GetGradingLabels().Add(rec);
  struct Row {
    int16_t labels;
    size_t currentShapes;
  };
  // Two lines, then the rule number, then the arrow's three lines and its text.
  for (const Row& row : {Row{1, 2 + 1 + 4}, Row{2, 2 + 4}}) {
    SCOPED_TRACE(row.labels);
    GradingPlotContext context;
    context.gradePointLabels = row.labels;
    context.showMoveAmounts = 1;
    CShapeGroupList groups;
    const CBoundBox box = BuildGradingPlotGroups(style, context, groups);
    ASSERT_EQ(groups.GetSize(), 2);
    EXPECT_EQ(static_cast<size_t>(groups.GetAt(0)->GetShapeCount()), row.currentShapes);
    EXPECT_EQ(groups.GetAt(1)->GetShapeCount(), 2) << "another size gets none";
    EXPECT_NEAR(box.xmax, 13.0f, 0.1f) << "the arrow widens the box";
  }
}

class GradingPlot : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.Ok());
    MessageBoxHook::SetEcho(false);
    CFileStream in;
    ASSERT_TRUE(in.Open((std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac").c_str(), 0, false));
    ASSERT_EQ(style.Read(in), 0);
    in.Close();
    spool = std::filesystem::temp_directory_path() / ("vk_grading_spool_" + std::to_string(::getpid()));
    std::filesystem::remove_all(spool);
    std::filesystem::create_directories(spool);
    plotter.m_name = "Plotter";
    plotter.m_spoolFolder = spool.string().c_str();
    context.makePlotFileName = [&](const char*) { return CString((spool / "grading.plt").string().c_str()); };
    context.message = [&](int text) { messages.push_back(text); };
    context.programFolder = folder.Path().c_str();
  }
  void TearDown() override { std::filesystem::remove_all(spool); }
  // The columns and rows of the bodice's nest at scale s on 75 by 120 tiles.
  int TileCount(float s) {
    CShapeGroupList groups;
    const CBoundBox box = BuildGradingPlotGroups(style, GradingPlotContext{}, groups);
    const float w = box.GetWidth() * s, h = box.GetHeight() * s;
    return static_cast<int>((75 - 0.1f + w) / 75) * static_cast<int>((120 - 0.1f + h) / 120);
  }

  ScopedProgramFolder folder{ScopedProgramFolder::kDefaultFiles};
  CStyleFile style;
  CPlotter plotter;
  std::filesystem::path spool;
  GradingPlotContext context;
  std::vector<int> messages;
};

// One file a tile, "_1.plt" on; the scale is applied once: at 3 the nest is three
// times as wide on tiles of the plotter's own size. hp2xx reads the first file.
TEST_F(GradingPlot, SpooledTilesAreNumberedAndReadByHp2xx) {
  for (float s : {3.0f, 1.0f}) {
    SCOPED_TRACE(s);
    // A plot file is never written over: each run starts on an empty folder.
    for (const auto& entry : std::filesystem::directory_iterator(spool)) std::filesystem::remove(entry.path());
    std::vector<CString> files;
    ASSERT_EQ(PlotGrading(style, &plotter, s, Options(true, false, true, true), context, &files), 0);
    ASSERT_EQ(static_cast<int>(files.size()), TileCount(s));
    for (size_t i = 0; i < files.size(); ++i) {
      const std::string name = (spool / ("grading_" + std::to_string(i + 1) + ".plt")).string();
      EXPECT_STREQ(files[i], name.c_str());
      EXPECT_TRUE(std::filesystem::exists(name)) << name;
    }
  }
  EXPECT_TRUE(messages.empty());
  VK_SKIP_WITHOUT_TOOL("hp2xx");
  const std::filesystem::path pictures = std::filesystem::path(VK_TEST_PROGRAM_DIR).parent_path() / "pictures";
  std::filesystem::create_directories(pictures);
  const std::string png = (pictures / "grading_plot_tile1.png").string();
  const std::string report = plottest::Hp2xx((spool / "grading_1.plt").string(), png);
  EXPECT_EQ(report.find("exit status"), std::string::npos) << report;
  EXPECT_TRUE(std::filesystem::exists(png));
}

// Each piece of the nest is labelled once, beside its own grain lines: the plot stacked
// every piece's and size's label on the front's grain line (all read for one size) and
// gave the back none.
TEST_F(GradingPlot, EachPieceIsLabelledOnceBesideItsOwnGrainLines) {
  CShapeGroupList groups;
  BuildGradingPlotGroups(style, GradingPlotContext{}, groups);
  std::map<std::string, int> labels;  // piece code: the groups that write its label
  for (int g = 0; g < groups.GetSize(); ++g) {
    CShapeGroup& group = *groups.GetAt(g);
    CBoundBox box;
    group.GetBoundingBox(box);
    for (int i = 0; i < group.GetShapeCount(); ++i) {
      const CShape* shape = group.GetShape(i);
      EXPECT_NE(shape->GetType(), kGeomPieceInfo) << "read for its own size before the plot";
      if (shape->GetType() != kGeomText) continue;
      int16_t type = 0;
      HeapBlock<float> points;
      HeapBlock<void> record;
      ASSERT_EQ(shape->CopyPoints(&type, points.out(), record.out()), 0);
      const std::string text(static_cast<const char*>(record.get()) + TextRec::kText);
      const size_t colon = text.find(':');
      if (colon == std::string::npos) continue;  // the lines under the label
      ++labels[text.substr(0, colon)];
      EXPECT_TRUE(box.ContainsPoint({points.get()[0], points.get()[1]}, 0.001f)) << text << " outside its piece";
    }
  }
  EXPECT_EQ(labels, (std::map<std::string, int>{{"Back", 1}, {"Front", 1}}));
}

// Without the spool flag each tile goes through "VekPlotter.plt" in the program folder
// to the plotter's queue, named after the style and the tile; the file never stays.
TEST_F(GradingPlot, PrinterJobsAreNamedPerTileAndTheTemporaryFileGoes) {
  std::vector<CString> documents;
  style.SetPath("/d/Coat.pac");
  EXPECT_EQ(PlotGrading(style, &plotter, 3.0f, Options(false, false, true, false), context, &documents), 0);
  ASSERT_EQ(static_cast<int>(documents.size()), TileCount(3.0f));
  for (size_t i = 0; i < documents.size(); ++i) EXPECT_STREQ(documents[i], ("Coat_" + std::to_string(i + 1)).c_str());
  for (const char* name : {"/VekPlotter.plt", "/VekPlotter.tmp"})
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + name)) << name;
  documents.clear();
  EXPECT_EQ(PlotGrading(style, &plotter, 1.0f, Options(false, false, false, false), context, &documents), 0);
  ASSERT_EQ(documents.size(), 1u);
  EXPECT_STREQ(documents[0], "Coat");
}

TEST_F(GradingPlot, WithoutAPlotterTextFiftyNineHundred) {
  EXPECT_EQ(PlotGrading(style, nullptr, 1.0f, Options(true, false, true, false), context, nullptr), 2);
  EXPECT_EQ(messages, std::vector<int>{50900});
  CStyleFile none;
  EXPECT_EQ(PlotGrading(none, &plotter, 1.0f, Options(true, false, true, false), context, nullptr), 1);
}

// Prints into an A4 PDF through `print` (which answers whether every page went), then
// renders its pages with pdftoppm; their number, the first page copied to
// pictures/<picture>. -1 when a step failed.
int PrintAndRender(const std::filesystem::path& folder, const std::function<bool(CDC&)>& print, const char* picture) {
  const std::filesystem::path pdf = folder / "print.pdf";
  {
    auto device = std::make_shared<CDocumentDevice>(pdf.string(), 210.0, 297.0, 100);
    CDC dc(device);
    if (!device->IsValid() || dc.StartDoc("Samo") <= 0 || !print(dc) || dc.EndDoc() <= 0) return -1;
  }
  const std::string stem = (folder / "page").string();
  if (std::system(("pdftoppm -r 40 -png '" + pdf.string() + "' '" + stem + "' >/dev/null 2>&1").c_str()) != 0) return -1;
  int pages = 0;
  std::filesystem::path first;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".png") {
      ++pages;
      if (first.empty() || entry.path() < first) first = entry.path();
    }
  const std::filesystem::path pictures = std::filesystem::path(VK_TEST_PROGRAM_DIR).parent_path() / "pictures";
  std::filesystem::create_directories(pictures);
  if (!first.empty()) std::filesystem::copy_file(first, pictures / picture, std::filesystem::copy_options::overwrite_existing);
  return pages;
}

// The tiled print at scale 1 fills as many A4 pages as its count says.
TEST_F(GradingPlot, TheTiledPrintFillsItsPages) {
  VK_SKIP_WITHOUT_TOOL("pdftoppm");
  CShapeGroupList groups;
  const CBoundBox box = BuildGradingPlotGroups(style, GradingPlotContext{}, groups);
  int across = 0, down = 0;
  TiledPrintPages(box, 1.0f, 210, 297, &across, &down);
  const int pages =
      PrintAndRender(spool, [&](CDC& dc) { return PrintGradingTiles(dc, style, 1.0f, 0); }, "grading_print_page1.png");
  EXPECT_EQ(pages, across * down);
}

// The view print: the window the view shows, on one page.
TEST_F(GradingPlot, TheViewPrintIsOnePage) {
  VK_SKIP_WITHOUT_TOOL("pdftoppm");
  const int pages = PrintAndRender(
      spool, [&](CDC& dc) { return PrintGradingScreen(dc, style, WorldRect{-10, -10, 110, 70}, 0); },
      "grading_view_print.png");
  EXPECT_EQ(pages, 1);
}

// A page device that notes the smooth drawing option at every call the context
// passes on while the style is printed, and can refuse to end a page.
class OptionWatch : public CRecordingDevice {
 public:
  bool Record(const SRecordedCall& call) override {
    ++calls;
    if (GetSmoothDrawing() != 0) ++smoothed;
    return CRecordingDevice::Record(call);
  }
  bool EndPage() override { return !failEndPage; }
  bool failEndPage = false;
  int calls = 0;
  int smoothed = 0;
};

// Both prints draw with the smooth drawing option off and give it back as it was,
// also when a page fails.
TEST_F(GradingPlot, PrintsSwitchSmoothDrawingOffWhileTheyDraw) {
  const int16_t saved = GetSmoothDrawing();
  struct Row {
    const char* name;
    bool tiles;
    bool failEndPage;
  };
  const Row rows[] = {
      {"view print", false, false},
      {"view print, page failed", false, true},
      {"tiled print", true, false},
      {"tiled print, page failed", true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto device = std::make_shared<OptionWatch>();
    device->failEndPage = row.failEndPage;
    CDC dc(device);
    SetSmoothDrawing(1);
    const bool ok = row.tiles ? PrintGradingTiles(dc, style, 1.0f, 0)
                              : PrintGradingScreen(dc, style, WorldRect{-10, -10, 110, 70}, 0);
    EXPECT_EQ(ok, !row.failEndPage);
    EXPECT_GT(device->calls, 0);
    EXPECT_EQ(device->smoothed, 0) << "drawn with the option on";
    EXPECT_EQ(GetSmoothDrawing(), 1) << "the option not given back";
  }
  SetSmoothDrawing(saved);
}

}  // namespace
