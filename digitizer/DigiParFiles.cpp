/*
 * Turns the element settings, the symbol settings and the size table into fixed-layout records and
 * back, each kept in its own file of the Par folder. The byte functions work in memory alone; the
 * Load and Save functions add the path and the file. Nothing in the bytes names a field, so the
 * reader and writer of a record must keep the same order and widths. Reading is all or nothing:
 * the fields go into a local value, and the caller receives that or the defaults.
 */
#include "digitizer/DigiParFiles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/FileStream.h"
#include "base/ParFile.h"

namespace {

// A name field: its bytes up to the first zero, at most field - 1 of them.
bool ReadNameField(CByteReader& reader, size_t field, std::string& name, const char* what) {
  const uint8_t* bytes = reader.Take(field, what);
  if (bytes == nullptr) return false;
  const auto* text = reinterpret_cast<const char*>(bytes);
  name.assign(text, strnlen(text, field - 1));
  return true;
}

// Writes exactly `field` bytes with at least one zero at the end: a 10-character name in a field
// of 8 becomes 7 characters and a zero. This is the cut ReadNameField makes too.
void WriteNameField(CByteWriter& writer, size_t field, const std::string& name) {
  const size_t n = std::min(name.size(), field - 1);
  writer.WriteBytes(name.data(), n);
  writer.WriteZeros(field - n);
}

// Refuses NaN and infinity, which would spread through later geometry; zero and negative sizes
// pass.
bool ReadSize(CByteReader& reader, float& v, const char* field) {
  if (!reader.ReadF32(v, field)) return false;
  if (!std::isfinite(v)) return reader.Damaged(field, __LINE__);
  return true;
}

bool ReadNotchKind(CByteReader& reader, int16_t& v, const char* field) {
  if (!reader.ReadI16(v, field)) return false;
  if (v < 1 || v > 4) return reader.OutOfRange(field, v, 4, __LINE__);
  return true;
}

void Report(const CByteReader& reader, CReadError* error) {
  if (error != nullptr) *error = reader.Error();
}

// `path` needs room for kPathBufferSize characters. A missing folder name is refused before a path
// is built, and an empty result counts as failure.
bool ParPath(const char* parFolder, const char* name, const char* ext, char* path) {
  if (parFolder == nullptr || parFolder[0] == '\0') return false;
  BuildFilePath(name, parFolder, ext, path);
  return path[0] != '\0';
}

// The file's bytes; false when it is missing or cannot be read.
bool LoadBytes(const char* path, std::vector<uint8_t>& bytes) {
  CFileStream in;
  if (!in.Open(path, 0, false)) return false;
  bytes = in.TakeBytes();
  return true;
}

int SaveWriter(const char* path, std::vector<uint8_t> bytes) {
  // SaveBytes takes a writer, so the finished bytes are passed through a second one.
  CByteWriter writer(bytes.size());
  writer.WriteBytes(bytes.data(), bytes.size());
  return SaveBytes(path, writer) ? 0 : 1;
}

constexpr const char* kElementFile = "$$14143";
constexpr const char* kSymbolFile = "$$14601";
constexpr const char* kSizeFile = "$$14603";

}  // namespace

// ---- element settings ----

std::vector<uint8_t> WriteElementSettingsBytes(const SElementSettings& s) {
  CByteWriter w(kElementSettingsSize);
  // Five 4-byte floats and four 2-byte integers make 28 bytes, with the notch kinds at offsets 24
  // and 26.
  w.WriteF32(s.arrowLength);
  w.WriteF32(s.notch1Length);
  w.WriteF32(s.notch1Width);
  w.WriteF32(s.notch2Length);
  w.WriteF32(s.notch2Width);
  w.WriteI16(s.grainKind);
  w.WriteI16(s.adjustDirection);
  w.WriteI16(s.notch1Kind);
  w.WriteI16(s.notch2Kind);
  return w.TakeBytes();
}

int ReadElementSettingsBytes(std::span<const uint8_t> bytes, SElementSettings& settings, CReadError* error) {
  CByteReader r(bytes);
  CReadContext context(r, "element settings");
  SElementSettings s;
  // The chain stops at the first field that fails, so the error reported is that of the earliest
  // bad field.
  const bool ok = ReadSize(r, s.arrowLength, "arrow length") && ReadSize(r, s.notch1Length, "notch 1 length") &&
                  ReadSize(r, s.notch1Width, "notch 1 width") && ReadSize(r, s.notch2Length, "notch 2 length") &&
                  ReadSize(r, s.notch2Width, "notch 2 width") && r.ReadI16(s.grainKind, "grain arrow kind") &&
                  r.ReadI16(s.adjustDirection, "adjust direction") && ReadNotchKind(r, s.notch1Kind, "notch 1 kind") &&
                  ReadNotchKind(r, s.notch2Kind, "notch 2 kind");
  Report(r, error);
  settings = ok ? s : SElementSettings{};
  return ok ? 0 : 1;
}

// ---- symbol settings ----

std::vector<uint8_t> WriteSymbolSettingsBytes(const SSymbolSettings& s) {
  CByteWriter w(kSymbolSettingsSize);
  w.WriteI32(s.listInUse);
  w.WriteF32(s.size);
  w.WriteI32(s.firstSystem);
  w.WriteI32(s.firstUser);
  WriteNameField(w, kSymbolNameField, s.systemName);
  WriteNameField(w, kSymbolNameField, s.userName);
  w.WriteI16(s.attrTextFlag);
  return w.TakeBytes();
}

