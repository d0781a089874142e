// One primitive of every type code, with the variants their records tell apart,
// each filled in every field its stream record carries (and zero elsewhere, so a
// record read back compares equal as a whole).
#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "pattern/PrimRecords.h"
#include "pattern/ShapeGeom.h"
#include "testkit/KitFault.h"

using Block = std::vector<uint8_t>;

// Writes no terminating zero: the text ends at the zero bytes the record was filled with. The
// caller must pick a text that fits the field, as nothing here knows its room.
inline void PutText(uint8_t* rec, size_t off, const std::string& text) {
  std::memcpy(rec + off, text.data(), text.size());
}

// The two alignments differ, and so do the two angles, so a reader that swaps a pair yields an
// unequal record. `quarter` is the only number a caller can change.
inline Block MakeTextRecord(const std::string& text, int quarter = 1) {
  Block r(TextRec::kSize, 0);
  RecSetI16(r.data(), TextRec::kSetMarker, 1);
  RecSetI16(r.data(), TextRec::kQuarterTurn, int16_t(quarter));
  RecSetI16(r.data(), TextRec::kHAlign, 2);
  RecSetI16(r.data(), TextRec::kVAlign, 3);
  RecSetF32(r.data(), TextRec::kAngle, 30.0f);
  RecSetF32(r.data(), TextRec::kAngle2, 5.5f);
  RecSetF32(r.data(), TextRec::kHeight, 1.25f);
  PutText(r.data(), TextRec::kText, text);
  return r;
}

// Packs the values four bytes apart from `off`, so two values cover eight bytes.
inline void SetFloats(uint8_t* rec, size_t off, const std::vector<float>& values) {
  for (size_t i = 0; i < values.size(); ++i) RecSetF32(rec, off + 4 * i, values[i]);
}

// Symbol elements of the given types (curves with 4 points, polylines with 3).
inline void PutSymbolElements(uint8_t* sym, const std::vector<int16_t>& types) {
  // Marks and elements share this count field, so a symbol is filled by PutSymbolElements or by
  // PutSymbolMarks, not by both.
  RecSetI16(sym, SymbolRec::kCount, int16_t(types.size()));
  for (size_t i = 0; i < types.size(); ++i) {
    uint8_t* e = sym + SymbolRec::kElements + i * SymElem::kSize;
    int16_t t = types[i];
    RecSetI16(e, SymElem::kType, t);
    int n = t == kGeomSmoothCurve ? 4 : t == kGeomPolyline ? 3 : 0;
    // kData has two uses: a point count for curves and polylines, a whole text record for text.
    // The other types leave it zero.
    if (n) RecSetI16(e, SymElem::kData, int16_t(n));
    if (t == kGeomText) {
      Block text = MakeTextRecord("S" + std::to_string(i));
      std::memcpy(e + SymElem::kData, text.data(), text.size());
    }
    // The number of geometry floats depends on the type and, for curves and polylines, on n. The
    // values are quarters, which a float holds exactly: element 2 gets 2, 2.25, 2.5 and so on.
    int floats = ElementGeometryFloats(t, n);
    for (int k = 0; k < floats; ++k)
      RecSetF32(e, SymElem::kGeometry + 4 * size_t(k), float(i) + 0.25f * float(k));
  }
}

// Each mark gets its own values, so marks read back in the wrong order are noticed. Mark 1 has
// kind 11, byte value 4, long value 1001 and the bytes 9 to 16; mark 2 goes on with 17 to 24.
inline void PutSymbolMarks(uint8_t* sym, int count) {
  RecSetI16(sym, SymbolRec::kCount, int16_t(count));
  for (int i = 0; i < count; ++i) {
    uint8_t* m = sym + SymbolRec::kMarks + size_t(i) * SymbolRec::kMarkSize;
    RecSetI16(m, SymbolRec::kMarkKind, int16_t(10 + i));
    m[SymbolRec::kMarkValue8] = uint8_t(3 * i + 1);
    RecSetI32(m, SymbolRec::kMarkValue32, 1000 + i);
    for (int k = 0; k < 8; ++k) m[SymbolRec::kMarkBytes + size_t(k)] = uint8_t(i * 8 + k + 1);
  }
}

