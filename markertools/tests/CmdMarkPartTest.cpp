// The default marking tool: its painting of the marker on the main view's raster (the
// alignment lines where the options put them, the carried pieces left to the running
// tool), and the pieces the main view hands it carried, dropped and pushed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base/FileStream.h"
#include "devices/DevManager.h"
#include "devices/Plotter.h"
#include "marker/LayerBeds.h"
#include "marker/LayerParts.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "markertools/CmdDrag.h"
#include "markertools/CmdMarkPart.h"
#include "markertools/CmdPartsCopy.h"
#include "markertools/tests/ToolKit.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPainting.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/MainViewRaster.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/ui/Display.h"
#include "platform/ui/Input.h"
#include "platform/ui/WinDefs.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

class CmdMarkPartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    ASSERT_TRUE(raster.Open(400, 300, WorldRect{-20, -20, 220, 140}));
  }
  void TearDown() override {
    g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kHorizontalLines, 0);
    g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kVerticalLine, 0);
    g_markerFile.Reset();
  }
  void Paint(markertools::CCmdMarkPart& tool) {
    raster.Clear(RGB(0, 0, 0));
    tool.Draw(&raster.painter);
  }
  COLORREF At(float x, float y) { return raster.At(x, y); }

  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  wstest::MainViewRaster raster;
};

TEST_F(CmdMarkPartTest, AlignmentLines) {
  g_markerFile.CreateLayers(1, 100, 200);
  g_markerFile.SetCurrentLayerNumber(1);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  ASSERT_NE(layer, nullptr);
  g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kHorizontalLines, 1);
  g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kVerticalLine, 1);
  // A line up to one unit above the width is drawn, one further up is not.
  g_markerWorkspace.SetHorizontalLinePositions(50, 101, 101.5f);
  g_markerWorkspace.SetVerticalLinePosition(30);
  markertools::CCmdMarkPart tool;
  Paint(tool);
  EXPECT_EQ(At(150, 50), kRed);
  EXPECT_EQ(At(150, 101), kRed);
  EXPECT_NE(At(150, 101.5f), kRed);
  EXPECT_EQ(At(30, 25), kRed);
  // On a parallelogram the vertical line leans with the fabric's start side.
  layer->SetFabricShape(1);
  layer->SetSkewAngle(45);
  Paint(tool);
  EXPECT_EQ(At(55, 25), kRed);
  EXPECT_NE(At(30, 25), kRed);
  // Switched off, neither is drawn.
  g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kHorizontalLines, 0);
  g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kVerticalLine, 0);
  Paint(tool);
  EXPECT_NE(At(150, 50), kRed);
  EXPECT_NE(At(55, 25), kRed);
}

TEST_F(CmdMarkPartTest, CarriedPiecesAreLeftToTheRunningTool) {
  BuildSampleMarker(g_markerFile);
  g_markerFile.SetCurrentLayerNumber(1);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  ASSERT_NE(layer, nullptr);
  const DeviceRect device{0, 0, raster.Width(), raster.Height()};
  const WorldRect world{0, 0, layer->GetLength(), layer->GetWidth()};
  raster.painter.SetMapping(0, &device, &world);
  CPlacedPiece* piece = layer->GetPieces().GetAt(0);
  ASSERT_NE(piece, nullptr);
  FPoint centre{};
  piece->GetBoxCenter(&centre);
  auto count = [&] {
    // The pixels inside the piece's box that are not background.
    CBoundBox box = piece->GetBoundingBox();
    int n = 0;
    for (float x = box.xmin; x <= box.xmax; x += (box.xmax - box.xmin) / 40)
      for (float y = box.ymin; y <= box.ymax; y += (box.ymax - box.ymin) / 40)
        if (At(x, y) != RGB(0, 0, 0)) ++n;
    return n;
  };
  markertools::CCmdMarkPart tool;
  Paint(tool);
  const int shown = count();
  EXPECT_GT(shown, 0);
  tool.Selection().Add(piece);
  Paint(tool);
  EXPECT_LT(count(), shown);
}

// The sample marker painted near enough for the length marks' texts to be letters,
// with every line the view shows; written to pictures/ in the preview and the plain
// view.
class PaintedSampleTest : public CmdMarkPartTest {
 protected:
  static constexpr int kWidth = 1280, kHeight = 1120;  // 8 pixels a centimetre

