// Flattening of notches (two ends, kinds 1 to 4, mouths cut at the edge element) and
// symbols (stroke items, stored primitives placed at a reference point or stretched).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "base/ElementGeom.h"
#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "draw/FlattenParts.h"
#include "draw/FlattenShape.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"

namespace {

// The notch record's fields by end (0 at the net line, 1 at the seam line).
constexpr size_t kNotchKind[2] = {2, 4};
// Two values matter here: 1 cuts the mouths at the edge element, 4 lets the net-line end borrow
// the seam-line kind. Other values draw both ends as recorded.
constexpr size_t kNotchLinkMode = 6;
constexpr size_t kNotchSeamPoint = 16;
constexpr size_t kNotchDirection[2] = {24, 32};
constexpr size_t kNotchDepth[2] = {40, 44};
constexpr size_t kNotchWidth[2] = {48, 52};
constexpr size_t kNotchEdgeId = 56;
constexpr int16_t kTrimMouths = 1;
constexpr int16_t kBorrowSeamKind = 4;

// Symbol stroke items: kind, an unread byte, the fixed-size flag, then a, b, c.
constexpr size_t kItemFixed = 3;
constexpr size_t kItemA = 4, kItemB = 8, kItemC = 12;
constexpr float kRadToDeg = 57.29578f;
constexpr float kStretchFit = 1.0f;
constexpr float kThroughTolerance = 0.01f;  // an element runs through a point this near

FPoint At(const uint8_t* rec, size_t off) { return {RecF32(rec, off), RecF32(rec, off + 4)}; }
float DirectionDeg(float dx, float dy) {
  float a = 0;
  CalcSegmentAngleDeg({0, 0}, {dx, dy}, &a);
  return a;
}

// One primitive as the symbol conversions handle it before it is added.
struct Prim {
  // Values and record block are held apart because the transform, bounds and append calls take
  // them as two arguments. The block has the size of a text record and stays zero for the lines
  // and arcs built by LinePrim and ArcPrim.
  int16_t kind = 0;
  std::vector<float> values;
  uint8_t block[TextRec::kSize] = {};
  void* Data() { return block; }
};

Prim LinePrim(float x1, float y1, float x2, float y2) {
  Prim p;
  p.kind = kGeomLine;
  p.values = {x1, y1, x2, y2};
  return p;
}
Prim ArcPrim(float cx, float cy, float r, float a0, float a1) {
  Prim p;
  p.kind = kGeomArc;
  p.values = {cx, cy, r, a0, a1};
  return p;
}

// The geometry kinds a stored symbol primitive may be.
bool IsSymbolKind(int16_t k) {
  // Composite kinds such as a nested symbol are refused, so flattening a symbol never recurses.
  return k == kGeomPoint || k == kGeomLine || k == kGeomArc || k == kGeomSmoothCurve || k == kGeomPolyline ||
         k == kGeomText;
}

// The part of a pointed arch from `from` to the apex `to`: centre at (sqrt 3 / 2) |from
// to| from their middle, turned `turn` degrees from the direction from -> to.
Prim ArchArc(const FPoint& from, const FPoint& to, float turn, bool towardsApex) {
  // The radius comes out equal to the distance between the two points. From (0,0) to (2,0) with
  // turn 90 the middle is (1,0), the centre (1,1.732) and the radius 2, which makes a 60 degree
  // arc.
  const float len = std::hypot(to.x - from.x, to.y - from.y);
  const FPoint mid{(from.x + to.x) / 2, (from.y + to.y) / 2};
  const float dir = DirectionDeg(to.x - from.x, to.y - from.y) + turn;
  const float k = 0.8660254f * len;
  const FPoint c{mid.x + k * std::cos(dir / kRadToDeg), mid.y + k * std::sin(dir / kRadToDeg)};
  const float r = std::hypot(to.x - c.x, to.y - c.y);
  const float aFrom = DirectionDeg(from.x - c.x, from.y - c.y), aTo = DirectionDeg(to.x - c.x, to.y - c.y);
  // The mirrored side turns the other way round its centre, so it passes its angles swapped. From
  // (0,0) to (-2,0) with turn -90 the start lies at 300 degrees and the end at 240, and the arc is
  // written as 240 to 300.
  return towardsApex ? ArcPrim(c.x, c.y, r, aFrom, aTo) : ArcPrim(c.x, c.y, r, aTo, aFrom);
}

// Builds the lines and arcs of one stroke item around (x, y), not yet turned. An unknown kind
// gives an empty list, so the caller draws nothing for it.
std::vector<Prim> StrokeItem(const uint8_t* item, float x, float y, float s) {
  // An item with the fixed-size flag ignores the symbol's scale and keeps its recorded measures.
  const float t = item[kItemFixed] != 0 ? 1 : s;
  const float a = RecF32(item, kItemA), b = RecF32(item, kItemB), c = RecF32(item, kItemC);
  const float ha = t * a / 2;
  switch (RecI16(item, 0)) {
    case 1: return {LinePrim(x - ha, y, x + ha, y)};
    case 2: return {LinePrim(x, y - ha, x, y + ha)};
    case 3: return {LinePrim(x - ha, y + ha, x + ha, y - ha)};
    case 4: return {LinePrim(x - ha, y - ha, x + ha, y + ha)};
    // In kinds 5 and 6 the b value is half the bar and c the whole stem: b = 2 and c = 3 at scale
    // 1 give a bar 4 long on a stem of 3. The rectangle and triangle below take b and c as full
    // width and height.
    case 5: return {LinePrim(x, y, x, y + t * c), LinePrim(x - t * b, y + t * c, x + t * b, y + t * c)};
    case 6: return {LinePrim(x, y, x, y - t * c), LinePrim(x - t * b, y - t * c, x + t * b, y - t * c)};
    case 7: {
      const float l = x - t * b / 2, r = x + t * b / 2, bo = y - t * c / 2, to = y + t * c / 2;
      return {LinePrim(l, bo, r, bo), LinePrim(r, bo, r, to), LinePrim(r, to, l, to), LinePrim(l, to, l, bo)};
    }
    case 8: {
      const float l = x - t * b / 2, r = x + t * b / 2, bo = y - t * c / 2, to = y + t * c / 2;
      return {LinePrim(l, bo, r, bo), LinePrim(r, bo, x, to), LinePrim(x, to, l, bo)};
    }
    // Equal angles of 0 and 0 stand for the full circle.
    case 9: return {ArcPrim(x, y, ha, 0, 0)};
    case 10: return {ArcPrim(x, y, ha, 0, 180)};
    // Here b is an angle and is therefore not scaled: b = 30 gives the arc from 30 to 150 degrees,
    // symmetric about the vertical.
    case 11: return {ArcPrim(x, y, ha, b, 180 - b)};
    case 12: {
      const FPoint L{x - t * b / 2, y + a}, R{x + t * b / 2, y + a}, T{x, y + a + t * c};
      return {ArchArc(L, T, 90, true), ArchArc(R, T, -90, false)};
    }
    case 13: return {LinePrim(x, y, x + t * b, y), LinePrim(x + t * b, y - t * c, x + t * b, y + t * c)};
    case 14: return {LinePrim(x, y, x - t * b, y), LinePrim(x - t * b, y - t * c, x - t * b, y + t * c)};
    default: return {};
  }
}

// Changes the primitive in place, both its values and its block, so the order of successive calls
// matters.
void Transform(Prim& p, int op, int mode, const float* a, const float* b, const float* c, const float* d) {
  TransformElementGeometry(op, mode, a, b, c, d, p.kind, p.values.data(), p.Data());
}

}  // namespace

