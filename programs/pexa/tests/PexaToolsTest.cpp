// The main view's tools in the started program, driven through the view's own mouse
// and key handlers on the sample marker: the zoom key's rectangle, the piece measuring
// command with its selected-piece bar, and what the bar shows of a piece.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "marker/LayerParts.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerdialogs/MarkerBars.h"
#include "markertools/CmdCutPartByLn.h"
#include "markertools/CmdDistance.h"
#include "markertools/CmdLayCopy.h"
#include "markertools/CmdLengthMark.h"
#include "markertools/CmdMacroMove.h"
#include "markertools/CmdMoveRight.h"
#include "markertools/CmdOffset.h"
#include "markertools/GroupCopy.h"
#include "markertools/CmdPartAnyRot.h"
#include "markerviews/MarkCmdStack.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "nesting/CollisionTest.h"
#include "nesting/MarkerGeometry.h"
#include "programs/pexa/tests/CutPieceKit.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"
#include "base/FileStream.h"
#include "base/Memory.h"
#include "marker/LayerBeds.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/Dispatcher.h"

namespace vk_pexa_test {
namespace {

class PexaToolsTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartPexa());
    BuildSampleMarker(*GetMarkerFile(), 3);
    GetMarkerFile()->LinkPieces();
    GetMarkerFile()->SetCurrentLayerNumber(1);
    GetCurrentMarkerLayer()->Beds().RecalcStatistics();
    GetMarkerWorkspace()->SetActiveView(View());
    View()->ZoomToFit(0);
    m_stack = dynamic_cast<CMarkCmdStack*>(View()->GetToolStack());
    ASSERT_NE(m_stack, nullptr);
  }
  CPoint Device(float x, float y) { return WorldToDevice(View()->GetPainterObject(), FPoint{x, y}); }
  const char* TopName() const { return m_stack->Top()->GetName(); }
  // A placed piece of the shown bed and a device point over it.
  CPlacedPiece* PieceOnBed(CPoint* at) {
    CPlacedPieceList pieces;
    CLayerQueries(*GetCurrentMarkerLayer()).SelectPieces(6, View()->GetBed(), pieces, 1);
    for (int i = 0; i < pieces.GetCount(); ++i) {
      CPlacedPiece* piece = pieces.GetAt(i);
      if (piece->GetStylePiece() == nullptr) continue;
      const CBoundBox box = piece->GetBoundingBox();
      for (int j = 1; j < 10; ++j)
        for (int k = 1; k < 10; ++k) {
          *at = Device(box.xmin + (box.xmax - box.xmin) * static_cast<float>(j) / 10,
                       box.ymin + (box.ymax - box.ymin) * static_cast<float>(k) / 10);
          const FPoint back = DeviceToWorld(View()->GetPainterObject(), *at);
          if (nesting::FindPieceAtPoint(back, *GetCurrentMarkerLayer(), View()->GetBed()) == piece) return piece;
        }
    }
    return nullptr;
  }
  // A device point over the piece that a click finds it at.
  bool PointOn(const CPlacedPiece* piece, CPoint* at) {
    const CBoundBox box = piece->GetBoundingBox();
    for (int j = 1; j < 10; ++j)
      for (int k = 1; k < 10; ++k) {
        *at = Device(box.xmin + (box.xmax - box.xmin) * static_cast<float>(j) / 10,
                     box.ymin + (box.ymax - box.ymin) * static_cast<float>(k) / 10);
        const FPoint back = DeviceToWorld(View()->GetPainterObject(), *at);
        if (nesting::FindPieceAtPoint(back, *GetCurrentMarkerLayer(), View()->GetBed()) == piece) return true;
      }
    return false;
  }
  CString BarText(int id) {
    CString text;
    Frame()->m_pieceInfoBar.GetDlgItemText(id, text);
    return text;
  }
  CMarkCmdStack* m_stack = nullptr;
};

TEST_F(PexaToolsTest, TheZoomKeysRectangleZoomsTheMainView) {
  CPexaView* view = View();
  view->OnChar('z', 1, 0);
  ASSERT_EQ(m_stack->GetCount(), 2);
  EXPECT_STREQ(TopName(), "CCmdZoom");
  const CBoundBox before = view->GetWorldWindow();

  const CPoint a = Device(100, 20), b = Device(300, 80);
  // The first move takes the capture, the next starts the stretching.
  view->OnLButtonDown(0, a);
  view->OnMouseMove(0, Device(150, 30));
  view->OnMouseMove(0, Device(200, 50));
  view->OnMouseMove(0, b);
  view->OnLButtonDown(0, b);
  const CBoundBox zoomed = view->GetWorldWindow();
  EXPECT_LT(zoomed.xmax - zoomed.xmin, before.xmax - before.xmin);
  EXPECT_LE(zoomed.xmin, 100.5f);
  EXPECT_GE(zoomed.xmax, 299.5f);
  EXPECT_LE(zoomed.ymin, 20.5f);
  EXPECT_GE(zoomed.ymax, 79.5f);
  EXPECT_STREQ(TopName(), "CCmdZoom");  // ready for the next rectangle

  // A second click back on the anchor keeps the window.
  const CPoint c = Device(150, 40);
  view->OnLButtonDown(0, c);
  view->OnMouseMove(0, Device(160, 50));
  view->OnMouseMove(0, Device(170, 60));
  view->OnMouseMove(0, c);
  view->OnLButtonDown(0, c);
  const CBoundBox kept = view->GetWorldWindow();
  EXPECT_FLOAT_EQ(kept.xmin, zoomed.xmin);
  EXPECT_FLOAT_EQ(kept.xmax, zoomed.xmax);
  EXPECT_FLOAT_EQ(kept.ymin, zoomed.ymin);
  EXPECT_FLOAT_EQ(kept.ymax, zoomed.ymax);

  // The right button of the idle zoom ends it; the marking tool is back on top.
  view->OnRButtonDown(0, c);
  EXPECT_EQ(m_stack->GetCount(), 1);
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
}

