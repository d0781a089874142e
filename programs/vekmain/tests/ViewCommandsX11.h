// Driving the running studio's view on a private Xvfb as a person would: a command
// chosen from a menu of the bar with the mouse, clicks at world points of the active
// view, and text typed in the status bar's input edit. For the command tests that
// start the studio under X11.
#pragma once
#include <filesystem>
#include <string>

#include "base/FPoint.h"
#include "base/StatusText.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/tests/X11Kit.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "programs/vekmain/tests/StudioX11Input.h"
#include "testkit/OutsideTool.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace vk_studio_test {

// The item of the open popup to click, found once the popup is on the screen.
struct MenuPick {
  std::string server;
  HWND frame = nullptr;
  UINT menu = 0;
  UINT command = 0;
  bool clicked = false;
  std::string shot;  // where the screen with the menu open goes; empty for none
  bool checked = false;  // the item's check mark while the menu was open
};
inline MenuPick g_menuPick;

inline void ClickMenuPickItem(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(g_menuPick.frame, id);
  HMENU popup = ::GetSubMenu(::GetMenu(g_menuPick.frame), static_cast<int>(g_menuPick.menu));
  for (int i = 0; popup != nullptr && i < ::GetMenuItemCount(popup); ++i)
    if (::GetMenuItemID(popup, i) == g_menuPick.command) {
      if (!g_menuPick.shot.empty()) uitest::WriteScreenPng(g_menuPick.server, g_menuPick.shot);
      g_menuPick.checked = (::GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0;
      g_menuPick.clicked = uitest::RunTool(
          g_menuPick.server, "mousemove " + uitest::ItemAt(g_menuPick.frame, popup, static_cast<UINT>(i)) + " click 1");
      return;
    }
}

class ViewCommandsX11 : public StudioTest {
 protected:
  CVekView* View() const {
    CMDIChildWnd* child = Frame() ? Frame()->MDIGetActive() : nullptr;
    return child ? dynamic_cast<CVekView*>(child->GetActiveView()) : nullptr;
  }
  // The screen point of a world point of the view, as xdotool takes it.
  std::string At(float x, float y) {
    int px = 0, py = 0;
    View()->GetPainter().WorldToView(x, y, &px, &py);
    return uitest::At(View()->m_hWnd, px, py);
  }
  bool Click(float x, float y, int button = 1) {
    const bool ok = uitest::RunTool(m_server, "mousemove " + At(x, y) + " click " + std::to_string(button));
    uitest::PumpFor(600);
    return ok;
  }
  // The position on the menu bar of the menu that holds the command; -1 for none.
  int MenuOf(UINT command) {
    HMENU bar = ::GetMenu(Frame()->m_hWnd);
    for (int m = 0; bar != nullptr && m < ::GetMenuItemCount(bar); ++m) {
      HMENU popup = ::GetSubMenu(bar, m);
      for (int i = 0; popup != nullptr && i < ::GetMenuItemCount(popup); ++i)
        if (::GetMenuItemID(popup, i) == command) return m;
    }
    return -1;
  }
  // A menu of the bar opened with the mouse, the command's item clicked once it shows
  // (the screen with the menu open written to `shot` when one is named).
  bool FromMenu(UINT menu, UINT command, const std::string& shot = "") {
    CRect bar;
    if (!GetMenuItemRect(Frame()->m_hWnd, ::GetMenu(Frame()->m_hWnd), menu, &bar)) return false;
    g_menuPick = MenuPick{m_server, Frame()->m_hWnd, menu, command, false, shot};
    ::SetTimer(Frame()->m_hWnd, 77, 800, &ClickMenuPickItem);
    const CPoint c = bar.CenterPoint();
    if (!uitest::RunTool(m_server, "mousemove " + std::to_string(c.x) + " " + std::to_string(c.y) + " click 1"))
      return false;
    uitest::PumpFor(4000, [] { return g_menuPick.clicked; });
    uitest::PumpFor(800);
    return g_menuPick.clicked;
  }
  // The status bar's prompt: its pane's text, or, while the pane still shows its idle
  // text, the prompt line the status bar is given.
  std::string Prompt() {
    const std::string pane = Frame()->m_wndStatusBar.GetPaneText(0).GetString();
    return pane != "Ready" && !pane.empty() ? pane : std::string(g_statusText.m_prompt);
  }
  // Whether the screen shows anything but the view's background within two pixels
  // of the world point.
  bool DrawnAt(FPoint p) {
    int x = 0, y = 0;
    View()->GetPainter().WorldToView(p.x, p.y, &x, &y);
    POINT s{x, y};
    ::ClientToScreen(View()->m_hWnd, &s);
    Display* dpy = XOpenDisplay(m_server.c_str());
    if (dpy == nullptr) return false;
    XImage* shot = XGetImage(dpy, RootWindow(dpy, DefaultScreen(dpy)), s.x - 2, s.y - 2, 5, 5, AllPlanes, ZPixmap);
    // The studio's view is black behind the pattern.
    bool drawn = false;
    for (int i = 0; shot != nullptr && i < 5; ++i)
      for (int j = 0; j < 5; ++j) drawn = drawn || (XGetPixel(shot, i, j) & 0xFFFFFF) != 0;
    if (shot != nullptr) XDestroyImage(shot);
    XCloseDisplay(dpy);
    return drawn;
  }
  // The studio ends before its X server goes, on every path: the dialog hook taken
  // away, the studio closed, the display headless again.
  struct StudioEnding {
    ViewCommandsX11* test;
    ~StudioEnding() {
      SetModalDialogHook(nullptr, nullptr);
      test->EndStudio();
      ShutDownDisplay();
      InitDisplay(DisplayKind::kHeadless);
    }
  };
  // The studio started without a style, its dialogs answered by `answer` from now on,
  // and a new style made through File > Pattern design and File > New style.
  ::testing::AssertionResult NewStyleFromMenus(ModalDialogHook answer) {
    constexpr UINT kFileMenu = 0, kPatternDesign = 16086, kNewStyle = 16051;
    if (!StartStudio()) return ::testing::AssertionFailure() << "the studio did not start";
    uitest::PumpFor(1500);
    SetModalDialogHook(answer, nullptr);
    if (!FromMenu(kFileMenu, kPatternDesign)) return ::testing::AssertionFailure() << "no File > Pattern design";
    uitest::PumpFor(1000);
    if (!FromMenu(kFileMenu, kNewStyle)) return ::testing::AssertionFailure() << "no File > New style";
    uitest::PumpFor(1000);
    if (View() == nullptr || ActiveDoc() == nullptr) return ::testing::AssertionFailure() << "no new style's view";
    return ::testing::AssertionSuccess();
  }
  // Text typed in the status bar's input edit and Enter.
  bool Typed(const std::string& text) { return TypeIntoInputEdit(m_server, *Frame(), text); }

  std::string m_server;
  std::string m_pictures;  // where the screen pictures go
};

}  // namespace vk_studio_test

