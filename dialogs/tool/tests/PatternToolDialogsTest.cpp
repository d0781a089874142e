// The tool dialogs with pattern access: their records after OK and Cancel, first-use
// values, the package pages of the parts paste and a package deleted from its cell, the
// measure display's packed count and its second mode, the notch list's rows in use, end
// notches and its references over the sample, the sleeve notches' derived rows, the
// collar's option, and the collar and sleeve commands answered through their dialogs
// against the same commands answered with written records.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "commands/tests/SizedCommands.h"
#include "dialogs/tool/ElementNotchDlgs.h"
#include "dialogs/tool/MeasureDisplayDlg.h"
#include "dialogs/tool/PartsPasteDlg.h"
#include "dialogs/tool/PatternToolDialogs.h"
#include "dialogs/tool/SleeveCollarDlg.h"
#include "dialogs/tool/tests/ConstructionScenes.h"
#include "dialogs/tool/tests/ToolDialogKit.h"
#include "formula/ParametricPattern.h"
#include "pattern/LabeledTable.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "tools/pattern/PatternTool.h"

using namespace tooltest;
using uitest::Click;
using uitest::DialogScript;
using uitest::Text;

namespace {

// Offsets count from the start of the file. When four bytes do not fit, the result is 0, so a
// missing or short file reads like a stored zero. The copy through memcpy needs no alignment of
// the offset.
float FloatAt(const std::vector<uint8_t>& b, size_t at) {
  float f = 0;
  if (at + 4 <= b.size()) std::memcpy(&f, b.data() + at, 4);
  return f;
}
// Builds the word from its low byte first, so the bytes 02 00 give 2 and FF FF give -1. Past the
// end it gives 0.
int16_t WordAt(const std::vector<uint8_t>& b, size_t at) {
  return at + 2 <= b.size() ? static_cast<int16_t>(b[at] | (b[at + 1] << 8)) : 0;
}
// Reads up to the first zero byte, so the field needs one before the end of the file's bytes. An
// offset past the end gives an empty text.
std::string TextAt(const std::vector<uint8_t>& b, size_t at) {
  return at < b.size() ? std::string(reinterpret_cast<const char*>(b.data() + at)) : "";
}

// Sets the text in one step, without focus, click or keystrokes. A test that depends on typed keys
// needs another helper.
void TypeInto(HWND dlg, int id, const char* text) {
  SetWindowText(GetDlgItem(dlg, id), text);
}
// Sends the dialog the notice a clicked button would send, but the button itself gets no click and
// keeps its check state. Callers therefore set a box or radio button with CheckDlgButton or
// CheckRadioButton first. SendMessage returns after the handler has run, so the result can be
// checked on the next line.
void Press(HWND dlg, int id) {
  SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

// Runs a dialog: `before` once it shows, then the button.
template <class D>
void RunDialog(int32_t mode, int button, std::function<void(HWND, D&)> before = {}) {
  D d;
  d.m_mode = mode;
  // The script has to exist before DoModal, which returns only once the dialog has ended. Its step
  // runs while the dialog is open.
  DialogScript script;
  script.Then([&](HWND dlg) {
    if (before) before(dlg, d);
    // With button 0 nothing is clicked here, so `before` must end the dialog itself, as the double
    // click on a package cell does.
    if (button != 0) Click(GetDlgItem(dlg, button));
  });
  d.DoModal();
  // The expectations inside `before` count only if the step really ran, which this confirms.
  EXPECT_TRUE(script.Done());
}

class PatternToolDialogsTest : public ToolDialogTest {
 protected:
  // gtest runs this before each test of the fixture, so the dialogs are registered again each
  // time, also after a test that replaced one of the registrations.
  void SetUp() override {
    ToolDialogTest::SetUp();
    RegisterPatternToolDialogs();
  }
};

// A package file of `count` lines in the Pbu folder.
void WritePackage(const std::string& path, int lines) {
  CShapeFile file;
  for (int i = 0; i < lines; ++i) {
    auto shape = std::make_unique<CShape>();
    const float p[4] = {0, static_cast<float>(i), 10, static_cast<float>(i + 2)};
    const int16_t n = 2;
    shape->SetGeometry(kGeomLine, p, &n);
    shape->m_colour = 2;
    // The file takes ownership; `shape` is null afterwards.
    file.Add(std::move(shape));
  }
  // A failed ASSERT leaves only this helper, and the calling test runs on.
  ASSERT_EQ(file.Save(path.c_str()), 0);
}

}  // namespace

// Runs each dialog twice with no stored file and reads what it left. A file is a 4-byte float
// holding the record's size, then the record, whose last word tells how the dialog was closed. For
// "13002" that is 4 + 42 = 46 bytes with the closing word at 44. Cancel must write the first-use
// values just as OK does.
TEST_F(PatternToolDialogsTest, OkAndCancelWriteEachRecordWithItsFirstUseValues) {
  struct Field {
    // Counted from the start of the record; the readers add the 4 bytes of the leading size.
    size_t offset;
    char kind;  // 'w' word, 'f' float, 't' text
    float number;
    // Set for kind 't' only. It is null for the numeric kinds, so `kind` must match the member
    // filled in.
    const char* text;
  };
  struct Row {
    const char* name;
    // Takes the button to close with. The lambda hides the dialog's type and mode, so dialogs of
    // different classes fit in one table.
    std::function<void(int)> run;
    const char* file;
    size_t size;
    std::vector<Field> defaults;
  };
  // The notch and measure dialogs appear twice because their mode decides which file they write:
  // 11601 or 11604, and 12401 or 12416.
  const Row rows[] = {
      {"parts paste", [](int b) { RunDialog<CPartsPasteDlg>(4, b); }, "12703", 280, {{0, 'w', 0, nullptr}, {22, 't', 0, ""}}},
      {"margins", [](int b) { RunDialog<CMarginDlg>(0, b); }, "13002", 42,
       {{0, 'f', 1, nullptr}, {4, 'f', 1, nullptr}, {8, 'f', 1, nullptr}, {12, 'f', 1, nullptr}}},
      {"notches 11601", [](int b) { RunDialog<CElementNotchDlg>(1, b); }, "11601", 4878,
       {{0, 'w', 1, nullptr}, {2, 'w', 1, nullptr}, {4, 'w', 0, nullptr}, {8, 'f', 0.5f, nullptr}, {12, 'f', 0.5f, nullptr},
        {16, 'f', 1, nullptr}, {20, 'f', 1, nullptr}, {24, 'w', 0, nullptr}, {26, 'w', 0, nullptr}}},
      {"notches 11604", [](int b) { RunDialog<CElementNotchDlg>(2, b); }, "11604", 4878, {{16, 'f', 1, nullptr}}},
      {"sleeve notches", [](int b) { RunDialog<CSleeveNotchDlg>(0, b); }, "11603", 220,
       {{4, 'f', 0.5f, nullptr}, {8, 'f', 0.5f, nullptr}, {12, 'f', 1, nullptr}, {16, 'f', 1, nullptr}}},
      {"measure display 12401", [](int b) { RunDialog<CMeasureDisplayDlg>(1, b); }, "12401", 298, {{10, 'w', 0, nullptr}, {14, 'w', 0, nullptr}}},
      {"measure display 12416", [](int b) { RunDialog<CMeasureDisplayDlg>(2, b); }, "12416", 298, {{10, 'w', 0, nullptr}}},
      {"sleeve conversion", [](int b) { RunDialog<CSleeveConvertDlg>(0, b); }, "11282", 242,
       {{0, 't', 0, "56"}, {24, 't', 0, "23.5"}, {216, 't', 0, "8.5"}}},
      {"collar", [](int b) { RunDialog<CCollarDlg>(0, b); }, "11281", 486,
       {{0, 'w', 0, nullptr}, {2, 'w', 1, nullptr}, {4, 't', 0, "0"}, {52, 't', 0, "2.5"}, {268, 't', 0, "16"},
        {292, 't', 0, "3"}, {460, 't', 0, "4.5"}}},
  };
  for (const Row& row : rows) {
    for (int button : {IDOK, IDCANCEL}) {
      SCOPED_TRACE(std::string(row.name) + (button == IDOK ? " OK" : " Cancel"));
      // Removed before each button, otherwise the Cancel run would read what the OK run stored
      // instead of starting from first use.
      std::remove(ToolRecordPath(row.file).c_str());
      row.run(button);
      const std::vector<uint8_t> b = FileBytes(row.file);
      // Stops the test on a wrong size, since the offsets checked below would then point at other
      // fields.
      ASSERT_EQ(b.size(), 4 + row.size);
      EXPECT_EQ(FloatAt(b, 0), static_cast<float>(row.size));
      // The closing word is the record's last two bytes: for the 280 bytes of "12703" it lies at 4
      // + 278.
      EXPECT_EQ(WordAt(b, 4 + row.size - 2), button == IDOK ? kExitOk : kExitCancel);
      for (const Field& f : row.defaults) {
        SCOPED_TRACE("offset " + std::to_string(f.offset));
        if (f.kind == 'w') {
          EXPECT_EQ(WordAt(b, 4 + f.offset), static_cast<int16_t>(f.number));
        } else if (f.kind == 'f') {
          EXPECT_FLOAT_EQ(FloatAt(b, 4 + f.offset), f.number);
        } else {
          EXPECT_EQ(TextAt(b, 4 + f.offset), f.text);
        }
      }
    }
  }
}

TEST_F(PatternToolDialogsTest, SleeveAndCollarWriteTheirDefaultsWhenTheyOpenAndKeepAnAppliedChangeOnCancel) {
  std::remove(ToolRecordPath("11282").c_str());
  RunDialog<CSleeveConvertDlg>(0, IDCANCEL, [](HWND, CSleeveConvertDlg& d) {
    EXPECT_TRUE(d.Picture().HasImages()) << "the picture numbering the dimensions";
    // Read while the dialog is still open, so these bytes come from its opening and not from a
    // button.
    const std::vector<uint8_t> b = FileBytes("11282");
    // A failure here returns from the lambda only; RunDialog still clicks Cancel and the modal
    // loop ends.
    ASSERT_EQ(b.size(), 4u + 242u) << "written at once, before any button";
    // The closing word is still 0, because no button has ended the dialog yet.
    EXPECT_EQ(WordAt(b, 4 + 240), 0);
    // The texts lie 24 bytes apart, so the tenth and last starts at 216.
    EXPECT_EQ(TextAt(b, 4 + 24 * 9), "8.5");
  });
  // Typed, applied with button 1225, then cancelled: the applied values stay.
  RunDialog<CSleeveConvertDlg>(0, IDCANCEL, [](HWND dlg, CSleeveConvertDlg&) {
    TypeInto(dlg, 1008, "60");
    // The apply reads the edits into the record. The 99 typed afterwards exists only in the
    // window, which is why the second text is still the first-use "23.5" after Cancel.
    Press(dlg, 1225);
    TypeInto(dlg, 1009, "99");  // typed after the apply: not kept
  });
  std::vector<uint8_t> b = FileBytes("11282");
  EXPECT_EQ(TextAt(b, 4), "60");
  EXPECT_EQ(TextAt(b, 4 + 24), "23.5");
  // Cancel changes the closing word and leaves the applied texts alone.
  EXPECT_EQ(WordAt(b, 4 + 240), kExitCancel);

  // The collar's option: checked and OK stores 2, and the next opening shows it.
  std::remove(ToolRecordPath("11281").c_str());
  RunDialog<CCollarDlg>(0, IDOK, [](HWND dlg, CCollarDlg& d) {
    EXPECT_TRUE(d.Picture().HasImages()) << "the picture numbering the dimensions";
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1032), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 2029), BST_UNCHECKED);
    CheckDlgButton(dlg, 2029, BST_CHECKED);
    // Neither this nor CheckDlgButton notifies the dialog, so the stored words must come from OK
    // reading the controls: the box gives the word at 2 (1 off, 2 on), the radio pair the word at
    // 0 (0 or 1).
    CheckRadioButton(dlg, 1032, 1033, 1033);
  });
  b = FileBytes("11281");
  EXPECT_EQ(WordAt(b, 4 + 2), 2);
  EXPECT_EQ(WordAt(b, 4 + 0), 1);
  // The file is not removed in between, so this opening has to show what the last OK stored.
  RunDialog<CCollarDlg>(0, IDOK, [](HWND dlg, CCollarDlg&) {
    EXPECT_EQ(IsDlgButtonChecked(dlg, 2029), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 1033), BST_CHECKED);
  });
}

