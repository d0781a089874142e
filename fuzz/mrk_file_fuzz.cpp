// libFuzzer entry for the ".mrk" reader: the bytes are the file. A read that fails
// leaves the file object empty; one that succeeds has every layer's pieces among the
// placed pieces, numbered in order, and converts into a marker (layers, styles, style
// pieces, placed pieces and split pairs) that saves, reads back into as many layers and
// saves the same bytes.
#include <cstdio>
#include <cstdlib>
#include <span>

#include <vector>

#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerStyle.h"
#include "markerfiles/MrkFile.h"
#include "markerfiles/OldMarkerConvert.h"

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

std::vector<uint8_t> Saved(const CMarkerFile& marker) {
  CFileStream out;
  if (!out.OpenMemory() || marker.Save(out) != 0) Fault("a converted marker that does not save");
  const auto bytes = out.Writer()->Bytes();
  return {bytes.begin(), bytes.end()};
}

void CheckConversion(const CMrkFile& file) {
  CMarkerFile marker;
  marker.Reset();
  ConvertOldMarker(file, marker);
  const std::vector<uint8_t> first = Saved(marker);
  CMarkerFile back;
  back.Reset();
  back.CreateLayers(marker.GetLayerCount(), 120.0f, 1000.0f);
  CFileStream in;
  if (!in.OpenBytes(first.data(), first.size()) || back.Load(in) != 0) Fault("a converted marker that does not read back");
  if (Saved(back) != first) Fault("a converted marker read back saves other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  CMrkFile file;
  Check(file, file.LoadBytes(std::span<const uint8_t>(bytes, size)));
  // A second read into the same object starts from nothing.
  const int result = file.LoadBytes(std::span<const uint8_t>(bytes, size));
  Check(file, result);
  if (result == 0) CheckConversion(file);
  return 0;
}
