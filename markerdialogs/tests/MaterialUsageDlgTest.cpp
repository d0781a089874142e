// The material usage form: its pages of three layers by six sections, paging that
// stops at both ends, calculate, what was typed kept over closing and reopening, the
// ".ust" file saved and a damaged one refused with where, and the print of every
// page from the current one on at a private print system.
#include "markerdialogs/MaterialUsageDlg.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/tests/MarkerDialogKit.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Picture.h"
#include "platform/ui/Print.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/MarkerSamples.h"

namespace {

using D = CMaterialUsageDlg;
namespace fs = std::filesystem;

// A sheet of layers "L1".. with the given section counts; section s of layer l is
// (l+1) x 10 + s wide, 100 long, sizes "S<s+1>".
CUsageSheet SheetOf(const std::vector<int>& sections) {
  CUsageSheet sheet;
  for (size_t l = 0; l < sections.size(); ++l) {
    auto layer = std::make_unique<CUsageLayer>();
    layer->name.Format("L%d", static_cast<int>(l + 1));
    // A count of 0 leaves a layer without sections. As an example of the widths, {2, 1} gives 10
    // and 11 in the first layer and 20 in the second.
    for (int s = 0; s < sections[l]; ++s) {
      auto section = std::make_unique<CUsageSection>();
      section->sizes.Format("S%d", s + 1);
      section->width = static_cast<float>((l + 1) * 10 + static_cast<size_t>(s));
      section->length = 100;
      layer->sections.push_back(std::move(section));
    }
    sheet.layers.push_back(std::move(layer));
  }
  return sheet;
}

class MaterialUsageDlgTest : public markerdialogs_test::MarkerDialogTest {
 protected:
  // The answers queued in these hooks are shared by the whole process, so one left unused by a
  // test would be taken by the next test's dialog.
  void TearDown() override {
    CommonDialogHook::Reset();
    PrintDialogHook::Reset();
    MarkerDialogTest::TearDown();
  }
  // Runs the dialog over `sheet` (built from `file` when given) with `drive`; closes it.
  static void Run(CUsageSheet& sheet, const CMarkerFile* file, const std::function<void(HWND)>& drive) {
    // The dialog works on the caller's sheet through a pointer, so the sheet can be examined after
    // closing and given to another dialog.
    D dlg(&sheet, file);
    uitest::DialogScript script;
    script.Then([&](HWND h) {
      // A failed ASSERT inside `drive` leaves only that lambda; the click on cancel still follows,
      // so the modal loop ends and the test can't hang there.
      drive(h);
      uitest::Click(GetDlgItem(h, IDCANCEL));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(script.Done());
  }
  static std::string Get(HWND h, int id) { return uitest::Text(h, id).GetString(); }
  static void Set(HWND h, int id, const char* text) { SetWindowText(GetDlgItem(h, id), text); }
  static void Press(HWND h, int id) { uitest::Click(GetDlgItem(h, id)); }
  // The column is the position on the page shown, not the layer's number: on the second group's
  // page, column 0 holds layer 4.
  static std::string Name(HWND h, int column) { return Get(h, D::LayerEditId(column, D::kName)); }
  // The row is also counted on the page, so row 0 of a layer's second block is its 7th section.
  static std::string Cell(HWND h, int column, int row, int field) { return Get(h, D::SectionEditId(column, row, field)); }
};

// A page is a pair of layer group and section block, both from 0. A group gets as many blocks as
// its longest layer needs: for 2, 7 and 1 sections the 7 needs two, and the fourth layer starts
// group 1 with one. In the second row, 13 sections need three.
TEST_F(MaterialUsageDlgTest, PagesGroupThreeLayersBySixSections) {
  const struct {
    std::vector<int> sections;
    std::vector<std::pair<int, int>> pages;
  } rows[] = {
      {{2, 7, 1, 3}, {{0, 0}, {0, 1}, {1, 0}}},
      {{6, 6, 6, 13}, {{0, 0}, {1, 0}, {1, 1}, {1, 2}}},
      {{}, {}},
      {{0, 0}, {}},  // layers without sections, as a read file may hold
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.sections.size());
    EXPECT_EQ(D::BuildPages(SheetOf(row.sections)), row.pages);
  }
}

TEST_F(MaterialUsageDlgTest, PagingShowsEachPagesLayersAndStopsAtBothEnds) {
  CUsageSheet sheet = SheetOf({2, 7, 1, 3});
  Run(sheet, nullptr, [&](HWND h) {
    EXPECT_EQ(Get(h, D::TextEditId(D::kHeader4)), MarkerText(40745).GetString());
    // The usage is a result of the calculation and can't be typed, while the count it depends on
    // can.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, D::SectionEditId(0, 0, D::kUsage))));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(h, D::SectionEditId(0, 0, D::kCount))));
    CRect client;
    GetClientRect(h, &client);
    EXPECT_EQ(client.Width(), D::kClientWidth);
    EXPECT_EQ(client.Height(), D::kClientHeight);
    // Each step presses a button and lists what the three columns must then show. The sheet has
    // the pages (0, 0), (0, 1) and (1, 0), so the third press of down has nowhere to go, and
    // neither has the third press of up.
    const struct {
      int press;
      std::string names[3], firstSizes[3];
    } steps[] = {
        {0, {"L1", "L2", "L3"}, {"S1", "S1", "S1"}},
        {D::kDown, {"L1", "L2", "L3"}, {"", "S7", ""}},  // only layer 2 has a 7th section
        {D::kDown, {"L4", "", ""}, {"S1", "", ""}},
        {D::kDown, {"L4", "", ""}, {"S1", "", ""}},      // the last page stays
        {D::kUp, {"L1", "L2", "L3"}, {"", "S7", ""}},
        {D::kUp, {"L1", "L2", "L3"}, {"S1", "S1", "S1"}},
        {D::kUp, {"L1", "L2", "L3"}, {"S1", "S1", "S1"}},  // and the first
    };
    int n = 0;
    for (const auto& step : steps) {
      SCOPED_TRACE(n++);
      // A press of 0 stands for no button, so the first step checks the page the form opens with.
      if (step.press != 0) Press(h, step.press);
      for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(Name(h, c), step.names[c]) << c;
        EXPECT_EQ(Cell(h, c, 0, D::kSizes), step.firstSizes[c]) << c;
      }
    }
  });
}

TEST_F(MaterialUsageDlgTest, CalculateFillsTheUsagesAndEmptiesThoseWithoutACount) {
  CUsageSheet sheet;
  auto layer = std::make_unique<CUsageLayer>();
  layer->name = "Denim";
  for (int s = 0; s < 3; ++s) {
    auto section = std::make_unique<CUsageSection>();
    // The same size for all three sections, so that their usages can differ only by the count.
    section->width = 150, section->length = 100;
    layer->sections.push_back(std::move(section));
  }
  sheet.layers.push_back(std::move(layer));
  Run(sheet, nullptr, [&](HWND h) {
    Set(h, D::LayerEditId(0, D::kFactor1), "1");
    Set(h, D::LayerEditId(0, D::kFactor2), "1");
    Set(h, D::SectionEditId(0, 0, D::kCount), "1");
    Set(h, D::SectionEditId(0, 1, D::kCount), "0");
    Set(h, D::SectionEditId(0, 2, D::kCount), "3");
    Press(h, D::kCalculate);
    // With both factors at 1, the count divides the usage: 1.50 for a count of 1 and 0.50 for a
    // count of 3. A count of 0 leaves the cell empty instead of showing a number.
    EXPECT_EQ(Cell(h, 0, 0, D::kUsage), "1.50");
    EXPECT_EQ(Cell(h, 0, 1, D::kUsage), "");
    EXPECT_EQ(Cell(h, 0, 2, D::kUsage), "0.50");
    EXPECT_EQ(Cell(h, 1, 0, D::kUsage), "");  // a column without a layer
    // A second factor of 0 gives no usage either. The cell held 1.50 until now, so this also shows
    // that calculating again removes an old result.
    Set(h, D::LayerEditId(0, D::kFactor2), "0");
    Press(h, D::kCalculate);
    EXPECT_EQ(Cell(h, 0, 0, D::kUsage), "");
  });
  // Closing took the form into the sheet.
  EXPECT_EQ(sheet.layers[0]->sections[2]->count, 3);
  EXPECT_FLOAT_EQ(sheet.layers[0]->factor1, 1.0f);
}

TEST_F(MaterialUsageDlgTest, TypedValuesSurviveClosingAndReopeningOverTheMarker) {
  BuildSampleMarker(g_markerFile);
  g_markerFile.SetCurrentLayerNumber(1);
  // The form takes its widths from the marker, so the layer's bed statistics are brought up to
  // date before it opens.
  g_markerFile.GetLayer(0)->Beds().RecalcStatistics();
  // It outlives both dialogs. The second one is a new object, so the typed values it shows can
  // have come only from this sheet, even though the marker is passed in again.
  CUsageSheet sheet;  // the frame's
  Run(sheet, &g_markerFile, [&](HWND h) {
    ASSERT_EQ(Name(h, 0), "Denim");
    EXPECT_NE(Cell(h, 0, 0, D::kWidth), "");
    Set(h, D::SectionEditId(0, 0, D::kCount), "4");
    Set(h, D::LayerEditId(0, D::kFactor1), "2.5");
    Set(h, D::LayerEditId(0, D::kText1), "lot 7");
    Set(h, D::TextEditId(D::kHeader1), "PO-118");
    // An edit control breaks its lines with both characters, and both must come back.
    Set(h, D::TextEditId(D::kRemark1), "first line\r\nsecond line");
  });
  Run(sheet, &g_markerFile, [&](HWND h) {
    fs::create_directories("pictures");
    // Lets waiting messages, painting among them, be handled before the window is written to a
    // picture.
    uitest::PumpDialogs();
    EXPECT_TRUE(WriteWindowPng(h, (fs::current_path() / "pictures" / "usage_form.png").c_str()));
    EXPECT_EQ(Cell(h, 0, 0, D::kCount), "4");
    // The factor is kept as a number and shown with two decimals, so "2.5" comes back as "2.50";
    // the texts come back letter for letter.
    EXPECT_EQ(Get(h, D::LayerEditId(0, D::kFactor1)), "2.50");
    EXPECT_EQ(Get(h, D::LayerEditId(0, D::kText1)), "lot 7");
    EXPECT_EQ(Get(h, D::TextEditId(D::kHeader1)), "PO-118");
    EXPECT_EQ(Get(h, D::TextEditId(D::kRemark1)), "first line\r\nsecond line");
  });
}

TEST_F(MaterialUsageDlgTest, SaveWritesTheSheetAndADamagedFileIsRefusedKeepingWhatWasTyped) {
  CUsageSheet sheet = SheetOf({2, 1});
  const std::string saved = folder / "plan.ust", damaged = folder / "cut.ust";
  Run(sheet, nullptr, [&](HWND h) {
    Set(h, D::SectionEditId(0, 0, D::kCount), "2");
    // The answer has to be queued before the button is pressed, because the press runs the file
    // dialog before it returns.
    CommonDialogHook::PushFiles({saved.c_str()});
    Press(h, D::kSave);
    ASSERT_TRUE(fs::exists(saved));
    std::vector<uint8_t> bytes;
    // The sheet is written once more into memory, and the file must equal it byte for byte. The
    // same bytes serve below to make the damaged file.
    ASSERT_EQ(sheet.Write(bytes), 0);
    EXPECT_EQ(folder.Read("plan.ust"), std::string(bytes.begin(), bytes.end()));
    // The dialog is still open here, so it was saving, not closing, that took the typed count into
    // the sheet.
    EXPECT_EQ(sheet.layers[0]->sections[0]->count, 2);
    // Cut short: refused, the message says where, and the sheet and the form keep
    // what was typed (the count 7 typed after the save).
    Set(h, D::SectionEditId(0, 0, D::kCount), "7");
    const std::string typedName = Name(h, 0);
    // Half of a good file: its start can be read, and the data ends too early.
    cupstest::WriteFile(damaged, std::string(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)));
    CommonDialogHook::PushFiles({damaged.c_str()});
    MessageBoxHook::PushAnswer(IDOK);
    Press(h, D::kOpen);
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_NE(std::string(MessageBoxHook::LastText().GetString()).find("offset"), std::string::npos)
        << MessageBoxHook::LastText().GetString();
    EXPECT_FALSE(sheet.layers.empty());
    EXPECT_EQ(Name(h, 0), typedName);
    EXPECT_EQ(Cell(h, 0, 0, D::kCount), "7");
    // The form must still be usable after a refusal, so a button that works on the sheet is
    // pressed.
    Press(h, D::kCalculate);
    // The good file again.
    CommonDialogHook::PushFiles({saved.c_str()});
    Press(h, D::kOpen);
    // Still the one message from the damaged file: opening the good one shows none.
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_EQ(Name(h, 1), "L2");
    // The saved count replaces the 7 typed after saving, so a file that is accepted does overwrite
    // the form.
    EXPECT_EQ(Cell(h, 0, 0, D::kCount), "2");
  });
}

