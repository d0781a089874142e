#include "base/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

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
template <class Step>
long Transfer(FILE* file, long n, Step step) {
  if (file == nullptr || n < 0) return -1;
  long done = 0;
  for (int attempt = 0; attempt < 11 && done < n; ++attempt)
    done += static_cast<long>(step(done, static_cast<size_t>(n - done)));
  if (done < n) return -1;
  return std::ftell(file);
}

// A new file beside `path` that no one else uses, created with the permissions
// of the file it will replace (or the usual ones for a new file).
FILE* CreateTempBeside(const char* path, CString& tempPath) {
  static std::atomic<unsigned> counter{0};
  struct stat old {};
  const bool replacing = ::stat(path, &old) == 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath.Format("%s.~%ld-%u", path, static_cast<long>(::getpid()), counter++);
    int fd = ::open(tempPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    if (replacing) (void)::fchmod(fd, old.st_mode & 07777);
    FILE* f = ::fdopen(fd, "wb");
    if (f != nullptr) return f;
    ::close(fd);
    ::unlink(tempPath);
    break;
  }
  tempPath.Empty();
  return nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------
// CFileStream

CFileStream::~CFileStream() { Drop(); }

// A stream holds one file: opening another closes what was open before, and an
// unfinished save is dropped.
void CFileStream::Drop() {
  if (!m_savePath.IsEmpty()) {
    DiscardSave();
  } else if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
  }
}

bool CFileStream::Open(const char* path, int type, bool report) {
  Drop();
  return OpenInto(m_file, path, type, report);
}

bool CFileStream::Close() {
  if (m_file == nullptr) return false;
  if (!m_savePath.IsEmpty()) {
    if (CommitSave()) return true;
    ReportLastError();
    return false;
  }
  return CloseReported(m_file);
}

long CFileStream::Read(void* buffer, long n) {
  char* out = static_cast<char*>(buffer);
  return Transfer(m_file, n, [&](long done, size_t left) {
    return std::fread(out + done, 1, left, m_file);
  });
}

long CFileStream::Write(const void* data, long n) {
  const char* in = static_cast<const char*>(data);
  long r = Transfer(m_file, n, [&](long done, size_t left) {
    return std::fwrite(in + done, 1, left, m_file);
  });
  if (r < 0) m_writeFailed = true;
  return r;
}

bool CFileStream::OpenSave(const char* path) {
  Drop();
  if (path == nullptr || *path == '\0') return false;
  m_file = CreateTempBeside(path, m_tempPath);
  if (m_file == nullptr) return false;
  m_savePath = path;
  m_writeFailed = false;
  return true;
}

bool CFileStream::CommitSave() {
  if (m_file == nullptr || m_savePath.IsEmpty()) return false;
  // The data must be on disk before the name points at it.
  bool ok = !m_writeFailed && std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0;
  ok = std::fclose(m_file) == 0 && ok;
  m_file = nullptr;
  if (ok) ok = std::rename(m_tempPath, m_savePath) == 0;
  const int err = errno;
  if (!ok) ::unlink(m_tempPath);
  m_savePath.Empty();
  m_tempPath.Empty();
  errno = err;
  return ok;
}

void CFileStream::DiscardSave() {
  if (m_savePath.IsEmpty()) return;
  if (m_file != nullptr) std::fclose(m_file);
  m_file = nullptr;
  ::unlink(m_tempPath);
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
