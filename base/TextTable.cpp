#include "base/TextTable.h"

#include <cstdlib>
#include <cstring>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/Memory.h"
#include "base/ParFile.h"

namespace {
constexpr int32_t kInitialCapacity = 4096;
constexpr int32_t kGrowStep = 1024;
// A number part this long cannot be a number of the table; such a line is skipped.
constexpr int kMaxNumberChars = 19;
constexpr int kMaxTextBytes = static_cast<int>(sizeof(TextEntry::text)) - 1;

TextEntry* NewEntryBlock() {
  return static_cast<TextEntry*>(AllocMem(sizeof(TextEntry) * kInitialCapacity));
}
}  // namespace

CTextTable::CTextTable() {
  m_entries = NewEntryBlock();
  m_capacity = m_entries ? kInitialCapacity : 0;
  m_count = 0;
  Query(0, 0, nullptr);
}

CTextTable::~CTextTable() { FreeMem(m_entries); }

void CTextTable::Reload() {
  FreeMem(m_entries);
  m_entries = NewEntryBlock();
  m_capacity = m_entries ? kInitialCapacity : 0;
  m_count = 0;
  Query(0, 0, nullptr);
}

int16_t CTextTable::Query(int mode, int32_t number, char* out) {
  if (mode == 1) {
    if (!out) return 1;
    for (int32_t i = 0; i < m_count; ++i) {
      if (m_entries[i].number == number) {
        std::memcpy(out, m_entries[i].text, sizeof(TextEntry::text));
        return 0;
      }
    }
    out[0] = '\0';
    return 1;
  }
  if (mode != 0) return 1;

  char path[kPathBufferSize];
  BuildFilePath("vekstr", g_folders.m_paths[0], ".edt", path);
  CTextFileStream file;
  if (!file.Open(path, 0)) return 1;  // the stream has shown the error; entries stay

  m_count = 0;
  CString line;
  while (file.ReadLine(line)) {
    const char* s = line.GetString();
    int length = line.GetLength();
    if (length == 0 || s[0] == ';') continue;
    const char* comma = static_cast<const char*>(std::memchr(s, ',', static_cast<size_t>(length)));
    if (!comma || comma - s > kMaxNumberChars) continue;

    if (m_count == m_capacity) {
      size_t oldBytes = sizeof(TextEntry) * static_cast<size_t>(m_capacity);
      if (GrowMem(m_entries, oldBytes, oldBytes + sizeof(TextEntry) * kGrowStep) != 0) break;
      m_capacity += kGrowStep;
    }
    TextEntry& entry = m_entries[m_count++];
    char numberPart[kMaxNumberChars + 1];
    std::memcpy(numberPart, s, static_cast<size_t>(comma - s));
    numberPart[comma - s] = '\0';
    // atol rules: leading blanks, a sign, digits up to the first other character.
    entry.number = static_cast<int32_t>(std::strtol(numberPart, nullptr, 10));
    int textLength = length - static_cast<int>(comma - s) - 1;
    if (textLength > kMaxTextBytes) textLength = kMaxTextBytes;
    std::memcpy(entry.text, comma + 1, static_cast<size_t>(textLength));
    entry.text[textLength] = '\0';
  }
  file.Close();
  return 0;
}
