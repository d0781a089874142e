// A bodice on layer 2 of the base size, graded into M and L by a vertical and a
// horizontal cut line, drawn with every size nested: the base alone before (left)
// and the three sizes after (right), to pictures/grading_layer_spread.png beside the
// tools' build folder; the same bodice with move amounts before and after its sizes
// are aligned on the shoulder tip (pictures/grading_align_move_amounts.png).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "pattern/PatternHandle.h"
#include "draw/DevicePainter.h"
#include "formula/GradedGeometry.h"
#include "formula/GradingFormula.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "tools/grading/GradingTool.h"
#include "tools/grading/tests/GradingScene.h"

namespace {

constexpr int16_t kModuleWord = 24;  // the module the studio shows: 1 grading

class GradedLayerPicture : public GradingScene {
 protected:
  GradedLayerPicture() {
    for (int16_t w : {65, 66, 67}) m_saved.push_back(g_sysAttr.m_words[w]);
    g_sysAttr.m_words[65] = 1;
    g_sysAttr.m_words[66] = 0;
    g_sysAttr.m_words[67] = 1;
  }
  ~GradedLayerPicture() override {
    int k = 0;
    for (int16_t w : {65, 66, 67}) g_sysAttr.m_words[w] = m_saved[static_cast<size_t>(k++)];
  }
  void Line(int32_t number, FPoint a, FPoint b) {
    CShape shape;
    MakeLine(shape, a.x, a.y, b.x, b.y);
    ASSERT_NE(data.AddElement(s, 2, number, shape), 0);
  }
  void Curve(int32_t number, std::vector<FPoint> points) {
    const ElementPoints e = MakeCurvePoints(points);
    CShape shape;
    int16_t count = e.count;
    ASSERT_EQ(shape.SetGeometry(kGeomSmoothCurve, e.floats.data(), &count), 0);
    ASSERT_NE(data.AddElement(s, 2, number, shape), 0);
  }
  void CutLine(int16_t kind, FPoint a, FPoint b, std::vector<float> amounts) {
    CSpecialElementEdit& edit = data.GetSpecialElementEdit();
    const float chain[4] = {a.x, a.y, b.x, b.y};
    const int32_t number = edit.AddSpecialElement(kind, chain, 2);
    char name[80] = {};
    ASSERT_EQ(edit.AddCutPoint(number, a.x, a.y, 3, amounts.data(), name), 0);
    ASSERT_EQ(edit.AddCutPoint(number, b.x, b.y, 3, amounts.data(), name), 0);
  }
  void Bodice() {
    // The scene's squares (layer 1) are taken out of the picture.
    for (int32_t piece : {s, m, l})
      for (int32_t number = 1; number <= 4; ++number) data.DeleteElement(piece, number);
    data.GetWorkingLayers().RemoveAll();
    data.GetWorkingLayers().Add(2);
    // Bodice: side seam, hem, centre front, shoulder; armhole and neck are curves.
    Line(21, {0, 0}, {20, 0});
    Line(22, {20, 0}, {20, 25});
    Curve(23, {{20, 25}, {16.5f, 30}, {15.5f, 35}, {15, 40}});
    Line(24, {15, 40}, {6, 43});
    Curve(25, {{6, 43}, {4, 40.5f}, {2, 39.6f}, {0, 39.5f}});
    Line(26, {0, 39.5f}, {0, 0});
  }
  void Draw(const std::shared_ptr<CRasterDevice>& device, int panel, int16_t labels = 0) {
    CDC dc(device);
    CDevicePainter painter;
    painter.AttachDC(&dc);
    painter.SetPattern(&data, nullptr);
    const DeviceRect d{panel * 500, 0, panel * 500 + 500, 500};
    const WorldRect w{-35, -8, 42, 69};
    painter.SetMapping(0, &d, &w);
    painter.m_currentSize = static_cast<int16_t>(s);
    EXPECT_EQ(data.DrawPieces(&painter, nullptr, 0, labels), 0);
    data.DrawSpecialElements(&painter, 0);
  }

