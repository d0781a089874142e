// Control bars: the bar base (borders, gripper, idle command updates, the size it asks
// of its frame), the dock bars along the frame's four sides, the floating mini frame
// and the drag that moves a bar between them. The frame's side of docking (its
// EnableDocking, DockControlBar, FloatControlBar, ShowControlBar and the layout with
// bars) is in ControlBar.cpp as well.
//
// Layout: RecalcLayout sends WM_SIZEPARENT to the frame's children in creation order;
// each visible bar takes its strip off the remaining rectangle (status bar and dock
// bars first, as they are created first), and the pane (AFX_IDW_PANE_FIRST) gets what
// is left.
#pragma once
#include <memory>
#include <vector>

#include "platform/ui/Frame.h"
#include "platform/ui/Wnd.h"

// Bar styles (the CBRS_ values of the class library; callers store and combine them).
inline constexpr DWORD CBRS_FLOATING = 0x0001;
inline constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
inline constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
inline constexpr DWORD CBRS_BORDER_3D = 0x0080;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
inline constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;
inline constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
inline constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
inline constexpr DWORD CBRS_NOALIGN = 0;
inline constexpr DWORD CBRS_ALL = 0x0040FFFF;

// Control ids of the framework's bars.
inline constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
inline constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
inline constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
inline constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
inline constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;

// Private messages of the framework.
inline constexpr UINT WM_SIZEPARENT = 0x0361;        // lParam AFX_SIZEPARENTPARAMS*

// CalcDynamicLayout modes.
inline constexpr DWORD LM_STRETCH = 0x01;
inline constexpr DWORD LM_HORZ = 0x02;
inline constexpr DWORD LM_MRUWIDTH = 0x04;
inline constexpr DWORD LM_HORZDOCK = 0x08;
inline constexpr DWORD LM_VERTDOCK = 0x10;
inline constexpr DWORD LM_LENGTHY = 0x20;
inline constexpr DWORD LM_COMMIT = 0x40;

// The frame's idle flag asking for a layout (m_nIdleFlags).
inline constexpr int kIdleLayout = 0x08;

struct AFX_SIZEPARENTPARAMS {
  RECT rect;        // what is left of the frame's client area; each bar takes its strip off it
  SIZE sizeTotal;   // the room the bars took
  BOOL bStretch;    // bars stretch across the rectangle
  BOOL bMove;       // FALSE: only measure (reposQuery)
};

// Lays the children of `parent` whose ids lie in [first, last] (except `leftOver`),
// each through WM_SIZEPARENT, and moves the `leftOver` child over what remains.
// With `queryOnly` nothing moves and `out` receives the remaining rectangle.
void RepositionBars(CWnd* parent, UINT first, UINT last, UINT leftOver, BOOL queryOnly = FALSE,
                    LPRECT out = nullptr, LPCRECT within = nullptr);

