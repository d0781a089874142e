// Stream serializers of the geometry primitives' data records (layouts in base/RecordLayout.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ByteSpan.h"
#include "base/RecordLayout.h"

class CFileStream;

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
// Reading and writing one record through a stream. A reader parses the stream's
// byte span: no count or length read from it is used before it is checked against
// what remains, and after the first failure every further call fails too. The
// failure is kept as the stream's read error, named by field and record.
//
// Both offer the same transfer calls (I16At, StringAt, CountAt...), so one template
// `Transfer...(Io& io, Rec* rec)` states a record's field order once for both ways;
// `Io::kReading` tells them apart where the two really differ.

class CRecordReader {
 public:
  static constexpr bool kReading = true;
  using Rec = uint8_t;

  explicit CRecordReader(CFileStream& stream);
  CRecordReader(const CRecordReader&) = delete;
  CRecordReader& operator=(const CRecordReader&) = delete;

  bool Ok() const { return m_r->Ok(); }
  // A value this reader found bad: kept as damage at `field`.
  bool Fail(const char* field = "record", int line = 0) { return m_r->Damaged(field, line); }
  // Bytes left in the stream after the reads so far.
  int64_t Remaining() const { return int64_t(m_r->Remaining()); }
  // True when n more bytes are there to read (fails the reader otherwise).
  bool Need(int64_t n, const char* field = "");
  // A count: 0 to `limit`, and count * bytesEach no more than remains.
  bool CheckCount(int64_t count, int64_t limit, uint64_t bytesEach, const char* field) {
    return m_r->CheckCount(count, limit, bytesEach, field);
  }
  CByteReader& Span() { return *m_r; }

  bool Bytes(void* out, size_t n, const char* field = "") { return m_r->ReadBytes(out, n, field); }
  bool I16(int16_t* v, const char* field = "") { return m_r->ReadI16(*v, field); }
  bool I32(int32_t* v, const char* field = "") { return m_r->ReadI32(*v, field); }
  bool F32(float* v, const char* field = "") { return m_r->ReadF32(*v, field); }
  bool F32s(float* v, size_t n, const char* field = "") { return m_r->ReadF32s(v, n, field); }
  // n floats into `out`, replacing what it held, made straight from the stored bytes
  // (never zero-filled first); on failure `out` is left as it was.
  bool F32s(std::vector<float>& out, size_t n, const char* field = "");
  bool U8(uint8_t* v, const char* field = "") { return m_r->ReadU8(*v, field); }
  // Fields read straight into a record block at an offset (blocks hold their fields
  // little-endian, as the stream does).
  bool BytesTo(uint8_t* rec, size_t off, size_t n, const char* field = "") { return Bytes(rec + off, n, field); }
  bool I16To(uint8_t* rec, size_t off, const char* field = "") { return Bytes(rec + off, 2, field); }
  bool I32To(uint8_t* rec, size_t off, const char* field = "") { return Bytes(rec + off, 4, field); }
  bool U8To(uint8_t* rec, size_t off, const char* field = "") { return Bytes(rec + off, 1, field); }
  // A 16-bit length L and L bytes, stored zero-terminated at rec + off; fails when
  // L is negative or above maxChars (the field holds maxChars + 1 bytes).
  bool StringTo(uint8_t* rec, size_t off, size_t maxChars, const char* field = "text");

  // The transfer calls (see above).
  bool BytesAt(uint8_t* rec, size_t off, size_t n, const char* field = "") { return BytesTo(rec, off, n, field); }
  bool I16At(uint8_t* rec, size_t off, const char* field = "") { return I16To(rec, off, field); }
  bool I32At(uint8_t* rec, size_t off, const char* field = "") { return I32To(rec, off, field); }
  bool U8At(uint8_t* rec, size_t off, const char* field = "") { return U8To(rec, off, field); }
  bool StringAt(uint8_t* rec, size_t off, size_t /*room*/, size_t maxChars, const char* field = "text") {
    return StringTo(rec, off, maxChars, field);
  }
  // A 16-bit count at rec + off, 0 to `limit`, each item at least `bytesEach` bytes.
  bool CountAt(uint8_t* rec, size_t off, size_t limit, uint64_t bytesEach, const char* field);
  // A count already transferred (held in the record): 0 to `limit`, each item at
  // least `bytesEach` bytes of what remains.
  bool CheckHeld(int64_t count, size_t limit, uint64_t bytesEach, const char* field) {
    return CheckCount(count, int64_t(limit), bytesEach, field);
  }
  // A value of the record that cannot be (a type code no reader knows).
  bool Refuse(const char* field, int line) { return Fail(field, line); }
  // A 16-bit value at rec + off that is not stored but implied (old forms).
  void Imply16(uint8_t* rec, size_t off, int16_t v) { RecSetI16(rec, off, v); }
  // Transfer calls for a primitive's own members.
  bool Value(int16_t* v, const char* field = "") { return I16(v, field); }
  bool Value(int32_t* v, const char* field = "") { return I32(v, field); }
  bool Value(float* v, const char* field = "") { return F32(v, field); }

 private:
  CByteReader* m_r;
  CByteReader m_none;  // a stream that is not open for reading: nothing to read
};

class CRecordWriter {
 public:
  static constexpr bool kReading = false;
  using Rec = const uint8_t;

