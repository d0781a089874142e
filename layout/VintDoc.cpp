/*
 * Runs the plot layout window: the document routes saving, undo and redo, and the frame arranges
 * two views in a splitter and zooms the sheet. Creating the frame first makes the panes and links
 * the two views, then adds the scroll bars to the splitter. Each later layout or size change runs
 * the base class first and PlaceBars after it, which takes the room for the bars from the sheet
 * pane. Wheel messages reach WheelZoomAt through the frame, and an accepted step is executed as a
 * command in the view's history.
 */
#include "layout/VintDoc.h"

#include <algorithm>
#include <cmath>

#include "layout/BrowView.h"
#include "layout/VintView.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Window.h"
#include "shell/DocCommand.h"
#include "shell/ViewCommands.h"
#include "studio/StyleFile.h"

IMPLEMENT_DYNCREATE(CVintDoc, CVekDoc)
BEGIN_MESSAGE_MAP(CVintDoc, CVekDoc)
  ON_COMMAND(kCommandSave, CVintDoc::OnFileSave)
  ON_COMMAND(kCommandSaveAs, CVintDoc::OnFileSaveAs)
  ON_COMMAND(kCommandSaveToFolder, OnStyleSaveAs)
  ON_COMMAND(CVintDoc::kCommandUndo, OnEditUndo)
  ON_COMMAND(CVintDoc::kCommandRedo, OnEditRedo)
  ON_UPDATE_COMMAND_UI(CVintDoc::kCommandUndo, OnUpdateEditUndo)
  ON_UPDATE_COMMAND_UI(CVintDoc::kCommandRedo, OnUpdateEditRedo)
END_MESSAGE_MAP()

namespace {

// The length test comes first, so a shorter or empty path is simply no layout path; "plan.OUT" is
// one.
bool IsLayoutPath(const CString& path) {
  const int n = path.GetLength();
  return n >= 4 && path.Right(4).CompareNoCase(".out") == 0;
}

}  // namespace

// The document can have views of other kinds, so the cast picks the first sheet view and a null
// from GetView ends the search.
CVintView* CVintDoc::GetLayoutView() const {
  for (size_t i = 0; GetView(i) != nullptr; ++i)
    if (auto* view = dynamic_cast<CVintView*>(GetView(i))) return view;
  return nullptr;
}

void CVintDoc::OnFileSave() {
  const CString path = GetPathName();
  if (!IsLayoutPath(path)) {
    OnFileSaveAs();
    return;
  }
  // A failed write has said so itself.
  if (CVintView* view = GetLayoutView()) view->WriteLayoutFile(path);
}

void CVintDoc::OnFileSaveAs() {
  CStyleFile* style = GetStyle();
  if (style == nullptr) return;
  // The dialog starts from the style's own path, not the document's.
  const CString initial = style->GetPath();
  CFileDialog dialog(FALSE, "pac", initial, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     "OUT Files(*.out)|*.out|PAC Files(*.pac)|*.pac||");
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  if (path.IsEmpty()) return;
  if (IsLayoutPath(path)) {
    CVintView* view = GetLayoutView();
    if (view == nullptr) return;
    view->WriteLayoutFile(path);
  } else {
    // Every extension but ".out" ends up here, even "plan.txt", and is written as a pattern file.
    // A refused overwrite or a failed write returns before the document takes the new path.
    if (!ConfirmOverwrite(path) || !WriteStyle(path)) return;
  }
  TakeSavedPath(path);
}

void CVintDoc::OnEditUndo() { GetCommandHistory().Undo(1); }
void CVintDoc::OnEditRedo() { GetCommandHistory().Redo(1); }
void CVintDoc::OnUpdateEditUndo(CCmdUI* ui) { ui->Enable(GetCommandHistory().GetUndoCount() > 0); }
void CVintDoc::OnUpdateEditRedo(CCmdUI* ui) { ui->Enable(GetCommandHistory().GetRedoCount() > 0); }

// ---- splitter

IMPLEMENT_DYNAMIC(CVintSplitter, CSplitterWnd)
BEGIN_MESSAGE_MAP(CVintSplitter, CSplitterWnd)
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

void CVintSplitter::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (auto* frame = dynamic_cast<CVintFrame*>(GetParent())) frame->OnHScroll(code, pos, bar);
}

