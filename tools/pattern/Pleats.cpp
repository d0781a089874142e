// Pleats: the stitched fold lines with their slanted marks, and the size loop of
// every pleat command.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "control/ParamBranches.h"
#include "pattern/PatternHandle.h"
#include "control/ToolController.h"
#include "control/ToolGeometry.h"
#include "draw/DevicePainter.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/NotchSupport.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr float kSmallestValue = 0.01f;  // a stitched length or interval below this builds nothing
constexpr int16_t kLengthClass = 6;      // a typed length: numbers count in the display unit

// The part of a pattern element from its start to `length` along it, written back
// into the element. false when the cut leaves nothing.
bool ShortenFromStart(CToolController& c, CGeoRef element, float length) {
  const int32_t id = TaggedId(element);
  CShape shape;
  if (id == 0 || c.GetElement(id, shape) == 0) return false;
  // A picked element's own start (the pick's start point is where it was clicked).
  const std::vector<FPoint> course = ComponentVertices(g_geometry, element);
  if (course.size() < 2) return false;
  const CGeoRef start = g_geometry.MakePoint(&course.front().x, &course.front().y);
  const CGeoRef end = g_geometry.PointAtDistance(element, &length, start);
  const CGeoRef part = g_geometry.GetSubElement(element, start, start, end, end);
  if (part.IsEmpty() || g_geometry.GetLength(part) <= 0) return false;
  DrawShapeModeInView(&c, shape, kDrawErase, c.GetPatternData());
  if (g_geometry.StoreIntoShape(part, shape) != 0) return false;
  c.GetModel()->UpdateElement(kUpdateGeometry, id, shape);
  DrawShapeModeInView(&c, shape, kDrawNormal, c.GetPatternData());
  return true;
}

// The "$$11201" record.
namespace PleatRec {
constexpr size_t kSize = 418;
constexpr size_t kPieces = 2, kUpper = 4, kLower = 196, kText = 64;  // the mode at 0 is the group's
constexpr size_t kMarksOff = 388, kMarkCount = 392, kFirstMark = 396, kMarkStep = 400;
constexpr size_t kNotches = 404, kNotchDepth = 406, kNotchWidth = 410, kNotchShape = 414;
}  // namespace PleatRec

constexpr float kOnElement = 0.01f;   // an element passes through a pleat line's end this near
constexpr float kSidePast = 20.0f;    // the opening side point lies this far past the foot
constexpr float kSameEnd = 0.001f;    // fold parts meeting this near share a fold

