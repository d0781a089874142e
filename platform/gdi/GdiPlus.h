// The GDI+ subset the drawing code uses, over cairo: a graphics object on a drawing
// target with a world transform, smoothing and interpolation modes; pens in world
// units; solid and texture brushes; lines, polygons (alternate or winding fill);
// pictures decoded from memory and drawn. Results are GDI+ status codes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/Types.h"
#include "platform/gdi/GdiTypes.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;
struct SRecordedCall;

namespace Gdiplus {

using INT = int;
using REAL = float;
using ARGB = DWORD;

enum Status : int {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,  // a null pen, a polygon without points
  OutOfMemory = 3,       // also a picture larger than the decoder takes
  ObjectBusy = 4,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,  // a graphics object without a target
  Aborted = 9,
  FileNotFound = 10,
  ValueOverflow = 11,
  AccessDenied = 12,
  UnknownImageFormat = 13,  // bytes that are no picture, or a damaged one
  FontFamilyNotFound = 14,
  FontStyleNotFound = 15,
  NotTrueTypeFont = 16,
  UnsupportedGdiplusVersion = 17,  // a start-up input of another version than 1
  GdiplusNotInitialized = 18,
};

enum SmoothingMode : int {  // a fixed type: callers pass stored numbers, checked here
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed = 1,
  SmoothingModeHighQuality = 2,
  SmoothingModeNone = 3,
  SmoothingModeAntiAlias = 4,
};

enum InterpolationMode : int {
  InterpolationModeInvalid = -1,
  InterpolationModeDefault = 0,
  InterpolationModeLowQuality = 1,
  InterpolationModeHighQuality = 2,
  InterpolationModeBilinear = 3,
  InterpolationModeBicubic = 4,
  InterpolationModeNearestNeighbor = 5,
  InterpolationModeHighQualityBilinear = 6,
  InterpolationModeHighQualityBicubic = 7,
};

enum WrapMode : int {
  WrapModeTile = 0,
  WrapModeTileFlipX = 1,
  WrapModeTileFlipY = 2,
  WrapModeTileFlipXY = 3,
  WrapModeClamp = 4,
};

enum FillMode : int { FillModeAlternate = 0, FillModeWinding = 1 };
enum Unit : int { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2 };
enum MatrixOrder : int { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };

// Start-up and shut-down of the library: nothing to set up over cairo, kept so that
// the programs' start and end read as they are designed.
struct GdiplusStartupInput {
  UINT GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
Status GdiplusStartup(std::uintptr_t* token, const GdiplusStartupInput* input, void* output);
void GdiplusShutdown(std::uintptr_t token);

class Color {
 public:
  Color() = default;
  Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
  Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
  explicit Color(ARGB argb) : m_argb(argb) {}
  BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
  BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
  BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
  BYTE GetB() const { return static_cast<BYTE>(m_argb); }
  ARGB GetValue() const { return m_argb; }
  static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
    return (ARGB{a} << 24) | (ARGB{r} << 16) | (ARGB{g} << 8) | b;
  }

