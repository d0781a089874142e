/*
 * Keeps a style's names, set lists and template pieces, applies the undo actions on them, and
 * holds a document's styles and layers in two owning lists. Set lists sit in one array per layer,
 * where entry i belongs to size i + 1; GetSetList turns the callers' 1-based layer and size into
 * that place, and the queries for a single size go through it. Pieces belong to m_pieces, except
 * that an add-piece action owns its piece while it is out of the style. Which cut pieces are saved
 * depends on the owner file's layers, so the owner must be set before SelectPiecesToSave.
 */
#include "marker/MarkerStyle.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StylePiece.h"
#include "pattern/Shape.h"

// ---- CSetFlagList

int32_t CSetFlagList::GetFlag(int set) const {
  if (set < 1 || set > m_count) return -1;
  return m_flags[static_cast<size_t>(set - 1)];
}

// No length is passed: `out` must have room for as many values as the flag array holds.
void CSetFlagList::GetFlags(int32_t* out) const {
  if (out) std::copy(m_flags.begin(), m_flags.end(), out);
}

// A count of 0 or less is stored as given while the flag array becomes empty, so a list can have
// the count -1 and no flags. With a positive count, `values` must be null or hold at least that
// many entries.
void CSetFlagList::SetFlags(int32_t count, const int32_t* values) {
  m_count = count;
  m_flags.assign(count > 0 ? static_cast<size_t>(count) : 0, 0);
  if (values && count > 0) std::copy(values, values + count, m_flags.begin());
}

void CSetFlagList::CopyFrom(const CSetFlagList& other) {
  m_count = other.m_count;
  m_flags = other.m_flags;
}

// Flags other than 0 and 1 fall in neither number, whereas CountSets puts each non-zero flag in
// its second one.
void CSetFlagList::CountByFlag(int32_t* normal, int32_t* reversed) const {
  *normal = static_cast<int32_t>(std::count(m_flags.begin(), m_flags.end(), 0));
  *reversed = static_cast<int32_t>(std::count(m_flags.begin(), m_flags.end(), 1));
}

// `times` must not be negative, since the cast to size_t would make a huge length of it; AddSets
// refuses such values beforehand. The count is taken from the array afterwards, so it agrees with
// the flags whatever it was before.
void CSetFlagList::Append(int32_t flag, int32_t times) {
  m_flags.insert(m_flags.end(), static_cast<size_t>(times), flag);
  m_count = static_cast<int32_t>(m_flags.size());
}

void CSetFlagList::Swap(CSetFlagList& other) {
  std::swap(m_count, other.m_count);
  m_flags.swap(other.m_flags);
}

// ---- CMarkerStyle

CMarkerStyle::CMarkerStyle() = default;
CMarkerStyle::~CMarkerStyle() { Clear(); }

// The style number, path, name, notch cut, option and owner stay as they are.
void CMarkerStyle::Clear() {
  m_pieces.DeleteAll();
  for (int layer = 1; layer <= kLayers; ++layer) DeleteSetLists(layer);
  m_sizeNames.clear();
}

void CMarkerStyle::DeleteSetLists(int layer) { m_setLists[layer - 1].clear(); }

void CMarkerStyle::CopyFrom(const CMarkerStyle& other) {
  // Must come before Clear(), which would otherwise empty the source of a self-copy.
  if (&other == this) return;
  // The owner is not taken over from the other style; this one keeps its own. Set lists and pieces
  // are copied into new objects, so each style deletes its own.
  Clear();
  m_styleNumber = other.m_styleNumber;
  m_changed = other.m_changed;
  std::memcpy(m_path, other.m_path, sizeof m_path);
  std::memcpy(m_name, other.m_name, sizeof m_name);
  m_notchCut = other.m_notchCut;
  m_option = other.m_option;
  m_sizeNames = other.m_sizeNames;
  for (int i = 0; i < kLayers; ++i) {
    for (const auto& list : other.m_setLists[i]) {
      if (list == nullptr) continue;
      auto copy = std::make_unique<CSetFlagList>();
      copy->CopyFrom(*list);
      m_setLists[i].push_back(std::move(copy));
    }
  }
  for (int i = 0; i < other.GetPieceCount(); ++i) {
    const CStylePiece* piece = other.GetPiece(i);
    if (piece == nullptr) continue;
    auto copy = std::make_unique<CStylePiece>();
    copy->CopyFrom(*piece);
    m_pieces.Adopt(std::move(copy));
  }
}

void CMarkerStyle::GetFilePath(char out[kPathSize]) const { std::memcpy(out, m_path, kPathSize); }