  void SetUp() override {
    CmdMarkPartTest::SetUp();
    ASSERT_TRUE(view.Open(kWidth, kHeight, WorldRect{-5, -5, 155, 135}));
    // The output settings of a program folder without them: what the preview plots.
    g_markerWorkspace.LoadOptions();
    BuildSampleMarker(g_markerFile);
    g_markerFile.SetCurrentLayerNumber(1);
    layer = GetCurrentMarkerLayer();
    ASSERT_NE(layer, nullptr);
    auto mark = std::make_unique<CLengthMark>();
    mark->m_kind = 1;
    mark->m_position = 120;
    mark->m_firstText = CString("LAY 1");
    mark->m_secondText = CString("LAY 2");
    layer->GetLengthMarks().Insert(-1, std::move(mark));
    layer->SetFabricOption(1);
    g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kHorizontalLines, 1);
    g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kVerticalLine, 1);
    g_markerWorkspace.SetHorizontalLinePositions(60, 200, 200);
    g_markerWorkspace.SetVerticalLinePosition(140);
    auto* plotter = new CPlotter;
    plotter->m_name = "Preview sheets";
    plotter->m_paperLength = 40;
    plotter->m_paperWidth = 50;
    g_devManager.AddPlotter(plotter);
    const int16_t kind = g_devManager.GetPlotterKind();
    g_devManager.SelectPlotterKind(1);
    g_devManager.SetCurrentPlotter("Preview sheets");
    g_devManager.SelectPlotterKind(kind);
  }
  void TearDown() override {
    g_devManager.DeletePlotter("Preview sheets");
    g_markerWorkspace.SetPreviewMode(false);
    CmdMarkPartTest::TearDown();
  }
  void PaintView(markertools::CCmdMarkPart& tool) {
    view.Clear(RGB(0, 0, 0));
    tool.Draw(&view.painter);
  }
  void Write(const char* name) {
    auto* device = dynamic_cast<CRasterDevice*>(view.dc.GetDevice());
    ASSERT_NE(device, nullptr);
    std::filesystem::create_directories("pictures");
    EXPECT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / name).string()));
  }
  // Pixels of the colour in a world box.
  int CountIn(float x0, float y0, float x1, float y1, COLORREF colour) {
    int n = 0;
    for (float x = x0; x <= x1; x += 0.125f)
      for (float y = y0; y <= y1; y += 0.125f) n += view.At(x, y) == colour;
    return n;
  }

  wstest::MainViewRaster view;
  CMarkerLayer* layer = nullptr;
};

TEST_F(PaintedSampleTest, LengthMarkTextsBesideTheirLine) {
  markertools::CCmdMarkPart tool;
  PaintView(tool);
  Write("marker_view_marks.png");
  const COLORREF blue = RGB(0, 0, 255);
  EXPECT_EQ(view.At(120, 20), blue);
  // Each text in blue just before and just after the line, around half the width.
  EXPECT_GT(CountIn(118.5f, 55, 119.6f, 65, blue), 10);
  EXPECT_GT(CountIn(120.4f, 55, 121.5f, 65, blue), 10);
  // The sample's mark of bed 1 has only its first text.
  EXPECT_GT(CountIn(34, 50, 35.1f, 70, blue), 10);
  EXPECT_EQ(CountIn(35.9f, 50, 37, 70, blue), 0);
  // Close up, the letters of both texts.
  const DeviceRect device{0, 0, kWidth, kHeight};
  const WorldRect near{112, 52, 128, 68};
  view.painter.SetMapping(0, &device, &near);
  PaintView(tool);
  Write("marker_view_marks_near.png");
}

TEST_F(PaintedSampleTest, PreviewShowsThePlotWithItsSheetLines) {
  markertools::CCmdMarkPart tool;
  const COLORREF red = RGB(255, 0, 0);
  PaintView(tool);
  // No sheets outside the preview.
  float covered[4] = {0, 0, 0, 0};
  DrawMarkerPreview(&view.painter, g_markerFile, 1, covered);
  ASSERT_LT(covered[0], covered[2]);
  const float sheet = covered[0] + 40;
  ASSERT_LT(sheet, covered[2]);
  PaintView(tool);
  EXPECT_NE(view.At(sheet, 100), red);
  g_markerWorkspace.SetPreviewMode(true);
  PaintView(tool);
  Write("marker_view_preview.png");
  EXPECT_EQ(view.At(sheet, 100), red);
  EXPECT_EQ(view.At(covered[0] + 20, covered[1] + 50), red);
  // The plotted pieces are in the foreground colour.
  EXPECT_GT(CountIn(covered[0] + 1, 1, covered[2], 40, RGB(255, 255, 255)), 100);
  // The length marks stay over the preview.
  EXPECT_EQ(view.At(120, 20), RGB(0, 0, 255));
}

}  // namespace

