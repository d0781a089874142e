// The fabric shape and grid dialog with its preview, and the fabric table over the
// sample marker, and the matching's piece strip, as real windows under a private Xvfb,
// leaving their pictures under the build folder (dialogs/pictures/fabric_grid.png,
// fabric_table.png, piece_strip.png, grid_set_edit.png; one X session per process).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "marker/MarkerFile.h"
#include "markersetup/FabricGridDlg.h"
#include "markersetup/FabricTableDlg.h"
#include "markersetup/PieceStrip.h"
#include "markersetup/GridSetEdit.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceValues.h"
#include "marker/StylePiece.h"
#include "marker/StylePieceList.h"
#include "base/BoundBox.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

class StripWindow : public CWnd {};

// A main grid point at the box's middle and one extra point in its lower quarter.
void GivePictureGridPoints(CStylePiece* p, const CBoundBox& b, const int16_t groups[2], int16_t f1, int16_t f2,
                           const FPoint& offsets) {
  CGridPoint main;
  main.SetAll((b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2, offsets, groups);
  main.SetFlags(f1, f2);
  p->SetLayerMainGridPoint(1, main);
  CGridPointList extras;
  auto extra = std::make_unique<CGridPoint>();
  extra->SetAll(b.xmin + (b.xmax - b.xmin) / 4, b.ymin + (b.ymax - b.ymin) / 4, FPoint{0, 0}, groups);
  extra->SetFlags(f1, 0);
  extras.Add(std::move(extra));
  p->SetLayerGridPoints(1, extras);
}

TEST(FabricX11Test, TheGridDialogWithItsPreviewAndTheFabricTable) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server;
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&ProgramText);
  AfxSetResourceFolder(VK_PEXA_RESOURCES);
  LoadMarkerTextTable(VK_PEXA_RESOURCES "/pexastr.edt");
  g_unitSetting.SetUnit(kUnitCM);
  {
    // A parallelogram of 60 degrees with both families: cells 2.5 and 3 along the
    // length, 1, 1 and 2 across it.
    CFabricGridDlg dlg;
    FabricGridValues& v = dlg.m_values;
    v.width = 150.0f;
    v.length = 1000.0f;
    v.shape = 1;
    v.skewAngle = 60.0f;
    v.angle1 = 0;
    v.angle2 = 90;
    v.cells1 = {2.5f, 3.0f};
    v.cells2 = {1.0f, 1.0f, 2.0f};
    ASSERT_TRUE(dlg.Create(CFabricGridDlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    PumpFor(300);
    EXPECT_FALSE(FabricPreviewLines(dlg.GetPreview().GetValues()).empty());
    EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("fabric_grid").c_str()));
    dlg.DestroyWindow();
  }
  {
    BuildSampleMarker(*GetMarkerFile());
    GetMarkerFile()->LinkPieces();
    CFabricTableDlg dlg;
    ASSERT_TRUE(dlg.Create(CFabricTableDlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("fabric_table").c_str()));
    dlg.DestroyWindow();
    GetMarkerFile()->Reset();
  }
  {
    // The strip over the sample marker's style pieces of size S, the second marked,
    // each with its main grid point and one extra point.
    BuildSampleMarker(*GetMarkerFile());
    CStylePieceList pieces;
    const CMarkerStyle* style = GetMarkerFile()->GetStyle(0);
    ASSERT_NE(style, nullptr);
    for (int i = 0; i < style->GetPieceCount(); ++i) {
      CStylePiece* p = style->GetPiece(i);
      if (p->GetSizeNumber() != 1) continue;
      const CBoundBox b = p->GetOutlineBox();
      const int16_t groups[2] = {0, -1};
      GivePictureGridPoints(p, b, groups, 1, 0, FPoint{0, 0});
      pieces.Add(p);
    }
    ASSERT_GE(pieces.GetCount(), 2);
    StripWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "strip", WS_POPUP | WS_VISIBLE, CRect(0, 0, 805, 110), nullptr, 0));
    CPieceStrip strip;
    ASSERT_TRUE(strip.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 805, 110), &window, 1005));
    strip.SetPieces(pieces);
    strip.PieceInCell(1)->SetMatchMark(1, 1);
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(window.m_hWnd, Shot("piece_strip").c_str()));
    strip.DestroyWindow();
    window.DestroyWindow();
    GetMarkerFile()->Reset();
  }
  {
    // The matching work area over a stripe grid, pieces tied by their middles.
    BuildSampleMarker(*GetMarkerFile());
    // Stripes along the length (cells 2.5 and 3) and across (4 and 2), on a 150 cm fabric.
    CMarkerLayer layer;
    layer.SetWidth(150);
    const float cells1[] = {2.5f, 3.0f}, cells2[] = {4.0f, 2.0f};
    layer.GetRules().SetRotations(1, 0.0f, 2, 90.0f);
    layer.GetRules().SetSpacings(2, cells1);
    layer.GetRules().SetSpacings2(2, cells2);
    CStylePieceList pieces;
    const CMarkerStyle* style = GetMarkerFile()->GetStyle(0);
    ASSERT_NE(style, nullptr);
    float x = 0;
    for (int i = 0; i < style->GetPieceCount() && pieces.GetCount() < 3; ++i) {
      CStylePiece* p = style->GetPiece(i);
      if (p->GetSizeNumber() != 1) continue;
      // Side by side, each tied by its middle and with one extra point in its lower quarter.
      CBoundBox b;
      p->GetBoundingBox(b);
      p->Move(FPoint{b.xmin, b.ymin}, FPoint{x, 0});
      p->GetBoundingBox(b);
      x = b.xmax + 8;
      const int16_t groups[2] = {0, 0};
      GivePictureGridPoints(p, b, groups, 1, 1, FPoint{1, 1});
      pieces.Add(p);
    }
    ASSERT_GE(pieces.GetCount(), 2);
    StripWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "work area", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 420), nullptr, 0));
    CPexaGridSetEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 420), &window, 1007));
    edit.m_layer = &layer;
    edit.AddPieces(pieces);
    for (int i = 0; i < pieces.GetCount(); ++i) edit.PlaceByMainGridPoint(*pieces.GetAt(i));
    edit.SetMode(2);
    edit.ZoomToExtents();
    edit.Invalidate(TRUE);
    PumpFor(300);
    EXPECT_FALSE(StripeGridLines(layer, edit.GetPainter()->GetWorldWindow()).empty());
    EXPECT_TRUE(WriteWindowPng(window.m_hWnd, Shot("grid_set_edit").c_str()));
    edit.DestroyWindow();
    window.DestroyWindow();
    GetMarkerFile()->Reset();
  }
  FreeMarkerTextTable();
  AfxSetResourceFolder(nullptr);
}

}  // namespace
