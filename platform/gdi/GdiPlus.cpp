// The GDI+ subset over cairo.
#include "platform/gdi/GdiPlus.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <new>

#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/gdi/ImageDecode.h"
#include "platform/gdi/ThinStroke.h"

namespace Gdiplus {

namespace {

// a then b, for row vectors.
void Multiply(const double a[6], const double b[6], double out[6]) {
  const double r[6] = {
      a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],
      a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3],
      a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5],
  };
  std::memcpy(out, r, sizeof r);
}

cairo_matrix_t ToCairo(const double m[6]) {
  cairo_matrix_t c;
  cairo_matrix_init(&c, m[0], m[1], m[2], m[3], m[4], m[5]);
  return c;
}

void SetColour(cairo_t* cr, const Color& c) {
  cairo_set_source_rgba(cr, c.GetR() / 255.0, c.GetG() / 255.0, c.GetB() / 255.0, c.GetA() / 255.0);
}

cairo_filter_t Filter(InterpolationMode mode) {
  switch (mode) {
    case InterpolationModeNearestNeighbor: return CAIRO_FILTER_NEAREST;
    case InterpolationModeHighQuality:
    case InterpolationModeHighQualityBilinear:
    case InterpolationModeHighQualityBicubic:
    case InterpolationModeBicubic: return CAIRO_FILTER_GOOD;
    default: return CAIRO_FILTER_BILINEAR;
  }
}

Status FromDecoder(EImageError e) {
  switch (e) {
    case EImageError::None: return Ok;
    case EImageError::Empty: return InvalidParameter;
    case EImageError::UnknownFormat:
    case EImageError::Damaged: return UnknownImageFormat;
    case EImageError::TooLarge:
    case EImageError::OutOfMemory: return OutOfMemory;
  }
  return GenericError;
}

}  // namespace

Status GdiplusStartup(std::uintptr_t* token, const GdiplusStartupInput* input, void*) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  *token = 1;
  return Ok;
}

void GdiplusShutdown(std::uintptr_t) {}

// ---------------------------------------------------------------- Matrix

Matrix::Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) : m{m11, m12, m21, m22, dx, dy} {}

void Matrix::Combine(const double op[6], MatrixOrder order) {
  if (order == MatrixOrderAppend) Gdiplus::Multiply(m, op, m);
  else Gdiplus::Multiply(op, m, m);
}

Status Matrix::Translate(REAL dx, REAL dy, MatrixOrder order) {
  const double op[6] = {1, 0, 0, 1, dx, dy};
  Combine(op, order);
  return Ok;
}

Status Matrix::Scale(REAL sx, REAL sy, MatrixOrder order) {
  const double op[6] = {sx, 0, 0, sy, 0, 0};
  Combine(op, order);
  return Ok;
}

Status Matrix::Rotate(REAL degrees, MatrixOrder order) {
  const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
  const double op[6] = {c, s, -s, c, 0, 0};
  Combine(op, order);
  return Ok;
}

Status Matrix::Multiply(const Matrix* other, MatrixOrder order) {
  if (!other) return InvalidParameter;
  Combine(other->m, order);
  return Ok;
}

Status Matrix::Invert() {
  cairo_matrix_t c = ToCairo(m);
  if (cairo_matrix_invert(&c) != CAIRO_STATUS_SUCCESS) return InvalidParameter;
  const double r[6] = {c.xx, c.yx, c.xy, c.yy, c.x0, c.y0};
  std::memcpy(m, r, sizeof r);
  return Ok;
}

Status Matrix::Reset() {
  const double identity[6] = {1, 0, 0, 1, 0, 0};
  std::memcpy(m, identity, sizeof identity);
  return Ok;
}

BOOL Matrix::IsInvertible() const {
  cairo_matrix_t c = ToCairo(m);
  return cairo_matrix_invert(&c) == CAIRO_STATUS_SUCCESS;
}

BOOL Matrix::IsIdentity() const {
  return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1 && m[4] == 0 && m[5] == 0;
}

Status Matrix::GetElements(REAL elements[6]) const {
  if (!elements) return InvalidParameter;
  for (int k = 0; k < 6; ++k) elements[k] = static_cast<REAL>(m[k]);
  return Ok;
}

