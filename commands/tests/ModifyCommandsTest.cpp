// The modification commands as the command table has them, run through the headless
// driver with the program's draw and modify tools: their figures in every size of a
// pattern of three, the symmetry partners that follow, and each command once on the
// sample bodice, one undo giving back the pattern's bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "commands/ToolStepsAdapter.h"
#include "commands/SymbolBranchPort.h"
#include "control/ParamBranches.h"
#include "commands/tests/SizedCommands.h"
#include "formula/Formula.h"
#include "formula/ParametricPattern.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "testkit/CommandDriver.h"
#include "testkit/HistoryBytes.h"
#include "testkit/PatternSamples.h"
#include "tools/piece/SeamElements.h"
#include "tools/piece/SeamLinks.h"
#include "tools/text/tests/TextRecords.h"
#include "tools/text/MarkTool.h"
#include "tools/text/TextTool.h"
#include "tools/modify/ModifyTool.h"

namespace {

constexpr float kTol = 2e-3f;

struct Seg {
  float x1, y1, x2, y2;
};

// The length dialog's record: the value count, the measure and the value text, closed
// with OK in its last word.
std::vector<uint8_t> LengthRecord(int16_t count, int16_t measure, const char* value) {
  std::vector<uint8_t> r(328, 0);
  const int16_t ok = 7;
  std::memcpy(r.data() + 326, &ok, 2);
  std::memcpy(r.data(), &count, 2);
  std::memcpy(r.data() + 2, &measure, 2);
  std::memcpy(r.data() + (count == 0 ? 6 : 166), value, std::strlen(value));
  return r;
}

// The scale dialog's record: the way and its horizontal and vertical values, closed
// with OK.
std::vector<uint8_t> ScaleRecord(int16_t way, float h, float v) {
  std::vector<uint8_t> r(108, 0);
  std::memcpy(r.data(), &way, 2);
  std::memcpy(r.data() + 2 + 4 * way, &h, 4);
  std::memcpy(r.data() + 22 + 4 * way, &v, 4);
  const int16_t ok = 7;
  std::memcpy(r.data() + 106, &ok, 2);
  return r;
}

// Runs commands of the authored table on a pattern with the program's tools.
class ModifyCommands : public CSizedCommandRun {
 public:
  ModifyCommands(CPatternData& data, const CCommandTable& table) : CSizedCommandRun(data, table) {
    groups.Tools().modify = &g_modifyTool;
    groups.Tools().text = &g_textTool;
    groups.Tools().mark = &g_markTool;
    groups.Register(driver.Controller());  // the text group takes its tool when registered
    driver.Controller().SetToolSteps(&ToolStepsPort());
    driver.Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
  }
  // The text put in at p, 1 high, through the text command's points.
  void PutText(const char* text, FPoint p) {
    driver.AnswerDialog(11001, TextDialog(0, text, 1));
    driver.Start(11001);
    driver.Click(p.x, p.y);
    driver.RightClick(p.x, p.y);
    Finish();
  }
  // The piece's lines by element number.
  std::vector<std::pair<int32_t, Seg>> Numbered(int32_t piece) {
    std::vector<std::pair<int32_t, Seg>> out;
    for (int32_t n = 1; n < 2000; ++n) {
      CShape shape;
      if (driver.Controller().GetElement(PackElementId(n, piece, 0), shape) == 0 || shape.GetType() != kGeomLine)
        continue;
      float p[4] = {};
      shape.GetPoints(p);
      out.push_back({n, {p[0], p[1], p[2], p[3]}});
    }
    return out;
  }
  std::vector<Seg> Lines(int32_t piece) {
    std::vector<Seg> out;
    for (const auto& [n, s] : Numbered(piece)) out.push_back(s);
    return out;
  }
  bool HasLine(int32_t piece, const Seg& w) {
    for (const Seg& s : Lines(piece)) {
      const auto near = [](float a, float b) { return std::fabs(a - b) < kTol; };
      if ((near(s.x1, w.x1) && near(s.y1, w.y1) && near(s.x2, w.x2) && near(s.y2, w.y2)) ||
          (near(s.x1, w.x2) && near(s.y1, w.y2) && near(s.x2, w.x1) && near(s.y2, w.y1)))
        return true;
    }
    return false;
  }
  std::string Text(int32_t piece) {
    std::ostringstream os;
    for (const Seg& s : Lines(piece)) os << "(" << s.x1 << ", " << s.y1 << ")-(" << s.x2 << ", " << s.y2 << ") ";
    return os.str();
  }
  bool Has(int32_t number, int32_t piece) {
    CShape shape;
    return driver.Controller().GetElement(PackElementId(number, piece, 0), shape) != 0 && shape.GetType() > 0;
  }
  // The number of the line from w's first point to its second; 0 for none.
  int32_t NumberOf(int32_t piece, const Seg& w) {
    for (const auto& [n, s] : Numbered(piece))
      if (std::fabs(s.x1 - w.x1) < kTol && std::fabs(s.y1 - w.y1) < kTol && std::fabs(s.x2 - w.x2) < kTol &&
          std::fabs(s.y2 - w.y2) < kTol)
        return n;
    return 0;
  }

