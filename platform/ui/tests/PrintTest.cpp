// Printing: the printer chooser's queued answers, printer contexts whose pages reach
// a private print system's raw queue as one PDF job, which pdftoppm turns into
// pictures under the build folder, and the print preview's sheet.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/NamedLock.h"
#include "platform/sys/PrintJob.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/tests/TempFolder.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Print.h"
#include "platform/ui/PrintPreview.h"
#include "platform/ui/tests/DialogKit.h"

namespace {

using namespace cupstest;
namespace fs = std::filesystem;

constexpr const char* kPdftoppm = "/usr/bin/pdftoppm";

// The path climbs out of the test program's own folder, so the pictures land in the same place
// whatever the working directory is.
std::string Picture(const std::string& name) { return std::string(VK_TEST_PROGRAM_DIR) + "/../platform/ui/pictures/" + name; }

// The runtime folder is swapped for a temporary one in each test, so Leftovers() sees just the
// files made by that test's printer contexts.
class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    PrintDialogHook::Reset();
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    m_hadRuntime = old != nullptr;
    // The value is copied into a string before setenv runs, because the pointer from getenv may no
    // longer hold it afterwards.
    m_oldRuntime = old ? old : "";
    setenv("XDG_RUNTIME_DIR", m_runtime.Path().c_str(), 1);
  }
  // A variable that was unset before is removed again rather than set to an empty string. The hook
  // is reset so that an answer left in the queue can't reach the next test.
  void TearDown() override {
    PrintDialogHook::Reset();
    if (m_hadRuntime) setenv("XDG_RUNTIME_DIR", m_oldRuntime.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }
  // Files the printer contexts left in the runtime folder.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> out;
    // With an error code, a folder that can't be opened gives an empty loop instead of an
    // exception, and that counts as no leftovers.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(UserRuntimeFolder(), ec)) {
      const std::string n = e.path().filename().string();
      if (n.rfind("print-", 0) == 0) out.push_back(n);
    }
    return out;
  }
  TempFolder m_runtime;
  bool m_hadRuntime = false;
  std::string m_oldRuntime;
};

TEST_F(PrintTest, TheChooserTakesQueuedAnswers) {
  // The fields up to setupOnly are the input; result, copiesAfter and context are what the dialog
  // must report. For example, 0 queued copies must read back as 1, and 5000 as 999.
  struct Row {
    const char* name;
    bool cancel;
    const char* queue;
    int copies;
    BOOL setupOnly;
    INT_PTR result;
    int copiesAfter;
    bool context;
  };
  const Row rows[] = {
      {"print: a context on the chosen queue", false, "Office", 2, FALSE, IDOK, 2, true},
      {"set-up only: no context", false, "Office", 1, TRUE, IDOK, 1, false},
      {"copies kept to 1 at least", false, "Office", 0, FALSE, IDOK, 1, true},
      {"and 999 at most", false, "Office", 5000, FALSE, IDOK, 999, true},
      {"a name no queue can have", false, "Office A", 1, FALSE, IDCANCEL, 1, false},
      {"cancelled", true, "", 1, FALSE, IDCANCEL, 1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Each row queues one answer and its DoModal takes it. The dialog after the loop relies on
    // that: it must find the queue empty.
    if (r.cancel) PrintDialogHook::PushCancel();
    else PrintDialogHook::PushPrinter(r.queue, r.copies);
    CPrintDialog dlg(r.setupOnly, PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE);
    EXPECT_EQ(dlg.DoModal(), r.result);
    EXPECT_EQ(dlg.GetCopies(), r.copiesAfter);
    EXPECT_EQ(dlg.GetPrinterDC() != nullptr, r.context);
    if (r.result == IDOK) {
      EXPECT_EQ(dlg.GetDeviceName(), CString(r.queue));
    }
    EXPECT_TRUE(dlg.PrintAll());
    // The test deletes the context itself once the dialog has handed it over.
    if (dlg.GetPrinterDC()) {
      EXPECT_TRUE(DeleteDC(dlg.GetPrinterDC()));
    }
  }
  // Nothing queued and no screen: cancelled.
  CPrintDialog dlg(FALSE);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.GetPrinterDC(), nullptr);
  EXPECT_TRUE(Leftovers().empty());
  EXPECT_FALSE(DeleteDC(nullptr));
}

