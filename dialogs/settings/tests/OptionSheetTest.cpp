// The option sheet run modally as each module opens it: what every page reads from
// the system attribute block and exactly which words its OK writes (the whole block
// compared before and after), the element filter mask, colours stored at once and
// kept on Cancel, the piece page's length field following its choice, the sheet's
// buttons and tab titles.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "shell/ColorGridPopup.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "dialogs/settings/OptionPages.h"
#include "dialogs/settings/OptionSheet.h"
#include "platform/ui/DialogTemplate.h"

using uitest::DialogScript;
using uitest::PumpDialogs;

namespace {

using Words = std::vector<int16_t>;

Words Snapshot(const CSysAttrBlock& b) { return Words(b.m_words, b.m_words + kSysAttrWords); }

std::set<int> Changed(const Words& before, const CSysAttrBlock& after) {
  std::set<int> out;
  for (int i = 0; i < kSysAttrWords; ++i)
    if (before[static_cast<size_t>(i)] != after.m_words[i]) out.insert(i);
  return out;
}

// Words 0 to 3 cycling: every switch word some on, some off and some neither.
void Fill(CSysAttrBlock& b) {
  for (int i = 0; i < kSysAttrWords; ++i) b.m_words[i] = static_cast<int16_t>((i * 7 + 3) % 4);
}

std::set<int> Range(int from, int to) {
  std::set<int> s;
  for (int i = from; i <= to; ++i) s.insert(i);
  return s;
}

// An edit's text without the blanks that pad a length.
std::string Shown(HWND page, int id) {
  std::string t = uitest::Text(page, id).GetString();
  t.erase(0, t.find_first_not_of(' '));
  return t;
}

bool Checked(CWnd& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }

class OptionSheetTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&libtest::TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    Fill(block);
    block.m_words[kWordModule] = 1;
    filter.TakeMasks();
    units.SetUnit(kUnitCM);
    units.SetResolution(100);
  }
  // Runs the sheet modally with one step; the step ends it.
  INT_PTR Run(COptionSheet& sheet, const std::function<void(HWND)>& step) {
    DialogScript script;
    script.Then(step);
    const INT_PTR result = sheet.DoModal();
    EXPECT_TRUE(script.Done());
    return result;
  }
  static void Press(HWND sheet, int id) { uitest::Click(GetDlgItem(sheet, id)); }
  Words FileWords() {
    CSysAttrBlock file;
    file.Load();
    return Snapshot(file);
  }

  CSysAttrBlock block;
  CElementFilter filter{block};
  CUnitSetting units;
};

// The display page's switch words of the grading module.
std::set<int> GradingDisplayWords() {
  std::set<int> s = Range(525, 547);
  for (int w : {549, 701, 556, 557, 548, 7}) s.insert(w);
  return s;
}

