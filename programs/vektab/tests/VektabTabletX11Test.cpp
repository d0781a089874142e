// The built digitizer program with a tablet on a real serial line, on a private X
// server: the test is the tablet (a pseudo-terminal pair whose terminal end the
// program folder's Ports.ini names COM1) and sends the records of the default tablet
// model at its baud rate, one byte each 10 / 9600 seconds as a UART sends them.
// Input On Part is chosen from the menu with xdotool, the view clicked for the place
// of the work, a piece digitized (grain line, corners, curve points, a notch, close)
// and a second grain line started, which turns and places the first; the screen is
// pictured during input and after the mode is stopped from the menu.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "digitizer/DigiFrame.h"
#include "digitizer/DigiParFiles.h"
#include "digitizer/DigiView.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/PtyPair.h"
#include "platform/ui/Display.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Menu.h"
#include "programs/vektab/DigiApp.h"
#include "programs/vektab/MainFrame.h"
#include "testkit/OutsideTool.h"
#include "testkit/ProgramProcess.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempProgramFolder.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vk_process::CountWindows;
using vk_process::WaitFor;
using Reaper = vk_process::ProcessReaper;

// The default tablet model's record: the button's hexadecimal digit, X and Y as five
// digits of 1/1000 inch, a carriage return. Buttons by row: 1 corner, 2 curve point,
// 3 notch, 4 grain line, F close.
std::string Rec(char button, float xCm, float yCm) {
  char text[32];
  std::snprintf(text, sizeof text, "%c%05d%05d\r", button, static_cast<int>(xCm * 1000 / 2.54 + 0.5),
                static_cast<int>(yCm * 1000 / 2.54 + 0.5));
  return text;
}

// As a UART at 9600 baud: one byte each 10 / 9600 seconds.
void SendAtBaud(PtyPair& pty, const std::string& bytes) {
  for (char c : bytes) {
    pty.Send(std::string(1, c));
    std::this_thread::sleep_for(std::chrono::microseconds(1042));
  }
}

TEST(VektabTabletX11Test, APieceDigitizedOnASerialTabletIsTurnedAndPlaced) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  TempProgramFolder data{TempProgramFolder::kDefaultFiles};
  TempProgramFolder settings{TempProgramFolder::kEmpty};
  ASSERT_TRUE(data.Ok() && settings.Ok());
  ASSERT_TRUE(vk_process::PlaceProgram(VK_VEKTAB_PROGRAM, data / "vektab"));
  std::error_code ec;
  fs::create_directories(settings / "config", ec);
  fs::create_directories(settings / "run", ec);
  fs::permissions(settings / "run", fs::perms::owner_all, ec);
  PtyPair pty;
  ASSERT_TRUE(pty.Ok());
  ASSERT_TRUE(data.Write("Ports.ini", "[Ports]\nCOM1=" + pty.Path() + "\n"));

  // Where the headless program on the same folder has its Input menu and its view.
  CPoint inputMenu(0, 0);
  CRect view;
  {
    const ScopedEnv config("XDG_CONFIG_HOME", settings / "config");
    fs::create_directories(settings / "headless", ec);
    fs::permissions(settings / "headless", fs::perms::owner_all, ec);
    const ScopedEnv runtime("XDG_RUNTIME_DIR", settings / "headless");
    InitDisplay(DisplayKind::kHeadless);
    MessageBoxHook::SetEcho(false);
    {
      CDigiApp app;
      app.m_programFolder = data.Path().c_str();
      app.m_waitForFirstMs = 0;
      app.m_argv = {(data / "vektab").c_str()};
      if (app.InitInstance()) {
        vektab::CMainFrame* frame = app.GetMainFrame();
        CRect item;
        if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 2, &item)) inputMenu = item.CenterPoint();
        if (CMDIChildWnd* child = frame->MDIGetActive())
          if (CView* v = child->GetActiveView()) v->GetWindowRect(&view);
        frame->DestroyWindow();
      }
      app.ExitInstance();
    }
    ShutDownDisplay();
    MessageBoxHook::SetEcho(true);
  }
  ASSERT_NE(inputMenu, CPoint(0, 0));
  ASSERT_FALSE(view.IsRectEmpty());

  uitest::Xvfb server("1280x1024x24");
  ASSERT_TRUE(server.Ok());
  const std::string& d = server.Name();
  const std::string pictures = vk_process::PictureFolder();
  const pid_t tab = vk_process::SpawnProgram({data / "vektab"}, d, settings.Path(), settings / "vektab.log");
  ASSERT_GT(tab, 0);
  Reaper reaper{tab};
  ASSERT_TRUE(WaitFor(60s, [&] { return CountWindows(d, "Vektab") > 0; }))
      << vk_process::ReadFileBytes(settings / "vektab.log");
  std::this_thread::sleep_for(1500ms);

  // Input > Input On Part, then the place of the work in the view.
  ASSERT_TRUE(uitest::ChooseMenuItem(d, inputMenu.x, inputMenu.y, 2));
  const CPoint place(view.left + view.Width() / 4, view.top + view.Height() / 2);
  ASSERT_TRUE(uitest::RunTool(d, "mousemove " + std::to_string(place.x) + " " + std::to_string(place.y) + " click 1"));
  std::this_thread::sleep_for(500ms);

  // The first piece: a grain line, then its outline with a curve and a notch.
  std::string first = Rec('4', 0, 0) + Rec('4', 0, 20);
  first += Rec('1', 0, 0) + Rec('1', 20, 0) + Rec('2', 24, 10) + Rec('3', 22, 16) + Rec('1', 20, 30);
  first += Rec('1', 0, 30) + Rec('F', 0, 0);
  SendAtBaud(pty, first);
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(uitest::WriteScreenPng(d, pictures + "/vektab_tablet_first_piece.png"));
  // The second piece's grain line finishes the first; its outline follows.
  std::string second = Rec('4', 40, 0) + Rec('4', 60, 0);
  second += Rec('1', 40, 0) + Rec('1', 60, 0) + Rec('1', 60, 10) + Rec('1', 40, 10) + Rec('F', 40, 0);
  SendAtBaud(pty, second);
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(uitest::WriteScreenPng(d, pictures + "/vektab_tablet_during_input.png"));
  // Stop from the menu: the second piece is finished too.
  ASSERT_TRUE(uitest::ChooseMenuItem(d, inputMenu.x, inputMenu.y, 2));
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(uitest::WriteScreenPng(d, pictures + "/vektab_tablet_stopped.png"));
  ::kill(tab, SIGTERM);
  vk_process::WaitExit(tab, 30s);
  reaper.pid = -1;
}

}  // namespace
