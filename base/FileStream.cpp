#include "base/FileStream.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "base/ParFile.h"
#include "platform/sys/Files.h"

namespace {
// The C run-time modes of the open types; the text modes are the same on Linux,
// where line ends are never translated.
const char* const kModes[] = {"rb", "wb", "ab", "r+b", "w+b"};
constexpr int kModeCount = 5;

// Types 0 and 3 need the file to exist: a fixed name written in another case is
// found by its case-insensitive match.
FILE* OpenType(const char* path, int type) {
  if (path == nullptr || type < 0 || type >= kModeCount) return nullptr;
  FILE* f = type == 0 || type == 3 ? std::fopen(ResolvePathNoCase(path), kModes[type])
                                   : std::fopen(path, kModes[type]);
  // A folder opens for reading here but is no file: refuse it at the open, as
  // the system's callers expect, rather than at the first read.
  struct stat st {};
  if (f != nullptr && ::fstat(::fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(f);
    errno = EISDIR;
    return nullptr;
  }
  return f;
}

// Opens `path` by type into `file` (null when the type is unknown or the open
// fails, with the error box when `report`); true when open.
bool OpenInto(FILE*& file, const char* path, int type, bool report) {
  file = OpenType(path, type);
  if (file == nullptr && report && type >= 0 && type < kModeCount) ReportLastError();
  return file != nullptr;
}

// fclose releases the handle even when flushing fails, so a stream cannot stay
// open after a failed close; the failure is still reported.
bool CloseReported(FILE*& file) {
  const int r = std::fclose(file);
  file = nullptr;
  if (r != 0) ReportLastError();
  return r == 0;
}

// A short transfer (a signal, a slow device) is retried; 11 attempts in all.
// The position after the transfer, or -1.
template <class Step>
long Transfer(FILE* file, long n, Step step) {
  if (file == nullptr || n < 0) return -1;
  long done = 0;
  for (int attempt = 0; attempt < 11 && done < n; ++attempt)
    done += static_cast<long>(step(done, static_cast<size_t>(n - done)));
  if (done < n) return -1;
  return std::ftell(file);
}

// The whole of a file just opened into `bytes`, read from the start straight from
// its descriptor into the vector: no stdio buffer and no chunk copied on. A file
// that grows while it is read, or whose size the system does not know (a pipe), is
// read to its end all the same.
bool ReadWholeFd(int fd, std::vector<uint8_t>& bytes) {
  constexpr size_t kStep = 1 << 16;
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  bytes.clear();
  bytes.resize(st.st_size > 0 ? static_cast<size_t>(st.st_size) : kStep);
  size_t done = 0;
  for (;;) {
    // Once the vector is full, a small read tells the end from a file that grew.
    uint8_t probe[4096];
    const bool full = done == bytes.size();
    const ssize_t got = full ? ::read(fd, probe, sizeof probe) : ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      bytes.resize(done);
      return got == 0;
    }
    if (full) {
      bytes.resize(done + std::max(kStep, done / 2));
      std::memcpy(bytes.data() + done, probe, static_cast<size_t>(got));
    }
    done += static_cast<size_t>(got);
  }
}

// ---- files mapped for reading, and a file cut short while it is read
// A read stream maps its file and parses the system's cached pages in place. Our
// own saves replace a file by a rename, so the mapped bytes stay; but another
// program may truncate the file in place, and its pages past the new end then
// fault (SIGBUS) when the parse reaches them. The handler below lays zero pages
// over the rest of that mapping and marks the stream's bytes lost: the read goes
// on, its reader refuses what it read from then on as damaged, and the program
// lives. The live mappings sit in a fixed table of atomics, which is all the
// handler reads.

struct MappedSpan {
  std::atomic<bool> taken{false};
  std::atomic<uintptr_t> begin{0};  // 0 while the slot is being filled or emptied
  std::atomic<size_t> size{0};      // whole pages
  std::atomic<bool> lost{false};
};
constexpr int kMaxMappedSpans = 64;
MappedSpan g_mappedSpans[kMaxMappedSpans];
size_t g_pageSize = 4096;
struct sigaction g_previousBusAction {};

static_assert(std::atomic<uintptr_t>::is_always_lock_free && std::atomic<size_t>::is_always_lock_free &&
                  std::atomic<bool>::is_always_lock_free,
              "the fault handler reads these atomics");

// A fault the handler does not own goes on as it would have without it.
void PassBusError(int signal, siginfo_t* info, void* context) {
  const struct sigaction& previous = g_previousBusAction;
  if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
    previous.sa_sigaction(signal, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
    previous.sa_handler(signal);
    return;
  }
  // The default action (a fault cannot be ignored): restored, and the signal
  // raised again, so that it ends the program once this handler returns.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

// Only async-signal-safe work: atomic loads and stores, mmap, sigaction, raise.
void OnBusError(int signal, siginfo_t* info, void* context) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (MappedSpan& span : g_mappedSpans) {
    const uintptr_t begin = span.begin.load(std::memory_order_acquire);
    if (begin == 0 || at < begin) continue;
    const size_t size = span.size.load(std::memory_order_relaxed);
    if (at - begin >= size) continue;
    const uintptr_t page = at & ~static_cast<uintptr_t>(g_pageSize - 1);
    void* zeros = ::mmap(reinterpret_cast<void*>(page), begin + size - page, PROT_READ,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros == MAP_FAILED) break;
    span.lost.store(true, std::memory_order_relaxed);
    return;  // the faulting read runs again, now over zeros
  }
  PassBusError(signal, info, context);
}

void InstallBusHandler() {
  const long page = ::sysconf(_SC_PAGESIZE);
  if (page > 0) g_pageSize = static_cast<size_t>(page);
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGBUS, &action, &g_previousBusAction);
}

