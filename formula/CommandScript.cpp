// The command script's feedback state and the edits on its shape records.
#include "formula/CommandScript.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/CurveMeasure.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "base/SmoothCurve.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

float Distance(const FPoint& a, const FPoint& b) {
  return static_cast<float>(std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y));
}

// How many present points a record of the kind and count holds, -1 when they would
// not fit its buffers (a curve also keeps its trim cell).
int StoredPoints(int16_t kind, int16_t count) {
  if (count < 0) return -1;
  const int n = kind == kGeomSmoothCurve ? count + 1 : count;
  return n <= FeedbackShape::kRoom ? n : -1;
}

// The level-3 course of a curve record and the distance along it of `point`'s
// nearest place on it; false when the course cannot be made.
struct CurveCourse {
  std::vector<FPoint> smooth;
  bool Build(const FeedbackShape& s) {
    if (s.presentCount < 2) return false;
    smooth.assign(static_cast<size_t>(s.presentCount - 1) * 8 + 1, FPoint{});
    int n = 0;
    if (SmoothCurve(3, s.present, s.presentCount, smooth.data(), &n) != 0 || n < 2) return false;
    smooth.resize(static_cast<size_t>(n));
    return true;
  }
};

// The index of the first control point lying beyond the curve's point nearest to
// `point`, and that nearest point; -1 when there is none.
int FirstControlBeyond(const FeedbackShape& s, const FPoint& point, FPoint* nearest) {
  CurveCourse course;
  if (!course.Build(s)) return -1;
  FPoint foot;
  if (FindNearestOnPolyline(point.x, point.y, course.smooth.data(), static_cast<int>(course.smooth.size()), &foot) == 0)
    return -1;  // beyond either end: no place on the curve
  float along = 0;
  FPoint probe = foot;
  MeasureAlongCourse(3, s.present, s.presentCount, s.present[0], &along, 1, &probe);
  std::vector<float> at(static_cast<size_t>(s.presentCount), 0.0f);
  std::vector<FPoint> controls(s.present, s.present + s.presentCount);
  MeasureAlongCourse(3, s.present, s.presentCount, s.present[0], at.data(), s.presentCount, controls.data());
  *nearest = foot;
  for (int i = 0; i < s.presentCount; ++i)
    if (at[static_cast<size_t>(i)] > along) return i;
  return -1;
}

}  // namespace

CCommandScript::CCommandScript() : m_inputPoints(new FPoint[kInputRoom]()) {}

CCommandScript::~CCommandScript() = default;

void CCommandScript::Reset() {
  m_feedbackMode = 0;
  m_feedbackActive = 0;
  m_length = 0;
  m_previousLength = 0;
  m_anchor[0] = m_anchor[1] = 0;
  m_last[0] = m_last[1] = 0;
  m_inputCount = 0;
  m_curveShown = 0;
  // The records are forgotten, not kept for a later feedback.
  m_shapeCount = 0;
  m_shapes.reset();
}

int16_t CCommandScript::SetShape(int16_t kind, int16_t count, const FPoint* points) {
  // The new record is filled before the old buffer goes: the points may be its own.
  std::unique_ptr<FeedbackShape[]> fresh(new FeedbackShape[1]);
  FeedbackShape& s = fresh[0];
  s.kind = kind;
  int16_t n = 0;
  if (kind == kGeomLine || kind == kGeomArc) n = kind;
  else if (kind == kGeomSmoothCurve || kind == kGeomPolyline) n = count;
  const int stored = StoredPoints(kind, n);
  const bool filled = n > 0 && points != nullptr && stored >= 0;  // else the empty record stays
  if (filled) {
    std::memcpy(s.present, points, sizeof(FPoint) * static_cast<size_t>(stored));
    std::memcpy(s.initial, points, sizeof(FPoint) * static_cast<size_t>(stored));
    s.presentCount = s.initialCount = n;
  }
  m_shapes = std::move(fresh);
  m_shapeCount = 1;
  return filled ? 0 : 1;
}

void CCommandScript::FreeShapes() {
  m_shapes.reset();
  m_shapeCount = 0;
}

