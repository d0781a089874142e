/*
 * Paints an array of records as a column of icons with labels and turns mouse input into a
 * selection, a tip and messages to the owner. SetItems keeps the owner's pointer and adds one
 * string per record, so list box indexes serve as record indexes; painting and hit testing share
 * the same row arithmetic. A mouse move stores the position and starts timers, and OnTimer then
 * moves the selection, notices that the mouse has left, or shows the tip. Clicks and menu commands
 * end in Notify, which reports the selection current at that moment.
 */
#include "shell/ListBoxEx.h"

#include "platform/gdi/DC.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Menu.h"
#include "shell/FileDialogLayout.h"

IMPLEMENT_DYNAMIC(CListBoxEx, CListBox)
BEGIN_MESSAGE_MAP(CListBoxEx, CListBox)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_TIMER()
  ON_COMMAND_RANGE(CListBoxEx::kMenuFirst, CListBoxEx::kMenuFirst + 3, OnMenuCommand)
END_MESSAGE_MAP()

CListBoxEx::CListBoxEx() = default;
CListBoxEx::~CListBoxEx() = default;

void CListBoxEx::SetItems(const FavoriteEntry* items, int count) {
  ResetContent();
  m_items = items;
  // A null array or a count below 1 becomes 0, and the index checks against m_itemCount then keep
  // m_items from being read.
  m_itemCount = items != nullptr && count > 0 ? count : 0;
  for (int i = 0; i < m_itemCount; ++i) AddString(m_items[i].name);
  m_shownSelection = -1;
  if (m_hWnd != nullptr) InvalidateRect(nullptr, TRUE);
}

CRect CListBoxEx::ItemRect(int index) const {
  CRect client;
  GetClientRect(&client);
  // Rows count from the first visible item: with top index 2, item 3 covers 70 to 140.
  const int top = (index - GetTopIndex()) * kItemHeight;
  return CRect(client.left, top, client.right, top + kItemHeight);
}

int CListBoxEx::HitTestItem(CPoint point) const {
  CRect client;
  GetClientRect(&client);
  if (!client.PtInRect(point) || point.y < 0) return -1;
  // The inverse of ItemRect: y 150 with top index 2 gives 2 + 150 / 70 = 4. The space below the
  // last item yields -1.
  const int index = GetTopIndex() + point.y / kItemHeight;
  return index >= 0 && index < m_itemCount ? index : -1;
}

void CListBoxEx::DrawItem(CDC* dc, const CRect& r, int index, bool entire, bool selectionChanged) {
  if (index < 0 || index >= m_itemCount) return;
  const FavoriteEntry& item = m_items[index];
  CPoint icon((r.Width() - kIconSize) / 2, r.top + 15);
  CRect base = r;
  base.DeflateRect(8, 5);
  CRect frame = base;
  CRect text = base;
  text.top += 45;
  text.bottom += 10;
  dc->SetTextColor(GetSysColor(COLOR_WINDOW));
  dc->SetBkMode(TRANSPARENT);
  const CString label(item.name);
  auto drawIconAndLabel = [&] {
    if (m_largeImages.IsCreated()) m_largeImages.Draw(dc, item.icon, icon, ILD_TRANSPARENT);
    CRect t = text;
    dc->DrawText(label, &t, DT_CENTER | DT_WORDBREAK);
  };
  if (entire) drawIconAndLabel();
  if (m_pressed) {
    icon.Offset(2, 2);
    frame.OffsetRect(2, 2);
  }
  // Worked for an unpressed row 100 wide at top 0: base is 8,5 to 92,65 and the frame becomes
  // 12,13 to 88,49. For a selected item the width of 76 then gives left 33 and right 70, around
  // the icon at 34 to 66.
  frame.DeflateRect(4, 16);
  frame.top -= 8;
  const bool selected = GetCurSel() == index;
  if (selected && (entire || selectionChanged)) {
    frame.left = frame.Width() / 2 - 5;
    frame.right = frame.left + 37;
    if (m_hot) {
      const COLORREF light = GetSysColor(COLOR_BTNFACE), dark = GetSysColor(COLOR_3DDKSHADOW);
      dc->Draw3dRect(&frame, m_pressed ? dark : light, m_pressed ? light : dark);
    }
    drawIconAndLabel();
  } else if (!selected && selectionChanged) {
    // The fill wipes the old frame before the item is drawn again. OnPaint does not come here, as
    // it passes selectionChanged as false.
    dc->FillSolidRect(&base, GetSysColor(COLOR_BTNSHADOW));
    drawIconAndLabel();
  }
}