  CRecordBranchSteps branches;  // as the program registers them
};

class ModifyCommandsTest : public SizedCommandsTest {
 protected:
  // The sample checks every size of its three pieces; a command applies to the checked
  // ones, so the sizes of the other pieces are unchecked, as a pattern maker checks the
  // sizes of the piece being drafted.
  static void CheckOnlyTheBaseSizesOwnPiece(CPatternData& data) {
    CPieceTable& table = data.GetPieceTable();
    const int32_t master = data.GetMasterPiece();
    const int32_t own = table.GetPieceParent(master) > 0 ? table.GetPieceParent(master) : master;
    for (int position = 1; position <= table.GetPieceCount(); ++position) {
      const int32_t piece = table.GetPieceIdAt(position);
      if (piece != own && table.GetPieceParent(piece) != own) table.SetPieceChecked(piece, 0);
    }
  }
};

// Each size has its own copy of a figure, shifted right by half a unit a size, so
// that every size is cut on its own geometry.
TEST_F(ModifyCommandsTest, TrimCutAndFilletInEverySize) {
  ThreeSizes();
  ModifyCommands run(sized, table);
  const auto place = [&](int32_t number, const Seg& s) {
    for (size_t k = 0; k < pieces.size(); ++k) {
      const float d = 0.5f * static_cast<float>(k);
      sized.Place(number, pieces[k], 1, *LineGeom(s.x1 + d, s.y1, s.x2 + d, s.y2));
    }
  };
  const auto shifted = [](const Seg& s, size_t k) {
    const float d = 0.5f * static_cast<float>(k);
    return Seg{s.x1 + d, s.y1, s.x2 + d, s.y2};
  };
  // Trim (0, 0)-(10, 0) at x = 6, picked at (2, 0); two lines in an X (a plus) cut
  // into four; a fillet at distance 1 between perpendicular lines meeting at (20, 0).
  place(1, {0, 0, 10, 0});
  place(2, {6, -2, 6, 2});
  place(3, {0, 10, 10, 10});
  place(4, {5, 5, 5, 15});
  place(5, {20, 0, 25, 0});
  place(6, {20, 5, 20, 0});
  run.driver.Start(10853);
  run.driver.Click(6, 1);
  run.driver.Click(2, 0);
  run.driver.RightClick(2, 0);
  run.Finish();
  EXPECT_FALSE(run.driver.RanAway());
  run.driver.Start(10857);
  run.driver.Click(2, 10);
  run.driver.Click(5, 13);
  run.driver.RightClick(5, 13);
  run.Finish();
  run.driver.Start(10860);
  run.driver.Click(22, 0);
  run.driver.Click(20, 2);
  run.driver.Click(23, 0);
  run.driver.Type("1");
  run.Finish();
  EXPECT_FALSE(run.driver.RanAway());
  for (size_t k = 0; k < pieces.size(); ++k) {
    const int32_t piece = pieces[k];
    SCOPED_TRACE(testing::Message() << "size " << k);
    EXPECT_TRUE(run.HasLine(piece, shifted({6, 0, 10, 0}, k))) << run.Text(piece);
    for (int32_t old : {1, 3, 4, 5, 6}) EXPECT_FALSE(run.Has(old, piece)) << "element " << old << " is replaced";
    EXPECT_TRUE(run.Has(2, piece));
    for (const Seg& s : {Seg{0, 10, 5, 10}, Seg{5, 10, 10, 10}, Seg{5, 5, 5, 10}, Seg{5, 10, 5, 15}})
      EXPECT_TRUE(run.HasLine(piece, shifted(s, k))) << run.Text(piece);
    EXPECT_TRUE(run.HasLine(piece, shifted({21, 0, 25, 0}, k))) << run.Text(piece);
    EXPECT_TRUE(run.HasLine(piece, shifted({20, 1, 20, 5}, k))) << run.Text(piece);
    int curves = 0;
    for (int32_t n = 1; n < 2000; ++n) {
      CShape shape;
      if (run.driver.Controller().GetElement(PackElementId(n, piece, 0), shape) == 0 ||
          shape.GetType() != kGeomSmoothCurve)
        continue;
      ++curves;
      int16_t type = 0;
      HeapBlock<float> points;
      HeapBlock<void> count;
      ASSERT_EQ(shape.CopyPoints(&type, points.out(), count.out()), 0);
      ASSERT_EQ(*static_cast<const int16_t*>(count.get()), 4);
      const float cx = 21 + 0.5f * static_cast<float>(k);
      for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(std::hypot(points.get()[2 * i] - cx, points.get()[2 * i + 1] - 1), 1, kTol) << i;
    }
    EXPECT_EQ(curves, 1);
  }
  // The pieces made in each size share their numbers.
  EXPECT_EQ(run.NumberOf(pieces[1], shifted({6, 0, 10, 0}, 1)), run.NumberOf(pieces[0], {6, 0, 10, 0}));
  EXPECT_EQ(run.NumberOf(pieces[2], shifted({6, 0, 10, 0}, 2)), run.NumberOf(pieces[0], {6, 0, 10, 0}));
}

TEST_F(ModifyCommandsTest, SymmetryPartnersFollowTheTrim) {
  ThreeSizes();
  ModifyCommands run(sized, table);
  for (int32_t piece : pieces) {
    sized.Place(9, piece, 1, *LineGeom(15, -4, 15, 20));  // the axis
    sized.Place(1, piece, 1, *LineGeom(0, 0, 10, 0));
    sized.Place(2, piece, 1, *LineGeom(20, 0, 30, 0));    // its mirror image
    sized.Place(3, piece, 1, *LineGeom(6, -2, 6, 2));
  }
  run.driver.Controller().m_symmetryRef = 9;
  run.driver.Start(10853);
  run.driver.Click(6, 1);
  run.driver.Click(2, 0);
  run.driver.RightClick(2, 0);
  run.Finish();
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    EXPECT_TRUE(run.HasLine(piece, {6, 0, 10, 0})) << run.Text(piece);
    EXPECT_TRUE(run.HasLine(piece, {20, 0, 24, 0})) << run.Text(piece);
    EXPECT_FALSE(run.Has(2, piece));
  }
}

