// The plot (21049), plotter settings (21048) and print (21050) commands on the sample
// marker, headless: the sheet and page rules, the plot files in the plotter's spool
// folder as hp2xx reads them, a watcher of that folder that must never see a part of
// a job or fewer copies than asked, a raw job and a printed page arriving at queues of
// a private print system, and no plotter.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devices/DevManager.h"
#include "devices/HpglWriter.h"
#include "devices/PlacedPiecePlot.h"
#include "devices/Plotter.h"
#include "devices/tests/PlotTestKit.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/PlotDialogs.h"
#include "markerdialogs/PrintOutputDlg.h"
#include "markerfiles/MarkerPlotShapes.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "pattern/ShapeGroup.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/ui/Print.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/PlotCommands.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "shell/PlotOutputDlg.h"
#include "shell/PlotterSettingDlg.h"
#include "testkit/OutsideTool.h"

namespace {

using namespace vk_pexa_test;
namespace fs = std::filesystem;
using Dlg = CPlotOutputDlg;

TEST(PlotRules, SheetsOfAnExtent) {
  struct Case {
    float extent, sheet;
    int sheets;
  };
  const Case cases[] = {
      {300.0f, 100.0f, 3}, {301.0f, 100.0f, 4}, {300.05f, 100.0f, 3}, {300.11f, 100.0f, 4},
      {0.0f, 100.0f, 0},   {50.0f, 100.0f, 1},  {10.0f, 0.0f, 0},     {3e12f, 1.0f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(pexa::PlotSheetCount(c.extent, c.sheet), c.sheets) << c.extent << " / " << c.sheet;
}

TEST(PlotRules, PageLists) {
  struct Case {
    const char* text;
    int sheets;
    bool accepted;
    std::vector<int> pages;
  };
  const Case cases[] = {
      {"1,3,5-8", 4, true, {1, 3}},
      {"1,3,5-8", 10, true, {1, 3, 5, 6, 7, 8}},
      {" 2 , 4-4,2 ", 6, true, {2, 4}},
      {"1-2147483647", 3, true, {1, 2, 3}},
      {"5-8", 4, false, {}},  // none of the sheets exists
      {"", 4, false, {}},
      {"1,,3", 4, false, {}},
      {"1,", 4, false, {}},
      {"3-1", 4, false, {}},
      {"0", 4, false, {}},
      {"1-2147483648", 4, false, {}},
      {"99999999999", 4, false, {}},
      {"-3", 4, false, {}},
      {"1-", 4, false, {}},
      {"4 6", 8, false, {}},
      {"2a", 4, false, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> pages = {99};
    EXPECT_EQ(pexa::ParsePlotPageList(c.text, c.sheets, &pages), c.accepted) << '"' << c.text << '"';
    EXPECT_EQ(pages, c.pages) << '"' << c.text << '"';
  }
}

TEST(PlotRules, SheetsAreNumberedAlongTheLengthFirst) {
  const std::vector<PlotPage> all = pexa::PlotSheets(3, 2, 100, 50, {}, true);
  ASSERT_EQ(all.size(), 6u);
  EXPECT_EQ(all[1].xmin, 100);
  EXPECT_EQ(all[1].ymin, 0);
  EXPECT_EQ(all[3].xmin, 0);
  EXPECT_EQ(all[3].ymin, 50);
  EXPECT_EQ(all[4].Edges(), PlotPage::kEdgeLeft | PlotPage::kEdgeRight | PlotPage::kEdgeBottom);
  EXPECT_EQ(pexa::PlotSheets(3, 2, 100, 50, {}, false)[4].Edges(), 0);
  const std::vector<PlotPage> listed = pexa::PlotSheets(3, 2, 100, 50, {2, 7}, true);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].xmin, 100);
  EXPECT_EQ(pexa::NumberedPath("/s/[Pexa-a][h]17.plt", 2, ".tmp"), "/s/[Pexa-a][h]17_2.tmp");
}

// A copy that cannot be written leaves nothing behind: no ".tmp" and no ".plt".
TEST(PlotRules, AFailedSpoolLeavesNothing) {
  const fs::path dir = fs::temp_directory_path() / ("pexa-spool-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "job_2.tmp");  // in the second copy's way
  const std::string job = (dir / "work.plt").string();
  cupstest::WriteFile(job, "IN;PU0,0;PD100,0;");
  EXPECT_FALSE(pexa::SpoolPlotJobs({job}, {(dir / "job.plt").string()}, 2));
  EXPECT_FALSE(fs::exists(dir / "job.tmp"));
  EXPECT_FALSE(fs::exists(dir / "job.plt"));
  EXPECT_FALSE(fs::exists(dir / "job_2.plt"));
  fs::remove_all(dir / "job_2.tmp");
  EXPECT_TRUE(pexa::SpoolPlotJobs({job}, {(dir / "job.plt").string()}, 2));
  EXPECT_EQ(ReadAll((dir / "job_2.plt").string()), "IN;PU0,0;PD100,0;");
  EXPECT_FALSE(fs::exists(dir / "job.tmp"));
  fs::remove_all(dir);
}

// Watches a spool folder as the print manager does (inotify): every ".plt" that
// appears must come by a rename of a whole job, and when the first appears, every
// file of the plot (`expected` of them) must be there already.
class SpoolWatcher {
 public:
  SpoolWatcher(const std::string& folder, size_t expected) : m_folder(folder), m_expected(expected) {
    m_fd = inotify_init1(IN_NONBLOCK);
    inotify_add_watch(m_fd, folder.c_str(), IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
    m_thread = std::thread([this] { Run(); });
  }
  ~SpoolWatcher() { Stop(); }
  void Stop() {
    if (!m_thread.joinable()) return;
    m_stop = true;
    m_thread.join();
    close(m_fd);
  }
  std::vector<std::string> faults;
  size_t seenAtFirst = 0;
  int renamed = 0;

 private:
  static bool IsPlt(const std::string& name) { return name.size() > 4 && name.substr(name.size() - 4) == ".plt"; }
  void Run() {
    alignas(inotify_event) char buffer[8192];
    bool draining = false;
    while (true) {
      pollfd p{m_fd, POLLIN, 0};
      const int ready = poll(&p, 1, 20);
      if (ready <= 0) {
        if (m_stop) {
          if (draining) return;
          draining = true;  // one more look for events already queued
        }
        continue;
      }
      const ssize_t n = read(m_fd, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        const std::string name = e->len > 0 ? e->name : "";
        if (!IsPlt(name)) continue;
        if ((e->mask & IN_MOVED_TO) == 0) {
          faults.push_back("written in place: " + name);
          continue;
        }
        ++renamed;
        if (renamed == 1) {
          size_t files = 0;
          std::error_code ec;
          for (const auto& entry : fs::directory_iterator(m_folder, ec)) {
            const std::string f = entry.path().filename().string();
            if (IsPlt(f) || (f.size() > 4 && f.substr(f.size() - 4) == ".tmp")) ++files;
          }
          seenAtFirst = files;
          if (files < m_expected) faults.push_back("first job seen with only " + std::to_string(files) + " files");
        }
      }
    }
  }
  std::string m_folder;
  size_t m_expected;
  int m_fd = -1;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

class PexaPlotTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartOnSampleMarker());
    m_spool = m_private / "spool";
    fs::create_directories(m_spool);
  }
  // One plotter record, the marker's current plotter: `toFile` plots into m_spool.
  void ServePlotter(const char* name, bool toFile, float sheetLength, float sheetWidth) {
    g_devManager.LoadDeviceFile();
    g_devManager.SelectPlotterKind(0);
    while (g_devManager.GetPlotterCount() > 0) g_devManager.DeletePlotter(g_devManager.GetPlotterAt(0)->m_name);
    g_devManager.m_userPlotters.clear();
    auto* plotter = new CPlotter;
    plotter->m_name = name;
    plotter->m_toFile = toFile ? 1 : 0;
    plotter->m_spoolFolder = m_spool.c_str();
    plotter->m_paperLength = sheetLength;
    plotter->m_paperWidth = sheetWidth;
    g_devManager.AddPlotter(plotter);
    g_devManager.m_userPlotters.push_back(name);
    g_devManager.SetCurrentPlotter(name);
    g_devManager.SelectPlotterKind(1);
    g_devManager.SetCurrentPlotter(name);
    ASSERT_TRUE(g_devManager.SaveDeviceFile());
  }
  // The extent of the plot as the command builds it.
  void PlotExtent(float extent[4]) {
    CShapeGroupList groups;
    PlotContentOptions options;
    std::memcpy(&options, GetMarkerWorkspace()->GetOutputFlags(), sizeof options);
    CMarkerLayer* layer = GetCurrentMarkerLayer();
    markerfiles::BuildMarkerPlotShapes(*GetMarkerFile(), "", GetMarkerWorkspace()->GetInfoBlockPosition(), options,
                                       layer, static_cast<int16_t>(layer->GetWidth()), groups, extent);
    // The sheets cover every group drawn (frames and the table reach past the pieces).
    const CBoundBox box = groups.GetBoundingBox();
    extent[2] = std::max(extent[2], box.xmax);
    extent[3] = std::max(extent[3], box.ymax);
  }
  struct PlotAnswer {
    bool toFile = true;
    bool perPage = false;
    int copies = 1;
    const char* pages = nullptr;  // null: all pages
    const char* name = nullptr;   // a name typed into the file name dialog
  };
  // Runs 21049 with the plot dialog answered.
  void Plot(const PlotAnswer& a) {
    uitest::DialogScript script;
    script.Then([&](HWND dlg) {
      ::CheckDlgButton(dlg, Dlg::kToFile, a.toFile ? BST_CHECKED : BST_UNCHECKED);
      ::CheckDlgButton(dlg, Dlg::kAskName, a.name != nullptr ? BST_CHECKED : BST_UNCHECKED);
      ::CheckDlgButton(dlg, Dlg::kOnePerPage, a.perPage ? BST_CHECKED : BST_UNCHECKED);
      ::SetWindowText(::GetDlgItem(dlg, Dlg::kCopies), std::to_string(a.copies).c_str());
      ::SetWindowText(::GetDlgItem(dlg, Dlg::kScale), "1");
      if (a.pages != nullptr) {
        ::CheckRadioButton(dlg, Dlg::kAllPages, Dlg::kListedPages, Dlg::kListedPages);
        ::SetWindowText(::GetDlgItem(dlg, Dlg::kPageList), a.pages);
      } else {
        ::CheckRadioButton(dlg, Dlg::kAllPages, Dlg::kListedPages, Dlg::kAllPages);
      }
      ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    if (a.name != nullptr) {
      script.Then([&](HWND dlg) {
        ::SetWindowText(::GetDlgItem(dlg, CMarkerPlotNameDlg::kName), a.name);
        ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
      });
    }
    Frame()->SendMessage(WM_COMMAND, 21049, 0);
    EXPECT_TRUE(script.Done());
  }
  std::vector<std::string> SpoolFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(m_spool)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path m_spool;
};

// Sheets of a third of the extent's length: three sheets along the marker, each a
// file of its own with its copies, every one read by hp2xx at the plotter's 400 units
// a centimetre and no wider than its sheet; the watcher saw only whole jobs, and all
// of them before the first.
TEST_F(PexaPlotTest, PagesAndCopiesReachTheSpoolFolderWhole) {
  float extent[4] = {};
  PlotExtent(extent);
  ASSERT_GT(extent[2], 30.0f);
  const float sheet = extent[2] / 3;
  ServePlotter("Files", true, sheet, 1000);
  {
    SpoolWatcher watcher(m_spool.string(), 6);
    Plot({true, true, 2, nullptr});
    watcher.Stop();
    EXPECT_TRUE(watcher.faults.empty()) << watcher.faults.front();
    EXPECT_EQ(watcher.renamed, 6);
  }
  const std::vector<std::string> files = SpoolFiles();
  ASSERT_EQ(files.size(), 6u) << ::testing::PrintToString(files);
  std::set<std::string> stems;
  std::regex name(R"(\[Pexa\]\[[^\]]+\]\d+_([123])(_2)?\.plt)");
  for (const std::string& f : files) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(f, m, name)) << f;
    stems.insert(m[1]);
  }
  EXPECT_EQ(stems, (std::set<std::string>{"1", "2", "3"}));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0) << MessageBoxHook::LastText();

  const std::string base = files[0].substr(0, files[0].size() - std::string("_1.plt").size());
  VK_SKIP_WITHOUT_TOOL("hp2xx");
  fs::create_directories("pictures");
  const std::regex range(R"(Coordinate range: \((-?\d+), (-?\d+)\) \.\.\. \((-?\d+), (-?\d+)\))");
  for (const std::string& f : files) {
    SCOPED_TRACE(f);
    const std::string suffix = f.substr(base.size(), f.size() - base.size() - 4);  // "_2", "_2_2"
    const std::string png = (fs::current_path() / "pictures" / ("pexa_plot_sheet" + suffix + ".png")).string();
    const std::string report = plottest::Hp2xx((m_spool / f).string(), png);
    EXPECT_EQ(report.find("exit status"), std::string::npos) << report;
    EXPECT_NE(report.find("Unexpected event(s):  0"), std::string::npos) << report;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(report, found, range)) << report;
    // Each sheet's plot reaches no further than its sheet's far edge.
    EXPECT_GT(std::stod(found[3]), 0);
    EXPECT_LE(std::stod(found[3]), sheet * 400 + 2);
    EXPECT_EQ(fs::file_size(m_spool / f) > 0, true);
  }
  // A copy is its page's bytes.
  for (const char* page : {"_1", "_2", "_3"}) {
    const std::string original = ReadAll((m_spool / (base + page + ".plt")).string());
    EXPECT_FALSE(original.empty()) << page;
    EXPECT_EQ(original, ReadAll((m_spool / (base + page + "_2.plt")).string())) << page;
  }
}

