// The byte-packed data records of the geometry primitives: their stored offsets and
// little-endian field access.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ElementKinds.h"

// ---------------------------------------------------------------------------
// Field access inside a record block. Records are kept in memory exactly as they
// are stored, little-endian, so they pass between primitives, journal and files
// byte for byte; fields are read and written through these, never by casting.

int16_t RecI16(const uint8_t* rec, size_t off);
int32_t RecI32(const uint8_t* rec, size_t off);
float RecF32(const uint8_t* rec, size_t off);
void RecSetI16(uint8_t* rec, size_t off, int16_t v);
void RecSetI32(uint8_t* rec, size_t off, int32_t v);
void RecSetF32(uint8_t* rec, size_t off, float v);
// The length of the zero-terminated text at off, at most `room` (its field width).
size_t RecTextLen(const uint8_t* rec, size_t off, size_t room);

// ---------------------------------------------------------------------------
// Text record (288 bytes).
namespace TextRec {
constexpr size_t kSetMarker = 0;
constexpr size_t kQuarterTurn = kSetMarker + 2;
constexpr size_t kHAlign = kQuarterTurn + 2;
constexpr size_t kVAlign = kHAlign + 2;
constexpr size_t kAngle = kVAlign + 2;
constexpr size_t kAngle2 = kAngle + 4;
constexpr size_t kHeight = kAngle2 + 4;
constexpr size_t kUnused = kHeight + 4;
constexpr size_t kText = kUnused + 12;
constexpr size_t kTextRoom = 256;
constexpr size_t kMaxText = 255;
constexpr size_t kSize = kText + kTextRoom;
}  // namespace TextRec

// Piece attribute block (1194 bytes).
namespace PieceRec {
constexpr size_t kSetMarker = 0;
constexpr size_t kValues = kSetMarker + 2;  // six 32-bit values
constexpr size_t kValuesOld = 16;           // bytes of them in the oldest streams
constexpr size_t kGrainType = kValues + 24;
constexpr size_t kLengthRule = kGrainType + 2;
constexpr size_t kLength = kLengthRule + 2;
constexpr size_t kDirection = kLength + 4;
constexpr size_t kPieceName = kDirection + 2;
constexpr size_t kSizeName = kPieceName + 32;
constexpr size_t kNameRoom = 32;
constexpr size_t kMaxName = 31;
constexpr size_t kItemCount = kSizeName + 32;
constexpr size_t kItemNames = kItemCount + 2;  // 10 x 32 bytes
constexpr size_t kMaxItems = 10;
constexpr size_t kItemNumbers = kItemNames + kMaxItems * kNameRoom;
constexpr size_t kText = kItemNumbers + kMaxItems * 2;
constexpr size_t kTextRoom = 37;
constexpr size_t kMaxText = 36;
constexpr size_t kGrainOffset = kText + kTextRoom;
constexpr size_t kPlacement = kGrainOffset + 4;
constexpr size_t kOption = kPlacement + 1;
constexpr size_t kLength2 = kOption + 2;
constexpr size_t kAngle = kLength2 + 4;
constexpr size_t kItemLengths = kAngle + 4;
constexpr size_t kValue534 = kItemLengths + kMaxItems * 4;
constexpr size_t kValue538 = kValue534 + 4;
constexpr size_t kEntryCount = kValue538 + 4;
constexpr size_t kMaxEntries = 5;
constexpr size_t kMaxEntryIds = 10;
constexpr size_t kEntryIdCounts = kEntryCount + 2;
constexpr size_t kEntryIds = kEntryIdCounts + kMaxEntries * 2;
constexpr size_t kEntryValueA = kEntryIds + kMaxEntries * kMaxEntryIds * 4;
constexpr size_t kEntryValueB = kEntryValueA + kMaxEntries * 4;
constexpr size_t kEntryTexts = kEntryValueB + kMaxEntries * 4;
constexpr size_t kEntryTextRoom = 80;
constexpr size_t kMaxEntryText = 79;
constexpr size_t kSize = kEntryTexts + kMaxEntries * kEntryTextRoom;
}  // namespace PieceRec

