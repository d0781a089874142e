/*
 * Moves pattern records between a byte stream and flat byte buffers whose fields sit at named
 * offsets. Most layouts are written once, as a template run with either the reader or the writer
 * as Io, so that both directions walk the same fields in the same order. A field that decides what
 * follows, such as a count, type or style, is transferred first and then looked up in the buffer,
 * which a writer's caller has already filled. Io remembers a failure, so runs of plain fields go
 * unchecked until a value has to steer the code. Old stream forms are handled on reading only.
 */
#include "pattern/PrimRecords.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/FileStream.h"
#include "base/StreamIO.h"

// ---------------------------------------------------------------------------

namespace {

// Point marks whose size is stored with a drawing-block sub-record's point.
bool MarkKindTakesSize(int16_t kind) { return IsSizedMarkKind(kind) || kind == kMarkScaled; }

}  // namespace

// ---------------------------------------------------------------------------

CRecordReader::CRecordReader(CFileStream& stream) : m_r(stream.Reader()) {
  // A stream without in-memory bytes gets the member m_none instead, so the methods below can use
  // m_r without a null test.
  if (m_r == nullptr) m_r = &m_none;
}

namespace {

// Stored little-endian floats, one after another, read as an iterator: a vector
// assigned from them is made in one allocation, without a fill before.
struct StoredF32 {
  using iterator_category = std::forward_iterator_tag;
  using value_type = float;
  using difference_type = std::ptrdiff_t;
  using pointer = const float*;
  using reference = float;

  const uint8_t* at = nullptr;
  // Puts the value together from four bytes, lowest first, so neither the host's byte order nor
  // the alignment of the address matters: 00 00 80 3F gives 0x3F800000, which is 1.0f. The float
  // is made on the spot, which is why reference is a plain float.
  float operator*() const {
    return std::bit_cast<float>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
  }
  StoredF32& operator++() {
    at += 4;
    return *this;
  }
  StoredF32 operator++(int) {
    StoredF32 before = *this;
    at += 4;
    return before;
  }
  // Only the address is compared, so an end iterator must lie a whole multiple of four bytes after
  // the start or a loop would step past it. F32s ensures this with n * 4.
  bool operator==(const StoredF32& o) const { return at == o.at; }
};

}  // namespace

// Replaces the contents of out with n floats; on failure out is left as it was. The size test
// divides the remaining bytes instead of multiplying n, so a huge n cannot overflow it: with 10
// bytes left, 10 / 4 is 2 and a request for 3 takes the failing path.
bool CRecordReader::F32s(std::vector<float>& out, size_t n, const char* field) {
  if (!Ok()) return false;
  // Too few bytes: the plain read fails and keeps the error as it always has.
  if (n > m_r->Remaining() / 4) return m_r->ReadF32s(nullptr, n, field);
  const uint8_t* bytes = m_r->Take(n * 4, field);
  if (bytes == nullptr) return false;
  out.assign(StoredF32{bytes}, StoredF32{bytes + n * 4});
  return true;
}

bool CRecordReader::Need(int64_t n, const char* field) {
  // Must come before the cast: as an unsigned number -1 would turn into 2^64 - 1 and the error
  // would report a meaningless size.
  if (n < 0) return m_r->OutOfRange(field, n, 0);
  return m_r->Need(uint64_t(n), field);
}

// The stored form is a 16-bit length followed by the characters, with no terminator. The record
// needs maxChars + 1 bytes at off. The length is checked before the characters are read, as it
// decides how far into the record they reach.
bool CRecordReader::StringTo(uint8_t* rec, size_t off, size_t maxChars, const char* field) {
  int16_t len = 0;
  if (!I16(&len, field)) return false;
  if (!m_r->CheckCount(len, int64_t(maxChars), 1, field)) return false;
  if (!Bytes(rec + off, size_t(len), field)) return false;
  // Clears the rest of the room, so no earlier text survives behind a shorter one and a text of
  // full length still gets its terminator. With maxChars 10 and a length of 4, bytes 4 to 10 are
  // cleared, seven in all.
  std::memset(rec + off + len, 0, maxChars + 1 - size_t(len));
  return true;
}

