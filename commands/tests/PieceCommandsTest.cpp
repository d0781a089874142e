// The piece commands as the command table has them, run through the headless driver
// with the program's draw and piece tools on a pattern of three sizes: pieces made
// from picked outlines, copies extracted into pieces, pieces put back into the base
// drawing, piece positions recorded and restored; each command once on the sample
// bodice, where one undo gives back the pattern's bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "commands/ToolStepsAdapter.h"
#include "commands/tests/SizedCommands.h"
#include "control/ParamBranches.h"
#include "formula/ParametricPattern.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternGrading.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/core/String.h"
#include "testkit/CommandDriver.h"
#include "testkit/HistoryBytes.h"
#include "testkit/PatternSamples.h"
#include "tools/piece/PieceTool.h"
#include "tools/piece/SeamLinks.h"
#include "tools/modify/ModifyTool.h"
#include "tools/piece/SeamRegradePort.h"

namespace {

constexpr int16_t kSeamWidthWord = 19;
constexpr float kTol = 2e-3f;
constexpr int32_t kMakePiece = 11233, kExtract = 11247, kPlace = 11246, kToBase = 11238, kMark = 11239, kRestore = 11240,
                  kSplit = 11234;

struct Ends {
  FPoint a, b;
};

constexpr int32_t kShrinkage = 16085, kRemoveShrinkage = 16097;

// The shrinkage dialog's record: percentages across and along, no shrink groups,
// closed with OK.
std::vector<uint8_t> ShrinkRecord(float h, float v) {
  std::vector<uint8_t> r(108, 0);
  RecSetF32(r.data(), 2, h);
  RecSetF32(r.data(), 22, v);
  RecSetI16(r.data(), 106, 7);
  return r;
}

// Runs commands of the authored table on a pattern with the program's tools.
class PieceCommands : public CSizedCommandRun {
 public:
  PieceCommands(CPatternData& data, const CCommandTable& table) : CSizedCommandRun(data, table) {
    groups.Tools().piece = &g_pieceTool;
    groups.Tools().modify = &g_modifyTool;
    driver.Controller().SetToolSteps(&ToolStepsPort());
    driver.Controller().SetStepFamily(ActionFamily::kRecordBranch, &branches);
    // The piece dialog of a new piece confirmed as it opens: an empty record.
    std::vector<uint8_t> confirmed(25118, 0);
    confirmed[25116] = 7;
    driver.AnswerDialog(11233, confirmed);
  }
  // The outline from p[0] round to p[0] again, one line a side, in all sizes.
  void Polygon(const std::vector<FPoint>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
      const FPoint& a = p[i];
      const FPoint& b = p[(i + 1) % p.size()];
      Draw(std::fabs(a.y - b.y) < kTol ? 10203 : 10204, a, b);
    }
  }
  // Picks at the points, then the right button.
  void Pick(int32_t command, const std::vector<FPoint>& at) {
    driver.Start(command);
    for (const FPoint& p : at) driver.Click(p.x, p.y);
    driver.RightClick(at.empty() ? 30.0f : at.back().x, at.empty() ? 20.0f : at.back().y);
  }
  int16_t TypeOf(int32_t number, int32_t piece) {
    CShape shape;
    if (driver.Controller().GetElement(PackElementId(number, piece, 0), shape) == 0) return -1;
    return shape.GetType();
  }
  int16_t LinkOf(int32_t number, int32_t piece, CSeamEdgeLink* link = nullptr) {
    CShape shape;
    if (driver.Controller().GetElement(PackElementId(number, piece, 0), shape) == 0) return -1;
    HeapBlock<void> record;
    const int16_t kind = shape.GetLink(record.out());
    if (link != nullptr && kind == kLinkAttach && record) link->Read(static_cast<const uint8_t*>(record.get()), CSeamEdgeLink::kSize);
    return kind;
  }
  Ends EndsOf(int32_t number, int32_t piece) {
    float p[8] = {};
    CShape shape;
    driver.Controller().GetElement(PackElementId(number, piece, 0), shape);
    shape.GetPoints(p);
    return {{p[0], p[1]}, {p[2], p[3]}};
  }
  int32_t LayerOf(int32_t number, int32_t piece) {
    return driver.Pattern().GetElementLayer(piece, number);
  }
  // The number of the line whose middle is `mid`; 0 for none.
  int32_t NumberAt(int32_t piece, FPoint mid) {
    for (int32_t n = 1; n <= driver.Pattern().GetMaxElementNumber(); ++n) {
      if (TypeOf(n, piece) != kGeomLine) continue;
      const Ends e = EndsOf(n, piece);
      if (std::fabs((e.a.x + e.b.x) / 2 - mid.x) < kTol && std::fabs((e.a.y + e.b.y) / 2 - mid.y) < kTol) return n;
    }
    return 0;
  }
  CIntArray Boundary(int32_t piece, int32_t layer) {
    CIntArray list;
    driver.Pattern().GetLayerPieceIdList(piece, layer, 1, list);
    return list;
  }
  // The elements of a type on the layer of the piece.
  std::vector<int32_t> OfType(int32_t piece, int32_t layer, int16_t type) {
    std::vector<int32_t> out;
    CLayerPiece* lp = driver.Pattern().FindLayerPiece(piece, layer);
    for (int i = 0; lp != nullptr && i < lp->GetShapeCount(); ++i)
      if (lp->GetShapeAt(i)->GetType() == type) out.push_back(lp->GetShapeAt(i)->m_elementNumber);
    std::sort(out.begin(), out.end());
    return out;
  }
  // The first point of an element.
  FPoint AnchorOf(int32_t number, int32_t piece) { return EndsOf(number, piece).a; }
  // The numbers past `after` of one type.
  std::vector<int32_t> Made(int32_t piece, int32_t after, int16_t type) {
    std::vector<int32_t> out;
    for (int32_t n = after + 1; n <= driver.Pattern().GetMaxElementNumber(); ++n)
      if (TypeOf(n, piece) == type) out.push_back(n);
    return out;
  }
  std::string PieceName(int32_t piece, int32_t layer) {
    uint8_t info[CLayerPiece::kPieceInfoSize] = {};
    if (CLayerPiece* lp = driver.Pattern().FindLayerPiece(piece, layer)) lp->GetPieceInfo(info);
    return std::string(reinterpret_cast<const char*>(info + PieceRec::kPieceName), strnlen(reinterpret_cast<const char*>(info + PieceRec::kPieceName), PieceRec::kNameRoom));
  }
  // Walks the boundary: each entry taken by its sign starts where the one before ends.
  ::testing::AssertionResult Closed(int32_t piece, const CIntArray& boundary) {
    const int n = boundary.GetSize();
    for (int i = 0; i < n; ++i) {
      const int32_t a = boundary.GetAt(i), b = boundary.GetAt((i + 1) % n);
      const Ends ea = EndsOf(std::abs(a), piece), eb = EndsOf(std::abs(b), piece);
      const FPoint out = a > 0 ? ea.b : ea.a, in = b > 0 ? eb.a : eb.b;
      if (std::hypot(out.x - in.x, out.y - in.y) > kTol)
        return ::testing::AssertionFailure() << "entry " << a << " ends at (" << out.x << ", " << out.y << "), entry " << b
                                             << " starts at (" << in.x << ", " << in.y << ")";
    }
    return ::testing::AssertionSuccess();
  }

