// Cutting a set of elements at their mutual crossings and dropping dead ends, checked
// against the plain all-pairs scans on random and awkward sets: the same cuts, in the
// same order, with the same ids.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "base/GeomMath.h"
#include "geometry/EngineChaining.h"
#include "testkit/EngineTestKit.h"

namespace {

// Other kinds are not cut themselves, though the scans below may still try a path against them.
bool IsPath(int kind) { return kind == kGeomLine || kind == kGeomArc || kind == kGeomSmoothCurve; }

// The scan that starts over after every cut, trying every pair: what the cutting
// must give.
void AllPairsCut(CGeometryEngine& engine, std::vector<CGeoRef>& work, std::vector<int32_t>& ids) {
  const float onTolerance = 0.1f;
  int cuts = 0;
  bool again = true;
  // The limit on the number of cuts makes the loop end even if crossings kept turning up.
  while (again && cuts < 16384) {
    again = false;
    for (size_t l = 0; l < work.size() && !again; ++l) {
      if (!IsPath(work[l].kind)) continue;
      CGeoRef sRef, tRef;
      FPoint s{}, t{};
      engine.GetEndPoints(work[l], &sRef, &tRef, &s, &t);
      const CGeoRef middle = EngineChaining::MiddleOf(engine, work[l]);
      for (size_t f = 0; f < work.size(); ++f) {
        if (f == l || work[f].kind == kRefEmpty) continue;
        // An element lying on another one is dropped and the scan goes on with the next. Of two
        // equal lines the first goes; the second then finds just an empty place there and stays.
        if (engine.IsElementOnElement(work[l], work[f], &onTolerance)) {
          work[l] = CGeoRef{};
          break;
        }
        const CGeoRef x = engine.IntersectExtended(1, work[l], 1, work[f], middle);
        if (x.kind != kGeomPoint) continue;
        const FPoint xp = engine.PointOf(x);
        // A crossing within 0.01 of an end is no cut. Without this the new parts, which end at the
        // crossing, would be cut there again after every restart.
        if (geom::Dist(xp, s) < 0.01 || geom::Dist(xp, t) < 0.01) continue;
        const CGeoRef parts = engine.SplitAtPoint(work[l], x, x, 0);
        if (CGeometryEngine::GetComponentCount(parts) != 2) continue;
        // The first part takes the old place and the second goes to the back with the same id.
        // This keeps work and ids parallel and fixes the order that the fast version has to
        // reproduce.
        work[l] = engine.GetComponents(parts, 1, 1);
        work.push_back(engine.GetComponents(parts, 2, 2));
        ids.push_back(ids[l]);
        // Both new parts are checked, at place l and at the end: a part that lies on the crossing
        // element or is shorter than 0.01 is emptied. Its place remains, so the indices and ids
        // still match.
        for (size_t part : {l, work.size() - 1})
          if (engine.IsElementOnElement(work[part], work[f], &onTolerance) || engine.GetLength(work[part]) < 0.01)
            work[part] = CGeoRef{};
        ++cuts;
        // The ends and the middle fetched above belong to the uncut element, so the scan starts
        // over instead of going on with them.
        again = true;
        break;
      }
    }
  }
}

// The element cut by the outline, starting over after each cut.
std::vector<CGeoRef> CutByOutlineByPasses(CGeometryEngine& engine, const CGeoRef& outline, const CGeoRef& element) {
  std::vector<CGeoRef> pieces{element};
  const int n = CGeometryEngine::GetComponentCount(outline);
  bool again = true;
  while (again && static_cast<int>(pieces.size()) < 1024) {
    again = false;
    // Outline components count from 1 and form the outer loop, pieces the inner one. This nesting
    // decides which cut comes first and so the order of the pieces.
    for (int i = 1; i <= n && !again; ++i) {
      const CGeoRef c = engine.GetComponents(outline, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
      for (size_t p = 0; p < pieces.size() && !again; ++p) {
        if (!IsPath(pieces[p].kind)) continue;
        const CGeoRef middle = EngineChaining::MiddleOf(engine, pieces[p]);
        const CGeoRef x = engine.IntersectExtended(1, pieces[p], 1, c, middle);
        if (x.kind != kGeomPoint) continue;
        const FPoint xp = engine.PointOf(x);
        CGeoRef refs[2];
        FPoint s{}, t{};
        engine.GetEndPoints(pieces[p], &refs[0], &refs[1], &s, &t);
        // The same 0.01 rule as in the all-pairs scan: a piece that already ends on the outline is
        // not cut there again.
        if (geom::Dist(xp, s) < 0.01 || geom::Dist(xp, t) < 0.01) continue;
        const CGeoRef parts = engine.SplitAtPoint(pieces[p], x, x, 0);
        if (CGeometryEngine::GetComponentCount(parts) != 2) continue;
        pieces[p] = engine.GetComponents(parts, 1, 1);
        pieces.push_back(engine.GetComponents(parts, 2, 2));
        // Setting this leaves both inner loops and begins again at the first outline component,
        // now with one piece more.
        again = true;
      }
    }
  }
  return pieces;
}

// Parts with an end that fewer than two parts reach go, one pass after another.
void DropDeadEndsByPasses(std::vector<CGeoRef>& parts, const std::vector<FPoint>& ends, double tolerance) {
  // Counts parts, not ends. Part i has its ends at 2 * i and 2 * i + 1 and always finds itself, so
  // a count below 2 means that no other part reaches the point. A part whose two ends coincide
  // still counts once.
  const auto near = [&](const FPoint& q) {
    int count = 0;
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i].kind != kRefEmpty && (geom::Dist(q, ends[2 * i]) < tolerance || geom::Dist(q, ends[2 * i + 1]) < tolerance))
        ++count;
    return count;
  };
  // Dropping one part can leave its neighbour with a free end, so the passes repeat until one of
  // them drops nothing. A chain hanging off a loop disappears piece by piece and the loop stays.
  for (bool dropped = true; dropped;) {
    dropped = false;
    for (size_t i = 0; i < parts.size(); ++i)
      if (parts[i].kind != kRefEmpty && (near(ends[2 * i]) < 2 || near(ends[2 * i + 1]) < 2)) {
        parts[i] = CGeoRef{};
        dropped = true;
      }
  }
}