// The count is put into the record first and checked there, so a refused count stays in rec.
// Callers have to stop on false before they loop or size anything by it.
bool CRecordReader::CountAt(uint8_t* rec, size_t off, size_t limit, uint64_t bytesEach, const char* field) {
  if (!I16To(rec, off, field)) return false;
  return CheckCount(RecI16(rec, off), int64_t(limit), bytesEach, field);
}

// m_w is null when the stream has no in-memory bytes; the methods below then send their data
// through WriteBytes on m_stream.
CRecordWriter::CRecordWriter(CFileStream& stream) : m_stream(stream), m_w(stream.Writer()) {}

// After a failure nothing more is written and each later call returns false, so callers may test
// once after several fields. An empty run writes nothing and just reports the state.
bool CRecordWriter::Bytes(const void* data, size_t n, const char*) {
  if (!m_ok || n == 0) return m_ok;
  if (m_w != nullptr)
    m_w->WriteBytes(data, n);
  else if (!WriteBytes(m_stream, data, n))
    m_ok = false;
  return m_ok;
}
// Fields go straight into the in-memory bytes when the stream has them.
bool CRecordWriter::I16(int16_t v, const char*) {
  // With m_ok already false the call goes on to Bytes, which writes nothing and returns false.
  if (m_w != nullptr && m_ok) {
    m_w->WriteI16(v);
    return true;
  }
  // Low byte first, to match the in-memory form: 0x1234 becomes 34 12. The cast to unsigned keeps
  // the shift free of sign bits, so -2 becomes FE FF.
  const uint8_t b[2] = {uint8_t(v), uint8_t(uint16_t(v) >> 8)};
  return Bytes(b, 2);
}
bool CRecordWriter::I32(int32_t v, const char*) {
  if (m_w != nullptr && m_ok) {
    m_w->WriteI32(v);
    return true;
  }
  const uint32_t u = uint32_t(v);
  const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
  return Bytes(b, 4);
}
// The bit pattern travels as an integer, so negative zero and NaN values are stored without
// conversion.
bool CRecordWriter::F32(float v, const char*) { return I32(std::bit_cast<int32_t>(v)); }
bool CRecordWriter::F32s(const float* v, size_t n, const char*) {
  if (m_w != nullptr && m_ok) {
    m_w->WriteF32s(v, n);
    return true;
  }
  // Stops at the first failure; the floats before it may already be in the stream.
  for (size_t i = 0; i < n && m_ok; ++i) F32(v[i]);
  return m_ok;
}

// Counterpart of StringTo: the length word, then the characters, no terminator. A text longer than
// maxChars is cut without an error, and the length word gives the cut length, so the stream stays
// consistent: 12 characters with maxChars 8 are stored as 8. maxChars must fit in 16 signed bits.
bool CRecordWriter::StringFrom(const uint8_t* rec, size_t off, size_t room, size_t maxChars) {
  size_t len = RecTextLen(rec, off, room);
  if (len > maxChars) len = maxChars;
  return I16(int16_t(len)) && Bytes(rec + off, len);
}

// ---------------------------------------------------------------------------
// Text record.

namespace {

// Io::Rec is const for the writer, so the shared code cannot change a record that is being
// written. Angles and height move as raw 32-bit words. The order of the calls is the stream
// layout; moving one breaks existing streams.
template <class Io>
bool TransferTextFields(Io& io, typename Io::Rec* rec) {
  using namespace TextRec;
  io.I16At(rec, kSetMarker, "text set marker");
  io.I16At(rec, kQuarterTurn, "text quarter turn");
  io.I16At(rec, kHAlign, "text alignment");
  io.I16At(rec, kVAlign, "text alignment");
  io.I32At(rec, kAngle, "text angle");
  io.I32At(rec, kAngle2, "text angle");
  io.I32At(rec, kHeight, "text height");
  return io.StringAt(rec, kText, kTextRoom, kMaxText, "text length");
}

}  // namespace

bool ReadTextFields(CRecordReader& r, uint8_t* rec) { return TransferTextFields(r, rec); }
bool WriteTextFields(CRecordWriter& w, const uint8_t* rec) { return TransferTextFields(w, rec); }

