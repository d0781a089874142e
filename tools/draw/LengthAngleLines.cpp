// Lines of a given length from a picked point: to where a circle of that length
// meets a target element (and the distance to the target, shown while picking), and
// at a given angle to a base element.
#include <cmath>
#include <cstdio>

#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/StatusText.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "control/ToolController.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"

namespace {

constexpr int16_t kLengthClass = 6;
constexpr int16_t kNumberClass = 7;
constexpr int16_t kMeasure = 1;
constexpr int32_t kDistanceCaption = 10041;
constexpr int kToolExtraText = 5;
// The base's direction at P is taken over this step along it.
constexpr float kDirectionStep = 0.5f;
constexpr int16_t kAngleFromElement = 3;

// The distance from P to the target: to an arc's circle (negative inside), else to
// the infinite line of a line or of a curve's chord. False for other kinds.
bool DistanceToTarget(const FPoint& p, const CGeoRef& target, float* d) {
  CExpansion x;
  g_geometry.Expand(target, x);
  if (x.points == nullptr) return false;
  SegmentRecord seg;
  if (x.kind == kGeomArc) {
    *d = std::hypot(p.x - x.points[0], p.y - x.points[1]) - x.points[2];
    return true;
  }
  if (x.kind == kGeomLine) {
    seg = SegmentRecord{x.points[0], x.points[1], x.points[2], x.points[3], x.points[4]};
  } else if (x.kind == kGeomSmoothCurve) {
    CGeoRef ends[2];
    FPoint s, e;
    g_geometry.GetEndPoints(target, &ends[0], &ends[1], &s, &e);
    MakeSegment(s, e, &seg);
  } else {
    return false;
  }
  FPoint foot;
  ProjectPointOnSegment(seg, p, &foot);
  *d = std::hypot(p.x - foot.x, p.y - foot.y);
  return true;
}

}  // namespace

int16_t CDrawTool::DrawLengthLine(CToolController& c, int16_t mode, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  if (mode == kMeasure) {
    const CGeoRef p = g_geometry.GetComponents(PieceInput(refs[0], 1), 1, 1);
    const CGeoRef t = PieceInput(refs[1], 1);
    FPoint at;
    float d = 0;
    if (p.kind == kRefEmpty || t.kind == kRefEmpty || !ExpandPoint(p, &at) || !DistanceToTarget(at, t, &d)) return 1;
    char caption[128] = {};
    g_textTable.Query(1, kDistanceCaption, caption);
    char shown[64] = {};
    g_unitSetting.FormatDisplayLength(&d, shown);
    char text[256] = {};
    std::snprintf(text, sizeof text, "[%s:%s]", caption, shown);
    g_statusText.Compose(2, kToolExtraText, 0, nullptr, nullptr, text);
    return 0;
  }
  bool made = false;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t pieceId = sizes.Enter(i);
    const CGeoRef p = g_geometry.GetComponents(PieceInput(refs[0], i), 1, 1);
    const CGeoRef t = PieceElement(c, refs[1], i, 1, pieceId);
    if (p.kind == kRefEmpty || PieceInput(refs[1], i).kind == kRefEmpty) return 1;
    CGeoRef line;
    FPoint at;
    // A piece without the element keeps an empty place.
    if (t.kind != kRefEmpty && ExpandPoint(p, &at)) {
      const float length = g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[3], i));
      const CGeoRef centre = g_geometry.MakePoint(&at.x, &at.y);
      const CGeoRef circle = g_geometry.MakeCircle(1, &centre, &length);
      const CGeoRef q = circle.kind == kGeomArc ? g_geometry.Intersect(t, circle, g_geometry.GetStartPoint(t)) : CGeoRef{};
      if (q.kind != kRefEmpty) line = g_geometry.MakeLine(p, q);
    }
    // A piece the circle does not reach keeps an empty place.
    made = made || line.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &line, 1);
    sizes.Leave();
  }
  return made ? 0 : 1;
}

int16_t CDrawTool::DrawAngleLine(CToolController& c, CGeoRef* refs, CGeoRef* result) {
  *result = CGeoRef{};
  bool made = false;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t pieceId = sizes.Enter(i);
    const CGeoRef base = PieceElement(c, refs[0], i, 1, pieceId);
    const CGeoRef start = g_geometry.GetComponents(PieceInput(refs[2], i), 1, 1);
    if (PieceInput(refs[0], i).kind == kRefEmpty || start.kind == kRefEmpty) return 1;
    if (base.kind == kRefEmpty) {
      // This piece lacks the base: an empty place.
      const CGeoRef none;
      *result = g_geometry.JoinElements(*result, &none, 1);
      sizes.Leave();
      continue;
    }
    float length = g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[1], i));
    float angle = g_geometry.EvalTextValue(&c, kNumberClass, PieceInput(refs[3], i));
    const CGeoRef p = g_geometry.CloneElement(start);
    const CGeoRef toward = g_geometry.GetComponents(PieceInput(refs[5], i), 1, 1);
    const bool directed = toward.kind != kRefEmpty;
    const CGeoRef along = directed ? g_geometry.MakeLine(p, toward) : base;
    const float zero = 0;
    const CGeoRef n = g_geometry.PointAtDistance(along, &zero, directed ? p : g_geometry.GetStartPoint(base));
    const float step = g_geometry.DistanceAlongElement(along, n, p) + kDirectionStep;
    const CGeoRef s = g_geometry.PointAtDistance(along, &step, n);
    const CGeoRef u = g_geometry.MakeLine(p, s);
    const CGeoRef v = g_geometry.PointAtAngleFrom(kAngleFromElement, &angle, u, p, &length, p);
    CGeoRef line;
    if (v.kind != kRefEmpty) line = g_geometry.MakeLine(v, p);
    made = made || line.kind != kRefEmpty;
    *result = g_geometry.JoinElements(*result, &line, 1);
    sizes.Leave();
  }
  return made ? 0 : 1;
}
