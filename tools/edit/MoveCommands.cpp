// The move commands (centre to point, by two points, along two lines, by a vector
// or typed offsets) and the copying of elements picked in another open style.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "base/Containers.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/ElementGeom.h"
#include "base/GeomKernel.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "formula/EnginePick.h"
#include "formula/ParamPatternModel.h"
#include "pattern/PatternData.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/edit/EditSteps.h"
#include "tools/edit/EditTool.h"

namespace {

constexpr int32_t kRotateMemory = 10405;  // the alignment options' file
constexpr int32_t kCopyFromStyle = 10421;

CGeoRef Pair(const FPoint& a, const FPoint& b) {
  const CGeoRef points[2] = {g_geometry.MakePoint(&a.x, &a.y), g_geometry.MakePoint(&b.x, &b.y)};
  return g_geometry.MakeComposite(CGeoRef{}, points, 2);
}

FPoint Component(CGeoRef r, uint16_t n) {
  return CGeometryEngine::GetComponentCount(r) >= n ? PointOfRef(g_geometry.GetComponents(r, n, n)) : FPoint{};
}


// The points the walked length reaches: t2 at distance `walk` along the target
// element from s2, t1 where the circle of radius |s2 t2| about s1 cuts the source
// element. False when the circle does not cut it.
bool WalkedChords(CToolController& c, float walk, const FPoint& s1, const FPoint& e1, const FPoint& s2,
                  const FPoint& e2, FPoint* t1, FPoint* t2) {
  const CGeoRef from = g_geometry.MakePoint(&s2.x, &s2.y);
  const CGeoRef target = RunningElement(c, s2, e2);
  const CGeoRef reached = g_geometry.PointAtDistance(target, &walk, from);
  if (reached.IsEmpty()) return false;
  const float r = g_geometry.PointDistance(from, reached);
  if (r < 0.001f) return false;
  const CGeoRef centre = g_geometry.MakePoint(&s1.x, &s1.y);
  const CGeoRef circle = g_geometry.MakeCircle(1, &centre, &r);
  const CGeoRef source = RunningElement(c, s1, e1);
  const CGeoRef cut = g_geometry.IntersectExtended(1, source, 1, circle, centre);
  if (cut.IsEmpty() || CGeometryEngine::GetComponentCount(cut) > 1) return false;
  *t1 = PointOfRef(FirstPoint(cut));
  *t2 = PointOfRef(reached);
  return true;
}

// The box centre of every component of the selection.
FPoint BoxCentre(CGeoRef a) {
  float box[4] = {99999, 99999, -99999, -99999};
  const int n = CGeometryEngine::GetComponentCount(a);
  for (int i = 1; i <= n; ++i) {
    const CGeoRef part = g_geometry.GetComponents(a, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    CExpansion x;
    g_geometry.Expand(part, x);
    if (x.points == nullptr) continue;
    CBoundBox b;
    b.xmin = 99999, b.ymin = 99999, b.xmax = -99999, b.ymax = -99999;
    if (x.kind == kGeomLine) {
      // A line's stored segment, as its two ends.
      CGeoRef s, e;
      FPoint ends[2];
      g_geometry.GetEndPoints(part, &s, &e, &ends[0], &ends[1]);
      b.xmin = std::fmin(ends[0].x, ends[1].x), b.xmax = std::fmax(ends[0].x, ends[1].x);
      b.ymin = std::fmin(ends[0].y, ends[1].y), b.ymax = std::fmax(ends[0].y, ends[1].y);
    } else {
      CalcElementBounds(x.kind, x.points, x.counts, &b);
    }
    box[0] = std::fmin(box[0], b.xmin), box[1] = std::fmin(box[1], b.ymin);
    box[2] = std::fmax(box[2], b.xmax), box[3] = std::fmax(box[3], b.ymax);
  }
  return {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
}

// "x2.5y-1": what follows an "x" is the x text, what follows a "y" the y text;
// what comes before either is passed over.
void SplitOffsets(std::string text, std::string& x, std::string& y) {
  // The key-in bar hands the letters over as value names, "[x]2.5[y]-1".
  for (const char* name : {"[x]", "[y]"})
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) text.replace(at, 3, 1, name[1]);
  std::string* into = nullptr;
  for (char ch : text) {
    if (ch == 'x') into = &x;
    else if (ch == 'y') into = &y;
    else if (into != nullptr) *into += ch;
  }
}

}  // namespace

CGeoRef RunningElement(CToolController& c, const FPoint& s, const FPoint& e) {
  const CGeoRef at = g_geometry.MakePoint(&s.x, &s.y);
  const CGeoRef found = CollectElementsAtPoint(&c, CGeoRef{}, at, 0.001f);
  float wanted = 0;
  CalcSegmentAngle(e, s, &wanted);
  CGeoRef best = g_geometry.MakeLineXY(&s.x, &s.y, &e.x, &e.y);
  double bestDifference = 99999.9;
  const int n = CGeometryEngine::GetComponentCount(found);
  for (int i = 1; i <= n; ++i) {
    const CGeoRef element = g_geometry.GetComponents(found, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    const float zero = 0, length = g_geometry.GetLength(element);
    const FPoint nearEnd = PointOfRef(g_geometry.PointAtDistance(element, &zero, at));
    const FPoint farEnd = PointOfRef(g_geometry.PointAtDistance(element, &length, at));
    float direction = 0;
    if (CalcSegmentAngle(farEnd, nearEnd, &direction) != 0) continue;
    // Directions either side of 0 are near each other: the difference goes round.
    double difference = std::fabs(static_cast<double>(direction) - wanted);
    difference = std::min(difference, 2 * 3.14159265358979 - difference);
    if (difference < bestDifference) bestDifference = difference, best = element;
  }
  return best;
}

int16_t CEditTool::MoveElements(int16_t mode, CToolController& c, CGeoRef* refs) {
  CPatternData* data = c.GetPatternData();
  if (data == nullptr || refs == nullptr) return 1;
  BeginCommand(c);
  const int before = PendingChanges(c);
  CPatternData* owner = nullptr;
  int32_t id = 0;
  g_geometry.GetTagPoint(g_geometry.GetComponents(PieceInput(refs[0], 1), 1, 1), &owner, &id);
  if (owner != nullptr && owner != data) {
    // Elements of another open style are only ever copied, by their own command,
    // once for all sizes: their box centre onto the point given.
    const CCommandScript* script = c.GetCurrentScript();
    if (script == nullptr || script->GetCommandId() != kCopyFromStyle) {
      c.Note("elements of another style are moved only by copying them: nothing done");
      return 1;
    }
    const CGeoRef picked = PieceInput(refs[0], 1);
    if (CGeometryEngine::GetComponentCount(picked) == 0) return 1;
    const FPoint from = BoxCentre(picked), to = PointOfRef(FirstPoint(PieceInput(refs[3], 1)));
    const float p[2] = {from.x, from.y}, v[2] = {to.x - from.x, to.y - from.y};
    m_step.Set(CEditStepValues::kPoint, p), m_step.Set(CEditStepValues::kOffset, v);
    CopyFromStyle(c, *owner, picked, from, to);
    return PendingChanges(c) != before ? 0 : 1;
  }

  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    sizes.Enter(i);
    const CGeoRef a = PieceInput(refs[0], i);
    if (CGeometryEngine::GetComponentCount(a) == 0 && a.kind == kRefEmpty) return 1;
    const bool first = i == 1 && !IsReplaying(c);
    int16_t kind = 1;
    CGeoRef d, g;
    float point[4] = {}, offset[4] = {};
    m_step.Get(CEditStepValues::kPoint, point), m_step.Get(CEditStepValues::kOffset, offset);
    const FPoint stored{point[0], point[1]}, storedTo{point[0] + offset[0], point[1] + offset[1]};
    auto remember = [&](const FPoint& from, const FPoint& to) {
      const float p[2] = {from.x, from.y}, v[2] = {to.x - from.x, to.y - from.y};
      m_step.Set(CEditStepValues::kPoint, p), m_step.Set(CEditStepValues::kOffset, v);
    };
    // Modes 2 and 4: from and to, the first size's vector unless both ends are tied.
    auto byTwoPoints = [&](CGeoRef v) {
      const FPoint p1 = Component(v, 1), p2 = Component(v, 2);
      if (first) {
        remember(p1, p2);
        d = Pair(p1, p1), g = Pair(p2, p2);
      } else if (IsTied(c, g_geometry.GetComponents(v, 1, 1)) && IsTied(c, g_geometry.GetComponents(v, 2, 2))) {
        d = Pair(p1, p1), g = Pair(p2, p2);
      } else {
        d = Pair(stored, stored), g = Pair(storedTo, storedTo);
      }
    };
    if (mode == 1) {
      if (first) {
        const FPoint from = BoxCentre(a), to = PointOfRef(FirstPoint(PieceInput(refs[3], 1)));
        remember(from, to);
        d = Pair(from, from), g = Pair(to, to);
      } else {
        d = Pair(stored, stored), g = Pair(storedTo, storedTo);
      }
    } else if (mode == 2) {
      byTwoPoints(PieceInput(refs[1], i));
    } else if (mode == 4) {
      CGeoRef v = PieceInput(refs[2], i);
      if (CGeometryEngine::GetComponentCount(v) != 2) {
        char text[256] = {};
        int16_t length = 0;
        g_geometry.GetText(PieceInput(refs[3], i), text, &length);
        std::string xs, ys;
        SplitOffsets(std::string(text, strnlen(text, sizeof text)), xs, ys);
        const float dx = xs.empty() ? 0 : EvalDialogLength(c, xs.c_str(), static_cast<int>(xs.size()));
        const float dy = ys.empty() ? 0 : EvalDialogLength(c, ys.c_str(), static_cast<int>(ys.size()));
        v = Pair({0, 0}, {dx, dy});
      }
      byTwoPoints(v);
    } else if (mode == 3) {
      kind = 2;
      const CGeoRef l1 = PieceInput(refs[1], i), l2 = PieceInput(refs[2], i);
      float q1[4] = {}, q2[4] = {};
      if (IsReplaying(c) || (!first && !IsTied(c, g_geometry.GetComponents(l1, 1, 1)) &&
                             !IsTied(c, g_geometry.GetComponents(l2, 1, 1)))) {
        m_step.Get(CEditStepValues::kLine1, q1), m_step.Get(CEditStepValues::kLine2, q2);
        d = Pair({q1[0], q1[1]}, {q1[2], q1[3]}), g = Pair({q2[0], q2[1]}, {q2[2], q2[3]});
      } else {
        CParRecord memory(16);
        memory.Read(kRotateMemory);
        const int16_t option = memory.Word(0);
        const float walk = memory.Float(2), turn = memory.Float(6), chord = memory.Float(10);
        const FPoint s1 = Component(l1, 1), e1 = Component(l1, 2), s2 = Component(l2, 1), e2 = Component(l2, 2);
        const float len = std::hypot(e1.x - s1.x, e1.y - s1.y);
        float t = 0;
        if (option == 1) {
          CalcSegmentAngleDeg(s1, e1, &t);
          t += turn;
        } else if (option == 2) {
          // No angle turns a chord longer than the diameter: the piece is refused.
          if (len < 0.001f || std::fabs(chord * 0.5f / len) > 1) {
            c.Note("a chord longer than twice the line is refused");
            return 1;
          }
          CalcSegmentAngleDeg(s2, e2, &t);
          t += 114.59155f * std::asin(chord * 0.5f / len);
        }
        d = Pair(s1, e1);
        if (option == 0 && std::fabs(walk) >= 0.01f) {
          // The chord walked along the target element is laid on the source element's
          // chord of the same length: the two meet at the walked length.
          FPoint t1, t2;
          if (!WalkedChords(c, walk, s1, e1, s2, e2, &t1, &t2)) return 1;
          d = Pair(s1, t1);
          g = Pair(s2, t2);
        } else if (option == 1 || option == 2) {
          const float r = t * 0.017453292f;
          g = Pair(s2, {s2.x + len * std::cos(r), s2.y + len * std::sin(r)});
        } else {
          g = Pair(s2, e2);
        }
        if (first) {
          // The final D and G, which the walked length may have shortened.
          const FPoint d2 = Component(d, 2), g2 = Component(g, 2);
          const float a1[4] = {s1.x, s1.y, d2.x, d2.y}, a2[4] = {s2.x, s2.y, g2.x, g2.y};
          m_step.Set(CEditStepValues::kLine1, a1), m_step.Set(CEditStepValues::kLine2, a2);
        }
      }
    }
    const bool copy = (a.flags & 1) != 0;
    MoveRotateSelection(c, a, kind, d, g, copy);
    sizes.Leave();
  }
  return PendingChanges(c) != before ? 0 : 1;
}
