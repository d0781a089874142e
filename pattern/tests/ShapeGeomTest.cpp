// Geometry primitives in memory: validity, points, hit tests, copies, links, data
// records, transforms and bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <set>

#include "base/Memory.h"
#include "base/BoundBox.h"
#include "base/ElementGeom.h"
#include "base/GeomKernel.h"
#include "base/SmoothCurve.h"

#include "pattern/GeomBasic.h"
#include "testkit/GeomSamples.h"
#include "pattern/tests/GeomTestKit.h"

namespace {

// The factory and the kind list agree both ways: a listed kind it cannot build, or
// a code it builds that the list does not name, fails here.
TEST(ShapeGeom, FactoryMakesEveryListedKindAndNothingElse) {
  for (const KindInfo& kind : kElementKinds) {
    // The trace names the kind in a failure message, which matters because the loop runs the same
    // five checks for every entry of the list.
    SCOPED_TRACE(kind.name);
    auto g = CreateShapeGeom(int16_t(kind.code));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetType(), kind.code);
    // A geometry fresh from the factory holds no points, so it must report itself not valid. The
    // empty kind is the exception: it has nothing to be given, so it is valid from the start.
    EXPECT_EQ(g->IsValid(), kind.code == kGeomEmpty);
    EXPECT_EQ(g->GetLinkKind(), -1);
  }
  // The sweep covers codes outside the list, negative ones too, and a code that `FindElementKind`
  // knows is skipped because the first loop has dealt with it. A new kind numbered beyond 200
  // would still be built and checked above, but stray codes out there are not tried.
  for (int code = -200; code <= 200; ++code)
    if (!FindElementKind(code)) {
      EXPECT_EQ(CreateShapeGeom(int16_t(code)), nullptr) << code;
    }
}

// The kernel's transform and bounds dispatch on the kind: every kind but the
// cut-point chain and the empty geometry (which the kernel leaves alone) moves with
// a shift and has a box; a kind missing from either dispatch fails here.
TEST(ShapeGeom, EveryListedKindHasATransformAndABoundsRule) {
  std::set<int> tried;
  for (const GeomSample& sample : AllSamples()) {
    // `insert` reports false for a type already in the set, so just the first sample of each type
    // is tried. The set is read again at the end to prove that no listed kind went without a
    // sample.
    if (!tried.insert(sample.type).second) continue;
    SCOPED_TRACE(sample.name);
    const bool hasRule = sample.type != kGeomMarkChain && sample.type != kGeomEmpty;
    auto g = sample.Make();
    HeapBlock<float> heldPoints;
    HeapBlock<void> heldSecond;
    if (sample.type != kGeomEmpty) {
      ASSERT_EQ(g->CopyPoints(heldPoints.out(), heldSecond.out()), 0);
    }
    float* points = heldPoints.get();
    void* second = heldSecond.get();
    // The first coordinate pair is saved by value because the transform below writes into the same
    // array. With no points array the comparison of positions is skipped, and the bounds check
    // alone covers that kind.
    const FPoint before = points ? FPoint{points[0], points[1]} : FPoint{};
    const float dx = 2.5f, dy = -1.0f;
    // The call must return 0 for the chain and the empty geometry as well, so its result does not
    // tell whether anything moved. That is why the first point is compared with its old position
    // plus the shift.
    EXPECT_EQ(TransformElementGeometry(1, 2, &dx, &dy, nullptr, nullptr, sample.type, points, second), 0);
    if (points) {
      const bool moved =
          std::fabs(points[0] - (before.x + dx)) < 1e-5f && std::fabs(points[1] - (before.y + dy)) < 1e-5f;
      EXPECT_EQ(moved, hasRule) << points[0] << " " << points[1];
    }
    CBoundBox box;
    // Passing no points prepares the box before the kind's own rule runs. If the rule for a kind
    // is missing, the box is still empty after `CalcElementBounds`, which is what the next check
    // detects.
    UpdatePointBounds(0, nullptr, 0, &box);
    CalcElementBounds(sample.type, points, second, &box);
    EXPECT_EQ(!box.IsEmpty(), hasRule) << box;
  }
  for (const KindInfo& kind : kElementKinds) EXPECT_TRUE(tried.count(kind.code)) << kind.name << " has no sample";
}

