/*
 * Empties the old marker records, finds a style's piece by linear search and fills drawn elements
 * from raw bytes; outside the placement rules, clearing drops only lists and what they own, and
 * plain fields keep their values.
 */
#include "markerfiles/OldMarkerRecords.h"

#include <algorithm>
#include <cstring>

void CMkPlacementRules::Clear() {
  arrayB.clear();
  arrayA.clear();
  firstValue = 0.0f;
  secondValue = 0.0f;
  enabled = 0;
}

void CMkLayer::Clear() {
  rules.Clear();
  lengthMarks.clear();
}

// Both buffers are zeroed before copying, so an element set again keeps no bytes of a longer
// earlier one. A refused type leaves the old bytes but marks the element as none.
int CMkElement::Set(int16_t newType, std::span<const uint8_t> newData, std::span<const uint8_t> newHeader) {
  type = -1;
  if (newType <= 0) return 1;
  type = newType;
  data.fill(0);
  header.fill(0);
  if (!newData.empty()) std::memcpy(data.data(), newData.data(), std::min(newData.size(), data.size()));
  if (!newHeader.empty()) std::memcpy(header.data(), newHeader.data(), std::min(newHeader.size(), header.size()));
  return 0;
}

int CMkElement::Get(int16_t& outType, std::array<uint8_t, kDataBytes>& outData,
                    std::array<uint8_t, kHeaderBytes>& outHeader) const {
  outType = type;
  outData = data;
  outHeader = header;
  return 0;
}

// Reads 12 bytes, so `head` must hold that many. The words are low byte first: 4D 00 at bytes 6
// and 7 gives 77, the 'M' mark.
void CMkElement::TakeStyleWords(const uint8_t* head) {
  for (int k = 0; k < 3; ++k) styleWords[k] = static_cast<int16_t>(head[2 * k] | (head[2 * k + 1] << 8));
  markerValue = static_cast<int16_t>(head[6] | (head[7] << 8));
  uint32_t value;
  std::memcpy(&value, head + 8, 4);
  styleValue = static_cast<int32_t>(value);
}

void CMkStylePiece::Clear() {
  elements.clear();
  for (auto& points : mainGridPoints) points.clear();
  for (auto& points : gridPoints) points.clear();
  outline.clear();
}

CMkStylePiece* CMkStyle::FindStylePiece(int sizeNumber, int pieceNumber) const {
  for (const auto& piece : stylePieces)
    if (piece->sizeNumber == sizeNumber && piece->pieceNumber == pieceNumber) return piece.get();
  return nullptr;
}

void CMkStyle::Clear() {
  stylePieces.clear();
  extraPieces.clear();
}

void CMkPlacedPiece::FreeArrays() {
  outline.clear();
  mainGridPoints.clear();
  gridPoints.clear();
}
