// The measure-name library file (".nam", and the editor's "$$sizenamelib"): a count,
// then per entry a 40-byte name and a 4-byte second text, with no header.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteSpan.h"

class CFileStream;

// One library entry. A text that fills its field has no terminator.
struct CSizeNameEntry {
  static constexpr int kNameSize = 40;
  static constexpr int kSecondSize = 4;
  char name[kNameSize] = {};
  char second[kSecondSize] = {};

  std::string Name() const;
  std::string Second() const;
  bool IsEmpty() const { return name[0] == 0; }
  // The name cut to 40 bytes and the second text to 4, never inside a double-byte
  // character; `upper` stores the second text in upper case.
  void Set(const std::string& name, const std::string& second, bool upper);
};

// Entries a library file may hold (a count above it is refused before allocating).
inline constexpr int32_t kMaxSizeNameEntries = 65536;

// The longest prefix of `text` of at most `width` bytes that does not end inside a
// double-byte (GBK) character.
std::string CutGbk(const std::string& text, size_t width);

// Every entry with a name, in list order (empty ones in between are left out, so
// nothing after a cleared entry is lost).
void BuildSizeNameFile(const std::vector<CSizeNameEntry>& entries, CByteWriter& out);
// Through a temporary that replaces `path` only when complete; 0 written, 1 not.
int WriteSizeNameFile(const char* path, const std::vector<CSizeNameEntry>& entries, bool report = true);
// The whole file into a list of its own, the count checked against the bytes and the
// limit, then swapped into `entries`; 1 with `entries` untouched and the reason.
int ParseSizeNameFile(CByteReader& in, std::vector<CSizeNameEntry>& entries);
int ReadSizeNameFile(const char* path, std::vector<CSizeNameEntry>& entries, CReadError* error = nullptr,
                     bool report = true);
