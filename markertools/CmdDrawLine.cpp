// Drawing and deleting the polylines of a marker layer.
#include "markertools/CmdDrawLine.h"

#include <cstdlib>

#include "base/BoundBox.h"
#include "base/Memory.h"
#include "draw/DevicePainter.h"
#include "marker/MarkerLayer.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/gdi/DC.h"

namespace markertools {

namespace {

// Draws polylines corner by corner with a rubber segment that follows the pointer, and deletes
// those caught in a stretched rectangle. While drawing, m_start and m_end hold the rubber segment
// in device pixels and m_points gathers the fixed corners in marker coordinates; Store hands them
// to the layer and returns the tool to idle. The feedback is XOR, so a segment must be drawn again
// with unchanged ends to disappear before its ends move. Deletion first finds the indices, then
// erases and removes.
constexpr uint32_t kRubberColour = 0;
constexpr size_t kFirstCapacity = 10;

// Erases a stored polyline's segments, as drawn in XOR.
void ErasePolyline(CDevicePainter* ctx, const FPoint* points, int count) {
  for (int k = 0; k + 1 < count; ++k) DrawXorLine(ctx, points[k], points[k + 1], kRubberColour);
}

}  // namespace

std::vector<int> FindPolylinesWithCornerIn(const CMarkerLayer& layer, const CBoundBox& box) {
  std::vector<int> found;
  for (int i = 0; i < layer.GetPolylineCount(); ++i) {
    int32_t id = 0;
    FPoint* points = nullptr;
    int count = 0;
    if (layer.GetPolyline(i, &id, &points, &count) != 0) continue;
    bool inside = false;
    // The comparisons are strict, so a corner on the box edge does not count, nor does a segment
    // that crosses the box with both ends outside.
    for (int k = 0; k < count && !inside; ++k)
      inside = points[k].x > box.xmin && points[k].x < box.xmax && points[k].y > box.ymin && points[k].y < box.ymax;
    // GetPolyline hands out a buffer that the caller must free, whether or not the polyline
    // matches.
    FreeMem(points);
    if (inside) found.push_back(i);
  }
  return found;
}

// ---- drawing

CCmdDrawLine::CCmdDrawLine() {
  m_name = "CCmdDrawLine";
  m_ownFlags = kFlags;
}

void CCmdDrawLine::DrawRubber(CDevicePainter* ctx) {
  DrawXorLineDev(ctx, m_start.x, m_start.y, m_end.x, m_end.y, kRubberColour);
}

void CCmdDrawLine::Store(CDevicePainter* ctx) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  // A single corner makes no polyline: nothing is stored, but the buffer is still emptied below.
  if (layer != nullptr && m_points.size() > 1) {
    const int bed = m_workspace ? m_workspace->GetPainterBed(ctx) : 1;
    layer->AddPolyline(bed, m_points.data(), static_cast<int>(m_points.size()));
    if (m_workspace) m_workspace->NoteChange();  // no undo, but the marker changed
  }
  m_points.clear();
  m_points.shrink_to_fit();
  m_state = 0;
}

int CCmdDrawLine::HandleEvent(CDevicePainter* ctx, int kind, int, int x, int y) {
  if (kind == EV_RDOWN) {
    if (m_state == 0) {
      Finish(ctx);
      return 1;
    }
    DrawRubber(ctx);  // the rubber end is not a corner
    Store(ctx);
    return 1;
  }
  if (IsCtrlDown()) {
    if (m_state == 0) {
      Finish(ctx);
      return 1;
    }
    DrawRubber(ctx);
    if (!m_points.empty()) {
      // Both points are copied before push_back, which may move the buffer. Corners A, B, C are
      // stored as A, B, C, A.
      const FPoint first = m_points.front(), last = m_points.back();
      m_points.push_back(first);
      DrawXorLine(ctx, first, last, kRubberColour);
    }
    Store(ctx);
    return 1;
  }
  if (m_state == 0) {
    if (kind != EV_LDOWN) return 1;
    m_start = m_end = CPoint(x, y);
    // A rubber of zero length is drawn so that the first move has something to erase.
    DrawRubber(ctx);
    m_state = 1;
    if (m_points.empty()) {
      m_points.reserve(kFirstCapacity);
      m_points.push_back(DeviceToWorld(ctx, m_start));
    }
    return 1;
  }
  if (kind == EV_LDOWN) {
    // The rubber stays as a drawn segment; its end is the next corner and the start of
    // the next rubber.
    m_start = m_end;
    // The corner comes from m_end, not from x and y, so that a straightened or snapped end is
    // stored as it was shown.
    m_points.push_back(DeviceToWorld(ctx, m_end));
    DrawRubber(ctx);
    return 1;
  }
  if (kind != EV_MOVE) return 1;
  DrawRubber(ctx);
  if (IsShiftDown()) {
    // Across or along the fabric from the segment's start; equal distances go across.
    if (std::abs(y - m_start.y) >= std::abs(x - m_start.x)) m_end = CPoint(m_start.x, y);
    else m_end = CPoint(x, m_start.y);
  } else {
    m_end = CPoint(x, y);
    // Snapping needs three corners. With the first at (100, 100), a pointer at (109, 95) snaps to
    // it, while one at (110, 95) does not.
    if (m_points.size() > 2) {
      const CPoint first = WorldToDevice(ctx, m_points.front());
      if (std::abs(x - first.x) < kSnapPixels && std::abs(y - first.y) < kSnapPixels) m_end = first;
    }
  }
  DrawRubber(ctx);
  return 1;
}

// ---- deleting

CCmdDrawLineDel::CCmdDrawLineDel() {
  m_name = "CCmdDrawLineDel";
  m_ownFlags = kFlags;
  if (m_workspace) m_workspace->SetViewCursor(kCursor);
}

void CCmdDrawLineDel::Draw(CDevicePainter* ctx) {
  if (m_workspace) m_workspace->SetViewCursor(kCursor);
  if (m_state == 2)
    if (CDC* dc = ctx ? ctx->GetDC() : nullptr) {
      const CRect r = GetRect();
      dc->DrawFocusRect(&r);
    }
  CCmdAppList::Draw(ctx);
}

int CCmdDrawLineDel::HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) {
  if (m_state == 2 && kind == EV_LDOWN) {
    // A focus rectangle is drawn in XOR, so drawing it again removes it; this must happen while
    // m_state is still 2.
    Draw(ctx);
    ApplyRect(ctx);
    m_state = 0;
    return 1;
  }
  return CCmdDrag::HandleEvent(ctx, kind, value, x, y);
}

void CCmdDrawLineDel::ApplyRect(CDevicePainter* ctx) {
  CMarkerLayer* layer = GetCurrentMarkerLayer();
  if (layer == nullptr) return;
  const FPoint a = DeviceToWorld(ctx, m_start), b = DeviceToWorld(ctx, m_end);
  const CBoundBox box(a.x, a.y, b.x, b.y);  // normalised
  const std::vector<int> found = FindPolylinesWithCornerIn(*layer, box);
  // Removal runs from the highest index down, since removing one may shift those after it: with 2
  // and 5 found, 5 goes first and 2 stays valid.
  for (auto i = found.rbegin(); i != found.rend(); ++i) {
    int32_t id = 0;
    FPoint* points = nullptr;
    int count = 0;
    if (layer->GetPolyline(*i, &id, &points, &count) != 0) continue;
    ErasePolyline(ctx, points, count);
    FreeMem(points);
    layer->RemovePolyline(*i);
  }
  if (!found.empty() && m_workspace) m_workspace->NoteChange();
}

}  // namespace markertools
