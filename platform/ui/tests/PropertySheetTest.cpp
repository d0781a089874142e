// Property sheets as a user works them: tabs and Ctrl+Tab switch pages, a page that
// refuses to be left (bad value) or entered keeps the current one, OK applies every
// made page, Apply follows SetModified, Cancel may be refused, and a sheet whose
// buttons are hidden ends through a page's EndDialog.
#include <gtest/gtest.h>

#include "platform/sys/MessageBox.h"
#include "platform/ui/Display.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/tests/DialogKit.h"

using namespace uitest;

namespace {

class CNumberPage : public CPropertyPage {
 public:
  CNumberPage() {
    InitModalIndirect(uitest::Template("dialog 910\ncaption \"Number\"\nsize 150 80\nstyle child\n"
                               "control ltext -1 5 5 40 10 \"Count\"\ncontrol edit 201 50 5 40 12 -\n"));
  }
  int count = 3;
  int applied = 0;
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 201, count);
    DDV_MinMaxInt(dx, count, 1, 10);
  }
  BOOL OnApply() override {
    ++applied;
    return CPropertyPage::OnApply();
  }
};

class CCheckPage : public CPropertyPage {
 public:
  CCheckPage() {
    InitModalIndirect(uitest::Template("dialog 911\ncaption \"Check\"\nsize 120 60\nstyle child\n"
                               "control autocheckbox 301 5 5 80 10 \"Fast\"\ncontrol pushbutton 302 5 25 50 14 \"Close\"\n"));
  }
  int fast = 0;
  int applied = 0;
  bool allowCancel = true;
  void DoDataExchange(CDataExchange* dx) override { DDX_Check(dx, 301, fast); }
  BOOL OnApply() override {
    ++applied;
    return CPropertyPage::OnApply();
  }
  BOOL OnQueryCancel() override { return allowCancel; }
  void OnFast() { SetModified(TRUE); }
  void OnClose() { EndDialog(61446); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCheckPage, CPropertyPage)
  ON_BN_CLICKED(301, OnFast)
  ON_BN_CLICKED(302, OnClose)
END_MESSAGE_MAP()

class CLockedPage : public CPropertyPage {
 public:
  CLockedPage() { InitModalIndirect(uitest::Template("dialog 912\ncaption \"Locked\"\nsize 100 50\nstyle child\n")); }
  bool locked = true;
  BOOL OnSetActive() override { return locked ? FALSE : CPropertyPage::OnSetActive(); }
};

class PropertySheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    UseTexts({{kTextParseIntRange, "From %s to %s."}});
  }
  CNumberPage number;
  CCheckPage check;
  CLockedPage locked;
};

