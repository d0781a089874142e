// The engine's pickers: elements under the cursor or in a box, the elements that
// continue at a point, redrawing picked elements, and the pick step of a command
// script with its chain following.
#include "formula/EnginePick.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "base/SegmentFrame.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "formula/CommandContext.h"
#include "formula/CommandScript.h"
#include "formula/EngineStepParts.h"
#include "formula/Formula.h"
#include "formula/ModelQueries.h"
#include "formula/PatternModel.h"
#include "formula/StepInput.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PatternDataPickIndex.h"
#include "pattern/PatternHandle.h"
#include "pattern/PieceElement.h"
#include "pattern/ShapeGroup.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"

namespace {

constexpr float kNoBest = 999999;
constexpr int16_t kMaskSpecial = 0x100;       // the mask admits special elements
constexpr int16_t kMaskPoints = 0x800;        // and numbered points
constexpr int16_t kColourPicked = 5;
constexpr int16_t kKindComposite = 59;
constexpr float kJunction = 0.001f;           // ends closer than this meet

// Whether the mask lets the extra list of this bit in: a zero mask, a positive one
// with the bit, a negative one without it.
bool MaskAdmits(int16_t mask, int16_t bit) {
  if (mask == 0) return true;
  if (mask > 0) return (mask & bit) != 0;
  return ((-static_cast<int32_t>(mask)) & bit) == 0;
}

// The display filter's bits for an instance's type; 0 for types that always pass.
uint32_t DisplayBits(const CShape& shape) {
  switch (shape.GetType()) {
    case kGeomLine:
    case kGeomArc:
    case kGeomSmoothCurve:
      return static_cast<uint32_t>(GetElementFilterBit(shape.GetType(), shape.GetLinkKind()));
    case kGeomText:
      return 0x8000;
    case kGeomPieceInfo:
      return 32 | 64 | 128 | 256 | 512 | 1024 | 0x2000000 | 0x4000000;
    case kGeomTwoArmMark:
      return 0x4000;
    case kGeomSymbol:
      return 0x10000;
    case kGeomFill:
      return 0x20000;
    case kGeomPicture:
      return 0x40000;
    case kGeomDrawBlock:
      return 0x80000;
    case kGeomMarkChain:
      return 0x200000;
    default:
      return 0;
  }
}

FPoint ToWorld(const CElementPainter& painter, const int32_t* device) {
  FPoint w;
  painter.ViewToWorld(device[0], device[1], &w.x, &w.y);
  return w;
}

// A tagged point (kind 54) naming the element: P the world pick point, Q the device
// point kept as its two integers.
CGeoRef TagFor(int32_t handle, int32_t id, const FPoint& pick, const int32_t* device, int16_t viewFlag) {
  FPoint q;
  if (device != nullptr) {
    std::memcpy(&q.x, &device[0], sizeof(float));
    std::memcpy(&q.y, &device[1], sizeof(float));
  }
  return g_geometry.MakeTaggedPoint(1, &q, &pick, static_cast<uint16_t>(viewFlag), handle, id, "");
}

// The references as one composite (kind 59) named by the pattern handle; all zero
// for none.
CGeoRef Gather(const std::vector<CGeoRef>& items, int32_t handle) {
  if (items.empty()) return CGeoRef{};
  const uint16_t n = static_cast<uint16_t>(std::min<size_t>(items.size(), INT16_MAX));
  int32_t first = 0;
  if (g_geometry.PoolAccess(3, &first, 1, const_cast<CGeoRef*>(items.data()), n) == 0 || first == 0) return CGeoRef{};
  return CGeometryEngine::MakeRef(kKindComposite, handle, n, first);
}

// How far `at` lies from the arc (counter-clockwise from its start angle to its end;
// a sweep not above 0.001 radians is a full turn): from its circle where the click's
// direction from the centre falls inside the sweep, else from the nearer end.
float ArcDistance(const ArcRecord& arc, const FPoint& at) {
  const double dx = static_cast<double>(at.x) - arc.cx, dy = static_cast<double>(at.y) - arc.cy;
  const double start = arc.startAngle * geom::kDegToRad;
  double sweep = (static_cast<double>(arc.endAngle) - arc.startAngle) * geom::kDegToRad;
  if (!(sweep > 0.001)) sweep += geom::kTwoPi;
  double turn = std::atan2(dy, dx) - start;
  while (turn < 0) turn += geom::kTwoPi;
  while (turn >= geom::kTwoPi) turn -= geom::kTwoPi;
  if (turn <= sweep) return static_cast<float>(std::fabs(std::hypot(dx, dy) - arc.radius));
  const auto end = [&](double angle) {
    return std::hypot(arc.cx + arc.radius * std::cos(angle) - at.x, arc.cy + arc.radius * std::sin(angle) - at.y);
  };
  return static_cast<float>(std::min(end(start), end(start + sweep)));
}

// How far the click lies from the shape, for the nearest pick: from the nearest point
// of a line (its ends included), of an arc, of a curve's course as an outline takes
// it, and of a polyline; other shapes by the foot of the perpendicular from the click
// on their geometry. False when there is none.
bool DistanceToShape(const CShape& shape, CGeoRef click, const FPoint& at, float* d) {
  const int16_t kind = shape.GetType();
  if (kind == kGeomPolyline) {
    // The points in place where the geometry keeps them so, else a copy.
    int16_t count = 0;
    if (const float* kept = shape.GetGeom() != nullptr ? shape.GetGeom()->GetCountedPoints(&count) : nullptr) {
      if (count < 1) return false;
      *d = PolylineDistance(reinterpret_cast<const FPoint*>(kept), count, at);
      return true;
    }
  }
  if (kind == kGeomPolyline || kind == kGeomLine || kind == kGeomArc || kind == kGeomSmoothCurve) {
    int16_t type = 0;
    HeapBlock<float> points;
    HeapBlock<void> second;
    if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points) return false;
    int16_t n = 0;
    if ((type == kGeomPolyline || type == kGeomSmoothCurve) && second) std::memcpy(&n, second.get(), sizeof n);
    if (type == kGeomArc) {
      ArcRecord arc;
      std::memcpy(&arc, points.get(), sizeof arc);
      *d = ArcDistance(arc, at);
      return true;
    }
    if (type == kGeomPolyline) {
      if (n < 1) return false;
      *d = PolylineDistance(reinterpret_cast<const FPoint*>(points.get()), n, at);
      return true;
    }
    // A line's two ends, a curve's course.
    CPointArray course;
    if (GetPrimitiveOutlinePoints(type, points.get(), n, &course) != 0 || course.GetSize() < 1) return false;
    *d = PolylineDistance(course.GetData(), course.GetSize(), at);
    return true;
  }
  const CGeoRef element = g_geometry.MakeElementFromShape(shape);
  const CGeoRef foot = g_geometry.ProjectPoint(element, click, click);
  if (foot.kind != kGeomPoint) return false;
  *d = g_geometry.PointDistance(click, foot);
  return true;
}

