// The seam across a dart made smooth: the dart closed by turning the seam part beyond
// it about the dart, the joined seam replaced by a smooth curve through nine points
// spread evenly along it, the curve cut where the first leg crosses it, the part
// beyond turned back to the open dart, and the seam parts and legs replaced.
#include <algorithm>
#include <cmath>
#include <vector>

#include "base/ElementId.h"
#include "control/ToolController.h"
#include "control/ToolGeometry.h"
#include "geometry/CurveTransfer.h"
#include "pattern/ElementPainter.h"
#include "pattern/JournalStep.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/DartSupport.h"
#include "tools/pattern/NotchSupport.h"
#include "tools/pattern/PatternTool.h"

namespace {

using namespace dart;

constexpr int kSeamPoints = 9;
constexpr float kFar = 1000.0f;
constexpr float kSidePoint = 250.0f;
constexpr float kInner = 0.5f;  // the closing direction is taken from this far inside
constexpr float kDegrees = 57.295776f;

FPoint Toward(FPoint from, FPoint to, float t) {
  const float d = Dist(from, to);
  if (d <= 0) return from;
  return {from.x + (to.x - from.x) * t / d, from.y + (to.y - from.y) * t / d};
}

FPoint Mid(const std::vector<FPoint>& line) {
  const float half = PolylineLength(line) / 2;
  float run = 0;
  for (size_t k = 0; k + 1 < line.size(); ++k) {
    const float d = Dist(line[k], line[k + 1]);
    if (run + d >= half && d > 0) {
      const float f = (half - run) / d;
      return {line[k].x + (line[k + 1].x - line[k].x) * f, line[k].y + (line[k + 1].y - line[k].y) * f};
    }
    run += d;
  }
  return line.empty() ? FPoint{} : line.back();
}

// 1 left of the line a->b, -1 right, 0 on it.
int Side(FPoint a, FPoint b, FPoint p) {
  const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

// p turned about `centre` by `angle` degrees, then moved by target - centre.
FPoint Turn(FPoint p, FPoint centre, float angle, FPoint target) {
  const float r = angle / kDegrees, cs = std::cos(r), sn = std::sin(r);
  const float x = p.x - centre.x, y = p.y - centre.y;
  return {target.x + x * cs - y * sn, target.y + x * sn + y * cs};
}

// n points spread evenly along the polyline, its ends included.
std::vector<FPoint> Divide(const std::vector<FPoint>& line, int n) {
  std::vector<FPoint> out;
  const float total = PolylineLength(line);
  size_t k = 0;
  float run = 0;
  for (int i = 0; i < n; ++i) {
    const float at = total * static_cast<float>(i) / static_cast<float>(n - 1);
    while (k + 2 < line.size() && run + Dist(line[k], line[k + 1]) < at) run += Dist(line[k], line[k + 1]), ++k;
    const float d = Dist(line[k], line[k + 1]);
    const float f = d > 0 ? std::min(1.0f, (at - run) / d) : 0;
    out.push_back({line[k].x + (line[k + 1].x - line[k].x) * f, line[k].y + (line[k + 1].y - line[k].y) * f});
  }
  return out;
}

float Direction(FPoint from, FPoint to) {
  float a = std::atan2(to.y - from.y, to.x - from.x) * kDegrees;
  return a < 0 ? a + 360 : a;
}

}  // namespace

int16_t CPatternToolCore::SmoothNewDartSeam(CToolController& c, CGeoRef record[3]) {
  const CGeoRef seam = record[0], legs = record[1];
  FPoint apex{};
  if (CGeometryEngine::GetComponentCount(seam) != 2 || CGeometryEngine::GetComponentCount(legs) != 2 ||
      (!PointOf(record[2], &apex) && !PointOf(Part(record[2], 1), &apex)))
    return 0;
  CGeoRef part[2] = {Part(seam, 1), Part(seam, 2)}, leg[2] = {Part(legs, 1), Part(legs, 2)};
  for (const CGeoRef& r : {part[0], part[1], leg[0], leg[1]})
    if (IdOf(r) == 0) return 0;
  std::vector<FPoint> line[2] = {ComponentVertices(g_geometry, part[0]), ComponentVertices(g_geometry, part[1])};
  const std::vector<FPoint> l1 = ComponentVertices(g_geometry, leg[0]), l2 = ComponentVertices(g_geometry, leg[1]);
  if (line[0].size() < 2 || line[1].size() < 2 || l1.size() < 2 || l2.size() < 2) return 0;

  // Each leg's apex end and seam end, seen from a point far inside the dart.
  const FPoint inside = Toward(Mid(line[0]), apex, kFar);
  const auto ends = [&](const std::vector<FPoint>& l, FPoint* apexEnd, FPoint* seamEnd) {
    const bool frontIn = Dist(l.front(), inside) <= Dist(l.back(), inside);
    *apexEnd = frontIn ? l.front() : l.back();
    *seamEnd = frontIn ? l.back() : l.front();
  };
  FPoint qa{}, sa{}, qb{}, sb{};
  ends(l1, &qa, &sa);
  ends(l2, &qb, &sb);
  // Closed at the shorter leg's length; the directions taken from just inside.
  const float len = std::min(Dist(qa, sa), Dist(qb, sb));
  const FPoint a1 = Toward(qa, sa, len), b1 = Toward(qb, sb, len);
  const FPoint innerA = Toward(a1, qa, kInner), innerB = Toward(b1, qb, kInner);
  const float theta = Direction(innerA, a1) - Direction(innerB, b1);
  // The seam part on the second leg's side is the one turned.
  const FPoint q = Toward(Mid(l1), Mid(l2), kSidePoint);
  const int qSide = Side(qa, sa, q);
  const int after = Side(qa, sa, Mid(line[1])) * qSide >= 1 ? 1 : 0;
  const int before = 1 - after;
  std::vector<FPoint> closed = line[before];
  if (Dist(closed.front(), a1) < Dist(closed.back(), a1)) std::reverse(closed.begin(), closed.end());
  std::vector<FPoint> turned;
  for (const FPoint& p : line[after]) turned.push_back(Turn(p, b1, theta, a1));
  if (Dist(turned.back(), a1) < Dist(turned.front(), a1)) std::reverse(turned.begin(), turned.end());
  closed.insert(closed.end(), turned.begin() + 1, turned.end());

  // The smooth seam, cut where the first leg crosses it.
  std::vector<float> points;
  for (const FPoint& p : Divide(closed, kSeamPoints)) points.insert(points.end(), {p.x, p.y});
  const CGeoRef smooth = g_geometry.MakeCurve(points.data(), kSeamPoints);
  FPoint x{};
  if (!Crossing(smooth, Line(qa, sa), a1, &x)) return 0;
  const CGeoRef pieces = g_geometry.SplitAtPoint(smooth, Point(x), Point(closed.front()), 1);
  if (CGeometryEngine::GetComponentCount(pieces) != 2) return 0;
  CGeoRef newPart[2];
  for (uint16_t k = 1; k <= 2; ++k) {
    const CGeoRef one = Part(pieces, k);
    const std::vector<FPoint> v = ComponentVertices(g_geometry, one);
    // The piece on the turned side goes back to the open dart.
    const bool beyond = !v.empty() && Side(qa, sa, Mid(v)) * qSide >= 1;
    if (beyond) {
      const float back = -theta;
      newPart[after] = g_geometry.RotateMoveElement(g_geometry.CloneElement(one), Point(a1), &back, Point(b1));
    } else {
      newPart[before] = one;
    }
  }
  if (newPart[0].IsEmpty() || newPart[1].IsEmpty()) return 0;
  // The legs end on the new seam: the first at the crossing, the second at the
  // crossing turned back with the seam beyond it.
  const FPoint xb = Turn(x, a1, -theta, b1);

  CGeoRef madeParts[2];
  for (int k = 0; k < 2; ++k) {
    const CGeoRef got = ReplaceElement(c, 1, IdOf(part[k]), g_geometry.MakeCompositeFromArray(&newPart[k], 1));
    madeParts[k] = CGeometryEngine::GetComponentCount(got) > 0 ? Part(got, 1) : part[k];
  }
  const CGeoRef newLegs = Insert(c, Pair(Line(qa, x), Line(qb, xb)),
                                 {GetElementIdNumber(IdOf(leg[0])), GetElementIdNumber(IdOf(leg[1]))});
  if (CGeometryEngine::GetComponentCount(newLegs) == 2) {
    Delete(c, IdOf(leg[0]));
    Delete(c, IdOf(leg[1]));
    record[1] = newLegs;
  }
  record[0] = Pair(madeParts[0], madeParts[1]);
  return 0;
}

// ---- the dart smoothing command: a seam across up to four darts

namespace {

constexpr float kLegReach = 0.035f;  // a leg ends this near a seam part's end
constexpr int16_t kShownMode = 3;    // the closed darts and the smooth seam as feedback
constexpr int16_t kGeomLineType = 2;
constexpr int16_t kGeomCurveType = 7;

struct SmoothLeg {
  int32_t id = 0;
  std::vector<FPoint> v;  // as it lies now (turned with the darts before it)
  FPoint seamEnd;
  FPoint ApexEnd() const { return Dist(v.front(), seamEnd) <= Dist(v.back(), seamEnd) ? v.back() : v.front(); }
  FPoint SeamEnd() const { return Dist(v.front(), seamEnd) <= Dist(v.back(), seamEnd) ? v.front() : v.back(); }
};

// One closed dart: A' and B' (the points at the shorter leg's length) where they lay
// before the dart itself was closed, and the angle that closed it.
struct ClosedDart {
  FPoint a1, b1;
  float theta = 0;
};

struct ClosedSeam {
  std::vector<int32_t> partIds;             // the old seam parts, in pick order
  std::vector<std::vector<FPoint>> parts;  // closed, each running along the seam
  std::vector<SmoothLeg> legs;             // two a dart, closed
  std::vector<ClosedDart> darts;
  std::vector<FPoint> seam;                // the parts joined
};

// A line or curve of the current piece, other than the seam parts and the legs found
// so far, with an end within kLegReach of p; 0 when none.
int32_t LegAt(CToolController& c, int32_t piece, FPoint p, const std::vector<int32_t>& taken) {
  CPatternData* data = c.GetPatternData();
  if (data == nullptr) return 0;
  for (int32_t n = 1; n <= data->GetMaxElementNumber(); ++n) {
    const int32_t id = PackElementId(n, piece, 0);
    if (std::find(taken.begin(), taken.end(), id) != taken.end()) continue;
    CShape shape;
    if (c.GetElement(id, shape) == 0 || (shape.GetType() != kGeomLineType && shape.GetType() != kGeomCurveType)) continue;
    const std::vector<FPoint> v = ShapeVertices(shape);
    if (v.size() >= 2 && (Dist(v.front(), p) <= kLegReach || Dist(v.back(), p) <= kLegReach)) return id;
  }
  return 0;
}

std::vector<FPoint> ElementVertices(CToolController& c, int32_t id) {
  CShape shape;
  if (c.GetElement(id, shape) == 0 || shape.GetType() <= 0) return {};
  return ShapeVertices(shape);
}

// The darts between the picked seam parts found and closed one after the other: each
// dart's second leg and all beyond it turned about B' so that B' lands on A'. false
// (nothing found) for fewer than two parts, more than four darts, a missing leg or a
// first dart whose legs do not meet.
bool CloseDarts(CToolController& c, const CGeoRef& seamPick, ClosedSeam& out) {
  const CGeoRef picked = PickedElements(seamPick);
  const uint16_t m = CGeometryEngine::GetComponentCount(picked);
  if (m < 2 || m - 1 > CPatternToolCore::kMaxSmoothDarts) return false;
  for (uint16_t k = 1; k <= m; ++k) {
    const int32_t id = IdOf(Part(picked, k));
    std::vector<FPoint> v = ElementVertices(c, id);
    if (id == 0 || v.size() < 2) return false;
    out.partIds.push_back(id);
    out.parts.push_back(std::move(v));
  }
  const int32_t piece = GetElementIdPiece(out.partIds[0]);
  // Z lies far beyond the first part's start, away from the second's: each part's end
  // nearer Z is its end toward the dart before it.
  const FPoint s1 = out.parts[0].front(), s2 = out.parts[1].front();
  const FPoint z = Toward(s1, {2 * s1.x - s2.x, 2 * s1.y - s2.y}, kFar);
  std::vector<int32_t> taken = out.partIds;
  const auto addLeg = [&](FPoint end) {
    const int32_t id = LegAt(c, piece, end, taken);
    if (id == 0) return false;
    taken.push_back(id);
    out.legs.push_back({id, ElementVertices(c, id), end});
    return true;
  };
  for (size_t j = 0; j < out.parts.size(); ++j) {
    const std::vector<FPoint>& v = out.parts[j];
    const bool frontNear = Dist(v.front(), z) <= Dist(v.back(), z);
    const FPoint nearEnd = frontNear ? v.front() : v.back(), farEnd = frontNear ? v.back() : v.front();
    if (j > 0 && !addLeg(nearEnd)) return false;
    if (j + 1 < out.parts.size() && !addLeg(farEnd)) return false;
  }
  FPoint apex{};
  const SmoothLeg& l1 = out.legs[0];
  if (!Crossing(Line(l1.ApexEnd(), l1.SeamEnd()), Line(out.legs[1].ApexEnd(), out.legs[1].SeamEnd()), l1.v.front(), &apex))
    return false;

  for (size_t f = 0; f + 1 < out.parts.size(); ++f) {
    const SmoothLeg& a = out.legs[2 * f];
    const SmoothLeg& b = out.legs[2 * f + 1];
    const FPoint qa = a.ApexEnd(), sa = a.SeamEnd(), qb = b.ApexEnd(), sb = b.SeamEnd();
    // Closed at the shorter leg's length; the directions taken from just inside.
    const float len = std::min(Dist(qa, sa), Dist(qb, sb));
    ClosedDart d;
    d.a1 = Toward(qa, sa, len);
    d.b1 = Toward(qb, sb, len);
    d.theta = Direction(Toward(d.a1, qa, kInner), d.a1) - Direction(Toward(d.b1, qb, kInner), d.b1);
    out.darts.push_back(d);
    const auto turn = [&](FPoint p) { return Turn(p, d.b1, d.theta, d.a1); };
    for (size_t k = f + 1; k < out.parts.size(); ++k)
      for (FPoint& p : out.parts[k]) p = turn(p);
    for (size_t k = 2 * f + 1; k < out.legs.size(); ++k) {
      for (FPoint& p : out.legs[k].v) p = turn(p);
      out.legs[k].seamEnd = turn(out.legs[k].seamEnd);
    }
  }
  // The parts joined along the seam, each from the end the one before it left off.
  for (size_t k = 0; k < out.parts.size(); ++k) {
    std::vector<FPoint>& v = out.parts[k];
    const bool reverse = k == 0 ? Dist(v.front(), out.legs[0].seamEnd) < Dist(v.back(), out.legs[0].seamEnd)
                                : Dist(v.back(), out.seam.back()) < Dist(v.front(), out.seam.back());
    if (reverse) std::reverse(v.begin(), v.end());
    out.seam.insert(out.seam.end(), v.begin() + (k == 0 ? 0 : 1), v.end());
  }
  return true;
}

void ShowPolyline(CToolController& c, const std::vector<FPoint>& line) {
  CElementPainter* painter = c.GetPainter();
  if (painter == nullptr || !c.IsCurrentPieceShown()) return;
  painter->SetColourMode(-1);
  painter->SetCurrentColour(kShownMode);
  for (size_t k = 0; k + 1 < line.size(); ++k) {
    const float seg[4] = {line[k].x, line[k].y, line[k + 1].x, line[k + 1].y};
    painter->DrawPrimitiveByType(2, seg, nullptr);
  }
}

// p carried from where the darts up to `last` (0-based, inclusive) had closed it back
// to where it lay in the open pattern.
FPoint Reopen(FPoint p, const std::vector<ClosedDart>& darts, int last) {
  for (int g = last; g >= 0; --g) {
    const ClosedDart& d = darts[static_cast<size_t>(g)];
    p = Turn(p, d.a1, -d.theta, d.b1);
  }
  return p;
}

CGeoRef ReopenElement(CGeoRef e, const std::vector<ClosedDart>& darts, int last) {
  for (int g = last; g >= 0; --g) {
    const ClosedDart& d = darts[static_cast<size_t>(g)];
    const float back = -d.theta;
    e = g_geometry.RotateMoveElement(g_geometry.CloneElement(e), Point(d.a1), &back, Point(d.b1));
  }
  return e;
}

}  // namespace

int16_t CPatternToolCore::SmoothDartSeam(CToolController& c, int16_t step, CGeoRef* picks, CGeoRef* curve) {
  if (picks == nullptr || step < 1 || step > 3) return 1;
  ClosedSeam closed;
  if (!CloseDarts(c, picks[0], closed)) return 1;
  if (step == 1) {
    ShowPolyline(c, closed.seam);
    for (const SmoothLeg& leg : closed.legs) ShowPolyline(c, leg.v);
    return 0;
  }
  const int n = std::max(3, static_cast<int>(g_geometry.EvalTextValue(&c, 7, picks[2])));
  std::vector<float> points;
  for (const FPoint& p : Divide(closed.seam, n)) points.insert(points.end(), {p.x, p.y});
  CGeoRef smooth = g_geometry.MakeCurve(points.data(), static_cast<int16_t>(n));
  if (smooth.IsEmpty()) return 1;
  if (step == 2) {
    ShowPolyline(c, closed.seam);
    ShowPolyline(c, ComponentVertices(g_geometry, smooth));
    if (curve != nullptr) *curve = smooth;
    return 0;
  }
  // A given curve lends the seam its shape between the seam's own ends.
  if (curve != nullptr && !curve->IsEmpty()) {
    const std::vector<FPoint> given = ComponentVertices(g_geometry, *curve);
    if (!given.empty())
      smooth = TransferCurveShape(1, *curve, Point(given.front()), smooth, Point(closed.seam.front()), 1.0f);
  }

  // The smooth seam cut where each dart's first leg crosses it, piece by piece from
  // the seam's start.
  const size_t darts = closed.darts.size();
  std::vector<FPoint> cuts;
  std::vector<CGeoRef> pieces;
  CGeoRef rest = smooth;
  FPoint from = closed.seam.front();
  for (size_t f = 0; f < darts; ++f) {
    const SmoothLeg& a = closed.legs[2 * f];
    FPoint x{};
    if (!Crossing(rest, Line(a.ApexEnd(), a.SeamEnd()), closed.darts[f].a1, &x)) return 1;
    const CGeoRef split = g_geometry.SplitAtPoint(rest, Point(x), Point(from), 1);
    if (CGeometryEngine::GetComponentCount(split) != 2) return 1;
    const CGeoRef one = Part(split, 1), two = Part(split, 2);
    const std::vector<FPoint> v = ComponentVertices(g_geometry, one);
    const bool oneFirst = !v.empty() && std::min(Dist(v.front(), from), Dist(v.back(), from)) <= kInner;
    pieces.push_back(oneFirst ? one : two);
    rest = oneFirst ? two : one;
    cuts.push_back(x);
    from = x;
  }
  pieces.push_back(rest);

  // Reopened: piece k lies beyond darts 0 to k - 1; a dart's first leg beyond the
  // darts before it, its second leg beyond itself too.
  std::vector<CGeoRef> newParts;
  for (size_t k = 0; k < pieces.size(); ++k) newParts.push_back(ReopenElement(pieces[k], closed.darts, static_cast<int>(k) - 1));
  std::vector<CGeoRef> newLegs;
  std::vector<int32_t> legNumbers;
  for (size_t f = 0; f < darts; ++f) {
    const int last = static_cast<int>(f);
    const SmoothLeg& a = closed.legs[2 * f];
    const SmoothLeg& b = closed.legs[2 * f + 1];
    newLegs.push_back(Line(Reopen(a.ApexEnd(), closed.darts, last - 1), Reopen(cuts[f], closed.darts, last - 1)));
    newLegs.push_back(Line(Reopen(b.ApexEnd(), closed.darts, last), Reopen(cuts[f], closed.darts, last)));
    legNumbers.push_back(GetElementIdNumber(a.id));
    legNumbers.push_back(GetElementIdNumber(b.id));
  }
  for (const CGeoRef& r : newParts)
    if (r.IsEmpty()) return 1;

  // The seam parts replaced in place (what hangs on them goes over), the legs by new
  // ones of their numbers.
  for (size_t k = 0; k < closed.partIds.size(); ++k)
    ReplaceElement(c, 1, closed.partIds[k], g_geometry.MakeCompositeFromArray(&newParts[k], 1));
  const CGeoRef legs =
      Insert(c, g_geometry.MakeCompositeFromArray(newLegs.data(), static_cast<int16_t>(newLegs.size())), legNumbers);
  if (CGeometryEngine::GetComponentCount(legs) == newLegs.size())
    for (const SmoothLeg& leg : closed.legs) Delete(c, leg.id);
  return 0;
}

int16_t CPatternTool::SmoothDarts(CToolController& c, CGeoRef* refs) {
  if (refs == nullptr || c.GetModel() == nullptr) return 1;
  CPatternData* data = c.GetPatternData();
  // The sizes smoothed before one that could not be keep nothing, so that the sizes
  // and the command's history agree.
  CJournalStep command(data, CJournalStep::Open::kJoin);
  int built = 0;
  bool failed = false;
  {
    CDrawSizeLoop sizes(c, true);
    for (int i = 1; i <= sizes.Count() && !failed; ++i) {
      const int32_t piece = sizes.Enter(i);
      CGeoRef picks[20];
      picks[0] = PieceTags(c, refs[0], i, piece);
      picks[2] = PieceInput(refs[2], i);
      // The adjusted seam's points, when at least three were given.
      const CGeoRef given = PieceInput(refs[6], i);
      CGeoRef curve = CGeometryEngine::GetComponentCount(given) >= 3 ? g_geometry.MakeCurveFromPoints(given) : CGeoRef{};
      if (SmoothDartSeam(c, 3, picks, &curve) != 0) {
        failed = true;
      } else {
        ++built;
      }
      sizes.Leave();
    }
  }
  if (!failed || built == 0) command.Keep();
  return failed ? 1 : 0;
}
