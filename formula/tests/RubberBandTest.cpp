// The rubber band on the raster device: every feedback figure drawn and removed
// leaves the pixels it found, a figure follows the mouse, and a picture of all
// figures is written to pictures/rubber_band.png for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/PatternModel.h"
#include "geometry/GeometryEngine.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "testkit/TwoSizePattern.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;  // world (0, 0)-(40, 30): 0.1 cm a pixel

std::string OutputPath(const std::string& name) {
  std::filesystem::create_directories("pictures");
  return (std::filesystem::current_path() / "pictures" / name).string();
}

class RubberBandTest : public ::testing::Test {
 public:
  RubberBandTest() {
    g_sysAttr.m_words[751] = 1;
    g_sysAttr.m_words[752] = 0;
    g_elementFilter.SetMask(0xFFFFFFFF);
    g_elementFilter.SetBackColor(0xFFFFFF);
    g_drawState.SetCurrentSize(static_cast<int16_t>(sizes.a));
    painter.AttachDC(&dc);
    const DeviceRect d{0, 0, kWidth, kHeight};
    const WorldRect w{0, 0, 40, 30};
    painter.SetMapping(0, &d, &w);
    // Element figures draw while the current size's piece is shown.
    sizes.data.GetPieceTable().SetPieceChecked(sizes.a, 1);
    sizes.data.GetPieceTable().RebuildShownList();
    model.SetPatternData(&sizes.data);
    context.SetModel(&model);
    context.SetPainter(&painter);
    script = context.GetRootScript();
    script->GetCommand().words[0] = 10210;  // a running command: the context's current script
  }
  ~RubberBandTest() override {
    g_sysAttr.m_words[751] = saved751;
    g_sysAttr.m_words[752] = saved752;
    g_elementFilter.SetMask(savedMask);
    g_elementFilter.SetBackColor(savedBack);
    g_drawState.SetCurrentSize(savedSize);
  }

  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> out;
    out.reserve(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) out.push_back(device->PixelAt(x, y));
    return out;
  }
  static int Differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i] ? 1 : 0;
    return n;
  }
  FPoint World(int x, int y) {
    FPoint p;
    int32_t dx = x, dy = y;
    painter.Convert(2, &p.x, &p.y, &dx, &dy);
    return p;
  }
  // A polyline element (two segments) round world (10, 15) for the element figures.
  CGeoRef Element() {
    const float pts[6] = {8, 14, 12, 14, 12, 17};
    const int16_t three = 3;
    const CGeoRef poly = g_geometry.MakeElement(kGeomPolyline, &three, pts);
    const float x = 9, y = 16;
    const CGeoRef mark = g_geometry.MakePoint(&x, &y);
    const CGeoRef parts[2] = {poly, mark};
    return g_geometry.MakeCompositeFromArray(parts, 2);
  }

  // A line from (12, 14) to (16, 18) and a curve from (12, 14) over (14, 12) to (18, 13).
  CGeoRef Line() {
    const float seg[4] = {12, 14, 16, 18};
    const CGeoRef line = g_geometry.MakeLineXY(&seg[0], &seg[1], &seg[2], &seg[3]);
    const float curve[8] = {12, 14, 14, 12, 18, 13, 0, 0};
    const CGeoRef c = g_geometry.MakeCurve(curve, 3);
    const CGeoRef parts[2] = {line, c};
    return g_geometry.MakeCompositeFromArray(parts, 2);
  }

  int16_t saved751 = g_sysAttr.m_words[751];
  int16_t saved752 = g_sysAttr.m_words[752];
  uint32_t savedMask = g_elementFilter.GetMask();
  uint32_t savedBack = g_elementFilter.GetBackColor();
  int16_t savedSize = g_drawState.GetCurrentSize();
  // Something already on the view, which the band must leave as it was.
  std::shared_ptr<CRasterDevice> device = std::make_shared<CRasterDevice>(kWidth, kHeight, RGB(255, 255, 255));
  CDC dc{device};
  CDevicePainter painter;
  TwoSizePattern sizes;
  CPatternModel model;
  CCommandContext context;
  CCommandScript* script = nullptr;
  CPoolScope pool{g_geometry};
};

