// The move-point information: the rule texts' value columns, the offsets applied in
// both displays without losing precision, sizes where the point is missing, and
// what the dialog leaves in "$$14302_1" and "$$14302_2" for the grading command.
#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/tool/MovePointInfoDlg.h"
#include "dialogs/tool/tests/ToolDialogKit.h"
#include "studio/StudioController.h"
#include "testkit/PatternSamples.h"

using namespace tooltest;

namespace {

std::vector<float> Floats(const std::vector<uint8_t>& bytes) {
  std::vector<float> out(bytes.size() / 4);
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 4);
  return out;
}

// Five sizes, the third the base, the fourth not checked; places that no display
// precision shows exactly.
CMovePointInfo FiveSizes(bool step) {
  CMovePointInfo info;
  info.base = 3;
  info.step = step;
  info.coords = {{10.0f / 3, 1.0f / 7}, {11.0f / 3, 2.0f / 7}, {4, 3.0f / 7}, {13.0f / 3, 4.0f / 7}, {14.0f / 3, 5.0f / 7}};
  info.flags = {1, 1, 1, 1, 1};
  info.checked = {true, true, true, false, true};
  info.names = {"36", "38", "40", "42", "44"};
  return info;
}

}  // namespace

TEST(MovePointInfo, RuleTextsNameTheirValueColumns) {
  const struct {
    const char* text;
    std::vector<int> columns;
  } rows[] = {
      {"P5=mov(P5,D12,D3)", {12, 3}},
      {"P5=mov(P5,D1a,D0)", {}},
      {"P2=mov(P2, D4 *2,0)", {4}},
      {"P1=D1+D2+D3+D4+D5+D6+D7", {1, 2, 3, 4, 5}},  // room for five
      {"", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(RuleColumns(row.text), row.columns);
  }
  // Each "D" term takes its own column's new number; a lone 0 stays 0 and terms past
  // the five keep theirs.
  EXPECT_EQ(RenumberRuleColumns("P1=mov(P1,D2,0)", {9}), "P1=mov(P1,D9,0)");
  EXPECT_EQ(RenumberRuleColumns("P1=mov(P1, D2 ,D3)", {7, 8}), "P1=mov(P1, D7 ,D8)");
  EXPECT_EQ(RenumberRuleColumns("P1=D1+D2+D3+D4+D5+D6", {11, 12, 13, 14, 15}), "P1=D11+D12+D13+D14+D15+D6");
}

TEST(MovePointInfo, OffsetsNotTypedKeepEveryPlaceExactly) {
  for (bool step : {false, true}) {
    SCOPED_TRACE(step ? "steps" : "offsets");
    CMovePointInfo info = FiveSizes(step);
    const std::vector<FPoint> before = info.coords;
    // Every shown row given back untouched: nothing moves, not even by rounding.
    info.Apply({{1, {}, {}}, {2, {}, {}}, {5, {}, {}}});
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(info.coords[i].x, before[i].x) << i;
      EXPECT_EQ(info.coords[i].y, before[i].y) << i;
    }
  }
}

TEST(MovePointInfo, TypedOffsetsMoveTheSizesInBothDisplays) {
  // From the base: size 1 goes to base + offset.
  CMovePointInfo plain = FiveSizes(false);
  plain.Apply({{1, -2.0f, std::nullopt}});
  EXPECT_FLOAT_EQ(plain.coords[0].x, 2.0f);
  EXPECT_EQ(plain.coords[0].y, 1.0f / 7);

  // Steps: size 5's step is taken to size 3, the unchecked size 4 passed over; a
  // new step of size 2 carries size 1 along by the same amount.
  CMovePointInfo steps = FiveSizes(true);
  EXPECT_FLOAT_EQ(steps.Offset(5).x, 14.0f / 3 - 4);
  EXPECT_FALSE(steps.HasOffsets(4));
  const float size1Step = steps.Offset(1).x;
  steps.Apply({{2, 1.0f, std::nullopt}, {1, std::nullopt, std::nullopt}});
  EXPECT_FLOAT_EQ(steps.coords[1].x, 3.0f);
  EXPECT_FLOAT_EQ(steps.coords[0].x, 3.0f - size1Step);
  EXPECT_EQ(steps.coords[3].x, 13.0f / 3);  // unchecked: kept

  // The values of a rule as steps and back.
  const std::vector<float> values = {-2, -1, 0, 1.5f, 3};
  EXPECT_EQ(CMovePointInfo::ToSteps(values, 3), (std::vector<float>{1, 1, 0, 1.5f, 1.5f}));
  EXPECT_EQ(CMovePointInfo::FromSteps(CMovePointInfo::ToSteps(values, 3), 3), values);
}

