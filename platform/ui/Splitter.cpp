/*
 * Divides a window into a grid of child panes and lets the mouse move the bars between them. Rows
 * and columns carry an ideal, a minimum and a current size; RecalcLayout derives the current sizes
 * from the ideals and the client area, then moves the panes. Painting and hit testing read those
 * current sizes, so a changed ideal shows after the next RecalcLayout. A drag runs from
 * OnLButtonDown to OnLButtonUp, which writes new ideals or, in a dynamic splitter, removes a row
 * or column. Panes are looked up by control id, so renumbering a child moves it in the grid.
 */
#include "platform/ui/Splitter.h"

#include <algorithm>

#include "platform/gdi/GdiObject.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() = default;

CSplitterWnd::~CSplitterWnd() {
  // Destroyed here, while the row and column vectors still exist for handlers that run during
  // destruction.
  if (m_hWnd) DestroyWindow();
}

BOOL CSplitterWnd::CreateCommon(CWnd* parent, int maxRows, int maxCols, DWORD style, UINT id) {
  // Sixteen is the limit because IdFromRowCol steps 16 ids per row: a column 16 would share its id
  // with column 0 of the next row.
  if (!parent || maxRows < 1 || maxCols < 1 || maxRows > 16 || maxCols > 16) return FALSE;
  m_nMaxRows = maxRows;
  m_nMaxCols = maxCols;
  // Sized for the maximum up front; just the first m_nRows and m_nCols entries are in use, so a
  // split needs no resizing.
  m_rows.assign(static_cast<size_t>(maxRows), Info{});
  m_cols.assign(static_cast<size_t>(maxCols), Info{});
  const char* cls = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, IDC_ARROW), 0xFFFFFFFF);
  return CWnd::CreateEx(0, cls, nullptr, style | WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, parent->m_hWnd, id);
}

BOOL CSplitterWnd::CreateStatic(CWnd* parent, int rows, int cols, DWORD style, UINT id) {
  // The counts are set after the window exists. On a new splitter they are still 0 while it is
  // created, and RecalcLayout returns early for a size message that arrives then.
  if (!CreateCommon(parent, rows, cols, style, id)) return FALSE;
  m_nRows = rows;
  m_nCols = cols;
  return TRUE;
}

BOOL CSplitterWnd::Create(CWnd* parent, int maxRows, int maxCols, SIZE minPane, CCreateContext* context, DWORD style,
                          UINT id) {
  // A dynamic splitter has at most two rows and two columns, which SplitRow, SplitColumn and the
  // delete functions rely on when they set the counts to 2 or 1.
  if (!context || !context->m_pNewViewClass || maxRows > 2 || maxCols > 2) return FALSE;
  if (!CreateCommon(parent, maxRows, maxCols, style, id)) return FALSE;
  m_bDynamic = TRUE;
  m_minPane = minPane;
  m_pDynamicViewClass = context->m_pNewViewClass;
  m_pContext = context;
  m_nRows = m_nCols = 1;
  for (Info& i : m_rows) i.min = minPane.cy;
  for (Info& i : m_cols) i.min = minPane.cx;
  return CreateView(0, 0, m_pDynamicViewClass, CSize(0, 0), context);
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* viewClass, SIZE initial, CCreateContext* context) {
  // An occupied cell is refused, since a second child with the same id would make GetPane
  // ambiguous.
  if (row < 0 || col < 0 || row >= m_nRows || col >= m_nCols || GetPane(row, col)) return FALSE;
  CObject* o = AfxCreateObject(viewClass);
  auto* view = dynamic_cast<CWnd*>(o);
  if (!view) {
    delete o;
    return FALSE;
  }
  // The ideal sizes belong to the whole row and column, so when several panes are made in one row,
  // the last call's height wins.
  m_rows[static_cast<size_t>(row)].ideal = initial.cy;
  m_cols[static_cast<size_t>(col)].ideal = initial.cx;
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, initial.cx, initial.cy), this,
                    static_cast<UINT>(IdFromRowCol(row, col)), context)) {
    return FALSE;  // a view whose window failed deleted itself
  }
  RecalcLayout();
  return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
  return CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IdFromRowCol(row, col)));
}

