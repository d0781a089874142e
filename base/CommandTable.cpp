#include "base/CommandTable.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/Memory.h"
#include "base/ParFile.h"
#include "base/StreamIO.h"
#include "platform/sys/Files.h"

namespace {

// Whether `n` more bytes are still in the file: checked before a length is used.
bool Holds(CFileStream& file, uint64_t n) {
  long left = BytesRemaining(file);
  return left >= 0 && n <= static_cast<uint64_t>(left);
}

// A length-prefixed text; what does not fit the field (terminator included) is
// read past and dropped.
bool ReadText(CFileStream& file, char* field, size_t fieldSize) {
  uint16_t length;
  if (!ReadU16(file, length) || !Holds(file, length)) return false;
  size_t kept = length < fieldSize - 1 ? length : fieldSize - 1;
  if (!ReadBytes(file, field, kept)) return false;
  field[kept] = '\0';
  char dropped[256];
  for (size_t left = length - kept; left > 0;) {
    size_t part = left < sizeof dropped ? left : sizeof dropped;
    if (!ReadBytes(file, dropped, part)) return false;
    left -= part;
  }
  return true;
}

bool ReadStep(CFileStream& file, CommandStep& step) {
  if (!ReadBytes(file, step.code, sizeof step.code)) return false;
  step.code[sizeof step.code - 1] = '\0';
  if (!ReadU16(file, step.param1) || !ReadU16(file, step.param2)) return false;
  if (!ReadBytes(file, step.unused, sizeof step.unused)) return false;
  for (uint16_t& p : step.params)
    if (!ReadU16(file, p)) return false;
  return true;
}

// Fields in file order. Steps are allocated only when the file still holds them all.
bool ReadRecord(CFileStream& file, CommandRecord& record) {
  if (!ReadU16(file, record.word0) || !ReadText(file, record.name, sizeof record.name)) return false;
  if (!ReadU16(file, record.number)) return false;
  for (uint16_t& w : record.words)
    if (!ReadU16(file, w)) return false;
  if (!ReadText(file, record.shortName, sizeof record.shortName)) return false;
  if (!ReadU32(file, record.extra)) return false;
  uint16_t stepCount;
  if (!ReadU16(file, stepCount)) return false;
  if (stepCount == 0) return true;
  if (!Holds(file, uint64_t{stepCount} * sizeof(CommandStep))) return false;
  auto* steps = static_cast<CommandStep*>(AllocMem(stepCount * sizeof(CommandStep)));
  if (!steps) return false;
  std::memset(steps, 0, stepCount * sizeof(CommandStep));
  record.steps = steps;
  record.stepCount = stepCount;
  for (uint16_t i = 0; i < stepCount; ++i)
    if (!ReadStep(file, steps[i])) return false;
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
// name ends at the first blank and is cut to its field. False unless the line
// begins with three numbers.
bool ParseBinding(const CString& line, KeyBinding& binding) {
  const char* p = line.GetString();
  if (!ScanInt(p, binding.group) || *p++ != ',') return false;
  if (!ScanInt(p, binding.command) || *p++ != ',') return false;
  if (!ScanInt(p, binding.titleText)) return false;
  std::memset(binding.name, 0, sizeof binding.name);
  if (line[line.GetLength() - 1] == ',' || *p++ != ',') return true;
  while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
  size_t n = 0;
  while (p[n] && !std::isspace(static_cast<unsigned char>(p[n]))) ++n;
  if (n > sizeof binding.name - 1) n = sizeof binding.name - 1;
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
  Free();
  m_records = static_cast<CommandRecord*>(AllocMem(sizeof(CommandRecord) * kRecordCapacity));
  if (!m_records) return;
  std::memset(m_records, 0, sizeof(CommandRecord) * kRecordCapacity);
  m_recordCapacity = kRecordCapacity;
  if (ReadCommandFile()) ReadKeyFile();
}

bool CCommandTable::ReadCommandFile() {
  char path[kPathBufferSize];
  BuildFilePath("Acommand", g_folders.m_paths[0], ".cm3", path);
  CFileStream file;
  if (!file.Open(path, 0)) return false;
  uint16_t count;
  // A count beyond the block means a damaged file: none of it is taken.
  if (!ReadU16(file, count) || count > m_recordCapacity) return false;
  // Records a short file lacks stay zero; the count is the one the file announced.
  m_recordCount = count;
  for (int i = 0; i < count; ++i)
    if (!ReadRecord(file, m_records[i])) return false;
  return true;
}

void CCommandTable::ReadKeyFile() {
  m_keys.bindings = static_cast<KeyBinding*>(AllocMem(sizeof(KeyBinding) * kBindingCapacity));
  if (!m_keys.bindings) return;
  std::memset(m_keys.bindings, 0, sizeof(KeyBinding) * kBindingCapacity);
  m_keys.count = 0;

  char path[kPathBufferSize];
  KeyFilePath(path);
  CTextFileStream file;
  if (!file.Open(path, 0)) return;
  CString line;
  // The count line: the bindings are counted instead.
  if (!file.ReadLine(line)) return;
  while (file.ReadLine(line)) {
    if (line.IsEmpty() || line[0] == ';') continue;
    if (m_keys.count == kBindingCapacity) break;
    KeyBinding binding;
    if (ParseBinding(line, binding)) m_keys.bindings[m_keys.count++] = binding;
  }
}

int CCommandTable::SaveKeys() {
  char path[kPathBufferSize];
  KeyFilePath(path);
  // Over the file the load found, whatever the case of its name; the previous
  // file stays until the new one is written whole.
  CFileStream file;
  if (!file.OpenSave(ResolvePathNoCase(path))) {
    ReportLastError();
    return 1;
  }
  char text[40 + sizeof(KeyBinding::name)];
  int n = std::snprintf(text, sizeof text, "%d\n", m_keys.count);
  bool ok = file.Write(text, n) >= 0;
  for (int32_t i = 0; ok && i < m_keys.count; ++i) {
    const KeyBinding& b = m_keys.bindings[i];
    n = std::snprintf(text, sizeof text, "%d,%d,%d,%.*s\n", b.group, b.command, b.titleText,
                      static_cast<int>(strnlen(b.name, sizeof b.name)), b.name);
    ok = file.Write(text, n) >= 0;
  }
  return file.Close() && ok ? 0 : 1;  // Close commits, or reports and keeps the old file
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
