// Band regions: scan conversion, combination and queries.
#include "platform/gdi/Region.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/gdi/GdiTypes.h"

namespace {

// Rows are bounded so a damaged coordinate cannot make a huge allocation.
constexpr double kCoordLimit = 1 << 24;
// A taller polygon yields no rows at all; it is not cropped.
constexpr int kMaxRows = 1 << 16;

// Where an edge meets the centre line of a pixel row; dir is 1 for an edge running down the screen
// and -1 for one running up, and matters to WINDING fills alone.
struct Crossing {
  double x;
  int dir;
};

// Pixels whose centre lies in [xa, xb).
void AddSpan(std::vector<int>& row, double xa, double xb) {
  // From 1.5 to 4.5 this gives {1, 4}, pixels 1 to 3. Two spans that share a bound neither overlap
  // nor leave a gap.
  const int x0 = static_cast<int>(std::ceil(xa - 0.5));
  const int x1 = static_cast<int>(std::ceil(xb - 0.5));
  if (x1 <= x0) return;
  // Crossings arrive from left to right, so a new span can touch just the last one. Joining them,
  // as {1, 4} and 4 to 6 into {1, 6}, gives equal coverage equal lists, which FromRows compares
  // and Complexity counts.
  if (!row.empty() && row.back() >= x0) {
    row.back() = std::max(row.back(), x1);
    return;
  }
  row.push_back(x0);
  row.push_back(x1);
}

// a op b on one row's spans.
std::vector<int> CombineSpans(const std::vector<int>& a, const std::vector<int>& b, int mode) {
  // The ends of both lists cut the row into pieces inside which neither a nor b changes, so
  // testing a piece's left end decides all of it. With a = {0, 10}, b = {4, 6} and RGN_DIFF the
  // pieces 0-4 and 6-10 stay.
  std::vector<int> xs;
  xs.reserve(a.size() + b.size());
  xs.insert(xs.end(), a.begin(), a.end());
  xs.insert(xs.end(), b.begin(), b.end());
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  auto inside = [](const std::vector<int>& s, int x) {
    for (size_t i = 0; i + 1 < s.size(); i += 2)
      if (x >= s[i] && x < s[i + 1]) return true;
    return false;
  };
  std::vector<int> out;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    const bool ia = inside(a, xs[i]), ib = inside(b, xs[i]);
    bool in = false;
    switch (mode) {
      case RGN_AND: in = ia && ib; break;
      case RGN_OR: in = ia || ib; break;
      case RGN_XOR: in = ia != ib; break;
      case RGN_DIFF: in = ia && !ib; break;
      default: in = ia; break;
    }
    if (!in) continue;
    if (!out.empty() && out.back() == xs[i]) out.back() = xs[i + 1];
    else {
      out.push_back(xs[i]);
      out.push_back(xs[i + 1]);
    }
  }
  return out;
}

// Null means a row outside the bands or in a gap between them. The pointer refers into `bands` and
// lasts only as long as they are unchanged.
const std::vector<int>* SpansAt(const std::vector<CRegionData::SBand>& bands, int y) {
  for (const auto& b : bands)
    if (y >= b.top && y < b.bottom) return &b.spans;
  return nullptr;
}

}  // namespace