TEST(ShapeGeom, SetPointsRefusesDegenerateGeometry) {
  const Block piece = MakePieceRecord();
  // `result` and `validAfter` are separate columns because they can disagree: an arc of radius
  // 0.0005 is accepted with 0 and still is not valid. Code that fills a geometry therefore cannot
  // rely on the return value alone.
  struct Row {
    const char* name;
    int16_t type;
    std::vector<float> points;
    int16_t count;       // second array for the counted types
    const void* record;  // second array for the record types
    int16_t result;
    bool validAfter;
  };
  // The first two lines both span about 0.005. The one whose offset is split into 0.004 and 0.003
  // is refused, the one with all of it along x is accepted, so the pair pins the closeness rule
  // right at its limit.
  const Row rows[] = {
      {"line ends 0.004, 0.003 apart", kGeomLine, {0, 0, 0.004f, 0.003f}, 2, nullptr, 1, false},
      {"line ends 0.005 apart in x", kGeomLine, {0, 0, 0.005f, 0}, 2, nullptr, 0, true},
      {"curve of 2 points", kGeomSmoothCurve, {0, 0, 1, 1, 0, 0}, 2, nullptr, 1, false},
      {"curve of 3 points", kGeomSmoothCurve, {0, 0, 1, 1, 2, 0, 0, 0}, 3, nullptr, 0, true},
      {"polyline of 1 point", kGeomPolyline, {0, 0}, 1, nullptr, 1, false},
      {"polyline of 2 points", kGeomPolyline, {0, 0, 1, 0}, 2, nullptr, 0, true},
      {"arc radius 0.0005", kGeomArc, {0, 0, 0.0005f, 0, 90}, 1, nullptr, 0, false},
      {"arc radius 0.001", kGeomArc, {0, 0, 0.001f, 0, 90}, 1, nullptr, 0, true},
      {"arc centre beyond 1e8", kGeomArc, {2e8f, 0, 1, 0, 90}, 1, nullptr, 0, false},
      {"grain line ends coincide", kGeomPieceInfo, {1, 1, 1.004f, 1, 5, 5}, 0, piece.data(), 1, false},
      {"text without record", kGeomText, {0, 0}, 0, nullptr, 1, false},
      {"piece without block", kGeomPieceInfo, {0, 0, 0, 9, 1, 1}, 0, nullptr, 1, false},
      {"mark without record", kGeomTwoArmMark, {0, 0}, 0, nullptr, 1, false},
      {"symbol without record", kGeomSymbol, {0, 0}, 0, nullptr, 1, false},
      {"fill without record", kGeomFill, {0, 0}, 0, nullptr, 1, false},
      {"picture without block", kGeomPicture, {0, 0, 1, 1, 1, 0}, 0, nullptr, 1, false},
      {"drawing without block", kGeomDrawBlock, {0, 0, 1, 1}, 0, nullptr, 1, false},
      {"chain without block", kGeomMarkChain, {0, 0, 1, 1}, 0, nullptr, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto g = CreateShapeGeom(row.type);
    // The second argument means different things by type: a data record if the row has one,
    // otherwise the address of the count, and null if the count is 0. The null case is what the
    // "without record" and "without block" rows pass. The count lives in the row, so its address
    // holds for the call.
    const void* second =
        row.record ? row.record : (row.count ? static_cast<const void*>(&row.count) : nullptr);
    EXPECT_EQ(g->SetPoints(row.points.data(), second), row.result);
    EXPECT_EQ(g->IsValid(), row.validAfter);
    float box[4] = {1e4f, 1e4f, -1e4f, -1e4f};
    float points[8];
    // Each reader has its own way to say that there is nothing to give: `GetPoints` returns 0
    // points, `GetBoundingBox` returns false and `CopyPoints` returns 1. Callers have to test the
    // one that belongs to the method they use.
    if (!row.validAfter) {
      EXPECT_EQ(g->GetPoints(points), 0);
      EXPECT_FALSE(g->GetBoundingBox(box));
      float* p = nullptr;
      void* s = nullptr;
      EXPECT_EQ(g->CopyPoints(&p, &s), 1);
    }
  }
}

TEST(ShapeGeom, RefusedLineOrPieceBecomesEmpty) {
  const Block piece = MakePieceRecord();
  auto line = MakeCounted(kGeomLine, {0, 0, 5, 5}, 2);
  // Both objects are valid before the refused call, so this checks that a refusal discards the
  // earlier points. A caller cannot try new points and fall back on the old ones if they are
  // turned down.
  const float same[4] = {1, 1, 1, 1};
  EXPECT_EQ(line->SetPoints(same, nullptr), 1);
  EXPECT_FALSE(line->IsValid());
  auto info = MakeGeom(kGeomPieceInfo, {0, 0, 0, 9, 1, 1}, piece.data());
  // The first two pairs, the ends of the grain line, are both (2, 2). The third pair differs, so
  // it is the coinciding ends that cause the refusal.
  const float grain[6] = {2, 2, 2, 2, 0, 0};
  EXPECT_EQ(info->SetPoints(grain, piece.data()), 1);
  EXPECT_FALSE(info->IsValid());
}

TEST(ShapeGeom, SymbolIsUsableOnlyWithStyles1To3) {
  for (int style : {0, 1, 2, 3, 4}) {
    // Styles 0 and 4 start from a record made for style 1, and then the style byte is overwritten.
    // The rest of the record is that of a usable symbol, so the style alone decides the outcome.
    Block rec = MakeSymbolRecord(style == 0 || style == 4 ? 1 : style);
    rec[SymbolRec::kStyle] = uint8_t(style);
    auto g = MakeGeom(kGeomSymbol, {0, 0}, rec.data());
    EXPECT_EQ(g->IsValid(), style >= 1 && style <= 3) << style;
  }
}

TEST(ShapeGeom, ChainBlockBeyondItsSlotsIsRefused) {
  Block block = MakeCutBlock(21, 0);
  // There are 42 floats, enough for the 21 points that the first block announces, so the refusal
  // is about the block's count and not about a short array. The second block has a small first
  // count and puts the 21 in the other one.
  std::vector<float> points(42, 1.0f);
  auto chain = CreateShapeGeom(kGeomMarkChain);
  EXPECT_EQ(chain->SetPoints(points.data(), block.data()), 1);
  block = MakeCutBlock(3, 21);
  EXPECT_EQ(chain->SetPoints(points.data(), block.data()), 1);
  EXPECT_FALSE(chain->IsValid());
}

TEST(ShapeGeom, CharacteristicPoints) {
  struct Row {
    GeomSample sample;
    std::vector<float> expected;
  };
  // An arc is given as centre, radius, start and end angle: {1, 1, 2, 0, 90} has its ends at (1 +
  // 2, 1) and (1, 1 + 2). A full circle has one end point instead of two, and so has a polyline
  // whose last point lies 0.004 from its first in x and y, which counts as closed.
  const Row rows[] = {
      {{"point", kGeomPoint, {2, 3}, 1}, {2, 3}},
      {{"line", kGeomLine, {0, 1, 2, 3}, 2}, {0, 1, 2, 3}},
      {{"arc", kGeomArc, {1, 1, 2, 0, 90}, 1}, {3, 1, 1, 3}},
      {{"full circle", kGeomArc, {1, 1, 2, 0, 360}, 1}, {3, 1}},
      {{"curve", kGeomSmoothCurve, {0, 0, 2, 3, 5, 3, 8, 0, 0, 0}, 4}, {0, 0, 8, 0}},
      {{"trimmed curve: the ends of its smoothed part", kGeomSmoothCurve, {0, 0, 5, 0, 10, 0, 2, 7}, 3},
       {2, 0, 7, 0}},
      {{"open polyline", kGeomPolyline, {0, 0, 4, 0, 4, 4}, 3}, {0, 0, 4, 4}},
      {{"closed polyline", kGeomPolyline, {0, 0, 4, 0, 4, 4, 0.004f, 0.004f}, 4}, {0, 0}},
      {{"text", kGeomText, {7, 8}, 0, MakeTextRecord("A")}, {7, 8}},
      {{"piece information", kGeomPieceInfo, {0, 0, 0, 20, 1, 19}, 0, MakePieceRecord()}, {0, 0, 0, 20}},
      {{"symbol", kGeomSymbol, {3, 3}, 0, MakeSymbolRecord(1)}, {3, 3}},
      {{"fill", kGeomFill, {4, 4}, 0, MakeFillRecord(0)}, {4, 4}},
      {{"picture", kGeomPicture, {0, 0, 4, 2, 4, 0}, 0, MakePictureBlock(GifBytes(2, 2))}, {0, 0, 4, 2}},
      {{"drawing block", kGeomDrawBlock, {1, 2, 3, 4}, 0, MakeDrawBlock()}, {1, 2, 3, 4}},
      {{"chain", kGeomMarkChain, {0, 0, 5, 0, 5, 5}, 0, MakeCutBlock(3, 1)}, {0, 0, 5, 5}},
      {{"empty", kGeomEmpty, {}, 0}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sample.name);
    auto g = row.sample.Make();
    float out[8] = {};
    int16_t n = g->GetPoints(out);
    // `GetPoints` returns a number of points, not of floats, hence the factor 2. The assertion has
    // to come before the loop, because the loop indexes by the expected size.
    ASSERT_EQ(size_t(n) * 2, row.expected.size());
    for (size_t i = 0; i < row.expected.size(); ++i) EXPECT_NEAR(out[i], row.expected[i], 1e-5) << i;
  }
}

// Gives a point at the stated angle on the circle of radius 5 around the origin, the circle that
// both arcs of the hit test rows lie on. Angles are in degrees, counted from the positive x axis.
FPoint OnCircle5(float degrees) {
  double a = degrees * M_PI / 180;
  return FPoint{float(5 * std::cos(a)), float(5 * std::sin(a))};
}

TEST(ShapeGeom, HitTests) {
  struct Row {
    const char* name;
    // The row refers to a sample instead of holding one, so several rows can share it. The samples
    // must therefore be declared before the table and outlive it.
    const GeomSample& sample;
    FPoint q;
    float tolerance;
    bool hit;
  };
  const GeomSample line{"line", kGeomLine, {0, 0, 10, 0}, 2};
  // A start angle above the end angle means that the arc runs through 0: from 300 to 60 it covers
  // 120 degrees. The rows at 10 and 301 fall inside, the one at 180 in the gap.
  const GeomSample wrapArc{"arc 300 to 60", kGeomArc, {0, 0, 5, 300, 60}, 1};
  // The ends of an arc reach a little past their angles: with tolerance 0, 1.5 degrees beyond the
  // end is still a hit and 2.5 degrees is not.
  const GeomSample quarter{"arc 0 to 90", kGeomArc, {0, 0, 5, 0, 90}, 1};
  const GeomSample poly{"polyline", kGeomPolyline, {0, 0, 4, 0, 4, 4}, 3};
  const GeomSample curve{"curve", kGeomSmoothCurve, {0, 0, 2, 3, 5, 3, 8, 0, 0, 0}, 4};
  const GeomSample info{"piece", kGeomPieceInfo, {0, 0, 0, 20, 1, 19}, 0, MakePieceRecord()};
  const GeomSample text{"text", kGeomText, {1, 1}, 0, MakeTextRecord("A")};
  const GeomSample point{"point", kGeomPoint, {1, 1}, 1};
  // For a line, the distances from the point to both ends are added and compared with the length
  // plus the tolerance. At (5, 0.3) the sum is about 10.018, so it misses with 0.01 and hits with
  // 0.1. At (0.05, 0.05) the sum is about 10.021, a miss although the point is much closer to the
  // line.
  const Row rows[] = {
      {"line, 0.005 off the middle, tolerance 0 means 0.01", line, {5, 0.005f}, 0, true},
      // The rule compares path lengths, so near the middle it reaches further out.
      {"line, 0.3 off the middle", line, {5, 0.3f}, 0, false},
      {"line, 0.3 off with tolerance 0.1", line, {5, 0.3f}, 0.1f, true},
      {"line, 0.05 off near an end", line, {0.05f, 0.05f}, 0, false},
      {"line, beyond its end", line, {10.5f, 0}, 0.1f, false},
      {"arc over 0 degrees, at 10", wrapArc, OnCircle5(10), 0, true},
      {"arc over 0 degrees, at 301", wrapArc, OnCircle5(301), 0, true},
      {"arc over 0 degrees, at 180", wrapArc, OnCircle5(180), 0, false},
      {"arc 0 to 90, at 91.5", quarter, OnCircle5(91.5f), 0, true},
      {"arc 0 to 90, at 92.5", quarter, OnCircle5(92.5f), 0, false},
      {"arc, off the radius", quarter, {3.6f, 3.6f}, 0, false},
      {"polyline, on the second segment", poly, {4, 2}, 0, true},
      {"polyline, off both segments", poly, {2, 2}, 0, false},
      {"curve, through a control point", curve, {5, 3}, 0, true},
      {"curve, below it", curve, {4, 1}, 0, false},
      {"piece information, near the grain line start", info, {0.004f, 0.004f}, 0, true},
      {"piece information, near the end with tolerance 0.5", info, {0.3f, 19.7f}, 0.5f, true},
      {"piece information, the middle of the grain line", info, {0, 10}, 0, false},
      {"text is never hit", text, {1, 1}, 1, false},
      {"point is never hit", point, {1, 1}, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.sample.Make()->HitTest(row.q, row.tolerance), row.hit);
  }
}

// Points near the primitive's skeleton (its points and the straight pieces between
// them; for an arc its whole circle), offset by up to `reach` in any direction and
// often very little, so that many fall on the edge of what the hit test takes.
TEST(ShapeGeom, HitBoundsHoldEveryPointTheHitTestTakes) {
  struct Row {
    GeomSample sample;
    float reach;
  };
  const Row rows[] = {
      {{"short line", kGeomLine, {0, 0, 0.02f, 0.01f}, 2}, 0.3f},
      {{"diagonal line", kGeomLine, {-3, 7, 10, -5}, 2}, 0.6f},
      // Long lines take points far off their middle: 0.01 of path length is a wide
      // ellipse over 2,000.
      {{"long line", kGeomLine, {0, 0, 2000, 0}, 2}, 4.0f},
      {{"far from the origin", kGeomLine, {1e5f, 1e5f, 1e5f + 30, 1e5f + 1}, 2}, 1.0f},
      {{"arc", kGeomArc, {10, 5, 3, 30, 120}, 1}, 0.3f},
      {{"arc over 0 degrees", kGeomArc, {0, 0, 5, 300, 60}, 1}, 0.3f},
      {{"polyline with upright and flat pieces", kGeomPolyline, {0, 0, 4, 0, 4, 4, 4.001f, 9}, 4}, 0.4f},
      {{"curve", kGeomSmoothCurve, {0, 0, 2, 3, 5, 3, 8, 0, 0, 0}, 4}, 0.4f},
      {{"sharp curve", kGeomSmoothCurve, {0, 0, 1, 6, 2, 0, 3, 6, 0, 0}, 4}, 0.4f},
  };
  // The fixed seed repeats the same sequence from run to run, so a failing point can be
  // reproduced. Adding or reordering rows shifts the sequence for the rows that follow.
  std::mt19937 rng(12);
  std::uniform_real_distribution<float> unit(0, 1);
  for (const Row& row : rows) {
    for (float tolerance : {0.0f, 0.3f}) {
      SCOPED_TRACE(std::string(row.sample.name) + " tolerance " + std::to_string(tolerance));
      const std::unique_ptr<CShapeGeom> geom = row.sample.Make();
      float box[4];
      ASSERT_TRUE(geom->GetHitBounds(tolerance, box));
      const std::vector<float>& p = row.sample.points;
      std::vector<FPoint> skeleton;
      // For an arc the floats are centre, radius and angles, so they cannot serve as skeleton
      // points. The whole circle is laid out in steps of one degree, which also samples around the
      // ends and on the part that the arc leaves out.
      if (row.sample.type == kGeomArc) {
        for (int a = 0; a < 360; ++a)
          skeleton.push_back({p[0] + p[2] * std::cos(a * float(M_PI) / 180), p[1] + p[2] * std::sin(a * float(M_PI) / 180)});
      } else {
        // The limit comes from the count and not from the size of the vector, since a curve
        // carries its trim cell after its points. With 4 points and 10 floats, the loop stops
        // after the pair at index 6 and the trim pair is left out.
        for (size_t i = 0; i + 1 < 2 * static_cast<size_t>(row.sample.count); i += 2) skeleton.push_back({p[i], p[i + 1]});
      }
      int hits = 0;
      for (int k = 0; k < 4000; ++k) {
        // This picks the start of a random skeleton piece. The `min` in the next line keeps the
        // second index within the array should rounding ever bring the first one to the last
        // point.
        const size_t i = static_cast<size_t>(unit(rng) * float(skeleton.size() - 1));
        const size_t j = std::min(i + 1, skeleton.size() - 1);
        const float s = unit(rng);
        // Cubing the random number crowds the offsets towards zero: a draw of 0.5 gives 0.125 of
        // the reach. Without it most points would fall well outside the thin hit region and few
        // would test its edge.
        const float r = row.reach * std::pow(unit(rng), 3.0f);
        const float angle = unit(rng) * 2 * float(M_PI);
        const FPoint q{skeleton[i].x + s * (skeleton[j].x - skeleton[i].x) + r * std::cos(angle),
                       skeleton[i].y + s * (skeleton[j].y - skeleton[i].y) + r * std::sin(angle)};
        // Only hits are compared with the box. A miss inside the box is allowed, because the box
        // may be larger than the hit region but must not be smaller.
        if (!geom->HitTest(q, tolerance)) continue;
        ++hits;
        ASSERT_TRUE(box[0] <= q.x && q.x <= box[2] && box[1] <= q.y && q.y <= box[3])
            << "hit at (" << q.x << ", " << q.y << ") outside " << box[0] << " " << box[1] << " " << box[2] << " "
            << box[3];
      }
      // The containment check says nothing if no point is ever hit, so more than 100 of the 4000
      // draws must be hits. A row with too large a reach would fail here.
      EXPECT_GT(hits, 100) << "the samples reach the edge of the hit region";
      // Close around the primitive (a box of the whole plane would hold every hit
      // too): within the sampled reach of its bounds, or its circle's.
      if (tolerance != 0) continue;
      float bounds[4] = {1e30f, 1e30f, -1e30f, -1e30f};
      ASSERT_TRUE(geom->GetBoundingBox(bounds));
      // The bounds of an arc cover just the part that is drawn, while its hit box may be as wide
      // as the circle, so the diameter is added to the limit. For the short line the limit in x is
      // 0.02 + 2 * (0.3 + 0.5) = 1.62.
      const float circle = row.sample.type == kGeomArc ? 2 * p[2] : 0;
      EXPECT_LT(box[2] - box[0], bounds[2] - bounds[0] + circle + 2 * (row.reach + 0.5f));
      EXPECT_LT(box[3] - box[1], bounds[3] - bounds[1] + circle + 2 * (row.reach + 0.5f));
    }
  }
  // A piece's information is hit at either end of its grain line: around them, on
  // the edge of the tolerance too, every hit lies in the box.
  const Block piece = MakePieceRecord();
  const std::unique_ptr<CShapeGeom> info = MakeGeom(kGeomPieceInfo, {0, 0, 0, 9, 1, 1}, piece.data());
  for (float tolerance : {0.0f, 0.3f}) {
    SCOPED_TRACE(tolerance);
    float infoBox[4];
    ASSERT_TRUE(info->GetHitBounds(tolerance, infoBox));
    int hits = 0;
    for (float y0 : {0.0f, 9.0f})
      for (int i = -40; i <= 40; ++i)
        for (int j = -40; j <= 40; ++j) {
          // The grid is centred on one end of the grain line, at y 0 or 9, and 40 steps of 0.0101
          // reach 0.404 to each side. That goes past the larger tolerance of 0.3, so points on
          // both sides of the edge are tried.
          const FPoint q{static_cast<float>(i) * 0.0101f, y0 + static_cast<float>(j) * 0.0101f};
          if (!info->HitTest(q, tolerance)) continue;
          ++hits;
          EXPECT_TRUE(q.x >= infoBox[0] && q.x <= infoBox[2] && q.y >= infoBox[1] && q.y <= infoBox[3]);
        }
    EXPECT_GT(hits, 0);
  }
  // What the hit test never takes is bounded by an empty box; an unusable primitive
  // gives no bounds.
  float box[4];
  const std::unique_ptr<CShapeGeom> point = MakeGeom(kGeomPoint, {1, 1}, nullptr);
  // A primitive that cannot be hit still answers true, and its box has the minimum above the
  // maximum. False is kept for a primitive that is not valid, like the line below that was never
  // given points.
  ASSERT_TRUE(point->GetHitBounds(0, box));
  EXPECT_GT(box[0], box[2]);
  EXPECT_FALSE(point->HitTest({1, 1}, 0));
  CGeomLine empty;
  EXPECT_FALSE(empty.GetHitBounds(0, box));
}

TEST(ShapeGeom, CopyPointsThenSetPointsRebuildsAnEqualPrimitive) {
  for (const GeomSample& sample : AllSamples()) {
    SCOPED_TRACE(sample.name);
    auto original = sample.Make();
    HeapBlock<float> points;
    HeapBlock<void> second;
    ASSERT_EQ(original->CopyPoints(points.out(), second.out()), 0);
    auto copy = CreateShapeGeom(original->GetType());
    EXPECT_EQ(copy->SetPoints(points.get(), second.get()), 0);
    // The link is not part of what `CopyPoints` hands out, so it has to be carried over on its own
    // or the snapshots would differ.
    HeapBlock<void> link;
    int16_t kind = original->GetLink(link.out());
    // `GetLink` gives a positive kind only if it also copied out a record, so a kind without a
    // record is passed on with null. With no link at all, shown by -1, nothing is set on the copy.
    if (original->GetLinkKind() != -1) copy->SetLink(original->GetLinkKind(), kind > 0 ? link.get() : nullptr);
    EXPECT_EQ(Snapshot(*copy), Snapshot(*original));
  }
}

// Point lists read in place are what CopyPoints copies: the points, and a curve's
// trim cell after them; a primitive without a point list, or not valid, has none.
TEST(ShapeGeom, PointListReadInPlaceIsWhatCopyPointsCopies) {
  for (const GeomSample& sample : AllSamples()) {
    SCOPED_TRACE(sample.name);
    auto g = sample.Make();
    const bool listed = g->GetType() == kGeomSmoothCurve || g->GetType() == kGeomPolyline;
    // The count starts at -1 so that the later check for 0 proves the call wrote it. A method that
    // returned null and left the count alone would fail.
    int16_t count = -1;
    const float* list = g->GetPointList(&count);
    ASSERT_EQ(list != nullptr, listed);
    if (!listed) {
      EXPECT_EQ(count, 0);
      continue;
    }
    HeapBlock<float> points;
    HeapBlock<void> second;
    ASSERT_EQ(g->CopyPoints(points.out(), second.out()), 0);
    int16_t copied = 0;
    // The second array arrives as untyped memory, and for these two kinds it holds the number of
    // points as a 16-bit integer. `memcpy` reads it without relying on the alignment or type of
    // the block.
    std::memcpy(&copied, second.get(), sizeof copied);
    ASSERT_EQ(count, copied);
    // A curve has two more floats after its points, the trim cell, so 4 points make 10 floats. A
    // polyline of 4 points has 8, and comparing more would read past its copy.
    const size_t floats = 2 * static_cast<size_t>(count) + (g->GetType() == kGeomSmoothCurve ? 2 : 0);
    EXPECT_EQ(std::memcmp(list, points.get(), floats * sizeof(float)), 0);
    g->Clear();
    EXPECT_EQ(g->GetPointList(&count), nullptr);
    EXPECT_EQ(count, 0);
  }
}

// The counted points read in place are what CopyPoints copies, for every primitive
// whose second array is its count; the record primitives, and one not valid, have none.
TEST(ShapeGeom, CountedPointsReadInPlaceAreWhatCopyPointsCopies) {
  for (const GeomSample& sample : AllSamples()) {
    SCOPED_TRACE(sample.name);
    auto g = sample.Make();
    size_t floats = 0;
    HeapBlock<float> points;
    HeapBlock<void> second;
    int16_t copied = 0;
    // A copy may be refused here, unlike in the two tests above. The count is then left at 0 and
    // the in-place reader is expected to give null.
    const bool copies = g->CopyPoints(points.out(), second.out()) == 0;
    if (copies && second) std::memcpy(&copied, second.get(), sizeof copied);
    // The number of floats does not follow from the count alone: an arc counts as 1 but has five
    // floats. Kinds that carry a record end in the default case, where 0 floats means that no
    // points may be offered in place.
    switch (copies ? g->GetType() : 0) {
      case kGeomPoint: floats = 2; break;
      case kGeomLine: floats = 4; break;
      case kGeomArc: floats = 5; break;
      case kGeomSmoothCurve: floats = 2 * static_cast<size_t>(copied) + 2; break;
      case kGeomPolyline: floats = 2 * static_cast<size_t>(copied); break;
      default: break;
    }
    int16_t count = -1;
    const float* in = g->GetCountedPoints(&count);
    ASSERT_EQ(in != nullptr, floats > 0);
    if (floats == 0) {
      EXPECT_EQ(count, 0);
      continue;
    }
    EXPECT_EQ(count, copied);
    EXPECT_EQ(std::memcmp(in, points.get(), floats * sizeof(float)), 0);
    g->Clear();
    EXPECT_EQ(g->GetCountedPoints(&count), nullptr);
    EXPECT_EQ(count, 0);
  }
}

// The smoothing of a curve's current floats, worked out afresh.
std::vector<FPoint> FreshSmoothing(const CShapeGeom& g) {
  // The copy includes the trim cell behind the points, and `SmoothCurve` has no other argument
  // that carries it. Handing over the control points alone would lose the trimming.
  HeapBlock<float> points;
  HeapBlock<void> second;
  std::vector<FPoint> out;
  if (g.CopyPoints(points.out(), second.out()) != 0) return out;
  int16_t n = 0;
  std::memcpy(&n, second.get(), sizeof n);
  // `SmoothCurve` is not told how large the output is, so room must be made before the call: 8
  // points for each control point, 32 for a curve of four. The vector is cut down afterwards to
  // the number written.
  out.resize(size_t(n) * 8);
  int count = 0;
  // A failed smoothing is turned into an empty result, the same as for a geometry that gives no
  // copy. That matches the curve's own answer in that case, which is null with a count of 0. The
  // cast relies on a point being two floats in a row.
  if (SmoothCurve(3, reinterpret_cast<const FPoint*>(points.get()), n, out.data(), &count) != 0) count = 0;
  out.resize(size_t(count));
  return out;
}

// Compares bytes and not values, so 0 and -0 differ while a NaN equals itself if its bits agree.
// The test for empty lists keeps null pointers out of `memcmp`.
bool SamePoints(const std::vector<FPoint>& a, const std::vector<FPoint>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(FPoint)) == 0);
}

