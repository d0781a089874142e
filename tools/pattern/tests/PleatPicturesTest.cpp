// Pictures of pleats and a dart move, before (left) and after (right), into
// pictures/pattern_<name>.png beside the tools' build folder: a skirt panel with a
// knife pleat and a box pleat, and a bodice whose shoulder dart goes to the side seam.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "control/ParamBranches.h"
#include "draw/DevicePainter.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "tools/pattern/tests/PatternFixture.h"

namespace {

constexpr int kPanel = 600;

class PleatPictures : public PatternFixture {
 protected:
  PleatPictures() : device(std::make_shared<CRasterDevice>(2 * kPanel, kPanel, RGB(255, 255, 255))), dc(device) {}

  void Draw(int panel, const WorldRect& w) {
    CDevicePainter painter;
    painter.AttachDC(&dc);
    painter.SetPattern(&data, nullptr);
    const DeviceRect d{panel * kPanel, 0, panel * kPanel + kPanel, kPanel};
    painter.SetMapping(0, &d, &w);
    painter.m_currentSize = piece;
    EXPECT_EQ(data.DrawPieces(&painter, nullptr, 0, 0), 0);
  }
  void Save(const std::string& name) {
    const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(device->WritePng((folder / ("pattern_" + name + ".png")).string()));
  }
  // Every element of the piece, as tags.
  CGeoRef Everything() {
    std::vector<int32_t> numbers;
    for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n)
      if (!PointsOf(Id(n)).empty()) numbers.push_back(n);
    return Tags(numbers);
  }
  CGeoRef Picked(int32_t number, float x, float y) {
    const FPoint p{x, y};
    const CGeoRef t = g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), Id(number), nullptr);
    return g_geometry.MakeCompositeFromArray(&t, 1);
  }
  static CGeoRef Pt(float x, float y) { return g_geometry.MakePoint(&x, &y); }
  static void Pleat(int16_t mode, const char* amount, int32_t marks) {
    CParRecord r(418);
    r.SetWord(0, mode);
    for (int k = 0; k < 6; ++k) std::memcpy(r.Bytes().data() + 4 + 64 * k, amount, std::strlen(amount));
    RecSetI32(r.Bytes().data(), 388, marks > 0 ? 0 : 1);
    RecSetI32(r.Bytes().data(), 392, marks);
    r.SetFloat(396, 2.0f);
    r.SetFloat(400, 4.0f);
    r.SetWord(404, 1);
    r.SetFloat(406, 0.8f);
    r.SetFloat(410, 0.4f);
    r.SetWord(416, 7);
    ASSERT_TRUE(r.Write(11201));
  }

  std::shared_ptr<CRasterDevice> device;
  CDC dc;
};

// A skirt panel 40 by 30: a knife pleat of 2 at x 10 (marks, notches), then a box
// pleat of 1 a side at x 28, each opened to the right.
TEST_F(PleatPictures, PleatedSkirt) {
  Line(1, 0, 0, 40, 0);
  Line(2, 40, 0, 40, 30);
  Line(3, 40, 30, 0, 30);
  Line(4, 0, 30, 0, 0);
  Line(5, 10, 0, 10, 30);
  Line(6, 28, 0, 28, 30);
  const WorldRect w{-2, -14, 54, 42};
  Draw(0, w);
  Pleat(1, "2", 3);
  CGeoRef knife[20];
  knife[1] = Everything();
  knife[2] = Picked(5, 10, 2);
  knife[4] = Pt(20, 15);
  knife[5] = Pt(5, 15);
  ASSERT_EQ(g_patternTool.MakePleat(C(), 1, knife), 0);
  Pleat(2, "1", 0);
  CGeoRef box[20];
  box[1] = Everything();
  box[2] = Picked(6, 32, 2);
  box[5] = Pt(25, 15);
  ASSERT_EQ(g_patternTool.MakePleat(C(), 2, box), 0);
  EXPECT_EQ(PointsOf(Id(2)), (std::vector<float>{48, 0, 48, 30}));  // opened by 4 and 4
  Draw(1, w);
  Save("pleated_skirt");
}

// A bodice front with a shoulder dart of width 2 (apex (11, 24)) moved to the side
// seam along a first line to (22, 18), over two division lines.
TEST_F(PleatPictures, ShoulderDartMovedToTheSideSeam) {
  Line(1, 0, 0, 22, 0);        // hem
  Line(2, 22, 0, 22, 24);      // side seam
  Line(3, 22, 24, 17, 35);     // armhole
  Line(4, 17, 35, 12, 36);     // shoulder beside the first leg
  Line(5, 11, 24, 12, 36);     // first leg
  Line(6, 11, 24, 10, 36);     // second leg
  Line(7, 10, 36, 6, 37);      // shoulder to the neck
  Line(8, 6, 37, 0, 32);       // neck
  Line(9, 0, 32, 0, 0);        // centre front
  Line(10, 11, 24, 22, 18);    // the first line
  const WorldRect w{-4, -4, 30, 42};
  Draw(0, w);
  CGeoRef refs[20];
  refs[0] = Tags({2, 3, 4, 5});
  refs[1] = Tags({10});
  refs[2] = Tags({5, 6});
  refs[3] = Tags({2});
  refs[4] = g_geometry.MakeText("2", 1);
  ASSERT_EQ(g_patternTool.MoveDart(C(), 3, refs), 0);
  Draw(1, w);
  Save("moved_dart");
}

// A bodice front's shoulder dart of width 2 shared by ratio 1 : 1 with a slash line
// from the armhole to the bust point: picked as the ratio move's steps pick them.
TEST_F(PleatPictures, ShoulderDartSharedWithASlashLine) {
  Line(1, 0, 0, 22, 0);        // hem
  Line(2, 22, 0, 22, 24);      // side seam
  Line(3, 22, 24, 17, 35);     // armhole
  Line(4, 17, 35, 12, 36);     // shoulder beside the first leg
  Line(5, 10, 36, 11, 24);     // first leg, from its outer end
  Line(6, 11, 24, 12, 36);     // second leg
  Line(7, 10, 36, 6, 37);      // shoulder to the neck
  Line(8, 6, 37, 0, 32);       // neck
  Line(9, 0, 32, 0, 0);        // centre front
  Line(10, 19.5f, 29.5f, 11, 24);  // slash line from the armhole to the apex
  const WorldRect w{-4, -4, 30, 42};
  Draw(0, w);
  ASSERT_EQ(g_patternTool.AddDartMovePick(C(), 1, nullptr), 0);
  CGeoRef dart[20];
  dart[1] = Tags({5, 6});
  dart[2] = g_geometry.MakeText("1", 1);
  ASSERT_EQ(g_patternTool.AddDartMovePick(C(), 2, dart), 0);
  CGeoRef slash[20];
  slash[4] = Tags({10});
  slash[5] = g_geometry.MakeText("1", 1);
  ASSERT_EQ(g_patternTool.AddDartMovePick(C(), 3, slash), 0);
  CGeoRef refs[20];
  refs[0] = Tags({2, 3, 4, 5, 6, 7, 8, 9, 10});
  ASSERT_EQ(g_patternTool.MoveDart(C(), 1, refs), 0);
  Draw(1, w);
  Save("dart_by_ratio");
}

}  // namespace
