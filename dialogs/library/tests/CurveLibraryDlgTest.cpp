// The curve library dialog over a fixture Curve folder: as many pages as the files
// fill (the last never empty, every file reachable), the choice through clicks,
// double clicks, paging and the kind switch, the record after OK and Cancel (golden
// bytes), deleting a file (asked, checked, the choice of it dropped), the four
// commands' settings through the step-dialog factory, and the cells' drawing of a
// curve file and of a part package.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "base/ByteSpan.h"
#include "base/ElementKinds.h"
#include "base/Folders.h"
#include "studio/StudioController.h"
#include "dialogs/library/CurveLibraryDlg.h"
#include "dialogs/library/Registration.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "dialogs/tool/ToolDialog.h"
#include "pattern/Shape.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Picture.h"
#include "testkit/CurveFamilies.h"

using libtest::Bytes;
using uitest::DialogScript;

namespace {

using D = CCurveLibraryDlg;

// A family of `n` arcs between (0, 0) and (10, 0), the arcs `rise` apart.
std::string CurveFile(int type, int n = 3, float rise = 2.0f) { return CurveFileBytes(ArcFamily(n, rise), type); }

class CurveLibraryDlgTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&libtest::TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    curve = g_folders.Path(CDataFolders::kCurve);
  }
  void TearDown() override {
    MessageBoxHook::Reset();
    AfxSetTextSource(nullptr);
    AfxSetResourceFolder(nullptr);
  }
  // n curve files C000.crv, C001.crv, ... of the kind's extension.
  void MakeFiles(int n, const char* ext = ".crv") {
    for (int i = 0; i < n; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Curve/C%03d%s", i, ext);
      ASSERT_TRUE(folder.Write(name, CurveFile(std::strcmp(ext, ".crb") == 0 ? 3 : 2, 2 + i % 3)));
    }
  }
  std::string PathOf(const std::string& stem, const char* ext = ".crv") const { return curve + "/" + stem + ext; }
  int Run(int button, const std::function<void(D&)>& step, int16_t command = 10603, int16_t kind = 2) {
    DialogScript script;
    script.Then([&](HWND dlg) {
      step(*static_cast<D*>(CWnd::FromHandlePermanent(dlg)));
      if (button && IsWindow(dlg)) uitest::Click(GetDlgItem(dlg, button));
    });
    D d;
    d.m_command = command;
    d.m_kind = kind;
    const int result = static_cast<int>(d.DoModal());
    EXPECT_TRUE(script.Done());
    return result;
  }
  static void Scroll(D& d, UINT code) {
    d.SendMessage(WM_VSCROLL, code, reinterpret_cast<LPARAM>(d.GetDlgItem(D::kScroll)->m_hWnd));
  }
  // The record as the file holds it: the size as a float, the path, the exit flag.
  static std::vector<uint8_t> Golden(const std::string& path, int16_t flag) {
    std::vector<uint8_t> g(4 + D::kRecordSize, 0);
    const float size = 258.0f;
    std::memcpy(g.data(), &size, 4);
    std::memcpy(g.data() + 4, path.data(), path.size());
    std::memcpy(g.data() + 4 + 256, &flag, 2);
    return g;
  }
  static std::vector<uint8_t> File(int16_t command) { return Bytes(ToolRecordPath(std::to_string(command).c_str())); }
  std::string curve;
};

