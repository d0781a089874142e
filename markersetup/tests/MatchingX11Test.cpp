// The matching dialog on copies of the sample marker's style over a plaid fabric and
// the fold line dialog on a sample piece, as real windows under a private Xvfb driven
// with xdotool: a strip piece clicked into the work area, a plaid point set with two
// clicks and OK; a free choice picked in the fold line dialog. Pictures under the build
// folder: dialogs/pictures/plaid_match_opened.png, plaid_match_point.png,
// fold_line.png (one X session per process).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/BoundBox.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "marker/LayerParts.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceValues.h"
#include "marker/StylePiece.h"
#include "marker/StylePieceList.h"
#include "markerdialogs/FoldLineDlg.h"
#include "markersetup/MatchTable.h"
#include "markersetup/PlaidMatchDlg.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerTools.h"
#include "pattern/Shape.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Session.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace uitest;

// The screen point of a world point of the work area.
std::string WorkAreaAt(CPexaGridSetEdit& edit, const FPoint& w) {
  const CPoint d = WorldToDevice(edit.GetPainter(), w);
  return At(edit.m_hWnd, d.x, d.y);
}

// The middle of the first line of a piece, in world coordinates.
bool FirstLineMiddle(const CStylePiece& piece, FPoint* out) {
  for (int i = 0; i < piece.GetShapeCount(); ++i) {
    const CShape* s = piece.GetShape(i);
    if (s == nullptr || s->GetType() != kGeomLine) continue;
    float p[4];
    if (s->GetPoints(p) < 2) continue;
    *out = FPoint{(p[0] + p[2]) / 2, (p[1] + p[3]) / 2};
    return true;
  }
  return false;
}

int MatchPointCount(const CMatchTable* table) {
  int n = 0;
  for (int i = 0; table != nullptr && i < table->GetListCount(); ++i) n += table->GetListAt(i)->GetCount();
  return n;
}

