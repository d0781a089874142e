// The reference window headless: its first place and the place kept in "$$14801",
// the layout when shown, and reference patterns opened by name.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/ParFile.h"
#include "base/TextTable.h"
#include "dialogs/grading/ReferenceWnd.h"
#include "draw/DevicePainter.h"
#include "pattern/PieceTable.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "studio/StyleFile.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

class ReferenceWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    AfxSetTextSource(&ProgramText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  void TearDown() override {
    MessageBoxHook::Reset();
    AfxSetTextSource(nullptr);
    AfxSetResourceFolder(nullptr);
  }
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
};

}  // namespace

TEST_F(ReferenceWndTest, TheFirstPlaceAndThePlaceKeptWhenHidden) {
  std::filesystem::remove(CReferenceWnd::PositionFile());
  {
    CReferenceWnd w;
    // A 1024 x 768 screen: a third wide, half high, right of the middle, low.
    ASSERT_EQ(w.Create(CRect(0, 0, 341, 384), nullptr), 1);
    EXPECT_FALSE(::IsWindowVisible(w.m_hWnd));
    EXPECT_EQ(w.GetWindowRectangle(), CRect(682, 353, 682 + 341, 353 + 384));
    w.ShowWindow(SW_SHOWNORMAL);
    CRect r;
    w.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(682, 353, 682 + 341, 353 + 384));
    // Laid out in the client area: the drawing above two rows of buttons.
    CRect client, drawing, cancel;
    w.GetClientRect(&client);
    ::GetWindowRect(::GetDlgItem(w.m_hWnd, CReferenceWnd::kDrawing), &drawing);
    ::GetWindowRect(::GetDlgItem(w.m_hWnd, IDCANCEL), &cancel);
    EXPECT_EQ(drawing.Width(), client.Width() - 2);
    EXPECT_EQ(drawing.Height(), client.Height() - 54);
    EXPECT_EQ(cancel.Height(), 24);
    w.MoveWindow(100, 120, 341, 384);
    w.OnCancel();  // hidden, the place kept
    EXPECT_FALSE(::IsWindowVisible(w.m_hWnd));
    w.DestroyWindow();
  }
  int16_t words[4] = {};
  ASSERT_EQ(ReadWriteParFile(-1, CReferenceWnd::PositionFile().c_str(), nullptr, 0, nullptr, 0, 0, words, 4), 0);
  CReferenceWnd again;
  ASSERT_EQ(again.Create(CRect(0, 0, 341, 384), nullptr), 1);
  EXPECT_EQ(again.GetWindowRectangle().TopLeft(), CPoint(100, 120));
  again.DestroyWindow();
}

TEST_F(ReferenceWndTest, PatternsOpenByNameWithTheExtensionAddedAndShowWhole) {
  const std::string sample = std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac";
  ASSERT_TRUE(std::filesystem::exists(sample));
  const std::string base = folder.Path() + "/Ref";
  std::filesystem::copy_file(sample, base + ".pac");
  CReferenceWnd w;
  ASSERT_EQ(w.Create(CRect(0, 0, 341, 384), nullptr), 1);
  w.ShowWindow(SW_SHOWNORMAL);
  // A missing file says so and keeps nothing.
  EXPECT_EQ(w.OpenReferencePattern(folder.Path() + "/missing"), 1);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_FALSE(w.HasPattern());
  // The name without its extension opens Ref.pac; the current size alone is shown.
  ASSERT_EQ(w.OpenReferencePattern(base), 0);
  EXPECT_TRUE(w.HasPattern());
  CStyleFile& ref = w.GetReferencePattern();
  const CPieceTable& pieces = ref.GetPieceTable();
  int shown = 0;
  for (int i = 1; i <= pieces.GetPieceCount(); ++i) shown += pieces.IsPieceShown(pieces.GetPieceIdAt(i)) ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(pieces.IsPieceShown(pieces.GetCurrentPiece()));
  EXPECT_EQ(ref.GetMasterPiece(), ref.GetPieceTable().GetCurrentPiece());
  EXPECT_GT(ref.GetWorkingLayers().GetSize(), 0);
  const WorldRect fitted = w.GetDrawingWnd().GetWorldWindow();
  EXPECT_GT(fitted.x1 - fitted.x0, 20.0f);
  // Zoomed in, then shown again: the whole pattern once more.
  w.GetDrawingWnd().OnMouseWheel(0, 120, CPoint(100, 100));
  EXPECT_LT(w.GetDrawingWnd().GetWorldWindow().x1 - w.GetDrawingWnd().GetWorldWindow().x0, fitted.x1 - fitted.x0);
  w.ShowWindow(SW_HIDE);
  w.ShowWindow(SW_SHOWNORMAL);
  EXPECT_NEAR(w.GetDrawingWnd().GetWorldWindow().x0, fitted.x0, 1e-3);
  EXPECT_NEAR(w.GetDrawingWnd().GetWorldWindow().x1, fitted.x1, 1e-3);
  // Not a pattern: no message, and the reference is empty.
  const std::string junk = folder.Path() + "/junk.PAC";
  std::ofstream(junk, std::ios::binary) << "not a pattern";
  EXPECT_EQ(w.OpenReferencePattern(junk), 3);
  EXPECT_FALSE(w.HasPattern());
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  w.DestroyWindow();
}

