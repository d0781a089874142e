// The point-rule pass and the element rebuild of a graded layer. The grade points on
// the graded layers run their rules in the target piece, in the order their
// references need (or in the order the rules were written); then every element of the
// layers whose points moved is fitted onto them again in the target.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "base/ElementGeom.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "control/ToolController.h"
#include "formula/GradedGeometry.h"
#include "formula/GradingFormula.h"
#include "formula/PatternModel.h"
#include "geometry/EngineModelPort.h"
#include "pattern/GradeRuleTable.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"
#include "pattern/PatternPoints.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "tools/grading/GradingTool.h"
#include "tools/grading/LayerCurvePoints.h"

namespace {

constexpr int16_t kWordPlainOrder = 68;
constexpr int16_t kWordKind = 69;
constexpr int kMaxReferences = 4;

struct Rule {
  int32_t piece = 0;
  int16_t type = 0;
  char text[kGradeRuleTextSize + 1] = {};
  int32_t order = 0;
};

bool ReadRule(const CPatternGrading& g, int32_t gp, int16_t kind, int number, Rule* out) {
  if (number < 1 || number > g.GetGradeRuleCount(gp, kind)) return false;
  if (g.GetGradeRule(gp, kind, number, &out->piece, &out->type, out->text, &out->order) != 0) return false;
  out->text[kGradeRuleTextSize] = 0;
  return true;
}

// The position of the grade point's first rule that applies to the target: any rule
// in kind 0, in kind 1 only those of the target's parent. 0 for none.
int FirstApplicableRule(const CPatternGrading& g, int32_t gp, int16_t kind, int32_t parent, Rule* out) {
  const int count = g.GetGradeRuleCount(gp, kind);
  for (int j = 1; j <= count; ++j)
    if (ReadRule(g, gp, kind, j, out) && (kind == 0 || out->piece == parent)) return j;
  return 0;
}

// The grade points a rule text refers to after its first comma ("P" and digits),
// less the point itself, at most kMaxReferences.
std::vector<int32_t> ReferencesOf(const char* text, int32_t self, int gradePoints) {
  std::vector<int32_t> out;
  const char* comma = std::strchr(text, ',');
  if (comma == nullptr) return out;
  for (const char* s = comma + 1; *s != 0 && out.size() < kMaxReferences; ++s) {
    if ((*s != 'P' && *s != 'p') || !std::isdigit(static_cast<unsigned char>(s[1]))) continue;
    int32_t n = 0;
    for (++s; std::isdigit(static_cast<unsigned char>(*s)) && n < (1 << 24); ++s) n = n * 10 + (*s - '0');
    --s;
    if (n >= 1 && n <= gradePoints && n != self && std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  }
  return out;
}

// The points of a layer as the pass visits them: the base's points on the layer,
// then the attached points of its curves.
std::vector<int32_t> LayerPoints(const CPatternData& data, int32_t base, int32_t layer) {
  std::vector<int32_t> out;
  CIntArray points;
  data.GetPoints().GetPointEntries(base, layer, points);
  for (int i = 0; i < points.GetSize(); ++i) out.push_back(points.GetAt(i));
  for (const CurvePoint& point : LayerCurvePoints(data, base, layer)) out.push_back(point.id);
  return out;
}

bool AnyIn(const CIntArray& list, const int32_t* values, int n) {
  for (int k = 0; k < n; ++k)
    if (list.Find(values[k]) >= 0) return true;
  return false;
}

}  // namespace

int16_t CGradingTool::ApplyLayerPointRules(CToolController& c, const CIntArray& layers, int32_t target) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return 0;
  const CPatternGrading& g = data->GetGrading();
  const int16_t kind = g_sysAttr.m_words[kWordKind] == 1 ? int16_t{1} : int16_t{0};
  const int32_t parent = data->GetPieceTable().GetPieceParent(target);
  if (kind == 1 && parent < 1) return 0;
  const int32_t orderCount = g.GetGradeChangeCounter();
  if (orderCount < 1) return 0;
  const int32_t base = data->GetPieceTable().GetCurrentPiece();
  const int gradePoints = g.GetGradePointCount();
  CPatternFormula& f = Evaluator();

