// The reference window headless: its first place and the place kept in "$$14801",
// the layout when shown, and reference patterns opened by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/ParFile.h"
#include "base/TextTable.h"
#include "dialogs/grading/ReferenceWnd.h"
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
