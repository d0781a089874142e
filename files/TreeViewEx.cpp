/*
 * Adds multiple selection to a tree control that natively tracks one selected item. Messages enter
 * at CTreeViewEx::WindowProc, which offers five mouse, focus and key messages to a selection
 * control bound to the same window; its handlers either fall back on Default() or run their own
 * capture loops for clicks, drags and bands. The control's own changes go through SetItemState,
 * which keeps the caret apart from the TVIS_SELECTED bits and lets the parent refuse a change.
 * Queries and ranges walk the rows from the root with GetNextVisibleItem, so items inside a
 * collapsed parent are not reached. OnCreate must have bound the control before any of this works.
 */
#include "files/TreeViewEx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

BEGIN_MESSAGE_MAP(CMultiSelTreeCtrl, CTreeCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_RBUTTONDOWN()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

// The high bit of GetKeyState says the key is down; the low bit is a toggle state and is masked
// off.
bool KeyHeld(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// The test looks at one position and not for a last dot: "Skirt.pac" has 9 characters and a dot at
// index 5, so it is a file, while "a.html" has "h" at index 2 and counts as a folder. An empty
// text is no file.
bool IsFileName(const char* text) {
  const size_t n = std::strlen(text);
  if (n < 4) return n > 0 && text[0] == '.';
  return text[n - 4] == '.';
}

}  // namespace

// The window belongs to the view, so the handle is dropped before the base destructors run and
// could act on it.
CMultiSelTreeCtrl::~CMultiSelTreeCtrl() { Unbind(); }

// Both members are set directly, with no subclassing: the view's procedure stays in place and
// m_pfnSuper is there for default handling.
void CMultiSelTreeCtrl::Bind(HWND view, WNDPROC base) {
  m_hWnd = view;
  m_pfnSuper = base;
}

void CMultiSelTreeCtrl::Unbind() {
  m_hWnd = nullptr;
  m_pfnSuper = nullptr;
}

HTREEITEM CMultiSelTreeCtrl::HitTest(CPoint point, UINT* flags) const {
  TVHITTESTINFO info{};
  info.pt = point;
  auto item = reinterpret_cast<HTREEITEM>(::SendMessage(m_hWnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
  if (flags != nullptr) *flags = info.flags;
  return item;
}

// TVM_GETITEMRECT takes the item's handle in the first bytes of the rectangle it fills, so the
// handle is written there first. When the result is FALSE the rectangle holds no usable
// coordinates.
BOOL CMultiSelTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
  *reinterpret_cast<HTREEITEM*>(rect) = item;
  return static_cast<BOOL>(::SendMessage(m_hWnd, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)));
}

// Writes the state bits with no TVN_SELCHANGING or TVN_SELCHANGED from NotifyParent and no caret
// handling, which lets SetItemState restore a bit quietly.
void CMultiSelTreeCtrl::SetStateDirect(HTREEITEM item, UINT state, UINT mask) {
  TVITEM it{};
  it.mask = TVIF_HANDLE | TVIF_STATE;
  it.hItem = item;
  it.state = state;
  it.stateMask = mask;
  ::SendMessage(m_hWnd, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(&it));
}

// The focused bit is not read from the item but worked out: it is set exactly when the item is the
// tree's caret.
UINT CMultiSelTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
  UINT state = CTreeCtrl::GetItemState(item, mask & ~TVIS_FOCUSED);
  if (mask & TVIS_FOCUSED) state = (state & ~TVIS_FOCUSED) | (GetSelectedItem() == item ? TVIS_FOCUSED : 0);
  return state & mask;
}

