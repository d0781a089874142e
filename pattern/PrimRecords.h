// The byte-packed data records of the geometry primitives: offsets, field access, stream serializers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class CFileStream;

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
constexpr size_t kP2 = kArm2 + 2 + 10;
constexpr size_t kV1 = kP2 + 8;
constexpr size_t kV2 = kV1 + 8;
constexpr size_t kLength1 = kV2 + 8;
constexpr size_t kLength2 = kLength1 + 4;
constexpr size_t kId1 = kLength2 + 4 + 8;
constexpr size_t kId2 = kId1 + 4;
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
constexpr int kDashTableCode = 99;
constexpr int kUserTypeFirstCode = 9901;  // codes above 9899 name a user line type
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

// Link records: kind 38 (56 bytes, the old form 48) and kind 39 (32 bytes).
namespace LinkRec {
constexpr int16_t kKindAttach = 38;   // '&'
constexpr int16_t kKindOutline = 39;  // '\''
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

// ---------------------------------------------------------------------------
// Stream versions of the primitive records. Each line is what that version brought;
// "stream" gates hold for the stream's geometry version, "argument" gates for a
// version argument (symbol libraries), plain ones for both.
namespace GeomVersion {
constexpr int kBase = 100;                // the oldest form
constexpr int kLongAttachLink = 120;      // stream: the 56-byte kind-38 link record
constexpr int kFillSeedText = 120;        // stream: the fill's seed formula
constexpr int kPieceAllValues = 121;      // stream: piece bytes 18 to 25
constexpr int kFillFormulaTexts = 130;    // stream: fill family formulas as texts
constexpr int kPieceEntryIdCounts = 160;  // stream: piece entries with several ids
constexpr int kArgumentForms = 200;       // argument: those four forms of the stream
constexpr int kSubRecordStyle = 200;      // drawing-block sub-record line-style data
constexpr int kPieceOption = 210;         // piece byte 484
constexpr int kFillSpacingMode = 210;     // the fill's spacing mode
constexpr int kPiecePlacement = 230;      // piece byte 483
constexpr int kPieceGrainOffset = 240;    // piece byte 479
constexpr int kSymbolStyle3 = 260;        // symbols of style 3
constexpr int kPresenceWord = 270;        // records open with a presence word
constexpr int kPictureThirdPoint = 280;   // the picture's third point
constexpr int kCurrent = 280;
}  // namespace GeomVersion

// The version a record reader goes by: a version argument when one is given,
// otherwise the stream's geometry version.
struct GeomReadVersion {
  int v = GeomVersion::kCurrent;
  bool fromArgument = false;

  bool HasPresenceWord() const { return v >= GeomVersion::kPresenceWord; }
  bool OldLink38() const {
    return v < (fromArgument ? GeomVersion::kArgumentForms : GeomVersion::kLongAttachLink);
  }
  bool OldPieceValues() const { return !fromArgument && v < GeomVersion::kPieceAllValues; }
  bool OldPieceEntries() const {
    return v < (fromArgument ? GeomVersion::kArgumentForms : GeomVersion::kPieceEntryIdCounts);
  }
  bool OldFillTexts() const {
    return v < (fromArgument ? GeomVersion::kArgumentForms : GeomVersion::kFillFormulaTexts);
  }
  bool HasSeedText() const {
    return v >= (fromArgument ? GeomVersion::kArgumentForms : GeomVersion::kFillSeedText);
  }
};

// ---------------------------------------------------------------------------
// Reading and writing one record through a stream. A reader keeps count of the
// bytes left in the stream, so that no count or length read from it is used
// before it is checked against what remains; after the first failure every
// further call fails too.

class CRecordReader {
 public:
  explicit CRecordReader(CFileStream& stream);

  bool Ok() const { return m_ok; }
  bool Fail() {
    m_ok = false;
    return false;
  }
  // Bytes left in the stream after the reads so far.
  int64_t Remaining() const { return m_remaining; }
  // True when n more bytes are there to read (fails the reader otherwise).
  bool Need(int64_t n);

  bool Bytes(void* out, size_t n);
  bool I16(int16_t* v);
  bool I32(int32_t* v);
  bool F32(float* v);
  bool U8(uint8_t* v);
  // Fields read straight into a record block at an offset.
  bool BytesTo(uint8_t* rec, size_t off, size_t n) { return Bytes(rec + off, n); }
  bool I16To(uint8_t* rec, size_t off);
  bool I32To(uint8_t* rec, size_t off);
  bool U8To(uint8_t* rec, size_t off);
  // A 16-bit length L and L bytes, stored zero-terminated at rec + off; fails when
  // L is negative or above maxChars (the field holds maxChars + 1 bytes).
  bool StringTo(uint8_t* rec, size_t off, size_t maxChars);

