// CDxfImporter: turns what CDxfReader read into the contents of a pattern document:
// a plain drawing into one piece "None" with a layer per INSERT, a piece file into
// one pattern piece per size and one layer per piece name, with outlines, internal
// lines, texts, marks, notches and piece attributes. Points are converted from file
// units to centimetres as (x + block offset) x unit scale.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/FPoint.h"
#include "exchange/DxfReader.h"
#include "exchange/ImportParameters.h"
#include "platform/core/String.h"

class CPatternData;

class CDxfImporter : public CDxfReader {
 public:
  CDxfImporter() = default;
  ~CDxfImporter() override = default;

  // Reads the file and fills `pattern` (emptied first). True when the file was read
  // and converted. Shapes the pattern could not take are passed over, counted
  // (GetSkippedShapeCount) and reported once in a message.
  bool ImportFile(const char* path, CPatternData& pattern);
  // The conversion of a file already read (ReadFile or ReadBytes), with the
  // parameters as they are: what ImportFile does after reading.
  bool Convert(const char* path, CPatternData& pattern);

  // Shapes refused by the pattern (geometry it does not accept, elements it did
  // not take) and records the reader passed over, in the last import.
  int GetSkippedShapeCount() const { return m_skippedShapes; }

  uint8_t m_keepOneSize = 0;  // a one-size piece file keeps its size (previews)
  std::vector<CString> m_sizeNames;
  std::vector<CString> m_pieceNames;
  CDxfInPar m_par;

 protected:
  // ---- the driver and the plain conversion (DxfImport.cpp)
  void ApplyUnits();
  bool ConvertEntities();
  bool InsertBlock(const DxfInsertRecord& insert);
  // The arcs, lines, polylines, texts and points of a block on the current layer.
  bool AddBlockContents(CDxfBlock& block);

  // ---- element builders (DxfImportShapes.cpp); false ends the conversion
  // A shape of `type` from points in file units (converted here) and its count or
  // data record; a shape the pattern refuses is counted and passed over.
  bool AddShape(int16_t type, const float* points, const void* countOrData, int16_t lineStyle);
  bool AddArc(const DxfArcRecord& arc);
  bool AddLine(const DxfLineRecord& line);
  bool AddPolyline(const DxfPolyline& line);
  bool AddPointRun(const std::vector<DxfVertex>& run, int16_t lineStyle);
  bool AddText(DxfTextRecord& text);
  bool AddMark(const DxfPointRecord& point);
  FPoint ToPattern(float x, float y) const;

  // ---- piece files (DxfImportBlocks.cpp)
  bool ConvertBlocks();
  int BuildSizeList();
  void ArrangeBlocks();
  void ClassifyVertices(bool singleSize);
  bool ConvertBlock(CDxfBlock& block);
  bool AddPieceInfo(CDxfBlock& block);
  // xmin, ymin, xmax, ymax of the lines' ends and the polylines' vertices; a block
  // without them is the point 0, 0.
  static void GetBlockBounds(const CDxfBlock& block, float box[4]);

  // ---- notches (DxfImportNotches.cpp)
  bool AddNotches(CDxfBlock& block);
  // The closed outline the block's polylines on `layer` make, joined end to end;
  // empty when they make none.
  static std::vector<FPoint> JoinOutline(const CDxfBlock& block, int32_t layer);
  bool AddNotch(const DxfNotchRecord& notch);
  bool AddNotchOnOutline(const DxfNotchRecord& notch, const std::vector<FPoint>& outline);
  bool AddNotchRecord(const DxfNotchRecord& notch, float dx, float dy, float depth, float width);

  CPatternData* m_pattern = nullptr;
  CDxfBlock* m_convertBlock = nullptr;  // whose placement offset applies
  int32_t m_currentLayer = 1;
  int32_t m_currentPiece = 1;
  int32_t m_nextElement = 1;
  int32_t m_mirrorState = -1;
  float m_mirrorAxis[4] = {0, 0, 0, 0};
  int m_skippedShapes = 0;

 private:
  void GridLayout(const std::vector<CDxfBlock*>& blocks, float gapCm);
  void PlaceAtInserts(CDxfBlock& block);
  void ClassifyByOwnPoints(CDxfBlock& block, bool zeroIsTurn);

  // Each block name's first insert among the entities' (its index), made by
  // ArrangeBlocks for PlaceAtInserts.
  std::unordered_map<std::string, size_t> m_firstInsert;
};
