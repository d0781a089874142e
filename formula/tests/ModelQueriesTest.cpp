// The model's queries: size-table labels, the layer at a point, the master piece,
// elements through a numbered point, and picking numbered points in a box.
#include <gtest/gtest.h>

#include <string>

#include "base/ElementId.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "formula/PatternModel.h"
#include "geometry/GeometryEngine.h"
#include "pattern/LabeledTable.h"
#include "pattern/PieceElement.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "testkit/InstanceSamples.h"
#include "testkit/PatternSamples.h"

namespace {

TEST(ModelQueriesTest, SizeColumnLabelsAndCells) {
  TestPattern data;
  CPatternModel model;
  char buffer[128];
  model.GetSizeColumnLabel(0, buffer);  // no pattern data: an empty buffer
  EXPECT_STREQ(buffer, "");
  model.SetPatternData(&data);
  CLabeledTable& table = data.SizeTable();
  ASSERT_EQ(table.Reset(0, 0, 64, 300), 0);
  table.AppendRow(1, "S");
  table.AppendRow(1, "M");
  table.AppendColumn(4, "Bust");
  table.AppendColumn(9, "Waist\nlow");
  const std::string longLabel(200, 'w');
  table.AppendColumn(static_cast<int>(longLabel.size()), longLabel.c_str());
  table.SetCell(2, 2, 71.5f);
  EXPECT_EQ(model.GetSizeCount(), 3);
  struct Row {
    int index;
    const char* label;
    const char* sub;
  } rows[] = {{0, "Bust", ""}, {1, "Waist", "low"}, {3, "", ""}, {-1, "", ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    model.GetSizeColumnLabel(row.index, buffer);
    EXPECT_STREQ(buffer, row.label);
    model.GetSizeColumnSubLabel(row.index, buffer);
    EXPECT_STREQ(buffer, row.sub);
  }
  model.GetSizeColumnLabel(2, buffer);
  EXPECT_EQ(std::string(buffer), longLabel.substr(0, 127));
  EXPECT_EQ(model.GetSizeTableValue(1, 2), 71.5f);
  EXPECT_EQ(model.GetSizeTableValue(5, 2), 0);
}

// Two garment pieces in three sizes (entries Back 1-3, Front 4-6, each main piece at
// the second size): a table with a row per entry goes by position, one with a row per
// size by the piece's place among its sizes.
TEST(ModelQueriesTest, SizeTableRowOfAPiece) {
  TestPattern data;
  CPatternModel model;
  EXPECT_EQ(model.GetSizeTableRow(1), 0);  // no pattern data
  model.SetPatternData(&data);
  CPieceTable& pieces = data.GetPieceTable();
  pieces.SetSizeRange(3, 2);
  const int back = pieces.AddPiece("Back"), front = pieces.AddPiece("Front");
  ASSERT_EQ(pieces.GetPieceCount(), 6);
  ASSERT_EQ(pieces.GetPieceIndex(front), 5);
  struct Row {
    int tableRows;
    int position;
    int row;
  };
  const Row rows[] = {{6, 1, 1}, {6, 2, 2}, {6, 5, 5}, {6, 6, 6}, {7, 4, 4},
                      {3, 1, 1}, {3, 2, 2}, {3, 4, 1}, {3, 5, 2}, {3, 6, 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.tableRows) + " rows, piece at " + std::to_string(row.position));
    CLabeledTable& table = data.SizeTable();
    ASSERT_EQ(table.Reset(0, 0, 8, 8), 0);
    table.AppendColumn(4, "Bust");
    for (int r = 0; r < row.tableRows; ++r) table.AppendRow(1, "S");
    EXPECT_EQ(model.GetSizeTableRow(pieces.GetPieceIdAt(row.position)), row.row);
  }
  EXPECT_EQ(pieces.GetPieceIdAt(2), back);
  EXPECT_EQ(model.GetSizeTableRow(99), 0);
}

struct PickFixture {
  PickFixture() {
    data.GetPieceTable().AddPiece("S");
    data.GetPieceTable().AddPiece("M");
    s = data.GetPieceTable().GetPieceIdAt(1);
    m = data.GetPieceTable().GetPieceIdAt(2);
    data.GetPieceTable().SetPieceChecked(s, 1);
    data.GetPieceTable().SetPieceChecked(m, 1);
    data.GetPieceTable().RebuildShownList();
    model.SetPatternData(&data);
    saved = g_drawState.GetCurrentSize();
    g_drawState.SetCurrentSize(static_cast<int16_t>(s));
  }
  ~PickFixture() { g_drawState.SetCurrentSize(saved); }
  // Line `number` from point a to point b, both numbered points of piece s.
  void Line(int32_t number, int32_t a, FPoint pa, int32_t b, FPoint pb, int32_t layer = 1) {
    CShape shape;
    MakeLine(shape, pa.x, pa.y, pb.x, pb.y);
    data.Place(number, s, layer, shape);
    data.Point(s, a, pa.x, pa.y, layer, number);
    data.Point(s, b, pb.x, pb.y, layer, number);
    const int32_t links[2] = {a, b};
    data.SetElementPointLinks(s, number, 2, links);
  }

