/*
 * Creates, places, shows and paints a small pop-up text window beside the pointer. CreateTip has
 * to succeed before ShowTip does anything; ShowTip then stores the text, measures it, notes the
 * second and moves the window without activating it. The invalidation that follows leads to
 * OnPaint, which reads the stored text again. HideTipIfStale compares the noted second with the
 * one it is given.
 */
#include "markerviews/CmdTipWnd.h"

#include <cstring>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Display.h"

BEGIN_MESSAGE_MAP(CCmdTipWnd, CVekTipWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CCmdTipWnd::~CCmdTipWnd() {
  if (m_hWnd != nullptr) DestroyWindow();
}

int CCmdTipWnd::CreateTip(CWnd* owner) {
  if (m_hWnd != nullptr) return 1;
  // A captionless tool window over everything: placed by us, never framed, no focus.
  const DWORD ex = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT;
  if (!CreateEx(ex, nullptr, nullptr, WS_POPUP, CRect(300, 300, 550, 320), owner, 0)) return 0;
  ShowWindow(SW_HIDE);
  return 1;
}

// On a screen 1024 wide, x = 1000 and w = 100 give left = 1024 - 100 - 5 = 919, while x = 924 just
// fits and stays. With h = 20, y = 10 gives top 0 and y = 50 gives top 30.
CRect CCmdTipWnd::PlaceTip(int x, int y, int w, int h, int screenWidth) {
  const int left = x + w > screenWidth ? screenWidth - w - kEdgeGap : x;
  const int top = y < h ? 0 : y - h;
  return CRect(left, top, left + w, top + h);
}

void CCmdTipWnd::ShowTip(int x, int y, const char* text, int lines) {
  if (text == nullptr || text[0] == '\0' || m_hWnd == nullptr) return;
  SetText(text);
  CClientDC dc(this);
  // DT_WORDBREAK needs a starting width to wrap in: 20 pixels a character, so 200 for ten
  // characters. DT_CALCRECT then sets the rectangle to the size the text takes.
  CRect measure(0, 0, 20 * static_cast<int>(std::strlen(text)), 20 * (lines < 1 ? 1 : lines));
  dc.DrawText(GetText(), &measure, DT_CALCRECT | DT_WORDBREAK);
  // Adds four pixels to the width and to the height; OnPaint takes two of them back for the frame.
  measure.InflateRect(2, 2);
  m_shownAt = std::time(nullptr);
  CDisplay* display = GetDisplay();
  const int screenWidth = display ? display->ScreenRect().Width() : 1024;
  const CRect box = PlaceTip(x, y, measure.Width(), measure.Height(), screenWidth);
  SetWindowPos(nullptr, box.left, box.top, box.Width(), box.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Invalidate(TRUE);
}

void CCmdTipWnd::HideTipIfStale(std::time_t now) {
  // Any other second counts as stale, so a tip shown late in a second can go almost at once.
  if (now != m_shownAt && IsTipShown()) Hide();
}

bool CCmdTipWnd::IsTipShown() const { return m_hWnd != nullptr && IsWindowVisible(); }

void CCmdTipWnd::OnPaint() {
  CPaintDC dc(this);
  if (GetText().IsEmpty()) return;
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(&r, GetSysColor(COLOR_INFOBK));
  CPen pen(PS_SOLID, 1, GetSysColor(COLOR_INFOTEXT));
  CPen* old = dc.SelectObject(&pen);
  dc.MoveTo(r.left, r.top);
  dc.LineTo(r.right - 1, r.top);
  dc.LineTo(r.right - 1, r.bottom - 1);
  dc.LineTo(r.left, r.bottom - 1);
  dc.LineTo(r.left, r.top);
  // The pen must leave the DC before its destructor deletes it.
  dc.SelectObject(old);
  dc.SetBkColor(GetSysColor(COLOR_INFOBK));
  dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
  r.DeflateRect(1, 1);
  dc.DrawText(GetText(), &r, DT_WORDBREAK);
}
