// The collision test at its tolerances, the problem pieces of a bed and the fabric
// outline narrowed by marks and limit lines.
#include <gtest/gtest.h>

#include <memory>

#include "marker/LayerParts.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "nesting/CollisionTest.h"
#include "nesting/tests/NestingKit.h"

using namespace nesting;

namespace {

// Tests an outline against the pieces of bed 1 and the bed's full fabric. The answer is 0 for
// clear, 1 for outside the fabric and 2 for overlapping a piece. Callers that do not care which
// pieces were hit leave `result` null, and a local list takes them.
int16_t Collide(int16_t mode, TestBed& bed, const Outline& moved, const CPlacedPieceList* exclude = nullptr,
                CPlacedPieceList* result = nullptr) {
  CPlacedPieceList pieces;
  GetPiecesOnFabric(bed.Layer(), 1, &pieces);
  float box[4];
  BoxOf(moved, box);
  const Outline fabric = bed.Fabric();
  CPlacedPieceList ignored;
  return TestPieceCollision(mode, pieces, moved.data(), int(moved.size()), box, fabric.data(), int(fabric.size()),
                            exclude, result ? result : &ignored);
}

TEST(PieceCollision, TolerancesAtTheFabricAndAtNeighbours) {
  struct Row {
    const char* name;
    Outline moved;
    int16_t mode0, mode1;
  };
  // The neighbour ends at x = 40. A piece starting at 39.95 cuts in by 0.05 and passes, while one
  // at 39.8 cuts in by 0.2 and is reported. The fabric is stricter: 0.008 outside passes and 0.02
  // does not, even when only one point is out.
  const Row rows[] = {
      {"touching a neighbour", Box(40, 20, 60, 40), 0, 0},
      {"cutting in by 0.05", Box(39.95f, 20, 59.95f, 40), 0, 0},
      {"cutting in by 0.2", Box(39.8f, 20, 59.8f, 40), 2, 2},
      {"wholly inside a neighbour", Box(25, 25, 35, 35), 2, 2},
      {"boxes apart", Box(40.02f, 60, 50, 70), 0, 0},
      {"edge on the fabric start", Box(0, 50, 10, 60), 0, 0},
      {"edge 0.008 outside the start", Box(-0.008f, 50, 10, 60), 0, 0},
      {"one point 0.02 outside", {{-0.02f, 50}, {10, 50}, {10, 60}, {0, 60}, {-0.02f, 50}}, 1, 0},
      {"beyond the upper selvedge", Box(100, 145, 110, 151), 1, 0},
      {"outside and overlapping", Box(-5, 25, 25, 30), 1, 2},
  };
  TestBed bed(150, 500);
  bed.Add(Box(20, 20, 40, 40));
  bed.Add(Box(300, 0, 320, 10), 2);  // another bed: never in the way
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The modes part ways at the fabric. Mode 0 answers 1 for a piece outside it, even if that
    // piece also overlaps a neighbour, as in the last row; mode 1 leaves the fabric out and
    // answers 2 there.
    EXPECT_EQ(Collide(0, bed, row.moved), row.mode0);
    EXPECT_EQ(Collide(1, bed, row.moved), row.mode1);
  }
  // This box lies wholly inside the piece on bed 2, yet it is clear because only the pieces of bed
  // 1 are gathered.
  EXPECT_EQ(Collide(0, bed, Box(305, 2, 315, 8)), 0);
}

// Right triangles laid along their diagonal, `gap` apart (the second above the first).
Outline LowerTriangle() { return {{10, 10}, {110, 10}, {10, 50}, {10, 10}}; }
Outline UpperTriangle(float gap) {
  // The diagonal runs by (-100, 40), so its unit normal is (40, 100) / 107.703. A gap of 0.2
  // shifts the triangle by about (0.074, 0.186); a gap of 0 leaves the two sharing the whole
  // diagonal.
  const float nx = 0.371391f * gap, ny = 0.928477f * gap;  // the diagonal's normal
  return {{110 + nx, 10 + ny}, {110 + nx, 50 + ny}, {10 + nx, 50 + ny}, {110 + nx, 10 + ny}};
}

// An L whose box centre lies outside it.
Outline LShape(float x, float y) {
  // The arms are 1 wide in a box of 10 by 10, so the box centre (5, 5) falls into the empty
  // corner. Two such copies share their edges without crossing, and a look at the box centre alone
  // would not show that they overlap.
  return Moved({{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}, {0, 0}}, x, y);
}

