// The piece set-up grid's data: loading a style's per-layer values into the grid's
// copy, the column lists, and writing the copy back to the style pieces, the style's
// set lists and the marker layers.
#include "markersetup/PartSetGrid.h"

#include <algorithm>
#include <cmath>

#include "base/BoundBox.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/StylePiece.h"
#include "markerviews/MarkerGlobals.h"
#include "markerdialogs/FoldLineDlg.h"
#include "platform/ui/BitmapButton.h"

namespace {

// The fold line dialog over the piece's sizes.
void ShowFoldLineDialog(CWnd* parent, const CStylePieceList& pieces) {
  const CStylePiece* first = pieces.GetCount() > 0 ? pieces.GetAt(0) : nullptr;
  if (first == nullptr) return;
  CFoldLineDlg dlg(parent);
  dlg.SetPieces(pieces, *first);
  dlg.DoModal();
}

// The viewer is created at the first call, so it can be replaced at any time, and until then the
// fold line dialog is used.
PartSetPieceViewer& ViewerSlot() {
  static PartSetPieceViewer viewer = ShowFoldLineDialog;
  return viewer;
}

// Largest area first; pieces of equal area keep their order.
void SortColumnsByArea(CStylePieceList& list) {
  // The pointers are taken out and put back in the new order, which relies on RemoveAll leaving
  // the pieces themselves alive.
  std::vector<CStylePiece*> items;
  for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetAt(i));
  std::stable_sort(items.begin(), items.end(),
                   [](const CStylePiece* a, const CStylePiece* b) { return a->GetArea() > b->GetArea(); });
  list.RemoveAll();
  for (CStylePiece* p : items) list.Add(p);
}

}  // namespace

void SetPartSetPieceViewer(PartSetPieceViewer viewer) { ViewerSlot() = std::move(viewer); }
const PartSetPieceViewer& GetPartSetPieceViewer() { return ViewerSlot(); }

CPexaPartSetGrid::CPexaPartSetGrid() {
  m_images = LoadBitmapResource((std::to_string(kImageList) + ".bmp").c_str(), kImageWidth, ILC_MASK | ILC_COLOR24,
                                kImageMask);
  CreateSystemFontCopy(m_font, kFontHeight);
}

CPexaPartSetGrid::~CPexaPartSetGrid() {
  m_painter.AttachDC(nullptr);
  m_images.reset();
  m_sizeRecords.clear();
  m_layerRecords.clear();
  m_allPieces.RemoveAll();
  m_columns.RemoveAll();
}

void CPexaPartSetGrid::SetEdit(CEdit* edit) {
  m_edit = edit;
  // Only a CPartSetEdit gets the way back to the grid; another kind of edit is kept as a plain
  // control.
  if (auto* own = dynamic_cast<CPartSetEdit*>(edit)) own->SetGrid(this);
}

// ---- queries

int CPexaPartSetGrid::GetSizeCount() const { return m_sizeCount; }

// Layer and size count from 1 and have to be checked by the caller, as nothing is checked here.
// With 5 sizes, layer 2 and size 3 give 1 * 5 + 2 = 7; the set counts, two per state, then stand
// at 14 (normal) and 15 (reversed).
size_t CPexaPartSetGrid::StateIndex(int layer, int size) const {
  return static_cast<size_t>(layer - 1) * static_cast<size_t>(m_sizeCount) + static_cast<size_t>(size - 1);
}

// Anything out of range, or a grid with no style loaded, reads as 0 sets, so callers can add up
// without checks of their own.
int32_t CPexaPartSetGrid::GetSetCount(int layer, int size, int reversed) const {
  if (layer < 1 || layer > kLayers || size < 1 || size > m_sizeCount || m_setCounts.empty()) return 0;
  return m_setCounts[StateIndex(layer, size) * 2 + (reversed ? 1 : 0)];
}

void CPexaPartSetGrid::SetSetCount(int layer, int size, int reversed, int32_t value) {
  if (layer < 1 || layer > kLayers || size < 1 || size > m_sizeCount || m_setCounts.empty()) return;
  m_setCounts[StateIndex(layer, size) * 2 + (reversed ? 1 : 0)] = value;
}

