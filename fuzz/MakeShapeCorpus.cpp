// Writes the seed corpus of shape_record_fuzz into the folder given: shape and group
// records of every kind the readers tell apart, made in code and written by the
// writers, plus a few records of older versions built field by field.
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "fuzz/FuzzInput.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGeom.h"
#include "pattern/ShapeGroup.h"

namespace {

// Main sets this before the first Save, which puts it in front of each seed's name.
std::string g_folder;
// Every call of Written reuses this one file, so a record has to be fetched before the next one is
// written.
const ScratchFile g_scratch("corpus");

// The seed stores a position in kShapeFuzzVersions, not the version itself. A version that the
// table lacks gets the last position.
int VersionIndex(int version) {
  for (int i = 0; i < kShapeFuzzVersionCount; ++i)
    if (kShapeFuzzVersions[i] == version) return i;
  return kShapeFuzzVersionCount - 1;
}

// Puts the form and the version's position together with the record and writes the result as one
// file. The result of fclose counts too, because buffered bytes may fail to reach the disk only
// then; it stands left of && so that the file is closed even after a short write.
bool Save(const char* name, ShapeFuzzForm form, int version, const std::string& record) {
  const std::string bytes = EncodeShapeFuzzInput(form, VersionIndex(version), true, record);
  const std::string path = g_folder + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// Lets a writer fill the scratch file and returns what it wrote. A failed open or a nonzero result
// from the writer gives an empty string. The stream is closed before the bytes are fetched.
std::string Written(const std::function<int(CFileStream&)>& write) {
  CFileStream out;
  if (!out.Open(g_scratch.Path(), 1, false) || write(out) != 0) return "";
  out.Close();
  return g_scratch.Get();
}

// The low byte goes first whatever the host's own order: 0x0102 becomes 02 01, and -1 becomes FF
// FF.
std::string Le16(int16_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
std::string Le32(int32_t v) { return Le16(int16_t(v & 0xFFFF)) + Le16(int16_t(v >> 16)); }
// Stores the float's bit pattern, not its rounded value: 1.0f is 0x3F800000 and comes out as 00 00
// 80 3F.
std::string LeF32(float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  return Le32(v);
}

// What second points to depends on the type: a 16-bit count for points, lines, curves and arcs, a
// whole record for texts, symbols, fills and pictures. A refusal is printed, and the run goes on.
void Geometry(CShape& s, int16_t type, std::vector<float> points, const void* second) {
  if (s.SetGeometry(type, points.data(), second) != 0) std::fprintf(stderr, "type %d refused\n", type);
}

// The record starts out zeroed and the text is copied without its terminator, so the zeros behind
// it end the string. The text has to fit between kText and the record's end.
std::vector<uint8_t> TextRecord(const char* text) {
  std::vector<uint8_t> rec(TextRec::kSize, 0);
  RecSetI16(rec.data(), TextRec::kHAlign, 1);
  RecSetF32(rec.data(), TextRec::kAngle, 15);
  RecSetF32(rec.data(), TextRec::kHeight, 1.2f);
  std::memcpy(rec.data() + TextRec::kText, text, std::strlen(text));
  return rec;
}

// Numbers the item floats in sequence, four to an item, so 3 items hold 0 to 11. With 0 items the
// list stays zeroed. The items have to fit in the fixed record.
std::vector<uint8_t> FillRecord(int16_t style, int items) {
  std::vector<uint8_t> rec(FillRec::kSize, 0);
  RecSetI16(rec.data(), FillRec::kStyle, style);
  RecSetI16(rec.data(), FillRec::kItemCount, int16_t(items));
  for (int i = 0; i < items * 4; ++i) RecSetF32(rec.data(), FillRec::kItems + size_t(i) * 4, float(i));
  return rec;
}

// A 2 x 2 picture as a 24-bit BMP file: red, green over blue, white.
std::vector<uint8_t> SmallBmp() {
  // The headers take 14 + 40 = 54 bytes. A row of two 3-byte pixels takes 6 bytes and is padded to
  // 8, so two rows take 16.
  std::vector<uint8_t> f(54 + 16, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) f[at + size_t(k)] = uint8_t(v >> (8 * k));
  };
  f[0] = 'B', f[1] = 'M';
  put32(2, uint32_t(f.size()));
  put32(10, 54);
  put32(14, 40);
  // Width, then height. A positive height means that the rows are stored from the bottom up.
  put32(18, 2);
  put32(22, 2);
  f[26] = 1, f[28] = 24;
  const uint8_t rows[2][6] = {{255, 0, 0, 255, 255, 255}, {0, 0, 255, 0, 255, 0}};  // bottom row first, BGR
  // Rows start 8 bytes apart but only 6 are copied; the two padding bytes keep their zeros.
  for (int y = 0; y < 2; ++y) std::memcpy(f.data() + 54 + 8 * size_t(y), rows[y], 6);
  return f;
}

// A drawing block of a line and a text turned 30 degrees.
std::vector<uint8_t> DrawBlockRecord() {
  using namespace DrawBlock;
  std::vector<uint8_t> b(kHeaderSize + 2 * kSubSize, 0);
  RecSetI32(b.data(), kCount, 2);
  RecSetF32(b.data(), kAngle, 30);
  uint8_t* line = b.data() + kHeaderSize;
  RecSetI16(line, kSubType, kGeomLine);
  // For the line this place holds the point count, 2; for the text below, the whole text record
  // starts at the same offset.
  RecSetI16(line, kSubData, 2);
  const float ends[4] = {0, 0, 4, 2};
  for (size_t k = 0; k < 4; ++k) RecSetF32(line, kSubGeometry + 4 * k, ends[k]);
  RecSetI32(line, kSubColour, 3);
  uint8_t* text = line + kSubSize;
  RecSetI16(text, kSubType, kGeomText);
  const std::vector<uint8_t> rec = TextRecord("Grp");
  std::memcpy(text + kSubData, rec.data(), rec.size());
  RecSetF32(text, kSubGeometry, 1);
  RecSetF32(text, kSubGeometry + 4, 1);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_shape_corpus <folder>\n");
    return 2;
  }
  g_folder = argv[1];
  bool ok = true;
  // Each seed starts from a fresh CShape, so no setting carries over to the next. Save stands left
  // of && ok, so one failure doesn't keep the later seeds from being written.
  auto shape = [&](const char* name, const std::function<void(CShape&)>& make) {
    CShape s;
    make(s);
    ok = Save(name, kFuzzShape, 280, Written([&](CFileStream& f) { return s.Write(f); })) && ok;
  };
  // These are variables because Geometry takes the address of a count.
  const int16_t one = 1, two = 2, three = 3, four = 4;

  shape("point", [&](CShape& s) {
    Geometry(s, kGeomPoint, {1, 2}, &one);
    s.m_markKind = 12;
    s.m_markSize = 0.5f;
    s.m_name.Set("P1");
  });
  shape("line-dashes", [&](CShape& s) {
    Geometry(s, kGeomLine, {0, 0, 10, 5}, &two);
    uint8_t style[CShape::kStyleDataSize] = {};
    RecSetI16(style, StyleData::kDashCount, 2);
    for (int i = 0; i < 32; ++i) style[StyleData::kDashes + size_t(i)] = uint8_t(i);
    s.SetLineStyle(99, style);
    s.SetFlags(0x140000);
  });
  shape("line-user-type", [&](CShape& s) {
    Geometry(s, kGeomLine, {0, 0, 3, 4}, &two);
    uint8_t style[CShape::kStyleDataSize] = {};
    std::strcpy(reinterpret_cast<char*>(style + StyleData::kUserPath), "/x/Line/UserDef/wave.lin");
    s.SetLineStyle(9901, style);
  });
  shape("curve-link38", [&](CShape& s) {
    // Ten floats go with a count of four: four x, y pairs and two more values behind them.
    Geometry(s, kGeomSmoothCurve, {0, 0, 2, 1, 4, 0, 6, 2, 0.5f, 0.25f}, &four);
    uint8_t link[LinkRec::kSize38] = {};
    RecSetI16(link, LinkRec::kStartKind, 4);
    RecSetF32(link, LinkRec::kStartFactor, 1);
    s.SetLink(kLinkAttach, link);
  });
  shape("arc", [&](CShape& s) { Geometry(s, kGeomArc, {1, 1, 5, 300, 60}, &one); });
  shape("polyline-link39", [&](CShape& s) {
    Geometry(s, kGeomPolyline, {0, 0, 1, 0, 1, 1}, &three);
    uint8_t link[LinkRec::kSize39] = {7};
    s.SetLink(kLinkOutline, link);
  });
  shape("text", [&](CShape& s) { Geometry(s, kGeomText, {3, 4}, TextRecord("Front").data()); });
  shape("symbol", [&](CShape& s) {
    std::vector<uint8_t> rec(SymbolRec::kSize, 0);
    rec[SymbolRec::kStyle] = 1;
    RecSetI16(rec.data(), SymbolRec::kCount, 2);
    RecSetI16(rec.data(), SymbolRec::kMarks + SymbolRec::kMarkKind, 11);
    Geometry(s, kGeomSymbol, {5, 5}, rec.data());
  });
  shape("fill", [&](CShape& s) { Geometry(s, kGeomFill, {2, 3}, FillRecord(3, 0).data()); });
  shape("piece-info", [&](CShape& s) {
    std::vector<uint8_t> block(PieceRec::kSize, 0);
    RecSetI16(block.data(), PieceRec::kGrainType, 4);
    RecSetF32(block.data(), PieceRec::kLength2, 0.8f);
    std::memcpy(block.data() + PieceRec::kPieceName, "Front", 5);
    RecSetI16(block.data(), PieceRec::kItemCount, 2);
    std::memcpy(block.data() + PieceRec::kItemNames, "S", 1);
    std::memcpy(block.data() + PieceRec::kItemNames + PieceRec::kNameRoom, "M", 1);
    // The item numbers are 16 bits wide, so the second one lies 2 bytes on, while the item names
    // lie kNameRoom bytes apart.
    RecSetI16(block.data(), PieceRec::kItemNumbers, 2);
    RecSetI16(block.data(), PieceRec::kItemNumbers + 2, -3);
    std::memcpy(block.data() + PieceRec::kText, "Cotton", 6);
    RecSetF32(block.data(), PieceRec::kValue534, 1.05f);
    Geometry(s, kGeomPieceInfo, {2, 1, 2, 9, 2, 9}, block.data());
  });
  shape("fill-symbols", [&](CShape& s) {
    std::vector<uint8_t> rec = FillRecord(1, 3);
    // The symbol record is nested in the fill record, so its own offsets are added to kSymbol.
    rec[FillRec::kSymbol + SymbolRec::kStyle] = 1;
    RecSetI16(rec.data(), FillRec::kSymbol + SymbolRec::kCount, 1);
    RecSetI16(rec.data(), FillRec::kSymbol + SymbolRec::kMarks + SymbolRec::kMarkKind, 9);
    Geometry(s, kGeomFill, {0, 0}, rec.data());
  });
  shape("fill-picture", [&](CShape& s) {
    const std::vector<uint8_t> bmp = SmallBmp();
    std::vector<uint8_t> rec = FillRecord(4, 3);
    RecSetF32(rec.data(), FillRec::kScale, 0.5f);
    RecSetF32(rec.data(), FillRec::kRotation, 20);
    // The BMP follows the fixed record, and this field gives its length, here 54 + 16 = 70 bytes.
    RecSetI32(rec.data(), FillRec::kTailSize, int32_t(bmp.size()));
    // Inserting may move the vector's storage, so rec.data() is taken again afterwards and no
    // earlier pointer is kept.
    rec.insert(rec.end(), bmp.begin(), bmp.end());
    Geometry(s, kGeomFill, {0, 0}, rec.data());
  });
  shape("picture", [&](CShape& s) {
    const std::vector<uint8_t> bmp = SmallBmp();
    std::vector<uint8_t> block(PictureRec::kBytes);
    RecSetI32(block.data(), PictureRec::kByteCount, int32_t(bmp.size()));
    block.insert(block.end(), bmp.begin(), bmp.end());
    Geometry(s, kGeomPicture, {1, 1, 5, 7, 6, 2}, block.data());
  });
  shape("draw-block", [&](CShape& s) { Geometry(s, kGeomDrawBlock, {0, 0, 8, 6}, DrawBlockRecord().data()); });
  shape("ticked-chain", [&](CShape& s) {
    std::vector<uint8_t> block(CutRec::kSize, 0);
    // The count has to match the three points passed to Geometry below.
    RecSetI16(block.data(), CutRec::kChainCount, 3);
    RecSetI16(block.data(), CutRec::kMarkStyle, 2);
    const float ticks[4] = {1, 1, 3, 2};
    for (size_t k = 0; k < 4; ++k) RecSetF32(block.data(), CutRec::kPositions + 4 * k, ticks[k]);
    RecSetI16(block.data(), CutRec::kCutCount, 2);
    Geometry(s, kGeomMarkChain, {0, 0, 2, 2, 4, 0}, block.data());
  });
  shape("empty-primitive", [&](CShape& s) { s.MakeEmpty(); });
  // Nothing is set here, so the record is that of a CShape as constructed, unlike the one above,
  // which went through MakeEmpty.
  shape("no-primitive", [&](CShape&) {});

  CShapeGroup group;
  group.m_box = CBoundBox(0, 0, 20, 10);
  group.m_name = "Front";
  group.m_secondName = "M";
  std::vector<int32_t> outline = {1, -2};
  CIntArray ids;
  ids.SetData(2, outline.data());
  group.SetIdList(1, ids);
  auto line = std::make_unique<CShape>();
  Geometry(*line, kGeomLine, {0, 0, 20, 0}, &two);
  // The group takes over the shape and the pointer is empty afterwards, so the geometry has to be
  // set before this.
  group.AddShape(std::move(line));
  auto fill = std::make_unique<CShape>();
  Geometry(*fill, kGeomFill, {5, 5}, FillRecord(0, 3).data());
  group.AddShape(std::move(fill));
  ok = Save("group", kFuzzGroup, 280, Written([&](CFileStream& f) { return group.Write(f); })) && ok;
  // The same group goes through the second writer, and the form stored in the seed changes with
  // it.
  ok = Save("group-fill-items", kFuzzGroupWithFillItems, 280,
            Written([&](CFileStream& f) { return group.WriteWithFillItems(f); })) && ok;

  // Older forms: no presence words; a point of version 100 with its mark size, a line
  // of version 215 whose flags take the fix-up.
  ok = Save("point-100", kFuzzShape, 100,
            Le32(5) + Le16(1) + Le32(0) + Le32(2) + Le16(0) + Le16(12) + Le16(1) + LeF32(0.5f) +
                LeF32(1) + LeF32(2)) && ok;
  // The fields add up to 42 bytes; the closing Le16(-1) gives FF FF.
  ok = Save("line-215", kFuzzShape, 215,
            Le32(6) + Le16(2) + Le32(0x400000) + Le32(2) + Le16(0) + Le16(0) + Le16(1) +
                LeF32(0) + LeF32(0) + LeF32(0) + LeF32(4) + LeF32(0) + Le16(-1)) && ok;
  if (!ok) std::fprintf(stderr, "make_shape_corpus: a seed could not be written\n");
  return ok ? 0 : 1;
}
