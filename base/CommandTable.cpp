#include "base/CommandTable.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/Memory.h"
#include "base/ParFile.h"
#include "platform/sys/Files.h"

namespace {

// How many bytes one step takes in the command file.
constexpr uint64_t kStepBytes = 4 + 2 + 2 + 128 + 7 * 2;

// A length-prefixed text; what does not fit the field (terminator included) is
// read past and dropped.
bool ReadText(CByteReader& r, char* field, size_t fieldSize, const char* lengthName,
              const char* textName) {
  uint16_t length;
  if (!r.ReadU16(length, lengthName)) return false;
  const uint8_t* text = r.Take(length, textName);
  if (!text) return false;
  const size_t kept = length < fieldSize - 1 ? length : fieldSize - 1;
  std::memcpy(field, text, kept);
  field[kept] = '\0';
  return true;
}

bool ReadStep(CByteReader& r, CommandStep& step) {
  CReadContext context(r, "command step");
  if (!r.ReadBytes(step.code, sizeof step.code, "step code")) return false;
  step.code[sizeof step.code - 1] = '\0';
  if (!r.ReadU16(step.param1, "parameter 1") || !r.ReadU16(step.param2, "parameter 2")) return false;
  if (!r.ReadBytes(step.unused, sizeof step.unused, "unused bytes")) return false;
  for (uint16_t& p : step.params)
    if (!r.ReadU16(p, "parameters 3 to 9")) return false;
  return true;
}

// Fields in file order. Steps are allocated only when the file still holds them all.
bool ReadRecord(CByteReader& r, CommandRecord& record) {
  CReadContext context(r, "command record");
  if (!r.ReadU16(record.word0, "word 0")) return false;
  if (!ReadText(r, record.name, sizeof record.name, "name length", "name")) return false;
  if (!r.ReadU16(record.number, "command number")) return false;
  for (uint16_t& w : record.words)
    if (!r.ReadU16(w, "words 1 to 9")) return false;
  if (!ReadText(r, record.shortName, sizeof record.shortName, "short name length", "short name"))
    return false;
  if (!r.ReadU32(record.extra, "extra value")) return false;
  uint16_t stepCount;
  if (!r.ReadU16(stepCount, "step count")) return false;
  if (stepCount == 0) return true;
  if (!r.CheckCount(stepCount, UINT16_MAX, kStepBytes, "step count")) return false;
  auto* steps = static_cast<CommandStep*>(AllocMem(stepCount * sizeof(CommandStep)));
  if (!steps) return false;
  std::memset(steps, 0, stepCount * sizeof(CommandStep));
  record.steps = steps;
  record.stepCount = stepCount;
  for (uint16_t i = 0; i < stepCount; ++i)
    if (!ReadStep(r, steps[i])) return false;
  return true;
}

// scanf's "%d": blanks, a sign and at least one digit; values beyond 32 bits saturate.
bool ScanInt(const char*& p, int32_t& value) {
  char* end;
  long v = std::strtol(p, &end, 10);
  if (end == p) return false;
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  value = static_cast<int32_t>(v);
  p = end;
  return true;
}

// A binding line "%d,%d,%d,%s"; one that ends with a comma has the empty name. The
// name ends at the first blank and is cut to its field; a name that then ends with a
// comma is empty as well. False unless the line
// begins with three numbers.
bool ParseBinding(const std::string& line, KeyBinding& binding) {
  const char* p = line.c_str();
  if (!ScanInt(p, binding.group) || *p++ != ',') return false;
  if (!ScanInt(p, binding.command) || *p++ != ',') return false;
  if (!ScanInt(p, binding.titleText)) return false;
  std::memset(binding.name, 0, sizeof binding.name);
  if (line.back() == ',' || *p++ != ',') return true;
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  size_t n = 0;
  while (p[n] && !std::isspace(static_cast<unsigned char>(p[n]))) ++n;
  if (n > sizeof binding.name - 1) n = sizeof binding.name - 1;
  // A name that ends with a comma would be saved as a line that ends with one, which
  // reads back as the empty name: it is the empty name here too, so a saved binding
  // always reads back as itself.
  if (n > 0 && p[n - 1] == ',') n = 0;
  std::memcpy(binding.name, p, n);
  return true;
}

void KeyFilePath(char* out) { BuildFilePath("VekCom", g_folders.m_paths[0], ".edt", out); }

}  // namespace

CCommandTable::~CCommandTable() { Free(); }