// ---------------------------------------------------------------------------
// Symbols.

int ElementGeometryFloats(int16_t type, int n) {
  // Floats of geometry stored for one element. The point count n matters only for the smooth curve
  // and the polyline; the other types have a fixed size.
  switch (type) {
    case kGeomPoint:
    case kGeomText:
    case kGeomSymbol: return 2;
    case kGeomLine: return 4;
    case kGeomArc: return 5;
    // Two floats for each point and two more for the curve: 3 points give 8 floats, or 32 bytes,
    // where a polyline of 3 points has 6 floats, or 24 bytes.
    case kGeomSmoothCurve: return 2 * n + 2;
    case kGeomPolyline: return 2 * n;
    // Callers multiply the result as a size_t, where -1 would become an enormous length, so they
    // have to refuse an unknown type before asking.
    default: return -1;
  }
}

namespace {

// Point count limits of an element type inside a symbol; -1 for a type a symbol
// element cannot be.
int SymbolElementMaxPoints(int16_t type) {
  // A result of 0 means a known type without a stored point count. kGeomSymbol falls to the
  // default, so a symbol cannot contain another symbol.
  switch (type) {
    case kGeomPoint:
    case kGeomLine:
    case kGeomArc:
    case kGeomText: return 0;
    case kGeomSmoothCurve: return SymElem::kMaxCurvePoints;
    case kGeomPolyline: return SymElem::kMaxPolylinePoints;
    default: return -1;
  }
}

// Stream bytes of one symbol mark: kind, two values, eight bytes.
constexpr uint64_t kMarkStreamBytes = 2 + 1 + 4 + 8;

// The count must already be in the record: the callers transfer it themselves, because its place
// among the other fields differs between a plain symbol and a fill.
template <class Io>
bool TransferSymbolMarks(Io& io, typename Io::Rec* rec) {
  using namespace SymbolRec;
  const int16_t count = RecI16(rec, kCount);
  if (!io.CheckHeld(count, kMaxMarks, kMarkStreamBytes, "symbol mark count")) return false;
  for (int i = 0; i < count; ++i) {
    // In the stream the marks follow each other at 15 bytes each; in the record they stand
    // kMarkSize apart.
    const size_t m = kMarks + size_t(i) * kMarkSize;
    io.I16At(rec, m + kMarkKind, "symbol mark kind");
    io.U8At(rec, m + kMarkValue8, "symbol mark value");
    io.I32At(rec, m + kMarkValue32, "symbol mark value");
    io.BytesAt(rec, m + kMarkBytes, 8, "symbol mark bytes");
  }
  return io.Ok();
}

// Like the marks, this expects the count in the record already. Each element is a type word, then
// a point count or text fields where the type has them, then the geometry.
template <class Io>
bool TransferSymbolElements(Io& io, typename Io::Rec* rec) {
  using namespace SymbolRec;
  const int16_t count = RecI16(rec, kCount);
  // Each element takes at least its type word.
  if (!io.CheckHeld(count, kMaxElements, 2, "symbol element count")) return false;
  for (int i = 0; i < count && io.Ok(); ++i) {
    // Elements have a fixed slot in the record, while their stream length depends on the type, so
    // the stream can only be walked from the first element on.
    auto* e = rec + kElements + size_t(i) * SymElem::kSize;
    if (!io.I16At(e, SymElem::kType, "symbol element type")) break;
    const int16_t type = RecI16(e, SymElem::kType);
    const int maxPoints = SymbolElementMaxPoints(type);
    // An unknown type ends the whole transfer, since its length is unknown and the next element
    // could not be found.
    if (maxPoints < 0) return io.Refuse("symbol element type", __LINE__);
    int n = 0;
    if (IsPointListKind(type)) {
      if (!io.I16At(e, SymElem::kData, "symbol element point count")) break;
      // kData has two uses: the point count of a point list, or the start of the text fields of a
      // text element.
      n = RecI16(e, SymElem::kData);
      if (!io.CheckHeld(n, size_t(maxPoints), 8, "symbol element point count")) return false;
    } else if (type == kGeomText) {
      TransferTextFields(io, e + SymElem::kData);
    }
    // The type has passed the check above, so the float count is never -1 here. A line moves 4
    // floats, 16 bytes.
    io.BytesAt(e, SymElem::kGeometry, size_t(ElementGeometryFloats(type, n)) * 4, "symbol element geometry");
  }
  return io.Ok();
}

// The style picks what follows the common fields: marks for 1, elements for 2, and elements for 3
// only when the caller sets style3. For other styles the count is transferred but nothing comes
// after it. Reader and writer must pass the same style3, or the stream position is lost.
template <class Io>
bool TransferSymbolRecord(Io& io, typename Io::Rec* rec, bool style3) {
  using namespace SymbolRec;
  io.I16At(rec, kSetMarker, "symbol set marker");
  io.BytesAt(rec, kVector, 8, "symbol vector");
  io.U8At(rec, kStyle, "symbol style");
  io.U8At(rec, kOption17, "symbol option");
  io.I32At(rec, kSizeValue, "symbol size");
  if (!io.I16At(rec, kCount, "symbol count")) return false;
  const uint8_t style = rec[kStyle];
  if (style == 1) return TransferSymbolMarks(io, rec);
  if (style == 2 || (style == 3 && style3)) {
    io.U8At(rec, kOption15, "symbol option");
    io.U8At(rec, kOption16, "symbol option");
    return TransferSymbolElements(io, rec);
  }
  return io.Ok();
}

}  // namespace

