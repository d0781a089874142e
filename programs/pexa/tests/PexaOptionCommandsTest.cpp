// The option commands of the running program, headless and without a marker: each
// opens its dialog, and the show type chosen becomes the views' colouring; and the
// tool bar's lists choosing in the running program.
#include <gtest/gtest.h>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/MarkerToolBars.h"
#include "markerdialogs/OptionDlgs.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/MoveParamDlg.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"

namespace {

using namespace vk_pexa_test;

// Each command is sent to the frame synchronously, so the script that answers its dialog has to be
// queued first and its results can be checked as soon as SendMessage returns.
TEST_F(PexaTest, TheOptionCommandsOpenTheirDialogsWithoutAMarker) {
  ASSERT_TRUE(StartPexa());
  const struct {
    UINT command;
    UINT dialog;
  } rows[] = {{21061, CDistanceToolDlg::kTemplate}, {21064, CRightButtonDlg::kTemplate}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.command);
    ASSERT_TRUE(pexa::HasCommandBody(row.command));
    // Stays 0 if no script runs or the window is not a CDialog, so the template comparison below
    // fails instead of passing on the previous row's value.
    UINT shown = 0;
    uitest::DialogScript script;
    script.Then([&](HWND dlg) {
      if (auto* d = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(dlg))) shown = d->m_nIDHelp;
      ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    Frame()->SendMessage(WM_COMMAND, row.command, 0);
    EXPECT_EQ(script.Opened(), 1);
    EXPECT_EQ(shown, row.dialog);
  }
  // Starts from mode 1 so that the 2 expected at the end can only come from the by-size radio
  // button confirmed with OK.
  GetMarkerWorkspace()->SetDisplayOption(CMarkerWorkspace::kColourMode, 1);
  uitest::DialogScript script;
  script.Then([&](HWND dlg) {
    ::CheckRadioButton(dlg, CShowTypeDlg::kByStyle, CShowTypeDlg::kBySet, CShowTypeDlg::kBySize);
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  Frame()->SendMessage(WM_COMMAND, 21065, 0);
  EXPECT_EQ(script.Opened(), 1);
  EXPECT_EQ(GetMarkerWorkspace()->GetColourMode(), 2);
}

TEST_F(PexaTest, TheToolBarListsChooseTheLayerStyleAndBedOfTheRunningProgram) {
  ASSERT_TRUE(StartPexa());
  BuildSampleMarker(*GetMarkerFile());
  CMarkerLayer* lining = GetMarkerFile()->GetLayer(1);
  lining->SetInUse(1);
  lining->SetBedCount(4);
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  ws->RefreshSelectors();
  CMarkerToolBar& bar = Frame()->m_toolBar;
  ASSERT_GE(bar.LayerList().GetCount(), 2);
  // SetCurSel does not send CBN_SELCHANGE, so the notification a user's choice would cause is sent
  // by hand: control id in the low word, code in the high word.
  auto choose = [&](CComboBox& list, int index) {
    list.SetCurSel(index);
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(list.GetDlgCtrlID(), CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(list.GetSafeHwnd()));
  };
  // The layer comes first because the bed list follows it: row 3 below exists only once the
  // lining's four beds are listed.
  choose(bar.LayerList(), 1);
  EXPECT_EQ(GetCurrentMarkerLayer(), GetMarkerFile()->GetUsedLayer(1));
  EXPECT_EQ(bar.BedList().GetCount(), 4);
  // Rows count from 0 and beds from 1, so row 3 gives bed 4.
  choose(bar.BedList(), 3);
  EXPECT_EQ(ws->GetMainBed(), 4);
  choose(bar.StyleList(), 1);
  EXPECT_EQ(GetMarkerFile()->GetCurrentStyleIndex(), 1);
}

}  // namespace
