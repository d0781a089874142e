// The strip gripper of CToolBarEx: painted over the bar's own gripper place, with the
// buttons moved along the bar by the strip's extra width.
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "shell/ToolBarEx.h"

void CToolBarEx::SetStripGripper(bool on) {
  m_stripGripper = on;
  SyncGripperShift();
  if (GetSafeHwnd()) Invalidate();
}

void CToolBarEx::SyncGripperShift() {
  const bool vertical = !IsHorz();
  const int wanted = m_stripGripper && !IsFloating() ? kGripperShift : 0;
  if (wanted == m_gripperShiftApplied && vertical == m_gripperShiftVertical) return;
  // Take back what was applied, then apply along the current orientation.
  if (m_gripperShiftVertical) m_cyTopBorder -= m_gripperShiftApplied;
  else m_cxLeftBorder -= m_gripperShiftApplied;
  if (vertical) m_cyTopBorder += wanted;
  else m_cxLeftBorder += wanted;
  m_gripperShiftApplied = wanted;
  m_gripperShiftVertical = vertical;
}

void CToolBarEx::DrawStripGripper(CDC* dc, const CRect& window, bool horizontal, bool floating) {
  if (floating || !dc) return;
  const CRect r(0, 0, window.Width(), window.Height());
  CPen pen(PS_SOLID, 1, kGripperLine);
  CPen* old = dc->SelectObject(&pen);
  if (horizontal) {
    dc->FillSolidRect(r.left, r.top, kGripperStrip, r.Height(), ::GetSysColor(COLOR_BTNFACE));
    for (int y = r.top + 5; y < r.bottom - 5; y += 3) {
      dc->MoveTo(5, y);
      dc->LineTo(9, y);
    }
  } else {
    dc->FillSolidRect(r.left, r.top, r.Width(), kGripperStripV, ::GetSysColor(COLOR_BTNFACE));
    for (int x = r.left + 5; x < r.right - 5; x += 3) {
      dc->MoveTo(x, 5);
      dc->LineTo(x, 9);
    }
  }
  dc->SelectObject(old);
}

void CToolBarEx::DoPaint(CDC* dc) {
  if (m_stripGripper) {
    CRect window;
    GetWindowRect(&window);
    DrawStripGripper(dc, window, IsHorz() != FALSE, IsFloating() != FALSE);
  }
  CToolBar::DoPaint(dc);
}

LRESULT CToolBarEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A bar docked or floated since the last message lays out with the right shift.
  if (m_stripGripper) SyncGripperShift();
  return CToolBar::WindowProc(message, wParam, lParam);
}