bool ReadSymbolMarks(CRecordReader& r, uint8_t* rec) { return TransferSymbolMarks(r, rec); }
bool WriteSymbolMarks(CRecordWriter& w, const uint8_t* rec) { return TransferSymbolMarks(w, rec); }
bool ReadSymbolElements(CRecordReader& r, uint8_t* rec) { return TransferSymbolElements(r, rec); }
bool WriteSymbolElements(CRecordWriter& w, const uint8_t* rec) { return TransferSymbolElements(w, rec); }
bool ReadSymbolRecord(CRecordReader& r, uint8_t* rec, bool style3) { return TransferSymbolRecord(r, rec, style3); }
bool WriteSymbolRecord(CRecordWriter& w, const uint8_t* rec, bool style3) {
  return TransferSymbolRecord(w, rec, style3);
}

// ---------------------------------------------------------------------------
// Piece attribute block. A writer writes the current form: every version gate holds.

namespace {

template <class Io>
bool TransferPieceRecord(Io& io, typename Io::Rec* rec, const GeomReadVersion& ver) {
  using namespace PieceRec;
  io.I16At(rec, kSetMarker, "piece set marker");
  // In the current form the run reaches up to kGrainType, so its stored length follows from the
  // record layout: moving either offset changes the stream format.
  io.BytesAt(rec, kValues, ver.OldPieceValues() ? kValuesOld : kGrainType - kValues, "piece values");
  io.I16At(rec, kGrainType, "piece grain type");
  io.I16At(rec, kLengthRule, "piece length rule");
  io.I32At(rec, kLength, "piece length");
  io.I16At(rec, kDirection, "piece direction");
  io.StringAt(rec, kPieceName, kNameRoom, kMaxName, "piece name length");
  io.StringAt(rec, kSizeName, kNameRoom, kMaxName, "piece size name length");
  io.StringAt(rec, kText, kTextRoom, kMaxText, "piece text length");
  // When the stream is too old for one of these three fields, the record keeps what the caller had
  // put there, so defaults must be set before reading.
  if (ver.v >= GeomVersion::kPieceGrainOffset) io.I32At(rec, kGrainOffset, "piece grain offset");
  if (ver.v >= GeomVersion::kPiecePlacement) io.U8At(rec, kPlacement, "piece placement");
  if (ver.v >= GeomVersion::kPieceOption) io.I16At(rec, kOption, "piece option");
  io.I32At(rec, kLength2, "piece length");
  io.I32At(rec, kAngle, "piece angle");
  // An item takes at least its number, length and name length.
  if (!io.CountAt(rec, kItemCount, kMaxItems, 2 + 4 + 2, "piece item count")) return false;
  const auto items = size_t(RecI16(rec, kItemCount));
  // The stream holds number, length and name item by item, but the record keeps three parallel
  // arrays. Item 2 has its number at +4, its length at +8 and its name at +2 * kNameRoom of the
  // respective array.
  for (size_t i = 0; i < items; ++i) {
    io.I16At(rec, kItemNumbers + 2 * i, "piece item number");
    io.I32At(rec, kItemLengths + 4 * i, "piece item length");
    io.StringAt(rec, kItemNames + kNameRoom * i, kNameRoom, kMaxName, "piece item name length");
  }
  io.I32At(rec, kValue534, "piece value");
  io.I32At(rec, kValue538, "piece value");
  // An entry takes at least its two values and text length.
  if (!io.CountAt(rec, kEntryCount, kMaxEntries, 4 + 4 + 2, "piece entry count")) return false;
  const auto entries = size_t(RecI16(rec, kEntryCount));
  for (size_t e = 0; e < entries && io.Ok(); ++e) {
    // Old entries have no id count in the stream and hold exactly one id. Putting the implied 1
    // into the record lets the code below treat both forms alike: it then moves 4 bytes of ids.
    if (ver.OldPieceEntries())
      io.Imply16(rec, kEntryIdCounts + 2 * e, 1);
    else if (!io.CountAt(rec, kEntryIdCounts + 2 * e, kMaxEntryIds, 4, "piece entry id count"))
      return false;
    const auto ids = size_t(RecI16(rec, kEntryIdCounts + 2 * e));
    // Each entry owns room for kMaxEntryIds ids, however many are used. With 3 ids, 12 bytes move
    // and the rest of the room is not touched.
    io.BytesAt(rec, kEntryIds + (e * kMaxEntryIds) * 4, ids * 4, "piece entry ids");
    io.I32At(rec, kEntryValueA + 4 * e, "piece entry value");
    io.I32At(rec, kEntryValueB + 4 * e, "piece entry value");
    io.StringAt(rec, kEntryTexts + kEntryTextRoom * e, kEntryTextRoom, kMaxEntryText, "piece entry text length");
  }
  return io.Ok();
}

}  // namespace

