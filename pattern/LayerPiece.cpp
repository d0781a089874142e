// Layer pieces: instances and box, the two outlines and their record, and the
// piece turned into a shape group.
#include "pattern/LayerPiece.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "base/ElementId.h"
#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "pattern/ElementPainter.h"
#include "pattern/LayerPieceIndex.h"
#include "pattern/OrderKeys.h"
#include "pattern/RecordVersion.h"
#include "pattern/PieceElement.h"
#include "pattern/PrimRecords.h"
#include "pattern/ShapeGeom.h"
#include "pattern/ShapeGroup.h"

// Keeps the instances of one piece on one layer in drawing order and derives their box, the shapes
// near a point and a shape group from them. The element list, the order keys and the shared hit
// index describe the same instances, so AddElement and RemoveElement change them together. The box
// grows by unions while that is exact and is otherwise marked stale, for GetBox to work out. The
// outlines hold element numbers, not pointers, and are matched with the instances only in
// ToShapeGroup.
static_assert(CLayerPiece::kPieceInfoSize == PieceRec::kSize, "one piece attribute block");

namespace {


// Widened to 64 bits first, because the smallest int32_t has no positive counterpart in 32 bits.
int64_t Magnitude(int32_t v) { return std::llabs(static_cast<int64_t>(v)); }

// Notes the group position of element `number` at the first outline entry naming it
// (negative for an entry taken in reverse).
void NotePosition(const CIntArray& ids, std::vector<int32_t>& positions, int32_t number, int32_t position) {
  // With ids {5, -8}, element 8 at group position 2 sets positions[1] to -2; the sign of the entry
  // carries over.
  for (int k = 0; k < ids.GetSize(); ++k) {
    if (Magnitude(ids.GetAt(k)) != number) continue;
    positions[static_cast<size_t>(k)] = ids.GetAt(k) < 0 ? -position : position;
    return;
  }
}

// The id at off becomes the 1-based position of the shape whose element number it
// names, 0 when no shape has that number.
void RenumberIdAt(uint8_t* rec, size_t off, const std::vector<int32_t>& numbers) {
  // With numbers {12, 7, 30}, an id naming element 7 becomes 2.
  const int32_t number = GetElementIdNumber(RecI32(rec, off));
  const auto it = std::find(numbers.begin(), numbers.end(), number);
  RecSetI32(rec, off, it == numbers.end() ? 0 : static_cast<int32_t>(it - numbers.begin()) + 1);
}

bool AllMatched(const std::vector<int32_t>& positions) {
  // 0 can stand for "not matched" because positions start at 1 in either direction. An empty
  // outline counts as matched.
  return std::find(positions.begin(), positions.end(), 0) == positions.end();
}

}  // namespace

int16_t WriteLayerPieceVersion(int mode, CFileStream& stream) {
  return TransferRecordVersion(mode, stream, LayerPieceVersion::kCurrent, &CStreamVersions::layerPiece,
                               "layer piece version");
}

int GetLayerPieceVersion(const CFileStream& stream) {
  return VersionInForce(stream, &CStreamVersions::layerPiece, LayerPieceVersion::kCurrent);
}

int CLayerPiece::GetIdList(int which, CIntArray& list) const {
  if (which != 1 && which != 2) return 0;
  list.Copy(which == 1 ? m_ids1 : m_ids2);
  return list.GetSize();
}

int CLayerPiece::SetIdList(int which, const CIntArray& list) {
  if (which == 1) m_ids1.Copy(list);
  if (which == 2) m_ids2.Copy(list);
  return 0;
}

// The index exists from the start so that AddElement can tie instances to it; it is filled only
// when GetShapesNear first needs it.
CLayerPiece::CLayerPiece() : m_hitIndex(std::make_shared<CLayerPieceIndex>()) {}

CLayerPiece::~CLayerPiece() = default;

int CLayerPiece::AddElement(CPieceElement* element, int position) {
  if (element == nullptr || m_order.count(element) != 0) return 0;
  element->SetHitIndex(m_hitIndex);
  m_hitIndex->Update(element);
  if (position < 0 || position > GetShapeCount()) position = GetShapeCount();
  m_elements.insert(static_cast<size_t>(position), element);
  // The element must already be in the list here: the lambda goes from index to element to key,
  // and its operator[] creates the new instance's entry in m_order.
  PlaceOrderKey(static_cast<size_t>(position), static_cast<size_t>(GetShapeCount()),
                [this](size_t i) -> int64_t& { return m_order[m_elements[i]]; });
  // Bounds not yet worked out stay so: the box is then worked out when asked for.
  if (m_boxStale || element->IsBoxPending()) {
    m_boxStale = true;
    return 1;
  }
  // Unions of finite boxes come out the same in any order; a box with a NaN in it
  // does not, so the box is then worked out again in list order.
  const CBoundBox& box = element->GetBox();
  // One NaN or infinity among the four coordinates makes the sum non-finite, so a single test
  // covers them all. A sum that merely overflows costs no more than a fresh computation.
  if (!std::isfinite(box.xmin + box.ymin + box.xmax + box.ymax)) m_boxStale = true;
  if (!m_boxStale && CountsInBox(*element)) m_box.Union(box);
  return 1;
}

