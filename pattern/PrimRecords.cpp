#include "pattern/PrimRecords.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "base/FileStream.h"
#include "base/StreamIO.h"

// ---------------------------------------------------------------------------

namespace {

// Point marks whose size is stored with a drawing-block sub-record's point.
bool MarkKindTakesSize(int16_t kind) { return IsSizedMarkKind(kind) || kind == kMarkScaled; }

}  // namespace

// ---------------------------------------------------------------------------

CRecordReader::CRecordReader(CFileStream& stream) : m_stream(stream) {
  long left = BytesRemaining(stream);
  m_remaining = left > 0 ? left : 0;
}

bool CRecordReader::Need(int64_t n) {
  if (!m_ok || n < 0 || n > m_remaining) return Fail();
  return true;
}

// Each read first checks what remains, then transfers the whole field or fails.
bool CRecordReader::Bytes(void* out, size_t n) {
  if (!Need(int64_t(n))) return false;
  if (n > 0 && !ReadBytes(m_stream, out, n)) return Fail();
  m_remaining -= int64_t(n);
  return true;
}
bool CRecordReader::I16(int16_t* v) {
  if (!Need(2) || !ReadI16(m_stream, *v)) return Fail();
  m_remaining -= 2;
  return true;
}
bool CRecordReader::I32(int32_t* v) {
  if (!Need(4) || !ReadI32(m_stream, *v)) return Fail();
  m_remaining -= 4;
  return true;
}
bool CRecordReader::F32(float* v) {
  if (!Need(4) || !ReadF32(m_stream, *v)) return Fail();
  m_remaining -= 4;
  return true;
}
bool CRecordReader::U8(uint8_t* v) { return Bytes(v, 1); }
// Record blocks hold their fields little-endian, as the stream does.
bool CRecordReader::I16To(uint8_t* rec, size_t off) { return Bytes(rec + off, 2); }
bool CRecordReader::I32To(uint8_t* rec, size_t off) { return Bytes(rec + off, 4); }
bool CRecordReader::U8To(uint8_t* rec, size_t off) { return Bytes(rec + off, 1); }

bool CRecordReader::StringTo(uint8_t* rec, size_t off, size_t maxChars) {
  int16_t len = 0;
  if (!I16(&len)) return false;
  if (len < 0 || size_t(len) > maxChars) return Fail();
  if (!Bytes(rec + off, size_t(len))) return false;
  std::memset(rec + off + len, 0, maxChars + 1 - size_t(len));
  return true;
}

bool CRecordWriter::Bytes(const void* data, size_t n) {
  if (m_ok && n > 0 && !WriteBytes(m_stream, data, n)) m_ok = false;
  return m_ok;
}
bool CRecordWriter::I16(int16_t v) {
  if (m_ok && !WriteI16(m_stream, v)) m_ok = false;
  return m_ok;
}
bool CRecordWriter::I32(int32_t v) {
  if (m_ok && !WriteI32(m_stream, v)) m_ok = false;
  return m_ok;
}
bool CRecordWriter::F32(float v) {
  if (m_ok && !WriteF32(m_stream, v)) m_ok = false;
  return m_ok;
}
bool CRecordWriter::U8(uint8_t v) { return Bytes(&v, 1); }

bool CRecordWriter::StringFrom(const uint8_t* rec, size_t off, size_t room, size_t maxChars) {
  size_t len = RecTextLen(rec, off, room);
  if (len > maxChars) len = maxChars;
  return I16(int16_t(len)) && Bytes(rec + off, len);
}

// ---------------------------------------------------------------------------
// Text record.

bool ReadTextFields(CRecordReader& r, uint8_t* rec) {
  using namespace TextRec;
  r.I16To(rec, kSetMarker);
  r.I16To(rec, kQuarterTurn);
  r.I16To(rec, kHAlign);
  r.I16To(rec, kVAlign);
  r.I32To(rec, kAngle);
  r.I32To(rec, kAngle2);
  r.I32To(rec, kHeight);
  return r.StringTo(rec, kText, kMaxText);
}

