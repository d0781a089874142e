// The changing side of the pattern editing model: insertion across sizes, part-wise
// update and the deleting cascade.
#include <cstring>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "base/SysAttr.h"
#include "pattern/ElementPainter.h"
#include "formula/PatternModel.h"
#include "pattern/Element.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PrimRecords.h"
#include "pattern/ShapeGeom.h"

namespace {

// The two selectors for CollectDependents. With the first the cascade gathers what must go along
// with an element. With the second it gathers the marks on the parent of an outline element, which
// stay and are only refreshed.
constexpr int16_t kDependentsAll = 0;
constexpr int16_t kDependentsMarks = 1;
constexpr int16_t kBuildStateReset = 3;  // a seam-edge end to be built again
constexpr int16_t kEraseColour = -4;

// The drawing mode word 7 of the system attributes asks for: own colours, the size's
// palette colour or colours by kind.
int16_t RedrawMode() {
  // Values 0 and 1 are matched exactly; every other value of the word, a negative one included,
  // ends in -5.
  switch (g_sysAttr.m_words[7]) {
    case 0: return 0;
    case 1: return -2;
    default: return -5;
  }
}

}  // namespace

int16_t CPatternModel::CopyElementsToLayer(int32_t pieceId, CIntArray& numbers, int32_t layer) {
  if (m_data == nullptr) return 1;
  return m_data->CopyElements(pieceId, numbers, layer);
}

int CPatternModel::FindElementsThroughPoints(int32_t pieceId, int n, const FPoint* points, CIntArray& out,
                                             float tolerance) const {
  if (m_data == nullptr) {
    // Without the container nothing would clear the list, and the caller would take the numbers of
    // an earlier search for hits.
    out.RemoveAll();
    return 0;
  }
  return m_data->FindElementsThroughPoints(pieceId, n, points, out, tolerance);
}

// ---- insertion

void CPatternModel::EnterInCheckedPieces(int32_t pieceId, int32_t layer, int32_t number) {
  // Positions in the piece table count from 1. Each other checked size gets an instance without a
  // shape, so that the number is taken there as well and stands for the same element in every
  // checked size.
  for (int position = 1; position <= m_data->GetPieceTable().GetPieceCount(); ++position) {
    const int32_t other = m_data->GetPieceTable().GetPieceIdAt(position);
    if (other != pieceId && m_data->GetPieceTable().IsPieceChecked(other)) m_data->AddEmptyInstance(other, layer, number);
  }
}

// The element is added first, and the bookkeeping follows only when that succeeded, so a refused
// insertion leaves the renumber map, the highest number and the other sizes alone. With 41 as the
// highest number and 0 passed in, the element becomes 42 and the pair (oldNumber, 42) lets later
// insertions in other pieces find it.
int32_t CPatternModel::InsertInMaster(int32_t oldNumber, int32_t number, int32_t pieceId, int32_t layer,
                                      const CShape& shape) {
  if (number == 0) number = m_data->GetMaxElementNumber() + 1;
  const int32_t result = m_data->AddElement(pieceId, layer, number, shape);
  if (result < 1) return result;
  m_data->GetRenumberMap().AddPair(oldNumber, number);
  m_data->SetMaxElementNumber(number, 0);
  EnterInCheckedPieces(pieceId, layer, number);
  return result;
}

// A positive number wins and is marked used, whether or not there is an old number; the map is
// asked only when the number is below 1. So (7, 12) returns 12, while (7, 0) returns what the map
// holds for 7.
int32_t CPatternModel::ResolveNumber(int32_t oldNumber, int32_t number) {
  CRenumberMap& map = m_data->GetRenumberMap();
  if (oldNumber == 0) {
    if (number > 0) {
      map.MarkUsed(number);
      return number;
    }
    return map.Map(0);
  }
  if (number < 1) return map.Map(oldNumber);
  map.MarkUsed(number);
  return number;
}

