// The piece information table's measures and totals: a pattern of one size with a
// 10 x 10 square of two materials and a 4 x 5 rectangle of none.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "base/UnitSetting.h"
#include "control/DesignController.h"
#include "dialogs/player/PieceInfoDlg.h"
#include "pattern/Shape.h"
#include "testkit/CommandDriver.h"
#include "testkit/PatternSamples.h"

namespace {

struct TwoMaterials {
  TwoMaterials() {
    data.GetPieceTable().AddPiece("M");
    piece = data.GetPieceTable().GetPieceIdAt(1);
    data.GetPieceTable().SetPieceChecked(piece, 1);
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(piece);
    data.SetMasterPiece(piece);
    Box(0, 2, 10, 10, {"Wool", "Lining"}, 1.5f);
    Box(1, 3, 4, 5, {}, 0);
    Box(2, 1, 3, 3, {"Wool"}, 0);  // on layer 1: never listed
    driver = std::make_unique<CCommandDriver>(data, table);
  }
  // A w x h box of four lines at x = 20k on the layer, with an attribute element
  // naming the materials and value 10.
  void Box(int k, int32_t layer, float w, float h, const std::vector<const char*>& materials, float value10) {
    const float x = 20.0f * static_cast<float>(k);
    const int32_t n = 10 * k;
    data.Place(n + 1, piece, layer, *LineGeom(x, 0, x + w, 0));
    data.Place(n + 2, piece, layer, *LineGeom(x + w, 0, x + w, h));
    data.Place(n + 3, piece, layer, *LineGeom(x + w, h, x, h));
    data.Place(n + 4, piece, layer, *LineGeom(x, h, x, 0));
    CIntArray outline;
    for (int32_t i : {1, 2, 3, 4}) outline.Add(n + i);
    data.SetLayerPieceList(piece, layer, 1, outline);
    uint8_t block[PieceRec::kSize] = {};
    std::strcpy(reinterpret_cast<char*>(block + PieceRec::kPieceName), ("P" + std::to_string(k)).c_str());
    RecSetI16(block, PieceRec::kItemCount, static_cast<int16_t>(materials.size()));
    for (size_t m = 0; m < materials.size(); ++m)
      std::strcpy(reinterpret_cast<char*>(block + PieceRec::kItemNames + m * PieceRec::kNameRoom), materials[m]);
    RecSetF32(block, PieceRec::kValue534, value10);
    const float points[6] = {x + 1, 1, x + 2, 1, x + 1, 2};
    CShape info;
    ASSERT_EQ(info.SetGeometry(kGeomPieceInfo, points, block), 0);
    data.Place(n + 9, piece, layer, info);
  }
  CCommandTable table;
  TestPattern data;
  int32_t piece = 0;
  std::unique_ptr<CCommandDriver> driver;
};

TEST(PieceInfoTest, APieceOfTwoMaterialsHasTwoColumnsButCountsOnceInTheTotals) {
  TwoMaterials p;
  g_unitSetting.SetUnit(kUnitCM);
  const CPatternModel& model = *p.driver->Controller().GetModel();
  const std::vector<CPieceInfoRow> rows = CollectPieceRows(model);
  ASSERT_EQ(rows.size(), 3u);  // the square twice, the rectangle once, nothing of layer 1
  EXPECT_EQ(rows[0].material, "Wool");
  EXPECT_EQ(rows[1].material, "Lining");
  EXPECT_EQ(rows[2].material, "");
  for (int k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(rows[0].values[k], rows[1].values[k]) << k;
  EXPECT_NEAR(rows[0].values[0], 10, 1e-4);   // width
  EXPECT_NEAR(rows[0].values[2], 10, 1e-4);   // height
  EXPECT_NEAR(rows[0].values[4], 100, 1e-3);  // width x height
  EXPECT_NEAR(rows[0].values[6], 40, 1e-3);   // perimeter
  EXPECT_NEAR(rows[0].values[8], 100, 1e-3);  // area
  EXPECT_FLOAT_EQ(rows[0].values[10], 1.5f);
  EXPECT_NEAR(rows[2].values[6], 18, 1e-3);

  struct Row {
    const char* name;
    CPieceInfoFilter filter;
    size_t shown;
    float perimeter, area;  // totals of the first outline
  };
  const Row cases[] = {
      {"all: the square once", {}, 3, 58, 120},
      {"one material", {"", 0, "Lining"}, 1, 40, 100},
      {"by piece name", {"P1", 0, ""}, 1, 18, 20},
      {"by size", {"", p.piece, ""}, 3, 58, 120},
      {"another size", {"", p.piece + 99, ""}, 0, 0, 0},
  };
  for (const Row& c : cases) {
    SCOPED_TRACE(c.name);
    float totals[10];
    EXPECT_EQ(FilterRows(model, rows, c.filter, totals).size(), c.shown);
    EXPECT_NEAR(totals[6], c.perimeter, 1e-3);
    EXPECT_NEAR(totals[8], c.area, 1e-3);
  }
}

TEST(PieceInfoTest, AreasPassTwiceThroughTheDisplayUnit) {
  g_unitSetting.SetUnit(kUnitMM);
  EXPECT_NEAR(DisplayValue(0, 10), 100, 1e-3);
  EXPECT_NEAR(DisplayValue(8, 10), 1000, 1e-2);
  g_unitSetting.SetUnit(kUnitCM);
}

}  // namespace