TEST_F(CurveLibraryDlgTest, PagesReachEveryFileAndNoneIsEmpty) {
  struct Row {
    const char* name;
    int files, lastPage;
    const char* lastPageFirst;  // the first label of the last page
  };
  const Row rows[] = {{"none", 0, 0, ""},          {"twelve", 12, 0, "C000"},   {"thirteen", 13, 1, "C012"},
                      {"twenty-four", 24, 1, "C012"}, {"two hundred", 200, 16, "C192"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::filesystem::remove_all(curve);
    std::filesystem::create_directories(curve);
    MakeFiles(r.files);
    Run(IDCANCEL, [&](D& d) {
      EXPECT_EQ(d.GetLastPage(), r.lastPage);
      int lo = -1, hi = -1;
      d.GetDlgItem(D::kScroll)->SendMessage(SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
      EXPECT_EQ(hi, r.lastPage);
      for (int i = 0; i < r.lastPage + 3; ++i) Scroll(d, SB_LINEDOWN);  // held at the last page
      EXPECT_EQ(d.GetPage(), r.lastPage);
      EXPECT_EQ(uitest::Text(d.m_hWnd, D::kFirstLabel), r.lastPageFirst);
      int shown = 0;
      for (int i = 0; i < D::kCells; ++i) shown += d.GetCell(i).GetName().empty() ? 0 : 1;
      EXPECT_EQ(shown, r.files == 0 ? 0 : r.files - r.lastPage * D::kCells);
      Scroll(d, SB_PAGEUP);
      EXPECT_EQ(d.GetPage(), std::max(0, r.lastPage - 1));
      Scroll(d, SB_THUMBTRACK);  // dragging changes no page
      EXPECT_EQ(d.GetPage(), std::max(0, r.lastPage - 1));
    });
  }
}

TEST_F(CurveLibraryDlgTest, OkWritesTheChoiceAndCancelKeepsIt) {
  MakeFiles(14);
  // Opening chooses the first file: OK at once returns it.
  EXPECT_EQ(Run(IDOK, [](D&) {}), IDOK);
  EXPECT_EQ(File(10603), Golden(PathOf("C000"), kExitOk));
  // A click on page 2's second cell chooses it; paging on keeps it.
  Run(IDOK, [&](D& d) {
    Scroll(d, SB_LINEDOWN);
    uitest::Click(d.GetCell(1).m_hWnd);
    EXPECT_TRUE(d.GetCell(1).IsSelected());
    EXPECT_FALSE(d.GetCell(0).IsSelected());
    Scroll(d, SB_LINEUP);
    EXPECT_EQ(d.GetChosenPath(), PathOf("C013"));
    // An empty cell changes nothing.
    Scroll(d, SB_LINEDOWN);
    uitest::Click(d.GetCell(5).m_hWnd);
    EXPECT_EQ(d.GetChosenPath(), PathOf("C013"));
  });
  EXPECT_EQ(File(10603), Golden(PathOf("C013"), kExitOk));
  // Cancel leaves the last OK's path and says 8.
  Run(IDCANCEL, [&](D& d) { uitest::Click(d.GetCell(4).m_hWnd); });
  EXPECT_EQ(File(10603), Golden(PathOf("C013"), kExitCancel));
  // A double click takes the cell's file and closes as OK; on an empty cell nothing.
  EXPECT_EQ(Run(0, [&](D& d) {
              Scroll(d, SB_LINEDOWN);
              uitest::DoubleClickAt(d.GetCell(7).m_hWnd, 10, 10);
              EXPECT_TRUE(IsWindow(d.m_hWnd));
              uitest::DoubleClickAt(d.GetCell(1).m_hWnd, 10, 10);
            }),
            IDOK);
  EXPECT_EQ(File(10603), Golden(PathOf("C013"), kExitOk));
  // Cancel without a record writes zeros and 8.
  std::remove(ToolRecordPath("10604").c_str());
  Run(IDCANCEL, [](D&) {}, 10604);
  EXPECT_EQ(File(10604), Golden("", kExitCancel));
}

TEST_F(CurveLibraryDlgTest, TheKindSwitchListsTheOtherFilesFromPageZero) {
  MakeFiles(13, ".crv");
  MakeFiles(2, ".crb");
  Run(IDOK, [&](D& d) {
    Scroll(d, SB_LINEDOWN);
    uitest::Click(d.GetDlgItem(D::kCrbRadio)->m_hWnd);
    EXPECT_EQ(d.GetPage(), 0);
    EXPECT_EQ(d.GetFiles().size(), 2u);
    EXPECT_EQ(d.GetCell(0).FilePath(), PathOf("C000", ".crb"));
    EXPECT_EQ(d.GetChosenPath(), PathOf("C000"));  // the choice stays
    uitest::Click(d.GetCell(1).m_hWnd);
    uitest::Click(d.GetDlgItem(D::kCrvRadio)->m_hWnd);
    EXPECT_EQ(d.GetFiles().size(), 13u);
    EXPECT_EQ(d.GetChosenPath(), PathOf("C001", ".crb"));
  });
  EXPECT_EQ(File(10603), Golden(PathOf("C001", ".crb"), kExitOk));
}

TEST_F(CurveLibraryDlgTest, DeletingAsksChecksAndDropsTheChoiceOfTheFile) {
  MakeFiles(3);
  Run(IDOK, [&](D& d) {
    uitest::Click(d.GetCell(1).m_hWnd);
    // No: the file stays.
    MessageBoxHook::PushAnswer(IDNO);
    d.GetCell(1).SendMessage(WM_COMMAND, CPreviewCell::kCellCommand, 0);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(PathOf("C001")));
    // Yes: gone, page 0 without it, and its choice with it.
    MessageBoxHook::PushAnswer(IDYES);
    d.GetCell(1).SendMessage(WM_COMMAND, CPreviewCell::kCellCommand, 0);
    EXPECT_FALSE(std::filesystem::exists(PathOf("C001")));
    EXPECT_EQ(d.GetFiles().size(), 2u);
    EXPECT_EQ(d.GetCell(1).GetName(), "C002");
    EXPECT_EQ(d.GetChosenPath(), "");
    for (int i = 0; i < D::kCells; ++i) EXPECT_FALSE(d.GetCell(i).IsSelected());
    // A file removed behind the dialog's back cannot be deleted: said, and the
    // choice of another file stays.
    uitest::Click(d.GetCell(0).m_hWnd);
    std::filesystem::remove(PathOf("C002"));
    MessageBoxHook::PushAnswer(IDYES);
    MessageBoxHook::PushAnswer(IDOK);
    d.GetCell(1).SendMessage(WM_COMMAND, CPreviewCell::kCellCommand, 0);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 4);
    EXPECT_NE(std::string(MessageBoxHook::LastText().GetString()).find("could not be deleted"), std::string::npos);
    EXPECT_EQ(d.GetChosenPath(), PathOf("C000"));
  });
  EXPECT_EQ(File(10603), Golden(PathOf("C000"), kExitOk));
}

