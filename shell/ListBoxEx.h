// CListBoxEx: a list box shown as a bar of large icons, each with its label centred
// below it: hot tracking selects the item under the mouse, the selected item gets a
// raised frame (pressed while the left button is held), resting on an icon shows the
// item's path as a tip, and a right click opens a four-entry menu. Clicks and menu
// commands go to the owner as message 1625 (code, selection); the list box draws its
// items itself.
#pragma once
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"
#include "shell/FavoriteFile.h"
#include "shell/VekTipWnd.h"

class CListBoxEx : public CListBox {
  DECLARE_DYNAMIC(CListBoxEx)
 public:
  static constexpr int kItemHeight = 70;
  static constexpr int kIconSize = 32;
  static constexpr UINT kTipTimer = 32004, kTrackTimer = 32005;
  static constexpr UINT kTipMs = 800, kTrackMs = 10;
  static constexpr UINT kMenuFirst = 32000;  // to 32003: add, edit, delete, reset
  // Notification codes of message 1625.
  enum : int { kCodeClick = 1, kCodeAdd = 2, kCodeEdit = 3, kCodeDelete = 4, kCodeReset = 5 };

  CListBoxEx();
  ~CListBoxEx() override;

  // The owner's records (kept, not copied: the owner keeps them alive and calls
  // this again after changing them); one entry per record, with its label.
  void SetItems(const FavoriteEntry* items, int count);
  // The item under a client point, -1 outside every item.
  int HitTestItem(CPoint point) const;

  CWnd* m_notifyWnd = nullptr;
  CImageList m_largeImages;  // 32 x 32: the items' icons
  CImageList m_smallImages;  // 16 x 16: the owner's, not drawn here
  CVekTipWnd m_tip;

  // What a pass of painting draws for one item (tests read it through the painting).
  void DrawItem(CDC* dc, const CRect& item, int index, bool entire, bool selectionChanged);

  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnMenuCommand(UINT id);

  bool IsHot() const { return m_hot != 0; }
  bool IsPressed() const { return m_pressed != 0; }

 private:
  void Notify(int code);
  CRect ItemRect(int index) const;

  CPoint m_lastMouse{0, 0};
  const FavoriteEntry* m_items = nullptr;
  int m_itemCount = 0;
  uint8_t m_hot = 1;
  uint8_t m_pressed = 0;
  int m_shownSelection = -1;  // the selection drawn last, to draw a change
  DECLARE_MESSAGE_MAP()
};
