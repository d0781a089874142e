// Notches at given points: the notch at a picked point, the element cut notch where
// another element crosses the outline, the cut notch at a piece's corners; and the
// refit of a notch after grading.
#include <array>
#include <cmath>
#include <vector>

#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "control/ToolGeometry.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/NotchSupport.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr size_t kPointRecord = 28;   // "$$11611" and "$$11805"
constexpr size_t kCornerRecord = 12;  // "$$11804"
constexpr float kStartsOn = 0.001f;   // a crossing element starting this near the outline

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The point `beyond` past `to` on the line from `from` through `to`; `to` itself when
// the two coincide.
FPoint Beyond(FPoint from, FPoint to, float beyond) {
  const float d = Dist(from, to);
  if (d <= 0) return to;
  return {to.x + (to.x - from.x) / d * beyond, to.y + (to.y - from.y) / d * beyond};
}

FPoint PointOfInput(const CGeoRef& slot, int i) {
  FPoint p{};
  StartPointOf(PieceInput(slot, i), &p);
  return p;
}

// The first crossing of two elements nearest the hint; false when they do not meet.
bool Crossing(CGeoRef a, CGeoRef b, FPoint hint, FPoint* out) {
  const CGeoRef r = g_geometry.MakePoint(&hint.x, &hint.y);
  const CGeoRef hit = g_geometry.Intersect(a, b, r);
  if (hit.IsEmpty()) return false;
  return ExpandPoint(g_geometry.GetComponents(hit, 1, 1), out);
}

// The template of the point notches ("$$11611", "$$11805" layout).
void PointTemplate(uint8_t* notch, const uint8_t* rec, int16_t mode, bool marksOnly) {
  RecSetI16(notch, Mark37Rec::kSetMarker, 1);
  const bool outline = RecI16(rec, 0) != 0, cut = RecI16(rec, 2) != 0;
  RecSetI16(notch, Mark37Rec::kArm1, outline ? static_cast<int16_t>(RecI16(rec, 4) + 1) : 0);
  RecSetI16(notch, Mark37Rec::kArm2, cut ? static_cast<int16_t>(RecI16(rec, 6) + 1) : 0);
  RecSetI16(notch, Mark37Rec::kMode, mode);
  if (outline || !marksOnly) {
    RecSetF32(notch, Mark37Rec::kLength1, RecF32(rec, 8));
    RecSetF32(notch, NotchRec::kOutlineWidth, RecF32(rec, 16));
  }
  if (cut || !marksOnly) {
    RecSetF32(notch, Mark37Rec::kLength2, RecF32(rec, 12));
    RecSetF32(notch, NotchRec::kCutWidth, RecF32(rec, 20));
  }
}

void SetPointAndVector(uint8_t* notch, FPoint p, FPoint v) {
  RecSetF32(notch, Mark37Rec::kAnchor, p.x);
  RecSetF32(notch, Mark37Rec::kAnchor + 4, p.y);
  RecSetF32(notch, Mark37Rec::kV1, v.x);
  RecSetF32(notch, Mark37Rec::kV1 + 4, v.y);
}

// Where p lies along the element from its first end: the end 1 and the distance a
// kept-point notch (mode 4 or 5) is placed by.
void PlaceAt(uint8_t* notch, CGeoRef element, FPoint p) {
  const std::vector<FPoint> line = ComponentVertices(g_geometry, element);
  RecSetI16(notch, Mark37Rec::kEnd, 1);
  RecSetF32(notch, Mark37Rec::kDistance, line.size() >= 2 ? FootOnPolyline(line, p).along : 0.0f);
}

// An element's link record (the outline edge's: its cut line and its neighbours);
// false when it has none.
bool EdgeLink(CToolController& c, int32_t id, std::vector<uint8_t>& link) {
  CShape shape;
  if (id == 0 || c.GetElement(id, shape) == 0 || shape.GetType() <= 0) return false;
  HeapBlock<void> block;
  if (shape.GetLink(block.out()) != kLinkAttach || !block) return false;
  const auto* bytes = static_cast<const uint8_t*>(block.get());
  link.assign(bytes, bytes + LinkRec::kSize38);
  return true;
}

CGeoRef ElementRef(CToolController& c, int32_t id) {
  CShape shape;
  if (id == 0 || c.GetElement(id, shape) == 0 || shape.GetType() <= 0) return {};
  return g_geometry.MakeElementFromShape(shape);
}

