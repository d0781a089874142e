// The exchange settings records.
#include "dialogs/settings/ExchangeRecords.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"

namespace {

// Translates two small settings records between little-endian file bytes and values in memory.
// Reading takes at most one record's length from the file and then decodes only the fields that
// are wholly present, so a short or absent file ends in defaults or zeros. Storing fills a
// caller's buffer and leaves the writing to the caller.
CString ParPath(const char* name) {
  char path[kPathBufferSize];
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

// At most `limit` bytes of the file; false when it cannot be opened.
bool ReadHead(const char* path, size_t limit, std::vector<uint8_t>* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  // The buffer is sized for the limit, then cut to what arrived: a 7-byte file under a limit of 20
  // leaves 7 bytes. gcount stays right although the short read puts the stream in a failed state.
  out->assign(limit, 0);
  in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(limit));
  out->resize(static_cast<size_t>(in.gcount()));
  return true;
}

// The cast restores the sign: bytes FE FF give 0xFFFE, which is -2.
int16_t Short(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
void PutShort(int16_t v, uint8_t* p) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}
float Float(const uint8_t* p) {
  // The top byte is widened to unsigned first, since its high bit would otherwise be shifted into
  // the sign bit of an int. Bytes 00 00 00 3F give 0.5.
  const uint32_t bits = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
void PutFloat(float f, uint8_t* p) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

}  // namespace

bool ParseDxfRecord(const uint8_t* bytes, size_t size, DxfExportRecord* out) {
  *out = DxfExportRecord();
  if (size < 2) return false;
  int16_t* fields[] = {&out->arrowType, &out->notchType, &out->customNotchSize,
                       &out->attributeTexts, &out->annotationTexts, &out->density};
  // With 7 bytes, fields 0 to 2 are read; field 3 would need 8.
  for (size_t i = 0; i < std::size(fields) && 2 * i + 2 <= size; ++i) *fields[i] = Short(bytes + 2 * i);
  // A float is taken only when whole: 18 bytes set the length, but the width keeps 0.3.
  if (size >= 16) out->notchLength = Float(bytes + 12);
  if (size >= 20) out->notchWidth = Float(bytes + 16);
  return true;
}

// The buffer must hold kDxfRecordBytes.
void StoreDxfRecord(const DxfExportRecord& r, uint8_t* bytes) {
  const int16_t fields[] = {r.arrowType, r.notchType, r.customNotchSize, r.attributeTexts, r.annotationTexts, r.density};
  for (size_t i = 0; i < std::size(fields); ++i) PutShort(fields[i], bytes + 2 * i);
  PutFloat(r.notchLength, bytes + 12);
  PutFloat(r.notchWidth, bytes + 16);
}

CString DxfRecordPath() { return ParPath("$$14505"); }
CString PltRecordPath() { return ParPath("$$14504"); }

DxfExportRecord ReadDxfRecord(const char* path) {
  std::vector<uint8_t> bytes;
  DxfExportRecord record;
  if (ReadHead(path, kDxfRecordBytes, &bytes)) ParseDxfRecord(bytes.data(), bytes.size(), &record);
  return record;
}

void ParsePltRecord(const uint8_t* bytes, size_t size, int16_t* fields) {
  for (int i = 0; i < kPltRecordFields; ++i) fields[i] = 0;
  for (size_t i = 0; i < static_cast<size_t>(kPltRecordFields) && 2 * i + 2 <= size; ++i) fields[i] = Short(bytes + 2 * i);
}

bool ReadPltRecord(const char* path, int16_t* fields) {
  std::vector<uint8_t> bytes;
  const bool read = ReadHead(path, 2 * kPltRecordFields, &bytes);
  // After a failed open the vector is empty, so this call only sets the fields to 0.
  ParsePltRecord(bytes.data(), bytes.size(), fields);
  return read;
}