class CDockBar;
class CMiniDockFrameWnd;

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 public:
  CControlBar();
  ~CControlBar() override;

  // Sizes: the fixed layout for docking (stretch: across the whole side), and the
  // dynamic one for floating or a given length (LM_ modes).
  virtual CSize CalcFixedLayout(BOOL stretch, BOOL horz);
  virtual CSize CalcDynamicLayout(int length, DWORD mode);
  // Updates the bar's commands from `target` (idle time); nothing for the base.
  virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);
  virtual BOOL IsDockBar() const { return FALSE; }
  // Bars made by the framework (dock bars) delete themselves with their window.
  void PostNcDestroy() override;
  // Paints the bar's inside (after background, borders and gripper).
  virtual void DoPaint(CDC* dc);
  // State the bar keeps beyond its place (sizes of a resizable bar) for the bar state.
  virtual void GetStateSizes(CSize* horz, CSize* vert, CSize* floating) const;
  virtual void SetStateSizes(const CSize& horz, const CSize& vert, const CSize& floating);

  void SetBarStyle(DWORD style);
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBorders(int left, int top, int right, int bottom);
  CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }
  // The sides the bar may dock on (CBRS_ALIGN_ bits; 0: none, it only floats or stays).
  void EnableDocking(DWORD style);
  DWORD GetDockStyle() const { return m_dwDockStyle; }
  BOOL IsFloating() const;
  BOOL IsHorz() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }
  // Shown (or about to be shown by a delayed show).
  BOOL IsVisible() const;
  CFrameWnd* GetDockingFrame() const { return m_pDockSite; }
  CDockBar* GetDockBar() const { return m_pDockBar; }
  // The rectangle inside the borders and the gripper (client coordinates).
  void CalcInsideRect(CRect& rect, BOOL horz) const;
  // A show or hide carried out at the next idle time (ShowControlBar with delay).
  void DelayShow(BOOL show);

  CFrameWnd* m_pDockSite = nullptr;
  CDockBar* m_pDockBar = nullptr;
  DWORD m_dwStyle = 0;
  DWORD m_dwDockStyle = 0;
  int m_nMRUWidth = 32767;  // the width a floating bar last had
  BOOL m_bAutoDelete = FALSE;
  int m_cxLeftBorder = 2, m_cxRightBorder = 2, m_cyTopBorder = 2, m_cyBottomBorder = 2;
  enum { kNoDelay = 0, kDelayShow = 1, kDelayHide = 2 };
  int m_nDelay = kNoDelay;
  // Where a floating bar was last (screen), kept for the bar state.
  CPoint m_ptFloat{-1, -1};

  // Width of the gripper of a docked bar with CBRS_GRIPPER, and of the bar edges.
  static constexpr int kGripper = 8;
  static constexpr int kEdge = 1;

  // ---- dragging (a drag starts on the gripper or an empty part of the bar)
  void StartDrag(CPoint screen);
  BOOL IsDragging() const { return m_bDragging; }
  // Where the bar would go if let go now (screen), shown as an outline of four thin
  // windows over everything; empty when no drag is under way.
  CRect GetDragRect() const { return m_rectDrag; }
  HWND m_hDragFrame[4] = {};

  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  void OnLButtonDblClk(UINT flags, CPoint p);
  void OnCaptureChanged(CWnd* wnd);
  LRESULT OnSizeParent(WPARAM, LPARAM lp);
  LRESULT OnIdleUpdateCmdUI(WPARAM wp, LPARAM);

 protected:
  // Creates the bar's window as a child of `parent` with the bar style taken apart
  // into window style (WS_) and bar style (CBRS_).
  BOOL CreateBar(const char* className, const char* name, DWORD style, CWnd* parent, UINT id);
  // Whether a press at the point (client) may start a drag; the base: anywhere.
  virtual BOOL HitDragArea(CPoint p) const;
  void DrawGripper(CDC* dc, const CRect& window);
  void DrawBorders(CDC* dc, CRect& rect);
  void EndDrag(CPoint screen, BOOL apply);
  // The side under a point (screen) that the bar may dock on, or null.
  CDockBar* DockBarAt(CPoint screen) const;
  void ShowDragFrame(CPoint screen);
  void HideDragFrame();
  CRect m_rectDrag;

  BOOL m_bDragging = FALSE;
  CPoint m_ptDragStart;
  CPoint m_ptDragOffset;  // the press point from the bar's top-left (screen units)

  DECLARE_MESSAGE_MAP()
};

// A side of the frame that holds docked bars in rows (left to right for top and
// bottom, top to bottom for left and right); a null entry ends a row. The floating
// mini frame holds one as well.
class CDockBar : public CControlBar {
  DECLARE_DYNAMIC(CDockBar)
 public:
  explicit CDockBar(BOOL floating = FALSE);
  using CWnd::Create;
  BOOL Create(CWnd* parent, DWORD style, UINT id);
  BOOL IsDockBar() const override { return TRUE; }
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  // Puts the bar in: at the end on a new row (rowHint < 0), or on row `rowHint` at
  // position `before` in it (-1: its end).
  void DockControlBar(CControlBar* bar, int rowHint = -1, int before = -1);
  // Puts the bar where a point (screen) says: the row under it, ordered by position
  // along the row; a point before the first row or after the last makes a new row.
  void DockControlBarAt(CControlBar* bar, CPoint screen);
  BOOL RemoveControlBar(CControlBar* bar);
  int GetDockedCount() const;
  int GetDockedVisibleCount() const;
  // The entries: bars and row ends (null), as the bar state keeps them.
  const std::vector<CControlBar*>& Bars() const { return m_arrBars; }
  void SetBars(std::vector<CControlBar*> bars);
  BOOL m_bFloating;
  std::vector<CControlBar*> m_arrBars;

  void OnPaint();
  LRESULT OnSizeParent(WPARAM, LPARAM lp);

 protected:
  BOOL HitDragArea(CPoint) const override { return FALSE; }
  // Lays the rows out from `origin` (client), each bar at its size; moves them when
  // `move`; returns the size taken.
  CSize LayoutRows(int length, BOOL move);
  DECLARE_MESSAGE_MAP()
};

// The frame a floating bar sits in: a small tool window with a caption strip of its
// own (windows here have no non-client area) over a floating dock bar.
class CMiniDockFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMiniDockFrameWnd)
 public:
  CMiniDockFrameWnd();
  using CFrameWnd::Create;
  virtual BOOL Create(CWnd* parent, DWORD barStyle);
  void RecalcLayout(BOOL notify = TRUE) override;
  CControlBar* GetBar() const;
  static constexpr int kCaption = 16;

  CDockBar m_wndDockBar{TRUE};

  // A close handler of a derived frame may destroy the window and then call this
  // class's close handling: the object stays until the close message is done.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnClose();
  void OnDestroy();
  void OnLButtonDown(UINT flags, CPoint p);
  void OnLButtonDblClk(UINT flags, CPoint p);
  DECLARE_MESSAGE_MAP()

 private:
  int m_nInClose = 0;
  BOOL m_bDeletePending = FALSE;
};

// The floating frame a bar sits in, or null.
CMiniDockFrameWnd* AfxBarMiniFrame(CControlBar* bar);