bool WriteTextFields(CRecordWriter& w, const uint8_t* rec) {
  using namespace TextRec;
  w.I16From(rec, kSetMarker);
  w.I16From(rec, kQuarterTurn);
  w.I16From(rec, kHAlign);
  w.I16From(rec, kVAlign);
  w.I32From(rec, kAngle);
  w.I32From(rec, kAngle2);
  w.I32From(rec, kHeight);
  return w.StringFrom(rec, kText, kTextRoom, kMaxText);
}

// ---------------------------------------------------------------------------
// Symbols.

int ElementGeometryFloats(int16_t type, int n) {
  switch (type) {
    case kGeomPoint:
    case kGeomText:
    case kGeomSymbol: return 2;
    case kGeomLine: return 4;
    case kGeomArc: return 5;
    case kGeomSmoothCurve: return 2 * n + 2;
    case kGeomPolyline: return 2 * n;
    default: return -1;
  }
}

namespace {

// Point count limits of an element type inside a symbol; -1 for a type a symbol
// element cannot be.
int SymbolElementMaxPoints(int16_t type) {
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

bool ReadFloats(CRecordReader& r, uint8_t* rec, size_t off, int count) {
  return r.BytesTo(rec, off, size_t(count) * 4);
}

}  // namespace

bool ReadSymbolMarks(CRecordReader& r, uint8_t* rec) {
  using namespace SymbolRec;
  int16_t count = RecI16(rec, kCount);
  if (count < 0 || size_t(count) > kMaxMarks) return r.Fail();
  for (int i = 0; i < count; ++i) {
    size_t m = kMarks + size_t(i) * kMarkSize;
    r.I16To(rec, m + kMarkKind);
    r.U8To(rec, m + kMarkValue8);
    r.I32To(rec, m + kMarkValue32);
    r.BytesTo(rec, m + kMarkBytes, 8);
  }
  return r.Ok();
}

bool WriteSymbolMarks(CRecordWriter& w, const uint8_t* rec) {
  using namespace SymbolRec;
  int16_t count = RecI16(rec, kCount);
  if (count < 0 || size_t(count) > kMaxMarks) return w.Fail();
  for (int i = 0; i < count; ++i) {
    size_t m = kMarks + size_t(i) * kMarkSize;
    w.I16From(rec, m + kMarkKind);
    w.U8From(rec, m + kMarkValue8);
    w.I32From(rec, m + kMarkValue32);
    w.BytesFrom(rec, m + kMarkBytes, 8);
  }
  return w.Ok();
}

bool ReadSymbolElements(CRecordReader& r, uint8_t* rec) {
  using namespace SymbolRec;
  int16_t count = RecI16(rec, kCount);
  if (count < 0 || size_t(count) > kMaxElements) return r.Fail();
  for (int i = 0; i < count && r.Ok(); ++i) {
    uint8_t* e = rec + kElements + size_t(i) * SymElem::kSize;
    int16_t type = 0;
    if (!r.I16To(e, SymElem::kType)) break;
    type = RecI16(e, SymElem::kType);
    int maxPoints = SymbolElementMaxPoints(type);
    if (maxPoints < 0) return r.Fail();
    int n = 0;
    if (IsPointListKind(type)) {
      if (!r.I16To(e, SymElem::kData)) break;
      n = RecI16(e, SymElem::kData);
      if (n < 0 || n > maxPoints) return r.Fail();
    } else if (type == kGeomText) {
      ReadTextFields(r, e + SymElem::kData);
    }
    ReadFloats(r, e, SymElem::kGeometry, ElementGeometryFloats(type, n));
  }
  return r.Ok();
}

bool WriteSymbolElements(CRecordWriter& w, const uint8_t* rec) {
  using namespace SymbolRec;
  int16_t count = RecI16(rec, kCount);
  if (count < 0 || size_t(count) > kMaxElements) return w.Fail();
  for (int i = 0; i < count && w.Ok(); ++i) {
    const uint8_t* e = rec + kElements + size_t(i) * SymElem::kSize;
    int16_t type = RecI16(e, SymElem::kType);
    int maxPoints = SymbolElementMaxPoints(type);
    if (maxPoints < 0) return w.Fail();
    int n = 0;
    w.I16(type);
    if (IsPointListKind(type)) {
      n = RecI16(e, SymElem::kData);
      if (n < 0 || n > maxPoints) return w.Fail();
      w.I16(int16_t(n));
    } else if (type == kGeomText) {
      WriteTextFields(w, e + SymElem::kData);
    }
    w.BytesFrom(e, SymElem::kGeometry, size_t(ElementGeometryFloats(type, n)) * 4);
  }
  return w.Ok();
}

bool ReadSymbolRecord(CRecordReader& r, uint8_t* rec, bool style3) {
  using namespace SymbolRec;
  r.I16To(rec, kSetMarker);
  r.BytesTo(rec, kVector, 8);
  r.U8To(rec, kStyle);
  r.U8To(rec, kOption17);
  r.I32To(rec, kSizeValue);
  if (!r.I16To(rec, kCount)) return false;
  uint8_t style = rec[kStyle];
  if (style == 1) return ReadSymbolMarks(r, rec);
  if (style == 2 || (style == 3 && style3)) {
    r.U8To(rec, kOption15);
    r.U8To(rec, kOption16);
    return ReadSymbolElements(r, rec);
  }
  return r.Ok();
}

bool WriteSymbolRecord(CRecordWriter& w, const uint8_t* rec, bool style3) {
  using namespace SymbolRec;
  w.I16From(rec, kSetMarker);
  w.BytesFrom(rec, kVector, 8);
  w.U8From(rec, kStyle);
  w.U8From(rec, kOption17);
  w.I32From(rec, kSizeValue);
  w.I16From(rec, kCount);
  uint8_t style = rec[kStyle];
  if (style == 1) return WriteSymbolMarks(w, rec);
  if (style == 2 || (style == 3 && style3)) {
    w.U8From(rec, kOption15);
    w.U8From(rec, kOption16);
    return WriteSymbolElements(w, rec);
  }
  return w.Ok();
}

// ---------------------------------------------------------------------------
// Piece attribute block.

bool ReadPieceRecord(CRecordReader& r, uint8_t* rec, const GeomReadVersion& ver) {
  using namespace PieceRec;
  r.I16To(rec, kSetMarker);
  r.BytesTo(rec, kValues, ver.OldPieceValues() ? kValuesOld : kGrainType - kValues);
  r.I16To(rec, kGrainType);
  r.I16To(rec, kLengthRule);
  r.I32To(rec, kLength);
  r.I16To(rec, kDirection);
  r.StringTo(rec, kPieceName, kMaxName);
  r.StringTo(rec, kSizeName, kMaxName);
  r.StringTo(rec, kText, kMaxText);
  if (ver.v >= GeomVersion::kPieceGrainOffset) r.I32To(rec, kGrainOffset);
  if (ver.v >= GeomVersion::kPiecePlacement) r.U8To(rec, kPlacement);
  if (ver.v >= GeomVersion::kPieceOption) r.I16To(rec, kOption);
  r.I32To(rec, kLength2);
  r.I32To(rec, kAngle);
  if (!r.I16To(rec, kItemCount)) return false;
  int16_t items = RecI16(rec, kItemCount);
  if (items < 0 || size_t(items) > kMaxItems) return r.Fail();
  for (size_t i = 0; i < size_t(items); ++i) {
    r.I16To(rec, kItemNumbers + 2 * i);
    r.I32To(rec, kItemLengths + 4 * i);
    r.StringTo(rec, kItemNames + kNameRoom * i, kMaxName);
  }
  r.I32To(rec, kValue534);
  r.I32To(rec, kValue538);
  if (!r.I16To(rec, kEntryCount)) return false;
  int16_t entries = RecI16(rec, kEntryCount);
  if (entries < 0 || size_t(entries) > kMaxEntries) return r.Fail();
  for (size_t e = 0; e < size_t(entries) && r.Ok(); ++e) {
    int16_t ids = 1;
    if (ver.OldPieceEntries()) {
      RecSetI16(rec, kEntryIdCounts + 2 * e, 1);
    } else {
      if (!r.I16To(rec, kEntryIdCounts + 2 * e)) break;
      ids = RecI16(rec, kEntryIdCounts + 2 * e);
      if (ids < 0 || size_t(ids) > kMaxEntryIds) return r.Fail();
    }
    r.BytesTo(rec, kEntryIds + (e * kMaxEntryIds) * 4, size_t(ids) * 4);
    r.I32To(rec, kEntryValueA + 4 * e);
    r.I32To(rec, kEntryValueB + 4 * e);
    r.StringTo(rec, kEntryTexts + kEntryTextRoom * e, kMaxEntryText);
  }
  return r.Ok();
}

bool WritePieceRecord(CRecordWriter& w, const uint8_t* rec) {
  using namespace PieceRec;
  w.I16From(rec, kSetMarker);
  w.BytesFrom(rec, kValues, kGrainType - kValues);
  w.I16From(rec, kGrainType);
  w.I16From(rec, kLengthRule);
  w.I32From(rec, kLength);
  w.I16From(rec, kDirection);
  w.StringFrom(rec, kPieceName, kNameRoom, kMaxName);
  w.StringFrom(rec, kSizeName, kNameRoom, kMaxName);
  w.StringFrom(rec, kText, kTextRoom, kMaxText);
  w.I32From(rec, kGrainOffset);
  w.U8From(rec, kPlacement);
  w.I16From(rec, kOption);
  w.I32From(rec, kLength2);
  w.I32From(rec, kAngle);
  int16_t items = RecI16(rec, kItemCount);
  if (items < 0 || size_t(items) > kMaxItems) return w.Fail();
  w.I16(items);
  for (size_t i = 0; i < size_t(items); ++i) {
    w.I16From(rec, kItemNumbers + 2 * i);
    w.I32From(rec, kItemLengths + 4 * i);
    w.StringFrom(rec, kItemNames + kNameRoom * i, kNameRoom, kMaxName);
  }
  w.I32From(rec, kValue534);
  w.I32From(rec, kValue538);
  int16_t entries = RecI16(rec, kEntryCount);
  if (entries < 0 || size_t(entries) > kMaxEntries) return w.Fail();
  w.I16(entries);
  for (size_t e = 0; e < size_t(entries); ++e) {
    int16_t ids = RecI16(rec, kEntryIdCounts + 2 * e);
    if (ids < 0 || size_t(ids) > kMaxEntryIds) return w.Fail();
    w.I16(ids);
    w.BytesFrom(rec, kEntryIds + (e * kMaxEntryIds) * 4, size_t(ids) * 4);
    w.I32From(rec, kEntryValueA + 4 * e);
    w.I32From(rec, kEntryValueB + 4 * e);
    w.StringFrom(rec, kEntryTexts + kEntryTextRoom * e, kEntryTextRoom, kMaxEntryText);
  }
  return w.Ok();
}

// ---------------------------------------------------------------------------
// Fill record.

namespace {

// Old streams keep the family formulas as numbers.
bool ReadOldFamilyText(CRecordReader& r, uint8_t* rec, size_t off) {
  float value = 0;
  if (!r.F32(&value)) return false;
  std::snprintf(reinterpret_cast<char*>(rec + off), FillRec::kTextRoom, "%7.4f", double(value));
  return true;
}

}  // namespace

bool ReadFillRecord(CRecordReader& r, std::vector<uint8_t>* block, const GeomReadVersion& ver) {
  using namespace FillRec;
  uint8_t* rec = block->data();
  r.I16To(rec, kSetMarker);
  if (!r.I16To(rec, kIdCount)) return false;
  int16_t ids = RecI16(rec, kIdCount);
  if (ids < 0 || size_t(ids) > kMaxIds) return r.Fail();
  r.BytesTo(rec, kIds, size_t(ids) * 4);
  r.I16To(rec, kStyle);
  r.I16To(rec, kBoundarySource);
  if (ver.v >= GeomVersion::kFillSpacingMode) r.I16To(rec, kSpacingMode);
  r.I32To(rec, kRotation);
  r.BytesTo(rec, kAngles, 8);
  if (ver.OldFillTexts()) {
    ReadOldFamilyText(r, rec, kFamilyText0);
    ReadOldFamilyText(r, rec, kFamilyText1);
  } else {
    r.StringTo(rec, kFamilyText0, kMaxText);
    r.StringTo(rec, kFamilyText1, kMaxText);
  }
  int16_t style = RecI16(rec, kStyle);
  if (style % 10 != 3) r.StringTo(rec, kAnchorText, kMaxText);
  if (ver.HasSeedText()) r.StringTo(rec, kSeedText, kMaxText);
  if (!r.Ok()) return false;

  uint8_t* sym = rec + kSymbol;
  switch (style) {
    case 1:
      r.I16To(sym, SymbolRec::kSetMarker);
      r.BytesTo(sym, SymbolRec::kVector, 8);
      r.I32To(sym, SymbolRec::kSizeValue);
      r.U8To(sym, SymbolRec::kStyle);
      r.U8To(sym, SymbolRec::kOption17);
      if (!r.I16To(sym, SymbolRec::kCount)) return false;
      return ReadSymbolMarks(r, sym);
    case 2:
      r.I16To(sym, SymbolRec::kSetMarker);
      r.BytesTo(sym, SymbolRec::kVector, 8);
      r.I32To(sym, SymbolRec::kSizeValue);
      r.U8To(sym, SymbolRec::kStyle);
      r.U8To(sym, SymbolRec::kOption15);
      r.U8To(sym, SymbolRec::kOption16);
      r.U8To(sym, SymbolRec::kOption17);
      if (!r.I16To(sym, SymbolRec::kCount)) return false;
      return ReadSymbolElements(r, sym);
    case 3: return r.I32To(rec, kColour);
    case 4: {
      r.I32To(rec, kScale);
      if (!r.I32To(rec, kTailSize)) return false;
      int32_t s = RecI32(rec, kTailSize);
      if (s < 1) return true;  // no tail
      if (s > kMaxEmbeddedFileBytes || !r.Need(s)) return r.Fail();
      block->resize(kSize + size_t(s));
      return r.Bytes(block->data() + kSize, size_t(s));
    }
    default: return true;
  }
}

bool WriteFillRecord(CRecordWriter& w, const uint8_t* rec) {
  using namespace FillRec;
  w.I16From(rec, kSetMarker);
  int16_t ids = RecI16(rec, kIdCount);
  if (ids < 0 || size_t(ids) > kMaxIds) return w.Fail();
  w.I16(ids);
  w.BytesFrom(rec, kIds, size_t(ids) * 4);
  w.I16From(rec, kStyle);
  w.I16From(rec, kBoundarySource);
  w.I16From(rec, kSpacingMode);
  w.I32From(rec, kRotation);
  w.BytesFrom(rec, kAngles, 8);
  w.StringFrom(rec, kFamilyText0, kTextRoom, kMaxText);
  w.StringFrom(rec, kFamilyText1, kTextRoom, kMaxText);
  int16_t style = RecI16(rec, kStyle);
  if (style % 10 != 3) w.StringFrom(rec, kAnchorText, kTextRoom, kMaxText);
  w.StringFrom(rec, kSeedText, kTextRoom, kMaxText);

  const uint8_t* sym = rec + kSymbol;
  switch (style) {
    case 1:
      w.I16From(sym, SymbolRec::kSetMarker);
      w.BytesFrom(sym, SymbolRec::kVector, 8);
      w.I32From(sym, SymbolRec::kSizeValue);
      w.U8From(sym, SymbolRec::kStyle);
      w.U8From(sym, SymbolRec::kOption17);
      w.I16From(sym, SymbolRec::kCount);
      return WriteSymbolMarks(w, sym);
    case 2:
      w.I16From(sym, SymbolRec::kSetMarker);
      w.BytesFrom(sym, SymbolRec::kVector, 8);
      w.I32From(sym, SymbolRec::kSizeValue);
      w.U8From(sym, SymbolRec::kStyle);
      w.U8From(sym, SymbolRec::kOption15);
      w.U8From(sym, SymbolRec::kOption16);
      w.U8From(sym, SymbolRec::kOption17);
      w.I16From(sym, SymbolRec::kCount);
      return WriteSymbolElements(w, sym);
    case 3: return w.I32From(rec, kColour);
    case 4: {
      w.I32From(rec, kScale);
      int32_t s = RecI32(rec, kTailSize);
      w.I32(s);
      if (s >= 1) w.BytesFrom(rec, kSize, size_t(s));
      return w.Ok();
    }
    default: return w.Ok();
  }
}

// ---------------------------------------------------------------------------
// Drawing-block sub-records.

// Line-style data after the style words of a shape or sub-record: a user line
// type's file name (its folder is not stored) or a dash table.
bool ReadStyleData(CRecordReader& r, int16_t code, uint8_t* data) {
  using namespace StyleData;
  if (code >= kLineStyleUserTypeFirst - 1) {
    return r.StringTo(data, kUserPath, kUserPathRoom - 1);
  }
  if (code == kLineStyleDashTable) {
    r.I16To(data, kWord0);
    r.I16To(data, kWord1);
    if (!r.I16To(data, kDashCount)) return false;
    int16_t dashes = RecI16(data, kDashCount);
    if (dashes < 0 || size_t(dashes) > kMaxDashes) return r.Fail();
    return r.BytesTo(data, kDashes, size_t(dashes) * kDashSize);
  }
  return true;
}

bool StyleDataFits(int16_t code, const uint8_t* data) {
  using namespace StyleData;
  if (code != kLineStyleDashTable) return true;
  const int16_t dashes = RecI16(data, kDashCount);
  return dashes >= 0 && size_t(dashes) <= kMaxDashes;
}

bool WriteStyleData(CRecordWriter& w, int16_t code, const uint8_t* data) {
  using namespace StyleData;
  if (code >= kLineStyleUserTypeFirst - 1) {
    size_t len = RecTextLen(data, kUserPath, kUserPathRoom - 1);  // what a reader takes
    size_t start = 0;
    for (size_t i = 0; i < len; ++i) {
      uint8_t c = data[kUserPath + i];
      if (c == '\\' || c == '/' || c == ':') start = i + 1;
    }
    return w.I16(int16_t(len - start)) && w.BytesFrom(data, kUserPath + start, len - start);
  }
  if (code == kLineStyleDashTable) {
    w.I16From(data, kWord0);
    w.I16From(data, kWord1);
    if (!StyleDataFits(code, data)) return w.Fail();
    const int16_t dashes = RecI16(data, kDashCount);
    w.I16(dashes);
    return w.BytesFrom(data, kDashes, size_t(dashes) * kDashSize);
  }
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
    case kGeomSymbol: return 0;
    case kGeomSmoothCurve: return DrawBlock::kMaxCurvePoints;
    case kGeomPolyline: return DrawBlock::kMaxPolylinePoints;
    default: return -1;
  }
}

}  // namespace

