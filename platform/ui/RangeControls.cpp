// The range controls: scroll bar, up-down (with buddy, wrap and arrow keys), progress
// bar and slider. Scroll bars and sliders report to the parent with WM_HSCROLL or
// WM_VSCROLL; the up-down asks first with UDN_DELTAPOS (nonzero refuses the step).
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/ControlKit.h"

namespace vkui {
namespace {

class CScrollBarControl : public CControl {
 public:
  using CControl::CControl;
  bool Vertical() const { return (Style() & SBS_VERT) != 0; }
  UINT DlgCode() const override { return DLGC_WANTARROWS; }
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case SBM_SETRANGE:
        m_min = static_cast<int>(wp);
        m_max = static_cast<int>(lp);
        m_pos = std::clamp(m_pos, std::min(m_min, m_max), std::max(m_min, m_max));
        Redraw();
        return 1;
      case SBM_GETRANGE:
        if (wp) *reinterpret_cast<int*>(wp) = m_min;
        if (lp) *reinterpret_cast<int*>(lp) = m_max;
        return 0;
      case SBM_SETPOS: {
        int old = m_pos;
        m_pos = std::clamp(static_cast<int>(wp), std::min(m_min, m_max), std::max(m_min, m_max));
        if (lp) Redraw();
        return old;
      }
      case SBM_GETPOS:
        return m_pos;
      case SBM_SETSCROLLINFO: {
        const auto* info = reinterpret_cast<const SCROLLINFO*>(lp);
        if (info == nullptr) return m_pos;
        if (info->fMask & SIF_RANGE) { m_min = info->nMin; m_max = info->nMax; }
        if (info->fMask & SIF_PAGE) m_page = static_cast<int>(info->nPage);
        if (info->fMask & SIF_POS) m_pos = info->nPos;
        m_pos = std::clamp(m_pos, std::min(m_min, m_max), std::max(m_min, LastPos()));
        if (wp) Redraw();
        return m_pos;
      }
      case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lp);
        if (info == nullptr) return FALSE;
        if (info->fMask & SIF_RANGE) { info->nMin = m_min; info->nMax = m_max; }
        if (info->fMask & SIF_PAGE) info->nPage = static_cast<UINT>(m_page);
        if (info->fMask & SIF_POS) info->nPos = m_pos;
        if (info->fMask & SIF_TRACKPOS) info->nTrackPos = m_pos;
        return TRUE;
      }
      case WM_LBUTTONDOWN: {
        CPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        int along = Vertical() ? p.y : p.x;
        int length = Vertical() ? Client().Height() : Client().Width();
        int arrow = Vertical() ? Client().Width() : Client().Height();
        WORD code;
        if (along < arrow) code = SB_LINEUP;
        else if (along >= length - arrow) code = SB_LINEDOWN;
        else code = along < ThumbCentre() ? SB_PAGEUP : SB_PAGEDOWN;
        NotifyScroll(Vertical(), code, 0);
        NotifyScroll(Vertical(), SB_ENDSCROLL, 0);
        return 0;
      }
      case WM_KEYDOWN: {
        WORD code;
        switch (wp) {
          case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
          case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
          case VK_PRIOR: code = SB_PAGEUP; break;
          case VK_NEXT: code = SB_PAGEDOWN; break;
          case VK_HOME: code = SB_TOP; break;
          case VK_END: code = SB_BOTTOM; break;
          default: return 0;
        }
        NotifyScroll(Vertical(), code, 0);
        return 0;
      }
      case WM_KEYUP:
        NotifyScroll(Vertical(), SB_ENDSCROLL, 0);
        return 0;
      default:
        return CControl::Proc(msg, wp, lp);
    }
  }
  void Paint(CDC& dc, const CRect& client) override {
    dc.FillSolidRect(&client, GetSysColor(COLOR_SCROLLBAR) == GetSysColor(COLOR_BTNFACE) ? RGB(232, 230, 226) : GetSysColor(COLOR_SCROLLBAR));
    int arrow = Vertical() ? client.Width() : client.Height();
    CRect a = Vertical() ? CRect(0, 0, arrow, arrow) : CRect(0, 0, arrow, arrow);
    CRect b = Vertical() ? CRect(0, client.bottom - arrow, arrow, client.bottom) : CRect(client.right - arrow, 0, client.right, arrow);
    for (CRect* r : {&a, &b}) {
      dc.FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
      DrawRaised(dc, *r, false);
    }
    DrawArrow(dc, a, Vertical() ? 0 : 2, Enabled());
    DrawArrow(dc, b, Vertical() ? 1 : 3, Enabled());
    int c = ThumbCentre();
    CRect thumb = Vertical() ? CRect(0, c - arrow / 2, arrow, c + arrow / 2) : CRect(c - arrow / 2, 0, c + arrow / 2, arrow);
    dc.FillSolidRect(&thumb, GetSysColor(COLOR_BTNFACE));
    DrawRaised(dc, thumb, false);
  }

 private:
  int ThumbCentre() const {
    int length = Vertical() ? Client().Height() : Client().Width();
    int arrow = Vertical() ? Client().Width() : Client().Height();
    int span = std::max(1, m_max - m_min);
    int track = std::max(0, length - 3 * arrow);
    return arrow + arrow / 2 + (m_pos - m_min) * track / span;
  }
  // The highest position a page allows: max - page + 1 (max itself without a page).
  int LastPos() const { return m_page > 1 ? m_max - m_page + 1 : m_max; }
  int m_min = 0;
  int m_max = 100;
  int m_pos = 0;
  int m_page = 0;
};