int CLayerPiece::RemoveElement(CPieceElement* element, int* position) {
  // Looked up before anything is erased, since IndexOf needs both the key and the list entry.
  const int index = IndexOf(element);
  if (index < 0) return 0;
  m_elements.erase(static_cast<size_t>(index));
  m_order.erase(element);
  m_hitIndex->Remove(element);
  // Unties the instance only if it still points to this piece's index; a tie to another index
  // stays.
  if (element->HasHitIndex(m_hitIndex.get())) element->ClearHitIndex();
  if (position) *position = index;
  // A union cannot be shrunk by taking one box out, so the box has to be built again from the
  // remaining instances.
  m_boxStale = true;
  return 1;
}

void CLayerPiece::GetShapesNear(const FPoint& p, std::vector<const CPieceElement*>& out) const {
  out.clear();
  // Runs once per piece: the instances added before activation are entered here.
  if (!m_hitIndex->IsActive()) {
    m_hitIndex->Activate();
    for (size_t i = 0; i < m_elements.size(); ++i) m_hitIndex->Add(m_elements[i]);
  }
  std::vector<const CPieceElement*> found;
  m_hitIndex->GetShapesAt(p, found);
  std::vector<std::pair<int64_t, const CPieceElement*>> keyed;
  keyed.reserve(found.size());
  // The keys grow with the list index, so sorting by them puts the hits in drawing order without
  // searching the whole list. A hit without a key is dropped.
  for (const CPieceElement* e : found)
    if (const auto key = m_order.find(e); key != m_order.end()) keyed.emplace_back(key->second, e);
  std::sort(keyed.begin(), keyed.end());
  for (const auto& k : keyed) out.push_back(k.second);
}

int CLayerPiece::IndexOf(const CPieceElement* element) const {
  const auto found = m_order.find(element);
  if (element == nullptr || found == m_order.end()) return -1;
  // From the place last edited: a cascade takes out neighbours one after another.
  const size_t count = m_elements.size();
  // Relies on the keys rising along the list; the start place only shortens the search.
  const size_t at = FindOrderKeyNear(count, m_elements.last_edit(), found->second,
                                     [this](size_t i) { return m_order.at(m_elements[i]); });
  // The search may end on a neighbour or at the end of the list, so the slot counts only if it
  // holds this very element.
  return at < count && m_elements[at] == element ? static_cast<int>(at) : -1;
}

void CLayerPiece::Draw(CElementPainter& painter, int16_t drawMode) {
  for (size_t i = 0; i < m_elements.size(); ++i) m_elements[i]->Draw(painter, drawMode, nullptr);
}

// Used by both the running union in AddElement and ComputeBox, so that the two agree on which
// instances count. Negative types are left out as well.
bool CLayerPiece::CountsInBox(const CPieceElement& e) {
  const int16_t type = e.GetType();
  return type >= 0 && type != kGeomSymbol && !e.GetBox().IsEmpty();
}

// Computes even when the box is not marked stale, which GetBox would not do.
void CLayerPiece::RecalcBoundingBox() { ComputeBox(); }

void CLayerPiece::ComputeBox() const {
  // Const because the box and its flag are mutable, which lets GetBox work the box out on demand.
  m_box.SetEmpty();
  m_boxStale = false;
  for (size_t i = 0; i < m_elements.size(); ++i)
    if (const CPieceElement* e = m_elements[i]; e != nullptr && CountsInBox(*e)) m_box.Union(e->GetBox());
}

const CBoundBox& CLayerPiece::GetBox() const {
  if (m_boxStale) ComputeBox();
  return m_box;
}

CPieceElement* CLayerPiece::GetShapeAt(int index) const {
  if (index < 0 || index >= GetShapeCount()) return nullptr;
  return m_elements[static_cast<size_t>(index)];
}

int CLayerPiece::Write(CFileStream& stream) const {
  for (const CIntArray* list : {&m_ids1, &m_ids2}) {
    // What the reader refuses is not written: a save must read back.
    const int n = list->GetSize();
    // Each list is checked whole before its count is written. When 1 is returned, the stream may
    // already hold part of the record.
    if (n > kMaxLayerPieceIds) return 1;
    for (int i = 0; i < n; ++i)
      if (list->GetAt(i) == 0) return 1;
    if (!WriteI32(stream, n)) return 1;
    for (int i = 0; i < n; ++i)
      if (!WriteI32(stream, list->GetAt(i))) return 1;
  }
  return 0;
}

