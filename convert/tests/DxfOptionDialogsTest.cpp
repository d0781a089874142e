// The import program's option dialogs headless on their templates of the program's
// resource folder: what they show from their files, what OK writes, what keeps the
// layer dialog open, and that Cancel writes nothing.
#include "convert/DxfOptionDialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "base/TextTable.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ScopedProgramFolder.h"

using uitest::Click;
using uitest::DialogScript;
using uitest::Text;

namespace {

// The dialogs under test fetch their labels through this function, installed as the text source by
// the fixture. A non-zero result of Query means no text: the caller then gets false and its string
// is left as it was.
bool TableText(int number, CString* out) {
  char text[128];
  if (g_textTable.Query(1, number, text) != 0) return false;
  *out = text;
  return true;
}

// Gives each test its own empty program folder, so a dialog starts from the defaults unless the
// test has written a file, and what OK writes can be read back without traces of another test.
class DxfOptionDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    AfxSetTextSource(&TableText);
    AfxSetResourceFolder((std::string(VK_TEST_PROGRAM_DIR) + "/Vekconv").c_str());
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  // The echo and the resource folder are settings of the whole process, not of the fixture, so
  // they are put back for tests that run later.
  void TearDown() override {
    MessageBoxHook::SetEcho(true);
    AfxSetResourceFolder(nullptr);
  }
  static void Press(HWND dlg, int id) { Click(::GetDlgItem(dlg, id)); }
  static bool Checked(HWND dlg, int id) { return ::IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
  static bool Enabled(HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE; }

  ScopedProgramFolder folder{ScopedProgramFolder::kEmpty};
};

}  // namespace

TEST_F(DxfOptionDialogsTest, FileOptionsShowTheDefaultsAndOkWritesVersionTwo) {
  // The step is queued before DoModal, because DoModal does not return until the dialog closes;
  // the lambda runs while it is open. Done is checked afterwards, since a step that never ran
  // would have failed no expectation.
  DialogScript script;
  script.Then([](HWND dlg) {
    EXPECT_TRUE(Checked(dlg, CDxfFileOptionDlg::kNotchO));
    EXPECT_TRUE(Checked(dlg, CDxfFileOptionDlg::kNotchSquare));
    EXPECT_FALSE(Checked(dlg, CDxfFileOptionDlg::kCustomNotch));
    EXPECT_FALSE(Enabled(dlg, CDxfFileOptionDlg::kNotchLength));
    EXPECT_EQ(Text(dlg, CDxfFileOptionDlg::kNotchLength), "1.0");
    EXPECT_EQ(Text(dlg, CDxfFileOptionDlg::kAttributeHeight), "2.0");
    // The grain buttons follow one another by id, so the default grainArrows of 1 is the button
    // after kGrainNone. Pressing kGrainLast below gives 4.
    EXPECT_TRUE(Checked(dlg, CDxfFileOptionDlg::kGrainNone + 1));
    EXPECT_EQ(::SendMessage(::GetDlgItem(dlg, CDxfFileOptionDlg::kEncoding), CB_GETCOUNT, 0, 0), 2);
    Press(dlg, CDxfFileOptionDlg::kCustomNotch);  // enables its edits
    EXPECT_TRUE(Enabled(dlg, CDxfFileOptionDlg::kNotchLength));
    EXPECT_TRUE(Enabled(dlg, CDxfFileOptionDlg::kNotchWidth));
    ::SetDlgItemText(dlg, CDxfFileOptionDlg::kNotchLength, "0.6");
    ::SetDlgItemText(dlg, CDxfFileOptionDlg::kDrillDiameter, "abc");  // not a number: 0
    Press(dlg, CDxfFileOptionDlg::kNotchU);
    Press(dlg, CDxfFileOptionDlg::kGrainLast);
    ::SendMessage(::GetDlgItem(dlg, CDxfFileOptionDlg::kEncoding), CB_SETCURSEL, 1, 0);
    Press(dlg, IDOK);
  });
  CDxfFileOptionDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  ASSERT_TRUE(script.Done());
  // The file's size is checked apart from its fields, because a version-1 file would parse as
  // well.
  const std::string bytes = folder.Read("Par/$$DxfImport1.par");
  ASSERT_EQ(bytes.size(), kDxfImportBytesV2);
  const DxfImportOptions o = ReadDxfImportOptions();
  EXPECT_EQ(o.notchShape, 3);
  EXPECT_EQ(o.customNotchSize, 1);
  EXPECT_FLOAT_EQ(o.notchLength, 0.6f);
  EXPECT_EQ(o.drillDiameter, 0.0f);
  EXPECT_EQ(o.grainArrows, 4);
  EXPECT_EQ(o.encoding, 1);
  // No step touched this button, so OK has to write back the default it was showing.
  EXPECT_EQ(o.attributeTexts, 1);

  // Opened again it shows what was written; Cancel leaves the file as it was.
  DialogScript again;
  again.Then([](HWND dlg) {
    EXPECT_TRUE(Checked(dlg, CDxfFileOptionDlg::kNotchU));
    EXPECT_TRUE(Enabled(dlg, CDxfFileOptionDlg::kNotchLength));
    EXPECT_EQ(Text(dlg, CDxfFileOptionDlg::kNotchLength), "0.6");
    Press(dlg, CDxfFileOptionDlg::kNotchO);
    Press(dlg, IDCANCEL);
  });
  // A new dialog object, so that what it shows can come only from the file and not from members
  // left by the first one.
  CDxfFileOptionDlg second;
  EXPECT_EQ(second.DoModal(), IDCANCEL);
  EXPECT_EQ(folder.Read("Par/$$DxfImport1.par"), bytes);
}