LRESULT UpDownBuddyProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

class CUpDownControl : public CControl {
 public:
  using CControl::CControl;
  bool Horizontal() const { return (Style() & UDS_HORZ) != 0; }
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_CREATE:
        if (Style() & UDS_AUTOBUDDY) SetBuddy(GetWindow(m_hwnd, GW_HWNDPREV));
        return 0;
      case WM_DESTROY:
        SetBuddy(nullptr);  // the buddy gets its own procedure back
        return 0;
      case UDM_SETRANGE:
        m_upper = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp)));
        m_lower = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lp)));
        return 0;
      case UDM_SETRANGE32:
        m_lower = static_cast<int>(wp);
        m_upper = static_cast<int>(lp);
        return 0;
      case UDM_GETRANGE:
        return MAKELONG(m_upper, m_lower);
      case UDM_GETRANGE32:
        if (wp) *reinterpret_cast<int*>(wp) = m_lower;
        if (lp) *reinterpret_cast<int*>(lp) = m_upper;
        return 0;
      case UDM_SETPOS:
      case UDM_SETPOS32: {
        int old = m_pos;
        m_pos = Clamp(msg == UDM_SETPOS ? static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp))) : static_cast<int>(lp));
        ShowInBuddy();
        return old;
      }
      case UDM_GETPOS:
        return MAKELONG(m_pos, 0);
      case UDM_GETPOS32:
        if (lp) *reinterpret_cast<BOOL*>(lp) = FALSE;
        return m_pos;
      case UDM_SETBUDDY: {
        HWND old = m_buddy;
        SetBuddy(reinterpret_cast<HWND>(wp));
        return reinterpret_cast<LRESULT>(old);
      }
      case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(m_buddy);
      case WM_LBUTTONDOWN: {
        CPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        CRect c = Client();
        bool toUpper = Horizontal() ? p.x >= c.Width() / 2 : p.y < c.Height() / 2;
        m_pressed = toUpper ? 1 : 2;
        Redraw();
        Step(toUpper);
        return 0;
      }
      case WM_LBUTTONUP:
        if (m_pressed) {
          m_pressed = 0;
          Redraw();
          NotifyScroll(!Horizontal(), SB_ENDSCROLL, m_pos);
        }
        return 0;
      default:
        return CControl::Proc(msg, wp, lp);
    }
  }
  void Paint(CDC& dc, const CRect& client) override {
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    CRect a = client, b = client;
    if (Horizontal()) {
      a.right = b.left = client.Width() / 2;
    } else {
      a.bottom = b.top = client.Height() / 2;
    }
    // a: towards the lower end (down/left), b: towards the upper end (up/right).
    CRect up = Horizontal() ? b : a;
    CRect down = Horizontal() ? a : b;
    DrawRaised(dc, up, m_pressed == 1);
    DrawRaised(dc, down, m_pressed == 2);
    DrawArrow(dc, up, Horizontal() ? 3 : 0, Enabled());
    DrawArrow(dc, down, Horizontal() ? 2 : 1, Enabled());
  }

  // One step towards the upper end (or the lower); the parent may refuse it.
  void Step(bool toUpper) {
    // A buddy that shows the position may have been typed into: its number counts.
    if (m_buddy && (Style() & UDS_SETBUDDYINT)) {
      CString t = GetWindowTextString(m_buddy);
      char* stop = nullptr;
      long v = std::strtol(t, &stop, 10);
      if (!t.IsEmpty() && stop && *stop == '\0') m_pos = Clamp(static_cast<int>(v));
    }
    int delta = (m_upper >= m_lower) == toUpper ? 1 : -1;
    NMUPDOWN nm{{nullptr, 0, 0}, m_pos, delta};
    if (NotifyNm(&nm.hdr, UDN_DELTAPOS)) return;
    int want = m_pos + nm.iDelta;
    int lo = std::min(m_lower, m_upper), hi = std::max(m_lower, m_upper);
    if (want > hi) want = (Style() & UDS_WRAP) ? lo : hi;
    if (want < lo) want = (Style() & UDS_WRAP) ? hi : lo;
    m_pos = want;
    ShowInBuddy();
    NotifyScroll(!Horizontal(), SB_THUMBPOSITION, m_pos);
  }
  WNDPROC m_buddyProc = nullptr;
  HWND m_buddy = nullptr;

 private:
  int Clamp(int v) const { return std::clamp(v, std::min(m_lower, m_upper), std::max(m_lower, m_upper)); }
  void ShowInBuddy() {
    if (!m_buddy || !(Style() & UDS_SETBUDDYINT)) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_pos);
    SetWindowText(m_buddy, text);
  }
  void SetBuddy(HWND buddy) {
    if (m_buddy && m_buddyProc && IsWindow(m_buddy)) {
      SetWindowLongPtr(m_buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_buddyProc));
      RemoveProp(m_buddy, "vk.updown");
    }
    m_buddy = buddy;
    m_buddyProc = nullptr;
    if (!buddy) return;
    if (Style() & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
      CRect br;
      GetWindowRect(buddy, &br);
      POINT tl{br.left, br.top};
      ScreenToClient(Parent(), &tl);
      int w = Client().Width();
      if (Style() & UDS_ALIGNRIGHT) MoveWindow(m_hwnd, tl.x + br.Width(), tl.y, w, br.Height(), true);
      else MoveWindow(m_hwnd, tl.x - w, tl.y, w, br.Height(), true);
    }
    if (Style() & UDS_ARROWKEYS) {
      SetProp(buddy, "vk.updown", m_hwnd);
      m_buddyProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UpDownBuddyProc)));
    }
    ShowInBuddy();
  }
  int m_lower = 100;  // the default range runs from 100 down to 0
  int m_upper = 0;
  int m_pos = 0;
  int m_pressed = 0;
};

