// A picture of the dart constructions on a bodice front, drawn before (left) and after
// (right) into pictures/pattern_darts.png beside the tools' build folder: a waist dart
// built in place with its fold line, mark point and notches, a dart pivoted at the
// shoulder toward the bust point, and a side dart with legs curved outward.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "draw/DevicePainter.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "tools/pattern/tests/PatternFixture.h"

namespace {

constexpr int kPanel = 600;

class DartPictures : public PatternFixture {
 protected:
  DartPictures() : device(std::make_shared<CRasterDevice>(2 * kPanel, kPanel, RGB(255, 255, 255))), dc(device) {}

  // The front half of a bodice: centre front 1, neck 2, shoulder 3, armhole 4, side
  // seam 5, waist 6; the dart centre lines from the bust point: 7 to the waist, 8 to
  // the side seam.
  void Bodice() {
    Line(1, 0, 0, 0, 36);
    Points(2, kGeomSmoothCurve, {{0, 36}, {4.5f, 37.5f}, {7, 42}});
    Line(3, 7, 42, 19, 39);
    Points(4, kGeomSmoothCurve, {{19, 39}, {17.5f, 31}, {22, 22}});
    Line(5, 22, 22, 21, 0);
    Line(6, 21, 0, 0, 0);
    Line(7, 10, 24, 10, 0);
    Line(8, 12, 22, 21.0f + 15.0f / 22.0f, 15);
  }
  void Draw(int panel) {
    CDevicePainter painter;
    painter.AttachDC(&dc);
    painter.SetPattern(&data, nullptr);
    const DeviceRect d{panel * kPanel, 0, panel * kPanel + kPanel, kPanel};
    const WorldRect w{-6, -6, 30, 46};
    painter.SetMapping(0, &d, &w);
    painter.m_currentSize = piece;
    EXPECT_EQ(data.DrawPieces(&painter, nullptr, 0, 0), 0);
  }
  CGeoRef Tag(int32_t number, FPoint at) {
    return g_geometry.MakeTaggedPoint(1, &at, &at, 0, GetPatternHandle(&data), Id(number), nullptr);
  }
  static CGeoRef Pt(FPoint p) { return g_geometry.MakePoint(&p.x, &p.y); }

  std::shared_ptr<CRasterDevice> device;
  CDC dc;
  CPatternTool tool;
};

TEST_F(DartPictures, BodiceFront) {
  Bodice();
  Draw(0);
  const int32_t before = data.GetMaxElementNumber();

  // The waist dart, 3 wide, with its fold line, a mark 2 from the apex and notches.
  DartOptions waist;
  waist.order = 2;
  waist.mark = 2;
  waist.notches = 2;
  CGeoRef t = Tag(6, {10, 0}), cl = Tag(7, {10, 24});
  float w = 3;
  const float markPair[2] = {2, 0.6f};
  const CGeoRef fold = tool.BuildDartInPlace(C(), waist, &t, &cl, &w, markPair, {10, 0});
  EXPECT_GT(CGeometryEngine::GetComponentCount(fold), 0) << "the fold line";
  int notches = 0;
  for (int32_t k = 1; k <= data.GetMaxElementNumber(); ++k) {
    CShape shape;
    if (C().GetElement(Id(k), shape) != 0 && shape.GetType() == kGeomTwoArmMark) ++notches;
  }
  EXPECT_EQ(notches, 2) << "the waist dart's notches";

  // The side dart, 2 wide, legs curved outward.
  DartOptions side;
  side.type = 3;
  const FPoint foot{21.0f + 15.0f / 22.0f, 15};
  t = Tag(5, foot);
  cl = Tag(8, {12, 22});
  w = 2;
  tool.BuildDartInPlace(C(), side, &t, &cl, &w, markPair, foot);
  EXPECT_EQ(CGeometryEngine::GetComponentCount(cl), 2) << "the side dart's legs";

  // The shoulder dart pivoted at the shoulder's middle toward the bust point.
  CGeoRef in[20];
  const CGeoRef points[2] = {Pt({13, 40.5f}), Pt({10, 24})};
  in[0] = g_geometry.MakeCompositeFromArray(points, 2);
  in[1] = g_geometry.MakeText("2", 1);
  EXPECT_EQ(tool.MakePivotDart(C(), in), 0);

  EXPECT_GT(data.GetMaxElementNumber(), before);
  Draw(1);
  const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(device->WritePng((folder / "pattern_darts.png").string()));
}

}  // namespace