// The symbol head; `options` sets the bytes 15 and 16 that only styles 2 and 3 store.
inline void PutSymbolHead(uint8_t* sym, int style, bool options) {
  RecSetI16(sym, SymbolRec::kSetMarker, 1);
  SetFloats(sym, SymbolRec::kVector, {2.5f, -1.0f});
  RecSetF32(sym, SymbolRec::kSizeValue, 0.8f);
  sym[SymbolRec::kStyle] = uint8_t(style);
  // Without options both bytes stay as the caller's zero-filled record has them. Byte 17 is set
  // for every style.
  if (options) {
    sym[SymbolRec::kOption15] = 7;
    sym[SymbolRec::kOption16] = 9;
  }
  sym[SymbolRec::kOption17] = 11;
}

// Style 1 carries marks and leaves the two option bytes zero; the other styles carry elements and
// set them. This must agree with what the stream stores for each style, or the record would not
// compare equal after a round trip.
inline Block MakeSymbolRecord(int style) {
  Block r(SymbolRec::kSize, 0);
  PutSymbolHead(r.data(), style, style != 1);
  if (style == 1)
    PutSymbolMarks(r.data(), 3);
  else
    PutSymbolElements(r.data(),
                      style == 2 ? std::vector<int16_t>{1, 2, 3, 7, 8, 32} : std::vector<int16_t>{2, 7});
  return r;
}

// The name, number, length, id and text tables have fixed slots, so a slot's offset is its index
// times the slot size, however much of the slots before it is used. Negative numbers are mixed in,
// which shows whether signs survive.
inline Block MakePieceRecord() {
  using namespace PieceRec;
  Block r(kSize, 0);
  uint8_t* p = r.data();
  RecSetI16(p, kSetMarker, 3);
  for (int i = 0; i < 6; ++i) RecSetI32(p, kValues + 4 * size_t(i), 100 + i);
  RecSetI16(p, kGrainType, -2);
  RecSetI16(p, kLengthRule, 1);
  RecSetF32(p, kLength, 0.75f);
  RecSetI16(p, kDirection, 3);
  PutText(p, kPieceName, "Front");
  PutText(p, kSizeName, "M");
  PutText(p, kText, "Cut 2 on fold");
  RecSetF32(p, kGrainOffset, 1.5f);
  p[kPlacement] = 1;
  RecSetI16(p, kOption, 1);
  RecSetF32(p, kLength2, 42.0f);
  RecSetF32(p, kAngle, 15.0f);
  RecSetI16(p, kItemCount, 2);
  for (size_t i = 0; i < 2; ++i) {
    PutText(p, kItemNames + kNameRoom * i, i == 0 ? "Fabric" : "Lining");
    // Gives -1 for the first item and -2 for the second.
    RecSetI16(p, kItemNumbers + 2 * i, int16_t(-(int(i) + 1)));
    RecSetF32(p, kItemLengths + 4 * i, i == 0 ? 2.5f : -1.0f);
  }
  RecSetI32(p, kValue534, 534);
  RecSetI32(p, kValue538, -538);
  RecSetI16(p, kEntryCount, 2);
  // Unequal id counts: the first entry uses three id slots, the second one.
  const int ids[2] = {3, 1};
  for (size_t e = 0; e < 2; ++e) {
    RecSetI16(p, kEntryIdCounts + 2 * e, int16_t(ids[e]));
    // Each entry owns a row of kMaxEntryIds slots, so the second entry's id lies kMaxEntryIds
    // slots after the first entry's first id, not straight after its third. Unused slots stay
    // zero.
    for (int k = 0; k < ids[e]; ++k)
      RecSetI32(p, kEntryIds + (e * kMaxEntryIds + size_t(k)) * 4, 0x100000 + k);
    RecSetI32(p, kEntryValueA + 4 * e, int32_t(10 + e));
    RecSetI32(p, kEntryValueB + 4 * e, int32_t(20 + e));
    PutText(p, kEntryTexts + kEntryTextRoom * e, e == 0 ? "notch" : "drill");
  }
  return r;
}

inline Block MakeMark37Record() {
  Block r(Mark37Rec::kSize, 0);
  // Values wrap at a byte: 36 * 7 + 3 is 255, and the next, 262, is stored as 6. The marker must
  // be set after this loop, which would overwrite it.
  for (size_t i = 0; i < r.size(); ++i) r[i] = uint8_t(i * 7 + 3);  // open bytes carried too
  RecSetI16(r.data(), Mark37Rec::kSetMarker, 1);
  return r;
}

