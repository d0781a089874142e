// The seam sub-commands and the piece attribute change as the command table has them,
// run through the headless driver with the program's piece tool on three sizes of a
// square piece; the grading pass rebuilds seam lines through the piece tool's hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "base/CommandTable.h"
#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "commands/CommandGroups.h"
#include "control/ParamBranches.h"
#include "devices/HpglWriter.h"
#include "devices/Plotter.h"
#include "devices/tests/PlotTestKit.h"
#include "exchange/AamaWriter.h"
#include "geometry/EngineModelPort.h"
#include "pattern/LayerPiece.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/tests/TempFolder.h"
#include "testkit/CommandDriver.h"
#include "testkit/RecordingPainter.h"
#include "testkit/PatternSamples.h"
#include "tools/draw/DrawTool.h"
#include "tools/piece/PieceTool.h"
#include "tools/piece/SeamLinks.h"
#include "tools/piece/SeamRegradePort.h"

namespace {

constexpr int16_t kWordApplyChecked = 61;
constexpr int16_t kWidthWord = 19;
constexpr float kWidth = 1.0f;
constexpr float kRadian = 3.14159265358979f / 180;

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The corner dialog's record: the type, its value, closed with `closing` (7 OK).
std::vector<uint8_t> CornerRecord(int16_t type, float value, int16_t closing = 7) {
  std::vector<uint8_t> r(CPieceTool::kCornerRecordSize, 0);
  std::memcpy(r.data(), &type, 2);
  std::memcpy(r.data() + 2 + 4 * (type - 1), &value, 4);
  std::memcpy(r.data() + 84, &closing, 2);
  return r;
}

struct Seg {
  FPoint a, b;
};

class SeamCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<uint8_t> commands = ReadFile(std::string(VK_TEST_PROGRAM_DIR) + "/Acommand.cm3");
    ASSERT_FALSE(commands.empty());
    table.LoadBytes(&commands, nullptr);
    m_apply = g_sysAttr.m_words[kWordApplyChecked];
    m_width = g_sysAttr.GetValue(kWidthWord);
    g_sysAttr.SetValue(&kWidth, kWidthWord);
    m_size = g_drawState.GetCurrentSize();
    for (const char* name : {"S", "M", "L"}) data.GetPieceTable().AddPiece(name);
    for (int i = 1; i <= 3; ++i) {
      pieces.push_back(data.GetPieceTable().GetPieceIdAt(i));
      data.GetPieceTable().SetPieceChecked(pieces.back(), 1);
    }
    data.GetPieceTable().RebuildShownList();
    data.GetPieceTable().SetCurrentPiece(pieces[0]);
    data.SetMasterPiece(pieces[0]);
    g_sysAttr.m_words[kWordApplyChecked] = 1;
    driver = std::make_unique<CCommandDriver>(data, table);
    groups.Tools().piece = &g_pieceTool;
    groups.Register(driver->Controller());
    driver->Controller().SetRegradePort(&g_seamRegradePort);
    CIntArray sizes;
    driver->Controller().GetApplySizes(sizes);
    driver->Controller().SetSizeList(sizes);
  }
  void TearDown() override {
    driver->Controller().SetRegradePort(nullptr);
    driver.reset();
    g_sysAttr.m_words[kWordApplyChecked] = m_apply;
    g_sysAttr.SetValue(&m_width, kWidthWord);
    g_drawState.SetCurrentSize(m_size);
  }
  float Side(size_t k) const { return 10 + 2 * static_cast<float>(k); }
  // In size k a square of side 10 + 2k drawn counter-clockwise (1 bottom, 2 right,
  // 3 top, 4 left) with its seam links, as the extraction leaves it.
  void Squares() {
    for (size_t k = 0; k < pieces.size(); ++k) {
      const float s = Side(k);
      data.Place(1, pieces[k], 1, *LineGeom(0, 0, s, 0));
      data.Place(2, pieces[k], 1, *LineGeom(s, 0, s, s));
      data.Place(3, pieces[k], 1, *LineGeom(s, s, 0, s));
      data.Place(4, pieces[k], 1, *LineGeom(0, s, 0, 0));
      g_drawState.SetCurrentSize(static_cast<int16_t>(pieces[k]));
      g_pieceTool.InitSeamEdgeLinks(driver->Controller(), {1, 2, 3, 4});
    }
    g_drawState.SetCurrentSize(static_cast<int16_t>(pieces[0]));
    data.CommitJournalStep(0);
    data.SetChangeFlag(1);
    for (int32_t n = 1; n <= 4; ++n) data.GetChangedElements().AddUnique(n);
  }
  void Finish() {
    driver->EndCommands();
  }
  // The outline through the points drawn with the draw menu's horizontal and vertical
  // lines (so that its corners are numbered points, as in the studio), in every size,
  // then made a piece with a seam allowance (11802) by picks at its sides' middles.
  void DrawnPiece(const std::vector<FPoint>& corners) {
    groups.Tools().draw = &g_drawTool;
    groups.Register(driver->Controller());
    for (size_t i = 0; i < corners.size(); ++i) {
      const FPoint& a = corners[i];
      const FPoint& b = corners[(i + 1) % corners.size()];
      driver->Start(std::fabs(a.y - b.y) < 1e-3f ? 10203 : 10204);
      driver->Click(a.x, a.y);
      driver->Click(b.x, b.y);
      Finish();
    }
    std::vector<FPoint> middles;
    for (size_t i = 0; i < corners.size(); ++i) {
      const FPoint& a = corners[i];
      const FPoint& b = corners[(i + 1) % corners.size()];
      middles.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
    }
    MakeSeamPiece(middles);
  }
  // A fresh seam state in each size, the pattern committed and no change tracking
  // on, nothing noted: as in the studio between commands.
  void BetweenCommands() {
    for (size_t k = 0; k < pieces.size(); ++k) {
      g_pieceTool.ResetSeamState(nullptr);
      ASSERT_TRUE(g_pieceTool.SaveSeamState(static_cast<int>(k)));
    }
    data.CommitJournalStep(0);
    data.GetChangedElements().RemoveAll();
    data.SetChangeFlag(0);
  }
  // 11802 picked at the points, between commands.
  void MakeSeamPiece(const std::vector<FPoint>& picks) {
    BetweenCommands();
    driver->Start(11802);
    for (const FPoint& p : picks) driver->Click(p.x, p.y);
    driver->RightClick(picks[0].x, picks[0].y);
    Finish();
    ASSERT_FALSE(driver->RanAway());
  }
  // The pieces of size k's cutting line: every edge's seam line and corner pieces.
  std::vector<Seg> CuttingLine(size_t k, int32_t edges) {
    std::vector<Seg> out;
    for (int32_t n = 1; n <= edges; ++n) {
      const CSeamEdgeLink link = EdgeLink(k, n);
      Seg seg;
      if (Ends(k, link.seamLine, &seg)) out.push_back(seg);
      CShape line;
      HeapBlock<void> record;
      CSeamLineLink kl;
      if (link.seamLine == 0 || driver->Controller().GetElement(PackElementId(link.seamLine, pieces[k], 0), line) == 0 ||
          line.GetLink(record.out()) != kLinkOutline || !record)
        continue;
      kl.Read(static_cast<const uint8_t*>(record.get()), CSeamLineLink::kSize);
      for (int32_t corner : {kl.startCorner[0], kl.startCorner[1], kl.endCorner[0], kl.endCorner[1]})
        if (Ends(k, corner, &seg)) out.push_back(seg);
    }
    return out;
  }
  // The widest gap of a cutting line: for every end of its pieces, the distance to
  // the nearest end of another piece.
  static float WidestGap(const std::vector<Seg>& pieces) {
    float widest = 0;
    for (size_t i = 0; i < pieces.size(); ++i)
      for (const FPoint& p : {pieces[i].a, pieces[i].b}) {
        float nearest = 1e9f;
        for (size_t j = 0; j < pieces.size(); ++j) {
          if (j == i) continue;
          for (const FPoint& q : {pieces[j].a, pieces[j].b}) nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
        }
        widest = std::max(widest, nearest);
      }
    return widest;
  }
  // The grading pass over the sizes.
  void Regrade() { driver->Controller().RebuildSizeList(); }
  // The squares with their seam lines grown, as a finished command leaves them: the
  // pattern committed and change tracking off.
  void SeamedSquares() {
    Squares();
    Regrade();
    data.CommitJournalStep(0);
    data.GetChangedElements().RemoveAll();
    data.SetChangeFlag(0);
  }
  CSeamEdgeLink EdgeLink(size_t k, int32_t number) {
    CShape shape;
    CSeamEdgeLink link;
    HeapBlock<void> record;
    if (driver->Controller().GetElement(PackElementId(number, pieces[k], 0), shape) != 0 &&
        shape.GetLink(record.out()) == kLinkAttach && record)
      link.Read(static_cast<const uint8_t*>(record.get()), CSeamEdgeLink::kSize);
    return link;
  }
  bool Ends(size_t k, int32_t number, Seg* s) {
    CShape shape;
    if (number == 0 || driver->Controller().GetElement(PackElementId(number, pieces[k], 0), shape) == 0 ||
        shape.GetType() < 0)
      return false;
    const CGeoRef e = g_geometry.MakeElementFromShape(shape);
    if (e.IsEmpty()) return false;
    CGeoRef r1, r2;
    g_geometry.GetEndPoints(e, &r1, &r2, &s->a, &s->b);
    return true;
  }
  std::string Bytes() { return PatternStreamBytes(data); }

  CCommandTable table;
  TestPattern data;
  std::vector<int32_t> pieces;
  std::unique_ptr<CCommandDriver> driver;
  CCommandGroups groups;

 private:
  int16_t m_apply = 0;
  float m_width = 0;
  int16_t m_size = 0;
};