  CRecordBranchSteps branches;
};

// Saved, read back and saved again: the same bytes.
::testing::AssertionResult SavesAsItReads(CPatternData& data) {
  const std::string saved = PatternBytes(data);
  CParametricPattern again;
  CFileStream in;
  in.OpenBytes(saved.data(), saved.size());
  if (again.Read(in) != 0) return ::testing::AssertionFailure() << "the saved bytes do not read";
  const std::string resaved = PatternBytes(again);
  size_t at = 0;
  while (at < saved.size() && at < resaved.size() && saved[at] == resaved[at]) ++at;
  if (resaved == saved) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "sizes " << saved.size() << " and " << resaved.size() << ", first difference at " << at;
}

class PieceCommandsTest : public SizedCommandsTest {
 protected:
  void SetUp() override {
    SizedCommandsTest::SetUp();
    m_width = g_sysAttr.GetValue(kSeamWidthWord);
    const float w = 1.0f;
    g_sysAttr.SetValue(&w, kSeamWidthWord);
    // The piece dialogs answered by their stored records, as after "do not show".
    for (int word : {0, 1}) {
      m_dialogShown[word] = g_sysAttr.m_words[word];
      g_sysAttr.m_words[word] = 0;
    }
    std::remove(CParRecord::PathOf(11246).c_str());
    std::remove(CParRecord::PathOf(11233).c_str());
    std::remove(CParRecord::PathOf(16085).c_str());
  }
  void TearDown() override {
    SizedCommandsTest::TearDown();
    g_sysAttr.SetValue(&m_width, kSeamWidthWord);
    for (int word : {0, 1}) g_sysAttr.m_words[word] = m_dialogShown[word];
    std::remove(CParRecord::PathOf(11246).c_str());
    std::remove(CParRecord::PathOf(11233).c_str());
  }
 private:
  float m_width = 0;
  int16_t m_dialogShown[2] = {};
};

// A 10 x 10 square of four lines made a piece: in every size the same new layer, a
// boundary of four signed numbers that closes, one attribute element and a seam
// link of 56 bytes on every edge with both ends to be built.
TEST_F(PieceCommandsTest, ASquareBecomesThePieceOfANewLayerInEverySize) {
  ThreeSizes();
  PieceCommands run(sized, table);
  run.Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  run.Pick(kMakePiece, {{5, 0}, {0, 5}, {10, 5}, {5, 10}});
  run.Finish();
  EXPECT_FALSE(run.driver.RanAway());
  const int32_t layer = run.LayerOf(1, pieces[0]);
  EXPECT_GT(layer, 1);
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(run.LayerOf(n, piece), layer) << "element " << n;
    const CIntArray boundary = run.Boundary(piece, layer);
    ASSERT_EQ(boundary.GetSize(), 4);
    std::vector<int32_t> numbers;
    for (int i = 0; i < 4; ++i) numbers.push_back(std::abs(boundary.GetAt(i)));
    EXPECT_EQ(numbers.front(), 1) << "the boundary starts at the smallest number";
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_TRUE(run.Closed(piece, boundary));
    EXPECT_EQ(run.OfType(piece, layer, kGeomPieceInfo).size(), 1u);
    EXPECT_EQ(run.PieceName(piece, layer), piece == pieces[0] ? "S" : piece == pieces[1] ? "M" : "L");
    for (int32_t n = 1; n <= 4; ++n) {
      SCOPED_TRACE(n);
      CSeamEdgeLink link;
      ASSERT_EQ(run.LinkOf(n, piece, &link), kLinkAttach);
      EXPECT_EQ(link.buildState[0], kSeamBuildAll);
      EXPECT_EQ(link.buildState[1], kSeamBuildAll);
      EXPECT_EQ(link.ownNumber, n);
      EXPECT_FLOAT_EQ(link.width[0], 1.0f);
    }
  }
  // The grain line (kind 1 for an empty record) runs across the piece through its centre.
  const std::vector<int32_t> info = run.OfType(pieces[0], layer, kGeomPieceInfo);
  ASSERT_EQ(info.size(), 1u);
  const Ends grain = run.EndsOf(info[0], pieces[0]);
  EXPECT_NEAR(grain.a.y, 5, kTol);
  EXPECT_NEAR(grain.b.y, 5, kTol);
  EXPECT_NEAR(std::fabs(grain.b.x - grain.a.x), 10, kTol) << "trimmed to the square";

  EXPECT_TRUE(SavesAsItReads(sized));
}

