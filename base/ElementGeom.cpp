/*
 * Moves, turns, mirrors and scales drawing elements kept as a float array of points plus a raw
 * record, and works out their bounding boxes. TransformElementGeometry has MakeMap turn the
 * operation, mode and arguments into a PointMap, runs the points through it, then corrects the
 * angles, sizes and vectors that the type keeps beside its points. Fills and blocks send their
 * nested elements back through it by way of Args. CalcElementBounds picks a box routine by type,
 * and a stretched symbol uses both halves: copies of its elements are transformed, then measured.
 */
#include "base/ElementGeom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/BoundBox.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/GlyphReader.h"
#include "base/SmoothCurve.h"
#include "base/RecordLayout.h"

namespace {

// Records are kept as stored (little-endian) and read field by field.
const uint8_t* Bytes(const void* data) { return static_cast<const uint8_t*>(data); }
uint8_t* Bytes(void* data) { return static_cast<uint8_t*>(data); }
int GetI16(const void* data, size_t at) { return RecI16(Bytes(data), at); }
float GetF32(const void* data, size_t at) { return RecF32(Bytes(data), at); }
void PutI16(void* data, size_t at, int v) { RecSetI16(Bytes(data), at, static_cast<int16_t>(v)); }
void PutF32(void* data, size_t at, double v) { RecSetF32(Bytes(data), at, static_cast<float>(v)); }

FPoint GetPoint(const void* data, size_t at) { return {GetF32(data, at), GetF32(data, at + 4)}; }
void PutPoint(void* data, size_t at, const FPoint& p) {
  PutF32(data, at, p.x);
  PutF32(data, at + 4, p.y);
}

// A null argument reads as the origin here and as 0 in Val, so a caller can pass null for what a
// variant does not use, as MirrorPointAcross does. Pt reads two floats, so a pointer to a single
// value must go through Val.
FPoint Pt(const float* p) { return p ? FPoint{p[0], p[1]} : FPoint{}; }
float Val(const float* p) { return p ? p[0] : 0.0f; }

double AngleRad(const FPoint& from, const FPoint& to) {
  float a = 0;
  CalcSegmentAngle(from, to, &a);
  return a;
}

// The fill's style decides which of its parts take part ("placement code").
int FillStyle(const void* fill) { return GetI16(fill, FillRec::kStyle) % 10; }

// The count is the 16-bit value at the start of the record. A null record or a negative count
// gives 0, so loops over the points do nothing.
int CountOf(const void* data) { return data ? std::max<int>(GetI16(data, 0), 0) : 0; }

// How many points the transform moves for the type, or -1 for a type without a rule.
int TransformedPointCount(int type, const void* data) {
  // Counts the points that go through the map, not the floats stored: an arc has 1, its centre,
  // because its radius and angles are corrected separately, and a symbol has 2, its point and the
  // end of its vector. MakeMap uses the count too, to decide whether a reference pair without a
  // direction matters.
  switch (type) {
    case kGeomPoint: case kGeomArc: case kGeomText: case kGeomFill: return 1;
    case kGeomLine: case kGeomSymbol: case kGeomDrawBlock: return 2;
    case kGeomPieceInfo: case kGeomPicture: return 3;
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
    // A smooth curve needs two floats more than a polyline, for the trim cell after its control
    // points: 5 points take 12 floats, against 10 for a polyline. The count comes from the nested
    // record itself, so it has to be checked before the transform walks a slot of fixed size.
    case kGeomSmoothCurve: return 2 * CountOf(data) + 2 <= floats;
    case kGeomPolyline: return 2 * CountOf(data) <= floats;
    default: return false;
  }
}

// One operation as a map of points, with what it does to angles and sizes.
struct PointMap {
  // MakeMap fills this in once. op picks the formula in Apply, while the flags tell the code for
  // each type which stored angles and sizes to correct. No operation sets both rotates and
  // mirrors, so the corrections for the two never add up.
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
        const FPoint q = Turn(p);
        return op == 2 ? q : Shift(q);
      }
      case 4: {
        // v is the signed distance from the axis, and taking off twice that along (a, b) reflects
        // the point, which needs (a, b) to be of unit length. With the axis x = 3, that is a = 1,
        // b = 0, c = 3, the point (5, 7) has v = 2 and lands on (1, 7).
        double v = double(axis.a) * p.x + double(axis.b) * p.y - axis.c;
        return {static_cast<float>(p.x - 2 * v * axis.a), static_cast<float>(p.y - 2 * v * axis.b)};
      }
      default: {
        // Operation 5. The per-axis form carries a onto the target and stretches x and y
        // separately: with a = (1, 1), target = (10, 10) and fx = 2, the point (3, 1) goes to (14,
        // 10). The uniform form scales about a, and only when it also turns does it move on to the
        // target.
        if (perAxis)
          return {static_cast<float>((double(p.x) - a.x) * fx + target.x),
                  static_cast<float>((double(p.y) - a.y) * fy + target.y)};
        FPoint q{static_cast<float>(a.x + (double(p.x) - a.x) * factor),
                 static_cast<float>(a.y + (double(p.y) - a.y) * factor)};
        if (!rotates) return q;
        return Shift(Turn(q));
      }
    }
  }
  // RotatePoint about a by `rotation`, with the cosine and sine worked out once for all
  // the points of a shape rather than once a point (the same values, the same sums).
  FPoint Turn(const FPoint& p) const {
    // The cosine and sine are kept for the rotation they were worked out from, and a new rotation
    // works them out again. The centre is no part of the key, as it only enters the sums below.
    // This writes to the object from a const method, so threads must not share one map unguarded.
    if (!turnKnown || turnFor != rotation) {
      const double r = rotation * geom::kDegToRad;
      turnCos = std::cos(r), turnSin = std::sin(r);
      turnFor = rotation, turnKnown = true;
    }
    const double px = static_cast<double>(p.x) - a.x;
    const double py = static_cast<double>(p.y) - a.y;
    return geom::MakePoint(a.x + px * turnCos - py * turnSin, a.y + px * turnSin + py * turnCos);
  }
  mutable bool turnKnown = false;
  mutable float turnFor = 0;
  mutable double turnCos = 1, turnSin = 0;
  // Moves a onto the target.
  FPoint Shift(const FPoint& q) const {
    return {static_cast<float>(q.x + (double(target.x) - a.x)), static_cast<float>(q.y + (double(target.y) - a.y))};
  }
};

