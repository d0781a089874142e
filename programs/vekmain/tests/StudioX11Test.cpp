// The built studio end to end on a private X server: started on a copy of the program
// folder with a sample pattern, its screen compared with the headless picture of the
// same view, saved under a new name through the File menu and its file dialog, a
// second start that ends at once, and quit through the File menu; the saved file is
// the sample's bytes.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/FileStream.h"
#include "dialogs/files/QuietRead.h"
#include "formula/ParametricPattern.h"
#include "pattern/DesignInfo.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Display.h"
#include "platform/ui/Instance.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Message.h"
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/VekApp.h"
#include "shell/HandOver.h"
#include "shell/ToolBarEx.h"
#include "studio/StyleFile.h"
#include "studio/VekView.h"
#include "testkit/OutsideTool.h"
#include "testkit/ProgramProcess.h"
#include "testkit/TempProgramFolder.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kScreen = "1280x1024x24";
constexpr const char* kSample = "Data/Bodice.pac";
constexpr const char* kBehind = "the studio did not catch up with its input";

using vk_process::PictureFolder;
std::string ReadAll(const std::string& path) { return vk_process::ReadFileBytes(path); }

// A program folder of its own for each studio: the data files, and the program beside
// them (linked where the file system allows, else copied), so that the folder of the
// running program is this one.
struct StudioFolder {
  TempProgramFolder data{TempProgramFolder::kDefaultFiles};
  TempProgramFolder settings{TempProgramFolder::kEmpty};
  bool Ok() {
    if (!data.Ok() || !settings.Ok()) return false;
    if (!vk_process::PlaceProgram(VK_VEKMAIN_PROGRAM, data / "vekmain")) return false;
    std::error_code ec;
    fs::create_directories(settings / "config", ec);
    fs::create_directories(settings / "run", ec);
    fs::permissions(settings / "run", fs::perms::owner_all, ec);
    return !ec;
  }
};

// The studio started as a program: an argument vector, an absolute path, and the
// environment of this test with its own display and settings.
pid_t StartStudio(const StudioFolder& f, const std::string& display, const std::vector<std::string>& args) {
  std::vector<std::string> all = {f.data / "vekmain"};
  all.insert(all.end(), args.begin(), args.end());
  // What the program says goes to a log beside its settings, for a failure's message.
  return vk_process::SpawnProgram(all, display, f.settings.Path(), f.settings / "studio.log");
}

// A studio still running when a test ends (a failed assertion) is killed and waited for.
using Reaper = vk_process::ProcessReaper;

using vk_process::WaitExit;

using vk_process::CountWindows;

// The place and size of the first visible window whose name holds `name`.
CRect WindowGeometry(const std::string& display, const std::string& name) {
  int x = 0, y = 0, w = 0, h = 0;
  if (!vk_process::WindowPlace(display, name, &x, &y, &w, &h)) return CRect();
  return CRect(x, y, x + w, y + h);
}

bool WaitFor(std::chrono::milliseconds limit, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(100ms);
  }
  return done();
}

// The view of the sample as the headless studio shows it on a screen of the same size:
// its picture and where its client area lies on the screen.
struct HeadlessView {
  CRect screen;
  CPoint fileMenu;  // the middle of the menu bar's File
  CPoint helpMenu;  // the middle of the menu bar's Help (its last item)
  CPoint inputEdit;  // the middle of the status bar's input edit
  CPoint viewMenu;  // the middle of the menu bar's View (the popup with the key-in bar), when there is one
  int menuCount = 0;  // the menu bar's popups
  CRect designBar;    // the first pattern design tool bar
  int gradingItem = -1;  // the place of the switch to grading in the File menu
  int importItem = -1;   // the place of Import and export (the import program) in it
  CPoint windowMenu;  // the middle of the menu bar's Window (the popup with tiling)
  int tileItem = -1;  // the place of the horizontal tiling in it
  int inkPixels = 0;  // pixels that are not the background
};

