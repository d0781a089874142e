// CToolBarEx's layout from each button's item rectangle, so that buttons of
// different sizes and drop-down buttons take their own room, and its update pass that
// shows a checked command as a pressed button. Both are options of the bar.
#include <algorithm>
#include <vector>

#include "shell/ToolBarEx.h"

namespace {

constexpr BYTE kStyleDropDown = 0x08;
// As a row width this means "do not wrap"; the opposite, 0, asks for a break wherever one is
// possible.
constexpr int kWidest = 32767;

bool Hidden(const TBBUTTON& b) { return (b.fsState & TBSTATE_HIDDEN) != 0; }
bool Separator(const TBBUTTON& b) { return (b.fsStyle & TBSTYLE_SEP) != 0; }
bool Wrapped(const TBBUTTON& b) { return (b.fsState & TBSTATE_WRAP) != 0; }
// A separator with a command id holds the place of a child control.
bool Placeholder(const TBBUTTON& b) { return Separator(b) && b.idCommand != 0; }

// Comparing field by field keeps padding and the reserved bytes from making equal buttons look
// different.
bool SameRecord(TBBUTTON a, TBBUTTON b) {
  a.bReserved[0] = a.bReserved[1] = b.bReserved[0] = b.bReserved[1] = 0;
  return a.iBitmap == b.iBitmap && a.idCommand == b.idCommand && a.fsState == b.fsState &&
         a.fsStyle == b.fsStyle && a.dwData == b.dwData && a.iString == b.iString;
}

}  // namespace

void CToolBarEx::GetButtonData(int index, TBBUTTON* button) const {
  *button = TBBUTTON{};
  const_cast<CToolBarEx*>(this)->SendMessage(TB_GETBUTTON, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(button));
  // The flip exchanges the two meanings of bit 0x04: an enabled button's 0x04 becomes 0, a
  // disabled button's 0 becomes 0x04. The other state bits, the wrap among them, pass through.
  button->fsState ^= TBSTATE_ENABLED;
}

void CToolBarEx::SetButtonData(int index, const TBBUTTON& button) {
  TBBUTTON old;
  GetButtonData(index, &old);
  // Committing a layout that changes nothing ends here for each button, without rebuilding or
  // repainting.
  if (SameRecord(old, button)) return;
  TBBUTTON record = button;
  record.bReserved[0] = record.bReserved[1] = 0;
  // Flipping the bit a second time restores the meaning the control itself uses.
  record.fsState ^= TBSTATE_ENABLED;
  // Out of sight while the button is taken out and put back, so that nothing paints
  // the bar without it.
  const DWORD style = GetStyle();
  const bool visible = (style & WS_VISIBLE) != 0;
  if (visible) ::SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(style & ~WS_VISIBLE));
  SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(index), 0);
  SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&record));
  if (visible) ::SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(style));
  const bool separatorChanged = Separator(old) != Separator(button);
  // A separator's iBitmap is its width, so a change to it, or to whether the button is a
  // separator, shifts the buttons behind it and the whole bar is repainted. Otherwise the button's
  // own rectangle is enough.
  if (separatorChanged || (Separator(button) && old.iBitmap != button.iBitmap)) {
    InvalidateRect(nullptr, FALSE);
  } else {
    CRect item;
    SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    InvalidateRect(&item, FALSE);
  }
}

// The rectangle comes from the control and only the style and wrap state from the array, so
// `buttons` must list the bar's buttons in the bar's own order.
CSize CToolBarEx::GetButtonSize(const TBBUTTON* buttons, int index) const {
  CRect item(0, 0, 0, 0);
  const_cast<CToolBarEx*>(this)->SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(&item));
  CSize size(item.Width(), item.Height());
  const TBBUTTON& b = buttons[index];
  if (Wrapped(b)) {
    // A separator 8 wide that ends a row gives (0, 8): no width in the row, but a gap of 8 below
    // it.
    if (Separator(b)) size = CSize(0, item.Width());
    else if ((b.fsStyle & kStyleDropDown) != 0) size = CSize(0, item.Height());
  }
  return size;
}

