// The grading rule table dialog driven as a user drives it: cells typed through the
// grid, Diff and Same, the rule menu, the arrow keys, rule table files saved and
// opened in the value and the step display, OK and Cancel against the journal.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/grading/RuleTableDlg.h"
#include "dialogs/grading/RuleTableFile.h"
#include "dialogs/grading/tests/RuleKit.h"
#include "pattern/PatternData.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

using ruletest::Column;
using ruletest::FiveSizes;
using ruletest::MakeRules;
using ruletest::TableBytes;

namespace {

// Index of the word in g_sysAttr that picks the display: the tests set 0 for offsets as stored and
// 1 for steps between neighbouring sizes.
constexpr int16_t kWordStepDisplay = 8;

// Runs the rule table dialog on a pattern of five sizes, XS to XL, with M as the base. The unit
// and the step display word are program-wide, so both are saved in SetUp and restored in TearDown.
// A test that wants the step display sets the word before calling Run.
class RuleTableDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    AfxSetTextSource(&ProgramText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    m_unit = g_unitSetting.GetUnit();
    g_unitSetting.SetUnit(kUnitCM);
    m_steps = g_sysAttr.m_words[kWordStepDisplay];
    g_sysAttr.m_words[kWordStepDisplay] = 0;
    FiveSizes(p);
  }
  void TearDown() override {
    g_sysAttr.m_words[kWordStepDisplay] = m_steps;
    g_unitSetting.SetUnit(m_unit);
    MessageBoxHook::Reset();
    AfxSetTextSource(nullptr);
    AfxSetResourceFolder(nullptr);
  }
  // Replaces the pattern's whole rule table, so a loop can call it on each pass to start afresh.
  // Rule i of the list lands in columns 2i-1 and 2i.
  void SetRules(const std::vector<ruletest::Rule>& rules) {
    CLabeledTable t;
    MakeRules(t, 5, rules);
    p.GetNamedRules().GetTable().CopyFrom(t);
  }
  // Runs the dialog on the pattern, `steps` driving it (and any dialogs it opens).
  INT_PTR Run(std::vector<std::function<void(HWND)>> steps, const float* points = nullptr) {
    // The script has to be filled before the dialog starts, because RunRuleTableDialog returns
    // only when the dialog is closed. The first step drives the rule table; each later one answers
    // a dialog opened from it, in the order they appear.
    uitest::DialogScript script;
    for (auto& s : steps) script.Then(s);
    return RunRuleTableDialog(p, points);
  }
  // The cast is unchecked: `h` must be the rule table's own window, not a file dialog or message
  // box opened over it.
  static CRuleTableDlg& Dlg(HWND h) { return *static_cast<CRuleTableDlg*>(CWnd::FromHandle(h)); }
  static void Button(HWND h, int id) { uitest::Click(::GetDlgItem(h, id)); }
  // A click on the cell of line `line` (0..19): column -1 the name, -2 the pending
  // value, 0..9 a size; then the typed text and Enter.
  static void TypeInto(HWND h, int line, int column, const char* text) {
    const int y = 42 + 20 * line + 10;
    const int x = column == -1 ? 60 : column == -2 ? 170 : 203 + 62 * column + 30;
    uitest::ClickAt(h, x, y);
    uitest::Type(text);
    uitest::Press(VK_RETURN);
  }
  // Answers a file dialog with a name typed into its name box.
  static std::function<void(HWND)> ChooseFile(const std::string& name) {
    // The name is captured by value, since the step runs long after this function has returned.
    return [name](HWND f) {
      ::SetDlgItemText(f, kIdFileName, name.c_str());
      uitest::Press(VK_RETURN);
    };
  }
  // Reads the pattern's own table, not the dialog's, so it shows what OK stored. Columns count
  // from 1.
  std::vector<float> PatternColumn(int c) { return Column(p.GetNamedRules().GetTable(), c); }
  // The texts of the five size cells as displayed, thus steps rather than offsets when the step
  // display is on.
  static std::vector<std::string> Shown(HWND h, int line) {
    std::vector<std::string> out;
    for (int j = 0; j < 5; ++j) out.push_back(Dlg(h).CellText(line, j));
    return out;
  }

  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  TestPattern p;
  int16_t m_unit = kUnitCM;
  int16_t m_steps = 0;
};

