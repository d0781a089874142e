// The pattern open dialog of a style: the file kind its file-type text names, the
// preview of each kind it reads, what previews as nothing, and the dialog in use.
#include "markerdialogs/PexaPatternOpenDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/Folders.h"
#include "markerdialogs/tests/MarkerDialogKit.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
#include "shell/FileDialogLayout.h"
#include "shell/StyleInfoFields.h"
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

}  // namespace