// The scale dialog's way 0 at 5 % and 5 % enlarges the picked box by 1.05 about its
// centre; the length dialog's horizontal extent 10 takes (0, 0)-(5, 5) picked near
// (5, 5) to (0, 0)-(10, 5); in every size.
TEST_F(ModifyCommandsTest, ScaleAndLengthDialogsInEverySize) {
  ThreeSizes();
  ModifyCommands run(sized, table);
  for (int32_t piece : pieces) {
    sized.Place(1, piece, 1, *LineGeom(0, 0, 10, 0));
    sized.Place(2, piece, 1, *LineGeom(0, 4, 10, 4));
    sized.Place(3, piece, 1, *LineGeom(20, 0, 25, 5));
  }
  run.driver.AnswerDialog(10824, ScaleRecord(0, 5, 5));
  run.driver.Start(10824);
  run.driver.Click(3, 0);
  run.driver.Click(3, 4);
  run.driver.RightClick(3, 4);
  run.Finish();
  run.driver.AnswerDialog(10808, LengthRecord(1, 0, "10"));
  run.driver.Start(10808);
  run.driver.Click(24.5f, 4.5f);
  run.driver.RightClick(24.5f, 4.5f);
  run.Finish();
  EXPECT_FALSE(run.driver.RanAway());
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    // About (5, 2): 10 by 4 becomes 10.5 by 4.2.
    EXPECT_TRUE(run.HasLine(piece, {-0.25f, -0.1f, 10.25f, -0.1f})) << run.Text(piece);
    EXPECT_TRUE(run.HasLine(piece, {-0.25f, 4.1f, 10.25f, 4.1f})) << run.Text(piece);
    EXPECT_TRUE(run.HasLine(piece, {20, 0, 30, 5})) << run.Text(piece);
  }
}