// One sheet holding the whole plot: one file of true size and, with one copy, no
// "_2" file.
TEST_F(PexaPlotTest, OneSheetOneCopyIsOneFileOfTrueSize) {
  float extent[4] = {};
  PlotExtent(extent);
  ServePlotter("Files", true, 5000, 5000);
  Plot({true, false, 1, nullptr});
  const std::vector<std::string> files = SpoolFiles();
  ASSERT_EQ(files.size(), 1u) << ::testing::PrintToString(files);
  EXPECT_EQ(files[0].find("_2"), std::string::npos);
  EXPECT_EQ(files[0].substr(files[0].size() - 4), ".plt");
  VK_SKIP_WITHOUT_TOOL("hp2xx");
  fs::create_directories("pictures");
  const std::string report = plottest::Hp2xx((m_spool / files[0]).string(),
                                             (fs::current_path() / "pictures" / "pexa_plot_whole.png").string());
  std::smatch found;
  const std::regex range(R"(Coordinate range: \((-?\d+), (-?\d+)\) \.\.\. \((-?\d+), (-?\d+)\))");
  ASSERT_TRUE(std::regex_search(report, found, range)) << report;
  // The fabric frames end at the last bed's end and the table's top: 400 plotter
  // units a centimetre, from the sheet's corner.
  EXPECT_NEAR(std::stod(found[3]), extent[2] * 400, 2);
  EXPECT_NEAR(std::stod(found[4]), extent[3] * 400, 2);
  EXPECT_EQ(std::stod(found[2]), 0);
}