TEST_F(PexaToolsTest, MeasuringAPieceShowsItInTheSelectedPieceBar) {
  CPieceInfoBar& bar = Frame()->m_pieceInfoBar;
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21052), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdPartInfo");
  EXPECT_TRUE(bar.IsWindowVisible());
  CPoint at;
  CPlacedPiece* piece = PieceOnBed(&at);
  ASSERT_NE(piece, nullptr);
  View()->OnLButtonDown(0, at);
  EXPECT_STREQ(BarText(2093), piece->GetStylePiece()->GetName());
  EXPECT_STREQ(BarText(2080), MarkerText(820));
  // A click on no piece empties the bar; the tool stays.
  View()->OnLButtonDown(0, Device(-50, -50));
  EXPECT_STREQ(BarText(2093), "");
  EXPECT_STREQ(TopName(), "CCmdPartInfo");
  View()->OnRButtonDown(0, at);
  EXPECT_FALSE(bar.IsWindowVisible());
  EXPECT_EQ(m_stack->GetCount(), 1);
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
}

TEST_F(PexaToolsTest, TheBarShowsTheTurnAndTheFlipOfAPiece) {
  CPieceInfoBar& bar = Frame()->m_pieceInfoBar;
  CPoint at;
  CPlacedPiece* piece = PieceOnBed(&at);
  ASSERT_NE(piece, nullptr);
  const CPieceTransform kept = piece->GetTransform();
  struct Row {
    float angle;
    int32_t flip;
    const char* shown;
    int flipText;
  };
  const Row rows[] = {
      {90, 3, "270.00", 40345},  // both mirrors are a half turn
      {-90, 0, "270.00", 40345},
      {30, 1, "30.00", 40346},
      {200, 2, "200.00", 40347},
      {180, 3, "0.00", 40345},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown);
    CPieceTransform t(row.angle);
    for (int32_t mirror : {CPieceTransform::kFlipLeftRight, CPieceTransform::kFlipTopBottom})
      if (row.flip & mirror) t.Compose(CPieceTransform(mirror));
    ASSERT_EQ(t.GetFlip(), row.flip);
    ASSERT_FLOAT_EQ(t.GetAngle(), row.angle);
    piece->SetTransform(t);
    bar.ShowPiece(piece);
    EXPECT_STREQ(BarText(2095), row.shown);
    EXPECT_STREQ(BarText(2086), MarkerText(row.flipText));
    EXPECT_STREQ(BarText(2085), MarkerText(40344));
  }
  piece->SetTransform(kept);
  bar.ShowPiece(piece);
  for (int id : CPieceInfoBar::kControls)
    if (id != 2081 && id != 2083) EXPECT_STRNE(BarText(id), "") << id;
  EXPECT_EQ(BarText(2087).Left(2), CString("L-"));
  EXPECT_EQ(BarText(2090).Left(2), CString("R-"));
  bar.ShowPiece(nullptr);
  for (int id : CPieceInfoBar::kControls) EXPECT_STREQ(BarText(id), "") << id;
}

// A piece reaching past the used end of the shown bed, chosen after the menu command,
// is cut at the typed distance before that end: one piece leaves the fabric, two parts
// come on, and one undo brings the marker back.
TEST_F(PexaToolsTest, CuttingAPieceByALineFromItsCommand) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  const int bed = View()->GetBed();
  CPlacedPieceList onBed;
  CLayerQueries(*layer).SelectPieces(6, bed, onBed, 1);
  ASSERT_GT(onBed.GetCount(), 0);
  CPlacedPiece* model = onBed.GetAt(0);
  ASSERT_NE(model->GetStylePiece(), nullptr);
  // A rectangle of net lines straddling the used end, across the middle of the width.
  float end = 0;
  CPlacedPiece* piece = AddPieceAcrossBedEnd(*GetMarkerFile(), *layer, *model, bed, 10, 45, 75, &end);
  ASSERT_GT(end, 0);
  const int pieces = layer->GetPieceCount();

  float asked = -1;
  markertools::CCmdCutPartByLn::SetDistanceAsker([&asked](float* d) {
    asked = *d = 0;
    return true;
  });
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21041), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdCutPartByLn");
  const CPoint at = Device(end + 5, 60);  // beyond the used end only this piece lies
  View()->OnLButtonDown(0, at);
  View()->OnLButtonUp(0, at);
  View()->OnMouseMove(0, at);
  markertools::CCmdCutPartByLn::SetDistanceAsker(nullptr);
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(piece->IsPlaced());
  EXPECT_EQ(layer->GetPieceCount(), pieces + 2);
  View()->OnMouseMove(0, at);
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
  ASSERT_EQ(layer->Undo(), 0);
  EXPECT_TRUE(piece->IsPlaced());
  EXPECT_EQ(layer->GetPieceCount(), pieces);
}

