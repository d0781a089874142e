// CImageCellCtrl: a static control showing a few images of one bitmap strip in equal
// cells, one of them marked as selected. Three layouts: two rows of two cells (images
// 0 to 3), one image filling the control (the selected index is the image shown), one
// row of five cells. A click selects the cell under it. The element settings dialog's
// notch pickers and previews are such controls.
#pragma once
#include <cstdint>

#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"

// Sends a press at a client point of `control` to its parent as the parent's own
// press (`message`: WM_LBUTTONDOWN or WM_RBUTTONDOWN).
void ForwardPressToParent(CWnd& control, UINT flags, CPoint p, UINT message = WM_LBUTTONDOWN);

class CImageCellCtrl : public CStatic {
 public:
  enum Layout : int32_t { kGrid = 0, kSingle = 1, kRow = 2 };
  static constexpr COLORREF kMask = 0xC0C0C0;

  CImageCellCtrl() = default;
  ~CImageCellCtrl() override;

  // The layout and the images of bitmap `bitmapId` (the resource folder's
  // "Bitmap/<id>.bmp"), `imageWidth` wide and as high, light grey transparent.
  // false when the bitmap cannot be read (the control then draws no images).
  bool SetImages(int32_t layout, UINT bitmapId, int imageWidth);
  int32_t GetSelected() const { return m_selected; }
  void SetSelected(int32_t index) { m_selected = index; }
  int32_t GetLayout() const { return m_layout; }
  const CImageList* GetImages() const { return m_images; }
  // Presses go to the parent (at its client point) instead of selecting here: the
  // element settings dialog offers each press to its pickers in its own order.
  bool m_forwardClicks = false;

  // The cell of a client point (0-based, in image order), -1 outside every cell and
  // in the one-image layout.
  int HitTest(CPoint client) const;
  // The client rectangle of cell `index` of the current layout.
  CRect CellRect(int index) const;
  int CellCount() const;

  void Draw(CDC& dc);
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint p);

 private:
  int Rows() const { return m_layout == kGrid ? 2 : 1; }
  int Columns() const { return m_layout == kGrid ? 2 : m_layout == kRow ? 5 : 1; }

  int32_t m_layout = kGrid;
  int32_t m_selected = 0;
  CImageList* m_images = nullptr;  // owned

  DECLARE_MESSAGE_MAP()
};