// A curve keeps its smoothed points between asks, and every change of its control
// points or trim cell gives the smoothing of the new floats: a kept answer that
// outlived a change fails here.
TEST(ShapeGeom, KeptSmoothedPointsFollowEveryChangeOfTheCurve) {
  const std::vector<float> control = {0, 0, 4, 3, 9, 1, 12, 6, 0, 0};
  // Each edit is applied to a newly made curve whose smoothing has already been asked for, so one
  // edit cannot hide the effect of another. The lambdas capture nothing, which is what lets them
  // be stored as plain function pointers.
  const struct {
    const char* name;
    void (*edit)(CShapeGeom&);
  } edits[] = {
      {"new points in place",
       [](CShapeGeom& g) {
         // The count is unchanged and a single y goes from 3 to 5, so a kept answer that was
         // checked by its count alone would be found out.
         const float p[] = {0, 0, 4, 5, 9, 1, 12, 6, 0, 0};
         const int16_t n = 4;
         g.SetPoints(p, &n);
       }},
      {"new trim cell",
       [](CShapeGeom& g) {
         // The control points are those of the original curve and just the last two floats differ.
         // This catches a kept answer that is tied to the points but not to the trim cell.
         const float p[] = {0, 0, 4, 3, 9, 1, 12, 6, 1.5f, 2};
         const int16_t n = 4;
         g.SetPoints(p, &n);
       }},
      {"fewer points",
       [](CShapeGeom& g) {
         const float p[] = {0, 0, 4, 3, 9, 1, 0, 0};
         const int16_t n = 3;
         g.SetPoints(p, &n);
       }},
      {"more points",
       [](CShapeGeom& g) {
         const float p[] = {0, 0, 4, 3, 9, 1, 12, 6, 15, 2, 19, 8, 0, 0};
         const int16_t n = 6;
         g.SetPoints(p, &n);
       }},
      {"moved", [](CShapeGeom& g) { g.Move({0, 0}, {2.5f, -1}); }},
      {"scaled", [](CShapeGeom& g) { g.Scale(1.5f, {1, 1}); }},
      {"rotated", [](CShapeGeom& g) { g.Rotate(30, {3, 2}); }},
      {"mirrored", [](CShapeGeom& g) { g.Mirror(2, {0, 0}, {0, 1}); }},
      {"cleared", [](CShapeGeom& g) { g.Clear(); }},
      {"a point at infinity",
       [](CShapeGeom& g) {
         const float p[] = {0, 0, std::numeric_limits<float>::infinity(), 3, 9, 1, 12, 6, 0, 0};
         const int16_t n = 4;
         g.SetPoints(p, &n);
       }},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    auto g = MakeCounted(kGeomSmoothCurve, control, 4);
    const auto* curve = dynamic_cast<const CGeomCurve*>(g.get());
    ASSERT_NE(curve, nullptr);
    // Asks the curve twice, checks the two answers against each other and returns the points as a
    // copy. The copy is needed because the curve owns the array, and the pointer must not be used
    // once an edit has changed the curve.
    const auto smoothed = [curve] {
      int count = -1;
      const FPoint* p = curve->SmoothedPoints(&count);
      EXPECT_EQ(p == nullptr, count == 0);
      // The box kept with the points is theirs, bit for bit, and so is its finiteness.
      float box[4] = {1, 2, 3, 4};
      // Starts as true so that the answer for a curve without smoothed points, which must be
      // false, has to be written by the call.
      bool finite = true;
      int boxCount = -1;
      // The same address is expected as from the first ask, so the second one must answer from the
      // kept array and not from a new one.
      EXPECT_EQ(curve->SmoothedPoints(&boxCount, box, &finite), p);
      EXPECT_EQ(boxCount, count);
      if (p != nullptr) {
        float want[4] = {p[0].x, p[0].y, p[0].x, p[0].y};
        bool allFinite = true;
        for (int k = 0; k < count; ++k) {
          // The order of the arguments matters, because the boxes are compared by their bits: on a
          // tie `min` and `max` return the first argument, so of 0 and -0 the one met first stays.
          want[0] = std::min(want[0], p[k].x);
          want[1] = std::min(want[1], p[k].y);
          want[2] = std::max(want[2], p[k].x);
          want[3] = std::max(want[3], p[k].y);
          allFinite = allFinite && std::isfinite(p[k].x) && std::isfinite(p[k].y);
        }
        EXPECT_EQ(finite, allFinite);
        // The box is compared only if all points are finite. With an infinity or a NaN among them,
        // a caller should go by the finiteness flag.
        if (allFinite) EXPECT_EQ(std::memcmp(box, want, sizeof box), 0);
      } else {
        EXPECT_FALSE(finite);
      }
      return p != nullptr ? std::vector<FPoint>(p, p + count) : std::vector<FPoint>();
    };
    const std::vector<FPoint> before = smoothed();
    // More than four points means that smoothing added some to the four control points. It also
    // keeps the comparisons that follow from passing on empty lists.
    ASSERT_GT(before.size(), 4u);
    EXPECT_TRUE(SamePoints(before, FreshSmoothing(*g)));
    EXPECT_TRUE(SamePoints(smoothed(), before));  // asked again: kept
    e.edit(*g);
    const std::vector<FPoint> after = smoothed();
    // This guards the table itself: an edit that left the smoothing as it was could not show
    // whether the kept answer had been renewed.
    EXPECT_FALSE(SamePoints(after, before));
    EXPECT_TRUE(SamePoints(after, FreshSmoothing(*g)));
    if (!g->IsValid()) {
      EXPECT_TRUE(after.empty());
    }
  }
}

