/*
 * Keeps an index of style records, each of a fixed size on disk, and rewrites it when files or
 * folders are moved, removed or copied. A load takes a lock file beside the index and appends the
 * unpacked records to memory; a save packs them all, replaces the file in one step and lets the
 * lock go. RelocatePath, RemovePath and CopyPath each run that whole cycle, so another process
 * that uses the same lock can't change the index between the read and the write. When one of them
 * stops before a successful save, the lock stays held until the object is destroyed.
 */
#include "shell/InfoDB.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "base/ByteSpan.h"
#include "base/FileBytes.h"
#include "base/Folders.h"
#include "pattern/DesignInfo.h"
#include "platform/sys/Files.h"

namespace {

// The most records an index may hold: far beyond any installation (a record per
// save), small enough that a damaged size never asks for gigabytes.
constexpr size_t kMaxRecords = 1000000;

// Judges the byte alone, and a second byte may fall in the same range, so a text has to be walked
// from its start to tell the two apart.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
// Folds only the ASCII letters, so the result doesn't depend on the locale.
unsigned char Fold(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c; }
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Compares the first n bytes of a and b without regard to letter case (multi-byte
// aware); 0 when equal. A text shorter than n compares by its terminator.
int CompareBytesNoCase(const char* a, const char* b, size_t n) {
  size_t i = 0;
  while (i < n) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    // Two-byte characters are compared exactly, because the second byte may have the value of an
    // ASCII letter and folding it would make different characters equal. A lead byte that is the
    // last of the n bytes, or stands before the terminator, is compared as a single byte.
    if (IsLeadByte(ca) && i + 1 < n && a[i + 1] != '\0') {
      if (ca != cb) return ca < cb ? -1 : 1;
      // Reading b[i + 1] stays within the text: b[i] equals a lead byte, so it isn't the
      // terminator.
      const auto ta = static_cast<unsigned char>(a[i + 1]);
      const auto tb = static_cast<unsigned char>(b[i + 1]);
      if (ta != tb) return ta < tb ? -1 : 1;
      i += 2;
      continue;
    }
    const unsigned char fa = Fold(ca), fb = Fold(cb);
    if (fa != fb) return fa < fb ? -1 : 1;
    // Both texts end here, since the folded bytes are equal and one is 0.
    if (ca == 0) return 0;
    ++i;
  }
  return 0;
}

// The text of a fixed field up to its terminator (the field may lack one).
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// The result points into path and is valid only while that string lives unchanged. Trailing
// separators are skipped in the search but stay in the result: "a/b/" gives "b/".
const char* LastComponent(const std::string& path) {
  size_t end = path.size();
  while (end > 1 && IsSeparator(path[end - 1])) --end;
  size_t start = end;
  while (start > 0 && !IsSeparator(path[start - 1])) --start;
  return path.c_str() + start;
}

// A lone separator is kept, so the root folder doesn't turn into an empty path.
std::string WithoutTrailingSeparator(const char* path) {
  std::string s(path);
  while (s.size() > 1 && IsSeparator(s.back())) s.pop_back();
  return s;
}

}  // namespace

// The fields are written one by one, so padding in the struct never reaches the file. Their order
// is the file format and has to match UnpackStyleInfoRecord, and their sizes have to add up to
// kBytes, the number copied out.
void PackStyleInfoRecord(const StyleInfoRecord& r, uint8_t out[StyleInfoRecord::kBytes]) {
  CByteWriter w(StyleInfoRecord::kBytes);
  w.WriteBytes(r.style, sizeof r.style);
  w.WriteBytes(r.author, sizeof r.author);
  w.WriteI16(r.season);
  w.WriteBytes(r.sort, sizeof r.sort);
  w.WriteBytes(r.note, sizeof r.note);
  w.WriteBytes(r.path, sizeof r.path);
  w.WriteBytes(r.itemName, sizeof r.itemName);
  w.WriteF32s(r.itemValue, StyleInfoRecord::kItems);
  std::memcpy(out, w.Bytes().data(), StyleInfoRecord::kBytes);
}

