// The element-rule pass of a graded layer: every ruled element of the graded layers is
// rebuilt in the target between the target's reference elements, offset by its
// amount A to its side and lengthened by B, the references' touching ends follow it,
// one without support at both ends is cut back to the outline, and the other elements
// that meet it are fitted to it again.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/ElementGeom.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "control/ToolController.h"
#include "formula/GradedGeometry.h"
#include "formula/GradingFormula.h"
#include "formula/PatternModel.h"
#include "geometry/EngineModelPort.h"
#include "pattern/ElementRuleTable.h"
#include "pattern/PatternData.h"
#include "pattern/PatternPoints.h"
#include "pattern/PieceOutline.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "tools/grading/GradingTool.h"

namespace {

constexpr int kTextRoom = 80;
constexpr int16_t kOffsetRight = 2;

// A used rule: its element, its layer in the base, the reference met at each end and
// the element's two end points.
struct RuleWork {
  const CElementRule* rule = nullptr;
  int32_t element = 0;
  int32_t layer = 0;
  int32_t reference[2] = {};
  int32_t end[2] = {};
};

std::string RuleText(const CElementRule& rule, int which) {
  const char* text = reinterpret_cast<const char*>(rule.m_data + which * kTextRoom);
  return std::string(text, strnlen(text, kTextRoom));
}

bool Usable(const CGeoRef& r) { return r.GetKind() != kRefEmpty; }

// The place of a point element.
bool PlaceOf(const CGeoRef& point, FPoint* out) {
  CExpansion x;
  g_geometry.Expand(point, x);
  if (!x.HasArrays()) return false;
  *out = x.First();
  return true;
}

// The first and the last point of an engine element.
bool EndsOf(const CGeoRef& e, FPoint* a, FPoint* b) {
  CGeoRef s, t;
  g_geometry.GetEndPoints(e, &s, &t, a, b);
  return Usable(s) && Usable(t);
}

class ElementRulePass {
 public:
  ElementRulePass(CToolController& c, CPatternData& data, CPatternFormula& f, int32_t target)
      : m_c(c), m_model(*c.GetModel()), m_data(data), m_f(f), m_base(data.GetPieceTable().GetCurrentPiece()),
        m_target(target) {}

  void Run(const CIntArray& layers) {
    std::vector<RuleWork> used = Select(layers);
    // Layer groups in the order their layers first occur in the rule table.
    while (!used.empty()) {
      const int32_t layer = used.front().layer;
      std::vector<RuleWork> group;
      for (auto it = used.begin(); it != used.end();) {
        if (it->layer == layer) {
          group.push_back(*it);
          it = used.erase(it);
        } else {
          ++it;
        }
      }
      m_unsupported.clear();
      for (const RuleWork& w : Order(group))
        if (Apply(w)) m_fitted.push_back(w.element);
      CutToOutline(layer);
      for (int32_t element : m_fitted) FitNeighbours(element);
    }
  }

 private:
  std::vector<RuleWork> Select(const CIntArray& layers) {
    std::vector<RuleWork> out;
    const CElementRuleTable& table = m_data.GetElementRules();
    for (int i = 0; i < table.GetCount(); ++i) {
      RuleWork w;
      w.rule = table.GetAt(i);
      if (w.rule == nullptr) continue;
      w.element = w.rule->m_key;
      w.layer = m_data.GetElementLayer(m_base, w.element);
      if (w.layer < 1 || layers.Find(w.layer) < 0) continue;
      if (m_data.GetElementLinks(m_base, w.element, &w.end[0], &w.end[1]) != 2) continue;
      const CPieceElement* instance = m_data.FindPieceElement(m_base, w.element);
      if (instance == nullptr || instance->GetType() < 0) continue;
      for (int k = 0; k < 2; ++k) {
        CIntArray meeting;
        m_data.GetPoints().GetPointElements(m_base, w.end[k], meeting);
        for (int32_t reference : {w.rule->m_values[0], w.rule->m_values[1]})
          if (reference > 0 && meeting.Find(reference) >= 0) w.reference[k] = reference;
      }
      out.push_back(w);
    }
    return out;
  }

