/*
 * Reads fixed-size records from two files of the Par folder, each loaded whole and then taken
 * apart by a bounds-checked reader. The outputs are blanked first and blanked again on failure, so
 * a caller gets either a complete result or an empty one.
 */
#include "digitizer/DigiKeyTexts.h"

#include <cstring>

#include "base/FileBytes.h"
#include "base/ParFile.h"

namespace {

// Stops at the first zero or after room - 1 bytes: a 32-byte field without a zero gives 31
// characters.
std::string Terminated(const uint8_t* bytes, size_t room) {
  size_t n = 0;
  while (n + 1 < room && bytes[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

bool ReadPar(const char* parFolder, const char* name, std::vector<uint8_t>& bytes) {
  char path[kPathBufferSize];
  BuildFilePath(name, parFolder, ".par", path);
  return ReadWholeFile(path, bytes, false);
}

}  // namespace

int ReadKeyText(const char* parFolder, int row, std::vector<uint8_t>& record, CReadError* error) {
  record.assign(kKeyTextRecord, 0);
  if (row < 1 || row > kKeyTextRows) return 1;
  std::vector<uint8_t> bytes;
  if (!ReadPar(parFolder, "$$14602", bytes)) return 1;
  CByteReader r(bytes);
  r.SetContext("key texts");
  // Row 3 starts at 288 * 2 = 576.
  const size_t at = kKeyTextRecord * static_cast<size_t>(row - 1);
  if (bytes.size() < at || !r.Seek(at) || !r.ReadBytes(record.data(), kKeyTextRecord, "key text record")) {
    if (bytes.size() < at) r.Truncated("key text record", at + kKeyTextRecord);
    if (error != nullptr) *error = r.Error();
    record.assign(kKeyTextRecord, 0);
    return 1;
  }
  // Ends the text inside the record even when the file fills its last byte.
  record[kKeyTextRecord - 1] = 0;
  return 0;
}

int ReadPieceNamesBytes(const uint8_t* bytes, size_t size, SPieceNames& out, CReadError* error) {
  out = SPieceNames{};
  CByteReader r(bytes, size);
  r.SetContext("piece names");
  for (int i = 0; i < kPieceNameRows; ++i) {
    const uint8_t* record = r.Take(kPieceNameRecord, "piece name record");
    // A short file only ends the loop here; the Ok test after the last field refuses it.
    if (record == nullptr) break;
    SPieceNames::Row row;
    row.name = Terminated(record + 36, 32);
    // Copied bytewise because offset 486 is not a multiple of 4.
    std::memcpy(&row.value, record + 486, 4);
    out.rows.push_back(row);
  }
  uint8_t fabric[64] = {}, remark[64] = {};
  r.ReadI32(out.count, "piece count");
  r.ReadI32(out.leftAndRight, "left and right");
  r.ReadBytes(fabric, sizeof fabric, "fabric name");
  r.ReadBytes(remark, sizeof remark, "remark");
  if (!r.Ok()) {
    if (error != nullptr) *error = r.Error();
    out = SPieceNames{};
    return 1;
  }
  out.fabric = Terminated(fabric, sizeof fabric);
  out.remark = Terminated(remark, sizeof remark);
  return 0;
}

int ReadPieceNames(const char* parFolder, SPieceNames& out, CReadError* error) {
  out = SPieceNames{};
  std::vector<uint8_t> bytes;
  if (!ReadPar(parFolder, "$$14604", bytes)) return 1;
  return ReadPieceNamesBytes(bytes.data(), bytes.size(), out, error);
}