void CCommandTable::Free() {
  if (m_records) {
    for (int i = 0; i < m_recordCapacity; ++i) FreeMem(m_records[i].steps);
    FreeMem(m_records);
  }
  m_records = nullptr;
  m_recordCount = 0;
  m_recordCapacity = 0;
  FreeMem(m_keys.bindings);
  m_keys.bindings = nullptr;
  m_keys.count = 0;
}

void CCommandTable::Load() {
  char path[kPathBufferSize];
  BuildFilePath("Acommand", g_folders.m_paths[0], ".cm3", path);
  std::vector<uint8_t> bytes;
  const bool found = ReadWholeFile(path, bytes, true);
  if (!LoadCommands(found ? &bytes : nullptr)) return;
  KeyFilePath(path);
  const bool haveKeys = ReadWholeFile(path, bytes, true);
  LoadKeys(haveKeys ? &bytes : nullptr);
}

void CCommandTable::LoadBytes(const std::vector<uint8_t>* commands,
                              const std::vector<uint8_t>* keys) {
  if (LoadCommands(commands)) LoadKeys(keys);
}

bool CCommandTable::LoadCommands(const std::vector<uint8_t>* bytes) {
  Free();
  m_error = CReadError();
  m_records = static_cast<CommandRecord*>(AllocMem(sizeof(CommandRecord) * kRecordCapacity));
  if (!m_records) return false;
  std::memset(m_records, 0, sizeof(CommandRecord) * kRecordCapacity);
  m_recordCapacity = kRecordCapacity;
  if (!bytes) return false;
  CByteReader reader(*bytes);
  ReadCommands(reader);
  m_error = reader.Error();
  return reader.Ok();
}

void CCommandTable::LoadKeys(const std::vector<uint8_t>* bytes) {
  m_keys.bindings = static_cast<KeyBinding*>(AllocMem(sizeof(KeyBinding) * kBindingCapacity));
  if (!m_keys.bindings) return;
  std::memset(m_keys.bindings, 0, sizeof(KeyBinding) * kBindingCapacity);
  m_keys.count = 0;
  if (bytes) ReadKeys(*bytes);
}

void CCommandTable::ReadCommands(CByteReader& r) {
  uint16_t count;
  if (!r.ReadU16(count, "command count")) return;
  // A count beyond the block means a damaged file: none of it is taken.
  if (count > m_recordCapacity) {
    r.OutOfRange("command count", count, m_recordCapacity, __LINE__);
    return;
  }
  // Records a short file lacks stay zero; the count is the one the file announced.
  m_recordCount = count;
  for (int i = 0; i < count; ++i)
    if (!ReadRecord(r, m_records[i])) return;
}

void CCommandTable::ReadKeys(const std::vector<uint8_t>& bytes) {
  CTextLines lines(bytes);
  std::string_view view;
  // The count line: the bindings are counted instead.
  if (!lines.Next(view)) return;
  std::string line;
  while (lines.Next(view)) {
    if (view.empty() || view[0] == ';') continue;
    if (m_keys.count == kBindingCapacity) break;
    line.assign(view);
    KeyBinding binding;
    if (ParseBinding(line, binding)) m_keys.bindings[m_keys.count++] = binding;
  }
}

int CCommandTable::SaveKeys() {
  char path[kPathBufferSize];
  KeyFilePath(path);
  CByteWriter out;
  char text[40 + sizeof(KeyBinding::name)];
  int n = std::snprintf(text, sizeof text, "%d\n", m_keys.count);
  out.WriteBytes(text, static_cast<size_t>(n));
  for (int32_t i = 0; i < m_keys.count; ++i) {
    const KeyBinding& b = m_keys.bindings[i];
    n = std::snprintf(text, sizeof text, "%d,%d,%d,%.*s\n", b.group, b.command, b.titleText,
                      static_cast<int>(strnlen(b.name, sizeof b.name)), b.name);
    out.WriteBytes(text, static_cast<size_t>(n));
  }
  // Over the file the load found, whatever the case of its name; the previous
  // file stays until the new one is written whole.
  if (!SaveBytes(ResolvePathNoCase(path), out)) {
    ReportLastError();
    return 1;
  }
  return 0;
}

int32_t CCommandTable::FindKeyCommand(const char* text) const {
  if (!text || !*text) return 0;
  size_t length = std::strlen(text);
  for (int32_t i = 0; i < m_keys.count; ++i) {
    const KeyBinding& b = m_keys.bindings[i];
    if (strnlen(b.name, sizeof b.name) == length && std::memcmp(b.name, text, length) == 0)
      return b.command;
  }
  return 0;
}
