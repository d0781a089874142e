// vekconv::CVekFrame: the import program's document window frame, the shell's child
// frame with the size tabs, scroll bars and wheel zoom, whose scroll gestures and
// wheel turns are recorded as view commands. Beside the shell's it answers the
// view's arrow keys (the tabs step), a right click on a tab (that size becomes the
// current one after a question) and the all-tabs button, which selects every tab
// and unselects them all on the next press. vekconv::CChildFrame is the template's.
#pragma once

#include "shell/ShellFrame.h"

namespace vekconv {

// The view passes its left and right arrow keys to the frame (wParam the key).
inline constexpr UINT WM_VIEW_ARROW = WM_USER + 401;
// The tab strip's right click on a tab (wParam the tab).
inline constexpr UINT WM_TAB_RIGHT_CLICK = WM_USER + 402;

class CVekFrame : public CShellFrame {
  DECLARE_DYNCREATE(CVekFrame)

 public:
  static constexpr int kTextMakeCurrent = 59404;

  CVekFrame();
  ~CVekFrame() override;

  // The main frame shows the document menu while a document window is open.
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  LRESULT OnViewArrow(WPARAM wp, LPARAM lp);
  LRESULT OnTabRightClick(WPARAM wp, LPARAM lp);
  LRESULT OnTabButton(WPARAM wp, LPARAM lp);

  DECLARE_MESSAGE_MAP()
};

class CChildFrame : public CVekFrame {
  DECLARE_DYNCREATE(CChildFrame)
};

}  // namespace vekconv
