// Making elements: each maker's cell run, shared point cells, records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/GeomKernel.h"
#include "testkit/EngineTestKit.h"
#include "pattern/PrimRecords.h"
#include "pattern/ShapeGeom.h"

namespace {

using MakeTest = EngineTest;

// A line stores two cells that name its points and not their coordinates, so the points stay
// shared with whatever else names them.
TEST_F(MakeTest, LineSharesItsPointCells) {
  const CGeoRef a = Pt(3, 4);
  const CGeoRef b = Pt(6, 8);
  const int32_t before = e.GetCellCount();
  const CGeoRef line = e.MakeLine(a, b);
  EXPECT_EQ(line.kind, kGeomLine);
  EXPECT_EQ(line.count, 1);
  EXPECT_EQ(e.GetCellCount(), before + 2);
  EXPECT_TRUE(e.ReadRefCell(line.poolIndex).IsEqual(a));
  EXPECT_TRUE(e.ReadRefCell(line.poolIndex + 1).IsEqual(b));
  // Overwriting a point cell moves the line without touching the line's own cells. Its length goes
  // from 5, for (3, 4) to (6, 8), to 10, for (0, 0) to (6, 8).
  e.WritePointCell(a.poolIndex, {0, 0});
  CExpansion x;
  e.Expand(line, x);
  ASSERT_EQ(x.kind, kGeomLine);
  ExpectNear(x.First(), 0, 0);
  EXPECT_NEAR(x.points[4], 10, 1e-5);  // the moved start lengthened the line
}

// Cells each maker appends: its own point cells ahead of its run, then the run.
TEST_F(MakeTest, CellRunsPerMaker) {
  const float seg[5] = {0, 0, 1, 0, 5};
  const float arc[5] = {0, 0, 1, 0, 90};
  // Three control pairs and a zero fourth pair. The curve kinds keep the fourth as an extra cell
  // of their run, so they take 3 + 4 = 7 cells; the polyline reads only three pairs and takes 3 +
  // 3 = 6.
  const float curve[8] = {0, 0, 1, 1, 2, 0, 0, 0};
  const int16_t three = 3;
  const FPoint p{1, 2}, q{3, 4};
  struct Row {
    const char* name;
    // A function and not a finished element, so that the cells are appended inside the loop,
    // between the two readings of the cell count.
    std::function<CGeoRef()> make;
    int16_t kind;
    uint16_t count;
    int32_t cells;  // total appended
    int32_t run;    // cells of the run itself
  };
  // A line from coordinates takes two point cells and two naming cells. A tagged point with text
  // takes 18 cells for the text ahead of its run of 4, which gives 22; with an empty text only the
  // run is left. Without an element the run is one cell shorter.
  const Row rows[] = {
      {"point", [&] { return Pt(1, 1); }, kGeomPoint, 1, 1, 1},
      {"line xy", [&] { return Line(0, 0, 1, 1); }, kGeomLine, 1, 4, 2},
      {"segment", [&] { return e.MakeSimpleElement(kGeomLine, seg); }, kGeomLine, 1, 4, 2},
      // Three points, the record's centre and radius, the run.
      {"arc", [&] { return e.MakeSimpleElement(kGeomArc, arc); }, kGeomArc, 1, 7, 3},
      {"curve", [&] { return e.MakeCurve(curve, 3); }, kGeomSmoothCurve, 3, 7, 4},
      {"element curve", [&] { return e.MakeElement(kGeomSmoothCurve, &three, curve); }, kGeomSmoothCurve, 3, 7, 4},
      {"element polyline", [&] { return e.MakeElement(kGeomPolyline, &three, curve); }, kGeomPolyline, 3, 6, 3},
      {"text", [&] { return e.MakeText("abc", 3); }, kGeomText, 3, 18, 18},
      {"tagged", [&] { return e.MakeTaggedPoint(1, &q, &p, 7, 9, 11, "END"); }, kRefTagged, 7, 22, 4},
      {"tagged without element", [&] { return e.MakeTaggedPoint(2, &q, &p, 7, 9, 0, "END"); },
       kRefTaggedNoElement, 7, 21, 3},
      {"tagged without text", [&] { return e.MakeTaggedPoint(1, &q, &p, 0, 0, 5, ""); }, kRefTagged, 0, 4, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int32_t before = e.GetCellCount();
    const CGeoRef r = row.make();
    EXPECT_EQ(r.kind, row.kind);
    EXPECT_EQ(r.count, row.count);
    EXPECT_EQ(r.flags, 0);
    EXPECT_EQ(e.GetCellCount() - before, row.cells);
    // Pool indexes count from 1, so the last cell's index equals the cell count. With 10 cells and
    // a run of 2, the run starts at 10 - 2 + 1 = 9.
    EXPECT_EQ(r.poolIndex, e.GetCellCount() - row.run + 1) << "the run comes last";
  }
}

TEST_F(MakeTest, TextLengthsAndCut) {
  // A length of zero or less makes no element at all, even though the string has characters.
  EXPECT_EQ(e.MakeText("abc", 0).kind, 0);
  EXPECT_EQ(e.MakeText("abc", -2).kind, 0);
  char buf[256];
  int16_t len = -1;
  const CGeoRef t = e.MakeText("abc", 3);
  // The return value counts the terminator, so "abc" gives 4, while len gives the stored length
  // without it.
  EXPECT_EQ(e.GetText(t, buf, &len), 4);
  EXPECT_EQ(len, 3);
  EXPECT_STREQ(buf, "abc");
  // The count word is the length given; the text is copied to its terminator.
  const CGeoRef odd = e.MakeText("abcdef", 2);
  EXPECT_EQ(odd.count, 2);
  // The two lengths can disagree: count says 2, but all six characters were stored, and with the
  // terminator the result is 7. Code that sizes a buffer by count would be short.
  EXPECT_EQ(e.GetText(odd, buf, &len), 7);
  const std::string longText(300, 'x');
  const CGeoRef cut = e.MakeText(longText.c_str(), 300);
  // A text of 300 is cut to 255 characters and a terminator, which just fills a buffer of 256.
  // Callers of GetText need that much room.
  EXPECT_EQ(e.GetText(cut, buf, &len), 256);
  EXPECT_EQ(len, 255);
  // For something that is not a text the return value is the element's kind and not a size, so
  // len, set to 0, is what shows that there is no text.
  EXPECT_EQ(e.GetText(Line(0, 0, 1, 0), buf, &len), kGeomLine);
  EXPECT_EQ(len, 0);
}

TEST_F(MakeTest, ArcsAndCirclesFromRecords) {
  struct Row {
    const char* name;
    float arc[5];
    // The third point lies halfway along the sweep: for 0 to 90 degrees it is at 45, and for 90 to
    // 270 about (2, 1) with radius 2 it is at 180, which is (0, 1). A full circle keeps its centre
    // there instead, and its start and end coincide.
    FPoint start, end, third;
  };
  static const Row rows[] = {
      {"quarter", {0, 0, 1, 0, 90}, {1, 0}, {0, 1}, {0.70711f, 0.70711f}},
      {"full circle", {0, 0, 1, 30, 30}, {0.86603f, 0.5f}, {0.86603f, 0.5f}, {0, 0}},
      {"half about (2, 1)", {2, 1, 2, 90, 270}, {2, 3}, {2, -1}, {0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CGeoRef a = e.MakeSimpleElement(kGeomArc, row.arc);
    ASSERT_EQ(a.kind, kGeomArc);
    // The run names start, end and third point in this order, and the second cell is the end, not
    // the point in between.
    ExpectNear(PointNamedBy(a.poolIndex), row.start.x, row.start.y);
    ExpectNear(PointNamedBy(a.poolIndex + 1), row.end.x, row.end.y);
    ExpectNear(PointNamedBy(a.poolIndex + 2), row.third.x, row.third.y);
    CExpansion x;
    e.Expand(a, x);
    // points may be read only once the expansion is known to hold arrays.
    ASSERT_TRUE(x.HasArrays());
    EXPECT_NEAR(x.points[0], row.arc[0], 1e-4);
    EXPECT_NEAR(x.points[1], row.arc[1], 1e-4);
    EXPECT_NEAR(x.points[2], row.arc[2], 1e-4);
  }
  // A kind that has no simple record gives an empty reference.
  EXPECT_EQ(e.MakeSimpleElement(5, rows[0].arc).kind, 0);
}

// The mode decides what the last pointer means: in mode 1 a float radius, in mode 2 a point on the
// circle, in mode 3 the other end of a diameter. The pointer carries no type, so mode and argument
// have to be changed together.
TEST_F(MakeTest, Circles) {
  const CGeoRef c = Pt(1, 1);
  const float small = 0.0009f, two = 2;
  // A radius of 0.0009 is refused as too small, and an empty centre or an empty point on the
  // circle is refused too.
  EXPECT_EQ(e.MakeCircle(1, &c, &small).kind, 0);
  const CGeoRef empty;
  EXPECT_EQ(e.MakeCircle(1, &empty, &two).kind, 0);
  EXPECT_EQ(e.MakeCircle(2, &c, &empty).kind, 0);

  const CGeoRef r2 = e.MakeCircle(1, &c, &two);
  ASSERT_EQ(r2.kind, kGeomArc);
  // Start and end are both at the centre's x plus the radius, 1 + 2 = 3, and the third cell names
  // the centre.
  ExpectNear(PointNamedBy(r2.poolIndex), 3, 1);
  ExpectNear(PointNamedBy(r2.poolIndex + 1), 3, 1);
  ExpectNear(PointNamedBy(r2.poolIndex + 2), 1, 1);

  const CGeoRef on = Pt(1, 4);
  CExpansion x;
  // The radius is the distance from (1, 1) to (1, 4), which is 3.
  e.Expand(e.MakeCircle(2, &c, &on), x);
  ASSERT_EQ(x.kind, kGeomArc);
  EXPECT_NEAR(x.points[2], 3, 1e-5);

  const CGeoRef a = Pt(0, 0), b = Pt(4, 0);
  // The ends (0, 0) and (4, 0) give the midpoint (2, 0) as centre and half their distance, 2, as
  // radius.
  e.Expand(e.MakeCircle(3, &a, &b), x);
  ASSERT_EQ(x.kind, kGeomArc);
  EXPECT_NEAR(x.points[0], 2, 1e-5);
  EXPECT_NEAR(x.points[1], 0, 1e-5);
  EXPECT_NEAR(x.points[2], 2, 1e-5);
  EXPECT_EQ(x.points[3], x.points[4]);  // full circle
}

TEST_F(MakeTest, ArcThroughPointsNeedsPoints) {
  const CGeoRef a = Pt(1, 0), m = Pt(0, 1), z = Pt(-1, 0);
  const CGeoRef arc = e.MakeArcThroughPoints(a, m, z);
  ASSERT_EQ(arc.kind, kGeomArc);
  // Stored as start, end, third point.
  EXPECT_EQ(e.ReadRefCell(arc.poolIndex).poolIndex, a.poolIndex);
  // The arguments come as start, middle, end, but the middle point is stored last. Comparing pool
  // indexes also shows that the arc names the caller's points and makes no copies.
  EXPECT_EQ(e.ReadRefCell(arc.poolIndex + 1).poolIndex, z.poolIndex);
  EXPECT_EQ(e.ReadRefCell(arc.poolIndex + 2).poolIndex, m.poolIndex);
  // Each of the three must be a point; a line in the middle or an empty end gives no arc.
  EXPECT_EQ(e.MakeArcThroughPoints(a, Line(0, 0, 1, 1), z).kind, 0);
  EXPECT_EQ(e.MakeArcThroughPoints(a, m, CGeoRef{}).kind, 0);
}

TEST_F(MakeTest, CurvesAndLinesFromPointComposites) {
  const CGeoRef p[4] = {Pt(0, 0), Pt(1, 1), Pt(2, 0), Pt(3, 1)};
  const CGeoRef two = e.MakeCompositeFromArray(p, 2);
  const CGeoRef line = e.MakeCurveFromPoints(two);
  EXPECT_EQ(line.kind, kGeomLine);
  // The count is the number of points handed in, so this line carries 2 where one from MakeLine
  // carries 1. Code must not tell a line by its count.
  EXPECT_EQ(line.count, 2);
  ExpectNear(Points(line, 1)[0], 0, 0);

  const CGeoRef three = e.MakeCompositeFromArray(p, 3);
  const CGeoRef curve = e.MakeCurveFromPoints(three);
  EXPECT_EQ(curve.kind, kGeomSmoothCurve);
  EXPECT_EQ(curve.count, 3);
  ExpectNear(e.ReadPointCell(curve.poolIndex + 3), 0, 0);  // the zero extra cell
  // A composite without points gives no curve.
  EXPECT_EQ(e.MakeCurveFromPoints(e.MakeCompositeFromArray(p, 0)).kind, 0);

  const CGeoRef four = e.MakeCompositeFromArray(p, 4);
  const CGeoRef lines = e.MakeLineFromPoints(0, four, CGeoRef{});
  ASSERT_EQ(lines.kind, kRefComposite);
  ASSERT_EQ(lines.count, 3);
  for (int i = 0; i < 3; ++i) {
    const CGeoRef l = e.ReadRefCell(lines.poolIndex + i);
    EXPECT_EQ(l.kind, kGeomLine);
    // The lines need no cells of their own for their ends. A line reads two neighbouring naming
    // cells, so line i points into the composite's run at cell i and shares cell i + 1 with the
    // next line. Four points give three lines.
    EXPECT_EQ(l.poolIndex, four.poolIndex + i);
  }
  // One point is too few to link, and a reference that is not a composite is refused.
  EXPECT_EQ(e.LinkPointsWithLines(e.MakeCompositeFromArray(p, 1)).kind, 0);
  EXPECT_EQ(e.LinkPointsWithLines(p[0]).kind, 0);
  // Mode 1 takes two single points, while mode 0 takes a composite and ignores the third argument
  // here.
  EXPECT_EQ(e.MakeLineFromPoints(1, p[0], p[1]).kind, kGeomLine);
}

TEST_F(MakeTest, ElementCurveTakesTheTrimPairAndIgnoresTheRest) {
  // Three control pairs, then the trim pair (0.5, 0.25). The nines behind them must not show up in
  // the element.
  const float pairs[14] = {0, 0, 1, 1, 2, 0, 0.5f, 0.25f, 9, 9, 9, 9, 9, 9};
  const int16_t counts[1] = {3};
  const CGeoRef c = e.MakeElement(kGeomSmoothCurve, counts, pairs);
  ASSERT_EQ(c.count, 3);
  const std::vector<FPoint> got = Points(c, 4);
  ASSERT_EQ(got.size(), 4u);
  ExpectNear(got[2], 2, 0);
  ExpectNear(got[3], 0.5f, 0.25f);
  const int16_t none[1] = {0};
  // A count of zero gives an empty reference for curves and polylines alike, as does a kind that
  // is not known.
  EXPECT_EQ(e.MakeElement(kGeomSmoothCurve, none, pairs).kind, 0);
  EXPECT_EQ(e.MakeElement(kGeomPolyline, none, pairs).kind, 0);
  EXPECT_EQ(e.MakeElement(99, counts, pairs).kind, 0);

  // Only the first two pairs make the line, from (1, 2) to (5, 2) with length 4. This kind needs
  // no counts, so a null pointer is passed for them.
  const float piece[6] = {1, 2, 5, 2, 7, 7};
  const CGeoRef l = e.MakeElement(kGeomPieceInfo, nullptr, piece);
  ASSERT_EQ(l.kind, kGeomLine);
  CExpansion x;
  e.Expand(l, x);
  EXPECT_NEAR(x.points[4], 4, 1e-5);
}

// Record kinds made and expanded again give back the record and the points.
TEST_F(MakeTest, RecordKindsRoundTrip) {
  struct Row {
    const char* name;
    int16_t kind;
    size_t bytes;      // of the block handed in
    size_t compare;    // bytes the expansion must give back equal
    int points;
    uint16_t count;
    // Runs after the block has been filled with a byte pattern. It sets the words that steer the
    // record and zeroes the stretches that are not kept, since those come back as zeros and would
    // fail the comparison.
    std::function<void(std::vector<unsigned char>&)> fill;
  };
  // The values are copied byte by byte because an offset in a byte block need not be aligned for
  // its type.
  const auto put16 = [](std::vector<unsigned char>& b, size_t at, int16_t v) { std::memcpy(&b[at], &v, 2); };
  const auto put32 = [](std::vector<unsigned char>& b, size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); };
  const Row rows[] = {
      {"shape text", kGeomText, TextRec::kSize, TextRec::kSize, 1, 19, [](auto& b) { std::memcpy(&b[TextRec::kText], "hi", 3); }},
      {"type 37", kGeomTwoArmMark, Mark37Rec::kSize, Mark37Rec::kSize, 1, 6, [](auto&) {}},
      {"type 40 marks", kGeomSymbol, SymbolRec::kSize, SymbolRec::kSize, 1, 1,
       [&](auto& b) {
         b[SymbolRec::kStyle] = 1;
         put16(b, SymbolRec::kCount, 2);
         std::fill(b.begin() + SymbolRec::kElements, b.begin() + SymbolRec::kMarks, 0);  // not kept
         // Two marks take 32 bytes, so everything behind them is expected back as zero.
         std::fill(b.begin() + SymbolRec::kMarks + 32, b.end(), 0);                         // beyond 2 marks
       }},
      {"type 40 elements", kGeomSymbol, SymbolRec::kSize, SymbolRec::kSize, 1, 1,
       [&](auto& b) {
         b[SymbolRec::kStyle] = 0;
         // With style 0 the elements are kept instead of the marks. One element survives, and the
         // rest of the record is cleared.
         put16(b, SymbolRec::kCount, 1);
         std::fill(b.begin() + SymbolRec::kElements + SymElem::kSize, b.end(), 0);
       }},
      {"type 40 damaged count", kGeomSymbol, SymbolRec::kSize, SymbolRec::kSize, 1, 1,
       [&](auto& b) {
         b[SymbolRec::kStyle] = 1;
         put16(b, SymbolRec::kCount, 30000);  // held to the five marks the record has
         std::fill(b.begin() + SymbolRec::kElements, b.begin() + SymbolRec::kMarks, 0);
       }},
      {"type 41 with tail", kGeomFill, FillRec::kSize + 40, FillRec::kSize + 40, 1, 1,
       [&](auto& b) {
         put16(b, FillRec::kStyle, 4);
         // The tail follows the fixed record and its size is stated inside it, so this must match
         // the 40 bytes added to the row's block size.
         put32(b, FillRec::kTailSize, 40);
       }},
      {"type 42", kGeomPicture, 4 + 48, 4 + 20, 3, 6, [&](auto& b) {
         // The leading word gives the size of the data, so 4 + 20 = 24 bytes count. The block is
         // longer than that, and only the first 24 bytes are compared.
         put32(b, 0, 20);
         std::fill(b.begin() + 24, b.end(), 0);
       }},
      {"type 43", kGeomDrawBlock, 16 + DrawBlock::kSubSize, 16 + DrawBlock::kSubSize, 2, 3 + 2286,
       [&](auto& b) { put32(b, DrawBlock::kCount, 1); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<unsigned char> block(row.bytes);
    // Neighbouring bytes differ and the pattern repeats only after 256, so a shifted or lost
    // stretch shows up in the comparison.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i * 7 + 3);
    row.fill(block);
    // Three points, the largest number a row uses; rows with fewer points read only the first
    // ones.
    const float pts[6] = {1, 2, 3, 4, 5, 6};
    const CGeoRef r = e.MakeElement(row.kind, block.data(), pts);
    ASSERT_EQ(r.kind, row.kind);
    EXPECT_EQ(r.count, row.count);
    CExpansion x;
    e.Expand(r, x);
    ASSERT_EQ(x.kind, row.kind);
    ASSERT_TRUE(x.HasArrays());
    EXPECT_EQ(std::memcmp(x.counts, block.data(), row.compare), 0);
    // The floats are compared exactly, since storing and expanding must not recompute them.
    for (int i = 0; i < 2 * row.points; ++i) EXPECT_EQ(x.points[i], pts[i]);
  }
}

TEST_F(MakeTest, TaggedPointCells) {
  const FPoint p{1, 2}, q{3, 4};
  // The call takes q before p, yet the run holds the tag cell, then p, then q. Swapping the two
  // arguments still compiles, as both are point addresses.
  const CGeoRef t = e.MakeTaggedPoint(1, &q, &p, 7, 9, 0x123, "INT");
  ASSERT_EQ(t.kind, kRefTagged);
  EXPECT_EQ(t.aux, 9);
  const CGeoRef tag = e.ReadRefCell(t.poolIndex);
  EXPECT_EQ(tag.kind, kRefTagged);
  EXPECT_EQ(tag.aux, 9);
  // In a tag cell poolIndex holds the element number that was passed in, here 0x123, so it must
  // not be followed as an index into the pool.
  EXPECT_EQ(tag.poolIndex, 0x123);
  EXPECT_EQ(tag.count, 7);
  ExpectNear(e.ReadPointCell(t.poolIndex + 1), 1, 2);
  ExpectNear(e.ReadPointCell(t.poolIndex + 2), 3, 4);
  char buf[256];
  EXPECT_EQ(e.GetTagText(t, buf), 4);
  EXPECT_STREQ(buf, "INT");

  // A negative mode keeps the layout but leaves both points at zero.
  const CGeoRef blank = e.MakeTaggedPoint(-1, &q, &p, 0, 0, 1, "X");
  ExpectNear(e.ReadPointCell(blank.poolIndex + 1), 0, 0);
  ExpectNear(e.ReadPointCell(blank.poolIndex + 2), 0, 0);

  // Mode 2 has no tag cell, so p is the first cell of the run and not the second.
  const CGeoRef free = e.MakeTaggedPoint(2, &q, &p, 3, 4, 0, "FIX");
  ASSERT_EQ(free.kind, kRefTaggedNoElement);
  ExpectNear(e.ReadPointCell(free.poolIndex), 1, 2);
  EXPECT_EQ(e.GetTagText(free, buf), 4);
  EXPECT_STREQ(buf, "FIX");
  ExpectNear(Points(free, 1)[0], 1, 2);  // expands as its point P
  EXPECT_EQ(e.MakeTaggedPoint(-2, &q, &p, 0, 0, 0, "A").kind, kRefTaggedNoElement);
  // Only 1, 2 and their negatives are modes; 3 and 0 give an empty reference.
  EXPECT_EQ(e.MakeTaggedPoint(3, &q, &p, 0, 0, 0, "A").kind, 0);
  EXPECT_EQ(e.MakeTaggedPoint(0, &q, &p, 0, 0, 0, "A").kind, 0);
  // As with GetText, an element without a tag returns its kind, and the buffer is set to an empty
  // string.
  EXPECT_EQ(e.GetTagText(Pt(0, 0), buf), kGeomPoint);
  EXPECT_EQ(buf[0], 0);
}

// Leaving the scope takes back the cells made within it. The next element reuses their indexes, so
// a reference made inside must not be used after the scope ends.
TEST_F(MakeTest, MarkReleasesMadeElements) {
  Pt(0, 0);
  const int32_t before = e.GetCellCount();
  {
    const CPoolScope scratch(e);
    Line(0, 0, 5, 5);
    e.MakeText("scratch", 7);
  }
  EXPECT_EQ(e.GetCellCount(), before);
  EXPECT_EQ(Pt(1, 1).poolIndex, before + 1);
}

}  // namespace