// With the grading pass's seam hook in place, as the studio has it, a piece made of
// a square has its seam lines when the command ends, in every size: each edge's line
// at the width (1) from it, every end built.
TEST_F(PieceCommandsTest, AMadePieceHasItsSeamLinesWhenTheCommandEnds) {
  ThreeSizes();
  PieceCommands run(sized, table);
  run.driver.Controller().SetRegradePort(&g_seamRegradePort);
  run.Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  run.Pick(kMakePiece, {{5, 0}, {0, 5}, {10, 5}, {5, 10}});
  run.Finish();
  run.driver.Controller().SetRegradePort(nullptr);
  EXPECT_FALSE(run.driver.RanAway());
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    for (int32_t n = 1; n <= 4; ++n) {
      SCOPED_TRACE(n);
      CSeamEdgeLink link;
      ASSERT_EQ(run.LinkOf(n, piece, &link), kLinkAttach);
      ASSERT_EQ(run.TypeOf(link.seamLine, piece), kGeomLine) << "no seam line";
      EXPECT_EQ(link.buildState[0] + link.buildState[1], 0);
      const Ends edge = run.EndsOf(n, piece), seam = run.EndsOf(link.seamLine, piece);
      // A square's edge and its seam line are parallel: the distance of the seam's
      // middle from the edge's line.
      const FPoint mid{(seam.a.x + seam.b.x) / 2, (seam.a.y + seam.b.y) / 2};
      const float dx = edge.b.x - edge.a.x, dy = edge.b.y - edge.a.y;
      const float off = std::fabs((mid.x - edge.a.x) * dy - (mid.y - edge.a.y) * dx) / std::hypot(dx, dy);
      EXPECT_NEAR(off, 1.0f, kTol);
    }
  }
}

// Two closed loops picked together give two pieces; the second is named after the
// size with "_2".
TEST_F(PieceCommandsTest, TwoLoopsGiveTwoPiecesTheSecondNumbered) {
  ThreeSizes();
  PieceCommands run(sized, table);
  run.Polygon({{0, 0}, {6, 0}, {6, 6}, {0, 6}});
  run.Polygon({{15, 0}, {20, 0}, {20, 5}, {15, 5}});
  run.Pick(kMakePiece, {{3, 0}, {6, 3}, {3, 6}, {0, 3}, {17, 0}, {20, 2}, {17, 5}, {15, 2}});
  run.Finish();
  const int32_t first = run.LayerOf(1, pieces[0]), second = run.LayerOf(5, pieces[0]);
  EXPECT_GT(first, 1);
  EXPECT_GT(second, first);
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(k);
    const std::string name = k == 0 ? "S" : k == 1 ? "M" : "L";
    EXPECT_EQ(run.PieceName(pieces[k], first), name);
    EXPECT_EQ(run.PieceName(pieces[k], second), name + "_2");
    EXPECT_EQ(run.Boundary(pieces[k], second).GetSize(), 4);
    EXPECT_TRUE(run.Closed(pieces[k], run.Boundary(pieces[k], second)));
  }
}

// A rectangle picked in any order with a text inside and one outside: copies of the
// four lines from the smallest number, the inside text copied, the outside one not,
// and the copies made a piece in every size.
TEST_F(PieceCommandsTest, ExtractionCopiesTheOutlineAndWhatLiesInside) {
  ThreeSizes();
  PieceCommands run(sized, table);
  run.Polygon({{0, 0}, {12, 0}, {12, 8}, {0, 8}});
  for (int32_t piece : pieces) {
    const float inside[2] = {4, 4}, outside[2] = {20, 4};
    std::vector<uint8_t> rec(TextRec::kSize, 0);
    std::memcpy(rec.data() + TextRec::kText, "A", 1);
    sized.Place(20, piece, 1, kGeomText, inside, rec.data());
    sized.Place(21, piece, 1, kGeomText, outside, rec.data());
  }
  // Make a piece of the copies (the record's first option), no fold line.
  CParRecord settings(25118);
  settings.SetWord(25084, 1);
  ASSERT_TRUE(settings.Write(11246));
  run.Pick(kExtract, {{12, 4}, {6, 8}, {0, 4}, {6, 0}});
  run.driver.Click(4, 4);
  run.driver.Click(20, 4);
  run.driver.RightClick(20, 4);
  run.Finish();
  EXPECT_FALSE(run.driver.RanAway());
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    // The copies are the elements past the drawing's (1 to 4, texts 20 and 21).
    std::vector<int32_t> copies, texts;
    for (int32_t n = 22; n < 60; ++n) {
      if (run.TypeOf(n, piece) == kGeomLine) copies.push_back(n);
      if (run.TypeOf(n, piece) == kGeomText) texts.push_back(n);
    }
    ASSERT_EQ(copies.size(), 4u);
    ASSERT_EQ(texts.size(), 1u) << "the text outside stays behind";
    const int32_t layer = run.LayerOf(copies[0], piece);
    EXPECT_GT(layer, 1);
    EXPECT_EQ(run.LayerOf(texts[0], piece), layer) << "the copied text belongs to the piece";
    const CIntArray boundary = run.Boundary(piece, layer);
    ASSERT_EQ(boundary.GetSize(), 4);
    EXPECT_EQ(std::abs(boundary.GetAt(0)), copies[0]) << "the copy of line 1 comes first";
    EXPECT_TRUE(run.Closed(piece, boundary));
    for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(run.LayerOf(n, piece), 1) << "the source " << n << " stays";
  }
  EXPECT_TRUE(SavesAsItReads(sized));
}