BOOL CMultiSelTreeCtrl::IsSelected(HTREEITEM item) const { return (GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0; }

// A newly selected item travels in itemNew, a deselected one in itemOld, so the parent can tell
// the two apart by which one is filled. Without a parent the result is 0, which SetItemState takes
// as consent.
LRESULT CMultiSelTreeCtrl::NotifyParent(UINT code, HTREEITEM item, BOOL selected) {
  NMTREEVIEW nm{};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.hdr.code = code;
  TVITEM& it = selected ? nm.itemNew : nm.itemOld;
  it.mask = TVIF_HANDLE | TVIF_PARAM;
  it.hItem = item;
  it.lParam = item != nullptr ? static_cast<LPARAM>(GetItemData(item)) : 0;
  nm.action = 0;
  HWND parent = ::GetParent(m_hWnd);
  if (parent == nullptr) return 0;
  return ::SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Handles the caret first, then the selected bit, then any other bits. Example: caret A is
// selected and B is to get focus and selection. The caret is cleared, A's bit is put back, the
// tree selects B itself, both requests are then met and the mask is 0, so the function returns
// before its own notifications.
BOOL CMultiSelTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
  if (item == nullptr) return FALSE;
  HTREEITEM caret = GetSelectedItem();
  const bool isCaret = caret == item;
  const bool caretSelected = caret != nullptr && IsSelected(caret);
  const bool wasSelected = IsSelected(item);
  const bool focus = (mask & TVIS_FOCUSED) != 0;
  const bool focusOn = (state & TVIS_FOCUSED) != 0;
  state &= ~TVIS_FOCUSED;
  mask &= ~TVIS_FOCUSED;
  if (focus && focusOn) {
    // The native SelectItem takes the selected bit off the old caret. Clearing the caret first and
    // restoring the bit keeps the old item in the selection.
    if (!isCaret && caretSelected) {
      CTreeCtrl::SelectItem(nullptr);
      SetStateDirect(caret, TVIS_SELECTED, TVIS_SELECTED);
      Invalidate(FALSE);
    }
    if (!CTreeCtrl::SelectItem(item)) return FALSE;
    // The native call has already selected a new caret, so the request is dropped. If the item was
    // the caret but unselected, the native call changes nothing and the bit must still be set
    // below.
    if ((mask & TVIS_SELECTED) && (state & TVIS_SELECTED) && (!isCaret || caretSelected)) {
      state &= ~TVIS_SELECTED;
      mask &= ~TVIS_SELECTED;
    } else if (!(mask & TVIS_SELECTED) && !wasSelected) {
      // The caller asked for the caret alone, yet the native call selected the item as well; this
      // adds a deselection to undo that.
      mask |= TVIS_SELECTED;
      state &= ~TVIS_SELECTED;
    }
  } else if (focus) {
    if (isCaret) {
      CTreeCtrl::SelectItem(nullptr);
      // Clearing the caret also deselects the item, so a bit that was set is put back.
      if (wasSelected) SetStateDirect(item, TVIS_SELECTED, TVIS_SELECTED);
    }
  }
  if (mask == 0) return TRUE;
  if (mask & TVIS_SELECTED) {
    const BOOL select = (state & TVIS_SELECTED) != 0;
    // A nonzero answer vetoes the change of the bit. A caret move made above is not rolled back,
    // and the remaining state bits are not written.
    if (NotifyParent(TVN_SELCHANGING, item, select) != 0) return FALSE;
    SetStateDirect(item, state & TVIS_SELECTED, TVIS_SELECTED);
    NotifyParent(TVN_SELCHANGED, item, select);
    state &= ~TVIS_SELECTED;
    mask &= ~TVIS_SELECTED;
  }
  if (mask != 0) SetStateDirect(item, state, mask);
  return TRUE;
}

BOOL CMultiSelTreeCtrl::SelectItem(HTREEITEM item) {
  if (item != nullptr) return SetItemState(item, TVIS_FOCUSED, TVIS_FOCUSED);
  HTREEITEM caret = GetSelectedItem();
  return caret == nullptr ? TRUE : SetItemState(caret, 0, TVIS_FOCUSED);
}

// Starts at the root and returns the first selected row in display order, which need not be the
// caret or the item selected first.
HTREEITEM CMultiSelTreeCtrl::GetFirstSelectedItem() const {
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextVisibleItem(item))
    if (IsSelected(item)) return item;
  return nullptr;
}

