// CPlacedPiece: one copy of a pattern piece laid in a marker layer: its shapes (the
// base shape group), its cutting outline, grain line and plaid matching points, where
// it lies (bed, transform since it came in), the style piece it was made from, and the
// settings that restrict how it may be laid. Centimetres; marker coordinates (x along
// the fabric length, y across it, y up).
#pragma once
#include <cstdint>
#include <memory>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "marker/PieceValues.h"
#include "pattern/Shape.h"  // the group hands shapes over as unique pointers
#include "pattern/ShapeGroup.h"

class CFileStream;
class CPieceAction;
class CStylePiece;
struct CMarkerVersions;

// What a move, turn or flip of a placed piece changes (PieceAction.cpp).
struct SPieceGeometry;

class CPlacedPiece : public CShapeGroup {
 public:
  // Criteria of MatchesCriterion and of the list's selections.
  enum Criterion {
    kCritPlaced = 1,
    kCritStyle = 2,
    kCritSize = 3,
    kCritPiece = 4,
    kCritLayer = 5,
    kCritBed = 6,
    kCritOnBed = 7,  // value 0: bed number 0; value 1: a bed above 0
    kCritSide = 8,
    kCritPairNumber = 9,
    kCritPairBase = 10,
    kCritPairMode = 11,
  };

  CPlacedPiece() = default;
  ~CPlacedPiece() override = default;

  // Makes this piece an equal copy of `other`, the style-piece link included.
  void CopyFrom(const CPlacedPiece& other);

  // Key and numbers; the key setters answer -1 and keep the old value as the key does.
  void GetKey(CPieceKey* out) const { out->CopyFrom(m_key); }
  const CPieceKey& GetKey() const { return m_key; }
  void SetKey(const CPieceKey& key) { m_key.CopyFrom(key); }
  int32_t GetStyleNumber() const { return m_key.GetStyleNumber(); }
  int32_t SetStyleNumber(int32_t v) { return m_key.SetStyleNumber(v); }
  int32_t GetPieceNumber() const { return m_key.GetPieceNumber(); }
  int32_t SetPieceNumber(int32_t v) { return m_key.SetPieceNumber(v); }
  int32_t GetSizeNumber() const { return m_key.GetSizeNumber(); }
  int32_t SetSizeNumber(int32_t v) { return m_key.SetSizeNumber(v); }
  int32_t GetSide() const { return m_key.GetSide(); }
  int32_t SetSide(int32_t v) { return m_key.SetSide(v); }

  int32_t GetSerialNumber() const { return m_serialNumber; }
  void SetSerialNumber(int32_t v) { m_serialNumber = v; }
  int32_t GetBedNumber() const { return m_bedNumber; }
  void SetBedNumber(int32_t v) { m_bedNumber = v; }
  int32_t GetGroupNumber() const { return m_groupNumber; }
  void SetGroupNumber(int32_t v) { m_groupNumber = v; }
  int32_t GetSetNumber() const { return m_setNumber; }
  void SetSetNumber(int32_t v) { m_setNumber = v; }
  int32_t GetLayerNumber() const { return m_layerNumber; }
  void SetLayerNumber(int32_t v) { m_layerNumber = v; }
  int32_t GetPairNumber() const { return m_pairNumber; }
  void SetPairNumber(int32_t v) { m_pairNumber = v; }
  int32_t GetPairBase() const { return m_pairBase; }
  void SetPairBase(int32_t v) { m_pairBase = v; }
  int32_t GetPairMode() const { return m_pairMode; }
  void SetPairMode(int32_t v) { m_pairMode = v; }
  int32_t GetStylePieceId() const { return m_stylePieceId; }
  void SetStylePieceId(int32_t v) { m_stylePieceId = v; }
  int32_t GetOutlineSetting() const { return m_outlineSetting; }
  void SetOutlineSetting(int32_t v) { m_outlineSetting = v; }
  bool HasPairNumber() const { return m_pairNumber != 0; }
  bool IsOnBed() const { return m_bedNumber > 0; }
  bool IsPlaced() const { return m_placed != 0; }
  void SetPlaced(bool placed) { m_placed = placed ? 1 : 0; }
  int16_t GetTriState() const { return m_state; }
  void SetTriState(int16_t v);  // a value outside 0..2 is ignored

  // Settings.
  int16_t GetNoTurn() const { return m_noTurn; }
  void SetNoTurn(int16_t v) { m_noTurn = v; }
  int16_t GetNoFlip() const { return m_noFlip; }
  void SetNoFlip(int16_t v) { m_noFlip = v; }
  float GetTiltLimit() const { return m_tiltLimit; }
  void SetTiltLimit(float v) { m_tiltLimit = v; }
  int16_t GetRegionKind() const { return m_regionKind; }
  void SetRegionKind(int16_t v) { m_regionKind = v; }
  void GetRegionBox(float box[4]) const;
  void SetRegionBox(const float box[4]);
  void GetCutRecord(int32_t record[4]) const;
  void SetCutRecord(const int32_t record[4]);
  int GetShrinkage(int32_t* mode, float* first, float* second) const {
    return m_shrinkage.Get(mode, first, second);
  }
  void SetShrinkage(int32_t mode, float first, float second) { m_shrinkage.Set(mode, first, second); }
  int GetShrinkFactors(float* first, float* second) const { return m_shrinkage.GetFactors(first, second); }
  CStylePiece* GetStylePiece() const { return m_stylePiece; }
  void SetStylePiece(CStylePiece* piece) { m_stylePiece = piece; }
  CIntArray& NumberList() { return m_numbers; }
  int32_t GetSpare() const { return m_spare; }
  void SetSpare(int32_t v) { m_spare = v; }

