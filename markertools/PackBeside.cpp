/*
 * Fills a container with rectangles along a staircase boundary and turns the result into recorded
 * moves of marker pieces. Init must run first, because it sizes the array that AddItem fills; Pack
 * then takes rectangles off the waiting list, and each placement rewrites the outline that the
 * next search reads. PackPicked feeds in the pieces' device boxes, converts the placed rectangles
 * back to world coordinates and records a transform for each, followed by one common shift for the
 * whole block. An item's value is the only link from a rectangle back to its piece.
 */
#include "markertools/PackBeside.h"

#include <algorithm>
#include <cstdlib>

#include "base/BoundBox.h"
#include "draw/DevicePainter.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/StyleActions.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerPorts.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"

namespace markertools {
namespace {

// Pixels within which the stepped boundary is straightened.
constexpr int kTolerance = 3;

}  // namespace

void CRectPacker::Init(int count, const CRect& container) {
  Clear();
  m_container = container;
  m_itemCount = std::max(count, 0);
  // Allocated once at full size: m_waiting and m_placed hold raw pointers into this array, so it
  // must not be reallocated while either list is in use.
  m_items = std::make_unique<CPackItem[]>(static_cast<size_t>(m_itemCount));
  // The outline starts as the container's left edge and runs from bottom to top. Later edits keep
  // that order, so vertex 0 stays on the bottom and the last vertex at the top.
  m_outline = {CPoint(container.left, container.bottom), CPoint(container.left, container.top)};
  m_placed.reserve(static_cast<size_t>(m_itemCount));
  m_waiting.reserve(static_cast<size_t>(m_itemCount));
}

void CRectPacker::Clear() {
  m_placed.clear();
  m_waiting.clear();
  m_outline.clear();
  m_items.reset();
  m_itemCount = m_itemsUsed = 0;
  m_smallestHeight = 1000000;
}

// A refused rectangle changes nothing. Only the size of `rect` is kept; its position is replaced
// when the item is placed.
bool CRectPacker::AddItem(const CRect& rect, int32_t value) {
  if (m_itemsUsed >= m_itemCount) return false;
  CPackItem* item = &m_items[static_cast<size_t>(m_itemsUsed++)];
  *item = CPackItem{0, 0, rect.right - rect.left, rect.bottom - rect.top, value};
  m_smallestHeight = std::min(m_smallestHeight, item->height);
  // Widest first; equal widths keep the order they came in.
  const auto at = std::find_if(m_waiting.begin(), m_waiting.end(),
                               [&](const CPackItem* other) { return other->width < item->width; });
  // FindFit's binary search depends on this descending order of widths.
  m_waiting.insert(at, item);
  return true;
}

int CRectPacker::FindFit(int32_t h, int32_t w) const {
  if (h < m_smallestHeight || w < m_smallestHeight || m_waiting.empty()) return -1;
  const int n = static_cast<int>(m_waiting.size());
  // The last item is the narrowest, so if it is too wide, all are.
  if (m_waiting[static_cast<size_t>(n - 1)]->width > w) return -1;
  int first = 0;
  if (m_waiting[0]->width > w) {
    // Finds the widest item that still fits. With widths 50, 30, 20 and w = 35, mid = 1 gives hi =
    // 1, and the height scan starts at the 30.
    int lo = 0, hi = n - 1;  // lo too wide, hi narrow enough
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      if (m_waiting[static_cast<size_t>(mid)]->width <= w) hi = mid;
      else lo = mid;
    }
    first = hi;
  }
  for (int i = first; i < n; ++i)
    if (m_waiting[static_cast<size_t>(i)]->height <= h) return i;
  return -1;
}

