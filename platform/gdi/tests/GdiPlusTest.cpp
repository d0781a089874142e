/*
 * Checks the GDI+ drawing layer by painting small pictures and comparing pixels, statuses or
 * recorded calls with what is expected. Drawing goes through a Graphics to a cairo surface read
 * back pixel by pixel, to a raster device context whose pixels are compared, or to a recording
 * device that keeps the calls with their arguments. Many tests run a table of cases and give each
 * case a fresh target, so nothing carries over between them. The later line tests also hold
 * smoothed lines against cairo's own strokes and against exact areas.
 */
#include "platform/gdi/GdiPlus.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "platform/gdi/GlyphOutline.h"
#include "platform/gdi/ThinStroke.h"
#include "platform/gdi/tests/RasterKit.h"
#include "platform/gdi/tests/ImageDecodeSamples.h"

using namespace Gdiplus;

namespace {

// A white raster target of the given size.
class CCanvas {
 public:
  CCanvas(int w, int h)
      : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)) {
    // A new ARGB32 surface is fully transparent. Painting it opaque white gives each pixel the
    // value 0xFFFFFFFF, which the clamp and background checks rely on.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }
  ~CCanvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  // Reads one pixel as a native 32-bit value with alpha in the top byte. The flush makes cairo
  // finish pending drawing before the memory is read. The coordinates must lie inside the surface.
  std::uint32_t At(int x, int y) {
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    std::uint32_t v;
    std::memcpy(&v, row + 4 * x, 4);
    return v;
  }
  // The mask drops alpha, so opaque black, 0xFF000000, compares equal to 0.
  bool Black(int x, int y) { return (At(x, y) & 0xFFFFFF) == 0; }
  bool White(int x, int y) { return (At(x, y) & 0xFFFFFF) == 0xFFFFFF; }
  // Takes a member pointer so that one loop can count with either Black or White; each true result
  // adds 1.
  int Count(bool (CCanvas::*test)(int, int)) {
    int n = 0;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
      for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) n += (this->*test)(x, y);
    return n;
  }
  std::set<std::uint32_t> Colours() {
    std::set<std::uint32_t> out;
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y)
      for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) out.insert(At(x, y));
    return out;
  }
  // Must stay declared before cr: members are initialised in declaration order, and cr is created
  // from this surface.
  cairo_surface_t* surface;
  cairo_t* cr;
};

// Gives a 24-bit picture colour full alpha, so that it can be compared with what CCanvas::At
// returns.
std::uint32_t Argb(std::uint32_t rgb) { return 0xFF000000 | rgb; }

const Color kBlack(0, 0, 0);