HWND Tab(HWND sheet) { return GetDlgItem(sheet, AFX_IDC_TAB_CONTROL); }
int TabCount(HWND sheet) { return static_cast<int>(SendMessage(Tab(sheet), TCM_GETITEMCOUNT, 0, 0)); }
void ClickTab(HWND sheet, int i) {
  RECT r;
  SendMessage(Tab(sheet), TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
  ClickAt(Tab(sheet), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST_F(PropertySheetTest, PagesSwitchRefuseApplyAndOkAppliesTheMadeOnes) {
  CPropertySheet sheet("Settings");
  sheet.AddPage(&number);
  sheet.AddPage(&check);
  sheet.AddPage(&locked);
  DialogScript script;
  script.Then([&](HWND h) {
    EXPECT_EQ(GetWindowTextString(h), "Settings");
    ASSERT_EQ(TabCount(h), 3);
    CTabCtrl* tab = sheet.GetTabControl();
    EXPECT_EQ(tab->GetItemText(1), "Check");  // the page's caption
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(FocusId(), 201);                // the page's first control has the focus
    EXPECT_EQ(Text(number.m_hWnd, 201), "3");
    Type("42");                               // out of range
    Press(VK_TAB, false, true);               // Ctrl+Tab: the page refuses to be left
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_EQ(FocusId(), 201);
    Type("7");
    ClickTab(h, 1);                           // now it may go
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(tab->GetCurSel(), 1);
    EXPECT_FALSE(number.IsWindowVisible());
    EXPECT_TRUE(check.IsWindowVisible());
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, ID_APPLY_NOW)));
    Press(VK_SPACE);                          // the check box: the page calls SetModified
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, ID_APPLY_NOW)));
    ClickTab(h, 2);                           // the locked page refuses to be entered
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(tab->GetCurSel(), 1);
    EXPECT_EQ(locked.m_hWnd != nullptr, true);  // it was made to be asked
    Click(GetDlgItem(h, ID_APPLY_NOW));       // Apply: both made pages apply, the sheet stays
    EXPECT_EQ(number.applied, 1);
    EXPECT_EQ(check.applied, 1);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, ID_APPLY_NOW)));
    Press(VK_RETURN);                         // OK
  }).Then([](HWND box) {                      // the refusal's message box
    EXPECT_EQ(Text(box, 21), "From 1 to 10.");
    Press(VK_RETURN);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(number.count, 7);
  EXPECT_EQ(check.fast, 1);
  EXPECT_EQ(number.applied, 2);
  EXPECT_EQ(check.applied, 2);
  EXPECT_EQ(number.m_hWnd, nullptr);  // pages go with the sheet
}

TEST_F(PropertySheetTest, RefusedCancelKeepsTheSheetAndEscapeCancelsLater) {
  CPropertySheet sheet("Settings", nullptr, 1);
  sheet.AddPage(&number);
  sheet.AddPage(&check);
  check.allowCancel = false;
  DialogScript script;
  script.Then([&](HWND h) {
    EXPECT_EQ(sheet.GetActiveIndex(), 1);  // the start page asked for
    Press(VK_ESCAPE);
    EXPECT_TRUE(IsWindow(h));
    check.allowCancel = true;
    Press(VK_ESCAPE);
  });
  EXPECT_EQ(sheet.DoModal(), IDCANCEL);
  EXPECT_EQ(number.applied, 0);
}

// A sheet that hides its buttons, as set-up sheets do, ends through a page.
class CButtonlessSheet : public CPropertySheet {
 public:
  CButtonlessSheet() : CPropertySheet("") {}
  BOOL OnInitDialog() override {
    BOOL r = CPropertySheet::OnInitDialog();
    for (int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), ID_APPLY_NOW}) GetDlgItem(id)->ShowWindow(SW_HIDE);
    GetTabControl()->SetItemText(0, "Renamed");
    SetTitle("Set-up");
    return r;
  }
};

TEST_F(PropertySheetTest, HiddenButtonsLeaveEnterAloneAndAPageEndsTheSheet) {
  CButtonlessSheet sheet;
  sheet.AddPage(&check);
  DialogScript script;
  script.Then([&](HWND h) {
    EXPECT_EQ(GetWindowTextString(h), "Set-up");
    EXPECT_EQ(sheet.GetTabControl()->GetItemText(0), "Renamed");
    Press(VK_RETURN);  // the hidden OK is not pressed
    EXPECT_TRUE(IsWindow(h));
    Click(GetDlgItem(check.m_hWnd, 302));
  });
  EXPECT_EQ(sheet.DoModal(), 61446);
  EXPECT_EQ(check.applied, 0);
}

TEST_F(PropertySheetTest, SetActivePageFromCodeAsksThePages) {
  CPropertySheet sheet("Settings");
  sheet.AddPage(&number);
  sheet.AddPage(&check);
  sheet.AddPage(&locked);
  ASSERT_TRUE(sheet.Create());
  EXPECT_FALSE(sheet.SetActivePage(2));  // refuses to be entered
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
  locked.locked = false;
  EXPECT_TRUE(sheet.SetActivePage(&locked));
  EXPECT_EQ(sheet.GetActiveIndex(), 2);
  sheet.RemovePage(2);
  EXPECT_EQ(sheet.GetPageCount(), 2);
  EXPECT_EQ(TabCount(sheet.m_hWnd), 2);
  EXPECT_EQ(sheet.GetActiveIndex(), 1);  // the one before took its place
  sheet.DestroyWindow();
}

}  // namespace
