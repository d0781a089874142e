// Cut lines by sub-operation: lines entered, refused when they cannot be stored,
// amounts at the ends and at places carried onto the line by its kind, changed and
// deleted, lines reshaped, moved, copied and deleted, all undone with the journal.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ParFile.h"
#include "pattern/PatternData.h"
#include "pattern/SpecialElements.h"
#include "platform/gdi/DrawDevice.h"
#include "tools/grading/GradingInputs.h"
#include "tools/grading/GradingTool.h"
#include "tools/grading/tests/GradingScene.h"

namespace {

// Runs the cut-line sub-operations, grading type 2, and compares the lines, their cut points and
// the drawn pixels with what is expected. Inputs reach a command in two ways: places and picked
// lines through the refs, amounts through "$$CutLine1" (how many and of which form) and
// "$$CutLine2" (texts or values). A test that needs amounts therefore writes the files before Run;
// they stay valid for later runs until written again. Cuts and Points turn a line's state into one
// string, so a single comparison covers number, order, place and text.
class CutLineCommandTest : public GradingScene {
 protected:
  CutLineCommandTest() {
    std::remove(ParPath("$$CutLine1").c_str());
    std::remove(ParPath("$$CutLine2").c_str());
  }
  ~CutLineCommandTest() override {
    std::remove(ParPath("$$CutLine1").c_str());
    std::remove(ParPath("$$CutLine2").c_str());
  }

  void Run(int16_t sub, CGeoRef* refs) {
    CGradingTool tool(&host);
    tool.RunGradingType(Controller(), 2, sub, refs);
  }
  CSpecialElementEdit& Edit() { return data.GetSpecialElementEdit(); }

  // Points as the point step collects them.
  CGeoRef Points(std::vector<FPoint> points) {
    std::vector<CGeoRef> list;
    for (FPoint& p : points) list.push_back(g_geometry.MakePoint(&p.x, &p.y));
    return g_geometry.MakeCompositeFromArray(list.data(), static_cast<int16_t>(list.size()));
  }
  // A pick of cut line `number` at `at`, as the picker tags special elements.
  CGeoRef LinePick(int32_t number, FPoint at) { return g_geometry.MakeTaggedPoint(1, &at, &at, 0, 0, number, nullptr); }
  CGeoRef LinePicks(std::vector<std::pair<int32_t, FPoint>> picks) {
    std::vector<CGeoRef> list;
    for (auto [n, p] : picks) list.push_back(LinePick(n, p));
    return g_geometry.MakeCompositeFromArray(list.data(), static_cast<int16_t>(list.size()));
  }
  // Lines made here go straight into the pattern without a command, so nothing is drawn and no
  // message is given. The number returned is the one that picks must carry.
  int32_t AddLine(int16_t kind, std::vector<FPoint> points) {
    std::vector<float> flat;
    for (FPoint p : points) {
      flat.push_back(p.x);
      flat.push_back(p.y);
    }
    return Edit().AddSpecialElement(kind, flat.data(), static_cast<int16_t>(points.size()));
  }