// A 12 x 8 piece with two lines across it (x = 4 and x = 8, on the piece's layer) and
// a text in its middle third, split along the lines: in every size three pieces on
// new layers, named "<size>_1" to "<size>_3" from left to right, each with a closed
// boundary of four edges, seam links and an attribute element; the text comes along
// with the middle piece only; the old piece's elements are gone. One undo gives back
// the bytes, and the saved pattern reads back with the three pieces.
TEST_F(PieceCommandsTest, APieceSplitAlongTwoLinesBecomesThreeNamedPieces) {
  ThreeSizes();
  PieceCommands run(sized, table);
  run.Polygon({{0, 0}, {12, 0}, {12, 8}, {0, 8}});
  run.Pick(kMakePiece, {{6, 0}, {12, 4}, {6, 8}, {0, 4}});
  run.Finish();
  const int32_t old = run.LayerOf(1, pieces[0]);
  ASSERT_GT(old, 1);
  run.Draw(10204, {4, 0}, {4, 8});
  run.Draw(10204, {8, 0}, {8, 8});
  const int32_t text = sized.GetMaxElementNumber() + 1;
  for (int32_t piece : pieces) {
    const float at[2] = {6, 4};
    std::vector<uint8_t> rec(TextRec::kSize, 0);
    std::memcpy(rec.data() + TextRec::kText, "A", 1);
    sized.Place(text, piece, old, kGeomText, at, rec.data());
    for (int32_t line : {5, 6}) sized.MoveElementToLayer(piece, line, old);
  }
  sized.CommitJournalStep(0);
  const int32_t before = sized.GetMaxElementNumber();
  const std::string bytes = PatternBytes(sized);
  run.Pick(kSplit, {{4, 2}, {8, 6}});
  run.Finish();
  EXPECT_FALSE(run.driver.RanAway());
  std::vector<std::vector<int32_t>> named;  // each size's new layers, left to right
  for (size_t k = 0; k < pieces.size(); ++k) {
    const int32_t piece = pieces[k];
    SCOPED_TRACE(piece);
    for (int32_t n : {1, 2, 3, 4, 5, 6, text}) EXPECT_LE(run.TypeOf(n, piece), 0) << "element " << n << " is gone";
    // The new pieces: the layers of the new lines, from left to right.
    std::vector<int32_t> layers;
    for (int32_t n : run.Made(piece, before, kGeomLine)) {
      const int32_t layer = run.LayerOf(n, piece);
      if (std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(layer);
    }
    ASSERT_EQ(layers.size(), 3u);
    const std::string size = k == 0 ? "S" : k == 1 ? "M" : "L";
    const float lefts[3] = {0, 4, 8};
    for (size_t r = 0; r < 3; ++r) {
      SCOPED_TRACE(r);
      const int32_t layer = layers[r];
      EXPECT_GT(layer, old);
      EXPECT_EQ(run.PieceName(piece, layer), size + "_" + std::to_string(r + 1));
      const CIntArray boundary = run.Boundary(piece, layer);
      ASSERT_EQ(boundary.GetSize(), 4);
      EXPECT_TRUE(run.Closed(piece, boundary));
      float xmin = 99, xmax = -99;
      for (int i = 0; i < 4; ++i) {
        const Ends e = run.EndsOf(std::abs(boundary.GetAt(i)), piece);
        xmin = std::min({xmin, e.a.x, e.b.x});
        xmax = std::max({xmax, e.a.x, e.b.x});
        EXPECT_EQ(run.LinkOf(std::abs(boundary.GetAt(i)), piece), kLinkAttach);
      }
      EXPECT_NEAR(xmin, lefts[r], kTol);
      EXPECT_NEAR(xmax, lefts[r] + 4, kTol);
      EXPECT_EQ(run.OfType(piece, layer, kGeomPieceInfo).size(), 1u);
      EXPECT_EQ(run.OfType(piece, layer, kGeomText).size(), r == 1 ? 1u : 0u);
    }
    named.push_back(layers);
  }
  // Saved and read back, the pieces are there with their names. (A pattern that lost
  // elements writes their empty slots, which a read drops, so its bytes are not
  // compared with a second save here.)
  {
    const std::string saved = PatternBytes(sized);
    CParametricPattern again;
    CFileStream in;
    in.OpenBytes(saved.data(), saved.size());
    ASSERT_EQ(again.Read(in), 0);
    for (size_t k = 0; k < pieces.size(); ++k)
      for (size_t r = 0; r < 3; ++r) {
        uint8_t info[CLayerPiece::kPieceInfoSize] = {};
        CLayerPiece* lp = again.FindLayerPiece(pieces[k], named[k][r]);
        ASSERT_NE(lp, nullptr);
        lp->GetPieceInfo(info);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(info + PieceRec::kPieceName)),
                  std::string(k == 0 ? "S" : k == 1 ? "M" : "L") + "_" + std::to_string(r + 1));
      }
  }
  EXPECT_TRUE(OneUndoGivesBack(sized, bytes));
}

