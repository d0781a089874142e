#include "base/ElementGeom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/BoundBox.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/GlyphReader.h"
#include "base/SmoothCurve.h"

namespace {

// Byte positions inside the data records of the element types.
namespace rec {
// text record (type 32, and inside symbols and drawing blocks)
constexpr size_t kTextQuarter = 2, kTextHAlign = 4, kTextVAlign = 6, kTextAngle = 8, kTextAngle2 = 12,
                 kTextHeight = 16, kTextChars = 32, kTextCharsSize = 256, kTextSize = 288;
// piece attribute block (type 36)
constexpr size_t kAttrAngle = 490;
// two-arm mark (type 37); the anchor P1 is the element's point
constexpr size_t kMarkArm1 = 2, kMarkArm2 = 4, kMarkP2 = 16, kMarkV1 = 24, kMarkV2 = 32, kMarkLen1 = 40,
                 kMarkLen2 = 44;
// symbol record (type 40, and inside fills and drawing blocks)
constexpr size_t kSymMarker = 0, kSymVector = 2, kSymSize = 10, kSymStyle = 14, kSymCount = 18,
                 kSymElements = 32, kSymElementSize = 560;
constexpr int kSymElementMax = 64;
// one element of a symbol
constexpr size_t kElemType = 0, kElemData = 16, kElemGeom = 304;
constexpr int kElemGeomFloats = 56;
// fill record (type 41)
constexpr size_t kFillItemCount = 577540, kFillItems = 577542, kFillItemSize = 16, kFillStyle = 643078,
                 kFillRotation = 643084, kFillAngles = 643088, kFillText0 = 643096, kFillText1 = 643352,
                 kFillTextSize = 256, kFillSymbol = 643608;
constexpr int kFillItemMax = 4096;
// drawing block (type 43): header, then sub-records
constexpr size_t kBlockCount = 4, kBlockMirror = 8, kBlockAngle = 12, kBlockRecords = 16, kBlockRecordSize = 36576,
                 kBlockRecData = 2, kBlockRecGeom = 35954;
constexpr int kBlockRecGeomFloats = 64;
}  // namespace rec

template <class T>
T Get(const void* data, size_t at) {
  T v;
  memcpy(&v, static_cast<const char*>(data) + at, sizeof v);
  return v;
}

template <class T>
void Put(void* data, size_t at, T v) {
  memcpy(static_cast<char*>(data) + at, &v, sizeof v);
}

FPoint GetPoint(const void* data, size_t at) { return {Get<float>(data, at), Get<float>(data, at + 4)}; }
void PutPoint(void* data, size_t at, const FPoint& p) {
  Put(data, at, p.x);
  Put(data, at + 4, p.y);
}

FPoint Pt(const float* p) { return p ? FPoint{p[0], p[1]} : FPoint{}; }
float Val(const float* p) { return p ? p[0] : 0.0f; }

double AngleRad(const FPoint& from, const FPoint& to) {
  float a = 0;
  CalcSegmentAngle(from, to, &a);
  return a;
}

// The fill's style decides which of its parts take part ("placement code").
int FillStyle(const void* fill) { return Get<int16_t>(fill, rec::kFillStyle) % 10; }

int CountOf(const void* data) { return data ? std::max<int>(Get<int16_t>(data, 0), 0) : 0; }

// How many points the transform moves for the type, or -1 for a type without a rule.
int TransformedPointCount(int type, const void* data) {
  switch (type) {
    case kGeomPoint: case kGeomArc: case kGeomText: case kGeomFill: return 1;
    case kGeomLine: case kGeomSymbol: case kGeomDrawingBlock: return 2;
    case kGeomPieceAttributes: case kGeomPicture: return 3;
    case kGeomTwoArmMark: return 4;
    case kGeomSmoothCurve: case kGeomPolyline: return CountOf(data);
    default: return -1;
  }
}

// Whether a nested element's geometry of `type` fits the `floats` its slot holds.
bool FitsSlot(int type, const void* data, int floats) {
  switch (type) {
    case kGeomPoint: case kGeomText: case kGeomSymbol: return floats >= 2;
    case kGeomLine: return floats >= 4;
    case kGeomArc: return floats >= 5;
    case kGeomSmoothCurve: return 2 * CountOf(data) + 2 <= floats;
    case kGeomPolyline: return 2 * CountOf(data) <= floats;
    default: return false;
  }
}

// One operation as a map of points, with what it does to angles and sizes.
struct PointMap {
  int op = 0;
  FPoint a, target;
  double dx = 0, dy = 0;        // move
  bool rotates = false;
  float rotation = 0;           // degrees, counter-clockwise about a
  bool mirrors = false;
  LineEquation axis;
  double axisTwice = 0;         // twice the axis angle, degrees
  bool scales = false;
  double factor = 1;            // uniform factor
  bool perAxis = false;
  double fx = 1, fy = 1;