  // Runs one rule and notes the points it moved.
  const auto run = [&](const Rule& rule, int16_t place) {
    const int before = f.GetAssignedPoints().GetSize();
    const size_t missingBefore = f.GetMissingPoints().size();
    f.SetGradingOrientation(0, place, 0.0f, 0);
    f.EvaluateText(&c, rule.text, static_cast<int>(std::strlen(rule.text)), 6);
    NoteMissingPoints(missingBefore, rule.text);
    const CIntArray& assigned = f.GetAssignedPoints();
    for (int k = before; k < assigned.GetSize(); ++k)
      if (m_moves.rulePoints.Find(assigned.GetAt(k)) < 0) m_moves.rulePoints.Add(assigned.GetAt(k));
    // A curve a rule's operation rebuilt in the target (lengthened through its end
    // point) is re-evaluated already: the element rebuild leaves its shape.
    const CIntArray& rebuilt = f.GetChangedElements();
    CIntArray& regraded = m_moves.RegradedIn(target);
    for (int k = 0; k < rebuilt.GetSize(); ++k)
      if (GetElementIdPiece(rebuilt.GetAt(k)) == target) regraded.AddUnique(GetElementIdNumber(rebuilt.GetAt(k)));
  };

  if (g_sysAttr.m_words[kWordPlainOrder] == 1) {
    // Every applicable rule in the slot of its order number; a later one overwrites.
    struct Slot {
      int32_t gp = 0;
      int rule = 0;
    };
    // The order count comes from the pattern: the slots are bounded by the rules seen.
    std::vector<std::pair<int32_t, Slot>> slots;
    for (int l = 0; l < layers.GetSize(); ++l)
      for (int32_t point : LayerPoints(*data, base, layers.GetAt(l))) {
        const int32_t gp = g.FindGradePoint(point);
        if (gp < 1) continue;
        const int count = g.GetGradeRuleCount(gp, kind);
        for (int j = 1; j <= count; ++j) {
          Rule rule;
          if (!ReadRule(g, gp, kind, j, &rule) || (kind == 1 && rule.piece != parent)) continue;
          if (rule.order < 1 || rule.order > orderCount) continue;
          auto at = std::find_if(slots.begin(), slots.end(), [&](const auto& s) { return s.first == rule.order; });
          if (at != slots.end()) at->second = Slot{gp, j};
          else slots.push_back({rule.order, Slot{gp, j}});
        }
      }
    std::sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, slot] : slots) {
      Rule rule;
      if (ReadRule(g, slot.gp, kind, slot.rule, &rule)) run(rule, static_cast<int16_t>(std::min<int32_t>(order, INT16_MAX)));
    }
    return 0;
  }

  // Dependency order: each grade point's first applicable rule after the rules of the
  // points it refers to; a cycle runs what remains by ascending index.
  std::vector<int32_t> seen, ruled, ready;
  struct Record {
    int32_t self = 0;
    std::vector<int32_t> references;
  };
  std::vector<Record> records;
  const auto contains = [](const std::vector<int32_t>& list, int32_t v) {
    return std::find(list.begin(), list.end(), v) != list.end();
  };
  for (int l = 0; l < layers.GetSize(); ++l)
    for (int32_t point : LayerPoints(*data, base, layers.GetAt(l))) {
      const int32_t gp = g.FindGradePoint(point);
      if (gp < 1 || contains(seen, gp)) continue;
      seen.push_back(gp);
      Rule rule;
      if (FirstApplicableRule(g, gp, kind, parent, &rule) == 0) continue;
      ruled.push_back(gp);
      if (rule.type >= 0 && rule.type <= 2) ready.push_back(gp);
      else records.push_back({gp, ReferencesOf(rule.text, gp, gradePoints)});
    }
  std::vector<bool> placed(records.size(), false);
  for (bool progress = true; progress;) {
    progress = false;
    for (size_t r = 0; r < records.size(); ++r) {
      if (placed[r]) continue;
      const bool waiting = std::any_of(records[r].references.begin(), records[r].references.end(),
                                       [&](int32_t ref) { return contains(ruled, ref) && !contains(ready, ref); });
      if (waiting) continue;
      placed[r] = true;
      ready.push_back(records[r].self);
      progress = true;
    }
  }
  for (;;) {
    size_t best = records.size();
    for (size_t r = 0; r < records.size(); ++r)
      if (!placed[r] && (best == records.size() || records[r].self < records[best].self)) best = r;
    if (best == records.size()) break;
    placed[best] = true;
    ready.push_back(records[best].self);
  }
  for (size_t p = 0; p < ready.size(); ++p) {
    Rule rule;
    if (FirstApplicableRule(g, ready[p], kind, parent, &rule) == 0 || rule.order < 1) continue;
    run(rule, static_cast<int16_t>(std::min<size_t>(p + 1, INT16_MAX)));
  }
  return 0;
}

