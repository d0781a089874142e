#include <gtest/gtest.h>

#include <vector>

#include "base/ElementId.h"
#include "pattern/tests/GeomSamples.h"
#include "pattern/tests/PatternSamples.h"
#include "pattern/tests/RecordingPainter.h"

namespace {

using V = std::vector<int32_t>;

V Values(const CIntArray& list) { return V(list.GetData(), list.GetData() + list.GetSize()); }

// A two-arm mark at (x, y) naming an element, and a fill at (x, y) bounded by ids.
std::unique_ptr<CShapeGeom> MarkGeom(float x, float y, int32_t id) {
  Block rec(Mark37Rec::kSize, 0);
  RecSetI16(rec.data(), Mark37Rec::kArm1, 1);
  RecSetF32(rec.data(), Mark37Rec::kV1, 1);
  RecSetF32(rec.data(), Mark37Rec::kLength1, 1);
  RecSetI32(rec.data(), Mark37Rec::kId1, id);
  return MakeGeom(kGeomType37, {x, y}, rec.data());
}

std::unique_ptr<CShapeGeom> FillGeom(float x, float y, const V& ids) {
  Block rec(FillRec::kSize, 0);
  RecSetI16(rec.data(), FillRec::kIdCount, static_cast<int16_t>(ids.size()));
  for (size_t i = 0; i < ids.size(); ++i) RecSetI32(rec.data(), FillRec::kIds + i * 4, ids[i]);
  return MakeGeom(kGeomType41, {x, y}, rec.data());
}

// Piece a of "Front" (b its other size). Layer 1: 1 a line along y = 0 from 0 to
// 10; 2 a line along x = 5 from -5 to 5 with a kind-38 link that names no
// outline; 3 a curve whose kind-38 link names the outline; 4 a mark on 1; 5 a
// fill bounded by 1 (reversed) and 2; 7 a text; 9 a mark on the text. Layer 2: 6
// a mark on 3. Element 8 only in b. The outline's second list is -20, 21.
struct Fixture {
  Fixture() {
    data.SetSizeRange(2, 1);
    data.GetPieceTable().AddPiece("Front");
    a = data.GetPieceIdAt(1);
    b = data.GetPieceIdAt(2);
    data.SetCurrentPiece(a);
    data.Place(1, a, 1, *LineGeom(0, 0, 10, 0));
    Block noOutline = MakeLink38();
    RecSetI32(noOutline.data(), LinkRec::kId2, 0);
    const int16_t two = 2;
    data.Place(2, a, 1, *MakeGeom(kGeomLine, {5, -5, 5, 5}, &two, 38, &noOutline));
    data.Place(3, a, 1, *AllSamples()[7].Make());
    data.Place(4, a, 1, *MarkGeom(50, 50, Id(1)));
    data.Place(5, a, 1, *FillGeom(60, 60, {-Id(1), Id(2)}));
    data.Place(6, a, 2, *MarkGeom(70, 70, Id(3)));
    data.Place(7, a, 1, *AllSamples()[9].Make());
    data.Place(8, b, 1, *LineGeom(0, 0, 10, 0));
    data.Place(9, a, 1, *MarkGeom(80, 80, Id(7)));
    CIntArray outline;
    const int32_t ids[] = {-20, 21};
    outline.SetData(2, ids);
    data.FindLayerPiece(a, 1)->SetIdList(2, outline);
  }

  int32_t Id(int32_t number) const { return PackElementId(number, a, 0); }

  TestPattern data;
  int32_t a = 0;
  int32_t b = 0;
};

// Every point must hit the instance; no point at all lists every instance of the
// piece.
TEST(PatternQuery, ElementsThroughPoints) {
  struct Row {
    const char* name;
    std::vector<FPoint> points;
    float tolerance;
    V expected;
  };
  static const Row rows[] = {
      {"no point", {}, 0.01f, {1, 2, 3, 4, 5, 6, 7, 9}},
      {"the crossing", {{5, 0}}, 0.01f, {1, 2}},
      {"the crossing and an end of 1", {{5, 0}, {0, 0}}, 0.01f, {1}},
      {"an end of 1 and the crossing", {{0, 0}, {5, 0}}, 0.01f, {1}},
      {"the crossing and an end of 2", {{5, 0}, {5, 5}}, 0.01f, {2}},
      {"near 1 within the tolerance", {{5, 1}}, 0.5f, {1, 2}},
      {"near 1 beyond the tolerance", {{5, 1}}, 0.1f, {2}},
      {"nothing there", {{100, 100}}, 0.01f, {}},
  };
  Fixture t;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CIntArray out;
    out.Add(99);  // the list is emptied first
    const int n = static_cast<int>(row.points.size());
    EXPECT_EQ(t.data.FindElementsThroughPoints(t.a, n, row.points.data(), out, row.tolerance),
              static_cast<int>(row.expected.size()));
    EXPECT_EQ(Values(out), row.expected);
  }
}

