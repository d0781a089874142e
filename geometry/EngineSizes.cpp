// Element sets across the sizes of a pattern: components inserted size by size under
// shared numbers, new geometry written behind tagged points, tagged points made for
// ids, stretching with the in-box decision taken once in the master size, and the
// fitting of a curve to a length.
#include <cmath>
#include <cstring>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/SegmentFrame.h"
#include "base/SysAttr.h"
#include "pattern/ElementPainter.h"
#include "geometry/EngineModelPort.h"
#include "geometry/EngineCells.h"
#include "geometry/EngineExpansion.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"

using namespace EngineRun;

namespace {

// Changes element sets that exist in several sizes of a pattern, with the current size in
// g_drawState deciding which size is worked on. Tagged points are resolved to a packed id, the
// stored shape is checked or changed through the model, and results go back as element references.
// StretchPatternElements hands its moved geometry to UpdateTaggedElement for storing. It also
// needs a call in the master size first, because that call fills m_elementIds and m_componentIds,
// which calls in other sizes look up. FitCurveLength stands apart: it needs no pattern and returns
// a rescaled curve.
constexpr float kCoincide = 0.005f;
// Largest absolute value either trim coordinate may have for a curve to count as untrimmed.
constexpr float kUntrimmed = 0.001f;
constexpr float kLengthTolerance = 0.001f;
// Bisection halves the bracket each step: far more steps than a float can use.
constexpr int kMaxFitSteps = 64;
constexpr int16_t kJunctionLine = 2;
constexpr int16_t kPointMarkAtAxes = 20;
constexpr int16_t kAxisMarks[3] = {21, 22, 24};

// The current size for the painter and the evaluator as well as the drawing state.
void FollowSize(CEngineModelPort* context, int32_t pieceId) {
  g_drawState.SetCurrentSize(static_cast<int16_t>(pieceId));
  // The painter is optional; the drawing state and the evaluator are switched in any case.
  if (CElementPainter* painter = context->GetPainter()) painter->m_currentSize = pieceId;
  context->BindEvaluatorSize(pieceId);
}

// A line's SegmentRecord as its two end points, the way shapes keep lines.
struct LinePoints {
  float points[4] = {};
  int16_t counts[2] = {2, 0};
  explicit LinePoints(const float* segment) {
    const SegmentRecord s = SegmentAt(segment);
    points[0] = s.sx;
    points[1] = s.sy;
    // The unit direction times the length leads from the start to the end: start (1, 2), direction
    // (0.6, 0.8) and length 5 give the end (4, 6).
    points[2] = s.sx + s.ux * s.length;
    points[3] = s.sy + s.uy * s.length;
  }
};

// The point references that define an element's geometry, in order.
std::vector<CGeoRef> DefiningPoints(CGeometryEngine& engine, const CGeoRef& c) {
  // Number of references to read from the element's cells. It stays fixed for lines and arcs and
  // comes from the reference for curves and polylines. Other kinds give an empty list, which the
  // stretching takes as nothing to move.
  int k = 0;
  switch (c.kind) {
    case kGeomPoint: return {c};
    case kGeomLine: k = 2; break;
    case kGeomArc: k = 3; break;
    case kGeomSmoothCurve:
    case kGeomPolyline: k = c.count; break;
    default: return {};
  }
  std::vector<CGeoRef> refs(static_cast<size_t>(k));
  if (k > 0) engine.ReadElementCells(c, 1, refs.data(), static_cast<int16_t>(k));
  return refs;
}

}  // namespace

// Component d goes into the d-th listed size. The first insertion yields the element numbers, and
// the later insertions receive them so that the same element has the same number in each size. The
// renumber map is reset once for the whole run, the marks after each size. Without a model or
// pattern data the result is empty and the current size stays untouched.
CGeoRef CGeometryEngine::AddComponentsForSizes(CEngineModelPort* context, CGeoRef e) {
  CEngineModelPort* model = context != nullptr && context->HasModel() ? context : nullptr;
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  if (data == nullptr) return {};
  const CIntArray& sizes = context->GetSizeList();
  const int32_t remembered = g_drawState.GetCurrentSize();
  data->ResetRenumberMap();
  CIntArray masters, numbers;
  CGeoRef result;
  const int n = GetComponentCount(e);
  // A component beyond the last listed size has no size to go into.
  for (int d = 1; d <= n && d <= sizes.GetSize(); ++d) {
    FollowSize(context, sizes.GetAt(d - 1));
    const CGeoRef c = GetComponents(e, static_cast<uint16_t>(d), static_cast<uint16_t>(d));
    const CGeoRef added = AddComponentsToPattern(masters, context, c, numbers);
    // The numbers are taken from the first size alone; adding them again for later sizes would
    // lengthen the list that the next insertion gets.
    if (d == 1) {
      CIntArray ids;
      GetTagIds(added, ids);
      for (int i = 0; i < ids.GetSize(); ++i) numbers.Add(GetElementIdNumber(ids.GetAt(i)));
    }
    result = JoinElements(result, &added, 1);
    data->ResetRenumberMarks();
  }
  // The loop has moved the drawing state, painter and evaluator, so all three are led back to the
  // size the caller was in.
  FollowSize(context, remembered);
  return result;
}