CGeoRef PointRef(FPoint p) { return g_geometry.MakePoint(&p.x, &p.y); }
CGeoRef One(CGeoRef r) { return g_geometry.MakeCompositeFromArray(&r, 1); }
float Gap(FPoint a, FPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
std::vector<FPoint> Course(CGeoRef e) { return ComponentVertices(g_geometry, e); }
float LengthOf(CGeoRef e) { return PolylineLength(Course(e)); }

// A copy of e turned counter-clockwise about `pivot` and moved with it to `target`.
CGeoRef TurnedCopy(CGeoRef e, FPoint pivot, float degrees, FPoint target) {
  return g_geometry.RotateMoveElement(g_geometry.CloneElement(e), PointRef(pivot), &degrees, PointRef(target));
}
FPoint TurnedPoint(FPoint p, FPoint pivot, float degrees, FPoint target) {
  FPoint q;
  RotatePoint(pivot, degrees, p, &q);
  return {q.x + target.x - pivot.x, q.y + target.y - pivot.y};
}
// The straight line between an element's two ends.
CGeoRef Chord(CGeoRef e) {
  const std::vector<FPoint> v = Course(e);
  if (v.size() < 2) return {};
  return g_geometry.MakeLineXY(&v.front().x, &v.front().y, &v.back().x, &v.back().y);
}
// The point at distance d along e's course from its end nearer `from` (the last point
// when d reaches past it).
FPoint Along(CGeoRef e, float d, FPoint from) {
  std::vector<FPoint> v = ComponentVertices(g_geometry, e);
  if (v.empty()) return from;
  if (std::hypot(v.back().x - from.x, v.back().y - from.y) < std::hypot(v.front().x - from.x, v.front().y - from.y))
    std::reverse(v.begin(), v.end());
  for (size_t k = 1; k < v.size(); ++k) {
    const float step = std::hypot(v[k].x - v[k - 1].x, v[k].y - v[k - 1].y);
    if (d <= step && step > 0) {
      const float t = d / step;
      return {v[k - 1].x + (v[k].x - v[k - 1].x) * t, v[k - 1].y + (v[k].y - v[k - 1].y) * t};
    }
    d -= step;
  }
  return v.back();
}

// The elements of the current piece other than `self` that pass through p, as tags.
std::vector<CGeoRef> ElementsThrough(CToolController& c, int32_t self, FPoint p) {
  std::vector<CGeoRef> out;
  CPatternData* data = c.GetPatternData();
  if (data == nullptr) return out;
  const int32_t piece = g_drawState.GetCurrentSize();
  for (int32_t n = 1; n <= data->GetMaxElementNumber(); ++n) {
    const int32_t id = PackElementId(n, piece, 0);
    if (GetElementIdNumber(id) == GetElementIdNumber(self)) continue;
    CShape shape;
    if (c.GetElement(id, shape) == 0) continue;
    const int16_t type = shape.GetType();
    if (type != kGeomLine && type != kGeomArc && type != kGeomSmoothCurve && type != kGeomPolyline) continue;
    const std::vector<FPoint> v = ShapeVertices(shape);
    if (v.size() < 2 || FootOnPolyline(v, p).distance > kOnElement) continue;
    out.push_back(g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(data), id, nullptr));
  }
  return out;
}

// The crossing of the pleat line with the first of the end elements that meets it.
bool CrossingWith(CGeoRef line, const std::vector<CGeoRef>& ends, FPoint near, FPoint* at) {
  for (const CGeoRef& e : ends) {
    const CGeoRef x = g_geometry.Intersect(line, e, PointRef(near));
    if (!x.IsEmpty()) {
      *at = PointOfRef(x);
      return true;
    }
  }
  return false;
}

// The pleat amounts of the record for the current size.
struct PleatAmounts {
  int pieces = 1;
  int style = 1;
  float upper[3] = {};
  float lower[3] = {};
};
PleatAmounts EvaluateAmounts(CToolController& c, int16_t mode, const CParRecord& r) {
  PleatAmounts a;
  const int16_t choice = r.Word(PleatRec::kPieces);
  const auto text = [&](size_t at) {
    return EvalDialogLength(c, reinterpret_cast<const char*>(r.Bytes().data() + at), static_cast<int>(PleatRec::kText));
  };
  if (mode == 3) {
    a.pieces = 1;
    a.style = choice + 2;
    a.upper[0] = text(PleatRec::kUpper);
    a.lower[0] = text(PleatRec::kLower);
    return a;
  }
  a.pieces = std::clamp<int>(choice + 1, 1, 3);
  a.style = mode == 2 ? 4 : 1;
  for (int k = 0; k < 3; ++k) {
    a.upper[k] = text(PleatRec::kUpper + PleatRec::kText * static_cast<size_t>(k));
    a.lower[k] = text(PleatRec::kLower + PleatRec::kText * static_cast<size_t>(k));
  }
  return a;
}