bool ReadPieceRecord(CRecordReader& r, uint8_t* rec, const GeomReadVersion& ver) {
  return TransferPieceRecord(r, rec, ver);
}

bool WritePieceRecord(CRecordWriter& w, const uint8_t* rec) { return TransferPieceRecord(w, rec, GeomReadVersion{}); }

// ---------------------------------------------------------------------------
// Fill record.

namespace {

// Old streams keep the family formulas as numbers.
bool ReadOldFamilyText(CRecordReader& r, uint8_t* rec, size_t off) {
  float value = 0;
  if (!r.F32(&value, "fill family value")) return false;
  // Pads to at least seven characters with four decimals, so 2.5 becomes a blank and 2.5000, while
  // 100 becomes 100.0000. snprintf keeps within kTextRoom and terminates the text.
  std::snprintf(reinterpret_cast<char*>(rec + off), FillRec::kTextRoom, "%7.4f", double(value));
  return true;
}

// Everything of the fill record but the tail of style 4.
template <class Io>
bool TransferFillFields(Io& io, typename Io::Rec* rec, const GeomReadVersion& ver) {
  using namespace FillRec;
  io.I16At(rec, kSetMarker, "fill set marker");
  if (!io.CountAt(rec, kIdCount, kMaxIds, 4, "fill id count")) return false;
  io.BytesAt(rec, kIds, size_t(RecI16(rec, kIdCount)) * 4, "fill ids");
  io.I16At(rec, kStyle, "fill style");
  io.I16At(rec, kBoundarySource, "fill boundary source");
  if (ver.v >= GeomVersion::kFillSpacingMode) io.I16At(rec, kSpacingMode, "fill spacing mode");
  io.I32At(rec, kRotation, "fill rotation");
  io.BytesAt(rec, kAngles, 8, "fill angles");
  // This has to be a compile-time test: ReadOldFamilyText takes a reader and a writable record, so
  // the call would not compile for the writer. Its results are ignored here because the Ok test
  // before the switch catches a failure.
  if constexpr (Io::kReading) {
    if (ver.OldFillTexts()) {
      ReadOldFamilyText(io, rec, kFamilyText0);
      ReadOldFamilyText(io, rec, kFamilyText1);
    }
  }
  if (!ver.OldFillTexts()) {
    io.StringAt(rec, kFamilyText0, kTextRoom, kMaxText, "fill family text length");
    io.StringAt(rec, kFamilyText1, kTextRoom, kMaxText, "fill family text length");
  }
  const int16_t style = RecI16(rec, kStyle);
  // Styles ending in 3, such as 3 and 13, have no anchor text. The switch below is stricter: only
  // 3 itself carries a colour.
  if (style % 10 != 3) io.StringAt(rec, kAnchorText, kTextRoom, kMaxText, "fill anchor text length");
  if (ver.HasSeedText()) io.StringAt(rec, kSeedText, kTextRoom, kMaxText, "fill seed text length");
  // Stops before the switch, so that after a failed read a stale style cannot choose the rest of
  // the layout.
  if (!io.Ok()) return false;

  auto* sym = rec + kSymbol;
  // Styles 1 and 2 spell out the symbol fields because their order differs from
  // TransferSymbolRecord: the size comes before the style, and in style 2 options 15 and 16
  // precede the count. The fill style, not the symbol's own style byte, decides between marks and
  // elements.
  switch (style) {
    case 1:
      io.I16At(sym, SymbolRec::kSetMarker, "fill symbol set marker");
      io.BytesAt(sym, SymbolRec::kVector, 8, "fill symbol vector");
      io.I32At(sym, SymbolRec::kSizeValue, "fill symbol size");
      io.U8At(sym, SymbolRec::kStyle, "fill symbol style");
      io.U8At(sym, SymbolRec::kOption17, "fill symbol option");
      if (!io.I16At(sym, SymbolRec::kCount, "fill symbol count")) return false;
      return TransferSymbolMarks(io, sym);
    case 2:
      io.I16At(sym, SymbolRec::kSetMarker, "fill symbol set marker");
      io.BytesAt(sym, SymbolRec::kVector, 8, "fill symbol vector");
      io.I32At(sym, SymbolRec::kSizeValue, "fill symbol size");
      io.U8At(sym, SymbolRec::kStyle, "fill symbol style");
      io.U8At(sym, SymbolRec::kOption15, "fill symbol option");
      io.U8At(sym, SymbolRec::kOption16, "fill symbol option");
      io.U8At(sym, SymbolRec::kOption17, "fill symbol option");
      if (!io.I16At(sym, SymbolRec::kCount, "fill symbol count")) return false;
      return TransferSymbolElements(io, sym);
    case 3: return io.I32At(rec, kColour, "fill colour");
    // Only the scale and the tail size are moved here. The tail itself is left to ReadFillRecord,
    // which must enlarge the buffer first, and to WriteFillRecord.
    case 4:
      io.I32At(rec, kScale, "fill scale");
      return io.I32At(rec, kTailSize, "fill file size");
    default: return true;
  }
}

}  // namespace

