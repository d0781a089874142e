// The built digitizer program end to end on a private X server, driven by xdotool: a
// sample pattern named on its command line shown as the headless view draws it, Zoom
// In from the menu with a band and Undo from the menu bringing the first picture back,
// Save As through the file dialog, a restart on the saved file, a second start
// bringing the first window forward, and the hand-over to a studio started on the
// same folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "digitizer/DigiFrame.h"
#include "digitizer/DigiDoc.h"
#include "digitizer/DigiParFiles.h"
#include "digitizer/DigiView.h"
#include "pattern/PieceTable.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Display.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "programs/vektab/DigiApp.h"
#include "programs/vektab/MainFrame.h"
#include "testkit/InstanceSamples.h"
#include "testkit/OutsideTool.h"
// Last: Xlib's macros.
#include "platform/ui/tests/ProgramX11Kit.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vk_process::CountWindows;
using vk_process::WaitExit;
using vk_process::WaitFor;
using Reaper = vk_process::ProcessReaper;
using x11run::NonWhite;
using x11run::Pixels;
using x11run::Point;

constexpr const char* kScreen = "1280x1024x24";

struct Folder : x11run::ProgramFolders {
  bool Ok() {
    if (!Place({{VK_VEKTAB_PROGRAM, "vektab"}, {VK_VEKMAIN_PROGRAM, "vekmain"}})) return false;
    SSizeTable sizes;
    for (auto& row : sizes.rows) row = SSizeRow{"", 0};
    sizes.rows[0] = {"S", 0x0000C0};
    sizes.rows[1] = {"M", 0x008000};
    sizes.rows[2] = {"L", 0xC00000};
    sizes.baseRow = 1;
    return SaveSizeTable((data / "Par").c_str(), sizes) == 0;
  }
};

// Where the headless program, on the same folder and screen, has its menus and view,
// and the picture its view draws of the file.
struct Places {
  CPoint fileMenu, viewMenu;
  CRect view;
  std::string picture;
};

// The headless program on the folder: with `make` it first makes the sample (a coat
// front of lines in the base size) and writes it to `pac`; then it opens `pac` as the
// command line would and draws its view.
Places Headless(Folder& f, const std::string& pac, bool make, const std::string& runtime, const std::string& name) {
  Places out;
  const x11run::HeadlessRun headless(f.settings, runtime);
  for (int pass = make ? 0 : 1; pass < 2; ++pass) {
    CDigiApp app;
    app.m_programFolder = f.data.Path().c_str();
    app.m_waitForFirstMs = 0;
    app.m_argv = {(f.data / "vektab").c_str()};
    if (pass == 1) app.m_argv.emplace_back(pac.c_str());
    if (app.InitInstance()) {
      vektab::CMainFrame* frame = app.GetMainFrame();
      CMDIChildWnd* child = frame->MDIGetActive();
      auto* view = child != nullptr ? dynamic_cast<CDigiView*>(child->GetActiveView()) : nullptr;
      if (view != nullptr && pass == 0) {
        CDigiDoc* doc = view->GetDigiDoc();
        CPatternData& pattern = doc->GetPattern();
        const int32_t piece = pattern.GetPieceTable().GetCurrentPiece();
        const float pts[][2] = {{0, 0}, {50, 0}, {55, 70}, {20, 78}, {0, 70}, {0, 0}};
        for (int i = 0; i + 1 < 6; ++i) {
          CShape line;
          MakeLine(line, pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1]);
          pattern.AddElement(piece, 1, i + 1, line);
        }
        doc->WritePatternTo(pac.c_str());
      } else if (view != nullptr) {
        CRect item;
        if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 0, &item)) out.fileMenu = item.CenterPoint();
        if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 1, &item)) out.viewMenu = item.CenterPoint();
        view->GetWindowRect(&out.view);
        out.picture = vk_process::PictureFolder() + "/" + name;
        if (!view->WritePicture(out.picture.c_str())) out.picture.clear();
      }
      if (CDigiDoc* doc = view != nullptr ? view->GetDigiDoc() : nullptr) doc->m_changed = 0;
      frame->DestroyWindow();
    }
    app.ExitInstance();
  }
  return out;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A screen picture once the pointer is off the view; its pixels inside `r`.