// The distance line from its menu command measures between two clicked points; the
// right button gives the stack back to the default tool.
TEST_F(PexaToolsTest, TheDistanceLineFromItsCommand) {
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21054), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdDispDis");
  View()->OnLButtonDown(0, Device(10, 10));
  View()->OnMouseMove(0, Device(20, 20));  // the first move takes the capture
  View()->OnMouseMove(0, Device(40, 50));
  auto* tool = dynamic_cast<markertools::CCmdDispDis*>(m_stack->Top());
  ASSERT_NE(tool, nullptr);
  EXPECT_NEAR(tool->GetLastLength(), 50, 1.0f);
  View()->OnRButtonDown(0, Device(40, 50));
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21053), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdCheckDis");
  View()->OnRButtonDown(0, Device(40, 50));
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
}

// The nudge from its command: a click selects the piece, an arrow key moves it by the
// default step, the right button ends the tool and one undo takes the moves back.
TEST_F(PexaToolsTest, TheNudgeFromItsCommand) {
  CPoint at;
  CPlacedPiece* piece = PieceOnBed(&at);
  ASSERT_NE(piece, nullptr);
  const CBoundBox before = piece->GetBoundingBox();
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21031), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdMacroMove");
  View()->OnLButtonDown(0, at);
  View()->OnLButtonUp(0, at);
  View()->OnMouseMove(0, at);
  View()->OnKeyDown(markertools::CCmdMacroMove::kLeft, 1, 0);
  View()->OnKeyDown(markertools::CCmdMacroMove::kLeft, 1, 0);
  EXPECT_NEAR(piece->GetBoundingBox().xmin, before.xmin - 0.2f, 1e-3);
  View()->OnRButtonDown(0, at);
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
  ASSERT_EQ(GetCurrentMarkerLayer()->Undo(), 0);
  EXPECT_NEAR(piece->GetBoundingBox().xmin, before.xmin, 1e-3);
  // The slides to contact start from theirs and end on the right button too.
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21032), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdHVMove");
  View()->OnRButtonDown(0, at);
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
}

// Deleting a piece from its command: the clicked piece leaves the marker, the tool ends
// at the next event, and an undo puts the piece back on its bed.
TEST_F(PexaToolsTest, DeletingAPieceFromItsCommand) {
  CPoint at;
  CPlacedPiece* piece = PieceOnBed(&at);
  ASSERT_NE(piece, nullptr);
  const int32_t bed = piece->GetBedNumber();
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21039), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdPartDel");
  View()->OnLButtonDown(0, at);
  View()->OnLButtonUp(0, at);
  View()->OnMouseMove(0, at);
  EXPECT_FALSE(piece->IsPlaced());
  View()->OnMouseMove(0, Device(-50, -50));
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
  ASSERT_EQ(GetCurrentMarkerLayer()->Undo(), 0);
  EXPECT_TRUE(piece->IsPlaced());
  EXPECT_EQ(piece->GetBedNumber(), bed);
  // The cut along a drawn line starts from its item and ends on the right button.
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21040), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdPartCut");
  View()->OnRButtonDown(0, at);
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
}

// The group copy from its command: a group of one piece copies nothing and ends the
// tool, leaving the marker as it was.
TEST_F(PexaToolsTest, TheGroupCopyFromItsCommandEndsOnAGroupOfOne) {
  CPoint at;
  CPlacedPiece* piece = PieceOnBed(&at);
  ASSERT_NE(piece, nullptr);
  const CBoundBox before = piece->GetBoundingBox();
  const int count = GetCurrentMarkerLayer()->GetPieceCount();
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21029), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdPartsCopy");
  View()->OnLButtonDown(0, at);
  View()->OnLButtonUp(0, at);
  View()->OnMouseMove(0, at);
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
  EXPECT_EQ(GetCurrentMarkerLayer()->GetPieceCount(), count);
  EXPECT_NEAR(piece->GetBoundingBox().xmin, before.xmin, 1e-6);
  EXPECT_FALSE(GetCurrentMarkerLayer()->CanUndo());
}

// ---- the right separation, the gaps, the free rotation and the pair merge

// The marker's bytes with the statistics worked out afresh, as saved.
std::string SettledBytes() {
  GetCurrentMarkerLayer()->Beds().RecalcStatistics();
  CFileStream out;
  out.OpenMemory();
  if (GetMarkerFile()->Save(out) != 0) return "<failed>";
  const auto bytes = out.Writer()->Bytes();
  return std::string(bytes.begin(), bytes.end());
}

