// Expansion, components, composites and tags.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/Containers.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "testkit/EngineTestKit.h"

namespace {

using ExpandTest = EngineTest;

TEST_F(ExpandTest, KindsAndArrays) {
  const CGeoRef line = Line(0, 0, 3, 4);
  CExpansion x;
  e.Expand(line, x);
  ASSERT_EQ(x.kind, kGeomLine);
  EXPECT_EQ(x.CountWord(), 2);
  // A line expands to its start, unit direction and length: from (0, 0) to (3, 4) the length is 5
  // and the direction (3 / 5, 4 / 5).
  const float seg[5] = {0, 0, 0.6f, 0.8f, 5};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(x.points[i], seg[i], 1e-6);

  // A composite expands as its first component.
  const CGeoRef parts[2] = {line, Pt(9, 9)};
  e.Expand(e.MakeCompositeFromArray(parts, 2), x);
  EXPECT_EQ(x.kind, kGeomLine);
  EXPECT_NEAR(x.points[4], 5, 1e-6);

  // Start and end within 0.0001: a full circle about the third point.
  const CGeoRef s = Pt(5, 0), c = Pt(2, 0), z = Pt(5, 0.00005f);
  const CGeoRef arc = e.MakeArcThroughPoints(s, c, z);
  e.Expand(arc, x);
  ASSERT_EQ(x.kind, kGeomArc);
  // The centre is c and the radius its distance to s, 5 - 2 = 3. Equal start and end angles stand
  // for the full circle, not for an arc of no length.
  EXPECT_FLOAT_EQ(x.points[0], 2);
  EXPECT_FLOAT_EQ(x.points[2], 3);
  EXPECT_EQ(x.points[3], 0);
  EXPECT_EQ(x.points[4], 0);

  const float cp[6] = {0, 0, 1, 1, 2, 0};
  e.Expand(e.MakeCurve(cp, 3), x);
  ASSERT_EQ(x.kind, kGeomSmoothCurve);
  EXPECT_EQ(x.CountWord(), 3);
  EXPECT_EQ(x.points[6], 0);  // untrimmed: the fourth pair is 0, 0
  EXPECT_EQ(x.points[7], 0);

  // Kinds without geometry leave the arrays null and report the kind.
  e.Expand(CGeoRef{}, x);
  EXPECT_EQ(x.kind, 0);
  EXPECT_FALSE(x.HasArrays());
  const CGeoRef nested[1] = {e.MakeCompositeFromArray(parts, 2)};
  // Only one level is opened. The joined element's first member is itself a composite, so the
  // expansion reports that kind and has no arrays.
  e.Expand(e.JoinElements(CGeoRef{}, nested, 1), x);
  EXPECT_EQ(x.kind, kRefComposite);
  EXPECT_EQ(x.points, nullptr);
}

// One expansion used for element after element, its room growing, shrinking back to
// what it holds itself and taking arrays a caller put there, holds each time what
// a fresh ExpandElement gives, byte for byte.
TEST_F(ExpandTest, ReusedExpansionHoldsWhatAFreshOneGives) {
  // The dy shift gives the curves different coordinates, so values left over from an earlier row
  // cannot pass for the right ones.
  const auto curve = [&](int n, float dy) {
    std::vector<float> p;
    for (int i = 0; i < n; ++i) p.insert(p.end(), {float(i), float(i % 3) + dy});
    return e.MakeCurve(p.data(), int16_t(n));
  };
  const auto polyline = [&](int n) {
    std::vector<float> p;
    for (int i = 0; i < n; ++i) p.insert(p.end(), {float(i) * 2, float(i % 2)});
    const int16_t count = int16_t(n);
    return e.MakeElement(kGeomPolyline, &count, p.data());
  };
  struct Row {
    const char* what;
    CGeoRef element;
    // How many bytes of each array are compared. A curve of n points has n + 1 pairs of 8 bytes
    // because of its trims, a polyline just n, and a line or arc five floats, 20 bytes. Zero marks
    // the row without arrays.
    size_t countBytes, pointBytes;
  };
  // The order matters: large elements are followed by small ones and by an empty reference, so the
  // reused room has to grow, be used in part and be left unused in turn.
  const Row rows[] = {
      {"a curve larger than the room held inline", curve(40, 0), 4, 41 * 8},
      {"a point after it", Pt(7, 8), 4, 8},
      {"a line", Line(0, 0, 3, 4), 4, 20},
      {"a curve that fits inline", curve(3, 1), 4, 4 * 8},
      {"a larger curve than any before", curve(90, 2), 4, 91 * 8},
      {"a curve within the kept block", curve(35, 3), 4, 36 * 8},
      {"nothing", CGeoRef{}, 0, 0},
      {"a polyline", polyline(50), 4, 50 * 8},
      {"an arc", e.MakeArcThroughPoints(Pt(5, 0), Pt(0, 5), Pt(-5, 0)), 4, 20},
      {"a text", e.MakeText("LABEL", 5), TextRec::kSize, 8},
      {"a point again", Pt(-1, 2), 4, 8},
  };
  // Declared outside both loops, so that the second pass starts with whatever room the first one
  // left.
  CExpansion reused;
  for (int pass = 0; pass < 2; ++pass) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what);
      if (pass == 1) {
        // Arrays the caller put there are freed, not kept as room.
        reused.counts = AllocMem(64);
        reused.points = static_cast<float*>(AllocMem(64));
      }
      e.Expand(row.element, reused);
      // Starts at -1 and null, so a call that failed to write its outputs would not look like a
      // match.
      int16_t kind = -1;
      void* counts = nullptr;
      float* points = nullptr;
      e.ExpandElement(row.element, &kind, &counts, &points);
      EXPECT_EQ(reused.kind, kind);
      ASSERT_EQ(reused.HasArrays(), row.pointBytes > 0);
      // ASSERT, since memcmp below reads through these pointers.
      ASSERT_EQ(counts != nullptr && points != nullptr, row.pointBytes > 0);
      if (row.pointBytes > 0) {
        EXPECT_EQ(std::memcmp(reused.counts, counts, row.countBytes), 0);
        EXPECT_EQ(std::memcmp(reused.points, points, row.pointBytes), 0);
      }
      // ExpandElement hands its arrays over to the caller, unlike the expansion object, which
      // keeps its own.
      FreeMem(counts);
      FreeMem(points);
    }
  }
}