HTREEITEM CMultiSelTreeCtrl::GetNextSelectedItem(HTREEITEM item) const {
  for (item = GetNextVisibleItem(item); item != nullptr; item = GetNextVisibleItem(item))
    if (IsSelected(item)) return item;
  return nullptr;
}

// Counts by walking the rows anew on each call, so the cost grows with the number of expanded
// items.
UINT CMultiSelTreeCtrl::GetSelectedCount() const {
  UINT count = 0;
  for (HTREEITEM item = GetFirstSelectedItem(); item != nullptr; item = GetNextSelectedItem(item)) ++count;
  return count;
}

void CMultiSelTreeCtrl::GetSelectedList(std::vector<HTREEITEM>& list) const {
  list.clear();
  for (HTREEITEM item = GetFirstSelectedItem(); item != nullptr; item = GetNextSelectedItem(item)) list.push_back(item);
}

void CMultiSelTreeCtrl::SelectAllExcept(BOOL select, HTREEITEM except) {
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextVisibleItem(item)) {
    if (item == except) continue;
    // Items already in the wanted state are skipped, which spares the parent needless
    // notifications.
    if ((IsSelected(item) != 0) != (select != 0)) SetItemState(item, select ? TVIS_SELECTED : 0, TVIS_SELECTED);
  }
}

void CMultiSelTreeCtrl::SelectAll(BOOL select) { SelectAllExcept(select, nullptr); }

// The ends may come in either order, as the walk opens the range at whichever it meets first. With
// rows A, B, C, D, from C and to A, it opens at A with C as the last item, selects A to C, and
// deselects D if deselectOthers is set. Equal ends give a range of one row.
BOOL CMultiSelTreeCtrl::SelectRange(HTREEITEM from, HTREEITEM to, BOOL deselectOthers) {
  if (from == nullptr || to == nullptr) return FALSE;
  bool inside = false;
  HTREEITEM last = nullptr;
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextVisibleItem(item)) {
    if (!inside && (item == from || item == to)) {
      inside = true;
      last = item == from ? to : from;
      if (from == to) last = item;
    }
    if (inside) {
      if (!IsSelected(item)) SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
      if (item == last) {
        inside = false;
        last = reinterpret_cast<HTREEITEM>(-1);  // the range is done
      }
    } else if (deselectOthers && IsSelected(item)) {
      SetItemState(item, 0, TVIS_SELECTED);
    }
  }
  return TRUE;
}

void CMultiSelTreeCtrl::OnLButtonDown(UINT flags, CPoint point) {
  UINT where = 0;
  HTREEITEM item = HitTest(point, &where);
  // Below the last row: as though nothing was pressed (right of a row or in its
  // indent is a band, below).
  if (item == nullptr) return;
  if (where & TVHT_ONITEM) {
    // A press on the sole selected item is left to the tree control's own handling.
    if (GetSelectedCount() == 1 && IsSelected(item)) {
      Default();
      return;
    }
    ::SendMessage(m_hWnd, WM_TREE_SELECTITEM, 0, reinterpret_cast<LPARAM>(item));
    // Looked up after the message above, whose handler may have changed the selection.
    HTREEITEM first = GetFirstSelectedItem();
    HTREEITEM firstParent = first != nullptr ? GetParentItem(first) : nullptr;
    HTREEITEM parent = GetParentItem(item);
    // A left click, with Ctrl or Shift too, does not extend a selection across different parents:
    // the pressed item replaces it and the press ends here, with no click or drag tracking. The
    // check is skipped when either item is at the root, where the parent is null.
    if (firstParent != nullptr && parent != nullptr && firstParent != parent) {
      SelectAll(FALSE);
      SelectItem(item);
      // SelectItem moved the caret without selecting, so the bit is set separately.
      SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
      return;
    }
  }
  OnButtonDown(TRUE, flags, point);
}

void CMultiSelTreeCtrl::OnRButtonDown(UINT flags, CPoint point) {
  // With several items selected the native handling is bypassed, so that PreSelect decides what
  // becomes of the group.
  if (GetSelectedCount() > 1) OnButtonDown(FALSE, flags, point);
  else Default();
}

