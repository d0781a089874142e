// Element access, layer pieces and point queries of the pattern editing model.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "base/ElementId.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "pattern/Shape.h"
#include "testkit/PatternSamples.h"

namespace {

// Checks how CPatternModel finds elements, layer pieces and the elements at a point, and how the
// global draw state reaches a shape. The lookup tests start from ModelFixture, place elements in
// chosen pieces and layers, then compare the answers with a table of rows. Ids passed to the model
// are packed by Id from element number and piece. The last two tests write g_drawState, which
// outlives them, so they end by setting fixed values again.
int32_t Id(int32_t number, int32_t piece) { return PackElementId(number, piece, 0); }

// Four pieces (ids 1 to 4) in table order.
struct ModelFixture {
  // The table is empty at first, so the order of the names gives the ids: "S" is piece 1 and "XL"
  // piece 4.
  ModelFixture() {
    for (const char* name : {"S", "M", "L", "XL"}) data.GetPieceTable().AddPiece(name);
    model.SetPatternData(&data);
  }
  // Declared before the model because members are destroyed in reverse order: the pattern outlives
  // the model that was given its address.
  TestPattern data;
  CPatternModel model;
};

TEST(PatternModelTest, WithoutPatternDataEverythingAnswersNothing) {
  CPatternModel model;
  CShape shape;
  // A marker: the failed lookups below must leave the caller's shape as it was.
  shape.m_colour = 9;
  CIntArray list;
  // A stale entry. Unlike the shape, the list is emptied even when there is no pattern to search,
  // so its size ends at 0 and not 1.
  list.Add(4);
  EXPECT_EQ(model.GetPatternData(), nullptr);
  EXPECT_EQ(model.GetElement(Id(1, 1), shape), 0);
  EXPECT_EQ(model.GetElementAnySize(Id(1, 1), shape), 0);
  EXPECT_EQ(shape.m_colour, 9);
  EXPECT_EQ(model.FindElement(Id(1, 1)), nullptr);
  EXPECT_EQ(model.GetElementLayer(Id(1, 1)), 0);
  EXPECT_EQ(model.FindLayerPiece(1, 1), nullptr);
  EXPECT_EQ(model.GetLayerPieceAt(1, 0), nullptr);
  EXPECT_EQ(model.CollectElementsAtPoint(1, 0, FPoint{0, 0}, list, 0), 0);
  EXPECT_EQ(list.GetSize(), 0);
  // Refused, not reported as done.
  EXPECT_EQ(model.SetLayerPieceList(1, 1, 1, list), 1);
}

TEST(PatternModelTest, GetElementCopiesOnlyTheIdsPiece) {
  ModelFixture f;
  const CPieceElement* stored = f.data.Place(5, 1, 2, *LineGeom(0, 0, 3, 4));
  CShape shape;
  EXPECT_EQ(f.model.GetElement(Id(5, 1), shape), Id(5, 1));
  EXPECT_EQ(shape.GetType(), kGeomLine);
  // FindElement hands out the stored object itself, while GetElement fills the caller's shape.
  EXPECT_EQ(f.model.FindElement(Id(5, 1)), stored);

  CShape untouched;
  untouched.m_colour = 42;
  // Element 5 exists, but only in piece 1. GetElement does not fall back to another piece, which
  // is what GetElementAnySize is for.
  EXPECT_EQ(f.model.GetElement(Id(5, 3), untouched), 0);
  EXPECT_EQ(untouched.m_colour, 42);
  EXPECT_EQ(untouched.GetType(), -1);
  EXPECT_EQ(f.model.FindElement(Id(5, 3)), nullptr);
}

// The pieces the element has an instance in (negative: an empty one); the fixture
// marks every instance with its piece id in the pen width.
TEST(PatternModelTest, GetElementAnySizeSearchOrder) {
  struct Row {
    const char* name;
    int32_t askPiece;
    std::initializer_list<int32_t> instances;
    int32_t master, current;
    int32_t wantPiece;  // 0: none found
  };
  static const Row rows[] = {
      {"the id's own piece first", 3, {1, 3}, 1, 2, 3},
      {"then the master piece", 3, {2, 1, 4}, 1, 2, 1},
      {"master empty: the current piece", 4, {-1, 3, 2}, 1, 3, 3},
      {"then table order, master and current skipped", 4, {-1, -3, 2}, 1, 3, 2},
      {"an empty instance is never returned", 1, {-1}, 1, 1, 0},
      {"empty in every piece", 2, {-1, -2, -3, -4}, 1, 2, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ModelFixture f;
    f.data.SetMasterPiece(row.master);
    f.data.GetPieceTable().SetCurrentPiece(row.current);
    // A negative entry places an empty instance in the piece of the opposite sign: {-1, 3, 2}
    // leaves element 7 empty in piece 1 and gives it a line in pieces 3 and 2.
    for (int32_t p : row.instances) f.data.Place(7, p < 0 ? -p : p, 1, p < 0 ? *EmptyGeom() : *LineGeom(0, 0, 1, 1));
    CShape shape;
    // No piece has the id -1, so a pen width still at -1 proves that nothing was copied.
    shape.m_penWidth = -1;
    const int32_t id = Id(7, row.askPiece);
    // The answer is the id that was asked for, even if the shape came from elsewhere. In the
    // second row piece 3 is asked, piece 1 supplies the shape and Id(7, 3) comes back; only the
    // pen width tells the source.
    EXPECT_EQ(f.model.GetElementAnySize(id, shape), row.wantPiece ? id : 0);
    EXPECT_EQ(shape.m_penWidth, row.wantPiece ? row.wantPiece : -1);
  }
}

TEST(PatternModelTest, LayersOfAPiece) {
  ModelFixture f;
  // Piece 1 lies on layers 3 and 5, piece 2 on layer 5 alone, so layer 5 holds two layer pieces
  // and a lookup needs both numbers to tell them apart.
  f.data.Place(1, 1, 3, *LineGeom(0, 0, 1, 0));
  f.data.Place(2, 1, 5, *LineGeom(0, 0, 2, 0));
  f.data.Place(3, 2, 5, *LineGeom(0, 0, 3, 0));

  const CLayerPiece* onFive = f.model.FindLayerPiece(1, 5);
  ASSERT_NE(onFive, nullptr);
  EXPECT_EQ(onFive->m_layerNumber, 5);
  EXPECT_EQ(onFive->m_pieceId, 1);
  EXPECT_EQ(f.model.FindLayerPiece(2, 3), nullptr);  // the piece is not on that layer
  EXPECT_EQ(f.model.FindLayerPiece(1, 9), nullptr);  // no such layer

  struct Row {
    int32_t piece;
    int index;
    int32_t wantLayer;  // 0: none
  };
  // The index counts from 0 within the layers of one piece, not over all layers: index 0 is layer
  // 3 for piece 1 but layer 5 for piece 2. An index of -1 or past the end gives null, as does
  // piece 4, which has no elements.
  static const Row rows[] = {{1, 0, 3}, {1, 1, 5}, {1, 2, 0}, {1, -1, 0}, {2, 0, 5}, {4, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "piece " << row.piece << " index " << row.index);
    const CLayerPiece* at = f.model.GetLayerPieceAt(row.piece, row.index);
    EXPECT_EQ(at ? at->m_layerNumber : 0, row.wantLayer);
  }

  EXPECT_EQ(f.model.GetElementLayer(Id(2, 1)), 5);
  EXPECT_EQ(f.model.GetElementLayer(Id(1, 2)), 0);   // no instance in that piece
  EXPECT_EQ(f.model.GetElementLayer(Id(99, 1)), 0);  // no such element
}

TEST(PatternModelTest, CollectElementsAtPoint) {
  ModelFixture f;
  // Elements 1 and 2 cross at (5,0). The others must stay out: 3 lies far off, 4 is in another
  // piece and 5 has no geometry.
  f.data.Place(1, 1, 1, *LineGeom(0, 0, 10, 0));
  f.data.Place(2, 1, 1, *LineGeom(5, -5, 5, 5));
  f.data.Place(3, 1, 1, *LineGeom(20, 20, 30, 20));
  f.data.Place(4, 2, 1, *LineGeom(0, 0, 10, 0));  // same place, other piece
  f.data.Place(5, 1, 1, *EmptyGeom());

  struct Row {
    const char* name;
    int32_t excluded;
    FPoint point;
    // With 0 the query uses its own tolerance. The point (5,0.5) lies on element 2 but 0.5 from
    // element 1, so 0 finds only element 2 and a tolerance of 1 finds both.
    float tolerance;
    std::initializer_list<int32_t> want;
  };
  static const Row rows[] = {
      {"both lines through the crossing", 0, {5, 0}, 0, {1, 2}},
      {"the excluded element's number is left out", Id(1, 1), {5, 0}, 0, {2}},
      {"exclusion goes by number, whatever the piece", Id(2, 4), {5, 0}, 0, {1}},
      {"own tolerance misses a point 0.5 away", 0, {5, 0.5f}, 0, {2}},
      {"a wider tolerance catches it", 0, {5, 0.5f}, 1, {1, 2}},
      {"nothing there", 0, {50, 50}, 0, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CIntArray list;
    // Left over from an earlier use; the results must replace it, not follow it.
    list.Add(77);
    EXPECT_EQ(f.model.CollectElementsAtPoint(1, row.excluded, row.point, list, row.tolerance),
              static_cast<int>(row.want.size()));
    // Asserted, because the loop below reads the list by index and must not run past its end.
    ASSERT_EQ(list.GetSize(), static_cast<int>(row.want.size()));
    int i = 0;
    for (int32_t number : row.want) EXPECT_EQ(list.GetAt(i++), number);
  }
}

TEST(PatternModelTest, CurrentLineStyleGoesIntoTheShape) {
  struct Row {
    const char* name;
    int16_t code;
    bool dashes;    // the dash record of code 99 comes along
    bool userPath;  // the line-type file of a user line type comes along
  };
  static const Row rows[] = {
      {"a built-in style: no style data", 4, false, false},
      {"own dashes", kLineStyleDashTable, true, false},
      {"a user line type", kLineStyleUserTypeFirst, false, true},
  };
  // The draw state holds a dash record and a line-type file at the same time, so the line style
  // code alone decides which of them goes into the shape.
  uint8_t dashes[kDashPatternBytes] = {};
  dashes[StyleData::kDashCount] = 2;
  dashes[StyleData::kDashes] = 7;
  g_drawState.SetDashPattern(dashes);
  g_drawState.SetLineTypeFile("Zigzag.lin");
  g_drawState.SetPenWidth(3);
  g_drawState.SetColor(9);
  CPatternModel model;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    g_drawState.SetLineStyle(row.code);
    CShape shape;
    shape.m_styleData.Mutable()[StyleData::kDashes] = 1;  // stale data from before
    model.ApplyCurrentLineStyle(shape);
    EXPECT_EQ(shape.m_lineStyle, row.code);
    EXPECT_EQ(shape.m_penWidth, 3);
    EXPECT_EQ(shape.m_colour, 9);
    // For the rows without dashes the stale 1 must be gone, so the style data is reset even when
    // nothing new is written to it.
    EXPECT_EQ(shape.m_styleData.Get()[StyleData::kDashes], row.dashes ? 7 : 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(shape.m_styleData.Get() + StyleData::kUserPath)),
              row.userPath ? "Zigzag.lin" : "");
  }
  // Without these resets later tests in the same process would start with the pen, colour and
  // dashes set here.
  g_drawState.SetLineStyle(0);
  g_drawState.SetPenWidth(0);
  g_drawState.SetColor(-1);
  g_drawState.SetLineTypeFile("");
  uint8_t none[kDashPatternBytes] = {};
  g_drawState.SetDashPattern(none);
}

TEST(PatternModelTest, CurrentPieceShownFollowsTheShownList) {
  ModelFixture f;
  CCommandContext context;
  EXPECT_FALSE(IsCurrentPieceShown(&context)) << "no model";
  EXPECT_FALSE(IsCurrentPieceShown(nullptr));
  context.SetModel(&f.model);
  // The size in the draw state names the piece being asked about; the piece table decides whether
  // it is shown.
  g_drawState.SetCurrentSize(2);
  f.data.GetPieceTable().SetPieceChecked(2, 1);
  // Checking a piece does its work through the rebuilt list, so this call comes after
  // SetPieceChecked.
  f.data.GetPieceTable().RebuildShownList();
  EXPECT_TRUE(IsCurrentPieceShown(&context));
  // Taking the piece off needs no rebuild: the answer changes at once.
  f.data.GetPieceTable().SetPieceShown(2, 0);
  EXPECT_FALSE(IsCurrentPieceShown(&context));
  g_drawState.SetCurrentSize(1);
}

}  // namespace
