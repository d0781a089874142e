/*
 * Holds a pattern's elements and layers together with its tables, and answers lookups across them.
 * The elements own their instances, one for each piece, and the pieces of the layers refer to
 * those same instances, so layers must go before elements. Lookups by number use indexes that are
 * filled or corrected during the lookup itself, even in const methods. Detaching hands an element
 * or layer to the caller with its position, and attaching puts it back there. The remaining
 * queries walk these lists and fill a list or record given by the caller.
 */
#include "pattern/PatternData.h"
#include "pattern/PatternHandle.h"
#include "pattern/PatternDataPickIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/BoundBox.h"
#include "base/ElementId.h"
#include "pattern/Element.h"
#include "pattern/Journal.h"
#include "pattern/JournalRecord.h"
#include "pattern/Layer.h"
#include "pattern/LayerPiece.h"
#include "pattern/PieceElement.h"
#include "pattern/RefList.h"
#include "pattern/ShapeGroup.h"

IMPLEMENT_DYNAMIC(CPatternData, CObject)

namespace {

// Below this the first size value does not count as a running grading.
constexpr float kGradingRunThreshold = 0.0001f;

}  // namespace

CPatternData::CPatternData() : m_gradingLabels(kGradingLabelSize) {}

CPatternData::~CPatternData() {
  ForgetPatternHandle(this);
  Clear();
}

// Empties the elements, the layers and what depends on them, but keeps the piece table, size
// table, named values and saved piece ids. Clear drops those as well.
void CPatternData::ClearContents() {
  ClearJournal();
  m_maxElementNumber = 0;
  m_maxLayerNumber = 0;
  m_pointTable.Clear();
  m_layers.clear();  // layer pieces refer to the elements' instances
  m_layerIndex.clear();
  m_elements.clear();
  // The index holds plain pointers to the elements just destroyed, so it and its count must be
  // reset together with the list.
  m_elementIndex.clear();
  m_elementsIndexed = 0;
  m_pickIndex.reset();
  m_specialElements.Clear();
  m_gradeRules.Clear();
  m_namedRules.Clear();
  m_elementRules.Clear();
  m_extraIds.RemoveAll();
  m_changeHistory.Clear();
  m_renumberMap.Clear();
  m_attachedPoints.Clear();
  m_changeFlag = 0;
  ClearChangeLists();
  m_toolList.RemoveAll();
  m_autoAttach = 1;
}

void CPatternData::Clear() {
  m_savedPieceIds.clear();
  ClearContents();
  m_pieceTable.Clear();
  m_sizeTable.Clear();
  m_namedValues.Clear();
}

int16_t CPatternData::EnableJournal(bool on) {
  m_recording = on ? 1 : 0;
  // Switching recording off also discards what was recorded; switching it on leaves the journal as
  // it is.
  if (!on) ClearJournal();
  return 0;
}

// The sign does not matter: -0.5 counts as a running grading, 0.00005 does not.
bool CPatternData::IsGradingRun() const { return std::fabs(m_info.m_sizeValues[0]) >= kGradingRunThreshold; }

// ---- element and layer numbers

void CPatternData::SetMaxElementNumber(int32_t number, int flag) {
  // Without the flag the maximum can only grow; with it, the number is taken as given. From 10, a
  // call with 7 leaves 10 when flag is 0 and sets 7 otherwise.
  if (flag != 0 || number > m_maxElementNumber) m_maxElementNumber = number;
}

void CPatternData::SetLayerCount(int32_t number, int flag) {
  if (flag != 0 || number > m_maxLayerNumber) m_maxLayerNumber = number;
}

// ---- size table

int CPatternData::GetPieceSizeRow(int32_t pieceId, char* names, float* values) const {
  CString name;
  // Size rows are found by the piece's name, not its id. A piece without a name entry answers 0
  // here, while SetPieceSizeRow answers 1 for it.
  if (m_pieceTable.GetPieceName(pieceId, name) != 0) return 0;
  return m_sizeTable.GetRowByLabel(name, names, values);
}

