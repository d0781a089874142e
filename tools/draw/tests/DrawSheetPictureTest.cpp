// A sheet with one result of each drafting method built so far, inserted into the
// pattern as the draw group inserts it and drawn by the painter to
// pictures/draw_tool_sheet.png beside the tools' build folder.
#include <cstring>
#include <filesystem>

#include "draw/DevicePainter.h"
#include "platform/gdi/DC.h"
#include "control/ParamBranches.h"
#include "platform/gdi/DrawDevice.h"
#include "tools/draw/tests/DrawFixture.h"

namespace {

// The pattern as the painter draws it for `size` on a white sheet of `width` x `height`
// pixels over `world`, written to pictures/<name> beside the tools' build folder.
class PictureSheet {
 public:
  PictureSheet(TestPattern& data, int32_t size, int width, int height, const WorldRect& world,
               const char* name)
      : m_device(std::make_shared<CRasterDevice>(width, height, RGB(255, 255, 255))), m_dc(m_device) {
    m_painter.AttachDC(&m_dc);
    m_painter.SetPattern(&data, nullptr);
    const DeviceRect d{0, 0, width, height};
    m_painter.SetMapping(0, &d, &world);
    m_painter.m_currentSize = size;
    drawn = data.DrawPieces(&m_painter, nullptr, 0, 0);
    const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
    std::filesystem::create_directories(folder);
    written = m_device->WritePng((folder / name).string());
  }

  // Whether ink lies within a pixel of the world point.
  bool Inked(float x, float y) const {
    int dx = 0, dy = 0;
    m_painter.WorldToView(x, y, &dx, &dy);
    for (int ox = -1; ox <= 1; ++ox)
      for (int oy = -1; oy <= 1; ++oy)
        if (m_device->PixelAt(dx + ox, dy + oy) != RGB(255, 255, 255)) return true;
    return false;
  }

  int drawn = -1;
  bool written = false;

