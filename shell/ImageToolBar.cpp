/*
 * Loads a tool bar's buttons and cuts their pictures from one bitmap file, then derives the greyed
 * set from the pictures just loaded. The buttons come first, since the image lists are sized by
 * their number. Each picture is drawn on the button face colour, greyed in place by MakeGrayImage
 * and added to the disabled list with that colour as its mask. The bar's window is handed the
 * addresses of both member lists, so they have to outlive its use of them.
 */
#include "shell/ImageToolBar.h"

#include <string>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/ui/App.h"
#include "platform/ui/DialogTemplate.h"

IMPLEMENT_DYNAMIC(CImageToolBar, CToolBarEx)

CImageToolBar::CImageToolBar(COLORREF transparent) : m_transparent(transparent) {
  m_itemLayout = true;
  m_checkAsPressed = true;
}

CImageToolBar::~CImageToolBar() {
  // The bar must not draw from the lists while they go.
  if (m_hWnd != nullptr) {
    // The lists are members of this class and are destroyed before the base class destructor runs,
    // when the window may still exist and hold their addresses.
    SendMessage(TB_SETIMAGELIST, 0, 0);
    SendMessage(TB_SETHOTIMAGELIST, 0, 0);
    SendMessage(TB_SETDISABLEDIMAGELIST, 0, 0);
  }
}

BOOL CImageToolBar::LoadBar(UINT toolBarId, UINT bitmapId) {
  SToolBarResource r;
  if (!LoadToolBarResource(toolBarId, &r) || !SetButtons(r.buttons.data(), static_cast<int>(r.buttons.size())))
    return FALSE;
  // The result is dropped: a bar whose bitmap can't be read still counts as loaded, only without
  // pictures.
  BuildImageLists(bitmapId);
  return TRUE;
}

bool CImageToolBar::BuildImageLists(UINT bitmapId) {
  const int count = static_cast<int>(SendMessage(TB_BUTTONCOUNT, 0, 0));
  SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(kButtonSize, kButtonSize));
  SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(kImageSize, kImageSize));
  m_imageSize = CSize(kImageSize, kImageSize);
  const std::string path = std::string(AfxGetResourceFolder().GetString()) + "/Bitmap/" + std::to_string(bitmapId) + ".bmp";
  m_images.DeleteImageList();
  m_disabledImages.DeleteImageList();
  m_images.Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, count, 10);
  if (m_images.AddFile(path.c_str(), m_transparent) < 0) {
    m_images.DeleteImageList();
    return false;
  }
  SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(&m_images));
  SendMessage(TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(&m_images));

  m_disabledImages.Create(kImageSize, kImageSize, ILC_COLOR24 | ILC_MASK, count, 10);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  CWindowDC screen(AfxGetMainWnd());
  CDC memory;
  memory.CreateCompatibleDC(&screen);
  for (int i = 0; i < m_images.GetImageCount(); ++i) {
    CBitmap picture;
    picture.CreateCompatibleBitmap(&screen, kImageSize, kImageSize);
    CBitmap* old = memory.SelectObject(&picture);
    // The transparent parts of the picture let this fill show through. MakeGrayImage with 0 leaves
    // the face colour alone, and Add then masks it out again.
    memory.FillSolidRect(0, 0, kImageSize, kImageSize, face);
    m_images.Draw(&memory, i, CPoint(0, 0), ILD_NORMAL);
    memory.SelectObject(old);
    MakeGrayImage(&picture, 0);
    m_disabledImages.Add(&picture, face);
  }
  SendMessage(TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(&m_disabledImages));
  return true;
}

void CImageToolBar::MakeGrayImage(CBitmap* bitmap, COLORREF replacement) {
  SBitmapPixels px;
  if (bitmap == nullptr || !bitmap->GetPixels(px) || px.words == nullptr) return;
  // The face colour as the display holds it: read back from a bitmap filled with it.
  COLORREF background = GetSysColor(COLOR_BTNFACE);
  {
    CWindowDC screen(nullptr);
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap probe;
    probe.CreateCompatibleBitmap(&screen, px.width, px.height);
    CBitmap* old = memory.SelectObject(&probe);
    memory.FillSolidRect(0, 0, px.width, px.height, background);
    background = memory.GetPixel(1, 1);
    memory.SelectObject(old);
  }
  bitmap->GetPixels(px);  // the probe may have moved the bitmap's store
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  for (int x = 0; x < px.width; ++x) {
    for (int y = 0; y < px.height; ++y) {
      uint32_t& word = px.words[static_cast<size_t>(y) * static_cast<size_t>(px.stride) + static_cast<size_t>(x)];
      // A word holds red in bits 16 to 23 and blue in the low byte, the reverse of a COLORREF, so
      // the channels are taken apart here and put back one by one below, with the top byte kept.
      const int r = static_cast<int>((word >> 16) & 0xFF), g = static_cast<int>((word >> 8) & 0xFF),
                b = static_cast<int>(word & 0xFF);
      COLORREF out;
      if (RGB(r, g, b) == background) {
        if (replacement == 0) continue;
        out = replacement;
      } else {
        const int grey = (r + g + b) / 3;
        // A pixel (90, 120, 150) has grey 120 and a factor of about 0.47, so a shadow channel of
        // 128 becomes 187. For white, 255 * kGreyScale rounds to exactly 1 in single precision,
        // which still passes the range test of BlendToWhite and gives white.
        out = BlendToWhite(shadow, static_cast<float>(grey) * kGreyScale);
      }
      word = (word & 0xFF000000u) | static_cast<uint32_t>(GetRValue(out)) << 16 |
             static_cast<uint32_t>(GetGValue(out)) << 8 | static_cast<uint32_t>(GetBValue(out));
    }
  }
  bitmap->PixelsChanged();
}

COLORREF CImageToolBar::BlendToWhite(COLORREF colour, float factor) {
  if (!(factor > 0.0f) || factor > 1.0f) return colour;
  auto blend = [factor](int c) { return static_cast<int>(static_cast<float>(c) + factor * static_cast<float>(255 - c)); };
  return RGB(blend(GetRValue(colour)), blend(GetGValue(colour)), blend(GetBValue(colour)));
}
