// The layer slots of the marker plans: snapshots of a layer's arrangement kept in the
// Par folder's "TempLayer<n>.lts" files (n = 1..20), the same files that are deleted
// whenever the marker gets new content, so a slot never outlives the marker it came
// from. A slot holds a 46-byte header (little-endian, packed) and the placed-piece
// records of the pieces that lay on the fabric of the layer's beds.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/ByteSpan.h"

class CMarkerFile;
class CMarkerLayer;
class CPlacedPiece;
class CPlacedPieceList;

constexpr int kLayerSlotHeaderSize = 46;
constexpr int kLayerSlotNoteSize = 20;

struct SLayerSlotHeader {
  int32_t layerNumber = 0;
  float width = 0;
  float usedLength = 0;
  float utilization = 0;  // a fraction
  int16_t storedPieces = 0;
  int16_t waitingPieces = 0;  // placed pieces of the layer on no bed
  float area = 0;
  int16_t noteLength = kLayerSlotNoteSize;
  char note[kLayerSlotNoteSize + 1] = {};  // the stored 20 bytes, always terminated
};

// The header of `layer` with the caller's note (its first 19 bytes at most, zero-padded)
// and the pieces it stores: those on the fabric of all beds, in the layer's order.
SLayerSlotHeader MakeLayerSlotHeader(const CMarkerLayer& layer, const char* note, CPlacedPieceList& pieces);
// The slot file's bytes; empty when a piece record cannot be written.
std::vector<uint8_t> WriteLayerSlotBytes(const SLayerSlotHeader& header, const CPlacedPieceList& pieces);
// Reads a slot's bytes: mode 1 the header alone, mode 3 the header and the piece
// records, which must end the file. The piece count is weighed against the bytes
// left before anything is read. 0, or 1 with *error naming offset and field and
// nothing appended to `pieces`.
int ReadLayerSlotBytes(std::span<const uint8_t> bytes, int mode, SLayerSlotHeader& header,
                       std::vector<std::unique_ptr<CPlacedPiece>>& pieces, CReadError* error = nullptr);

// Saves the current layer of `marker` into slot `slot` of `folder`: built in memory
// and renamed over the old file. 0 written; 1 without a current layer, for a slot
// outside 1..20 or when the file cannot be written (the old one is then kept).
int SaveLayerSlot(const CMarkerFile& marker, const char* folder, int slot, const char* note);
// Reads slot `slot` of `folder` (the name found in any letter case): mode 1 the
// header, mode 3 also the pieces, appended to `pieces`. 0 read; 1 for a slot outside
// 1..20, a mode other than 1 or 3, a missing file or a damaged one (*error then says
// where), with `header` and `pieces` as they were.
int LoadLayerSlot(const char* folder, int slot, int mode, SLayerSlotHeader& header,
                  std::vector<std::unique_ptr<CPlacedPiece>>& pieces, CReadError* error = nullptr);
