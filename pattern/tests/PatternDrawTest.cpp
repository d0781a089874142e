#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/SegmentFrame.h"
#include "pattern/PieceDrawing.h"
#include "pattern/tests/PieceDrawKit.h"
#include "testkit/GeomSamples.h"

namespace {

using Drawing = std::vector<std::pair<int32_t, int32_t>>;  // element number, piece

// Which element types the filter lets through, by the bits of the mask.
TEST(PatternDraw, ElementFilterByType) {
  struct Row {
    const char* name;
    int type;
    int linkKind;
    uint32_t mask;
    bool drawn;
  };
  static const Row rows[] = {
      {"point, empty mask", kGeomPoint, 0, 0, true},
      {"polyline, empty mask", kGeomPolyline, 0, 0, true},
      {"text needs 0x8000", kGeomText, 0, 0xFFFF7FFF, false},
      {"text with 0x8000", kGeomText, 0, 0x8000, true},
      {"line without link", kGeomLine, 0, 0x100000, true},
      {"line without link, other bits", kGeomLine, 0, 0xFFEFFFFF, false},
      {"arc attached", kGeomArc, kLinkAttach, 0x800, true},
      {"curve of an outline", kGeomSmoothCurve, kLinkOutline, 0x1000, true},
      {"curve of an outline, plain bit", kGeomSmoothCurve, kLinkOutline, 0x100000, false},
      {"piece information, size list bit", kGeomPieceInfo, 0, 0x200, true},
      {"piece information, areas bit", kGeomPieceInfo, 0, 0x2000000, true},
      {"piece information, none of its bits", kGeomPieceInfo, 0, ~0x60007E0u, false},
      {"two-arm mark", kGeomTwoArmMark, 0, 0x4000, true},
      {"symbol", kGeomSymbol, 0, 0x10000, true},
      {"fill", kGeomFill, 0, 0x20000, true},
      {"fill without its bit", kGeomFill, 0, ~0x20000u, false},
      {"picture", kGeomPicture, 0, 0x40000, true},
      {"drawing block", kGeomDrawBlock, 0, 0x80000, true},
      {"cut points with their own bit", kGeomMarkChain, 0, 0x200000, true},
      {"cut points with the plain line bit", kGeomMarkChain, 0, 0x100000, false},
  };
  DrawSettings settings;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    settings.Mask(row.mask);
    EXPECT_EQ(piece_drawing::PassesElementFilter(row.type, row.linkKind), row.drawn);
  }
}

