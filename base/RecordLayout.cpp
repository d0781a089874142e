/*
 * Pins the record offsets at compile time and moves 16-bit, 32-bit and float fields in and out of
 * raw record bytes. The header builds each offset from the one before it, so a changed field width
 * shifts all that follow, and the asserts turn such a shift into a build error. At run time the
 * accessors assemble values byte by byte, so neither the host's byte order nor a field's alignment
 * matters. They hold no state and check no bounds: the caller must pass a block that reaches past
 * the field's last byte.
 */
#include "base/RecordLayout.h"

#include <algorithm>
#include <bit>
#include <cstring>

// The layouts are derived field by field in the header; these pin them to the stored offsets.
static_assert(TextRec::kAngle == 8 && TextRec::kHeight == 16 && TextRec::kText == 32 &&
              TextRec::kSize == 288);
// The one-byte placement field at 483 and the 37-byte text before it leave later fields unaligned,
// such as the 32-bit value at 479.
static_assert(PieceRec::kGrainType == 26 && PieceRec::kLength == 30 && PieceRec::kDirection == 34 &&
              PieceRec::kPieceName == 36 && PieceRec::kSizeName == 68 && PieceRec::kItemCount == 100 &&
              PieceRec::kItemNames == 102 && PieceRec::kItemNumbers == 422 && PieceRec::kText == 442 &&
              PieceRec::kGrainOffset == 479 && PieceRec::kPlacement == 483 && PieceRec::kOption == 484 &&
              PieceRec::kLength2 == 486 && PieceRec::kAngle == 490 && PieceRec::kItemLengths == 494 &&
              PieceRec::kValue534 == 534 && PieceRec::kValue538 == 538 && PieceRec::kEntryCount == 542 &&
              PieceRec::kEntryIdCounts == 544 && PieceRec::kEntryIds == 554 &&
              PieceRec::kEntryValueA == 754 && PieceRec::kEntryValueB == 774 &&
              PieceRec::kEntryTexts == 794 && PieceRec::kSize == 1194);
// The side, end and distance fields lie inside the last 16 bytes, from 64 on, so they do not add
// to the size.
static_assert(Mark37Rec::kP2 == 16 && Mark37Rec::kV1 == 24 && Mark37Rec::kV2 == 32 &&
              Mark37Rec::kLength1 == 40 && Mark37Rec::kLength2 == 44 && Mark37Rec::kId1 == 56 &&
              Mark37Rec::kId2 == 60 && Mark37Rec::kSize == 80);
static_assert(SymElem::kData == 16 && SymElem::kGeometry == 304 && SymElem::kSize == 560);
static_assert(SymbolRec::kSizeValue == 10 && SymbolRec::kStyle == 14 && SymbolRec::kOption17 == 17 &&
              SymbolRec::kCount == 18 && SymbolRec::kElements == 32 && SymbolRec::kMarks == 35872 &&
              SymbolRec::kSize == 35952);
static_assert(FillRec::kIds == 4 && FillRec::kBoundaryGeometry == 4100 && FillRec::kItemCount == 577540 &&
              FillRec::kItems == 577542 && FillRec::kStyle == 643078 && FillRec::kBoundarySource == 643080 &&
              FillRec::kSpacingMode == 643082 && FillRec::kRotation == 643084 && FillRec::kAngles == 643088 &&
              FillRec::kFamilyText0 == 643096 && FillRec::kFamilyText1 == 643352 &&
              FillRec::kSymbol == 643608 && FillRec::kAnchorText == 679560 && FillRec::kSeedText == 679816 &&
              FillRec::kColour == 680072 && FillRec::kScale == 680076 && FillRec::kTailSize == 680080 &&
              FillRec::kSize == 680096);
static_assert(DrawBlock::kCount == 4 && DrawBlock::kMirror == 8 && DrawBlock::kAngle == 12 &&
              DrawBlock::kHeaderSize == 16 && DrawBlock::kSubGeometry == 35954 &&
              DrawBlock::kSubColour == 36210 && DrawBlock::kSubLineStyle == 36214 &&
              DrawBlock::kSubMarkKind == 36216 && DrawBlock::kSubPenWidth == 36218 &&
              DrawBlock::kSubMarkSize == 36220 && DrawBlock::kSubStyleData == 36224 &&
              DrawBlock::kSubSize == 36576);
// The dash table and the user path overlap: dash 5 starts at 16 + 5 * 16 = 96, where the path
// begins. A full table ends at 16 + 21 * 16 = 352, exactly the block's size.
static_assert(StyleData::kDashes == 16 &&
              StyleData::kDashes + StyleData::kMaxDashes * StyleData::kDashSize <= StyleData::kSize &&
              StyleData::kSize == 352);
static_assert(CutRec::kPositions == 4 && CutRec::kNames == 164 && CutRec::kValues == 1764 &&
              CutRec::kCutCount == 1844 && CutRec::kSize == 1848);
static_assert(LinkRec::kId1 == 6 && LinkRec::kId2 == 10 && LinkRec::kStartId == 14 &&
              LinkRec::kStartLength == 22 && LinkRec::kStartKind == 30 && LinkRec::kEndKind == 32 &&
              LinkRec::kStartAmount == 36 && LinkRec::kStartFactor == 40 && LinkRec::kEndAmount == 44 &&
              LinkRec::kEndFactor == 48 && LinkRec::kLastId == 52 && LinkRec::kSize38 == 56 &&
              LinkRec::kOldKept == 34);

namespace {

// Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more would not
// fit a signed int. Bytes 78 56 34 12 (hex) give 0x12345678.
uint32_t LoadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void StoreU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

}  // namespace

// Only -1 passes through as a marker; other counts are clamped to the id array, so -5 gives 0 and
// 2000 gives 1024. Callers must handle -1 before using the result as a loop bound or size.
int FillIdCount(const uint8_t* rec) {
  const int16_t stored = RecI16(rec, FillRec::kIdCount);
  return stored == -1 ? -1 : std::clamp<int>(stored, 0, static_cast<int>(FillRec::kMaxIds));
}

// Going through uint16_t restores the sign: bytes FF FF make 65535, then -1.
int16_t RecI16(const uint8_t* rec, size_t off) { return int16_t(uint16_t(rec[off] | rec[off + 1] << 8)); }
int32_t RecI32(const uint8_t* rec, size_t off) { return int32_t(LoadU32(rec + off)); }
// Copies the bit pattern, with no numeric conversion.
float RecF32(const uint8_t* rec, size_t off) { return std::bit_cast<float>(LoadU32(rec + off)); }
void RecSetI16(uint8_t* rec, size_t off, int16_t v) {
  rec[off] = uint8_t(uint16_t(v));
  rec[off + 1] = uint8_t(uint16_t(v) >> 8);
}
void RecSetI32(uint8_t* rec, size_t off, int32_t v) { StoreU32(rec + off, uint32_t(v)); }
void RecSetF32(uint8_t* rec, size_t off, float v) { StoreU32(rec + off, std::bit_cast<uint32_t>(v)); }
// Without a zero in the field the result is room itself, so the text may be unterminated and must
// be copied by length.
size_t RecTextLen(const uint8_t* rec, size_t off, size_t room) {
  const void* end = std::memchr(rec + off, 0, room);
  return end ? size_t(static_cast<const uint8_t*>(end) - (rec + off)) : room;
}
