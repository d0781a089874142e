// Masks, one-pixel lines and curve flattening for the raster device.
#include "platform/gdi/RasterOps.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Builds the coverage bytes that the raster device later combines with its pixels, and supplies
// the dash, line and arc geometry behind them. Init must come first: it sizes v to the box, and
// the other methods index v by that box. Spans, region bands and cairo drawings then write their
// value over what they cover, so a later call wins unless AddRows is told to keep. An empty box is
// reset to zero extents, so a negative width never reaches the size_t product.
void SMask::Init(const CRect& area) {
  box = area;
  if (box.IsRectEmpty()) box.SetRectEmpty();
  v.assign(static_cast<size_t>(box.Width()) * static_cast<size_t>(box.Height()), 0);
}

// Spans are [start, end) pairs, cut to the box before any pixel is indexed: {2, 9} in a box from 4
// to 8 sets x = 4 to 7.
void SMask::AddRows(int top, const std::vector<std::vector<int>>& rows, uint8_t value, bool keep) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const int y = top + static_cast<int>(i);
    if (y < box.top || y >= box.bottom) continue;
    const auto& s = rows[i];
    for (size_t k = 0; k + 1 < s.size(); k += 2) {
      const int x0 = std::max(s[k], static_cast<int>(box.left));
      const int x1 = std::min(s[k + 1], static_cast<int>(box.right));
      for (int x = x0; x < x1; ++x)
        if (!keep || At(x, y) == 0) Set(x, y, value);
    }
  }
}

void SMask::AddRegion(const CRegionData& region, uint8_t value) {
  for (const auto& band : region.Bands()) {
    // AddRows wants one list per row, so a band from 10 to 13 becomes three copies of its spans.
    std::vector<std::vector<int>> rows(static_cast<size_t>(band.bottom - band.top), band.spans);
    AddRows(band.top, rows, value, false);
  }
}

void SMask::AddCairo(uint8_t value, const std::function<void(cairo_t*)>& draw) {
  if (box.IsRectEmpty()) return;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, box.Width(), box.Height());
  // On failure the mask keeps what it had.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return;
  }
  cairo_t* cr = cairo_create(s);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // Puts the box's corner at the surface's (0, 0), so `draw` works in device coordinates.
  cairo_translate(cr, -box.left, -box.top);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  const int width = box.Width();
  for (int y = 0; y < box.Height(); ++y) {
    // Cairo pads its rows to a stride while the mask's rows are packed, so each side advances by
    // its own step.
    const uint8_t* row = data + static_cast<size_t>(y) * static_cast<size_t>(stride);
    uint8_t* out = v.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    int x = 0;
    // Most of a text's box is empty: eight pixels at a time where none is drawn.
    for (; x + 8 <= width; x += 8) {
      uint64_t word;
      std::memcpy(&word, row + x, 8);
      // The top bit of a byte is set exactly when it is 128 or more, so a skipped group is one
      // where the loop below would write nothing.
      if (!(word & 0x8080808080808080ull)) continue;
      for (int k = x; k < x + 8; ++k)
        if (row[k] >= 128) out[k] = value;
    }
    for (; x < width; ++x)
      if (row[x] >= 128) out[x] = value;
  }
  cairo_surface_destroy(s);
}

// Any nonzero value in `other` clears, the background's 2 included, so in DrawFigure an opaque
// dash gap is not filled as well.
void SMask::Subtract(const SMask& other) {
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x)
      if (other.Inside(x, y) && other.At(x, y)) Set(x, y, 0);
}

void AddCairoPath(cairo_t* cr, const std::vector<SPointD>& pts, double shift, bool close) {
  if (pts.empty()) return;
  cairo_move_to(cr, pts[0].x + shift, pts[0].y + shift);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x + shift, pts[i].y + shift);
  if (close) cairo_close_path(cr);
}

void WalkLine(int x0, int y0, int x1, int y1, const CRect& bounds,
              const std::function<void(int, int, int)>& visit) {
  WalkLinePixels(x0, y0, x1, y1, bounds, visit);
}

// Runs alternate on and off, starting with on, and their count is even, so each period starts with
// ink. PS_DASH repeats after 24 pixels: 0 to 17 drawn, 18 to 23 gap.
std::vector<int> DashPattern(int penStyle) {
  switch (penStyle & PS_STYLE_MASK) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

std::vector<SPointD> ArcPoints(double x0, double y0, double x1, double y1, double a0, double sweep) {
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const double rx = std::fabs(x1 - x0) / 2, ry = std::fabs(y1 - y0) / 2;
  // About one point a pixel of arc length, bounded.
  const double length = std::fabs(sweep) * std::max(rx, ry);
  // A quarter circle of radius 100 is about 157 pixels long, which gives 235 steps and 236 points.
  const int n = static_cast<int>(std::clamp(length * 1.5, 8.0, 20000.0));
  std::vector<SPointD> pts;
  pts.reserve(static_cast<size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    const double a = a0 + sweep * i / n;
    pts.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
  }
  return pts;
}

double RayAngle(double x0, double y0, double x1, double y1, double x, double y) {
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const double rx = std::max(std::fabs(x1 - x0) / 2, 1e-9), ry = std::max(std::fabs(y1 - y0) / 2, 1e-9);
  // Dividing by the radii gives the ellipse's parameter, not the plain angle: in the box (0,
  // 0)-(200, 100) the corner (200, 0) gives pi/4, though the ray rises by only about 27 degrees.
  // The tiny minimum radius keeps a flat box from dividing by zero.
  return std::atan2(-(y - cy) / ry, (x - cx) / rx);
}
