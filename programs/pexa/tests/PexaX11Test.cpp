// The built marker program end to end on a private X server: started on a copy of the
// program folder whose carry-over is the sample marker, its screen compared with the
// headless picture of the same view, the wheel and a middle-button drag moving the
// scroll bars, the pointer's coordinates in the status pane, File > Exit keeping the
// same marker, a second start on it, and a start while that one runs ending at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/ShrinkageDlg.h"
#include "markerdialogs/CutterOutputDlg.h"
#include "marker/LayerQueries.h"
#include "marker/PlacedPieceList.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Display.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
#include "nesting/NestRun.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/LayerShrinkage.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/PexaApp.h"
#include "testkit/OutsideTool.h"
#include "testkit/ProgramProcess.h"
#include "testkit/TempProgramFolder.h"
// Last: Xlib's macros.
#include "platform/ui/tests/X11Screen.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kScreen = "1280x1024x24";
constexpr const char* kSample = "Data/Samples.pxm";
constexpr const char* kCarryOver = "Par/sys$data.tem";

using vk_process::PictureFolder;
std::string ReadAll(const std::string& path) { return vk_process::ReadFileBytes(path); }

// A program folder of its own: the data files with the sample as the carry-over,
// "$$Pexafilename" naming the sample, the statistics panel shown at start, and the
// program beside them.
struct PexaFolder {
  TempProgramFolder data{TempProgramFolder::kDefaultFiles};
  TempProgramFolder settings{TempProgramFolder::kEmpty};
  bool Ok() {
    if (!data.Ok() || !settings.Ok()) return false;
    if (!vk_process::PlaceProgram(VK_PEXA_PROGRAM, data / "pexa")) return false;
    std::error_code ec;
    fs::copy_file(data / kSample, data / kCarryOver, fs::copy_options::overwrite_existing, ec);
    std::string record(256, '\0');
    const std::string sample = data / kSample;
    std::memcpy(&record[0], sample.data(), std::min<size_t>(sample.size(), 255));
    if (!data.Write("Par/$$Pexafilename.par", record)) return false;
    const int16_t words[6] = {0, 0, 0, 0, 1, 0};
    if (!data.Write("Par/$$PexaAllInfo.par", std::string(reinterpret_cast<const char*>(words), sizeof words)))
      return false;
    fs::create_directories(settings / "config", ec);
    fs::create_directories(settings / "run", ec);
    fs::permissions(settings / "run", fs::perms::owner_all, ec);
    return !ec;
  }
  std::string Title() const { return "Pexa    " + (data / kSample); }
};

pid_t StartPexa(const PexaFolder& f, const std::string& display) {
  return vk_process::SpawnProgram({f.data / "pexa"}, display, f.settings.Path(), f.settings / "pexa.log");
}

using Reaper = vk_process::ProcessReaper;
using vk_process::CountWindows;
using vk_process::WaitExit;
using vk_process::WaitFor;

// What the headless program shows on a screen of the same size: the view's picture,
// where the view, the scroll bars and the coordinates pane lie, and the File menu.
struct HeadlessView {
  CRect view, horzBar, vertBar, pane;
  CPoint fileMenu, nestMenu;
};

// Messages and idle work of the headless program, as its loop would run them.
void PumpHeadless(CPexaApp& app) {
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
void RunHeadless(PexaFolder& f, const std::function<void(CPexaApp&, pexa::CMainFrame*)>& body) {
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
      auto* frame = dynamic_cast<pexa::CMainFrame*>(app.m_pMainWnd);
      body(app, frame);
      if (frame != nullptr) frame->DestroyWindow();
    }
    app.ExitInstance();
  }
  ShutDownDisplay();
  MessageBoxHook::SetEcho(true);
  setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
}

// The same on a folder of its own; `prepare` changes the folder before the start.
void WithHeadlessPexa(const std::function<void(CPexaApp&, pexa::CMainFrame*)>& body,
                      const std::function<void(PexaFolder&)>& prepare = nullptr) {
  PexaFolder f;
  if (!f.Ok()) return;
  if (prepare) prepare(f);
  RunHeadless(f, body);
}

