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
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "studio/StudioController.h"
#include "dialogs/player/PieceInfoDlg.h"
#include "formula/PatternModel.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/ui/Print.h"
#include "platform/ui/DialogTemplate.h"
#include "dialogs/player/tests/TwoMaterials.h"
#include "dialogs/tool/tests/ToolDialogKit.h"
#include "pattern/Shape.h"
#include "testkit/CommandDriver.h"
#include "testkit/PatternSamples.h"

namespace {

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

// What the table shows in its cells, and the material filter's columns and totals.
TEST(PieceInfoTest, TheCellsShowEachColumnAndTheFilterNarrowsThem) {
  TwoMaterials p;
  // Two more sizes, one without a name and "L" with a box of its own (shown last).
  const int32_t medium = p.piece;
  p.data.GetPieceTable().AddPiece("");
  const int32_t large = p.data.GetPieceTable().AddPiece("L");
  for (int i = 1; i <= 3; ++i) p.data.GetPieceTable().SetPieceChecked(p.data.GetPieceTable().GetPieceIdAt(i), 1);
  p.data.GetPieceTable().RebuildShownList();
  p.piece = large;
  p.Box(3, 2, 6, 6, {}, 0);
  p.piece = medium;
  g_unitSetting.SetUnit(kUnitCM);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  CPatternData* before = g_designController.GetModel()->GetPatternData();
  g_designController.AttachPatternData(&p.data);
  CPieceInfoDlg d;
  ASSERT_TRUE(d.Create(CPieceInfoDlg::IDD));
  const auto text = [&](int id) { return std::string(d.CellText(id).GetString()); };
  EXPECT_EQ(text(CPieceInfoDlg::TextId(0, 2)), "Wool");
  EXPECT_EQ(text(CPieceInfoDlg::TextId(1, 2)), "Lining");
  EXPECT_EQ(text(CPieceInfoDlg::TextId(2, 0)), "P1");
  EXPECT_EQ(text(CPieceInfoDlg::ValueId(0, 6)), " 40.000");  // perimeter of the first outline
  EXPECT_EQ(text(CPieceInfoDlg::ValueId(2, 0)), "  4.000");
  EXPECT_EQ(text(CPieceInfoDlg::ValueId(3, 0)), "  6.000");  // L's box
  EXPECT_EQ(text(CPieceInfoDlg::ValueId(4, 0)), "");         // no fifth piece
  EXPECT_EQ(text(CPieceInfoDlg::ValueId(8, 6)), " 82.000");  // the square once, 18 and 24
  EXPECT_EQ(d.m_largestFirstColumn, 12);
  // The size filter lists "M" and "L" (the size without a name is left out); its
  // second entry is L, whose one box is what remains.
  ::SendMessage(::GetDlgItem(d.m_hWnd, CPieceInfoDlg::kSizeFilter), CB_SETCURSEL, 2, 0);
  d.OnFilterChange(CPieceInfoDlg::kSizeFilter);
  ASSERT_EQ(d.Shown().size(), 1u);
  EXPECT_EQ(d.Shown()[0]->pieceId, large);
  ::SendMessage(::GetDlgItem(d.m_hWnd, CPieceInfoDlg::kSizeFilter), CB_SETCURSEL, 0, 0);
  d.OnFilterChange(CPieceInfoDlg::kSizeFilter);
  // "Lining" is the material filter's third entry, after "all" and "Wool".
  ::SendMessage(::GetDlgItem(d.m_hWnd, CPieceInfoDlg::kMaterialFilter), CB_SETCURSEL, 2, 0);
  d.OnFilterChange(CPieceInfoDlg::kMaterialFilter);
  EXPECT_EQ(text(CPieceInfoDlg::TextId(0, 2)), "Lining");
  EXPECT_EQ(text(CPieceInfoDlg::TextId(1, 0)), "");
  EXPECT_EQ(text(CPieceInfoDlg::ValueId(8, 6)), " 40.000");
  d.DestroyWindow();
  g_designController.AttachPatternData(before);
  AfxSetResourceFolder(nullptr);
}

// Eighteen columns print as two pages of nine beside the row heads and a third with
// the heads and the totals alone.
TEST(PieceInfoTest, EighteenColumnsPrintOnThreePages) {
  TwoMaterials p;
  for (int k = 3; k < 18; ++k) p.Box(k, k + 2, 3, 3, {}, 0);  // 3 + 15 columns
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  AfxSetTextSource(&tooltest::TableText);
  CPatternData* before = g_designController.GetModel()->GetPatternData();
  g_designController.AttachPatternData(&p.data);
  CPieceInfoDlg d;
  ASSERT_TRUE(d.Create(CPieceInfoDlg::IDD));
  ASSERT_EQ(d.Shown().size(), 18u);
  const uint32_t back = g_elementFilter.GetBackColor();
  const std::string pdf = std::string(VK_TEST_PROGRAM_DIR) + "/../piece_info_print.pdf";
  auto device = std::make_shared<CDocumentDevice>(pdf, 210.0, 297.0, kPrintDpi);
  ASSERT_TRUE(device->IsValid());
  CDC dc;
  dc.AttachDevice(device);
  EXPECT_TRUE(d.PrintPages(dc));
  EXPECT_EQ(device->PageCount(), 3);
  EXPECT_TRUE(device->Close());
  EXPECT_EQ(g_elementFilter.GetBackColor(), back);  // the screen's colour back
  d.DestroyWindow();
  AfxSetTextSource(nullptr);
  g_designController.AttachPatternData(before);
  AfxSetResourceFolder(nullptr);
}

TEST(PieceInfoTest, AreasPassTwiceThroughTheDisplayUnit) {
  g_unitSetting.SetUnit(kUnitMM);
  EXPECT_NEAR(DisplayValue(0, 10), 100, 1e-3);
  EXPECT_NEAR(DisplayValue(8, 10), 1000, 1e-2);
  g_unitSetting.SetUnit(kUnitCM);
}

}  // namespace
