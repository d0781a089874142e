/*
 * Hands the floating frame's close message straight to its base class.
 */
#include "shell/FloatFrame.h"

IMPLEMENT_DYNCREATE(CVekMiniFrameWnd, CMiniDockFrameWnd)

BEGIN_MESSAGE_MAP(CVekMiniFrameWnd, CMiniDockFrameWnd)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

void CVekMiniFrameWnd::OnClose() { CMiniDockFrameWnd::OnClose(); }
