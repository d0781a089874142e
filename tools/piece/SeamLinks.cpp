/*
 * Converts the two seam link records between stored bytes and structs, field by field at fixed
 * offsets. Edge records come in two layouts, told apart by a mark bit: Read accepts both, Write
 * produces the newer one and still fills the older shared value. In memory each end has its own
 * second value.
 */
#include "tools/piece/SeamLinks.h"

#include <bit>
#include <cstring>

namespace {

// The seam names of the kind-38 record's stored offsets.
constexpr size_t kSide = LinkRec::kSide;
// Pairs are indexed by end, 0 start and 1 end, so one loop serves both.
constexpr size_t kState[2] = {LinkRec::kStartValue, LinkRec::kEndValue};
constexpr size_t kSeamLine = LinkRec::kId1;
constexpr size_t kOwn = LinkRec::kId2;
constexpr size_t kNeighbour[2] = {LinkRec::kStartId, LinkRec::kEndId};
constexpr size_t kWidth[2] = {LinkRec::kStartLength, LinkRec::kEndLength};
constexpr size_t kType[2] = {LinkRec::kStartKind, LinkRec::kEndKind};
constexpr size_t kReferenceEnd = LinkRec::kEndKind + 2;
constexpr size_t kParam1[2] = {LinkRec::kStartAmount, LinkRec::kEndAmount};
constexpr size_t kParam2[2] = {LinkRec::kStartFactor, LinkRec::kEndFactor};
constexpr size_t kShared = LinkRec::kLastId;
// The shared value must be the record's last four bytes, 52 + 4 = 56; a shifted offset stops the
// build.
static_assert(kShared + 4 == CSeamEdgeLink::kSize);

}  // namespace

bool CornerTypeHasSecond(int16_t type) {
  // The sign is dropped, so -8 answers as 8 does.
  const int t = type < 0 ? -type : type;
  return t == 4 || t == 8 || t == 9 || t == 12 || t == 14;
}

// The slot holds raw bits, and the corner type tells which accessor fits: 1.0f read through
// SecondInt gives 1065353216, not 1.
float CSeamEdgeLink::SecondFloat(int end) const { return std::bit_cast<float>(second[end]); }
int32_t CSeamEdgeLink::SecondInt(int end) const { return static_cast<int32_t>(second[end]); }
// The argument's type picks the overload: 5.0f stores float bits, 5 the integer.
void CSeamEdgeLink::SetSecond(int end, float value) { second[end] = std::bit_cast<uint32_t>(value); }
void CSeamEdgeLink::SetSecond(int end, int32_t value) { second[end] = static_cast<uint32_t>(value); }

bool CSeamEdgeLink::Read(const uint8_t* bytes, size_t size) {
  if (bytes == nullptr || size < kSize) return false;
  offsetSide = RecI16(bytes, kSide);
  seamLine = RecI32(bytes, kSeamLine);
  ownNumber = RecI32(bytes, kOwn);
  // One word carries both the mark and the reference end: 0x4001 means per-end values and
  // reference end 1.
  const int16_t endWord = RecI16(bytes, kReferenceEnd);
  const bool perEnd = (endWord & kPerEndMark) != 0;
  referenceEnd = static_cast<int16_t>(endWord & ~kPerEndMark);
  shared = static_cast<uint32_t>(RecI32(bytes, kShared));
  for (int e = 0; e < 2; ++e) {
    buildState[e] = RecI16(bytes, kState[e]);
    neighbour[e] = RecI32(bytes, kNeighbour[e]);
    width[e] = RecF32(bytes, kWidth[e]);
    cornerType[e] = RecI16(bytes, kType[e]);
    param1[e] = RecF32(bytes, kParam1[e]);
    second[e] = static_cast<uint32_t>(RecI32(bytes, kParam2[e]));
  }
  // The older layout kept one value for both ends at byte 52.
  for (int e = 0; e < 2 && !perEnd; ++e) {
    // Type 4 reads its own slot in either layout. With types {-8, 4} and no mark, the start takes
    // the shared value and the end keeps its slot.
    const int t = cornerType[e] < 0 ? -cornerType[e] : cornerType[e];
    if (t != 4 && CornerTypeHasSecond(cornerType[e])) second[e] = shared;
  }
  return true;
}

void CSeamEdgeLink::Write(uint8_t out[kSize]) const {
  std::memset(out, 0, kSize);
  RecSetI16(out, kSide, offsetSide);
  RecSetI32(out, kSeamLine, seamLine);
  RecSetI32(out, kOwn, ownNumber);
  // The mark is set on each write, so a record read in the older layout is stored in the newer
  // one.
  RecSetI16(out, kReferenceEnd, static_cast<int16_t>(referenceEnd | kPerEndMark));
  for (int e = 0; e < 2; ++e) {
    RecSetI16(out, kState[e], buildState[e]);
    RecSetI32(out, kNeighbour[e], neighbour[e]);
    RecSetF32(out, kWidth[e], width[e]);
    RecSetI16(out, kType[e], cornerType[e]);
    RecSetF32(out, kParam1[e], param1[e]);
    RecSetI32(out, kParam2[e], static_cast<int32_t>(second[e]));
  }
  // Byte 52 as the older layout has it: the end corner's value when it has one,
  // else the start's, else what the record held.
  uint32_t old = shared;
  // Counting down lets the end win: types {9, 14} store second[1], {9, 1} store second[0], and {4,
  // 1} leave the shared value as it was.
  for (int e = 1; e >= 0; --e) {
    const int t = cornerType[e] < 0 ? -cornerType[e] : cornerType[e];
    if (t != 4 && CornerTypeHasSecond(cornerType[e])) {
      old = second[e];
      break;
    }
  }
  RecSetI32(out, kShared, static_cast<int32_t>(old));
}

bool CSeamLineLink::Read(const uint8_t* bytes, size_t size) {
  if (bytes == nullptr || size < kSize) return false;
  owner = RecI32(bytes, 0);
  startCorner[0] = RecI32(bytes, 4);
  startCorner[1] = RecI32(bytes, 8);
  endCorner[0] = RecI32(bytes, 12);
  endCorner[1] = RecI32(bytes, 16);
  return true;
}

void CSeamLineLink::Write(uint8_t out[kSize]) const {
  // The five numbers fill 20 of the 32 bytes; clearing first keeps stray buffer contents out of
  // the rest.
  std::memset(out, 0, kSize);
  RecSetI32(out, 0, owner);
  RecSetI32(out, 4, startCorner[0]);
  RecSetI32(out, 8, startCorner[1]);
  RecSetI32(out, 12, endCorner[0]);
  RecSetI32(out, 16, endCorner[1]);
}