TEST_F(ExpandTest, GetComponents) {
  CGeoRef line = Line(0, 0, 1, 0);
  line.SetFlags(3);
  // Component numbers start at 1 and the range includes both ends. A single element counts as its
  // own component 1, and a range beyond it gives an empty reference.
  EXPECT_TRUE(e.GetComponents(line, 1, 1).IsEqual(line));
  EXPECT_EQ(e.GetComponents(line, 2, 1).kind, 0);
  EXPECT_EQ(e.GetComponents(CGeoRef{}, 1, 1).kind, 0);

  const CGeoRef parts[3] = {Pt(1, 1), line, Pt(2, 2)};
  CGeoRef comp = e.MakeCompositeFromArray(parts, 3);
  comp.aux = 77;
  comp.SetFlags(1);
  EXPECT_TRUE(e.GetComponents(comp, 2, 2).IsEqual(line));  // stored as it is, flags kept
  // Taken right before the call, so the new composite's first cell must be at this count plus 1.
  const int32_t before = e.GetCellCount();
  const CGeoRef tail = e.GetComponents(comp, 2, 3);
  EXPECT_EQ(tail.kind, kRefComposite);
  // The new composite takes over aux from the one it was cut from, but its flags start at 0.
  EXPECT_EQ(tail.count, 2);
  EXPECT_EQ(tail.aux, 77);
  EXPECT_EQ(tail.flags, 0);
  EXPECT_EQ(tail.poolIndex, before + 1);  // copies at the end of the pool
  EXPECT_TRUE(e.ReadRefCell(tail.poolIndex + 1).IsEqual(parts[2]));
  // A composite without members has no component 1, so the result is empty here too.
  EXPECT_EQ(e.GetComponents(e.MakeComposite(CGeoRef{}, nullptr, 0), 1, 1).kind, 0);
}

