// The text library's files: the key texts of the tablet cursor's keys 1 to 9 and A to D
// ("$$14602.par", 3744 bytes), the predefined piece names of keys 0# to F# with the
// piece count, the left/right split, the fabric name and the remark ("$$14604.par",
// 19240 bytes), and a whole library in a digit text file (".dwz", 22976 bytes). All
// three are raw little-endian images of fixed size. They are read over a byte span: a
// short file fills what its bytes reach and leaves the rest as it was, a text without
// its terminator is cut at its field's last byte, and either gives an error that names
// the offset and the field. Writes build the bytes in memory and rename a temporary
// file over the old one, so a failed save keeps the previous file.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/ByteSpan.h"

inline constexpr int kKeyTextCount = 13;    // keys 1 to 9, A to D
inline constexpr int kPieceNameCount = 16;  // keys 0# to F#
inline constexpr size_t kTextRecordSize = 288;
inline constexpr size_t kPieceRecordSize = 1194;
inline constexpr size_t kLibraryTextField = 64;  // fabric name and remark
inline constexpr size_t kKeyTextsFileSize = kKeyTextCount * kTextRecordSize;                      // 3744
inline constexpr size_t kPieceNamesFileSize = kPieceNameCount * kPieceRecordSize + 8 + 2 * 64;     // 19240
inline constexpr size_t kDigitTextFileSize = kKeyTextsFileSize + kPieceNameCount * kPieceRecordSize + 2 * 64;  // 22976

// ---- one key text: the 288-byte text record of a text element
using TextRecord = std::array<uint8_t, kTextRecordSize>;

namespace TextRecordField {
inline constexpr size_t kFirst = 0;       // int16, 1 in a new record; kept as it is
inline constexpr size_t kDirection = 2;   // int16: 0 horizontal, else vertical
inline constexpr size_t kHorzAlign = 4;   // int16: 1 left, 2 centre, else right
inline constexpr size_t kVertAlign = 6;   // int16: 1 top, 2 middle, else bottom
inline constexpr size_t kRotation = 8;    // float, degrees
inline constexpr size_t kLean = 12;       // float, degrees
inline constexpr size_t kSize = 16;       // float, the text height in centimetres
inline constexpr size_t kText = 32;       // char[256], zero-terminated
inline constexpr size_t kTextRoom = 256;
}  // namespace TextRecordField

// All zero but the first field 1, both alignments 2 (centred) and size 1.0.
TextRecord NewTextRecord();
int16_t TextRecordI16(const TextRecord& r, size_t offset);
void SetTextRecordI16(TextRecord& r, size_t offset, int16_t v);
float TextRecordF32(const TextRecord& r, size_t offset);
void SetTextRecordF32(TextRecord& r, size_t offset, float v);
// The text up to its terminator (at most 255 bytes).
std::string TextRecordText(const TextRecord& r);
// Cut to 255 bytes, never inside a double-byte character; the rest of the 256 zero.
void SetTextRecordText(TextRecord& r, const std::string& text);

// ---- one predefined piece name: a 1192-byte piece attribute block and a 16-bit field
using PieceRecord = std::array<uint8_t, kPieceRecordSize>;

namespace PieceRecordField {
inline constexpr size_t kName = 36;  // char[32], zero-terminated
inline constexpr size_t kNameRoom = 32;
inline constexpr size_t kTextSize = 486;  // float, centimetres
}  // namespace PieceRecordField

// All zero but the text size 1.0.
PieceRecord NewPieceRecord();
std::string PieceRecordName(const PieceRecord& r);  // at most 31 bytes
void SetPieceRecordName(PieceRecord& r, const std::string& name);  // cut as texts are, to 31
float PieceRecordTextSize(const PieceRecord& r);
void SetPieceRecordTextSize(PieceRecord& r, float size);

// Cut to the first `room - 1` bytes as texts are (a fabric name or remark in its 64).
std::string CutLibraryText(const std::string& text, size_t room = kLibraryTextField);

// ---- the files' contents
struct SKeyTexts {
  std::array<TextRecord, kKeyTextCount> records;
  SKeyTexts();
  bool operator==(const SKeyTexts&) const = default;
};

struct SPieceNames {
  std::array<PieceRecord, kPieceNameCount> records;
  int32_t count = 1;  // the piece count as typed (atoi)
  int32_t split = 0;  // the left/right split box: 0 or 1
  std::string fabric;  // at most 63 bytes each
  std::string remark;
  SPieceNames();
  bool operator==(const SPieceNames&) const = default;
};

struct SDigitText {
  std::array<TextRecord, kKeyTextCount> keys;
  std::array<PieceRecord, kPieceNameCount> pieces;
  std::string fabric;
  std::string remark;
  SDigitText();
  bool operator==(const SDigitText&) const = default;
};

std::vector<uint8_t> WriteKeyTextsBytes(const SKeyTexts& texts);
std::vector<uint8_t> WritePieceNamesBytes(const SPieceNames& names);
std::vector<uint8_t> WriteDigitTextBytes(const SDigitText& library);

// Reads into the value as it is: 0 the whole layout read and every text terminated;
// 2 read with a fault (the bytes end inside the layout, so the fields past them keep
// what they held; or a text ran to its field's end and was cut there), *error names
// the first one. Bytes past the layout are not read.
int ReadKeyTextsBytes(std::span<const uint8_t> bytes, SKeyTexts& texts, CReadError* error = nullptr);
int ReadPieceNamesBytes(std::span<const uint8_t> bytes, SPieceNames& names, CReadError* error = nullptr);
int ReadDigitTextBytes(std::span<const uint8_t> bytes, SDigitText& library, CReadError* error = nullptr);

// ---- the files themselves. The key texts and piece names are "$$14602.par" and
// "$$14604.par" in a Par folder, the digit text file any path.
// Load: 0 and 2 as the reads above; 1 when the file is missing or cannot be read (the
// value is left as it was). Save: 0 written; 1 not written (the old file is kept).
inline constexpr const char* kKeyTextsFile = "$$14602";
inline constexpr const char* kPieceNamesFile = "$$14604";
int LoadKeyTexts(const char* parFolder, SKeyTexts& texts, CReadError* error = nullptr);
int SaveKeyTexts(const char* parFolder, const SKeyTexts& texts);
int LoadPieceNames(const char* parFolder, SPieceNames& names, CReadError* error = nullptr);
int SavePieceNames(const char* parFolder, const SPieceNames& names);
int LoadDigitText(const char* path, SDigitText& library, CReadError* error = nullptr);
int SaveDigitText(const char* path, const SDigitText& library);