CPatternData* DataOf(const CCommandContext* context) {
  const CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
  return model != nullptr ? model->GetPatternData() : nullptr;
}

}  // namespace

// ---- what the pick and the point step share

namespace {
// The squared distance from `at` to the box of the chord from a to b (each of its
// coordinates between those of the ends as std::min and std::max take them), no more
// than that to any point of the box.
inline double Gap2(const FPoint& a, const FPoint& b, const FPoint& at) {
  auto gap = [](float u, float v, float c) {
    const float lo = std::min(u, v), hi = std::max(u, v);
    return c < lo ? static_cast<double>(lo) - c : c > hi ? static_cast<double>(c) - hi : 0.0;
  };
  const double x = gap(a.x, b.x, at.x), y = gap(a.y, b.y, at.y);
  return x * x + y * y;
}
}  // namespace

float PolylineDistance(const FPoint* p, int n, const FPoint& at) {
  // The least of the squared distances, rooted once: a root is monotonic and
  // correctly rounded, so this is the least of the distances. A chord whose box lies
  // no nearer than the best so far is passed over: its foot, rounded to float, stays
  // in its box.
  double best = geom::Dist2(p[0], at);
  for (int i = 0; i + 1 < n; ++i) {
    if (Gap2(p[i], p[i + 1], at) >= best) continue;
    const double dx = static_cast<double>(p[i + 1].x) - p[i].x, dy = static_cast<double>(p[i + 1].y) - p[i].y;
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((at.x - p[i].x) * dx + (at.y - p[i].y) * dy) / length2, 0.0, 1.0) : 0.0;
    best = std::min(best, geom::Dist2(FPoint{static_cast<float>(p[i].x + t * dx), static_cast<float>(p[i].y + t * dy)}, at));
  }
  return static_cast<float>(std::sqrt(best));
}

