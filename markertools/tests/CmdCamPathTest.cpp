// The cutting-path marks: reverse-cut elements marked and unmarked with their carry-over
// to the pieces of the same piece number (mirrored or of the other side they take the
// clockwise successor), the successor itself, the cut start's sign, the tools driven by
// clicks, and the marks kept by the marker file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/FileStream.h"
#include "base/GeomKernel.h"
#include "base/RecordLayout.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "markertools/CmdCamPath.h"
#include "markertools/CmdDistance.h"
#include "markertools/CmdDrawLine.h"
#include "markertools/CmdMarkPart.h"
#include "markertools/tests/ToolKit.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "pattern/Shape.h"
#include "platform/gdi/DrawDevice.h"

namespace {

using markertools::ClockwiseSuccessor;
using markertools::SetCutStart;
using markertools::SetReverseCut;

// A net line with an id.
void AddEdge(CShapeGroup& g, int32_t id, float x1, float y1, float x2, float y2) {
  auto s = std::make_unique<CShape>();
  const float p[4] = {x1, y1, x2, y2};
  s->SetGeometry(kGeomLine, p, nullptr);
  std::vector<uint8_t> rec(LinkRec::kSize38, 0);
  s->SetLink(kLinkAttach, rec.data());
  s->m_id = id;
  g.AddShape(std::move(s));
}

// The net outline of the box (x0, y0)-(x1, y1): ids 1 bottom, 2 right, 3 top, 4 left,
// each running counter-clockwise round the box, or clockwise when asked; id list 1
// names them.
void AddBoxOutline(CShapeGroup& g, float x0, float y0, float x1, float y1, bool clockwise = false) {
  const FPoint c[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  CIntArray ids;
  for (int k = 0; k < 4; ++k) {
    const FPoint a = c[k], b = c[(k + 1) % 4];
    if (clockwise) AddEdge(g, k + 1, b.x, b.y, a.x, a.y);
    else AddEdge(g, k + 1, a.x, a.y, b.x, b.y);
    ids.Add(k + 1);
  }
  g.SetIdList(1, ids);
}

class CamPathTest : public tooltest::ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    g_markerWorkspace.SetActiveView(&raster);
    SetMarkerToolMaker(&maker);
  }
  void TearDown() override {
    SetMarkerToolMaker(nullptr);
    g_markerWorkspace.SetActiveView(nullptr);
    ToolTest::TearDown();
  }
  // A placed box of piece number 7 with its net outline.
  CPlacedPiece* AddOutlinedBox(float x0, float y0, float x1, float y1, int32_t side = 1) {
    CPlacedPiece* p = AddBox(x0, y0, x1, y1);
    CPieceKey key;
    key.Set(1, 7, 1, side);
    p->SetKey(key);
    AddBoxOutline(*p, x0, y0, x1, y1);
    return p;
  }
  static std::vector<int32_t> Marks(CPlacedPiece* p) {
    std::vector<int32_t> out;
    for (int i = 0; i < p->NumberList().GetSize(); ++i) out.push_back(p->NumberList().GetAt(i));
    return out;
  }

  markertools::CMarkToolMaker maker;
};

TEST(CamSuccessor, TheElementThatFollowsClockwiseWhicheverWayTheOutlineRuns) {
  for (bool clockwise : {false, true}) {
    SCOPED_TRACE(clockwise);
    CShapeGroup g;
    AddBoxOutline(g, 0, 0, 40, 20, clockwise);
    EXPECT_EQ(ClockwiseSuccessor(g, 1), 4);  // walked clockwise the bottom leads to the left side
    EXPECT_EQ(ClockwiseSuccessor(g, 4), 3);
    EXPECT_EQ(ClockwiseSuccessor(g, 9), 0);  // no such element
  }
  CShapeGroup open;
  AddEdge(open, 1, 0, 0, 40, 0);
  AddEdge(open, 2, 40, 0, 40, 20);
  AddEdge(open, 3, 40, 20, 0, 20.5f);  // misses the start by more than 0.01
  CIntArray ids;
  ids.Add(1);
  open.SetIdList(1, ids);
  EXPECT_EQ(ClockwiseSuccessor(open, 1), 0);
}

