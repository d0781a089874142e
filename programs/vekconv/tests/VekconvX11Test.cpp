// The built import program end to end on a private X server, driven by xdotool: an
// AAMA file that ezdxf writes (with the test's rule file) imported through File >
// Import and the file dialog (every size where the rule file's figures put it), zoomed in from the tool bar and brought back with
// Previous view, exported as a pattern file through the save dialog and imported
// again, a second start bringing the first window forward, and Return to the studio
// handing every document to a studio started on the same folder.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/FileStream.h"
#include "formula/ParametricPattern.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Display.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/vekconv/FileChoice.h"
#include "programs/vekconv/MainFrame.h"
#include "programs/vekconv/MivoApp.h"
#include "programs/vekconv/MivoDoc.h"
#include "programs/vekconv/MivoView.h"
#include "programs/vekconv/tests/ImportedOutlines.h"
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

constexpr const char* kScreen = "1280x1024x24";  // the headless screen's size
constexpr int kStyleNameEdit = 1024;             // the save dialog's style name
const CPoint kParked(5, 1000);                   // the pointer off the view

struct Folder : x11run::ProgramFolders {
  bool Ok() {
    if (!Place({{VK_VEKCONV_PROGRAM, "vekconv"}, {VK_VEKMAIN_PROGRAM, "vekmain"}})) return false;
    // Import reads AAMA in centimetres.
    std::string dxfSettings(26, '\0');
    dxfSettings[0] = 2;
    dxfSettings[2] = 1;
    dxfSettings[4] = 1;
    const float angle = 15.0f, ratio = 1.0f;
    std::memcpy(&dxfSettings[8], &angle, 4);
    std::memcpy(&dxfSettings[12], &ratio, 4);
    return data.Write("Par/$$DxfImport2.par", dxfSettings);
  }
};

// Where the headless program, on the same folder and screen, has its File menu,
// the tool bar's Zoom in and Previous view and, after an import, the view.
struct Places {
  CPoint fileMenu, zoomIn, previous, refresh;
  CRect view;
  std::string picture;  // the headless view's picture after the import
  CPoint nameEdit, styleEdit;  // the save dialog's file name and style name boxes
};

CPoint ButtonCentre(CToolBar& bar, UINT id) {
  CRect r;
  const int index = bar.CommandToIndex(id);
  if (index < 0) return CPoint(0, 0);
  bar.GetItemRect(index, &r);
  bar.ClientToScreen(&r);
  return r.CenterPoint();
}

// `runtime`: the runtime folder below the settings, another one than the running
// program's when it runs (its lock would end a second start).
Places FindPlaces(Folder& f, const std::string& aama, const std::string& runtime = "run",
                  const std::string& pictureName = "vekconv_headless.png") {
  Places out;
  const x11run::HeadlessRun headless(f.settings, runtime);
  {
    CMivoApp app;
    app.m_programFolder = f.data.Path().c_str();
    app.m_waitForFirstMs = 0;
    app.m_argv = {(f.data / "vekconv").c_str()};
    if (app.InitInstance()) {
      vekconv::CMainFrame* frame = app.GetMainFrame();
      CRect item;
      if (GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), 0, &item)) out.fileMenu = item.CenterPoint();
      out.zoomIn = ButtonCentre(frame->m_toolBar, vekconv::kCommandZoomIn);
      out.previous = ButtonCentre(frame->m_toolBar, vekconv::kCommandPreviousView);
      out.refresh = ButtonCentre(frame->m_toolBar, vekconv::kCommandRefresh);
      vekconv::SetImportFileChooser([aama](CWnd*, CString* path) {
        *path = aama.c_str();
        return true;
      });
      frame->SendMessage(WM_COMMAND, vekconv::kCommandImport, 0);
      vekconv::SetImportFileChooser(nullptr);
      if (CMDIChildWnd* child = frame->MDIGetActive()) {
        if (auto* v = dynamic_cast<CMivoView*>(child->GetActiveView())) {
          v->GetWindowRect(&out.view);
          out.picture = vk_process::PictureFolder() + "/" + pictureName;
          if (!v->WritePicture(out.picture.c_str())) out.picture.clear();
        }
      }
      // Export's save dialog, to find its boxes; cancelled.
      uitest::DialogScript script;
      script.Then([&out](HWND h) {
        CRect r;
        ::GetWindowRect(::GetDlgItem(h, kIdFileName), &r);
        out.nameEdit = r.CenterPoint();
        ::GetWindowRect(::GetDlgItem(h, kStyleNameEdit), &r);
        out.styleEdit = r.CenterPoint();
        uitest::Click(::GetDlgItem(h, IDCANCEL));
      });
      frame->SendMessage(WM_COMMAND, vekconv::kCommandExport, 0);
      frame->DestroyWindow();
    }
    app.ExitInstance();
  }
  return out;
}