int16_t CCommandScript::CopyStoredCurve(int index, int16_t* kind, int16_t* count, FPoint** points) const {
  FreeMem(*points);
  *points = nullptr;
  if (index < 0 || index >= m_shapeCount) return 1;
  const FeedbackShape& s = m_shapes[index];
  *kind = s.kind;
  *count = s.presentCount;
  const int n = s.presentCount + 1 <= FeedbackShape::kRoom ? s.presentCount + 1 : FeedbackShape::kRoom;
  *points = static_cast<FPoint*>(AllocMem(sizeof(FPoint) * static_cast<size_t>(n)));
  if (*points == nullptr) return 1;
  std::memcpy(*points, s.present, sizeof(FPoint) * static_cast<size_t>(n));
  return 0;
}

int16_t CCommandScript::StoreCurve(int index, int16_t kind, int16_t count, const FPoint* points) {
  if (index < 0 || index >= m_shapeCount || points == nullptr) return 1;
  if (count < 0 || count + 1 > FeedbackShape::kRoom) return 1;
  FeedbackShape& s = m_shapes[index];
  s.kind = kind;
  s.presentCount = count;
  std::memcpy(s.present, points, sizeof(FPoint) * static_cast<size_t>(count + 1));
  return 0;
}

float CCommandScript::GetShapeLength(int index) const {
  if (index < 0 || index >= m_shapeCount) return 0;
  const FeedbackShape& s = m_shapes[index];
  switch (s.kind) {
    case kGeomLine:
      return Distance(s.present[0], s.present[1]);
    case kGeomArc: {
      ArcRecord arc;
      std::memcpy(&arc, s.present, sizeof arc);
      double start = arc.startAngle;
      if (start > arc.endAngle) start -= 360;
      double sweep = arc.endAngle - start;
      if (sweep < 0.0001) sweep = 360;
      return static_cast<float>(arc.radius * sweep * kPi / 180.0);
    }
    case kGeomSmoothCurve: {
      float length = 0;
      MeasureAlongCourse(1, s.present, s.presentCount, s.present[0], &length, 1, nullptr);
      return length;
    }
    case kGeomPolyline: {
      double sum = 0;
      for (int i = 1; i < s.presentCount; ++i) sum += Distance(s.present[i - 1], s.present[i]);
      return static_cast<float>(sum);
    }
    default:
      return 0;
  }
}

CGeoRef CCommandScript::FindNearestVertex(int index, FPoint* point) {
  if (index < 0 || index >= m_shapeCount || m_shapes[index].presentCount < 1) return CGeoRef{};
  FeedbackShape& s = m_shapes[index];
  float best = 999999;
  int chosen = 0;
  for (int i = 0; i < s.presentCount; ++i) {
    const float d = Distance(s.present[i], *point);
    if (d < best) {
      best = d;
      chosen = i;
    }
  }
  s.selectedVertex = static_cast<int16_t>(chosen + 1);
  *point = s.present[chosen];
  return g_geometry.MakePoint(&point->x, &point->y);
}

void CCommandScript::InsertVertex(const FPoint& point) {
  if (m_shapeCount < 1 || m_shapes[0].kind != kGeomSmoothCurve) return;
  FeedbackShape& s = m_shapes[0];
  if (s.presentCount + 2 > FeedbackShape::kRoom) return;  // no room for the point and the trim cell
  FPoint nearest;
  const int i = FirstControlBeyond(s, point, &nearest);
  if (i < 0) return;
  // The trim cell moves up with the points after i.
  std::memmove(&s.present[i + 1], &s.present[i], sizeof(FPoint) * static_cast<size_t>(s.presentCount - i + 1));
  s.present[i] = point;
  ++s.presentCount;
}

void CCommandScript::DeleteVertex(const FPoint& point) {
  if (m_shapeCount < 1 || m_shapes[0].kind != kGeomSmoothCurve) return;
  FeedbackShape& s = m_shapes[0];
  if (s.presentCount < 4) return;
  FPoint nearest;
  const int i = FirstControlBeyond(s, point, &nearest);
  if (i < 1) return;
  int removed = i - 1;
  if (i >= 2 && Distance(s.present[i - 2], nearest) < Distance(s.present[i - 1], nearest)) removed = i - 2;
  if (removed == 0) removed = 1;  // the start stays where it is
  std::memmove(&s.present[removed], &s.present[removed + 1],
               sizeof(FPoint) * static_cast<size_t>(s.presentCount - removed));
  --s.presentCount;
}

bool CCommandScript::AddInputPoint(const FPoint& point) {
  if (m_inputCount < 0 || m_inputCount >= kInputRoom) return false;
  m_inputPoints[m_inputCount++] = point;
  return true;
}
