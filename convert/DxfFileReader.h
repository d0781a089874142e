// CDxfFileReader: the import program's reader of DXF, AAMA and TIIP piece files with
// their ".Rul" grade-rule companion, built on the studio's CDxfReader: every BLOCK
// becomes a CDxfBlockPiece, the ENTITIES section one more the reader holds. Layers
// come from the layer set, the flavour and the unit are chosen or found from the
// file, sample pieces are graded into the companion's sizes and the pieces finished
// (unfolded at the mirror line, placed by INSERTs, notch lines made).
// Everything stays in file units and coordinates; angles in degrees.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/BoundBox.h"
#include "convert/DxfBlockPiece.h"
#include "convert/DxfImportOptions.h"
#include "convert/DxfImportSettings.h"
#include "exchange/DxfReader.h"

// Import types and units as the import dialogs choose them.
constexpr int16_t kDxfImportAuto = -1;
constexpr int16_t kDxfImportDxf = 0;
constexpr int16_t kDxfImportAama = 1;
constexpr int16_t kDxfImportTiip = 2;
constexpr int16_t kDxfUnitAuto = -1;
constexpr int16_t kDxfUnitMm = 0;
constexpr int16_t kDxfUnitCm = 1;
constexpr int16_t kDxfUnitInch = 2;
constexpr int16_t kDxfUnitCun = 3;

// Centimetres per file unit: cm 1.0, inch 2.54, cun 3.33, anything else (mm, not
// decided) 0.1.
float DxfUnitFactor(int16_t unit);

// The companion of a DXF path: its folder and name with ".DXF" (any case) replaced by
// ".Rul", or for a name without ".DXF" its extension replaced by ".rul"; the entry
// of that folder matching without regard to case when the exact name is missing.
CString DxfRuleCompanionPath(const char* path);

class CDxfFileReader : public CDxfReader {
 public:
  CDxfFileReader();
  ~CDxfFileReader() override;

  // Reads the file: 0 when read (also when it ends before "EOF": CutShortAt() then
  // gives the line), 1 when the file does not exist, -1 when it cannot be read;
  // both failures show a message and keep nothing of this file. An AAMA file with its
  // companion gets its graded copies.
  int16_t Read(const char* path);
  // The same over the bytes of a file, with the companion's bytes when there is one.
  int16_t ReadFileBytes(const uint8_t* data, size_t size, const uint8_t* rules = nullptr, size_t ruleSize = 0);
  // One group: its code line and the next line that holds a character.
  bool ReadPair(int32_t& code, CString& value) { return ReadGroup(code, value); }
  // The line where the last read ended before "EOF", 0 when it reached it. Every
  // caller refuses such a read: what it holds is not the file.
  int32_t CutShortAt() const { return m_cutShortAt; }
  // The message that names the file and that line; empty when the read was whole.
  CString CutShortText() const;
  // What the read passed over or could not do, one line each, for the message after
  // the import: entities no reader takes (with their count and pieces), sizes that
  // could not be graded and why, a rule file that was not used. Empty when none.
  std::vector<CString> ImportNotes() const;

  // The import dialog's settings into the reader's fields.
  void TakeSettings(const DxfImportSettings& settings);

  // Deletes the pieces and empties the ENTITIES piece, before every new read.
  void ClearPieces();
  int GetPieceCount() const { return int(m_blocks.size()); }
  CDxfBlockPiece* GetPiece(int index) const;
  CDxfBlockPiece& EntitiesPiece() { return m_entitiesPiece; }

  // The options and layer numbers of the Par folder (defaults for a missing file);
  // a short file's error is kept in OptionsError(). 0.
  int16_t LoadOptions();
  void SetOptions(const DxfImportOptions& options, const DxfLayerSet& layers);
  const std::string& OptionsError() const { return m_optionsError; }

  // One copy of every piece for every size of the companion but the sample. 0.
  int16_t GradeSamplePieces();
  // The first rule of that name (case ignored), -1 when there is none.
  int FindRule(const CString& name) const;
  // Spreads the grading already applied at q[start] and q[end] over the vertices
  // between them by the squared-distance ratio from p[start].
  static void SpreadGrading(const std::vector<DxfVertex>& p, std::vector<DxfVertex>& q, size_t start, size_t end);

  // Unfolds, places, copies outlines, sets internal text heights, makes notch lines
  // and computes the boxes. Run once per read. 0.
  int16_t FinishPieces();
  void AddNotchOnOutline(const DxfNotchRecord& notch, CDxfBlockPiece& piece) const;
  void AddNotchAtAngle(const DxfNotchRecord& notch, CDxfBlockPiece& piece) const;

  // Chosen before the read (or found by it when automatic).
  int16_t m_importType = kDxfImportAuto;
  int16_t m_unit = kDxfUnitAuto;
  int16_t m_curveMode = 0;  // 1: outline copies for curve conversion
  float m_splitAngle = 0;
  float m_sizeRatio = 1.0f;
  int16_t m_convertByPiece = 0, m_piecesPerFile = 0, m_convertBySize = 0, m_sizesPerFile = 0;

  DxfImportOptions m_options;
  DxfLayerSet m_layers;
  int16_t m_curvePoints = 0;   // 1 when the file holds curve points
  int16_t m_ruleCompanion = 0; // 1 when the ".Rul" companion was read
  int32_t m_creationDate[3] = {0, 0, 0};
  CString m_fileName;
  CBoundBox m_fileBox;

 protected:
  std::unique_ptr<CDxfBlock> NewBlock() const override { return std::make_unique<CDxfBlockPiece>(); }
  CDxfBlock* EntitiesBlock() override { return &m_entitiesPiece; }
  bool CommentMode() const override { return m_importType == kDxfImportTiip; }
  bool ReadsVertexComments() const override;
  void TakePointKindComment() override;
  int32_t CommentPolylineLayer(int32_t layer, int32_t commentLayer) const override;
  int16_t ThinnedPointKind() const override { return Layer(kLayerCurvePoints); }
  bool KeepsPolyline(const DxfPolyline& line) const override { return line.vertices.size() > 1; }
  void TakeLine(const DxfLineRecord& line) override;
  void TakeText(DxfTextRecord& text) override;
  bool ReadPoint() override;
  void PassOver(const CString& entity) override;

 private:
  int16_t Layer(int slot) const { return m_layers.layers[slot]; }
  CDxfBlockPiece& Current() { return static_cast<CDxfBlockPiece&>(*m_currentBlock); }
  void TakeHeaderText(const CString& text);
  void TakePieceText(DxfTextRecord& text);
  void TakeCompanion();
  void Unfold(CDxfBlockPiece& piece) const;
  bool IsOutlineLayer(int32_t layer) const;
  bool IsGrainLayer(int32_t layer) const;
  float FileLength(float centimetres) const;
  void GradeCopy(const CDxfBlockPiece& source, CDxfBlockPiece& copy, size_t sample, size_t size) const;
  // Drops the blocks that are no pieces: layout blocks ("$" or "*" names) and
  // blocks with no entity at all.
  void DropLayoutBlocks();
  // The INSERT's angle and scales applied to the block's geometry (its position is
  // the converter's move).
  void PlaceByInsert(CDxfBlockPiece& piece) const;

  CDxfBlockPiece m_entitiesPiece;
  std::vector<uint8_t> m_companionBytes;
  int32_t m_cutShortAt = 0;
  std::string m_optionsError;
  std::vector<CString> m_gradingNotes;  // why sizes were not graded, or only in part
};
