// Smoothed lines a few device pixels wide, laid straight into a 32-bit image.
#include "platform/gdi/ThinStroke.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <climits>
#include <cstring>

#include "platform/gdi/GdiTypes.h"

namespace vkgdi {

namespace {

// Two 8-bit channels (in bits 0-7 and 16-23) times a, rounded as x * a / 255.
inline uint32_t Mul2(uint32_t x, uint32_t a) {
  uint32_t t = (x & 0x00ff00ffu) * a + 0x00800080u;
  t = (t + ((t >> 8) & 0x00ff00ffu)) >> 8;
  return t & 0x00ff00ffu;
}

// Two channel pairs added, each saturating at 255.
inline uint32_t Add2(uint32_t x, uint32_t y) {
  uint32_t t = x + y;
  t |= 0x01000100u - ((t >> 8) & 0x00ff00ffu);
  return t & 0x00ff00ffu;
}

// src over dst by coverage a: src * a + dst * (255 - a), channel by channel.
inline uint32_t Lerp(uint32_t src, uint32_t a, uint32_t dst) {
  const uint32_t na = 255 - a;
  return Add2(Mul2(src, a), Mul2(dst, na)) | (Add2(Mul2(src >> 8, a), Mul2(dst >> 8, na)) << 8);
}

// One edge of the line's rectangle, top to bottom.
struct SEdge {
  double x0, y0, y1, dxdy, dir;
};

// Where the edge crosses row r: its x at the row's top and bottom (within the edge),
// and the height it spans there, signed by its direction; false when it misses the row.
inline bool Cross(const SEdge& e, int r, double& xa, double& xb, double& d) {
  const double top = std::max(e.y0, double(r)), bottom = std::min(e.y1, double(r) + 1);
  if (bottom <= top) return false;
  xa = e.x0 + (top - e.y0) * e.dxdy;
  xb = e.x0 + (bottom - e.y0) * e.dxdy;
  d = (bottom - top) * e.dir;
  return true;
}

// Adds an edge's part in a row, from xa to xb over the height d, to the row's running
// area differences a (indexed by column); the running sum of a along the row is then
// the signed coverage of each column.
inline void Accumulate(double xa, double xb, double d, double* a) {
  const double lo = std::min(xa, xb), hi = std::max(xa, xb);
  const double loFloor = std::floor(lo), hiCeil = std::ceil(hi);
  const int i0 = static_cast<int>(loFloor), i1 = static_cast<int>(hiCeil);
  if (i1 <= i0 + 1) {
    // Within one column: the part left of the edge's mean x stays in it.
    const double mid = 0.5 * (xa + xb) - loFloor;
    a[i0] += d - d * mid;
    a[i0 + 1] += d * mid;
    return;
  }
  const double s = 1 / (hi - lo);
  const double f0 = lo - loFloor, f1 = hi - hiCeil + 1;
  const double first = 0.5 * s * (1 - f0) * (1 - f0), last = 0.5 * s * f1 * f1;
  a[i0] += d * first;
  if (i1 == i0 + 2) {
    a[i0 + 1] += d * (1 - first - last);
  } else {
    const double second = s * (1.5 - f0);
    a[i0 + 1] += d * (second - first);
    for (int x = i0 + 2; x < i1 - 1; ++x) a[x] += d * s;
    const double before = second + (i1 - i0 - 3) * s;
    a[i1 - 1] += d * (1 - before - last);
  }
  a[i1] += d * last;
}

// The rectangle of a line `width` wide as its edges (those not level), top to bottom;
// returns how many.
int Edges(double ax, double ay, double bx, double by, double width, SEdge edges[4]) {
  const double dx = bx - ax, dy = by - ay, length = std::sqrt(dx * dx + dy * dy);
  const double nx = -dy / length * 0.5 * width, ny = dx / length * 0.5 * width;
  const double qx[4] = {ax + nx, bx + nx, bx - nx, ax - nx}, qy[4] = {ay + ny, by + ny, by - ny, ay - ny};
  int n = 0;
  for (int i = 0; i < 4; ++i) {
    double x0 = qx[i], y0 = qy[i], x1 = qx[(i + 1) & 3], y1 = qy[(i + 1) & 3];
    if (y0 == y1) continue;
    double dir = 1;
    if (y0 > y1) {
      std::swap(x0, x1);
      std::swap(y0, y1);
      dir = -1;
    }
    edges[n++] = SEdge{x0, y0, y1, (x1 - x0) / (y1 - y0), dir};
  }
  return n;
}

// Row r's area differences of the line whose edges are given, into acc from column
// *first on (room for `room` + 2 doubles, zeroed); returns the columns reached (0:
// none; minus the room needed when there is too little).
int RowAreas(const SEdge* edges, int n, int r, int* first, double* acc, int room) {
  double xa[4], xb[4], d[4];
  bool in[4];
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (int i = 0; i < n; ++i) {
    in[i] = Cross(edges[i], r, xa[i], xb[i], d[i]);
    if (in[i]) lo = std::min({lo, xa[i], xb[i]}), hi = std::max({hi, xa[i], xb[i]});
  }
  if (!(lo <= hi)) return 0;
  *first = static_cast<int>(std::floor(lo));
  const int count = static_cast<int>(std::ceil(hi)) - *first + 1;
  if (count > room) return -count;
  double* a = acc - *first;
  for (int i = 0; i < n; ++i)
    if (in[i]) Accumulate(xa[i], xb[i], d[i], a);
  return count;
}

// A running sum of area differences as an alpha.
inline uint32_t Alpha(double sum) {
  const double c = std::min(std::fabs(sum), 1.0);
  return static_cast<uint32_t>(c * 255 + 0.5);
}

}  // namespace

int CThinStroke::RowCoverage(double ax, double ay, double bx, double by, double width, int r, int* x0,
                             std::vector<uint8_t>* out) {
  out->clear();
  *x0 = 0;
  if (ax == bx && ay == by) return 0;
  SEdge edges[4];
  const int n = Edges(ax, ay, bx, by, width, edges);
  // A row reaches no further than the line does in x, and a pixel round it.
  const int room = static_cast<int>(std::ceil(std::fabs(bx - ax) + width)) + 4;
  std::vector<double> acc(room + 2, 0.0);
  int first = 0;
  const int count = RowAreas(edges, n, r, &first, acc.data(), room);
  double sum = 0;
  int lead = -1, used = 0;
  for (int k = 0; k < count; ++k) {
    sum += acc[k];
    const uint32_t alpha = Alpha(sum);
    out->push_back(static_cast<uint8_t>(alpha));
    if (alpha) {
      if (lead < 0) lead = k;
      used = k + 1;
    }
  }
  if (lead < 0) {
    out->clear();
    return 0;
  }
  out->erase(out->begin() + used, out->end());
  out->erase(out->begin(), out->begin() + lead);
  *x0 = first + lead;
  return used - lead;
}

bool CThinStroke::Take(cairo_t* cr, const cairo_matrix_t& device, double lineWidth, uint32_t rgb, SThinClip known) {
  Finish();
  m_surface = nullptr;
  if (!(lineWidth > 0 && lineWidth <= 64)) return false;
  cairo_surface_t* s = cairo_get_group_target(cr);
  if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  const cairo_format_t format = cairo_image_surface_get_format(s);
  if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return false;
  if (cairo_get_operator(cr) != CAIRO_OPERATOR_OVER || cairo_get_dash_count(cr) != 0 ||
      cairo_get_line_cap(cr) != CAIRO_LINE_CAP_BUTT)
    return false;
  double ox = 0, oy = 0;
  cairo_surface_get_device_offset(s, &ox, &oy);
  m_clip.clear();
  const int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
  auto keep = [&](double l, double t, double r, double b) {
    if (l != std::floor(l) || t != std::floor(t) || r != std::floor(r) || b != std::floor(b)) return false;
    const CRect box(std::max(int(std::max(l, -1.0)), 0), std::max(int(std::max(t, -1.0)), 0),
                    std::min(int(std::min(r, width + 1.0)), width), std::min(int(std::min(b, height + 1.0)), height));
    if (!box.IsRectEmpty()) m_clip.push_back(box);
    return true;
  };
  if (known.known) {
    // The caller's clip, in the same device space as cairo's.
    if (!known.region) {
      keep(ox, oy, width + ox, height + oy);
    } else if (known.region->Complexity() == SIMPLEREGION) {
      const CRect r = known.region->Bounds();
      keep(r.left + ox, r.top + oy, r.right + ox, r.bottom + oy);
    } else {
      for (const RECT& r : known.region->Rects()) keep(r.left + ox, r.top + oy, r.right + ox, r.bottom + oy);
    }
  } else {
    // The clip in device space, as whole pixels.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    if (!list) return false;
    bool whole = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; whole && i < list->num_rectangles; ++i) {
      const cairo_rectangle_t& r = list->rectangles[i];
      whole = keep(r.x + ox, r.y + oy, r.x + r.width + ox, r.y + r.height + oy);
    }
    cairo_rectangle_list_destroy(list);
    if (!whole) return false;
  }
  cairo_surface_flush(s);
  m_data = cairo_image_surface_get_data(s);
  if (!m_data) return false;
  m_surface = s;
  m_stride = cairo_image_surface_get_stride(s);
  m_device = device;
  m_lineWidth = lineWidth;
  m_offsetX = ox;
  m_offsetY = oy;
  m_pixel = 0xff000000u | (rgb & 0xffffffu);
  m_bounds = CRect();
  for (const CRect& b : m_clip) m_bounds |= b;
  m_dirty = CRect();
  return true;
}