// The far end (its second end point) of the piece a cut line names at its end
// nearer the corner, where a joining piece carries the cut line round the corner;
// false when the cut line has no link of its own or names none there.
bool CornerPieceEnd(CToolController& c, const CGeoRef& cutLine, int32_t cutLineId, FPoint corner, FPoint* out) {
  CShape shape;
  if (c.GetElement(cutLineId, shape) == 0 || shape.GetType() <= 0) return false;
  HeapBlock<void> block;
  if (shape.GetLink(block.out()) != kLinkOutline || !block) return false;
  const auto* link = static_cast<const uint8_t*>(block.get());
  CGeoRef r1, r2;
  FPoint first, second;
  g_geometry.GetEndPoints(cutLine, &r1, &r2, &first, &second);
  // The corner slots: two at the start (bytes 4, 8), two at the end (12, 16).
  const size_t at = Dist(first, corner) <= Dist(second, corner) ? 4 : 12;
  for (size_t slot : {at, at + 4}) {
    const int32_t number = RecI32(link, slot);
    if (number <= 0) continue;
    const CGeoRef piece = ElementRef(c, PackElementId(number, GetElementIdPiece(cutLineId), 0));
    if (piece.IsEmpty()) continue;
    g_geometry.GetEndPoints(piece, &r1, &r2, &first, out);
    return true;
  }
  return false;
}

// A notch at the corner C of outline element `host`: its mark runs along the
// neighbour's line at that corner, from where that line meets the host's cut line
// through C. The corner end (1 or 2) and the mark's vector; false when the host, its
// neighbour or the cut line is missing, or they do not meet.
bool CornerNotch(CToolController& c, int32_t host, FPoint corner, float depth, int16_t* end, FPoint* vector) {
  std::vector<uint8_t> link, other;
  const CGeoRef h = ElementRef(c, host);
  if (h.IsEmpty() || !EdgeLink(c, host, link)) return false;
  CGeoRef r1, r2;
  FPoint first, second;
  g_geometry.GetEndPoints(h, &r1, &r2, &first, &second);
  *end = Dist(first, corner) < Dist(second, corner) ? 1 : 2;
  const int32_t piece = GetElementIdPiece(host);
  const int32_t neighbour =
      PackElementId(GetElementIdNumber(RecI32(link.data(), *end == 1 ? LinkRec::kStartId : LinkRec::kEndId)), piece, 0);
  const int32_t cutLine = PackElementId(GetElementIdNumber(RecI32(link.data(), LinkRec::kId1)), piece, 0);
  const CGeoRef n = ElementRef(c, neighbour), k = ElementRef(c, cutLine);
  if (n.IsEmpty() || k.IsEmpty() || !EdgeLink(c, neighbour, other)) return false;
  // Where a joining piece takes the cut line round the corner, the mark's line runs
  // from the corner toward the piece's far end rather than along the neighbour.
  FPoint x, far;
  if (CornerPieceEnd(c, k, cutLine, corner, &far) && Dist(far, corner) > 0) {
    if (!Crossing(k, g_geometry.MakeLineXY(&corner.x, &corner.y, &far.x, &far.y), corner, &x)) return false;
  } else if (!Crossing(n, k, corner, &x)) {
    return false;
  }
  if (Dist(x, corner) <= 0) return false;
  const FPoint t = Beyond(x, corner, depth);
  *vector = {t.x - corner.x, t.y - corner.y};
  return true;
}

// One notch from the template on one element at a distance, its side from a point.
void PlaceOnElement(CCommandTool& tool, CToolController& c, CGeoRef element, FPoint side, const uint8_t* notch,
                    float distance) {
  const CGeoRef point = g_geometry.MakePoint(&side.x, &side.y);
  PlaceNotches(tool, c, false, g_geometry.MakeCompositeFromArray(&element, 1), g_geometry.MakeCompositeFromArray(&point, 1),
               notch, {distance});
}

}  // namespace

int16_t CPatternTool::MakeNotchByKind(CToolController& c, int16_t mode, CGeoRef* refs) {
  switch (mode) {
    case 14: return MakeNotch(c, refs);
    case 12: return MakeCutNotch(c, refs);
    case 13: return MakeElementCutNotch(c, refs);
    default: return 0;
  }
}

