// The point rule window (its list of named rules, scrolling, and the "<name>" rule
// text a click leaves in "$$PointRule" with the twelve values kept) and the angle
// rotation point window (the choice and copy flag kept at once in "$$14020").
#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/tool/GradingPanels.h"
#include "dialogs/tool/tests/ToolDialogKit.h"
#include "testkit/PatternSamples.h"

using namespace tooltest;

namespace {

void NameRules(CPatternData& data, int count) {
  CLabeledTable& table = data.GetNamedRuleTable().GetTable();
  for (int r = 1; r <= count; ++r) {
    const std::string name = (r == 12 ? std::string("AB") : "R" + std::to_string(r)) + "\n";
    table.AppendColumn(static_cast<int>(name.size()), name.c_str());
    table.AppendColumn(1, "\n");
  }
}

struct PointRuleFile {
  std::string text;
  std::vector<int16_t> words;
};

PointRuleFile ReadPointRule() {
  char record[80] = {};
  std::vector<int16_t> words(12, -1);
  ReadWriteParFile(-1, ToolRecordPath("PointRule").c_str(), nullptr, 0, record, 80, 1, words.data(), 12);
  return {std::string(record, strnlen(record, 80)), words};
}

}  // namespace

TEST_F(ToolDialogTest, ThePointRuleWindowListsScrollsAndChoosesARule) {
  TestPattern few, many;
  NameRules(few, 3);
  NameRules(many, 25);
  CPointRuleWnd wnd;
  ASSERT_TRUE(wnd.Create(nullptr));
  EXPECT_FALSE(wnd.IsWindowVisible());

  wnd.SetPattern(&few);
  wnd.ShowWindow(SW_SHOW);
  EXPECT_EQ(wnd.MaxFirst(), 0);
  EXPECT_EQ(uitest::Text(wnd.m_hWnd, CPointRuleWnd::kFirstNumber + 9), "10");
  EXPECT_EQ(uitest::Text(wnd.m_hWnd, CPointRuleWnd::kFirstName + 2), "R3");
  EXPECT_EQ(uitest::Text(wnd.m_hWnd, CPointRuleWnd::kFirstName + 3), "");
  std::remove(ToolRecordPath("PointRule").c_str());
  wnd.ChooseRow(5);  // no rule there
  EXPECT_EQ(wnd.m_chosen, 0);
  EXPECT_TRUE(FileBytes("PointRule").empty());
  wnd.ShowWindow(SW_HIDE);

  wnd.SetPattern(&many);
  wnd.ShowWindow(SW_SHOW);
  EXPECT_EQ(wnd.MaxFirst(), 15);
  SendMessage(wnd.m_hWnd, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(wnd.m_first, 9);
  SendMessage(wnd.m_hWnd, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(wnd.m_first, 15);
  SendMessage(wnd.m_hWnd, WM_VSCROLL, SB_TOP, 0);
  SendMessage(wnd.m_hWnd, WM_VSCROLL, SB_PAGEDOWN, 0);
  // Rule 12 (AB) in row 3 of the list from rule 10: no file yet, so ten 1 and two 0.
  uitest::Click(GetDlgItem(wnd.m_hWnd, CPointRuleWnd::kFirstNumber + 2));
  EXPECT_EQ(wnd.m_chosen, 12);
  PointRuleFile f = ReadPointRule();
  EXPECT_EQ(f.text, "<AB>");
  EXPECT_EQ(f.words, (std::vector<int16_t>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
  // An existing file keeps its values.
  std::vector<int16_t> kept = {5, 4, 3, 2, 1, 0, 9, 8, 7, 6, 5, 4};
  char record[80] = "old";
  ASSERT_EQ(ReadWriteParFile(0, ToolRecordPath("PointRule").c_str(), nullptr, 0, record, 80, 1, kept.data(), 12), 0);
  wnd.ChooseRow(0);
  f = ReadPointRule();
  EXPECT_EQ(f.text, "<R10>");
  EXPECT_EQ(f.words, kept);
  EXPECT_EQ(FileBytes("PointRule").size(), 104u);
  // Escape hides it; the choice survives.
  wnd.OnCancel();
  EXPECT_FALSE(wnd.IsWindowVisible());
  EXPECT_EQ(wnd.m_chosen, 10);
  wnd.DestroyWindow();
}

TEST_F(ToolDialogTest, TheRotationPointWindowKeepsItsChoiceAtOnce) {
  CToolRecord stored(CAngleRotationWnd::kRecordSize);
  stored.SetWord(0, 5);
  ASSERT_TRUE(stored.Write("14020"));
  CAngleRotationWnd wnd;
  ASSERT_TRUE(wnd.Create(nullptr));
  EXPECT_EQ(IsDlgButtonChecked(wnd.m_hWnd, 1694), BST_CHECKED);  // "0,Y"
  EXPECT_EQ(uitest::Text(wnd.m_hWnd, 1694), "0,Y");
  std::vector<uint8_t> b = FileBytes("14020");
  ASSERT_EQ(b.size(), 9u);
  float length = 0;
  std::memcpy(&length, b.data(), 4);
  EXPECT_EQ(length, 5.0f);
  EXPECT_EQ(b[7], 7);  // forced at creation
  wnd.ShowWindow(SW_SHOW);  // as command 14007 shows it
  uitest::Click(GetDlgItem(wnd.m_hWnd, 1700));
  uitest::Click(GetDlgItem(wnd.m_hWnd, CAngleRotationWnd::kCopy));
  b = FileBytes("14020");
  ASSERT_EQ(b.size(), 9u);
  EXPECT_EQ(b[4], 11);
  EXPECT_EQ(b[6], 1);
  EXPECT_EQ(b[7], 7);
  wnd.DestroyWindow();
}