bool Near(const FPoint& p, float x, float y) { return std::hypot(p.x - x, p.y - y) < 2e-3f; }

// The grading pass gives every size four seam lines at the default width on the
// +90 degree side of each edge (inside this counter-clockwise square), cut back to
// their crossings, every corner built (states 0).
TEST_F(SeamCommandsTest, GradingBuildsTheSeamLinesInEverySize) {
  Squares();
  Regrade();
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "size " << k);
    const float s = Side(k), w = kWidth;
    const FPoint corners[4] = {{w, w}, {s - w, w}, {s - w, s - w}, {w, s - w}};
    int32_t first = 0;
    for (int32_t n = 1; n <= 4; ++n) {
      const CSeamEdgeLink link = EdgeLink(k, n);
      Seg seam;
      ASSERT_TRUE(Ends(k, link.seamLine, &seam)) << "edge " << n;
      const FPoint& a = corners[n - 1];
      const FPoint& b = corners[n % 4];
      EXPECT_TRUE(Near(seam.a, a.x, a.y) && Near(seam.b, b.x, b.y))
          << "edge " << n << ": " << seam.a.x << "," << seam.a.y << " " << seam.b.x << "," << seam.b.y;
      EXPECT_EQ(link.buildState[0] + link.buildState[1], 0);
      EXPECT_EQ(link.cornerType[0], -1);
      EXPECT_EQ(link.cornerType[1], 1);
      if (n == 1) first = link.seamLine;
    }
    // Made in the first size, the seam lines share their numbers across the sizes.
    EXPECT_EQ(EdgeLink(k, 1).seamLine, EdgeLink(0, 1).seamLine);
    EXPECT_NE(first, 0);
  }
}

// Corner change 11803 with type 13 on the bottom edge: no allowance there, and the
// right and left edges meet in a plain corner across it (one builds it, the other
// holds -1); when the command completes the bottom edge's seam line is empty in
// every size. One undo gives back the bytes.
TEST_F(SeamCommandsTest, CornerChangeToNoAllowance) {
  SeamedSquares();
  const std::string before = Bytes();
  driver->AnswerDialog(11803, CornerRecord(13, 0));
  driver->Start(11803);
  driver->Click(8, 0);
  driver->RightClick(8, 0);
  driver->RightClick(8, 0);
  Finish();
  EXPECT_FALSE(driver->RanAway());
  // One undo gives back the pattern; the redo brings the change again.
  const std::string after = Bytes();
  ASSERT_TRUE(data.CanUndo());
  data.Undo();
  const std::string undone = Bytes();
  size_t at = 0;
  while (at < before.size() && at < undone.size() && before[at] == undone[at]) ++at;
  EXPECT_TRUE(undone == before) << "the bytes differ from offset " << at << " of " << before.size();
  data.Redo();
  EXPECT_TRUE(Bytes() == after);
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "size " << k);
    const CSeamEdgeLink bottom = EdgeLink(k, 1);
    EXPECT_EQ(bottom.cornerType[0], 13);
    EXPECT_EQ(bottom.cornerType[1], 13);
    const int16_t right = EdgeLink(k, 2).cornerType[0], left = EdgeLink(k, 4).cornerType[1];
    EXPECT_TRUE(std::abs(right) == 1 && right + left == 0) << "the right and left edges' corner: " << right << ", " << left;
    Seg seam;
    EXPECT_FALSE(Ends(k, bottom.seamLine, &seam)) << "the bottom edge's seam line is empty";
    ASSERT_TRUE(Ends(k, EdgeLink(k, 2).seamLine, &seam));
    ASSERT_TRUE(Ends(k, EdgeLink(k, 4).seamLine, &seam));
  }
}

