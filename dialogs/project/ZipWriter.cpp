// The zip writer; see ZipWriter.h.
#include "dialogs/project/ZipWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint16_t kVersionNeeded = 20;   // deflate
constexpr uint16_t kVersionMadeBy = 0x0314;  // Unix, 2.0
constexpr uint16_t kFlagUtf8 = 0x0800;
constexpr uint16_t kMethodStored = 0, kMethodDeflated = 8;
constexpr uint64_t kMaxZip32 = 0xFFFFFFFFull;
constexpr size_t kMaxEntries = 0xFFFF;
constexpr size_t kChunk = 64 * 1024;

struct Entry {
  std::string name;  // in the archive, '/' separators, a folder's ending in '/'
  std::string path;  // on disk
  bool folder = false;
  uint16_t time = 0, date = 0;
  uint32_t mode = 0;
  uint32_t crc = 0;
  uint64_t packed = 0, size = 0, offset = 0;
  uint16_t method = kMethodStored;
};

void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, static_cast<uint16_t>(v));
  Put16(b, static_cast<uint16_t>(v >> 16));
}

void DosTime(std::time_t t, uint16_t* time, uint16_t* date) {
  std::tm local{};
  localtime_r(&t, &local);
  if (local.tm_year < 80) {  // before 1980: the format's first day
    local = std::tm{};
    local.tm_year = 80;
    local.tm_mday = 1;
  }
  *time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  *date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

// Every folder and file below `folder`, depth first, names sorted so that an archive
// of the same files has the same order.
bool Collect(const std::string& folder, const std::string& prefix, std::vector<Entry>& out, std::string* error) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    *error = "cannot read the folder " + folder;
    return false;
  }
  std::vector<std::string> names;
  while (dirent* d = readdir(dir)) {
    const std::string name = d->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) continue;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;  // links, devices, pipes: not packed
    Entry e;
    e.path = path;
    e.folder = S_ISDIR(st.st_mode);
    e.name = prefix + name + (e.folder ? "/" : "");
    e.mode = static_cast<uint32_t>(st.st_mode);
    e.size = e.folder ? 0 : static_cast<uint64_t>(st.st_size);
    DosTime(st.st_mtime, &e.time, &e.date);
    if (e.size > kMaxZip32) {
      *error = "a file is larger than 4 GiB: " + path;
      return false;
    }
    out.push_back(e);
    if (out.size() > kMaxEntries) {
      *error = "more than 65535 files and folders";
      return false;
    }
    if (e.folder && !Collect(path, e.name, out, error)) return false;
  }
  return true;
}

std::vector<uint8_t> LocalHeader(const Entry& e) {
  std::vector<uint8_t> b;
  Put32(b, kLocalSignature);
  Put16(b, kVersionNeeded);
  Put16(b, kFlagUtf8);
  Put16(b, e.method);
  Put16(b, e.time);
  Put16(b, e.date);
  Put32(b, e.crc);
  Put32(b, static_cast<uint32_t>(e.packed));
  Put32(b, static_cast<uint32_t>(e.size));
  Put16(b, static_cast<uint16_t>(e.name.size()));
  Put16(b, 0);
  b.insert(b.end(), e.name.begin(), e.name.end());
  return b;
}

class Output {
 public:
  explicit Output(FILE* f) : m_file(f) {}
  bool Write(const void* data, size_t n) {
    if (n == 0) return true;
    if (std::fwrite(data, 1, n, m_file) != n) return false;
    m_at += n;
    return true;
  }
  bool Write(const std::vector<uint8_t>& b) { return Write(b.data(), b.size()); }
  uint64_t At() const { return m_at; }
  FILE* File() const { return m_file; }

 private:
  FILE* m_file;
  uint64_t m_at = 0;
};