TEST_F(OptionSheetTest, GradingSheetWritesItsWordsAndNothingElse) {
  COptionSheet sheet("", &owner);
  sheet.SetTitle(AfxLoadText(18501).GetString());
  COptionShow show(block, filter);
  show.m_mode = COptionShow::kModeGrading;
  COptionGrading grading(block);
  sheet.AddPageWithTitle(&show, AfxLoadText(18502).GetString());
  sheet.AddPageWithTitle(&grading, AfxLoadText(38055).GetString());
  block.m_words[7] = 2;
  block.m_words[548] = 3;
  block.m_words[531] = 1;
  block.m_words[65] = 0;
  block.m_words[8] = 1;
  const Words before = Snapshot(block);
  const INT_PTR result = Run(sheet, [&](HWND dlg) {
    // What the page shows: the grading words, not the pattern design ones.
    for (int i = 0; i < COptionShow::kSwitches; ++i)
      EXPECT_EQ(Checked(show, 2029 + i), block.m_words[COptionShow::SwitchWord(i, 2)] == 1) << "switch " << i;
    EXPECT_TRUE(Checked(show, 1038));
    EXPECT_TRUE(Checked(show, 1035));
    uitest::Click(GetDlgItem(show.m_hWnd, 2035));  // switch 6, word 531: on to off
    uitest::Click(GetDlgItem(show.m_hWnd, 1036));
    uitest::Click(GetDlgItem(show.m_hWnd, 1033));
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_FALSE(Checked(grading, 2029));
    EXPECT_TRUE(Checked(grading, 2034));
    uitest::Click(GetDlgItem(grading.m_hWnd, 2029));
    uitest::Click(GetDlgItem(grading.m_hWnd, 2034));
    Press(dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  std::set<int> allowed = GradingDisplayWords();
  for (int w : {65, 66, 67, 68, 69, 8}) allowed.insert(w);
  for (int w : Changed(before, block)) EXPECT_TRUE(allowed.count(w)) << "word " << w << " changed";
  EXPECT_EQ(block.m_words[531], 0);
  EXPECT_EQ(block.m_words[7], 0);
  EXPECT_EQ(block.m_words[548], 1);
  EXPECT_EQ(block.m_words[65], 1);
  EXPECT_EQ(block.m_words[8], 0);
  // Every switch word now holds 0 or 1, the word that held neither included.
  for (int i = 0; i < COptionShow::kSwitches; ++i) {
    const int16_t w = block.m_words[COptionShow::SwitchWord(i, 2)];
    EXPECT_TRUE(w == 0 || w == 1) << "switch " << i;
  }
  // The pattern design words are untouched, and the grading page's words reach the
  // file only with the block's next save: the file has the display page's.
  for (int w = 25; w <= 57; ++w) EXPECT_EQ(block.m_words[w], before[static_cast<size_t>(w)]) << "word " << w;
  const Words file = FileWords();
  EXPECT_EQ(file[531], 0);
  EXPECT_EQ(file[65], 0);
  EXPECT_EQ(file[8], 1);
}

TEST_F(OptionSheetTest, SheetHidesApplyAndTitlesItsTabs) {
  COptionSheet sheet("", &owner);
  COptionShow show(block, filter);
  show.m_mode = 1;
  COptionPart part(block, units);
  sheet.AddPageWithTitle(&show, "Shown");
  sheet.AddPageWithTitle(&part, "Pieces");
  Run(sheet, [&](HWND dlg) {
    HWND ok = GetDlgItem(dlg, IDOK), cancel = GetDlgItem(dlg, IDCANCEL), apply = GetDlgItem(dlg, ID_APPLY_NOW);
    EXPECT_FALSE(IsWindowVisible(apply));
    CRect okRect, cancelRect, applyRect;
    GetWindowRect(ok, &okRect);
    GetWindowRect(cancel, &cancelRect);
    GetWindowRect(apply, &applyRect);
    EXPECT_EQ(cancelRect, applyRect);  // Cancel where Apply was
    EXPECT_LT(okRect.right, cancelRect.left);
    EXPECT_EQ(okRect.top, cancelRect.top);
    EXPECT_EQ(sheet.GetTabControl()->GetItemText(0), "Shown");
    EXPECT_EQ(sheet.GetTabControl()->GetItemText(1), "Pieces");
    // The pages share the sheet's font, 13 pixels high.
    LOGFONT lf{};
    ASSERT_NE(sheet.GetPageFont(), nullptr);
    sheet.GetPageFont()->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 13);
    EXPECT_EQ(show.GetFont()->GetSafeHandle(), sheet.GetPageFont()->GetSafeHandle());
    Press(dlg, IDCANCEL);
  });
}

TEST_F(OptionSheetTest, MaskFollowsTheSwitchesInEveryMode) {
  struct Row {
    const char* name;
    int16_t mode;
  };
  static const Row rows[] = {{"pattern design", 1}, {"plot layout", 3}, {"no module's words", 7}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Fill(block);
    block.m_words[kWordModule] = 2;
    filter.TakeMasks();
    const Words before = Snapshot(block);
    COptionSheet sheet("", &owner);
    COptionShow show(block, filter);
    show.m_mode = r.mode;
    sheet.AddPageWithTitle(&show, "Display");
    Run(sheet, [&](HWND dlg) {
      for (int i = 0; i < COptionShow::kSwitches; ++i)
        show.CheckDlgButton(2029 + i, i == 0 || i == 2 ? BST_CHECKED : BST_UNCHECKED);
      Press(dlg, IDOK);
    });
    EXPECT_EQ(filter.GetMask(), 5u);
    // The mask lives in the filter: the block's mask words wait for the filter.
    for (int w : {50, 51, 550, 551, 590, 591}) EXPECT_EQ(block.m_words[w], before[static_cast<size_t>(w)]);
    if (r.mode == 7) {
      // No words of its own: only the line choice may be written.
      for (int w : Changed(before, block)) EXPECT_EQ(w, 7);
    } else {
      EXPECT_EQ(block.m_words[COptionShow::SwitchWord(0, r.mode)], 1);
      EXPECT_EQ(block.m_words[COptionShow::SwitchWord(1, r.mode)], 0);
      EXPECT_EQ(block.m_words[COptionShow::SwitchWord(2, r.mode)], 1);
    }
  }
  EXPECT_EQ(COptionShow::SwitchWord(24, 1), 700);
  EXPECT_EQ(COptionShow::SwitchWord(24, 3), 702);
  EXPECT_EQ(COptionShow::SwitchWord(23, 3), 589);
  EXPECT_EQ(COptionShow::MarkChoiceWord(3), 588);
}

TEST_F(OptionSheetTest, ColourIsStoredAtOnceAndKeptOnCancelButDefaultIsNoColour) {
  const uint32_t old = 0x123456;
  block.SetValue(&old, 643);
  block.SetValue(&old, 653);
  COptionSheet sheet("", &owner);
  COptionShow show(block, filter);
  show.m_mode = 1;
  sheet.AddPageWithTitle(&show, "Display");
  const INT_PTR result = Run(sheet, [&](HWND dlg) {
    EXPECT_EQ(show.Swatch(2)->GetSwatchColor(), old);
    EXPECT_FALSE(IsWindowVisible(show.Swatch(1)->m_hWnd));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(show.m_hWnd, 1227)));
    // Each button opens the pop-up, which holds the mouse until it closes: Escape
    // closes it, and what the pop-up would send is sent as it sends it.
    uitest::Click(GetDlgItem(show.m_hWnd, 1228));
    EXPECT_EQ(show.m_currentSwatch, 2);
    uitest::Press(VK_ESCAPE);
    EXPECT_EQ(block.GetInt(643), static_cast<int32_t>(old));  // the cancel changes nothing
    show.SendMessage(WM_COLORGRID_CHOSEN, 0x00FF00, 0);
    EXPECT_EQ(block.GetInt(643), 0x00FF00);
    EXPECT_EQ(show.Swatch(2)->GetSwatchColor(), 0x00FF00u);
    // The pop-up's default cell: the word keeps its colour.
    uitest::Click(GetDlgItem(show.m_hWnd, 1230));
    EXPECT_EQ(show.m_currentSwatch, 7);
    uitest::Press(VK_ESCAPE);
    show.SendMessage(WM_COLORGRID_CHOSEN, kColorGridDefault, 0);
    EXPECT_EQ(block.GetInt(653), static_cast<int32_t>(old));
    PumpDialogs();
    Press(dlg, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(block.GetInt(643), 0x00FF00);
  EXPECT_EQ(block.GetInt(653), static_cast<int32_t>(old));
}

TEST_F(OptionSheetTest, PlotLayoutSheetHasOneTabOfLayoutWords) {
  COptionSheet sheet("", &owner);
  sheet.SetTitle(AfxLoadText(50042).GetString());
  COptionShow show(block, filter);
  show.m_mode = COptionShow::kModeLayout;
  sheet.AddPageWithTitle(&show, AfxLoadText(18502).GetString());
  block.m_words[565] = 1;  // switch 0
  block.m_words[702] = 1;  // switch 24
  block.m_words[25] = 0;
  const Words before = Snapshot(block);
  Run(sheet, [&](HWND dlg) {
    EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 1);
    EXPECT_EQ(sheet.GetTabControl()->GetItemText(0), AfxLoadText(18502));
    EXPECT_TRUE(Checked(show, 2029));
    EXPECT_TRUE(Checked(show, 2053));
    Press(dlg, IDOK);
  });
  std::set<int> allowed = Range(565, 597);
  for (int w : {588, 702, 7}) allowed.insert(w);
  for (int w : Changed(before, block)) EXPECT_TRUE(allowed.count(w)) << "word " << w << " changed";
}

TEST_F(OptionSheetTest, PiecePageLengthFieldFollowsItsChoice) {
  units.SetUnit(kUnitMM);
  block.m_words[10] = 6;
  block.m_words[11] = 0;
  block.m_words[12] = 2;
  const float fifteen = 1.5f, thirteen = 2.0f;
  block.SetValue(&fifteen, 15);
  block.SetValue(&thirteen, 13);
  COptionSheet sheet("", &owner);
  COptionPart part(block, units);
  sheet.AddPageWithTitle(&part, "Pieces");
  const Words before = Snapshot(block);
  Run(sheet, [&](HWND dlg) {
    EXPECT_EQ(block.m_words[11], 1);
    EXPECT_TRUE(Checked(part, 2325));
    EXPECT_TRUE(Checked(part, 2323));
    EXPECT_TRUE(Checked(part, 2340));
    EXPECT_EQ(uitest::Text(part.m_hWnd, 2332), AfxLoadText(806));
    EXPECT_EQ(Shown(part.m_hWnd, 2333), "15");
    EXPECT_EQ(Shown(part.m_hWnd, 2331), "20");
    // The ratio choice reads the same text as a plain number.
    uitest::Click(GetDlgItem(part.m_hWnd, 2339));
    EXPECT_EQ(block.m_words[12], 1);
    EXPECT_FLOAT_EQ(block.GetValue(15), 15.0f);
    EXPECT_EQ(uitest::Text(part.m_hWnd, 2332), AfxLoadText(836));
    EXPECT_EQ(Shown(part.m_hWnd, 2333), "15");
    // No length choice hides the field.
    uitest::Click(GetDlgItem(part.m_hWnd, 2338));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(part.m_hWnd, 2333)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(part.m_hWnd, 2332)));
    SetDlgItemText(part.m_hWnd, 2343, "35");
    uitest::Click(GetDlgItem(part.m_hWnd, 2328));
    Press(dlg, IDOK);
  });
  EXPECT_EQ(block.m_words[11], 4);
  EXPECT_EQ(block.m_words[12], 0);
  EXPECT_EQ(block.m_words[10], 6);
  EXPECT_FLOAT_EQ(block.GetValue(17), 3.5f);
  EXPECT_FLOAT_EQ(block.GetValue(13), 2.0f);
  for (int w : Changed(before, block)) EXPECT_TRUE(w >= 10 && w <= 20) << "word " << w << " changed";
  // OK wrote the block.
  EXPECT_EQ(FileWords()[11], 4);
}

