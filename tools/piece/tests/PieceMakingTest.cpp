// Piece boundaries, picked elements grouped by their boxes, the grain line of the
// piece attribute element, and the picture of a piece made from a drafted outline
// with its grain line and seam allowance (build/tools/pictures/piece_extracted.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "draw/DevicePainter.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternHandle.h"
#include "pattern/PieceElement.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/gdi/GdiObject.h"
#include "tools/piece/tests/PieceFixture.h"

namespace {

constexpr float kTol = 2e-3f;

struct Seg {
  float x1, y1, x2, y2;
};

class PieceMaking : public PieceFixture {
 public:
  void Lines(const std::vector<std::pair<int32_t, Seg>>& lines) {
    for (const auto& [n, s] : lines) Line(n, s.x1, s.y1, s.x2, s.y2);
  }
  CIntArray List(int32_t pieceId, int32_t layer, int which) {
    CIntArray list;
    data.GetLayerPieceIdList(pieceId, layer, which, list);
    return list;
  }
  std::vector<int32_t> Vector(const CIntArray& list) {
    std::vector<int32_t> v;
    for (int i = 0; i < list.GetSize(); ++i) v.push_back(list.GetAt(i));
    return v;
  }
  Seg Points(int32_t id) {
    CShape shape;
    float p[8] = {};
    if (C().GetElement(id, shape) != 0) shape.GetPoints(p);
    return {p[0], p[1], p[2], p[3]};
  }
  // The boundary walked by its signs closes: each entry starts where the last ended.
  ::testing::AssertionResult Closes(const std::vector<int32_t>& b) {
    for (size_t i = 0; i < b.size(); ++i) {
      const Seg s = Points(Id(std::abs(b[i]))), t = Points(Id(std::abs(b[(i + 1) % b.size()])));
      const FPoint out = b[i] > 0 ? FPoint{s.x2, s.y2} : FPoint{s.x1, s.y1};
      const FPoint in = b[(i + 1) % b.size()] > 0 ? FPoint{t.x1, t.y1} : FPoint{t.x2, t.y2};
      if (std::hypot(out.x - in.x, out.y - in.y) > kTol)
        return ::testing::AssertionFailure() << b[i] << " then " << b[(i + 1) % b.size()] << " do not meet";
    }
    return ::testing::AssertionSuccess();
  }
  CGeoRef Picks(const std::vector<int32_t>& numbers) {
    CIntArray ids;
    for (int32_t n : numbers) ids.Add(Id(n));
    return g_geometry.MakeTaggedPointsForIds(&data, ids);
  }
};

// A rectangle of four lines in any numbering and direction: each line once, from the
// smallest number, negative where a line runs against the walk; a line drawn twice
// counts once; in mode 1 a seam line (link kind 39) lying on an edge is no edge.
TEST_F(PieceMaking, TheBoundaryStartsAtTheSmallestNumberAndClosesByItsSigns) {
  struct Row {
    const char* name;
    std::vector<std::pair<int32_t, Seg>> lines;
    std::vector<int32_t> numbers;  // the boundary's numbers, sorted
  };
  const Row rows[] = {
      {"counter-clockwise in order", {{1, {0, 0, 8, 0}}, {2, {8, 0, 8, 5}}, {3, {8, 5, 0, 5}}, {4, {0, 5, 0, 0}}}, {1, 2, 3, 4}},
      {"numbered out of order", {{7, {8, 0, 8, 5}}, {3, {0, 5, 0, 0}}, {9, {0, 0, 8, 0}}, {5, {8, 5, 0, 5}}}, {3, 5, 7, 9}},
      {"two lines reversed", {{1, {0, 0, 8, 0}}, {2, {8, 5, 8, 0}}, {3, {8, 5, 0, 5}}, {4, {0, 0, 0, 5}}}, {1, 2, 3, 4}},
      {"one line drawn twice", {{1, {0, 0, 8, 0}}, {2, {8, 0, 8, 5}}, {3, {8, 5, 0, 5}}, {4, {0, 5, 0, 0}}, {6, {0, 5, 0, 0}}},
       {1, 2, 3, 4}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int32_t n = 1; n < 12; ++n) C().GetModel()->DeleteElementCascade(nullptr, Id(n));
    Lines(row.lines);
    ASSERT_EQ(g_pieceTool.SetPieceBoundary(C(), 1, piece, 1), 0);
    const std::vector<int32_t> b = Vector(List(piece, 1, 1));
    ASSERT_EQ(b.size(), row.numbers.size());
    EXPECT_EQ(std::abs(b[0]), row.numbers[0]) << "starts at the smallest number";
    std::vector<int32_t> sorted;
    for (int32_t e : b) sorted.push_back(std::abs(e));
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, row.numbers);
    EXPECT_TRUE(Closes(b));
    // The working seam state follows the boundary.
    ASSERT_EQ(g_pieceTool.m_outlineEdges.GetSize(), static_cast<int>(b.size()));
    for (size_t i = 0; i < b.size(); ++i) {
      EXPECT_EQ(g_pieceTool.m_outlineEdges.GetAt(static_cast<int>(i)), Id(std::abs(b[i])));
      EXPECT_EQ(g_pieceTool.m_edgeDirections[i], b[i] < 0 ? -1 : 1);
    }
  }
}

