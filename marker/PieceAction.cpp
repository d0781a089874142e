// Piece actions carried out on a placed piece: redo (DoAction) and undo (UndoAction).
#include "marker/PieceAction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "marker/PlacedPiece.h"

using namespace MarkerActionTypes;

// The snapshot pointer is shared, not cloned: after the copy both actions refer to one
// SPieceGeometry. That holds up because DoAction puts a fresh snapshot in m_before instead of
// writing into the old one, so redoing one action leaves the other's undo state as it was.
void CPieceTransformAction::CopyFrom(const CPieceTransformAction& other) {
  CPieceAction::CopyFrom(static_cast<const CPieceAction&>(other));
  m_transform = other.m_transform;
  m_before = other.m_before;
}

// What an undone transform puts back: the values themselves, so that undo does not depend on
// floating-point arithmetic running backwards exactly. A new field that TransformGeometry or
// m_transform's update changes must be added here and in both SaveGeometry and RestoreGeometry.
struct SPieceGeometry {
  CShapeGroup shapes;
  CBoundBox box;
  uint8_t autoUpdate = 0;
  CPointArray outline, outline2, grainLine;
  CGridPoint mainGridPoint;
  CGridPointList gridPoints;
  CPieceTransform transform;
  float bounds[4] = {};
  float area = 0;
};

std::shared_ptr<SPieceGeometry> CPlacedPiece::SaveGeometry() const {
  auto saved = std::make_shared<SPieceGeometry>();
  saved->shapes.CopyFrom(*this);
  saved->box = m_box;
  saved->autoUpdate = m_autoUpdate;
  saved->outline.Copy(m_outline);
  saved->outline2.Copy(m_outline2);
  saved->grainLine.Copy(m_grainLine);
  saved->mainGridPoint.CopyFrom(m_mainGridPoint);
  saved->gridPoints.CopyFrom(m_gridPoints);
  saved->transform = m_transform;
  std::memcpy(saved->bounds, m_bounds, sizeof m_bounds);
  saved->area = m_area;
  return saved;
}

// The base CopyFrom overwrites the whole group, so the id, names and id arrays are held aside
// first. They are taken from the piece as it is now, not from the snapshot, so a rename made since
// the snapshot survives the undo.
void CPlacedPiece::RestoreGeometry(const SPieceGeometry& saved) {
  const int32_t id = m_id;
  const CString name = m_name, secondName = m_secondName;
  CIntArray ids1, ids2;
  ids1.Copy(m_ids1);
  ids2.Copy(m_ids2);
  CShapeGroup::CopyFrom(saved.shapes);
  // Only the shapes were the saved group's: the piece's own group fields stay.
  m_id = id;
  m_name = name;
  m_secondName = secondName;
  m_ids1.Copy(ids1);
  m_ids2.Copy(ids2);
  m_box = saved.box;
  m_autoUpdate = saved.autoUpdate;
  m_outline.Copy(saved.outline);
  m_outline2.Copy(saved.outline2);
  m_grainLine.Copy(saved.grainLine);
  m_mainGridPoint.CopyFrom(saved.mainGridPoint);
  m_gridPoints.CopyFrom(saved.gridPoints);
  m_transform = saved.transform;
  std::memcpy(m_bounds, saved.bounds, sizeof m_bounds);
  m_area = saved.area;
}

namespace {

constexpr float kLeastAngle = 0.01f;  // a turn below it leaves the shapes alone

// Applies t about c to a point list; a closed outline mirrored once is reversed so
// that it keeps its orientation.
void ApplyToList(const CPieceTransform& t, CPointArray& points, const FPoint& c, bool keepOrientation) {
  if (points.GetSize() == 0) return;
  if (t.Apply(points.GetData(), points.GetSize(), c) == 1 && keepOrientation) points.Reverse();
}

void ApplyToGridPoint(const CPieceTransform& t, CGridPoint& point, const FPoint& c) {
  // Inactive grid points (neither match flag set) stay where they are.
  if (!point.IsActive()) return;
  FPoint p;
  point.GetPoint(&p);
  t.Apply(&p, 1, c);
  point.SetPoint(p.x, p.y);
}

}  // namespace