HeadlessView DrawHeadless(const std::string& picture) {
  HeadlessView out;
  StudioFolder f;
  if (!f.Ok()) return out;
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
  const std::string savedConfig = oldConfig ? oldConfig : "", savedRuntime = oldRuntime ? oldRuntime : "";
  setenv("XDG_CONFIG_HOME", (f.settings / "config").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (f.settings / "run").c_str(), 1);
  InitDisplay(DisplayKind::kHeadless);
  MessageBoxHook::SetEcho(false);
  {
    CVekApp app;
    app.m_programFolder = f.data.Path().c_str();
    app.m_argv = {(f.data / "vekmain").c_str(), (f.data / kSample).c_str()};
    if (app.InitInstance()) {
      // What the message loop does before the first paint: messages, then idle time.
      for (int round = 0; round < 20; ++round) {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
        for (LONG i = 0; app.OnIdle(i) && i < 10; ++i) {
        }
      }
      auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
      CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
      auto* view = child ? dynamic_cast<CVekView*>(child->GetActiveView()) : nullptr;
      if (view != nullptr && view->WritePicture(picture.c_str())) {
        view->GetClientRect(&out.screen);
        view->ClientToScreen(&out.screen);
      }
      CRect item;
      if (frame != nullptr && GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 0, &item))
        out.fileMenu = item.CenterPoint();
      const int last = frame != nullptr ? ::GetMenuItemCount(::GetMenu(frame->m_hWnd)) - 1 : -1;
      // The View menu: the popup with the key-in bar's switch.
      for (int i = 0; i <= last; ++i) {
        HMENU sub = ::GetSubMenu(::GetMenu(frame->m_hWnd), i);
        if (sub == nullptr || ::GetMenuState(sub, 16084, MF_BYCOMMAND) == static_cast<UINT>(-1)) continue;
        if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), static_cast<UINT>(i), &item))
          out.viewMenu = item.CenterPoint();
        break;
      }
      for (int i = 0; i <= last; ++i) {
        HMENU sub = ::GetSubMenu(::GetMenu(frame->m_hWnd), i);
        for (int k = 0; sub != nullptr && k < ::GetMenuItemCount(sub); ++k) {
          if (::GetMenuItemID(sub, k) != ID_WINDOW_TILE_HORZ) continue;
          if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), static_cast<UINT>(i), &item))
            out.windowMenu = item.CenterPoint();
          out.tileItem = k;
        }
      }
      if (last > 0 && GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), last, &item))
        out.helpMenu = item.CenterPoint();
      if (frame != nullptr && frame->m_inputEdit.GetSafeHwnd() != nullptr) {
        frame->m_inputEdit.GetWindowRect(&item);
        out.inputEdit = item.CenterPoint();
      }
      out.menuCount = last + 1;
      if (HMENU file = frame != nullptr ? ::GetSubMenu(::GetMenu(frame->m_hWnd), 0) : nullptr) {
        for (int i = 0; i < ::GetMenuItemCount(file); ++i)
          if (::GetMenuItemID(file, i) == 16087) out.gradingItem = i;
          else if (::GetMenuItemID(file, i) == 16092) out.importItem = i;
      }
      if (CFrameToolBar* bar = frame != nullptr ? frame->FindToolBar(kToolBarPattern) : nullptr) bar->GetWindowRect(&out.designBar);
      if (frame) frame->DestroyWindow();
    }
    app.ExitInstance();
  }
  g_styleRegistry.RemoveAll();
  ShutDownDisplay();
  MessageBoxHook::SetEcho(true);
  if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  if (oldRuntime) setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
  return out;
}

// Pixels of `part` (a PNG) that differ from the same rectangle of `whole` (a PNG), and
// the pixels of `part` unlike its top-left corner (the background).
struct Comparison {
  bool ok = false;
  long differing = 0;
  long ink = 0;
  long total = 0;
};
Comparison ComparePictures(const std::string& whole, const CRect& at, const std::string& part) {
  Comparison c;
  cairo_surface_t* w = cairo_image_surface_create_from_png(whole.c_str());
  cairo_surface_t* p = cairo_image_surface_create_from_png(part.c_str());
  if (cairo_surface_status(w) == CAIRO_STATUS_SUCCESS && cairo_surface_status(p) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(w);
    cairo_surface_flush(p);
    const int pw = cairo_image_surface_get_width(p), ph = cairo_image_surface_get_height(p);
    const int ww = cairo_image_surface_get_width(w), wh = cairo_image_surface_get_height(w);
    if (at.left >= 0 && at.top >= 0 && at.left + pw <= ww && at.top + ph <= wh && pw == at.Width() &&
        ph == at.Height()) {
      const unsigned char* wd = cairo_image_surface_get_data(w);
      const unsigned char* pd = cairo_image_surface_get_data(p);
      const int ws = cairo_image_surface_get_stride(w), ps = cairo_image_surface_get_stride(p);
      const uint32_t background = *reinterpret_cast<const uint32_t*>(pd) & 0xFFFFFF;
      for (int y = 0; y < ph; ++y) {
        const auto* prow = reinterpret_cast<const uint32_t*>(pd + y * ps);
        const auto* wrow = reinterpret_cast<const uint32_t*>(wd + (y + at.top) * ws) + at.left;
        for (int x = 0; x < pw; ++x) {
          const uint32_t a = prow[x] & 0xFFFFFF, b = wrow[x] & 0xFFFFFF;
          if (a != background) ++c.ink;
          if (a != b) ++c.differing;
        }
      }
      c.total = static_cast<long>(pw) * ph;
      c.ok = true;
    }
  }
  cairo_surface_destroy(w);
  cairo_surface_destroy(p);
  return c;
}

