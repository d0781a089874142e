// The shared painting of the marker views on a raster of the main view's painter: the
// plaid grid's lines and colours, the selvedge marking, the fabric and used length,
// rubber lines that leave the picture as it was, the length marks with their texts and
// the plotter's sheet lines over the preview.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "devices/DevManager.h"
#include "devices/Plotter.h"
#include "draw/DevicePainter.h"
#include "marker/LayerBeds.h"
#include "marker/LayerParts.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/MainViewRaster.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Display.h"
#include "testkit/ScopedProgramFolder.h"

using namespace wstest;

namespace {

constexpr COLORREF kBack = RGB(0, 0, 0);
constexpr COLORREF kFore = RGB(255, 255, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A painter that hands its texts to the test instead of the device: where each stands,
// how it is turned and what it says.
class TextCatcher : public CDevicePainter {
 public:
  struct Text {
    float x, y, angle;
    std::string text;
  };
  // Over the marker of the fixture, for the painter to know which shapes it sees.
  TextCatcher() {
    m_lineHook = 1;
    const DeviceRect device{0, 0, 440, 240};
    const WorldRect world{-10, -10, 210, 110};
    SetMapping(0, &device, &world);
  }
  void DrawTextHook(const float* point, const uint8_t* record) override {
    texts.push_back({point[0], point[1], RecF32(record, TextRec::kAngle),
                     reinterpret_cast<const char*>(record + TextRec::kText)});
  }
  std::vector<Text> texts;
};

class MarkerPaintingTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 440, kHeight = 240;

  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    ASSERT_TRUE(raster.Open(kWidth, kHeight, WorldRect{-10, -10, 210, 110}));
    g_markerFile.Reset();
    g_markerFile.CreateLayers(1, 100, 200);
    g_markerFile.SetCurrentLayerNumber(1);
    layer = GetCurrentMarkerLayer();
    ASSERT_NE(layer, nullptr);
    layer->Beds().SetBedFabricLength(1, 200);
    g_markerWorkspace.SetMatchToFabric(true);
    g_markerWorkspace.SetGridShown(true);
  }
  void TearDown() override {
    g_markerWorkspace.SetMatchToFabric(false);
    g_markerWorkspace.SetGridShown(false);
    g_markerFile.Reset();
  }
  COLORREF At(float x, float y) { return raster.At(x, y); }
  // Vertical lines of family 1 from origin 10 with these spacings.
  void VerticalFamily(std::vector<float> spacings) {
    CPlacementRules& rules = layer->GetRules();
    rules.Reset();
    rules.SetRotations(2, 90, 1, 0);
    rules.SetOrigins(1, 10, 1, 0);
    rules.SetSpacings(static_cast<int32_t>(spacings.size()), spacings.data());
  }
  void WriteGridColours() {
    int32_t words[kGridColours];
    for (int i = 0; i < kGridColours; ++i) words[i] = static_cast<int32_t>(RGB(16 * i + 8, 100, 200 - i));
    ASSERT_EQ(ReadWriteParFile(2, ParPath(kGridColourFile).c_str(), words, kGridColours, nullptr, 0, 0, nullptr, 0),
              0);
  }
  static COLORREF GridColour(int i) { return RGB(16 * i + 8, 100, 200 - i); }

  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  MainViewRaster raster;
  CDevicePainter& painter = raster.painter;
  CDC& dc = raster.dc;
  CMarkerLayer* layer = nullptr;
};

TEST_F(MarkerPaintingTest, GridColoursComeFromTheirFileOrTheForeground) {
  uint32_t colours[kGridColours];
  ReadGridColours(colours);
  for (uint32_t c : colours) EXPECT_EQ(c, kFore);
  // Without the file every line is in the foreground colour.
  VerticalFamily({5, 25});
  DrawFabricGrid(&painter, *layer);
  EXPECT_EQ(At(10, 50), kFore);
  EXPECT_EQ(At(15, 50), kFore);
  WriteGridColours();
  ReadGridColours(colours);
  for (int i = 0; i < kGridColours; ++i) EXPECT_EQ(colours[i], GridColour(i));
}