TEST_F(PatternToolDialogsTest, PackagesArePagedByTwelveAndTheStoredOneIsChosen) {
  const std::string folder = g_folders.Path(CDataFolders::kPbu);
  std::filesystem::create_directories(folder);
  // The page counts below are exact only if no package from elsewhere is in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
  struct Row {
    int packages;
    // Counted from 0: 13 packages fill page 0 and put one on page 1, and 25 need pages 0 to 2. An
    // empty folder still has page 0.
    int lastPage;
  };
  // Twelve packages are one page: no empty second page to scroll to.
  for (const Row row : {Row{0, 0}, Row{11, 0}, Row{12, 0}, Row{13, 1}, Row{25, 2}}) {
    SCOPED_TRACE(row.packages);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
    // Numbers from 100 up have three digits each, so the order by name is also the order of
    // creation. Packages hold 1, 2 or 3 lines in turn, which lets the preview check below
    // recognise P102 by its three.
    for (int i = 0; i < row.packages; ++i) WritePackage(folder + "/P" + std::to_string(100 + i) + ".pbu", 1 + i % 3);
    RunDialog<CPartsPasteDlg>(4, IDCANCEL, [&](HWND dlg, CPartsPasteDlg& d) {
      EXPECT_EQ(d.LastPage(), row.lastPage);
      int low = -1, high = -1;
      // The scroll bar's own range is asked as well, since it could differ from the page count the
      // dialog computes.
      SendMessage(GetDlgItem(dlg, CPartsPasteDlg::kScroll), SBM_GETRANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
      EXPECT_EQ(high, row.lastPage);
      // Scrolled past the end: the last page, whose cells hold the rest of the list.
      for (int i = 0; i < 5; ++i) SendMessage(dlg, WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(GetDlgItem(dlg, 1001)));
      // What is left for the last page: 25 - 12 * 2 = 1 package, or 12 - 0 = 12, which fills every
      // cell. With no packages each cell must be empty.
      const int shown = row.packages - 12 * row.lastPage;
      for (int i = 0; i < CPartsPasteDlg::kCells; ++i) EXPECT_EQ(d.Cell(i).GetName().empty(), i >= shown) << "cell " << i;
    });
  }
  // The stored package: framed on opening; a double click on another accepts that one.
  const std::string stored = folder + "/P102.pbu";
  CToolRecord record(280);
  // The path field takes 256 bytes from offset 22 and so ends at 278, where the closing word
  // begins.
  record.SetText(22, 256, stored.c_str());
  record.SetWord(2, 1);
  ASSERT_TRUE(record.Write("12703"));
  // Button 0, because the double click at the end of the step closes the dialog.
  RunDialog<CPartsPasteDlg>(4, 0, [&](HWND dlg, CPartsPasteDlg& d) {
    // P102 is third in the list, hence cell 2 of page 0.
    EXPECT_TRUE(d.Cell(2).IsSelected());
    EXPECT_FALSE(d.Cell(0).IsSelected());
    EXPECT_EQ(IsDlgButtonChecked(dlg, 2029), BST_CHECKED);
    // Package number 2 was written with 1 + 2 % 3 = 3 lines.
    EXPECT_EQ(d.Cell(2).m_shapes.GetSize(), 3) << "the preview holds the package's shapes";
    EXPECT_EQ(Text(dlg, CPartsPasteDlg::kFirstLabel + 2), "P102");
    uitest::DoubleClickAt(d.Cell(5).m_hWnd, 5, 5);
  });
  const std::vector<uint8_t> b = FileBytes("12703");
  EXPECT_EQ(TextAt(b, 4 + 22), folder + "/P105.pbu");
  // The double click counts as OK, and the word at 2 set before the opening is carried through.
  EXPECT_EQ(WordAt(b, 4 + 278), kExitOk);
  EXPECT_EQ(WordAt(b, 4 + 2), 1);
}

TEST_F(PatternToolDialogsTest, APackageCellChoosesAndDeletesItsPackage) {
  const std::string folder = g_folders.Path(CDataFolders::kPbu);
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
  // P100 to P113: twelve on page 0, with P112 and P113 alone on page 1.
  for (int i = 0; i < 14; ++i) WritePackage(folder + "/P" + std::to_string(100 + i) + ".pbu", 1);
  RunDialog<CPartsPasteDlg>(4, IDOK, [&](HWND, CPartsPasteDlg& d) {
    for (int i = 0; i < CPartsPasteDlg::kCells; ++i) EXPECT_EQ(d.Cell(i).GetKind(), CCurveCell::kPackage) << "cell " << i;
    // A click chooses the cell's package and frames it alone.
    uitest::Click(d.Cell(3).m_hWnd);
    EXPECT_EQ(d.ChosenPath(), folder + "/P103.pbu");
    for (int i = 0; i < CPartsPasteDlg::kCells; ++i) EXPECT_EQ(d.Cell(i).IsSelected(), i == 3) << "cell " << i;
    // The cell's delete asks first: No keeps the file.
    MessageBoxHook::PushAnswer(IDNO);
    d.Cell(1).SendMessage(WM_COMMAND, CPreviewCell::kCellCommand, 0);
    EXPECT_TRUE(std::filesystem::exists(folder + "/P101.pbu"));
    // Yes removes another package: the folder is listed again from page 0 and the
    // choice stays framed in its new place.
    SendMessage(d.m_hWnd, WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(GetDlgItem(d.m_hWnd, 1001)));
    // The next delete goes to whatever cell 1 shows, so the step may go on only if page 1 is up.
    // There cell 1 is item 12 + 1 = 13, P113.
    ASSERT_EQ(d.Pages().page, 1);
    MessageBoxHook::PushAnswer(IDYES);
    d.Cell(1).SendMessage(WM_COMMAND, CPreviewCell::kCellCommand, 0);
    EXPECT_FALSE(std::filesystem::exists(folder + "/P113.pbu"));
    EXPECT_EQ(d.Pages().page, 0);
    // 14 - 1 = 13 files still need a second page, so the last page remains 1.
    EXPECT_EQ(d.Pages().files.size(), 13u);
    EXPECT_EQ(d.LastPage(), 1);
    // P103 lies before the removed package and keeps cell 3.
    EXPECT_TRUE(d.Cell(3).IsSelected());
    // The chosen package deleted: nothing is chosen, so OK hands the tool no lost file.
    MessageBoxHook::PushAnswer(IDYES);
    d.Cell(3).SendMessage(WM_COMMAND, CPreviewCell::kCellCommand, 0);
    EXPECT_FALSE(std::filesystem::exists(folder + "/P103.pbu"));
    EXPECT_EQ(d.ChosenPath(), "");
    // Twelve files fit on one page again.
    EXPECT_EQ(d.Pages().files.size(), 12u);
    EXPECT_EQ(d.LastPage(), 0);
    // The packages behind the deleted one move up, so P104 takes over the cell of P103.
    EXPECT_EQ(d.Cell(3).GetName(), folder + "/P104.pbu");
    for (int i = 0; i < CPartsPasteDlg::kCells; ++i) EXPECT_FALSE(d.Cell(i).IsSelected()) << "cell " << i;
  });
  const std::vector<uint8_t> b = FileBytes("12703");
  EXPECT_EQ(TextAt(b, 4 + 22), "");
  // With nothing chosen OK still closes as OK; the empty path is what tells that no package was
  // picked.
  EXPECT_EQ(WordAt(b, 4 + 278), kExitOk);
}

TEST_F(PatternToolDialogsTest, MeasureDisplayPacksTheCountAndClearsWhatTheSecondCommandDoesNotUse) {
  struct Row {
    int32_t mode;
    bool countOn;
    // The word at 10 holds the typed count times ten plus 1 when the box is on: 3 with the box on
    // gives 31, with it off 30.
    int16_t word10;
  };
  for (const Row row : {Row{1, true, 31}, Row{1, false, 30}, Row{2, true, 31}}) {
    SCOPED_TRACE(std::to_string(row.mode) + (row.countOn ? " on" : " off"));
    const char* file = row.mode == 1 ? "12401" : "12416";
    CToolRecord stored(298);
    // Each word from 0 to 26 starts at 1, so a 0 found afterwards was put there by the dialog and
    // is no leftover.
    for (size_t at = 0; at <= 26; at += 2) stored.SetWord(at, 1);
    stored.SetText(40, 256, "C:\\Line\\UserDef\\Dash1.lin");
    ASSERT_TRUE(stored.Write(file));
    RunDialog<CMeasureDisplayDlg>(row.mode, IDOK, [&](HWND dlg, CMeasureDisplayDlg&) {
      EXPECT_EQ(Text(dlg, 2324), "Dash1");
      // These boxes belong to mode 1. In mode 2 they must be unchecked and disabled even though
      // the stored words are 1.
      for (int id : {2029, 2033, 2035, 2038}) {
        EXPECT_EQ(IsDlgButtonChecked(dlg, id) == BST_CHECKED, row.mode == 1) << id;
        EXPECT_EQ(IsWindowEnabled(GetDlgItem(dlg, id)) != 0, row.mode == 1) << id;
      }
      CheckDlgButton(dlg, 2034, row.countOn ? BST_CHECKED : BST_UNCHECKED);
      TypeInto(dlg, 1008, "3");
    });
    const std::vector<uint8_t> b = FileBytes(file);
    EXPECT_EQ(WordAt(b, 4 + 10), row.word10);
    // Mode 1 keeps these words, and mode 2 must clear them in its own file.
    for (size_t at : {0, 8, 12, 24}) EXPECT_EQ(WordAt(b, 4 + at), row.mode == 1 ? 1 : 0) << at;
    EXPECT_EQ(WordAt(b, 4 + 14), 0) << "unused bytes are written as zero";
  }
  // A new file's 2 at offset 12 is handed to the two-state box, which shows it checked;
  // Cancel keeps the 2, OK stores what the box showed.
  std::remove(ToolRecordPath("12401").c_str());
  RunDialog<CMeasureDisplayDlg>(1, IDCANCEL, [](HWND dlg, CMeasureDisplayDlg&) { EXPECT_EQ(IsDlgButtonChecked(dlg, 2035), BST_CHECKED); });
  EXPECT_EQ(WordAt(FileBytes("12401"), 4 + 12), 2);
  // The Cancel above left the 2 in the file, so this opening starts from it and OK turns it into
  // 1.
  RunDialog<CMeasureDisplayDlg>(1, IDOK);
  EXPECT_EQ(WordAt(FileBytes("12401"), 4 + 12), 1);
  // Cancel after changes leaves the file's settings.
  const std::vector<uint8_t> before = FileBytes("12416");
  RunDialog<CMeasureDisplayDlg>(2, IDCANCEL, [](HWND dlg, CMeasureDisplayDlg&) { CheckDlgButton(dlg, 2030, BST_UNCHECKED); });
  std::vector<uint8_t> after = FileBytes("12416");
  ASSERT_EQ(after.size(), before.size());
  // The two files are not compared as a whole, because the closing word differs after Cancel. The
  // word at 2 stands for the setting of the box that was unchecked.
  EXPECT_EQ(WordAt(after, 4 + 2), 1);
  EXPECT_EQ(WordAt(after, 4 + 296), kExitCancel);
}

TEST_F(PatternToolDialogsTest, LineTypeShortNamesAndTheChooserLeavesItsCommandsRecord) {
  struct Row {
    const char* text;
    const char* shown;
  };
  // A built-in kind's name keeps its whole text (no four letters cut off).
  for (const Row& row : {Row{"C:\\Line\\UserDef\\Dash1.lin", "Dash1"}, Row{"/p/Line/SysDef/Wave.ldf", "Wave"},
                         Row{"Solid line", "Solid line"}, Row{"", ""}}) {
    // Folders split by either kind of slash and the extension go; a text without them comes back
    // whole, and an empty one stays empty.
    EXPECT_EQ(LineTypeShortName(row.text), row.shown);
  }
  // A stand-in chooser: it writes its choice, kind 3 and a path, into "$$12216".
  RegisterStepDialog(CMeasureDisplayDlg::kChooserTemplate, [](const StepDialogSpec& spec) -> std::unique_ptr<CStepDialog> {
    struct Chooser : CStepDialog {
      int16_t kind;
      explicit Chooser(int16_t k) : kind(k) {}
      // Writes the record and returns at once, so no window opens and no step of a DialogScript is
      // used up.
      int DoModal() override {
        CToolRecord r(356);
        r.SetWord(0, kind);
        // The path takes 256 bytes from 98 and ends at 354, just before the closing word of the
        // 356-byte record.
        r.SetText(98, 256, "/lines/UserDef/Zigzag.lin");
        r.SetExitFlag(kExitOk);
        r.Write("12216");
        return IDOK;
      }
    };
    return std::make_unique<Chooser>(spec.mode == 2 ? 3 : 1);
  });
  // A record of the line type command itself, with another kind and no path, so an overwritten
  // file would be noticed.
  CToolRecord own(356);
  own.SetWord(0, 1);
  own.SetExitFlag(kExitOk);
  ASSERT_TRUE(own.Write("12216"));
  // The chooser writes into the same file, so the measure display has to take the choice from it
  // and then put these bytes back.
  const std::vector<uint8_t> ownBytes = FileBytes("12216");
  RunDialog<CMeasureDisplayDlg>(1, IDOK, [](HWND dlg, CMeasureDisplayDlg& d) {
    d.ChooseLineType();
    EXPECT_EQ(Text(dlg, 2324), "Zigzag");
  });
  EXPECT_EQ(TextAt(FileBytes("12401"), 4 + 40), "/lines/UserDef/Zigzag.lin");
  EXPECT_TRUE(FileBytes("12216") == ownBytes) << "the line type command keeps its own last choice";
  RegisterStepDialog(CMeasureDisplayDlg::kChooserTemplate, [](const StepDialogSpec&) { return std::unique_ptr<CStepDialog>(); });
}

TEST_F(PatternToolDialogsTest, NotchRowsInUseEndNotchesAndCancelAfterAChoice) {
  std::remove(ToolRecordPath("11601").c_str());
  // Number mode without sizes has no size columns: formulas then. A distance in row 3
  // alone: the empty rows above count.
  RunDialog<CElementNotchDlg>(1, IDOK, [](HWND dlg, CElementNotchDlg&) {
    HWND list = GetDlgItem(dlg, CElementNotchDlg::kNotchList);
    // Rows to fill in: none shows selected.
    const int rows = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    EXPECT_EQ(rows, CElementNotchDlg::kRows);
    for (int r = 0; r < rows; ++r) EXPECT_EQ(SendMessage(list, LVM_GETITEMSTATE, r, LVIS_SELECTED) & LVIS_SELECTED, 0) << r;
    LVITEM item{};
    // Sub-item 1 is the first column for values; with formulas it is the one that is stored.
    item.iSubItem = 1;
    item.pszText = const_cast<char*>("2.5");
    // Row 2 counts from 0, so this is the third row. Three rows are then in use, and with 80 bytes
    // a formula the text lands at 2 * 80 = 160.
    SendMessage(list, LVM_SETITEMTEXT, 2, reinterpret_cast<LPARAM>(&item));
    CheckDlgButton(dlg, 2033, BST_CHECKED);
    // Setting the check alone would not reach the dialog; the notice makes it uncheck the other
    // box.
    Press(dlg, 2033);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 2032), BST_UNCHECKED);
    CheckDlgButton(dlg, 2032, BST_CHECKED);
    Press(dlg, 2032);
    EXPECT_EQ(IsDlgButtonChecked(dlg, 2033), BST_UNCHECKED) << "checking one end notch box unchecks the other";
    // Button 1226 is the second shape of the first set and is stored as 1, because shapes count
    // from 0.
    Press(dlg, 1226);
    Press(dlg, 1226);  // the chosen button again: still chosen
  });
  std::vector<uint8_t> b = FileBytes("11601");
  EXPECT_EQ(WordAt(b, 4 + CElementNotchDlg::kRowsInUse), 3);
  EXPECT_EQ(TextAt(b, 4 + CElementNotchDlg::kFormulas + 160), "2.5");
  EXPECT_EQ(TextAt(b, 4 + CElementNotchDlg::kFormulas), "");
  EXPECT_EQ(WordAt(b, 4 + CElementNotchDlg::kEndNotches), 1);
  EXPECT_EQ(WordAt(b, 4 + CElementNotchDlg::kShape1), 1);
  // Cancel keeps what the last choice read, not what was typed after it.
  RunDialog<CElementNotchDlg>(1, IDCANCEL, [](HWND dlg, CElementNotchDlg&) {
    TypeInto(dlg, 1008, "3");
    CheckDlgButton(dlg, 2032, BST_UNCHECKED);
    // This press reads the whole dialog: the 3 in 1008 and the unchecked box are kept. The 4 typed
    // afterwards is lost on Cancel, so the second set still has its first-use 1.
    Press(dlg, 2032);
    TypeInto(dlg, 1010, "4");
  });
  b = FileBytes("11601");
  EXPECT_EQ(WordAt(b, 4 + CElementNotchDlg::kEndNotches), 0);
  EXPECT_FLOAT_EQ(FloatAt(b, 4 + CElementNotchDlg::kSize11), 3.0f);
  EXPECT_FLOAT_EQ(FloatAt(b, 4 + CElementNotchDlg::kSize21), 1.0f);
  EXPECT_EQ(WordAt(b, 4 + 4876), kExitCancel);
}

