// The device contexts of a window: CPaintDC (BeginPaint/EndPaint, clipped to the
// update region), CClientDC and CWindowDC (the whole client area, shown at once when
// the context goes), all drawing on the window's own picture.
#pragma once
#include "platform/gdi/DC.h"
#include "platform/ui/Message.h"

class CWnd;

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};

 protected:
  CWnd* m_pWnd = nullptr;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 protected:
  CWnd* m_pWnd = nullptr;
};

class CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* wnd);
  ~CWindowDC() override;

 protected:
  CWnd* m_pWnd = nullptr;
};
