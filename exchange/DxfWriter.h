// CDxfWriter: the pattern's pieces in every size as a plain DXF file: one BLOCK per
// piece and size with its outlines, grain line, internal shapes (arcs as ARC and
// CIRCLE, curves smoothed), point markers and texts, and one INSERT per block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "exchange/ExportWriter.h"

class CPatternData;
class CShape;
class CShapeFlattener;

class CDxfWriter : public CExportWriter {
 public:
  CDxfWriter();

  // Writes `path`; true when it was saved. The pattern is left as it is.
  bool Write(const char* path, CPatternData* pattern);

 private:
  void WriteBlocks();
  void WritePieceTexts(const CExportPiece& piece, const BlockHead& head) override;
  bool WritePieceGeometry(CExportPiece& piece, const FPoint& grain0, const FPoint& grain1) override;
  void WriteEntities();

  template <class PointAt>
  void WritePolylineOf(int layer, bool closed, size_t count, PointAt at, int endLayer);
  void WriteChain(int layer, const CExportVertexArray& vertices);
  void WriteLine(int layer, float x1, float y1, float x2, float y2) override;
  void WriteGrainLine(const FPoint& a, const FPoint& b);
  void WriteInternalShapes(const std::vector<const CShape*>& shapes);
  bool WriteCurve(int layer, const CShape* shape);
  void WriteMarkedPolyline(int layer, const CExportLine& line) override;
  bool WritePolyline(int layer, const CShape* shape);
  bool WriteArc(int layer, const CShape* shape);
  bool WritePoint(int layer, const CShape* shape);
  void WritePointAt(int layer, float x, float y);
};
