/*
 * Keeps several created views in one splitter pane and flips between them. AddView and ShowView
 * hide the pane's current view before showing the other. Hiding clears the control id and showing
 * sets it to the pane's own, by which a splitter finds its pane windows, so one view at a time may
 * hold it.
 */
#include "shell/ViewSwitchSplitter.h"

IMPLEMENT_DYNAMIC(CViewSwitchSplitter, CSplitterWnd)

int32_t CViewSwitchSplitter::HidePaneView(int32_t pane) {
  const auto shown = m_paneViews.find(pane);
  if (shown == m_paneViews.end()) return -1;
  const int32_t id = shown->second;
  CWnd* view = GetView(id);
  if (view != nullptr && view->GetSafeHwnd() != nullptr) {
    view->SetDlgCtrlID(0);
    view->ShowWindow(SW_HIDE);
  }
  return id;
}

void CViewSwitchSplitter::ShowInPane(int32_t pane, int32_t id) {
  m_paneViews[pane] = id;
  CWnd* view = GetView(id);
  if (view == nullptr || view->GetSafeHwnd() == nullptr) return;
  // Unpacks PackPane's value: row 1, column 2 is 0x20001.
  view->SetDlgCtrlID(IdFromRowCol(pane & 0xFFFF, (pane >> 16) & 0xFFFF));
  view->ShowWindow(SW_SHOW);
}

int32_t CViewSwitchSplitter::AddView(int row, int col, const CRuntimeClass* viewClass, CCreateContext* context) {
  const int32_t pane = PackPane(row, col);
  // Frees the pane's control id for the new view; the returned id allows the old one to come back
  // on failure.
  const int32_t kept = HidePaneView(pane);
  if (!CreateView(row, col, viewClass, CSize(10, 10), context)) {
    if (kept != -1) ShowInPane(pane, kept);
    return -1;
  }
  const int32_t id = m_nextId;
  m_viewPanes[id] = pane;
  m_views[id] = GetPane(row, col);
  ShowInPane(pane, id);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  // Advanced only on success, so a failed creation uses up no id.
  ++m_nextId;
  return id;
}

void CViewSwitchSplitter::ShowView(int32_t id) {
  const auto place = m_viewPanes.find(id);
  if (place == m_viewPanes.end()) return;
  HidePaneView(place->second);
  ShowInPane(place->second, id);
  RecalcLayout();
}

CWnd* CViewSwitchSplitter::GetView(int32_t id) const {
  const auto found = m_views.find(id);
  return found != m_views.end() ? found->second : nullptr;
}

CWnd* CViewSwitchSplitter::GetPaneView(int row, int col, int32_t* id) const {
  const auto shown = m_paneViews.find(PackPane(row, col));
  if (shown == m_paneViews.end()) return nullptr;
  // Left untouched when the pane has no view.
  if (id != nullptr) *id = shown->second;
  return GetView(shown->second);
}
