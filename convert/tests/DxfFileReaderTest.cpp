// The import program's DXF reader: entities, the read of a whole file, the companion,
// header and piece texts, and where it reads otherwise than the studio's reader.
#include "convert/DxfFileReader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "convert/tests/DxfReaderTestKit.h"
#include "exchange/GradeRuleFile.h"
#include "platform/sys/MessageBox.h"
#include "testkit/TempProgramFolder.h"

namespace {

// A BLOCK "P" holding `body`, and the file's end.
std::string InBlock(const std::string& body, const std::string& header = std::string()) {
  DxfText t;
  t.Section("ENTITIES");
  std::string s = t.str() + header + "0\nENDSEC\n";
  DxfText b;
  b.Section("BLOCKS").Block("P");
  return s + b.str() + body + "0\nENDBLK\n0\nENDSEC\n0\nEOF\n";
}

std::string PolylineText(const char* flag, std::initializer_list<std::pair<float, float>> points,
                         const char* comment = nullptr) {
  DxfText t;
  t.Polyline(1, flag);
  for (const auto& [x, y] : points) t.Vertex(x, y, comment);
  return t.SeqEnd().str();
}

const char* kRules =
    "UNITS: ENGLISH\nNUMBER OF SIZES: 3\nSIZE LIST: S M L\nSAMPLE SIZE: M\n"
    "RULE: DELTA 12\n-1,-2\n0,0\n1,2\nEND\n";

}  // namespace

