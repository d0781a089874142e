// The notification area on the headless display: an icon only where a tray host is,
// its presses coming back as its callback message, and gone with its window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "MessageLog.h"
#include "platform/ui/Display.h"
#include "platform/ui/HeadlessDisplay.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/Window.h"

using namespace uitest;

namespace {

// Checks adding, changing and deleting tray icons through Shell_NotifyIcon, and presses fed in
// with UiInput::TrayIconMouse. The fixture makes one window and one small picture on a headless
// display, and Data turns them into a request. A test that wants an icon has to switch the tray
// host on first. Results are read back from TrayIcons() or, for a press, from the window's message
// queue.
constexpr UINT kCallback = WM_USER + 500;

class TrayIconTest : public ::testing::Test {
 protected:
  // The cast must succeed before the window is made: ASSERT_NE leaves SetUp at once, so m_window
  // then stays null and the test body does not run.
  void SetUp() override {
    RegisterLogClasses();
    MessageLog::Get().Reset();
    m_display = dynamic_cast<CHeadlessDisplay*>(InitDisplay(DisplayKind::kHeadless));
    ASSERT_NE(m_display, nullptr);
    m_window = MakeWindow("w", WS_OVERLAPPEDWINDOW, nullptr, 0, 0, 10, 10);
    m_picture.width = m_picture.height = 2;
    m_picture.pixels = {0xFF0000u, kIconClear, kIconClear, 0x0000FFu};
  }
  void TearDown() override {
    DestroyAll();
    // TearDown also runs after a failed SetUp, hence the null check. NoHostNoIcon does not switch
    // the host off itself, so none may be left on.
    if (m_display != nullptr) m_display->SetTrayHost(false);
    MessageLog::Get().Reset();
  }
  // The request points at the fixture's own picture, so it must not outlive the fixture. snprintf
  // cuts a long tip to the buffer and ends it with a zero.
  NOTIFYICONDATA Data(const char* tip) {
    NOTIFYICONDATA d;
    d.hWnd = m_window;
    d.uID = 123;
    d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    d.uCallbackMessage = kCallback;
    d.hIcon = &m_picture;
    std::snprintf(d.szTip, sizeof d.szTip, "%s", tip);
    return d;
  }
  CHeadlessDisplay* m_display = nullptr;
  HWND m_window = nullptr;
  SIconPicture m_picture;
};

TEST_F(TrayIconTest, NoHostNoIcon) {
  EXPECT_FALSE(HasTrayHost());
  NOTIFYICONDATA d = Data("Plotter");
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &d));
  EXPECT_TRUE(TrayIcons().empty());
  EXPECT_FALSE(UiInput::TrayIconMouse(m_window, 123, WM_LBUTTONDOWN, 5, 5));
}

TEST_F(TrayIconTest, AddModifyDeleteAndTheirRefusals) {
  m_display->SetTrayHost(true);
  ASSERT_TRUE(HasTrayHost());
  NOTIFYICONDATA d = Data("Plotter");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &d));  // already there
  ASSERT_EQ(TrayIcons().size(), 1u);
  EXPECT_STREQ(TrayIcons()[0].tip, "Plotter");
  EXPECT_EQ(TrayIcons()[0].picture.pixels, m_picture.pixels);  // a copy: the caller's may go
  // A tip filling the whole buffer is cut at its end.
  NOTIFYICONDATA tip = Data("");
  tip.uFlags = NIF_TIP;
  // This overwrites the terminating zero as well, so the reader has to stop at the buffer's size:
  // 128 characters come back.
  std::memset(tip.szTip, 'x', sizeof tip.szTip);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &tip));
  EXPECT_EQ(TrayIcons()[0].tip.GetLength(), 128);
  EXPECT_EQ(TrayIcons()[0].callback, kCallback);  // not in the flags: kept
  NOTIFYICONDATA other = Data("x");
  // Same window, another id: the id is part of what names an icon, so changing and deleting both
  // miss.
  other.uID = 7;
  EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &other));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &other));
  EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &d));
  EXPECT_TRUE(TrayIcons().empty());
  EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &d));
}

TEST_F(TrayIconTest, APressComesBackAsTheCallbackWithThePointer) {
  m_display->SetTrayHost(true);
  NOTIFYICONDATA d = Data("Plotter");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  MessageLog::Get().Clear();
  ASSERT_TRUE(UiInput::TrayIconMouse(m_window, 123, WM_RBUTTONUP, 640, 1000));
  MSG m;
  // The filter's first and last message are both kCallback, so other messages waiting for the
  // window cannot be taken by mistake.
  ASSERT_TRUE(PeekMessage(&m, m_window, kCallback, kCallback, PM_REMOVE));
  // wParam carries the icon's id and lParam the mouse message. Neither has room for the position,
  // which is read from the cursor instead.
  EXPECT_EQ(m.wParam, 123u);
  EXPECT_EQ(m.lParam, static_cast<LPARAM>(WM_RBUTTONUP));
  POINT at{};
  GetCursorPos(&at);
  EXPECT_EQ(at.x, 640);
  EXPECT_EQ(at.y, 1000);
  EXPECT_FALSE(UiInput::TrayIconMouse(m_window, 124, WM_RBUTTONUP, 0, 0));
}

TEST_F(TrayIconTest, TheIconGoesWithItsWindow) {
  m_display->SetTrayHost(true);
  NOTIFYICONDATA d = Data("Plotter");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
  DestroyWindow(m_window);
  EXPECT_TRUE(TrayIcons().empty());
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &d));  // a dead window gets none
}

}  // namespace
