// Piece files: sizes and piece names, the size table, rule-file sizes, placement,
// vertex kinds, piece attributes, notches, texts and mirroring; an export read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <map>

#include "base/RecordLayout.h"
#include "exchange/AamaWriter.h"
#include "exchange/tests/DxfImportTestKit.h"
#include "exchange/tests/DxfTestText.h"
#include "exchange/tests/ExportFixture.h"
#include "pattern/LabeledTable.h"
#include "testkit/PatternSamples.h"

namespace {

// Runs the DXF importer on piece files, some from the data folder and others built in memory, and
// compares the resulting pattern with expected values. A size in the DXF becomes a piece of the
// pattern's table, and a DXF piece such as FRONT becomes a layer within it, which is why the
// helpers look up sizes by piece name. Parameters reach the importer through a scoped parameter
// object and not through a call, so it is set up before the import. The last test goes the other
// way round: it exports a pattern, imports the file and compares point counts.
const std::string kData = std::string(VK_TEST_SOURCE_DIR) + "/tests/data/";

// Returns the names in table order, which the tests compare as well; table positions count from 1.
// After an import these are the size names.
std::vector<std::string> PieceNames(const CPatternData& p) {
  std::vector<std::string> names;
  for (int i = 1; i <= p.GetPieceTable().GetPieceCount(); ++i) {
    CString name;
    p.GetPieceTable().GetPieceNameAt(i, name);
    names.push_back(name.Str());
  }
  return names;
}

// Collects the row labels from top to bottom, so a comparison checks order as well as content.
std::vector<std::string> SizeTableRows(const CPatternData& p) {
  CLabeledTable table;
  p.GetSizeTable(table);
  int rows = 0, columns = 0;
  table.GetSize(&rows, &columns);
  std::vector<std::string> labels;
  for (int r = 1; r <= rows; ++r) {
    char* block = nullptr;
    int size = 0;
    table.GetRowLabel(r, &size, &block);
    labels.emplace_back(block ? block : "");
    // The label block belongs to the caller, so it is released once its text has been copied. A
    // null block was turned into an empty label above.
    FreeMem(block);
  }
  return labels;
}

// A folder of its own for a copy of a fixture and its rule file.
struct ScratchFolder {
  // The process id keeps test programs running side by side apart. Within one process the path is
  // the same each time, so two of these must not be alive at once.
  ScratchFolder() : path(std::filesystem::temp_directory_path() / ("dxf_import_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() { std::filesystem::remove_all(path); }
  std::filesystem::path path;
};

// A block of one piece in one size: a closed rectangle, name and size texts.
DxfText& SimpleBlock(DxfText& t, const char* block, const char* piece, const char* size, float w) {
  // The two texts carry the piece and size names that the importer reads. The outline is w wide
  // and 10 high, and the builder is returned so that calls can be chained.
  return t.Block(block)
      .Text((std::string("PIECE: ") + piece).c_str(), 1, 1, 1, 0)
      .Text((std::string("SIZE: ") + size).c_str(), 1, 2, 1, 0)
      .Polyline(1, "1")
      .Vertex(0, 0)
      .Vertex(w, 0)
      .Vertex(w, 10)
      .Vertex(0, 10)
      .SeqEnd()
      .EndBlock();
}

// Gives the id of the first piece with this name, or 0 when there is none, so a misspelt size
// shows up as a piece without the expected elements.
int32_t PieceIdOf(const CPatternData& p, const char* name) {
  for (int i = 1; i <= p.GetPieceTable().GetPieceCount(); ++i) {
    CString n;
    p.GetPieceTable().GetPieceNameAt(i, n);
    if (n == name) return p.GetPieceTable().GetPieceIdAt(i);
  }
  return 0;
}

}  // namespace

TEST(DxfImportBlocksTest, FrontAndBackInThreeSizes) {
  // The message hook is shared between tests; without the reset an earlier message would spoil the
  // count of 0 expected below.
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  TestPattern pattern;
  CDxfImporter importer;
  ASSERT_TRUE(importer.ImportFile((kData + "front_back_sml.dxf").c_str(), pattern));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  EXPECT_EQ(PieceNames(pattern), (std::vector<std::string>{"S", "M", "L"}));
  // The sample size becomes the current piece although it is second in the table.
  EXPECT_EQ(pattern.GetPieceTable().GetCurrentPiece(), PieceIdOf(pattern, "M"));
  EXPECT_EQ(SizeTableRows(pattern), (std::vector<std::string>{"S", "M", "L"}));
  EXPECT_EQ(importer.m_styleName.Str(), "JACKET");
  // Both blocks of a size land in one piece on layers of their own, so the counts below are twice
  // those of a single block.
  for (const char* size : {"S", "M", "L"}) {
    SCOPED_TRACE(size);
    const auto rows = PieceElements(pattern, PieceIdOf(pattern, size));
    CIntArray layers;
    pattern.GetPieceLayerNumbers(PieceIdOf(pattern, size), layers);
    ASSERT_EQ(layers.GetSize(), 2);
    EXPECT_EQ(layers.GetAt(0), 2);  // FRONT
    EXPECT_EQ(layers.GetAt(1), 3);  // BACK
    // Per block: attributes, one text, the outline as three lines and a curve
    // (corners are turn points, the top two curve points), a notch, a drill.
    EXPECT_EQ(CountType(rows, kGeomPieceInfo), 2);
    EXPECT_EQ(CountType(rows, kGeomText), 2);
    EXPECT_EQ(CountType(rows, kGeomLine), 2 * 3);
    EXPECT_EQ(CountType(rows, kGeomSmoothCurve), 2);
    EXPECT_EQ(CountType(rows, kGeomTwoArmMark), 2);
    EXPECT_EQ(CountType(rows, kGeomSymbol), 2);
    for (const ElementRow& r : rows)
      if (r.type == kGeomPieceInfo) {
        // The record is raw bytes; its name fields are read as zero-terminated strings at their
        // offsets.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.record[PieceRec::kSizeName])), size);
        EXPECT_EQ(RecI16(r.record.data(), PieceRec::kItemNumbers), 2);  // the quantity
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.record[PieceRec::kItemNames])), "SHELL");
      }
  }
}