TEST_F(DxfOptionDialogsTest, LayerSetRefusesRepeatsWithinAGroup) {
  DialogScript script;
  script.Then([](HWND dlg) {
    EXPECT_EQ(Text(dlg, CDxfLayerSetDlg::kEdits[15]), "100");
    EXPECT_EQ(Text(dlg, CDxfLayerSetDlg::kEdits[22]), "10");
    ::SetDlgItemText(dlg, CDxfLayerSetDlg::kEdits[11], "7");  // slot 12 repeats slot 7
    // OK is refused: the dialog stays open and the focus goes to the edit at fault. Index 11 is
    // slot 12, and its 7 is already the number of slot 7 at index 6.
    Press(dlg, IDOK);
    EXPECT_EQ(uitest::FocusId(), CDxfLayerSetDlg::kEdits[11]);
    ::SetDlgItemText(dlg, CDxfLayerSetDlg::kEdits[11], "");
    // An empty edit is refused in the same way as a repeat.
    Press(dlg, IDOK);
    EXPECT_EQ(uitest::FocusId(), CDxfLayerSetDlg::kEdits[11]);
    // A TIIP slot may repeat a DXF number: 13 is the DXF drill-hole layer.
    ::SetDlgItemText(dlg, CDxfLayerSetDlg::kEdits[11], "12");
    ::SetDlgItemText(dlg, CDxfLayerSetDlg::kEdits[16], "13");
    // This OK closes the dialog although 2, 3, 5, 8, 9 and 10 stand in both groups: repeats are
    // looked for inside a group, not across the two.
    Press(dlg, IDOK);
  });
  CDxfLayerSetDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  ASSERT_TRUE(script.Done());
  EXPECT_EQ(folder.Read("Par/$$DxfLayerSet.par").size(), kDxfLayerSetBytes);
  const DxfLayerSet layers = ReadDxfLayerSet();
  EXPECT_EQ(layers.layers[11], 12);
  EXPECT_EQ(layers.layers[16], 13);

  DialogScript cancel;
  cancel.Then([](HWND dlg) {
    EXPECT_EQ(Text(dlg, CDxfLayerSetDlg::kEdits[11]), "12");
    ::SetDlgItemText(dlg, CDxfLayerSetDlg::kEdits[0], "50");
    Press(dlg, IDCANCEL);
  });
  // Taken after the first dialog has saved and before the second opens, so the comparison covers
  // the cancelled dialog alone.
  const std::string before = folder.Read("Par/$$DxfLayerSet.par");
  CDxfLayerSetDlg second;
  EXPECT_EQ(second.DoModal(), IDCANCEL);
  EXPECT_EQ(folder.Read("Par/$$DxfLayerSet.par"), before);
}

TEST_F(DxfOptionDialogsTest, FileOptionsOfVersionOneAreRewrittenAsVersionTwo) {
  // Version 1, 14 bytes: PA1 base layer only and DXF no intersections set.
  const std::string v1("\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00", 14);
  // The literal is given with its length of 14, because its zero bytes would otherwise end the
  // string after the first character.
  ASSERT_TRUE(folder.Write("Par/$$FileOption.par", v1));
  DialogScript script;
  script.Then([](HWND dlg) {
    EXPECT_TRUE(Checked(dlg, 2029));
    EXPECT_TRUE(Checked(dlg, 2034));
    EXPECT_FALSE(Checked(dlg, 2035));  // no seam and net words in version 1
    EXPECT_FALSE(Checked(dlg, 2036));
    // Sets the last word of the longer layout. The saved file grows from 7 words to 9: the version
    // becomes 2, the old words keep their values, word 8 is 0 and word 9 is 1.
    Press(dlg, 2036);
    Press(dlg, IDOK);
  });
  CFileOptionDlg dlg;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(folder.Read("Par/$$FileOption.par"),
            std::string("\x02\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x01\x00", 18));
  // What the PA readers take: words 8 and 9 now read.
  const FileOptionsBlock block = ReadFileOptions();
  EXPECT_EQ(block[FileOptionsBlock::kPaNoOutlines], 0);
  EXPECT_EQ(block[FileOptionsBlock::kPa3NoOutlines], 1);

  DialogScript cancel;
  cancel.Then([](HWND dlg) {
    Press(dlg, 2029);
    Press(dlg, IDCANCEL);
  });
  const std::string before = folder.Read("Par/$$FileOption.par");
  CFileOptionDlg second;
  EXPECT_EQ(second.DoModal(), IDCANCEL);
  EXPECT_EQ(folder.Read("Par/$$FileOption.par"), before);
}
