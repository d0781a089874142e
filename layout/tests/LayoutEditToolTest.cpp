// Selecting, carrying and deleting placed pieces in a layout window, by the mouse and
// key messages of the sheet: which piece a click picks, Shift and the on-net flag,
// the band, carrying on the sheet, turns and nudges, putting down as one undoable
// "Move", Delete as one undoable "Delete", and a right click that drops the selection.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "layout/LayoutEditTool.h"
#include "layout/LayoutSettings.h"
#include "layout/tests/LayoutSheetKit.h"
#include "layout/tests/LayoutWindowKit.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/ui/Picture.h"
#include "shell/DocCommand.h"

namespace {

class LayoutEditToolTest : public LayoutWindowKit {
 protected:
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove(LayoutSettingsPath(), ec);
    LayoutWindowKit::TearDown();
  }
  // The Skirt sample with its first two columns' first pieces on the sheet.
  CVintView* Sheet() {
    m_view = OpenLayout(SamplePath("Skirt.pac"), false);
    if (m_view == nullptr) return nullptr;
    m_a = Place(m_view, 0, 0, 0, 0, {60, 50});
    m_b = Place(m_view, 1, 0, 0, 0, {200, 70});
    m_view->Invalidate();
    Pump();
    return m_view;
  }
  CPoint Device(FPoint p) const {
    int x = 0, y = 0;
    m_view->GetPainter().WorldToView(p.x, p.y, &x, &y);
    return {x, y};
  }
  static FPoint Centre(CLayoutPiece* piece) {
    CBoundBox box;
    piece->GetBoundingBox(box);
    return {(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  }
  void Send(UINT message, UINT flags, FPoint at) {
    const CPoint p = Device(at);
    m_view->SendMessage(message, flags, MAKELPARAM(p.x, p.y));
  }
  void Click(FPoint at, UINT flags = 0) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON | flags, at);
    Send(WM_LBUTTONUP, flags, at);
  }
  void Key(UINT key) { m_view->SendMessage(WM_KEYDOWN, key, 0); }
  CLayoutEditTool* Tool() const { return m_view->GetEditTool(); }
  static std::string PicturePath(const char* name) {
    const std::filesystem::path dir = std::filesystem::path(VK_TEST_PROGRAM_DIR).parent_path() / "layout" / "pictures";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
  }
  void Picture(const char* name) {
    Pump();
    EXPECT_TRUE(WriteWindowPng(m_view->GetParentFrame()->GetSafeHwnd(), PicturePath(name).c_str()));
  }
  int Undos() const { return m_view->GetHistory()->GetUndoCount(); }
  static void OnNet(uint8_t flag) {
    LayoutSettings settings;
    settings.onNet = flag;
    ASSERT_TRUE(WriteLayoutSettings(LayoutSettingsPath().c_str(), settings));
  }
  // The world length of one device pixel across.
  float Pixel() const {
    FPoint a, b;
    m_view->GetPainter().ViewToWorld(0, 0, &a.x, &a.y);
    m_view->GetPainter().ViewToWorld(1, 0, &b.x, &b.y);
    return std::fabs(b.x - a.x);
  }

  CVintView* m_view = nullptr;
  CLayoutPiece* m_a = nullptr;
  CLayoutPiece* m_b = nullptr;
};

void ExpectLine(const LayoutRefLine& a, const LayoutRefLine& b, float tolerance) {
  EXPECT_NEAR(a.x1, b.x1, tolerance);
  EXPECT_NEAR(a.y1, b.y1, tolerance);
  EXPECT_NEAR(a.x2, b.x2, tolerance);
  EXPECT_NEAR(a.y2, b.y2, tolerance);
}

// A click picks the piece whose box holds the point strictly inside, the smallest of
// several, the first in sheet order of equal ones.
TEST_F(LayoutEditToolTest, PickTakesTheSmallestBoxHoldingThePoint) {
  ASSERT_NE(Sheet(), nullptr);
  CBoundBox a, b;
  m_a->GetBoundingBox(a);
  // A second copy of A exactly over it.
  CLayoutPiece* twin = Place(m_view, 0, 0, 0, 0, m_a->GetRefLineCenter());
  twin->Move(Centre(twin), Centre(m_a));
  struct Row {
    const char* name;
    FPoint at;
    int picked;
  };
  const FPoint inside{a.xmin + 0.5f, (a.ymin + a.ymax) / 2};
  const Row rows[] = {
      {"equal boxes: the first on the sheet", inside, 0},
      {"on the box's edge: nothing", {a.xmin, (a.ymin + a.ymax) / 2}, -1},
      {"outside every box", {a.xmax + 300, a.ymax}, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CLayoutEditTool::PickAt(*m_view, row.at), row.picked);
  }
  m_b->GetBoundingBox(b);
  if ((b.xmax - b.xmin) * (b.ymax - b.ymin) < (a.xmax - a.xmin) * (a.ymax - a.ymin)) {
    m_b->Move(Centre(m_b), Centre(m_a));
    EXPECT_EQ(CLayoutEditTool::PickAt(*m_view, Centre(m_a)), 1);
  } else {
    m_a->Move(Centre(m_a), Centre(m_b));
    twin->Move(Centre(twin), {500, 100});
    EXPECT_EQ(CLayoutEditTool::PickAt(*m_view, Centre(m_b)), 0);
  }
}

