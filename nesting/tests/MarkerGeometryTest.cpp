// The marker geometry services: the piece under the pointer, lines clipped to the
// fabric, box sides, moves across the placement grid, points on a segment, outline
// offsets and a half piece unfolded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"

#include "marker/LayerParts.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "nesting/MarkerGeometry.h"
#include "nesting/tests/NestingKit.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "testkit/InstanceSamples.h"

using namespace nesting;

namespace {

TEST(PieceAtPoint, StrictBoxThenOutline) {
  TestBed bed(150, 500);
  CPlacedPiece* square = bed.Add(Box(10, 10, 20, 20));
  CPlacedPiece* triangle = bed.Add({{30, 10}, {40, 10}, {30, 20}, {30, 10}});
  CPlacedPiece* beside = bed.Add(Box(50, 160, 60, 170));
  bed.Add(Box(70, 10, 80, 20), 2);
  struct Row {
    const char* name;
    FPoint p;
    CPlacedPiece* expected;
  };
  const Row rows[] = {
      {"inside", {15, 15}, square},
      {"on the box edge", {10, 15}, nullptr},
      {"in the box, outside the outline", {38, 18}, nullptr},
      {"in the triangle", {32, 12}, triangle},
      {"beside the fabric", {55, 165}, beside},
      {"a piece of another bed", {75, 15}, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FindPieceAtPoint(row.p, bed.Layer(), 1), row.expected);
  }
  TestBed empty(150, 500);
  EXPECT_EQ(FindPieceAtPoint(FPoint{15, 15}, empty.Layer(), 1), nullptr);
}

TEST(ClipToFabric, AcrossTheWholeFabric) {
  TestBed bed(150, 500);
  const Outline fabric = bed.Fabric();
  FPoint line[2] = {{-10, 50}, {600, 50}};
  EXPECT_EQ(ClipSegmentToFabric(fabric.data(), 5, line), 1);
  EXPECT_EQ(line[0], (FPoint{0, 50}));
  EXPECT_EQ(line[1], (FPoint{500, 50}));
  // Through the corner at the origin: the two crossings there are one.
  FPoint diagonal[2] = {{-10, -10}, {160, 160}};
  EXPECT_EQ(ClipSegmentToFabric(fabric.data(), 5, diagonal), 1);
  EXPECT_NEAR(diagonal[0].x, 0, 1e-4);
  EXPECT_NEAR(diagonal[0].y, 0, 1e-4);
  EXPECT_NEAR(diagonal[1].x, 150, 1e-3);
  EXPECT_NEAR(diagonal[1].y, 150, 1e-3);
  // Ending inside: one crossing, left as it was.
  FPoint half[2] = {{-10, 50}, {100, 50}};
  EXPECT_EQ(ClipSegmentToFabric(fabric.data(), 5, half), 0);
  EXPECT_EQ(half[1], (FPoint{100, 50}));
  EXPECT_EQ(ClipSegmentToFabric(fabric.data(), 4, line), -1);
}

TEST(BoxSide, ToleranceOfOneHundredth) {
  struct Row {
    const char* name;
    int16_t side;
    float a[4];
    int16_t expected;
    float difference;
  };
  const float b[4] = {0, 0, 10, 10};
  const Row rows[] = {
      {"top within the tolerance", 1, {0, 0, 10, 10.005f}, 0, 0.005f},
      {"top beyond", 1, {0, 0, 10, 10.02f}, 1, 0.02f},
      {"left beyond", 0, {-0.5f, 0, 10, 10}, 1, -0.5f},
      {"left inside", 0, {0.5f, 0, 10, 10}, -1, 0.5f},
      {"right inside", 2, {0, 0, 9.9f, 10}, -1, -0.1f},
      {"bottom beyond", 3, {0, -1, 10, 10}, 1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    float d = 99;
    EXPECT_EQ(CompareBoxSide(row.side, row.a, b, &d), row.expected);
    EXPECT_NEAR(d, row.difference, 1e-5);
  }
}

TEST(GridOffset, FamiliesAndModes) {
  CPlacementRules rules;
  const float spacing = 5;
  rules.SetRotations(1, 0, 2, 90);
  rules.SetSpacings(1, &spacing);
  rules.SetSpacings2(1, &spacing);
  const FPoint p{10, 20};
  FPoint out{};
  struct Row {
    int16_t mode;
    FPoint expected;
  };
  const Row rows[] = {{1, {10, 21}}, {2, {12, 20}}, {3, {12, 21}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    EXPECT_EQ(OffsetOnPlacementGrid(&rules, row.mode, p, 1, 2, &out), 0);
    EXPECT_EQ(out, row.expected);
  }
  // Vertical first, horizontal second: (x + d1, y + d2).
  rules.SetRotations(2, 90, 1, 0);
  OffsetOnPlacementGrid(&rules, 3, p, 1, 2, &out);
  EXPECT_EQ(out, (FPoint{11, 22}));
  // An angled first family moves to the shifted line's intercept; with a horizontal
  // second family both lines cross at the moved node.
  rules.SetRotations(0, 45, 1, 0);
  OffsetOnPlacementGrid(&rules, 1, p, 1, 2, &out);
  EXPECT_NEAR(out.x, 10 - 20 + 1, 1e-4);
  EXPECT_FLOAT_EQ(out.y, 20);
  OffsetOnPlacementGrid(&rules, 3, p, 1, 2, &out);
  EXPECT_NEAR(out.x, 11 + 2, 1e-3);  // on y = 22, the 45-degree line through (-9, 0)
  EXPECT_NEAR(out.y, 22, 1e-3);
  // The grid switched off moves nothing.
  rules.SetFlag(0);
  OffsetOnPlacementGrid(&rules, 3, p, 1, 2, &out);
  EXPECT_EQ(out, p);
  EXPECT_EQ(OffsetOnPlacementGrid(nullptr, 1, p, 1, 2, &out), 0);
  EXPECT_EQ(out, p);
}

TEST(PointOnSegment, EndsBetweenAndOutside) {
  const FPoint a{0, 0}, b{10, 0};
  struct Row {
    FPoint p;
    int16_t expected;
  };
  const Row rows[] = {{{5, 0}, 1}, {{0.005f, 0}, 2}, {{9.995f, 0}, 3}, {{-1, 0}, 0}, {{11, 0}, 0},
                      {{10.0005f, 0}, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.p);
    EXPECT_EQ(ClassifyPointOnSegment(row.p, a, b), row.expected);
  }
}

}  // namespace

namespace {

TEST(OutlineOffset, MitredCornersAndParallelNeighbours) {
  Outline square = Box(0, 0, 10, 10);
  ASSERT_EQ(OffsetClosedOutline(int(square.size()), square.data(), -1), 0);
  const Outline grown = Box(-1, -1, 11, 11);
  for (size_t i = 0; i < square.size(); ++i) {
    EXPECT_NEAR(square[i].x, grown[i].x, 1e-4) << i;
    EXPECT_NEAR(square[i].y, grown[i].y, 1e-4) << i;
  }
  Outline inward = Box(0, 0, 10, 10);
  ASSERT_EQ(OffsetClosedOutline(int(inward.size()), inward.data(), 2), 0);
  EXPECT_NEAR(inward[0].x, 2, 1e-4);
  EXPECT_NEAR(inward[2].y, 8, 1e-4);
  // A point in the middle of an edge: the engine joins the collinear neighbours at
  // their shared end.
  Outline straight = {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  ASSERT_EQ(OffsetClosedOutline(int(straight.size()), straight.data(), -1), 0);
  EXPECT_NEAR(straight[1].x, 5, 1e-4);
  EXPECT_NEAR(straight[1].y, -1, 1e-4);
  // An edge turning straight back along its neighbour: parallel offsets never cross.
  Outline spike = {{0, 0}, {10, 0}, {10, 10}, {10, 5}, {0, 10}, {0, 0}};
  const Outline before = spike;
  EXPECT_EQ(OffsetClosedOutline(int(spike.size()), spike.data(), -1), 1);
  EXPECT_EQ(spike, before);
}

}  // namespace

namespace {

std::unique_ptr<CShape> LineShape(int32_t id, FPoint a, FPoint b, int16_t type = kGeomLine) {
  auto shape = std::make_unique<CShape>();
  shape->m_id = id;
  const float p[] = {a.x, a.y, b.x, b.y};
  const int16_t n = 2;
  EXPECT_EQ(shape->SetGeometry(type, p, &n), 0);
  return shape;
}

// The right half of a 10 x 10 square folded at x = 0: bottom 5, right 6, top 7 (the
// top a polyline), the fold line `foldId` on the left; the bottom edge is part of the
// outline by its link, which names the right edge and the fold line.
void HalfSquare(CShapeGroup& group, int32_t foldId, int16_t foldType = kGeomLine) {
  auto bottom = LineShape(5, {0, 0}, {5, 0});
  uint8_t link[LinkRec::kSize39] = {};
  RecSetI32(link, 0, 6);
  RecSetI32(link, 4, foldId);
  bottom->SetLink(kLinkOutline, link);
  group.AddShape(std::move(bottom));
  group.AddShape(LineShape(6, {5, 0}, {5, 10}));
  group.AddShape(LineShape(7, {5, 10}, {0, 10}, kGeomPolyline));
  auto fold = LineShape(foldId, {0, 10}, {0, 0}, foldType);
  fold->SetLink(kLinkOutline, link);
  group.AddShape(std::move(fold));
}

const CShape* WithId(const CShapeGroup& group, int32_t id) {
  for (int i = 0; i < group.GetShapeCount(); ++i)
    if (group.GetShape(i)->m_id == id) return group.GetShape(i);
  return nullptr;
}

TEST(Unfold, CopiesNumberedFromTheNextFreeBlock) {
  struct Row {
    int32_t foldId;
    int32_t block;
  } rows[] = {{123, 1000}, {-123, 1000}, {950, 2000}, {1900, 3000}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.foldId);
    CShapeGroup group;
    HalfSquare(group, std::abs(row.foldId));
    CIntArray stale;
    stale.Add(1);
    group.SetIdList(1, stale);
    ASSERT_EQ(UnfoldPiece(group, row.foldId), UnfoldResult::kUnfoldDone);
    // Three mirrored edges, no copy of the fold line.
    EXPECT_EQ(group.GetShapeCount(), 7);
    EXPECT_EQ(WithId(group, std::abs(row.foldId) + row.block), nullptr);
    const CShape* bottom = WithId(group, 5 + row.block);
    ASSERT_NE(bottom, nullptr);
    float box[4];
    ASSERT_TRUE(bottom->GetBoundingBox(box));
    EXPECT_NEAR(box[0], -5, 1e-4);
    EXPECT_NEAR(box[2], 0, 1e-4);
    ASSERT_NE(WithId(group, 7 + row.block), nullptr);
    EXPECT_EQ(WithId(group, 7 + row.block)->GetType(), kGeomPolyline);
    // The copy's link names the copied right edge; the fold line keeps its id.
    HeapBlock<void> link;
    ASSERT_EQ(bottom->GetLink(link.out()), kLinkOutline);
    EXPECT_EQ(RecI32(static_cast<uint8_t*>(link.get()), 0), 6 + row.block);
    EXPECT_EQ(RecI32(static_cast<uint8_t*>(link.get()), 4), std::abs(row.foldId));
    EXPECT_FALSE(IsLinkKind(WithId(group, std::abs(row.foldId))->GetLinkKind()));
    // The outline of the whole square, chained anew; list 1 emptied.
    CIntArray ids;
    EXPECT_EQ(group.GetIdList(1, ids), 0);
    EXPECT_EQ(group.GetIdList(2, ids), 6);
  }
}

TEST(Unfold, IdsInRecordsMoveIntoTheBlock) {
  CShapeGroup group;
  HalfSquare(group, 123);
  auto notch = std::make_unique<CShape>();
  notch->m_id = 8;
  MakeMark37(*notch, 2, 0, 5, 0);
  group.AddShape(std::move(notch));
  auto fill = std::make_unique<CShape>();
  fill->m_id = 9;
  MakeFill(*fill, 2, 5, {5, 6, 7, 123});
  group.AddShape(std::move(fill));
  ASSERT_EQ(UnfoldPiece(group, 123), UnfoldResult::kUnfoldDone);

  const CShape* notchCopy = WithId(group, 1008);
  ASSERT_NE(notchCopy, nullptr);
  const auto* mark = static_cast<const uint8_t*>(notchCopy->GetGeomDataPtr());
  EXPECT_EQ(RecI32(mark, Mark37Rec::kId1), 1005) << "its edge is the mirrored bottom";
  EXPECT_EQ(RecI32(mark, Mark37Rec::kId2), 1008);
  float at[2];
  ASSERT_EQ(notchCopy->GetPoints(at), 1);
  EXPECT_NEAR(at[0], -2, 1e-4);
  const CShape* fillCopy = WithId(group, 1009);
  ASSERT_NE(fillCopy, nullptr);
  const auto* ids = static_cast<const uint8_t*>(fillCopy->GetGeomDataPtr());
  const int32_t expected[] = {1005, 1006, 1007, 123};
  for (size_t k = 0; k < 4; ++k) EXPECT_EQ(RecI32(ids, FillRec::kIds + k * 4), expected[k]) << k;
  // The originals keep their ids.
  EXPECT_EQ(RecI32(static_cast<const uint8_t*>(WithId(group, 8)->GetGeomDataPtr()), Mark37Rec::kId1), 5);
}

TEST(Unfold, NothingToUnfoldAndFailure) {
  CShapeGroup empty;
  EXPECT_EQ(UnfoldPiece(empty, 1), UnfoldResult::kNothingToUnfold);

  CShapeGroup noSuchId;
  HalfSquare(noSuchId, 123);
  EXPECT_EQ(UnfoldPiece(noSuchId, 124), UnfoldResult::kNothingToUnfold);
  EXPECT_EQ(noSuchId.GetShapeCount(), 4);

  // A fold line of another kind: left as it was.
  CShapeGroup point;
  HalfSquare(point, 123);
  auto mark = std::make_unique<CShape>();
  mark->m_id = 200;
  const float p[] = {0, 5};
  const int16_t one = 1;
  ASSERT_EQ(mark->SetGeometry(kGeomPoint, p, &one), 0);
  point.AddShape(std::move(mark));
  EXPECT_EQ(UnfoldPiece(point, 200), UnfoldResult::kNothingToUnfold);
  EXPECT_EQ(point.GetShapeCount(), 5);

  // A lone edge and its mirror image make no closed outline.
  CShapeGroup open;
  open.AddShape(LineShape(1, {0, 0}, {5, 3}));
  open.AddShape(LineShape(2, {0, -2}, {0, 8}));
  EXPECT_EQ(UnfoldPiece(open, 2), UnfoldResult::kUnfoldFailed);
  EXPECT_EQ(open.GetShapeCount(), 3);
}

}  // namespace
