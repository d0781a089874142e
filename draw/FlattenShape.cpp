/*
 * Turns a shape into a flat list of output primitives such as lines, points, arcs and texts.
 * AddShape clears the list, prepares the line style and hands the shape to the method for its
 * type; the Add methods copy the geometry out and pass it to Flatten methods that work on raw
 * coordinates. Those are shared with draw blocks, whose members have no shape of their own. Style,
 * dash lengths and the reversed flag are member state, so the style has to be prepared before any
 * line, arc, curve or polyline is flattened. Most methods return the running size of the list.
 */
#include "draw/FlattenShape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/ArcChords.h"
#include "base/BoundBox.h"
#include "base/GeomKernel.h"
#include "base/ElementGeom.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "draw/FlattenParts.h"
#include "draw/PainterFills.h"
#include "geometry/GeometryEngine.h"
#include "pattern/Shape.h"

using flatten::ShapeCopy;
using flatten::StyleOf;

namespace {

constexpr float kPlotSizePerCm = 30;  // arcs are cut for the plotter's resolution

// The 0.707 and 0.3536068 of the crossed marks are kept as written, not exact roots.
constexpr float kCrossFactor = 0.707f;
constexpr float kCircledCrossFactor = 0.3536068f;

}  // namespace

// The single way from this class's raw values into the list; the meaning of values and counts
// depends on the kind.
int CShapeFlattener::AddPrimitive(int16_t kind, const float* values, const void* counts) {
  return AppendOutputPrimitive(m_primitives, kind, values, counts);
}