// The corner change with type T gives the picked end T and the neighbour -T at the
// same vertex; without a dialog closed with OK (or without its file) nothing changes.
TEST_F(SeamCommandsTest, CornerChangeTypesAndRefusals) {
  SeamedSquares();
  struct Row {
    const char* name;
    bool answer;
    int16_t closing;
    bool changes;
  };
  for (const Row& row : {Row{"no file", false, 7, false}, Row{"cancelled", true, 8, false}, Row{"ok", true, 7, true}}) {
    SCOPED_TRACE(row.name);
    std::remove(CParRecord::PathOf(CPieceTool::kCornerCommand).c_str());
    if (row.answer) driver->AnswerDialog(11803, CornerRecord(3, 1.5f, row.closing));
    driver->Start(11803);
    driver->Click(9, 0);  // near the bottom edge's end
    driver->RightClick(9, 0);
    driver->RightClick(9, 0);
    Finish();
    for (size_t k = 0; k < pieces.size(); ++k) {
      EXPECT_EQ(EdgeLink(k, 1).cornerType[1], row.changes ? 3 : 1) << k;
      EXPECT_EQ(EdgeLink(k, 2).cornerType[0], row.changes ? -3 : -1) << k;
    }
  }
  EXPECT_FLOAT_EQ(EdgeLink(0, 1).param1[1], 1.5f);
  // The square cut is built when the command completes: one corner piece at that end
  // in each size, and nothing left to build at the corner.
  for (size_t k = 0; k < pieces.size(); ++k) {
    EXPECT_EQ(EdgeLink(k, 1).buildState[1] + EdgeLink(k, 2).buildState[0], 0) << "size " << k;
    CShape line;
    HeapBlock<void> record;
    CSeamLineLink kl;
    ASSERT_NE(driver->Controller().GetElement(PackElementId(EdgeLink(k, 1).seamLine, pieces[k], 0), line), 0);
    ASSERT_EQ(line.GetLink(record.out()), kLinkOutline);
    kl.Read(static_cast<const uint8_t*>(record.get()), CSeamLineLink::kSize);
    Seg piece;
    EXPECT_TRUE(Ends(k, kl.endCorner[0], &piece)) << "size " << k;
  }
}

// Widths typed for two edges: "2/3" gives the end nearer the pick 2, and the seam
// line is rebuilt when the command completes: the offset running from 2 at the
// edge's start to 3 at its end, cut back where it meets its neighbours' lines.
TEST_F(SeamCommandsTest, WidthsByText) {
  SeamedSquares();
  driver->Start(11813);
  driver->Click(2, 0);  // the bottom edge, nearer its start
  driver->RightClick(2, 0);
  driver->Type("2/3");
  Finish();
  EXPECT_FALSE(driver->RanAway());
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "size " << k);
    const CSeamEdgeLink link = EdgeLink(k, 1);
    EXPECT_FLOAT_EQ(link.width[0], 2);
    EXPECT_FLOAT_EQ(link.width[1], 3);
    EXPECT_EQ(link.buildState[0] + link.buildState[1], 0);
    Seg seam;
    ASSERT_TRUE(Ends(k, link.seamLine, &seam));
    const float s = Side(k);
    for (const FPoint& p : {seam.a, seam.b}) EXPECT_NEAR(p.y, 2 + p.x / s, 2e-3f) << p.x;
    EXPECT_NEAR(seam.a.x, kWidth, 2e-3f);
    EXPECT_NEAR(seam.b.x, s - kWidth, 2e-3f);
  }
}

// Width "2.5" typed for the bottom edge of a drawn square made a piece (its seam
// lines 1 outside): the click near the edge's end at (12, 2) brings that corner's
// numbered point along, but only the bottom edge takes the width, and its seam line
// lies at the new width when the command completes, in every size.
TEST_F(SeamCommandsTest, TypedWidthsGoToThePickedEdgeAndItsSeamLineAtOnce) {
  DrawnPiece({{2, 2}, {12, 2}, {12, 10}, {2, 10}});
  Seg seam;
  ASSERT_TRUE(Ends(0, EdgeLink(0, 1).seamLine, &seam));
  ASSERT_NEAR(seam.a.y, 1, 2e-3f) << "the seam lies outside the square";
  driver->Start(11813);
  driver->Click(11.5f, 2);
  driver->RightClick(11.5f, 2);
  driver->Type("2.5");
  Finish();
  EXPECT_FALSE(driver->RanAway());
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "size " << k);
    const CSeamEdgeLink bottom = EdgeLink(k, 1), right = EdgeLink(k, 2);
    EXPECT_FLOAT_EQ(bottom.width[0], 2.5f);
    EXPECT_FLOAT_EQ(bottom.width[1], 2.5f);
    EXPECT_FLOAT_EQ(right.width[0], kWidth) << "the right edge was not picked";
    EXPECT_FLOAT_EQ(right.width[1], kWidth) << "the right edge was not picked";
    EXPECT_EQ(bottom.buildState[0] + bottom.buildState[1], 0) << "left to be built";
    ASSERT_TRUE(Ends(k, bottom.seamLine, &seam));
    EXPECT_NEAR(seam.a.y, -0.5f, 2e-3f);
    EXPECT_NEAR(seam.b.y, -0.5f, 2e-3f);
    ASSERT_TRUE(Ends(k, right.seamLine, &seam));
    EXPECT_NEAR(seam.a.x, 13, 2e-3f);
  }
}

// A triangle whose right edge is an arc from (15.4, 4.2) to (20.5, 12.6) bulging 2
// into the piece, made a piece at width 1: the offset circle of the arc passes the
// line's seams by at both of its corners. The cutting line is closed all round, in
// every size.
TEST_F(SeamCommandsTest, TheCuttingLineClosesWhereALineMeetsAnArcBulgingIn) {
  const FPoint a{20.5f, 12.6f}, b{9.5f, 12.7f}, c{15.4f, 4.2f};
  // The arc runs counter-clockwise from a to c about a centre outside the piece.
  const FPoint centre{22.2544f, 5.78662f};
  const float radius = 7.03563f;
  const float from = std::atan2(a.y - centre.y, a.x - centre.x) / kRadian;
  const float to = std::atan2(c.y - centre.y, c.x - centre.x) / kRadian + 360;
  const float arc[5] = {centre.x, centre.y, radius, from, to};
  const float middle = (from + to) / 2 * kRadian;
  const FPoint onArc{centre.x + radius * std::cos(middle), centre.y + radius * std::sin(middle)};
  for (size_t k = 0; k < pieces.size(); ++k) {
    data.Place(1, pieces[k], 1, *LineGeom(a.x, a.y, b.x, b.y));
    data.Place(2, pieces[k], 1, *LineGeom(b.x, b.y, c.x, c.y));
    data.Place(3, pieces[k], 1, kGeomArc, arc, nullptr);
  }
  MakeSeamPiece({{(a.x + b.x) / 2, (a.y + b.y) / 2}, {(b.x + c.x) / 2, (b.y + c.y) / 2}, onArc});
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "size " << k);
    for (int32_t n = 1; n <= 3; ++n) ASSERT_NE(EdgeLink(k, n).seamLine, 0) << "edge " << n;
    const std::vector<Seg> line = CuttingLine(k, 3);
    EXPECT_LT(WidestGap(line), 2e-3f) << "the cutting line is open";
  }
}