// The notches where the folded parts end: at every end of a part that does not meet
// its pair's other part on the fold.
void PlaceFoldNotches(CPatternTool& tool, CToolController& c, const CParRecord& r, const CGeoRef& firstFolds,
                      const CGeoRef& secondFolds) {
  const uint16_t parts = CGeometryEngine::GetComponentCount(firstFolds);
  if (r.Word(PleatRec::kNotches) != 1 || parts < 2) return;
  std::array<uint8_t, Mark37Rec::kSize> notch{};
  RecSetI16(notch.data(), Mark37Rec::kSetMarker, 1);
  RecSetI16(notch.data(), Mark37Rec::kArm1, 0);
  RecSetI16(notch.data(), Mark37Rec::kArm2, static_cast<int16_t>(r.Word(PleatRec::kNotchShape) + 1));
  RecSetI16(notch.data(), Mark37Rec::kMode, 4);
  RecSetF32(notch.data(), Mark37Rec::kLength1, r.Float(PleatRec::kNotchDepth));
  RecSetF32(notch.data(), Mark37Rec::kLength2, r.Float(PleatRec::kNotchDepth));
  RecSetF32(notch.data(), NotchRec::kOutlineWidth, r.Float(PleatRec::kNotchWidth));
  RecSetF32(notch.data(), NotchRec::kCutWidth, r.Float(PleatRec::kNotchWidth));
  std::vector<FPoint> noted;
  const auto meet = [&](const std::vector<FPoint>& p, const std::vector<FPoint>& q) {
    float best = 999999.0f;
    FPoint at{};
    for (const FPoint& a : {p.front(), p.back()})
      for (const FPoint& b : {q.front(), q.back()})
        if (Gap(a, b) < best) best = Gap(a, b), at = a;
    if (best < kSameEnd) noted.push_back(at);
  };
  for (uint16_t k = 1; k + 1 <= parts; k += 2) {
    CGeoRef four[4] = {g_geometry.GetComponents(firstFolds, k, k), g_geometry.GetComponents(firstFolds, k + 1, k + 1),
                       g_geometry.GetComponents(secondFolds, k, k), g_geometry.GetComponents(secondFolds, k + 1, k + 1)};
    std::vector<FPoint> v[4];
    bool all = true;
    for (int q = 0; q < 4; ++q) {
      v[q] = Course(four[q]);
      all = all && v[q].size() >= 2;
    }
    if (!all) continue;
    meet(v[0], v[1]);
    meet(v[2], v[3]);
    for (int q = 0; q < 4; ++q) {
      for (int end = 0; end < 2; ++end) {
        const FPoint p = end == 0 ? v[q].front() : v[q].back();
        const FPoint other = end == 0 ? v[q].back() : v[q].front();
        if (std::any_of(noted.begin(), noted.end(), [&](const FPoint& n) { return Gap(n, p) < kSameEnd; })) continue;
        std::array<uint8_t, Mark37Rec::kSize> rec = notch;
        RecSetF32(rec.data(), Mark37Rec::kAnchor, p.x);
        RecSetF32(rec.data(), Mark37Rec::kAnchor + 4, p.y);
        RecSetF32(rec.data(), Mark37Rec::kV1, other.x - p.x);
        RecSetF32(rec.data(), Mark37Rec::kV1 + 4, other.y - p.y);
        RecSetF32(rec.data(), Mark37Rec::kV2, other.x - p.x);
        RecSetF32(rec.data(), Mark37Rec::kV2 + 4, other.y - p.y);
        RecSetI32(rec.data(), Mark37Rec::kId1, TaggedId(four[q]));
        RecSetI16(rec.data(), Mark37Rec::kSide, -1);
        RecSetI16(rec.data(), Mark37Rec::kEnd, 1);
        RecSetF32(rec.data(), Mark37Rec::kDistance, end == 0 ? 0.0f : PolylineLength(v[q]));
        PlaceNotches(tool, c, false, One(four[q]), One(PointRef(p)), rec.data(), {0.0f});
      }
    }
  }
}