std::vector<uint32_t> Shot(const std::string& d, const std::string& png, const CRect& r) {
  return x11run::ParkedShot(d, png, r, CPoint(5, 1015));
}

TEST(VektabX11Test, SampleZoomUndoSaveAsRestartSecondStartAndHandOverToTheStudio) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  Folder f;
  ASSERT_TRUE(f.Ok());
  const std::string sample = f.data / "Data/front.pac";
  const Places places = Headless(f, sample, true, "run", "vektab_headless.png");
  ASSERT_TRUE(fs::exists(sample));
  ASSERT_NE(places.fileMenu, CPoint(0, 0));
  ASSERT_FALSE(places.view.IsRectEmpty());
  ASSERT_FALSE(places.picture.empty());
  const CRect viewAt0(0, 0, places.view.Width(), places.view.Height());

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  const std::string& d = server.Name();
  const std::string pictures = vk_process::PictureFolder();
  pid_t tab = vk_process::SpawnProgram({f.data / "vektab", sample}, d, f.settings.Path(), f.settings / "vektab.log");
  ASSERT_GT(tab, 0);
  Reaper reaper{tab};
  ASSERT_TRUE(WaitFor(60s, [&] { return CountWindows(d, "front.pac") > 0; }))
      << "no digitizer window; it said:\n" << vk_process::ReadFileBytes(f.settings / "vektab.log");
  ASSERT_TRUE(uitest::WaitIdle(d, 60000)) << "the digitizer program did not settle after its start";
  // After each input: the program has handled it and painted.
  const auto settle = [&] { EXPECT_TRUE(uitest::WaitIdle(d)) << "the digitizer program did not catch up"; };
  const std::vector<uint32_t> first = Shot(d, pictures + "/vektab_sample.png", places.view);
  ASSERT_FALSE(first.empty());
  EXPECT_GT(NonWhite(first), 300u) << "the pattern is drawn";
  EXPECT_EQ(Pixels(places.picture, viewAt0), first) << "the screen shows what the headless view drew";

  // View > Zoom In, a band in the view, then View > Undo.
  ASSERT_TRUE(uitest::ChooseMenuItem(d, places.viewMenu.x, places.viewMenu.y, 2));
  const CPoint a(places.view.left + places.view.Width() / 4, places.view.top + places.view.Height() / 4);
  const CPoint b(places.view.left + places.view.Width() / 2, places.view.top + places.view.Height() / 2);
  ASSERT_TRUE(uitest::RunTool(d, "mousemove " + Point(a) + " click 1"));
  settle();
  ASSERT_TRUE(uitest::RunTool(d, "mousemove " + Point(b) + " click 1"));
  settle();
  const std::vector<uint32_t> zoomed = Shot(d, pictures + "/vektab_zoomed.png", places.view);
  EXPECT_NE(zoomed, first) << "the band zoomed";
  // A right click lets the zoom tool go; then Undo from the menu.
  ASSERT_TRUE(uitest::RunTool(d, "mousemove " + Point(a) + " click 3"));
  settle();
  ASSERT_TRUE(uitest::ChooseMenuItem(d, places.viewMenu.x, places.viewMenu.y, 0));
  const std::vector<uint32_t> undone = Shot(d, pictures + "/vektab_undone.png", places.view);
  EXPECT_EQ(undone, first) << "Undo gives the first picture back";

  // File > Save As through the file dialog, the name typed.
  const std::string saved = f.data / "Data/front2.pac";
  ASSERT_TRUE(uitest::ChooseMenuItem(d, places.fileMenu.x, places.fileMenu.y, 3));
  ASSERT_TRUE(uitest::WriteScreenPng(d, pictures + "/vektab_save_dialog.png"));
  ASSERT_TRUE(uitest::RunTool(d, "type --delay 5 '" + saved + "'"));
  ASSERT_TRUE(uitest::RunTool(d, "key Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return fs::exists(saved); })) << vk_process::ReadFileBytes(f.settings / "vektab.log");
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(d, "front2.pac") > 0; })) << "the window takes the new name";
  EXPECT_EQ(Bytes(saved), Bytes(sample)) << "the same pattern, byte for byte";

  // File > Exit; then a start on the saved file shows the same picture.
  ASSERT_TRUE(uitest::ChooseMenuItem(d, places.fileMenu.x, places.fileMenu.y, 5, true));
  EXPECT_EQ(WaitExit(tab, 60s), 0) << vk_process::ReadFileBytes(f.settings / "vektab.log");
  reaper.pid = -1;
  tab = vk_process::SpawnProgram({f.data / "vektab", saved}, d, f.settings.Path(), f.settings / "vektab2.log");
  ASSERT_GT(tab, 0);
  Reaper reaper2{tab};
  ASSERT_TRUE(WaitFor(60s, [&] { return CountWindows(d, "front2.pac") > 0; }))
      << vk_process::ReadFileBytes(f.settings / "vektab2.log");
  ASSERT_TRUE(uitest::WaitIdle(d, 60000)) << "the digitizer program did not settle after its start";
  EXPECT_EQ(Shot(d, pictures + "/vektab_reopened.png", places.view), first) << "the saved file shows the same";

  // A second start brings the first forward and ends.
  const pid_t second = vk_process::SpawnProgram({f.data / "vektab"}, d, f.settings.Path(), f.settings / "second.log");
  Reaper secondReaper{second};
  EXPECT_EQ(WaitExit(second, 60s), 0) << vk_process::ReadFileBytes(f.settings / "second.log");
  secondReaper.pid = -1;

  // The studio on the same folder, then the hand-over from the File menu where the
  // digitizer's window is now.
  CPoint corner;
  std::string why;
  const pid_t studio = x11run::StudioBeside(f, d, "Vektab", &corner, &why);
  Reaper studioReaper{studio};
  ASSERT_TRUE(why.empty()) << why;
  ASSERT_TRUE(uitest::ChooseMenuItem(d, corner.x + places.fileMenu.x, corner.y + places.fileMenu.y, 4, true));
  EXPECT_EQ(WaitExit(tab, 60s), 0) << vk_process::ReadFileBytes(f.settings / "vektab2.log");
  reaper2.pid = -1;
  char value[300] = {};
  GetPrivateProfileString("VekDigit", "Saved", "", value, sizeof value, (f.data / "Main.ini").c_str());
  EXPECT_STREQ(value, "1") << "the document was saved: the studio opens its file";
  EXPECT_TRUE(WaitFor(60s, [&] { return !fs::exists(f.data / "DigitDefault.pac"); }))
      << "the studio took the hand-over\n" << vk_process::ReadFileBytes(f.settings / "studio.log");
  EXPECT_TRUE(WaitFor(30s, [&] { return CountWindows(d, "front2") > 0; })) << "the studio shows the pattern";
  EXPECT_TRUE(uitest::WaitIdle(d)) << "the studio did not settle after opening the pattern";
  ASSERT_TRUE(uitest::WriteScreenPng(d, pictures + "/vektab_studio.png"));
  GetPrivateProfileString("VekDigit", "Pending", "", value, sizeof value, (f.data / "Main.ini").c_str());
  EXPECT_STREQ(value, "0") << "taken once";
  ::kill(studio, SIGTERM);
  WaitExit(studio, 30s);
  studioReaper.pid = -1;
}

}  // namespace