// `prepare` changes the folder before the start, `act` the program before the picture.
HeadlessView DrawHeadless(const std::string& picture, const std::function<void(PexaFolder&)>& prepare = nullptr,
                          const std::function<void(pexa::CMainFrame&)>& act = nullptr) {
  HeadlessView out;
  WithHeadlessPexa([&](CPexaApp& app, pexa::CMainFrame* frame) {
    if (frame != nullptr && act) {
      act(*frame);
      PumpHeadless(app);
    }
    CPexaView* view = frame != nullptr ? frame->GetMainView() : nullptr;
    if (view != nullptr && view->WritePicture(picture.c_str())) {
      view->GetClientRect(&out.view);
      view->ClientToScreen(&out.view);
      frame->m_horzBar.GetClientRect(&out.horzBar);
      frame->m_horzBar.ClientToScreen(&out.horzBar);
      frame->m_vertBar.GetClientRect(&out.vertBar);
      frame->m_vertBar.ClientToScreen(&out.vertBar);
      frame->m_statusBar.GetItemRect(2, &out.pane);
      frame->m_statusBar.ClientToScreen(&out.pane);
      CRect item;
      if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 0, &item)) out.fileMenu = item.CenterPoint();
      if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 4, &item)) out.nestMenu = item.CenterPoint();
    }
  }, prepare);
  return out;
}

// A PNG's pixels (0x00RRGGBB), its width and height.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

Picture ReadPng(const std::string& path) {
  Picture p;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    p.width = cairo_image_surface_get_width(s);
    p.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < p.height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
      for (int x = 0; x < p.width; ++x) p.pixels.push_back(row[x] & 0xFFFFFF);
    }
  }
  cairo_surface_destroy(s);
  return p;
}

// The pixels of a screen rectangle, row by row.
std::vector<uint32_t> Region(const Picture& p, const CRect& r) {
  std::vector<uint32_t> out;
  for (int y = std::max(0L, static_cast<long>(r.top)); y < std::min<long>(p.height, r.bottom); ++y)
    for (int x = std::max(0L, static_cast<long>(r.left)); x < std::min<long>(p.width, r.right); ++x) out.push_back(p.At(x, y));
  return out;
}

// The screen shot shows in the view's place what the headless view painted: 95 % of
// a grid of every fourth pixel both ways.
// The share (percent) of the sampled view pixels of a screenshot that the headless
// picture of the view shows too.
int SamePercent(const Picture& shot, const Picture& headless, const CRect& view) {
  int same = 0, total = 0;
  for (int y = 0; y < headless.height; y += 4) {
    for (int x = 0; x < headless.width; x += 4) {
      if (view.left + x >= shot.width || view.top + y >= shot.height) continue;
      ++total;
      if (shot.At(view.left + x, view.top + y) == headless.At(x, y)) ++same;
    }
  }
  return total > 0 ? same * 100 / total : 0;
}

void ExpectScreenShowsHeadless(const std::string& screen, const std::string& headlessPicture, const CRect& view) {
  const Picture shot = ReadPng(screen), headless = ReadPng(headlessPicture);
  ASSERT_EQ(headless.width, view.Width());
  EXPECT_GE(SamePercent(shot, headless, view), 95) << "of the pixels as the headless view";
}

