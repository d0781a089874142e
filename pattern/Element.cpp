// Elements: their instances per piece and the element record.
#include "pattern/Element.h"

#include <cstring>

#include "base/ElementId.h"
#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/StreamIO.h"
#include "pattern/PrimRecords.h"
#include "pattern/RecordVersion.h"
#include "pattern/Shape.h"

int16_t WriteElementVersion(int mode, CFileStream& stream) {
  return TransferRecordVersion(mode, stream, ElementVersion::kCurrent, &CStreamVersions::element,
                               "element version");
}

int GetElementVersion(const CFileStream& stream) {
  return VersionInForce(stream, &CStreamVersions::element, ElementVersion::kCurrent);
}

void CElement::Clear() {
  m_instances.DeleteAll();
  m_number = 0;
}

void CElement::SetNumber(int32_t idOrNumber) {
  m_number = GetElementIdNumber(idOrNumber);
  for (int i = 0; i < m_instances.GetSize(); ++i)
    if (CPieceElement* instance = m_instances.GetAt(i)) instance->m_elementNumber = m_number;
}

int32_t CElement::GetInstance(int32_t pieceId, CShape& shape) const {
  const CPieceElement* instance = FindInstance(pieceId);
  if (instance == nullptr) return 0;
  shape.CopyFrom(*instance);
  return PackElementId(m_number, pieceId, 0);
}

void CElement::Place(CPieceElement& instance, int32_t pieceId, int32_t layerNumber) const {
  instance.m_pieceId = pieceId;
  instance.m_layerNumber = layerNumber;
  instance.m_elementNumber = m_number;
  instance.m_id = m_number;
}

int CElement::AddInstance(int32_t pieceId, int32_t layerNumber, const CShape& shape) {
  if (FindInstance(pieceId) != nullptr) return 1;
  auto instance = std::make_unique<CPieceElement>();
  instance->CopyFrom(shape);
  instance->m_cacheCurrent = 0;
  Place(*instance, pieceId, layerNumber);
  instance->UpdateBounds();
  return m_instances.Attach(instance);
}

int CElement::AddEmptyInstance(int32_t pieceId, int32_t layerNumber) {
  const CPieceElement* first = nullptr;
  for (int i = 0; i < m_instances.GetSize() && first == nullptr; ++i) first = m_instances.GetAt(i);
  if (first == nullptr || FindInstance(pieceId) != nullptr) return 1;
  auto instance = std::make_unique<CPieceElement>();
  instance->MakeEmpty();
  instance->m_colour = first->m_colour;
  instance->m_lineStyle = first->m_lineStyle;
  instance->m_markKind = first->m_markKind;
  instance->m_penWidth = first->m_penWidth;
  instance->m_markSize = first->m_markSize;
  instance->m_styleData.CopyFrom(first->m_styleData);
  instance->SetFlags(first->GetFlags());
  Place(*instance, pieceId, layerNumber);
  return m_instances.Attach(instance);
}

int CElement::SetInstanceGeometry(int32_t pieceId, const CShape& shape) {
  CPieceElement* instance = FindInstance(pieceId);
  if (instance == nullptr) return 1;
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape.CopyPoints(&type, points.out(), second.out()) != 0) return 1;
  if (instance->SetGeometry(type, points.get(), second.get()) != 0) return 1;
  instance->m_cacheCurrent = 0;
  instance->UpdateBounds();
  return 0;
}

int CElement::GetInstanceGeomData(int32_t pieceId, int16_t* type, void** block) const {
  const CPieceElement* instance = FindInstance(pieceId);
  return instance == nullptr ? 1 : instance->GetGeomData(type, block);
}

int CElement::SetInstanceGeomData(int32_t pieceId, int16_t type, const void* block) {
  CPieceElement* instance = FindInstance(pieceId);
  if (instance == nullptr) return 1;
  instance->m_cacheCurrent = 0;
  return instance->SetGeomData(type, block);
}