TEST_F(CamPathTest, AMarkedElementIsCarriedOverByPieceSideAndMirror) {
  CPlacedPiece* piece = AddOutlinedBox(10, 10, 50, 30);
  CPlacedPiece* same = AddOutlinedBox(60, 10, 100, 30);
  CPlacedPiece* other = AddOutlinedBox(110, 10, 150, 30, 2);
  CPlacedPiece* stranger = AddOutlinedBox(160, 10, 200, 30);
  CPieceKey key;
  key.Set(1, 8, 1, 1);
  stranger->SetKey(key);  // another piece number
  struct Row {
    int32_t flip;
    int32_t same, other;  // the ids they get for bottom (1) marked on the piece
  };
  for (const Row& row : {Row{0, 1, 4}, Row{CPieceTransform::kFlipLeftRight, 4, 1},
                         Row{CPieceTransform::kFlipLeftRight | CPieceTransform::kFlipTopBottom, 1, 4}}) {
    SCOPED_TRACE(row.flip);
    piece->SetTransform(CPieceTransform(row.flip));
    SetReverseCut(*Layer(), piece, 1, true);
    SetReverseCut(*Layer(), piece, 1, true);  // twice: in the list twice
    EXPECT_EQ(Marks(piece), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(Marks(same), (std::vector<int32_t>{row.same, row.same}));
    EXPECT_EQ(Marks(other), (std::vector<int32_t>{row.other, row.other}));
    EXPECT_TRUE(Marks(stranger).empty());
    SetReverseCut(*Layer(), piece, 1, false);  // one unmark takes both
    EXPECT_TRUE(Marks(piece).empty());
    EXPECT_TRUE(Marks(same).empty());
    EXPECT_TRUE(Marks(other).empty());
  }
}

// A piece whose outline is one full circle has no successor: the copy that needs it
// keeps its list, the copy that takes the same id is marked.
TEST_F(CamPathTest, AFullCircleHasNoSuccessor) {
  auto circle = [this](float cx, int32_t side) {
    CPlacedPiece* p = AddBox(cx - 10, 10, cx + 10, 30);
    CPieceKey key;
    key.Set(1, 7, 1, side);
    p->SetKey(key);
    auto s = std::make_unique<CShape>();
    const ArcRecord arc{cx, 20, 10, 0, 360};
    s->SetGeomData(kGeomArc, &arc);
    std::vector<uint8_t> rec(LinkRec::kSize38, 0);
    s->SetLink(kLinkAttach, rec.data());
    s->m_id = 1;
    p->AddShape(std::move(s));
    CIntArray ids;
    ids.Add(1);
    p->SetIdList(1, ids);
    return p;
  };
  CPlacedPiece* piece = circle(30, 1);
  CPlacedPiece* same = circle(80, 1);
  CPlacedPiece* other = circle(130, 2);
  EXPECT_EQ(ClockwiseSuccessor(*piece, 1), 0);
  SetReverseCut(*Layer(), piece, 1, true);
  EXPECT_EQ(Marks(piece), (std::vector<int32_t>{1}));
  EXPECT_EQ(Marks(same), (std::vector<int32_t>{1}));
  EXPECT_TRUE(Marks(other).empty());
}

TEST_F(CamPathTest, TheCutStartsSignIsTheClicksAndGoesUnchangedToTheCopies) {
  CPlacedPiece* piece = AddOutlinedBox(10, 10, 50, 30);
  CPlacedPiece* mirrored = AddOutlinedBox(60, 10, 100, 30, 2);
  mirrored->SetTransform(CPieceTransform(CPieceTransform::kFlipLeftRight));
  const CShape& bottom = *piece->GetShape(0);
  struct Row {
    FPoint click;
    int32_t value;
  };
  for (const Row& row : {Row{{12, 11}, 1}, Row{{48, 11}, -1}, Row{{30, 10}, -1}}) {  // the last equidistant
    SCOPED_TRACE(row.value);
    const int32_t value = markertools::StartValueAt(bottom, row.click);
    EXPECT_EQ(value, row.value);
    SetCutStart(*Layer(), piece, value);
    EXPECT_EQ(piece->GetSpare(), row.value);
    EXPECT_EQ(mirrored->GetSpare(), row.value);
  }
  SetCutStart(*Layer(), mirrored, 0);  // cleared from any of them
  EXPECT_EQ(piece->GetSpare(), 0);
  EXPECT_EQ(markertools::ClearReverseCuts(*Layer()), 0);
}

// The tools by clicks: a piece chosen, an element near the pointer marked; the cut
// start set at the element end nearest the click; both carried over and counted as
// changes; the marks saved and read back with the marker.
TEST_F(CamPathTest, TheToolsMarkWhatIsClickedAndTheMarkerKeepsIt) {
  CPlacedPiece* piece = AddOutlinedBox(100, 20, 160, 60);
  CPlacedPiece* copy = AddOutlinedBox(180, 20, 240, 60);
  const int16_t changes = g_markerWorkspace.GetChangeCount();
  {
    markertools::CCmdCamRevElm tool;
    Send(&tool, EV_LDOWN, 130, 40);
    Send(&tool, EV_LUP, 130, 40);
    ASSERT_EQ(tool.GetState(), 2);
    EXPECT_EQ(tool.GetCandidates().size(), 4u);
    Send(&tool, EV_MOVE, 158, 45);  // near the right side
    EXPECT_EQ(tool.GetHovered(), 2);
    Send(&tool, EV_MOVE, 130, 0);  // far from every side
    EXPECT_EQ(tool.GetHovered(), 0);
    Send(&tool, EV_LDOWN, 130, 10);  // 10 below the bottom: no element
    EXPECT_EQ(tool.GetState(), 2);
    EXPECT_TRUE(Marks(piece).empty());
    Send(&tool, EV_LDOWN, 130, 22);  // near the bottom
    EXPECT_EQ(tool.GetState(), 0);
    EXPECT_EQ(Marks(piece), (std::vector<int32_t>{1}));
    EXPECT_EQ(Marks(copy), (std::vector<int32_t>{1}));
    Send(&tool, EV_RDOWN, 130, 22);
    EXPECT_TRUE(tool.IsDone());
  }
  {
    markertools::CCmdCamStartPoint tool;
    Send(&tool, EV_LDOWN, 130, 40);
    Send(&tool, EV_LUP, 130, 40);
    ASSERT_EQ(tool.GetState(), 2);
    Send(&tool, EV_MOVE, 156, 21);
    EXPECT_EQ(tool.GetHoveredValue(), -1);  // the bottom's second end, (160, 20)
    Send(&tool, EV_MOVE, 104, 21);
    EXPECT_EQ(tool.GetHoveredValue(), 1);  // its first end
    Send(&tool, EV_LDOWN, 156, 21);
    EXPECT_EQ(piece->GetSpare(), -1);
    EXPECT_EQ(copy->GetSpare(), -1);
  }
  EXPECT_NE(g_markerWorkspace.GetChangeCount(), changes);
  EXPECT_FALSE(Layer()->CanUndo());

  CFileStream out;
  out.OpenMemory();
  ASSERT_EQ(g_markerFile.Save(out), 0);
  const auto saved = out.Writer()->Bytes();
  CMarkerFile back;
  back.CreateLayers(1, kWidth, kLength);
  CFileStream in;
  ASSERT_TRUE(in.OpenBytes(saved.data(), saved.size()));
  ASSERT_EQ(back.Load(in), 0);
  CPlacedPiece* read = back.GetLayer(0)->FindPieceBySerialNumber(piece->GetSerialNumber());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(Marks(read), (std::vector<int32_t>{1}));
  EXPECT_EQ(read->GetSpare(), -1);
}

// The marks as the tools draw them, with the distance grid and a drawn polyline, to a
// picture: the piece's outline elements blue, the marked bottom red, the end points as
// blue squares and the chosen start as a red one.
TEST_F(CamPathTest, APictureOfTheMarksTheGridAndAPolyline) {
  CPlacedPiece* piece = AddOutlinedBox(100, 20, 160, 60);
  markertools::CCmdCamRevElm mark;
  Send(&mark, EV_LDOWN, 130, 40);
  Send(&mark, EV_LUP, 130, 40);
  Send(&mark, EV_LDOWN, 130, 22);
  ASSERT_EQ(Marks(piece), (std::vector<int32_t>{1}));
  markertools::CCmdCamStartPoint start;
  Send(&start, EV_LDOWN, 130, 40);
  Send(&start, EV_LUP, 130, 40);
  Send(&start, EV_MOVE, 156, 21);
  ASSERT_EQ(start.GetHoveredValue(), -1);
  // The elements shown again as the unmarking tool shows them: the marked one red.
  // (Its selection draws the piece again, over the squares' middles.)
  markertools::CCmdCamDelRevElm shown;
  Send(&shown, EV_LDOWN, 130, 40);
  Send(&shown, EV_LUP, 130, 40);
  markertools::CCmdDrawLine line;
  for (const FPoint p : {FPoint{20, 90}, FPoint{60, 100}, FPoint{80, 70}}) {
    Send(&line, EV_MOVE, p.x, p.y);
    Send(&line, EV_LDOWN, p.x, p.y);
  }
  Send(&line, EV_RDOWN, 80, 70);
  ASSERT_EQ(Layer()->GetPolylineCount(), 1);
  markertools::CCmdCheckDis grid;
  Send(&grid, EV_ENTER, 220, 80);

  // A corner pixel of the square round (x, y), outside the piece (the pixels step dx, dy).
  auto corner = [this](float x, float y, int dx, int dy) {
    const CPoint p = Dev(x, y);
    return raster.dc.GetPixel(p.x + dx, p.y + dy);
  };
  EXPECT_EQ(raster.At(130, 20), RGB(255, 0, 0)) << "the marked bottom";
  EXPECT_EQ(corner(160, 20, 2, 2), RGB(255, 0, 0)) << "the start's square at the bottom's second end";
  EXPECT_EQ(corner(100, 60, -2, -2), RGB(0, 0, 255)) << "an end point's square";
  auto* device = dynamic_cast<CRasterDevice*>(raster.dc.GetDevice());
  ASSERT_NE(device, nullptr);
  std::filesystem::create_directories("pictures");
  EXPECT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / "pexa_cutting_path_marks.png").string()));
}

