// Export piece records: collecting a piece's shapes, converting its lines to point
// lists with notch marks, and deriving graded sizes from the sample size.
#include "exchange/ExportPiece.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "base/CurveMeasure.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "base/SysAttr.h"
#include "draw/FlattenShape.h"
#include "geometry/GeometryEngine.h"
#include "pattern/GeomBasic.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceElement.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kFullTurn = 6.2831855f;
constexpr int kMinArcPoints = 3;
constexpr int kMaxArcPoints = 45;
constexpr int kCurveLevel = 3;
constexpr float kVertexTolerance = 0.005f;  // a notch on a vertex, or inside a segment's range
constexpr float kOutlineNotchTolerance = 0.005f;
constexpr float kOtherNotchTolerance = 0.01f;
constexpr size_t kMaxAnchors = 50;
constexpr int16_t kPointMarkStrokes = 10;  // point marks above this are drawn as strokes

void AddUnique(CPieceRefs& list, CPieceElement* s) {
  if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
}

bool Contains(const CIntArray& a, int32_t v) { return a.Find(v) >= 0; }

std::unique_ptr<CExportLine> LineOfPrimitive(const COutputPrimitive& p) {
  return MakeExportLine(PrimitiveGeometryKind(p.kind), p.values, p.Count());
}

// The base-line distances c(k) from vertex `from` to each vertex up to `to`, into `c`
// (its room kept from one stretch to the next).
void RunningDistances(const CExportVertexArray& v, size_t from, size_t to, std::vector<float>& c) {
  c.assign(to - from + 1, 0.0f);
  for (size_t k = from + 1; k <= to; ++k) {
    float d = 0;
    CalcDistance({v[k - 1].x, v[k - 1].y}, {v[k].x, v[k].y}, &d);
    c[k - from] = c[k - from - 1] + d;
  }
}

ExportVertex At(const ExportVertex& model, const FPoint& p) {
  ExportVertex v = model;
  v.x = p.x;
  v.y = p.y;
  return v;
}

// The course a curve shape keeps smoothed, when the expansion `x` holds the same
// control points and trim cell; null otherwise.
const FPoint* KeptCourse(const CShape& shape, const CExpansion& x, int* count) {
  const auto* curve = dynamic_cast<const CGeomCurve*>(shape.GetGeom());
  int16_t n = 0;
  const float* controls = curve != nullptr ? curve->GetPointList(&n) : nullptr;
  if (controls == nullptr || n < 1 || n != x.CountWord()) return nullptr;
  if (std::memcmp(controls, x.points, (size_t(n) + 1) * sizeof(FPoint)) != 0) return nullptr;
  return curve->SmoothedPoints(count);
}