void CVintSplitter::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (auto* frame = dynamic_cast<CVintFrame*>(GetParent())) frame->OnVScroll(code, pos, bar);
}

BOOL CVintSplitter::OnMouseWheel(UINT flags, short delta, CPoint p) {
  auto* frame = dynamic_cast<CVintFrame*>(GetParent());
  return frame != nullptr ? frame->OnMouseWheel(flags, delta, p) : FALSE;
}

// ---- frame

IMPLEMENT_DYNCREATE(CVintFrame, CVekFrame)
BEGIN_MESSAGE_MAP(CVintFrame, CVekFrame)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

BOOL CVintFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  // Row 0 is the strip and row 1 the sheet; GetBrowseView and GetLayoutView fetch the panes by
  // these positions.
  if (!m_splitter.CreateStatic(this, 2, 1)) return FALSE;
  if (!m_splitter.CreateView(0, 0, RUNTIME_CLASS(CBrowView), CSize(0, kBrowseHeight), context)) return FALSE;
  if (!m_splitter.CreateView(1, 0, RUNTIME_CLASS(CVintView), CSize(0, 0), context)) return FALSE;
  CVintView* view = GetLayoutView();
  CBrowView* browse = GetBrowseView();
  if (view == nullptr || browse == nullptr) return FALSE;
  // Each view gets a pointer to the other, so both panes have to exist by now.
  view->SetBrowView(browse);
  browse->SetLayoutView(view);
  // PlaceBars does nothing while the frame has no active view, so this also lets the bars be
  // placed.
  SetActiveView(view);
  return TRUE;
}

CVintView* CVintFrame::GetLayoutView() const {
  // Before the splitter has a window there are no panes to ask for; the null makes an early
  // PlaceBars return without effect.
  return m_splitter.GetSafeHwnd() != nullptr ? dynamic_cast<CVintView*>(m_splitter.GetPane(1, 0)) : nullptr;
}

CBrowView* CVintFrame::GetBrowseView() const {
  return m_splitter.GetSafeHwnd() != nullptr ? dynamic_cast<CBrowView*>(m_splitter.GetPane(0, 0)) : nullptr;
}

int CVintFrame::OnCreate(LPCREATESTRUCT cs) {
  // The module frames' own bars and tabs are not made: the bars sit on the splitter.
  if (CMDIChildWnd::OnCreate(cs) == -1) return -1;
  // A provisional rectangle, replaced by PlaceBars below. The bars are children of the splitter,
  // which the base OnCreate has to create first through OnCreateClient.
  const CRect start(50, 50, 100, 100);
  if (!m_horzBar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, start, &m_splitter, kIdHorzBar)) return -1;
  if (!m_vertBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, start, &m_splitter, kIdVertBar)) return -1;
  if (!m_corner.Create("", WS_CHILD | WS_VISIBLE, start, &m_splitter, kIdCorner)) return -1;
  for (CScrollBar* bar : {&m_horzBar, &m_vertBar}) {
    bar->SetScrollRange(0, kInitialRange, FALSE);
    bar->SetScrollPos(500, FALSE);
  }
  CRect client;
  GetClientRect(&client);
  PlaceBars(client.Width(), client.Height());
  return 0;
}

// The base layout sizes the panes without regard to the bars, so the bars' room must be cut out
// again afterwards.
void CVintFrame::RecalcLayout(BOOL notify) {
  CMDIChildWnd::RecalcLayout(notify);
  CRect client;
  GetClientRect(&client);
  PlaceBars(client.Width(), client.Height());
}

void CVintFrame::OnSize(UINT type, int cx, int cy) {
  CMDIChildWnd::OnSize(type, cx, cy);
  PlaceBars(cx, cy);
}

