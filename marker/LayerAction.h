// The concrete layer actions (types 42 to 54): what each carries to redo and undo one
// change of a marker layer. Most exchange a layer value with the one they carry, so the
// same code serves redo and undo. The caller fills the fields before recording.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "marker/LayerParts.h"
#include "marker/MarkerAction.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "platform/core/String.h"

// Type 42: the origins of the placement rules' two families, exchanged with the rules'.
class CRulesOriginAction : public CLayerAction {
 public:
  CRulesOriginAction() : CLayerAction(MarkerActionTypes::kLayerRulesOrigin) {}
  int16_t m_mode1 = 0;
  float m_origin1 = 0;
  int16_t m_mode2 = 0;
  float m_origin2 = 0;
};

// Type 43: adds a piece; the action owns the piece while it is out of the layer.
class CAddPieceAction : public CLayerAction {
 public:
  CAddPieceAction() : CLayerAction(MarkerActionTypes::kLayerAddPiece) {}
  int32_t m_serialNumber = 0;
  std::unique_ptr<CPlacedPiece> m_piece;
  int32_t m_previousSerial = 0;  // the owner's last serial number before the redo
};

// Type 44: exchanges whole pieces with the layer's pieces of the given serial numbers.
class CExchangePiecesAction : public CLayerAction {
 public:
  CExchangePiecesAction() : CLayerAction(MarkerActionTypes::kLayerExchangePieces) {}
  std::vector<int32_t> m_serialNumbers;  // one per copy
  COwnedPlacedPieces m_copies;
};

// Types 45 and 46: place or unplace the listed pieces (not owned).
class CPlacePiecesAction : public CLayerAction {
 public:
  CPlacePiecesAction() : CLayerAction(MarkerActionTypes::kLayerPlacePieces) {}
  CPlacedPieceList m_pieces;
};

class CUnplacePiecesAction : public CLayerAction {
 public:
  CUnplacePiecesAction() : CLayerAction(MarkerActionTypes::kLayerUnplacePieces) {}
  CPlacedPieceList m_pieces;
};

// Type 47: exchanges the whole piece list and the shrinkage with the layer's.
class CReplacePiecesAction : public CLayerAction {
 public:
  CReplacePiecesAction() : CLayerAction(MarkerActionTypes::kLayerReplacePieces) {}
  COwnedPlacedPieces m_pieces;  // the pieces not in the layer
  CShrinkage m_shrinkage;
};

// Types 48 to 50: exchange the fabric size, the set count, the group counter.
class CFabricSizeAction : public CLayerAction {
 public:
  CFabricSizeAction() : CLayerAction(MarkerActionTypes::kLayerFabricSize) {}
  float m_width = 0;
  float m_length = 0;
};

class CSetCountAction : public CLayerAction {
 public:
  CSetCountAction() : CLayerAction(MarkerActionTypes::kLayerSetCount) {}
  float m_setCount = 0;
};

class CGroupCounterAction : public CLayerAction {
 public:
  CGroupCounterAction() : CLayerAction(MarkerActionTypes::kLayerGroupCounter) {}
  int32_t m_groupCounter = 0;
};

// Type 51: appends a length mark; owned by the action while it is out of the layer.
class CAddLengthMarkAction : public CLayerAction {
 public:
  CAddLengthMarkAction() : CLayerAction(MarkerActionTypes::kLayerAddLengthMark) {}
  std::unique_ptr<CLengthMark> m_mark;
};

// Type 52: exchanges the two texts of the mark at a 1-based index.
class CLengthMarkTextAction : public CLayerAction {
 public:
  CLengthMarkTextAction() : CLayerAction(MarkerActionTypes::kLayerLengthMarkText) {}
  int32_t m_index = 0;
  CString m_firstText;
  CString m_secondText;
};

// Type 53: takes the mark at a 1-based index out; owned while it is out.
class CDeleteLengthMarkAction : public CLayerAction {
 public:
  CDeleteLengthMarkAction() : CLayerAction(MarkerActionTypes::kLayerDeleteLengthMark) {}
  int32_t m_index = 0;
  std::unique_ptr<CLengthMark> m_mark;
};

// Type 54: sets the enabled flag and value of every match record with the action's
// match number, size, set and family; each record's former state is kept for undo.
class CMatchRecordAction : public CLayerAction {
 public:
  CMatchRecordAction() : CLayerAction(MarkerActionTypes::kLayerMatchRecord) {}
  int16_t m_matchNumber = 0;
  int32_t m_sizeNumber = 0;
  int32_t m_setNumber = 0;
  int16_t m_enabled = 0;
  int16_t m_family = 0;
  int32_t m_value = 0;
  struct Saved {
    int16_t enabled;
    int32_t value;
  };
  std::vector<Saved> m_saved;  // per matching record, in list order
};