// ---- carrying, dropping and pushing pieces handed over by the main view

namespace {

using markertools::CCmdMarkPart;

class MarkToolTest : public tooltest::ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    g_markerWorkspace.SetActiveView(&raster);
    SetMarkerToolMaker(&maker);
  }
  void TearDown() override {
    SetMarkerToolMaker(nullptr);
    g_markerWorkspace.SetActiveView(nullptr);
    UiInput::Key(VK_CONTROL, false);
    ToolTest::TearDown();
  }
  std::string MarkerBytes() {
    CFileStream out;
    out.OpenMemory();
    if (g_markerFile.Save(out) != 0) return "<failed>";
    const auto bytes = out.Writer()->Bytes();
    return std::string(bytes.begin(), bytes.end());
  }
  // A waiting piece taken into the view as the main view takes it: put on the bed at
  // the view's centre (150, 50), then handed to the stack at that point.
  CPlacedPiece* Take(CPlacedPiece* piece) {
    g_markerFile.CancelPending();
    const FPoint c = Centre(piece);
    Layer()->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(150 - c.x, 50 - c.y));
    Layer()->RecordPieceAction(piece, std::make_unique<CPieceBedAction>(1));
    CPlacedPieceList pieces;
    pieces.Add(piece);
    const CPoint at = Dev(150, 50);
    EXPECT_TRUE(stack.BeginDrag(Ctx(), pieces, at.x, at.y));
    return piece;
  }
  void Event(int kind, float x, float y, int value = 0) {
    const CPoint p = Dev(x, y);
    stack.OnEvent(Ctx(), kind, value, p.x, p.y);
  }
  CCmdMarkPart* Top() { return dynamic_cast<CCmdMarkPart*>(stack.Top()); }
  // A 20 x 10 waiting piece.
  CPlacedPiece* Waiting() { return AddBox(250, 110, 270, 120, 0); }

  markertools::CMarkToolMaker maker;
  CMarkCmdStack stack{maker};
};

TEST_F(MarkToolTest, CarryClickReleaseAndOneUndo) {
  CPlacedPiece* piece = Waiting();
  CPlacedPieceList more;
  more.Add(AddBox(250, 130, 260, 140, 0));
  // The bed statistics the drop refreshes are recomputed from the pieces after the undo.
  Layer()->Beds().RecalcStatistics();
  const std::string original = MarkerBytes();
  Take(piece);
  ASSERT_NE(Top(), nullptr);
  EXPECT_EQ(Top()->GetState(), CCmdMarkPart::kDragging);
  EXPECT_TRUE(Top()->IsHandOver());
  EXPECT_FALSE(stack.IsIdleMarkTool());
  // A second hand-over while this one carries is refused.
  EXPECT_FALSE(stack.BeginDrag(Ctx(), more, 10, 10));
  EXPECT_EQ(stack.GetLastMessage(), MarkerText(40903));
  EXPECT_NE(Top()->GetSubTool(), nullptr);
  Event(EV_MOVE, 200, 60);
  Event(EV_MOVE, 200, 60);
  Event(EV_LDOWN, 200, 60);
  EXPECT_EQ(Top()->GetState(), CCmdMarkPart::kDropped);
  const int changes = g_markerWorkspace.GetChangeCount();
  Event(EV_LUP, 200, 60);
  EXPECT_NEAR(Centre(piece).x, 200, 0.6);
  EXPECT_NEAR(Centre(piece).y, 60, 0.6);
  EXPECT_EQ(piece->GetBedNumber(), 1);
  EXPECT_EQ(Layer()->GetPending().GetSize(), 0);
  EXPECT_EQ(g_markerWorkspace.GetChangeCount(), changes + 1);
  // The tool is done: a fresh idle one lies at the bottom.
  EXPECT_TRUE(stack.IsIdleMarkTool());
  EXPECT_EQ(stack.GetCount(), 1);
  ASSERT_EQ(g_markerFile.Undo(), 0);
  Layer()->Beds().RecalcStatistics();
  EXPECT_TRUE(MarkerBytes() == original);
}