// Curves brought up to date together keep what each keeps when asked alone: curves
// of three and of four points mixed (runs of each), one kept already, one kept and
// then changed, one not valid, one with close points, one trimmed, one twice.
TEST(ShapeGeom, CurvesSmoothedTogetherKeepWhatEachKeepsAlone) {
  // The order matters in two ways: it makes runs of four, three, four, three and four points, and
  // the code below picks curves by index (1, 4 and 7). A shape inserted in the middle would move
  // the special cases to other curves.
  const std::vector<std::pair<std::vector<float>, int16_t>> shapes = {
      {{0, 0, 4, 3, 9, 1, 12, 6, 0, 0}, 4},   {{1, 0, 5, 3, 9, 2, 13, 6, 0, 0}, 4},
      {{0, 0, 4, 3, 9, 1, 0, 0}, 3},          {{2, 2, 4, 3, 9, 9, 0, 0}, 3},
      {{0, 0, 4, 3, 9, 1, 12, 6, 0, 0}, 4},   {{0, 0, 0.01f, 0, 9, 1, 12, 6, 0, 0}, 4},
      {{0, 0, 4, 3, 9, 1, 12, 6, 1.5f, 8}, 4}, {{3, 1, 4, 3, 9, 1, 0, 0}, 3},
      {{7, 0, 4, 3, 9, 1, 12, 6, 0, 0}, 4},
  };
  std::vector<std::unique_ptr<CShapeGeom>> geoms;
  std::vector<const CGeomCurve*> curves;
  for (const auto& [points, n] : shapes) {
    geoms.push_back(MakeCounted(kGeomSmoothCurve, points, n));
    curves.push_back(dynamic_cast<const CGeomCurve*>(geoms.back().get()));
    ASSERT_NE(curves.back(), nullptr);
  }
  int count = 0;
  curves[1]->SmoothedPoints(&count);  // kept already
  curves[4]->SmoothedPoints(&count);  // kept, then changed
  geoms[4]->Move({0, 0}, {1, 1});
  geoms[7]->Clear();                  // not valid
  curves.push_back(curves[0]);        // the same curve twice
  // These three checks fix the state before the joint call: curve 1 was asked, curve 4 lost its
  // answer when it moved, curve 0 was not asked. Without them the joint call might have had
  // nothing to do.
  EXPECT_TRUE(curves[1]->SmoothingKept());
  EXPECT_FALSE(curves[4]->SmoothingKept());
  EXPECT_FALSE(curves[0]->SmoothingKept());
  CGeomCurve::KeepSmoothed(curves.data(), static_cast<int>(curves.size()));
  for (size_t k = 0; k < curves.size(); ++k) {
    SCOPED_TRACE(k);
    // This holds for the cleared curve too: having no smoothed points is an answer that can be
    // kept, so it does not have to be worked out again.
    EXPECT_TRUE(curves[k]->SmoothingKept());
    const FPoint* p = curves[k]->SmoothedPoints(&count);
    EXPECT_TRUE(SamePoints(p != nullptr ? std::vector<FPoint>(p, p + count) : std::vector<FPoint>(),
                           FreshSmoothing(*curves[k])));
    if (k != 7) {
      EXPECT_GT(count, 4);
    }
  }
}