// Flag 0 overwrites the geometry of the tagged element and returns an empty reference on success
// as well as on failure, so the caller cannot read the outcome from it. Flag 1 inserts the tagged
// element's shape as a further element and returns a tagged point for that one. Any other flag
// does nothing.
CGeoRef CGeometryEngine::UpdateTaggedElement(CEngineModelPort* context, int16_t flag, CGeoRef tag, int16_t kind,
                                             const void* counts, const float* points) {
  CEngineModelPort* model = context != nullptr && context->HasModel() ? context : nullptr;
  if (model == nullptr || points == nullptr) return {};
  CPatternData* data = nullptr;
  int32_t id = 0;
  GetTagPoint(tag, &data, &id);
  const CGeoRef first = GetComponents(tag, 1, 1);
  if (flag == 0) {
    if (id == 0) return {};
    CShape stored;
    // Geometry of another kind would be read with the stored kind's layout.
    if (model->GetElement(id, stored) == 0 || stored.GetType() != kind) return {};
    // A line arrives as a segment record but is stored by its end points, so it is converted
    // first. Other kinds go through with the caller's own counts.
    if (kind == kGeomLine) {
      const LinePoints line(points);
      ReplaceElementGeometry(context, kUpdateGeometry, 1, &id, 0, line.points, line.counts);
    } else {
      ReplaceElementGeometry(context, kUpdateGeometry, 1, &id, 0, points, counts);
    }
    return {};
  }
  if (flag != 1) return {};
  CShape shape;
  if (id == 0 || model->GetElement(id, shape) == 0) return {};
  if (shape.GetType() == -1 || shape.GetType() == kGeomEmpty) return {};
  if (kind == kGeomLine && shape.GetType() == kGeomLine) {
    const LinePoints line(points);
    shape.SetGeometry(kGeomLine, line.points, line.counts);
  }
  // A tag without an element takes the current size, any other the size packed in its id. The
  // first field of the packed id carries the layer here, where the stretching puts an element
  // number.
  const int32_t piece = first.kind == kRefTaggedNoElement ? g_drawState.GetCurrentSize() : GetElementIdPiece(id);
  const int32_t made = model->InsertElement(0, 0, PackElementId(g_drawState.GetCurrentLayer(), piece, 0), shape);
  if (made <= 0) return {};
  float xy[16] = {};
  shape.GetPoints(xy);
  // The new tag is placed at the first point of the inserted geometry.
  const FPoint p{xy[0], xy[1]};
  return MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(model->GetPatternData()), made, nullptr);
}

// Ids without a stored shape, or with the empty one, are skipped. The composite can thus have
// fewer components than there are ids, and component i need not belong to id i.
CGeoRef CGeometryEngine::MakeTaggedPointsForIds(CPatternData* data, const CIntArray& ids) {
  if (data == nullptr) return {};
  const FPoint none{};
  const int32_t handle = GetPatternHandle(data);
  std::vector<CGeoRef> tags;
  for (int i = 0; i < ids.GetSize(); ++i) {
    CShape shape;
    if (data->GetElementShape(ids.GetAt(i), shape) == 0 || shape.GetType() == kGeomEmpty) continue;
    const CGeoRef t = MakeTaggedPoint(-1, &none, &none, 0, handle, ids.GetAt(i), nullptr);
    if (t.kind != kRefEmpty) tags.push_back(t);
  }
  if (tags.empty()) return {};
  // The tags are appended in one run because the composite names them just by their first cell and
  // their count. An index of 0 means that nothing was stored.
  const int32_t at = AppendCells(tags.data(), static_cast<int32_t>(tags.size()));
  return at != 0 ? MakeRef(kRefComposite, handle, static_cast<uint16_t>(tags.size()), at) : CGeoRef{};
}