struct ModeRow {
  const char* name;
  int16_t mode;
  int32_t anchor[4];  // device; the second point for mode 9
  std::function<void(RubberBandTest&, CCommandScript&)> setup;
};

// A curve of five control points (with its trim cell) across the middle.
void SetCurve(RubberBandTest&, CCommandScript& s) {
  const FPoint pts[6] = {{8, 10}, {14, 14}, {20, 12}, {26, 16}, {32, 12}, {0, 0}};
  ASSERT_EQ(s.SetShape(kGeomSmoothCurve, 5, pts), 0);
  FPoint pick{20, 12};
  s.FindNearestVertex(0, &pick);
}

const ModeRow kModes[] = {
    {"rectangle", 1, {100, 100}, nullptr},
    {"vertex drag", 2, {150, 150},
     [](RubberBandTest&, CCommandScript& s) {
       const FPoint pts[3] = {{10, 10}, {15, 20}, {20, 10}};
       ASSERT_EQ(s.SetShape(kGeomPolyline, 3, pts), 0);
       FeedbackShape* shape = s.GetShape(0);
       const int32_t device[3][2] = {{100, 200}, {150, 100}, {200, 200}};
       for (int i = 0; i < 3; ++i) {
         shape->device[i][0] = device[i][0];
         shape->device[i][1] = device[i][1];
       }
       shape->deviceCount = 3;
       shape->selectedVertex = 2;
     }},
    {"line", 3, {100, 150}, nullptr},
    {"vertex move", 4, {200, 150}, SetCurve},
    {"curve drag", 5, {200, 150}, SetCurve},
    {"curve stretch", 6, {200, 150}, SetCurve},
    {"circle", 7, {200, 150}, nullptr},
    {"element move", 8, {100, 140}, [](RubberBandTest& t, CCommandScript& s) { s.m_element = t.Element(); }},
    {"element rotate", 9, {100, 140, 140, 140}, [](RubberBandTest& t, CCommandScript& s) { s.m_element = t.Element(); }},
    {"end stretch", 10, {120, 160}, [](RubberBandTest& t, CCommandScript& s) { s.m_element = t.Line(); }},
    {"point chain", 11, {100, 200},
     [](RubberBandTest&, CCommandScript& s) {
       s.AddInputPoint(FPoint{10, 10});
       s.AddInputPoint(FPoint{16, 14});
       s.AddInputPoint(FPoint{22, 9});
     }},
    {"horizontal line", 12, {100, 150}, nullptr},
    {"vertical line", 13, {100, 150}, nullptr},
};

// Started, shown at the anchor, moved twice and erased: every pixel is back, but for
// the initial curve that modes 4 and 6 keep showing in magenta until the view is
// repainted.
TEST_F(RubberBandTest, EveryFigureDrawnTwiceLeavesThePixelsItFound) {
  // A background of a few strokes, so that inverting twice is checked over colours.
  for (int x = 0; x < kWidth; x += 37) {
    dc.MoveTo(x, 0);
    dc.LineTo(x + 50, kHeight);
  }
  const COLORREF magenta = GetPaletteColor(7, nullptr, 0);
  for (const ModeRow& row : kModes) {
    SCOPED_TRACE(row.name);
    script->Reset();
    script->FreeShapes();
    const std::vector<COLORREF> before = Pixels();
    // Elements move in the pool: each row starts its own.
    CPoolScope rowPool(g_geometry);
    if (row.mode != 8) script->SetFeedbackMode(&painter, row.mode, row.anchor);
    else context.SetFeedbackFromElement(8, row.anchor, Element());
    if (row.setup) row.setup(*this, *script);
    script->DrawFeedback(&context, static_cast<int16_t>(-row.mode), 0, 0);  // the figure at the start
    script->DrawFeedback(&context, row.mode, row.anchor[0] + 60, row.anchor[1] + 40);
    const std::vector<COLORREF> shown = Pixels();
    EXPECT_GT(Differing(before, shown), 20) << "the figure is on the view";
    script->DrawFeedback(&context, row.mode, row.anchor[0] + 90, row.anchor[1] - 30);
    EXPECT_GT(Differing(shown, Pixels()), 10) << "the figure followed the mouse";
    script->DrawFeedback(&context, static_cast<int16_t>(-row.mode), 0, 0);
    const std::vector<COLORREF> after = Pixels();
    if (row.mode == 4 || row.mode == 6) {
      // The point marks are drawn and erased in plain colours (erased in the view's
      // background colour), the initial curve in magenta (inverted where the band
      // was erased across it).
      int other = 0;
      for (size_t i = 0; i < after.size(); ++i)
        other += after[i] != before[i] && after[i] != magenta && after[i] != (~magenta & 0xFFFFFF) &&
                         after[i] != RGB(255, 255, 255)
                     ? 1
                     : 0;
      EXPECT_EQ(other, 0);
      // The initial curve is repainted with the view.
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
          if (device->PixelAt(x, y) != before[static_cast<size_t>(y * kWidth + x)])
            dc.SetPixel(x, y, before[static_cast<size_t>(y * kWidth + x)]);
    } else {
      EXPECT_EQ(Differing(before, after), 0);
    }
    script->SetFeedbackMode(&painter, 0, nullptr);
  }
}