std::string Point(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// The top-left corner of the named window on the screen.
CPoint WindowCorner(const std::string& display, const std::string& name) {
  int x = 0, y = 0, w = 0, h = 0;
  if (!vk_process::WindowPlace(display, name, &x, &y, &w, &h)) return CPoint(0, 0);
  return CPoint(x, y);
}

// The pointer onto the menu bar's File first (the view lets go of the mouse as the
// pointer leaves it), then the click, and time for the menu to show.
bool OpenFileMenu(const std::string& display, CPoint at) {
  if (!uitest::RunTool(display, "mousemove " + Point(at))) return false;
  std::this_thread::sleep_for(500ms);
  const bool ok = uitest::RunTool(display, "click 1");
  std::this_thread::sleep_for(700ms);
  return ok;
}

TEST(PexaX11Test, StartsOnTheCarryOverZoomsPansQuitsAndAStartWhileItRunsEnds) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessView reference = DrawHeadless(pictures + "/pexa_headless_view.png");
  ASSERT_FALSE(reference.view.IsRectEmpty()) << "the headless program drew no view";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  PexaFolder f;
  ASSERT_TRUE(f.Ok());
  const std::string carried = ReadAll(f.data / kCarryOver);
  ASSERT_FALSE(carried.empty());
  const pid_t pexa = StartPexa(f, server.Name());
  ASSERT_GT(pexa, 0);
  Reaper reaper{pexa};
  ASSERT_TRUE(WaitFor(60s, [&] { return CountWindows(server.Name(), f.Title()) > 0; }))
      << "no window titled with the sample's path; the program said:\n" << ReadAll(f.settings / "pexa.log");
  std::this_thread::sleep_for(1500ms);

  // The start-up screen: the view as the headless program paints it.
  const std::string start = pictures + "/pexa_start.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), start));
  ExpectScreenShowsHeadless(start, pictures + "/pexa_headless_view.png", reference.view);

  // The pointer over the view: its coordinates in the status pane, which change as it moves.
  const CPoint centre = reference.view.CenterPoint();
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(centre)));
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_pointer_a.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(CPoint(centre.x + 200, centre.y + 100))));
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_pointer_b.png"));
  const auto paneA = Region(ReadPng(pictures + "/pexa_pointer_a.png"), reference.pane);
  const auto paneB = Region(ReadPng(pictures + "/pexa_pointer_b.png"), reference.pane);
  ASSERT_FALSE(paneA.empty());
  EXPECT_NE(std::count(paneA.begin(), paneA.end(), paneA.front()), static_cast<long>(paneA.size()))
      << "the coordinates pane shows no text";
  EXPECT_NE(paneA, paneB) << "the coordinates did not follow the pointer";

  // The wheel zooms in at the pointer: the scroll bars take the new window.
  const auto barsBefore = Region(ReadPng(pictures + "/pexa_pointer_b.png"), reference.horzBar);
  // Ten steps in, until the window is narrower than the extent and the bar has room.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(uitest::RunTool(server.Name(), "click 4"));
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_wheel.png"));
  const auto barsWheel = Region(ReadPng(pictures + "/pexa_wheel.png"), reference.horzBar);
  EXPECT_NE(barsBefore, barsWheel) << "the wheel left the horizontal scroll bar as it was";

  // A middle-button drag pans: the same pointer place then shows other coordinates.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(centre)));
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_before_pan.png"));
  const auto paneBeforePan = Region(ReadPng(pictures + "/pexa_before_pan.png"), reference.pane);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousedown 2"));
  std::this_thread::sleep_for(300ms);
  for (int step = 1; step <= 5; ++step) {
    ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(CPoint(centre.x - 30 * step, centre.y - 16 * step))));
    std::this_thread::sleep_for(150ms);
  }
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mouseup 2"));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(CPoint(centre.x + 1, centre.y))));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(centre)));
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_pan.png"));
  EXPECT_NE(Region(ReadPng(pictures + "/pexa_pan.png"), reference.pane), paneBeforePan)
      << "after the pan the pointer's place shows the same coordinates";

  // File > Exit: the carry-over holds the same marker.
  ASSERT_TRUE(OpenFileMenu(server.Name(), reference.fileMenu));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_file_menu.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  EXPECT_EQ(WaitExit(pexa, 60s), 0) << "the program did not end; it said:\n" << ReadAll(f.settings / "pexa.log");
  reaper.pid = -1;
  EXPECT_TRUE(ReadAll(f.data / kCarryOver) == carried) << "the carry-over changed";

  // A second start shows the same marker; a start while it runs brings it forward and ends.
  const pid_t again = StartPexa(f, server.Name());
  Reaper reaper2{again};
  ASSERT_TRUE(WaitFor(60s, [&] { return CountWindows(server.Name(), f.Title()) > 0; }))
      << ReadAll(f.settings / "pexa.log");
  std::this_thread::sleep_for(1s);
  const pid_t third = StartPexa(f, server.Name());
  Reaper reaper3{third};
  EXPECT_EQ(WaitExit(third, 60s), 0) << "a start while one runs did not end";
  reaper3.pid = -1;
  EXPECT_EQ(CountWindows(server.Name(), f.Title()), 1);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_second_start.png"));
  // Brought forward, the window may have been restored from maximised: its File menu
  // lies as far from its corner as it did.
  const CPoint corner = WindowCorner(server.Name(), f.Title());
  ASSERT_TRUE(OpenFileMenu(server.Name(), CPoint(corner.x + reference.fileMenu.x, corner.y + reference.fileMenu.y)));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  EXPECT_EQ(WaitExit(again, 60s), 0);
  reaper2.pid = -1;
}

