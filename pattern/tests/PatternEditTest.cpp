#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "pattern/Element.h"
#include "pattern/Journal.h"
#include "pattern/JournalStep.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "testkit/PatternSamples.h"
#include "pattern/tests/PatternSnapshot.h"

namespace {

class EditPattern : public TestPattern {
 public:
  // The codes of the pending records from `from` on, as "1 8 21".
  std::string Codes(int from = 0) const {
    std::string out;
    for (int i = from; i < GetPendingRecordCount(); ++i)
      out += (out.empty() ? "" : " ") + std::to_string(GetPendingRecord(i)->m_code);
    return out;
  }
};

CShape& Line(CShape& shape, float x1, float y1, float x2, float y2) {
  const float p[4] = {x1, y1, x2, y2};
  const int16_t count = 2;
  EXPECT_EQ(shape.SetGeometry(kGeomLine, p, &count), 0);
  return shape;
}

// A line for one call; it lives to the end of the statement.
CShape& Line(CShape&& shape, float x1, float y1, float x2, float y2) { return Line(shape, x1, y1, x2, y2); }

// A smooth curve through three control points on the line at height y, untrimmed.
CShape& Curve(CShape& shape, float x1, float x2, float x3, float y = 0) {
  const float p[8] = {x1, y, x2, y, x3, y, 0, 0};
  const int16_t count = 3;
  EXPECT_EQ(shape.SetGeometry(kGeomSmoothCurve, p, &count), 0);
  return shape;
}

// Piece "Front" in two sizes a (current) and b. Element 1: line (0,0)-(10,0) with
// points 1 and 2; element 2: line (10,0)-(10,10) sharing point 2, with point 3;
// both on layer 1 of piece a. Nothing pending.
struct Fixture {
  Fixture() {
    data.GetPieceTable().SetSizeRange(2, 1);
    data.GetPieceTable().AddPiece("Front");
    a = data.GetPieceTable().GetPieceIdAt(1);
    b = data.GetPieceTable().GetPieceIdAt(2);
    data.GetPieceTable().SetCurrentPiece(a);
    CShape s;
    EXPECT_NE(data.AddElement(a, 1, 1, Line(s, 0, 0, 10, 0)), 0);
    EXPECT_NE(data.AddElement(a, 1, 2, Line(s, 10, 0, 10, 10)), 0);
    data.CommitJournalStep(0);
  }

  std::vector<int32_t> Links(int32_t number, int32_t piece = 0) const {
    int32_t links[2] = {0, 0};
    const CPieceElement* instance = data.FindPieceElement(piece ? piece : a, number);
    const int n = instance ? instance->GetLinks(&links[0], &links[1]) : 0;
    return std::vector<int32_t>(links, links + n);
  }

  std::vector<int32_t> Attached(int32_t point) const {
    CIntArray out;
    data.GetPointTable().GetPointObjects(a, point, out);
    std::vector<int32_t> v(out.GetData(), out.GetData() + out.GetSize());
    std::sort(v.begin(), v.end());
    return v;
  }

  // What undo must give back, piece by piece.
  std::string State() const { return PatternSnapshot(const_cast<EditPattern&>(data), {a, b}); }

  int32_t Highest() const { return data.GetPointTable().GetPointCount(a); }

  EditPattern data;
  int32_t a = 0;
  int32_t b = 0;
};

}  // namespace

