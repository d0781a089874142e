// Sleeve cap and armhole relations on a parametric pattern: the relation kept from
// the picks with the dialog's choices and each pick's direction, an eleventh curve of
// a side refused, a missing dialog record refused, release of every relation naming
// a curve, and pictures/curve_sleeve_relation.png: a sleeve cap (right) against the
// front and back armhole curves (left) with the relation's "(1)" at their middles.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "control/DesignController.h"
#include "control/ParamBranches.h"
#include "draw/DevicePainter.h"
#include "formula/ParametricPattern.h"
#include "pattern/PatternHandle.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "testkit/CommandDriver.h"
#include "testkit/ScopedProgramFolder.h"
#include "tools/curve/CurveEditTool.h"

namespace {

constexpr int32_t kDialog = 10823;
constexpr int kPanel = 400;

class SleeveRelations : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.Ok());
    data.GetPieceTable().AddPiece("M");
    piece = data.GetPieceTable().GetPieceIdAt(1);
    data.GetPieceTable().SetPieceChecked(piece, 1);
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(piece);
    data.SetMasterPiece(piece);
    driver = std::make_unique<CCommandDriver>(data, table);
    CIntArray sizes;
    C().GetApplySizes(sizes);
    C().SetSizeList(sizes);
    scope = std::make_unique<CPoolScope>(g_geometry);
  }
  CDesignController& C() { return driver->Controller(); }
  void Curve(int32_t number, std::vector<FPoint> points) {
    const int16_t count = static_cast<int16_t>(points.size());
    points.push_back({0, 0});
    CShape shape;
    ASSERT_EQ(shape.SetGeometry(kGeomSmoothCurve, &points[0].x, &count), 0);
    ASSERT_NE(data.AddElement(piece, 1, number, shape), 0);
  }
  CGeoRef Pick(int32_t number, FPoint p) {
    return g_geometry.MakeTaggedPoint(1, &p, &p, 0, GetPatternHandle(&data), PackElementId(number, piece, 0),
                                      nullptr);
  }
  CGeoRef Picks(int32_t first, int32_t last, FPoint p) {
    std::vector<CGeoRef> refs;
    for (int32_t n = first; n <= last; ++n) refs.push_back(Pick(n, p));
    return g_geometry.MakeCompositeFromArray(refs.data(), static_cast<int16_t>(refs.size()));
  }
  // The dialog's record: the four choices and the exit word.
  static void Answer(int16_t g18482, int16_t g18487, int16_t g18486, int16_t g18490) {
    CParRecord record(10);
    record.SetWord(0, g18482);
    record.SetWord(2, g18487);
    record.SetWord(4, g18486);
    record.SetWord(6, g18490);
    record.SetWord(8, 7);
    ASSERT_TRUE(record.Write(kDialog, 0x41200000));
  }
  // Armhole: back (1) and front (2) curves meeting at the underarm; cap: one curve (3).
  void ArmholeAndCap() {
    Curve(1, {{0, 0}, {-3, 1}, {-4.5f, 4}, {-4.5f, 9}});
    Curve(2, {{0, 0}, {3, 1}, {4.2f, 4}, {4, 8}});
    Curve(3, {{8, 0}, {10, 5}, {14, 8}, {18, 5}, {20, 0}});
  }
  const CSleeveRelationList& List() { return data.GetSleeveRelations(); }

  ScopedProgramFolder folder{TempProgramFolder::kEmpty};
  CParametricPattern data;
  CCommandTable table;
  int32_t piece = 0;
  std::unique_ptr<CCommandDriver> driver;
  std::unique_ptr<CPoolScope> scope;
  CGeoRef refs[4];
};

