// Printing the layout in a layout window on the Skirt sample to a private print queue:
// an empty layout refused, the layout at a scale over pages counted from the sheet's
// origin (twice the scale, about twice the pages), fitted on one page, the element
// filter and display words given back after, more pages than a print can number
// refused; the pages turned into pictures.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/SysAttr.h"
#include "base/TextTable.h"
#include "layout/CutPlotOptionDlg.h"
#include "layout/PrintSelectDlg.h"
#include "layout/tests/LayoutWindowKit.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/tests/TempFolder.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Print.h"
#include "platform/ui/tests/DialogKit.h"

namespace {

int PdfPages(const std::string& pdf) {
  int pages = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

class LayoutPrintTest : public LayoutWindowKit {
 protected:
  // The print scale dialog answered: fit (mode 0) or at the scale.
  static void AnswerScale(uitest::DialogScript& script, int mode, const char* scale) {
    script.Then([mode, scale](HWND dlg) {
      uitest::Click(::GetDlgItem(dlg, mode == 0 ? CPrintSelectDlg::kFit : CPrintSelectDlg::kAtScale));
      ::SetWindowText(::GetDlgItem(dlg, CPrintSelectDlg::kScale), scale);
      uitest::Click(::GetDlgItem(dlg, IDOK));
    });
  }
};

TEST_F(LayoutPrintTest, PagesAtAScaleOrFittedAndTheDisplayGivenBack) {
  if (access(cupstest::kCupsd, X_OK) != 0) GTEST_SKIP() << cupstest::kCupsd << " is not installed (cups-daemon)";
  TempFolder runtime;
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Paper"));
  PrintDialogHook::Reset();

  CVintView* view = OpenLayout(SamplePath("Skirt.pac"), false);
  ASSERT_NE(view, nullptr);
  // Empty: said, and no dialog, no job.
  uitest::DialogScript script;
  MessageBoxHook::PushAnswer(IDOK);
  EXPECT_EQ(view->PrintLayout(false), 1);
  EXPECT_EQ(MessageBoxHook::LastText(), AfxLoadText(33301));
  EXPECT_TRUE(cupsd.Jobs().empty());

  // Two pieces, one above the other, the layout's right edge at 50 cm.
  CLayoutPiece* low = Place(view, 0, 0, 0, 0, {15, 25});
  CBoundBox lowBox;
  low->GetBoundingBox(lowBox);
  CLayoutPiece* right = Place(view, 1, 0, 0, 90, {40, 25});
  CBoundBox box;
  right->GetBoundingBox(box);
  right->Move({box.xmax, box.ymin}, {50, lowBox.ymax + 2});
  CBoundBox all;
  for (int i = 0; i < view->GetPlacedCount(); ++i) {
    CBoundBox one;
    view->GetPlacedAt(i)->GetBoundingBox(one);
    all.Union(one);
  }
  ASSERT_NEAR(all.xmax, 50.0f, 1e-3);

  // Every kind on; the screen's own filter and words set apart to see them back.
  CutPlotOptions options = DefaultCutPlotOptions();
  ASSERT_TRUE(WriteCutPlotOptions(CutPlotOptionsPath().c_str(), options));
  g_elementFilter.SetMask(0x5A5A5);
  std::vector<int16_t> words;
  for (int w = 560; w < 760; ++w) {
    g_sysAttr.m_words[w] = static_cast<int16_t>(w % 3 == 0 ? 7 : 0);
    words.push_back(g_sysAttr.m_words[w]);
  }
  const uint32_t back = g_elementFilter.GetBackColor();

  struct Row {
    int mode;
    const char* scale;
    int across, down;
  };
  const double pageW = kPrintPaperWidthMm, pageH = kPrintPaperHeightMm;
  auto count = [&](double edge, double scale, double page) { return static_cast<int>(std::trunc(edge * 10 * scale / page) + 1); };
  const Row rows[] = {
      {1, "1", count(50, 1, pageW), count(all.ymax, 1, pageH)},
      {1, "2", count(50, 2, pageW), count(all.ymax, 2, pageH)},
      {0, "1", 1, 1},
  };
  EXPECT_EQ(rows[0].across, 3);
  const std::string dir = std::string(VK_TEST_PROGRAM_DIR) + "/../layout/pictures";
  std::filesystem::create_directories(dir);
  size_t jobs = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.mode) + " at " + row.scale);
    AnswerScale(script, row.mode, row.scale);
    PrintDialogHook::PushPrinter("Paper", 1);
    ASSERT_EQ(view->PrintLayout(false), 0);
    EXPECT_TRUE(script.Done());
    if (row.mode == 1) {
      EXPECT_EQ(view->m_pagesAcross, row.across);
      EXPECT_EQ(view->m_pagesDown, row.down);
    }
    const std::vector<cupstest::Job> printed = cupsd.Jobs();
    ASSERT_EQ(printed.size(), ++jobs);
    int state = 0;
    const std::string pdf = cupsd.DeviceBytes(printed.back().id, "Paper", &state);
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_EQ(PdfPages(pdf), row.across * row.down);
    // What the screen showed comes back.
    EXPECT_EQ(g_elementFilter.GetMask(), 0x5A5A5u);
    EXPECT_EQ(g_elementFilter.GetBackColor(), back);
    for (int w = 560; w < 760; ++w) ASSERT_EQ(g_sysAttr.m_words[w], words[static_cast<size_t>(w - 560)]) << w;
    const std::string name = "layout_print_mode" + std::to_string(row.mode) + "_scale" + row.scale;
    cupstest::WriteFile(dir + "/" + name + ".pdf", pdf);
    if (access("/usr/bin/pdftoppm", X_OK) == 0) {
      const std::string cmd = "/usr/bin/pdftoppm -png -r 30 '" + dir + "/" + name + ".pdf' '" + dir + "/" + name + "'";
      EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
  }
  // So many pages that a print cannot number them: said, nothing printed.
  MessageBoxHook::Reset();
  MessageBoxHook::PushAnswer(IDOK);
  AnswerScale(script, 1, "1000");
  PrintDialogHook::PushPrinter("Paper", 1);
  EXPECT_EQ(view->PrintLayout(false), 1);
  EXPECT_EQ(MessageBoxHook::LastText(), AfxLoadText(33302));
  EXPECT_EQ(cupsd.Jobs().size(), jobs);
  // The printer chooser cancelled: nothing printed.
  AnswerScale(script, 0, "1");
  PrintDialogHook::PushCancel();
  EXPECT_EQ(view->PrintLayout(false), 1);
  EXPECT_EQ(cupsd.Jobs().size(), jobs);
  PrintDialogHook::Reset();
}

}  // namespace