// The two points of a span the box, the two points of b give the displacement, and e holds the
// tagged elements. Defining points inside the box move and the others stay, so an element partly
// inside is stretched. The moved copies are returned as a composite, while the pattern's own
// elements are updated on the way.
CGeoRef CGeometryEngine::StretchPatternElements(CEngineModelPort* context, CGeoRef a, CGeoRef b, CGeoRef e) {
  CEngineModelPort* model = context != nullptr && context->HasModel() ? context : nullptr;
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  const int n = GetComponentCount(e);
  if (data == nullptr || GetComponentCount(a) != 2 || GetComponentCount(b) != 2 || n < 1) return {};
  const auto pointOf = [&](const CGeoRef& r, int i) {
    ExpandedElement x(*this, GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i)));
    return x.First();
  };
  const FPoint corners[2] = {pointOf(a, 1), pointOf(a, 2)};
  CBoundBox box;
  UpdatePointBounds(2, corners, 2, &box);
  const FPoint b1 = pointOf(b, 1), b2 = pointOf(b, 2);
  // The displacement runs from the first point of b to the second: (10, 5) and (12, 5) move points
  // by (2, 0).
  const FPoint move{b2.x - b1.x, b2.y - b1.y};

  const int32_t size = g_drawState.GetCurrentSize();
  const bool master = size == data->GetMasterPiece();
  // A master run discards the previous decisions. Each component then adds exactly one entry to
  // m_elementIds, so n slots in m_componentIds are enough and both are read with the same index.
  if (master) {
    m_elementIds.RemoveAll();
    m_componentIds = std::make_unique<CIntArray[]>(static_cast<size_t>(n));
  }
  CGeoRef result;
  for (int i = 1; i <= n; ++i) {
    const CGeoRef c = GetComponents(e, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
    CPatternData* tagData = nullptr;
    int32_t id = 0;
    if (c.kind != kRefTagged || GetTagPoint(c, &tagData, &id) == 0) {
      // The 0 keeps a skipped component's place, so the component count and the recorded entries
      // stay in step.
      if (master) m_elementIds.Add(0);
      continue;
    }
    const int32_t number = GetElementIdNumber(id);
    CIntArray* recorded = nullptr;
    if (master) {
      m_elementIds.Add(number);
      recorded = &m_componentIds[m_elementIds.GetSize() - 1];
    } else {
      // Sizes share element numbers, so the number finds the master's record. If a number was
      // recorded twice, the last record is used.
      for (int k = 0; k < m_elementIds.GetSize() && m_componentIds; ++k)
        if (m_elementIds.GetAt(k) == number) recorded = &m_componentIds[k];
      if (recorded == nullptr) continue;  // not stretched in the master size
    }
    CGeoRef copy;
    {
      ExpandedElement x(*this, c);
      if (!x.Has()) continue;
      // Points are moved by writing into their cells, so the work is done on a copy of the element
      // rather than on the tagged reference.
      if (x.kind == kGeomSmoothCurve)
        copy = CloneElement(FlattenCurve(context, GetElementIdPiece(id), number, 0));
      else if (x.kind == kGeomPolyline)
        copy = MakeElement(x.kind, x.counts, x.points);
      else
        copy = CloneElement(c);
    }
    const std::vector<CGeoRef> points = DefiningPoints(*this, copy);
    if (points.empty()) continue;
    for (size_t j = 0; j < points.size(); ++j) {
      const int32_t cell = points[j].poolIndex;
      const FPoint p = ReadPointCell(cell);
      bool inside = false;
      const int32_t place = static_cast<int32_t>(j) + 1;
      if (master) {
        inside = p.x >= box.xmin && p.x <= box.xmax && p.y >= box.ymin && p.y <= box.ymax;
        // Places count from 1 because the sign carries the decision and 0 has none. A line with
        // its start inside the box and its end outside is recorded as 1, -2; in the other sizes
        // its start then moves and its end stays, wherever they lie there.
        recorded->Add(inside ? place : -place);
      } else {
        // A point beyond the recorded places, as when this size has more points than the master,
        // stays where it is.
        inside = static_cast<int>(j) < recorded->GetSize() && recorded->GetAt(static_cast<int>(j)) > 0;
      }
      if (inside) WritePointCell(cell, {p.x + move.x, p.y + move.y});
    }
    // The copy is expanded after its cells were written; arrays taken earlier would still hold the
    // old coordinates.
    ExpandedElement moved(*this, copy);
    if (!moved.Has()) continue;
    UpdateTaggedElement(context, 0, c, moved.kind, moved.counts, moved.points);
    // Elements built in relation to this one follow it in the current size.
    const int32_t axis = context->GetReferenceElement();
    // Axis 0 means that there is no reference element. Otherwise both elements must exist in the
    // current size before partners are looked up.
    CShape here, reference;
    if (axis != 0 && model->GetElement(PackElementId(number, size, 0), here) != 0 &&
        model->GetElement(PackElementId(axis, size, 0), reference) != 0) {
      std::vector<int16_t> codes;
      // The code selects the relation to search. A point whose reference carries mark 20 is tried
      // with 21, 22 and 24, any other point with the reference's own mark. Arcs and polylines get
      // no code, so no partner is updated for them.
      if (moved.kind == kGeomLine || moved.kind == kGeomSmoothCurve)
        codes.push_back(kJunctionLine);
      else if (moved.kind == kGeomPoint && reference.m_markKind == kPointMarkAtAxes)
        codes.assign(std::begin(kAxisMarks), std::end(kAxisMarks));
      else if (moved.kind == kGeomPoint)
        codes.push_back(reference.m_markKind);
      const int32_t here_id = PackElementId(number, size, 0);
      for (int16_t code : codes) {
        const int32_t partner = model->FindMirroredElement(code, axis, here_id);
        if (partner > 0) model->UpdateMirroredElement(code, axis, PackElementId(partner, size, 0), here_id);
      }
    }
    result = MakeComposite(result, &copy, 1);
  }
  return result;
}

