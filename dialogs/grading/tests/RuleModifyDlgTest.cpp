// The rule value modify dialog driven as a user drives it: the labels and rows it
// shows, typing kept across scrolling, OK and Cancel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/grading/RuleModifyDlg.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ProgramTexts.h"

namespace {

// The display unit is program-wide, so the fixture keeps the old one in m_unit and puts it back
// afterwards; otherwise later tests would inherit centimetres. With centimetres set, the numbers
// typed into cells are the same figures as the floats in `values`.
class RuleModifyDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    g_textTable.Reload();
    AfxSetTextSource(&ProgramText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    m_unit = g_unitSetting.GetUnit();
    g_unitSetting.SetUnit(kUnitCM);
  }
  void TearDown() override {
    g_unitSetting.SetUnit(m_unit);
    AfxSetTextSource(nullptr);
    AfxSetResourceFolder(nullptr);
  }
  // A rule over columns 3 and 7 of `rows` rows; value of column k row j = 10k + j.
  void Fill(CRuleModifyDlg& d, int rows) {
    std::strcpy(d.m_ruleText, "P4=mov(P4,D3,D7)");
    d.m_rows = rows;
    d.m_columns[0] = 3;
    d.m_columns[1] = 7;
    // All five column slots get room, filled with -1, although the rule uses only two. Slots 2 to
    // 4 keep the -1, so a write into a slot without a column shows up.
    values.assign(static_cast<size_t>(5 * rows), -1.0f);
    for (int k = 0; k < 2; ++k)
      for (int j = 0; j < rows; ++j) values[static_cast<size_t>(k * rows + j)] = static_cast<float>(10 * k + j);
    // Taken after the assign, which may move the vector's storage. The dialog writes through this
    // pointer, so `values` is a fixture member and outlives the dialog in the test body.
    d.m_values = values.data();
    for (int j = 0; j < rows; ++j) d.m_rowNames.push_back("S" + std::to_string(j + 1));
  }
  std::vector<float> values;
  int16_t m_unit = kUnitCM;
};

}  // namespace

TEST_F(RuleModifyDlgTest, ShowsTheRuleAndItsColumnsAndKeepsTypingAcrossScrolling) {
  CRuleModifyDlg d;
  Fill(d, 20);
  uitest::DialogScript script;
  script.Then([&](HWND h) {
    EXPECT_EQ(uitest::Text(h, 1009), "P4=mov(P4,D3,D7)");
    EXPECT_EQ(uitest::Text(h, 1011), "D3");
    EXPECT_EQ(uitest::Text(h, 1012), "D7");
    EXPECT_EQ(uitest::Text(h, 1013), "");
    EXPECT_EQ(uitest::Text(h, 1058), "S1");
    EXPECT_EQ(uitest::Text(h, CRuleModifyDlg::ValueId(1, 2)), "12");
    EXPECT_EQ(uitest::Text(h, CRuleModifyDlg::ValueId(2, 0)), "");  // an empty slot
    auto& dlg = *static_cast<CRuleModifyDlg*>(CWnd::FromHandle(h));
    // Eight rows show at once (labels 1058 to 1065), so 20 rows can start at 20 - 8 = 12 at the
    // latest.
    EXPECT_EQ(dlg.LargestFirstRow(), 12);
    ::SetDlgItemText(h, CRuleModifyDlg::ValueId(0, 1), "5.5");
    ::SetDlgItemText(h, CRuleModifyDlg::ValueId(2, 1), "99");  // never read
    // Typed text sits only in the controls until a scroll reads it back, so the 5.5 has to reach
    // `values` before rows 8 to 15 fill the same controls.
    dlg.OnHScroll(SB_PAGERIGHT, 0, nullptr);
    EXPECT_EQ(dlg.FirstShownRow(), 8);
    EXPECT_EQ(uitest::Text(h, 1058), "S9");
    ::SetDlgItemText(h, CRuleModifyDlg::ValueId(1, 0), "-2");
    dlg.OnHScroll(SB_RIGHT, 0, nullptr);
    EXPECT_EQ(dlg.FirstShownRow(), 12);
    EXPECT_EQ(uitest::Text(h, 1065), "S20");
    uitest::Click(::GetDlgItem(h, IDOK));
  });
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(values[1], 5.5f);
  // The -2 was typed into the first shown cell of slot 1 while row 8 came first, so it belongs at
  // 20 + 8 and not at 20 + 0.
  EXPECT_EQ(values[20 + 8], -2.0f);
  EXPECT_EQ(values[40 + 1], -1.0f);
}

TEST_F(RuleModifyDlgTest, FewRowsDoNotScrollAndCancelReadsNothing) {
  CRuleModifyDlg d;
  Fill(d, 3);
  uitest::DialogScript script;
  script.Then([&](HWND h) {
    auto& dlg = *static_cast<CRuleModifyDlg*>(CWnd::FromHandle(h));
    // 3 - 8 would be negative; the limit stays at 0.
    EXPECT_EQ(dlg.LargestFirstRow(), 0);
    EXPECT_EQ(uitest::Text(h, 1061), "");  // row 4 does not exist
    EXPECT_EQ(uitest::Text(h, CRuleModifyDlg::ValueId(0, 3)), "");
    ::SetDlgItemText(h, CRuleModifyDlg::ValueId(0, 0), "8");
    dlg.OnHScroll(SB_LINERIGHT, 0, nullptr);
    EXPECT_EQ(dlg.FirstShownRow(), 0);
    uitest::Click(::GetDlgItem(h, IDCANCEL));
  });
  ASSERT_EQ(d.DoModal(), IDCANCEL);
  // Scrolling read the cells back; Cancel leaves the caller to ignore them.
  EXPECT_EQ(values[0], 8.0f);
  EXPECT_EQ(values[1], 1.0f);
}

// Every control the grading dialogs' code looks up is in its authored template.
TEST_F(RuleModifyDlgTest, TheTemplatesHoldEveryControlTheCodeNames) {
  struct Row {
    int id;
    std::vector<int> controls;
  };
  // 1 and 2 are IDOK and IDCANCEL. The loops add the five column labels, forty ids from 1017 to
  // 1056 and the eight row labels.
  std::vector<int> modify = {1009, 1057, 1, 2};
  for (int id = 1011; id <= 1015; ++id) modify.push_back(id);
  for (int id = 1017; id <= 1056; ++id) modify.push_back(id);
  for (int id = 1058; id <= 1065; ++id) modify.push_back(id);
  const Row rows[] = {{143, modify},
                      {5634, {1750, 1090, 2388, 1093, 1094, 1095, 1096, 1240, 1, 2}},
                      {168, {1098, 1225, 1226, 1227, 1228, 1229, 1230, 1, 2}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    CDialogTemplate t;
    CTemplateError e;
    // A template that fails to load ends the test, as the lookups need it; a missing control is
    // only recorded, so one run lists them all.
    ASSERT_TRUE(LoadDialogTemplate(row.id, &t, &e)) << "line " << e.line << ": " << e.message.GetString();
    for (int id : row.controls) EXPECT_NE(t.Item(id), nullptr) << "control " << id;
  }
}