// The text fields are taken as they are, without adding a terminator, which is why the code below
// reads paths through FieldText.
void UnpackStyleInfoRecord(const uint8_t in[StyleInfoRecord::kBytes], StyleInfoRecord* r) {
  CByteReader reader(in, StyleInfoRecord::kBytes);
  CReadContext context(reader, "style information record");
  reader.ReadBytes(r->style, sizeof r->style, "style");
  reader.ReadBytes(r->author, sizeof r->author, "author");
  reader.ReadI16(r->season, "season");
  reader.ReadBytes(r->sort, sizeof r->sort, "sort");
  reader.ReadBytes(r->note, sizeof r->note, "note");
  reader.ReadBytes(r->path, sizeof r->path, "path");
  reader.ReadBytes(r->itemName, sizeof r->itemName, "item names");
  reader.ReadF32s(r->itemValue, StyleInfoRecord::kItems, "item values");
}

void StyleInfoFromDesign(const PatternDesignInfo& info, StyleInfoRecord* r) {
  // Each copy below takes its length from the record's field, so a size changed on one side only
  // has to stop the build. DesignFromStyleInfo relies on the same check.
  static_assert(sizeof info.m_styleName == sizeof r->style && sizeof info.m_author == sizeof r->author &&
                sizeof info.m_sort == sizeof r->sort && sizeof info.m_note == sizeof r->note &&
                sizeof info.m_filePath == sizeof r->path && sizeof info.m_sizeNames == sizeof r->itemName &&
                sizeof info.m_sizeValues == sizeof r->itemValue);
  std::memcpy(r->style, info.m_styleName, sizeof r->style);
  std::memcpy(r->author, info.m_author, sizeof r->author);
  r->season = info.m_season;
  std::memcpy(r->sort, info.m_sort, sizeof r->sort);
  std::memcpy(r->note, info.m_note, sizeof r->note);
  std::memcpy(r->path, info.m_filePath, sizeof r->path);
  std::memcpy(r->itemName, info.m_sizeNames, sizeof r->itemName);
  std::memcpy(r->itemValue, info.m_sizeValues, sizeof r->itemValue);
}

void DesignFromStyleInfo(const StyleInfoRecord& r, PatternDesignInfo* info) {
  std::memcpy(info->m_styleName, r.style, sizeof r.style);
  std::memcpy(info->m_author, r.author, sizeof r.author);
  info->m_season = r.season;
  std::memcpy(info->m_sort, r.sort, sizeof r.sort);
  std::memcpy(info->m_note, r.note, sizeof r.note);
  std::memcpy(info->m_filePath, r.path, sizeof r.path);
  std::memcpy(info->m_sizeNames, r.itemName, sizeof r.itemName);
  std::memcpy(info->m_sizeValues, r.itemValue, sizeof r.itemValue);
}

// out needs room for maxBytes + 1 bytes. With maxBytes 4, three ASCII letters followed by a
// two-byte character are cut to 3 bytes, since the character would end at 5.
size_t CutTextAtCharacter(const char* text, size_t maxBytes, char* out) {
  size_t n = 0;
  while (text[n] != '\0') {
    const size_t width = IsLeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] != '\0' ? 2 : 1;
    if (n + width > maxBytes) break;
    n += width;
  }
  std::memcpy(out, text, n);
  out[n] = '\0';
  return n;
}

int CompareTextNoCase(const char* a, const char* b) {
  // The largest size_t serves as "no limit"; the terminator ends the comparison.
  return CompareBytesNoCase(a, b, static_cast<size_t>(-1));
}

bool PathIsInside(const char* path, const char* folder) {
  const std::string f = WithoutTrailingSeparator(folder);
  // The length test also makes path[f.size()] below readable, at worst as the terminator.
  if (f.empty() || std::strlen(path) < f.size()) return false;
  if (CompareBytesNoCase(path, f.c_str(), f.size()) != 0) return false;
  // An equal beginning isn't enough: "/work/ab" starts with "/work/a" but goes on with a letter,
  // so it is outside. The last test is for the root folder, whose own separator is already part of
  // the match.
  return path[f.size()] == '\0' || IsSeparator(path[f.size()]) || IsSeparator(f.back());
}