FPoint ExpandedPoint(CGeoRef r) {
  CExpansion x;
  g_geometry.Expand(r, x);
  return x.points != nullptr ? FPoint{x.points[0], x.points[1]} : FPoint{};
}

CGeoRef AppendToStep(CCommandContext* context, CStepInput& script, CGeoRef picked) {
  if (CFormula* formula = context->GetFormula()) formula->TagWithElementNumbers(context, &picked);
  script.m_stepResult = g_geometry.MakeComposite(script.m_stepResult, &picked, 1);
  return script.m_stepResult;
}

// ---- picking

uint32_t GetMarkFlags() {
  static const uint32_t flags = [] {
    uint32_t all = 0;
    for (int bit = 0; bit < 32; ++bit)
      if (CGeometryEngine::AsksForMarks(uint32_t{1} << bit)) all |= uint32_t{1} << bit;
    return all;
  }();
  return flags;
}

int16_t PickElements(CCommandContext* context, const CStepInput* script, int16_t mode, int16_t pieceId,
                     const int32_t* device, CGeoRef* result, int16_t* count) {
  *result = CGeoRef{};
  *count = 0;
  const int16_t a = mode == 6 ? int16_t{2} : static_cast<int16_t>(std::abs(mode));
  CBoundBox united;
  UpdatePointBounds(0, nullptr, 0, &united);
  auto finishUnion = [&]() {
    if (mode != 6) return;
    float x[2] = {united.xmin, united.xmax}, y[2] = {united.ymin, united.ymax};
    const CGeoRef corners[2] = {g_geometry.MakePoint(&x[0], &y[0]), g_geometry.MakePoint(&x[1], &y[1])};
    *result = g_geometry.MakeCompositeFromArray(corners, 2);
    *count = 2;
  };
  auto* painter = dynamic_cast<CDevicePainter*>(context != nullptr ? context->GetPainter() : nullptr);
  CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
  CPatternData* data = DataOf(context);
  if (painter == nullptr || model == nullptr || data == nullptr || device == nullptr) {
    finishUnion();
    return 0;
  }
  const int32_t handle = GetPatternHandle(data);
  const int16_t masterOnly = script != nullptr ? script->m_masterOnly : int16_t{0};
  const int16_t mask = script != nullptr ? script->CurrentMask() : int16_t{0};

  // The pick box (x0, y0, x1, y1 with the corners as given), the test mode and the
  // pick point. Modes without a box hand the extra lists the view's window and
  // tag at its centre.
  int16_t t = 0;
  float box[4] = {};
  FPoint pick;
  CGeoRef click;
  if (a == 0 || a == 7) {
    pick = ToWorld(*painter, device);
    const float r = painter->m_pickAperture * painter->GetScale();
    box[0] = pick.x - r;
    box[1] = pick.y - r;
    box[2] = pick.x + r;
    box[3] = pick.y + r;
    t = 2;
    click = g_geometry.MakePoint(&pick.x, &pick.y);
  } else if (a <= 3) {
    const FPoint p = ToWorld(*painter, device), q = ToWorld(*painter, device + 2);
    box[0] = p.x;
    box[1] = p.y;
    box[2] = q.x;
    box[3] = q.y;
    t = a;
  } else {
    const WorldRect& w = painter->GetWorldWindow();
    box[0] = w.x0;
    box[1] = w.y0;
    box[2] = w.x1;
    box[3] = w.y1;
    pick = FPoint{(w.x0 + w.x1) / 2, (w.y0 + w.y1) / 2};
  }

  // Special elements and numbered points first, as the entry's mask admits them.
  // The union box of mode 6 is two corner points and nothing more.
  CGeoRef specials, points;
  int16_t specialCount = 0, pointCount = 0;
  if (mode != 6 && MaskAdmits(mask, kMaskSpecial)) PickSpecialElementPoints(*model, a, painter, box, &specials, &specialCount);
  if (mode != 6 && MaskAdmits(mask, kMaskPoints)) model->PickPoints(a, painter, box, &points, &pointCount);

  // Candidates: the master piece's instances, then those of every other shown piece,
  // gathered in one walk over the elements. An instance belongs to one piece, so the
  // lists of distinct pieces never share one.
  const int32_t master = data->GetMasterPiece();
  std::vector<int32_t> pieces;
  auto takePiece = [&](int32_t piece) {
    if (!data->GetPieceTable().IsPieceShown(piece) || (a == 5 && piece != pieceId)) return;
    pieces.push_back(piece);  // a piece shown twice is listed once
  };
  const int shown = model->GetShownPieceCount();
  for (int position = 1; position <= shown; ++position)
    if (model->GetShownPieceId(position) == master) takePiece(master);
  if (masterOnly < 1)
    for (int position = 1; position <= shown; ++position)
      if (const int32_t piece = model->GetShownPieceId(position); piece != master) takePiece(piece);
  const float clip[4] = {std::min(box[0], box[2]), std::min(box[1], box[3]), std::max(box[0], box[2]),
                         std::max(box[1], box[3])};
  // A pick that passes over every line, arc, curve and polyline whose box lies outside
  // the clip box takes its candidates from the pattern's pick index: those the walk
  // gives, in its order, less the ones the box test below would pass over.
  // The index also hands over the bounds it keeps of each instance, which are those
  // the box test would make again.
  std::vector<CPieceElement*> candidates;
  std::vector<const float*> keptBounds;
  const bool byBox = (a <= 3 || a == 7) && (t == 1 || t == 2);
  if (!byBox || !data->GetPiecesElementsNear(pieces, clip, GetMarkFlags(), candidates, &keptBounds)) {
    keptBounds.clear();
    data->GetPiecesElements(pieces, candidates);
  }
  if (t != 0) {
    painter->SetClipBox(clip);
    if (a != 0 && a != 7) pick = FPoint{(clip[0] + clip[2]) / 2, (clip[1] + clip[3]) / 2};
  }

  std::vector<CGeoRef> taken;
  float best = kNoBest;
  const int16_t viewFlag = painter->m_viewFlag;
  for (size_t c = 0; c < candidates.size(); ++c) {
    CPieceElement* instance = candidates[c];
    const float* kept = c < keptBounds.size() ? keptBounds[c] : nullptr;
    const int32_t id = PackElementId(instance->m_elementNumber, instance->m_pieceId, 0);
    // The tests look at the instance itself (a hit test only reads the shape); only a
    // candidate that passes them is copied, for the distance or the union box (most
    // candidates of a big pattern lie beside the pick, not on it).
    CShape shape;
    const CShape* probe = instance;
    if (instance->GetType() == kGeomEmpty) {
      // Only a master-only pick takes an empty instance, with the geometry the element
      // has in another piece.
      if (masterOnly < 1 || model->GetElementAnySize(id, shape) == 0) continue;
      probe = &shape;
    } else {
      if (instance->m_elementNumber < 0 || instance->GetType() < 1 || !instance->IsValid()) continue;
    }
    if (const uint32_t bits = DisplayBits(*probe); bits != 0 && g_elementFilter.TestBits(bits) == 0) continue;
    if (script != nullptr && !script->AcceptsCategory(probe->GetFilterBit(), probe->GetFlags())) continue;
    if (IsOnHiddenLayer(*data, *instance)) continue;
    if (a <= 3 || a == 7) {
      painter->EnableClipBox(t);
      float bounds[4];
      bool boxed = false;
      if (kept != nullptr && probe == instance) {
        std::memcpy(bounds, kept, sizeof bounds);
        boxed = true;
      } else {
        boxed = probe->GetType() != kGeomPoint && GetPickBounds(*probe, bounds);
      }
      if (boxed) {
        const int16_t cls = painter->ClassifyBox(bounds);
        if ((t <= 2 && cls == kClassOutside) || (t == 3 && cls == kClassInside)) continue;
      }
    }
    if (a <= 3 || a == 7) {
      const int16_t h = painter->DrawElements(probe == instance ? instance : &shape, kColourPicked, data);
      if (h == kClassNothing || (t == 1 && h != kClassInside) || (t == 2 && h == kClassOutside) ||
          (t == 3 && h < kClassOutside))
        continue;
    }
    if (probe == instance && shape.CopyFrom(*instance) != 0) continue;
    if (mode == 6) {
      float bounds[4];
      if (shape.GetBoundingBox(bounds)) {
        const FPoint corners[2] = {{bounds[0], bounds[1]}, {bounds[2], bounds[3]}};
        UpdatePointBounds(1, corners, 2, &united);
      }
    } else if (mode != 0) {
      taken.push_back(TagFor(handle, id, pick, device, viewFlag));
      painter->EnableClipBox(0);
      painter->DrawElements(instance, kColourPicked, data);
    } else {
      // Nearest: how far the click lies from the geometry the test used.
      float d = 0;
      if (!DistanceToShape(shape, click, pick, &d)) continue;
      if (d >= best) continue;
      const CGeoRef tagged = TagFor(handle, id, pick, device, viewFlag);
      if (taken.empty()) {
        taken.push_back(tagged);
      } else {
        painter->EnableClipBox(0);
        DrawTaggedElements(painter, Gather(taken, handle), IsCurrentPieceShown(context) ? 1 : 0);
        taken[0] = tagged;
      }
      best = d;
    }
  }

  if (mode == 6) {
    finishUnion();
  } else if (!taken.empty()) {
    *result = Gather(taken, handle);
    *count = static_cast<int16_t>(CGeometryEngine::GetComponentCount(*result));
  }
  if (specialCount > 0) {
    *result = g_geometry.MergeTaggedPoints(*result, specials);
    *count = static_cast<int16_t>(*count + specialCount);
  }
  if (pointCount > 0) {
    *result = g_geometry.MergeTaggedPoints(*result, points);
    *count = static_cast<int16_t>(*count + pointCount);
  }
  painter->EnableClipBox(0);
  return 0;
}

