// The input controls the table dialogs put on their grids of cell labels. None of
// them acts on a navigation key or a choice itself: each posts a message to its
// parent, and the dialog decides what it means.
#pragma once
#include "platform/ui/Controls.h"

// What the controls post to their parent.
inline constexpr UINT WM_CELL_UP = WM_USER + 93;      // wParam the control's id
inline constexpr UINT WM_CELL_DOWN = WM_USER + 94;    // wParam the control's id
inline constexpr UINT WM_CELL_DIGIT = WM_USER + 95;   // wParam the digit typed with Ctrl
inline constexpr UINT WM_CELL_PAGE = WM_USER + 96;    // wParam 1 page up, 2 page down; lParam Ctrl
inline constexpr UINT WM_CELL_MOVE = WM_USER + 97;    // wParam 1 left, 2 up, 3 right, 4 down
inline constexpr UINT WM_CELL_MENU = WM_USER + 98;    // wParam key flags, lParam screen point
inline constexpr UINT WM_CELL_ENTER = WM_USER + 99;
inline constexpr UINT WM_COMBO_PICKED = WM_USER + 96;   // lParam the combo's id
inline constexpr UINT WM_COMBO_CHANGED = WM_USER + 90;

// The grid's edit: arrows and page keys, Enter, Ctrl+digit, clicks and the right
// button go to the parent; a drag that leaves the edit goes on in the grid below it.
class CCellNavEdit : public CEdit {
  DECLARE_DYNAMIC(CCellNavEdit)
 public:
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnRButtonDown(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()
};

// The value fields' edit: the arrows (with the control's id) and Enter go to the parent.
class CArrowKeyEdit : public CEdit {
  DECLARE_DYNAMIC(CArrowKeyEdit)
 public:
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnChar(UINT ch, UINT repeat, UINT flags);
  UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()
};

// A combo that tells its parent of a new choice with WM_COMBO_PICKED and its id.
class CSelectNotifyCombo : public CComboBox {
  DECLARE_DYNAMIC(CSelectNotifyCombo)
 public:
  void OnSelChange();
  DECLARE_MESSAGE_MAP()
};

// A combo that tells its parent of a new choice with WM_COMBO_CHANGED.
class CChangeNotifyCombo : public CComboBox {
  DECLARE_DYNAMIC(CChangeNotifyCombo)
 public:
  void OnSelChange();
  DECLARE_MESSAGE_MAP()
};
