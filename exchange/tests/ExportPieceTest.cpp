// Export piece records: outlines turned to their smallest element, arc points, point
// lists and their codes, notch marks, collection and graded derivation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "exchange/ExportPiece.h"
#include "exchange/tests/ExportFixture.h"
#include "pattern/LayerPiece.h"

namespace {

// Copies the array into a vector so that one EXPECT_EQ compares length, order and signs together
// and prints both lists on failure.
std::vector<int32_t> Values(const CIntArray& a) {
  std::vector<int32_t> v;
  for (int i = 0; i < a.GetSize(); ++i) v.push_back(a.GetAt(i));
  return v;
}

std::vector<int16_t> Codes(const CExportLine& l) {
  std::vector<int16_t> c;
  for (const ExportVertex& v : l.m_vertices) c.push_back(v.code);
  return c;
}

// A record of `layer` in size `id`, collected (and built when `build`).
std::unique_ptr<CExportPiece> Collect(ExportFixture& f, int32_t id, int32_t layer, int16_t aama, bool build) {
  // The record keeps a plain pointer to the fixture's pattern, so the fixture has to outlive it;
  // the tests declare the fixture first for that reason. With `build` false, m_elementLines stays
  // empty, which is the state a graded record is in before DeriveFromBase fills it.
  auto p = std::make_unique<CExportPiece>();
  p->m_aamaMode = aama;
  p->m_pattern = &f.pattern;
  p->m_layer = layer;
  p->m_pieceId = id;
  p->m_isBase = id == f.pattern.GetPieceTable().GetCurrentPiece();
  p->m_layerPiece = f.pattern.FindLayerPiece(id, layer);
  p->CollectShapes();
  if (build) p->BuildLines();
  return p;
}

}  // namespace

