// Group 6, part files: registering base-size elements as a ".pbu" part, and pasting
// a part into every size, fitted into a box or centred on a point.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "commands/tests/GroupFixture.h"
#include "control/ParamBranches.h"
#include "draw/ShapeBlockFile.h"
#include "platform/tests/TempFolder.h"

namespace {

class PartFilesTest : public GroupFixture {
 protected:
  void SetUp() override {
    LoadGroups({});
    groups.Tools().windows = &dialog;
    part = dir.Path() + "/square.pbu";
  }
  int16_t Run(int16_t second) { return Controller().ExecuteGroup(6, 6, second, refs); }
  // A part file of the shapes.
  void SavePart(const std::vector<std::unique_ptr<CShape>>& shapes) {
    CShapeFile file;
    for (const auto& shape : shapes) {
      auto copy = std::make_unique<CShape>();
      copy->CopyFrom(*shape);
      file.Add(std::move(copy));
    }
    ASSERT_EQ(file.Save(part.c_str()), 0);
  }
  static std::unique_ptr<CShape> LineShape(float x1, float y1, float x2, float y2) {
    auto shape = std::make_unique<CShape>();
    const float p[4] = {x1, y1, x2, y2};
    shape->SetGeometry(kGeomLine, p, nullptr);
    return shape;
  }
  // "$$12702": the combine mode and the path.
  void PasteRecord(int16_t combine, const std::string& path) {
    CParRecord record(260);
    record.SetWord(0, combine);
    std::memcpy(record.Bytes().data() + 2, path.c_str(), path.size());
    ASSERT_TRUE(record.Write(12702));
  }
  // Two corner points per size.
  CGeoRef Boxes(const std::vector<std::pair<FPoint, FPoint>>& boxes) {
    std::vector<CGeoRef> sizes;
    for (const auto& b : boxes) {
      const CGeoRef two[2] = {g_geometry.MakePoint(&b.first.x, &b.first.y), g_geometry.MakePoint(&b.second.x, &b.second.y)};
      sizes.push_back(g_geometry.MakeCompositeFromArray(two, 2));
    }
    return g_geometry.MakeCompositeFromArray(sizes.data(), static_cast<int16_t>(sizes.size()));
  }
  // The ends of the one line of a size.
  std::vector<float> LineOf(int32_t piece) {
    const std::vector<int32_t> lines = NumbersOfType(piece, kGeomLine);
    if (lines.size() != 1) return {};
    CShape line;
    Shape(lines[0], piece, line);
    float p[4] = {};
    line.GetPoints(p);
    return {p[0], p[1], p[2], p[3]};
  }

  TempFolder dir;
  std::string part;
  CTestWindows dialog;
  CGeoRef refs[20];
};

TEST_F(PartFilesTest, RegisteringKeepsTheBaseSizesElementsAndAcceptsANewName) {
  Line(1, 0, 0, 10, 0);
  PointElement(2, 3, 3);
  // Picks of the base size and one of another size, which is left out.
  const CGeoRef picks[3] = {g_geometry.GetComponents(Picks({1}, s), 1, 1), g_geometry.GetComponents(Picks({2}, s), 1, 1),
                            g_geometry.GetComponents(Picks({1}, m), 1, 1)};
  refs[0] = g_geometry.MakeCompositeFromArray(picks, 3);
  dialog.answer = dir.Path() + "/front";
  EXPECT_EQ(Run(1), 2);
  // A save dialog that takes a name no file has yet.
  EXPECT_EQ(dialog.asked, (std::vector<std::pair<bool, bool>>{{true, false}}));
  CShapeFile saved;
  ASSERT_EQ(saved.Load((dir.Path() + "/front.pbu").c_str()), 0);
  ASSERT_EQ(saved.GetSize(), 2);
  EXPECT_EQ(saved.GetAt(0)->GetType(), kGeomLine);
  EXPECT_EQ(saved.GetAt(1)->GetType(), kGeomPoint);
  // Graded sizes only: a part without shapes.
  refs[0] = Picks({1, 2}, m);
  EXPECT_EQ(Run(1), 2);
  ASSERT_EQ(saved.Load((dir.Path() + "/front.pbu").c_str()), 0);
  EXPECT_EQ(saved.GetSize(), 0);
  // Cancelled: nothing written.
  std::remove((dir.Path() + "/front.pbu").c_str());
  dialog.answer.clear();
  EXPECT_EQ(Run(1), 2);
  EXPECT_NE(saved.Load((dir.Path() + "/front.pbu").c_str()), 0);
}

TEST_F(PartFilesTest, APasteBetweenTwoPointsScalesByTheSmallerRatioInEverySize) {
  std::vector<std::unique_ptr<CShape>> shapes;
  shapes.push_back(LineShape(0, 0, 2, 2));  // a 2 x 2 part
  SavePart(shapes);
  PasteRecord(1, part);
  struct Row {
    const char* name;
    FPoint a, b;
    float factor;
  };
  // Each size in turn: every size loads the part afresh, so nothing accumulates.
  const Row rows[] = {
      {"twice as wide as tall: the height ratio", {10, 10}, {18, 14}, 2},
      {"twice as tall as wide: the width ratio", {10, 10}, {13, 16}, 1.5f},
      {"a box given from its other corners", {18, 14}, {10, 10}, 2},
  };
  std::vector<std::pair<FPoint, FPoint>> boxes;
  for (const Row& row : rows) boxes.push_back({row.a, row.b});
  refs[1] = Boxes(boxes);
  EXPECT_EQ(Run(2), 2);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].name);
    const Row& row = rows[i];
    const float mx = (row.a.x + row.b.x) / 2, my = (row.a.y + row.b.y) / 2;
    const std::vector<float> line = LineOf(Sizes()[i]);
    ASSERT_EQ(line.size(), 4u);
    EXPECT_NEAR(line[0], mx - row.factor, 1e-4);
    EXPECT_NEAR(line[1], my - row.factor, 1e-4);
    EXPECT_NEAR(line[2], mx + row.factor, 1e-4);
    EXPECT_NEAR(line[3], my + row.factor, 1e-4);
  }
  EXPECT_EQ(dialog.redraws, 1);
}

