// The common controls with WM_NOTIFY notifications: tab control, list view in report
// mode, tree view and tool tips.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/ControlKit.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/TreeDefs.h"

namespace vkui {
namespace {

// Four window controls run here by taking the Win32 messages in a Proc override and keeping their
// contents in vectors, with tree nodes owned by a map. Program messages mostly change that data
// directly, while mouse and keyboard input goes through helpers such as Choose, SelectOnly, Select
// and Expand, which notify the parent and in some cases let it refuse. Paint and hit testing
// derive positions from the same geometry helpers, so a layout change belongs in those helpers.
// The label editor and the watched tool windows are subclassed, and their procedures lead back
// into the owning control.
void CopyOut(const CString& text, char* out, int size) {
  if (!out || size <= 0) return;
  // One byte is kept back for the terminator: "Hello" with a size of 4 copies three characters and
  // ends as "Hel". A longer text is cut without any sign to the caller.
  int n = std::min(text.GetLength(), size - 1);
  std::memcpy(out, text.GetString(), static_cast<size_t>(n));
  out[n] = '\0';
}

// ---------------------------------------------------------------- tab control
class CTabControl : public CControl {
 public:
  using CControl::CControl;
  struct Tab {
    CString text;
    LPARAM param = 0;
  };
  int Count() const { return static_cast<int>(m_tabs.size()); }
  int HeaderHeight() const { return LineHeight() + 8; }
  // A dialog uses the arrow keys to move between its controls unless the control asks for them;
  // without this flag the WM_KEYDOWN case would not see them there.
  UINT DlgCode() const override { return DLGC_WANTARROWS; }

  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override {
    int index = static_cast<int>(static_cast<LONG_PTR>(wp));
    switch (msg) {
      case TCM_INSERTITEM: {
        auto* item = reinterpret_cast<const TCITEM*>(lp);
        if (!item) return -1;
        // An index past the end appends and a negative one goes to the front, so the value
        // returned can differ from the one passed in.
        index = std::clamp(index, 0, Count());
        Tab t;
        if (item->mask & TCIF_TEXT) t.text = item->pszText;
        if (item->mask & TCIF_PARAM) t.param = item->lParam;
        m_tabs.insert(m_tabs.begin() + index, t);
        // The first tab inserted becomes the current one. Later inserts at or before the current
        // tab move m_cur along with it: with tabs A and B and B current (1), inserting at 0 makes
        // m_cur 2, which is still B. No notification is sent, since the current page has not
        // changed.
        if (m_cur < 0) m_cur = 0;
        else if (m_cur >= index && Count() > 1) ++m_cur;
        Redraw();
        return index;
      }
      case TCM_SETITEM:
      case TCM_GETITEM: {
        auto* item = reinterpret_cast<TCITEM*>(lp);
        if (index < 0 || index >= Count() || !item) return FALSE;
        Tab& t = m_tabs[static_cast<size_t>(index)];
        if (msg == TCM_SETITEM) {
          if (item->mask & TCIF_TEXT) t.text = item->pszText;
          if (item->mask & TCIF_PARAM) t.param = item->lParam;
          Redraw();
        } else {
          if (item->mask & TCIF_TEXT) CopyOut(t.text, item->pszText, item->cchTextMax);
          if (item->mask & TCIF_PARAM) item->lParam = t.param;
        }
        return TRUE;
      }
      case TCM_DELETEITEM:
        if (index < 0 || index >= Count()) return FALSE;
        m_tabs.erase(m_tabs.begin() + index);
        // Removing the last tab while it is current falls back to the new last one. When no tab is
        // left, Count() - 1 gives -1, the value for no selection.
        if (m_cur >= Count()) m_cur = Count() - 1;
        Redraw();
        return TRUE;
      case TCM_DELETEALLITEMS:
        m_tabs.clear();
        m_cur = -1;
        Redraw();
        return TRUE;
      case TCM_GETITEMCOUNT: return Count();
      case TCM_GETCURSEL: return m_cur;
      // A selection set by the program sends no TCN_ notifications; those come from Choose, which
      // handles mouse and keyboard. A caller using this message has to switch its page itself.
      case TCM_SETCURSEL: {
        if (index < 0 || index >= Count()) return -1;
        int old = m_cur;
        m_cur = index;
        Redraw();
        return old;
      }
      case TCM_GETITEMRECT: {
        if (index < 0 || index >= Count() || !lp) return FALSE;
        *reinterpret_cast<RECT*>(lp) = TabRect(index);
        return TRUE;
      }
      // Both directions use the same header height and 4 pixel margins, so converting a rectangle
      // one way and then back returns it unchanged. Paint's header is built from the same
      // HeaderHeight().
      case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r) return 0;
        if (wp) {  // display rectangle to window rectangle
          r->top -= HeaderHeight();
          r->left -= 4; r->right += 4; r->bottom += 4;
        } else {
          r->top += HeaderHeight();
          r->left += 4; r->right -= 4; r->bottom -= 4;
        }
        return 0;
      }
      case WM_LBUTTONDOWN: {
        CPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        for (int i = 0; i < Count(); ++i) {
          if (TabRect(i).PtInRect(p)) {
            SetFocus(m_hwnd);
            Choose(i);
            break;
          }
        }
        return 0;
      }
      case WM_KEYDOWN:
        // The bounds are tested here because Choose itself checks only for the tab that is already
        // current. There is no wrapping at either end.
        if (wp == VK_LEFT && m_cur > 0) Choose(m_cur - 1);
        if (wp == VK_RIGHT && m_cur + 1 < Count()) Choose(m_cur + 1);
        return 0;
      default:
        return CControl::Proc(msg, wp, lp);
    }
  }