void CThinStroke::Line(double x1, double y1, double x2, double y2) {
  if (!m_surface || m_clip.empty()) return;
  cairo_matrix_transform_point(&m_device, &x1, &y1);
  cairo_matrix_transform_point(&m_device, &x2, &y2);
  x1 += m_offsetX, y1 += m_offsetY, x2 += m_offsetX, y2 += m_offsetY;
  if (!(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2))) return;
  if (x1 == x2 && y1 == y2) return;
  const double half = 0.5 * m_lineWidth;
  // A line far longer than the clip is cut where its rectangle is well outside the
  // clip (a pixel and its width round it): what the clip shows of it stays the same.
  {
    const double margin = m_lineWidth + 2;
    const double bx0 = m_bounds.left - margin, by0 = m_bounds.top - margin;
    const double bx1 = m_bounds.right + margin, by1 = m_bounds.bottom + margin;
    const double dx = x2 - x1, dy = y2 - y1;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy}, q[4] = {x1 - bx0, bx1 - x1, y1 - by0, by1 - y1};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return;
        continue;
      }
      const double t = q[i] / p[i];
      if (p[i] < 0) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
    }
    if (t0 >= t1) return;
    if (t0 > 0 || t1 < 1) {
      const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
      x2 = x1 + t1 * dx, y2 = y1 + t1 * dy;
      x1 = ax, y1 = ay;
    }
  }
  // Rows the rectangle reaches (half its width round the ends is enough), within the clip.
  const double top = std::min(y1, y2) - half, bottom = std::max(y1, y2) + half;
  const double left = std::min(x1, x2) - half, right = std::max(x1, x2) + half;
  if (right <= m_bounds.left || left >= m_bounds.right || bottom <= m_bounds.top || top >= m_bounds.bottom) return;
  const int r0 = std::max(static_cast<int>(std::floor(top)), m_bounds.top);
  const int r1 = std::min(static_cast<int>(std::ceil(bottom)), m_bounds.bottom);
  SEdge edges[4];
  const int n = Edges(x1, y1, x2, y2, m_lineWidth, edges);
  // A row reaches no further than the line does in x, and a pixel round it.
  const int room = static_cast<int>(std::ceil(right - left)) + 4;
  if (static_cast<int>(m_acc.size()) < room + 2) m_acc.assign(room + 2, 0.0);
  for (int r = r0; r < r1; ++r) {
    int first = 0;
    const int count = RowAreas(edges, n, r, &first, m_acc.data(), room);
    if (count > 0) Span(r, first, count);
  }
}

