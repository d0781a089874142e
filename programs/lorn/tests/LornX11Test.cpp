// The built print manager end to end on a private X server: started with "vekmain"
// on a program folder serving two plotters (COM1 on a pseudo-terminal, LPT1 on a
// FIFO), its job windows listing the jobs with their progress, Pause, Continue and
// Delete from its menu acting on the job being sent, a second start bringing it
// forward and ending, and a start without "vekmain" showing the window too (no tray
// here to hold it); with a tray host on the server, a start without "vekmain" waiting
// in the tray, shown from its icon and ended from the icon's menu.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "devices/DevManager.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Display.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "programs/lorn/LornApp.h"
#include "programs/lorn/LornView.h"
#include "programs/lorn/MainFrame.h"
#include "programs/lorn/tests/FarEnds.h"
#include "testkit/OutsideTool.h"
#include "testkit/ProgramProcess.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempProgramFolder.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using lorntest::FifoFarEnd;
using lorntest::PtyFarEnd;
using vk_process::CountWindows;
using vk_process::WaitExit;
using vk_process::WaitFor;
using Reaper = vk_process::ProcessReaper;

constexpr const char* kScreen = "1024x768x24";
constexpr const char* kTitle = "Print Manager";
// The job windows' progress timer, as Lorn.ini sets it: long enough that on a loaded
// machine the program is idle between two ticks (each repaints the lists).
constexpr int kProgressMs = 1000;

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng() & 0xFF);
  return s;
}

struct LornFolder {
  TempProgramFolder data{TempProgramFolder::kDefaultFiles};
  TempProgramFolder settings{TempProgramFolder::kEmpty};
  bool Ok(const std::string& ports) {
    if (!data.Ok() || !settings.Ok()) return false;
    if (!vk_process::PlaceProgram(VK_LORN_PROGRAM, data / "lorn")) return false;
    std::error_code ec;
    fs::create_directories(settings / "config", ec);
    fs::create_directories(settings / "run", ec);
    fs::permissions(settings / "run", fs::perms::owner_all, ec);
    return !ec && data.Write("Ports.ini", "[Ports]\n" + ports) &&
           data.Write("Lorn.ini", "[Timing]\nProgressMs=" + std::to_string(kProgressMs) + "\nAfterJobMs=200\n");
  }
  bool Serve(const char* penPort, const char* lptPort) {
    CDevManager devices;
    const std::pair<const char*, const char*> plotters[] = {{"Pen", penPort}, {"Lpt", lptPort}};
    for (const auto& [name, port] : plotters) {
      auto* p = new CPlotter;
      p->m_name = name;
      p->m_port = port;
      p->m_parity = "None";
      devices.AddPlotter(p);
      devices.m_userPlotters.emplace_back(name);
    }
    devices.m_extraPlotterNames = {"Lpt", "Pen"};
    return devices.SaveDeviceFileAs((data / "Device.drv").c_str());
  }
  std::string Spool(const char* plotter) { return data / (std::string("HPGL/") + plotter); }
};

// A job put into a spool folder as the writers do: ".tmp", then the rename. `age`
// back-dates the file, so that jobs handed over one after the other have times of
// their own (the job windows order by the second) without the test waiting seconds.
bool HandOver(const std::string& folder, const std::string& name, const std::string& bytes,
              std::chrono::seconds age = std::chrono::seconds(0)) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const std::string tmp = folder + "/" + name.substr(0, name.size() - 4) + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  std::fclose(f);
  if (age.count() > 0) fs::last_write_time(tmp, fs::file_time_type::clock::now() - age, ec);
  return ok && !ec && std::rename(tmp.c_str(), (folder + "/" + name).c_str()) == 0;
}

// The job windows have shown what is the case now: their progress timer, which also
// takes up the spool folders' changes, has fired since the call and the program has
// handled everything then due (a due timer is handled before it answers WaitIdle).
bool ProgressShown(const std::string& display) {
  std::this_thread::sleep_for(std::chrono::milliseconds(kProgressMs + 50));
  return uitest::WaitIdle(display);
}