TEST(ShapeGeom, LinksOfOutlineElements) {
  const Block link38 = MakeLink38();
  const Block link39 = MakeLink39();
  auto line = MakeCounted(kGeomLine, {0, 0, 1, 0}, 2);
  HeapBlock<void> out;
  EXPECT_EQ(line->GetLink(out.out()), -1);  // no link kind yet
  // `SetLinkKind` turns down a kind it does not know, whereas `SetLink` further down stores 5
  // without complaint. A kind read back from a geometry is therefore not proof that a record goes
  // with it.
  EXPECT_EQ(line->SetLinkKind(40), 1);
  EXPECT_EQ(line->SetLinkKind(kLinkOutline), 0);
  EXPECT_EQ(line->GetLink(out.out()), 0);  // kind without a record
  EXPECT_EQ(line->SetLink(kLinkAttach, link38.data()), 0);
  ASSERT_EQ(line->GetLink(out.out()), kLinkAttach);
  // The size of the copied record depends on the kind, 56 bytes for this one and 32 for the
  // outline link below. The returned block carries no length, so the reader must know it from the
  // kind.
  EXPECT_EQ(Block(static_cast<uint8_t*>(out.get()), static_cast<uint8_t*>(out.get()) + 56), link38);
  EXPECT_EQ(line->SetLink(kLinkOutline, link39.data()), 0);
  ASSERT_EQ(line->GetLink(out.out()), 39);  // the old copy is freed
  EXPECT_EQ(Block(static_cast<uint8_t*>(out.get()), static_cast<uint8_t*>(out.get()) + 32), link39);
  EXPECT_EQ(line->SetLink(5, nullptr), 0);  // kinds are stored as given
  EXPECT_EQ(line->GetLinkKind(), 5);
  EXPECT_EQ(line->GetLink(out.out()), -1);
  // A link is set again so that `Clear` has one to drop. After the kind 5 above there was no
  // record left to lose.
  line->SetLink(kLinkAttach, link38.data());
  line->Clear();
  EXPECT_EQ(line->GetLinkKind(), -1);

  // The record is a temporary that ends with this statement, and the text is used afterwards, so
  // the primitive must hold its own copy.
  auto text = MakeGeom(kGeomText, {0, 0}, MakeTextRecord("x").data());
  EXPECT_EQ(text->SetLink(kLinkAttach, link38.data()), 1);
  EXPECT_EQ(text->SetLinkKind(kLinkAttach), 1);
  EXPECT_EQ(text->GetLinkKind(), -1);
}