bool ReadDrawSubRecord(CRecordReader& r, uint8_t* sub, const GeomReadVersion& ver) {
  using namespace DrawBlock;
  if (!r.I16To(sub, kSubType)) return false;
  int16_t type = RecI16(sub, kSubType);
  int maxPoints = SubRecordMaxPoints(type);
  if (maxPoints < 0) return r.Fail();
  int n = 0;
  if (IsPointListKind(type)) {
    if (!r.I16To(sub, kSubData)) return false;
    n = RecI16(sub, kSubData);
    if (n < 0 || n > maxPoints) return r.Fail();
  } else if (type == kGeomText) {
    ReadTextFields(r, sub + kSubData);
  } else if (type == kGeomSymbol) {
    ReadSymbolRecord(r, sub + kSubData, false);
  }
  ReadFloats(r, sub, kSubGeometry, ElementGeometryFloats(type, n));
  r.I32To(sub, kSubColour);
  r.I16To(sub, kSubLineStyle);
  r.I16To(sub, kSubMarkKind);
  if (!r.I16To(sub, kSubPenWidth)) return false;
  if (type == kGeomPoint && MarkKindTakesSize(RecI16(sub, kSubMarkKind))) r.I32To(sub, kSubMarkSize);
  if (ver.v >= GeomVersion::kSubRecordStyle)
    ReadStyleData(r, RecI16(sub, kSubLineStyle), sub + kSubStyleData);
  return r.Ok();
}