// Lays row y's coverage (its area differences in m_acc from column x0 on) over the
// pixels within the clip, and leaves m_acc zeroed.
void CThinStroke::Span(int y, int x0, int count) {
  double* acc = m_acc.data();
  auto* row = reinterpret_cast<uint32_t*>(m_data + static_cast<std::ptrdiff_t>(y) * m_stride);
  int left = INT32_MAX, right = INT32_MIN;
  for (const CRect& b : m_clip) {
    if (y < b.top || y >= b.bottom) continue;
    // (The last column of the differences only takes the sum back to nothing.)
    const int from = std::max(x0, b.left), to = std::min(x0 + count - 1, b.right);
    if (from >= to) continue;
    double sum = 0;
    int x = x0;
    for (; x < from; ++x) sum += acc[x - x0];
    for (; x < to; ++x) {
      sum += acc[x - x0];
      const uint32_t a = Alpha(sum);
      if (a == 255) {
        row[x] = m_pixel;
      } else if (a != 0) {
        row[x] = Lerp(m_pixel, a, row[x]);
      }
    }
    left = std::min(left, from);
    right = std::max(right, to);
  }
  std::fill(acc, acc + count + 2, 0.0);
  if (left < right) m_dirty |= CRect(left, y, right, y + 1);
}

void CThinStroke::Finish() {
  if (m_surface && !m_dirty.IsRectEmpty()) {
    // (Given in device space: cairo adds the surface's offset.)
    cairo_surface_mark_dirty_rectangle(m_surface, m_dirty.left - static_cast<int>(m_offsetX),
                                       m_dirty.top - static_cast<int>(m_offsetY), m_dirty.Width(), m_dirty.Height());
  }
  m_dirty = CRect();
}

}  // namespace vkgdi