// Type-37 record (80 bytes): a mark of up to two arms.
namespace Mark37Rec {
constexpr size_t kSetMarker = 0;
constexpr size_t kArm1 = 2;
constexpr size_t kArm2 = 4;
// How the marks are directed: 1 across the host, 2 its horizontal part, 3 its
// vertical part; 4 and 5 keep the vector the maker set (corner and crossing notches).
constexpr size_t kMode = kArm2 + 2;
constexpr size_t kAnchor = kMode + 2;
constexpr size_t kP2 = kAnchor + 8;
constexpr size_t kV1 = kP2 + 8;
constexpr size_t kV2 = kV1 + 8;
constexpr size_t kLength1 = kV2 + 8;
constexpr size_t kLength2 = kLength1 + 4;
constexpr size_t kId1 = kLength2 + 4 + 8;
constexpr size_t kId2 = kId1 + 4;
// A mark standing on a host element (the host at kId1): its side of the host, the
// end it is measured from (1 the start, 2 the end) and its distance from that end
// (below -0.001: the far end).
constexpr size_t kSide = kId2 + 4;
constexpr size_t kEnd = kSide + 2;
constexpr size_t kDistance = kEnd + 2;
constexpr size_t kSize = kId2 + 4 + 16;
}  // namespace Mark37Rec

// A symbol element (560 bytes), also the layout of a fill's boundary geometry.
namespace SymElem {
constexpr size_t kType = 0;
constexpr size_t kData = kType + 2 + 14;  // text record, or the point count of 7 and 8
constexpr size_t kGeometry = kData + TextRec::kSize;
constexpr size_t kGeometryFloats = 56;
constexpr size_t kSize = kGeometry + kGeometryFloats * 4 + 32;
constexpr int kMaxCurvePoints = 27;
constexpr int kMaxPolylinePoints = 28;
}  // namespace SymElem

// Symbol record (35952 bytes).
namespace SymbolRec {
constexpr size_t kSetMarker = 0;
constexpr size_t kVector = kSetMarker + 2;
constexpr size_t kSizeValue = kVector + 8;
constexpr size_t kStyle = kSizeValue + 4;
constexpr size_t kOption15 = kStyle + 1;
constexpr size_t kOption16 = kOption15 + 1;
constexpr size_t kOption17 = kOption16 + 1;
constexpr size_t kCount = kOption17 + 1;
constexpr size_t kElements = kCount + 2 + 12;
constexpr size_t kMaxElements = 64;
constexpr size_t kMarks = kElements + kMaxElements * SymElem::kSize;
constexpr size_t kMaxMarks = 5;
constexpr size_t kMarkSize = 16;
// Within a mark.
constexpr size_t kMarkKind = 0;
constexpr size_t kMarkValue8 = 2;
constexpr size_t kMarkValue32 = 4;  // byte 3 is not stored
constexpr size_t kMarkBytes = 8;
constexpr size_t kSize = kMarks + kMaxMarks * kMarkSize;
}  // namespace SymbolRec

// Fill record (680096 bytes, followed by the tail for style 4).
namespace FillRec {
constexpr size_t kSetMarker = 0;
constexpr size_t kIdCount = kSetMarker + 2;
constexpr size_t kIds = kIdCount + 2;
constexpr size_t kMaxIds = 1024;
constexpr size_t kBoundaryGeometry = kIds + kMaxIds * 4;
constexpr size_t kItemCount = kBoundaryGeometry + kMaxIds * SymElem::kSize;
constexpr size_t kItems = kItemCount + 2;
constexpr size_t kMaxItems = 4096;
constexpr size_t kItemSize = 16;
constexpr size_t kStyle = kItems + kMaxItems * kItemSize;
constexpr size_t kBoundarySource = kStyle + 2;
constexpr size_t kSpacingMode = kBoundarySource + 2;
constexpr size_t kRotation = kSpacingMode + 2;
constexpr size_t kAngles = kRotation + 4;
constexpr size_t kFamilyText0 = kAngles + 8;
constexpr size_t kFamilyText1 = kFamilyText0 + 256;
constexpr size_t kSymbol = kFamilyText1 + 256;
constexpr size_t kAnchorText = kSymbol + SymbolRec::kSize;
constexpr size_t kSeedText = kAnchorText + 256;
constexpr size_t kColour = kSeedText + 256;
constexpr size_t kScale = kColour + 4;
constexpr size_t kTailSize = kScale + 4;
constexpr size_t kSize = kTailSize + 4 + 12;  // the tail starts here
constexpr size_t kTextRoom = 256;
constexpr size_t kMaxText = 255;
}  // namespace FillRec

// The boundary ids of a fill record: the stored count within the record's room; -1
// for the count that marks a fill without a usable boundary.
int FillIdCount(const uint8_t* rec);

// Picture block: a 32-bit byte count s, then s bytes of a BMP, GIF or JPEG file.
namespace PictureRec {
constexpr size_t kByteCount = 0;
constexpr size_t kBytes = 4;
}  // namespace PictureRec