TEST_F(ExpandTest, AppendElement) {
  CGeoRef b = Pt(1, 1);
  b.SetFlags(2);
  // With one side empty, the other comes back as it is, flags included, and no composite is made
  // around it.
  EXPECT_TRUE(e.AppendElement(CGeoRef{}, b).IsEqual(b));
  EXPECT_TRUE(e.AppendElement(b, CGeoRef{}).IsEqual(b));

  CGeoRef second = Pt(1, 1);
  second.aux = 5;
  const CGeoRef pair = e.AppendElement(Pt(0, 0), second);
  EXPECT_EQ(pair.kind, kRefComposite);
  EXPECT_EQ(pair.count, 2);
  // The first point was given no aux, so the pair takes the one set on the second.
  EXPECT_EQ(pair.aux, 5);
  EXPECT_EQ(pair.flags, 0);

  // The last composite of the pool grows in place; an older one is copied first.
  const CGeoRef three = e.AppendElement(pair, Pt(2, 2));
  EXPECT_EQ(three.count, 3);
  EXPECT_NE(three.poolIndex, pair.poolIndex);  // a point was made after the pair
  // The inner call makes its own composite behind three, so three is copied before it grows. The
  // two points of that composite are added one by one and not as a nested member: 3 + 2 = 5.
  const CGeoRef four = e.AppendElement(three, e.AppendElement(Pt(3, 3), Pt(4, 4)));
  EXPECT_EQ(four.count, 5);
  // Appending a composite to itself reads the same cells that are being extended. As four is the
  // last composite in the pool, it grows where it is, and the old handle still covers the first
  // five cells.
  const CGeoRef five = e.AppendElement(four, four);
  EXPECT_EQ(five.poolIndex, four.poolIndex);
  EXPECT_EQ(five.count, 10);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Cells i and i + 5 must both hold the point (i, i), which shows that the original half
    // survived the append.
    ExpectNear(e.PointOf(e.ReadRefCell(five.poolIndex + i)), static_cast<float>(i), static_cast<float>(i));
    ExpectNear(e.PointOf(e.ReadRefCell(five.poolIndex + 5 + i)), static_cast<float>(i), static_cast<float>(i));
  }
}

