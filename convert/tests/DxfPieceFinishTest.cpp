// Finishing and grading read DXF pieces, and the block record's operations.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "convert/DxfFileReader.h"
#include "convert/tests/DxfReaderTestKit.h"

namespace {

// One BLOCK per body (named by `names`), an ENTITIES section with `entities`.
std::string Blocks(std::initializer_list<std::pair<const char*, std::string>> blocks,
                   const std::string& entities = std::string()) {
  std::string s = DxfText().Section("ENTITIES").str() + entities + "0\nENDSEC\n";
  s += DxfText().Section("BLOCKS").str();
  for (const auto& [name, body] : blocks) s += DxfText().Block(name).str() + body + "0\nENDBLK\n";
  return s + "0\nENDSEC\n0\nEOF\n";
}

std::string Polyline(int layer, const char* flag, std::initializer_list<std::pair<float, float>> points) {
  DxfText t;
  t.Polyline(layer, flag);
  for (const auto& [x, y] : points) t.Vertex(x, y);
  return t.SeqEnd().str();
}

const std::string kVerticalMirror = DxfText().Line(6, 0, 0, 0, 10).str();

CDxfBlockPiece& Finished(CDxfFileReader& r, const std::string& dxf) {
  ReadDxf(r, dxf);
  r.FinishPieces();
  return *r.GetPiece(0);
}

}  // namespace