// The same program headless, its current layer laid and then shrunk (divide, length
// 2 %): the laid carry-over, the view's picture and the carry-over after the shrinkage,
// and where the Tools menu and the shrinkage dialog's length edit lie on a screen of
// the same size.
struct HeadlessShrink {
  CRect view, lengthEdit, toolsMenu;
  CPoint fileMenu;
  std::string laid, carryOver;
};

HeadlessShrink ShrinkHeadless(const std::string& picture) {
  HeadlessShrink out;
  WithHeadlessPexa([&](CPexaApp& app, pexa::CMainFrame* frame) {
    CPexaView* view = frame != nullptr ? frame->GetMainView() : nullptr;
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    char carryOver[kPathBufferSize] = {};
    CMarkerWorkspace::GetCarryOverPath(carryOver);
    // The sample's pieces wait beside the fabric: laid on bed 1 first, as the
    // carry-over the program on the screen starts from.
    if (view == nullptr || layer == nullptr || !pexa::RunLayerStep(*layer, [](CMarkerLayer& l) {
          return nesting::RunInternalNesting(nullptr, *GetMarkerFile(), 1, l, 1, 1) == 0;
        }))
      return;
    GetMarkerWorkspace()->SaveLastMarker();
    out.laid = ReadAll(carryOver);
    // The program on the screen starts on the laid marker and fits its view to it.
    view->FitToExtent();
    if (!pexa::RunLayerStep(*layer, [](CMarkerLayer& l) { return pexa::RecordLayerShrinkage(l, 1, 2, 0); })) return;
    PumpHeadless(app);
    if (view->WritePicture(picture.c_str())) {
      view->GetClientRect(&out.view);
      view->ClientToScreen(&out.view);
    }
    GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 5, &out.toolsMenu);
    CRect item;
    if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 0, &item)) out.fileMenu = item.CenterPoint();
    CShrinkageDlg dlg(frame);
    if (dlg.Create(CShrinkageDlg::IDD, frame)) {
      dlg.GetDlgItem(CShrinkageDlg::kLengthPercent)->GetWindowRect(&out.lengthEdit);
      dlg.DestroyWindow();
    }
    GetMarkerWorkspace()->SaveLastMarker();
    out.carryOver = ReadAll(carryOver);
  });
  return out;
}

