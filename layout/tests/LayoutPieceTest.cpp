// Layout pieces: the reference line a piece is rebuilt from, what a copy carries, the
// transforms of shapes and line together, and the owning piece list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/ElementKinds.h"
#include "layout/LayoutLists.h"
#include "layout/LayoutPiece.h"
#include "pattern/Shape.h"
#include "testkit/GeomSamples.h"

namespace {

// These tests build small pieces from line and piece-information shapes, then compare reference
// lines and bounding boxes with values worked out by hand. The helpers add shapes to a piece the
// test owns, and InitRefLine runs only after that, because it derives the line from the shapes
// present. From then on the line is a value stored beside the shapes, so the copy and transform
// tests check the two separately. The last test hands heap-allocated pieces to a list and checks
// its results at, and just beyond, its bounds.
void AddLine(CLayoutPiece& piece, float x1, float y1, float x2, float y2) {
  auto shape = std::make_unique<CShape>();
  const float points[4] = {x1, y1, x2, y2};
  const int16_t two = 2;
  ASSERT_EQ(shape->SetGeometry(kGeomLine, points, &two), 0);
  piece.AddShape(std::move(shape));
}

// Piece information whose first two points are (x1, y1) and (x2, y2).
void AddPieceInfo(CLayoutPiece& piece, float x1, float y1, float x2, float y2) {
  auto shape = std::make_unique<CShape>();
  const float points[6] = {x1, y1, x2, y2, 0.5f, 1.0f};
  const Block record = MakePieceRecord();
  // A failed ASSERT in a void helper returns from the helper only: the shape is not added and the
  // calling test runs on.
  ASSERT_EQ(shape->SetGeometry(kGeomPieceInfo, points, record.data()), 0);
  piece.AddShape(std::move(shape));
}

// A 10 x 20 box from (0, 0) drawn as two lines.
void BoxLines(CLayoutPiece& piece) {
  // Three sides are enough: the ends of the bottom and top lines already reach x = 0, so the
  // extents are 0..10 by 0..20.
  AddLine(piece, 0, 0, 10, 0);
  AddLine(piece, 10, 0, 10, 20);
  AddLine(piece, 10, 20, 0, 20);
}

// The ends are compared in order, so the same segment running the other way fails.
void ExpectLine(const LayoutRefLine& got, const LayoutRefLine& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x1, want.x1, tolerance) << got << " vs " << want;
  EXPECT_NEAR(got.y1, want.y1, tolerance) << got << " vs " << want;
  EXPECT_NEAR(got.x2, want.x2, tolerance) << got << " vs " << want;
  EXPECT_NEAR(got.y2, want.y2, tolerance) << got << " vs " << want;
}

TEST(LayoutPieceTest, ReferenceLineFromPieceInformationOrBoxCentre) {
  struct Row {
    const char* name;
    bool info;
    LayoutRefLine infoLine;
    LayoutRefLine want;
  };
  // Halfway across the box, x = (0 + 10) / 2 = 5, running from y = 0 up to y = 20.
  const LayoutRefLine centre = {5, 0, 5, 20};
  // The second row's points differ by 0.2 in x and 0 in y, the third's by 0.05 in both: one
  // sufficient difference keeps the given line.
  const Row rows[] = {
      {"piece information gives the line", true, {2, 3, 8, 15}, {2, 3, 8, 15}},
      {"apart only across: still a line", true, {2, 3, 2.2f, 3}, {2, 3, 2.2f, 3}},
      {"within 0.1 both ways: the box's centre line upward", true, {2, 3, 2.05f, 3.05f}, centre},
      {"no piece information: the box's centre line", false, {}, centre},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CLayoutPiece piece;
    BoxLines(piece);
    if (row.info) AddPieceInfo(piece, row.infoLine.x1, row.infoLine.y1, row.infoLine.x2, row.infoLine.y2);
    piece.InitRefLine();
    ExpectLine(piece.m_refLine, row.want);
  }
}