CGeoRef PickAtWorldPoints(CCommandContext* context, const CStepInput* script, int16_t mode, CGeoRef p, CGeoRef q) {
  CElementPainter* painter = context != nullptr ? context->GetPainter() : nullptr;
  if (painter == nullptr) return CGeoRef{};
  int32_t device[4] = {};
  auto toDevice = [&](CGeoRef r, int32_t* out) {
    CExpansion x;
    g_geometry.Expand(r, x);
    if (x.kind != kGeomPoint || x.points == nullptr) return false;
    int dx = 0, dy = 0;
    painter->WorldToView(x.points[0], x.points[1], &dx, &dy);
    out[0] = dx;
    out[1] = dy;
    return true;
  };
  if (!toDevice(p, device) || (mode != 0 && !toDevice(q, device + 2))) return CGeoRef{};
  CGeoRef picked;
  int16_t count = 0;
  PickElements(context, script, mode, 0, device, &picked, &count);
  return picked;
}

CGeoRef CollectElementsAtPoint(CCommandContext* context, CGeoRef tagged, CGeoRef point, float tolerance) {
  CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
  CPatternData* data = DataOf(context);
  if (model == nullptr || data == nullptr) return CGeoRef{};
  CExpansion x;
  g_geometry.Expand(point, x);
  if (x.kind != kGeomPoint || x.points == nullptr) return CGeoRef{};
  const FPoint w{x.points[0], x.points[1]};
  int32_t device[2] = {0, 0};
  if (CElementPainter* painter = context->GetPainter()) {
    int dx = 0, dy = 0;
    painter->WorldToView(w.x, w.y, &dx, &dy);
    device[0] = dx;
    device[1] = dy;
  }
  CPatternData* pattern = nullptr;
  int32_t excluded = 0;
  g_geometry.GetTagPoint(tagged, &pattern, &excluded);
  const int32_t size = g_drawState.GetCurrentSize();
  CIntArray numbers;
  model->CollectElementsAtPoint(size, excluded, w, numbers, tolerance);
  const float reach = std::fabs(tolerance) >= 0.001f ? std::fabs(tolerance) : 0.01f;
  std::vector<CGeoRef> found;
  for (int i = 0; i < numbers.GetSize(); ++i) {
    const int32_t number = numbers.GetAt(i);
    if (number == GetElementIdNumber(excluded)) continue;
    const int32_t id = PackElementId(number, size, 0);
    CShape shape;
    if (model->GetElement(id, shape) == 0 || shape.GetType() == -1 || shape.GetType() == kGeomEmpty) continue;
    float ends[64] = {};
    const int n = shape.GetPoints(ends);
    bool counts = false;
    for (int k = 0; k < std::min(n, 2) && !counts; ++k) {
      float d = 0;
      CalcDistance(w, FPoint{ends[2 * k], ends[2 * k + 1]}, &d);
      counts = d < reach;
    }
    if (counts) found.push_back(TagFor(GetPatternHandle(data), id, w, device, GetPainterViewFlag(context)));
  }
  if (found.empty()) return CGeoRef{};
  return g_geometry.MakeComposite(CGeoRef{}, found.data(), static_cast<int16_t>(std::min<size_t>(found.size(), INT16_MAX)));
}