// Click, carry, click: one "Move" that undo takes back exactly and redo brings again.
TEST_F(LayoutEditToolTest, CarriedSelectionPutsDownAsOneUndoableMove) {
  ASSERT_NE(Sheet(), nullptr);
  const LayoutRefLine start = m_a->m_refLine;
  const FPoint grabbed = Centre(m_a);
  Click(grabbed);
  Picture("layout_edit_held.png");
  EXPECT_EQ(Tool()->GetState(), CLayoutEditTool::kHeld);
  EXPECT_EQ(m_a->m_available, 1);
  EXPECT_EQ(Tool()->GetSelection()->GetCount(), 1);
  const int before = Undos();
  const FPoint target{grabbed.x + 150, grabbed.y + 20};
  Send(WM_MOUSEMOVE, 0, {grabbed.x + 40, grabbed.y});
  EXPECT_EQ(Tool()->GetState(), CLayoutEditTool::kCarried);
  Send(WM_MOUSEMOVE, 0, target);
  Picture("layout_edit_carried.png");
  // Nothing on the sheet has moved yet.
  ExpectLine(m_a->m_refLine, start, 1e-4f);
  Click(target);
  Picture("layout_edit_moved.png");
  EXPECT_EQ(Tool()->GetState(), CLayoutEditTool::kIdle);
  EXPECT_EQ(Undos(), before + 1);
  EXPECT_EQ(m_a->m_available, 0);
  const FPoint moved = Centre(m_a);
  EXPECT_NEAR(moved.x, target.x, 2 * Pixel());
  EXPECT_NEAR(moved.y, target.y, 2 * Pixel());
  const LayoutRefLine after = m_a->m_refLine;
  ASSERT_EQ(m_view->GetHistory()->Undo(1), 1);
  ExpectLine(m_a->m_refLine, start, 1e-3f);
  m_view->GetHistory()->Redo(1);
  ExpectLine(m_a->m_refLine, after, 1e-3f);
}

// A held selection turned and entered changes nothing; carried, it goes down turned.
// A nudge makes Enter put it down; a carried selection stays on the sheet.
TEST_F(LayoutEditToolTest, TurnsNudgesAndTheSheetsEdges) {
  ASSERT_NE(Sheet(), nullptr);
  const LayoutRefLine start = m_a->m_refLine;
  const double angle = std::atan2(start.y2 - start.y1, start.x2 - start.x1);
  const FPoint grabbed = Centre(m_a);
  Click(grabbed);
  Key(VK_SPACE);
  const int before = Undos();
  Key(VK_RETURN);
  EXPECT_EQ(Undos(), before);
  ExpectLine(m_a->m_refLine, start, 1e-4f);
  EXPECT_EQ(Tool()->GetState(), CLayoutEditTool::kHeld);
  Send(WM_MOUSEMOVE, 0, {grabbed.x + 100, grabbed.y});
  Click({grabbed.x + 100, grabbed.y});
  EXPECT_EQ(Undos(), before + 1);
  const LayoutRefLine& turned = m_a->m_refLine;
  const double now = std::atan2(turned.y2 - turned.y1, turned.x2 - turned.x1);
  // Space turns by a quarter clockwise.
  EXPECT_NEAR(std::remainder(now - angle, 2 * M_PI), -M_PI / 2, 1e-3);

  // Nudged right once: Enter puts it down one pixel on. The screen's pointer follows
  // a nudge and carries the selection, so it starts where the click was.
  const FPoint here = Centre(m_a);
  Click(here);
  CPoint screen = Device(here);
  m_view->ClientToScreen(&screen);
  ::SetCursorPos(screen.x, screen.y);
  Pump();
  Key(VK_RIGHT);
  Pump();
  Key(VK_RETURN);
  EXPECT_EQ(Undos(), before + 2);
  EXPECT_NEAR(Centre(m_a).x - here.x, Pixel(), 0.2f * Pixel());
  EXPECT_NEAR(Centre(m_a).y, here.y, 1e-3f);

  // Carried far past the sheet's corner it stays on the sheet.
  Click(Centre(m_a));
  Send(WM_MOUSEMOVE, 0, {Centre(m_a).x + 10, Centre(m_a).y});
  Send(WM_MOUSEMOVE, 0, {-500, -500});
  const CBoundBox box = Tool()->GetSelection()->GetBoundingBox();
  EXPECT_NEAR(box.xmin, 0, 1e-3f);
  EXPECT_NEAR(box.ymin, 0, 1e-3f);
  // A nudge over the edge does nothing.
  Key(VK_LEFT);
  EXPECT_NEAR(Tool()->GetSelection()->GetBoundingBox().xmin, 0, 1e-3f);
  // The right button drops it: the sheet is as it was.
  const LayoutRefLine kept = m_a->m_refLine;
  Send(WM_RBUTTONDOWN, MK_RBUTTON, {10, 10});
  EXPECT_EQ(Tool()->GetState(), CLayoutEditTool::kIdle);
  EXPECT_EQ(Tool()->GetSelection()->GetCount(), 0);
  EXPECT_EQ(m_a->m_available, 0);
  ExpectLine(m_a->m_refLine, kept, 1e-4f);
  EXPECT_EQ(Undos(), before + 2);
}