// The slot of a new mapping of `size` bytes at `data`, its lost flag cleared; -1
// when every slot is taken.
int TakeMappedSpan(const uint8_t* data, size_t size) {
  static std::once_flag installed;
  std::call_once(installed, InstallBusHandler);
  for (int i = 0; i < kMaxMappedSpans; ++i) {
    MappedSpan& span = g_mappedSpans[i];
    bool free = false;
    if (!span.taken.compare_exchange_strong(free, true, std::memory_order_acq_rel)) continue;
    span.lost.store(false, std::memory_order_relaxed);
    span.size.store((size + g_pageSize - 1) & ~(g_pageSize - 1), std::memory_order_relaxed);
    span.begin.store(reinterpret_cast<uintptr_t>(data), std::memory_order_release);
    return i;
  }
  return -1;
}

void GiveBackMappedSpan(int slot) {
  MappedSpan& span = g_mappedSpans[slot];
  span.begin.store(0, std::memory_order_release);
  span.taken.store(false, std::memory_order_release);
}

// A regular file of `size` bytes mapped read-only, or null when it cannot be. Its
// pages come from the system's file cache as the parse reaches them, so a load
// holds no copy of the file.
const uint8_t* MapWhole(int fd, size_t size) {
  void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (p == MAP_FAILED) return nullptr;
  return static_cast<const uint8_t*>(p);
}

