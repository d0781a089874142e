/*
 * Exercises the transformation of drawing elements in place and the calculation of their bounding
 * boxes. An element is a float array of points plus, for many types, a raw data record whose
 * fields sit at fixed byte positions, so the tests build such records by offset and read them back
 * the same way. Apply feeds an operation to the transform and Bounds collects a box as four
 * floats, which lets most cases be table rows. Several tests apply operations one after another to
 * the same record, so their later expectations depend on the earlier calls and the order must be
 * kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementGeom.h"
#include "base/ElementKinds.h"

namespace {

// A data record of the given size, zero-filled, with typed fields set by byte position.
struct Record {
  explicit Record(size_t size) : bytes(size, 0) {}
  // T is named at the call because it fixes how many bytes are written: Set<int16_t>(0, 1) writes
  // two, whereas a deduced int would also overwrite the next field. memcpy is needed because
  // fields may be unaligned, such as the symbol's float at byte 2. The caller must keep at +
  // sizeof v within the record.
  template <class T>
  void Set(size_t at, T v) { memcpy(bytes.data() + at, &v, sizeof v); }
  template <class T>
  T At(size_t at) const {
    T v;
    memcpy(&v, bytes.data() + at, sizeof v);
    return v;
  }
  // Copies the terminator as well, so a shorter text placed over a longer one still reads back
  // correctly through Text.
  void SetText(size_t at, const std::string& s) { memcpy(bytes.data() + at, s.c_str(), s.size() + 1); }
  std::string Text(size_t at) const { return std::string(bytes.data() + at); }
  void* data() { return bytes.data(); }
  std::vector<char> bytes;
};

// The text starts at byte 32 of 288, which leaves room for 255 characters and the terminator.
Record TextRecord(const std::string& text, float angle, float height = 1, int16_t quarter = 0, int16_t h = 1,
                  int16_t v = 1) {
  Record r(288);
  r.Set<int16_t>(0, 1);
  r.Set<int16_t>(2, quarter);
  r.Set<int16_t>(4, h);
  r.Set<int16_t>(6, v);
  r.Set<float>(8, angle);
  r.Set<float>(16, height);
  r.SetText(32, text);
  return r;
}

// The smallest record a polyline or smooth curve needs here: its point count as a 16-bit value at
// byte 0.
Record Count(int16_t n) {
  Record r(2);
  r.Set<int16_t>(0, n);
  return r;
}

// The size check is an ASSERT so that the loop cannot index past the shorter vector; it leaves
// only this helper, and the calling test goes on.
void ExpectFloats(const std::vector<float>& got, const std::vector<float>& want, float tol = 1e-4f) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tol) << "value " << i;
}

// Operands a to d hold either a point (two floats) or a single value, depending on op and mode.
// One left empty reaches the call as a null pointer.
struct Op {
  int op, mode;
  std::vector<float> a, b, c, d;
};

// Changes pts and the record behind data directly, so a caller that needs the original values must
// pass copies.
int16_t Apply(const Op& o, int type, std::vector<float>& pts, void* data) {
  return TransformElementGeometry(o.op, o.mode, o.a.empty() ? nullptr : o.a.data(), o.b.empty() ? nullptr : o.b.data(),
                                  o.c.empty() ? nullptr : o.c.data(), o.d.empty() ? nullptr : o.d.data(), type,
                                  pts.data(), data);
}

// Only a move or mirror whose reference line is too short to define returns -1. Other degenerate
// operands, such as a tiny scale factor or C lying on A, return 0. In both cases the points stay
// as they were.
TEST(TransformElementGeometry, MovesRotatesAlignsMirrorsAndScalesPoints) {
  struct Row { const char* name; Op op; std::vector<float> in; int16_t result; std::vector<float> out; };
  // Two rows worked out: a chord of sqrt(2) at radius 1 spans 2 * asin(sqrt(2) / 2) = 90 degrees,
  // so (2, 0) goes to (0, 2). Scaling per axis from the box (0, 0)-(2, 1) to (10, 10)-(14, 13)
  // uses factors 2 and 3, so (1, 1) goes to (10 + 2, 10 + 3) = (12, 13). With a flat source box
  // the y factor would divide by zero, so the x factor 6 / 2 = 3 serves both axes.
  const Row rows[] = {
      {"move by B - A", {1, 1, {1, 1}, {4, 3}, {}, {}}, {1, 1, 2, 2}, 0, {4, 3, 5, 4}},
      {"move by two values", {1, 2, {-1}, {2}, {}, {}}, {1, 1, 2, 2}, 0, {0, 3, 1, 4}},
      {"move across a segment towards C", {1, 3, {0, 0}, {10, 0}, {5, 4}, {2}}, {1, 1, 2, 2}, 0, {1, 3, 2, 4}},
      {"move across a segment, C on the right", {1, 3, {0, 0}, {10, 0}, {5, -3}, {2}}, {1, 1, 2, 2}, 0, {1, -1, 2, 0}},
      {"move across a segment that cannot be made", {1, 3, {0, 0}, {0, 0}, {5, 4}, {2}}, {1, 1, 2, 2}, -1, {1, 1, 2, 2}},
      {"move up, down, left, right", {1, 6, {2}, {}, {}, {}}, {1, 1, 2, 2}, 0, {-1, 1, 0, 2}},
      {"move along y when the components are equal", {1, 0, {0, 0}, {3, 3}, {5}, {}}, {1, 1, 2, 2}, 0, {1, 6, 2, 7}},
      {"move along the dominant x, backwards", {1, 0, {0, 0}, {-3, 1}, {5}, {}}, {1, 1, 2, 2}, 0, {-4, 1, -3, 2}},
      {"rotate by a value", {2, 1, {1, 0}, {90}, {}, {}}, {2, 0, 1, 0}, 0, {1, 1, 1, 0}},
      {"rotate by a value, negated right of A-B", {2, 2, {0, 0}, {1, 0}, {0, -1}, {90}}, {1, 0, 2, 0}, 0, {0, -1, 0, -2}},
      {"rotate from direction A-B to A-C", {2, 3, {0, 0}, {1, 0}, {0, 1}, {}}, {2, 0, 3, 0}, 0, {0, 2, 0, 3}},
      {"rotate with C on A: nothing", {2, 3, {0, 0}, {1, 0}, {0, 0.0005f}, {}}, {2, 0, 3, 0}, 0, {2, 0, 3, 0}},
      {"rotate by a chord", {2, 4, {0, 0}, {1, 0}, {0, 1}, {static_cast<float>(std::sqrt(2.0))}}, {2, 0, 3, 0}, 0, {0, 2, 0, 3}},
      {"chord longer than the diameter: nothing", {2, 4, {0, 0}, {1, 0}, {0, 1}, {2.5f}}, {2, 0, 3, 0}, 0, {2, 0, 3, 0}},
      {"align by an angle and a move", {3, 1, {0, 0}, {5, 5}, {90}, {}}, {1, 0, 2, 0}, 0, {5, 6, 5, 7}},
      {"align A-B onto C-D", {3, 0, {0, 0}, {1, 0}, {5, 5}, {5, 6}}, {0, 0, 2, 0}, 0, {5, 5, 5, 7}},
      {"align from a degenerate A-B: nothing", {3, 0, {0, 0}, {0.0005f, 0}, {5, 5}, {5, 6}}, {0, 0, 2, 0}, 0, {0, 0, 2, 0}},
      {"mirror in the horizontal through A", {4, 1, {0, 1}, {}, {}, {}}, {2, 3, 4, 5}, 0, {2, -1, 4, -3}},
      {"mirror in the vertical through A", {4, 2, {1, 0}, {}, {}, {}}, {2, 3, 4, 5}, 0, {0, 3, -2, 5}},
      {"mirror in the line A-B", {4, 3, {0, 0}, {1, 1}, {}, {}}, {2, 3, 4, 5}, 0, {3, 2, 5, 4}},
      {"mirror in a line that cannot be made", {4, 3, {1, 1}, {1, 1.0005f}, {}, {}}, {2, 3, 4, 5}, -1, {2, 3, 4, 5}},
      {"scale about A by a value", {5, 1, {1, 1}, {3}, {}, {}}, {2, 1, 2, 2}, 0, {4, 1, 4, 4}},
      {"scale by a factor below 0.001: nothing", {5, 1, {1, 1}, {0.0005f}, {}, {}}, {2, 1, 2, 2}, 0, {2, 1, 2, 2}},
      {"scale and align A-B onto C-D", {5, 2, {0, 0}, {1, 0}, {10, 0}, {10, 2}}, {0, 0, 1, 0}, 0, {10, 0, 10, 2}},
      {"scale per axis, A onto C", {5, 3, {0, 0}, {2, 1}, {10, 10}, {14, 13}}, {1, 1, 2, 1}, 0, {12, 13, 14, 13}},
      {"scale per axis, flat source box takes the uniform factor", {5, 3, {0, 0}, {2, 0}, {10, 10}, {16, 10}}, {1, 1, 2, 1}, 0, {13, 13, 16, 13}},
      {"scale by the ratio of C-D to A-B", {5, 4, {0, 0}, {2, 0}, {0, 0}, {0, 1}}, {2, 2, 4, 0}, 0, {1, 1, 2, 0}},
      {"scale from a degenerate C-D: nothing", {5, 4, {0, 0}, {2, 0}, {0, 0}, {0, 0.0005f}}, {2, 2, 4, 0}, 0, {2, 2, 4, 0}},
      {"an operation without a rule", {9, 1, {0, 0}, {1, 1}, {}, {}}, {2, 2, 4, 0}, 0, {2, 2, 4, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<float> line = r.in;
    EXPECT_EQ(Apply(r.op, kGeomLine, line, nullptr), r.result);
    ExpectFloats(line, r.out);
    // The same points as a polyline with its count in the data record.
    std::vector<float> poly = r.in;
    // A line has its two points implied by its type, while a polyline takes the number from the
    // record; both must give the same result.
    Record n = Count(2);
    EXPECT_EQ(Apply(r.op, kGeomPolyline, poly, n.data()), r.result);
    ExpectFloats(poly, r.out);
  }
}

// An arc is centre x, centre y, radius, start angle and end angle, running counterclockwise. A
// mirror reverses that sense, so the two angles change places: in the vertical axis 0 to 90
// becomes 180 - 90 = 90 to 180 - 0 = 180. A turn brings angles back below 360, as 90 + 300 = 390
// becomes 30. A full circle comes out as 0 and 0, since equal angles stand for the whole circle. A
// move leaves even an angle of 400 alone.
TEST(TransformElementGeometry, ArcAngles) {
  struct Row { const char* name; Op op; std::vector<float> in, out; };
  const Row rows[] = {
      {"rotated by 300", {2, 1, {0, 0}, {300}, {}, {}}, {1, 0, 2, 0, 90}, {0.5f, -0.8660254f, 2, 300, 30}},
      {"mirrored in the vertical axis", {4, 2, {0, 0}, {}, {}, {}}, {1, 0, 2, 0, 90}, {-1, 0, 2, 90, 180}},
      {"mirrored in the horizontal axis", {4, 1, {0, 0}, {}, {}, {}}, {1, 1, 2, 0, 90}, {1, -1, 2, 270, 0}},
      {"full circle stays full after a turn", {2, 1, {0, 0}, {30}, {}, {}}, {0, 0, 2, 0, 360}, {0, 0, 2, 0, 0}},
      {"scaled", {5, 1, {0, 0}, {1.5f}, {}, {}}, {2, 0, 2, 10, 20}, {3, 0, 3, 10, 20}},
      {"moved keeps its angles", {1, 1, {0, 0}, {1, 1}, {}, {}}, {2, 0, 2, 10, 400}, {3, 1, 2, 10, 400}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<float> arc = r.in;
    EXPECT_EQ(Apply(r.op, kGeomArc, arc, nullptr), 0);
    ExpectFloats(arc, r.out);
  }
}

// A mirrored text is not drawn in mirror writing; only its angle changes, with a half turn added
// where the reflected direction would put it upside down. In the vertical axis 30 reflects to 150
// and becomes 330, while in the horizontal axis 200 becomes 360 - 200 = 160 with no half turn.
TEST(TransformElementGeometry, TextsStayUpright) {
  struct Row { const char* name; Op op; float angle, want; };
  const Row rows[] = {
      {"angle 0 in the horizontal axis", {4, 1, {0, 0}, {}, {}, {}}, 0, 0},
      {"angle 30 in the vertical axis", {4, 2, {0, 0}, {}, {}, {}}, 30, 330},
      {"angle 200 in the horizontal axis", {4, 1, {0, 0}, {}, {}, {}}, 200, 160},
      {"angle 30 in the diagonal", {4, 3, {0, 0}, {1, 1}, {}, {}}, 30, 60},
      {"rotated past 360", {2, 1, {0, 0}, {350}, {}, {}}, 30, 20},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Record text = TextRecord("AB", r.angle, 2);
    std::vector<float> anchor = {1, 2};
    EXPECT_EQ(Apply(r.op, kGeomText, anchor, text.data()), 0);
    EXPECT_NEAR(text.At<float>(8), r.want, 1e-4);
    // Turning and mirroring must leave the height at byte 16 untouched; only scaling changes it.
    EXPECT_FLOAT_EQ(text.At<float>(16), 2);
  }
  Record text = TextRecord("AB", 10, 2);
  std::vector<float> anchor = {1, 2};
  Apply({5, 1, {0, 0}, {1.5f}, {}, {}}, kGeomText, anchor, text.data());
  EXPECT_FLOAT_EQ(text.At<float>(16), 3);
  ExpectFloats(anchor, {1.5f, 3});
  EXPECT_FLOAT_EQ(text.At<float>(8), 10);
}

TEST(TransformElementGeometry, CurveTrimAndRecordTypes) {
  // A curve scaled by 2 doubles its trim distances; the cell is not moved.
  std::vector<float> curve = {0, 0, 5, 0, 10, 0, 1, 3};
  // The count leaves out the fourth pair, the trim cell. That pair holds two distances along the
  // curve, not a point, so it scales with the curve but ignores moves.
  Record three = Count(3);
  Apply({5, 1, {0, 0}, {2}, {}, {}}, kGeomSmoothCurve, curve, three.data());
  ExpectFloats(curve, {0, 0, 10, 0, 20, 0, 2, 6});
  Apply({1, 1, {0, 0}, {1, 1}, {}, {}}, kGeomSmoothCurve, curve, three.data());
  ExpectFloats(curve, {1, 1, 11, 1, 21, 1, 2, 6});

  // Two-arm mark: P1 is the element's point; P2 and both arm vectors live in the record.
  Record mark(80);
  mark.Set<float>(16, 5), mark.Set<float>(20, 0);  // P2
  mark.Set<float>(24, 1), mark.Set<float>(28, 0);  // V1
  mark.Set<float>(32, 0), mark.Set<float>(36, 2);  // V2
  std::vector<float> p1 = {1, 0};
  // The quarter turn maps (x, y) to (-y, x) for the point, for P2 and for the arm vectors alike,
  // so V2 goes from (0, 2) to (-2, 0).
  Apply({2, 1, {0, 0}, {90}, {}, {}}, kGeomTwoArmMark, p1, mark.data());
  ExpectFloats(p1, {0, 1});
  ExpectFloats({mark.At<float>(16), mark.At<float>(20), mark.At<float>(24), mark.At<float>(28), mark.At<float>(32),
                mark.At<float>(36)},
               {0, 5, 0, 1, -2, 0});

  // Symbol: the vector follows a mirror.
  Record symbol(35952);
  symbol.Set<float>(2, 3), symbol.Set<float>(6, 1);
  std::vector<float> p = {1, 1};
  Apply({4, 2, {0, 0}, {}, {}, {}}, kGeomSymbol, p, symbol.data());
  ExpectFloats(p, {-1, 1});
  ExpectFloats({symbol.At<float>(2), symbol.At<float>(6)}, {-3, 1});

  // Piece attributes: three points, and the angle mirrored upright.
  Record attributes(1194);
  // The angle follows the same rule as a text's: 30 reflects to 150, and the half turn makes it
  // 330.
  attributes.Set<float>(490, 30);
  std::vector<float> three_points = {0, 0, 1, 0, 1, 1};
  Apply({4, 2, {0, 0}, {}, {}, {}}, kGeomPieceInfo, three_points, attributes.data());
  ExpectFloats(three_points, {0, 0, -1, 0, -1, 1});
  EXPECT_NEAR(attributes.At<float>(490), 330, 1e-4);

  // Types without a rule are left alone.
  std::vector<float> other = {1, 2, 3, 4};
  // An unknown type returns 0 as well, so the result does not tell whether anything was changed.
  // The null record shows that none is needed for it.
  EXPECT_EQ(Apply({1, 1, {0, 0}, {1, 1}, {}, {}}, 44, other, nullptr), 0);
  ExpectFloats(other, {1, 2, 3, 4});
}

TEST(TransformElementGeometry, DrawingBlock) {
  // Header, then one sub-record: a line.
  Record block(16 + 36576);
  // The header takes 16 bytes: the sub-record count at 4, the mirrored flag at 8 and the angle at
  // 12. The sub-record follows, with its type first and its coordinates 35954 bytes in.
  block.Set<int32_t>(4, 1);
  block.Set<float>(12, 30);
  block.Set<int16_t>(16, kGeomLine);
  block.Set<float>(16 + 35954, 1), block.Set<float>(16 + 35958, 1);
  block.Set<float>(16 + 35962, 2), block.Set<float>(16 + 35966, 1);
  std::vector<float> box = {0, 0, 4, 2};

  // This block is carried through all the steps below, so the angle runs 30, 50, 180, 160 and each
  // value builds on the one before.
  Apply({2, 1, {0, 0}, {20}, {}, {}}, kGeomDrawBlock, box, block.data());
  EXPECT_NEAR(block.At<float>(12), 50, 1e-4);
  Apply({4, 2, {0, 0}, {}, {}, {}}, kGeomDrawBlock, box, block.data());
  EXPECT_EQ(block.At<int16_t>(8), 1);
  EXPECT_NEAR(block.At<float>(12), 180, 1e-4);  // fmod(180 - 50, 360) + 50
  Apply({2, 1, {0, 0}, {20}, {}, {}}, kGeomDrawBlock, box, block.data());
  EXPECT_NEAR(block.At<float>(12), 160, 1e-4);  // mirrored blocks turn the other way

  // Scaling reaches the sub-records; a sub-record with an impossible count is skipped.
  Apply({5, 1, {0, 0}, {2}, {}, {}}, kGeomDrawBlock, box, block.data());
  // The line was (1, 1)-(2, 1) before scaling. Plain doubling gives the result, so the turns and
  // the mirror above changed only the header and left the sub-record's coordinates alone.
  ExpectFloats({block.At<float>(16 + 35954), block.At<float>(16 + 35958), block.At<float>(16 + 35962)}, {2, 2, 4});
  block.Set<int16_t>(16, kGeomPolyline);
  // The count sits two bytes into the sub-record. Because 5000 is refused, the second scaling
  // leaves the first coordinate at 2 instead of making it 4.
  block.Set<int16_t>(18, 5000);
  Apply({5, 1, {0, 0}, {2}, {}, {}}, kGeomDrawBlock, box, block.data());
  EXPECT_FLOAT_EQ(block.At<float>(16 + 35954), 2);
}

// Builds a fill record with one line, two angles with a text for each, and an embedded symbol
// holding a single point. Each test gets a fresh copy and picks the style that decides which parts
// follow a transformation.
class FillRecord : public ::testing::Test {
 protected:
  // Byte offsets into the record. Inside this fixture kGeomSymbol is the position of the embedded
  // symbol and hides the element type of the same name, so the type cannot be passed to Apply here
  // without qualification.
  static constexpr size_t kItems = 577542, kStyle = 643078, kRotation = 643084, kAngles = 643088,
                          kText0 = 643096, kText1 = 643352, kGeomSymbol = 643608;
  FillRecord() : fill(680096) {
    fill.Set<int16_t>(577540, 1);
    fill.Set<float>(kItems, 1), fill.Set<float>(kItems + 4, 0);
    fill.Set<float>(kItems + 8, 2), fill.Set<float>(kItems + 12, 0);
    fill.Set<float>(kRotation, 5);
    fill.Set<float>(kAngles, 10), fill.Set<float>(kAngles + 4, 100);
    fill.SetText(kText0, "3.5");
    fill.SetText(kText1, "7");
    fill.Set<int16_t>(kGeomSymbol, 1);
    fill.Set<float>(kGeomSymbol + 2, 1), fill.Set<float>(kGeomSymbol + 6, 0);
    // The symbol's one element: a point at (1, 0).
    fill.Set<int16_t>(kGeomSymbol + 18, 1);
    // The symbol's first element starts 32 bytes in, with its type first and its coordinates 304
    // bytes further, which is where Nested reads them (32 + 304 = 336). The point's y remains 0
    // from the zero fill.
    fill.Set<int16_t>(kGeomSymbol + 32, kGeomPoint);
    fill.Set<float>(kGeomSymbol + 32 + 304, 1);
  }
  std::vector<float> Line() const {
    return {fill.At<float>(kItems), fill.At<float>(kItems + 4), fill.At<float>(kItems + 8), fill.At<float>(kItems + 12)};
  }
  std::vector<float> Vector() const { return {fill.At<float>(kGeomSymbol + 2), fill.At<float>(kGeomSymbol + 6)}; }
  std::vector<float> Nested() const { return {fill.At<float>(kGeomSymbol + 336), fill.At<float>(kGeomSymbol + 340)}; }
  Record fill;
  std::vector<float> anchor = {0, 0};
};

// With style 12 the turn reaches everything: the angles 5, 10 and 100 each gain 90, and the line,
// the vector and the nested point turn about the origin.
TEST_F(FillRecord, RotationTurnsLinesAnglesVectorAndSymbolElements) {
  fill.Set<int16_t>(kStyle, 12);
  Apply({2, 1, {0, 0}, {90}, {}, {}}, kGeomFill, anchor, fill.data());
  ExpectFloats(Line(), {0, 1, 0, 2});
  ExpectFloats({fill.At<float>(kRotation), fill.At<float>(kAngles), fill.At<float>(kAngles + 4)}, {95, 100, 190});
  ExpectFloats(Vector(), {0, 1});
  ExpectFloats(Nested(), {0, 1});
}

TEST_F(FillRecord, HatchKeepsItsSymbolAndPlainScaleKeepsLines) {
  fill.Set<int16_t>(kStyle, 0);
  Apply({2, 1, {0, 0}, {90}, {}, {}}, kGeomFill, anchor, fill.data());
  ExpectFloats(Vector(), {1, 0});
  ExpectFloats(Nested(), {1, 0});
  // Works on the lines already turned by the call above. They stay at (0, 1)-(0, 2), which shows
  // both that the turn reached them and that this scaling does not.
  Apply({5, 1, {0, 0}, {2}, {}, {}}, kGeomFill, anchor, fill.data());
  ExpectFloats(Line(), {0, 1, 0, 2});
}

// The two angles change places under a mirror, and the texts change places with them so that each
// text stays with its own angle. The separate rotation value remains 5.
TEST_F(FillRecord, MirrorSwapsFamiliesAndTexts) {
  fill.Set<int16_t>(kStyle, 1);
  Apply({4, 2, {0, 0}, {}, {}, {}}, kGeomFill, anchor, fill.data());
  ExpectFloats(Line(), {-1, 0, -2, 0});
  // The upright mirror in the vertical axis of 100 is 80 + 180, of 10 is 170 + 180,
  // each brought back below 360.
  ExpectFloats({fill.At<float>(kAngles), fill.At<float>(kAngles + 4), fill.At<float>(kRotation)}, {260, 350, 5});
  EXPECT_EQ(fill.Text(kText0), "7");
  EXPECT_EQ(fill.Text(kText1), "3.5");
}

// ---- bounds

std::vector<float> Bounds(int type, const std::vector<float>& pts, const void* data) {
  // The box starts at -7 on every side so that a type without a rule, which leaves it unwritten,
  // can be told from one that yields zeros.
  CBoundBox box;
  box.xmin = box.ymin = box.xmax = box.ymax = -7;
  CalcElementBounds(type, pts.data(), data, &box);
  return {box.xmin, box.ymin, box.xmax, box.ymax};
}

TEST(CalcElementBounds, PointsLinesArcs) {
  // The arc from 350 to 10 degrees reaches its leftmost x at both ends, cos 10, but its rightmost
  // at 0 degrees in between. The box must therefore take in the axis crossings as well as the end
  // points.
  const float c10 = static_cast<float>(std::cos(10 * 3.14159265358979 / 180));
  const float s10 = static_cast<float>(std::sin(10 * 3.14159265358979 / 180));
  struct Row { const char* name; int type; std::vector<float> pts; int16_t count; std::vector<float> box; };
  // The polyline's fourth point (9, 9) lies beyond its count of 3 and must not widen the box. The
  // trimmed curve counts only from distance 1 to 3. An arc with a radius under the tolerance
  // shrinks to its centre.
  const Row rows[] = {
      {"point", kGeomPoint, {2, 3}, 0, {2, 3, 2, 3}},
      {"line", kGeomLine, {2, 3, -1, 5}, 0, {-1, 3, 2, 5}},
      {"picture", kGeomPicture, {0, 0, 4, 3, 4, -1}, 0, {0, -1, 4, 3}},
      {"polyline", kGeomPolyline, {0, 0, 4, 3, 4, -1, 9, 9}, 3, {0, -1, 4, 3}},
      {"trimmed curve", kGeomSmoothCurve, {0, 0, 5, 0, 10, 0, 1, 3}, 3, {1, 0, 3, 0}},
      {"arc across 0 degrees", kGeomArc, {0, 0, 1, 350, 10}, 0, {c10, -s10, 1, s10}},
      {"arc with equal angles", kGeomArc, {1, 1, 2, 45, 45}, 0, {-1, -1, 3, 3}},
      {"quarter arc", kGeomArc, {0, 0, 1, 0, 90}, 0, {0, 0, 1, 1}},
      {"half arc from 90", kGeomArc, {0, 0, 1, 90, 270}, 0, {-1, -1, 0, 1}},
      {"arc of no radius", kGeomArc, {3, 4, 0.0005f, 0, 90}, 0, {3, 4, 3, 4}},
      {"type without a rule", 44, {3, 4}, 0, {-7, -7, -7, -7}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Record n = Count(r.count);
    ExpectFloats(Bounds(r.type, r.pts, n.data()), r.box, 2e-5f);
  }
}

TEST(CalcElementBounds, TextBoxFollowsAlignmentAndTurn) {
  struct Row { const char* name; std::string text; float angle; int16_t quarter, h, v; std::vector<float> box; };
  const Row rows[] = {
      {"left, hanging", "AB", 0, 0, 1, 1, {10, 8.875f, 12, 10}},
      {"centred", "AB", 0, 0, 2, 2, {9, 9.375f, 11, 10.5f}},
      {"right, standing", "AB", 0, 0, 3, 3, {8, 9.875f, 10, 11}},
      {"turned a quarter", "AB", 90, 0, 1, 1, {10, 10, 11.125f, 12}},
      {"double-byte glyphs count once", "\xB0\xA1\xB0\xA2", 0, 0, 1, 1, {10, 8.875f, 12, 10}},
      {"quarter-turn text", "AB", 0, 1, 1, 1, {10, 7.25f, 11.5f, 9.75f}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Record text = TextRecord(r.text, r.angle, 1, r.quarter, r.h, r.v);
    ExpectFloats(Bounds(kGeomText, {10, 10}, text.data()), r.box);
  }
}

TEST(CalcElementBounds, MarksSymbolsAndFills) {
  Record mark(80);
  mark.Set<int16_t>(2, 1), mark.Set<int16_t>(4, 1);
  mark.Set<float>(16, 5), mark.Set<float>(20, 5);   // P2
  mark.Set<float>(24, 3), mark.Set<float>(28, 4);   // V1
  mark.Set<float>(32, 0), mark.Set<float>(36, -1);  // V2
  // These are arm lengths, and the vectors give only directions. V1 = (3, 4) has length 5, so 10
  // along it from P1 ends at (6, 8). V2 takes the other arm from P2 (5, 5) down to (5, 3), inside
  // the box.
  mark.Set<float>(40, 10), mark.Set<float>(44, 2);
  ExpectFloats(Bounds(kGeomTwoArmMark, {0, 0}, mark.data()), {0, 0, 6, 8});
  // Clearing this field takes P2 and its arm out of the box, and an arm length of 0.0005 adds
  // nothing, so only P1 remains.
  mark.Set<int16_t>(4, 0);
  mark.Set<float>(40, 0.0005f);
  ExpectFloats(Bounds(kGeomTwoArmMark, {1, 1}, mark.data()), {1, 1, 1, 1});

  Record symbol(35952);
  symbol.Set<float>(2, 0), symbol.Set<float>(6, 4);
  // Style 1 takes this as the side of a square centred on the point, giving 9 to 11 both ways.
  // Style 2 ignores it and spans from the point to the tip of the vector, (10, 14).
  symbol.Set<float>(10, 2);
  symbol.Set<uint8_t>(14, 1);
  ExpectFloats(Bounds(kGeomSymbol, {10, 10}, symbol.data()), {9, 9, 11, 11});
  symbol.Set<uint8_t>(14, 2);
  ExpectFloats(Bounds(kGeomSymbol, {10, 10}, symbol.data()), {10, 10, 10, 14});
  // Style 3: the elements' joint box stretched along the vector at the point.
  symbol.Set<uint8_t>(14, 3);
  symbol.Set<int16_t>(18, 1);
  symbol.Set<int16_t>(32, kGeomLine);
  // The element's box is 0 to 2 by -1 to 1. Its x extent of 2 is stretched to the vector's length
  // of 4 and turned to run upwards, while the width across stays 2, from 9 to 11.
  symbol.Set<float>(32 + 304, 0), symbol.Set<float>(32 + 308, -1);
  symbol.Set<float>(32 + 312, 2), symbol.Set<float>(32 + 316, 1);
  ExpectFloats(Bounds(kGeomSymbol, {10, 10}, symbol.data()), {9, 10, 11, 14});

  Record fill(680096);
  fill.Set<int16_t>(577540, 2);
  const float items[8] = {1, 1, 5, 2, -3, 0, 2, 7};
  // Items lie back to back, 16 bytes each: (1, 1)-(5, 2) and then (-3, 0)-(2, 7).
  memcpy(fill.bytes.data() + 577542, items, 16);
  memcpy(fill.bytes.data() + 577542 + 16, items + 4, 16);
  // The style decides how the same items are read. Style 10 takes both ends of each, giving x from
  // -3 to 5 and y from 0 to 7. Style 1 takes just the first points, (1, 1) and (-3, 0). Style 5
  // does not use them, yet still writes a box of zeros over the -7 preset.
  fill.Set<int16_t>(643078, 10);
  ExpectFloats(Bounds(kGeomFill, {0, 0}, fill.data()), {-3, 0, 5, 7});
  fill.Set<int16_t>(643078, 1);
  ExpectFloats(Bounds(kGeomFill, {0, 0}, fill.data()), {-3, 0, 1, 1});
  fill.Set<int16_t>(643078, 5);
  ExpectFloats(Bounds(kGeomFill, {0, 0}, fill.data()), {0, 0, 0, 0});
}

}  // namespace