TEST(ShapeGeom, DataRecordsByType) {
  const Block textRec = MakeTextRecord("hello");
  const Block picture = MakePictureBlock(GifBytes(3, 3));
  auto text = MakeGeom(kGeomText, {0, 0}, textRec.data());
  auto* inside = static_cast<uint8_t*>(text->GetDataPtr());
  ASSERT_NE(inside, nullptr);
  EXPECT_EQ(inside, text->GetDataPtr());  // the record inside the primitive
  EXPECT_EQ(Block(inside, inside + TextRec::kSize), textRec);
  Block changed = MakeTextRecord("other");
  // The record is replaced in a text that already has one, and the copy read back must show the
  // new string and not the first.
  EXPECT_EQ(text->SetData(changed.data()), 0);
  HeapBlock<void> copy;
  ASSERT_EQ(text->GetDataCopy(copy.out()), 0);
  EXPECT_STREQ(static_cast<char*>(copy.get()) + TextRec::kText, "other");

  auto pic = MakeGeom(kGeomPicture, {0, 0, 1, 1, 1, 0}, picture.data());
  void* a = pic->GetDataPtr();
  void* b = pic->GetDataPtr();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);  // the block in place: a copy handed out would never be freed
  EXPECT_EQ(Block(static_cast<uint8_t*>(a), static_cast<uint8_t*>(a) + picture.size()), picture);

  auto point = MakeCounted(kGeomPoint, {0, 0}, 1);
  // A point has no data record, so the three data methods refuse it each in its own way: 1, null
  // and 1. The cleared text below gives the same answers.
  EXPECT_EQ(point->GetDataCopy(copy.out()), 1);
  EXPECT_EQ(point->GetDataPtr(), nullptr);
  EXPECT_EQ(point->SetData(textRec.data()), 1);
  text->Clear();
  EXPECT_EQ(text->GetDataPtr(), nullptr);
  EXPECT_EQ(text->GetDataCopy(copy.out()), 1);
  EXPECT_EQ(text->SetData(nullptr), 1);
}