int CShapeFlattener::AddType40(const CShape* shape, const CPatternData* pattern) {
  flatten::ShapeCopy g;
  if (shape == nullptr || !g.Load(*shape) || g.type != kGeomSymbol || !g.second) return shape ? GetCount() : 0;
  return FlattenSymbol(g.points.get(), g.Record(), pattern);
}

// Appends the symbol at the anchor and returns the running primitive count, not the number added.
// Form 1 builds strokes from items, form 2 places stored primitives by a reference point, and form
// 3 stretches them from the anchor along the record's vector. AddType41 also calls this, with one
// record for many anchors.
int CShapeFlattener::FlattenSymbol(const float anchor[2], const uint8_t* rec, const CPatternData* pattern) {
  if (rec == nullptr) return GetCount();
  using namespace SymbolRec;
  const float x = anchor[0], y = anchor[1];
  const FPoint d = At(rec, kVector);
  const float scale = RecF32(rec, kSizeValue);
  const uint8_t form = rec[kStyle], orientation = rec[kOption17];
  const int16_t stored = RecI16(rec, kCount);
  auto add = [this](Prim& p) { AddPrimitive(p.kind, p.values.data(), p.Data()); };

  if (form == 1) {
    // At most the five items the record has room for.
    const int count = std::clamp<int>(stored, 0, int(kMaxMarks));
    // Strokes are defined upright, so a vector pointing straight up (90 degrees) gives a turn of
    // 0, and one pointing right gives -90.
    const float turn = DirectionDeg(d.x, d.y) - 90;
    for (int i = 0; i < count; ++i) {
      for (Prim& p : StrokeItem(rec + kMarks + kMarkSize * size_t(i), x, y, scale)) {
        // For strokes any nonzero orientation means the same thing, a turn about the anchor; the
        // separate values 1 to 3 only matter in form 2.
        if (orientation != 0) Transform(p, 2, 1, anchor, &turn, nullptr, nullptr);
        add(p);
      }
    }
    return GetCount();
  }
  if (form != 2 && form != 3) return GetCount();

  // The stored primitives, at most the 64 the record has room for.
  const int count = std::clamp<int>(stored, 0, int(kMaxElements));
  std::vector<Prim> prims;
  CBoundBox box;
  // The box starts inverted, which marks it as empty, and the first real bounds replace both
  // limits.
  box.xmin = box.ymin = 99999;
  box.xmax = box.ymax = -99999;
  for (int i = 0; i < count; ++i) {
    const COutputPrimitive rp = COutputPrimitive::FromBytes(rec + kElements + COutputPrimitive::kSize * size_t(i));
    // Skipped before the bounds are united, so a refused primitive cannot shift the reference
    // point or the stretch.
    if (!IsSymbolKind(rp.kind)) continue;
    Prim p;
    p.kind = rp.kind;
    p.values.assign(rp.values, rp.values + PrimitiveValueCount(rp.kind, rp.Count()));
    std::memcpy(p.block, rp.block, sizeof p.block);
    flatten::UniteElementBounds(p.kind, p.values.data(), p.Data(), &box);
    prims.push_back(std::move(p));
  }
  // A box still inverted means no primitive had bounds, and then there is neither a reference
  // point nor a length to stretch.
  if (prims.empty() || box.xmin > box.xmax || box.ymin > box.ymax) return GetCount();

  if (form == 2) {
    const int h = rec[kOption15], v = rec[kOption16];
    // The options 0, 1 and 2 pick the low side, the middle and the high side on each axis. With x
    // from 0 to 10, h = 1 gives 5 and h = 2 gives 10.
    const float R[2] = {box.xmin + (box.xmax - box.xmin) * float(h) / 2, box.ymin + (box.ymax - box.ymin) * float(v) / 2};
    // With the lower left corner as reference (both options 0) the primitives are placed unturned,
    // whatever the orientation says.
    if (orientation != 0 && (h != 0 || v != 0)) {
      float angle = DirectionDeg(d.x, d.y);
      // The orientation tells which side of the stored drawing faces along the vector: 1 its top,
      // 2 its bottom, 3 its left, any other nonzero value its right. For a vector straight up and
      // orientation 1 the angle is 90 - 90 = 0 and the drawing stays as stored.
      if (orientation == 1) angle -= 90;
      else if (orientation == 2) angle += 90;
      else if (orientation == 3) angle += 180;
      for (Prim& p : prims) Transform(p, 2, 1, R, &angle, nullptr, nullptr);
    }
    for (Prim& p : prims) {
      // The move comes after the turn: the turn leaves R where it is, so R lands exactly on the
      // anchor. Moved first, the primitives would swing away from it.
      Transform(p, 1, 1, R, anchor, nullptr, nullptr);
      add(p);
    }
    return GetCount();
  }

  // Form 3: stretched along d.
  const float len = std::hypot(d.x, d.y);
  // The height is kept and only the length is stretched; the box is centred on the line through
  // the anchor.
  const float half = (box.ymax - box.ymin) / 2;
  const float from0[2] = {box.xmin, box.ymin}, from1[2] = {box.xmax, box.ymax};
  // With a stored box of 4 by 2, the anchor at (10,10) and a vector of (3,4), the length is 5, so
  // the box is mapped to (10,9) to (15,11) and its axis end (15,10) then goes to the tip (13,14).
  const float to0[2] = {x, y - half}, to1[2] = {x + len, y + half};
  const float along[2] = {x + len, y}, tip[2] = {x + d.x, y + d.y};
  CPoolScope scope(g_geometry);
  CGeoRef bounds[2];
  if (pattern != nullptr) {
    // The elements through the anchor and the tip cut the stretched primitives; a
    // line across the symbol stands in where no element runs.
    const FPoint ends[2] = {{x, y}, {tip[0], tip[1]}};
    for (int k = 0; k < 2; ++k) {
      CIntArray found;
      const int16_t size = g_drawState.GetCurrentSize();
      // Searches the current size only and uses the first element found, even when several run
      // through the point.
      if (pattern->FindElementsThroughPoints(size, 1, &ends[k], found, kThroughTolerance) > 0) {
        const CPieceElement* e = pattern->FindPieceElement(size, PackElementId(found.GetAt(0), size, 0));
        if (e != nullptr) bounds[k] = g_geometry.MakeElementFromShape(*e);
      }
      // Covers a failed search, a missing element and an element the engine could not make. The
      // line starts at this end and runs to the other before its quarter turn, so each end gets
      // its own.
      if (bounds[k].IsEmpty()) {
        const FPoint& a = ends[k];
        const FPoint& b = ends[1 - k];
        bounds[k] = g_geometry.QuarterTurnLine(g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y), 1);
      }
    }
  }
  for (Prim& p : prims) {
    // The stretch is done while the symbol still lies along the x axis, where length and height
    // are separate. Only then is the axis swung onto the vector, a pure turn since both lengths
    // are equal.
    Transform(p, 5, 3, from0, from1, to0, to1);
    Transform(p, 5, 2, anchor, along, anchor, tip);
    if (pattern == nullptr || p.kind == kGeomText || p.kind == kGeomPoint) {
      add(p);
      continue;
    }
    // The engine keeps a line as start, direction and length: made from its two ends.
    const float* v = p.values.data();
    const CGeoRef made = p.kind == kGeomLine ? g_geometry.MakeLineXY(&v[0], &v[1], &v[2], &v[3])
                                             : g_geometry.MakeElement(p.kind, p.Data(), v);
    // Only primitives that run the symbol's length to within 1 are cut. With a length of 50 one of
    // 49.5 is cut, while an arrow stroke of 10 is added whole. Written as a negated test, so a
    // length that is not a number also leaves the primitive uncut.
    if (made.IsEmpty() || !(std::fabs(g_geometry.GetLength(made) - len) < kStretchFit)) {
      add(p);
      continue;
    }
    const CGeoRef hint0 = g_geometry.MakePoint(&anchor[0], &anchor[1]);
    const CGeoRef hint1 = g_geometry.MakePoint(&tip[0], &tip[1]);
    const CGeoRef part = g_geometry.GetSubElement(made, bounds[0], hint0, bounds[1], hint1);
    // When the cut yields nothing the whole primitive is added, so it does not vanish from the
    // symbol.
    if (part.IsEmpty())
      add(p);
    else
      AddElement(part);
  }
  return GetCount();
}

