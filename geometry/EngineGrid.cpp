// Meeting boxes of elements and the grid that files them.
#include "geometry/EngineGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/GeomKernel.h"
#include "base/GeomMath.h"
#include "base/SmoothCurve.h"
#include "geometry/EngineExpansion.h"

namespace EngineChaining {

namespace {

// The engine takes a point as on a line or on a curve's course segment when its
// distances to the two ends exceed the segment's length by less than this.
constexpr double kOnSlack = 0.01;
// ... and as on an arc when it lies this near the circle.
constexpr double kOnCircle = 0.0001;
// Float rounding of crossings and records, with room to spare.
constexpr double kRounding = 0.01;
// A line or a curve's course segment up to this long lies on anything: the engine
// walks no points of one shorter than 0.001.
constexpr double kShortAnywhere = 0.01;
constexpr double kWideCells = 1024;   // boxes over this many cells are kept aside
constexpr double kMostCell = 1e6;     // cell coordinates stay far inside 32 bits

// How far from the segment p-q a point can lie and still have distances to p and q
// summing to less than `length` + kOnSlack: the half axes of that ellipse.
double EllipseReach(const FPoint& p, const FPoint& q, double length) {
  const double major = (length + kOnSlack) / 2;
  const double half = geom::Dist(p, q) / 2;
  if (major <= half) return kRounding;
  return std::max(major - half, std::sqrt(major * major - half * half)) + kRounding;
}

void Extend(MeetBox* box, const FPoint& p, double reach) {
  if (box->IsEmpty()) {
    *box = MeetBox::Around(p, reach);
    return;
  }
  box->x0 = std::min(box->x0, p.x - reach);
  box->y0 = std::min(box->y0, p.y - reach);
  box->x1 = std::max(box->x1, p.x + reach);
  box->y1 = std::max(box->y1, p.y + reach);
}

void Extend(MeetBox* box, double x, double y, double reach) {
  const MeetBox around{x - reach, y - reach, x + reach, y + reach};
  if (box->IsEmpty()) {
    *box = around;
    return;
  }
  box->x0 = std::min(box->x0, around.x0);
  box->y0 = std::min(box->y0, around.y0);
  box->x1 = std::max(box->x1, around.x1);
  box->y1 = std::max(box->y1, around.y1);
}

// The points the engine takes as on an arc: near its circle, at an angle that its
// arc test accepts (a thousandth of a degree beyond either end, the whole circle
// when the ends' angles are one). The sector is taken a little wider.
void AddArc(MeetBox* box, const ArcRecord& arc) {
  constexpr double kSlackDegrees = 0.01;
  constexpr double kWholeCircle = 0.001;
  const double cx = arc.cx, cy = arc.cy, r = std::fabs(static_cast<double>(arc.radius));
  const double reach = kOnCircle + kRounding + 1e-6 * (std::fabs(cx) + std::fabs(cy) + r);
  float s = 0, e = 0;
  NormalizeAngleDeg(arc.startAngle, &s);
  NormalizeAngleDeg(arc.endAngle, &e);
  double span = static_cast<double>(e) - s;
  // The whole circle exactly where the engine's point test takes it.
  const bool whole = std::fabs(arc.startAngle - arc.endAngle) < kWholeCircle || std::fabs(span) < kWholeCircle;
  if (span < 0) span += 360;
  const double from = s - kSlackDegrees, to = s + span + kSlackDegrees;
  const auto add = [&](double degrees) {
    const double a = degrees * geom::kPi / 180;
    Extend(box, cx + r * std::cos(a), cy + r * std::sin(a), reach);
  };
  if (whole || !(to - from < 360)) {
    Extend(box, cx - r, cy - r, reach);
    Extend(box, cx + r, cy + r, reach);
    return;
  }
  add(from);
  add(to);
  // The quarter points the sector passes.
  for (double q = std::ceil(from / 90) * 90; q < to; q += 90) add(q);
}

bool Finite(const MeetBox& b) {
  return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

}  // namespace

MeetReach ReachOf(CGeometryEngine& engine, const CGeoRef& element) {
  ExpandedElement x(engine, element);
  return ReachOf(x);
}

MeetReach ReachOf(const ExpandedElement& x) {
  MeetReach r;
  if (!x.Has()) return r;
  if (x.kind == kGeomLine) {
    const SegmentRecord seg = x.Segment();
    const double reach = EllipseReach(seg.Start(), seg.End(), seg.length);
    Extend(&r.box, seg.Start(), reach);
    Extend(&r.box, seg.End(), reach);
    r.anywhere = !(seg.length >= kShortAnywhere);
  } else if (x.kind == kGeomArc) {
    AddArc(&r.box, x.Arc());
  } else if (x.kind == kGeomSmoothCurve) {
    // The course the engine's point test walks, made the same way.
    const int count = x.Count();
    std::vector<FPoint> course(static_cast<size_t>(std::max(count, 0)) * 8 + 1);
    int n = 0;
    const int16_t failed = SmoothCurve(3, x.Points(), count, course.data(), &n);
    n = std::clamp(n, 0, static_cast<int>(course.size()));
    double longest = 0;
    for (int i = 1; i < n; ++i) {
      const double length = geom::Dist(course[i - 1], course[i]);
      longest = std::max(longest, length);
      const double reach = EllipseReach(course[i - 1], course[i], length);
      Extend(&r.box, course[i - 1], reach);
      Extend(&r.box, course[i], reach);
    }
    r.anywhere = count < 1 || failed != 0 || n < 2 || !(longest >= kShortAnywhere);
  } else {
    return r;
  }
  if (!Finite(r.box)) {
    // Damaged geometry: the engine's tests answer unpredictably, so it meets all.
    const double inf = std::numeric_limits<double>::infinity();
    r.box = {-inf, -inf, inf, inf};
    r.anywhere = true;
  }
  return r;
}

CBoxGrid::CBoxGrid(double cell) : m_cell(cell > 0 && std::isfinite(cell) ? cell : 1.0) {}

double CBoxGrid::CellFor(const std::vector<MeetBox>& boxes) {
  std::vector<double> sizes;
  for (const MeetBox& b : boxes)
    if (!b.IsEmpty() && Finite(b)) sizes.push_back(std::max(b.x1 - b.x0, b.y1 - b.y0));
  if (sizes.empty()) return 1.0;
  auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
  std::nth_element(sizes.begin(), middle, sizes.end());
  return std::max(*middle, 1e-3);
}

bool CBoxGrid::Cells(const MeetBox& box, int64_t* ix0, int64_t* iy0, int64_t* ix1, int64_t* iy1) const {
  if (!Finite(box)) return false;
  const double cx0 = std::floor(box.x0 / m_cell), cy0 = std::floor(box.y0 / m_cell);
  const double cx1 = std::floor(box.x1 / m_cell), cy1 = std::floor(box.y1 / m_cell);
  if (std::fabs(cx0) > kMostCell || std::fabs(cy0) > kMostCell || std::fabs(cx1) > kMostCell ||
      std::fabs(cy1) > kMostCell || (cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kWideCells)
    return false;
  *ix0 = static_cast<int64_t>(cx0);
  *iy0 = static_cast<int64_t>(cy0);
  *ix1 = static_cast<int64_t>(cx1);
  *iy1 = static_cast<int64_t>(cy1);
  return true;
}

void CBoxGrid::Insert(int32_t index, const MeetBox& box) {
  if (index < 0) return;
  if (static_cast<size_t>(index) >= m_boxes.size()) {
    m_boxes.resize(static_cast<size_t>(index) + 1);
    m_seen.resize(static_cast<size_t>(index) + 1, 0);
  }
  m_boxes[static_cast<size_t>(index)] = box;
  if (box.IsEmpty()) return;
  // Cells filed earlier stay: a query checks the box now filed.
  int64_t ix0, iy0, ix1, iy1;
  if (!Cells(box, &ix0, &iy0, &ix1, &iy1)) {
    m_wide.push_back(index);
    return;
  }
  for (int64_t ix = ix0; ix <= ix1; ++ix)
    for (int64_t iy = iy0; iy <= iy1; ++iy) m_cells[Key(ix, iy)].push_back(index);
}

void CBoxGrid::Remove(int32_t index) {
  if (index >= 0 && static_cast<size_t>(index) < m_boxes.size()) m_boxes[static_cast<size_t>(index)] = MeetBox{};
}

void CBoxGrid::Query(const MeetBox& box, std::vector<int32_t>* out) {
  out->clear();
  if (box.IsEmpty()) return;
  if (++m_query == 0) {
    std::fill(m_seen.begin(), m_seen.end(), 0);
    m_query = 1;
  }
  const auto offer = [&](int32_t index) {
    const auto at = static_cast<size_t>(index);
    if (m_seen[at] == m_query) return;
    m_seen[at] = m_query;
    if (m_boxes[at].Meets(box)) out->push_back(index);
  };
  for (int32_t index : m_wide) offer(index);
  int64_t ix0, iy0, ix1, iy1;
  if (Cells(box, &ix0, &iy0, &ix1, &iy1)) {
    for (int64_t ix = ix0; ix <= ix1; ++ix)
      for (int64_t iy = iy0; iy <= iy1; ++iy) {
        const auto found = m_cells.find(Key(ix, iy));
        if (found == m_cells.end()) continue;
        for (int32_t index : found->second) offer(index);
      }
  } else {
    // A query too wide for the cells looks at every box.
    for (size_t i = 0; i < m_boxes.size(); ++i) offer(static_cast<int32_t>(i));
  }
  std::sort(out->begin(), out->end());
}

}  // namespace EngineChaining
