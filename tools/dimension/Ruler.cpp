// The ruler: a temporary drawing along a picked line, arc or curve, ticks a display
// unit apart with labels in centimetres, and the element's length at its far end.
// Nothing of it is stored.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "control/ToolController.h"
#include "draw/FlattenParts.h"
#include "pattern/ElementPainter.h"
#include "pattern/Shape.h"
#include "tools/dimension/DimensionTool.h"
#include "tools/draw/DrawSizes.h"

namespace {

constexpr int32_t kRulerColour = 5;
constexpr float kShortestRuler = 2.0f;
constexpr float kLongestRuler = 128.0f;
// Labels take the height of the dimension marks' texts.
constexpr int16_t kWordMarkTextSize = 13;
constexpr float kFinalLabelDistance = 2.0f;
constexpr float kFinalLabelMargin = 0.25f;  // text heights
constexpr float kSameAngle = 0.01f;
constexpr float kWideArc = 210.0f;

// The positions along the element from its start, at the given distances; a line
// runs on past its end.
struct Course {
  bool isLine = false;
  FPoint start, direction;       // a line
  std::vector<float> curve;      // a curve's control points and trim cell
  int16_t count = 0;
  float length = 0;

  std::vector<FPoint> At(const std::vector<float>& distances) const {
    std::vector<FPoint> out(distances.size());
    if (isLine) {
      for (size_t i = 0; i < distances.size(); ++i)
        out[i] = {start.x + distances[i] * direction.x, start.y + distances[i] * direction.y};
      return out;
    }
    std::vector<float> values(distances);
    const FPoint from{curve[0], curve[1]};
    g_geometry.MeasureAlongCurve(2, reinterpret_cast<const FPoint*>(curve.data()), count, from, values.data(),
                                 static_cast<int16_t>(values.size()), out.data());
    return out;
  }
};

bool LineCourse(const CGeoRef& e, const FPoint& pick, Course* course) {
  CGeoRef a, b;
  FPoint p, q;
  if (g_geometry.GetEndPoints(e, &a, &b, &p, &q) != 0) return false;
  // It starts at the end nearer the pick.
  if (std::hypot(q.x - pick.x, q.y - pick.y) < std::hypot(p.x - pick.x, p.y - pick.y)) std::swap(p, q);
  const float length = std::hypot(q.x - p.x, q.y - p.y);
  if (length <= 0) return false;
  course->isLine = true;
  course->start = p;
  course->direction = {(q.x - p.x) / length, (q.y - p.y) / length};
  course->length = length;
  return true;
}

bool CurveCourse(const CGeoRef& curve, Course* course) {
  CExpansion x;
  g_geometry.Expand(curve, x);
  if (x.kind != kGeomSmoothCurve || !x.HasArrays()) return false;
  course->count = x.CountWord();
  if (course->count < 2) return false;
  course->curve.assign(x.points, x.points + 2 * (course->count + 1));
  float length = 0;
  const FPoint from = x.First();
  g_geometry.MeasureAlongCurve(1, reinterpret_cast<const FPoint*>(course->curve.data()), course->count, from, &length,
                               1, nullptr);
  course->length = length;
  return true;
}

// An arc becomes the curve through points at equal angle steps on it: 5, or 8 when
// it spans more than 210 degrees; start and end within 0.01 degrees make a full circle.
CGeoRef ArcAsCurve(const ArcRecord& arc) {
  float end = arc.endAngle;
  if (std::fabs(end - arc.startAngle) <= kSameAngle) end += 360.0f;
  float sweep = end - arc.startAngle;
  while (sweep <= 0) sweep += 360.0f;
  const int n = sweep > kWideArc ? 8 : 5;
  std::vector<float> points;
  for (int i = 0; i < n; ++i) {
    const double a = (arc.startAngle + sweep * i / (n - 1)) * geom::kDegToRad;
    points.push_back(static_cast<float>(arc.cx + arc.radius * std::cos(a)));
    points.push_back(static_cast<float>(arc.cy + arc.radius * std::sin(a)));
  }
  return g_geometry.MakeCurve(points.data(), static_cast<int16_t>(n));
}

std::string Label(float centimetres, int16_t unit) {
  char text[32] = {};
  std::snprintf(text, sizeof text, unit == kUnitJog || unit == kUnitInch ? "%7.4f" : "%7.3f", centimetres);
  return text;
}

void DrawLine(CElementPainter& painter, const FPoint& a, const FPoint& b, int32_t colour) {
  CShape shape;
  const float points[4] = {a.x, a.y, b.x, b.y};
  if (shape.SetGeometry(kGeomLine, points, nullptr) != 0) return;
  shape.m_colour = colour;
  painter.DrawShape(&shape, 0, nullptr);
}

void DrawLabel(CElementPainter& painter, const FPoint& at, const std::string& text, int32_t colour) {
  uint8_t rec[TextRec::kSize];
  flatten::FillTextRecord(rec, 2, 2, 0, 0, 2.0f * g_sysAttr.GetValue(kWordMarkTextSize), text.c_str());
  CShape shape;
  const float anchor[2] = {at.x, at.y};
  if (shape.SetGeometry(kGeomText, anchor, rec) != 0) return;
  shape.m_colour = colour;
  painter.DrawShape(&shape, 0, nullptr);
}

// Inches shown as fractions tick in quarters and eighths instead of fives and tens.
bool FractionalInches() {
  if (g_unitSetting.GetUnit() != kUnitInch) return false;
  int r = g_unitSetting.GetResolution();
  while (r > 1 && r % 10 == 0) r /= 10;
  return r != 1;
}

}  // namespace