// The n-th item of the File menu by the keyboard.
bool FileItem(const std::string& display, CPoint menu, int index) {
  return uitest::ChooseMenuItem(display, menu.x, menu.y, index);
}

// A file dialog's name typed and confirmed once the dialog is up; then the program
// has handled it (opened, imported or saved the file).
bool TypePath(const std::string& display, const std::string& path) {
  return uitest::WaitIdle(display) && uitest::RunTool(display, "type --delay 5 '" + path + "'") &&
         uitest::RunTool(display, "key Return") && uitest::WaitIdle(display);
}

TEST(VekconvX11Test, ImportZoomExportReimportAndReturnToTheStudio) {
  VK_SKIP_WITHOUT_TOOL("Xvfb");
  VK_SKIP_WITHOUT_TOOL("xdotool");
  Folder f;
  ASSERT_TRUE(f.Ok());
  const std::string aama = f.data / "Data/coat.dxf";
  const std::string script = std::string(VK_VEKCONV_SOURCE_DIR) + "/tests/ezdxf_aama.py";
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " '" + aama + "'").c_str()), 0)
      << "ezdxf (python3-ezdxf) writes the AAMA file";
  ASSERT_TRUE(f.data.Write("Data/coat.rul",
                           "UNITS: METRIC\nNUMBER OF SIZES: 3\nSIZE LIST: S M L\nSAMPLE SIZE: M\n"
                           "RULE: DELTA 1\n-1,0\n0,0\n1,0\nRULE: DELTA 2\n-1,-1.5\n0,0\n1,1.5\nEND\n"));
  const Places places = FindPlaces(f, aama);
  ASSERT_NE(places.fileMenu, CPoint(0, 0));
  ASSERT_NE(places.zoomIn, CPoint(0, 0));
  ASSERT_FALSE(places.view.IsRectEmpty());

  uitest::Xvfb server(kScreen);
  ASSERT_TRUE(server.Ok());
  const std::string& d = server.Name();
  const pid_t conv = vk_process::SpawnProgram({f.data / "vekconv"}, d, f.settings.Path(), f.settings / "vekconv.log");
  ASSERT_GT(conv, 0);
  Reaper reaper{conv};
  ASSERT_TRUE(WaitFor(60s, [&] { return CountWindows(d, "Vekconv") > 0; }))
      << "no import program window; it said:\n" << vk_process::ReadFileBytes(f.settings / "vekconv.log");
  // After each input: the program has handled it and painted.
  const auto settle = [&] { EXPECT_TRUE(uitest::WaitIdle(d)) << "the import program did not catch up"; };
  ASSERT_TRUE(uitest::WaitIdle(d, 60000)) << "the import program did not settle after its start";
  const std::string pictures = vk_process::PictureFolder();
  ASSERT_TRUE(uitest::WriteScreenPng(d, pictures + "/vekconv_empty.png"));

  // File > Import, the dialog given the AAMA file's path.
  ASSERT_TRUE(FileItem(d, places.fileMenu, 0));
  ASSERT_TRUE(TypePath(d, aama));
  ASSERT_TRUE(WaitFor(30s, [&] { return CountWindows(d, "coat.dxf") > 0; }))
      << vk_process::ReadFileBytes(f.settings / "vekconv.log");
  settle();
  const std::string imported = pictures + "/vekconv_imported.png";
  ASSERT_TRUE(uitest::WriteScreenPng(d, imported));
  const std::vector<uint32_t> first = Pixels(imported, places.view);
  ASSERT_FALSE(first.empty());
  EXPECT_GT(NonWhite(first), 500u) << "the pieces are drawn";
  ASSERT_FALSE(places.picture.empty());
  EXPECT_EQ(Pixels(places.picture, CRect(0, 0, places.view.Width(), places.view.Height())), first)
      << "the screen shows what the headless view drew";

  // Zoom in from the tool bar, two corners in the view, then Previous view.
  ASSERT_TRUE(uitest::RunTool(d, "mousemove " + Point(places.zoomIn) + " click 1"));
  settle();
  const CPoint a(places.view.left + places.view.Width() / 4, places.view.top + places.view.Height() / 4);
  const CPoint b(places.view.left + places.view.Width() / 2, places.view.top + places.view.Height() / 2);
  ASSERT_TRUE(uitest::RunTool(d, "mousemove " + Point(a) + " click 1"));
  settle();
  ASSERT_TRUE(uitest::RunTool(d, "mousemove " + Point(b) + " click 1"));
  settle();
  const std::string zoomed = pictures + "/vekconv_zoomed.png";
  ASSERT_TRUE(uitest::WriteScreenPng(d, zoomed));
  EXPECT_NE(Pixels(zoomed, places.view), first);
  ASSERT_TRUE(uitest::RunTool(d, "mousemove " + Point(places.previous) + " click 1"));
  settle();
  // The pointer off the view, so that the picture holds the view alone.
  const std::string back = pictures + "/vekconv_previous.png";
  EXPECT_EQ(x11run::ParkedShot(d, back, places.view, kParked), first) << "Previous view gives the first picture back";

  // File > Export as a pattern file (the first type) through the save dialog, a style
  // name typed into its style information.
  const std::string pac = f.data / "Data/coat.pac";
  ASSERT_TRUE(FileItem(d, places.fileMenu, 2));
  ASSERT_TRUE(uitest::RunTool(d, "type --delay 5 '" + pac + "'"));
  ASSERT_TRUE(uitest::RunTool(d, "mousemove " + Point(places.styleEdit) + " click 1"));
  settle();
  ASSERT_TRUE(uitest::RunTool(d, "type --delay 5 'Coat 7'"));
  settle();
  ASSERT_TRUE(uitest::WriteScreenPng(d, pictures + "/vekconv_save_dialog.png"));
  ASSERT_TRUE(uitest::RunTool(d, "mousemove " + Point(places.nameEdit) + " click 1"));
  settle();
  ASSERT_TRUE(uitest::RunTool(d, "key Return"));
  ASSERT_TRUE(WaitFor(20s, [&] { return fs::exists(pac); })) << vk_process::ReadFileBytes(f.settings / "vekconv.log");
  ASSERT_TRUE(WaitFor(20s, [&] { return CountWindows(d, "coat.pac") > 0; })) << "the window takes the file's name";
  {
    settle();  // the save has ended
    CParametricPattern written;
    CFileStream stream;
    ASSERT_TRUE(stream.Open(pac.c_str(), 0));
    ASSERT_EQ(written.Read(stream), 0);
    stream.Close();
    EXPECT_STREQ(written.GetDesignInfo().m_styleName, "Coat 7") << "the style name typed is in the file";
    // Every size of the rule file holds both pieces, their ruled corners where the
    // rule file's figures put them: the sample's corner and the rule's value for the
    // size (the sample M's is 0); corners without a rule that start an outline stay.
    struct Corner {
      const char* piece;
      float x, y;         // in the sample size, placed (Back's block at x 30)
      float dx[3], dy[3];  // S, M, L
    };
    const Corner corners[] = {
        {"Front", 20, 0, {-1, 0, 1}, {0, 0, 0}},               // rule 1
        {"Front", 20, 30, {-1, 0, 1}, {-1.5f, 0, 1.5f}},       // rule 2
        {"Back", 30 + 25, 30, {-1, 0, 1}, {-1.5f, 0, 1.5f}},   // rule 2
        {"Front", 0, 0, {0, 0, 0}, {0, 0, 0}},
        {"Back", 30, 0, {0, 0, 0}, {0, 0, 0}},
    };
    const char* const sizes[] = {"S", "M", "L"};
    for (int s = 0; s < 3; ++s) {
      const auto lines = vekconvtest::CutLinesOfSize(written, sizes[s]);
      EXPECT_EQ(lines.size(), 2u) << "both pieces in size " << sizes[s];
      for (const Corner& c : corners) {
        const auto at = lines.find(c.piece);
        ASSERT_NE(at, lines.end()) << c.piece << " in size " << sizes[s];
        const FPoint want{c.x + c.dx[s], c.y + c.dy[s]};
        float nearest = INFINITY;
        for (const FPoint& p : at->second) nearest = std::min(nearest, std::hypot(p.x - want.x, p.y - want.y));
        EXPECT_LE(nearest, 0.002f) << c.piece << " in size " << sizes[s] << " at (" << want.x << ", " << want.y << ")";
      }
    }
  }
  // The file's picture as the headless program draws it, its labels with the style name.
  const Places reread = FindPlaces(f, pac, "run2", "vekconv_headless_pac.png");
  ASSERT_FALSE(reread.picture.empty());
  const std::vector<uint32_t> named = Pixels(reread.picture, CRect(0, 0, places.view.Width(), places.view.Height()));
  EXPECT_NE(named, first) << "the labels carry the style name";

  // The pattern file imported again shows the same picture.
  ASSERT_TRUE(FileItem(d, places.fileMenu, 0));
  ASSERT_TRUE(uitest::WriteScreenPng(d, pictures + "/vekconv_open_dialog.png"));
  ASSERT_TRUE(TypePath(d, pac));
  const std::string again = pictures + "/vekconv_pac_imported.png";
  EXPECT_EQ(x11run::ParkedShot(d, again, places.view, kParked), named)
      << "the pattern file shows on the screen what the headless view drew";
  // And the AAMA file once more: a document the hand-over makes a copy of.
  ASSERT_TRUE(FileItem(d, places.fileMenu, 0));
  ASSERT_TRUE(TypePath(d, aama));

  // A second start brings the first forward and ends.
  const pid_t second = vk_process::SpawnProgram({f.data / "vekconv"}, d, f.settings.Path(), f.settings / "second.log");
  Reaper reaper2{second};
  EXPECT_EQ(WaitExit(second, 60s), 0) << vk_process::ReadFileBytes(f.settings / "second.log");
  reaper2.pid = -1;

  // The studio on the same folder, then Return to the studio from the File menu where
  // the import program's window is now (the second start restored it from maximised).
  CPoint corner;
  std::string why;
  const pid_t studio = x11run::StudioBeside(f, d, "Vekconv", &corner, &why);
  Reaper studioReaper{studio};
  ASSERT_TRUE(why.empty()) << why;
  ASSERT_TRUE(uitest::ChooseMenuItem(d, corner.x + places.fileMenu.x, corner.y + places.fileMenu.y, 3, true));
  EXPECT_EQ(WaitExit(conv, 60s), 0) << vk_process::ReadFileBytes(f.settings / "vekconv.log");
  reaper.pid = -1;
  const std::string copy = f.data / "coat.pa_";
  EXPECT_TRUE(WaitFor(60s, [&] { return !fs::exists(copy); })) << "the studio deleted the copy once open";
  EXPECT_TRUE(fs::exists(pac)) << "the pattern file stays";
  EXPECT_TRUE(uitest::WaitIdle(d)) << "the studio did not settle after taking the documents";
  ASSERT_TRUE(uitest::WriteScreenPng(d, pictures + "/vekconv_studio.png"));
  char count[16] = {};
  GetPrivateProfileString("Vekconv", "Count", "", count, sizeof count, (f.data / "Main.ini").c_str());
  EXPECT_STREQ(count, "0") << "the studio took the list";
  ::kill(studio, SIGTERM);
  WaitExit(studio, 30s);
  studioReaper.pid = -1;
}

}  // namespace
