// The started program's main view paints the marker through its tool stack: the
// pieces of the shown bed, the fabric with its selvedges, the used length, the plaid
// grid and the alignment lines, or only the cutting paths with the cut information on.
// The picture is kept for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "marker/LayerParts.h"
#include "marker/LayerQueries.h"
#include "marker/PlacedPiece.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerToolSlot.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"
#include "draw/DevicePainter.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ProgramProcess.h"

namespace vk_pexa_test {
namespace {

class PexaPaintingTest : public PexaTest {};

TEST_F(PexaPaintingTest, TheMainViewPaintsTheMarker) {
  ASSERT_TRUE(StartPexa());
  CPexaView* view = View();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetToolStack(), nullptr) << "the view made no tool stack";
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  BuildSampleMarker(*GetMarkerFile(), 6);
  GetMarkerFile()->SetCurrentLayerNumber(1);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  ASSERT_NE(layer, nullptr);
  ASSERT_GT(layer->GetPieceCount(), 0);
  layer->Beds().RecalcStatistics();
  layer->SetFabricOption(1);  // both selvedges marked
  ws->SetCutInfoShown(false);  // the whole marker, not only the cutting paths
  ws->SetMatchToFabric(true);
  ws->SetGridShown(true);
  const float spacings[] = {10, 20};
  layer->GetRules().SetSpacings(2, spacings);
  layer->GetRules().SetSpacings2(2, spacings);
  ws->SetDisplayOption(CMarkerWorkspace::kHorizontalLines, 1);
  ws->SetDisplayOption(CMarkerWorkspace::kVerticalLine, 1);
  const float width = layer->GetWidth();
  ws->SetHorizontalLinePositions(width / 4, width / 2, width + 5);
  ws->SetVerticalLinePosition(layer->Beds().GetBedLength(1) / 3);
  view->ZoomToFit(1);
  ASSERT_TRUE(view->WritePicture((vk_process::PictureFolder() + "/pexa_painted_grid.png").c_str()));
  ws->SetGridShown(false);
  ASSERT_TRUE(view->WritePicture((vk_process::PictureFolder() + "/pexa_painted_view.png").c_str()));

  // The view's paint on a raster of its size, read back at marker points.
  CRect client;
  view->GetClientRect(&client);
  CClientDC screen(view);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  CBitmap canvas;
  ASSERT_TRUE(canvas.CreateCompatibleBitmap(&screen, client.Width(), client.Height()));
  dc.SelectObject(&canvas);
  dc.FillSolidRect(&client, view->GetBackColor());
  CDevicePainter* painter = view->GetPainter();
  CDC* held = painter->GetDC();
  painter->AttachDC(&dc);
  view->GetToolStack()->Draw(painter);
  painter->AttachDC(held);
  auto at = [&](float x, float y) {
    const CPoint p = WorldToDevice(painter, FPoint{x, y});
    return dc.GetPixel(p.x, p.y);
  };
  const WorldRect& shown = painter->GetWorldWindow();
  const float length = 2 * std::fmin((shown.x0 + shown.x1) / 2, layer->GetLength() / 2);
  EXPECT_EQ(at(length / 2, 0), RGB(0, 255, 0)) << "the lower selvedge";
  EXPECT_EQ(at(length / 2, width), RGB(0, 255, 0)) << "the upper selvedge";
  EXPECT_EQ(at(length / 2, width / 4), RGB(255, 0, 0)) << "a horizontal alignment line";
  const float used = layer->Beds().GetBedLength(1);
  ASSERT_GT(used, 0);
  EXPECT_EQ(at(used, width * 0.9f), ContrastColour(view->GetBackColor())) << "the used-length line";