bool SetRecordPath(StyleInfoRecord* record, const char* path) {
  const size_t n = std::strlen(path);
  // The field has to keep room for the terminator; a path too long leaves the record as it was.
  if (n >= sizeof record->path) return false;
  // Clears the whole field so that no rest of a longer old path is written to the index. path must
  // therefore not point into this record.
  std::memset(record->path, 0, sizeof record->path);
  std::memcpy(record->path, path, n);
  return true;
}

CInfoDB::CInfoDB(int lockWaitMs) : m_lockWaitMs(lockWaitMs) {}

// Changes not saved by now are lost; only the lock is given back.
CInfoDB::~CInfoDB() { ReleaseLock(); }

void CInfoDB::ReleaseLock() {
  if (m_lockFd < 0) return;
  ::flock(m_lockFd, LOCK_UN);
  ::close(m_lockFd);
  m_lockFd = -1;
}

void CInfoDB::DefaultPath(char out[260]) {
  std::snprintf(out, 260, "%s/InfoDB.dat", g_folders.Path(CDataFolders::kProgram));
}

// An exclusive lock on "<index>.lock" beside the index, kept until the object goes.
// A folder where no lock file can be made (read-only) is worked without one: nothing
// can be written there either.
bool CInfoDB::TakeLock(const char* path) {
  // flock belongs to the open file, so opening the lock file again would make the object wait for
  // itself. A save after a load goes on under the lock the load took.
  if (m_lockFd >= 0) return true;
  const std::string lockPath = NormalizeSeparators(path).Str() + std::string(".lock");
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EACCES || errno == EROFS;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_lockWaitMs);
  // Tries without blocking every 20 ms so that the wait can end; a wait of 0 gives a single try.
  // An interrupted call is tried again like a busy lock.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= until) {
      ::close(fd);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  m_lockFd = fd;
  return true;
}

// Adds to the records already held instead of replacing them, so loading the same index twice
// holds each record twice. The methods that call Load themselves count on an object that holds
// none yet.
bool CInfoDB::LoadFrom(const char* path) {
  if (path == nullptr || *path == '\0' || !TakeLock(path)) return false;
  // The lock is kept when the index doesn't exist yet, so a first SaveTo on this object is covered
  // by it.
  if (!FileExists(path)) return false;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, false)) return false;
  // The division drops an incomplete record at the end of the file.
  const size_t count = bytes.size() / StyleInfoRecord::kBytes;
  if (count > kMaxRecords) return false;
  m_records.reserve(m_records.size() + count);
  for (size_t i = 0; i < count; ++i) {
    auto record = std::make_unique<StyleInfoRecord>();
    UnpackStyleInfoRecord(bytes.data() + i * StyleInfoRecord::kBytes, record.get());
    m_records.push_back(std::move(record));
  }
  // Noted only after a full read, and in normalized form, so that SaveTo recognises the index when
  // its path is written with other separators.
  m_readPaths.push_back(NormalizeSeparators(path).Str());
  return true;
}

bool CInfoDB::Load() {
  char path[260];
  DefaultPath(path);
  return LoadFrom(path);
}

bool CInfoDB::SaveTo(const char* path) {
  if (path == nullptr || *path == '\0' || !TakeLock(path)) return false;
  const std::string normal = NormalizeSeparators(path).Str();
  bool read = false;
  for (const std::string& p : m_readPaths) read = read || p == normal;
  // An index that is there but was not read here would lose its records.
  if (!read && FileExists(path)) return false;
  std::vector<uint8_t> bytes(m_records.size() * StyleInfoRecord::kBytes);
  for (size_t i = 0; i < m_records.size(); ++i) PackStyleInfoRecord(*m_records[i], bytes.data() + i * StyleInfoRecord::kBytes);
  if (!WriteFileAtomic(path, bytes.data(), bytes.size())) return false;
  // The file now holds just these records, so a later save from this object may replace it.
  if (!read) m_readPaths.push_back(normal);
  ReleaseLock();  // the read, the change and the write are done
  return true;
}

bool CInfoDB::Save() {
  char path[260];
  DefaultPath(path);
  return SaveTo(path);
}

