/*
 * Shows pictures from an image strip, either one selected image or a grid of cells of which one
 * can be picked. SetImages loads the strip and sets the layout; CellRect defines the grid, and
 * both HitTest and Draw use it, so what is seen and what is hit agree. A press selects a cell here
 * or, with m_forwardClicks, goes to the parent, which then sets the selection itself.
 */
#include "digitizer/ImageCellCtrl.h"

#include <string>

#include "platform/gdi/DC.h"
#include "platform/ui/DialogTemplate.h"

BEGIN_MESSAGE_MAP(CImageCellCtrl, CStatic)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CImageCellCtrl::~CImageCellCtrl() { delete m_images; }

bool CImageCellCtrl::SetImages(int32_t layout, UINT bitmapId, int imageWidth) {
  m_layout = layout;
  // The old list is deleted and the pointer cleared first, so after a failed load the control
  // holds no images and Draw paints only the background.
  delete m_images;
  m_images = nullptr;
  if (imageWidth <= 0) return false;
  auto* images = new CImageList;
  const std::string path = std::string(AfxGetResourceFolder().GetString()) + "/Bitmap/" + std::to_string(bitmapId) + ".bmp";
  images->Create(imageWidth, imageWidth, ILC_COLOR24 | ILC_MASK, 0, 0);
  if (images->AddFile(path.c_str(), kMask) < 0) {
    delete images;
    return false;
  }
  m_images = images;
  return true;
}

int CImageCellCtrl::CellCount() const { return m_layout == kSingle ? 1 : Rows() * Columns(); }

CRect CImageCellCtrl::CellRect(int index) const {
  CRect client;
  GetClientRect(&client);
  const int columns = Columns(), rows = Rows();
  // Whole pixels only: a client width of 101 gives two cells of 50, and the last pixel column
  // belongs to no cell.
  const int w = client.Width() / columns, h = client.Height() / rows;
  // Images fill the grid row by row: 0 and 1 on top, 2 and 3 below.
  const int row = index / columns, column = index % columns;
  const int left = client.left + column * w, top = client.top + row * h;
  return CRect(left, top, left + w, top + h);
}

int CImageCellCtrl::HitTest(CPoint client) const {
  if (m_layout == kSingle) return -1;  // one picture shown, nothing to pick
  // PtInRect leaves out the right and bottom edges, so a point on a shared border belongs to one
  // cell only.
  for (int i = 0; i < CellCount(); ++i)
    if (CellRect(i).PtInRect(client)) return i;
  return -1;
}

void CImageCellCtrl::Draw(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
  if (m_images == nullptr || m_images->GetImageCount() == 0) return;
  const CSize size = m_images->GetImageSize();
  auto drawAt = [&](int image, const CRect& cell) {
    // Skips indexes without an image, such as a selection of -1 or a grid with more cells than
    // pictures.
    if (image < 0 || image >= m_images->GetImageCount()) return;
    const CPoint at(cell.left + (cell.Width() - size.cx) / 2, cell.top + (cell.Height() - size.cy) / 2);
    m_images->Draw(&dc, image, at, ILD_TRANSPARENT);
  };
  if (m_layout == kSingle) {
    drawAt(m_selected, client);
    return;
  }
  const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW),
                 light = GetSysColor(COLOR_BTNHIGHLIGHT);
  for (int i = 0; i < CellCount(); ++i) {
    const CRect cell = CellRect(i);
    drawAt(i, cell);
    // The selected cell looks pressed, the others raised.
    dc.Draw3dRect(&cell, i == m_selected ? face : light, shadow);
  }
}

void CImageCellCtrl::OnPaint() {
  CPaintDC dc(this);
  Draw(dc);
}

void ForwardPressToParent(CWnd& control, UINT flags, CPoint p, UINT message) {
  CWnd* parent = control.GetParent();
  if (parent == nullptr) return;
  // Goes through screen coordinates, which both windows share; p is a copy, so the caller's point
  // stays unchanged.
  control.ClientToScreen(&p);
  parent->ScreenToClient(&p);
  parent->SendMessage(message, flags, MAKELPARAM(p.x, p.y));
}

void CImageCellCtrl::OnLButtonDown(UINT flags, CPoint p) {
  if (m_forwardClicks) {
    // Returns without touching m_selected, which is left to the parent.
    ForwardPressToParent(*this, flags, p);
    return;
  }
  const int hit = HitTest(p);
  if (hit >= 0) {
    m_selected = hit;
    Invalidate();
  }
  CStatic::OnLButtonDown(flags, p);
}
