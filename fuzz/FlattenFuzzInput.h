// The input of the shape flattener fuzzer: the lengths of the system dash styles, a
// line-definition file, and a shape record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Bytes 0-15: four floats (dash and gap of the dash style, the two lengths of the
// dash-dot style); bytes 16-17: n, the line-definition file's size (cut to what
// remains); n bytes of that file; the rest: a shape record of the current version.
struct FlattenFuzzInput {
  float dash[2] = {};
  float dashDot[2] = {};
  const uint8_t* ldf = nullptr;
  size_t ldfSize = 0;
  const uint8_t* record = nullptr;
  size_t recordSize = 0;
};

constexpr size_t kFlattenFuzzHeader = 18;

inline bool DecodeFlattenFuzzInput(const uint8_t* data, size_t size, FlattenFuzzInput* out) {
  if (size < kFlattenFuzzHeader) return false;
  float f[4];
  for (int i = 0; i < 4; ++i) {
    uint32_t v = uint32_t(data[4 * i]) | uint32_t(data[4 * i + 1]) << 8 | uint32_t(data[4 * i + 2]) << 16 |
                 uint32_t(data[4 * i + 3]) << 24;
    std::memcpy(&f[i], &v, 4);
  }
  out->dash[0] = f[0], out->dash[1] = f[1], out->dashDot[0] = f[2], out->dashDot[1] = f[3];
  const size_t n = size_t(data[16]) | size_t(data[17]) << 8;
  const size_t rest = size - kFlattenFuzzHeader;
  out->ldf = data + kFlattenFuzzHeader;
  out->ldfSize = n < rest ? n : rest;
  out->record = out->ldf + out->ldfSize;
  out->recordSize = rest - out->ldfSize;
  return true;
}

inline std::string EncodeFlattenFuzzInput(const float lengths[4], const std::string& ldf, const std::string& record) {
  std::string out;
  for (int i = 0; i < 4; ++i) {
    uint32_t v;
    std::memcpy(&v, &lengths[i], 4);
    for (int k = 0; k < 4; ++k) out.push_back(char((v >> (8 * k)) & 0xFF));
  }
  out.push_back(char(ldf.size() & 0xFF));
  out.push_back(char((ldf.size() >> 8) & 0xFF));
  return out + ldf + record;
}