// A piece put back into the base drawing: its attribute element goes, its edges lose
// their seam links and return to layer 1, their ends joined with the drawing's points.
TEST_F(PieceCommandsTest, APiecePutBackLeavesNoTraceOfThePiece) {
  ThreeSizes();
  PieceCommands run(sized, table);
  run.Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  run.Draw(10203, {10, 10}, {20, 10});  // a base line from the square's corner
  run.Pick(kMakePiece, {{5, 0}, {0, 5}, {10, 5}, {5, 10}});
  run.Finish();
  const int32_t layer = run.LayerOf(1, pieces[0]);
  ASSERT_GT(layer, 1);
  // The piece's corner (10, 10) carries a grading rule in the current size.
  const int32_t corner = sized.GetPointTable().FindPoint(pieces[0], 10, 10, layer);
  ASSERT_GT(corner, 0);
  const int32_t rule = sized.GetGrading().AddGradePoint(corner);
  ASSERT_GE(rule, 0);
  CIntArray current;
  current.Add(pieces[0]);
  const std::string text = "P" + std::to_string(rule) + "=mov(P" + std::to_string(rule) + ",1,1)";
  sized.GetGrading().SetGradeRules(rule, 0, current, 2, text.c_str(), 0);
  sized.CommitJournalStep(0);
  run.Pick(kToBase, {{5, 0}});
  run.Finish();
  EXPECT_GE(sized.GetGrading().FindGradePoint(sized.GetPointTable().FindPoint(pieces[0], 10, 10, 1)), 0)
      << "the rule went along to the base point";
  for (int32_t piece : pieces) {
    SCOPED_TRACE(piece);
    for (int32_t n = 1; n <= 4; ++n) {
      EXPECT_EQ(run.LayerOf(n, piece), 1) << n;
      EXPECT_LE(run.LinkOf(n, piece), 0) << "element " << n << " keeps a link";
    }
    EXPECT_TRUE(run.OfType(piece, layer, kGeomPieceInfo).empty());
    // The corner (10, 10) is one point again for the square and the base line.
    CIntArray at;
    run.driver.Controller().GetModel()->CollectElementsThroughPoint(
        piece, sized.GetPointTable().FindPoint(piece, 10, 10, 1), at);
    EXPECT_GE(at.GetSize(), 3) << "two edges and the base line share the corner";
  }
}

// Positions recorded, the pieces moved away in every size, then restored: each piece
// is back where it was; the base drawing is never moved.
TEST_F(PieceCommandsTest, RestoredPiecesGoBackToTheirRecordedPositions) {
  ThreeSizes();
  PieceCommands run(sized, table);
  run.Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  run.Draw(10203, {15, 15}, {20, 15});  // stays on the base layer
  run.Pick(kMakePiece, {{5, 0}, {0, 5}, {10, 5}, {5, 10}});
  run.Finish();
  const int32_t layer = run.LayerOf(1, pieces[0]);
  ASSERT_GT(layer, 1);
  std::vector<Ends> before;
  for (int32_t piece : pieces) before.push_back(run.EndsOf(1, piece));
  run.driver.Start(kMark);
  run.Finish();
  CIntArray layers;
  layers.Add(layer);
  for (int32_t piece : pieces) ASSERT_EQ(sized.TransformLayers(nullptr, 3, {30, 0}, {0, 0}, piece, layers), 0);
  for (size_t k = 0; k < pieces.size(); ++k)
    ASSERT_GT(std::fabs(run.EndsOf(1, pieces[k]).b.x - before[k].b.x), 1) << "the turn moved the piece";
  run.driver.Start(kRestore);
  run.Finish();
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(k);
    const Ends now = run.EndsOf(1, pieces[k]);
    EXPECT_NEAR(now.a.x, before[k].a.x, kTol);
    EXPECT_NEAR(now.a.y, before[k].a.y, kTol);
    EXPECT_NEAR(now.b.x, before[k].b.x, kTol);
    EXPECT_NEAR(now.b.y, before[k].b.y, kTol);
    const Ends base = run.EndsOf(5, pieces[k]);
    EXPECT_NEAR(base.a.x, 15, kTol);
    EXPECT_NEAR(base.b.x, 20, kTol);
  }
}

