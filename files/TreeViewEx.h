// CTreeViewEx: a tree view in which several items can be selected at once, with Ctrl
// and Shift clicks, Shift and Ctrl arrow keys and a band dragged from an empty part of
// a row. The tree control knows one selected item, its caret; the selection of
// several lives in each item's TVIS_SELECTED bit, which CMultiSelTreeCtrl keeps. The
// selection control is no window of its own: it acts on the view's window, its
// default handling reaching the tree control behind the view.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/TreeDefs.h"
#include "platform/ui/View.h"

// Sent by the selection control to its own window on a left button-down on an item's
// icon or label (lParam the item), unless that item is already the only selection.
inline constexpr UINT WM_TREE_SELECTITEM = WM_USER + 511;

class CMultiSelTreeCtrl : public CTreeCtrl {
 public:
  CMultiSelTreeCtrl() = default;
  ~CMultiSelTreeCtrl() override;

  // Acts on `view`'s window; `base` is the tree control's own procedure.
  void Bind(HWND view, WNDPROC base);
  void Unbind();

  // TVIS_FOCUSED in the mask addresses the caret. 0 when the parent refused a
  // selection change or the caret could not be moved.
  BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
  UINT GetItemState(HTREEITEM item, UINT mask) const;
  // Moves the caret (none: clears it) without changing any selected state.
  BOOL SelectItem(HTREEITEM item);
  BOOL IsSelected(HTREEITEM item) const;
  HTREEITEM GetFirstSelectedItem() const;
  HTREEITEM GetNextSelectedItem(HTREEITEM item) const;
  UINT GetSelectedCount() const;
  void GetSelectedList(std::vector<HTREEITEM>& list) const;
  void SelectAll(BOOL select);
  void SelectAllExcept(BOOL select, HTREEITEM except);
  BOOL SelectRange(HTREEITEM from, HTREEITEM to, BOOL deselectOthers);
  LRESULT NotifyParent(UINT code, HTREEITEM item, BOOL selected);

  HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
  HTREEITEM GetPrevVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUSVISIBLE); }
  HTREEITEM HitTest(CPoint point, UINT* flags) const;
  BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;

  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnSetFocus(CWnd* old);
  void OnKillFocus(CWnd* next);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);

  HTREEITEM m_anchor = nullptr;
  // The drag distance of the pointer before a held button starts a drag or a band.
  static constexpr int kDragDistance = 4;
  static constexpr UINT kBandTimer = 1;
  static constexpr UINT kBandTimerMs = 75;

 protected:
  void OnButtonDown(BOOL left, UINT flags, CPoint point);
  void PreSelect(HTREEITEM item, BOOL left, UINT flags);
  void TrackClick(HTREEITEM item, BOOL left, UINT flags, CPoint point);
  void TrackBand(BOOL left, UINT flags, CPoint point);
  void UpdateBand(const CRect& band, UINT flags, std::vector<HTREEITEM>& remembered);
  void RepaintSelected();
  void SetStateDirect(HTREEITEM item, UINT state, UINT mask);
  DECLARE_MESSAGE_MAP()
};

// Folder names before file names, then by name; negative, zero or positive. A text
// is a file name when its fourth character from the end is "." (a text shorter than
// four by its first character). Item data holds the items' own handles; the tree
// the items belong to is passed as the sort parameter.
int CompareItemNames(LPARAM first, LPARAM second, LPARAM tree);
// The same comparison of two texts.
int CompareNames(const char* first, const char* second);

class CTreeViewEx : public CView {
  DECLARE_DYNCREATE(CTreeViewEx)
 public:
  CTreeViewEx() = default;
  ~CTreeViewEx() override;

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDraw(CDC*) override {}
  virtual CMultiSelTreeCtrl* CreateSelectionControl() { return new CMultiSelTreeCtrl; }

  CMultiSelTreeCtrl& GetTreeCtrl() const { return *m_selection; }
  // Sorts an item's children by CompareItemNames.
  void SortChildrenByName(HTREEITEM parent);

 protected:
  CMultiSelTreeCtrl* m_selection = nullptr;
  DECLARE_MESSAGE_MAP()
};