// The group copy of two grouped pieces from their command: a click on one takes the
// group, the dialog answered from the keyboard (the first kind ticked, Enter) lays the
// waiting pieces of the same kinds as a copy of it in the row above the fabric, and
// one undo gives back the marker's bytes.
TEST_F(PexaToolsTest, TheGroupCopyOfAGroupComesBackWithOneUndo) {
  // More pieces along the first bed: pieces of one kind more than once.
  BuildSampleMarker(*GetMarkerFile(), 8);
  GetMarkerFile()->LinkPieces();
  GetMarkerFile()->ClearAllHistory();
  GetMarkerFile()->SetCurrentLayerNumber(1);
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  layer->Beds().RecalcStatistics();
  View()->ZoomToFit(0);
  const int bed = View()->GetBed();
  // Two pieces a click finds, each with a piece on the bed that, taken off, is the
  // partner the copy takes for it.
  std::vector<CPlacedPiece*> group, partners;
  CPlacedPieceList chosen;
  CPoint at;
  for (int i = 0; i < layer->GetPieceCount() && group.size() < 2; ++i) {
    CPlacedPiece* p = layer->GetPieces().GetAt(i);
    if (p->GetBedNumber() != bed || chosen.Contains(p)) continue;
    CPoint device;
    if (!PointOn(p, &device)) continue;
    CPlacedPiece* partner = nullptr;
    for (int k = 0; k < layer->GetPieceCount() && partner == nullptr; ++k) {
      CPlacedPiece* q = layer->GetPieces().GetAt(k);
      if (q == p || q->GetBedNumber() != bed || chosen.Contains(q)) continue;
      q->SetBedNumber(0);
      if (markertools::FindPartnerPiece(*GetMarkerFile(), 1, p->GetSizeNumber(), *p, chosen) == q) partner = q;
      else q->SetBedNumber(bed);
    }
    if (partner == nullptr) continue;
    if (group.empty()) at = device;
    group.push_back(p);
    partners.push_back(partner);
    chosen.Add(p);
    chosen.Add(partner);
  }
  chosen.RemoveAll();
  ASSERT_EQ(group.size(), 2u) << "the sample has no two pieces with partners";
  for (CPlacedPiece* p : group) p->SetGroupNumber(77);
  const std::string before = SettledBytes();
  const int count = layer->GetPieceCount();

  uitest::DialogScript script;
  script.Then([](HWND) {
    uitest::Press(VK_SPACE);
    uitest::Press(VK_RETURN);
  });
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21029), pexa::CMainFrame::Reach::kEntry);
  View()->OnMouseMove(0, at);
  View()->OnLButtonDown(0, at);
  View()->OnLButtonUp(0, at);
  View()->OnMouseMove(0, CPoint(at.x + 3, at.y + 3));
  EXPECT_EQ(script.Opened(), 1);
  // The waiting partners are the copy: on the bed, past the width, a group of their own.
  EXPECT_EQ(layer->GetPieceCount(), count);
  for (const CPlacedPiece* partner : partners) {
    EXPECT_EQ(partner->GetBedNumber(), bed);
    EXPECT_GT(partner->GetBoundingBox().ymin, layer->GetWidth()) << "a copy on the fabric";
    EXPECT_NE(partner->GetGroupNumber(), 0);
    EXPECT_EQ(partner->GetGroupNumber(), partners[0]->GetGroupNumber());
    EXPECT_NE(partner->GetGroupNumber(), 77);
  }
  ASSERT_EQ(layer->Undo(), 0);
  EXPECT_TRUE(SettledBytes() == before);
}

// Whether the frame's menu bar holds the command in one of its popups (or deeper).
bool MenuHolds(HMENU menu, UINT id) {
  for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
    if (::GetMenuItemID(menu, i) == id) return true;
    if (HMENU sub = ::GetSubMenu(menu, i); sub != nullptr && MenuHolds(sub, id)) return true;
  }
  return false;
}

TEST_F(PexaToolsTest, TheEditingToolsHaveTheirMenuItemsAndBodies) {
  for (UINT id : {21033u, 21034u, 21037u, 21038u, 21042u, 21045u, 21083u, 21084u, 22955u, 22956u, 22958u, 22959u,
                  22960u, 22961u, 22962u, 22963u}) {
    EXPECT_TRUE(MenuHolds(::GetMenu(Frame()->m_hWnd), id)) << id;
    EXPECT_TRUE(pexa::HasCommandBody(id)) << id;
  }
}