bool WriteDrawSubRecord(CRecordWriter& w, const uint8_t* sub) {
  using namespace DrawBlock;
  int16_t type = RecI16(sub, kSubType);
  int maxPoints = SubRecordMaxPoints(type);
  if (maxPoints < 0) return w.Fail();
  w.I16(type);
  int n = 0;
  if (IsPointListKind(type)) {
    n = RecI16(sub, kSubData);
    if (n < 0 || n > maxPoints) return w.Fail();
    w.I16(int16_t(n));
  } else if (type == kGeomText) {
    WriteTextFields(w, sub + kSubData);
  } else if (type == kGeomSymbol) {
    WriteSymbolRecord(w, sub + kSubData, false);
  }
  w.BytesFrom(sub, kSubGeometry, size_t(ElementGeometryFloats(type, n)) * 4);
  w.I32From(sub, kSubColour);
  w.I16From(sub, kSubLineStyle);
  w.I16From(sub, kSubMarkKind);
  w.I16From(sub, kSubPenWidth);
  if (type == kGeomPoint && MarkKindTakesSize(RecI16(sub, kSubMarkKind))) w.I32From(sub, kSubMarkSize);
  return WriteStyleData(w, RecI16(sub, kSubLineStyle), sub + kSubStyleData);
}

// ---------------------------------------------------------------------------
// Link records.

