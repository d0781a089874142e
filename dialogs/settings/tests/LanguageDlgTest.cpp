// The language dialog: the stored choice shown, OK storing the selection, Cancel
// storing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "base/ParFile.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "dialogs/settings/LanguageDlg.h"
#include "platform/ui/DialogTemplate.h"

using uitest::DialogScript;

namespace {

// Drives the dialog modally three times against one index file, so each run opens on what the run
// before left there. Run queues a step that sets the list and clicks OK or Cancel, because DoModal
// returns only once the dialog has ended. Stored then reads the file itself, so the checks cover
// what was written as well as the dialog's own m_index.
class LanguageDlgTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&libtest::TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  }
  INT_PTR Run(CLanguageDlg& dialog, const std::function<void(HWND, CListBox&)>& step) {
    DialogScript script;
    script.Then([&](HWND dlg) { step(dlg, *static_cast<CListBox*>(dialog.GetDlgItem(CLanguageDlg::kList))); });
    const INT_PTR result = dialog.DoModal();
    EXPECT_TRUE(script.Done());
    return result;
  }
  // A failed read answers -7, which can't be confused with -1, the value stored when nothing is
  // selected.
  static int16_t Stored() {
    int16_t index = -7;
    if (ReadWriteParFile(1, LanguageIndexFile(), nullptr, 0, nullptr, 0, 0, &index, 1) != 0) return -7;
    return index;
  }
};

TEST_F(LanguageDlgTest, OpensOnTheStoredChoiceAndOkStoresTheSelection) {
  // A file left by an earlier run would preselect its own row; removing a file that isn't there is
  // no error.
  std::filesystem::remove(LanguageIndexFile().GetString());
  CLanguageDlg first(&owner);
  EXPECT_EQ(Run(first, [&](HWND dlg, CListBox& list) {
              ASSERT_EQ(list.GetCount(), 5);
              CString text;
              list.GetText(0, text);
              EXPECT_EQ(text, CString("Simplify Chinese"));
              list.GetText(1, text);
              EXPECT_EQ(text, CString("Traditinal Chinese"));
              EXPECT_EQ(list.GetCurSel(), 0);  // no stored choice
              list.SetCurSel(2);
              uitest::Click(GetDlgItem(dlg, IDOK));
            }),
            IDOK);
  EXPECT_EQ(first.m_index, 2);
  EXPECT_EQ(Stored(), 2);
  // The file holds one int16_t and nothing else.
  EXPECT_EQ(std::filesystem::file_size(LanguageIndexFile().GetString()), 2u);
  // Cancel keeps the stored choice; the dialog opens on it.
  CLanguageDlg second(&owner);
  EXPECT_EQ(Run(second, [&](HWND dlg, CListBox& list) {
              EXPECT_EQ(list.GetCurSel(), 2);
              list.SetCurSel(4);
              uitest::Click(GetDlgItem(dlg, IDCANCEL));
            }),
            IDCANCEL);
  EXPECT_EQ(Stored(), 2);
  // No selection: -1 is stored and answered.
  CLanguageDlg third(&owner);
  Run(third, [&](HWND dlg, CListBox& list) {
    list.SetCurSel(-1);
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  EXPECT_EQ(third.m_index, -1);
  EXPECT_EQ(Stored(), -1);
}

}  // namespace