// The separation from its command: the status pane tells what to do, a press and a
// click to its right move the pieces past the press, one undo gives the marker back.
TEST_F(PexaToolsTest, ASeparationFromItsCommand) {
  const std::string original = SettledBytes();
  CPoint at;
  CPlacedPiece* piece = PieceOnBed(&at);
  ASSERT_NE(piece, nullptr);
  const CBoundBox box = piece->GetBoundingBox();
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21034), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdMoveRight");
  EXPECT_STREQ(Frame()->m_statusBar.GetPaneText(0), MarkerText(40926));
  const float y = GetCurrentMarkerLayer()->GetWidth() / 2;
  const CPoint press = Device(box.xmin - 1, y);
  const CPoint click = Device(box.xmin + 9, y);
  View()->OnLButtonDown(0, press);
  View()->OnLButtonUp(0, press);
  View()->OnMouseMove(0, click);
  View()->OnLButtonDown(0, click);
  const float moved = DeviceToWorld(View()->GetPainterObject(), click).x -
                      DeviceToWorld(View()->GetPainterObject(), press).x;
  EXPECT_NEAR(piece->GetBoundingBox().xmin, box.xmin + moved, 1e-3);
  EXPECT_GT(moved, 5);
  View()->OnLButtonUp(0, click);
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
  ASSERT_EQ(GetCurrentMarkerLayer()->Undo(), 0);
  EXPECT_TRUE(SettledBytes() == original);
}

// The gaps from their command: the clicked piece's gaps go to the dialog, the answer
// replaces them; the tool waits for the next piece until the right button. The piece
// is one of net lines, whose shapes make its outline.
TEST_F(PexaToolsTest, TheGapsFromTheirCommand) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  const int bed = View()->GetBed();
  CPlacedPieceList onBed;
  CLayerQueries(*layer).SelectPieces(6, bed, onBed, 1);
  ASSERT_GT(onBed.GetCount(), 0);
  float end = 0;
  CPlacedPiece* piece = AddPieceAcrossBedEnd(*GetMarkerFile(), *layer, *onBed.GetAt(0), bed, 10, 45, 75, &end);
  const CPoint at = Device(end + 5, 60);
  const std::string original = SettledBytes();
  CPlacedPiece* asked = nullptr;
  markertools::CCmdOffset::SetGapAsker([&asked](CPlacedPiece* p, markertools::PieceGapAnswer* a) {
    asked = p;
    for (float& gap : a->gaps) gap = 1.5f;
    a->outline1 = p->Outline();
    a->outline2 = p->Outline2();
    return true;
  });
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21045), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdOffset");
  View()->OnLButtonDown(0, at);
  View()->OnLButtonUp(0, at);
  markertools::CCmdOffset::SetGapAsker(nullptr);
  EXPECT_EQ(asked, piece);
  float gaps[4];
  piece->GetRegionBox(gaps);
  for (float gap : gaps) EXPECT_FLOAT_EQ(gap, 1.5f);
  EXPECT_STREQ(TopName(), "CCmdOffset");
  View()->OnRButtonDown(0, at);
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
  ASSERT_EQ(GetCurrentMarkerLayer()->Undo(), 0);
  EXPECT_TRUE(SettledBytes() == original);
}

// The free rotation from its command: the piece clicked, the centre picked on a point
// beside it, the pointer moved a quarter turn round and clicked.
TEST_F(PexaToolsTest, AFreeRotationFromItsCommand) {
  const std::string original = SettledBytes();
  CPoint at;
  CPlacedPiece* piece = PieceOnBed(&at);
  ASSERT_NE(piece, nullptr);
  FPoint centre{0, 0};
  ASSERT_EQ(piece->GetGrainLineCenter(&centre), 0);
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21033), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdPartAnyRot");
  // Each step says in the status line what it waits for.
  auto prompt = [this] { return std::string(Frame()->m_statusBar.GetPaneText(0)); };
  EXPECT_EQ(prompt(), "Rotate About a Point: click the piece to turn");
  View()->OnLButtonDown(0, at);
  View()->OnLButtonUp(0, at);
  View()->OnMouseMove(0, at);
  EXPECT_EQ(prompt(), "Rotate About a Point: click the centre of the turn");
  const CPoint pivot = Device(centre.x - 10, centre.y);
  const CPoint up = Device(centre.x - 10, centre.y + 10);
  View()->OnLButtonDown(0, pivot);
  EXPECT_EQ(prompt(), "Rotate About a Point: move to turn the piece, click to place it; right button ends");
  View()->OnMouseMove(0, Device(centre.x - 5, centre.y + 8));
  View()->OnMouseMove(0, up);
  View()->OnLButtonDown(0, up);
  const FPoint o = DeviceToWorld(View()->GetPainterObject(), pivot);
  const FPoint c = DeviceToWorld(View()->GetPainterObject(), up);
  float angle = 0;
  const FPoint expected = markertools::TurnAbout(o, centre, c, &angle);
  FPoint now{0, 0};
  piece->GetGrainLineCenter(&now);
  EXPECT_NEAR(now.x, expected.x, 1e-3);
  EXPECT_NEAR(now.y, expected.y, 1e-3);
  EXPECT_NEAR(std::fmod(angle + 720.0f, 360.0f), 90, 3);  // a difference of two directions
  EXPECT_STREQ(TopName(), "CCmdPartAnyRot");  // ready for the next piece
  View()->OnRButtonDown(0, up);
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
  ASSERT_EQ(GetCurrentMarkerLayer()->Undo(), 0);
  EXPECT_TRUE(SettledBytes() == original);
}