// Ends are shared within 0.005 in x and y, and only with points of their layer.
TEST(PatternEdit, AddElementSharesPointsWithinToleranceOnItsLayer) {
  struct Row {
    const char* name;
    float x, y;
    int32_t layer;
    int32_t link1;
    int32_t highest;
  };
  static const Row rows[] = {
      {"0.004 away links the point", 10.004f, 0.004f, 1, 2, 4},
      {"0.006 away makes a new point", 10.006f, 0.0f, 1, 4, 5},
      {"on a point of another layer", 10.0f, 0.0f, 2, 4, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture t;
    CShape s;
    EXPECT_EQ(t.data.AddElement(t.a, row.layer, 3, Line(s, row.x, row.y, 20, 5)), PackElementId(3, t.a, 0));
    EXPECT_EQ(t.Links(3), (std::vector<int32_t>{row.link1, row.highest}));
    EXPECT_EQ(t.Highest(), row.highest);
    EXPECT_EQ(t.data.GetPoints().GetPointKind(t.a, row.highest), row.layer);
    EXPECT_EQ(t.data.GetElementLayer(t.a, 3), row.layer);
    EXPECT_EQ(t.data.GetMaxElementNumber(), 3);
  }
}

// The records of AddElement in order; with the auto-attach switch 0 the points
// and links are made but nothing is attached.
TEST(PatternEdit, AddElementJournalsInOrderAndHonoursAutoAttach) {
  struct Row {
    int16_t autoAttach;
    const char* codes;
    std::vector<int32_t> atPoint2;
    std::vector<int32_t> atPoint4;
  };
  static const Row rows[] = {
      {1, "8 1 8 21 45", {1, 2, 3}, {3}},
      {0, "1 21 45", {1, 2}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.autoAttach);
    Fixture t;
    t.data.SetAutoAttach(row.autoAttach);
    CShape s;
    t.data.AddElement(t.a, 1, 3, Line(s, 10, 0, 20, 0));
    EXPECT_EQ(t.data.Codes(), row.codes);
    EXPECT_EQ(t.Links(3), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(t.Attached(2), row.atPoint2);
    EXPECT_EQ(t.Attached(4), row.atPoint4);
  }
}

// A piece's first point makes its point record: undo takes the emptied record too
// (a save would store it), redo brings it back with its highest number. Elements 1
// and 2 of piece a get their instances in piece b.
TEST(PatternEdit, UndoOfAPiecesFirstPointTakesItsPointRecord) {
  Fixture t;
  const std::string before = PatternStreamBytes(t.data);
  CShape s;
  ASSERT_NE(t.data.AddElement(t.b, 1, 1, Line(s, 0, 0, 5, 0)), 0);
  t.data.CommitJournalStep(0);
  const std::string after = PatternStreamBytes(t.data);
  t.data.Undo();
  EXPECT_EQ(t.data.GetPointTable().FindPiece(t.b), nullptr);
  EXPECT_TRUE(PatternStreamBytes(t.data) == before) << "no empty point record is left";
  t.data.Redo();
  EXPECT_TRUE(PatternStreamBytes(t.data) == after);
  ASSERT_NE(t.data.AddElement(t.b, 1, 2, Line(s, 0, 5, 5, 5)), 0);
  EXPECT_EQ(t.Links(2, t.b), (std::vector<int32_t>{3, 4})) << "numbers go on after the redone points";
}

// A new line through points of its layer (not at its ends) is attached to them;
// its links hold only its ends. A point it makes takes the shapes through it.
TEST(PatternEdit, HittingPointsPassAttachesLinesThroughPoints) {
  Fixture t;
  CShape s;
  t.data.AddElement(t.a, 1, 3, Line(s, -5, 0, 15, 0));
  EXPECT_EQ(t.Links(3), (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(t.Attached(1), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(t.Attached(2), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(t.data.Codes(), "1 8 1 8 8 8 21 45");

  // Ending on element 1 between its ends: the new point takes element 1 too.
  t.data.AddElement(t.a, 1, 4, Line(s, 5, 0, 5, -8));
  EXPECT_EQ(t.Attached(t.Links(4)[0]), (std::vector<int32_t>{1, 3, 4}));
}

// Points on a half-unit grid across several cells, on layers 1 and 2: each new
// shape is attached to exactly the points of its layer it passes through, in the
// order of the points, whether the points lie near it or across the plane.
TEST(PatternEdit, HitPointsAreEveryPointOfTheLayerTheShapePassesThrough) {
  Fixture t;
  CPointTable& points = t.data.GetPointTable();
  int32_t number = t.Highest();
  for (int i = -10; i <= 50; ++i)
    for (int j = -10; j <= 50; ++j) {
      const int32_t layer = (i + j) % 5 == 0 ? 2 : 1;
      points.AddPoint(t.a, layer, ++number, 0.5f * static_cast<float>(i), 0.5f * static_cast<float>(j) + 0.003f);
      points.RaiseHighestNumber(t.a, number);
    }
  t.data.AddPieceToLayer(t.a, 2);
  struct Row {
    const char* name;
    int16_t type;
    std::vector<float> p;
    int16_t count;
    int32_t layer;
  };
  const Row rows[] = {
      {"line across cells", kGeomLine, {-4, 0.003f, 24, 0.003f}, 2, 1},
      {"diagonal line", kGeomLine, {-5, -4.997f, 20, 20.003f}, 2, 2},
      {"arc", kGeomArc, {10, 10.003f, 5, 0, 270}, 1, 1},
      {"curve", kGeomSmoothCurve, {0, 0.003f, 10, 0.003f, 20, 0.003f, 0, 0}, 3, 1},
      {"polyline", kGeomPolyline, {-2, 20.003f, 9.5f, 20.003f, 9.5f, 3.003f}, 3, 1},
  };
  int32_t element = 10;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CShape shape;
    ASSERT_EQ(shape.SetGeometry(row.type, row.p.data(), row.type == kGeomArc ? nullptr : &row.count), 0);
    ASSERT_NE(t.data.AddElement(t.a, row.layer, ++element, shape), 0);
    std::vector<int32_t> hit;
    const CPiecePoints& piece = *points.FindPiece(t.a);
    for (int i = 0; i < piece.GetCount(); ++i) {
      const CNumberedPoint* point = piece.GetAt(i);
      if (point->m_layer == row.layer && shape.HitTest(FPoint{point->m_x, point->m_y}, 0))
        hit.push_back(point->m_number);
    }
    EXPECT_GT(hit.size(), 3u);
    CIntArray attached;
    points.GetObjectPoints(t.a, element, attached);
    EXPECT_EQ(std::vector<int32_t>(attached.GetData(), attached.GetData() + attached.GetSize()), hit);
  }
}

// A changed element moves its points where it is alone on them (code 3), makes new
// ones where it shared them, and releases the points no element links any more.
TEST(PatternEdit, ModifyElementMovesLonePointsAndReleasesUnusedOnes) {
  struct Row {
    const char* name;
    int32_t element;
    float x1, y1, x2, y2;
    const char* codes;
    std::vector<int32_t> links;
    int32_t highest;
  };
  static const Row rows[] = {
      {"lone end moves", 2, 10, 0, 12, 12, "9 9 23 8 3 8", {2, 3}, 3},
      {"shared end gets a new point", 1, 0, 0, 10, -3, "9 9 23 8 1 8 30", {1, 4}, 4},
      {"end onto another point", 2, 10, 0, 0, 0, "9 9 23 8 8 30 2", {2, 1}, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture t;
    CShape s;
    EXPECT_EQ(t.data.ModifyElement(t.a, PackElementId(row.element, t.a, 0), Line(s, row.x1, row.y1, row.x2, row.y2)), 0);
    EXPECT_EQ(t.data.Codes(), row.codes);
    EXPECT_EQ(t.Links(row.element), row.links);
    EXPECT_EQ(t.Highest(), row.highest);
    for (int32_t link : row.links) {
      const std::vector<int32_t> attached = t.Attached(link);
      EXPECT_NE(std::find(attached.begin(), attached.end(), row.element), attached.end()) << link;
    }
  }
  Fixture t;
  float x = 0, y = 0;
  CShape s;
  t.data.ModifyElement(t.a, PackElementId(2, t.a, 0), Line(s, 10, 0, 12, 12));
  ASSERT_EQ(t.data.GetPoints().GetPointCoords(t.a, 3, &x, &y), 0);
  EXPECT_EQ(x, 12.0f);
  EXPECT_EQ(t.data.ModifyElement(t.a, PackElementId(9, t.a, 0), s), 1);
  EXPECT_EQ(t.data.ModifyElement(t.b, PackElementId(2, t.b, 0), s), 1);
}

// A grade point keyed to a released point follows the element's end to its new
// point (code 129) unless that point is a grade point already; then the last
// grade point goes when it has no rules.
TEST(PatternEdit, ModifyElementRekeysTheGradePointOfAReleasedPoint) {
  struct Row {
    const char* name;
    bool pointOneIsKey;
    const char* tail;
    const char* grades;
  };
  static const Row rows[] = {
      {"re-keyed", false, "30 129 2", "grade 1\n"},
      {"new point already a key", true, "30 2 122", "grade 1\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture t;
    if (row.pointOneIsKey) t.data.GetGradeRules().AddEntry(1);
    t.data.GetGradeRules().AddEntry(3);
    CShape s;
    t.data.ModifyElement(t.a, PackElementId(2, t.a, 0), Line(s, 10, 0, 0, 0));
    const std::string codes = t.data.Codes();
    EXPECT_EQ(codes.substr(codes.size() - std::string(row.tail).size()), row.tail) << codes;
    EXPECT_EQ(t.State().substr(t.State().find("grade")), row.grades);
  }
}

// The only element on a point takes it along; a point shared with another stays.
TEST(PatternEdit, DeleteElementReleasesItsPoints) {
  struct Row {
    const char* name;
    int32_t element;
    const char* codes;
    std::vector<int32_t> left;  // the points left
  };
  static const Row rows[] = {
      {"one of two on point 2", 2, "46 9 9 2 22", {1, 2}},
      {"alone on point 1", 1, "46 9 2 9 22", {2, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture t;
    EXPECT_EQ(t.data.DeleteElement(t.a, row.element), 0);
    EXPECT_EQ(t.data.Codes(), row.codes);
    std::vector<int32_t> left;
    for (int32_t p = 1; p <= 3; ++p)
      if (t.data.GetPoints().GetPointKind(t.a, p) >= 0) left.push_back(p);
    EXPECT_EQ(left, row.left);
    EXPECT_EQ(t.data.FindPieceElement(t.a, row.element), nullptr);
  }
  Fixture t;
  EXPECT_EQ(t.data.DeleteElement(t.a, 7), 1);
  EXPECT_EQ(t.data.DeleteElement(t.b, 1), 1);
  EXPECT_EQ(t.data.Codes(), "");
  // A cut line leaves the special-element table.
  const float chain[] = {0, 0, 10, 0};
  const int32_t special = t.data.GetSpecialElements().Add(0, chain, 2);
  EXPECT_EQ(t.data.DeleteElement(t.a, special), 0);
  EXPECT_EQ(t.data.Codes(), "113");
  EXPECT_EQ(t.data.GetSpecialElements().GetCount(), 0);
}

// Deleting a curve of the current piece takes its attached points (code 13, before
// the instance's code 22), then the trailing grade points without rules.
TEST(PatternEdit, DeleteCurveTakesAttachedAndTrailingGradePoints) {
  Fixture t;
  CShape s;
  t.data.AddElement(t.a, 1, 3, Curve(s, 20, 25, 30));
  t.data.CommitJournalStep(0);
  t.data.GetAttachedPoints().Add(t.a, 3, 25, 0);
  CGradeRuleTable& grades = t.data.GetGradeRules();
  grades.AddEntry(1);
  grades.GetAt(1)->AddRule(1, t.a, 0, "r", 0);
  grades.AddEntry(2);
  grades.AddEntry(3);
  EXPECT_EQ(t.data.DeleteElement(t.a, 3), 0);
  EXPECT_EQ(t.data.Codes(), "46 9 2 9 2 13 22 122 122");
  EXPECT_EQ(t.data.GetAttachedPoints().GetCount(), 0);
  EXPECT_EQ(grades.GetCount(), 1);
}

// The last instance leaves layer 1's layer piece in place; on another layer the
// piece is taken off it, with the layer's points.
TEST(PatternEdit, RemoveFromLayerPieceTakesThePieceOffAnEmptiedLayer) {
  struct Row {
    int32_t layer;
    const char* codes;
    bool layerPieceLeft;
  };
  static const Row rows[] = {
      {1, "46", true},
      {2, "46 2 2 42", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.layer);
    Fixture t;
    CShape s;
    t.data.AddElement(t.b, row.layer, 5, Line(s, 0, 0, 3, 3));
    t.data.CommitJournalStep(0);
    EXPECT_EQ(t.data.RemoveFromLayerPiece(t.b, 5), 0);
    EXPECT_EQ(t.data.Codes(), row.codes);
    EXPECT_EQ(t.data.FindLayerPiece(t.b, row.layer) != nullptr, row.layerPieceLeft);
    EXPECT_EQ(t.data.RemoveFromLayerPiece(t.b, 5), 1);
  }
}

// A shape with no geometry makes nothing: no layer, no layer piece, no record.
TEST(PatternEdit, AddElementRefusesAnEmptyShapeBeforeMakingAnything) {
  struct Row {
    const char* name;
    bool size2;
    int32_t layer;
  };
  static const Row rows[] = {
      {"other size, its first layer piece", true, 1},
      {"current size, a new layer", false, 2},
      {"current size, a new layer number asked for", false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture t;
    const int32_t piece = row.size2 ? t.b : t.a;
    const int32_t layers = t.data.GetLayerCount();
    const std::string before = t.State();
    CShape circle;
    const float dot[5] = {3, 3, 0.0005f, 0, 360};
    const int16_t one = 1;
    circle.SetGeometry(kGeomArc, dot, &one);
    EXPECT_EQ(t.data.AddElement(piece, row.layer, 5, circle), 0);
    EXPECT_EQ(t.data.Codes(), "");
    EXPECT_EQ(t.data.FindLayerPiece(piece, row.layer < 1 ? layers + 1 : row.layer), nullptr);
    EXPECT_EQ(t.data.GetLayerCount(), layers);
    EXPECT_EQ(t.data.FindElement(5), nullptr);
    EXPECT_EQ(t.State(), before);
  }
}

TEST(PatternEdit, AddPieceToLayerPicksTheLayer) {
  struct Row {
    int32_t layer;
    int32_t used;
    const char* codes;
  };
  static const Row rows[] = {
      {0, 4, "41"},   // a new layer above the highest
      {-1, 3, ""},    // the highest, which holds the piece already
      {2, 2, "41"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.layer);
    Fixture t;
    CShape s;
    t.data.AddElement(t.a, 3, 5, Line(s, 0, 0, 3, 3));
    t.data.CommitJournalStep(0);
    EXPECT_EQ(t.data.AddPieceToLayer(t.a, row.layer), row.used);
    EXPECT_EQ(t.data.Codes(), row.codes);
    EXPECT_NE(t.data.FindLayerPiece(t.a, row.used), nullptr);
    EXPECT_EQ(t.data.GetLayerCount(), std::max(3, row.used));
  }
}

// A changed curve slides its attached points along by their share of its length,
// except while the grading engine runs.
TEST(PatternEdit, CurveChangeSlidesAttachedPoints) {
  struct Row {
    const char* name;
    bool replace;  // the re-evaluation's change rather than ModifyElement
    float gradingRun;
    float x;
    const char* codes;
  };
  static const Row rows[] = {
      {"modify", false, 0, 5, "9 9 23 15 8 3 8"},
      // The old start point, linked by nothing now, is released (2).
      {"replace", true, 0, 5, "23 15 1 30 9 9 8 8 2"},
      {"modify while grading", false, 1, 2.5f, "9 9 23 8 3 8"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture t;
    CShape s;
    t.data.AddElement(t.a, 1, 3, Curve(s, 0, 5, 10, 20));
    t.data.CommitJournalStep(0);
    const int32_t id = t.data.GetAttachedPoints().Add(t.a, 3, 2.5f, 20);
    t.data.GetDesignInfo().m_sizeValues[0] = row.gradingRun;
    Curve(s, 0, 10, 20, 20);
    const int32_t packed = PackElementId(3, t.a, 0);
    EXPECT_EQ(row.replace ? t.data.ReplaceElementGeometry(t.a, packed, s) : t.data.ModifyElement(t.a, packed, s), 0);
    float x = 0, y = 0;
    int32_t element = 0;
    ASSERT_EQ(t.data.GetAttachedPoints().GetPosition(t.a, id, &x, &y, &element), 0);
    EXPECT_NEAR(x, row.x, 0.01f);
    EXPECT_NEAR(y, 20, 0.01f);
    EXPECT_EQ(t.data.Codes(), row.codes);
  }
}

// Putting an element into a piece that has it changes the instance; an empty one
// is filled. A piece other than the current one gives the current one a
// placeholder first.
TEST(PatternEdit, PutElementInstanceChangesOrFillsTheInstance) {
  Fixture t;
  CShape s;
  EXPECT_EQ(t.data.PutElementInstance(t.b, 1, 2, Line(s, 1, 1, 5, 5)), 0);
  EXPECT_EQ(t.data.PutElementInstance(t.b, 1, 2, Line(s, 1, 1, 6, 5)), 2);
  EXPECT_EQ(t.data.FindPieceElement(t.b, 2)->GetType(), kGeomLine);
  EXPECT_EQ(t.data.PutElementInstance(t.b, 1, 7, Line(s, 1, 1, 5, 5)), 0);
  EXPECT_EQ(t.data.PutElementInstance(t.b, 1, 7, Line(s, 1, 1, 6, 6)), 2);
  ASSERT_NE(t.data.FindPieceElement(t.a, 7), nullptr);
  EXPECT_EQ(t.data.FindPieceElement(t.a, 7)->GetType(), kGeomEmpty);

  EXPECT_EQ(t.data.AddEmptyInstance(t.b, 2, 1), PackElementId(1, t.b, 0));
  EXPECT_EQ(t.data.AddEmptyInstance(t.b, 2, 1), 0);  // it has one
  EXPECT_EQ(t.data.AddEmptyInstance(t.b, 2, 50), 0);  // nothing to take the style from
  EXPECT_NE(t.data.FindElement(50), nullptr);
  EXPECT_EQ(t.data.FindPieceElement(t.b, 1)->GetType(), kGeomEmpty);
  EXPECT_EQ(t.data.FindPieceElement(t.b, 1)->m_colour, t.data.FindPieceElement(t.a, 1)->m_colour);
  t.data.CommitJournalStep(0);
  Line(s, 0, 0, 4, 0);
  s.m_colour = 5;
  s.SetFlags(0x40);
  EXPECT_EQ(t.data.PutElementInstance(t.b, 2, 1, s), 2);
  const CPieceElement* filled = t.data.FindPieceElement(t.b, 1);
  EXPECT_EQ(filled->GetType(), kGeomLine);
  EXPECT_EQ(filled->m_colour, 5);
  EXPECT_EQ(filled->GetFlags(), 0x40u);
  EXPECT_EQ(t.Links(1, t.b), (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(t.data.Codes(), "23 1 8 1 8 30 27 26");
}

// Moving an instance onto the layer it alone occupies takes the piece off the
// layer and back on: the instance must end in a live layer piece, with the
// journal on and off.
TEST(PatternEdit, MoveElementToItsOwnEmptiedLayer) {
  for (bool recording : {true, false}) {
    SCOPED_TRACE(recording);
    Fixture t;
    t.data.EnableJournal(recording);
    CShape s;
    t.data.AddElement(t.a, 2, 5, Line(s, 0, 5, 3, 5));
    EXPECT_EQ(t.data.MoveElementToLayer(t.a, 5, 2), 0);
    const CLayerPiece* piece = t.data.FindLayerPiece(t.a, 2);
    ASSERT_NE(piece, nullptr);
    ASSERT_EQ(piece->GetShapeCount(), 1);
    EXPECT_EQ(piece->GetShapeAt(0), t.data.FindPieceElement(t.a, 5));
    for (int32_t link : t.Links(5)) EXPECT_EQ(t.Attached(link), (std::vector<int32_t>{5}));
    EXPECT_EQ(t.data.RemovePieceFromLayer(t.a, 2), 0);
    EXPECT_EQ(t.data.FindPieceElement(t.a, 5), nullptr);
    EXPECT_EQ(t.data.RemovePieceFromLayer(t.a, 2), 1);
  }
}

// One tagged step notes the elements it added, changed and deleted.
TEST(PatternEdit, ChangeHistoryNotesTheStepsElements) {
  Fixture t;
  {
    CJournalStep step(t.data, 7);
    CShape s;
    t.data.AddElement(t.a, 1, 3, Line(s, 0, 0, 0, 9));
    t.data.ModifyElement(t.a, 1, Line(s, 0, 0, 9, 1));
    t.data.DeleteElement(t.a, 2);
    step.Commit();
  }
  const CChangeHistory& history = t.data.GetChangeHistory();
  const CChangeSet* set = history.GetChangeSet(history.GetChangeSetCount() - 1);
  ASSERT_NE(set, nullptr);
  const auto list = [](const CIntArray& a) { return std::vector<int32_t>(a.GetData(), a.GetData() + a.GetSize()); };
  EXPECT_EQ(list(set->added), std::vector<int32_t>{3});
  EXPECT_EQ(list(set->changed), std::vector<int32_t>{1});
  EXPECT_EQ(list(set->deleted), std::vector<int32_t>{2});
}

TEST(PatternEdit, RemoveLastGradePointOnlyWithoutRules) {
  Fixture t;
  CGradeRuleTable& grades = t.data.GetGradeRules();
  EXPECT_EQ(t.data.GetGrading().RemoveLastGradePoint(), 1);
  grades.AddEntry(1);
  grades.AddEntry(2);
  grades.GetAt(2)->AddRule(1, t.a, 0, "kind 1 only", 0);
  EXPECT_EQ(t.data.GetGrading().RemoveLastGradePoint(), 1);
  grades.GetAt(2)->DropLastRule(1);
  EXPECT_EQ(t.data.GetGrading().RemoveLastGradePoint(), 0);
  EXPECT_EQ(grades.GetCount(), 1);
  EXPECT_EQ(t.data.Codes(), "122");
}

// Every operation as one committed step: undo gives back the state before it,
// redo the state after it, twice over.
TEST(PatternEdit, UndoAndRedoRestoreEveryStepExactly) {
  using Op = std::function<void(Fixture&)>;
  struct Row {
    const char* name;
    Op op;
    Op setUp = nullptr;  // committed as a step of its own first
  };
  static const Op addCurve = [](Fixture& t) {
    CShape s;
    t.data.AddElement(t.a, 1, 3, Curve(s, 20, 25, 30));
    t.data.GetAttachedPoints().Add(t.a, 3, 22, 0);
    t.data.GetGradeRules().AddEntry(5);
  };
  static const Row rows[] = {
      {"add through points", [](Fixture& t) { t.data.AddElement(t.a, 1, 3, Line(CShape(), -5, 0, 15, 0)); }},
      {"add on a new layer", [](Fixture& t) { t.data.AddElement(t.a, 2, 3, Line(CShape(), 0, 0, 1, 1)); }},
      {"modify, lone end", [](Fixture& t) { t.data.ModifyElement(t.a, 2, Line(CShape(), 10, 0, 12, 12)); }},
      {"modify, shared end", [](Fixture& t) { t.data.ModifyElement(t.a, 1, Line(CShape(), 0, 0, 10, -3)); }},
      {"modify with re-keying", [](Fixture& t) { t.data.ModifyElement(t.a, 2, Line(CShape(), 10, 0, 0, 0)); },
       [](Fixture& t) { t.data.GetGradeRules().AddEntry(3); }},
      {"replace geometry", [](Fixture& t) { t.data.ReplaceElementGeometry(t.a, 2, Line(CShape(), 10, 0, 3, 7)); }},
      {"delete", [](Fixture& t) { t.data.DeleteElement(t.a, 2); }},
      {"move to layer 2", [](Fixture& t) { t.data.MoveElementToLayer(t.a, 2, t.data.AddPieceToLayer(t.a, 2)); }},
      {"remove piece from layer 1", [](Fixture& t) { t.data.RemovePieceFromLayer(t.a, 1); }},
      {"fill a placeholder",
       [](Fixture& t) {
         CShape s;
         Line(s, 0, 0, 4, 0).m_colour = 5;
         s.SetFlags(0x40);
         t.data.PutElementInstance(t.b, 1, 1, s);
       },
       [](Fixture& t) { t.data.AddEmptyInstance(t.b, 1, 1); }},
      {"slide attached points",
       [](Fixture& t) {
         CShape s;
         t.data.ModifyElement(t.a, 3, Curve(s, 20, 30, 40));
       },
       addCurve},
      {"delete a curve with attached points", [](Fixture& t) { t.data.DeleteElement(t.a, 3); }, addCurve},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Fixture t;
    if (row.setUp) {
      row.setUp(t);
      t.data.CommitJournalStep(0);
    }
    const std::string before = t.State();
    row.op(t);
    t.data.CommitJournalStep(0);
    const std::string after = t.State();
    ASSERT_NE(after, before);
    for (int round = 0; round < 2; ++round) {
      t.data.Undo();
      EXPECT_EQ(t.State(), before);
      t.data.Redo();
      EXPECT_EQ(t.State(), after);
    }
  }
}
