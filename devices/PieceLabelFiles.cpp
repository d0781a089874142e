// The readers of the marker program's piece colour and label item files: a short file
// gives what it holds and the defaults for the rest.
#include "devices/PieceLabels.h"

#include "base/ByteSpan.h"

void ParsePieceColorFile(const uint8_t* data, size_t size, uint32_t colors[kPieceColors],
                         bool present[kPieceColors]) {
  CByteReader r(data, size);
  for (int k = 0; k < kPieceColors; ++k) {
    present[k] = r.ReadU32(colors[k], "piece colour");
    if (!present[k]) colors[k] = 0;
  }
}

void ParseLabelItemFile(const uint8_t* data, size_t size, int16_t flags[kLabelItems]) {
  CByteReader r(data, size);
  for (int k = 0; k < kLabelItems; ++k) {
    if (!r.ReadI16(flags[k], "label item")) flags[k] = 1;
  }
}
