// CVekMiniFrameWnd, the frame the main frame's bars float in; the tip window the
// shell shares with the key-in bar sits beside it (VekTipWnd.h).
#pragma once
#include "platform/ui/ControlBar.h"
#include "shell/VekTipWnd.h"

class CVekMiniFrameWnd : public CMiniDockFrameWnd {
  DECLARE_DYNCREATE(CVekMiniFrameWnd)
 public:
  // Closing hides the frame with its bar, as the framework's own floating frame does:
  // the bar (the key-in bar, a user's tool bar) stays for the next show and the save.
  void OnClose();
  DECLARE_MESSAGE_MAP()
};
