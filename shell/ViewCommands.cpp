/*
 * Applies changes of a view's world window and takes them back. Execute sets the painter's mapping
 * and then brings the scroll bars and the picture in line, except for a thumb drag's first run,
 * which records what is already shown. Zoom and wheel commands capture the whole view state when
 * constructed, and a pan takes its start window then, so these must be built while the view still
 * shows the old state. A scroll command is handed its start window instead. Without a view,
 * Execute and Unexecute return 0 and change nothing.
 */
#include "shell/ViewCommands.h"

#include "shell/ShellFrame.h"
#include "shell/ShellView.h"

IMPLEMENT_DYNAMIC(CViewZoomCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CViewPanCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CViewScrollCommand, CDocCommand)
IMPLEMENT_DYNAMIC(CViewWheelCommand, CDocCommand)

namespace {

// World units a device pixel spans: the window's width over the device width, used
// for both directions.
float WorldPerPixel(const CShellView& view) {
  const DeviceRect& d = view.GetPainter().GetDeviceRect();
  const WorldRect& w = view.GetPainter().GetWorldWindow();
  const int width = d.right - d.left;
  // A window 200 units wide on 800 pixels gives 0.25. An empty device rectangle gives 0, so a step
  // moves nothing instead of dividing by zero.
  return width != 0 ? (w.x1 - w.x0) / static_cast<float>(width) : 0.0f;
}

// Changes the painter's mapping alone; the callers see to bars and repainting.
void MapWindow(CShellView& view, const DeviceRect& device, const CBoundBox& window) {
  const WorldRect w{window.xmin, window.ymin, window.xmax, window.ymax};
  view.GetPainter().SetMapping(0, &device, &w);
}

}  // namespace

// ---- zoom

CViewZoomCommand::CViewZoomCommand(int16_t kind, const char* name, CShellView* view, const int32_t device[4],
                                   const CBoundBox& window)
    : CDocCommand(name, view), m_kind(kind), m_window(window) {
  for (int i = 0; i < 4; ++i) m_device[i] = device[i];
  if (view != nullptr) {
    // Taken here because Execute overwrites the mapping. With a null view the state stays at its
    // defaults, and Unexecute returns before using it.
    m_before = view->CaptureState();
    view->SavePreviousView();
  }
}