  FPoint Apply(const FPoint& p) const {
    switch (op) {
      case 1:
        return {static_cast<float>(p.x + dx), static_cast<float>(p.y + dy)};
      case 2:
      case 3: {
        FPoint q;
        RotatePoint(a, rotation, p, &q);
        return op == 2 ? q : Shift(q);
      }
      case 4: {
        double v = double(axis.a) * p.x + double(axis.b) * p.y - axis.c;
        return {static_cast<float>(p.x - 2 * v * axis.a), static_cast<float>(p.y - 2 * v * axis.b)};
      }
      default: {
        if (perAxis)
          return {static_cast<float>((double(p.x) - a.x) * fx + target.x),
                  static_cast<float>((double(p.y) - a.y) * fy + target.y)};
        FPoint q{static_cast<float>(a.x + (double(p.x) - a.x) * factor),
                 static_cast<float>(a.y + (double(p.y) - a.y) * factor)};
        if (!rotates) return q;
        RotatePoint(a, rotation, q, &q);
        return Shift(q);
      }
    }
  }
  // Moves a onto the target.
  FPoint Shift(const FPoint& q) const {
    return {static_cast<float>(q.x + (double(target.x) - a.x)), static_cast<float>(q.y + (double(target.y) - a.y))};
  }
};

enum class Setup { kDone, kRefused, kFailed };

Setup MakeMap(int op, int mode, const float* pa, const float* pb, const float* pc, const float* pd, int points,
              PointMap* m) {
  // Each argument is read as a point only where the variant takes it as one: callers
  // pass single values through pointers to one float.
  m->op = op;
  SegmentRecord seg;
  switch (op) {
    case 1:
      switch (mode) {
        case 1: {
          const FPoint A = Pt(pa), B = Pt(pb);
          m->dx = double(B.x) - A.x, m->dy = double(B.y) - A.y;
          break;
        }
        case 2: m->dx = Val(pa), m->dy = Val(pb); break;
        case 3: {
          if (MakeSegment(Pt(pa), Pt(pb), &seg) != 0) return Setup::kFailed;
          double dist = Val(pd);
          if (SideOfSegment(seg, Pt(pc)) == -1) dist = -dist;
          m->dx = -dist * seg.uy, m->dy = dist * seg.ux;
          break;
        }
        case 4: m->dy = Val(pa); break;
        case 5: m->dy = -double(Val(pa)); break;
        case 6: m->dx = -double(Val(pa)); break;
        case 7: m->dx = Val(pa); break;
        default: {
          // Along the dominant axis of the direction A to B.
          const FPoint A = Pt(pa), B = Pt(pb);
          double ddx = double(B.x) - A.x, ddy = double(B.y) - A.y, v = Val(pc);
          if (std::fabs(ddx) - std::fabs(ddy) <= 0) m->dy = ddy > 0 ? v : (ddy < 0 ? -v : 0);
          else m->dx = ddx > 0 ? v : -v;
        }
      }
      return Setup::kDone;
    case 2: {
      const FPoint A = Pt(pa);
      m->a = A;
      m->rotates = true;
      switch (mode) {
        case 1: m->rotation = Val(pb); return Setup::kDone;
        case 2:
          if (MakeSegment(A, Pt(pb), &seg) != 0) return Setup::kFailed;
          m->rotation = SideOfSegment(seg, Pt(pc)) == -1 ? -Val(pd) : Val(pd);
          return Setup::kDone;
        case 3: {
          const FPoint B = Pt(pb), C = Pt(pc);
          if (geom::Dist(A, B) < 0.001 || geom::Dist(A, C) < 0.001) return Setup::kRefused;
          m->rotation = static_cast<float>((AngleRad(A, C) - AngleRad(A, B)) * geom::kRadToDeg);
          return Setup::kDone;
        }
        case 4: {
          const FPoint B = Pt(pb);
          double radius = geom::Dist(A, B), half = Val(pd) / 2.0;
          if (radius < 0.001 || half > radius) return Setup::kRefused;
          if (MakeSegment(A, B, &seg) != 0) return Setup::kFailed;
          double r = 2 * std::asin(half / radius) * geom::kRadToDeg;
          m->rotation = static_cast<float>(SideOfSegment(seg, Pt(pc)) == -1 ? -r : r);
          return Setup::kDone;
        }
        default: return Setup::kRefused;
      }
    }
    case 3: {
      const FPoint A = Pt(pa), B = Pt(pb);
      m->a = A;
      m->rotates = true;
      if (mode == 1) {
        m->rotation = Val(pc);
        m->target = B;
        return Setup::kDone;
      }
      const FPoint C = Pt(pc), D = Pt(pd);
      if (points > 1 && (geom::Dist(A, B) < 0.001 || geom::Dist(C, D) < 0.001)) return Setup::kRefused;
      m->rotation = static_cast<float>((AngleRad(C, D) - AngleRad(A, B)) * geom::kRadToDeg);
      m->target = C;
      return Setup::kDone;
    }
    case 4: {
      const FPoint A = Pt(pa);
      FPoint other = mode == 1 ? FPoint{A.x + 1, A.y} : mode == 2 ? FPoint{A.x, A.y + 1} : Pt(pb);
      if (CalcLineEquation(A, other, &m->axis) != 0) return Setup::kFailed;
      m->mirrors = true;
      m->axisTwice = 2 * AngleRad(A, other) * geom::kRadToDeg;
      return Setup::kDone;
    }
    case 5: {
      const FPoint A = Pt(pa);
      m->a = A;
      m->scales = true;
      if (mode == 1) {
        m->factor = Val(pb);
      } else {
        const FPoint B = Pt(pb), C = Pt(pc), D = Pt(pd);
        double ab = geom::Dist(A, B), cd = geom::Dist(C, D);
        if (points > 1 && (ab < 0.001 || cd < 0.001)) return Setup::kRefused;
        m->factor = ab > 0.01 ? cd / ab : 1;
        if (mode == 2) {
          m->rotates = true;
          m->rotation = static_cast<float>((AngleRad(C, D) - AngleRad(A, B)) * geom::kRadToDeg);
          m->target = C;
        } else if (mode == 3) {
          m->perAxis = true;
          m->target = C;
          double bx = double(B.x) - A.x, by = double(B.y) - A.y, dx = double(D.x) - C.x, dy = double(D.y) - C.y;
          m->fx = std::fabs(dx) >= 0.001 && std::fabs(bx) >= 0.001 ? dx / bx : m->factor;
          m->fy = std::fabs(dy) >= 0.001 && std::fabs(by) >= 0.001 ? dy / by : m->factor;
        }
      }
      return m->factor < 0.001 ? Setup::kRefused : Setup::kDone;
    }
    default:
      return Setup::kRefused;
  }
}

// A text angle mirrored so that the text still reads upright.
float UprightMirror(float g, double twiceAxis) {
  double gp = g > 180 ? g - 360.0 : g;
  int s1 = std::fabs(gp) > 90 ? -1 : 1;
  double m = std::fmod(twiceAxis - gp, 360.0);
  if (m > 180) m -= 360;
  int s2 = std::fabs(m) > 90 ? -1 : 1;
  if (s1 * s2 < 0) m += 180;
  return static_cast<float>(m);
}

// One step back into 0 .. 360 each way.
float StepAngle(float a) {
  if (a < 0) return a + 360;
  if (a > 360) return a - 360;
  return a;
}

void StepAngleAt(void* data, size_t at) { Put(data, at, StepAngle(Get<float>(data, at))); }

struct Args {
  int op, mode;
  const float *a, *b, *c, *d;
  int16_t Call(int type, float* points, void* data) const {
    return TransformElementGeometry(op, mode, a, b, c, d, type, points, data);
  }
};

// The fill's parts beyond its point: its lines, angles, texts, symbol vector and the
// symbol's own elements.
void TransformFillParts(const Args& args, const PointMap& m, void* fill) {
  const int style = FillStyle(fill);
  const bool planeScale = m.scales && !m.rotates;
  if (!planeScale) {
    int items = std::clamp<int>(Get<int16_t>(fill, rec::kFillItemCount), 0, rec::kFillItemMax);
    for (int k = 0; k < items; ++k) {
      float line[4];
      size_t at = rec::kFillItems + k * rec::kFillItemSize;
      memcpy(line, static_cast<char*>(fill) + at, sizeof line);
      args.Call(kGeomLine, line, nullptr);
      memcpy(static_cast<char*>(fill) + at, line, sizeof line);
    }
  }
  if (m.rotates) {
    for (size_t at : {rec::kFillRotation, rec::kFillAngles, rec::kFillAngles + 4})
      Put(fill, at, Get<float>(fill, at) + m.rotation);
    char* symbol = static_cast<char*>(fill) + rec::kFillSymbol;
    if (style != 0 && Get<int16_t>(symbol, rec::kSymMarker) != 0) {
      FPoint v = GetPoint(symbol, rec::kSymVector);
      FPoint o = m.Apply({0, 0}), e = m.Apply(v);
      PutPoint(symbol, rec::kSymVector, {e.x - o.x, e.y - o.y});
    }
    if (style == 2) {
      int n = std::clamp<int>(Get<int16_t>(symbol, rec::kSymCount), 0, rec::kSymElementMax);
      for (int k = 0; k < n; ++k) {
        char* element = symbol + rec::kSymElements + k * rec::kSymElementSize;
        int type = Get<int16_t>(element, rec::kElemType);
        if (!FitsSlot(type, element + rec::kElemData, rec::kElemGeomFloats)) continue;
        float geom[rec::kElemGeomFloats];
        memcpy(geom, element + rec::kElemGeom, sizeof geom);
        args.Call(type, geom, element + rec::kElemData);
        memcpy(element + rec::kElemGeom, geom, sizeof geom);
      }
    }
  }
  if (m.mirrors) {
    float a0 = Get<float>(fill, rec::kFillAngles), a1 = Get<float>(fill, rec::kFillAngles + 4);
    Put(fill, rec::kFillAngles, UprightMirror(a1, m.axisTwice));
    Put(fill, rec::kFillAngles + 4, UprightMirror(a0, m.axisTwice));
    char t0[rec::kFillTextSize];
    char* p0 = static_cast<char*>(fill) + rec::kFillText0;
    char* p1 = static_cast<char*>(fill) + rec::kFillText1;
    memcpy(t0, p0, sizeof t0);
    memcpy(p0, p1, sizeof t0);
    memcpy(p1, t0, sizeof t0);
  }
  if (m.rotates || m.mirrors) {
    StepAngleAt(fill, rec::kFillAngles);
    StepAngleAt(fill, rec::kFillAngles + 4);
  }
}

void TransformBlockParts(const Args& args, const PointMap& m, void* block) {
  float angle = Get<float>(block, rec::kBlockAngle);
  int16_t mirrored = Get<int16_t>(block, rec::kBlockMirror);
  if (m.rotates) angle = mirrored == 0 ? angle + m.rotation : angle - m.rotation;
  if (m.mirrors) {
    double g = angle > 180 ? angle - 360.0 : angle;
    double t = std::fmod(m.axisTwice - g, 360.0);
    if (t > 180) t -= 360;
    angle = static_cast<float>(t + angle);
    Put<int16_t>(block, rec::kBlockMirror, mirrored == 0 ? 1 : 0);
  }
  if (m.rotates || m.mirrors) Put(block, rec::kBlockAngle, StepAngle(angle));
  if (m.scales) {
    int n = std::max(Get<int32_t>(block, rec::kBlockCount), 0);
    for (int k = 0; k < n; ++k) {
      char* sub = static_cast<char*>(block) + rec::kBlockRecords + size_t(k) * rec::kBlockRecordSize;
      int type = Get<int16_t>(sub, 0);
      if (!FitsSlot(type, sub + rec::kBlockRecData, rec::kBlockRecGeomFloats)) continue;
      float geom[rec::kBlockRecGeomFloats];
      memcpy(geom, sub + rec::kBlockRecGeom, sizeof geom);
      args.Call(type, geom, sub + rec::kBlockRecData);
      memcpy(sub + rec::kBlockRecGeom, geom, sizeof geom);
    }
  }
}

}  // namespace