TEST_F(OptionSheetTest, GeneralPageWritesItsWords) {
  units.SetUnit(kUnitCM);
  block.m_words[0] = 1;
  block.m_words[752] = 0;
  block.m_words[62] = 1;
  const float two = 0.5f;
  block.SetValue(&two, 2);
  COptionSheet sheet("", &owner);
  COptionGeneral general(block, units);
  sheet.AddPageWithTitle(&general, "General");
  const Words before = Snapshot(block);
  Run(sheet, [&](HWND dlg) {
    EXPECT_TRUE(Checked(general, 2029));
    EXPECT_TRUE(Checked(general, 1033));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(general.m_hWnd, 1032)));
    EXPECT_EQ(Shown(general.m_hWnd, 1008), "0.5");
    uitest::Click(GetDlgItem(general.m_hWnd, 2029));
    uitest::Click(GetDlgItem(general.m_hWnd, 2035));
    SetDlgItemText(general.m_hWnd, 1009, "1.25");
    Press(dlg, IDOK);
  });
  std::set<int> allowed = {0, 1, 61, 62, 6, 9, 751, 752, 2, 3, 4, 5};
  for (int w : Changed(before, block)) EXPECT_TRUE(allowed.count(w)) << "word " << w << " changed";
  EXPECT_EQ(block.m_words[0], 0);
  EXPECT_EQ(block.m_words[752], 1);
  EXPECT_EQ(block.m_words[62], 1);
  EXPECT_FLOAT_EQ(block.GetValue(2), 0.5f);
  EXPECT_FLOAT_EQ(block.GetValue(4), 1.25f);
  EXPECT_EQ(FileWords()[752], 1);
}

