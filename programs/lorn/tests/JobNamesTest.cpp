// The job file names, the oldest job of a folder, the line codes of a plotter
// record, the start-up's show decision and the plotter selection's lists.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "devices/DevManager.h"
#include "programs/lorn/LornApp.h"
#include "programs/lorn/LornView.h"
#include "programs/lorn/SelectPlotterDlg.h"
#include "testkit/TempProgramFolder.h"

namespace {

CString Local(time_t seconds) {
  struct tm t {};
  localtime_r(&seconds, &t);
  CString s;
  s.Format("%d-%d-%d %d:%d:%d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return s;
}

TEST(JobNames, PartsOfTheName) {
  const time_t now = 1800000000;
  struct Row {
    const char* file;
    const char* job;
    const char* sender;
    CString time;
  };
  const Row rows[] = {
      {"[a][b]1700000000_3.plt", "a", "b", Local(1700000000)},  // the copy number ignored
      {"[Vekmain-shirt][host]1700000123.plt", "Vekmain-shirt", "host", Local(1700000123)},
      {"plain.plt", CLornView::kFallbackName, CLornView::kFallbackName, Local(now)},
      {"[a[b]c][d]1700000000.plt", "a[b]c", "d", Local(1700000000)},       // nested brackets
      {"[x][y[z]]1700000000.plt", "x", "y[z]", Local(1700000000)},
      {"[open1700000000.plt", CLornView::kFallbackName, CLornView::kFallbackName, Local(now)},  // no closing one
      {"name]x]1700000000.plt", CLornView::kFallbackName, "name]x", Local(1700000000)},
      {"[a][b]_7.plt", "a", "b", Local(0)},  // a leading "_" is not cut: no number, no time
      {"[a][b]", "a", "b", Local(now)},      // nothing after the last bracket
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    EXPECT_STREQ(CLornView::JobNameOf(r.file), r.job);
    EXPECT_STREQ(CLornView::SenderOf(r.file), r.sender);
    EXPECT_STREQ(CLornView::JobTimeOf(r.file, now), r.time);
  }
}

TEST(JobNames, TheStudiosNamesComeBackWhole) {
  // Summer and winter times of a zone with daylight saving, and times around midnight.
  const char* zones[] = {"UTC", "Europe/Berlin", "America/New_York"};
  const int64_t times[] = {1700000000, 1690000000, 1711846800, 86400 * 365 * 40 + 59};
  const char* old = std::getenv("TZ");
  const std::string kept = old != nullptr ? old : "";
  for (const char* zone : zones) {
    setenv("TZ", zone, 1);
    tzset();
    for (int64_t seconds : times) {
      // The forms the studio's plot layout gives its jobs: with and without a style file.
      for (const char* style : {"Vekmain-shirt", "Vekmain"}) {
        CString name;
        name.Format("[%s][PC-12]%lld.plt", style, static_cast<long long>(seconds));
        SCOPED_TRACE(std::string(zone) + " " + name.GetString());
        EXPECT_STREQ(CLornView::BuildJobFileName(CLornView::JobNameOf(name), CLornView::SenderOf(name),
                                                 CLornView::JobTimeOf(name)),
                     name);
      }
    }
  }
  if (old != nullptr) setenv("TZ", kept.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  EXPECT_STREQ(CLornView::BuildJobFileName("a", "b", "2023-11-14 22:13"), "");  // five numbers
}

TEST(JobNames, OldestJobByTimeThenByName) {
  TempProgramFolder folder(TempProgramFolder::kEmpty);
  auto put = [&](const std::string& name, time_t when) {
    ASSERT_TRUE(folder.Write(name, "x"));
    utimbuf t{when, when};
    ASSERT_EQ(::utime((folder / name).c_str(), &t), 0);
  };
  put("[b][h]1.plt", 1000);
  put("[a][h]2.plt", 1000);  // the same second: by name
  put("[z][h]3.plt", 2000);
  put("[old][h]0.tmp", 10);  // still being written
  put("[old][h]0.plt.part", 10);
  EXPECT_EQ(CLornView::FindOldestJob(folder.Path().c_str()), CString((folder / "[a][h]2.plt").c_str()));
  put("plain.PLT", 999);
  EXPECT_EQ(CLornView::FindOldestJob(folder.Path().c_str()), CString((folder / "plain.PLT").c_str()));
  EXPECT_EQ(CLornView::FindOldestJob((folder / "missing").c_str()), CString());
}

TEST(LineCodes, RecordTextsToCodes) {
  struct Row {
    const char *baud, *data, *stop, *parity, *flow;
    int codes[5];
  };
  const Row rows[] = {
      {"9600", "8", "1", "None", "None", {9600, 8, 0, 0, 0}},
      {"19200", "7", "1.5", "Odd", "Hardware", {19200, 7, 1, 1, 1}},
      {"4800", "8", "2", "Even", "Xon \\ Xoff", {4800, 8, 2, 2, 2}},
      {"2400", "8", "3", "Mark", "xon \\ xoff", {2400, 8, 0, 3, 0}},  // flow texts are exact
      {"1200", "8", "1", "Space", "hardware", {1200, 8, 0, 4, 0}},
      {"9600", "8", "2", "even", "", {9600, 8, 2, 0, 0}},  // parity texts are exact too
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.parity);
    CPlotter p;
    p.m_baudRate = r.baud;
    p.m_dataBits = r.data;
    p.m_stopBits = r.stop;
    p.m_parity = r.parity;
    p.m_flowControl = r.flow;
    const CLornView::LineCodes c = CLornView::LineCodesOf(p);
    const int got[5] = {c.baudRate, c.dataBits, c.stopBits, c.parity, c.flow};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(got[i], r.codes[i]) << i;
  }
}

TEST(StartUp, TheWindowShowsForExactlyVekmainWhenATrayHoldsTheProgram) {
  struct Row {
    std::vector<CString> argv;
    bool shown;
  };
  const Row rows[] = {
      {{"lorn", "vekmain"}, true},   {{"lorn", "Vekmain"}, false}, {{"lorn", " vekmain"}, false},
      {{"lorn", "vekmain", "x"}, false}, {{"lorn"}, false},           {{"lorn", "vekmain "}, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(CLornApp::ShowsWindowAtStart(r.argv, true), r.shown) << r.argv.size();
    // Without a tray nothing could reach a hidden spooler: the window shows.
    EXPECT_TRUE(CLornApp::ShowsWindowAtStart(r.argv, false));
  }
}

TEST(SelectPlotter, OffersUserPlottersButPrintAndPrunesStaleServedOnes) {
  CDevManager devices;
  for (const char* name : {"Pen", "print", "Cutter", "Orphan"}) {
    auto* p = new CPlotter;
    p->m_name = name;
    devices.AddPlotter(p);
  }
  devices.m_userPlotters = {"Pen", "print", "Cutter", "Gone"};  // "Gone" has no record
  devices.m_extraPlotterNames = {"cutter", "Orphan", "PRINT", "Gone"};
  const std::vector<CString> offered = CSelectPlotterDlg::OfferedPlotters(devices);
  EXPECT_EQ(offered, (std::vector<CString>{"Pen", "Cutter"}));
  // "Orphan" has a record but no user entry any more; "PRINT" counts as found.
  EXPECT_EQ(CSelectPlotterDlg::PrunedServed(devices), (std::vector<CString>{"cutter", "PRINT"}));
  EXPECT_EQ(CSelectPlotterDlg::SortedUnique({"pen", "Cutter", "Pen", "b"}), (std::vector<CString>{"b", "Cutter", "pen"}));
}

}  // namespace