// The helpers build elements and turn them into plain floats, so that results from different pool
// cells can be compared by value.
class CrossingsTest : public EngineTest {
 protected:
  CGeoRef Arc(float cx, float cy, float r, float from, float to) {
    const float rec[5] = {cx, cy, r, from, to};
    return e.MakeSimpleElement(kGeomArc, rec);
  }
  // The count is taken before the extra pair is added. That pair provides the two trims that
  // follow a curve's points, and counting it would make it a point of the curve.
  CGeoRef Curve(std::vector<FPoint> points) {
    const auto n = static_cast<int16_t>(points.size());
    points.push_back({0, 0});
    return e.MakeElement(kGeomSmoothCurve, &n, &points[0].x);
  }
  // The stored floats of an element: kind, count word and record.
  std::vector<float> Record(const CGeoRef& r) {
    CExpansion x;
    e.Expand(r, x);
    std::vector<float> out{static_cast<float>(x.kind), static_cast<float>(x.CountWord())};
    if (x.points == nullptr) return out;
    // A curve has two floats per point, a point two floats, and lines and arcs a record of five.
    // The trims of a curve are not included.
    const int floats = x.kind == kGeomSmoothCurve ? 2 * x.CountWord() : x.kind == kGeomPoint ? 2 : 5;
    out.insert(out.end(), x.points, x.points + floats);
    return out;
  }
  // Both cuttings of fresh copies of the set; their parts compared in order.
  void ExpectSameCuts(const std::vector<CGeoRef>& set) {
    std::vector<CGeoRef> plain, fast;
    std::vector<int32_t> plainIds, fastIds;
    for (size_t i = 0; i < set.size(); ++i) {
      // Each cutting gets clones of its own, so neither can disturb the cells of the other or of
      // the set. The ids start at 1 and tell afterwards which element a part came from.
      plain.push_back(e.CloneElement(set[i]));
      fast.push_back(e.CloneElement(set[i]));
      plainIds.push_back(static_cast<int32_t>(i + 1));
      fastIds.push_back(static_cast<int32_t>(i + 1));
    }
    AllPairsCut(e, plain, plainIds);
    EngineChaining::CutAtCrossings(e, fast, fastIds);
    ASSERT_EQ(fast.size(), plain.size());
    EXPECT_EQ(fastIds, plainIds);
    for (size_t i = 0; i < plain.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(fast[i].kind, plain[i].kind);
      if (plain[i].kind != kRefEmpty) {
        // The floats are compared exactly and without a tolerance, so a rewrite of CutAtCrossings
        // that merely gives nearly equal parts fails here.
        EXPECT_EQ(Record(fast[i]), Record(plain[i]));
      }
    }
  }
};

