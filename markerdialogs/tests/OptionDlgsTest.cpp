// The small option dialogs: what each shows without its file, what OK stores (the
// angle as typed, counts held to 1..10, a negative width as 1 cm, widths in the
// display unit), the show type kept by the workspace, and their files read and
// written back unchanged.
#include "markerdialogs/OptionDlgs.h"

#include <gtest/gtest.h>

#include "markerdialogs/tests/MarkerDialogKit.h"

#include <string>

#include "base/UnitSetting.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ScopedProgramFolder.h"

using uitest::DialogScript;

namespace {

using markerdialogs_test::MarkerDialogTest;

// Drives the small option dialogs one at a time and compares what they show and what they leave in
// their settings files. A test gives a DialogScript the step to run on the open dialog, then calls
// DoModal, and reads the result back through the settings functions or the inherited program
// folder. The step has to end the dialog with OK or Cancel, since DoModal returns to the test
// after that. Checks on stored values therefore come after DoModal.
class OptionDlgsTest : public MarkerDialogTest {
 protected:
  static void SetText(HWND dlg, int id, const char* text) { SetWindowText(GetDlgItem(dlg, id), text); }
  static bool Checked(HWND dlg, int id) { return SendMessage(GetDlgItem(dlg, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  static void Check(HWND dlg, int id) { uitest::Click(GetDlgItem(dlg, id)); }
};

// Cancel has to leave the folder as it was: no file before the dialog, and none after it.
TEST_F(OptionDlgsTest, RightButtonShowsTheFirstButtonAndOneDegreeWithoutAFile) {
  DialogScript script;
  script.Then([&](HWND dlg) {
    EXPECT_TRUE(Checked(dlg, CRightButtonDlg::kBack));
    // The angle is padded to six characters with two decimals: 1 gives "  1.00", and 45 in the
    // next test " 45.00".
    EXPECT_EQ(uitest::Text(dlg, CRightButtonDlg::kAngle), "  1.00");
    uitest::Click(GetDlgItem(dlg, IDCANCEL));
  });
  CRightButtonDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(script.Done());
  EXPECT_FALSE(folder.Has("Par/$$PexaRBtnFunc.par"));
}

// The stored function is the button's place: kBack 1, kFlipH 2, kFlipV 3, kRotate 4. The angle is
// stored for the flips too, and text that is no number becomes 0. The kBack row has to stay last,
// because the reopening after the loop expects its function 1 and its 45 degrees.
TEST_F(OptionDlgsTest, RightButtonStoresTheFunctionAndTheAngleAsTyped) {
  g_unitSetting.SetUnit(kUnitMM);
  const struct {
    int button;
    const char* angle;
    int16_t function;
    float stored;
  } rows[] = {{CRightButtonDlg::kRotate, "90", 4, 90.0f},
              {CRightButtonDlg::kFlipV, "12.5", 3, 12.5f},
              {CRightButtonDlg::kFlipH, "x", 2, 0.0f},
              {CRightButtonDlg::kBack, "45", 1, 45.0f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.angle);
    DialogScript script;
    script.Then([&](HWND dlg) {
      Check(dlg, row.button);
      SetText(dlg, CRightButtonDlg::kAngle, row.angle);
      uitest::Click(GetDlgItem(dlg, IDOK));
    });
    CRightButtonDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Read from the file, not from the dialog, so this covers both the writing on OK and the
    // reading.
    const SRightButtonSettings s = ReadRightButtonSettings();
    EXPECT_EQ(s.function, row.function);
    // An exact comparison works here because 90, 12.5, 0 and 45 have exact float values.
    EXPECT_EQ(s.angle, row.stored);
  }
  // The stored function 1 checks the first button again, the angle as stored.
  DialogScript script;
  script.Then([&](HWND dlg) {
    EXPECT_TRUE(Checked(dlg, CRightButtonDlg::kBack));
    EXPECT_EQ(uitest::Text(dlg, CRightButtonDlg::kAngle), " 45.00");
    uitest::Click(GetDlgItem(dlg, IDCANCEL));
  });
  CRightButtonDlg again;
  again.DoModal();
}

// Rows share one settings file and run in order. The second row stores count 1 and width 0, and
// the refused rows after it expect just those values, so a new row that is taken changes what the
// later ones must expect.
TEST_F(OptionDlgsTest, DistanceToolHoldsTheCountAndWidth) {
  g_unitSetting.SetUnit(kUnitMM);
  // Without a file: 3 cells of 1 cm, shown as 10 mm. A count outside 1 to 10 or a
  // width below 0 or no number is refused with its range, the dialog staying open
  // and the file as it was.
  const struct {
    const char* count;
    const char* width;
    const char* said;  // null: taken
    int16_t storedCount;
    // In centimetres, while the typed width is in the display unit: "50" in millimetres is stored
    // as 5.0.
    float storedWidth;
  } rows[] = {
      {"10", "50", nullptr, 10, 5.0f},
      {"1", "0", nullptr, 1, 0.0f},
      {"0", "50", "Enter a value from 1 to 10.", 1, 0.0f},
      {"12", "5", "Enter a value from 1 to 10.", 1, 0.0f},
      {"4", "-2", "Enter a value of 0 or more.", 1, 0.0f},
      {"4", "abc", "Enter a value of 0 or more.", 1, 0.0f},
  };
  bool first = true;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.count) + " / " + row.width);
    // Starts the message count again, so that the single message expected below belongs to this
    // row.
    MessageBoxHook::Reset();
    bool stayed = false;
    DialogScript script;
    script.Then([&](HWND dlg) {
      if (first) {
        EXPECT_EQ(uitest::Text(dlg, CDistanceToolDlg::kCount), "3");
        EXPECT_EQ(uitest::Text(dlg, CDistanceToolDlg::kWidth), "10.00");
        int low = 0, high = 0;
        SendMessage(GetDlgItem(dlg, CDistanceToolDlg::kSpin), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                    reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(low, 1);
        EXPECT_EQ(high, 10);
      }
      SetText(dlg, CDistanceToolDlg::kCount, row.count);
      SetText(dlg, CDistanceToolDlg::kWidth, row.width);
      // Queued before the click, because the message comes up while OK is being handled.
      if (row.said != nullptr) MessageBoxHook::PushAnswer(IDOK);
      uitest::Click(GetDlgItem(dlg, IDOK));
      // A taken row has ended its dialog with the OK above, so the step stops here. A refused one
      // goes on to Cancel, without which DoModal would not return.
      if (row.said == nullptr) return;
      // Noted while the dialog is still up, since the Cancel that follows closes it.
      stayed = IsWindow(dlg) && IsWindowVisible(dlg);
      uitest::Click(GetDlgItem(dlg, IDCANCEL));
    });
    first = false;
    CDistanceToolDlg dlg;
    ASSERT_EQ(dlg.DoModal(), row.said == nullptr ? IDOK : IDCANCEL);
    if (row.said != nullptr) {
      EXPECT_TRUE(stayed);
      ASSERT_EQ(MessageBoxHook::ShownCount(), 1);
      EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()), row.said);
    }
    const SDistanceToolSettings s = ReadDistanceToolSettings();
    EXPECT_EQ(s.count, row.storedCount);
    EXPECT_FLOAT_EQ(s.width, row.storedWidth);
  }
}