// 1 means the size has sets in the layer and counts in the totals, 2 that it has none and is
// cleared by WriteBack; 0 is the answer for a layer or size that does not exist.
int16_t CPexaPartSetGrid::GetSizeState(int layer, int size) const {
  if (layer < 1 || layer > kLayers || size < 1 || size > m_sizeCount || m_sizeStates.empty()) return 0;
  return m_sizeStates[StateIndex(layer, size)];
}

// The index counts from 1, with 0 for an unknown number. It is the same for all sizes of a piece
// and forms the keys of both record maps, so m_pieceNumbers must not be reordered while records
// exist.
int CPexaPartSetGrid::PieceIndexOf(int32_t pieceNumber) const {
  for (size_t i = 0; i < m_pieceNumbers.size(); ++i)
    if (m_pieceNumbers[i] == pieceNumber) return static_cast<int>(i) + 1;
  return 0;
}

// The key is made from m_sizeCount and is unique only for sizes from 1 to that count: with 5
// sizes, piece 2 and size 3 give 1 * 5 + 2 = 7. Records made under another size count would be
// found under the wrong piece, so SetStyle clears them before it loads.
CPexaPartSetGrid::PieceSizeRecord* CPexaPartSetGrid::FindSizeRecord(int pieceIndex, int size) {
  if (pieceIndex < 1 || size < 1) return nullptr;
  auto it = m_sizeRecords.find((pieceIndex - 1) * m_sizeCount + (size - 1));
  return it == m_sizeRecords.end() ? nullptr : &it->second;
}

const CPexaPartSetGrid::PieceSizeRecord* CPexaPartSetGrid::FindSizeRecord(int pieceIndex, int size) const {
  return const_cast<CPexaPartSetGrid*>(this)->FindSizeRecord(pieceIndex, size);
}

CPexaPartSetGrid::PieceLayerRecord* CPexaPartSetGrid::FindLayerRecord(int pieceIndex, int layer) {
  if (pieceIndex < 1 || layer < 1 || layer > kLayers) return nullptr;
  auto it = m_layerRecords.find((pieceIndex - 1) * kLayers + (layer - 1));
  return it == m_layerRecords.end() ? nullptr : &it->second;
}

const CPexaPartSetGrid::PieceLayerRecord* CPexaPartSetGrid::FindLayerRecord(int pieceIndex, int layer) const {
  return const_cast<CPexaPartSetGrid*>(this)->FindLayerRecord(pieceIndex, layer);
}

// Goes over all style pieces, not just the listed columns. A piece present in several sizes adds
// its counts for this size once per style piece, so the result tells zero from not zero and is no
// number of pieces.
int CPexaPartSetGrid::SizeHasPieces(int layer, int size) const {
  if (GetSizeState(layer, size) != 1) return 0;
  int total = 0;
  for (int i = 0; i < m_allPieces.GetCount(); ++i) {
    const CStylePiece* p = m_allPieces.GetAt(i);
    if (p == nullptr) continue;
    if (const PieceSizeRecord* r = FindSizeRecord(PieceIndexOf(p->GetPieceNumber()), size))
      total += r->counts[layer - 1][0] + r->counts[layer - 1][1];
  }
  return total;
}

// Goes over the columns, which hold each piece number once, so this is the number of pieces in one
// set of the size on the current layer. Pieces left out by the list mode do not count.
int CPexaPartSetGrid::GetSizePieceCount(int size) const {
  if (m_style == nullptr || m_sizeStates.empty() || GetSizeState(m_layer, size) != 1) return 0;
  int total = 0;
  for (int i = 0; i < m_columns.GetCount(); ++i) {
    const CStylePiece* p = m_columns.GetAt(i);
    if (p == nullptr) continue;
    if (const PieceSizeRecord* r = FindSizeRecord(PieceIndexOf(p->GetPieceNumber()), size))
      total += r->counts[m_layer - 1][0] + r->counts[m_layer - 1][1];
  }
  return total;
}

