// The customise sheet: CToolBarPage, where the module tool bars of a main frame are
// built by dragging buttons (from the page's pool onto a bar, from one
// place on a bar to another, from a bar back onto the page, or onto free space for a
// new bar), and the context-menu page. Changes to the bars happen at once; Apply and
// OK write the layout to Main.ini, from which the next start builds the bars.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/ToolBar.h"
#include "shell/ToolBarEx.h"

class CFrameWnd;

// What the tool-bar page needs of the frame whose bars it edits.
class CToolBarHost : public CToolBarOwner {
 public:
  // The frame the bars dock in and float from.
  virtual CFrameWnd& ToolBarFrame() = 0;
  // The module whose bars the page edits (kToolBar...), and the tool bar resource
  // whose buttons its pool offers.
  virtual int16_t CustomizedMode() const = 0;
  virtual UINT PoolResource(int16_t mode) const = 0;
  virtual const CCommandImages& GetToolImages() const = 0;
  // The frame's bars; a bar the page makes joins the list.
  virtual std::vector<CFrameToolBar*>& GetToolBarList() = 0;
  // The bars' layout written for the next start.
  virtual void SaveToolBars() = 0;
  // The tip of a command; false when it has none.
  virtual bool GetCommandTip(UINT id, CString& tip) const = 0;
};

class CCustomizeSheet : public CPropertySheet {
 public:
  static constexpr int kToolBarTab = 81601, kContextTab = 81600, kTitle = 81602;
  CCustomizeSheet(const char* caption, CWnd* parent);
  BOOL OnInitDialog() override;

  // The marker program's sheet holds the context-menu page alone.
  bool m_contextPageOnly = false;

 private:
  CFont m_font;
};

class CToolBarPage : public CPropertyPage {
  DECLARE_DYNAMIC(CToolBarPage)
 public:
  enum { IDD = 5653 };
  static constexpr int kCommandLabel = 1103, kLargeIcons = 1010, kReset = 1114;
  static constexpr int kPoolX = 65, kPoolY = 45, kPoolColumns = 16, kRowGap = 10;
  static constexpr int kMarkWidth = 6;
  static constexpr int kDragCursor = 166;
  static constexpr int kTextDuplicate = 81406, kTextReset = 81404, kTextResetAsk = 81405;

  explicit CToolBarPage(CToolBarHost& frame);
  ~CToolBarPage() override;

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLargeIcons();
  void OnResetLayout();

  // The drag by screen points, as the mouse handlers pass them on.
  void Press(CPoint screen);
  void Move(CPoint screen);
  void Release(CPoint screen);

  // The pool button position whose hit rectangle holds the client point, or -1.
  int PoolPositionAt(CPoint client) const;
  CRect PoolHitRect(int position) const;
  // The size of a pool button, (w, h) of the positions' rows.
  CSize PoolButtonSize() const;
  // Where a drop at the screen point goes on the bar: the index (-1: the end, off every
  // button) and the mark's rectangle (client coordinates of the bar; empty off them).
  static int InsertionIndex(CToolBar& bar, CPoint screen, CRect* mark);
  // The visible bar of the frame's list under the screen point, or null.
  CFrameToolBar* BarAt(CPoint screen) const;

  int16_t m_mode = kToolBarPattern;
  uint32_t m_largeIcons = 0;
  bool m_dragging = false;
  TBBUTTON m_dragged{};
  CFrameToolBar* m_sourceBar = nullptr;
  int m_sourceIndex = -1;
  CFrameToolBar* m_pool = nullptr;
  int m_poolCount = 0;

 private:
  // The pool's non-separator buttons: position p is the p-th of them.
  bool PoolButton(int position, TBBUTTON* out) const;
  void DrawMark(CFrameToolBar* bar, const CRect& mark);
  void EraseMark();
  void LayOut(CFrameToolBar* bar);
  void CloseEmptyBar(CFrameToolBar* bar);
  void MakeNewBar(CPoint screen);
  void TakeCapture();
  bool OnPage(HWND window) const;

  CToolBarHost& m_frame;
  CFrameToolBar* m_markBar = nullptr;
  CRect m_mark;
  bool m_moving = false;
  CPoint m_lastPoint;
  HCURSOR m_dragCursor = nullptr;
  CFont m_font;
  DECLARE_MESSAGE_MAP()
};