TEST_F(PieceMaking, ASeamLineIsNoEdgeInModeOneAndNothingIsRefused) {
  Square();
  CShape seam;
  ASSERT_NE(C().GetElement(Id(1), seam), 0);
  uint8_t record[32] = {};
  ASSERT_EQ(data.AddElementLink(piece, Id(3), kLinkOutline, record), 0);
  // Mode 1 without the seam line: the remaining three lines do not close.
  EXPECT_EQ(g_pieceTool.SetPieceBoundary(C(), 1, piece, 1), 1);
  EXPECT_EQ(List(piece, 1, 1).GetSize(), 0) << "nothing stored";
  EXPECT_EQ(g_pieceTool.SetPieceBoundary(C(), 2, piece, 1), 0);
  EXPECT_EQ(List(piece, 1, 2).GetSize(), 4);
  EXPECT_EQ(g_pieceTool.SetPieceBoundary(C(), 1, piece, 7), 1) << "no elements on that layer";
}

// At a size other than the master the master's list of the same mode is copied:
// list 2 must reach the other sizes as list 2 (copying list 1 whatever the mode
// gave the other sizes the master's outline 1 as their outline 2).
TEST_F(PieceMaking, AnotherSizeTakesTheMastersListOfTheSameMode) {
  data.GetPieceTable().AddPiece("M");
  const int32_t other = data.GetPieceTable().GetPieceIdAt(2);
  data.GetPieceTable().SetPieceChecked(other, 1);
  Square();
  for (int32_t n = 1; n <= 4; ++n) {
    CShape shape;
    C().GetElement(Id(n), shape);
    data.Place(n, other, 1, shape);
  }
  CIntArray one, two;
  for (int32_t v : {1, 2, 3, 4}) one.Add(v);
  for (int32_t v : {-4, -3, -2, -1}) two.Add(v);
  ASSERT_EQ(data.SetLayerPieceList(piece, 1, 1, one), 0);
  ASSERT_EQ(data.SetLayerPieceList(piece, 1, 2, two), 0);
  g_drawState.SetCurrentSize(static_cast<int16_t>(other));
  EXPECT_EQ(g_pieceTool.SetPieceBoundary(C(), 2, other, 1), 0);
  EXPECT_EQ(Vector(List(other, 1, 2)), (std::vector<int32_t>{-4, -3, -2, -1}));
  EXPECT_EQ(List(other, 1, 1).GetSize(), 0) << "list 1 untouched";
  g_drawState.SetCurrentSize(static_cast<int16_t>(piece));
}