// The block must hold at least kSize bytes on entry, as the fields are written straight into it.
// For style 4 with a positive size it ends up kSize + s bytes long, with the embedded file behind
// the fixed part; otherwise its size does not change.
bool ReadFillRecord(CRecordReader& r, std::vector<uint8_t>* block, const GeomReadVersion& ver) {
  using namespace FillRec;
  if (!TransferFillFields(r, block->data(), ver)) return false;
  if (RecI16(block->data(), kStyle) != 4) return true;
  const int32_t s = RecI32(block->data(), kTailSize);
  if (s < 1) return true;  // no tail
  // Checked before the resize, so a damaged size is refused instead of causing a huge allocation.
  if (!r.CheckCount(s, kMaxEmbeddedFileBytes, 1, "fill file size")) return false;
  // The resize may move the buffer, so pointers taken before it are no longer valid; the next line
  // asks for data() again.
  block->resize(kSize + size_t(s));
  return r.Bytes(block->data() + kSize, size_t(s), "fill file");
}

// For style 4 with a tail size of at least 1, rec must be followed by that many file bytes
// directly after its first kSize bytes.
bool WriteFillRecord(CRecordWriter& w, const uint8_t* rec) {
  using namespace FillRec;
  if (!TransferFillFields(w, rec, GeomReadVersion{})) return false;
  if (RecI16(rec, kStyle) != 4) return w.Ok();
  const int32_t s = RecI32(rec, kTailSize);
  if (s >= 1) w.BytesFrom(rec, kSize, size_t(s));
  return w.Ok();
}