// A negative onlyEnd draws both ends, 0 or 1 just that one. The edge and its link are resolved
// first, because they decide whether an end is drawn, which kind it has and what cuts it.
int CShapeFlattener::AddType37(const CShape* shape, const CPatternData* pattern, int onlyEnd) {
  flatten::ShapeCopy g;
  if (shape == nullptr || !g.Load(*shape) || g.type != kGeomTwoArmMark || !g.second) return shape ? GetCount() : 0;
  const uint8_t* rec = g.Record();
  const int16_t linkMode = RecI16(rec, kNotchLinkMode);
  const int32_t edgeId = RecI32(rec, kNotchEdgeId);
  const int16_t size = g_drawState.GetCurrentSize();

  // The edge element and the one its link record names (the seam line's edge).
  CShape edge, linked;
  bool hasEdge = false, edgeHasLink = false, hasLinked = false;
  int16_t edgeLinkKind = 0;
  if (pattern != nullptr) {
    const CPieceElement* e = pattern->FindPieceElement(GetElementIdPiece(edgeId), edgeId);
    hasEdge = e != nullptr;
    if (hasEdge) {
      edge.CopyFrom(*e);
      HeapBlock<void> link;
      edgeLinkKind = edge.GetLink(link.out());
      // Other link kinds, or a link without a record, count as no link at all.
      edgeHasLink = (edgeLinkKind == kLinkAttach || edgeLinkKind == kLinkOutline) && link;
      if (edgeHasLink) {
        const uint8_t* lr = static_cast<const uint8_t*>(link.get());
        const int32_t named = RecI32(lr, edgeLinkKind == kLinkOutline ? 0 : LinkRec::kId1);
        // The link may name the element in another size, so only its number is kept and packed
        // again with the current size.
        hasLinked = pattern->GetElementShape(PackElementId(GetElementIdNumber(named), size, 0), linked) > 0;
      }
    }
  }

  for (int end = 0; end < 2; ++end) {
    if (onlyEnd >= 0 && end != onlyEnd) continue;
    int kind = RecI16(rec, kNotchKind[end]);
    if (kind == 0) {
      // A net-line end of mode 4 on an edge without link borrows the seam-line kind.
      if (end == 0 && linkMode == kBorrowSeamKind && hasEdge && !edgeHasLink) kind = RecI16(rec, kNotchKind[1]);
      if (kind == 0) continue;
    }
    const FPoint p = end == 0 ? FPoint{g.points.get()[0], g.points.get()[1]} : At(rec, kNotchSeamPoint);
    // With pattern data the seam-line end needs the whole chain of edge, link and linked element.
    // Without pattern data nothing can be checked and the end is drawn as recorded.
    if (end == 1 && pattern != nullptr && !(hasEdge && edgeHasLink && hasLinked)) continue;
    const float point[2] = {p.x, p.y};
    const CShape* trimBy = nullptr;
    // The net-line end is cut by the edge itself, the seam-line end by the linked element, and
    // that only for an attach link. With an outline link the seam-line mouths stay uncut.
    if (linkMode == kTrimMouths && pattern != nullptr && hasEdge) {
      if (end == 0) trimBy = &edge;
      else if (edgeLinkKind == kLinkAttach && hasLinked) trimBy = &linked;
    }
    AddNotchEnd(end, kind, point, rec, trimBy);
  }
  return GetCount();
}

