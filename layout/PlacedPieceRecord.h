// The placed-piece record: where a piece on the plot sheet came from (its browse
// column and position), its flips and scale, and two reference lines. The layout
// commands keep one per piece they touch; the layout file stores one per placed piece.
#pragma once
#include <cstddef>
#include <cstdint>

#include "layout/LayoutPiece.h"

// 46 bytes, byte-packed, as the layout file stores it.
struct PlacedPieceRecord {
  static constexpr size_t kBytes = 46;
  int32_t sourceColumn = 0;
  int32_t sourcePosition = 0;
  uint8_t flip1 = 0;
  uint8_t flip2 = 0;
  float scale = 1.0f;
  LayoutRefLine line1;
  LayoutRefLine line2;
};
// The record in its stored byte order (little-endian), and back; false when fewer than
// kBytes are given.
void PackPlacedPieceRecord(const PlacedPieceRecord& record, uint8_t out[PlacedPieceRecord::kBytes]);
bool UnpackPlacedPieceRecord(const uint8_t* bytes, size_t size, PlacedPieceRecord* out);