  // "$$CutLine1" and "$$CutLine2" as the key-in bar writes them.
  static void WriteTexts(std::vector<std::string> texts) {
    // The three words are the number of amounts, the form (0 for texts, 1 for values) and the
    // values per amount, which is 0 for texts.
    int16_t words[3] = {static_cast<int16_t>(texts.size()), 0, 0};
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$CutLine1").c_str(), nullptr, 0, nullptr, 0, 0, words, 3), 0);
    std::vector<char> records(80 * texts.size());
    for (size_t k = 0; k < texts.size(); ++k) std::snprintf(&records[80 * k], 80, "%s", texts[k].c_str());
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$CutLine2").c_str(), nullptr, 0, records.data(), 80,
                               static_cast<int16_t>(texts.size()), nullptr, 0),
              0);
  }
  static void WriteValues(std::vector<std::vector<float>> amounts) {
    // The first amount sets the number of values for all, so the list must not be empty and the
    // amounts must be equally long.
    const int16_t perAmount = static_cast<int16_t>(amounts[0].size());
    int16_t words[3] = {static_cast<int16_t>(amounts.size()), 1, perAmount};
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$CutLine1").c_str(), nullptr, 0, nullptr, 0, 0, words, 3), 0);
    std::vector<int32_t> raw;
    for (const auto& a : amounts)
      for (float v : a) {
        int32_t bits = 0;
        // The values are stored as the bit patterns of the floats, one whole amount after another.
        std::memcpy(&bits, &v, 4);
        raw.push_back(bits);
      }
    // With values the text records are still written, one per amount, but empty.
    std::vector<char> records(80 * amounts.size());
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$CutLine2").c_str(), raw.data(), static_cast<int16_t>(raw.size()),
                               records.data(), 80, static_cast<int16_t>(amounts.size()), nullptr, 0),
              0);
  }

  // The line's cut points as "text@(x,y)" in order.
  std::string Cuts(int32_t number) {
    std::string out;
    // Cut points are counted from 1, unlike the lines themselves, which are listed from 0.
    for (int k = 1; k <= Edit().GetCutPointCount(number); ++k) {
      float x = 0, y = 0;
      int32_t column = 0;
      char name[81] = {};
      Edit().GetCutPoint(number, k, &x, &y, &column, name);
      char one[128];
      std::snprintf(one, sizeof one, "%s%s@(%g,%g)", out.empty() ? "" : " ", name, x, y);
      out += one;
    }
    return out;
  }
  std::string Points(int32_t number) {
    // Room for 20 points of two floats each, the most that a line's record holds.
    float raw[40] = {};
    int16_t n = 0;
    if (Edit().GetSpecialElementPoints(number, &n, raw) != 0) return "missing";
    std::string out;
    for (int k = 0; k < n; ++k) {
      char one[64];
      std::snprintf(one, sizeof one, "%s(%g,%g)", out.empty() ? "" : " ", raw[2 * k], raw[2 * k + 1]);
      out += one;
    }
    return out;
  }
  // A digest of the driver's raster (FNV-1a over its pixels).
  uint64_t Pixels() {
    // Every pixel of the 400 by 300 area enters the digest, so equal values before and after a run
    // mean that nothing visible was drawn.
    uint64_t h = 1469598103934665603ull;
    CRasterDevice& r = driver->Raster();
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) h = (h ^ r.PixelAt(x, y)) * 1099511628211ull;
    return h;
  }
};

TEST_F(CutLineCommandTest, NewLinesTakeNumbersDownwardsWithTheirKind) {
  CGeoRef refs[20];
  // Sub-operations 1, 2 and 3 make lines of kind 0, 1 and 2. Each line lies at the height 2 * sub,
  // so the second one is found at y = 4.
  for (int16_t sub : {1, 2, 3}) {
    refs[0] = Points({{0, 2.0f * sub}, {10, 2.0f * sub}});
    Run(sub, refs);
  }
  ASSERT_EQ(Edit().GetSpecialElementCount(), 3);
  const int32_t expected[3] = {0xFFFFE, 0xFFFFD, 0xFFFFC};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Edit().GetSpecialElementNumber(k), expected[k]);
    EXPECT_EQ(Edit().GetSpecialElementTag(expected[k]), k);
  }
  EXPECT_EQ(Points(0xFFFFD), "(0,4) (10,4)");
  // A single point makes no line.
  refs[0] = Points({{1, 1}});
  Run(1, refs);
  EXPECT_EQ(Edit().GetSpecialElementCount(), 3);
}

TEST_F(CutLineCommandTest, ALineThatCannotBeStoredIsNotDrawnAndTheUserIsTold) {
  std::vector<FPoint> twenty, twentyOne;
  // The first 20 points go to one list and the last, at x = 10, to the other. Putting the first
  // list in front of it then gives 21 points in order, just one over the limit.
  for (int k = 0; k < 21; ++k) (k < 20 ? twenty : twentyOne).push_back({0.5f * k, 5});
  twentyOne.insert(twentyOne.begin(), twenty.begin(), twenty.end());
  CGeoRef refs[20];

  // Stored: drawn in the entry colour, no message.
  uint64_t before = Pixels();
  refs[0] = Points(twenty);
  Run(1, refs);
  EXPECT_EQ(Edit().GetSpecialElementCount(), 1);
  EXPECT_NE(Pixels(), before);
  EXPECT_TRUE(host.messages.empty());

  // 21 points would overrun the line's record: refused, told, nothing drawn.
  before = Pixels();
  refs[0] = Points(twentyOne);
  Run(1, refs);
  EXPECT_EQ(Edit().GetSpecialElementCount(), 1);
  EXPECT_EQ(Pixels(), before);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_NE(host.messages[0].find("20 points"), std::string::npos);

  // No number left: the lowest number is in use.
  data.GetSpecialElements().Find(0xFFFFE)->m_elementNumber = kSpecialNumberLowest;
  before = Pixels();
  refs[0] = Points({{0, 1}, {10, 1}});
  Run(1, refs);
  EXPECT_EQ(Edit().GetSpecialElementCount(), 1);
  EXPECT_EQ(Pixels(), before);
  // Messages pile up in the host, so the refusal for lack of a number is the second one.
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_NE(host.messages[1].find("No number"), std::string::npos);
}

