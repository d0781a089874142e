// vekconv::CVekView: the import program's view base, the shell's view base whose
// view commands all go into the document's view history; after an import it fills
// its frame's size tabs and fits the pattern. CMivoView, the template's view, routes
// the mouse to the current view tool (a left drag without one pans, the middle
// button always), offers the view commands on a right click and passes the left and
// right arrow keys to the frame's size tabs.
#pragma once

#include "shell/ShellView.h"

namespace vekconv {

inline constexpr UINT kCommandWholeView = 32771;
inline constexpr UINT kCommandZoomIn = 32774;
inline constexpr UINT kCommandZoomOut = 32775;
inline constexpr UINT kCommandRefresh = 32776;
inline constexpr UINT kCommandPrint = 57607;

class CVekView : public CShellView {
  DECLARE_DYNCREATE(CVekView)

 public:
  int RecordsZoomCommands() const override { return 1; }
  // The frame's size tabs from the pattern's checked pieces (each selected, the
  // current one marked; unchecked pieces hidden), then the whole pattern fitted.
  virtual void RefreshAfterImport();
};

}  // namespace vekconv

class CDC;

class CMivoView : public vekconv::CVekView {
  DECLARE_DYNCREATE(CMivoView)

 public:
  // The context menu's items in their order (0 a separator) and their texts.
  static constexpr UINT kContextItems[][2] = {{vekconv::kCommandRefresh, 57123},
                                              {vekconv::kCommandWholeView, 57125},
                                              {vekconv::kCommandZoomIn, 57119},
                                              {vekconv::kCommandZoomOut, 57121},
                                              {0, 0},
                                              {32777, 59108},
                                              {32778, 59110}};

  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  void OnRButtonDown(UINT flags, CPoint p);
  void OnMButtonDown(UINT flags, CPoint p);
  void OnMButtonUp(UINT flags, CPoint p);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnWholeView();
  void OnZoomIn();
  void OnZoomOut();
  void OnRefresh();
  // Print (Ctrl+P): the printer chosen, then one page with the whole pattern fitted
  // to it (the window's own mapping would print whatever part the screen shows, at
  // the screen's size). 0 printed, 1 cancelled or nothing to print, 2 failed.
  int PrintPattern();
  void OnFilePrint() { PrintPattern(); }
  // The page: the pattern and its margin fitted inside the page's edge.
  void DrawPage(CDC& dc);

  // The menu a right click without a tool shows, as it is tracked (for the tests).
  static void SetContextMenuSpy(void (*spy)(HMENU menu));

  DECLARE_MESSAGE_MAP()
};
