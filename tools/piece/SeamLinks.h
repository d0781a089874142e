// The two link records by which outline edges and seam lines keep their seam
// definitions inside the pattern: CSeamEdgeLink (kind 38, 56 bytes, on every outline
// edge of a piece) and CSeamLineLink (kind 39, 32 bytes, on a seam line or corner
// piece made from an edge). Both are read from and written to the little-endian
// bytes the shape keeps; nothing else knows their layout.
#pragma once
#include <cstdint>

#include "base/RecordLayout.h"

// Build states of an edge end.
inline constexpr int16_t kSeamBuildNothing = 0;
inline constexpr int16_t kSeamBuildCorner = 2;  // line rebuilt, corner still to come
inline constexpr int16_t kSeamBuildAll = 3;     // line and corner to be built

struct CSeamEdgeLink {
  static constexpr size_t kSize = LinkRec::kSize38;

  int16_t offsetSide = 0;        // < 0: allowance on the +90 degree side of the edge
  int16_t buildState[2] = {};    // [0] start, [1] end
  int32_t seamLine = 0;          // element number of the edge's seam line, 0 none
  int32_t ownNumber = 0;
  int32_t neighbour[2] = {};     // outline edges at the start and at the end
  float width[2] = {};
  int16_t cornerType[2] = {};    // 1..15; negative: built by the neighbour
  int16_t referenceEnd = 0;      // type 12: which end of the reference element
  float param1[2] = {};
  // The second value of each end: type 4's second value, the cut angle of types 8
  // and 9, the length of type 14, or the type-12 reference element number (an
  // int32 kept bit for bit). Each end has a slot of its own (bytes 40 and 48), so
  // setting one end never touches the other's.
  uint32_t second[2] = {};
  // Byte 52: the single value the older layout kept for both ends. A record
  // without the per-end mark (bit 14 of the word at byte 34) is of that layout:
  // an end of type 8, 9, 12 or 14 takes its value from here. A write sets the mark
  // and stores here the end corner's value when it has one, else the start's, so a
  // reader of the older layout still finds a value.
  uint32_t shared = 0;
  static constexpr int16_t kPerEndMark = 0x4000;

  float SecondFloat(int end) const;
  int32_t SecondInt(int end) const;
  void SetSecond(int end, float value);
  void SetSecond(int end, int32_t value);

  // From the stored bytes (at least kSize; false and nothing read when shorter).
  bool Read(const uint8_t* bytes, size_t size);
  void Write(uint8_t out[kSize]) const;
};

// Whether a corner type keeps a second value in its end's slot.
bool CornerTypeHasSecond(int16_t type);

struct CSeamLineLink {
  static constexpr size_t kSize = LinkRec::kSize39;
  int32_t owner = 0;          // the outline edge the line was made from
  int32_t startCorner[2] = {};
  int32_t endCorner[2] = {};

  bool Read(const uint8_t* bytes, size_t size);
  void Write(uint8_t out[kSize]) const;  // the last 12 bytes zero
};