BOOL CSplitterWnd::IsChildPane(CWnd* wnd, int* row, int* col) const {
  if (!wnd || ::GetParent(wnd->m_hWnd) != m_hWnd) return FALSE;
  // Reverses IdFromRowCol: an offset of 18 is row 1, column 2. Children with ids outside the
  // current grid are not panes.
  int id = wnd->GetDlgCtrlID() - static_cast<int>(AFX_IDW_PANE_FIRST);
  if (id < 0 || id / 16 >= m_nRows || id % 16 >= m_nCols) return FALSE;
  if (row) *row = id / 16;
  if (col) *col = id % 16;
  return TRUE;
}

void CSplitterWnd::SetRowInfo(int row, int ideal, int min) {
  if (row < 0 || row >= m_nMaxRows) return;
  m_rows[static_cast<size_t>(row)].ideal = std::max(0, ideal);
  m_rows[static_cast<size_t>(row)].min = std::max(0, min);
}

void CSplitterWnd::SetColumnInfo(int col, int ideal, int min) {
  if (col < 0 || col >= m_nMaxCols) return;
  m_cols[static_cast<size_t>(col)].ideal = std::max(0, ideal);
  m_cols[static_cast<size_t>(col)].min = std::max(0, min);
}

void CSplitterWnd::GetRowInfo(int row, int& current, int& min) const {
  current = min = 0;
  if (row < 0 || row >= m_nRows) return;
  current = m_rows[static_cast<size_t>(row)].current;
  min = m_rows[static_cast<size_t>(row)].min;
}

void CSplitterWnd::GetColumnInfo(int col, int& current, int& min) const {
  current = min = 0;
  if (col < 0 || col >= m_nCols) return;
  current = m_cols[static_cast<size_t>(col)].current;
  min = m_cols[static_cast<size_t>(col)].min;
}

void CSplitterWnd::Lay(std::vector<Info>& infos, int total) {
  int n = static_cast<int>(infos.size());
  // The bars' thickness comes off first. With a total of 300 and two panes of ideal 100, 294
  // remains: the first gets 100 and the last 194. With three such panes in 180, 168 remains and
  // they get 100, 68 and 0. Minimums play no part here.
  int left = std::max(0, total - (n - 1) * kSplitter);
  // Each pane its ideal size while there is room; the last one what remains.
  for (int i = 0; i < n; ++i) {
    Info& info = infos[static_cast<size_t>(i)];
    info.current = (i == n - 1) ? left : std::min(info.ideal, left);
    left -= info.current;
  }
}

void CSplitterWnd::RecalcLayout() {
  if (!m_hWnd || m_nRows < 1 || m_nCols < 1) return;
  CRect client;
  GetClientRect(&client);
  // Lay gives the rest to the last entry it sees, so it must get just the rows and columns in use;
  // a spare entry from the maximum would swallow the space.
  std::vector<Info> rows(m_rows.begin(), m_rows.begin() + m_nRows);
  std::vector<Info> cols(m_cols.begin(), m_cols.begin() + m_nCols);
  Lay(rows, client.Height());
  Lay(cols, client.Width());
  for (int r = 0; r < m_nRows; ++r) m_rows[static_cast<size_t>(r)].current = rows[static_cast<size_t>(r)].current;
  for (int c = 0; c < m_nCols; ++c) m_cols[static_cast<size_t>(c)].current = cols[static_cast<size_t>(c)].current;
  int y = 0;
  for (int r = 0; r < m_nRows; ++r) {
    int x = 0;
    int h = rows[static_cast<size_t>(r)].current;
    for (int c = 0; c < m_nCols; ++c) {
      int w = cols[static_cast<size_t>(c)].current;
      // A cell without a pane still takes up its width, so the panes after it stay in their
      // columns.
      if (CWnd* pane = GetPane(r, c)) pane->MoveWindow(x, y, w, h);
      x += w + kSplitter;
    }
    y += h + kSplitter;
  }
  Invalidate();
}

void CSplitterWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  RecalcLayout();
}

void CSplitterWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  // The bars: raised strips between the panes.
  int y = 0;
  // There is one bar fewer than there are rows, and a single row draws none.
  for (int r = 0; r + 1 < m_nRows; ++r) {
    y += m_rows[static_cast<size_t>(r)].current;
    CRect bar(0, y, client.right, y + kSplitter);
    dc.FillSolidRect(&bar, face);
    dc.Draw3dRect(&bar, light, shadow);
    y += kSplitter;
  }
  int x = 0;
  for (int c = 0; c + 1 < m_nCols; ++c) {
    x += m_cols[static_cast<size_t>(c)].current;
    CRect bar(x, 0, x + kSplitter, client.bottom);
    dc.FillSolidRect(&bar, face);
    dc.Draw3dRect(&bar, light, shadow);
    x += kSplitter;
  }
}

// Rows are tested first, so where two bars cross the row bar is taken. With a first row 100 high,
// y from 100 to 105 returns 1. At most 15 row bars exist, so their codes stay clear of the column
// codes that start at 100.
int CSplitterWnd::HitBar(CPoint p) const {
  int y = 0;
  for (int r = 0; r + 1 < m_nRows; ++r) {
    y += m_rows[static_cast<size_t>(r)].current;
    if (p.y >= y && p.y < y + kSplitter) return 1 + r;
    y += kSplitter;
  }
  int x = 0;
  for (int c = 0; c + 1 < m_nCols; ++c) {
    x += m_cols[static_cast<size_t>(c)].current;
    if (p.x >= x && p.x < x + kSplitter) return 100 + c;
    x += kSplitter;
  }
  return 0;
}

void CSplitterWnd::OnLButtonDown(UINT flags, CPoint p) {
  int bar = HitBar(p);
  if (!bar) {
    CWnd::OnLButtonDown(flags, p);
    return;
  }
  m_tracking = bar;
  m_trackStart = p;
  m_trackFrom = bar >= 100 ? m_cols[static_cast<size_t>(bar - 100)].current : m_rows[static_cast<size_t>(bar - 1)].current;
  SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT flags, CPoint p) {
  if (m_tracking) {
    ::SetCursor(LoadCursor(nullptr, m_tracking >= 100 ? IDC_SIZEWE : IDC_SIZENS));
    return;
  }
  int bar = HitBar(p);
  if (bar) ::SetCursor(LoadCursor(nullptr, bar >= 100 ? IDC_SIZEWE : IDC_SIZENS));
  CWnd::OnMouseMove(flags, p);
}

void CSplitterWnd::OnCaptureChanged(CWnd* wnd) {
  if (wnd != this) m_tracking = 0;
  CWnd::OnCaptureChanged(wnd);
}

