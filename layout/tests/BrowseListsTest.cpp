// The browse lists built from a style: a column per layer in order of first
// appearance, and layer 1's loose elements grouped by position.
#include <gtest/gtest.h>

#include <vector>

#include "layout/tests/LayoutSheetKit.h"

namespace {

// The layer numbers of the columns' pieces (through their element numbers' hundreds,
// as the fixtures number them).
std::vector<int> ColumnSizes(const CBrowView& browse) {
  std::vector<int> sizes;
  for (int c = 0; c < browse.GetListCount(); ++c) sizes.push_back(browse.GetList(c)->GetCount());
  return sizes;
}

TEST(BrowseListsTest, LayerColumnsInOrderOfFirstAppearance) {
  LayoutSheetKit kit;
  kit.pattern.Layer(2);
  kit.pattern.Layer(5);
  kit.pattern.Layer(3);
  kit.Rectangle(200, 2, 0, 0, 20, 30);
  kit.Rectangle(500, 5, 40, 0, 10, 10);
  kit.Rectangle(300, 3, 80, 0, 15, 25);
  kit.browse.LoadCurrentStyle();
  ASSERT_EQ(kit.browse.GetListCount(), 3);
  const float widths[] = {20, 10, 15};  // layers 2, 5, 3
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    const CLayoutPieceList* list = kit.browse.GetList(c);
    ASSERT_EQ(list->GetCount(), LayoutSheetKit::kSizes);
    for (int s = 0; s < LayoutSheetKit::kSizes; ++s) {
      CLayoutPiece* piece = list->GetAt(s);
      CBoundBox box;
      piece->GetBoundingBox(box);
      EXPECT_NEAR(box.GetWidth(), widths[c] + static_cast<float>(s), 1e-4);
      EXPECT_EQ(piece->m_pieceNumber, s + 1);
      EXPECT_EQ(piece->m_available, 1);
      EXPECT_EQ(piece->m_style, &kit.pattern);
    }
  }
  ASSERT_EQ(kit.view.m_layerChoices.GetCount(), 1);
  const CLayerChoice* choice = kit.view.m_layerChoices.GetAt(0);
  ASSERT_EQ(choice->m_present.GetSize(), 3);
  EXPECT_EQ(choice->m_chosen.GetSize(), 3);
  // An unchecked size leaves the layer columns.
  kit.pattern.GetPieceTable().SetPieceChecked(kit.ids[1], 0);
  kit.browse.LoadCurrentStyle();
  EXPECT_EQ(ColumnSizes(kit.browse), (std::vector<int>{2, 2, 2}));
}

TEST(BrowseListsTest, LooseElementsGroupedByDistance) {
  struct Row {
    const char* name;
    float gap;  // between the two lines along x
    std::vector<int> columns;
  };
  // Each box grows by 0.5 on every side: up to 1.0 apart they touch.
  const Row rows[] = {
      {"0.8 apart: one part", 0.8f, {3}},
      {"1.2 apart: two parts", 1.2f, {3, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LayoutSheetKit kit;
    for (int s = 0; s < LayoutSheetKit::kSizes; ++s) {
      kit.pattern.Place(1, kit.ids[s], 1, *LineGeom(0, 0, 10, 5));
      kit.pattern.Place(2, kit.ids[s], 1, *LineGeom(10 + row.gap, 0, 20, 5));
    }
    kit.browse.LoadCurrentStyle();
    EXPECT_EQ(ColumnSizes(kit.browse), row.columns);
  }
}

TEST(BrowseListsTest, LooseLineInsideAnOutlineJoinsItsPart) {
  LayoutSheetKit kit;
  // An outline of four lines and a short line well inside it in size 1 only; a
  // further line far away in sizes 2 and 3 only, which stays apart.
  kit.Rectangle(10, 1, 0, 0, 40, 40);
  kit.pattern.Place(20, kit.ids[0], 1, *LineGeom(15, 15, 20, 15));
  for (int s = 1; s < LayoutSheetKit::kSizes; ++s) kit.pattern.Place(21, kit.ids[s], 1, *LineGeom(100, 0, 110, 0));
  // Type 0 or below takes no part.
  kit.pattern.Place(22, kit.ids[0], 1, *EmptyGeom());
  kit.browse.LoadCurrentStyle();
  ASSERT_EQ(ColumnSizes(kit.browse), (std::vector<int>{3, 2}));
  // The merged line sits in size 1's piece: five shapes there, four in the others.
  const CLayoutPieceList* outline = kit.browse.GetList(0);
  EXPECT_EQ(outline->GetAt(0)->GetShapeCount(), 5);
  EXPECT_EQ(outline->GetAt(1)->GetShapeCount(), 4);
  EXPECT_EQ(kit.browse.GetList(1)->GetAt(0)->m_pieceNumber, 2);
}

TEST(BrowseListsTest, MergedGroupBringsSizesTheSeedLacks) {
  LayoutSheetKit kit;
  // The outline exists in size 1 only; a line inside it exists in sizes 2 and 3.
  const float box[][4] = {{0, 0, 40, 0}, {40, 0, 40, 40}, {40, 40, 0, 40}, {0, 40, 0, 0}};
  for (int e = 0; e < 4; ++e) kit.pattern.Place(10 + e, kit.ids[0], 1, *LineGeom(box[e][0], box[e][1], box[e][2], box[e][3]));
  for (int s = 1; s < LayoutSheetKit::kSizes; ++s) kit.pattern.Place(20, kit.ids[s], 1, *LineGeom(15, 15, 20, 15));
  kit.browse.LoadCurrentStyle();
  ASSERT_EQ(ColumnSizes(kit.browse), (std::vector<int>{3}));
  const CLayoutPieceList* list = kit.browse.GetList(0);
  for (int s = 0; s < 3; ++s) EXPECT_EQ(list->GetAt(s)->m_pieceNumber, s + 1);
  // Loose pieces carry no part name; every size is present.
  EXPECT_TRUE(list->GetAt(0)->m_secondName.IsEmpty());
  EXPECT_EQ(kit.view.m_layerChoices.GetAt(0)->m_present.GetSize(), 3);
}

TEST(BrowseListsTest, UncheckedSizeStillGivesALoosePiece) {
  LayoutSheetKit kit;
  kit.pattern.Layer(2);
  kit.Rectangle(200, 2, 0, 0, 20, 30);
  for (int s = 0; s < LayoutSheetKit::kSizes; ++s) kit.pattern.Place(1, kit.ids[s], 1, *LineGeom(100, 0, 110, 5));
  kit.pattern.GetPieceTable().SetPieceChecked(kit.ids[2], 0);
  kit.browse.LoadCurrentStyle();
  EXPECT_EQ(ColumnSizes(kit.browse), (std::vector<int>{2, 3}));
}

}  // namespace