void DrawTaggedElements(CElementPainter* painter, CGeoRef reference, int16_t colourCode) {
  if (painter == nullptr) return;
  const uint16_t n = CGeometryEngine::GetComponentCount(reference);
  for (uint16_t i = 1; i <= n; ++i) {
    CPatternData* data = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(reference, i, i), &data, &id);
    if (data == nullptr || id == 0) continue;
    CShape shape;
    if (data->GetElementShape(id, shape) == 0) {
      // A numbered point has no shape of its own: its label is drawn.
      if (GetElementIdPiece(id) == 0) data->DrawPointLabel(painter, id, kColourPicked);
      continue;
    }
    if (GetElementIdPiece(id) != 0 || shape.GetType() == kGeomMarkChain)
      painter->DrawElements(&shape, colourCode, data);
    else
      data->DrawPointLabel(painter, id, kColourPicked);
  }
}

// ---- the pick step

namespace {

// A tagged point without point cells naming an element (a whole-piece or outline pick).
CGeoRef BareTag(int32_t handle, int32_t id) {
  const FPoint zero;
  return g_geometry.MakeTaggedPoint(-1, &zero, &zero, 0, handle, id, "");
}

// Draws the element of the id in the picked colour while the current piece is shown.
void MarkPicked(CCommandContext* context, int32_t id) {
  CShape shape;
  CPatternModel* model = context->GetModel();
  if (model == nullptr || model->GetElement(id, shape) == 0 || shape.GetType() == -1 || shape.GetType() == kGeomEmpty)
    return;
  if (auto* painter = dynamic_cast<CDevicePainter*>(context->GetPainter())) painter->EnableClipBox(0);
  DrawShapeInView(context, shape, kColourPicked);
}

// From the element just picked, the chain goes on through the junction away from the
// pick for as long as exactly one element continues there, until it closes.
void FollowChain(CCommandContext* context, CStepInput& script, CGeoRef picked) {
  CPatternModel* model = context->GetModel();
  CPatternData* data = DataOf(context);
  if (model == nullptr || data == nullptr) return;
  const int32_t handle = GetPatternHandle(data);
  const int32_t master = data->GetMasterPiece();
  CGeoRef current = g_geometry.GetComponents(picked, 1, 1);
  FPoint origin;
  std::vector<int32_t> visited;
  for (bool first = true;; first = false) {
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(current, &pattern, &id);
    visited.push_back(id);
    CGeoRef refs[2];
    FPoint s, e;
    g_geometry.GetEndPoints(current, &refs[0], &refs[1], &s, &e);
    const FPoint p = ExpandedPoint(g_geometry.GetStartPoint(current));
    float ds = 0, de = 0;
    CalcDistance(p, s, &ds);
    CalcDistance(p, e, &de);
    const FPoint junction = de > ds ? e : s;
    if (first) origin = de > ds ? s : e;
    float closing = 0;
    CalcDistance(junction, origin, &closing);
    if (closing < kJunction) return;
    CIntArray numbers;
    if (model->CollectElementsAtPoint(master, id, junction, numbers, 0) == 0) return;
    CIntArray next;
    for (int i = 0; i < numbers.GetSize(); ++i) {
      const int32_t candidate = PackElementId(numbers.GetAt(i), GetElementIdPiece(id), 0);
      CShape shape;
      if (model->GetElement(candidate, shape) == 0 || shape.GetType() == -1 || shape.GetType() == kGeomEmpty ||
          !script.AcceptsCategory(shape.GetFilterBit(), shape.GetFlags()))
        continue;
      float ends[64] = {};
      const int n = shape.GetPoints(ends);
      for (int k = 0; k < std::min(n, 2); ++k) {
        float d = 0;
        CalcDistance(junction, FPoint{ends[2 * k], ends[2 * k + 1]}, &d);
        if (d < kJunction) {
          next.AddUnique(candidate);
          break;
        }
      }
    }
    // A chain that runs into itself without passing its start again ends there too.
    if (next.GetSize() != 1 || std::find(visited.begin(), visited.end(), next.GetAt(0)) != visited.end()) return;
    current = TagFor(handle, next.GetAt(0), junction, nullptr, 0);
    AppendToStep(context, script, current);
    ++script.m_stepCount;
    MarkPicked(context, next.GetAt(0));
  }
}

}  // namespace

