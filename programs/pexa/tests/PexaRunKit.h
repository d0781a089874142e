// What the marker program's X11 tests share about the running program: a program
// folder of its own with the sample as the carry-over, the program started headless
// on it for the reference pictures, screenshots compared with those pictures, menu
// items chosen with the keys, and the program started and ended on a private server.
// Include it last: it brings Xlib's macros.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "nesting/NestRun.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Display.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/PexaApp.h"
#include "programs/pexa/tests/PexaScreenKit.h"
#include "testkit/OutsideTool.h"
#include "testkit/ProgramProcess.h"
#include "testkit/TempProgramFolder.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace pexa_run {

using pexa_x11::Picture;
using pexa_x11::ReadPng;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

inline constexpr const char* kScreen = "1280x1024x24";
inline constexpr const char* kSample = "Data/Samples.pxm";
inline constexpr const char* kCarryOver = "Par/sys$data.tem";

using vk_process::CountWindows;
using vk_process::PictureFolder;
using vk_process::WaitExit;
using vk_process::WaitFor;
using Reaper = vk_process::ProcessReaper;

inline std::string ReadAll(const std::string& path) { return vk_process::ReadFileBytes(path); }
inline std::string Point(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// A program folder of its own, the program beside its data files, the sample as the
// carry-over and "$$Pexafilename" naming it, the statistics panel hidden unless asked
// for (it would lie over the views) and the bar layout the program's own.
struct PexaFolder {
  TempProgramFolder data{TempProgramFolder::kDefaultFiles};
  TempProgramFolder settings{TempProgramFolder::kEmpty};
  bool statisticsShown = false;
  bool Ok() {
    if (!data.Ok() || !settings.Ok()) return false;
    if (!vk_process::PlaceProgram(VK_PEXA_PROGRAM, data / "pexa")) return false;
    std::error_code ec;
    fs::copy_file(data / kSample, data / kCarryOver, fs::copy_options::overwrite_existing, ec);
    std::string record(256, '\0');
    const std::string sample = data / kSample;
    std::memcpy(&record[0], sample.data(), std::min<size_t>(sample.size(), 255));
    if (!data.Write("Par/$$Pexafilename.par", record)) return false;
    const int16_t words[6] = {0, 0, 0, 0, statisticsShown ? int16_t(1) : int16_t(0), 0};
    if (!data.Write("Par/$$PexaAllInfo.par", std::string(reinterpret_cast<const char*>(words), sizeof words)))
      return false;
    fs::create_directories(settings / "config", ec);
    fs::create_directories(settings / "run", ec);
    fs::permissions(settings / "run", fs::perms::owner_all, ec);
    return !ec;
  }
  std::string Title() const { return "Pexa    " + (data / kSample); }
};

inline void PumpHeadless(CPexaApp& app) {
  for (int round = 0; round < 20; ++round) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    for (LONG i = 0; app.OnIdle(i) && i < 10; ++i) {
    }
  }
}

