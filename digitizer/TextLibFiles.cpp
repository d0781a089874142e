/*
 * Turns the library's key texts, piece names, fabric name and remark into fixed-size byte images
 * and back, and moves those images to and from disk. A load takes at most the layout's size from
 * the file and hands the bytes to a reader, which fills the caller's value in place; a save builds
 * the whole image in memory first. Two faults are tracked while reading: the byte reader's own,
 * when the bytes run out, and a damage record for the first text without a terminator. Finish
 * turns them into 0 or 2, and the file functions add 1.
 */
#include "digitizer/TextLibFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/ParFile.h"

namespace {

// Indexed like the records, so index 9 is key A. A read error names its field with one of these
// pointers, which stay valid because they are literals.
constexpr const char* kKeyTextNames[kKeyTextCount] = {
    "key text 1", "key text 2", "key text 3", "key text 4", "key text 5", "key text 6", "key text 7",
    "key text 8", "key text 9", "key text A", "key text B", "key text C", "key text D"};
constexpr const char* kPieceNameNames[kPieceNameCount] = {
    "piece name 0#", "piece name 1#", "piece name 2#", "piece name 3#", "piece name 4#", "piece name 5#",
    "piece name 6#", "piece name 7#", "piece name 8#", "piece name 9#", "piece name A#", "piece name B#",
    "piece name C#", "piece name D#", "piece name E#", "piece name F#"};

// Gives `room` itself when the field holds no zero; callers take that value as the sign of a
// missing terminator.
size_t FieldLength(const uint8_t* bytes, size_t room) {
  const void* zero = std::memchr(bytes, 0, room);
  return zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - bytes) : room;
}

// A field without a terminator loses its last byte: 64 filled bytes give a text of 63, the most a
// written field can hold.
std::string FieldText(const uint8_t* bytes, size_t room) {
  return std::string(reinterpret_cast<const char*>(bytes), std::min(FieldLength(bytes, room), room - 1));
}

// How many of the first bytes of `text` fit `room` without splitting a double-byte
// (GBK) character: a lead byte 0x81 to 0xFE takes the byte after it along.
size_t CutLength(const std::string& text, size_t room) {
  size_t n = 0;
  while (n < text.size()) {
    const auto lead = static_cast<unsigned char>(text[n]);
    // A lead byte at the very end of the text has no partner and counts as one byte. With `room`
    // 2, an 'A' followed by a two-byte character stops at n = 1, because 1 + 2 is more than 2.
    const size_t width = lead >= 0x81 && lead <= 0xFE && n + 1 < text.size() ? 2 : 1;
    if (n + width > room) break;
    n += width;
  }
  return n;
}

void SetFieldText(uint8_t* bytes, size_t room, const std::string& text) {
  // Clearing the whole field first supplies the terminator and removes the tail of a longer
  // earlier text, so equal texts give equal bytes when records are compared.
  std::memset(bytes, 0, room);
  std::memcpy(bytes, text.data(), CutLength(text, room - 1));
}

// A whole record, or what is left of it at the end of the bytes (as a raw read of a
// short file fills it); false when it was not whole.
template <size_t N>
bool ReadRecord(CByteReader& reader, std::array<uint8_t, N>& record, const char* field) {
  if (!reader.Ok()) return false;
  const size_t at = reader.Offset();
  const size_t left = reader.Remaining();
  if (const uint8_t* bytes = reader.Take(N, field)) {
    std::memcpy(record.data(), bytes, N);
    return true;
  }
  // Only the bytes present are overwritten; the record's tail stays as the caller had it, for
  // instance the defaults of a new record.
  if (left > 0) std::memcpy(record.data(), reader.Data() + at, left);
  return false;
}