int16_t OpenPleats(CPatternTool& tool, CToolController& c, int16_t mode, CGeoRef* refs) {
  int16_t result = 1;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    CGeoRef block[6];
    block[0] = PieceTags(c, refs[1], i, piece);
    const CGeoRef lines = PieceTags(c, refs[2], i, piece);
    block[4] = mode == 2 ? CGeoRef{} : g_geometry.GetComponents(PieceInput(refs[4], i), 1, 1);
    block[5] = g_geometry.GetComponents(PieceInput(refs[5], i), 1, 1);
    const uint16_t count = CGeometryEngine::GetComponentCount(lines);
    // Piece attributes on the outline go: the opened piece gets new ones.
    for (uint16_t k = 1; k <= CGeometryEngine::GetComponentCount(block[0]); ++k) {
      const int32_t id = TaggedId(g_geometry.GetComponents(block[0], k, k));
      CShape shape;
      if (id != 0 && c.GetElement(id, shape) != 0 && shape.GetType() == kGeomPieceInfo)
        c.GetModel()->DeleteElementCascade(c.GetPainter(), id);
    }
    // One side per line: the table grows with the lines picked.
    tool.m_sideTable.assign(count, 0);
    for (uint16_t k = 1; k <= count; ++k)
      tool.m_sideTable[k - 1] = tool.SideOfElement(block[4], g_geometry.GetComponents(lines, k, k));
    const std::vector<int16_t> sides = tool.m_sideTable;
    for (uint16_t j = 1; j <= count; ++j) {
      const CGeoRef line = g_geometry.GetComponents(lines, j, j);
      const int16_t side = sides[j - 1];
      if (j > 1 && (side == 1 || side == -1)) {
        // Beside the line's start, as far from it as its middle, on the named side.
        const std::vector<FPoint> v = Course(line);
        if (v.size() >= 2) {
          const FPoint mid{(v.front().x + v.back().x) / 2, (v.front().y + v.back().y) / 2};
          block[4] = PointRef(TurnedPoint(v.front(), mid, side == 1 ? -90.0f : 90.0f, mid));
          const FPoint p = PointOfRef(block[4]);
          block[4] = PointRef({p.x + v.front().x - mid.x, p.y + v.front().y - mid.y});
        }
      }
      tool.m_sideTable[0] = side;
      block[1] = One(line);
      result = tool.BuildPleatOnLine(c, mode, block);
    }
    sizes.Leave();
  }
  return result;
}

}  // namespace

int16_t CPatternTool::MakePleat(CToolController& c, int16_t mode, CGeoRef* refs) {
  if (refs == nullptr || c.GetModel() == nullptr) return 1;
  if (mode >= 1 && mode <= 3) return OpenPleats(*this, c, mode, refs);
  if (mode != 4 && mode != 5) return 1;
  int16_t result = 1;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    const float length = g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[0], i));
    const float interval = g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[1], i));
    const CGeoRef first = PieceTags(c, refs[2], i, piece);
    const CGeoRef second = PieceTags(c, refs[3], i, piece);
    if (mode == 4) {
      // The dart-like pleat: each leg with the outline element beyond it, folded as
      // a tuck stitched to the length with marks every interval.
      if (length >= kSmallestValue && interval >= kSmallestValue && CGeometryEngine::GetComponentCount(first) == 2 &&
          CGeometryEngine::GetComponentCount(second) == 2) {
        BuildTuckFold(c, 4, g_geometry.GetComponents(first, 1, 1), g_geometry.GetComponents(first, 2, 2),
                      g_geometry.GetComponents(second, 1, 1), g_geometry.GetComponents(second, 2, 2), length,
                      interval);
        result = 0;
      }
      sizes.Leave();
      continue;
    }
    if (length < kSmallestValue || interval < kSmallestValue || first.IsEmpty() || second.IsEmpty()) {
      sizes.Leave();
      continue;
    }
    const CGeoRef a = g_geometry.GetComponents(first, 1, 1);
    const CGeoRef b = g_geometry.GetComponents(second, 1, 1);
    // Shortened fold lines are a change the journal keeps: the command answers done
    // for them even when the stitched length is too short for a mark.
    const bool cutFirst = ShortenFromStart(c, a, length);
    if (cutFirst) result = 0;
    if (!cutFirst || !ShortenFromStart(c, b, length)) {
      sizes.Leave();
      continue;
    }
    const int n = static_cast<int>(length / interval);
    if (n >= 1) {
      // Marks from the first fold line to the second, each one interval further
      // along the second: both measured from the ends nearer the second's start.
      const std::vector<FPoint> second = ComponentVertices(g_geometry, b);
      const CGeoRef from = g_geometry.MakePoint(&second.front().x, &second.front().y);
      std::vector<CGeoRef> marks;
      for (int k = 0; k < n; ++k) {
        const float at = static_cast<float>(k) * interval;
        const float next = static_cast<float>(k + 1) * interval;
        const CGeoRef p = g_geometry.PointAtDistance(a, &at, from);
        const CGeoRef q = g_geometry.PointAtDistance(b, &next, from);
        const CGeoRef mark = g_geometry.MakeLine(p, q);
        if (!mark.IsEmpty()) marks.push_back(mark);
      }
      if (!marks.empty()) {
        const CIntArray none;
        g_geometry.AddComponentsToPattern(
            none, &c, g_geometry.MakeCompositeFromArray(marks.data(), static_cast<int16_t>(marks.size())), none);
      }
    }
    sizes.Leave();
  }
  return result;
}

