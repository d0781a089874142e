/*
 * Ties a marker's styles and layers together and answers questions that span both. Layers are
 * reached by 0-based index, but the current layer is kept as a 1-based number. Undo, redo and step
 * calls are passed to the current layer, so each layer has its own history. LinkPieces connects
 * placed pieces to the style pieces they came from, and needs both styles and layers to be filled
 * first.
 */
#include "marker/MarkerFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StylePiece.h"
#include "pattern/Shape.h"

CMarkerFile::~CMarkerFile() {
  m_styles.DeleteAll();
  m_layers.DeleteAll();
}

void CMarkerFile::Reset() {
  m_styles.DeleteAll();
  m_layers.DeleteAll();
  m_lastSerialNumber = 0;
  // Pair numbers come from the loaded pieces; the next marker starts from its own.
  m_highestPairNumber = 0;
  m_currentStyle = 0;
  m_currentLayer = 1;
}

// Unlike Reset, this keeps the layer objects and empties each one, so CreateLayers is not needed
// afterwards.
void CMarkerFile::Clear() {
  m_styles.DeleteAll();
  for (int i = 0; i < kMaxLayers; ++i)
    if (CMarkerLayer* layer = GetLayer(i)) layer->Clear();
  m_lastSerialNumber = 0;
  m_highestPairNumber = 0;
  m_currentStyle = 0;
  m_currentLayer = 1;
}

// Replaces the existing layers, so pointers to them become invalid. Numbers run from 1, which puts
// layer n at index n - 1. GetLayer reaches only indices below kMaxLayers.
void CMarkerFile::CreateLayers(int count, float width, float length) {
  m_layers.DeleteAll();
  for (int i = 1; i <= count; ++i) {
    auto layer = std::make_unique<CMarkerLayer>();
    layer->SetOwner(this);
    layer->SetLayerNumber(i);
    layer->SetInUse(0);
    layer->SetWidth(width);
    layer->SetLength(length);
    layer->SetBedCount(1);
    m_layers.Add(std::move(layer));
  }
}

int CMarkerFile::AddStyle(std::unique_ptr<CMarkerStyle> style) {
  if (style == nullptr) return -1;
  CMarkerStyle* added = style.get();
  const int at = m_styles.Add(std::move(style));
  // The list may answer the index of a style other than the one passed in. Comparing addresses,
  // without touching the object, makes sure that only a style really stored gets this owner.
  if (m_styles.GetAt(at) == added) added->SetOwner(this);
  return at;
}

const char* CMarkerFile::GetHeaderText(int which) const {
  switch (which) {
    case 1: return m_header1;
    case 2: return m_header2;
    case 3: return m_header3;
    default: return nullptr;
  }
}

void CMarkerFile::SetHeaderText(int which, const char* text) {
  char* field = const_cast<char*>(GetHeaderText(which));
  if (field == nullptr) return;
  // Headers 1 and 3 share one size; header 2 has its own.
  const size_t size = which == 2 ? kHeader2Size : kHeader1Size;
  // Zeroing the whole field and copying at most size - 1 characters keeps a final zero, which
  // strncpy does not add to a text that is too long. A null text leaves the field blank.
  std::memset(field, 0, size);
  if (text) std::strncpy(field, text, size - 1);
}

CMarkerLayer* CMarkerFile::GetLayer(int index) const {
  return index >= 0 && index < kMaxLayers ? m_layers.GetAt(index) : nullptr;
}

void CMarkerFile::SetCurrentLayerNumber(int32_t n) {
  if (n >= 1 && n <= kMaxLayers) m_currentLayer = n;
}

// Here i counts only the layers in use. With indices 0 and 2 in use, i = 1 gives the layer at
// index 2; if CreateLayers numbered it, FindUsedLayerIndex(3) leads back to 1.
CMarkerLayer* CMarkerFile::GetUsedLayer(int i) const {
  std::vector<int> used;
  m_layers.GetUsedIndices(used);
  return i >= 0 && i < static_cast<int>(used.size()) ? m_layers.GetAt(used[static_cast<size_t>(i)]) : nullptr;
}

int32_t CMarkerFile::GetUsedLayerNumber(int i) const {
  const CMarkerLayer* layer = GetUsedLayer(i);
  return layer ? layer->GetLayerNumber() : -1;
}