// Boxes grown by 0.5 on every side: squares 1.2 apart stay two groups, 0.8 apart
// one; the first and third joined only through the second make one group.
TEST_F(PieceMaking, PicksGroupByTheirGrownBoxes) {
  struct Row {
    const char* name;
    std::vector<float> lefts;  // squares 2 wide at these x
    int groups;
  };
  const Row rows[] = {
      {"1.2 apart", {0, 3.2f}, 2},
      {"0.8 apart", {0, 2.8f}, 1},
      {"joined through the middle one", {0, 2.8f, 5.6f}, 1},
      {"the middle one picked last", {0, 5.6f, 2.8f}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<int32_t> numbers;
    int32_t n = 100 * static_cast<int32_t>(&row - rows + 1);
    for (float x : row.lefts) {
      Lines({{n, {x, 0, x + 2, 0}}, {n + 1, {x, 0, x, 2}}});
      numbers.push_back(n);
      numbers.push_back(n + 1);
      n += 2;
    }
    std::vector<CIntArray> groups;
    EXPECT_EQ(g_pieceTool.GroupElementsByOverlap(C(), Picks(numbers), groups), row.groups);
    size_t total = 0;
    for (const CIntArray& g : groups) total += static_cast<size_t>(g.GetSize());
    EXPECT_EQ(total, numbers.size()) << "every element once";
  }
  std::vector<CIntArray> untouched(1);
  EXPECT_EQ(g_pieceTool.GroupElementsByOverlap(C(), CGeoRef{}, untouched), 0);
  EXPECT_EQ(untouched.size(), 1u);
}

// The grain line across a 50 x 20 rectangle (centre (25, 10)) by kind, offset and
// length rule; its arrow point 1 back from the end, turned -30 degrees.
TEST_F(PieceMaking, GrainLinesByKindOffsetAndLengthRule) {
  struct Row {
    const char* name;
    int16_t kind, rule;
    float value, offset;
    Seg expected;
  };
  const Row rows[] = {
      {"horizontal, whole", 1, 0, 0, 0, {0, 10, 50, 10}},
      {"horizontal, offset 4", 1, 0, 0, 4, {0, 14, 50, 14}},
      {"horizontal, length 20", 1, 2, 20, 0, {15, 10, 35, 10}},
      {"horizontal, half", 1, 1, 0.5f, 0, {12.5f, 10, 37.5f, 10}},
      {"vertical, whole", 2, 0, 0, 0, {25, 0, 25, 20}},
      {"vertical, oriented up", 2, 2, 10, 0, {25, 5, 25, 15}},
      {"diagonal, cut at the outline", 3, 0, 0, 0, {15, 0, 35, 20}},
      {"other diagonal: equal parts stay as they run", 4, 2, 2.828427f, 0, {26, 9, 24, 11}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int32_t n = 1; n < 60; ++n) C().GetModel()->DeleteElementCascade(nullptr, Id(n));
    Lines({{1, {0, 0, 50, 0}}, {2, {50, 0, 50, 20}}, {3, {50, 20, 0, 20}}, {4, {0, 20, 0, 0}}});
    ASSERT_EQ(g_pieceTool.SetPieceBoundary(C(), 1, piece, 1), 0);
    CLayerPiece* lp = data.FindLayerPiece(piece, 1);
    ASSERT_NE(lp, nullptr);
    std::vector<uint8_t> block(PieceRec::kSize, 0);
    RecSetI16(block.data(), PieceRec::kLengthRule, row.rule);
    RecSetF32(block.data(), PieceRec::kLength, row.value);
    RecSetF32(block.data(), PieceRec::kGrainOffset, row.offset);
    const int32_t id = g_pieceTool.MakeGrainLine(row.kind, C(), *lp, block.data(), CGeoRef{});
    ASSERT_GT(id, 0);
    CShape shape;
    ASSERT_NE(C().GetElement(id, shape), 0);
    EXPECT_EQ(shape.GetType(), kGeomPieceInfo);
    int16_t kind = 0;
    HeapBlock<float> points;
    HeapBlock<void> second;
    ASSERT_EQ(shape.CopyPoints(&kind, points.out(), second.out()), 0);
    const float* p = points.get();
    EXPECT_NEAR(p[0], row.expected.x1, kTol);
    EXPECT_NEAR(p[1], row.expected.y1, kTol);
    EXPECT_NEAR(p[2], row.expected.x2, kTol);
    EXPECT_NEAR(p[3], row.expected.y2, kTol);
    // The arrow point: 1 from the end, 30 degrees clockwise of the way back.
    const float len = std::hypot(p[2] - p[0], p[3] - p[1]);
    const float bx = (p[0] - p[2]) / len, by = (p[1] - p[3]) / len;
    const float c = std::cos(-30 * 3.14159265f / 180), s = std::sin(-30 * 3.14159265f / 180);
    EXPECT_NEAR(p[4], p[2] + bx * c - by * s, kTol);
    EXPECT_NEAR(p[5], p[3] + bx * s + by * c, kTol);
    HeapBlock<void> rec;
    int16_t type = 0;
    ASSERT_EQ(shape.GetGeomData(&type, rec.out()), 0);
    EXPECT_EQ(RecI16(static_cast<const uint8_t*>(rec.get()), PieceRec::kSetMarker), 3);
  }
}

// A concave piece (a U) crossed four times by its horizontal grain line: the longer
// inside part is kept.
TEST_F(PieceMaking, AConcavePieceKeepsTheLongestInsidePart) {
  Lines({{1, {0, 0, 30, 0}},  {2, {30, 0, 30, 20}}, {3, {30, 20, 20, 20}}, {4, {20, 20, 20, 8}},
         {5, {20, 8, 12, 8}}, {6, {12, 8, 12, 20}}, {7, {12, 20, 0, 20}},  {8, {0, 20, 0, 0}}});
  ASSERT_EQ(g_pieceTool.SetPieceBoundary(C(), 1, piece, 1), 0);
  CLayerPiece* lp = data.FindLayerPiece(piece, 1);
  ASSERT_NE(lp, nullptr);
  lp->CalcCenter(data);
  std::vector<uint8_t> block(PieceRec::kSize, 0);
  // Through y = 14: the left arm 0..12 is longer than the right 20..30.
  RecSetF32(block.data(), PieceRec::kGrainOffset, 14 - lp->m_centre.y);
  const int32_t id = g_pieceTool.MakeGrainLine(1, C(), *lp, block.data(), CGeoRef{});
  ASSERT_GT(id, 0);
  const Seg g = Points(id);
  EXPECT_NEAR(std::min(g.x1, g.x2), 0, kTol);
  EXPECT_NEAR(std::max(g.x1, g.x2), 12, kTol);
}

// A half piece with its fold line made a symmetric piece (kind 3): the mirror
// images join it, and the boundary runs round the whole, the fold line inside.
TEST_F(PieceMaking, ASymmetricPieceIsMirroredAboutItsFoldLine) {
  Lines({{1, {0, 0, 6, 0}}, {2, {6, 0, 0, 10}}, {3, {0, 10, 0, 0}}});
  CGeoRef record[30];
  record[0] = Picks({1, 2, 3});
  record[3] = Picks({3});
  ASSERT_EQ(g_pieceTool.ExtractPiece(2, 3, C(), record), 0);
  const int32_t layer = data.GetElementLayer(piece, 1);
  ASSERT_GT(layer, 1);
  const std::vector<int32_t> b = Vector(List(piece, layer, 1));
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(std::count_if(b.begin(), b.end(), [](int32_t e) { return std::abs(e) == 3; }), 0) << "the fold line is inside";
  EXPECT_TRUE(Closes(b));
  float leftmost = 0;
  for (int32_t e : b) leftmost = std::min({leftmost, Points(Id(std::abs(e))).x1, Points(Id(std::abs(e))).x2});
  EXPECT_NEAR(leftmost, -6, kTol);
  // Without a fold line nothing is mirrored.
  Lines({{11, {20, 0, 26, 0}}, {12, {26, 0, 20, 10}}, {13, {20, 10, 20, 0}}});
  CGeoRef plain[30];
  plain[0] = Picks({11, 12, 13});
  ASSERT_EQ(g_pieceTool.ExtractPiece(2, 3, C(), plain), 0);
  EXPECT_EQ(List(piece, data.GetElementLayer(piece, 11), 1).GetSize(), 3);
}

// Kind 5 only mirrors the picks about the fold line (no piece, no new layer); kind 4
// changes nothing without a flip.
TEST_F(PieceMaking, KindsFourAndFiveBuildNoPiece) {
  Lines({{1, {0, 0, 6, 0}}, {2, {6, 0, 0, 10}}, {3, {0, 10, 0, 0}}});
  CGeoRef record[30];
  record[0] = Picks({1, 2, 3});
  record[3] = Picks({3});
  ASSERT_EQ(g_pieceTool.ExtractPiece(2, 4, C(), record), 0);
  CShape none;
  EXPECT_EQ(C().GetElement(Id(4), none), 0) << "kind 4 made nothing";
  ASSERT_EQ(g_pieceTool.ExtractPiece(2, 5, C(), record), 0);
  for (int32_t n = 1; n <= 3; ++n) EXPECT_EQ(data.GetElementLayer(piece, n), 1);
  const Seg a = Points(Id(4)), b = Points(Id(5));
  EXPECT_NEAR(a.x2, -6, kTol) << "line 1 mirrored";
  EXPECT_NEAR(b.x1, -6, kTol) << "line 2 mirrored";
  EXPECT_EQ(data.GetElementLayer(piece, 4), 1);
  EXPECT_EQ(C().GetElement(Id(6), none), 0) << "the fold line is not mirrored";
}

// Extraction copies a closed outline picked in any order and the part of a line
// inside it, moved by the drag record at the head of the inner selection; slot 13
// comes back naming the copy of the outline element it named.
TEST_F(PieceMaking, ExtractionCopiesTrimsAndMovesByTheDrag) {
  Lines({{4, {0, 0, 10, 0}}, {2, {10, 0, 10, 6}}, {3, {10, 6, 0, 6}}, {5, {0, 6, 0, 0}}, {9, {-5, 3, 5, 3}}});
  CGeoRef record[30];
  record[1] = Picks({3, 5, 2, 4});
  // The drag record: a word, then from (1, 1) by (20, -2).
  uint8_t cells[32] = {};
  const float drag[4] = {1, 1, 20, -2};
  for (int k = 0; k < 4; ++k) std::memcpy(cells + 2 + 4 * k, &drag[k], 4);
  const CGeoRef inner = Picks({9});
  std::vector<GeoCell> all(3);
  std::memcpy(all[0].bytes, cells, 16);
  std::memcpy(all[1].bytes, cells + 16, 16);
  const CGeoRef tagged = g_geometry.GetComponents(inner, 1, 1);
  std::memcpy(all[2].bytes, &tagged, sizeof tagged);
  const int32_t first = g_geometry.AppendCells(all.data(), 3);
  record[4] = CGeometryEngine::MakeRef(kRefComposite, GetPatternHandle(&data), 3, first);
  record[13] = Picks({3});
  CGeoRef interior;
  const CGeoRef outline = g_pieceTool.ExtractPiece(C(), record, &interior);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(outline), 4);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(interior), 1);
  const auto idOf = [](const CGeoRef& r, int i) {
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), &pattern, &id);
    return id;
  };
  // The first copy is that of line 2, the smallest number, moved by (20, -2).
  const Seg s = Points(idOf(outline, 1));
  EXPECT_NEAR(std::min(s.x1, s.x2), 30, kTol);
  EXPECT_NEAR(std::min(s.y1, s.y2), -2, kTol);
  EXPECT_NEAR(std::max(s.y1, s.y2), 4, kTol);
  const Seg in = Points(idOf(interior, 1));
  EXPECT_NEAR(std::min(in.x1, in.x2), 20, kTol) << "trimmed at the outline, then moved";
  EXPECT_NEAR(std::max(in.x1, in.x2), 25, kTol);
  EXPECT_NEAR(in.y1, 1, kTol);
  // Slot 13 names the copy of line 3, the third copy from the start at line 2.
  ASSERT_EQ(CGeometryEngine::GetComponentCount(record[13]), 1);
  const Seg named = Points(idOf(record[13], 1));
  EXPECT_NEAR(named.y1, 4, kTol);
  EXPECT_NEAR(named.y2, 4, kTol);
  // The sources stay.
  EXPECT_NEAR(Points(Id(9)).x1, -5, kTol);
  // Nothing chains: nothing made.
  CGeoRef open[30];
  open[1] = Picks({9});
  EXPECT_EQ(CGeometryEngine::GetComponentCount(g_pieceTool.ExtractPiece(C(), open, &interior)), 0);
}