TEST_F(MarkToolTest, RightClickDuringTheDragPutsThePiecesBack) {
  CPlacedPiece* piece = Waiting();
  Take(piece);
  Event(EV_MOVE, 200, 60);
  Event(EV_RDOWN, 200, 60);
  EXPECT_EQ(piece->GetBedNumber(), 0);
  EXPECT_NEAR(Centre(piece).x, 260, 1e-4);
  EXPECT_EQ(Layer()->GetPending().GetSize(), 0);
  EXPECT_TRUE(stack.IsIdleMarkTool());
}

TEST_F(MarkToolTest, DropsOnAndBesideTheFabric) {
  struct Row {
    const char* name;
    FPoint at;       // where the piece's centre is dropped
    bool ctrl;       // held on the release
    FPoint centre;   // where it lies after the drop
  };
  // The neighbour covers (140, 40)-(180, 60).
  const Row rows[] = {
      {"wholly above the width: where it lies", {150, 115}, false, {150, 115}},
      {"onto the neighbour: pushed clear", {150, 62}, false, {150, 65}},
      {"onto the neighbour with Ctrl: the overlap stays", {150, 62}, true, {150, 62}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_markerFile.CreateLayers(1, kWidth, kLength);
    AddBox(140, 40, 180, 60);
    CPlacedPiece* piece = Take(Waiting());
    Event(EV_MOVE, row.at.x, row.at.y);
    Event(EV_LDOWN, row.at.x, row.at.y);
    UiInput::Key(VK_CONTROL, row.ctrl);
    const int changes = g_markerWorkspace.GetChangeCount();
    Event(EV_LUP, row.at.x, row.at.y);
    UiInput::Key(VK_CONTROL, false);
    EXPECT_NEAR(Centre(piece).x, row.centre.x, 0.6);
    EXPECT_NEAR(Centre(piece).y, row.centre.y, 0.6);
    EXPECT_EQ(g_markerWorkspace.GetChangeCount(), changes + 1);
    EXPECT_EQ(Layer()->GetPending().GetSize(), 0);
    EXPECT_TRUE(stack.IsIdleMarkTool());
  }
}

TEST_F(MarkToolTest, PushAlongTheDrawnDirection) {
  AddBox(0, 0, 40, 100);
  CPlacedPiece* piece = Take(Waiting());
  Event(EV_MOVE, 150, 50);
  Event(EV_LDOWN, 150, 50);
  Event(EV_MOVE, 120, 50);
  EXPECT_EQ(Top()->GetState(), CCmdMarkPart::kPushing);
  Event(EV_MOVE, 100, 50);
  Event(EV_LUP, 100, 50);
  EXPECT_NEAR(piece->GetBoundingBox().xmin, 40, 0.06);
  EXPECT_NEAR(Centre(piece).y, 50, 0.6);
  EXPECT_TRUE(stack.IsIdleMarkTool());
}

TEST_F(MarkToolTest, RefusedPlaidDropOfATakenPieceSendsItBack) {
  // Plaid matching to the fabric with no free crossing near the drop: the drag is
  // taken back whole, and with it the taking, so the piece is waiting again.
  g_markerWorkspace.SetMatchToFabric(true);
  CPlacedPiece* piece = AddPlaidFrame(250, 110, 0);
  Take(piece);
  Event(EV_MOVE, 102, 43);
  Event(EV_LDOWN, 102, 43);
  Event(EV_LUP, 102, 43);
  EXPECT_EQ(piece->GetBedNumber(), 0);
  EXPECT_NEAR(Centre(piece).x, 252, 1e-4);
  EXPECT_EQ(Layer()->GetPending().GetSize(), 0);
  EXPECT_TRUE(stack.IsIdleMarkTool());
}

TEST_F(MarkToolTest, AlignmentLineCursors) {
  g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kVerticalLine, 1);
  g_markerWorkspace.SetVerticalLinePosition(100);
  g_markerWorkspace.SetHorizontalLinePositions(20, 50, 80);
  struct Row {
    const char* name;
    bool horizontal;
    FPoint at;
    int cursor;
  };
  const Row rows[] = {
      {"on the vertical line", false, {101, 30}, 5},
      {"beside it", false, {104, 30}, 2},
      {"both shown: line 2 only", true, {200, 51}, 6},
      {"both shown: not line 1", true, {200, 20}, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kHorizontalLines, row.horizontal ? 1 : 0);
    Event(EV_MOVE, row.at.x, row.at.y);
    EXPECT_EQ(raster.cursor, row.cursor);
    EXPECT_TRUE(stack.IsIdleMarkTool());
  }
  g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kVerticalLine, 0);
  g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kHorizontalLines, 1);
  Event(EV_MOVE, 200, 20);
  EXPECT_EQ(raster.cursor, 6);  // alone, line 1 is tried too
}