// A fill of `style` with 3 boundary ids, its texts, and the style's own fields.
inline Block MakeFillRecord(int style, int tailBytes = 0) {
  using namespace FillRec;
  // The tail lies directly behind the fixed record. Only style 4 fills it and records its size;
  // with another style the extra bytes would stay zero.
  Block r(kSize + size_t(tailBytes), 0);
  uint8_t* f = r.data();
  RecSetI16(f, kSetMarker, 1);
  RecSetI16(f, kIdCount, 3);
  for (int i = 0; i < 3; ++i) RecSetI32(f, kIds + 4 * size_t(i), 0x200000 + i);
  RecSetI16(f, kStyle, int16_t(style));
  RecSetI16(f, kBoundarySource, 1);
  RecSetI16(f, kSpacingMode, 2);
  RecSetF32(f, kRotation, 12.5f);
  SetFloats(f, kAngles, {45.0f, 135.0f});
  PutText(f, kFamilyText0, "0.5");
  PutText(f, kFamilyText1, "L1/4");
  // Styles 3 and 13 both leave a remainder of 3 and so get no anchor text.
  if (style % 10 != 3) PutText(f, kAnchorText, "P12");
  PutText(f, kSeedText, "P7");
  // Compared with the full style, not its last digit: styles 0 and 10 to 13 get the common fields
  // only.
  if (style == 1) {
    // The symbol is embedded in the fill, and the helpers work relative to the pointer they are
    // given, so its fields land at kSymbol plus their own offsets.
    PutSymbolHead(f + kSymbol, 1, false);
    PutSymbolMarks(f + kSymbol, 2);
  } else if (style == 2) {
    PutSymbolHead(f + kSymbol, 2, true);
    PutSymbolElements(f + kSymbol, {2, 8, 32});
  } else if (style == 3) {
    RecSetI32(f, kColour, 0x00FF8040);
  } else if (style == 4) {
    RecSetF32(f, kScale, 0.5f);
    // Set even for a size of 0, which gives the sample without a tail.
    RecSetI32(f, kTailSize, tailBytes);
    for (int i = 0; i < tailBytes; ++i) f[kSize + size_t(i)] = uint8_t(i * 13);
  }
  return r;
}

// A GIF header of w x h pixels, enough for the size to be read.
inline std::string GifBytes(int w, int h) {
  // Width and height follow the signature as 16-bit numbers, low byte first: a width of 300
  // becomes 2C 01. Either must stay below 65536.
  std::string s = "GIF89a";
  s += char(w & 0xFF);
  s += char(w >> 8);
  s += char(h & 0xFF);
  s += char(h >> 8);
  // The length is given because the literal holds zero bytes, at which a plain C string would end.
  s += std::string("\xF7\x00\x00\x3B", 4);
  return s;
}

// The block is exactly the count field plus the file's bytes. GifBytes yields 14 bytes, so that
// picture stores a count of 14.
inline Block MakePictureBlock(const std::string& file) {
  Block r(PictureRec::kBytes + file.size());
  RecSetI32(r.data(), PictureRec::kByteCount, int32_t(file.size()));
  std::memcpy(r.data() + PictureRec::kBytes, file.data(), file.size());
  return r;
}