int CPatternData::SetPieceSizeRow(int32_t pieceId, const char* names, const float* values) {
  CString name;
  if (m_pieceTable.GetPieceName(pieceId, name) != 0) return 1;
  return m_sizeTable.SetRowByLabel(name, names, values);
}

// ---- elements and layers

CElement* CPatternData::FindElement(int32_t number) const {
  // Fewer elements than were indexed means the list shrank, so the entries can no longer be relied
  // on.
  if (m_elementsIndexed > m_elements.size()) {
    m_elementIndex.clear();
    m_elementsIndexed = 0;
  }
  // Enters only the elements appended since the last lookup: with 100 indexed and 3 added, just
  // those 3. Entries already made are not checked again, so a change in the middle of the list
  // must clear the index, as DetachElement and AttachElement do. With equal numbers emplace keeps
  // the earlier element.
  for (; m_elementsIndexed < m_elements.size(); ++m_elementsIndexed) {
    CElement* element = m_elements[m_elementsIndexed].get();
    m_elementIndex.emplace(element->GetNumber(), element);
  }
  const auto found = m_elementIndex.find(number);
  return found == m_elementIndex.end() ? nullptr : found->second;
}

CElement* CPatternData::FindElementById(int32_t id) const { return FindElement(GetElementIdNumber(id)); }

// The piece comes from pieceId alone; a piece carried in id is ignored.
CPieceElement* CPatternData::FindPieceElement(int32_t pieceId, int32_t id) const {
  const CElement* element = FindElementById(id);
  return element ? element->FindInstance(pieceId) : nullptr;
}

int16_t CPatternData::StoreElementDrawing(int32_t pieceId, int32_t id, const CShape& shape) {
  CPieceElement* instance = FindPieceElement(pieceId, id);
  if (instance == nullptr) return 1;
  // A shape whose cache is not current has no drawing worth keeping. Nothing is copied then, yet
  // the answer is still 0, as the instance exists.
  if (shape.m_cacheCurrent != 0) {
    instance->CopyCacheFrom(shape);
    instance->m_cacheCurrent = 1;
  }
  return 0;
}

int32_t CPatternData::GetElementShape(int32_t id, CShape& shape) const {
  const int32_t number = GetElementIdNumber(id);
  // Numbers above kSpecialElementBase live in a list of their own and have no instance for each
  // piece. For the others the piece is taken from the id itself.
  const CPieceElement* source = number > kSpecialElementBase ? m_specialElements.Find(number)
                                                             : FindPieceElement(GetElementIdPiece(id), id);
  if (source == nullptr) return 0;
  shape.CopyFrom(*source);
  return id;
}

int32_t CPatternData::GetElementLayer(int32_t pieceId, int32_t id) const {
  const CPieceElement* instance = FindPieceElement(pieceId, id);
  return instance ? instance->m_layerNumber : -1;
}

CElement* CPatternData::GetElementAt(int index) const {
  if (index < 0 || index >= GetElementCount()) return nullptr;
  return m_elements[static_cast<size_t>(index)].get();
}

CLayer* CPatternData::GetLayerAt(int index) const {
  if (index < 0 || index >= GetLayerObjectCount()) return nullptr;
  return m_layers[static_cast<size_t>(index)].get();
}

namespace {

// Takes the object out of its list, keeping its index; null when it is not there.
// Searched from the end: what an undone change made was appended last.
template <class T>
std::unique_ptr<T> TakeOut(std::vector<std::unique_ptr<T>>& list, const T* object, int* position) {
  // The index is compared before it is lowered, so the body sees size - 1 down to 0 and an empty
  // list is skipped without wrapping round.
  for (size_t i = list.size(); object != nullptr && i-- > 0;)
    if (list[i].get() == object) {
      // Ownership is moved out first; erase then removes an empty slot and the object lives on.
      // The position is written only when the object was found.
      std::unique_ptr<T> taken = std::move(list[i]);
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      if (position != nullptr) *position = static_cast<int>(i);
      return taken;
    }
  return nullptr;
}

// Puts the object back at the index (past the end or -1: at the end).
template <class T>
void PutBack(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> object, int position) {
  if (!object) return;
  if (position < 0 || static_cast<size_t>(position) >= list.size())
    list.push_back(std::move(object));
  else
    list.insert(list.begin() + position, std::move(object));
}

}  // namespace

