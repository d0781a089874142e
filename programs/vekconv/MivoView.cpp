/*
 * Passes mouse, cursor and key messages to the current view tool or the frame, runs the view
 * commands and prints the pattern. Mouse handlers give the tool the event first and the CView base
 * after it; a tool that takes a right click or the cursor ends the handling there. Command
 * handlers either leave a tool current for later clicks or drop it and act at once. Printing
 * borrows the painter for one page, then gives back its device context and mapping.
 */
#include "programs/vekconv/MivoView.h"

#include <memory>

#include "pattern/PatternBounds.h"
#include "pattern/PatternData.h"
#include "platform/gdi/DC.h"
#include "platform/ui/Print.h"
#include "pattern/PieceTable.h"
#include "platform/ui/App.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Menu.h"
#include "programs/vekconv/ChildFrame.h"
#include "programs/vekconv/VekconvText.h"
#include "programs/vekconv/ViewTools.h"

namespace vekconv {

IMPLEMENT_DYNCREATE(CVekView, CShellView)

void CVekView::RefreshAfterImport() {
  CPatternData* pattern = GetPattern();
  CShellFrame* frame = GetShellFrame();
  // The fit below runs even when the pattern or the frame is missing; only the tabs are skipped.
  if (pattern != nullptr && frame != nullptr) frame->FillSizeTabs(pattern->GetPieceTable());
  FitToClient();
}

}  // namespace vekconv

// The run-time class names its base unqualified.
using vekconv::CVekView;

IMPLEMENT_DYNCREATE(CMivoView, CVekView)

BEGIN_MESSAGE_MAP(CMivoView, CVekView)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_RBUTTONDOWN()
  ON_WM_MBUTTONDOWN()
  ON_WM_MBUTTONUP()
  ON_WM_SETCURSOR()
  ON_WM_KEYDOWN()
  ON_COMMAND(vekconv::kCommandWholeView, OnWholeView)
  ON_COMMAND(vekconv::kCommandZoomIn, OnZoomIn)
  ON_COMMAND(vekconv::kCommandZoomOut, OnZoomOut)
  ON_COMMAND(vekconv::kCommandRefresh, OnRefresh)
  ON_COMMAND(vekconv::kCommandPrint, OnFilePrint)
END_MESSAGE_MAP()

namespace {

// Shared by all views of the program; null means no spy is called.
void (*g_contextMenuSpy)(HMENU) = nullptr;

}  // namespace

void CMivoView::SetContextMenuSpy(void (*spy)(HMENU)) { g_contextMenuSpy = spy; }

void CMivoView::OnLButtonDown(UINT flags, CPoint p) {
  // Without a tool a drag pans; the pan tool stays for the next drag.
  if (m_viewTool == nullptr) SetViewTool(std::make_unique<vekconv::CPanTool>(this, true));
  // A tool exists by now, so the press that made the pan tool also reaches it and starts the drag.
  ToolButtonDown(flags, p);
  CView::OnLButtonDown(flags, p);
}

void CMivoView::OnLButtonUp(UINT flags, CPoint p) {
  ToolButtonUp(flags, p);
  CView::OnLButtonUp(flags, p);
}

void CMivoView::OnMouseMove(UINT flags, CPoint p) {
  ToolMouseMove(flags, p);
  CView::OnMouseMove(flags, p);
}

void CMivoView::OnRButtonDown(UINT flags, CPoint p) {
  if (ToolRightButton(flags, p)) return;
  CMenu menu;
  if (menu.CreatePopupMenu()) {
    for (const auto& item : kContextItems) {
      if (item[0] == 0) menu.AppendMenu(MF_SEPARATOR);
      else menu.AppendMenu(MF_STRING, item[0], vekconv::Text(static_cast<int>(item[1])));
    }
    // TRUE makes 0 a position rather than a command id, so the first item, the refresh command, is
    // the default.
    menu.SetDefaultItem(0, TRUE);
    // Called once the menu is filled and before tracking blocks; the handle is destroyed below, so
    // a spy must not keep it.
    if (g_contextMenuSpy != nullptr) g_contextMenuSpy(menu.m_hMenu);
    // Tracking needs screen coordinates, while the base call at the end still needs the client
    // point, so a copy is converted.
    CPoint screen = p;
    ClientToScreen(&screen);
    // The chosen command goes to the main window, as a menu's would.
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
    menu.DestroyMenu();
  }
  CView::OnRButtonDown(flags, p);
}