void CMultiSelTreeCtrl::OnButtonDown(BOOL left, UINT flags, CPoint point) {
  UINT where = 0;
  HTREEITEM item = HitTest(point, &where);
  // The expand button is tested first, so that a press on it opens or closes the branch and leaves
  // the selection logic out.
  if (item != nullptr && (where & TVHT_ONITEMBUTTON)) {
    Default();
    return;
  }
  if (item == nullptr || (where & (TVHT_ONITEMINDENT | TVHT_ONITEMRIGHT | TVHT_NOWHERE))) {
    TrackBand(left, flags, point);
    return;
  }
  PreSelect(item, left, flags);
  TrackClick(item, left, flags, point);
}

// Does the part of the selection that must be visible while the button is still down; TrackClick
// finishes the rest on release.
void CMultiSelTreeCtrl::PreSelect(HTREEITEM item, BOOL left, UINT flags) {
  const bool shift = (flags & MK_SHIFT) != 0, ctrl = (flags & MK_CONTROL) != 0;
  if (left) {
    if (shift) {
      // The anchor survives successive Shift clicks, so each range is measured from the same item.
      // It starts at the caret, or the range is the clicked item alone when there is no caret.
      if (m_anchor == nullptr) m_anchor = GetSelectedItem();
      SelectRange(m_anchor != nullptr ? m_anchor : item, item, !ctrl);
      SelectItem(item);
    } else if (ctrl) {
      // The toggle waits for the release in TrackClick, so a Ctrl press that turns into a drag
      // does not drop the item.
      m_anchor = nullptr;
    } else {
      // Pressing an item that is already selected keeps the others, so the whole group can be
      // dragged; a plain release then reduces it to this item.
      if (!IsSelected(item)) SelectAllExcept(FALSE, item);
      SetItemState(item, TVIS_FOCUSED | TVIS_SELECTED, TVIS_FOCUSED | TVIS_SELECTED);
      m_anchor = nullptr;
    }
    return;
  }
  if (ctrl && !shift) {
    m_anchor = item;
  } else if (!ctrl && !shift) {
    // A right press inside the selection keeps the group; outside it, the pressed item becomes the
    // selection.
    if (!IsSelected(item)) SelectAllExcept(FALSE, item);
    SetItemState(item, TVIS_FOCUSED | TVIS_SELECTED, TVIS_FOCUSED | TVIS_SELECTED);
  }
}

