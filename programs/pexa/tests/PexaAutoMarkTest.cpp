// The automatic nesting commands headless: the engine "AutoMark.ini" chooses, the
// "Auto Mark" dialog's OK and Cancel, one undo step that also takes back the fabric's
// lengthening, and the half-automatic placement switch.
#include <gtest/gtest.h>

#include <string>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "markerdialogs/AutoMarkDlg.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/AutoMarkCommands.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"

namespace {

using namespace vk_pexa_test;

// Runs the nesting command 21022 and the half-automatic switch 21086 on the sample marker and
// checks the result by counting waiting pieces and by comparing saved bytes. The path 21022 takes
// depends on Par/AutoMark.ini, so a nesting test writes its choice before it sends the command:
// with 0 the pieces are laid without a dialog, with 1 the "Auto Mark" dialog opens and a script
// has to answer it. The undo tests take the bytes before the command and expect a single undo to
// bring them back.
class PexaAutoMarkTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartPexa());
    BuildSampleMarker(*GetMarkerFile());
    GetMarkerFile()->LinkPieces();
    GetMarkerFile()->SetCurrentLayerNumber(1);
    // The bed figures are part of what the byte comparison sees, so they are brought up to date
    // here and again after the undo; otherwise stale figures could make equal markers differ.
    Layer().Beds().RecalcStatistics();
  }
  CMarkerLayer& Layer() { return *GetCurrentMarkerLayer(); }
  void Choose(const char* value) {
    ASSERT_TRUE(m_folder.Write("Par/AutoMark.ini", std::string("[Pexa]\nAuto=") + value + "\n"));
  }
  // Each call writes over the same file, so two states can be compared only through the returned
  // strings, not through the path.
  std::string Bytes() {
    const std::string path = m_private / "marker.pxm";
    EXPECT_EQ(GetMarkerFile()->SaveFile(path.c_str()), 0);
    return ReadAll(path);
  }
  // A piece on bed 0 counts as waiting; the comparison adds 1 for such a piece and 0 for one that
  // lies on a bed.
  int Waiting() {
    int n = 0;
    for (int i = 0; i < Layer().GetPieceCount(); ++i) n += Layer().GetPieces().GetAt(i)->GetBedNumber() == 0;
    return n;
  }
  // Runs the command, then undoes it: the marker's bytes come back.
  void ExpectOneUndoStep(const std::string& before) {
    // Undo is called just once: a run that had recorded its placements and the lengthening as
    // separate steps would still differ from the earlier bytes.
    ASSERT_EQ(0, GetMarkerFile()->Undo());
    Layer().Beds().RecalcStatistics();
    EXPECT_TRUE(Bytes() == before) << "one undo gives the marker back, its length included";
  }
};