// Points `t` along E from its start p0, as the engine's PointAtDistance places them,
// and E's length as its GetLength gives it; E is expanded once for all of a line's
// vertices: a line's or an arc's record is kept, a smooth curve's course is smoothed
// and measured once (or taken as `shape`, when E was made from it, keeps it).
// `p0ref` is the point element made of `p0`.
class CPointsAlong {
 public:
  CPointsAlong(const CGeoRef& e, const CGeoRef& p0ref, const FPoint& p0, const CShape* shape = nullptr)
      : m_e(e), m_p0(p0ref) {
    CExpansion x;
    g_geometry.Expand(e, x);
    if (!x.HasArrays()) return;
    if (x.kind != kGeomSmoothCurve && x.kind != kGeomLine && x.kind != kGeomArc) return;
    // A composite expands as its first component but has no length of its own.
    const bool composite = e.GetKind() == kRefComposite || e.GetKind() == kRefJoined;
    // The engine measures from the point element, whose cell holds p0 as it is (from
    // E's first point when none could be made).
    const FPoint ref = p0ref.kind == kGeomPoint ? p0 : x.First();
    const float* p = x.points;
    m_kind = x.kind;
    m_ref = ref;
    if (x.kind == kGeomLine) m_segment = {p[0], p[1], p[2], p[3], p[4]};
    if (x.kind == kGeomArc) m_arc = {p[0], p[1], p[2], p[3], p[4]};
    if (x.kind == kGeomSmoothCurve) {
      int count = 0;
      const FPoint* course = shape != nullptr ? KeptCourse(*shape, x, &count) : nullptr;
      if (course != nullptr)
        m_walk.emplace(course, size_t(count), ref);
      else
        m_walk.emplace(reinterpret_cast<const FPoint*>(p), x.CountWord(), ref);
    }
    if (composite)
      m_length = 0;
    else if (x.kind == kGeomLine)
      m_length = m_segment.length;
    else if (x.kind == kGeomArc)
      CalcArcLength(m_arc, &m_length);
    else
      m_length = m_walk->Length();
    m_hasLength = true;
  }
  float Length() const { return m_hasLength ? m_length : g_geometry.GetLength(m_e); }
  // False when there is no such point. A line or arc that cannot place it gives the
  // origin, as the engine does.
  bool At(float t, FPoint* out) const {
    if (m_kind == kGeomSmoothCurve) return m_walk->PointAt(t, out);
    if (m_kind == kGeomLine || m_kind == kGeomArc) {
      FPoint p{};
      if (m_kind == kGeomLine)
        PointAtDistanceFromNearerEnd(m_segment, m_ref, t, &p);
      else
        PointOnArcAtDistance(m_arc, m_ref, t, &p);
      *out = p;
      return true;
    }
    const CGeoRef r = g_geometry.PointAtDistance(m_e, &t, m_p0);
    if (r.kind != kGeomPoint) return false;
    *out = g_geometry.PointOf(r);
    return true;
  }

 private:
  CGeoRef m_e, m_p0;
  // The kind read once (0 when the engine is asked each time), with what it needs.
  int m_kind = 0;
  bool m_hasLength = false;
  float m_length = 0;
  FPoint m_ref;
  SegmentRecord m_segment;
  ArcRecord m_arc;
  std::optional<CCourseWalk> m_walk;
};

struct Anchor {
  FPoint q;
  float d = 0;
  bool used = false;
};

// Working room of the graded lines, kept from one line to the next: the piece's
// notches not yet placed, and a line's anchors and running distances.
struct DeriveRoom {
  CPieceRefs notches;
  std::vector<Anchor> anchors;
  std::vector<float> whole, stretch;
};

// The point of one side of a notch shape: side 1 its anchor, side 2 the seam point.
struct NotchSide {
  FPoint p;
  FPoint dir;
  float depth = 0;
};
bool ReadNotchSide(const CShape& notch, int side, NotchSide* out) {
  ShapeGeometry g;
  if (!g.Load(&notch) || g.type != kGeomTwoArmMark || !g.second) return false;
  const uint8_t* rec = g.Record();
  if (side == 1) {
    out->p = {g.points[0], g.points[1]};
    out->dir = {RecF32(rec, Mark37Rec::kV1), RecF32(rec, Mark37Rec::kV1 + 4)};
    out->depth = RecF32(rec, Mark37Rec::kLength1);
  } else {
    out->p = {RecF32(rec, Mark37Rec::kP2), RecF32(rec, Mark37Rec::kP2 + 4)};
    out->dir = {RecF32(rec, Mark37Rec::kV2), RecF32(rec, Mark37Rec::kV2 + 4)};
    out->depth = RecF32(rec, Mark37Rec::kLength2);
  }
  return true;
}

