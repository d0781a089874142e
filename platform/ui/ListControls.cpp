// The list box (sorted or not; single, multiple or extended selection; item data) and the
// combo box (simple, drop-down with an edit, drop-down list; sorted or not). A combo
// box keeps its items in a list box child (id 1000) and its text in an edit child
// (id 1001); a drop-down combo grows to its full height while its list shows, down
// unless its parent has room for the list above it only. Where the parent has room on
// neither side (a combo box in a tool bar), the list shows below the box in a window of
// its own, over whatever lies beyond the parent.
#include <algorithm>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/ControlKit.h"

namespace vkui {
namespace {

constexpr int kComboListId = 1000;
constexpr int kComboEditId = 1001;
// The window that carries a combo box's list over other windows while it shows.
constexpr char kComboFloatClass[] = "VkComboFloat";

// `selected` counts only in the multiple and extended styles; a single-selection list keeps its
// choice in m_cur. `data` is the caller's own value and starts at 0.
struct ListItem {
  CString text;
  std::uintptr_t data = 0;
  bool selected = false;
};

// Messages from the program change the items and the selection silently, while mouse and keys go
// through UserChoose or ExtendedChoose, which send LBN_SELCHANGE. Every index is 0-based, and
// m_top is the item drawn in the first row.
class CListBoxControl : public CControl {
 public:
  using CControl::CControl;
  bool MultiSel() const { return (Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
  // Extended selection: a click replaces the selection, Ctrl toggles, Shift takes the
  // range from the anchor.
  bool Extended() const { return (Style() & LBS_EXTENDEDSEL) != 0; }
  bool NotifyOn() const { return (Style() & LBS_NOTIFY) != 0; }
  int Count() const { return static_cast<int>(m_items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  int ItemHeight() const { return LineHeight() + 2; }
  // The list of a combo box leaves the focus with the combo box (or its edit).
  bool InCombo() const {
    // The parent changes while a list floats, so both the combo box's class and the floating
    // window's class count.
    CString cls;
    return GetClassName(Parent(), &cls) && (cls.CompareNoCase(WC_COMBOBOX) == 0 || cls == kComboFloatClass);
  }
  int Rows() const {
    CRect r = Client();
    r.DeflateRect(Border(), Border());
    // Whole rows only: an inner height of 50 with items 18 high gives 2. The minimum of 1 keeps
    // Scroll's arithmetic meaningful in a tiny window.
    return std::max(1, r.Height() / ItemHeight());
  }
  int Border() const {
    return ((Style() & WS_BORDER) || (GetWindowLongPtr(m_hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) ? 2 : 0;
  }

  UINT DlgCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override {
    // Many messages carry an item index in wParam; the signed cast keeps -1 as -1.
    int index = static_cast<int>(static_cast<LONG_PTR>(wp));
    switch (msg) {
      case LB_ADDSTRING: {
        CString text(reinterpret_cast<const char*>(lp));
        int at = Count();
        if (Style() & LBS_SORT) {
          // Steps past every item that sorts before or equal to the text, so an equal one lands
          // after those present: adding "apple" to "Apple", "pear" gives position 1.
          at = 0;
          while (at < Count() && m_items[static_cast<size_t>(at)].text.CompareNoCase(text) <= 0) ++at;
        }
        return Insert(at, text);
      }
      case LB_INSERTSTRING:
        // -1 and Count() both append. The position is taken as given, even in a list with
        // LBS_SORT.
        if (index < -1 || index > Count()) return LB_ERR;
        return Insert(index == -1 ? Count() : index, CString(reinterpret_cast<const char*>(lp)));
      case LB_DELETESTRING:
        if (!Valid(index)) return LB_ERR;
        m_items.erase(m_items.begin() + index);
        // Deleting the current item leaves no selection; deleting one before it moves the index
        // down so that it names the same item. With m_cur 3, deleting item 1 gives 2 and deleting
        // item 3 gives -1.
        if (m_cur == index) m_cur = -1;
        else if (m_cur > index) --m_cur;
        if (m_caret >= Count()) m_caret = std::max(0, Count() - 1);
        if (m_anchor >= Count()) m_anchor = std::max(0, Count() - 1);
        Redraw();
        return Count();
      case LB_RESETCONTENT:
        m_items.clear();
        m_cur = -1;
        m_caret = 0;
        m_anchor = 0;
        m_top = 0;
        Redraw();
        return 0;
      case LB_SETCURSEL:
        if (MultiSel()) return LB_ERR;
        // An index outside the list, -1 included, clears the selection and answers LB_ERR, so that
        // answer does not mean that nothing changed.
        if (!Valid(index)) {
          m_cur = -1;
          Redraw();
          return index == -1 ? LB_ERR : LB_ERR;
        }
        Select(index);
        return index;
      case LB_GETCURSEL:
        // With several items selectable there is no single choice, so the caret's item is
        // reported.
        if (MultiSel()) return Count() ? m_caret : LB_ERR;
        return m_cur;
      case LB_SETSEL: {
        if (!MultiSel()) return LB_ERR;
        // Here lParam is the index and wParam the new state; -1 applies the state to every item
        // and leaves the caret where it is.
        int which = static_cast<int>(lp);
        if (which == -1) {
          for (auto& it : m_items) it.selected = wp != 0;
        } else if (Valid(which)) {
          m_items[static_cast<size_t>(which)].selected = wp != 0;
          m_caret = which;
        } else {
          return LB_ERR;
        }
        Redraw();
        return 0;
      }
      case LB_GETSEL:
        if (!Valid(index)) return LB_ERR;
        return MultiSel() ? (m_items[static_cast<size_t>(index)].selected ? 1 : 0) : (index == m_cur ? 1 : 0);
      case LB_GETSELCOUNT: {
        if (!MultiSel()) return LB_ERR;
        return std::count_if(m_items.begin(), m_items.end(), [](const ListItem& i) { return i.selected; });
      }
      case LB_GETSELITEMS: {
        if (!MultiSel()) return LB_ERR;
        int* out = reinterpret_cast<int*>(lp);
        int n = 0;
        // wParam is the number of ints the caller's array holds; indexes are written in ascending
        // order and stop at that limit.
        for (int i = 0; i < Count() && n < index; ++i) {
          if (m_items[static_cast<size_t>(i)].selected) out[n++] = i;
        }
        return n;
      }
      case LB_GETTEXT: {
        if (!Valid(index)) return LB_ERR;
        const CString& t = m_items[static_cast<size_t>(index)].text;
        char* out = reinterpret_cast<char*>(lp);
        // The terminating zero is copied too, so the caller needs room for LB_GETTEXTLEN plus one
        // bytes.
        std::copy(t.GetString(), t.GetString() + t.GetLength() + 1, out);
        return t.GetLength();
      }
      case LB_GETTEXTLEN:
        return Valid(index) ? m_items[static_cast<size_t>(index)].text.GetLength() : LB_ERR;
      case LB_GETCOUNT:
        return Count();
      case LB_FINDSTRING:
      case LB_FINDSTRINGEXACT:
        return Find(index, reinterpret_cast<const char*>(lp), msg == LB_FINDSTRINGEXACT);
      case LB_SELECTSTRING: {
        int found = Find(index, reinterpret_cast<const char*>(lp), false);
        // A multiple-selection list only reports where the match is and keeps its marks.
        if (found != LB_ERR && !MultiSel()) Select(found);
        return found;
      }
      case LB_GETITEMDATA:
        return Valid(index) ? static_cast<LRESULT>(m_items[static_cast<size_t>(index)].data) : LB_ERR;
      case LB_SETITEMDATA:
        if (!Valid(index)) return LB_ERR;
        m_items[static_cast<size_t>(index)].data = static_cast<std::uintptr_t>(lp);
        return 0;
      case LB_GETITEMRECT: {
        if (!Valid(index) || !lp) return LB_ERR;
        // Client coordinates, relative to the scroll position: with border 2, height 18 and m_top
        // 3, item 5 spans 38 to 56. Items scrolled off the top get a rectangle above the client
        // area.
        int b = Border(), h = ItemHeight();
        *reinterpret_cast<RECT*>(lp) = CRect(b, b + (index - m_top) * h, Client().right - b, b + (index - m_top + 1) * h);
        return 0;
      }
      case LB_GETTOPINDEX:
        return m_top;
      case LB_SETTOPINDEX:
        if (!Valid(index)) return LB_ERR;
        m_top = index;
        Redraw();
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        // Taking the focus from the combo box would make it close its list in the middle of the
        // click.
        if (!HasFocus() && !InCombo()) SetFocus(m_hwnd);
        // The inverse of the rectangle above: with border 2, height 18 and m_top 3, a click at y
        // 40 gives 3 + 38 / 18 = 5. A click below the last item is ignored.
        int at = m_top + (GET_Y_LPARAM(lp) - Border()) / ItemHeight();
        if (!Valid(at)) return 0;
        // The first press of the pair has already made the choice, so the second only reports the
        // double click and does not toggle the item back.
        if (msg == WM_LBUTTONDBLCLK) {
          if (NotifyOn()) Notify(LBN_DBLCLK);
          return 0;
        }
        if (Extended())
          ExtendedChoose(at, (wp & MK_SHIFT) != 0, (wp & MK_CONTROL) != 0, true);
        else
          UserChoose(at, true);
        return 0;
      }
      case WM_KEYDOWN: {
        if (!Count()) return 0;
        const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        // A single-selection list moves from its selected item, the other styles from the caret.
        int at = MultiSel() ? m_caret : std::max(m_cur, 0);
        switch (wp) {
          // With nothing selected, Up and Down both go to the first item instead of stepping from
          // it.
          case VK_UP: at = m_cur < 0 && !MultiSel() ? 0 : at - 1; break;
          case VK_DOWN: at = m_cur < 0 && !MultiSel() ? 0 : at + 1; break;
          case VK_HOME: at = 0; break;
          case VK_END: at = Count() - 1; break;
          // One row less than a page, so the row at the edge stays in view: 10 visible rows move
          // by 9. The clamp below catches steps past either end.
          case VK_PRIOR: at -= Rows() - 1; break;
          case VK_NEXT: at += Rows() - 1; break;
          case VK_SPACE:
            if (Extended()) ExtendedChoose(m_caret, shift, ctrl, true);
            else if (MultiSel()) UserChoose(m_caret, true);
            return 0;
          default: return 0;
        }
        at = std::clamp(at, 0, Count() - 1);
        if (Extended() && !(ctrl && !shift)) {
          // Moving selects as a click would; Ctrl alone moves only the caret.
          ExtendedChoose(at, shift, ctrl, false);
        } else if (MultiSel()) {
          // Plain multiple selection comes here for every movement key as well: the caret moves,
          // the marks stay, and Space toggles them.
          m_caret = at;
          Scroll();
          Redraw();
        } else {
          UserChoose(at, false);
        }
        return 0;
      }
      case WM_CHAR: {
        // A typed letter goes to the next item starting with it.
        char typed[2] = {static_cast<char>(wp), 0};
        if (wp < 0x20 || !Count()) return 0;
        // The search starts after the current item, so typing the same letter again walks through
        // the items that begin with it.
        int found = Find(MultiSel() ? m_caret : m_cur, typed, false);
        if (found != LB_ERR && !MultiSel()) UserChoose(found, false);
        return 0;
      }
      case WM_SETFOCUS:
        if (NotifyOn()) Notify(LBN_SETFOCUS);
        Redraw();
        return 0;
      case WM_KILLFOCUS:
        if (NotifyOn()) Notify(LBN_KILLFOCUS);
        Redraw();
        return 0;
      default:
        return CControl::Proc(msg, wp, lp);
    }
  }

  void Paint(CDC& dc, const CRect& client) override {
    dc.FillSolidRect(&client, Enabled() ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE));
    if (Border()) DrawSunken(dc, client);
    CRect inner = client;
    inner.DeflateRect(Border(), Border());
    // The last row may be only partly visible; clipping keeps its fill and text off the border.
    dc.IntersectClipRect(&inner);
    int h = ItemHeight();
    for (int i = m_top; i < Count(); ++i) {
      CRect row(inner.left, inner.top + (i - m_top) * h, inner.right, inner.top + (i - m_top + 1) * h);
      if (row.top >= inner.bottom) break;
      bool sel = MultiSel() ? m_items[static_cast<size_t>(i)].selected : i == m_cur;
      if (sel) dc.FillSolidRect(&row, GetSysColor(COLOR_HIGHLIGHT));
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextColor(sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(Enabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      CRect tr = row;
      tr.left += 2;
      dc.DrawText(m_items[static_cast<size_t>(i)].text, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      // In the multiple styles the focus frame follows the caret, which may stand on an item that
      // is not selected.
      if (HasFocus() && i == (MultiSel() ? m_caret : m_cur)) dc.DrawFocusRect(&row);
    }
  }

  // The user picked an item (click or key): LBN_SELCHANGE when the selection changed.
  void UserChoose(int at, bool toggle) {
    bool changed;
    if (MultiSel()) {
      ListItem& it = m_items[static_cast<size_t>(at)];
      if (toggle) it.selected = !it.selected;
      changed = true;
      m_caret = at;
      Redraw();
    } else {
      changed = at != m_cur;
      Select(at);
    }
    if (changed && NotifyOn()) Notify(LBN_SELCHANGE);
  }

  // The user picked an item of an extended-selection list with these keys held: alone
  // it becomes the selection and the anchor; with Ctrl it toggles (`toggle`: a click
  // or Space) and becomes the anchor; with Shift the range from the anchor to it
  // becomes the selection (with Ctrl as well, the range takes the anchor's state and
  // the rest stays).
  void ExtendedChoose(int at, bool shift, bool ctrl, bool toggle) {
    // The anchor does not move here, so successive Shift picks all measure from the same item:
    // with anchor 2, picking 5 selects 2 to 5, and picking 1 next selects 1 to 2 alone.
    if (shift) {
      const bool on = !ctrl || m_items[static_cast<size_t>(std::clamp(m_anchor, 0, Count() - 1))].selected;
      if (!ctrl)
        for (auto& it : m_items) it.selected = false;
      for (int i = std::min(m_anchor, at); i <= std::max(m_anchor, at); ++i)
        if (Valid(i)) m_items[static_cast<size_t>(i)].selected = on;
    } else if (ctrl) {
      if (toggle) m_items[static_cast<size_t>(at)].selected = !m_items[static_cast<size_t>(at)].selected;
      m_anchor = at;
    } else {
      for (auto& it : m_items) it.selected = false;
      m_items[static_cast<size_t>(at)].selected = true;
      m_anchor = at;
    }
    m_caret = at;
    Scroll();
    Redraw();
    // Sent on every call, without comparing the old and the new selection.
    if (NotifyOn()) Notify(LBN_SELCHANGE);
  }

 private:
  // Takes a position from 0 to Count().
  int Insert(int at, const CString& text) {
    m_items.insert(m_items.begin() + at, ListItem{text, 0, false});
    // Keeps the same item selected: with m_cur 2, an insertion at 2 makes it 3 and one at 3 leaves
    // it. No selection (-1) stays so.
    if (m_cur >= at) ++m_cur;
    Redraw();
    return at;
  }
  // Sends no notice; UserChoose does that itself, so LB_SETCURSEL stays silent.
  void Select(int at) {
    m_cur = at;
    m_caret = at;
    Scroll();
    Redraw();
  }
  // Moves the top by the least that brings the caret into view: with 5 rows, top 0 and caret 7 the
  // top becomes 3, showing items 3 to 7.
  void Scroll() {
    int rows = Rows();
    if (m_caret < m_top) m_top = m_caret;
    if (m_caret >= m_top + rows) m_top = m_caret - rows + 1;
  }
  // The first item after `after` (wrapping; -1: from the start) whose text begins
  // with or equals `text`, without regard to ASCII case.
  int Find(int after, const char* text, bool exact) const {
    if (!text || !Count()) return LB_ERR;
    CString want(text);
    int n = Count();
    // `after` itself is tried last: with 4 items and after = 1 the order is 2, 3, 0, 1. For the
    // last item start equals n, which the remainder turns into 0. An empty text matches the first
    // item tried unless the match is exact.
    int start = (after < -1 || after >= n) ? 0 : after + 1;
    for (int k = 0; k < n; ++k) {
      int i = (start + k) % n;
      const CString& t = m_items[static_cast<size_t>(i)].text;
      if (exact ? t.CompareNoCase(want) == 0 : t.Left(want.GetLength()).CompareNoCase(want) == 0) return i;
    }
    return LB_ERR;
  }

  std::vector<ListItem> m_items;
  // The selected item of a single-selection list, -1 for none.
  int m_cur = -1;
  // The item the keys move from and that Scroll keeps in view.
  int m_caret = 0;
  int m_anchor = 0;  // where a Shift range starts (extended selection)
  int m_top = 0;
};

// The combo box's edit: the keys that choose items go to the combo box.
LRESULT ComboEditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

// The items and the current index live only in the list child, and the combo box asks for them by
// message. Choices arrive by three ways: a click in the list comes as WM_COMMAND, keys go through
// ChooseByUser, and CB_ messages from the program change the selection without a notice. DropDown
// and CloseUp switch the state, and Layout then sizes the window and its children to match.
class CComboControl : public CControl {
 public:
  using CControl::CControl;
  // The two low style bits hold the kind as a number (simple 1, drop-down 2, drop-down list 3), so
  // they are compared as a whole and not tested as flags.
  DWORD Kind() const { return Style() & 3; }
  bool HasEdit() const { return Kind() == CBS_SIMPLE || Kind() == CBS_DROPDOWN; }
  // Kept as a member because the list is not always a child of this window; a lookup by id would
  // miss it while it floats.
  HWND List() const { return m_list; }
  HWND Edit() const { return GetDlgItem(m_hwnd, kComboEditId); }
  int ClosedHeight() const { return LineHeight() + 8; }
  bool Dropped() const { return m_dropped; }

  UINT DlgCode() const override {
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS | (HasEdit() ? DLGC_HASSETSEL : 0);
    // With the list open, Return and Escape close it; asking for all keys keeps a dialog from
    // taking them for its default buttons.
    if (m_dropped) code |= DLGC_WANTALLKEYS;
    return code;
  }

  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        // The height given at creation is that of the box with its list; the layout in Build then
        // shrinks a drop-down combo to the closed box.
        m_fullHeight = cs->cy;
        Build(cs->cx, cs->cy);
        return 0;
      }
      case WM_DESTROY:
        if (m_float) {
          // Brought home first, since destroying the floating window would destroy the list as its
          // child.
          if (m_list) SetParent(m_list, m_hwnd);
          DestroyWindow(m_float);
          m_float = nullptr;
        }
        return CControl::Proc(msg, wp, lp);
      case WM_SETFONT:
        CControl::Proc(msg, wp, lp);
        if (List()) SendMessage(List(), WM_SETFONT, wp, lp);
        if (Edit()) SendMessage(Edit(), WM_SETFONT, wp, lp);
        Layout();
        return 0;
      case WM_SIZE:
        // Layout's own MoveWindow calls arrive here as well; without the flag they would start
        // another layout inside the first.
        if (!m_laying) {
          // A resize from outside while closed can raise the dropped height but not lower it: from
          // 120, a new height of 24 leaves 120 and one of 200 gives 200.
          if (!m_dropped && Kind() != CBS_SIMPLE) m_fullHeight = std::max<int>(m_fullHeight, HIWORD(lp));
          Layout();
        }
        return 0;
      case WM_SETFOCUS:
        // The edit's EN_SETFOCUS is what then sends CBN_SETFOCUS, so the owner is not told twice.
        if (HasEdit() && Edit()) {
          SetFocus(Edit());
        } else {
          Notify(CBN_SETFOCUS);
          Redraw();
        }
        return 0;
      case WM_KILLFOCUS:
        if (!HasEdit()) {
          CloseUp(false);
          Notify(CBN_KILLFOCUS);
          Redraw();
        }
        return 0;
      case WM_SETTEXT:
        if (HasEdit()) return SendMessage(Edit(), WM_SETTEXT, wp, lp);
        return CB_ERR;
      case WM_GETTEXT:
      case WM_GETTEXTLENGTH:
        if (HasEdit()) return SendMessage(Edit(), msg, wp, lp);
        return SelText(msg, wp, lp);
      case WM_LBUTTONDOWN: {
        CPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        if (Kind() == CBS_SIMPLE) return 0;
        HWND want = HasEdit() ? Edit() : m_hwnd;
        if (GetFocus() != want) SetFocus(want);
        // Only the strip of the closed box opens or closes the list. When the list of height 100
        // lies above a box 24 high, that strip is y 100 to 123.
        if (p.y >= BoxOffset() && p.y < BoxOffset() + ClosedHeight()) {
          if (m_dropped) CloseUp(false);
          else DropDown();
        }
        return 0;
      }
      case WM_KEYDOWN:
        return OnKey(static_cast<UINT>(wp));
      case WM_CHAR:
        if (!HasEdit() && wp >= 0x20) {
          char typed[2] = {static_cast<char>(wp), 0};
          int found = static_cast<int>(SendMessage(List(), LB_FINDSTRING, static_cast<WPARAM>(CurSel()), reinterpret_cast<LPARAM>(typed)));
          if (found >= 0) ChooseByUser(found);
        }
        return 0;
      case WM_COMMAND: {
        HWND from = reinterpret_cast<HWND>(lp);
        WORD code = HIWORD(wp);
        if (from == Edit()) {
          if (code == EN_UPDATE && !m_settingText) Notify(CBN_EDITUPDATE);
          // The flag is set while SetEditText runs, so text written by the program neither
          // notifies the owner nor searches the list again.
          if (code == EN_CHANGE && !m_settingText) {
            // Typing selects the item the text equals, or none.
            CString t = GetWindowTextString(Edit());
            int found = static_cast<int>(SendMessage(List(), LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(t.GetString())));
            // Without a match `found` is -1, which clears the list's selection.
            SendMessage(List(), LB_SETCURSEL, static_cast<WPARAM>(found), 0);
            Notify(CBN_EDITCHANGE);
          }
          if (code == EN_SETFOCUS) Notify(CBN_SETFOCUS);
          if (code == EN_KILLFOCUS) {
            CloseUp(false);
            Notify(CBN_KILLFOCUS);
          }
        } else if (from == List() && code == LBN_SELCHANGE) {
          int sel = static_cast<int>(SendMessage(List(), LB_GETCURSEL, 0, 0));
          // The edit is filled before the notice, so an owner that reads the text in its handler
          // gets the new choice.
          ShowSelection(sel);
          Notify(CBN_SELCHANGE);
          // A simple combo box never counts as dropped, so its list stays. Otherwise the owner
          // gets CBN_SELCHANGE, CBN_SELENDOK and CBN_CLOSEUP in that order.
          if (m_dropped) {
            Notify(CBN_SELENDOK);
            CloseUp(true);
          }
        }
        return 0;
      }
      case CB_ADDSTRING: return SendMessage(List(), LB_ADDSTRING, wp, lp);
      case CB_INSERTSTRING: return SendMessage(List(), LB_INSERTSTRING, wp, lp);
      case CB_DELETESTRING: return SendMessage(List(), LB_DELETESTRING, wp, lp);
      case CB_GETCOUNT: return SendMessage(List(), LB_GETCOUNT, 0, 0);
      case CB_GETLBTEXT: return SendMessage(List(), LB_GETTEXT, wp, lp);
      case CB_GETLBTEXTLEN: return SendMessage(List(), LB_GETTEXTLEN, wp, lp);
      case CB_FINDSTRING: return SendMessage(List(), LB_FINDSTRING, wp, lp);
      case CB_FINDSTRINGEXACT: return SendMessage(List(), LB_FINDSTRINGEXACT, wp, lp);
      case CB_GETITEMDATA: return SendMessage(List(), LB_GETITEMDATA, wp, lp);
      case CB_SETITEMDATA: return SendMessage(List(), LB_SETITEMDATA, wp, lp);
      case CB_GETCURSEL: return CurSel();
      case CB_RESETCONTENT:
        SendMessage(List(), LB_RESETCONTENT, 0, 0);
        SetEditText("");
        Redraw();
        return 0;
      case CB_SETCURSEL: {
        int sel = static_cast<int>(static_cast<LONG_PTR>(wp));
        LRESULT r = SendMessage(List(), LB_SETCURSEL, wp, 0);
        // A refused index leaves nothing selected in the list, so the edit is emptied to match.
        ShowSelection(r == LB_ERR ? -1 : sel);
        return r;
      }
      case CB_SELECTSTRING: {
        LRESULT r = SendMessage(List(), LB_SELECTSTRING, wp, lp);
        if (r != LB_ERR) ShowSelection(static_cast<int>(r));
        return r;
      }
      case CB_LIMITTEXT:
        if (HasEdit()) SendMessage(Edit(), EM_LIMITTEXT, wp, 0);
        return 1;
      case CB_GETEDITSEL:
        return HasEdit() ? SendMessage(Edit(), EM_GETSEL, wp, lp) : CB_ERR;
      case CB_SETEDITSEL:
        if (!HasEdit()) return CB_ERR;
        // The start is in the low word and the end in the high word; passing through short turns
        // 0xFFFF into -1, so low 0 and high 0xFFFF select the whole text.
        SendMessage(Edit(), EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lp)))),
                    static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lp))));
        return 1;
      case CB_SHOWDROPDOWN:
        if (wp) DropDown();
        else CloseUp(false);
        return 1;
      case CB_GETDROPPEDSTATE:
        return m_dropped ? 1 : 0;
      default:
        return CControl::Proc(msg, wp, lp);
    }
  }

  void Paint(CDC& dc, const CRect& client) override {
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    if (Kind() == CBS_SIMPLE) return;
    const int off = BoxOffset();
    CRect box(0, off, client.Width(), off + ClosedHeight());
    DrawSunken(dc, box);
    CRect button = ButtonRect();
    dc.FillSolidRect(&button, GetSysColor(COLOR_BTNFACE));
    DrawRaised(dc, button, m_dropped);
    DrawArrow(dc, button, 1, Enabled());
    if (!HasEdit()) {
      CRect face(2, off + 2, button.left, box.bottom - 2);
      // The highlight marks the focus on a closed box only; while the list is open, the list shows
      // the selection.
      bool focus = HasFocus() && !m_dropped;
      dc.FillSolidRect(&face, focus ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(Enabled() ? COLOR_WINDOW : COLOR_BTNFACE));
      dc.SetBkMode(TRANSPARENT);
      dc.SetTextColor(focus ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(Enabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      CRect tr = face;
      tr.left += 2;
      dc.DrawText(SelectedText(), &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }

  // Keys of the combo box and of its edit; returns 1 when taken.
  LRESULT OnKey(UINT vk) {
    bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
      if (Kind() == CBS_SIMPLE) return 0;
      if (m_dropped) CloseUp(true);
      else DropDown();
      return 1;
    }
    if (m_dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) {
      if (vk == VK_RETURN) Notify(CBN_SELENDOK);
      CloseUp(vk == VK_RETURN);
      return 1;
    }
    int n = static_cast<int>(SendMessage(List(), LB_GETCOUNT, 0, 0));
    if (!n) return 0;
    int sel = CurSel();
    int at;
    switch (vk) {
      case VK_UP: case VK_LEFT: at = sel < 0 ? 0 : sel - 1; break;
      case VK_DOWN: case VK_RIGHT: at = sel < 0 ? 0 : sel + 1; break;
      case VK_HOME: at = 0; break;
      case VK_END: at = n - 1; break;
      default: return 0;
    }
    if (HasEdit() && (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_HOME || vk == VK_END)) return 0;  // the edit's caret
    at = std::clamp(at, 0, n - 1);
    // At either end the clamp gives the current item again: with 5 items and item 4 selected, Down
    // gives 5, clamped to 4. The key is still taken, but no notice is sent.
    if (at != sel) ChooseByUser(at);
    return 1;
  }

 private:
  int CurSel() const { return static_cast<int>(SendMessage(List(), LB_GETCURSEL, 0, 0)); }
  CString SelectedText() const {
    int sel = CurSel();
    if (sel < 0) return CString();
    int len = static_cast<int>(SendMessage(List(), LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0));
    // One byte more than the length, for the zero that LB_GETTEXT writes.
    std::string buf(static_cast<size_t>(len) + 1, '\0');
    SendMessage(List(), LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buf.data()));
    return CString(buf.c_str());
  }
  LRESULT SelText(UINT msg, WPARAM wp, LPARAM lp) const {
    CString t = SelectedText();
    if (msg == WM_GETTEXTLENGTH) return t.GetLength();
    char* out = reinterpret_cast<char*>(lp);
    if (!out || wp == 0) return 0;
    // wParam counts the terminating zero: "Square" with room for 4 copies "Squ" and returns 3.
    int n = std::min<int>(t.GetLength(), static_cast<int>(wp) - 1);
    std::copy(t.GetString(), t.GetString() + n, out);
    out[n] = '\0';
    return n;
  }
  void SetEditText(const char* text) {
    // A drop-down list has no edit; it draws the selected text in Paint.
    if (!HasEdit()) return;
    m_settingText = true;
    SendMessage(Edit(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    SendMessage(Edit(), EM_SETSEL, 0, -1);
    m_settingText = false;
  }
  void ShowSelection(int sel) {
    if (HasEdit()) SetEditText(sel >= 0 ? SelectedText().GetString() : "");
    Redraw();
  }
  // LB_SETCURSEL makes the list send nothing, so the combo box sends CBN_SELCHANGE itself. An open
  // list stays open.
  void ChooseByUser(int at) {
    SendMessage(List(), LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    ShowSelection(at);
    Notify(CBN_SELCHANGE);
  }
  CRect ButtonRect() const {
    int h = ClosedHeight();
    int w = Client().Width();
    const int off = BoxOffset();
    // A square inside the 2-pixel frame: with width 100 and closed height 24 it runs from 78 to 98
    // across and, without an offset, from 2 to 22 down.
    return CRect(w - 2 - (h - 4), off + 2, w - 2, off + h - 2);
  }
  // Where the closed box lies inside the window: under the list when it opened upward.
  int BoxOffset() const { return m_dropped && m_listAbove ? m_listHeight : 0; }
  void Build(int cx, int cy) {
    DWORD listStyle = WS_CHILD | WS_BORDER | LBS_NOTIFY | ((Style() & CBS_SORT) ? LBS_SORT : 0);
    // The list of a simple combo box is visible from the start; the others wait for DropDown.
    if (Kind() == CBS_SIMPLE) listStyle |= WS_VISIBLE;
    m_list = CreateWindowEx(0, WC_LISTBOX, "", listStyle, 0, ClosedHeight(), cx, std::max(0, cy - ClosedHeight()), m_hwnd,
                            kComboListId, nullptr);
    if (HasEdit()) {
      HWND e = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, cx, ClosedHeight(), m_hwnd,
                              kComboEditId, nullptr);
      // The edit's former procedure is kept, as ComboEditProc passes on to it whatever the combo
      // box does not take.
      m_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc)));
    }
    Layout();
  }
  // The closed box's top-left in the parent, given where the box lies in the window now.
  POINT BoxInParent(int offsetNow) const {
    CRect r;
    GetWindowRect(m_hwnd, &r);
    POINT tl{r.left, r.top + offsetNow};
    if (HWND p = Parent()) ScreenToClient(p, &tl);
    return tl;
  }
  void Layout() { Layout(BoxOffset()); }
  // Keeps the closed box still on the screen while the window around it grows or shrinks.
  // `offsetNow` is where the box lies before the move; BoxOffset gives where it lies afterwards.
  void Layout(int offsetNow) {
    int w = Client().Width();
    int h = ClosedHeight();
    m_laying = true;
    if (Kind() != CBS_SIMPLE) {
      POINT tl = BoxInParent(offsetNow);
      // The window's top rises by the list's height: a box at y 150 with a list of 100 puts the
      // window at y 50, and the box, now 100 down inside it, stays at 150.
      if (m_dropped && m_listAbove) MoveWindow(m_hwnd, tl.x, tl.y - BoxOffset(), w, h + m_listHeight, true);
      else if (m_dropped && !m_floating) MoveWindow(m_hwnd, tl.x, tl.y, w, m_fullHeight, true);
      else MoveWindow(m_hwnd, tl.x, tl.y, w, h, true);
    }
    m_laying = false;
    const int off = BoxOffset();
    if (HWND e = Edit()) {
      int editRight = Kind() == CBS_SIMPLE ? w : ButtonRect().left;
      MoveWindow(e, 3, off + 3, std::max(0, editRight - 4), h - 6, true);
    }
    if (m_floating) {
      CRect box;
      GetWindowRect(m_hwnd, &box);
      // A popup is placed in screen coordinates, hence the window rectangle; it sits directly
      // under the box and is as wide, and the list fills it.
      MoveWindow(m_float, box.left, box.top + h, w, m_listHeight, true);
      MoveWindow(List(), 0, 0, w, m_listHeight, true);
    } else if (HWND l = List()) {
      if (Kind() == CBS_SIMPLE) MoveWindow(l, 0, h, w, std::max(h, Client().Height() - h), true);
      else MoveWindow(l, 0, m_listAbove && m_dropped ? 0 : h, w, ListHeight(), true);
    }
  }
  int ListHeight() const { return m_dropped ? m_listHeight : std::max(ClosedHeight(), m_fullHeight - ClosedHeight()); }
  // The list opens above the box when the parent has room for it there and not below;
  // else below, at the height asked (a cell editor's list is sized to its choices).
  void PlaceList() {
    const int h = ClosedHeight();
    const int wanted = std::max(h, m_fullHeight - h);
    m_listHeight = wanted;
    m_listAbove = false;
    m_floating = false;
    HWND p = Parent();
    // The flags were reset above, so without a parent the list opens below.
    if (!p) return;
    CRect area;
    GetClientRect(p, &area);
    const POINT tl = BoxInParent(0);
    const int below = area.bottom - (tl.y + h), above = tl.y - area.top;
    m_listAbove = wanted > below && wanted <= above;
    m_floating = wanted > below && wanted > above;
  }
  // The list moved into its own window, above every other, under the box.
  void Float() {
    // Made on first need and kept for later drops; WM_DESTROY removes it. The stored handle is how
    // ComboFloatProc finds the combo box.
    if (!m_float) {
      m_float = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kComboFloatClass, "", WS_POPUP, 0, 0, 1, 1, m_hwnd, 0,
                               nullptr);
      SetWindowLongPtr(m_float, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(m_hwnd));
    }
    SetParent(List(), m_float);
  }
  void DropDown() {
    if (m_dropped || Kind() == CBS_SIMPLE) return;
    // Sent before anything is placed or shown, so the owner can still fill the list in its
    // handler.
    Notify(CBN_DROPDOWN);
    PlaceList();
    if (m_floating) Float();
    m_dropped = true;
    // The grown window covers its neighbours in the parent, so it has to come above them.
    SetWindowPos(m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The box was at the window's top until now; BoxOffset would already answer for the open
    // state.
    Layout(0);
    ShowWindow(List(), SW_SHOW);
    if (m_floating) {
      SetWindowPos(m_float, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      // Shown without activation, so the focus stays with the combo box or its edit.
      ShowWindow(m_float, SW_SHOWNOACTIVATE);
    }
    Redraw();
  }
  void CloseUp(bool) {
    // A choice and a later loss of focus may both ask to close; only the first closes the list and
    // sends CBN_CLOSEUP.
    if (!m_dropped) return;
    // Read before m_dropped is cleared, after which BoxOffset gives 0 and the box would jump to
    // where the list began.
    const int offsetNow = BoxOffset();
    m_dropped = false;
    ShowWindow(List(), SW_HIDE);
    if (m_floating) {
      ShowWindow(m_float, SW_HIDE);
      // The list returns before Layout runs, which then places it in the combo box's own
      // coordinates.
      SetParent(List(), m_hwnd);
      m_floating = false;
    }
    Layout(offsetNow);
    Redraw();
    // The parent repaints the area that the open list had covered.
    if (HWND p = Parent()) InvalidateRect(p, nullptr, true);
    Notify(CBN_CLOSEUP);
  }

  friend LRESULT ComboEditProc(HWND, UINT, WPARAM, LPARAM);
  // Height of the closed box and the open list together.
  int m_fullHeight = 0;
  bool m_dropped = false;
  bool m_listAbove = false;  // while dropped
  int m_listHeight = 0;      // while dropped
  bool m_floating = false;   // while dropped: the list in its own window
  HWND m_list = nullptr;
  HWND m_float = nullptr;
  bool m_laying = false;
  bool m_settingText = false;
  WNDPROC m_editProc = nullptr;
};

LRESULT ComboEditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* combo = ControlAs<CComboControl>(GetParent(h));
  if (!combo) return DefWindowProc(h, msg, wp, lp);
  // A key the combo box takes never reaches the edit, so Up and Down choose items there while
  // Left, Right, Home and End still move the caret.
  if (msg == WM_KEYDOWN && combo->OnKey(static_cast<UINT>(wp))) return 0;
  // The edit has the focus, so a dialog asks it and not the combo box which keys it wants; the
  // answer has to change with the open list.
  if (msg == WM_GETDLGCODE) return combo->DlgCode();
  return CallWindowProc(combo->m_editProc, h, msg, wp, lp);
}

// The list's own window hands the list's notices to the combo box and never takes the
// focus from it.
LRESULT ComboFloatProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // Null until Float has stored the handle, which covers the messages sent while the window is
  // being created.
  HWND combo = reinterpret_cast<HWND>(GetWindowLongPtr(h, GWLP_USERDATA));
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return 3;  // MA_NOACTIVATE
    case WM_COMMAND:
      // The list notifies its parent, which is this window while it floats. lParam passes
      // unchanged, so the combo box still recognises its list as the sender.
      return combo ? SendMessage(combo, msg, wp, lp) : 0;
    default:
      return DefWindowProc(h, msg, wp, lp);
  }
}

}  // namespace

// Has to run before a combo box is created, since it makes its list and the floating window by
// class name.
void RegisterListControls() {
  RegisterControlClass(WC_LISTBOX, &ControlProc<CListBoxControl>);
  RegisterControlClass(WC_COMBOBOX, &ControlProc<CComboControl>);
  RegisterControlClass(kComboFloatClass, &ComboFloatProc);
}

}  // namespace vkui
