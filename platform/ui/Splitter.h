// CSplitterWnd: panes in rows and columns with a bar between them that the mouse
// drags. Static splitters have their panes made once (CreateStatic, then CreateView
// per pane); dynamic ones start with one pane and split into two rows or columns
// (SplitRow, SplitColumn) making the new panes' views of the first pane's class, and
// join again when a bar is dragged to the edge. Panes are the splitter's children with
// the ids IdFromRowCol; WM_SIZE lays them out again.
#pragma once
#include <vector>

#include "platform/ui/Frame.h"

class CSplitterWnd : public CWnd {
  DECLARE_DYNAMIC(CSplitterWnd)
 public:
  CSplitterWnd();
  ~CSplitterWnd() override;
  using CWnd::Create;

  BOOL CreateStatic(CWnd* parent, int rows, int cols, DWORD style = WS_CHILD | WS_VISIBLE,
                    UINT id = AFX_IDW_PANE_FIRST);
  // Dynamic: up to maxRows x maxCols (1 or 2 each); the first pane is a view of the
  // context's class; new panes are of the same class.
  BOOL Create(CWnd* parent, int maxRows, int maxCols, SIZE minPane, CCreateContext* context,
              DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_PANE_FIRST);
  // Makes the pane's view (a CWnd class made by AfxCreateObject) of the given size.
  virtual BOOL CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initial, CCreateContext* context);
  CWnd* GetPane(int row, int col) const;
  int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * 16 + col; }
  BOOL IsChildPane(CWnd* wnd, int* row, int* col) const;
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  void SetRowInfo(int row, int ideal, int min);
  void SetColumnInfo(int col, int ideal, int min);
  void GetRowInfo(int row, int& current, int& min) const;
  void GetColumnInfo(int col, int& current, int& min) const;
  virtual void RecalcLayout();
  // Dynamic splitters: a second row or column with the first at `before` pixels.
  virtual BOOL SplitRow(int before);
  virtual BOOL SplitColumn(int before);
  virtual void DeleteRow(int row);
  virtual void DeleteColumn(int col);

  // The bar between panes: its thickness.
  static constexpr int kSplitter = 6;

  void OnSize(UINT type, int cx, int cy);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  void OnLButtonDown(UINT flags, CPoint p);
  void OnMouseMove(UINT flags, CPoint p);
  void OnLButtonUp(UINT flags, CPoint p);
  void OnCaptureChanged(CWnd* wnd);

 protected:
  struct Info {
    int ideal = 0;
    int min = 0;
    int current = 0;
  };
  BOOL CreateCommon(CWnd* parent, int maxRows, int maxCols, DWORD style, UINT id);
  // The bar under a point: 0 none, 1 + row for a row bar (below that row), 100 + col
  // for a column bar.
  int HitBar(CPoint p) const;
  void Lay(std::vector<Info>& infos, int total);
  int m_nMaxRows = 1, m_nMaxCols = 1;
  int m_nRows = 0, m_nCols = 0;
  BOOL m_bDynamic = FALSE;
  std::vector<Info> m_rows, m_cols;
  const CRuntimeClass* m_pDynamicViewClass = nullptr;
  CCreateContext* m_pContext = nullptr;
  CSize m_minPane{10, 10};
  int m_tracking = 0;  // the bar being dragged (HitBar's code)
  int m_trackFrom = 0;  // its position when the drag started
  CPoint m_trackStart;

  DECLARE_MESSAGE_MAP()
};
