/*
 * Turns the second click of a rubber rectangle into a zoom of the main view and leaves the other
 * events to the drag tool it builds on.
 */
#include "markertools/CmdZoom.h"

#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaView.h"

namespace markertools {

CCmdZoom::CCmdZoom() {
  m_name = "CCmdZoom";
  m_ownFlags = kFlags;
  if (m_workspace) m_workspace->SetViewCursor(kCursor);
}

int CCmdZoom::HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) {
  if (m_state == 2 && kind == EV_LDOWN) {
    CCmdDrag::Draw(ctx);
    ApplyRect(ctx);
    m_state = 0;
    return 1;
  }
  return CCmdDrag::HandleEvent(ctx, kind, value, x, y);
}

void CCmdZoom::ApplyRect(CDevicePainter* ctx) {
  if (ctx == nullptr || m_workspace == nullptr) return;
  const FPoint a = DeviceToWorld(ctx, m_start), b = DeviceToWorld(ctx, m_end);
  // A main view of another type makes the cast null, and nothing is zoomed.
  if (auto* main = dynamic_cast<CPexaView*>(m_workspace->GetMainView())) main->ZoomToBox(CBoundBox(a.x, a.y, b.x, b.y));
}

}  // namespace markertools
