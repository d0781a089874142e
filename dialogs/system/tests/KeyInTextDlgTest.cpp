// The key-in bar's text dialog driven headless: which rows show and are in use, and
// what OK returns.
#include <gtest/gtest.h>

#include "base/TextTable.h"
#include "dialogs/system/KeyInTextDlg.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {
// Runs the dialog modally on a headless display, with a script that plays the user through window
// messages. The script is queued before DoModal and ends with IDOK, which lets DoModal return; the
// result fields are checked after that. Text source and resource folder are global settings, so
// TearDown clears them for the tests that follow.
class KeyInTextDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    AfxSetTextSource(&ProgramText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  }
  void TearDown() override {
    AfxSetTextSource(nullptr);
    AfxSetResourceFolder(nullptr);
  }
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
};
}  // namespace

TEST_F(KeyInTextDlgTest, FourRowsStartWithTheThirdInUseAndOkGivesTheTickedRows) {
  CKeyInTextDlg dlg;
  dlg.SetMode(1);
  uitest::DialogScript script;
  script.Then([](HWND h) {
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, 2029 + i)));
      EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, 2055 + i)));
      // A row is its check box (2029 + i), edit (2049 + i) and label (2055 + i); only edit 2051
      // starts enabled.
      EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(h, 2049 + i)) != 0, i == 2);
    }
    EXPECT_EQ(uitest::Text(h, 2055), "Across...");
    // Ticking the first row enables its edit; the second row's text stays unused.
    ::CheckDlgButton(h, 2029, BST_CHECKED);
    ::SendMessage(h, WM_COMMAND, MAKEWPARAM(2029, BN_CLICKED), 0);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, 2049)));
    ::SetWindowText(::GetDlgItem(h, 2049), "Across");
    ::SetWindowText(::GetDlgItem(h, 2050), "Down");
    ::SetWindowText(::GetDlgItem(h, 2051), "Seam");
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // The third row was never clicked, so its 1 shows that it starts ticked. "Down" was typed into
  // an unticked row and must come back empty.
  const int16_t flags[4] = {1, 0, 1, 0};
  const char* texts[4] = {"Across", "", "Seam", ""};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(dlg.m_flags[i], flags[i]);
    EXPECT_EQ(dlg.m_texts[i], texts[i]);
  }
}

TEST_F(KeyInTextDlgTest, OneRowModesGiveTheirTextEvenWhenEmpty) {
  for (int16_t mode : {3, 4, 6}) {
    SCOPED_TRACE(mode);
    // A new dialog for each mode, so no flag or text carries over.
    CKeyInTextDlg dlg;
    dlg.SetMode(mode);
    uitest::DialogScript script;
    script.Then([mode](HWND h) {
      EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, 2029)));
      EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(h, 2049)));
      EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, 2049)));
      EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, 2050)));
      EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, 2056)));
      EXPECT_EQ(uitest::Text(h, 2055), mode == 3 ? "Both groups..." : "Name...");
      ::SendMessage(h, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The check box is hidden in these modes, so the row counts as ticked without a click, even
    // with no text.
    EXPECT_EQ(dlg.m_flags[0], 1);
    EXPECT_EQ(dlg.m_texts[0], "");
  }
}
