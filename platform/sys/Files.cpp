/*
 * Carries out file operations through POSIX calls, turning each path it is given into '/' form
 * with Native before use. CopyFile and WriteFileAtomic never write into the target itself: they
 * fill a temporary file in the target's folder, and PlaceTemp closes it and renames it into place.
 * MoveFileEx tries a plain rename first and falls back on CopyFile plus a delete across devices.
 * Failures travel in errno, so clean-up after an error runs under KeepErrno. ListFolder filters
 * names through MatchFileName, which compares whole characters and not bytes.
 */
#include "platform/sys/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A byte that starts a double-byte character of the Chinese code page.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

std::string Native(const char* path) { return NormalizeSeparators(path).Str(); }

// Clean-up calls must not overwrite the error that made an operation fail.
class KeepErrno {
 public:
  // Declare it after the failing call and before the first clean-up call; the saved value comes
  // back when the scope ends.
  KeepErrno() : m_saved(errno) {}
  ~KeepErrno() { errno = m_saved; }

 private:
  int m_saved;
};

bool Stat(const std::string& path, struct stat& st) { return ::stat(path.c_str(), &st) == 0; }

// Uses lstat, so a link whose target is gone still counts as existing; Stat follows links and
// would report it as absent.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// "a/b.txt" gives "a", "/b.txt" gives "/", and a bare "b.txt" gives ".", so the result can always
// be opened or prefixed to a name.
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Opens a new, uniquely named file in the folder of `target`; the umask applies as
// for any new file. Returns the descriptor, or -1.
int OpenTempBeside(const std::string& target, std::string& tempPath) {
  // Shared by all threads: together with the process id it keeps names apart inside one process.
  static std::atomic<unsigned> counter{0};
  const std::string folder = FolderOf(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "/.vk%ld-%u.tmp", static_cast<long>(::getpid()),
                  counter.fetch_add(1));
    tempPath = folder + name;
    // O_EXCL makes open fail on a name already taken, such as a leftover file, instead of reusing
    // it; the loop then tries the next number. Any other error ends the attempts at once.
    int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // A write may take fewer bytes than asked: if 4 of 10 go out, the next turn writes the
    // remaining 6 from data + 4. EINTR means nothing was written, so the same range is tried
    // again.
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool CopyContents(int in, int out) {
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (!WriteAll(out, buffer, static_cast<size_t>(n))) return false;
  }
}

// Renames `from` to `to`; without `replace` an existing `to` makes it fail (EEXIST).
bool RenameTo(const std::string& from, const std::string& to, bool replace) {
  if (replace) return ::rename(from.c_str(), to.c_str()) == 0;
  // The kernel tests for an existing target and renames in one step, so a file created meanwhile
  // is not overwritten. Only EINVAL and ENOSYS lead to the fallback below; EEXIST and the rest are
  // final answers.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // The file system cannot rename without replacing: check first.
  if (Exists(to)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// Closes the finished temporary file and puts it in place of `target`; on failure
// the temporary file is removed.
bool PlaceTemp(int fd, const std::string& temp, const std::string& target, bool replace) {
  // The close comes first because a delayed write error may only show up there, and then the
  // rename must not happen. The descriptor is used up either way, so a caller must not go on to
  // DropTemp after this.
  bool ok = ::close(fd) == 0 && RenameTo(temp, target, replace);
  if (!ok) {
    KeepErrno keep;
    ::unlink(temp.c_str());
  }
  return ok;
}

// Takes the place of PlaceTemp when filling the temporary file failed; errno still tells why
// afterwards.
void DropTemp(int fd, const std::string& temp) {
  KeepErrno keep;
  ::close(fd);
  ::unlink(temp.c_str());
}

// Splits a name into characters: one byte, or a lead byte with its trail byte.
std::vector<unsigned> Characters(const char* text) {
  std::vector<unsigned> chars;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    // Bytes D6 41 become the single value 0xD641, so the trail byte cannot match a plain 'A' in a
    // pattern. A lead byte right before the terminator stands alone, which keeps the scan from
    // stepping past the end.
    if (IsLeadByte(p[0]) && p[1]) {
      chars.push_back((static_cast<unsigned>(p[0]) << 8) | p[1]);
      p += 2;
    } else {
      chars.push_back(*p++);
    }
  }
  return chars;
}

}  // namespace

DWORD GetModuleFileName(char* out, DWORD size) {
  if (!out || size == 0) {
    errno = EINVAL;
    return 0;
  }
  out[0] = '\0';
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  if (n < 0) return 0;
  // readlink cuts a long path silently and adds no terminator, so a completely filled buffer is
  // treated as cut. The second test keeps room for the terminator: a path of 10 bytes needs a size
  // of at least 11.
  if (static_cast<size_t>(n) >= sizeof buffer || static_cast<DWORD>(n) >= size) {
    errno = ENAMETOOLONG;
    return 0;
  }
  std::memcpy(out, buffer, static_cast<size_t>(n));
  out[n] = '\0';
  return static_cast<DWORD>(n);
}