// Returns one span list per row, starting at `top`. Refused input gives no rows and may leave
// `top` unwritten, so callers set it beforehand.
std::vector<std::vector<int>> ScanPolygons(const SPointD* points, const int* counts, int polygons,
                                           int fillMode, int& top) {
  double ymin = std::numeric_limits<double>::max(), ymax = -ymin;
  int total = 0;
  for (int p = 0; p < polygons; ++p) total += std::max(counts[p], 0);
  for (int i = 0; i < total; ++i) {
    // Written as a negated test so that NaN fails it too. One bad point drops the whole set, and
    // the limit keeps the later conversions to int in range.
    if (!(std::fabs(points[i].x) < kCoordLimit && std::fabs(points[i].y) < kCoordLimit)) return {};
    ymin = std::min(ymin, points[i].y);
    ymax = std::max(ymax, points[i].y);
  }
  if (total < 3) return {};
  // The pixel-centre rule applied to rows: a shape from y = 2.0 to 5.0 covers rows 2, 3 and 4.
  top = static_cast<int>(std::ceil(ymin - 0.5));
  const int bottom = static_cast<int>(std::ceil(ymax - 0.5));
  if (bottom - top > kMaxRows) return {};
  std::vector<std::vector<int>> rows(static_cast<size_t>(std::max(bottom - top, 0)));
  std::vector<Crossing> xs;
  for (int y = top; y < bottom; ++y) {
    const double yc = y + 0.5;
    xs.clear();
    int start = 0;
    for (int p = 0; p < polygons; ++p) {
      const int n = counts[p];
      for (int i = 0; i < n; ++i) {
        const SPointD& a = points[start + i];
        const SPointD& b = points[start + (i + 1) % n];
        // A level edge crosses no centre line and would divide by zero in the interpolation below.
        if (a.y == b.y) continue;
        const bool down = a.y < b.y;
        const SPointD& lo = down ? a : b;
        const SPointD& hi = down ? b : a;
        // The lower end counts and the upper does not, so a vertex exactly on the centre line is
        // met once where the outline passes through, and twice or not at all at a tip. Crossings
        // therefore stay paired.
        if (yc < lo.y || yc >= hi.y) continue;
        xs.push_back({lo.x + (yc - lo.y) * (hi.x - lo.x) / (hi.y - lo.y), down ? 1 : -1});
      }
      start += std::max(n, 0);
    }
    std::sort(xs.begin(), xs.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    std::vector<int>& row = rows[static_cast<size_t>(y - top)];
    int winding = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      // For two nested squares drawn in the same direction, WINDING runs 1, 2, 1 and fills
      // everything, while ALTERNATE runs 1, 2, 3 and leaves the inner square as a hole.
      winding += fillMode == WINDING ? xs[i].dir : 1;
      const bool in = fillMode == WINDING ? winding != 0 : (winding & 1) != 0;
      if (in) AddSpan(row, xs[i].x, xs[i + 1].x);
    }
  }
  return rows;
}

CRegionData CRegionData::FromRows(int top, const std::vector<std::vector<int>>& rows) {
  CRegionData r;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int y = top + static_cast<int>(i);
    if (rows[i].empty()) continue;
    // Bands must touch as well as match: equal rows 5, 6 and 8 with row 7 empty become the bands
    // 5-7 and 8-9.
    if (!r.m_bands.empty() && r.m_bands.back().bottom == y && r.m_bands.back().spans == rows[i]) {
      r.m_bands.back().bottom = y + 1;
      continue;
    }
    r.m_bands.push_back({y, y + 1, rows[i]});
  }
  return r;
}

CRegionData CRegionData::FromRect(const RECT& rect) {
  CRect n(rect);
  n.NormalizeRect();
  CRegionData r;
  // Swapped edges were put in order above; a rectangle without width or height gives a region with
  // no bands.
  if (!n.IsRectEmpty()) r.m_bands.push_back({n.top, n.bottom, {n.left, n.right}});
  return r;
}

CRegionData CRegionData::FromPolygons(const SPointD* points, const int* counts, int polygons, int fillMode) {
  int top = 0;
  auto rows = ScanPolygons(points, counts, polygons, fillMode, top);
  return FromRows(top, rows);
}

