// The DXF import driver: units, the plain conversion with its INSERTs, the layer
// rules of lines, and shapes the pattern refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "exchange/tests/DxfImportTestKit.h"
#include "exchange/tests/DxfTestText.h"
#include "testkit/PatternSamples.h"

namespace {

// Imports small drawings built as text and checks the shapes that arrive in the pattern: their
// number, type, layer and coordinates. Most tests first put import parameters in force through a
// scoped object, then import the text and read the current piece's elements in order. That order
// matters throughout, since elements are checked by index. Refused shapes and a missing file are
// covered as well, through the skipped count and the shared message hook. This helper makes the
// drawing for the unit table, and a null argument leaves the UNITS text out.
std::string TwoLinesAndACircle(const char* units) {
  DxfText t;
  t.Section("ENTITIES");
  if (units) t.Text(units, 0, 0, 1, 0);
  return t.Line(1, 0, 0, 100, 0).Line(1, 0, 0, 0, 50).Circle(1, 10, 20, 5).EndSection().Eof();
}

}  // namespace

// The factor is the unit's length in centimetres times the scale, so inches at scale 2 give 2.54 *
// 2 = 5.08. The message is expected solely where the unit is automatic and the drawing does not
// name one.
TEST(DxfImportTest, PlainDrawingScaledByItsUnit) {
  struct Row {
    const char* name;
    int16_t unit;
    float scale;
    const char* annotation;
    float factor;
    int messages;
  };
  const Row rows[] = {
      {"automatic, no UNITS: millimetres and a message", 0, 1, nullptr, 0.1f, 1},
      {"automatic, UNITS ENGLISH", 0, 1, "UNITS: ENGLISH", 2.54f, 0},
      {"millimetre", 1, 1, nullptr, 0.1f, 0},
      {"centimetre", 2, 1, nullptr, 1.0f, 0},
      {"inch", 3, 1, nullptr, 2.54f, 0},
      {"foot", 4, 1, nullptr, 30.48f, 0},
      {"inch at scale 2", 3, 2, nullptr, 5.08f, 0},
      {"scale 0 counts as 1", 2, 0, nullptr, 1.0f, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CDxfInPar par;
    // Both values must be in place before the scoped object takes the parameters, because the
    // importer is not handed them directly.
    par.m_unit = row.unit;
    par.m_scale = row.scale;
    ScopedImportPar saved(par);
    TestPattern pattern;
    CDxfImporter importer;
    ASSERT_TRUE(ImportText(importer, TwoLinesAndACircle(row.annotation), pattern));
    EXPECT_EQ(MessageBoxHook::ShownCount(), row.messages);
    ASSERT_EQ(pattern.GetPieceTable().GetPieceCount(), 1);
    CString name;
    pattern.GetPieceTable().GetPieceName(pattern.GetPieceTable().GetCurrentPiece(), name);
    // Without blocks there is no size to name the piece after, so the whole drawing goes into a
    // single piece with this name.
    EXPECT_EQ(name.Str(), "None");
    const auto rows3 = PieceElements(pattern, pattern.GetPieceTable().GetCurrentPiece());
    // Two lines and a circle. The check ends the test early, since the indexes below would
    // otherwise run past the end.
    ASSERT_EQ(rows3.size(), 3u);
    // Arcs first, then lines: numbers 1, 2, 3 on layer 1.
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(rows3[k].number, k + 1);
      EXPECT_EQ(rows3[k].layer, 1);
    }
    // The circle was last in the file and comes first here. Its values are centre, radius, start
    // and end angle, so index 2 is the radius and index 4 the full turn of 360.
    EXPECT_EQ(rows3[0].type, 3);
    EXPECT_NEAR(rows3[0].points[0], 10 * row.factor, 1e-4);
    EXPECT_NEAR(rows3[0].points[2], 5 * row.factor, 1e-4);
    EXPECT_NEAR(rows3[0].points[4], 360, 1e-4);
    EXPECT_EQ(rows3[1].type, 2);
    // A line holds x and y of both ends: index 2 is the end's x, and index 3 in the next check the
    // end's y. In millimetres 100 becomes 10 and 50 becomes 5.
    EXPECT_NEAR(rows3[1].points[2], 100 * row.factor, 1e-3);
    EXPECT_NEAR(rows3[2].points[3], 50 * row.factor, 1e-3);
  }
}