int CToolBarEx::WrapButtons(TBBUTTON* buttons, int count, int width) const {
  // Old wraps must go first: GetButtonSize gives a wrapped separator no width, and the searches
  // for a break point stop at a wrapped button.
  for (int i = 0; i < count; ++i) buttons[i].fsState &= static_cast<BYTE>(~TBSTATE_WRAP);
  int rows = 1;
  int x = 0;
  for (int i = 0; i < count; ++i) {
    if (Hidden(buttons[i])) continue;
    x += GetButtonSize(buttons, i).cx;
    if (x <= width) continue;
    // A plain separator of this row at or before the button, else the nearest
    // earlier button that is not a control's place.
    int at = -1;
    // Stopping at a wrapped button keeps the search inside the current row, so no row is broken
    // twice at the same place.
    for (int j = i; j >= 0 && !Wrapped(buttons[j]); --j) {
      if (!Hidden(buttons[j]) && Separator(buttons[j]) && buttons[j].idCommand == 0) {
        at = j;
        break;
      }
    }
    if (at < 0) {
      // Starts before button i, since a wrap moves only what follows it: wrapping i itself would
      // leave it in the row that is too wide.
      for (int j = i - 1; j >= 0 && !Wrapped(buttons[j]); --j) {
        if (!Hidden(buttons[j]) && !Placeholder(buttons[j])) {
          at = j;
          break;
        }
      }
    }
    if (at < 0) continue;  // no break point: the row grows
    buttons[at].fsState |= TBSTATE_WRAP;
    ++rows;
    // The loop goes on behind the break, so buttons already passed are measured again in the new
    // row. With four buttons 23 wide and a width of 50, button 2 brings x to 69, button 1 gets the
    // wrap, and buttons 2 and 3 fill the second row to 46.
    i = at;
    x = 0;
  }
  return rows;
}

// Walks the rows as the wrap bits divide them. Four buttons of 23 by 22 with the second one
// wrapped give 46 by 44; with a wrapped separator 8 wide between the rows instead, the second row
// starts at 30 and the result is 46 by 52.
CSize CToolBarEx::MeasureButtons(const TBBUTTON* buttons, int count) const {
  CSize result(0, 0);
  int x = 0, y = 0, rowHeight = 0;
  for (int i = 0; i < count; ++i) {
    const TBBUTTON& b = buttons[i];
    if (Hidden(b)) continue;
    const CSize size = GetButtonSize(buttons, i);
    const bool wrappedSeparator = Wrapped(b) && Separator(b);
    // A wrapped separator is the gap below its row, not a part of the row.
    if (!wrappedSeparator) {
      rowHeight = std::max<int>(rowHeight, size.cy);
      result.cx = std::max<LONG>(result.cx, x + size.cx);
      result.cy = std::max<LONG>(result.cy, y + size.cy);
    }
    x += size.cx;
    if (Wrapped(b)) {
      x = 0;
      y += rowHeight;
      if (wrappedSeparator) y += size.cy;
      rowHeight = 0;
    }
  }
  return result;
}

