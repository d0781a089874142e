// CShellFrame: the child frame base of a program's module windows. Around the view it
// puts a row of piece tabs with its three buttons and gripper, two scroll bars and a
// corner box, and turns scroll gestures and the mouse wheel into view commands run
// through the document's history.
#pragma once
#include <cstdint>

#include "base/BoundBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Frame.h"
#include "shell/SizeTabStrip.h"

class CPatternData;
class CPieceTable;
class CShellView;

class CShellFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CShellFrame)

 public:
  // Control ids of the frame's children.
  static constexpr UINT kIdHorzBar = 37120;
  static constexpr UINT kIdVertBar = 37121;
  static constexpr UINT kIdCorner = 37122;
  static constexpr UINT kIdTabLeft = 37123;
  static constexpr UINT kIdTabAll = 37124;
  static constexpr UINT kIdTabRight = 37125;
  static constexpr UINT kIdTabStrip = 37126;
  static constexpr UINT kIdSplitter = 37127;
  // The thickness of the bars and of the tab row.
  static constexpr int kBarSize = 16;
  // The bars' range and position until the view's first fit sets them.
  static constexpr int kInitialRange = 1500;
  // The piece that never takes a tab after a click.
  static constexpr int32_t kHiddenPieceId = 999;
  // The frame's switch that turns the wheel zoom off.
  static constexpr UINT kCommandWheelOff = 12114;
  // Zooming in stops before the whole pattern would span more pixels than this.
  static constexpr int64_t kMaxPatternPixels = 2147482647;
  // Zooming out stops when it would span fewer.
  static constexpr int64_t kMinPatternPixels = 50;

  CShellFrame();
  ~CShellFrame() override;

  // Every tab marked shown, the pieces shown to match, and the view redrawn.
  void SelectAllTabs();
  // The tabs made again from the pieces: one per checked piece, selected and shown,
  // the current one marked; unchecked pieces hidden.
  void FillSizeTabs(CPieceTable& pieces);
  // The wheel as the status-bar input edit passes it on (point in screen
  // coordinates, as the wheel message carries it).
  BOOL ForwardMouseWheel(UINT flags, short delta, int x, int y);

  CScrollBar& GetHorzBar() { return m_horzBar; }
  CScrollBar& GetVertBar() { return m_vertBar; }
  CSizeTabStrip& GetTabStrip() { return m_tabStrip; }
  // The active view when it is a shell view.
  CShellView* GetShellView() const;

  // The view and the bottom row around it, after the frame's own layout.
  void RecalcLayout(BOOL notify = TRUE) override;

  // ---- message handlers
  int OnCreate(LPCREATESTRUCT cs);
  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint p);
  LRESULT OnSizeTab(WPARAM wp, LPARAM lp);
  LRESULT OnBarButton(WPARAM wp, LPARAM lp);

  int32_t m_initialHorz = 500;
  int32_t m_initialVert = 500;
  CBarButton m_tabLeft;
  CBarButton m_tabRight;
  CBarButton m_tabAll;
  CSizeTabStrip m_tabStrip;
  CPaneSplitterBar m_splitter;
  CScrollBar m_vertBar;
  CScrollBar m_horzBar;
  CStatic m_corner;
  uint8_t m_scrolling = 0;    // 1 from the first message of a gesture to its end
  int32_t m_scrollMode = -1;  // -1 line and page moves, 5 once the thumb was dragged
  int32_t m_scrollDelta = 0;  // the pending move in pixels
  int32_t m_scrollStart = 0;  // the bar's position when the gesture began
  CBoundBox m_startWindow;    // the view's world window when it began

 protected:
  // ---- what a program's subclass adds
  // After the frame laid out its children for a new size.
  virtual void AfterResize() {}
  // Whether the program's switch that turns the wheel zoom off is on.
  virtual bool IsWheelZoomOff() const { return false; }
  // After the tabs' shown marks went onto the pattern's pieces and the view was
  // asked to redraw.
  virtual void AfterTabMarks(CPatternData& pattern) { (void)pattern; }
  // After the shown marks changed: the pieces shown as the tabs say, then what the
  // subclass makes follow (AfterTabMarks). allTabs: piece 999 is treated like any
  // other.
  void ApplyTabMarks(bool allTabs);

 private:
  void OnScroll(int direction, UINT code, UINT pos);
  void LayoutChildren(int cx, int cy);
  // The wheel's zoom step; the point in client coordinates of the view.
  BOOL WheelZoom(CShellView& view, short delta, CPoint cursor);

  DECLARE_MESSAGE_MAP()
};