// The scale dialog's way 4 asks for two point pairs: the span (0, 0)-(10, 0) taken
// onto (0, 0)-(20, 0) doubles the picks across about their box's centre, in every
// size; the other ways end with the dialog.
TEST_F(ModifyCommandsTest, ScaleWayFourTakesItsPointPairs) {
  ThreeSizes();
  ModifyCommands run(sized, table);
  for (int32_t piece : pieces) sized.Place(1, piece, 1, *LineGeom(0, 0, 10, 0));
  // The dialog's way chooses the steps that follow it.
  CRecordBranchSteps branches;
  run.driver.Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
  run.driver.AnswerDialog(10824, ScaleRecord(4, 0, 0));
  run.driver.Start(10824);
  run.driver.Click(3, 0);
  run.driver.RightClick(3, 0);
  for (FPoint p : {FPoint{0, 5}, FPoint{10, 5}, FPoint{0, 8}, FPoint{20, 8}}) run.driver.Click(p.x, p.y);
  run.Finish();
  EXPECT_FALSE(run.driver.RanAway());
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    EXPECT_TRUE(run.HasLine(piece, {-5, 0, 15, 0})) << run.Text(piece);
  }
}

// The window stretch through its steps: the line's end inside the window (8, -2)-(12,
// 2) moves by (20, 10) to (22, 10), in every size.
TEST_F(ModifyCommandsTest, WindowStretchTakesPicksWindowAndDisplacement) {
  ThreeSizes();
  ModifyCommands run(sized, table);
  for (int32_t piece : pieces) sized.Place(1, piece, 1, *LineGeom(0, 0, 10, 0));
  run.driver.Start(10852);
  run.driver.Click(5, 0);
  run.driver.RightClick(5, 0);
  for (FPoint p : {FPoint{8, -2}, FPoint{12, 2}, FPoint{20, 10}, FPoint{22, 10}}) run.driver.Click(p.x, p.y);
  run.Finish();
  EXPECT_FALSE(run.driver.RanAway());
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    EXPECT_TRUE(run.HasLine(piece, {0, 0, 12, 0})) << run.Text(piece);
  }
}