// The program started headless on the folder (its settings as the environment
// meanwhile), `body` given its frame once the start-up's work is done.
inline void RunHeadless(PexaFolder& f, const std::function<void(CPexaApp&, pexa::CMainFrame&)>& body) {
  const std::string savedConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  const std::string savedRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
  setenv("XDG_CONFIG_HOME", (f.settings / "config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (f.settings / "run").c_str(), 1);
  InitDisplay(DisplayKind::kHeadless);
  MessageBoxHook::SetEcho(false);
  {
    CPexaApp app;
    app.m_programFolder = f.data.Path().c_str();
    app.m_argv = {(f.data / "pexa").c_str()};
    if (app.InitInstance()) {
      PumpHeadless(app);
      if (auto* frame = dynamic_cast<pexa::CMainFrame*>(app.m_pMainWnd)) {
        body(app, *frame);
        frame->DestroyWindow();
      }
    }
    app.ExitInstance();
  }
  ShutDownDisplay();
  MessageBoxHook::SetEcho(true);
  setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
}

inline std::string CarryOverBytes() {
  char path[kPathBufferSize] = {};
  CMarkerWorkspace::GetCarryOverPath(path);
  GetMarkerWorkspace()->SaveLastMarker();
  return ReadAll(path);
}

// The share (percent) of every third pixel both ways of a window picture that the
// screen shows in the window's place `at`; with `drawnOnly`, of all its pixels that
// are not the picture's background (its commonest colour), which a mostly empty view
// would otherwise outweigh.
inline int SharePercent(const Picture& screen, const CRect& at, const Picture& window, bool drawnOnly = false) {
  std::map<uint32_t, int> counts;
  for (const uint32_t c : window.pixels) ++counts[c];
  uint32_t background = 0;
  int most = -1;
  for (const auto& [colour, n] : counts)
    if (n > most) std::tie(background, most) = std::tie(colour, n);
  // Drawn pixels are few and thin lines: every one of them.
  const int step = drawnOnly ? 1 : 3;
  int same = 0, total = 0;
  for (int y = 0; y < window.height; y += step)
    for (int x = 0; x < window.width; x += step) {
      if (at.left + x >= screen.width || at.top + y >= screen.height) continue;
      if (drawnOnly && window.At(x, y) == background) continue;
      ++total;
      if (screen.At(at.left + x, at.top + y) == window.At(x, y)) ++same;
    }
  return total > 0 ? same * 100 / total : 0;
}

// The screenshot shows the headless window picture in its place, drawn pixels too.
inline void ExpectShown(const std::string& shot, const CRect& at, const std::string& headless) {
  const Picture picture = ReadPng(headless), screen = ReadPng(shot);
  ASSERT_EQ(picture.width, at.Width()) << headless;
  EXPECT_GE(SharePercent(screen, at, picture), 95) << shot << " differs from " << headless;
  EXPECT_GE(SharePercent(screen, at, picture, true), 90) << shot << " draws otherwise than " << headless;
}

// The same, and the headless picture is not the one before: the step changed what the
// window shows (at least a few hundred pixels).
inline void ExpectShownAndChanged(const std::string& shot, const CRect& at, const std::string& headless,
                           const std::string& before) {
  ExpectShown(shot, at, headless);
  const Picture picture = ReadPng(headless), previous = ReadPng(before);
  ASSERT_EQ(picture.pixels.size(), previous.pixels.size());
  size_t changed = 0;
  for (size_t i = 0; i < picture.pixels.size(); ++i) changed += picture.pixels[i] != previous.pixels[i] ? 1 : 0;
  EXPECT_GE(changed, 300u) << headless << " shows what " << before << " showed";
}

// The popup of the frame's menu bar holding `id` and the Down presses that reach it (the
// menu steps over separators only).
struct MenuPath {
  int popup = -1, downs = -1;
  CRect bar;
};

inline MenuPath FindMenuItem(HWND frame, UINT id) {
  MenuPath out;
  HMENU bar = ::GetMenu(frame);
  for (int p = 0; p < ::GetMenuItemCount(bar) && out.popup < 0; ++p) {
    HMENU popup = ::GetSubMenu(bar, p);
    int downs = 0;
    for (int i = 0; popup != nullptr && i < ::GetMenuItemCount(popup); ++i) {
      if (::GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR) continue;
      ++downs;
      if (::GetMenuItemID(popup, i) == id) {
        out.popup = p;
        out.downs = downs;
        GetMenuItemRect(frame, bar, static_cast<UINT>(p), &out.bar);
        break;
      }
    }
  }
  return out;
}

// The pointer onto the menu bar item first (the view lets go of the mouse as the
// pointer leaves it), the click, then the Down presses and Return.
inline bool OpenMenu(const std::string& display, CPoint at) {
  if (!uitest::RunTool(display, "mousemove " + Point(at)) || !uitest::WaitIdle(display)) return false;
  return uitest::RunTool(display, "click 1") && uitest::WaitIdle(display);
}

inline bool ChooseFromMenu(const std::string& display, const MenuPath& path) {
  if (!OpenMenu(display, path.bar.CenterPoint())) return false;
  for (int i = 0; i < path.downs; ++i)
    if (!uitest::RunTool(display, "key Down")) return false;
  return uitest::RunTool(display, "key Return");
}

// The program's window titled `title` shown, and the program started up and taking input.
inline bool WaitStarted(const std::string& display, const std::string& title) {
  return WaitFor(60s, [&] { return CountWindows(display, title) > 0; }) && uitest::WaitIdle(display, 60000);
}

// The running program on its folder, ended when the test ends.
struct RunningPexa {
  explicit RunningPexa(uitest::Xvfb& display) : server(display) {}
  uitest::Xvfb& server;
  PexaFolder f;
  pid_t pid = -1;
  ~RunningPexa() { Reaper reaper{pid}; }
  // Started on the folder with `file` holding `bytes`, its window shown.
  bool Start(const std::string& file, const std::string& bytes) {
    if (!f.Ok() || !f.data.Write(file, bytes)) return false;
    pid = vk_process::SpawnProgram({f.data / "pexa"}, server.Name(), f.settings.Path(), f.settings / "pexa.log");
    if (pid <= 0) return false;
    return WaitStarted(server.Name(), f.Title());
  }
  std::string Log() const { return ReadAll(f.settings / "pexa.log"); }
  // File > Exit through the File menu at `fileMenu`; whether the program ended well.
  bool Exit(CPoint fileMenu) {
    if (!OpenMenu(server.Name(), fileMenu) || !uitest::RunTool(server.Name(), "key x")) return false;
    const int rc = WaitExit(pid, 60s);
    pid = -1;
    return rc == 0;
  }
};

// The pointer moved through the points, each move handled before the next.
inline bool MoveAlong(const std::string& display, const std::vector<CPoint>& points) {
  for (const CPoint& p : points)
    if (!uitest::RunTool(display, "mousemove " + Point(p)) || !uitest::WaitIdle(display)) return false;
  return true;
}

// xdotool input to a view of the running program in the view's client pixels (`view`
// is where it lies on the screen), each step handled by the program before the next.
struct ViewInput {
  std::string display;
  CRect view;
  CPoint Screen(CPoint client) const { return CPoint(view.left + client.x, view.top + client.y); }
  bool Run(const std::string& args) const { return uitest::RunTool(display, args) && uitest::WaitIdle(display); }
  // Two moves, as the headless script makes them: the first takes the capture.
  bool MoveTo(CPoint client) const {
    const CPoint p = Screen(client);
    return Run("mousemove " + Point(CPoint(p.x - 3, p.y - 3))) && Run("mousemove " + Point(p));
  }
};

inline CPoint FileMenu(HWND frame) {
  CRect item;
  return GetMenuItemRect(frame, ::GetMenu(frame), 0, &item) ? item.CenterPoint() : CPoint(0, 0);
}

inline CRect ScreenRect(CWnd& wnd) {
  CRect r;
  wnd.GetClientRect(&r);
  wnd.ClientToScreen(&r);
  return r;
}

// The sample's first layer laid on bed 1 by the internal nesting, with `beds` beds, and
// the view fitted to it as the program on the screen fits its own: the carry-over's
// bytes, or empty when the laying failed.
inline std::string LaySample(CPexaView& view, int beds) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr || layer->SetBedCount(beds) != 0 || !pexa::RunLayerStep(*layer, [](CMarkerLayer& l) {
        return nesting::RunInternalNesting(nullptr, *GetMarkerFile(), 1, l, 1, 1) == 0;
      }))
    return std::string();
  GetMarkerWorkspace()->RefreshSelectors();
  const std::string laid = CarryOverBytes();
  view.FitToExtent();
  return laid;
}

}  // namespace pexa_run
