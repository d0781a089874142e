/*
 * Paints the rows of a report-view list itself, so that the selection bar can cover the label's
 * text, the columns or the full client width. DrawItem does the drawing, choosing the bar from
 * m_highlight. The focus and paint handlers draw nothing: they widen the invalid area so that
 * DrawItem runs again wherever the bar changes or reaches past the columns.
 */
#include "dialogs/controls/FullRowListCtrl.h"

#include <algorithm>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Message.h"

BEGIN_MESSAGE_MAP(CFullRowListCtrl, CListCtrl)
  ON_WM_PAINT()
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

int CFullRowListCtrl::SetHighlightMode(int mode) {
  const int old = m_highlight;
  // An out-of-range mode changes nothing, yet the current mode is still returned. The range test
  // relies on the label mode being the lowest value and the row mode the highest.
  if (mode >= kHighlightLabel && mode <= kHighlightRow) {
    m_highlight = mode;
    if (m_hWnd) Invalidate();
  }
  return old;
}

void CFullRowListCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (!dc) return;
  const int row = static_cast<int>(dis->itemID);
  const int saved = dc->SaveDC();

  char first[260] = {};
  LVITEM item{};
  item.mask = LVIF_IMAGE | LVIF_STATE | LVIF_TEXT;
  item.iItem = row;
  item.stateMask = 0xFFFF;
  item.pszText = first;
  item.cchTextMax = static_cast<int>(sizeof first);
  GetItem(&item);
  CRect bounds, label, icon;
  GetItemRect(row, &bounds, LVIR_BOUNDS);
  GetItemRect(row, &label, LVIR_LABEL);
  GetItemRect(row, &icon, LVIR_ICON);
  const CString text(first);

  const bool focused = GetFocus() == this;
  const bool highlighted =
      (item.state & LVIS_DROPHILITED) || ((item.state & LVIS_SELECTED) && (focused || (GetStyle() & LVS_SHOWSELALWAYS)));
  // Two spaces wide. With 3-pixel spaces the margin is 6: a label at 20 with 40 pixels of text
  // gets a bar from 20 to 66 and its text starts at 23, leaving 3 pixels on each side.
  const int margin = 2 * dc->GetTextExtent(" ", 1).cx;

  CRect client;
  GetClientRect(&client);
  CRect h = label;
  switch (m_highlight) {
    case kHighlightLabel:
      h.right = std::min<int>(h.right, label.left + dc->GetTextExtent(text).cx + margin);
      break;
    case kHighlightColumns:
      h = bounds;
      h.left = label.left;
      break;
    case kHighlightRow:
      h = bounds;
      h.left = label.left;
      h.right = client.right;
      break;
    default: break;
  }
  if (highlighted) {
    dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    dc->SetBkColor(GetSysColor(COLOR_HIGHLIGHT));
    dc->FillSolidRect(&h, GetSysColor(COLOR_HIGHLIGHT));
  } else {
    dc->FillSolidRect(&h, GetSysColor(COLOR_WINDOW));
  }

  // The first column: state image, small image, label.
  CRect column = bounds;
  column.right = column.left + GetColumnWidth(0);
  CRgn clip;
  clip.CreateRectRgnIndirect(&column);
  dc->SelectClipRgn(&clip);
  // The state image number is one-based and 0 means none: state bits 0x2000 give 2, which draws
  // image 1 of the list.
  const UINT stateImage = (item.state & LVIS_STATEIMAGEMASK) >> 12;
  if (stateImage != 0) {
    if (CImageList* states = GetImageList(LVSIL_STATE))
      states->Draw(dc, static_cast<int>(stateImage) - 1, CPoint(column.left, column.top), ILD_TRANSPARENT);
  }
  if (CImageList* small = GetImageList(LVSIL_SMALL)) {
    const UINT style = ILD_TRANSPARENT | (highlighted ? ILD_BLEND25 : 0) | (item.state & LVIS_OVERLAYMASK);
    small->Draw(dc, item.iImage, CPoint(icon.left, icon.top), style);
  }
  CRect labelText = label;
  labelText.left += margin / 2;
  labelText.right -= margin;
  dc->DrawText(text, &labelText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_NOCLIP | DT_END_ELLIPSIS);

  // The further columns.
  if (m_highlight == kHighlightLabel) {
    dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
    dc->SetBkColor(GetSysColor(COLOR_WINDOW));
  }
  // This clip replaces the first column's. It extends to the bar's right edge because in row mode
  // the bar, and the focus rectangle drawn last, can end beyond the last column.
  CRect rest = bounds;
  rest.right = std::max(rest.right, h.right);
  CRgn restClip;
  restClip.CreateRectRgnIndirect(&rest);
  dc->SelectClipRgn(&restClip);
  LVCOLUMN col{};
  col.mask = LVCF_FMT | LVCF_WIDTH;
  for (int c = 1; GetColumn(c, &col); ++c) {
    column.left = column.right;
    column.right = column.left + col.cx;
    // In label mode the bar's fill covered only the label, so each further column is cleared here,
    // before the empty-cell test; otherwise an empty cell would keep old pixels.
    if (m_highlight == kHighlightLabel) dc->FillSolidRect(&column, GetSysColor(COLOR_WINDOW));
    const CString cell = GetItemText(row, c);
    if (cell.IsEmpty()) continue;
    UINT justify = DT_LEFT;
    switch (col.fmt & LVCFMT_JUSTIFYMASK) {
      case LVCFMT_RIGHT: justify = DT_RIGHT; break;
      case LVCFMT_CENTER: justify = DT_CENTER; break;
      default: break;
    }
    CRect cellText = column;
    cellText.left += margin;
    cellText.right -= margin;
    dc->DrawText(cell, &cellText, justify | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }

  if ((item.state & LVIS_FOCUSED) && focused) dc->DrawFocusRect(&h);
  dc->RestoreDC(saved);
}

