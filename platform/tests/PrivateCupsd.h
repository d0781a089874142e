// A print system of a test's own: a private cupsd (own configuration folder, a local
// socket only) with raw queues whose device writes each job's bytes to a file, and the
// print system's job list and spooled documents to read back what arrived. The
// print system's client library is pointed at it while the object lives.
#pragma once
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/tests/TempFolder.h"

extern char** environ;

namespace cupstest {

inline constexpr const char* kCupsd = "/usr/sbin/cupsd";


inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Job {
  int id = 0;
  std::string name;
  int kOctets = 0;
  int copies = 0;  // 0: the job did not say
};

// The device of the test queues: a backend that writes what the print system hands
// it (the spooled file, or its standard input) to the file its device URI names. A
// raw queue on a file: device runs no process at all (no filter, no backend), so the
// print system marks the job completed and writes nothing.
inline constexpr const char* kFileBackend =
    "#!/bin/sh\n"
    "# Without arguments a backend lists the devices it finds: none.\n"
    "[ \"$#\" -eq 0 ] && exit 0\n"
    "out=${DEVICE_URI#testfile:}\n"
    "if [ \"$#\" -ge 6 ]; then cat -- \"$6\" > \"$out\"; else cat > \"$out\"; fi\n";
// The print system starts its backends through this helper of its own.
inline constexpr const char* kCupsExec = "/usr/lib/cups/daemon/cups-exec";

// A cupsd of the test's own, listening on a socket in its temporary folder, which
// keeps every job's document after the job ends and whose queues write to files in
// its "out" folder. The library is pointed at it for the test's span.
class PrivateCupsd {
 public:
  PrivateCupsd() {
    const std::string root = m_dir.Path();
    for (const char* sub : {"spool", "tmp", "cache", "state", "out", "bin/backend", "bin/daemon"})
      std::filesystem::create_directories(m_dir / sub);
    // Backends must not be writable by others; owner-only ones run as the owner.
    WriteFile(m_dir / "bin/backend/testfile", kFileBackend);
    std::filesystem::permissions(m_dir / "bin/backend/testfile", std::filesystem::perms::owner_all);
    std::error_code linked;
    std::filesystem::create_symlink(kCupsExec, m_dir / "bin/daemon/cups-exec", linked);
    m_socket = root + "/cups.sock";
    WriteFile(m_dir / "cupsd.conf",
              "Listen " + m_socket + "\nLogLevel warn\nBrowsing No\nWebInterface No\nPreserveJobFiles Yes\n"
              "DefaultAuthType None\n<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n"
              "<Location />\nOrder allow,deny\nAllow all\n</Location>\n");
    WriteFile(m_dir / "cups-files.conf", "ServerRoot " + root + "\nServerBin " + root + "/bin\nRequestRoot " + root +
                                             "/spool\nTempDir " + root +
                                             "/tmp\nCacheDir " + root + "/cache\nStateDir " + root +
                                             "/state\nErrorLog " + root + "/error_log\nAccessLog " + root +
                                             "/access_log\nPageLog " + root + "/page_log\n");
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
    // Waits up to a minute: a loaded machine (tests run at twice the cores) can take
    // far longer than the usual fraction of a second to start it.
    for (int i = 0; i < 600 && !m_ready; ++i) {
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

  // A raw queue (no driver) whose device writes the file Output(name).
  bool AddRawQueue(const char* name) {
    char uri[1024];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", name);
    const std::string device = "testfile:" + Output(name);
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
    static const char* const kWanted[] = {"job-id", "job-name", "job-k-octets", "copies"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 4, nullptr, kWanted);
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
      if (n == "copies") job.copies = ippGetInteger(a, 0);
    }
    if (job.id != 0) jobs.push_back(job);
    ippDelete(response);
    return jobs;
  }

  std::string Output(const std::string& queue) const { return m_dir / ("out/" + queue + ".plt"); }

  // What the queue's device wrote once the job has left the print system (completed,
  // or stopped, cancelled or aborted: then the test sees what little arrived); the
  // job's last state in *state.
  std::string DeviceBytes(int job, const std::string& queue, int* state) {
    *state = 0;
    for (int i = 0; i < 1200; ++i) {  // a minute at most, for a loaded machine
      ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
      ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
      ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
      ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
      ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
      if (ipp_attribute_t* a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) *state = ippGetInteger(a, 0);
      ippDelete(response);
      if (*state == IPP_JSTATE_STOPPED || *state >= IPP_JSTATE_CANCELED) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::filesystem::exists(Output(queue)) ? ReadFile(Output(queue)) : "<no output>";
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

}  // namespace cupstest
