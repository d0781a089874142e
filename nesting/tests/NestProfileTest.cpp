// The fabric profile: the valley and its rectangle, splicing laid pieces in, the
// reductions (collapse, closing narrow valleys, merging level bands) and the pocket's
// anchors on the free-fabric outline.
#include <gtest/gtest.h>

#include "base/GeomKernel.h"
#include "marker/PlacedPiece.h"
#include "nesting/NestProfile.h"
#include "nesting/tests/NestingKit.h"

using namespace nesting;

namespace {

// Feeds hand-made profiles to the profile routines and compares the resulting bands, valleys and
// pockets. A profile is a list of bands {x, y0, y1} running from y 0 to the fabric width, where x
// is how far the laid pieces reach. SelectValley picks the band to fill next and builds its
// pocket, UpdateProfile splices laid bands in and then simplifies, and CloseProfileSegment raises
// a single band. Band numbers count from 1 throughout. Profiles are compared exactly, without a
// tolerance.
constexpr float kW = 150;

// Splits the width evenly among the given x values: Bands({40, 30}) gives {40, 0, 75} and {30, 75,
// 150}. The list must not be empty, as its size is a divisor and the last band is accessed.
Profile Bands(std::initializer_list<float> xs) {
  Profile p;
  const float step = kW / static_cast<float>(xs.size());
  float y = 0;
  for (float x : xs) {
    p.push_back({x, y, y + step});
    y += step;
  }
  // The last edge is set to the width itself, so rounding in the summed steps cannot leave a gap
  // or an overhang at the top.
  p.back().y1 = kW;
  return p;
}

// The free-fabric outline in normal form around a frontier given bottom to top, as
// (x, y) points: far-end corner, the bottom edge, the frontier, the top edge, closed.
std::vector<FPoint> FreeOutline(std::initializer_list<FPoint> frontier) {
  std::vector<FPoint> r{{kNestFarEnd, 0}};
  for (const FPoint& f : frontier) r.push_back(f);
  r.push_back({kNestFarEnd, kW});
  r.push_back(r.front());
  return r;
}

// The valley is the band with the smallest x, the first one on a tie. Its rectangle holds the x of
// the band below, y0, the x of the band above and y1, with the valley's own x standing in where
// the fabric ends. For {50, 45, 30, 60} the third band gives 45, 75, 60, 112.5. In these rows
// mirror is 1 when the valley lies at the top edge below another band, or when its upper side is
// the higher one.
TEST(NestProfile, ValleyChoiceAndMirror) {
  struct Row {
    const char* name;
    Profile bands;
    int valley;
    int mirror;
    float rect[4];
  };
  const Row rows[] = {
      {"one band", Bands({20}), 1, 0, {20, 0, 20, kW}},
      {"two, lower first", Bands({20, 30}), 1, 0, {20, 0, 30, 75}},
      {"two, lower last", Bands({40, 30}), 2, 1, {40, 75, 30, kW}},
      {"middle valley, level sides", Bands({50, 30, 50}), 2, 0, {50, 50, 50, 100}},
      {"middle valley, higher upper side", Bands({50, 30, 60}), 2, 1, {50, 50, 60, 100}},
      {"last of three", Bands({50, 40, 30}), 3, 1, {40, 100, 30, kW}},
      {"four equal", Bands({40, 40, 40, 40}), 1, 0, {40, 0, 40, 37.5f}},
      {"third of four, lower left of it", Bands({50, 45, 30, 60}), 3, 1, {45, 75, 60, 112.5f}},
      {"third of four, level neighbours", Bands({50, 60, 30, 60}), 3, 0, {60, 75, 60, 112.5f}},
      {"last of four", Bands({50, 45, 40, 20}), 4, 1, {40, 112.5f, 20, kW}},
  };
  // A plain frontier at x 0 is enough, since only the valley is checked here and not the pocket.
  const std::vector<FPoint> free = FreeOutline({{0, 0}, {0, kW}});
  const NestFrame frame{kW, kNestFarEnd, 500};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Valley v;
    std::vector<FPoint> pocket;
    SelectValley(1, row.bands, v, pocket, free, frame);
    EXPECT_EQ(row.valley, v.number);
    EXPECT_EQ(row.mirror, v.mirror);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(row.rect[i], v.rect[i]) << "rect " << i;
  }
}