  explicit CRecordWriter(CFileStream& stream);

  bool Ok() const { return m_ok; }
  bool Fail(const char* = "record", int = 0) {
    m_ok = false;
    return false;
  }
  bool Bytes(const void* data, size_t n, const char* = "");
  bool I16(int16_t v, const char* = "");
  bool I32(int32_t v, const char* = "");
  bool F32(float v, const char* = "");
  bool F32s(const float* v, size_t n, const char* = "");  // n floats in a row
  bool U8(uint8_t v, const char* = "") { return Bytes(&v, 1); }
  bool BytesFrom(const uint8_t* rec, size_t off, size_t n) { return Bytes(rec + off, n); }
  bool I16From(const uint8_t* rec, size_t off) { return Bytes(rec + off, 2); }
  bool I32From(const uint8_t* rec, size_t off) { return Bytes(rec + off, 4); }
  bool U8From(const uint8_t* rec, size_t off) { return Bytes(rec + off, 1); }
  // The zero-terminated text at rec + off (field of room bytes) as a string of at
  // most maxChars characters.
  bool StringFrom(const uint8_t* rec, size_t off, size_t room, size_t maxChars);

  // The transfer calls (see CRecordReader).
  bool BytesAt(const uint8_t* rec, size_t off, size_t n, const char* = "") { return BytesFrom(rec, off, n); }
  bool I16At(const uint8_t* rec, size_t off, const char* = "") { return I16From(rec, off); }
  bool I32At(const uint8_t* rec, size_t off, const char* = "") { return I32From(rec, off); }
  bool U8At(const uint8_t* rec, size_t off, const char* = "") { return U8From(rec, off); }
  bool StringAt(const uint8_t* rec, size_t off, size_t room, size_t maxChars, const char* = "") {
    return StringFrom(rec, off, room, maxChars);
  }
  // What a reader would refuse is not written: a save must read back.
  bool CountAt(const uint8_t* rec, size_t off, size_t limit, uint64_t, const char*) {
    const int16_t n = RecI16(rec, off);
    if (n < 0 || size_t(n) > limit) return Fail();
    return I16(n);
  }
  bool CheckHeld(int64_t count, size_t limit, uint64_t, const char*) {
    return (count >= 0 && uint64_t(count) <= limit) || Fail();
  }
  bool Refuse(const char*, int) { return Fail(); }
  void Imply16(const uint8_t*, size_t, int16_t) {}
  bool Value(const int16_t* v, const char* = "") { return I16(*v); }
  bool Value(const int32_t* v, const char* = "") { return I32(*v); }
  bool Value(const float* v, const char* = "") { return F32(*v); }

 private:
  CFileStream& m_stream;
  CByteWriter* m_w;  // the stream's in-memory bytes, when it has them
  bool m_ok = true;
};

// The first n of a primitive's floats, read into it or written from it (F is float
// or const float).
template <class Io, class F, size_t N>
bool TransferFloats(Io& io, F (&p)[N], size_t n = N) {
  for (size_t i = 0; i < n && i < N; ++i) io.Value(&p[i]);
  return io.Ok();
}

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

// Line-style data (StyleData) after a line-style code: for codes from 9901 the user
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

// The serializers above by one name for both ways, for the primitives' record
// transfers (a writer writes the current form whatever the version says).
inline bool TextFieldsIo(CRecordReader& r, uint8_t* rec) { return ReadTextFields(r, rec); }
inline bool TextFieldsIo(CRecordWriter& w, const uint8_t* rec) { return WriteTextFields(w, rec); }
inline bool SymbolRecordIo(CRecordReader& r, uint8_t* rec, bool style3) { return ReadSymbolRecord(r, rec, style3); }
inline bool SymbolRecordIo(CRecordWriter& w, const uint8_t* rec, bool style3) {
  return WriteSymbolRecord(w, rec, style3);
}
inline bool PieceRecordIo(CRecordReader& r, uint8_t* rec, const GeomReadVersion& ver) {
  return ReadPieceRecord(r, rec, ver);
}
inline bool PieceRecordIo(CRecordWriter& w, const uint8_t* rec, const GeomReadVersion&) {
  return WritePieceRecord(w, rec);
}
inline bool FillRecordIo(CRecordReader& r, std::vector<uint8_t>* block, const GeomReadVersion& ver) {
  return ReadFillRecord(r, block, ver);
}
inline bool FillRecordIo(CRecordWriter& w, const std::vector<uint8_t>* block, const GeomReadVersion&) {
  return WriteFillRecord(w, block->data());
}
inline bool DrawSubRecordIo(CRecordReader& r, uint8_t* sub, const GeomReadVersion& ver) {
  return ReadDrawSubRecord(r, sub, ver);
}
inline bool DrawSubRecordIo(CRecordWriter& w, const uint8_t* sub, const GeomReadVersion&) {
  return WriteDrawSubRecord(w, sub);
}

// Link records. A kind-38 record of the old 48-byte form becomes the 56-byte
// form; `curve` tells how its factors are set.
bool ReadLink38(CRecordReader& r, uint8_t* rec, bool oldForm, bool curve);
void ConvertOldLink38(const uint8_t* old48, uint8_t* rec56, bool curve);