 private:
  CFileStream& m_stream;
  int64_t m_remaining = 0;
  bool m_ok = true;
};

class CRecordWriter {
 public:
  explicit CRecordWriter(CFileStream& stream) : m_stream(stream) {}

  bool Ok() const { return m_ok; }
  bool Fail() {
    m_ok = false;
    return false;
  }
  bool Bytes(const void* data, size_t n);
  bool I16(int16_t v);
  bool I32(int32_t v);
  bool F32(float v);
  bool U8(uint8_t v);
  bool BytesFrom(const uint8_t* rec, size_t off, size_t n) { return Bytes(rec + off, n); }
  bool I16From(const uint8_t* rec, size_t off) { return I16(RecI16(rec, off)); }
  bool I32From(const uint8_t* rec, size_t off) { return I32(RecI32(rec, off)); }
  bool U8From(const uint8_t* rec, size_t off) { return U8(rec[off]); }
  // The zero-terminated text at rec + off (field of room bytes) as a string of at
  // most maxChars characters.
  bool StringFrom(const uint8_t* rec, size_t off, size_t room, size_t maxChars);

 private:
  CFileStream& m_stream;
  bool m_ok = true;
};

// ---------------------------------------------------------------------------
// Serializers of the records' stream forms. Each returns true when done; a reader
// refuses counts beyond the room of the record.

// Text record fields: bytes 0, 2, 4, 6, 8, 12, 16 and the text.
bool ReadTextFields(CRecordReader& r, uint8_t* rec);
bool WriteTextFields(CRecordWriter& w, const uint8_t* rec);

// The number of geometry floats of a symbol element or drawing-block sub-record of
// `type` with n points (n for types 7 and 8), or -1 for a type without geometry.
int ElementGeometryFloats(int16_t type, int n);

// Symbol record: the head fields, then the marks of style 1 or the elements of
// style 2 (and of style 3 when `style3` is set; in drawing blocks and in old streams
// nothing follows its count).
bool ReadSymbolRecord(CRecordReader& r, uint8_t* rec, bool style3);
bool WriteSymbolRecord(CRecordWriter& w, const uint8_t* rec, bool style3);
// The symbol's marks (style 1) or elements (styles 2, 3), after the count.
bool ReadSymbolMarks(CRecordReader& r, uint8_t* rec);
bool WriteSymbolMarks(CRecordWriter& w, const uint8_t* rec);
bool ReadSymbolElements(CRecordReader& r, uint8_t* rec);
bool WriteSymbolElements(CRecordWriter& w, const uint8_t* rec);

// Piece attribute block (after the three points).
bool ReadPieceRecord(CRecordReader& r, uint8_t* rec, const GeomReadVersion& ver);
bool WritePieceRecord(CRecordWriter& w, const uint8_t* rec);

// Fill record (after the anchor), read into a zeroed block of kSize bytes that
// grows by the tail of style 4.
bool ReadFillRecord(CRecordReader& r, std::vector<uint8_t>* block, const GeomReadVersion& ver);
bool WriteFillRecord(CRecordWriter& w, const uint8_t* rec);

// Line-style data (StyleData) after a line-style code: for codes above 9899 the user
// line type's file name (its folder is neither written nor taken), for code 99 the
// dash table; nothing for other codes.
bool ReadStyleData(CRecordReader& r, int16_t code, uint8_t* data);
bool WriteStyleData(CRecordWriter& w, int16_t code, const uint8_t* data);
// Whether the shape record can store this style data with the code: a dash table
// holds 0 to kMaxDashes dashes. Data that cannot be stored is refused where it is
// set, so that a pattern never becomes impossible to save.
bool StyleDataFits(int16_t code, const uint8_t* data);

// Drawing-block sub-record (its type, data, geometry and style fields).
bool ReadDrawSubRecord(CRecordReader& r, uint8_t* sub, const GeomReadVersion& ver);
bool WriteDrawSubRecord(CRecordWriter& w, const uint8_t* sub);

// Link records. A kind-38 record of the old 48-byte form becomes the 56-byte
// form; `curve` tells how its factors are set.
bool ReadLink38(CRecordReader& r, uint8_t* rec, bool oldForm, bool curve);
void ConvertOldLink38(const uint8_t* old48, uint8_t* rec56, bool curve);