int16_t CGradingTool::RebuildLayerElements(CToolController& c, const CIntArray& layers, int32_t target) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return 0;
  const int32_t base = data->GetPieceTable().GetCurrentPiece();
  const CPatternPoints& points = data->GetPoints();
  CIntArray& regraded = m_moves.RegradedIn(target);
  // A point's place in the base and in the target (the base place without one).
  const auto places = [&](int32_t point, FPoint* from, FPoint* to) {
    if (points.GetPointCoords(base, point, &from->x, &from->y) != 0) return false;
    int32_t mapped = 0;
    *to = *from;
    points.MapPointToPiece(base, point, target, &mapped, &to->x, &to->y);
    return true;
  };
  for (int l = 0; l < layers.GetSize(); ++l) {
    CShapeRefList shapes;
    data->GetLayerPieceElements(base, layers.GetAt(l), shapes);
    for (int i = 0; i < shapes.GetSize(); ++i) {
      const CShape* shape = shapes.GetAt(i);
      if (shape == nullptr) continue;
      const int16_t type = shape->GetType();
      const int32_t number = GetElementIdNumber(shape->m_id);
      const int32_t id = PackElementId(number, target, 0);
      if (type == kGeomPieceInfo || type < 0) continue;
      if (regraded.Find(number) >= 0) {
        // A curve re-evaluated already whose shape follows its hosts: its ends are
        // built again in the target, and the dependents' pass is told of it.
        CShape now;
        if (type != kGeomSmoothCurve || model->GetElement(id, now) == 0 || now.GetLinkKind() != kLinkAttach) continue;
        model->ResetAttachLink(id, now);
        if (data->GetChangeFlag() == 1) {
          data->GetChangedElements().AddUnique(number);
          data->NoteCarriedElement(id);
        }
        continue;
      }
      int32_t ends[2] = {};
      const int n = std::clamp(data->GetElementLinks(base, number, &ends[0], &ends[1]), 0, 2);

      if (type == kGeomSmoothCurve) {
        CIntArray on;
        points.GetPointsOfObject(base, number, on);
        const bool byRules = AnyIn(m_moves.rulePoints, on.GetData(), on.GetSize());
        const bool byCuts = m_moves.spreadCurves.Find(number) < 0 && AnyIn(m_moves.cutPoints, on.GetData(), on.GetSize());
        if ((!byRules && !byCuts) || n != 2) continue;
        // The curve as it lies in the target (copied or spread) bent so that its ends
        // land on its moved end points.
        CShape now;
        ElementPoints curve, bent;
        if (model->GetElement(id, now) == 0 || !ReadElementPoints(now, &curve) || curve.type != kGeomSmoothCurve) continue;
        FPoint from[2] = {curve.First(), curve.Last()}, to[2], ignored;
        if (!places(ends[0], &ignored, &to[0]) || !places(ends[1], &ignored, &to[1])) continue;
        if (MorphCurve(curve, 2, from, to, &bent) != 0) continue;
        CShape out;
        int16_t count = bent.count;
        if (out.SetGeometry(kGeomSmoothCurve, bent.floats.data(), &count) != 0) continue;
        model->UpdateElement(kUpdateGeometry, id, out);
        regraded.Add(number);
        continue;
      }

      if (n == 0 || (!AnyIn(m_moves.rulePoints, ends, n) && !AnyIn(m_moves.cutPoints, ends, n))) continue;
      FPoint from[2], to[2];
      bool ok = true;
      for (int k = 0; k < n; ++k) ok = ok && places(ends[k], &from[k], &to[k]);
      if (!ok) continue;
      int16_t copyType = 0;
      HeapBlock<float> copy;
      HeapBlock<void> second;
      if (shape->CopyPoints(&copyType, copy.out(), second.out()) != 0 || !copy) continue;
      const int16_t moved = n == 1 ? TransformElementGeometry(1, 1, &from[0].x, &to[0].x, nullptr, nullptr, copyType,
                                                              copy.get(), second.get())
                                   : TransformElementGeometry(5, 2, &from[0].x, &from[1].x, &to[0].x, &to[1].x,
                                                              copyType, copy.get(), second.get());
      if (moved != 0) continue;
      if (type == kGeomTwoArmMark) {
        // A mark stands where its point went, on the target's instances of its host
        // and second element; its distance along the host is measured afterwards.
        if (!second) continue;
        auto* record = static_cast<uint8_t*>(second.get());
        RecSetF32(record, Mark37Rec::kAnchor, copy.get()[0]);
        RecSetF32(record, Mark37Rec::kAnchor + 4, copy.get()[1]);
        for (size_t field : {Mark37Rec::kId1, Mark37Rec::kId2}) {
          const int32_t number = GetElementIdNumber(RecI32(record, field));
          if (number != 0) RecSetI32(record, field, PackElementId(number, target, 0));
        }
        if (m_marks.Find(number) < 0) m_marks.Add(number);
      }
      CShape out;
      if (out.SetGeometry(copyType, copy.get(), second.get()) != 0) continue;
      model->UpdateElement(kUpdateGeometry, id, out);
    }
  }
  return 0;
}