void CMarkerStyle::SetFilePath(const char* text) {
  std::memset(m_path, 0, sizeof m_path);
  // At most 255 characters go into the zeroed 256-byte buffer, so the last byte stays NUL even for
  // a longer path.
  if (text) std::strncpy(m_path, text, kPathSize - 1);
}

void CMarkerStyle::GetStyleName(char out[kNameSize]) const { std::memcpy(out, m_name, kNameSize); }

void CMarkerStyle::SetStyleName(const char* text) {
  std::memset(m_name, 0, sizeof m_name);
  if (text) std::strncpy(m_name, text, kNameSize - 1);
}

void CMarkerStyle::SetNotchCut(int16_t v) {
  if (v == 0 || v == 1) m_notchCut = v;
}

int CMarkerStyle::GetSizeName(int size, CString& out) const {
  // Emptied first, so the caller gets no stale name when the size is out of range.
  out = "";
  if (size < 1 || size > GetSizeCount()) return 1;
  out = m_sizeNames[static_cast<size_t>(size - 1)];
  return 0;
}

int CMarkerStyle::GetSizeNames(std::vector<CString>& out) const {
  out = m_sizeNames;
  return GetSizeCount();
}

int CMarkerStyle::SetSizeNames(const std::vector<CString>& names) {
  m_sizeNames = names;
  return GetSizeCount();
}

// The comparison minds case, and a null text looks for an empty name. Since an absent name answers
// the size count, test the result against GetSizeCount(), not against -1.
int CMarkerStyle::FindSizeName(const char* text) const {
  for (int i = 0; i < GetSizeCount(); ++i)
    if (std::strcmp(m_sizeNames[static_cast<size_t>(i)].GetString(), text ? text : "") == 0) return i;
  return GetSizeCount();
}

int CMarkerStyle::AddPiece(std::unique_ptr<CStylePiece> piece) { return m_pieces.Adopt(std::move(piece)); }
std::unique_ptr<CStylePiece> CMarkerStyle::RemovePiece(CStylePiece* piece) { return m_pieces.Release(piece); }

CStylePiece* CMarkerStyle::NewPiece() {
  auto owned = std::make_unique<CStylePiece>();
  // Taken before the move below empties `owned`. The style keeps ownership; the caller only
  // borrows the pointer.
  CStylePiece* piece = owned.get();
  m_pieces.Adopt(std::move(owned));
  // Unlike AddPiece, this marks the style as modified.
  m_changed = 1;
  return piece;
}

int CMarkerStyle::SelectPieces(int criterion, int32_t value, CStylePieceList& out, int kindFilter,
                               int matching) const {
  return m_pieces.Select(criterion, value, out, kindFilter, matching);
}

CStylePiece* CMarkerStyle::FindPieceByKey(const CPieceKey& key) const {
  for (int i = 0; i < GetPieceCount(); ++i) {
    CStylePiece* p = GetPiece(i);
    if (p && p->GetParentId() < 1 &&
        p->GetKey().Matches(key, CPieceKey::kStyle | CPieceKey::kPiece | CPieceKey::kSize))
      return p;
  }
  return nullptr;
}

int CMarkerStyle::FindPiecesByPieceAndSize(const CPieceKey& key, CStylePieceList& out) const {
  return m_pieces.SelectByKey(key, out);
}

namespace {
// True when a placed piece made from the style piece `id`, or cut from one, is placed
// in the layer.
bool PlacedIn(const CPlacedPieceList& pieces, int32_t id) {
  CPlacedPieceList found;
  pieces.SelectWithDescendants(id, found);
  for (int i = 0; i < found.GetCount(); ++i)
    if (found.GetAt(i) && found.GetAt(i)->IsPlaced()) return true;
  return false;
}
}  // namespace

