// Element instances: bounds, point links, id retargeting and the instance record.
#include "pattern/PieceElement.h"

#include <algorithm>
#include <atomic>

#include "base/ElementId.h"
#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "pattern/ElementPainter.h"
#include "pattern/LayerPieceIndex.h"
#include "pattern/RecordVersion.h"
#include "pattern/PrimRecords.h"
#include "pattern/ShapeGeom.h"

namespace {


// The id packed for another piece, made to name the same element in pieceId.
void RetargetIdAt(uint8_t* rec, size_t off, int32_t pieceId) {
  // 0 names no element (a mark on one host): it stays 0, so that a read and a save
  // give the stored bytes back.
  const int32_t id = RecI32(rec, off);
  if (id == 0) return;
  RecSetI32(rec, off, PackElementId(GetElementIdNumber(id), pieceId, 0));
}

}  // namespace

int16_t WritePieceElementVersion(int mode, CFileStream& stream) {
  return TransferRecordVersion(mode, stream, PieceElementVersion::kCurrent, &CStreamVersions::pieceElement,
                               "element instance version");
}

int GetPieceElementVersion(const CFileStream& stream) {
  return VersionInForce(stream, &CStreamVersions::pieceElement, PieceElementVersion::kCurrent);
}

namespace {
std::atomic<uint64_t> g_instanceChanges{0};
}  // namespace

uint64_t CPieceElement::GetChangeCount() { return g_instanceChanges.load(std::memory_order_relaxed); }

void CPieceElement::NoteChange() { g_instanceChanges.fetch_add(1, std::memory_order_relaxed); }

CPieceElement::~CPieceElement() {
  NoteChange();
  if (const std::shared_ptr<CLayerPieceIndex> index = m_hitIndex.lock()) index->Remove(this);
}

void CPieceElement::ReindexHit() {
  if (const std::shared_ptr<CLayerPieceIndex> index = m_hitIndex.lock()) index->Update(this);
}

int16_t CPieceElement::SetGeometry(int16_t type, const float* points, const void* second) {
  SettleBox();
  const int16_t result = CShape::SetGeometry(type, points, second);
  // What was drawn before no longer matches: the next drawing records it again.
  m_cacheCurrent = 0;
  ReindexHit();
  return result;
}

int16_t CPieceElement::SetGeomData(int16_t type, const void* block) {
  SettleBox();
  const int16_t result = CShape::SetGeomData(type, block);
  m_cacheCurrent = 0;
  ReindexHit();
  return result;
}

void CPieceElement::Scale(float factor, const FPoint& centre) {
  SettleBox();
  CShape::Scale(factor, centre);
  m_cacheCurrent = 0;
}

void CPieceElement::Rotate(float angle, const FPoint& centre) {
  SettleBox();
  CShape::Rotate(angle, centre);
  m_cacheCurrent = 0;
}

void CPieceElement::Mirror(int16_t subMode, const FPoint& first, const FPoint& second) {
  SettleBox();
  CShape::Mirror(subMode, first, second);
}

void CPieceElement::Move(const FPoint& from, const FPoint& to) {
  SettleBox();
  CShape::Move(from, to);
  m_cacheCurrent = 0;
}

void CPieceElement::Clear() {
  SettleBox();
  CShape::Clear();
  m_cacheCurrent = 0;
}

void CPieceElement::UpdateBounds() {
  ReindexHit();
  m_boxPending = true;
}

const CBoundBox& CPieceElement::GetBox() const {
  SettleBox();
  return m_box;
}

void CPieceElement::SetBox(const CBoundBox& box) {
  m_box = box;
  m_boxPending = false;
}

void CPieceElement::SettleBox() const {
  if (!m_boxPending) return;
  m_boxPending = false;
  // Wider than any drawing, so that a primitive's own bounds always replace it. A
  // primitive that reports bounds but adds none (a mark without arms) leaves it
  // inverted: no bounds, not a box two million wide.
  float box[4] = {999999.0f, 999999.0f, -999999.0f, -999999.0f};
  if (GetBoundingBox(box) && box[0] <= box[2] && box[1] <= box[3])
    m_box = CBoundBox(box[0], box[1], box[2], box[3]);
  else
    m_box.SetEmpty();
}

int16_t CPieceElement::Draw(CElementPainter& painter, int16_t drawMode, CPatternData* pattern) {
  return painter.DrawElements(this, drawMode, pattern);
}

int16_t CPieceElement::Write(CFileStream& stream) const {
  if (!WriteI32(stream, m_layerNumber) || !WriteI32(stream, m_link1) || !WriteI32(stream, m_link2)) return 1;
  return CShape::Write(stream);
}

int16_t CPieceElement::Read(CFileStream& stream) {
  int32_t layer, link1, link2;
  if (!ReadI32(stream, layer, "instance layer") || !ReadI32(stream, link1, "instance point link") ||
      !ReadI32(stream, link2, "instance point link"))
    return 1;
  m_layerNumber = layer;
  m_link1 = link1;
  m_link2 = link2;
  const int16_t result = CShape::Read(stream, 0);
  if (result == 1) return result;
  SetBox(CBoundBox());
  if (GetGeom() == nullptr) return result;
  RetargetIds();
  if (result == 0) UpdateBounds();
  return result;
}

void CPieceElement::RetargetIds() {
  // Only these records carry ids.
  if (GetType() != kGeomPieceInfo && GetType() != kGeomTwoArmMark) return;
  auto* rec = static_cast<uint8_t*>(GetGeomDataPtr());
  if (rec == nullptr) return;
  if (GetType() == kGeomPieceInfo) {
    using namespace PieceRec;
    for (size_t entry = 0; entry < kMaxEntries; ++entry) {
      // A count beyond the entry's room names no more ids than the room holds.
      const int16_t stored = RecI16(rec, kEntryIdCounts + entry * 2);
      const size_t count = static_cast<size_t>(std::clamp<int>(stored, 0, kMaxEntryIds));
      for (size_t i = 0; i < count; ++i) RetargetIdAt(rec, kEntryIds + (entry * kMaxEntryIds + i) * 4, m_pieceId);
    }
  } else if (GetType() == kGeomTwoArmMark) {
    RetargetIdAt(rec, Mark37Rec::kId1, m_pieceId);
    RetargetIdAt(rec, Mark37Rec::kId2, m_pieceId);
  }
}

int CPieceElement::GetLinks(int32_t* link1, int32_t* link2) const {
  *link1 = 0;
  *link2 = 0;
  if (m_link1 == 0) return 0;
  *link1 = m_link1;
  if (m_link2 == 0) return 1;
  *link2 = m_link2;
  return 2;
}

void CPieceElement::SetLinks(int count, const int32_t* values) {
  m_link1 = 0;
  m_link2 = 0;
  if (count >= 1) m_link1 = values[0];
  if (count >= 2) m_link2 = values[1];
}
