// Journal handlers of element instances, layer pieces and layers, and of the
// removal of a piece's data; CPatternData::SetLayerPieceList, which journals itself.
#include <utility>

#include "base/ElementId.h"
#include "pattern/Element.h"
#include "pattern/Journal.h"
#include "pattern/JournalApply.h"
#include "pattern/Layer.h"
#include "pattern/PatternData.h"
#include "pattern/ShapeGeom.h"

namespace {

CPieceElement* InstanceOf(const CPatternData& data, int32_t elementOrId, int32_t pieceId) {
  const CElement* element = data.FindElement(GetElementIdNumber(elementOrId));
  return element ? element->FindInstance(pieceId) : nullptr;
}

// ---- instances

// The element a record's change made goes with its first instance, so that the
// element list is as it was before the change.
int TakeInstance(CPatternData& data, CInstanceRecord& rec) {
  CElement* element = data.FindElement(rec.m_element);
  if (rec.m_instance || !element) return kJournalMissing;
  rec.m_instance = element->DetachInstance(rec.m_pieceId, &rec.m_position);
  if (!rec.m_instance) return kJournalMissing;
  if (rec.m_madeElement && !rec.m_elementHeld && element->GetInstanceCount() == 0)
    rec.m_elementHeld = data.DetachElement(rec.m_element, &rec.m_elementPosition);
  return kJournalApplied;
}

int PutInstance(CPatternData& data, CInstanceRecord& rec) {
  if (rec.m_elementHeld && !data.FindElement(rec.m_element))
    data.AttachElement(std::move(rec.m_elementHeld), rec.m_elementPosition);
  rec.m_elementHeld.reset();
  CElement* element = data.FindElement(rec.m_element);
  // An element has one instance per piece: the record keeps a refused one.
  if (!rec.m_instance || !element || element->AttachInstance(rec.m_instance, rec.m_position) != 0)
    return kJournalMissing;
  return kJournalApplied;
}

// Only geometry that the record's arrays really make is given to the instance:
// a refused change of primitive would leave it with neither the old nor the new.
int ExchangeGeometry(CPatternData& data, CJournalRecordOp23& rec) {
  CPieceElement* instance = InstanceOf(data, rec.m_packedId, rec.m_pieceId);
  if (!instance) return kJournalMissing;
  std::unique_ptr<CShapeGeom> trial = CreateShapeGeom(rec.m_type);
  if (!trial || trial->SetPoints(rec.m_points.get(), rec.m_second.get()) != 0) return kJournalMissing;
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  HeapBlock<void> link;
  const int16_t linkKind = IsLinkKind(instance->GetLinkKind()) ? instance->GetLinkKind() : -1;
  if (linkKind != -1) instance->GetLink(link.out());
  if (instance->CopyPoints(&type, points.out(), second.out()) != 0 ||
      instance->SetGeometry(rec.m_type, rec.m_points.get(), rec.m_second.get()) != 0)
    return kJournalMissing;
  // A record that keeps a link gives it back; either way it takes the instance's,
  // which the new primitive may not hold.
  if (IsLinkKind(rec.m_linkKind)) instance->SetLink(rec.m_linkKind, rec.m_link.get());
  rec.m_linkKind = linkKind;
  rec.m_link = std::move(link);
  rec.m_type = type;
  rec.m_points = std::move(points);
  rec.m_second = std::move(second);
  instance->UpdateBounds();
  instance->m_cacheCurrent = 0;
  return kJournalApplied;
}

// A block is given only to an instance of its own type: one of another layout
// would be read past its end.
int ExchangeGeomData(CPatternData& data, CJournalRecordOp24& rec) {
  CPieceElement* instance = InstanceOf(data, rec.m_packedId, rec.m_pieceId);
  int16_t type = 0;
  HeapBlock<void> block;
  if (!instance || !rec.m_data || instance->GetGeomData(&type, block.out()) != 0 || type != rec.m_type ||
      instance->SetGeomData(type, rec.m_data.get()) != 0)
    return kJournalMissing;
  rec.m_data = std::move(block);
  instance->m_cacheCurrent = 0;
  return kJournalApplied;
}

// The link kind and record an instance has; kind -1 for none.
int16_t LinkOf(const CPieceElement& instance, void** record) {
  const int16_t kind = instance.GetLink(record);
  return kind == 0 ? instance.GetLinkKind() : kind;  // an attach or outline link without a record
}

int ExchangeLink(CPatternData& data, CJournalRecordOp25& rec) {
  CPieceElement* instance = InstanceOf(data, rec.m_packedId, rec.m_pieceId);
  if (!instance) return kJournalMissing;
  HeapBlock<void> link;
  const int16_t kind = LinkOf(*instance, link.out());
  if (IsLinkKind(rec.m_linkKind)) {
    if (instance->SetLink(rec.m_linkKind, rec.m_link.get()) != 0) return kJournalMissing;
  } else {
    instance->ClearLink();
  }
  rec.m_linkKind = kind > 0 ? kind : -1;
  rec.m_link = std::move(link);
  instance->m_cacheCurrent = 0;
  return kJournalApplied;
}

int ExchangeAttributes(CPatternData& data, CJournalRecordOp26& rec) {
  CPieceElement* instance = InstanceOf(data, rec.m_packedId, rec.m_pieceId);
  if (!instance) return kJournalMissing;
  std::swap(instance->m_colour, rec.m_style.colour);
  std::swap(instance->m_lineStyle, rec.m_style.lineStyle);
  std::swap(instance->m_markKind, rec.m_style.markKind);
  std::swap(instance->m_penWidth, rec.m_style.penWidth);
  std::swap(instance->m_markSize, rec.m_style.markSize);
  uint8_t styleData[CShape::kStyleDataSize];
  std::memcpy(styleData, instance->m_styleData.Get(), sizeof styleData);
  instance->m_styleData.Assign(rec.m_styleData);
  std::memcpy(rec.m_styleData, styleData, sizeof styleData);
  char name[CShape::kNameSize];
  instance->m_name.CopyTo(name);
  instance->m_name.Set(rec.m_name);  // cut to a terminated text
  std::memcpy(rec.m_name, name, sizeof name);
  instance->m_cacheCurrent = 0;
  return kJournalApplied;
}

int ExchangeFlags(CPatternData& data, CJournalRecordOp27& rec) {
  CPieceElement* instance = InstanceOf(data, rec.m_packedId, rec.m_pieceId);
  if (!instance) return kJournalMissing;
  const uint32_t flags = instance->GetFlags();
  instance->SetFlags(rec.m_flags);
  rec.m_flags = flags;
  instance->m_cacheCurrent = 0;
  return kJournalApplied;
}

int ExchangeLinks(CPatternData& data, CJournalRecordOp30& rec) {
  CPieceElement* instance = InstanceOf(data, rec.m_packedId, rec.m_pieceId);
  if (!instance) return kJournalMissing;
  int32_t links[2] = {0, 0};
  const int count = instance->GetLinks(&links[0], &links[1]);
  const int32_t values[2] = {rec.m_link1, rec.m_link2};
  instance->SetLinks(rec.m_linkCount, values);
  rec.m_link1 = links[0];
  rec.m_link2 = links[1];
  rec.m_linkCount = static_cast<int16_t>(count);
  instance->m_cacheCurrent = 0;
  return kJournalApplied;
}

// ---- layer pieces and layers

// As with instances: a layer made for the layer piece goes with it.
int TakeLayerPiece(CPatternData& data, CLayerPieceRecord& rec) {
  CLayer* layer = data.FindLayer(rec.m_layer);
  if (rec.m_layerPiece || !layer) return kJournalMissing;
  rec.m_layerPiece = layer->DetachPiece(rec.m_pieceId, &rec.m_position);
  if (!rec.m_layerPiece) return kJournalMissing;
  if (rec.m_madeLayer && !rec.m_layerHeld && layer->GetPieceCount() == 0)
    rec.m_layerHeld = data.DetachLayer(rec.m_layer, &rec.m_layerPosition);
  return kJournalApplied;
}

int PutLayerPiece(CPatternData& data, CLayerPieceRecord& rec) {
  if (rec.m_layerHeld && !data.FindLayer(rec.m_layer))
    data.AttachLayer(std::move(rec.m_layerHeld), rec.m_layerPosition);
  rec.m_layerHeld.reset();
  CLayer* layer = data.FindLayer(rec.m_layer);
  if (!rec.m_layerPiece || !layer || layer->AttachPiece(rec.m_layerPiece, rec.m_position) != 0)
    return kJournalMissing;
  return kJournalApplied;
}

// Code 45 forward and 46 backward put the instance into the layer piece on the
// record's layer; 45 backward takes it out of the one on its own layer, 46 forward
// out of the one on the record's layer. Then the layer numbers are exchanged. Taken
// out, it leaves its index in the record, where putting it in again places it.
int MoveInstance(CPatternData& data, CInstanceLayerRecord& rec, bool add, bool onOwnLayer) {
  CPieceElement* instance = InstanceOf(data, rec.m_element, rec.m_pieceId);
  if (!instance) return kJournalMissing;
  CLayerPiece* piece = data.FindLayerPiece(rec.m_pieceId, onOwnLayer ? instance->m_layerNumber : rec.m_layer);
  if (!piece) return kJournalMissing;
  if (add)
    piece->AddElement(instance, rec.m_position);
  else
    piece->RemoveElement(instance, &rec.m_position);
  std::swap(instance->m_layerNumber, rec.m_layer);
  return kJournalApplied;
}

int ExchangeIdList(CPatternData& data, CJournalRecordOp47& rec) {
  CLayerPiece* piece = data.FindLayerPiece(rec.m_pieceId, rec.m_layer);
  if (!piece || (rec.m_list != 1 && rec.m_list != 2)) return kJournalMissing;
  CIntArray ids;
  piece->GetIdList(rec.m_list, ids);
  piece->SetIdList(rec.m_list, rec.m_ids);
  rec.m_ids = ids;
  return kJournalApplied;
}

int ExchangeLayerValues(CPatternData& data, CJournalRecordOp48& rec) {
  CLayer* layer = data.FindLayer(rec.m_layer);
  if (!layer) return kJournalMissing;
  int32_t value = 0;
  const int16_t flag = layer->GetValues(&value);
  layer->SetValues(rec.m_flag, rec.m_value);
  rec.m_flag = flag;
  rec.m_value = flag == 0 ? 0 : value;
  return kJournalApplied;
}

// ---- all data of a piece

int TakePieceData(CPatternData& data, CJournalRecordOp151& rec) {
  if (!rec.m_instances.empty() || !rec.m_layerPieces.empty()) return kJournalMissing;
  rec.m_instancePositions.clear();
  rec.m_layerPiecePositions.clear();
  int position = -1;
  for (int i = 0; i < data.GetElementCount(); ++i)
    if (std::unique_ptr<CPieceElement> instance = data.GetElementAt(i)->DetachInstance(rec.m_pieceId, &position)) {
      rec.m_instances.push_back(std::move(instance));
      rec.m_instancePositions.push_back(position);
    }
  for (int i = 0; i < data.GetLayerObjectCount(); ++i)
    if (std::unique_ptr<CLayerPiece> piece = data.GetLayerAt(i)->DetachPiece(rec.m_pieceId, &position)) {
      rec.m_layerPieces.push_back(std::move(piece));
      rec.m_layerPiecePositions.push_back(position);
    }
  data.GetPointTable().SwapPiece(rec.m_pieceId, rec.m_points);
  return kJournalApplied;
}

// The index kept for the i-th object put back; -1 (at the end) when none was kept.
int KeptPosition(const std::vector<int>& positions, size_t i) { return i < positions.size() ? positions[i] : -1; }

// What cannot go back is destroyed; a layer piece that goes back must then not
// keep pointing at an instance that did not.
int PutPieceData(CPatternData& data, CJournalRecordOp151& rec) {
  data.GetPointTable().SwapPiece(rec.m_pieceId, rec.m_points);
  std::vector<std::unique_ptr<CPieceElement>> refused;
  for (size_t i = 0; i < rec.m_instances.size(); ++i) {
    std::unique_ptr<CPieceElement>& instance = rec.m_instances[i];
    CElement* element = data.FindElement(instance->m_elementNumber);
    if (!element || element->AttachInstance(instance, KeptPosition(rec.m_instancePositions, i)) != 0)
      refused.push_back(std::move(instance));
  }
  rec.m_instances.clear();
  rec.m_instancePositions.clear();
  for (size_t i = 0; i < rec.m_layerPieces.size(); ++i) {
    std::unique_ptr<CLayerPiece>& piece = rec.m_layerPieces[i];
    for (const std::unique_ptr<CPieceElement>& instance : refused) piece->RemoveElement(instance.get());
    if (CLayer* layer = data.FindLayer(piece->m_layerNumber))
      layer->AttachPiece(piece, KeptPosition(rec.m_layerPiecePositions, i));
  }
  rec.m_layerPieces.clear();
  rec.m_layerPiecePositions.clear();
  return kJournalApplied;
}

}  // namespace

