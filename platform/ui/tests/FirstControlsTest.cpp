// The first controls built on the dialog layer: the text-reporting edit and the key
// selector, driven as a user drives them inside a dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/Display.h"
#include "platform/ui/HexDigitSpin.h"
#include "platform/ui/NotifyEdit.h"
#include "platform/ui/tests/DialogKit.h"

using namespace uitest;

namespace {

const char kForm[] = R"(dialog 920
caption "Search"
size 160 60
control edit 301 5 5 100 12 -
control edit 302 5 22 100 12 -
control defpushbutton 1 105 40 50 14 "OK"
)";

class CSearchDialog : public CDialog {
 public:
  CNotifyEdit edit;
  std::vector<std::string> reported;
  int updatesSeen = 0;
  int okPressed = 0;
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 301, edit); }
  LRESULT OnEditText(WPARAM wp, LPARAM lp) {
    EXPECT_EQ(wp, 0u);
    reported.emplace_back(reinterpret_cast<const char*>(lp));
    return 0;
  }
  void OnEditUpdate() { ++updatesSeen; }
  void OnOK() override { ++okPressed; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSearchDialog, CDialog)
  ON_MESSAGE(WM_NOTIFYEDIT_CHANGED, OnEditText)
  ON_EN_UPDATE(301, OnEditUpdate)
END_MESSAGE_MAP()

class FirstControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitDisplay(DisplayKind::kHeadless); }
};

TEST_F(FirstControlsTest, NotifyEditReportsEachChangeOnceAndKeepsEnter) {
  CSearchDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(Template(kForm)));
  SetActiveWindow(dlg.m_hWnd);
  EXPECT_EQ(WM_NOTIFYEDIT_CHANGED, 0x0659u);
  EXPECT_EQ(FocusId(), 301);
  dlg.reported.clear();  // the load by UpdateData(FALSE) reported the empty text
  Type("a");
  ASSERT_EQ(dlg.reported, (std::vector<std::string>{"a"}));  // one message, the full text
  Type("b");
  EXPECT_EQ(dlg.reported.back(), "ab");
  EXPECT_EQ(dlg.reported.size(), 2u);
  dlg.edit.SetWindowText("from code");
  EXPECT_EQ(dlg.reported.size(), 3u);
  EXPECT_EQ(dlg.reported.back(), "from code");
  EXPECT_EQ(dlg.updatesSeen, 0);  // the notification was reflected to the control
  Press(VK_RETURN);
  EXPECT_EQ(dlg.okPressed, 0);    // neither the default button nor OK
  EXPECT_TRUE(dlg.IsWindowVisible());
  Press(VK_TAB);                  // it takes every key, Tab too
  EXPECT_EQ(FocusId(), 301);
  ::GotoDlgCtrl(dlg.m_hWnd, GetDlgItem(dlg.m_hWnd, 302));
  Press(VK_RETURN);               // from another edit Enter reaches OK
  EXPECT_EQ(dlg.okPressed, 1);
  dlg.DestroyWindow();
}

// An owner of key selectors answers the up-down's request as the key dialogs do.
class CKeyDialog : public CDialog {
 public:
  CHexDigitSpin keys[2];
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    keys[0].Create(this, 10, 10, 0);
    keys[1].Create(this, 10, 40, 1);
    keys[1].SetLabel("Key two");
    return TRUE;
  }
  BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override {
    auto* nm = reinterpret_cast<NMUPDOWN*>(lp);
    if (nm->hdr.code == UDN_DELTAPOS && nm->hdr.idFrom >= 200 && nm->hdr.idFrom <= 250) {
      CHexDigitSpin& k = keys[CHexDigitSpin::IndexFromSpinId(static_cast<int>(nm->hdr.idFrom))];
      k.SetValue(nm->iPos + nm->iDelta);
      *result = 1;  // handled: the up-down does not move itself
      return TRUE;
    }
    return CDialog::OnNotify(wp, lp, result);
  }
};

TEST_F(FirstControlsTest, HexDigitSpinShowsHexWrapsAndFollowsTheUpDown) {
  CKeyDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(Template("dialog 921\ncaption \"Keys\"\nsize 200 80\n")));
  SetActiveWindow(dlg.m_hWnd);
  CHexDigitSpin& k = dlg.keys[1];
  EXPECT_EQ(GetDlgCtrlID(k.m_edit.m_hWnd), 202);
  EXPECT_EQ(GetDlgCtrlID(k.m_spin.m_hWnd), 203);
  EXPECT_EQ(GetDlgCtrlID(k.m_label.m_hWnd), 0);
  EXPECT_EQ(CHexDigitSpin::IndexFromSpinId(203), 1);
  EXPECT_EQ(CHexDigitSpin::IndexFromSpinId(201), 0);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(k.m_spin.m_hWnd, UDM_GETBUDDY, 0, 0)), k.m_edit.m_hWnd);
  EXPECT_EQ(k.GetValue(), -1);
  EXPECT_EQ(Text(dlg.m_hWnd, 202), "");
  EXPECT_EQ(GetWindowTextString(dlg.keys[0].m_label.m_hWnd), "1");  // until a label is given
  EXPECT_EQ(GetWindowTextString(k.m_label.m_hWnd), "Key two");
  {  // the label follows the up-down, as high as the edit
    CRect up, label;
    k.m_spin.GetWindowRect(&up);
    k.m_label.GetWindowRect(&label);
    EXPECT_EQ(label.left, up.right);
    EXPECT_EQ(label.Size(), CSize(100, 20));
  }
  CRect r;
  k.m_edit.GetWindowRect(&r);
  EXPECT_EQ(r.Size(), CSize(50, 20));
  EXPECT_TRUE(GetWindowLongPtr(k.m_edit.m_hWnd, GWL_STYLE) & ES_READONLY);
  struct Row {
    const char* name;
    int set;
    int value;
    const char* shown;
  };
  static const Row kRows[] = {{"digit", 9, 9, " 9"}, {"letter", 10, 10, " A"}, {"below 0 wraps to 15", -1, 15, " F"},
                              {"above 15 wraps to 0", 16, 0, " 0"}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    k.SetValue(row.set);
    EXPECT_EQ(k.GetValue(), row.value);
    EXPECT_EQ(Text(dlg.m_hWnd, 202), row.shown);
    EXPECT_EQ(k.m_spin.GetPos(), row.value);
  }
  k.SetValue(15);
  ClickAt(k.m_spin.m_hWnd, 5, 2);   // the upper arrow: 15 + 1 wraps to 0
  EXPECT_EQ(k.GetValue(), 0);
  EXPECT_EQ(Text(dlg.m_hWnd, 202), " 0");
  ::GotoDlgCtrl(dlg.m_hWnd, k.m_edit.m_hWnd);
  Press(VK_DOWN);                   // arrow keys in the edit step too: 0 - 1 wraps to 15
  EXPECT_EQ(k.GetValue(), 15);
  EXPECT_EQ(dlg.keys[0].GetValue(), -1);  // the other row is untouched
  dlg.DestroyWindow();
}

}  // namespace
