// Measurement and decoration marks of flattened lines, arcs and curves: dimensions,
// link values, rows of arcs, the middle length and the parallel line, built as engine
// elements and appended as primitives.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/Folders.h"
#include "base/GeomKernel.h"
#include "base/ParFile.h"
#include "base/SmoothCurve.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "draw/FlattenParts.h"
#include "draw/FlattenShape.h"
#include "geometry/GeometryEngine.h"
#include "geometry/PlaneTests.h"
#include "pattern/Element.h"
#include "pattern/LayerPiece.h"
#include "pattern/LineDefinition.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"

namespace {

// Flag bits of the marks.
constexpr uint32_t kDimensionBits[4] = {0x4, 0x8, 0x10, 0x1};  // horizontal, vertical, chord, length
constexpr uint32_t kLinkValues = 0x200;
// The index b stands for b + 2 arcs. AddMarks tests the bits in this order and stops at the first
// one set, so with several set the row with the fewest arcs is drawn.
constexpr uint32_t kArcRowBits[4] = {0x20, 0x40, 0x80, 0x100};  // 2 to 5 arcs
constexpr uint32_t kMiddleLength = 0x2;
constexpr uint32_t kParallelLine = 0x200000;
// Which end is the first measured end, as the screen's marks read it: set, the
// start. The plot takes its dimension ends from the same bit so that a dimension
// lies on the side the pattern maker saw on the screen.
constexpr uint32_t kFirstEndIsStart = 0x10000;
// With the bit above, the direction divisions are counted in.
constexpr uint32_t kDivideBackward = 0x40000;
constexpr uint32_t kParallelSide = 0x80000;
// AddMarks leaves at once when none of these bits is set, so a new mark's bit has to be added here
// too. The bits that only choose an end, a direction or a side stay out: alone they draw nothing.
constexpr uint32_t kAnyMark = 0x4 | 0x8 | 0x10 | 0x1 | kLinkValues | 0x20 | 0x40 | 0x80 | 0x100 | kMiddleLength |
                              kParallelLine;

constexpr int16_t kWordTextSize = 13;
constexpr float kSmallestMeasure = 1.999f;
constexpr float kDimensionOffset = 2;
constexpr float kArrowLength = 0.5f;
constexpr float kFitShrink = 0.9f;
// The height fitting cannot leave the free length of a measure of 2 or less: the text
// shrinks to this height and no further.
constexpr float kSmallestFittedHeight = 0.1f;
constexpr float kLinkTextInset = 0.5f;

FPoint PointOf(const CGeoRef& r) { return g_geometry.PointOf(r); }
// The point half way along an element (the engine's midpoint of an arc is its centre).
FPoint HalfWay(const CGeoRef& e) {
  const float half = g_geometry.GetLength(e) / 2;
  CGeoRef start, end;
  FPoint a, b;
  g_geometry.GetEndPoints(e, &start, &end, &a, &b);
  return PointOf(g_geometry.PointAtDistance(e, &half, start));
}
CGeoRef Pt(const FPoint& p) { return g_geometry.MakePoint(&p.x, &p.y); }
CGeoRef LineOf(const FPoint& a, const FPoint& b) { return g_geometry.MakeLineXY(&a.x, &a.y, &b.x, &b.y); }
// Turns from the x axis towards the y axis for positive degrees: (1, 0) turned by 90 gives (0, 1).
FPoint Rotated(const FPoint& v, float degrees) {
  const double a = degrees * 0.017453292519943295, c = std::cos(a), s = std::sin(a);
  return {float(v.x * c - v.y * s), float(v.x * s + v.y * c)};
}
// Coinciding points give the zero vector instead of a division by zero, so a caller gets no
// direction and must cope with an offset of nothing.
FPoint Unit(const FPoint& from, const FPoint& to) {
  const double dx = double(to.x) - from.x, dy = double(to.y) - from.y, l = std::sqrt(dx * dx + dy * dy);
  return l > 0 ? FPoint{float(dx / l), float(dy / l)} : FPoint{};
}
double Distance(const FPoint& a, const FPoint& b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

// A length in the display unit.
void LengthText(float cm, char out[kLengthTextSize]) {
  float v = cm;
  g_unitSetting.FormatDisplayLength(&v, out);
}

}  // namespace

// Builds each mark from one engine element made of the shape and appends it as lines, texts and
// sub-elements. Shapes other than lines, arcs and smooth curves, and shapes without a mark, return
// 0 and leave the list as it is; otherwise the list's count comes back. The parallel line has to
// stay last, because it replaces the line style the flattener has prepared.
int CShapeFlattener::AddMarks(const CShape* shape, const CPatternData* pattern) {
  if (shape == nullptr) return 0;
  const int16_t type = shape->GetType();
  if ((type != kGeomLine && type != kGeomArc && type != kGeomSmoothCurve) || !shape->TestFlag(kAnyMark)) return 0;
  CPoolScope scope(g_geometry);
  const CGeoRef e = g_geometry.MakeElementFromShape(*shape);
  if (e.IsEmpty()) return 0;
  CGeoRef startRef, endRef;
  FPoint start, end;
  g_geometry.GetEndPoints(e, &startRef, &endRef, &start, &end);
  const bool startIsP = shape->TestFlag(kFirstEndIsStart);
  const FPoint P = startIsP ? start : end, Q = startIsP ? end : start;
  const float length = g_geometry.GetLength(e);
  // Same order as kDimensionBits: with ends (0, 0) and (30, 40) the first three are 30, 40 and 50,
  // and the fourth is the length along the element.
  const float measures[4] = {std::fabs(start.x - end.x), std::fabs(start.y - end.y), float(Distance(start, end)),
                             length};
  const float h13 = g_sysAttr.GetValue(kWordTextSize);

  auto text = [this](const FPoint& at, const char* s, int16_t hAlign, int16_t vAlign, float angle, float height) {
    uint8_t rec[TextRec::kSize];
    flatten::FillTextRecord(rec, hAlign, vAlign, angle, 0, height, s);
    const float v[2] = {at.x, at.y};
    AddPrimitive(kGeomText, v, rec);
  };

  // 1. Dimensions.
  for (int k = 0; k < 4; ++k) {
    const float mk = measures[k];
    // The comparison is negated so that a measure that is not a number is skipped as well.
    if (!shape->TestFlag(kDimensionBits[k]) || !(mk >= kSmallestMeasure) || !(std::fabs(mk) > 0.001f)) continue;
    CGeoRef base;
    // The horizontal and vertical measures start at P and run parallel to an axis. With P (0, 0)
    // and Q (30, 40) the bases end at (30, 0) and (0, 40).
    if (k == 0) base = LineOf(P, {Q.x, P.y});
    else if (k == 1) base = LineOf(P, {P.x, Q.y});
    else if (k == 2) base = LineOf(P, Q);
    else base = e;
    float d = k == 0 ? -kDimensionOffset : kDimensionOffset;
    // The chord runs from P to Q, but the length uses the element in its own order. For both, the
    // first-end bit chooses the sign of the offset and with it the side.
    if (k >= 2) d = startIsP ? kDimensionOffset : -kDimensionOffset;
    CGeoRef dim = g_geometry.OffsetElement(1, base, &d, CGeoRef{});
    if (dim.IsEmpty()) continue;
    FPoint ends[2], feet[2];  // the dimension line's ends and where their ticks point
    CGeoRef endRefs[2];
    g_geometry.GetEndPoints(dim, &endRefs[0], &endRefs[1], &ends[0], &ends[1]);
    if (k < 3) {
      FPoint b0, b1;
      CGeoRef r0, r1;
      g_geometry.GetEndPoints(base, &r0, &r1, &b0, &b1);
      // The base keeps the order of its ends in the offset line, so ticks can pair them by index;
      // the length measure below has to pair them by distance.
      feet[0] = b0, feet[1] = b1;
    } else {
      // Cut between the normals at the element's ends, in the element's own order so
      // that an arc keeps its short way round; each end is paired with the element
      // end nearer to it.
      CGeoRef cuts[2];
      const FPoint elementEnds[2] = {start, end};
      for (int i = 0; i < 2; ++i) {
        const float one = 1;
        const CGeoRef endPoint = Pt(elementEnds[i]);
        // A point 1 along the element from this end gives the local direction; turned by 90
        // degrees it becomes the normal, drawn 2 long to meet the offset element.
        const FPoint ahead = PointOf(g_geometry.PointAtDistance(e, &one, endPoint));
        const FPoint normalEnd = {elementEnds[i].x + 2 * Rotated(Unit(elementEnds[i], ahead), 90).x,
                                  elementEnds[i].y + 2 * Rotated(Unit(elementEnds[i], ahead), 90).y};
        cuts[i] = g_geometry.Intersect(dim, LineOf(elementEnds[i], normalEnd), endPoint);
      }
      // Without a crossing at both ends there is nothing to cut between, so this dimension is left
      // out and the next one is tried.
      if (cuts[0].GetKind() != kGeomPoint || cuts[1].GetKind() != kGeomPoint) continue;
      const CGeoRef trimmed = g_geometry.GetSubElement(dim, cuts[0], cuts[0], cuts[1], cuts[1]);
      if (trimmed.IsEmpty()) continue;
      dim = trimmed;
      g_geometry.GetEndPoints(dim, &endRefs[0], &endRefs[1], &ends[0], &ends[1]);
      for (int i = 0; i < 2; ++i) feet[i] = Distance(ends[i], P) <= Distance(ends[i], Q) ? P : Q;
    }
    // Ticks across the ends, from 1 beyond the dimension line to 1 short of it.
    for (int i = 0; i < 2; ++i) {
      const FPoint u = Unit(ends[i], feet[i]);
      // With an end at (10, 2) and its foot at (10, 0), u is (0, -1) and the tick runs from (10,
      // 3) to (10, 1).
      const float v[4] = {ends[i].x - u.x, ends[i].y - u.y, ends[i].x + u.x, ends[i].y + u.y};
      AddPrimitive(kGeomLine, v, nullptr);
    }
    // The text's height: shrunk until it leaves the measure's free length.
    char label[kLengthTextSize];
    LengthText(mk, label);
    const float n = float(std::strlen(label));
    // Starts at twice the word text size and counts one height per character. A measure of 5 with
    // 4 characters and a height of 1 leaves 1 free where 2 is asked; three shrinks give 0.729,
    // which leaves 2.084.
    float h = 2 * h13;
    while (!(mk - n * h >= std::max(0.4f * mk, 2.0f)) && h * kFitShrink >= kSmallestFittedHeight) h *= kFitShrink;
    // An offset arc or curve is longer or shorter than the element it measures, so the gap comes
    // from the dimension's own length while the label keeps the measure.
    const float dimLength = k < 3 ? mk : g_geometry.GetLength(dim);
    // The stretch drawn on each side of the text: a dimension 10 long with 4 characters of height
    // 1 gives 3, leaving 3 to 7 open.
    const float gap = (dimLength - n * h) / 2;
    const CGeoRef gapStart = g_geometry.PointAtDistance(dim, &gap, endRefs[0]);
    const CGeoRef gapEnd = g_geometry.PointAtDistance(dim, &gap, endRefs[1]);
    auto piece = [&](const CGeoRef& from, const CGeoRef& to) {
      if (k < 3) {
        const FPoint a = PointOf(from), b = PointOf(to);
        const float v[4] = {a.x, a.y, b.x, b.y};
        AddPrimitive(kGeomLine, v, nullptr);
      } else {
        // The length dimension may be curved, so its pieces are cut from the element; a straight
        // line between the two points would leave the curve.
        AddElement(g_geometry.GetSubElement(dim, from, from, to, to));
      }
    };
    auto arrow = [&](int i, float turn) {
      const float half = kArrowLength;
      const FPoint inside = PointOf(g_geometry.PointAtDistance(dim, &half, endRefs[i]));
      // Both directions follow the dimension from its first end to its second. They point inwards
      // at end 0 and outwards at end 1, which is why the calls turn by 30 there and by 150 here.
      const FPoint dir = i == 0 ? Unit(ends[0], inside) : Unit(inside, ends[1]);
      const FPoint side = Rotated(dir, turn);
      // For an end at (0, 0) and a turn of 30, the inside point is (0.5, 0) and the barb ends near
      // (0.93, 0.25), about 15 degrees off the line.
      const float v[4] = {ends[i].x, ends[i].y, inside.x + half * side.x, inside.y + half * side.y};
      AddPrimitive(kGeomLine, v, nullptr);
    };
    piece(endRefs[0], gapStart);
    arrow(0, 30);
    arrow(0, -30);
    piece(gapEnd, endRefs[1]);
    arrow(1, 150);
    arrow(1, -150);
    float angle = 0;
    if (k == 1) angle = 90;
    if (k == 2 || (k == 3 && type == kGeomLine)) angle = UprightTextAngle(g_geometry.PointAngle(Pt(P), Pt(Q)));
    // On an arc or curve the text follows the chord across its own gap, which fits the bend there
    // better than the line from P to Q.
    if (k == 3 && type != kGeomLine) angle = UprightTextAngle(g_geometry.PointAngle(gapStart, gapEnd));
    text(HalfWay(dim), label, 2, 2, angle, h);
  }

  // 2. Link values along the element.
  HeapBlock<void> link;
  if (shape->TestFlag(kLinkValues) && shape->GetLinkKind() == kLinkAttach &&
      shape->GetLink(link.out()) == kLinkAttach && link) {
    const uint8_t* rec = static_cast<const uint8_t*>(link.get());
    const float values[2] = {RecF32(rec, LinkRec::kStartLength), RecF32(rec, LinkRec::kEndLength)};
    const bool turned = RecI16(rec, LinkRec::kSide) > 0;
    // Values closer than 0.001 count as equal and are written once at the middle; different ones
    // go to their own ends. Two values of about zero write nothing.
    const bool two = std::fabs(values[0] - values[1]) >= 0.001f;
    const bool none = !two && std::fabs(values[0]) < 0.001f && values[1] < 0.001f;
    std::vector<FPoint> course;
    if (type == kGeomSmoothCurve) {
      flatten::ShapeCopy g;
      if (g.Load(*shape) && g.CountWord() > 0) {
        // Room for 8 points per span and the closing one: 4 control points need 25. The list is
        // then cut to the number SmoothCurve reports.
        course.resize(size_t(g.CountWord() - 1) * 8 + 1);
        int m = 0;
        SmoothCurve(3, reinterpret_cast<const FPoint*>(g.points.get()), g.CountWord(), course.data(), &m);
        course.resize(size_t(m));
      }
    }
    auto angleAt = [&](float along) {
      const FPoint at = PointOf(g_geometry.PointAtDistance(e, &along, startRef));
      float a;
      if (type == kGeomSmoothCurve && course.size() >= 2) {
        FPoint foot;
        int16_t index = 0;
        // The search takes a 16-bit count, hence the cap on the course's size.
        g_geometry.FindSegmentOfPoint(at, course.data(), int16_t(std::min<size_t>(course.size(), INT16_MAX)), at,
                                      &foot, &index);
        // The segment runs from point i - 1 to point i, so the index is held between 1 and the
        // last point.
        const size_t i = std::clamp<size_t>(size_t(std::max<int16_t>(index, 1)), 1, course.size() - 1);
        CalcSegmentAngle(course[i - 1], course[i], &a);
        a = float(a * 180 / 3.14159265358979);
      } else {
        // A line or arc takes the direction from the text's point towards the element's end; on an
        // arc that is a chord, not the tangent.
        CalcSegmentAngleDeg(at, end, &a);
      }
      if (turned) {
        a += 180;
        // Keeps the turned angle within one circle: 270 becomes 450 and then 90.
        if (a > 360) a -= 360;
      }
      return std::pair<FPoint, float>{at, a};
    };
    const int count = none ? 0 : two ? 2 : 1;
    for (int t = 0; t < count; ++t) {
      char label[kLengthTextSize];
      LengthText(values[t], label);
      // The text is never taller than the value it shows, so a small link value gets small text.
      const float h = std::min(h13, values[t]);
      const int16_t hAlign = count == 1 ? 2 : t == 0 ? 1 : 3;
      if (type == kGeomSmoothCurve) {
        const int n = int(std::strlen(label));
        for (int i = 0; i < n; ++i) {
          // On a curve each character is placed and turned by itself, half a height apart. One
          // label of 4 characters with height 1 on a length of 20 starts at 9 and goes on at 9.5,
          // 10 and 10.5.
          float along = count == 1 ? length / 2 - n * h / 4 + i * h / 2
                        : t == 0   ? (i * h + 1) / 2
                                   : length - kLinkTextInset - i * h / 2;
          const auto [at, a] = angleAt(along);
          const char one[2] = {label[i], 0};
          text(at, one, 2, 3, a, h);
        }
      } else {
        const float along = count == 1 ? length / 2 : t == 0 ? kLinkTextInset : length - kLinkTextInset;
        const auto [at, a] = angleAt(along);
        text(at, label, hAlign, 3, a, h);
      }
    }
  }

  // 3. A row of small arcs along the element.
  for (int b = 0; b < 4; ++b) {
    if (!shape->TestFlag(kArcRowBits[b])) continue;
    const int n = b + 2;
    // Equal bits count from the start, different bits from the end. The division points are the
    // same either way, but A and B change places, and so the arcs bulge to the other side.
    const bool forward = shape->TestFlag(kFirstEndIsStart) == shape->TestFlag(kDivideBackward);
    for (int i = 0; i < n; ++i) {
      const float ta = forward ? length * i / n : length * (n - i) / n;
      const float tb = forward ? length * (i + 1) / n : length * (n - i - 1) / n;
      const FPoint A = PointOf(g_geometry.PointAtDistance(e, &ta, startRef));
      const FPoint B = PointOf(g_geometry.PointAtDistance(e, &tb, startRef));
      const float c = float(Distance(A, B));
      const FPoint turn = Rotated(Unit(A, B), 90);
      // The apex stands a quarter of the chord off its middle: a chord of 4 gives an arc 1 high.
      const FPoint apex = {(A.x + B.x) / 2 + c / 4 * turn.x, (A.y + B.y) / 2 + c / 4 * turn.y};
      AddElement(g_geometry.MakeArcThroughPoints(Pt(A), Pt(apex), Pt(B)));
    }
    break;
  }

  // 4. The length at the middle.
  if (shape->TestFlag(kMiddleLength)) {
    char label[kLengthTextSize];
    LengthText(length, label);
    // Unlike a dimension's label this text is neither fitted to the length nor turned along the
    // element.
    text(HalfWay(e), label, 2, 2, 0, 2 * h13);
  }

  // 5. A parallel line in its own style.
  if (shape->TestFlag(kParallelLine)) AddParallelLine(*shape, e, pattern);
  return GetCount();
}

// Picks a style from the shape's name, a distance and side from its mark size and piece, then
// sends the offset element through the usual line, arc or curve path. An offset that fails or
// cannot be stored draws nothing.
void CShapeFlattener::AddParallelLine(const CShape& shape, const CGeoRef& e, const CPatternData* pattern) {
  CShape temp;
  // Code 1, the system dash, is the fallback for a shape without a name and for a definition that
  // cannot be read or resolved.
  int16_t code = 1;
  uint8_t data[CShape::kStyleDataSize] = {};
  char name[CShape::kNameSize];
  shape.m_name.CopyTo(name);
  const size_t len = std::strlen(name);
  auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
  // Only the last three letters are compared, in either case. Such a name is read as a line
  // definition into a custom dash table; other names are taken as user line types.
  if (len >= 3 && lower(name[len - 3]) == 'l' && lower(name[len - 2]) == 'd' && lower(name[len - 1]) == 'f') {
    code = ReadLineDefinition(name, data) ? kLineStyleDashTable : 1;
  } else if (len > 0) {
    std::memcpy(data + StyleData::kUserPath, name, std::min(len + 1, StyleData::kUserPathRoom));
    const int16_t found = ResolveUserLineType(data);
    code = found != 0 ? found : 1;
    // A name that was not resolved must not stay in the style data that goes with the fallback
    // code.
    if (found == 0) std::memset(data, 0, sizeof data);
  }

  float d = shape.m_markSize;
  const CElement* element = pattern != nullptr ? pattern->FindElementById(shape.m_id) : nullptr;
  const CPieceElement* instance = element != nullptr ? element->FindInstance(g_drawState.GetCurrentSize()) : nullptr;
  // The side bit counts only for an element the pattern does not know or one on layer 1. A known
  // element without an instance in the current size keeps the distance as it is.
  if (element == nullptr || (instance != nullptr && instance->m_layerNumber == 1)) {
    if (shape.TestFlag(kParallelSide)) d = -d;
  } else if (instance != nullptr) {
    // Off the first layer the piece decides: the line goes away from its label.
    const CLayerPiece* piece = pattern->FindLayerPiece(g_drawState.GetCurrentSize(), instance->m_layerNumber);
    for (int i = 0; piece != nullptr && i < piece->GetShapeCount(); ++i) {
      const CPieceElement* s = piece->GetShapeAt(i);
      // The box starts inside out, so that the first real extent replaces all four values.
      float box[4] = {99999, 99999, -99999, -99999};
      if (s == nullptr || s->GetType() != kGeomPieceInfo || !s->GetBoundingBox(box)) continue;
      const FPoint middle = {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
      // A label on the side reported as -1 turns the offset round, so that the line lies across
      // the element from it.
      if (g_geometry.SideOfElement(e, Pt(middle)) == -1) d = -d;
    }
  }

  const CGeoRef offset = g_geometry.OffsetElement(1, e, &d, CGeoRef{});
  if (offset.IsEmpty() || g_geometry.StoreIntoShape(offset, temp) != 0) return;
  // The style has to be on the shape before PrepareLineStyle, which reads it from there and sets
  // up the dash state or renderer that the calls below draw with.
  temp.SetLineStyle(code, data);
  PrepareLineStyle(temp);
  switch (temp.GetType()) {
    case kGeomLine: AddLine(&temp, pattern); break;
    case kGeomArc: AddArc(&temp, pattern); break;
    case kGeomSmoothCurve: AddCurve(&temp, pattern); break;
    default: break;
  }
}