TEST_F(PexaAutoMarkTest, TheDialogTemplateHasItsControlsWhereTheyBelong) {
  CDialogTemplate t;
  ASSERT_TRUE(LoadDialogTemplate(CAutoMarkDlg::IDD, &t));
  EXPECT_EQ("Auto Mark", std::string(t.caption.GetString()));
  EXPECT_EQ(CSize(187, 35), t.size);
  EXPECT_EQ(10, t.pointSize);
  EXPECT_EQ("System", std::string(t.face.GetString()));
  struct Row {
    int id;
    CRect rect;
    int text;
  };
  // In the text column, -1 stands for an item without a text number, here the progress bar.
  const Row rows[] = {{IDOK, CRect(48, 19, 83, 31), 901},
                      {IDCANCEL, CRect(106, 19, 141, 31), 902},
                      {int(CAutoMarkDlg::kProgressBar), CRect(7, 7, 180, 16), -1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    const CDialogItemTemplate* item = t.Item(r.id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(r.rect, item->rect);
    EXPECT_EQ(r.text, item->textNumber);
  }
}

TEST_F(PexaAutoMarkTest, TheChoiceIsReadFromTheParFolderAndAMissingFileMeansTheInternalEngine) {
  EXPECT_EQ(0, pexa::ReadAutoMarkChoice()) << "the default file";
  Choose("1");
  EXPECT_EQ(1, pexa::ReadAutoMarkChoice());
  // Leading digits are read and the rest is ignored, so "12abc" gives 12 rather than an error or
  // 0.
  Choose("12abc");
  EXPECT_EQ(12, pexa::ReadAutoMarkChoice());
  fs::remove(m_folder / "Par/AutoMark.ini");
  EXPECT_EQ(0, pexa::ReadAutoMarkChoice());
}

TEST_F(PexaAutoMarkTest, TheInternalEngineLaysTheWaitingPiecesInOneStep) {
  Choose("0");
  const std::string before = Bytes();
  ASSERT_GT(Waiting(), 0);
  EXPECT_EQ(Frame()->DispatchMarkerCommand(21022), pexa::CMainFrame::Reach::kEntry);
  EXPECT_EQ(0, Waiting());
  EXPECT_TRUE(GetMarkerFile()->CanUndo());
  ExpectOneUndoStep(before);
}

TEST_F(PexaAutoMarkTest, OkInTheDialogRunsAndCompactsInOneStep) {
  Choose("1");
  const std::string before = Bytes();
  ASSERT_GT(Waiting(), 0);
  int progress = -1;
  uitest::DialogScript script;
  script.Then([&](HWND dlg) {
    char title[64] = {};
    ::GetWindowText(dlg, title, sizeof title);
    EXPECT_STREQ("Auto Mark", title);
    EXPECT_EQ("OK", uitest::Text(dlg, 1));
    EXPECT_EQ("Cancel", uitest::Text(dlg, 2));
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
    // OK was sent, not posted, so the whole run is over when this line reads the bar; the dialog's
    // window still answers then, and a finished run shows 100.
    progress = static_cast<int>(::SendMessage(::GetDlgItem(dlg, CAutoMarkDlg::kProgressBar), PBM_GETPOS, 0, 0));
  });
  Frame()->DispatchMarkerCommand(21022);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(0, Waiting());
  EXPECT_EQ(100, progress);
  EXPECT_TRUE(fs::exists(m_folder / "Par/Auto.Pxm")) << "the copy of the marker before the run";
  ExpectOneUndoStep(before);
}

TEST_F(PexaAutoMarkTest, ASafetyCopyThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  Choose("1");
  // A folder of that name makes the write fail without any change of access rights.
  fs::create_directories(m_folder / "Par/Auto.Pxm");  // a folder where the copy would go
  MessageBoxHook::Reset();
  uitest::DialogScript script;
  // The second answer is used while the first is still inside its SendMessage, because the message
  // box opens from within the handling of OK.
  script.Then([](HWND dlg) { ::SendMessage(dlg, WM_COMMAND, IDOK, 0); })
      .Then([](HWND box) { ::PostMessage(box, WM_COMMAND, IDOK, 0); });  // the message, before the run
  Frame()->DispatchMarkerCommand(21022);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(1, MessageBoxHook::ShownCount());
  EXPECT_EQ("bFile f", std::string(MessageBoxHook::LastText().GetString()));
  EXPECT_EQ(0, Waiting()) << "the run went on";
  EXPECT_TRUE(fs::is_directory(m_folder / "Par/Auto.Pxm")) << "nothing was destroyed";
}

TEST_F(PexaAutoMarkTest, CancelBeforeOkRunsNothingAndTheCommandStillFinishes) {
  Choose("1");
  // A fabric shorter than what bed 1 uses: the command lengthens it after the dialog.
  const int32_t bed[1] = {1};
  // If bed 1 uses 300, the fabric is set to 250 and has to end at 400: the new length is counted
  // from the used length, not from the length that was set.
  const float used = Layer().Beds().GetBedsLength(1, bed);
  Layer().SetLength(used - 50);
  const int waiting = Waiting();
  uitest::DialogScript script;
  script.Then([&](HWND dlg) { ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0); });
  Frame()->DispatchMarkerCommand(21022);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(waiting, Waiting());
  EXPECT_FLOAT_EQ(used + 100, Layer().GetLength());
}

TEST_F(PexaAutoMarkTest, CancelDuringTheRunStopsItAfterThePlacementInHand) {
  Choose("1");
  // Bed 2's pieces waiting too, so that there is more than one to lay.
  for (int i = 0; i < Layer().GetPieceCount(); ++i)
    if (Layer().GetPieces().GetAt(i)->GetBedNumber() == 2) Layer().GetPieces().GetAt(i)->SetBedNumber(0);
  const int waiting = Waiting();
  // With only one waiting piece the two checks at the end could not both hold, since at least one
  // piece must be laid and at least one left.
  ASSERT_GT(waiting, 1);
  uitest::DialogScript script;
  // The order matters: the posted Cancel stays in the queue while the sent OK starts the run at
  // once. A Cancel that was sent first would end the dialog before anything was laid.
  script.Then([&](HWND dlg) {
    ::PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);  // served by the run's first pump
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  Frame()->DispatchMarkerCommand(21022);
  EXPECT_TRUE(script.Done());
  EXPECT_LT(Waiting(), waiting);
  EXPECT_GT(Waiting(), 0) << "the run stopped before laying them all";
}

TEST_F(PexaAutoMarkTest, TheHalfAutomaticSwitchTwiceLeavesItsFileAsItWas) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  // The starting state is only remembered, not set, so the test holds whether the switch begins on
  // or off.
  const bool was = ws->IsHalfAutoPlacement();
  Frame()->DispatchMarkerCommand(21086);
  EXPECT_NE(was, ws->IsHalfAutoPlacement());
  const std::string file = m_folder / "Par/$$PexaAutoMark.par";
  const std::string once = ReadAll(file);
  Frame()->DispatchMarkerCommand(21086);
  EXPECT_EQ(was, ws->IsHalfAutoPlacement());
  const std::string twice = ReadAll(file);
  EXPECT_NE(once, twice);
  // Starting from -1, a read that fills in nothing cannot pass for a stored 0 or 1.
  int16_t word = -1;
  ReadWriteParFile(1, file.c_str(), nullptr, 0, nullptr, 0, 0, &word, 1);
  EXPECT_EQ(was ? 1 : 0, word);
}

}  // namespace