TEST_F(MarkToolTest, ClickCarriesAPieceOfTheFabricAndAClickDropsIt) {
  CPlacedPiece* piece = AddBox(100, 20, 120, 30);
  AddBox(0, 0, 40, 100);
  Layer()->Beds().RecalcStatistics();
  const std::string original = MarkerBytes();
  // Press and release on the piece pick it; it then follows the pointer.
  Event(EV_LDOWN, 110, 25);
  EXPECT_EQ(Top()->GetState(), CCmdMarkPart::kSelecting);
  Event(EV_LUP, 110, 25);
  ASSERT_EQ(Top()->GetState(), CCmdMarkPart::kDragging);
  Event(EV_MOVE, 200, 60);
  Event(EV_MOVE, 200, 60);
  EXPECT_NEAR(Centre(piece).x, 200, 0.6);
  Event(EV_LDOWN, 200, 60);
  Event(EV_LUP, 200, 60);
  EXPECT_NEAR(Centre(piece).x, 200, 0.6);
  EXPECT_EQ(Layer()->GetPending().GetSize(), 0);
  EXPECT_TRUE(stack.IsIdleMarkTool());
  ASSERT_EQ(g_markerFile.Undo(), 0);
  Layer()->Beds().RecalcStatistics();
  EXPECT_TRUE(MarkerBytes() == original);
  // A press beside every piece picks nothing and the tool stays idle.
  Event(EV_LDOWN, 250, 80);
  Event(EV_LUP, 250, 80);
  EXPECT_TRUE(stack.IsIdleMarkTool());
  EXPECT_NEAR(Centre(piece).x, 110, 1e-4);
}

TEST_F(MarkToolTest, DeleteTakesThePieceUnderThePointerOff) {
  CPlacedPiece* piece = AddBox(100, 20, 120, 30);
  Layer()->Beds().RecalcStatistics();
  const std::string original = MarkerBytes();
  const int steps = Layer()->GetStepCount();
  // Over an empty spot: marker and history as they were.
  Event(EV_MOVE, 250, 80);
  Event(EV_KEY, 250, 80, static_cast<int>(VK_DELETE));
  EXPECT_TRUE(MarkerBytes() == original);
  EXPECT_EQ(Layer()->GetStepCount(), steps);
  // Over the piece: off the fabric in one step.
  Event(EV_MOVE, 110, 25);
  Event(EV_KEY, 110, 25, static_cast<int>(VK_DELETE));
  EXPECT_EQ(piece->GetBedNumber(), 0);
  EXPECT_EQ(Layer()->GetStepCount(), steps + 1);
  EXPECT_TRUE(stack.IsIdleMarkTool());
}

TEST_F(MarkToolTest, APressOnAnAlignmentLineDragsTheLine) {
  g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kHorizontalLines, 1);
  g_markerWorkspace.SetHorizontalLinePositions(20, 50, 80);
  AddBox(190, 45, 210, 55);  // a piece under the line is not picked
  Event(EV_LDOWN, 200, 50);
  ASSERT_NE(Top(), nullptr);
  EXPECT_EQ(Top()->GetState(), CCmdMarkPart::kLineDrag);
  EXPECT_NE(dynamic_cast<markertools::CCmdDragLineH*>(Top()->GetSubTool()), nullptr);
  EXPECT_EQ(Top()->Selection().GetCount(), 0);
  Event(EV_RDOWN, 200, 50);
  EXPECT_TRUE(stack.IsIdleMarkTool());
}

}  // namespace

