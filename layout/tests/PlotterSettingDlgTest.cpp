// The plotter setting dialog headless over two configured plotters: a record shown
// with two decimals and its knife lengths disabled for a plotter that cuts with its
// pen, a choice in the list making that plotter current even when cancelled, OK
// storing the values and saving the configuration, and what keeps the dialog open: a
// name without a record, and a size that is not above 0.
#include <gtest/gtest.h>

#include <vector>

#include "devices/DevManager.h"
#include "devices/Plotter.h"
#include "layout/tests/LayoutDialogTest.h"
#include "platform/ui/tests/DialogKit.h"
#include "shell/PlotterSettingDlg.h"

using uitest::Click;
using uitest::DialogScript;
using uitest::Text;

namespace {

class PlotterSettingDlgTest : public layouttest::LayoutDialogTest {
 protected:
  void SetUp() override {
    LayoutDialogTest::SetUp();
    // Taken before anything that can fail: TearDown also runs after a failed SetUp and loads this
    // block back into the manager that all tests of the process share.
    m_saved = g_devManager.StoreBlock();
    g_devManager.SelectPlotterKind(0);
    ASSERT_TRUE(g_devManager.LoadDeviceFile());
    auto* knife = new CPlotter;
    knife->m_name = "Knife";
    // The third decimal is there to tell the stored value from the shown one, 80.13.
    knife->m_paperLength = 80.126f;
    auto* pen = new CPlotter;
    pen->m_name = "Pen";
    // With this command the plotter counts as one that cuts with its pen, which is what disables
    // the three knife lengths in the dialog.
    pen->m_cmdSelectKnife = "SP1";
    // Font kind 1 is shown by the vector button and 0 by the TrueType button.
    pen->m_fontKind = 1;
    g_devManager.AddPlotter(knife);
    g_devManager.AddPlotter(pen);
    g_devManager.m_userPlotters = {"Knife", "Pen"};
    g_devManager.SetCurrentPlotter("Knife");
    // Stored() looks at the file and not at this manager, so both plotters have to be saved before
    // a test starts.
    ASSERT_TRUE(g_devManager.SaveDeviceFile());
  }
  void TearDown() override {
    g_devManager.LoadBlock(m_saved.data(), m_saved.size());
    LayoutDialogTest::TearDown();
  }
  // Loads the configuration into a manager of its own, so a test sees what was saved and not what
  // is merely held in memory. The plotter is returned as a copy because that manager ends with the
  // call. The null check is an EXPECT, as ASSERT works only in functions returning void.
  static CPlotter Stored(const char* name) {
    CDevManager fresh;
    fresh.SelectPlotterKind(0);
    EXPECT_TRUE(fresh.LoadDeviceFile());
    fresh.SetCurrentPlotter(name);
    const CPlotter* plotter = fresh.GetCurrentPlotter();
    EXPECT_NE(plotter, nullptr) << name;
    return plotter != nullptr ? *plotter : CPlotter();
  }
  // CB_SETCURSEL sends no CBN_SELCHANGE by itself, so the notice a user's choice would cause is
  // sent by hand. The search from -1 covers the whole list. A missing name ends this helper only;
  // the calling step goes on.
  static void Choose(HWND dlg, const char* name) {
    HWND list = ::GetDlgItem(dlg, CPlotterSettingDlg::kPlotters);
    const LRESULT at = ::SendMessage(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    ASSERT_GE(at, 0) << name;
    ::SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(CPlotterSettingDlg::kPlotters, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
  static bool Enabled(HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE; }

  std::vector<uint8_t> m_saved;
};

TEST_F(PlotterSettingDlgTest, ShowsTheCurrentPlotterAndAChoiceChangesItEvenOnCancel) {
  // Kept to show after Cancel that the 10 typed as paper length never reached the file.
  const CPlotter before = Stored("Pen");
  DialogScript script;
  // The step runs while DoModal below holds the dialog open. Done() is checked afterwards because
  // expectations in a step that never ran would not fail.
  script.Then([](HWND dlg) {
    EXPECT_EQ(::SendMessage(::GetDlgItem(dlg, CPlotterSettingDlg::kPlotters), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Text(dlg, CPlotterSettingDlg::kPlotters), "Knife");
    EXPECT_EQ(Text(dlg, CPlotterSettingDlg::kPaperLength), "80.13");
    EXPECT_EQ(Text(dlg, CPlotterSettingDlg::kClothLength), "600.00");
    EXPECT_EQ(Text(dlg, CPlotterSettingDlg::kOverstep), "0.10");
    EXPECT_TRUE(Enabled(dlg, CPlotterSettingDlg::kCutLength));
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPlotterSettingDlg::kTrueType), BST_CHECKED);
    Choose(dlg, "Pen");
    // The choice takes effect at once, with the dialog still open; Cancel does not take it back,
    // as checked again below.
    EXPECT_EQ(g_devManager.GetCurrentPlotterName(0), "Pen");
    for (int id : {CPlotterSettingDlg::kOverstep, CPlotterSettingDlg::kCutLength, CPlotterSettingDlg::kLinkLength})
      EXPECT_FALSE(Enabled(dlg, id)) << id;
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPlotterSettingDlg::kVector), BST_CHECKED);
    ::SetWindowText(::GetDlgItem(dlg, CPlotterSettingDlg::kPaperLength), "10");
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  CPlotterSettingDlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(g_devManager.GetCurrentPlotterName(0), "Pen");
  EXPECT_EQ(Stored("Pen"), before);
}

TEST_F(PlotterSettingDlgTest, OkStoresTheValuesAndRefusesWhatCannotBeTaken) {
  DialogScript script;
  // Noted inside the step and checked after the dialog has closed.
  bool stayedForName = false, stayedForLength = false;
  script.Then([&](HWND dlg) {
    Choose(dlg, "Pen");
    // Disabled knife lengths keep their values and are written back.
    ::SetWindowText(::GetDlgItem(dlg, CPlotterSettingDlg::kPaperLength), "100");
    ::SetWindowText(::GetDlgItem(dlg, CPlotterSettingDlg::kPenY), "oops");
    ::SetWindowText(::GetDlgItem(dlg, CPlotterSettingDlg::kClothWidth), "150.5 cm");
    // Turns font kind 1, set in SetUp, into the 0 expected at the end.
    Click(::GetDlgItem(dlg, CPlotterSettingDlg::kTrueType));
    // A name no plotter has: nothing happens.
    ::SetWindowText(::GetDlgItem(dlg, CPlotterSettingDlg::kPlotters), "Nobody");
    Click(::GetDlgItem(dlg, IDOK));
    // An unknown name is refused without a message, so the count has to be still 0 here.
    stayedForName = ::IsWindowVisible(dlg) != FALSE && MessageBoxHook::ShownCount() == 0;
    ::SetWindowText(::GetDlgItem(dlg, CPlotterSettingDlg::kPlotters), "Pen");
    // A paper length of 0 would divide the sheet into pages without end.
    ::SetWindowText(::GetDlgItem(dlg, CPlotterSettingDlg::kScale), "0");
    // The message box comes up inside the click, so its answer must be waiting before it.
    MessageBoxHook::PushAnswer(IDOK);
    Click(::GetDlgItem(dlg, IDOK));
    // Exactly one message for both refusals together, the one about the scale; "oops" as pen
    // offset causes none.
    stayedForLength = ::IsWindowVisible(dlg) != FALSE && MessageBoxHook::ShownCount() == 1;
    EXPECT_EQ(MessageBoxHook::LastText(), "Scale must be greater than 0.");
    ::SetWindowText(::GetDlgItem(dlg, CPlotterSettingDlg::kScale), "2");
    Click(::GetDlgItem(dlg, IDOK));
  });
  CPlotterSettingDlg dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(stayedForName);
  EXPECT_TRUE(stayedForLength);
  const CPlotter pen = Stored("Pen");
  EXPECT_FLOAT_EQ(pen.m_paperLength, 100.0f);
  // The number at the start of "150.5 cm" is taken and the rest ignored, while "oops" ends as 0.
  EXPECT_FLOAT_EQ(pen.m_clothWidth, 150.5f);
  EXPECT_FLOAT_EQ(pen.m_penOffsetY, 0.0f);
  EXPECT_FLOAT_EQ(pen.m_scale, 2.0f);
  EXPECT_FLOAT_EQ(pen.m_overstep, 0.1f);
  EXPECT_FLOAT_EQ(pen.m_cutLength, 2.0f);
  EXPECT_EQ(pen.m_fontKind, 0);
  // Passing from Knife to Pen in the list stores nothing for Knife: the rounded 80.13 on display
  // did not replace its value.
  EXPECT_FLOAT_EQ(Stored("Knife").m_paperLength, 80.126f);
}

}  // namespace