int CViewZoomCommand::Execute() {
  CShellView* view = View();
  if (view == nullptr) return 0;
  // The device rectangle is the command's own, where pan and wheel use the painter's current one.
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

// ---- pan

CViewPanCommand::CViewPanCommand(int16_t kind, const char* name, CShellView* view, const CBoundBox& window)
    : CDocCommand(name, view), m_kind(kind), m_window(window) {
  if (view != nullptr) {
    const WorldRect& w = view->GetPainter().GetWorldWindow();
    // This must be the window from before the drag, so CPanTool restores the view to its start
    // before it builds the command.
    m_startWindow = CBoundBox(w.x0, w.y0, w.x1, w.y1);
    view->SavePreviousView();
  }
}

void CViewPanCommand::SetPoints(const int32_t start[2], const int32_t end[2], const int32_t last[2]) {
  // Needed before Execute: with the points left at zero the mapping changes but the picture is not
  // scrolled.
  for (int i = 0; i < 2; ++i) {
    m_start[i] = start[i];
    m_end[i] = end[i];
    m_last[i] = last[i];
  }
}

void CViewPanCommand::Scroll(int32_t dx, int32_t dy) const {
  CShellView* view = View();
  // The view is not checked for null here; both callers have done so. ScrollWindow shifts the
  // pixels and leaves the uncovered strip to be painted.
  if (view->GetSafeHwnd() != nullptr && (dx != 0 || dy != 0)) ::ScrollWindow(view->GetSafeHwnd(), dx, dy, nullptr, nullptr);
}

int CViewPanCommand::Execute() {
  CShellView* view = View();
  if (view == nullptr) return 0;
  MapWindow(*view, view->GetPainter().GetDeviceRect(), m_window);
  view->UpdateScrollBars();
  // The live drag already moved the contents up to the last point.
  const int32_t* from = m_executed ? m_start : m_last;
  // With a start x of 100, a last shown x of 130 and an end x of 135, the first run scrolls 5
  // pixels and a redo 35.
  Scroll(m_end[0] - from[0], m_end[1] - from[1]);
  m_executed = true;
  return 1;
}

int CViewPanCommand::Unexecute() {
  CShellView* view = View();
  if (view == nullptr) return 0;
  // The start window was the view's own: taken back as it was, not widened again.
  const DeviceRect device = view->GetPainter().GetDeviceRect();
  view->GetPainter().RestoreMapping(device, WorldRect{m_startWindow.xmin, m_startWindow.ymin, m_startWindow.xmax, m_startWindow.ymax});
  view->UpdateScrollBars();
  // The whole drag backwards: -35 pixels in the same example, whatever part was shown live.
  Scroll(m_start[0] - m_end[0], m_start[1] - m_end[1]);
  return 1;
}

// ---- scroll

CViewScrollCommand::CViewScrollCommand(int16_t kind, const char* name, CShellView* view, int direction, int32_t start,
                                       const CBoundBox& startWindow, int32_t delta)
    : CDocCommand(name, view),
      m_kind(kind),
      m_direction(direction),
      m_start(start),
      m_startWindow(startWindow),
      m_delta(delta) {}

int CViewScrollCommand::Execute() {
  CShellView* view = View();
  if (view == nullptr) return 0;
  CScrollBar* bar = view->GetFrameBar(m_direction == 0 ? 0 : 1);
  if (m_mode == kModeThumb) {
    if (!m_executed) {
      // The drag was shown live while it went on: its end is only taken down.
      m_executed = true;
      // Read from the painter, so the first run must come while the view still shows the end of
      // the drag. A redo has no other source for this window.
      const WorldRect& w = view->GetPainter().GetWorldWindow();
      m_endWindow = CBoundBox(w.x0, w.y0, w.x1, w.y1);
      // With no live bar to ask, the end is worked out from the start and the delta.
      m_endPosition = bar != nullptr && bar->GetSafeHwnd() != nullptr ? bar->GetScrollPos() : m_start + m_delta;
      return 1;
    }
    MapWindow(*view, view->GetPainter().GetDeviceRect(), m_endWindow);
    if (bar != nullptr && bar->GetSafeHwnd() != nullptr) bar->SetScrollPos(m_endPosition);
    // The picture moves against the bar: a delta of 30 shifts the contents 30 pixels left or up.
    if (view->GetSafeHwnd() != nullptr) {
      if (m_direction == 0) ::ScrollWindow(view->GetSafeHwnd(), -m_delta, 0, nullptr, nullptr);
      else ::ScrollWindow(view->GetSafeHwnd(), 0, -m_delta, nullptr, nullptr);
      view->Invalidate();
    }
    return 1;
  }
  const float step = static_cast<float>(m_delta) * WorldPerPixel(*view);
  // Counted from the start window, not the current one, so a redo lands where the first run did
  // and steps do not add up.
  CBoundBox window = m_startWindow;
  if (m_direction == 0) {
    // A delta of 40 at 0.25 units a pixel is a step of 10: a window from 0 to 200 becomes 10 to
    // 210.
    window.xmin += step;
    window.xmax += step;
  } else {
    // The bar runs downward, the world y upward.
    window.ymin -= step;
    window.ymax -= step;
  }
  MapWindow(*view, view->GetPainter().GetDeviceRect(), window);
  if (bar != nullptr && bar->GetSafeHwnd() != nullptr) bar->SetScrollPos(m_start + m_delta);
  if (view->GetSafeHwnd() != nullptr) {
    if (m_direction == 0) ::ScrollWindow(view->GetSafeHwnd(), -m_delta, 0, nullptr, nullptr);
    else ::ScrollWindow(view->GetSafeHwnd(), 0, -m_delta, nullptr, nullptr);
    view->Invalidate();
  }
  return 1;
}

int CViewScrollCommand::Unexecute() {
  CShellView* view = View();
  if (view == nullptr) return 0;
  // Both modes share this undo: the start window and bar position are enough, and a full repaint
  // replaces the scroll.
  MapWindow(*view, view->GetPainter().GetDeviceRect(), m_startWindow);
  CScrollBar* bar = view->GetFrameBar(m_direction == 0 ? 0 : 1);
  if (bar != nullptr && bar->GetSafeHwnd() != nullptr) bar->SetScrollPos(m_start);
  if (view->GetSafeHwnd() != nullptr) view->Invalidate();
  return 1;
}

// ---- wheel

CViewWheelCommand::CViewWheelCommand(int16_t kind, const char* name, CShellView* view, const CBoundBox& window)
    : CDocCommand(name, view), m_kind(kind), m_window(window) {
  if (view != nullptr) {
    m_before = view->CaptureState();
    view->SavePreviousView();
  }
}

int CViewWheelCommand::Execute() {
  CShellView* view = View();
  if (view == nullptr) return 0;
  // The device rectangle is read at each run, so a redo uses the one the view has by then.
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