// ---------------------------------------------------------------------------
// Drawing-block sub-records.

namespace {

// The dash table after code 99.
template <class Io>
bool TransferDashTable(Io& io, typename Io::Rec* data) {
  using namespace StyleData;
  io.I16At(data, kWord0, "dash table word");
  io.I16At(data, kWord1, "dash table word");
  if (!io.CountAt(data, kDashCount, kMaxDashes, kDashSize, "dash count")) return false;
  // The dashes have the same layout in the stream and the record, so they move as one run: 4
  // dashes are 4 * kDashSize bytes.
  return io.BytesAt(data, kDashes, size_t(RecI16(data, kDashCount)) * kDashSize, "dashes");
}

}  // namespace

// Line-style data after the style words of a shape or sub-record: a user line
// type's file name (its folder is not stored) or a dash table.
bool ReadStyleData(CRecordReader& r, int16_t code, uint8_t* data) {
  using namespace StyleData;
  // Every code from kLineStyleUserTypeFirst upwards means a user type. One byte less than the room
  // is offered, as StringTo adds a terminator.
  if (code >= kLineStyleUserTypeFirst) return r.StringTo(data, kUserPath, kUserPathRoom - 1, "line type name length");
  if (code == kLineStyleDashTable) return TransferDashTable(r, data);
  return true;
}

// Tells whether WriteStyleData can store the data. Only a dash count can be out of range, negative
// or above kMaxDashes; a user type's name is cut to its room when written.
bool StyleDataFits(int16_t code, const uint8_t* data) {
  using namespace StyleData;
  if (code != kLineStyleDashTable) return true;
  const int16_t dashes = RecI16(data, kDashCount);
  return dashes >= 0 && size_t(dashes) <= kMaxDashes;
}

bool WriteStyleData(CRecordWriter& w, int16_t code, const uint8_t* data) {
  using namespace StyleData;
  if (code >= kLineStyleUserTypeFirst) {
    size_t len = RecTextLen(data, kUserPath, kUserPathRoom - 1);  // what a reader takes
    size_t start = 0;
    // Finds the character after the last separator, so only the file name is stored. In
    // C:\types\wave.lin the last backslash is at index 8, start becomes 9, and 8 of the 17
    // characters are written. A path ending in a separator stores an empty name.
    for (size_t i = 0; i < len; ++i) {
      uint8_t c = data[kUserPath + i];
      if (c == '\\' || c == '/' || c == ':') start = i + 1;
    }
    return w.I16(int16_t(len - start)) && w.BytesFrom(data, kUserPath + start, len - start);
  }
  if (code == kLineStyleDashTable) return TransferDashTable(w, data);
  return w.Ok();
}

