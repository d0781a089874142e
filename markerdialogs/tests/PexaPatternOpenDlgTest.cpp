// The pattern open dialog of a style: the file kind its file-type text names, the
// preview of each kind it reads, what previews as nothing, and the dialog in use.
#include "markerdialogs/PexaPatternOpenDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/Folders.h"
#include "base/TextTable.h"
#include "markerdialogs/tests/MarkerDialogKit.h"
#include "markerviews/MarkerText.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
#include "shell/FileDialogLayout.h"
#include "shell/PreviewPane.h"
#include "shell/StyleInfoFields.h"
#include "testkit/PatternSamples.h"
#include "testkit/ProgramProcess.h"

namespace {

using markerdialogs_test::MarkerDialogTest;
using Dlg = CPexaPatternOpenDlg;

class PexaPatternOpenDlgTest : public MarkerDialogTest {
 protected:
  void SetUp() override {
    MarkerDialogTest::SetUp();
    std::filesystem::copy_file(std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac", Data("Bodice.pac"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::string Data(const char* name) const { return std::string(g_folders.Path(CDataFolders::kData)) + "/" + name; }
};

// A style of three pieces side by side, 10 apart: a 30 x 50 rectangle, a triangle and a
// trapezoid, each closed by lines of one colour, with the style information `info`.
void WriteThreePieceStyle(const std::string& path, const PatternDesignInfo& info) {
  TestPattern data;
  // The automatic colour, white and blue: each shows on the preview's black ground.
  const int16_t colours[3] = {0, 2, 5};
  const std::vector<std::vector<FPoint>> outlines = {
      {{0, 0}, {30, 0}, {30, 50}, {0, 50}},
      {{40, 0}, {70, 0}, {55, 50}},
      {{80, 0}, {110, 0}, {100, 40}, {90, 40}},
  };
  for (size_t k = 0; k < outlines.size(); ++k) {
    const int32_t id = data.GetPieceTable().AddPiece(("P" + std::to_string(k + 1)).c_str());
    const std::vector<FPoint>& o = outlines[k];
    for (size_t e = 0; e < o.size(); ++e) {
      const FPoint a = o[e], b = o[(e + 1) % o.size()];
      const float p[4] = {a.x, a.y, b.x, b.y};
      const int16_t count = 2;
      CShape line;
      ASSERT_EQ(line.SetGeometry(kGeomLine, p, &count), 0);
      line.m_colour = colours[k];  // a colour of its own, none the ground's
      data.Place(static_cast<int32_t>(10 * (k + 1) + e), id, 1, line);
    }
    data.GetPieceTable().SetPieceChecked(id, 1);
  }
  data.GetPieceTable().SetCurrentPiece(1);
  data.GetDesignInfo() = info;
  ASSERT_EQ(data.SaveFile(path.c_str()), 0);
}

PatternDesignInfo DesignOf(const char* author, const char* style, const char* sort, int16_t season, const char* note) {
  PatternDesignInfo d;
  std::strncpy(d.m_author, author, kAuthorSize - 1);
  std::strncpy(d.m_styleName, style, kStyleNameSize - 1);
  std::strncpy(d.m_sort, sort, kSortSize - 1);
  d.m_season = season;
  std::strncpy(d.m_note, note, kNoteSize - 1);
  return d;
}

// The preview pane among the dialog's children.
HWND PreviewPaneOf(HWND dlg) {
  for (HWND c = GetWindow(dlg, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
    CWnd* w = CWnd::FromHandlePermanent(c);
    if (w != nullptr && w->IsKindOf(RUNTIME_CLASS(CPreviewPane))) return c;
  }
  return nullptr;
}

// The runs of pixel columns of the picture that hold something other than `ground`,
// as [first, last] pairs.
std::vector<std::pair<int, int>> DrawnColumnRuns(HWND hwnd, COLORREF ground) {
  int w = 0, h = 0;
  const std::vector<DWORD> pixels = GetWindowPixels(hwnd, &w, &h);
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < w; ++x) {
    bool drawn = false;
    for (int y = 0; y < h && !drawn; ++y) drawn = pixels[static_cast<size_t>(y) * w + x] != ground;
    if (!drawn) continue;
    if (!runs.empty() && runs.back().second == x - 1)
      runs.back().second = x;
    else
      runs.push_back({x, x});
  }
  return runs;
}

TEST_F(PexaPatternOpenDlgTest, TheFileTypeTextNamesTheKind) {
  const struct {
    const char* text;
    int16_t kind;
  } rows[] = {{"Pac File (*.pac)", Dlg::kPac}, {"Pa1 File (*.pa1)", Dlg::kPa1}, {"aama (*.dxf)", Dlg::kAama},
              {"DXF File", Dlg::kDxf},         {"Plot HPGL", Dlg::kHpgl},       {"Out", Dlg::kOut},
              {"old mk1", Dlg::kMk1},          {"All Files(*.*)", Dlg::kPac},  {"", Dlg::kPac},
              {"PA3 files", Dlg::kPa3}};
  for (const auto& row : rows) EXPECT_EQ(Dlg::FileKindOfType(row.text), row.kind) << row.text;
}

TEST_F(PexaPatternOpenDlgTest, EachKindPreviewsThroughItsReaderAndTheOthersShowNothing) {
  std::ofstream(Data("strokes.plt"), std::ios::binary) << "IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;";
  Dlg dlg;
  dlg.SetFileKind(Dlg::kPac);
  ASSERT_TRUE(dlg.ShowPreview(Data("Bodice.pac").c_str()));
  EXPECT_GT(dlg.Pattern().GetPieceTable().GetPieceCount(), 0);
  dlg.SetFileKind(Dlg::kHpgl);
  EXPECT_TRUE(dlg.ShowPreview(Data("strokes.plt").c_str()));
  EXPECT_EQ(StyleInfoText(dlg.Info()), "") << "a plot file carries no style information";
  // A kind without a preview, a folder, a missing file, a pattern read as a plot file.
  const struct {
    int16_t kind;
    std::string path;
  } rows[] = {{Dlg::kPa1, Data("Bodice.pac")},
              {Dlg::kPac, g_folders.Path(CDataFolders::kData)},
              {Dlg::kPac, Data("gone.pac")},
              {Dlg::kPac, Data("strokes.plt")}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    dlg.SetFileKind(row.kind);
    EXPECT_FALSE(dlg.ShowPreview(row.path.c_str()));
    EXPECT_FALSE(dlg.HasPreview());
    EXPECT_EQ(StyleInfoText(dlg.Info()), "");
  }
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(PexaPatternOpenDlgTest, PickingAPatternInTheListPreviewsItAndOkRemembersItsFolder) {
  uitest::DialogScript script;
  script.Then([&](HWND dlg) {
    CWnd* d = CWnd::FromHandle(dlg);
    const CRect box = ControlRect(d, Dlg::kIdPreview);
    EXPECT_EQ(box.left, ControlRect(d, kIdFileList).right + 10);
    auto* open = static_cast<Dlg*>(d);
    EXPECT_EQ(open->GetFileKind(), Dlg::kPac);
    HWND list = GetDlgItem(dlg, kIdFileList);
    const int at = static_cast<int>(
        SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Bodice.pac")));
    ASSERT_GE(at, 0);
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kIdFileList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_TRUE(open->HasPreview());
    EXPECT_EQ(uitest::Text(dlg, Dlg::kIdInfo), StyleInfoText(open->Info()));
    EXPECT_TRUE(WriteWindowPng(dlg, (vk_process::PictureFolder() + "/marker_pattern_open_preview.png").c_str()));
    SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  Dlg dlg("Pac File (*.pac)|*.pac|Pa1 File (*.pa1)|*.pa1||");
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(std::string(dlg.GetPathName()), Data("Bodice.pac"));
  char remembered[260] = {};
  GetPrivateProfileString("LastOpened", "PacFile", "", remembered, sizeof remembered, ProgramMainIni());
  EXPECT_EQ(std::string(remembered), std::string(g_folders.Path(CDataFolders::kData)));
}

// The texts the program shows: the shared table (read here unless the program's start
// already read it) and the marker program's own.
class ProgramTexts {
 public:
  ProgramTexts() : m_readShared(g_textTable.GetCount() == 0) {
    if (m_readShared) {
      std::ifstream in(std::string(VK_TEST_PROGRAM_DIR) + "/vekstr.edt", std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      g_textTable.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    LoadMarkerTextTable(VK_PEXA_RESOURCES "/pexastr.edt");
    AfxSetTextSource(&MarkerTextSource);
  }
  ~ProgramTexts() {
    AfxSetTextSource(nullptr);
    FreeMarkerTextTable();
    if (m_readShared) g_textTable.Parse(nullptr, 0);
  }

 private:
  const bool m_readShared;
};

TEST_F(PexaPatternOpenDlgTest, AStyleWithPiecesPreviewsFittedWithItsStyleLines) {
  const ProgramTexts texts;
  const auto line = [](int label, const char* value) {
    return std::string(AfxLoadText(label).GetString()) + ": " + value + "\n";
  };
  const struct {
    const char* file;
    PatternDesignInfo info;
    std::string lines;
  } rows[] = {
      // Empty fields and an unset season give no line.
      {"plain.pac", DesignOf("", "Plain", "", -1, ""), line(80012, "Plain")},
      {"coat.pac", DesignOf("Lin Mei", "Coat 7", "Outerwear", 3, "first fit"),
       line(969, "Lin Mei") + line(80012, "Coat 7") + line(80017, "Outerwear") +
           line(26, AfxLoadText(31).GetString()) + line(823, "first fit")},
  };
  for (const auto& row : rows) WriteThreePieceStyle(Data(row.file), row.info);
  const auto look = [&](HWND dlg) {
    auto* open = static_cast<Dlg*>(CWnd::FromHandle(dlg));
    HWND list = GetDlgItem(dlg, kIdFileList);
    HWND pane = PreviewPaneOf(dlg);
    ASSERT_NE(pane, nullptr);
    for (const auto& row : rows) {
      SCOPED_TRACE(row.file);
      const int at = static_cast<int>(
          SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(row.file)));
      ASSERT_GE(at, 0);
      SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
      SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kIdFileList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
      ASSERT_TRUE(open->HasPreview());
      EXPECT_EQ(std::string(uitest::Text(dlg, Dlg::kIdInfo).GetString()), row.lines);
      // Three pieces apart, fitted across the pane 10 pixels in from its sides.
      CRect inside;
      GetClientRect(pane, &inside);
      const auto runs = DrawnColumnRuns(pane, open->Background());
      ASSERT_EQ(runs.size(), 3u);
      EXPECT_NEAR(runs.front().first, 10, 2);
      EXPECT_NEAR(runs.back().second, inside.Width() - 11, 2);
    }
    uitest::PumpDialogs();  // the controls painted as the user sees them (the last row shown)
    EXPECT_TRUE(WriteWindowPng(dlg, (vk_process::PictureFolder() + "/marker_pattern_open_pieces.png").c_str()));
  };
  uitest::DialogScript script;
  script.Then([&](HWND dlg) {
    look(dlg);  // a failed check ends the look, never the dialog
    SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  Dlg dlg("Pac File (*.pac)|*.pac|Pa1 File (*.pa1)|*.pa1||");
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

}  // namespace