TEST(GdiPlusMatrix, OrderAndRotationAsGdiPlusDefinesThem) {
  struct Row { const char* name; Matrix m; PointF in, out; };
  Matrix prepend, append, rotate, inverse;
  prepend.Translate(10, 0);
  prepend.Scale(2, 2);  // scale first, then move
  append.Translate(10, 0);
  append.Scale(2, 2, MatrixOrderAppend);  // move first, then scale
  rotate.Rotate(90);  // clockwise on a y-down device: x axis onto y axis
  inverse = prepend;
  ASSERT_EQ(Ok, inverse.Invert());
  // Traced for (1, 1): prepending scales to (2, 2) and then moves to (12, 2), while appending
  // moves to (11, 1) and then scales to (22, 2). The inverse row takes the first result back to
  // where it began.
  const Row rows[] = {
      {"prepend", prepend, {1, 1}, {12, 2}},
      {"append", append, {1, 1}, {22, 2}},
      {"rotate", rotate, {1, 0}, {0, 1}},
      {"inverse", inverse, {12, 2}, {1, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // TransformPoints writes its result in place, so the row's input is copied first.
    PointF p = row.in;
    ASSERT_EQ(Ok, row.m.TransformPoints(&p));
    // A tolerance is needed because the cosine of 90 degrees does not come out as exactly zero in
    // floating point.
    EXPECT_NEAR(row.out.X, p.X, 1e-5);
    EXPECT_NEAR(row.out.Y, p.Y, 1e-5);
  }
  // The determinant is 1 * 4 - 2 * 2 = 0, so no inverse exists.
  Matrix singular(1, 2, 2, 4, 0, 0);
  EXPECT_EQ(InvalidParameter, singular.Invert());
}

TEST(GdiPlusGraphics, LinesWithAndWithoutSmoothing) {
  const Pen pen(kBlack, 1);
  {
    CCanvas c(20, 12);
    Graphics g(c.cr);
    ASSERT_EQ(Ok, g.DrawLine(&pen, 2, 5, 12, 5));
    // A one-pixel line on integer coordinates covers one pixel row exactly.
    for (int x = 3; x <= 11; ++x) EXPECT_TRUE(c.Black(x, 5)) << x;
    for (int x = 0; x < 20; ++x) {
      EXPECT_TRUE(c.White(x, 4)) << x;
      EXPECT_TRUE(c.White(x, 6)) << x;
    }
    // Columns 1, 2, 12 and 13 are not checked, so the test leaves open exactly how the two ends of
    // the line are painted.
    EXPECT_TRUE(c.White(0, 5));
    EXPECT_TRUE(c.White(14, 5));
  }
  struct Row { const char* name; SmoothingMode mode; bool grey; };
  const Row rows[] = {
      {"none", SmoothingModeNone, false},
      {"default is none", SmoothingModeDefault, false},
      {"anti-alias", SmoothingModeAntiAlias, true},
      {"high quality smooths", SmoothingModeHighQuality, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CCanvas c(30, 30);
    Graphics g(c.cr);
    ASSERT_EQ(Ok, g.SetSmoothingMode(row.mode));
    ASSERT_EQ(Ok, g.DrawLine(&pen, 2, 3, 27, 20));
    const size_t colours = c.Colours().size();
    // More than three colours means at least two shades between black and white, which a sloping
    // line gives only when its edges are smoothed.
    if (row.grey) EXPECT_GT(colours, 3u);
    else EXPECT_EQ(2u, colours);  // black and white only
  }
  CCanvas c(4, 4);
  Graphics g(c.cr);
  // The value 9 is cast in from outside the modes used here and must be refused with a status.
  EXPECT_EQ(InvalidParameter, g.SetSmoothingMode(static_cast<SmoothingMode>(9)));
}

TEST(GdiPlusGraphics, PenWidthIsInWorldUnits) {
  struct Row { const char* name; float scale; float width; int rows; };
  const Row rows[] = {
      {"width 1 at scale 1", 1, 1, 1},
      {"width 1 at scale 4 is four pixels", 4, 1, 4},
      {"width 3 at scale 2 is six pixels", 2, 3, 6},
      {"width 0 draws one pixel", 4, 0, 1},
      {"width under a pixel draws one pixel", 0.25f, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CCanvas c(60, 40);
    Graphics g(c.cr);
    ASSERT_EQ(Ok, g.ScaleTransform(row.scale, row.scale));
    const Pen pen(kBlack, row.width);
    // Dividing by the scale puts the line at device row 20 and its right end at device column 50
    // in each case, so column 25 always crosses it. At scale 4 the line starts at device column 4,
    // at scale 0.25 near column 0.
    ASSERT_EQ(Ok, g.DrawLine(&pen, 1.0f, 20.0f / row.scale, 50.0f / row.scale, 20.0f / row.scale));
    int black = 0;
    // The thickness is the number of black pixels in one column. A pen of 3 at scale 2 gives 6,
    // while a pen of 1 at scale 0.25 would be a quarter pixel and is held at 1.
    for (int y = 0; y < 40; ++y) black += c.Black(25, y);
    EXPECT_EQ(row.rows, black);
  }
}

TEST(GdiPlusGraphics, FillModesOnASelfCrossingStar) {
  // A five-pointed star drawn in one stroke: its centre is enclosed twice.
  Point star[5];
  for (int k = 0; k < 5; ++k) {
    // Steps of 144 degrees visit every second corner of a pentagon, which makes the edges cross.
    // The first point is the top one, (50, 5), and the second is (76, 86).
    const double a = -M_PI / 2 + k * 4 * M_PI / 5;
    star[k] = {static_cast<INT>(std::lround(50 + 45 * std::cos(a))), static_cast<INT>(std::lround(50 + 45 * std::sin(a)))};
  }
  struct Row { const char* name; FillMode mode; bool centre; };
  const Row rows[] = {{"alternate leaves the centre", FillModeAlternate, false},
                      {"winding fills the centre", FillModeWinding, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CCanvas c(100, 100);
    Graphics g(c.cr);
    const SolidBrush brush(kBlack);
    ASSERT_EQ(Ok, g.FillPolygon(&brush, star, 5, row.mode));
    // The outline winds twice round the centre. Two is even, so the alternate rule leaves it
    // empty; two is not zero, so the winding rule fills it.
    EXPECT_EQ(row.centre, c.Black(50, 52));
    EXPECT_TRUE(c.Black(50, 12));  // inside the top point
    EXPECT_TRUE(c.White(2, 2));
  }
}

TEST(GdiPlusGraphics, RectanglesFillTheirPixelsAndFollowTheWorldTransform) {
  CCanvas c(60, 30);
  Graphics g(c.cr);
  const SolidBrush brush(kBlack);
  ASSERT_EQ(Ok, g.FillRectangle(&brush, 2, 3, 10, 5));
  EXPECT_EQ(50, c.Count(&CCanvas::Black));  // exactly 10 x 5 pixels
  EXPECT_TRUE(c.Black(2, 3));
  // The last pixel filled is (2 + 10 - 1, 3 + 5 - 1): the right and bottom edges themselves are
  // not painted.
  EXPECT_TRUE(c.Black(11, 7));
  // The shift moves the next rectangle to columns 32 to 41, clear of the first, so the black count
  // must double exactly.
  ASSERT_EQ(Ok, g.TranslateTransform(30, 0));
  ASSERT_EQ(Ok, g.FillRectangle(&brush, 2, 3, 10, 5));
  EXPECT_EQ(100, c.Count(&CCanvas::Black));
  EXPECT_TRUE(c.Black(32, 3));
  EXPECT_TRUE(c.Black(41, 7));
  EXPECT_TRUE(c.White(42, 7));
  // The target's own state is as it was.
  cairo_matrix_t m;
  // The Graphics is still alive and still holds its shift of 30, so this shows that the shift is
  // not left behind on the caller's context between calls.
  cairo_get_matrix(c.cr, &m);
  EXPECT_EQ(0, m.x0);
  EXPECT_EQ(CAIRO_ANTIALIAS_DEFAULT, cairo_get_antialias(c.cr));
}

// The test picture: a 4 x 4 picture of four quadrants.
struct SPicture {
  SSamplePicture picture = QuadrantPicture(4, 4);
  Bytes png = EncodePng(picture);
  // Each member is built from the one before it: the picture is encoded to PNG and the PNG bytes
  // are decoded here. Changing the order would read members not yet initialised.
  Image image{png.data(), png.size()};
};

TEST(GdiPlusImage, DecodesFromMemoryAndDraws) {
  SPicture p;
  ASSERT_EQ(Ok, p.image.GetLastStatus());
  EXPECT_EQ(4u, p.image.GetWidth());
  EXPECT_EQ(4u, p.image.GetHeight());
  struct Row { const char* name; INT w, h; InterpolationMode mode; int scale; };
  const Row rows[] = {
      {"natural size", 4, 4, InterpolationModeHighQualityBilinear, 1},
      {"doubled, nearest", 8, 8, InterpolationModeNearestNeighbor, 2},
      {"tripled, nearest", 12, 12, InterpolationModeNearestNeighbor, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CCanvas c(20, 20);
    Graphics g(c.cr);
    ASSERT_EQ(Ok, g.SetInterpolationMode(row.mode));
    // The natural-size row goes through the overload without a size, the others through the one
    // with a target rectangle.
    ASSERT_EQ(Ok, row.scale == 1 ? g.DrawImage(&p.image, 3, 2) : g.DrawImage(&p.image, Rect{3, 2, row.w, row.h}));
    // Integer division finds the source pixel: tripled, target column 5 shows source column 1. The
    // comparison is exact, so bilinear filtering at natural size must not blend neighbours.
    for (int y = 0; y < row.h; ++y)
      for (int x = 0; x < row.w; ++x)
        ASSERT_EQ(Argb(p.picture.At(x / row.scale, y / row.scale)), c.At(3 + x, 2 + y)) << x << "," << y;
    EXPECT_TRUE(c.White(2, 2));
    // This pixel lies just right of the picture in its last row, so a picture drawn one column too
    // wide is caught.
    EXPECT_TRUE(c.White(3 + row.w, 2 + row.h - 1));
  }
  const char text[] = "no picture";
  Image bad(text, sizeof text);
  EXPECT_EQ(UnknownImageFormat, bad.GetLastStatus());
  EXPECT_EQ(0u, bad.GetWidth());
  Image empty(nullptr, 0);
  EXPECT_EQ(InvalidParameter, empty.GetLastStatus());
  CCanvas c(4, 4);
  Graphics g(c.cr);
  // Drawing reports InvalidParameter, not the image's own UnknownImageFormat, because from the
  // Graphics' side the image is a bad argument.
  EXPECT_EQ(InvalidParameter, g.DrawImage(&bad, 0, 0));
  EXPECT_EQ(InvalidParameter, g.GetLastStatus());
  EXPECT_EQ(Ok, g.GetLastStatus());  // read once, then clear
}

TEST(GdiPlusTextureBrush, TilesWithItsOwnTransform) {
  SPicture p;
  // The % operator keeps the sign of its left side, so 4 is added before a second %. For x = -1
  // this gives (-1 + 4) % 4 = 3, the last column of the tile.
  auto tile = [&](int x, int y) { return Argb(p.picture.At(((x % 4) + 4) % 4, ((y % 4) + 4) % 4)); };
  struct Row {
    const char* name;
    WrapMode wrap;
    float scale, rotate, dx;
    // A plain function pointer works only with lambdas that capture nothing, so tile is handed in
    // as an argument.
    std::uint32_t (*expected)(decltype(tile)&, int x, int y);  // 0: white
  };
  // With flip x, column 5 lies in the second, mirrored copy and shows tile column 3 - 1 = 2.
  // Turned, world (0, 0) shows tile (0, -1), which wraps to row 3. With clamp, everything beyond
  // the first copy keeps the white of the canvas.
  const Row rows[] = {
      {"tile", WrapModeTile, 1, 0, 0, [](decltype(tile)& t, int x, int y) { return t(x, y); }},
      {"tile scaled 2", WrapModeTile, 2, 0, 0, [](decltype(tile)& t, int x, int y) { return t(x / 2, y / 2); }},
      {"tile moved 1", WrapModeTile, 1, 0, 1, [](decltype(tile)& t, int x, int y) { return t(x - 1, y); }},
      // Turned a quarter clockwise: world (x, y) shows tile pixel (y, -1 - x).
      {"tile turned", WrapModeTile, 1, 90, 0, [](decltype(tile)& t, int x, int y) { return t(y, -1 - x); }},
      {"flip x", WrapModeTileFlipX, 1, 0, 0,
       [](decltype(tile)& t, int x, int y) { return (x / 4) % 2 ? t(3 - x % 4, y) : t(x, y); }},
      {"flip y", WrapModeTileFlipY, 1, 0, 0,
       [](decltype(tile)& t, int x, int y) { return (y / 4) % 2 ? t(x, 3 - y % 4) : t(x, y); }},
      {"clamp", WrapModeClamp, 1, 0, 0,
       [](decltype(tile)& t, int x, int y) { return x < 4 && y < 4 ? t(x, y) : 0xFFFFFFFFu; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TextureBrush brush(&p.image, row.wrap);
    ASSERT_EQ(Ok, brush.GetLastStatus());
    ASSERT_EQ(Ok, brush.ScaleTransform(row.scale, row.scale));
    ASSERT_EQ(Ok, brush.RotateTransform(row.rotate));
    // Appended, so the move comes after scaling and turning and dx counts world units. With dx =
    // 1, world column 1 shows tile column 0.
    ASSERT_EQ(Ok, brush.TranslateTransform(row.dx, 0, MatrixOrderAppend));
    CCanvas c(16, 16);
    Graphics g(c.cr);
    // Nearest neighbour keeps the scaled tile free of blended colours, which the exact comparison
    // below needs.
    ASSERT_EQ(Ok, g.SetInterpolationMode(InterpolationModeNearestNeighbor));
    ASSERT_EQ(Ok, g.FillRectangle(&brush, 0, 0, 16, 16));
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(row.expected(tile, x, y), c.At(x, y)) << x << "," << y;
  }
  TextureBrush brush(&p.image);
  // The determinant is 1 * 1 - 1 * 1 = 0. Painting has to go from world points back to tile
  // pixels, which such a matrix cannot do.
  const Matrix singular(1, 1, 1, 1, 0, 0);
  EXPECT_EQ(InvalidParameter, brush.SetTransform(&singular));
  Image bad("x", 1);
  EXPECT_EQ(InvalidParameter, TextureBrush(&bad).GetLastStatus());
}

TEST(GdiPlusGraphics, RefusalsAreStatusesNotFaults) {
  CCanvas c(4, 4);
  Graphics g(c.cr);
  const Pen pen(kBlack);
  const SolidBrush brush(kBlack);
  const Point pts[3] = {{0, 0}, {3, 0}, {0, 3}};
  struct Row { const char* name; Status got; Status want; };
  // Graphics can also be made from an HDC, so the cast picks the cairo_t constructor.
  Graphics none(static_cast<cairo_t*>(nullptr));
  // The calls run while this table is being built, in row order; the loop below only compares the
  // stored statuses. The two-point row also shows that g still draws after the refusals.
  const Row rows[] = {
      {"line without a pen", g.DrawLine(nullptr, 0, 0, 1, 1), InvalidParameter},
      {"polygon without points", g.DrawPolygon(&pen, static_cast<const Point*>(nullptr), 3), InvalidParameter},
      {"fill of no points", g.FillPolygon(&brush, pts, 0), InvalidParameter},
      {"fill without a brush", g.FillPolygon(nullptr, pts, 3), InvalidParameter},
      {"negative pen width", Pen(kBlack, -1).GetLastStatus(), InvalidParameter},
      {"graphics without a target", none.DrawLine(&pen, 0, 0, 1, 1), WrongState},
      {"two-point polygon draws", g.DrawPolygon(&pen, pts, 2), Ok},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.want, row.got);
  }
}

// One picture of everything: a decoded picture stretched and turned, a texture-filled
// star, smoothed and plain lines, and glyph outlines of a Latin and a CJK character
// drawn as polygons. Written under the build folder for a person to look at.
TEST(GdiPlusSampler, DrawsOneOfEverythingIntoAPng) {
  SSamplePicture rings;
  rings.width = 48, rings.height = 32;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 48; ++x) {
      const int r = static_cast<int>(std::hypot(x - 24, y - 16));
      // Rings repeat every 8 pixels of radius, the first 4 of them blue. At (10, 16) the radius is
      // 14 and 14 % 8 = 6, so the pixel takes the colour of the left half, 0xF0C020.
      rings.rgb.push_back(r % 8 < 4 ? 0x2060C0 : (x < 24 ? 0xF0C020 : 0x40A040));
    }
  const Bytes jpeg = EncodeJpeg(rings, false, false);
  Image photo(jpeg.data(), jpeg.size());
  ASSERT_EQ(Ok, photo.GetLastStatus());
  SPicture quads;

  CCanvas c(400, 240);
  Graphics g(c.cr);
  g.SetInterpolationMode(InterpolationModeHighQualityBilinear);
  ASSERT_EQ(Ok, g.DrawImage(&photo, Rect{10, 10, 144, 96}));
  // The turn is applied before the move, and the picture is drawn centred on the origin, so it
  // turns about its own middle, which lands at (230, 60).
  g.TranslateTransform(230, 60);
  g.RotateTransform(20);
  ASSERT_EQ(Ok, g.DrawImage(&photo, -48, -32, 96, 64));
  // Without this, the star and the lines, which are given in device positions, would be turned and
  // moved as well.
  g.ResetTransform();

  TextureBrush texture(&quads.image);
  texture.ScaleTransform(3, 3);
  texture.RotateTransform(-30);
  Point star[5];
  for (int k = 0; k < 5; ++k) {
    const double a = -M_PI / 2 + k * 4 * M_PI / 5;
    star[k] = {static_cast<INT>(340 + 50 * std::cos(a)), static_cast<INT>(70 + 50 * std::sin(a))};
  }
  ASSERT_EQ(Ok, g.FillPolygon(&texture, star, 5));
  const Pen outline(Color(200, 0, 0), 2);
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  ASSERT_EQ(Ok, g.DrawPolygon(&outline, star, 5));
  for (int k = 0; k < 6; ++k) {
    // Widths run from 0.5 to 5.5, and even and odd lines switch between smoothed and plain, so
    // both kinds can be compared side by side.
    const Pen pen(Color(0, 0, 0), 0.5f + k);
    g.SetSmoothingMode(k % 2 ? SmoothingModeNone : SmoothingModeAntiAlias);
    g.DrawLine(&pen, 10 + 20 * k, 130, 30 + 20 * k, 230);
  }
  // Glyph outlines, y up in the outline, so the world transform flips them.
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  LOGFONT lf;
  // By GDI convention a negative height asks for a character height of 90, not a cell height.
  lf.lfHeight = -90;
  std::strcpy(lf.lfFaceName, "\xCB\xCE\xCC\xE5");  // the Song face: CJK
  const Pen glyphPen(Color(0, 0, 160), 1.5f);
  // A GbkChar holds a single byte as it is, or a two-byte character with the lead byte high: 0xB9
  // and then 0xFA.
  const GbkChar chars[] = {'g', 0xB9FA};  // g, 国
  for (int k = 0; k < 2; ++k) {
    SGlyphOutline glyph;
    ASSERT_TRUE(GetGlyphContours(lf, chars[k], glyph));
    // The -1 turns y over about the baseline at 215: the outline point (10, 60) of the first glyph
    // lands at (170, 155). The second glyph is set 110 to the right.
    Matrix place(1, 0, 0, -1, 160.0f + 110 * k, 215);
    g.SetTransform(&place);
    for (const SGlyphContour& contour : glyph.contours) {
      std::vector<PointF> pts = {{float(contour.start.x), float(contour.start.y)}};
      SGlyphPoint last = contour.start;
      for (const SGlyphSegment& s : contour.segments) {
        // A curve runs from last over the control point p[0] to p[1] and is cut into 8 chords.
        // Halfway, at t = 4, the weights are 0.25, 0.5 and 0.25; at t = 8 only p[1] counts, so the
        // curve ends exactly on it. A straight segment adds its one end point and leaves the loop.
        for (int t = 1; t <= 8; ++t) {  // quadratics are all this face has
          const double u = t / 8.0, v = 1 - u;
          if (s.kind == EGlyphSegment::Line) {
            pts.push_back({float(s.p[0].x), float(s.p[0].y)});
            break;
          }
          pts.push_back({float(v * v * last.x + 2 * u * v * s.p[0].x + u * u * s.p[1].x),
                         float(v * v * last.y + 2 * u * v * s.p[0].y + u * u * s.p[1].y)});
        }
        // The next segment stores no start of its own here, so the end of this one has to be
        // carried over.
        last = s.End();
      }
      ASSERT_EQ(Ok, g.DrawPolygon(&glyphPen, pts.data(), static_cast<INT>(pts.size())));
    }
  }
  ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png(c.surface, OutputPath("gdiplus_sampler.png").c_str()));
  // Something of each part landed where it was put.
  EXPECT_FALSE(c.White(80, 58));    // the stretched picture
  EXPECT_FALSE(c.White(340, 30));   // a point of the star
  // At least a third of the canvas, more than 32000 pixels, must stay white, so a fill that floods
  // the picture fails.
  EXPECT_GT(c.Count(&CCanvas::White), 400 * 240 / 3);
}

}  // namespace

namespace {

TEST(GdiPlusGraphics, OnADeviceContextDrawsIntoItsDevice) {
  const Pen pen(Color(255, 0, 0), 3);
  const SolidBrush brush(Color(0, 0, 255));
  const Point triangle[3] = {{10, 10}, {30, 10}, {10, 30}};
  {
    RasterDC r(40, 40);
    Graphics g(r.dc.GetSafeHdc());
    EXPECT_EQ(Ok, g.GetLastStatus());
    ASSERT_EQ(Ok, g.FillPolygon(&brush, triangle, 3));
    ASSERT_EQ(Ok, g.DrawLine(&pen, 0, 35, 39, 35));
    // The slanted side of the triangle runs where x + y = 40. The point (12, 12) is inside it, and
    // (28, 28) below is outside.
    EXPECT_EQ(RGB(0, 0, 255), r.device->PixelAt(12, 12));
    EXPECT_EQ(RGB(255, 0, 0), r.device->PixelAt(20, 35));
    EXPECT_EQ(RGB(255, 255, 255), r.device->PixelAt(28, 28));
    // GDI drawing after it is untouched by the world transform and smoothing.
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.TranslateTransform(100, 100);
    // If the shift of 100 leaked into the device context, this pixel would fall outside the 40 x
    // 40 image.
    r.dc.SetPixel(1, 1, RGB(0, 128, 0));
    EXPECT_EQ(RGB(0, 128, 0), r.device->PixelAt(1, 1));
  }
  {
    auto recorder = std::make_shared<CRecordingDevice>();
    CDC dc(recorder);
    Graphics g(dc.GetSafeHdc());
    ASSERT_EQ(Ok, g.DrawLine(&pen, 1, 2, 3, 4));
    ASSERT_EQ(Ok, g.FillPolygon(&brush, triangle, 3, FillModeWinding));
    const auto lines = recorder->CallsNamed("GdipDrawLine");
    ASSERT_EQ(1u, lines.size());
    // The arguments are the pen colour with alpha first, then the two end points. The fill below
    // records its mode and points but no colour.
    EXPECT_EQ((std::vector<long long>{0xFFFF0000, 1, 2, 3, 4}), lines[0].args);
    const auto fills = recorder->CallsNamed("GdipFillPolygon");
    ASSERT_EQ(1u, fills.size());
    EXPECT_EQ((std::vector<long long>{FillModeWinding, 10, 10, 30, 10, 10, 30}), fills[0].args);
  }
  HDC gone;
  {
    CDC dc(std::make_shared<CRecordingDevice>());
    // The handle is kept past the life of its CDC, which ends at the next brace. A Graphics made
    // from it must notice that and refuse to draw.
    gone = dc.GetSafeHdc();
  }
  Graphics g(gone);
  EXPECT_EQ(InvalidParameter, g.GetLastStatus());
  EXPECT_EQ(InvalidParameter, g.DrawLine(&pen, 0, 0, 5, 5));
}

// Lines from point to point in one call lay the pixels, and record the calls, that as
// many DrawLine calls give; a polyline of the same points blends its corners otherwise.
TEST(GdiPlusGraphics, LineEachDrawsAsItsLinesOneByOne) {
  struct Row {
    const char* name;
    std::vector<Point> points;
    REAL width;
    bool smoothed;
    REAL scale;  // of the world transform
    bool clipped;
  };
  const std::vector<Point> zigzag = {{3, 30}, {12, 4}, {20, 31}, {29, 5}, {37, 33}, {37, 33}, {8, 18}};
  const std::vector<Row> rows = {
      {"a zigzag, smoothed", zigzag, 1, true, 1, false},
      {"a zigzag, not smoothed", zigzag, 1, false, 1, false},
      {"a wide pen, smoothed", zigzag, 3, true, 1, false},
      {"a pen thinner than a pixel, scaled", {{6, 60}, {30, 8}, {30, 8}, {60, 64}, {70, 10}}, 1, true, 0.5f, false},
      {"repeated points and a line back", {{5, 5}, {5, 5}, {30, 20}, {5, 5}, {5, 5}, {35, 6}}, 1, true, 1, false},
      {"through a clip", zigzag, 2, true, 1, true},
      {"one point", {{10, 10}}, 1, true, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // With an alpha of 200, a pixel painted twice differs from one painted once, so overlaps at
    // the corners become visible.
    const Pen pen(Color(200, 30, 90, 160), row.width);
    const INT n = static_cast<INT>(row.points.size());
    // Paints the same scene on a new context each time, with one call for all the lines or one
    // call per line, so the snapshots differ only if the two ways of drawing do.
    auto draw = [&](bool each) {
      RasterDC r(40, 40);
      r.dc.FillSolidRect(0, 20, 40, 20, RGB(250, 210, 60));  // something to blend with
      if (row.clipped) r.dc.IntersectClipRect(6, 3, 33, 26);
      Graphics g(r.dc.GetSafeHdc());
      if (row.smoothed) g.SetSmoothingMode(SmoothingModeAntiAlias);
      g.ScaleTransform(row.scale, row.scale);
      if (each) {
        EXPECT_EQ(Ok, g.DrawLineEach(&pen, row.points.data(), n));
      } else {
        for (INT k = 1; k < n; ++k)
          EXPECT_EQ(Ok, g.DrawLine(&pen, row.points[k - 1].X, row.points[k - 1].Y, row.points[k].X, row.points[k].Y));
      }
      return r.Snapshot();
    };
    const std::vector<COLORREF> lines = draw(false);
    EXPECT_TRUE(draw(true) == lines) << "the pixels differ from the lines drawn one by one";
    // A difference is expected only where lines meet, so at least three points are needed. The
    // polyline is stroked as a whole and covers a corner once, while separate lines blend over
    // each other there.
    if (row.smoothed && n > 2) {
      RasterDC r(40, 40);
      r.dc.FillSolidRect(0, 20, 40, 20, RGB(250, 210, 60));
      if (row.clipped) r.dc.IntersectClipRect(6, 3, 33, 26);
      Graphics g(r.dc.GetSafeHdc());
      g.SetSmoothingMode(SmoothingModeAntiAlias);
      g.ScaleTransform(row.scale, row.scale);
      EXPECT_EQ(Ok, g.DrawLines(&pen, row.points.data(), n));
      EXPECT_FALSE(r.Snapshot() == lines) << "a polyline blends its corners otherwise";
    }
    // On the recording device: a call for each line.
    auto recorder = std::make_shared<CRecordingDevice>();
    CDC dc(recorder);
    Graphics g(dc.GetSafeHdc());
    ASSERT_EQ(Ok, g.DrawLineEach(&pen, row.points.data(), n));
    const auto calls = recorder->CallsNamed("GdipDrawLine");
    // A line between two equal points still counts as a call, and a single point gives none, yet
    // the status is Ok.
    ASSERT_EQ(static_cast<size_t>(n - 1), calls.size());
    for (INT k = 1; k < n; ++k) {
      const Point& a = row.points[k - 1];
      const Point& b = row.points[k];
      // 0xC81E5AA0 is the pen colour: alpha 200, then 30, 90 and 160. The points are recorded as
      // passed in, before the world transform.
      EXPECT_EQ((std::vector<long long>{0xC81E5AA0, a.X, a.Y, b.X, b.Y}), calls[k - 1].args);
    }
  }
  const Pen pen(Color(0, 0, 0), 1);
  RasterDC r(10, 10);
  Graphics g(r.dc.GetSafeHdc());
  EXPECT_EQ(InvalidParameter, g.DrawLineEach(&pen, nullptr, 2));
  // A count of 0 does not excuse null arguments.
  EXPECT_EQ(InvalidParameter, g.DrawLineEach(nullptr, nullptr, 0));
}

// Smoothed lines in an opaque pen cover each pixel by the area the
// line's rectangle has in it, laid over what is there as cairo lays a stroke. Against
// cairo's own stroke of the same lines: level and upright lines come out the same,
// slanted ones within a few levels (cairo samples fifteen rows a pixel where the area
// is taken exactly here), and nothing outside the clip or the line's reach changes.
TEST(GdiPlusGraphics, ThinSmoothedLinesCoverPixelsByTheirArea) {
  struct Row {
    const char* name;
    std::vector<Point> points;
    REAL width;  // of the pen: under a pixel, or more
    Point shift;  // of the world transform
    bool clipped;
    bool same;  // pixel for pixel with cairo's
  };
  const std::vector<Row> rows = {
      {"level and upright lines", {{4, 6}, {40, 6}, {40, 30}, {5, 30}, {5, 7}}, 1, {0, 0}, false, true},
      {"a line a pixel long", {{10, 10}, {11, 10}}, 0, {0, 0}, false, true},
      {"a pen two pixels wide", {{3, 40}, {12, 4}, {20, 41}, {29, 5}, {46, 43}}, 2, {0, 0}, false, false},
      {"a pen three pixels wide, level", {{4, 6}, {40, 6}, {40, 30}}, 3, {0, 0}, false, true},
      {"a zigzag of slanted lines", {{3, 40}, {12, 4}, {20, 41}, {29, 5}, {46, 43}}, 0, {0, 0}, false, false},
      {"shallow and steep lines", {{2, 20}, {47, 24}, {45, 2}, {43, 47}}, 1, {0, 0}, false, false},
      {"short chords of a curve", {{10, 30}, {11, 28}, {13, 27}, {14, 25}, {17, 24}, {18, 24}, {21, 25}}, 0, {0, 0}, false, false},
      {"moved by the world transform", {{3, 40}, {12, 4}, {20, 41}}, 0, {7, -2}, false, false},
      {"through a clip", {{3, 40}, {12, 4}, {20, 41}, {29, 5}, {46, 43}, {2, 20}, {47, 20}}, 0, {0, 0}, true, false},
      {"partly off the image", {{-20, 10}, {30, -8}, {60, 30}, {20, 70}}, 0, {0, 0}, false, false},
      {"far longer than the image", {{-20000, -10000}, {20000, 10030}}, 0, {0, 0}, false, false},
  };
  // The right and bottom edges are exclusive, both for the clip and for PtInRect below: columns 8
  // to 36 and rows 6 to 32 may change.
  const CRect clip(8, 6, 37, 33);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Pen pen(Color(255, 30, 90, 160), row.width);
    const INT n = static_cast<INT>(row.points.size());
    RasterDC ours(48, 48), theirs(48, 48);
    for (RasterDC* r : {&ours, &theirs}) {
      r->dc.FillSolidRect(0, 24, 48, 24, RGB(250, 210, 60));  // something to blend with
      if (row.clipped) r->dc.IntersectClipRect(clip.left, clip.top, clip.right, clip.bottom);
    }
    {
      Graphics g(ours.dc.GetSafeHdc());
      g.SetSmoothingMode(SmoothingModeAntiAlias);
      g.TranslateTransform(static_cast<REAL>(row.shift.X), static_cast<REAL>(row.shift.Y));
      ASSERT_EQ(Ok, g.DrawLineEach(&pen, row.points.data(), n));
    }
    // cairo's stroke of each line through the pixel centres.
    cairo_t* cr = theirs.dc.CairoTarget();
    ASSERT_NE(nullptr, cr);
    cairo_save(cr);
    cairo_set_source_rgb(cr, 30 / 255.0, 90 / 255.0, 160 / 255.0);
    // A pen thinner than a pixel is drawn one pixel wide, so cairo is given the same minimum; a
    // width of 0 would otherwise draw nothing.
    cairo_set_line_width(cr, row.width < 1 ? 1 : row.width);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GOOD);
    for (INT k = 1; k < n; ++k) {
      const Point& a = row.points[k - 1];
      const Point& b = row.points[k];
      // Whole coordinates stand for pixel centres. A level line at y = 6 is stroked at 6.5 and,
      // one pixel wide, fills row 6 exactly, which is why level lines can match without any
      // difference.
      cairo_move_to(cr, a.X + row.shift.X + 0.5, a.Y + row.shift.Y + 0.5);
      cairo_line_to(cr, b.X + row.shift.X + 0.5, b.Y + row.shift.Y + 0.5);
      // Stroking inside the loop lets each line blend on its own, as DrawLineEach does. One stroke
      // for the whole path would cover the corners only once.
      cairo_stroke(cr);
    }
    cairo_restore(cr);
    const std::vector<COLORREF> mine = ours.Snapshot(), cairos = theirs.Snapshot();
    int worst = 0, differing = 0, drawn = 0;
    for (size_t i = 0; i < mine.size(); ++i) {
      const int x = static_cast<int>(i % 48), y = static_cast<int>(i / 48);
      const COLORREF background = y < 24 ? RGB(255, 255, 255) : RGB(250, 210, 60);
      // Tested before the skip below and against the plain background, so a pixel changed outside
      // the clip is reported wherever cairo drew.
      if (row.clipped && !clip.PtInRect(CPoint(x, y))) {
        EXPECT_EQ(background, mine[i]) << "outside the clip at " << x << "," << y;
      }
      if (cairos[i] == background && mine[i] == background) continue;
      ++drawn;
      int d = 0;
      // Takes the largest difference among the three colour bytes, so an error in one channel is
      // not averaged away.
      for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((mine[i] >> shift) & 255) - int((cairos[i] >> shift) & 255)));
      worst = std::max(worst, d);
      differing += d != 0;
      // Where cairo does not reach, the line reaches at most a trace, and the other way round.
      if (cairos[i] == background) EXPECT_LE(d, 8) << "drawn where cairo does not at " << x << "," << y;
      if (mine[i] == background) EXPECT_LE(d, 8) << "left out where cairo draws at " << x << "," << y;
    }
    // Guards against passing for the wrong reason: two untouched images would agree perfectly.
    EXPECT_GT(drawn, 0);
    if (row.same) {
      EXPECT_EQ(0, differing);
    } else {
      EXPECT_LE(worst, 16);
    }
  }
}

// A line millions of pixels long (beyond what cairo's fixed point keeps) shows what
// a shorter piece of the same line shows.
TEST(GdiPlusGraphics, ThinSmoothedLinesFarBeyondTheImageShowTheirPartInIt) {
  auto draw = [](Point a, Point b) {
    RasterDC r(48, 48);
    Graphics g(r.dc.GetSafeHdc());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    const Pen pen(Color(255, 0, 0, 0), 1);
    const Point line[2] = {a, b};
    EXPECT_EQ(Ok, g.DrawLineEach(&pen, line, 2));
    return r.Snapshot();
  };
  // Both pairs lie on y = x / 2 + 15: -40 gives -5, and -4000000 gives -1999985. Inside the image
  // the two lines are therefore the same.
  const std::vector<COLORREF> near = draw({-40, -5}, {80, 55}), far = draw({-4000000, -1999985}, {4000000, 2000015});
  int worst = 0, drawn = 0;
  for (size_t i = 0; i < near.size(); ++i) {
    // A black pen on white changes all three channels alike, so the lowest byte is enough.
    worst = std::max(worst, std::abs(int(near[i] & 255) - int(far[i] & 255)));
    drawn += near[i] != RGB(255, 255, 255);
  }
  // The line crosses all 48 columns and slopes, so it must touch more than one pixel per column on
  // average.
  EXPECT_GT(drawn, 48);
  EXPECT_LE(worst, 1);
}

// Lines at the ends of what points and transforms can say draw what they can and
// touch nothing outside the image (the sanitizers watch the arithmetic).
TEST(GdiPlusGraphics, ThinSmoothedLinesTakeExtremePointsAndScales) {
  // INT32_MIN has no positive counterpart in 32 bits, and differences between these values
  // overflow an INT. Each pair gives three points, and equal values give lines of no length.
  const INT values[] = {0, 1, -1, 17, 40, 1000000000, -1000000000, INT32_MAX, INT32_MIN};
  const REAL scales[] = {1, 1e-30f, 1e-9f, 0.5f, 1e9f};
  for (REAL scale : scales) {
    RasterDC r(40, 40);
    Graphics g(r.dc.GetSafeHdc());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.ScaleTransform(scale, scale);
    // Width 0 asks for the thinnest pen, one pixel whatever the scale, so even a scale of 1e-30
    // leaves a width to work with.
    const Pen pen(Color(255, 0, 0, 0), 0);
    for (INT a : values)
      for (INT b : values) {
        const Point line[3] = {{a, b}, {b, a}, {a, a}};
        EXPECT_EQ(Ok, g.DrawLineEach(&pen, line, 3));
      }
  }
}

// On a cairo target of its own, the target's clip holds for smoothed lines too.
TEST(GdiPlusGraphics, ThinSmoothedLinesKeepACairoTargetsClip) {
  CCanvas canvas(40, 40);
  // Two separate rectangles make a clip that is not its bounding box: (20, 30) is inside the box
  // but in neither rectangle, so clipping to the box alone would fail.
  cairo_rectangle(canvas.cr, 5, 5, 20, 10);
  cairo_rectangle(canvas.cr, 5, 25, 10, 10);
  cairo_clip(canvas.cr);
  Graphics g(canvas.cr);
  g.SetSmoothingMode(SmoothingModeAntiAlias);
  const Pen pen(Color(255, 0, 0, 0), 1);
  const Point zigzag[4] = {{0, 0}, {39, 20}, {0, 39}, {39, 39}};
  ASSERT_EQ(Ok, g.DrawLineEach(&pen, zigzag, 4));
  int inside = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool in = (x >= 5 && x < 25 && y >= 5 && y < 15) || (x >= 5 && x < 15 && y >= 25 && y < 35);
      if (!in) EXPECT_TRUE(canvas.White(x, y)) << x << "," << y;
      inside += in && !canvas.White(x, y);
    }
  EXPECT_GT(inside, 10);
}

// Each row's coverage sums to the line's area in that row: over a line, its length
// times its width.
TEST(GdiPlusGraphics, ThinLineCoverageAddsUpToTheLinesArea) {
  // Each entry is x and y of both ends, then the width. The first has length 10 and width 1, so
  // its coverage must add up to 10.
  const double lines[][5] = {{0.5, 0.5, 10.5, 0.5, 1},   {2.5, 3.5, 9.5, 17.5, 1}, {1.5, 9.5, 30.5, 2.5, 1},
                             {4.25, 4.75, 5.5, 5.0, 1}, {3.5, 3.5, 40.5, 40.5, 1}, {20.5, 1.5, 19.5, 60.5, 1},
                             {3.5, 9.5, 30.5, 20.5, 2}, {8.5, 8.5, 30.5, 8.5, 3}, {30.5, 2.5, 4.5, 50.5, 2.5}};
  for (const auto& l : lines) {
    SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " - " << l[2] << "," << l[3]);
    const double area = std::hypot(l[2] - l[0], l[3] - l[1]) * l[4];
    double sum = 0;
    int pixels = 0;
    std::vector<uint8_t> cover;
    // The rows run past both ends of all the lines, including half their width, so no part of the
    // area is left out of the sum.
    for (int r = -2; r < 70; ++r) {
      int x0 = 0;
      // Returns how many entries of cover belong to row r; a value of 255 is a fully covered
      // pixel.
      const int count = vkgdi::CThinStroke::RowCoverage(l[0], l[1], l[2], l[3], l[4], r, &x0, &cover);
      for (int k = 0; k < count; ++k) sum += cover[k] / 255.0;
      pixels += count;
    }
    // Rounding to a whole level may err by half a level per pixel, so the tolerance grows with the
    // number of pixels: 20 pixels allow about 0.04.
    EXPECT_NEAR(area, sum, pixels * 0.5 / 255 + 1e-9);
  }
  std::vector<uint8_t> cover;
  int x0 = 0;
  EXPECT_EQ(0, vkgdi::CThinStroke::RowCoverage(3, 3, 3, 3, 1, 3, &x0, &cover)) << "a line of no length";
}

