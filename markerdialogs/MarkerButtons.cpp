#include "markerdialogs/MarkerButtons.h"

IMPLEMENT_DYNAMIC(CBitmapButtonEx, CBitmapButton)

BEGIN_MESSAGE_MAP(CBitmapButtonEx, CBitmapButton)
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CBitmapButtonEx::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  (void)repeat;
  (void)flags;
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_KEYUP, key, 0);
  Default();
}

IMPLEMENT_DYNAMIC(CRepeatButton, CButton)

BEGIN_MESSAGE_MAP(CRepeatButton, CButton)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

void CRepeatButton::ArmParent() {
  // A 1-ms timer on the parent: its first tick is the step.
  if (CWnd* parent = GetParent()) parent->SetTimer(kRepeatTimer, 1);
}

void CRepeatButton::OnLButtonDown(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  m_pressed = true;
  SetTimer(kRepeatTimer, kPeriod);
  ArmParent();
  Default();
}

void CRepeatButton::OnLButtonUp(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  m_pressed = false;
  KillTimer(kRepeatTimer);
  Default();
}

void CRepeatButton::OnMouseMove(UINT flags, CPoint point) {
  (void)flags;
  (void)point;
  // A release missed elsewhere (the capture lost) must not leave the steps running.
  if (!m_pressed) KillTimer(kRepeatTimer);
  Default();
}

void CRepeatButton::OnTimer(UINT_PTR id) {
  if (id == kRepeatTimer) {
    ArmParent();
    return;
  }
  Default();
}