// Starts a new list on each call, even for a null shape. Calling one of the Add methods directly
// appends to the present list and uses the style prepared last.
int CShapeFlattener::AddShape(const CShape* shape, const CPatternData* pattern) {
  Reset();
  if (shape == nullptr) return 0;
  PrepareLineStyle(*shape);
  switch (shape->GetType()) {
    case kGeomPoint: return AddPointMarker(shape, pattern);
    case kGeomLine:
      AddLine(shape, pattern);
      AddMarks(shape, pattern);
      return GetCount();
    case kGeomArc:
      AddArc(shape, pattern);
      AddMarks(shape, pattern);
      return GetCount();
    case kGeomSmoothCurve:
      if (AddCurve(shape, pattern) != 2) AddMarks(shape, pattern);
      return GetCount();
    case kGeomPolyline: return AddPolyline(shape, pattern);
    case kGeomText: return AddText(shape, pattern);
    case kGeomPieceInfo: return AddPieceInfo(shape, pattern);
    case kGeomTwoArmMark: return AddType37(shape, pattern);
    case kGeomSymbol: return AddType40(shape, pattern);
    case kGeomFill: return AddType41(shape, pattern);
    case kGeomDrawBlock: return AddType43(shape, pattern);
    // A type without a flattener leaves the list empty, as it was just reset.
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// Raw geometry.

int CShapeFlattener::FlattenPoint(const float point[2], const FlattenStyle& style) {
  // The mark size is the full extent for the plain cross and the circles, hence the halves below.
  const float x = point[0], y = point[1], s = style.markSize;
  auto line = [this](float x1, float y1, float x2, float y2) {
    const float v[4] = {x1, y1, x2, y2};
    AddPrimitive(kGeomLine, v, nullptr);
  };
  auto circle = [this, x, y](float r) {
    const float v[5] = {x, y, r, 0, 0};
    AddPrimitive(kGeomArc, v, nullptr);
  };
  auto cross = [&](float arm) {
    line(x - arm, y, x + arm, y);
    line(x, y - arm, x, y + arm);
  };
  auto diagonals = [&](float d) {
    line(x - d, y - d, x + d, y + d);
    line(x - d, y + d, x + d, y - d);
  };
  switch (style.markKind) {
    case 0: case 1: case 2: case 3: case 4: case 5: {
      const int16_t one = 1;
      // The low mark kinds stay a true point primitive, with a count of one; the other known kinds
      // are drawn as lines and circles.
      AddPrimitive(kGeomPoint, point, &one);
      break;
    }
    case 11: cross(s / 2); break;
    // The ends lie at 0.707 times the square root of 2 from the centre, about the whole mark size:
    // for size 10 they are 7.07 away on each axis and 10 along the diagonal.
    case 12: diagonals(kCrossFactor * s); break;
    case 13: case 99: circle(s / 2); break;
    case 14:
      circle(s / 2);
      cross(s / 2);
      break;
    case 15:
      circle(s / 2);
      // Half the factor above, so the diagonals end on the circle: size 10 gives 3.536 on each
      // axis, 5 along the diagonal, and the circle's radius is 5.
      diagonals(kCircledCrossFactor * s);
      break;
    case 20:
      // Kinds 20 to 22 have a fixed size, radius 1 with arms of 2, and ignore the mark size.
      circle(1);
      cross(2);
      break;
    case 21:
      circle(1);
      line(x - 2, y, x + 2, y);
      break;
    case 22:
      circle(1);
      line(x, y - 2, x, y + 2);
      break;
    default: break;
  }
  return GetCount();
}

// Works on a copy of the line and leaves the reversed flag as it was on entry, so that later parts
// of the same shape still see it.
int CShapeFlattener::FlattenLine(const float line[4], const CPatternData* pattern) {
  const uint8_t entry = m_reversed;
  float p[4] = {line[0], line[1], line[2], line[3]};
  if (m_reversed) {
    std::swap(p[0], p[2]);
    std::swap(p[1], p[3]);
    // The ends are already swapped, so the flag is cleared while the line is drawn; otherwise a
    // helper that looks at it could reverse the line a second time.
    m_reversed = 0;
  }
  const int code = m_lineStyle;
  if (code == 1 || code == 2) {
    DashLine(p, m_dashLengths);
  } else if (code == 3) {
    DashDotLine(p, m_dashLengths);
  } else if (!(flatten::IsRenderedCode(code) && Render(false, kGeomLine, p, nullptr, pattern))) {
    // Codes without a style (4 to 98, 100, negative) still show the line plainly.
    AddPrimitive(kGeomLine, p, nullptr);
  }
  m_reversed = entry;
  return GetCount();
}

// A renderer gets the arc itself and the direction as an argument. Without one, or when it
// declines, the arc is cut into chords and reversed here.
int CShapeFlattener::FlattenArc(const float arc[5], const CPatternData* pattern) {
  const uint8_t entry = m_reversed;
  if (flatten::IsRenderedCode(m_lineStyle) && Render(entry != 0, kGeomArc, arc, nullptr, pattern)) return GetCount();
  // The radius in plotter units sets how finely the arc is cut: a radius of 5 is passed as 150.
  std::vector<FPoint> points = ArcChordPoints(ArcRecord{arc[0], arc[1], arc[2], arc[3], arc[4]}, arc[2] * kPlotSizePerCm);
  if (m_reversed) {
    std::reverse(points.begin(), points.end());
    m_reversed = 0;
  }
  // Starts at the second point, so an empty or single-point result adds nothing.
  for (size_t i = 1; i < points.size(); ++i) {
    const float v[4] = {points[i - 1].x, points[i - 1].y, points[i].x, points[i].y};
    AddPrimitive(kGeomLine, v, nullptr);
  }
  m_reversed = entry;
  return GetCount();
}

int CShapeFlattener::FlattenCurve(const float* points, int count, const CPatternData* pattern) {
  if (points == nullptr || count < 2) return GetCount();
  const uint8_t entry = m_reversed;
  if (count == 2) {
    // Two control points smooth to their chord; dropping it would lose the line.
    float v[4] = {points[0], points[1], points[2], points[3]};
    if (m_reversed) {
      std::swap(v[0], v[2]);
      std::swap(v[1], v[3]);
    }
    return AddPrimitive(kGeomLine, v, nullptr);
  }
  // The count word is 16 bits wide, so longer curves are cut to 32767 points and do not wrap to a
  // negative count.
  const int16_t n = int16_t(std::min(count, int(INT16_MAX)));
  if (flatten::IsRenderedCode(m_lineStyle) && Render(entry != 0, kGeomSmoothCurve, points, &n, pattern))
    return GetCount();
  // Room for eight steps per span and the last point: 4 control points need at most 3 * 8 + 1 =
  // 25. The block frees itself on every way out.
  HeapBlock<FPoint> smooth(static_cast<FPoint*>(AllocMem((size_t(n) - 1) * 8 * sizeof(FPoint) + sizeof(FPoint))));
  if (!smooth) return 2;
  int m = 0;
  if (SmoothCurve(3, reinterpret_cast<const FPoint*>(points), n, smooth.get(), &m) != 0) return 2;
  if (m_reversed) {
    std::reverse(smooth.get(), smooth.get() + m);
    m_reversed = 0;
  }
  for (int i = 1; i < m; ++i) {
    const float v[4] = {smooth.get()[i - 1].x, smooth.get()[i - 1].y, smooth.get()[i].x, smooth.get()[i].y};
    AddPrimitive(kGeomLine, v, nullptr);
  }
  m_reversed = entry;
  return GetCount();
}

// The direction matters only to a renderer; the plain segments keep the stored point order.
int CShapeFlattener::FlattenPolyline(const float* points, int count, const CPatternData* pattern) {
  if (points == nullptr || count < 1) return GetCount();
  const int16_t n = int16_t(std::min(count, int(INT16_MAX)));
  if (flatten::IsRenderedPolylineCode(m_lineStyle) && Render(m_reversed != 0, kGeomPolyline, points, &n, pattern))
    return GetCount();
  // The points lie one after the other as x, y pairs, so four floats from a point on are already a
  // segment. For i = 2 these are floats 2 to 5, the second and third point.
  for (int i = 1; i < n; ++i) AddPrimitive(kGeomLine, points + 2 * (i - 1), nullptr);
  return GetCount();
}

int CShapeFlattener::FlattenText(const float anchor[2], const uint8_t* textRecord) {
  if (textRecord == nullptr) return GetCount();
  return AddPrimitive(kGeomText, anchor, textRecord);
}

// ---------------------------------------------------------------------------
// Shapes.

int CShapeFlattener::AddPointMarker(const CShape* shape, const CPatternData*) {
  ShapeCopy g;
  // A null shape returns 0, while a failed copy or a wrong type returns the unchanged count.
  // AddLine to AddText keep the same rule.
  if (shape == nullptr || !g.Load(*shape) || g.type != kGeomPoint) return shape ? GetCount() : 0;
  return FlattenPoint(g.points.get(), StyleOf(*shape));
}

int CShapeFlattener::AddLine(const CShape* shape, const CPatternData* pattern) {
  ShapeCopy g;
  if (shape == nullptr || !g.Load(*shape) || g.type != kGeomLine) return shape ? GetCount() : 0;
  return FlattenLine(g.points.get(), pattern);
}

int CShapeFlattener::AddArc(const CShape* shape, const CPatternData* pattern) {
  ShapeCopy g;
  if (shape == nullptr || !g.Load(*shape) || g.type != kGeomArc) return shape ? GetCount() : 0;
  return FlattenArc(g.points.get(), pattern);
}

int CShapeFlattener::AddCurve(const CShape* shape, const CPatternData* pattern) {
  ShapeCopy g;
  if (shape == nullptr || !g.Load(*shape) || g.type != kGeomSmoothCurve) return shape ? GetCount() : 0;
  return FlattenCurve(g.points.get(), g.CountWord(), pattern);
}

int CShapeFlattener::AddPolyline(const CShape* shape, const CPatternData* pattern) {
  ShapeCopy g;
  if (shape == nullptr || !g.Load(*shape) || g.type != kGeomPolyline) return shape ? GetCount() : 0;
  return FlattenPolyline(g.points.get(), g.CountWord(), pattern);
}

int CShapeFlattener::AddText(const CShape* shape, const CPatternData*) {
  ShapeCopy g;
  if (shape == nullptr || !g.Load(*shape) || g.type != kGeomText) return shape ? GetCount() : 0;
  return FlattenText(g.points.get(), g.Record());
}

int CShapeFlattener::AddType41(const CShape* shape, const CPatternData* pattern) {
  ShapeCopy g;
  if (shape == nullptr || !g.Load(*shape) || g.type != kGeomFill) return shape ? GetCount() : 0;
  const uint8_t* rec = g.Record();
  const int count = std::clamp<int>(RecI16(rec, FillRec::kItemCount), 0, int(FillRec::kMaxItems));
  // Only the last decimal digit of the style selects the mode, so 21 acts as 1.
  const int mode = RecI16(rec, FillRec::kStyle) % 10;
  for (int i = 0; i < count; ++i) {
    float entry[4];
    // The four floats mean different things by mode: both ends of a line in mode 0, or a symbol's
    // anchor in the first two in modes 1 and 2. The one symbol record is then drawn at each
    // anchor.
    for (int k = 0; k < 4; ++k) entry[k] = RecF32(rec, FillRec::kItems + FillRec::kItemSize * size_t(i) + 4 * size_t(k));
    if (mode == 0)
      AddPrimitive(kGeomLine, entry, nullptr);
    else if (mode == 1 || mode == 2)
      FlattenSymbol(entry, rec + FillRec::kSymbol, pattern);
  }
  return GetCount();
}

int CShapeFlattener::AddType43(const CShape* shape, const CPatternData* pattern) {
  ShapeCopy g;
  if (shape == nullptr || shape->GetType() != kGeomDrawBlock || !g.Load(*shape)) return 0;
  using namespace DrawBlock;
  // Writable, because placing the members rewrites this copy; the shape itself is not changed.
  uint8_t* block = g.Record();
  const float* box = g.points.get();
  const int count = std::clamp<int32_t>(RecI32(block, kCount), 0, kMaxSubRecords);
  auto subAt = [&](int i) { return block + kHeaderSize + size_t(i) * kSubSize; };
  auto geometryOf = [&](uint8_t* sub, float* out) {
    for (size_t k = 0; k < kSubGeometryFloats; ++k) out[k] = RecF32(sub, kSubGeometry + 4 * k);
  };
  // Must run before the loop, which reads the member geometry back from the same block.
  PlaceDrawBlockMembers(block, count, box);

  for (int i = 0; i < count; ++i) {
    uint8_t* sub = subAt(i);
    const int16_t type = RecI16(sub, kSubType);
    // Built and prepared anew for each member, so no line style carries over to the next. Its
    // style data points into the copied block and is valid only while g lives.
    FlattenStyle style;
    style.lineStyle = RecI16(sub, kSubLineStyle);
    style.markKind = RecI16(sub, kSubMarkKind);
    style.dashStep = RecI16(sub, kSubPenWidth);
    style.markSize = RecF32(sub, kSubMarkSize);
    style.styleData = sub + kSubStyleData;
    PrepareStyle(type, -1, style);
    float geom[kSubGeometryFloats];
    geometryOf(sub, geom);
    // Only simple kinds are drawn; a nested block, symbol or notch inside a block adds nothing.
    switch (type) {
      case kGeomPoint: FlattenPoint(geom, style); break;
      case kGeomLine: FlattenLine(geom, pattern); break;
      case kGeomArc: FlattenArc(geom, pattern); break;
      case kGeomSmoothCurve: FlattenCurve(geom, RecI16(sub, kSubData), pattern); break;
      case kGeomPolyline: FlattenPolyline(geom, RecI16(sub, kSubData), pattern); break;
      case kGeomText: FlattenText(geom, sub + kSubData); break;
      default: break;
    }
  }
  return GetCount();
}

// Appends an engine element, one component at a time. Arcs and curves stay what they are and are
// not cut into chords, unlike in FlattenArc and FlattenCurve.
int CShapeFlattener::AddElement(const CGeoRef& element) {
  const int n = CGeometryEngine::GetComponentCount(element);
  for (int i = 1; i <= n; ++i) {
    CExpansion x;
    // Components are numbered from 1, and the equal limits take out a single one.
    g_geometry.Expand(g_geometry.GetComponents(element, uint16_t(i), uint16_t(i)), x);
    if (!x.HasArrays()) continue;
    if (x.kind == kGeomLine) {
      // An expanded line is start, unit direction and length.
      const float* s = x.points;
      // The end is the start plus length times direction: start (1,1), direction (0,1) and length
      // 5 give the line from (1,1) to (1,6).
      const float v[4] = {s[0], s[1], s[0] + s[4] * s[2], s[1] + s[4] * s[3]};
      AddPrimitive(kGeomLine, v, nullptr);
    } else {
      AddPrimitive(x.kind, x.points, x.counts);
    }
  }
  return GetCount();
}