TEST(DxfPieceFinishTest, UnfoldingPolylines) {
  struct Row {
    const char* name;
    std::string body;
    std::string polylines;
  };
  const Row rows[] = {
      {"closed half outline becomes the whole",
       Polyline(1, "1", {{5, 0}, {0, 0}, {0, 10}, {5, 10}, {5, 0}}),
       "L1 closed (5,0) (0,0) (-5,0) (-5,10) (0,10) (5,10) (5,0)"},
      {"open polyline to the mirror gets a reversed partner", Polyline(8, "0", {{3, 2}, {0, 4}}),
       "L8 (3,2) (0,4) | L8 (0,4) (-3,2)"},
      {"two-vertex outline on the mirror disappears", Polyline(1, "0", {{0, 2}, {0, 8}}), ""},
      {"two-vertex internal line on the mirror stays once", Polyline(8, "0", {{0, 2}, {0, 8}}), "L8 (0,2) (0,8)"},
      // Two separate runs on the mirror line: everything from the first run to the
      // last is replaced, the notch between them (0,4)-(1,5)-(0,6) included.
      {"two runs on the mirror line",
       Polyline(1, "1", {{5, 0}, {0, 0}, {0, 4}, {1, 5}, {0, 6}, {0, 10}, {5, 10}, {5, 0}}),
       "L1 closed (5,0) (0,0) (-5,0) (-5,10) (0,10) (5,10) (5,0)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDxfFileReader r;
    r.m_importType = kDxfImportAama;
    EXPECT_EQ(DumpPolylines(Finished(r, Blocks({{"A", kVerticalMirror + row.body}}))), row.polylines);
  }
}

TEST(DxfPieceFinishTest, UnfoldingLinesNotchesArcsAndPoints) {
  DxfText body;
  body.Line(6, 0, 0, 0, 10).Line(1, 0, 2, 0, 8).Line(8, 0, 3, 0, 7).Line(7, 2, 0, 2, 5).Line(8, 1, 1, 3, 1)
      .Arc(1, 2, 2, 1, 0, 90).Circle(1, 3, 3, 1).Point(4, 2, 6, {{50, "30"}}).Point(9, 4, 4, {});
  CDxfFileReader r;
  r.m_importType = kDxfImportAama;
  r.m_options.notchSquare = 0;
  const CDxfBlockPiece& p = Finished(r, Blocks({{"A", body.str()}}));
  // The boundary line on the mirror is gone, the internal one stays once, the grain
  // line is not mirrored, the line off the mirror gets its image.
  EXPECT_EQ(DumpLines(p.m_lines), "L6 (0,0)-(0,10) | L8 (0,3)-(0,7) | L7 (2,0)-(2,5) | L8 (1,1)-(3,1) | "
                                  "L8 (-1,1)-(-3,1)");
  ASSERT_EQ(p.m_notches.size(), 2u);
  EXPECT_FLOAT_EQ(p.m_notches[1].angle, 150.0f);
  EXPECT_EQ(Num(p.m_notches[1].x) + "," + Num(p.m_notches[1].y), "-2,6");
  ASSERT_EQ(p.m_arcs.size(), 4u);
  EXPECT_EQ(Num(p.m_arcs[2].startAngle) + ".." + Num(p.m_arcs[2].endAngle), "90..180");
  EXPECT_EQ(Num(p.m_arcs[2].cx), "-2");
  EXPECT_EQ(p.m_arcs[3].startAngle, 0.0f);
  EXPECT_EQ(p.m_arcs[3].endAngle, 360.0f);
  ASSERT_EQ(p.m_points.size(), 4u);
  EXPECT_EQ(Num(p.m_points[3].x) + "," + Num(p.m_points[3].y), "-4,4");
  EXPECT_EQ(p.m_points[3].layer, 9);
  // Notch lines at the notch's own angle, two of them now.
  EXPECT_EQ(p.m_notchLines.size(), 2u);
}

TEST(DxfPieceFinishTest, InsertsPlaceOneBlockEach) {
  const std::string body = DxfText().Point(9, 1, 0, {}).str();
  CDxfFileReader r;
  ReadDxf(r, Blocks({{"A", body}, {"a", body}, {"B", body}}, DxfText().Insert("A", 7, 8, 0).str()));
  r.FinishPieces();
  ASSERT_EQ(r.GetPieceCount(), 3);
  EXPECT_EQ(Num(r.GetPiece(0)->m_insertX) + "," + Num(r.GetPiece(0)->m_insertY), "7,8");
  EXPECT_EQ(r.GetPiece(1)->m_insertX, 0);  // "a" matches "A" without case, but the INSERT is used
  EXPECT_EQ(r.GetPiece(2)->m_insertX, 0);
}

// An INSERT's rotation (50) and scales (41, 42) turn and scale the block's geometry
// about its origin; its position stays the converter's move.
TEST(DxfPieceFinishTest, InsertsTurnAndScaleTheirBlock) {
  struct Row {
    const char* name;
    std::vector<std::pair<int, const char*>> groups;  // 41, 42, 50 of the INSERT
    std::string outline, notch, arc;
  };
  const Row rows[] = {
      {"unturned", {}, "L1 (0,0) (2,0) (2,1)", "1,0 at 90", "0..90"},
      {"turned 90", {{50, "90"}}, "L1 (0,0) (0,2) (-1,2)", "0,1 at 180", "90..180"},
      {"scaled 2 by 3", {{41, "2"}, {42, "3"}}, "L1 (0,0) (4,0) (4,3)", "2,0 at 90", "0..90"},
      {"mirrored in x", {{41, "-1"}}, "L1 (0,0) (-2,0) (-2,1)", "-1,0 at 90", "90..180"},
      {"scale 0 reads as 1", {{41, "0"}, {42, "0"}}, "L1 (0,0) (2,0) (2,1)", "1,0 at 90", "0..90"},
  };
  const std::string body = Polyline(1, "0", {{0, 0}, {2, 0}, {2, 1}}) + DxfText().Point(4, 1, 0, {{50, "90"}}).str() +
                           DxfText().Arc(1, 0, 0, 1, 0, 90).str();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DxfText insert;
    insert.Group(0, "INSERT").Group(2, "A").Group(10, "5").Group(20, "6");
    for (const auto& [code, value] : row.groups) insert.Group(code, value);
    CDxfFileReader r;
    r.m_options.notchSquare = 0;
    const CDxfBlockPiece& p = Finished(r, Blocks({{"A", body}}, insert.str()));
    EXPECT_EQ(DumpPolylines(p), row.outline);
    ASSERT_EQ(p.m_notches.size(), 1u);
    const float angle = std::fmod(p.m_notches[0].angle + 360.0f, 360.0f);
    EXPECT_EQ(Num(p.m_notches[0].x) + "," + Num(p.m_notches[0].y) + " at " + Num(std::round(angle)), row.notch);
    ASSERT_EQ(p.m_arcs.size(), 1u);
    EXPECT_EQ(Num(std::round(p.m_arcs[0].startAngle)) + ".." + Num(std::round(p.m_arcs[0].endAngle)), row.arc);
    EXPECT_EQ(Num(p.m_insertX) + "," + Num(p.m_insertY), "5,6") << "the move stays the converter's";
  }
}

