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
#include "platform/sys/MessageBox.h"
#include "platform/tests/TempFolder.h"

extern char** environ;

namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";

std::string Text(int32_t number) {
  char text[128];
  g_textTable.Query(1, number, text);
  return text;
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Job {
  int id = 0;
  std::string name;
  int kOctets = 0;
};

// A cupsd of the test's own, listening on a socket in its temporary folder, which
// keeps every job's document after the job ends. The library is pointed at it for
// the test's span.
class PrivateCupsd {
 public:
  PrivateCupsd() {
    const std::string root = m_dir.Path();
    for (const char* sub : {"spool", "tmp", "cache", "state", "out"}) std::filesystem::create_directories(m_dir / sub);
    m_socket = root + "/cups.sock";
    WriteFile(m_dir / "cupsd.conf",
              "Listen " + m_socket + "\nLogLevel warn\nBrowsing No\nWebInterface No\nPreserveJobFiles Yes\n"
              "DefaultAuthType None\n<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n"
              "<Location />\nOrder allow,deny\nAllow all\n</Location>\n");
    WriteFile(m_dir / "cups-files.conf", "ServerRoot " + root + "\nRequestRoot " + root + "/spool\nTempDir " + root +
                                             "/tmp\nCacheDir " + root + "/cache\nStateDir " + root +
                                             "/state\nErrorLog " + root + "/error_log\nAccessLog " + root +
                                             "/access_log\nPageLog " + root + "/page_log\nFileDevice Yes\n");
    const std::string conf = m_dir / "cupsd.conf", files = m_dir / "cups-files.conf";
    std::vector<std::string> args = {kCupsd, "-f", "-c", conf, "-s", files};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, kCupsd, nullptr, nullptr, argv.data(), environ) != 0) {
      m_pid = 0;
      return;
    }
    cupsSetServer(m_socket.c_str());
    for (int i = 0; i < 100 && !m_ready; ++i) {
      if (http_t* http = httpConnect2(m_socket.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr)) {
        httpClose(http);
        m_ready = true;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
  }
  ~PrivateCupsd() {
    cupsSetServer(nullptr);
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      int status = 0;
      waitpid(m_pid, &status, 0);
    }
  }
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  bool Ready() const { return m_ready; }
  std::string Log() const { return ReadFile(m_dir / "error_log"); }

  // A raw queue (no driver) whose device is a file in the output folder.
  bool AddRawQueue(const char* name) {
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", name);
    const std::string device = "file://" + (m_dir / "out/") + name + ".plt";
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, device.c_str());
    ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
    ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/admin/"));
    return cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
  }

  // Every job the print system knows, finished ones included.
  std::vector<Job> Jobs() {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const kWanted[] = {"job-id", "job-name", "job-k-octets"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, kWanted);
    std::vector<Job> jobs;
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    Job job;
    for (ipp_attribute_t* a = ippFirstAttribute(response); a != nullptr; a = ippNextAttribute(response)) {
      const char* name = ippGetName(a);
      if (name == nullptr) {  // the end of one job's group
        if (job.id != 0) jobs.push_back(job);
        job = Job{};
        continue;
      }
      const std::string n = name;
      if (n == "job-id") job.id = ippGetInteger(a, 0);
      if (n == "job-name") job.name = ippGetString(a, 0, nullptr);
      if (n == "job-k-octets") job.kOctets = ippGetInteger(a, 0);
    }
    if (job.id != 0) jobs.push_back(job);
    ippDelete(response);
    return jobs;
  }

  // The document of a job as the print system received it.
  std::string Document(int job) const {
    char name[32];
    std::snprintf(name, sizeof name, "d%05d-001", job);
    return ReadFile(m_dir / (std::string("spool/") + name));
  }

 private:
  TempFolder m_dir;
  std::string m_socket;
  pid_t m_pid = 0;
  bool m_ready = false;
};

class RawPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
  }
  void TearDown() override {
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(true);
  }
  TempFolder m_files;
};

TEST_F(RawPrint, QueueNames) {
  struct Row {
    const char* name;
    bool ok;
  };
  const std::string longest(127, 'p'), tooLong(128, 'p');
  const Row rows[] = {
      {"Plotter", true},      {"HP_DesignJet-500", true}, {"plot;rm", true},  // no shell ever sees it
      {longest.c_str(), true}, {tooLong.c_str(), false},  {"", false},        {"Plotter A", false},
      {"a/b", false},          {"a\\b", false},           {"a#b", false},     {"a'b", false},
      {"a\"b", false},         {"tab\there", false},      {"bell\a", false},  {"del\x7f", false},
  };
  for (const Row& row : rows) EXPECT_EQ(IsPrinterQueueName(row.name), row.ok) << row.name;
  EXPECT_FALSE(IsPrinterQueueName(nullptr));
}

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
  char badName[256];
  std::snprintf(badName, sizeof badName, Text(58205).c_str(), "Plotter A");
  const Row rows[] = {
      {"no printer named", "", plot, "no printter selected, add plotter, Please"},
      {"no printer at all", nullptr, plot, "no printter selected, add plotter, Please"},
      {"file missing", "Plotter", m_files / "missing.plt", "print file not exist"},
      {"a folder is no plot file", "Plotter", m_files.Path(), "print file not exist"},
      {"name no queue can have", "Plotter A", plot, badName},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    MessageBoxHook::Reset();
    EXPECT_FALSE(SendFileToPrinter(row.printer, row.path.c_str(), "plot"));
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()), row.message);
  }
}

TEST_F(RawPrint, AFileArrivesAsOneRawJobByteForByte) {
  if (access(kCupsd, X_OK) != 0) GTEST_SKIP() << kCupsd << " is not installed (cups-daemon)";
  PrivateCupsd cupsd;
  ASSERT_TRUE(cupsd.Ready()) << kCupsd << " did not start: " << cupsd.Log();
  ASSERT_TRUE(cupsd.AddRawQueue("Plotter")) << cupsLastErrorString();

  // Every byte value, NULs and line ends among them, across several read chunks.
  std::string bytes;
  for (int i = 0; i < 150000; ++i) bytes.push_back(static_cast<char>((i * 7 + i / 256) & 0xFF));
  const std::string plot = m_files / "marker.plt";
  WriteFile(plot, bytes);
  ASSERT_TRUE(SendFileToPrinter("Plotter", plot.c_str(), "Marker M1")) << MessageBoxHook::LastText().GetString();
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);

  const std::vector<Job> jobs = cupsd.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, "Marker M1");
  EXPECT_EQ(jobs[0].kOctets, (150000 + 1023) / 1024);
  EXPECT_TRUE(cupsd.Document(jobs[0].id) == bytes) << "the document differs from the file";

  // Without a document name the job takes the file's name.
  ASSERT_TRUE(SendFileToPrinter("Plotter", plot.c_str(), nullptr));
  const std::vector<Job> two = cupsd.Jobs();
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[1].name, "marker.plt");
}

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
  EXPECT_FALSE(SendFileToPrinter("Cutter", plot.c_str(), "plot"));
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_FALSE(std::string(MessageBoxHook::LastText().GetString()).empty()) << "the print system's reason";
  EXPECT_TRUE(cupsd.Jobs().empty());
}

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
    CDevManager devices;
    for (const char* p : row.plotters) devices.m_userPlotters.emplace_back(p);
    EXPECT_EQ(ArePlotterQueuesInstalled(devices), row.installed);
  }
}

}  // namespace