TEST(PexaX11Test, TheShrinkageFromItsMenuItemScalesTheLayerAsTheHeadlessProgramDoes) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const HeadlessShrink reference = ShrinkHeadless(pictures + "/pexa_shrink_headless_view.png");
  ASSERT_FALSE(reference.view.IsRectEmpty()) << "the headless program drew no view";
  ASSERT_FALSE(reference.lengthEdit.IsRectEmpty());
  ASSERT_FALSE(reference.laid.empty());
  ASSERT_FALSE(reference.carryOver.empty());

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  PexaFolder f;
  ASSERT_TRUE(f.Ok());
  ASSERT_TRUE(f.data.Write(kCarryOver, reference.laid));
  ASSERT_NE(reference.laid, reference.carryOver) << "the headless shrinkage changed nothing";
  const pid_t pexa = StartPexa(f, server.Name());
  ASSERT_GT(pexa, 0);
  Reaper reaper{pexa};
  ASSERT_TRUE(WaitFor(60s, [&] { return CountWindows(server.Name(), f.Title()) > 0; }))
      << ReadAll(f.settings / "pexa.log");
  std::this_thread::sleep_for(1500ms);

  // Tools, then its shrinkage item: the seventeenth of the popup that opens under the
  // bar item, with no separator above it.
  ASSERT_TRUE(OpenFileMenu(server.Name(), reference.toolsMenu.CenterPoint()));
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_tools_menu.png"));
  constexpr int kItemHeight = 22, kBorder = 2, kShrinkItem = 16;
  const CPoint shrinkItem(reference.toolsMenu.left + 30,
                          reference.toolsMenu.bottom + 1 + kBorder + kShrinkItem * kItemHeight + kItemHeight / 2);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(shrinkItem)));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_tools_shrink_item.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 1"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Shrinkage") > 0; }))
      << "no shrinkage dialog; the program said:\n" << ReadAll(f.settings / "pexa.log");
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_shrink_dialog.png"));

  // Length 2 %, the divide box as the missing file leaves it (checked), then OK.
  const CPoint edit = reference.lengthEdit.CenterPoint();
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(edit) + " click 1"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key End"));
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(uitest::RunTool(server.Name(), "key BackSpace"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "type 2"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_shrink_dialog_typed.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Shrinkage") == 0; }));
  std::this_thread::sleep_for(1s);

  // The view shows the shrunk layer as the headless program paints it.
  const std::string after = pictures + "/pexa_shrink_after.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), after));
  ExpectScreenShowsHeadless(after, pictures + "/pexa_shrink_headless_view.png", reference.view);

  // File > Exit: the carry-over is the headless result of the same shrinkage.
  ASSERT_TRUE(OpenFileMenu(server.Name(), reference.fileMenu));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  EXPECT_EQ(WaitExit(pexa, 60s), 0) << ReadAll(f.settings / "pexa.log");
  reaper.pid = -1;
  EXPECT_TRUE(ReadAll(f.data / kCarryOver) == reference.carryOver)
      << "the carry-over differs from the headless shrinkage";
}

// The first item of the nesting menu (automatic nesting) through the menu bar.
bool ChooseAutomaticNesting(const std::string& display, CPoint menu) {
  if (!uitest::RunTool(display, "mousemove " + Point(menu))) return false;
  std::this_thread::sleep_for(500ms);
  if (!uitest::RunTool(display, "click 1")) return false;
  std::this_thread::sleep_for(700ms);
  return uitest::RunTool(display, "key Down") && uitest::RunTool(display, "key Return");
}

TEST(PexaX11Test, AutomaticNestingFromTheMenuWithEitherEngine) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  const auto choose = [](const char* value) {
    return [value](PexaFolder& f) { f.data.Write("Par/AutoMark.ini", std::string("[Pexa]\nAuto=") + value + "\n"); };
  };
  const HeadlessView reference = DrawHeadless(pictures + "/pexa_nest_internal_headless.png", choose("0"),
                                              [](pexa::CMainFrame& frame) { frame.DispatchMarkerCommand(21022); });
  ASSERT_FALSE(reference.view.IsRectEmpty()) << "the headless program drew no view";
  DrawHeadless(pictures + "/pexa_nest_dialog_headless.png", choose("1"), [](pexa::CMainFrame& frame) {
    uitest::DialogScript script;
    script.Then([](HWND dlg) { ::SendMessage(dlg, WM_COMMAND, IDOK, 0); });
    frame.DispatchMarkerCommand(21022);
  });

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  for (const char* engine : {"0", "1"}) {
    SCOPED_TRACE(testing::Message() << "Auto=" << engine);
    PexaFolder f;
    ASSERT_TRUE(f.Ok());
    choose(engine)(f);
    const pid_t pexa = StartPexa(f, server.Name());
    ASSERT_GT(pexa, 0);
    Reaper reaper{pexa};
    ASSERT_TRUE(WaitFor(60s, [&] { return CountWindows(server.Name(), f.Title()) > 0; }))
        << ReadAll(f.settings / "pexa.log");
    std::this_thread::sleep_for(1500ms);
    ASSERT_TRUE(ChooseAutomaticNesting(server.Name(), reference.nestMenu));
    std::string result, headless;
    if (std::string(engine) == "0") {
      std::this_thread::sleep_for(2s);
      result = pictures + "/pexa_nest_internal.png";
      headless = pictures + "/pexa_nest_internal_headless.png";
    } else {
      ASSERT_TRUE(WaitFor(30s, [&] { return CountWindows(server.Name(), "Auto Mark") > 0; }))
          << "no Auto Mark dialog; the program said:\n" << ReadAll(f.settings / "pexa.log");
      std::this_thread::sleep_for(700ms);
      ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_nest_dialog_open.png"));
      ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));  // OK, the default button
      std::this_thread::sleep_for(150ms);
      ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_nest_dialog_running.png"));
      EXPECT_TRUE(WaitFor(120s, [&] { return CountWindows(server.Name(), "Auto Mark") == 0; }))
          << "the dialog did not close after the run";
      std::this_thread::sleep_for(1500ms);
      result = pictures + "/pexa_nest_dialog_done.png";
      headless = pictures + "/pexa_nest_dialog_headless.png";
    }
    ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), result));
    EXPECT_GT(SamePercent(ReadPng(result), ReadPng(headless), reference.view), 90)
        << "the view after the nesting differs from the headless picture of the same nesting";
  }
}

}  // namespace

// ---- the part table and the waiting view in the running program