// Segments are axis-parallel and include both end points. A point shared by two segments gives the
// lower index, because the scan stops at the first hit.
int CRectPacker::FindOnOutline(const CPoint& pt) const {
  if (m_outline.size() < 2) return -1;
  for (size_t i = 0; i + 1 < m_outline.size(); ++i) {
    const CPoint& a = m_outline[i];
    const CPoint& b = m_outline[i + 1];
    if (a.x == b.x) {
      if (pt.x == a.x && (pt.y == a.y || pt.y == b.y || (pt.y > std::min(a.y, b.y) && pt.y < std::max(a.y, b.y))))
        return static_cast<int>(i);
    } else if (pt.y == a.y &&
               (pt.x == a.x || pt.x == b.x || (pt.x > std::min(a.x, b.x) && pt.x < std::max(a.x, b.x)))) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Puts the rectangle's lower-left corner on the vertex and reroutes the outline around it. It
// neither tests the fit nor takes the item off the waiting list; Pack does both around this call.
int CRectPacker::PlaceItem(int k, int vertex) {
  CPackItem* item = m_waiting[static_cast<size_t>(k)];
  item->x = m_outline[static_cast<size_t>(vertex)].x;
  item->y = m_outline[static_cast<size_t>(vertex)].y;
  const CPoint corners[4] = {CPoint(item->x, item->y), CPoint(item->x + item->width, item->y),
                             CPoint(item->x + item->width, item->y - item->height),
                             CPoint(item->x, item->y - item->height)};
  int lo = static_cast<int>(m_outline.size()), hi = 0;
  for (const CPoint& c : corners) {
    const int i = FindOnOutline(c);
    if (i < 0) continue;
    lo = std::min(lo, i);
    hi = std::max(hi, i);
  }
  // The vertex itself lies on the outline; this only guards a broken one.
  if (lo >= static_cast<int>(m_outline.size())) lo = vertex;
  // Vertices lo + 1 to hi lie between the first and last segments that the rectangle touches, so
  // they are now covered and the four corners take their place.
  if (lo < hi) m_outline.erase(m_outline.begin() + lo + 1, m_outline.begin() + hi + 1);
  m_outline.insert(m_outline.begin() + lo + 1, std::begin(corners), std::end(corners));
  Simplify();
  return 1;
}

// Restores the staircase after an insertion: going up, x never increases. With a container from y
// = 0 to 100, a 50 by 30 rectangle at (0, 100) leaves (50, 100), (50, 70), (0, 70), (0, 0).
void CRectPacker::Simplify() {
  const int top = m_container.top, bottom = m_container.bottom;
  bool changed = true;
  while (changed) {
    changed = false;
    for (size_t i = 1; i + 1 < m_outline.size(); ++i) {
      CPoint& p = m_outline[i];
      CPoint& prev = m_outline[i - 1];
      CPoint& next = m_outline[i + 1];
      if (p.x < next.x) {
        // The boundary would step back to the right above this vertex. Moving the vertex out gives
        // up the space under the overhang.
        p.x = next.x;
      } else if (p.y < bottom - kTolerance) {
        if (p.y > top + kTolerance) {
          if (std::abs(p.x - prev.x) <= kTolerance && std::abs(p.x - next.x) <= kTolerance) {
            // The merged vertex takes the larger x, and in the next branch the smaller y, so
            // straightening moves the boundary away from placed rectangles and never into them.
            prev.x = std::max(prev.x, p.x);
            next.x = std::max(next.x, prev.x);
          } else if (std::abs(p.y - prev.y) <= kTolerance && std::abs(p.y - next.y) <= kTolerance) {
            prev.y = std::min(prev.y, p.y);
            next.y = std::min(next.y, prev.y);
          } else {
            continue;
          }
          m_outline.erase(m_outline.begin() + static_cast<long>(i));
        } else {
          // The top is reached: the boundary goes straight up to it.
          m_outline.back() = CPoint(p.x, top);
          m_outline.erase(m_outline.begin() + static_cast<long>(i), m_outline.end() - 1);
        }
      } else {
        p.y = bottom;
        // Everything before a vertex at the bottom is already covered, so this vertex becomes the
        // new vertex 0.
        m_outline.erase(m_outline.begin(), m_outline.begin() + static_cast<long>(i));
      }
      changed = true;
      // The edit may have erased vertices, which invalidates the references and the index, so the
      // scan starts again.
      break;
    }
  }
}

int CRectPacker::Pack() {
  const auto place = [&](int k, int vertex) {
    // PlaceItem and push_back both use index k, so the erase has to come last.
    PlaceItem(k, vertex);
    m_placed.push_back(m_waiting[static_cast<size_t>(k)]);
    m_waiting.erase(m_waiting.begin() + k);
  };
  if (m_placed.empty() && !m_waiting.empty()) place(0, 0);
  while (!m_waiting.empty()) {
    bool placed = false;
    // Tries the notches from the top down, leaving out both end vertices. In the Simplify example
    // vertex 2 at (0, 70) offers 50 by 70, while vertex 1 offers no width. The loop must end after
    // a placement, because the outline has changed.
    for (int i = static_cast<int>(m_outline.size()) - 2; i >= 1 && !placed; --i) {
      const CPoint& p = m_outline[static_cast<size_t>(i)];
      const CPoint& before = m_outline[static_cast<size_t>(i - 1)];
      const int k = FindFit(std::abs(p.y - m_container.top), std::abs(p.x - before.x));
      if (k >= 0) {
        place(k, i);
        placed = true;
      }
    }
    if (placed) continue;
    // No notch took a rectangle, so the block grows to the right along the bottom. If that fails
    // too, the outline can no longer change and the rest stays in m_waiting.
    const CPoint& start = m_outline[0];
    const int k = FindFit(std::abs(start.y - m_container.top), std::abs(start.x - m_container.right));
    if (k < 0) return 0;
    place(k, 0);
  }
  return 1;
}

void PutPieceOnBed(CMarkerLayer& layer, CPlacedPiece* piece, int32_t bed) {
  layer.RecordPieceAction(piece, std::make_unique<CPieceBedAction>(bed));
  CMarkerFile* file = GetMarkerFile();
  CStylePiece* stylePiece = piece->GetStylePiece();
  const CMarkerStyle* style = file ? file->FindStyle(piece->GetStyleNumber()) : nullptr;
  // The bed move is already recorded at this point; without a style piece or a style only the
  // count is left out.
  if (stylePiece == nullptr || style == nullptr) return;
  const int32_t layerNumber = file->GetCurrentLayerNumber();
  auto count = std::make_unique<CMarkerAction83>();
  count->SetFields(layerNumber, style->GetSetFlag(layerNumber, piece->GetSizeNumber(), piece->GetSetNumber()),
                   piece->GetSide(), 1);
  layer.RecordStylePieceAction(stylePiece, std::move(count));
}

// `listed` must not contain `first`, which would otherwise be packed and shifted twice.
void PackPicked(CDevicePainter* ctx, CPlacedPiece* first, const CPlacedPieceList& listed, int side, float x0,
                float level) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  if (layer == nullptr || ws == nullptr || ctx == nullptr || first == nullptr) return;
  CRect container;
  BoxToDeviceRect(ctx, CBoundBox(0, 0, 10000.0f, layer->GetWidth()), &container);
  CRectPacker packer;
  packer.Init(listed.GetCount() + 1, container);
  const auto deviceBox = [&](const CPlacedPiece* piece) {
    CRect r;
    BoxToDeviceRect(ctx, piece->GetBoundingBox(), &r);
    return r;
  };
  packer.AddItem(deviceBox(first), 1);
  // The value is the list index plus 2, so skipped null entries do no harm: the piece at index 2
  // gets value 4 and is found again by GetAt(4 - 2).
  for (int i = 0; i < listed.GetCount(); ++i)
    if (const CPlacedPiece* piece = listed.GetAt(i)) packer.AddItem(deviceBox(piece), i + 2);
  packer.Pack();  // what did not fit is only shifted

  CBoundBox running;
  running.SetEmpty();
  for (int i = 0; i < packer.GetPlacedCount(); ++i) {
    const CPackItem& item = packer.GetPlaced(i);
    CPlacedPiece* piece = item.value == 1 ? first : listed.GetAt(item.value - 2);
    if (piece == nullptr) continue;
    // Device y grows downwards and item.y is the lower edge, so the centre is at y minus half the
    // height.
    const FPoint target = DeviceToWorld(ctx, CPoint(item.x + item.width / 2, item.y - item.height / 2));
    if (item.value > 1) PutPieceOnBed(*layer, piece, ws->GetMainBed());
    FPoint grain{0, 0};
    if (piece->GetGrainLineCenter(&grain) != 0) piece->GetBoxCenter(&grain);
    layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(target.x - grain.x, target.y - grain.y));
    // The box is read after the transform is recorded, because the union has to describe the
    // packed block and not the old positions.
    running.Union(piece->GetBoundingBox());
  }
  if (!running.IsEmpty()) {
    // A block from y = 10 to 30 with level -2 moves by -32 when it lies below, so its top edge
    // lands on -2.
    const float dy = side == kPackBelow ? level - running.ymax : level - running.ymin;
    const float dx = x0 - running.xmin;
    layer->RecordPieceAction(first, std::make_unique<CPieceTransformAction>(dx, dy));
    for (int i = 0; i < listed.GetCount(); ++i)
      if (CPlacedPiece* piece = listed.GetAt(i))
        layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(dx, dy));
  }
  if (CMarkerViewPort* main = ws->GetMainView()) main->RedrawPort();
  if (CMarkerFramePort* frame = ws->GetFramePort()) {
    if (CMarkerViewPort* aux = frame->GetAuxView()) aux->RedrawPort();
    if (CMarkerViewPort* waiting = frame->GetWaitingView()) waiting->RedrawPort();
    frame->RefreshPartTable();
  }
}

}  // namespace markertools