// The last element taken out or put back at the end (an undone or redone insertion)
// keeps the element index; anywhere else the index is built again from its next use.
std::unique_ptr<CElement> CPatternData::DetachElement(int32_t number, int* position) {
  // This lookup also brings the index up to date, which the test for the last element below builds
  // on.
  CElement* element = FindElement(number);
  int at = -1;
  std::unique_ptr<CElement> taken = TakeOut(m_elements, element, &at);
  if (position != nullptr) *position = at;
  if (!taken) return taken;
  CPieceElement::NoteChange();  // the elements after it moved up a place
  // The list is already one shorter here. With 5 elements all indexed, taking the last gives at 4,
  // size 4 and an indexed count of 5, so dropping one entry is enough.
  if (static_cast<size_t>(at) == m_elements.size() && m_elementsIndexed == m_elements.size() + 1) {
    m_elementIndex.erase(number);  // it was the index's entry for the number: no other element has it
    m_elementsIndexed = m_elements.size();
  } else {
    // Left alone, the index would still lead to the detached element, and an append before the
    // next lookup could make the counts match and hide it.
    m_elementIndex.clear();
    m_elementsIndexed = 0;
  }
  return taken;
}

void CPatternData::AttachElement(std::unique_ptr<CElement> element, int position) {
  // Worked out before PutBack, which makes the list longer.
  const bool atEnd = position < 0 || static_cast<size_t>(position) >= m_elements.size();
  PutBack(m_elements, std::move(element), position);
  CPieceElement::NoteChange();
  if (atEnd) return;  // entered at the next lookup, as an appended element is
  // An element put among those counted as indexed would never be entered, since FindElement goes
  // on from the count.
  m_elementIndex.clear();
  m_elementsIndexed = 0;
}

// The layer index checks each entry on use, so entries that moved are found again
// then; only the taken layer's own entry goes.
std::unique_ptr<CLayer> CPatternData::DetachLayer(int32_t number, int* position) {
  std::unique_ptr<CLayer> layer = TakeOut(m_layers, FindLayer(number), position);
  if (layer) m_layerIndex.erase(number);
  return layer;
}

void CPatternData::AttachLayer(std::unique_ptr<CLayer> layer, int position) {
  // Needs no work on the layer index: FindLayer notices entries whose layer has moved.
  PutBack(m_layers, std::move(layer), position);
}

// An entry of the layer index is only a hint: it counts when its position exists and the layer
// there has the number asked for. If layer 7 was noted at 3 and moved to 2, the walk below finds
// it and notes 2. A number that no layer has costs a full walk each time.
CLayer* CPatternData::FindLayer(int32_t number) const {
  // Every element edit looks its layer up: patterns of thousands of layers (a DXF
  // import of many blocks) must not pay a walk of the list each time.
  if (const auto at = m_layerIndex.find(number);
      at != m_layerIndex.end() && at->second < m_layers.size() && m_layers[at->second]->GetNumber() == number)
    return m_layers[at->second].get();
  for (size_t i = 0; i < m_layers.size(); ++i)
    if (m_layers[i]->GetNumber() == number) {
      m_layerIndex[number] = i;
      return m_layers[i].get();
    }
  return nullptr;
}

CLayerPiece* CPatternData::FindLayerPiece(int32_t pieceId, int32_t layer) const {
  const CLayer* found = FindLayer(layer);
  return found ? found->FindPiece(pieceId) : nullptr;
}

