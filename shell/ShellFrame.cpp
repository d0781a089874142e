/*
 * Places the view, tab row, scroll bars and corner box of a module window, and turns input on them
 * into view commands and piece visibility. LayoutChildren sets all the positions and is reached
 * from creation, RecalcLayout and WM_SIZE. Scroll messages gather in the m_scroll fields until the
 * end of the gesture makes one command of them, while a wheel turn becomes a command at once. The
 * tabs and the piece table run in parallel: FillSizeTabs builds the tabs from the pieces, and
 * ApplyTabMarks walks the same table to carry the tabs' marks back.
 */
#include "shell/ShellFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pattern/PatternData.h"
#include "pattern/PieceTable.h"
#include "platform/ui/Window.h"
#include "shell/ShellView.h"
#include "shell/ViewDocument.h"

IMPLEMENT_DYNCREATE(CShellFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CShellFrame, CMDIChildWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
  ON_MESSAGE(WM_SIZE_TAB, OnSizeTab)
  ON_MESSAGE(WM_BAR_BUTTON, OnBarButton)
END_MESSAGE_MAP()

CShellFrame::CShellFrame() = default;
CShellFrame::~CShellFrame() = default;

// Null when no view is active or the active one is of another class, so callers test the result.
CShellView* CShellFrame::GetShellView() const { return dynamic_cast<CShellView*>(GetActiveView()); }

int CShellFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CMDIChildWnd::OnCreate(cs) == -1) return -1;
  // The children start with an empty rectangle or a provisional one; LayoutChildren gives them
  // their real places at the end. Returning -1 at any failed step makes the creation of the whole
  // frame fail.
  const CRect none(0, 0, 0, 0);
  if (!m_horzBar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, none, this, kIdHorzBar)) return -1;
  if (!m_vertBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, none, this, kIdVertBar)) return -1;
  if (!m_corner.Create("", WS_CHILD | WS_VISIBLE, none, this, kIdCorner)) return -1;
  // The real ranges come with the view's first fit.
  for (CScrollBar* bar : {&m_horzBar, &m_vertBar}) {
    bar->SetScrollRange(0, kInitialRange, FALSE);
    bar->SetScrollPos(bar == &m_horzBar ? m_initialHorz : m_initialVert, FALSE);
  }
  const int w = CBarButton::kWidth;
  const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
  if (!m_tabLeft.Create("TABLEFT", CBarButton::Picture::kLeft, buttonStyle, CRect(0, 0, w, kBarSize), this, kIdTabLeft))
    return -1;
  if (!m_tabAll.Create("TABALL", CBarButton::Picture::kAll, buttonStyle, CRect(w, 0, 2 * w, kBarSize), this, kIdTabAll))
    return -1;
  if (!m_tabRight.Create("TABRIGHT", CBarButton::Picture::kRight, buttonStyle, CRect(2 * w, 0, 3 * w, kBarSize), this,
                         kIdTabRight))
    return -1;
  if (!m_tabStrip.Create(WS_CHILD | WS_VISIBLE, none, this, kIdTabStrip)) return -1;
  if (!m_splitter.Create(WS_VISIBLE, none, this, kIdSplitter)) return -1;
  m_splitter.Attach(&m_tabStrip, &m_horzBar);
  CRect client;
  GetClientRect(&client);
  LayoutChildren(client.Width(), client.Height());
  return 0;
}

void CShellFrame::RecalcLayout(BOOL notify) {
  // The base layout runs first, so that the positions set here are the ones that last.
  CMDIChildWnd::RecalcLayout(notify);
  CRect client;
  GetClientRect(&client);
  LayoutChildren(client.Width(), client.Height());
}

void CShellFrame::OnSize(UINT type, int cx, int cy) {
  CMDIChildWnd::OnSize(type, cx, cy);
  LayoutChildren(cx, cy);
  AfterResize();
}