Status Matrix::TransformPoints(PointF* points, INT count) const {
  if (!points || count <= 0) return InvalidParameter;
  for (INT k = 0; k < count; ++k) {
    const double x = points[k].X, y = points[k].Y;
    points[k].X = static_cast<REAL>(x * m[0] + y * m[2] + m[4]);
    points[k].Y = static_cast<REAL>(x * m[1] + y * m[3] + m[5]);
  }
  return Ok;
}

// ---------------------------------------------------------------- Image

Image::Image(const void* data, size_t size) {
  SDecodedImage decoded;
  m_status = FromDecoder(DecodeImage(data, size, decoded));
  if (m_status != Ok) return;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, decoded.width, decoded.height);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    m_status = OutOfMemory;
    return;
  }
  cairo_surface_flush(s);
  unsigned char* bits = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < decoded.height; ++y)
    std::memcpy(bits + static_cast<size_t>(y) * stride, &decoded.pixels[static_cast<size_t>(y) * decoded.width],
                static_cast<size_t>(decoded.width) * 4);
  cairo_surface_mark_dirty(s);
  m_surface = s;
  m_width = static_cast<UINT>(decoded.width);
  m_height = static_cast<UINT>(decoded.height);
}

Image::~Image() {
  if (m_surface) cairo_surface_destroy(m_surface);
}

// ---------------------------------------------------------------- brushes

Brush::~Brush() = default;

SolidBrush::SolidBrush(const Color& color) { SetColor(color); }

SolidBrush::~SolidBrush() {
  if (m_pattern) cairo_pattern_destroy(m_pattern);
}

Status SolidBrush::SetColor(const Color& color) {
  if (m_pattern) cairo_pattern_destroy(m_pattern);
  m_color = color;
  m_pattern = cairo_pattern_create_rgba(color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0,
                                        color.GetA() / 255.0);
  return Ok;
}

Status SolidBrush::GetColor(Color* color) const {
  if (!color) return InvalidParameter;
  *color = m_color;
  return Ok;
}

TextureBrush::TextureBrush(const Image* image, WrapMode wrap) : m_wrap(wrap) {
  if (!image || !image->Surface()) {
    m_status = InvalidParameter;
    return;
  }
  m_width = static_cast<int>(image->GetWidth());
  m_height = static_cast<int>(image->GetHeight());
  // The tile holds the picture and, for the flip modes, its mirror images beside and
  // below it, so that plain repetition of the tile gives the flipped tiling.
  const bool flipX = wrap == WrapModeTileFlipX || wrap == WrapModeTileFlipXY;
  const bool flipY = wrap == WrapModeTileFlipY || wrap == WrapModeTileFlipXY;
  m_tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width * (flipX ? 2 : 1), m_height * (flipY ? 2 : 1));
  if (cairo_surface_status(m_tile) != CAIRO_STATUS_SUCCESS) {
    m_status = OutOfMemory;
    return;
  }
  cairo_t* cr = cairo_create(m_tile);  // over a clear tile: each copy paints its own part
  for (int fy = 0; fy <= (flipY ? 1 : 0); ++fy)
    for (int fx = 0; fx <= (flipX ? 1 : 0); ++fx) {
      cairo_save(cr);
      cairo_translate(cr, fx ? 2.0 * m_width : 0, fy ? 2.0 * m_height : 0);
      cairo_scale(cr, fx ? -1 : 1, fy ? -1 : 1);
      cairo_set_source_surface(cr, image->Surface(), 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
    }
  cairo_destroy(cr);
  m_pattern = cairo_pattern_create_for_surface(m_tile);
  cairo_pattern_set_extend(m_pattern, wrap == WrapModeClamp ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_REPEAT);
  Rebuild();
}

TextureBrush::~TextureBrush() {
  if (m_pattern) cairo_pattern_destroy(m_pattern);
  if (m_tile) cairo_surface_destroy(m_tile);
}