// Outlines touching along long edges, lying near the middle of a long selvedge or laid
// on copies of themselves: on the outline means within 0.01 cm of it, however long the
// edge, and a copy on a copy overlaps.
TEST(PieceCollision, LongEdgesAndCopies) {
  struct Row {
    const char* name;
    Outline placed, moved;  // placed: empty for none
    int16_t collision;      // of the moved piece, mode 0
    int listed;             // by CollectOverlappingPieces over both
  };
  // A copy on a copy lists 2 because both pieces are in the given list and each is a problem. The
  // strip beyond the selvedge lists 1, as it has no partner. The strips at mid-length and near the
  // start must get the same answer for the same distance of 0.2.
  const Row rows[] = {
      {"triangles touching along the diagonal", LowerTriangle(), UpperTriangle(0), 0, 0},
      {"triangles 0.02 apart", LowerTriangle(), UpperTriangle(0.02f), 0, 0},
      {"triangles 0.1 apart", LowerTriangle(), UpperTriangle(0.1f), 0, 0},
      {"triangles 0.2 apart", LowerTriangle(), UpperTriangle(0.2f), 0, 0},
      {"an L on an identical copy", LShape(200, 20), LShape(200, 20), 2, 2},
      {"an L on a copy 0.02 along", LShape(200, 20), LShape(200.02f, 20), 2, 2},
      {"a strip 0.2 inside the selvedge, mid-length", {}, Box(490, 0.2f, 510, 1.7f), 0, 0},
      {"a strip 0.2 inside the selvedge, near the start", {}, Box(20, 0.2f, 40, 1.7f), 0, 0},
      {"a strip 0.2 beyond the selvedge, mid-length", {}, Box(490, -0.2f, 510, 1.3f), 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestBed bed(150, 1000);
    CPlacedPieceList all, result;
    if (!row.placed.empty()) all.Add(bed.Add(row.placed));
    CPlacedPiece* moved = bed.Add(row.moved);
    all.Add(moved);
    // The moved piece is itself laid on the bed. Without excluding it, the test would find it
    // overlapping itself and answer 2 in each row.
    const Selection self{moved};
    EXPECT_EQ(Collide(0, bed, row.moved, &self), row.collision);
    EXPECT_EQ(CollectOverlappingPieces(bed.Layer(), 1, all, &result), row.listed);
  }
}

TEST(PieceCollision, ModeOneCollectsEveryPieceAndSkipsTheSelection) {
  TestBed bed(150, 500);
  CPlacedPiece* a = bed.Add(Box(20, 20, 40, 40));
  CPlacedPiece* b = bed.Add(Box(40, 20, 60, 40));
  bed.Add(Box(100, 20, 120, 40));
  // Spans x from 30 to 50, so it cuts into both touching pieces, whose common edge is at 40, and
  // stays clear of the third at 100.
  const Outline across = Box(30, 30, 50, 35);
  CPlacedPieceList found;
  EXPECT_EQ(Collide(1, bed, across, nullptr, &found), 2);
  ASSERT_EQ(found.GetCount(), 2);
  // The pieces are found in the order in which they were laid.
  EXPECT_EQ(found.GetAt(0), a);
  EXPECT_EQ(found.GetAt(1), b);

  CPlacedPieceList selection;
  selection.Add(a);
  selection.Add(b);
  // The moved selection is never in its own way, and mode 1 starts a fresh list.
  EXPECT_EQ(Collide(0, bed, across, &selection), 0);
  EXPECT_EQ(Collide(1, bed, across, &selection, &found), 0);
  EXPECT_EQ(found.GetCount(), 0);
}

TEST(ProblemPieces, PartnersAreCollectedOnceAndPiecesOffTheFabricToo) {
  TestBed bed(150, 500);
  CPlacedPiece* a = bed.Add(Box(20, 20, 40, 40));
  CPlacedPiece* b = bed.Add(Box(30, 30, 50, 50));
  CPlacedPiece* free = bed.Add(Box(100, 20, 120, 40));
  // Ends at x = 510 on a fabric 500 long, so it is a problem piece without touching another.
  CPlacedPiece* off = bed.Add(Box(490, 20, 510, 40));
  CPlacedPieceList given, result;
  given.Add(a);
  // Only `a` is given, but its partner `b` is collected with it although it was not asked about.
  EXPECT_EQ(CollectOverlappingPieces(bed.Layer(), 1, given, &result), 2);
  EXPECT_TRUE(result.Contains(a));
  EXPECT_TRUE(result.Contains(b));

  given.RemoveAll();
  for (CPlacedPiece* p : {a, b, free, off}) given.Add(p);
  // `a` and `b` each find the other and are still counted once: a, b and off make 3. The two
  // entries left by the previous call do not add to the count.
  EXPECT_EQ(CollectOverlappingPieces(bed.Layer(), 1, given, &result), 3);
  EXPECT_TRUE(result.Contains(off));
  EXPECT_FALSE(result.Contains(free));

  CPlacedPieceList none;
  EXPECT_EQ(CollectOverlappingPieces(bed.Layer(), 1, none, &result), 0);
}

void AddMark(CMarkerLayer& layer, int32_t bed, float x) {
  auto mark = std::make_unique<CLengthMark>();
  // m_kind holds the number of the bed the mark applies to, which is how the test below keeps a
  // mark of bed 2 out of the way.
  mark->m_kind = bed;
  mark->m_position = x;
  layer.GetLengthMarks().Insert(-1, std::move(mark));
}

TEST(NarrowFabric, MarksAndLimitLines) {
  struct Row {
    const char* name;
    float marks[3];  // bed 1; 0 for none
    float horizontal[3];
    float vertical;
    FPoint reference;
    float start, end, bottom, top;
  };
  // Among the marks 100, 300 and 50 with the reference at x = 150, the nearest below is 100 and
  // the nearest above is 300; 50 loses to 100. A mark exactly at the reference x counts as the
  // end. A value of -1 means no line. Lines at 120, 30 and 130 leave the band from 30 to 120
  // around y = 75.
  const Row rows[] = {
      {"nearest marks either side", {100, 300, 50}, {-1, -1, -1}, -1, {150, 75}, 100, 300, 0, 150},
      {"a mark at the reference x ends it", {100, 300, 0}, {-1, -1, -1}, -1, {100, 75}, 0, 100, 0, 150},
      {"vertical line after the piece", {0, 0, 0}, {-1, -1, -1}, 250, {150, 75}, 0, 250, 0, 150},
      {"vertical line before the piece", {0, 0, 0}, {-1, -1, -1}, 120, {150, 75}, 120, 500, 0, 150},
      {"a nearer mark wins over the line", {200, 0, 0}, {-1, -1, -1}, 250, {150, 75}, 0, 200, 0, 150},
      {"horizontal lines above and below", {0, 0, 0}, {120, 30, 130}, -1, {150, 75}, 0, 500, 30, 120},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestBed bed(150, 500);
    for (float m : row.marks)
      if (m > 0) AddMark(bed.Layer(), 1, m);
    // At 140 it is nearer to the reference than the mark at 100, so in the first row it would move
    // the start if beds were mixed up.
    AddMark(bed.Layer(), 2, 140);  // another bed's mark is no limit
    Outline fabric = bed.Fabric();
    NarrowFabricOutline(bed.Layer(), row.horizontal, row.vertical, 1, row.reference, fabric.data());
    // The outline runs from the lower end corner to the lower start, the upper start and the upper
    // end; point 4 repeats point 0 and has to move with it.
    EXPECT_FLOAT_EQ(fabric[1].x, row.start);
    EXPECT_FLOAT_EQ(fabric[2].x, row.start);
    EXPECT_FLOAT_EQ(fabric[0].x, row.end);
    EXPECT_FLOAT_EQ(fabric[3].x, row.end);
    EXPECT_EQ(fabric[4], fabric[0]);
    EXPECT_FLOAT_EQ(fabric[0].y, row.bottom);
    EXPECT_FLOAT_EQ(fabric[2].y, row.top);
  }
}

TEST(NarrowFabric, ParallelogramMovesTheReferenceAlongTheSkew) {
  TestBed bed(150, 500);
  bed.Layer().SetFabricShape(1);
  bed.Layer().SetSkewAngle(45);
  AddMark(bed.Layer(), 1, 100);
  AddMark(bed.Layer(), 1, 40);
  Outline fabric = bed.Fabric();
  ASSERT_NEAR(fabric[2].x, 150, 1e-3);
  // (200, 100) lies on the skew line through x = 100 at the lower selvedge: the mark at
  // 100 is its end, the one at 40 its start.
  const float lines[3] = {-1, -1, -1};
  // At 45 degrees a point shifts in x by as much as it rises. The reference (200, 100) therefore
  // goes back to 200 - 100 = 100 on the lower selvedge, and the marks are compared with that. The
  // upper corners lie 150 further along: 100 becomes 250 and 40 becomes 190. Compared at x = 200
  // directly, the mark at 100 would be taken as the start.
  NarrowFabricOutline(bed.Layer(), lines, -1, 1, FPoint{200, 100}, fabric.data());
  EXPECT_NEAR(fabric[0].x, 100, 1e-3);
  EXPECT_NEAR(fabric[3].x, 250, 1e-3);
  EXPECT_NEAR(fabric[1].x, 40, 1e-3);
  EXPECT_NEAR(fabric[2].x, 190, 1e-3);
  EXPECT_EQ(fabric[4], fabric[0]);
}

TEST(NarrowFabric, NothingToApplyLeavesTheOutline) {
  TestBed bed(150, 500);
  Outline fabric = bed.Fabric();
  const Outline before = fabric;
  const float lines[3] = {-1, -1, -1};
  NarrowFabricOutline(bed.Layer(), lines, -1, 1, FPoint{50, 50}, fabric.data());
  // Compared exactly: with no limit in force, the points must not even be recomputed with a
  // rounding difference.
  EXPECT_EQ(fabric, before);
}

}  // namespace
