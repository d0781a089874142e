// The automatic marker's job: the pieces to nest and those already on the fabric as
// items with their boxes and outlines, their lists and size classes, and the write-back
// of one placement into the marker (undoable, drawn at once). The run, the hole filling
// and the compaction pass work on this object. Centimetres, y up; x along the fabric,
// whose far end stands at 10000.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "nesting/WorkerPool.h"
#include "platform/core/Object.h"

class CAutoMarkHole;
class CAutoMarkHoleList;
class CMarkerFile;
class CMarkerLayer;
class CPlacedPiece;
class CPlacedPieceList;
struct PieceDrawParams;

// One piece as the job sees it: a copy of its first outline (closed, counter-
// clockwise), its box and sizes where the job has moved it.
class CAutoMarkItem : public CObject {
  DECLARE_DYNAMIC(CAutoMarkItem)

 public:
  CAutoMarkItem() = default;
  ~CAutoMarkItem() override = default;

  // Takes the piece's box, area, sizes and outline; a null piece leaves the item empty.
  void SetPiece(CPlacedPiece* piece);
  void Move(float dx, float dy);
  // Copies the outline into `out` (room for its count) and returns the count.
  int GetOutline(FPoint* out) const;
  std::vector<FPoint> OutlinePoints() const;

  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  float area = 0;
  float width = 0;
  float height = 0;
  CPointArray outline;
  CPlacedPiece* piece = nullptr;  // not owned
};

// Sort keys of CAutoMarkItemList::Sort.
enum AutoMarkSortKey : int { kSortByWidth = 1, kSortByHeight = 2, kSortByArea = 3 };

// An array of item pointers; whether the items are owned is the holder's business.
class CAutoMarkItemList : public CObject {
  DECLARE_DYNAMIC(CAutoMarkItemList)

 public:
  int GetCount() const { return static_cast<int>(m_items.size()); }
  CAutoMarkItem* GetAt(int index) const;  // null outside 0 .. count - 1
  int IndexOf(const CAutoMarkItem* item) const;
  // Appends an item that has a piece and is not yet in the list; 1 when added.
  int Add(CAutoMarkItem* item);
  int Remove(const CAutoMarkItem* item);  // the first occurrence; 1 when found
  int AddAll(const CAutoMarkItemList& other);     // how many were added
  int RemoveAll(const CAutoMarkItemList& other);  // how many were removed
  void Empty() { m_items.clear(); }
  void Copy(const CAutoMarkItemList& other);
  // By key (AutoMarkSortKey), equal keys keeping their order. 0, also for a list of 0
  // or 1 items (unchanged); -1 for another key.
  int Sort(int key, bool descending);
  void DeleteAll();  // deletes the items and empties the list

 private:
  std::vector<CAutoMarkItem*> m_items;
};

// What the job reaches outside the engine: the view it draws on while placing, the
// progress bar, the window messages waiting and message boxes. The default draws
// through the painter's own device and does nothing else.
class CAutoMarkHost {
 public:
  virtual ~CAutoMarkHost() = default;
  // Around the drawing of one placed piece: the view's device context is attached to
  // the painter, and released after.
  virtual void BeginDraw(const PieceDrawParams& draw) { (void)draw; }
  virtual void EndDraw(const PieceDrawParams& draw) { (void)draw; }
  virtual void SetProgress(int percent) { (void)percent; }
  // Dispatches the waiting window messages (Cancel may set the stop flag).
  virtual void PumpMessages() {}
  // A message box with the text (GBK).
  virtual void ShowMessage(const char* text) { (void)text; }
};

class CAutoMarkEngine : public CObject {
  DECLARE_DYNAMIC(CAutoMarkEngine)

 public:
  CAutoMarkEngine() = default;
  ~CAutoMarkEngine() override;
  CAutoMarkEngine(const CAutoMarkEngine&) = delete;
  CAutoMarkEngine& operator=(const CAutoMarkEngine&) = delete;

  void DeleteItems();
  int AddFixedPieces(const CPlacedPieceList& pieces);    // the placed list's count
  int AddPiecesToPlace(const CPlacedPieceList& pieces);  // the to-place list's count
  // Splits the to-place list into large, medium and small pieces by width and area
  // against the largest of each; the class lists are added to, not emptied.
  void ClassifyItems();
  // Moves the item's piece by (dx, dy) onto the job's bed, counting a waiting piece
  // placed, all recorded in the layer's pending step; draws it; moves the item to the
  // placed list. 0.
  int16_t PlaceItem(CAutoMarkItem* item, float dx, float dy);

  // The nesting run: pieces to place laid in columns from the fabric's start, holes
  // filled as they arise. Serves the host between placements; ends early on the stop
  // flag.
  void Run();
  // Moves the rightmost placed piece to the leftmost free place touching the others
  // while that shortens the marker: 0 when the rightmost piece is the one just moved,
  // 1 when it cannot move, -1 with nothing placed or no candidate place.
  int16_t Compact();

  CMarkerLayer* Layer() const;
  // The smallest area of the pieces still to place (0 with none).
  float SmallestAreaToPlace() const;

  CPointArray fabric;                 // the layer's closed five-point fabric outline
  int16_t stop = 0;                   // set to 1 to end the run after the current placement
  CAutoMarkHost* host = nullptr;      // not owned; null: nothing outside is served
  // Calls job(i) for i in [begin, end) on the job's workers (a pool made on first use
  // and kept for the job's run and compaction; this thread alone with one worker).
  void RunOnWorkers(size_t begin, size_t end, const std::function<void(size_t)>& job);
  // How many threads take part in a fan-out.
  int WorkerThreads() const;

  CAutoMarkItemList toPlace;          // owns its items
  CAutoMarkItemList placed;           // owns its items
  CAutoMarkItemList byArea, byWidth;  // views of the to-place list, descending
  CAutoMarkItemList classes[3];       // large, medium, small
  int32_t classCount = 1;
  CMarkerFile* file = nullptr;
  const PieceDrawParams* draw = nullptr;  // null draws nothing
  int32_t bed = 1;                        // the bed the job nests
  // The lower line of the column fill's positions: 0 the first vertex of a box on the
  // bottom edge (y0 - ymin), 1 the mirrored reading W - y0 - ymin.
  int16_t lowerLine = 0;
  // Threads evaluating the candidates of a column's start and fill, of a hole and of a
  // compaction move (0: the machine's hardware threads); the choice, and so the
  // layout, is the serial one.
  int workers = 1;
  // Compaction without a traced frontier: 0 traces the pieces near the search box,
  // 1 those apart from it.
  int16_t compactApart = 0;

 private:
  std::unique_ptr<nesting::WorkerPool> m_pool;
};

namespace nesting {

// Fills the job for `bed` of the file's current layer: its fabric outline, the pieces of
// that bed within the fabric width as fixed pieces, the pieces of any bed beside the
// width and, with `withWaiting`, the pieces on no bed as pieces to place. False when
// the file has no current layer.
bool PrepareAutoMarkJob(CAutoMarkEngine& job, CMarkerFile& file, int32_t bed, bool withWaiting);

// After a nesting: the layer's statistics recomputed, and a fabric shorter than the
// bed's used length lengthened to it plus 100, recorded in the pending step so that
// undoing the nesting restores the length too. The new length, or 0 when unchanged.
float LengthenToUsedLength(CMarkerLayer& layer, int32_t bed);

}  // namespace nesting