// Smallest means smallest absolute value: of 5, -3, 7, 2, -9 the 2 leads, although -9 is the
// lowest number. The list is rotated, not sorted, so the order around the outline and each sign
// survive. On a tie the earlier element wins, which is why 4, -4, 6 stays as it is.
TEST(ExportPiece, OutlinesStartAtTheirSmallestElement) {
  struct Row {
    const char* name;
    std::vector<int32_t> in, out;
  } rows[] = {
      {"mixed signs", {5, -3, 7, 2, -9}, {2, -9, 5, -3, 7}},
      {"first of equal smallest", {4, -4, 6}, {4, -4, 6}},
      {"smallest already first", {1, 2}, {1, 2}},
      {"empty", {}, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CIntArray in, out;
    for (int32_t v : r.in) in.Add(v);
    out.Add(99);  // emptied first
    RotateToSmallest(in, out);
    EXPECT_EQ(Values(out), r.out);
  }
}

TEST(ExportPiece, ArcPointsFollowTheArcLength) {
  struct Row {
    const char* name;
    // Centre x and y, radius, then start and end angle in degrees. The centre is the origin in
    // each row, so the checks below leave it out. Length is sweep times radius: from 350 to 10 is
    // 20 degrees, and 20 * 0.01745 * 10 gives 3.49.
    float arc[5];
    size_t count;
    float endAngle;  // where the last point lies
  } rows[] = {
      {"through 0 degrees, 3.49 cm", {0, 0, 10, 350, 10}, 3, 10},
      {"10.5 cm", {0, 0, 10, 0, 60.16056f}, 10, 60.16056f},
      {"quarter of radius 1", {0, 0, 1, 0, 90}, 3, 90},
      {"equal angles: the full circle", {0, 0, 10, 10, 10}, 45, 10},
      {"equal mod 360: the full circle", {0, 0, 2, 0, 360}, 12, 0},
      // A sweep of a few thousandths of a degree is a short arc, not a circle.
      {"tiny sweep", {0, 0, 10, 30, 30.03f}, 3, 30.03f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::vector<FPoint> p = ExportArcPoints(r.arc);
    // The count must stop the test on a mismatch, because front() and back() are undefined on an
    // empty vector.
    ASSERT_EQ(p.size(), r.count);
    const float a0 = r.arc[3] * 0.017453292f, a1 = r.endAngle * 0.017453292f;
    EXPECT_NEAR(p.front().x, r.arc[2] * std::cos(a0), 1e-3);
    EXPECT_NEAR(p.front().y, r.arc[2] * std::sin(a0), 1e-3);
    // The end is allowed twice the error of the start, yet the tiny sweep is still told apart:
    // 0.03 degrees at radius 10 moves the point by about 0.0026 in x and 0.0045 in y, both above
    // 0.002.
    EXPECT_NEAR(p.back().x, r.arc[2] * std::cos(a1), 2e-3);
    EXPECT_NEAR(p.back().y, r.arc[2] * std::sin(a1), 2e-3);
  }
}

TEST(ExportPiece, PointListsCarryTurnAndCurveCodes) {
  const float line[4] = {0, 0, 4, 0};
  auto l = MakeExportLine(kGeomLine, line, 2);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->m_kind, kExportLineSegment);
  EXPECT_EQ(Codes(*l), (std::vector<int16_t>{2, 2}));

  const float arc[5] = {0, 0, 1, 0, 90};
  auto a = MakeExportLine(kGeomArc, arc, 1);
  EXPECT_EQ(a->m_kind, kExportLinePoints);
  // The quarter arc of radius 1 yields three points; only the two ends are turn points, and the
  // one between them is a curve point.
  EXPECT_EQ(Codes(*a), (std::vector<int16_t>{2, 3, 2}));

  // Three control points smoothed at level 3: 17 points, ends turn points.
  const float curve[8] = {0, 0, 5, 3, 10, 0, 0, 0};
  auto c = MakeExportLine(kGeomSmoothCurve, curve, 3);
  ASSERT_EQ(c->m_vertices.size(), 17u);
  EXPECT_EQ(c->m_vertices.front().code, kVertexTurn);
  EXPECT_EQ(c->m_vertices[8].code, kVertexCurve);
  EXPECT_EQ(c->m_vertices.back().code, kVertexTurn);
  // The fourth pair in the array lies beyond the count of 3. An end at x = 10 instead of 0 shows
  // that it is not taken as a control point.
  EXPECT_NEAR(c->m_vertices.back().x, 10, 1e-4);

  const float one[4] = {2, 3, 0, 0};
  auto single = MakeExportLine(kGeomSmoothCurve, one, 1);
  // One control point still gives a line with two ends, both turn points.
  EXPECT_EQ(Codes(*single), (std::vector<int16_t>{2, 2}));

  auto empty = MakeExportLine(kGeomPolyline, nullptr, 0);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->m_kind, kExportLinePolyline);
  EXPECT_TRUE(empty->m_vertices.empty());
  // A null result stands for a kind that makes no line. The polyline without points above is a
  // valid, empty line, so callers have to tell the two cases apart.
  EXPECT_FALSE(MakeExportLine(kGeomText, line, 1));
}