 private:
  ARGB m_argb = 0xFF000000;
};

struct Point {
  INT X = 0;
  INT Y = 0;
};
struct PointF {
  REAL X = 0;
  REAL Y = 0;
};
struct Rect {
  INT X = 0;
  INT Y = 0;
  INT Width = 0;
  INT Height = 0;
};

// An affine transform of row vectors: x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy.
// Prepending an operation applies it before the matrix, appending after.
class Matrix {
 public:
  Matrix() = default;
  Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
  Status Translate(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
  Status Scale(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
  Status Rotate(REAL degrees, MatrixOrder order = MatrixOrderPrepend);  // clockwise on a y-down device
  Status Multiply(const Matrix* other, MatrixOrder order = MatrixOrderPrepend);
  Status Invert();  // InvalidParameter when singular
  Status Reset();
  BOOL IsInvertible() const;
  BOOL IsIdentity() const;
  Status GetElements(REAL elements[6]) const;
  Status TransformPoints(PointF* points, INT count = 1) const;

  double m[6] = {1, 0, 0, 1, 0, 0};  // m11, m12, m21, m22, dx, dy

 private:
  void Combine(const double op[6], MatrixOrder order);
};

// A decoded picture (BMP, GIF, JPEG, PNG) held as 32-bit pixels.
class Image {
 public:
  // Decodes the bytes; GetLastStatus says whether that worked.
  Image(const void* data, size_t size);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  static Image* FromMemory(const void* data, size_t size) { return new Image(data, size); }
  UINT GetWidth() const { return m_width; }
  UINT GetHeight() const { return m_height; }
  Status GetLastStatus() const { return m_status; }
  cairo_surface_t* Surface() const { return m_surface; }  // null when not decoded

 private:
  cairo_surface_t* m_surface = nullptr;
  UINT m_width = 0;
  UINT m_height = 0;
  Status m_status = Ok;
};

class Brush {
 public:
  virtual ~Brush();
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  Status GetLastStatus() const { return m_status; }
  // The cairo source of the brush in world space (owned by the brush).
  virtual cairo_pattern_t* Pattern() const = 0;

 protected:
  Brush() = default;
  Status m_status = Ok;
};

class SolidBrush : public Brush {
 public:
  explicit SolidBrush(const Color& color);
  ~SolidBrush() override;
  Status SetColor(const Color& color);
  Status GetColor(Color* color) const;
  cairo_pattern_t* Pattern() const override { return m_pattern; }

 private:
  Color m_color;
  cairo_pattern_t* m_pattern = nullptr;
};

// Fills with a picture repeated over the plane; its own transform places the tiles
// in world space (before the graphics' world transform).
class TextureBrush : public Brush {
 public:
  explicit TextureBrush(const Image* image, WrapMode wrap = WrapModeTile);
  ~TextureBrush() override;
  Status SetTransform(const Matrix* matrix);  // InvalidParameter when not invertible
  Status GetTransform(Matrix* matrix) const;
  Status ResetTransform();
  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
  Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
  Status RotateTransform(REAL degrees, MatrixOrder order = MatrixOrderPrepend);
  Status SetWrapMode(WrapMode wrap);
  WrapMode GetWrapMode() const { return m_wrap; }
  cairo_pattern_t* Pattern() const override { return m_pattern; }

 private:
  void Rebuild();
  cairo_surface_t* m_tile = nullptr;  // the picture, mirrored copies beside it for flips
  cairo_pattern_t* m_pattern = nullptr;
  WrapMode m_wrap = WrapModeTile;
  Matrix m_transform;
  int m_width = 0;
  int m_height = 0;
};

// A pen's width is in world units: the world transform scales it. A width that comes
// to less than one device pixel draws one pixel wide.
class Pen {
 public:
  explicit Pen(const Color& color, REAL width = 1.0f);
  Pen(const Pen&) = delete;
  Pen& operator=(const Pen&) = delete;
  Status SetWidth(REAL width);
  REAL GetWidth() const { return m_width; }
  Status SetColor(const Color& color);
  Status GetColor(Color* color) const;
  Status GetLastStatus() const { return m_status; }

 private:
  Color m_color;
  REAL m_width;
  Status m_status = Ok;
};

// Draws on a device context, or straight on a cairo target. Pixel centres lie at
// integer device coordinates, as in GDI+. Drawing leaves the target's own state
// (transform, antialiasing, source) as it found it. Smoothing is off until asked for.
// On a context over the recording device each drawing is recorded as a call named
// after the flat function ("GdipDrawLine", "GdipDrawLines", "GdipDrawPolygon",
// "GdipFillPolygon", "GdipDrawImage") with the pen's ARGB colour (or the fill mode)
// and the points given, rounded (for a picture: x, y, width, height).
class Graphics {
 public:
  // On a device context; a handle that names no context gives InvalidParameter as
  // the last status, and so does every drawing.
  explicit Graphics(HDC hdc);
  static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
  explicit Graphics(cairo_t* target);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Back to the state of a graphics just made on its context or target (transform,
  // smoothing, interpolation, last status), so that one graphics serves many drawings.
  // A context that named none when the graphics was made still gives InvalidParameter;
  // one gone since gives it at the next drawing.
  void Reset();
  // The context a graphics was made on; null for one made on a cairo target.
  HDC GetContextHandle() const { return m_hdc; }

  Status SetSmoothingMode(SmoothingMode mode);
  SmoothingMode GetSmoothingMode() const { return m_smoothing; }
  Status SetInterpolationMode(InterpolationMode mode);
  InterpolationMode GetInterpolationMode() const { return m_interpolation; }

  Status SetTransform(const Matrix* matrix);
  Status GetTransform(Matrix* matrix) const;
  Status ResetTransform();
  Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
  Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
  Status RotateTransform(REAL degrees, MatrixOrder order = MatrixOrderPrepend);

  Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
  Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
  Status DrawLines(const Pen* pen, const Point* points, INT count);
  // The line from each point to the next, each drawn as DrawLine draws it, one over
  // the other (where two meet, each lays its own edge): the same pixels and recorded
  // calls as count - 1 DrawLine calls, with the target taken and set up once.
  Status DrawLineEach(const Pen* pen, const Point* points, INT count);
  Status DrawPolygon(const Pen* pen, const Point* points, INT count);
  Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
  Status FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode = FillModeAlternate);
  Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode = FillModeAlternate);
  Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
  // The picture at its pixel size, or stretched into the rectangle.
  Status DrawImage(const Image* image, INT x, INT y);
  Status DrawImage(const Image* image, INT x, INT y, INT width, INT height);
  Status DrawImage(const Image* image, const Rect& rect);

  // The last failure since the previous call (then Ok again), as GDI+ keeps it.
  Status GetLastStatus();

 private:
  template <class P> bool ThinLines(const Pen* pen, const P* points, INT count);
  template <class P> Status Polygon(const Pen* pen, const Brush* brush, const P* points, INT count, FillMode mode, bool close);
  Status Result(Status status);
  void Enter(bool stroke) const;
  bool Acquire(const SRecordedCall& call, Status& status);
  void TakeBase();

  cairo_t* m_target = nullptr;
  HDC m_hdc = nullptr;
  double m_base[6];  // the target's transform when the graphics was made
  Matrix m_world;
  SmoothingMode m_smoothing = SmoothingModeNone;
  InterpolationMode m_interpolation = InterpolationModeBilinear;
  Status m_last = Ok;
  bool m_noContext = false;  // the handle named no context when the graphics was made
};

}  // namespace Gdiplus