TEST(ShapeGeom, FillCarriesItsPictureTailOnlyForStyle4) {
  Block rec = MakeFillRecord(4, 16);
  auto fill = MakeGeom(kGeomFill, {0, 0}, rec.data());
  HeapBlock<void> copy;
  ASSERT_EQ(fill->GetDataCopy(copy.out()), 0);
  // The comparison covers the whole record, with the 16 bytes of tail behind its fixed part. A
  // copy that stopped at the fixed size would not match.
  EXPECT_EQ(Block(static_cast<uint8_t*>(copy.get()), static_cast<uint8_t*>(copy.get()) + rec.size()), rec);
  // The size field claims one byte more than the limit while the record was made with a tail of 0.
  // The refusal has to come from the field itself, before anything is read or copied by that size.
  Block huge = MakeFillRecord(4, 0);
  RecSetI32(huge.data(), FillRec::kTailSize, kMaxEmbeddedFileBytes + 1);
  const float anchor[2] = {0, 0};
  EXPECT_EQ(CreateShapeGeom(kGeomFill)->SetPoints(anchor, huge.data()), 1);
  EXPECT_EQ(CGeomType41::RecordBytes(MakeFillRecord(3).data()), FillRec::kSize);
}

TEST(ShapeGeom, ClearEmptiesEveryType) {
  for (const GeomSample& sample : AllSamples()) {
    SCOPED_TRACE(sample.name);
    auto g = sample.Make();
    g->Clear();
    // Clearing brings a geometry back to the state the factory gives it, in which only the empty
    // kind is valid.
    EXPECT_EQ(g->IsValid(), g->GetType() == kGeomEmpty);
    EXPECT_EQ(g->GetState(), 0);
    EXPECT_EQ(g->GetLinkKind(), -1);
  }
}

}  // namespace