namespace {

// Where the headless program shows the part table and the waiting view (screen
// coordinates), with their pictures written; the waiting bar is shown and the bar
// layout kept in the folder, so that the running program starts with it shown too.
struct HeadlessBars {
  CRect table, waiting, aux;
  CPoint firstCell;  // the left half of row 1, column 1 of the part table
};

HeadlessBars DrawHeadlessBars(PexaFolder& f, const std::string& tablePicture, const std::string& waitingPicture,
                              const std::string& auxPicture) {
  HeadlessBars out;
  RunHeadless(f, [&](CPexaApp& app, pexa::CMainFrame* frame) {
    const auto pump = [&] { PumpHeadless(app); };
    if (frame == nullptr) return;
    frame->ShowControlBar(&frame->m_waitingBar, TRUE, FALSE);
    frame->RecalcLayout();
    pump();
    frame->m_waitingBar.GetView().FitItems();
    CPexaPartTblWnd& table = frame->m_partTableBar.GetTable();
    CPexaWaitView& waiting = frame->m_waitingBar.GetView();
    table.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    waiting.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    if (WriteWindowPng(table.GetSafeHwnd(), tablePicture.c_str()) &&
        WriteWindowPng(waiting.GetSafeHwnd(), waitingPicture.c_str())) {
      table.GetClientRect(&out.table);
      table.ClientToScreen(&out.table);
      waiting.GetClientRect(&out.waiting);
      waiting.ClientToScreen(&out.waiting);
      out.firstCell = CPoint(out.table.left + table.ColumnX(1) + 4, out.table.top + CPexaPartTblWnd::kHeaderHeight + 8);
    }
    // The sample as a second file in the auxiliary view, its laid-out fabric.
    CPexaAuxBar& auxBar = frame->m_auxBar;
    if (auxBar.OpenOwnFile((f.data / kSample).c_str())) {
      auxBar.GetView().SetOwnLayer(2);
      auxBar.FitToFabric(1);
      auxBar.GetView().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
      if (WriteWindowPng(auxBar.GetView().GetSafeHwnd(), auxPicture.c_str())) {
        auxBar.GetView().GetClientRect(&out.aux);
        auxBar.GetView().ClientToScreen(&out.aux);
      }
      auxBar.OnMenuCommand(CPexaAuxBar::kCommandClose);
    }
    // Closing keeps the bar layout with the waiting bar shown.
  });
  return out;
}

// The share of sampled pixels of a screen rectangle that a window picture has too.
int SharePercent(const Picture& screen, const CRect& at, const Picture& window) {
  int same = 0, total = 0;
  for (int y = 0; y < window.height; y += 3) {
    for (int x = 0; x < window.width; x += 3) {
      ++total;
      if (screen.At(at.left + x, at.top + y) == window.At(x, y)) ++same;
    }
  }
  return total > 0 ? same * 100 / total : 0;
}

TEST(PexaX11Test, ThePartTableAndTheWaitingViewShowTheSampleAndTakePiecesInTheRunningProgram) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  const std::string pictures = PictureFolder();
  PexaFolder f;
  ASSERT_TRUE(f.Ok());
  // Half-automatic placement on, as the semi-automatic placement command keeps it, and
  // the statistics panel hidden: it would float over the bars.
  const int16_t on = 1;
  ASSERT_TRUE(f.data.Write("Par/$$PexaAutoMark.par", std::string(reinterpret_cast<const char*>(&on), sizeof on)));
  const int16_t hidden[6] = {0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(f.data.Write("Par/$$PexaAllInfo.par", std::string(reinterpret_cast<const char*>(hidden), sizeof hidden)));
  const HeadlessBars reference = DrawHeadlessBars(f, pictures + "/pexa_headless_table.png",
                                                 pictures + "/pexa_headless_waiting.png", pictures + "/pexa_headless_aux.png");
  ASSERT_FALSE(reference.table.IsRectEmpty()) << "the headless program drew no part table";
  ASSERT_FALSE(reference.waiting.IsRectEmpty()) << "the headless program drew no waiting view";
  ASSERT_FALSE(reference.aux.IsRectEmpty()) << "the headless program drew no auxiliary view";

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  const pid_t pexa = StartPexa(f, server.Name());
  ASSERT_GT(pexa, 0);
  Reaper reaper{pexa};
  ASSERT_TRUE(WaitFor(60s, [&] { return CountWindows(server.Name(), f.Title()) > 0; }))
      << "no window titled with the sample's path; the program said:\n" << ReadAll(f.settings / "pexa.log");
  std::this_thread::sleep_for(1500ms);

  // The part table's rows and pictures and the waiting view's rows, as headless.
  const std::string start = pictures + "/pexa_bars_start.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), start));
  const Picture shot = ReadPng(start);
  EXPECT_GT(SharePercent(shot, reference.table, ReadPng(pictures + "/pexa_headless_table.png")), 90)
      << "the part table differs from the headless one";
  EXPECT_GT(SharePercent(shot, reference.waiting, ReadPng(pictures + "/pexa_headless_waiting.png")), 90)
      << "the waiting view differs from the headless one";
  const auto waitingBefore = Region(shot, reference.waiting);

  // A double click on the first cell places its copy at once: the cell turns yellow and
  // the piece leaves the waiting view.
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(reference.firstCell)));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click --repeat 2 --delay 80 1"));
  std::this_thread::sleep_for(1500ms);
  const std::string placed = pictures + "/pexa_bars_placed.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), placed));
  const Picture after = ReadPng(placed);
  EXPECT_EQ(0xFFFF00u, after.At(reference.firstCell.x, reference.firstCell.y - 4)) << "the first cell is not yellow";
  EXPECT_NE(waitingBefore, Region(after, reference.waiting)) << "the waiting view still shows the placed copy";

  // The cover ratio from the waiting view's menu lays the rows over each other.
  const CPoint inWaiting(reference.waiting.CenterPoint());
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(inWaiting)));
  std::this_thread::sleep_for(400ms);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 3"));
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_waiting_menu.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Down Return"));
  std::this_thread::sleep_for(900ms);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_cover_dialog.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key End BackSpace BackSpace BackSpace BackSpace"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "type 0.8"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  std::this_thread::sleep_for(1200ms);
  const std::string covered = pictures + "/pexa_waiting_cover.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), covered));
  EXPECT_NE(Region(after, reference.waiting), Region(ReadPng(covered), reference.waiting))
      << "the new cover ratio did not lay the rows out again";
  float rate = 0;
  const std::string stored = ReadAll(f.data / "Par/$$PexaPartCover.par");
  ASSERT_EQ(4u, stored.size());
  std::memcpy(&rate, stored.data(), sizeof rate);
  EXPECT_FLOAT_EQ(0.8f, rate);

  // The sample as a second file in the auxiliary view, through its menu: open it, then
  // its second fabric (the pieces laid in rows on bed 1).
  const CPoint inAux = reference.aux.CenterPoint();
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(inAux)));
  std::this_thread::sleep_for(400ms);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 3"));
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_aux_menu.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Down Down Down Down Down Down Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Open") > 0; })) << "no file dialog";
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "type --delay 20 '" + std::string(f.data / kSample) + "'"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(inAux)));
  std::this_thread::sleep_for(400ms);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "click 3"));
  std::this_thread::sleep_for(700ms);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Down Down Down Down Down Down Down Down Return"));
  std::this_thread::sleep_for(1200ms);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_aux_fabric_dialog.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Down Return"));
  std::this_thread::sleep_for(1500ms);
  const std::string second = pictures + "/pexa_aux_second_file.png";
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), second));
  EXPECT_GT(SharePercent(ReadPng(second), reference.aux, ReadPng(pictures + "/pexa_headless_aux.png")), 90)
      << "the auxiliary view differs from the headless one";
}