// Where the headless program, on the same folder and screen, has the Print popup of
// its menu bar and the bottom row (the oldest job) of the Pen window's list.
struct Places {
  CPoint printMenu, windowMenu, oldestPenRow;
};

Places FindPlaces(LornFolder& f, const std::vector<std::string>& penJobs) {
  Places out;
  const ScopedEnv config("XDG_CONFIG_HOME", f.settings / "config");
  const ScopedEnv runtime("XDG_RUNTIME_DIR", f.settings / "run");
  InitDisplay(DisplayKind::kHeadless);
  MessageBoxHook::SetEcho(false);
  {
    // Ports of no kind: the same windows and rows, and nothing sent.
    f.Serve("NONE1", "NONE2");
    for (const std::string& j : penJobs) HandOver(f.Spool("Pen"), j, "x");
    CLornApp app;
    app.m_programFolder = f.data.Path().c_str();
    app.m_argv = {(f.data / "lorn").c_str(), "vekmain"};
    if (app.InitInstance()) {
      auto* frame = app.GetMainFrame();
      CRect item;
      if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 0, &item)) out.printMenu = item.CenterPoint();
      if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 1, &item)) out.windowMenu = item.CenterPoint();
      frame->MDITile(MDITILE_HORIZONTAL);
      for (CLornView* v : app.PlotterViews()) {
        if (v->m_plotterName != "Pen") continue;
        v->RefreshJobList();
        CRect row;
        if (v->List().GetItemRect(v->List().GetItemCount() - 1, &row, LVIR_BOUNDS)) {
          v->List().ClientToScreen(&row);
          out.oldestPenRow = CPoint(row.left + 30, row.CenterPoint().y);
        }
      }
      frame->DestroyWindow();
    }
    app.ExitInstance();
  }
  for (const std::string& j : penJobs) fs::remove(f.Spool("Pen") + "/" + j);
  ShutDownDisplay();
  MessageBoxHook::SetEcho(true);
  return out;
}