// The cutter display: the main view shows only the pieces' cutting paths on the
// fabric: reverse-cut elements red, the others in the foreground colour, a blue square
// where the cut starts. A piece without outline elements shows nothing and the pieces
// after it are still shown; the fabric, the alignment line and the pieces beyond the
// width are left out until the display is switched off again.
TEST_F(CamPathTest, TheCutterDisplayShowsOnlyTheCuttingPaths) {
  CPlacedPiece* first = AddOutlinedBox(10, 10, 50, 30);
  first->NumberList().Add(1);  // the bottom cut backwards
  first->SetSpare(-2);         // from the right side's second end, (50, 30)
  CPlacedPiece* plain = AddBox(60, 10, 100, 30);
  CPlacedPiece* last = AddOutlinedBox(110, 10, 150, 30);
  last->SetSpare(3);  // from the top's first end, (150, 30)
  AddBox(200, 105, 220, 120);  // beyond the width
  ASSERT_TRUE(markertools::OutlineCandidates(*plain).empty());
  g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kVerticalLine, 1);
  g_markerWorkspace.SetVerticalLinePosition(250);
  markertools::CCmdMarkPart tool;
  auto paint = [&](bool cutter) {
    g_markerWorkspace.SetCutInfoShown(cutter);
    raster.Clear(RGB(0, 0, 0));
    tool.Draw(Ctx());
  };
  // A corner pixel of the square round (x, y), off the outline (device y runs down).
  auto corner = [this](float x, float y) {
    const CPoint p = Dev(x, y);
    return raster.dc.GetPixel(p.x + 2, p.y - 2);
  };
  const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255), red = RGB(255, 0, 0), blue = RGB(0, 0, 255);

  paint(true);
  EXPECT_EQ(raster.At(30, 10), red) << "the reverse-cut bottom";
  EXPECT_EQ(raster.At(10, 20), white) << "an element cut forwards";
  EXPECT_EQ(corner(50, 30), blue) << "the first piece's cut start";
  EXPECT_EQ(raster.At(80, 10), black) << "the piece without outline elements";
  EXPECT_EQ(raster.At(130, 10), white) << "the piece after it";
  EXPECT_EQ(corner(150, 30), blue) << "the last piece's cut start";
  EXPECT_EQ(corner(110, 30), black) << "no square at the other end";
  for (const FPoint p : {FPoint{250, 50}, FPoint{250, 100}, FPoint{210, 105}})
    EXPECT_EQ(raster.At(p.x, p.y), black) << "the alignment line, the fabric, a piece beyond the width";
  auto* device = dynamic_cast<CRasterDevice*>(raster.dc.GetDevice());
  ASSERT_NE(device, nullptr);
  std::filesystem::create_directories("pictures");
  EXPECT_TRUE(device->WritePng((std::filesystem::current_path() / "pictures" / "pexa_cutter_display.png").string()));

  paint(false);
  EXPECT_NE(raster.At(30, 10), red);
  EXPECT_NE(corner(50, 30), blue);
  for (const FPoint p : {FPoint{80, 10}, FPoint{250, 50}, FPoint{250, 100}, FPoint{210, 105}})
    EXPECT_NE(raster.At(p.x, p.y), black) << p.x << ", " << p.y;
  g_markerWorkspace.SetDisplayOption(CMarkerWorkspace::kVerticalLine, 0);
}

}  // namespace