void CPexaPartSetGrid::GetPieceTotals(int32_t pieceNumber, int& first, int& second) const {
  first = second = 0;
  const int index = PieceIndexOf(pieceNumber);
  if (index < 1 || m_layer < 1 || m_layer > kLayers) return;
  for (int s = 1; s <= m_sizeCount; ++s) {
    if (GetSizeState(m_layer, s) != 1) continue;
    const PieceSizeRecord* r = FindSizeRecord(index, s);
    if (r == nullptr) continue;
    // Both kinds of set hold the same pieces. With 2 normal and 1 reversed set, and counts of 2
    // and 1, the size adds 6 to first and 3 to second.
    const int sets = GetSetCount(m_layer, s, 0) + GetSetCount(m_layer, s, 1);
    first += sets * r->counts[m_layer - 1][0];
    second += sets * r->counts[m_layer - 1][1];
  }
}

// ---- loading

void CPexaPartSetGrid::FreeData() {
  m_columnMarks.clear();
  m_sizeMarks.clear();
  m_pieceNumbers.clear();
  m_setCounts.clear();
  m_sizeStates.clear();
  // With no sizes the queries answer 0 and both Apply methods return at once, so a freed grid
  // writes nothing back.
  m_sizeCount = 0;
  ResetView();
}

void CPexaPartSetGrid::ResetView() {
  m_hMax = m_hPos = m_vMax = m_vPos = 0;
  m_columnMarks.clear();
  m_extentHeight = m_extentWidth = 0;
  m_hit = Hit();
  // The edit is hidden without taking over its text, so an entry has to be committed before
  // anything that resets the view.
  if (m_editing && m_edit != nullptr && m_edit->GetSafeHwnd() != nullptr) m_edit->ShowWindow(SW_HIDE);
  m_editing = 0;
}

void CPexaPartSetGrid::CollectStylePieces() {
  m_allPieces.RemoveAll();
  if (m_style != nullptr) m_style->SelectPieces(CStylePiece::kByUsed, 0, m_allPieces, 1, 1);
}