// Writes all of `data` to `fd`, resuming after short writes and signals.
bool WriteAll(int fd, const uint8_t* data, size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// A new file beside `path` that no one else uses, created with the permissions
// of the file it will replace (or the usual ones for a new file); its descriptor.
std::atomic<unsigned> g_tempCounter{0};

// The next name "<path>.~<pid>-<n>" for a file of this process beside `path`.
void NameBeside(const char* path, CString& name) {
  name.Format("%s.~%ld-%u", path, static_cast<long>(::getpid()), g_tempCounter++);
}

int CreateTempBeside(const char* path, CString& tempPath) {
  struct stat old {};
  const bool replacing = ::stat(path, &old) == 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    NameBeside(path, tempPath);
    const int fd = ::open(tempPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    if (replacing) (void)::fchmod(fd, old.st_mode & 07777);
    return fd;
  }
  tempPath.Empty();
  return -1;
}

// Keeps the file at `path` under a second name beside it, so that it can be put
// back after `path` was replaced: *keep receives that name, or stays empty when
// there is no file at `path`. A hard link where the file system has them, else a
// copy. False, with nothing left behind, when the file could not be kept.
bool KeepPrevious(const char* path, CString& keep) {
  keep.Empty();
  for (int attempt = 0; attempt < 100; ++attempt) {
    NameBeside(path, keep);
    if (::link(path, keep) == 0) return true;
    if (errno != EEXIST) break;
  }
  const int in = ::open(path, O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    const bool none = errno == ENOENT;
    keep.Empty();
    return none;
  }
  const int out = CreateTempBeside(path, keep);
  bool ok = out >= 0;
  uint8_t buffer[65536];
  while (ok) {
    const ssize_t r = ::read(in, buffer, sizeof buffer);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      ok = r == 0;
      break;
    }
    ok = WriteAll(out, buffer, static_cast<size_t>(r));
  }
  ::close(in);
  if (out >= 0) ok = ::close(out) == 0 && ok;
  if (!ok) {
    const int err = errno;
    if (!keep.IsEmpty()) ::unlink(keep);
    keep.Empty();
    errno = err;
  }
  return ok;
}

// Starts writing a file's dirty pages to disk without waiting for them, so that
// the flush of another file can take these along. Only a hint: nothing is lost
// where it is not supported.
void StartWriteBack(int fd) {
#ifdef SYNC_FILE_RANGE_WRITE
  (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
  (void)fd;
#endif
}

// The process id in a temporary's name "<name>.~<pid>-<n>" after the prefix
// "<name>.~"; 0 when the rest is not of that form.
long TempOwner(const char* rest) {
  char* end = nullptr;
  const long pid = std::strtol(rest, &end, 10);
  if (end == rest || *end != '-' || pid <= 0) return 0;
  const char* n = end + 1;
  if (*n == '\0') return 0;
  for (; *n != '\0'; ++n)
    if (*n < '0' || *n > '9') return 0;
  return pid;
}
}  // namespace