// Marks and fills on the same layer depend on what they name, filtered by the
// mode; an element of the piece outline brings the outline's second list (modes
// 0 and 4); only lines, arcs and curves have dependents.
TEST(PatternQuery, Dependents) {
  struct Row {
    const char* name;
    int16_t mode;
    int32_t number;
    V expected;
  };
  static const Row rows[] = {
      {"line, all", 0, 1, {4, 5}},
      {"line, marks", 1, 1, {4}},
      {"line, fills", 3, 1, {5}},
      {"line, outline list only", 4, 1, {}},
      {"line, other mode", 2, 1, {}},
      {"line with a link naming no outline", 0, 2, {5}},
      {"curve of the outline, all", 0, 3, {20, 21}},
      {"curve of the outline, outline list only", 4, 3, {20, 21}},
      {"curve of the outline, marks", 1, 3, {}},
      {"text", 0, 7, {}},
  };
  Fixture t;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CIntArray out;
    out.Add(99);
    EXPECT_EQ(t.data.CollectDependents(row.mode, t.Id(row.number), out), static_cast<int>(row.expected.size()));
    EXPECT_EQ(Values(out), row.expected);
  }
  CIntArray out;
  EXPECT_EQ(t.data.CollectDependents(0, PackElementId(1, t.b, 0), out), 0);  // no instance in b
}

// The instance is drawn in the colour code given; dots in the contrast colour mark
// its end points (modes 1 and 2) and a curve's control points (modes 2 and 3).
TEST(PatternQuery, HighlightMarksPoints) {
  struct Row {
    const char* name;
    int32_t number;
    int16_t mode;
    std::vector<float> dots;  // x, y of each dot in order
  };
  static const Row rows[] = {
      {"line, ends", 1, 1, {0, 0, 10, 0}},
      {"line, ends and control points", 1, 2, {0, 0, 10, 0}},
      {"line, control points", 1, 3, {}},
      {"line, no marks", 1, 0, {}},
      {"curve, ends", 3, 1, {0, 0, 5, 3}},
      {"curve, ends and control points", 3, 2, {0, 0, 5, 3, 0, 0, 2, 3, 5, 3}},
      {"curve, control points", 3, 3, {0, 0, 2, 3, 5, 3}},
      {"curve, unknown mode", 3, 4, {}},
  };
  Fixture t;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CRecordingPainter painter;
    EXPECT_EQ(t.data.HighlightElement(&painter, t.a, row.number, row.mode, -4), 0);
    ASSERT_EQ(painter.elementCalls.size(), 1u);
    EXPECT_EQ(painter.elementCalls[0].shape, t.data.FindPieceElement(t.a, row.number));
    EXPECT_EQ(painter.elementCalls[0].colourCode, -4);
    EXPECT_EQ(painter.elementCalls[0].pattern, &t.data);
    std::vector<float> dots;
    for (const CRecordingPainter::Dot& dot : painter.dots) {
      EXPECT_EQ(dot.colourCode, kContrastColourCode);
      dots.push_back(dot.x);
      dots.push_back(dot.y);
    }
    ASSERT_EQ(dots.size(), row.dots.size());
    for (size_t i = 0; i < dots.size(); ++i) EXPECT_NEAR(dots[i], row.dots[i], 1e-4f) << i;
  }
  CRecordingPainter painter;
  EXPECT_EQ(t.data.HighlightElement(&painter, t.a, 99, 1, 0), 1);  // no such element
  EXPECT_EQ(t.data.HighlightElement(&painter, t.a, 8, 1, 0), 1);   // no instance in a
  EXPECT_TRUE(painter.elementCalls.empty());
  EXPECT_TRUE(painter.dots.empty());
}

}  // namespace