// A zero-terminated text field: the text read, cut at the field's last byte when it
// has no terminator (reported in `damage`).
bool ReadTextField(CByteReader& reader, std::string& text, const char* field, CReadError& damage) {
  const size_t at = reader.Offset();
  // Zero after an earlier fault, so bytes left over from a cut record are not taken for this text.
  const size_t left = reader.Ok() ? reader.Remaining() : 0;
  const uint8_t* bytes = reader.Take(kLibraryTextField, field);
  if (bytes == nullptr) {
    if (left > 0) {
      const uint8_t* rest = reader.Data() + at;
      text.assign(reinterpret_cast<const char*>(rest), FieldLength(rest, std::min(left, kLibraryTextField - 1)));
    }
    return false;
  }
  // Damage already stored is not replaced, so the lowest offset of a missing terminator survives.
  if (FieldLength(bytes, kLibraryTextField) == kLibraryTextField && damage.Ok()) {
    damage.kind = ReadErrorKind::kDamaged;
    damage.offset = at;
    damage.field = field;
    damage.context = "text library";
    damage.line = __LINE__;
  }
  text = FieldText(bytes, kLibraryTextField);
  return true;
}

// Forces the terminator of a record's text; the first missing one goes into `damage`.
void Terminate(uint8_t* field, size_t room, size_t offset, const char* name, CReadError& damage) {
  if (FieldLength(field, room) < room) return;
  field[room - 1] = 0;
  if (!damage.Ok()) return;
  damage.kind = ReadErrorKind::kDamaged;
  damage.offset = offset;
  damage.field = name;
  damage.context = "text library";
  damage.line = __LINE__;
}

// A record cut short still goes through Terminate, because its new bytes may have overwritten the
// old terminator. Key text 2 starts at 288, so a missing terminator there is reported at 288 + 32
// = 320.
void ReadKeyRecords(CByteReader& reader, std::array<TextRecord, kKeyTextCount>& records, CReadError& damage) {
  for (int k = 0; k < kKeyTextCount; ++k) {
    const size_t at = reader.Offset();
    const bool whole = ReadRecord(reader, records[k], kKeyTextNames[k]);
    Terminate(records[k].data() + TextRecordField::kText, TextRecordField::kTextRoom, at + TextRecordField::kText,
              kKeyTextNames[k], damage);
    if (!whole) return;
  }
}

void ReadPieceRecords(CByteReader& reader, std::array<PieceRecord, kPieceNameCount>& records, CReadError& damage) {
  for (int n = 0; n < kPieceNameCount; ++n) {
    const size_t at = reader.Offset();
    const bool whole = ReadRecord(reader, records[n], kPieceNameNames[n]);
    Terminate(records[n].data() + PieceRecordField::kName, PieceRecordField::kNameRoom, at + PieceRecordField::kName,
              kPieceNameNames[n], damage);
    if (!whole) return;
  }
}

// The reader's own error is reported when it has one, otherwise the damage found in the texts. The
// result is the same whether or not the caller passes `error`.
int Finish(const CByteReader& reader, const CReadError& damage, CReadError* error) {
  const CReadError& first = reader.Ok() ? damage : reader.Error();
  if (error != nullptr) *error = first;
  return first.Ok() ? 0 : 2;
}

// Comes to 64 bytes for texts of any length: at most 63 of text and at least one zero, so the
// field after it keeps its offset.
void WriteText(CByteWriter& writer, const std::string& text) {
  const size_t n = CutLength(text, kLibraryTextField - 1);
  writer.WriteBytes(text.data(), n);
  writer.WriteZeros(kLibraryTextField - n);
}

std::vector<uint8_t> Bytes(const CByteWriter& writer) {
  return std::vector<uint8_t>(writer.Data(), writer.Data() + writer.Size());
}

// At most `limit` bytes of a file; false when it cannot be opened or read.
bool LoadHead(const char* path, size_t limit, std::vector<uint8_t>& bytes) {
  if (path == nullptr || path[0] == '\0') return false;
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  bytes.resize(limit);
  // A longer file is read only up to `limit`. A shorter one is no failure here: the vector shrinks
  // to what came and the reader reports the missing part, so an empty file ends in 2, not 1.
  const size_t n = std::fread(bytes.data(), 1, limit, f);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  bytes.resize(n);
  return !failed;
}

// `path` must have room for kPathBufferSize characters; an empty path from BuildFilePath counts as
// a failure.
bool ParPath(const char* parFolder, const char* name, char* path) {
  if (parFolder == nullptr || parFolder[0] == '\0') return false;
  BuildFilePath(name, parFolder, ".par", path);
  return path[0] != '\0';
}