// A piece picked by a click says in the status line how it is dropped and which keys
// turn and flip it (the amounts of the move parameters); a drop over another piece is
// refused with its reason and the piece stays carried; the right button puts it back.
TEST_F(PexaToolsTest, ACarriedPieceSaysItsKeysAndARefusedDropWhy) {
  const std::string original = SettledBytes();
  auto prompt = [this] { return std::string(Frame()->m_statusBar.GetPaneText(0)); };
  View()->OnMouseMove(0, CPoint(5, 5));
  EXPECT_EQ(prompt(), "Click a piece to pick it up, or press Space for the next waiting piece");
  CPoint at;
  CPlacedPiece* piece = PieceOnBed(&at);
  ASSERT_NE(piece, nullptr);
  // A point of another placed piece that a click finds.
  CPoint over(-1, -1);
  const CMarkerLayer& layer = *GetCurrentMarkerLayer();
  for (int i = 0; i < layer.GetPieceCount() && over.x < 0; ++i) {
    const CPlacedPiece* other = layer.GetPieces().GetAt(i);
    if (other == piece || !other->IsPlaced() || other->GetBedNumber() < 1) continue;
    const CBoundBox b = other->GetBoundingBox();
    for (int j = 1; j < 10 && over.x < 0; ++j)
      for (int k = 1; k < 10 && over.x < 0; ++k) {
        const CPoint p = Device(b.xmin + (b.xmax - b.xmin) * float(j) / 10, b.ymin + (b.ymax - b.ymin) * float(k) / 10);
        if (nesting::FindPieceAtPoint(DeviceToWorld(View()->GetPainterObject(), p), layer, other->GetBedNumber()) == other)
          over = p;
      }
  }
  ASSERT_GE(over.x, 0) << "no other placed piece";
  GetMarkerWorkspace()->SetMoveParameters(2.5f, 45.0f, 1.0f);
  View()->OnLButtonDown(0, at);
  View()->OnLButtonUp(0, at);
  View()->OnMouseMove(0, CPoint(at.x + 2, at.y + 2));
  const std::string carrying = prompt();
  EXPECT_EQ(carrying.find("Click drops it; F3/F4 turn it by 2.5, F5/F6 by 45 degrees"), 0u) << carrying;
  EXPECT_NE(carrying.find("F1/F2 flip"), std::string::npos) << carrying;
  EXPECT_NE(carrying.find("right button: the pieces go back"), std::string::npos) << carrying;
  // Dropped over the other piece: the drop brings it clear or refuses it, and never
  // leaves it over another piece unsaid.
  View()->OnMouseMove(0, over);
  View()->OnLButtonDown(0, over);
  View()->OnLButtonUp(0, over);
  if (std::string(TopName()) == "CCmdMarkPart" && GetCurrentMarkerLayer()->GetPending().GetSize() > 0) {
    EXPECT_EQ(prompt().find("Not dropped: it lies over another piece or beyond the fabric."), 0u) << prompt();
    View()->OnRButtonDown(0, at);
    EXPECT_TRUE(SettledBytes() == original) << "the right button puts the piece back";
  } else {
    CPlacedPieceList others, hit;
    nesting::GetPiecesOnFabric(*GetCurrentMarkerLayer(), View()->GetBed(), &others);
    CPlacedPieceList self;
    self.Add(piece);
    float box[4];
    piece->GetBoundingBox(box);
    EXPECT_EQ(nesting::TestOverlapWithPieces(1, others, piece->Outline().GetData(), piece->Outline().GetSize(), box,
                                             &self, &hit),
              0);
    self.RemoveAll();
    others.RemoveAll();
    hit.RemoveAll();
  }
}

// The pair merge from its command: a piece cut across the used end, one of its parts
// clicked; the whole piece comes back beside the fabric and the parts leave.
TEST_F(PexaToolsTest, APairMergeFromItsCommand) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  const int bed = View()->GetBed();
  CPlacedPieceList onBed;
  CLayerQueries(*layer).SelectPieces(6, bed, onBed, 1);
  ASSERT_GT(onBed.GetCount(), 0);
  float end = 0;
  CPlacedPiece* whole = AddPieceAcrossBedEnd(*GetMarkerFile(), *layer, *onBed.GetAt(0), bed, 10, 45, 75, &end);
  ASSERT_EQ(markertools::CutPieceAcrossBed(*GetMarkerFile(), *layer, whole, 0, bed), 0);
  const std::string cut = SettledBytes();
  CPlacedPiece* part = nesting::FindPieceAtPoint(FPoint{end + 5, 60}, *layer, bed);
  ASSERT_NE(part, nullptr);
  ASSERT_GT(part->GetPairMode(), 0);
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21042), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdPartFit");
  const CPoint at = Device(end + 5, 60);
  View()->OnLButtonDown(0, at);
  View()->OnLButtonUp(0, at);
  View()->OnMouseMove(0, at);
  EXPECT_TRUE(whole->IsPlaced());
  EXPECT_EQ(whole->GetBedNumber(), 0);
  EXPECT_FALSE(part->IsPlaced());
  View()->OnMouseMove(0, at);
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
  ASSERT_EQ(layer->Undo(), 0);
  EXPECT_TRUE(SettledBytes() == cut);
}