// With plaid matching to pieces on a layer with placement rules and no match pending,
// a press picks the grid point of the view's pieces nearest the pointer: it becomes the
// pending (blue) match point, and only then may pieces be placed; the right button
// clears it. Without a grid point, or with the grid hidden, nothing is pending.
TEST_F(MarkToolTest, APressPicksThePlaidMatchingPointThatLetsPiecesBePlaced) {
  CPlacedPiece* piece = AddBox(100, 40, 140, 60, 1);
  CGridPointList points;
  const FPoint corners[] = {{100, 40}, {140, 60}};
  for (const FPoint& c : corners) {
    auto g = std::make_unique<CGridPoint>();
    g->SetPoint(c.x, c.y);
    points.Add(std::move(g));
  }
  piece->SetGridPoints(points);
  Layer()->GetRules().SetFlag(1);
  g_markerWorkspace.SetMatchToPiece(true);
  g_markerWorkspace.SetGridShown(true);
  g_markerWorkspace.SetMarkBlue(false);
  g_markerWorkspace.ResetMark();
  EXPECT_FALSE(stack.CheckLayer()) << "no match pending yet";
  Event(EV_LDOWN, 136, 57);
  float x = 0, y = 0;
  g_markerWorkspace.GetMarkPosition(&x, &y);
  EXPECT_EQ(x, 140);
  EXPECT_EQ(y, 60);
  EXPECT_TRUE(g_markerWorkspace.IsMarkBlue());
  EXPECT_TRUE(stack.IsIdleMarkTool()) << "the pick ends the tool";
  EXPECT_TRUE(stack.CheckLayer()) << "a pending match lets pieces be placed";
  EXPECT_GT(raster.At(140, 60) & 0xFF0000, 0u) << "the blue mark";
  // Pending: the next press selects as usual and leaves the match point.
  Event(EV_LDOWN, 20, 100);
  Event(EV_LUP, 20, 100);
  g_markerWorkspace.GetMarkPosition(&x, &y);
  EXPECT_EQ(x, 140);
  // The right button clears it.
  Event(EV_RDOWN, 20, 100);
  EXPECT_FALSE(g_markerWorkspace.IsMarkBlue());
  EXPECT_FALSE(stack.CheckLayer());
  // The grid hidden, or no grid point on the view's bed: nothing becomes pending.
  g_markerWorkspace.SetGridShown(false);
  Event(EV_LDOWN, 136, 57);
  EXPECT_FALSE(g_markerWorkspace.IsMarkBlue());
  g_markerWorkspace.SetGridShown(true);
  piece->SetGridPoints(CGridPointList());
  Event(EV_LDOWN, 136, 57);
  EXPECT_FALSE(g_markerWorkspace.IsMarkBlue());
  EXPECT_TRUE(stack.IsIdleMarkTool());
  g_markerWorkspace.SetMatchToPiece(false);
  Layer()->GetRules().SetFlag(0);
}

// The group copy's dialog is modal: events the view sends while it is open (the pointer
// leaving for the dialog) must not end the tool under it. The answer then counts, and
// the next event ends the tool.
TEST_F(MarkToolTest, TheGroupCopyOutlivesEventsWhileItsDialogIsOpen) {
  CPlacedPiece* a = AddBox(20, 20, 40, 40);
  CPlacedPiece* b = AddBox(50, 20, 70, 40);
  a->SetGroupNumber(5);
  b->SetGroupNumber(5);
  auto owned = std::make_unique<markertools::CCmdPartsCopy>();
  markertools::CCmdPartsCopy* tool = owned.get();
  int asked = 0;
  tool->SetAsk([&](markertools::GroupCopyCounts&) {
    ++asked;
    Event(EV_LEAVE, 150, 50);
    Event(EV_MOVE, 150, 60);
    EXPECT_EQ(stack.Top(), tool) << "the tool ended under its dialog";
    return false;
  });
  ASSERT_TRUE(stack.Push(Ctx(), std::move(owned)));
  Event(EV_MOVE, 30, 30);
  Event(EV_LDOWN, 30, 30);
  Event(EV_LUP, 30, 30);  // ends the selection and hands the group over
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(stack.Top(), tool);
  Event(EV_MOVE, 32, 30);
  EXPECT_TRUE(stack.IsIdleMarkTool());
}