// The pattern maps world points to tile pixels: the inverse of the brush transform.
void TextureBrush::Rebuild() {
  if (!m_pattern) return;
  cairo_matrix_t c = ToCairo(m_transform.m);
  if (cairo_matrix_invert(&c) == CAIRO_STATUS_SUCCESS) cairo_pattern_set_matrix(m_pattern, &c);
}

Status TextureBrush::SetTransform(const Matrix* matrix) {
  if (!matrix || !matrix->IsInvertible()) return InvalidParameter;
  m_transform = *matrix;
  Rebuild();
  return Ok;
}

Status TextureBrush::GetTransform(Matrix* matrix) const {
  if (!matrix) return InvalidParameter;
  *matrix = m_transform;
  return Ok;
}

Status TextureBrush::ResetTransform() {
  m_transform.Reset();
  Rebuild();
  return Ok;
}

Status TextureBrush::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) {
  m_transform.Translate(dx, dy, order);
  Rebuild();
  return Ok;
}

Status TextureBrush::ScaleTransform(REAL sx, REAL sy, MatrixOrder order) {
  Matrix next = m_transform;
  next.Scale(sx, sy, order);
  return SetTransform(&next);
}

Status TextureBrush::RotateTransform(REAL degrees, MatrixOrder order) {
  m_transform.Rotate(degrees, order);
  Rebuild();
  return Ok;
}

Status TextureBrush::SetWrapMode(WrapMode wrap) {
  if (wrap == m_wrap) return Ok;
  if (!m_pattern) return InvalidParameter;
  // Switching between tiling and clamping keeps the tile; the flip modes need their
  // own tile, made when the brush is made.
  const bool plain = (m_wrap == WrapModeTile || m_wrap == WrapModeClamp) &&
                     (wrap == WrapModeTile || wrap == WrapModeClamp);
  if (!plain) return NotImplemented;
  m_wrap = wrap;
  cairo_pattern_set_extend(m_pattern, wrap == WrapModeClamp ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_REPEAT);
  return Ok;
}

// ---------------------------------------------------------------- Pen

Pen::Pen(const Color& color, REAL width) : m_color(color), m_width(width) {
  if (!(width >= 0)) m_status = InvalidParameter, m_width = 1;
}

Status Pen::SetWidth(REAL width) {
  if (!(width >= 0)) return InvalidParameter;
  m_width = width;
  return Ok;
}

Status Pen::SetColor(const Color& color) {
  m_color = color;
  return Ok;
}

Status Pen::GetColor(Color* color) const {
  if (!color) return InvalidParameter;
  *color = m_color;
  return Ok;
}

// ---------------------------------------------------------------- Graphics

Graphics::Graphics(cairo_t* target) : m_target(target) { TakeBase(); }

Graphics::Graphics(HDC hdc) : m_hdc(hdc) {
  if (!CDC::FromHandle(hdc)) {
    m_last = InvalidParameter;
    m_noContext = true;
  }
  TakeBase();
}

void Graphics::Reset() {
  if (m_hdc) m_target = nullptr;
  m_world = Matrix();
  m_smoothing = SmoothingModeNone;
  m_interpolation = InterpolationModeBilinear;
  m_last = m_noContext ? InvalidParameter : Ok;
  TakeBase();
}

void Graphics::TakeBase() {
  if (!m_target) {
    // The identity, without asking cairo (a graphics is reset for every shape drawn).
    m_base[0] = m_base[3] = 1;
    m_base[1] = m_base[2] = m_base[4] = m_base[5] = 0;
    return;
  }
  cairo_matrix_t base;
  cairo_get_matrix(m_target, &base);
  m_base[0] = base.xx, m_base[1] = base.yx, m_base[2] = base.xy;
  m_base[3] = base.yy, m_base[4] = base.x0, m_base[5] = base.y0;
}

// A context's target is asked for at every drawing: its device may change while the
// graphics lives, and the document device has one only while a page is open.
bool Graphics::Acquire(const SRecordedCall& call, Status& status) {
  status = Ok;
  if (!m_hdc) {
    if (!m_target) status = WrongState;
    return m_target != nullptr;
  }
  CDC* dc = CDC::FromHandle(m_hdc);
  if (!dc) {
    status = InvalidParameter;  // the context is gone
    return false;
  }
  m_target = dc->CairoTarget();
  if (m_target) {
    TakeBase();
    return true;
  }
  // Without a target the device may still keep the call (a recording device does).
  if (CDrawDevice* device = dc->GetDevice()) device->Record(call);
  return false;
}