// A drawing block with one sub-record of each type, covering the mark size, the
// dash table and the user line type.
inline Block MakeDrawBlock() {
  using namespace DrawBlock;
  // A sub-record's place in this list also feeds its geometry, colour and, for types other than 2
  // and 3, its line style number.
  const std::vector<int16_t> types = {1, 2, 3, 7, 8, 32, 40};
  Block r(kHeaderSize + types.size() * kSubSize, 0);
  RecSetI32(r.data(), kValue, 77);
  RecSetI32(r.data(), kCount, int32_t(types.size()));
  RecSetI16(r.data(), kMirror, 1);
  RecSetF32(r.data(), kAngle, 22.5f);
  for (size_t i = 0; i < types.size(); ++i) {
    uint8_t* s = r.data() + kHeaderSize + i * kSubSize;
    int16_t t = types[i];
    RecSetI16(s, kSubType, t);
    int n = t == kGeomSmoothCurve ? 5 : t == kGeomPolyline ? 6 : 0;
    // As in symbol elements, kSubData holds a count, a text record or a symbol, depending on the
    // type.
    if (n) RecSetI16(s, kSubData, int16_t(n));
    if (t == kGeomText) {
      Block text = MakeTextRecord("block text", 0);
      std::memcpy(s + kSubData, text.data(), text.size());
    }
    if (t == kGeomSymbol) {
      PutSymbolHead(s + kSubData, 1, false);
      PutSymbolMarks(s + kSubData, 2);
    }
    int floats = ElementGeometryFloats(t, n);
    // Steps of a half downwards soon give negative coordinates: sub-record 1 gets 1, 0.5, 0, -0.5.
    for (int k = 0; k < floats; ++k) RecSetF32(s, kSubGeometry + 4 * size_t(k), float(i) - 0.5f * float(k));
    RecSetI32(s, kSubColour, int32_t(i) + 3);
    RecSetI16(s, kSubMarkKind, t == kGeomPoint ? 12 : 3);
    RecSetI16(s, kSubPenWidth, 2);
    if (t == kGeomPoint) RecSetF32(s, kSubMarkSize, 0.4f);
    uint8_t* style = s + kSubStyleData;
    // The style data must match the line style number: type 2 gets the dash table, type 3 a path,
    // and the rest leave the style data zero.
    if (t == 2) {
      RecSetI16(s, kSubLineStyle, kLineStyleDashTable);
      RecSetI16(style, StyleData::kWord0, 4);
      RecSetI16(style, StyleData::kWord1, 5);
      RecSetI16(style, StyleData::kDashCount, 2);
      // Fills two dash entries with bytes counted from 1, so a dropped or shifted byte is noticed.
      for (size_t k = 0; k < 2 * StyleData::kDashSize; ++k) style[StyleData::kDashes + k] = uint8_t(k + 1);
    } else if (t == 3) {
      RecSetI16(s, kSubLineStyle, 9901);
      PutText(style, StyleData::kUserPath, "zigzag.lin");
    } else {
      RecSetI16(s, kSubLineStyle, int16_t(i));
    }
  }
  return r;
}

// chainPoints must equal the number of points the chain is created with: the sample passes 3 for
// its three pairs. `cuts` must not exceed the slots of the record's tables. Cut 1 gets position
// (1, 2), the name cut1 and the value 5.
inline Block MakeCutBlock(int chainPoints, int cuts) {
  using namespace CutRec;
  Block r(kSize, 0);
  RecSetI16(r.data(), kChainCount, int16_t(chainPoints));
  RecSetI16(r.data(), kMarkStyle, 2);
  for (size_t k = 0; k < size_t(cuts); ++k) {
    SetFloats(r.data(), kPositions + 8 * k, {float(k), float(k) * 2});
    PutText(r.data(), kNames + kNameRoom * k, "cut" + std::to_string(k));
    RecSetI32(r.data(), kValues + 4 * k, int32_t(k) * 5);
  }
  RecSetI16(r.data(), kCutCount, int16_t(cuts));
  r[kSize - 1] = 0x5A;  // open bytes are carried
  return r;
}

// The counting bytes come first and the three fields replace some of them; in the other order the
// loop would wipe the fields.
inline Block MakeLink38() {
  Block r(LinkRec::kSize38, 0);
  for (size_t i = 0; i < r.size(); ++i) r[i] = uint8_t(i + 1);
  RecSetI16(r.data(), LinkRec::kSide, -1);
  RecSetF32(r.data(), LinkRec::kStartFactor, 0.5f);
  RecSetF32(r.data(), LinkRec::kEndFactor, 1.0f);
  return r;
}

inline Block MakeLink39() {
  Block r(LinkRec::kSize39, 0);
  // Bytes 0x40 to 0x53; whatever follows the first 20 stays zero.
  for (size_t i = 0; i < 20; ++i) r[i] = uint8_t(0x40 + i);
  return r;
}

// `second` is untyped: it must point to an int16_t count or to a record, whichever the type
// expects, and the compiler cannot check that. A linkKind of -1 means that SetLink is not called;
// another kind without a block passes a null pointer, as the sample with link kind 12 does.
inline std::unique_ptr<CShapeGeom> MakeGeom(int16_t type, const std::vector<float>& points,
                                            const void* second, int16_t linkKind = -1,
                                            const Block* link = nullptr) {
  auto g = CreateShapeGeom(type);
  KIT_CHECK(g->SetPoints(points.data(), second) == 0, "type " + std::to_string(type) + " refused its points");
  if (linkKind != -1) g->SetLink(linkKind, link ? link->data() : nullptr);
  return g;
}

// `n` is a parameter, so its address is good only until this function returns.
inline std::unique_ptr<CShapeGeom> MakeCounted(int16_t type, const std::vector<float>& points, int16_t n,
                                               int16_t linkKind = -1, const Block* link = nullptr) {
  return MakeGeom(type, points, &n, linkKind, link);
}

