// A sheet with one result of each drafting method built so far, inserted into the
// pattern as the draw group inserts it and drawn by the painter to
// pictures/draw_tool_sheet.png beside the tools' build folder.
#include <filesystem>

#include "draw/DevicePainter.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "tools/draw/tests/DrawFixture.h"

namespace {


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
    Keep(g_drawTool.DrawCurve(in, &result), result);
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
    data.Place(40, pieces[0], 1, kGeomLine, base, nullptr);
    const FPoint p{12, 14};
    const CGeoRef pq[2] = {g_geometry.MakeTaggedPoint(2, &p, &p, 0, 0, 0, "PRJ(E40,0.5000)"), Pt(13, 18)};
    CGeoRef perpendicular[1] = {g_geometry.MakeCompositeFromArray(pq, 2)};
    Keep(g_drawTool.DrawLineFromPoint(C(), 1, perpendicular, "2", &result), result);
  }

  auto device = std::make_shared<CRasterDevice>(700, 420, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  painter.SetPattern(&data, nullptr);
  const DeviceRect d{0, 0, 700, 420};
  const WorldRect w{-1, -1, 34, 20};
  painter.SetMapping(0, &d, &w);
  painter.m_currentSize = pieces[0];
  EXPECT_EQ(data.DrawPieces(&painter, nullptr, 0, 0), 0);
  const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(device->WritePng((folder / "draw_tool_sheet.png").string()));

  // Ink where figures run, none where none does.
  const auto inked = [&](float x, float y) {
    int dx = 0, dy = 0;
    painter.WorldToView(x, y, &dx, &dy);
    for (int ox = -1; ox <= 1; ++ox)
      for (int oy = -1; oy <= 1; ++oy)
        if (device->PixelAt(dx + ox, dy + oy) != RGB(255, 255, 255)) return true;
    return false;
  };
  EXPECT_TRUE(inked(14, 1)) << "horizontal line";
  EXPECT_TRUE(inked(11, 4)) << "vertical line";
  EXPECT_TRUE(inked(14, 10)) << "circle through (14, 10)";
  EXPECT_TRUE(inked(20 + 3.5f, 1 + 2.0207f)) << "bisector along 30 degrees";
  EXPECT_TRUE(inked(12, 16)) << "perpendicular";
  EXPECT_FALSE(inked(31, 18));
}

}  // namespace