int16_t CGradingTool::UpdateLayerMarks(CToolController& c, int32_t target) {
  CPatternModel* model = c.GetModel();
  if (model == nullptr) return 0;
  for (int i = 0; i < m_marks.GetSize(); ++i) {
    const int32_t id = PackElementId(m_marks.GetAt(i), target, 0);
    CShape mark, host;
    if (model->GetElement(id, mark) == 0 || mark.GetType() != kGeomTwoArmMark) continue;
    const auto* data = static_cast<const uint8_t*>(mark.GetGeomDataPtr());
    if (data == nullptr) continue;
    std::vector<uint8_t> record(data, data + Mark37Rec::kSize);
    const int32_t hostId = PackElementId(GetElementIdNumber(RecI32(record.data(), Mark37Rec::kId1)), target, 0);
    const FPoint at{RecF32(record.data(), Mark37Rec::kAnchor), RecF32(record.data(), Mark37Rec::kAnchor + 4)};
    // A mark whose place is no longer on its host keeps its distance.
    if (model->GetElement(hostId, host) == 0 || !host.HitTest(at, 0)) continue;
    CPoolScope pool(g_geometry);
    const CGeoRef e = g_geometry.MakeElementFromShape(host);
    if (e.GetKind() == kRefEmpty) continue;
    CGeoRef start, end;
    FPoint s, t;
    g_geometry.GetEndPoints(e, &start, &end, &s, &t);
    const CGeoRef p = g_geometry.MakePoint(&at.x, &at.y);
    const bool fromStart = RecI16(record.data(), Mark37Rec::kEnd) == 1;
    const CGeoRef part = fromStart ? g_geometry.GetSubElement(e, start, start, p, p)
                                   : g_geometry.GetSubElement(e, p, p, end, end);
    if (part.GetKind() == kRefEmpty) continue;
    const float length = g_geometry.GetLength(part);
    // Measured from the host's start from now on.
    const float distance = fromStart ? length : g_geometry.GetLength(e) - length;
    RecSetF32(record.data(), Mark37Rec::kDistance, distance);
    RecSetI16(record.data(), Mark37Rec::kEnd, 1);
    int16_t type = 0;
    HeapBlock<float> points;
    HeapBlock<void> old;
    if (mark.CopyPoints(&type, points.out(), old.out()) != 0 || !points) continue;
    CShape out;
    if (out.SetGeometry(kGeomTwoArmMark, points.get(), record.data()) != 0) continue;
    model->UpdateElement(kUpdateGeomData, id, out);
  }
  return 0;
}