int16_t CDimensionTool::ShowRuler(CToolController& c, CGeoRef picked) {
  CElementPainter* painter = c.GetPainter();
  if (painter != nullptr) painter->SetHitTestMode(0);
  CPatternData* data = nullptr;
  int32_t id = 0;
  CShape shape;
  if (g_geometry.GetTagPoint(picked, &data, &id) == 0 || id == 0 || c.GetElement(id, shape) == 0 ||
      shape.GetType() <= 0)
    return 0;
  const CGeoRef element = g_geometry.MakeElementFromShape(shape);
  const FPoint pick = PointOfRef(g_geometry.GetStartPoint(picked));
  Course course;
  switch (shape.GetType()) {
    case kGeomLine:
      if (!LineCourse(element, pick, &course)) return 0;
      break;
    case kGeomArc: {
      CExpansion x;
      g_geometry.Expand(element, x);
      if (!x.HasArrays()) return 0;
      const float* p = x.points;
      const ArcRecord arc{p[0], p[1], p[2], p[3], p[4]};
      if (!CurveCourse(ArcAsCurve(arc), &course)) return 0;
      break;
    }
    case kGeomSmoothCurve:
      if (!CurveCourse(element, &course)) return 0;
      break;
    default: return 0;
  }
  const int16_t unit = g_unitSetting.GetUnit();
  float span = std::clamp(course.length, kShortestRuler, kLongestRuler);
  if (unit != kUnitCM) g_unitSetting.Convert(0, &span);
  const int n = unit == kUnitMM ? 2 + static_cast<int>(span / 10) : static_cast<int>(span) + 2;
  // Position k lies k display units along (centimetres in millimetres and centimetres).
  std::vector<float> distances(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    float d = static_cast<float>(k);
    if (unit == kUnitJog || unit == kUnitInch) g_unitSetting.Convert(1, &d);
    distances[static_cast<size_t>(k)] = d;
  }
  const std::vector<FPoint> p = course.At(distances);
  if (painter == nullptr || !c.IsCurrentPieceShown()) return 0;

  const int32_t ownColour = shape.m_colour;
  shape.m_colour = kRulerColour;
  // The element in the ruler's colour without its marks: a length it shows would
  // stand beside the ruler's own final value, the same number twice.
  const uint32_t mask = g_elementFilter.GetMask();
  g_elementFilter.SetBits(kFilterLineMarksAny, 0);
  painter->DrawShape(&shape, 0, c.GetPatternData());
  g_elementFilter.SetMask(mask);
  const bool quarters = FractionalInches();
  FPoint normal{0, 1};
  for (int k = 0; k + 1 < n; ++k) {
    const FPoint& a = p[static_cast<size_t>(k)];
    const FPoint& b = p[static_cast<size_t>(k + 1)];
    const float run = std::hypot(b.x - a.x, b.y - a.y);
    // Past a curve's end the positions stop moving: the last direction stands.
    if (run > 0) normal = {-(b.y - a.y) / run, (b.x - a.x) / run};
    const int coarse = quarters ? 8 : 10, middle = quarters ? 4 : 5;
    const float tick = k % coarse == 0 ? 2.0f : k % middle == 0 ? 1.0f : 0.5f;
    DrawLine(*painter, a, {a.x + tick * normal.x, a.y + tick * normal.y}, kRulerColour);
    if (tick < 1.0f) continue;
    float value = unit == kUnitMM ? 10.0f * k : static_cast<float>(k);
    g_unitSetting.Convert(1, &value);
    const float at = tick + 1.0f;
    DrawLabel(*painter, {a.x + at * normal.x, a.y + at * normal.y}, Label(value, unit), kRulerColour);
  }
  // The final value beyond the last position, clear of the element's end and of
  // whatever meets it there: its box (level, centred) keeps half its extent along the
  // course plus a margin past the last position.
  const FPoint& last = p.back();
  const std::string final = Label(course.length, unit);
  const float h = 2.0f * g_sysAttr.GetValue(kWordMarkTextSize), w = static_cast<float>(final.size()) * h / 2;
  const FPoint along{normal.y, -normal.x};
  const float past = std::fabs(along.x) * w / 2 + std::fabs(along.y) * h / 2 + kFinalLabelMargin * h;
  DrawLabel(*painter,
            {last.x + past * along.x + kFinalLabelDistance * normal.x, last.y + past * along.y + kFinalLabelDistance * normal.y},
            final, ownColour);
  return 0;
}