TEST_F(MarkerPaintingTest, GridLinesOfOneFamily) {
  WriteGridColours();
  struct Probe {
    float x;
    int colour;  // grid colour index, or -1 for the background
  };
  struct Row {
    const char* what;
    std::vector<float> spacings;
    std::vector<Probe> probes;
  };
  std::vector<float> seventeen(17, 1.0f);
  const Row rows[] = {
      // Repeats of 30 from 10, leftwards too (the repeat before the origin reaches 0).
      {"one stripe: only the repeat boundaries", {30}, {{10, 0}, {40, 0}, {190, 0}, {25, -1}, {0.5f, -1}}},
      {"two stripes", {5, 25}, {{10, 0}, {15, 1}, {40, 0}, {45, 1}, {5, -1}, {190, 0}, {195, 1}}},
      // Stripe i is in colour (i mod 15) + 1: stripe 15 takes colour 1 again.
      {"colours wrap after fifteen stripes", seventeen, {{10, 0}, {11, 1}, {25, 15}, {26, 1}, {27, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    raster.Clear(kBack);
    VerticalFamily(row.spacings);
    DrawFabricGrid(&painter, *layer);
    for (const Probe& p : row.probes) {
      SCOPED_TRACE(testing::Message() << "x " << p.x);
      EXPECT_EQ(At(p.x, 50), p.colour < 0 ? kBack : GridColour(p.colour));
    }
    // Nothing beyond the fabric.
    EXPECT_EQ(At(205, 50), kBack);
  }
}

TEST_F(MarkerPaintingTest, GridOnlyWhereAllowed) {
  WriteGridColours();
  VerticalFamily({30});
  struct Row {
    const char* what;
    bool shown, toFabric, rules, mainView;
    bool drawn;
  };
  const Row rows[] = {{"allowed", true, true, true, true, true},
                      {"grid hidden", false, true, true, true, false},
                      {"no plaid matching", true, false, true, true, false},
                      {"no placement rules", true, true, false, true, false},
                      {"not the main view", true, true, true, false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    raster.Clear(kBack);
    g_markerWorkspace.SetGridShown(row.shown);
    g_markerWorkspace.SetMatchToFabric(row.toFabric);
    layer->GetRules().SetFlag(row.rules ? 1 : 0);
    raster.shown = row.mainView;
    DrawFabricGrid(&painter, *layer);
    EXPECT_EQ(At(40, 50) == GridColour(0), row.drawn);
  }
}

TEST_F(MarkerPaintingTest, PieceGridsStayInsideTheirBoxes) {
  WriteGridColours();
  VerticalFamily({30});
  // A box from x 30 to 60 holds the line at 40; the one at 70 lies outside it.
  const FPoint box[5] = {{30, 20}, {60, 20}, {60, 60}, {30, 60}, {30, 20}};
  DrawPlaidGrid(&painter, *layer, box, 5);
  EXPECT_EQ(At(40, 40), GridColour(0));
  EXPECT_EQ(At(40, 80), kBack);
  EXPECT_EQ(At(70, 40), kBack);
  // Only a closed five-point outline is drawn.
  raster.Clear(kBack);
  DrawPlaidGrid(&painter, *layer, box, 4);
  EXPECT_EQ(At(40, 40), kBack);
}

TEST_F(MarkerPaintingTest, FabricAndSelvedges) {
  struct Row {
    int mode;
    bool lower, upper;
  };
  for (const Row& row : {Row{0, false, false}, Row{1, true, true}, Row{2, true, false}, Row{3, false, true},
                         Row{4, false, false}}) {
    SCOPED_TRACE(row.mode);
    raster.Clear(kBack);
    layer->SetFabricOption(row.mode);
    DrawFabric(&painter, *layer);
    EXPECT_EQ(At(100, 0), row.lower ? kGreen : kFore);
    EXPECT_EQ(At(100, 100), row.upper ? kGreen : kFore);
    EXPECT_EQ(At(0, 50), kFore);
    EXPECT_EQ(At(200, 50), kFore);
    EXPECT_EQ(At(100, 50), kBack);
  }
}

TEST_F(MarkerPaintingTest, UsedLengthLine) {
  layer->Beds().SetBedLength(1, 120);
  DrawUsedLengthLine(&painter);
  EXPECT_EQ(At(120, 50), kFore);
  EXPECT_EQ(At(118, 50), kBack);
}

TEST_F(MarkerPaintingTest, RubberLinesDrawnTwiceLeaveThePicture) {
  // A picture under the lines: the fabric and a grid.
  WriteGridColours();
  VerticalFamily({5, 25});
  DrawFabricGrid(&painter, *layer);
  DrawFabric(&painter, *layer);
  auto pixels = [&] {
    std::vector<COLORREF> out;
    for (int y = 0; y < kHeight; y += 3)
      for (int x = 0; x < kWidth; ++x) out.push_back(dc.GetPixel(x, y));
    return out;
  };
  const std::vector<COLORREF> before = pixels();
  for (uint32_t colour : {0x000000u, 0xFFFFFFu, 0x0000FFu, 0x123456u}) {
    SCOPED_TRACE(colour);
    DrawXorLine(&painter, FPoint{-5, -5}, FPoint{205, 105}, colour);
    // White takes the inverting mode, in which a white pen leaves every pixel.
    if (colour != 0xFFFFFFu) EXPECT_NE(pixels(), before);
    DrawXorLine(&painter, FPoint{-5, -5}, FPoint{205, 105}, colour);
    EXPECT_EQ(pixels(), before);
    DrawXorLineDev(&painter, 3, 200, 400, 7, colour);
    DrawXorLineDev(&painter, 3, 200, 400, 7, colour);
    EXPECT_EQ(pixels(), before);
  }
}

TEST_F(MarkerPaintingTest, DeviceRectanglesAndBoxes) {
  const CBoundBox box(20, 10, 80, 60);
  CRect rect;
  BoxToDeviceRect(&painter, box, &rect);
  EXPECT_LT(rect.top, rect.bottom);  // y up in the world, down on the device
  CBoundBox back;
  DeviceRectToBox(&painter, rect, &back);
  const float pixel = 1.0f;  // half a centimetre a pixel here
  EXPECT_NEAR(back.xmin, 20, pixel);
  EXPECT_NEAR(back.ymin, 10, pixel);
  EXPECT_NEAR(back.xmax, 80, pixel);
  EXPECT_NEAR(back.ymax, 60, pixel);
}

void AddMark(CMarkerLayer& layer, int32_t bed, float position, const char* first, const char* second) {
  auto mark = std::make_unique<CLengthMark>();
  mark->m_kind = bed;
  mark->m_position = position;
  mark->m_firstText = CString(first);
  mark->m_secondText = CString(second);
  layer.GetLengthMarks().Insert(-1, std::move(mark));
}

TEST_F(MarkerPaintingTest, LengthMarkTextsStandEitherSideOfTheMark) {
  AddMark(*layer, 1, 80, "splice", "join");
  AddMark(*layer, 1, 150, "", "end");  // an empty text is not drawn
  AddMark(*layer, 2, 120, "other bed", "");
  struct Row {
    const char* what;
    int16_t shape;
    float skew;
    std::vector<TextCatcher::Text> texts;
  };
  // W / tan(45) = 100: on the parallelogram the texts stand around the middle of the
  // leaning mark, 50 further on, turned by the skew + 180.
  const Row rows[] = {
      {"rectangle", 0, 90, {{79, 50, -90, "splice"}, {81, 50, -90, "join"}, {151, 50, -90, "end"}}},
      {"parallelogram", 1, 45, {{129, 50, 225, "splice"}, {131, 50, 225, "join"}, {201, 50, 225, "end"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    layer->SetFabricShape(row.shape);
    layer->SetSkewAngle(row.skew);
    TextCatcher catcher;
    DrawLengthMarks(&catcher, *layer, 1);
    ASSERT_EQ(catcher.texts.size(), row.texts.size());
    for (size_t i = 0; i < row.texts.size(); ++i) {
      EXPECT_EQ(catcher.texts[i].text, row.texts[i].text);
      EXPECT_NEAR(catcher.texts[i].x, row.texts[i].x, 1e-3);
      EXPECT_NEAR(catcher.texts[i].y, row.texts[i].y, 1e-3);
      EXPECT_NEAR(catcher.texts[i].angle, row.texts[i].angle, 1e-3);
    }
  }
  // The other bed's mark is drawn with its own bed only.
  TextCatcher catcher;
  DrawLengthMarks(&catcher, *layer, 2);
  ASSERT_EQ(catcher.texts.size(), 1u);
  EXPECT_EQ(catcher.texts[0].text, "other bed");
}

TEST_F(MarkerPaintingTest, LengthMarksAreBlueLinesWithBlueTexts) {
  AddMark(*layer, 1, 80, "WWWW", "");
  AddMark(*layer, 1, 150, "", "");
  // Near enough for a 1-unit text to be drawn as letters, not a dot.
  const DeviceRect device{0, 0, kWidth, kHeight};
  const WorldRect world{70, 40, 92, 52};
  painter.SetMapping(0, &device, &world);
  DrawLengthMarks(&painter, *layer, 1);
  EXPECT_EQ(At(80, 45), kBlue);
  // Letters just before the mark, none just after it.
  auto blueIn = [&](float x0, float x1) {
    int n = 0;
    for (float x = x0; x <= x1; x += 0.05f)
      for (float y = 47; y <= 53; y += 0.05f) n += At(x, y) == kBlue;
    return n;
  };
  EXPECT_GT(blueIn(78.5f, 79.5f), 0);
  EXPECT_EQ(blueIn(80.3f, 81.5f), 0);
  // A mark without texts is its line alone.
  const WorldRect farther{-10, -10, 210, 110};
  painter.SetMapping(0, &device, &farther);
  raster.Clear(kBack);
  DrawLengthMarks(&painter, *layer, 1);
  EXPECT_EQ(At(150, 30), kBlue);
  EXPECT_EQ(At(152, 30), kBack);
}

TEST(SheetLinesTest, SheetsOverThePreviewBox) {
  using Lines = std::vector<SheetLine>;
  struct Row {
    const char* what;
    float box[4];
    float width, sheetWidth, sheetHeight, factor;
    std::vector<float> xs, ys;  // where the vertical and the horizontal lines stand
    float top;                  // how far up the vertical lines reach
  };
  const Row rows[] = {
      {"sheets of 75 over 200", {0, 0, 200, 100}, 100, 75, 120, 1, {75, 150}, {}, 100},
      {"a box higher than the fabric", {0, 0, 200, 130}, 100, 75, 120, 1, {75, 150}, {120}, 130},
      {"shown at half the size", {10, -5, 100, 50}, 100, 75, 120, 2, {47.5f, 85}, {55}, 100},
      {"a sheet of 1 is no sheet", {0, 0, 200, 100}, 100, 1, 120, 1, {}, {}, 0},
      {"no factor", {0, 0, 200, 100}, 100, 75, 120, 0, {}, {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Lines lines = SheetLines(row.box, row.width, row.sheetWidth, row.sheetHeight, row.factor);
    ASSERT_EQ(lines.size(), row.xs.size() + row.ys.size());
    for (size_t i = 0; i < row.xs.size(); ++i) {
      EXPECT_FLOAT_EQ(lines[i][0].x, row.xs[i]);
      EXPECT_FLOAT_EQ(lines[i][1].x, row.xs[i]);
      EXPECT_FLOAT_EQ(lines[i][0].y, row.box[1]);
      EXPECT_FLOAT_EQ(lines[i][1].y, row.top);
    }
    for (size_t j = 0; j < row.ys.size(); ++j) {
      const SheetLine& l = lines[row.xs.size() + j];
      EXPECT_FLOAT_EQ(l[0].y, row.ys[j]);
      EXPECT_FLOAT_EQ(l[1].y, row.ys[j]);
      EXPECT_FLOAT_EQ(l[0].x, row.box[0]);
      EXPECT_FLOAT_EQ(l[1].x, row.box[2]);
    }
  }
  // A scale that would lay sheets by the million lays none.
  const float box[4] = {0, 0, 1000, 100};
  EXPECT_TRUE(SheetLines(box, 100, 75, 120, 1e6f).empty());
}

TEST_F(MarkerPaintingTest, SheetLinesOfTheCurrentPlotterInTheMainView) {
  const float box[4] = {0, 0, 200, 100};
  // Without a current plotter there are no sheets to show.
  const int16_t kind = g_devManager.GetPlotterKind();
  g_devManager.SelectPlotterKind(1);
  g_devManager.SetCurrentPlotter("");
  g_devManager.SelectPlotterKind(kind);
  DrawSheetLines(&painter, *layer, box);
  EXPECT_EQ(At(75, 50), kBack);
  auto* plotter = new CPlotter;
  plotter->m_name = "Sheets";
  g_devManager.AddPlotter(plotter);
  g_devManager.SelectPlotterKind(1);
  g_devManager.SetCurrentPlotter("Sheets");
  g_devManager.SelectPlotterKind(kind);
  DrawSheetLines(&painter, *layer, box);
  EXPECT_EQ(At(75, 50), kRed);
  EXPECT_EQ(At(150, 50), kRed);
  EXPECT_EQ(At(110, 50), kBack);
  // The plotter kind the manager had is kept.
  EXPECT_EQ(g_devManager.GetPlotterKind(), kind);
  // Only the main view shows them.
  raster.Clear(kBack);
  raster.shown = false;
  DrawSheetLines(&painter, *layer, box);
  EXPECT_EQ(At(75, 50), kBack);
  g_devManager.DeletePlotter("Sheets");
}

}  // namespace