int32_t CPatternModel::InsertElement(int32_t oldNumber, int32_t number, int32_t layerPieceId,
                                     const CShape& shape) {
  if (m_data == nullptr) return 0;
  const int32_t pieceId = GetElementIdPiece(layerPieceId);
  const int32_t layer = GetElementIdNumber(layerPieceId);
  // Only the master branch spreads the number to other sizes. Elsewhere this one piece gets the
  // element, and the highest number is not raised here.
  if (pieceId == m_data->GetMasterPiece()) return InsertInMaster(oldNumber, number, pieceId, layer, shape);
  number = ResolveNumber(oldNumber, number);
  if (number < 1) return 0;
  return m_data->AddElement(pieceId, layer, number, shape);
}

// Works like InsertElement with old number 0, but outside the master piece it also raises the
// highest number once the element is in, so that a later next free number lies above it.
int32_t CPatternModel::InsertElementNumbered(int32_t layerPieceId, const CShape& shape, int32_t number) {
  if (m_data == nullptr) return 0;
  const int32_t pieceId = GetElementIdPiece(layerPieceId);
  const int32_t layer = GetElementIdNumber(layerPieceId);
  if (pieceId == m_data->GetMasterPiece()) return InsertInMaster(0, number, pieceId, layer, shape);
  number = ResolveNumber(0, number);
  const int32_t result = m_data->AddElement(pieceId, layer, number, shape);
  if (result >= 1) m_data->SetMaxElementNumber(number, 0);
  return result;
}

int32_t CPatternModel::InsertCopiedElement(int32_t oldNumber, int32_t layerPieceId, const CShape& shape) {
  if (m_data == nullptr) return 0;
  const int32_t pieceId = GetElementIdPiece(layerPieceId);
  const int32_t layer = GetElementIdNumber(layerPieceId);
  const bool master = pieceId == m_data->GetMasterPiece();
  // A copy in the master piece gets a fresh number. In another piece it takes the number the map
  // gives for the original, which ties it to the copy made in the master piece.
  const int32_t number = master ? m_data->GetMaxElementNumber() + 1 : m_data->GetRenumberMap().Map(oldNumber);
  const int32_t result = m_data->AddElement(pieceId, layer, number, shape);
  if (result < 1) return result;
  // Elsewhere the number came out of the map, so there is no new pair to enter. Unlike
  // InsertElement, the steps below run for every piece, so a copy made outside the master piece is
  // also entered in the other checked sizes.
  if (master) m_data->GetRenumberMap().AddPair(oldNumber, number);
  m_data->SetMaxElementNumber(number, 0);
  EnterInCheckedPieces(pieceId, layer, number);
  return result;
}

// ---- update

void CPatternModel::NoteChanged(int32_t number) {
  // Numbers are gathered only while the change flag is 1. AddUnique matters because one update can
  // come here several times, for geometry, geometry data and link.
  if (m_data->GetChangeFlag() == 1) m_data->GetChangedElements().AddUnique(number);
}

void CPatternModel::ResetAttachLink(int32_t id, CShape& shape) {
  if (shape.GetLinkKind() != kLinkAttach) return;
  HeapBlock<void> record;
  if (shape.GetLink(record.out()) == kLinkAttach && record) {
    uint8_t* bytes = static_cast<uint8_t*>(record.get());
    // The states are 16-bit fields at byte offsets in the record, hence memcpy and not a cast
    // pointer. Both ends are reset in the copy, and SetLink must put that copy into the shape
    // before the update reads it from there.
    std::memcpy(bytes + LinkRec::kStartValue, &kBuildStateReset, sizeof kBuildStateReset);
    std::memcpy(bytes + LinkRec::kEndValue, &kBuildStateReset, sizeof kBuildStateReset);
    shape.SetLink(kLinkAttach, record.get());
    // Only the link flag is passed, so UpdateElement skips its geometry branch and does not come
    // back to this method.
    UpdateElement(kUpdateLink, id, shape);
  }
}

int32_t CPatternModel::UpdateElement(int16_t flags, int32_t id, CShape& shape) {
  if (m_data == nullptr) return 0;
  if (flags & kUpdateGeometry) {
    const int32_t number = GetElementIdNumber(id);
    if (m_data->ModifyElement(GetElementIdPiece(id), number, shape) != 0) return 0;
    // From here on shape is the element as stored. The link ResetAttachLink tests and the parts
    // UpdateParts applies are taken from it.
    if (GetElement(id, shape) == 0) return 0;
    ResetAttachLink(id, shape);
    NoteChanged(number);
  }
  return UpdateParts(flags, id, shape);
}