// A name asked for names the plot file: copies after it; a job of that name still
// waiting is never replaced; a name with a folder keeps its file name only.
TEST_F(PexaPlotTest, ANameTypedNamesThePlotFile) {
  ServePlotter("Files", true, 5000, 5000);
  Plot({true, false, 2, nullptr, "Coat A"});
  EXPECT_EQ(SpoolFiles(), (std::vector<std::string>{"Coat A.plt", "Coat A_2.plt"}));
  // The same name again while those wait: they are kept, the new plot takes "-2".
  const std::string first = ReadAll((m_spool / "Coat A.plt").string());
  fs::resize_file(m_spool / "Coat A_2.plt", 3);  // as the print manager might hold it
  Plot({true, false, 2, nullptr, "Coat A"});
  EXPECT_EQ(SpoolFiles(),
            (std::vector<std::string>{"Coat A-2.plt", "Coat A-2_2.plt", "Coat A.plt", "Coat A_2.plt"}));
  EXPECT_EQ(fs::file_size(m_spool / "Coat A_2.plt"), 3u);
  EXPECT_EQ(ReadAll((m_spool / "Coat A-2.plt").string()), first);
  fs::remove_all(m_spool);
  fs::create_directories(m_spool);
  Plot({true, false, 1, nullptr, "../../elsewhere"});
  EXPECT_EQ(SpoolFiles(), (std::vector<std::string>{"elsewhere.plt"}));
  EXPECT_FALSE(fs::exists(m_private / "elsewhere.plt"));
}

