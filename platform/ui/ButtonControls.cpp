// The static and button controls: text, frames and owner-drawn statics; push, default,
// check (two and three state), radio and group-box buttons and owner-drawn buttons.
#include <algorithm>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/ControlKit.h"

namespace vkui {
namespace {

void FillFace(CDC& dc, const CRect& r) { dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE)); }

// Asks the parent to draw an owner-drawn control (WM_DRAWITEM).
void OwnerDraw(CControl& c, CDC& dc, const CRect& client, UINT type, UINT state) {
  // The structure is a local, which is enough because SendMessage returns only after the parent
  // has handled the message.
  DRAWITEMSTRUCT dis{type, static_cast<UINT>(c.Id()), 0, ODA_DRAWENTIRE, state, c.Hwnd(), dc.GetSafeHdc(), client, 0};
  if (HWND parent = c.Parent()) SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(c.Id()), reinterpret_cast<LPARAM>(&dis));
}

class CStaticControl : public CControl {
 public:
  using CControl::CControl;
  UINT DlgCode() const override { return DLGC_STATIC; }
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (Style() & SS_NOTIFY) {
      if (msg == WM_LBUTTONDOWN) { Notify(STN_CLICKED); return 0; }
      if (msg == WM_LBUTTONDBLCLK) { Notify(STN_DBLCLK); return 0; }
    }
    return CControl::Proc(msg, wp, lp);
  }
  void Paint(CDC& dc, const CRect& client) override {
    DWORD type = Style() & SS_TYPEMASK;
    // Frame types draw only their edges and an owner may draw only a part, so the face is filled
    // before either.
    FillFace(dc, client);
    CRect r = client;
    switch (type) {
      case SS_OWNERDRAW:
        OwnerDraw(*this, dc, client, ODT_STATIC, Enabled() ? 0 : ODS_DISABLED);
        return;
      case SS_BLACKRECT: dc.FillSolidRect(&r, RGB(0, 0, 0)); return;
      case SS_GRAYRECT: dc.FillSolidRect(&r, GetSysColor(COLOR_BTNSHADOW)); return;
      case SS_BLACKFRAME: dc.Draw3dRect(&r, RGB(0, 0, 0), RGB(0, 0, 0)); return;
      case SS_GRAYFRAME: dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW)); return;
      // Two nested rectangles with swapped colours look like an engraved groove.
      case SS_ETCHEDFRAME:
        dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        r.DeflateRect(1, 1);
        dc.Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        return;
      default: break;
    }
    if (Style() & SS_SUNKEN) {
      dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
      r.DeflateRect(1, 1);
    }
    UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    // DT_VCENTER needs DT_SINGLELINE, so a vertically centred text gives up word wrapping.
    if (Style() & SS_CENTERIMAGE) format |= DT_SINGLELINE | DT_VCENTER;
    else format |= DT_WORDBREAK;
    DrawTextIn(dc, GetWindowTextString(m_hwnd), r, format, Enabled());
  }
};

// Serves all BS_ button types. The type is read from the window style each time, so BM_SETSTYLE
// can turn one kind into another at run time. Mouse, space key and BM_CLICK all end in Clicked;
// m_check and m_pushed hold what Paint shows.
class CButtonControl : public CControl {
 public:
  using CControl::CControl;
  DWORD Type() const { return Style() & BS_TYPEMASK; }
  bool IsPush() const { return Type() == BS_PUSHBUTTON || Type() == BS_DEFPUSHBUTTON || Type() == BS_OWNERDRAW; }
  bool IsRadio() const { return Type() == BS_RADIOBUTTON || Type() == BS_AUTORADIOBUTTON; }