bool CGeometryEngine::PointsCoincide(CGeoRef p, CGeoRef q) {
  ExpandedElement a(*this, p), b(*this, q);
  if (a.kind != kGeomPoint || b.kind != kGeomPoint || !a.Has() || !b.Has()) return false;
  // The leading :: is needed: inside the member of the same name, a plain call would find the
  // member instead of the kernel function.
  return ::PointsCoincide(a.points[0], a.points[1], b.points[0], b.points[1], kCoincide);
}

// Scales the curve's bulge until its length fits. Each inner control point is split into a part
// along the chord, which is kept, and a part across it, which is multiplied by a factor. The end
// points never move. The element itself comes back if it is no untrimmed smooth curve, or if the
// length is below the chord.
CGeoRef CGeometryEngine::FitCurveLength(CGeoRef e, float length) {
  std::vector<FPoint> control;
  {
    ExpandedElement x(*this, e);
    if (x.kind != kGeomSmoothCurve || !x.Has() || x.Count() < 2) return e;
    const int n = x.Count();
    // The trim cell follows the n control points, so with 4 points it is read at indexes 8 and 9.
    if (std::fabs(x.points[2 * n]) > kUntrimmed || std::fabs(x.points[2 * n + 1]) > kUntrimmed) return e;
    control.assign(x.Points(), x.Points() + n);
  }
  const FPoint start = control.front(), end = control.back();
  float chord = 0;
  CalcDistance(start, end, &chord);
  // No curve between fixed ends can be shorter than the straight line joining them.
  if (length < chord) return e;
  const int n = static_cast<int>(control.size());
  std::vector<float> along(static_cast<size_t>(n)), across(static_cast<size_t>(n));
  for (int i = 1; i + 1 < n; ++i)
    if (ToSegmentFrame(control[i], start, end, &along[i], &across[i]) != 0) return e;  // ends coincide
  const CGeoRef startRef = MakePoint(&start.x, &start.y), endRef = MakePoint(&end.x, &end.y);

  // Each trial starts from the original control points, so factors do not multiply up from step to
  // step. The new curve is then cut to the fixed ends.
  const auto curveFor = [&](float f) {
    std::vector<float> xy(static_cast<size_t>(2 * n));
    for (int i = 0; i < n; ++i) {
      FPoint p = control[i];
      if (i > 0 && i + 1 < n) FromSegmentFrame(&p, start, end, along[i], across[i] * f);
      xy[2 * i] = p.x;
      xy[2 * i + 1] = p.y;
    }
    const CGeoRef curve = MakeCurve(xy.data(), static_cast<int16_t>(n));
    return GetSubElement(curve, startRef, startRef, endRef, endRef);
  };

  // The bracket [low, high] holds the factor once the curve was too long; before
  // that, the factor doubles. A curve whose length does not change with the factor
  // (no bulge to scale) cannot be fitted.
  float f = 1, low = 0, high = -1;
  float lastLength = -1;
  CGeoRef best = e;
  // If factors 1 and 2 come out too short and 4 too long, the bracket is [2, 4] and the next trial
  // is 3. If factor 1 is already too long, the next is 0.5. A negative high means that no upper
  // limit is known yet.
  for (int step = 0; step < kMaxFitSteps; ++step) {
    const CGeoRef fitted = curveFor(f);
    if (fitted.kind == kRefEmpty) break;
    const float got = GetLength(fitted);
    best = fitted;
    if (std::fabs(got - length) <= kLengthTolerance) return fitted;
    if (got > length) {
      high = f;
      f = (low + high) / 2;
    } else {
      // This stall test holds just while the factor doubles; once a bracket exists, a shorter
      // length after a smaller factor is normal. Two control points give the same straight curve
      // for factors 1 and 2, so the second step ends here.
      if (high < 0 && lastLength >= 0 && got <= lastLength) return e;  // no progress
      low = f;
      f = high < 0 ? 2 * f : (low + high) / 2;
    }
    lastLength = got;
  }
  // Reached when the steps run out or a trial curve cannot be built. It gives the latest curve
  // built, or the element itself if there was none.
  return best;
}