void CToolBarEx::FitButtons(TBBUTTON* buttons, int count, int length, bool vertical) const {
  if (!vertical) {
    // Looks for the smallest width that still gives the row count of the full length. During the
    // search `high` is known to give that count and `low` to give another, which is why width 0 is
    // tried first.
    int low = 0, high = length;
    const int target = WrapButtons(buttons, count, high);
    if (WrapButtons(buttons, count, low) != target) {
      while (low < high) {
        const int mid = (low + high) / 2;
        if (WrapButtons(buttons, count, mid) == target) {
          high = mid;
        } else if (low == mid) {
          // The bounds are now neighbours and the last trial was the failing one, so the buttons
          // are wrapped again for `high`. With 45 and 46, mid is 45 and 46 is the answer.
          WrapButtons(buttons, count, high);
          break;
        } else {
          low = mid;
        }
      }
    }
    // The last pass uses the width the rows really take, not the width that was searched with.
    WrapButtons(buttons, count, MeasureButtons(buttons, count).cx);
    return;
  }
  WrapButtons(buttons, count, 0);
  CSize narrow = MeasureButtons(buttons, count);
  WrapButtons(buttons, count, kWidest);
  CSize wide = MeasureButtons(buttons, count);
  // Narrower layouts are taller. A middle layout taller than `length` becomes the narrow bound, a
  // lower one the wide bound, and an exact height ends the search with its wraps in place.
  while (narrow.cx < wide.cx) {
    WrapButtons(buttons, count, (narrow.cx + wide.cx) / 2);
    const CSize mid = MeasureButtons(buttons, count);
    if (length < mid.cy) {
      // The same size as the narrow bound means that halving brings nothing new, so the wide bound
      // is taken.
      if (mid == narrow) {
        WrapButtons(buttons, count, wide.cx);
        return;
      }
      narrow = mid;
    } else if (mid.cy < length) {
      wide = mid;
    } else {
      return;
    }
  }
}

// Works on copies of the buttons: without LM_COMMIT the bar keeps its wraps, and only the size is
// answered.
CSize CToolBarEx::LayoutButtons(DWORD mode, int length) {
  const int count = GetCount();
  std::vector<TBBUTTON> buttons(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) GetButtonData(i, &buttons[static_cast<size_t>(i)]);
  TBBUTTON* data = buttons.data();
  CRect inside(0, 0, 0, 0);
  CalcInsideRect(inside, (mode & LM_HORZ) != 0);
  // CalcInsideRect shrinks an empty rectangle by the borders, so its size turns negative: borders
  // of 6 and 2 give a width of -8, and the sign change makes that 8.
  const CSize borders(-inside.Width(), -inside.Height());
  const bool dynamic = (m_dwStyle & CBRS_SIZE_DYNAMIC) != 0;
  const int byMode = (mode & LM_HORZ) != 0 ? kWidest : 0;
  // A bar of fixed size skips the fitting and is measured with the wraps it already has.
  if ((m_dwStyle & CBRS_SIZE_FIXED) == 0) {
    if (!dynamic) {
      FitButtons(data, count, byMode, false);
    } else if ((mode & LM_MRUWIDTH) != 0) {
      FitButtons(data, count, m_nMRUWidth, false);
    } else if ((mode & LM_HORZDOCK) != 0) {
      FitButtons(data, count, kWidest, false);
    } else if ((mode & LM_VERTDOCK) != 0) {
      FitButtons(data, count, 0, false);
    } else if (length != -1) {
      const bool lengthIsHeight = (mode & LM_LENGTHY) != 0;
      // `length` includes the borders, while FitButtons counts buttons only: 200 with borders of 8
      // leaves 192.
      FitButtons(data, count, length - (lengthIsHeight ? borders.cy : borders.cx), lengthIsHeight);
    } else if ((m_dwStyle & CBRS_FLOATING) != 0) {
      FitButtons(data, count, m_nMRUWidth, false);
    } else {
      FitButtons(data, count, byMode, false);
    }
  }
  CSize size = MeasureButtons(data, count);
  if ((mode & LM_COMMIT) != 0) {
    // Where each control's place was, to move its window by as much as the place moves.
    std::vector<CRect> placesBefore(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
      if (Placeholder(buttons[static_cast<size_t>(i)]))
        SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&placesBefore[static_cast<size_t>(i)]));
    // Stored before the borders are added below, because FitButtons takes this width as one of
    // buttons alone.
    if ((m_dwStyle & CBRS_FLOATING) != 0 && dynamic) m_nMRUWidth = size.cx;
    // Has to stand between the two readings of the places: the rectangles read after it show the
    // new wraps.
    for (int i = 0; i < count; ++i) SetButtonData(i, buttons[static_cast<size_t>(i)]);
    for (int i = 0; i < count; ++i) {
      const TBBUTTON& b = buttons[static_cast<size_t>(i)];
      if (!Placeholder(b)) continue;
      HWND control = ::GetDlgItem(m_hWnd, b.idCommand);
      if (control == nullptr) continue;
      CRect after;
      SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&after));
      const CRect& before = placesBefore[static_cast<size_t>(i)];
      CRect window;
      ::GetWindowRect(control, &window);
      CPoint at(window.left, window.top);
      ::ScreenToClient(m_hWnd, &at);
      ::SetWindowPos(control, nullptr, at.x + after.left - before.left, at.y + after.top - before.top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  size.cx += borders.cx;
  size.cy += borders.cy;
  // The base class is named outright, since a plain call would reach the override that calls this
  // method. Its size is the lower bound in both directions.
  const CSize least = CControlBar::CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
  return CSize(std::max(size.cx, least.cx), std::max(size.cy, least.cy));
}

