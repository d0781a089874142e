// libFuzzer entry for the ".mrk" reader: the bytes are the file. A read that fails
// leaves the file object empty; one that succeeds has every layer's pieces among the
// placed pieces, numbered in order.
#include <cstdio>
#include <cstdlib>
#include <span>

#include "markerfiles/MrkFile.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "mrk_file_fuzz: %s\n", what);
  std::abort();
}

void Check(const CMrkFile& file, int result) {
  if (result != 0) {
    if (!file.layers.empty() || !file.styles.empty() || !file.placedPieces.empty() || file.placedCount != 0)
      Fault("a failed read kept records");
    if (file.Error().Ok()) Fault("a failed read without its error");
    return;
  }
  if (file.layers.empty() || file.styles.empty()) Fault("a read file without layers or styles");
  if (static_cast<size_t>(file.placedCount) != file.placedPieces.size()) Fault("placed count off");
  for (size_t k = 0; k < file.placedPieces.size(); ++k)
    if (file.placedPieces[k]->index != static_cast<int16_t>(k + 1)) Fault("placed piece out of order");
  for (size_t t = 0; t < file.layers.size(); ++t)
    for (const CMkPlacedPiece* piece : file.layers[t]->pieces)
      if (piece->layerNumber != static_cast<int32_t>(t + 1)) Fault("a piece in another layer's list");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  CMrkFile file;
  Check(file, file.LoadBytes(std::span<const uint8_t>(bytes, size)));
  // A second read into the same object starts from nothing.
  Check(file, file.LoadBytes(std::span<const uint8_t>(bytes, size)));
  return 0;
}