  // A rule runs after the rules of the reference elements it is joined to.
  static std::vector<RuleWork> Order(std::vector<RuleWork> group) {
    std::vector<RuleWork> out;
    while (!group.empty()) {
      bool moved = false;
      for (size_t r = group.size(); r-- > 0;) {
        const auto waits = [&](int32_t reference) {
          return std::any_of(group.begin(), group.end(), [&](const RuleWork& o) { return o.element == reference; });
        };
        if (waits(group[r].reference[0]) || waits(group[r].reference[1])) continue;
        out.push_back(group[r]);
        group.erase(group.begin() + static_cast<std::ptrdiff_t>(r));
        moved = true;
      }
      if (!moved) {
        out.push_back(group.front());
        group.erase(group.begin());
      }
    }
    return out;
  }

  int32_t InTarget(int32_t number) const { return PackElementId(number, m_target, 0); }

  // -1 when the point is the reference's first end point, 1 its second, 0 neither.
  int Join(int32_t reference, int32_t point) const {
    int32_t a = 0, b = 0;
    const int n = m_data.GetElementLinks(m_base, reference, &a, &b);
    if (n >= 1 && a == point) return -1;
    if (n >= 2 && b == point) return 1;
    return 0;
  }

  // The element's shape in the target replaced by the engine element.
  bool Store(int32_t number, const CGeoRef& e) {
    CShape shape;
    if (m_model.GetElement(InTarget(number), shape) == 0 || g_geometry.StoreIntoShape(e, shape) != 0) return false;
    m_model.UpdateElement(kUpdateGeometry, InTarget(number), shape);
    return true;
  }

  // One end of an element of the target (the first when `first`) moved onto `to`, the
  // element fitted from its old ends onto the new ones.
  void MoveEnd(int32_t number, bool first, const FPoint& to) {
    CShape shape;
    if (m_model.GetElement(InTarget(number), shape) == 0) return;
    ElementPoints now;
    if (!ReadElementPoints(shape, &now) || now.count < 2) return;
    const FPoint from[2] = {now.First(), now.Last()};
    FPoint onto[2] = {from[0], from[1]};
    onto[first ? 0 : 1] = to;
    int16_t type = 0;
    HeapBlock<float> copy;
    HeapBlock<void> second;
    if (shape.CopyPoints(&type, copy.out(), second.out()) != 0 || !copy) return;
    if (TransformElementGeometry(5, 2, &from[0].x, &from[1].x, &onto[0].x, &onto[1].x, type, copy.get(),
                                 second.get()) != 0)
      return;
    CShape out;
    if (out.SetGeometry(type, copy.get(), second.get()) != 0) return;
    m_model.UpdateElement(kUpdateGeometry, InTarget(number), out);
  }

  // The line from a to b as an engine element.
  static CGeoRef Line(const FPoint& a, const FPoint& b) { return g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y); }