int32_t CPatternModel::UpdateElementFromHolder(int16_t flags, int32_t id, CShape& holder) {
  if (m_data == nullptr) return 0;
  if (flags & kUpdateGeometry) {
    const int32_t number = GetElementIdNumber(id);
    if (m_data->ReplaceElementShape(GetElementIdPiece(id), number, holder) != 0) return 0;
    // The stored instance, not the holder, decides whether its link is reset.
    if (const CPieceElement* instance = FindElement(id)) {
      // ResetAttachLink writes into the shape it is given. The scratch copy takes that change, so
      // the holder reaches UpdateParts as the caller filled it.
      CShape scratch;
      scratch.CopyFrom(*instance);
      ResetAttachLink(id, scratch);
    }
    NoteChanged(number);
  }
  return UpdateParts(flags, id, holder);
}

// Applies the selected parts in a fixed order: geometry data, line style, flags, link. The first
// refusal ends it with 0, and the parts after it are not tried. Geometry data and link enter the
// number among the changed elements; style and flags do not.
int32_t CPatternModel::UpdateParts(int16_t flags, int32_t id, CShape& shape) {
  const int32_t pieceId = GetElementIdPiece(id);
  const int32_t number = GetElementIdNumber(id);
  if (flags & kUpdateGeomData) {
    int16_t type = 0;
    HeapBlock<void> block;
    if (shape.GetGeomData(&type, block.out()) != 0 ||
        m_data->SetElementGeomData(pieceId, number, block.get(), type) != 0)
      return 0;
    NoteChanged(number);
  }
  if (flags & kUpdateLineStyle) {
    uint8_t styleData[CShape::kStyleDataSize];
    shape.GetLineStyleData(styleData);
    if (m_data->SetElementAttributes(pieceId, number, ShapeStyleOf(shape), styleData, shape.m_name.c_str()) != 0) return 0;
  }
  if ((flags & kUpdateFlags) && m_data->SetElementFlags(pieceId, number, shape.GetFlags()) != 0) return 0;
  if (flags & kUpdateLink) {
    HeapBlock<void> record;
    const int16_t kind = shape.GetLink(record.out());
    // A shape without a link makes the update fail; it does not clear the stored link. Clearing is
    // done with kind -1, as in ClearLayerRelations.
    if (kind <= 0 || m_data->SetElementLink(pieceId, number, kind, record.get()) != 0) return 0;
    NoteChanged(number);
  }
  return id;
}

// ---- deletion

// An element may be listed among its own dependents (a seam line in its layer
// piece's outline) or two may depend on each other: each is deleted once. The
// dependents are read through a cache, so that the layer piece is read once for
// the whole cascade and not once for every element taken.
struct CPatternModel::Cascade {
  // Holds element numbers, not packed ids, which is enough because a cascade stays in one piece.
  // Numbers are never taken out, so finished elements are passed over too.
  std::unordered_set<int32_t> inProgress;
  CPatternData::DependentsCache dependents;
};

int32_t CPatternModel::DeleteElementCascade(CElementPainter* painter, int32_t id) {
  if (m_data == nullptr) return 0;
  // Set and cache live for one cascade only; a later deletion starts with fresh ones.
  Cascade cascade;
  return DeleteCascade(painter, id, cascade);
}