JOURNAL_HANDLER(kInstanceAdded) { return PutOrTake<CInstanceRecord>(record, data, forward, PutInstance, TakeInstance); }
JOURNAL_HANDLER(kInstanceRemoved) {
  return PutOrTake<CInstanceRecord>(record, data, !forward, PutInstance, TakeInstance);
}
JOURNAL_HANDLER(kGeometryReplaced) {
  return WithRecord<CJournalRecordOp23>(record, [&](auto& rec) { return ExchangeGeometry(data, rec); });
}
JOURNAL_HANDLER(kGeomDataReplaced) {
  return WithRecord<CJournalRecordOp24>(record, [&](auto& rec) { return ExchangeGeomData(data, rec); });
}
JOURNAL_HANDLER(kLinkReplaced) {
  return WithRecord<CJournalRecordOp25>(record, [&](auto& rec) { return ExchangeLink(data, rec); });
}
JOURNAL_HANDLER(kAttributesReplaced) {
  return WithRecord<CJournalRecordOp26>(record, [&](auto& rec) { return ExchangeAttributes(data, rec); });
}
JOURNAL_HANDLER(kFlagsReplaced) {
  return WithRecord<CJournalRecordOp27>(record, [&](auto& rec) { return ExchangeFlags(data, rec); });
}
JOURNAL_HANDLER(kPointLinksReplaced) {
  return WithRecord<CJournalRecordOp30>(record, [&](auto& rec) { return ExchangeLinks(data, rec); });
}
JOURNAL_HANDLER(kLayerPieceAdded) {
  return PutOrTake<CLayerPieceRecord>(record, data, forward, PutLayerPiece, TakeLayerPiece);
}
JOURNAL_HANDLER(kLayerPieceRemoved) {
  return PutOrTake<CLayerPieceRecord>(record, data, !forward, PutLayerPiece, TakeLayerPiece);
}
JOURNAL_HANDLER(kInstanceLayerMoved) {
  return WithRecord<CInstanceLayerRecord>(record,
                                          [&](auto& rec) { return MoveInstance(data, rec, forward, !forward); });
}
JOURNAL_HANDLER(kInstanceLeftLayerPiece) {
  return WithRecord<CInstanceLayerRecord>(record, [&](auto& rec) { return MoveInstance(data, rec, !forward, false); });
}
JOURNAL_HANDLER(kIdListReplaced) {
  return WithRecord<CJournalRecordOp47>(record, [&](auto& rec) { return ExchangeIdList(data, rec); });
}
JOURNAL_HANDLER(kLayerValuesReplaced) {
  return WithRecord<CJournalRecordOp48>(record, [&](auto& rec) { return ExchangeLayerValues(data, rec); });
}
JOURNAL_HANDLER(kPieceDataRemoved) {
  return WithRecord<CJournalRecordOp151>(
      record, [&](CJournalRecordOp151& rec) { return forward ? TakePieceData(data, rec) : PutPieceData(data, rec); });
}

int16_t CPatternData::SetLayerPieceList(int32_t pieceId, int32_t layer, int16_t which, const CIntArray& ids) {
  CLayerPiece* piece = FindLayerPiece(pieceId, layer);
  if (!piece || (which != 1 && which != 2)) return 1;
  auto record = std::make_unique<CJournalRecordOp47>();
  record->m_list = which;
  record->m_layer = layer;
  record->m_pieceId = pieceId;
  piece->GetIdList(which, record->m_ids);
  piece->SetIdList(which, ids);
  AddJournalRecord(std::move(record));
  return 0;
}