Graphics::~Graphics() = default;

Status Graphics::Result(Status status) {
  if (status != Ok) m_last = status;
  return status;
}

Status Graphics::GetLastStatus() {
  const Status s = m_last;
  m_last = Ok;
  return s;
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  if (mode < SmoothingModeDefault || mode > SmoothingModeAntiAlias) return Result(InvalidParameter);
  // The default and high-speed modes draw without smoothing, high quality with it.
  m_smoothing = mode == SmoothingModeDefault || mode == SmoothingModeHighSpeed ? SmoothingModeNone
              : mode == SmoothingModeHighQuality ? SmoothingModeAntiAlias : mode;
  return Ok;
}

Status Graphics::SetInterpolationMode(InterpolationMode mode) {
  if (mode < InterpolationModeDefault || mode > InterpolationModeHighQualityBicubic) return Result(InvalidParameter);
  m_interpolation = mode;
  return Ok;
}

Status Graphics::SetTransform(const Matrix* matrix) {
  if (!matrix) return Result(InvalidParameter);
  m_world = *matrix;
  return Ok;
}

Status Graphics::GetTransform(Matrix* matrix) const {
  if (!matrix) return InvalidParameter;
  *matrix = m_world;
  return Ok;
}

Status Graphics::ResetTransform() { return m_world.Reset(); }

Status Graphics::TranslateTransform(REAL dx, REAL dy, MatrixOrder order) { return m_world.Translate(dx, dy, order); }

Status Graphics::ScaleTransform(REAL sx, REAL sy, MatrixOrder order) { return m_world.Scale(sx, sy, order); }

Status Graphics::RotateTransform(REAL degrees, MatrixOrder order) { return m_world.Rotate(degrees, order); }

// Saves the target's state and sets the world transform over the target's own.
// Pixel centres lie at integer device coordinates: lines move by half a pixel so that
// a one-pixel line on integer coordinates covers one row; fills and pictures keep
// their edges on pixel edges.
void Graphics::Enter(bool stroke) const {
  cairo_save(m_target);
  const cairo_matrix_t base = ToCairo(m_base), world = ToCairo(m_world.m);
  cairo_set_matrix(m_target, &base);
  if (stroke) cairo_translate(m_target, 0.5, 0.5);
  cairo_transform(m_target, &world);
  cairo_set_antialias(m_target, m_smoothing == SmoothingModeAntiAlias ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_NONE);
  cairo_new_path(m_target);
}

namespace {

// Sets a pen's colour and width; a width under one device pixel draws one pixel wide
// (measured in the target's own space, `base`), stroked in that space: true then.
bool PrepareStroke(cairo_t* cr, const Pen* pen, const cairo_matrix_t& base) {
  Color c;
  pen->GetColor(&c);
  SetColour(cr, c);
  double wx = pen->GetWidth(), wy = 0, hx = 0, hy = pen->GetWidth();
  cairo_user_to_device_distance(cr, &wx, &wy);
  cairo_user_to_device_distance(cr, &hx, &hy);
  cairo_matrix_t inverse = base;
  if (cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS) {
    cairo_matrix_transform_distance(&inverse, &wx, &wy);
    cairo_matrix_transform_distance(&inverse, &hx, &hy);
  }
  if (std::hypot(wx, wy) < 1 && std::hypot(hx, hy) < 1) {
    cairo_set_line_width(cr, 1);  // taken in the space the stroke is made in
    return true;
  }
  cairo_set_line_width(cr, pen->GetWidth());
  return false;
}

// Strokes the current path with a pen.
void StrokeWith(cairo_t* cr, const Pen* pen, const cairo_matrix_t& base) {
  if (PrepareStroke(cr, pen, base)) cairo_set_matrix(cr, &base);  // the path stays where it was built
  cairo_stroke(cr);
}

}  // namespace