// The DXF holds size M alone and the rule file lists three. When the sizes are taken over, S and L
// appear as pieces without elements, and M keeps its shapes.
TEST(DxfImportBlocksTest, OneSizeFileWithARuleFile) {
  struct Row {
    const char* name;
    const char* sizeList;
    bool keepOneSize;
    std::vector<std::string> pieces;
  };
  const Row rows[] = {
      {"rule sizes taken", "S M L", false, {"S", "M", "L"}},
      {"kept for a preview", "S M L", true, {"M"}},
      // The rule file spells the size otherwise: the DXF's size stays, with its pieces.
      {"rule file spells it otherwise", "s m l", false, {"M"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Built anew for each row: copy_file fails when its target exists, so the previous row's
    // folder must be gone first.
    ScratchFolder dir;
    std::filesystem::copy_file(kData + "front_back_m.dxf", dir.path / "jacket.dxf");
    // The rule file has the stem of the DXF and lies beside it. The stream is a temporary that
    // closes at the end of this statement, so the text is on disk before the import reads it.
    std::ofstream(dir.path / "jacket.rul") << "UNITS: METRIC\nNUMBER OF SIZES: 3\nSIZE LIST: " << row.sizeList
                                           << "\nSAMPLE SIZE: M\nEND\n";
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    TestPattern pattern;
    CDxfImporter importer;
    // Has to be set before ImportFile. It makes the importer keep M alone even though a matching
    // rule file is present.
    importer.m_keepOneSize = row.keepOneSize;
    ASSERT_TRUE(importer.ImportFile((dir.path / "jacket.dxf").string().c_str(), pattern));
    EXPECT_EQ(PieceNames(pattern), row.pieces);
    EXPECT_EQ(SizeTableRows(pattern), row.pieces);
    for (const std::string& size : row.pieces) {
      const size_t n = PieceElements(pattern, PieceIdOf(pattern, size.c_str())).size();
      // Distinguishes a size that was read from one that was merely listed; the names alone would
      // not show it.
      if (size == "M")
        EXPECT_GT(n, 0u);
      else
        EXPECT_EQ(n, 0u) << size;
    }
  }
}

// Blocks with the same piece name in the same size must stay separate, so they get the suffixes
// No1, No2 and so on, counted afresh for each name.
TEST(DxfImportBlocksTest, PieceNamesSizesAndTheirTable) {
  // Two FRONTs and two BACKs in M, and twelve sizes of one piece.
  DxfText t;
  SimpleBlock(t, "F1", "FRONT", "M", 10);
  SimpleBlock(t, "F2", "FRONT", "M", 10);
  SimpleBlock(t, "B1", "BACK", "M", 10);
  SimpleBlock(t, "B2", "BACK", "M", 10);
  TestPattern pattern;
  CDxfImporter importer;
  ASSERT_TRUE(ImportText(importer, t.Eof(), pattern));
  EXPECT_EQ(importer.m_pieceNames,
            (std::vector<CString>{"FRONTNo1", "FRONTNo2", "BACKNo1", "BACKNo2"}));

  DxfText many;
  std::vector<std::string> sizes;
  // Makes the sizes 34, 36 and so on up to 56, with widths from 10 to 21, so no two blocks are
  // alike.
  for (int i = 0; i < 12; ++i) {
    sizes.push_back(std::to_string(34 + 2 * i));
    SimpleBlock(many, ("P" + sizes.back()).c_str(), "SKIRT", sizes.back().c_str(), 10 + float(i));
  }
  TestPattern twelve;
  CDxfImporter importer12;
  ASSERT_TRUE(ImportText(importer12, many.Eof(), twelve));
  EXPECT_EQ(PieceNames(twelve), sizes);
  EXPECT_EQ(SizeTableRows(twelve), sizes);  // every size, not the first ten
}

// Centimetres are chosen so that file lengths stay unscaled and the offsets can be worked out by
// hand.
TEST(DxfImportBlocksTest, RearrangedBlocksFormAGrid) {
  CDxfInPar par;
  par.m_unit = 2;
  par.m_rearrangePieces = 1;
  ScopedImportPar saved(par);
  DxfText t;
  for (int i = 0; i < 5; ++i) {
    const std::string name = "P" + std::to_string(i);
    SimpleBlock(t, name.c_str(), name.c_str(), "M", 10);
  }
  TestPattern pattern;
  CDxfImporter importer;
  ASSERT_TRUE(ImportText(importer, t.Eof(), pattern));
  // Three columns (trunc(sqrt 5) + 1): rows start at blocks 1 and 4; gap 3 cm.
  const float expect[5][2] = {{0, 3}, {13, 3}, {26, 3}, {0, 16}, {13, 16}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(importer.m_blocks[size_t(i)]->m_placementOffset.x, expect[i][0]);
    EXPECT_FLOAT_EQ(importer.m_blocks[size_t(i)]->m_placementOffset.y, expect[i][1]);
  }
}

TEST(DxfImportBlocksTest, GradedNestTakesKindsAndNotchesFromTheSample) {
  // Only the sample M carries turn and curve points and a notch; S has the same
  // vertex count and takes them; L has one vertex more and becomes all corners.
  DxfText t;
  // Draws four vertices at 0, a third, two thirds and the full width, with an optional fifth. The
  // marks are separate points lying exactly on those vertices: layer 2 for turns, 3 for curve
  // points, 4 for a notch.
  const auto outline = [&](const char* size, float w, bool marks, bool extra) {
    t.Block((std::string("FRONT_") + size).c_str())
        .Text("PIECE: FRONT", 0, 0, 1, 0)
        .Text((std::string("SIZE: ") + size).c_str(), 0, 0, 1, 0)
        .Polyline(1, "0")
        .Vertex(0, 0)
        .Vertex(w / 3, 2)
        .Vertex(2 * w / 3, 2)
        .Vertex(w, 0);
    if (extra) t.Vertex(w, 5);
    t.SeqEnd();
    if (marks) {
      t.Point(2, 0, 0, {}).Point(2, w, 0, {}).Point(3, w / 3, 2, {}).Point(3, 2 * w / 3, 2, {});
      t.Point(4, w / 3, 2, {{38, "5"}, {50, "90"}});
    }
    t.EndBlock();
  };
  // The call order fixes the block indexes used below: S is 0, M is 1 and L is 2.
  outline("S", 30, false, false);
  outline("M", 36, true, false);
  outline("L", 42, false, true);
  // Names M as the sample; it is neither the first nor the last block, so its position alone does
  // not single it out.
  t.Section("ENTITIES").Text("SAMPLE SIZE: M", 0, 0, 1, 0).EndSection();
  TestPattern pattern;
  CDxfImporter importer;
  ASSERT_TRUE(ImportText(importer, t.Eof(), pattern));
  // Returns the vertex kinds of a block's first polyline. They are bit sums: 1 for a turn, 2 for a
  // curve point, 4 for a notch.
  const auto kinds = [&](size_t block) {
    std::vector<int> k;
    for (const DxfVertex& v : importer.m_blocks[block]->m_polylines[0]->vertices) k.push_back(v.kind);
    return k;
  };
  // The notch point sets its bit too (4 + 2).
  EXPECT_EQ(kinds(1), (std::vector<int>{1, 6, 2, 1}));
  EXPECT_EQ(kinds(0), (std::vector<int>{1, 6, 2, 1}));
  EXPECT_EQ(kinds(2), (std::vector<int>{1, 1, 1, 1, 1}));
  ASSERT_EQ(importer.m_blocks[0]->m_notches.size(), 1u);
  // M is 36 wide with its notch at 12. S is 30 wide, so the same vertex lies at 10, and copying
  // the position from M would fail here.
  EXPECT_FLOAT_EQ(importer.m_blocks[0]->m_notches[0].x, 10);  // at S's own vertex
  EXPECT_FLOAT_EQ(importer.m_blocks[0]->m_notches[0].depth, 5);
  // S: one curve through the four points; L: four straight lines.
  const auto s = PieceElements(pattern, PieceIdOf(pattern, "S"));
  EXPECT_EQ(CountType(s, kGeomSmoothCurve), 1);
  EXPECT_EQ(CountType(s, kGeomTwoArmMark), 1);
  const auto l = PieceElements(pattern, PieceIdOf(pattern, "L"));
  EXPECT_EQ(CountType(l, kGeomLine), 4);
  EXPECT_EQ(CountType(l, kGeomTwoArmMark), 0);
}

// The unit is left automatic and the UNITS text makes the file millimetres. A height of 40 is 4
// cm, and a tenth of that for the first author gives 0.4; a height of 80 is 8 cm and is cut to 5.
TEST(DxfImportBlocksTest, TextHeightsByAuthorAndParameters) {
  struct Row {
    const char* name;
    const char* author;
    float fileHeight;
    int16_t custom;
    float height;  // centimetres
  };
  const Row rows[] = {
      {"SHIMA SEIKI tall text tenfold smaller", "SHIMA SEIKI", 40, 0, 0.4f},
      {"SHIMA SEIKI small text held at 0.3 cm", "SHIMA SEIKI", 2, 0, 0.3f},
      {"other author held at 5 cm", "ANNE", 80, 0, 5.0f},
      {"custom internal height", "ANNE", 80, 1, 0.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDxfInPar par;
    // With this switch on, the file's height no longer matters: the row expects 0.5, the default
    // of m_internalHeight.
    par.m_customInternalHeight = row.custom;
    ScopedImportPar saved(par);
    DxfText t;
    t.Block("B").Text("PIECE: P", 0, 0, 1, 0).Text("NOTE: x", 0, 0, row.fileHeight, 30).EndBlock();
    t.Section("ENTITIES").Text((std::string("AUTHOR: ") + row.author).c_str(), 0, 0, 1, 0);
    t.Text("UNITS: METRIC", 0, 0, 1, 0).EndSection();
    TestPattern pattern;
    CDxfImporter importer;
    ASSERT_TRUE(ImportText(importer, t.Eof(), pattern));
    const auto rows2 = PieceElements(pattern, pattern.GetPieceTable().GetCurrentPiece());
    // Without this flag an import that dropped the text would pass, since the loop would check
    // nothing.
    bool found = false;
    for (const ElementRow& r : rows2)
      if (r.type == kGeomText) {
        found = true;
        EXPECT_NEAR(RecF32(r.record.data(), TextRec::kHeight), row.height, 1e-5);
        EXPECT_FLOAT_EQ(RecF32(r.record.data(), TextRec::kAngle2), 30);
        // The label "NOTE: " is taken off and just the content is stored.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.record[TextRec::kText])), "x");
      }
    EXPECT_TRUE(found);
  }
}

// The layer 6 line is the mirror axis, here x = 0. The text and the piece information stay single
// while the lines are doubled, which gives 1, 1 and 4 elements.
TEST(DxfImportBlocksTest, MirrorAxisCopiesAllButTextsAndAttributes) {
  CDxfInPar par;
  par.m_unit = 2;
  ScopedImportPar saved(par);
  DxfText t;
  t.Block("B").Text("PIECE: HALF", 0, 0, 1, 0).Text("NOTE: n", 2, 2, 1, 0);
  t.Line(6, 0, 0, 0, 10).Line(1, 0, 0, 5, 0).EndBlock();
  TestPattern pattern;
  CDxfImporter importer;
  ASSERT_TRUE(ImportText(importer, t.Eof(), pattern));
  const auto rows = PieceElements(pattern, pattern.GetPieceTable().GetCurrentPiece());
  EXPECT_EQ(CountType(rows, kGeomText), 1);
  EXPECT_EQ(CountType(rows, kGeomPieceInfo), 1);
  ASSERT_EQ(CountType(rows, kGeomLine), 4);  // axis and line, and their mirror images
  // The mirror images come after the originals, so the last element is the image of the line from
  // (0, 0) to (5, 0).
  const ElementRow& mirrored = rows.back();
  EXPECT_EQ(mirrored.type, kGeomLine);
  // The image runs between x = 0 and x = -5. The sum of absolute values accepts either end first,
  // and the minimum in the next check proves that it lies on the negative side.
  EXPECT_NEAR(std::fabs(mirrored.points[0]) + std::fabs(mirrored.points[2]), 5, 1e-4);
  EXPECT_LE(std::min(mirrored.points[0], mirrored.points[2]), -4.999f);
}

// Each notch carries an angle of 200 in the file, which matches none of the expected directions,
// so a pass shows that the direction came from the outline instead.
TEST(DxfImportBlocksTest, PerpendicularNotchesPointIntoThePiece) {
  struct Row {
    const char* name;
    float x, y;
    float dx, dy;  // unit direction expected
  };
  // At the corner the inward directions (-1, 0) and (0, -1) count equally, and their sum at unit
  // length is (-r, -r).
  const float r = std::sqrt(0.5f);
  const Row rows[] = {
      {"bottom edge", 20, 0, 0, 1},
      {"right edge", 40, 10, -1, 0},
      {"corner", 40, 20, -r, -r},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDxfInPar par;
    par.m_unit = 2;
    par.m_notchPerpendicular = 1;
    ScopedImportPar saved(par);
    DxfText t;
    t.Block("B").Text("PIECE: P", 0, 0, 1, 0).Polyline(1, "1");
    t.Vertex(0, 0).Vertex(40, 0).Vertex(40, 20).Vertex(0, 20).SeqEnd();
    t.Point(4, row.x, row.y, {{38, "0.6"}, {50, "200"}}).EndBlock();
    TestPattern pattern;
    CDxfImporter importer;
    ASSERT_TRUE(ImportText(importer, t.Eof(), pattern));
    const auto rows2 = PieceElements(pattern, pattern.GetPieceTable().GetCurrentPiece());
    ASSERT_EQ(CountType(rows2, kGeomTwoArmMark), 1);
    for (const ElementRow& e : rows2)
      if (e.type == kGeomTwoArmMark) {
        // Offsets 24 and 28 hold the direction times the depth. For the corner that is about
        // -0.424 in both; the depth of 0.6 comes from group 38.
        EXPECT_NEAR(RecF32(e.record.data(), 24), row.dx * 0.6f, 1e-4);
        EXPECT_NEAR(RecF32(e.record.data(), 28), row.dy * 0.6f, 1e-4);
        EXPECT_NEAR(RecF32(e.record.data(), 40), 0.6f, 1e-5);
        EXPECT_NEAR(RecF32(e.record.data(), 48), 0.2f, 1e-5);
      }
  }
}

namespace {

// Per block of an AAMA file, by name: its points, a polyline's vertices and a line's
// two ends. The grade reference (layer 5) and grain (layer 7) lines are left out: the
// import takes them into the piece information.
std::map<std::string, int> BlockPointCounts(const std::string& path) {
  // Reads the file without the importer, so that the expected counts do not depend on the code
  // under test.
  std::ifstream in(path, std::ios::binary);
  std::map<std::string, int> blocks;
  std::string code, value, entity, block;
  // The file alternates a code line and a value line, so they are read in pairs; a lone last line
  // ends the loop.
  while (std::getline(in, code) && std::getline(in, value)) {
    // Binary mode keeps a carriage return, which would otherwise spoil the comparisons with names.
    // The code line needs no such step, because atoi stops at it.
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const int c = std::atoi(code.c_str());
    if (c == 0) {
      entity = value;
      if (entity == "VERTEX") ++blocks[block];
    } else if (c == 2 && entity == "BLOCK") {
      // Group 2 counts as a block name just while the current entity is BLOCK; other entities use
      // the same code for other things.
      block = value;
      blocks[block] = 0;
    } else if (c == 8 && entity == "LINE" && value != "5" && value != "7") {
      // The layer group stands for the whole line here, so its two ends are added at once.
      blocks[block] += 2;
    }
  }
  return blocks;
}

// The points of a layer's lines and point runs in element order, a joint shared by
// an element and the one before it counted once.
int LayerPointCount(const std::vector<ElementRow>& rows, int32_t layer) {
  // A line of 2 points followed by a run of 4 that starts where the line ends gives 2 + 4 - 1 = 5.
  // The last element is not compared with the first, so the closing point of a closed outline
  // counts twice.
  int count = 0;
  const ElementRow* previous = nullptr;
  for (const ElementRow& r : rows) {
    if (r.layer != layer || (r.type != kGeomLine && r.type != 7 && r.type != 8)) continue;
    count += int(r.points.size() / 2);
    // The last point of the previous element is compared exactly with the first of this one; a
    // gap, however small, leaves both counted.
    if (previous != nullptr && previous->points.size() >= 2 && r.points.size() >= 2 &&
        previous->points[previous->points.size() - 2] == r.points[0] && previous->points.back() == r.points[1])
      --count;
    // Moves on for counted elements alone, so a text or notch between two lines does not hide
    // their joint.
    previous = &r;
  }
  return count;
}

}  // namespace

// An AAMA export read back by the import keeps its sizes, its pieces and every
// block's points.
TEST(DxfImportBlocksTest, ExportReadBackKeepsSizesPiecesAndPoints) {
  ScratchFolder dir;
  ExportFixture f;
  // The file name matters: a piece without information of its own is named after it, and the stem
  // "twosize" comes back in the BACK names below.
  const std::string path = (dir.path / "twosize.dxf").string();
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  CAamaWriter w;
  ASSERT_TRUE(w.Write(path.c_str(), &f.pattern));
  TestPattern pattern;
  CDxfImporter importer;
  ASSERT_TRUE(importer.ImportFile(path.c_str(), pattern));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0) << MessageBoxHook::LastText().Str();
  EXPECT_EQ(PieceNames(pattern), (std::vector<std::string>{"S", "M"}));
  auto blocks = BlockPointCounts(path);
  // Two pieces in two sizes make four blocks.
  ASSERT_EQ(blocks.size(), 4u);
  for (const char* size : {"S", "M"}) {
    const int32_t id = PieceIdOf(pattern, size);
    CIntArray layers;
    pattern.GetPieceLayerNumbers(id, layers);
    ASSERT_EQ(layers.GetSize(), 2) << size;
    const auto rows = PieceElements(pattern, id);
    // FRONT has its piece information; BACK is named after the file and its layer.
    const std::string names[2] = {std::string("FRONT_") + size, std::string("twosize-2_") + size};
    for (int i = 0; i < layers.GetSize(); ++i) {
      SCOPED_TRACE(names[i]);
      // Looking up an unknown name in the map inserts a 0. This check catches a wrong block name,
      // which could otherwise pass as 0 equal to 0.
      EXPECT_GT(blocks[names[i]], 0);
      EXPECT_EQ(LayerPointCount(rows, layers.GetAt(i)), blocks[names[i]]);
    }
  }
}