TEST_F(ExpandTest, CompositeFlattening) {
  const CGeoRef a = Pt(0, 0), b = Pt(1, 0), c = Pt(2, 0);
  const CGeoRef ab[2] = {a, b};
  const CGeoRef inner = e.MakeCompositeFromArray(ab, 2);
  const CGeoRef joinedMembers[1] = {c};
  const CGeoRef joined = e.JoinElements(CGeoRef{}, joinedMembers, 1);
  CGeoRef head = Line(0, 0, 1, 1);
  head.aux = 12;
  const CGeoRef list[3] = {inner, joined, CGeoRef{}};
  // Composites in the list are opened, joined ones stay whole and empty references are dropped: 1
  // + 2 + 1 + 0 = 4 members. The aux comes from the head.
  const CGeoRef comp = e.MakeComposite(head, list, 3);
  ASSERT_EQ(comp.kind, kRefComposite);
  EXPECT_EQ(comp.aux, 12);
  ASSERT_EQ(comp.count, 4);  // head, a, b, the joined composite as one
  EXPECT_TRUE(e.ReadRefCell(comp.poolIndex + 1).IsEqual(a));
  EXPECT_TRUE(e.ReadRefCell(comp.poolIndex + 3).IsEqual(joined));

  // Only the empty reference is passed. The result is still of composite kind, but with count 0
  // and no cells in the pool.
  const CGeoRef none = e.MakeComposite(CGeoRef{}, list + 2, 1);
  EXPECT_EQ(none.kind, kRefComposite);
  EXPECT_EQ(none.count, 0);
  EXPECT_EQ(none.poolIndex, 0);
  EXPECT_EQ(CGeometryEngine::GetComponentCount(none), 0);

  // Joining keeps empty members but flattens only joined composites.
  const CGeoRef line = Line(0, 0, 2, 2);
  const CGeoRef members[3] = {line, CGeoRef{}, a};
  CGeoRef flaggedEmpty;
  flaggedEmpty.SetFlags(4);
  // An empty head adds no member but passes its flags on, so the count is 3 and not 4. The empty
  // member in the middle keeps its place.
  const CGeoRef j = e.JoinElements(flaggedEmpty, members, 3);
  ASSERT_EQ(j.kind, kRefJoined);
  EXPECT_EQ(j.count, 3);
  EXPECT_EQ(j.flags, 4);
  EXPECT_EQ(e.ReadRefCell(j.poolIndex + 1).kind, 0);
  const CGeoRef again[2] = {j, inner};
  // Here the roles are reversed: the joined element is opened into its 3 members and the composite
  // stays as one, 3 + 1 = 4.
  const CGeoRef j2 = e.JoinElements(CGeoRef{}, again, 2);
  EXPECT_EQ(j2.count, 4);
  EXPECT_TRUE(e.ReadRefCell(j2.poolIndex + 3).IsEqual(inner));
  // Without members there is nothing to join, and the head comes back with its flags.
  const CGeoRef nothing = e.JoinElements(flaggedEmpty, nullptr, 0);
  EXPECT_EQ(nothing.kind, 0);
  EXPECT_EQ(nothing.flags, 4);
}

TEST_F(ExpandTest, LinesFromPointChains) {
  const CGeoRef p[5] = {Pt(0, 0), Pt(1, 0), Pt(2, 0), Pt(5, 5), Pt(6, 5)};
  CGeoRef chainA = e.MakeCompositeFromArray(p, 3);
  chainA.aux = 1;
  const CGeoRef lone = e.MakeCompositeFromArray(p + 2, 1);
  CGeoRef chainB = e.MakeCompositeFromArray(p + 3, 2);
  chainB.aux = 2;
  const CGeoRef chains[3] = {chainA, lone, chainB};
  const CGeoRef joined = e.JoinElements(CGeoRef{}, chains, 3);
  // A chain of k points gives k - 1 lines: 3 points make 2, 2 make 1, and a lone point none. The
  // aux values 1 and 2 show which chain a result came from.
  const CGeoRef out = e.MakeLinesFromPointChains(joined);
  ASSERT_EQ(out.kind, kRefJoined);
  ASSERT_EQ(out.count, 2);  // the one-point chain is dropped
  const CGeoRef first = e.ReadRefCell(out.poolIndex);
  EXPECT_EQ(first.kind, kRefComposite);
  EXPECT_EQ(first.count, 2);
  EXPECT_EQ(first.aux, 1);
  const CGeoRef second = e.ReadRefCell(out.poolIndex + 1);
  EXPECT_EQ(second.count, 1);
  EXPECT_EQ(second.aux, 2);
  CExpansion x;
  e.Expand(e.GetComponents(first, 2, 2), x);  // shares the chain's point cells
  ASSERT_EQ(x.kind, kGeomLine);
  ExpectNear(x.First(), 1, 0);
  // The input has to be a joined element. A plain composite of points gives an empty reference,
  // even though it is a chain itself.
  EXPECT_EQ(e.MakeLinesFromPointChains(chainA).kind, 0);
}

