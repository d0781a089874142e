// The plot output dialog headless: the stored answers shown and written back on OK (a
// page list "1,3,5-8" makes a 299-byte file), copies at least 1, an empty page list or
// a scale out of range keeping the dialog open, and a settings file that cannot be
// written said as such while this plot keeps the answers.
#include <gtest/gtest.h>

#include <filesystem>

#include "layout/PlotOutputDlg.h"
#include "layout/tests/LayoutDialogTest.h"
#include "platform/ui/tests/DialogKit.h"

using uitest::Click;
using uitest::DialogScript;
using uitest::Text;

namespace {

using layouttest::TextOf;

class PlotOutputDlgTest : public layouttest::LayoutDialogTest {};

TEST_F(PlotOutputDlgTest, ListedPagesAreStoredAndShownNextTime) {
  std::filesystem::remove(PlotOutputSettingsPath());
  DialogScript script;
  script.Then([](HWND dlg) {
    // The defaults of a missing file.
    EXPECT_EQ(Text(dlg, CPlotOutputDlg::kCopies), "1");
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPlotOutputDlg::kDashLines), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPlotOutputDlg::kAllPages), BST_CHECKED);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg, CPlotOutputDlg::kPageList)));
    EXPECT_EQ(Text(dlg, CPlotOutputDlg::kScaleLabel), TextOf(15) + ":150.00");
    Click(::GetDlgItem(dlg, CPlotOutputDlg::kListedPages));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg, CPlotOutputDlg::kPageList)));
    ::SetWindowText(::GetDlgItem(dlg, CPlotOutputDlg::kPageList), "1,3,5-8");
    ::SetWindowText(::GetDlgItem(dlg, CPlotOutputDlg::kCopies), "0");
    Click(::GetDlgItem(dlg, CPlotOutputDlg::kOnePerPage));
    Click(::GetDlgItem(dlg, IDOK));
  });
  script.Then([](HWND dlg) {
    // What was stored comes back.
    EXPECT_EQ(Text(dlg, CPlotOutputDlg::kPageList), "1,3,5-8");
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPlotOutputDlg::kListedPages), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPlotOutputDlg::kOnePerPage), BST_CHECKED);
    EXPECT_EQ(Text(dlg, CPlotOutputDlg::kCopies), "1");
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  PlotOutputSettings settings;
  ASSERT_TRUE(RunPlotOutputDialog(nullptr, 150, &settings));
  EXPECT_EQ(std::filesystem::file_size(PlotOutputSettingsPath()), 299u);
  EXPECT_EQ(settings.pageScope, 1);
  EXPECT_EQ(settings.pageList, "1,3,5-8");
  EXPECT_EQ(settings.copies, 1);
  EXPECT_EQ(settings.filePerPage, 1);
  std::vector<int> pages;
  ParsePageList(settings.pageList, 999, &pages);
  EXPECT_EQ(pages, (std::vector<int>{1, 3, 5, 6, 7, 8}));
  PlotOutputSettings again;
  EXPECT_FALSE(RunPlotOutputDialog(nullptr, 150, &again));
  EXPECT_TRUE(script.Done());
}

TEST_F(PlotOutputDlgTest, EmptyPageListOrBadScaleKeepsItOpen) {
  DialogScript script;
  script.Then([](HWND dlg) {
    Click(::GetDlgItem(dlg, CPlotOutputDlg::kListedPages));
    ::SetWindowText(::GetDlgItem(dlg, CPlotOutputDlg::kPageList), "");
    MessageBoxHook::Reset();
    MessageBoxHook::PushAnswer(IDOK);
    Click(::GetDlgItem(dlg, IDOK));
    EXPECT_TRUE(::IsWindow(dlg));
    EXPECT_EQ(MessageBoxHook::LastText(), TextOf(81110));
    ::SetWindowText(::GetDlgItem(dlg, CPlotOutputDlg::kPageList), "2");
    ::SetWindowText(::GetDlgItem(dlg, CPlotOutputDlg::kScale), "0");
    MessageBoxHook::PushAnswer(IDOK);
    Click(::GetDlgItem(dlg, IDOK));
    EXPECT_TRUE(::IsWindow(dlg));
    EXPECT_EQ(MessageBoxHook::LastText(), "Invalidate scale");
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  PlotOutputSettings settings;
  EXPECT_FALSE(RunPlotOutputDialog(nullptr, 0, &settings));
  EXPECT_TRUE(script.Done());
}

TEST_F(PlotOutputDlgTest, UnwritableSettingsAreSaidNotTakenAsSaved) {
  // A folder where the file should be: it cannot be written.
  std::filesystem::remove(PlotOutputSettingsPath());
  std::filesystem::create_directory(PlotOutputSettingsPath());
  DialogScript script;
  script.Then([](HWND dlg) {
    ::SetWindowText(::GetDlgItem(dlg, CPlotOutputDlg::kCopies), "3");
    MessageBoxHook::Reset();
    MessageBoxHook::PushAnswer(IDOK);
    Click(::GetDlgItem(dlg, IDOK));
  });
  PlotOutputSettings settings;
  ASSERT_TRUE(RunPlotOutputDialog(nullptr, 0, &settings));
  EXPECT_EQ(MessageBoxHook::LastText(), TextOf(23202));
  EXPECT_EQ(settings.copies, 3);  // this plot still has the answers
  std::filesystem::remove(PlotOutputSettingsPath());
}

}  // namespace