// Whatever was changed for the previous style is dropped, so it has to be applied before this
// call. The order matters: the size count and the piece numbers come first because the record keys
// are built from them, then the set counts, from which the states follow, and the columns last, as
// they read the records.
void CPexaPartSetGrid::SetStyle(CMarkerStyle* style) {
  FreeData();
  m_allPieces.RemoveAll();
  m_columns.RemoveAll();
  m_sizeRecords.clear();
  m_layerRecords.clear();
  m_extentHeight = m_extentWidth = 0;
  m_style = style;
  if (style == nullptr || style->GetSizeCount() < 1 || GetMarkerFile()->GetLayerCount() == 0) {
    if (GetSafeHwnd() != nullptr) Invalidate();
    return;
  }
  m_sizeCount = style->GetSizeCount();
  CollectStylePieces();
  for (int i = 0; i < m_allPieces.GetCount(); ++i) {
    const CStylePiece* p = m_allPieces.GetAt(i);
    if (p != nullptr && PieceIndexOf(p->GetPieceNumber()) == 0) m_pieceNumbers.push_back(p->GetPieceNumber());
  }
  for (int i = 0; i < m_allPieces.GetCount(); ++i) {
    const CStylePiece* p = m_allPieces.GetAt(i);
    const int index = p != nullptr ? PieceIndexOf(p->GetPieceNumber()) : 0;
    if (index < 1) continue;
    for (int layer = 1; layer <= kLayers; ++layer) {
      PieceLayerRecord r;
      r.noTurn = p->GetLayerNoTurn(layer);
      r.noFlip = p->GetLayerNoFlip(layer);
      r.tilt = p->GetLayerTiltLimit(layer);
      int32_t mode = -1;
      p->GetLayerShrinkage(layer, &mode, &r.shrink[0], &r.shrink[1]);
      p->GetLayerRegionBox(layer, r.gaps);
      r.angle = p->GetLayerAngle(layer);
      // Kept per piece, not per size: where a piece has several sizes, the last one met gives the
      // values, and WriteBack hands them to all its sizes.
      m_layerRecords[(index - 1) * kLayers + (layer - 1)] = r;
    }
    const int size = p->GetSizeNumber();
    if (size < 1 || size > m_sizeCount) continue;
    PieceSizeRecord counts;
    for (int layer = 1; layer <= kLayers; ++layer)
      // The model gives the second count (side 2) first, then the first (side 1).
      p->GetLayerQuantity(layer, &counts.counts[layer - 1][1], &counts.counts[layer - 1][0]);
    m_sizeRecords[(index - 1) * m_sizeCount + (size - 1)] = counts;
  }
  m_setCounts.assign(static_cast<size_t>(kLayers) * static_cast<size_t>(m_sizeCount) * 2, 0);
  for (int layer = 1; layer <= kLayers; ++layer) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    style->GetSetCountsOfLayer(layer, pairs);
    // A layer with fewer pairs than sizes leaves the remaining sizes at 0 sets.
    for (int s = 1; s <= m_sizeCount && s <= static_cast<int>(pairs.size()); ++s) {
      SetSetCount(layer, s, 0, pairs[static_cast<size_t>(s - 1)].first);
      SetSetCount(layer, s, 1, pairs[static_cast<size_t>(s - 1)].second);
    }
  }
  m_sizeStates.assign(static_cast<size_t>(kLayers) * static_cast<size_t>(m_sizeCount), 2);
  for (int layer = 1; layer <= kLayers; ++layer)
    for (int s = 1; s <= m_sizeCount; ++s)
      if (GetSetCount(layer, s, 0) != 0 || GetSetCount(layer, s, 1) != 0) m_sizeStates[StateIndex(layer, s)] = 1;
  m_sizeMarks.assign(static_cast<size_t>(m_sizeCount), 0);
  if (m_listMode == 1) BuildColumnsWithQuantity();
  else BuildColumnsAll();
  SortColumnsByArea(m_columns);
  PrepareColumns();
  if (GetSafeHwnd() != nullptr) Invalidate();
}

void CPexaPartSetGrid::BuildColumnsAll() {
  m_columns.RemoveAll();
  std::vector<int32_t> added;
  for (int i = 0; i < m_allPieces.GetCount(); ++i) {
    CStylePiece* p = m_allPieces.GetAt(i);
    // The first style piece met stands for its number; its shape and area serve for the column
    // whatever other sizes there are.
    if (p == nullptr || std::find(added.begin(), added.end(), p->GetPieceNumber()) != added.end()) continue;
    added.push_back(p->GetPieceNumber());
    m_columns.Add(p);
  }
  SortColumnsByArea(m_columns);
}

// A piece stays when at least one of its sizes has a count on the current layer, even if that size
// has no sets. A layer out of range leaves no columns.
void CPexaPartSetGrid::BuildColumnsWithQuantity() {
  BuildColumnsAll();
  CStylePieceList kept;
  for (int i = 0; i < m_columns.GetCount(); ++i) {
    CStylePiece* candidate = m_columns.GetAt(i);
    const int index = PieceIndexOf(candidate->GetPieceNumber());
    if (index < 1 || m_layer < 1 || m_layer > kLayers) continue;
    CStylePieceList same;
    m_allPieces.Select(CStylePiece::kByPiece, candidate->GetPieceNumber(), same, 1, 1);
    bool counted = false;
    for (int k = 0; k < same.GetCount() && !counted; ++k) {
      const PieceSizeRecord* r = FindSizeRecord(index, same.GetAt(k)->GetSizeNumber());
      counted = r != nullptr && (r->counts[m_layer - 1][0] > 0 || r->counts[m_layer - 1][1] > 0);
    }
    if (counted) kept.Add(candidate);
  }
  m_columns.Copy(kept);
  SortColumnsByArea(m_columns);
}