int CountStepPicks(CGeoRef result) {
  const uint16_t n = CGeometryEngine::GetComponentCount(result);
  int elements = 0;
  for (uint16_t i = 1; i <= n; ++i) {
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    const CGeoRef c = g_geometry.GetComponents(result, i, i);
    // A numbered point's or a special element's tag names no piece.
    if (c.kind != kRefTagged || (g_geometry.GetTagPoint(c, &pattern, &id) != 0 && GetElementIdPiece(id) != 0)) ++elements;
  }
  return elements > 0 ? elements : n;
}

CGeoRef PickForStep(CCommandContext* context, CStepInput& script, int32_t* device) {
  CPatternModel* model = context != nullptr ? context->GetModel() : nullptr;
  CElementPainter* painter = context != nullptr ? context->GetPainter() : nullptr;
  CPatternData* data = DataOf(context);
  if (painter == nullptr || model == nullptr || data == nullptr || device == nullptr) return script.m_stepResult;
  const int32_t handle = GetPatternHandle(data);
  const int index = script.m_clickIndex == 1 ? 1 : 0;
  script.m_clickPoints[index] = ToWorld(*painter, device);
  const StepEntry* entry = script.CurrentEntry();
  const bool elementsOnly = entry != nullptr && entry->elementsOnly;
  const auto picks = [&](CGeoRef r) {
    return elementsOnly ? CountStepPicks(r) : static_cast<int>(CGeometryEngine::GetComponentCount(r));
  };
  if (picks(script.m_stepResult) >= script.NeededCount()) return script.m_stepResult;

  const FPoint click0 = script.m_clickPoints[0];
  switch (script.m_pickMode) {
    case 0: {
      CGeoRef picked;
      int16_t n = 0;
      PickElements(context, &script, 0, 0, device, &picked, &n);
      if (n > 0) {
        AppendToStep(context, script, picked);
        ++script.m_stepCount;
      }
      break;
    }
    case 1:
    case 2: {
      if (script.m_clickIndex != 1) break;
      FPoint c0 = script.m_clickPoints[0], c1 = script.m_clickPoints[1];
      const CGeoRef p = g_geometry.MakePoint(&c0.x, &c0.y), q = g_geometry.MakePoint(&c1.x, &c1.y);
      const CGeoRef picked = PickAtWorldPoints(context, &script, script.m_pickMode, p, q);
      if (CGeometryEngine::GetComponentCount(picked) > 0) {
        AppendToStep(context, script, picked);
        script.m_stepCount = static_cast<int16_t>(script.m_stepCount + CGeometryEngine::GetComponentCount(picked));
      }
      break;
    }
    case 3: {
      const int32_t master = data->GetMasterPiece();
      const int32_t layer = model->FindLayerAtPoint(master, click0);
      CLayerPiece* piece = layer > 1 ? model->FindLayerPiece(master, layer) : nullptr;
      if (piece == nullptr) return script.m_stepResult;
      std::vector<CGeoRef> tags;
      for (int i = 0; i < piece->GetShapeCount(); ++i) {
        CPieceElement* shape = piece->GetShapeAt(i);
        if (shape == nullptr || !script.AcceptsCategory(shape->GetFilterBit(), shape->GetFlags())) continue;
        tags.push_back(BareTag(handle, PackElementId(shape->m_elementNumber, shape->m_pieceId, 0)));
        if (IsCurrentPieceShown(context)) painter->DrawElements(shape, kColourPicked, data);
      }
      if (tags.empty()) return script.m_stepResult;
      AppendToStep(context, script, Gather(tags, handle));
      script.m_stepCount = static_cast<int16_t>(script.m_stepCount + tags.size());
      break;
    }
    case 4: {
      CGeoRef picked;
      int16_t n = 0;
      PickElements(context, &script, 0, 0, device, &picked, &n);
      if (n == 0) return script.m_stepResult;
      AppendToStep(context, script, picked);
      ++script.m_stepCount;
      FollowChain(context, script, picked);
      break;
    }
    case 5: {
      float w = g_sysAttr.GetValue(2), h = g_sysAttr.GetValue(4);
      if (w < 0.001f) w = 50;
      if (h < 0.001f) h = 50;
      FPoint low{click0.x - w / 2, click0.y - h / 2}, high{click0.x + w / 2, click0.y + h / 2};
      const CGeoRef picked = PickAtWorldPoints(context, &script, 2, g_geometry.MakePoint(&low.x, &low.y),
                                               g_geometry.MakePoint(&high.x, &high.y));
      CGeoRef outline;
      HeapBlock<int32_t> ids;
      g_geometry.ChainComponents(2, &click0, picked, &outline, ids.out());
      const uint16_t n = CGeometryEngine::GetComponentCount(outline);
      if (n <= 1 || !ids) break;
      std::vector<int32_t> numbers;
      for (uint16_t i = 0; i < n; ++i) {
        const int32_t id = std::abs(ids.get()[i]);
        if (std::find(numbers.begin(), numbers.end(), id) == numbers.end()) numbers.push_back(id);
      }
      for (int32_t id : numbers) MarkPicked(context, id);
      const int16_t savedStyle = painter->GetLineStyleCode();
      const int16_t savedCommit = g_geometry.GetCommitMode();
      painter->SetLineStyleCode(0);
      g_geometry.SetCommitMode(0);
      g_geometry.AddToPattern(context, outline, 3);
      g_geometry.SetCommitMode(savedCommit);
      painter->SetLineStyleCode(savedStyle);
      std::vector<CGeoRef> tags;
      for (int32_t id : numbers) tags.push_back(BareTag(handle, id));
      AppendToStep(context, script, Gather(tags, handle));
      script.m_stepCount = static_cast<int16_t>(script.m_stepCount + tags.size());
      break;
    }
    default:
      break;
  }

  // The rubber band: a box from the first corner, else a line that ends at once.
  if ((script.m_pickMode == 1 || script.m_pickMode == 2) && script.m_clickIndex == 0) {
    script.m_clickIndex = 1;
    context->SetFeedbackFromElement(kFeedbackRectangle, device, CGeoRef{});
  } else {
    script.m_clickIndex = 0;
    context->SetFeedbackFromElement(kFeedbackLine, device, CGeoRef{});
    context->SetFeedbackFromElement(-1, device, CGeoRef{});
  }

  // Each element once, in the order first picked.
  const uint16_t n = CGeometryEngine::GetComponentCount(script.m_stepResult);
  if (n > 0) {
    std::vector<CGeoRef> kept;
    std::vector<int32_t> seen;
    for (uint16_t i = 1; i <= n; ++i) {
      const CGeoRef c = g_geometry.GetComponents(script.m_stepResult, i, i);
      CPatternData* pattern = nullptr;
      int32_t id = 0;
      g_geometry.GetTagPoint(c, &pattern, &id);
      if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
      seen.push_back(id);
      kept.push_back(c);
    }
    script.m_stepResult = Gather(kept, handle);
    script.m_stepCount = static_cast<int16_t>(picks(script.m_stepResult));
  }
  return script.m_stepResult;
}
