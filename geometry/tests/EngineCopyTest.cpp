// Copies, geometry comparison and points on elements.
#include <gtest/gtest.h>

#include <vector>

#include "testkit/EngineTestKit.h"
#include "base/GeomKernel.h"
#include "pattern/PrimRecords.h"
#include "pattern/ShapeGeom.h"

namespace {

using CopyTest = EngineTest;

// A shared cell would show at once: the copy's start is overwritten through its pool index, after
// which the original must still begin at (0, 0) and the two must no longer compare as equal.
TEST_F(CopyTest, CloneSharesNoCells) {
  const CGeoRef line = Line(0, 0, 4, 0);
  const CGeoRef copy = e.CloneElement(line);
  ASSERT_EQ(copy.kind, kGeomLine);
  EXPECT_TRUE(e.IsSameGeometry(line, copy));
  const CGeoRef start = e.GetStartPoint(copy);
  EXPECT_NE(start.poolIndex, e.GetStartPoint(line).poolIndex);
  e.WritePointCell(start.poolIndex, {9, 9});
  ExpectNear(Points(line, 1)[0], 0, 0);
  EXPECT_FALSE(e.IsSameGeometry(line, copy));

  // Three points and then the two trims 0.25 and 0.5; the copy has to carry all eight floats to
  // compare as the same.
  const float cp[8] = {0, 0, 1, 1, 2, 0, 0.25f, 0.5f};
  const int16_t n = 3;
  const CGeoRef curve = e.MakeElement(kGeomSmoothCurve, &n, cp);
  const CGeoRef curveCopy = e.CloneElement(curve);
  EXPECT_EQ(curveCopy.count, 3);
  EXPECT_TRUE(e.IsSameGeometry(curve, curveCopy));  // trims included
  const float arc[5] = {1, 1, 2, 0, 90};
  EXPECT_TRUE(e.IsSameGeometry(e.MakeSimpleElement(kGeomArc, arc), e.CloneElement(e.MakeSimpleElement(kGeomArc, arc))));

  // The polyline itself is built from the same data as the curve, but cloning is not offered for
  // this kind and gives an empty reference, as it does for an empty input.
  const CGeoRef poly = e.MakeElement(kGeomPolyline, &n, cp);
  EXPECT_EQ(e.CloneElement(poly).kind, 0);
  EXPECT_EQ(e.CloneElement(CGeoRef{}).kind, 0);
}

TEST_F(CopyTest, CloneOfRecordKindsCarriesCountOne) {
  std::vector<unsigned char> text(TextRec::kSize, 0);
  text[TextRec::kText] = 'A';
  const float at[2] = {3, 4};
  const CGeoRef t = e.MakeElement(kGeomText, text.data(), at);
  // The original's count is 19 while the copy gets 1, so the count of a cloned text must not be
  // taken for that of its source. The record and the point still come through whole.
  ASSERT_EQ(t.count, 19);
  const CGeoRef copy = e.CloneElement(t);
  EXPECT_EQ(copy.kind, kGeomText);
  EXPECT_EQ(copy.count, 1);
  CExpansion x;
  e.Expand(copy, x);
  ASSERT_TRUE(x.HasArrays());
  EXPECT_EQ(static_cast<const char*>(x.counts)[TextRec::kText], 'A');
  ExpectNear(x.First(), 3, 4);
}

TEST_F(CopyTest, PieceInformationCloneKeepsPairsAndBlock) {
  // Made by hand: its run's point reference names two cells with three pairs.
  const float pairs[8] = {1, 2, 3, 4, 5, 6, 0, 0};
  // Two cells of 16 bytes hold eight floats: the three pairs and two floats of padding.
  const int32_t at = e.AppendCells(pairs, 2);
  std::vector<GeoCell> run(76, GeoCell{});
  const CGeoRef p = CGeometryEngine::MakeRef(kGeomPoint, 0, 1, at);
  // Cell 0 of the run holds the reference to the pairs, and the block starts in cell 1. Byte 9 of
  // cell 75 is thus byte 74 * 16 + 9 = 1193 of the block.
  std::memcpy(run[0].bytes, &p, 16);
  run[1].bytes[0] = 42;
  run[75].bytes[9] = 43;  // the block's last byte (1193)
  const CGeoRef piece = CGeometryEngine::MakeRef(kGeomPieceInfo, 0, 1, e.AppendCells(run.data(), 76));
  const CGeoRef copy = e.CloneElement(piece);
  ASSERT_EQ(copy.kind, kGeomPieceInfo);
  // The reference inside the run has to be redirected to a new set of pairs. Copying the 76 cells
  // as they are would leave both elements on the same points.
  EXPECT_NE(e.ReadRefCell(copy.poolIndex).poolIndex, at);
  CExpansion x;
  e.Expand(copy, x);
  ASSERT_TRUE(x.HasArrays());
  for (int i = 0; i < 6; ++i) EXPECT_EQ(x.points[i], pairs[i]);
  EXPECT_EQ(static_cast<const unsigned char*>(x.counts)[0], 42);
  EXPECT_EQ(static_cast<const unsigned char*>(x.counts)[PieceRec::kSize - 1], 43);
  // Measured as the line of its first two pairs.
  const float t = 1;
  // The first two pairs give a line from (1, 2) to (3, 4). One unit along that diagonal adds
  // 0.70711 to each coordinate.
  ExpectNear(e.PointOf(e.PointAtDistance(copy, &t, CGeoRef{})), 1.70711f, 2.70711f);
}

TEST_F(CopyTest, CloneCompositeCopiesEachComponent) {
  const CGeoRef parts[2] = {Line(0, 0, 1, 0), Pt(5, 5)};
  const CGeoRef comp = e.MakeCompositeFromArray(parts, 2);
  const CGeoRef copy = e.CloneComposite(comp);
  ASSERT_EQ(copy.kind, kRefComposite);
  ASSERT_EQ(copy.count, 2);
  for (int i = 1; i <= 2; ++i) {
    const CGeoRef c = e.GetComponents(copy, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    // Different cells with the same geometry: each component is copied in depth and not just
    // referred to from a new composite.
    EXPECT_NE(c.poolIndex, parts[i - 1].poolIndex);
    EXPECT_TRUE(e.IsSameGeometry(c, parts[i - 1]));
  }
  // Something that is not a composite keeps its kind, and an empty reference stays empty, so
  // callers need not check the kind first.
  EXPECT_EQ(e.CloneComposite(parts[1]).kind, kGeomPoint);
  EXPECT_EQ(e.CloneComposite(CGeoRef{}).kind, 0);
}

TEST_F(CopyTest, SameGeometry) {
  struct Row {
    const char* name;
    float a[4], b[4];  // two lines, or two points in the first two floats (b[2] < 0)
    // This flag decides how the row is read. For points, just the first two floats of a and b are
    // used.
    bool points;
    bool same;
  };
  static const Row rows[] = {
      {"line and its reverse", {0, 0, 1, 0}, {1, 0, 0, 0}, false, false},
      {"equal lines", {0, 0, 1, 0}, {0, 0, 1, 0.0005f}, false, true},
      {"points 0.0009 apart", {1, 1}, {1.0009f, 1}, true, true},
      {"points 0.002 apart", {1, 1}, {1.002f, 1}, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CGeoRef a = row.points ? Pt(row.a[0], row.a[1]) : Line(row.a[0], row.a[1], row.a[2], row.a[3]);
    const CGeoRef b = row.points ? Pt(row.b[0], row.b[1]) : Line(row.b[0], row.b[1], row.b[2], row.b[3]);
    EXPECT_EQ(e.IsSameGeometry(a, b), row.same);
    // Asked both ways round, since the answer must not depend on which element comes first.
    // Direction does count, though: a line and its reverse differ.
    EXPECT_EQ(e.IsSameGeometry(b, a), row.same);
  }
  // Both lie at (0, 0), but elements of different kinds are not the same, and two empty references
  // do not match either.
  EXPECT_FALSE(e.IsSameGeometry(Pt(0, 0), Line(0, 0, 0, 0)));
  EXPECT_FALSE(e.IsSameGeometry(CGeoRef{}, CGeoRef{}));
}

// The distance runs from the end nearer the reference. On the line to (10, 0), 3 back from the end
// gives (7, 0). On the arc of radius 10, a length of 5.235988 is 30 degrees, so from the end at 90
// it leads to 60 degrees, which is (5, 8.66025).
TEST_F(CopyTest, PointAtDistanceFromTheEndNearerTheReference) {
  const float quarter[5] = {0, 0, 10, 0, 90};
  const float picture[6] = {0, 0, 4, 2, 8, 8};
  const int32_t pictureBlock[8] = {4, 0, 0, 0, 0, 0, 0, 0};
  struct Row {
    const char* name;
    int which;  // 0 line (0,0)-(10,0), 1 quarter arc of radius 10, 2 point, 3 picture,
                // 4 straight curve (0,0)-(5,0)-(10,0)
    float t;
    bool withRef;
    FPoint ref;
    FPoint want;
  };
  static const Row rows[] = {
      {"line, reference near the end", 0, 3, true, {9, 0}, {7, 0}},
      {"line, no reference", 0, 3, false, {}, {3, 0}},
      {"line, beyond its length", 0, 12, false, {}, {12, 0}},
      {"arc from its start", 1, 15.70796f, true, {10, -1}, {0, 10}},
      {"arc from its end", 1, 5.235988f, true, {0, 11}, {5, 8.66025f}},
      {"point ignores the distance", 2, 5, false, {}, {2, 3}},
      {"picture gives its first two points' middle", 3, 5, false, {}, {2, 1}},
      {"curve from its start", 4, 3, false, {}, {3, 0}},
      {"curve from the end nearer", 4, 3, true, {9, 0}, {7, 0}},
      {"curve on its run-on", 4, 12, false, {}, {12, 0}},
  };
  const float straight[6] = {0, 0, 5, 0, 10, 0};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGeoRef el;
    switch (row.which) {
      case 0: el = Line(0, 0, 10, 0); break;
      case 1: el = e.MakeSimpleElement(kGeomArc, quarter); break;
      case 2: el = Pt(2, 3); break;
      case 4: el = e.MakeCurve(straight, 3); break;
      default: el = e.MakeElement(kGeomPicture, pictureBlock, picture); break;
    }
    // An empty reference stands for no reference; the distance is then measured from the element's
    // first point.
    const CGeoRef ref = row.withRef ? Pt(row.ref.x, row.ref.y) : CGeoRef{};
    const CGeoRef p = e.PointAtDistance(el, &row.t, ref);
    ASSERT_EQ(p.kind, kGeomPoint);
    ExpectNear(e.PointOf(p), row.want.x, row.want.y, 1e-3f);
  }
  const float t = 1, far = 400;
  EXPECT_EQ(e.PointAtDistance(CGeoRef{}, &t, CGeoRef{}).kind, 0);
  // Beyond the curve's run-on no point is placed.
  EXPECT_EQ(e.PointAtDistance(e.MakeCurve(straight, 3), &far, CGeoRef{}).kind, 0);
  // A reference that is not a point falls back to the element's first point.
  ExpectNear(e.PointOf(e.PointAtDistance(Line(0, 0, 10, 0), &t, Line(9, 0, 10, 0))), 1, 0);
}

TEST_F(CopyTest, MidAndStartPoints) {
  const CGeoRef c = Pt(2, 1);
  const float r = 3;
  // A circle answers its centre, not a point on its outline. The line is tried in both directions
  // because its middle must not depend on them.
  ExpectNear(e.PointOf(e.MidPoint(e.MakeCircle(1, &c, &r))), 2, 1);
  ExpectNear(e.PointOf(e.MidPoint(Line(0, 0, 4, 0))), 2, 0);
  ExpectNear(e.PointOf(e.MidPoint(Line(4, 0, 0, 0))), 2, 0);
  EXPECT_EQ(e.MidPoint(CGeoRef{}).kind, 0);
  const float bent[6] = {0, 0, 4, 4, 8, 0};
  ExpectNear(e.PointOf(e.MidPoint(e.MakeCurve(bent, 3))), 4, 4, 1e-3f);

  const float quarter[5] = {0, 0, 1, 0, 90};
  const CGeoRef arc = e.MakeSimpleElement(kGeomArc, quarter);
  const CGeoRef parts[2] = {arc, Pt(7, 7)};
  const CGeoRef start = e.GetStartPoint(e.MakeCompositeFromArray(parts, 2));
  // The start of a composite is that of its first component, and for the arc it is the very
  // reference in its first cell. Writing to that point would therefore move the arc.
  EXPECT_TRUE(start.IsEqual(e.ReadRefCell(arc.poolIndex)));  // shared, not copied
  const CGeoRef p = Pt(1, 1);
  EXPECT_TRUE(e.GetStartPoint(p).IsEqual(p));
  const FPoint q{5, 6}, pp{3, 4};
  // Of the two points given to the tag, the second one, (3, 4), is the start.
  ExpectNear(e.PointOf(e.GetStartPoint(e.MakeTaggedPoint(1, &q, &pp, 0, 0, 9, "T"))), 3, 4);
  EXPECT_EQ(e.GetStartPoint(e.MakeText("x", 1)).kind, 0);
}

TEST_F(CopyTest, TotalLengthAddsTheComponents) {
  const float quarter[5] = {0, 0, 2, 0, 90};
  const CGeoRef parts[3] = {Line(0, 0, 3, 4), e.MakeSimpleElement(kGeomArc, quarter), Pt(1, 1)};
  float total = -1;
  EXPECT_EQ(e.GetTotalLength(e.MakeCompositeFromArray(parts, 3), &total), 0);
  // The line from (0, 0) to (3, 4) has length 5, the quarter circle of radius 2 adds pi, and the
  // point adds nothing.
  EXPECT_NEAR(total, 5 + 3.14159265f, 1e-4);
  EXPECT_EQ(e.GetTotalLength(parts[0], &total), 0);
  EXPECT_NEAR(total, 5, 1e-5);
  // The total is set to -1 again to show that the failing call, which answers 1, does not write to
  // it.
  total = -1;
  EXPECT_EQ(e.GetTotalLength(CGeoRef{}, &total), 1);
  EXPECT_EQ(total, -1);
}

TEST_F(CopyTest, CurveEndSegments) {
  const float cp[8] = {0, 0, 4, 4, 8, 0, 0, 0};
  CGeoRef first, last;
  e.GetCurveEndSegments(e.MakeCurve(cp, 3), &first, &last);
  ASSERT_EQ(first.kind, kGeomLine);
  ASSERT_EQ(last.kind, kGeomLine);
  ExpectNear(e.PointOf(e.GetStartPoint(first)), 0, 0);
  CExpansion x;
  e.Expand(last, x);
  // A line is stored as start, direction and length, so its end has to be computed from the five
  // floats before it can be compared with the curve's last point.
  ExpectNear(SegmentRecord{x.points[0], x.points[1], x.points[2], x.points[3], x.points[4]}.End(), 8, 0);
  // For an element that is not a curve the outputs stay as they were, so a caller must set them
  // beforehand if it reads them afterwards.
  CGeoRef untouched = Pt(1, 1);
  const CGeoRef before = untouched;
  e.GetCurveEndSegments(Line(0, 0, 1, 1), &untouched, &untouched);
  EXPECT_TRUE(untouched.IsEqual(before));
}

}  // namespace
