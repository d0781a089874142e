// The cutter output (command 21088) on the sample marker, headless: the dialog's
// remembered choices and its rules, and the command writing each form's file.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerdialogs/CutterOutputDlg.h"
#include "markerviews/MarkerGlobals.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"

namespace {

using namespace vk_pexa_test;
namespace fs = std::filesystem;
using Dlg = CCutterOutputDlg;

// Fixture for the cutter output and DXF export: each test begins with the program started on the
// sample marker, layer 1 current, no undo history and no answers waiting for the file dialogs.
// Tests queue the answers a command will need first, because the dialogs open and close inside the
// one SendMessage that runs it.
class PexaCutterOutputTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartPexa());
    BuildSampleMarker(*GetMarkerFile());
    GetMarkerFile()->ClearAllHistory();
    GetMarkerFile()->SetCurrentLayerNumber(1);
    // Must follow the choice of layer 1, since the layer is reached through the current layer
    // number.
    GetCurrentMarkerLayer()->Beds().RecalcStatistics();
    CommonDialogHook::Reset();
  }
  void TearDown() override {
    // The hook is shared by the whole process: an answer left over from a test that stopped early
    // would otherwise be taken by the next test's file dialog.
    CommonDialogHook::Reset();
    PexaTest::TearDown();
  }
  // Writes the three setting files directly, without the dialog, so that a test can also begin
  // from a value no button stands for, such as form 7.
  static void Store(int16_t form, int16_t outline, int16_t notch) {
    Dlg::WriteSetting(Dlg::kFormFile, form);
    Dlg::WriteSetting(Dlg::kOutlineFile, outline);
    Dlg::WriteSetting(Dlg::kNotchFile, notch);
  }
  static bool Checked(HWND dlg, int id) { return ::IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
  static bool Enabled(HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE; }
};