TEST(DxfPieceFinishTest, NotchLines) {
  struct Row {
    const char* name;
    int16_t unit;
    int16_t custom;
    std::string body;
    std::string notchLines;
  };
  const std::string line = DxfText().Line(1, 0, 0, 10, 0).str();
  const Row rows[] = {
      // Custom length 1.0 cm in an inch file: 1/2.54 file units.
      {"custom size in inches", kDxfUnitInch, 1, line + DxfText().Point(4, 5, 0, {}).str(),
       "L0 (5,0)-(5,-0.393701)"},
      {"the file's own length", kDxfUnitCm, 0, line + DxfText().Point(4, 5, 0, {{38, "2"}}).str(),
       "L0 (5,0)-(5,-2)"},
      // 0.003 from the first point counts as at it: the notch turns right of the line.
      {"at the first point", kDxfUnitCm, 0, line + DxfText().Point(4, 0.003f, 0, {{38, "1"}}).str(),
       "L0 (0,0)-(0,-1)"},
      {"at the second point, same side", kDxfUnitCm, 0, line + DxfText().Point(4, 10, 0.002f, {{38, "1"}}).str(),
       "L0 (10,0)-(10,-1)"},
      {"on a polyline edge", kDxfUnitCm, 0,
       Polyline(1, "0", {{0, 0}, {0, 10}}) + DxfText().Point(4, 0, 4, {{38, "1"}}).str(), "L0 (0,4)-(1,4)"},
      {"on no element", kDxfUnitCm, 0, line + DxfText().Point(4, 5, 1, {{38, "1"}}).str(), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDxfFileReader r;
    r.m_unit = row.unit;
    r.m_options.customNotchSize = row.custom;
    EXPECT_EQ(DumpLines(Finished(r, Blocks({{"A", row.body}})).m_notchLines), row.notchLines);
  }
}

TEST(DxfPieceFinishTest, OutlineCopiesTextHeightsAndBoxes) {
  DxfText body;
  body.Text("inner", 0, 0, 1, 0).Circle(1, 0, 0, 5);
  CDxfFileReader r;
  r.m_unit = kDxfUnitMm;
  r.m_curveMode = 1;
  r.m_options.internalTexts = 1;
  r.m_options.fixedInternalHeight = 1;
  r.m_options.internalHeight = 0.5f;
  const CDxfBlockPiece& p = Finished(r, Blocks({{"A", body.str() + Polyline(1, "0", {{0, 0}, {9, 1}})}}));
  ASSERT_EQ(p.m_outlineCopies.size(), 1u);
  EXPECT_EQ(DumpVertices(*p.m_outlineCopies[0]), "(0,0) (9,1)");
  ASSERT_EQ(p.m_texts.size(), 1u);
  EXPECT_FLOAT_EQ(p.m_texts[0].height, 5.0f);  // 0.5 cm in millimetres
  EXPECT_EQ(Num(p.m_box.xmin) + " " + Num(p.m_box.ymin) + " " + Num(p.m_box.xmax) + " " + Num(p.m_box.ymax),
            "-5 -5 9 5");
  EXPECT_EQ(r.m_fileBox.xmax, 9);
}

namespace {

const char* kRules =
    "UNITS: METRIC\nNUMBER OF SIZES: 3\nSIZE LIST: S M L\nSAMPLE SIZE: M\n"
    "RULE: DELTA 12\n-1,-2\n0,0\n1,2\n"
    "RULE: DELTA 13\n4,4\n2,2\n"  // short of the last size
    "END\n";

std::string Sized(const char* piece, const char* size, const std::string& body) {
  DxfText t;
  t.Text((std::string("PIECE: ") + piece).c_str(), 0, 0, 1, 0).Text((std::string("SIZE: ") + size).c_str(), 0, 0,
                                                                     1, 0);
  return t.str() + body;
}

}  // namespace

TEST(DxfPieceFinishTest, GradedCopiesOfSamplePieces) {
  CDxfFileReader r;
  r.m_importType = kDxfImportAama;
  ReadDxf(r, Blocks({{"A", Sized("p1", "M", "")}, {"B", Sized("p2", "m", "")}}), kRules);
  std::vector<std::string> names;
  for (int i = 0; i < r.GetPieceCount(); ++i)
    names.push_back(r.GetPiece(i)->m_blockName.Str() + "/" + r.GetPiece(i)->m_sizeName.Str());
  EXPECT_EQ(names, (std::vector<std::string>{"A/M", "B/m", "p1S/S", "p1L/L", "p2S/S", "p2L/L"}));

  CDxfFileReader differing;
  differing.m_importType = kDxfImportAama;
  ReadDxf(differing, Blocks({{"A", Sized("p1", "M", "")}, {"B", Sized("p1", "L", "")}}), kRules);
  EXPECT_EQ(differing.GetPieceCount(), 2);
}

TEST(DxfPieceFinishTest, GradeRulesMoveMarkedPointsAndSpreadBetween) {
  struct Row {
    const char* name;
    std::string body;
    std::string small, large;  // the polyline of the S and L copies
  };
  DxfText mark12, mark13;
  mark12.Text("# 12", 10, 0, 1, 0);
  mark13.Text("#13", 0, 0, 1, 0);
  const Row rows[] = {
      // The corner at (10,0) moves by rule 12 (S: -1,-2; L: 1,2); (5,0) halfway from
      // the unmoved start moves a quarter of that; (10,10) after it has no rule and stays.
      {"corner with a rule", mark12.str() + Polyline(1, "0", {{0, 0}, {5, 0}, {10, 0}, {10, 10}}),
       "L1 (0,0) (4.75,-0.5) (9,-2) (10,10)", "L1 (0,0) (5.25,0.5) (11,2) (10,10)"},
      {"no marked vertex: unmoved", Polyline(1, "0", {{0, 0}, {5, 0}}), "L1 (0,0) (5,0)", "L1 (0,0) (5,0)"},
      // Only the first vertex of a closed outline moves: the spread from it to the last
      // (the same point) has no length and is left out. Rule 13 has no value for L:
      // there its point stays.
      {"closed outline moved at its start only",
       mark13.str() + Polyline(1, "1", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}),
       "L1 closed (2,2) (10,0) (10,10) (2,2)", "L1 closed (0,0) (10,0) (10,10) (0,0)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDxfFileReader r;
    r.m_importType = kDxfImportAama;
    ReadDxf(r, Blocks({{"A", Sized("p", "M", row.body)}}), kRules);
    ASSERT_EQ(r.GetPieceCount(), 3);
    EXPECT_EQ(DumpPolylines(*r.GetPiece(1)), row.small);
    EXPECT_EQ(DumpPolylines(*r.GetPiece(2)), row.large);
  }
}

TEST(DxfPieceFinishTest, SpreadingUsesSquaredDistancesWithinTheSpan) {
  struct Row {
    const char* name;
    float x;         // the inner vertex on the line from (0,0) to the end at (10,0)
    float endMove;   // the end's grading in x; the start is unmoved
    float expected;  // the inner vertex's grading in x
  };
  const Row rows[] = {
      // Halfway: a quarter of the difference of the two ends' offsets.
      {"halfway", 5, 4, 1},
      // Farther from the start than the end is (r = 1.78): it moves with the end, not
      // 0.78 cm against it.
      {"beyond the end", 13.34f, -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<DxfVertex> p = {{0, 0, 0}, {0, row.x, 0}, {0, 10, 0}};
    std::vector<DxfVertex> q = {{0, 0, 0}, {0, row.x, 0}, {0, 10 + row.endMove, 0}};
    CDxfFileReader::SpreadGrading(p, q, 0, 2);
    EXPECT_NEAR(q[1].x - row.x, row.expected, 1e-5);
    EXPECT_FLOAT_EQ(q[1].y, 0);
  }
}

// A notch on an outline edge without a rule of its own moves with its edge in every
// size, at the same share of the edge's length; one with its own rule moves by it.
TEST(DxfPieceFinishTest, NotchesMoveWithTheirGradedEdge) {
  DxfText labels;
  labels.Text("# 12", 10, 0, 1, 0).Text("#13", 10, 10, 1, 0);
  const std::string body = labels.str() + Polyline(1, "1", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}) +
                           DxfText().Point(4, 5, 0, {}).Point(4, 10, 5, {}).Point(4, 10, 10, {}).str();
  CDxfFileReader r;
  r.m_importType = kDxfImportAama;
  ReadDxf(r, Blocks({{"A", Sized("p", "M", body)}}), kRules);
  ASSERT_EQ(r.GetPieceCount(), 3);
  auto dump = [](const CDxfBlockPiece& p) {
    std::string s;
    for (const DxfNotchRecord& n : p.m_notches) s += "(" + Num(n.x) + "," + Num(n.y) + ")";
    return s;
  };
  // S: (10,0) by (-1,-2), (10,10) by 13's (4,4) less the sample's (2,2).
  EXPECT_EQ(dump(*r.GetPiece(1)), "(4.5,-1)(10.5,5)(12,12)");
  // L: rule 13 has no L value and does not move; (10,0) by (1,2).
  EXPECT_EQ(dump(*r.GetPiece(2)), "(5.5,1)(10.5,6)(10,10)");
  ASSERT_EQ(r.ImportNotes().size(), 1u);
  EXPECT_NE(r.ImportNotes()[0].Find("rule 13 holds 2 of the 3 sizes"), -1) << r.ImportNotes()[0].Str();
}

TEST(DxfPieceFinishTest, RecordCopyClearAndBounds) {
  CDxfBlockPiece source;
  source.m_pieceName = "front";
  source.m_matchValue = 7;
  auto line = std::make_unique<DxfPolyline>();
  line->layer = 14;
  line->dashed = 1;
  line->closed = 1;
  line->vertices = {{0, 1, 2}, {3, 4, 5}};
  source.m_polylines.push_back(std::move(line));
  source.m_outlineCopies.push_back(std::make_unique<DxfPolyline>());
  source.m_lines.push_back({1, 0, 0, 0, 1, 1});

  source = source;  // assigned to itself: unchanged
  EXPECT_EQ(DumpPolylines(source), "L14 closed (1,2) (4,5)");

  auto copy = std::make_unique<CDxfBlockPiece>();
  copy->m_matchValue = 3;
  copy->m_arcs.push_back({});
  {
    auto temp = std::make_unique<CDxfBlockPiece>();
    *temp = source;
    *copy = *temp;
  }  // the source of the copy is gone; the copy keeps its own polylines
  EXPECT_EQ(DumpPolylines(*copy), "L14 closed (1,2) (4,5)");
  EXPECT_EQ(copy->m_polylines[0]->dashed, 1);
  EXPECT_EQ(copy->m_outlineCopies.size(), 1u);
  EXPECT_TRUE(copy->m_arcs.empty());
  EXPECT_EQ(copy->m_matchValue, 3);  // the target keeps its own match value
  EXPECT_NE(copy->m_polylines[0].get(), source.m_polylines[0].get());

  *copy = CDxfBlockPiece();  // an empty copy empties the target
  EXPECT_TRUE(copy->m_polylines.empty());
  EXPECT_TRUE(copy->m_lines.empty());
  EXPECT_TRUE(copy->m_pieceName.IsEmpty());

  source.m_notchLines.push_back({});
  source.ClearDerivedLists();
  EXPECT_TRUE(source.m_outlineCopies.empty());
  EXPECT_TRUE(source.m_notchLines.empty());
  EXPECT_EQ(source.m_polylines.size(), 1u);
  EXPECT_EQ(source.m_lines.size(), 1u);

  CDxfBlockPiece circle;
  circle.ComputeBounds();
  EXPECT_TRUE(circle.m_box.IsEmpty());
  circle.m_arcs.push_back({1, 0, 0, 0, 5, 10, 20});
  circle.m_derived2.push_back(std::make_unique<DxfPolyline>());
  circle.m_derived2[0]->vertices = {{0, 50, 50}};  // derived polylines do not count
  circle.ComputeBounds();
  EXPECT_EQ(circle.m_box.xmin, -5);
  EXPECT_EQ(circle.m_box.ymin, -5);
  EXPECT_EQ(circle.m_box.xmax, 5);
  EXPECT_EQ(circle.m_box.ymax, 5);
}

TEST(DxfPieceFinishTest, VertexAngles) {
  struct Row {
    float p[6];
    double angle;
  };
  const double pi = std::acos(-1.0);
  const Row rows[] = {
      {{0, 0, 1, 0, 2, 0}, pi},
      {{0, 0, 1, 0, 1, 1}, pi / 2},
      {{0, 0, 1, 0, 1, -1}, pi / 2},
      {{0, 0, 1, 0, 0, 0}, 0},
      {{1, 0, 1, 0, 2, 0}, 0},  // a neighbour on the vertex
      {{0, 0, 1e-4f, 0, 3e7f, 0}, pi},  // rounding beyond -1 is held at -1
  };
  for (const Row& row : rows) {
    const double a = GetVertexAngle(row.p[0], row.p[1], row.p[2], row.p[3], row.p[4], row.p[5]);
    EXPECT_FALSE(std::isnan(a));
    EXPECT_NEAR(a, row.angle, 1e-6);
  }
}