bool FileExists(const char* path) {
  struct stat st;
  return path && Stat(Native(path), st) && S_ISREG(st.st_mode);
}

bool FolderExists(const char* path) {
  struct stat st;
  return path && Stat(Native(path), st) && S_ISDIR(st.st_mode);
}

bool CreateDirectory(const char* path) {
  if (!path) {
    errno = EINVAL;
    return false;
  }
  const std::string p = Native(path);
  if (::mkdir(p.c_str(), 0777) == 0) return true;
  if (errno != EEXIST) return false;
  // mkdir reports EEXIST for anything of that name; a folder, or a link to one, counts as success.
  if (FolderExists(p.c_str())) return true;
  errno = EEXIST;  // a file of that name is in the way
  return false;
}

bool CopyFile(const char* source, const char* target, bool failIfExists) {
  if (!source || !target) {
    errno = EINVAL;
    return false;
  }
  const std::string src = Native(source);
  const std::string dst = Native(target);
  // Not blocking on a pipe: only regular files are copied.
  int in = ::open(src.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  struct stat existing;
  bool refuse = false;
  // Asks the open descriptor, not the path, so the checks, the permissions and the contents all
  // belong to the same file even if the path is renamed meanwhile.
  if (::fstat(in, &st) != 0) {
    refuse = true;
  } else if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    refuse = true;
  } else if (Stat(dst, existing)) {
    if (failIfExists) {
      errno = EEXIST;
      // Device and inode together identify a file, so this also catches a hard link or a symbolic
      // link that leads back to the source.
      refuse = true;
    } else if (existing.st_dev == st.st_dev && existing.st_ino == st.st_ino) {
      errno = EINVAL;  // a file cannot be copied onto itself
      refuse = true;
    } else if (S_ISDIR(existing.st_mode)) {
      errno = EISDIR;
      refuse = true;
    }
  }
  if (refuse) {
    KeepErrno keep;
    ::close(in);
    return false;
  }
  std::string temp;
  int out = OpenTempBeside(dst, temp);
  if (out < 0) {
    KeepErrno keep;
    ::close(in);
    return false;
  }
  const struct timespec times[2] = {st.st_atim, st.st_mtim};
  // The times are set after the contents because each write would renew the modification time. The
  // mode is set explicitly since the temporary file was created with 0666 less the umask; 07777
  // leaves out the file type bits.
  bool ok = CopyContents(in, out) && ::fchmod(out, st.st_mode & 07777) == 0 &&
            ::futimens(out, times) == 0;
  {
    KeepErrno keep;
    ::close(in);
  }
  if (!ok) {
    DropTemp(out, temp);
    return false;
  }
  // With failIfExists the rename tests for the target again, as one may have appeared during the
  // copy.
  return PlaceTemp(out, temp, dst, !failIfExists);
}

bool MoveFileEx(const char* source, const char* target, DWORD flags) {
  if (!source || !target) {
    errno = EINVAL;
    return false;
  }
  const std::string src = Native(source);
  const std::string dst = Native(target);
  struct stat st;
  // lstat describes a link itself, so a link to a folder is renamed as a link and does not count
  // as a folder here.
  if (::lstat(src.c_str(), &st) != 0) return false;
  // Only a file replaces a file; a folder is never renamed over anything.
  bool replace = (flags & MOVEFILE_REPLACE_EXISTING) && !S_ISDIR(st.st_mode);
  if (replace) {
    struct stat existing;
    // Stat follows links: without this test, a target that is a link to a folder would be replaced
    // by the renamed file.
    if (Stat(dst, existing) && S_ISDIR(existing.st_mode)) {
      errno = EISDIR;
      return false;
    }
  }
  if (RenameTo(src, dst, replace)) return true;
  // Only a regular file is copied across devices; for a folder or a link the caller sees EXDEV.
  if (errno != EXDEV || !(flags & MOVEFILE_COPY_ALLOWED) || !S_ISREG(st.st_mode)) return false;
  if (!CopyFile(src.c_str(), dst.c_str(), !replace)) return false;
  if (::unlink(src.c_str()) == 0) return true;
  // The source stays, so the copy goes: a move is never left half done.
  KeepErrno keep;
  ::unlink(dst.c_str());
  return false;
}

bool MoveFile(const char* source, const char* target) {
  return MoveFileEx(source, target, MOVEFILE_COPY_ALLOWED);
}

bool DeleteFile(const char* path) {
  if (!path) {
    errno = EINVAL;
    return false;
  }
  return ::unlink(Native(path).c_str()) == 0;
}

bool RemoveDirectory(const char* path) {
  if (!path) {
    errno = EINVAL;
    return false;
  }
  return ::rmdir(Native(path).c_str()) == 0;
}

