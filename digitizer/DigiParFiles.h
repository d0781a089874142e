// The digitizer's settings files in the Par folder: the element settings
// ("$$14143.par", 28 bytes), the symbol settings ("$$14601.par", 538 bytes) and the
// size table ("$$14603.par", 26404 bytes). Each is read over a byte span with an error
// that names the offset and field, and written as bytes in memory renamed over the old
// file. A missing, short or damaged file gives the defaults below.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/ByteSpan.h"

// ---- element settings: grain arrow, notches, adjust direction ----
constexpr size_t kElementSettingsSize = 28;

struct SElementSettings {
  int16_t grainKind = 3;        // 0 none .. 4 two arrow heads at each end
  int16_t adjustDirection = 0;  // 0 horizontal, 1 vertical
  int16_t notch1Kind = 2;       // 1..4
  int16_t notch2Kind = 4;       // 1..4
  float arrowLength = 1.0f;
  float notch1Length = 1.0f;
  float notch1Width = 0.3f;
  float notch2Length = 1.0f;
  float notch2Width = 0.3f;

  bool operator==(const SElementSettings&) const = default;
};

std::vector<uint8_t> WriteElementSettingsBytes(const SElementSettings& settings);
// 0 read; 1 on short or damaged bytes (a notch kind outside 1..4, a size that is not a
// finite number): `settings` then holds the defaults and *error says where.
int ReadElementSettingsBytes(std::span<const uint8_t> bytes, SElementSettings& settings,
                             CReadError* error = nullptr);

// ---- symbol settings: the symbol the tablet's symbol key places ----
constexpr size_t kSymbolSettingsSize = 538;
constexpr size_t kSymbolNameField = 260;

struct SSymbolSettings {
  int32_t listInUse = 0;  // 0 system symbols, 1 user symbols
  float size = 1.0f;
  int32_t firstSystem = 0;  // first shown entries of the two lists, multiples of 6
  int32_t firstUser = 0;
  std::string systemName;  // file names with extension, without folder
  std::string userName;
  int16_t attrTextFlag = 0;  // 1: a piece information element is named when made

  bool operator==(const SSymbolSettings&) const = default;
};

// Names are cut to 259 bytes and zero-filled to their 260-byte fields.
std::vector<uint8_t> WriteSymbolSettingsBytes(const SSymbolSettings& settings);
// 0 read; 1 on short or damaged bytes (a list other than 0 or 1, a negative first
// entry, a size that is not a finite number): defaults, *error says where. Each name
// ends at its first zero byte or after 259 bytes.
int ReadSymbolSettingsBytes(std::span<const uint8_t> bytes, SSymbolSettings& settings,
                            CReadError* error = nullptr);

// ---- size table: up to 100 sizes of a style, one the base ----
constexpr int kSizeRows = 100;
constexpr size_t kSizeNameField = 260;
constexpr size_t kSizeTableSize = 4 + kSizeRows * (4 + kSizeNameField);
constexpr uint32_t kDefaultSizeColor = 0x00FF00;

struct SSizeRow {
  std::string name;  // empty: an unused row; the sizes end at the first one
  uint32_t color = kDefaultSizeColor;

  bool operator==(const SSizeRow&) const = default;
};

struct SSizeTable {
  int32_t baseRow = 0;  // 0-based
  std::array<SSizeRow, kSizeRows> rows;

  bool operator==(const SSizeTable&) const = default;
  // The rows before the first empty name.
  int NamedCount() const;
  // The base row when it is one of the named rows, else 0.
  int BaseInNamed() const;
};

// What a style has without a table: one size "M" in green.
SSizeTable DefaultSizeTable();

std::vector<uint8_t> WriteSizeTableBytes(const SSizeTable& table);
// 0 read; 1 on short or damaged bytes (a base row outside 0..99): DefaultSizeTable(),
// *error says where. Names end at their first zero byte or after 259 bytes.
int ReadSizeTableBytes(std::span<const uint8_t> bytes, SSizeTable& table, CReadError* error = nullptr);

// ---- the files themselves, in a Par folder ----
// Load: 0 read; 1 missing, unreadable or damaged, with the defaults (for a damaged one
// *error says where). Save: 0 written; 1 not written (the old file is kept).
int LoadElementSettings(const char* parFolder, SElementSettings& settings, CReadError* error = nullptr);
int SaveElementSettings(const char* parFolder, const SElementSettings& settings);
int LoadSymbolSettings(const char* parFolder, SSymbolSettings& settings, CReadError* error = nullptr);
int SaveSymbolSettings(const char* parFolder, const SSymbolSettings& settings);
int LoadSizeTable(const char* parFolder, SSizeTable& table, CReadError* error = nullptr);
int SaveSizeTable(const char* parFolder, const SSizeTable& table);