TEST_F(SleeveRelations, APairOfArmholeCurvesAndOneCapCurveMakeOneRelation) {
  ArmholeAndCap();
  refs[0] = g_geometry.MakeCompositeFromArray(std::vector<CGeoRef>{Pick(1, {-0.5f, 0.2f}), Pick(2, {4, 7.5f})}.data(), 2);
  refs[1] = Picks(3, 3, {10, 5});
  // Without the dialog's record nothing is kept.
  EXPECT_EQ(g_curveEditTool.AddSleeveRelation(C(), refs), 1);
  EXPECT_EQ(List().GetCount(), 0);
  Answer(1, 0, 1, 1);
  ASSERT_EQ(g_curveEditTool.AddSleeveRelation(C(), refs), 0);
  ASSERT_EQ(List().GetCount(), 1);
  const CSleeveRelation& r = *List().GetAt(0);
  EXPECT_EQ(r.armhole.count, 2);
  EXPECT_EQ(r.cap.count, 1);
  EXPECT_EQ(r.armhole.elements[0], 1);
  EXPECT_EQ(r.armhole.elements[1], 2);
  EXPECT_EQ(r.cap.elements[0], 3);
  // Curve 1 picked by its start, curve 2 by its end, the cap nearer its start.
  EXPECT_EQ(r.armhole.reversed[0], 0);
  EXPECT_EQ(r.armhole.reversed[1], 1);
  EXPECT_EQ(r.cap.reversed[0], 0);
  EXPECT_EQ(r.armholeOption, 1);
  EXPECT_EQ(r.capGroup, 0);
  EXPECT_EQ(r.capOption, 1);
  EXPECT_EQ(r.armholeGroup, 1);
}

// A curve picked at the same distance from both ends counts as picked by its end.
TEST_F(SleeveRelations, APickAtTheMiddleGivesTheEndFlag) {
  Curve(1, {{0, 0}, {5, 3}, {10, 0}});
  Curve(2, {{0, 4}, {5, 4}, {10, 4}});
  Answer(0, 0, 0, 0);
  refs[0] = Picks(1, 1, {5, 3});
  refs[1] = Picks(2, 2, {5, 4});
  ASSERT_EQ(g_curveEditTool.AddSleeveRelation(C(), refs), 0);
  ASSERT_EQ(List().GetCount(), 1);
  EXPECT_EQ(List().GetAt(0)->armhole.reversed[0], 1);
  EXPECT_EQ(List().GetAt(0)->cap.reversed[0], 1);
}

// Ten armhole curves fit; an eleventh is refused and no relation is kept.
TEST_F(SleeveRelations, MoreThanTenCurvesOnASideAreRefused) {
  for (int32_t n = 1; n <= 12; ++n) Curve(n, {{0, static_cast<float>(n)}, {5, n + 0.5f}, {10, static_cast<float>(n)}});
  Answer(0, 0, 0, 0);
  refs[0] = Picks(1, 11, {1, 1});
  refs[1] = Picks(12, 12, {1, 12});
  EXPECT_EQ(g_curveEditTool.AddSleeveRelation(C(), refs), 1);
  EXPECT_EQ(List().GetCount(), 0);
  refs[0] = Picks(1, 10, {1, 1});
  ASSERT_EQ(g_curveEditTool.AddSleeveRelation(C(), refs), 0);
  ASSERT_EQ(List().GetCount(), 1);
  EXPECT_EQ(List().GetAt(0)->armhole.count, 10);
  EXPECT_EQ(List().GetAt(0)->cap.count, 1);
  EXPECT_EQ(List().GetAt(0)->cap.elements[0], 12);
}

// Curve 3 is in relations 1 and 2: releasing it leaves relation 3, now number 1.
TEST_F(SleeveRelations, ReleasingACurveRemovesEveryRelationNamingIt) {
  ArmholeAndCap();
  Curve(4, {{30, 0}, {32, 3}, {35, 5}});
  Answer(0, 0, 0, 0);
  const struct {
    int32_t armhole, cap;
  } made[] = {{1, 3}, {2, 3}, {1, 4}};
  for (const auto& m : made) {
    refs[0] = Picks(m.armhole, m.armhole, {0, 0});
    refs[1] = Picks(m.cap, m.cap, {30, 0});
    ASSERT_EQ(g_curveEditTool.AddSleeveRelation(C(), refs), 0);
  }
  ASSERT_EQ(List().GetCount(), 3);
  EXPECT_EQ(g_curveEditTool.RemoveSleeveRelations(C(), Picks(3, 3, {10, 5})), 0);
  ASSERT_EQ(List().GetCount(), 1);
  EXPECT_EQ(List().GetAt(0)->cap.elements[0], 4);
}

// A painter that keeps where it writes texts, and draws nothing of them.
class LabelPlaces : public CDevicePainter {
 public:
  void DrawTextHook(const float* at, const uint8_t*) override { places.push_back({at[0], at[1]}); }
  std::vector<FPoint> places;
};