void CVintFrame::PlaceBars(int width, int height) {
  CVintView* view = GetLayoutView();
  if (view == nullptr || view->GetSafeHwnd() == nullptr || GetActiveView() == nullptr) return;
  // In a client of 800 by 600 with the pane at (0, 64), cx is 798 and cy 598. The view becomes 781
  // by 517, the horizontal bar lies at y 581, the vertical one at x 781, and the corner fills the
  // square where they meet.
  const int cx = width - 2, cy = height - 2;
  CRect pane;
  view->GetWindowRect(&pane);
  ScreenToClient(&pane);
  const int left = pane.left, top = pane.top;
  // The sizes are held at 0 because a very small frame would make them negative. Positions are in
  // the frame's client coordinates, which suit the splitter's children as long as the splitter
  // starts at the frame's client origin.
  view->MoveWindow(left, top, std::max(0, cx - left - kBar), std::max(0, cy - top - kBar));
  if (m_horzBar.GetSafeHwnd() != nullptr) m_horzBar.MoveWindow(left, cy - kBar, std::max(0, cx - kBar - left), kBar);
  if (m_vertBar.GetSafeHwnd() != nullptr) m_vertBar.MoveWindow(cx - kBar, top, kBar, std::max(0, cy - kBar - top));
  if (m_corner.GetSafeHwnd() != nullptr) m_corner.MoveWindow(cx - kBar, cy - kBar, kBar, kBar);
}

BOOL CVintFrame::OnMouseWheel(UINT flags, short delta, CPoint p) {
  // Turning the wheel while the middle button pans does nothing.
  if ((flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL)) == MK_MBUTTON) return FALSE;
  CVintView* view = GetLayoutView();
  if (view == nullptr) return FALSE;
  // Wheel messages give the pointer in screen coordinates, while WheelZoomAt expects the view's
  // own.
  CPoint cursor = p;
  view->ScreenToClient(&cursor);
  return WheelZoomAt(delta, cursor);
}

BOOL CVintFrame::WheelZoomAt(short delta, CPoint cursor) {
  CVintView* view = GetLayoutView();
  if (view == nullptr) return FALSE;
  CRect client;
  view->GetClientRect(&client);
  const int w = client.Width(), h = client.Height();
  if (w <= 0 || h <= 0) return FALSE;
  // One wheel notch is 120, so d is 60. In a pane 600 wide the factor is then 1 - 120/600 = 0.8
  // zooming in and 1.2 zooming out.
  const auto d = static_cast<int16_t>(delta / 2);
  float wx = 0, wy = 0;
  CDevicePainter& painter = view->GetPainter();
  painter.ViewToWorld(cursor.x, cursor.y, &wx, &wy);
  const WorldRect& window = painter.GetWorldWindow();
  const float width = window.x1 - window.x0, height = window.y1 - window.y0;
  // Both extents are divisors in the next step.
  if (width == 0 || height == 0) return FALSE;
  const float fx = (wx - window.x0) / width, fy = (wy - window.y0) / height;
  // W' = W - 2|W|d/w, as a factor of W: a step of more than half the pane's width
  // would make it zero or negative and turn the view over.
  const float factor = std::max(1.0f - 2.0f * static_cast<float>(d) / static_cast<float>(w), kMinWheelFactor);
  const float newWidth = width * factor;
  // The height follows from the pane's proportions, not from the old window, which keeps the scale
  // equal on both axes.
  const float newHeight = static_cast<float>(h) * newWidth / static_cast<float>(w);
  CBoundBox next;
  // Keeps the world point under the pointer in place. For a window from 0 to 200 with the pointer
  // at 50, fx is 0.25; a factor of 0.8 gives a width of 160 and a window from 10 to 170, where 50
  // is again a quarter of the way.
  next.xmin = wx - newWidth * fx;
  next.xmax = next.xmin + newWidth;
  next.ymin = wy - newHeight * fy;
  next.ymax = next.ymin + newHeight;
  // The pixels the whole sheet length would take at the new zoom: a sheet of 500 in a pane 800
  // wide showing 250 spans 1600. Each limit is tested only in its own direction, so a view already
  // at or past one can still zoom back.
  const double spanned = std::trunc(static_cast<double>(view->GetSheetLength()) * w / std::fabs(newWidth));
  if (d > 0 && (spanned > static_cast<double>(kMaxPatternPixels) || std::fabs(newWidth) < 0.001f)) return FALSE;
  if (d < 0 && spanned < static_cast<double>(kMinPatternPixels)) return FALSE;
  CDocCommandHistory* history = view->GetHistory();
  if (history == nullptr) return FALSE;
  // All refusals come before this point, so a refused step leaves no command in the history.
  auto* command = new CViewWheelCommand(kViewCommandWheel, "Wheel", view, next);
  command->SetZoomIn(d > 0 ? 1 : 0);
  history->Execute(command, 0);
  return TRUE;
}
