#include "base/ParFile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/FileBytes.h"
#include "base/FileStream.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/SysError.h"

namespace {
uint32_t LoadU32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
         static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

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

}  // namespace

int16_t ParseParFile(CByteReader& reader, int32_t* ints, int16_t n, void* records,
                     int16_t recordSize, int16_t recordCount, int16_t* shorts, int16_t m) {
  const size_t intBytes = n >= 1 ? 4u * static_cast<size_t>(n) : 0;
  const size_t recordBytes = recordSize >= 1 && recordCount >= 1
                                 ? static_cast<size_t>(recordSize) * static_cast<size_t>(recordCount)
                                 : 0;
  const size_t shortBytes = m >= 1 ? 2u * static_cast<size_t>(m) : 0;
  // The blocks follow one another, each taken whole or, from a file shorter than
  // its blocks, as far as the file goes with the rest zeroed: no stale bytes stay.
  auto take = [&reader](size_t bytes, const char* field) {
    std::vector<uint8_t> block(bytes, 0);
    const size_t have = reader.Ok() ? std::min(bytes, reader.Remaining()) : 0;
    if (have < bytes) {
      if (have > 0) std::memcpy(block.data(), reader.Data() + reader.Offset(), have);
      reader.Need(bytes, field);
    } else {
      reader.ReadBytes(block.data(), bytes, field);
    }
    return block;
  };
  if (intBytes > 0) {
    const std::vector<uint8_t> b = take(intBytes, "integer block");
    for (int16_t i = 0; i < n; ++i) ints[i] = static_cast<int32_t>(LoadU32(&b[4u * i]));
  }
  if (recordBytes > 0) {
    const std::vector<uint8_t> b = take(recordBytes, "record block");
    std::memcpy(records, b.data(), recordBytes);
  }
  if (shortBytes > 0) {
    const std::vector<uint8_t> b = take(shortBytes, "short block");
    for (int16_t i = 0; i < m; ++i)
      shorts[i] = static_cast<int16_t>(b[2u * i] | b[2u * i + 1] << 8);
  }
  return reader.Ok() ? 0 : 2;
}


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
  if (mode == 1 || mode == -1) {
    // Read access only: reading a setting must never need or take write access,
    // and never reports (a missing file is the usual first run).
    std::vector<uint8_t> bytes;
    const bool found = ReadWholeFile(path, bytes, false);
    CByteReader reader(bytes);
    const int16_t result = ParseParFile(reader, ints, n, records, recordSize, recordCount, shorts, m);
    return found ? result : 1;
  }
  CByteWriter out;
  for (int16_t i = 0; i < n; ++i) out.WriteI32(ints[i]);
  if (recordSize >= 1 && recordCount >= 1)
    out.WriteBytes(records, static_cast<size_t>(recordSize) * static_cast<size_t>(recordCount));
  for (int16_t i = 0; i < m; ++i) out.WriteI16(shorts[i]);
  return SaveBytes(path, out) ? 0 : 1;
}

bool SaveBytes(const char* path, const CByteWriter& bytes) {
  CFileStream file;
  if (path == nullptr || path[0] == '\0' || !file.OpenSave(path)) return false;
  if (bytes.Size() > 0 && file.Write(bytes.Data(), static_cast<long>(bytes.Size())) < 0) {
    file.DiscardSave();
    return false;
  }
  return file.CommitSave();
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
