// Smoothed lines a few device pixels wide, laid straight into a 32-bit image.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/Region.h"

namespace vkgdi {

// The clip when the caller knows it (the context's own, in its device space): no
// region, the whole image; otherwise it is asked of cairo.
struct SThinClip {
  bool known = false;
  const CRegionData* region = nullptr;
};

// A line with butt ends covers each pixel by the area the line's rectangle has in it;
// the pen's colour is laid over the pixel by that coverage as cairo lays a solid
// colour through a coverage mask. Drawing a chord a time this way costs a fraction of
// a stroke through cairo, where the stroke's setting up is most of the cost of a
// short chord.
class CThinStroke {
 public:
  // Ready when the context draws on a 32-bit image through a clip of whole-pixel
  // rectangles, with the OVER operator, no dashes and butt ends; `device` maps the
  // points given to Line into the context's device space, where the lines are `width`
  // pixels wide, in the opaque colour rgb (0xRRGGBB).
  bool Take(cairo_t* cr, const cairo_matrix_t& device, double width, uint32_t rgb, SThinClip clip = {});
  // The line between two points; lines of no length draw nothing.
  void Line(double x1, double y1, double x2, double y2);
  // Tells cairo which pixels changed; also done when the stroke is destroyed.
  void Finish();
  ~CThinStroke() { Finish(); }

  // The coverage, 0 to 255, of each pixel of row r of a line `width` wide, for columns
  // [x0, x0 + count): the exact area of the line's rectangle in each pixel, in pixel
  // space (pixel (x, y) spans [x, x + 1] x [y, y + 1]). Returns count; exposed for tests.
  static int RowCoverage(double ax, double ay, double bx, double by, double width, int r, int* x0,
                         std::vector<uint8_t>* out);

 private:
  void Span(int y, int x0, int count);

  cairo_surface_t* m_surface = nullptr;
  unsigned char* m_data = nullptr;
  int m_stride = 0;
  cairo_matrix_t m_device{};
  double m_offsetX = 0, m_offsetY = 0;
  double m_lineWidth = 1;
  uint32_t m_pixel = 0;
  std::vector<CRect> m_clip;  // pixels; none: nothing is drawn
  CRect m_bounds;             // of the clip
  CRect m_dirty;              // the pixels written since Take or Finish
  std::vector<double> m_acc;  // kept zeroed
};

}  // namespace vkgdi