void CFullRowListCtrl::RepaintSelection() {
  CRect r, label;
  const int focus = GetNextItem(-1, LVNI_FOCUSED);
  if (focus >= 0 && GetItemRect(focus, &r, LVIR_BOUNDS) && GetItemRect(focus, &label, LVIR_LABEL)) {
    r.left = label.left;
    InvalidateRect(&r, FALSE);
  }
  // Without LVS_SHOWSELALWAYS a selected row is highlighted only while the list has the focus, so
  // every selected row must be repainted, not just the focused one.
  if (!(GetStyle() & LVS_SHOWSELALWAYS)) {
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED)) {
      if (!GetItemRect(i, &r, LVIR_BOUNDS) || !GetItemRect(i, &label, LVIR_LABEL)) continue;
      r.left = label.left;
      InvalidateRect(&r, FALSE);
    }
  }
  UpdateWindow();
}

void CFullRowListCtrl::OnFocusChange(CWnd* other) {
  // The label's own in-place edit takes the focus without the selection changing.
  if (other && IsChild(other)) return;
  if (!IsReportView()) return;
  RepaintSelection();
}

void CFullRowListCtrl::OnSetFocus(CWnd* old) {
  Default();
  OnFocusChange(old);
}

void CFullRowListCtrl::OnKillFocus(CWnd* next) {
  Default();
  OnFocusChange(next);
}

void CFullRowListCtrl::OnPaint() {
  if (m_highlight == kHighlightRow && IsReportView() && GetItemCount() > 0) {
    CRect client, first;
    GetClientRect(&client);
    if (GetItemRect(0, &first, LVIR_BOUNDS) && first.right < client.right) {
      CRect update;
      ::GetUpdateRect(m_hWnd, &update, false);
      // Must precede Default(), which paints and validates the invalid area. With columns ending
      // at 300 in a client 500 wide, an update starting at 400 gives a strip from 299 to 500, one
      // pixel inside the rows; an update starting at 120 gives 120 to 500.
      CRect strip(std::min<int>(first.right - 1, update.left), client.top, client.right, client.bottom);
      InvalidateRect(&strip, FALSE);
    }
  }
  Default();
}