 private:
  std::vector<int16_t> m_saved;
};

TEST_F(GradedLayerPicture, ABodiceSpreadAlongTwoCutLinesWithItsSizesNested) {
  Bodice();
  // A vertical cut line through the width and a horizontal one through the length:
  // M grows by 1 and 1.5, L by 2 and 3.
  CutLine(0, {10, -5}, {10, 50}, {0, 1, 2});
  CutLine(1, {-5, 20}, {30, 20}, {0, 1.5f, 3});
  for (int32_t piece : {m, l}) data.GetPieceTable().SetPieceShown(piece, 0);
  data.GetPieceTable().RebuildShownList();

  const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
  std::filesystem::create_directories(folder);
  auto device = std::make_shared<CRasterDevice>(1000, 500, RGB(255, 255, 255));
  Draw(device, 0);

  CGradingTool tool(&host);
  tool.m_formula = &g_patternFormula;
  CGeoRef refs[20];
  tool.RunGradingType(Controller(), 4, 2, refs);
  for (int32_t piece : {m, l}) data.GetPieceTable().SetPieceShown(piece, 1);
  data.GetPieceTable().RebuildShownList();
  Draw(device, 1);
  ASSERT_TRUE(device->WritePng((folder / "grading_layer_spread.png").string()));

  // L: the shoulder tip beyond both lines moves by (2, 3); the hem's right end by 2.
  FPoint tip{-99, -99}, hem{-99, -99};
  int32_t mapped = 0;
  data.GetPoints().MapPointToPiece(s, data.GetPoints().FindPointAt(s, 15, 40), l, &mapped, &tip.x, &tip.y);
  data.GetPoints().MapPointToPiece(s, data.GetPoints().FindPointAt(s, 20, 0), l, &mapped, &hem.x, &hem.y);
  EXPECT_NEAR(tip.x, 17, 1e-3);
  EXPECT_NEAR(tip.y, 43, 1e-3);
  EXPECT_NEAR(hem.x, 22, 1e-3);
  EXPECT_NEAR(hem.y, 0, 1e-3);
}

TEST_F(GradedLayerPicture, AGradedBodiceWithMoveAmountsBeforeAndAfterItsSizesAreAlignedOnTheShoulderTip) {
  Bodice();
  CutLine(0, {10, -5}, {10, 50}, {0, 1, 2});
  CutLine(1, {-5, 20}, {30, 20}, {0, 1.5f, 3});
  CGradingTool tool(&host);
  tool.m_formula = &g_patternFormula;
  CGeoRef refs[20];
  tool.RunGradingType(Controller(), 4, 2, refs);
  // Move amounts at the shoulder tip, the hem's right end and the side seam's top.
  std::vector<CGeoRef> picks;
  for (FPoint at : {FPoint{15, 40}, FPoint{20, 0}, FPoint{20, 25}}) {
    const int32_t point = data.GetPoints().FindPointAt(s, at.x, at.y);
    ASSERT_GT(point, 0);
    picks.push_back(g_geometry.MakeTaggedPoint(1, &at, &at, 0, -1, point, nullptr));
  }
  refs[0] = g_geometry.MakeCompositeFromArray(picks.data(), static_cast<int16_t>(picks.size()));
  tool.RunGradingType(Controller(), 5, 8, refs);
  ASSERT_EQ(data.GetGradingLabels().GetCount(), 3);

  const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
  std::filesystem::create_directories(folder);
  auto device = std::make_shared<CRasterDevice>(1000, 500, RGB(255, 255, 255));
  // As the grading module draws, the labels black on the white sheet.
  const uint32_t back = g_elementFilter.GetBackColor();
  const int16_t module = g_sysAttr.m_words[kModuleWord];
  g_elementFilter.SetBackColor(0xFFFFFF);
  g_sysAttr.m_words[kModuleWord] = 1;
  Draw(device, 0, 1);

  // Every size aligned on its shoulder tip (self point, "$$14301" direction 0,
  // reference 0), the pick at input 2 as the step of that mode gives it.
  const int16_t apply = g_sysAttr.m_words[61];
  g_sysAttr.m_words[61] = 1;
  int32_t first = 0;
  uint8_t mode[10] = {};
  char path[kPathBufferSize];
  BuildFilePath("$$14301", g_folders.Path(CDataFolders::kPar), ".par", path);
  ASSERT_EQ(ReadWriteParFile(2, path, &first, 1, mode, 10, 1, nullptr, 0), 0);
  CIntArray sizes;
  Controller().GetApplySizes(sizes);
  std::vector<CGeoRef> tips;
  for (int i = 0; i < sizes.GetSize(); ++i) {
    FPoint tip{15, 40};
    int32_t mapped = 0;
    data.GetPoints().MapPointToPiece(s, data.GetPoints().FindPointAt(s, 15, 40), sizes.GetAt(i), &mapped, &tip.x,
                                     &tip.y);
    char tag[80] = "END(E24,1,0.000)";
    tips.push_back(g_geometry.MakeTaggedPoint(2, &tip, &tip, 0, GetPatternHandle(&data), 0, tag));
  }
  CGeoRef align[20];
  align[2] = g_geometry.MakeCompositeFromArray(tips.data(), static_cast<int16_t>(tips.size()));
  EXPECT_EQ(tool.CheckAndAlignCommand(Controller(), 1, align), 0);
  g_sysAttr.m_words[61] = apply;
  std::remove(path);
  Draw(device, 1, 1);
  g_elementFilter.SetBackColor(back);
  g_sysAttr.m_words[kModuleWord] = module;
  ASSERT_TRUE(device->WritePng((folder / "grading_align_move_amounts.png").string()));
  for (int32_t piece : {m, l}) {
    FPoint tip{-99, -99};
    int32_t mapped = 0;
    data.GetPoints().MapPointToPiece(s, data.GetPoints().FindPointAt(s, 15, 40), piece, &mapped, &tip.x, &tip.y);
    EXPECT_NEAR(tip.x, 15, 1e-4) << piece;
    EXPECT_NEAR(tip.y, 40, 1e-4) << piece;
  }
}

}  // namespace
