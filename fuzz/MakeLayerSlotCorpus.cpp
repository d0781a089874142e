// Writes the seeds of layer_slot_fuzz into the folder given: slots of the sample
// marker's first layer with all its fabric pieces, with one piece and with none.
#include <cstdio>
#include <fstream>
#include <string>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPieceList.h"
#include "markerfiles/LayerSlots.h"
#include "testkit/MarkerSamples.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_layer_slot_corpus <folder>\n");
    return 2;
  }
  CMarkerFile marker;
  BuildSampleMarker(marker);
  CPlacedPieceList pieces;
  SLayerSlotHeader header = MakeLayerSlotHeader(*marker.GetLayer(0), "plan A", pieces);
  for (int kept : {pieces.GetCount(), 1, 0}) {
    CPlacedPieceList some;
    for (int i = 0; i < kept; ++i) some.Add(pieces.GetAt(i));
    header.storedPieces = static_cast<int16_t>(kept);
    const std::vector<uint8_t> bytes = WriteLayerSlotBytes(header, some);
    std::ofstream(std::string(argv[1]) + "/seed" + std::to_string(kept) + ".lts", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  return 0;
}