TEST(LayoutPieceTest, CopyLeavesStyleNameAndPieceNumberBehind) {
  CLayoutPiece source;
  BoxLines(source);
  source.m_name = "M";
  source.m_secondName = "Front";
  std::strcpy(source.m_styleName, "Shirt");
  source.m_pieceNumber = 3;
  source.m_available = 1;
  source.m_flip1 = 1;
  source.m_scale = 1.5f;
  source.m_sourceColumn = 4;
  source.m_sourcePosition = 2;
  source.m_style = reinterpret_cast<CPatternData*>(&source);  // any address; never followed
  // Gives the source the line (5, 0)-(5, 20), so the later comparison is not between two untouched
  // lines.
  source.InitRefLine();
  CLayoutPiece copy;
  copy.CopyFrom(source);
  EXPECT_STREQ(copy.m_styleName, "");
  EXPECT_EQ(copy.m_pieceNumber, 0);
  EXPECT_EQ(copy.m_name, source.m_name);
  EXPECT_EQ(copy.m_secondName, source.m_secondName);
  EXPECT_EQ(copy.m_style, source.m_style);
  EXPECT_EQ(copy.m_available, 1);
  EXPECT_EQ(copy.m_flip1, 1);
  // Never set on the source, so it shows that the first flip does not spill into the second.
  EXPECT_EQ(copy.m_flip2, 0);
  EXPECT_EQ(copy.m_scale, 1.5f);
  EXPECT_EQ(copy.m_sourceColumn, 4);
  EXPECT_EQ(copy.m_sourcePosition, 2);
  EXPECT_EQ(copy.m_refLine, source.m_refLine);
  EXPECT_EQ(copy.GetShapeCount(), source.GetShapeCount());
  // A deep copy: moving it leaves the source.
  copy.Move({0, 0}, {100, 0});
  CBoundBox box;
  source.GetBoundingBox(box);
  // With shared shapes the move by 100 would show here as 100.
  EXPECT_EQ(box.xmin, 0);
}

TEST(LayoutPieceTest, TransformsCarryTheLineButScaleDoesNot) {
  CLayoutPiece piece;
  BoxLines(piece);
  piece.InitRefLine();  // (5, 0)-(5, 20)
  piece.Scale(2, nullptr);  // about the box centre (5, 10): the box becomes -5..15, -10..30
  ExpectLine(piece.m_refLine, {5, 0, 5, 20});
  // A quarter turn about the origin: the shapes from their scaled place, the line
  // from its unscaled one.
  piece.Rotate(90, {0, 0});
  // A quarter turn takes (x, y) to (-y, x): (5, 0) becomes (0, 5) and (5, 20) becomes (-20, 5).
  ExpectLine(piece.m_refLine, {0, 5, -20, 5});
  CBoundBox box;
  piece.GetBoundingBox(box);
  // The scaled box's y range -10..30 turns into x = -30..10, and its x range -5..15 becomes the y
  // range.
  EXPECT_NEAR(box.xmin, -30, 1e-4);
  EXPECT_NEAR(box.xmax, 10, 1e-4);
  EXPECT_NEAR(box.ymin, -5, 1e-4);
  EXPECT_NEAR(box.ymax, 15, 1e-4);
  piece.Move({0, 0}, {100, 50});
  ExpectLine(piece.m_refLine, {100, 55, 80, 55});
  // Mirrored about its own line, the line stays; about the vertical line through a
  // point, it turns over.
  const FPoint a = piece.m_refLine.First(), b = piece.m_refLine.Second();
  piece.Mirror(3, &a, b);
  ExpectLine(piece.m_refLine, {100, 55, 80, 55});
  const FPoint axis{90, 0};
  piece.Mirror(2, &axis, axis);
  // Across x = 90, x becomes 180 - x, so 100 and 80 swap and the line's direction reverses.
  ExpectLine(piece.m_refLine, {80, 55, 100, 55});
}

TEST(LayoutPieceTest, ListIndexesOutOfRangeChangeNothing) {
  CLayoutPieceList list;
  // Starts with a real extent, so the values below prove that an empty list overwrites the box
  // with an inverted one, minimum above maximum.
  CBoundBox box(1, 1, 2, 2);
  EXPECT_EQ(list.GetBoundingBox(box), 0);
  EXPECT_EQ(box.xmin, 10000);
  EXPECT_EQ(box.ymin, 10000);
  EXPECT_EQ(box.xmax, -10000);
  EXPECT_EQ(box.ymax, -10000);
  for (int i = 0; i < 2; ++i) {
    auto* piece = new CLayoutPiece;
    // The pieces span x = 0..5 and 10..15, which gives the joint extent 0..15 and the centre 7.5.
    AddLine(*piece, 10.0f * i, 0, 10.0f * i + 5, 5);
    list.Add(piece);
  }
  for (int index : {-1, 2}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(list.GetAt(index), nullptr);
    // DeleteAt reports 1 when it refuses an index and 0 when it deletes.
    EXPECT_EQ(list.DeleteAt(index), 1);
    EXPECT_EQ(list.GetCount(), 2);
  }
  EXPECT_EQ(list.IndexOf(list.GetAt(1)), 1);
  EXPECT_EQ(list.IndexOf(nullptr), -1);
  const CBoundBox all = list.GetBoundingBox();
  EXPECT_EQ(all.xmin, 0);
  EXPECT_EQ(all.xmax, 15);
  EXPECT_NEAR(list.GetCenter().x, 7.5f, 1e-6);
  EXPECT_EQ(list.MoveAll({0, 0}, {1, 1}), 2);
  EXPECT_EQ(list.GetBoundingBox().xmin, 1);
  EXPECT_EQ(list.DeleteAt(0), 0);
  EXPECT_EQ(list.GetCount(), 1);
}

}  // namespace