std::string Point(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// An item of a menu by its place (Print: 0 Pause, 1 Continue, 2 Delete, 3 Exit;
// Window: 0 Cascade, 1 Tile horizontally, 2 Tile vertically).
bool MenuItem(const std::string& display, CPoint menu, int index) {
  return uitest::ChooseMenuItem(display, menu.x, menu.y, index);
}

// The bytes the far end has, once they stopped coming for a while.
size_t Settled(lorntest::FarEnd& end) {
  size_t last = end.ReceivedSize();
  for (;;) {
    std::this_thread::sleep_for(1200ms);
    const size_t now = end.ReceivedSize();
    if (now == last) return now;
    last = now;
  }
}

TEST(LornX11Test, JobWindowsListAndSendAndTheMenuPausesContinuesAndDeletes) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  PtyFarEnd pty;
  ASSERT_TRUE(pty.Ok());
  LornFolder f;
  FifoFarEnd fifo(f.data / "lpt1.fifo");
  ASSERT_TRUE(fifo.Ok());
  ASSERT_TRUE(f.Ok("COM1=" + pty.Path() + "\nLPT1=" + fifo.Path() + "\n"));
  const std::vector<std::string> penJobs = {"[Vekmain-shirt][PC-12]1700000000.plt", "[Vekmain-skirt][PC-12]1700000100.plt",
                                            "[marker 7][PC-3]1700000200_2.plt"};
  const Places places = FindPlaces(f, penJobs);
  ASSERT_NE(places.printMenu, CPoint(0, 0));
  ASSERT_NE(places.oldestPenRow, CPoint(0, 0));
  ASSERT_TRUE(f.Serve("COM1", "LPT1"));

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  const pid_t lorn = vk_process::SpawnProgram({f.data / "lorn", "vekmain"}, server.Name(), f.settings.Path(),
                                              f.settings / "lorn.log");
  ASSERT_GT(lorn, 0);
  Reaper reaper{lorn};
  ASSERT_TRUE(WaitFor(60s, [&] { return CountWindows(server.Name(), kTitle) > 0; }))
      << "no print manager window; it said:\n" << vk_process::ReadFileBytes(f.settings / "lorn.log");

  // The jobs, oldest first: a long one that is being sent while the shots are taken.
  const std::string big = RandomBytes(6 * 1024 * 1024, 1), second = RandomBytes(2000, 2), third = RandomBytes(3000, 3);
  ASSERT_TRUE(HandOver(f.Spool("Pen"), penJobs[0], big, 3s));
  ASSERT_TRUE(HandOver(f.Spool("Pen"), penJobs[1], second, 2s));
  ASSERT_TRUE(HandOver(f.Spool("Pen"), penJobs[2], third, 1s));
  const std::string lptJob = RandomBytes(8 * 1024 * 1024, 4), lptNext = RandomBytes(1000, 5);
  ASSERT_TRUE(HandOver(f.Spool("Lpt"), "[plot][PC-12]1700000300.plt", lptJob, 2s));
  ASSERT_TRUE(HandOver(f.Spool("Lpt"), "[plot][PC-12]1700000301_2.plt", lptNext, 1s));
  // The two plotter windows one above the other.
  ASSERT_TRUE(MenuItem(server.Name(), places.windowMenu, 1));
  ASSERT_TRUE(WaitFor(30s, [&] { return pty.ReceivedSize() > 100000; }));
  ASSERT_TRUE(fifo.WaitFor(100000, 20000));
  ASSERT_TRUE(ProgressShown(server.Name())) << "the print manager did not catch up";
  const std::string pictures = vk_process::PictureFolder();
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/lorn_jobs_sending.png"));

  // Pause: the bytes stop within a second.
  ASSERT_TRUE(MenuItem(server.Name(), places.printMenu, 0));
  const size_t paused = Settled(pty);
  EXPECT_LT(paused, big.size());
  // Nothing more comes while paused: a while as long as the wait for the bytes to stop.
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(pty.ReceivedSize(), paused);
  ASSERT_TRUE(ProgressShown(server.Name())) << "the print manager did not catch up";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/lorn_jobs_paused.png"));
  // Continue: on with the next unsent byte.
  ASSERT_TRUE(MenuItem(server.Name(), places.printMenu, 1));
  ASSERT_TRUE(WaitFor(10s, [&] { return pty.ReceivedSize() > paused + 10000; }));
  // Delete of the job being sent (its row, the oldest, selected first; the first click
  // after the menu gives the window the focus, the second selects; the second a few
  // pixels on, so that however soon it follows it is no double click).
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(places.oldestPenRow)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  const CPoint nextTo(places.oldestPenRow.x + 5, places.oldestPenRow.y);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(nextTo) + " click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/lorn_job_selected.png"));
  ASSERT_TRUE(MenuItem(server.Name(), places.printMenu, 2));
  ASSERT_TRUE(WaitFor(15s, [&] { return !fs::exists(f.Spool("Pen") + "/" + penJobs[0]); }));
  ASSERT_TRUE(WaitFor(30s, [&] {
    return !fs::exists(f.Spool("Pen") + "/" + penJobs[1]) && !fs::exists(f.Spool("Pen") + "/" + penJobs[2]);
  }));
  Settled(pty);
  const std::string got = pty.Received();
  ASSERT_GT(got.size(), second.size() + third.size());
  const size_t cut = got.size() - second.size() - third.size();
  EXPECT_LT(cut, big.size());
  EXPECT_TRUE(got.compare(0, cut, big, 0, cut) == 0) << "what went of the deleted job is not its beginning";
  EXPECT_TRUE(got.compare(cut, std::string::npos, second + third) == 0) << "the next jobs did not follow whole";
  ASSERT_TRUE(fifo.WaitFor(lptJob.size() + lptNext.size(), 60000));
  EXPECT_TRUE(fifo.Received() == lptJob + lptNext) << "the parallel port's jobs did not arrive whole and in order";
  ASSERT_TRUE(WaitFor(10s, [&] { return !fs::exists(f.Spool("Lpt") + "/[plot][PC-12]1700000301_2.plt"); }));
  ASSERT_TRUE(ProgressShown(server.Name())) << "the print manager did not catch up";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/lorn_jobs_done.png"));

  // A second start brings the first forward and ends.
  const pid_t again = vk_process::SpawnProgram({f.data / "lorn"}, server.Name(), f.settings.Path(),
                                               f.settings / "lorn2.log");
  Reaper reaper2{again};
  EXPECT_EQ(WaitExit(again, 60s), 0) << vk_process::ReadFileBytes(f.settings / "lorn2.log");
  reaper2.pid = -1;
  EXPECT_EQ(CountWindows(server.Name(), kTitle), 1);

  // Exit from the menu.
  ASSERT_TRUE(uitest::ChooseMenuItem(server.Name(), places.printMenu.x, places.printMenu.y, 3, true));
  EXPECT_EQ(WaitExit(lorn, 60s), 0) << vk_process::ReadFileBytes(f.settings / "lorn.log");
  reaper.pid = -1;

  // Without "vekmain" and with no tray host, the window shows all the same.
  const pid_t hidden = vk_process::SpawnProgram({f.data / "lorn"}, server.Name(), f.settings.Path(),
                                                f.settings / "lorn3.log");
  Reaper reaper3{hidden};
  EXPECT_TRUE(WaitFor(60s, [&] { return CountWindows(server.Name(), kTitle) > 0; }));
  ::kill(hidden, SIGTERM);
  WaitExit(hidden, 20s);
}