namespace {

// The points a primitive holds, as CopyPoints gives them.
std::vector<float> PointsOf(const CShapeGeom& g) { return Snapshot(g).points; }

void ExpectNear(const std::vector<float>& got, const std::vector<float>& expected) {
  // A failed assertion in a helper leaves just the helper, so it protects the loop from unequal
  // sizes, but the calling test goes on.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-4) << "value " << i;
}

TEST(ShapeGeom, TransformsGoThroughTheElementTransform) {
  const Block text = MakeTextRecord("T");
  const Block piece = MakePieceRecord();
  const Block cuts = MakeCutBlock(3, 1);
  {
    auto line = MakeCounted(kGeomLine, {0, 0, 10, 5}, 2);
    line->Move({0, 0}, {1, 2});
    ExpectNear(PointsOf(*line), {1, 2, 11, 7});
  }
  {
    auto arc = MakeCounted(kGeomArc, {3, 4, 2, 0, 90}, 1);
    // The turn is about the arc's own centre, so the centre and radius stay. The start goes from 0
    // to 300 and the end from 90 to 390, which is brought back into the circle as 30.
    arc->Rotate(300, {3, 4});
    ExpectNear(PointsOf(*arc), {3, 4, 2, 300, 30});
  }
  {
    auto curve = MakeCounted(kGeomSmoothCurve, {0, 0, 1, 2, 3, 1, 0.5f, 4}, 3);
    curve->Scale(2, {0, 0});
    ExpectNear(PointsOf(*curve), {0, 0, 2, 4, 6, 2, 1, 8});  // the trim cell scales too
  }
  {
    Block rec = MakeTextRecord("T");
    RecSetF32(rec.data(), TextRec::kAngle, 30);
    auto t = MakeGeom(kGeomText, {4, 0}, rec.data());
    t->Mirror(2, {0, 0}, {0, 1});  // vertical axis through the origin
    GeomSnapshot s = Snapshot(*t);
    ExpectNear(s.points, {-4, 0});
    // Mirroring changes the record as well as the anchor: x goes from 4 to -4, and the angle from
    // 30 to 360 - 30 = 330. The snapshot is needed to see both.
    EXPECT_NEAR(RecF32(s.second.data(), TextRec::kAngle), 330, 1e-4);
  }
  {
    auto info = MakeGeom(kGeomPieceInfo, {0, 0, 0, 20, 1, 19}, piece.data());
    info->Move({0, 0}, {5, -1});
    // All three pairs move by the same shift, so the third one, (1, 19), keeps its place relative
    // to the grain line and becomes (6, 18).
    ExpectNear(PointsOf(*info), {5, -1, 5, 19, 6, 18});
  }
  {
    // A chain goes as a polyline (a cut line must stay with its piece).
    auto chain = MakeGeom(kGeomMarkChain, {0, 0, 5, 0, 5, 5}, cuts.data());
    chain->Move({0, 0}, {1, 1});
    chain->Rotate(90, {0, 0});
    chain->Scale(3, {0, 0});
    const std::vector<float> moved = PointsOf(*chain);
    // The order of the steps counts: (5, 0) moves to (6, 1), turns by 90 degrees to (-1, 6) and
    // scales to (-3, 18). Just the first six floats, the chain's three points, are compared.
    ExpectNear(std::vector<float>(moved.begin(), moved.begin() + 6), {-3, 3, -3, 18, -18, 18});
  }
}

TEST(ShapeGeom, BoundingBoxes) {
  struct Row {
    GeomSample sample;
    bool filled;
    std::vector<float> box;
  };
  // For the arc from 350 to 10 degrees both ends have x = 0.98480775, but the arc bulges to x = 1
  // between them. A box made from the ends alone would be too narrow.
  const Row rows[] = {
      {{"line", kGeomLine, {0, 5, 10, 0}, 2}, true, {0, 0, 10, 5}},
      {{"arc over 0 degrees reaches its point at 0", kGeomArc, {0, 0, 1, 350, 10}, 1},
       true,
       {0.98480775f, -0.17364818f, 1, 0.17364818f}},
      {{"polyline", kGeomPolyline, {0, 0, 4, -1, 2, 3}, 3}, true, {0, -1, 4, 3}},
      {{"chain, bounded as a polyline", kGeomMarkChain, {0, 0, 5, 0, 5, 5}, 0, MakeCutBlock(3, 1)},
       true,
       {0, 0, 5, 5}},
      {{"picture frame", kGeomPicture, {0, 0, 4, 2, 4, 0}, 0, MakePictureBlock(GifBytes(2, 2))},
       true,
       {0, 0, 4, 2}},
      {{"arc too small", kGeomArc, {0, 0, 0.0005f, 0, 90}, 1}, false, {}},
      {{"empty placeholder", kGeomEmpty, {}, 0}, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sample.name);
    auto g = row.sample.Make();
    float box[4] = {1e4f, 1e4f, -1e4f, -1e4f};
    // The return value is not the same as validity: the empty placeholder is valid and still has
    // no box. Only a filled box is compared.
    ASSERT_EQ(g->GetBoundingBox(box), row.filled);
    if (row.filled) ExpectNear(std::vector<float>(box, box + 4), row.box);
  }
}

}  // namespace

// A curve's box comes from the smoothed points it keeps; it must be, bit for bit, the
// box the general bounds work out by smoothing afresh, also for curves the kept box
// cannot answer (a point at infinity, coordinates beyond the bounds' starting values),
// and after a change or a clear.
TEST(ShapeGeom, CurveBoxIsTheBoxOfItsFreshSmoothing) {
  const float inf = std::numeric_limits<float>::infinity();
  // The shape with -0.0 matters because the boxes are compared by their bits, where -0 and 0
  // differ. The last two lie wholly on one side of a starting value of 99999 in size, so a box
  // that began there would not shrink to the points.
  const std::vector<std::pair<std::vector<float>, int16_t>> shapes = {
      {{0, 0, 4, 3, 9, 1, 12, 6, 0, 0}, 4},
      {{0, 0, 4, 3, 9, 1, 12, 6, 1.5f, 8}, 4},               // trimmed
      {{-0.0f, 0, 0, -5, 0, 9, 0, 0}, 3},                    // a straight run, signed zeros
      {{0, 0, 4, inf, 9, 1, 12, 6, 0, 0}, 4},                // not finite
      {{150000, 0, 150004, 3, 150009, 1, 0, 0}, 3},          // beyond 99999
      {{-150000, -2e5f, -150004, -2e5f, -150009, -2e5f, 0, 0}, 3},
  };
  for (size_t k = 0; k < shapes.size(); ++k) {
    SCOPED_TRACE(k);
    auto g = MakeCounted(kGeomSmoothCurve, shapes[k].first, shapes[k].second);
    for (int ask = 0; ask < 2; ++ask) {  // the second ask answers from what is kept
      // Both boxes start from the same four values. Whatever the starting values contribute to the
      // result, they contribute it on both sides, and a difference can come only from the points.
      float got[4] = {7, 7, -7, -7}, want[4];
      CBoundBox general(7, 7, -7, -7);
      const bool answered = g->GetBoundingBox(got);
      EXPECT_EQ(answered, g->IsValid());
      if (answered) {
        HeapBlock<float> points;
        HeapBlock<void> second;
        ASSERT_EQ(g->CopyPoints(points.out(), second.out()), 0);
        // The general bounds get a copy of the floats and know nothing of the curve object, so
        // they cannot draw on its kept smoothing. That makes them an independent answer to compare
        // with.
        CalcElementBounds(kGeomSmoothCurve, points.get(), second.get(), &general);
        want[0] = general.xmin;
        want[1] = general.ymin;
        want[2] = general.xmax;
        want[3] = general.ymax;
        EXPECT_EQ(std::memcmp(got, want, sizeof got), 0)
            << got[0] << " " << got[1] << " " << got[2] << " " << got[3] << " / " << want[0] << " " << want[1] << " "
            << want[2] << " " << want[3];
      }
    }
  }
  auto g = MakeCounted(kGeomSmoothCurve, shapes[0].first, shapes[0].second);
  float before[4], after[4];
  ASSERT_TRUE(g->GetBoundingBox(before));
  g->Move({0, 0}, {3, -2});
  ASSERT_TRUE(g->GetBoundingBox(after));
  // The box is ordered xmin, ymin, xmax, ymax, so index 0 must follow the shift of 3 in x and
  // index 3 the shift of -2 in y. A box kept from before the move would fail both.
  EXPECT_FLOAT_EQ(after[0], before[0] + 3);
  EXPECT_FLOAT_EQ(after[3], before[3] - 2);
  g->Clear();  // not valid
  EXPECT_FALSE(g->GetBoundingBox(after));
}
