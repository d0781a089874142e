// The pleat and dart move commands as the command table has them, through the
// headless driver with the program's pattern tool, in three sizes drafted together:
// what each size gets, that the sizes share element numbers, and that one undo gives
// back the pattern's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "commands/tests/SizedCommands.h"
#include "control/ParamBranches.h"
#include "control/ToolGeometry.h"
#include "pattern/Shape.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr float kTol = 2e-3f;

struct Element {
  int32_t number;
  std::string name;
  std::vector<FPoint> points;  // a line's two ends
  float Length() const { return std::hypot(points[1].x - points[0].x, points[1].y - points[0].y); }
};

class PleatDartCommandsTest : public SizedCommandsTest {
 protected:
  void SetUp() override {
    SizedCommandsTest::SetUp();
    ThreeSizes();
    run = std::make_unique<CSizedCommandRun>(sized, table);
    run->groups.Tools().pattern = &g_patternTool;
    // The pleat dialog's mode chooses the steps that follow it.
    C().SetStepFamily(ActionFamily::kRecordBranch, &branches);
  }
  void TearDown() override {
    C().SetStepFamily(ActionFamily::kRecordBranch, nullptr);
    run.reset();
    SizedCommandsTest::TearDown();
  }
  CDesignController& C() { return run->driver.Controller(); }
  void Line(int32_t number, int32_t piece, FPoint a, FPoint b) { sized.Place(number, piece, 1, *LineGeom(a.x, a.y, b.x, b.y)); }
  // The lines of a piece, by number.
  std::vector<Element> Lines(int32_t piece) {
    std::vector<Element> out;
    for (int32_t n = 1; n <= sized.GetMaxElementNumber(); ++n) {
      CShape shape;
      if (C().GetElement(PackElementId(n, piece, 0), shape) == 0 || shape.GetType() != kGeomLine) continue;
      int16_t type = 0;
      HeapBlock<float> p;
      HeapBlock<void> second;
      if (shape.CopyPoints(&type, p.out(), second.out()) != 0 || !p) continue;
      out.push_back({n, shape.m_name.c_str(), {{p.get()[0], p.get()[1]}, {p.get()[2], p.get()[3]}}});
    }
    return out;
  }

  std::unique_ptr<CSizedCommandRun> run;
  CRecordBranchSteps branches;
};

// Open pleat: the two fold lines are cut to the stitched length from their starts
// and the slanted marks run from one fold line to the other, one interval further
// along each time. A stitched length of 10 with an interval of 3 gives three marks;
// one of 2 shortens the lines and gives none.
TEST_F(PleatDartCommandsTest, OpenPleatCutsTheFoldLinesAndMarksThemInEverySize) {
  struct Row {
    const char* name;
    const char* length;
    const char* interval;
    float cut;
    int marks;
  };
  const Row rows[] = {{"three marks", "10", "3", 10, 3}, {"length below the interval", "2", "3", 2, 0}};
  // Each size's fold lines are longer: 20, 22 and 24; the second 3 to the right.
  for (size_t s = 0; s < pieces.size(); ++s) {
    const float top = 20.0f + 2.0f * static_cast<float>(s);
    Line(1, pieces[s], {0, 0}, {0, top});
    Line(2, pieces[s], {3, 0}, {3, top});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string before = PatternBytes(sized);
    run->driver.Start(11236);
    run->driver.Type(row.length);
    run->driver.Type(row.interval);
    run->driver.Click(0, 5);
    run->driver.Click(3, 5);
    run->Finish();
    EXPECT_FALSE(run->driver.RanAway());
    std::vector<int32_t> markNumbers;
    for (size_t s = 0; s < pieces.size(); ++s) {
      SCOPED_TRACE(s);
      const std::vector<Element> lines = Lines(pieces[s]);
      ASSERT_EQ(lines.size(), 2u + static_cast<size_t>(row.marks));
      EXPECT_NEAR(lines[0].Length(), row.cut, kTol);
      EXPECT_NEAR(lines[1].Length(), row.cut, kTol);
      EXPECT_NEAR(lines[0].points[0].y, 0, kTol);  // cut from its start
      std::vector<int32_t> numbers;
      for (int k = 0; k < row.marks; ++k) {
        const Element& mark = lines[2 + static_cast<size_t>(k)];
        numbers.push_back(mark.number);
        EXPECT_NEAR(mark.points[0].x, 0, kTol);
        EXPECT_NEAR(mark.points[0].y, 3.0f * static_cast<float>(k), kTol);
        EXPECT_NEAR(mark.points[1].x, 3, kTol);
        EXPECT_NEAR(mark.points[1].y, 3.0f * static_cast<float>(k + 1), kTol);
      }
      if (s == 0) markNumbers = numbers;
      EXPECT_EQ(numbers, markNumbers);  // the same element numbers in every size
    }
    EXPECT_TRUE(OneUndoGivesBack(sized, before));
  }
}