int CPatternData::GetUsedLayerNumbers(CIntArray& out) {
  out.RemoveAll();
  for (const auto& layer : m_layers) {
    bool used = false;
    for (int p = 0; p < layer->GetPieceCount() && !used; ++p) {
      const CLayerPiece* piece = layer->GetPieceAt(p);
      for (int i = 0; piece && i < piece->GetShapeCount() && !used; ++i) {
        const CPieceElement* shape = piece->GetShapeAt(i);
        // One shape with a type of 0 or above makes the layer used and ends both loops; negative
        // types, such as that of empty instances, do not count.
        used = shape && shape->GetType() >= 0;
      }
    }
    if (used) out.Add(layer->GetNumber());
  }
  return out.GetSize();
}

int CPatternData::GetPieceLayerNumbers(int32_t pieceId, CIntArray& out) const {
  out.RemoveAll();
  for (const auto& layer : m_layers)
    if (layer->FindPiece(pieceId)) out.Add(layer->GetNumber());
  return out.GetSize();
}

int CPatternData::GetPieceLayerRecords(int32_t pieceId, CRefList& out) const {
  out.RemoveAll();
  for (const auto& layer : m_layers) out.AddUnique(layer->FindPiece(pieceId));
  return out.GetSize();
}

int CPatternData::GetPieceElements(int32_t pieceId, CShapeRefList& out) const {
  out.Empty();
  // An element has at most one instance in a piece: no search needed.
  for (const auto& element : m_elements) out.AddKnownNew(element->FindInstance(pieceId));
  return out.GetSize();
}

// The result is grouped by piece in the order first asked for, and within a piece follows the
// element list. Asking for 5, 2, 5 gives all instances of 5, then all of 2, with none repeated.
int CPatternData::GetPiecesElements(const std::vector<int32_t>& pieces, std::vector<CPieceElement*>& out) const {
  out.clear();
  // A slot for each distinct piece; an element's instances are few (one a size), so
  // each is placed by a short search of the pieces asked for, or a hash when many are.
  std::vector<int32_t> distinct;
  for (const int32_t piece : pieces)
    if (std::find(distinct.begin(), distinct.end(), piece) == distinct.end()) distinct.push_back(piece);
  if (distinct.empty()) return 0;
  std::unordered_map<int32_t, size_t> slots;
  constexpr size_t kSearched = 8;
  if (distinct.size() > kSearched)
    for (size_t i = 0; i < distinct.size(); ++i) slots.emplace(distinct[i], i);
  // Answers distinct.size(), one past the last slot, for a piece not asked for; the bounds test in
  // the bucket loop then drops that instance.
  auto slotOf = [&](int32_t piece) -> size_t {
    if (distinct.size() > kSearched) {
      const auto found = slots.find(piece);
      return found == slots.end() ? distinct.size() : found->second;
    }
    return static_cast<size_t>(std::find(distinct.begin(), distinct.end(), piece) - distinct.begin());
  };
  if (distinct.size() == 1) {
    // The common case needs no buckets.
    out.reserve(m_elements.size());
    for (const auto& element : m_elements)
      if (CPieceElement* instance = element->FindInstance(distinct[0])) out.push_back(instance);
    return static_cast<int>(out.size());
  }
  std::vector<std::vector<CPieceElement*>> buckets(distinct.size());
  for (const auto& element : m_elements) {
    const int n = element->GetInstanceCount();
    for (int i = 0; i < n; ++i) {
      CPieceElement* instance = element->GetInstanceAt(i);
      if (instance == nullptr) continue;
      const size_t slot = slotOf(instance->m_pieceId);
      if (slot < buckets.size()) buckets[slot].push_back(instance);
    }
  }
  size_t total = 0;
  for (const auto& bucket : buckets) total += bucket.size();
  out.reserve(total);
  for (const auto& bucket : buckets) out.insert(out.end(), bucket.begin(), bucket.end());
  return static_cast<int>(out.size());
}

