// The automatic marker's items, their lists and classes, and the write-back of a
// placement into the marker.
#include "nesting/AutoMarkEngine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

#include "devices/MarkerDrawing.h"
#include "marker/LayerAction.h"
#include "marker/LayerBeds.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "marker/StyleActions.h"
#include "nesting/NestRun.h"

IMPLEMENT_DYNAMIC(CAutoMarkItem, CObject)
IMPLEMENT_DYNAMIC(CAutoMarkItemList, CObject)
IMPLEMENT_DYNAMIC(CAutoMarkEngine, CObject)

// ---- items

void CAutoMarkItem::SetPiece(CPlacedPiece* p) {
  piece = p;
  if (p == nullptr) return;
  float box[4];
  p->GetBoundingBox(box);
  xmin = box[0], ymin = box[1], xmax = box[2], ymax = box[3];
  area = p->GetArea();
  width = std::fabs(xmin - xmax);
  height = std::fabs(ymin - ymax);
  // The merge walks pieces counter-clockwise; the engine's copy is closed and turned.
  const std::vector<FPoint> points = nesting::EngineOutline(*p);
  // Emptied first, so that a piece without points does not keep the outline of an earlier one.
  outline.RemoveAll();
  if (!points.empty()) outline.SetData(static_cast<int>(points.size()), points.data());
}

// Shifts only the job's copy, outline and box together; width, height and area do not change with
// a translation. Callers record the same shift on the layer's piece themselves.
void CAutoMarkItem::Move(float dx, float dy) {
  for (int i = 0; i < outline.GetSize(); ++i) outline.SetAt(i, outline[i].x + dx, outline[i].y + dy);
  xmin += dx, xmax += dx, ymin += dy, ymax += dy;
}

int CAutoMarkItem::GetOutline(FPoint* out) const {
  std::copy(outline.GetData(), outline.GetData() + outline.GetSize(), out);
  return outline.GetSize();
}

std::vector<FPoint> CAutoMarkItem::OutlinePoints() const {
  return std::vector<FPoint>(outline.GetData(), outline.GetData() + outline.GetSize());
}

// ---- item lists

CAutoMarkItem* CAutoMarkItemList::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)] : nullptr;
}

