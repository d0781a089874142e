// The marker file's stream forms: the record versions a read goes by (handed down
// the readers, never global), the writer every record writes through, and the text
// and list forms the records share. Little-endian, nothing padded.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/ByteSpan.h"
#include "base/StreamIO.h"
#include "platform/core/String.h"

class CFileStream;
class CIntArray;

// The record versions of a marker stream, one per record kind. A writer writes the
// current ones; a reader stores what the file declares and hands it down, so one
// file's versions never change how the next is read.
struct CMarkerVersions {
  // Marker file: what each version brought.
  static constexpr int32_t kFileBase = 100;           // no shape-data versions in the file
  static constexpr int32_t kFileShapeVersions = 110;  // records 14 to 16 follow record 13
  static constexpr int32_t kFileReservedWord = 120;   // the reserved block opens with a word
  static constexpr int32_t kFileCurrent = 280;
  // Style piece and placed piece: the shape group with fill items from 110 on.
  static constexpr int32_t kGroupWithFillItems = 110;
  static constexpr int32_t kStylePieceCurrent = 110;
  // Style pieces of this version keep no-flip and no-turn for all 50 layers; written
  // only when a piece to be saved has one set beyond layer 25, so that every other
  // file keeps the 110 form older readers take in.
  static constexpr int32_t kStylePieceAllLayerFlags = 111;
  // Placed piece and marker layer: the number list (and the piece's spare integer).
  static constexpr int32_t kNumberList = 280;
  static constexpr int32_t kPlacedPieceCurrent = 280;
  static constexpr int32_t kLayerCurrent = 280;
  static constexpr int32_t kSmallRecordCurrent = 100;  // style, shrinkage, set list, ...

  int32_t file = kFileCurrent;
  int32_t stylePiece = kStylePieceCurrent;
  int32_t placedPiece = kPlacedPieceCurrent;
  int32_t style = kSmallRecordCurrent;
  int32_t layer = kLayerCurrent;
  int32_t shrinkage = kSmallRecordCurrent;
  int32_t setList = kSmallRecordCurrent;
  int32_t transform = kSmallRecordCurrent;
  int32_t pieceKey = kSmallRecordCurrent;
  int32_t rules = kSmallRecordCurrent;
  int32_t gridPoint = kSmallRecordCurrent;
  int32_t lengthMarks = kSmallRecordCurrent;
  int32_t polylines = kSmallRecordCurrent;

  bool GroupWithFillItems(int32_t recordVersion) const { return recordVersion >= kGroupWithFillItems; }
};

// Writes fields into the stream's in-memory bytes when it has them (a save or memory
// stream), else through the stream a field at a time. Ok() is false after the first
// failed write.
class CMarkerOut {
 public:
  explicit CMarkerOut(CFileStream& stream);

  CFileStream& Stream() { return m_stream; }
  bool Ok() const { return m_ok; }
  void Fail() { m_ok = false; }

  void U8(uint8_t v) { Put(v, &CByteWriter::WriteU8, &WriteU8); }
  void I16(int16_t v) { Put(v, &CByteWriter::WriteI16, &WriteI16); }
  void I32(int32_t v) { Put(v, &CByteWriter::WriteI32, &WriteI32); }
  void F32(float v) { Put(v, &CByteWriter::WriteF32, &WriteF32); }
  void I32s(const int32_t* v, size_t n) {
    for (size_t i = 0; i < n; ++i) I32(v[i]);
  }
  void F32s(const float* v, size_t n);
  void Bytes(const void* data, size_t n);
  void Zeros(size_t n);

  // A NUL-padded field of `width` bytes; the text is cut to fit.
  void FixedText(const char* text, size_t width);
  // n = length + 1, then the bytes and the NUL; an empty text is the int32 0 alone.
  void TerminatedText(const CString& text);
  // n = length, then the bytes without a terminator.
  void CountedText(const CString& text);
  // An int32 count and the values.
  void NumberList(const CIntArray& list);

 private:
  template <class T>
  void Put(T v, void (CByteWriter::*inMemory)(T), bool (*throughStream)(CFileStream&, T)) {
    if (m_w)
      (m_w->*inMemory)(v);
    else
      m_ok = throughStream(m_stream, v) && m_ok;
  }

  CFileStream& m_stream;
  CByteWriter* m_w;
  bool m_ok = true;
};

namespace MarkerRead {

// Limits of what a marker stream may declare, beyond which it is damaged rather
// than large: every count is also checked against the bytes that remain.
constexpr int64_t kMaxCount = INT32_MAX;
constexpr int32_t kMaxLayers = 50;           // the layers a document holds
constexpr int32_t kMaxLayerNameWidth = 256;  // the summary's padded layer names
constexpr int32_t kMaxSizeNameWidth = 4096;  // a style's padded size names
constexpr int32_t kMaxSizes = 4096;          // sizes of one style

// The byte reader of a read stream; null when the stream was not opened for reading
// whole (the marker readers need the span).
CByteReader* ReaderOf(CFileStream& stream);

// A terminated text: negative n, or n beyond what remains, fails. The text ends at
// its first NUL.
bool TerminatedText(CByteReader& r, CString& out, const char* field);
bool CountedText(CByteReader& r, CString& out, const char* field);
// An int32 count and that many values appended to `list`; a count of 0 or less
// holds none.
bool NumberList(CByteReader& r, CIntArray& list);
// A fixed field into a buffer of `width` + 1 bytes, NUL-terminated.
bool FixedText(CByteReader& r, char* out, size_t width, const char* field);

}  // namespace MarkerRead
