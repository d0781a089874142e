// The started program's main view paints the marker through its tool stack: the
// pieces of the shown bed, the fabric with its selvedges, the used length, the plaid
// grid and the alignment lines. The picture is kept for a look.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vk_pexa_test
