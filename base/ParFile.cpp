#include "base/ParFile.h"

#include <cstring>
#include <string>

#include "base/FileStream.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/SysError.h"

namespace {
// On Linux a colon is an ordinary file-name character ("12:30.pac"); a backslash
// still separates, as paths kept in files written on Windows carry it.
bool IsSeparator(unsigned char c) { return c == '\\' || c == '/'; }

// Where the file name of a path starts: just past its last separator. Names are
// GBK bytes, whose double-byte characters may end in the byte of '\\', so such a
// character is stepped over whole.
size_t FileNameStart(const char* s, size_t len) {
  size_t start = 0;
  for (size_t i = 0; i < len;) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x81 && c <= 0xFE && i + 1 < len) {
      const auto t = static_cast<unsigned char>(s[i + 1]);
      if (t >= 0x40 && t <= 0xFE && t != 0x7F) {
        i += 2;
        continue;
      }
    }
    if (IsSeparator(c)) start = i + 1;
    ++i;
  }
  return start;
}

size_t FileNameStart(const std::string& s) { return FileNameStart(s.data(), s.size()); }

// The blocks of a parameter file, in file order; an absent block has size 0.
struct Block {
  void* data;
  size_t bytes;
};

int LoadBlocks(const char* path, const Block (&blocks)[3]) {
  CFileStream file;
  // Read access only: reading a setting must never need or take write access.
  if (path[0] == '\0' || !file.Open(path, 0, false)) {
    for (const Block& b : blocks)
      if (b.bytes > 0) std::memset(b.data, 0, b.bytes);
    return 1;
  }
  int result = 0;
  for (const Block& b : blocks) {
    if (b.bytes == 0) continue;
    // The blocks follow one another, so reading on is reading at each offset.
    // A file shorter than its blocks leaves no stale bytes: the rest is zeroed.
    const size_t got = result == 0 ? std::fread(b.data, 1, b.bytes, file.Handle()) : 0;
    if (got < b.bytes) {
      std::memset(static_cast<char*>(b.data) + got, 0, b.bytes - got);
      result = 2;
    }
  }
  return result;  // the stream closes quietly: reading a setting never reports
}

int StoreBlocks(const char* path, const Block (&blocks)[3]) {
  CFileStream file;
  if (path[0] == '\0' || !file.OpenSave(path)) return 1;
  for (const Block& b : blocks) {
    if (b.bytes > 0 && file.Write(b.data, static_cast<long>(b.bytes)) < 0) {
      file.DiscardSave();
      return 1;
    }
  }
  return file.CommitSave() ? 0 : 1;
}
}  // namespace

int16_t ReadWriteParFile(int mode, const char* name, int32_t* ints, int16_t n, void* records,
                         int16_t recordSize, int16_t recordCount, int16_t* shorts, int16_t m) {
  char path[kPathBufferSize] = {};
  if (name != nullptr) {
    if (mode >= 1) {
      BuildFilePath(name, "", ".par", path);
    } else if (std::strlen(name) < sizeof path) {  // a longer name is refused, never cut
      std::strcpy(path, name);
    }
  }
  const Block blocks[3] = {
      {ints, n >= 1 ? 4u * static_cast<size_t>(n) : 0},
      {records, recordSize >= 1 && recordCount >= 1
                    ? static_cast<size_t>(recordSize) * static_cast<size_t>(recordCount)
                    : 0},
      {shorts, m >= 1 ? 2u * static_cast<size_t>(m) : 0},
  };
  return static_cast<int16_t>(mode == 1 || mode == -1 ? LoadBlocks(path, blocks)
                                                      : StoreBlocks(path, blocks));
}

void BuildFilePath(const char* name, const char* folder, const char* ext, char* out) {
  std::memset(out, 0, kPathBufferSize);
  const std::string nameText = name != nullptr ? name : "";
  std::string path;
  // A name with a separator is a path of its own.
  if (FileNameStart(nameText) == 0) {
    path = folder != nullptr ? folder : "";
    if (!path.empty() && FileNameStart(path) != path.size()) path += '/';
  }
  path += nameText;
  const size_t dot = path.find('.', FileNameStart(path));
  if (dot != std::string::npos) path.resize(dot);
  path += ext != nullptr ? ext : "";
  // A path that does not fit is refused (the output stays empty) rather than cut,
  // which could name another file.
  if (path.size() < static_cast<size_t>(kPathBufferSize)) std::memcpy(out, path.data(), path.size());
}

const char* GetFileBaseName(const char* path) {
  thread_local char base[kPathBufferSize];
  const char* p = path != nullptr ? path : "";
  const size_t len = std::strlen(p);
  const char* start = p + FileNameStart(p, len);
  const char* dot = std::strrchr(start, '.');
  size_t n = dot != nullptr ? static_cast<size_t>(dot - start) : std::strlen(start);
  if (n > sizeof base - 1) n = sizeof base - 1;
  std::memcpy(base, start, n);
  base[n] = '\0';
  return base;
}

void ReportLastError() { AfxMessageBox(GetSystemErrorText(GetLastError()), MB_ICONSTOP); }
