// The key-forwarding picture button and the repeat button on a dialog of their own:
// the key reaches the dialog before the button acts on it, and a held repeat button
// steps at once and at each of its own ticks, and not after the release.
#include "markerdialogs/MarkerButtons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"

namespace {

constexpr int kPicture = 1018, kRepeat = 1020;

class CButtonHost : public CDialog {
 public:
  void OnKeyUp(UINT key, UINT repeat, UINT flags) {
    (void)repeat;
    (void)flags;
    // What the button had done with the key when its dialog heard of it.
    keys.push_back(std::to_string(key) + (m_picture.GetState() & BST_PUSHED ? " pushed" : " up"));
  }
  void OnTimer(UINT_PTR id) {
    if (id != CRepeatButton::kRepeatTimer) return;
    KillTimer(id);
    ++steps;
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_picture.SubclassDlgItem(kPicture, this);
    m_repeat.SubclassDlgItem(kRepeat, this);
    return TRUE;
  }
  CBitmapButtonEx m_picture;
  CRepeatButton m_repeat;
  std::vector<std::string> keys;
  int steps = 0;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CButtonHost, CDialog)
  ON_WM_KEYUP()
  ON_WM_TIMER()
END_MESSAGE_MAP()

class MarkerButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(host.CreateIndirect(uitest::Template("dialog 9000\nsize 120 60\n"
                                                     "control ownerbutton 1018 4 4 30 20 -\n"
                                                     "control pushbutton 1020 40 4 30 20 \"Step\"\n")));
  }
  void TearDown() override { host.DestroyWindow(); }
  // A tick of the parent's step timer as the loop would deliver it, when it is armed.
  bool ParentTick() {
    if (!::KillTimer(host.GetSafeHwnd(), CRepeatButton::kRepeatTimer)) return false;
    host.SendMessage(WM_TIMER, CRepeatButton::kRepeatTimer);
    return true;
  }
  CButtonHost host;
};

TEST_F(MarkerButtonsTest, AKeyOnThePictureButtonReachesTheDialogFirst) {
  host.m_picture.SetFocus();
  ASSERT_EQ(uitest::FocusId(), kPicture);
  // Space pushes the button on its key-down: the dialog hears of it while still up.
  host.m_picture.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  host.m_picture.SendMessage(WM_KEYDOWN, (VK_F1 + 6), 0);
  ASSERT_EQ(host.keys.size(), 2u);
  EXPECT_EQ(host.keys[0], std::to_string(VK_SPACE) + " up");
  EXPECT_TRUE(host.m_picture.GetState() & BST_PUSHED);
  EXPECT_EQ(host.keys[1], std::to_string((VK_F1 + 6)) + " pushed");
}

TEST_F(MarkerButtonsTest, HeldRepeatButtonStepsAtOnceAndAtEachOwnTick) {
  HWND button = host.m_repeat.GetSafeHwnd();
  host.m_repeat.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(host.m_repeat.IsPressed());
  EXPECT_TRUE(ParentTick());  // 0 ms
  EXPECT_FALSE(ParentTick()) << "one tick, one step";
  for (int at : {400, 800}) {
    host.m_repeat.SendMessage(WM_TIMER, CRepeatButton::kRepeatTimer);
    EXPECT_TRUE(ParentTick()) << at;
  }
  EXPECT_EQ(host.steps, 3);
  host.m_repeat.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(host.m_repeat.IsPressed());
  EXPECT_FALSE(::KillTimer(button, CRepeatButton::kRepeatTimer)) << "the button's timer stops on release";
  EXPECT_FALSE(ParentTick());
}

TEST_F(MarkerButtonsTest, AMoveWithoutThePressStopsTheButtonsTimer) {
  HWND button = host.m_repeat.GetSafeHwnd();
  // The timer running with the flag clear: a press whose release went elsewhere.
  ::SetTimer(button, CRepeatButton::kRepeatTimer, CRepeatButton::kPeriod, nullptr);
  host.m_repeat.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(6, 6));
  EXPECT_FALSE(::KillTimer(button, CRepeatButton::kRepeatTimer));
  // While held, a move keeps it.
  host.m_repeat.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  host.m_repeat.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, 6));
  EXPECT_TRUE(::KillTimer(button, CRepeatButton::kRepeatTimer));
  host.m_repeat.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

}  // namespace