  TestPattern data;
  CPatternModel model;
  int32_t s = 0, m = 0;
  int16_t saved = 1;
};

TEST(ModelQueriesTest, MasterPieceAndLayerAtPoint) {
  PickFixture f;
  f.data.GetPieceTable().SetCurrentPiece(f.s);
  EXPECT_EQ(f.model.SelectMasterPiece(), f.s);  // the current piece, checked and shown
  f.data.GetPieceTable().SetPieceShown(f.s, 0);
  EXPECT_EQ(f.model.SelectMasterPiece(), f.m);  // else the last one shown
  f.data.GetPieceTable().SetPieceShown(f.m, 0);
  EXPECT_EQ(f.model.SelectMasterPiece(), 0);
  EXPECT_EQ(f.data.GetMasterPiece(), 0);

  // Layer 2 holds a 10 x 10 box, layer 3 one of 10 x 10.005 (area 0.05 larger),
  // layer 4 a small one inside both.
  f.Line(1, 1, {0, 0}, 2, {10, 10}, 2);
  f.Line(2, 3, {0, 0}, 4, {10, 10.005f}, 3);
  f.Line(3, 5, {8, 8}, 6, {9, 9}, 4);
  EXPECT_EQ(f.model.FindLayerAtPoint(f.s, FPoint{1, 1}), 2);  // the first of nearly equal
  EXPECT_EQ(f.model.FindLayerAtPoint(f.s, FPoint{8.5f, 8.5f}), 4);
  EXPECT_EQ(f.model.FindLayerAtPoint(f.s, FPoint{50, 50}), 1);
  EXPECT_EQ(f.model.GetPieceLayerCount(f.s), 3);
}

TEST(ModelQueriesTest, ElementsThroughANumberedPoint) {
  PickFixture f;
  f.Line(1, 1, {0, 0}, 2, {10, 0});
  f.Line(2, 2, {10, 0}, 3, {10, 10});
  CIntArray list;
  EXPECT_EQ(f.model.CollectElementsThroughPoint(f.s, 2, list), 2);
  EXPECT_EQ(f.model.CollectElementsThroughPoint(f.s, 3, list), 1);
  EXPECT_EQ(list.GetAt(0), 2);
  EXPECT_EQ(f.model.CollectElementsThroughPoint(f.s, 77, list), 0);
  EXPECT_EQ(f.model.FindPointAt(f.s, FPoint{10.004f, 0}), 2);
  EXPECT_EQ(f.model.FindPointAt(f.s, FPoint{10.02f, 0}), -1);
}

TEST(ModelQueriesTest, PickingNumberedPointsInABox) {
  PickFixture f;
  f.Line(1, 1, {0, 0}, 2, {10, 0});
  f.Line(2, 2, {10, 0}, 3, {10, 10});
  f.Line(3, 4, {20, 0}, 5, {30, 0});
  auto device = std::make_shared<CRasterDevice>(400, 300, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, 400, 300};
  const WorldRect w{-5, -5, 35, 25};
  painter.SetMapping(0, &d, &w);
  CPoolScope pool(g_geometry);

  struct Row {
    const char* name;
    int16_t window;
    float box[4];
    std::vector<int32_t> points;
  } rows[] = {
      {"window round the corner", 1, {9, -1, 11, 1}, {2}},
      {"window round the first line", 1, {-1, -1, 11, 1}, {1, 2}},
      {"window, corners given the other way", 1, {11, 1, -1, -1}, {1, 2}},
      {"nearest: the end the foot is nearer", 0, {2, -1, 4, 1}, {1}},
      {"nearest: the far end of the same line", 0, {6, -1, 8, 1}, {2}},
      {"nearest: the other line", 0, {24, -0.5f, 28, 0.5f}, {5}},
      {"nothing in the box", 1, {40, 40, 41, 41}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGeoRef result;
    int16_t count = -1;
    ASSERT_EQ(f.model.PickPoints(row.window, &painter, row.box, &result, &count), 0);
    ASSERT_EQ(count, static_cast<int16_t>(row.points.size()));
    CIntArray ids;
    for (int i = 1; i <= count; ++i) {
      const CGeoRef c = g_geometry.GetComponents(result, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
      CPatternData* pattern = nullptr;
      int32_t id = 0;
      g_geometry.GetTagPoint(c, &pattern, &id);
      EXPECT_EQ(id, row.points[static_cast<size_t>(i - 1)]);
    }
    EXPECT_EQ(painter.GetClipMode(), 0);  // the clip box is off again
  }
  // Picks add to what the caller holds.
  CGeoRef held;
  int16_t count = 0;
  const float corner[4] = {9, -1, 11, 1};
  f.model.PickPoints(1, &painter, corner, &held, &count);
  f.model.PickPoints(1, &painter, corner, &held, &count);
  EXPECT_EQ(count, 2);
  const float empty[4] = {40, 40, 41, 41};
  f.model.PickPoints(1, &painter, empty, &held, &count);
  EXPECT_EQ(count, 2);
}

}  // namespace

#include "formula/tests/KeywordFixture.h"

namespace {

// E5 ends at (10, 0) in size a and at (12, 0) in size b: the text names the size.
TEST_F(KeywordFixture, SizeOfAPointFormula) {
  data.GetPieceTable().SetPieceChecked(a, 1);
  data.GetPieceTable().SetPieceChecked(b, 1);
  data.GetPieceTable().RebuildShownList();
  EXPECT_EQ(model.FindSizeOfPointFormula(&formula, &context, "END(E5,2,0)", FPoint{12, 0}), b);
  EXPECT_EQ(model.FindSizeOfPointFormula(&formula, &context, "END(E5,2,0)", FPoint{10.004f, 0}), a);
  EXPECT_EQ(model.FindSizeOfPointFormula(&formula, &context, "END(E5,2,0)", FPoint{11, 0}), 0);
  // Both sizes start at the origin: the master piece wins.
  EXPECT_EQ(model.FindSizeOfPointFormula(&formula, &context, "END(E5,1,0)", FPoint{0, 0}), a);
  data.SetMasterPiece(b);
  EXPECT_EQ(model.FindSizeOfPointFormula(&formula, &context, "END(E5,1,0)", FPoint{0, 0}), b);
  EXPECT_EQ(g_drawState.GetCurrentSize(), a);  // put back
}

}  // namespace
