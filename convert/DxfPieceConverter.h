// CDxfPieceConverter: turns the pieces CDxfFileReader read (one block per garment
// piece and size) into pattern documents: sizes become piece-table entries, garment
// pieces layers; outlines are chained into cut and sew lines, notches become marks
// on their outline element, the building size's grade-rule texts become grading
// formulas. One document stays in the caller's hands, or groups of sizes or pieces
// are written as numbered pattern files into a new folder under Data.
// The reader's blocks are in file units; the document gets centimetres.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/FPoint.h"
#include "convert/DxfFileReader.h"
#include "platform/core/String.h"

class CPatternData;
class CLayerPiece;
class CShape;

// The colours the sizes of a document take in turn (red in the low byte).
inline constexpr int kDxfSizeColourCount = 20;
extern const int32_t kDxfSizeColours[kDxfSizeColourCount];

class CDxfPieceConverter {
 public:
  CDxfPieceConverter();
  virtual ~CDxfPieceConverter();

  // The whole conversion into `data`. 0 done; 1 when nothing could be converted
  // (split flags of no known mode, an output folder that cannot be made, a file that
  // could not be saved: the message was shown) so that the caller shows its failure.
  int16_t Convert(CDxfFileReader& reader, CPatternData& data);

  // Point kinds (turn, curve, notch bits) of every vertex of the block's polylines,
  // from its marks, its partner in the building size or the corner angle.
  void ClassifyVertices(CDxfBlock& block, const CDxfBlock* partner);
  // Joins candidates (point lists) end to end into one closed outline: `chain` the
  // signed 1-based candidate numbers (negative: used backwards), `orientation` 1
  // counter-clockwise, -1 clockwise. 0 done, 1 when no closed chain exists.
  static int16_t ChainOutline(const std::vector<std::vector<FPoint>>& candidates, std::vector<int>& chain,
                              int& orientation);
  // A building-size block on (entry, layer); `grade` 1 also turns its rule texts
  // into grading formulas.
  void ConvertBasePiece(int32_t entry, int32_t layer, CDxfBlockPiece& block, int16_t grade);
  // A block of another size, completed from its partner (may be null) first.
  void ConvertSizePiece(int32_t entry, int32_t layer, const CDxfBlockPiece* partner, CDxfBlockPiece& block);
  // The piece attribute element of the block: its packed id, 0 when refused.
  int32_t AddPieceAttributes(int32_t entry, int32_t layer, const CDxfBlock& block, const CBoundBox& box);
  // A notch mark on the nearest line or curve of the layer piece; its packed id, 0
  // when no element lies within 0.05 of the notch.
  int32_t AddNotchMark(CLayerPiece& piece, const DxfNotchRecord& notch);
  // The direction (length `length`) a mark at p on the host points to for `side`.
  static FPoint GetNotchDirection(const CShape& host, const FPoint& p, int side, float length);
  // Arranges the document's layers in rows, tallest first.
  void ArrangeLayers();

  // What the last Convert decided (read by the callers' reports and the tests).
  std::vector<CString> m_sizes;
  int m_buildingIndex = 0;
  std::vector<CString> m_pieceNames;
  std::string m_outputFolder;               // split modes: the new folder, with "/"
  std::vector<std::string> m_writtenFiles;  // split modes, in order
  std::string m_failure;                    // the message of a failed Convert
  std::vector<CString> m_notes;             // what a done Convert could not do, one line each
  // The farthest a placed piece may reach (cm): a pattern holds no arc beyond it.
  static constexpr float kPlacementLimit = 1e7f;

  static constexpr float kDefaultCornerAngle = 30.0f;
  float m_scale = 0.1f;
  float m_cornerAngle = kDefaultCornerAngle;

 private:
  struct DocPlan {
    std::vector<int> sizes;       // 0-based positions in m_sizes
    std::vector<CString> pieces;  // empty: every piece
    CString building;
    bool grade = true;
    bool sizeGroup = false;
  };
  void TakeSettings(CDxfFileReader& reader);
  void BuildSizeList(CDxfFileReader& reader);
  void BuildPieceNames(CDxfFileReader& reader);
  void BuildDocument(CPatternData& d, const DocPlan& plan);
  bool HasPiece(const DocPlan& plan, const CString& name) const;
  void ConvertBlock(int32_t entry, int32_t layer, CDxfBlockPiece& block, bool base, int16_t grade);
  void AddGradeRules(int32_t entry, int32_t layer, const CDxfBlock& block);
  void AlignSizes();
  bool MakeOutputFolder();
  bool SaveDocument(CPatternData& d, int n);
  void Fail(const std::string& message);

  int16_t Layer(int slot) const { return m_layers.layers[slot]; }
  int32_t AddShape(int32_t entry, int32_t layer, const CShape& shape);
  std::vector<int32_t> AddPolyline(int32_t entry, int32_t layer, const DxfPolyline& line, int16_t link);
  int32_t AddLine(int32_t entry, int32_t layer, const DxfLineRecord& line, int16_t link);
  FPoint Scaled(float x, float y) const { return {x * m_scale, y * m_scale}; }

  CDxfFileReader* m_reader = nullptr;
  CPatternData* m_doc = nullptr;
  DxfImportOptions m_options;
  DxfLayerSet m_layers;
  int16_t m_curvePoints = 0;
  int16_t m_outlineMode = 0;
  int16_t m_importType = 0;
  int16_t m_splitByPieces = 0, m_piecesPerFile = 0, m_splitBySizes = 0, m_sizesPerFile = 0;
  int16_t m_baseSizeOnly = 0, m_noIntersections = 0;
  std::string m_path, m_title;
  std::vector<CDxfBlockPiece*> m_partners;
  std::vector<CString> m_layerNames;
};
