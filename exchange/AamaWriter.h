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
  // What a flavour of the file changes: the preparation mode of its export pieces
  // (1 AAMA, 0 as the DXF writer prepares them), blocks grouped by size instead of by
  // layer, and every block carrying its labels, vertex points and point numbers (each
  // point numbered by its own place) instead of the sample size's block alone.
  struct Flavour {
    int16_t preparation = 1;
    bool blocksBySize = false;
    bool marksInEveryBlock = false;
    // A piece with one outline (outline list 2 empty) has no seam allowance: its
    // outline is where it is cut, written as the cut line and not as a sew line.
    bool loneOutlineIsCut = false;
    const char* author = "AUTHOR: VANDRO TECHNOLOGY, CHINA";
  };

  CAamaWriter();

  // Writes `path` and the ".rul" file beside it; true only when both were saved.
  // The pattern is left as it is (its file path too).
  bool Write(const char* path, CPatternData* pattern);

  const std::vector<RulePoint>& GetRulePoints() const { return m_rulePoints; }
  // The number of the grade point at (x, y) (within 0.005), added when new.
  int16_t AddRulePoint(float x, float y);
  // The current cut line's number nearest (x, y); -1 when it has none.
  int16_t FindNearestRuleNumber(float x, float y) const;

 protected:
  explicit CAamaWriter(const Flavour& flavour);
  // The ENTITIES section: header texts and inserts.
  virtual void WriteEntities();
  // The rule file's lines between the sample size and "END"; none here.
  virtual void WriteRules(CDxfOutput&) {}
  // The number text of a numbered point shape, on the turn-point layer.
  virtual void WritePointNumber(float x, float y, int16_t number);
  void WriteNumber(int layer, float x, float y, int16_t number);
  // The sizes the rule file lists: the shown and checked piece ids in list order.
  std::vector<int32_t> RuleSizes() const;
  const Flavour m_flavour;

 private:
  void WriteBlocks();
  void BeginPieceBlock(const CExportPiece& piece) override;
  void WritePieceTexts(const CExportPiece& piece, const BlockHead& head) override;
  bool WritePieceGeometry(CExportPiece& piece, const FPoint& grain0, const FPoint& grain1) override;
  // Writes the rule file's text into `file`, a save of `path` left to be committed
  // with the DXF file; false, with the message, when it could not be written.
  bool WriteRuleFile(CFileStream& file, const char* path);
  // Whether the current block carries the points and numbers.
  bool Marked() const { return m_isBase != 0 || m_flavour.marksInEveryBlock; }

  void WritePolyline(int layer, bool closed, const CExportVertexArray& vertices);
  void WriteChain(int layer, const CExportVertexArray& vertices);
  void WriteMarkedPolyline(int layer, const CExportLine& line) override;
  void WriteLine(int layer, float x1, float y1, float x2, float y2) override;
  void WriteGrainLine(const FPoint& a, const FPoint& b);
  bool WritePoint(int layer, const CShape* shape);
  void WriteMarkers(const ExportVertex& v, int16_t number);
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