// Sleeve cap pleat: each leg picked with the outline element beyond its outer end is
// folded as a tuck stitched to 4 with a mark every 1: the drawn legs give way to
// shortened ones, the outline between them is folded in two parts, four marks and the
// centre line come, the same in every size under the same numbers, and one undo gives
// back the bytes; a stitched length below 0.01 leaves the elements as they were.
TEST_F(PleatDartCommandsTest, SleeveCapPleatFoldsTheLegsAsATuckInEverySize) {
  struct Row {
    const char* name;
    const char* length;
    bool built;
  };
  const Row rows[] = {{"stitched 4, marks every 1", "4", true}, {"nothing stitched", "0.005", false}};
  for (int32_t piece : pieces) {
    Line(1, piece, {0, 0}, {8, 0});
    Line(2, piece, {8, 0}, {9, 6});
    Line(3, piece, {10, 0}, {9, 6});
    Line(4, piece, {10, 0}, {20, 0});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string before = PatternBytes(sized);
    run->driver.Start(11235);
    run->driver.Type(row.length);
    run->driver.Type("1");
    run->driver.Click(8.5f, 3);
    run->driver.Click(4, 0);
    run->driver.Click(9.5f, 3);
    run->driver.Click(15, 0);
    run->Finish();
    EXPECT_FALSE(run->driver.RanAway());
    std::vector<int32_t> first;
    for (int32_t piece : pieces) {
      SCOPED_TRACE(piece);
      std::vector<int32_t> numbers;  // the lines and curves
      for (int32_t n = 1; n <= sized.GetMaxElementNumber(); ++n) {
        CShape shape;
        if (C().GetElement(PackElementId(n, piece, 0), shape) != 0 &&
            (shape.GetType() == kGeomLine || shape.GetType() == kGeomSmoothCurve))
          numbers.push_back(n);
      }
      const bool legKept = std::find(numbers.begin(), numbers.end(), 2) != numbers.end();
      EXPECT_EQ(legKept, !row.built) << "the drawn leg";
      // The four drawn, the outline's two folded parts and four marks, two shortened
      // legs for the drawn ones, and the centre line.
      EXPECT_EQ(numbers.size(), row.built ? 4u + 2u + 4u + 1u : 4u);
      if (piece == pieces[0]) first = numbers;
      EXPECT_EQ(numbers, first);  // the same element numbers in every size
    }
    if (row.built) {
      EXPECT_TRUE(OneUndoGivesBack(sized, before));
    }
  }
}

// Move dart by equal division: a top-edge dart of width 4 (legs from the apex
// (10, 10) to (12, 20) and (8, 20)) goes to the side edge x = w along a first line at
// y 10, over two division lines; the part picked to move is the side edge, the top
// edge beside the first leg and that leg. In every size the dart closes (the first
// leg's end lands on the second's), the part beyond the dart and below the first line
// stays, and the outline keeps its length within 0.05; one undo gives back the bytes.
// The lines come alone, or with the numbered points at their ends that the line
// command leaves, each line then clicked beside one of them: such a click brings the
// point along with the line, and it must not count as a pick of its own.
struct DivisionClicks {
  FPoint first, legA, legB, edge;
};

class DartByDivisionTest : public PleatDartCommandsTest {
 protected:
  void MoveAndCheck(bool points, const DivisionClicks& clicks);
};

TEST_F(DartByDivisionTest, DartMovedByEqualDivisionClosesInEverySize) {
  MoveAndCheck(false, {{15, 10}, {11, 15}, {9, 15}, {20, 15}});
}