int CInfoDB::AddRecord(const StyleInfoRecord& record) {
  // Each record has its own allocation, so pointers from FindRecord and GetAt stay valid when the
  // vector grows.
  m_records.push_back(std::make_unique<StyleInfoRecord>(record));
  return GetCount();
}

// Gives the first match in index order. The object keeps ownership of the record.
StyleInfoRecord* CInfoDB::FindRecord(const char* path) {
  for (auto& r : m_records)
    if (CompareTextNoCase(FieldText(r->path, sizeof r->path).c_str(), path) == 0) return r.get();
  return nullptr;
}

const StyleInfoRecord* CInfoDB::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_records[static_cast<size_t>(index)].get() : nullptr;
}

bool CInfoDB::RelocatePath(const char* oldPath, const char* newPath) {
  if (!Load()) return false;
  // Tests the new path, so a folder has to be at its new place before this is called; otherwise
  // the paths are taken as those of a single file.
  if (FolderExists(newPath)) {
    const std::string from = WithoutTrailingSeparator(oldPath);
    const std::string to = WithoutTrailingSeparator(newPath);
    std::vector<std::pair<StyleInfoRecord*, std::string>> changes;
    for (auto& r : m_records) {
      const std::string p = FieldText(r->path, sizeof r->path);
      if (!PathIsInside(p.c_str(), from.c_str())) continue;
      // With from "/w/a" and to "/w/b", "/w/a/x" becomes "/w/b" + "/x". Cutting by length works
      // although letter case may differ, since equal texts have equal byte counts.
      const std::string moved = to + p.substr(from.size());
      // All or nothing: an index half relocated would be harder to mend.
      if (moved.size() >= sizeof r->path) return false;
      changes.emplace_back(r.get(), moved);
    }
    if (changes.empty()) return false;
    // Can't fail here, as each length was checked while collecting.
    for (auto& [record, moved] : changes) SetRecordPath(record, moved.c_str());
  } else {
    StyleInfoRecord* record = FindRecord(oldPath);
    if (record == nullptr || !SetRecordPath(record, newPath)) return false;
  }
  return Save();
}

int CInfoDB::RemovePath(const char* path) {
  // -1 stands for an index not read or not written, as 0 already means that no record matched.
  if (!Load()) return -1;
  const size_t before = m_records.size();
  // PathIsInside also accepts the path itself, so one test serves a single file and a whole
  // folder.
  std::erase_if(m_records, [&](const std::unique_ptr<StyleInfoRecord>& r) {
    return PathIsInside(FieldText(r->path, sizeof r->path).c_str(), path);
  });
  const int removed = static_cast<int>(before - m_records.size());
  if (removed > 0 && !Save()) return -1;
  return removed;
}

bool CInfoDB::CopyPath(const char* sourcePath, const char* targetFolder) {
  if (!Load()) return false;
  const std::string target = WithoutTrailingSeparator(targetFolder);
  // Copies are collected first: adding to m_records inside the loop could invalidate its
  // iterators, and a path too long for its field then leaves the records untouched.
  std::vector<StyleInfoRecord> copies;
  if (FolderExists(sourcePath)) {
    const std::string from = WithoutTrailingSeparator(sourcePath);
    const std::string name = LastComponent(from);
    for (auto& r : m_records) {
      const std::string p = FieldText(r->path, sizeof r->path);
      if (!PathIsInside(p.c_str(), from.c_str())) continue;
      StyleInfoRecord copy = *r;
      // The folder's own name is kept below the target: copying "/w/a" to "/t" turns "/w/a/x" into
      // "/t/a/x".
      if (!SetRecordPath(&copy, (target + "/" + name + p.substr(from.size())).c_str())) return false;
      copies.push_back(copy);
    }
  } else {
    StyleInfoRecord* record = FindRecord(sourcePath);
    if (record == nullptr) return false;
    StyleInfoRecord copy = *record;
    const std::string source(sourcePath);
    if (!SetRecordPath(&copy, (target + "/" + LastComponent(source)).c_str())) return false;
    copies.push_back(copy);
  }
  // A folder without records counts as a failure, and the index isn't rewritten.
  if (copies.empty()) return false;
  for (const StyleInfoRecord& c : copies) AddRecord(c);
  return Save();
}