// Places the base line's vertices on the graded shape S: ends at its ends, notch
// vertices at the notch anchors found on it, the others in the base's proportions
// between them.
std::unique_ptr<CExportLine> DeriveLine(const CPieceElement& s, const CExportLine& base, CPieceRefs& notches,
                                        int side, float tolerance, DeriveRoom& room) {
  CPoolScope scope(g_geometry);
  float ends[4] = {};
  s.GetPoints(ends);
  const FPoint p0{ends[0], ends[1]}, p1{ends[2], ends[3]};
  const CGeoRef e = g_geometry.MakeElementFromShape(s);
  const CGeoRef p0ref = g_geometry.MakePoint(&p0.x, &p0.y);
  const CPointsAlong along(e, p0ref, p0, &s);
  const float length = along.Length();

  std::vector<Anchor>& anchors = room.anchors;
  anchors.clear();
  for (size_t i = notches.size(); i-- > 0;) {
    NotchSide n;
    if (!ReadNotchSide(*notches[i], side, &n)) continue;
    if (PointsCoincide(n.p.x, n.p.y, p0.x, p0.y, kVertexTolerance) ||
        PointsCoincide(n.p.x, n.p.y, p1.x, p1.y, kVertexTolerance)) {
      notches.erase(notches.begin() + std::ptrdiff_t(i));
      continue;
    }
    if (!s.HitTest(n.p, 0)) continue;
    const CGeoRef qref = g_geometry.MakePoint(&n.p.x, &n.p.y);
    const CGeoRef part = g_geometry.GetSubElement(e, p0ref, p0ref, qref, qref);
    if (part.kind == 0) continue;
    const float d = g_geometry.GetLength(part);
    if (d < tolerance || std::fabs(d - length) < tolerance) continue;
    if (anchors.size() >= kMaxAnchors) continue;  // beyond the limit the notch stays for other lines
    anchors.push_back({n.p, d, false});
    notches.erase(notches.begin() + std::ptrdiff_t(i));
  }

  auto line = std::make_unique<CExportLine>();
  line->m_elementNumber = s.m_elementNumber;
  line->m_kind = base.m_kind;
  line->m_linkKind = s.GetLinkKind();
  line->m_cutMark = s.TestFlag(CExportPiece::kFlagCutMark) ? 1 : 0;
  const CExportVertexArray& r = base.m_vertices;
  const size_t n = r.size();
  CExportVertexArray& out = line->m_vertices;
  out.reserve(n);
  out.push_back(At(r[0], p0));
  float start = 0;
  size_t from = 0;
  // The whole line's running distances only when a stretch without its notch needs them.
  std::vector<float>& whole = room.whole;
  std::vector<float>& c = room.stretch;
  whole.clear();
  while (true) {
    size_t to = from + 1;
    while (to < n - 1 && !IsNotchCode(r[to].code)) ++to;
    RunningDistances(r, from, to, c);
    const float stretch = c.back();
    Anchor* anchor = nullptr;
    float target = length;
    if (to < n - 1) {
      for (Anchor& a : anchors)
        if (!a.used && (anchor == nullptr || a.d < anchor->d)) anchor = &a;
      if (anchor != nullptr) {
        target = anchor->d;
      } else {
        // No notch on the graded line for this one: keep the base's proportions of
        // what is left, so the following stretches go on from here instead of
        // folding back to the start.
        if (whole.empty()) RunningDistances(r, 0, n - 1, whole);
        const float left = whole[n - 1] - whole[from];
        target = left > 0 ? start + (length - start) * stretch / left : start;
      }
    }
    const float segLen = target - start;
    for (size_t k = from + 1; k < to; ++k) {
      const float t = start + (stretch > 0 ? c[k - from] / stretch : 0.0f) * segLen;
      FPoint p;
      if (along.At(t, &p))
        out.push_back(At(r[k], p));
      else
        out.push_back(out.back());
    }
    if (out.size() == n - 1) {
      out.push_back(At(r[n - 1], p1));
      return line;
    }
    if (anchor != nullptr) {
      out.push_back(At(r[to], anchor->q));
      start = anchor->d;
      anchor->used = true;
    } else {
      FPoint p;
      out.push_back(along.At(target, &p) ? At(r[to], p) : At(r[to], {out.back().x, out.back().y}));
      start = target;
    }
    from = to;
  }
}