TEST_F(MaterialUsageDlgTest, PrintFromTheSecondOfThreePagesGoesRoundToTheFirst) {
  ASSERT_EQ(access(cupstest::kCupsd, X_OK), 0) << cupstest::kCupsd << " is needed (cups-daemon)";
  const char* pdftotext = "/usr/bin/pdftotext";
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Paper"));
  CUsageSheet sheet = SheetOf({7, 1, 1, 2});  // pages (0, 0), (0, 1), (1, 0)
  Run(sheet, nullptr, [&](HWND h) {
    // Moves to the second page, where printing is to begin.
    Press(h, D::kDown);
    // The cancelled attempt comes first; the single job found afterwards shows that it sent
    // nothing to the printer.
    PrintDialogHook::PushCancel();
    Press(h, D::kPrint);  // cancelled: nothing
    PrintDialogHook::PushPrinter("Paper", 1);
    Press(h, D::kPrint);
  });
  const std::vector<cupstest::Job> jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "Pexa");
  int state = 0;
  const std::string pdf = cupsd.DeviceBytes(jobs[0].id, "Paper", &state);
  // rfind with position 0 looks only at the beginning, so this tests that the data starts with the
  // PDF mark.
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u) << pdf.substr(0, 40);
  fs::create_directories("pictures");
  const std::string file = (fs::current_path() / "pictures" / "usage_print.pdf").string();
  cupstest::WriteFile(file, pdf);
  // Skipped only at this point, so that the checks of the job and the written PDF are done even
  // where the tool is missing.
  if (access(pdftotext, X_OK) != 0) GTEST_SKIP() << pdftotext << " (poppler-utils) reads the pages";
  // The number each printed page must bear, in order: from page 2 to the end, then round to page
  // 1.
  const char* want[] = {"2/3", "3/3", "1/3"};
  // The fourth page is asked for on purpose: the tool must fail on it, which proves that no page
  // was printed twice.
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    const std::string text = file + "." + std::to_string(page) + ".txt";
    // The pictures folder outlives a run, and a text left from an earlier one must not be read as
    // this page's.
    fs::remove(text);
    const std::string command = std::string(pdftotext) + " -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " '" + file + "' '" + text + "' 2>/dev/null";
    const int rc = std::system(command.c_str());
    if (page == 4) {
      EXPECT_NE(rc, 0) << "three pages only";
      continue;
    }
    ASSERT_EQ(rc, 0);
    const std::string words = cupstest::ReadFile(text);
    EXPECT_NE(words.find(want[page - 1]), std::string::npos) << words;
    EXPECT_NE(words.find(MarkerText(40741).GetString()), std::string::npos);
    // Page 2 of the sheet shows the first group's second block: layer 1's 7th section.
    if (page == 1) EXPECT_NE(words.find("S7"), std::string::npos) << words;
    // The second printed page is 3/3, the pair (1, 0), whose only layer is the fourth.
    if (page == 2) EXPECT_NE(words.find("L4"), std::string::npos) << words;
  }
}

}  // namespace