// The largest height and the largest width are found separately and may come from different
// pieces, so together they give a box each of the column pieces fits into.
void CPexaPartSetGrid::ComputeExtents() {
  m_extentHeight = m_extentWidth = 0;
  for (int i = 0; i < m_columns.GetCount(); ++i) {
    CStylePiece* p = m_columns.GetAt(i);
    if (p == nullptr) continue;
    CBoundBox box;
    const PieceLayerRecord* r = FindLayerRecord(PieceIndexOf(p->GetPieceNumber()), m_layer);
    if (m_pictureMode == 1 && r != nullptr && std::fabs(r->angle) > 1) {
      // Turned as a copy, because the column points at the style's own piece, which must keep its
      // shape.
      CStylePiece turned;
      turned.CopyFrom(*p);
      turned.CShapeGroup::Rotate(r->angle, nullptr);
      turned.GetBoundingBox(box);
    } else {
      p->GetBoundingBox(box);
    }
    if (box.IsEmpty()) continue;
    m_extentHeight = std::max(m_extentHeight, box.ymax - box.ymin);
    m_extentWidth = std::max(m_extentWidth, box.xmax - box.xmin);
  }
}

void CPexaPartSetGrid::PrepareColumns() {
  // Without columns the extents and scroll ranges are left as they are, so callers that rebuild
  // the list call ResetView first to clear the old ones.
  if (m_columns.GetCount() == 0) return;
  m_columnMarks.assign(static_cast<size_t>(m_columns.GetCount()), 0);
  ComputeExtents();
  UpdateScrollRanges();
}

// ---- what is shown

void CPexaPartSetGrid::SetLayer(int layer) {
  m_layer = layer;
  // Layer numbers count from 1, the marker's own list from 0.
  m_layerValid = layer > 0 && GetMarkerFile()->GetLayer(layer - 1) != nullptr ? 1 : 0;
  if (m_listMode == 1) {
    BuildColumnsWithQuantity();
    ResetView();
    PrepareColumns();
  }
  std::fill(m_sizeMarks.begin(), m_sizeMarks.end(), int16_t{0});
  if (GetSafeHwnd() != nullptr) Invalidate();
}

void CPexaPartSetGrid::SetListMode(int mode) {
  if (mode == m_listMode) return;
  m_listMode = static_cast<int16_t>(mode);
  if (mode == 1) BuildColumnsWithQuantity();
  else BuildColumnsAll();
  // Has to stand between the rebuilding and PrepareColumns: it clears the marks and extents that
  // PrepareColumns then works out for the new list.
  ResetView();
  PrepareColumns();
  if (GetSafeHwnd() != nullptr) Invalidate();
}

void CPexaPartSetGrid::SetPictureMode(int mode) {
  if (mode == m_pictureMode) return;
  m_pictureMode = static_cast<int16_t>(mode);
  if (m_columns.GetCount() == 0) return;
  ComputeExtents();
  if (GetSafeHwnd() != nullptr) {
    CRect band = RegionRect(kColumnHeaders);
    InvalidateRect(&band);
  }
}

// ---- writing back