namespace {

// The point the piece opens to at component k of the pleat's line: past the foot of
// a reference point on the line (the picked one for a single line, else the middle of
// the neighbouring component). False when the reference lies on the line.
bool OpeningSidePoint(const CGeoRef& line, uint16_t k, const std::vector<FPoint>& course, const CGeoRef& picked,
                      FPoint* side) {
  const uint16_t components = CGeometryEngine::GetComponentCount(line);
  const CGeoRef component = g_geometry.GetComponents(line, k, k);
  FPoint reference, foot;
  if (components == 1) {
    reference = PointOfRef(picked);
    foot = FootOnPolyline(course, reference).foot;
  } else if (k < components) {
    reference = PointOfRef(g_geometry.MidPoint(component));
    foot = FootOnPolyline(Course(g_geometry.GetComponents(line, k + 1, k + 1)), reference).foot;
  } else {
    reference = PointOfRef(g_geometry.MidPoint(g_geometry.GetComponents(line, k - 1, k - 1)));
    foot = FootOnPolyline(course, reference).foot;
  }
  const float reach = Gap(reference, foot);
  if (reach <= 0) return false;
  *side = {foot.x + (foot.x - reference.x) / reach * kSidePast, foot.y + (foot.y - reference.y) / reach * kSidePast};
  return true;
}

// The tagged elements of the moved and the kept side, each element once.
std::vector<CGeoRef> OutlineOf(const CGeoRef& moved, const CGeoRef& kept) {
  std::vector<CGeoRef> outline;
  std::vector<int32_t> seen;
  for (const CGeoRef& set : {moved, kept}) {
    for (uint16_t m = 1; m <= CGeometryEngine::GetComponentCount(set); ++m) {
      const CGeoRef tag = g_geometry.GetComponents(set, m, m);
      const int32_t id = TaggedId(tag);
      if (id == 0 || std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
      seen.push_back(id);
      outline.push_back(tag);
    }
  }
  return outline;
}

// The parts inserted into the pattern as one composite; empty for none.
CGeoRef InsertParts(CToolController& c, const std::vector<CGeoRef>& parts) {
  if (parts.empty()) return CGeoRef{};
  const CIntArray none;
  return g_geometry.AddComponentsToPattern(
      none, &c, g_geometry.MakeCompositeFromArray(parts.data(), static_cast<int16_t>(parts.size())), none);
}

}  // namespace

int16_t CPatternTool::BuildPleatOnLine(CToolController& c, int16_t mode, CGeoRef* block) {
  CParRecord record(PleatRec::kSize);
  record.Read(11201);
  const CGeoRef line = block[1];
  const uint16_t components = CGeometryEngine::GetComponentCount(line);
  if (CGeometryEngine::GetComponentCount(block[0]) == 0 || components == 0) return 1;
  if (mode != 2 && block[4].IsEmpty()) return 1;
  if (components == 1 && block[5].IsEmpty()) return 1;
  if (c.GetModel() == nullptr) return 1;

  const PleatAmounts amounts = EvaluateAmounts(c, mode, record);
  const int marks = record.Word(PleatRec::kMarksOff) == 0 ? std::max(0, static_cast<int>(RecI32(record.Bytes().data(), PleatRec::kMarkCount))) : 0;
  const float firstMark = record.Float(PleatRec::kFirstMark);
  const float markStep = record.Float(PleatRec::kMarkStep);
  // The line's own side: every component of a chained line opens to it.
  const int16_t lineSide = m_sideTable.empty() ? int16_t{0} : m_sideTable.front();

  FPoint p0{}, f0{};
  bool referenceTaken = false;
  for (uint16_t k = 1; k <= components; ++k) {
    const CGeoRef component = g_geometry.GetComponents(line, k, k);
    const std::vector<FPoint> course = Course(component);
    if (course.size() < 2) return 1;
    const FPoint picked = PointOfRef(g_geometry.GetStartPoint(component));
    FPoint firstEnd = course.back(), secondEnd = course.front();
    if (Gap(course.front(), picked) > Gap(course.back(), picked)) std::swap(firstEnd, secondEnd);

    const int32_t self = TaggedId(component);
    const std::vector<CGeoRef> firstEnds = ElementsThrough(c, self, firstEnd);
    const std::vector<CGeoRef> secondEnds = ElementsThrough(c, self, secondEnd);
    block[2] = firstEnds.empty() ? CGeoRef{} : g_geometry.MakeCompositeFromArray(firstEnds.data(), static_cast<int16_t>(firstEnds.size()));
    block[3] = secondEnds.empty() ? CGeoRef{} : g_geometry.MakeCompositeFromArray(secondEnds.data(), static_cast<int16_t>(secondEnds.size()));

    FPoint sidePoint;
    if (!OpeningSidePoint(line, k, course, block[5], &sidePoint)) return 1;

    // A line that misses an end element has nothing to open against: it is not built.
    FPoint firstAt, secondAt;
    if (!CrossingWith(component, firstEnds, firstEnd, &firstAt) || !CrossingWith(component, secondEnds, secondEnd, &secondAt))
      return 1;

    const int passes = amounts.style == 4 ? 2 : 1;
    bool reverse = false;
    if (amounts.style != 4) {
      SegmentRecord seg;
      const int16_t openSide = MakeSegment(course.front(), course.back(), &seg) == 0 ? SideOfSegment(seg, sidePoint) : 0;
      reverse = openSide * lineSide > 0;
    }
    std::vector<CGeoRef> markParts, firstFolds, secondFolds, foldLines;
    CGeoRef working = g_geometry.CloneElement(component);
    float total = 0, done = 0;
    FPoint fromFirst{}, toLast{};
    bool fromTaken = false;
    for (int pass = 1; pass <= passes; ++pass) {
      const bool backwards = amounts.style == 4 ? pass == 2 : reverse;
      for (int q = 0; q < amounts.pieces; ++q) {
        const int piece = backwards ? amounts.pieces - 1 - q : q;
        m_moveDistance = amounts.upper[piece];
        m_moveDistance2 = amounts.lower[piece];
        FPoint pv1, t1, pv2, t2;
        if (ComputeMoveTransform(10, working, PointRef(firstAt), PointRef(sidePoint), &pv1, &t1) != 0) return 1;
        const float a1 = m_turnAngle;
        const CGeoRef m1 = TurnedCopy(working, pv1, a1, t1);
        if (ComputeMoveTransform(10, m1, PointRef(t1), PointRef(sidePoint), &pv2, &t2) != 0) return 1;
        const float a2 = m_turnAngle;
        const CGeoRef m2 = TurnedCopy(m1, pv2, a2, t2);
        sidePoint = TurnedPoint(sidePoint, pv1, a1 + a2, t2);
        const float length = LengthOf(working);
        if (!referenceTaken) {
          p0 = pv1;
          f0 = Along(working, length, pv1);
          referenceTaken = true;
        }
        if (!fromTaken) {
          fromFirst = pv1;
          fromTaken = true;
        }
        toLast = t2;

        // The end elements follow the opening and fold across the pleat.
        const float turn = backwards ? done + a1 + a2 : done;
        const FPoint firstTarget = backwards ? t2 : pv1;
        const FPoint secondTarget = backwards ? Along(m2, LengthOf(m2), t2) : Along(working, length, pv1);
        done += a1 + a2;
        total += a1 + a2;
        const CGeoRef lineA = backwards ? m2 : working;
        const CGeoRef lineB = backwards ? working : m2;
        const CGeoRef foldA = Chord(lineA), foldB = Chord(m1);

        const auto fold = [&](const std::vector<CGeoRef>& ends, FPoint pivot, FPoint target, FPoint hint,
                              std::vector<CGeoRef>& out) {
          for (const CGeoRef& e : ends) {
            CGeoRef moved = TurnedCopy(e, pivot, turn, target);
            g_geometry.MirrorInPlace(moved, foldA);
            const CGeoRef first = g_geometry.GetSubElement(moved, lineA, PointRef(hint), foldB, PointRef(hint));
            if (first.IsEmpty()) continue;
            CGeoRef second = g_geometry.CloneElement(first);
            g_geometry.MirrorInPlace(second, foldB);
            second = g_geometry.GetSubElement(second, foldB, PointRef(hint), lineB, PointRef(hint));
            if (second.IsEmpty()) continue;
            out.push_back(first);
            out.push_back(second);
          }
        };
        fold(firstEnds, p0, firstTarget, firstAt, firstFolds);
        fold(secondEnds, f0, secondTarget, secondAt, secondFolds);
        if (!(pass == passes && q == amounts.pieces - 1)) foldLines.push_back(m2);

        // Slanted marks across the piece.
        for (int n = 0; n < marks; ++n) {
          const float a = firstMark + static_cast<float>(n) * markStep;
          const float b = firstMark + amounts.upper[piece] + static_cast<float>(n) * markStep;
          FPoint from, to;
          if (amounts.style == 1 || amounts.style == 4) {
            from = Along(lineA, a, secondAt);
            to = Along(lineB, b, secondAt);
          } else if (!block[4].IsEmpty()) {
            const float onA = amounts.style == 2 ? b : a, onD = amounts.style == 2 ? a : b;
            from = Along(lineA, onA, firstAt);
            to = Along(block[4], onD, firstAt);
          } else {
            continue;
          }
          markParts.push_back(g_geometry.MakeLineXY(&from.x, &from.y, &to.x, &to.y));
        }
        working = m2;
      }
    }

    // The piece on the opening side turned and moved by the whole opening.
    TransformCutSide(c, fromFirst, toLast, &total, block[0], One(component), sidePoint, firstAt, 2);
    const std::vector<CGeoRef> outline = OutlineOf(m_movedRefs, m_keptRefs);
    if (!outline.empty()) block[0] = g_geometry.MakeCompositeFromArray(outline.data(), static_cast<int16_t>(outline.size()));

    InsertParts(c, markParts);
    const CGeoRef firstMade = InsertParts(c, firstFolds);
    const CGeoRef secondMade = InsertParts(c, secondFolds);
    InsertParts(c, foldLines);
    PlaceFoldNotches(*this, c, record, firstMade, secondMade);
  }
  return 0;
}
