#include "shell/PreviewPane.h"

#include "platform/gdi/DC.h"
#include "platform/ui/CommonDialogs.h"
#include "shell/FileDialogLayout.h"

IMPLEMENT_DYNAMIC(CPreviewPane, CWnd)
BEGIN_MESSAGE_MAP(CPreviewPane, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CPreviewPane::OnPaint() {
  CPaintDC dc(this);
  if (m_paint) m_paint(&dc);
}

CRect PlacePreviewBox(CFileDialog* dialog, const FileDialogPlaces& places, int boxId, int infoId, CPreviewPane& pane) {
  CRect box = ControlRect(dialog, boxId);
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