TEST_F(CrossingsTest, AwkwardSetsAreCutAsByTheAllPairsScan) {
  struct Row {
    const char* name;
    std::vector<CGeoRef> set;
  };
  // In the first row all three lines meet at (5, 0). Once the first is cut there, its halves end
  // at that point and the third line cuts them no more. Rows like this expose a version that finds
  // the right points but cuts in another order.
  const Row rows[] = {
      {"crossing lines", {Line(0, 0, 10, 0), Line(5, -5, 5, 5), Line(2, -3, 8, 3)}},
      {"three lines through one point", {Line(-5, 0, 5, 0), Line(0, -5, 0, 5), Line(-5, -5, 5, 5)}},
      {"ends touching, nothing crossing", {Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10, 0, 0)}},
      {"an end on another's middle", {Line(0, 0, 10, 0), Line(5, 0, 5, 8)}},
      {"collinear overlap", {Line(0, 0, 10, 0), Line(5, 0, 15, 0), Line(7, -2, 7, 2)}},
      {"one line lying on another", {Line(0, 0, 10, 0), Line(2, 0, 3, 0), Line(2.5f, -1, 2.5f, 1)}},
      {"the same line twice", {Line(0, 0, 10, 0), Line(10, 0, 0, 0), Line(4, -4, 4, 4)}},
      {"a crossing at a corner of a square",
       {Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10, 0, 10), Line(0, 10, 0, 0), Line(-5, -5, 15, 15)}},
      {"arcs through angle zero", {Arc(0, 0, 5, 300, 60), Line(0, -6, 6, 6), Arc(4, 0, 3, 0, 0)}},
      {"a shallow arc of a large circle",
       {Arc(0, -1000, 1000, 89, 91), Line(-5, -2, -5, 5), Line(5, -2, 5, 5), Line(-20, -0.5f, 20, 0.5f)}},
      {"arcs ending at 360 and through 0", {Arc(0, 0, 5, 350, 10), Arc(0, 0, 5, 270, 360), Line(4, -6, 6, 6)}},
      {"a curve across lines and an arc",
       {Curve({{-5, 0}, {0, 4}, {5, -4}, {10, 2}}), Line(0, -6, 0, 6), Line(6, -6, 6, 6), Arc(5, 0, 4, 90, 270)}},
      {"a line too short to walk lies on a far curve",
       {Line(50, 50, 50.0005f, 50), Curve({{0, 0}, {3, 3}, {6, 0}}), Line(1, -2, 1, 5)}},
      {"a curve lying along a line", {Line(0, 0, 10, 0), Curve({{2, 0}, {5, 0}, {8, 0}}), Line(5, -3, 5, 3)}},
      {"points and gaps among the parts", {Pt(5, 0), CGeoRef{}, Line(0, 0, 10, 0), Line(5, -5, 5, 5)}},
      {"a closed circle and a comb",
       {Arc(5, 5, 4, 0, 0), Line(0, 5, 10, 5), Line(3, 0, 3, 10), Line(5, 0, 5, 10), Line(7, 0, 7, 10)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExpectSameCuts(row.set);
  }
}