TEST_F(PatternToolDialogsTest, SleeveNotchCapRowsFollowTheArmholeByTheEase) {
  std::remove(ToolRecordPath("11603").c_str());
  CToolRecord record(220);
  // Row 0 is the armhole with a total of 24, row 1 the sleeve cap with 25; column 0 holds these
  // totals.
  record.SetFloat(CSleeveNotchDlg::CellAt(0, 0), 24.0f);  // the command's measured totals
  record.SetFloat(CSleeveNotchDlg::CellAt(1, 0), 25.0f);
  record.SetFloat(4, 0.5f);
  ASSERT_TRUE(record.Write("11603"));
  RunDialog<CSleeveNotchDlg>(0, IDOK, [](HWND dlg, CSleeveNotchDlg&) {
    // At first the armhole is typed in and the cap derived from it, so only the armhole's cell is
    // enabled.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, 592)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, 600)));
    TypeInto(dlg, 592, "10");
    TypeInto(dlg, 608, "0.3");
    // Recalculates the derived cells: the cap gets 10 + 0.3 = 10.3, and the remainders are 24 - 10
    // = 14 for the armhole and 25 - 10.3 = 14.7 for the cap.
    Press(dlg, 278);
    EXPECT_EQ(Text(dlg, 600), "10.3");
    EXPECT_EQ(Text(dlg, 597), "10");   // B of the armhole
    EXPECT_EQ(Text(dlg, 598), "14");   // A - B
    EXPECT_EQ(Text(dlg, 606), "14.7");
  });
  const std::vector<uint8_t> b = FileBytes("11603");
  // A small tolerance, because 10.3 is the sum of two floats.
  EXPECT_NEAR(FloatAt(b, 4 + CSleeveNotchDlg::CellAt(1, 1)), 10.3f, 1e-5f);
  EXPECT_FLOAT_EQ(FloatAt(b, 4 + CSleeveNotchDlg::CellAt(0, 0)), 24.0f) << "column A is the command's";
  // Sleeve-cap rows typed: the armhole follows less the ease.
  RunDialog<CSleeveNotchDlg>(0, IDOK, [](HWND dlg, CSleeveNotchDlg&) {
    CheckRadioButton(dlg, 1032, 1033, 1033);
    // Tells the dialog that the cap is now the typed side; CheckRadioButton alone only moves the
    // mark.
    Press(dlg, 1033);
    TypeInto(dlg, 600, "12");
    Press(dlg, 278);
    // The ease of 0.3 comes from the record the first run stored: 12 - 0.3 = 11.7.
    EXPECT_EQ(Text(dlg, 592), "11.7");
  });
}