// The most bytes of an image file a picture or a picture fill may carry.
constexpr int32_t kMaxEmbeddedFileBytes = 64 * 1024 * 1024;

// Shape line-style data (352 bytes): a dash table for code 99, a file path for
// user line types.
namespace StyleData {
constexpr size_t kWord0 = 0;
constexpr size_t kWord1 = 2;
constexpr size_t kDashCount = 4;
constexpr size_t kDashes = kDashCount + 2 + 10;
constexpr size_t kDashSize = 16;
constexpr size_t kMaxDashes = 21;
constexpr size_t kUserPath = 96;
constexpr size_t kUserPathRoom = 256;
constexpr size_t kSize = kUserPath + kUserPathRoom;
}  // namespace StyleData

// Drawing block: a 16-byte header and m sub-records of 36576 bytes.
namespace DrawBlock {
constexpr size_t kValue = 0;
constexpr size_t kCount = kValue + 4;
constexpr size_t kMirror = kCount + 4;
constexpr size_t kAngle = kMirror + 2 + 2;
constexpr size_t kHeaderSize = kAngle + 4;
// Within a sub-record.
constexpr size_t kSubType = 0;
constexpr size_t kSubData = kSubType + 2;
constexpr size_t kSubGeometry = kSubData + SymbolRec::kSize;
constexpr size_t kSubGeometryFloats = 64;
constexpr size_t kSubColour = kSubGeometry + kSubGeometryFloats * 4;
constexpr size_t kSubLineStyle = kSubColour + 4;
constexpr size_t kSubMarkKind = kSubLineStyle + 2;
constexpr size_t kSubPenWidth = kSubMarkKind + 2;
constexpr size_t kSubMarkSize = kSubPenWidth + 2;
constexpr size_t kSubStyleData = kSubMarkSize + 4;
constexpr size_t kSubSize = kSubStyleData + StyleData::kSize;
constexpr int kMaxCurvePoints = 31;
constexpr int kMaxPolylinePoints = 32;
// Sub-records a block may hold: each takes 36576 bytes in memory but only a few
// dozen in a stream, so a stream's size alone does not bound the allocation.
constexpr int32_t kMaxSubRecords = 4096;
}  // namespace DrawBlock

// Type-44 cut-point block (1848 bytes).
namespace CutRec {
constexpr size_t kChainCount = 0;
constexpr size_t kMarkStyle = kChainCount + 2;
constexpr size_t kPositions = kMarkStyle + 2;
constexpr size_t kMaxPoints = 20;
constexpr size_t kNames = kPositions + kMaxPoints * 8;
constexpr size_t kNameRoom = 80;
constexpr size_t kValues = kNames + kMaxPoints * kNameRoom;
constexpr size_t kCutCount = kValues + kMaxPoints * 4;
constexpr size_t kSize = kCutCount + 2 + 2;
}  // namespace CutRec

// Link records: kind kLinkAttach (56 bytes, the old form 48) and kLinkOutline (32 bytes).
namespace LinkRec {
constexpr size_t kSide = 0;
constexpr size_t kStartValue = 2;
constexpr size_t kEndValue = 4;
constexpr size_t kId1 = kEndValue + 2;
constexpr size_t kId2 = kId1 + 4;
constexpr size_t kStartId = kId2 + 4;
constexpr size_t kEndId = kStartId + 4;
constexpr size_t kStartLength = kEndId + 4;
constexpr size_t kEndLength = kStartLength + 4;
constexpr size_t kStartKind = kEndLength + 4;
constexpr size_t kEndKind = kStartKind + 2;
constexpr size_t kStartAmount = kEndKind + 2 + 2;
constexpr size_t kStartFactor = kStartAmount + 4;
constexpr size_t kEndAmount = kStartFactor + 4;
constexpr size_t kEndFactor = kEndAmount + 4;
constexpr size_t kLastId = kEndFactor + 4;
constexpr size_t kSize38 = kLastId + 4;
constexpr size_t kSize39 = 32;
// The old 48-byte kind-38 record: bytes up to 33 as now, its amount at 36 and its
// id at 44.
constexpr size_t kOldSize38 = 48;
constexpr size_t kOldKept = kEndKind + 2;
constexpr size_t kOldAmount = 36;
constexpr size_t kOldLastId = 44;
// The curve end kind whose factor an old record turns into 1.0.
constexpr int16_t kFactorEndKind = 4;
}  // namespace LinkRec