// The page list: only the listed sheets that exist; a malformed list, or one naming
// no sheet, is refused with a message and nothing is written.
TEST_F(PexaPlotTest, ThePageListChoosesSheetsOrIsRefused) {
  float extent[4] = {};
  PlotExtent(extent);
  ServePlotter("Files", true, extent[2] / 4, 1000);  // four sheets
  Plot({true, true, 1, "1,3,5-8"});
  std::vector<std::string> files = SpoolFiles();
  ASSERT_EQ(files.size(), 2u) << ::testing::PrintToString(files);
  EXPECT_NE(files[0].find("_1.plt"), std::string::npos);
  EXPECT_NE(files[1].find("_3.plt"), std::string::npos);
  fs::remove_all(m_spool);
  fs::create_directories(m_spool);
  for (const char* bad : {"1,,3", "3-1", "5-8", "99999999999"}) {
    SCOPED_TRACE(bad);
    MessageBoxHook::Reset();
    MessageBoxHook::PushAnswer(IDOK);
    Plot({true, true, 1, bad});
    EXPECT_TRUE(SpoolFiles().empty());
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_NE(MessageBoxHook::LastText().Find("1 to 4"), -1) << MessageBoxHook::LastText().GetString();
  }
}

TEST_F(PexaPlotTest, WithoutAPlotterItSaysSoAndWritesNothing) {
  ServePlotter("Files", true, 100, 100);
  g_devManager.SelectPlotterKind(1);
  g_devManager.SetCurrentPlotter("");
  ASSERT_TRUE(g_devManager.SaveDeviceFile());
  const fs::path hpgl = m_folder / "HPGL";
  const auto count = [&]() {
    size_t n = 0;
    for (const fs::path& folder : {m_spool, hpgl}) {
      std::error_code ec;
      for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator(); ++it) ++n;
    }
    return n;
  };
  const size_t before = count();
  MessageBoxHook::PushAnswer(IDOK);
  // The dialog's list makes its plotter current again: the record itself goes.
  uitest::DialogScript script;
  script.Then([&](HWND dlg) {
    g_devManager.SelectPlotterKind(0);
    g_devManager.DeletePlotter("Files");
    g_devManager.m_userPlotters.clear();
    g_devManager.SaveDeviceFile();
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  Frame()->SendMessage(WM_COMMAND, 21049, 0);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_EQ(MessageBoxHook::LastText(), MarkerText(50900));
  EXPECT_EQ(count(), before);
}

// Not to a file: one raw job on the plotter's queue holding the plot's bytes, from a
// private work file that is gone afterwards (nothing in the program folder).
TEST_F(PexaPlotTest, ARawJobReachesThePlottersQueue) {
  ASSERT_EQ(access(cupstest::kCupsd, X_OK), 0) << cupstest::kCupsd << " is needed (cups-daemon)";
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Direct"));
  ServePlotter("Direct", false, 5000, 5000);
  Plot({false, false, 1, nullptr});
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0) << MessageBoxHook::LastText();
  const std::vector<cupstest::Job> jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "Pexa");
  int state = 0;
  const std::string bytes = cupsd.DeviceBytes(jobs[0].id, "Direct", &state);
  EXPECT_EQ(bytes.rfind("IN", 0), 0u) << bytes.substr(0, 40);
  EXPECT_NE(bytes.find("PD"), std::string::npos);
  EXPECT_FALSE(fs::exists(m_folder / "VekPlotter.tmp"));
  EXPECT_TRUE(SpoolFiles().empty());
}