  void Paint(CDC& dc, const CRect& client) override {
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    CRect body = client;
    body.top = HeaderHeight() - 2;
    DrawRaised(dc, body, false);
    for (int i = 0; i < Count(); ++i) {
      CRect r = TabRect(i);
      if (i == m_cur) {
        // The current tab grows by 2 pixels to the left, top and right and 1 at the bottom, so it
        // stands out from its neighbours. Its label and focus rectangle use the grown rectangle
        // too.
        r.InflateRect(2, 2, 2, 1);
        dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
      }
      CRect edge(r.left, r.top, r.right, r.bottom + (i == m_cur ? 1 : 0));
      dc.Draw3dRect(&edge, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
      if (i == m_cur) {
        // This strip wipes out the current tab's lower edge and the top line of the page frame
        // beneath it, so tab and page look like one surface. It has to come after both have been
        // drawn, and it leaves 1 pixel at either side for the tab's vertical edges.
        CRect join(r.left + 1, r.bottom - 1, r.right - 1, r.bottom + 2);
        dc.FillSolidRect(&join, GetSysColor(COLOR_BTNFACE));
      }
      DrawTextIn(dc, m_tabs[static_cast<size_t>(i)].text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, Enabled());
      if (i == m_cur && HasFocus()) {
        CRect f = r;
        f.DeflateRect(3, 3);
        dc.DrawFocusRect(&f);
      }
    }
  }

 private:
  // Tabs have no stored positions: the left edge is 2 plus the widths of the tabs before it, each
  // being its text width plus 16. With texts 30 and 40 wide, tab 1 spans 48 to 104. Paint, hit
  // testing and TCM_GETITEMRECT share this, so they agree. The index must be valid.
  CRect TabRect(int i) const {
    int x = 2;
    for (int k = 0; k < i; ++k) x += TextWidth(m_tabs[static_cast<size_t>(k)].text) + 16;
    return CRect(x, 2, x + TextWidth(m_tabs[static_cast<size_t>(i)].text) + 16, HeaderHeight() - 2);
  }
  // The user's choice: TCN_SELCHANGING may refuse it, TCN_SELCHANGE follows it.
  void Choose(int i) {
    if (i == m_cur) return;
    NMHDR nm{};
    // A nonzero answer refuses the change. m_cur still holds the old tab at this point, so a
    // handler asking for TCM_GETCURSEL gets the page being left; during TCN_SELCHANGE it gets the
    // new one.
    if (NotifyNm(&nm, TCN_SELCHANGING)) return;
    m_cur = i;
    Redraw();
    NMHDR done{};
    NotifyNm(&done, TCN_SELCHANGE);
  }
  std::vector<Tab> m_tabs;
  // Index into m_tabs, or -1 when there is no current tab.
  int m_cur = -1;
};

// ---------------------------------------------------------------- list view
class CListViewControl : public CControl {
 public:
  using CControl::CControl;
  struct Column {
    CString text;
    int width;
    int format;
  };
  struct Row {
    // May be shorter or longer than the column list. Cell() grows it on demand and Paint skips
    // columns that have no cell.
    std::vector<CString> cells;
    LPARAM param = 0;
    UINT state = 0;
    int image = 0;
  };
  int Count() const { return static_cast<int>(m_rows.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  int RowHeight() const { return LineHeight() + 4; }
  int HeaderHeight() const { return LineHeight() + 6; }
  UINT DlgCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override {
    // Going through LONG_PTR keeps a negative index negative. LVM_GETNEXTITEM and LVM_SETITEMSTATE
    // depend on that, as they accept -1.
    int index = static_cast<int>(static_cast<LONG_PTR>(wp));
    switch (msg) {
      case LVM_INSERTCOLUMN: {
        auto* c = reinterpret_cast<const LVCOLUMN*>(lp);
        if (!c) return -1;
        index = std::clamp(index, 0, static_cast<int>(m_columns.size()));
        m_columns.insert(m_columns.begin() + index,
                         Column{(c->mask & LVCF_TEXT) ? CString(c->pszText) : CString(), (c->mask & LVCF_WIDTH) ? c->cx : 80,
                                (c->mask & LVCF_FMT) ? c->fmt : LVCFMT_LEFT});
        // Existing texts must move with their columns. Inserting at 1 turns the cells a, b into a,
        // empty, b. A row with no cell at that position has nothing to shift and is left as it is.
        for (Row& r : m_rows) {
          if (static_cast<int>(r.cells.size()) > index) r.cells.insert(r.cells.begin() + index, CString());
        }
        Redraw();
        return index;
      }
      case LVM_DELETECOLUMN:
        if (index < 0 || index >= static_cast<int>(m_columns.size())) return FALSE;
        m_columns.erase(m_columns.begin() + index);
        for (Row& r : m_rows) {
          if (static_cast<int>(r.cells.size()) > index) r.cells.erase(r.cells.begin() + index);
        }
        Redraw();
        return TRUE;
      case LVM_GETCOLUMNWIDTH:
        return index >= 0 && index < static_cast<int>(m_columns.size()) ? m_columns[static_cast<size_t>(index)].width : 0;
      case LVM_GETCOLUMN: {
        auto* c = reinterpret_cast<LVCOLUMN*>(lp);
        if (!c || index < 0 || index >= static_cast<int>(m_columns.size())) return FALSE;
        const Column& col = m_columns[static_cast<size_t>(index)];
        if (c->mask & LVCF_FMT) c->fmt = col.format;
        if (c->mask & LVCF_WIDTH) c->cx = col.width;
        if (c->mask & LVCF_TEXT) CopyOut(col.text, c->pszText, c->cchTextMax);
        return TRUE;
      }
      case LVM_SETIMAGELIST: {
        // The range check is what keeps the index inside m_imageLists, which has one slot for each
        // of the three list kinds. The control just stores the handle and hands back the previous
        // one; it does not destroy either.
        if (index < LVSIL_NORMAL || index > LVSIL_STATE) return 0;
        HIMAGELIST old = m_imageLists[index];
        m_imageLists[index] = reinterpret_cast<HIMAGELIST>(lp);
        Redraw();
        return reinterpret_cast<LRESULT>(old);
      }
      case LVM_GETIMAGELIST:
        return index >= LVSIL_NORMAL && index <= LVSIL_STATE ? reinterpret_cast<LRESULT>(m_imageLists[index]) : 0;
      case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = m_exStyle;
        // A zero mask means that all bits are replaced. Otherwise bits outside the mask survive:
        // with the old style 0x21, mask 0x20 and new value 0, the result is 0x01.
        const DWORD mask = wp ? static_cast<DWORD>(wp) : ~DWORD{0};
        m_exStyle = (m_exStyle & ~mask) | (static_cast<DWORD>(lp) & mask);
        Redraw();
        return static_cast<LRESULT>(old);
      }
      case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(m_exStyle);
      case LVM_INSERTITEM: {
        auto* it = reinterpret_cast<const LVITEM*>(lp);
        if (!it) return -1;
        int at = std::clamp(it->iItem, 0, Count());
        Row r;
        // At least one cell is created even when there are no columns yet, because the text is
        // written to cells[0] on the next line.
        r.cells.resize(std::max<size_t>(1, m_columns.size()));
        if (it->mask & LVIF_TEXT) r.cells[0] = it->pszText;
        if (it->mask & LVIF_PARAM) r.param = it->lParam;
        // Only bits named in stateMask are taken over, so a caller that sets state but leaves the
        // mask zero gets a row with no state.
        if (it->mask & LVIF_STATE) r.state = it->state & it->stateMask;
        if (it->mask & LVIF_IMAGE) r.image = it->iImage;
        m_rows.insert(m_rows.begin() + at, r);
        Redraw();
        return at;
      }
      case LVM_SETITEM:
      case LVM_GETITEM: {
        auto* it = reinterpret_cast<LVITEM*>(lp);
        if (!it || !Valid(it->iItem)) return FALSE;
        Row& r = m_rows[static_cast<size_t>(it->iItem)];
        if (msg == LVM_SETITEM) {
          if (it->mask & LVIF_TEXT) Cell(r, it->iSubItem) = it->pszText;
          if (it->mask & LVIF_PARAM) r.param = it->lParam;
          // The state is written without SetState, so no LVN_ITEMCHANGED goes out.
          // LVM_SETITEMSTATE is the route that notifies the parent.
          if (it->mask & LVIF_STATE) r.state = (r.state & ~it->stateMask) | (it->state & it->stateMask);
          if (it->mask & LVIF_IMAGE) r.image = it->iImage;
          Redraw();
        } else {
          if (it->mask & LVIF_TEXT) CopyOut(Cell(r, it->iSubItem), it->pszText, it->cchTextMax);
          if (it->mask & LVIF_PARAM) it->lParam = r.param;
          if (it->mask & LVIF_STATE) it->state = r.state & it->stateMask;
          if (it->mask & LVIF_IMAGE) it->iImage = r.image;
        }
        return TRUE;
      }
      case LVM_SETITEMTEXT:
      case LVM_GETITEMTEXT: {
        auto* it = reinterpret_cast<LVITEM*>(lp);
        if (!it || !Valid(index)) return msg == LVM_GETITEMTEXT ? 0 : FALSE;
        // Cell() lengthens a short row, so asking for a subitem that has had no text reads as an
        // empty string. The reference stays good while this row's cells are not resized.
        CString& cell = Cell(m_rows[static_cast<size_t>(index)], it->iSubItem);
        if (msg == LVM_SETITEMTEXT) {
          cell = it->pszText;
          Redraw();
          return TRUE;
        }
        CopyOut(cell, it->pszText, it->cchTextMax);
        // The answer is the number of characters copied, without the terminator: "Hello" into a
        // buffer of 4 returns 3. The inner max keeps a zero buffer size from giving -1.
        return std::min(cell.GetLength(), std::max(0, it->cchTextMax - 1));
      }
      case LVM_DELETEITEM:
        if (!Valid(index)) return FALSE;
        m_rows.erase(m_rows.begin() + index);
        Redraw();
        return TRUE;
      case LVM_DELETEALLITEMS:
        m_rows.clear();
        Redraw();
        return TRUE;
      case LVM_GETITEMCOUNT: return Count();
      case LVM_GETITEMRECT: {
        if (!Valid(index) || !lp) return FALSE;
        // On entry the left field carries the LVIR_ code for the part wanted. It is read as an
        // argument to ItemRect before the result overwrites the structure.
        auto* r = reinterpret_cast<RECT*>(lp);
        *r = ItemRect(index, r->left);
        return TRUE;
      }
      case LVM_GETSELECTEDCOUNT:
        return std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
      case LVM_GETNEXTITEM: {
        UINT flags = static_cast<UINT>(lp);
        // The search starts after the given row, so passing -1 includes row 0. If both flags are
        // given, a row must be selected and focused; with neither, the next row is returned.
        for (int i = index + 1; i < Count(); ++i) {
          const UINT state = m_rows[static_cast<size_t>(i)].state;
          if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED)) continue;
          if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED)) continue;
          return i;
        }
        return -1;
      }
      case LVM_SETITEMSTATE: {
        auto* it = reinterpret_cast<const LVITEM*>(lp);
        if (!it) return FALSE;
        for (int i = 0; i < Count(); ++i) {
          // Index -1 applies the change to every row. Each row goes through SetState, so the
          // parent hears about the ones whose state really changes and no others.
          if (index == -1 || i == index) SetState(i, (m_rows[static_cast<size_t>(i)].state & ~it->stateMask) | (it->state & it->stateMask));
        }
        return TRUE;
      }
      case LVM_GETITEMSTATE:
        return Valid(index) ? static_cast<LRESULT>(m_rows[static_cast<size_t>(index)].state & static_cast<UINT>(lp)) : 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDOWN: {
        SetFocus(m_hwnd);
        CPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        int at = (p.y - HeaderHeight()) / RowHeight() + m_top;
        // This test is needed besides the row check, because integer division rounds toward zero.
        // With a header of 22 and rows of 20, a click at y = 5 gives -17 / 20 = 0 and would
        // otherwise hit the row at m_top.
        if (p.y < HeaderHeight()) return 0;
        if (!Valid(at)) at = -1;
        if (msg == WM_LBUTTONDOWN && at >= 0) {
          // Ctrl toggles just the selected bit of the clicked row, leaving its focus bit and the
          // other rows alone. In a single-selection list Ctrl is ignored, so SelectOnly keeps at
          // most one row selected.
          bool ctrl = (wp & MK_CONTROL) && !(Style() & LVS_SINGLESEL);
          if (ctrl) SetState(at, m_rows[static_cast<size_t>(at)].state ^ LVIS_SELECTED);
          else SelectOnly(at);
        }
        // The notification goes out after the selection has changed, so the handler can query the
        // new state. A click below the last row leaves the selection as it was and reports item
        // -1. The right button and the double click do not select here.
        NMITEMACTIVATE nm{};
        nm.iItem = at;
        nm.ptAction = p;
        NotifyNm(&nm.hdr, msg == WM_LBUTTONDOWN ? NM_CLICK : msg == WM_RBUTTONDOWN ? NM_RCLICK : NM_DBLCLK);
        return 0;
      }
      case WM_MOUSEWHEEL: {
        const int rows = std::max(1, (Client().Height() - HeaderHeight()) / RowHeight());
        // One message scrolls by one row, whatever the size of the wheel delta. The upper limit
        // keeps the last page full: with 10 rows and 4 fitting, m_top stays within 0 to 6.
        const int top = std::clamp(m_top + (static_cast<short>(HIWORD(wp)) > 0 ? -1 : 1), 0, std::max(0, Count() - rows));
        if (top != m_top) {
          m_top = top;
          Redraw();
        }
        return 0;
      }
      case WM_KEYDOWN: {
        NMLVKEYDOWN kd{};
        kd.wVKey = static_cast<WORD>(wp);
        // Sent before the check for an empty list, so the parent also gets keys pressed in a list
        // without rows. Rows are counted and the focus looked up after the handler has run, so
        // changes it makes are taken into account.
        NotifyNm(&kd.hdr, LVN_KEYDOWN);
        if (!Count()) return 0;
        int focus = FocusRow();
        int at = focus;
        switch (wp) {
          case VK_UP: at = focus < 0 ? 0 : focus - 1; break;
          case VK_DOWN: at = focus < 0 ? 0 : focus + 1; break;
          case VK_HOME: at = 0; break;
          case VK_END: at = Count() - 1; break;
          default: return 0;
        }
        // The clamp handles both ends: Up on row 0 computes -1 and stays at 0, and Down on the
        // last row stays there. Shift and Ctrl are not looked at, so a key move leaves a single
        // row selected.
        SelectOnly(std::clamp(at, 0, Count() - 1));
        return 0;
      }
      default:
        return CControl::Proc(msg, wp, lp);
    }
  }

  void Paint(CDC& dc, const CRect& client) override {
    dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    int x = 0;
    dc.SetBkMode(TRANSPARENT);
    for (const Column& c : m_columns) {
      // After this loop x holds the total width of the columns. The selection bar and the grid
      // lines below use it as their right edge.
      CRect h(x, 0, x + c.width, HeaderHeight());
      dc.FillSolidRect(&h, GetSysColor(COLOR_BTNFACE));
      DrawRaised(dc, h, false);
      h.left += 4;
      DrawTextIn(dc, c.text, h, DT_LEFT | DT_VCENTER | DT_SINGLELINE, true);
      x += c.width;
    }
    const bool ownerDrawn = (Style() & LVS_OWNERDRAWFIXED) && (Style() & LVS_TYPEMASK) == LVS_REPORT;
    for (int i = m_top; i < Count(); ++i) {
      int y = HeaderHeight() + (i - m_top) * RowHeight();
      if (y >= client.bottom) break;
      const Row& r = m_rows[static_cast<size_t>(i)];
      if (ownerDrawn) {
        // The parent paints the whole row, selection included, so the normal background and cell
        // drawing are skipped. Grid lines are still drawn on top afterwards.
        DrawByOwner(dc, i);
        continue;
      }
      bool sel = (r.state & LVIS_SELECTED) != 0;
      if (sel) {
        // The bar is as wide as the columns but at least 40 pixels, so a selected row stays
        // visible with no or very narrow columns. It stops at the client's right edge.
        CRect row(0, y, std::min<int>(client.right, std::max(x, 40)), y + RowHeight());
        dc.FillSolidRect(&row, GetSysColor(COLOR_HIGHLIGHT));
      }
      int cx = 0;
      for (size_t c = 0; c < m_columns.size(); ++c) {
        CRect cell(cx + 4, y, cx + m_columns[c].width - 2, y + RowHeight());
        dc.SetTextColor(sel ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
        if (c < r.cells.size()) dc.DrawText(r.cells[c], &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        cx += m_columns[c].width;
      }
    }
    if (m_exStyle & LVS_EX_GRIDLINES) DrawGridLines(dc, client, x);
    if ((Style() & WS_BORDER) || (GetWindowLongPtr(m_hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) DrawSunken(dc, client);
  }

 private:
  int ColumnsWidth() const {
    int w = 0;
    for (const Column& c : m_columns) w += c.width;
    return w;
  }
  int ImageWidth(int list) const {
    const HIMAGELIST images = m_imageLists[list];
    // A slot without a created list takes no width, so the icon and label rectangles close up to
    // the left.
    return images && images->IsCreated() ? images->GetImageSize().cx : 0;
  }
  // A row's rectangle as the report view lays it out: the bounds span the columns
  // (the client's width when there are none), the icon follows the state image at
  // the start of the first column and the label fills the rest of that column.
  CRect ItemRect(int index, int code) const {
    // Rows scrolled off the top get a y above the header or a negative one; callers receive it
    // unclipped.
    const int y = HeaderHeight() + (index - m_top) * RowHeight();
    const int right = m_columns.empty() ? Client().right : ColumnsWidth();
    const int first = m_columns.empty() ? right : m_columns.front().width;
    const int iconLeft = ImageWidth(LVSIL_STATE);
    const int iconRight = iconLeft + ImageWidth(LVSIL_SMALL);
    switch (code) {
      case LVIR_ICON: return CRect(iconLeft, y, iconRight, y + RowHeight());
      // With a state image of 16, a small icon of 16 and a first column of 100, the icon spans 16
      // to 32 and the label 32 to 100. If the column is narrower than the images, the max gives an
      // empty label instead of one whose right edge lies left of its start.
      case LVIR_LABEL: return CRect(iconRight, y, std::max(iconRight, first), y + RowHeight());
      default: return CRect(0, y, right, y + RowHeight());
    }
  }
  // An owner-drawn row: the parent draws it into the control's context (WM_DRAWITEM
  // with the row's bounds, its selected and focused state and its item data).
  void DrawByOwner(CDC& dc, int index) {
    const Row& r = m_rows[static_cast<size_t>(index)];
    UINT state = 0;
    if (r.state & LVIS_SELECTED) state |= ODS_SELECTED;
    if ((r.state & LVIS_FOCUSED) && HasFocus()) state |= ODS_FOCUS;
    if (!Enabled()) state |= ODS_DISABLED;
    DRAWITEMSTRUCT dis{ODT_LISTVIEW, static_cast<UINT>(Id()), static_cast<UINT>(index), ODA_DRAWENTIRE, state, m_hwnd,
                       dc.GetSafeHdc(), ItemRect(index, LVIR_BOUNDS), static_cast<std::uintptr_t>(r.param)};
    // The parent may select fonts, colours or clipping into this context while drawing. Saving and
    // restoring around the call keeps such changes from leaking into the next row, which uses the
    // same context.
    const int saved = dc.SaveDC();
    if (HWND parent = Parent()) SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(Id()), reinterpret_cast<LPARAM>(&dis));
    dc.RestoreDC(saved);
  }
  // Light lines under every row shown and at the right edge of every column.
  void DrawGridLines(CDC& dc, const CRect& client, int columnsRight) {
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    CPen* old = dc.SelectObject(&pen);
    // The line sits on the last pixel row of each list row. The loop runs to the bottom of the
    // client area, so the grid continues below the last item.
    for (int y = HeaderHeight() + RowHeight() - 1; y < client.bottom; y += RowHeight()) {
      dc.MoveTo(0, y);
      dc.LineTo(columnsRight, y);
    }
    int x = 0;
    for (const Column& c : m_columns) {
      x += c.width;
      dc.MoveTo(x - 1, HeaderHeight());
      dc.LineTo(x - 1, client.bottom);
    }
    // The old pen has to go back before the local pen is destroyed at the end of the function,
    // since a GDI object should not be deleted while it is selected into a context.
    dc.SelectObject(old);
  }
  CString& Cell(Row& r, int sub) {
    if (sub < 0) sub = 0;
    if (static_cast<int>(r.cells.size()) <= sub) r.cells.resize(static_cast<size_t>(sub) + 1);
    return r.cells[static_cast<size_t>(sub)];
  }
  int FocusRow() const {
    for (int i = 0; i < Count(); ++i) {
      if (m_rows[static_cast<size_t>(i)].state & LVIS_FOCUSED) return i;
    }
    return -1;
  }
  // A state change reaches the parent as LVN_ITEMCHANGED with the old and new state.
  void SetState(int i, UINT state) {
    // An unchanged state returns at once, which keeps repeated selection of the same row quiet.
    // The old state is copied into the notification before the row is updated, and the row is
    // updated before the parent is told, so a handler that queries the row sees the new state.
    Row& r = m_rows[static_cast<size_t>(i)];
    if (r.state == state) return;
    NMLISTVIEW nm{};
    nm.iItem = i;
    nm.uOldState = r.state;
    nm.uNewState = state;
    nm.uChanged = LVIF_STATE;
    nm.lParam = r.param;
    r.state = state;
    Redraw();
    NotifyNm(&nm.hdr, LVN_ITEMCHANGED);
  }
  // Other rows are cleared before the target is set, so the parent receives the deselections first
  // and the new selection last. The caller must pass a valid row.
  void SelectOnly(int at) {
    for (int i = 0; i < Count(); ++i) {
      if (i != at) SetState(i, m_rows[static_cast<size_t>(i)].state & ~(LVIS_SELECTED | LVIS_FOCUSED));
    }
    SetState(at, m_rows[static_cast<size_t>(at)].state | LVIS_SELECTED | LVIS_FOCUSED);
    int rows = std::max(1, (Client().Height() - HeaderHeight()) / RowHeight());
    if (at < m_top) m_top = at;
    // Scrolls just far enough to show the row. With 4 rows fitting and m_top at 0, selecting row 6
    // sets m_top to 3 and shows rows 3 to 6.
    if (at >= m_top + rows) m_top = at - rows + 1;
  }
  std::vector<Column> m_columns;
  std::vector<Row> m_rows;
  // Index of the first row drawn below the header.
  int m_top = 0;
  DWORD m_exStyle = 0;
  HIMAGELIST m_imageLists[3] = {};  // by LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE
};

// ---------------------------------------------------------------- tree view
LRESULT TreeEditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

// The address of a Node serves as its HTREEITEM. m_nodes owns the nodes, while the parent and kids
// pointers only link them. An incoming handle is looked up by NodeOf before it is used. Rows on
// screen are not stored: Visible() flattens the expanded part of the tree whenever a message needs
// it. m_root is a hidden parent for the top-level items.
class CTreeViewControl : public CControl {
 public:
  using CControl::CControl;
  struct Node {
    CString text;
    LPARAM param = 0;
    Node* parent = nullptr;
    std::vector<Node*> kids;
    bool expanded = false;
    UINT state = 0;  // TVIS_SELECTED kept per item: several may carry it
    int image = 0;
    int selectedImage = 0;
  };
  UINT DlgCode() const override { return DLGC_WANTARROWS | DLGC_WANTCHARS; }
  int RowHeight() const { return LineHeight() + 4; }
  // The label's left edge beyond the indent: after the button, and the icon when
  // there is an image list.
  int LabelOffset() const { return m_images ? 36 : 18; }

  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case TVM_INSERTITEM: {
        auto* ins = reinterpret_cast<const TVINSERTSTRUCT*>(lp);
        if (!ins) return 0;
        Node* parent = (ins->hParent == TVI_ROOT || !ins->hParent) ? &m_root : NodeOf(ins->hParent);
        if (!parent) return 0;
        auto owned = std::make_unique<Node>();
        Node* n = owned.get();
        n->parent = parent;
        if (ins->item.mask & TVIF_TEXT) n->text = ins->item.pszText;
        if (ins->item.mask & TVIF_PARAM) n->param = ins->item.lParam;
        if (ins->item.mask & TVIF_STATE) {
          // Expansion lives in its own flag and is taken out of the state bits; StateOf puts the
          // two together again when the state is reported.
          n->expanded = (ins->item.state & ins->item.stateMask & TVIS_EXPANDED) != 0;
          n->state = ins->item.state & ins->item.stateMask & ~TVIS_EXPANDED;
        }
        if (ins->item.mask & TVIF_IMAGE) n->image = ins->item.iImage;
        if (ins->item.mask & TVIF_SELECTEDIMAGE) n->selectedImage = ins->item.iSelectedImage;
        auto& kids = parent->kids;
        auto at = kids.end();
        if (ins->hInsertAfter == TVI_FIRST) {
          at = kids.begin();
        } else if (ins->hInsertAfter == TVI_SORT) {
          // The new item goes before the first sibling that compares greater, ignoring case. An
          // equal text therefore lands after those already there. This gives a sorted list only if
          // the siblings were in order before.
          at = std::find_if(kids.begin(), kids.end(), [&](Node* k) { return k->text.CompareNoCase(n->text) > 0; });
        } else if (ins->hInsertAfter != TVI_LAST) {
          auto after = std::find(kids.begin(), kids.end(), NodeOf(ins->hInsertAfter));
          // An insert-after handle that is unknown or belongs to another parent leaves the
          // position at the end.
          if (after != kids.end()) at = after + 1;
        }
        kids.insert(at, n);
        m_nodes.emplace(n, std::move(owned));
        Redraw();
        return reinterpret_cast<LRESULT>(n);
      }
      case TVM_DELETEITEM: {
        auto item = reinterpret_cast<HTREEITEM>(lp);
        // The label edit is cancelled before any node is freed, because m_editing may point into
        // the subtree about to be deleted.
        EndEdit(true);
        if (item == TVI_ROOT || !item) {
          while (!m_root.kids.empty()) Delete(m_root.kids.front());
        } else if (Node* n = NodeOf(item)) {
          Delete(n);
        } else {
          return FALSE;
        }
        Redraw();
        return TRUE;
      }
      case TVM_GETCOUNT: return static_cast<LRESULT>(m_nodes.size());
      case TVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r) return FALSE;
        // The caller places the item handle in the first bytes of the rectangle. It has to be read
        // out before the result is written over it. An item under a collapsed parent is not among
        // the rows and gives FALSE.
        Node* n = NodeOf(*reinterpret_cast<HTREEITEM*>(r));
        auto rows = Visible();
        for (size_t i = 0; i < rows.size(); ++i) {
          if (rows[i].first != n) continue;
          *r = wp ? LabelRect(rows, i) : CRect(0, RowTop(i), Client().right, RowTop(i) + RowHeight());
          return TRUE;  // rows scrolled out of the window answer their place outside it
        }
        return FALSE;
      }
      case TVM_EXPAND: {
        Node* n = NodeOf(reinterpret_cast<HTREEITEM>(lp));
        if (!n) return FALSE;
        // The low two bits carry the action and any further flags are ignored. Whatever is neither
        // toggle nor expand counts as a collapse.
        bool want = (wp & 3) == TVE_TOGGLE ? !n->expanded : (wp & 3) == TVE_EXPAND;
        return Expand(n, want) ? TRUE : FALSE;
      }
      case TVM_GETNEXTITEM: {
        Node* n = NodeOf(reinterpret_cast<HTREEITEM>(lp));
        Node* r = nullptr;
        switch (wp) {
          case TVGN_ROOT: r = m_root.kids.empty() ? nullptr : m_root.kids.front(); break;
          case TVGN_CARET: r = m_sel; break;
          case TVGN_DROPHILITE: r = m_drop; break;
          // Without a handle the first top-level item is returned. A handle that is not null but
          // unknown gives nothing, which is why lp is tested as well as n.
          case TVGN_CHILD: r = n && !n->kids.empty() ? n->kids.front() : (!n && !lp && !m_root.kids.empty() ? m_root.kids.front() : nullptr); break;
          // m_root is not an item, so a top-level item reports no parent and the internal node
          // does not leak out as a handle.
          case TVGN_PARENT: r = n && n->parent != &m_root ? n->parent : nullptr; break;
          case TVGN_NEXT:
          case TVGN_PREVIOUS: {
            if (!n) break;
            auto& sib = n->parent->kids;
            auto it = std::find(sib.begin(), sib.end(), n);
            if (wp == TVGN_NEXT && it + 1 != sib.end()) r = *(it + 1);
            if (wp == TVGN_PREVIOUS && it != sib.begin()) r = *(it - 1);
            break;
          }
          case TVGN_FIRSTVISIBLE: {  // the first row the window shows
            auto rows = Visible();
            ClampScroll(rows);
            if (m_top < static_cast<int>(rows.size())) r = rows[static_cast<size_t>(m_top)].first;
            break;
          }
          // Visible here means not hidden under a collapsed parent; the neighbour may well be
          // scrolled out of the window.
          case TVGN_NEXTVISIBLE:
          case TVGN_PREVIOUSVISIBLE: {
            if (!n) break;
            auto rows = Visible();
            for (size_t i = 0; i < rows.size(); ++i) {
              if (rows[i].first != n) continue;
              if (wp == TVGN_NEXTVISIBLE && i + 1 < rows.size()) r = rows[i + 1].first;
              if (wp == TVGN_PREVIOUSVISIBLE && i > 0) r = rows[i - 1].first;
              break;
            }
            break;
          }
          default: break;
        }
        return reinterpret_cast<LRESULT>(r);
      }
      case TVM_SELECTITEM: {
        Node* n = NodeOf(reinterpret_cast<HTREEITEM>(lp));
        // The drop highlight is a mark for painting. It neither moves the caret nor sends
        // notifications, and a null handle removes it.
        if (wp == TVGN_DROPHILITE) {
          m_drop = n;
          Redraw();
          return TRUE;
        }
        if (wp != TVGN_CARET) return FALSE;
        return Select(n, TVC_UNKNOWN) ? TRUE : FALSE;
      }
      case TVM_GETITEM:
      case TVM_SETITEM: {
        auto* it = reinterpret_cast<TVITEM*>(lp);
        Node* n = it ? NodeOf(it->hItem) : nullptr;
        if (!n) return FALSE;
        if (msg == TVM_SETITEM) {
          if (it->mask & TVIF_TEXT) n->text = it->pszText;
          if (it->mask & TVIF_PARAM) n->param = it->lParam;
          if (it->mask & TVIF_IMAGE) n->image = it->iImage;
          if (it->mask & TVIF_SELECTEDIMAGE) n->selectedImage = it->iSelectedImage;
          if (it->mask & TVIF_STATE) {
            // Set directly: no selection notification, the caret stays where it is.
            const UINT bits = it->stateMask & ~TVIS_EXPANDED;
            n->state = (n->state & ~bits) | (it->state & bits);
          }
          Redraw();
        } else {
          if (it->mask & TVIF_TEXT) CopyOut(n->text, it->pszText, it->cchTextMax);
          if (it->mask & TVIF_PARAM) it->lParam = n->param;
          if (it->mask & TVIF_STATE) it->state = StateOf(n);
          if (it->mask & TVIF_IMAGE) it->iImage = n->image;
          if (it->mask & TVIF_SELECTEDIMAGE) it->iSelectedImage = n->selectedImage;
          it->cChildren = n->kids.empty() ? 0 : 1;
        }
        return TRUE;
      }
      case TVM_SETIMAGELIST: {
        CImageList* old = m_images;
        if (wp == TVSIL_NORMAL) m_images = reinterpret_cast<CImageList*>(lp);
        Redraw();
        return reinterpret_cast<LRESULT>(old);
      }
      case TVM_ENSUREVISIBLE: {
        Node* n = NodeOf(reinterpret_cast<HTREEITEM>(lp));
        if (!n) return FALSE;
        // The ancestors must be open before scrolling, since ScrollIntoView finds the item by its
        // place among the visible rows. They are opened directly, without the expand
        // notifications.
        for (Node* p = n->parent; p && p != &m_root; p = p->parent) p->expanded = true;
        ScrollIntoView(n);
        return TRUE;
      }
      case TVM_GETSCROLLPOS: return wp == SB_VERT ? m_top : m_left;
      case WM_VSCROLL:
      case WM_HSCROLL: {
        auto rows = Visible();
        const bool vertical = msg == WM_VSCROLL;
        const int page = vertical ? std::max(1, PageRows()) : std::max(kScrollColumn, Client().Width());
        const int line = vertical ? 1 : kScrollColumn;
        // pos is a reference to the member itself, so the ClampScroll call below also corrects
        // pos. The cases above it may therefore overshoot freely: SB_BOTTOM sets the full row
        // count and relies on the clamp.
        int& pos = vertical ? m_top : m_left;
        const int was = pos;
        switch (LOWORD(wp)) {
          case SB_LINEUP: pos -= line; break;
          case SB_LINEDOWN: pos += line; break;
          case SB_PAGEUP: pos -= page; break;
          case SB_PAGEDOWN: pos += page; break;
          case SB_THUMBPOSITION:
          case SB_THUMBTRACK: pos = static_cast<short>(HIWORD(wp)); break;
          case SB_TOP: pos = 0; break;
          case SB_BOTTOM: pos = vertical ? static_cast<int>(rows.size()) : ContentWidth(rows); break;
          default: break;
        }
        ClampScroll(rows);
        if (pos != was) Redraw();
        return 0;
      }
      case WM_MOUSEWHEEL: {
        const int was = m_top;
        m_top += static_cast<short>(HIWORD(wp)) > 0 ? -3 : 3;
        ClampScroll(Visible());
        if (m_top != was) Redraw();
        return 0;
      }
      case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lp);
        if (!info) return 0;
        info->hItem = nullptr;
        info->flags = HitTest(info->pt, &info->hItem);
        return reinterpret_cast<LRESULT>(info->hItem);
      }
      case TVM_SORTCHILDRENCB: {
        auto* sort = reinterpret_cast<const TVSORTCB*>(lp);
        if (!sort || !sort->lpfnCompare) return FALSE;
        Node* parent = (sort->hParent == TVI_ROOT || !sort->hParent) ? &m_root : NodeOf(sort->hParent);
        if (!parent) return FALSE;
        // Direct children are sorted, not their subtrees. The callback receives the items' lParam
        // values rather than handles, and items it calls equal keep their present order.
        std::stable_sort(parent->kids.begin(), parent->kids.end(), [&](Node* a, Node* b) {
          return sort->lpfnCompare(a->param, b->param, sort->lParam) < 0;
        });
        Redraw();
        return TRUE;
      }
      case TVM_EDITLABEL: return reinterpret_cast<LRESULT>(BeginEdit(NodeOf(reinterpret_cast<HTREEITEM>(lp))));
      case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(m_edit);
      case TVM_ENDEDITLABELNOW: return EndEdit(wp != 0) ? TRUE : FALSE;
      case WM_DESTROY:
        // The edit box goes with the window, unasked.
        m_edit = nullptr;
        m_editing = nullptr;
        return CControl::Proc(msg, wp, lp);
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        // The open edit is finished first, as this may change a label and lets the parent react.
        // The rows and rectangles used for the click are computed after that.
        EndEdit(false);
        SetFocus(m_hwnd);
        auto rows = Visible();
        CPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        // Without the test, a click in the 2 pixel top margin of a scrolled tree would count as
        // the row above m_top: with m_top at 5, RowAt(1) is 4, a real row that is out of view.
        int at = p.y < 2 ? -1 : RowAt(p.y);
        if (at < 0 || at >= static_cast<int>(rows.size())) return 0;
        Node* n = rows[static_cast<size_t>(at)].first;
        int indent = Indent(rows, static_cast<size_t>(at));
        // The button occupies the first 16 pixels after the indent and reacts only for items with
        // children. A double click toggles from anywhere on the row; on an item without children
        // Expand does nothing.
        if (msg == WM_LBUTTONDBLCLK || (p.x >= indent && p.x < indent + 16 && !n->kids.empty())) {
          NMHDR nm{};
          // A handled double click (nonzero) neither expands nor collapses.
          if (msg == WM_LBUTTONDBLCLK && NotifyNm(&nm, NM_DBLCLK)) return 0;
          Expand(n, !n->expanded);
          return 0;
        }
        Select(n, TVC_BYMOUSE);
        NMHDR nm{};
        NotifyNm(&nm, NM_CLICK);
        return 0;
      }
      case WM_KEYDOWN: {
        auto rows = Visible();
        if (rows.empty()) return 0;
        int at = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
          if (rows[i].first == m_sel) at = static_cast<int>(i);
        }
        Node* n = m_sel;
        switch (wp) {
          case VK_UP: if (at > 0) Select(rows[static_cast<size_t>(at) - 1].first, TVC_BYKEYBOARD); break;
          case VK_DOWN: if (at + 1 < static_cast<int>(rows.size())) Select(rows[static_cast<size_t>(at) + 1].first, TVC_BYKEYBOARD); break;
          case VK_HOME: Select(rows.front().first, TVC_BYKEYBOARD); break;
          case VK_END: Select(rows.back().first, TVC_BYKEYBOARD); break;
          case VK_RIGHT:
            if (n && !n->kids.empty()) {
              // The first press of Right opens the item and the next one steps to its first child.
              // Left mirrors this by closing an open item first and then going to the parent.
              if (!n->expanded) Expand(n, true);
              else Select(n->kids.front(), TVC_BYKEYBOARD);
            }
            break;
          case VK_LEFT:
            if (n && n->expanded) Expand(n, false);
            else if (n && n->parent != &m_root) Select(n->parent, TVC_BYKEYBOARD);
            break;
          default: break;
        }
        return 0;
      }
      default:
        return CControl::Proc(msg, wp, lp);
    }
  }

  void Paint(CDC& dc, const CRect& client) override {
    dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    dc.SetBkMode(TRANSPARENT);
    auto rows = Visible();
    // Rows may have been deleted or collapsed since the last scroll. Clamping here keeps m_top in
    // range and not negative, which the cast to size_t in the loop needs.
    ClampScroll(rows);
    bool buttons = (Style() & TVS_HASBUTTONS) != 0;
    for (size_t i = static_cast<size_t>(m_top); i < rows.size(); ++i) {
      Node* n = rows[i].first;
      int y = RowTop(i);
      if (y >= client.bottom) break;
      int x = Indent(rows, i);
      if (buttons && !n->kids.empty()) {
        // The box is 9 by 9 pixels with its centre at offset 4. The 5 pixel bars start at offset
        // 2, so they are centred; a collapsed item gets the vertical bar as well, turning the
        // minus into a plus.
        CRect box(x + 4, y + RowHeight() / 2 - 4, x + 13, y + RowHeight() / 2 + 5);
        dc.FillSolidRect(&box, GetSysColor(COLOR_WINDOW));
        dc.Draw3dRect(&box, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        int cy = box.top + 4;
        dc.FillSolidRect(box.left + 2, cy, 5, 1, GetSysColor(COLOR_WINDOWTEXT));
        if (!n->expanded) dc.FillSolidRect(box.left + 4, box.top + 2, 1, 5, GetSysColor(COLOR_WINDOWTEXT));
      }
      if (m_images) {
        const int image = n == m_sel ? n->selectedImage : n->image;
        m_images->Draw(&dc, image, CPoint(x + 18, y + (RowHeight() - m_images->GetImageSize().cy) / 2), ILD_TRANSPARENT);
      }
      CRect tr = LabelRect(rows, i);
      bool sel = (StateOf(n) & TVIS_SELECTED) != 0 || n == m_drop;
      // Without the focus, the caret item keeps a grey bar even if TVS_SHOWSELALWAYS is absent.
      // The style matters for other marked items, which then lose their bar when the focus leaves.
      bool shown = sel && (HasFocus() || (Style() & TVS_SHOWSELALWAYS) || n == m_sel);
      if (shown) dc.FillSolidRect(&tr, HasFocus() ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_BTNFACE));
      dc.SetTextColor(shown && HasFocus() ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
      if (n == m_sel && HasFocus()) dc.DrawFocusRect(&tr);
      tr.left += 2;
      dc.DrawText(n->text, &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if ((Style() & WS_BORDER) || (GetWindowLongPtr(m_hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) DrawSunken(dc, client);
  }

  // The edit box's keys: Enter takes the text, Escape cancels.
  WNDPROC m_editProc = nullptr;
  bool IsEditBox(HWND h) const { return h != nullptr && h == m_edit; }
  bool EndEdit(bool cancel) {
    if (!m_edit) return false;
    HWND edit = m_edit;
    Node* n = m_editing;
    // Both members are cleared before the notification and DestroyWindow. Destroying the focused
    // box sends it WM_KILLFOCUS, and TreeEditProc would then enter EndEdit again; with m_edit
    // null, IsEditBox answers false and the second pass does not happen.
    m_edit = nullptr;
    m_editing = nullptr;
    CString text = GetWindowTextString(edit);
    NMTVDISPINFO info{};
    info.item = ItemOf(n);
    info.item.mask |= TVIF_TEXT;
    // A null text tells the parent that the edit was cancelled.
    info.item.pszText = cancel ? nullptr : text.GetBuffer(0);
    LRESULT take = n ? NotifyNm(&info.hdr, TVN_ENDLABELEDIT) : 0;
    // The new label is stored only if the parent answers nonzero. The handler may have deleted the
    // item, so the node is looked up again before it is written to.
    if (take && !cancel && n && NodeOf(reinterpret_cast<HTREEITEM>(n))) n->text = text;
    DestroyWindow(edit);
    Redraw();
    return true;
  }

 private:
  // Scrolling: m_top counts rows, m_left pixels, as the window's scroll positions.
  static constexpr int kScrollColumn = 8;
  // Rows start 2 pixels down. With a row height of 20 and m_top at 3, row 5 begins at 2 + 2 * 20 =
  // 42. RowAt is the inverse: (42 - 2) / 20 + 3 = 5.
  int RowTop(size_t row) const { return 2 + (static_cast<int>(row) - m_top) * RowHeight(); }
  // The row under a client y (it may lie outside the rows).
  int RowAt(int y) const { return y < 2 ? m_top - 1 - (1 - y) / RowHeight() : (y - 2) / RowHeight() + m_top; }
  int Indent(const std::vector<std::pair<Node*, int>>& rows, size_t i) const { return rows[i].second * 16 - m_left; }
  int PageRows() const { return std::max(0, (Client().Height() - 2) / RowHeight()); }
  int ContentWidth(const std::vector<std::pair<Node*, int>>& rows) const {
    int right = 0;
    // LabelRect is already shifted by the horizontal scroll, so m_left is added back. The width
    // thus does not depend on the current scroll position.
    for (size_t i = 0; i < rows.size(); ++i) right = std::max(right, LabelRect(rows, i).right + m_left);
    return right;
  }
  void ClampScroll(const std::vector<std::pair<Node*, int>>& rows) {
    // The largest m_top leaves a full page: 30 rows with 10 fitting allow 0 to 20. A window lower
    // than one row counts as a page of one, so the last row can still be reached.
    m_top = std::clamp(m_top, 0, std::max(0, static_cast<int>(rows.size()) - std::max(1, PageRows())));
    m_left = std::clamp(m_left, 0, std::max(0, ContentWidth(rows) - Client().Width()));
  }
  void ScrollIntoView(Node* n) {
    auto rows = Visible();
    for (size_t i = 0; i < rows.size(); ++i) {
      // An item that is not among the visible rows ends the loop with nothing scrolled, so callers
      // open its ancestors first.
      if (rows[i].first != n) continue;
      const int row = static_cast<int>(i);
      const int page = std::max(1, PageRows());
      if (row < m_top) m_top = row;
      if (row >= m_top + page) m_top = row - page + 1;
      ClampScroll(rows);
      Redraw();
      return;
    }
  }
  CRect LabelRect(const std::vector<std::pair<Node*, int>>& rows, size_t i) const {
    int x = Indent(rows, i) + LabelOffset();
    int y = RowTop(i);
    return CRect(x, y, x + 4 + TextWidth(rows[i].first->text), y + RowHeight());
  }
  UINT HitTest(POINT pt, HTREEITEM* item) const {
    CRect client = Client();
    UINT where = 0;
    if (pt.x < client.left) where |= TVHT_TOLEFT;
    if (pt.x >= client.right) where |= TVHT_TORIGHT;
    if (pt.y < client.top) where |= TVHT_ABOVE;
    if (pt.y >= client.bottom) where |= TVHT_BELOW;
    // Outside the client area the flags may combine, such as above and to the left, and the item
    // is left untouched.
    if (where) return where;
    auto rows = Visible();
    int at = pt.y < 2 ? -1 : RowAt(pt.y);
    if (at < 0 || at >= static_cast<int>(rows.size())) return TVHT_NOWHERE;
    Node* n = rows[static_cast<size_t>(at)].first;
    *item = reinterpret_cast<HTREEITEM>(n);
    int indent = Indent(rows, static_cast<size_t>(at));
    CRect label = LabelRect(rows, static_cast<size_t>(at));
    // The tests run from left to right and rely on that order: indent, 16 pixel button, 2 pixel
    // gap, icon if there are images, label, then the rest of the row. The item is reported for
    // each of these zones, so callers need the flags to know whether the label was hit.
    if (pt.x < indent) return TVHT_ONITEMINDENT;
    if (pt.x < indent + 16) return n->kids.empty() ? TVHT_ONITEMINDENT : TVHT_ONITEMBUTTON;
    if (pt.x < indent + 18) return TVHT_ONITEMINDENT;
    if (m_images && pt.x < label.left) return TVHT_ONITEMICON;
    if (pt.x < label.left) return TVHT_ONITEMINDENT;
    if (pt.x < label.right) return TVHT_ONITEMLABEL;
    return TVHT_ONITEMRIGHT;
  }
  HWND BeginEdit(Node* n) {
    if (!n) return nullptr;
    EndEdit(false);
    // The item is shown to be edited.
    for (Node* p = n->parent; p && p != &m_root; p = p->parent) p->expanded = true;
    NMTVDISPINFO info{};
    info.item = ItemOf(n);
    // A nonzero answer refuses the edit. The rows are computed after this call, so the box is
    // placed by the layout the handler leaves behind.
    if (NotifyNm(&info.hdr, TVN_BEGINLABELEDIT)) return nullptr;
    auto rows = Visible();
    CRect r;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].first == n) r = LabelRect(rows, i);
    }
    if (r.IsRectEmpty()) return nullptr;
    // Leaves room for typing: a label 54 pixels wide gets a box of 94, while one of 24 gets the
    // minimum of 80.
    r.right = std::max(r.right + 40, r.left + 80);
    HWND edit = CreateWindowEx(0, WC_EDIT, n->text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r.left, r.top,
                               r.Width(), r.Height(), m_hwnd, 0, nullptr);
    if (!edit) return nullptr;
    SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
    // From here the box's messages pass through TreeEditProc. m_edit and m_editing are set before
    // SetFocus, so focus messages already find a complete edit state.
    m_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TreeEditProc)));
    m_edit = edit;
    m_editing = n;
    SetFocus(edit);
    return edit;
  }
  // The handle is used purely as a search key and not dereferenced, so one that is no longer in
  // the map gives nullptr instead of a read of freed memory. m_root is not in the map and cannot
  // be addressed this way.
  Node* NodeOf(HTREEITEM h) const {
    auto it = m_nodes.find(reinterpret_cast<Node*>(h));
    return it == m_nodes.end() ? nullptr : it->first;
  }
  std::vector<std::pair<Node*, int>> Visible() const {
    std::vector<std::pair<Node*, int>> out;
    std::vector<std::pair<Node*, int>> stack;
    // Children are pushed in reverse so that the first one is popped first, which yields the order
    // on screen. With A open over A1 and A2, followed by B, the result is A 0, A1 1, A2 1, B 0.
    // The pointers are good until a node is deleted.
    for (auto it = m_root.kids.rbegin(); it != m_root.kids.rend(); ++it) stack.push_back({*it, 0});
    while (!stack.empty()) {
      auto [n, depth] = stack.back();
      stack.pop_back();
      out.push_back({n, depth});
      if (n->expanded) {
        for (auto it = n->kids.rbegin(); it != n->kids.rend(); ++it) stack.push_back({*it, depth + 1});
      }
    }
    return out;
  }
  UINT StateOf(Node* n) const { return n->state | (n->expanded ? TVIS_EXPANDED : 0) | (n == m_drop ? TVIS_DROPHILITED : 0); }
  TVITEM ItemOf(Node* n) const {
    TVITEM it{};
    // No item gives a zeroed structure; Select uses this when there is no old or no new caret.
    if (!n) return it;
    it.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    it.hItem = reinterpret_cast<HTREEITEM>(n);
    it.lParam = n->param;
    it.state = StateOf(n);
    return it;
  }
  // TVN_ITEMEXPANDING may refuse; TVN_ITEMEXPANDED follows.
  bool Expand(Node* n, bool open) {
    // An item already in the wanted state counts as success and sends nothing. An item without
    // children cannot be opened or closed.
    if (n->expanded == open) return true;
    if (n->kids.empty()) return false;
    NMTREEVIEW nm{};
    nm.action = open ? TVE_EXPAND : TVE_COLLAPSE;
    nm.itemNew = ItemOf(n);
    if (NotifyNm(&nm.hdr, TVN_ITEMEXPANDING)) return false;
    n->expanded = open;
    // The caret must not stay on a row that has just been hidden, so it moves to the item being
    // closed. The flag is already false here, and Select opens only the ancestors of its target,
    // so the item stays closed.
    if (!open && m_sel && IsBelow(m_sel, n)) Select(n, TVC_UNKNOWN);
    Redraw();
    NMTREEVIEW done{};
    done.action = nm.action;
    done.itemNew = ItemOf(n);
    NotifyNm(&done.hdr, TVN_ITEMEXPANDED);
    return true;
  }
  static bool IsBelow(Node* n, Node* ancestor) {
    // The climb starts at the parent, so an item does not count as below itself.
    for (Node* p = n->parent; p; p = p->parent) {
      if (p == ancestor) return true;
    }
    return false;
  }
  // TVN_SELCHANGING may refuse; TVN_SELCHANGED follows with the old and new items.
  // The caret carries the selected state; leaving it clears the old caret's.
  bool Select(Node* n, UINT action) {
    if (n == m_sel) return true;
    NMTREEVIEW nm{};
    nm.action = action;
    // Both items are captured before anything changes, so itemOld still shows the selected state.
    // For TVN_SELCHANGED the old item is reused and the new one is taken afresh, now with
    // TVIS_SELECTED set.
    nm.itemOld = ItemOf(m_sel);
    nm.itemNew = ItemOf(n);
    if (NotifyNm(&nm.hdr, TVN_SELCHANGING)) return false;
    if (m_sel) m_sel->state &= ~TVIS_SELECTED;
    m_sel = n;
    if (n) n->state |= TVIS_SELECTED;
    // The ancestors are opened without expand notifications, so a caret set by the program inside
    // a closed branch becomes visible.
    for (Node* p = n ? n->parent : nullptr; p && p != &m_root; p = p->parent) p->expanded = true;
    if (n) ScrollIntoView(n);
    Redraw();
    NMTREEVIEW done = nm;
    done.itemNew = ItemOf(n);
    NotifyNm(&done.hdr, TVN_SELCHANGED);
    return true;
  }
  void Delete(Node* n) {
    while (!n->kids.empty()) Delete(n->kids.front());
    auto& sib = n->parent->kids;
    sib.erase(std::find(sib.begin(), sib.end(), n));
    // Caret and drop mark are dropped before the node is freed, without a selection notification.
    // The children have gone by now, so no remaining parent pointer leads here. The erase comes
    // last, as it destroys the node.
    if (m_sel == n) m_sel = nullptr;
    if (m_drop == n) m_drop = nullptr;
    m_nodes.erase(n);
  }
  Node m_root;
  Node* m_sel = nullptr;
  Node* m_drop = nullptr;
  Node* m_editing = nullptr;
  HWND m_edit = nullptr;
  CImageList* m_images = nullptr;
  // Sole owner of the nodes: erasing an entry frees the node, and destroying the control frees
  // whatever is left.
  std::map<Node*, std::unique_ptr<Node>> m_nodes;
  int m_top = 0;
  int m_left = 0;
};