// The triangle (14.8, 3.3), (18.8, 15.7), (9.2, 13.8), two of its edges arcs bulging
// into or out of it by the sagitta given, made a piece at width 0.3: at every corner
// the cutting line keeps the width from the sewing line's vertex (a piece joining seam
// lines that do not cross stays outside, never running through the corner), and it
// closes all round, in every size.
TEST_F(SeamCommandsTest, TheCuttingLineKeepsTheWidthAtLineArcCorners) {
  const float width = 0.3f;
  g_sysAttr.SetValue(&width, kWidthWord);
  const FPoint corners[3] = {{14.8f, 3.3f}, {18.8f, 15.7f}, {9.2f, 13.8f}};
  struct Row {
    const char* what;
    float sagitta[3];  // edge i from corner i to corner i + 1; 0 a line, above 0 into the piece
  } rows[] = {
      {"the far edge and the first one's neighbour bulging in", {0, 1.2f, 1.2f}},
      {"both arcs bulging in, the line first", {0, 0.6f, 2.0f}},
      {"the first two bulging in", {1.5f, 1.5f, 0}},
      {"both arcs bulging out", {0, -1.0f, -1.0f}},
      {"one in, one out", {-0.8f, 0, 1.6f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    data.ClearContents();
    data.ClearJournal();
    std::vector<FPoint> picks;
    for (int i = 0; i < 3; ++i) {
      const FPoint x = corners[i], y = corners[(i + 1) % 3];
      const FPoint m{(x.x + y.x) / 2, (x.y + y.y) / 2};
      const float chord = std::hypot(y.x - x.x, y.y - x.y), half = chord / 2, h = row.sagitta[i];
      const FPoint n{-(y.y - x.y) / chord, (y.x - x.x) / chord};  // left of x to y: into the piece
      picks.push_back({m.x + n.x * h, m.y + n.y * h});
      for (size_t k = 0; k < pieces.size(); ++k) {
        if (h == 0) {
          data.Place(i + 1, pieces[k], 1, *LineGeom(x.x, x.y, y.x, y.y));
          continue;
        }
        const float r = (half * half + h * h) / (2 * std::fabs(h));
        const float side = h > 0 ? 1.0f : -1.0f;
        const FPoint c{m.x + n.x * side * (std::fabs(h) - r), m.y + n.y * side * (std::fabs(h) - r)};
        float from = std::atan2(x.y - c.y, x.x - c.x) / kRadian, to = std::atan2(y.y - c.y, y.x - c.x) / kRadian;
        // Counter-clockwise from `from` to `to` through the bulge, else the other way round.
        const float bulge = std::atan2(picks.back().y - c.y, picks.back().x - c.x) / kRadian;
        const auto within = [](float a, float b, float t) {
          const auto norm = [](float v) { return std::fmod(std::fmod(v, 360.0f) + 360.0f, 360.0f); };
          return norm(t - a) <= norm(b - a);
        };
        if (!within(from, to, bulge)) std::swap(from, to);
        if (to <= from) to += 360;
        const float arc[5] = {c.x, c.y, r, from, to};
        data.Place(i + 1, pieces[k], 1, kGeomArc, arc, nullptr);
      }
    }
    MakeSeamPiece(picks);
    for (size_t k = 0; k < pieces.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "size " << k);
      std::vector<int32_t> parts;
      for (int32_t n = 1; n <= 3; ++n) {
        const CSeamEdgeLink link = EdgeLink(k, n);
        ASSERT_NE(link.seamLine, 0) << "edge " << n;
        parts.push_back(link.seamLine);
        CShape line;
        HeapBlock<void> record;
        CSeamLineLink kl;
        if (driver->Controller().GetElement(PackElementId(link.seamLine, pieces[k], 0), line) == 0 ||
            line.GetLink(record.out()) != kLinkOutline || !record)
          continue;
        kl.Read(static_cast<const uint8_t*>(record.get()), CSeamLineLink::kSize);
        for (int32_t corner : {kl.startCorner[0], kl.startCorner[1], kl.endCorner[0], kl.endCorner[1]})
          if (corner != 0) parts.push_back(corner);
      }
      // The nearest the cutting line comes to each vertex, over points 0.01 apart
      // along its parts.
      for (const FPoint& v : corners) {
        float nearest = 1e9f;
        for (int32_t number : parts) {
          CShape shape;
          if (driver->Controller().GetElement(PackElementId(number, pieces[k], 0), shape) == 0 || shape.GetType() < 0)
            continue;
          const CGeoRef e = g_geometry.MakeElementFromShape(shape);
          FPoint a, b;
          CGeoRef r1, r2;
          g_geometry.GetEndPoints(e, &r1, &r2, &a, &b);
          const float length = g_geometry.GetLength(e);
          for (float t = 0; t <= length; t += 0.01f) {
            const FPoint q = g_geometry.PointOf(g_geometry.PointAtDistance(e, &t, g_geometry.MakePoint(&a.x, &a.y)));
            nearest = std::min(nearest, std::hypot(q.x - v.x, q.y - v.y));
          }
          nearest = std::min({nearest, std::hypot(a.x - v.x, a.y - v.y), std::hypot(b.x - v.x, b.y - v.y)});
        }
        EXPECT_GT(nearest, width - 2e-3f) << "at the vertex " << v.x << ", " << v.y;
      }
      EXPECT_LT(WidestGap(CuttingLine(k, 3)), 2e-3f) << "the cutting line is open";
    }
  }
}

// Widths typed (11813) for one edge at a nearly straight corner, the other edge at
// the default width: the seam lines' offsets cross far from the corner, so the corner
// is joined by a piece, never cut there. Each seam line ends near its own edge's ends
// (none runs on over its neighbour nor is cut back to a stub), the cutting line keeps
// the smaller width from the vertex and closes, in every size.
TEST_F(SeamCommandsTest, TypedWidthsAtANearlyStraightCornerJoinAtTheCorner) {
  struct Row {
    const char* what;
    FPoint a, b, c, d;  // a piece a, b, c, d: the corner at b
    float ab, bc;       // the widths of the edges from a to b (the default) and b to c (typed)
  } rows[] = {
      {"a turn of 0.4 degrees", {8.9f, 7.7f}, {10.9f, 11.1f}, {13.8f, 16.1f}, {5, 16}, 0.95f, 1.75f},
      {"a turn of 2.2 degrees", {11.0f, 4.6f}, {11.8f, 9.9f}, {12.5f, 16.2f}, {6, 12}, 1.15f, 1.75f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    data.ClearContents();
    data.ClearJournal();
    g_sysAttr.SetValue(&row.ab, kWidthWord);
    const FPoint corners[4] = {row.a, row.b, row.c, row.d};
    std::vector<FPoint> middles;
    for (int i = 0; i < 4; ++i) {
      const FPoint x = corners[i], y = corners[(i + 1) % 4];
      middles.push_back({(x.x + y.x) / 2, (x.y + y.y) / 2});
      for (size_t k = 0; k < pieces.size(); ++k) data.Place(i + 1, pieces[k], 1, *LineGeom(x.x, x.y, y.x, y.y));
    }
    MakeSeamPiece(middles);
    char typed[16];
    std::snprintf(typed, sizeof typed, "%g", row.bc);
    driver->Start(11813);
    driver->Click(middles[1].x, middles[1].y);
    driver->RightClick(middles[1].x, middles[1].y);
    driver->Type(typed);
    Finish();
    ASSERT_FALSE(driver->RanAway());
    for (size_t k = 0; k < pieces.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "size " << k);
      for (int32_t n = 1; n <= 2; ++n) {
        Seg seam;
        ASSERT_TRUE(Ends(k, EdgeLink(k, n).seamLine, &seam)) << "edge " << n;
        const FPoint& x = corners[n - 1];
        const FPoint& y = corners[n];
        // Each end near one of the edge's ends, the two ends near different ones.
        const auto near = [&](const FPoint& e, const FPoint& q) { return std::hypot(e.x - q.x, e.y - q.y); };
        const float reach = 2 * std::max(row.ab, row.bc);
        const float straight = std::max(near(seam.a, x), near(seam.b, y)), crossed = std::max(near(seam.a, y), near(seam.b, x));
        EXPECT_LT(std::min(straight, crossed), reach)
            << "edge " << n << "'s seam line from " << seam.a.x << ", " << seam.a.y << " to " << seam.b.x << ", " << seam.b.y;
      }
      const std::vector<Seg> line = CuttingLine(k, 4);
      EXPECT_LT(WidestGap(line), 2e-3f) << "the cutting line is open";
      float nearest = 1e9f;
      for (const Seg& piece : line) {
        // The pieces here are straight: the least distance from the vertex to each.
        const float dx = piece.b.x - piece.a.x, dy = piece.b.y - piece.a.y, l2 = dx * dx + dy * dy;
        const float t = l2 > 0 ? std::clamp(((row.b.x - piece.a.x) * dx + (row.b.y - piece.a.y) * dy) / l2, 0.0f, 1.0f) : 0;
        nearest = std::min(nearest, std::hypot(piece.a.x + t * dx - row.b.x, piece.a.y + t * dy - row.b.y));
      }
      EXPECT_GT(nearest, std::min(row.ab, row.bc) - 2e-3f) << "at the corner";
    }
  }
}

// A line meeting a smooth curve at (10, 5) where the seam lines cross beyond the end
// of the curve's seam: the corner lies at the width (1) from the line and from the
// curve's direction at its end, the curve's seam run on to it by a straight piece and
// the cutting line closed, in every size. The curve runs from (10, 5) through its
// middle point to (0, 5); the line comes up the right side, or from (0, 0) to a point.
TEST_F(SeamCommandsTest, ACornerBeyondTheEndOfACurveLiesAtTheWidth) {
  struct Row {
    const char* what;
    float middle;  // the curve's middle point's height
    bool pointed;  // the line from (0, 0), not up the right side from (10, 0)
  } rows[] = {
      {"a dipping top on a right angle", 2, false},
      {"a rising top on a point", 10, true},
  };
  const int16_t three = 3;
  const FPoint vertex{10, 5};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    data.ClearContents();
    data.ClearJournal();
    const float top[8] = {10, 5, 5, row.middle, 0, 5, 0, 0};
    const FPoint from = row.pointed ? FPoint{0, 0} : FPoint{10, 0};
    for (size_t k = 0; k < pieces.size(); ++k) {
      if (!row.pointed) data.Place(1, pieces[k], 1, *LineGeom(0, 0, 10, 0));
      data.Place(2, pieces[k], 1, *LineGeom(from.x, from.y, vertex.x, vertex.y));
      data.Place(3, pieces[k], 1, kGeomSmoothCurve, top, &three);
      data.Place(4, pieces[k], 1, *LineGeom(0, 5, 0, 0));
    }
    std::vector<FPoint> picks;
    if (!row.pointed) picks.push_back({5, 0});
    picks.push_back({(from.x + vertex.x) / 2, (from.y + vertex.y) / 2});
    picks.push_back({5, row.middle});
    picks.push_back({0, 2.5f});
    MakeSeamPiece(picks);
    for (size_t k = 0; k < pieces.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "size " << k);
      CShape curveShape;
      ASSERT_NE(driver->Controller().GetElement(PackElementId(3, pieces[k], 0), curveShape), 0);
      const float tiny = 0.001f;
      const FPoint inside = g_geometry.PointOf(g_geometry.PointAtDistance(
          g_geometry.MakeElementFromShape(curveShape), &tiny, g_geometry.MakePoint(&vertex.x, &vertex.y)));
      // The line's seam, cut at the corner: its end on the vertex's side.
      Seg seam;
      ASSERT_TRUE(Ends(k, EdgeLink(k, 2).seamLine, &seam));
      const FPoint corner = std::hypot(seam.a.x - from.x, seam.a.y - from.y) >
                                    std::hypot(seam.b.x - from.x, seam.b.y - from.y)
                                ? seam.a
                                : seam.b;
      const auto fromLine = [&](FPoint a, FPoint b) {
        return std::fabs((corner.x - a.x) * (b.y - a.y) - (corner.y - a.y) * (b.x - a.x)) / std::hypot(b.x - a.x, b.y - a.y);
      };
      EXPECT_NEAR(fromLine(from, vertex), kWidth, 2e-3f) << corner.x << ", " << corner.y;
      EXPECT_NEAR(fromLine(inside, vertex), kWidth, 2e-3f) << corner.x << ", " << corner.y;
      EXPECT_LT(WidestGap(CuttingLine(k, 4)), 2e-3f) << "the cutting line is open";
    }
  }
}

