// CSizingControlBar: a dockable bar of a size the user sets by dragging its inner
// edge (the edge facing the frame's middle). Docked at the top or bottom it spans
// the side and keeps its height; at the left or right it keeps its width; floating it
// keeps its own size. The three sizes go into the bar state.
#pragma once
#include "platform/ui/ControlBar.h"

class CSizingControlBar : public CControlBar {
  DECLARE_DYNAMIC(CSizingControlBar)
 public:
  CSizingControlBar();
  using CWnd::Create;
  // The bar with a window name, its first size (for every placement), a gripper or
  // not, its id and style (WS_ and CBRS_ bits).
  virtual BOOL Create(const char* windowName, CWnd* parent, CSize defaultSize, BOOL hasGripper, UINT id,
                      DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP);
  CSize CalcFixedLayout(BOOL stretch, BOOL horz) override;
  CSize CalcDynamicLayout(int length, DWORD mode) override;
  void GetStateSizes(CSize* horz, CSize* vert, CSize* floating) const override;
  void SetStateSizes(const CSize& horz, const CSize& vert, const CSize& floating) override;
  // The edge that resizes (client coordinates; empty when floating).
  CRect GetEdgeRect() const;

  CSize m_szHorz;   // docked top or bottom: its height counts
  CSize m_szVert;   // docked left or right: its width counts
  CSize m_szFloat;  // floating
  CSize m_szMin{32, 32};
  static constexpr int kEdgeWidth = 5;

  void OnLButtonDown(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnTimer(UINT_PTR id) { CWnd::OnTimer(id); }
  void OnCaptureChanged(CWnd* wnd);

 protected:
  BOOL HitDragArea(CPoint p) const override;
  BOOL m_bTracking = FALSE;
  CPoint m_ptTrack;
  CSize m_szTrackFrom;
  DECLARE_MESSAGE_MAP()
};