LRESULT TreeEditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* tree = ControlAs<CTreeViewControl>(GetParent(h));
  WNDPROC base = tree ? tree->m_editProc : nullptr;
  if (tree && msg == WM_KEYDOWN && (wp == VK_RETURN || wp == VK_ESCAPE)) {
    // EndEdit destroys this window, so the message is answered directly and not passed on to the
    // box's own procedure.
    tree->EndEdit(wp == VK_ESCAPE);
    return 0;
  }
  if (tree && msg == WM_KILLFOCUS && tree->IsEditBox(h) && base) {
    // The original procedure handles the loss of focus while the window still exists; after that
    // EndEdit takes the text and destroys the box. IsEditBox limits this to a live edit, not one
    // that is already being ended.
    LRESULT r = CallWindowProc(base, h, msg, wp, lp);
    tree->EndEdit(false);
    return r;
  }
  return base ? CallWindowProc(base, h, msg, wp, lp) : DefWindowProc(h, msg, wp, lp);
}

// ---------------------------------------------------------------- tool tips
constexpr UINT_PTR kTipTimer = 1;
constexpr UINT kTipDelayMs = 400;
LRESULT TipToolProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);

// A tip tracks the tool under the mouse in m_current. Mouse messages come in through Relay, either
// from TTM_RELAYEVENT or from windows hooked by Watch. A new tool starts the timer, its WM_TIMER
// calls Show, and leaving the tool or pressing a button calls Pop.
class CToolTipControl : public CControl {
 public:
  using CControl::CControl;
  struct Tool {
    UINT flags;
    HWND hwnd;
    UINT_PTR id;
    // Used for hit testing when the flags lack TTF_IDISHWND. With that flag, id holds the handle
    // of the window that forms the whole tool.
    CRect rect;
    CString text;
  };
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override {
    switch (msg) {
      case TTM_ADDTOOL: {
        auto* ti = reinterpret_cast<const TOOLINFO*>(lp);
        if (!ti) return FALSE;
        m_tools.push_back(Tool{ti->uFlags, ti->hwnd, ti->uId, CRect(ti->rect), CString(ti->lpszText)});
        // The window to hook is the one that receives the mouse: the tool's own window, or its
        // owner for a tool given as a rectangle. Without TTF_SUBCLASS the owner has to forward its
        // messages with TTM_RELAYEVENT.
        if (ti->uFlags & TTF_SUBCLASS) Watch((ti->uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(ti->uId) : ti->hwnd);
        return TRUE;
      }
      case TTM_DELTOOL: {
        auto* ti = reinterpret_cast<const TOOLINFO*>(lp);
        if (!ti) return 0;
        m_tools.erase(std::remove_if(m_tools.begin(), m_tools.end(),
                                     [&](const Tool& t) { return t.hwnd == ti->hwnd && t.id == ti->uId; }),
                      m_tools.end());
        return 0;
      }
      case TTM_UPDATETIPTEXT: {
        auto* ti = reinterpret_cast<const TOOLINFO*>(lp);
        for (Tool& t : m_tools) {
          if (ti && t.hwnd == ti->hwnd && t.id == ti->uId) t.text = ti->lpszText;
        }
        return 0;
      }
      case TTM_GETTEXT: {
        auto* ti = reinterpret_cast<TOOLINFO*>(lp);
        for (Tool& t : m_tools) {
          // wp is the size of the caller's buffer, and zero is taken as 80. A longer text is cut
          // by CopyOut.
          if (ti && t.hwnd == ti->hwnd && t.id == ti->uId) CopyOut(t.text, ti->lpszText, static_cast<int>(wp ? wp : 80));
        }
        return 0;
      }
      case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(m_tools.size());
      case TTM_ACTIVATE:
        m_active = wp != 0;
        if (!m_active) Pop();
        return 0;
      case TTM_RELAYEVENT: {
        auto* m = reinterpret_cast<const MSG*>(lp);
        if (m) Relay(m->hwnd, m->message, m->lParam);
        return 0;
      }
      case WM_DESTROY:
        for (auto& [h, proc] : m_watched) {
          // The old procedure is put back only if the window still exists and its property still
          // names this tip. Otherwise a hooked window would go on calling TipToolProc with no tip
          // behind it.
          if (IsWindow(h) && GetProp(h, "vk.tooltip") == m_hwnd) {
            SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
            RemoveProp(h, "vk.tooltip");
          }
        }
        m_watched.clear();
        return 0;
      case WM_TIMER:
        if (wp == kTipTimer) {
          // A window timer repeats until it is killed, so stopping it here makes the delay run
          // once for each tool entered.
          KillTimer(m_hwnd, kTipTimer);
          Show();
        }
        return 0;
      default:
        return CControl::Proc(msg, wp, lp);
    }
  }
  void Paint(CDC& dc, const CRect& client) override {
    dc.FillSolidRect(&client, GetSysColor(COLOR_INFOBK));
    dc.Draw3dRect(&client, RGB(0, 0, 0), RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_INFOTEXT));
    CRect r = client;
    r.DeflateRect(4, 2);
    dc.DrawText(GetWindowTextString(m_hwnd), &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }

  // A mouse message of a watched window: the tip waits, shows or goes.
  void Relay(HWND from, UINT msg, LPARAM lp) {
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) {
      Pop();
      return;
    }
    if (msg != WM_MOUSEMOVE) return;
    CPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    int found = -1;
    for (size_t i = 0; i < m_tools.size(); ++i) {
      const Tool& t = m_tools[i];
      bool hit = (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) == from : (t.hwnd == from && t.rect.PtInRect(p));
      // The scan does not stop at the first hit, so where tools overlap the one added last wins.
      if (hit) found = static_cast<int>(i);
    }
    // Movement within the same tool changes nothing, so it neither restarts the wait nor hides a
    // tip on show. A button press resets m_current through Pop, and the next movement then counts
    // as entering the tool again.
    if (found == m_current) return;
    // Pop needs the old index to tell the right tool about TTN_POP and then resets it, so the new
    // index is stored afterwards. While the tip is inactive the tool is still tracked, but no
    // timer starts.
    Pop();
    m_current = found;
    if (found >= 0 && m_active) SetTimer(m_hwnd, kTipTimer, kTipDelayMs, nullptr);
  }
  std::map<HWND, WNDPROC> m_watched;