int ReadSymbolSettingsBytes(std::span<const uint8_t> bytes, SSymbolSettings& settings, CReadError* error) {
  CByteReader r(bytes);
  CReadContext context(r, "symbol settings");
  SSymbolSettings s;
  bool ok = r.ReadI32(s.listInUse, "symbol list in use");
  // A failed range test clears `ok`, and every later step then skips its read, which keeps this
  // first error.
  if (ok && s.listInUse != 0 && s.listInUse != 1) ok = r.OutOfRange("symbol list in use", s.listInUse, 1, __LINE__);
  ok = ok && ReadSize(r, s.size, "symbol size");
  ok = ok && r.ReadI32(s.firstSystem, "first shown system symbol");
  if (ok && s.firstSystem < 0) ok = r.OutOfRange("first shown system symbol", s.firstSystem, 0, __LINE__);
  ok = ok && r.ReadI32(s.firstUser, "first shown user symbol");
  if (ok && s.firstUser < 0) ok = r.OutOfRange("first shown user symbol", s.firstUser, 0, __LINE__);
  ok = ok && ReadNameField(r, kSymbolNameField, s.systemName, "system symbol name");
  ok = ok && ReadNameField(r, kSymbolNameField, s.userName, "user symbol name");
  ok = ok && r.ReadI16(s.attrTextFlag, "attribute text switch");
  Report(r, error);
  settings = ok ? s : SSymbolSettings{};
  return ok ? 0 : 1;
}

// ---- size table ----

int SSizeTable::NamedCount() const {
  // Counts up to the first empty name, so names after a gap are not included: "S", "M", "", "L"
  // gives 2.
  int n = 0;
  while (n < kSizeRows && !rows[static_cast<size_t>(n)].name.empty()) ++n;
  return n;
}

// A stored base row may be any row of the table, named or not. One beyond the named rows falls
// back to 0: base row 5 with 3 names gives 0. An empty table gives 0 as well, so the result alone
// does not prove that a named row exists.
int SSizeTable::BaseInNamed() const { return baseRow >= 0 && baseRow < NamedCount() ? baseRow : 0; }

SSizeTable DefaultSizeTable() {
  SSizeTable table;
  // One name keeps the default table from being without a size.
  table.rows[0].name = "M";
  return table;
}

std::vector<uint8_t> WriteSizeTableBytes(const SSizeTable& table) {
  CByteWriter w(kSizeTableSize);
  w.WriteI32(table.baseRow);
  // Unnamed rows are written too, since the record has a fixed number of rows.
  for (const SSizeRow& row : table.rows) {
    w.WriteU32(row.color);
    WriteNameField(w, kSizeNameField, row.name);
  }
  return w.TakeBytes();
}

int ReadSizeTableBytes(std::span<const uint8_t> bytes, SSizeTable& table, CReadError* error) {
  CByteReader r(bytes);
  CReadContext context(r, "size table");
  SSizeTable t;
  bool ok = r.ReadI32(t.baseRow, "base row");
  if (ok && (t.baseRow < 0 || t.baseRow >= kSizeRows)) ok = r.OutOfRange("base row", t.baseRow, kSizeRows - 1, __LINE__);
  for (SSizeRow& row : t.rows) {
    if (!ok) break;
    ok = r.ReadU32(row.color, "size colour") && ReadNameField(r, kSizeNameField, row.name, "size name");
  }
  Report(r, error);
  // The fallback is the table with "M", not a blank one, so that a refused file still leaves a
  // named size.
  table = ok ? t : DefaultSizeTable();
  return ok ? 0 : 1;
}

// ---- files ----

namespace {

// Returns 1 with the defaults in `value` both for a file that cannot be loaded and for one that is
// refused. The two differ in `error`: it stays blank for the first and is filled by `read` for the
// second.
template <class T, class Read>
int LoadRecord(const char* parFolder, const char* name, T& value, T defaults, Read read, CReadError* error) {
  // Cleared first, so that an error from an earlier call is not taken for this one's.
  if (error != nullptr) *error = CReadError{};
  char path[kPathBufferSize];
  std::vector<uint8_t> bytes;
  if (!ParPath(parFolder, name, ".par", path) || !LoadBytes(path, bytes)) {
    value = defaults;
    return 1;
  }
  return read(bytes, value, error);
}

int SaveRecord(const char* parFolder, const char* name, std::vector<uint8_t> bytes) {
  char path[kPathBufferSize];
  if (!ParPath(parFolder, name, ".par", path)) return 1;
  return SaveWriter(path, std::move(bytes));
}

}  // namespace

int LoadElementSettings(const char* parFolder, SElementSettings& settings, CReadError* error) {
  return LoadRecord(parFolder, kElementFile, settings, SElementSettings{}, ReadElementSettingsBytes, error);
}

// Values are written unchecked: a notch kind outside 1 to 4 or a size that is not finite makes the
// next load return the defaults for the whole record.
int SaveElementSettings(const char* parFolder, const SElementSettings& settings) {
  return SaveRecord(parFolder, kElementFile, WriteElementSettingsBytes(settings));
}

int LoadSymbolSettings(const char* parFolder, SSymbolSettings& settings, CReadError* error) {
  return LoadRecord(parFolder, kSymbolFile, settings, SSymbolSettings{}, ReadSymbolSettingsBytes, error);
}

int SaveSymbolSettings(const char* parFolder, const SSymbolSettings& settings) {
  return SaveRecord(parFolder, kSymbolFile, WriteSymbolSettingsBytes(settings));
}

int LoadSizeTable(const char* parFolder, SSizeTable& table, CReadError* error) {
  return LoadRecord(parFolder, kSizeFile, table, DefaultSizeTable(), ReadSizeTableBytes, error);
}

// The base row must lie in 0 to kSizeRows - 1, or the next load refuses the file and the saved
// sizes give way to the default table.
int SaveSizeTable(const char* parFolder, const SSizeTable& table) {
  return SaveRecord(parFolder, kSizeFile, WriteSizeTableBytes(table));
}