void CMivoView::OnMButtonDown(UINT flags, CPoint p) {
  BeginMiddlePan(flags, p, true);
  CView::OnMButtonDown(flags, p);
}

void CMivoView::OnMButtonUp(UINT flags, CPoint p) {
  EndMiddlePan(flags, p);
  CView::OnMButtonUp(flags, p);
}

BOOL CMivoView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (ToolSetCursor(window, hitTest, message)) return TRUE;
  return CView::OnSetCursor(window, hitTest, message);
}

void CMivoView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if (key == VK_LEFT || key == VK_RIGHT) {
    // Sent rather than posted, so the frame has handled the arrow before CView sees the key.
    if (CWnd* frame = GetParentFrame()) frame->SendMessage(vekconv::WM_VIEW_ARROW, key, 0);
  }
  CView::OnKeyDown(key, repeat, flags);
}

void CMivoView::OnWholeView() {
  SetViewTool(nullptr);
  // The tool does its work as it is made.
  vekconv::CZoomAllTool tool(this);
}

void CMivoView::OnZoomIn() { SetViewTool(std::make_unique<vekconv::CZoomInTool>(this)); }

void CMivoView::OnZoomOut() {
  // The local tool is gone on return and none stays current, so the next left press pans.
  SetViewTool(nullptr);
  vekconv::CZoomOutTool tool(this);
}

void CMivoView::OnRefresh() {
  // A null rectangle means the whole client area.
  if (m_hWnd != nullptr) InvalidateRect(nullptr, TRUE);
}

namespace {

// The blank edge of the printed page, in printer pixels.
constexpr int kPageEdge = 60;

}  // namespace

void CMivoView::DrawPage(CDC& dc) {
  CPatternData* pattern = GetPattern();
  if (pattern == nullptr) return;
  // The painter's state is kept here because the page needs another device context and mapping.
  const DeviceRect keptDevice = m_painter.GetDeviceRect();
  const WorldRect keptWorld = m_painter.GetWorldWindow();
  CDC* keptDC = m_painter.GetDC();
  m_painter.AttachDC(&dc);
  m_painter.SetPattern(pattern, nullptr);
  CBoundBox box;
  GetPatternBounds(&box, pattern, 0, nullptr);
  const WorldRect window{box.xmin - kFitMargin, box.ymin - kFitMargin, box.xmax + kFitMargin, box.ymax + kFitMargin};
  // On a page of 2400 by 3200 pixels this gives 60, 60, 2340, 3140.
  const DeviceRect device{kPageEdge, kPageEdge, dc.GetDeviceCaps(HORZRES) - kPageEdge, dc.GetDeviceCaps(VERTRES) - kPageEdge};
  m_painter.SetMapping(0, &device, &window);
  pattern->DrawPieces(&m_painter, nullptr, 0, 0);
  // The painter must let go of the page's context, which PrintPattern deletes after the page.
  m_painter.AttachDC(keptDC);
  m_painter.RestoreMapping(keptDevice, keptWorld);
}

int CMivoView::PrintPattern() {
  if (GetPattern() == nullptr) return 1;
  CPrintDialog chooser(FALSE);
  // Asks the dialog to create the printer's device context; it then belongs to this method, which
  // deletes it below.
  chooser.m_pd.Flags |= PD_RETURNDC;
  if (chooser.DoModal() != IDOK) return 1;
  HDC handle = chooser.GetPrinterDC();
  CDC* dc = CDC::FromHandle(handle);
  if (dc == nullptr) return 2;
  bool ok = dc->StartDoc("Vekconv") > 0 && dc->StartPage() > 0;
  if (ok) {
    DrawPage(*dc);
    ok = dc->EndPage() > 0;
  }
  // EndDoc runs only after a finished page; an earlier failure goes to AbortDoc, and a failing
  // EndDoc also gives 2.
  if (ok) ok = dc->EndDoc() > 0;
  else dc->AbortDoc();
  DeleteDC(handle);
  return ok ? 0 : 2;
}
