/*
 * Runs views from creation to deletion and scrolls those larger than their window. CView joins its
 * document when its window is created and leaves it in the destructor; between the two it passes
 * on commands it does not handle and keeps its frame's active view in step with clicks and focus.
 * Painting goes through OnPrepareDC and then OnDraw, and CScrollView hooks into the first to shift
 * the drawing origin. Its scroll requests all end in ScrollToPosition, where Clamp keeps the
 * position within the area.
 */
#include "platform/ui/View.h"

#include <algorithm>

#include "platform/ui/Frame.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_SETFOCUS()
  {WM_MOUSEACTIVATE, 0, 0, 0, nullptr, [](CCmdTarget* t, AfxCall& c) {
     // The low word of lParam is the hit-test code, the high word the mouse message that caused
     // the activation.
     c.result = static_cast<CView*>(t)->OnMouseActivate(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)),
                                                      LOWORD(c.lParam), HIWORD(c.lParam));
   }},
  ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
  // Without this the document would keep a pointer to a deleted view.
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  // Used only when the caller named no class. Double-click messages need CS_DBLCLKS, and the two
  // redraw styles repaint the whole view when its size changes.
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW), 0xFFFFFF);
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The cast is unchecked: whoever creates a view must pass a CCreateContext or null as the
  // creation parameter.
  auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  if (CFrameWnd* f = GetParentFrame()) {
    // The view deletes itself soon after this, so the frame must let go of it now.
    if (f->GetActiveView() == this) f->SetActiveView(nullptr, FALSE);
  }
  CWnd::OnDestroy();
}

// A view owns itself: create it with new, and do not touch it once its window is gone.
void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) {
  // The view's own handlers come first; the document sees only what they leave.
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, info)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, info);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

// Every hint repaints everything; a view that can redraw less overrides this.
void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void CView::OnActivateView(BOOL activate, CView* activated, CView*) {
  if (activate && activated == this) {
    // Skipped when the focus is here already, so activation and focus do not keep setting each
    // other off.
    if (::GetFocus() != m_hWnd) SetFocus();
  }
}

int CView::OnMouseActivate(CWnd*, UINT, UINT) {
  // The parents decide first (an MDI child becomes the active child); then a click in
  // a view makes it the frame's active view.
  const int result = static_cast<int>(Default());
  if (CFrameWnd* f = GetParentFrame()) {
    if (f->GetActiveView() != this) f->SetActiveView(this);
  }
  return result;
}

void CView::OnSetFocus(CWnd* old) {
  CWnd::OnSetFocus(old);
  if (CFrameWnd* f = GetParentFrame()) {
    // FALSE leaves out the activation notice, whose work in OnActivateView is to set the focus
    // that has just arrived.
    if (f->GetActiveView() != this) f->SetActiveView(this, FALSE);
  }
}

// ---- CScrollView

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

void CScrollView::SetScrollSizes(int mapMode, CSize total, CSize page, CSize line) {
  m_nMapMode = mapMode;
  m_total = total;
  m_page = page;
  m_line = line;
  // A smaller area may leave the old position beyond its end.
  Clamp();
  if (m_hWnd) Invalidate(TRUE);
}

void CScrollView::Clamp() {
  CRect r;
  if (m_hWnd) GetClientRect(&r);
  // An area 1000 wide in a client 300 wide allows 0 to 700; an area smaller than the client allows
  // only 0. Before the window exists the client counts as empty.
  m_pos.x = std::max(0, std::min<int>(m_pos.x, std::max(0, m_total.cx - r.Width())));
  m_pos.y = std::max(0, std::min<int>(m_pos.y, std::max(0, m_total.cy - r.Height())));
}

void CScrollView::ScrollToPosition(CPoint pt) {
  CPoint old = m_pos;
  m_pos = pt;
  Clamp();
  // The contents move against the position: going from 0 to 30 shifts them by -30. The distance is
  // taken after clamping, so a scroll at the limit moves nothing.
  if (m_hWnd && !(old == m_pos)) ::ScrollWindow(m_hWnd, old.x - m_pos.x, old.y - m_pos.y, nullptr, nullptr);
}

void CScrollView::OnPrepareDC(CDC* dc) {
  CView::OnPrepareDC(dc);
  if (dc) dc->SetViewportOrg(-m_pos.x, -m_pos.y);  // logical (0, 0) is the area's corner
}

void CScrollView::OnSize(UINT type, int cx, int cy) {
  CView::OnSize(type, cx, cy);
  // A larger client lowers the limit: at 700 of 1000, growing from 300 to 500 brings the position
  // back to 500.
  Clamp();
}

void CScrollView::OnScroll(bool vertical, UINT code, UINT pos) {
  CRect r;
  GetClientRect(&r);
  int page = vertical ? (m_page.cy ? m_page.cy : r.Height()) : (m_page.cx ? m_page.cx : r.Width());
  // Steps left at 0 follow the client: 300 pixels give a page of 300 and a line of 30.
  int line = vertical ? (m_line.cy ? m_line.cy : std::max(1, page / 10)) : (m_line.cx ? m_line.cx : std::max(1, page / 10));
  int now = vertical ? m_pos.y : m_pos.x;
  int to = now;
  switch (code) {
    case SB_LINEUP: to -= line; break;
    case SB_LINEDOWN: to += line; break;
    case SB_PAGEUP: to -= page; break;
    case SB_PAGEDOWN: to += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: to = static_cast<int>(pos); break;
    case SB_TOP: to = 0; break;
    // Past the last valid position on purpose; ScrollToPosition clamps it to the area less the
    // client.
    case SB_BOTTOM: to = vertical ? m_total.cy : m_total.cx; break;
    default: return;
  }
  CPoint p = m_pos;
  (vertical ? p.y : p.x) = to;
  ScrollToPosition(p);
}

// The left and right codes have the same values as up and down, so OnScroll needs a single switch
// for both directions.
void CScrollView::OnHScroll(UINT code, UINT pos, CScrollBar*) { OnScroll(false, code, pos); }
void CScrollView::OnVScroll(UINT code, UINT pos, CScrollBar*) { OnScroll(true, code, pos); }

BOOL CScrollView::OnMouseWheel(UINT, short delta, CPoint) {
  // One notch scrolls three lines, as the system setting usually has it.
  for (int i = 0; i < 3; ++i) OnScroll(true, delta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  return TRUE;
}