void CPexaPartSetGrid::WriteBack(bool toStyle) {
  // Comes before the pieces are written, as their quotas are multiplied from these set counts;
  // sets of a size without pieces must not reach the style or the marker layer.
  for (int layer = 1; layer <= kLayers; ++layer)
    for (int s = 1; s <= m_sizeCount; ++s)
      if (GetSizeState(layer, s) == 2 || SizeHasPieces(layer, s) == 0) {
        SetSetCount(layer, s, 0, 0);
        SetSetCount(layer, s, 1, 0);
      }
  for (int i = 0; i < m_allPieces.GetCount(); ++i) {
    CStylePiece* p = m_allPieces.GetAt(i);
    if (p == nullptr) continue;
    const int index = PieceIndexOf(p->GetPieceNumber()), size = p->GetSizeNumber();
    const PieceSizeRecord* counts = FindSizeRecord(index, size);
    if (index < 1 || counts == nullptr) continue;
    for (int layer = 1; layer <= kLayers; ++layer) {
      const PieceLayerRecord* r = FindLayerRecord(index, layer);
      if (r == nullptr) continue;
      p->SetLayerNoTurn(layer, r->noTurn);
      p->SetLayerNoFlip(layer, r->noFlip);
      p->SetLayerTiltLimit(layer, r->tilt);
      const bool shrinks = r->shrink[0] >= 0.01f || r->shrink[1] >= 0.01f;
      // For the style the flag is written even without shrinkage; for the pieces alone, a layer
      // with both values below 0.01 gets -1 instead.
      p->SetLayerShrinkage(layer, toStyle || shrinks ? m_shrinkFlag : -1, &r->shrink[0], &r->shrink[1]);
      p->SetLayerRegionBox(layer, r->gaps);
      p->SetLayerAngle(layer, r->angle);
      const int32_t first = counts->counts[layer - 1][0], second = counts->counts[layer - 1][1];
      // The second count goes first, in the same order as SetStyle reads them; changing one side
      // alone would swap the two at each load and write.
      p->SetLayerQuantity(layer, second, first);
      const int32_t normal = GetSetCount(layer, size, 0), reversed = GetSetCount(layer, size, 1);
      // Counts of 2 and 1 with 3 normal sets and 1 reversed give 6, 3, 2 and 1. One quota above 0
      // is enough to mark the piece as used on the layer.
      const int32_t quotas[CStylePiece::kSlots] = {first * normal, second * normal, first * reversed,
                                                   second * reversed};
      const bool used = std::any_of(std::begin(quotas), std::end(quotas), [](int32_t q) { return q > 0; });
      p->SetLayerUsed(layer, used ? layer : -1);
      p->SetLayerQuotas(layer, quotas);
    }
    p->SetUsed(true);
  }
}

// Writes the pieces first, since WriteBack also clears the set counts that the set lists and layer
// totals below are made from.
void CPexaPartSetGrid::ApplyToStyle() {
  if (m_style == nullptr || m_style->GetSizeCount() < 1 || m_sizeCount < 1) return;
  WriteBack(true);
  CMarkerFile* file = GetMarkerFile();
  for (int layer = 1; layer <= kLayers; ++layer) {
    std::vector<int32_t> counts(static_cast<size_t>(m_sizeCount), 0);
    int32_t total = 0, stride = 1;
    for (int s = 1; s <= m_sizeCount; ++s) {
      const int32_t normal = std::max(0, GetSetCount(layer, s, 0)), reversed = std::max(0, GetSetCount(layer, s, 1));
      counts[static_cast<size_t>(s - 1)] = normal + reversed;
      total += GetSetCount(layer, s, 0) + GetSetCount(layer, s, 1);
      // The largest number of sets of any size is the row length of the flags, and at least 1, so
      // a layer without sets still has a row per size.
      stride = std::max(stride, normal + reversed);
    }
    if (CMarkerLayer* marker = file->GetLayer(layer - 1)) marker->SetSetCount(static_cast<float>(total));
    std::vector<int32_t> flags(static_cast<size_t>(m_sizeCount) * static_cast<size_t>(stride), 0);
    for (int s = 1; s <= m_sizeCount; ++s) {
      const int32_t normal = std::max(0, GetSetCount(layer, s, 0));
      // In each row the normal sets come first with 0, then the reversed ones with 1. With 2
      // normal and 1 reversed set for size 1, and 1 normal for size 2, the stride is 3, the counts
      // are 3 and 1, and the rows are 0 0 1 and 0 0 0.
      for (int32_t k = normal; k < counts[static_cast<size_t>(s - 1)]; ++k)
        flags[static_cast<size_t>(s - 1) * static_cast<size_t>(stride) + static_cast<size_t>(k)] = 1;
    }
    m_style->SetLayerSets(layer, counts.data(), stride, flags.data());
  }
}

// Brings only the style pieces up to date; the style's set lists and the set counts of the marker
// layers stay as they were.
void CPexaPartSetGrid::ApplyToPieces() {
  if (m_style == nullptr || m_style->GetSizeCount() < 1 || m_sizeCount < 1) return;
  WriteBack(false);
}
