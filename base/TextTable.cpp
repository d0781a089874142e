/*
 * Loads numbered texts from a file into a growable array and looks them up by number. A load reads
 * the whole file into memory first and then lets Parse split it into entries, so a failed read
 * never leaves a half-filled table. Until a load has succeeded, lookups find nothing.
 */
#include "base/TextTable.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/Memory.h"
#include "base/ParFile.h"

namespace {
constexpr int32_t kInitialCapacity = 4096;
// Counted in entries: from 4096, sixty steps of 1024 land exactly on kMaxEntries, so the equality
// and limit tests in Parse meet without overshoot.
constexpr int32_t kGrowStep = 1024;
// A number part this long cannot be a number of the table; such a line is skipped.
constexpr size_t kMaxNumberChars = 19;
constexpr size_t kMaxTextBytes = sizeof(TextEntry::text) - 1;

TextEntry* NewEntryBlock() {
  return static_cast<TextEntry*>(AllocMem(sizeof(TextEntry) * kInitialCapacity));
}
}  // namespace

CTextTable::CTextTable() {
  m_entries = NewEntryBlock();
  m_capacity = m_entries ? kInitialCapacity : 0;
  m_count = 0;
}

CTextTable::~CTextTable() { FreeMem(m_entries); }

// Unlike Query with mode 0, this drops the old entries before reading, so a failed read leaves the
// table empty.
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
    // Searches from the front, so the first line wins when a number occurs twice.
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
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, true)) return 1;  // the error was shown; entries stay
  Parse(bytes.data(), bytes.size());
  return 0;
}

void CTextTable::Parse(const uint8_t* data, size_t size) {
  m_count = 0;
  m_error = CReadError();
  CTextLines lines(data, size);
  std::string_view line;
  // lineStart moves on only after a line is handled, skipped ones included, so it still marks the
  // current line when the limit error needs its position.
  for (size_t lineStart = 0; lines.Next(line); lineStart = lines.Offset()) {
    if (line.empty() || line[0] == ';') continue;
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos || comma > kMaxNumberChars) continue;

    if (m_count == m_capacity) {
      if (m_capacity >= kMaxEntries) {
        CByteReader at(data, size);
        at.Seek(lineStart);
        at.OutOfRange("text entry count", m_count + 1, kMaxEntries, __LINE__);
        m_error = at.Error();
        break;
      }
      size_t oldBytes = sizeof(TextEntry) * static_cast<size_t>(m_capacity);
      if (GrowMem(m_entries, oldBytes, oldBytes + sizeof(TextEntry) * kGrowStep) != 0) break;
      m_capacity += kGrowStep;
    }
    TextEntry& entry = m_entries[m_count++];
    // atol rules: leading blanks, a sign, digits up to the first other character.
    char numberPart[kMaxNumberChars + 1];
    line.copy(numberPart, comma);
    numberPart[comma] = '\0';
    entry.number = static_cast<int32_t>(std::strtol(numberPart, nullptr, 10));
    // Only the first comma separates: "7,Yes, all" keeps "Yes, all", and "7," stores an empty
    // text.
    const std::string_view text = line.substr(comma + 1, kMaxTextBytes);
    text.copy(entry.text, text.size());
    entry.text[text.size()] = '\0';
  }
}