// Level 0 pieces are kept outright. A piece of a higher level is kept only when a layer of the
// owner has a placed piece made from it or from its partner, so without an owner only level 0
// pieces are selected. Partners are added together, and the Contains test then passes over the
// second one when the loop reaches it.
int CMarkerStyle::SelectPiecesToSave(CStylePieceList& out) const {
  out.RemoveAll();
  for (int i = 0; i < GetPieceCount(); ++i) {
    CStylePiece* p = GetPiece(i);
    if (p == nullptr || out.Contains(p)) continue;
    if (p->GetLevel() == 0) {
      out.Add(p);
      continue;
    }
    if (p->GetLevel() < 0 || m_owner == nullptr) continue;
    CStylePiece* partner = m_pieces.FindPartner(p);
    bool used = false;
    // n counts layers from 1 while GetLayer takes an index from 0. The search ends at the first
    // layer with a placed piece.
    for (int n = 1; n <= kLayers && !used; ++n) {
      if (const CMarkerLayer* layer = m_owner->GetLayer(n - 1)) used = PlacedIn(layer->GetPieces(), p->GetId());
    }
    // Use of the partner counts as well, but it is looked for only among the pieces Select picks
    // by the layer's own number, not in the whole layer as for the piece itself.
    if (!used && partner) {
      for (int n = 1; n <= kLayers && !used; ++n) {
        const CMarkerLayer* layer = m_owner->GetLayer(n - 1);
        if (layer == nullptr) continue;
        CPlacedPieceList inLayer;
        layer->GetPieces().Select(5, layer->GetLayerNumber(), inLayer, 1);
        used = PlacedIn(inLayer, partner->GetId());
      }
    }
    if (used) {
      out.Add(p);
      out.Add(partner);
    }
  }
  return out.GetCount();
}

// ---- set lists

CSetFlagList* CMarkerStyle::GetSetList(int layer, int size) const {
  // Size 3 is entry 2 and needs at least three lists in the layer. The range check on the layer
  // guards the array access below.
  if (!InLayerRange(layer) || size < 1) return nullptr;
  const auto& lists = m_setLists[layer - 1];
  return static_cast<size_t>(size) <= lists.size() ? lists[static_cast<size_t>(size - 1)].get() : nullptr;
}

int32_t CMarkerStyle::GetSetCount(int layer, int size) const {
  const CSetFlagList* list = GetSetList(layer, size);
  return list ? list->GetCount() : 0;
}

// A list with a count of 0 still counts as present; a missing list or a negative count does not.
bool CMarkerStyle::HasSetList(int layer, int size) const {
  const CSetFlagList* list = GetSetList(layer, size);
  return list && list->GetCount() >= 0;
}

int CMarkerStyle::CountSets(int layer, int size, int32_t counts[2]) const {
  // Cleared before the check, so the caller reads 0 and 0 even when the answer is 1. Flags 0, 1, 0
  // give 2 and 1.
  counts[0] = counts[1] = 0;
  const CSetFlagList* list = GetSetList(layer, size);
  if (list == nullptr || list->GetCount() < 0) return 1;
  for (int32_t flag : list->GetFlagArray()) ++counts[flag == 0 ? 0 : 1];
  return 0;
}

int32_t CMarkerStyle::GetSetFlag(int layer, int size, int set) const {
  const CSetFlagList* list = GetSetList(layer, size);
  return list ? list->GetFlag(set) : -1;
}

int CMarkerStyle::GetSetFlags(int layer, int size, int32_t* out) const {
  const CSetFlagList* list = GetSetList(layer, size);
  if (list == nullptr) return 1;
  list->GetFlags(out);
  return 0;
}

int32_t CMarkerStyle::FindSetOfValue(int layer, int size, int32_t value) const {
  const CSetFlagList* list = GetSetList(layer, size);
  // A list with a negative count is treated like a missing one.
  if (list == nullptr || list->GetCount() < 0) return -2;
  // Goes from the last set down: with flags 0, 1, 0 the value 0 answers 3.
  for (int32_t k = list->GetCount(); k >= 1; --k)
    if (list->GetFlag(k) == value) return k;
  return -1;
}

// Answers the set count only when some style piece of the size has a quantity above 0 in the
// layer. Otherwise the result is 0, even if the set list holds sets.
int32_t CMarkerStyle::GetSetCountIfPlaced(int layer, int size) const {
  CStylePieceList ofSize;
  m_pieces.Select(CStylePiece::kBySize, size, ofSize, 0, 1);
  for (int i = 0; i < ofSize.GetCount(); ++i) {
    int32_t first = 0, second = 0;
    ofSize.GetAt(i)->GetLayerQuantity(layer, &second, &first);
    if (first > 0 || second > 0) return GetSetCount(layer, size);
  }
  return 0;
}

int32_t CMarkerStyle::GetLayerSetTotal(int layer) const {
  if (!InLayerRange(layer)) return 0;
  int32_t total = 0;
  for (const auto& list : m_setLists[layer - 1])
    if (list) total += list->GetCount();
  return total;
}

int CMarkerStyle::GetLayerSetListCount(int layer) const {
  return InLayerRange(layer) ? static_cast<int>(m_setLists[layer - 1].size()) : 0;
}