// The base companion's vertices placed along a flattened stroke in their proportions.
std::unique_ptr<CExportLine> ResampleCompanion(const COutputPrimitive& prim, int32_t elementNumber,
                                               const CExportLine& base) {
  const CExportVertexArray& r = base.m_vertices;
  if (r.size() < 2) return nullptr;
  CShape scratch;
  if (scratch.SetGeometry(PrimitiveGeometryKind(prim.kind), prim.values, prim.block) != 0) return nullptr;
  CPoolScope scope(g_geometry);
  float ends[4] = {};
  scratch.GetPoints(ends);
  const FPoint p0{ends[0], ends[1]}, p1{ends[2], ends[3]};
  const CGeoRef e = g_geometry.MakeElementFromShape(scratch);
  const float length = g_geometry.GetLength(e);
  const CGeoRef p0ref = g_geometry.MakePoint(&p0.x, &p0.y);
  const CPointsAlong along(e, p0ref, p0);
  std::vector<float> c;
  RunningDistances(r, 0, r.size() - 1, c);
  auto line = std::make_unique<CExportLine>();
  line->m_elementNumber = elementNumber;
  line->m_kind = base.m_kind;
  line->m_vertices.push_back(At(r[0], p0));
  for (size_t k = 1; k + 1 < r.size(); ++k) {
    FPoint p;
    const float t = c.back() > 0 ? c[k] / c.back() * length : 0.0f;
    if (along.At(t, &p))
      line->m_vertices.push_back(At(r[k], p));
    else
      line->m_vertices.push_back(line->m_vertices.back());
  }
  line->m_vertices.push_back(At(r.back(), p1));
  return line;
}

// The companion strokes of a flagged line shape: every stroke the flattener gives
// after the shape's own (DXF and TIIP); in AAMA preparation only with the stroke
// count the flag promises, resampled on the base when one is given.
void AddCompanions(CExportPiece& piece, CShapeFlattener& flattener, const CPieceElement& shape,
                   const CExportPiece* base) {
  const uint32_t flags = shape.GetFlags();
  g_drawState.SetCurrentSize(int16_t(shape.m_pieceId));
  flattener.Reset();
  flattener.AddShape(&shape, piece.m_pattern);
  const int n = flattener.GetCount();
  int first = 1, last = n - 1;
  if (piece.m_aamaMode == 1) {
    if ((flags & CExportPiece::kFlagOneCompanion) && n == 2)
      last = 1;
    else if ((flags & CExportPiece::kFlagTwoCompanions) && n == 3)
      last = 2;
    else
      return;
  }
  const CExportLine* model = nullptr;
  if (base != nullptr) {
    model = base->m_companionLines.FindByElement(shape.m_elementNumber);
    if (model == nullptr) return;
  }
  for (int i = first; i <= last; ++i) {
    const COutputPrimitive& p = flattener.GetPrimitives()[i];
    std::unique_ptr<CExportLine> line =
        model != nullptr ? ResampleCompanion(p, shape.m_elementNumber, *model) : LineOfPrimitive(p);
    if (!line) continue;
    line->m_elementNumber = shape.m_elementNumber;
    line->m_linkKind = shape.GetLinkKind();
    piece.m_companionLines.Add(std::move(line));
  }
}

bool HasCompanions(const CShape& s) {
  return (s.GetFlags() & (CExportPiece::kFlagOneCompanion | CExportPiece::kFlagTwoCompanions)) != 0;
}

}  // namespace

bool ShapeGeometry::Load(const CShape* shape) {
  if (shape == nullptr) return false;
  type = shape->GetType();
  const CShapeGeom* geom = shape->GetGeom();
  if (geom != nullptr) {
    if (const float* p = geom->GetCountedPoints(&m_count)) {
      points = p;
      second = &m_count;
      return true;
    }
    // The kinds that keep a record beside their points: no caller reads more than
    // the two points GetPoints shows.
    if (type == kGeomText || type == kGeomPieceInfo || type == kGeomTwoArmMark || type == kGeomSymbol) {
      second = shape->GetGeomDataPtr();
      if (second == nullptr) return false;
      shape->GetPoints(m_shown);
      points = m_shown;
      return true;
    }
  }
  float* p = nullptr;
  void* q = nullptr;
  const bool ok = shape->CopyPoints(&type, &p, &q) == 0;
  m_pointsCopy.reset(p);
  m_secondCopy.reset(q);
  points = p;
  second = q;
  return ok && points != nullptr;
}

int ShapeGeometry::Count() const { return second ? RecI16(Record(), 0) : 0; }