// The transform returns 0 for kRefused and -1 for kFailed. Either way the element is untouched,
// because the map is made before the first point is written.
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
          // A move by pd at a right angle to A-B. For a direction of (1, 0) and a distance of 5 it
          // is (0, 5), and the point C turns it into (0, -5) when SideOfSegment gives -1 for it.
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
          // The move has a single component, and a tie goes to y: from (0, 0) to (3, -4) with v =
          // 10 it is (0, -10). When A and B coincide there is no move at all.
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
          // Both arms of the angle need a length, or they have no direction to measure. With A-B
          // at 30 degrees and A-C at 100 the turn is 70.
          if (geom::Dist(A, B) < 0.001 || geom::Dist(A, C) < 0.001) return Setup::kRefused;
          m->rotation = static_cast<float>((AngleRad(A, C) - AngleRad(A, B)) * geom::kRadToDeg);
          return Setup::kDone;
        }
        case 4: {
          const FPoint B = Pt(pb);
          // The turn is given by the chord that B travels on its circle about A. With a radius of
          // 10 and a chord of 10, half is 5, the arcsine of 0.5 is 30 degrees and the turn is 60.
          // A chord longer than the diameter is refused, since the arcsine has no value there.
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
      // The operation lays A-B along C-D with A on C. Pairs shorter than 0.001 give no usable
      // direction, which is grounds for refusal only when the element has more than one point to
      // move.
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
      // Mirroring sends a direction g to twice the axis angle minus g, so the doubled angle is
      // what the arcs, texts and fills need: across a vertical axis, 180 - 30 = 150.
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
        // An element of one point gets this far even with a reference pair of no length, and the
        // fallback of 1 avoids dividing by a length near zero.
        m->factor = ab > 0.01 ? cd / ab : 1;
        if (mode == 2) {
          m->rotates = true;
          m->rotation = static_cast<float>((AngleRad(C, D) - AngleRad(A, B)) * geom::kRadToDeg);
          m->target = C;
        } else if (mode == 3) {
          m->perAxis = true;
          m->target = C;
          double bx = double(B.x) - A.x, by = double(B.y) - A.y, dx = double(D.x) - C.x, dy = double(D.y) - C.y;
          // An axis on which either pair has no extent falls back on the uniform factor. With A-B
          // from (0, 0) to (10, 0) and C-D from (0, 0) to (20, 0), fx is 2 and fy takes the
          // factor, also 2. Either can be negative where the pairs run opposite ways, while factor
          // stays positive for radii and heights.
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
  // s1 and s2 tell whether the text reads upright before and after mirroring, that is, whether its
  // angle is within 90 degrees of zero. If that changed, half a turn puts it right: 30 across a
  // vertical axis gives 150, which would read upside down, so the result is 330. The result may be
  // negative or over 180.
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
  // Takes off or adds a single turn: 370 becomes 10 and -30 becomes 330, while 360 stays 360.
  if (a < 0) return a + 360;
  if (a > 360) return a - 360;
  return a;
}

void StepAngleAt(void* data, size_t at) { PutF32(data, at, StepAngle(GetF32(data, at))); }

// The arguments of the running call, kept so that nested elements can go through the whole
// transform again. Each nested call builds its own map, since its type and point count differ. The
// recursion stops one level down: only lines and types that FitsSlot accepts are passed on, and
// none of those calls back here.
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
  // Scaling without a turn leaves the fill's lines as they are; a move, a turn, a mirror and a
  // scale with a turn carry them along. Each line is copied into a float array and back, because
  // it sits in the record as plain bytes.
  const bool planeScale = m.scales && !m.rotates;
  if (!planeScale) {
    int items = std::clamp<int>(GetI16(fill, FillRec::kItemCount), 0, FillRec::kMaxItems);
    for (int k = 0; k < items; ++k) {
      float line[4];
      size_t at = FillRec::kItems + k * FillRec::kItemSize;
      memcpy(line, static_cast<char*>(fill) + at, sizeof line);
      args.Call(kGeomLine, line, nullptr);
      memcpy(static_cast<char*>(fill) + at, line, sizeof line);
    }
  }
  if (m.rotates) {
    for (size_t at : {FillRec::kRotation, FillRec::kAngles, FillRec::kAngles + 4})
      PutF32(fill, at, GetF32(fill, at) + m.rotation);
    char* symbol = static_cast<char*>(fill) + FillRec::kSymbol;
    if (style != 0 && GetI16(symbol, SymbolRec::kSetMarker) != 0) {
      // A vector has no position, so the images of the origin and of its tip are subtracted, which
      // cancels the centre and the shift and leaves the turn and any scale. Turned by 90 degrees,
      // (1, 0) becomes (0, 1) whatever the centre.
      FPoint v = GetPoint(symbol, SymbolRec::kVector);
      FPoint o = m.Apply({0, 0}), e = m.Apply(v);
      PutPoint(symbol, SymbolRec::kVector, {e.x - o.x, e.y - o.y});
    }
    if (style == 2) {
      int n = std::clamp<int>(GetI16(symbol, SymbolRec::kCount), 0, SymbolRec::kMaxElements);
      for (int k = 0; k < n; ++k) {
        char* element = symbol + SymbolRec::kElements + k * SymElem::kSize;
        int type = GetI16(element, SymElem::kType);
        if (!FitsSlot(type, element + SymElem::kData, SymElem::kGeometryFloats)) continue;
        float geom[SymElem::kGeometryFloats];
        memcpy(geom, element + SymElem::kGeometry, sizeof geom);
        args.Call(type, geom, element + SymElem::kData);
        memcpy(element + SymElem::kGeometry, geom, sizeof geom);
      }
    }
  }
  if (m.mirrors) {
    // The two families swap places as they are mirrored, and their texts swap with them, so that
    // each text stays with its own angle. Both angles have to be read before either is written.
    float a0 = GetF32(fill, FillRec::kAngles), a1 = GetF32(fill, FillRec::kAngles + 4);
    PutF32(fill, FillRec::kAngles, UprightMirror(a1, m.axisTwice));
    PutF32(fill, FillRec::kAngles + 4, UprightMirror(a0, m.axisTwice));
    char t0[FillRec::kTextRoom];
    char* p0 = static_cast<char*>(fill) + FillRec::kFamilyText0;
    char* p1 = static_cast<char*>(fill) + FillRec::kFamilyText1;
    memcpy(t0, p0, sizeof t0);
    memcpy(p0, p1, sizeof t0);
    memcpy(p1, t0, sizeof t0);
  }
  if (m.rotates || m.mirrors) {
    StepAngleAt(fill, FillRec::kAngles);
    StepAngleAt(fill, FillRec::kAngles + 4);
  }
}

