// libFuzzer entry for the old ".mk1"/".mk2" marker pair: a 4-byte index file length,
// the ".mk1" bytes, then the ".mk2" bytes. A pair that converts has its ten layers,
// three full styles and no more placed pieces than the index has records, each layer
// listing only its own; a refused pair says where and why and keeps no record. The
// records convert into a marker that saves, reads back and saves the same bytes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/FileStream.h"
#include "marker/MarkerFile.h"
#include "markerfiles/Mk1Converter.h"
#include "markerfiles/OldMarkerConvert.h"

namespace {

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "mk1_pair_fuzz: %s\n", what);
  std::abort();
}

std::vector<uint8_t> Saved(const CMarkerFile& marker) {
  CFileStream out;
  if (!out.OpenMemory() || marker.Save(out) != 0) Fault("a converted marker that does not save");
  const auto bytes = out.Writer()->Bytes();
  return {bytes.begin(), bytes.end()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 4) return 0;
  uint32_t indexSize;
  std::memcpy(&indexSize, bytes, 4);
  indexSize = static_cast<uint32_t>(std::min<size_t>(indexSize, size - 4));
  std::vector<uint8_t> index(bytes + 4, bytes + 4 + indexSize);
  std::vector<uint8_t> data(bytes + 4 + indexSize, bytes + size);

  CMk1Converter c;
  const int result = c.LoadAndConvertBytes(index, data);
  if (result != 0) {
    if (!c.styles.empty() || !c.layers.empty() || !c.placedPieces.empty()) Fault("a refused pair kept records");
    if (c.ConvertError().Ok() || c.ConvertError().field[0] == '\0') Fault("a refusal that names no field");
    return 0;
  }
  if (c.layers.size() != 10 || c.styles.size() != 3) Fault("not ten layers and three styles");
  for (const auto& style : c.styles)
    if (style->stylePieces.size() != 960 || style->sizeNames.size() != 20) Fault("a style without its slots");
  if (c.placedPieces.size() > static_cast<size_t>(c.pieceRecords))
    Fault("more placed pieces than records");
  for (size_t t = 0; t < c.layers.size(); ++t)
    for (const CMkPlacedPiece* piece : c.layers[t]->pieces)
      if (piece->layerNumber != static_cast<int32_t>(t + 1) || piece->outline.size() < 3)
        Fault("a piece in another layer's list");
  for (const auto& piece : c.placedPieces)
    if (piece->name.size() > 63) Fault("a name beyond its room");

  CMarkerFile marker;
  marker.Reset();
  marker.CreateLayers(10, 120.0f, 1000.0f);
  ConvertOldMarkerMk1(c, marker);
  const std::vector<uint8_t> first = Saved(marker);
  CMarkerFile back;
  back.Reset();
  back.CreateLayers(marker.GetLayerCount(), 120.0f, 1000.0f);
  CFileStream in;
  if (!in.OpenBytes(first.data(), first.size()) || back.Load(in) != 0) Fault("a converted marker that does not read back");
  if (Saved(back) != first) Fault("a converted marker read back saves other bytes");
  return 0;
}