int Save(const char* path, const std::vector<uint8_t>& bytes) {
  if (path == nullptr || path[0] == '\0') return 1;
  CByteWriter writer(bytes.size());
  writer.WriteBytes(bytes.data(), bytes.size());
  return SaveBytes(path, writer) ? 0 : 1;
}

template <class T, class Read>
int Load(const char* path, size_t size, T& value, Read read, CReadError* error) {
  // Cleared before the file is opened, so after a result of 1 the caller finds no fault left from
  // an earlier load.
  if (error != nullptr) *error = CReadError{};
  std::vector<uint8_t> bytes;
  if (!LoadHead(path, size, bytes)) return 1;
  return read(bytes, value, error);
}

}  // namespace

// ---- records

TextRecord NewTextRecord() {
  TextRecord r{};
  SetTextRecordI16(r, TextRecordField::kFirst, 1);
  SetTextRecordI16(r, TextRecordField::kHorzAlign, 2);
  SetTextRecordI16(r, TextRecordField::kVertAlign, 2);
  SetTextRecordF32(r, TextRecordField::kSize, 1.0f);
  return r;
}

// Copied bytewise because the record is a byte array without alignment for wider types. The caller
// keeps offset + 2 within the 288 bytes.
int16_t TextRecordI16(const TextRecord& r, size_t offset) {
  int16_t v;
  std::memcpy(&v, r.data() + offset, sizeof v);
  return v;
}
void SetTextRecordI16(TextRecord& r, size_t offset, int16_t v) { std::memcpy(r.data() + offset, &v, sizeof v); }
float TextRecordF32(const TextRecord& r, size_t offset) {
  float v;
  std::memcpy(&v, r.data() + offset, sizeof v);
  return v;
}
void SetTextRecordF32(TextRecord& r, size_t offset, float v) { std::memcpy(r.data() + offset, &v, sizeof v); }

std::string TextRecordText(const TextRecord& r) {
  return FieldText(r.data() + TextRecordField::kText, TextRecordField::kTextRoom);
}
void SetTextRecordText(TextRecord& r, const std::string& text) {
  SetFieldText(r.data() + TextRecordField::kText, TextRecordField::kTextRoom, text);
}

PieceRecord NewPieceRecord() {
  PieceRecord r{};
  SetPieceRecordTextSize(r, 1.0f);
  return r;
}
std::string PieceRecordName(const PieceRecord& r) {
  return FieldText(r.data() + PieceRecordField::kName, PieceRecordField::kNameRoom);
}
void SetPieceRecordName(PieceRecord& r, const std::string& name) {
  SetFieldText(r.data() + PieceRecordField::kName, PieceRecordField::kNameRoom, name);
}
// Offset 486 is not a multiple of 4, so a float pointer into the record could be misaligned;
// memcpy does not mind.
float PieceRecordTextSize(const PieceRecord& r) {
  float v;
  std::memcpy(&v, r.data() + PieceRecordField::kTextSize, sizeof v);
  return v;
}
void SetPieceRecordTextSize(PieceRecord& r, float size) {
  std::memcpy(r.data() + PieceRecordField::kTextSize, &size, sizeof size);
}

// `room` must be at least 1, since room - 1 would wrap around at 0. The cut is the one WriteText
// makes, so a text cut here to the default room is stored whole.
std::string CutLibraryText(const std::string& text, size_t room) { return text.substr(0, CutLength(text, room - 1)); }

// A byte array has no initial value of its own, so each record is given its defaults here. A short
// file read into a fresh value keeps them past its end.
SKeyTexts::SKeyTexts() { records.fill(NewTextRecord()); }
SPieceNames::SPieceNames() { records.fill(NewPieceRecord()); }
SDigitText::SDigitText() {
  keys.fill(NewTextRecord());
  pieces.fill(NewPieceRecord());
}

// ---- writing

std::vector<uint8_t> WriteKeyTextsBytes(const SKeyTexts& texts) {
  CByteWriter writer(kKeyTextsFileSize);
  for (const TextRecord& r : texts.records) writer.WriteBytes(r.data(), r.size());
  return Bytes(writer);
}