  bool Apply(const RuleWork& w) {
    CPoolScope pool(g_geometry);
    const CElementRule& rule = *w.rule;
    CShape baseShape, ref1, ref2;
    if (m_model.GetElement(PackElementId(w.element, m_base, 0), baseShape) == 0) return false;
    if (w.reference[0] == 0 || w.reference[1] == 0 || m_model.GetElement(InTarget(w.reference[0]), ref1) == 0 ||
        m_model.GetElement(InTarget(w.reference[1]), ref2) == 0)
      return false;
    const CGeoRef e0 = g_geometry.MakeElementFromShape(baseShape);
    const CGeoRef r1 = g_geometry.MakeElementFromShape(ref1), r2 = g_geometry.MakeElementFromShape(ref2);
    if (!Usable(e0) || !Usable(r1) || !Usable(r2)) return false;
    const float l0 = g_geometry.GetLength(e0);
    const int f1 = Join(w.reference[0], w.end[0]), f2 = Join(w.reference[1], w.end[1]);
    const std::string textA = RuleText(rule, 0), textB = RuleText(rule, 1);
    float a = textA.empty() ? 0.0f : m_f.EvaluateText(&m_c, textA.c_str(), static_cast<int>(textA.size()), 6);
    if (rule.m_side == 1) a = -a;
    const float b = textB.empty() ? 0.0f : m_f.EvaluateText(&m_c, textB.c_str(), static_cast<int>(textB.size()), 6);

    const float offset[2] = {a, a};
    const CGeoRef o = g_geometry.OffsetElement(kOffsetRight, e0, offset, CGeoRef{});
    FPoint oa, ob;
    if (!Usable(o) || !EndsOf(o, &oa, &ob)) return false;
    const CGeoRef i1 = g_geometry.Intersect(o, r1, g_geometry.MakePoint(&oa.x, &oa.y));
    const CGeoRef i2 = g_geometry.Intersect(o, r2, g_geometry.MakePoint(&ob.x, &ob.y));
    if (!Usable(i1) || !Usable(i2)) return false;
    const CGeoRef s = g_geometry.GetSubElement(o, i1, i1, i2, i2);
    FPoint sa, sb;
    if (!Usable(s) || !EndsOf(s, &sa, &sb)) return false;
    const float length = l0 + b;
    const bool line = baseShape.GetType() == kGeomLine;

    if (rule.m_ruleKind == 1) {
      if (f1 == 0 || f2 == 0) {
        // Without support at both ends the element runs between the references and
        // is cut back to the outline afterwards.
        Store(w.element, s);
        m_unsupported.push_back(w.element);
        return true;
      }
      // S shortened or lengthened alike at both ends to the new length.
      FPoint na, nb;
      if (line) {
        const float len = std::hypot(sb.x - sa.x, sb.y - sa.y);
        if (len < 1e-6f) return false;
        const FPoint mid{(sa.x + sb.x) / 2, (sa.y + sb.y) / 2}, u{(sb.x - sa.x) / len, (sb.y - sa.y) / len};
        na = {mid.x - u.x * length / 2, mid.y - u.y * length / 2};
        nb = {mid.x + u.x * length / 2, mid.y + u.y * length / 2};
        if (!Store(w.element, Line(na, nb))) return false;
      } else {
        const float sLength = g_geometry.GetLength(s), far = (sLength + length) / 2, near = (sLength - length) / 2;
        const CGeoRef t = g_geometry.PointAtDistance(s, &far, i1), u = g_geometry.PointAtDistance(s, &near, i1);
        const CGeoRef cut = g_geometry.GetSubElement(s, u, u, t, t);
        if (!Usable(cut) || !EndsOf(cut, &na, &nb) || !Store(w.element, cut)) return false;
      }
      m_data.GetPoints().MovePoint(m_target, w.end[0], na.x, na.y);
      m_data.GetPoints().MovePoint(m_target, w.end[1], nb.x, nb.y);
      MoveEnd(w.reference[0], f1 == -1, na);
      MoveEnd(w.reference[1], f2 == -1, nb);
      return true;
    }
    if (rule.m_ruleKind == 2) {
      // The element grows from one end: from I1 towards the second end, or from I2
      // towards the first.
      const bool fromFirst = rule.m_value == 1;
      if ((fromFirst && f2 == 0) || (!fromFirst && f1 == 0)) return true;
      const FPoint start = fromFirst ? sa : sb, toward = fromFirst ? sb : sa;
      FPoint far;
      if (line) {
        const float len = std::hypot(toward.x - start.x, toward.y - start.y);
        if (len < 1e-6f) return false;
        far = {start.x + (toward.x - start.x) / len * length, start.y + (toward.y - start.y) / len * length};
      } else {
        const CGeoRef from = fromFirst ? i1 : i2;
        const CGeoRef p = g_geometry.PointAtDistance(s, &length, from);
        if (!Usable(p) || !PlaceOf(p, &far)) return false;
      }
      const FPoint na = fromFirst ? start : far, nb = fromFirst ? far : start;
      if (!Store(w.element, line ? Line(na, nb) : g_geometry.GetSubElement(s, g_geometry.MakePoint(&na.x, &na.y),
                                                                          i1, g_geometry.MakePoint(&nb.x, &nb.y), i2)))
        return false;
      m_data.GetPoints().MovePoint(m_target, w.end[0], na.x, na.y);
      m_data.GetPoints().MovePoint(m_target, w.end[1], nb.x, nb.y);
      // The reference at the growing end is cut back to it (its touching end moves
      // along it); the one at the far end is fitted onto the new end.
      if (fromFirst) {
        if (f1 != 0) MoveEnd(w.reference[0], f1 == -1, na);
        MoveEnd(w.reference[1], f2 == -1, nb);
      } else {
        if (f2 != 0) MoveEnd(w.reference[1], f2 == -1, nb);
        MoveEnd(w.reference[0], f1 == -1, na);
      }
    }
    return true;
  }