ShapeStyle ShapeStyleOf(const CShape& shape) {
  return ShapeStyle{shape.m_colour, shape.m_lineStyle, shape.m_markKind, shape.m_penWidth, shape.m_markSize};
}

int CElement::GetInstanceStyle(int32_t pieceId, ShapeStyle* style, uint8_t* styleData, char* name) const {
  const CPieceElement* instance = FindInstance(pieceId);
  if (instance == nullptr) return 1;
  *style = ShapeStyleOf(*instance);
  std::memcpy(styleData, instance->m_styleData.Get(), CShape::kStyleDataSize);
  instance->m_name.CopyTo(name);
  return 0;
}

int CElement::SetInstanceStyle(int32_t pieceId, const ShapeStyle& style, const uint8_t* styleData, const char* name) {
  CPieceElement* instance = FindInstance(pieceId);
  if (instance == nullptr || !StyleDataFits(style.lineStyle, styleData)) return 1;
  instance->m_colour = style.colour;
  instance->m_lineStyle = style.lineStyle;
  instance->m_markKind = style.markKind;
  instance->m_penWidth = style.penWidth;
  instance->m_markSize = style.markSize;
  instance->m_styleData.Assign(styleData);
  instance->m_name.Set(name);  // the name stays a terminated text
  instance->m_cacheCurrent = 0;
  CPieceElement::NoteChange();  // a line style may draw beside the primitive
  return 0;
}

int CElement::GetInstanceFlags(int32_t pieceId, uint32_t* flags) const {
  const CPieceElement* instance = FindInstance(pieceId);
  if (instance == nullptr) return 1;
  *flags = instance->GetFlags();
  return 0;
}

int CElement::SetInstanceFlags(int32_t pieceId, uint32_t flags) {
  CPieceElement* instance = FindInstance(pieceId);
  if (instance == nullptr) return 1;
  instance->SetFlags(flags);
  instance->m_cacheCurrent = 0;
  return 0;
}

int CElement::GetInstanceLink(int32_t pieceId, int16_t* kind, void** record) const {
  const CPieceElement* instance = FindInstance(pieceId);
  if (instance == nullptr) return 1;
  *kind = instance->GetLink(record);
  return *kind == 0 ? 1 : 0;
}

int CElement::SetInstanceLink(int32_t pieceId, int16_t kind, const void* record) {
  CPieceElement* instance = FindInstance(pieceId);
  if (instance == nullptr) return 1;
  instance->m_cacheCurrent = 0;
  return instance->SetLink(kind, record);
}

int CElement::GetInstanceLinks(int32_t pieceId, int32_t* link1, int32_t* link2) const {
  const CPieceElement* instance = FindInstance(pieceId);
  if (instance != nullptr) return instance->GetLinks(link1, link2);
  *link1 = 0;
  *link2 = 0;
  return 0;
}

int CElement::SetInstanceLinks(int32_t pieceId, int count, const int32_t* values) {
  CPieceElement* instance = FindInstance(pieceId);
  if (instance == nullptr) return 1;
  instance->SetLinks(count, values);
  return 0;
}

bool CElement::HitTestInstance(int32_t pieceId, const FPoint& point, float tolerance) const {
  const CPieceElement* instance = FindInstance(pieceId);
  return instance != nullptr && instance->HitTest(point, tolerance);
}

CPieceElement* CElement::GetTypedInstance() const {
  for (int i = 0; i < m_instances.GetSize(); ++i) {
    CPieceElement* instance = m_instances.GetAt(i);
    if (instance != nullptr && instance->GetType() > 0) return instance;
  }
  return nullptr;
}

int16_t CElement::GetTypeCode() const {
  const CPieceElement* instance = GetTypedInstance();
  return instance == nullptr ? 0 : instance->GetType();
}

int CElement::Write(CFileStream& stream) const { return WriteI32(stream, m_number) ? 0 : 1; }

int CElement::Read(CFileStream& stream) {
  int32_t number;
  if (!ReadI32(stream, number, "element number")) return 1;
  m_number = number;
  return 0;
}