TEST(MatchingX11Test, APlaidPointSetWithTwoClicksAndTheFoldLineDialog) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  X11Session server("1280x960x24");
  if (!server.Ready()) return;
  g_textTable.Reload();
  AfxSetTextSource(&ProgramText);
  AfxSetResourceFolder(VK_PEXA_RESOURCES);
  LoadMarkerTextTable(VK_PEXA_RESOURCES "/pexastr.edt");
  g_unitSetting.SetUnit(kUnitCM);
  BuildSampleMarker(*GetMarkerFile());
  CMarkerFile& marker = *GetMarkerFile();
  // The first fabric in use gets a plaid: 6 and 4 along the length, 5 across.
  CMarkerLayer* fabric = marker.GetUsedLayer(0);
  ASSERT_NE(fabric, nullptr);
  const float cells1[] = {6.0f, 4.0f}, cells2[] = {5.0f};
  fabric->GetRules().SetRotations(1, 0.0f, 2, 90.0f);
  fabric->GetRules().SetSpacings(2, cells1);
  fabric->GetRules().SetSpacings2(1, cells2);
  const int fabricNumber = fabric->GetLayerNumber();
  ASSERT_GT(marker.GetStyleCount(), 0);
  {
    CPlaidMatchDlg dlg;
    for (int i = 0; i < marker.GetStyleCount(); ++i) {
      auto copy = std::make_unique<CMarkerStyle>();
      copy->CopyFrom(*marker.GetStyle(i));
      dlg.AddStyle(std::move(copy));
    }
    ASSERT_TRUE(dlg.Create(CPlaidMatchDlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    ASSERT_TRUE(WaitShown(server.Name(), MarkerText(CPlaidMatchDlg::kCaption).GetString()));
    PumpFor(400);
    ASSERT_GT(dlg.GetListedPieces().GetCount(), 0) << "the sample style takes part in the first fabric";
    EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("plaid_match_opened").c_str()));

    // Plaid matching of a single piece at an end point.
    CWnd* plaid = dlg.GetDlgItem(CPlaidMatchDlg::kPlaidMatching);
    ASSERT_TRUE(ClickUntil(server.Name(), Middle(plaid->m_hWnd), [&] { return dlg.WorkArea().GetMode() == 2; }));
    // The first strip cell's piece into the work area.
    CRect strip;
    dlg.Strip().GetClientRect(&strip);
    const CRect cell = CPieceStrip::CellRect(strip, 0);
    ASSERT_TRUE(ClickUntil(server.Name(), At(dlg.Strip().m_hWnd, cell.left + 6, cell.bottom - 6),
                           [&] { return dlg.WorkArea().GetPieces().GetCount() > 0; }));
    PumpFor(300);
    // The first click on an element of the piece, the second on the fabric.
    CPexaGridSetEdit& area = dlg.WorkArea();
    FPoint on;
    ASSERT_TRUE(FirstLineMiddle(*area.GetPieces().GetAt(0), &on));
    ASSERT_TRUE(ClickUntil(server.Name(), WorkAreaAt(area, on), [&] { return area.GetClickState() == 2; }));
    CRect client;
    area.GetClientRect(&client);
    ASSERT_TRUE(ClickUntil(server.Name(), At(area.m_hWnd, client.right - 40, client.bottom - 40),
                           [&] { return MatchPointCount(dlg.GetMatchTable()) > 0; }));
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("plaid_match_point").c_str()));
    // OK runs the matching pass over the copies.
    CWnd* ok = dlg.GetDlgItem(IDOK);
    INT_PTR result = 0;
    ASSERT_TRUE(ClickUntil(server.Name(), Middle(ok->m_hWnd), [&] { return DialogEnded(dlg.m_hWnd, &result); }));
    EXPECT_EQ(result, IDOK);
    int tied = 0;
    for (int s = 0; s < dlg.GetStyleCount(); ++s)
      for (int i = 0; i < dlg.GetStyle(s)->GetPieceCount(); ++i) {
        const CStylePiece* p = dlg.GetStyle(s)->GetPiece(i);
        CGridPoint main;
        p->GetLayerMainGridPoint(fabricNumber, &main);
        const CGridPointList* extras = p->GetLayerGridPointList(fabricNumber);
        tied += main.IsActive() ? 1 : 0;
        for (int k = 0; extras != nullptr && k < extras->GetSize(); ++k) tied += extras->GetAt(k)->IsActive() ? 1 : 0;
      }
    EXPECT_GT(tied, 0) << "the plaid point reached the style pieces";
    if (dlg.m_hWnd != nullptr) dlg.DestroyWindow();
  }
  {
    // The fold line dialog on the sample style's first piece in every size, a free
    // choice clicked on one of its lines.
    const CMarkerStyle* style = marker.GetStyle(0);
    const int32_t pieceNumber = style->GetPiece(0)->GetPieceNumber();
    // The sample's elements are unnumbered: number them as a pattern file does.
    for (int i = 0; i < style->GetPieceCount(); ++i)
      for (int k = 0; k < style->GetPiece(i)->GetShapeCount(); ++k) style->GetPiece(i)->GetShape(k)->m_id = k + 1;
    CFoldLineDlg dlg;
    dlg.SetPieces(style->GetPieces(), pieceNumber);
    ASSERT_GT(dlg.GetCopyCount(), 0);
    ASSERT_TRUE(dlg.Create(CFoldLineDlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    ASSERT_TRUE(WaitShown(server.Name(), MarkerText(CFoldLineDlg::kCaption).GetString()));
    PumpFor(300);
    CWnd* free = dlg.GetDlgItem(CFoldLineDlg::kFreeChoice);
    ASSERT_TRUE(ClickUntil(server.Name(), Middle(free->m_hWnd), [&] { return dlg.FreeChoice(); }));
    FPoint on;
    ASSERT_TRUE(FirstLineMiddle(*dlg.FirstCopy(), &on));
    CFoldLineView& view = dlg.View();
    view.Remap();
    const CPoint d = view.ToDevice(on);
    ASSERT_TRUE(ClickUntil(server.Name(), At(view.m_hWnd, d.x, d.y),
                           [&] { return dlg.FirstCopy()->GetOutlineSetting() > 0; }));
    PumpFor(300);
    EXPECT_TRUE(WriteWindowPng(dlg.m_hWnd, Shot("fold_line").c_str()));
    dlg.DestroyWindow();
  }
  marker.Reset();
  FreeMarkerTextTable();
  AfxSetResourceFolder(nullptr);
}

}  // namespace