  // The ruled lines without support at both ends whose end lies outside the target's
  // outline on the layer cut back at the first outline segment they cross; the part
  // towards the end inside is kept.
  void CutToOutline(int32_t layer) {
    if (m_unsupported.empty()) return;
    CShapeGroup group;
    CPointArray second, first;
    if (m_data.GetPieceGroup(m_target, layer, group) != 0 ||
        BuildPieceOutlines(group, &second, &first, 0, 1, nullptr) != 0)
      return;
    const CPointArray& outline = first.GetSize() >= 3 ? first : second;
    const int n = outline.GetSize();
    if (n < 3) return;
    for (int32_t number : m_unsupported) {
      CShape shape;
      ElementPoints e;
      if (m_model.GetElement(InTarget(number), shape) == 0 || IsLinkKind(shape.GetLinkKind()) ||
          !ReadElementPoints(shape, &e) || e.count != 2)
        continue;
      const FPoint a = e.First(), b = e.Last();
      const bool aOut = PointSideOfPolyline(outline.GetData(), n, a) == -1;
      const bool bOut = PointSideOfPolyline(outline.GetData(), n, b) == -1;
      if (!aOut && !bOut) continue;
      for (int k = 0; k < n; ++k) {
        const FPoint p = outline[k], q = outline[(k + 1) % n];
        FPoint x;
        if (!CrossingOnElement(a, b, p, q, &x)) continue;
        // The part towards the end that is not outside.
        Store(number, aOut ? Line(x, b) : Line(a, x));
        break;
      }
    }
  }

  // Where the line through p and q crosses the element from a to b, on the element and
  // within the segment's box widened by 0.01.
  static bool CrossingOnElement(const FPoint& a, const FPoint& b, const FPoint& p, const FPoint& q, FPoint* out) {
    const float dx = b.x - a.x, dy = b.y - a.y, ex = q.x - p.x, ey = q.y - p.y;
    const float d = dx * ey - dy * ex;
    if (std::fabs(d) < 1e-9f) return false;
    const float t = ((p.x - a.x) * ey - (p.y - a.y) * ex) / d;
    if (t < 0 || t > 1) return false;
    const FPoint x{a.x + t * dx, a.y + t * dy};
    constexpr float kWiden = 0.01f;
    if (x.x < std::min(p.x, q.x) - kWiden || x.x > std::max(p.x, q.x) + kWiden || x.y < std::min(p.y, q.y) - kWiden ||
        x.y > std::max(p.y, q.y) + kWiden)
      return false;
    *out = x;
    return true;
  }

  // The other elements meeting a ruled element at one of its points, each cut or
  // stretched to meet it again in the target.
  void FitNeighbours(int32_t ruled) {
    CIntArray points;
    m_data.GetPoints().GetPointsOfObject(m_base, ruled, points);
    for (int i = 0; i < points.GetSize(); ++i) {
      const int32_t point = points.GetAt(i);
      CIntArray meeting;
      m_data.GetPoints().GetPointElements(m_base, point, meeting);
      for (int k = 0; k < meeting.GetSize(); ++k) {
        const int32_t other = meeting.GetAt(k);
        int32_t a = 0, b = 0;
        if (other == ruled || m_data.GetElementLinks(m_base, other, &a, &b) != 2 || (point != a && point != b)) continue;
        CPoolScope pool(g_geometry);
        CShape neighbour, ruledShape;
        if (m_model.GetElement(InTarget(other), neighbour) == 0 || m_model.GetElement(InTarget(ruled), ruledShape) == 0)
          continue;
        const CGeoRef n = g_geometry.MakeElementFromShape(neighbour), r = g_geometry.MakeElementFromShape(ruledShape);
        FPoint na, nb;
        if (!Usable(n) || !Usable(r) || !EndsOf(n, &na, &nb)) continue;
        const FPoint near = point == a ? na : nb;
        const CGeoRef x = g_geometry.Intersect(n, r, g_geometry.MakePoint(&near.x, &near.y));
        FPoint at;
        if (!Usable(x) || !PlaceOf(x, &at)) continue;
        MoveEnd(other, point == a, at);
      }
    }
  }

  CToolController& m_c;
  CPatternModel& m_model;
  CPatternData& m_data;
  CPatternFormula& m_f;
  int32_t m_base;
  int32_t m_target;
  std::vector<int32_t> m_fitted;
  std::vector<int32_t> m_unsupported;
};

}  // namespace

int16_t CGradingTool::ApplyLayerElementRules(CToolController& c, const CIntArray& layers, int32_t target) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return 0;
  ElementRulePass(c, *data, Evaluator(), target).Run(layers);
  return 0;
}