void CMarkerStyle::GetSetCountsOfLayer(int layer, std::vector<std::pair<int32_t, int32_t>>& out) const {
  out.clear();
  if (!InLayerRange(layer)) return;
  for (const auto& list : m_setLists[layer - 1]) {
    // A null entry still yields a record of 0 and 0, so record i stays matched to size i + 1.
    std::pair<int32_t, int32_t> record{0, 0};
    if (list) list->CountByFlag(&record.first, &record.second);
    out.push_back(record);
  }
}

// Extends an existing list only: when the layer has none for the size, nothing is created and the
// answer is 1.
int CMarkerStyle::AddSets(int layer, int size, int32_t flag, int32_t times) {
  CSetFlagList* list = GetSetList(layer, size);
  if (times <= 0 || list == nullptr) return 1;
  // A negative count means no sets yet; the appended ones are the first.
  if (list->GetCount() < 0) list->SetFlags(0, nullptr);
  list->Append(flag, times);
  return 0;
}

// Replaces the layer's lists with one per size name, so the size names must be set first. `flags`
// holds `stride` values per size: with a stride of 10, size 3 (i = 2) starts at flags + 20. Null
// `counts` gives each size an empty list.
int CMarkerStyle::SetLayerSets(int layer, const int32_t* counts, int stride, const int32_t* flags) {
  if (!InLayerRange(layer)) return 1;
  DeleteSetLists(layer);
  for (int i = 0; i < GetSizeCount(); ++i) {
    auto list = std::make_unique<CSetFlagList>();
    list->SetFlags(counts ? counts[i] : 0, flags ? flags + static_cast<ptrdiff_t>(i) * stride : nullptr);
    m_setLists[layer - 1].push_back(std::move(list));
  }
  return 0;
}

// A list's size follows from its position, so lists must be appended in size order, starting with
// size 1.
int CMarkerStyle::AppendSetList(int layer, std::unique_ptr<CSetFlagList> list) {
  if (!InLayerRange(layer) || list == nullptr) return 1;
  m_setLists[layer - 1].push_back(std::move(list));
  return 0;
}

// ---- style actions

CStyleAddPieceAction::CStyleAddPieceAction(std::unique_ptr<CStylePiece> piece)
    : CStyleAction(MarkerActionTypes::kStyleAddPiece), m_piece(std::move(piece)) {
  // The key is copied because the action gives its piece away on redo; Undo finds the piece in the
  // style by this key.
  if (m_piece) m_key.CopyFrom(m_piece->GetKey());
}

CStyleAddPieceAction::~CStyleAddPieceAction() = default;

CStyleSetFlagsAction::CStyleSetFlagsAction(int32_t layer, int32_t size, int32_t count, const int32_t* flags)
    : CStyleAction(MarkerActionTypes::kStyleSetFlags), m_layer(layer), m_size(size) {
  m_flags.SetFlags(count, flags);
}

void CMarkerStyle::Redo(CStyleAction* action) {
  if (auto* add = dynamic_cast<CStyleAddPieceAction*>(action); add && add->GetType() == MarkerActionTypes::kStyleAddPiece) {
    // A piece the style holds already is not taken in twice; the style stays its owner.
    if (add->m_piece) m_pieces.Adopt(std::move(add->m_piece));
    return;
  }
  Undo(action);  // type 64 is its own inverse; 62 and 63 do nothing here
}

void CMarkerStyle::Undo(CStyleAction* action) {
  if (auto* add = dynamic_cast<CStyleAddPieceAction*>(action); add && add->GetType() == MarkerActionTypes::kStyleAddPiece) {
    if (add->m_piece) return;  // already out of the style
    // Release hands the same object back to the action, ready for the next redo. If no piece
    // matches the key, the action stays without one.
    if (CStylePiece* piece = m_pieces.FindByKey(add->m_key)) add->m_piece = m_pieces.Release(piece);
    return;
  }
  if (auto* flags = dynamic_cast<CStyleSetFlagsAction*>(action); flags && flags->GetType() == MarkerActionTypes::kStyleSetFlags) {
    CSetFlagList* list = GetSetList(flags->m_layer, flags->m_size);
    // The swap leaves the old flags in the action, so one operation serves both directions: with
    // 0, 0 in the list and 1, 0 in the action, one call trades them and the next trades them back.
    // A negative count in the action changes nothing.
    if (list && flags->m_flags.GetCount() >= 0) list->Swap(flags->m_flags);
  }
}

// ---- CMarkerStyleList

CMarkerStyleList::~CMarkerStyleList() = default;

CMarkerStyle* CMarkerStyleList::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_styles[static_cast<size_t>(index)].get() : nullptr;
}

