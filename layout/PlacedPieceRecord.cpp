#include "layout/PlacedPieceRecord.h"

#include <cstring>

namespace {

// Lowest byte first whatever the host's order: 0x01020304 becomes 04 03 02 01.
void PutU32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const uint8_t* at) {
  uint32_t v = 0;
  // Widened before the shift, since a byte of 0x80 or more moved up 24 places would not fit a
  // signed int.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
  return v;
}
void PutF32(uint8_t* at, float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  PutU32(at, v);
}
float GetF32(const uint8_t* at) {
  const uint32_t v = GetU32(at);
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}
void PutLine(uint8_t* at, const LayoutRefLine& l) {
  PutF32(at, l.x1);
  PutF32(at + 4, l.y1);
  PutF32(at + 8, l.x2);
  PutF32(at + 12, l.y2);
}
LayoutRefLine GetLine(const uint8_t* at) { return {GetF32(at), GetF32(at + 4), GetF32(at + 8), GetF32(at + 12)}; }

}  // namespace

void PackPlacedPieceRecord(const PlacedPieceRecord& r, uint8_t out[PlacedPieceRecord::kBytes]) {
  PutU32(out, static_cast<uint32_t>(r.sourceColumn));
  PutU32(out + 4, static_cast<uint32_t>(r.sourcePosition));
  out[8] = r.flip1;
  out[9] = r.flip2;
  PutF32(out + 10, r.scale);
  PutLine(out + 14, r.line1);
  PutLine(out + 30, r.line2);
}

bool UnpackPlacedPieceRecord(const uint8_t* bytes, size_t size, PlacedPieceRecord* out) {
  // Bytes beyond the record are ignored; on false *out is left untouched.
  if (bytes == nullptr || size < PlacedPieceRecord::kBytes) return false;
  out->sourceColumn = static_cast<int32_t>(GetU32(bytes));
  out->sourcePosition = static_cast<int32_t>(GetU32(bytes + 4));
  out->flip1 = bytes[8];
  out->flip2 = bytes[9];
  out->scale = GetF32(bytes + 10);
  out->line1 = GetLine(bytes + 14);
  out->line2 = GetLine(bytes + 30);
  return true;
}