void ConvertOldLink38(const uint8_t* old48, uint8_t* rec56, bool curve) {
  using namespace LinkRec;
  std::memset(rec56, 0, kSize38);
  std::memcpy(rec56, old48, kOldKept);
  float amount = RecF32(old48, kOldAmount);
  RecSetF32(rec56, kStartAmount, amount);
  RecSetF32(rec56, kEndAmount, amount);
  std::memcpy(rec56 + kLastId, old48 + kOldLastId, 4);
  float startFactor = 1.0f, endFactor = 1.0f;
  if (curve) {
    startFactor = RecI16(rec56, kStartKind) == kFactorEndKind ? 1.0f : 0.0f;
    endFactor = RecI16(rec56, kEndKind) == kFactorEndKind ? 1.0f : 0.0f;
  }
  RecSetF32(rec56, kStartFactor, startFactor);
  RecSetF32(rec56, kEndFactor, endFactor);
}

bool ReadLink38(CRecordReader& r, uint8_t* rec, bool oldForm, bool curve) {
  if (!oldForm) return r.Bytes(rec, LinkRec::kSize38);
  uint8_t old[LinkRec::kOldSize38];
  if (!r.Bytes(old, sizeof old)) return false;
  ConvertOldLink38(old, rec, curve);
  return true;
}