void CShellFrame::LayoutChildren(int cx, int cy) {
  const int bar = kBarSize;
  const int w = CBarButton::kWidth;
  // The view is placed before the test on the tab strip, so it gets its size even while the row
  // below does not exist yet. The sizes stop at 0 when the frame is smaller than a bar.
  if (CView* view = GetActiveView(); view != nullptr && view->GetSafeHwnd() != nullptr)
    view->MoveWindow(0, 0, std::max(0, cx - bar), std::max(0, cy - bar));
  if (m_tabStrip.GetSafeHwnd() == nullptr) return;  // still being made
  m_tabStrip.SetTabHeight(bar);
  const int top = cy - bar;
  if (m_tabLeft.GetSafeHwnd() != nullptr) m_tabLeft.MoveWindow(0, top, w, bar);
  if (m_tabAll.GetSafeHwnd() != nullptr) m_tabAll.MoveWindow(w, top, w, bar);
  if (m_tabRight.GetSafeHwnd() != nullptr) m_tabRight.MoveWindow(2 * w, top, w, bar);
  // The strip takes the left half after the three buttons, and the horizontal bar starts 3 pixels
  // past the middle. With cx = 800 the strip ends at 400 and the bar runs from 403 for 381 pixels,
  // to 784, where the corner box begins.
  m_tabStrip.MoveWindow(3 * w, top, std::max(0, cx / 2 - 3 * w), bar);
  if (m_horzBar.GetSafeHwnd() != nullptr) m_horzBar.MoveWindow(cx / 2 + 3, top, std::max(0, cx - bar - (cx / 2 + 3)), bar);
  // Attached again on each layout, once both its neighbours have moved.
  if (m_splitter.GetSafeHwnd() != nullptr) m_splitter.Attach(&m_tabStrip, &m_horzBar);
  if (m_vertBar.GetSafeHwnd() != nullptr) m_vertBar.MoveWindow(cx - bar, 0, bar, std::max(0, cy - bar));
  if (m_corner.GetSafeHwnd() != nullptr) m_corner.MoveWindow(cx - bar, cy - bar, bar, bar);
}

// ---- scroll bars

void CShellFrame::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  OnScroll(0, code, pos);
}

void CShellFrame::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  (void)bar;
  OnScroll(1, code, pos);
}

void CShellFrame::OnScroll(int direction, UINT code, UINT pos) {
  CShellView* view = GetShellView();
  if (view == nullptr) return;
  CScrollBar& bar = direction == 0 ? m_horzBar : m_vertBar;
  // The first message of a gesture keeps the bar position and world window it started from; the
  // later ones change only the pending move. Both bars share these fields, so one gesture has to
  // end before the next is recorded.
  if (m_scrolling == 0) {
    m_scrolling = 1;
    m_scrollStart = bar.GetScrollPos();
    const WorldRect& w = view->GetPainter().GetWorldWindow();
    m_startWindow = CBoundBox(w.x0, w.y0, w.x1, w.y1);
    m_scrollDelta = 0;
    m_scrollMode = CViewScrollCommand::kModeStep;
  }
  CRect client;
  view->GetClientRect(&client);
  const int length = direction == 0 ? client.Width() : client.Height();
  // One switch serves both bars, because the up and down codes of a vertical bar have the same
  // values as the left and right ones.
  switch (code) {
    case SB_LINELEFT:
    case SB_LINERIGHT:
      // Replaced, not added: holding the arrow still moves one line at the end.
      m_scrollDelta = (code == SB_LINELEFT ? -1 : 1) * (length / 10);
      break;
    case SB_PAGELEFT:
    case SB_PAGERIGHT:
      // In a client 800 pixels wide a page is 200 pixels and an arrow step 80. Neither moves the
      // view or the bar here: the move waits in m_scrollDelta for SB_ENDSCROLL.
      m_scrollDelta = (code == SB_PAGELEFT ? -1 : 1) * (length / 4);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      m_scrollMode = CViewScrollCommand::kModeThumb;
      // The scroll message carries the thumb position in 16 bits, so the bar's position is cut to
      // the same width before the two are compared. The difference is the move since the last
      // message, and the sum of these steps is the move of the whole drag.
      const int step = static_cast<int>(pos & 0xFFFF) - (bar.GetScrollPos() & 0xFFFF);
      m_scrollDelta += step;
      // The bar follows the thumb, so the next step is measured from here and no distance is
      // counted twice.
      bar.SetScrollPos(bar.GetScrollPos() + step);
      if (direction == 0) ::ScrollWindow(view->GetSafeHwnd(), -step, 0, nullptr, nullptr);
      else ::ScrollWindow(view->GetSafeHwnd(), 0, -step, nullptr, nullptr);
      // Live dragging: the transform follows at once.
      CDevicePainter& painter = view->GetPainter();
      const DeviceRect& d = painter.GetDeviceRect();
      WorldRect w = painter.GetWorldWindow();
      const int width = d.right - d.left;
      // Pixels become world units by the horizontal scale, in both directions. With 400 units
      // across 800 pixels a step of 20 pixels shifts the window by 10 units. A view without width
      // shifts by nothing.
      const float shift = width != 0 ? static_cast<float>(step) * (w.x1 - w.x0) / static_cast<float>(width) : 0.0f;
      if (direction == 0) {
        w.x0 += shift;
        w.x1 += shift;
      } else {
        // World y grows upward while the vertical bar counts downward, so moving the thumb down
        // lowers the window.
        w.y0 -= shift;
        w.y1 -= shift;
      }
      painter.SetMapping(0, &d, &w);
      view->Invalidate();
      break;
    }
    case SB_ENDSCROLL: {
      CViewDocument* doc = view->GetViewDocument();
      // The command gets the state from before the gesture along with the total move, so a long
      // drag is one entry in the history. Without a document there is no history to run it, and it
      // is deleted unexecuted.
      auto* command = new CViewScrollCommand(kViewCommandScroll, "Scroll", view, direction, m_scrollStart,
                                             m_startWindow, m_scrollDelta);
      command->SetMode(m_scrollMode);
      // Kept for Previous view where the view keeps its view commands.
      if (doc != nullptr) doc->GetCommandHistory().Execute(command, view->RecordsZoomCommands());
      else delete command;
      // Lets the next scroll message take a fresh starting state.
      m_scrolling = 0;
      break;
    }
    default:
      if (direction == 0) CMDIChildWnd::OnHScroll(code, pos, &bar);
      else CMDIChildWnd::OnVScroll(code, pos, &bar);
      break;
  }
}