// Draws one end from its point P on the line and its depth point X, with the width laid out on
// both sides. Kinds 3 and 4 have mouths that trimBy can cut; kinds 1 and 2 ignore it.
void CShapeFlattener::AddNotchEnd(int end, int kind, const float* point, const uint8_t* rec, const CShape* trimBy) {
  const FPoint P{point[0], point[1]};
  const FPoint v = At(rec, kNotchDirection[end]);
  const double vl = std::hypot(double(v.x), double(v.y));
  // Without a usable direction nothing is drawn and no division by a near-zero length happens; the
  // negated test also rejects a length that is not a number.
  if (!(vl >= 0.001)) return;
  const FPoint u{float(v.x / vl), float(v.y / vl)}, n{-u.y, u.x};
  const float o = RecF32(rec, kNotchDepth[end]), w = RecF32(rec, kNotchWidth[end]);
  const FPoint X{P.x + o * u.x, P.y + o * u.y};

  // The edge's geometry as the crossing routine takes it (lines, arcs and curves).
  flatten::ShapeCopy eg;
  // A null or unsupported edge is no error: the mouths then stay at their computed points.
  const bool canTrim = trimBy != nullptr && eg.Load(*trimBy) &&
                       (eg.type == kGeomLine || eg.type == kGeomArc || eg.type == kGeomSmoothCurve);
  auto line = [this](const FPoint& a, const FPoint& b) {
    const float vals[4] = {a.x, a.y, b.x, b.y};
    AddPrimitive(kGeomLine, vals, nullptr);
  };
  // A line whose mouth end is moved onto the edge element where it crosses it.
  auto trimmed = [&](FPoint inner, FPoint mouth, bool mouthFirst) {
    if (canTrim) {
      const float seg[4] = {inner.x, inner.y, mouth.x, mouth.y};
      FPoint cut;
      // The untrimmed mouth is passed along as the reference position, and it moves only when the
      // routine reports 1; otherwise the line keeps its full length.
      if (IntersectCurves(kGeomLine, seg, 2, eg.type, eg.points.get(), eg.CountWord(), mouth, &cut) == 1) mouth = cut;
    }
    if (mouthFirst) line(mouth, inner);
    else line(inner, mouth);
  };
  // With P (0,0), direction (0,2), depth 5 and width 4, u is (0,1), n is (-1,0) and X is (0,5).
  // The mouths are then left (2,0) and right (-2,0).
  const FPoint left{P.x - w / 2 * n.x, P.y - w / 2 * n.y}, right{P.x + w / 2 * n.x, P.y + w / 2 * n.y};
  const FPoint xLeft{X.x - w / 2 * n.x, X.y - w / 2 * n.y}, xRight{X.x + w / 2 * n.x, X.y + w / 2 * n.y};
  switch (kind) {
    case 1:
      if (std::fabs(w) > 0.001f) {
        // The circle has diameter w and touches X from beyond: depth 5 and width 2 put its centre
        // at 6 with radius 1.
        const float c[5] = {P.x + (o + w / 2) * u.x, P.y + (o + w / 2) * u.y, w / 2, 0, 0};
        AddPrimitive(kGeomArc, c, nullptr);
      }
      line(P, X);
      break;
    case 2:
      line(X, P);
      if (std::fabs(w) > 0.01f) line(xLeft, xRight);
      break;
    case 3:
      // A V with its tip at X and its open side on the line.
      trimmed(X, left, false);
      trimmed(X, right, false);
      break;
    case 4:
      trimmed(xLeft, left, true);
      trimmed(xRight, right, true);
      // The bottom joins the two inner corners, which trimming never moves, so the box stays
      // closed there.
      line(xLeft, xRight);
      break;
    default: break;
  }
}