std::ostream& operator<<(std::ostream& os, const ExportVertex& v) {
  return os << "{" << v.code << " (" << v.x << ", " << v.y << ") d" << v.depth << " a" << v.angle << "}";
}

CExportLine* CExportLineList::FindByElement(int32_t elementNumber) const {
  for (const auto& l : m_lines)
    if (l && l->m_elementNumber == elementNumber) return l.get();
  return nullptr;
}

CExportPiece* CExportPieceList::FindBase(int32_t layer) const {
  for (const auto& p : m_pieces)
    if (p && p->m_isBase != 0 && p->m_layer == layer) return p.get();
  return nullptr;
}

std::vector<FPoint> ExportArcPoints(const float arc[5]) {
  const float cx = arc[0], cy = arc[1], r = arc[2];
  // Only equal angles make the full circle; a short arc stays short.
  double sweepDeg = std::fmod(double(arc[4]) - double(arc[3]), 360.0);
  if (sweepDeg < 0) sweepDeg += 360.0;
  const float sweep = sweepDeg == 0 ? kFullTurn : float(sweepDeg) * kDegToRad;
  const float lengthCm = sweep * r;
  int n = std::isfinite(lengthCm) && lengthCm < float(kMaxArcPoints) ? int(lengthCm) : kMaxArcPoints;
  n = std::clamp(n, kMinArcPoints, kMaxArcPoints);
  const float step = sweep / float(n - 1);
  const float cs = std::cos(step), sn = std::sin(step);
  float dx = r * std::cos(arc[3] * kDegToRad), dy = r * std::sin(arc[3] * kDegToRad);
  std::vector<FPoint> out;
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    out.push_back({cx + dx, cy + dy});
    const float nx = dx * cs - dy * sn, ny = dx * sn + dy * cs;
    dx = nx;
    dy = ny;
  }
  return out;
}

std::unique_ptr<CExportLine> MakeExportLine(int16_t kind, const float* points, int count) {
  auto line = std::make_unique<CExportLine>();
  CExportVertexArray& v = line->m_vertices;
  auto put = [&v](int16_t code, float x, float y) { v.push_back({code, x, y, 0, 0}); };
  switch (kind) {
    case kGeomLine:
      line->m_kind = kExportLineSegment;
      v.reserve(2);
      put(kVertexTurn, points[0], points[1]);
      put(kVertexTurn, points[2], points[3]);
      break;
    case kGeomArc: {
      line->m_kind = kExportLinePoints;
      const std::vector<FPoint> p = ExportArcPoints(points);
      v.reserve(p.size());
      for (size_t i = 0; i < p.size(); ++i) put(i == 0 || i + 1 == p.size() ? kVertexTurn : kVertexCurve, p[i].x, p[i].y);
      break;
    }
    case kGeomSmoothCurve: {
      line->m_kind = kExportLinePoints;
      if (count < 1) break;
      // Room for the smoothed course, and for a lone point given twice.
      std::vector<FPoint> out(std::max<size_t>(2, size_t(count - 1) * (1u << kCurveLevel) + 1));
      int got = 0;
      if (SmoothCurve(kCurveLevel, reinterpret_cast<const FPoint*>(points), count, out.data(), &got) != 0 || got < 1)
        break;
      if (got == 1) out[1] = out[0], got = 2;
      v.reserve(size_t(got));
      for (int i = 0; i < got; ++i) put(i == 0 || i + 1 == got ? kVertexTurn : kVertexCurve, out[size_t(i)].x, out[size_t(i)].y);
      break;
    }
    case kGeomPolyline:
      line->m_kind = kExportLinePolyline;
      v.reserve(size_t(std::max(count, 0)));
      for (int i = 0; i < count; ++i) put(kVertexTurn, points[2 * i], points[2 * i + 1]);
      break;
    default:
      return nullptr;
  }
  return line;
}