// The preview window's own view: zoom out about the centre, the wheel about the
// pointer (0.9 and 1.1 are not inverse), a pan drag, the zoom box with its least
// size, and the right button ending the box; nothing without a pattern.
TEST_F(ReferenceWndTest, ThePreviewZoomsPansAndDrawsZoomBoxesInItsOwnView) {
  const std::string sample = std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac";
  CReferenceWnd w;
  ASSERT_EQ(w.Create(CRect(0, 0, 341, 384), nullptr), 1);
  w.ShowWindow(SW_SHOWNORMAL);
  CPatternPreviewWnd& v = w.GetDrawingWnd();
  auto same = [](const WorldRect& a, const WorldRect& b) {
    return std::abs(a.x0 - b.x0) < 1e-3 && std::abs(a.y0 - b.y0) < 1e-3 && std::abs(a.x1 - b.x1) < 1e-3 &&
           std::abs(a.y1 - b.y1) < 1e-3;
  };
  // No pattern: the menu's commands and the mouse change nothing.
  v.SetPattern(nullptr);
  v.SetWorldWindow({0, 0, 10, 10});
  v.OnZoomCommand(CPatternPreviewWnd::kZoomOut);
  v.OnButtonDown(MK_LBUTTON, 5, 5);
  EXPECT_TRUE(same(v.GetWorldWindow(), {0, 0, 10, 10}));
  EXPECT_EQ(v.m_state, CPatternPreviewWnd::kIdle);

  ASSERT_EQ(w.OpenReferencePattern(sample), 0);
  // A square window over a square world: the mapping is not widened.
  v.MoveWindow(2, 2, 200, 200);
  v.SetWorldWindow({0, 0, 10, 10});
  v.OnZoomCommand(CPatternPreviewWnd::kZoomOut);
  EXPECT_TRUE(same(v.GetWorldWindow(), {-5, -5, 15, 15}));

  v.SetWorldWindow({0, 0, 100, 100});
  const CPoint at(50, 80);
  float px = 0, py = 0;
  int32_t dx = at.x, dy = at.y;
  v.GetPainter().Convert(0, &px, &py, &dx, &dy);
  for (short delta : {120, 120, -120, -120}) v.OnWheel(0, delta, at);
  const WorldRect& zoomed = v.GetWorldWindow();
  EXPECT_NEAR(zoomed.x0 - px, (0 - px) * 0.9801f, 1e-2);
  EXPECT_NEAR(zoomed.x1 - px, (100 - px) * 0.9801f, 1e-2);
  EXPECT_NEAR(zoomed.y0 - py, (0 - py) * 0.9801f, 1e-2);
  EXPECT_NEAR(zoomed.y1 - py, (100 - py) * 0.9801f, 1e-2);

  // A pan drag of 20 pixels moves the window by 10 units (half a unit a pixel).
  v.SetWorldWindow({0, 0, 100, 100});
  v.OnButtonDown(MK_LBUTTON, 100, 100);
  EXPECT_EQ(v.m_state, CPatternPreviewWnd::kPanState);
  v.OnMove(MK_LBUTTON, 120, 100);
  v.OnButtonUp(0, 120, 100);
  EXPECT_EQ(v.m_state, CPatternPreviewWnd::kIdle);
  EXPECT_NEAR(v.GetWorldWindow().x0, -10, 1e-3);
  EXPECT_NEAR(v.GetWorldWindow().x1, 90, 1e-3);
  EXPECT_NEAR(v.GetWorldWindow().y1 - v.GetWorldWindow().y0, 100, 1e-3);

  // A box one pixel wide is half a unit: it is widened to one.
  v.SetWorldWindow({0, 0, 100, 100});
  v.OnZoomCommand(CPatternPreviewWnd::kZoomBox);
  v.OnButtonDown(MK_LBUTTON, 10, 10);
  EXPECT_EQ(v.m_step, 1);
  v.OnMove(MK_LBUTTON, 11, 11);
  EXPECT_EQ(v.m_step, 2);
  v.OnButtonDown(MK_LBUTTON, 11, 11);
  EXPECT_NEAR(v.GetWorldWindow().x1 - v.GetWorldWindow().x0, 1, 1e-3);
  EXPECT_NEAR(v.GetWorldWindow().y1 - v.GetWorldWindow().y0, 1, 1e-3);
  // The zoom box stays on: the next two clicks make another box.
  EXPECT_EQ(v.m_state, CPatternPreviewWnd::kZoomBoxState);
  EXPECT_EQ(v.m_step, 0);
  v.OnButtonDown(MK_LBUTTON, 20, 20);
  v.OnMove(MK_LBUTTON, 60, 60);
  // A right click on a drawn box takes the box away; a second ends the zoom box.
  v.OnRightButton(MK_RBUTTON, 60, 60);
  EXPECT_EQ(v.m_state, CPatternPreviewWnd::kZoomBoxState);
  EXPECT_EQ(v.m_step, 0);
  v.OnRightButton(MK_RBUTTON, 60, 60);
  EXPECT_EQ(v.m_state, CPatternPreviewWnd::kIdle);
  // The whole pattern: its bounds widened by 10.
  v.OnZoomCommand(CPatternPreviewWnd::kWholePattern);
  EXPECT_GT(v.GetWorldWindow().x1 - v.GetWorldWindow().x0, 20.0f);
  w.DestroyWindow();
}