// Runs its own message loop until a button is released, the pointer travels too far or the capture
// is lost. In the last case the outcome stays kNone and neither selection nor parent hears of it.
void CMultiSelTreeCtrl::TrackClick(HTREEITEM item, BOOL left, UINT flags, CPoint point) {
  SetCapture();
  enum { kNone, kClick, kDrag } outcome = kNone;
  MSG msg{};
  while (GetCapture() == this || ::GetCapture() == m_hWnd) {
    // GetMessage returns 0 for WM_QUIT, which this loop has then consumed; it is posted again so
    // that the outer loop ends too.
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostMessage(nullptr, WM_QUIT, msg.wParam, 0);
      break;
    }
    if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP) {
      outcome = kClick;
      break;
    }
    if (msg.message == WM_MOUSEMOVE && msg.hwnd == m_hWnd) {
      const CPoint at(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
      // The distance must be exceeded on one axis: 4 pixels still count as a click, 5 start a
      // drag.
      if (std::abs(at.x - point.x) > kDragDistance || std::abs(at.y - point.y) > kDragDistance) {
        outcome = kDrag;
        break;
      }
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (outcome == kClick) {
    // A Shift click is finished already, as PreSelect applied its range.
    if (left && !(flags & MK_SHIFT)) {
      BOOL select = TRUE;
      if (flags & MK_CONTROL) select = !IsSelected(item);
      else SelectAllExcept(FALSE, item);
      SetItemState(item, TVIS_FOCUSED | (select ? TVIS_SELECTED : 0), TVIS_FOCUSED | TVIS_SELECTED);
    }
    if (::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
    NMHDR nm{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), left ? NM_CLICK : NM_RCLICK};
    if (HWND parent = ::GetParent(m_hWnd)) ::SendMessage(parent, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
  } else if (outcome == kDrag) {
    // Makes sure the dragged item is in the selection, since a Ctrl press has not selected it yet.
    SetItemState(item, TVIS_FOCUSED | TVIS_SELECTED, TVIS_FOCUSED | TVIS_SELECTED);
    if (!(GetStyle() & TVS_DISABLEDRAGDROP)) {
      NMTREEVIEW nm{};
      nm.hdr = NMHDR{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), left ? TVN_BEGINDRAG : TVN_BEGINRDRAG};
      nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM;
      nm.itemNew.hItem = item;
      nm.itemNew.lParam = static_cast<LPARAM>(GetItemData(item));
      // The drag is reported from where the button went down, not from where the pointer crossed
      // the threshold.
      nm.ptDrag = point;
      if (HWND parent = ::GetParent(m_hWnd)) ::SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    }
  }
}

// Runs a message loop that draws the band, scrolls at the edges and reselects rows on each move.
// With Shift or Ctrl the earlier selection is remembered and combined with the band; otherwise it
// is cleared.
void CMultiSelTreeCtrl::TrackBand(BOOL left, UINT flags, CPoint point) {
  ::SetFocus(m_hWnd);
  SetCapture();
  const bool keep = (flags & (MK_SHIFT | MK_CONTROL)) != 0;
  std::vector<HTREEITEM> remembered;
  if (keep) GetSelectedList(remembered);
  CRect client;
  GetClientRect(&client);
  // The start is kept apart from scrolling: x in pixels from the content's left,
  // y in rows of one item's height from its top.
  int itemHeight = 1;
  // The fallback of 1 keeps the row arithmetic defined for an empty tree.
  if (HTREEITEM first = GetRootItem()) {
    CRect row;
    if (GetItemRect(first, &row, FALSE) && row.Height() > 0) itemHeight = row.Height();
  }
  // Example with rows 16 pixels high: a press at y 50 with scroll position 3 gives 50 + 48 = 98.
  // After scrolling to 5, the band's start is at 98 - 80 = 18, so it moves with the content.
  const CPoint anchor(point.x + GetScrollPos(SB_HORZ), point.y + GetScrollPos(SB_VERT) * itemHeight);
  const CPoint start = point;
  SetTimer(kBandTimer, kBandTimerMs);
  bool started = false;
  CRect band(start, start);
  CDC* dc = nullptr;
  MSG msg{};
  bool ended = false;
  while (::GetCapture() == m_hWnd) {
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      ::PostMessage(nullptr, WM_QUIT, msg.wParam, 0);
      break;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      SelectAll(FALSE);
      ended = true;
      break;
    }
    if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP) {
      ended = true;
      break;
    }
    // A pointer resting outside the window sends no moves, so the timer makes one up from the
    // cursor position and scrolling goes on. Inside the window real moves suffice.
    if (msg.message == WM_TIMER && msg.hwnd == m_hWnd && msg.wParam == kBandTimer) {
      CPoint cursor;
      ::GetCursorPos(&cursor);
      ScreenToClient(&cursor);
      if (client.PtInRect(cursor)) continue;
      msg.message = WM_MOUSEMOVE;
      msg.lParam = MAKELPARAM(cursor.x, cursor.y);
    }
    if (msg.message == WM_MOUSEMOVE && msg.hwnd == m_hWnd) {
      const CPoint at(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
      if (!started) {
        if (std::abs(at.x - start.x) <= kDragDistance && std::abs(at.y - start.y) <= kDragDistance) continue;
        started = true;
        if (!keep) SelectAll(FALSE);
        UpdateWindow();
        dc = GetDC();
        band = CRect(start, start);
        // DrawFocusRect inverts, so a second draw of the same rectangle erases it. This first draw
        // pairs with the erasing one at the start of the move handling.
        if (dc != nullptr) dc->DrawFocusRect(&band);
      }
      // The old band is erased before scrolling, which would otherwise carry its pixels along and
      // spoil the second draw.
      if (dc != nullptr) dc->DrawFocusRect(&band);
      if (at.y < client.top) SendMessage(WM_VSCROLL, SB_LINEUP, 0);
      else if (at.y >= client.bottom) SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
      if (at.x < client.left) SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
      else if (at.x >= client.right) SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
      UpdateWindow();
      const CPoint from(anchor.x - GetScrollPos(SB_HORZ), anchor.y - GetScrollPos(SB_VERT) * itemHeight);
      band = CRect(std::min(from.x, at.x), std::min(from.y, at.y), std::max(from.x, at.x), std::max(from.y, at.y));
      UpdateBand(band, flags, remembered);
      if (dc != nullptr) dc->DrawFocusRect(&band);
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
  KillTimer(kBandTimer);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  if (dc != nullptr) {
    // Removes the band left by the last move; dc is null if no band was started.
    dc->DrawFocusRect(&band);
    ReleaseDC(dc);
  }
  // A plain press on empty space without a drag clears the selection.
  if (!started && !keep) SelectAll(FALSE);
  Invalidate(FALSE);
  NMHDR nm{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), left ? NM_CLICK : NM_RCLICK};
  if (HWND parent = ::GetParent(m_hWnd)) ::SendMessage(parent, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
  // The message that ended the loop was taken from the queue, so it is passed on now that the
  // capture and timer are gone.
  if (ended) ::DispatchMessage(&msg);
}

// Recomputes each row from the remembered selection, so shrinking the band undoes what growing it
// did. Ctrl deselects remembered rows under the band and, when both keys are held, takes
// precedence over Shift.
void CMultiSelTreeCtrl::UpdateBand(const CRect& band, UINT flags, std::vector<HTREEITEM>& remembered) {
  for (HTREEITEM item = GetRootItem(); item != nullptr; item = GetNextVisibleItem(item)) {
    CRect row;
    // The whole row is asked for, not just the text, so a band beside the label still meets the
    // row.
    if (!GetItemRect(item, &row, FALSE)) continue;
    auto kept = std::find(remembered.begin(), remembered.end(), item);
    const bool isRemembered = kept != remembered.end();
    CRect meet;
    const bool meets = meet.IntersectRect(&row, &band) != 0;
    if (meets) {
      if (!IsSelected(item) && !isRemembered) SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
      else if (isRemembered && (flags & MK_CONTROL)) SetItemState(item, 0, TVIS_SELECTED);
      else if (isRemembered && (flags & MK_SHIFT)) remembered.erase(kept);
    } else {
      if (IsSelected(item) && !isRemembered) SetItemState(item, 0, TVIS_SELECTED);
      else if (isRemembered && !IsSelected(item)) SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
    }
  }
  UpdateWindow();
}

// Arrow keys are the special case; other keys go straight to Default().
void CMultiSelTreeCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  (void)repeat;
  (void)flags;
  const bool upDown = key == VK_UP || key == VK_DOWN;
  const bool shift = KeyHeld(VK_SHIFT), ctrl = KeyHeld(VK_CONTROL);
  HTREEITEM caret = nullptr;
  if (upDown) {
    // Taken before Default(), which may move the caret; the target below is counted from this
    // item.
    caret = GetSelectedItem();
    if (m_anchor == nullptr) m_anchor = caret;
    if (!ctrl && !shift) {
      m_anchor = nullptr;
      SelectAll(FALSE);
    }
  }
  Default();
  if (!upDown || !(shift || ctrl) || caret == nullptr) return;
  HTREEITEM target = key == VK_UP ? GetPrevVisibleItem(caret) : GetNextVisibleItem(caret);
  // At the first or last row there is no neighbour, so the caret's own row serves as the target.
  if (target == nullptr) target = caret;
  if (shift) {
    SelectRange(m_anchor, target, TRUE);
    SelectItem(target);
  } else {
    SelectItem(target);
  }
}

// Selected rows are drawn differently with and without focus, so a focus change must repaint the
// whole selection and not just the caret.
void CMultiSelTreeCtrl::RepaintSelected() {
  for (HTREEITEM item = GetFirstSelectedItem(); item != nullptr; item = GetNextSelectedItem(item)) {
    CRect r;
    if (GetItemRect(item, &r, TRUE)) InvalidateRect(&r, TRUE);
  }
}

void CMultiSelTreeCtrl::OnSetFocus(CWnd*) {
  Default();
  RepaintSelected();
}

void CMultiSelTreeCtrl::OnKillFocus(CWnd*) {
  Default();
  RepaintSelected();
}

int CompareNames(const char* first, const char* second) {
  const bool firstFile = IsFileName(first), secondFile = IsFileName(second);
  // Kind outranks spelling, so "Spring" sorts before "Bodice.pac".
  if (firstFile != secondFile) return firstFile ? 1 : -1;
  // The comparison is by byte and case-sensitive: "Zip" comes before "apple".
  return std::strcmp(first, second);
}

int CompareItemNames(LPARAM first, LPARAM second, LPARAM tree) {
  auto* control = reinterpret_cast<const CTreeCtrl*>(tree);
  // Without a tree there is no text to read, and 0 calls the items equal.
  if (control == nullptr) return 0;
  const CString a = control->GetItemText(reinterpret_cast<HTREEITEM>(first));
  const CString b = control->GetItemText(reinterpret_cast<HTREEITEM>(second));
  return CompareNames(a, b);
}

// ---- view

IMPLEMENT_DYNCREATE(CTreeViewEx, CView)
BEGIN_MESSAGE_MAP(CTreeViewEx, CView)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CTreeViewEx::~CTreeViewEx() {
  // The binding is undone while the view's window handle is still known here; the view owns the
  // control and deletes it.
  if (m_selection != nullptr) m_selection->Unbind();
  delete m_selection;
}

BOOL CTreeViewEx::PreCreateWindow(CREATESTRUCT& cs) {
  InitCommonControls();
  // The view's window is itself a tree control, so no child window is needed and tree messages can
  // be sent to the view.
  cs.lpszClass = WC_TREEVIEW;
  cs.style |= WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
  return CView::PreCreateWindow(cs);
}

int CTreeViewEx::OnCreate(LPCREATESTRUCT cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  // Created through a virtual function, so a derived view can supply its own control. Returning -1
  // makes the window's creation fail.
  m_selection = CreateSelectionControl();
  if (m_selection == nullptr) return -1;
  m_selection->Bind(m_hWnd, m_pfnSuper);
  return 0;
}

// Painting bypasses the message map, so that the view's own paint handling does not replace the
// tree's.
LRESULT CTreeViewEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The tree control paints itself.
  if (message == WM_PAINT || message == WM_ERASEBKGND) return DefWindowProc(message, wParam, lParam);
  LRESULT result = 0;
  if (OnWndMsg(message, wParam, lParam, &result)) return result;
  // This list must match CMultiSelTreeCtrl's message map: a handler added there is not reached
  // until its message is named here. The view's own map has been tried first, so a derived view
  // can take a message before the control.
  const bool selectionMessage = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_SETFOCUS ||
                                message == WM_KILLFOCUS || message == WM_KEYDOWN;
  if (selectionMessage && m_selection != nullptr && m_selection->m_hWnd == m_hWnd &&
      m_selection->OnWndMsg(message, wParam, lParam, &result))
    return result;
  return DefWindowProc(message, wParam, lParam);
}

void CTreeViewEx::SortChildrenByName(HTREEITEM parent) {
  // The control is passed as CMultiSelTreeCtrl and read back as CTreeCtrl, so CTreeCtrl has to
  // remain its first base.
  TVSORTCB sort{parent, &CompareItemNames, reinterpret_cast<LPARAM>(m_selection)};
  SendMessage(TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
}