  UINT DlgCode() const override {
    switch (Type()) {
      case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      case BS_PUSHBUTTON: case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
      case BS_GROUPBOX: return DLGC_STATIC;
      default: return DLGC_BUTTON;
    }
  }

  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_CREATE:
        // A group box frames its controls: clicks reach them and they paint over it.
        if (Type() == BS_GROUPBOX) {
          SetWindowLongPtr(m_hwnd, GWL_EXSTYLE, GetWindowLongPtr(m_hwnd, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
        }
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        if (Type() == BS_GROUPBOX) return 0;
        // For other buttons the second press of a double click is an ordinary press, so fast
        // clicking still gives one BN_CLICKED per release inside.
        if (msg == WM_LBUTTONDBLCLK && (IsRadio() || (Style() & BS_NOTIFY))) {
          Notify(BN_DOUBLECLICKED);
          return 0;
        }
        SetFocus(m_hwnd);
        // Capture keeps the moves and the release coming here while the pointer is outside the
        // button.
        SetCapture(m_hwnd);
        SetPushed(true);
        return 0;
      case WM_MOUSEMOVE:
        // Dragging out of the button lifts it and dragging back presses it again. The coordinates
        // are signed, so a pointer left of or above the button gives negative values and counts as
        // outside.
        if (GetCapture() == m_hwnd) SetPushed(Client().PtInRect(CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))));
        return 0;
      case WM_LBUTTONUP: {
        if (GetCapture() != m_hwnd) return 0;
        bool inside = Client().PtInRect(CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
        // The press is fully undone before Clicked, because the parent's handler may open a dialog
        // or run for long. ReleaseCapture brings WM_CAPTURECHANGED, which already lifts the
        // button; the SetPushed after it then changes nothing.
        ReleaseCapture();
        SetPushed(false);
        if (inside) Clicked();
        return 0;
      }
      case WM_CAPTURECHANGED:
        // Losing the capture in the middle of a press cancels it: the later release finds no
        // capture and does not click.
        SetPushed(false);
        return 0;
      case WM_KEYDOWN:
        // Key repeat sends this again and again while space is held; SetPushed ignores the
        // repeats.
        if (wp == VK_SPACE && Type() != BS_GROUPBOX) SetPushed(true);
        return 0;
      case WM_KEYUP:
        // A key-up without a press here, for example when space went down in another window, must
        // not click.
        if (wp == VK_SPACE && m_pushed) {
          SetPushed(false);
          Clicked();
        }
        return 0;
      case WM_CHAR:
        return 0;
      case WM_SETFOCUS:
        if (Style() & BS_NOTIFY) Notify(BN_SETFOCUS);
        Redraw();
        return 0;
      case WM_KILLFOCUS:
        if (Style() & BS_NOTIFY) Notify(BN_KILLFOCUS);
        // A press by the space key has no capture whose loss could end it, so losing the focus
        // does.
        if (m_pushed && GetCapture() != m_hwnd) SetPushed(false);
        Redraw();
        return 0;
      case BM_GETCHECK:
        return m_check;
      case BM_SETCHECK: {
        int want = static_cast<int>(wp);
        // Only the three-state types can hold BST_INDETERMINATE: a value of 2 sent to a two-state
        // check box is stored as 1.
        if (want == BST_INDETERMINATE && Type() != BS_3STATE && Type() != BS_AUTO3STATE) want = BST_CHECKED;
        if (IsPush()) return 0;
        if (m_check != want) {
          m_check = want;
          Redraw();
        }
        // A checked radio button is the group's tab stop, as the dialog manager expects.
        if (IsRadio()) {
          // Runs even when the mark did not change, so clearing a radio button that is already
          // clear still removes its WS_TABSTOP.
          DWORD s = Style();
          SetWindowLongPtr(m_hwnd, GWL_STYLE, m_check ? (s | WS_TABSTOP) : (s & ~WS_TABSTOP));
        }
        return 0;
      }
      case BM_GETSTATE:
        // The check value (0 to 2) lies below the BST_PUSHED (4) and BST_FOCUS (8) bits: checked
        // with focus gives 1 | 8 = 9.
        return m_check | (m_pushed ? BST_PUSHED : 0) | (HasFocus() ? BST_FOCUS : 0);
      case BM_SETSTATE:
        SetPushed(wp != 0);
        return 0;
      case BM_SETSTYLE: {
        DWORD s = Style();
        // The button type and its flags fill the low word; the high word holds WS_ bits such as
        // WS_VISIBLE and must survive.
        SetWindowLongPtr(m_hwnd, GWL_STYLE, (s & ~0xFFFFu) | (static_cast<DWORD>(wp) & 0xFFFFu));
        if (LOWORD(static_cast<std::uintptr_t>(lp))) Redraw();
        return 0;
      }
      case BM_CLICK:
        // A sent message is not held back from a disabled window as mouse input is, so the state
        // is tested here.
        if (IsWindowEnabled(m_hwnd)) Clicked();
        return 0;
      default:
        return CControl::Proc(msg, wp, lp);
    }
  }

  void Paint(CDC& dc, const CRect& client) override {
    FillFace(dc, client);
    CString text = GetWindowTextString(m_hwnd);
    bool enabled = Enabled();
    switch (Type()) {
      case BS_OWNERDRAW:
        // CBitmapButton::PictureFor chooses its picture by these bits.
        OwnerDraw(*this, dc, client, ODT_BUTTON,
                  (m_pushed ? ODS_SELECTED : 0) | (HasFocus() ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED));
        return;
      case BS_GROUPBOX: {
        int h = LineHeight();
        CRect frame = client;
        // The frame starts half a line down so that its top edge runs through the middle of the
        // title: at y = 8 for a line height of 16.
        frame.top += h / 2;
        dc.Draw3dRect(&frame, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        frame.DeflateRect(1, 1);
        dc.Draw3dRect(&frame, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        if (!text.IsEmpty()) {
          // This patch interrupts the frame behind the title. A text 50 wide in a box 200 wide
          // gets 8 to 62; a long one is cut 4 pixels before the right edge.
          CRect tr(8, 0, std::min<int>(client.right - 4, 8 + TextWidth(text) + 4), h);
          dc.FillSolidRect(&tr, GetSysColor(COLOR_BTNFACE));
          tr.left += 2;
          DrawTextIn(dc, text, tr, DT_LEFT | DT_SINGLELINE, enabled);
        }
        return;
      }
      case BS_PUSHBUTTON:
      case BS_DEFPUSHBUTTON: {
        CRect r = client;
        if (Type() == BS_DEFPUSHBUTTON) {
          dc.Draw3dRect(&r, RGB(0, 0, 0), RGB(0, 0, 0));
          r.DeflateRect(1, 1);
        }
        DrawRaised(dc, r, m_pushed);
        CRect tr = r;
        if (m_pushed) tr.OffsetRect(1, 1);
        DrawTextIn(dc, text, tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE, enabled);
        if (HasFocus()) {
          CRect f = r;
          f.DeflateRect(4, 4);
          dc.DrawFocusRect(&f);
        }
        return;
      }
      default: break;
    }
    // Check boxes and radio buttons: a 13-pixel mark and the text beside it.
    int box = 13;
    bool leftText = (Style() & BS_LEFTTEXT) != 0;
    // Centred in height: a client 21 high puts the mark at 4 to 17.
    CRect mark(leftText ? client.right - box : 0, (client.Height() - box) / 2, 0, 0);
    mark.right = mark.left + box;
    mark.bottom = mark.top + box;
    COLORREF well = enabled && !m_pushed ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE);
    if (IsRadio()) {
      CBrush brush(well);
      CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
      CBrush* ob = dc.SelectObject(&brush);
      CPen* op = dc.SelectObject(&pen);
      dc.Ellipse(&mark);
      if (m_check) {
        CBrush dot(enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
        dc.SelectObject(&dot);
        CRect d = mark;
        d.DeflateRect(4, 4);
        dc.Ellipse(&d);
        // The dot brush is destroyed at the end of this block and must not be selected then. The
        // same holds for the outer brush and pen, which is why the old objects go back below.
        dc.SelectObject(&brush);
      }
      dc.SelectObject(ob);
      dc.SelectObject(op);
    } else {
      DrawSunken(dc, mark);
      CRect inner = mark;
      inner.DeflateRect(2, 2);
      dc.FillSolidRect(&inner, m_check == BST_INDETERMINATE ? GetSysColor(COLOR_3DLIGHT) : well);
      if (m_check) {
        COLORREF ink = m_check == BST_INDETERMINATE || !enabled ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_BTNTEXT);
        CPen pen(PS_SOLID, 2, ink);
        CPen* op = dc.SelectObject(&pen);
        // The inner square is 9 pixels wide (13 less 2 on each side), so the tick runs from (1, 4)
        // over (3, 6) to (7, 1) within it.
        dc.MoveTo(inner.left + 1, inner.top + 4);
        dc.LineTo(inner.left + 3, inner.top + 6);
        dc.LineTo(inner.right - 2, inner.top + 1);
        dc.SelectObject(op);
      }
    }
    CRect tr = client;
    if (leftText) tr.right = mark.left - 4;
    else tr.left = mark.right + 4;
    DrawTextIn(dc, text, tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE, enabled);
    if (HasFocus() && !text.IsEmpty()) {
      CRect f(tr.left - 1, tr.top + 1, std::min<int>(tr.right, tr.left + TextWidth(text) + 2), tr.bottom - 1);
      dc.DrawFocusRect(&f);
    }
  }

 private:
  void SetPushed(bool pushed) {
    // Mouse moves call this constantly; without the test each one would repaint the button.
    if (pushed == m_pushed) return;
    m_pushed = pushed;
    Redraw();
    // Paints at once, so the change is visible even if a click handler then keeps the thread busy.
    UpdateWindow(m_hwnd);
  }

  // A click: auto buttons change their state first, then BN_CLICKED reaches the parent.
  void Clicked() {
    switch (Type()) {
      case BS_AUTOCHECKBOX:
        // Sent as a message so that the change takes the same path as one from outside, redraw
        // included. Any state but unchecked becomes unchecked.
        SendMessage(m_hwnd, BM_SETCHECK, m_check ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
      case BS_AUTO3STATE:
        // Cycles unchecked (0), checked (1), indeterminate (2) and back: (2 + 1) % 3 = 0.
        SendMessage(m_hwnd, BM_SETCHECK, static_cast<WPARAM>((m_check + 1) % 3), 0);
        break;
      case BS_AUTORADIOBUTTON:
        CheckInGroup();
        break;
      case BS_GROUPBOX:
        return;
      default:
        break;
    }
    Notify(BN_CLICKED);
  }

  // Checks this radio button and clears the other automatic ones of its group.
  void CheckInGroup() {
    HWND parent = Parent();
    if (!parent) return;
    HWND first = m_hwnd;
    // Walks back to the nearest sibling with WS_GROUP, this button included, or to the first
    // sibling if none has it.
    for (HWND h = m_hwnd; h; h = GetWindow(h, GW_HWNDPREV)) {
      first = h;
      if (GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP) break;
    }
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
      // The next WS_GROUP starts another group; the first window may carry the flag itself and is
      // let through. With A (WS_GROUP), B and C (WS_GROUP), a click on B walks A and B and stops
      // at C.
      if (h != first && (GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP)) break;
      if (h == m_hwnd) continue;
      auto* other = ControlAs<CButtonControl>(h);
      if (other && other->Type() == BS_AUTORADIOBUTTON) SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    // Checked last, when the others are already clear, so two marks do not show together.
    SendMessage(m_hwnd, BM_SETCHECK, BST_CHECKED, 0);
  }

  // A BST_ value, changed only by BM_SETCHECK.
  int m_check = BST_UNCHECKED;
  // Changed only through SetPushed, so that each change is painted.
  bool m_pushed = false;
};

}  // namespace

void RegisterButtonControls() {
  RegisterControlClass(WC_STATIC, &ControlProc<CStaticControl>);
  RegisterControlClass(WC_BUTTON, &ControlProc<CButtonControl>);
}

}  // namespace vkui