int CMarkerFile::FindUsedLayerIndex(int32_t number) const {
  // GetUsedLayerNumber answers -1 for no layer, so passing that result on gives -1 again.
  if (number < 0) return -1;
  std::vector<int> used;
  m_layers.GetUsedIndices(used);
  for (size_t i = 0; i < used.size(); ++i)
    if (m_layers.GetAt(used[i])->GetLayerNumber() == number) return static_cast<int>(i);
  return -1;
}

bool CMarkerFile::HasPieces() const {
  std::vector<int> with;
  return m_layers.GetIndicesWithPieces(with) > 0;
}

int CMarkerFile::ClearAllHistory() {
  for (int i = 0; i < GetLayerCount(); ++i)
    if (CMarkerLayer* layer = m_layers.GetAt(i)) layer->ClearHistory();
  return GetLayerCount();
}

// This and the next three calls answer 1 when there is no current layer; otherwise the layer's own
// result is passed through.
int CMarkerFile::CancelPending() {
  CMarkerLayer* layer = GetCurrentLayer();
  return layer ? layer->CancelPending() : 1;
}
int CMarkerFile::CommitStep() {
  CMarkerLayer* layer = GetCurrentLayer();
  return layer ? layer->CommitStep() : 1;
}
int CMarkerFile::Undo() {
  CMarkerLayer* layer = GetCurrentLayer();
  return layer ? layer->Undo() : 1;
}
int CMarkerFile::Redo() {
  CMarkerLayer* layer = GetCurrentLayer();
  return layer ? layer->Redo() : 1;
}
bool CMarkerFile::CanUndo() const {
  const CMarkerLayer* layer = GetCurrentLayer();
  return layer && layer->CanUndo();
}
bool CMarkerFile::CanRedo() const {
  const CMarkerLayer* layer = GetCurrentLayer();
  return layer && layer->CanRedo();
}

// Mode 1 looks at used pieces only, mode 0 at unused ones only, any other mode at both. An unknown
// style gives -1, while a style with no matching piece gives 0.
int32_t CMarkerFile::GetMaxPieceNumber(int32_t styleNumber, int mode) const {
  const CMarkerStyle* style = FindStyle(styleNumber);
  if (style == nullptr) return -1;
  int32_t highest = 0;
  for (int i = 0; i < style->GetPieceCount(); ++i) {
    const CStylePiece* p = style->GetPiece(i);
    if (p == nullptr || (mode == 1 && !p->IsUsed()) || (mode == 0 && p->IsUsed())) continue;
    highest = std::max(highest, p->GetPieceNumber());
  }
  return highest;
}

// Answers -1 without a current layer or style, with the three lists emptied. It answers 0 when the
// layer has no used style pieces, though sizes may already hold records by then, so test the lists
// and not just the result.
int CMarkerFile::CollectSizeCounts(CSizeCountArray& sizes, CStylePieceList& used,
                                   CStylePieceList& distinct) const {
  sizes.RemoveAll();
  used.RemoveAll();
  distinct.RemoveAll();
  const CMarkerStyle* style = GetCurrentStyle();
  if (GetCurrentLayer() == nullptr || style == nullptr) return -1;
  for (int s = 1; s <= style->GetSizeCount(); ++s) {
    int32_t counts[2];
    style->CountSets(m_currentLayer, s, counts);
    CString name;
    // A size is recorded only if at least one of its two set counts is above 0 and its name can be
    // fetched.
    if ((counts[0] > 0 || counts[1] > 0) && style->GetSizeName(s, name) == 0) {
      SizeCountRecord record;
      record.sizeNumber = s;
      record.firstCount = counts[0];
      record.secondCount = counts[1];
      record.SetName(name.GetString());
      sizes.Add(record);
    }
  }
  CStylePieceList inLayer;
  if (style->SelectPieces(CStylePiece::kByLayer, m_currentLayer, inLayer, 0, 1) == 0) return 0;
  for (int i = 0; i < inLayer.GetCount(); ++i)
    if (inLayer.GetAt(i)->IsUsed()) used.Add(inLayer.GetAt(i));
  if (used.GetCount() == 0) return 0;
  for (int i = 0; i < used.GetCount(); ++i) {
    CStylePiece* p = used.GetAt(i);
    bool seen = false;
    for (int j = 0; j < distinct.GetCount() && !seen; ++j)
      seen = distinct.GetAt(j)->GetPieceNumber() == p->GetPieceNumber();
    // Keeps the first piece of each piece number: numbers 4, 4, 7 leave the first 4 and the 7.
    if (!seen) distinct.Add(p);
  }
  return static_cast<int>(sizes.GetSize());
}