 private:
  void Watch(HWND h) {
    // Hooking a window twice would record TipToolProc as its original procedure and make it call
    // itself without end. Several tools in one window therefore share one entry.
    if (!h || m_watched.count(h)) return;
    SetProp(h, "vk.tooltip", m_hwnd);
    m_watched[h] = reinterpret_cast<WNDPROC>(SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TipToolProc)));
  }
  void Show() {
    // The tool list may have become shorter while the timer ran, so the index is checked again.
    if (m_current < 0 || m_current >= static_cast<int>(m_tools.size())) return;
    const Tool& t = m_tools[static_cast<size_t>(m_current)];
    SetWindowText(m_hwnd, t.text);
    POINT at;
    GetCursorPos(&at);
    // The size allows for Paint's inset of 4 pixels at the sides and 2 at top and bottom, with 2
    // pixels to spare each way. The offset keeps the tip clear of the pointer.
    MoveWindow(m_hwnd, at.x + 12, at.y + 20, TextWidth(t.text) + 10, LineHeight() + 6, false);
    // SWP_NOACTIVATE shows the tip without taking activation from the window the user is working
    // in.
    SetWindowPos(m_hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_shown = true;
    NMHDR nm{};
    NotifyShown(&nm, TTN_SHOW, t);
  }
  void Pop() {
    KillTimer(m_hwnd, kTipTimer);
    // TTN_POP is sent only for a tip that was really shown; leaving a tool during the delay merely
    // stops the timer.
    if (m_shown) {
      m_shown = false;
      ShowWindow(m_hwnd, SW_HIDE);
      if (m_current >= 0 && m_current < static_cast<int>(m_tools.size())) {
        NMHDR nm{};
        NotifyShown(&nm, TTN_POP, m_tools[static_cast<size_t>(m_current)]);
      }
    }
    m_current = -1;
  }
  // Tool tip notifications go to the window the tool belongs to.
  void NotifyShown(NMHDR* nm, UINT code, const Tool& t) {
    nm->hwndFrom = m_hwnd;
    nm->idFrom = t.id;
    nm->code = code;
    if (t.hwnd) SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(nm));
  }
  std::vector<Tool> m_tools;
  int m_current = -1;
  bool m_active = true;
  bool m_shown = false;
};