// Every instance of a shown and checked piece is drawn, element by element, and the
// master piece's instance comes after the others of its element whatever its place.
TEST(PatternDraw, MasterPieceInstancesLast) {
  struct Row {
    const char* name;
    bool masterIsA;
    bool bShown;
    bool bChecked;
    Drawing expected;
  };
  // Element 1 is placed in a first, element 2 in b first.
  static const Row rows[] = {
      {"master a", true, true, true, {{1, 2}, {1, 1}, {2, 2}, {2, 1}}},
      {"master b", false, true, true, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
      {"b hidden", true, false, true, {{1, 1}, {2, 1}}},
      {"b not checked", true, true, false, {{1, 1}, {2, 1}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DrawnPattern t;
    ASSERT_EQ(t.a, 1);
    ASSERT_EQ(t.b, 2);
    t.Line(1, t.a, 1, 0, 0, 10, 0);
    t.Line(1, t.b, 1, 0, 0, 12, 0);
    t.Line(2, t.b, 1, 0, 5, 12, 5);
    t.Line(2, t.a, 1, 0, 5, 10, 5);
    t.data.SetMasterPiece(row.masterIsA ? t.a : t.b);
    t.data.GetPieceTable().SetPieceShown(t.b, row.bShown ? 1 : 0);
    t.data.GetPieceTable().SetPieceChecked(t.b, row.bChecked ? 1 : 0);
    g_drawState.SetCurrentSize(9);
    CRecordingPainter painter;
    EXPECT_EQ(t.data.DrawPieces(&painter, nullptr, 0, 0), 0);
    EXPECT_EQ(Drawn(painter), row.expected);
    for (const CRecordingPainter::ElementCall& call : painter.elementCalls) {
      EXPECT_EQ(call.colourCode, 0);
      EXPECT_EQ(call.pattern, &t.data);
      EXPECT_EQ(call.currentSize, static_cast<const CPieceElement*>(call.shape)->m_pieceId);
    }
    EXPECT_EQ(g_drawState.GetCurrentSize(), 9);  // given back at the end
  }
}

// Filtered elements and empty instances are passed over; in the grading module only
// the shown layers are drawn.
TEST(PatternDraw, FilterAndShownLayers) {
  DrawnPattern t;
  t.Line(1, t.a, 1, 0, 0, 10, 0);
  t.Line(2, t.a, 2, 0, 5, 10, 5);
  t.data.Place(3, t.a, 1, *AllSamples()[9].Make());  // a text
  t.data.Place(4, t.a, 1, *EmptyGeom());
  t.data.Place(5, t.a, 1, *AllSamples()[8].Make());  // a polyline

  CRecordingPainter all;
  t.data.DrawPieces(&all, nullptr, 0, 0);
  EXPECT_EQ(Drawn(all), (Drawing{{1, 1}, {2, 1}, {3, 1}, {5, 1}}));

  t.settings.Mask(0x100000);  // lines only: the text goes, the polyline stays
  CRecordingPainter lines;
  t.data.DrawPieces(&lines, nullptr, 0, 0);
  EXPECT_EQ(Drawn(lines), (Drawing{{1, 1}, {2, 1}, {5, 1}}));

  t.settings.Module(1);
  t.data.GetWorkingLayers().Add(2);
  CRecordingPainter grading;
  t.data.DrawPieces(&grading, nullptr, 0, 0);
  EXPECT_EQ(Drawn(grading), (Drawing{{2, 1}}));
}

// Word 7 picks the colour code: the caller's, the size named by the layer's piece
// information (the later of equal names), or colours by type.
TEST(PatternDraw, ColourModes) {
  struct Row {
    const char* name;
    int16_t mode;
    bool names;
    int32_t layer;
    const char* sizeName;  // of the piece information on the layer; null: none there
    int16_t itemCount;
    int16_t code;
    int16_t size;  // the painter's size for the instance
  };
  static const Row rows[] = {
      {"own colours", 0, true, 2, "M", 1, 7, 1},
      {"by type", 2, true, 2, "M", 1, -5, 1},
      {"named size", 1, true, 2, "M", 1, -2, 4},
      {"name given twice: the later", 1, true, 2, "L", 1, -2, 9},
      {"name not among the sizes", 1, true, 2, "XL", 1, 7, 1},
      {"no sizes in the block", 1, true, 2, "M", 0, 7, 1},
      {"no names given", 1, false, 2, "M", 1, 7, 1},
      {"first layer", 1, true, 1, "M", 1, 7, 1},
      {"no piece information", 1, true, 2, nullptr, 0, 7, 1},
  };
  char names[kSizeSlots][CPatternData::kViewSizeNameSize] = {};
  const char* given[] = {"XS", "S", "L", "M", "XXL"};
  for (int i = 0; i < 5; ++i) std::strcpy(names[i], given[i]);
  std::strcpy(names[8], "L");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DrawnPattern t;
    t.settings.Word(7, row.mode);
    t.data.GetPieceTable().SetPieceShown(t.b, 0);
    t.Line(1, t.a, row.layer, 0, 0, 10, 0);
    if (row.sizeName != nullptr) {
      Block info = MakePieceRecord();
      std::memset(info.data() + PieceRec::kSizeName, 0, PieceRec::kNameRoom);
      std::strcpy(reinterpret_cast<char*>(info.data() + PieceRec::kSizeName), row.sizeName);
      RecSetI16(info.data(), PieceRec::kItemCount, row.itemCount);
      t.data.Place(2, t.a, row.layer, *MakeGeom(kGeomPieceInfo, {0, 0, 0, 20, 0.5f, 19}, info.data()));
    }
    CRecordingPainter painter;
    t.data.DrawPieces(&painter, row.names ? names[0] : nullptr, 7, 0);
    ASSERT_FALSE(painter.elementCalls.empty());
    EXPECT_EQ(painter.elementCalls[0].colourCode, row.code);
    EXPECT_EQ(painter.elementCalls[0].currentSize, row.size);
  }
}

// Output: fills and pictures in a first pass, then the rest; an element wholly off
// the page is classified and left out, a text or piece information only when its
// anchor lies strictly inside; everything is drawn black.
TEST(PatternDraw, OutputPassesAndPage) {
  DrawnPattern t;
  t.data.GetPieceTable().SetPieceShown(t.b, 0);
  t.Line(1, t.a, 1, 0, 0, 10, 0);                      // on the page
  t.data.Place(2, t.a, 1, *AllSamples()[26].Make());    // a picture in (0, 0)-(4, 2)
  t.Line(3, t.a, 1, 100, 100, 110, 100);               // off the page
  t.data.Place(4, t.a, 1, *MakeGeom(kGeomText, {0, 30}, MakeTextRecord("edge").data()));   // on the edge
  t.data.Place(5, t.a, 1, *MakeGeom(kGeomText, {20, 30}, MakeTextRecord("inside").data()));
  t.Line(6, t.a, 1, 70, 50, 90, 50);                   // partly on the page
  CRecordingPainter painter;
  painter.window = {0, 0, 80, 60};
  EXPECT_EQ(t.data.DrawPiecesForOutput(&painter, 0), 0);
  EXPECT_EQ(Drawn(painter), (Drawing{{2, 1}, {1, 1}, {5, 1}, {6, 1}}));
  EXPECT_EQ(Drawn(painter, true), (Drawing{{2, 1}, {1, 1}, {3, 1}, {6, 1}}));
  for (const CRecordingPainter::ElementCall& call : painter.elementCalls)
    EXPECT_EQ(call.colourCode, call.hitTestMode != 0 ? 0 : 1);
  EXPECT_EQ(painter.hitTestMode, 0);
  EXPECT_EQ(painter.GetCurrentColour(), 1);
}

// A thumbnail draws the current piece's shapes on the layer (colour 3 when other
// sizes have shapes there too), else the size with the most shapes in colour 3, fitted
// into the cell; the piece information gives the name.
TEST(PatternDraw, LayerThumbnail) {
  DrawnPattern t;
  t.Line(1, t.a, 1, 0, 0, 10, 0);
  t.data.Place(2, t.a, 1, *AllSamples()[11].Make());  // piece information "Front"
  t.Line(3, t.b, 2, 0, 0, 20, 10);
  t.Line(4, t.b, 2, 0, 0, 20, 5);
  const int16_t one = 1;
  t.data.Place(5, t.b, 2, *MakeGeom(kGeomPoint, {5, 5}, &one));  // points are not in thumbnails
  t.Line(6, t.b, 1, 0, 0, 4, 4);
  const int cell[4] = {3, 3, 43, 23};
  struct Row {
    const char* name;
    int32_t layer;
    int16_t result;
    Drawing drawn;
    int16_t code;
    const char* pieceName;
    std::array<float, 4> window;  // all 0: not checked
  };
  static const Row rows[] = {
      {"current piece, others too", 1, 0, {{1, 1}, {2, 1}}, 3, "Front", {}},
      {"only another size", 2, 0, {{3, 2}, {4, 2}}, 3, "", {0, 0, 20, 10}},
      {"no such layer", 7, 1, {}, 0, "", {0, 0, 80, 60}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CRecordingPainter painter;
    CString name;
    EXPECT_EQ(t.data.DrawLayerThumbnail(&painter, row.layer, cell, name), row.result);
    EXPECT_EQ(Drawn(painter), row.drawn);
    for (const CRecordingPainter::ElementCall& call : painter.elementCalls) EXPECT_EQ(call.colourCode, row.code);
    EXPECT_STREQ(static_cast<const char*>(name), row.pieceName);
    for (size_t i = 0; i < 4 && row.window[2] != 0; ++i) EXPECT_NEAR(painter.window[i], row.window[i], 1e-4f) << i;
  }
  // Only the current piece has shapes on its layer: its own colour.
  TwoSizePattern lone;
  lone.data.Place(1, lone.a, 1, *LineGeom(0, 0, 10, 0));
  CRecordingPainter painter;
  CString name;
  EXPECT_EQ(lone.data.DrawLayerThumbnail(&painter, 1, cell, name), 0);
  ASSERT_EQ(painter.elementCalls.size(), 1u);
  EXPECT_EQ(painter.elementCalls[0].colourCode, 0);
  EXPECT_EQ(painter.m_currentSize, lone.a);
}

// Cut lines are drawn while the current piece is shown and the module shows them.
TEST(PatternDraw, SpecialElements) {
  DrawnPattern t;
  const float chain[6] = {0, 0, 5, 0, 5, 5};
  const int32_t first = t.data.GetSpecialElementEdit().AddSpecialElement(1, chain, 3);
  const int32_t second = t.data.GetSpecialElementEdit().AddSpecialElement(2, chain, 3);
  ASSERT_GT(first, kSpecialElementBase);
  struct Row {
    const char* name;
    int16_t shownWord;
    bool currentShown;
    size_t drawn;
  };
  static const Row rows[] = {
      {"shown", 1, true, 2},
      {"switched off", 0, true, 0},
      {"current piece hidden", 1, false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    t.settings.Display(0, row.shownWord);
    t.data.GetPieceTable().SetPieceShown(t.a, row.currentShown ? 1 : 0);
    CRecordingPainter painter;
    EXPECT_EQ(t.data.DrawSpecialElements(&painter, 5), 0);
    EXPECT_EQ(painter.elementCalls.size(), row.drawn);
    for (const CRecordingPainter::ElementCall& call : painter.elementCalls) EXPECT_EQ(call.colourCode, 5);
    CRecordingPainter one;
    one.hitTestMode = 2;  // the painter's answer comes back: the chain is inside
    EXPECT_EQ(t.data.DrawSpecialElement(&one, second, 5), 0);
    EXPECT_EQ(one.elementCalls.size(), row.drawn / 2);
  }
  t.settings.Display(0, 1);
  t.data.GetPieceTable().SetPieceShown(t.a, 1);
  CRecordingPainter outside;
  outside.hitTestMode = 2;
  outside.window = {50, 50, 60, 60};
  EXPECT_EQ(t.data.DrawSpecialElement(&outside, first, 5), 2);
  EXPECT_EQ(t.data.DrawSpecialElement(&outside, 0xFFFFF, 5), 0);  // no such cut line
}

}  // namespace