CRegionData CRegionData::FromEllipse(const RECT& box) {
  CRect b(box);
  b.NormalizeRect();
  if (b.IsRectEmpty()) return {};
  const double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0;
  const double rx = b.Width() / 2.0, ry = b.Height() / 2.0;
  // The ellipse is scanned as a polygon whose vertex count follows its size: a 100 x 50 box gets
  // 150.
  const int n = std::clamp(static_cast<int>((rx + ry) * 2), 16, 4096);
  std::vector<SPointD> pts(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    pts[static_cast<size_t>(i)] = {cx + rx * std::cos(a), cy - ry * std::sin(a)};
  }
  return FromPolygons(pts.data(), &n, 1, ALTERNATE);
}

CRegionData CRegionData::Combine(const CRegionData& a, const CRegionData& b, int mode) {
  if (mode == RGN_COPY) return a;
  // Band edges of both regions cut the rows into strips where neither changes, so one lookup at a
  // strip's top serves all its rows. Rows 0-10 and 5-15 give strips 0-5, 5-10 and 10-15, of which
  // RGN_AND can keep just the middle one.
  std::vector<int> ys;
  for (const auto* r : {&a, &b})
    for (const auto& band : r->m_bands) {
      ys.push_back(band.top);
      ys.push_back(band.bottom);
    }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  static const std::vector<int> kNone;
  CRegionData out;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const std::vector<int>* sa = SpansAt(a.m_bands, ys[i]);
    const std::vector<int>* sb = SpansAt(b.m_bands, ys[i]);
    std::vector<int> spans = CombineSpans(sa ? *sa : kNone, sb ? *sb : kNone, mode);
    if (spans.empty()) continue;
    // Joining equal neighbours keeps a rectangle in one band; split in two, it would count as
    // COMPLEXREGION.
    if (!out.m_bands.empty() && out.m_bands.back().bottom == ys[i] && out.m_bands.back().spans == spans)
      out.m_bands.back().bottom = ys[i + 1];
    else
      out.m_bands.push_back({ys[i], ys[i + 1], std::move(spans)});
  }
  return out;
}

// The raster device takes SIMPLEREGION to mean that Bounds() is the whole region, so this must
// hold for one band with one span and nothing else.
int CRegionData::Complexity() const {
  if (m_bands.empty()) return NULLREGION;
  return m_bands.size() == 1 && m_bands[0].spans.size() == 2 ? SIMPLEREGION : COMPLEXREGION;
}

CRect CRegionData::Bounds() const {
  if (m_bands.empty()) return CRect();
  // Bands run from top to bottom and are never stored without spans, so the first and last give
  // the height and front() and back() exist. Left and right start inverted so that the first band
  // replaces them.
  CRect r(std::numeric_limits<int>::max(), m_bands.front().top, std::numeric_limits<int>::min(),
          m_bands.back().bottom);
  for (const auto& b : m_bands) {
    r.left = std::min(r.left, b.spans.front());
    r.right = std::max(r.right, b.spans.back());
  }
  return r;
}

bool CRegionData::Contains(int x, int y) const {
  const std::vector<int>* s = SpansAt(m_bands, y);
  if (!s) return false;
  for (size_t i = 0; i + 1 < s->size(); i += 2)
    if (x >= (*s)[i] && x < (*s)[i + 1]) return true;
  return false;
}

// Rectangles that merely share an edge do not intersect, as right and bottom are exclusive.
bool CRegionData::IntersectsRect(const RECT& r) const {
  return !Combine(*this, FromRect(r), RGN_AND).IsEmpty();
}

void CRegionData::Offset(int dx, int dy) {
  // Moving all edges by the same amount keeps the bands' order, gaps and merging intact.
  for (auto& b : m_bands) {
    b.top += dy;
    b.bottom += dy;
    for (int& x : b.spans) x += dx;
  }
}

// The rectangles do not overlap, so a caller that walks them changes each pixel once, as inverting
// operations need.
std::vector<RECT> CRegionData::Rects() const {
  std::vector<RECT> out;
  for (const auto& b : m_bands)
    for (size_t i = 0; i + 1 < b.spans.size(); i += 2) out.push_back({b.spans[i], b.top, b.spans[i + 1], b.bottom});
  return out;
}
