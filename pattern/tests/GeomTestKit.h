// Test helpers for the geometry primitives: a little-endian byte builder for
// hand-made stream records, reading and writing primitives through a file
// stream, and a comparable snapshot of a primitive's geometry and record.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "base/Memory.h"
#include "pattern/GeomFill.h"
#include "pattern/PrimRecords.h"
#include "pattern/ShapeGeom.h"
#include "platform/tests/TempFolder.h"

// Stream bytes built field by field.
struct ByteWriter {
  std::string b;
  ByteWriter& I16(int v) {
    uint8_t t[2];
    RecSetI16(t, 0, int16_t(v));
    b.append(reinterpret_cast<char*>(t), 2);
    return *this;
  }
  ByteWriter& I32(int32_t v) {
    uint8_t t[4];
    RecSetI32(t, 0, v);
    b.append(reinterpret_cast<char*>(t), 4);
    return *this;
  }
  ByteWriter& F32(float v) {
    uint8_t t[4];
    RecSetF32(t, 0, v);
    b.append(reinterpret_cast<char*>(t), 4);
    return *this;
  }
  ByteWriter& U8(int v) {
    b.push_back(char(v));
    return *this;
  }
  ByteWriter& Str(const std::string& s) {
    I16(int(s.size()));
    b += s;
    return *this;
  }
  ByteWriter& Raw(const void* p, size_t n) {
    b.append(static_cast<const char*>(p), n);
    return *this;
  }
  ByteWriter& Zero(size_t n) {
    b.append(n, '\0');
    return *this;
  }
};

// One folder for the records of the whole test program, removed at its end.
inline const TempFolder& RecordFolder() {
  static TempFolder dir;
  return dir;
}

// A file name not used before in that folder: a new file is much cheaper to
// write than an old one cut back.
inline std::string FreshRecordPath() {
  static int counter = 0;
  return RecordFolder() / ("rec" + std::to_string(counter++) + ".bin");
}

// Reads a primitive of `type` from `bytes` with `version` (0: the geometry
// version in effect). *left receives the bytes the reader did not take.
// `streamVersion` is the geometry version the stream's header would have declared.
inline std::unique_ptr<CShapeGeom> ReadGeom(int16_t type, const std::string& bytes, int version,
                                            int16_t* result, long* left = nullptr,
                                            int streamVersion = GeomVersion::kCurrent) {
  CFileStream s;
  EXPECT_TRUE(s.OpenBytes(bytes.data(), bytes.size()));
  s.Versions().geometry = streamVersion;
  auto g = CreateShapeGeom(type);
  *result = g->Read(s, version);
  if (left != nullptr) *left = s.BytesRemaining();
  return g;
}

// The stream record a primitive writes (and its Write result).
inline std::string WriteGeom(const CShapeGeom& g, int16_t* result = nullptr) {
  const std::string path = FreshRecordPath();
  {
    CFileStream s;
    EXPECT_TRUE(s.Open(path.c_str(), 1));
    int16_t r = g.Write(s);
    if (result != nullptr) *result = r;
    s.Close();
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return bytes;
}

// Bytes of the record a second array of a record type holds.
inline size_t SecondArrayBytes(int16_t type, const void* second) {
  const uint8_t* rec = static_cast<const uint8_t*>(second);
  switch (type) {
    case kGeomText: return TextRec::kSize;
    case kGeomPieceInfo: return PieceRec::kSize;
    case kGeomTwoArmMark: return Mark37Rec::kSize;
    case kGeomSymbol: return SymbolRec::kSize;
    case kGeomFill: return CGeomType41::RecordBytes(rec);
    case kGeomPicture: return PictureRec::kBytes + size_t(RecI32(rec, 0));
    case kGeomDrawBlock:
      return DrawBlock::kHeaderSize + size_t(RecI32(rec, DrawBlock::kCount)) * DrawBlock::kSubSize;
    case kGeomMarkChain: return CutRec::kSize;
    default: return 2;  // a 16-bit count
  }
}

// Floats of the point array that CopyPoints gives.
inline size_t PointFloats(int16_t type, int state) {
  switch (type) {
    case kGeomPoint: return 2;
    case kGeomLine: return 4;
    case kGeomArc: return 5;
    case kGeomSmoothCurve: return size_t(2 * state + 2);
    case kGeomPolyline: return size_t(2 * state);
    case kGeomPieceInfo:
    case kGeomPicture: return 6;
    case kGeomDrawBlock: return 4;
    case kGeomMarkChain: return 2 * CutRec::kMaxPoints;
    default: return 2;
  }
}

// Everything a primitive holds, as CopyPoints and GetLink give it.
struct GeomSnapshot {
  int16_t type = 0;
  int16_t state = 0;
  bool valid = false;
  std::vector<float> points;
  std::vector<uint8_t> second;
  int16_t linkKind = -1;
  std::vector<uint8_t> link;
  bool operator==(const GeomSnapshot&) const = default;
};

inline GeomSnapshot Snapshot(const CShapeGeom& g) {
  GeomSnapshot s;
  s.type = g.GetType();
  s.state = g.GetState();
  s.valid = g.IsValid();
  s.linkKind = g.GetLinkKind();
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (g.CopyPoints(points.out(), second.out()) == 0 && points) {
    s.points.assign(points.get(), points.get() + PointFloats(s.type, s.state));
    const uint8_t* bytes = static_cast<const uint8_t*>(second.get());
    s.second.assign(bytes, bytes + SecondArrayBytes(s.type, second.get()));
  }
  HeapBlock<void> link;
  int16_t kind = g.GetLink(link.out());
  if (kind > 0 && link) {
    const uint8_t* bytes = static_cast<const uint8_t*>(link.get());
    s.link.assign(bytes, bytes + (kind == kLinkAttach ? LinkRec::kSize38 : LinkRec::kSize39));
  }
  return s;
}