// Smoothed lines in an opaque pen go straight into an image target, each line laid
// on its own, where the target's space is the image's own pixels; false where the
// target or the pen asks for cairo's stroke. The lines are placed and as wide as the
// stroke Enter and PrepareStroke set up would make them.
template <class P>
bool Graphics::ThinLines(const Pen* pen, const P* points, INT count) {
  if (m_smoothing != SmoothingModeAntiAlias) return false;
  Color colour;
  pen->GetColor(&colour);
  if (colour.GetA() != 255) return false;
  // Whether a transform only moves: sizes in its space are device pixels.
  auto onlyMoves = [](const cairo_matrix_t& m) { return m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0; };
  const cairo_matrix_t base = ToCairo(m_base), world = ToCairo(m_world.m);
  if (!onlyMoves(base)) return false;
  // The world transform, then half a pixel, then the target's own.
  cairo_matrix_t half, built;
  cairo_matrix_init_translate(&half, 0.5, 0.5);
  cairo_matrix_multiply(&built, &world, &half);
  cairo_matrix_multiply(&built, &built, &base);
  // Thinner than a pixel in the target's space: one pixel wide; else as wide as the
  // pen where the world transform keeps sizes.
  double wx = pen->GetWidth(), wy = 0, hx = 0, hy = pen->GetWidth();
  cairo_matrix_transform_distance(&world, &wx, &wy);
  cairo_matrix_transform_distance(&world, &hx, &hy);
  double width = 1;
  if (!(std::hypot(wx, wy) < 1 && std::hypot(hx, hy) < 1)) {
    if (!onlyMoves(world)) return false;
    width = pen->GetWidth();
  }
  vkgdi::SThinClip clip;
  if (m_hdc) {
    if (CDC* dc = CDC::FromHandle(m_hdc)) clip = {true, dc->GetClipRegion()};  // the target's clip
  }
  vkgdi::CThinStroke thin;
  const uint32_t rgb = uint32_t{colour.GetR()} << 16 | uint32_t{colour.GetG()} << 8 | colour.GetB();
  if (!thin.Take(m_target, built, width, rgb, clip)) return false;
  for (INT k = 1; k < count; ++k) thin.Line(points[k - 1].X, points[k - 1].Y, points[k].X, points[k].Y);
  thin.Finish();
  return true;
}

template <class P>
Status Graphics::Polygon(const Pen* pen, const Brush* brush, const P* points, INT count, FillMode mode, bool close) {
  if ((!pen && !brush) || !points || count <= 0 || (brush && !brush->Pattern())) return Result(InvalidParameter);
  SRecordedCall call;
  call.name = brush ? "GdipFillPolygon" : close ? "GdipDrawPolygon" : count == 2 ? "GdipDrawLine" : "GdipDrawLines";
  if (brush) {
    call.args.push_back(mode);
  } else {
    Color c;
    pen->GetColor(&c);
    call.args.push_back(c.GetValue());
  }
  for (INT k = 0; k < count; ++k) {
    call.args.push_back(std::lround(points[k].X));
    call.args.push_back(std::lround(points[k].Y));
  }
  Status status;
  if (!Acquire(call, status)) return Result(status);
  if (!brush && count == 2 && !close && ThinLines(pen, points, count)) return Ok;  // as DrawLineEach lays a line
  Enter(!brush);
  cairo_move_to(m_target, points[0].X, points[0].Y);
  for (INT k = 1; k < count; ++k) cairo_line_to(m_target, points[k].X, points[k].Y);
  if (close) cairo_close_path(m_target);
  if (brush) {
    cairo_pattern_t* pattern = brush->Pattern();
    cairo_pattern_set_filter(pattern, Filter(m_interpolation));
    cairo_set_source(m_target, pattern);
    cairo_set_fill_rule(m_target, mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(m_target);
  } else {
    const cairo_matrix_t base = ToCairo(m_base);
    StrokeWith(m_target, pen, base);
  }
  cairo_restore(m_target);
  return Ok;
}

Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
  const Point p[2] = {{x1, y1}, {x2, y2}};
  return pen ? Polygon(pen, nullptr, p, 2, FillModeAlternate, false) : Result(InvalidParameter);
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  const PointF p[2] = {{x1, y1}, {x2, y2}};
  return pen ? Polygon(pen, nullptr, p, 2, FillModeAlternate, false) : Result(InvalidParameter);
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count) {
  return pen ? Polygon(pen, nullptr, points, count, FillModeAlternate, false) : Result(InvalidParameter);
}