void TransformBlockParts(const Args& args, const PointMap& m, void* block) {
  float angle = GetF32(block, DrawBlock::kAngle);
  int16_t mirrored = GetI16(block, DrawBlock::kMirror);
  // A mirrored block counts its angle the other way round: turning by 10 takes 30 to 40 on a plain
  // block and to 20 on a mirrored one.
  if (m.rotates) angle = mirrored == 0 ? angle + m.rotation : angle - m.rotation;
  if (m.mirrors) {
    double g = angle > 180 ? angle - 360.0 : angle;
    double t = std::fmod(m.axisTwice - g, 360.0);
    if (t > 180) t -= 360;
    angle = static_cast<float>(t + angle);
    PutI16(block, DrawBlock::kMirror, mirrored == 0 ? 1 : 0);
  }
  if (m.rotates || m.mirrors) PutF32(block, DrawBlock::kAngle, StepAngle(angle));
  // A turn or a mirror is kept in the block's own angle and flag, so the sub-records are rewritten
  // only when the operation scales. A sub-record whose geometry would not fit its slot is passed
  // over and stays as it was.
  if (m.scales) {
    int n = std::clamp(RecI32(Bytes(block), DrawBlock::kCount), 0, DrawBlock::kMaxSubRecords);
    for (int k = 0; k < n; ++k) {
      char* sub = static_cast<char*>(block) + DrawBlock::kHeaderSize + size_t(k) * DrawBlock::kSubSize;
      int type = GetI16(sub, 0);
      if (!FitsSlot(type, sub + DrawBlock::kSubData, DrawBlock::kSubGeometryFloats)) continue;
      float geom[DrawBlock::kSubGeometryFloats];
      memcpy(geom, sub + DrawBlock::kSubGeometry, sizeof geom);
      args.Call(type, geom, sub + DrawBlock::kSubData);
      memcpy(sub + DrawBlock::kSubGeometry, geom, sizeof geom);
    }
  }
}

}  // namespace