TEST(StudioX11Test, OpensDrawsSavesThroughTheFileMenuAndASecondStartEnds) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const std::string headlessPng = pictures + "/studio_bodice_headless_view.png";
  const std::string screenPng = pictures + "/studio_bodice_x11.png";
  const HeadlessView reference = DrawHeadless(headlessPng);
  ASSERT_FALSE(reference.screen.IsRectEmpty()) << "the headless studio showed no view";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  StudioFolder f;
  ASSERT_TRUE(f.Ok());
  const std::string sample = ReadAll(f.data / kSample);
  ASSERT_FALSE(sample.empty());
  // The save dialog refuses a save without a style name and an author; it starts
  // from the last save's, which these stand for.
  WritePrivateProfileString("DesignInfo", "Style", "Bodice", (f.data / "Attribute.ini").c_str());
  WritePrivateProfileString("DesignInfo", "Author", "Studio test", (f.data / "Attribute.ini").c_str());
  const pid_t studio = StartStudio(f, server.Name(), {f.data / kSample});
  ASSERT_GT(studio, 0);
  Reaper reaper{studio};
  if (!WaitFor(60s, [&] { return CountWindows(server.Name(), "Bodice.pac") > 0; })) {
    uitest::WriteScreenPng(server.Name(), screenPng);
    FAIL() << "the studio's window did not appear; it said:\n" << ReadAll(f.settings / "studio.log");
  }

  // The pattern drawn on the screen as the headless view draws it.
  Comparison same;
  WaitFor(20s, [&] {
    if (!uitest::WriteScreenPng(server.Name(), screenPng)) return false;
    same = ComparePictures(screenPng, reference.screen, headlessPng);
    return same.ok && same.differing * 200 < same.total;
  });
  ASSERT_TRUE(same.ok) << "the view's rectangle does not fit the screen shot";
  EXPECT_GT(same.ink, same.total / 200) << "the headless view shows no pattern, so the comparison proves nothing";
  EXPECT_LT(same.differing * 200, same.total) << same.differing << " of " << same.total << " pixels differ in "
                                              << reference.screen.left << "," << reference.screen.top << " "
                                              << reference.screen.Width() << "x" << reference.screen.Height();

  // File > Save As, a new name in the file dialog.
  const std::string saved = f.data / "Data/BodiceCopy.pac";
  const std::string file = std::to_string(reference.fileMenu.x) + " " + std::to_string(reference.fileMenu.y);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + file + " click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
  uitest::WriteScreenPng(server.Name(), pictures + "/studio_file_menu.png");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key a"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Save As") > 0; })) << "no file dialog";
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
  uitest::WriteScreenPng(server.Name(), pictures + "/studio_save_as.png");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "type --delay 20 '" + saved + "'"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  EXPECT_TRUE(WaitFor(20s, [&] { return fs::exists(saved); })) << "nothing was saved";
  ASSERT_TRUE(WaitFor(10s, [&] { return CountWindows(server.Name(), "Save As") == 0; }));

  // A second start while the first runs: the first window is restored and brought
  // forward, the second copy ends and no second studio appears.
  const CRect maximised = WindowGeometry(server.Name(), "Bodice");
  ASSERT_FALSE(maximised.IsRectEmpty());
  const pid_t second = StartStudio(f, server.Name(), {});
  ASSERT_GT(second, 0);
  EXPECT_EQ(WaitExit(second, 60s), 0);
  EXPECT_EQ(CountWindows(server.Name(), "Vekora"), 1);
  EXPECT_EQ(::waitpid(studio, nullptr, WNOHANG), 0) << "the first studio ended";
  CRect restored;
  EXPECT_TRUE(WaitFor(10s, [&] {
    restored = WindowGeometry(server.Name(), "Bodice");
    return !restored.IsRectEmpty() && !restored.EqualRect(&maximised);
  })) << "the first window was not restored";
  EXPECT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;  // the restored window painted at its new size
  uitest::WriteScreenPng(server.Name(), pictures + "/studio_second_start.png");

  // The import program hands a converted drawing over: Main.ini names it, and its
  // registered message reaches the studio over the link between the user's programs.
  const std::string drawing = f.data / "Data/Handed.dxf";
  {
    std::ofstream(drawing) << "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n1\n10\n0\n20\n0\n40\n1\n1\nUNITS: METRIC\n0\nLINE\n8\n1\n10\n0\n20\n0\n11\n30\n21\n0\n"
                              "0\nLINE\n8\n1\n10\n30\n20\n0\n11\n30\n21\n20\n0\nENDSEC\n0\nEOF\n";
    const std::string ini = f.data / "Main.ini";
    WritePrivateProfileString("Vekconv", "Count", "1", ini.c_str());
    WritePrivateProfileString("Vekconv", "Name0", drawing.c_str(), ini.c_str());
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old ? old : "";
    setenv("XDG_RUNTIME_DIR", (f.settings / "run").c_str(), 1);
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(StartProcessLink());
    PostMessage(HWND_BROADCAST, RegisterWindowMessage(kImportReturnName), 0, 0);
    StopProcessLink();
    ShutDownDisplay();
    if (old) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }
  // Opened in a window of its own; the drawing is not a copy the import program made for
  // the hand-over (a ".pa_" in the program folder), so it stays where it is.
  EXPECT_TRUE(WaitFor(30s, [&] { return CountWindows(server.Name(), "Handed.dxf") > 0; })) << "no window";
  EXPECT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
  EXPECT_TRUE(fs::exists(drawing)) << "a file the import program did not make was deleted";
  uitest::WriteScreenPng(server.Name(), pictures + "/studio_import_handed.png");

  // File > Exit in the restored window: the saved style asks nothing, and the studio ends.
  const std::string fileNow = std::to_string(reference.fileMenu.x + restored.left - maximised.left) + " " +
                              std::to_string(reference.fileMenu.y + restored.top - maximised.top);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + fileNow + " click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  EXPECT_EQ(WaitExit(studio, 60s), 0) << "the studio did not end";
  reaper.pid = -1;

  // The saved file is the sample with the save dialog's style information.
  CParametricPattern original, copy;
  ASSERT_TRUE(ReadPatternQuietly((f.data / kSample).c_str(), &original, false));
  ASSERT_TRUE(ReadPatternQuietly(saved.c_str(), &copy, false)) << "the saved file does not read";
  EXPECT_STREQ(copy.GetDesignInfo().m_styleName, "Bodice");
  EXPECT_STREQ(copy.GetDesignInfo().m_author, "Studio test");
  EXPECT_EQ(copy.GetElementCount(), original.GetElementCount());
  EXPECT_EQ(copy.GetPieceTable().GetPieceCount(), original.GetPieceTable().GetPieceCount());
  std::memcpy(&copy.GetDesignInfo(), &original.GetDesignInfo(), sizeof(PatternDesignInfo));
  CFileStream out;
  out.OpenMemory();
  ASSERT_EQ(copy.Write(out), 0);
  const auto bytes = out.Writer()->Bytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), sample) << "apart from its style information the saved file is not the sample";
}

