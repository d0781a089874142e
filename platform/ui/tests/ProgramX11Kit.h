// What the tests share that run a built program in a process of its own on a private X
// server beside the same program run headless in the test: the program folder with the
// programs placed in it and the settings folders, the headless run's environment, the
// screen's pixels of a rectangle, and the studio started beside it to take a hand-over.
// Included after gtest and the window layer (it includes X11Screen.h, whose Xlib macros
// would break them).
#pragma once
#include <cairo.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/sys/MessageBox.h"
#include "platform/ui/Display.h"
#include "testkit/ProgramProcess.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TempProgramFolder.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace x11run {

// A program folder of default files with the built programs placed in it (as
// {built path, name in the folder}), and a settings folder with its configuration
// and private runtime folders.
struct ProgramFolders {
  TempProgramFolder data{TempProgramFolder::kDefaultFiles};
  TempProgramFolder settings{TempProgramFolder::kEmpty};
  bool Place(std::initializer_list<std::pair<const char*, const char*>> programs) {
    if (!data.Ok() || !settings.Ok()) return false;
    for (const auto& p : programs)
      if (!vk_process::PlaceProgram(p.first, data / p.second)) return false;
    std::error_code ec;
    std::filesystem::create_directories(settings / "config", ec);
    std::filesystem::create_directories(settings / "run", ec);
    std::filesystem::permissions(settings / "run", std::filesystem::perms::owner_all, ec);
    return !ec;
  }
};

// The environment of a headless run of the program in the test, for a scope: the
// settings folder's configuration, a runtime folder of its own below it (another one
// than the running program's, whose lock would end the headless start), the headless
// display and message boxes kept quiet.
class HeadlessRun {
 public:
  HeadlessRun(const TempProgramFolder& settings, const std::string& runtime)
      : m_config("XDG_CONFIG_HOME", settings / "config"), m_runtime("XDG_RUNTIME_DIR", MakeRuntime(settings, runtime)) {
    InitDisplay(DisplayKind::kHeadless);
    MessageBoxHook::SetEcho(false);
  }
  ~HeadlessRun() {
    ShutDownDisplay();
    MessageBoxHook::SetEcho(true);
  }
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

 private:
  static std::string MakeRuntime(const TempProgramFolder& settings, const std::string& runtime) {
    std::error_code ec;
    std::filesystem::create_directories(settings / runtime, ec);
    std::filesystem::permissions(settings / runtime, std::filesystem::perms::owner_all, ec);
    return settings / runtime;
  }
  ScopedEnv m_config;
  ScopedEnv m_runtime;
};

// A screen point as xdotool takes it.
inline std::string Point(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// The pixels of a PNG inside `r`, row by row; empty when it cannot be read or `r` is
// not inside it.
inline std::vector<uint32_t> Pixels(const std::string& png, const CRect& r) {
  std::vector<uint32_t> out;
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && r.left >= 0 && r.top >= 0 &&
      r.right <= cairo_image_surface_get_width(s) && r.bottom <= cairo_image_surface_get_height(s)) {
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        out.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF);
  }
  cairo_surface_destroy(s);
  return out;
}

inline size_t NonWhite(const std::vector<uint32_t>& pixels) {
  size_t n = 0;
  for (uint32_t p : pixels) n += p != 0xFFFFFF ? 1 : 0;
  return n;
}

// The screen written to `png` once the pointer is parked at `park` (off the view, so
// that the picture holds the view alone) and the program has handled the move; its
// pixels inside `r`, empty when the program did not catch up or the screen was not read.
inline std::vector<uint32_t> ParkedShot(const std::string& display, const std::string& png, const CRect& r,
                                        CPoint park) {
  if (!uitest::RunTool(display, "mousemove " + Point(park)) || !uitest::WaitIdle(display)) return {};
  if (!uitest::WriteScreenPng(display, png)) return {};
  return Pixels(png, r);
}

// The studio started on the folder beside the program whose window is titled `title`;
// that window then raised by hand (there is no window manager) and its top-left corner
// on the screen, where its menus are now (a second start may have restored it from
// maximised). The studio's process id, or -1 (`why` says what failed).
inline pid_t StudioBeside(const ProgramFolders& f, const std::string& display, const std::string& title,
                          CPoint* corner, std::string* why) {
  using namespace std::chrono_literals;
  const pid_t studio =
      vk_process::SpawnProgram({f.data / "vekmain"}, display, f.settings.Path(), f.settings / "studio.log");
  if (studio <= 0) {
    *why = "the studio did not start";
    return -1;
  }
  if (!vk_process::WaitFor(90s, [&] { return vk_process::CountWindows(display, "Vekora") > 0; }) ||
      !uitest::WaitIdle(display, 60000)) {
    *why = "no studio window; it said:\n" + vk_process::ReadFileBytes(f.settings / "studio.log");
    return studio;
  }
  int x = 0, y = 0, width = 0, height = 0;
  if (!uitest::RunTool(display, "search --onlyvisible --name '" + title + "' windowraise %@") ||
      !uitest::WaitIdle(display) || !vk_process::WindowPlace(display, title, &x, &y, &width, &height)) {
    *why = "the window '" + title + "' was not raised";
    return studio;
  }
  *corner = CPoint(x, y);
  why->clear();
  return studio;
}

}  // namespace x11run
