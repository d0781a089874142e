/*
 * Sends a job file to a port, one byte at a time, on a thread of its own. The owner opens the
 * port, then calls StartJob; Run reads the file whole, sends it through the virtual WriteBytes,
 * deletes it when all is out, closes the port and posts kJobEndedMessage. Stop, delete and pause
 * are flags that Run looks at between bytes, and m_written and m_total show its progress. The base
 * class writes to a plain descriptor with its own deadline, while the serial class uses m_port and
 * guards it with m_lock.
 */
#include "programs/lorn/PortWriter.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <new>

#include "platform/ui/Message.h"

namespace {

using Clock = std::chrono::steady_clock;

// Cut to whole milliseconds and never negative: 0.9 ms left gives 0, which WriteBytes takes as
// time run out.
int MsLeft(Clock::time_point end) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}

// The job whole, or false when it cannot be opened (`alloc` set when memory failed).
bool ReadJob(const char* path, std::vector<uint8_t>& bytes, bool* alloc) {
  *alloc = false;
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    try {
      bytes.assign(static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc&) {
      *alloc = true;
      ok = false;
    }
  }
  // Shrunk to what was really read, so that the job's size matches the bytes in hand.
  if (ok) bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  // A memory failure also returns true, so the caller has to test `alloc` besides the result.
  return ok || *alloc;
}

}  // namespace

const char* PortNoteText(PortNote note) {
  switch (note) {
    case PortNote::kPortNotOpened: return "Port can not be opened!";
    case PortNote::kFileNotOpened: return "File can not be opened!";
    case PortNote::kAllocFailed: return "alloc memory failed!";
    case PortNote::kWriteFailed: return "The plotter does not take the job: it is held.";
    case PortNote::kNone: break;
  }
  return "";
}

// ---- CPortWriter

CPortWriter::CPortWriter() = default;

CPortWriter::~CPortWriter() {
  // When this runs, a derived part is already destroyed and its overrides are out of reach. A
  // derived class whose thread uses its own members must therefore end the thread in its own
  // destructor.
  m_stop = 1;
  WaitForEnd(EndBound());
  if (m_thread != nullptr) {
    // A thread still running here would use a writer that is gone: wait it out.
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
  }
  CPortWriter::Close();
}

// The sum of one single-byte write, one pause step and the two closing sleeps, with 2000 ms to
// spare: the time a thread may need to end once m_stop is set.
DWORD CPortWriter::EndBound() const {
  return kWriteMsPerByte + kWriteConstantMs + m_timing.pauseStepMs + m_timing.afterDeleteMs + m_timing.afterJobMs +
         2000;
}

void CPortWriter::Note(PortNote note) {
  m_lastNote = static_cast<uint32_t>(note);
  // Posted, not sent: the send thread also comes through here and must not wait for the window.
  if (m_notify != nullptr) PostMessage(m_notify, kNoteMessage, static_cast<WPARAM>(note), 0);
}

bool CPortWriter::Open(const char* portName, const char* portsFile) {
  Close();
  const CString device = PortDevicePath(portName, portsFile);
  // O_NONBLOCK makes a FIFO without a reader fail at once instead of hanging the caller, and lets
  // WriteBytes keep its deadline. O_NOCTTY keeps a terminal device from becoming the program's
  // controlling terminal.
  int fd = device.IsEmpty() ? -1 : ::open(device, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)))) {
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) {
    Note(PortNote::kPortNotOpened);
    return false;
  }
  m_fd = fd;
  return true;
}