namespace {

// Point count limit of a sub-record type, -1 for a type a sub-record cannot be.
int SubRecordMaxPoints(int16_t type) {
  switch (type) {
    case kGeomPoint:
    case kGeomLine:
    case kGeomArc:
    case kGeomText:
    // Unlike a symbol's element, a sub-record may itself be a symbol.
    case kGeomSymbol: return 0;
    case kGeomSmoothCurve: return DrawBlock::kMaxCurvePoints;
    case kGeomPolyline: return DrawBlock::kMaxPolylinePoints;
    default: return -1;
  }
}

// The type comes first because it decides the body; geometry, colour and style words follow for
// every type. The line-style data is not moved here, since its presence depends on the stream
// version when reading.
template <class Io>
bool TransferDrawSubRecord(Io& io, typename Io::Rec* sub) {
  using namespace DrawBlock;
  if (!io.I16At(sub, kSubType, "sub-record type")) return false;
  const int16_t type = RecI16(sub, kSubType);
  const int maxPoints = SubRecordMaxPoints(type);
  if (maxPoints < 0) return io.Refuse("sub-record type", __LINE__);
  int n = 0;
  if (IsPointListKind(type)) {
    if (!io.I16At(sub, kSubData, "sub-record point count")) return false;
    n = RecI16(sub, kSubData);
    if (!io.CheckHeld(n, size_t(maxPoints), 8, "sub-record point count")) return false;
  } else if (type == kGeomText) {
    TransferTextFields(io, sub + kSubData);
  } else if (type == kGeomSymbol) {
    // style3 is false here, so a symbol of style 3 inside a sub-record stores its count but no
    // elements.
    TransferSymbolRecord(io, sub + kSubData, false);
  }
  io.BytesAt(sub, kSubGeometry, size_t(ElementGeometryFloats(type, n)) * 4, "sub-record geometry");
  io.I32At(sub, kSubColour, "sub-record colour");
  io.I16At(sub, kSubLineStyle, "sub-record line style");
  io.I16At(sub, kSubMarkKind, "sub-record mark kind");
  if (!io.I16At(sub, kSubPenWidth, "sub-record pen width")) return false;
  // The size is in the stream only for type 1 with a mark kind that takes one. In other cases
  // kSubMarkSize in the record is not touched.
  if (type == 1 && MarkKindTakesSize(RecI16(sub, kSubMarkKind))) io.I32At(sub, kSubMarkSize, "sub-record mark size");
  return io.Ok();
}

}  // namespace

bool ReadDrawSubRecord(CRecordReader& r, uint8_t* sub, const GeomReadVersion& ver) {
  using namespace DrawBlock;
  if (!TransferDrawSubRecord(r, sub)) return false;
  // The line style read just before selects the data. Streams older than this gate have none, and
  // the style area keeps what the caller put there. The result is not tested because r.Ok() below
  // reports a failure.
  if (ver.v >= GeomVersion::kSubRecordStyle) ReadStyleData(r, RecI16(sub, kSubLineStyle), sub + kSubStyleData);
  return r.Ok();
}

bool WriteDrawSubRecord(CRecordWriter& w, const uint8_t* sub) {
  using namespace DrawBlock;
  if (!TransferDrawSubRecord(w, sub)) return false;
  return WriteStyleData(w, RecI16(sub, kSubLineStyle), sub + kSubStyleData);
}

// ---------------------------------------------------------------------------
// Link records.

void ConvertOldLink38(const uint8_t* old48, uint8_t* rec56, bool curve) {
  using namespace LinkRec;
  // Clears the record first, so fields the old form lacks become 0. The two buffers must not
  // overlap, or this would wipe the source before it is copied.
  std::memset(rec56, 0, kSize38);
  std::memcpy(rec56, old48, kOldKept);
  // The old form has a single amount for both ends, so 1.5 there becomes a start and an end amount
  // of 1.5.
  float amount = RecF32(old48, kOldAmount);
  RecSetF32(rec56, kStartAmount, amount);
  RecSetF32(rec56, kEndAmount, amount);
  std::memcpy(rec56 + kLastId, old48 + kOldLastId, 4);
  float startFactor = 1.0f, endFactor = 1.0f;
  // On a curve an end gets factor 1 only if its kind is kFactorEndKind, else 0; without a curve
  // both factors are 1. The kinds are taken from the new record, so this must come after the copy
  // of the kept bytes.
  if (curve) {
    startFactor = RecI16(rec56, kStartKind) == kFactorEndKind ? 1.0f : 0.0f;
    endFactor = RecI16(rec56, kEndKind) == kFactorEndKind ? 1.0f : 0.0f;
  }
  RecSetF32(rec56, kStartFactor, startFactor);
  RecSetF32(rec56, kEndFactor, endFactor);
}

// The current form is read straight into rec. The old one has another layout and goes through a
// local buffer, so rec stays unchanged if that read fails. The curve flag matters only for the old
// form.
bool ReadLink38(CRecordReader& r, uint8_t* rec, bool oldForm, bool curve) {
  if (!oldForm) return r.Bytes(rec, LinkRec::kSize38, "attach link");
  uint8_t old[LinkRec::kOldSize38];
  if (!r.Bytes(old, sizeof old, "attach link")) return false;
  ConvertOldLink38(old, rec, curve);
  return true;
}
