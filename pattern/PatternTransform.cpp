// CPatternData: moving, rotating, mirroring and scaling the shapes of a piece's
// layers or a list of its elements, copying a layer into another piece, and emptying
// the pattern's contents. Every change is journalled.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ElementId.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "pattern/ElementPainter.h"
#include "pattern/Element.h"
#include "pattern/Journal.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PrimRecords.h"
#include "pattern/ShapeGeom.h"

namespace {

constexpr int16_t kEraseColour = -4;

bool IsTransformKind(int16_t kind) { return kind >= 1 && kind <= 7; }
// Mirrors are singled out because they reverse a shape's direction, so its link record and the
// layer piece's id lists have to be turned round as well.
bool IsMirrorKind(int16_t kind) { return kind >= 4 && kind <= 6; }

// The shape transformed by the kind through its own operations (kinds as
// TransformLayers takes them; `centre` is the rotation and scaling centre).
void TransformShape(CShape& shape, int16_t kind, const FPoint& p, const FPoint& q, const FPoint& centre) {
  // What p and q mean depends on the kind: a move from p to q (1), a move by the vector p (2), an
  // amount in p.x about the centre (3 and 7), or the axis (4 to 6). Kind 2 with p = (3, -1) equals
  // kind 1 from (0, 0) to (3, -1).
  switch (kind) {
    case 1: shape.Move(p, q); break;
    case 2: shape.Move(FPoint{0, 0}, p); break;
    case 3: shape.Rotate(p.x, centre); break;
    case 4: shape.Mirror(1, p, p); break;
    case 5: shape.Mirror(2, p, p); break;
    case 6: shape.Mirror(3, p, q); break;
    case 7: shape.Scale(p.x, centre); break;
    default: break;
  }
}

// Moves the raw 32 bits, so it serves any four-byte field whatever its type.
void Swap32(uint8_t* rec, size_t a, size_t b) {
  const int32_t va = RecI32(rec, a);
  RecSetI32(rec, a, RecI32(rec, b));
  RecSetI32(rec, b, va);
}

void Swap16(uint8_t* rec, size_t a, size_t b) {
  const int16_t va = RecI16(rec, a);
  RecSetI16(rec, a, RecI16(rec, b));
  RecSetI16(rec, b, va);
}

// A mirrored element runs the other way: its link record's start and end change
// places. False for a link that has nothing to exchange.
bool MirrorLink(int16_t kind, uint8_t* rec) {
  // Start and end trade length and kind, and the side changes sign: side 1, lengths 5 and 8 become
  // side -1, lengths 8 and 5. Doing it twice gives the first record back.
  if (kind == kLinkAttach) {
    RecSetI16(rec, LinkRec::kSide, static_cast<int16_t>(-RecI16(rec, LinkRec::kSide)));
    Swap32(rec, LinkRec::kStartLength, LinkRec::kEndLength);
    Swap16(rec, LinkRec::kStartKind, LinkRec::kEndKind);
    return true;
  }
  if (kind == kLinkOutline) {
    // The five ids sit at offsets 0 to 16. The one at 0 stays, while the pairs at 4, 8 and 12, 16
    // change places as pairs, keeping their inner order.
    Swap32(rec, 4, 12);
    Swap32(rec, 8, 16);
    return true;
  }
  return false;
}

// The packed id at `offset` made to name the same element in another piece; its
// sign and tag stay.
void RepackIdAt(uint8_t* rec, size_t offset, int32_t pieceId) {
  // The sign is taken off before unpacking, as the id's parts can only be read from the plain
  // value, and is put back on the result.
  const int32_t id = RecI32(rec, offset);
  const int32_t plain = id < 0 ? -id : id;
  const int32_t repacked = PackElementId(GetElementIdNumber(plain), pieceId, GetElementIdTag(plain));
  RecSetI32(rec, offset, id < 0 ? -repacked : repacked);
}

}  // namespace