// Point lists and grid points take t in one step through Apply, while the shapes take it as a
// move, a turn and mirrors; both must end in the same place. m_transform is not touched here, so
// the caller has to update it afterwards.
void CPlacedPiece::TransformGeometry(const CPieceTransform& t, const FPoint& c) {
  ApplyToList(t, m_outline, c, true);
  ApplyToList(t, m_outline2, c, true);
  RecalcOutlineBox();
  // The grain line keeps its point order even when mirrored, unlike the closed outlines.
  ApplyToList(t, m_grainLine, c, false);
  ApplyToGridPoint(t, m_mainGridPoint, c);
  for (int i = 0; i < m_gridPoints.GetSize(); ++i) {
    if (CGridPoint* point = m_gridPoints.GetAt(i)) ApplyToGridPoint(t, *point, c);
  }
  FPoint offset;
  t.GetOffset(&offset);
  Move(FPoint{0, 0}, offset);
  // The shapes have already moved, so they turn and mirror about the moved centre. With c at (10,
  // 5) and an offset of (3, 0), e is (13, 5).
  const FPoint e{c.x + offset.x, c.y + offset.y};
  // The turn must come before the mirrors, as the two do not commute: a point right of e given a
  // quarter turn and then a left-right mirror ends on the opposite side of e from one mirrored
  // first.
  if (std::fabs(t.GetAngle()) > kLeastAngle) Rotate(t.GetAngle(), &e);
  if (t.GetFlip() & CPieceTransform::kFlipLeftRight) Mirror(2, &e, e);
  if (t.GetFlip() & CPieceTransform::kFlipTopBottom) Mirror(1, &e, e);
}

// An action takes effect when its class and its type number agree; otherwise the call falls
// through and changes nothing. Transforms come first, then the single-field exchanges, then the
// rest by type.
void CPlacedPiece::DoAction(CPieceAction* action) {
  if (action == nullptr) return;
  const int32_t type = action->GetType();
  auto* move = dynamic_cast<CPieceTransformAction*>(action);
  if (move != nullptr && (type == kPieceTransform || type == kPieceResetTurn)) {
    FPoint c;
    // A piece without a grain line has no reference point: it is not moved.
    if (GetGrainLineCenter(&c) != 0) return;
    // Taken after the grain-line check and before the first change, so a refused action keeps its
    // earlier snapshot and an accepted one records the untouched piece, m_transform included.
    move->m_before = SaveGeometry();
    CPieceTransform t = move->GetTransform();
    if (type == kPieceResetTurn) {
      // The inverse of what the piece has been through so far. Clearing the offset makes it turn
      // in place: an unmirrored piece turned by 90 degrees and moved elsewhere turns back by 90
      // where it now lies.
      t = m_transform;
      t.Invert();
      t.SetOffset(FPoint{0, 0});
      // Stored in the action so that UndoAction has a transform to invert when there is no
      // snapshot.
      move->SetTransform(t);
    }
    TransformGeometry(t, c);
    m_transform.Compose(t);
    return;
  }
  if (auto* a = dynamic_cast<CPieceValueAction*>(action)) {
    int32_t* field = nullptr;
    switch (type) {
      case kPieceBed: field = &m_bedNumber; break;
      case kPiecePairNumber: field = &m_pairNumber; break;
      case kPiecePairBase: field = &m_pairBase; break;
      case kPiecePairMode: field = &m_pairMode; break;
      case kPieceStylePieceId: field = &m_stylePieceId; break;
      case kPieceSetNumber: field = &m_setNumber; break;
      default: return;
    }
    // With bed 2 in the piece and 5 in the action, this leaves 5 in the piece and 2 in the action;
    // running it again restores both. Types without a field have returned above, so the pointer is
    // never null here.
    std::swap(*field, a->m_value);
    return;
  }
  switch (type) {
    case kPieceGroup:
      if (auto* a = dynamic_cast<CPieceGroupAction*>(action)) {
        // Not an exchange: m_newGroup stays, so redo can set it again. Doing the action twice with
        // no undo between would replace the old group with the new one.
        a->m_oldGroup = m_groupNumber;
        m_groupNumber = a->m_newGroup;
      }
      return;
    case kPieceUngroup:
      if (auto* a = dynamic_cast<CPieceUngroupAction*>(action)) {
        a->m_oldGroup = m_groupNumber;
        m_groupNumber = 0;
      }
      return;
    case kPieceReturn:
    case kPieceLift:
      if (auto* a = dynamic_cast<CPieceBedChangeAction*>(action)) {
        std::swap(m_bedNumber, a->m_bed);
        // Kinds 2 and 3 both become 1, which cannot be reversed from the result, so the kind is
        // saved before it changes.
        a->m_savedRegionKind = m_regionKind;
        if (m_regionKind == 2 || m_regionKind == 3) m_regionKind = 1;
      }
      return;
    case kPieceCutRecord:
      if (auto* a = dynamic_cast<CPieceCutRecordAction*>(action)) std::swap(m_cutRecord, a->m_record);
      return;
    case kPieceRegionBox:
      if (auto* a = dynamic_cast<CPieceRegionBoxAction*>(action)) std::swap(m_regionBox, a->m_box);
      return;
    case kPieceGrainLine:
      if (auto* a = dynamic_cast<CPieceGrainLineAction*>(action)) {
        FPoint held[3] = {};
        // The old points are held because SetData overwrites them before they can go into the
        // action. The bound on the size keeps a shorter line from being read past its end.
        for (int i = 0; i < 3 && i < m_grainLine.GetSize(); ++i) held[i] = m_grainLine[i];
        m_grainLine.SetData(3, a->m_points);
        std::copy(held, held + 3, a->m_points);
      }
      return;
    case kPieceOutlines:
      if (auto* a = dynamic_cast<CPieceOutlinesAction*>(action)) {
        // Copied first, since the setters replace the outlines that the action must carry away.
        CPointArray outline(m_outline), outline2(m_outline2);
        SetOutline(a->m_outline.GetSize(), a->m_outline.GetData());
        SetOutline2(a->m_outline2.GetSize(), a->m_outline2.GetData());
        a->m_outline.Copy(outline);
        a->m_outline2.Copy(outline2);
      }
      return;
    case kPieceRegionKind:
      if (auto* a = dynamic_cast<CPieceRegionKindAction*>(action)) std::swap(m_regionKind, a->m_regionKind);
      return;
    default:
      return;
  }
}

