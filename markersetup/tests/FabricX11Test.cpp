// The fabric shape and grid dialog with its preview, and the fabric table over the
// sample marker, and the matching's piece strip, as real windows under a private Xvfb,
// leaving their pictures under the build folder (dialogs/pictures/fabric_grid.png,
// fabric_table.png, piece_strip.png, grid_set_edit.png; one X session per process).
#include <cairo.h>
#include <gtest/gtest.h>

#include <map>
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

// The lines a window picture shows right across: the rows (or the columns) of which at
// least two thirds of the pixels are not the picture's background, each run of such
// neighbouring rows counted once.
struct LinesAcross {
  int rows = 0, columns = 0;
};

LinesAcross CountLinesAcross(const std::string& png) {
  LinesAcross out;
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return out;
  }
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  auto at = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF; };
  std::map<uint32_t, int> counts;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ++counts[at(x, y)];
  uint32_t background = 0;
  int most = -1;
  for (const auto& [colour, n] : counts)
    if (n > most) background = colour, most = n;
  auto runs = [&](int lines, int length, bool rows) {
    int found = 0;
    bool before = false;
    for (int i = 0; i < lines; ++i) {
      int ink = 0;
      for (int j = 0; j < length; ++j) ink += (rows ? at(j, i) : at(i, j)) != background ? 1 : 0;
      const bool line = ink * 3 >= length * 2;
      if (line && !before) ++found;
      before = line;
    }
    return found;
  };
  out.rows = runs(h, w, true);
  out.columns = runs(w, h, false);
  cairo_surface_destroy(s);
  return out;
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
  // A plaid typed with both angles 0, cells of 10 along the length and 8 across: the
  // preview draws one family across the other, and the fabric stored from it shows
  // the same in the plaid matching's work area.
  {
    CFabricGridDlg dlg;
    FabricGridValues& v = dlg.m_values;
    v.width = 150.0f;
    v.length = 1000.0f;
    v.angle1 = 0;
    v.angle2 = 0;
    v.cells1 = {10.0f};
    v.cells2 = {8.0f};
    ASSERT_TRUE(dlg.Create(CFabricGridDlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    PumpFor(300);
    const std::string shot = Shot("fabric_grid_plaid");
    ASSERT_TRUE(WriteWindowPng(dlg.GetPreview().m_hWnd, shot.c_str()));
    const LinesAcross lines = CountLinesAcross(shot);
    // The window is three repeats of the larger family (30 cm) square: two or three
    // lines of each family.
    EXPECT_GE(lines.rows, 2) << shot;
    EXPECT_GE(lines.columns, 2) << shot << ": no line crosses the fabric";
    dlg.DestroyWindow();
  }
  {
    BuildSampleMarker(*GetMarkerFile());
    CFabricRecord record;
    record.width = 150.0f;
    record.skewAngle = 90.0f;
    record.cells1 = {10.0f};
    record.cells2 = {8.0f};
    CMarkerLayer layer;
    StoreFabricRecord(record, GetMarkerFile(), layer);
    int16_t mode = 0;
    float angle = 0;
    layer.GetRules().GetRotation2(&mode, &angle);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(angle, 90.0f);
    CStylePieceList pieces;
    const CMarkerStyle* style = GetMarkerFile()->GetStyle(0);
    ASSERT_NE(style, nullptr);
    for (int i = 0; i < style->GetPieceCount() && pieces.GetCount() < 1; ++i)
      if (style->GetPiece(i)->GetSizeNumber() == 1) pieces.Add(style->GetPiece(i));
    ASSERT_EQ(pieces.GetCount(), 1);
    StripWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "work area", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 420), nullptr, 0));
    CPexaGridSetEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 420), &window, 1007));
    edit.m_layer = &layer;
    edit.AddPieces(pieces);
    edit.SetMode(2);
    edit.ZoomToExtents();
    edit.Invalidate(TRUE);
    PumpFor(300);
    const std::string shot = Shot("grid_set_edit_plaid");
    ASSERT_TRUE(WriteWindowPng(window.m_hWnd, shot.c_str()));
    const LinesAcross lines = CountLinesAcross(shot);
    EXPECT_GE(lines.rows, 2) << shot;
    EXPECT_GE(lines.columns, 2) << shot << ": no line crosses the fabric";
    edit.DestroyWindow();
    window.DestroyWindow();
    GetMarkerFile()->Reset();
  }
  FreeMarkerTextTable();
  AfxSetResourceFolder(nullptr);
}

}  // namespace