// The piece with seam allowance (11802) from picks on the base drawing: in every size
// a new layer with a boundary of the four edges from the smallest number, and an
// attribute element named after the size; made again from picks on that layer, the
// piece keeps its layer and its one attribute element. The attributes start with the
// system's grain length and text height.
TEST_F(SeamCommandsTest, SeamPieceGetsItsBoundaryAndAttributeElement) {
  Squares();
  int16_t words[5] = {};
  std::memcpy(words, g_sysAttr.m_words + 12, sizeof words);
  const float height = 0.6f, length = 4.5f;
  g_sysAttr.m_words[12] = 2;
  g_sysAttr.SetValue(&height, 13);
  g_sysAttr.SetValue(&length, 15);
  BetweenCommands();
  const auto makePiece = [&] {
    driver->Start(11802);
    for (const FPoint& p : {FPoint{5, 0}, FPoint{10, 5}, FPoint{5, 10}, FPoint{0, 5}}) driver->Click(p.x, p.y);
    driver->RightClick(0, 5);
    Finish();
    EXPECT_FALSE(driver->RanAway());
  };
  const auto infos = [&](size_t k, int32_t layer) {
    int count = 0;
    CLayerPiece* lp = data.FindLayerPiece(pieces[k], layer);
    for (int i = 0; lp != nullptr && i < lp->GetShapeCount(); ++i) count += lp->GetShapeAt(i)->GetType() == kGeomPieceInfo;
    return count;
  };
  makePiece();
  const int32_t layer = data.GetElementLayer(pieces[0], 1);
  ASSERT_GT(layer, 1);
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(data.GetElementLayer(pieces[k], 1), layer);
    CIntArray boundary;
    data.GetLayerPieceIdList(pieces[k], layer, 1, boundary);
    ASSERT_EQ(boundary.GetSize(), 4);
    EXPECT_EQ(std::abs(boundary.GetAt(0)), 1);
    EXPECT_EQ(infos(k, layer), 1);
    uint8_t info[CLayerPiece::kPieceInfoSize] = {};
    data.FindLayerPiece(pieces[k], layer)->GetPieceInfo(info);
    EXPECT_STREQ(reinterpret_cast<const char*>(info + PieceRec::kPieceName), k == 0 ? "S" : k == 1 ? "M" : "L");
    EXPECT_EQ(RecI16(info, PieceRec::kLengthRule), 2);
    EXPECT_FLOAT_EQ(RecF32(info, PieceRec::kLength), 4.5f);
    EXPECT_FLOAT_EQ(RecF32(info, PieceRec::kLength2), 0.6f);
  }
  // The seam lines are there at once, in every size, without a later grading pass.
  for (size_t k = 0; k < pieces.size(); ++k)
    for (int32_t n = 1; n <= 4; ++n) {
      Seg seam;
      EXPECT_TRUE(Ends(k, EdgeLink(k, n).seamLine, &seam)) << "size " << k << ", edge " << n;
    }
  std::memcpy(g_sysAttr.m_words + 12, words, sizeof words);
  makePiece();
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(data.GetElementLayer(pieces[k], 1), layer);
    EXPECT_EQ(infos(k, layer), 1) << "no second attribute element";
  }
}

