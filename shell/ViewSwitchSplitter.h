// CViewSwitchSplitter: a splitter whose panes each hold several views, one shown at a
// time. Views are made into a pane once and then switched by the id AddView gave, so
// a frame can flip a pane between views without destroying either.
#pragma once
#include <cstdint>
#include <map>

#include "platform/ui/Splitter.h"

class CViewSwitchSplitter : public CSplitterWnd {
  DECLARE_DYNAMIC(CViewSwitchSplitter)

 public:
  CViewSwitchSplitter() = default;
  ~CViewSwitchSplitter() override = default;

  // A new view of the class in the pane, shown there: its id (from 1, never reused),
  // or -1 when it cannot be made (the pane then shows its previous view again).
  int32_t AddView(int row, int col, const CRuntimeClass* viewClass, CCreateContext* context);
  // Shows that view in its pane; an id never issued changes nothing.
  void ShowView(int32_t id);
  // The view of an id, or null.
  CWnd* GetView(int32_t id) const;
  // The pane's current view (its id in *id), or null.
  CWnd* GetPaneView(int row, int col, int32_t* id) const;

 private:
  // Row in the low 16 bits, column in the high 16 bits.
  static int32_t PackPane(int row, int col) { return (row & 0xFFFF) | (col << 16); }
  // The pane's current view hidden, with control id 0: its id, or -1 for none.
  int32_t HidePaneView(int32_t pane);
  void ShowInPane(int32_t pane, int32_t id);

  int32_t m_nextId = 1;
  std::map<int32_t, int32_t> m_viewPanes;  // view id -> packed pane
  std::map<int32_t, int32_t> m_paneViews;  // packed pane -> view id shown
  std::map<int32_t, CWnd*> m_views;        // view id -> window (the splitter's child)
};