// Two pages: a framed page with a cross and a text, then a page of circles.
void DrawPages(CDC* dc) {
  // Both sizes are in device dots, so the 100-dot margin is about 8 mm at 300 dots an inch.
  const int w = dc->GetDeviceCaps(HORZRES), h = dc->GetDeviceCaps(VERTRES);
  CPen thick;
  thick.CreatePen(PS_SOLID, 12, RGB(0, 0, 0));
  CPen* old = dc->SelectObject(&thick);
  CFont big;
  big.CreatePointFont(360, "Arial", dc);
  CFont* oldFont = dc->SelectObject(&big);
  // Without the null brush the shapes would be filled, and each larger circle on the second page
  // would cover the smaller ones drawn before it.
  dc->SelectStockObject(NULL_BRUSH);
  ASSERT_GT(dc->StartPage(), 0);
  dc->Rectangle(100, 100, w - 100, h - 100);
  dc->MoveTo(100, 100);
  dc->LineTo(w - 100, h - 100);
  dc->MoveTo(w - 100, 100);
  dc->LineTo(100, h - 100);
  dc->TextOut(200, 200, "Page 1", 6);
  ASSERT_GT(dc->EndPage(), 0);
  ASSERT_GT(dc->StartPage(), 0);
  // On a page 210 mm wide at 300 dots an inch, w is about 2480, so the radii are 200, 500, 800 and
  // 1100. The bound keeps each circle within the page's width.
  for (int r = 200; r < w / 2; r += 300) dc->Ellipse(w / 2 - r, h / 2 - r, w / 2 + r, h / 2 + r);
  ASSERT_GT(dc->EndPage(), 0);
  // The old pen and font go back before the local ones are destroyed, so the context isn't left
  // holding deleted objects.
  dc->SelectObject(old);
  dc->SelectObject(oldFont);
}

TEST_F(PrintTest, PagesReachTheQueueAsOnePdfJob) {
  if (access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "/usr/sbin/cupsd is not installed (cups-daemon)";
  if (access(kPdftoppm, X_OK) != 0) GTEST_SKIP() << kPdftoppm << " is not installed (poppler-utils)";
  PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Paper"));
  EXPECT_TRUE(PrintQueueExists("Paper"));
  EXPECT_EQ(PrintQueues(), std::vector<std::string>{"Paper"});

  PrintDialogHook::PushPrinter("Paper", 2);
  CPrintDialog dlg(FALSE, 0x14000C);
  ASSERT_EQ(dlg.DoModal(), IDOK);
  CDC* dc = CDC::FromHandle(dlg.GetPrinterDC());
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(dc->GetDeviceCaps(HORZSIZE), 210);
  // 297 / 25.4 * 300 is 3507.9, which rounds to 3508.
  EXPECT_EQ(dc->GetDeviceCaps(VERTRES), 3508);  // 297 mm at 300 dots an inch
  ASSERT_GT(dc->StartDoc("Samo"), 0);
  DrawPages(dc);
  ASSERT_GT(dc->EndDoc(), 0);
  EXPECT_TRUE(DeleteDC(dlg.GetPrinterDC()));
  EXPECT_TRUE(Leftovers().empty());

  const std::vector<Job> jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "Samo");
  EXPECT_EQ(jobs[0].copies, 2);  // the chooser's copies go with the job
  int state = 0;
  const std::string pdf = cupsd.DeviceBytes(jobs[0].id, "Paper", &state);
  // A result of 0 from rfind at position 0 means the data begins with the PDF mark.
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u) << pdf.substr(0, 40);
  // The printed document, as pictures of its pages.
  fs::create_directories(Picture(""));
  const std::string file = Picture("print_job.pdf");
  WriteFile(file, pdf);
  const std::string prefix = Picture("print_job");
  // Pictures from an earlier run would satisfy the checks below even if pdftoppm wrote nothing
  // this time.
  fs::remove(prefix + "-1.png");
  fs::remove(prefix + "-2.png");
  const std::string cmd = std::string(kPdftoppm) + " -png -r 30 '" + file + "' '" + prefix + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_TRUE(fs::exists(prefix + "-1.png"));
  EXPECT_TRUE(fs::exists(prefix + "-2.png"));
  // The two copies are a property of the job and not repeated pages: the document still has two
  // pages, not four.
  EXPECT_FALSE(fs::exists(prefix + "-3.png"));
}