TEST_F(DartByDivisionTest, DartMovedByEqualDivisionWithTheLinesEndPointsPickedBeside) {
  MoveAndCheck(true, {{19.75f, 10}, {11.95f, 19.75f}, {8.05f, 19.75f}, {20, 10.25f}});
}

void DartByDivisionTest::MoveAndCheck(bool points, const DivisionClicks& clicks) {
  {
    // Outline elements 1 to 5, legs 6 and 7, the first line 8; each size 1 wider.
    std::vector<float> outlineBefore;
    for (size_t s = 0; s < pieces.size(); ++s) {
      const float w = 20.0f + static_cast<float>(s);
      const FPoint ends[8][2] = {{{0, 0}, {w, 0}},     {{w, 0}, {w, 20}},    {{w, 20}, {12, 20}}, {{8, 20}, {0, 20}},
                                 {{0, 20}, {0, 0}},    {{10, 10}, {12, 20}}, {{10, 10}, {8, 20}}, {{10, 10}, {w, 10}}};
      std::vector<std::pair<FPoint, int32_t>> numbered;
      for (int32_t k = 0; k < 8; ++k) {
        Line(k + 1, pieces[s], ends[k][0], ends[k][1]);
        if (!points) continue;
        int32_t links[2] = {};
        for (int end = 0; end < 2; ++end) {
          const FPoint at = ends[k][end];
          const auto known = std::find_if(numbered.begin(), numbered.end(),
                                          [&](const auto& q) { return q.first == at; });
          links[end] = known != numbered.end() ? known->second : sized.AddNumberedPoint(pieces[s], 1, at.x, at.y);
          if (known == numbered.end()) numbered.push_back({at, links[end]});
        }
        ASSERT_EQ(sized.SetElementPointLinks(pieces[s], k + 1, 2, links), 0);
      }
      outlineBefore.push_back(w + 20 + (w - 12) + 8 + 20);
    }
    std::map<size_t, std::vector<Element>> stays;
    for (size_t s = 0; s < pieces.size(); ++s)
      for (const Element& e : Lines(pieces[s]))
        if (e.number == 1 || e.number == 4 || e.number == 5 || e.number == 7) stays[s].push_back(e);
    sized.CommitJournalStep(0);  // the points and links set above are the drawing's step, not the move's
    const std::string before = PatternBytes(sized);
    CSizedCommandRun& r = *run;
    r.driver.Start(11212);
    for (const FPoint p : {FPoint{20, 5}, FPoint{16, 20}, FPoint{10.5f, 12.5f}}) r.driver.Click(p.x, p.y);
    r.driver.RightClick(0, 10);
    r.driver.Click(clicks.first.x, clicks.first.y);
    r.driver.Click(clicks.legA.x, clicks.legA.y);
    r.driver.Click(clicks.legB.x, clicks.legB.y);
    r.driver.Click(clicks.edge.x, clicks.edge.y);
    r.driver.Type("2");
    r.Finish();
    EXPECT_FALSE(r.driver.RanAway());

    // The base size names each piece after the element it was cut from; the other
    // sizes share its numbers.
    std::map<int32_t, std::string> origin;
    for (const Element& e : Lines(pieces[0])) origin[e.number] = e.name;
    std::vector<int32_t> firstNumbers;
    for (size_t s = 0; s < pieces.size(); ++s) {
      SCOPED_TRACE(s);
      const std::vector<Element> lines = Lines(pieces[s]);
      float outline = 0;
      bool closed = false;
      std::vector<int32_t> numbers;
      for (const Element& e : lines) {
        numbers.push_back(e.number);
        const std::string& from = origin[e.number];
        if (from == "e1" || from == "e2" || from == "e3" || from == "e4" || from == "e5") outline += e.Length();
        // A piece of the moved first leg ends on the second leg's end.
        if (from == "e6")
          for (const FPoint& p : e.points) closed = closed || std::hypot(p.x - 8, p.y - 20) < 0.05f;
        // Nothing but the parts that stay lies beside the dart, away from the move.
        if (e.number != 1 && e.number != 4 && e.number != 5 && e.number != 7) {
          EXPECT_FALSE(e.points[0].x < 7.99f && e.points[1].x < 7.99f) << "a piece left beside the dart: " << e.name;
        }
      }
      EXPECT_TRUE(closed);
      EXPECT_NEAR(outline, outlineBefore[s], 0.05f);
      for (const Element& kept : stays[s]) {
        SCOPED_TRACE(kept.name);
        const auto now = std::find_if(lines.begin(), lines.end(), [&](const Element& e) { return e.number == kept.number; });
        ASSERT_NE(now, lines.end());
        EXPECT_EQ(now->points[0], kept.points[0]);
        EXPECT_EQ(now->points[1], kept.points[1]);
      }
      if (s == 0) firstNumbers = numbers;
      EXPECT_EQ(numbers, firstNumbers);
    }
    EXPECT_TRUE(OneUndoGivesBack(sized, before));
  }
}