// File > cutter output in the running program: the dialog, GGT chosen with a click, the
// file named in the save dialog, and the file read by gcode-parser.
struct HeadlessCut {
  CPoint fileMenu;
  CRect dialog, ggt;
  std::string laid, ownOutline;
  int pieces = 0;
};

HeadlessCut CutHeadless() {
  HeadlessCut out;
  WithHeadlessPexa([&](CPexaApp&, pexa::CMainFrame* frame) {
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    char carryOver[kPathBufferSize] = {};
    CMarkerWorkspace::GetCarryOverPath(carryOver);
    if (frame == nullptr || layer == nullptr || !pexa::RunLayerStep(*layer, [](CMarkerLayer& l) {
          return nesting::RunInternalNesting(nullptr, *GetMarkerFile(), 1, l, 1, 1) == 0;
        }))
      return;
    GetMarkerWorkspace()->SaveLastMarker();
    out.laid = ReadAll(carryOver);
    CPlacedPieceList inside, outside;
    CLayerQueries(*layer).SplitPiecesByWidth(inside, outside, 0);
    out.pieces = inside.GetCount();
    CRect item;
    if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 0, &item)) out.fileMenu = item.CenterPoint();
    // The sample's pieces carry no outline elements: the program is to cut their own
    // outlines, as the remembered choice says.
    CCutterOutputDlg::WriteSetting(CCutterOutputDlg::kOutlineFile, 1);
    char par[kPathBufferSize];
    BuildFilePath(CCutterOutputDlg::kOutlineFile, g_folders.Path(CDataFolders::kPar), ".par", par);
    out.ownOutline = ReadAll(par);
    CCutterOutputDlg dlg(frame);
    if (dlg.Create(CCutterOutputDlg::IDD, frame)) {
      dlg.GetWindowRect(&out.dialog);
      dlg.GetDlgItem(CCutterOutputDlg::kGgt)->GetWindowRect(&out.ggt);
      dlg.DestroyWindow();
    }
  });
  return out;
}