 private:
  std::shared_ptr<CRasterDevice> m_device;
  CDC m_dc;
  CDevicePainter m_painter;
};


class DrawSheetPicture : public DrawToolFixture {
 protected:
  DrawSheetPicture() { g_sysAttr.m_words[kWordApplyChecked] = 0; }
  // The answer must be 0; the result goes into the pattern.
  void Keep(int16_t answer, const CGeoRef& result) {
    ASSERT_EQ(answer, 0);
    Insert(result);
  }
};

TEST_F(DrawSheetPicture, OneResultOfEachMethod) {
  CGeoRef result;
  {  // a curve through four points, and a line through two
    CGeoRef in[1] = {PerPiece({Points({{1, 1}, {3, 4}, {6, 5}, {9, 2}})})};
    Keep(g_drawTool.DrawCurve(C(), in, &result), result);
  }
  {  // lines through points: a zigzag
    CGeoRef in[3] = {Points({{1, 8}, {3, 11}, {5, 8}}), {}, Pt(7, 11)};
    Keep(g_drawTool.DrawLine(C(), 1, in, &result), result);
  }
  {  // horizontal and vertical lines from (11, 1)
    CGeoRef in[3] = {Pt(11, 1), {}, Pt(17, 6)};
    Keep(g_drawTool.DrawLine(C(), 2, in, &result), result);
    Keep(g_drawTool.DrawLine(C(), 3, in, &result), result);
  }
  {  // circles: by centre and point, on a diameter, by radius
    CGeoRef in[3] = {Points({{12, 10}, {14, 10}}), {}, {}};
    Keep(g_drawTool.DrawCircle(1, C(), in, &result), result);
    CGeoRef diameter[3] = {Points({{15, 8}, {17, 12}}), {}, {}};
    Keep(g_drawTool.DrawCircle(2, C(), diameter, &result), result);
    CGeoRef radius[3] = {Pt(12, 10), Text("1"), {}};
    Keep(g_drawTool.DrawCircle(3, C(), radius, &result), result);
  }
  {  // the bisector of arms at 0 and 60 degrees from (20, 1), the arms drawn too
    const CGeoRef arms[2] = {LineRef(20, 1, 28, 1), LineRef(20, 1, 24, 7.9282f)};
    const CGeoRef pair = g_geometry.MakeCompositeFromArray(arms, 2);
    Keep(0, PerPiece({pair}));
    CGeoRef in[4] = {pair, Text("7"), {}, {}};
    Keep(g_drawTool.DrawBisector(C(), in, &result), result);
  }
  {  // four parts between two lines, the lines drawn too
    const CGeoRef a = LineRef(20, 10, 28, 10), b = LineRef(20, 14, 27, 16);
    const CGeoRef both[2] = {a, b};
    Keep(0, PerPiece({g_geometry.MakeCompositeFromArray(both, 2)}));
    CGeoRef in[3] = {a, b, Text("4")};
    Keep(g_drawTool.DrawDividingLines(C(), in, &result), result);
  }
  {  // 3 cm from (2, 14) towards (8, 20), and 2 cm at right angles to a base line
    CGeoRef in[1] = {Points({{2, 14}, {8, 20}})};
    Keep(g_drawTool.DrawLineFromPoint(C(), 0, in, "3", &result), result);
    const float base[4] = {9, 14, 15, 14};
    data.Place(400, pieces[0], 1, kGeomLine, base, nullptr);
    const FPoint p{12, 14};
    const CGeoRef pq[2] = {g_geometry.MakeTaggedPoint(2, &p, &p, 0, 0, 0, "PRJ(E400,0.5000)"), Pt(13, 18)};
    CGeoRef perpendicular[1] = {g_geometry.MakeCompositeFromArray(pq, 2)};
    Keep(g_drawTool.DrawLineFromPoint(C(), 1, perpendicular, "2", &result), result);
  }
  {  // a polyline and a rectangle
    Keep(g_drawTool.DrawPolyline(C(), PerPiece({Points({{1, 22}, {3, 26}, {5, 23}, {8, 27}})}), &result), result);
    CGeoRef in[1] = {PerPiece({Points({{14, 27}, {10, 22}})})};
    Keep(g_drawTool.DrawRectangle(C(), in, &result), result);
  }
  {  // the trapezoid 2, 4, 3 at (18, 22) and the triangle 4, 3, 3 at (24, 22)
    CParRecord trapezoid(386), triangle(794);
    std::memcpy(trapezoid.Bytes().data(), "2", 1);
    std::memcpy(trapezoid.Bytes().data() + 128, "4", 1);
    std::memcpy(trapezoid.Bytes().data() + 256, "3", 1);
    ASSERT_TRUE(trapezoid.Write(10226));
    std::memcpy(triangle.Bytes().data(), "4", 1);
    std::memcpy(triangle.Bytes().data() + 256, "3", 1);
    std::memcpy(triangle.Bytes().data() + 512, "3", 1);
    ASSERT_TRUE(triangle.Write(10229));
    CGeoRef in[4] = {{}, Pt(18, 22), {}, Pt(24, 22)};
    Keep(g_drawTool.DrawTrapezoid(C(), in, &result), result);
    Keep(g_drawTool.DrawTriangle(C(), in, &result), result);
  }
  {  // a perpendicular of 3 and a tangent of 3 on a line through (28, 22)-(33, 22)
    const CGeoRef base = LineRef(28, 22, 34, 22);
    Keep(0, PerPiece({base}));
    CGeoRef in[5] = {base, Text("3"), Pt(30, 22), {}, {}};
    Keep(g_drawTool.DrawPerpendicular(C(), in, &result), result);
    CGeoRef off[5] = {base, Text("0"), Pt(33, 26), {}, {}};
    Keep(g_drawTool.DrawPerpendicular(C(), off, &result), result);
  }
  {  // the outer tangents of two circles
    const float a[5] = {3, 31, 1.5f, 0, 0}, b[5] = {9, 31, 0.7f, 0, 0};
    data.Place(901, pieces[0], 1, kGeomArc, a, nullptr);
    data.Place(902, pieces[0], 1, kGeomArc, b, nullptr);
    const float cx = 3, cy = 31, r = 1.5f;
    const CGeoRef centre = g_geometry.MakePoint(&cx, &cy);
    CGeoRef in[4] = {g_geometry.MakeCircle(1, &centre, &r), Text("0"), Pt(9.7f, 31), {}};
    Keep(g_drawTool.DrawTangent(C(), in, &result), result);
  }
  {  // a length line of 4 from (13, 29) to a line, and an angle line at 60 degrees
    const CGeoRef target = LineRef(11, 33, 17, 33);
    Keep(0, PerPiece({target}));
    CGeoRef in[4] = {Pt(13, 29), target, {}, Text("4.5")};
    Keep(g_drawTool.DrawLengthLine(C(), 2, in, &result), result);
    const CGeoRef base = LineRef(18, 29, 24, 29);
    Keep(0, PerPiece({base}));
    CGeoRef angle[6] = {base, Text("3"), Pt(20, 29), Text("60"), {}, {}};
    Keep(g_drawTool.DrawAngleLine(C(), angle, &result), result);
  }
  {  // connecting lines between two lines, and a wave line
    const CGeoRef a = LineRef(26, 28, 31, 28), b = LineRef(26, 33, 34, 33);
    const CGeoRef both[2] = {a, b};
    Keep(0, PerPiece({g_geometry.MakeCompositeFromArray(both, 2)}));
    CGeoRef in[3] = {a, b, Text("1.5")};
    Keep(g_drawTool.DrawConnectingLines(C(), in, &result), result);
    CGeoRef wave[2] = {Points({{36, 24}, {40, 28}, {44, 25}}), Text("1")};
    Keep(g_drawTool.DrawWaveLine(C(), wave, &result), result);
  }

  const PictureSheet sheet(data, pieces[0], 940, 720, WorldRect{-1, -1, 46, 35}, "draw_tool_sheet.png");
  EXPECT_EQ(sheet.drawn, 0);
  ASSERT_TRUE(sheet.written);

  // Ink where figures run, none where none does.
  const auto inked = [&](float x, float y) { return sheet.Inked(x, y); };
  EXPECT_TRUE(inked(14, 1)) << "horizontal line";
  EXPECT_TRUE(inked(11, 4)) << "vertical line";
  EXPECT_TRUE(inked(14, 10)) << "circle through (14, 10)";
  EXPECT_TRUE(inked(20 + 3.5f, 1 + 2.0207f)) << "bisector along 30 degrees";
  EXPECT_TRUE(inked(12, 16)) << "perpendicular";
  EXPECT_TRUE(inked(10, 24)) << "rectangle";
  EXPECT_TRUE(inked(18, 25)) << "trapezoid's far edge";
  EXPECT_TRUE(inked(30, 24)) << "perpendicular of 3";
  EXPECT_TRUE(inked(33, 24)) << "perpendicular to the foot";
  EXPECT_FALSE(inked(31, 18));
  EXPECT_FALSE(inked(44, 33));
}

// The parallels, smart lines and arc chains on a sheet of their own
// (pictures/draw_tool_parallels.png): stored corners with their parallels fitted to
// the neighbouring sides, a parallel that walks a chain, a free one, arcs and smart
// lines; the elements offset drawn too.
TEST_F(DrawSheetPicture, ParallelsSmartLinesAndArcChains) {
  CGeoRef result;
  // A stored element drawn, and its reference as a pick names it.
  const auto store = [&](float x1, float y1, float x2, float y2) {
    const CGeoRef added = Insert(PerPiece({LineRef(x1, y1, x2, y2)}));
    return g_geometry.GetComponents(g_geometry.GetComponents(added, 1, 1), 1, 1);
  };
  {  // an open box: the parallel inside the bottom is cut to the two sides
    const CGeoRef bottom = store(1, 1, 11, 1);
    store(1, 1, 1, 8);
    store(11, 1, 13, 8);
    CGeoRef in[8] = {Text("2"), {}, {}, bottom, {}, Pt(6, 5)};
    Keep(g_drawTool.DrawParallel(1, C(), in, &result), result);
    CGeoRef through[8] = {bottom, Pt(6, 5.5f)};
    Keep(g_drawTool.DrawParallel(2, C(), through, &result), result);
  }
  {  // a chain of two short pieces, the third reaching the parallel
    const CGeoRef base = store(16, 1, 24, 1);
    store(24, 1, 24.5f, 1.5f);
    store(24.5f, 1.5f, 25, 2);
    store(25, 2, 25, 6);
    CGeoRef in[8] = {Text("3"), {}, {}, base, {}, Pt(20, 5)};
    Keep(g_drawTool.DrawParallel(1, C(), in, &result), result);
  }
  {  // a free line's parallel keeps its length
    const CGeoRef line = LineRef(29, 1, 36, 4);
    Keep(0, PerPiece({line}));
    CGeoRef in[8] = {Text("1.5"), {}, {}, line, {}, Pt(30, 5)};
    Keep(g_drawTool.DrawParallel(1, C(), in, &result), result);
  }
  {  // arc chains: three arcs over 12, and five over a slanted 10
    CGeoRef in[2] = {Points({{1, 12}, {13, 12}}), Text("3")};
    Keep(g_drawTool.DrawArcChain(C(), in, &result), result);
    CGeoRef slanted[2] = {Points({{16, 11}, {24, 17}}), Text("5")};
    Keep(g_drawTool.DrawArcChain(C(), slanted, &result), result);
  }
  {  // smart lines: horizontal 6 and vertical 4 from (28, 11), segments and a curve
    CGeoRef horizontal = Pt(0, 0), vertical = Pt(0, 0);
    horizontal.flags = 2;
    vertical.flags = 1;
    CGeoRef h[11] = {Pt(28, 11), {}, horizontal, Text("6")};
    Keep(g_drawTool.DrawSmartLine(C(), h, &result), result);
    CGeoRef v[11] = {Pt(28, 11), {}, vertical, Text("4")};
    Keep(g_drawTool.DrawSmartLine(C(), v, &result), result);
    CGeoRef segments = Pt(0, 0);
    segments.flags = 2;
    const CGeoRef chain = Points({{1, 20}, {4, 24}, {7, 20}, {10, 24}});
    CGeoRef s[11] = {Pt(1, 20), {}, Pt(0, 0), {}, Pt(10, 24), {}, segments, {}, {}, {}, chain};
    Keep(g_drawTool.DrawSmartLine(C(), s, &result), result);
    CGeoRef curve[11] = {Pt(14, 20), {}, Pt(0, 0), {}, Pt(24, 22), {}, Pt(0, 0), {}, {}, {},
                         Points({{14, 20}, {17, 24}, {20, 20}, {24, 22}})};
    Keep(g_drawTool.DrawSmartLine(C(), curve, &result), result);
  }

  const PictureSheet sheet(data, pieces[0], 800, 560, WorldRect{-1, -1, 39, 27}, "draw_tool_parallels.png");
  EXPECT_EQ(sheet.drawn, 0);
  ASSERT_TRUE(sheet.written);

  const auto inked = [&](float x, float y) { return sheet.Inked(x, y); };
  // The parallel at 2 reaches the slanted side at x = 11 + 2 * 2 / 7.
  EXPECT_TRUE(inked(11.5f, 3)) << "parallel at 2 meets the slanted side";
  EXPECT_FALSE(inked(12.5f, 3)) << "and stops there";
  EXPECT_TRUE(inked(25, 4)) << "the walked parallel reaches the third piece";
  EXPECT_TRUE(inked(3, 14)) << "the first arc's top";
  EXPECT_TRUE(inked(33, 11)) << "horizontal smart line";
  EXPECT_FALSE(inked(35, 11)) << "6 long, no more";
}

}  // namespace