namespace {

// A style's used pieces of its own style number, looked up by id and by piece and
// size number; the first in list order wins, as a scan of the list would find.
struct StylePieceLookup {
  std::unordered_map<int32_t, CStylePiece*> byId;
  std::unordered_map<uint64_t, CStylePiece*> byPieceAndSize;

  static uint64_t KeyOf(int32_t piece, int32_t size) {
    // The piece number fills the upper 32 bits and the size the lower: piece 3, size 2 gives
    // 12884901890. Going through uint32_t stops a negative size from spreading its sign into the
    // piece half.
    return uint64_t(uint32_t(piece)) << 32 | uint32_t(size);
  }
  explicit StylePieceLookup(const CMarkerStyle& style, int32_t styleNumber) {
    for (int i = 0; i < style.GetPieceCount(); ++i) {
      CStylePiece* p = style.GetPiece(i);
      if (p == nullptr || p->MatchesCriterion(CStylePiece::kByStyle, styleNumber) != 1) continue;
      // emplace does not overwrite, which is what keeps the first match. A piece with an id below
      // 1 can be found only by piece and size.
      if (p->GetId() >= 1) byId.emplace(p->GetId(), p);
      byPieceAndSize.emplace(KeyOf(p->GetPieceNumber(), p->GetSizeNumber()), p);
    }
  }
  CStylePiece* Find(const CPlacedPiece& piece) const {
    // A piece with a pair number is looked up by id alone; if that fails, there is no second try
    // by piece and size.
    if (piece.GetPairNumber() != 0) {
      const auto it = byId.find(piece.GetStylePieceId());
      return it == byId.end() ? nullptr : it->second;
    }
    const CPieceKey& key = piece.GetKey();
    const auto it = byPieceAndSize.find(KeyOf(key.GetPieceNumber(), key.GetSizeNumber()));
    return it == byPieceAndSize.end() ? nullptr : it->second;
  }
};

}  // namespace

// A piece whose style or style piece is not found keeps the link it had. The lookups hold raw
// pointers, so styles must not change while this runs.
void CMarkerFile::LinkPieces() {
  // Built once per style number met, so linking is linear in the pieces.
  std::unordered_map<int32_t, std::unique_ptr<StylePieceLookup>> lookups;
  for (int i = 0; i < kMaxLayers; ++i) {
    CMarkerLayer* layer = GetLayer(i);
    if (layer == nullptr) continue;
    const CPlacedPieceList& pieces = layer->GetPieces();
    for (int j = 0; j < pieces.GetCount(); ++j) {
      CPlacedPiece* piece = pieces.GetAt(j);
      if (piece == nullptr) continue;
      const int32_t number = piece->GetKey().GetStyleNumber();
      const CMarkerStyle* style = FindStyle(number);
      if (style == nullptr) continue;
      // Indexing creates an empty slot for a new style number, which the next line fills; later
      // pieces of that style reuse it.
      std::unique_ptr<StylePieceLookup>& lookup = lookups[number];
      if (!lookup) lookup = std::make_unique<StylePieceLookup>(*style, number);
      CStylePiece* target = lookup->Find(*piece);
      if (target == nullptr) continue;
      piece->SetStylePiece(target);
      // Only linked pieces count, and the value only rises: linked pairs 3, 0 and 8 raise it from
      // 0 to 8. Reset and Clear are what bring it back to 0.
      m_highestPairNumber = std::max(m_highestPairNumber, piece->GetPairNumber());
    }
  }
}

int CMarkerFile::SelectPieces(int criterion, int32_t value, CPlacedPieceList& list, int matching) const {
  list.RemoveAll();
  // Each layer's result goes through this second list, so that the matches of all layers add up in
  // the caller's list in layer order.
  CPlacedPieceList found;
  for (int i = 0; i < kMaxLayers; ++i)
    if (const CMarkerLayer* layer = GetLayer(i)) {
      CLayerQueries(*layer).SelectPieces(criterion, value, found, matching);
      list.AddAll(found);
    }
  return list.GetCount();
}

void CMarkerFile::RebuildAllMatchRecords() {
  for (int i = 0; i < kMaxLayers; ++i)
    if (CMarkerLayer* layer = GetLayer(i)) layer->RebuildMatchRecords();
}