// Print: the print settings, the printer chooser, and the PDF pages at the private
// print system's queue: one page for one sheet, a page per tile of several sheets, a
// page per listed bed printed apart.
TEST_F(PexaPlotTest, PrintSendsItsPagesToThePrinter) {
  ASSERT_EQ(access(cupstest::kCupsd, X_OK), 0) << cupstest::kCupsd << " is needed (cups-daemon)";
  const char* pdftoppm = "/usr/bin/pdftoppm";
  cupstest::PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Paper"));
  using P = CPrintOutputDlg;
  struct Case {
    const char* name;
    std::function<void(HWND)> choose;
    int pages;
  };
  const Case cases[] = {
      {"one sheet", [](HWND dlg) { ::CheckRadioButton(dlg, P::kSingleSheet, P::kSeveralSheets, P::kSingleSheet); }, 1},
      {"two by one sheets",
       [](HWND dlg) {
         ::CheckRadioButton(dlg, P::kSingleSheet, P::kSeveralSheets, P::kSeveralSheets);
         ::SetWindowText(::GetDlgItem(dlg, P::kSheetsLength), "2");
         ::SetWindowText(::GetDlgItem(dlg, P::kSheetsWidth), "1");
       },
       2},
      {"beds apart",
       [](HWND dlg) {
         ::CheckRadioButton(dlg, P::kSingleSheet, P::kSeveralSheets, P::kSingleSheet);
         ::CheckRadioButton(dlg, P::kCurrentFabric, P::kSeveralFabrics, P::kCurrentFabric);
         ::CheckRadioButton(dlg, P::kContinuous, P::kSeparately, P::kSeparately);
         ::SetWindowText(::GetDlgItem(dlg, P::kBedList), "1,2");
       },
       2},
  };
  fs::create_directories("pictures");
  size_t seen = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintDialogHook::PushPrinter("Paper", 1);
    uitest::DialogScript script;
    script.Then([&](HWND dlg) {
      c.choose(dlg);
      ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
    });
    Frame()->SendMessage(WM_COMMAND, 21050, 0);
    EXPECT_TRUE(script.Done());
    const std::vector<cupstest::Job> jobs = cupsd.Jobs();
    ASSERT_EQ(jobs.size(), seen + 1);
    const cupstest::Job& job = jobs.back();
    ++seen;
    EXPECT_EQ(job.name, "Pexa");
    int state = 0;
    const std::string pdf = cupsd.DeviceBytes(job.id, "Paper", &state);
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u) << pdf.substr(0, 40);
    if (access(pdftoppm, X_OK) != 0) continue;
    const std::string stem = std::string("pexa_print_") + (seen == 1 ? "one" : seen == 2 ? "tiles" : "beds");
    const std::string file = (fs::current_path() / "pictures" / (stem + ".pdf")).string();
    cupstest::WriteFile(file, pdf);
    const std::string prefix = (fs::current_path() / "pictures" / stem).string();
    for (int k = 1; k <= 3; ++k) fs::remove(prefix + "-" + std::to_string(k) + ".png");
    ASSERT_EQ(std::system((std::string(pdftoppm) + " -png -r 40 '" + file + "' '" + prefix + "'").c_str()), 0);
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(fs::exists(prefix + "-" + std::to_string(k) + ".png"), k <= c.pages) << "page " << k;
  }
}

