// These dialogs and the main tool bar on a private X server, each written to a picture
// (pictures/ in the test's folder) while it is on the screen: the pad, the piece cut
// preview with a ratio line and with a two-point line, the gap preview of a turned
// piece, the save dialog, the option dialogs and the tool bar with its three lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerdialogs/MarkerToolBars.h"
#include "markerdialogs/OptionDlgs.h"
#include "markerdialogs/PieceCutDlg.h"
#include "markerdialogs/PieceGapDlg.h"
#include "markerdialogs/RotateFlipPad.h"
#include "markerdialogs/SaveMarkDlg.h"
#include "markerdialogs/ValueInputDlg.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/App.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Frame.h"
#include "testkit/MarkerSamples.h"
#include "testkit/OutsideTool.h"
#include "testkit/ProgramProcess.h"
#include "testkit/ScopedProgramFolder.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace {

using namespace uitest;

class MarkerToolDialogsX11Test : public ::testing::Test {
 protected:
  // Runs the dialog; `drive` acts on it once it is on the screen, then the screen is
  // written to `picture` and the dialog ended.
  void Show(CDialog& dlg, const char* picture, const std::function<void(HWND)>& drive = nullptr) {
    DialogScript script;
    bool shot = false;
    script.Then([&](HWND h) {
      PumpFor(500);
      if (drive) drive(h);
      PumpFor(500);
      shot = WriteScreenPng(server->Name(), vk_process::PictureFolder() + "/" + picture);
      ::EndDialog(h, IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_TRUE(shot) << picture;
  }
  std::unique_ptr<Xvfb> server;
};

TEST_F(MarkerToolDialogsX11Test, TheDialogsAndTheToolBarOnTheScreen) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  server = std::make_unique<Xvfb>("1024x768x24");
  ASSERT_TRUE(server->Ok()) << "no X server could be started";
  setenv("DISPLAY", server->Name().c_str(), 1);
  unsetenv("VK_DISPLAY");
  InitDisplay(DisplayKind::kAuto);
  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  ASSERT_TRUE(folder.Ok());
  AfxSetResourceFolder(VK_PEXA_RESOURCES);
  // The texts as the program takes them: its own table before the shared one.
  LoadMarkerTextTable(VK_PEXA_RESOURCES "/pexastr.edt");
  AfxSetTextSource(&MarkerTextSource);
  MessageBoxHook::SetEcho(false);
  BuildSampleMarker(g_markerFile);
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  ws->LoadOptions();
  CPlacedPiece* piece = nullptr;
  const CPlacedPieceList& pieces = g_markerFile.GetCurrentLayer()->GetPieces();
  for (int i = 0; i < pieces.GetCount() && !piece; ++i)
    if (pieces.GetAt(i)->GetBedNumber() == 1) piece = pieces.GetAt(i);
  ASSERT_NE(piece, nullptr);
  {
    CWinApp app("Pexa");

    CRotateFlipPad pad;
    Show(pad, "marker_pad.png");

    CPieceCutDlg ratio;
    ratio.m_pPiece = piece;
    Show(ratio, "marker_cut_ratio.png", [](HWND h) {
      SetWindowText(GetDlgItem(h, 1046), "0.25");
      Click(GetDlgItem(h, 1039));
    });
    CPieceCutDlg through;
    through.m_pPiece = piece;
    Show(through, "marker_cut_two_points.png", [&](HWND h) {
      Click(GetDlgItem(h, CPieceCutDlg::kTwoPoints));
      CPieceCutPreview& p = static_cast<CPieceCutDlg*>(CWnd::FromHandlePermanent(h))->m_preview;
      const CBoundBox& box = p.PieceBox();
      const float w = box.xmax - box.xmin, ht = box.ymax - box.ymin;
      for (FPoint at : {FPoint{box.xmin + 0.2f * w, box.ymin + 0.3f * ht}, FPoint{box.xmin + 0.7f * w, box.ymin + 0.6f * ht}}) {
        const CPoint d = p.ToDevice(at);
        p.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(d.x, d.y));
      }
    });

    // The gap preview of the piece turned by 90 degrees and flipped.
    CPlacedPiece turned;
    const FPoint grain[2] = {{5, 2}, {5, 18}};
    turned.SetGrainLine(2, grain);
    CPieceTransform t(90.0f);
    t.SetFlip(1);
    turned.SetTransform(t);
    CPointArray own;
    for (FPoint p : {FPoint{0, 0}, FPoint{12, 0}, FPoint{12, 16}, FPoint{6, 22}, FPoint{0, 16}, FPoint{0, 0}}) own.Add(p.x, p.y);
    CPointArray gapped;
    for (FPoint p : {FPoint{-1, -1}, FPoint{13, -1}, FPoint{13, 16.5f}, FPoint{6, 23.5f}, FPoint{-1, 16.5f}, FPoint{-1, -1}})
      gapped.Add(p.x, p.y);
    CPieceGapDlg::ToPlacement(turned, false, own);
    CPieceGapDlg::ToPlacement(turned, false, gapped);
    turned.SetOutline(gapped.GetSize(), gapped.GetData());
    turned.SetOutline2(own.GetSize(), own.GetData());
    CPieceGapDlg gap;
    gap.m_pPiece = &turned;
    gap.m_fSides[0] = gap.m_fSides[1] = gap.m_fSides[2] = gap.m_fSides[3] = 1.0f;
    Show(gap, "marker_gap.png");

    CSaveMarkDlg save;
    Show(save, "marker_save.png");
    CRightButtonDlg right;
    Show(right, "marker_right_button.png");
    CDistanceToolDlg distance;
    Show(distance, "marker_distance.png");
    CShowTypeDlg showType(ws);
    Show(showType, "marker_show_type.png");
    CValueInputDlg value;
    value.m_nMode = CValueInputDlg::kCopies;
    Show(value, "marker_value_input.png");

    // The main tool bar on a frame, its lists filled from the sample marker.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "Pexa", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(10, 10, 1010, 300), nullptr, 0));
    CMarkerToolBar bar;
    ASSERT_TRUE(bar.CreateBar(frame, ws));
    frame->RecalcLayout();
    ws->RefreshSelectors();
    frame->ShowWindow(SW_SHOW);
    PumpFor(800);
    EXPECT_TRUE(WriteScreenPng(server->Name(), vk_process::PictureFolder() + "/marker_tool_bar.png"));
    ws->SetSelectors(nullptr, nullptr, nullptr);
    frame->DestroyWindow();
  }
  g_markerFile.Reset();
  AfxSetTextSource(nullptr);
  FreeMarkerTextTable();
  ShutDownDisplay();
}

}  // namespace