int16_t CPatternData::TransformLayers(CElementPainter* painter, int16_t kind, const FPoint& p, const FPoint& q,
                                      int32_t pieceId, const CIntArray& layers) {
  std::vector<CPieceElement*> redraw;
  for (int li = 0; li < layers.GetSize(); ++li) {
    CLayerPiece* layerPiece = FindLayerPiece(pieceId, layers.GetAt(li));
    if (layerPiece == nullptr) continue;
    for (int i = 0; i < layerPiece->GetShapeCount(); ++i) {
      CPieceElement* shape = layerPiece->GetShapeAt(i);
      if (shape == nullptr) continue;
      // The kind is tested per shape, so an invalid one returns 1 at the first shape, before
      // anything is changed; with no shapes to visit the result is 0 whatever the kind.
      if (!IsTransformKind(kind)) {
        if (painter != nullptr) painter->DrawElements(shape, 0, this);
        return 1;
      }
      auto record = std::make_unique<CJournalRecordOp23>();
      record->m_packedId = PackElementId(shape->m_elementNumber, pieceId, 0);
      record->m_pieceId = pieceId;
      // The record must take the points before TransformShape alters the shape in place. A shape
      // whose points can't be copied is skipped whole, so nothing moves without a way back.
      if (shape->CopyPoints(&record->m_type, record->m_points.out(), record->m_second.out()) != 0) continue;
      if (painter != nullptr) painter->DrawElements(shape, kEraseColour, this);
      const uint32_t flags = shape->GetFlags();
      // q doubles as the centre for rotating and scaling, which is free because those kinds use
      // only p.x otherwise. TransformElements takes a separate centre r instead.
      TransformShape(*shape, kind, p, q, q);
      AddJournalRecord(std::move(record));
      // A mirror turns a styled line and its marks round: the flags go through
      // their own record.
      if (shape->GetFlags() != flags) {
        const uint32_t mirrored = shape->GetFlags();
        // The old flags go back first, so that SetElementFlags makes the change from the old value
        // to the mirrored one and not from the mirrored value to itself.
        shape->SetFlags(flags);
        SetElementFlags(pieceId, PackElementId(shape->m_elementNumber, pieceId, 0), mirrored);
      }

      // The points the shape ends at go with it.
      float at[4] = {};
      // `at` has room for two x, y pairs, and the clamp keeps the count within what the loop may
      // index.
      const int16_t count = std::clamp<int16_t>(shape->GetPoints(at), 0, 2);
      int32_t links[2] = {0, 0};
      const int linked = shape->GetLinks(&links[0], &links[1]);
      // Points are set to the shape's new ends, not shifted, so a point shared by two shapes is
      // not moved twice: with a move by (5, 0), both shapes put the point from (10, 0) at (15, 0).
      // Links without an entry in the point table are passed over.
      for (int k = 0; k < linked && k < count; ++k)
        if (m_pointTable.GetPointLayer(pieceId, links[k]) >= 0) m_points.MovePoint(pieceId, links[k], at[2 * k], at[2 * k + 1]);

      if (IsMirrorKind(kind)) {
        HeapBlock<void> link;
        // GetLink hands out a block that is edited here and written back through SetElementLink;
        // editing the block alone would not be enough.
        const int16_t linkKind = shape->GetLink(link.out());
        if (link && MirrorLink(linkKind, static_cast<uint8_t*>(link.get())))
          SetElementLink(pieceId, PackElementId(shape->m_elementNumber, pieceId, 0), linkKind, link.get());
      }
      shape->m_cacheCurrent = 0;
      shape->UpdateBounds();
      redraw.push_back(shape);
    }
    if (IsMirrorKind(kind))
      for (int16_t which = 1; which <= 2; ++which) {
        CIntArray ids;
        if (layerPiece->GetIdList(which, ids) == 0) continue;
        CIntArray reversed;
        // The run is walked the other way, so both the order and each sign turn: 3, -5, 7 becomes
        // -7, 5, -3.
        for (int k = ids.GetSize() - 1; k >= 0; --k) reversed.Add(-ids.GetAt(k));
        SetLayerPieceList(pieceId, layers.GetAt(li), which, reversed);
      }
    // The box is recalculated after the shape loop, when each shape's own bounds have been
    // updated.
    layerPiece->RecalcBoundingBox();
  }
  // Redrawing waits until all layers are done, because erasing a later shape can wipe out parts of
  // one already drawn where they cross.
  if (painter != nullptr)
    for (CPieceElement* shape : redraw) painter->DrawElements(shape, 0, this);
  return 0;
}