int32_t CPatternModel::DeleteCascade(CElementPainter* painter, int32_t id, Cascade& cascade) {
  const int32_t pieceId = GetElementIdPiece(id);
  const int32_t number = GetElementIdNumber(id);
  // Must come before the dependents are visited, or two elements that depend on each other would
  // recurse without end. If 12 and 15 list each other, deleting 12 goes to 15, which passes over
  // 12 and is deleted, and then 12 follows.
  cascade.inProgress.insert(number);

  CIntArray dependents;
  m_data->CollectDependents(kDependentsAll, PackElementId(number, pieceId, 0), dependents, &cascade.dependents);
  RemoveElementReferences(number);

  CIntArray parents;
  // The parent has to be found now, while the instance still exists; its number is the first
  // 32-bit value of the outline link record.
  const CPieceElement* self = FindElement(id);
  if (self != nullptr && self->GetLinkKind() == kLinkOutline) {
    HeapBlock<void> record;
    if (self->GetLink(record.out()) == kLinkOutline && record) {
      int32_t parent = 0;
      std::memcpy(&parent, record.get(), sizeof parent);
      m_data->CollectDependents(kDependentsMarks, PackElementId(parent, pieceId, 0), parents, &cascade.dependents);
    }
  }

  // Last first: dependents come in list order, and taking each from the end of its
  // layer piece's list (and, on undo, putting it back there) moves nothing else.
  // One taken already, here or by the cache's reading, is passed over.
  for (int i = dependents.GetSize() - 1; i >= 0; --i) {
    const int32_t dependent = PackElementId(dependents.GetAt(i), pieceId, 0);
    if (cascade.inProgress.count(GetElementIdNumber(dependent)) != 0) continue;
    const CPieceElement* instance = FindElement(dependent);
    // Symbols are left standing even when they depend on the element, and a number without an
    // instance is skipped.
    if (instance != nullptr && instance->GetType() != kGeomSymbol) DeleteCascade(painter, dependent, cascade);
  }

  // The erasing names the element by number, so it has to happen while the container still holds
  // it.
  if (painter != nullptr) m_data->HighlightElement(painter, pieceId, number, 0, kEraseColour);
  // On a refusal the dependents above are already deleted, while the parent's marks and the
  // changed list are left as they are.
  if (m_data->DeleteElement(pieceId, number) != 0) return 0;

  // Comes after the deletion, so that the marks are drawn and updated without the deleted element.
  for (int i = 0; i < parents.GetSize(); ++i) RefreshParentMark(painter, pieceId, parents.GetAt(i));
  if (m_data->GetChangeFlag() == 1) m_data->GetChangedElements().RemoveValue(number);
  return id;
}

void CPatternModel::RefreshParentMark(CElementPainter* painter, int32_t pieceId, int32_t number) {
  const int32_t id = PackElementId(number, pieceId, 0);
  CPieceElement* mark = FindElement(id);
  if (mark == nullptr || mark->GetType() != kGeomTwoArmMark) return;
  if (painter != nullptr) m_data->HighlightElement(painter, pieceId, number, 0, kEraseColour);
  // Cleared before the drawing, so that DrawElements meets the mark with its cache flagged as out
  // of date.
  mark->m_cacheCurrent = 0;
  if (painter != nullptr) painter->DrawElements(mark, RedrawMode(), m_data);
  CShape shape;
  // UpdateElement reads the stored element back into the shape it gets, so it works on a copy and
  // not on the container's own instance.
  shape.CopyFrom(*mark);
  UpdateElement(kUpdateGeometry, id, shape);
}

int16_t CPatternModel::ClearLayerRelations(CElementPainter* painter, int16_t mode, int32_t pieceId,
                                           int32_t layer) {
  if (m_data == nullptr) return 0;
  const CLayerPiece* start = FindLayerPiece(pieceId, layer);
  // Without the layer piece the start is -1 and the loop does not run. The count is taken once: if
  // deleting shape 4 of five also takes shape 3, the next index lies past the shorter list and the
  // null test passes over it.
  for (int i = start != nullptr ? start->GetShapeCount() - 1 : -1; i >= 0; --i) {
    // A cascade may have taken shapes out (or the layer piece itself): look again.
    const CLayerPiece* piece = FindLayerPiece(pieceId, layer);
    CPieceElement* shape = piece != nullptr ? piece->GetShapeAt(i) : nullptr;
    if (shape == nullptr) continue;
    const int16_t kind = shape->GetLinkKind();
    if ((mode == 0 || mode == 1) && kind == kLinkOutline) {
      DeleteElementCascade(painter, PackElementId(shape->m_elementNumber, pieceId, 0));
      // The cascade may have destroyed the instance, so shape must not be touched after it.
      continue;
    }
    // Journalled, so that undo gives the link back; a kind without its record has
    // nothing to take back to and is cleared as it is.
    if ((mode == 0 || mode == 2) && kind == kLinkAttach &&
        m_data->SetElementLink(pieceId, PackElementId(shape->m_elementNumber, pieceId, 0), -1, nullptr) != 0)
      shape->ClearLink();
  }
  return 0;
}