TEST(NestProfile, PocketAnchorsOnTheFreeOutline) {
  const NestFrame frame{kW, kNestFarEnd, 500};
  // Frontier: a step at x 30 below y 60, x 50 above it.
  const std::vector<FPoint> free = FreeOutline({{30, 0}, {30, 60}, {50, 60}, {50, kW}});
  const int n = static_cast<int>(free.size());
  Valley v;
  v.number = 1;
  // With 2 as the first argument the rectangle is taken as given, so it is filled in by hand. Its
  // lower corner at y 0.05 matches no vertex exactly, yet the pocket has to start from the bottom
  // one, (30, 0).
  v.rect[0] = 30, v.rect[1] = 0.05f, v.rect[2] = 50, v.rect[3] = 60;  // lower corner below 0.1
  std::vector<FPoint> pocket;
  ASSERT_EQ(6, SelectValley(2, Bands({30, 50}), v, pocket, free, frame)) << "vertices 2 to 4, and 4 more";
  EXPECT_EQ((FPoint{kNestFarEnd, 0}), pocket[0]);
  EXPECT_EQ(free[1], pocket[1]) << "anchored at vertex 2";
  EXPECT_EQ(free[3], pocket[3]) << "(50, 60) is the upper corner itself";
  EXPECT_EQ((FPoint{kNestFarEnd, 60}), pocket[4]);
  EXPECT_EQ(pocket.front(), pocket.back());

  // The same case at the top edge: y 149.95 is 0.05 short of the width and has to find the vertex
  // (50, 150).
  v.rect[0] = 30, v.rect[1] = 60, v.rect[2] = 50, v.rect[3] = kW - 0.05f;  // upper corner near W
  ASSERT_GT(SelectValley(2, Bands({30, 50}), v, pocket, free, frame), 0);
  EXPECT_EQ(free[static_cast<size_t>(n) - 3], pocket[pocket.size() - 3]) << "anchored at vertex n-2";
  EXPECT_EQ((FPoint{kNestFarEnd, 60}), pocket[0]) << "the lower anchor is the step's corner";

  // Mirroring replaces y by 150 - y. The pocket between y 60 and 150 comes out between 0 and 90,
  // so the old top edge is now the bottom one.
  v.mirror = 1;
  ASSERT_GT(SelectValley(2, Bands({30, 50}), v, pocket, free, frame), 0);
  EXPECT_EQ((FPoint{kNestFarEnd, 0}), pocket[0]) << "mirrored: the open side at the bottom";
  EXPECT_EQ(pocket.front(), pocket.back());
  float area = 0;
  int orientation = 0;
  CalcPolygonArea(pocket.data(), static_cast<int>(pocket.size()), &area, &orientation);
  // The area is the same as without mirroring, length times 90, which shows that the flip lost no
  // vertex and distorted nothing.
  EXPECT_NEAR((kNestFarEnd - 50) * (kW - 60), area, 1.0f);

  // The rectangle's corner is now at x -5, left of the whole outline, so there is no vertex to
  // anchor on and the result is 0 points.
  v.rect[0] = -5, v.rect[1] = 20;  // no vertex left of and below the corner
  v.mirror = 0;
  EXPECT_EQ(0, SelectValley(2, Bands({30, 50}), v, pocket, free, frame));
}

TEST(NestProfile, ListExtremes) {
  TestBed bed(kW, 500);
  CPlacedPiece* a = bed.Add(Box(0, 0, 10, 40));
  CPlacedPiece* b = bed.Add(Box(0, 50, 30, 55));
  Selection list{a, nullptr, b};
  // One value per code, largest before smallest: width 30 and 10, height 40 and 5, area 10 * 40 =
  // 400 and 30 * 5 = 150. The codes must run on from 1 in this order, as code - 1 is the index.
  // The null entry in the list must be passed over.
  const float expected[] = {30, 10, 40, 5, 400, 150};
  for (int code = kLargestWidth; code <= kSmallestArea; ++code) {
    float v = -1;
    EXPECT_EQ(0, GetListExtreme(list, code, &v));
    EXPECT_FLOAT_EQ(expected[code - 1], v) << "code " << code;
  }
  Selection empty{};
  float v = -1;
  EXPECT_EQ(1, GetListExtreme(empty, kLargestWidth, &v));
  // With no piece in the list the status is 1 and the output is left untouched.
  EXPECT_EQ(-1, v);
}