// The order of the calls is the layout: count at 19104, split at 19108, fabric at 19112, remark at
// 19176, end at 19240. ReadPieceNamesBytes has to follow the same order.
std::vector<uint8_t> WritePieceNamesBytes(const SPieceNames& names) {
  CByteWriter writer(kPieceNamesFileSize);
  for (const PieceRecord& r : names.records) writer.WriteBytes(r.data(), r.size());
  writer.WriteI32(names.count);
  writer.WriteI32(names.split);
  WriteText(writer, names.fabric);
  WriteText(writer, names.remark);
  return Bytes(writer);
}

// Piece count and split are not part of this layout: the records end at 3744 + 19104 = 22848,
// where the fabric name follows at once.
std::vector<uint8_t> WriteDigitTextBytes(const SDigitText& library) {
  CByteWriter writer(kDigitTextFileSize);
  for (const TextRecord& r : library.keys) writer.WriteBytes(r.data(), r.size());
  for (const PieceRecord& r : library.pieces) writer.WriteBytes(r.data(), r.size());
  WriteText(writer, library.fabric);
  WriteText(writer, library.remark);
  return Bytes(writer);
}

// ---- reading

int ReadKeyTextsBytes(std::span<const uint8_t> bytes, SKeyTexts& texts, CReadError* error) {
  CByteReader reader(bytes);
  CReadError damage;
  ReadKeyRecords(reader, texts.records, damage);
  return Finish(reader, damage, error);
}

int ReadPieceNamesBytes(std::span<const uint8_t> bytes, SPieceNames& names, CReadError* error) {
  CByteReader reader(bytes);
  CReadError damage;
  ReadPieceRecords(reader, names.records, damage);
  // Read through `v`, so count and split change only when their four bytes were there.
  int32_t v = 0;
  if (reader.ReadI32(v, "piece count")) names.count = v;
  if (reader.ReadI32(v, "left/right split")) names.split = v;
  ReadTextField(reader, names.fabric, "fabric name", damage);
  ReadTextField(reader, names.remark, "remark", damage);
  return Finish(reader, damage, error);
}

int ReadDigitTextBytes(std::span<const uint8_t> bytes, SDigitText& library, CReadError* error) {
  CByteReader reader(bytes);
  CReadError damage;
  ReadKeyRecords(reader, library.keys, damage);
  ReadPieceRecords(reader, library.pieces, damage);
  ReadTextField(reader, library.fabric, "fabric name", damage);
  ReadTextField(reader, library.remark, "remark", damage);
  return Finish(reader, damage, error);
}

// ---- files

int LoadKeyTexts(const char* parFolder, SKeyTexts& texts, CReadError* error) {
  char path[kPathBufferSize];
  if (!ParPath(parFolder, kKeyTextsFile, path)) return 1;
  return Load(path, kKeyTextsFileSize, texts, ReadKeyTextsBytes, error);
}
int SaveKeyTexts(const char* parFolder, const SKeyTexts& texts) {
  char path[kPathBufferSize];
  return ParPath(parFolder, kKeyTextsFile, path) ? Save(path, WriteKeyTextsBytes(texts)) : 1;
}
int LoadPieceNames(const char* parFolder, SPieceNames& names, CReadError* error) {
  char path[kPathBufferSize];
  if (!ParPath(parFolder, kPieceNamesFile, path)) return 1;
  return Load(path, kPieceNamesFileSize, names, ReadPieceNamesBytes, error);
}
int SavePieceNames(const char* parFolder, const SPieceNames& names) {
  char path[kPathBufferSize];
  return ParPath(parFolder, kPieceNamesFile, path) ? Save(path, WritePieceNamesBytes(names)) : 1;
}
int LoadDigitText(const char* path, SDigitText& library, CReadError* error) {
  return Load(path, kDigitTextFileSize, library, ReadDigitTextBytes, error);
}
int SaveDigitText(const char* path, const SDigitText& library) { return Save(path, WriteDigitTextBytes(library)); }