bool WriteFileAtomic(const char* path, const void* data, size_t size) {
  // Null data is accepted with size 0 and gives an empty file.
  if (!path || (!data && size > 0)) {
    errno = EINVAL;
    return false;
  }
  const std::string dst = Native(path);
  struct stat existing;
  bool hadFile = Stat(dst, existing);
  if (hadFile && !S_ISREG(existing.st_mode)) {
    errno = S_ISDIR(existing.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  std::string temp;
  int fd = OpenTempBeside(dst, temp);
  if (fd < 0) return false;
  // The flush comes before the rename so that the name does not come to stand for content that has
  // not reached the disk. A file that did not exist before keeps the mode the umask gave it.
  bool ok = WriteAll(fd, static_cast<const char*>(data), size) &&
            (!hadFile || ::fchmod(fd, existing.st_mode & 07777) == 0) && ::fsync(fd) == 0;
  if (!ok) {
    DropTemp(fd, temp);
    return false;
  }
  return PlaceTemp(fd, temp, dst, true);
}

CString ResolvePathNoCase(const char* path) {
  if (!path) return CString();
  const std::string p = Native(path);
  if (Exists(p)) return CString(p);
  size_t slash = p.rfind('/');
  const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  // A path ending in '/' has no last component to look up.
  if (name.empty()) return CString(p);
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return CString(p);
  const CString wanted(name);
  std::string best;
  while (const dirent* e = ::readdir(dir)) {
    // readdir gives entries in no fixed order, so the smallest name is kept: with "readme.txt" and
    // "Readme.txt" in the folder, "data/README.TXT" gives "data/Readme.txt", as 'R' (0x52) sorts
    // before 'r' (0x72).
    if (wanted.CompareNoCase(e->d_name) == 0 && (best.empty() || best.compare(e->d_name) > 0))
      best = e->d_name;
  }
  ::closedir(dir);
  if (best.empty()) return CString(p);
  // Only the last component is corrected; the folder part is returned as it was asked for.
  return CString(slash == std::string::npos ? best : p.substr(0, slash + 1) + best);
}

bool HasWildcards(const char* text) { return text && std::strpbrk(text, "*?") != nullptr; }

bool MatchFileName(const char* name, const char* pattern) {
  if (!name || !pattern) return false;
  if (std::strcmp(pattern, "*.*") == 0) return true;
  const std::vector<unsigned> n = Characters(name);
  const std::vector<unsigned> p = Characters(pattern);
  // Greedy match with a single back-track point: the last '*' seen.
  size_t ni = 0, pi = 0, starP = std::string::npos, starN = 0;
  while (ni < n.size()) {
    // A '*' in the pattern is kept out of the literal comparison, or it would use up just one
    // character when the name itself holds a '*' there.
    if (pi < p.size() && (p[pi] == '?' || (p[pi] != '*' && p[pi] == n[ni]))) {
      ++ni;
      ++pi;
    } else if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (starP != std::string::npos) {
      // Lets the last '*' take one more character and retries the rest. For "aXbXc" against "*Xc",
      // the 'X' at 1 matches but 'b' is not 'c', so the star grows until it covers "aXb" and "Xc"
      // fits the end. Earlier stars need no retry, since the last one can absorb whatever they
      // could.
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  // Trailing stars match nothing, so "a*" accepts "a"; any other pattern character left over means
  // the name was too short.
  return pi == p.size();
}

std::vector<FileEntry> ListFolder(const char* folder, const char* pattern) {
  std::vector<FileEntry> entries;
  std::string f = folder ? Native(folder) : std::string();
  if (f.empty()) f.push_back('.');  // assigning a literal draws a false overlap warning from gcc 12
  if (!pattern) pattern = "*";
  DIR* dir = ::opendir(f.c_str());
  if (!dir) return entries;
  while (const dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (!MatchFileName(e->d_name, pattern)) continue;
    FileEntry entry;
    entry.name = e->d_name;
    if (e->d_type == DT_DIR) {
      entry.isFolder = true;
    } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st;
      entry.isFolder = Stat(f + "/" + e->d_name, st) && S_ISDIR(st.st_mode);
    }
    entries.push_back(entry);
  }
  ::closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
  return entries;
}

CString NormalizeSeparators(const char* path) {
  if (!path) return CString();
  std::string out(path);
  for (size_t i = 0; i < out.size(); ++i) {
    // In the bytes D0 5C the 5C belongs to the character and stays; skipping it also keeps a trail
    // byte from being taken for a lead byte. A lead byte at the very end has nothing to skip.
    if (IsLeadByte(static_cast<unsigned char>(out[i])) && i + 1 < out.size())
      ++i;  // keep the trail byte as it is
    else if (out[i] == '\\')
      out[i] = '/';
  }
  return CString(out);
}
