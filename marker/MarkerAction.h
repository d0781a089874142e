// CMarkerAction: one recorded change of a marker, which knows its type code and how to
// redo and undo itself, and its four families by target: placed pieces (types 1..17),
// marker layers (41..54), styles (61..64) and style pieces (81..90). The layer's undo
// history holds them (MarkerLayer.h); the concrete piece actions are in PieceAction.h,
// the layer actions in LayerAction.h.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/UndoSteps.h"
#include "platform/core/Collections.h"

class CMarkerLayer;
class CMarkerStyle;
class CPlacedPiece;
class CStylePiece;

class CMarkerAction : public CObject {
 public:
  CMarkerAction(const CMarkerAction&) = delete;
  CMarkerAction& operator=(const CMarkerAction&) = delete;
  ~CMarkerAction() override = default;

  virtual void Undo() {}
  virtual void Redo() {}
  virtual void CopyFrom(const CMarkerAction& other) { m_type = other.m_type; }
  int32_t GetType() const { return m_type; }

 protected:
  explicit CMarkerAction(int32_t type) : m_type(type) {}
  int32_t m_type = 0;
};

// Type code ranges of the four families.
namespace MarkerActionTypes {
constexpr int32_t kPieceFirst = 1, kPieceLast = 17;
constexpr int32_t kLayerFirst = 41, kLayerLast = 54;
constexpr int32_t kStyleFirst = 61, kStyleLast = 64;
constexpr int32_t kStylePieceFirst = 81, kStylePieceLast = 90;
// Piece actions.
constexpr int32_t kPieceTransform = 1, kPieceGroup = 2, kPieceUngroup = 3, kPieceBed = 4, kPieceReturn = 5,
                  kPieceResetTurn = 6, kPiecePairNumber = 7, kPiecePairBase = 8, kPiecePairMode = 9,
                  kPieceStylePieceId = 10, kPieceSetNumber = 11, kPieceCutRecord = 12, kPieceRegionBox = 13,
                  kPieceLift = 14, kPieceGrainLine = 15, kPieceOutlines = 16, kPieceRegionKind = 17;
// Layer actions.
constexpr int32_t kLayerRulesOrigin = 42, kLayerAddPiece = 43, kLayerExchangePieces = 44, kLayerPlacePieces = 45,
                  kLayerUnplacePieces = 46, kLayerReplacePieces = 47, kLayerFabricSize = 48, kLayerSetCount = 49,
                  kLayerGroupCounter = 50, kLayerAddLengthMark = 51, kLayerLengthMarkText = 52,
                  kLayerDeleteLengthMark = 53, kLayerMatchRecord = 54;
// Style actions.
constexpr int32_t kStyleAddPiece = 61, kStyleSetFlags = 64;
// Style-piece actions.
constexpr int32_t kStylePieceSetUsed = 81, kStylePieceClearUsed = 82, kStylePieceAddPlaced = 83,
                  kStylePieceQuotas = 84, kStylePieceUsedLayer = 85, kStylePieceParentId = 86,
                  kStylePieceId = 87, kStylePieceLevel = 88, kStylePieceCounts = 89, kStylePieceAddQuota = 90;
}  // namespace MarkerActionTypes

// Each family's Undo and Redo do nothing while its target is null; the target is not
// owned.
class CPieceAction : public CMarkerAction {
 public:
  void Undo() override;
  void Redo() override;
  using CMarkerAction::CopyFrom;
  virtual void CopyFrom(const CPieceAction& other);  // type code and target
  CPlacedPiece* GetTarget() const { return m_target; }
  void SetTarget(CPlacedPiece* piece) { m_target = piece; }

 protected:
  explicit CPieceAction(int32_t type) : CMarkerAction(type) {}
  CPlacedPiece* m_target = nullptr;
};

class CLayerAction : public CMarkerAction {
 public:
  void Undo() override;
  void Redo() override;
  CMarkerLayer* GetTarget() const { return m_target; }
  void SetTarget(CMarkerLayer* layer) { m_target = layer; }

 protected:
  explicit CLayerAction(int32_t type) : CMarkerAction(type) {}
  CMarkerLayer* m_target = nullptr;
};

class CStyleAction : public CMarkerAction {
 public:
  void Undo() override;
  void Redo() override;
  CMarkerStyle* GetTarget() const { return m_target; }
  void SetTarget(CMarkerStyle* style) { m_target = style; }

 protected:
  explicit CStyleAction(int32_t type) : CMarkerAction(type) {}
  CMarkerStyle* m_target = nullptr;
};

class CStylePieceAction : public CMarkerAction {
 public:
  void Undo() override;
  void Redo() override;
  CStylePiece* GetTarget() const { return m_target; }
  void SetTarget(CStylePiece* piece) { m_target = piece; }

 protected:
  explicit CStylePieceAction(int32_t type) : CMarkerAction(type) {}
  CStylePiece* m_target = nullptr;
};

// The actions of a layer's history and of its open step, owned by the array.
class CActionArray : public CUndoRecordList<CMarkerAction> {
 public:
  CMarkerAction* GetActionAt(INT_PTR i) const { return GetAt(i); }
};
