// Test helpers: a record written to bytes through a file stream, and bytes read
// back through one, plus little-endian field builders for hand-made records.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "pattern/Element.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceElement.h"
#include "pattern/PrimRecords.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"
#include "platform/tests/TempFolder.h"

// Every record kind at the version this program writes, as a stream's header would
// declare them: what records written by WriteRecord read back with.
inline CStreamVersions CurrentStreamVersions() {
  CStreamVersions v;
  v.geometry = GeomVersion::kCurrent;
  v.shape = ShapeVersion::kCurrent;
  v.element = ElementVersion::kCurrent;
  v.layer = LayerVersion::kCurrent;
  v.layerPiece = LayerPieceVersion::kCurrent;
  v.pieceElement = PieceElementVersion::kCurrent;
  v.shapeGroup = ShapeGroupVersion::kCurrent;
  return v;
}

// The bytes `write` puts into a fresh stream; "<failed>" when it answers nonzero.
template <class Fn>
std::string WriteRecord(const TempFolder& dir, Fn write) {
  const std::string path = dir / "record.bin";
  CFileStream out;
  if (!out.Open(path.c_str(), 1)) return "<no stream>";
  const int result = write(out);
  out.Close();
  return result == 0 ? dir.Read("record.bin") : "<failed>";
}

// What `read` answers on a stream holding `bytes`, read with `versions`; `left` gets
// the bytes it left.
template <class Fn>
int ReadRecord(const TempFolder& dir, const std::string& bytes, Fn read, long* left = nullptr,
               const CStreamVersions& versions = CurrentStreamVersions()) {
  dir.Write("record.bin", bytes);
  CFileStream in;
  if (!in.Open((dir / "record.bin").c_str(), 0)) return -100;
  in.Versions() = versions;
  const int result = read(in);
  if (left) *left = BytesRemaining(in);
  return result;
}

inline std::string I16(int16_t v) {
  const uint16_t u = static_cast<uint16_t>(v);
  return std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}
inline std::string I32(int32_t v) {
  const uint32_t u = static_cast<uint32_t>(v);
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
  return s;
}
inline std::string F32(float v) {
  uint32_t u = 0;
  std::memcpy(&u, &v, 4);
  return I32(static_cast<int32_t>(u));
}
