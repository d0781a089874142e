// Reading DXF text into the import program's reader, and readable dumps of what it
// holds, for the reader's tests.
#pragma once
#include <cstdio>
#include <string>

#include "convert/DxfFileReader.h"
#include "exchange/tests/DxfTestText.h"

inline void ReadDxf(CDxfFileReader& r, const std::string& dxf, const std::string& rules = std::string()) {
  r.ClearPieces();
  r.ReadFileBytes(reinterpret_cast<const uint8_t*>(dxf.data()), dxf.size(),
                  rules.empty() ? nullptr : reinterpret_cast<const uint8_t*>(rules.data()), rules.size());
}

inline std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(v) == 0 ? 0.0 : double(v));
  return buf;
}

inline std::string DumpVertices(const DxfPolyline& line) {
  std::string s;
  for (const DxfVertex& v : line.vertices) {
    s += s.empty() ? "" : " ";
    s += "(" + Num(v.x) + "," + Num(v.y) + ")";
  }
  return s;
}

// "L8 closed (0,0) (1,0) | L1 ..." over the polylines of a piece.
inline std::string DumpPolylines(const CDxfBlock& piece) {
  std::string s;
  for (const auto& line : piece.m_polylines) {
    s += s.empty() ? "" : " | ";
    s += "L" + std::to_string(line->layer) + (line->closed ? " closed " : " ") + DumpVertices(*line);
  }
  return s;
}

inline std::string DumpLines(const std::vector<DxfLineRecord>& lines) {
  std::string s;
  for (const DxfLineRecord& l : lines) {
    s += s.empty() ? "" : " | ";
    s += "L" + std::to_string(l.layer) + " (" + Num(l.x1) + "," + Num(l.y1) + ")-(" + Num(l.x2) + "," + Num(l.y2) + ")";
  }
  return s;
}
