// Pleats opened along pleat lines on a skirt panel: where the moved part lands for a
// knife pleat (one side) and a box pleat (both sides), what folds at the waist and
// the hem, and the lines that are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "control/ParamBranches.h"
#include "control/ToolGeometry.h"
#include "tools/pattern/tests/PatternFixture.h"

namespace {

constexpr float kTol = 2e-3f;

// The pleat record: mode, piece choice, amounts as texts, marks and notches.
CParRecord PleatRecord(int16_t mode, int16_t pieces, const char* upper, const char* lower, int32_t marks = 0,
                       int16_t notches = 0) {
  CParRecord r(418);
  r.SetWord(0, mode);
  r.SetWord(2, pieces);
  for (int k = 0; k < 3; ++k) {
    std::memcpy(r.Bytes().data() + 4 + 64 * k, upper, std::strlen(upper));
    std::memcpy(r.Bytes().data() + 196 + 64 * k, lower, std::strlen(lower));
  }
  RecSetI32(r.Bytes().data(), 388, marks > 0 ? 0 : 1);
  RecSetI32(r.Bytes().data(), 392, marks);
  r.SetFloat(396, 1.0f);
  r.SetFloat(400, 2.0f);
  r.SetWord(404, notches);
  r.SetFloat(406, 0.8f);
  r.SetFloat(410, 0.4f);
  r.SetWord(414, 0);
  r.SetWord(416, 7);
  return r;
}

class PleatsTest : public PatternFixture {
 protected:
  // A skirt panel 20 wide and 30 long: hem 1, side 2, waist 3, side 4; the pleat
  // line 7 at x 10 from hem to waist.
  void Panel() {
    Line(1, 0, 0, 20, 0);
    Line(2, 20, 0, 20, 30);
    Line(3, 20, 30, 0, 30);
    Line(4, 0, 30, 0, 0);
    Line(7, 10, 0, 10, 30);
  }
  CGeoRef PointAt(float x, float y) { return g_geometry.MakePoint(&x, &y); }
  // The pleat line picked near its hem end.
  CGeoRef PickedLine() {
    FPoint at{10, 2};
    return g_geometry.MakeCompositeFromArray(
        std::vector<CGeoRef>{g_geometry.MakeTaggedPoint(1, &at, &at, 0, GetPatternHandle(&data), Id(7), nullptr)}.data(), 1);
  }
  std::vector<std::vector<float>> AllLines() {
    std::vector<std::vector<float>> out;
    for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
      std::vector<float> p = PointsOf(Id(n));
      if (p.size() == 4) out.push_back(p);
    }
    return out;
  }
};

// Shapes of type 37 in the piece: the notches' anchors.
std::vector<FPoint> NotchPoints(PatternFixture& f) {
  std::vector<FPoint> out;
  for (int32_t n = 1; n <= f.data.GetMaxElementNumber(); ++n) {
    CShape shape;
    MarkShape mark;
    if (f.C().GetElement(f.Id(n), shape) != 0 && mark.Read(shape)) out.push_back(mark.Anchor());
  }
  return out;
}