// Our visible windows on the server (class "vekora"), each with its place and size.
struct ShownWindow {
  std::string id;
  int x = 0, y = 0, width = 0, height = 0;
};
std::vector<ShownWindow> OurWindows(const std::string& display) {
  std::vector<ShownWindow> out;
  const std::string cmd = "DISPLAY=" + display + " xdotool search --onlyvisible --class vekora 2>/dev/null";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return out;
  char line[64];
  while (std::fgets(line, sizeof line, p) != nullptr) {
    ShownWindow w;
    w.id = std::string(line, std::strcspn(line, "\n"));
    if (!w.id.empty()) out.push_back(w);
  }
  ::pclose(p);
  for (ShownWindow& w : out) {
    const std::string geometry = "DISPLAY=" + display + " xdotool getwindowgeometry --shell " + w.id + " 2>/dev/null";
    FILE* g = ::popen(geometry.c_str(), "r");
    if (g == nullptr) continue;
    while (std::fgets(line, sizeof line, g) != nullptr) {
      std::sscanf(line, "X=%d", &w.x);
      std::sscanf(line, "Y=%d", &w.y);
      std::sscanf(line, "WIDTH=%d", &w.width);
      std::sscanf(line, "HEIGHT=%d", &w.height);
    }
    ::pclose(g);
  }
  return out;
}

bool TrayOwned(const std::string& display) {
  Display* dpy = XOpenDisplay(display.c_str());
  if (dpy == nullptr) return false;
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(dpy));
  const bool owned = XGetSelectionOwner(dpy, XInternAtom(dpy, name.c_str(), False)) != None;
  XCloseDisplay(dpy);
  return owned;
}