TEST_F(PexaCutterOutputTest, DialogShowsTheStoredChoices) {
  struct Case {
    int16_t form, outline, notch;
    int checkedForm;  // 0: none
    bool notchEnabled;
  };
  // Stored forms 0 to 3 check TXT, TAC, GGT and ISO in that order, and 7 checks none. The notch
  // buttons are usable for GGT alone.
  const Case cases[] = {
      {0, 0, 0, Dlg::kTxt, false}, {1, 1, 1, Dlg::kTac, false}, {2, 0, 1, Dlg::kGgt, true},
      {3, 1, 0, Dlg::kIso, false}, {7, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    Store(c.form, c.outline, c.notch);
    uitest::DialogScript script;
    // Runs while DoModal waits, so the script has to be set up before the dialog is opened. The
    // IDCANCEL at its end closes the dialog and lets DoModal return.
    script.Then([&](HWND dlg) {
      for (int id : {Dlg::kTxt, Dlg::kTac, Dlg::kGgt, Dlg::kIso}) EXPECT_EQ(Checked(dlg, id), id == c.checkedForm) << id;
      EXPECT_EQ(Checked(dlg, Dlg::kOwnOutline), c.outline == 1);
      EXPECT_EQ(Checked(dlg, Dlg::kRebuiltOutline), c.outline == 0);
      // The notch choice is shown even where it cannot be changed: the row {1, 1, 1} expects the
      // positions button checked, yet disabled because the form is TAC.
      EXPECT_EQ(Checked(dlg, Dlg::kNotchPositions), c.notch == 1);
      EXPECT_EQ(Enabled(dlg, Dlg::kNotchShapes), c.notchEnabled);
      EXPECT_EQ(Enabled(dlg, Dlg::kNotchPositions), c.notchEnabled);
      ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    Dlg dlg(Frame());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
}

TEST_F(PexaCutterOutputTest, FormButtonsSwitchTheNotchModesAndOkStoresTheChoices) {
  // Form 7 checks no form button, so the enabled state seen below comes from the clicks and not
  // from a stored GGT or ISO.
  Store(7, 0, 0);
  uitest::DialogScript script;
  // Each flag starts at the opposite of what is expected, so the test also fails if the dialog
  // step never runs.
  bool afterGgt = false, afterIso = true;
  script.Then([&](HWND dlg) {
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(Dlg::kGgt, BN_CLICKED), LPARAM(::GetDlgItem(dlg, Dlg::kGgt)));
    afterGgt = Enabled(dlg, Dlg::kNotchShapes);
    ::SendMessage(dlg, WM_COMMAND, MAKEWPARAM(Dlg::kIso, BN_CLICKED), LPARAM(::GetDlgItem(dlg, Dlg::kIso)));
    afterIso = Enabled(dlg, Dlg::kNotchShapes);
    // Nothing checked: OK means ISO.
    for (int id : {Dlg::kTxt, Dlg::kTac, Dlg::kGgt, Dlg::kIso}) ::CheckDlgButton(dlg, id, BST_UNCHECKED);
    ::CheckDlgButton(dlg, Dlg::kRebuiltOutline, BST_UNCHECKED);
    ::CheckDlgButton(dlg, Dlg::kOwnOutline, BST_CHECKED);
    ::CheckDlgButton(dlg, Dlg::kNotchShapes, BST_UNCHECKED);
    ::CheckDlgButton(dlg, Dlg::kNotchPositions, BST_CHECKED);
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  Dlg dlg(Frame());
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(afterGgt);
  EXPECT_FALSE(afterIso);
  // 3 is the stored value of ISO, reached here with all four form buttons unchecked.
  EXPECT_EQ(dlg.m_form, 3);
  EXPECT_EQ(dlg.m_outlineSource, 1);
  EXPECT_EQ(dlg.m_notchMode, 1);
  EXPECT_EQ(Dlg::ReadSetting(Dlg::kFormFile), 3);
  EXPECT_EQ(Dlg::ReadSetting(Dlg::kOutlineFile), 1);
  EXPECT_EQ(Dlg::ReadSetting(Dlg::kNotchFile), 1);
  // Missing files read as 0.
  char path[kPathBufferSize];
  // Only the form's file is removed; the fixed buffer receives folder, name and extension as one
  // path.
  BuildFilePath(Dlg::kFormFile, g_folders.Path(CDataFolders::kPar), ".par", path);
  std::remove(path);
  // The same 0 makes the dialog check TXT, as the first row of the stored choices above shows.
  EXPECT_EQ(Dlg::ReadSetting(Dlg::kFormFile), 0);
}

// Each row chooses a form, answers the file dialog with a typed name and looks for the file under
// the name with the form's ending. The later parts build on the files these rows leave behind.
TEST_F(PexaCutterOutputTest, TheCommandWritesTheChosenForm) {
  ASSERT_TRUE(pexa::HasCommandBody(21088));
  struct Case {
    int form;
    const char* typed;
    const char* written;
    const char* begins;
  };
  // The ending is added unless the name already has the one of the chosen form: "cut.tac" saved as
  // TXT becomes "cut.tac.TXT", "cut" as TAC becomes "cut.tac", and "lay.GGT" stays as it is. The
  // empty start for ISO matches any text, so that row checks only the name, the size and that no
  // message appeared.
  const Case cases[] = {
      {Dlg::kTxt, "cut.tac", "cut.tac.TXT", "H1*\r\nG71*\r\nN1*\r\n"},
      {Dlg::kTac, "cut", "cut.tac", "H1*\r\nG71*\r\nN1*\r\n"},
      {Dlg::kGgt, "lay.GGT", "lay.GGT", "*M20*M)"},
      {Dlg::kIso, "lay", "lay.ISO", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const fs::path typed = m_private / c.typed;
    const fs::path written = m_private / c.written;
    uitest::DialogScript script;
    script.Then([&](HWND dlg) {
      // CheckDlgButton changes just the button it is given, so all four are set: true counts as
      // BST_CHECKED and false as BST_UNCHECKED.
      for (int id : {Dlg::kTxt, Dlg::kTac, Dlg::kGgt, Dlg::kIso}) ::CheckDlgButton(dlg, id, id == c.form);
      // The sample's pieces carry no outline elements: their own outlines are cut.
      ::CheckRadioButton(dlg, Dlg::kRebuiltOutline, Dlg::kOwnOutline, Dlg::kOwnOutline);
      ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    // Queued before the command is sent, because SendMessage returns only when the command, with
    // both its dialogs, is done.
    CommonDialogHook::PushFiles({CString(typed.c_str())});
    Frame()->SendMessage(WM_COMMAND, 21088, 0);
    // The script sees the dialog of choices alone; the file dialog is answered by the hook.
    EXPECT_EQ(script.Opened(), 1);
    ASSERT_TRUE(fs::exists(written)) << written;
    const std::string bytes = ReadAll(written);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the expected blocks.
    EXPECT_EQ(bytes.rfind(c.begins, 0), 0u) << bytes.substr(0, 40);
    EXPECT_GT(bytes.size(), 200u);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  }
  // A stored form outside the four checks none of them, and OK then writes ISO.
  Store(7, 1, 0);
  // Presses OK without touching a button, so the stored words decide. The outline word 1 written
  // above keeps the pieces' own outlines, which the sample needs.
  uitest::DialogScript ok;
  ok.Then([](HWND dlg) { ::SendMessage(dlg, WM_COMMAND, IDOK, 0); });
  CommonDialogHook::PushFiles({CString((m_private / "stored").c_str())});
  Frame()->SendMessage(WM_COMMAND, 21088, 0);
  EXPECT_TRUE(fs::exists(m_private / "stored.ISO"));

  // TXT and TAC hold the same text.
  EXPECT_EQ(ReadAll(m_private / "cut.tac.TXT"), ReadAll(m_private / "cut.tac"));

  // Cancel in the file dialog writes nothing but keeps the choice.
  uitest::DialogScript script;
  script.Then([](HWND dlg) {
    for (int id : {Dlg::kTxt, Dlg::kTac, Dlg::kGgt, Dlg::kIso}) ::CheckDlgButton(dlg, id, id == Dlg::kTac);
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  CommonDialogHook::PushCancel();
  // The TAC row above wrote this very file; it has to go first, or the check after the cancelled
  // dialog would find the old one.
  fs::remove(m_private / "cut.tac");
  Frame()->SendMessage(WM_COMMAND, 21088, 0);
  EXPECT_FALSE(fs::exists(m_private / "cut.tac"));
  // 1 stands for TAC: the choice is stored by OK in the dialog of choices, whatever the file
  // dialog answers afterwards.
  EXPECT_EQ(Dlg::ReadSetting(Dlg::kFormFile), 1);
}

TEST_F(PexaCutterOutputTest, AFileThatCannotBeMadeIsReportedAndTheOldOneKept) {
  // The name already ends in ".TXT", so nothing is added to it and the command meets the folder
  // itself. A folder cannot be opened for writing as a file, whatever rights the user running the
  // test has.
  const fs::path folder = m_private / "taken.TXT";
  fs::create_directories(folder);  // the name is a folder's
  uitest::DialogScript script;
  script.Then([](HWND dlg) {
    for (int id : {Dlg::kTxt, Dlg::kTac, Dlg::kGgt, Dlg::kIso}) ::CheckDlgButton(dlg, id, id == Dlg::kTxt);
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  CommonDialogHook::PushFiles({CString(folder.c_str())});
  // The message box opens inside the command below, so its answer has to be waiting too.
  MessageBoxHook::PushAnswer(IDOK);
  Frame()->SendMessage(WM_COMMAND, 21088, 0);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(PexaCutterOutputTest, PlotFileInTheHpglFolderOrSpool) {
  CString path;
  Frame()->BuildPlotFilePath(path, "plot1");
  // "/plot1.plt" has 10 characters. The length is tested first because the subtraction would wrap
  // round for a shorter path and make substr throw.
  EXPECT_TRUE(std::string(path).size() > 10 && std::string(path).substr(std::string(path).size() - 10) == "/plot1.plt")
      << path.GetString();
  // ".." would name a folder and not a plot file, so the path comes back empty.
  Frame()->BuildPlotFilePath(path, "..");
  EXPECT_TRUE(path.IsEmpty());
  // An empty name is not refused like "..": the path then gets a made-up name containing "[Pexa".
  Frame()->BuildPlotFilePath(path, "");
  EXPECT_NE(std::string(path).find("[Pexa"), std::string::npos) << path.GetString();
}

}  // namespace

namespace {

// Exports the whole marker and compares the number of DXF blocks with the placed pieces counted
// over all layers, then checks the end of the file, the piece names and the cancelled file dialog.
TEST_F(PexaCutterOutputTest, TheDxfExportWritesEveryPiece) {
  ASSERT_TRUE(pexa::HasCommandBody(21093));
  const fs::path typed = m_private / "m";
  CommonDialogHook::PushFiles({CString(typed.c_str())});
  Frame()->SendMessage(WM_COMMAND, 21093, 0);
  const fs::path written = m_private / "m.dxf";
  ASSERT_TRUE(fs::exists(written));
  const std::string bytes = ReadAll(written);
  int pieces = 0;
  // GetLayer counts from 0 but layer numbers from 1, hence the i + 1 in the comparison below; a
  // null layer is passed over.
  for (int i = 0; i < GetMarkerFile()->GetLayerCount(); ++i)
    if (const CMarkerLayer* layer = GetMarkerFile()->GetLayer(i))
      for (int k = 0; k < layer->GetPieces().GetCount(); ++k)
        // The layer's own placed pieces; cut pieces live on as their parts.
        pieces += layer->GetPieces().GetAt(k)->IsPlaced() && layer->GetPieces().GetAt(k)->GetLayerNumber() == i + 1;
  size_t blocks = 0;
  // The line ends on both sides keep the section name BLOCKS from being counted as a block.
  for (size_t at = bytes.find("\r\nBLOCK\r\n"); at != std::string::npos; at = bytes.find("\r\nBLOCK\r\n", at + 1)) ++blocks;
  EXPECT_EQ(blocks, size_t(pieces));
  const std::string end = "  0\r\nEOF\r\n";
  // Guards the subtraction in the next line, which would wrap round for a file shorter than the
  // ending.
  ASSERT_GT(bytes.size(), end.size());
  EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);
  EXPECT_NE(bytes.find("PIECE NAME: "), std::string::npos);
  EXPECT_EQ(bytes.find("PIECE NAME: -"), std::string::npos) << "every piece named by its style piece";
  CommonDialogHook::PushCancel();
  // The first export has to be gone, or the check after the cancelled dialog would find it.
  fs::remove(written);
  Frame()->SendMessage(WM_COMMAND, 21093, 0);
  EXPECT_FALSE(fs::exists(written));
}

}  // namespace
