// Packing waiting pieces beside a selection dropped off the fabric: a small rectangle
// packer fills a container from its lower-left corner along a stepped boundary, widest
// rectangles first, and PackPicked lays the packed block of the dropped piece and the
// view's further pieces against the spot where the first one was dropped. The packer
// works in device pixels of the view; at a small zoom boxes that differ by less than
// a pixel pack alike.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Rect.h"

class CDevicePainter;
class CMarkerLayer;
class CPlacedPiece;
class CPlacedPieceList;

namespace markertools {

// One rectangle: (x, y) its lower-left corner once placed (device y grows downwards).
struct CPackItem {
  int32_t x = 0, y = 0, width = 0, height = 0, value = 0;
};

class CRectPacker {
 public:
  CRectPacker() = default;
  CRectPacker(const CRectPacker&) = delete;
  CRectPacker& operator=(const CRectPacker&) = delete;
  ~CRectPacker() { Clear(); }

  // Room for `count` rectangles in the container (top < bottom).
  void Init(int count, const CRect& container);
  // false when Init's room is used up.
  bool AddItem(const CRect& rect, int32_t value);
  // 1 when every rectangle was placed, 0 when one did not fit.
  int Pack();
  int GetPlacedCount() const { return static_cast<int>(m_placed.size()); }
  const CPackItem& GetPlaced(int i) const { return *m_placed[static_cast<size_t>(i)]; }
  void Clear();

  // The steps of Pack, open for the tests.
  // The first waiting rectangle of width at most w (widest first) and height at most
  // h; -1 when none fits.
  int FindFit(int32_t h, int32_t w) const;
  int PlaceItem(int k, int vertex);
  // The outline segment holding the point, -1 when none.
  int FindOnOutline(const CPoint& pt) const;
  void Simplify();
  const std::vector<CPoint>& GetOutline() const { return m_outline; }
  int GetWaitingCount() const { return static_cast<int>(m_waiting.size()); }
  const CPackItem& GetWaiting(int i) const { return *m_waiting[static_cast<size_t>(i)]; }

 private:
  std::vector<CPackItem*> m_placed;
  std::vector<CPackItem*> m_waiting;
  std::vector<CPoint> m_outline;
  std::unique_ptr<CPackItem[]> m_items;
  int m_itemCount = 0, m_itemsUsed = 0;
  CRect m_container{0, 0, 0, 0};
  int32_t m_smallestHeight = 1000000;
};

// Records the piece's move onto `bed` and its style piece's placed count (+1).
void PutPieceOnBed(CMarkerLayer& layer, CPlacedPiece* piece, int32_t bed);

// Side of the fabric the dropped selection lies on.
enum PackSide { kPackBelow = 1, kPackAbove = 2 };

// Packs `first` (the dropped piece) and the pieces of `listed` into a block whose left
// edge is x0 and whose top (below the fabric) or bottom (above it) is `level`. Listed
// pieces that were packed are put on the main view's bed and counted as placed; the
// others are only shifted and stay waiting. Pending actions; the caller commits.
void PackPicked(CDevicePainter* ctx, CPlacedPiece* first, const CPlacedPieceList& listed, int side, float x0,
                float level);

}  // namespace markertools