namespace {

// The record a construction dialog writes after OK from its first-use texts, with
// some texts (at their offsets) replaced.
std::vector<uint8_t> ConstructionRecord(size_t size, const std::vector<std::pair<size_t, const char*>>& texts,
                                        const std::vector<std::pair<size_t, int16_t>>& words) {
  CToolRecord r(size);
  // Only the collar's size is tested for; any other size is filled as a sleeve record.
  if (size == CCollarDlg::kRecordSize) {
    const char* const d[] = {"0", "0", "2.5", "4", "2", "20", "17", "6.5", "9.8", "-0.5", "1.3", "16",
                             "3", "2.5", "3", "4.5", "3.5", "4.5", "4.5", "4.5"};
    // Twenty texts of 24 bytes after two leading words: 4 + 20 * 24 = 484, where the closing word
    // of the 486-byte record starts.
    for (size_t i = 0; i < 20; ++i) r.SetText(4 + 24 * i, 24, d[i]);
    // 1 is the option switched off; a row that checks it replaces this word with 2.
    r.SetWord(2, 1);
  } else {
    const char* const d[] = {"56", "23.5", "13", "1.5", "1", "1", "1.5", "2", "0.1", "8.5"};
    for (size_t i = 0; i < 10; ++i) r.SetText(24 * i, 24, d[i]);
  }
  // Replacements come after the defaults, so they win at the same offset.
  for (const auto& [at, text] : texts) r.SetText(at, 24, text);
  for (const auto& [at, word] : words) r.SetWord(at, word);
  r.SetExitFlag(kExitOk);
  // Copies the bytes out, since `r` ends with the function. The leading size float is not part of
  // them.
  return std::vector<uint8_t>(r.Data(), r.Data() + r.Size());
}

}  // namespace