// The program folder's default block: OK without a change keeps lines, arcs, curves
// and texts shown in every module (switch words that disagree with the masks would
// hide them).
TEST_F(OptionSheetTest, OkOnTheDefaultBlockKeepsEveryModuleShowingItsElements) {
  block.Load();
  const uint32_t shown[] = {0x100000, 0x800, 0x1000, 0x8000};
  for (int16_t mode = 1; mode <= 3; ++mode) {
    SCOPED_TRACE(mode);
    block.m_words[kWordModule] = static_cast<int16_t>(mode - 1);
    filter.TakeMasks();
    COptionSheet sheet("", &owner);
    COptionShow show(block, filter);
    show.m_mode = mode;
    sheet.AddPageWithTitle(&show, "Display");
    Run(sheet, [&](HWND dlg) { Press(dlg, IDOK); });
    for (uint32_t bit : shown) EXPECT_EQ(filter.TestBits(bit), 1) << std::hex << bit;
  }
}

TEST(OptionTextTest, DialogNamesAreCutAtTheirBracket) {
  struct Row {
    const char* text;
    const char* want;
  };
  static const Row rows[] = {
      {"Split piece (asks first)", "Split piece "}, {"Split piece", "Split piece"}, {"(all)", ""}, {"", ""}};
  for (const Row& r : rows) EXPECT_EQ(TextBeforeBracket(r.text), r.want) << r.text;
}

}  // namespace
