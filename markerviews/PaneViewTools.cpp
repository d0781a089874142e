/*
 * Provides a pane with zoom and pan tools, each of which works out a world box and hands it to
 * ShowWindowBox. InstallPaneTool first releases the tool the pane holds. Zoom window and pan then
 * become the pane's own tool and wait for the mouse, while the other three do their whole work in
 * the constructor of a temporary. A lasting tool ends through Finish, which makes the pane release
 * it, so its members must not be touched afterwards.
 */
#include "markerviews/PaneViewTools.h"

#include <algorithm>
#include <memory>

#include "markerviews/PexaPaneView.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Window.h"

namespace {

// The zoom out stops once the window would pass ten times the pane's box.
constexpr float kZoomOutLimit = 10.0f;

// The rectangle is empty for a pane without a window; callers check for that before dividing by
// its height.
CRect ClientOf(CPexaPaneView* pane) {
  CRect client(0, 0, 0, 0);
  if (pane->GetSafeHwnd() != nullptr) pane->GetClientRect(&client);
  return client;
}

CBoundBox CurrentWindow(CPexaPaneView* pane) {
  const WorldRect& w = pane->Painter().GetWorldWindow();
  return CBoundBox(w.x0, w.y0, w.x1, w.y1);
}

void ShowCursorResource(int id) { ::SetCursor(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(id))); }

}  // namespace

void CPaneTool::Finish() {
  if (m_pane != nullptr && m_pane->GetOwnTool() == this) m_pane->ReleaseOwnTool();
}

// ---- zoom window

CWnd* CPaneZoomWindowTool::RubberWindow() const { return m_pane; }

void CPaneZoomWindowTool::ZoomTo(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CBoundBox window;
  // Pixel y grows downwards and world y upwards, so the bottom left pixel gives the minimum
  // corner.
  m_pane->ToWorld(left, bottom, &window.xmin, &window.ymin);
  m_pane->ToWorld(right, top, &window.xmax, &window.ymax);
  m_pane->ShowWindowBox(window);
}

void CPaneZoomWindowTool::Finish() {
  if (m_pane != nullptr && m_pane->GetOwnTool() == this) m_pane->ReleaseOwnTool();
}

BOOL CPaneZoomWindowTool::OnSetCursor(CWnd*, UINT, UINT) {
  ShowCursorResource(kCursorZoomDark);
  return TRUE;
}

// ---- the immediate ones

CPaneZoomOutTool::CPaneZoomOutTool(CPexaPaneView* pane) : CPaneTool(pane, kPaneZoomOut) {
  const CBoundBox w = CurrentWindow(pane);
  const CBoundBox& e = pane->GetBox();
  const float width = w.GetWidth(), height = w.GetHeight();
  // Tests the window before it grows: with a box 100 wide, a window of 1000 still passes and
  // becomes 2000, and the next zoom out is refused.
  if (e.GetWidth() * kZoomOutLimit < width || e.GetHeight() * kZoomOutLimit < height) return;
  // Half the size is added on each side, doubling the window about its centre: 0 to 100 becomes
  // -50 to 150.
  pane->ShowWindowBox(CBoundBox(w.xmin - width / 2, w.ymin - height / 2, w.xmax + width / 2, w.ymax + height / 2));
}

CPaneZoomAllTool::CPaneZoomAllTool(CPexaPaneView* pane) : CPaneTool(pane, kPaneZoomAll) {
  const CRect client = ClientOf(pane);
  CBoundBox box = pane->GetZoomBox();
  if (client.Width() > 0 && client.Height() > 0 && box.GetHeight() > 0) {
    const float a = static_cast<float>(client.Width()) / static_cast<float>(client.Height());
    // The box is only ever widened: 100 by 100 in a client of 200 by 100 becomes 200 wide, with
    // xmin kept. A box already wider in proportion stays as it is, so nothing is cut off.
    if (box.GetWidth() / box.GetHeight() < a) box.xmax = box.xmin + box.GetHeight() * a;
  }
  pane->ShowWindowBox(box);
}

CPaneZoomNormalTool::CPaneZoomNormalTool(CPexaPaneView* pane) : CPaneTool(pane, kPaneZoomNormal) {
  const CRect client = ClientOf(pane);
  CBoundBox box = pane->GetZoomBox();
  if (client.Width() > 0 && client.Height() > 0)
    box.xmax = box.xmin + box.GetHeight() * static_cast<float>(client.Width()) / static_cast<float>(client.Height());
  pane->ShowWindowBox(box);
}

// ---- pan

void CPanePanTool::OnLButtonDown(UINT, const int32_t* point) {
  if (m_state != 0) return;
  m_state = 1;
  m_lastPoint[0] = point[0];
  m_lastPoint[1] = point[1];
}

void CPanePanTool::ShiftBy(const int32_t* point) {
  float ax = 0, ay = 0, bx = 0, by = 0;
  // Both points are converted under the same window, before it moves. A drag from world x 10 to 15
  // shifts the window by -5, so the drawing follows the pointer.
  m_pane->ToWorld(m_lastPoint[0], m_lastPoint[1], &ax, &ay);
  m_pane->ToWorld(point[0], point[1], &bx, &by);
  const CBoundBox w = CurrentWindow(m_pane);
  const float dx = bx - ax, dy = by - ay;
  m_pane->ShowWindowBox(CBoundBox(w.xmin - dx, w.ymin - dy, w.xmax - dx, w.ymax - dy));
  // Kept in pixels, so that the next step converts it under the window just set.
  m_lastPoint[0] = point[0];
  m_lastPoint[1] = point[1];
}

void CPanePanTool::OnMouseMove(UINT, const int32_t* point) {
  if (m_state != 1) return;
  ShiftBy(point);
}

void CPanePanTool::OnLButtonUp(UINT, const int32_t* point) {
  if (m_state != 1) return;
  ShiftBy(point);
  m_state = 0;
  Finish();  // deletes this tool
  ShowCursorResource(kCursorArrowDark);
}

void CPanePanTool::OnRButtonDown(UINT, const int32_t*) {
  // The right button ends the tool only between drags; during one it is ignored.
  if (m_state == 0) Finish();
}

BOOL CPanePanTool::OnSetCursor(CWnd*, UINT, UINT) {
  ShowCursorResource(kCursorPanDark);
  return TRUE;
}

void InstallPaneTool(CPexaPaneView* pane, int kind) {
  if (pane == nullptr) return;
  // Released for every kind, so the immediate zooms and an unknown kind leave the pane without a
  // tool.
  pane->ReleaseOwnTool();
  switch (kind) {
    case kPaneZoomWindow: pane->SetOwnTool(std::make_unique<CPaneZoomWindowTool>(pane)); break;
    case kPanePan: pane->SetOwnTool(std::make_unique<CPanePanTool>(pane)); break;
    case kPaneZoomOut: CPaneZoomOutTool{pane}; break;
    case kPaneZoomAll: CPaneZoomAllTool{pane}; break;
    case kPaneZoomNormal: CPaneZoomNormalTool{pane}; break;
    default: break;
  }
}
