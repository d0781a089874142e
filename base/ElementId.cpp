#include "base/ElementId.h"

#include <cstdlib>

namespace {
uint32_t Magnitude(int32_t v) {
  // The magnitude of INT32_MIN does not fit int32_t; compute it unsigned.
  return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
}
}  // namespace

int32_t PackElementId(int32_t elementNumber, int32_t pieceId, int32_t tag) {
  uint32_t id = (Magnitude(elementNumber) & 0xFFFFFu) | ((Magnitude(pieceId) & 0x3FFu) << 20) |
                ((Magnitude(tag) & 0x3u) << 30);
  return static_cast<int32_t>(id);
}

// The fields are read from the bits as packed: taking the absolute value of the
// whole id first would scramble ids whose tag sets bit 31.
int32_t GetElementIdNumber(int32_t id) { return static_cast<int32_t>(static_cast<uint32_t>(id) & 0xFFFFFu); }

int32_t GetElementIdPiece(int32_t id) {
  return static_cast<int32_t>((static_cast<uint32_t>(id) >> 20) & 0x3FFu);
}

int32_t GetElementIdTag(int32_t id) { return static_cast<int32_t>(static_cast<uint32_t>(id) >> 30); }
