/*
 * Gives a file dialog a preview window that leaves its drawing to a function set by the owner.
 * PlacePreviewBox lays out the box, the window and the text, and PaintPatternPreview is a drawing
 * routine such a function can call. That routine borrows the shared g_elementFilter while it
 * draws.
 */
#include "shell/PreviewPane.h"

#include "base/BoundBox.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "pattern/PatternBounds.h"
#include "pattern/PatternData.h"
#include "platform/gdi/DC.h"
#include "platform/ui/CommonDialogs.h"
#include "shell/FileDialogLayout.h"

IMPLEMENT_DYNAMIC(CPreviewPane, CWnd)
BEGIN_MESSAGE_MAP(CPreviewPane, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CPreviewPane::OnPaint() {
  // Made even when m_paint is empty: it validates the window, which would otherwise keep receiving
  // WM_PAINT.
  CPaintDC dc(this);
  if (m_paint) m_paint(&dc);
}

CRect PlacePreviewBox(CFileDialog* dialog, const FileDialogPlaces& places, int boxId, int infoId, CPreviewPane& pane) {
  CRect box = ControlRect(dialog, boxId);
  // Moves the box without resizing it: with the list ending at 400 and top at 50, its corner lands
  // on 410, 45.
  box.OffsetRect(places.fileList.right + 10 - box.left, places.top - 5 - box.top);
  dialog->GetDlgItem(boxId)->MoveWindow(box.left, box.top, box.Width(), box.Height());
  pane.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(box.left + 5, box.top + 15, box.right - 5, box.bottom - 5),
                dialog, 0);
  dialog->GetDlgItem(infoId)->MoveWindow(box.left + 20, box.bottom + 10, box.Width() - 20, box.Height());
  dialog->SetDlgItemText(infoId, "");
  ResizeDialogClient(dialog, box.right + 15, places.height + 30);
  dialog->CenterWindow();
  return box;
}

void PaintPatternPreview(CPreviewPane& pane, CDC* dc, COLORREF background, CDevicePainter& painter,
                         CPatternData* pattern) {
  CRect area;
  pane.GetClientRect(&area);
  dc->FillSolidRect(&area, background);
  if (pattern == nullptr) return;
  // Shrunk only after the fill, so the margin has the background colour too.
  area.DeflateRect(10, 10);
  CBoundBox box;
  GetPatternBounds(&box, pattern, 0, nullptr);
  if (box.IsEmpty() || area.Width() <= 0 || area.Height() <= 0) return;
  const DeviceRect device{area.left, area.top, area.right, area.bottom};
  const WorldRect world{box.xmin, box.ymin, box.xmax, box.ymax};
  painter.m_window = &pane;
  painter.AttachDC(dc);
  painter.SetMapping(0, &device, &world);
  // The mask is shared with other drawing, so there must be no return between here and
  // RestoreMask.
  g_elementFilter.SaveMask();
  g_elementFilter.SetMask(0xFFFFFFFFu);
  painter.SetPattern(pattern, nullptr);
  pattern->DrawPieces(&painter, nullptr, 0, 0);
  g_elementFilter.RestoreMask();
  // The DC belongs to the caller, and the painter can outlive it.
  painter.AttachDC(nullptr);
}
