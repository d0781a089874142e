#include "platform/ui/ControlKit.h"

#include <map>
#include <mutex>

#include "platform/gdi/GdiObject.h"

namespace vkui {

namespace {
std::mutex& TableLock() {
  static auto* m = new std::mutex;
  return *m;
}
std::map<HWND, std::unique_ptr<CControl>>& Table() {
  static auto* t = new std::map<HWND, std::unique_ptr<CControl>>;
  return *t;
}
}  // namespace

CControl* ControlOf(HWND h) {
  std::lock_guard<std::mutex> g(TableLock());
  auto it = Table().find(h);
  return it == Table().end() ? nullptr : it->second.get();
}

LRESULT ControlProcOf(HWND h, UINT msg, WPARAM wp, LPARAM lp, std::unique_ptr<CControl> (*make)(HWND)) {
  if (msg == WM_NCCREATE) {
    std::lock_guard<std::mutex> g(TableLock());
    Table()[h] = make(h);
  }
  CControl* c = ControlOf(h);
  if (!c) return DefWindowProc(h, msg, wp, lp);
  LRESULT r = c->Proc(msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    std::unique_ptr<CControl> gone;
    std::lock_guard<std::mutex> g(TableLock());
    auto it = Table().find(h);
    if (it != Table().end()) {
      gone = std::move(it->second);
      Table().erase(it);
    }
  }
  return r;
}

void RegisterControlClass(const char* name, WNDPROC proc, UINT classStyle) {
  WNDCLASS wc{classStyle, proc, LoadCursor(nullptr, IDC_ARROW), 0xFFFFFFFF, name};
  RegisterClass(&wc);  // 0 when it exists already: registration is once per process
}

CRect CControl::Client() const {
  CRect r;
  GetClientRect(m_hwnd, &r);
  return r;
}

HFONT CControl::Font() const { return m_font ? m_font : GetStockObject(DEFAULT_GUI_FONT); }

LRESULT CControl::Proc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETFONT:
      m_font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(static_cast<std::uintptr_t>(lp))) Redraw();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(m_font);
    case WM_GETDLGCODE:
      return DlgCode();
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      Redraw();
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(m_hwnd, msg, wp, lp);
      Redraw();
      return r;
    }
    case WM_ERASEBKGND:
      return 1;  // Paint covers the whole client area
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(m_hwnd, &ps);
      if (CDC* dc = CDC::FromHandle(ps.hdc)) {
        HGDIOBJ old = dc->SelectObject(Font());
        Paint(*dc, Client());
        dc->SelectObject(old);
      }
      EndPaint(m_hwnd, &ps);
      return 0;
    }
    default:
      return DefWindowProc(m_hwnd, msg, wp, lp);
  }
}

void CControl::Notify(WORD code) {
  HWND parent = Parent();
  if (parent) SendMessage(parent, WM_COMMAND, MAKEWPARAM(Id(), code), reinterpret_cast<LPARAM>(m_hwnd));
}

LRESULT CControl::NotifyNm(NMHDR* hdr, UINT code) {
  hdr->hwndFrom = m_hwnd;
  hdr->idFrom = static_cast<UINT_PTR>(Id());
  hdr->code = code;
  HWND parent = Parent();
  return parent ? SendMessage(parent, WM_NOTIFY, hdr->idFrom, reinterpret_cast<LPARAM>(hdr)) : 0;
}

void CControl::NotifyScroll(bool vertical, WORD code, int pos) {
  HWND parent = Parent();
  if (parent) {
    SendMessage(parent, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(m_hwnd));
  }
}

int CControl::TextWidth(const CString& text) const {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = dc.SelectObject(Font());
  int w = dc.GetTextExtent(text).cx;
  dc.SelectObject(old);
  return w;
}

int CControl::LineHeight() const {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = dc.SelectObject(Font());
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  return tm.tmHeight > 0 ? tm.tmHeight : 14;
}

void DrawSunken(CDC& dc, CRect r) {
  dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  r.DeflateRect(1, 1);
  dc.Draw3dRect(&r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
}

void DrawRaised(CDC& dc, CRect r, bool pressed) {
  if (pressed) {
    dc.Draw3dRect(&r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    r.DeflateRect(1, 1);
    dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DLIGHT));
    return;
  }
  dc.Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  r.DeflateRect(1, 1);
  dc.Draw3dRect(&r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void DrawArrow(CDC& dc, const CRect& r, int direction, bool enabled) {
  CPoint c = r.CenterPoint();
  int s = std::max(2, std::min(r.Width(), r.Height()) / 4);
  POINT pts[3];
  switch (direction) {
    case 0: pts[0] = {c.x - s, c.y + s / 2}; pts[1] = {c.x + s, c.y + s / 2}; pts[2] = {c.x, c.y - s / 2 - 1}; break;
    case 1: pts[0] = {c.x - s, c.y - s / 2}; pts[1] = {c.x + s, c.y - s / 2}; pts[2] = {c.x, c.y + s / 2 + 1}; break;
    case 2: pts[0] = {c.x + s / 2, c.y - s}; pts[1] = {c.x + s / 2, c.y + s}; pts[2] = {c.x - s / 2 - 1, c.y}; break;
    default: pts[0] = {c.x - s / 2, c.y - s}; pts[1] = {c.x - s / 2, c.y + s}; pts[2] = {c.x + s / 2 + 1, c.y}; break;
  }
  COLORREF colour = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
  CPen pen(PS_SOLID, 1, colour);
  CBrush brush(colour);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.Polygon(pts, 3);
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}

void DrawTextIn(CDC& dc, const CString& text, CRect r, UINT format, bool enabled) {
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
  dc.DrawText(text, &r, format | DT_NOPREFIX);
}

int PrevCharPos(const CString& text, int pos) {
  // Walk from the start: a trail byte can look like a lead byte, so only a forward
  // scan knows where characters begin.
  int prev = 0;
  for (int i = 0; i < pos && i < text.GetLength();) {
    prev = i;
    i = NextCharPos(text, i);
  }
  return pos <= 0 ? 0 : prev;
}

int NextCharPos(const CString& text, int pos) {
  int n = text.GetLength();
  if (pos >= n) return n;
  if (IsGbkLead(static_cast<unsigned char>(text[pos])) && pos + 1 < n) return pos + 2;
  return pos + 1;
}

}  // namespace vkui