int16_t CPatternTool::MakeNotch(CToolController& c, CGeoRef* refs) {
  CParRecord record(kPointRecord);
  if (refs == nullptr || !record.Read(11611)) return 1;
  const uint8_t* rec = record.Bytes().data();
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    const CGeoRef e = g_geometry.GetComponents(PieceTags(c, refs[0], i, piece), 1, 1);
    if (!e.IsEmpty()) {
      const FPoint n = PointOfInput(refs[2], i), s = PointOfInput(refs[1], i);
      std::array<uint8_t, Mark37Rec::kSize> notch{};
      PointTemplate(notch.data(), rec, static_cast<int16_t>(RecI16(rec, 24) + 1), true);
      const FPoint w = Beyond(n, s, RecF32(rec, 8));
      SetPointAndVector(notch.data(), n, {w.x - n.x, w.y - n.y});
      // The distance of N's foot from E's end at its start point.
      std::vector<FPoint> line = ComponentVertices(g_geometry, e);
      FPoint start{};
      StartPointOf(e, &start);
      if (line.size() >= 2) {
        const PolylineFoot foot = FootOnPolyline(line, n);
        const bool fromFirst = !(Dist(line.back(), start) < Dist(line.front(), start));
        PlaceOnElement(*this, c, e, w, notch.data(), fromFirst ? foot.along : PolylineLength(line) - foot.along);
      }
    }
    sizes.Leave();
  }
  return 0;
}

int16_t CPatternTool::MakeElementCutNotch(CToolController& c, CGeoRef* refs) {
  CParRecord record(kPointRecord);
  if (refs == nullptr || !record.Read(11805)) return 1;
  const uint8_t* rec = record.Bytes().data();
  const float depth = RecF32(rec, 8);
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    const CGeoRef o = g_geometry.GetComponents(PieceTags(c, refs[1], i, piece), 1, 1);
    const CGeoRef crossing = PieceTags(c, refs[0], i, piece);
    for (uint16_t k = 1; !o.IsEmpty() && k <= CGeometryEngine::GetComponentCount(crossing); ++k) {
      const CGeoRef a = g_geometry.GetComponents(crossing, k, k);
      FPoint start{}, p{};
      StartPointOf(a, &start);
      if (!Crossing(a, o, start, &p)) continue;
      FPoint toward = start;
      if (Dist(p, start) < kStartsOn) {
        // The element starts on the outline: its mark runs along it from there.
        float along = depth;
        CGeoRef r1, r2;
        FPoint e1, e2;
        g_geometry.GetEndPoints(a, &r1, &r2, &e1, &e2);
        toward = g_geometry.PointOf(g_geometry.PointAtDistance(a, &along, Dist(e1, p) <= Dist(e2, p) ? r1 : r2));
      }
      const FPoint t = Beyond(p, toward, depth);
      std::array<uint8_t, Mark37Rec::kSize> notch{};
      PointTemplate(notch.data(), rec, 5, false);
      SetPointAndVector(notch.data(), p, {t.x - p.x, t.y - p.y});
      PlaceAt(notch.data(), o, p);
      PlaceOnElement(*this, c, o, t, notch.data(), 0.0f);
    }
    sizes.Leave();
  }
  return 0;
}

int16_t CPatternTool::MakeCutNotch(CToolController& c, CGeoRef* refs) {
  CParRecord record(kCornerRecord);
  if (refs == nullptr || !record.Read(11804)) return 1;
  const uint8_t* rec = record.Bytes().data();
  const float depth = RecF32(rec, 2), width = RecF32(rec, 6);
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    const CGeoRef picks = PieceTags(c, refs[0], i, piece);
    for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(picks); ++k) {
      const CGeoRef w = g_geometry.GetComponents(picks, k, k);
      const int32_t picked = TaggedId(w);
      FPoint corner{};
      std::vector<uint8_t> link;
      if (!StartPointOf(w, &corner) || !EdgeLink(c, picked, link)) continue;
      // The picked element's end at the corner names the adjacent element.
      const CGeoRef h = ElementRef(c, picked);
      CGeoRef r1, r2;
      FPoint first, second;
      g_geometry.GetEndPoints(h, &r1, &r2, &first, &second);
      const bool atFirst = Dist(first, corner) < Dist(second, corner);
      // A pick near the corner stands for the corner itself.
      corner = atFirst ? first : second;
      const int32_t adjacent = PackElementId(
          GetElementIdNumber(RecI32(link.data(), atFirst ? LinkRec::kStartId : LinkRec::kEndId)), piece, 0);
      for (int32_t host : {adjacent, picked}) {
        int16_t end = 0;
        FPoint vector{};
        if (!CornerNotch(c, host, corner, depth, &end, &vector)) continue;
        std::array<uint8_t, Mark37Rec::kSize> notch{};
        RecSetI16(notch.data(), Mark37Rec::kSetMarker, 1);
        RecSetI16(notch.data(), Mark37Rec::kArm2, static_cast<int16_t>(RecI16(rec, 0) + 1));
        RecSetI16(notch.data(), Mark37Rec::kMode, 4);
        RecSetF32(notch.data(), Mark37Rec::kLength1, depth);
        RecSetF32(notch.data(), Mark37Rec::kLength2, depth);
        RecSetF32(notch.data(), NotchRec::kOutlineWidth, width);
        RecSetF32(notch.data(), NotchRec::kCutWidth, width);
        SetPointAndVector(notch.data(), corner, vector);
        RecSetI16(notch.data(), Mark37Rec::kEnd, end);
        // The host named at the corner, so that its end there is the one measured from.
        const CGeoRef tag =
            g_geometry.MakeTaggedPoint(1, &corner, &corner, 0, GetPatternHandle(c.GetPatternData()), host, nullptr);
        PlaceOnElement(*this, c, tag, {corner.x + vector.x, corner.y + vector.y}, notch.data(), 0.0f);
      }
    }
    sizes.Leave();
  }
  return 0;
}