// Move dart to given lines: the dart of the equal-division test, with the two lines
// that division would draw (from the first leg at a third and two thirds of its length
// to the side edge) drawn beforehand and picked. In every size the dart closes within
// the given lines' looser tolerance of 0.5 (the first leg's end near the second's),
// the outline keeps its length as closely, the part beyond the dart and below the
// first line stays, the first given line stays while the last, the cut the dart closes
// along, is taken out like the division move's own, and one undo gives back the bytes.
TEST_F(PleatDartCommandsTest, DartMovedToGivenLinesClosesInEverySize) {
  constexpr float kLoose = 0.5f;
  std::vector<float> outlineBefore;
  for (size_t s = 0; s < pieces.size(); ++s) {
    const float w = 20.0f + static_cast<float>(s);
    Line(1, pieces[s], {0, 0}, {w, 0});
    Line(2, pieces[s], {w, 0}, {w, 20});
    Line(3, pieces[s], {w, 20}, {12, 20});
    Line(4, pieces[s], {8, 20}, {0, 20});
    Line(5, pieces[s], {0, 20}, {0, 0});
    Line(6, pieces[s], {10, 10}, {12, 20});
    Line(7, pieces[s], {10, 10}, {8, 20});
    Line(8, pieces[s], {10, 10}, {w, 10});
    Line(9, pieces[s], {10 + 2.0f / 3, 10 + 10.0f / 3}, {w, 10 + 10.0f / 3});
    Line(10, pieces[s], {10 + 4.0f / 3, 10 + 20.0f / 3}, {w, 10 + 20.0f / 3});
    outlineBefore.push_back(w + 20 + (w - 12) + 8 + 20);
  }
  std::map<size_t, std::vector<Element>> stays;
  for (size_t s = 0; s < pieces.size(); ++s)
    for (const Element& e : Lines(pieces[s]))
      if (e.number == 1 || e.number == 4 || e.number == 5 || e.number == 7) stays[s].push_back(e);
  const std::string before = PatternBytes(sized);
  CSizedCommandRun& r = *run;
  r.driver.Start(11213);
  for (const FPoint p : {FPoint{20, 5}, FPoint{16, 20}, FPoint{10.5f, 12.5f}}) r.driver.Click(p.x, p.y);
  r.driver.RightClick(0, 10);
  r.driver.Click(15, 10);  // the first line
  r.driver.Click(11, 15);  // the first leg
  r.driver.Click(9, 15);   // the second leg
  r.driver.Click(20, 15);  // the edge
  r.driver.Click(16, 10 + 10.0f / 3);  // the given lines
  r.driver.Click(16, 10 + 20.0f / 3);
  r.driver.RightClick(0, 10);
  r.Finish();
  EXPECT_FALSE(r.driver.RanAway());

  std::map<int32_t, std::string> origin;
  for (const Element& e : Lines(pieces[0])) origin[e.number] = e.name;
  std::vector<int32_t> firstNumbers;
  for (size_t s = 0; s < pieces.size(); ++s) {
    SCOPED_TRACE(s);
    const std::vector<Element> lines = Lines(pieces[s]);
    float outline = 0;
    float closest = 1e9f;
    bool given[2] = {false, false};
    std::vector<int32_t> numbers;
    for (const Element& e : lines) {
      numbers.push_back(e.number);
      const std::string& from = origin[e.number];
      if (from == "e1" || from == "e2" || from == "e3" || from == "e4" || from == "e5") outline += e.Length();
      if (from == "e6")
        for (const FPoint& p : e.points) closest = std::min(closest, std::hypot(p.x - 8, p.y - 20));
      if (e.number == 9) given[0] = true;
      if (e.number == 10) given[1] = true;
    }
    EXPECT_LT(closest, kLoose) << "the dart stays open";
    EXPECT_NEAR(outline, outlineBefore[s], kLoose);
    EXPECT_TRUE(given[0]) << "the first given line is gone";
    EXPECT_FALSE(given[1]) << "the last given line stays";
    for (const Element& kept : stays[s]) {
      SCOPED_TRACE(kept.name);
      const auto now = std::find_if(lines.begin(), lines.end(), [&](const Element& e) { return e.number == kept.number; });
      ASSERT_NE(now, lines.end());
      EXPECT_EQ(now->points[0], kept.points[0]);
      EXPECT_EQ(now->points[1], kept.points[1]);
    }
    if (s == 0) firstNumbers = numbers;
    EXPECT_EQ(numbers, firstNumbers);
  }
  EXPECT_TRUE(OneUndoGivesBack(sized, before));
}

