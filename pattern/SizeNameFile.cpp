/*
 * Converts the measure-name library between a list of fixed-width entries and its file, a count
 * followed by 44 bytes per entry. Set fills an entry's fields, cutting the texts with CutGbk;
 * BuildSizeNameFile serialises the named entries, and ParseSizeNameFile fills a separate list that
 * it swaps in at the end. The functions that take a path wrap these two with opening, saving and
 * error reporting.
 */
#include "pattern/SizeNameFile.h"

#include <cctype>
#include <cstring>

#include "base/FileStream.h"
#include "base/ParFile.h"

namespace {
std::string FieldText(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }
}  // namespace

std::string CSizeNameEntry::Name() const { return FieldText(name, kNameSize); }
std::string CSizeNameEntry::Second() const { return FieldText(second, kSecondSize); }

std::string CutGbk(const std::string& text, size_t width) {
  size_t end = 0;
  while (end < text.size()) {
    const auto c = static_cast<unsigned char>(text[end]);
    // A byte from 0x81 to 0xFE with another byte after it counts as one two-byte character. With
    // width 4, "abc" plus such a character stops at 3 bytes, since 3 + 2 is over 4.
    const size_t step = c >= 0x81 && c <= 0xFE && end + 1 < text.size() ? 2 : 1;
    if (end + step > width) break;
    end += step;
  }
  return text.substr(0, end);
}

void CSizeNameEntry::Set(const std::string& newName, const std::string& newSecond, bool upper) {
  // Clearing first zero-fills the unused ends of the fields, which go to the file at full width.
  std::memset(name, 0, sizeof name);
  std::memset(second, 0, sizeof second);
  const std::string n = CutGbk(newName, kNameSize);
  std::string s = CutGbk(newSecond, kSecondSize);
  if (upper) {
    // ASCII letters only: the bytes of a double-byte character stay as they are.
    for (size_t i = 0; i < s.size(); ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x81 && c <= 0xFE) {
        // The second byte of a GBK character can have the value of an ASCII lower-case letter, so
        // it is skipped along with the first.
        ++i;
        continue;
      }
      s[i] = static_cast<char>(std::toupper(c));
    }
  }
  std::memcpy(name, n.data(), n.size());
  std::memcpy(second, s.data(), s.size());
}

void BuildSizeNameFile(const std::vector<CSizeNameEntry>& entries, CByteWriter& out) {
  int32_t n = 0;
  // The count has to skip the same entries as the loop below, or it would not match what follows
  // it. Of 5 entries with 2 unnamed, 3 are counted and 4 + 3 * 44 = 136 bytes are written.
  for (const CSizeNameEntry& e : entries) n += e.IsEmpty() ? 0 : 1;
  out.WriteI32(n);
  for (const CSizeNameEntry& e : entries) {
    if (e.IsEmpty()) continue;
    out.WriteBytes(e.name, CSizeNameEntry::kNameSize);
    out.WriteBytes(e.second, CSizeNameEntry::kSecondSize);
  }
}

int WriteSizeNameFile(const char* path, const std::vector<CSizeNameEntry>& entries, bool report) {
  CFileStream stream;
  if (!stream.OpenSave(path)) {
    if (report) ReportLastError();
    return 1;
  }
  BuildSizeNameFile(entries, *stream.Writer());
  if (!stream.CommitSave()) {
    if (report) ReportLastError();
    return 1;
  }
  return 0;
}

int ParseSizeNameFile(CByteReader& in, std::vector<CSizeNameEntry>& entries) {
  int32_t n = 0;
  if (!in.ReadI32(n, "name count") ||
      !in.CheckCount(n, kMaxSizeNameEntries, CSizeNameEntry::kNameSize + CSizeNameEntry::kSecondSize, "name count"))
    return 1;
  std::vector<CSizeNameEntry> read(static_cast<size_t>(n));
  for (CSizeNameEntry& e : read)
    if (!in.ReadBytes(e.name, CSizeNameEntry::kNameSize, "name") ||
        !in.ReadBytes(e.second, CSizeNameEntry::kSecondSize, "second text"))
      return 1;
  entries.swap(read);
  return 0;
}

int ReadSizeNameFile(const char* path, std::vector<CSizeNameEntry>& entries, CReadError* error, bool report) {
  CFileStream stream;
  if (!stream.Open(path, 0, report)) {
    if (error != nullptr) *error = CReadError{ReadErrorKind::kTruncated, 0, "name file", "", 4, 0, __LINE__};
    return 1;
  }
  CByteReader* reader = stream.Reader();
  const int result = ParseSizeNameFile(*reader, entries);
  if (error != nullptr) *error = reader->Error();
  return result;
}
