// Printing the piece set-up grid to a private print queue: the pages go by column
// groups, each with every group of sizes, as many columns and rows to a page as the
// screen shows; the PDF job is read back as text page by page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "markersetup/tests/PartSetGridKit.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/tests/TempFolder.h"
#include "platform/ui/Print.h"

namespace {

using namespace gridtest;

std::vector<std::string> PdfPageTexts(const std::string& pdf, const std::string& dir) {
  const std::string file = dir + "/grid.pdf", text = dir + "/grid.txt";
  cupstest::WriteFile(file, pdf);
  const std::string cmd = "/usr/bin/pdftotext -layout '" + file + "' '" + text + "'";
  if (std::system(cmd.c_str()) != 0) return {};
  const std::string all = cupstest::ReadFile(text);
  std::vector<std::string> pages;
  size_t from = 0;
  for (size_t at = all.find('\f'); at != std::string::npos; from = at + 1, at = all.find('\f', from))
    pages.push_back(all.substr(from, at - from));
  return pages;
}

TEST_F(PartSetGridTest, TwentyThreePiecesInThirtySizesPrintOnNinePagesColumnsFirst) {
  if (access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "/usr/sbin/cupsd is not installed (cups-daemon)";
  if (access("/usr/bin/pdftotext", X_OK) != 0) GTEST_SKIP() << "/usr/bin/pdftotext is not installed (poppler-utils)";
  TempFolder runtime;
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Paper"));

  Show(MakeStyle(23, 30), 10, 12);
  ASSERT_EQ(Grid().GetVisibleColumns(), 10);
  ASSERT_EQ(Grid().GetVisibleRows(), 12);
  Grid().OnHScroll(SB_LINEDOWN, 0, &host->hBar);  // the print keeps the view's place

  PrintDialogHook::Reset();
  PrintDialogHook::PushCancel();
  EXPECT_FALSE(Grid().Print());
  EXPECT_TRUE(cupsd.Jobs().empty());

  PrintDialogHook::PushPrinter("Paper", 1);
  ASSERT_TRUE(Grid().Print());
  PrintDialogHook::Reset();
  const std::vector<cupstest::Job> jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "Pexa");
  int state = 0;
  const std::string pdf = cupsd.DeviceBytes(jobs[0].id, "Paper", &state);
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
  const std::vector<std::string> pages = PdfPageTexts(pdf, runtime.Path());
  ASSERT_EQ(pages.size(), 9u);
  size_t k = 0;
  for (int firstColumn : {0, 10, 20})
    for (int firstSize : {0, 12, 24}) {
      SCOPED_TRACE(testing::Message() << "page " << k + 1);
      const std::string& page = pages[k++];
      for (int p = 1; p <= 23; ++p)
        EXPECT_EQ(page.find(Numbered("Pc", p)) != std::string::npos, p > firstColumn && p <= firstColumn + 10) << p;
      for (int s = 1; s <= 30; ++s)
        EXPECT_EQ(page.find(Numbered("Sz", s)) != std::string::npos, s > firstSize && s <= firstSize + 12) << s;
    }
  // The pictures of the pages, to look at.
  const std::filesystem::path dir = std::filesystem::current_path() / "pictures";
  std::filesystem::create_directories(dir);
  cupstest::WriteFile((dir / "part_set_grid_print.pdf").string(), pdf);
  if (access("/usr/bin/pdftoppm", X_OK) == 0) {
    const std::string cmd = "/usr/bin/pdftoppm -png -r 30 -f 1 -l 1 '" + (dir / "part_set_grid_print.pdf").string() +
                            "' '" + (dir / "part_set_grid_print").string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  // The grid is laid out for the screen again, where it was.
  EXPECT_EQ(Grid().GetHalfColumn(), CPexaPartSetGrid::kHalfColumn);
  EXPECT_EQ(Grid().GetRowHeightPixels(), CPexaPartSetGrid::kRowHeight);
  EXPECT_EQ(Grid().GetVisibleColumns(), 10);
  EXPECT_EQ(Grid().GetHScrollPos(), 1);
  EXPECT_EQ(Grid().RegionRect(CPexaPartSetGrid::kBody).left, 80 + 3 * CPexaPartSetGrid::kHalfColumn);
}

}  // namespace