// The studio in an IPC namespace of its own, as in a container, on an X server whose
// namespace holds another program's segment under the id the studio's first segment
// gets: its window shows its own picture, whether the frames reach the server as
// descriptors or (told so) as segments, which the server then cannot see.
TEST(StudioX11Test, FromAnotherIpcNamespaceTheWindowShowsItsOwnPicture) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  if (!uitest::CanMakeIpcNamespace()) GTEST_SKIP() << "no IPC namespace can be made here (unshare -i)";
  const std::string pictures = PictureFolder();
  const std::string headlessPng = pictures + "/studio_namespace_headless_view.png";
  const HeadlessView reference = DrawHeadless(headlessPng);
  ASSERT_FALSE(reference.screen.IsRectEmpty()) << "the headless studio showed no view";
  struct Row {
    const char* shared;  // VK_X11_SHM
    const char* shot;
  };
  for (const Row& row : {Row{"1", "studio_namespace_descriptor_x11.png"}, Row{"segment", "studio_namespace_segment_x11.png"}}) {
    SCOPED_TRACE(row.shared);
    uitest::Xvfb server(kScreen, uitest::InIpcNamespaceWithSegmentZero(32u << 20));
    ASSERT_TRUE(server.Ok()) << "no X server could be started";
    StudioFolder f;
    ASSERT_TRUE(f.Ok());
    const pid_t studio = vk_process::SpawnProgram(
        {"/usr/bin/unshare", "-i", "/usr/bin/env", std::string("VK_X11_SHM=") + row.shared, f.data / "vekmain",
         f.data / kSample},
        server.Name(), f.settings.Path(), f.settings / "studio.log");
    ASSERT_GT(studio, 0);
    Reaper reaper{studio};
    const std::string screenPng = pictures + "/" + row.shot;
    if (!WaitFor(60s, [&] { return CountWindows(server.Name(), "Bodice.pac") > 0; })) {
      uitest::WriteScreenPng(server.Name(), screenPng);
      FAIL() << "the studio's window did not appear; it said:\n" << ReadAll(f.settings / "studio.log");
    }
    Comparison same;
    WaitFor(20s, [&] {
      if (!uitest::WriteScreenPng(server.Name(), screenPng)) return false;
      same = ComparePictures(screenPng, reference.screen, headlessPng);
      return same.ok && same.differing * 200 < same.total;
    });
    ASSERT_TRUE(same.ok) << "the view's rectangle does not fit the screen shot";
    EXPECT_GT(same.ink, same.total / 200) << "the headless view shows no pattern, so the comparison proves nothing";
    EXPECT_LT(same.differing * 200, same.total) << same.differing << " of " << same.total << " pixels differ; it said:\n"
                                                << ReadAll(f.settings / "studio.log");
    // The whole window once the studio has nothing left to paint (its bars too).
    EXPECT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
    EXPECT_TRUE(uitest::WriteScreenPng(server.Name(), screenPng));
    EXPECT_EQ(::waitpid(studio, nullptr, WNOHANG), 0) << "the studio ended; it said:\n"
                                                      << ReadAll(f.settings / "studio.log");
  }
}

// The studio's window on the sample up, drawn and taking input; a failure carries
// what the studio logged.
::testing::AssertionResult SampleWindowUp(const StudioFolder& f, const std::string& display) {
  if (!WaitFor(60s, [&] { return CountWindows(display, "Bodice.pac") > 0; }))
    return ::testing::AssertionFailure() << "the studio's window did not appear; it said:\n"
                                         << ReadAll(f.settings / "studio.log");
  if (!uitest::WaitIdle(display, 60000))
    return ::testing::AssertionFailure() << "the studio did not settle after its start; it said:\n"
                                         << ReadAll(f.settings / "studio.log");
  return ::testing::AssertionSuccess();
}

// Opens the menu bar's item at `at` (a screen point); true once the menu shows.
bool OpenMenu(const std::string& display, CPoint at) {
  return uitest::RunTool(display, "mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1") &&
         uitest::WaitIdle(display);
}