TEST(PexaX11Test, TheCutterOutputFromItsMenuWritesAGgtFile) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  VK_SKIP_WITHOUT_TOOL("node");
  const std::string pictures = PictureFolder();
  const HeadlessCut reference = CutHeadless();
  ASSERT_FALSE(reference.laid.empty());
  ASSERT_FALSE(reference.ownOutline.empty());
  ASSERT_FALSE(reference.ggt.IsRectEmpty());
  ASSERT_GT(reference.pieces, 0);

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  PexaFolder f;
  ASSERT_TRUE(f.Ok());
  ASSERT_TRUE(f.data.Write(kCarryOver, reference.laid));
  ASSERT_TRUE(f.data.Write(std::string("Par/") + CCutterOutputDlg::kOutlineFile + ".par", reference.ownOutline));
  const pid_t pexa = StartPexa(f, server.Name());
  ASSERT_GT(pexa, 0);
  Reaper reaper{pexa};
  ASSERT_TRUE(WaitFor(60s, [&] { return CountWindows(server.Name(), f.Title()) > 0; }))
      << ReadAll(f.settings / "pexa.log");
  std::this_thread::sleep_for(1500ms);

  // File, then its fifth item (the removed item above it is not shown).
  ASSERT_TRUE(OpenFileMenu(server.Name(), reference.fileMenu));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Down Down Down Down Down"));
  std::this_thread::sleep_for(400ms);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_cutter_menu.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Cutter output") > 0; }))
      << "no cutter output dialog; the program said:\n" << ReadAll(f.settings / "pexa.log");
  std::this_thread::sleep_for(700ms);
  int x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(vk_process::WindowPlace(server.Name(), "Cutter output", &x, &y, &w, &h));
  const CPoint ggt(x + reference.ggt.left - reference.dialog.left + 12,
                   y + reference.ggt.top - reference.dialog.top + reference.ggt.Height() / 2);
  ASSERT_TRUE(uitest::RunTool(server.Name(), "mousemove " + Point(ggt) + " click 1"));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(uitest::WriteScreenPng(server.Name(), pictures + "/pexa_cutter_dialog.png"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Cutter output") == 0; }));
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(server.Name(), "Save") > 0; })) << "no save dialog";
  std::this_thread::sleep_for(700ms);
  const std::string typed = f.settings / "lay";
  ASSERT_TRUE(uitest::RunTool(server.Name(), "type --delay 20 '" + typed + "'"));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key Return"));
  const std::string written = typed + ".ggt";
  ASSERT_TRUE(WaitFor(20s, [&] { return fs::exists(written); })) << ReadAll(f.settings / "pexa.log");
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(ReadAll(f.data / (std::string("Par/") + CCutterOutputDlg::kFormFile + ".par")).empty(), false);

  const std::string command = "timeout 60 node " VK_CUT_FILE_CHECK " " VK_NODE_MODULES " " + written + " count:" +
                              std::to_string(reference.pieces) + " 2>&1";
  std::string result;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) result += buffer;
    ::pclose(pipe);
  }
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  EXPECT_EQ(result, "ok");
  EXPECT_EQ(ReadAll(written).rfind("*M20*M)Samples W=", 0), 0u) << ReadAll(written).substr(0, 60);

  ASSERT_TRUE(OpenFileMenu(server.Name(), reference.fileMenu));
  ASSERT_TRUE(uitest::RunTool(server.Name(), "key x"));
  EXPECT_EQ(WaitExit(pexa, 60s), 0) << ReadAll(f.settings / "pexa.log");
  reaper.pid = -1;
}

}  // namespace
