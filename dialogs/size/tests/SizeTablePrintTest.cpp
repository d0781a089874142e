// Printing the size table: what is printed, how pages take it, and the pages drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/UnitSetting.h"
#include "dialogs/size/SizeTableModel.h"
#include "dialogs/size/SizeTablePrint.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"

namespace {

// A page device that counts its pages and keeps the texts drawn on each.
class PageDevice : public CRecordingDevice {
 public:
  PageDevice(int width, int height) : CRecordingDevice(width, height, 300), m_w(width), m_h(height) {}
  bool StartPage() override {
    pages.emplace_back();
    return true;
  }
  bool Record(const SRecordedCall& call) override {
    if (call.name == "DrawText" && !pages.empty()) pages.back().push_back(call.text);
    return CRecordingDevice::Record(call);
  }
  std::vector<std::vector<std::string>> pages;
  int m_w, m_h;
};

SizePrintTable Table(int sizes, int measures) {
  SizePrintTable t;
  for (int s = 0; s < sizes; ++s) t.sizes.push_back("s" + std::to_string(s + 1));
  for (int m = 0; m < measures; ++m) {
    t.measures.push_back("m" + std::to_string(m + 1));
    t.values.emplace_back(static_cast<size_t>(sizes), "1");
  }
  return t;
}

}  // namespace

TEST(SizeTablePrintTest, BandsOfMeasuresThenOfSizesMakeThePages) {
  // 25 sizes and 30 measures on pages of 8 size columns and 12 measure rows.
  const SizePrintLayout l = LayoutSizePrint(900, 1300, 100, 100);
  EXPECT_EQ(l.columns, 8);
  EXPECT_EQ(l.rows, 12);
  const auto pages = SizePrintPages(Table(25, 30), l);
  const std::vector<std::pair<int, int>> expected = {{0, 0},  {0, 8},  {0, 16},  {0, 24},  {12, 0},  {12, 8},
                                                     {12, 16}, {12, 24}, {24, 0}, {24, 8}, {24, 16}, {24, 24}};
  EXPECT_EQ(pages, expected);
}

TEST(SizeTablePrintTest, ACellWiderThanThePageStillGivesOneColumnAPage) {
  // The cell was as wide as the page: no size column fitted and the bands never
  // moved on.
  for (int width : {1000, 1500, 5000}) {
    SCOPED_TRACE(width);
    const SizePrintLayout l = LayoutSizePrint(1000, 1000, width, width);
    EXPECT_EQ(l.columns, 1);
    EXPECT_EQ(l.rows, 1);
    EXPECT_EQ(SizePrintPages(Table(3, 2), l).size(), 6u);
  }
}

TEST(SizeTablePrintTest, TheMeasuresWithANameAndTheViewsSizesArePrinted) {
  const int16_t unit = g_unitSetting.GetUnit();
  g_unitSetting.SetUnit(kUnitCM);
  CSizeTableModel model;
  model.data.records = {{1, 0, 0, 0}, {2, 0, 0, 0}};
  model.data.colours = {0, 0};
  CLabeledTable& t = model.data.table;
  t.AppendRow(1, "S");
  t.AppendRow(1, "M");
  t.AppendColumn(7, "chest\nB");
  t.AppendColumn(0, nullptr);      // unnamed: left out
  t.AppendColumn(3, "\nX");        // a second text without a name: left out
  t.AppendColumn(5, "waist");
  t.SetCell(1, 1, 88);
  t.SetCell(2, 1, 92.5f);
  t.SetCell(2, 4, 74);
  const SizePrintTable p = CollectSizePrint(model);
  EXPECT_EQ(p.sizes, (std::vector<std::string>{"S", "M"}));
  EXPECT_EQ(p.measures, (std::vector<std::string>{"chest/B", "waist"}));
  EXPECT_EQ(p.values, (std::vector<std::vector<std::string>>{{"88", "92.5"}, {"", "74"}}));  // zero prints empty

  // On a page: the header row and column with the values, empty cells not written.
  auto device = std::make_shared<PageDevice>(2480, 3508);
  CDC dc;
  dc.AttachDevice(device);
  ASSERT_TRUE(PrintSizeTablePages(dc, p));
  ASSERT_EQ(device->pages.size(), 1u);
  EXPECT_EQ(device->pages[0], (std::vector<std::string>{"S", "M", "chest/B", "88", "92.5", "waist", "74"}));
  g_unitSetting.SetUnit(unit);
}