// Each command once on the sample bodice (a square drawn first and made a piece where
// the command needs one): one undo gives back the pattern's bytes.
TEST_F(PieceCommandsTest, EachRunsOnTheSampleAndOneUndoGivesBackItsBytes) {
  struct Row {
    int32_t command;
    std::vector<FPoint> picks;
    bool piece;
    bool moved = false;  // the piece moved 30 to the right in every size after it was made
    bool shrunk = false;  // the piece enlarged 10 % by the shrinkage command after it was made
  };
  // The square lies beside the bodice, from (20, 5) to (30, 15), so that its edges
  // meet none of the bodice's lines. A piece just made holds its present position as
  // the recorded one: marking it then changes nothing, so the mark row moves the piece
  // first.
  const std::vector<FPoint> edges = {{25, 5}, {20, 10}, {30, 10}, {25, 15}};
  const Row rows[] = {
      {kMakePiece, edges, false},
      {kToBase, {{25, 5}}, true},
      {kMark, {}, true, true},
      {kExtract, {}, false},
      // The piece's sides and its attribute element picked: the shrinkage comes off.
      {kRemoveShrinkage, edges, true, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    CParametricPattern data;
    ASSERT_TRUE(ReadSample(data, "Bodice.pac"));
    PieceCommands run(data, table);
    run.Polygon({{20, 5}, {30, 5}, {30, 15}, {20, 15}});
    if (row.piece) {
      run.Pick(kMakePiece, edges);
      run.Finish();
      const int32_t layer = run.LayerOf(run.NumberAt(data.GetMasterPiece(), {25, 5}), data.GetMasterPiece());
      ASSERT_GT(layer, 1);
      ASSERT_EQ(run.OfType(data.GetMasterPiece(), layer, kGeomPieceInfo).size(), 1u) << "the square is a piece";
    }
    if (row.moved) {
      CIntArray sizes;
      run.driver.Controller().GetApplySizes(sizes);
      for (int i = 0; i < sizes.GetSize(); ++i) {
        CIntArray layers;
        for (int32_t n = 1; n <= data.GetMaxElementNumber(); ++n)
          if (const int32_t layer = run.LayerOf(n, sizes.GetAt(i)); layer > 1) layers.AddUnique(layer);
        ASSERT_GT(layers.GetSize(), 0);
        ASSERT_EQ(data.TransformLayers(nullptr, 2, {30, 0}, {0, 0}, sizes.GetAt(i), layers), 0);
      }
      data.CommitJournalStep(0);
    }
    const int32_t master = data.GetMasterPiece();
    std::vector<FPoint> picks = row.picks;
    std::vector<Ends> made;
    std::vector<int32_t> sides;
    int32_t info = 0;
    if (row.shrunk) {
      const int32_t layer = run.LayerOf(run.NumberAt(master, {25, 5}), master);
      const std::vector<int32_t> infos = run.OfType(master, layer, kGeomPieceInfo);
      ASSERT_EQ(infos.size(), 1u);
      info = infos[0];
      const Ends grain = run.EndsOf(info, master);
      picks.push_back({(grain.a.x + grain.b.x) / 2, (grain.a.y + grain.b.y) / 2});
      for (FPoint p : edges) {
        sides.push_back(run.NumberAt(master, p));
        ASSERT_NE(sides.back(), 0);
        made.push_back(run.EndsOf(sides.back(), master));
      }
      run.driver.AnswerDialog(kShrinkage, ShrinkRecord(10, 10));
      run.Pick(kShrinkage, picks);
      run.Finish();
      ASSERT_FALSE(run.driver.RanAway());
      ASSERT_EQ(run.NumberAt(master, {25, 5}), 0) << "the shrinkage moved the square's top";
      // The sides picked again where the shrinkage put them.
      picks.clear();
      for (int32_t n : sides) {
        const Ends e = run.EndsOf(n, master);
        picks.push_back({(e.a.x + e.b.x) / 2, (e.a.y + e.b.y) / 2});
      }
      const Ends moved = run.EndsOf(info, master);
      picks.push_back({(moved.a.x + moved.b.x) / 2, (moved.a.y + moved.b.y) / 2});
    }
    const std::string before = PatternBytes(data);
    if (row.command == kExtract) {
      run.Pick(kExtract, edges);
      run.driver.RightClick(30, 20);
    } else if (picks.empty()) {
      run.driver.Start(row.command);
    } else {
      run.Pick(row.command, picks);
    }
    run.Finish();
    EXPECT_FALSE(run.driver.RanAway());
    if (row.shrunk) {
      for (size_t i = 0; i < edges.size(); ++i) {
        SCOPED_TRACE(i);
        const Ends now = run.EndsOf(sides[i], master);
        EXPECT_NEAR(std::hypot(now.a.x - made[i].a.x, now.a.y - made[i].a.y), 0, kTol) << "the side is back";
        EXPECT_NEAR(std::hypot(now.b.x - made[i].b.x, now.b.y - made[i].b.y), 0, kTol) << "the side is back";
      }
      CShape shape;
      int16_t type = 0;
      HeapBlock<void> block;
      ASSERT_NE(run.driver.Controller().GetElement(PackElementId(info, master, 0), shape), 0);
      ASSERT_EQ(shape.GetGeomData(&type, block.out()), 0);
      ASSERT_TRUE(block);
      EXPECT_EQ(RecF32(static_cast<const uint8_t*>(block.get()), PieceRec::kValue534), 0.0f) << "no shrinkage recorded";
      EXPECT_EQ(RecF32(static_cast<const uint8_t*>(block.get()), PieceRec::kValue538), 0.0f) << "no shrinkage recorded";
    }
    EXPECT_TRUE(OneUndoGivesBack(data, before));
  }
}

// The piece copy command: a 12 x 8 rectangle (picked in two goes, the first of which
// does not close) with a text inside and one outside, dragged from the centre of its
// box to (30, 10) and placed; a Ctrl click first flips the copy about the vertical
// line through the click. In every size the copy is a piece of its own on a new
// layer, moved by (24, 6); the text inside comes along (mirrored with the flip), the
// one outside does not; the sources stay; one undo gives back the bytes, and the
// pattern saves as it reads.
class PlaceCopyTest : public PieceCommandsTest {
 protected:
  void PlaceAndCheck(bool flip, float textX);
};

void PlaceCopyTest::PlaceAndCheck(bool flip, float textX) {
  {
    const struct {
      bool flip;
      float textX;  // the copied text's anchor
    } row{flip, textX};
    ThreeSizes();
    PieceCommands run(sized, table);
    run.Polygon({{0, 0}, {12, 0}, {12, 8}, {0, 8}});
    for (int32_t piece : pieces) {
      const float inside[2] = {2, 4}, outside[2] = {20, 4};
      std::vector<uint8_t> rec(TextRec::kSize, 0);
      std::memcpy(rec.data() + TextRec::kText, "A", 1);
      sized.Place(20, piece, 1, kGeomText, inside, rec.data());
      sized.Place(21, piece, 1, kGeomText, outside, rec.data());
    }
    sized.CommitJournalStep(0);
    CParRecord settings(25118);
    settings.SetWord(25082, 1);  // texts come along
    settings.SetWord(25084, 1);  // the copy is made a piece
    settings.SetWord(34, 1);     // its grain line across, asking for nothing
    ASSERT_TRUE(settings.Write(kPlace));
    const std::string before = PatternBytes(sized);

    ASSERT_EQ(run.driver.Start(kPlace), 0);
    run.driver.Click(6, 0);
    run.driver.Click(12, 4);
    run.driver.RightClick(12, 4);
    ASSERT_NE(run.driver.Controller().GetCurrentScript(), nullptr) << "an open outline ends nothing";
    run.driver.Click(6, 8);
    run.driver.Click(0, 4);
    run.driver.RightClick(0, 4);
    run.driver.RightClick(0, 4);  // no further outline
    CCommandScript* script = run.driver.Controller().GetCurrentScript();
    ASSERT_NE(script, nullptr);
    ASSERT_FALSE(script->m_element.IsEmpty()) << "the copy follows the pointer";
    if (row.flip) run.driver.Click(30, 10, kMouseControl);
    run.driver.Click(30, 10);
    run.Finish();
    EXPECT_FALSE(run.driver.RanAway());

    int32_t layer = 0;
    for (int32_t piece : pieces) {
      SCOPED_TRACE(piece);
      const std::vector<int32_t> lines = run.Made(piece, 21, kGeomLine);
      const std::vector<int32_t> texts = run.Made(piece, 21, kGeomText);
      ASSERT_EQ(lines.size(), 4u);
      ASSERT_EQ(texts.size(), 1u) << "only the text inside comes along";
      if (layer == 0) layer = run.LayerOf(lines[0], piece);
      EXPECT_GT(layer, 1);
      EXPECT_EQ(run.LayerOf(lines[0], piece), layer) << "the same layer in every size";
      EXPECT_EQ(run.LayerOf(texts[0], piece), layer);
      float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
      for (int32_t n : lines) {
        const Ends e = run.EndsOf(n, piece);
        for (const FPoint& p : {e.a, e.b}) {
          xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
          ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
        }
      }
      EXPECT_NEAR(xmin, 24, kTol);
      EXPECT_NEAR(xmax, 36, kTol);
      EXPECT_NEAR(ymin, 6, kTol);
      EXPECT_NEAR(ymax, 14, kTol);
      EXPECT_NEAR(run.AnchorOf(texts[0], piece).x, row.textX, kTol);
      EXPECT_NEAR(run.AnchorOf(texts[0], piece).y, 10, kTol);
      const CIntArray boundary = run.Boundary(piece, layer);
      ASSERT_EQ(boundary.GetSize(), 4);
      EXPECT_TRUE(run.Closed(piece, boundary));
      EXPECT_EQ(run.OfType(piece, layer, kGeomPieceInfo).size(), 1u);
      for (int32_t n = 1; n <= 4; ++n) {
        EXPECT_EQ(run.LayerOf(n, piece), 1) << "the source " << n << " stays";
        EXPECT_NEAR(run.EndsOf(n, piece).a.x + run.EndsOf(n, piece).b.x, n == 2 ? 24 : n == 4 ? 0 : 12, kTol);
      }
    }
    EXPECT_TRUE(SavesAsItReads(sized));
    if (!row.flip && !HasFailure()) {
      // The picture of the placed copy beside its source, every size drawn.
      auto device = std::make_shared<CRasterDevice>(400, 300, RGB(255, 255, 255));
      CDC dc(device);
      CDevicePainter painter;
      painter.AttachDC(&dc);
      const DeviceRect d{0, 0, 400, 300};
      const WorldRect w{-5, -10, 45, 27.5f};
      painter.SetMapping(0, &d, &w);
      sized.DrawPieces(&painter, nullptr, 0, 0);
      const std::filesystem::path folder = std::filesystem::current_path().parent_path() / "pictures";
      std::filesystem::create_directories(folder);
      EXPECT_TRUE(device->WritePng((folder / "piece_copy_placed.png").string()));
    }
    EXPECT_TRUE(OneUndoGivesBack(sized, before));
  }
}

TEST_F(PlaceCopyTest, PlacedAsItIs) { PlaceAndCheck(false, 26); }
TEST_F(PlaceCopyTest, FlippedLeftToRightByACtrlClick) { PlaceAndCheck(true, 34); }

// Outlines that do not close in one size: the size is shown with the message and
// the outlines are picked again; a right button with none ends the command with
// nothing made.
TEST_F(PieceCommandsTest, APlacedCopyWhoseOutlineOpensInASizeIsPickedAgain) {
  ThreeSizes();
  PieceCommands run(sized, table);
  run.Polygon({{0, 0}, {12, 0}, {12, 8}, {0, 8}});
  // In the largest size the top edge is moved up: the outline no longer closes.
  CShape top;
  const int32_t id = PackElementId(3, pieces[2], 0);
  ASSERT_NE(run.driver.Controller().GetElement(id, top), 0);
  float p[8] = {};
  top.GetPoints(p);
  p[1] += 2;
  p[3] += 2;
  ASSERT_EQ(top.SetGeometry(kGeomLine, p, nullptr), 0);
  run.driver.Controller().GetModel()->UpdateElement(kUpdateGeometry, id, top);
  sized.CommitJournalStep(0);
  const std::string before = PatternBytes(sized);
  CParRecord settings(25118);
  settings.SetWord(25084, 1);
  ASSERT_TRUE(settings.Write(kPlace));
  const int32_t most = sized.GetMaxElementNumber();
  ASSERT_EQ(run.driver.Start(kPlace), 0);
  for (const FPoint& at : std::vector<FPoint>{{6, 0}, {12, 4}, {6, 8}, {0, 4}}) run.driver.Click(at.x, at.y);
  run.driver.RightClick(0, 4);
  run.driver.RightClick(0, 4);
  EXPECT_EQ(run.driver.MessageBoxes().size(), 1u);
  CCommandScript* script = run.driver.Controller().GetCurrentScript();
  ASSERT_NE(script, nullptr) << "the outlines are picked again";
  EXPECT_EQ(script->m_currentStep, 1);
  run.driver.RightClick(0, 4);
  EXPECT_EQ(run.driver.Controller().GetCurrentScript(), nullptr) << "nothing picked ends the command";
  EXPECT_EQ(sized.GetMaxElementNumber(), most) << "nothing was made";
  EXPECT_EQ(PatternBytes(sized), before);
}

// The dialog's options steer what the piece copy asks after the placing click: a copy
// made a piece asks for what its grain line mode needs (mode 0 two points, mode 5 an
// element to run along, mode 6 one to run square to; mode 1 nothing), and an unfolded
// piece first asks for its fold line (a side of the source, which the copy is
// unfolded about before it moves). The 12 x 8 rectangle is placed with its centre at
// (30, 10); the grain line of the copy in every size shows which input it took.
TEST_F(PieceCommandsTest, APlacedCopyAsksForWhatItsOptionsNeed) {
  const struct {
    const char* what;
    int16_t mode, unfolded;
    std::vector<FPoint> input;  // clicks after the placing click
    bool vertical;              // the grain line's direction
    float xmax;                 // the copy's right side
  } rows[] = {
      {"mode 1: across, nothing asked", 1, 0, {}, false, 36},
      {"mode 0: by two points", 0, 0, {{30, 7}, {30, 13}}, true, 36},
      {"mode 5: along the picked upright side", 5, 0, {{12, 4}}, true, 36},
      {"mode 6: square to the picked bottom side", 6, 0, {{6, 0}}, true, 36},
      {"unfolded about the source's right side", 1, 1, {{12, 4}}, false, 48},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    TestPattern data;
    const std::vector<int32_t> sizes = ThreeSizesOf(data);
    PieceCommands run(data, table);
    run.Polygon({{0, 0}, {12, 0}, {12, 8}, {0, 8}});
    data.CommitJournalStep(0);
    const int32_t drawn = data.GetMaxElementNumber();
    CParRecord settings(25118);
    settings.SetWord(25084, 1);  // made a piece
    settings.SetWord(25086, row.unfolded);
    settings.SetWord(34, row.mode);  // the grain line's direction
    ASSERT_TRUE(settings.Write(kPlace));

    ASSERT_EQ(run.driver.Start(kPlace), 0);
    for (const FPoint& at : std::vector<FPoint>{{6, 0}, {12, 4}, {6, 8}, {0, 4}}) run.driver.Click(at.x, at.y);
    run.driver.RightClick(0, 4);
    run.driver.RightClick(0, 4);  // no further outline
    run.driver.Click(30, 10);
    for (const FPoint& at : row.input) {
      ASSERT_NE(run.driver.Controller().GetCurrentScript(), nullptr) << "the command asks for more";
      run.driver.Click(at.x, at.y);
    }
    if (row.mode == 5 || row.mode == 6 || row.unfolded == 1) run.driver.RightClick(0, 0);
    EXPECT_EQ(run.driver.Controller().GetCurrentScript(), nullptr) << "nothing more is asked";
    EXPECT_FALSE(run.driver.RanAway());
    for (int32_t piece : sizes) {
      SCOPED_TRACE(piece);
      const std::vector<int32_t> lines = run.Made(piece, drawn, kGeomLine);
      ASSERT_FALSE(lines.empty()) << "the copy is made";
      const int32_t layer = run.LayerOf(lines[0], piece);
      float xmax = -1e9f;
      for (int32_t n : lines) xmax = std::max({xmax, run.EndsOf(n, piece).a.x, run.EndsOf(n, piece).b.x});
      EXPECT_NEAR(xmax, row.xmax, kTol);
      const std::vector<int32_t> info = run.OfType(piece, layer, kGeomPieceInfo);
      ASSERT_EQ(info.size(), 1u);
      const Ends grain = run.EndsOf(info[0], piece);
      if (row.vertical) {
        EXPECT_NEAR(grain.a.x, grain.b.x, kTol) << "upright";
        EXPECT_GT(std::fabs(grain.b.y - grain.a.y), 1);
      } else {
        EXPECT_NEAR(grain.a.y, grain.b.y, kTol) << "across";
        EXPECT_GT(std::fabs(grain.b.x - grain.a.x), 1);
      }
    }
    std::remove(CParRecord::PathOf(kPlace).c_str());
  }
}

}  // namespace
