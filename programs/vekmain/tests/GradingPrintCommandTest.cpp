// Command 14819 through the main frame with the sample bodice open: the print
// selection answered with a plot at scale 2, the plot options asking for spooled files
// one a tile; Cancel does nothing. The plot file takes the name text typed in the plot
// file name dialog when the options ask for one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dialogs/plot/PlotFileNameDlg.h"
#include "layout/PrintSelectDlg.h"
#include "platform/ui/DialogManager.h"
#include "programs/vekmain/GradingPrintCommand.h"
#include "programs/vekmain/tests/StudioFixture.h"
#include "shell/PlotOutputSettings.h"

namespace {

using namespace vk_studio_test;

class GradingPrintCommandTest : public StudioTest {
 protected:
  // "$$14605.par": the spool and split flags on.
  void WritePlotOptions() {
    std::vector<uint8_t> bytes(260 + 2 + 4 + 4, 0);
    const int32_t flags[4] = {1, 0, 1, 0};
    const auto* f = reinterpret_cast<const uint8_t*>(flags);
    bytes.insert(bytes.end(), f, f + sizeof flags);
    bytes.insert(bytes.end(), 6, 0);
    std::ofstream out(m_folder / "Par/$$14605.par", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The plot files anywhere in the program folder (the plotter's spool folder).
  std::vector<std::string> PlotFiles() {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(m_folder.Path()))
      if (e.path().extension() == ".plt") out.push_back(e.path().filename().string());
    return out;
  }
};

struct Answer {
  int button;  // IDOK or IDCANCEL
  int kind;
  const char* plotScale;
  int shown = 0;
  // The plot file name dialog: its answer and how often it opened.
  int nameButton = IDOK;
  const char* name = "";
  int namesShown = 0;
};

void AnswerSelection(HWND dlg, void* context) {
  auto* a = static_cast<Answer*>(context);
  // Both dialogs have an edit 1008; only the print scale has the third mode.
  if (::GetDlgItem(dlg, CPrintSelectGDlg::kMode2) == nullptr && ::GetDlgItem(dlg, CPlotFileNameDlg::kName) != nullptr) {
    ++a->namesShown;
    ::SetWindowText(::GetDlgItem(dlg, CPlotFileNameDlg::kName), a->name);
    ::SendMessage(dlg, WM_COMMAND, a->nameButton, 0);
    return;
  }
  ++a->shown;
  CWnd* w = CWnd::FromHandle(dlg);
  w->CheckRadioButton(CPrintSelectGDlg::kMode0, CPrintSelectGDlg::kMode2, CPrintSelectGDlg::kMode0 + a->kind);
  w->SetDlgItemText(CPrintSelectGDlg::kScale2, a->plotScale);
  ::SendMessage(dlg, WM_COMMAND, a->button, 0);
}

TEST_F(GradingPrintCommandTest, APlotAtAScaleSpoolsOneFileATile) {
  WritePlotOptions();
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  Answer cancel{IDCANCEL, 2, "2"};
  SetModalDialogHook(&AnswerSelection, &cancel);
  Frame()->SendMessage(WM_COMMAND, 14819, 0);
  EXPECT_EQ(cancel.shown, 1);
  EXPECT_TRUE(PlotFiles().empty()) << "Cancel plots nothing";
  Answer plot{IDOK, 2, "2"};
  SetModalDialogHook(&AnswerSelection, &plot);
  Frame()->SendMessage(WM_COMMAND, 14819, 0);
  SetModalDialogHook(nullptr, nullptr);
  EXPECT_EQ(plot.shown, 1);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0) << MessageBoxHook::LastText();
  const std::vector<std::string> files = PlotFiles();
  ASSERT_GE(files.size(), 2u) << "the nest at scale 2 needs more than one tile";
  for (size_t i = 1; i <= files.size(); ++i) {
    const std::string tail = "_" + std::to_string(i) + ".plt";
    bool found = false;
    for (const std::string& f : files) found = found || (f.size() > tail.size() && f.compare(f.size() - tail.size(), tail.size(), tail) == 0);
    EXPECT_TRUE(found) << tail;
  }
}

// One spooled file for all tiles: named after the text of the plot file name dialog
// when the options ask for it, after the style otherwise or when the dialog is closed
// without OK.
TEST_F(GradingPrintCommandTest, TheAskedNameTextNamesTheSpooledFile) {
  ASSERT_TRUE(StartStudio({m_folder / "Data/Bodice.pac"}));
  struct Row {
    const char* name;
    int16_t ask;
    int nameButton;
    int namesShown;
    const char* file;  // the start of the file's name
  };
  const Row rows[] = {
      {"asked, OK", 1, IDOK, 1, "Coat.plt"},
      {"asked, Esc", 1, IDCANCEL, 1, "[Vekmain"},
      {"not asked", 0, IDOK, 0, "[Vekmain"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<fs::path> old;
    for (const auto& e : fs::recursive_directory_iterator(m_folder.Path()))
      if (e.path().extension() == ".plt") old.push_back(e.path());
    for (const fs::path& f : old) fs::remove(f);
    PlotOutputSettings options;
    options.toFile = 1;
    options.askName = row.ask;
    ASSERT_TRUE(WritePlotOutputSettings(PlotOutputSettingsPath().c_str(), options));
    Answer plot{IDOK, 2, "1"};
    plot.nameButton = row.nameButton;
    plot.name = "Coat";
    SetModalDialogHook(&AnswerSelection, &plot);
    Frame()->SendMessage(WM_COMMAND, 14819, 0);
    SetModalDialogHook(nullptr, nullptr);
    EXPECT_EQ(plot.namesShown, row.namesShown);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 0) << MessageBoxHook::LastText();
    const std::vector<std::string> files = PlotFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind(row.file, 0), 0u) << files[0];
  }
}

}  // namespace