TEST(LornX11Test, InATrayItWaitsThereItsIconShowsItAndItsMenuEndsIt) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  VK_SKIP_WITHOUT_TOOL("trayer");
  LornFolder f;
  ASSERT_TRUE(f.Ok(""));
  ASSERT_TRUE(f.Serve("NONE1", "NONE2"));
  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  const pid_t tray = vk_process::SpawnProgram(
      {"/usr/bin/trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24"},
      server.Name(), f.settings.Path(), f.settings / "trayer.log");
  ASSERT_GT(tray, 0);
  Reaper trayReaper{tray};
  ASSERT_TRUE(WaitFor(30s, [&] { return TrayOwned(server.Name()); }))
      << "the tray host did not come up:\n" << vk_process::ReadFileBytes(f.settings / "trayer.log");

  const pid_t lorn = vk_process::SpawnProgram({f.data / "lorn"}, server.Name(), f.settings.Path(),
                                              f.settings / "lorn.log");
  ASSERT_GT(lorn, 0);
  Reaper reaper{lorn};
  // The icon is ours and docked (its window carries the tip as its name); no frame shows.
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_TRUE(WaitFor(60s, [&] { return vk_process::WindowPlace(server.Name(), "^Plotter$", &x, &y, &width, &height); }))
      << "no tray icon; it said:\n" << vk_process::ReadFileBytes(f.settings / "lorn.log");
  EXPECT_GE(width, 16);
  // The icon's picture is drawn (the icon sits in the tray host's window, where no
  // ping reaches it: its pixels are waited for): not every pixel of it is the face colour.
  const auto inked = [&] {
    Display* dpy = XOpenDisplay(server.Name().c_str());
    if (dpy == nullptr) return -1;
    XImage* shot = XGetImage(dpy, RootWindow(dpy, DefaultScreen(dpy)), x, y, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), AllPlanes, ZPixmap);
    int n = -1;
    if (shot != nullptr) {
      const COLORREF face = GetSysColor(COLOR_BTNFACE);
      const unsigned long facePixel = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
      n = 0;
      for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
          if ((XGetPixel(shot, px, py) & 0xFFFFFF) != facePixel) ++n;
      XDestroyImage(shot);
    }
    XCloseDisplay(dpy);
    return n;
  };
  EXPECT_TRUE(WaitFor(20s, [&] { return inked() > 20; })) << inked() << " pixels of the icon are not the face colour";
  EXPECT_TRUE(uitest::WaitIdle(server.Name()));
  EXPECT_EQ(CountWindows(server.Name(), kTitle), 0);
  const std::string pictures = vk_process::PictureFolder();
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/lorn_tray_icon.png"));

  const std::string icon = Point(CPoint(x + width / 2, y + height / 2));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + icon + " click 1"));
  ASSERT_TRUE(WaitFor(30s, [&] { return CountWindows(server.Name(), kTitle) > 0; }));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/lorn_tray_shown.png"));
  // A second start brings the first forward and ends, with no second icon.
  const pid_t again = vk_process::SpawnProgram({f.data / "lorn"}, server.Name(), f.settings.Path(),
                                               f.settings / "lorn2.log");
  Reaper reaper2{again};
  EXPECT_EQ(WaitExit(again, 60s), 0) << vk_process::ReadFileBytes(f.settings / "lorn2.log");
  reaper2.pid = -1;
  EXPECT_EQ(CountWindows(server.Name(), "^Plotter$"), 1);
  EXPECT_EQ(CountWindows(server.Name(), kTitle), 1);

  // The tray menu opens at the pointer: its last item, Exit, ends the program.
  const size_t before = OurWindows(server.Name()).size();
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + icon + " click 3"));
  ASSERT_TRUE(WaitFor(10s, [&] { return OurWindows(server.Name()).size() > before; }));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/lorn_tray_menu.png"));
  ShownWindow menu;
  int frameX = 0, frameY = 0, frameW = 0, frameH = 0;
  ASSERT_TRUE(vk_process::WindowPlace(server.Name(), kTitle, &frameX, &frameY, &frameW, &frameH));
  for (const ShownWindow& w : OurWindows(server.Name()))
    if (w.x != frameX && w.width > 40 && w.height > 40 && w.height < 200) menu = w;
  ASSERT_GT(menu.width, 0) << "no menu window";
  EXPECT_LE(menu.x + menu.width, x + width / 2 + 1);  // right-aligned at the pointer
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(CPoint(menu.x + menu.width / 2, menu.y + menu.height - 12)) +
                                                 " click 1"));
  EXPECT_EQ(WaitExit(lorn, 60s), 0) << vk_process::ReadFileBytes(f.settings / "lorn.log");
  reaper.pid = -1;
  EXPECT_FALSE(vk_process::WindowPlace(server.Name(), "^Plotter$", &x, &y, &width, &height));
}