bool CPatternData::GetPiecesElementsNear(const std::vector<int32_t>& pieces, const float box[4], uint32_t besideFlags,
                                         std::vector<CPieceElement*>& out, std::vector<const float*>* bounds) const {
  out.clear();
  if (bounds != nullptr) bounds->clear();
  // False with both lists emptied tells the caller that the index is off, not that nothing is
  // near.
  if (!m_pickIndexOn) return false;
  // Made at the first query and again after ClearContents, so a pattern that is never queried this
  // way does not pay for it.
  if (!m_pickIndex) m_pickIndex = std::make_unique<CPickIndex>();
  return m_pickIndex->GetNear(m_elements, pieces, box, besideFlags, out, bounds);
}

void CPatternData::EnablePickIndex(bool on) {
  // Only the switch changes. An index already made stays and is used again when switched back on.
  m_pickIndexOn = on;
}

int CPatternData::GetLayerPieceElements(int32_t pieceId, int32_t layer, CShapeRefList& out) const {
  out.Empty();
  const CLayerPiece* piece = FindLayerPiece(pieceId, layer);
  // A missing layer piece gives an empty list and 0, unlike the methods below that answer 1 for
  // it.
  for (int i = 0; piece && i < piece->GetShapeCount(); ++i) out.AddUnique(piece->GetShapeAt(i));
  return out.GetSize();
}

int CPatternData::GetLayerPieceShapeIds(int32_t pieceId, int32_t layer, CIntArray& out) const {
  out.RemoveAll();
  const CLayerPiece* piece = FindLayerPiece(pieceId, layer);
  for (int i = 0; piece && i < piece->GetShapeCount(); ++i)
    if (const CPieceElement* shape = piece->GetShapeAt(i)) out.Add(shape->m_elementNumber);
  return out.GetSize();
}

int CPatternData::GetLayerPieceBounds(int32_t pieceId, int32_t layer, CBoundBox& out) const {
  CLayerPiece* piece = FindLayerPiece(pieceId, layer);
  if (!piece) return 1;
  // The stored box is worked out again first, so the call changes the layer piece although this
  // method is const. When the piece is missing, out is not touched.
  piece->RecalcBoundingBox();
  out = piece->GetBox();
  return 0;
}

int CPatternData::GetPieceGroup(int32_t pieceId, int32_t layer, CShapeGroup& out) const {
  const CLayerPiece* piece = FindLayerPiece(pieceId, layer);
  if (!piece) return 1;
  piece->ToShapeGroup(out);
  // The group's name is looked up in the piece table once the group is filled. The outcome of that
  // lookup does not affect the answer.
  m_pieceTable.GetPieceName(pieceId, out.m_name);
  return 0;
}

int CPatternData::GetPieceAttributes(int32_t pieceId, int32_t layer, uint8_t* out) const {
  // Zeroed before the search, so out must have room for kPieceInfoSize bytes even when the layer
  // piece is missing.
  std::memset(out, 0, CLayerPiece::kPieceInfoSize);
  const CLayerPiece* piece = FindLayerPiece(pieceId, layer);
  if (!piece) return 1;
  piece->GetPieceInfo(out);
  return 0;
}

int CPatternData::GetLayerPieceIdList(int32_t pieceId, int32_t layer, int which, CIntArray& out) const {
  const CLayerPiece* piece = FindLayerPiece(pieceId, layer);
  if (!piece) return 1;
  piece->GetIdList(which, out);
  return 0;
}

int CPatternData::GetLayerPieceTotal() const {
  int total = 0;
  // A piece present on three layers counts three times here.
  for (const auto& layer : m_layers) total += layer->GetPieceCount();
  return total;
}

int CPatternData::CountPieceLayers(int32_t pieceId) const {
  int count = 0;
  for (const auto& layer : m_layers)
    if (layer->FindPiece(pieceId)) ++count;
  return count;
}

// Counts instances by looking into each element, without building the list that GetPieceElements
// fills.
int CPatternData::CountPieceElements(int32_t pieceId) const {
  int count = 0;
  for (const auto& element : m_elements)
    if (element->FindInstance(pieceId)) ++count;
  return count;
}