// The size check returns from this helper before the loop could index past the shorter vector; the
// calling test goes on. The tolerance of 1e-5 is too coarse to notice rounding in the last digits
// of a float, which is why some tests compare TableBytes instead.
void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "row " << i + 1;
}

}  // namespace

TEST_F(RuleTableDlgTest, DiffGradesByAnEvenStepAndOkIsOneUndoableStep) {
  SetRules({{"A", {0, 0, 0, 0, 0}, {}}});
  const std::string before = TableBytes(p.GetNamedRules().GetTable());
  ASSERT_EQ(Run({[&](HWND h) {
              TypeInto(h, 0, -2, "0.5");
              EXPECT_EQ(Dlg(h).CellText(0, -2), "0.5");
              Button(h, CRuleTableDlg::kDiff);
              EXPECT_EQ(Dlg(h).CellText(0, -2), "");  // applied, so no longer pending
              Button(h, IDOK);
            }}),
            IDOK);
  // Each size gets its distance from the base times the pending 0.5: XS is two below M, so -2 *
  // 0.5 = -1, and XL gets 1. M itself stays 0.
  ExpectNear(PatternColumn(1), {-1, -0.5f, 0, 0.5f, 1});
  ASSERT_TRUE(p.CanUndo());
  // A single Undo has to bring back the old bytes, which proves that OK recorded the whole edit as
  // one step.
  p.Undo();
  EXPECT_EQ(TableBytes(p.GetNamedRules().GetTable()), before);
}

TEST_F(RuleTableDlgTest, CancelAfterEditsLeavesTheRulesAndTheJournal) {
  SetRules({{"A", {0, 0, 0, 0, 0}, {}}});
  const std::string before = TableBytes(p.GetNamedRules().GetTable());
  // Compared with its earlier state instead of a fixed value, so the check holds whatever building
  // the pattern left in the journal.
  const bool couldUndo = p.CanUndo();
  ASSERT_EQ(Run({[&](HWND h) {
              TypeInto(h, 0, -2, "0.5");
              Button(h, CRuleTableDlg::kDiff);
              TypeInto(h, 2, -1, "B");
              TypeInto(h, 2, 1, "4");
              Button(h, IDCANCEL);
            }}),
            IDCANCEL);
  EXPECT_EQ(TableBytes(p.GetNamedRules().GetTable()), before);
  EXPECT_EQ(p.CanUndo(), couldUndo);
}

TEST_F(RuleTableDlgTest, SameGivesOneOffsetInBothDisplays) {
  for (int16_t steps : {0, 1}) {
    SCOPED_TRACE(steps);
    g_sysAttr.m_words[kWordStepDisplay] = steps;
    SetRules({{"A", {0, 0, 0, 0, 0}, {}}});
    ASSERT_EQ(Run({[&](HWND h) {
                TypeInto(h, 0, -2, "0.5");
                Button(h, CRuleTableDlg::kSame);
                Button(h, IDOK);
              }}),
              IDOK);
    // In the value display every size but the base takes 0.5. In the step display the sizes beside
    // the base get the step 0.5 and the outer ones 0, and a step below the base is value(i+1) -
    // value(i). So S is 0 - 0.5 = -0.5 and XS is -0.5 - 0 = -0.5, while L and XL come to 0.5.
    if (steps == 0) ExpectNear(PatternColumn(1), {0.5f, 0.5f, 0, 0.5f, 0.5f});
    else ExpectNear(PatternColumn(1), {-0.5f, -0.5f, 0, 0.5f, 0.5f});
  }
}