// A region of a divided piece: the left half of a square split by the line x = 5.
// Its outline is copied from its smallest number (the divider, 2, which is not copied
// again as an inner element); a line across both halves comes out cut at the region;
// a text inside comes along, one in the other half and the attribute element do not.
TEST_F(PieceMaking, RegionPieceCopiesItsOutlineAndWhatLiesInsideIt) {
  Lines({{3, {0, 0, 5, 0}}, {2, {5, 0, 5, 10}}, {6, {5, 10, 0, 10}}, {7, {0, 10, 0, 0}}, {9, {1, 3, 9, 3}}});
  std::vector<uint8_t> text(TextRec::kSize, 0);
  std::memcpy(text.data() + TextRec::kText, "A", 1);
  const float left[2] = {2, 5}, right[2] = {8, 5};
  data.Place(20, piece, 1, kGeomText, left, text.data());
  data.Place(21, piece, 1, kGeomText, right, text.data());
  CGeoRef chain;
  int32_t* order = nullptr;
  ASSERT_GT(g_geometry.ChainComponents(1, nullptr, Picks({6, 3, 7, 2}), &chain, &order), 0);
  const std::vector<int32_t> orderList(order, order + CGeometryEngine::GetComponentCount(chain));
  FreeMem(order);
  ASSERT_EQ(orderList.size(), 4u);
  const int32_t before = data.GetMaxElementNumber();
  const CGeoRef made = g_pieceTool.ExtractRegionPiece(C(), chain, orderList, Picks({2, 3, 6, 7, 9, 20, 21}));
  ASSERT_EQ(CGeometryEngine::GetComponentCount(made), 6) << "four edges, the cut line, the text";
  const auto idOf = [&](int i) {
    CPatternData* pattern = nullptr;
    int32_t id = 0;
    g_geometry.GetTagPoint(g_geometry.GetComponents(made, static_cast<uint16_t>(i), static_cast<uint16_t>(i)), &pattern, &id);
    return id;
  };
  for (int i = 1; i <= 6; ++i) EXPECT_GT(GetElementIdNumber(idOf(i)), before) << "entry " << i << " is new";
  const Seg first = Points(idOf(1));
  EXPECT_NEAR(first.x1, 5, kTol) << "the copy of the divider comes first";
  EXPECT_NEAR(first.x2, 5, kTol);
  const Seg cut = Points(idOf(5));
  EXPECT_NEAR(std::min(cut.x1, cut.x2), 1, kTol);
  EXPECT_NEAR(std::max(cut.x1, cut.x2), 5, kTol) << "cut at the region";
  CShape copied;
  ASSERT_NE(C().GetElement(idOf(6), copied), 0);
  EXPECT_EQ(copied.GetType(), kGeomText);
  EXPECT_NEAR(Points(idOf(6)).x1, 2, kTol);
  // The order list must match the outline: nothing is made otherwise.
  EXPECT_EQ(CGeometryEngine::GetComponentCount(g_pieceTool.ExtractRegionPiece(C(), chain, {}, Picks({9}))), 0);
}