TEST_F(RubberBandTest, AMoveToTheLastPointDrawsNothing) {
  const int32_t anchor[2] = {100, 100};
  script->SetFeedbackMode(&painter, 3, anchor);
  script->DrawFeedback(&context, 3, 160, 130);
  const std::vector<COLORREF> shown = Pixels();
  script->DrawFeedback(&context, 3, 160, 130);
  EXPECT_EQ(Differing(shown, Pixels()), 0);
  EXPECT_EQ(script->m_last[0], 160);
  EXPECT_NEAR(script->m_length, 6.708f, 0.01f);  // 6 cm across, 3 cm down
}

// The picked reference's flag bits hold the line to the anchor's row or column.
TEST_F(RubberBandTest, LineModesKeepTheirRowOrColumn) {
  struct Row {
    const char* name;
    int16_t mode;
    uint16_t flags;
    int32_t expectX, expectY;
  } rows[] = {
      {"free", 3, 0, 170, 120},
      {"row of the anchor", 3, kPickHorizontalOnly, 170, 100},
      {"column of the anchor", 3, kPickVerticalOnly, 100, 120},
      {"horizontal", 12, 0, 170, 100},
      {"vertical", 13, 0, 100, 120},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int32_t anchor[2] = {100, 100};
    script->SetFeedbackMode(&painter, row.mode, anchor);
    script->m_picked.flags = row.flags;
    script->DrawFeedback(&context, row.mode, 170, 120);
    EXPECT_EQ(script->m_last[0], row.expectX);
    EXPECT_EQ(script->m_last[1], row.expectY);
    script->DrawFeedback(&context, static_cast<int16_t>(-row.mode), 0, 0);
    script->SetFeedbackMode(&painter, -1, anchor);
  }
}

// The step takes the point and the segment stays for the tool to replace; ending the
// feedback there removes the label beside it.
TEST_F(RubberBandTest, EndingALineRemovesItsLastLabel) {
  const std::vector<COLORREF> before = Pixels();
  const int32_t anchor[2] = {100, 100};
  script->SetFeedbackMode(&painter, 3, anchor);
  script->DrawFeedback(&context, 3, 200, 100);
  const int32_t end[2] = {200, 100};
  script->SetFeedbackMode(&painter, -1, end);
  EXPECT_EQ(script->m_feedbackMode, 0);
  EXPECT_EQ(script->m_feedbackActive, 0);
  dc.SetROP2(R2_NOT);
  dc.MoveTo(100, 100);
  dc.LineTo(200, 100);
  EXPECT_EQ(Differing(before, Pixels()), 0);
}

TEST_F(RubberBandTest, EndingAVertexMoveDrawsNoLabel) {
  SetCurve(*this, *script);
  const int32_t anchor[2] = {200, 150};
  script->SetFeedbackMode(&painter, 4, anchor);
  script->m_length = 12;
  const std::vector<COLORREF> before = Pixels();
  script->SetFeedbackMode(&painter, -1, anchor);
  EXPECT_EQ(Differing(before, Pixels()), 0);
  // The same end after a line does draw it.
  script->SetFeedbackMode(&painter, 3, anchor);
  script->m_length = 12;
  script->SetFeedbackMode(&painter, -1, anchor);
  EXPECT_GT(Differing(before, Pixels()), 0);
}