// A picked text "2/-1" gives the picked end 2 more and takes 1 from the other end, in
// every size; a text without a slash changes the picked end only.
TEST_F(ModifyCommandsTest, TheAmountsOfAPickedTextChangeTheLengthInEverySize) {
  ThreeSizes();
  ModifyCommands run(sized, table);
  for (int32_t piece : pieces) {
    sized.Place(1, piece, 1, *LineGeom(0, 0, 10, 0));
    sized.Place(2, piece, 1, *LineGeom(0, 5, 10, 5));
  }
  CDesignController& c = run.driver.Controller();
  const auto text = [&](const char* amounts) {
    CGeoRef tagged = c.GetFormula()->BuildFixTag(&c, {20, 20});
    c.GetFormula()->SetTagText(tagged, amounts);
    return g_geometry.MakeCompositeFromArray(&tagged, 1);
  };
  const auto pick = [&](int32_t number, FPoint p) {
    const CGeoRef t = g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&sized), PackElementId(number, pieces[0], 0),
                                                 nullptr);
    return g_geometry.MakeCompositeFromArray(&t, 1);
  };
  CGeoRef refs[20];
  refs[0] = text("2/-1");
  refs[1] = pick(1, {9, 0});
  EXPECT_EQ(c.ExecuteGroup(2, 2, 15, refs), 2);
  CGeoRef only[20];
  only[0] = text("3");
  only[1] = pick(2, {1, 5});
  EXPECT_EQ(c.ExecuteGroup(2, 2, 15, only), 2);
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    EXPECT_TRUE(run.HasLine(piece, {1, 0, 12, 0})) << run.Text(piece);
    EXPECT_TRUE(run.HasLine(piece, {-3, 5, 10, 5})) << run.Text(piece);
  }
}

// The size variants merged (modify entry 14) from picks of elements by number in the
// first size; the group's answer.
int16_t MergeSizeVariants(ModifyCommands& run, const std::vector<std::pair<int32_t, FPoint>>& picks) {
  CPatternData& data = run.driver.Pattern();
  const int32_t first = data.GetPieceTable().GetPieceIdAt(1);
  std::vector<CGeoRef> tags;
  for (const auto& [number, at] : picks) {
    FPoint p = at;
    tags.push_back(g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), PackElementId(number, first, 0), nullptr));
  }
  CGeoRef refs[20];
  refs[0] = g_geometry.MakeCompositeFromArray(tags.data(), static_cast<int16_t>(tags.size()));
  return run.driver.Controller().ExecuteGroup(2, 2, 14, refs);
}

// Element 1 stands in the first size only and element 7 is its variant in the other
// two: merged, the other sizes carry it as element 1 and 7 is gone; a size that has
// the keeper is left alone.
TEST_F(ModifyCommandsTest, SizeVariantsMergeUnderTheFirstPicksNumber) {
  ThreeSizes();
  ModifyCommands run(sized, table);
  sized.Place(1, pieces[0], 1, *LineGeom(0, 0, 10, 0));
  sized.Place(7, pieces[0], 1, *LineGeom(0, 9, 10, 9));
  for (size_t k = 1; k < pieces.size(); ++k) sized.Place(7, pieces[k], 1, *LineGeom(0, 1, 10, 1));
  CDesignController& c = run.driver.Controller();
  EXPECT_EQ(MergeSizeVariants(run, {{1, {5, 0}}, {7, {5, 9}}}), 2);
  EXPECT_TRUE(run.HasLine(pieces[0], {0, 0, 10, 0}));
  EXPECT_TRUE(run.Has(7, pieces[0])) << "the first size has the keeper: nothing merged there";
  for (size_t k = 1; k < pieces.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(run.NumberOf(pieces[k], {0, 1, 10, 1}), 1) << run.Text(pieces[k]);
    EXPECT_FALSE(run.Has(7, pieces[k]));
  }
  CGeoRef none[20];
  EXPECT_EQ(c.ExecuteGroup(2, 2, 14, none), 17);
}