// The collar and the sleeve answered through their dialogs (a dimension typed, the
// option checked, the preview drawn by the pattern tool on the way) give the pattern
// the same commands give with the record written by hand; the preview changes nothing.
TEST_F(PatternToolDialogsTest, CollarAndSleeveThroughTheirDialogsGiveThePatternOfTheirRecords) {
  CCommandTable table;
  ASSERT_TRUE(scenes::LoadProgramCommands(table));
  // A setting shared by the whole process, put back after both rows so that later tests find it as
  // it was.
  const int16_t apply = g_sysAttr.m_words[scenes::kWordApplyChecked];
  struct Row {
    const char* name;
    bool (*scene)(scenes::Scene&, const CCommandTable&);
    std::vector<uint8_t> record;
    std::function<void(HWND)> answer;
  };
  const Row rows[] = {
      {"collar", &scenes::CollarScene, ConstructionRecord(CCollarDlg::kRecordSize, {{4 + 24 * 2, "3"}}, {{2, 2}}),
       [](HWND dlg) {
         // Edit 1010 is the third from 1008 and fills the third text, at 4 + 24 * 2 = 52, the
         // offset replaced in the written record.
         TypeInto(dlg, 1010, "3");
         CheckDlgButton(dlg, 2029, BST_CHECKED);
         // Applies the values and draws the preview, which is what the script step then checks.
         Press(dlg, 1225);
       }},
      {"sleeve", &scenes::SleeveScene, ConstructionRecord(CSleeveConvertDlg::kRecordSize, {{0, "50"}}, {}),
       [](HWND dlg) {
         TypeInto(dlg, 1008, "50");
         Press(dlg, 1225);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The first letter of the name picks the command, so a further row needs this choice extended.
    const int16_t number = row.name[0] == 'c' ? 11281 : 11282;
    std::remove(ToolRecordPath(std::to_string(number).c_str()).c_str());
    scenes::Scene byRecord;
    ASSERT_TRUE(row.scene(byRecord, table));
    const std::string before = PatternBytes(byRecord.pattern);
    // The driver hands this record to the command in place of a dialog.
    byRecord.driver->AnswerDialog(number, row.record);
    byRecord.Run();

    // Removed again, so that the dialog opens with the first-use texts that the written record is
    // also built from.
    std::remove(ToolRecordPath(std::to_string(number).c_str()).c_str());
    scenes::Scene byDialog;
    ASSERT_TRUE(row.scene(byDialog, table));
    byDialog.driver->Controller().SetDialogFactory(&StepDialogFactory());
    // Remembered because the preview borrows the controller while the command waits; the same
    // painter must be back when the command has ended.
    CElementPainter* painter = byDialog.driver->Controller().GetPainter();
    DialogScript script;
    bool previewed = false;
    std::string duringPreview;
    script.Then([&](HWND dlg) {
      row.answer(dlg);
      // Finds the C++ object behind the window handle. The cast checks that the factory made one
      // of the construction dialogs, which have the preview.
      auto* d = dynamic_cast<CConstructionDlg*>(CWnd::FromHandle(dlg));
      ASSERT_NE(d, nullptr);
      previewed = d->HasPreview() && d->Preview().GetMode() == CPiecePreview::kModeElement;
      // Taken before OK, so that a change made by the preview is not mistaken for the command's
      // own work.
      duringPreview = PatternBytes(byDialog.pattern);
      Click(GetDlgItem(dlg, IDOK));
    });
    byDialog.Run();
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(previewed) << "the preview ran while the command's script waited on the dialog";
    EXPECT_TRUE(duringPreview == before) << "the preview changes nothing";
    EXPECT_EQ(byDialog.driver->Controller().GetPainter(), painter) << "the controller's painter is given back";
    EXPECT_TRUE(FileBytes(std::to_string(number).c_str()) ==
                [&] {
                  // Rebuilds the file as the dialog writes it: the record's size as a float, then
                  // the record.
                  std::vector<uint8_t> b(4 + row.record.size());
                  const float size = static_cast<float>(row.record.size());
                  std::memcpy(b.data(), &size, 4);
                  std::memcpy(b.data() + 4, row.record.data(), row.record.size());
                  return b;
                }())
        << "the dialog wrote the record the other run was given";
    const std::string a = PatternBytes(byRecord.pattern), b = PatternBytes(byDialog.pattern);
    // Without this, two runs that both built nothing would pass as equal. The comparisons sit
    // inside EXPECT_TRUE, so a failure prints the message and not the whole pattern.
    EXPECT_TRUE(a != before) << "the command built something";
    EXPECT_TRUE(a == b) << "the dialog's answer and the record give different patterns";
  }
  g_sysAttr.m_words[scenes::kWordApplyChecked] = apply;
}

// Each template holds every control its code names, inside the dialog and apart from
// the others, and every text the template or the code shows is in the text table.
TEST_F(PatternToolDialogsTest, TemplatesHoldTheirControlsApartWithKnownTexts) {
  const auto range = [](int first, int last) {
    std::vector<int> out;
    // Both ends belong to the range.
    for (int id = first; id <= last; ++id) out.push_back(id);
    return out;
  };
  const auto join = [](std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  struct Row {
    int id;
    std::vector<int> controls;
    std::vector<int> texts;  // set by the code
  };
  const Row rows[] = {
      {1639, join({range(1008, 1019), range(2376, 2387), {1001, 2215, 1032, 1033, 2029, 1, 2}}), {1010, 18051, 18052, 18053}},
      {206, {1008, 1009, 1010, 1011, 2322, 2323, 2324, 2325, 2329, 1, 2}, {13004, 13005, 811, 812, 509, 510}},
      {1625, join({range(1032, 1038), range(1225, 1232), range(1008, 1011), range(2322, 2325), range(2029, 2033),
                   {2358, 2382, 2374, 2375, 2376, 2377, 1, 2}}),
       {18231, 501, 12, 503, 502, 504, 505, 506, 507, 508, 18232, 18233, 18234, 18235, 18236, 18237, 18238, 18239, 18256}},
      {1081, join({range(591, 638), range(1001, 1021), range(1225, 1232), range(274, 278), {1032, 1033, 2374, 2375, 2376, 2377, 1, 2}}),
       join({range(18241, 18255), {503, 509, 510, 18232, 18233, 18234}})},
      {1626, join({range(2029, 2039), {1008, 1009, 1143, 2322, 2323, 2324, 1, 2}}),
       {18461, 873, 540, 541, 542, 849, 866, 806, 881, 882, 18463, 13, 18462, 516, 50027, 201, 202, 203}},
      {216, join({range(1008, 1017), {1147, 1225, 1, 2}}), {18281, 903}},
      {205, join({range(1008, 1027), {1032, 1033, 2029, 1147, 1225, 1, 2}}), {18282, 18283, 18284, 18285, 903}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    CDialogTemplate t;
    CTemplateError e;
    ASSERT_TRUE(LoadDialogTemplate(r.id, &t, &e)) << e.line << ": " << e.message.GetString();
    for (int id : r.controls) EXPECT_NE(t.Item(id), nullptr) << "control " << id;
    const CRect dialog(0, 0, t.size.cx, t.size.cy);
    for (size_t i = 0; i < t.items.size(); ++i) {
      const CDialogItemTemplate& a = t.items[i];
      CRect inside;
      inside.IntersectRect(&a.rect, &dialog);
      // The common part equals the control's own rectangle only if no side sticks out: in a dialog
      // 100 wide, a control from 90 to 110 would be cut to 90 to 100 and differ.
      EXPECT_EQ(inside, a.rect) << "control " << a.id << " leaves the dialog";
      // Starting at i + 1 compares each pair once and no control with itself.
      for (size_t j = i + 1; j < t.items.size(); ++j) {
        // A group box is meant to surround other controls, so its overlap is no error.
        if (a.kind == "groupbox" || t.items[j].kind == "groupbox") continue;
        CRect both;
        // Controls that merely touch count as apart: 0 to 10 and 10 to 20 share no area.
        EXPECT_FALSE(both.IntersectRect(&a.rect, &t.items[j].rect)) << a.id << " overlaps " << t.items[j].id;
      }
    }
    std::vector<int> texts = r.texts;
    // A negative number marks a caption or control without an entry in the text table.
    if (t.captionNumber >= 0) texts.push_back(t.captionNumber);
    for (const auto& item : t.items)
      if (item.textNumber >= 0) texts.push_back(item.textNumber);
    for (int number : texts) {
      char text[256] = {};
      EXPECT_EQ(g_textTable.Query(1, number, text), 0) << "text " << number;
    }
  }
}

namespace {

// A pattern of `count` checked sizes (S1, S2, ...) with the driver over it; the first
// size is current.
struct SizedPattern {
  TestPattern pattern;
  CCommandTable table;
  // Declared after the pattern and the table it is built on, so it is destroyed before them.
  std::unique_ptr<CCommandDriver> driver;
  std::vector<int32_t> ids;
  explicit SizedPattern(int count) {
    for (int i = 1; i <= count; ++i) pattern.GetPieceTable().AddPiece(("S" + std::to_string(i)).c_str());
    for (int i = 1; i <= count; ++i) {
      // Positions count from 1, and the piece's id is looked up because it need not equal its
      // position.
      ids.push_back(pattern.GetPieceTable().GetPieceIdAt(i));
      pattern.GetPieceTable().SetPieceChecked(ids.back(), 1);
    }
    // Rebuilt after the pieces are checked, so the list is made from their final state.
    pattern.GetPieceTable().RebuildShownList();
    pattern.GetPieceTable().SetCurrentPiece(ids[0]);
    pattern.SetMasterPiece(ids[0]);
    driver = std::make_unique<CCommandDriver>(pattern, table);
    g_drawState.SetCurrentSize(static_cast<int16_t>(ids[0]));
  }
};

void SetCell(HWND dlg, int row, int column, const char* text) {
  LVITEM item{};
  item.iSubItem = column;
  // The message takes a writable pointer but only reads the text when setting a cell.
  item.pszText = const_cast<char*>(text);
  SendMessage(GetDlgItem(dlg, CElementNotchDlg::kNotchList), LVM_SETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

CString ListText(HWND dlg, int list, int row, int column) {
  // Starts out zeroed, so a cell the list does not have reads as an empty text. Longer texts are
  // cut to 127 characters.
  char text[128] = {};
  LVITEM item{};
  item.iSubItem = column;
  item.pszText = text;
  item.cchTextMax = sizeof text;
  SendMessage(GetDlgItem(dlg, list), LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return text;
}

// Rows count from 0; the sizes' columns count from 1.
CString Cell(HWND dlg, int row, int column) { return ListText(dlg, CElementNotchDlg::kNotchList, row, column); }

}  // namespace

// Formulas typed for every size show, in number mode, as each size's value; back in
// formula mode the typed formulas are there again.
TEST_F(PatternToolDialogsTest, NotchFormulasShowPerSizeInNumberModeAndComeBack) {
  SizedPattern sizes(3);
  std::remove(ToolRecordPath("11604").c_str());
  CElementNotchDlg d;
  d.m_mode = 2;
  // The dialog gets its sizes through the controller, so this must be set before DoModal.
  // RunDialog has no way to pass it, hence the dialog is built here.
  d.m_controller = &sizes.driver->Controller();
  DialogScript script;
  script.Then([&](HWND dlg) {
    EXPECT_EQ(d.CheckedSizes().size(), 3u);
    SetCell(dlg, 0, 1, "1.5+1");
    SetCell(dlg, 1, 1, "2");
    CheckRadioButton(dlg, 1032, 1033, 1033);
    // Switches to number mode: each formula is worked out for each size, so "1.5+1" fills the
    // three columns with 2.5.
    Press(dlg, 1033);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(Cell(dlg, 0, k), "2.5") << "size " << k;
      EXPECT_EQ(Cell(dlg, 1, k), "2") << "size " << k;
    }
    SetCell(dlg, 1, 2, "3");  // the second size's second distance changed by number
    CheckRadioButton(dlg, 1032, 1033, 1032);
    Press(dlg, 1032);
    EXPECT_EQ(Cell(dlg, 0, 1), "1.5+1");
    // The 3 entered for one size does not flow back into the formula, which is still "2".
    EXPECT_EQ(Cell(dlg, 1, 1), "2");
    Click(GetDlgItem(dlg, IDCANCEL));
  });
  d.DoModal();
  const std::vector<uint8_t> b = FileBytes("11604");
  // Cancel still leaves both rows and the formula in the file, because changing the mode had
  // already read them.
  EXPECT_EQ(WordAt(b, 4 + CElementNotchDlg::kRowsInUse), 2);
  EXPECT_EQ(WordAt(b, 4 + CElementNotchDlg::kInputMode), 0);
  EXPECT_EQ(TextAt(b, 4 + CElementNotchDlg::kFormulas), "1.5+1");
}

// A row keeps room for 100 sizes: with more checked, the sizes past the hundredth get
// no column, and nothing is written into the next row's distances.
TEST_F(PatternToolDialogsTest, NotchDistancesStayInTheirRowWithMoreThanAHundredSizes) {
  // Three sizes more than a row has room for.
  SizedPattern sizes(103);
  CToolRecord record(CElementNotchDlg::kRecordSize);
  // Opens straight in number mode, where each size has its own column.
  record.SetWord(CElementNotchDlg::kInputMode, 1);
  record.SetWord(CElementNotchDlg::kRowsInUse, 1);
  record.SetFloat(CElementNotchDlg::DistanceAt(1, 0), 0);
  ASSERT_TRUE(record.Write("11601"));
  CElementNotchDlg d;
  d.m_mode = 1;
  d.m_controller = &sizes.driver->Controller();
  DialogScript script;
  script.Then([&](HWND dlg) {
    EXPECT_EQ(d.CheckedSizes().size(), static_cast<size_t>(CElementNotchDlg::kMostSizes));
    // The texts for columns 101 to 103 have no column to go to and must be dropped.
    for (int k = 1; k <= 103; ++k) SetCell(dlg, 0, k, "7");
    Click(GetDlgItem(dlg, IDOK));
  });
  d.DoModal();
  const std::vector<uint8_t> b = FileBytes("11601");
  // The hundredth and last place of row 0. A value stored past it would land in the first places
  // of row 1, which the next line checks.
  EXPECT_FLOAT_EQ(FloatAt(b, 4 + CElementNotchDlg::DistanceAt(0, 99)), 7.0f);
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(FloatAt(b, 4 + CElementNotchDlg::DistanceAt(1, k)), 0.0f) << k;
  EXPECT_EQ(WordAt(b, 4 + CElementNotchDlg::kRowsInUse), 1);
}

// The sample bodice holds a back and a front in five sizes over a size table of a row
// per size: the reference list shows each size's measures for either piece, the
// front's sizes included.
TEST_F(PatternToolDialogsTest, NotchReferencesShowTheMeasuresOfTheCurrentPiecesSize) {
  CCommandTable table;
  ASSERT_TRUE(scenes::LoadProgramCommands(table));
  scenes::Scene bodice;
  ASSERT_TRUE(scenes::CollarScene(bodice, table));
  const CPieceTable& pieces = bodice.pattern.GetPieceTable();
  // Two pieces in five sizes each, the back's at positions 1 to 5 and the front's at 6 to 10.
  ASSERT_EQ(pieces.GetPieceCount(), 10);
  CLabeledTable measures;
  bodice.pattern.GetSizeTable(measures);
  CToolRecord record(CElementNotchDlg::kRecordSize);
  record.SetWord(CElementNotchDlg::kReference, 0);
  for (int position : {1, 3, 5, 6, 8, 10}) {
    SCOPED_TRACE("piece at " + std::to_string(position));
    // The size repeats every five positions: 6 gives 1, 8 gives 3 and 10 gives 5.
    const int size = (position - 1) % 5 + 1;
    bodice.pattern.GetPieceTable().SetCurrentPiece(pieces.GetPieceIdAt(position));
    // Written anew for each piece, since closing the dialog stores the record again.
    ASSERT_TRUE(record.Write("11601"));
    CElementNotchDlg d;
    d.m_mode = 1;
    d.m_controller = &bodice.driver->Controller();
    DialogScript script;
    script.Then([&](HWND dlg) {
      const int rows = static_cast<int>(SendMessage(GetDlgItem(dlg, CElementNotchDlg::kReferenceList), LVM_GETITEMCOUNT, 0, 0));
      ASSERT_EQ(rows, 11);
      EXPECT_EQ(ListText(dlg, CElementNotchDlg::kReferenceList, 0, 0), "Bust");
      EXPECT_EQ(ListText(dlg, CElementNotchDlg::kReferenceList, 0, 1), "BU");
      // The first, a middle and the last of the eleven measures. List rows count from 0 and table
      // columns from 1, hence r + 1.
      for (int r : {0, 4, 10}) {
        float value = measures.GetCell(size, r + 1);
        // A real measure must be there, or an empty cell could match an empty size table.
        ASSERT_GT(value, 1.0f);
        char shown[kLengthTextSize] = {};
        // The list shows lengths in the display unit, so the expected text is made by the same
        // formatter instead of being written out.
        g_unitSetting.FormatDisplayLength(&value, shown);
        EXPECT_EQ(std::string(ListText(dlg, CElementNotchDlg::kReferenceList, r, 2).GetString()), std::string(shown)) << "measure " << r;
      }
      Click(GetDlgItem(dlg, IDCANCEL));
    });
    d.DoModal();
    EXPECT_TRUE(script.Done());
  }
}