  // Geometry. The Get forms copy into a caller's buffer holding at least the count.
  int GetOutline(FPoint* out) const;
  int GetOutline2(FPoint* out) const;
  int GetOutlineCount() const { return m_outline.GetSize(); }
  int GetOutline2Count() const { return m_outline2.GetSize(); }
  const CPointArray& Outline() const { return m_outline; }
  const CPointArray& Outline2() const { return m_outline2; }
  // Replaces the outline; the box becomes its bounds (from 99999, 99999, -99999,
  // -99999) and the area its enclosed area (0 below three points).
  void SetOutline(int count, const FPoint* points);
  void SetOutline2(int count, const FPoint* points);  // box and area stay
  int GetGrainLine(FPoint* out) const;
  int GetGrainLineCount() const { return m_grainLine.GetSize(); }
  void SetGrainLine(int count, const FPoint* points);
  // Three points: the ends (x + w/8, y), (x - w/8, y) and the arrow point
  // (x - w/32, y + h/32), w and h the box's width and height.
  void BuildGrainLine(float x, float y, const float box[4]);
  // The midpoint of the first two grain-line points, the reference point of every
  // transform of the piece; 1 (out untouched) when the grain line has fewer than two.
  int GetGrainLineCenter(FPoint* out) const;
  void GetBoundingBox(float box[4]) const;
  CBoundBox GetBoundingBox() const;
  void GetBoxCenter(FPoint* out) const;
  float GetArea() const { return m_area; }
  void GetExtent(float* width, float* height, float* area) const;
  void GetMainGridPoint(CGridPoint* out) const { out->CopyFrom(m_mainGridPoint); }
  void SetMainGridPoint(const CGridPoint& point) { m_mainGridPoint.CopyFrom(point); }
  int GetGridPoints(CGridPointList* out) const { return out->CopyFrom(m_gridPoints); }
  int SetGridPoints(const CGridPointList& points) { return m_gridPoints.CopyFrom(points); }
  const CGridPointList& GridPoints() const { return m_gridPoints; }
  void GetTransform(CPieceTransform* out) const { *out = m_transform; }
  const CPieceTransform& GetTransform() const { return m_transform; }
  void SetTransform(const CPieceTransform& t) { m_transform = t; }
  const CPieceTransform& GetSecondTransform() const { return m_transform2; }
  void SetSecondTransform(const CPieceTransform& t) { m_transform2 = t; }

  // 1 match, 0 no match, 2 not applicable (unplaced piece, unknown criterion).
  int MatchesCriterion(int criterion, int32_t value) const;

  // The marker file's placed-piece record, in the form the versions give (the shape
  // group with fill items from 110 on, the number list and spare from 280 on). Read
  // refuses a key with a style or size number below 1 or a side other than 1 or 2,
  // and negative outline or grain-line counts. 0, or 1 on failure.
  int Read(CFileStream& stream, const CMarkerVersions& versions);
  int Write(CFileStream& stream) const;

  // Redo and undo of a piece action; other types change nothing.
  void DoAction(CPieceAction* action);
  void UndoAction(CPieceAction* action);

 private:
  // Moves, turns and mirrors outlines, grain line, grid points and shapes by t about c.
  void TransformGeometry(const CPieceTransform& t, const FPoint& c);
  // What a move, turn or flip changes, kept so that undoing one restores the piece's
  // coordinates exactly rather than through the inverse transform's rounding.
  std::shared_ptr<SPieceGeometry> SaveGeometry() const;
  void RestoreGeometry(const SPieceGeometry& saved);
  void RecalcOutlineBox();

  // The plain fields sit together, widest first, so that the record, made once for
  // every placed piece, has no holes.
  CIntArray m_numbers;
  CPieceKey m_key;
  int32_t m_spare = 0;
  int32_t m_serialNumber = 0;
  int32_t m_bedNumber = 0;
  int32_t m_groupNumber = 0;
  int32_t m_setNumber = 0;
  int32_t m_layerNumber = 0;
  int32_t m_pairNumber = 0;
  int32_t m_pairBase = 0;
  int32_t m_pairMode = 0;
  int32_t m_stylePieceId = 0;
  int32_t m_outlineSetting = 0;
  int16_t m_regionKind = -1;
  int16_t m_state = 0;
  int16_t m_noTurn = -1;
  int16_t m_noFlip = -1;
  uint8_t m_placed = 0;
  float m_tiltLimit = -1.0f;
  float m_regionBox[4] = {};
  float m_area = 0;
  float m_bounds[4] = {};
  int32_t m_cutRecord[4] = {};
  CPointArray m_outline;
  CPointArray m_outline2;
  CGridPoint m_mainGridPoint;
  CGridPointList m_gridPoints;
  CPointArray m_grainLine;
  CPieceTransform m_transform;
  CPieceTransform m_transform2;
  CShrinkage m_shrinkage;
  CStylePiece* m_stylePiece = nullptr;
};
