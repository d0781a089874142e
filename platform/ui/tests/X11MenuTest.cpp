// Menus on an X server: xdotool opens the frame's menu bar with the mouse and with
// Alt and a letter and picks an item; the command arrives; screenshots of the open
// menus are written under the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/App.h"
#include "platform/ui/Display.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/X11Kit.h"
#include "testkit/OutsideTool.h"

// Last: Xlib's macros would break gtest and the window layer.
#include "platform/ui/tests/X11Screen.h"

namespace {

using namespace uitest;

const char kMenuText[] =
    "menu 128\n"
    "popup \"&File\"\n"
    "  item 101 \"&New\\tCtrl+N\"\n"
    "  item 102 \"&Open...\\tCtrl+O\" default\n"
    "  item 103 \"&Save\\tCtrl+S\"\n"
    "  separator\n"
    "  popup \"&Recent\"\n"
    "    item 111 \"Jacket.pac\"\n"
    "  end\n"
    "  item 104 \"E&xit\"\n"
    "end\n"
    "popup \"&Edit\"\n"
    "  item 201 \"&Undo\\tCtrl+Z\"\n"
    "  item 202 \"&Copy\\tCtrl+C\"\n"
    "  item 203 \"Cu&t\\tCtrl+X\"\n"
    "  separator\n"
    "  item 204 \"&Grid\" checked\n"
    "  item 505 \"&Snap\"\n"  // no handler: the update disables it
    "end\n"
    "popup \"&Help\"\n"
    "  item 301 \"&About\"\n"
    "end\n";

struct State {
  std::vector<UINT> commands;
  PopupDriver popup;
};
State g;

class MFrame : public CFrameWnd {
 public:
  BOOL OnCommand(WPARAM wp, LPARAM lp) override {
    if (lp == 0 && LOWORD(wp) >= 100) g.commands.push_back(LOWORD(wp));
    return CFrameWnd::OnCommand(wp, lp);
  }
  void OnAny(UINT) {}
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sys) {
    CFrameWnd::OnInitMenuPopup(popup, index, sys);
    g.popup.Opened(this);
  }
  void OnTimer(UINT_PTR id) { g.popup.Timer(this, id); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MFrame, CFrameWnd)
  ON_COMMAND_RANGE(100, 399, OnAny)
  ON_WM_INITMENUPOPUP()
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(X11MenuTest, MenusOpenWithTheMouseAndWithAltAndPickAnItem) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  Xvfb server;
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  g = State();
  g.popup.server = server.Name();
  setenv("DISPLAY", server.Name().c_str(), 1);
  unsetenv("VK_DISPLAY");
  CDisplay* display = InitDisplay(DisplayKind::kAuto);
  ASSERT_STREQ(display->Name(), "x11");

  CWinApp app("Vekora");
  auto* frame = new MFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Menus", WS_OVERLAPPEDWINDOW, CRect(50, 60, 450, 340), nullptr, 0, nullptr));
  CMenuTemplate t;
  CTemplateError e;
  ASSERT_TRUE(ParseMenuTemplate(kMenuText, sizeof kMenuText - 1, &t, &e)) << e.message.GetString();
  HMENU menu = BuildMenu(t);
  ::SetMenu(frame->m_hWnd, menu);
  app.m_pMainWnd = frame;
  frame->ShowWindow(SW_SHOW);
  ASSERT_TRUE(WaitShown(server.Name(), "Menus"));
  PumpFor(800);
  const std::string dir = std::string(VK_TEST_PROGRAM_DIR) + "/../";

  // The mouse: a click on Edit opens it; once it is on the screen, Cut is clicked.
  g.popup.Next(dir + "ui_x11_menu_mouse.png", "", 1, 2);
  ASSERT_TRUE(RunTool(server.Name(), "mousemove " + ItemAt(frame->m_hWnd, menu, 1) + " click 1"));
  PumpFor(12000, [] { return !g.commands.empty(); });
  EXPECT_TRUE(g.popup.shotOk);
  EXPECT_EQ(g.commands, std::vector<UINT>{203});

  // The keyboard: Alt+F opens File at New; Down twice and Enter take Save.
  g.commands.clear();
  g.popup.Next(dir + "ui_x11_menu_keys.png", "key Down Down Return", -1, -1);
  ASSERT_TRUE(RunTool(server.Name(), "mousemove " + Middle(frame->m_hWnd) + " key alt+f"));
  PumpFor(12000, [] { return !g.commands.empty(); });
  EXPECT_TRUE(g.popup.shotOk);
  EXPECT_EQ(g.commands, std::vector<UINT>{103});
  PumpFor(200);
  EXPECT_EQ(FindWindow("#32768", nullptr), nullptr);
  std::string barPng = dir + "ui_x11_menu_bar.png";
  EXPECT_TRUE(WriteWindowPng(frame->m_hWnd, barPng.c_str()));

  frame->DestroyWindow();
  PumpFor(100);
  ShutDownDisplay();
}

}  // namespace
