// The marker program's style-piece actions (CMarkerAction81 to 90) and style actions
// (CMarkerAction61 to 64): one small class per type, whose constructor fixes the type
// code; the creator sets the fields the type uses and records the action through the
// layer (RecordStylePieceAction, RecordStyleAction), which applies it and keeps it in
// the open step. The effects are the style piece's DoAction and UndoAction and the
// style's Redo and Undo. A layer number outside 1..50 changes nothing.
// Also NearestElementPoint, the cutting tools' choice of an element's point.
#pragma once
#include <cstdint>
#include <memory>

#include "base/FPoint.h"
#include "marker/MarkerStyle.h"
#include "marker/StylePiece.h"

// ---- style-piece actions. Slots of the per-layer counts: side + 2 x set flag - 1
// (0 side 1 of normal sets, 1 side 2 normal, 2 side 1 reversed, 3 side 2 reversed).

// Sets the style piece's used flag; undo clears it.
class CMarkerAction81 : public CStylePieceChangeAction {
 public:
  CMarkerAction81() : CStylePieceChangeAction(MarkerActionTypes::kStylePieceSetUsed) {}
  ~CMarkerAction81() override;
};

// Clears the used flag; undo sets it.
class CMarkerAction82 : public CStylePieceChangeAction {
 public:
  CMarkerAction82() : CStylePieceChangeAction(MarkerActionTypes::kStylePieceClearUsed) {}
  ~CMarkerAction82() override;
};

// Adds the change to the placed count of the layer's slot; undo subtracts it.
class CMarkerAction83 : public CStylePieceChangeAction {
 public:
  CMarkerAction83() : CStylePieceChangeAction(MarkerActionTypes::kStylePieceAddPlaced) {}
  ~CMarkerAction83() override;
  void SetFields(int32_t layer, int32_t setFlag, int32_t side, int32_t change);
};

// Exchanges the four values with the layer's four quotas.
class CMarkerAction84 : public CStylePieceChangeAction {
 public:
  CMarkerAction84() : CStylePieceChangeAction(MarkerActionTypes::kStylePieceQuotas) {}
  ~CMarkerAction84() override;
  void SetFields(int32_t layer, const int32_t quotas[CStylePiece::kSlots]);
};

// Exchanges the value with the style piece's used mark of the layer.
class CMarkerAction85 : public CStylePieceChangeAction {
 public:
  CMarkerAction85() : CStylePieceChangeAction(MarkerActionTypes::kStylePieceUsedLayer) {}
  ~CMarkerAction85() override;
  void SetFields(int32_t value, int32_t layer);
};

// Exchanges the value with the parent id.
class CMarkerAction86 : public CStylePieceChangeAction {
 public:
  CMarkerAction86() : CStylePieceChangeAction(MarkerActionTypes::kStylePieceParentId) {}
  ~CMarkerAction86() override;
  void SetFields(int32_t value);
};

// Exchanges the id with the style piece's id.
class CMarkerAction87 : public CStylePieceChangeAction {
 public:
  CMarkerAction87() : CStylePieceChangeAction(MarkerActionTypes::kStylePieceId) {}
  ~CMarkerAction87() override;
  void SetFields(int32_t id);
};

// Exchanges the value with the level.
class CMarkerAction88 : public CStylePieceChangeAction {
 public:
  CMarkerAction88() : CStylePieceChangeAction(MarkerActionTypes::kStylePieceLevel) {}
  ~CMarkerAction88() override;
  void SetFields(int32_t value);
};

// Exchanges both counts with the layer's first and second piece counts.
class CMarkerAction89 : public CStylePieceChangeAction {
 public:
  CMarkerAction89() : CStylePieceChangeAction(MarkerActionTypes::kStylePieceCounts) {}
  ~CMarkerAction89() override;
  void SetFields(int32_t layer, int32_t first, int32_t second);
};

// Adds the change to the quota of the layer's slot; undo subtracts it.
class CMarkerAction90 : public CStylePieceChangeAction {
 public:
  CMarkerAction90() : CStylePieceChangeAction(MarkerActionTypes::kStylePieceAddQuota) {}
  ~CMarkerAction90() override;
  void SetFields(int32_t layer, int32_t setFlag, int32_t side, int32_t change);
};

// ---- style actions

// Adds the held style piece to the style (redo); undo takes the piece of the key back
// out and holds it. A piece still held when the action goes is deleted with it.
class CMarkerAction61 : public CStyleAddPieceAction {
 public:
  CMarkerAction61() = default;
  ~CMarkerAction61() override;
  // Holds the piece and takes its key.
  void SetPiece(std::unique_ptr<CStylePiece> piece);
};

// Recorded, with no effect on the style.
class CMarkerAction62 : public CStyleMarkAction {
 public:
  CMarkerAction62() : CStyleMarkAction(62) {}
  ~CMarkerAction62() override;
};

class CMarkerAction63 : public CStyleMarkAction {
 public:
  CMarkerAction63() : CStyleMarkAction(63) {}
  ~CMarkerAction63() override;
};

// Exchanges the set flags of one size (1-based) in one layer with the action's; redo
// and undo alike. A negative count or a size without a list changes nothing.
class CMarkerAction64 : public CStyleSetFlagsAction {
 public:
  CMarkerAction64() : CStyleSetFlagsAction(0, 0, 0, nullptr) {}
  ~CMarkerAction64() override;
  void SetFields(int32_t layer, int32_t size, int32_t count, const int32_t* flags);
};

// The point of an element nearest the query point: for a line, curve or polyline
// (kinds 2, 7, 8) the nearest of its `count` points (the first of equal ones; index 0
// and the first point when none is nearer than 9999, and the query point when there
// are no points); for an arc (3: centre x, y, radius, start and end angle in degrees)
// the end point of the end angle when strictly nearer, else that of the start angle,
// index 0; for any other kind the query point, index 0.
int16_t NearestElementPoint(int16_t kind, const FPoint& query, const float* data, int16_t count, FPoint* out);