int MarkNotchOnLine(CExportLine& line, float x, float y, float depth, float dx, float dy) {
  CExportVertexArray& v = line.m_vertices;
  float radians = 0;
  CalcSegmentAngle({x, y}, {x + dx, y + dy}, &radians);
  const float angle = float(radians * 180 * 0.3183098861837907);
  for (ExportVertex& p : v) {
    if (!PointsCoincide(p.x, p.y, x, y, kVertexTolerance)) continue;
    if (p.code == kVertexTurn) p.code = kVertexNotchTurn;
    if (p.code == kVertexCurve) p.code = kVertexNotchCurve;
    p.depth = depth;
    p.angle = angle;
    return 1;
  }
  for (size_t k = 1; k < v.size(); ++k) {
    const ExportVertex &a = v[k - 1], &b = v[k];
    SegmentRecord seg;
    MakeSegment({a.x, a.y}, {b.x, b.y}, &seg);
    if (TestPointOnSegmentRecord(seg, {x, y}, 0) != 0) continue;
    if (x < std::min(a.x, b.x) - kVertexTolerance || x > std::max(a.x, b.x) + kVertexTolerance) continue;
    if (y < std::min(a.y, b.y) - kVertexTolerance || y > std::max(a.y, b.y) + kVertexTolerance) continue;
    auto straight = [](int16_t c) { return c == kVertexTurn || c == kVertexNotchTurn; };
    const int16_t code = straight(a.code) && straight(b.code) ? kVertexNotchTurn : kVertexNotchCurve;
    v.insert(v.begin() + std::ptrdiff_t(k), ExportVertex{code, x, y, depth, angle});
    return 1;
  }
  return 0;
}

void RotateToSmallest(const CIntArray& in, CIntArray& out) {
  out.RemoveAll();
  const int n = in.GetSize();
  if (n == 0) return;
  int best = 0;
  for (int i = 1; i < n; ++i)
    if (std::abs(in.GetAt(i)) < std::abs(in.GetAt(best))) best = i;
  for (int i = 0; i < n; ++i) out.Add(in.GetAt((best + i) % n));
}

void CExportPiece::CollectShapes() {
  DeleteLines();
  for (CPieceRefs* list : {&m_lineShapes, &m_texts, &m_points, &m_markPoints, &m_notchShapes, &m_shapes40,
                           &m_shapes41, &m_shapes43})
    list->clear();
  m_internalLineIds.RemoveAll();
  m_pieceInfo = nullptr;
  if (m_layerPiece == nullptr) return;

  // Most of a piece's shapes are lines: their list grows once.
  m_lineShapes.reserve(size_t(std::max(m_layerPiece->GetShapeCount(), 0)));
  for (int i = 0; i < m_layerPiece->GetShapeCount(); ++i) {
    CPieceElement* s = m_layerPiece->GetShapeAt(i);
    if (s == nullptr) continue;
    switch (s->GetType()) {
      case kGeomPoint: AddUnique(s->m_markKind > kPointMarkStrokes ? m_markPoints : m_points, s); break;
      case kGeomLine:
      case kGeomArc:
      case kGeomSmoothCurve:
      case kGeomPolyline: AddUnique(m_lineShapes, s); break;
      case kGeomText: AddUnique(m_texts, s); break;
      case kGeomPieceInfo: m_pieceInfo = s; break;
      case kGeomTwoArmMark: AddUnique(m_notchShapes, s); break;
      case kGeomSymbol: AddUnique(m_aamaMode != 0 ? m_points : m_shapes40, s); break;
      case kGeomFill:
        if (m_aamaMode == 0) AddUnique(m_shapes41, s);
        break;
      case kGeomDrawBlock:
        if (m_aamaMode == 0) AddUnique(m_shapes43, s);
        break;
      default: break;
    }
  }
  CIntArray ids;
  m_layerPiece->GetIdList(1, ids);
  RotateToSmallest(ids, m_sewLineIds);
  m_layerPiece->GetIdList(2, ids);
  RotateToSmallest(ids, m_cutLineIds);
  for (const CPieceElement* s : m_lineShapes) {
    const int32_t g = s->m_elementNumber;
    if (!Contains(m_sewLineIds, g) && !Contains(m_sewLineIds, -g) && !Contains(m_cutLineIds, g) &&
        !Contains(m_cutLineIds, -g))
      m_internalLineIds.Add(g);
  }
}