int16_t TransformElementGeometry(int operation, int mode, const float* a, const float* b, const float* c,
                                 const float* d, int type, float* points, void* data) {
  const int n = TransformedPointCount(type, data);
  if (n < 0 || !points) return 0;
  const bool needsData = type == kGeomText || type == kGeomPieceAttributes || type == kGeomTwoArmMark ||
                         type == kGeomSymbol || type == kGeomFill || type == kGeomDrawingBlock;
  if (needsData && !data) return 0;

  PointMap m;
  switch (MakeMap(operation, mode, a, b, c, d, n, &m)) {
    case Setup::kFailed: return -1;
    case Setup::kRefused: return 0;
    case Setup::kDone: break;
  }

  // The points to move, in a scratch copy written back at the end.
  std::vector<FPoint> pts(static_cast<size_t>(n));
  if (type == kGeomTwoArmMark) {
    FPoint p1{points[0], points[1]}, v1 = GetPoint(data, rec::kMarkV1);
    FPoint p2 = GetPoint(data, rec::kMarkP2), v2 = GetPoint(data, rec::kMarkV2);
    pts = {p1, {p1.x + v1.x, p1.y + v1.y}, p2, {p2.x + v2.x, p2.y + v2.y}};
  } else if (type == kGeomSymbol) {
    FPoint p{points[0], points[1]}, v = GetPoint(data, rec::kSymVector);
    pts = {p, {p.x + v.x, p.y + v.y}};
  } else {
    for (int i = 0; i < n; ++i) pts[i] = {points[2 * i], points[2 * i + 1]};
  }
  for (FPoint& p : pts) p = m.Apply(p);

  if (type == kGeomTwoArmMark) {
    points[0] = pts[0].x, points[1] = pts[0].y;
    PutPoint(data, rec::kMarkV1, {pts[1].x - pts[0].x, pts[1].y - pts[0].y});
    PutPoint(data, rec::kMarkP2, pts[2]);
    PutPoint(data, rec::kMarkV2, {pts[3].x - pts[2].x, pts[3].y - pts[2].y});
  } else if (type == kGeomSymbol) {
    points[0] = pts[0].x, points[1] = pts[0].y;
    PutPoint(data, rec::kSymVector, {pts[1].x - pts[0].x, pts[1].y - pts[0].y});
  } else {
    for (int i = 0; i < n; ++i) points[2 * i] = pts[i].x, points[2 * i + 1] = pts[i].y;
  }

  const Args args{operation, mode, a, b, c, d};
  switch (type) {
    case kGeomArc: {
      float& radius = points[2];
      float& start = points[3];
      float& end = points[4];
      if (m.scales) radius = static_cast<float>(radius * m.factor);
      if (m.rotates) start += m.rotation, end += m.rotation;
      if (m.mirrors) {
        float s = start;
        start = static_cast<float>(m.axisTwice - end);
        end = static_cast<float>(m.axisTwice - s);
      }
      if (m.rotates || m.mirrors) {
        start = StepAngle(start);
        end = StepAngle(end);
        if (std::fabs(start - end) < 0.005f) start = end = 0;  // a full circle
      }
      break;
    }
    case kGeomSmoothCurve:
      if (m.scales) {
        points[2 * n] = static_cast<float>(points[2 * n] * m.factor);
        points[2 * n + 1] = static_cast<float>(points[2 * n + 1] * m.factor);
      }
      break;
    case kGeomText: {
      float angle = Get<float>(data, rec::kTextAngle);
      if (m.rotates) angle += m.rotation;
      if (m.mirrors) angle = UprightMirror(angle, m.axisTwice);
      if (m.rotates || m.mirrors) Put(data, rec::kTextAngle, StepAngle(angle));
      if (m.scales) Put(data, rec::kTextHeight, static_cast<float>(Get<float>(data, rec::kTextHeight) * m.factor));
      break;
    }
    case kGeomPieceAttributes:
      if (m.mirrors) Put(data, rec::kAttrAngle, UprightMirror(Get<float>(data, rec::kAttrAngle), m.axisTwice));
      break;
    case kGeomFill:
      TransformFillParts(args, m, data);
      break;
    case kGeomDrawingBlock:
      TransformBlockParts(args, m, data);
      break;
    default:
      break;
  }
  return 0;
}