// The cutting line of a piece made with seam allowance is its second outline: in
// every size the four seam lines in order round the piece, each end on the next one's
// start. A square cut at a corner later puts its corner pieces in the list, the old
// seam lines trimmed to them. Written as AAMA, every size's block carries it as one
// closed polyline on layer 1, at that size's square grown by the width, as ezdxf
// reads it and shapely measures it; the rule file lists the three sizes.
TEST_F(SeamCommandsTest, TheCuttingLineIsTheSecondOutlineAndTheAamaCutLine) {
  Squares();
  MakeSeamPiece({{5, 0}, {10, 5}, {5, 10}, {0, 5}});
  const int32_t layer = data.GetElementLayer(pieces[0], 1);
  ASSERT_GT(layer, 1);
  // The list's elements in order, each with its ends in the list's direction; the
  // widest gap between one's end and the next one's start, round the loop.
  const auto cutLine = [&](size_t k, std::vector<int32_t>* numbers) {
    CIntArray list;
    data.GetLayerPieceIdList(pieces[k], layer, 2, list);
    std::vector<Seg> chain;
    for (int i = 0; i < list.GetSize(); ++i) {
      const int32_t n = list.GetAt(i);
      numbers->push_back(std::abs(n));
      Seg seg;
      if (!Ends(k, std::abs(n), &seg)) return 1e9f;
      chain.push_back(n < 0 ? Seg{seg.b, seg.a} : seg);
    }
    float widest = chain.empty() ? 1e9f : 0;
    for (size_t i = 0; i < chain.size(); ++i) {
      const FPoint& end = chain[i].b;
      const FPoint& next = chain[(i + 1) % chain.size()].a;
      widest = std::max(widest, std::hypot(end.x - next.x, end.y - next.y));
    }
    return widest;
  };
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "size " << k);
    std::vector<int32_t> numbers;
    EXPECT_LT(cutLine(k, &numbers), 2e-3f);
    std::vector<int32_t> seams;
    for (int32_t n = 1; n <= 4; ++n) seams.push_back(EdgeLink(k, n).seamLine);
    std::sort(numbers.begin(), numbers.end());
    std::sort(seams.begin(), seams.end());
    EXPECT_EQ(numbers, seams) << "the cutting line is the seam lines";
  }

  TempFolder dir;
  const std::string path = dir / "square.dxf";
  CAamaWriter writer;
  ASSERT_TRUE(writer.Write(path.c_str(), &data));
  std::string expected = "{\"sizes\": [\"S\", \"M\", \"L\"], \"only\": true, \"blocks\": {";
  for (size_t k = 0; k < pieces.size(); ++k) {
    const float side = Side(k);
    char entry[200];
    std::snprintf(entry, sizeof entry, "%s\"%s\": {\"sewing\": [[0, 0], [%g, 0], [%g, %g], [0, %g]], \"width\": %g}",
                  k == 0 ? "" : ", ", k == 0 ? "S" : k == 1 ? "M" : "L", side, side, side, side, kWidth);
    expected += entry;
  }
  dir.Write("square.json", expected + "}}");
  const std::string check = "/usr/bin/python3 " + std::string(VK_TEST_SOURCE_DIR) +
                            "/../exchange/tests/check_aama_cut.py '" + path + "' '" + (dir / "square.json") + "' 2>&1";
  FILE* run = popen(check.c_str(), "r");
  ASSERT_NE(run, nullptr);
  std::string said;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, run)) > 0;) said.append(buf, n);
  const int status = pclose(run);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "python3-ezdxf or python3-shapely is not installed";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << said;

  // Plotted with both outlines asked for (the output settings' defaults), size S's
  // piece draws its sewing line and its cutting line: the strokes reach the square
  // grown by the width, 12 cm (400 plotter units a cm) each way.
  CShapeGroup group;
  data.FindLayerPiece(pieces[0], layer)->ToShapeGroup(group);
  CHpglWriter plot;
  plot.m_options[PlotOption::kDrawOutline1] = plot.m_options[PlotOption::kDrawOutline2] = 1;
  CPlotter plotter;
  ASSERT_TRUE(plot.WritePieces({&group}, {plottest::Page(-5, -5, 20, 20)}, plotter, (dir / "square.plt").c_str()));
  const std::string hpgl = plottest::ReadFile(dir / "square.plt");
  const plottest::StrokeBox strokes = plottest::PenDownBox(hpgl);
  EXPECT_NEAR(strokes.x1 - strokes.x0, 12 * 400, 8) << hpgl;
  EXPECT_NEAR(strokes.y1 - strokes.y0, 12 * 400, 8) << hpgl;

  // A square cut at the bottom edge's end: its corner pieces join the list.
  driver->AnswerDialog(11803, CornerRecord(3, 1.5f));
  driver->Start(11803);
  driver->Click(9, 0);
  driver->RightClick(9, 0);
  driver->RightClick(9, 0);
  Finish();
  ASSERT_FALSE(driver->RanAway());
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "size " << k);
    std::vector<int32_t> numbers;
    EXPECT_LT(cutLine(k, &numbers), 2e-3f);
    EXPECT_GT(numbers.size(), 4u) << "the corner pieces are in the list";
  }
}

