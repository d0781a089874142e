// What a marker program X11 test needs to run the program twice, on the screen and
// headless: a program folder of its own whose carry-over is the sample, the headless
// program started on such a folder, the comparison of a screenshot with the headless
// view's picture, and menu items chosen with the pointer. Include it after
// PexaScreenKit.h and before the X11 screen helpers (their Xlib macros come last).
#pragma once
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sys/MessageBox.h"
#include "platform/ui/Display.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/tests/DialogKit.h"
#include "platform/ui/tests/X11Kit.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/PexaApp.h"
#include "programs/pexa/tests/PexaScreenKit.h"
#include "testkit/ProgramProcess.h"
#include "testkit/TempProgramFolder.h"

#include "platform/ui/tests/X11Screen.h"

namespace pexa_x11 {

inline constexpr const char* kRunSample = "Data/Samples.pxm";
inline constexpr const char* kRunCarryOver = "Par/sys$data.tem";

// The program beside its data files, the sample as the carry-over and
// "$$Pexafilename" naming it, the statistics panel hidden (it would lie over the view).
struct RunFolder {
  TempProgramFolder data{TempProgramFolder::kDefaultFiles};
  TempProgramFolder settings{TempProgramFolder::kEmpty};
  bool Ok(const std::string& program) {
    namespace fs = std::filesystem;
    if (!data.Ok() || !settings.Ok()) return false;
    if (!vk_process::PlaceProgram(program, data / "pexa")) return false;
    std::error_code ec;
    fs::copy_file(data / kRunSample, data / kRunCarryOver, fs::copy_options::overwrite_existing, ec);
    std::string record(256, '\0');
    const std::string sample = data / kRunSample;
    std::memcpy(&record[0], sample.data(), std::min<size_t>(sample.size(), 255));
    if (!data.Write("Par/$$Pexafilename.par", record)) return false;
    const int16_t words[6] = {0, 0, 0, 0, 0, 0};
    if (!data.Write("Par/$$PexaAllInfo.par", std::string(reinterpret_cast<const char*>(words), sizeof words)))
      return false;
    fs::create_directories(settings / "config", ec);
    fs::create_directories(settings / "run", ec);
    fs::permissions(settings / "run", fs::perms::owner_all, ec);
    return !ec;
  }
  std::string Title() const { return "Pexa    " + (data / kRunSample); }
};

// Messages and idle work of the headless program, as its loop would run them.
inline void PumpRun(CPexaApp& app) {
  for (int round = 0; round < 20; ++round) {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    for (LONG i = 0; app.OnIdle(i) && i < 10; ++i) {
    }
  }
}

// The program started headless on the folder (its settings as the environment
// meanwhile), `body` given its frame once the start-up's work is done, then ended and
// the environment as it was.
inline void RunHeadlessOn(RunFolder& f, const std::function<void(CPexaApp&, pexa::CMainFrame&)>& body) {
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
      PumpRun(app);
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

// The share (percent) of the sampled view pixels of a screenshot (every fourth pixel
// both ways) that the headless picture of the view shows too.
inline int PercentAsHeadless(const Picture& shot, const Picture& headless, const CRect& view) {
  int same = 0, total = 0;
  for (int y = 0; y < headless.height; y += 4)
    for (int x = 0; x < headless.width; x += 4) {
      if (view.left + x >= shot.width || view.top + y >= shot.height) continue;
      ++total;
      if (shot.At(view.left + x, view.top + y) == headless.At(x, y)) ++same;
    }
  return total > 0 ? same * 100 / total : 0;
}

// A mostly empty view matches nearly everywhere; these two look only where it counts.
// The share (percent) of the sampled pixels the headless picture draws (those not of
// its top-left pixel's background colour) that the screenshot shows alike.
inline int PercentOfDrawnAsHeadless(const Picture& shot, const Picture& headless, const CRect& view) {
  if (headless.width == 0) return 0;
  const uint32_t background = headless.At(0, 0);
  int same = 0, total = 0;
  for (int y = 0; y < headless.height; y += 2)
    for (int x = 0; x < headless.width; x += 2) {
      if (headless.At(x, y) == background || view.left + x >= shot.width || view.top + y >= shot.height) continue;
      ++total;
      if (shot.At(view.left + x, view.top + y) == headless.At(x, y)) ++same;
    }
  return total > 0 ? same * 100 / total : 0;
}

// Of the pixels where two headless pictures differ (a state before and after an edit),
// the share (percent) where the screenshot shows the second; 0 when they do not differ.
inline int PercentOfChangesShown(const Picture& shot, const Picture& before, const Picture& after, const CRect& view) {
  if (before.width != after.width || before.height != after.height) return 0;
  int shown = 0, total = 0;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x) {
      if (before.At(x, y) == after.At(x, y) || view.left + x >= shot.width || view.top + y >= shot.height) continue;
      ++total;
      if (shot.At(view.left + x, view.top + y) == after.At(x, y)) ++shown;
    }
  return total > 0 ? shown * 100 / total : 0;
}

inline std::string PointText(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// The top-level popup of the frame's menu bar that holds the command; -1 for none.
inline int PopupOf(HWND frame, UINT command) {
  HMENU bar = ::GetMenu(frame);
  for (int i = 0; i < ::GetMenuItemCount(bar); ++i)
    if (HMENU sub = ::GetSubMenu(bar, i))
      for (int k = 0; k < ::GetMenuItemCount(sub); ++k)
        if (::GetMenuItemID(sub, k) == command) return i;
  return -1;
}

// The screen centre of the popup's bar item.
inline CPoint BarItemCentre(HWND frame, int popup) {
  CRect r;
  return GetMenuItemRect(frame, ::GetMenu(frame), popup, &r) ? r.CenterPoint() : CPoint(0, 0);
}

// The centre of a popup's item on the screen: under the bar item, after the items
// (22 pixels) and separators (8) above it, within the popup's border.
inline CPoint ItemCentre(HWND frame, int popup, UINT command) {
  HMENU bar = ::GetMenu(frame);
  CRect r;
  if (!GetMenuItemRect(frame, bar, popup, &r)) return CPoint(0, 0);
  HMENU sub = GetSubMenu(bar, popup);
  int y = r.bottom + 1 + 2;
  for (int i = 0; i < GetMenuItemCount(sub); ++i) {
    const UINT id = GetMenuItemID(sub, i);
    if (id == command) return CPoint(r.left + 30, y + 11);
    y += id == 0 ? 8 : 22;
  }
  return CPoint(0, 0);
}

// The popup opened from its bar item (the pointer there first: the view lets go of the
// mouse as the pointer leaves it), then its item clicked.
inline bool ChooseMenuItem(const std::string& display, CPoint bar, CPoint item) {
  using namespace std::chrono_literals;
  return uitest::RunTool(display, "mousemove " + PointText(bar)) && uitest::WaitIdle(display) &&
         uitest::RunTool(display, "click 1") && uitest::WaitIdle(display) &&
         uitest::RunTool(display, "mousemove " + PointText(item)) && uitest::WaitIdle(display) &&
         uitest::RunTool(display, "click 1") && uitest::WaitIdle(display);
}

}  // namespace pexa_x11