// Handles here the actions that keep their old state apart from the new; the plain exchanges go
// back through DoAction.
void CPlacedPiece::UndoAction(CPieceAction* action) {
  if (action == nullptr) return;
  const int32_t type = action->GetType();
  auto* move = dynamic_cast<CPieceTransformAction*>(action);
  if (move != nullptr && (type == kPieceTransform || type == kPieceResetTurn)) {
    if (move->m_before) {
      RestoreGeometry(*move->m_before);
      return;
    }
    FPoint c;
    // Without a snapshot the inverse is applied about the grain-line centre as it is now. An
    // action refused for want of a grain line the first time has no snapshot, and stops here again
    // if there is still no line.
    if (GetGrainLineCenter(&c) != 0) return;
    CPieceTransform k = move->GetTransform();
    k.Invert();
    TransformGeometry(k, c);
    m_transform.ComposeInverse(move->GetTransform());
    return;
  }
  switch (type) {
    case kPieceGroup:
      if (auto* a = dynamic_cast<CPieceGroupAction*>(action)) m_groupNumber = a->m_oldGroup;
      return;
    case kPieceUngroup:
      if (auto* a = dynamic_cast<CPieceUngroupAction*>(action)) m_groupNumber = a->m_oldGroup;
      return;
    case kPieceReturn:
    case kPieceLift:
      if (auto* a = dynamic_cast<CPieceBedChangeAction*>(action)) {
        // The bed goes back by the same exchange, but the region kind must come from the saved
        // value: DoAction would save the current kind over it.
        std::swap(m_bedNumber, a->m_bed);
        m_regionKind = a->m_savedRegionKind;
      }
      return;
    default:
      DoAction(action);  // the exchanges undo themselves
      return;
  }
}
