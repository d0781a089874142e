// libFuzzer entry for the readers of the marker program's piece colour and label item
// files: any bytes give sixteen colours and six flags, an entry counting as present
// exactly when the file holds all its bytes, and a missing flag showing its item.
#include <cstdio>
#include <cstdlib>

#include "devices/PieceLabels.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "piece_label_files_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t colors[kPieceColors];
  bool present[kPieceColors];
  ParsePieceColorFile(data, size, colors, present);
  for (int k = 0; k < kPieceColors; ++k) {
    const size_t end = 4 * static_cast<size_t>(k + 1);
    if (present[k] != (end <= size)) Fault("colour entry presence does not follow the file's length");
    if (present[k]) {
      const uint32_t stored = data[end - 4] | data[end - 3] << 8 | data[end - 2] << 16 |
                              static_cast<uint32_t>(data[end - 1]) << 24;
      if (colors[k] != stored) Fault("colour entry differs from the stored bytes");
    }
  }
  int16_t flags[kLabelItems];
  ParseLabelItemFile(data, size, flags);
  for (int k = 0; k < kLabelItems; ++k) {
    const size_t end = 2 * static_cast<size_t>(k + 1);
    if (end > size && flags[k] != 1) Fault("a flag past the end of the file is not shown");
  }
  return 0;
}