LRESULT UpDownBuddyProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  HWND updown = static_cast<HWND>(GetProp(h, "vk.updown"));
  auto* ud = ControlAs<CUpDownControl>(updown);
  if (!ud || !ud->m_buddyProc) return DefWindowProc(h, msg, wp, lp);
  WNDPROC next = ud->m_buddyProc;
  if (msg == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN) && !ud->Horizontal()) {
    ud->Step(wp == VK_UP);
    return 0;
  }
  if (msg == WM_KEYDOWN && (wp == VK_LEFT || wp == VK_RIGHT) && ud->Horizontal()) {
    ud->Step(wp == VK_RIGHT);
    return 0;
  }
  if (msg == WM_GETDLGCODE) return CallWindowProc(next, h, msg, wp, lp) | DLGC_WANTARROWS;
  return CallWindowProc(next, h, msg, wp, lp);
}

class CProgressControl : public CControl {
 public:
  using CControl::CControl;
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case PBM_SETRANGE:
      case PBM_SETRANGE32: {
        LRESULT old = MAKELONG(m_min, m_max);
        if (msg == PBM_SETRANGE) {
          m_min = LOWORD(static_cast<std::uintptr_t>(lp));
          m_max = HIWORD(static_cast<std::uintptr_t>(lp));
        } else {
          m_min = static_cast<int>(wp);
          m_max = static_cast<int>(lp);
        }
        SetPos(m_pos);
        return old;
      }
      case PBM_GETRANGE:
        return wp ? m_min : m_max;
      case PBM_SETPOS: return SetPos(static_cast<int>(wp));
      case PBM_DELTAPOS: return SetPos(m_pos + static_cast<int>(wp));
      case PBM_SETSTEP: {
        int old = m_step;
        m_step = static_cast<int>(wp);
        return old;
      }
      case PBM_STEPIT: {
        // Past the end the bar starts again from the beginning.
        int next = m_pos + m_step;
        if (next > m_max) next = m_min + (next - m_max);
        int old = m_pos;
        SetPos(next);
        return old;
      }
      case PBM_GETPOS: return m_pos;
      default: return CControl::Proc(msg, wp, lp);
    }
  }
  void Paint(CDC& dc, const CRect& client) override {
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    DrawSunken(dc, client);
    CRect inner = client;
    inner.DeflateRect(2, 2);
    int span = std::max(1, m_max - m_min);
    int filled = (m_pos - m_min) * inner.Width() / span;
    int block = std::max(4, inner.Height() * 2 / 3);
    for (int x = 0; x < filled; x += block + 2) {
      CRect b(inner.left + x, inner.top + 1, inner.left + std::min(x + block, filled), inner.bottom - 1);
      dc.FillSolidRect(&b, GetSysColor(COLOR_HIGHLIGHT));
    }
  }

 private:
  int SetPos(int pos) {
    int old = m_pos;
    m_pos = std::clamp(pos, std::min(m_min, m_max), std::max(m_min, m_max));
    if (m_pos != old) Redraw();
    return old;
  }
  int m_min = 0;
  int m_max = 100;
  int m_pos = 0;
  int m_step = 10;
};