TEST_F(CrossingsTest, RandomSetsAreCutAsByTheAllPairsScan) {
  // Ends on a coarse lattice make shared ends, vertex crossings and overlaps common.
  std::mt19937 rng(38);
  // Few curves and arcs: the all-pairs scan walks a line along them in steps of 0.1.
  std::uniform_int_distribution<int> lattice(0, 8), kindOf(0, 19), angle(0, 7);
  std::uniform_real_distribution<float> loose(0, 16);
  const auto point = [&](bool onLattice) {
    return onLattice ? FPoint{2.0f * lattice(rng), 2.0f * lattice(rng)} : FPoint{loose(rng), loose(rng)};
  };
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    std::vector<CGeoRef> set;
    const int n = 4 + round;
    for (int i = 0; i < n; ++i) {
      const int k = kindOf(rng);
      // Even values use the lattice, which puts half of the lines on it. Curves have the value 19
      // and take loose points.
      const bool onLattice = k % 2 == 0;
      if (k < 16) {
        const FPoint a = point(onLattice), b = point(onLattice);
        set.push_back(Line(a.x, a.y, b.x, b.y));
      } else if (k < 19) {
        const FPoint c = point(onLattice);
        // The radius runs from 1 to 9 and the angles are multiples of 45 up to 315, so arcs
        // through angle zero and arcs with equal angles come up as well.
        set.push_back(Arc(c.x, c.y, 1.0f + static_cast<float>(lattice(rng)), 45.0f * angle(rng), 45.0f * angle(rng)));
      } else {
        set.push_back(Curve({point(false), point(false), point(false), point(false)}));
      }
    }
    ExpectSameCuts(set);
    // A failed ASSERT inside ExpectSameCuts leaves just that function, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
  }
}

TEST_F(CrossingsTest, ElementsAreCutByAnOutlineAsByRepeatedPasses) {
  // A wavy outline of many short lines, an arc and a curve, crossed by long elements
  // that it cuts many times, through its corners too.
  std::vector<CGeoRef> sides;
  FPoint last{0, 0};
  for (int k = 1; k <= 40; ++k) {
    // The outline zigzags between height 0 at even k and 2 at odd k, ending at (40, 0). The arc
    // leads on to (40, 20), the curve to (0, 18), and the last line closes it at (0, 0).
    const FPoint next{static_cast<float>(k), k % 2 == 0 ? 0.0f : 2.0f};
    sides.push_back(Line(last.x, last.y, next.x, next.y));
    last = next;
  }
  sides.push_back(Arc(40, 10, 10, 270, 90));
  sides.push_back(Curve({{40, 20}, {20, 24}, {0, 18}}));
  sides.push_back(Line(0, 18, 0, 0));
  const CGeoRef outline = Composite(sides);
  // Height 1 crosses all 40 short sides in their middle, height 2 merely touches the peaks, and
  // the line from (0, 0) to (40, 0) runs through the low corners and starts on one.
  const CGeoRef elements[] = {Line(-5, 1, 55, 1),        Line(-5, 2, 55, 2),
                              Line(-1, -1, 41, 20),      Arc(20, 10, 15, 0, 0),
                              Curve({{-2, 1.5f}, {20, 30}, {52, 3}}), Line(0, 0, 40, 0)};
  for (const CGeoRef& element : elements) {
    SCOPED_TRACE(&element - elements);
    // Each cutting starts from a fresh clone, since the outline and the element are used again for
    // the other one.
    const std::vector<CGeoRef> plain = CutByOutlineByPasses(e, outline, e.CloneElement(element));
    const std::vector<CGeoRef> fast = EngineChaining::CutByOutline(e, outline, e.CloneElement(element));
    ASSERT_EQ(fast.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(Record(fast[i]), Record(plain[i])) << i;
  }
}

TEST_F(CrossingsTest, DeadEndsGoAsByRepeatedPasses) {
  // Ends on a small lattice, so that many meet and chains hang off loops.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> lattice(0, 5);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    const int n = 3 + round;
    std::vector<CGeoRef> plain;
    std::vector<FPoint> ends;
    for (int i = 0; i < n; ++i) {
      const FPoint a{static_cast<float>(lattice(rng)), static_cast<float>(lattice(rng))};
      // Some ends just inside or outside the tolerance of a lattice point.
      const float jitter = i % 5 == 0 ? 0.0099f : i % 7 == 0 ? 0.0101f : 0;
      const FPoint b{static_cast<float>(lattice(rng)) + jitter, static_cast<float>(lattice(rng))};
      plain.push_back(Line(a.x, a.y, b.x, b.y));
      ends.push_back(a);
      ends.push_back(b);
    }
    // The copy must be taken before the plain version runs, because that one empties the dropped
    // parts in place.
    std::vector<CGeoRef> fast = plain;
    DropDeadEndsByPasses(plain, ends, 0.01);
    EngineChaining::DropDeadEnds(fast, ends, 0.01, true);
    // Dropped parts keep their place as empty ones, so comparing kinds place by place shows that
    // the same parts were dropped.
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(fast[i].kind, plain[i].kind) << i;
  }
}

}  // namespace