// The colour mode numbers the three buttons: 2 is kBySize, 3 is kBySet. The first part stores a
// choice through OK, the second presses OK with no button checked.
TEST_F(OptionDlgsTest, ShowTypeIsTheWorkspacesAndNoneCheckedKeepsIt) {
  CMarkerWorkspace ws;
  ws.LoadOptions();
  ws.SetDisplayOption(CMarkerWorkspace::kColourMode, 2);
  DialogScript script;
  script.Then([&](HWND dlg) {
    EXPECT_TRUE(Checked(dlg, CShowTypeDlg::kBySize));
    Check(dlg, CShowTypeDlg::kBySet);
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  CShowTypeDlg dlg(&ws);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(ws.GetColourMode(), 3);
  // A second workspace that gets its options from LoadOptions, so mode 3 here shows that OK wrote
  // the choice to the file and not just into ws.
  CMarkerWorkspace restarted;
  restarted.LoadOptions();
  EXPECT_EQ(restarted.GetColourMode(), 3);

  // A type outside 1..3 checks nothing, and OK keeps it and the file.
  ws.SetDisplayOption(CMarkerWorkspace::kColourMode, 7);
  // Taken after mode 7 is set, so the comparison at the end covers just what OK does to the file.
  const std::string before = folder.Read("Par/$$Pexashowtype.par");
  DialogScript none;
  none.Then([&](HWND dlg) {
    for (int id : {CShowTypeDlg::kByStyle, CShowTypeDlg::kBySize, CShowTypeDlg::kBySet}) EXPECT_FALSE(Checked(dlg, id));
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  CShowTypeDlg keep(&ws);
  ASSERT_EQ(keep.DoModal(), IDOK);
  EXPECT_EQ(ws.GetColourMode(), 7);
  EXPECT_EQ(folder.Read("Par/$$Pexashowtype.par"), before);
}

// A round trip has to give the same bytes, and a file cut short gives the defaults as a whole, not
// the part that could still be read.
TEST_F(OptionDlgsTest, TheFilesReadAndWrittenAgainKeepTheirBytesAndShortOnesGiveDefaults) {
  // These values differ from the defaults checked at the end, so a read that fell back to defaults
  // would change the bytes.
  ASSERT_TRUE(WriteRightButtonSettings({33.5f, 4}));
  ASSERT_TRUE(WriteDistanceToolSettings({2.5f, 7}));
  const std::string right = folder.Read("Par/$$PexaRBtnFunc.par"), distance = folder.Read("Par/$$PexaDisTool.par");
  // Four bytes for the float angle and two for the function word.
  EXPECT_EQ(right.size(), 6u);
  ASSERT_TRUE(WriteRightButtonSettings(ReadRightButtonSettings()));
  ASSERT_TRUE(WriteDistanceToolSettings(ReadDistanceToolSettings()));
  EXPECT_EQ(folder.Read("Par/$$PexaRBtnFunc.par"), right);
  EXPECT_EQ(folder.Read("Par/$$PexaDisTool.par"), distance);
  // Four bytes only: the word is missing.
  ASSERT_TRUE(folder.Write("Par/$$PexaRBtnFunc.par", right.substr(0, 4)));
  // Five bytes would still hold a whole float, yet the width comes back as 1 and not as the stored
  // 2.5.
  ASSERT_TRUE(folder.Write("Par/$$PexaDisTool.par", distance.substr(0, 5)));
  EXPECT_EQ(ReadRightButtonSettings().angle, 1.0f);
  EXPECT_EQ(ReadRightButtonSettings().function, 0);
  EXPECT_EQ(ReadDistanceToolSettings().count, 3);
  EXPECT_EQ(ReadDistanceToolSettings().width, 1.0f);
}

}  // namespace