void CSplitterWnd::OnLButtonUp(UINT flags, CPoint p) {
  if (!m_tracking) {
    CWnd::OnLButtonUp(flags, p);
    return;
  }
  // Copied before it is cleared, as the rest of the function needs the bar's code; cleared before
  // ReleaseCapture, which leads to OnCaptureChanged.
  int bar = m_tracking;
  m_tracking = 0;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  bool column = bar >= 100;
  int index = column ? bar - 100 : bar - 1;
  std::vector<Info>& infos = column ? m_cols : m_rows;
  int count = column ? m_nCols : m_nRows;
  int delta = column ? p.x - m_trackStart.x : p.y - m_trackStart.y;
  // The pane before the bar and the one after share what the two had.
  int both = infos[static_cast<size_t>(index)].current + kSplitter + infos[static_cast<size_t>(index + 1)].current;
  // The bar's thickness is in `both` and comes off again. Sizes of 100 and 194 give 300; dragging
  // by 20 makes them 120 and 174. The upper bound is the sum of two sizes and so cannot fall below
  // 0.
  int before = std::clamp(m_trackFrom + delta, 0, both - kSplitter);
  int after = both - kSplitter - before;
  if (m_bDynamic && count == 2) {
    // Dragged (almost) shut: a dynamic splitter joins the two panes.
    if (before < infos[0].min) {
      column ? DeleteColumn(0) : DeleteRow(0);
      return;
    }
    // When the second pane is the one squeezed, it goes and the first takes the whole length.
    if (after < infos[1].min) {
      column ? DeleteColumn(1) : DeleteRow(1);
      return;
    }
  } else {
    // Without a join, the pane before the bar is held at its minimum.
    before = std::max(before, infos[static_cast<size_t>(index)].min);
  }
  infos[static_cast<size_t>(index)].ideal = before;
  // The pane after keeps its size unless it is the last, which takes the rest anyway.
  if (index + 1 < count - 1) infos[static_cast<size_t>(index + 1)].ideal = both - kSplitter - before;
  RecalcLayout();
}

BOOL CSplitterWnd::SplitRow(int before) {
  if (!m_bDynamic || m_nRows >= m_nMaxRows) return FALSE;
  // Set before the panes are made, because CreateView lays out the splitter after each one.
  m_rows[0].ideal = before;
  // The count goes up first: CreateView refuses a row outside the current count.
  m_nRows = 2;
  for (int c = 0; c < m_nCols; ++c) {
    // CreateView overwrites the column's ideal width, so the present value is passed in to
    // survive.
    if (!CreateView(1, c, m_pDynamicViewClass, CSize(m_cols[static_cast<size_t>(c)].ideal, 0), m_pContext)) {
      m_nRows = 1;
      return FALSE;
    }
  }
  m_rows[0].ideal = before;
  RecalcLayout();
  return TRUE;
}

BOOL CSplitterWnd::SplitColumn(int before) {
  if (!m_bDynamic || m_nCols >= m_nMaxCols) return FALSE;
  m_nCols = 2;
  for (int r = 0; r < m_nRows; ++r) {
    // The row's own ideal height is passed for the same reason; the new column gets ideal 0, which
    // does not matter as the last column takes what remains.
    if (!CreateView(r, 1, m_pDynamicViewClass, CSize(0, m_rows[static_cast<size_t>(r)].ideal), m_pContext)) {
      m_nCols = 1;
      return FALSE;
    }
  }
  // Set once all the panes exist, so a failed split leaves the first column's ideal as it was.
  m_cols[0].ideal = before;
  RecalcLayout();
  return TRUE;
}

void CSplitterWnd::DeleteRow(int row) {
  if (!m_bDynamic || m_nRows < 2 || row < 0 || row >= m_nRows) return;
  for (int c = 0; c < m_nCols; ++c) {
    // The old pane must be gone before its neighbour takes over the id; otherwise two children
    // would share it for a while.
    if (CWnd* pane = GetPane(row, c)) pane->DestroyWindow();
    // The pane below moves up into the row's place.
    if (row == 0) {
      if (CWnd* below = GetPane(1, c)) below->SetDlgCtrlID(IdFromRowCol(0, c));
    }
  }
  m_nRows = 1;
  // The surviving row is now the last one and fills the height, whatever ideal size entry 0 still
  // holds.
  RecalcLayout();
}

void CSplitterWnd::DeleteColumn(int col) {
  if (!m_bDynamic || m_nCols < 2 || col < 0 || col >= m_nCols) return;
  for (int r = 0; r < m_nRows; ++r) {
    if (CWnd* pane = GetPane(r, col)) pane->DestroyWindow();
    // Removing column 1 needs no renumbering, since column 0 already has the right ids.
    if (col == 0) {
      if (CWnd* right = GetPane(r, 1)) right->SetDlgCtrlID(IdFromRowCol(r, 0));
    }
  }
  m_nCols = 1;
  RecalcLayout();
}
