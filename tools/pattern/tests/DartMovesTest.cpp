// The ratio dart move's picks and records, and the moves' answers: what a dart and a
// slash line put into the current size's record, the record's room, the record after
// a move that succeeds and one that fails, and a move that finds nothing to move.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "control/ToolGeometry.h"
#include "tools/pattern/tests/PatternFixture.h"

namespace {

constexpr float kTol = 2e-3f;

class DartMovesTest : public PatternFixture {
 protected:
  CGeoRef Text(const char* t) { return g_geometry.MakeText(t, static_cast<int16_t>(std::strlen(t))); }
  // Picks the dart of legs a and b (and its ratio), or the slash line s.
  int16_t PickDart(int32_t a, int32_t b, const char* ratio) {
    CGeoRef refs[20];
    refs[1] = Tags({a, b});
    refs[2] = Text(ratio);
    return g_patternTool.AddDartMovePick(C(), 2, refs);
  }
  int16_t PickLegs(const std::vector<int32_t>& legs) {
    CGeoRef refs[20];
    refs[1] = Tags(legs);
    refs[2] = Text("1");
    return g_patternTool.AddDartMovePick(C(), 2, refs);
  }
  int16_t PickSlash(int32_t s, const char* ratio) {
    CGeoRef refs[20];
    refs[4] = Tags({s});
    refs[5] = Text(ratio);
    return g_patternTool.AddDartMovePick(C(), 3, refs);
  }
  void Reset() { ASSERT_EQ(g_patternTool.AddDartMovePick(C(), 1, nullptr), 0); }
  CDartMoveRecord& Record() { return g_patternTool.m_dartTable.at(0); }
};

// A dart's legs that meet exactly: both inner points are the apex, the outer points
// the legs' other ends; a slash line's inner end is its end point when another
// element ends there (a slash drawn to an apex), else its start.
TEST_F(DartMovesTest, PicksRecordTheirPoints) {
  Line(1, 9, 20, 10, 10);   // first leg, drawn from its outer end
  Line(2, 10, 10, 11, 20);  // second leg
  Line(3, 16, 20, 16, 12);  // a slash line whose end nothing meets
  Line(4, 4, 20, 4, 12);    // a slash line drawn to where line 5 ends
  Line(5, 4, 12, 2, 5);
  Reset();
  ASSERT_EQ(PickDart(1, 2, "1"), 0);
  ASSERT_EQ(PickSlash(3, "2"), 0);
  ASSERT_EQ(PickSlash(4, "1"), 0);
  const CDartMoveRecord& r = Record();
  ASSERT_EQ(r.entryCount, 3);
  EXPECT_EQ(r.dartCount, 1);
  EXPECT_EQ(r.dartIndex[0], 0);
  EXPECT_NEAR(r.ratioSum, 4, kTol);
  struct Row {
    const char* name;
    size_t entry;
    FPoint outerA, innerA, outerB, innerB;
  };
  const Row rows[] = {
      {"dart", 0, {9, 20}, {10, 10}, {11, 20}, {10, 10}},
      {"free slash line: inner at its start", 1, {16, 12}, {16, 20}, {16, 12}, {16, 20}},
      {"slash line met at its end", 2, {4, 20}, {4, 12}, {4, 20}, {4, 12}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CDartMoveRecord::Entry& e = r.entries[row.entry];
    for (const auto& [got, want] : {std::pair{e.outerA, row.outerA}, std::pair{e.innerA, row.innerA},
                                    std::pair{e.outerB, row.outerB}, std::pair{e.innerB, row.innerB}}) {
      EXPECT_NEAR(got.x, want.x, kTol);
      EXPECT_NEAR(got.y, want.y, kTol);
    }
    EXPECT_EQ(r.origins[row.entry][0], e.outerA);
    EXPECT_EQ(r.origins[row.entry][1], e.innerA);
  }
  EXPECT_EQ(TaggedId(r.elements[0]), Id(1));
  EXPECT_EQ(TaggedId(r.elements[1]), Id(3));  // the dart's second leg is overwritten by the next pick
}

// A dart pick with one leg adds nothing: 1 while nothing is picked, 0 afterwards.
// Two darts and a slash line with ratios 1, 2 and 1 give 3 entries, 2 darts and a
// sum of 4.
TEST_F(DartMovesTest, PicksThatDoNotFitAndCounts) {
  Line(1, 9, 20, 10, 10);
  Line(2, 10, 10, 11, 20);
  Line(3, 13, 20, 14, 10);
  Line(4, 14, 10, 15, 20);
  Line(5, 18, 20, 18, 12);
  Reset();
  EXPECT_EQ(PickLegs({1}), 1);
  EXPECT_EQ(Record().entryCount, 0);
  ASSERT_EQ(PickDart(1, 2, "1"), 0);
  EXPECT_EQ(PickLegs({3}), 0);
  EXPECT_EQ(Record().entryCount, 1);
  ASSERT_EQ(PickDart(3, 4, "2"), 0);
  ASSERT_EQ(PickSlash(5, "1"), 0);
  EXPECT_EQ(Record().entryCount, 3);
  EXPECT_EQ(Record().dartCount, 2);
  EXPECT_NEAR(Record().ratioSum, 4, kTol);
  EXPECT_EQ(g_patternTool.AddDartMovePick(C(), 4, nullptr), 1);  // no such mode
  // A reset at the first size starts again from an empty record.
  Reset();
  EXPECT_EQ(Record().entryCount, 0);
  EXPECT_EQ(Record().ratioSum, 0.0f);
}

// The record's room: 20 entries of which 10 darts. A dart picked as the 20th entry
// keeps its second leg in the slot after it; picks beyond the room are refused and
// leave the record as it was.
TEST_F(DartMovesTest, PicksBeyondTheRecordsRoomAreRefused) {
  for (int32_t k = 0; k < 19; ++k) Line(k + 1, static_cast<float>(k), 20, static_cast<float>(k), 12);
  Line(30, 30, 20, 31, 10);
  Line(31, 31, 10, 32, 20);
  Reset();
  for (int32_t k = 0; k < 19; ++k) ASSERT_EQ(PickSlash(k + 1, "1"), 0);
  ASSERT_EQ(PickDart(30, 31, "1"), 0);
  EXPECT_EQ(Record().entryCount, 20);
  EXPECT_EQ(TaggedId(Record().elements[20]), Id(31));
  EXPECT_EQ(PickSlash(1, "1"), 0);  // the record is not empty: 0, nothing taken
  EXPECT_EQ(PickDart(30, 31, "1"), 0);
  EXPECT_EQ(Record().entryCount, 20);
  EXPECT_NEAR(Record().ratioSum, 20, kTol);

  Reset();
  for (int k = 0; k < CDartMoveRecord::kMaxDarts; ++k) ASSERT_EQ(PickDart(30, 31, "1"), 0);
  EXPECT_EQ(PickDart(30, 31, "1"), 0);
  EXPECT_EQ(Record().dartCount, CDartMoveRecord::kMaxDarts);
  EXPECT_EQ(Record().entryCount, CDartMoveRecord::kMaxDarts);
}

// A top edge with a dart of width 2 and a slash line, ratio 1 each: the move goes
// through, deletes the dart's first leg (and the cuts' copies of it) and empties the
// record. A move that cannot
// converge answers 1 and leaves the record as it was picked and the pattern as it was
// (the iteration works on a copy).
TEST_F(DartMovesTest, RatioMoveEmptiesTheRecordOnlyWhenItMoved) {
  Line(1, 0, 0, 20, 0);
  Line(2, 20, 0, 20, 20);
  Line(3, 20, 20, 11, 20);
  Line(4, 9, 20, 0, 20);
  Line(5, 0, 20, 0, 0);
  Line(6, 9, 20, 10, 10);
  Line(7, 10, 10, 11, 20);
  Line(8, 16, 20, 16, 12);
  const CGeoRef outline = Tags({1, 2, 3, 4, 5, 6, 7, 8});

  Reset();
  ASSERT_EQ(PickDart(6, 7, "1"), 0);
  ASSERT_EQ(PickSlash(8, "-0.9999"), 0);
  const CDartMoveRecord picked = Record();
  EXPECT_EQ(g_patternTool.MoveDartByRatio(C(), outline), 1);
  EXPECT_EQ(std::memcmp(&Record(), &picked, sizeof picked), 0);
  EXPECT_EQ(PointsOf(Id(2)), (std::vector<float>{20, 0, 20, 20}));

  Reset();
  ASSERT_EQ(PickDart(6, 7, "1"), 0);
  ASSERT_EQ(PickSlash(8, "1"), 0);
  ASSERT_EQ(g_patternTool.MoveDartByRatio(C(), outline), 0);
  EXPECT_EQ(Record().entryCount, 0);
  EXPECT_EQ(Record().dartCount, 0);
  EXPECT_EQ(Record().ratioSum, 0.0f);
  EXPECT_TRUE(PointsOf(Id(6)).empty());  // the closed dart's first leg is gone
  // ... and so are the copies of it the cuts made: of the two legs (each 10.05 long)
  // only the second is left.
  int legs = 0;
  for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n) {
    const std::vector<float> p = PointsOf(Id(n));
    if (p.size() == 4 && std::fabs(std::hypot(p[2] - p[0], p[3] - p[1]) - std::sqrt(101.0f)) < 0.01f) ++legs;
  }
  EXPECT_EQ(legs, 1);
  EXPECT_EQ(g_patternTool.MoveDartByRatio(C(), outline), 1);  // an emptied record moves nothing
}

// A move that finds nothing to move in any size answers 1 (the command fails) and
// leaves the pattern as it was: a dart narrower than 0.02, or a count outside 1 to 30.
TEST_F(DartMovesTest, DivisionMoveWithNothingToMoveFails) {
  Line(1, 20, 0, 20, 20);
  Line(2, 10, 10, 10.005f, 20);
  Line(3, 10, 10, 9.995f, 20);
  Line(4, 10, 10, 20, 10);
  Line(5, 20, 20, 10.005f, 20);
  Line(6, 10, 10, 12, 20);
  struct Row {
    const char* name;
    int32_t legA, legB;
    const char* count;
  };
  const Row rows[] = {{"dart too narrow", 2, 3, "2"}, {"no division line", 6, 3, "0.5"}, {"31 lines", 6, 3, "31"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int32_t before = data.GetMaxElementNumber();
    CGeoRef refs[20];
    refs[0] = Tags({1, 5, row.legA});
    refs[1] = Tags({4});
    refs[2] = Tags({row.legA, row.legB});
    refs[3] = Tags({1});
    refs[4] = Text(row.count);
    EXPECT_EQ(g_patternTool.MoveDart(C(), 3, refs), 1);
    EXPECT_EQ(data.GetMaxElementNumber(), before);
    EXPECT_EQ(PointsOf(Id(1)), (std::vector<float>{20, 0, 20, 20}));
  }
}

}  // namespace
