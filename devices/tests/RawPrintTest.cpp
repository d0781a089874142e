// Plot files sent raw to a print queue: each test that needs a print system starts a
// private cupsd of its own (own configuration folder, a local socket only) with a raw
// queue, and reads back what arrived through the print system's job list and the
// spooled document it keeps.
#include "devices/RawPrint.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "base/TextTable.h"
#include "devices/DevManager.h"
#include "devices/tests/PlotTestKit.h"
#include "platform/sys/MessageBox.h"
#include "platform/tests/PrivateCupsd.h"
#include "platform/tests/TempFolder.h"

extern char** environ;

namespace {

using namespace cupstest;

// Fetches a message from the program's own text table, so an expected text built from it follows
// the table's wording.
std::string Text(int32_t number) {
  char text[128];
  g_textTable.Query(1, number, text);
  return text;
}

// Each test gets a new fixture object and with it a temporary folder of its own. Message boxes are
// recorded by the hook, and the tests read their number and last text from it.
class RawPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  void TearDown() override {
    MessageBoxHook::Reset();
    // The hook outlives the test, so its echo is switched on again for whatever runs next.
    MessageBoxHook::SetEcho(true);
  }
  TempFolder m_files;
};

TEST_F(RawPrint, QueueNames) {
  struct Row {
    const char* name;
    bool ok;
  };
  // A name may have 127 characters and not 128. Both strings stand before the table because its
  // rows keep only pointers into them.
  const std::string longest(127, 'p'), tooLong(128, 'p');
  const Row rows[] = {
      {"Plotter", true},      {"HP_DesignJet-500", true}, {"plot;rm", true},  // no shell ever sees it
      {longest.c_str(), true}, {tooLong.c_str(), false},  {"", false},        {"Plotter A", false},
      {"a/b", false},          {"a\\b", false},           {"a#b", false},     {"a'b", false},
      {"a\"b", false},         {"tab\there", false},      {"bell\a", false},  {"del\x7f", false},
  };
  for (const Row& row : rows) EXPECT_EQ(IsPrinterQueueName(row.name), row.ok) << row.name;
  // Null is refused just like the empty name.
  EXPECT_FALSE(IsPrinterQueueName(nullptr));
}

// Each refusal must return false and show exactly one message, so a caller need not add another.
TEST_F(RawPrint, RefusedBeforeAnyJobWithTheirMessages) {
  // None of these reach a print system (none is running for this test).
  const std::string plot = m_files / "plot.plt";
  WriteFile(plot, "IN;PU0,0;PD400,400;");
  struct Row {
    const char* name;
    const char* printer;
    std::string path;
    std::string message;
  };
  // The table's text 58205 is a format that takes the printer's name; filling it here gives the
  // full message expected for "Plotter A".
  char badName[256];
  std::snprintf(badName, sizeof badName, Text(58205).c_str(), "Plotter A");
  const Row rows[] = {
      {"no printer named", "", plot, "No printer is selected: please add a plotter."},
      {"no printer at all", nullptr, plot, "No printer is selected: please add a plotter."},
      {"file missing", "Plotter", m_files / "missing.plt", "print file not exist"},
      {"a folder is no plot file", "Plotter", m_files.Path(), "print file not exist"},
      {"name no queue can have", "Plotter A", plot, badName},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears the count and text of the row before, so that a count of 1 belongs to this row.
    MessageBoxHook::Reset();
    EXPECT_FALSE(SendFileToPrinter(row.printer, row.path.c_str(), "plot"));
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()), row.message);
  }
}