class CSliderControl : public CControl {
 public:
  using CControl::CControl;
  bool Vertical() const { return (Style() & TBS_VERT) != 0; }
  UINT DlgCode() const override { return DLGC_WANTARROWS; }
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case TBM_SETRANGE:
        m_min = static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp)));
        m_max = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lp)));
        m_pos = Clamp(m_pos);
        if (wp) Redraw();
        return 0;
      case TBM_SETRANGEMIN: m_min = static_cast<int>(lp); m_pos = Clamp(m_pos); if (wp) Redraw(); return 0;
      case TBM_SETRANGEMAX: m_max = static_cast<int>(lp); m_pos = Clamp(m_pos); if (wp) Redraw(); return 0;
      case TBM_GETRANGEMIN: return m_min;
      case TBM_GETRANGEMAX: return m_max;
      case TBM_SETPOS: m_pos = Clamp(static_cast<int>(lp)); if (wp) Redraw(); return 0;
      case TBM_GETPOS: return m_pos;
      case TBM_SETPAGESIZE: { int old = m_page; m_page = static_cast<int>(lp); return old; }
      case TBM_SETLINESIZE: { int old = m_line; m_line = static_cast<int>(lp); return old; }
      case WM_KEYDOWN: {
        int want;
        WORD code;
        switch (wp) {
          case VK_LEFT: case VK_UP: want = m_pos - m_line; code = TB_LINEUP; break;
          case VK_RIGHT: case VK_DOWN: want = m_pos + m_line; code = TB_LINEDOWN; break;
          case VK_PRIOR: want = m_pos - m_page; code = TB_PAGEUP; break;
          case VK_NEXT: want = m_pos + m_page; code = TB_PAGEDOWN; break;
          case VK_HOME: want = m_min; code = TB_TOP; break;
          case VK_END: want = m_max; code = TB_BOTTOM; break;
          default: return 0;
        }
        MoveTo(want, code);
        return 0;
      }
      case WM_KEYUP:
        if (wp == VK_LEFT || wp == VK_RIGHT || wp == VK_UP || wp == VK_DOWN || wp == VK_PRIOR || wp == VK_NEXT ||
            wp == VK_HOME || wp == VK_END) {
          NotifyScroll(Vertical(), TB_ENDTRACK, m_pos);
        }
        return 0;
      case WM_LBUTTONDOWN: {
        SetFocus(m_hwnd);
        CPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        int along = Vertical() ? p.y : p.x;
        int thumb = ThumbAt();
        if (std::abs(along - thumb) <= 5) {
          m_dragging = true;
          SetCapture(m_hwnd);
        } else {
          MoveTo(m_pos + (along < thumb ? -m_page : m_page), along < thumb ? TB_PAGEUP : TB_PAGEDOWN);
          NotifyScroll(Vertical(), TB_ENDTRACK, m_pos);
        }
        return 0;
      }
      case WM_MOUSEMOVE:
        if (m_dragging) {
          CPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
          MoveTo(PosAt(Vertical() ? p.y : p.x), TB_THUMBTRACK);
        }
        return 0;
      case WM_LBUTTONUP:
        if (m_dragging) {
          m_dragging = false;
          ReleaseCapture();
          NotifyScroll(Vertical(), TB_THUMBPOSITION, m_pos);
          NotifyScroll(Vertical(), TB_ENDTRACK, m_pos);
        }
        return 0;
      default:
        return CControl::Proc(msg, wp, lp);
    }
  }
  void Paint(CDC& dc, const CRect& client) override {
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    int mid = Vertical() ? client.Width() / 2 : client.Height() / 2;
    CRect channel = Vertical() ? CRect(mid - 2, 8, mid + 2, client.bottom - 8) : CRect(8, mid - 2, client.right - 8, mid + 2);
    DrawSunken(dc, channel);
    int t = ThumbAt();
    CRect thumb = Vertical() ? CRect(mid - 10, t - 5, mid + 10, t + 5) : CRect(t - 5, mid - 10, t + 5, mid + 10);
    dc.FillSolidRect(&thumb, GetSysColor(COLOR_BTNFACE));
    DrawRaised(dc, thumb, m_dragging);
    if (HasFocus()) {
      CRect f = client;
      dc.DrawFocusRect(&f);
    }
  }

 private:
  int Clamp(int v) const { return std::clamp(v, std::min(m_min, m_max), std::max(m_min, m_max)); }
  int Length() const { return (Vertical() ? Client().Height() : Client().Width()) - 16; }
  int ThumbAt() const { return 8 + (m_pos - m_min) * std::max(1, Length()) / std::max(1, m_max - m_min); }
  int PosAt(int along) const {
    return Clamp(m_min + ((along - 8) * (m_max - m_min) + Length() / 2) / std::max(1, Length()));
  }
  void MoveTo(int want, WORD code) {
    want = Clamp(want);
    if (want == m_pos && code == TB_THUMBTRACK) return;
    m_pos = want;
    Redraw();
    NotifyScroll(Vertical(), code, m_pos);
  }
  int m_min = 0;
  int m_max = 100;
  int m_pos = 0;
  int m_line = 1;
  int m_page = 20;
  bool m_dragging = false;
};

}  // namespace

void RegisterRangeControls() {
  RegisterControlClass(WC_SCROLLBAR, &ControlProc<CScrollBarControl>);
  RegisterControlClass(UPDOWN_CLASS, &ControlProc<CUpDownControl>);
  RegisterControlClass(PROGRESS_CLASS, &ControlProc<CProgressControl>);
  RegisterControlClass(TRACKBAR_CLASS, &ControlProc<CSliderControl>);
}

}  // namespace vkui
