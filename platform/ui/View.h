// Views: CView (routes commands to its document, paints through OnDraw, takes the
// active-view role in its frame) and CScrollView (a scrolled logical area).
#pragma once
#include "platform/ui/Doc.h"
#include "platform/ui/Wnd.h"

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CView();
  ~CView() override;
  CDocument* GetDocument() const { return m_pDocument; }
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) override;
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
  virtual void OnDraw(CDC* dc) = 0;
  virtual void OnPrepareDC(CDC* dc) { (void)dc; }
  virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated);
  virtual void OnActivateFrame(UINT state, CFrameWnd* frame) { (void)state; (void)frame; }
  void PostNcDestroy() override;

  CDocument* m_pDocument = nullptr;

  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnPaint();
  int OnMouseActivate(CWnd* top, UINT hitTest, UINT message);
  void OnSetFocus(CWnd* old);
  LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()
};

class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)
 public:
  // The logical size of the scrolled area (pixels), and the page and line steps.
  void SetScrollSizes(int mapMode, CSize total, CSize page = CSize(0, 0), CSize line = CSize(0, 0));
  CPoint GetScrollPosition() const { return m_pos; }
  CSize GetTotalSize() const { return m_total; }
  void ScrollToPosition(CPoint pt);
  // Where the view's device origin lies for the current scroll position.
  CPoint GetDeviceScrollPosition() const { return m_pos; }
  void OnPrepareDC(CDC* dc) override;

  void OnSize(UINT type, int cx, int cy);
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
  BOOL OnMouseWheel(UINT flags, short delta, CPoint p);

 protected:
  void OnScroll(bool vertical, UINT code, UINT pos);
  void Clamp();
  CSize m_total, m_page, m_line;
  CPoint m_pos;
  int m_nMapMode = 0;

  DECLARE_MESSAGE_MAP()
};