// What stands on a merged element follows it to the keeper's number: a mark on it, a
// fill it bounds, the seam links of the edges beside it and its seam line's owner.
// None of them is lost with the old number.
TEST_F(ModifyCommandsTest, SizeVariantsMergeTakeAlongWhatStandsOnTheElement) {
  ThreeSizes();
  ModifyCommands run(sized, table);
  sized.Place(1, pieces[0], 1, *LineGeom(0, 0, 10, 0));
  sized.Place(7, pieces[0], 1, *LineGeom(0, 9, 10, 9));
  const auto edge = [&](int32_t piece, int32_t own, int32_t before, int32_t after, int32_t seamLine) {
    CSeamEdgeLink link;
    link.ownNumber = own;
    link.neighbour[0] = before;
    link.neighbour[1] = after;
    link.seamLine = seamLine;
    link.width[0] = link.width[1] = 1;
    uint8_t bytes[CSeamEdgeLink::kSize];
    link.Write(bytes);
    ASSERT_EQ(sized.AddElementLink(piece, PackElementId(own, piece, 0), kLinkAttach, bytes), 0);
  };
  for (size_t k = 1; k < pieces.size(); ++k) {
    const int32_t piece = pieces[k];
    // A triangle 7, 8, 9 with a seam on 7 drawn as line 10, a fill 11 and a mark 12.
    sized.Place(7, piece, 1, *LineGeom(0, 1, 10, 1));
    sized.Place(8, piece, 1, *LineGeom(10, 1, 5, 6));
    sized.Place(9, piece, 1, *LineGeom(5, 6, 0, 1));
    sized.Place(10, piece, 1, *LineGeom(0, 0, 10, 0));
    edge(piece, 7, 9, 8, 10);
    edge(piece, 8, 7, 9, 0);
    edge(piece, 9, 8, 7, 0);
    CSeamLineLink owner;
    owner.owner = 7;
    uint8_t line[CSeamLineLink::kSize];
    owner.Write(line);
    ASSERT_EQ(sized.AddElementLink(piece, PackElementId(10, piece, 0), kLinkOutline, line), 0);
    std::vector<uint8_t> fill(FillRec::kSize, 0);
    RecSetI16(fill.data(), FillRec::kIdCount, 3);
    for (int32_t i = 0; i < 3; ++i) RecSetI32(fill.data(), FillRec::kIds + 4 * size_t(i), PackElementId(7 + i, piece, 0));
    const float at[2] = {5, 3};
    sized.Place(11, piece, 1, kGeomFill, at, fill.data());
    std::vector<uint8_t> mark(Mark37Rec::kSize, 0);
    RecSetI16(mark.data(), Mark37Rec::kArm1, 1);
    RecSetF32(mark.data(), Mark37Rec::kV1, 1);
    RecSetF32(mark.data(), Mark37Rec::kLength1, 1);
    RecSetI32(mark.data(), Mark37Rec::kId1, PackElementId(7, piece, 0));
    const float on[2] = {5, 1};
    sized.Place(12, piece, 1, kGeomTwoArmMark, on, mark.data());
  }
  CDesignController& c = run.driver.Controller();
  EXPECT_EQ(MergeSizeVariants(run, {{1, {5, 0}}, {7, {5, 9}}}), 2);
  const auto read = [&](int32_t number, int32_t piece, CShape& shape) {
    return c.GetElement(PackElementId(number, piece, 0), shape) != 0 && shape.GetType() > 0;
  };
  for (size_t k = 1; k < pieces.size(); ++k) {
    const int32_t piece = pieces[k];
    SCOPED_TRACE(k);
    EXPECT_FALSE(run.Has(7, piece));
    CShape shape;
    CSeamEdgeLink link;
    ASSERT_TRUE(read(1, piece, shape));
    ASSERT_TRUE(ReadEdgeLinkOf(shape, link)) << "the keeper lost the seam";
    EXPECT_EQ(link.ownNumber, 1);
    EXPECT_EQ(link.seamLine, 10);
    ASSERT_TRUE(read(8, piece, shape) && ReadEdgeLinkOf(shape, link));
    EXPECT_EQ(link.neighbour[0], 1) << "the edge after it";
    ASSERT_TRUE(read(9, piece, shape) && ReadEdgeLinkOf(shape, link));
    EXPECT_EQ(link.neighbour[1], 1) << "the edge before it";
    CSeamLineLink owner;
    ASSERT_TRUE(read(10, piece, shape)) << "the seam line is gone";
    ASSERT_TRUE(ReadLineLinkOf(shape, owner));
    EXPECT_EQ(owner.owner, 1);
    int16_t type = 0;
    HeapBlock<void> block;
    ASSERT_TRUE(read(11, piece, shape)) << "the fill is gone";
    ASSERT_EQ(shape.GetGeomData(&type, block.out()), 0);
    const auto* rec = static_cast<const uint8_t*>(block.get());
    ASSERT_EQ(RecI16(rec, FillRec::kIdCount), 3);
    EXPECT_EQ(GetElementIdNumber(RecI32(rec, FillRec::kIds)), 1);
    EXPECT_EQ(GetElementIdNumber(RecI32(rec, FillRec::kIds + 4)), 8);
    ASSERT_TRUE(read(12, piece, shape)) << "the mark is gone";
    HeapBlock<void> markBlock;
    ASSERT_EQ(shape.GetGeomData(&type, markBlock.out()), 0);
    EXPECT_EQ(RecI32(static_cast<const uint8_t*>(markBlock.get()), Mark37Rec::kId1), PackElementId(1, piece, 0));
  }
}