// Whether the process has ended, without reaping it (WaitExit still gets its code).
bool Ended(pid_t pid) {
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// After File > Exit: a question about the unsaved sample, if one comes, answered No.
// The question is a second window titled as the studio's; otherwise the studio ends.
void AnswerNoIfAsked(const std::string& display, pid_t studio) {
  bool asked = false;
  WaitFor(60s, [&] { return Ended(studio) || (asked = CountWindows(display, "Vekora") > 1); });
  if (!asked) return;
  EXPECT_TRUE(uitest::WaitIdle(display)) << kBehind;
  uitest::RunTool(display, "key n");
}

// File > Exit: the studio's exit code, -1 when it did not end.
int ExitThroughFileMenu(const std::string& display, CPoint fileMenu, pid_t studio) {
  if (!OpenMenu(display, fileMenu) || !uitest::RunTool(display, "key x")) return -1;
  return WaitExit(studio, 60s);
}

// The menu bar's menus opened in turn, the first by a click at `first`, the others by
// the right arrow key, each screenshot as `<prefix><i>.png` and showing another screen
// than the one before (`before` is the screen's PNG ahead of the first); then closed.
void ShootMenusInTurn(const std::string& display, CPoint first, int count, const std::string& prefix,
                      std::string before) {
  ASSERT_TRUE(OpenMenu(display, first));
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    if (i > 0) {
      ASSERT_TRUE(uitest::RunTool(display, "key Right"));
      ASSERT_TRUE(uitest::WaitIdle(display)) << kBehind;
    }
    const std::string shot = prefix + std::to_string(i) + ".png";
    ASSERT_TRUE(uitest::WriteScreenPng(display, shot));
    const std::string bytes = ReadAll(shot);
    EXPECT_NE(bytes, before) << "the screen did not change: no next menu";
    before = bytes;
  }
  ASSERT_TRUE(uitest::RunTool(display, "key Escape key Escape"));
  ASSERT_TRUE(uitest::WaitIdle(display)) << kBehind;
}

TEST(StudioX11Test, TheHelpMenuShowsTheAboutBoxWithTheVersionFile) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessView reference = DrawHeadless(pictures + "/studio_about_headless_view.png");
  ASSERT_NE(reference.helpMenu, CPoint()) << "the headless studio has no Help menu";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  StudioFolder f;
  ASSERT_TRUE(f.Ok());
  ASSERT_TRUE(f.data.Has("vandro.ver"));
  const pid_t studio = StartStudio(f, server.Name(), {f.data / kSample});
  ASSERT_GT(studio, 0);
  Reaper reaper{studio};
  ASSERT_TRUE(SampleWindowUp(f, server.Name()));

  // Help > About Vekora...
  ASSERT_TRUE(OpenMenu(server.Name(), reference.helpMenu));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key a"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "About Vekora") > 0; })) << "no About box";
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
  EXPECT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/studio_about.png"));

  // Enter presses OK; then File > Exit ends the studio without a question.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  EXPECT_TRUE(WaitFor(10s, [&] { return CountWindows(server.Name(), "About Vekora") == 0; }));
  EXPECT_EQ(ExitThroughFileMenu(server.Name(), reference.fileMenu, studio), 0) << "the studio did not end";
  reaper.pid = -1;
}

TEST(StudioX11Test, TheViewMenusKeyInBarSwitchShowsTheBarAndFitsThePatternAgain) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessView reference = DrawHeadless(pictures + "/studio_view_menu_headless_view.png");
  ASSERT_NE(reference.viewMenu, CPoint()) << "the headless studio has no View menu";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  StudioFolder f;
  ASSERT_TRUE(f.Ok());
  const pid_t studio = StartStudio(f, server.Name(), {f.data / kSample});
  ASSERT_GT(studio, 0);
  Reaper reaper{studio};
  ASSERT_TRUE(SampleWindowUp(f, server.Name()));
  const std::string before = pictures + "/studio_key_in_bar_hidden.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), before));

  // View > Key-in Bar.
  ASSERT_TRUE(OpenMenu(server.Name(), reference.viewMenu));
  EXPECT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/studio_view_menu.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key k"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
  const std::string after = pictures + "/studio_key_in_bar_shown.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), after));
  // The bar takes the bottom of the view's place and the pattern is fitted again: the
  // view's rectangle no longer shows what the headless view (the screen before) shows.
  const Comparison changed = ComparePictures(after, reference.screen, pictures + "/studio_view_menu_headless_view.png");
  ASSERT_TRUE(changed.ok);
  EXPECT_GT(changed.differing, changed.total / 100) << "the view looks as it did before the switch";
  // The menu item now carries its check mark.
  ASSERT_TRUE(OpenMenu(server.Name(), reference.viewMenu));
  EXPECT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/studio_view_menu_checked.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Escape"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;

  EXPECT_EQ(ExitThroughFileMenu(server.Name(), reference.fileMenu, studio), 0) << "the studio did not end";
  reaper.pid = -1;
}

// Pixels of a PNG in the colour (0x00BBGGRR, as GetSysColor gives it), and the rows
// holding a run of at least `run` of them.
struct ColourCount {
  long pixels = 0;
  int rows = 0;
};
ColourCount CountColour(const std::string& png, COLORREF colour, int run) {
  ColourCount c;
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    const uint32_t want = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(d + y * stride);
      int longest = 0, now = 0;
      for (int x = 0; x < w; ++x) {
        if ((row[x] & 0xFFFFFF) == want) {
          ++c.pixels;
          longest = std::max(longest, ++now);
        } else {
          now = 0;
        }
      }
      if (longest >= run) ++c.rows;
    }
  }
  cairo_surface_destroy(s);
  return c;
}