// Shift adds and removes; with the on-net flag a part's every size on the sheet
// comes and goes together.
TEST_F(LayoutEditToolTest, ShiftAndTheOnNetFlag) {
  ASSERT_NE(Sheet(), nullptr);
  Click(Centre(m_a));
  Click(Centre(m_b), MK_SHIFT);
  EXPECT_EQ(Tool()->GetSelection()->GetCount(), 2);
  Click(Centre(m_a), MK_SHIFT);
  ASSERT_EQ(Tool()->GetSelection()->GetCount(), 1);
  EXPECT_EQ(Tool()->GetPlacements()[0].sourceColumn, 1);
  EXPECT_EQ(m_a->m_available, 0);
  EXPECT_EQ(m_b->m_available, 1);
  // Shift on empty sheet keeps the selection, grabbed there.
  Click({500, 150}, MK_SHIFT);
  EXPECT_EQ(Tool()->GetState(), CLayoutEditTool::kHeld);
  EXPECT_EQ(Tool()->GetSelection()->GetCount(), 1);
  // Removing the last piece starts a band.
  Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, Centre(m_b));
  EXPECT_EQ(Tool()->GetState(), CLayoutEditTool::kBand);
  Send(WM_LBUTTONUP, MK_SHIFT, Centre(m_b));
  Send(WM_RBUTTONDOWN, MK_RBUTTON, {10, 10});

  OnNet(1);
  Tool()->ClearSelection();
  CLayoutPiece* second = Place(m_view, 0, 1, 0, 0, {350, 80});
  Click(Centre(m_a));
  ASSERT_EQ(Tool()->GetSelection()->GetCount(), 2);
  EXPECT_EQ(second->m_available, 1);
  EXPECT_EQ(m_b->m_available, 0);
  Click(Centre(second), MK_SHIFT);
  EXPECT_EQ(Tool()->GetSelection()->GetCount(), 0);
  EXPECT_EQ(m_a->m_available, 0);
  EXPECT_EQ(second->m_available, 0);
}

// A band catches the pieces with a corner inside it; a click outside the caught box
// lets them go, a click inside holds them. A band inside a piece catches nothing.
TEST_F(LayoutEditToolTest, BandCatchesByCorners) {
  ASSERT_NE(Sheet(), nullptr);
  CBoundBox b;
  m_b->GetBoundingBox(b);
  // Over B's lower left corner only.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, {b.xmin - 5, b.ymin - 5});
  EXPECT_EQ(Tool()->GetState(), CLayoutEditTool::kBand);
  Send(WM_MOUSEMOVE, MK_LBUTTON, {b.xmin + 1, b.ymin + 1});
  Send(WM_LBUTTONUP, 0, {b.xmin + 1, b.ymin + 1});
  EXPECT_EQ(Tool()->GetState(), CLayoutEditTool::kBandCaught);
  ASSERT_EQ(Tool()->GetSelection()->GetCount(), 1);
  EXPECT_EQ(m_b->m_available, 1);
  Picture("layout_edit_band.png");
  // A click inside holds them.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, Centre(m_b));
  EXPECT_EQ(Tool()->GetState(), CLayoutEditTool::kHeld);
  Send(WM_RBUTTONDOWN, MK_RBUTTON, Centre(m_b));

  // Caught again, then a click outside lets go.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, {b.xmin - 5, b.ymin - 5});
  Send(WM_LBUTTONUP, 0, {b.xmax + 5, b.ymax + 5});
  EXPECT_EQ(Tool()->GetState(), CLayoutEditTool::kBandCaught);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, {b.xmax + 100, b.ymax});
  EXPECT_EQ(Tool()->GetState(), CLayoutEditTool::kIdle);
  EXPECT_EQ(m_b->m_available, 0);

  // A band from bare sheet right of B over B's middle, short of its corners: a
  // click inside B would pick it, so this is as far inside as a band gets.
  const FPoint c = Centre(m_b);
  const float w = (b.xmax - b.xmin) / 4, h = (b.ymax - b.ymin) / 4;
  Send(WM_LBUTTONDOWN, MK_LBUTTON, {b.xmax + 2, c.y + h});
  Send(WM_LBUTTONUP, 0, {c.x - w, c.y - h});
  EXPECT_EQ(Tool()->GetState(), CLayoutEditTool::kIdle);
  EXPECT_EQ(Tool()->GetSelection()->GetCount(), 0);
}