// Pleat, as a knife pleat (mode 1) and a box pleat (mode 2, which passes over the
// order point): a skirt panel of width 20, 22 and 24 opened along the pleat line at
// x 10 by 2 x 2 in every size, the right part moved 4 across with the same element
// numbers everywhere; one undo gives back the bytes.
TEST_F(PleatDartCommandsTest, PleatOpensThePanelInEverySize) {
  struct Row {
    const char* name;
    int16_t mode;
  };
  for (const Row& row : {Row{"knife", 1}, Row{"box", 2}}) {
    SCOPED_TRACE(row.name);
    for (size_t s = 0; s < pieces.size(); ++s) {
      const float w = 20.0f + 2.0f * static_cast<float>(s);
      CShape probe;
      if (C().GetElement(PackElementId(1, pieces[s], 0), probe) != 0) continue;  // placed by the first row
      Line(1, pieces[s], {0, 0}, {w, 0});
      Line(2, pieces[s], {w, 0}, {w, 30});
      Line(3, pieces[s], {w, 30}, {0, 30});
      Line(4, pieces[s], {0, 30}, {0, 0});
      Line(5, pieces[s], {10, 0}, {10, 30});
    }
    std::vector<uint8_t> record(418, 0);
    record[0] = static_cast<uint8_t>(row.mode);
    const char* amount = row.mode == 1 ? "2" : "1";
    for (size_t k = 0; k < 6; ++k) std::memcpy(record.data() + 4 + 64 * k, amount, 1);
    record[388] = 1;  // no slanted marks
    record[416] = 7;  // closed with OK
    const std::string before = PatternBytes(sized);
    CSizedCommandRun& r = *run;
    r.driver.AnswerDialog(11201, record);
    r.driver.Start(11201);
    for (const FPoint p : {FPoint{5, 0}, FPoint{20, 15}, FPoint{5, 30}, FPoint{0, 15}}) r.driver.Click(p.x, p.y);
    r.driver.RightClick(30, 40);
    r.driver.Click(10, 2);
    r.driver.RightClick(30, 40);
    if (row.mode == 1) r.driver.Click(15, 15);
    r.driver.Click(5, 15);
    r.Finish();
    EXPECT_FALSE(r.driver.RanAway());
    std::vector<int32_t> first;
    for (size_t s = 0; s < pieces.size(); ++s) {
      SCOPED_TRACE(s);
      const float w = 20.0f + 2.0f * static_cast<float>(s);
      std::vector<int32_t> numbers;
      bool edgeMoved = false;
      for (const Element& e : Lines(pieces[s])) {
        numbers.push_back(e.number);
        if (e.number == 2)
          edgeMoved = std::fabs(e.points[0].x - (w + 4)) < kTol && std::fabs(e.points[1].x - (w + 4)) < kTol;
      }
      EXPECT_TRUE(edgeMoved);
      EXPECT_GT(numbers.size(), 5u);
      if (s == 0) first = numbers;
      EXPECT_EQ(numbers, first);
    }
    EXPECT_TRUE(OneUndoGivesBack(sized, before));
  }
}

}  // namespace