// Code 4 marks a notch at a turn point or on a straight stretch, code 5 one at or beside a curve
// point. A notch on an existing vertex changes its code and leaves five vertices; elsewhere on the
// line a sixth is inserted. A result of 0 leaves the line untouched.
TEST(ExportPiece, NotchesMarkAVertexOrAreInserted) {
  struct Row {
    const char* name;
    float x, y;
    int result;
    std::vector<int16_t> codes;
    size_t at;  // the notch vertex
  } rows[] = {
      {"on the corner", 4, 0, 1, {2, 4, 3, 3, 2}, 1},
      {"inside the straight stretch", 2, 0.004f, 1, {2, 4, 2, 3, 3, 2}, 1},
      {"next to a curve point", 4.25f, 1, 1, {2, 2, 5, 3, 3, 2}, 2},
      {"on a curve point", 4.5f, 2, 1, {2, 2, 5, 3, 2}, 2},
      {"0.007 beyond the start, on the extension", -0.007f, 0, 0, {2, 2, 3, 3, 2}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CExportLine l;
    l.m_vertices = {{2, 0, 0, 0, 0}, {2, 4, 0, 0, 0}, {3, 4.5f, 2, 0, 0}, {3, 5, 4, 0, 0}, {2, 6, 6, 0, 0}};
    // The direction need not have unit length: (0, -2) points straight down and is stored as 270
    // degrees, not -90. The depth of 0.6 is stored unchanged.
    EXPECT_EQ(MarkNotchOnLine(l, r.x, r.y, 0.6f, 0, -2), r.result);
    EXPECT_EQ(Codes(l), r.codes);
    if (r.result == 1) {
      EXPECT_FLOAT_EQ(l.m_vertices[r.at].depth, 0.6f);
      EXPECT_NEAR(l.m_vertices[r.at].angle, 270, 1e-3);
    }
  }
}

TEST(ExportPiece, CollectSortsShapesAndFindsInternalLines) {
  ExportFixture f;
  auto p = Collect(f, f.m, 1, 1, false);
  EXPECT_EQ(p->m_lineShapes.size(), 10u);
  EXPECT_EQ(Values(p->m_sewLineIds), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(Values(p->m_cutLineIds), (std::vector<int32_t>{5, 6, -7, 8}));
  // -7 on the cut outline keeps element 7 off the internal lines.
  EXPECT_EQ(Values(p->m_internalLineIds), (std::vector<int32_t>{9, 10}));
  EXPECT_EQ(p->m_texts.size(), 1u);
  EXPECT_EQ(p->m_points.size(), 1u);
  EXPECT_EQ(p->m_notchShapes.size(), 1u);
  ASSERT_NE(p->m_pieceInfo, nullptr);
  EXPECT_EQ(p->m_pieceInfo->m_elementNumber, 14);
  EXPECT_EQ(p->m_elementLines.GetSize(), 0);

  p->BuildLines();
  EXPECT_EQ(p->m_elementLines.GetSize(), 10);
  // Collecting again drops the built lines and replaces the shapes, so the count stays 10 and does
  // not become 20. BuildLines has to run again afterwards.
  p->CollectShapes();  // starts afresh
  EXPECT_EQ(p->m_elementLines.GetSize(), 0);
  EXPECT_EQ(p->m_lineShapes.size(), 10u);
}

TEST(ExportPiece, TheSeamSideNotchMarksTheOutlineLine) {
  ExportFixture f;
  auto p = Collect(f, f.m, 1, 1, true);
  const CExportLine* bottom = p->m_elementLines.FindByElement(1);
  ASSERT_NE(bottom, nullptr);
  // The bottom line had only its two ends; the notch at x = 8 falls between them and becomes a
  // third vertex.
  ASSERT_EQ(Codes(*bottom), (std::vector<int16_t>{2, 4, 2}));
  EXPECT_FLOAT_EQ(bottom->m_vertices[1].x, 8);
  EXPECT_FLOAT_EQ(bottom->m_vertices[1].depth, 0.6f);
  EXPECT_NEAR(bottom->m_vertices[1].angle, 90, 1e-3);
  // Side 1 lies on the cut line, but a notch marks one line only.
  EXPECT_EQ(p->m_elementLines.FindByElement(5)->m_vertices.size(), 2u);
}

TEST(ExportPiece, GradedLinesKeepTheBasePoints) {
  ExportFixture f;
  auto base = Collect(f, f.m, 1, 1, true);
  auto graded = Collect(f, f.s, 1, 1, false);
  ASSERT_EQ(graded->DeriveFromBase(*base), 0);
  ASSERT_EQ(graded->m_elementLines.GetSize(), base->m_elementLines.GetSize());
  for (int i = 0; i < base->m_elementLines.GetSize(); ++i) {
    const CExportLine& b = *base->m_elementLines.GetAt(i);
    // Looked up by element number, so the test does not depend on both lists having the same
    // order.
    const CExportLine* g = graded->m_elementLines.FindByElement(b.m_elementNumber);
    SCOPED_TRACE("element " + std::to_string(b.m_elementNumber));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(Codes(*g), Codes(b));
    // The graded size is the base scaled about the origin: so are its points.
    for (size_t k = 0; k < b.m_vertices.size(); ++k) {
      EXPECT_NEAR(g->m_vertices[k].x, b.m_vertices[k].x * ExportFixture::kGraded, 0.02);
      EXPECT_NEAR(g->m_vertices[k].y, b.m_vertices[k].y * ExportFixture::kGraded, 0.02);
      // Only positions are graded; a notch keeps the depth it has in the base size.
      EXPECT_EQ(g->m_vertices[k].depth, b.m_vertices[k].depth);
    }
  }
}

TEST(ExportPiece, AGradedLineWithoutItsNotchDoesNotFoldBack) {
  ExportFixture f(false);
  auto base = Collect(f, f.m, 1, 1, true);
  // A base bottom line of 11 points with its notch at index 5.
  CExportLine* bottom = base->m_elementLines.FindByElement(1);
  bottom->m_vertices.clear();
  // The base runs from x = 0 to 20 in steps of 2. The graded line ends at 18, so vertex k belongs
  // at 1.8 * k and the notch at 9. The derived line takes the notch code from the base.
  for (int k = 0; k <= 10; ++k) bottom->m_vertices.push_back({int16_t(k == 0 || k == 10 ? 2 : k == 5 ? 4 : 3), 2.0f * float(k), 0, 0, 0});
  auto graded = Collect(f, f.s, 1, 1, false);
  ASSERT_EQ(graded->DeriveFromBase(*base), 0);
  const CExportLine* g = graded->m_elementLines.FindByElement(1);
  ASSERT_EQ(g->m_vertices.size(), 11u);
  for (size_t k = 0; k < 11; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(g->m_vertices[k].x, 1.8f * float(k), 1e-3);  // in the base's proportions
    EXPECT_EQ(g->m_vertices[k].code, bottom->m_vertices[k].code);
  }
}

TEST(ExportPiece, DerivationRefusesPiecesThatDoNotCorrespond) {
  struct Row {
    const char* name;
    std::vector<int32_t> sew, cut;
  } rows[] = {
      {"a sign differs", {1, 2, -3, 4}, {5, 6, -7, 8}},
      {"a count differs", {1, 2, 3}, {5, 6, -7, 8}},
      {"the cut outline differs", {1, 2, 3, 4}, {5, 6, 7, 8}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ExportFixture f;
    auto base = Collect(f, f.m, 1, 1, true);
    // The outlines must change before the graded record is collected, or it would still hold the
    // matching ones. This alters the pattern, hence a new fixture for each row.
    f.SetOutlines(f.s, 1, r.sew, r.cut);
    auto graded = Collect(f, f.s, 1, 1, false);
    EXPECT_EQ(graded->DeriveFromBase(*base), 1);
  }
  ExportFixture f;
  auto base = Collect(f, f.m, 1, 1, true);
  auto graded = Collect(f, f.s, 1, 1, false);
  // The outlines agree here, so the refusal comes from the missing base lines alone.
  base->m_elementLines.DeleteAll();  // no base line for the graded ones
  EXPECT_EQ(graded->DeriveFromBase(*base), 1);
}

TEST(ExportPiece, FindBaseTakesTheFirstSampleOfTheLayer) {
  CExportPieceList list;
  EXPECT_EQ(list.FindBase(1), nullptr);
  // Index 0 has the right layer but is not a base, and indexes 2 and 3 both qualify for layer 1,
  // so the answer must be index 2.
  for (auto [layer, isBase] : {std::pair{1, 0}, {2, 1}, {1, 1}, {1, 1}}) {
    auto p = std::make_unique<CExportPiece>();
    p->m_layer = layer;
    p->m_isBase = int16_t(isBase);
    list.Add(std::move(p));
  }
  EXPECT_EQ(list.FindBase(1), list.GetAt(2));
  EXPECT_EQ(list.FindBase(2), list.GetAt(1));
  EXPECT_EQ(list.FindBase(3), nullptr);
}