// Deflates one file after a placeholder header, then writes the header again with
// the sizes and checksum now known.
bool WriteFile(Entry& e, Output& out, std::string* error) {
  e.offset = out.At();
  e.method = e.folder || e.size == 0 ? kMethodStored : kMethodDeflated;
  const std::vector<uint8_t> placeholder = LocalHeader(e);
  if (!out.Write(placeholder)) return false;
  if (e.method == kMethodDeflated) {
    FILE* in = std::fopen(e.path.c_str(), "rb");
    if (in == nullptr) {
      *error = "cannot read " + e.path;
      return false;
    }
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
      std::fclose(in);
      *error = "the compressor could not start";
      return false;
    }
    std::vector<uint8_t> source(kChunk), packed(kChunk);
    uLong crc = crc32(0L, Z_NULL, 0);
    uint64_t read = 0;
    bool ok = true;
    int flush = Z_NO_FLUSH;
    do {
      const size_t n = std::fread(source.data(), 1, kChunk, in);
      if (std::ferror(in)) {
        ok = false;
        break;
      }
      read += n;
      crc = crc32(crc, source.data(), static_cast<uInt>(n));
      flush = std::feof(in) || read >= e.size ? Z_FINISH : Z_NO_FLUSH;
      z.next_in = source.data();
      z.avail_in = static_cast<uInt>(n);
      do {
        z.next_out = packed.data();
        z.avail_out = static_cast<uInt>(kChunk);
        if (deflate(&z, flush) == Z_STREAM_ERROR) {
          ok = false;
          break;
        }
        ok = out.Write(packed.data(), kChunk - z.avail_out);
      } while (ok && z.avail_out == 0);
    } while (ok && flush != Z_FINISH);
    deflateEnd(&z);
    std::fclose(in);
    // A file that changed size while it was packed is not packed as it was listed.
    if (!ok || read != e.size) {
      *error = "cannot pack " + e.path;
      return false;
    }
    e.crc = static_cast<uint32_t>(crc);
    e.packed = out.At() - e.offset - placeholder.size();
    if (e.packed > kMaxZip32) {
      *error = "the archive passes 4 GiB";
      return false;
    }
  }
  if (out.At() > kMaxZip32) {
    *error = "the archive passes 4 GiB";
    return false;
  }
  // The header again, now with what is known.
  const long end = std::ftell(out.File());
  if (std::fseek(out.File(), static_cast<long>(e.offset), SEEK_SET) != 0) return false;
  const std::vector<uint8_t> header = LocalHeader(e);
  if (std::fwrite(header.data(), 1, header.size(), out.File()) != header.size()) return false;
  return std::fseek(out.File(), end, SEEK_SET) == 0;
}

}  // namespace

bool WriteFolderZip(const std::string& source, const std::string& topName, const std::string& archive,
                    std::string* error) {
  std::string local;
  if (error == nullptr) error = &local;
  error->clear();
  struct stat st {};
  if (stat(source.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *error = "no folder " + source;
    return false;
  }
  std::vector<Entry> entries;
  Entry top;
  top.path = source;
  top.folder = true;
  top.name = topName + "/";
  top.mode = static_cast<uint32_t>(st.st_mode);
  DosTime(st.st_mtime, &top.time, &top.date);
  entries.push_back(top);
  if (!Collect(source, top.name, entries, error)) return false;
  FILE* f = std::fopen(archive.c_str(), "wb");
  if (f == nullptr) {
    *error = "cannot write " + archive;
    return false;
  }
  Output out(f);
  bool ok = true;
  for (Entry& e : entries) {
    if (!WriteFile(e, out, error)) {
      ok = false;
      break;
    }
  }
  const uint64_t central = out.At();
  for (size_t i = 0; ok && i < entries.size(); ++i) {
    const Entry& e = entries[i];
    std::vector<uint8_t> b;
    Put32(b, kCentralSignature);
    Put16(b, kVersionMadeBy);
    Put16(b, kVersionNeeded);
    Put16(b, kFlagUtf8);
    Put16(b, e.method);
    Put16(b, e.time);
    Put16(b, e.date);
    Put32(b, e.crc);
    Put32(b, static_cast<uint32_t>(e.packed));
    Put32(b, static_cast<uint32_t>(e.size));
    Put16(b, static_cast<uint16_t>(e.name.size()));
    Put16(b, 0);  // extra
    Put16(b, 0);  // comment
    Put16(b, 0);  // disk
    Put16(b, 0);  // internal attributes
    Put32(b, (e.mode & 0xFFFF) << 16 | (e.folder ? 0x10 : 0));
    Put32(b, static_cast<uint32_t>(e.offset));
    b.insert(b.end(), e.name.begin(), e.name.end());
    ok = out.Write(b);
  }
  if (ok) {
    const uint64_t size = out.At() - central;
    if (out.At() > kMaxZip32) {
      *error = "the archive passes 4 GiB";
      ok = false;
    } else {
      std::vector<uint8_t> b;
      Put32(b, kEndSignature);
      Put16(b, 0);
      Put16(b, 0);
      Put16(b, static_cast<uint16_t>(entries.size()));
      Put16(b, static_cast<uint16_t>(entries.size()));
      Put32(b, static_cast<uint32_t>(size));
      Put32(b, static_cast<uint32_t>(central));
      Put16(b, 0);
      ok = out.Write(b);
    }
  }
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    if (error->empty()) *error = "cannot write " + archive;
    unlink(archive.c_str());
  }
  return ok;
}
