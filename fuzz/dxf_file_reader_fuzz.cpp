// libFuzzer entry for the import program's DXF reader: one settings byte (import
// type, unit, encoding, notch and curve options), then the DXF bytes, and after a
// "\0\0" the grade-rule companion, after a second one the option and layer blocks.
// Read, graded and finished; nothing may crash, loop or leak, and no graded or
// unfolded piece may hold a coordinate that is not a number.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ByteSpan.h"
#include "convert/DxfFileReader.h"
#include "fuzz/FuzzStartUp.h"
#include "platform/sys/MessageBox.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "dxf_file_reader_fuzz: %s\n", what);
  std::abort();
}

// The bytes up to the next "\0\0" (or the end); `data` and `size` move past it.
std::pair<const uint8_t*, size_t> Part(const uint8_t*& data, size_t& size) {
  const uint8_t* start = data;
  for (size_t i = 0; i + 1 < size; ++i)
    if (data[i] == 0 && data[i + 1] == 0) {
      data += i + 2;
      size -= i + 2;
      return {start, i};
    }
  data += size;
  const size_t n = size;
  size = 0;
  return {start, n};
}

void CheckFinite(const CDxfBlockPiece& piece) {
  for (const auto& line : piece.m_polylines)
    for (const DxfVertex& v : line->vertices)
      if (std::isnan(v.x) || std::isnan(v.y)) Fault("a vertex that is not a number");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (*StartFuzzProgramFolder() == '\0') Fault("cannot start on a temporary program folder");
  MessageBoxHook::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  MessageBoxHook::Reset();
  const uint8_t settings = data[0];
  ++data, --size;
  const auto [dxf, dxfSize] = Part(data, size);
  const auto [rules, rulesSize] = Part(data, size);
  CDxfFileReader r;
  r.m_importType = int16_t(int(settings & 3) - 1);
  r.m_unit = int16_t(int((settings >> 2) & 3) - 1);
  r.m_options.encoding = (settings >> 4) & 1;
  r.m_options.notchSquare = (settings >> 5) & 1;
  r.m_options.customNotchSize = (settings >> 6) & 1;
  r.m_options.internalTexts = 1;
  r.m_curveMode = (settings >> 7) & 1;
  if (size > 0) {
    CByteReader options(data, size);
    ParseDxfImportOptions(options, r.m_options);
    CByteReader layers(data, size);
    ParseDxfLayerSet(layers, r.m_layers);
  }
  r.ClearPieces();
  r.ReadFileBytes(dxf, dxfSize, rulesSize > 0 ? rules : nullptr, rulesSize);
  r.FinishPieces();
  for (int i = 0; i < r.GetPieceCount(); ++i) CheckFinite(*r.GetPiece(i));
  return 0;
}