CSize CToolBarEx::CalcDynamicLayout(int length, DWORD mode) {
  if (!m_itemLayout) return CToolBar::CalcDynamicLayout(length, mode);
  // A docked bar asked for its size without a length, a commit or the remembered width is laid out
  // as a fixed one, and that path commits the wraps.
  if (length == -1 && (mode & (LM_MRUWIDTH | LM_COMMIT)) == 0 && (mode & (LM_HORZDOCK | LM_VERTDOCK)) != 0)
    return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZDOCK) != 0);
  return LayoutButtons(mode, length);
}

CSize CToolBarEx::CalcFixedLayout(BOOL stretch, BOOL horz) {
  if (!m_itemLayout) return CToolBar::CalcFixedLayout(stretch, horz);
  // Item rectangles are measured as a horizontal bar's; vertical bars wrap every row.
  m_bVertical = FALSE;
  // The wraps are kept on the bar: a docked bar is laid out only here, and the bar
  // places its buttons by them.
  return LayoutButtons((stretch ? LM_STRETCH : 0) | (horz ? LM_HORZ : 0) | LM_COMMIT, -1);
}

void CToolBarEx::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  if (!m_checkAsPressed) {
    CToolBar::OnUpdateCmdUI(target, disableIfNoHandler);
    return;
  }
  CToolBarCmdUI ui;
  ui.m_pOther = this;
  for (int i = 0; i < GetCount(); ++i) {
    TBBUTTON b;
    GetButtonData(i, &b);
    // Separators, including those that hold a control's place, take no part in the command update.
    if (Separator(b)) continue;
    ui.m_nIndex = static_cast<UINT>(i);
    ui.m_nID = static_cast<UINT>(b.idCommand);
    // The bar's own update handlers first, then the frame's routing.
    if (CCmdTarget::OnCmdMsg(ui.m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr)) continue;
    ui.DoUpdate(target, disableIfNoHandler);
  }
}

void CToolBarCmdUI::Enable(BOOL on) {
  // Tells CCmdUI::DoUpdate that a handler has decided the state, so it does not disable the button
  // for want of a command handler.
  m_bEnableChanged = TRUE;
  auto* bar = static_cast<CToolBar*>(m_pOther);
  UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex)) & ~TBBS_DISABLED;
  // The pressed bit is cleared along with disabling, so a checked command that becomes unavailable
  // does not stay down.
  if (!on) style = (style | TBBS_DISABLED) & ~TBBS_PRESSED;
  bar->SetButtonStyle(static_cast<int>(m_nIndex), style);
}

void CToolBarCmdUI::SetCheck(int check) {
  auto* bar = static_cast<CToolBar*>(m_pOther);
  const UINT old = bar->GetButtonStyle(static_cast<int>(m_nIndex));
  // Both bits are cleared first, so 0 leaves the button up, 1 presses it and 2 makes it
  // indeterminate, never two at once.
  UINT style = old & ~(TBBS_PRESSED | TBBS_INDETERMINATE);
  if (check == 1) style |= TBBS_PRESSED;
  else if (check == 2) style |= TBBS_INDETERMINATE;
  // Update passes run again and again; without this return each of them would repaint the whole
  // bar.
  if (style == old) return;
  bar->SetButtonStyle(static_cast<int>(m_nIndex), style);
  bar->Invalidate(TRUE);
}