FPoint MirrorPointAcross(const FPoint& p, const FPoint& a, const FPoint& b) {
  float q[2] = {p.x, p.y};
  // Relies on y following x directly in FPoint, as the transform reads two floats from each
  // pointer. If no line can be made of a and b, the transform stops before moving anything and p
  // comes back as given.
  TransformElementGeometry(4, 3, &a.x, &b.x, nullptr, nullptr, kGeomPoint, q, nullptr);
  return FPoint{q[0], q[1]};
}

int16_t TransformElementGeometry(int operation, int mode, const float* a, const float* b, const float* c,
                                 const float* d, int type, float* points, void* data) {
  const int n = TransformedPointCount(type, data);
  if (n < 0 || !points) return 0;
  // Every type but points, lines, arcs and pictures reads its count or record.
  const bool needsData = !(type == kGeomPoint || type == kGeomLine || type == kGeomArc || type == kGeomPicture);
  if (needsData && !data) return 0;

  PointMap m;
  switch (MakeMap(operation, mode, a, b, c, d, n, &m)) {
    case Setup::kFailed: return -1;
    case Setup::kRefused: return 0;
    case Setup::kDone: break;
  }

  // Marks and symbols keep all but their first point as vectors: their end points are
  // moved in a small scratch copy and written back. Every other type's points are moved
  // where they are (no allocation: this runs for every shape of every placed piece).
  if (type == kGeomTwoArmMark) {
    // All four points are read before anything is written, since the record is both source and
    // destination. Each vector is rebuilt from its moved end and its own moved start. With the
    // point (10, 10) and the vector (5, 0) turned by 90 degrees about the origin, the point goes
    // to (-10, 10), the end to (-10, 15) and the vector becomes (0, 5).
    const FPoint p1{points[0], points[1]}, v1 = GetPoint(data, Mark37Rec::kV1);
    const FPoint p2 = GetPoint(data, Mark37Rec::kP2), v2 = GetPoint(data, Mark37Rec::kV2);
    FPoint pts[4] = {p1, {p1.x + v1.x, p1.y + v1.y}, p2, {p2.x + v2.x, p2.y + v2.y}};
    for (FPoint& p : pts) p = m.Apply(p);
    points[0] = pts[0].x, points[1] = pts[0].y;
    PutPoint(data, Mark37Rec::kV1, {pts[1].x - pts[0].x, pts[1].y - pts[0].y});
    PutPoint(data, Mark37Rec::kP2, pts[2]);
    PutPoint(data, Mark37Rec::kV2, {pts[3].x - pts[2].x, pts[3].y - pts[2].y});
  } else if (type == kGeomSymbol) {
    const FPoint p{points[0], points[1]}, v = GetPoint(data, SymbolRec::kVector);
    FPoint pts[2] = {p, {p.x + v.x, p.y + v.y}};
    for (FPoint& q : pts) q = m.Apply(q);
    points[0] = pts[0].x, points[1] = pts[0].y;
    PutPoint(data, SymbolRec::kVector, {pts[1].x - pts[0].x, pts[1].y - pts[0].y});
  } else {
    for (int i = 0; i < n; ++i) {
      const FPoint q = m.Apply(FPoint{points[2 * i], points[2 * i + 1]});
      points[2 * i] = q.x, points[2 * i + 1] = q.y;
    }
  }

  const Args args{operation, mode, a, b, c, d};
  switch (type) {
    case kGeomArc: {
      float& radius = points[2];
      float& start = points[3];
      float& end = points[4];
      if (m.scales) radius = static_cast<float>(radius * m.factor);
      if (m.rotates) start += m.rotation, end += m.rotation;
      // Mirroring reverses the sweep, so the old end becomes the new start; s keeps the old start,
      // which the next line overwrites. An arc from 0 to 90 across a vertical axis runs from 90 to
      // 180.
      if (m.mirrors) {
        float s = start;
        start = static_cast<float>(m.axisTwice - end);
        end = static_cast<float>(m.axisTwice - s);
      }
      // Stepping back can bring the two ends of a full circle together: 0 to 360 turned by 30 is
      // 30 to 390, then 30 to 30. Rounding may leave them slightly apart, which would read as a
      // tiny arc or a nearly full one, so they are set equal.
      if (m.rotates || m.mirrors) {
        start = StepAngle(start);
        end = StepAngle(end);
        if (std::fabs(start - end) < 0.005f) start = end = 0;  // a full circle
      }
      break;
    }
    case kGeomSmoothCurve:
      // The trim cell right after the last control point holds distances along the curve, so only
      // a scale changes it. The caller's array must therefore have 2n + 2 floats.
      if (m.scales) {
        points[2 * n] = static_cast<float>(points[2 * n] * m.factor);
        points[2 * n + 1] = static_cast<float>(points[2 * n + 1] * m.factor);
      }
      break;
    case kGeomText: {
      float angle = GetF32(data, TextRec::kAngle);
      if (m.rotates) angle += m.rotation;
      if (m.mirrors) angle = UprightMirror(angle, m.axisTwice);
      if (m.rotates || m.mirrors) PutF32(data, TextRec::kAngle, StepAngle(angle));
      if (m.scales) PutF32(data, TextRec::kHeight, static_cast<float>(GetF32(data, TextRec::kHeight) * m.factor));
      break;
    }
    case kGeomPieceInfo:
      if (m.mirrors) PutF32(data, PieceRec::kAngle, UprightMirror(GetF32(data, PieceRec::kAngle), m.axisTwice));
      break;
    case kGeomFill:
      TransformFillParts(args, m, data);
      break;
    case kGeomDrawBlock:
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

// arc holds the centre, the radius, and the start and end angles in degrees, in the order in which
// the transform's arc case uses them.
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
  // A circle is widest at its quarter points, so those inside the sweep and the two ends settle
  // the box. From 30 to 200 the loop visits 90, 180 and then 200, where it stops. The 0.01 makes a
  // start just short of a quarter point count as being on it, and the limit of six steps ends the
  // loop in any case.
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
  const char* chars = static_cast<const char*>(text) + TextRec::kText;
  // The length is limited to the field, so a text that fills it without a terminator is not read
  // past its end. The loop ends at the glyph code -1 or after 1000 glyphs.
  int length = static_cast<int>(strnlen(chars, TextRec::kTextRoom));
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
  const double h = GetF32(text, TextRec::kHeight);
  const int q = GetI16(text, TextRec::kQuarterTurn);
  const int ha = GetI16(text, TextRec::kHAlign), va = GetI16(text, TextRec::kVAlign);
  // Without a quarter turn the text is a row n heights wide and one high; otherwise it is a column
  // two heights wide and n high. Four glyphs of height 10 take 40 by 10, or 20 by 40. qh is 0 for
  // the row, which reduces the alignment cases below to plain left, centre or right and top,
  // middle or bottom.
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
  // A row reaches an eighth of its height lower: with height 10 and the default alignment, it runs
  // from -11.25 to 0.
  if (q == 0) bottom -= h / 8;
  // For q = 1 the 90 degrees cancel out, as w and ht already describe the column, and only the two
  // stored angles turn it. The corners are turned about the origin and then moved to the anchor,
  // so the alignment offsets turn with the text.
  double angle = q * 90.0 + GetF32(text, TextRec::kAngle) + GetF32(text, TextRec::kAngle2);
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
  // The vector gives only the direction; the reach comes from length. Measuring from the start,
  // which is itself an end of the segment, makes the distance run towards the other end.
  SegmentRecord seg;
  MakeSegment(start, {start.x + direction.x, start.y + direction.y}, &seg);
  FPoint end;
  PointAtDistanceFromNearerEnd(seg, start, length, &end);
  Extend(box, start);
  if (geom::Dist(start, end) >= 0.001) Extend(box, end);
}

void MarkBounds(const float* points, const void* mark, CBoundBox* box) {
  if (GetI16(mark, Mark37Rec::kArm1) > 0) {
    ResetBox(box);
    ExtendAlongArm(box, {points[0], points[1]}, GetPoint(mark, Mark37Rec::kV1), GetF32(mark, Mark37Rec::kLength1));
  }
  if (GetI16(mark, Mark37Rec::kArm2) >= 1)
    ExtendAlongArm(box, GetPoint(mark, Mark37Rec::kP2), GetPoint(mark, Mark37Rec::kV2), GetF32(mark, Mark37Rec::kLength2));
}

// A symbol drawn from its elements, stretched from their joint box onto the frame of
// the symbol's vector at its point.
void StretchedSymbolBounds(const FPoint& p, const void* symbol, CBoundBox* box) {
  const char* elements = static_cast<const char*>(symbol) + SymbolRec::kElements;
  const int n = std::clamp<int>(GetI16(symbol, SymbolRec::kCount), 0, SymbolRec::kMaxElements);
  // Both passes use this same test, so an element left out of the joint box is left out of the
  // final box too.
  auto fits = [&](int k) {
    const char* e = elements + k * SymElem::kSize;
    return FitsSlot(GetI16(e, SymElem::kType), e + SymElem::kData, SymElem::kGeometryFloats);
  };
  CBoundBox joint;
  ResetBox(&joint);
  for (int k = 0; k < n; ++k) {
    if (!fits(k)) continue;
    const char* e = elements + k * SymElem::kSize;
    CBoundBox own;
    ResetBox(&own);
    float geom[SymElem::kGeometryFloats];
    memcpy(geom, e + SymElem::kGeometry, sizeof geom);
    CalcElementBounds(GetI16(e, SymElem::kType), geom, e + SymElem::kData, &own);
    const FPoint corners[2] = {{own.xmin, own.ymin}, {own.xmax, own.ymax}};
    UpdatePointBounds(1, corners, 2, &joint);
  }
  const FPoint v = GetPoint(symbol, SymbolRec::kVector);
  const float length = static_cast<float>(geom::Length(v.x, v.y));
  const float half = (joint.ymax - joint.ymin) / 2;
  const float from[2][2] = {{joint.xmin, joint.ymin}, {joint.xmax, joint.ymax}};
  // The frame lies flat along x from p, as long as the vector and as high as the joint box,
  // centred on p. With a joint box of (0, 0) to (4, 2), p = (10, 10) and v = (0, 8), it runs from
  // (10, 9) to (18, 11), so x is stretched by 2 and y is kept.
  const float onto[2][2] = {{p.x, p.y - half}, {p.x + length, p.y + half}};
  const float pp[2] = {p.x, p.y}, along[2] = {p.x + length, p.y}, tip[2] = {p.x + v.x, p.y + v.y};
  ResetBox(box);
  for (int k = 0; k < n; ++k) {
    if (!fits(k)) continue;
    const char* e = elements + k * SymElem::kSize;
    const int type = GetI16(e, SymElem::kType);
    float geom[SymElem::kGeometryFloats];
    char data[TextRec::kSize];
    memcpy(geom, e + SymElem::kGeometry, sizeof geom);
    memcpy(data, e + SymElem::kData, sizeof data);
    // The stretch comes first, while the elements still lie along x; after the turn it would act
    // across the wrong directions. In the example above, (4, 1) goes to (18, 10) and the turn of
    // 90 degrees about p takes it to (10, 18). Both calls write to geom and data, which is why
    // these are copies.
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
  const FPoint v = GetPoint(symbol, SymbolRec::kVector);
  // The style is read as a single byte. Style 2 is boxed by the point and the end of its vector,
  // and the default by a square about the point: size 6 at (10, 10) gives (7, 7) to (13, 13).
  switch (Bytes(symbol)[SymbolRec::kStyle]) {
    case 2: {
      const FPoint ends[2] = {p, {p.x + v.x, p.y + v.y}};
      UpdatePointBounds(2, ends, 2, box);
      break;
    }
    case 3:
      StretchedSymbolBounds(p, symbol, box);
      break;
    default: {
      const float s = GetF32(symbol, SymbolRec::kSizeValue) / 2;
      const FPoint corners[2] = {{p.x - s, p.y - s}, {p.x + s, p.y + s}};
      UpdatePointBounds(2, corners, 2, box);
    }
  }
}

void FillBounds(const float* points, const void* fill, CBoundBox* box) {
  BoundPoints(box, points, 1);
  const int style = FillStyle(fill);
  // How many ends of each stored line count towards the box: both for styles 0, 3 and 4, the first
  // alone for 1 and 2. With any other style the box covers just the fill's own point.
  int perLine = style == 0 || style == 3 || style == 4 ? 2 : (style == 1 || style == 2 ? 1 : 0);
  if (perLine == 0) return;
  const int items = std::clamp<int>(GetI16(fill, FillRec::kItemCount), 0, FillRec::kMaxItems);
  for (int k = 0; k < items; ++k) {
    size_t at = FillRec::kItems + k * FillRec::kItemSize;
    Extend(box, GetPoint(fill, at));
    if (perLine == 2) Extend(box, GetPoint(fill, at + 8));
  }
}

void CurveBounds(const float* points, const void* data, CBoundBox* box) {
  const int n = CountOf(data);
  if (n < 1) return;
  // Room for eight points per control point, so 10 control points get 80. The box is taken from
  // the smoothed course rather than the control points, and stays untouched without points or when
  // smoothing fails.
  std::vector<FPoint> smooth(static_cast<size_t>(n) * 8);
  int count = 0;
  if (SmoothCurve(3, reinterpret_cast<const FPoint*>(points), n, smooth.data(), &count) != 0)
    return;
  UpdatePointBounds(2, smooth.data(), count, box);
}

}  // namespace

void CalcElementBounds(int type, const float* points, const void* data, CBoundBox* box) {
  // Null points, an unknown type, or a missing record for a text, mark, symbol or fill leave the
  // box as the caller passed it, so it should hold something meaningful beforehand.
  if (!points) return;
  switch (type) {
    case kGeomPoint: BoundPoints(box, points, 1); break;
    case kGeomLine: case kGeomDrawBlock: BoundPoints(box, points, 2); break;
    case kGeomPieceInfo: case kGeomPicture: BoundPoints(box, points, 3); break;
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