// A piece without a name divided by a line across it: its regions are named by their
// number alone, "1" left of the line and "2" right of it; lines that lie in no piece
// divide nothing.
TEST_F(PieceMaking, AnUnnamedPieceDividesIntoPiecesNamedByNumber) {
  Lines({{1, {0, 0, 12, 0}}, {2, {12, 0, 12, 8}}, {3, {12, 8, 0, 8}}, {4, {0, 8, 0, 0}}, {5, {6, 0, 6, 8}}});
  std::vector<int32_t> made;
  EXPECT_EQ(g_pieceTool.DividePiece(C(), Picks({5}), &made), 0);
  EXPECT_TRUE(made.empty()) << "the lines lie on the base layer";
  const int32_t outline[4] = {Id(1), Id(2), Id(3), Id(4)};
  CLayerPiece* old = C().GetModel()->MoveElementsToLayer(piece, 0, outline, 4);
  ASSERT_NE(old, nullptr);
  const int32_t layer = old->m_layerNumber;
  ASSERT_EQ(g_pieceTool.SetPieceBoundary(C(), 1, piece, layer), 0);
  uint8_t block[CLayerPiece::kPieceInfoSize] = {};  // no name
  ASSERT_NE(g_pieceTool.AddPieceInfo(C(), *old, block, CGeoRef{}, CGeoRef{}), 0);
  data.MoveElementToLayer(piece, 5, layer);
  ASSERT_EQ(g_pieceTool.DividePiece(C(), Picks({5}), &made), 0);
  ASSERT_EQ(made.size(), 2u);
  for (size_t k = 0; k < made.size(); ++k) {
    SCOPED_TRACE(k);
    uint8_t info[CLayerPiece::kPieceInfoSize] = {};
    CLayerPiece* lp = data.FindLayerPiece(piece, made[k]);
    ASSERT_NE(lp, nullptr);
    lp->GetPieceInfo(info);
    EXPECT_STREQ(reinterpret_cast<const char*>(info + PieceRec::kPieceName), k == 0 ? "1" : "2");
    const std::vector<int32_t> boundary = Vector(List(piece, made[k], 1));
    ASSERT_EQ(boundary.size(), 4u);
    EXPECT_TRUE(Closes(boundary));
    float xmin = 99;
    for (int32_t e : boundary) xmin = std::min({xmin, Points(Id(std::abs(e))).x1, Points(Id(std::abs(e))).x2});
    EXPECT_NEAR(xmin, k == 0 ? 0 : 6, kTol);
  }
  EXPECT_EQ(data.FindLayerPiece(piece, layer), nullptr) << "the divided piece is gone";
}