int CMarkerStyleList::Add(std::unique_ptr<CMarkerStyle> style) {
  if (style == nullptr) return -1;
  // The number must be set before the style is added: two styles still at the default 0 count as
  // the same one. The style passed in is then destroyed, so a raw pointer to it must not be used
  // after the call.
  const int at = IndexOfNumber(style->GetStyleNumber());
  if (at >= 0) return at;
  m_styles.push_back(std::move(style));
  return GetCount() - 1;
}

// An unknown number becomes index -1, which GetAt answers with null.
CMarkerStyle* CMarkerStyleList::FindByNumber(int32_t number) const { return GetAt(IndexOfNumber(number)); }

int CMarkerStyleList::IndexOfNumber(int32_t number) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_styles[static_cast<size_t>(i)] && m_styles[static_cast<size_t>(i)]->GetStyleNumber() == number) return i;
  return -1;
}

int CMarkerStyleList::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return 0;
  m_styles.erase(m_styles.begin() + index);
  return 1;
}

// Goes by style number, not by address. If `style` is the list's own object, the pointer is dead
// afterwards.
int CMarkerStyleList::Remove(const CMarkerStyle* style) {
  return style ? RemoveAt(IndexOfNumber(style->GetStyleNumber())) : 0;
}

void CMarkerStyleList::DeleteAll() { m_styles.clear(); }

// ---- CMarkerLayerList

CMarkerLayerList::CMarkerLayerList() = default;
CMarkerLayerList::~CMarkerLayerList() = default;

CMarkerLayer* CMarkerLayerList::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_layers[static_cast<size_t>(index)].get() : nullptr;
}

int CMarkerLayerList::Add(std::unique_ptr<CMarkerLayer> layer) {
  // The limit is tested before the names, so a full list answers -1 even for a name it already
  // holds.
  if (layer == nullptr || GetCount() >= kMaxLayers) return -1;
  CString name;
  layer->GetName(name);
  if (!name.IsEmpty()) {
    for (int i = 0; i < GetCount(); ++i) {
      CString other;
      if (m_layers[static_cast<size_t>(i)] == nullptr) continue;
      m_layers[static_cast<size_t>(i)]->GetName(other);
      if (other.CompareNoCase(name) == 0) return i;
    }
  }
  // The number comes from the position, whatever the layer had before: the first layer becomes 1,
  // the next 2.
  layer->SetLayerNumber(GetCount() + 1);
  m_layers.push_back(std::move(layer));
  return GetCount() - 1;
}

// An empty name finds the first layer without a name. The answer counts from 1, unlike that of Add
// and IndexOfNumber.
int CMarkerLayerList::FindByName(const CString& name) const {
  for (int i = 0; i < GetCount(); ++i) {
    if (m_layers[static_cast<size_t>(i)] == nullptr) continue;
    CString other;
    m_layers[static_cast<size_t>(i)]->GetName(other);
    if (name.IsEmpty() ? other.IsEmpty() : other.CompareNoCase(name) == 0) return i + 1;
  }
  return -1;
}

int CMarkerLayerList::IndexOfNumber(int32_t number) const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_layers[static_cast<size_t>(i)] && m_layers[static_cast<size_t>(i)]->GetLayerNumber() == number) return i;
  return -1;
}

// Compares layer numbers, not addresses, so another layer object with the same number is found
// too.
int CMarkerLayerList::IndexOf(const CMarkerLayer* layer) const {
  return layer ? IndexOfNumber(layer->GetLayerNumber()) : -1;
}

// The indices count from 0 and rise in list order, which GetFirstUsed relies on when it takes the
// first one.
int CMarkerLayerList::GetUsedIndices(std::vector<int>& out) const {
  out.clear();
  for (int i = 0; i < GetCount(); ++i)
    if (m_layers[static_cast<size_t>(i)] && m_layers[static_cast<size_t>(i)]->IsInUse() == 1) out.push_back(i);
  return static_cast<int>(out.size());
}

int CMarkerLayerList::GetIndicesWithPieces(std::vector<int>& out) const {
  out.clear();
  for (int i = 0; i < GetCount(); ++i)
    if (m_layers[static_cast<size_t>(i)] && m_layers[static_cast<size_t>(i)]->GetPieceCount() > 0) out.push_back(i);
  return static_cast<int>(out.size());
}

int CMarkerLayerList::GetFirstUsed() const {
  std::vector<int> used;
  // Adding 1 leaves 0 free to mean none: a first used index of 0 answers 1.
  return GetUsedIndices(used) > 0 ? used[0] + 1 : 0;
}

void CMarkerLayerList::DeleteAll() { m_layers.clear(); }
