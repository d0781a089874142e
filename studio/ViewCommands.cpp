#include "studio/ViewCommands.h"

#include "studio/VekFrame.h"
#include "studio/VekView.h"

IMPLEMENT_DYNAMIC(CViewZoomCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CViewScrollCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CViewWheelCommand, CDocCommand)

namespace {

// World units a device pixel spans: the window's width over the device width, used
// for both directions.
float WorldPerPixel(const CVekView& view) {
  const DeviceRect& d = view.GetPainter().GetDeviceRect();
  const WorldRect& w = view.GetPainter().GetWorldWindow();
  const int width = d.right - d.left;
  return width != 0 ? (w.x1 - w.x0) / static_cast<float>(width) : 0.0f;
}

void MapWindow(CVekView& view, const DeviceRect& device, const CBoundBox& window) {
  const WorldRect w{window.xmin, window.ymin, window.xmax, window.ymax};
  view.GetPainter().SetMapping(0, &device, &w);
}

}  // namespace

// ---- zoom

CViewZoomCommand::CViewZoomCommand(int16_t kind, const char* name, CVekView* view, const int32_t device[4],
                                   const CBoundBox& window)
    : CDocCommand(name, view), m_kind(kind), m_window(window) {
  for (int i = 0; i < 4; ++i) m_device[i] = device[i];
  if (view != nullptr) {
    m_before = view->CaptureState();
    view->SavePreviousView();
  }
}

int CViewZoomCommand::Execute() {
  CVekView* view = View();
  if (view == nullptr) return 0;
  MapWindow(*view, DeviceRect{m_device[0], m_device[1], m_device[2], m_device[3]}, m_window);
  view->UpdateScrollBars();
  if (view->GetSafeHwnd() != nullptr) view->Invalidate();
  return 1;
}

int CViewZoomCommand::Unexecute() {
  if (View() == nullptr) return 0;
  View()->RestoreState(m_before);
  return 1;
}

// ---- scroll

CViewScrollCommand::CViewScrollCommand(int16_t kind, const char* name, CVekView* view, int direction, int32_t start,
                                       const CBoundBox& startWindow, int32_t delta)
    : CDocCommand(name, view),
      m_kind(kind),
      m_direction(direction),
      m_start(start),
      m_startWindow(startWindow),
      m_delta(delta) {}

int CViewScrollCommand::Execute() {
  CVekView* view = View();
  if (view == nullptr) return 0;
  // A thumb drag was shown live while it went on: nothing is left to do.
  if (m_mode == kModeThumb) return 1;
  CVekFrame* frame = view->GetVekFrame();
  const float step = static_cast<float>(m_delta) * WorldPerPixel(*view);
  CBoundBox window = m_startWindow;
  if (m_direction == 0) {
    window.xmin += step;
    window.xmax += step;
  } else {
    // The bar runs downward, the world y upward.
    window.ymin -= step;
    window.ymax -= step;
  }
  MapWindow(*view, view->GetPainter().GetDeviceRect(), window);
  if (frame != nullptr) {
    CScrollBar& bar = m_direction == 0 ? frame->GetHorzBar() : frame->GetVertBar();
    if (bar.GetSafeHwnd() != nullptr) bar.SetScrollPos(m_start + m_delta);
  }
  if (view->GetSafeHwnd() != nullptr) {
    if (m_direction == 0) ::ScrollWindow(view->GetSafeHwnd(), -m_delta, 0, nullptr, nullptr);
    else ::ScrollWindow(view->GetSafeHwnd(), 0, -m_delta, nullptr, nullptr);
    view->Invalidate();
  }
  return 1;
}

int CViewScrollCommand::Unexecute() {
  CVekView* view = View();
  if (view == nullptr) return 0;
  MapWindow(*view, view->GetPainter().GetDeviceRect(), m_startWindow);
  if (CVekFrame* frame = view->GetVekFrame()) {
    CScrollBar& bar = m_direction == 0 ? frame->GetHorzBar() : frame->GetVertBar();
    if (bar.GetSafeHwnd() != nullptr) bar.SetScrollPos(m_start);
  }
  if (view->GetSafeHwnd() != nullptr) view->Invalidate();
  return 1;
}

// ---- wheel

CViewWheelCommand::CViewWheelCommand(int16_t kind, const char* name, CVekView* view, const CBoundBox& window)
    : CDocCommand(name, view), m_kind(kind), m_window(window) {
  if (view != nullptr) {
    m_before = view->CaptureState();
    view->SavePreviousView();
  }
}

int CViewWheelCommand::Execute() {
  CVekView* view = View();
  if (view == nullptr) return 0;
  MapWindow(*view, view->GetPainter().GetDeviceRect(), m_window);
  view->UpdateScrollBars();
  if (view->GetSafeHwnd() != nullptr) view->Invalidate();
  return 1;
}

int CViewWheelCommand::Unexecute() {
  if (View() == nullptr) return 0;
  View()->RestoreState(m_before);
  return 1;
}