int RemoveStaleSaveTemporaries(const char* path) {
  if (path == nullptr || *path == '\0') return 0;
  const char* slash = std::strrchr(path, '/');
  const std::string folder = slash == nullptr ? "." : std::string(path, static_cast<size_t>(slash - path + 1));
  const std::string prefix = std::string(slash == nullptr ? path : slash + 1) + ".~";
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    const long pid = TempOwner(entry->d_name + prefix.size());
    // A process that still runs may be saving right now; only orphans go.
    if (pid == 0 || pid == static_cast<long>(::getpid())) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const std::string stale = (slash == nullptr ? std::string() : folder) + entry->d_name;
    if (::unlink(stale.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

// ---------------------------------------------------------------------------
// CFileStream

CFileStream::~CFileStream() { Drop(); }

// A stream holds one file: opening another closes what was open before, and an
// unfinished save is dropped.
void CFileStream::Drop() {
  if (m_saving) {
    DiscardSave();
  } else if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
  }
  m_reading = false;
  if (m_mapped != nullptr) {
    GiveBackMappedSpan(m_mappedSlot);
    ::munmap(const_cast<uint8_t*>(m_mapped), m_mappedSize);
    ::close(m_mappedFd);
  }
  m_mapped = nullptr;
  m_mappedSize = 0;
  m_mappedSlot = -1;
  m_mappedFd = -1;
  m_bytes.clear();
  m_bytes.shrink_to_fit();
  m_reader = CByteReader();
  m_versions = CStreamVersions();
}

bool CFileStream::Open(const char* path, int type, bool report) {
  Drop();
  if (!OpenInto(m_file, path, type, report)) return false;
  if (type != 0) return true;
  // Mapped, or else read whole, once: the readers then parse from memory and never
  // ask the system.
  struct stat st {};
  const int fd = ::fileno(m_file);
  const bool mappable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
  if (mappable && MapFile(fd, static_cast<size_t>(st.st_size))) return true;
  const bool ok = ReadWholeFd(fd, m_bytes);
  const int err = errno;
  std::fclose(m_file);
  m_file = nullptr;
  if (!ok) {
    m_bytes.clear();
    errno = err;
    if (report) ReportLastError();
    return false;
  }
  m_reader = CByteReader(m_bytes);
  m_reading = true;
  return true;
}

// Kept open while mapped: the descriptor tells whether the file was cut short.
bool CFileStream::MapFile(int fd, size_t size) {
  const uint8_t* mapped = MapWhole(fd, size);
  if (mapped == nullptr) return false;
  const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  const int slot = kept >= 0 ? TakeMappedSpan(mapped, size) : -1;
  if (slot < 0) {
    if (kept >= 0) ::close(kept);
    ::munmap(const_cast<uint8_t*>(mapped), size);
    return false;
  }
  std::fclose(m_file);
  m_file = nullptr;
  m_mapped = mapped;
  m_mappedSize = size;
  m_mappedSlot = slot;
  m_mappedFd = kept;
  m_reader = CByteReader(m_mapped, m_mappedSize);
  m_reader.WatchForLoss(&g_mappedSpans[slot].lost);
  m_reading = true;
  return true;
}

bool CFileStream::ReadIntact() {
  if (m_mapped == nullptr) return true;
  // A cut inside the last page raises no fault: its tail simply reads as zeros.
  struct stat st {};
  const bool shorter = ::fstat(m_mappedFd, &st) != 0 || st.st_size < 0 ||
                       static_cast<size_t>(st.st_size) < m_mappedSize;
  if (!shorter && !g_mappedSpans[m_mappedSlot].lost.load(std::memory_order_relaxed)) return true;
  m_reader.Damaged("file cut short while it was read", __LINE__, static_cast<uint64_t>(m_mappedSize));
  return false;
}

std::vector<uint8_t> CFileStream::TakeBytes() {
  std::vector<uint8_t> bytes;
  if (m_mapped != nullptr) {
    // Read from the descriptor rather than copied from the pages: the caller gets
    // the file as it is, as a read stream that is not mapped would give it.
    if (::lseek(m_mappedFd, 0, SEEK_SET) != 0 || !ReadWholeFd(m_mappedFd, bytes)) bytes.clear();
  } else if (m_reading) {
    bytes.swap(m_bytes);
  }
  Drop();
  return bytes;
}

bool CFileStream::OpenBytes(const void* data, size_t size) {
  Drop();
  const auto* p = static_cast<const uint8_t*>(data);
  if (size > 0) m_bytes.assign(p, p + size);
  m_reader = CByteReader(m_bytes);
  m_reading = true;
  return true;
}

bool CFileStream::OpenMemory() {
  Drop();
  m_saving = true;
  m_memoryOnly = true;
  m_writeFailed = false;
  m_out.Clear();
  return true;
}

bool CFileStream::Close() {
  if (m_memoryOnly) {
    Drop();
    return true;
  }
  if (m_saving) {
    if (CommitSave()) return true;
    ReportLastError();
    return false;
  }
  if (m_reading) {
    Drop();
    return true;
  }
  if (m_file == nullptr) return false;
  return CloseReported(m_file);
}

long CFileStream::Read(void* buffer, long n) {
  if (m_reading) {
    if (n < 0 || !m_reader.ReadBytes(buffer, static_cast<size_t>(n))) return -1;
    return static_cast<long>(m_reader.Offset());
  }
  char* out = static_cast<char*>(buffer);
  return Transfer(m_file, n, [&](long done, size_t left) {
    return std::fread(out + done, 1, left, m_file);
  });
}

size_t CFileStream::ReadUpTo(void* buffer, size_t n) {
  if (m_reading) {
    const size_t take = std::min(n, m_reader.Remaining());
    return m_reader.ReadBytes(buffer, take) ? take : 0;
  }
  return m_file != nullptr ? std::fread(buffer, 1, n, m_file) : 0;
}

long CFileStream::Write(const void* data, long n) {
  if (m_saving) {
    if (n < 0) {
      m_writeFailed = true;
      return -1;
    }
    m_out.WriteBytes(data, static_cast<size_t>(n));
    if (n > 0) m_flushed = false;
    return static_cast<long>(m_writtenThrough + m_out.Size());
  }
  const char* in = static_cast<const char*>(data);
  long r = Transfer(m_file, n, [&](long done, size_t left) {
    return std::fwrite(in + done, 1, left, m_file);
  });
  if (r < 0) m_writeFailed = true;
  return r;
}

long CFileStream::BytesRemaining() const {
  if (m_reading) return static_cast<long>(m_reader.Remaining());
  if (m_file == nullptr) return -1;
  const long pos = std::ftell(m_file);
  if (pos < 0) return -1;
  struct stat st {};
  if (::fstat(::fileno(m_file), &st) != 0) return -1;
  // Meant for reading: bytes still buffered for writing are not on disk yet.
  return st.st_size > pos ? static_cast<long>(st.st_size - pos) : 0;
}

bool CFileStream::OpenSave(const char* path) {
  Drop();
  if (path == nullptr || *path == '\0') return false;
  RemoveStaleSaveTemporaries(path);
  // The temporary is made now, so a save that cannot be made fails at the open.
  m_tempFd = CreateTempBeside(path, m_tempPath);
  if (m_tempFd < 0) return false;
  m_savePath = path;
  m_saving = true;
  m_writeFailed = false;
  m_flushed = false;
  m_writtenThrough = 0;
  m_out.Clear();
  return true;
}

bool CFileStream::WriteThrough(const void* data, size_t n) {
  if (!m_saving || m_memoryOnly || m_tempFd < 0) return false;
  if (m_writeFailed) return false;
  // What the stream holds goes first, so the bytes stay in the order written.
  if (m_out.Size() > 0) {
    m_writeFailed = !WriteAll(m_tempFd, m_out.Data(), m_out.Size());
    m_writtenThrough += m_out.Size();
    m_out.Clear();
    m_flushed = false;
  }
  if (!m_writeFailed && n > 0) {
    m_writeFailed = !WriteAll(m_tempFd, static_cast<const uint8_t*>(data), n);
    m_writtenThrough += n;
    m_flushed = false;
  }
  return !m_writeFailed;
}

bool CFileStream::FlushSave() {
  if (!WriteThrough(nullptr, 0)) return false;
  // The data must be on disk before the name points at it.
  if (!m_flushed && ::fsync(m_tempFd) != 0) m_writeFailed = true;
  m_flushed = !m_writeFailed;
  return m_flushed;
}

bool CFileStream::CommitSave() {
  CFileStream* self = this;
  return CommitSaves(&self, 1);
}

bool CFileStream::CommitSaves(CFileStream* const* saves, size_t n, size_t* failed) {
  size_t bad = n;
  const auto fail = [&](size_t i) {
    if (bad == n) bad = i;
  };
  for (size_t i = 0; i < n; ++i)
    if (saves[i] == nullptr || !saves[i]->m_saving || saves[i]->m_memoryOnly) {
      // Not a save to a file: nothing is committed, and the others stay as they are.
      if (failed != nullptr) *failed = i;
      return false;
    }
  // Every temporary written, and its writing to disk started, before the first
  // flush waits: that flush can then carry the others' data too.
  for (size_t i = 0; i < n && bad == n; ++i) {
    if (!saves[i]->WriteThrough(nullptr, 0))
      fail(i);
    else if (n > 1 && !saves[i]->m_flushed)
      StartWriteBack(saves[i]->m_tempFd);
  }
  for (size_t i = 0; i < n && bad == n; ++i)
    if (!saves[i]->FlushSave()) fail(i);
  for (size_t i = 0; i < n; ++i) {
    if (saves[i]->m_tempFd >= 0 && ::close(saves[i]->m_tempFd) != 0) fail(i);
    saves[i]->m_tempFd = -1;
  }
  // Each name in turn; a file replaced before a later failure is put back from
  // the name it was kept under (the last one replaced needs none).
  std::vector<CString> keeps(n);
  size_t renamed = 0;
  while (bad == n && renamed < n) {
    CFileStream* s = saves[renamed];
    if (renamed + 1 < n && !KeepPrevious(s->m_savePath, keeps[renamed])) {
      fail(renamed);
      break;
    }
    if (std::rename(s->m_tempPath, s->m_savePath) != 0) {
      fail(renamed);
      break;
    }
    ++renamed;
  }
  const int err = errno;
  if (bad != n) {
    for (size_t i = 0; i < renamed; ++i) {
      if (keeps[i].IsEmpty()) {
        ::unlink(saves[i]->m_savePath);  // it was a new file
      } else {
        // Should even this fail, the previous file stays under its kept name.
        (void)std::rename(keeps[i], saves[i]->m_savePath);
        keeps[i].Empty();
      }
    }
  }
  for (CString& keep : keeps)
    if (!keep.IsEmpty()) ::unlink(keep);
  for (size_t i = 0; i < n; ++i) {
    CFileStream* s = saves[i];
    if (bad != n && i >= renamed) ::unlink(s->m_tempPath);  // the ones renamed have none
    s->m_saving = false;
    s->m_flushed = false;
    s->m_writtenThrough = 0;
    s->m_out = CByteWriter();
    s->m_savePath.Empty();
    s->m_tempPath.Empty();
  }
  if (failed != nullptr) *failed = bad;
  errno = err;
  return bad == n;
}

void CFileStream::DiscardSave() {
  if (!m_saving) return;
  if (m_tempFd >= 0) ::close(m_tempFd);
  m_tempFd = -1;
  if (!m_tempPath.IsEmpty()) ::unlink(m_tempPath);
  m_saving = false;
  m_memoryOnly = false;
  m_flushed = false;
  m_writtenThrough = 0;
  m_out = CByteWriter();
  m_savePath.Empty();
  m_tempPath.Empty();
}

// ---------------------------------------------------------------------------
// CTextFileStream

CTextFileStream::~CTextFileStream() {
  if (m_file != nullptr) std::fclose(m_file);
}

bool CTextFileStream::Open(const char* path, int type) {
  if (m_file != nullptr) std::fclose(m_file);
  return OpenInto(m_file, path, type, true);
}

bool CTextFileStream::Close() {
  if (m_file == nullptr) return false;
  return CloseReported(m_file);
}

bool CTextFileStream::ReadLine(CString& line) {
  if (m_file == nullptr) return false;
  char* buf = nullptr;
  size_t cap = 0;
  // The whole line, however long: a long line is never split into several.
  const ssize_t got = ::getline(&buf, &cap, m_file);
  if (got < 0) {
    const bool failed = std::ferror(m_file) != 0;
    std::free(buf);
    if (failed) ReportLastError();
    return false;
  }
  ssize_t len = got;
  if (len > INT32_MAX) {  // beyond what a string holds: refused, never cut
    std::free(buf);
    return false;
  }
  if (len > 0 && buf[len - 1] == '\n') {
    --len;
    if (len > 0 && buf[len - 1] == '\r') --len;  // written on Windows
  }
  line = CString(buf, static_cast<int>(len));
  std::free(buf);
  return true;
}

bool CTextFileStream::WriteLine(const char* text) {
  if (m_file == nullptr) return false;
  if (std::fputs(text != nullptr ? text : "", m_file) == EOF || std::fputc('\n', m_file) == EOF) {
    ReportLastError();
    return false;
  }
  return true;
}