int16_t CPatternTool::RefitNotch(CToolController& c, int16_t selector, CShape& notch) {
  MarkShape mark;
  if (!mark.Read(notch)) return 0;
  uint8_t* rec = mark.Bytes();
  const int16_t mode = RecI16(rec, Mark37Rec::kMode);
  const int32_t hostId = RecI32(rec, Mark37Rec::kId1);
  FPoint p = mark.Anchor();
  const auto store = [&] {
    const float point[2] = {p.x, p.y};
    notch.SetGeometry(kGeomTwoArmMark, point, rec);
  };
  const CGeoRef host = ElementRef(c, hostId);
  if (selector == 1 && (mode == 4 || mode == 5)) {
    if (host.IsEmpty()) return 0;
    if (mode == 5) {
      const FPoint tip{p.x + RecF32(rec, Mark37Rec::kV1), p.y + RecF32(rec, Mark37Rec::kV1 + 4)};
      FPoint x;
      if (Crossing(g_geometry.MakeLineXY(&p.x, &p.y, &tip.x, &tip.y), host, p, &x)) p = x;
    } else {
      // The corner rebuilt from the graded elements: the host's end nearer the old point.
      CGeoRef r1, r2;
      FPoint first, second;
      g_geometry.GetEndPoints(host, &r1, &r2, &first, &second);
      const FPoint corner = Dist(first, p) < Dist(second, p) ? first : second;
      int16_t end = 0;
      FPoint vector{};
      if (!CornerNotch(c, hostId, corner, RecF32(rec, Mark37Rec::kLength2), &end, &vector)) return 0;
      p = corner;
      RecSetF32(rec, Mark37Rec::kV1, vector.x);
      RecSetF32(rec, Mark37Rec::kV1 + 4, vector.y);
    }
    RecSetF32(rec, Mark37Rec::kAnchor, p.x);
    RecSetF32(rec, Mark37Rec::kAnchor + 4, p.y);
    store();
    return 0;
  }
  if (host.IsEmpty()) return 0;
  if (selector == 0 || selector == 1) {
    const float length = g_geometry.GetLength(host);
    const float distance = RecF32(rec, Mark37Rec::kDistance);
    if (length < distance) return 1;
    float d = distance < 0 ? length : distance;
    CGeoRef r1, r2;
    FPoint first, second;
    g_geometry.GetEndPoints(host, &r1, &r2, &first, &second);
    p = g_geometry.PointOf(g_geometry.PointAtDistance(host, &d, RecI16(rec, Mark37Rec::kEnd) == 2 ? r2 : r1));
    RecSetF32(rec, Mark37Rec::kAnchor, p.x);
    RecSetF32(rec, Mark37Rec::kAnchor + 4, p.y);
  }
  // Only a notch standing across its element turns with it; the horizontal and
  // vertical ones keep their vector.
  if ((selector == 0 || selector == 2) && mode == 1) RecomputeMark(c, 1, p, rec);
  if (selector == 0 || selector == 3) RecomputeMark(c, 2, p, rec);
  store();
  return 0;
}