TEST_F(RuleTableDlgTest, TheStepDisplayShowsStepsAndOkStoresValues) {
  g_sysAttr.m_words[kWordStepDisplay] = 1;
  SetRules({{"A", {1, 2, 3, 4, 5}, {}}});
  std::vector<std::string> shown;
  ASSERT_EQ(Run({[&](HWND h) {
              shown = Shown(h, 0);
              Button(h, IDOK);
            }}),
            IDOK);
  // The base cell keeps its offset 3 and the others show the difference to the neighbour nearer
  // the base: 2 - 1, 3 - 2, 4 - 3, 5 - 4. On OK the sums run outwards from 3 and give the offsets
  // again.
  EXPECT_EQ(shown, (std::vector<std::string>{"1", "1", "3", "1", "1"}));
  ExpectNear(PatternColumn(1), {1, 2, 3, 4, 5});
}

TEST_F(RuleTableDlgTest, LookingAtACellStoresNothingRounded) {
  // Values finer than the display unit shows used to be typed back rounded.
  SetRules({{"A", {0.123456f, 1.0000004f, 2, 3, 4}, {}}});
  const std::string before = TableBytes(p.GetNamedRules().GetTable());
  ASSERT_EQ(Run({[&](HWND h) {
              // The two clicks open the XS and then the S cell of the first line, so the first
              // editor is closed by a click and the second by Enter, both with the text untouched.
              uitest::ClickAt(h, 203 + 31, 52);
              uitest::ClickAt(h, 203 + 62 + 31, 52);
              uitest::Press(VK_RETURN);
              Button(h, IDOK);
            }}),
            IDOK);
  // The table gained the shown sizes' rows only as it had them: same bytes.
  EXPECT_EQ(TableBytes(p.GetNamedRules().GetTable()), before);
}

TEST_F(RuleTableDlgTest, SaveAndOpenRoundTripInBothDisplays) {
  for (int16_t steps : {0, 1}) {
    SCOPED_TRACE(steps);
    g_sysAttr.m_words[kWordStepDisplay] = steps;
    // The unnamed rule sits in the middle, so leaving it out of the file has to move C from
    // columns 5 and 6 to columns 3 and 4.
    SetRules({{"A", {1, 2, 3, 4, 5}, {-1, -2, 0, 2, 4}}, {"", {9, 9, 9, 9, 9}, {}}, {"C", {0, 0, 0, 1, 1}, {}}});
    // Each display saves under its own name; a second save to the same file would raise the
    // overwrite question, for which the script has no step.
    const std::string name = folder.Path() + "/trip" + std::to_string(steps);
    std::vector<std::string> before[2], after[2];
    std::string afterName;
    ASSERT_EQ(Run({[&](HWND h) {
                     for (int line = 0; line < 2; ++line) before[line] = Shown(h, line);
                     Button(h, CRuleTableDlg::kSave);  // the file dialog: a new name without extension
                     // The grid is emptied between saving and opening, so what is shown afterwards
                     // can only have come from the file.
                     Button(h, CRuleTableDlg::kClear);
                     EXPECT_EQ(Dlg(h).CellText(0, -1), "");
                     Button(h, CRuleTableDlg::kOpen);
                     for (int line = 0; line < 2; ++line) after[line] = Shown(h, line);
                     afterName = Dlg(h).CellText(2, -1);
                     Button(h, IDOK);
                   },
                   ChooseFile(name), ChooseFile(name + ".rul")}),
              IDOK);
    EXPECT_TRUE(std::filesystem::exists(name + ".rul"));
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    // The unnamed rule was not saved: C comes second.
    EXPECT_EQ(afterName, "C");
    ExpectNear(PatternColumn(1), {1, 2, 3, 4, 5});
    ExpectNear(PatternColumn(2), {-1, -2, 0, 2, 4});
    ExpectNear(PatternColumn(3), {0, 0, 0, 1, 1});
  }
}

