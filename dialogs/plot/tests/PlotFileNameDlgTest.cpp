// The plot file name dialog: its texts, the typed name kept after OK, none after Esc.
#include <gtest/gtest.h>

#include "dialogs/plot/PlotFileNameDlg.h"
#include "dialogs/tool/tests/ToolDialogKit.h"

using uitest::Click;
using uitest::DialogScript;
using uitest::Text;

namespace {

using PlotFileNameDlgTest = ToolDialogTest;

// Runs the modal dialog once per row, with the checks and the button press scripted to happen
// while DoModal is running. Both rows type the same name, so the Esc row shows that a typed name
// is dropped.
TEST_F(PlotFileNameDlgTest, OkKeepsTheTypedNameAndEscKeepsNone) {
  struct Row {
    const char* name;
    int button;
    const char* expected;
  };
  const Row rows[] = {{"OK", IDOK, "Coat A"}, {"Esc", IDCANCEL, ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DialogScript script;
    // Registered before DoModal, which returns only when the dialog has closed; Done() afterwards
    // proves that this step really ran.
    script.Then([&](HWND dlg) {
      CString caption;
      CWnd::FromHandle(dlg)->GetWindowText(caption);
      EXPECT_EQ(caption, "Plot file name");
      EXPECT_EQ(Text(dlg, IDOK), AfxLoadText(901));
      EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg, IDCANCEL))) << "Cancel is hidden";
      ::SetWindowText(::GetDlgItem(dlg, CPlotFileNameDlg::kName), "Coat A");
      if (row.button == IDOK) Click(::GetDlgItem(dlg, IDOK));
      else ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    CPlotFileNameDlg dialog;
    EXPECT_EQ(dialog.DoModal(), row.button);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(dialog.GetText(), row.expected);
  }
}

}  // namespace