TEST_F(ExpandTest, TagsMergeAndIds) {
  const FPoint p{0, 0};
  const CGeoRef t1 = e.MakeTaggedPoint(1, &p, &p, 0, 0, 101, "1");
  const CGeoRef t2 = e.MakeTaggedPoint(1, &p, &p, 0, 0, 102, "2");
  // Same id as t1 but another pattern text, to show that points are matched by id and not by
  // content.
  const CGeoRef t1Again = e.MakeTaggedPoint(1, &p, &p, 0, 7, 101, "other pattern");
  const CGeoRef first[2] = {Pt(1, 1), t1};
  const CGeoRef acc = e.MakeCompositeFromArray(first, 2);
  const CGeoRef add[4] = {t2, CGeoRef{}, t1Again, Pt(2, 2)};
  const CGeoRef merged = e.MergeTaggedPoints(acc, e.MakeCompositeFromArray(add, 4));
  ASSERT_EQ(merged.count, 4);  // point, t1, t2, point: t1Again and the empty one left out
  CPatternData* pattern = nullptr;
  int32_t id = 0;
  EXPECT_EQ(e.GetTagPoint(e.GetComponents(merged, 3, 3), &pattern, &id), 102);
  EXPECT_EQ(id, 102);
  // On a point without a tag the call returns 0 and clears the pattern, which still held the value
  // from the call before.
  EXPECT_EQ(e.GetTagPoint(Pt(0, 0), &pattern, &id), 0);
  EXPECT_EQ(pattern, nullptr);

  CIntArray ids;
  ids.Add(5);
  // Ids are added to what the array already holds, and the return value is the new total. The
  // untagged point and the empty reference add nothing.
  EXPECT_EQ(e.GetTagIds(e.MakeCompositeFromArray(add, 4), ids), 3);  // 5, 102, 101
  // A single tagged point works as well as a composite. Its id 102 is already listed, so the total
  // stays 3.
  EXPECT_EQ(e.GetTagIds(t2, ids), 3);
}

TEST_F(ExpandTest, CollectIntoCompositeBatches) {
  CGeoRef buffer[2];
  // An impossible fill and a collection that is not empty, so that the checks after mode 1 show
  // that it resets both.
  int16_t fill = -1;
  CGeoRef acc = Pt(0, 0);
  CGeoRef r;
  e.CollectIntoComposite(1, &r, &fill, 2, buffer, &acc);
  EXPECT_EQ(fill, 0);
  EXPECT_EQ(acc.kind, 0);
  for (int i = 1; i <= 5; ++i) {
    r = Pt(static_cast<float>(i), 0);
    // Mode 2 puts r into the buffer, which moves to the collection in batches of 2. After five
    // points, 4 are in the collection and 1 still waits in the buffer.
    e.CollectIntoComposite(2, &r, &fill, 2, buffer, &acc);
  }
  EXPECT_EQ(fill, 1);
  EXPECT_EQ(acc.count, 4);
  // In mode 3, r turns from input into output: the 4 collected points followed by the 1 left in
  // the buffer, in the order they were added.
  e.CollectIntoComposite(3, &r, &fill, 2, buffer, &acc);
  ASSERT_EQ(r.count, 5);
  for (int i = 0; i < 5; ++i)
    ExpectNear(e.PointOf(e.ReadRefCell(r.poolIndex + i)), static_cast<float>(i + 1), 0);
  EXPECT_EQ(acc.count, 4);  // mode 3 leaves the collection as it is
}

TEST_F(ExpandTest, RawCellsOfAnElement) {
  const CGeoRef parts[2] = {Pt(1, 1), Pt(2, 2)};
  const CGeoRef comp = e.MakeCompositeFromArray(parts, 2);
  const CGeoRef other = Pt(7, 7);
  // Rewrites the composite's second cell in the pool. The handle comp does not change, yet reading
  // through it gives the new member.
  e.SetComponent(comp, 2, other);
  CGeoRef got[2];
  e.ReadElementCells(comp, 1, got, 2);
  EXPECT_TRUE(got[0].IsEqual(parts[0]));
  EXPECT_TRUE(got[1].IsEqual(other));
}

}  // namespace