int16_t CPatternData::TransformElements(CElementPainter* painter, int16_t kind, const FPoint& p, const FPoint& q,
                                        const FPoint& r, int32_t pieceId, const CIntArray& numbers) {
  std::vector<int32_t> redraw;
  for (int i = 0; i < numbers.GetSize(); ++i) {
    CPieceElement* instance = FindPieceElement(pieceId, numbers.GetAt(i));
    // A negative type (bit 15 set) has no geometry to transform.
    if (instance == nullptr || instance->GetType() < 0) continue;
    if (painter != nullptr) painter->DrawElements(instance, kEraseColour, this);
    CShape shape;
    // The work is done on a copy, and ModifyElement puts it into the element; the instance itself
    // still holds the old geometry until then.
    shape.CopyFrom(*instance);
    TransformShape(shape, kind, p, q, r);
    if (ModifyElement(pieceId, PackElementId(numbers.GetAt(i), pieceId, 0), shape) == 0)
      redraw.push_back(numbers.GetAt(i));
  }
  // Only numbers were kept, and each instance is looked up afresh, so no pointer has to outlive
  // ModifyElement.
  for (int32_t number : redraw)
    if (CPieceElement* instance = FindPieceElement(pieceId, number); instance != nullptr && painter != nullptr)
      painter->DrawElements(instance, 0, this);
  return 0;
}