// One sample primitive: its type, points and second array (a count, or a record),
// and its link.
struct GeomSample {
  const char* name;
  int16_t type;
  std::vector<float> points;
  int16_t count = 0;  // the second array when there is no record
  // When filled, it is passed in place of the count, which is then ignored.
  Block record = {};
  int16_t linkKind = -1;
  Block link = {};

  // Builds a new primitive on each call, so a test may change its copy without touching the shared
  // sample.
  std::unique_ptr<CShapeGeom> Make() const {
    const void* second = record.empty() ? static_cast<const void*>(&count) : record.data();
    return MakeGeom(type, points, second, linkKind, link.empty() ? nullptr : &link);
  }
};

inline const std::vector<GeomSample>& AllSamples() {
  const Block l38 = MakeLink38(), l39 = MakeLink39();
  // Built on the first call and kept to the end of the program, so references to it stay valid.
  // Each curve has two floats beyond its points: 4 points take 2 * 4 + 2 = 10 floats, 3 points
  // take 8. A new sample must keep its count or record in step with its points, or MakeGeom's
  // check fails.
  static const std::vector<GeomSample> samples = {
      {"point", kGeomPoint, {1.5f, -2.25f}, 1},
      {"line", kGeomLine, {0, 0, 10, 5}, 2},
      {"line link 38", kGeomLine, {0, 0, 10, 5}, 2, {}, kLinkAttach, l38},
      {"line link 39", kGeomLine, {1, 1, -3, 2}, 2, {}, kLinkOutline, l39},
      {"line other link kind", kGeomLine, {1, 1, -3, 2}, 2, {}, 12},
      {"arc link 38", kGeomArc, {10, 5, 3, 30, 120}, 1, {}, kLinkAttach, l38},
      {"curve link 39", kGeomSmoothCurve, {0, 0, 2, 3, 5, 3, 8, 0, 0.5f, 9}, 4, {}, kLinkOutline, l39},
      {"curve link 38", kGeomSmoothCurve, {0, 0, 2, 3, 5, 3, 0, 0}, 3, {}, kLinkAttach, l38},
      {"polyline", kGeomPolyline, {0, 0, 4, 0, 4, 4}, 3},
      {"text", kGeomText, {3, 4}, 0, MakeTextRecord("Front 12")},
      {"text longest", kGeomText, {3, 4}, 0, MakeTextRecord(std::string(255, 'x'))},
      {"piece information", kGeomPieceInfo, {0, 0, 0, 20, 0.5f, 19}, 0, MakePieceRecord()},
      {"two-arm mark", kGeomTwoArmMark, {7, 8}, 0, MakeMark37Record()},
      {"symbol style 1", kGeomSymbol, {1, 2}, 0, MakeSymbolRecord(1)},
      {"symbol style 2", kGeomSymbol, {1, 2}, 0, MakeSymbolRecord(2)},
      {"symbol style 3", kGeomSymbol, {1, 2}, 0, MakeSymbolRecord(3)},
      {"fill style 0", kGeomFill, {5, 6}, 0, MakeFillRecord(0)},
      {"fill style 1", kGeomFill, {5, 6}, 0, MakeFillRecord(1)},
      {"fill style 2", kGeomFill, {5, 6}, 0, MakeFillRecord(2)},
      {"fill style 3", kGeomFill, {5, 6}, 0, MakeFillRecord(3)},
      {"fill style 4", kGeomFill, {5, 6}, 0, MakeFillRecord(4, 40)},
      {"fill style 4 without tail", kGeomFill, {5, 6}, 0, MakeFillRecord(4, 0)},
      {"fill style 10", kGeomFill, {5, 6}, 0, MakeFillRecord(10)},
      {"fill style 11", kGeomFill, {5, 6}, 0, MakeFillRecord(11)},
      {"fill style 12", kGeomFill, {5, 6}, 0, MakeFillRecord(12)},
      {"fill style 13", kGeomFill, {5, 6}, 0, MakeFillRecord(13)},
      {"picture", kGeomPicture, {0, 0, 4, 2, 4, 0}, 0, MakePictureBlock(GifBytes(20, 10))},
      {"drawing block", kGeomDrawBlock, {0, 0, 10, 8}, 0, MakeDrawBlock()},
      {"chain with cut points", kGeomMarkChain, {0, 0, 5, 0, 5, 5}, 0, MakeCutBlock(3, 2)},
      {"empty", kGeomEmpty, {}, 0},
  };
  return samples;
}