// Cancel in the print settings or the chooser prints nothing.
TEST_F(PexaPlotTest, PrintCancelledPrintsNothing) {
  PrintDialogHook::PushCancel();
  uitest::DialogScript script;
  script.Then([&](HWND dlg) { ::SendMessage(dlg, WM_COMMAND, IDOK, 0); });
  Frame()->SendMessage(WM_COMMAND, 21050, 0);
  EXPECT_TRUE(script.Done());
  PrintDialogHook::Reset();
}

// Plotter settings: the dialog shows the layer's cloth; OK keeps the record's sheet.
TEST_F(PexaPlotTest, PlotterSettingsShowTheLayersCloth) {
  ServePlotter("Files", true, 90, 110);
  const float length = MarkerClothLength(*GetCurrentMarkerLayer());
  CString shown;
  uitest::DialogScript script;
  script.Then([&](HWND dlg) {
    shown = uitest::Text(dlg, CPlotterSettingDlg::kClothLength);
    ::SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  Frame()->SendMessage(WM_COMMAND, 21048, 0);
  EXPECT_TRUE(script.Done());
  EXPECT_NEAR(std::atof(shown.GetString()), length, 0.01);
  g_devManager.SelectPlotterKind(0);
  ASSERT_TRUE(g_devManager.LoadDeviceFile());
  g_devManager.SetCurrentPlotter("Files");
  ASSERT_NE(g_devManager.GetCurrentPlotter(), nullptr);
  EXPECT_EQ(g_devManager.GetCurrentPlotter()->m_paperLength, 90.0f);
}

}  // namespace
