// Two small controls of the marker program's dialogs. CBitmapButtonEx: a picture
// button that tells its dialog of every key pressed on it (WM_KEYUP with the key code)
// before it handles the key itself, so a dialog of picture buttons still answers the
// keyboard. CRepeatButton: a push button that, while held, has its parent step once at
// once and then every 400 ms, through the parent's timer kRepeatTimer.
#pragma once

#include "platform/ui/BitmapButton.h"

class CBitmapButtonEx : public CBitmapButton {
  DECLARE_DYNAMIC(CBitmapButtonEx)
 public:
  void OnKeyDown(UINT key, UINT repeat, UINT flags);

 protected:
  DECLARE_MESSAGE_MAP()
};

// The parent stops its timer kRepeatTimer on each tick and makes one step.
class CRepeatButton : public CButton {
  DECLARE_DYNAMIC(CRepeatButton)
 public:
  static constexpr UINT_PTR kRepeatTimer = 45057;
  static constexpr UINT kPeriod = 400;  // ms between steps while held

  bool IsPressed() const { return m_pressed; }

  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  void ArmParent();
  bool m_pressed = false;
};