// A five-sided panel drafted as lines, made a piece (kind 1), its seam allowance
// previewed: the picture shows the panel, its grain line and label as the painter
// draws the attribute element, and the seam in red.
TEST_F(PieceMaking, PictureOfAMadePieceWithGrainLineAndSeam) {
  const std::vector<FPoint> panel = {{0, 0}, {14, 0}, {16, 12}, {8, 18}, {0, 12}};
  for (size_t k = 0; k < panel.size(); ++k) {
    const FPoint& a = panel[k];
    const FPoint& b = panel[(k + 1) % panel.size()];
    Line(static_cast<int32_t>(k + 1), a.x, a.y, b.x, b.y);
  }
  CGeoRef record[30];
  record[0] = Picks({1, 2, 3, 4, 5});
  ASSERT_EQ(g_pieceTool.ExtractPiece(2, 1, C(), record), 0);
  const int32_t layer = data.GetElementLayer(piece, 1);
  ASSERT_GT(layer, 1);
  CLayerPiece* lp = data.FindLayerPiece(piece, layer);
  ASSERT_NE(lp, nullptr);
  // The outer walk runs clockwise: the panel's lines, drawn counter-clockwise, run
  // against it.
  EXPECT_EQ(Vector(List(piece, layer, 1)), (std::vector<int32_t>{-1, -5, -4, -3, -2}));
  EXPECT_TRUE(Closes(Vector(List(piece, layer, 1))));
  ASSERT_EQ(g_pieceTool.ApplySeamAllowance(1, C()), 0);
  ASSERT_EQ(CGeometryEngine::GetComponentCount(g_pieceTool.m_seamOutline), 5);

  constexpr int kSide = 600;
  auto device = std::make_shared<CRasterDevice>(kSide, kSide, RGB(255, 255, 255));
  CDC dc(device);
  CDevicePainter painter;
  painter.AttachDC(&dc);
  const DeviceRect d{0, 0, kSide, kSide};
  const WorldRect w{-4, -4, 20, 20};
  painter.SetMapping(0, &d, &w);
  painter.m_currentSize = piece;
  for (int i = 0; i < lp->GetShapeCount(); ++i) {
    CShape shape;
    ASSERT_NE(C().GetElement(Id(lp->GetShapeAt(i)->m_elementNumber), shape), 0);
    painter.DrawShape(&shape, 0, &data);
  }
  CPen red(PS_SOLID, 2, RGB(220, 0, 0));
  dc.SelectObject(&red);
  for (int k = 1; k <= CGeometryEngine::GetComponentCount(g_pieceTool.m_seamOutline); ++k) {
    CGeoRef ends[2];
    FPoint a{}, b{};
    g_geometry.GetEndPoints(g_geometry.GetComponents(g_pieceTool.m_seamOutline, static_cast<uint16_t>(k), static_cast<uint16_t>(k)),
                            &ends[0], &ends[1], &a, &b);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    painter.WorldToView(a.x, a.y, &x1, &y1);
    painter.WorldToView(b.x, b.y, &x2, &y2);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
  }
  // The tests run in build/tools/piece: the picture goes to build/tools/pictures.
  const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(device->WritePng((folder / "piece_extracted.png").string()));
}

}  // namespace
