// CImageToolBar: a CToolBarEx whose buttons show true-colour images cut from one
// bitmap of the resource folder ("Bitmap/<id>.bmp"), with a transparent colour of the
// program's choosing (magenta for the import program, white for the digitizer's).
// Its disabled buttons show a grey version of the same images made at load time.
#pragma once
#include <cstdint>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/ImageList.h"
#include "shell/ToolBarEx.h"

class CImageToolBar : public CToolBarEx {
  DECLARE_DYNAMIC(CImageToolBar)
 public:
  static constexpr int kImageSize = 22;
  static constexpr int kButtonSize = 29;
  // The image size before any images are loaded.
  static constexpr int kUnloadedImageSize = 24;
  // Grey levels are scaled by this single-precision 1/255.
  static constexpr float kGreyScale = 0.003921569f;

  explicit CImageToolBar(COLORREF transparent = RGB(255, 0, 255));
  ~CImageToolBar() override;

  // The buttons of tool bar resource `toolBarId` and, when they load, the images of
  // bitmap `bitmapId`. The buttons' load result.
  BOOL LoadBar(UINT toolBarId, UINT bitmapId);
  // The normal (and hot) images and the disabled ones from the bitmap; false when it
  // is missing or unreadable (the bar keeps no images then).
  bool BuildImageLists(UINT bitmapId);
  // Greys a bitmap in place: the button-face background stays (or becomes
  // `replacement` when that is not 0), any other pixel its grey level blended from
  // the button-shadow colour to white.
  static void MakeGrayImage(CBitmap* bitmap, COLORREF replacement);
  // Each of red, green and blue moved `factor` of the way to 255 (truncated); a
  // factor not above 0 or above 1 leaves the colour.
  static COLORREF BlendToWhite(COLORREF colour, float factor);

  CSize GetImageSize() const { return m_imageSize; }
  const CImageList& Images() const { return m_images; }
  const CImageList& DisabledImages() const { return m_disabledImages; }
  COLORREF m_transparent;

 private:
  CImageList m_images;          // normal and hot
  CImageList m_disabledImages;
  CSize m_imageSize{kUnloadedImageSize, kUnloadedImageSize};
};