TEST(DxfFileReaderTest, ClosedPolylinesAndShortOnes) {
  struct Row {
    const char* name;
    std::string body;
    std::string polylines;
  };
  const Row rows[] = {
      {"last vertex 0.05 from the first: no closing vertex",
       PolylineText("1", {{0, 0}, {10, 0}, {10, 10}, {0.05f, 0}}), "L1 closed (0,0) (10,0) (10,10) (0.05,0)"},
      {"0.2 from the first: the first is repeated", PolylineText("1", {{0, 0}, {10, 0}, {10, 10}, {0.2f, 0}}),
       "L1 closed (0,0) (10,0) (10,10) (0.2,0) (0,0)"},
      // Group 70 is a bit set; 129 has the closed bit.
      {"flag 129 is closed", PolylineText("129", {{0, 0}, {10, 0}, {10, 10}}),
       "L1 closed (0,0) (10,0) (10,10) (0,0)"},
      {"open", PolylineText("0", {{0, 0}, {10, 0}}), "L1 (0,0) (10,0)"},
      {"one vertex adds nothing and the block goes on",
       PolylineText("0", {{3, 3}}) + PolylineText("0", {{0, 0}, {1, 1}}), "L1 (0,0) (1,1)"},
      {"bulges read as straight segments",
       DxfText().Polyline(1, "0").Raw({{0, "VERTEX"}, {10, "0"}, {20, "0"}, {42, "1"}, {0, "VERTEX"}, {10, "4"},
                                       {20, "0"}}).SeqEnd().str(),
       "L1 (0,0) (4,0)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDxfFileReader r;
    r.m_importType = kDxfImportAama;
    ReadDxf(r, InBlock(row.body));
    ASSERT_EQ(r.GetPieceCount(), 1);
    EXPECT_EQ(DumpPolylines(*r.GetPiece(0)), row.polylines);
  }
}

TEST(DxfFileReaderTest, VertexCommentsGiveLayerKindAndTheFlavour) {
  struct Row {
    const char* name;
    int16_t type;
    const char* comment;
    int32_t layer;
    int16_t kind;
    int16_t typeAfter;
  };
  const Row rows[] = {
      {"layer and point kind", kDxfImportAuto, "3,2", 3, 2, kDxfImportTiip},
      {"no comma changes nothing", kDxfImportAuto, "3", 1, 0, kDxfImportAuto},
      {"a letter is no kind", kDxfImportTiip, "3, x", 3, 0, kDxfImportTiip},
      // Only TIIP and automatic imports read vertex comments.
      {"AAMA ignores them", kDxfImportAama, "3,2", 1, 0, kDxfImportAama},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDxfFileReader r;
    r.m_importType = row.type;
    ReadDxf(r, InBlock(PolylineText("0", {{0, 0}, {5, 0}}, row.comment)));
    ASSERT_EQ(r.GetPieceCount(), 1);
    ASSERT_EQ(r.GetPiece(0)->m_polylines.size(), 1u);
    const DxfPolyline& line = *r.GetPiece(0)->m_polylines[0];
    EXPECT_EQ(line.layer, row.layer);
    EXPECT_EQ(line.vertices[0].kind, row.kind);
    EXPECT_EQ(r.m_importType, row.typeAfter);
    EXPECT_EQ(r.m_curvePoints, row.kind != 0 ? 1 : 0);
  }
}

TEST(DxfFileReaderTest, CoincidentCurvePointsAreThinnedTurnPointsKept) {
  struct Row {
    const char* name;
    const char* second;
    size_t vertices;
  };
  // The thinned kind is the curve-point layer's number (3), the kept one the turn
  // point layer's (2).
  const Row rows[] = {{"curve point on its neighbour", "1,3", 3}, {"turn point on its neighbour", "1,2", 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DxfText t;
    t.Polyline(1, "0").Vertex(0, 0, "1,2").Vertex(5, 5, "1,2").Vertex(5.005f, 5, row.second).Vertex(10, 0, "1,2");
    CDxfFileReader r;
    ReadDxf(r, InBlock(t.SeqEnd().str()));
    ASSERT_EQ(r.GetPiece(0)->m_polylines.size(), 1u);
    EXPECT_EQ(r.GetPiece(0)->m_polylines[0]->vertices.size(), row.vertices);
  }
}

TEST(DxfFileReaderTest, GrainLinesByFlavour) {
  struct Row {
    const char* name;
    int16_t type;
    std::string line;
    int16_t grain;
    int32_t layer;
  };
  const Row rows[] = {
      {"AAMA layer 7", kDxfImportAama, DxfText().Line(7, 0, 0, 10, 4).str(), 1, 7},
      {"AAMA layer 8", kDxfImportAama, DxfText().Line(8, 0, 0, 10, 4).str(), 0, 8},
      // In TIIP the group 8 layer is not read; the comment gives it, 3 the TIIP grain line.
      {"TIIP group 8 ignored", kDxfImportTiip, DxfText().Line(7, 0, 0, 10, 4).str(), 0, 8},
      {"TIIP comment", kDxfImportTiip, DxfText().Line(7, 0, 0, 10, 4).Group(999, "3,").str(), 1, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDxfFileReader r;
    r.m_importType = row.type;
    ReadDxf(r, InBlock(row.line));
    const CDxfBlockPiece& p = *r.GetPiece(0);
    ASSERT_EQ(p.m_lines.size(), 1u);  // a grain line stays a line
    EXPECT_EQ(p.m_lines[0].layer, row.layer);
    EXPECT_EQ(p.m_grainMark, row.grain);
    if (row.grain) EXPECT_EQ(Num(p.m_grainX) + "," + Num(p.m_grainY), "5,2");
  }
}

TEST(DxfFileReaderTest, PointsCirclesAndInserts) {
  DxfText header;
  header.Raw({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "10"}, {20, "10"}, {0, "ENDSEC"}});
  DxfText entities;
  entities.Section("ENTITIES").Insert("P", 110, 60, 30).EndSection();
  DxfText block;
  block.Section("BLOCKS").Block("P").Point(4, 2, 3, {{38, "0.5"}, {39, "0.1"}, {50, "45"}}).Point(2, 7, 8, {})
      .Point(3, 1, 1, {}).Circle(1, 0, 0, 5).EndBlock().EndSection();
  CDxfFileReader r;
  r.m_importType = kDxfImportAama;
  ReadDxf(r, header.str() + entities.str() + block.Eof());
  ASSERT_EQ(r.GetPieceCount(), 1);
  const CDxfBlockPiece& p = *r.GetPiece(0);
  ASSERT_EQ(p.m_notches.size(), 1u);  // the notch layer's point is a notch and a point
  EXPECT_EQ(Num(p.m_notches[0].x) + "," + Num(p.m_notches[0].y), "2,3");
  EXPECT_FLOAT_EQ(p.m_notches[0].depth, 0.5f);
  EXPECT_FLOAT_EQ(p.m_notches[0].width, 0.1f);
  EXPECT_FLOAT_EQ(p.m_notches[0].angle, 45.0f);
  EXPECT_EQ(p.m_points.size(), 3u);
  ASSERT_EQ(p.m_turnPoints.size(), 1u);
  EXPECT_EQ(r.m_curvePoints, 1);  // the point on the curve-point layer
  ASSERT_EQ(p.m_arcs.size(), 1u);
  EXPECT_EQ(p.m_arcs[0].startAngle, 0.0f);
  EXPECT_EQ(p.m_arcs[0].endAngle, 360.0f);
  ASSERT_EQ(r.EntitiesPiece().m_inserts.size(), 1u);
  EXPECT_EQ(Num(r.EntitiesPiece().m_inserts[0].x) + "," + Num(r.EntitiesPiece().m_inserts[0].y), "100,50");
}

TEST(DxfFileReaderTest, TheFileLoop) {
  struct Row {
    const char* name;
    std::string text;
    int pieces;
    int32_t cutShortAt;
  };
  DxfText block;
  block.Section("BLOCKS").Block("P").Line(1, 0, 0, 1, 1);
  const std::string entitiesOnly = DxfText().Section("ENTITIES").Line(1, 0, 0, 1, 1).EndSection().Eof();
  const Row rows[] = {
      {"ENTITIES only: no piece", entitiesOnly, 0, 0},
      {"eof in lower case ends the file", "0\neof\n" + block.Eof(), 0, 0},
      // The last line counts without its line end, so the EOF is seen.
      {"EOF without a line end", block.str() + "0\nENDBLK\n0\nEOF", 1, 0},
      // The caller learns the line where the file ended, and refuses the read; the
      // block, empty since its line was cut, is no piece.
      {"cut inside a block", block.str(), 0, 24},
      {"cut inside a block after a whole entity", block.str() + "0\nPOINT\n10\n1\n20\n1\n0\nPOINT\n10\n2", 1, 34},
      {"empty line between code and value",
       "0\n\nSECTION\n2\nBLOCKS\n0\n\nBLOCK\n2\nP\n0\nPOINT\n10\n1\n0\nENDBLK\n0\nEOF\n", 1, 0},
      // An empty value (as writers give a block's group 1) is a value: the code after it
      // is not taken in its place.
      {"empty value before the next code",
       "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n1\n\n0\nPOINT\n0\nENDBLK\n0\nBLOCK\n0\nPOINT\n0\nENDBLK\n0\nEOF\n", 2, 0},
      // Layout blocks and blocks with nothing in them are no pieces.
      {"layout and empty blocks",
       "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\n$MODEL_SPACE\n0\nENDBLK\n0\nBLOCK\n2\n*Paper_Space\n0\nPOINT\n0\nENDBLK\n"
       "0\nBLOCK\n2\n$Layout\n0\nPOINT\n0\nENDBLK\n0\nBLOCK\n2\nE\n0\nENDBLK\n0\nBLOCK\n2\nP\n0\nPOINT\n0\nENDBLK\n0\nEOF\n",
       1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDxfFileReader r;
    ReadDxf(r, row.text);
    EXPECT_EQ(r.GetPieceCount(), row.pieces);
    EXPECT_EQ(r.CutShortAt(), row.cutShortAt);
  }
  CDxfFileReader r;
  ReadDxf(r, "0\n\nSECTION\n2\nBLOCKS\n0\n\nBLOCK\n2\nP\n0\nPOINT\n0\nENDBLK\n0\nEOF\n");
  ASSERT_EQ(r.GetPieceCount(), 1);
  EXPECT_EQ(r.GetPiece(0)->m_blockName, "P");
  EXPECT_EQ(r.GetPiece(1), nullptr);
  EXPECT_EQ(r.GetPiece(-1), nullptr);
}

TEST(DxfFileReaderTest, HeaderTexts) {
  struct Row {
    const char* name;
    std::string texts;
    bool companion;
    std::string sample;
    int16_t unit;
  };
  const Row rows[] = {
      {"sample size", DxfText().Text("SAMPLE SIZE: 38", 0, 0, 1, 0).str(), false, "38", kDxfUnitAuto},
      {"the companion's sample rules", DxfText().Text("SAMPLE SIZE: 38", 0, 0, 1, 0).str(), true, "M", kDxfUnitInch},
      {"UNITS ENGLISH", DxfText().Text("UNITS: ENGLISH  ", 0, 0, 1, 0).str(), false, "", kDxfUnitInch},
      {"UNITS METRIC stays undecided", DxfText().Text("UNITS: METRIC", 0, 0, 1, 0).str(), false, "", kDxfUnitAuto},
      // Header texts are read also after a plain entity.
      {"after an entity",
       DxfText().Line(1, 0, 0, 1, 1).Text("free", 0, 0, 1, 0).Text("SAMPLE: 40", 0, 0, 1, 0).str(), false, "40",
       kDxfUnitAuto},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDxfFileReader r;
    ReadDxf(r, InBlock("", row.texts), row.companion ? kRules : "");
    EXPECT_EQ(r.m_sampleSize, row.sample.c_str());
    EXPECT_EQ(r.m_unit, row.unit);
  }
  CDxfFileReader r;
  ReadDxf(r, InBlock("", DxfText().Text("AUTHOR: ann ", 0, 0, 1, 0).Text("STYLE: coat", 0, 0, 1, 0)
                             .Text("CREATION DATE: 2026-12/29", 0, 0, 1, 0).str()));
  EXPECT_EQ(r.m_author, "ann");
  EXPECT_EQ(r.m_styleName, "coat");
  EXPECT_EQ(r.m_creationDate[0], 2026);
  EXPECT_EQ(r.m_creationDate[1], 12);
  EXPECT_EQ(r.m_creationDate[2], 29);
}

TEST(DxfFileReaderTest, PieceTexts) {
  DxfText t;
  t.Text("PIECE NAME: front", 1, 1, 2.5f, 90).Text("SAMPLE SIZE: 38", 0, 0, 1, 0).Text("QUANTITY: 2", 0, 0, 1, 0)
      .Text("  ## 12", 4, 5, 1, 0).Text("NM", 0, 0, 1, 0).Text("pocket", 3, 3, 1, 0).Text("note: lining", 0, 0, 1, 0);
  struct Row {
    int16_t internal;
    size_t texts;
  };
  for (const Row row : {Row{0, 0}, Row{1, 2}}) {
    SCOPED_TRACE(row.internal);
    CDxfFileReader r;
    r.m_options.internalTexts = row.internal;
    ReadDxf(r, InBlock(t.str()));
    const CDxfBlockPiece& p = *r.GetPiece(0);
    EXPECT_EQ(p.m_pieceName, "front");
    EXPECT_FLOAT_EQ(p.m_nameTextHeight, 2.5f);
    EXPECT_EQ(p.m_sizeName, "38");
    EXPECT_EQ(p.m_quantity, 2);
    ASSERT_EQ(p.m_ruleLabels.size(), 1u);  // kept whatever the option
    EXPECT_EQ(p.m_ruleLabels[0].text, "12");
    EXPECT_FLOAT_EQ(p.m_ruleLabels[0].x, 4);
    ASSERT_EQ(p.m_texts.size(), row.texts);
    if (row.texts) {
      EXPECT_EQ(p.m_texts[0].text, "pocket");
      EXPECT_EQ(p.m_texts[1].text, "lining");
    }
  }
}

TEST(DxfFileReaderTest, Utf8TextsBecomeGbk) {
  // "中" in UTF-8 is E4 B8 AD, in GBK D6 D0; its trail byte must not swallow the line end.
  DxfText t;
  t.Text("PIECE: \xE4\xB8\xAD", 0, 0, 1, 0).Text("SIZE: M", 0, 0, 1, 0);
  for (int16_t encoding : {0, 1}) {
    CDxfFileReader r;
    r.m_options.encoding = encoding;
    ReadDxf(r, InBlock(t.str()));
    const CDxfBlockPiece& p = *r.GetPiece(0);
    EXPECT_EQ(p.m_pieceName, encoding ? "\xD6\xD0" : "\xE4\xB8\xAD");
    EXPECT_EQ(p.m_sizeName, "M");
  }
}

TEST(DxfFileReaderTest, ASecondReadKeepsNothingOfTheFirst) {
  DxfText first;
  first.Section("ENTITIES").Insert("P", 5, 5, 0).Text("SAMPLE: 38", 0, 0, 1, 0).EndSection();
  CDxfFileReader r;
  ReadDxf(r, first.Eof(), kRules);
  ASSERT_EQ(r.EntitiesPiece().m_inserts.size(), 1u);
  EXPECT_EQ(r.m_ruleCompanion, 1);
  ReadDxf(r, InBlock(""));
  EXPECT_TRUE(r.EntitiesPiece().m_inserts.empty());
  EXPECT_TRUE(r.m_sampleSize.IsEmpty());
  EXPECT_EQ(r.m_ruleCompanion, 0);
  EXPECT_TRUE(r.RuleReader().m_sizeNames.empty());
}

// What a read passes over or cannot grade is named, one note each, for the message
// after the import: entities no reader takes with their count and pieces (the
// drawing outside the pieces too), and why the sizes were not graded.
TEST(DxfFileReaderTest, WhatTheReadPassesOverOrCannotGradeIsNamed) {
  auto piece = [](const char* block, const char* name, const char* size, const std::string& body) {
    DxfText t;
    t.Block(block).Text((std::string("PIECE: ") + name).c_str(), 0, 0, 1, 0).Text((std::string("SIZE: ") + size).c_str(), 0, 0, 1, 0);
    return t.str() + body + "0\nENDBLK\n";
  };
  auto file = [](const std::string& blocks, const std::string& entities = std::string()) {
    return DxfText().Section("ENTITIES").str() + entities + "0\nENDSEC\n" + DxfText().Section("BLOCKS").str() + blocks +
           "0\nENDSEC\n0\nEOF\n";
  };
  const std::string lw = "0\nLWPOLYLINE\n8\n1\n90\n2\n10\n0\n20\n0\n10\n5\n20\n5\n";
  const std::string square = DxfText().Polyline(1, "1").Vertex(0, 0).Vertex(5, 0).Vertex(5, 5).Vertex(0, 5).SeqEnd().str();
  struct Row {
    const char* name;
    std::string dxf, rules;
    std::vector<std::string> notes;
  };
  const Row rows[] = {
      {"entities no reader takes",
       file(piece("F", "Front", "M", lw + square) +
                piece("B", "Back", "M", lw + "0\nSPLINE\n8\n1\n0\nELLIPSE\n8\n1\n0\nINSERT\n2\nF\n0\nSPLINE\n8\n1\n"),
            lw),
       "",
       {"3 LWPOLYLINE passed over (not read) in Front, Back, the drawing outside the pieces",
        "2 SPLINE passed over (not read) in Back", "1 ELLIPSE passed over (not read) in Back",
        "1 INSERT passed over (not read) in Back"}},
      {"graded whole", file(piece("F", "Front", "M", square)), kRules, {}},
      {"sample not among the rule file's sizes", file(piece("F", "Front", "Q", square)),
       "NUMBER OF SIZES: 2\nSIZE LIST: S M\nSAMPLE SIZE: Q\nEND\n",
       {"the sizes are not graded: the sample size \"Q\" is not among the 2 sizes of the rule file"}},
      {"a piece of another size", file(piece("F", "Front", "M", square) + piece("B", "Back", "XL", square)), kRules,
       {"the sizes are not graded: piece Back (block B) is of size \"XL\", not the sample size \"M\""}},
      {"a file with its sizes", file(piece("F", "Front", "M", square) + piece("G", "Front", "L", square)), kRules, {}},
      {"rule file cut inside a rule", file(piece("F", "Front", "M", square)),
       "NUMBER OF SIZES: 2\nSIZE LIST: S M\nSAMPLE SIZE: M\nRULE: DELTA 1\n1,1\n",
       {"the rule file beside it was not used (the rule file ends inside rule 1): the sizes are not graded"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MessageBoxHook::Reset();
    CDxfFileReader r;
    r.m_importType = kDxfImportAuto;
    ReadDxf(r, row.dxf, row.rules);
    std::vector<std::string> notes;
    for (const CString& n : r.ImportNotes()) notes.push_back(n.Str());
    EXPECT_EQ(notes, row.notes);
  }
}

TEST(DxfFileReaderTest, CompanionPaths) {
  struct Row {
    const char* path;
    const char* companion;
  };
  const Row rows[] = {
      {"/d/A.dxf", "/d/A.Rul"},
      {"/d/a.DXF.dxf", "/d/a.Rul.Rul"},
      {"/d/b.aam", "/d/b.rul"},
      {"/d/plain", "/d/plain.rul"},
  };
  for (const Row& row : rows) EXPECT_EQ(DxfRuleCompanionPath(row.path), row.companion) << row.path;

  TempProgramFolder dir(TempProgramFolder::kEmpty);
  ASSERT_TRUE(dir.Ok());
  ASSERT_TRUE(dir.Write("A.dxf", InBlock(DxfText().Text("SIZE: M", 0, 0, 1, 0).str())));
  ASSERT_TRUE(dir.Write("a.rul", kRules));
  EXPECT_EQ(DxfRuleCompanionPath((dir / "A.dxf").c_str()), (dir / "a.rul").c_str());
  // Automatic type with a companion: AAMA, and the pieces are graded.
  CDxfFileReader r;
  r.ClearPieces();
  EXPECT_EQ(r.Read((dir / "A.dxf").c_str()), 0);
  EXPECT_EQ(r.m_importType, kDxfImportAama);
  EXPECT_EQ(r.m_unit, kDxfUnitInch);
  EXPECT_EQ(r.m_ruleCompanion, 1);
  EXPECT_EQ(r.GetPieceCount(), 3);

  // A file named as a companion is not read as its own.
  ASSERT_TRUE(dir.Write("B.rul", InBlock(DxfText().Point(1, 0, 0, {}).str())));
  CDxfFileReader own;
  own.ClearPieces();
  EXPECT_EQ(own.Read((dir / "B.rul").c_str()), 0);
  EXPECT_EQ(own.m_ruleCompanion, 0);
  EXPECT_EQ(own.GetPieceCount(), 1);
}

TEST(DxfFileReaderTest, FilesThatCannotBeReadAreFailures) {
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  TempProgramFolder dir(TempProgramFolder::kEmpty);
  ASSERT_TRUE(dir.Ok());
  CDxfFileReader r;
  EXPECT_EQ(r.Read((dir / "missing.dxf").c_str()), 1);
  ASSERT_EQ(mkdir((dir / "folder.dxf").c_str(), 0755), 0);
  EXPECT_EQ(r.Read((dir / "folder.dxf").c_str()), -1);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 2);
  EXPECT_EQ(r.GetPieceCount(), 0);
}

TEST(DxfFileReaderTest, OneFileReadByTheStudiosReaderAndThisOne) {
  // ENTITIES with a plain entity before a header text, then a BLOCK cut short.
  DxfText t;
  t.Section("ENTITIES").Line(1, 0, 0, 1, 1).Text("SAMPLE: 40", 0, 0, 1, 0).EndSection();
  t.Section("BLOCKS").Block("P").Text("SAMPLE SIZE: 38", 0, 0, 1, 0).Text("free", 0, 0, 1, 0).Point(3, 1, 1, {})
      .Line(5, 0, 0, 2, 2).Line(7, 0, 0, 4, 0).Line(8, 0, 0, 2, 2);  // the file ends inside this last LINE
  const std::string& dxf = t.str();
  CDxfReader studio;
  studio.ReadBytes(reinterpret_cast<const uint8_t*>(dxf.data()), dxf.size());
  EXPECT_TRUE(studio.m_sampleSize.IsEmpty());  // its header texts end at the first plain entity
  EXPECT_TRUE(studio.m_blocks.empty());        // and a block cut short is dropped

  CDxfFileReader r;
  r.m_importType = kDxfImportAama;
  ReadDxf(r, dxf);
  EXPECT_EQ(r.m_sampleSize, "40");
  ASSERT_EQ(r.GetPieceCount(), 1);
  const CDxfBlockPiece& p = *r.GetPiece(0);
  EXPECT_EQ(p.m_sizeName, "38");
  EXPECT_TRUE(p.m_texts.empty());  // free texts only with the internal-texts option
  EXPECT_EQ(p.m_lines.size(), 2u);  // the LINE cut short is not kept
  EXPECT_EQ(p.m_gradeReference.flag, -1);  // layer 5 is no grade reference here
  EXPECT_EQ(p.m_grainMark, 1);
  EXPECT_EQ(r.m_curvePoints, 1);
  EXPECT_GT(r.CutShortAt(), 0);
}

// A piece file written by ezdxf (a test-only dependency, run with Debian's own python3):
// its R12 groups read, the half unfolded, placed by its INSERT and notched.
TEST(DxfFileReaderTest, AHalfPieceWrittenByEzdxf) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "python3-ezdxf is not installed";
  }
  TempProgramFolder dir(TempProgramFolder::kEmpty);
  ASSERT_TRUE(dir.Ok());
  const std::string command = "timeout 120 /usr/bin/python3 " + std::string(VK_TEST_SOURCE_DIR) +
                              "/tests/ezdxf_piece.py " + (dir / "half.dxf");
  ASSERT_EQ(std::system(command.c_str()), 0) << "ezdxf (python3-ezdxf) is needed: " << command;
  CDxfFileReader r;
  r.m_importType = kDxfImportAama;
  r.m_unit = kDxfUnitCm;
  r.m_options.customNotchSize = 1;
  r.ClearPieces();
  ASSERT_EQ(r.Read((dir / "half.dxf").c_str()), 0);
  EXPECT_EQ(r.CutShortAt(), 0);
  // ezdxf writes the two layout blocks before the piece's: they are no pieces.
  ASSERT_EQ(r.GetPieceCount(), 1);
  r.FinishPieces();
  const CDxfBlockPiece& p = *r.GetPiece(0);
  EXPECT_EQ(p.m_pieceName, "front");
  EXPECT_FLOAT_EQ(p.m_nameTextHeight, 0.5f);
  EXPECT_EQ(p.m_sizeName, "M");
  EXPECT_EQ(DumpPolylines(p), "L1 closed (5,0) (0,0) (-5,0) (-5,10) (0,10) (5,10) (5,0)");
  // ezdxf writes extents of 1e20 (not computed): no origin to take off.
  EXPECT_EQ(Num(p.m_insertX) + "," + Num(p.m_insertY), "30,40");
  // The notch at (5,4) and its image at (-5,4), each square to the outline, 1 cm long.
  EXPECT_EQ(DumpLines(p.m_notchLines), "L0 (-5,4)-(-4,4) | L0 (5,4)-(4,4)");
}
