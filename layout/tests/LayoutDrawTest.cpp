// How the layout commands draw the pieces they change: the shapes each drawing mode
// takes and the pen each gets on a light and a dark view, and the size a layout
// piece's drawing is made in.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "layout/LayoutLists.h"
#include "pattern/PieceTable.h"
#include "pattern/Shape.h"
#include "studio/tests/StudioWindowKit.h"
#include "testkit/GeomSamples.h"
#include "testkit/RecordingPainter.h"

namespace {

// A line in palette colour `colour`, a text, piece information and a symbol.
std::unique_ptr<CShapeGroup> SampleGroup(int32_t colour) {
  auto group = std::make_unique<CShapeGroup>();
  const float line[4] = {0, 0, 10, 5};
  const int16_t two = 2;
  const Block text = MakeTextRecord("Front");
  const float anchor[2] = {3, 4};
  const Block piece = MakePieceRecord();
  const float info[6] = {0, 0, 0, 20, 0.5f, 19};
  const Block symbol = MakeSymbolRecord(1);
  const float at[2] = {1, 2};
  struct Part {
    int16_t type;
    const float* points;
    const void* second;
  };
  const Part parts[] = {{kGeomLine, line, &two}, {kGeomText, anchor, text.data()}, {kGeomPieceInfo, info, piece.data()},
                        {kGeomSymbol, at, symbol.data()}};
  for (const Part& part : parts) {
    auto shape = std::make_unique<CShape>();
    EXPECT_EQ(shape->SetGeometry(part.type, part.points, part.second), 0) << part.type;
    shape->m_colour = colour;
    group->AddShape(std::move(shape));
  }
  return group;
}

TEST(LayoutDrawTest, ShapesAndPensByMode) {
  struct Row {
    const char* name;
    int16_t mode;
    bool dark;
    int32_t colour;  // the shapes' colour value
    std::vector<int16_t> types;
    int16_t pen;
  };
  const std::vector<int16_t> all = {kGeomLine, kGeomText, kGeomPieceInfo, kGeomSymbol};
  const std::vector<int16_t> outline = {kGeomLine};
  const Row rows[] = {
      {"pieces on light", 1, false, 2, all, 2},
      {"pieces on dark", 1, true, 2, all, 1},
      {"highlighted outlines on light", 2, false, 0, outline, 5},
      {"highlighted outlines on dark", 2, true, 0, outline, 2},
      {"outlines of colour 2 on light", 3, false, 2, outline, 1},
      {"outlines of colour 1 on light", 3, false, 1, outline, 2},
      {"outlines of another colour on light", 3, false, 7, outline, 0},
      {"outlines of colour 2 on dark", 3, true, 2, outline, 0},
      {"another mode: everything, pens as for 3", 9, false, 2, all, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto group = SampleGroup(row.colour);
    CRecordingPainter painter;
    EXPECT_EQ(DrawLayoutShapes(painter, row.dark, *group, row.mode, nullptr), static_cast<int>(row.types.size()));
    ASSERT_EQ(painter.shapeCalls.size(), row.types.size());
    for (size_t i = 0; i < row.types.size(); ++i) {
      EXPECT_EQ(painter.shapeCalls[i].type, row.types[i]);
      EXPECT_EQ(painter.shapeCalls[i].mode, row.pen);
    }
  }
}

using LayoutDrawViewTest = StudioWindowTest;

TEST_F(LayoutDrawViewTest, TheGroupIsDrawnInItsPiecesSize) {
  CVekDoc* doc = OpenStyle(SamplePath("Bodice.pac"));
  ASSERT_NE(doc, nullptr);
  CVekView* view = ViewOf(doc);
  CStyleFile* style = doc->GetStyle();
  const CPieceTable& pieces = style->GetPieceTable();
  // The sizes of a piece share its name: the first entry of the second piece's name.
  CString first, other;
  ASSERT_EQ(pieces.GetPieceNameAt(1, first), 0);
  int at = 2;
  while (at <= pieces.GetPieceCount() && pieces.GetPieceNameAt(at, other) == 0 && other == first) ++at;
  ASSERT_LE(at, pieces.GetPieceCount());
  ASSERT_NE(pieces.GetPieceIdAt(at), pieces.GetCurrentPiece());
  const int32_t otherId = pieces.GetPieceIdAt(at);
  struct Row {
    const char* name;
    const char* pieceName;
    int32_t size;  // the drawing state's current size afterwards
  };
  const Row rows[] = {
      {"a piece found by name", other.GetString(), otherId},
      {"no such piece: the pattern's current one", "no such piece", pieces.GetCurrentPiece()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CLayoutPiece piece;
    piece.m_style = style;
    piece.m_name = row.pieceName;
    g_drawState.SetCurrentSize(-1);
    DrawLayoutPiece(view, &piece, 1);
    EXPECT_EQ(g_drawState.GetCurrentSize(), row.size);
    EXPECT_EQ(view->GetPainter().GetPatternData(), style);
  }
  // The list form draws each in order; no list or no piece, nothing.
  CLayoutPieceList list;
  for (const CString& name : {first, other}) {
    auto* piece = new CLayoutPiece;
    piece->m_style = style;
    piece->m_name = name;
    list.Add(piece);
  }
  g_drawState.SetCurrentSize(-1);
  DrawLayoutPieceList(view, &list, 2);
  EXPECT_EQ(g_drawState.GetCurrentSize(), otherId);  // the last one's
  g_drawState.SetCurrentSize(-1);
  DrawLayoutPieceList(view, nullptr, 2);
  DrawLayoutPiece(view, nullptr, 1);
  EXPECT_EQ(g_drawState.GetCurrentSize(), -1);
}

}  // namespace