TEST_F(ModifyCommandsTest, EachRunsOnTheSampleAndOneUndoGivesBackItsBytes) {
  struct Row {
    int32_t command;
    std::vector<Input> inputs;
    int16_t dialog = 0;
    std::vector<uint8_t> record = {};
    bool changes = true;
    std::vector<Seg> more = {};   // horizontal lines drawn beside B and C
    std::vector<Seg> after = {};  // lines the change leaves in the base size
    const char* text = nullptr;   // a text put in at (2, 2), clear of B and C, first
    std::vector<Seg> gone = {};   // lines the change takes from the base size
    bool variants = false;        // every size of the sample applies; B stays in the current size only
  };
  // Rows marked `false` change nothing on the sample yet: the command's picks there
  // reach no change (its tool's command path, not this test, is at fault). Before a
  // command that changes nothing left no empty undo step, they passed on that step's
  // bytes alone; once their command works they fail here and must expect the change.
  // Line B from (0, 6) to (8, 6) and line C from (6, 4) to (6, 12) cross at (6, 6).
  const Seg lineD{0, 10, 8, 10};  // a second boundary for C, crossing it at (6, 10)
  const Row rows[] = {
      {10853, {{'P', 6, 10}, {'P', 1, 6}, {'R', 1, 6}}},
      {10855, {{'P', 2, 6}, {'R', 2, 6}, {'P', 6, 10}}},
      {10856, {{'P', 2, 6}, {'P', 3, 6}}},
      {10857, {{'P', 2, 6}, {'P', 6, 10}, {'R', 6, 10}}},
      {10858, {{'P', 7.5f, 6}, {'P', 6, 4.5f}}},
      {10860, {{'P', 7.5f, 6}, {'P', 6, 4.5f}, {'P', 7, 6}, {'T', 0, 0, "0.5"}}},
      {10861, {{'P', 2, 6}, {'P', 4, 5}, {'P', 6, 11}, {'P', 7, 9}}},
      {10851, {{'P', 7.5f, 6}, {'R', 7.5f, 6}, {'P', 8, 9}}},
      // B and D as the pair: C keeps its part between them; with Ctrl, the parts outside.
      {10854, {{'P', 2, 6}, {'P', 2, 10}, {'R', 2, 10}, {'P', 6, 8}, {'R', 6, 8}}, 0, {}, true, {lineD},
       {{6, 6, 6, 10}}},
      {10854, {{'C', 2, 6}, {'C', 2, 10}, {'R', 2, 10}, {'P', 6, 8}, {'R', 6, 8}}, 0, {}, true, {lineD},
       {{6, 4, 6, 6}, {6, 10, 6, 12}}},
      {10808, {{'P', 7.5f, 6}, {'R', 7.5f, 6}}, 10808, LengthRecord(1, 0, "10")},
      {10824, {{'P', 2, 6}, {'P', 6, 10}, {'R', 6, 10}}, 10824, ScaleRecord(0, 5, 5)},
      {10825, {{'P', 2, 6}, {'R', 2, 6}, {'P', 0, 6}, {'P', 8, 6}, {'P', 0, 6}, {'P', 4, 6}}},
      // B's right end (8, 6) inside the window moves 2 right.
      {10852, {{'P', 2, 6}, {'R', 2, 6}, {'P', 7, 5}, {'P', 9, 7}, {'P', 20, 20}, {'P', 22, 20}}},
      // The text "2/1": B picked near its right end grows 2 there and 1 at its left end.
      {10865, {{'P', 2, 2}, {'P', 7.5f, 6}, {'R', 7.5f, 6}}, 0, {}, true, {}, {{-1, 6, 10, 6}}, "2/1",
       {{0, 6, 8, 6}}},
      // B picked to keep, then C, its variant: the other sizes hold C under B's number.
      {10866, {{'P', 2, 6}, {'P', 6, 10}, {'R', 6, 10}}, 0, {}, true, {}, {}, nullptr, {}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    CParametricPattern data;
    ASSERT_TRUE(ReadSample(data, "Bodice.pac"));
    g_sysAttr.m_words[kWordApplyChecked] = row.variants ? 1 : 0;
    if (row.variants) CheckOnlyTheBaseSizesOwnPiece(data);
    ModifyCommands run(data, table);
    run.Draw(10203, {0, 6}, {8, 14});
    run.Draw(10204, {6, 4}, {8, 12});
    for (const Seg& s : row.more) run.Draw(10203, {s.x1, s.y1}, {s.x2, s.y2 + 8});
    if (row.text != nullptr) run.PutText(row.text, {2, 2});
    const int32_t master = data.GetMasterPiece();
    ASSERT_TRUE(run.HasLine(master, {0, 6, 8, 6}) && run.HasLine(master, {6, 4, 6, 12})) << run.Text(master);
    for (const Seg& s : row.more) ASSERT_TRUE(run.HasLine(master, s)) << run.Text(master);
    const int32_t b = run.NumberOf(master, {0, 6, 8, 6}), c = run.NumberOf(master, {6, 4, 6, 12});
    CIntArray sizes;
    run.driver.Controller().GetApplySizes(sizes);
    if (row.variants) {
      ASSERT_GT(sizes.GetSize(), 1) << "the sample's sizes apply besides the current one";
      ASSERT_TRUE(b != 0 && c != 0);
      for (int i = 0; i < sizes.GetSize(); ++i) {
        const int32_t piece = sizes.GetAt(i);
        ASSERT_EQ(run.NumberOf(piece, {6, 4, 6, 12}), c) << "C is drawn in every size";
        if (piece != master) {
          ASSERT_EQ(data.DeleteElement(piece, b), 0);
        }
      }
      data.CommitJournalStep(0);
    }
    const std::string before = PatternBytes(data);
    if (row.dialog != 0) run.driver.AnswerDialog(row.dialog, row.record);
    run.driver.Start(row.command);
    Feed(run.driver, row.inputs);
    EXPECT_FALSE(run.driver.RanAway());
    CCommandScript* script = run.driver.Controller().GetCurrentScript();
    EXPECT_TRUE(script == nullptr || script->m_currentStep == 0) << "the command waits inside its steps";
    run.Finish();
    if (!row.changes) {
      EXPECT_TRUE(PatternBytes(data) == before) << "the command changes the sample now: expect it";
      continue;
    }
    for (const Seg& s : row.after) EXPECT_TRUE(run.HasLine(master, s)) << run.Text(master);
    for (const Seg& s : row.gone) EXPECT_FALSE(run.HasLine(master, s)) << run.Text(master);
    if (row.variants) {
      for (int i = 0; i < sizes.GetSize(); ++i) {
        const int32_t piece = sizes.GetAt(i);
        SCOPED_TRACE(piece);
        const bool current = piece == master;
        EXPECT_EQ(run.NumberOf(piece, {6, 4, 6, 12}), current ? c : b) << run.Text(piece);
        EXPECT_EQ(run.Has(c, piece), current) << "C's own number is gone where it was merged";
        if (current) {
          EXPECT_EQ(run.NumberOf(piece, {0, 6, 8, 6}), b) << "the current size keeps B";
        }
      }
    }
    if (row.command == 10854) {
      EXPECT_FALSE(run.HasLine(master, {6, 4, 6, 12})) << "C is trimmed";
    }
    EXPECT_TRUE(OneUndoGivesBack(data, before));
  }
}

}  // namespace