TEST_F(ToolDialogTest, MovingThePointWritesTwoFloatsASizeAndNoMoveWhereThePointIsMissing) {
  CMovePointInfo info = FiveSizes(false);
  info.flags[4] = 0;  // the point was not found in size 44
  info.coords[4] = {};
  ASSERT_TRUE(info.WriteAction(kMovePointMove));
  int16_t words[5] = {};
  ASSERT_EQ(ReadWriteParFile(-1, ToolRecordPath("14302_1").c_str(), nullptr, 0, nullptr, 0, 0, words, 5), 0);
  EXPECT_EQ(words[0], kMovePointMove);
  const std::vector<uint8_t> bytes = FileBytes("14302_2");
  ASSERT_EQ(bytes.size(), 2u * 5 * 4);
  const std::vector<float> f = Floats(bytes);
  EXPECT_EQ(f[0], 10.0f / 3);
  EXPECT_EQ(f[3], 2.0f / 7);
  // Size 44 is written at the base's place: the command moves it by nothing.
  EXPECT_EQ(f[8], 4.0f);
  EXPECT_EQ(f[9], 3.0f / 7);

  // Changing the rules writes the records of both kinds, kind 0 first; closing only
  // the code.
  info.rules[0].resize(2);
  info.rules[1].resize(1);
  info.rules[0][1].SetText("P1=mov(P1,D2,D3)");
  info.rules[1][0].SetText(std::string(100, 'x').c_str());
  ASSERT_TRUE(info.WriteAction(kMovePointChangeRules));
  ASSERT_EQ(ReadWriteParFile(-1, ToolRecordPath("14302_1").c_str(), nullptr, 0, nullptr, 0, 0, words, 5), 0);
  EXPECT_EQ(words[0], kMovePointChangeRules);
  EXPECT_EQ(words[1], 2);
  EXPECT_EQ(words[3], 1);
  const std::vector<uint8_t> records = FileBytes("14302_2");
  ASSERT_EQ(records.size(), 3u * 96);
  EXPECT_STREQ(reinterpret_cast<const char*>(records.data() + 96 + 6), "P1=mov(P1,D2,D3)");
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(records.data() + 192 + 6)), 79u);
}

// The dialog as the user runs it: the rows show the sizes, calculating with nothing
// typed changes no place, and Move writes the places as they were.
TEST_F(ToolDialogTest, TheDialogShowsTheSizesAndMovesThePointAtFullPrecision) {
  // The command's dialog step gets this dialog from the step-dialog factory.
  EXPECT_NE(dynamic_cast<CStepDialogOf<CMovePointInfoDlg>*>(g_designController.CreateStepDialog(14302).get()), nullptr);
  TestPattern pattern;
  CMovePointInfoDlg dlg;
  dlg.m_info = FiveSizes(false);
  dlg.m_info.data = &pattern;
  uitest::DialogScript script;
  script.Then([&](HWND d) {
    EXPECT_EQ(uitest::Text(d, CMovePointInfoDlg::kFirstName), "36");
    EXPECT_EQ(uitest::Text(d, CMovePointInfoDlg::kFirstCell), "3.333");  // rounded for display only
    EXPECT_EQ(uitest::Text(d, CMovePointInfoDlg::kFirstCell + 2), "-0.667");
    EXPECT_EQ(uitest::Text(d, CMovePointInfoDlg::kFirstName + 3), "");  // unchecked
    EXPECT_EQ(uitest::Text(d, CMovePointInfoDlg::kFirstCell + 5 * 2 + 2), "");  // the base: no offset
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, CMovePointInfoDlg::kFirstCell + 5 * 2 + 2)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, CMovePointInfoDlg::kDelete)));  // no rules
    uitest::Click(GetDlgItem(d, CMovePointInfoDlg::kCalculate));
    uitest::Click(GetDlgItem(d, IDOK));
  });
  dlg.DoModal();
  EXPECT_TRUE(script.Done());
  const std::vector<float> f = Floats(FileBytes("14302_2"));
  ASSERT_EQ(f.size(), 10u);
  EXPECT_EQ(f[0], 10.0f / 3);
  EXPECT_EQ(f[1], 1.0f / 7);
  EXPECT_EQ(f[8], 14.0f / 3);
}

// Edited values: a column changed by more than 0.005 becomes a new value column of the
// rule's kind, whose number the rule text takes; an unchanged one keeps its number.
TEST(MovePointInfo, EditedValuesBecomeNewColumnsInTheRuleText) {
  TestPattern pattern;
  pattern.GetPieceTable().AddPiece("A");
  pattern.GetPieceTable().AddPiece("B");
  CMovePointInfo info;
  info.data = &pattern;
  MovePointRule rule;
  rule.SetText("P1=mov(P1,D7,D8)");
  rule.columns = RuleColumns(rule.Text());
  rule.values = {{1, 2}, {0, 0}};
  info.rules[0].push_back(rule);
  // Within 0.005: nothing replaced.
  EXPECT_FALSE(info.TakeEditedValues(0, 0, {{1.004f, 2}, {0, 0}}));
  EXPECT_EQ(info.rules[0][0].Text(), "P1=mov(P1,D7,D8)");
  ASSERT_TRUE(info.TakeEditedValues(0, 0, {{1, 2.5f}, {0, 0}}));
  const int column = info.rules[0][0].columns[0];
  EXPECT_EQ(info.rules[0][0].Text(), "P1=mov(P1,D" + std::to_string(column) + ",D8)");
  EXPECT_FLOAT_EQ(pattern.GetGradeRules().GetValueTable(0).GetCell(2, column), 2.5f);
  EXPECT_FALSE(info.TakeEditedValues(0, 3, {}));  // no such rule
}
