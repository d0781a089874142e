// Plot files opened as pattern documents: one piece "None" whose layer 1 holds the
// plotted strokes, and the failures that leave the pattern emptied.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "base/ElementKinds.h"
#include "exchange/HpglImport.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "platform/sys/MessageBox.h"
#include "testkit/TempProgramFolder.h"

namespace {

// Every test starts from a pattern that already holds the piece "old", so the piece counts also
// show whether the import cleared what was there.
class PltPattern : public ::testing::Test {
 protected:
  PltPattern() {
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    data.AddPiece("old");
  }
  std::string Write(const std::string& text) {
    const std::string path = m_dir / "plot.plt";
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before the path is returned. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  TempProgramFolder m_dir{TempProgramFolder::kEmpty};
  CPatternData data;
  CPltImporter importer;
};

TEST_F(PltPattern, EmptyFileGivesThePieceNoneAlone) {
  ASSERT_TRUE(importer.ReadFileIntoPattern(Write("").c_str(), data, 1));
  const CPieceTable& table = data.GetPieceTable();
  // One piece, not two: "old" has been replaced.
  ASSERT_EQ(table.GetPieceCount(), 1);
  // Positions in the piece table count from 1, unlike the shape indices of a layer piece, which
  // count from 0.
  const int32_t piece = table.GetPieceIdAt(1);
  CString name;
  table.GetPieceName(piece, name);
  EXPECT_STREQ(name.GetString(), "None");
  int32_t colour = 0;
  table.GetPieceColor(piece, &colour);
  EXPECT_EQ(colour, 65280);
  EXPECT_TRUE(table.IsPieceChecked(piece));
  EXPECT_TRUE(table.IsPieceShown(piece));
  EXPECT_EQ(table.GetCurrentPiece(), piece);
  int rows = 0, columns = 0;
  data.GetSizeTable().GetSize(&rows, &columns);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(data.GetElementCount(), 0);
  EXPECT_EQ(data.GetAutoAttach(), 0) << "points of the strokes are not linked";
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(PltPattern, StrokesBecomeElementsOfLayerOne) {
  // The last command has no terminator: the text's end ends it.
  ASSERT_TRUE(importer.ReadFileIntoPattern(Write("IN;SP1;PU0,0;PD400,0;PU0,400;PD400,400,400,800").c_str(), data, 1));
  const int32_t piece = data.GetPieceTable().GetPieceIdAt(1);
  const CLayerPiece* lp = data.FindLayerPiece(piece, 1);
  ASSERT_NE(lp, nullptr);
  ASSERT_EQ(lp->GetShapeCount(), 2);
  EXPECT_EQ(lp->GetShapeAt(0)->m_elementNumber, 1);
  EXPECT_EQ(lp->GetShapeAt(0)->GetType(), kGeomLine);
  EXPECT_EQ(lp->GetShapeAt(1)->m_elementNumber, 2);
  // Its three points are (0,400), (400,400) and (400,800), hence a polyline; the first stroke has
  // two and is a line.
  EXPECT_EQ(lp->GetShapeAt(1)->GetType(), kGeomPolyline);
  float box[4];
  lp->GetShapeAt(1)->GetBoundingBox(box);
  // Entries 2 and 3 are the largest x and y: 400 / 400 = 1 and 800 / 400 = 2.
  EXPECT_NEAR(box[2], 1.0f, 1e-5) << "400 plotter units are 1 cm";
  EXPECT_NEAR(box[3], 2.0f, 1e-5);
}

TEST_F(PltPattern, MissingFileIsReportedAndThePatternEmptied) {
  const std::string path = m_dir / "none.plt";
  EXPECT_FALSE(importer.ReadFileIntoPattern(path.c_str(), data, 1));
  // Not even the piece "None" is made when the file cannot be opened, yet "old" is gone.
  EXPECT_EQ(data.GetPieceTable().GetPieceCount(), 0);
  ASSERT_EQ(MessageBoxHook::ShownCount(), 1);
  // The message is the path followed by fixed non-ASCII bytes, compared byte for byte with no
  // conversion.
  EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()), path + "\xB2\xBB\xB4\xE6\xD4\xDA.");
}

TEST_F(PltPattern, ParserFailureKeepsWhatWasPlotted) {
  // A pen-down without a number pair ends the parsing.
  const bool ok = importer.ReadFileIntoPattern(Write("IN;PU0,0;PD400,0;PU0,400;PD400").c_str(), data, 1);
  // False does not mean an empty pattern: here the piece and the stroke before the bad command
  // remain, whereas a missing file leaves no piece.
  EXPECT_FALSE(ok);
  ASSERT_EQ(data.GetPieceTable().GetPieceCount(), 1);
  EXPECT_GE(data.GetElementCount(), 1);
}

}  // namespace