namespace {

// Distances from the page's left and top edges, in the units of the page size, so that they can be
// compared directly with a cell worked out from it.
struct PrintedWord {
  double left, top, right;
  std::string text;
};
// The words of page 1 of `pdf` with their extents (pdftotext's box list), and the
// page's size; empty when pdftotext is missing or fails.
std::vector<PrintedWord> WordsOfFirstPage(const std::string& pdf, double* pageWidth, double* pageHeight) {
  const std::string boxes = pdf + ".boxes.html";
  const std::string command = "/usr/bin/pdftotext -bbox -f 1 -l 1 '" + pdf + "' '" + boxes + "' 2>/dev/null";
  std::vector<PrintedWord> words;
  // The page size is left untouched on this way out, and also when the output has no page element,
  // so the caller has to set it beforehand.
  if (std::system(command.c_str()) != 0) return words;
  const std::string html = cupstest::ReadFile(boxes);
  std::smatch m;
  if (std::regex_search(html, m, std::regex("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""))) {
    *pageWidth = std::stod(m[1]);
    *pageHeight = std::stod(m[2]);
  }
  // yMax is matched but not captured, so the four groups are left, top, right and the text.
  const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it)
    words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4]});
  return words;
}

}  // namespace

// The sheet's font is sized for a fine printer: on the platform's coarser page a
// value or label wider than its cell is printed smaller, so that no character is cut.
TEST_F(MaterialUsageDlgTest, EveryPrintedValueAndSectionLabelFitsItsCell) {
  ASSERT_EQ(access(cupstest::kCupsd, X_OK), 0) << cupstest::kCupsd << " is needed (cups-daemon)";
  if (access("/usr/bin/pdftotext", X_OK) != 0) GTEST_SKIP() << "pdftotext (poppler-utils) reads the page";
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Paper"));
  CUsageSheet sheet = SheetOf({2, 1});
  // Values of five and six characters, wider in print than the two-digit widths SheetOf gives.
  sheet.layers[0]->sections[0]->width = 150;
  sheet.layers[0]->sections[0]->length = 331.68f;
  Run(sheet, nullptr, [&](HWND h) {
    PrintDialogHook::PushPrinter("Paper", 1);
    Press(h, D::kPrint);
  });
  const std::vector<cupstest::Job> jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  int state = 0;
  const std::string pdf = cupsd.DeviceBytes(jobs[0].id, "Paper", &state);
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u) << pdf.substr(0, 40);
  fs::create_directories("pictures");
  const std::string file = (fs::current_path() / "pictures" / "usage_print_fit.pdf").string();
  cupstest::WriteFile(file, pdf);
  // Starting from 0 lets the check below notice that no page size was read.
  double pageWidth = 0, pageHeight = 0;
  const std::vector<PrintedWord> words = WordsOfFirstPage(file, &pageWidth, &pageHeight);
  ASSERT_FALSE(words.empty());
  ASSERT_GT(pageWidth, 0);
  // Twelve columns across the page and 25 rows down it, less the margins; the first
  // row is the title across all columns.
  const double cell = pageWidth / 12, firstRow = pageHeight / 25;
  std::set<std::string> labels;
  // The section labels come from the text table, so the test follows its wording.
  for (int id = 40754; id <= 40757; ++id) labels.insert(MarkerText(id).GetString());
  // Takes only numbers with decimals, such as 331.68; a page number like 1/1 or a name like L1
  // doesn't match.
  const std::regex number("[0-9]+\\.[0-9]+");
  int values = 0;
  std::set<std::string> seen;
  for (const PrintedWord& w : words) {
    // Leaves out the title row, which isn't divided into cells, and each word that is neither a
    // decimal number nor a section label.
    if (w.top < firstRow || (!std::regex_match(w.text, number) && labels.count(w.text) == 0)) continue;
    ++values;
    seen.insert(w.text);
    EXPECT_LE(w.right - w.left, cell) << "\"" << w.text << "\" is wider than its cell";
  }
  // 150.00 and 331.68 were set above, 20.00 is the width in the second layer and 100.00 the length
  // of the other two sections. A set holds a value once, so a count of 1 means that it was printed
  // at all.
  for (const char* v : {"150.00", "331.68", "20.00", "100.00"}) EXPECT_EQ(seen.count(v), 1u) << v;
  // Guards against a loop that skipped nearly everything. The three sections have only six widths
  // and lengths between them, so those alone don't reach the limit.
  EXPECT_GT(values, 8);
}
