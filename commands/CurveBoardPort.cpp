/*
 * Places the curve board in the view: it finds the view's centre, converts world points to device
 * points, moves the cursor, and draws the script's stored curves by inversion. The cursor move and
 * the rubber band both go through DevicePoint, which relies on the controller's painter. When the
 * painter or script they need is absent, the drawing and moving calls return without effect.
 */
#include "commands/CurveBoardPort.h"

#include "base/StatusText.h"
#include "control/DesignController.h"
#include "draw/DevicePainter.h"
#include "formula/CommandScript.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

namespace {

// On false, out is left untouched, so the result has to be tested before the pair is used.
bool DevicePoint(CDesignController& c, FPoint world, int32_t out[2]) {
  CElementPainter* painter = c.GetPainter();
  if (painter == nullptr) return false;
  int x = 0, y = 0;
  painter->WorldToView(world.x, world.y, &x, &y);
  out[0] = x;
  out[1] = y;
  return true;
}

}  // namespace

void CCurveBoardPort::ShowStatus(const char* text) { g_statusText.Compose(2, 5, 0, nullptr, nullptr, text); }

bool CCurveBoardPort::LibraryToolBarVisible() { return m_bar != nullptr && m_bar->IsBoardBarVisible(); }

void CCurveBoardPort::SetLibraryToolBarVisible(bool visible) {
  if (m_bar != nullptr) m_bar->SetBoardBarVisible(visible);
}

FPoint CCurveBoardPort::ViewCentre(CDesignController& c) {
  CElementPainter* painter = c.GetPainter();
  if (painter == nullptr) return {};
  float window[4] = {};
  painter->GetViewWindow(window);
  // Averages opposite edges: a window of 10, 20, 110, 70 gives (60, 45).
  return {(window[0] + window[2]) / 2, (window[1] + window[3]) / 2};
}

void CCurveBoardPort::MoveCursorTo(CDesignController& c, FPoint world) {
  // The device point is relative to the painter's window, while SetCursorPos takes screen
  // coordinates, so a painter without a window cannot serve here.
  auto* painter = dynamic_cast<CDevicePainter*>(c.GetPainter());
  int32_t device[2] = {};
  if (painter == nullptr || painter->m_window == nullptr || !DevicePoint(c, world, device)) return;
  POINT p{device[0], device[1]};
  ::ClientToScreen(painter->m_window->GetSafeHwnd(), &p);
  ::SetCursorPos(p.x, p.y);
}

void CCurveBoardPort::DrawStoredCurve(CDesignController& c, bool /*highlighted*/) {
  // Inverting, the pen's colour does not show: the highlighted and the plain board
  // are one figure, which is what lets the rubber band and the turns take it off.
  CCommandScript* script = c.GetCurrentScript();
  auto* painter = dynamic_cast<CDevicePainter*>(c.GetPainter());
  if (script == nullptr || painter == nullptr || painter->GetDC() == nullptr || !c.IsCurrentPieceShown()) return;
  CDC* dc = painter->GetDC();
  // R2_NOT flips the pixels under the pen, so a second pass over the same course restores them.
  // The former mode is put back afterwards, or later drawing on this device context would invert
  // as well.
  const int rop = dc->SetROP2(R2_NOT);
  script->DrawShapes(painter, 1);
  dc->SetROP2(rop);
}

void CCurveBoardPort::StartRubberBand(CDesignController& c, FPoint world, int16_t kind) {
  CCommandScript* script = c.GetCurrentScript();
  int32_t device[2] = {};
  if (script == nullptr || !DevicePoint(c, world, device)) return;
  c.SetFeedbackFromElement(kind, device, CGeoRef{});
}

CCurveBoardPort& CurveBoardPort() {
  static CCurveBoardPort port;
  return port;
}