TEST_F(RawPrint, AFileArrivesAsOneRawJobByteForByte) {
  // Has to come before the server is started: without the program the test is skipped, while a
  // server that is there and fails to start is an error.
  if (access(kCupsd, X_OK) != 0) GTEST_SKIP() << kCupsd << " is not installed (cups-daemon)";
  PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << kCupsd << " did not start: " << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Plotter")) << cupsLastErrorString();

  // Every byte value, NULs and line ends among them, across several read chunks.
  std::string bytes;
  // Since 7 is odd, every run of 256 bytes from a multiple of 256 holds each value once. The next
  // run starts one higher (byte 0 is 0, byte 256 is 1), so neighbouring runs that change places
  // show up.
  for (int i = 0; i < 150000; ++i) bytes.push_back(static_cast<char>((i * 7 + i / 256) & 0xFF));
  const std::string plot = m_files / "marker.plt";
  WriteFile(plot, bytes);
  ASSERT_TRUE(SendFileToPrinter("Plotter", plot.c_str(), "Marker M1")) << MessageBoxHook::LastText().GetString();
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);

  const std::vector<Job> jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "Marker M1");
  // The job's size is counted in kilobytes rounded up: 150000 / 1024 is about 146.5, so 147.
  EXPECT_EQ(jobs[0].kOctets, (150000 + 1023) / 1024);
  // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both long binary strings on a
  // failure.
  EXPECT_TRUE(cupsd.Document(jobs[0].id) == bytes) << "the document differs from the file";
  // And the queue's device writes them out as they were.
  int state = 0;
  // The spooled document shows only what the queue received; this reads what came out at its far
  // end, and state tells whether the job was completed.
  const std::string arrived = cupsd.DeviceBytes(jobs[0].id, "Plotter", &state);
  EXPECT_EQ(state, IPP_JSTATE_COMPLETED) << cupsd.Log();
  EXPECT_EQ(arrived.size(), bytes.size());
  EXPECT_TRUE(arrived == bytes) << "the device received other bytes than the file's";

  // Without a document name the job takes the file's name; a plot file the writer
  // made reaches the device whole.
  std::filesystem::remove(cupsd.Output("Plotter"));
  std::vector<std::unique_ptr<CShapeGroup>> groups;
  groups.push_back(plottest::Square(0, 0, 100));
  CHpglWriter writer;
  writer.m_options[PlotOption::kDrawOutline2] = 1;
  const std::string square = m_files / "square.plt";
  ASSERT_TRUE(writer.WritePieces(plottest::Pointers(groups), {plottest::Page(0, 0, 100, 100)}, CPlotter(),
                                 square.c_str()));
  const std::string job = ReadFile(square);
  // Guards the comparison below, which two empty strings would pass as well.
  ASSERT_GT(job.size(), 20u);
  ASSERT_TRUE(SendFileToPrinter("Plotter", square.c_str(), nullptr));
  const std::vector<Job> two = cupsd.Jobs();
  ASSERT_EQ(two.size(), 2u);
  // Only the last part of the path becomes the job's name, not the folder.
  EXPECT_EQ(two[1].name, "square.plt");
  EXPECT_EQ(cupsd.DeviceBytes(two[1].id, "Plotter", &state), job);
  EXPECT_EQ(state, IPP_JSTATE_COMPLETED);
}

// Both sends must fail with a message and leave the queue without a job, even an unfinished one.
TEST_F(RawPrint, AnEmptyFileOrAnUnknownPrinterStartsNoJob) {
  if (access(kCupsd, X_OK) != 0) GTEST_SKIP() << kCupsd << " is not installed (cups-daemon)";
  PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << kCupsd << " did not start: " << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Plotter")) << cupsLastErrorString();
  const std::string empty = m_files / "empty.plt";
  WriteFile(empty, "");
  EXPECT_FALSE(SendFileToPrinter("Plotter", empty.c_str(), "empty"));
  EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()), "file is empty");

  const std::string plot = m_files / "plot.plt";
  WriteFile(plot, "IN;PU0,0;PD400,400;");
  MessageBoxHook::Reset();
  // "Cutter" is a valid queue name, so it passes the name check and it is the print system that
  // turns it down. Its wording can differ between systems, so the message only has to be there.
  EXPECT_FALSE(SendFileToPrinter("Cutter", plot.c_str(), "plot"));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_FALSE(std::string(MessageBoxHook::LastText().GetString()).empty()) << "the print system's reason";
  // Checked once at the end, for the empty file and the unknown printer together.
  EXPECT_TRUE(cupsd.Jobs().empty());
}

// The answer is true only if at least one plotter is named and each non-empty name has a queue. An
// empty list gives false, although nothing in it is missing.
TEST_F(RawPrint, PlotterQueuesInstalledForEveryUserPlotter) {
  if (access(kCupsd, X_OK) != 0) GTEST_SKIP() << kCupsd << " is not installed (cups-daemon)";
  PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << kCupsd << " did not start: " << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Plotter")) << cupsLastErrorString();
  ASSERT_TRUE(cupsd.AddRawQueue("Cutter")) << cupsLastErrorString();
  struct Row {
    const char* name;
    std::vector<const char*> plotters;
    bool installed;
  };
  const Row rows[] = {
      {"none named", {}, false},
      {"all there", {"Plotter", "Cutter"}, true},
      {"an empty name is no plotter", {"Plotter", ""}, true},
      {"one missing", {"Plotter", "Pen"}, false},
      {"a name no queue can have", {"Plotter A"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new manager per row, so plotters of earlier rows don't add up.
    CDevManager devices;
    for (const char* p : row.plotters) devices.m_userPlotters.emplace_back(p);
    EXPECT_EQ(ArePlotterQueuesInstalled(devices), row.installed);
  }
}

}  // namespace