// A polyline drawn from its command stays on the view's bed after the right button; the
// rectangle of the delete command takes it away again. Neither is an undo step, but
// both count as changes of the marker.
TEST_F(PexaToolsTest, APolylineDrawnAndDeletedFromTheirCommands) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  const int lines = layer->GetPolylineCount();
  const int16_t changes = GetMarkerWorkspace()->GetChangeCount();
  ASSERT_EQ(Frame()->DispatchMarkerCommand(22955), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdDrawLine");
  const CPoint corners[] = {Device(20, 20), Device(60, 20), Device(60, 50)};
  View()->OnLButtonDown(0, corners[0]);
  View()->OnMouseMove(0, corners[0]);  // the first move takes the capture
  for (int k = 1; k < 3; ++k) {
    View()->OnMouseMove(0, corners[k]);
    View()->OnLButtonDown(0, corners[k]);
  }
  View()->OnRButtonDown(0, corners[2]);
  ASSERT_EQ(layer->GetPolylineCount(), lines + 1);
  {
    int32_t bed = 0;
    FPoint* points = nullptr;
    int count = 0;
    ASSERT_EQ(layer->GetPolyline(lines, &bed, &points, &count), 0);
    EXPECT_EQ(bed, View()->GetBed());
    ASSERT_EQ(count, 3);
    for (int k = 0; k < 3; ++k) {
      const FPoint corner = DeviceToWorld(View()->GetPainterObject(), corners[k]);
      EXPECT_FLOAT_EQ(points[k].x, corner.x) << k;
      EXPECT_FLOAT_EQ(points[k].y, corner.y) << k;
    }
    FreeMem(points);
  }
  EXPECT_NE(GetMarkerWorkspace()->GetChangeCount(), changes);
  View()->OnRButtonDown(0, corners[2]);  // idle: the tool ends
  EXPECT_STREQ(TopName(), "CCmdMarkPart");

  ASSERT_EQ(Frame()->DispatchMarkerCommand(22956), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdDrawLineDel");
  // The first move takes the capture, the next starts the stretching.
  View()->OnLButtonDown(0, Device(50, 10));
  View()->OnMouseMove(0, Device(52, 12));
  View()->OnMouseMove(0, Device(55, 15));
  View()->OnMouseMove(0, Device(70, 30));
  View()->OnLButtonDown(0, Device(70, 30));
  EXPECT_EQ(layer->GetPolylineCount(), lines);
  View()->OnRButtonDown(0, Device(70, 30));
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
}

// A length mark's texts edited and the mark deleted from their commands, each one undo
// step.
TEST_F(PexaToolsTest, ALengthMarkEditedAndDeletedFromTheirCommands) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  auto mark = std::make_unique<CLengthMark>();
  mark->m_kind = View()->GetBed();
  mark->m_position = 80;
  mark->m_firstText = "before";
  mark->m_secondText = "after";
  layer->GetLengthMarks().Insert(-1, std::move(mark));
  const int index = layer->GetLengthMarkCount();
  const std::string original = SettledBytes();
  const CPoint at = Device(81, layer->GetWidth() / 2);

  markertools::CCmdLabelLineMod::SetTextAsker([](CString* before, CString* after) {
    *before = *before + "!";
    *after = "new";
    return true;
  });
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21083), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdLabelLineMod");
  View()->OnLButtonDown(0, at);
  markertools::CCmdLabelLineMod::SetTextAsker(nullptr);
  int32_t kind = 0;
  float position = 0;
  CString before, after;
  ASSERT_EQ(layer->GetLengthMark(index, &kind, &position, &before, &after), 0);
  EXPECT_STREQ(before, "before!");
  EXPECT_STREQ(after, "new");
  View()->OnRButtonDown(0, at);
  ASSERT_EQ(layer->Undo(), 0);
  EXPECT_TRUE(SettledBytes() == original);

  ASSERT_EQ(Frame()->DispatchMarkerCommand(21084), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdLabelLineDel");
  View()->OnLButtonDown(0, at);
  EXPECT_EQ(layer->GetLengthMarkCount(), index - 1);
  View()->OnRButtonDown(0, at);
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
  ASSERT_EQ(layer->Undo(), 0);
  EXPECT_TRUE(SettledBytes() == original);
}