// The drawing's own line is on layer 1 and the INSERTs take 2, 3 and 4 in file order. The unknown
// block still uses up 3, so the last one is on 4.
TEST(DxfImportTest, InsertsPutTheirBlockOnALayerEach) {
  CDxfInPar par;
  par.m_unit = 2;  // centimetres: file units are the pattern's
  ScopedImportPar saved(par);
  const std::string text = DxfText()
                               .Block("TAG")
                               .Line(1, 0, 0, 10, 0)
                               .EndBlock()
                               .Section("ENTITIES")
                               .Line(1, 0, 0, 0, 5)
                               .Insert("TAG", 100, 0, 90)
                               .Insert("NOSUCH", 0, 0, 0)  // uses up a layer number
                               .Insert("tag", 0, 50, 0)    // names compare without case
                               .EndSection()
                               .Eof();
  TestPattern pattern;
  CDxfImporter importer;
  ASSERT_TRUE(ImportText(importer, text, pattern));
  const auto rows = PieceElements(pattern, pattern.GetPieceTable().GetCurrentPiece());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].layer, 1);
  // Rotated by 90 degrees about the origin, then moved to (100, 0).
  EXPECT_EQ(rows[1].layer, 2);
  // The block's line runs from (0, 0) to (10, 0). Turned by 90 degrees it ends at (0, 10), and
  // after the move it runs from (100, 0) to (100, 10). Moving before turning would put it
  // elsewhere.
  EXPECT_NEAR(rows[1].points[0], 100, 1e-4);
  EXPECT_NEAR(rows[1].points[1], 0, 1e-4);
  EXPECT_NEAR(rows[1].points[2], 100, 1e-4);
  EXPECT_NEAR(rows[1].points[3], 10, 1e-4);
  // Layer 4 shows two things at once: the lower-case name found its block, and the missing one
  // before it was counted.
  EXPECT_EQ(rows[2].layer, 4);
  EXPECT_NEAR(rows[2].points[1], 50, 1e-4);
  EXPECT_NEAR(rows[2].points[2], 10, 1e-4);
  // The working layers hold nothing afterwards.
  CIntArray layers;
  pattern.GetPieceLayerNumbers(pattern.GetPieceTable().GetCurrentPiece(), layers);
  for (int i = 0; i < layers.GetSize(); ++i) EXPECT_NE(layers.GetAt(i), 3);
}

// Of the six entities three arrive: the axis, the dashed line and the three-vertex polyline. The
// axis alone would normally double the drawing, but lying on layer 6 outside a block it is drawn
// once.
TEST(DxfImportTest, LineLayersAndPolylines) {
  CDxfInPar par;
  par.m_unit = 2;
  ScopedImportPar saved(par);
  const std::string text = DxfText()
                               .Section("ENTITIES")
                               .Line(7, 0, 0, 10, 0)   // grain line: not drawn
                               .Line(5, 0, 0, 10, 0)   // grade reference: not drawn
                               .Line(6, 0, 0, 0, 10)   // mirror axis: drawn once
                               .Line(2, 0, 0, 5, 5, "DASHED")
                               .Polyline(1, "0")
                               .Vertex(0, 0)
                               .Vertex(10, 0)
                               .Vertex(10, 10)
                               .SeqEnd()
                               .Polyline(1, "0")
                               .Vertex(3, 3)  // one vertex: nothing
                               .SeqEnd()
                               .EndSection()
                               .Eof();
  TestPattern pattern;
  CDxfImporter importer;
  ASSERT_TRUE(ImportText(importer, text, pattern));
  const auto rows = PieceElements(pattern, pattern.GetPieceTable().GetCurrentPiece());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].type, 2);
  EXPECT_EQ(rows[1].type, 2);
  EXPECT_EQ(rows[2].type, 8);
  // Six values are three points, so the open polyline is not closed with a fourth.
  EXPECT_EQ(rows[2].points.size(), 6u);
  CShape dashed;
  // Element number 2 is the dashed line. Its shape is fetched because the rows used above do not
  // show the line style.
  pattern.GetElementShape(PackElementId(2, pattern.GetPieceTable().GetCurrentPiece(), 0), dashed);
  EXPECT_EQ(dashed.m_lineStyle, 1);
}

// The refused line comes first on purpose: the import has to go on after it, still return true,
// and give the good line number 1.
TEST(DxfImportTest, RefusedShapesAreCountedAndReported) {
  CDxfInPar par;
  par.m_unit = 2;
  ScopedImportPar saved(par);
  const std::string text = DxfText()
                               .Section("ENTITIES")
                               .Line(1, 5, 5, 5, 5)  // no length: the model refuses it
                               .Line(1, 0, 0, 10, 0)
                               .EndSection()
                               .Eof();
  TestPattern pattern;
  CDxfImporter importer;
  ASSERT_TRUE(ImportText(importer, text, pattern));
  // The count and the message are checked apart, since a caller may use the number without reading
  // the text.
  EXPECT_EQ(importer.GetSkippedShapeCount(), 1);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(MessageBoxHook::LastText(), "1 entities of drawing.dxf could not be imported");
  const auto rows = PieceElements(pattern, pattern.GetPieceTable().GetCurrentPiece());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].number, 1);  // the refused one used up no number
}

TEST(DxfImportTest, AMissingFileLeavesThePatternAsItWas) {
  // This test calls ImportFile itself and later expects an exact count of messages, so it clears
  // the shared hook first.
  MessageBoxHook::Reset();
  MessageBoxHook::SetEcho(false);
  TestPattern pattern;
  // Gives the pattern something to lose; with an empty one, a failed import that cleared it would
  // go unnoticed.
  pattern.AddPiece("KEEP");
  CDxfImporter importer;
  EXPECT_FALSE(importer.ImportFile("/nonexistent/none.dxf", pattern));
  EXPECT_EQ(pattern.GetPieceTable().GetPieceCount(), 1);
  // A missing file brings up two messages, and the text checked next is that of the second.
  EXPECT_EQ(MessageBoxHook::ShownCount(), 2);
  EXPECT_EQ(MessageBoxHook::LastText().Str(), "find dxf file error");
}