TEST_F(PrintTest, AbortedEmptyOrDeletedDocumentsSendNothing) {
  if (access("/usr/sbin/cupsd", X_OK) != 0) GTEST_SKIP() << "/usr/sbin/cupsd is not installed (cups-daemon)";
  PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Paper"));
  struct Row {
    const char* name;
    void (*end)(CDC*, HDC);
  };
  // Each row ends a started document in its own way and also deletes the context, so the loop has
  // nothing left to free.
  const Row rows[] = {
      {"aborted", [](CDC* dc, HDC h) { EXPECT_GT(dc->AbortDoc(), 0); EXPECT_TRUE(DeleteDC(h)); }},
      {"no page", [](CDC* dc, HDC h) { dc->EndPage(); EXPECT_GT(dc->EndDoc(), 0); EXPECT_TRUE(DeleteDC(h)); }},
      {"deleted before its end", [](CDC*, HDC h) { EXPECT_TRUE(DeleteDC(h)); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HDC h = CreatePrinterDC("Paper");
    ASSERT_NE(h, nullptr);
    CDC* dc = CDC::FromHandle(h);
    ASSERT_GT(dc->StartDoc("never"), 0);
    // The row is picked by its name, so renaming "no page" would make it draw a page and change
    // what it tests.
    if (std::string(r.name) != "no page") {
      dc->StartPage();
      dc->Rectangle(10, 10, 100, 100);
      dc->EndPage();
    }
    r.end(dc, h);
    EXPECT_TRUE(Leftovers().empty());
  }
  // The print system is shared by the rows, so one look after the loop covers them all.
  EXPECT_TRUE(cupsd.Jobs().empty());
  // An unknown queue: the job fails and EndDoc says so.
  HDC h = CreatePrinterDC("Nowhere");
  CDC* dc = CDC::FromHandle(h);
  dc->StartDoc("lost");
  dc->StartPage();
  dc->EndPage();
  EXPECT_LT(dc->EndDoc(), 0);
  DeleteDC(h);
  EXPECT_TRUE(Leftovers().empty());
}

TEST(PrintDialogTemplate, HasTheControlsItsCodeLooksUp) {
  // The resource folder is a global setting; it is put back to null at the end so that later tests
  // don't inherit it.
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  CDialogTemplate t;
  CTemplateError error;
  ASSERT_TRUE(LoadDialogTemplate(kPrintDialogTemplate, &t, &error)) << error.message.GetString();
  for (int id : std::vector<int>{kIdPrintQueue, kIdPrintCopies, kIdPrintCopiesSpin, IDOK, IDCANCEL}) {
    EXPECT_NE(t.Item(id), nullptr) << "control " << id;
  }
  AfxSetResourceFolder(nullptr);
}

// The preview draws a page once for the pane's size: painting again shows the kept
// page; another page or another pane size draws anew.
TEST(PrintPreview, TheDrawnPageIsKeptUntilThePageOrThePaneSizeChanges) {
  InitDisplay(DisplayKind::kHeadless);
  AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
  struct Drawn {
    int page, dpi;
    bool operator==(const Drawn&) const = default;
  };
  std::vector<Drawn> drawn;
  // The callback runs only when the dialog really draws a page, so the length of drawn counts
  // drawings, not paints.
  CPrintPreviewDlg preview(3, [&](CDC& dc, int page) {
    drawn.push_back({page, dc.GetDeviceCaps(LOGPIXELSX)});
    dc.Rectangle(0, 0, dc.GetDeviceCaps(HORZRES) / 2, dc.GetDeviceCaps(VERTRES) / 2);
  });
  // What was drawn after each round of two paints; the dialog closes whatever happens.
  std::vector<size_t> after;
  // The script has to be queued before DoModal, which doesn't return until the script's last
  // message closes the dialog.
  uitest::DialogScript script;
  script.Then([&](HWND dlg) {
    HWND sheet = ::GetDlgItem(dlg, CPrintPreviewDlg::kSheet);
    const auto paint = [&] {
      // UpdateWindow paints at once, so the count is up to date when it is read. If the kept page
      // weren't reused, each round would add two drawings. Without a sheet the count is still
      // stored and the dialog still gets closed.
      for (int i = 0; i < 2 && sheet != nullptr; ++i) {
        ::InvalidateRect(sheet, nullptr, TRUE);
        ::UpdateWindow(sheet);
      }
      after.push_back(drawn.size());
    };
    paint();
    ::SendMessage(dlg, WM_COMMAND, CPrintPreviewDlg::kNext, 0);
    paint();
    CRect pane;
    if (sheet != nullptr) ::GetClientRect(sheet, &pane);
    // Half the client size on each side forces a new drawing of page 2, at a lower resolution.
    if (sheet != nullptr) ::MoveWindow(sheet, 0, 0, pane.Width() / 2, pane.Height() / 2, TRUE);
    paint();
    ::SendMessage(dlg, WM_COMMAND, CPrintPreviewDlg::kPrev, 0);
    paint();
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  EXPECT_EQ(preview.DoModal(), IDCANCEL);
  EXPECT_TRUE(script.Done());
  AfxSetResourceFolder(nullptr);
  // The rounds draw page 1, page 2, page 2 in the smaller pane, then page 1 in the smaller pane,
  // where the first drawing no longer fits.
  EXPECT_EQ(after, (std::vector<size_t>{1, 2, 3, 4})) << "one drawing for each page and pane size";
  ASSERT_EQ(drawn.size(), 4u);
  const int firstDpi = drawn[0].dpi;
  // The resolution depends on the pane's size, so the first drawing serves as the yardstick
  // instead of a fixed number.
  EXPECT_GT(firstDpi, 0);
  EXPECT_EQ(drawn[0].page, 1);
  EXPECT_EQ(drawn[1], (Drawn{2, firstDpi}));
  EXPECT_EQ(drawn[2].page, 2);
  EXPECT_LT(drawn[2].dpi, firstDpi) << "the smaller pane holds a smaller sheet";
  EXPECT_EQ(drawn[3], (Drawn{1, drawn[2].dpi}));
}

}  // namespace