// A graphics reset after drawing with its own transform, smoothing and interpolation
// draws as one just made on the context.
TEST(GdiPlusGraphics, ResetDrawsAsANewGraphics) {
  const Pen pen(Color(255, 0, 0), 3);
  const SolidBrush brush(Color(0, 0, 255));
  const Point triangle[3] = {{10, 10}, {30, 10}, {10, 30}};
  auto draw = [&](Graphics& g) {
    EXPECT_EQ(Ok, g.FillPolygon(&brush, triangle, 3));
    EXPECT_EQ(Ok, g.DrawLine(&pen, 0, 35, 39, 33));
  };
  RasterDC fresh(40, 40), reset(40, 40);
  {
    Graphics g(fresh.dc.GetSafeHdc());
    draw(g);
  }
  {
    Graphics g(reset.dc.GetSafeHdc());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    g.SetInterpolationMode(InterpolationModeNearestNeighbor);
    g.TranslateTransform(5, 3);
    g.RotateTransform(10);
    EXPECT_EQ(Ok, g.DrawLine(&pen, 0, 0, 10, 10));
    // Wipes the line drawn with the altered settings, so any difference left in the snapshots must
    // come from state that Reset kept.
    reset.dc.FillSolidRect(0, 0, 40, 40, RGB(255, 255, 255));
    g.Reset();
    EXPECT_EQ(SmoothingModeNone, g.GetSmoothingMode());
    EXPECT_EQ(InterpolationModeBilinear, g.GetInterpolationMode());
    draw(g);
  }
  EXPECT_TRUE(reset.Snapshot() == fresh.Snapshot()) << "the reset graphics drew otherwise";
  // A graphics whose context is gone says so again after a reset.
  HDC gone;
  {
    CDC dc(std::make_shared<CRecordingDevice>());
    gone = dc.GetSafeHdc();
  }
  Graphics g(gone);
  // Reading the status clears it, so the error found after Reset must have been raised anew by
  // Reset.
  g.GetLastStatus();
  g.Reset();
  EXPECT_EQ(InvalidParameter, g.GetLastStatus());
}

TEST(GdiPlusStartup, HandsOutATokenForVersionOne) {
  GdiplusStartupInput input;
  std::uintptr_t token = 0;
  EXPECT_EQ(Ok, GdiplusStartup(&token, &input, nullptr));
  EXPECT_NE(0u, token);
  GdiplusShutdown(token);
  input.GdiplusVersion = 2;
  EXPECT_EQ(UnsupportedGdiplusVersion, GdiplusStartup(&token, &input, nullptr));
  // The input still asks for version 2 here, so a null token pointer must be refused before the
  // version is looked at.
  EXPECT_EQ(InvalidParameter, GdiplusStartup(nullptr, &input, nullptr));
}

}  // namespace
