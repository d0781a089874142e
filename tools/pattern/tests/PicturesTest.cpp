// Pictures of the pattern tool's work on a sample piece, each drawn before (left) and
// after (right) into pictures/pattern_<name>.png beside the tools' build folder:
// notches of every mark style, a notch at a picked point, a notch where a line
// crosses the outline and the cut notches at a corner; and a cut-side transform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/RecordLayout.h"
#include "control/ParamBranches.h"
#include "control/ToolGeometry.h"
#include "draw/DevicePainter.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "tools/pattern/tests/PatternFixture.h"

namespace {

constexpr int kPanel = 600;

class PatternPictures : public PatternFixture {
 protected:
  PatternPictures() : device(std::make_shared<CRasterDevice>(2 * kPanel, kPanel, RGB(255, 255, 255))), dc(device) {}

  // A rectangle 20 by 12 (edges 1 to 4, counter-clockwise from the hem) with its cut
  // lines 11 to 14 and a slash line 5 from the hem up.
  void SamplePiece() {
    Edge(1, 0, 0, 20, 0, 11, 4, 2);
    Edge(2, 20, 0, 20, 12, 12, 1, 3);
    Edge(3, 20, 12, 0, 12, 13, 2, 4);
    Edge(4, 0, 12, 0, 0, 14, 3, 1);
    Line(11, -1, -1, 21, -1);
    Line(12, 21, -1, 21, 13);
    Line(13, 21, 13, -1, 13);
    Line(14, -1, 13, -1, -1);
    Line(5, 12, -2, 12, 14);
  }
  void Draw(int panel) {
    CDevicePainter painter;
    painter.AttachDC(&dc);
    painter.SetPattern(&data, nullptr);
    const DeviceRect d{panel * kPanel, 0, panel * kPanel + kPanel, kPanel};
    const WorldRect w{-3, -5, 25, 19};
    painter.SetMapping(0, &d, &w);
    painter.m_currentSize = piece;
    EXPECT_EQ(data.DrawPieces(&painter, nullptr, 0, 0), 0);
  }
  void Picture(const std::string& name, const std::function<void()>& work,
               const std::function<void()>& before = [] {}) {
    SamplePiece();
    before();
    Draw(0);
    work();
    Draw(1);
    const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(device->WritePng((folder / ("pattern_" + name + ".png")).string()));
  }
  CGeoRef Pick(int32_t number, float x, float y) {
    const FPoint p{x, y};
    const CGeoRef t = g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), Id(number), nullptr);
    return g_geometry.MakeCompositeFromArray(&t, 1);
  }
  static CGeoRef Pt(float x, float y) { return g_geometry.MakePoint(&x, &y); }
  int Count37() {
    int n = 0;
    for (int32_t k = 1; k <= data.GetMaxElementNumber(); ++k) {
      CShape shape;
      if (C().GetElement(Id(k), shape) != 0 && shape.GetType() == kGeomTwoArmMark) ++n;
    }
    return n;
  }

  // Mark styles 1 to 4 on the hem, a notch at a picked point on the top edge, one
  // where a line crosses the left edge, and the two cut notches at a corner.
  void AddNotches() {
    Line(6, -2, 6, 3, 6);  // crosses the left edge at (0, 6)
    for (int16_t style = 0; style < 4; ++style) {
      CParRecord r(CPatternTool::kNotchRecordSize);
      r.SetWord(0, 1), r.SetWord(2, 1), r.SetWord(4, style), r.SetWord(6, style);
      r.SetFloat(8, 0.5f), r.SetFloat(12, 0.5f), r.SetFloat(16, 1.0f), r.SetFloat(20, 1.0f);
      r.SetWord(26, 1);
      const std::string at = std::to_string(3 + 3 * style + (style == 3 ? 3 : 0));
      std::memcpy(r.Bytes().data() + 28, at.c_str(), at.size());
      r.SetWord(4828, 1);
      ASSERT_TRUE(r.Write(11601));
      CGeoRef in[20] = {Pick(1, 0.5f, 0), Pt(10, 5)};
      EXPECT_EQ(tool.MatchNotches(C(), 1, in), 0);
    }
    CParRecord marks(28);
    marks.SetWord(0, 1), marks.SetWord(2, 1), marks.SetWord(4, 1), marks.SetWord(6, 1);
    marks.SetFloat(8, 1.0f), marks.SetFloat(12, 1.0f), marks.SetFloat(16, 0.5f), marks.SetFloat(20, 0.5f);
    ASSERT_TRUE(marks.Write(11611));
    ASSERT_TRUE(marks.Write(11805));
    CGeoRef point[20] = {Pick(3, 19, 12), Pt(8, 5), Pt(7, 12.6f)};
    EXPECT_EQ(tool.MakeNotchByKind(C(), 14, point), 0);
    CGeoRef crossing[20] = {Pick(6, -2, 6), Pick(4, 0, 11)};
    EXPECT_EQ(tool.MakeNotchByKind(C(), 13, crossing), 0);
    CParRecord corner(12);
    corner.SetWord(0, 0);
    corner.SetFloat(2, 1.0f);
    corner.SetFloat(6, 0.2f);
    ASSERT_TRUE(corner.Write(11804));
    CGeoRef corners[20] = {Pick(1, 20, 0)};
    EXPECT_EQ(tool.MakeNotchByKind(C(), 12, corners), 0);
  }

  CPatternTool tool;
  std::shared_ptr<CRasterDevice> device;
  CDC dc;
};

// Mark styles 1 to 4 on the hem at 3, 6, 9 and 15 (pointing in), a notch at a point
// picked above the top edge, one where a line crosses the left edge, and the two cut
// notches at the lower right corner.
TEST_F(PatternPictures, NotchesOfEveryKind) {
  Picture("notches", [&] { AddNotches(); });
  EXPECT_EQ(Count37(), 4 + 1 + 1 + 2);
}

// The notched piece opened along the slash line: its part right of the slash turns
// 15 degrees clockwise about the slash's hem end, the hem and the top edge are cut
// there, the notches on the moved part go with it, and the slash stays with a turned
// copy beside it.
TEST_F(PatternPictures, CutSideTransform) {
  std::vector<int32_t> set = {1, 2, 3, 4, 5};
  Picture(
      "cut_side",
      [&] {
        const float angle = -15;
        EXPECT_EQ(tool.TransformCutSide(C(), {12, 0}, {12, 0}, &angle, Tags(set), Tags({5}), {16, 4}, {12, -2}, 0), 0);
      },
      [&] {
        AddNotches();
        for (int32_t n = 15; n <= data.GetMaxElementNumber(); ++n) set.push_back(n);
      });
  // The hem at 15 moved with the right part: turned about (12, 0) by -15 degrees.
  bool found = false;
  for (int32_t n = 15; n <= data.GetMaxElementNumber(); ++n) {
    CShape shape;
    MarkShape mark;
    if (C().GetElement(Id(n), shape) == 0 || !mark.Read(shape)) continue;
    const float a = -15 / 57.29578f;
    found = found || (std::fabs(mark.Anchor().x - (12 + 3 * std::cos(a))) < 1e-3f &&
                      std::fabs(mark.Anchor().y - 3 * std::sin(a)) < 1e-3f);
  }
  EXPECT_TRUE(found) << "the notch at 15 on the hem turned with its part";
}

}  // namespace