int16_t CPatternData::CopyLayerToPiece(int32_t layer, int32_t sourcePiece, int32_t targetPiece) {
  const CLayerPiece* source = FindLayerPiece(sourcePiece, layer);
  // The copy is made only into a piece that does not have this layer yet. Every outcome returns 0,
  // so the result doesn't tell whether anything was copied.
  if (FindLayer(layer) == nullptr || source == nullptr || FindLayerPiece(targetPiece, layer) != nullptr) return 0;
  AddPieceToLayer(targetPiece, layer);
  CLayerPiece* target = FindLayerPiece(targetPiece, layer);
  if (target == nullptr) return 0;
  // The new layer piece goes back and forth with its own record.
  for (int which = 1; which <= 2; ++which) {
    CIntArray ids;
    source->GetIdList(which, ids);
    target->SetIdList(which, ids);
  }

  CIntArray points;
  // The points are copied before the shapes, since each shape copy finds its links among the
  // target's points.
  m_pointTable.GetLayerPoints(sourcePiece, layer, points);
  for (int i = 0; i < points.GetSize(); ++i) {
    const int32_t from = points.GetAt(i);
    float x = 0, y = 0;
    m_pointTable.GetPointCoords(sourcePiece, from, &x, &y);
    int32_t number = from;
    // A number unused in the target is kept; otherwise the point takes the count plus one, so with
    // 4 taken and 9 points it becomes 10. Because numbers can differ between the pieces, the
    // source's links can't be reused for the copies.
    if (m_pointTable.GetPointLayer(targetPiece, number) >= 0) number = m_pointTable.GetPointCount(targetPiece) + 1;
    auto added = std::make_unique<CJournalRecordOp1>();
    // This must be asked before AddPoint, after which the piece would be found in the table either
    // way.
    added->m_madePiece = m_pointTable.FindPiece(targetPiece) == nullptr;
    m_pointTable.AddPoint(targetPiece, layer, number, x, y);
    m_pointTable.RaiseHighestNumber(targetPiece, number);
    added->m_number = number;
    added->m_pieceId = targetPiece;
    AddJournalRecord(std::move(added));
    CIntArray objects;
    m_pointTable.GetPointObjects(sourcePiece, from, objects);
    for (int k = 0; k < objects.GetSize(); ++k) {
      // Only a result of 1 is journalled as a new attachment; with any other, undo has nothing to
      // take back.
      if (m_pointTable.AttachObject(targetPiece, number, objects.GetAt(k)) != 1) continue;
      auto attached = std::make_unique<CJournalRecordOp8>();
      attached->m_element = objects.GetAt(k);
      attached->m_number = number;
      attached->m_pieceId = targetPiece;
      AddJournalRecord(std::move(attached));
    }
  }

  CString targetName;
  m_pieceTable.GetPieceName(targetPiece, targetName);
  std::vector<int32_t> shapes;
  for (int i = 0; i < source->GetShapeCount(); ++i)
    if (const CPieceElement* shape = source->GetShapeAt(i)) shapes.push_back(shape->m_elementNumber);
  for (int32_t number : shapes) {
    CElement* element = FindElement(number);
    const CPieceElement* original = element ? element->FindInstance(sourcePiece) : nullptr;
    if (original == nullptr) continue;
    if (const CPieceElement* there = element->FindInstance(targetPiece)) {
      // An instance with real geometry in the target is kept and the copy skipped. One whose type
      // is 0 or negative gives way: it is detached and its record takes ownership, so it can be
      // put back at its position.
      if (there->GetType() > 0) continue;
      int position = -1;
      auto taken = std::make_unique<CJournalRecordOp22>();
      taken->m_instance = element->DetachInstance(targetPiece, &position);
      taken->m_position = position;
      taken->m_element = number;
      taken->m_pieceId = targetPiece;
      AddJournalRecord(std::move(taken));
    }
    CShape copy;
    copy.CopyFrom(*original);
    if (uint8_t* rec = static_cast<uint8_t*>(copy.GetGeomDataPtr())) {
      if (copy.GetType() == kGeomPieceInfo) {
        // Clearing the whole field first keeps the tail of a longer source name from showing
        // behind a shorter new one.
        std::memset(rec + PieceRec::kPieceName, 0, PieceRec::kNameRoom);
        std::strncpy(reinterpret_cast<char*>(rec + PieceRec::kPieceName), targetName.GetString(), PieceRec::kMaxName);
        for (size_t entry = 0; entry < PieceRec::kMaxEntries; ++entry) {
          // The stored count comes from the record, so it is clamped to keep the loop inside the
          // slots of its own entry.
          const int16_t stored = RecI16(rec, PieceRec::kEntryIdCounts + entry * 2);
          const size_t count = static_cast<size_t>(std::clamp<int>(stored, 0, PieceRec::kMaxEntryIds));
          for (size_t k = 0; k < count; ++k)
            RepackIdAt(rec, PieceRec::kEntryIds + (entry * PieceRec::kMaxEntryIds + k) * 4, targetPiece);
        }
      } else if (copy.GetType() == kGeomTwoArmMark) {
        // Without this the mark's two ids would go on naming elements in the source piece.
        RepackIdAt(rec, Mark37Rec::kId1, targetPiece);
        RepackIdAt(rec, Mark37Rec::kId2, targetPiece);
      }
    }
    float at[4] = {};
    const int count = std::clamp<int>(copy.GetPoints(at), 0, 2);
    int32_t links[2] = {0, 0};
    bool found = true;
    for (int k = 0; k < count && found; ++k) {
      // Links are found by position: each end must coincide with a point of this layer in the
      // target. One end without a point is enough to leave the shape out.
      links[k] = m_pointTable.FindPoint(targetPiece, at[2 * k], at[2 * k + 1], layer);
      found = links[k] > 0;
    }
    if (!found || element->AddInstance(targetPiece, layer, copy) != 0) continue;
    CPieceElement* instance = element->FindInstance(targetPiece);
    // The copied shape still has to be tied to the target's own points, which is why the links
    // found above replace those of the original.
    instance->SetLinks(count, links);
    EnterNewInstance(targetPiece, layer, number, false);

    CIntArray ids;
    CPointArray positions;
    // The element's attached points keep their ids and get the same coordinates in the target
    // piece, journalled one by one by SetAttachedPointPosition.
    m_attachedPoints.GetElementPoints(sourcePiece, number, ids, positions);
    for (int k = 0; k < ids.GetSize(); ++k)
      m_points.SetAttachedPointPosition(targetPiece, ids.GetAt(k), positions[k].x, positions[k].y);
  }
  return 0;
}

void CPatternData::ClearAll() {
  m_savedPieceIds.clear();
  ClearContents();
}