TEST_F(PartFilesTest, APasteByOnePointMovesWithoutScalingAndABadPlacementEndsTheLoop) {
  std::vector<std::unique_ptr<CShape>> shapes;
  shapes.push_back(LineShape(0, 0, 2, 2));
  SavePart(shapes);
  CParRecord record(280);
  record.SetWord(0, 1);
  record.SetWord(2, 1);  // centred on one point
  std::memcpy(record.Bytes().data() + 22, part.c_str(), part.size());
  ASSERT_TRUE(record.Write(12703));
  // The third size has two points where one is wanted: it and the sizes after it
  // get nothing, those before keep their part.
  const CGeoRef one = PointsPerSize({{5, 5}, {6, 6}, {0, 0}});
  std::vector<CGeoRef> sizes = {g_geometry.GetComponents(one, 1, 1), g_geometry.GetComponents(one, 2, 2),
                                g_geometry.GetComponents(Boxes({{{1, 1}, {2, 2}}}), 1, 1)};
  refs[3] = g_geometry.MakeCompositeFromArray(sizes.data(), 3);
  EXPECT_EQ(Run(3), 2);
  EXPECT_EQ(LineOf(s), (std::vector<float>{4, 4, 6, 6}));
  EXPECT_EQ(LineOf(m), (std::vector<float>{5, 5, 7, 7}));
  EXPECT_TRUE(NumbersOfType(l, kGeomLine).empty());
}

TEST_F(PartFilesTest, ACompositePasteKeepsWhatItsBlocksCannotHoldAsElements) {
  std::vector<std::unique_ptr<CShape>> shapes;
  shapes.push_back(LineShape(0, 0, 2, 2));
  // A polyline of 40 points: its 80 values would run past the block's 64 into the
  // colour and style fields.
  std::vector<float> points;
  for (int i = 0; i < 40; ++i) points.push_back(static_cast<float>(i) * 0.05f), points.push_back(i % 2 ? 2.0f : 0.0f);
  auto polyline = std::make_unique<CShape>();
  const int16_t count = 40;
  ASSERT_EQ(polyline->SetGeometry(kGeomPolyline, points.data(), &count), 0);
  shapes.push_back(std::move(polyline));
  SavePart(shapes);
  PasteRecord(0, part);
  refs[1] = Boxes({{{0, 0}, {2, 2}}, {{0, 0}, {2, 2}}, {{0, 0}, {2, 2}}});
  EXPECT_EQ(Run(2), 2);
  for (int32_t piece : Sizes()) {
    SCOPED_TRACE(piece);
    const std::vector<int32_t> blocks = NumbersOfType(piece, kGeomDrawBlock);
    ASSERT_EQ(blocks.size(), 1u);
    CShape block;
    ASSERT_TRUE(Shape(blocks[0], piece, block));
    const auto* bytes = static_cast<const uint8_t*>(block.GetGeomDataPtr());
    int32_t inside = 0;
    std::memcpy(&inside, bytes + DrawBlock::kCount, 4);
    EXPECT_EQ(inside, 1);  // the line
    EXPECT_EQ(NumbersOfType(piece, kGeomPolyline).size(), 1u);
  }
}

TEST_F(PartFilesTest, AMissingPartFilePastesNothing) {
  PasteRecord(1, dir.Path() + "/none.pbu");
  refs[1] = Boxes({{{0, 0}, {2, 2}}, {{0, 0}, {2, 2}}, {{0, 0}, {2, 2}}});
  EXPECT_EQ(Run(2), 2);
  for (int32_t piece : Sizes()) EXPECT_TRUE(NumbersOfType(piece, kGeomLine).empty());
}

}  // namespace
