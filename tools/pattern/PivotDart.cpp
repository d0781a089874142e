// A dart opened at a point of the outline toward a picked apex: the two elements that
// meet there keep their far ends, their ends at the point moving to the dart's mouth,
// the width wide across the centre line and mirrored about it; legs from the apex to
// the moved ends; copies at the mirrored positions of the symmetry reference.
#include <cmath>
#include <utility>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "formula/PatternModel.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/DartSupport.h"
#include "tools/pattern/PatternTool.h"

namespace {

using namespace dart;

constexpr float kAxisReach = 10.0f;     // mirror lines through a point run this far
constexpr float kNearPosition = 0.01f;  // a crossing farther from P is not the joint
constexpr int16_t kMarkAcross = 21;     // a point mirrors about its horizontal line
constexpr int16_t kMarkBothAxes = 20;   // about both, in turn

using Axis = std::pair<FPoint, FPoint>;

FPoint Mirrored(const Axis& axis, FPoint p) {
  const float dx = axis.second.x - axis.first.x, dy = axis.second.y - axis.first.y;
  const float len2 = dx * dx + dy * dy;
  if (len2 <= 0) return p;
  const float t = ((p.x - axis.first.x) * dx + (p.y - axis.first.y) * dy) / len2;
  const FPoint foot{axis.first.x + t * dx, axis.first.y + t * dy};
  return {2 * foot.x - p.x, 2 * foot.y - p.y};
}

// The mirror lines that take each copy to the next: none for one copy.
std::vector<Axis> SymmetryAxes(CToolController& c, int32_t piece) {
  CShape axis;
  if (c.m_symmetryRef == 0 || c.GetElement(PackElementId(c.m_symmetryRef, piece, 0), axis) == 0) return {};
  float p[4] = {};
  const int n = axis.GetPoints(p);
  if (axis.GetType() == kGeomLine && n >= 2) return {{{p[0], p[1]}, {p[2], p[3]}}};
  if (axis.GetType() != kGeomPoint || n < 1) return {};
  const Axis across{{p[0], p[1]}, {p[0] + kAxisReach, p[1]}}, up{{p[0], p[1]}, {p[0], p[1] + kAxisReach}};
  if (axis.m_markKind == kMarkBothAxes) return {across, up, across};
  if (axis.m_markKind == kMarkAcross) return {across};
  return {up};
}

// One dart at P toward Q in the current size; false when the pattern has no two
// elements meeting at P, or a moved end cannot be placed.
bool PivotOne(CPatternTool& tool, CToolController& c, FPoint p, FPoint q, float w) {
  std::vector<int32_t> at = PathsThrough(c, 0, p);
  if (at.size() == 1) {
    // P inside one element: the element is cut there first.
    const CGeoRef e = g_geometry.CloneElement(Tag(c, at[0], p));
    CGeoRef r1, r2;
    FPoint s{}, t{};
    g_geometry.GetEndPoints(e, &r1, &r2, &s, &t);
    const CGeoRef parts = tool.ReplaceElement(c, 1, at[0], Pair(SubElement(e, s, p), SubElement(e, p, t)));
    at.clear();
    for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(parts); ++k) at.push_back(IdOf(Part(parts, k)));
  }
  if (at.size() != 2) return false;
  const float reach = Dist(p, q);
  if (reach <= 0) return false;
  // The dart's mouth: two points W apart, mirrored about the centre line, each on the
  // side of its element's far end. Mirrored ends give legs of one length, so the dart
  // closes when folded; the mouth is cut where the first of the two parallels of the
  // centre line meets its element, so neither end leaves the outline away from the
  // apex.
  const FPoint u{(q.x - p.x) / reach, (q.y - p.y) / reach};
  const FPoint n{-u.y, u.x};
  FPoint fixed[2], near[2];
  float across[2] = {};
  float station = 0;  // how far from P toward the apex the mouth is cut
  const CGeoRef e1 = g_geometry.CloneElement(Tag(c, at[0], p)), e2 = g_geometry.CloneElement(Tag(c, at[1], p));
  // Where the two meet near P; two parts of one straight element (or elements that
  // meet nowhere near P) meet at P itself.
  FPoint k = p;
  if (Crossing(e1, e2, p, &k) && Dist(k, p) > kNearPosition) k = p;
  const CGeoRef centre = Line(p, q);
  for (int i = 0; i < 2; ++i) {
    CGeoRef r1, r2;
    FPoint s{}, t{};
    g_geometry.GetEndPoints(i == 0 ? e1 : e2, &r1, &r2, &s, &t);
    const bool startFar = Dist(s, k) > Dist(t, k);
    fixed[i] = startFar ? s : t;
    near[i] = startFar ? t : s;
    const int16_t side = tool.SideOfElement(Point(fixed[i]), centre);
    const float off = (fixed[i].x - p.x) * n.x + (fixed[i].y - p.y) * n.y;
    across[i] = side == 0 ? 0.0f : (off >= 0 ? w / 2 : -w / 2);
    // The element's chord meets the parallel `across` off the centre line at P + a u +
    // across n: solve along the chord for a.
    const FPoint d{near[i].x - fixed[i].x, near[i].y - fixed[i].y};
    const float dn = d.x * n.x + d.y * n.y;
    if (std::fabs(dn) < 1e-6f) return false;  // the element runs beside the centre line
    const float h = (across[i] - ((fixed[i].x - p.x) * n.x + (fixed[i].y - p.y) * n.y)) / dn;
    const FPoint onChord{fixed[i].x + h * d.x, fixed[i].y + h * d.y};
    const float a = (onChord.x - p.x) * u.x + (onChord.y - p.y) * u.y;
    if (i == 0 || a > station) station = a;
  }
  if (station >= reach) return false;  // too wide for its apex
  FPoint moved[2];
  for (int i = 0; i < 2; ++i)
    moved[i] = {p.x + station * u.x + across[i] * n.x, p.y + station * u.y + across[i] * n.y};
  Insert(c, Pair(Line(q, moved[0]), Line(q, moved[1])), {0, 0});
  StretchElement(c, at[0], fixed[0], near[0], moved[0]);
  StretchElement(c, at[1], fixed[1], near[1], moved[1]);
  return true;
}

}  // namespace

int16_t CPatternTool::MakePivotDart(CToolController& c, CGeoRef* refs) {
  if (refs == nullptr || c.GetModel() == nullptr) return 1;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    const CGeoRef picks = PieceInput(refs[0], i);
    FPoint p{}, q{};
      if (CGeometryEngine::GetComponentCount(picks) != 2 || !PickedPoint(Part(picks, 1), &p) ||
        !PickedPoint(Part(picks, 2), &q))
      return 1;
    const float w = g_geometry.EvalTextValue(&c, 6, PieceInput(refs[1], i));
    PivotOne(*this, c, p, q, w);
    for (const Axis& axis : SymmetryAxes(c, piece)) {
      p = Mirrored(axis, p);
      q = Mirrored(axis, q);
      PivotOne(*this, c, p, q, w);
    }
    sizes.Leave();
  }
  return 0;
}