TEST_F(RubberBandTest, WithoutTheLengthWordNoLabelIsDrawn) {
  g_sysAttr.m_words[751] = 0;
  const std::vector<COLORREF> before = Pixels();
  script->DrawLengthLabel(&painter, 12.5f, FPoint{10, 10});
  EXPECT_EQ(Differing(before, Pixels()), 0);
  g_sysAttr.m_words[751] = 1;
  script->DrawLengthLabel(&painter, 12.5f, FPoint{10, 10});
  EXPECT_GT(Differing(before, Pixels()), 0);
  script->DrawLengthLabel(&painter, 12.5f, FPoint{10, 10});
  EXPECT_EQ(Differing(before, Pixels()), 0);
}

TEST_F(RubberBandTest, VertexMoveAndStretchPlaceTheSelectedPoint) {
  SetCurve(*this, *script);
  const int32_t anchor[2] = {200, 150};
  script->SetFeedbackMode(&painter, 4, anchor);
  script->DrawFeedback(&context, 4, 200, 100);  // world (20, 20)
  EXPECT_EQ(script->GetShape(0)->present[2], (FPoint{20, 20}));
  EXPECT_EQ(script->GetShape(0)->present[0], (FPoint{8, 10}));
  EXPECT_GT(script->m_length, 24.0f);

  script->SetShape(kGeomSmoothCurve, 5, script->GetShape(0)->initial);
  FPoint pick{20, 12};
  script->FindNearestVertex(0, &pick);
  script->SetFeedbackMode(&painter, 6, anchor);
  script->DrawFeedback(&context, 6, 200, 100);
  const FeedbackShape& s = *script->GetShape(0);
  EXPECT_NEAR(s.present[2].x, 20, 1e-3);
  EXPECT_NEAR(s.present[2].y, 20, 1e-3);
  EXPECT_EQ(s.present[0], (FPoint{8, 10}));   // both ends stay
  EXPECT_EQ(s.present[4], (FPoint{32, 12}));
  // The points between moved with the stretch: (14, 14) lies between the first
  // point and the vertex, and is scaled with them.
  EXPECT_NE(s.present[1], (FPoint{14, 14}));
}

TEST_F(RubberBandTest, ElementMoveCarriesTheElementWithTheMouse) {
  const int32_t anchor[2] = {100, 140};
  context.SetFeedbackFromElement(8, anchor, Element());
  // The drag starts at the centre of the element's box, (10, 15.5).
  const FPoint centre = World(script->m_anchor[0], script->m_anchor[1]);
  EXPECT_NEAR(centre.x, 10, 0.1);
  EXPECT_NEAR(centre.y, 15.5, 0.1);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(script->m_element), 2);
  script->DrawFeedback(&context, 8, script->m_anchor[0] + 50, script->m_anchor[1]);  // 5 cm right
  FPoint moved;
  CExpansion x;
  g_geometry.Expand(g_geometry.GetComponents(script->m_element, 2, 2), x);
  ASSERT_TRUE(x.HasArrays());
  EXPECT_NEAR(x.points[0], 14, 0.15);
  EXPECT_NEAR(x.points[1], 16, 0.15);
  script->DrawFeedback(&context, -8, 0, 0);
  (void)moved;
}

// All figures at once, as a person checks them.
TEST_F(RubberBandTest, PictureOfEveryFigure) {
  for (const ModeRow& row : kModes) {
    SCOPED_TRACE(row.name);
    script->Reset();
    if (row.mode != 8) script->SetFeedbackMode(&painter, row.mode, row.anchor);
    else context.SetFeedbackFromElement(8, row.anchor, Element());
    if (row.setup) row.setup(*this, *script);
    if (row.mode == 8) script->m_element = Element();
    script->DrawFeedback(&context, static_cast<int16_t>(-row.mode), 0, 0);
    script->DrawFeedback(&context, row.mode, row.anchor[0] + 60, row.anchor[1] + 40);
    script->SetFeedbackMode(&painter, 0, nullptr);
  }
  ASSERT_TRUE(device->WritePng(OutputPath("rubber_band.png")));
}

}  // namespace