Status Graphics::DrawLineEach(const Pen* pen, const Point* points, INT count) {
  if (!pen || !points || count <= 0) return Result(InvalidParameter);
  if (count == 1) return Ok;  // no line
  SRecordedCall call;
  call.name = "GdipDrawLine";
  Color c;
  pen->GetColor(&c);
  call.args = {c.GetValue(), points[0].X, points[0].Y, points[1].X, points[1].Y};
  Status status;
  if (!Acquire(call, status)) {
    if (status != Ok) return Result(status);
    // Kept by the device as calls: one for each line.
    for (INT k = 2; k < count; ++k) DrawLine(pen, points[k - 1].X, points[k - 1].Y, points[k].X, points[k].Y);
    return Ok;
  }
  if (ThinLines(pen, points, count)) return Ok;
  Enter(true);
  cairo_matrix_t built;
  cairo_get_matrix(m_target, &built);
  const cairo_matrix_t base = ToCairo(m_base);
  const bool inBase = PrepareStroke(m_target, pen, base);
  // With butt ends a line of no length draws nothing.
  const bool butt = cairo_get_line_cap(m_target) == CAIRO_LINE_CAP_BUTT;
  for (INT k = 1; k < count; ++k) {
    const Point& a = points[k - 1];
    const Point& b = points[k];
    if (butt && a.X == b.X && a.Y == b.Y) continue;
    if (inBase) cairo_set_matrix(m_target, &built);
    cairo_move_to(m_target, a.X, a.Y);
    cairo_line_to(m_target, b.X, b.Y);
    if (inBase) cairo_set_matrix(m_target, &base);
    cairo_stroke(m_target);
  }
  cairo_restore(m_target);
  return Ok;
}

Status Graphics::DrawPolygon(const Pen* pen, const Point* points, INT count) {
  return pen ? Polygon(pen, nullptr, points, count, FillModeAlternate, true) : Result(InvalidParameter);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count) {
  return pen ? Polygon(pen, nullptr, points, count, FillModeAlternate, true) : Result(InvalidParameter);
}

Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode) {
  return brush ? Polygon(nullptr, brush, points, count, mode, true) : Result(InvalidParameter);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode) {
  return brush ? Polygon(nullptr, brush, points, count, mode, true) : Result(InvalidParameter);
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
  const Point p[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
  return FillPolygon(brush, p, 4);
}

Status Graphics::DrawImage(const Image* image, INT x, INT y) {
  if (!image) return Result(InvalidParameter);
  return DrawImage(image, x, y, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()));
}

Status Graphics::DrawImage(const Image* image, const Rect& rect) {
  return DrawImage(image, rect.X, rect.Y, rect.Width, rect.Height);
}

Status Graphics::DrawImage(const Image* image, INT x, INT y, INT width, INT height) {
  if (!image || !image->Surface()) return Result(InvalidParameter);
  if (width == 0 || height == 0) return Ok;
  Status status;
  if (!Acquire({"GdipDrawImage", {x, y, width, height}, {}}, status)) return Result(status);
  Enter(false);
  cairo_translate(m_target, x, y);
  cairo_scale(m_target, double(width) / image->GetWidth(), double(height) / image->GetHeight());
  cairo_set_source_surface(m_target, image->Surface(), 0, 0);
  cairo_pattern_t* pattern = cairo_get_source(m_target);
  cairo_pattern_set_filter(pattern, Filter(m_interpolation));
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);  // no fading into transparency at the edges
  cairo_rectangle(m_target, 0, 0, image->GetWidth(), image->GetHeight());
  cairo_fill(m_target);
  cairo_restore(m_target);
  return Ok;
}

}  // namespace Gdiplus
