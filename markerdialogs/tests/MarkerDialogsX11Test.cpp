// The marker dialogs on a private Xvfb, each opened on a small marker with a few
// values typed, pictured from the X server's screen (dialogs/pictures/marker_*.png).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "base/TextTable.h"
#include "devices/DevManager.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/StylePiece.h"
#include "markerdialogs/AlignLinesDlg.h"
#include "markerdialogs/BlockCopyDlg.h"
#include "markerdialogs/CalculatorDlgs.h"
#include "markerdialogs/OutputSettingsDlg.h"
#include "markerdialogs/PrintOutputDlg.h"
#include "markerdialogs/CopyOptionsDlg.h"
#include "markerdialogs/DialogFont.h"
#include "markerdialogs/FabricCopyDlg.h"
#include "markerdialogs/LengthMarkDlgs.h"
#include "markerdialogs/PexaModFileDlg.h"
#include "markerdialogs/PlotDialogs.h"
#include "markerdialogs/SizeSetsDlg.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/ui/tests/DialogKit.h"
#include "platform/ui/tests/X11Session.h"
#include "shell/PlotOutputDlg.h"
#include "shell/PlotterSettingDlg.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ScopedProgramFolder.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace {

// Runs `dlg` modally; once it is shown `fill` types into it, then the screen is
// pictured as `shot` and the dialog cancelled.
void Picture(CDialog& dlg, const std::string& display, const char* shot, const std::function<void(HWND)>& fill) {
  uitest::DialogScript script;
  script.Then([&](HWND h) {
    uitest::PumpFor(300);
    fill(h);
    uitest::PumpFor(500);
    EXPECT_TRUE(uitest::WriteScreenPng(display, uitest::Shot(shot))) << shot;
    ::SendMessage(h, WM_COMMAND, IDCANCEL, 0);
  });
  dlg.DoModal();
  EXPECT_TRUE(script.Done()) << shot;
}

void SetText(HWND dlg, int id, const char* text) { ::SetWindowText(::GetDlgItem(dlg, id), text); }
// A box checked as a click checks it: the state, then the dialog told.
void Check(HWND dlg, int id) {
  ::CheckDlgButton(dlg, id, BST_CHECKED);
  ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}