void CExportPiece::BuildLines() {
  CShapeFlattener flattener;
  for (CPieceElement* s : m_lineShapes) {
    if (s == nullptr) continue;
    if (HasCompanions(*s)) AddCompanions(*this, flattener, *s, nullptr);
    ShapeGeometry g;
    if (!g.Load(s)) continue;
    std::unique_ptr<CExportLine> line = MakeExportLine(g.type, g.points, g.Count());
    if (!line) continue;
    line->m_elementNumber = s->m_elementNumber;
    line->m_linkKind = s->GetLinkKind();
    line->m_cutMark = s->TestFlag(kFlagCutMark) ? 1 : 0;
    m_elementLines.Add(std::move(line));
  }
  for (const CPieceElement* notch : m_notchShapes) {
    NotchSide side;
    bool marked = false;
    if (ReadNotchSide(*notch, 2, &side)) {
      for (int i = 0; i < m_elementLines.GetSize() && !marked; ++i) {
        CExportLine* l = m_elementLines.GetAt(i);
        if (l->m_linkKind == kLinkOutline)
          marked = MarkNotchOnLine(*l, side.p.x, side.p.y, side.depth, side.dir.x, side.dir.y) == 1;
      }
    }
    if (marked || !ReadNotchSide(*notch, 1, &side)) continue;
    for (int i = 0; i < m_elementLines.GetSize() && !marked; ++i) {
      CExportLine* l = m_elementLines.GetAt(i);
      if (l->m_linkKind != kLinkOutline)
        marked = MarkNotchOnLine(*l, side.p.x, side.p.y, side.depth, side.dir.x, side.dir.y) == 1;
    }
  }
}

int16_t CExportPiece::DeriveFromBase(const CExportPiece& base) {
  if (m_sewLineIds.GetSize() != base.m_sewLineIds.GetSize() || m_cutLineIds.GetSize() != base.m_cutLineIds.GetSize() ||
      m_internalLineIds.GetSize() != base.m_internalLineIds.GetSize())
    return 1;
  for (int i = 0; i < m_sewLineIds.GetSize(); ++i)
    if (m_sewLineIds.GetAt(i) != base.m_sewLineIds.GetAt(i)) return 1;
  for (int i = 0; i < m_cutLineIds.GetSize(); ++i)
    if (m_cutLineIds.GetAt(i) != base.m_cutLineIds.GetAt(i)) return 1;
  for (int i = 0; i < m_internalLineIds.GetSize(); ++i)
    if (!Contains(base.m_internalLineIds, m_internalLineIds.GetAt(i))) return 1;

  // The room is kept from one piece to the next (and one export to the next), so a
  // graded piece allocates only its lines.
  thread_local DeriveRoom room;
  CPieceRefs& notches = room.notches;
  notches.assign(m_notchShapes.begin(), m_notchShapes.end());
  // Outline lines first with the seam-side notch points, then the others.
  for (int pass = 0; pass < 2; ++pass) {
    const bool outline = pass == 0;
    for (CPieceElement* s : m_lineShapes) {
      if (s == nullptr || (s->GetLinkKind() == kLinkOutline) != outline) continue;
      const CExportLine* r = base.m_elementLines.FindByElement(s->m_elementNumber);
      // A base line without two points has no ends to place the graded one by.
      if (r == nullptr || r->m_vertices.size() < 2) return 1;
      m_elementLines.Add(DeriveLine(*s, *r, notches, outline ? 2 : 1,
                                    outline ? kOutlineNotchTolerance : kOtherNotchTolerance, room));
    }
  }
  CShapeFlattener flattener;
  for (CPieceElement* s : m_lineShapes)
    if (s != nullptr && HasCompanions(*s)) AddCompanions(*this, flattener, *s, m_aamaMode == 1 ? &base : nullptr);
  if (m_aamaMode == 1 && m_companionLines.GetSize() != base.m_companionLines.GetSize()) return 1;
  return 0;
}
