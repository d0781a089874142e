// Layer moves with split points and their grading rules, piece references brought
// back, and selection transforms of whole layers and single elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/RecordLayout.h"
#include "formula/PatternModel.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceElement.h"
#include "pattern/PointTable.h"
#include "testkit/InstanceSamples.h"
#include "testkit/TwoSizePattern.h"

namespace {

// Size a (master, current): E1 (0,0)-(10,0), E2 (10,0)-(10,5), E6 (10,0)-(15,0) meet
// at (10,0); E3 (0,5)-(0,9) stands alone. Size b: E1 to (13,0), E2 and E6 from there.
// The point at (10,0) in a is a grade point with a rule of kind 0.
struct MoveFixture : TwoSizePattern {
  MoveFixture() {
    data.SetMasterPiece(a);
    Add(a, 1, 0, 0, 10, 0);
    Add(a, 2, 10, 0, 10, 5);
    Add(a, 6, 10, 0, 15, 0);
    Add(a, 3, 0, 5, 0, 9);
    Add(b, 1, 0, 0, 13, 0);
    Add(b, 2, 13, 0, 13, 7);
    Add(b, 6, 13, 0, 18, 0);
    model.SetPatternData(&data);
    corner = data.GetPointTable().FindPoint(a, 10, 0, 1);
    const int32_t grade = data.GetGrading().AddGradePoint(corner);
    CIntArray pieces;
    pieces.Add(a);
    data.GetGrading().SetGradeRules(grade, 0, pieces, 2, "P1=mov(P1,0.5,0)", 1);
    data.CommitJournalStep(0);
  }
  void Add(int32_t piece, int32_t number, float x1, float y1, float x2, float y2) {
    CShape shape;
    MakeLine(shape, x1, y1, x2, y2);
    ASSERT_NE(data.AddElement(piece, 1, number, shape), 0);
  }
  std::vector<int32_t> Links(int32_t piece, int32_t number) {
    int32_t l1 = 0, l2 = 0;
    const int n = data.GetElementLinks(piece, number, &l1, &l2);
    return n == 2 ? std::vector<int32_t>{l1, l2} : std::vector<int32_t>(l1 != 0 ? 1 : 0, l1);
  }
  std::vector<int32_t> Attached(int32_t piece, int32_t point) {
    CIntArray list;
    data.GetPoints().GetPointElements(piece, point, list);
    return std::vector<int32_t>(list.GetData(), list.GetData() + list.GetSize());
  }
  CLayerPiece* Move(int32_t piece, std::vector<int32_t> numbers) {
    std::vector<int32_t> ids;
    for (int32_t n : numbers) ids.push_back(PackElementId(n, piece, 0));
    return model.MoveElementsToLayer(piece, 0, ids.data(), static_cast<int>(ids.size()));
  }
  std::string RuleText(int position) {
    int32_t piece = 0;
    int16_t code = 0;
    char text[128] = {};
    int32_t stamp = 0;
    data.GetGrading().GetGradeRule(position, 0, 1, &piece, &code, text, &stamp);
    return text;
  }

