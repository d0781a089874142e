// The tablet input's reader of the two files the text library window writes in the
// Par folder: the key texts ("$$14602.par": 13 records of 288 bytes, 32 bytes of text
// attributes and a zero-terminated text of up to 256 bytes, record r - 1 for row r)
// and the piece names ("$$14604.par": 16 piece attribute records of 1194 bytes, then
// the piece count, the left-and-right value, a 64-byte fabric name and a 64-byte
// remark). Texts are read with a forced terminator; a short file is refused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteSpan.h"

constexpr size_t kKeyTextRecord = 288;
constexpr int kKeyTextRows = 13;
constexpr size_t kKeyTextFileSize = kKeyTextRecord * kKeyTextRows;  // 3744
constexpr size_t kPieceNameRecord = 1194;
constexpr int kPieceNameRows = 16;
constexpr size_t kPieceNameFileSize = kPieceNameRecord * kPieceNameRows + 4 + 4 + 64 + 64;  // 19240

// The 288-byte record of row 1..13, its text terminated; 0, or 1 when the file is
// missing or short or the row is outside 1..13 (*error says where for a short one).
int ReadKeyText(const char* parFolder, int row, std::vector<uint8_t>& record, CReadError* error = nullptr);

struct SPieceNames {
  struct Row {
    std::string name;  // at most 31 characters
    float value = 0;
  };
  std::vector<Row> rows;  // 16
  int32_t count = 0;
  int32_t leftAndRight = 0;
  std::string fabric;  // at most 63 characters
  std::string remark;
};
int ReadPieceNamesBytes(const uint8_t* bytes, size_t size, SPieceNames& out, CReadError* error = nullptr);
// 0, or 1 when the file is missing, short (error says where) or unreadable.
int ReadPieceNames(const char* parFolder, SPieceNames& out, CReadError* error = nullptr);