// The copies from their commands: a clicked piece copied twice within the layer, then
// once into the next layer in use; one undo in each layer gives the marker back.
TEST_F(PexaToolsTest, CopiesWithinAndBetweenLayersFromTheirCommands) {
  CMarkerFile* file = GetMarkerFile();
  // A second fabric of the sample's width taken into use.
  const int other = file->GetCurrentLayerNumber() == 2 ? 3 : 2;
  ASSERT_NE(file->GetLayer(other - 1), nullptr);
  file->GetLayer(other - 1)->SetInUse(1);
  file->GetLayer(other - 1)->SetWidth(GetCurrentMarkerLayer()->GetWidth());
  ASSERT_NE(other, file->GetCurrentLayerNumber());
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  CMarkerLayer* target = file->GetLayer(other - 1);
  ASSERT_NE(target, nullptr);
  const int here = layer->GetPieceCount(), there = target->GetPieceCount();
  const std::string original = SettledBytes();
  CPoint at;
  CPlacedPiece* piece = PieceOnBed(&at);
  ASSERT_NE(piece, nullptr);

  markertools::CCmdSelfCopy::SetCountAsker([](int* copies) {
    *copies = 2;
    return true;
  });
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21037), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdSelfCopy");
  View()->OnLButtonDown(0, at);
  View()->OnLButtonUp(0, at);
  View()->OnMouseMove(0, at);
  markertools::CCmdSelfCopy::SetCountAsker(nullptr);
  EXPECT_EQ(layer->GetPieceCount(), here + 2);
  View()->OnMouseMove(0, at);
  EXPECT_STREQ(TopName(), "CCmdMarkPart");

  markertools::CCmdLayCopy::SetCopyAsker([other](markertools::LayerCopyRequest* request) {
    request->targets = {other};
    return true;
  });
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21038), pexa::CMainFrame::Reach::kEntry);
  EXPECT_STREQ(TopName(), "CCmdLayCopy");
  View()->OnLButtonDown(0, at);
  View()->OnLButtonUp(0, at);
  View()->OnMouseMove(0, at);
  markertools::CCmdLayCopy::SetCopyAsker(nullptr);
  EXPECT_EQ(target->GetPieceCount(), there + 1);
  EXPECT_TRUE(piece->IsPlaced());
  View()->OnMouseMove(0, at);
  EXPECT_STREQ(TopName(), "CCmdMarkPart");

  ASSERT_EQ(target->Undo(), 0);
  ASSERT_EQ(layer->Undo(), 0);
  EXPECT_EQ(layer->GetPieceCount(), here);  // the copies' records go with their undo
  EXPECT_TRUE(SettledBytes() == original);
}

// The cutting-path tools start from their commands, and the two commands of the menu
// that clear the layer's reverse-cut elements and cut starts do so at once, counted as
// changes of the marker.
TEST_F(PexaToolsTest, TheCuttingPathCommands) {
  for (UINT id : {22958u, 22959u, 22961u, 22962u}) {
    ASSERT_EQ(Frame()->DispatchMarkerCommand(id), pexa::CMainFrame::Reach::kEntry) << id;
    EXPECT_EQ(m_stack->GetCount(), 2) << id;
    View()->OnRButtonDown(0, Device(-50, -50));
    EXPECT_STREQ(TopName(), "CCmdMarkPart") << id;
  }
  CPoint at;
  CPlacedPiece* piece = PieceOnBed(&at);
  ASSERT_NE(piece, nullptr);
  piece->NumberList().Add(3);
  piece->SetSpare(-3);
  const int16_t changes = GetMarkerWorkspace()->GetChangeCount();
  ASSERT_EQ(Frame()->DispatchMarkerCommand(22960), pexa::CMainFrame::Reach::kEntry);
  EXPECT_EQ(piece->NumberList().GetSize(), 0);
  EXPECT_EQ(piece->GetSpare(), -3);
  ASSERT_EQ(Frame()->DispatchMarkerCommand(22963), pexa::CMainFrame::Reach::kEntry);
  EXPECT_EQ(piece->GetSpare(), 0);
  EXPECT_NE(GetMarkerWorkspace()->GetChangeCount(), changes);
}

// A part of a cut piece moved to another layer from the command is refused with the
// paired-pieces text, and nothing changes.
TEST_F(PexaToolsTest, MovingAPartToAnotherLayerIsRefused) {
  CMarkerFile* file = GetMarkerFile();
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  const int bed = View()->GetBed();
  const int other = file->GetCurrentLayerNumber() == 2 ? 3 : 2;
  file->GetLayer(other - 1)->SetInUse(1);
  CPlacedPieceList onBed;
  CLayerQueries(*layer).SelectPieces(6, bed, onBed, 1);
  ASSERT_GT(onBed.GetCount(), 0);
  float end = 0;
  CPlacedPiece* whole = AddPieceAcrossBedEnd(*file, *layer, *onBed.GetAt(0), bed, 10, 45, 75, &end);
  ASSERT_EQ(markertools::CutPieceAcrossBed(*file, *layer, whole, 0, bed), 0);
  const std::string before = SettledBytes();
  MessageBoxHook::Reset();
  markertools::CCmdLayCopy::SetCopyAsker([other](markertools::LayerCopyRequest* request) {
    request->targets = {other};
    request->mode = markertools::LayerCopyRequest::kMove;
    return true;
  });
  ASSERT_EQ(Frame()->DispatchMarkerCommand(21038), pexa::CMainFrame::Reach::kEntry);
  const CPoint at = Device(end + 5, 60);
  View()->OnLButtonDown(0, at);
  View()->OnLButtonUp(0, at);
  View()->OnMouseMove(0, at);
  markertools::CCmdLayCopy::SetCopyAsker(nullptr);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_STREQ(MessageBoxHook::LastText(), MarkerText(markertools::CCmdLayCopy::kPairedText));
  EXPECT_TRUE(SettledBytes() == before);
  View()->OnMouseMove(0, at);
  EXPECT_STREQ(TopName(), "CCmdMarkPart");
}

}  // namespace
}  // namespace vk_pexa_test