// ---- wheel zoom

BOOL CShellFrame::ForwardMouseWheel(UINT flags, short delta, int x, int y) {
  // Goes through the message handler, so the same conditions and conversion to client coordinates
  // apply.
  return OnMouseWheel(flags, delta, CPoint(x, y));
}

BOOL CShellFrame::OnMouseWheel(UINT flags, short delta, CPoint p) {
  // The middle button is what a pan is held with, so a wheel turn during it is left alone. FALSE
  // reports the wheel as not handled.
  if ((flags & MK_MBUTTON) != 0) return FALSE;
  if (IsWheelZoomOff()) return FALSE;
  CShellView* view = GetShellView();
  if (view == nullptr) return FALSE;
  CPoint cursor = p;
  view->ScreenToClient(&cursor);
  return WheelZoom(*view, delta, cursor);
}

BOOL CShellFrame::WheelZoom(CShellView& view, short delta, CPoint cursor) {
  // Half the wheel delta is the number of pixels taken off each side of the view: a notch of 120
  // gives 60. A delta of 1 or -1 becomes 0, which still centres the view but keeps its scale.
  const auto d = static_cast<int16_t>(delta / 2);
  CDevicePainter& painter = view.GetPainter();
  // Makes the painter ready for coordinate conversion, and is paired with the EndMappingChange
  // below. An early return between the two would leave the painter attached.
  const bool held = view.BeginMappingChange(cursor.x, cursor.y);
  CRect client;
  view.GetClientRect(&client);
  const int width = client.Width();
  const int height = client.Height();
  const CPoint centre(width / 2, height / 2);
  const WorldRect& window = painter.GetWorldWindow();
  const float wx = window.x1 - window.x0;
  float px = 0, py = 0;
  if (cursor == centre) {
    painter.ViewToWorld(centre.x, centre.y, &px, &py);
  } else {
    // The point under the pointer comes to the centre, and so does the pointer.
    painter.ViewToWorld(cursor.x, cursor.y, &px, &py);
    if (held) view.MoveHeldPoint(px, py);
    CPoint screen = centre;
    view.ClientToScreen(&screen);
    ::SetCursorPos(screen.x, screen.y);
    for (int i = 0; i < 2; ++i) {
      CScrollBar& bar = i == 0 ? m_horzBar : m_vertBar;
      if (bar.GetSafeHwnd() == nullptr) continue;
      int lo = 0, hi = 0;
      bar.GetScrollRange(&lo, &hi);
      const int offset = i == 0 ? cursor.x - centre.x : cursor.y - centre.y;
      // The bars move by the same pixels as the point under the pointer, kept within their range.
      // The ends are sorted first because std::clamp needs the lower one first.
      bar.SetScrollPos(std::clamp(bar.GetScrollPos() + offset, std::min(lo, hi), std::max(lo, hi)));
    }
  }
  BOOL result = FALSE;
  if (width > 0) {
    // With 600 units across 1200 pixels and d = 60 the step is 30 units, so the new width is 540.
    // Turning back from there gives 594, not 600, since the step follows the current width.
    const float step = std::fabs(wx) * static_cast<float>(d) / static_cast<float>(width);
    const float newWidth = wx - 2 * step;
    // The height follows the client's proportions, which keeps the scale equal in both directions.
    const float newHeight = static_cast<float>(height) * newWidth / static_cast<float>(width);
    const CBoundBox extent = view.GetExtent();
    // The pixels the whole extent would cover at the new scale: 900 units at 540 per 1200 pixels
    // make 2000. It is worked out in double because the upper limit exceeds what a float can hold
    // to the pixel. A zero width counts as endlessly large, which refuses the zoom.
    const double spanned = newWidth != 0
                               ? std::fabs(static_cast<double>(extent.xmax - extent.xmin)) * width /
                                     std::fabs(static_cast<double>(newWidth))
                               : 1e300;
    const double n = std::trunc(spanned);
    // Each limit applies in its own direction, so a view already beyond one can still be zoomed
    // back. The test on newWidth also catches a step so large that the width would reach zero or
    // turn negative.
    const bool refused = (d > 0 && (n > static_cast<double>(kMaxPatternPixels) || newWidth < 0.001f)) ||
                         (d < 0 && n < static_cast<double>(kMinPatternPixels));
    if (!refused) {
      const CBoundBox next(px - newWidth / 2, py - newHeight / 2, px + newWidth / 2, py + newHeight / 2);
      auto* command = new CViewWheelCommand(kViewCommandWheel, "Wheel", &view, next);
      command->SetZoomIn(d >= 1 ? 1 : 0);
      if (CViewDocument* doc = view.GetViewDocument())
        doc->GetCommandHistory().Execute(command, view.RecordsZoomCommands());
      else delete command;
      result = TRUE;
    }
  }
  view.EndMappingChange(held);
  if (result) view.Invalidate();
  return result;
}