  CPatternModel model;
  int32_t corner = 0;
};

TEST(PatternModelMoves, LayerMoveSplitsSharedPoints) {
  struct Row {
    const char* name;
    std::vector<int32_t> moved;
    int newPoints;      // points the piece gains
    std::vector<int32_t> cornerKeeps;  // the old corner point's elements; empty: it moved whole
    int gradePoints;    // after the move
  };
  const Row rows[] = {
      {"the only element at its points takes them along", {3}, 0, {1, 2, 6}, 1},
      {"one of the lines at a point gets a copy of it", {2}, 1, {1, 6}, 2},
      {"two moving lines share one copy", {2, 6}, 1, {1}, 2},
      {"everything at the corner moves: the corner goes whole", {1, 2, 6}, 0, {}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MoveFixture f;
    const int32_t highest = f.data.GetPointTable().GetPointCount(f.a);
    const std::vector<int32_t> e3Links = f.Links(f.a, 3);
    CLayerPiece* target = f.Move(f.a, row.moved);
    ASSERT_NE(target, nullptr);
    const int32_t layer = target->m_layerNumber;
    EXPECT_EQ(layer, 2);  // a new layer in the master piece
    EXPECT_EQ(f.data.GetPointTable().GetPointCount(f.a), highest + row.newPoints);
    for (int32_t number : row.moved) {
      EXPECT_EQ(f.data.GetElementLayer(f.a, number), layer);
      // Every link of a moved element names a point of the target at its end.
      for (int32_t point : f.Links(f.a, number)) {
        EXPECT_EQ(f.data.GetPointTable().GetPointLayer(f.a, point), layer) << "E" << number << " P" << point;
        const std::vector<int32_t> at = f.Attached(f.a, point);
        EXPECT_NE(std::find(at.begin(), at.end(), number), at.end());
      }
    }
    if (!row.cornerKeeps.empty()) {
      EXPECT_EQ(f.Attached(f.a, f.corner), row.cornerKeeps);
      EXPECT_EQ(f.data.GetPointTable().GetPointLayer(f.a, f.corner), 1);
    } else {
      EXPECT_EQ(f.data.GetPointTable().GetPointLayer(f.a, f.corner), layer);
    }
    if (row.moved == std::vector<int32_t>{3}) {
      EXPECT_EQ(f.Links(f.a, 3), e3Links);  // the same numbers
    }
    if (row.moved.size() == 2) {
      EXPECT_EQ(f.Links(f.a, 2)[0], f.Links(f.a, 6)[0]);
    }
    EXPECT_EQ(f.data.GetGrading().GetGradePointCount(), row.gradePoints);
    if (row.gradePoints == 2) {
      // The copy's grade point follows the old one: entry 2 moves with entry 1.
      EXPECT_EQ(f.data.GetGrading().GetGradePointKey(2), f.corner);
      EXPECT_EQ(f.RuleText(2), "P2=mov(P2,x(P1),y(P1))");
    }
  }
}

TEST(PatternModelMoves, OtherSizesFollowTheMasterLayerWithoutGradeRules) {
  MoveFixture f;
  CLayerPiece* master = f.Move(f.a, {2, 6});
  ASSERT_NE(master, nullptr);
  const int32_t layer = master->m_layerNumber;
  const int grades = f.data.GetGrading().GetGradePointCount();
  const int32_t highest = f.data.GetPointTable().GetPointCount(f.b);
  f.data.CommitJournalStep(0);
  const std::string before = f.Bytes();

  // Size b is not the current piece: its split point gets no grade point.
  CLayerPiece* first = f.Move(f.b, {2});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_layerNumber, layer);
  EXPECT_EQ(f.data.GetGrading().GetGradePointCount(), grades);
  EXPECT_EQ(f.data.GetPointTable().GetPointCount(f.b), highest + 1);
  const int32_t copy = f.Links(f.b, 2)[0];
  // E6 meets E1 at the same place: the target already has a point there.
  f.Move(f.b, {6});
  EXPECT_EQ(f.data.GetPointTable().GetPointCount(f.b), highest + 1);
  EXPECT_EQ(f.Links(f.b, 6)[0], copy);
  EXPECT_EQ(f.data.GetElementLayer(f.b, 6), layer);
  // Every change went through the journal: the split, the links, the layers.
  f.ExpectUndoAndRedo(before);
}

TEST(PatternModelMoves, LayerMoveAnswers) {
  MoveFixture f;
  const int32_t id = PackElementId(2, f.a, 0);
  EXPECT_EQ(f.model.MoveElementsToLayer(f.a, 1, &id, 0), nullptr);  // nothing to move
  // A layer above 1 moves nothing and answers its layer piece.
  EXPECT_EQ(f.model.MoveElementsToLayer(f.a, 5, &id, 1), nullptr);
  EXPECT_EQ(f.model.MoveElementsToLayer(f.a, 1, nullptr, 1), nullptr);
  EXPECT_EQ(f.model.MoveElementsToLayer(f.b, 7, &id, 1), f.data.FindLayerPiece(f.b, 7));
  EXPECT_EQ(f.data.GetElementLayer(f.a, 2), 1);
  CPatternModel empty;
  EXPECT_EQ(empty.MoveElementsToLayer(f.a, 0, &id, 1), nullptr);
  CPatternModel::SelectionRequest request;
  EXPECT_EQ(empty.MoveSelection(request), 1);
  EXPECT_EQ(empty.ApplyPieceReference(f.a, 1), 1);
}

// A piece attribute on layer 1 with E1 and E3 beside it.
struct ReferenceFixture : MoveFixture {
  ReferenceFixture() {
    CShape info;
    MakePieceInfo(info, "Front", 2, 2);  // reference points (2,2), (3,2), (2,3)
    EXPECT_NE(data.AddElement(a, 1, 9, info), 0);
  }
  FPoint EndOf(int32_t number) {
    float p[4] = {};
    data.FindPieceElement(a, number)->GetPoints(p);
    return {p[2], p[3]};
  }
  std::vector<float> InfoPoints() {
    HeapBlock<float> points;
    HeapBlock<void> second;
    int16_t type = 0;
    data.FindPieceElement(a, 9)->CopyPoints(&type, points.out(), second.out());
    return std::vector<float>(points.get(), points.get() + 6);
  }
};

TEST(PatternModelMoves, PieceReferenceBringsTheLayerBack) {
  struct Row {
    const char* name;
    int16_t kind;  // the container's transform of the whole layer after recording
    FPoint p, q;
  };
  const Row rows[] = {
      {"moved", 1, {0, 0}, {4, -3}},
      {"turned", 3, {30, 0}, {1, 1}},
      {"mirrored in a horizontal line", 4, {0, 7}, {0, 7}},
      {"mirrored in a vertical line", 5, {-3, 0}, {-3, 0}},
      {"left where it was", 1, {0, 0}, {0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ReferenceFixture f;
    const std::vector<float> reference = f.InfoPoints();
    const FPoint end = f.EndOf(2);
    ASSERT_EQ(f.model.RecordPieceReference(f.a, 1), 0);
    CIntArray layers;
    layers.Add(1);
    f.data.TransformLayers(nullptr, row.kind, row.p, row.q, f.a, layers);
    ASSERT_EQ(f.model.ApplyPieceReference(f.a, 1), 0);
    const std::vector<float> back = f.InfoPoints();
    for (size_t i = 0; i < reference.size(); ++i) EXPECT_NEAR(back[i], reference[i], 1e-3f) << i;
    EXPECT_NEAR(f.EndOf(2).x, end.x, 1e-3f);
    EXPECT_NEAR(f.EndOf(2).y, end.y, 1e-3f);
    // The copy is used up: a second application changes nothing.
    f.data.TransformLayers(nullptr, 1, FPoint{0, 0}, FPoint{1, 1}, f.a, layers);
    f.model.ApplyPieceReference(f.a, 1);
    EXPECT_NEAR(f.InfoPoints()[0], reference[0] + 1, 1e-3f);
  }
  ReferenceFixture f;
  EXPECT_EQ(f.model.RecordPieceReference(f.a, 9), 1);  // no such layer piece
}

TEST(PatternModelMoves, SelectionsTransformWholeLayersAsLayers) {
  struct Row {
    const char* name;
    std::vector<int32_t> selected;
    std::vector<int32_t> moved;  // every element whose end point moved
  };
  const Row rows[] = {
      {"a whole layer", {1, 2, 3, 6}, {1, 2, 3, 6}},
      {"part of a layer goes element by element", {2, 3}, {2, 3}},
      {"nothing selected", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MoveFixture f;
    CPatternModel::SelectionRequest request;
    request.pieceId = f.a;
    request.p1 = {0, 0};
    request.p2 = {1, 2};
    for (int32_t n : row.selected) request.numbers.Add(n);
    std::vector<FPoint> ends;
    for (int32_t n : {1, 2, 3, 6}) {
      float p[4] = {};
      f.data.FindPieceElement(f.a, n)->GetPoints(p);
      ends.push_back({p[2], p[3]});
    }
    ASSERT_EQ(f.model.MoveSelection(request), 0);
    int i = 0;
    for (int32_t n : {1, 2, 3, 6}) {
      float p[4] = {};
      f.data.FindPieceElement(f.a, n)->GetPoints(p);
      const bool moved = std::find(row.moved.begin(), row.moved.end(), n) != row.moved.end();
      EXPECT_EQ(p[2], ends[static_cast<size_t>(i)].x + (moved ? 1.0f : 0.0f)) << "E" << n;
      EXPECT_EQ(p[3], ends[static_cast<size_t>(i)].y + (moved ? 2.0f : 0.0f)) << "E" << n;
      ++i;
    }
  }
  // Rotation, both mirrors: a quarter turn about the origin, the axes y = 1 and x = 1,
  // the line through (0,0) and (1,1).
  struct Turn {
    const char* name;
    int which;
    FPoint end;  // of E2, from (10, 5)
  };
  const Turn turns[] = {
      {"rotate", 0, {-5, 10}}, {"mirror horizontal", 1, {10, -3}}, {"mirror vertical", 2, {-8, 5}}, {"mirror alt", 3, {5, 10}}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.name);
    MoveFixture f;
    CPatternModel::SelectionRequest request;
    request.pieceId = f.a;
    request.numbers.Add(2);
    request.p1 = t.which == 0 ? FPoint{90, 0} : FPoint{1, 1};
    request.p2 = {0, 0};
    request.mode = t.which == 1 ? 1 : 2;
    const FPoint axis[2] = {{0, 0}, {1, 1}};
    if (t.which == 0) f.model.RotateSelection(request);
    if (t.which == 1 || t.which == 2) f.model.MirrorSelection(request);
    if (t.which == 3) f.model.MirrorSelectionAlt(nullptr, f.a, axis, request.numbers);
    float p[4] = {};
    f.data.FindPieceElement(f.a, 2)->GetPoints(p);
    EXPECT_NEAR(p[2], t.end.x, 1e-4f);
    EXPECT_NEAR(p[3], t.end.y, 1e-4f);
  }
}

}  // namespace
