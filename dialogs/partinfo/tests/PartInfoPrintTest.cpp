// Printing the part information sheet: which groups share a page, how often a page
// is printed for its region columns, and the pages that reach a private print queue
// as one PDF job (turned into pictures under the build folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "dialogs/partinfo/PartInfoSheetDlg.h"
#include "dialogs/partinfo/tests/PartInfoSamples.h"
#include "platform/sys/PrintJob.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/tests/TempFolder.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Print.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace partinfotest;
namespace fs = std::filesystem;

// A sheet of groups of the given piece counts, each with `factors` factors.
std::unique_ptr<CPartInfoSheet> Sheet(const std::vector<int>& pieces, int factors = 3) {
  auto sheet = std::make_unique<CPartInfoSheet>();
  for (size_t i = 0; i < pieces.size(); ++i) sheet->m_groups.push_back(StripGroup("G" + std::to_string(i + 1), pieces[i], factors));
  sheet->Total();
  return sheet;
}

// Each page as its blocks (group, first piece, pieces, row) and its sheet count.
std::string Pages(const CPartInfoSheet& sheet) {
  std::string out;
  for (const PartInfoPrintPage& page : AssignPartInfoPages(sheet)) {
    out += "[";
    for (const PartInfoPrintBlock& b : page.blocks)
      out += "(" + std::to_string(b.group) + " " + std::to_string(b.firstPiece) + " " + std::to_string(b.pieces) +
             " @" + std::to_string(b.row) + ")";
    out += " x" + std::to_string(page.sheets) + "]";
  }
  return out;
}

TEST(PartInfoPrintTest, GroupsArePutOnPagesByTheRowsTheyNeed) {
  struct Row {
    const char* name;
    std::vector<int> pieces;
    int factors;
    const char* pages;
  };
  const Row rows[] = {
      {"22 and 32 rows share a page, 12 more go on", {20, 30, 10}, 3, "[(0 0 20 @0)(1 0 30 @22) x1][(2 0 10 @0) x1]"},
      {"small groups take 7 rows, 8 to a page", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 3,
       "[(0 0 1 @0)(1 0 1 @7)(2 0 1 @14)(3 0 1 @21)(4 0 1 @28)(5 0 1 @35)(6 0 1 @42)(7 0 1 @49) x1][(8 0 1 @0) x1]"},
      {"a group without pieces is left out", {2, 0, 2}, 3, "[(0 0 2 @0)(2 0 2 @7) x1]"},
      {"more pieces than a page holds go on over the next page", {60}, 3, "[(0 0 54 @0) x1][(0 54 6 @0) x1]"},
      {"12 factors: three sheets", {2}, 12, "[(0 0 2 @0) x3]"},
      {"no factors: nothing printed of the page", {2}, 0, "[(0 0 2 @0) x0]"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(Pages(*Sheet(r.pieces, r.factors)), r.pages);
  }
}

int PdfPages(const std::string& pdf) {
  int pages = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

TEST(PartInfoPrintTest, ThirtyPiecesOfThreeGroupsPrintOnTwoPdfPages) {
  if (access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "/usr/sbin/cupsd is not installed (cups-daemon)";
  InitDisplay(DisplayKind::kHeadless);
  ScopedProgramFolder folder(TempProgramFolder::kDefaultFiles);
  ASSERT_TRUE(folder.Ok());
  g_textTable.Reload();
  AfxSetTextSource(&ProgramText);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  g_unitSetting.SetUnit(kUnitCM);
  TempFolder runtime;
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Paper"));

  // Three groups of ten pieces, seven region numbers each: one page, printed twice
  // (regions 1 to 5, then 6 and 7).
  std::unique_ptr<CPartInfoSheet> owned = Sheet({10, 10, 10}, 7);
  CPartInfoSheet& sheet = *owned;
  sheet.m_name = "Spring";
  CPartInfoSheetDlg dlg;
  dlg.m_sheet = &sheet;
  PrintDialogHook::Reset();
  uitest::DialogScript script;
  script.Then([&](HWND h) {
    PrintDialogHook::PushPrinter("Paper", 1);
    SendMessage(h, WM_COMMAND, IDOK, 0);  // prints; the dialog stays
    EXPECT_TRUE(IsWindow(h));
    // Nothing is printed when the printer chooser is cancelled.
    PrintDialogHook::PushCancel();
    SendMessage(h, WM_COMMAND, IDOK, 0);
    SendMessage(h, WM_COMMAND, IDCANCEL, 0);
  });
  dlg.DoModal();
  const std::vector<cupstest::Job> jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "Samo");
  int state = 0;
  const std::string pdf = cupsd.DeviceBytes(jobs[0].id, "Paper", &state);
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(PdfPages(pdf), 2);
  // The pages as pictures, to look at.
  const std::string dir = std::string(VK_TEST_PROGRAM_DIR) + "/../dialogs/pictures";
  fs::create_directories(dir);
  const std::string file = dir + "/part_info_print.pdf";
  cupstest::WriteFile(file, pdf);
  if (access("/usr/bin/pdftoppm", X_OK) == 0) {
    const std::string cmd = "/usr/bin/pdftoppm -png -r 40 '" + file + "' '" + dir + "/part_info_print'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  PrintDialogHook::Reset();
  AfxSetTextSource(nullptr);
  AfxSetResourceFolder(nullptr);
}

}  // namespace