namespace {

void ResetBox(CBoundBox* box) { UpdatePointBounds(0, nullptr, 0, box); }
void Extend(CBoundBox* box, const FPoint& p) { UpdatePointBounds(1, &p, 1, box); }
void BoundPoints(CBoundBox* box, const float* points, int count) {
  UpdatePointBounds(2, reinterpret_cast<const FPoint*>(points), count, box);
}

FPoint OnArc(const float* arc, double angle) {
  FPoint p;
  OffsetPointPolar({arc[0], arc[1]}, arc[2], static_cast<float>(angle), &p);
  return p;
}

void ArcBounds(const float* arc, CBoundBox* box) {
  if (arc[2] < 0.001f) {
    BoundPoints(box, arc, 1);
    return;
  }
  double start = arc[3], end = arc[4];
  if (end <= start) end += 360;  // equal angles: the full circle
  ResetBox(box);
  Extend(box, OnArc(arc, start));
  // Every quarter point up to the end; a sweep of at most 360 passes five of them.
  double a = start;
  for (int step = 0; step < 6 && std::fabs(a - end) >= 0.01; ++step) {
    double next = std::trunc((a + 90 + 0.01) / 90) * 90;
    if (end <= next) next = end;
    Extend(box, OnArc(arc, next));
    a = next;
  }
  Extend(box, OnArc(arc, end));
}

int GlyphCount(const void* text) {
  const char* chars = static_cast<const char*>(text) + rec::kTextChars;
  int length = static_cast<int>(strnlen(chars, rec::kTextCharsSize));
  int16_t pos = 0, glyph = 0;
  int n = 0;
  while (n < 1000) {
    GetStrokeCharCode(chars, &pos, length, &glyph);
    if (glyph == -1) break;
    ++n;
  }
  return n;
}

void TextBounds(const float* anchor, const void* text, CBoundBox* box) {
  const int n = GlyphCount(text);
  const double h = Get<float>(text, rec::kTextHeight);
  const int q = Get<int16_t>(text, rec::kTextQuarter);
  const int ha = Get<int16_t>(text, rec::kTextHAlign), va = Get<int16_t>(text, rec::kTextVAlign);
  const double w = q == 0 ? n * h : 2 * h;
  const double ht = q == 0 ? h : n * h;
  const double qh = q * h;
  double left, right, bottom, top;
  switch (ha) {
    case 2: left = qh / 2 - w / 2, right = w / 2; break;
    case 3: left = qh - w, right = qh / 2; break;
    default: left = 0, right = w - qh / 2; break;
  }
  switch (va) {
    case 2: bottom = qh / 2 - ht / 2, top = ht / 2 + qh; break;
    case 3: bottom = 1.75 * qh, top = 2 * qh + ht; break;
    default: bottom = -ht - 3 * qh / 4, top = -qh / 4; break;
  }
  if (q == 0) bottom -= h / 8;
  double angle = q * 90.0 + Get<float>(text, rec::kTextAngle) + Get<float>(text, rec::kTextAngle2);
  if (q == 1) angle -= 90;
  const FPoint corners[4] = {{float(left), float(bottom)}, {float(right), float(bottom)},
                             {float(right), float(top)}, {float(left), float(top)}};
  ResetBox(box);
  for (const FPoint& c : corners) {
    FPoint p;
    RotatePoint({0, 0}, static_cast<float>(angle), c, &p);
    Extend(box, {p.x + anchor[0], p.y + anchor[1]});
  }
}

// Extends the box from the start along the direction at the given length (only the
// start when that point lies within 0.001 of it).
void ExtendAlongArm(CBoundBox* box, const FPoint& start, const FPoint& direction, float length) {
  SegmentRecord seg;
  MakeSegment(start, {start.x + direction.x, start.y + direction.y}, &seg);
  FPoint end;
  PointAtDistanceFromNearerEnd(seg, start, length, &end);
  Extend(box, start);
  if (geom::Dist(start, end) >= 0.001) Extend(box, end);
}

void MarkBounds(const float* points, const void* mark, CBoundBox* box) {
  if (Get<int16_t>(mark, rec::kMarkArm1) > 0) {
    ResetBox(box);
    ExtendAlongArm(box, {points[0], points[1]}, GetPoint(mark, rec::kMarkV1), Get<float>(mark, rec::kMarkLen1));
  }
  if (Get<int16_t>(mark, rec::kMarkArm2) >= 1)
    ExtendAlongArm(box, GetPoint(mark, rec::kMarkP2), GetPoint(mark, rec::kMarkV2), Get<float>(mark, rec::kMarkLen2));
}

// A symbol drawn from its elements, stretched from their joint box onto the frame of
// the symbol's vector at its point.
void StretchedSymbolBounds(const FPoint& p, const void* symbol, CBoundBox* box) {
  const char* elements = static_cast<const char*>(symbol) + rec::kSymElements;
  const int n = std::clamp<int>(Get<int16_t>(symbol, rec::kSymCount), 0, rec::kSymElementMax);
  auto fits = [&](int k) {
    const char* e = elements + k * rec::kSymElementSize;
    return FitsSlot(Get<int16_t>(e, rec::kElemType), e + rec::kElemData, rec::kElemGeomFloats);
  };
  CBoundBox joint;
  ResetBox(&joint);
  for (int k = 0; k < n; ++k) {
    if (!fits(k)) continue;
    const char* e = elements + k * rec::kSymElementSize;
    CBoundBox own;
    ResetBox(&own);
    CalcElementBounds(Get<int16_t>(e, rec::kElemType), reinterpret_cast<const float*>(e + rec::kElemGeom),
                      e + rec::kElemData, &own);
    const FPoint corners[2] = {{own.xmin, own.ymin}, {own.xmax, own.ymax}};
    UpdatePointBounds(1, corners, 2, &joint);
  }
  const FPoint v = GetPoint(symbol, rec::kSymVector);
  const float length = static_cast<float>(geom::Length(v.x, v.y));
  const float half = (joint.ymax - joint.ymin) / 2;
  const float from[2][2] = {{joint.xmin, joint.ymin}, {joint.xmax, joint.ymax}};
  const float onto[2][2] = {{p.x, p.y - half}, {p.x + length, p.y + half}};
  const float pp[2] = {p.x, p.y}, along[2] = {p.x + length, p.y}, tip[2] = {p.x + v.x, p.y + v.y};
  ResetBox(box);
  for (int k = 0; k < n; ++k) {
    if (!fits(k)) continue;
    const char* e = elements + k * rec::kSymElementSize;
    const int type = Get<int16_t>(e, rec::kElemType);
    float geom[rec::kElemGeomFloats];
    char data[rec::kTextSize];
    memcpy(geom, e + rec::kElemGeom, sizeof geom);
    memcpy(data, e + rec::kElemData, sizeof data);
    TransformElementGeometry(5, 3, from[0], from[1], onto[0], onto[1], type, geom, data);
    TransformElementGeometry(5, 2, pp, along, pp, tip, type, geom, data);
    // The first two points; elements of one point (a point, an arc's centre, a
    // text's anchor) give that one.
    const bool two = type == kGeomLine || type == kGeomSmoothCurve || type == kGeomPolyline;
    const int count = type == kGeomSmoothCurve || type == kGeomPolyline ? std::min(CountOf(data), 2) : (two ? 2 : 1);
    UpdatePointBounds(1, reinterpret_cast<const FPoint*>(geom), count, box);
  }
}

void SymbolBounds(const float* points, const void* symbol, CBoundBox* box) {
  const FPoint p{points[0], points[1]};
  const FPoint v = GetPoint(symbol, rec::kSymVector);
  switch (Get<uint8_t>(symbol, rec::kSymStyle)) {
    case 2: {
      const FPoint ends[2] = {p, {p.x + v.x, p.y + v.y}};
      UpdatePointBounds(2, ends, 2, box);
      break;
    }
    case 3:
      StretchedSymbolBounds(p, symbol, box);
      break;
    default: {
      const float s = Get<float>(symbol, rec::kSymSize) / 2;
      const FPoint corners[2] = {{p.x - s, p.y - s}, {p.x + s, p.y + s}};
      UpdatePointBounds(2, corners, 2, box);
    }
  }
}

void FillBounds(const float* points, const void* fill, CBoundBox* box) {
  BoundPoints(box, points, 1);
  const int style = FillStyle(fill);
  int perLine = style == 0 || style == 3 || style == 4 ? 2 : (style == 1 || style == 2 ? 1 : 0);
  if (perLine == 0) return;
  const int items = std::clamp<int>(Get<int16_t>(fill, rec::kFillItemCount), 0, rec::kFillItemMax);
  for (int k = 0; k < items; ++k) {
    size_t at = rec::kFillItems + k * rec::kFillItemSize;
    Extend(box, GetPoint(fill, at));
    if (perLine == 2) Extend(box, GetPoint(fill, at + 8));
  }
}

void CurveBounds(const float* points, const void* data, CBoundBox* box) {
  const int n = CountOf(data);
  if (n < 1) return;
  std::vector<FPoint> smooth(static_cast<size_t>(n) * 8);
  int count = 0;
  if (SmoothCurve(3, reinterpret_cast<const FPoint*>(points), n, smooth.data(), &count) != 0)
    return;
  UpdatePointBounds(2, smooth.data(), count, box);
}

}  // namespace

void CalcElementBounds(int type, const float* points, const void* data, CBoundBox* box) {
  if (!points) return;
  switch (type) {
    case kGeomPoint: BoundPoints(box, points, 1); break;
    case kGeomLine: case kGeomDrawingBlock: BoundPoints(box, points, 2); break;
    case kGeomPieceAttributes: case kGeomPicture: BoundPoints(box, points, 3); break;
    case kGeomPolyline: BoundPoints(box, points, CountOf(data)); break;
    case kGeomArc: ArcBounds(points, box); break;
    case kGeomSmoothCurve: CurveBounds(points, data, box); break;
    case kGeomText: if (data) TextBounds(points, data, box); break;
    case kGeomTwoArmMark: if (data) MarkBounds(points, data, box); break;
    case kGeomSymbol: if (data) SymbolBounds(points, data, box); break;
    case kGeomFill: if (data) FillBounds(points, data, box); break;
    default: break;
  }
}
