// A point's grading carried to another open style: each size of the new style gets
// the old point's displacement in the size at the same position from the current
// one, a size without a partner none; nothing is written over an existing grade point.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/FPoint.h"

#include "pattern/RuleTransfer.h"
#include "testkit/PatternSamples.h"

namespace {

// A pattern of one piece in `sizes` sizes, all shown, size `current` (1-based)
// current, with point 5 at the given places, one a size.
struct Style {
  Style(int sizes, int current, const std::vector<FPoint>& places) {
    data.GetPieceTable().SetSizeRange(static_cast<int16_t>(sizes), 1);
    data.GetPieceTable().AddPiece("Front");
    for (int k = 1; k <= sizes; ++k) {
      ids.push_back(data.GetPieceTable().GetPieceIdAt(k));
      data.GetPieceTable().SetPieceChecked(ids.back(), 1);
    }
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(ids[static_cast<size_t>(current - 1)]);
    for (size_t k = 0; k < places.size(); ++k) {
      data.GetPointTable().AddPoint(ids[k], 1, 5, places[k].x, places[k].y);
      data.GetPointTable().RaiseHighestNumber(ids[k], 5);
    }
  }
  std::vector<std::string> Rules(int position) const {
    std::vector<std::string> out;
    for (int k = 1; k <= data.GetGrading().GetGradeRuleCount(position, 0); ++k) {
      int32_t piece = 0, stamp = 0;
      int16_t code = 0;
      char text[kGradeRuleTextSize + 1] = {};
      data.GetGrading().GetGradeRule(position, 0, k, &piece, &code, text, &stamp);
      const auto at = std::find(ids.begin(), ids.end(), piece);
      out.push_back(std::to_string(at - ids.begin() + 1) + ":" + text);
    }
    return out;
  }
  TestPattern data;
  std::vector<int32_t> ids;
};

TEST(RuleTransfer, EachSizeTakesTheDisplacementOfTheSizeAtItsPosition) {
  struct Row {
    const char* what;
    int sourceCurrent, destinationSizes, destinationCurrent;
    std::vector<std::string> rules;  // destination size position: rule
  };
  // The source's point: S (9, 10), M (10, 10), L (11, 10.5).
  const Row rows[] = {
      {"both current in the middle", 2, 3, 2,
       {"1:P1=mov(P1,-1.0000,0.0000)", "2:P1=0,0", "3:P1=mov(P1,1.0000,0.5000)"}},
      // The destination's first size matches the source's M: its second matches L,
      // its third has no partner.
      {"destination current first", 2, 3, 1, {"1:P1=0,0", "2:P1=mov(P1,1.0000,0.5000)"}},
      {"source current last", 3, 2, 2, {"1:P1=mov(P1,-1.0000,-0.5000)", "2:P1=0,0"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Style source(3, row.sourceCurrent, {{9, 10}, {10, 10}, {11, 10.5f}});
    ASSERT_EQ(source.data.GetGrading().AddGradePoint(5), 1);
    CIntArray all;
    all.Add(source.ids[1]);
    ASSERT_EQ(source.data.GetGrading().SetGradeRules(1, 0, all, 2, "P1=mov(P1,1,0)", 0), 0);
    Style destination(row.destinationSizes, row.destinationCurrent, {});
    ASSERT_EQ(TransferPointRule(destination.data, 8, source.data, 5), 0);
    const int32_t h = destination.data.GetGrading().FindGradePoint(8);
    ASSERT_EQ(h, 1);
    EXPECT_EQ(destination.Rules(h), row.rules);
  }
}

TEST(RuleTransfer, NothingIsWrittenWithoutRulesOrOverAGradePoint) {
  Style source(2, 1, {{0, 0}, {1, 1}});
  Style destination(2, 1, {});
  // The old point has a grade point but no rules.
  source.data.GetGrading().AddGradePoint(5);
  EXPECT_EQ(TransferPointRule(destination.data, 8, source.data, 5), 1);
  EXPECT_EQ(destination.data.GetGrading().FindGradePoint(8), -1);
  CIntArray all;
  all.Add(source.ids[0]);
  source.data.GetGrading().SetGradeRules(1, 0, all, 2, "P1=mov(P1,1,0)", 0);
  // The new key has its own grade point already: it keeps it without rules.
  destination.data.GetGrading().AddGradePoint(8);
  EXPECT_EQ(TransferPointRule(destination.data, 8, source.data, 5), 1);
  EXPECT_EQ(destination.data.GetGrading().GetGradeRuleCount(1, 0), 0);
  // An old key that is no grade point.
  EXPECT_EQ(TransferPointRule(destination.data, 9, source.data, 6), 1);
  // Undo takes the rules back with the grade point.
  destination.data.CommitJournalStep(0);
  const std::string before = PatternStreamBytes(destination.data);
  ASSERT_EQ(TransferPointRule(destination.data, 9, source.data, 5), 0);
  destination.data.CommitJournalStep(0);
  EXPECT_NE(PatternStreamBytes(destination.data), before);
  destination.data.Undo();
  EXPECT_TRUE(PatternStreamBytes(destination.data) == before);
}

}  // namespace