// A private X server for the test's studio, the pictures' folder made and the display
// pointed at the server; skipped without the tools or the X11 display.
#define VK_STUDIO_XVFB(server)                                                                         \
  VK_SKIP_WITHOUT_TOOL("Xvfb");                                                                        \
  VK_SKIP_WITHOUT_TOOL("xdotool");                                                                     \
  uitest::Xvfb server("1280x1024x24");                                                                 \
  ASSERT_TRUE(server.Ok()) << "no X server could be started";                                          \
  m_server = server.Name();                                                                            \
  m_pictures = std::filesystem::current_path().string() + "/pictures";                                 \
  std::filesystem::create_directories(m_pictures);                                                     \
  ShutDownDisplay();                                                                                   \
  ScopedEnv display("DISPLAY", server.Name());                                                         \
  unsetenv("VK_DISPLAY");                                                                              \
  if (std::string(InitDisplay(DisplayKind::kAuto)->Name()) != "x11") GTEST_SKIP() << "built without the X11 display"

// The same with the studio started on the sample bodice, its view active.
#define VK_BODICE_STUDIO_ON_XVFB(server)                                                               \
  VK_STUDIO_XVFB(server);                                                                              \
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));                                            \
  uitest::PumpFor(1500);                                                                               \
  ASSERT_NE(View(), nullptr);                                                                          \
  ASSERT_NE(ActiveDoc(), nullptr)