void CPortWriter::Close() {
  // A total of -1 stands for no job. Run saves both counters before closing because they are lost
  // here.
  m_total = -1;
  m_written = 0;
  m_jobPath.Empty();
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

bool CPortWriter::StartJob(const char* path, uint32_t resumeAt, bool paused) {
  if (m_thread != nullptr) {
    // A finished thread's handle is collected here; one still running makes the call fail and
    // leaves its job untouched.
    if (WaitForSingleObject(m_thread, 0) != WAIT_OBJECT_0) return false;
    CloseHandle(m_thread);
    m_thread = nullptr;
  }
  m_jobPath = path != nullptr ? path : "";
  m_resumeAt = resumeAt;
  m_delete = 0;
  m_pause = paused ? 1 : 0;
  m_stop = 0;
  m_held = 0;
  // All flags are set before the thread exists, so it cannot start on the last job's values, and
  // m_busy has no gap in which the writer looks idle.
  m_busy = 1;
  m_thread = CreateThread(nullptr, 0, &CPortWriter::ThreadEntry, this, 0, nullptr);
  if (m_thread == nullptr) {
    m_busy = 0;
    return false;
  }
  return true;
}

bool CPortWriter::WaitForEnd(DWORD ms) {
  if (m_thread == nullptr) return true;
  // On a time-out the handle is kept, so the wait can be repeated.
  if (WaitForSingleObject(m_thread, ms) != WAIT_OBJECT_0) return false;
  CloseHandle(m_thread);
  m_thread = nullptr;
  return true;
}

DWORD CPortWriter::ThreadEntry(void* self) {
  // A FIFO whose reader went answers with EPIPE, not with a signal that ends us.
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
  static_cast<CPortWriter*>(self)->Run();
  return 0;
}

CPortWriter::WriteResult CPortWriter::WriteBytes(const uint8_t* bytes, uint32_t count) {
  if (m_fd < 0) return WriteResult::kFailed;
  const Clock::time_point end =
      Clock::now() + std::chrono::milliseconds(kWriteMsPerByte * count + kWriteConstantMs);
  uint32_t done = 0;
  while (done < count) {
    const ssize_t r = ::write(m_fd, bytes + done, count - done);
    if (r > 0) {
      done += static_cast<uint32_t>(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    // EAGAIN, or a write that took nothing, goes on to wait in poll for the time left; other
    // errors end the write.
    if (r < 0 && errno != EAGAIN) return WriteResult::kFailed;
    const int wait = MsLeft(end);
    if (wait == 0) break;
    pollfd p{m_fd, POLLOUT, 0};
    const int ready = ::poll(&p, 1, wait);
    if (ready < 0 && errno != EINTR) return WriteResult::kFailed;
    if (ready > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return WriteResult::kFailed;
  }
  // After a time-out the bytes that did go are still counted, so a retry or a resume starts behind
  // them.
  m_written += done;
  return done == count ? WriteResult::kWritten : WriteResult::kTimedOut;
}

void CPortWriter::Run() {
  const CString path = m_jobPath;
  std::vector<uint8_t> job;
  bool alloc = false;
  if (path.IsEmpty() || !ReadJob(path, job, &alloc) || alloc) {
    if (!path.IsEmpty()) Note(alloc ? PortNote::kAllocFailed : PortNote::kFileNotOpened);
    Close();
    m_busy = 0;
    if (m_notify != nullptr) PostMessage(m_notify, kJobEndedMessage, reinterpret_cast<WPARAM>(this), 0);
    return;
  }
  // The total is -1 while the count is reset, so the new total is not paired with the last job's
  // count.
  m_total = -1;
  m_written = 0;
  m_total = static_cast<int32_t>(job.size());
  // With 500 bytes and a resume point of 120, sending starts at job[120] and 380 bytes follow. A
  // point past the end is ignored and the count stays 0.
  if (m_resumeAt <= job.size()) m_written = m_resumeAt;

  bool deleted = false;
  const auto total = static_cast<uint32_t>(job.size());
  while (m_written < total) {
    // Stop comes before delete and delete before pause, so a paused job can still be stopped or
    // deleted. A stopped job's file stays in the folder.
    if (m_stop != 0) {
      PurgeOutput();
      break;
    }
    if (m_delete != 0) {
      PurgeOutput();
      ::unlink(path);
      deleted = true;
      Sleep(m_timing.afterDeleteMs);
      break;
    }
    if (m_pause != 0) {
      Sleep(m_timing.pauseStepMs);
      continue;
    }
    // WriteBytes itself moves m_written on, and the loop depends on that. After a time-out with
    // nothing written the same index is tried again.
    const WriteResult r = WriteBytes(&job[m_written], 1);
    if (r == WriteResult::kWritten || (r == WriteResult::kTimedOut && RetryOnTimeout())) continue;
    // The port refused the byte (a parallel write that ran out of time, a line that
    // hung up): the job is held where it stopped, never sent again from its start.
    m_held = 1;
    Note(PortNote::kWriteFailed);
    break;
  }
  // An empty file skips the loop with 0 == 0 and is deleted here as done.
  if (!deleted && m_held == 0 && m_stop == 0 && m_written == total) ::unlink(path);
  // The counters stay for the view until the next job: a held job resumes from them.
  const int32_t keptTotal = m_total;
  const uint32_t keptWritten = m_written;
  Close();
  if (m_held != 0) {
    m_total = keptTotal;
    m_written = keptWritten;
  }
  Sleep(m_timing.afterJobMs);
  // Cleared before the message is posted, so its receiver finds the writer idle. The thread may
  // still need a moment to end, which WaitForEnd covers.
  m_busy = 0;
  if (m_notify != nullptr) PostMessage(m_notify, kJobEndedMessage, reinterpret_cast<WPARAM>(this), 0);
}

// ---- CSerialPortWriter

CSerialPortWriter::~CSerialPortWriter() {
  // The thread calls this class's WriteBytes and PurgeOutput, so it must be over before m_port and
  // m_lock are destroyed.
  m_stop = 1;
  WaitForEnd(INFINITE);
  CSerialPortWriter::Close();
}

bool CSerialPortWriter::Open(const char* portName, const char* portsFile, int baudRate, int dataBits,
                             int stopBits, int parity, int flow) {
  // Close takes the lock again inside this one, so m_lock has to be of a kind that one thread can
  // take twice.
  CSingleLock hold(&m_lock, true);
  Close();
  const CString device = PortDevicePath(portName, portsFile);
  if (device.IsEmpty() || !m_port.Open(device, true)) {
    Note(PortNote::kPortNotOpened);
    return false;
  }
  // The driver's queue sizes have no termios form: the kernel keeps its own. Only the
  // input is dropped: the last job's tail may still be on its way to the plotter.
  if (!m_port.PurgeInput()) {
    m_port.Close();
    return false;
  }
  m_port.SetEventMask(EV_RXCHAR | EV_TXEMPTY | EV_CTS | EV_RLSD | EV_BREAK | EV_ERR);
  COMMTIMEOUTS t;
  // MAXDWORD with two zeros makes reads return at once with whatever has arrived. The write limit
  // follows the base class's formula, a time per byte plus a constant.
  t.ReadIntervalTimeout = MAXDWORD;
  t.ReadTotalTimeoutMultiplier = 0;
  t.ReadTotalTimeoutConstant = 0;
  t.WriteTotalTimeoutMultiplier = kWriteMsPerByte;
  t.WriteTotalTimeoutConstant = kWriteConstantMs;
  if (!m_port.SetTimeouts(t)) {
    m_port.Close();
    return false;
  }
  SerialSettings s;  // "9600, n, 8, 1" first, then the record's values
  s.baudRate = baudRate;
  s.byteSize = dataBits;
  s.stopBits = stopBits;
  s.parity = parity;
  // Flow codes other than 1, 2 and 3 keep the default of SerialSettings.
  if (flow == 1 || flow == 3) s.flow = SerialFlow::kHardware;
  else if (flow == 2) s.flow = SerialFlow::kXonXoff;
  if (!m_port.Configure(s)) {
    m_port.Close();
    return false;
  }
  m_applied = s;
  return true;
}

void CSerialPortWriter::Close() {
  // WriteBytes holds the same lock for a whole write, so closing from another thread waits until
  // the byte in progress is done.
  CSingleLock hold(&m_lock, true);
  CPortWriter::Close();
  m_port.Close();
}

void CSerialPortWriter::PurgeOutput() {
  CSingleLock hold(&m_lock, true);
  m_port.Purge();
}

CPortWriter::WriteResult CSerialPortWriter::WriteBytes(const uint8_t* bytes, uint32_t count) {
  CSingleLock hold(&m_lock, true);
  DWORD done = 0;
  const bool ok = m_port.Write(bytes, count, &done);
  // Counted before the result is looked at, so bytes that went out ahead of a failure are not sent
  // again on resume.
  m_written += done;
  if (!ok) return WriteResult::kFailed;
  return done == count ? WriteResult::kWritten : WriteResult::kTimedOut;
}