void CListBoxEx::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNSHADOW));
  if (CFont* font = GetFont()) dc.SelectObject(font);
  for (int i = GetTopIndex(); i < m_itemCount; ++i) {
    const CRect r = ItemRect(i);
    if (r.top >= client.bottom) break;
    DrawItem(&dc, r, i, true, false);
  }
  m_shownSelection = GetCurSel();
}

BOOL CListBoxEx::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, GetSysColor(COLOR_BTNSHADOW));
  return TRUE;
}

void CListBoxEx::OnMouseMove(UINT flags, CPoint point) {
  const int item = HitTestItem(point);
  if (item >= 0) {
    const CRect r = ItemRect(item);
    const CPoint centre = r.CenterPoint();
    CRect hot(centre.x - kIconSize / 2 - 1, centre.y - kIconSize / 2 - 1, centre.x + kIconSize / 2 + 1,
              centre.y + kIconSize / 2 + 1);
    if (hot.PtInRect(point)) {
      // Setting a running timer again restarts it, so the tip waits until the mouse has rested on
      // the icon for 800 ms. The hot square reaches 17 pixels each way from the item's centre.
      SetTimer(kTipTimer, kTipMs);
    } else {
      KillTimer(kTipTimer);
      m_tip.Hide();
    }
  }
  m_lastMouse = point;
  // Polling is needed because no move message arrives once the mouse is outside the window.
  SetTimer(kTrackTimer, kTrackMs);
  Default();
  (void)flags;
}

void CListBoxEx::OnTimer(UINT_PTR id) {
  if (id == kTrackTimer) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    if (window.PtInRect(cursor)) {
      m_hot = 1;
      const int item = HitTestItem(m_lastMouse);
      // Repainting just on a change matters, as this runs about every 10 ms.
      if (item >= 0 && item != GetCurSel()) {
        SetCurSel(item);
        InvalidateRect(nullptr, TRUE);
      }
    } else {
      m_hot = 0;
      // While the button is held the selection stays, so that the release can still report it.
      if (!m_pressed && GetCurSel() >= 0) {
        SetCurSel(-1);
        InvalidateRect(nullptr, TRUE);
      }
      KillTimer(kTrackTimer);
    }
    return;
  }
  if (id == kTipTimer) {
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    const int item = HitTestItem(cursor);
    if (item >= 0) m_tip.SetText(m_items[item].path);
    if (m_tip.m_hWnd != nullptr) m_tip.Show(CPoint(cursor.x + 12, cursor.y + 20));
    // One tip per rest: the timer would otherwise fire again every 800 ms.
    KillTimer(kTipTimer);
  }
}

void CListBoxEx::OnLButtonDown(UINT, CPoint) {
  m_pressed = 1;
  SetCurSel(GetCurSel());
  InvalidateRect(nullptr, TRUE);
  Default();
}

void CListBoxEx::OnLButtonUp(UINT, CPoint) {
  m_pressed = 0;
  SetCurSel(GetCurSel());
  InvalidateRect(nullptr, TRUE);
  // The owner handles the click inside this call, before the list box itself sees the release.
  Notify(kCodeClick);
  Default();
}

void CListBoxEx::OnRButtonDown(UINT, CPoint point) {
  KillTimer(kTipTimer);
  m_tip.Hide();
  // Taken before the menu opens, because the track timer can change or clear the selection while
  // the menu is up.
  const int item = HitTestItem(point);
  CMenu menu;
  menu.CreatePopupMenu();
  const int texts[] = {81800, 81801, 81900, 81901};
  // The order of the texts must match the codes in OnMenuCommand: the third entry gets id 32002,
  // which maps to kCodeDelete.
  for (int i = 0; i < 4; ++i) menu.AppendMenu(MF_STRING, kMenuFirst + static_cast<UINT>(i), AfxLoadText(texts[i]));
  ::SetMenuDefaultItem(menu.m_hMenu, kMenuFirst, FALSE);
  CPoint screen = point;
  ClientToScreen(&screen);
  // The command comes back as a posted WM_COMMAND, after the click's item is selected.
  menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
  menu.DestroyMenu();
  if (item >= 0) SetCurSel(item);
  Default();
}

void CListBoxEx::OnMenuCommand(UINT id) {
  const int codes[] = {kCodeAdd, kCodeEdit, kCodeDelete, kCodeReset};
  if (id >= kMenuFirst && id < kMenuFirst + 4) Notify(codes[id - kMenuFirst]);
}

void CListBoxEx::Notify(int code) {
  if (m_notifyWnd != nullptr && m_notifyWnd->m_hWnd != nullptr)
    m_notifyWnd->SendMessage(kMsgListAction, static_cast<WPARAM>(code), static_cast<LPARAM>(GetCurSel()));
}