TEST_F(CurveLibraryDlgTest, EachCommandOpensItThroughTheFactoryWithItsKind) {
  RegisterToolDialogs();
  RegisterLibraryDialogs();
  MakeFiles(2, ".crv");
  MakeFiles(1, ".crb");
  struct Row {
    int16_t command;
    int16_t kind;
    bool radios;
    const char* caption;
  };
  const Row rows[] = {{10603, 2, true, "Curve library"},
                      {10604, 2, false, "Place library curve"},
                      {10605, 2, false, "Place library curve by length"},
                      {10606, 3, false, "Place board curve"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.command);
    std::unique_ptr<CStepDialog> step = g_designController.CreateStepDialog(r.command);
    ASSERT_NE(step, nullptr);
    DialogScript script;
    script.Then([&](HWND dlg) {
      D& d = *static_cast<D*>(CWnd::FromHandlePermanent(dlg));
      EXPECT_EQ(d.m_command, r.command);
      EXPECT_EQ(d.m_kind, r.kind);
      EXPECT_EQ(IsWindowVisible(GetDlgItem(dlg, D::kCrvRadio)) != 0, r.radios);
      char caption[128] = {};
      GetWindowText(dlg, caption, sizeof caption);
      EXPECT_STREQ(caption, r.caption);
      uitest::Click(GetDlgItem(dlg, IDOK));
    });
    step->DoModal();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(g_designController.GetDialogResult(r.command, 0), kExitOk);
    EXPECT_EQ(File(r.command), Golden(PathOf("C000", r.kind == 3 ? ".crb" : ".crv"), kExitOk));
  }
}

TEST_F(CurveLibraryDlgTest, ACellDrawsItsCurvesOnBlackAndItsFrameRed) {
  MakeFiles(1);
  Run(IDCANCEL, [&](D& d) {
    int w = 0, h = 0;
    uitest::PumpDialogs();
    std::vector<DWORD> px = GetWindowPixels(d.GetCell(0).m_hWnd, &w, &h);
    ASSERT_GT(w * h, 0);
    // Inside the frame: the family's curves and marks on black.
    int drawn = 0, red = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const DWORD rgb = px[static_cast<size_t>(y * w + x)] & 0xFFFFFF;
        const bool edge = x <= 1 || y <= 1 || x >= w - 2 || y >= h - 2;
        if (edge && (rgb == 0x0000FF || rgb == 0xFF0000)) ++red;  // the frame, in either byte order
        else if (!edge && rgb != 0) ++drawn;
      }
    EXPECT_GT(drawn, 20);
    EXPECT_GE(red, 2 * (w + h) - 16);  // the chosen cell's frame
    // An empty cell is black.
    std::vector<DWORD> empty = GetWindowPixels(d.GetCell(1).m_hWnd, &w, &h);
    int lit = 0;
    for (DWORD p : empty) lit += (p & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_EQ(lit, 0);
    // A PNG to look at.
    const std::string dir = std::string(VK_TEST_PROGRAM_DIR) + "/../dialogs/pictures";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(WriteWindowPng(d.GetCell(0).m_hWnd, (dir + "/curve_library_cell.png").c_str()));
  });
}

// A package cell (the parts paste dialog's kind) draws the shapes of its package and
// names the package file.
TEST_F(CurveLibraryDlgTest, APackageCellDrawsItsShapes) {
  const std::string pbu = folder / "Pbu/Sleeve.pbu";
  {
    CShapeFile file;
    for (const float y : {0.0f, 5.0f}) {
      auto line = std::make_unique<CShape>();
      const float ends[4] = {0, y, 10, 5 - y};
      const int16_t two = 2;
      ASSERT_EQ(line->SetGeometry(kGeomLine, ends, &two), 0);
      file.Add(std::move(line));
    }
    ASSERT_EQ(file.Save(pbu.c_str()), 0);
  }
  MakeFiles(1);
  Run(IDCANCEL, [&](D& d) {
    CCurveCell& cell = d.GetCell(1);
    cell.SetKind(CCurveCell::kPackage);
    cell.SetName((folder / "Pbu/Sleeve").c_str());
    EXPECT_EQ(cell.FilePath(), pbu);
    ASSERT_EQ(cell.m_shapes.Load(pbu.c_str()), 0);
    cell.Invalidate();
    uitest::PumpDialogs();
    int w = 0, h = 0;
    std::vector<DWORD> px = GetWindowPixels(cell.m_hWnd, &w, &h);
    int lit = 0;
    for (DWORD p : px) lit += (p & 0xFFFFFF) != 0 ? 1 : 0;
    EXPECT_GT(lit, 40);  // two crossing lines
  });
}

}  // namespace