float Gap(FPoint a, FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The pleat opens the panel's right part away from the pleat line by twice the
// amounts (the upper at the waist, where the line was picked away from, the lower at
// the hem): one piece of a knife pleat, a tapered one, two pieces, and the box pleat
// of mode 2, which goes over its pieces twice. At the waist and at the hem the
// folded parts fill the opening, in pairs meeting on their fold; every opening but
// the last leaves a fold line across the panel.
TEST_F(PleatsTest, OpeningsAndFoldsByMode) {
  struct Row {
    const char* name;
    int16_t mode, pieces;
    const char* upper;
    const char* lower;
    float waist, hem;  // the openings
    size_t foldParts;  // at each end
    size_t foldLines;
  };
  const Row rows[] = {
      {"knife", 1, 0, "2", "2", 4, 4, 2, 0},
      {"tapered knife", 1, 0, "1", "3", 2, 6, 2, 0},
      {"two knife pieces", 1, 1, "1", "1", 4, 4, 4, 1},
      {"box", 2, 0, "1", "1", 4, 4, 4, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OnePiece();
    Panel();
    ASSERT_TRUE(PleatRecord(row.mode, row.pieces, row.upper, row.lower).Write(11201));
    CGeoRef refs[20];
    refs[1] = Tags({1, 2, 3, 4});
    refs[2] = PickedLine();
    refs[4] = PointAt(15, 15);
    refs[5] = PointAt(5, 15);
    ASSERT_EQ(g_patternTool.MakePleat(C(), row.mode, refs), 0);

    // The side edge's copy of the pleat line: the moved side's new edge.
    const int32_t top = data.GetMaxElementNumber();
    std::vector<std::vector<float>> waistParts, hemParts, across;
    std::vector<float> opened;
    for (int32_t n = 5; n <= top; ++n) {
      const std::vector<float> p = PointsOf(Id(n));
      if (p.size() != 4) continue;
      // Within the opening: between the pleat line and its moved copy.
      const bool inside = std::min(p[0], p[2]) > 9.99f && std::max(p[0], p[2]) < 16.01f;
      const bool atWaist = inside && std::fabs(p[1] - 30) < 0.2f && std::fabs(p[3] - 30) < 0.2f;
      const bool atHem = inside && std::fabs(p[1]) < 0.5f && std::fabs(p[3]) < 0.5f;
      if (atWaist) waistParts.push_back(p);
      else if (atHem) hemParts.push_back(p);
      else if (std::fabs(p[1] - p[3]) > 29) across.push_back(p);
    }
    // The pleat line stays; the fold lines and its moved copy join it.
    ASSERT_EQ(across.size(), row.foldLines + 2);
    // The moved copy is the one farthest from the pleat line.
    const auto far = *std::max_element(across.begin(), across.end(), [](const auto& a, const auto& b) { return a[0] + a[2] < b[0] + b[2]; });
    const FPoint copyTop = far[1] > far[3] ? FPoint{far[0], far[1]} : FPoint{far[2], far[3]};
    const FPoint copyHem = far[1] > far[3] ? FPoint{far[2], far[3]} : FPoint{far[0], far[1]};
    EXPECT_NEAR(Gap(copyTop, {10, 30}), row.waist, 0.01f);
    EXPECT_NEAR(Gap(copyHem, {10, 0}), row.hem, 0.01f);
    // The untouched left part.
    EXPECT_EQ(PointsOf(Id(4)), (std::vector<float>{0, 30, 0, 0}));
    for (const auto* parts : {&waistParts, &hemParts}) {
      ASSERT_EQ(parts->size(), row.foldParts);
      float length = 0;
      for (size_t k = 0; k < parts->size(); ++k) {
        const auto& q = (*parts)[k];
        length += std::hypot(q[2] - q[0], q[3] - q[1]);
        if (k % 2 == 1) {
          // Parts 2k - 1 and 2k meet on their fold.
          const auto& first = (*parts)[k - 1];
          EXPECT_LT(std::min(Gap({first[2], first[3]}, {q[0], q[1]}), Gap({first[0], first[1]}, {q[2], q[3]})), 0.01f);
        }
      }
      EXPECT_NEAR(length, parts == &waistParts ? row.waist : row.hem, 0.02f);
    }
  }
}

// Slanted marks of a knife pleat run from the moved side's line to the pleat line,
// one interval apart and one amount lower on the far line; notches stand at the free
// ends of the folded parts, none where the two parts of a fold meet.
TEST_F(PleatsTest, MarksAndNotchesOfAKnifePleat) {
  Panel();
  ASSERT_TRUE(PleatRecord(1, 0, "2", "2", 2, 1).Write(11201));
  CGeoRef refs[20];
  refs[1] = Tags({1, 2, 3, 4});
  refs[2] = PickedLine();
  refs[4] = PointAt(15, 15);
  refs[5] = PointAt(5, 15);
  ASSERT_EQ(g_patternTool.MakePleat(C(), 1, refs), 0);
  std::vector<std::vector<float>> marks;
  for (int32_t n = 5; n <= data.GetMaxElementNumber(); ++n) {
    const std::vector<float> p = PointsOf(Id(n));
    if (p.size() == 4 && std::fabs(std::fabs(p[0] - p[2]) - 4) < kTol && std::fabs(std::fabs(p[1] - p[3]) - 2) < kTol)
      marks.push_back(p);
  }
  // First mark distance 1, interval 2, amount 2: from (14, 1 + 2k) to (10, 3 + 2k).
  ASSERT_EQ(marks.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(marks[k][0], 14, kTol);
    EXPECT_NEAR(marks[k][1], 1 + 2.0f * static_cast<float>(k), kTol);
    EXPECT_NEAR(marks[k][2], 10, kTol);
    EXPECT_NEAR(marks[k][3], 3 + 2.0f * static_cast<float>(k), kTol);
  }
  std::vector<FPoint> notches = NotchPoints(*this);
  ASSERT_EQ(notches.size(), 4u);
  for (const FPoint expected : {FPoint{14, 30}, FPoint{10, 30}, FPoint{14, 0}, FPoint{10, 0}}) {
    SCOPED_TRACE(testing::Message() << expected);
    EXPECT_TRUE(std::any_of(notches.begin(), notches.end(), [&](const FPoint& p) { return Gap(p, expected) < kTol; }));
  }
}

// A pleat line whose hem end touches no element has nothing to open against there:
// the line is refused and the panel stays as it was (it used to be opened against a
// made-up point far off the piece). Lines without the inputs they need are refused too.
TEST_F(PleatsTest, LinesThatCannotBeOpenedAreRefused) {
  Line(2, 20, 0, 20, 30);
  Line(3, 20, 30, 0, 30);
  Line(4, 0, 30, 0, 0);
  Line(7, 10, 2, 10, 30);  // stops short of where a hem would be
  ASSERT_TRUE(PleatRecord(1, 0, "2", "2").Write(11201));
  const std::vector<float> edge = PointsOf(Id(2));
  const int32_t before = data.GetMaxElementNumber();
  CGeoRef refs[20];
  refs[1] = Tags({2, 3, 4});
  refs[2] = PickedLine();
  refs[4] = PointAt(15, 15);
  refs[5] = PointAt(5, 15);
  EXPECT_EQ(g_patternTool.MakePleat(C(), 1, refs), 1);
  EXPECT_EQ(PointsOf(Id(2)), edge);
  EXPECT_EQ(data.GetMaxElementNumber(), before);

  CGeoRef block[6] = {Tags({2, 3, 4}), PickedLine(), {}, {}, {}, PointAt(5, 15)};
  EXPECT_EQ(g_patternTool.BuildPleatOnLine(C(), 1, block), 1);  // mode 1 needs the direction point
  block[4] = PointAt(15, 15);
  block[5] = {};
  EXPECT_EQ(g_patternTool.BuildPleatOnLine(C(), 1, block), 1);  // one component needs the second point
  block[5] = PointAt(5, 15);
  block[0] = {};
  EXPECT_EQ(g_patternTool.BuildPleatOnLine(C(), 1, block), 1);  // no outline
}

// Stitched fold lines: a stitched length shorter than the interval still shortens
// the lines, and that change is answered as done (the journal keeps it); a length or
// interval below 0.01, or a missing fold line, changes nothing and fails.
TEST_F(PleatsTest, StitchedFoldLinesAnswerWhatTheyChanged) {
  struct Row {
    const char* name;
    const char* length;
    const char* interval;
    bool second;
    int16_t result;
    float cut;
  };
  const Row rows[] = {
      {"marks", "10", "3", true, 0, 10},
      {"too short for a mark", "2", "3", true, 0, 2},
      {"no length", "0.005", "3", true, 1, 20},
      {"no interval", "10", "0.005", true, 1, 20},
      {"one fold line", "10", "3", false, 1, 20},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OnePiece();
    Line(1, 0, 0, 0, 20);
    Line(2, 3, 0, 3, 20);
    CGeoRef refs[20];
    refs[0] = g_geometry.MakeText(row.length, static_cast<int16_t>(std::strlen(row.length)));
    refs[1] = g_geometry.MakeText(row.interval, static_cast<int16_t>(std::strlen(row.interval)));
    refs[2] = Tags({1});
    refs[3] = row.second ? Tags({2}) : CGeoRef{};
    EXPECT_EQ(g_patternTool.MakePleat(C(), 5, refs), row.result);
    EXPECT_EQ(PointsOf(Id(1)), (std::vector<float>{0, 0, 0, row.cut}));
  }
}

}  // namespace