// The relation's labels stood on the middles of their curves: each label's box
// ("(1)", three characters half its height of 2 wide) keeps off every curve.
TEST_F(SleeveRelations, LabelsStandBesideTheirCurves) {
  ArmholeAndCap();
  Answer(0, 0, 0, 0);
  refs[0] = g_geometry.MakeCompositeFromArray(std::vector<CGeoRef>{Pick(1, {0, 0}), Pick(2, {0, 0})}.data(), 2);
  refs[1] = Picks(3, 3, {8, 0});
  ASSERT_EQ(g_curveEditTool.AddSleeveRelation(C(), refs), 0);
  // The curves alone, at 0.05 cm a pixel.
  const int width = 600, height = 400;
  const WorldRect w{-7, -6, 23, 14};
  auto device = std::make_shared<CRasterDevice>(width, height, RGB(255, 255, 255));
  CDC dc(device);
  LabelPlaces painter;
  painter.AttachDC(&dc);
  painter.SetPattern(&data, nullptr);
  const DeviceRect d{0, 0, width, height};
  painter.SetMapping(0, &d, &w);
  painter.m_currentSize = piece;
  EXPECT_EQ(data.DrawPieces(&painter, nullptr, 0, 0), 0);
  auto curves = std::make_shared<CRasterDevice>(width, height, RGB(255, 255, 255));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) curves->SetPixel(x, y, device->PixelAt(x, y));
  painter.m_lineHook = 1;
  C().SetPainter(&painter);
  EXPECT_EQ(g_curveEditTool.DrawSleeveRelations(C()), 0);
  C().SetPainter(nullptr);
  ASSERT_EQ(painter.places.size(), 3u) << "a label on each curve of the relation";
  const float perPixel = (w.x1 - w.x0) / static_cast<float>(width);
  for (const FPoint& at : painter.places) {
    SCOPED_TRACE(testing::Message() << "label at " << at);
    int crossed = 0;
    for (float y = at.y - 1; y <= at.y + 1; y += perPixel)
      for (float x = at.x - 1.5f; x <= at.x + 1.5f; x += perPixel) {
        const int px = static_cast<int>((x - w.x0) / perPixel), py = static_cast<int>((w.y1 - y) / perPixel);
        if (px >= 0 && py >= 0 && px < width && py < height && curves->PixelAt(px, py) != RGB(255, 255, 255)) ++crossed;
      }
    EXPECT_EQ(crossed, 0) << "the label's box lies on a curve";
  }
}

TEST_F(SleeveRelations, Picture) {
  ArmholeAndCap();
  Answer(0, 0, 0, 0);
  refs[0] = g_geometry.MakeCompositeFromArray(std::vector<CGeoRef>{Pick(1, {0, 0}), Pick(2, {0, 0})}.data(), 2);
  refs[1] = Picks(3, 3, {8, 0});
  ASSERT_EQ(g_curveEditTool.AddSleeveRelation(C(), refs), 0);

  auto device = std::make_shared<CRasterDevice>(2 * kPanel, kPanel, RGB(255, 255, 255));
  CDC dc(device);
  const WorldRect w{-7, -6, 22, 13};
  for (int panel = 0; panel < 2; ++panel) {
    CDevicePainter painter;
    painter.AttachDC(&dc);
    painter.SetPattern(&data, nullptr);
    const DeviceRect d{panel * kPanel, 0, panel * kPanel + kPanel, kPanel};
    painter.SetMapping(0, &d, &w);
    painter.m_currentSize = piece;
    EXPECT_EQ(data.DrawPieces(&painter, nullptr, 0, 0), 0);
    // Left: the pattern alone; right: with its relations shown.
    if (panel == 1) {
      C().SetPainter(&painter);
      EXPECT_EQ(g_curveEditTool.DrawSleeveRelations(C()), 0);
      C().SetPainter(nullptr);
    }
  }
  const std::filesystem::path pictures = std::filesystem::current_path().parent_path() / "pictures";
  std::filesystem::create_directories(pictures);
  ASSERT_TRUE(device->WritePng((pictures / "curve_sleeve_relation.png").string()));
  // Showing stores nothing.
  EXPECT_EQ(List().GetCount(), 1);
}

}  // namespace