// Two samples opened and tiled through the menus: each document's window carries
// its own title strip, the active one's coloured as active and the other's as inactive.
TEST(StudioX11Test, TwoTiledDocumentsEachShowTheirTitle) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessView reference = DrawHeadless(pictures + "/studio_tiled_headless_view.png");
  ASSERT_NE(reference.windowMenu, CPoint()) << "the headless studio has no Window menu with tiling";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  StudioFolder f;
  ASSERT_TRUE(f.Ok());
  const pid_t studio = StartStudio(f, server.Name(), {f.data / kSample});
  ASSERT_GT(studio, 0);
  Reaper reaper{studio};
  ASSERT_TRUE(SampleWindowUp(f, server.Name()));
  // File > Open, the second sample's name in the file dialog.
  ASSERT_TRUE(OpenMenu(server.Name(), reference.fileMenu));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key o"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Open") > 0; })) << "no file dialog";
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
  ASSERT_TRUE(uitest::RunTool(server.Name(), "type --delay 20 '" + std::string(f.data / "Data/Skirt.pac") + "'"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(WaitFor(30s, [&] { return CountWindows(server.Name(), "Skirt.pac") > 0; })) << "the second sample did not open";
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;

  // Window > Tile, chosen with the arrow keys.
  ASSERT_TRUE(OpenMenu(server.Name(), reference.windowMenu));
  for (int i = 0; i <= reference.tileItem; ++i) ASSERT_TRUE(uitest::RunTool(server.Name(), "key Down"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
  const std::string tiled = pictures + "/studio_two_tiled.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), tiled));

  // Each strip is a band of rows its colour runs across; one active, one inactive.
  const ColourCount active = CountColour(tiled, GetSysColor(COLOR_ACTIVECAPTION), 300);
  const ColourCount inactive = CountColour(tiled, GetSysColor(COLOR_INACTIVECAPTION), 300);
  EXPECT_GE(active.rows, kMDICaptionHeight / 2) << "no active title strip";
  EXPECT_LE(active.rows, kMDICaptionHeight) << "more than one active title strip";
  EXPECT_GE(inactive.rows, kMDICaptionHeight / 2) << "no inactive title strip";
  // Their titles are written on them.
  EXPECT_GT(CountColour(tiled, GetSysColor(COLOR_CAPTIONTEXT), 1).pixels, 0);
  EXPECT_GT(CountColour(tiled, GetSysColor(COLOR_INACTIVECAPTIONTEXT), 1).pixels, 0);

  EXPECT_EQ(ExitThroughFileMenu(server.Name(), reference.fileMenu, studio), 0) << "the studio did not end well; it said:\n"
                                                                           << ReadAll(f.settings / "studio.log");
  reaper.pid = -1;
}

// Every menu of the pattern design module opened in turn, the tool bars docked, and one
// bar dragged off its dock to float.
TEST(StudioX11Test, TheDesignMenusOpenInTurnAndABarFloats) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessView reference = DrawHeadless(pictures + "/studio_menus_headless_view.png");
  ASSERT_NE(reference.fileMenu, CPoint()) << "the headless studio has no menu";
  ASSERT_EQ(reference.menuCount, 12) << "the pattern design menu has twelve popups";
  ASSERT_FALSE(reference.designBar.IsRectEmpty()) << "no pattern design bar";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  StudioFolder f;
  ASSERT_TRUE(f.Ok());
  const pid_t studio = StartStudio(f, server.Name(), {f.data / kSample});
  ASSERT_GT(studio, 0);
  Reaper reaper{studio};
  ASSERT_TRUE(SampleWindowUp(f, server.Name()));
  EXPECT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/studio_toolbars_docked.png"));

  ShootMenusInTurn(server.Name(), reference.fileMenu, reference.menuCount, pictures + "/studio_menu_", "");
  if (HasFatalFailure()) return;

  // The first design bar dragged by its gripper into the workspace floats there.
  const CPoint grip(reference.designBar.left + 3, reference.designBar.CenterPoint().y);
  const CPoint to(grip.x + 400, grip.y + 300);
  std::string drag = "mousemove " + std::to_string(grip.x) + " " + std::to_string(grip.y) + " mousedown 1";
  for (int step = 1; step <= 8; ++step) {
    drag += " mousemove " + std::to_string(grip.x + (to.x - grip.x) * step / 8) + " " +
            std::to_string(grip.y + (to.y - grip.y) * step / 8) + " sleep 0.05";
  }
  drag += " mouseup 1 mousemove 20 900";
  ASSERT_TRUE(uitest::RunTool(server.Name(), drag));
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
  EXPECT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/studio_toolbar_floated.png"));

  // Closed without saving the sample; the bars' layout is stored for the next start.
  const std::string fileNow = std::to_string(reference.fileMenu.x) + " " + std::to_string(reference.fileMenu.y);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + fileNow + " click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  AnswerNoIfAsked(server.Name(), studio);
  EXPECT_EQ(WaitExit(studio, 60s), 0) << "the studio did not end";
  reaper.pid = -1;
  EXPECT_EQ(GetPrivateProfileInt("ToolBars", "Count", -1, (f.data / "Main.ini").c_str()), 5u);
}

// The grading module chosen from the pattern design's File menu, then every menu of
// grading opened in turn.
TEST(StudioX11Test, TheFileMenuSwitchesToGradingWhoseMenusOpenInTurn) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessView reference = DrawHeadless(pictures + "/studio_switch_headless_view.png");
  ASSERT_NE(reference.fileMenu, CPoint()) << "the headless studio has no menu";
  ASSERT_GE(reference.gradingItem, 0) << "the File menu has no switch to grading";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  StudioFolder f;
  ASSERT_TRUE(f.Ok());
  const pid_t studio = StartStudio(f, server.Name(), {f.data / kSample});
  ASSERT_GT(studio, 0);
  Reaper reaper{studio};
  ASSERT_TRUE(SampleWindowUp(f, server.Name()));

  // File > Grading by the arrow keys.
  ASSERT_TRUE(OpenMenu(server.Name(), reference.fileMenu));
  std::string down;
  for (int i = 0; i <= reference.gradingItem; ++i) down += " key Down";
  ASSERT_TRUE(uitest::RunTool(server.Name(), down.substr(1)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
  EXPECT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/studio_switch_file_menu.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
  const std::string switched = pictures + "/studio_switch_grading.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), switched));

  // The grading menu has ten popups.
  ShootMenusInTurn(server.Name(), reference.fileMenu, 10, pictures + "/studio_grading_menu_", ReadAll(switched));
  if (HasFatalFailure()) return;

  // File > Exit from the grading menu; a question about the sample is answered No.
  ASSERT_TRUE(OpenMenu(server.Name(), reference.fileMenu));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  AnswerNoIfAsked(server.Name(), studio);
  EXPECT_EQ(WaitExit(studio, 60s), 0) << "the studio did not end";
  reaper.pid = -1;
}


// File > Import and export starts the import program from the studio's program folder,
// where the build lays it out beside the studio (`make run` builds both).
TEST(StudioX11Test, TheFileMenusImportAndExportStartsTheImportProgram) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessView reference = DrawHeadless(pictures + "/studio_import_headless_view.png");
  ASSERT_NE(reference.fileMenu, CPoint()) << "the headless studio has no menu";
  ASSERT_GE(reference.importItem, 0) << "the File menu has no Import and export";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  StudioFolder f;
  ASSERT_TRUE(f.Ok());
  ASSERT_TRUE(vk_process::PlaceProgram(VK_VEKCONV_PROGRAM, f.data / "vekconv"));
  const pid_t studio = StartStudio(f, server.Name(), {f.data / kSample});
  ASSERT_GT(studio, 0);
  Reaper reaper{studio};
  ASSERT_TRUE(SampleWindowUp(f, server.Name()));
  ASSERT_EQ(CountWindows(server.Name(), "Vekconv"), 0);

  ASSERT_TRUE(OpenMenu(server.Name(), reference.fileMenu));
  std::string down;
  for (int i = 0; i <= reference.importItem; ++i) down += " key Down";
  ASSERT_TRUE(uitest::RunTool(server.Name(), down.substr(1)));
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
  EXPECT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/studio_import_file_menu.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  const bool started = WaitFor(60s, [&] { return CountWindows(server.Name(), "Vekconv") > 0; });
  uitest::WriteScreenPng(server.Name(), pictures + "/studio_import_program.png");
  EXPECT_TRUE(started) << "no import program's window; the studio said:\n" << ReadAll(f.settings / "studio.log");
  EXPECT_EQ(CountWindows(server.Name(), "Failed to create"), 0);
  // The import program runs on its own: its connection is closed, then the studio ends
  // through its File menu.
  if (started) {
    ASSERT_TRUE(uitest::RunTool(server.Name(), "search --name Vekconv windowkill"));
    ASSERT_TRUE(WaitFor(30s, [&] { return CountWindows(server.Name(), "Vekconv") == 0; }));
  }
  ASSERT_TRUE(OpenMenu(server.Name(), reference.fileMenu));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  AnswerNoIfAsked(server.Name(), studio);
  EXPECT_EQ(WaitExit(studio, 60s), 0) << "the studio did not end";
  reaper.pid = -1;
}

// The pattern view's zoom commands typed by name in the status bar's input edit: a
// zoom window dragged with the mouse, then zoom out, then the previous view, which
// shows the zoomed window again.
TEST(StudioX11Test, AZoomWindowThenZoomOutThenThePreviousView) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessView reference = DrawHeadless(pictures + "/studio_zoom_headless_view.png");
  ASSERT_FALSE(reference.screen.IsRectEmpty()) << "the headless studio showed no view";
  ASSERT_NE(reference.inputEdit, CPoint()) << "the headless studio has no input edit";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok()) << "no X server could be started";
  StudioFolder f;
  ASSERT_TRUE(f.Ok());
  const pid_t studio = StartStudio(f, server.Name(), {f.data / kSample});
  ASSERT_GT(studio, 0);
  Reaper reaper{studio};
  ASSERT_TRUE(WaitFor(60s, [&] { return CountWindows(server.Name(), "Bodice.pac") > 0; }))
      << "the studio's window did not appear; it said:\n" << ReadAll(f.settings / "studio.log");
  const std::string fitted = pictures + "/studio_zoom_0_fitted.png";
  Comparison same;
  ASSERT_TRUE(WaitFor(20s, [&] {
    if (!uitest::WriteScreenPng(server.Name(), fitted)) return false;
    same = ComparePictures(fitted, reference.screen, pictures + "/studio_zoom_headless_view.png");
    return same.ok && same.differing * 200 < same.total;
  })) << "the fitted pattern was not drawn";

  const CRect& v = reference.screen;
  auto at = [&](int x, int y) { return std::to_string(v.left + x) + " " + std::to_string(v.top + y); };
  auto typed = [&](const char* name) {
    const std::string edit = std::to_string(reference.inputEdit.x) + " " + std::to_string(reference.inputEdit.y);
    const bool ok = uitest::RunTool(server.Name(), "mousemove " + edit + " click 1") &&
           uitest::RunTool(server.Name(), std::string("type --delay 30 ") + name) && uitest::WaitIdle(server.Name());
    uitest::WriteScreenPng(server.Name(), pictures + "/studio_zoom_typed_" + name + ".png");
    return ok && uitest::RunTool(server.Name(), "key Return");
  };
  // A rectangle of a screen shot written as a picture of its own.
  auto crop = [](const std::string& from, const CRect& r, const std::string& to) {
    cairo_surface_t* whole = cairo_image_surface_create_from_png(from.c_str());
    cairo_surface_t* cut = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.Width(), r.Height());
    cairo_t* cr = cairo_create(cut);
    cairo_set_source_surface(cr, whole, -r.left, -r.top);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(cut, to.c_str());
    cairo_surface_destroy(cut);
    cairo_surface_destroy(whole);
  };
  // The view's part of a screen shot against another's: the number of pixels that differ.
  auto differing = [&](const std::string& a, const std::string& b) {
    const std::string part = pictures + "/studio_zoom_part.png";
    crop(b, v, part);
    const Comparison c = ComparePictures(a, v, part);
    fs::remove(part);
    return c.ok ? c.differing : -1L;
  };

  // Zoom window: two clicks with the rubber rectangle between them.
  ASSERT_TRUE(typed("Z"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
  const int x0 = v.Width() / 5, y0 = v.Height() / 5, x1 = v.Width() / 2, y1 = v.Height() / 2;
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + at(x0, y0) + " click 1"));
  for (int i = 1; i <= 4; ++i)
    ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + at(x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4)));
  const std::string rubber = pictures + "/studio_zoom_1_rubber.png";
  // The rubber rectangle shows on the screen: its top edge, between the corners (at
  // least the part up to the move before the last: the screen may not show the last
  // move until the next input arrives). A busy machine may take a while.
  const CRect band(v.left + x0, v.top + y0, v.left + x1, v.top + y0 + 1);
  const std::string bandPng = pictures + "/studio_zoom_1_rubber_top_edge.png";
  crop(fitted, band, bandPng);
  Comparison edge;
  WaitFor(20s, [&] {
    if (!uitest::WriteScreenPng(server.Name(), rubber)) return false;
    edge = ComparePictures(rubber, band, bandPng);
    return edge.ok && edge.differing * 2 > edge.total;
  });
  EXPECT_TRUE(edge.ok);
  EXPECT_GT(edge.differing * 2, edge.total) << edge.differing << " of " << edge.total << " edge pixels changed";
  fs::remove(bandPng);
  crop(rubber, CRect(v.left + x0 - 20, v.top + y0 - 20, v.left + x1 + 20, v.top + y1 + 20),
       pictures + "/studio_zoom_1_rubber_view.png");
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  const long area = static_cast<long>(v.Width()) * v.Height();
  // Each step waits until the screen shows it (a busy machine may take a while).
  auto shot = [&](const std::string& png, const std::function<bool()>& shown) {
    return WaitFor(20s, [&] { return uitest::WriteScreenPng(server.Name(), png) && shown(); });
  };
  const std::string zoomed = pictures + "/studio_zoom_2_window.png";
  EXPECT_TRUE(shot(zoomed, [&] { return differing(fitted, zoomed) > area / 100; })) << "the zoom window changed nothing";

  ASSERT_TRUE(typed("ZO"));
  const std::string out = pictures + "/studio_zoom_3_out.png";
  EXPECT_TRUE(shot(out, [&] { return differing(zoomed, out) > area / 100; }))
      << "zoom out changed nothing; the studio said:\n" << ReadAll(f.settings / "studio.log");

  ASSERT_TRUE(typed("ZP"));
  // The previous view is the zoomed window again, drawn the same.
  const std::string previous = pictures + "/studio_zoom_4_previous.png";
  EXPECT_TRUE(shot(previous, [&] {
    const long d = differing(zoomed, previous);
    return d >= 0 && d * 200 < area;
  })) << differing(zoomed, previous) << " of " << area << " pixels differ from the zoomed view";

  // View commands change no pattern: File > Exit asks nothing.
  const std::string file = std::to_string(reference.fileMenu.x) + " " + std::to_string(reference.fileMenu.y);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + file + " click 1"));
  ASSERT_TRUE(uitest::WaitIdle(server.Name())) << kBehind;
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  EXPECT_EQ(WaitExit(studio, 60s), 0) << "the studio did not end well; it said:\n" << ReadAll(f.settings / "studio.log");
  reaper.pid = -1;
}

}  // namespace