// Command 11814 draws the widths of the picked seam lines' edges at their middles,
// height 2, once however many sizes the command works on; the order of unequal widths
// follows the edge's offset side; a pick in another size than the master, or of an
// element without a seam line link, gets no label; nothing is stored.
TEST_F(SeamCommandsTest, WidthLabelsAreDrawnOnceForTheMasterSize) {
  Squares();
  Regrade();
  // The bottom edge 2 at its start and 3 at its end; the left edge's side flipped.
  for (size_t k = 0; k < pieces.size(); ++k) {
    CShape shape;
    CSeamEdgeLink link = EdgeLink(k, 1);
    link.width[0] = 2;
    link.width[1] = 3;
    ASSERT_NE(driver->Controller().GetElement(PackElementId(1, pieces[k], 0), shape), 0);
    uint8_t bytes[CSeamEdgeLink::kSize];
    link.Write(bytes);
    ASSERT_EQ(shape.SetLink(kLinkAttach, bytes), 0);
    ASSERT_NE(driver->Controller().GetModel()->UpdateElement(kUpdateLink, PackElementId(1, pieces[k], 0), shape), 0);
    link = EdgeLink(k, 4);
    link.width[0] = 2;
    link.width[1] = 3;
    link.offsetSide = static_cast<int16_t>(link.offsetSide == -1 ? 1 : -1);
    ASSERT_NE(driver->Controller().GetElement(PackElementId(4, pieces[k], 0), shape), 0);
    link.Write(bytes);
    ASSERT_EQ(shape.SetLink(kLinkAttach, bytes), 0);
    ASSERT_NE(driver->Controller().GetModel()->UpdateElement(kUpdateLink, PackElementId(4, pieces[k], 0), shape), 0);
  }
  data.CommitJournalStep(0);
  const int16_t side = EdgeLink(0, 1).offsetSide;
  const std::string before = Bytes();
  driver->Start(11814);
  driver->Click(5, 1);   // the bottom edge's seam line (inside: y = 1)
  driver->Click(9, 5);   // the right edge's seam line
  driver->Click(1, 5);   // the left edge's seam line
  driver->Click(5, 10);  // the top edge itself: no seam line link
  // The picks went through the view's painter; what the command draws is recorded.
  CRecordingPainter painter;
  CElementPainter* shown = driver->Controller().GetPainter();
  driver->Controller().SetPainter(&painter);
  driver->RightClick(5, 10);
  Finish();
  driver->Controller().SetPainter(shown);
  EXPECT_FALSE(driver->RanAway());
  std::vector<CRecordingPainter::Call> labels;
  for (const CRecordingPainter::Call& call : painter.calls)
    if (call.type == kGeomText) labels.push_back(call);
  struct Row {
    const char* text;
    FPoint at;
  } rows[] = {{side == -1 ? "2/3" : "3/2", {5, 1}}, {"1", {9, 5}}, {side == -1 ? "3/2" : "2/3", {1, 5}}};
  ASSERT_EQ(labels.size(), std::size(rows)) << "one label per seam line pick, in the master size only";
  for (size_t i = 0; i < labels.size(); ++i) {
    SCOPED_TRACE(rows[i].text);
    EXPECT_EQ(labels[i].text, rows[i].text);
    EXPECT_FLOAT_EQ(labels[i].height, 2.0f);
    EXPECT_TRUE(Near({labels[i].points[0], labels[i].points[1]}, rows[i].at.x, rows[i].at.y));
  }
  EXPECT_TRUE(Bytes() == before) << "labels are drawn only";
}

}  // namespace