// The WM_STATE the desktop keeps for the window named `title` (-1 for none or no such
// window).
long DesktopState(const std::string& display, const std::string& title) {
  FILE* p = ::popen(("DISPLAY=" + display + " xdotool search --name '" + title + "' 2>/dev/null").c_str(), "r");
  if (p == nullptr) return -1;
  unsigned long id = 0;
  const bool found = std::fscanf(p, "%lu", &id) == 1;
  ::pclose(p);
  if (!found) return -1;
  Display* dpy = XOpenDisplay(display.c_str());
  if (dpy == nullptr) return -1;
  const Atom wmState = XInternAtom(dpy, "WM_STATE", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long state = -1;
  if (XGetWindowProperty(dpy, id, wmState, 0, 2, False, wmState, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32 && count >= 1)
    state = reinterpret_cast<long*>(data)[0];
  if (data != nullptr) XFree(data);
  XCloseDisplay(dpy);
  return state;
}

// With a desktop that minimises windows (twm) and a tray: a minimised print manager goes
// back to the tray (off the desktop), and its icon shows it again.
TEST(LornX11Test, MinimisedWithATrayItHidesAndItsIconShowsItAgain) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  VK_SKIP_WITHOUT_TOOL("trayer");
  VK_SKIP_WITHOUT_TOOL("twm");
  LornFolder f;
  ASSERT_TRUE(f.Ok(""));
  ASSERT_TRUE(f.Serve("NONE1", "NONE2"));
  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  // Windows placed without asking the user (the tray host's too).
  // No server grab of the desktop's while a window is moved: a press that lands on a
  // title bar would otherwise hold the server until a release the grab keeps out.
  ASSERT_TRUE(f.settings.Write("twmrc", "RandomPlacement\nUsePPosition \"on\"\nNoGrabServer\nOpaqueMove\n"));
  const pid_t wm = vk_process::SpawnProgram({"/usr/bin/twm", "-f", f.settings / "twmrc"}, server.Name(),
                                            f.settings.Path(), f.settings / "twm.log");
  ASSERT_GT(wm, 0);
  Reaper wmReaper{wm};
  const pid_t tray = vk_process::SpawnProgram(
      {"/usr/bin/trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24"},
      server.Name(), f.settings.Path(), f.settings / "trayer.log");
  ASSERT_GT(tray, 0);
  Reaper trayReaper{tray};
  ASSERT_TRUE(WaitFor(30s, [&] { return TrayOwned(server.Name()); }));
  const pid_t lorn = vk_process::SpawnProgram({f.data / "lorn", "vekmain"}, server.Name(), f.settings.Path(),
                                              f.settings / "lorn.log");
  ASSERT_GT(lorn, 0);
  Reaper reaper{lorn};
  ASSERT_TRUE(WaitFor(60s, [&] { return CountWindows(server.Name(), kTitle) > 0; }))
      << vk_process::ReadFileBytes(f.settings / "lorn.log");
  int x = 0, y = 0, width = 0, height = 0;
  ASSERT_TRUE(WaitFor(30s, [&] { return vk_process::WindowPlace(server.Name(), "^Plotter$", &x, &y, &width, &height); }));
  // The desktop has taken the window in (it is in its normal state) before it is minimised.
  ASSERT_TRUE(WaitFor(20s, [&] { return DesktopState(server.Name(), kTitle) == NormalState; }));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "search --onlyvisible --name '" + std::string(kTitle) + "' windowminimize"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), kTitle) == 0; }));
  // Withdrawn, not iconic: no icon of the desktop's brings it back, only the tray's. The
  // desktop marks the window iconic first; the program then takes it off the desktop.
  const auto withdrawn = [&] {
    const long state = DesktopState(server.Name(), kTitle);
    return state != IconicState && state != NormalState;
  };
  EXPECT_TRUE(WaitFor(20s, withdrawn)) << "the desktop keeps the state " << DesktopState(server.Name(), kTitle);
  EXPECT_TRUE(uitest::WaitIdle(server.Name()));
  EXPECT_TRUE(withdrawn()) << "the window came back as " << DesktopState(server.Name(), kTitle);
  // The icon where the tray has it now (the desktop frames the tray after it starts).
  ASSERT_TRUE(vk_process::WindowPlace(server.Name(), "^Plotter$", &x, &y, &width, &height));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(CPoint(x + width / 2, y + height / 2)) + " click 1"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), kTitle) > 0; }));
  ASSERT_TRUE(WaitFor(20s, [&] { return DesktopState(server.Name(), kTitle) == NormalState; }));
  ASSERT_TRUE(uitest::WaitIdle(server.Name()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), vk_process::PictureFolder() + "/lorn_tray_restored.png"));
  ::kill(lorn, SIGTERM);
  WaitExit(lorn, 20s);
  reaper.pid = -1;
}

}  // namespace