int CAutoMarkItemList::IndexOf(const CAutoMarkItem* item) const {
  const auto it = std::find(m_items.begin(), m_items.end(), item);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

int CAutoMarkItemList::Add(CAutoMarkItem* item) {
  if (item == nullptr || item->piece == nullptr || IndexOf(item) >= 0) return 0;
  m_items.push_back(item);
  return 1;
}

int CAutoMarkItemList::Remove(const CAutoMarkItem* item) {
  const auto it = std::find(m_items.begin(), m_items.end(), item);
  if (it == m_items.end()) return 0;
  m_items.erase(it);
  return 1;
}

int CAutoMarkItemList::AddAll(const CAutoMarkItemList& other) {
  int added = 0;
  // Walks a copy of the pointers because `other` may be this very list, and a change to m_items
  // during the walk would invalidate the iteration. RemoveAll copies for the same reason.
  for (CAutoMarkItem* item : std::vector<CAutoMarkItem*>(other.m_items)) added += Add(item);
  return added;
}

int CAutoMarkItemList::RemoveAll(const CAutoMarkItemList& other) {
  int removed = 0;
  for (CAutoMarkItem* item : std::vector<CAutoMarkItem*>(other.m_items))
    if (item != nullptr && item->piece != nullptr) removed += Remove(item);
  return removed;
}

void CAutoMarkItemList::Copy(const CAutoMarkItemList& other) {
  // Copies pointers, not items, so both lists then refer to the same objects and only one of them
  // may delete them.
  if (&other != this) m_items = other.m_items;
}

int CAutoMarkItemList::Sort(int key, bool descending) {
  if (key < kSortByWidth || key > kSortByArea) return -1;
  if (m_items.size() < 2) return 0;
  const auto value = [key](const CAutoMarkItem* item) {
    return key == kSortByWidth ? item->width : key == kSortByHeight ? item->height : item->area;
  };
  // Both directions compare strictly, which is what lets the stable sort keep equal keys in order
  // when descending too; reversing an ascending result would turn them round.
  std::stable_sort(m_items.begin(), m_items.end(), [&](const CAutoMarkItem* a, const CAutoMarkItem* b) {
    return descending ? value(a) > value(b) : value(a) < value(b);
  });
  return 0;
}

void CAutoMarkItemList::DeleteAll() {
  for (CAutoMarkItem* item : m_items) delete item;
  m_items.clear();
}

// ---- the job

CAutoMarkEngine::~CAutoMarkEngine() { DeleteItems(); }

int CAutoMarkEngine::WorkerThreads() const {
  return nesting::ResolveWorkers(workers);
}

void CAutoMarkEngine::RunOnWorkers(size_t begin, size_t end, const std::function<void(size_t)>& job) {
  // With one worker the job runs in index order on the calling thread and no pool is made.
  // Otherwise the job must bear concurrent calls in no fixed order.
  if (WorkerThreads() <= 1) {
    for (size_t i = begin; i < end; ++i) job(i);
    return;
  }
  // The worker count is resolved again at each call, so a changed `workers` setting replaces the
  // pool here.
  if (!m_pool || m_pool->Workers() != WorkerThreads()) m_pool = std::make_unique<nesting::WorkerPool>(WorkerThreads());
  m_pool->Run(begin, end, job);
}

void CAutoMarkEngine::DeleteItems() {
  // The views go first because they point at items the two owning lists are about to delete. An
  // item must be in only one of those two, or it would be deleted twice.
  for (CAutoMarkItemList* view : {&byArea, &byWidth, &classes[0], &classes[1], &classes[2]}) view->Empty();
  toPlace.DeleteAll();
  placed.DeleteAll();
}

namespace {

// Wraps each non-null piece in a new item and returns the list's whole count, not the number
// added. The list compares item pointers, so a piece passed twice becomes two items.
int AddItems(const CPlacedPieceList& pieces, CAutoMarkItemList& list) {
  for (int i = 0; i < pieces.GetCount(); ++i) {
    CPlacedPiece* piece = pieces.GetAt(i);
    if (piece == nullptr) continue;
    auto item = std::make_unique<CAutoMarkItem>();
    item->SetPiece(piece);
    // Ownership passes to the list only once it has taken the pointer; a refused item is deleted
    // at the end of the round.
    if (list.Add(item.get()) == 1) item.release();
  }
  return list.GetCount();
}

}  // namespace

int CAutoMarkEngine::AddFixedPieces(const CPlacedPieceList& pieces) { return AddItems(pieces, placed); }

int CAutoMarkEngine::AddPiecesToPlace(const CPlacedPieceList& pieces) { return AddItems(pieces, toPlace); }

void CAutoMarkEngine::ClassifyItems() {
  classCount = 1;
  byArea.Copy(toPlace);
  byArea.Sort(kSortByArea, true);
  byWidth.Copy(toPlace);
  byWidth.Sort(kSortByWidth, true);
  if (toPlace.GetCount() == 0) return;
  const float largestArea = byArea.GetAt(0)->area;
  const float largestWidth = byWidth.GetAt(0)->width;
  for (int i = 0; i < toPlace.GetCount(); ++i) {
    CAutoMarkItem* item = toPlace.GetAt(i);
    // Either measure makes a piece large, but both must be low to make it small. With largest
    // width 100 and area 1000, a piece 80 wide with area 200 is large, 20 wide with area 200
    // small, and 20 wide with area 400 medium.
    if (item->width > 0.7f * largestWidth || item->area > 0.7f * largestArea)
      classes[0].Add(item);
    else if (item->width <= largestWidth / 4 && item->area <= largestArea / 4)
      classes[2].Add(item);
    else
      classes[1].Add(item);
  }
  classCount = 3;
}

CMarkerLayer* CAutoMarkEngine::Layer() const { return file != nullptr ? file->GetCurrentLayer() : nullptr; }

float CAutoMarkEngine::SmallestAreaToPlace() const {
  float smallest = 0;
  for (int i = 0; i < toPlace.GetCount(); ++i)
    if (i == 0 || toPlace.GetAt(i)->area < smallest) smallest = toPlace.GetAt(i)->area;
  return smallest;
}

int16_t CAutoMarkEngine::PlaceItem(CAutoMarkItem* item, float dx, float dy) {
  CMarkerLayer* layer = Layer();
  if (item == nullptr || item->piece == nullptr || layer == nullptr) return 0;
  CPlacedPiece* piece = item->piece;
  // Read before the bed action below is recorded, since that gives the piece its bed. Only a piece
  // coming from bed 0 raises the style piece's count; one that already had a bed was not waiting.
  const bool waiting = piece->GetBedNumber() == 0;
  layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(dx, dy));
  if (waiting) {
    if (CStylePiece* stylePiece = piece->GetStylePiece()) {
      const CMarkerStyle* style = file->FindStyle(piece->GetStyleNumber());
      const int32_t setFlag =
          style ? style->GetSetFlag(piece->GetLayerNumber(), piece->GetSizeNumber(), piece->GetSetNumber()) : 0;
      auto count = std::make_unique<CMarkerAction83>();
      count->SetFields(piece->GetLayerNumber(), setFlag, piece->GetSide(), +1);
      layer->RecordStylePieceAction(stylePiece, std::move(count));
    }
  }
  layer->RecordPieceAction(piece, std::make_unique<CPieceBedAction>(bed));
  if (draw != nullptr) {
    if (host != nullptr) host->BeginDraw(*draw);
    CPlacedPieceList one;
    one.Append(piece);
    DrawPlacedPieces(*draw, file, one);
    if (host != nullptr) host->EndDraw(*draw);
  }
  item->Move(dx, dy);
  // Remove does not delete, so the item passes from one owning list to the other. It is then taken
  // out of whichever class holds it; the other lists ignore the call.
  toPlace.Remove(item);
  placed.Add(item);
  for (CAutoMarkItemList& c : classes) c.Remove(item);
  return 0;
}