TEST_F(CutLineCommandTest, EndAmountsGoByTheNearerEnd) {
  struct Row {
    const char* what;
    FPoint pick;
    const char* expected;
  };
  // A horizontal line from (0, 5) to (10, 5).
  const Row rows[] = {
      {"picked near the first point", {2, 5}, "a@(0,5) b@(10,5)"},
      {"picked near the last point", {8, 5}, "b@(0,5) a@(10,5)"},
      {"picked midway: the second amount to the first point", {5, 5}, "b@(0,5) a@(10,5)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // All rows share one pattern, so the line of the row before is removed first.
    Edit().RemoveAllSpecialElements();
    const int32_t n = AddLine(0, {{0, 5}, {10, 5}});
    WriteTexts({"a", "b"});
    CGeoRef refs[20];
    refs[0] = LinePicks({{n, row.pick}});
    Run(5, refs);
    EXPECT_EQ(Cuts(n), row.expected);
    // Again with new amounts: the two cut points are rewritten, none added.
    WriteTexts({"c", "d"});
    Run(5, refs);
    EXPECT_EQ(Edit().GetCutPointCount(n), 2);
  }
}

TEST_F(CutLineCommandTest, PerSizeAmountsBecomeValueColumns) {
  const int32_t n = AddLine(0, {{0, 5}, {10, 5}});
  WriteValues({{0, 0.5f, 1}, {0, 1, 2}});
  CGeoRef refs[20];
  refs[0] = LinePicks({{n, {1, 5}}});
  Run(5, refs);
  EXPECT_EQ(Cuts(n), "D1@(0,5) D2@(10,5)");
  // The second amount's third value, 2, is in the second new column, and the first amount's second
  // value, 0.5, in the first: a column per end and a row per size.
  EXPECT_FLOAT_EQ(data.GetTableValue(1, 2, 3), 2.0f);
  EXPECT_FLOAT_EQ(data.GetTableValue(1, 1, 2), 0.5f);
  // A wrong count or form does nothing.
  WriteTexts({"x"});
  // Two end amounts are wanted and the file names one, so the command stops before it touches the
  // cut points.
  Run(5, refs);
  EXPECT_EQ(Cuts(n), "D1@(0,5) D2@(10,5)");
}

TEST_F(CutLineCommandTest, AmountAtAPlaceIsCarriedOntoTheLineByItsKind) {
  struct Row {
    const char* what;
    int16_t kind;
    std::vector<FPoint> line;
    FPoint place;
    const char* expected;  // the cut points after (the ends are "e")
  };
  // Kind 0 keeps the place's height, kind 1 its abscissa, and kind 2 drops a perpendicular: (6, 4)
  // on the diagonal gives ((6 + 4) / 2, (6 + 4) / 2) = (5, 5). A result up to 2.0 from a present
  // cut point replaces its text and leaves it where it is; at 2.01 a new one is added at the end
  // of the list.
  const Row rows[] = {
      {"kind 0: at the place's height", 0, {{0, 0}, {0, 10}}, {3, 4}, "e@(0,0) e@(0,10) n@(0,4)"},
      {"kind 0: 2.0 from the end replaces it", 0, {{0, 0}, {0, 10}}, {3, 2}, "n@(0,0) e@(0,10)"},
      {"kind 0: 2.01 from the end adds", 0, {{0, 0}, {0, 10}}, {3, 2.01f}, "e@(0,0) e@(0,10) n@(0,2.01)"},
      {"kind 0: just above the top lands on it", 0, {{0, 0}, {0, 10}, {5, 10}}, {0, 10.005f},
       "e@(0,0) e@(5,10) n@(0,10)"},
      {"kind 0: a flat segment takes nothing", 0, {{0, 0}, {0, 4}, {10, 4.005f}}, {6, 20}, "e@(0,0) e@(10,4.005)"},
      {"kind 1: at the place's abscissa", 1, {{0, 0}, {10, 0}}, {4, 3}, "e@(0,0) e@(10,0) n@(4,0)"},
      {"kind 2: the nearest point", 2, {{0, 0}, {10, 10}}, {6, 4}, "e@(0,0) e@(10,10) n@(5,5)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Edit().RemoveAllSpecialElements();
    const int32_t n = AddLine(row.kind, row.line);
    char e[] = "e";
    // Both ends get an amount first, because a line without end amounts takes none in between.
    Edit().AddCutPoint(n, row.line.front().x, row.line.front().y, 0, nullptr, e);
    Edit().AddCutPoint(n, row.line.back().x, row.line.back().y, 0, nullptr, e);
    WriteTexts({"n"});
    CGeoRef refs[20];
    // The pick names the line by its number, while its point is the place to carry over and need
    // not lie on the line.
    refs[0] = LinePicks({{n, row.place}});
    Run(6, refs);
    EXPECT_EQ(Cuts(n), row.expected);
  }
}

TEST_F(CutLineCommandTest, AmountsComeOnlyAfterTheEndAmountsAndOnceALine) {
  const int32_t bare = AddLine(1, {{0, 0}, {10, 0}});
  const int32_t ended = AddLine(1, {{0, 3}, {10, 3}});
  char e[] = "e";
  Edit().AddCutPoint(ended, 0, 3, 0, nullptr, e);
  Edit().AddCutPoint(ended, 10, 3, 0, nullptr, e);
  WriteTexts({"n"});
  CGeoRef refs[20];
  // Sub-operation 14: every line at the one place of input 1; the same line twice
  // is handled once.
  refs[0] = LinePicks({{bare, {1, 0}}, {ended, {1, 3}}, {ended, {2, 3}}});
  // These lines are of kind 1, so only the abscissa 5 counts and the height 7 is dropped: the
  // amount lands at (5, 3).
  refs[1] = Points({{5, 7}});
  Run(14, refs);
  // This line was picked too, but it has no end amounts and so gets nothing.
  EXPECT_EQ(Cuts(bare), "");
  EXPECT_EQ(Cuts(ended), "e@(0,3) e@(10,3) n@(5,3)");
}

TEST_F(CutLineCommandTest, ChangingAndDeletingAmountsKeepsTheEnds) {
  const int32_t n = AddLine(1, {{0, 0}, {10, 0}});
  char e[] = "e", m[] = "m";
  Edit().AddCutPoint(n, 0, 0, 0, nullptr, e);
  Edit().AddCutPoint(n, 10, 0, 0, nullptr, e);
  Edit().AddCutPoint(n, 5, 0, 0, nullptr, m);
  WriteTexts({"c"});
  CGeoRef refs[20];
  // The pick is 0.5 from the cut point at x = 5. That one gets the new text and keeps its place,
  // since changing an amount does not move it to the pick.
  refs[0] = LinePicks({{n, {5.5f, 0}}});
  Run(7, refs);
  EXPECT_EQ(Cuts(n), "e@(0,0) e@(10,0) c@(5,0)");
  refs[0] = LinePicks({{n, {2.5f, 0}}});  // 2.5 from both: none near
  Run(7, refs);
  EXPECT_EQ(Cuts(n), "e@(0,0) e@(10,0) c@(5,0)");
  // An end amount is never deleted one by one.
  refs[0] = LinePicks({{n, {0.5f, 0}}});
  // The end at x = 0 is only 0.5 away from the pick, yet the count stays 3.
  Run(8, refs);
  EXPECT_EQ(Edit().GetCutPointCount(n), 3);
  refs[0] = LinePicks({{n, {5, 0}}});
  Run(8, refs);
  EXPECT_EQ(Cuts(n), "e@(0,0) e@(10,0)");
  // Sub-operation 9 clears all amounts of the picked line, the two ends included, which
  // sub-operation 8 refuses to do.
  Run(9, refs);
  EXPECT_EQ(Cuts(n), "");
}

TEST_F(CutLineCommandTest, ReshapingCarriesCutPointsAndKeepsThoseOfLostSegments) {
  const int32_t n = AddLine(2, {{0, 0}, {10, 0}, {10, 10}});
  char a[] = "a", b[] = "b";
  // One cut point is put at the middle of each of the two segments, so that the new shape can keep
  // the first segment and lose the second.
  Edit().AddCutPoint(n, 5, 0, 0, nullptr, a);
  Edit().AddCutPoint(n, 10, 5, 0, nullptr, b);
  Load({FixtureCommand{14002, Chain("E")}});
  ASSERT_EQ(driver->Start(14002), 0);
  const FPoint stored[2] = {{0, 2}, {20, 2}};
  // The new shape is taken from shape 8 of the running script, so a script has to be started
  // before the points can be stored there.
  ASSERT_EQ(Controller().GetCurrentScript()->SetShape(8, 2, stored), 0);
  CGeoRef refs[20];
  refs[0] = LinePicks({{n, {1, 0}}});
  Run(4, refs);
  EXPECT_EQ(Points(n), "(0,2) (20,2)");
  // "a" was halfway along the first segment and stays halfway on the new one, at (10, 2). The
  // second segment is gone, so "b" keeps (10, 5), which is no longer on the line.
  EXPECT_EQ(Cuts(n), "a@(10,2) b@(10,5)");
}

TEST_F(CutLineCommandTest, DeletingLinesAndEveryLineIsUndone) {
  const int32_t one = AddLine(0, {{0, 0}, {10, 0}});
  const int32_t two = AddLine(0, {{0, 5}, {10, 5}});
  // Without this commit the undo at the end would take back the adding of the lines as well.
  data.CommitJournalStep(0);
  CGeoRef refs[20];
  refs[0] = LinePicks({{one, {1, 0}}});
  Run(12, refs);
  EXPECT_EQ(Edit().GetSpecialElementCount(), 1);
  EXPECT_EQ(Edit().GetSpecialElementNumber(0), two);
  // Sub-operation 13 deletes every line whatever is picked; the refs still name the first line,
  // which is already gone.
  Run(13, refs);
  EXPECT_EQ(Edit().GetSpecialElementCount(), 0);
  data.CommitJournalStep(0);
  data.Undo();
  // Both deletions fall into the same journal step, so one undo brings back both lines.
  EXPECT_EQ(Edit().GetSpecialElementCount(), 2);
}

TEST_F(CutLineCommandTest, AmountFilesOutsideTheirRangesAreRefused) {
  struct Row {
    const char* what;
    int16_t words[3];
    int wanted;
    bool read;
  };
  // The words are count, form and values per amount, and the count must equal the number wanted.
  // In the last row 2 * 30000 = 60000 values would not even fit the 16-bit count with which such
  // files are written.
  const Row rows[] = {
      {"two texts", {2, 0, 0}, 2, true},
      {"one amount of three values", {1, 1, 3}, 1, true},
      {"a count other than wanted", {2, 0, 0}, 1, false},
      {"form 2", {1, 2, 3}, 1, false},
      {"no values per amount", {1, 1, 0}, 1, false},
      {"a negative number of values", {1, 1, -4}, 1, false},
      {"more values than any piece table holds", {2, 1, 30000}, 2, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    int16_t words[3] = {row.words[0], row.words[1], row.words[2]};
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$CutLine1").c_str(), nullptr, 0, nullptr, 0, 0, words, 3), 0);
    // A second file shorter than the first says: what is missing reads as zeros.
    char text[80] = "7";
    ASSERT_EQ(ReadWriteParFile(2, ParPath("$$CutLine2").c_str(), nullptr, 0, text, 80, 1, nullptr, 0), 0);
    std::vector<CutAmount> amounts;
    EXPECT_EQ(ReadCutAmounts(row.wanted, amounts), row.read);
    if (row.read) {
      ASSERT_EQ(amounts.size(), static_cast<size_t>(row.wanted));
      // Texts leave the value list empty, so its size tells the two forms apart; with form 1 it
      // holds the values per amount, here 3.
      EXPECT_EQ(amounts[0].values.size(), static_cast<size_t>(row.words[1] == 1 ? row.words[2] : 0));
    }
  }
  // Without the first file nothing is read.
  std::remove(ParPath("$$CutLine1").c_str());
  // The second file is still there from the last row, but without the first its count and form are
  // unknown, so reading fails.
  std::vector<CutAmount> amounts;
  EXPECT_FALSE(ReadCutAmounts(1, amounts));
}

}  // namespace