LRESULT TipToolProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* tip = ControlAs<CToolTipControl>(static_cast<HWND>(GetProp(h, "vk.tooltip")));
  if (!tip) return DefWindowProc(h, msg, wp, lp);
  auto it = tip->m_watched.find(h);
  if (it == tip->m_watched.end()) return DefWindowProc(h, msg, wp, lp);
  // The procedure is copied out of the map before Relay runs, as Relay can send a notification
  // whose handler may change the map. The message then goes on to the window unchanged, so the tip
  // observes the mouse without consuming anything.
  WNDPROC next = it->second;
  tip->Relay(h, msg, lp);
  return CallWindowProc(next, h, msg, wp, lp);
}

}  // namespace

// Ties each class name to the ControlProc instance for its control class, which has to happen
// before windows of these classes are created. The tree's label editor also creates a WC_EDIT
// window, which is not among the classes registered here.
void RegisterCommonControls() {
  RegisterControlClass(WC_TABCONTROL, &ControlProc<CTabControl>);
  RegisterControlClass(WC_LISTVIEW, &ControlProc<CListViewControl>);
  RegisterControlClass(WC_TREEVIEW, &ControlProc<CTreeViewControl>);
  RegisterControlClass(TOOLTIPS_CLASS, &ControlProc<CToolTipControl>, 0);
}

}  // namespace vkui
