// CAamaWriter: the pattern's pieces in every size as an AAMA exchange file (a DXF
// with one BLOCK per piece and size, grade-point numbers on the sample size) and its
// ".rul" companion listing the sizes.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "exchange/ExportWriter.h"

class CPatternData;
class CShape;

// One grade point: its number (from 1) and place in pattern centimetres.
struct RulePoint {
  int16_t number = 0;
  float x = 0, y = 0;
};

class CAamaWriter : public CExportWriter {
 public:
  CAamaWriter();

  // Writes `path` and the ".rul" file beside it; true only when both were saved.
  // The pattern is left as it is (its file path too).
  bool Write(const char* path, CPatternData* pattern);

  const std::vector<RulePoint>& GetRulePoints() const { return m_rulePoints; }
  // The number of the grade point at (x, y) (within 0.005), added when new.
  int16_t AddRulePoint(float x, float y);
  // The current cut line's number nearest (x, y); -1 when it has none.
  int16_t FindNearestRuleNumber(float x, float y) const;

 private:
  void WriteBlocks();
  void BeginPieceBlock(const CExportPiece& piece) override;
  void WritePieceTexts(const CExportPiece& piece, const BlockHead& head) override;
  bool WritePieceGeometry(CExportPiece& piece, const FPoint& grain0, const FPoint& grain1) override;
  void WriteEntities();
  // Writes the rule file's text into `file`, a save of `path` left to be committed
  // with the DXF file; false, with the message, when it could not be written.
  bool WriteRuleFile(CFileStream& file, const char* path);

  void WritePolyline(int layer, bool closed, const CExportVertexArray& vertices);
  void WriteChain(int layer, const CExportVertexArray& vertices);
  void WriteMarkedPolyline(int layer, const CExportLine& line) override;
  void WriteLine(int layer, float x1, float y1, float x2, float y2) override;
  void WriteGrainLine(const FPoint& a, const FPoint& b);
  bool WritePoint(int layer, const CShape* shape);
  void WriteMarkers(const ExportVertex& v, int16_t number);
  void WriteNumber(int layer, float x, float y, int16_t number);
  void WriteLabelNM(int layer, float x, float y);

  std::vector<RulePoint> m_rulePoints;
  // The grade points by cell, so that a point finds its number without a search of
  // every point before it: an open table of the cells in use (a power of two long,
  // at most half full), each naming its last point, and for each point the one
  // before it in its cell (-1 for none).
  struct RuleCell {
    uint64_t key = 0;
    int32_t last = -1;  // -1: the slot is free
  };
  std::vector<RuleCell> m_ruleCells;
  size_t m_ruleCellsUsed = 0;
  std::vector<int32_t> m_ruleCellPrevious;
  // The slot of the cell `key`: the cell's own, or the free one where it would go.
  RuleCell& RuleCellSlot(uint64_t key);
  // The current cut line's numbers in first-seen order, and the same as a set.
  std::vector<int16_t> m_boundaryNumbers;
  std::unordered_set<int16_t> m_boundarySeen;
  int16_t m_isBase = 0;
};
