/*
 * Lays out a control bar that can be resized along one edge. It keeps separate sizes for
 * horizontal docking, vertical docking and floating, and the layout functions pick the one that
 * fits the placement. A press on the edge starts tracking and captures the mouse, moves change
 * just the cursor, and the release computes the new depth and asks the dock site for a new layout.
 * Losing the capture to another window ends the drag with the sizes untouched.
 */
#include "platform/ui/SizingBar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSizingControlBar, CControlBar)

BEGIN_MESSAGE_MAP(CSizingControlBar, CControlBar)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_TIMER()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CSizingControlBar::CSizingControlBar() { SetBorders(0, 0, 0, 0); }

BOOL CSizingControlBar::Create(const char* windowName, CWnd* parent, CSize defaultSize, BOOL hasGripper, UINT id,
                               DWORD style) {
  m_szHorz = m_szVert = m_szFloat = defaultSize;
  if (hasGripper) style |= CBRS_GRIPPER;
  return CreateBar(nullptr, windowName, style, parent, id);
}

CSize CSizingControlBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  (void)stretch;
  // Docked, the bar spans its side; only its depth is its own.
  if (horz) return CSize(32767, m_szHorz.cy);
  return CSize(m_szVert.cx, 32767);
}

CSize CSizingControlBar::CalcDynamicLayout(int length, DWORD mode) {
  if (mode & (LM_HORZDOCK | LM_VERTDOCK)) return CalcFixedLayout(TRUE, (mode & LM_HORZDOCK) != 0);
  (void)length;
  return m_szFloat;
}

void CSizingControlBar::GetStateSizes(CSize* horz, CSize* vert, CSize* floating) const {
  *horz = m_szHorz;
  *vert = m_szVert;
  *floating = m_szFloat;
}

void CSizingControlBar::SetStateSizes(const CSize& horz, const CSize& vert, const CSize& floating) {
  // Sizes from a stored state are forced into range: with the default minimum of 32, a width of 10
  // becomes 32 and one of 9000 becomes 4096. std::clamp needs m_szMin to stay at or below 4096.
  auto fit = [this](CSize s) { return CSize(std::clamp<LONG>(s.cx, m_szMin.cx, 4096), std::clamp<LONG>(s.cy, m_szMin.cy, 4096)); };
  m_szHorz = fit(horz);
  m_szVert = fit(vert);
  m_szFloat = fit(floating);
}

CRect CSizingControlBar::GetEdgeRect() const {
  CRect r;
  GetClientRect(&r);
  // CBRS_FLOATING is part of the mask so that a floating bar matches none of the single-side cases
  // and gets the empty rectangle, which contains no point.
  switch (m_dwStyle & (CBRS_ALIGN_ANY | CBRS_FLOATING)) {
    case CBRS_ALIGN_BOTTOM: return CRect(r.left, r.top, r.right, r.top + kEdgeWidth);
    case CBRS_ALIGN_TOP: return CRect(r.left, r.bottom - kEdgeWidth, r.right, r.bottom);
    case CBRS_ALIGN_LEFT: return CRect(r.right - kEdgeWidth, r.top, r.right, r.bottom);
    case CBRS_ALIGN_RIGHT: return CRect(r.left, r.top, r.left + kEdgeWidth, r.bottom);
    default: return CRect(0, 0, 0, 0);
  }
}

BOOL CSizingControlBar::HitDragArea(CPoint p) const {
  // Only the gripper moves the bar: the rest of it holds the bar's own controls.
  if (!(m_dwStyle & CBRS_GRIPPER) || IsFloating()) return FALSE;
  CRect r;
  GetClientRect(&r);
  CRect grip = IsHorz() ? CRect(r.left, r.top, r.left + kGripper + m_cxLeftBorder, r.bottom)
                        : CRect(r.left, r.top, r.right, r.top + kGripper + m_cyTopBorder);
  // The gripper strip and the resizing edge can overlap at a corner; there the edge wins, so a
  // press resizes the bar instead of moving it.
  return grip.PtInRect(p) && !GetEdgeRect().PtInRect(p);
}

void CSizingControlBar::OnLButtonDown(UINT flags, CPoint p) {
  if (!IsFloating() && GetEdgeRect().PtInRect(p)) {
    m_bTracking = TRUE;
    m_ptTrack = p;
    // The start is kept in screen coordinates, and OnLButtonUp converts its point the same way
    // before subtracting.
    ClientToScreen(&m_ptTrack);
    m_szTrackFrom = IsHorz() ? m_szHorz : m_szVert;
    SetCapture();
    return;
  }
  CControlBar::OnLButtonDown(flags, p);
}

void CSizingControlBar::OnMouseMove(UINT flags, CPoint p) {
  if (m_bTracking || (!IsFloating() && GetEdgeRect().PtInRect(p))) {
    ::SetCursor(LoadCursor(nullptr, IsHorz() ? IDC_SIZENS : IDC_SIZEWE));
    if (m_bTracking) return;
  }
  CControlBar::OnMouseMove(flags, p);
}

void CSizingControlBar::OnCaptureChanged(CWnd* wnd) {
  if (wnd != this) m_bTracking = FALSE;
  CControlBar::OnCaptureChanged(wnd);
}

void CSizingControlBar::OnLButtonUp(UINT flags, CPoint p) {
  if (!m_bTracking) {
    CControlBar::OnLButtonUp(flags, p);
    return;
  }
  // Cleared before the release, because ReleaseCapture makes Windows send WM_CAPTURECHANGED, which
  // must not find a drag still running.
  m_bTracking = FALSE;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  CPoint s = p;
  ClientToScreen(&s);
  int dx = s.x - m_ptTrack.x, dy = s.y - m_ptTrack.y;
  // Moving the inner edge toward the frame's middle makes the bar deeper.
  switch (m_dwStyle & CBRS_ALIGN_ANY) {
    // A bottom bar 100 high whose edge goes up by 30 has dy = -30 and becomes 100 + 30 = 130 high.
    case CBRS_ALIGN_BOTTOM: m_szHorz.cy = std::max<LONG>(m_szMin.cy, m_szTrackFrom.cy - dy); break;
    case CBRS_ALIGN_TOP: m_szHorz.cy = std::max<LONG>(m_szMin.cy, m_szTrackFrom.cy + dy); break;
    case CBRS_ALIGN_LEFT: m_szVert.cx = std::max<LONG>(m_szMin.cx, m_szTrackFrom.cx + dx); break;
    case CBRS_ALIGN_RIGHT: m_szVert.cx = std::max<LONG>(m_szMin.cx, m_szTrackFrom.cx - dx); break;
    default: break;
  }
  if (m_pDockSite) m_pDockSite->RecalcLayout();
}