// Delete takes the selection off the sheet and gives it back to its column, as one
// undoable "Delete"; with nothing selected it still records a command.
TEST_F(LayoutEditToolTest, DeleteTakesTheSelectionOffAndUndoPutsItBack) {
  ASSERT_NE(Sheet(), nullptr);
  const LayoutRefLine line = m_a->m_refLine;
  const int before = Undos();
  Key(VK_DELETE);
  EXPECT_EQ(Undos(), before + 1);
  EXPECT_EQ(m_view->GetPlacedCount(), 2);
  Click(Centre(m_a));
  Key(VK_DELETE);
  EXPECT_EQ(Undos(), before + 2);
  EXPECT_EQ(Tool()->GetState(), CLayoutEditTool::kIdle);
  ASSERT_EQ(m_view->GetPlacedCount(), 1);
  EXPECT_EQ(m_view->GetPlacedAt(0)->m_sourceColumn, 1);
  EXPECT_EQ(m_view->GetBrowView()->GetPiece(0, 0)->m_available, 1);
  ASSERT_EQ(m_view->GetHistory()->Undo(1), 1);
  ASSERT_EQ(m_view->GetPlacedCount(), 2);
  const int back = m_view->FindPlaced(0, 0);
  ASSERT_GE(back, 0);
  ExpectLine(m_view->GetPlacedAt(back)->m_refLine, line, 1e-3f);
  EXPECT_EQ(m_view->GetBrowView()->GetPiece(0, 0)->m_available, 0);
}

// Without a window (no pointer to follow): a nudge of a held selection marks it
// moved, so Enter puts it down; a turn alone does not; a nudge over the sheet's edge
// does nothing.
TEST(LayoutEditToolSheetTest, NudgeMarksTheHeldSelectionMoved) {
  LayoutSheetKit kit;
  kit.pattern.Layer(2);
  kit.Rectangle(200, 2, 0, 0, 20, 30);
  kit.browse.LoadCurrentStyle();
  kit.view.m_sheetLength = 600;
  kit.view.m_sheetWidth = 160;
  // One centimetre a pixel, y up.
  const DeviceRect device{0, 0, 600, 160};
  const WorldRect world{0, 0, 600, 160};
  kit.view.GetPainter().SetMapping(0, &device, &world);
  CLayoutPiece* source = kit.browse.GetPiece(0, 0);
  ASSERT_NE(source, nullptr);
  auto* placed = new CLayoutPiece;
  placed->CopyFrom(*source);
  placed->m_available = 0;
  placed->Move(placed->GetRefLineCenter(), {100, 1 + 15.0f});
  kit.view.AppendPlaced(placed);
  CLayoutEditTool* tool = kit.view.GetEditTool();
  ASSERT_NE(tool, nullptr);
  const LayoutRefLine start = placed->m_refLine;
  const int32_t click[2] = {100, 160 - 16};
  tool->OnLButtonDown(0, click);
  ASSERT_EQ(tool->GetState(), CLayoutEditTool::kHeld);
  tool->OnKeyDown('A');
  EXPECT_FALSE(tool->IsMoved());
  tool->OnKeyDown('A' + ('s' - 'a'));  // S: back by ten degrees
  // One pixel down would cross the sheet's edge at y = 0 (the box starts at 1).
  tool->OnKeyDown(VK_DOWN);
  tool->OnKeyDown(VK_DOWN);
  EXPECT_FALSE(tool->IsMoved());
  tool->OnKeyDown(VK_RIGHT);
  EXPECT_TRUE(tool->IsMoved());
  tool->OnKeyDown(VK_RETURN);
  EXPECT_EQ(tool->GetState(), CLayoutEditTool::kIdle);
  EXPECT_NEAR(placed->m_refLine.x1, start.x1 + 1, 1e-3f);
  EXPECT_NEAR(placed->m_refLine.y1, start.y1, 1e-3f);
  EXPECT_NEAR(placed->m_refLine.x2, start.x2 + 1, 1e-3f);
  EXPECT_NEAR(placed->m_refLine.y2, start.y2, 1e-3f);
}

}  // namespace