  // The cut information from its command shows only the pieces' cutting paths: no
  // selvedges, alignment lines or used length; run again, the marker is back.
  auto repaint = [&] {
    dc.FillSolidRect(&client, view->GetBackColor());
    painter->AttachDC(&dc);
    view->GetToolStack()->Draw(painter);
    painter->AttachDC(held);
  };
  ASSERT_EQ(Frame()->DispatchMarkerCommand(22964), pexa::CMainFrame::Reach::kEntry);
  repaint();
  EXPECT_NE(at(length / 2, 0), RGB(0, 255, 0));
  EXPECT_NE(at(length / 2, width / 4), RGB(255, 0, 0));
  EXPECT_NE(at(used, width * 0.9f), ContrastColour(view->GetBackColor()));
  ASSERT_EQ(Frame()->DispatchMarkerCommand(22964), pexa::CMainFrame::Reach::kEntry);
  repaint();
  EXPECT_EQ(at(length / 2, 0), RGB(0, 255, 0));
  ws->SetMatchToFabric(false);
  ws->SetGridShown(false);
  ws->SetDisplayOption(CMarkerWorkspace::kHorizontalLines, 0);
  ws->SetDisplayOption(CMarkerWorkspace::kVerticalLine, 0);
}

// A piece taken by hand is carried by a marking tool of its own from the view's
// centre; the right button ends the carrying and the piece is waiting again where it
// was, with nothing left in the open step.
TEST_F(PexaPaintingTest, APieceTakenByHandIsCarriedUntilTheRightButton) {
  ASSERT_TRUE(StartPexa());
  ASSERT_EQ(0, GetMarkerWorkspace()->LoadMarker((m_folder / "Data/Samples.pxm").c_str()));
  GetMarkerFile()->SetCurrentLayerNumber(1);
  GetMarkerFile()->SetCurrentStyleIndex(0);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  CPlacedPieceList pieces;
  CLayerQueries(*layer).SelectPieces(0, 0, pieces, 0);
  CPlacedPiece* piece = nullptr;
  for (int i = 0; i < pieces.GetCount() && piece == nullptr; ++i)
    if (pieces.GetAt(i)->GetBedNumber() == 0) piece = pieces.GetAt(i);
  ASSERT_NE(piece, nullptr);
  FPoint before{}, after{};
  piece->GetGrainLineCenter(&before);
  ASSERT_TRUE(View()->TakePiece(piece));
  CMarkerToolSlot* stack = View()->GetToolStack();
  ASSERT_NE(stack, nullptr);
  EXPECT_FALSE(stack->IsIdleMarkTool());
  EXPECT_EQ(piece->GetBedNumber(), View()->GetBed());
  EXPECT_GT(layer->GetPending().GetSize(), 0);
  CDevicePainter* painter = View()->GetPainter();
  stack->OnEvent(painter, kToolEventRightDown, 0, 10, 10);
  View()->ReleasePainterDC();
  piece->GetGrainLineCenter(&after);
  EXPECT_TRUE(stack->IsIdleMarkTool());
  EXPECT_EQ(piece->GetBedNumber(), 0);
  EXPECT_NEAR(after.x, before.x, 0.01f);
  EXPECT_NEAR(after.y, before.y, 0.01f);
  EXPECT_EQ(layer->GetPending().GetSize(), 0);
  EXPECT_FALSE(GetMarkerFile()->CanUndo());
}

// Several waiting pieces taken together come one by one: the first is carried, and
// the drop of each brings the next onto the mouse at the drop point; a drop beside
// the fabric packs the ones still to come next to it, as one undo step.
TEST_F(PexaPaintingTest, PiecesTakenTogetherComeOneByOneOrArePackedBesideTheFabric) {
  ASSERT_TRUE(StartPexa());
  for (const bool beside : {false, true}) {
    SCOPED_TRACE(beside ? "dropped above the fabric" : "dropped on the fabric");
    ASSERT_EQ(0, GetMarkerWorkspace()->LoadMarker((m_folder / "Data/Samples.pxm").c_str()));
    GetMarkerFile()->SetCurrentLayerNumber(1);
    GetMarkerFile()->SetCurrentStyleIndex(0);
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    layer->Beds().RecalcStatistics();
    View()->FitToExtent();
    CPlacedPieceList all, waiting;
    CLayerQueries(*layer).SelectPieces(0, 0, all, 0);
    for (int i = 0; i < all.GetCount() && waiting.GetCount() < 2; ++i)
      if (all.GetAt(i)->GetBedNumber() == 0) waiting.Add(all.GetAt(i));
    ASSERT_EQ(waiting.GetCount(), 2);
    CPlacedPiece* first = waiting.GetAt(0);
    CPlacedPiece* second = waiting.GetAt(1);
    CPlacedPieceList taken;
    taken.Copy(waiting);
    ASSERT_TRUE(View()->TakePieces(taken));
    CMarkerToolSlot* stack = View()->GetToolStack();
    ASSERT_FALSE(stack->IsIdleMarkTool());
    // The larger comes first; the other waits in the view's list.
    CPlacedPiece* carried = first->GetBedNumber() > 0 ? first : second;
    CPlacedPiece* next = carried == first ? second : first;
    ASSERT_GT(carried->GetBedNumber(), 0);
    EXPECT_EQ(next->GetBedNumber(), 0);
    EXPECT_EQ(View()->GetTakingQueue().GetCount(), 1);

    const float x = layer->Beds().GetBedLength(1) + 60.0f;
    const float y = beside ? layer->GetWidth() + 40.0f : layer->GetWidth() / 2;
    CDevicePainter* painter = View()->GetPainter();
    const CPoint at = WorldToDevice(painter, FPoint{x, y});
    for (const int kind : {kToolEventMove, kToolEventMove, kToolEventLeftDown, kToolEventLeftUp})
      stack->OnEvent(painter, kind, 0, kind == kToolEventMove ? at.x : at.x + 1, at.y);
    View()->ReleasePainterDC();
    EXPECT_GT(carried->GetBedNumber(), 0);
    EXPECT_TRUE(GetMarkerFile()->CanUndo());
    EXPECT_EQ(View()->GetTakingQueue().GetCount(), 0);
    if (beside) {
      // Both lie above the width, side by side, and the tool is done.
      EXPECT_TRUE(stack->IsIdleMarkTool());
      EXPECT_GT(next->GetBedNumber(), 0);
      EXPECT_GT(std::min(carried->GetBoundingBox().ymin, next->GetBoundingBox().ymin), layer->GetWidth());
      EXPECT_EQ(layer->GetPending().GetSize(), 0);
    } else {
      // The next one is on the mouse at the drop point, pending; the right button
      // sends it back and leaves the first placed.
      EXPECT_FALSE(stack->IsIdleMarkTool());
      EXPECT_GT(next->GetBedNumber(), 0);
      EXPECT_GT(layer->GetPending().GetSize(), 0);
      painter = View()->GetPainter();
      stack->OnEvent(painter, kToolEventRightDown, 0, at.x, at.y);
      View()->ReleasePainterDC();
      EXPECT_TRUE(stack->IsIdleMarkTool());
      EXPECT_EQ(next->GetBedNumber(), 0);
      EXPECT_GT(carried->GetBedNumber(), 0);
    }
    ASSERT_EQ(GetMarkerFile()->Undo(), 0);
    EXPECT_EQ(carried->GetBedNumber(), 0);
    EXPECT_EQ(next->GetBedNumber(), 0);
  }
}

}  // namespace
}  // namespace vk_pexa_test