TEST_F(RuleTableDlgTest, AFileThatDoesNotReadLeavesTheRules) {
  SetRules({{"A", {1, 2, 3, 4, 5}, {}}});
  const std::string bad = folder.Path() + "/bad.rul";
  // Four bytes of base index and only three of the table's record, so reading fails partway. The
  // length 7 is given because the text holds zero bytes, and without it the string would end at
  // the first one.
  std::ofstream(bad, std::ios::binary) << std::string("\2\0\0\0\1\0\0", 7);
  std::string name;
  std::vector<std::string> values;
  // The dialog is closed with OK on purpose: had the failed read changed its rules, they would now
  // be stored in the pattern.
  ASSERT_EQ(Run({[&](HWND h) {
                   Button(h, CRuleTableDlg::kOpen);
                   name = Dlg(h).CellText(0, -1);
                   values = Shown(h, 0);
                   Button(h, IDOK);
                 },
                 ChooseFile(bad)}),
            IDOK);
  EXPECT_EQ(name, "A");
  EXPECT_EQ(values, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  ExpectNear(PatternColumn(1), {1, 2, 3, 4, 5});
}

TEST_F(RuleTableDlgTest, SavingOverAFileOfTheAppendedNameAsksFirst) {
  SetRules({{"A", {1, 2, 3, 4, 5}, {}}});
  const std::string name = folder.Path() + "/kept";
  // The name typed below has no extension, so the clash with this file appears only once ".rul"
  // has been appended.
  std::ofstream(name + ".rul", std::ios::binary) << "old";
  ASSERT_EQ(Run({[&](HWND h) {
                   Button(h, CRuleTableDlg::kSave);  // asked, answered No
                   Button(h, IDCANCEL);
                 },
                 ChooseFile(name), [](HWND box) { uitest::Click(::GetDlgItem(box, IDNO)); }}),
            IDCANCEL);
  // The old content shows that No stopped the save before the file was touched.
  std::ifstream in(name + ".rul", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
}

TEST_F(RuleTableDlgTest, NamesAreUniqueWithoutRegardToCaseAndCutToTwentyBytes) {
  SetRules({{"Chest", {}, {}}, {"", {}, {}}});
  std::string second, third;
  int kind = 0;
  ASSERT_EQ(Run({[&](HWND h) {
                   TypeInto(h, 2, -1, "CHEST");  // refused: the editor stays on the name
                   kind = Dlg(h).EditKind();
                   ::SetWindowText(::GetDlgItem(h, CRuleTableDlg::kEditor), "");
                   uitest::Press(VK_RETURN);     // an empty name is always taken
                   // Typed as 25 letters, a to y; the first 20, a to t, are kept. The third rule
                   // is not in the pattern but exists here because the dialog pads its table to
                   // ten rules.
                   TypeInto(h, 4, -1, "abcdefghijklmnopqrstuvwxy");
                   second = Dlg(h).CellText(2, -1);
                   third = Dlg(h).CellText(4, -1);
                   Button(h, IDCANCEL);
                 },
                 [](HWND) { uitest::Press(VK_RETURN); }}),
            IDCANCEL);
  EXPECT_EQ(kind, CRuleTableDlg::kEditName);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(second, "");
  EXPECT_EQ(third, "abcdefghijklmnopqrst");
}

TEST_F(RuleTableDlgTest, ArrowKeysWalkTheGridAndGrowItDownwards) {
  SetRules({});
  int rulesBefore = 0, rulesAfter = 0, kindAtEnd = 0, kindRight = 0, position = 0;
  ASSERT_EQ(Run({[&](HWND h) {
                   CRuleTableDlg& d = Dlg(h);
                   rulesBefore = d.RuleCount();  // padded to ten
                   // The last rule's name, then down: a new rule and its name.
                   uitest::ClickAt(h, 60, 42 + 20 * 18 + 10);
                   uitest::Press(VK_DOWN);
                   rulesAfter = d.RuleCount();
                   kindAtEnd = d.EditKind();
                   position = d.VerticalPosition();
                   // The x value of the last size, then right: the rule's name.
                   uitest::ClickAt(h, 203 + 62 * 4 + 30, 52);
                   uitest::Press(VK_RIGHT);
                   // Kind and index are packed into one number, so a single comparison checks
                   // both.
                   kindRight = d.EditKind() * 100 + d.EditIndex();
                   Button(h, IDCANCEL);
                 }}),
            IDCANCEL);
  EXPECT_EQ(rulesBefore, 10);
  EXPECT_EQ(rulesAfter, 11);
  EXPECT_EQ(kindAtEnd, CRuleTableDlg::kEditName);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(kindRight, CRuleTableDlg::kEditName * 100 + 0);
}

TEST_F(RuleTableDlgTest, SelectLargerTwiceAndAClickBetween) {
  std::vector<bool> once, twice, again;
  ASSERT_EQ(Run({[&](HWND h) {
                   CRuleTableDlg& d = Dlg(h);
                   const auto marks = [&] {
                     std::vector<bool> m;
                     for (int s = 0; s < 5; ++s) m.push_back(d.IsSizeSelected(s));
                     return m;
                   };
                   Button(h, CRuleTableDlg::kLarger);
                   once = marks();
                   Button(h, CRuleTableDlg::kLarger);
                   twice = marks();
                   Button(h, CRuleTableDlg::kLarger);
                   uitest::ClickAt(h, 203 + 62 * 4 + 30, 12);  // XL off again
                   // With only L still selected, the button selects both larger sizes again; it
                   // clears them only when pressed a second time with no click between.
                   Button(h, CRuleTableDlg::kLarger);
                   again = marks();
                   Button(h, IDCANCEL);
                 }}),
            IDCANCEL);
  EXPECT_EQ(once, (std::vector<bool>{false, false, false, true, true}));
  EXPECT_EQ(twice, (std::vector<bool>(5, false)));
  EXPECT_EQ(again, once);
}

TEST_F(RuleTableDlgTest, DiffOnSelectedRulesAndSizes) {
  SetRules({{"A", {0, 0, 0, 0, 0}, {}}, {"B", {0, 0, 0, 0, 0}, {}}});
  bool stillSelected = false;
  ASSERT_EQ(Run({[&](HWND h) {
                   // The pending value decides which rule Diff grades: B has one and is graded
                   // without being selected, while the selected A has none and stays as it is.
                   TypeInto(h, 2, -2, "1");              // B has a pending value, A none
                   uitest::ClickAt(h, 8, 52);            // A selected
                   uitest::ClickAt(h, 203 + 62 * 4 + 30, 12);  // only XL changes
                   Button(h, CRuleTableDlg::kDiff);
                   stillSelected = Dlg(h).IsRuleSelected(0);
                   Button(h, IDOK);
                 }}),
            IDOK);
  EXPECT_TRUE(stillSelected);  // the rule graded was not a selected one
  ExpectNear(PatternColumn(1), {0, 0, 0, 0, 0});
  // XL is two sizes above the base, so it gets 2 * 1 = 2. L would get 1, but with XL alone
  // selected it keeps its 0.
  ExpectNear(PatternColumn(3), {0, 0, 0, 0, 2});
}

TEST_F(RuleTableDlgTest, TheRuleMenuInsertsAndDeletes) {
  SetRules({{"A", {1, 1, 1, 1, 1}, {}}, {"B", {2, 2, 2, 2, 2}, {}}});
  ASSERT_EQ(Run({[&](HWND h) {
                   CRuleTableDlg& d = Dlg(h);
                   // The menu's commands as its items send them, after a right click.
                   const auto command = [&](UINT id) { ::SendMessage(h, WM_COMMAND, id, 0); };
                   // The grid starts at y = 42, so a point at 30 is on the size headings.
                   EXPECT_FALSE(d.PrepareRuleMenu(CPoint(60, 30)));  // above the grid: no menu
                   ASSERT_TRUE(d.PrepareRuleMenu(CPoint(60, 42 + 40 + 5)));  // on B
                   EXPECT_EQ(d.MenuRuleRow(), 2);
                   command(CRuleTableDlg::kMenuInsert);     // a new rule before B
                   EXPECT_EQ(d.CellText(4, -1), "B");
                   command(CRuleTableDlg::kMenuDelete);     // and gone again
                   d.PrepareRuleMenu(CPoint(60, 52));
                   command(CRuleTableDlg::kMenuDelete);     // A deleted
                   EXPECT_EQ(d.CellText(0, -1), "B");
                   Button(h, IDOK);
                 }}),
            IDOK);
  int columns = 0;
  p.GetNamedRules().GetTable().GetSize(nullptr, &columns);
  // Only B's x and y columns are stored; the empty rules that pad the grid to ten do not reach the
  // pattern.
  EXPECT_EQ(columns, 2);
  ExpectNear(PatternColumn(1), {2, 2, 2, 2, 2});
}

TEST_F(RuleTableDlgTest, PointModeAddsTheMovedPointAsTheLastRule) {
  // The fourth size, L, is unchecked, so the moved point must give it no offset.
  p.GetPieceTable().SetPieceChecked(p.GetPieceTable().GetPieceIdAt(4), 0);
  SetRules({{"A", {1, 1, 1, 1, 1}, {}}});
  // One x, y pair for each size, XS first; M's pair (4, 5) is what the offsets are measured from.
  const float points[10] = {1, 1, 2, 3, 4, 5, 6, 7, 9, 11};
  int position = -1;
  ASSERT_EQ(Run({[&](HWND h) {
                   position = Dlg(h).VerticalPosition();
                   TypeInto(h, 2, -1, "P");
                   Button(h, IDOK);
                 }},
                points),
            IDOK);
  EXPECT_EQ(position, 0);  // two rules, padded to ten: nothing to scroll
  // x less the base's 4: 1 - 4 = -3, 2 - 4 = -2, 0 for M, and 9 - 4 = 5. L would be 6 - 4 = 2 but
  // is unchecked and gets 0. The y column does the same from 5.
  ExpectNear(PatternColumn(3), {-3, -2, 0, 0, 5});
  ExpectNear(PatternColumn(4), {-4, -2, 0, 0, 6});
}

// A typed value that is no length as a whole is refused naming the rule, the axis
// and the size, and the cell keeps its value; a length beside it is taken.
TEST_F(RuleTableDlgTest, ATypedCellThatIsNoLengthIsRefusedNamingIt) {
  // Each text fails differently: a number followed by leftover characters, a word that number
  // parsers accept as not-a-number, a value beyond the float range (about 3.4e38), and no number
  // at all.
  const struct {
    const char* text;
  } rows[] = {{"12,5"}, {"nan"}, {"1e39"}, {"abc"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    SetRules({{"A", {1, 2, 3, 4, 5}, {}}});
    MessageBoxHook::Reset();
    // The answer is queued beforehand, so the message box closes by itself and needs no step in
    // the script.
    MessageBoxHook::PushAnswer(IDOK);
    ASSERT_EQ(Run({[&](HWND h) {
                TypeInto(h, 0, 1, row.text);
                TypeInto(h, 0, 3, "2.5");
                Button(h, IDOK);
              }}),
              IDOK);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()),
              std::string("Rule A, x of size 2: \"") + row.text + "\" is no length.");
    // S keeps its old 2 after the refusal, and the 2.5 typed next still reaches L. The message
    // counts sizes from 1, while TypeInto's column 1 counts from 0; both mean S.
    ExpectNear(PatternColumn(1), {1, 2, 3, 2.5f, 5});
  }
}