namespace nesting {

// Pieces are appended to whatever the job already holds, so a reused job needs DeleteItems first.
bool PrepareAutoMarkJob(CAutoMarkEngine& job, CMarkerFile& file, int32_t bed, bool withWaiting) {
  CMarkerLayer* layer = file.GetCurrentLayer();
  if (layer == nullptr) return false;
  job.file = &file;
  job.bed = bed;
  FPoint outline[5];
  int16_t count = 0;
  layer->Beds().GetFabricOutline(outline, &count);
  job.fabric.SetData(count, outline);
  CPlacedPieceList inside, outside, waiting;
  CLayerQueries queries(*layer);
  queries.SplitPiecesByWidth(inside, outside, bed);
  job.AddFixedPieces(inside);
  job.AddPiecesToPlace(outside);
  if (withWaiting) {
    queries.SelectPieces(CPlacedPiece::kCritOnBed, 0, waiting, 1);
    job.AddPiecesToPlace(waiting);
  }
  return true;
}

float LengthenToUsedLength(CMarkerLayer& layer, int32_t bed) {
  layer.Beds().RecalcStatistics();
  const int32_t beds[1] = {bed};
  const float used = layer.Beds().GetBedsLength(1, beds);
  // A fabric 500 long with 620 used becomes 720; one of 700 stays as it is and gives 0. The
  // statistics are recomputed beforehand so that the used length includes the latest placements.
  if (!(layer.GetLength() < used)) return 0;
  auto size = std::make_unique<CFabricSizeAction>();
  size->m_width = layer.GetWidth();
  size->m_length = used + 100.0f;
  if (layer.RecordLayerAction(&layer, std::move(size)) != 0) return 0;
  return layer.GetLength();
}

}  // namespace nesting