int CLayerPiece::Read(CFileStream& stream) {
  for (CIntArray* list : {&m_ids1, &m_ids2}) {
    int32_t count;
    if (!ReadI32(stream, count, "outline element count")) return 1;
    if (!CheckCount(stream, count, kMaxLayerPieceIds, 4, "outline element count")) return 1;
    // Taken once each, as AddUnique would, without its quadratic search.
    std::unordered_set<int32_t> present(list->GetData(), list->GetData() + list->GetSize());
    for (int32_t i = 0; i < count; ++i) {
      int32_t number;
      if (!ReadI32(stream, number, "outline element number")) return 1;
      if (number == 0) {
        ReadDamaged(stream, "outline element number", __LINE__);
        return 1;
      }
      if (present.insert(number).second) list->Add(number);
    }
  }
  m_boxStale = true;  // worked out when first asked for
  return 0;
}

int CLayerPiece::ToShapeGroup(CShapeGroup& group) const {
  group.Clear();
  // Off while the group is being filled; switched on again below, just before the one box
  // calculation for the finished group.
  group.m_autoUpdate = 0;
  std::vector<int32_t> positions1(static_cast<size_t>(m_ids1.GetSize()), 0);
  std::vector<int32_t> positions2(static_cast<size_t>(m_ids2.GetSize()), 0);
  std::vector<int32_t> numbers;  // the element number of each shape, in group order
  for (size_t i = 0; i < m_elements.size(); ++i) {
    const CPieceElement* e = m_elements[i];
    if (e == nullptr) continue;
    auto shape = std::make_unique<CShape>();
    shape->CopyFrom(*e);
    group.AddShape(std::move(shape));
    numbers.push_back(e->m_elementNumber);
    // Counted from the shapes added, not from i, so a skipped null entry leaves no gap in the
    // positions.
    const auto position = static_cast<int32_t>(numbers.size());
    NotePosition(m_ids1, positions1, e->m_elementNumber, position);
    NotePosition(m_ids2, positions2, e->m_elementNumber, position);
  }

  // Ids inside records name elements; in the group they name positions.
  for (int s = 0; s < group.GetShapeCount(); ++s) {
    CShape* shape = group.GetShape(s);
    auto* rec = shape ? static_cast<uint8_t*>(shape->GetGeomDataPtr()) : nullptr;
    if (rec == nullptr) continue;
    if (shape->GetType() == kGeomTwoArmMark) {
      RenumberIdAt(rec, Mark37Rec::kId1, numbers);
    } else if (shape->GetType() == kGeomFill) {
      // The count comes from the record, so it is held to 0..kMaxIds; a larger one would renumber
      // bytes beyond the id fields.
      const size_t count = static_cast<size_t>(std::clamp<int>(RecI16(rec, FillRec::kIdCount), 0, FillRec::kMaxIds));
      for (size_t k = 0; k < count; ++k) RenumberIdAt(rec, FillRec::kIds + k * 4, numbers);
    }
  }

  uint8_t info[kPieceInfoSize];
  GetPieceInfo(info);
  group.m_secondName = CString(reinterpret_cast<const char*>(info + PieceRec::kPieceName),
                               static_cast<int>(RecTextLen(info, PieceRec::kPieceName, PieceRec::kNameRoom)));
  group.m_autoUpdate = 1;
  group.RecalcBoundingBox();

  // Both outlines are handed over or neither: one unmatched entry in either list leaves both out.
  // With elements 8 and 5 in drawing order, outline {5, -8} becomes {2, -1}.
  if (AllMatched(positions1) && AllMatched(positions2)) {
    CIntArray list1, list2;
    if (!positions1.empty()) list1.SetData(static_cast<int>(positions1.size()), positions1.data());
    if (!positions2.empty()) list2.SetData(static_cast<int>(positions2.size()), positions2.data());
    group.SetIdList(1, list1);
    group.SetIdList(2, list2);
  }
  return 0;
}

void CLayerPiece::GetPieceInfo(uint8_t out[kPieceInfoSize]) const {
  std::memset(out, 0, kPieceInfoSize);
  for (size_t i = 0; i < m_elements.size(); ++i) {
    const CPieceElement* e = m_elements[i];
    if (e == nullptr || e->GetType() != kGeomPieceInfo) continue;
    // Copies a full block, which relies on the size equality asserted at the top. The search ends
    // at the first piece-information instance even if it has no data, and the zeros then stay.
    if (const void* rec = e->GetGeomDataPtr()) std::memcpy(out, rec, kPieceInfoSize);
    return;
  }
}