// ---- size tabs

LRESULT CShellFrame::OnBarButton(WPARAM wp, LPARAM lp) {
  (void)lp;
  switch (static_cast<UINT>(wp)) {
    case kIdTabLeft: m_tabStrip.ScrollLeft(); break;
    case kIdTabRight: m_tabStrip.ScrollRight(); break;
    case kIdTabAll: SelectAllTabs(); break;
    default: break;
  }
  return 0;
}

LRESULT CShellFrame::OnSizeTab(WPARAM wp, LPARAM lp) {
  (void)wp;
  (void)lp;
  // All the marks are read back from the strip, so it does not matter which tab sent the message.
  ApplyTabMarks(false);
  return 0;
}

void CShellFrame::SelectAllTabs() {
  // The strip is marked first, because ApplyTabMarks takes the pieces' state from its tabs.
  m_tabStrip.SelectAllTabs();
  ApplyTabMarks(true);
  if (m_tabStrip.GetSafeHwnd() != nullptr) m_tabStrip.Invalidate();
}

void CShellFrame::FillSizeTabs(CPieceTable& pieces) {
  m_tabStrip.RemoveAllTabs();
  const int currentPosition = pieces.GetCurrentShownIndex();
  // Shown pieces are numbered from 1, tabs from 0.
  for (int i = 1; i <= pieces.GetShownPieceCount(); ++i) {
    const int32_t id = pieces.GetShownPieceId(i);
    if (!pieces.IsPieceChecked(id)) {
      pieces.SetPieceShown(id, 0);
      continue;
    }
    pieces.SetPieceShown(id, 1);
    CSizeTab item;
    pieces.GetShownPieceName(i, item.text);
    int32_t colour = 0;
    pieces.GetShownPieceColor(i, &colour);
    item.colour = static_cast<COLORREF>(colour);
    item.selected = 1;
    item.marked = i == currentPosition ? 1 : 0;
    m_tabStrip.AddTab(item);
  }
  if (m_tabStrip.GetSafeHwnd() != nullptr) m_tabStrip.Invalidate();
}

void CShellFrame::ApplyTabMarks(bool allTabs) {
  CShellView* view = GetShellView();
  CPatternData* pattern = view != nullptr ? view->GetPattern() : nullptr;
  if (pattern == nullptr) return;
  CPieceTable& pieces = pattern->GetPieceTable();
  int tab = 0;
  for (int i = 1; i <= pieces.GetShownPieceCount(); ++i) {
    const int32_t id = pieces.GetShownPieceId(i);
    if (!allTabs && id == kHiddenPieceId) {
      pieces.SetPieceShown(id, 0);
      continue;
    }
    if (!pieces.IsPieceChecked(id)) continue;
    // A piece beyond the last tab counts as not selected and is hidden.
    const uint8_t shown = tab < m_tabStrip.GetCount() ? m_tabStrip.GetTab(tab).selected : 0;
    pieces.SetPieceShown(id, shown != 0 ? 1 : 0);
    // Only a piece that was given a mark moves on to the next tab. With the second of three pieces
    // unchecked, tabs 0 and 1 stand for the first and the third.
    ++tab;
  }
  view->Invalidate();
  AfterTabMarks(*pattern);
}
