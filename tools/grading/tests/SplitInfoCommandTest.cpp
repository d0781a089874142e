// The piece split information over the three sizes: the split layer found under the
// click, each size's outline cut by the picked line, the parts measured in reading
// order, and the record kept in the part-information list when the dialog says OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ElementId.h"
#include "tools/grading/SplitInfo.h"
#include "tools/grading/tests/GradingScene.h"

namespace {

class CSplitHost : public CTestGradingHost {
 public:
  int RunPartInformationDialog(SplitRecord& record) override {
    shown.push_back(record.name);
    return answer;
  }
  std::vector<SplitRecord>* GetPartInformationList() override { return &list; }
  void RunPartInformationListDialog() override { ++listShown; }

  int answer = 1;
  std::vector<std::string> shown;
  std::vector<SplitRecord> list;
  int listShown = 0;
};

class SplitInfoCommandTest : public GradingScene {
 protected:
  SplitInfoCommandTest() {
    // Layer 2 of every size: a rectangle 4 high, 10, 12 and 14 wide, its outline list
    // 1, the piece's name, and a line across it at x = 5.
    const float widths[3] = {10, 12, 14};
    const int32_t pieces[3] = {s, m, l};
    for (int k = 0; k < 3; ++k) {
      const float w = widths[k];
      const FPoint p[4] = {{0, 0}, {w, 0}, {w, 4}, {0, 4}};
      CIntArray ids;
      for (int e = 0; e < 4; ++e) {
        CShape line;
        MakeLine(line, p[e].x, p[e].y, p[(e + 1) % 4].x, p[(e + 1) % 4].y);
        data.AddElement(pieces[k], 2, 20 + e, line);
        ids.Add(20 + e);
      }
      CShape across;
      MakeLine(across, 5, -1, 5, 5);
      data.AddElement(pieces[k], 2, 30, across);
      CShape info;
      MakePieceInfo(info, "Front", 1, 1);
      data.AddElement(pieces[k], 2, 31, info);
      EXPECT_EQ(data.SetLayerPieceList(pieces[k], 2, 1, ids), 0);
    }
    data.GetWorkingLayers().RemoveAll();
    data.GetWorkingLayers().Add(1);
    data.GetWorkingLayers().Add(2);
  }
  // The click at p and the split line picked in the current piece.
  void Inputs(FPoint p, CGeoRef refs[20]) {
    refs[0] = g_geometry.MakePoint(&p.x, &p.y);
    const FPoint on{5, 2};
    refs[1] = g_geometry.MakeTaggedPoint(1, &on, &on, 0, 0, PackElementId(30, s, 0), nullptr);
  }
  void Run(int16_t sub, FPoint click) {
    CGeoRef refs[20];
    Inputs(click, refs);
    CGradingTool tool(&splitHost);
    tool.RunGradingType(Controller(), 6, sub, refs);
  }
  CSplitHost splitHost;
};

TEST_F(SplitInfoCommandTest, EverySizeIsCutIntoItsPartsListedLeftToRight) {
  CGeoRef refs[20];
  Inputs({10, 2}, refs);  // on the right edge of the base's rectangle
  SplitRecord record;
  EXPECT_EQ(CollectPieceSplitInfo(data, refs, record, 0), 0);
  EXPECT_EQ(record.name, "Front");
  ASSERT_EQ(record.pieces.size(), 3u);
  EXPECT_EQ(record.maxPartCount, 2);
  EXPECT_EQ(record.flags, (std::vector<int32_t>{0, 0}));
  const float right[3] = {20, 28, 36};
  const char* names[3] = {"S", "M", "L"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(names[k]);
    const PieceSplitRecord& r = record.pieces[static_cast<size_t>(k)];
    EXPECT_EQ(r.pieceName, names[k]);
    ASSERT_EQ(r.partAreas.size(), 2u);
    // Side by side: the left part first.
    EXPECT_NEAR(r.partAreas[0].first, 20, 1e-3);
    EXPECT_NEAR(r.partAreas[1].first, right[k], 1e-3);
    EXPECT_EQ(r.partAreas[0].second, 0);
    EXPECT_NEAR(r.partAreaSum, 20 + right[k], 1e-3);
    EXPECT_NEAR(r.outline1Area, 20 + right[k], 1e-3);
    ASSERT_EQ(r.parts.size(), 2u);
    ASSERT_NE(r.group, nullptr);
  }
  EXPECT_NEAR(record.totals[2], 40 + 48 + 56, 1e-3);
  EXPECT_NEAR(record.totals[5], 28 + 32 + 36, 1e-3);
  EXPECT_EQ(record.totals[0], 0);

  // One piece: the first shown piece with the layer under the click.
  ASSERT_EQ(data.GetPieceTable().SetPieceShown(s, 0), 0);
  Inputs({12, 2}, refs);  // beyond the base's rectangle, on the edge of M's
  SplitRecord one;
  CollectPieceSplitInfo(data, refs, one, 1);
  ASSERT_EQ(one.pieces.size(), 1u);
  EXPECT_EQ(one.pieces[0].pieceName, "M");
  // Only lines of the measured piece cut: the one picked in S does not.
  EXPECT_EQ(one.pieces[0].parts.size(), 1u);
}

TEST_F(SplitInfoCommandTest, AClickOffEverySplitLayerLeavesTheRecord) {
  CGeoRef refs[20];
  SplitRecord record;
  record.name = "kept";
  for (FPoint click : {FPoint{30, 30}, FPoint{-0.5f, 2}}) {
    Inputs(click, refs);
    CollectPieceSplitInfo(data, refs, record, 0);
    EXPECT_EQ(record.name, "kept");
    EXPECT_TRUE(record.pieces.empty());
  }
  // Layer 2 not shown: no split layer either.
  data.GetWorkingLayers().RemoveAll();
  data.GetWorkingLayers().Add(1);
  Inputs({5, 2}, refs);
  CollectPieceSplitInfo(data, refs, record, 0);
  EXPECT_EQ(record.name, "kept");
}

TEST_F(SplitInfoCommandTest, TheRecordIsKeptOnOkAndOnePieceAsksBeforeReplacingItsName) {
  struct Step {
    const char* what;
    int16_t sub;
    int answer;
    bool yes;
    size_t listed;
    int questions;
  };
  const Step steps[] = {
      {"every piece: appended", 8, 1, false, 1, 0},
      {"every piece again: appended without asking", 8, 1, false, 2, 0},
      {"cancelled: nothing kept", 8, 0, false, 2, 0},
      {"one piece, same name, No: appended", 9, 1, false, 3, 1},
      {"one piece, same name, Yes: the first record replaced", 9, 1, true, 3, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    splitHost.answer = step.answer;
    splitHost.yes = step.yes;
    Run(step.sub, {5, 2});
    EXPECT_EQ(splitHost.list.size(), step.listed);
    EXPECT_EQ(static_cast<int>(splitHost.questions.size()), step.questions);
  }
  EXPECT_EQ(splitHost.shown.size(), 5u);
  EXPECT_EQ(splitHost.listShown, 4);
  // Replaced by the one-piece record.
  EXPECT_EQ(splitHost.list[0].pieces.size(), 1u);
  EXPECT_EQ(splitHost.list[1].pieces.size(), 3u);
}

// A program with its own part information dialogs is handed the measured record,
// told whether to offer a merge; the record dialog and list are not used then.
TEST_F(SplitInfoCommandTest, AProgramWithItsOwnDialogsKeepsTheRecordItself) {
  struct CKeepingHost : CSplitHost {
    int KeepPartInformation(const SplitRecord& record, bool askMerge) override {
      kept.emplace_back(record.pieces.size(), askMerge);
      return 1;
    }
    std::vector<std::pair<size_t, bool>> kept;
  } host;
  CGeoRef refs[20];
  for (int16_t sub : {8, 9}) {
    Inputs({5, 2}, refs);
    CGradingTool tool(&host);
    tool.RunGradingType(Controller(), 6, sub, refs);
  }
  EXPECT_EQ(host.kept, (std::vector<std::pair<size_t, bool>>{{3, false}, {1, true}}));
  EXPECT_TRUE(host.shown.empty());
  EXPECT_TRUE(host.list.empty());
  EXPECT_EQ(host.listShown, 0);
}

TEST_F(SplitInfoCommandTest, WithoutTheDialogNothingIsKept) {
  CTestGradingHost plain;  // no part-information dialog
  CGeoRef refs[20];
  Inputs({5, 2}, refs);
  CGradingTool tool(&plain);
  tool.RunGradingType(Controller(), 6, 8, refs);
  EXPECT_TRUE(plain.questions.empty());
  ASSERT_FALSE(Controller().GetNotes().empty());
  EXPECT_NE(Controller().GetNotes().back().find("part-information dialog is not available"), std::string::npos);
}

}  // namespace
