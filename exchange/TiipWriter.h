// CTiipWriter: the pattern's pieces in every size as a TIIP exchange file: a DXF
// (AC1009) with one BLOCK per piece and size whose outlines, lines and points carry
// 999 comments naming their line class and a running point number.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "exchange/ExportWriter.h"

class CPatternData;
class CShape;
class CShapeFlattener;

// The control points of an arc (centre, radius, start and end angle in degrees)
// that the TIIP writer smooths: three for a sweep below 29.9 degrees, else every 15
// degrees and the end. An end near 0 is 360; an arc running through 0 degrees is
// taken counter-clockwise from its start.
std::vector<FPoint> TiipArcControlPoints(const float arc[5]);

class CTiipWriter : public CExportWriter {
 public:
  CTiipWriter();

  // Writes `path`; true when it was saved. The pattern is left as it is.
  bool Write(const char* path, CPatternData* pattern);

 private:
  void WriteBlocks();
  void WritePieceBlock(int k, CExportPiece& piece);
  void WritePieceTexts(const CExportPiece& piece, const BlockHead& head) override;
  bool WritePieceGeometry(CExportPiece& piece, const FPoint& grain0, const FPoint& grain1) override;
  void WriteEntities();

  std::string Numbered(int lineClass, bool notch);
  void WriteChain(int lineClass, const CExportVertexArray& vertices);
  void WriteLine(int lineClass, float x1, float y1, float x2, float y2) override;
  bool WritePoint(int lineClass, const CShape* shape);
  void WriteSmoothed(int lineClass, const std::vector<FPoint>& control, bool arcHeader);
  void WritePolyline(int lineClass, const CShape* shape);
  void WriteMarkedPolyline(int lineClass, const CExportLine& line) override;
  void WriteInternal(const CShape* shape);

  int32_t m_pointNumber = 1;
  // A curve's control points with the trim cell, and its smoothed points: the room
  // is kept from one curve to the next.
  std::vector<FPoint> m_smoothIn, m_smoothed;
};