TEST(MarkerDialogsX11Test, TheDialogsOnTheScreen) {
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  uitest::X11Session server("1024x768x24");
  if (!server.Ready()) return;
  g_textTable.Reload();
  LoadMarkerTextTable((std::string(VK_PEXA_RESOURCES) + "/pexastr.edt").c_str());
  AfxSetTextSource(&MarkerTextSource);
  AfxSetResourceFolder(VK_PEXA_RESOURCES);
  const std::string& display = server.Name();

  CMarkerFile file;
  BuildSampleMarker(file);
  file.SetCurrentLayerNumber(1);
  file.GetLayer(0)->Beds().RecalcStatistics();
  // Style 1's pieces counted in layer 1, so that its sizes with sets are listed.
  CMarkerStyle* style = file.GetStyle(0);
  for (int i = 0; i < style->GetPieceCount(); ++i) style->GetPiece(i)->SetLayerQuantity(1, 1, 1);
  for (int n = 3; n <= 24; ++n) {
    file.GetLayer(n - 1)->SetInUse(1);
    file.GetLayer(n - 1)->SetName(CString(("Fabric " + std::to_string(n)).c_str()));
  }

  {
    CCopyOptionsDlg d;
    Picture(d, display, "marker_group_copy_options", [](HWND h) {
      Check(h, 2029), SetText(h, 1008, "3");
      Check(h, 2030), Check(h, 1025);
      Check(h, 2033);
    });
  }
  {
    CFabricCopyDlg d(&file);
    Picture(d, display, "marker_fabric_copy", [](HWND h) {
      ::CheckDlgButton(h, 1346, BST_CHECKED);
      ::CheckDlgButton(h, 1350, BST_CHECKED);
      SetText(h, 1363, "2");
    });
  }
  {
    CLengthMarkAddDlg d;
    Picture(d, display, "marker_length_mark_add", [](HWND h) {
      ::CheckRadioButton(h, 1032, 1033, 1033);
      SetText(h, 1008, "42.5"), SetText(h, 1009, "Layer 2"), SetText(h, 1010, "Layer 3");
    });
  }
  {
    CMarkerWorkspace ws;
    ws.SetHorizontalLinePositions(10, 20, 30);
    ws.SetVerticalLinePosition(75);
    CAlignLinesDlg d(&ws, &file);
    Picture(d, display, "marker_alignment_lines", [](HWND) {});
  }
  {
    CBlockCopyDlg d;
    Picture(d, display, "marker_block_copy", [](HWND h) {
      Check(h, CBlockCopyDlg::kTurnBox[1]);
      Check(h, CBlockCopyDlg::kFlipBox[2]);
    });
  }
  {
    CSizeSetsDlg d(&file);
    Picture(d, display, "marker_size_sets", [](HWND) {});
  }
  {
    CPexaModFileDlg d(&file);
    Picture(d, display, "marker_style_file_replace", [](HWND) {});
  }
  {
    CMarkerWorkspace ws;
    ws.SetOutputScale(1.0f);
    CPlotOutputDlg d;
    CFont font;
    UseMarkerPlotOptions(d, ws, font);
    Picture(d, display, "marker_plot_output", [](HWND h) {
      Check(h, CPlotOutputDlg::kListedPages);
      SetText(h, CPlotOutputDlg::kPageList, "1,3,5-8");
    });
  }
  {
    g_devManager.SelectPlotterKind(0);
    g_devManager.LoadDeviceFile();
    CPlotterSettingDlg d;
    const CMarkerLayer& layer = *file.GetLayer(0);
    d.SetCloth(MarkerClothLength(layer), layer.GetWidth());
    CFont font;
    CreateDialogFont(font, 12);
    d.SetDialogFont(&font);
    Picture(d, display, "marker_plotter_setting", [](HWND) {});
  }
  {
    CFabricCalcDlg d;
    d.m_fWidth = file.GetLayer(0)->GetWidth();
    d.m_fUsedLength = file.GetLayer(0)->Beds().GetUsedLength();
    Picture(d, display, "marker_fabric_calculator", [](HWND h) {
      Check(h, CFabricCalcDlg::kAllowances);
      SetText(h, 1215, "2"), SetText(h, 1217, "18");
      ::SendMessage(h, WM_COMMAND, MAKEWPARAM(1217, EN_KILLFOCUS), 0);
      ::SendMessage(h, WM_COMMAND, CFabricCalcDlg::kCalculate, 0);
    });
  }
  {
    CDozenLengthCalcDlg d;
    d.m_fWidth = file.GetLayer(0)->GetWidth();
    Picture(d, display, "marker_dozen_length_calculator", [](HWND h) {
      SetText(h, CDozenLengthCalcDlg::kLengthEdit, "30"), SetText(h, CDozenLengthCalcDlg::kCount, "4");
      ::SendMessage(h, WM_COMMAND, CDozenLengthCalcDlg::kCalculate, 0);
    });
  }
  {
    CYardsPerDozenCalcDlg d;
    d.m_fWidth = file.GetLayer(0)->GetWidth();
    Picture(d, display, "marker_yards_per_dozen_calculator", [](HWND h) {
      SetText(h, CYardsPerDozenCalcDlg::kFirst, "40"), SetText(h, CYardsPerDozenCalcDlg::kSecond, "5");
      ::SendMessage(h, WM_COMMAND, CYardsPerDozenCalcDlg::kCalculate, 0);
    });
  }
  {
    CPrintOutputDlg d;
    Picture(d, display, "marker_print_output", [](HWND h) {
      ::CheckRadioButton(h, 1015, 1018, 1018);
      ::SendMessage(h, WM_COMMAND, MAKEWPARAM(1018, BN_CLICKED), 0);
      SetText(h, CPrintOutputDlg::kFabricList, "2,5-3");
    });
  }
  {
    COutputSettingsDlg d;
    file.GetLayer(0)->SetSetCount(4);
    file.GetLayer(0)->SetNote("first cut");
    d.m_pLayer = file.GetLayer(0);
    Picture(d, display, "marker_output_settings", [](HWND h) {
      Check(h, 1124), Check(h, 1027), Check(h, 1024);
      ::SendMessage(h, WM_COMMAND, COutputSettingsDlg::kCalculate, 0);
    });
  }
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
  FreeMarkerTextTable();
}

}  // namespace
