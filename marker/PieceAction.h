// The concrete piece actions (types 1 to 17): the data each carries to apply a change
// to a placed piece and to take it back. Most are exchanges: redo puts the carried
// value into the piece and keeps the piece's old one, so undo, doing the same exchange
// again, restores it. CPlacedPiece::DoAction and UndoAction carry them out.
#pragma once
#include <cstdint>
#include <memory>

#include "base/Containers.h"
#include "marker/MarkerAction.h"
#include "marker/PieceValues.h"

struct SPieceGeometry;

// Type 1: moves, turns and mirrors the piece about its grain-line centre.
class CPieceTransformAction : public CPieceAction {
 public:
  CPieceTransformAction() : CPieceAction(MarkerActionTypes::kPieceTransform) {}
  CPieceTransformAction(float x, float y) : CPieceAction(MarkerActionTypes::kPieceTransform), m_transform(x, y) {}
  explicit CPieceTransformAction(float angle) : CPieceAction(MarkerActionTypes::kPieceTransform), m_transform(angle) {}
  explicit CPieceTransformAction(int32_t flip) : CPieceAction(MarkerActionTypes::kPieceTransform), m_transform(flip) {}
  explicit CPieceTransformAction(const CPieceTransform& t)
      : CPieceAction(MarkerActionTypes::kPieceTransform), m_transform(t) {}
  using CPieceAction::CopyFrom;
  void CopyFrom(const CPieceTransformAction& other);  // type, target and transform
  const CPieceTransform& GetTransform() const { return m_transform; }
  void SetTransform(const CPieceTransform& t) { m_transform = t; }

 protected:
  CPieceTransformAction(int32_t type, const CPieceTransform& t) : CPieceAction(type), m_transform(t) {}
  CPieceTransform m_transform;

 private:
  friend class CPlacedPiece;
  // The piece as it was before the action was last done; its undo puts it back.
  std::shared_ptr<SPieceGeometry> m_before;
};

// Type 6: turns and mirrors the piece back to the orientation it came in with; its
// redo fills the transform.
class CPieceResetTurnAction : public CPieceTransformAction {
 public:
  CPieceResetTurnAction() : CPieceTransformAction(MarkerActionTypes::kPieceResetTurn, CPieceTransform()) {}
};

// Type 2: sets the group number, keeping the old one.
class CPieceGroupAction : public CPieceAction {
 public:
  explicit CPieceGroupAction(int32_t group = 0) : CPieceAction(MarkerActionTypes::kPieceGroup), m_newGroup(group) {}
  int32_t m_newGroup = 0;
  int32_t m_oldGroup = 0;
};

// Type 3: clears the group number, keeping the old one.
class CPieceUngroupAction : public CPieceAction {
 public:
  CPieceUngroupAction() : CPieceAction(MarkerActionTypes::kPieceUngroup) {}
  int32_t m_oldGroup = 0;
};

// Exchanges of one 32-bit piece field (types 4 and 7 to 11).
class CPieceValueAction : public CPieceAction {
 public:
  int32_t m_value = 0;

 protected:
  CPieceValueAction(int32_t type, int32_t value) : CPieceAction(type), m_value(value) {}
};

class CPieceBedAction : public CPieceValueAction {
 public:
  explicit CPieceBedAction(int32_t bed = 0) : CPieceValueAction(MarkerActionTypes::kPieceBed, bed) {}
};
class CPiecePairNumberAction : public CPieceValueAction {
 public:
  explicit CPiecePairNumberAction(int32_t v = 0) : CPieceValueAction(MarkerActionTypes::kPiecePairNumber, v) {}
};
class CPiecePairBaseAction : public CPieceValueAction {
 public:
  explicit CPiecePairBaseAction(int32_t v = 0) : CPieceValueAction(MarkerActionTypes::kPiecePairBase, v) {}
};
class CPiecePairModeAction : public CPieceValueAction {
 public:
  explicit CPiecePairModeAction(int32_t v = 0) : CPieceValueAction(MarkerActionTypes::kPiecePairMode, v) {}
};
class CPieceStylePieceIdAction : public CPieceValueAction {
 public:
  explicit CPieceStylePieceIdAction(int32_t v = 0) : CPieceValueAction(MarkerActionTypes::kPieceStylePieceId, v) {}
};
class CPieceSetNumberAction : public CPieceValueAction {
 public:
  explicit CPieceSetNumberAction(int32_t v = 0) : CPieceValueAction(MarkerActionTypes::kPieceSetNumber, v) {}
};

// Types 5 and 14: take the piece off its bed (bed number 0) or onto the carried bed;
// a piece against a fabric edge (region kind 2 or 3) gets region kind 1.
class CPieceBedChangeAction : public CPieceAction {
 public:
  int32_t m_bed = 0;
  int16_t m_savedRegionKind = 0;

 protected:
  explicit CPieceBedChangeAction(int32_t type) : CPieceAction(type) {}
};

class CPieceReturnAction : public CPieceBedChangeAction {
 public:
  CPieceReturnAction() : CPieceBedChangeAction(MarkerActionTypes::kPieceReturn) {}
};

class CPieceLiftAction : public CPieceBedChangeAction {
 public:
  CPieceLiftAction() : CPieceBedChangeAction(MarkerActionTypes::kPieceLift) {}
};

// Type 12: exchanges the cut record.
class CPieceCutRecordAction : public CPieceAction {
 public:
  CPieceCutRecordAction() : CPieceAction(MarkerActionTypes::kPieceCutRecord) {}
  int32_t m_record[4] = {};
};

// Type 13: exchanges the region box.
class CPieceRegionBoxAction : public CPieceAction {
 public:
  CPieceRegionBoxAction() : CPieceAction(MarkerActionTypes::kPieceRegionBox) {}
  float m_box[4] = {};
};

// Type 15: exchanges the three grain-line points.
class CPieceGrainLineAction : public CPieceAction {
 public:
  CPieceGrainLineAction() : CPieceAction(MarkerActionTypes::kPieceGrainLine) {}
  FPoint m_points[3] = {};
};

// Type 16: exchanges the outline and the second outline, whole.
class CPieceOutlinesAction : public CPieceAction {
 public:
  CPieceOutlinesAction() : CPieceAction(MarkerActionTypes::kPieceOutlines) {}
  CPointArray m_outline;
  CPointArray m_outline2;
};

// Type 17: exchanges the region kind.
class CPieceRegionKindAction : public CPieceAction {
 public:
  explicit CPieceRegionKindAction(int16_t kind = 0)
      : CPieceAction(MarkerActionTypes::kPieceRegionKind), m_regionKind(kind) {}
  int16_t m_regionKind = 0;
};