namespace {

// The piece attribute dialog's record with block k's grain mode, placement and offset.
std::vector<uint8_t> AttributeRecord(const std::vector<int16_t>& modes, int16_t placement, float value, float offset,
                                     int16_t grainType = 0) {
  std::vector<uint8_t> r(25118, 0);
  const int16_t ok = 7;
  std::memcpy(r.data() + 25116, &ok, 2);
  for (size_t k = 0; k < modes.size(); ++k) {
    uint8_t* b = r.data() + 1196 + 1194 * k;
    std::memcpy(b + PieceRec::kGrainType, &grainType, 2);
    std::memcpy(b + PieceRec::kLengthRule, &placement, 2);
    std::memcpy(b + PieceRec::kLength, &value, 4);
    std::memcpy(b + PieceRec::kDirection, &modes[k], 2);
    std::memcpy(b + PieceRec::kGrainOffset, &offset, 4);
  }
  return r;
}

class PieceAttributesTest : public SeamCommandsTest {
 protected:
  // Each size's square with its outline list and a piece information element (number
  // 9) on layer 2.
  void Pieces() {
    Squares();
    for (size_t k = 0; k < pieces.size(); ++k) {
      CIntArray outline;
      for (int32_t n : {1, 2, 3, 4}) outline.Add(n);
      data.SetLayerPieceList(pieces[k], 1, 1, outline);
      CShape info;
      uint8_t block[PieceRec::kSize] = {};
      const float points[6] = {0, 0, 1, 0, 0.5f, 0.5f};
      ASSERT_EQ(info.SetGeometry(kGeomPieceInfo, points, block), 0);
      data.Place(9, pieces[k], 1, info);
    }
    data.CommitJournalStep(0);
  }
  // The grain line's start, end and arrow point.
  bool Grain(size_t k, float out[6]) {
    CShape shape;
    int16_t type = 0;
    HeapBlock<float> points;
    HeapBlock<void> record;
    if (driver->Controller().GetElement(PackElementId(9, pieces[k], 0), shape) == 0 ||
        shape.CopyPoints(&type, points.out(), record.out()) != 0 || !points)
      return false;
    std::memcpy(out, points.get(), 6 * sizeof(float));
    return true;
  }
};

// Grain mode 1 with offset 0: a horizontal line through the centre across the whole
// piece, its arrow at the right end; in every size, one undo gives back the bytes.
TEST_F(PieceAttributesTest, HorizontalGrainThroughTheCentre) {
  Pieces();
  const std::string before = Bytes();
  driver->AnswerDialog(12207, AttributeRecord({1}, 0, 0, 0));
  driver->Start(12207);
  driver->Click(4, 0);
  driver->RightClick(4, 0);
  driver->RightClick(4, 0);
  Finish();
  EXPECT_FALSE(driver->RanAway());
  for (size_t k = 0; k < pieces.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "size " << k);
    float g[6] = {};
    ASSERT_TRUE(Grain(k, g));
    const float s = Side(k);
    EXPECT_NEAR(g[0], 0, 1e-3);
    EXPECT_NEAR(g[1], s / 2, 1e-3);
    EXPECT_NEAR(g[2], s, 1e-3) << "the arrow end is the right end";
    EXPECT_NEAR(g[3], s / 2, 1e-3);
    EXPECT_LT(g[4], s);
  }
  ASSERT_TRUE(data.CanUndo());
  data.Undo();
  EXPECT_TRUE(Bytes() == before) << "one undo gives back the pattern";
}

// Placement 2 gives the given length centred on the clipped line; a vertical line
// has its arrow at the upper end.
TEST_F(PieceAttributesTest, VerticalGrainOfAGivenLength) {
  Pieces();
  driver->AnswerDialog(12207, AttributeRecord({2}, 2, 4, 1));
  driver->Start(12207);
  driver->Click(4, 0);
  driver->RightClick(4, 0);
  driver->RightClick(4, 0);
  Finish();
  float g[6] = {};
  ASSERT_TRUE(Grain(0, g));
  EXPECT_NEAR(g[0], 6, 1e-3) << "offset 1 from the centre";
  EXPECT_NEAR(g[1], 3, 1e-3);
  EXPECT_NEAR(g[3], 7, 1e-3) << "the upper end carries the arrow";
}

}  // namespace

namespace {

// Each seam command once on the three sizes of the square with its seam lines: it
// changes the pattern, and one undo gives back the bytes.
TEST_F(SeamCommandsTest, EachCommandUndoesInOneStep) {
  struct Input {
    char kind;  // P click, R right click, T typed
    float x, y;
    const char* text = nullptr;
  };
  struct Row {
    int32_t command;
    std::vector<Input> inputs;
  };
  const Row rows[] = {
      {11813, {{'P', 2, 0}, {'R', 2, 0}, {'T', 0, 0, "2/3"}}},
      {11815, {{'P', 5, 1}, {'R', 5, 1}}},  // the bottom edge's seam line
      {11816, {{'P', 5, 0}, {'P', 10, 5}, {'P', 5, 10}, {'R', 5, 10}, {'P', 10, 5}, {'R', 10, 5}, {'R', 10, 5}}},
      {11802, {{'P', 5, 0}, {'P', 10, 5}, {'P', 5, 10}, {'P', 0, 5}, {'R', 0, 5}}},
  };
  Squares();
  Regrade();
  // The working seam state of each size, as the seam allowance command leaves it.
  for (size_t k = 0; k < pieces.size(); ++k) {
    g_pieceTool.ResetSeamState(nullptr);
    for (int32_t n = 1; n <= 4; ++n) {
      g_pieceTool.m_outlineEdges.Add(PackElementId(n, pieces[k], 0));
      g_pieceTool.m_edgeDirections[n - 1] = 1;
    }
    ASSERT_TRUE(g_pieceTool.SaveSeamState(static_cast<int>(k)));
  }
  data.CommitJournalStep(0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    const std::string before = Bytes();
    driver->Start(row.command);
    for (const Input& input : row.inputs) {
      if (input.kind == 'P') driver->Click(input.x, input.y);
      if (input.kind == 'R') driver->RightClick(input.x, input.y);
      if (input.kind == 'T') driver->Type(input.text);
    }
    EXPECT_FALSE(driver->RanAway());
    EXPECT_EQ(driver->Controller().GetCurrentScript(), nullptr) << "the command completed";
    Finish();
    const std::string after = Bytes();
    EXPECT_TRUE(after != before) << "the command changed nothing";
    if (row.command == 11802) {
      // Every edge of the piece: its seam line grown at once, nothing left pending.
      for (size_t k = 0; k < pieces.size(); ++k)
        for (int32_t n = 1; n <= 4; ++n) {
          const CSeamEdgeLink link = EdgeLink(k, n);
          EXPECT_NE(link.seamLine, 0) << k << " " << n;
          EXPECT_EQ(link.buildState[0] + link.buildState[1], 0) << k << " " << n;
          EXPECT_FLOAT_EQ(link.width[0], kWidth);
        }
    }
    ASSERT_TRUE(data.CanUndo());
    data.Undo();
    EXPECT_TRUE(Bytes() == before);
    data.Redo();
    EXPECT_TRUE(Bytes() == after);
    data.Undo();
  }
}

}  // namespace

namespace {

// A pattern with seam links, seam lines and corner pieces writes, reads back and
// writes the same bytes.
TEST_F(SeamCommandsTest, SeamedPatternSavesLoadsAndSavesTheSame) {
  Squares();
  Regrade();
  driver->AnswerDialog(11803, CornerRecord(3, 1.5f));
  driver->Start(11803);
  driver->Click(9, 0);
  driver->RightClick(9, 0);
  driver->RightClick(9, 0);
  Finish();
  data.SetChangeFlag(1);
  for (int32_t n = 1; n <= 4; ++n) data.GetChangedElements().AddUnique(n);
  Regrade();
  const std::string first = Bytes();
  const std::string path = std::string(::testing::TempDir()) + "seamed.pat";
  {
    std::ofstream out(path, std::ios::binary);
    out.write(first.data(), static_cast<std::streamsize>(first.size()));
  }
  TestPattern loaded;
  CFileStream in;
  ASSERT_TRUE(in.Open(path.c_str(), 0, false));
  ASSERT_EQ(loaded.Read(in), 0);
  in.Close();
  std::remove(path.c_str());
  EXPECT_TRUE(PatternStreamBytes(loaded) == first);
}

}  // namespace