// Each row splices one band in and then lets the reductions run, so the expected profile shows
// both effects. In the row with the 20 wide valley, the piece covers y 60 to 75 at x 30 and leaves
// a strip 5 wide at x 20. That strip is narrower than the lowest piece and rises to 30, while the
// whole valley, exactly 20 wide, stays open.
TEST(NestProfile, SplicingAndReductions) {
  TestBed bed(kW, 500);
  const NestFrame frame{kW, kNestFarEnd, 500};
  // Widest remaining piece 72 (q = 6), lowest 20.
  Selection remaining{bed.Add(Box(0, 0, 72, 20)), bed.Add(Box(0, 0, 30, 30))};
  struct Row {
    const char* name;
    Profile before;
    int valley;
    Profile added;
    Profile after;
  };
  const Row rows[] = {
      {"spread 5 below q collapses", {{10, 0, 75}, {10, 75, kW}}, 1, {{15, 0, 75}}, {{15, 0, kW}}},
      {"a short piece takes the valley's x", {{10, 0, 75}, {40, 75, kW}}, 1, {{5, 0, 30}}, {{10, 0, 75}, {40, 75, kW}}},
      {"a higher piece keeps the overlap", {{10, 0, 75}, {40, 75, kW}}, 1, {{60, 0, 90}},
       {{60, 0, 90}, {40, 90, kW}}},
      {"a valley lower than the smallest height closes", {{50, 0, 60}, {20, 60, 75}, {70, 75, kW}}, 2,
       {{30, 60, 72}}, {{50, 0, 75}, {70, 75, kW}}},
      {"a valley as wide as the smallest height stays", {{50, 0, 60}, {20, 60, 80}, {70, 80, kW}}, 2,
       {{30, 60, 75}}, {{50, 0, 60}, {30, 60, 80}, {70, 80, kW}}},
      {"bands 40 and 40.9 merge at 40.9", {{10, 0, 75}, {40.9f, 75, kW}}, 1, {{40, 0, 75}}, {{40.9f, 0, kW}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // UpdateProfile changes the profile in place, so it works on a copy and the row stays const.
    Profile p = row.before;
    EXPECT_EQ(0, UpdateProfile(remaining, 1, row.valley, row.added, p, frame));
    EXPECT_EQ(row.after, p);
  }
  // Status 1 means that there was nothing to do: no band to splice in, or no remaining piece to
  // measure the reductions by.
  Profile p = Bands({10, 20});
  EXPECT_EQ(1, UpdateProfile(remaining, 1, 1, {}, p, frame)) << "nothing added";
  Selection none{};
  EXPECT_EQ(1, UpdateProfile(none, 1, 1, {{50, 0, 20}}, p, frame)) << "no piece left";
  Profile one = Bands({10});
  EXPECT_EQ(1, UpdateProfile(remaining, 2, 1, {}, one, frame)) << "a single band cannot close";
  // With 2 as the first argument the valley is closed without a laid piece. The band at 10 rises
  // to 50 although it is 75 wide, and the two level bands become one.
  Profile two = Bands({10, 50});
  EXPECT_EQ(0, UpdateProfile(remaining, 2, 1, {}, two, frame));
  EXPECT_EQ((Profile{{50, 0, kW}}), two);
}

// A band is raised to its nearer higher side and joined with it, never lowered. In {50, 10, 30}
// the valley is 40 below one side and 20 below the other, so it goes to 30 and the upper band
// grows to y 50 to 150. In {10, 20, 30} only the side at 30 is higher. Status 1 goes with a band
// that has no higher neighbour, and the profile is then unchanged.
TEST(NestProfile, ClosingOneBand) {
  struct Row {
    const char* name;
    Profile before;
    int number;
    int16_t status;
    Profile after;
  };
  const Row rows[] = {
      {"number 0 does nothing", Bands({10, 20}), 0, 0, Bands({10, 20})},
      {"last sticking out", Bands({10, 20}), 2, 1, Bands({10, 20})},
      {"last below its neighbour", Bands({20, 10}), 2, 0, {{20, 0, kW}}},
      {"first sticking out", Bands({30, 20}), 1, 1, Bands({30, 20})},
      {"first raised to the second", Bands({10, 20}), 1, 0, {{20, 0, kW}}},
      {"a peak stays", Bands({10, 30, 20}), 2, 1, Bands({10, 30, 20})},
      {"valley nearer its upper side", Bands({50, 10, 30}), 2, 0, {{50, 0, 50}, {30, 50, kW}}},
      {"valley nearer its lower side", Bands({30, 10, 50}), 2, 0, {{30, 0, 100}, {50, 100, kW}}},
      {"valley with level sides", Bands({30, 10, 30}), 2, 0, {{30, 0, kW}}},
      {"step up", Bands({10, 20, 30}), 2, 0, {{10, 0, 50}, {30, 50, kW}}},
      {"step down", Bands({30, 20, 10}), 2, 0, {{30, 0, 100}, {10, 100, kW}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Profile p = row.before;
    EXPECT_EQ(row.status, CloseProfileSegment(row.number, p));
    EXPECT_EQ(row.after, p);
  }
}

}  // namespace
