/*
 * Paints a tiled bitmap behind the MDI child windows and collects tool bar images into two
 * parallel icon lists for menus. SetBitmap stores a private copy that OnEraseBkgnd repeats across
 * the client area while the mode is -1. AddToolBarImages appends a bar's images to both lists and
 * records where each command's icon landed, which IconOf then looks up.
 */
#include "programs/vekmain/MdiBackground.h"

#include <vector>

#include "platform/gdi/DC.h"
#include "platform/ui/ToolBar.h"

IMPLEMENT_DYNAMIC(CMDIClient, CWnd)
IMPLEMENT_DYNAMIC(CMDIFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMDIClient, CWnd)
  ON_WM_ERASEBKGND()
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kClearColour = RGB(255, 0, 255);

// Appends every image of `from` to `to` (clear pixels stay clear).
void AppendImages(const CImageList& from, CImageList* to) {
  const CSize size = from.GetImageSize();
  for (int i = 0; i < from.GetImageCount(); ++i) {
    std::vector<uint32_t> rgb(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    for (int y = 0; y < size.cy; ++y) {
      for (int x = 0; x < size.cx; ++x) {
        const COLORREF c = from.GetPixel(i, x, y);
        const COLORREF shown = c == CLR_INVALID ? kClearColour : c;
        // COLORREF holds red in its low byte, so the channels are repacked with red on top:
        // RGB(255, 0, 255) becomes 0xFF00FF.
        rgb[static_cast<size_t>(y) * static_cast<size_t>(size.cx) + static_cast<size_t>(x)] =
            static_cast<uint32_t>(GetRValue(shown)) << 16 | static_cast<uint32_t>(GetGValue(shown)) << 8 | GetBValue(shown);
      }
    }
    to->AddPixels(rgb, size.cx, size.cy, kClearColour);
  }
}

}  // namespace

// ---- CMDIClient

CMDIClient::~CMDIClient() { delete m_pBitmap; }

BOOL CMDIClient::SetBitmap(const CBitmap* bitmap) {
  // The old copy goes before the new bitmap is checked, so a rejected one leaves none and erasing
  // falls back to the default.
  delete m_pBitmap;
  m_pBitmap = nullptr;
  BITMAP info{};
  if (bitmap == nullptr || bitmap->GetBitmap(&info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return FALSE;
  std::vector<unsigned char> bits(static_cast<size_t>(info.bmWidthBytes) * static_cast<size_t>(info.bmHeight));
  bitmap->GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
  m_pBitmap = new CBitmap;
  if (!m_pBitmap->CreateBitmap(info.bmWidth, info.bmHeight, info.bmPlanes, info.bmBitsPixel, bits.data())) {
    delete m_pBitmap;
    m_pBitmap = nullptr;
    return FALSE;
  }
  if (m_hWnd != nullptr) Invalidate(TRUE);
  return TRUE;
}

int CMDIClient::SetBackgroundMode(int mode) {
  const int old = m_mode;
  m_mode = mode;
  if (m_hWnd != nullptr) Invalidate(TRUE);
  return old;
}

BOOL CMDIClient::OnEraseBkgnd(CDC* dc) {
  if (m_mode != -1 || m_pBitmap == nullptr) return CWnd::OnEraseBkgnd(dc);
  CRect client;
  GetClientRect(&client);
  BITMAP info{};
  m_pBitmap->GetBitmap(&info);
  CDC memory;
  memory.CreateCompatibleDC(dc);
  CBitmap* old = memory.SelectObject(m_pBitmap);
  // SetBitmap refuses sizes of zero or less, so both steps advance. A client 250 wide with a
  // bitmap 100 wide gets tiles at 0, 100 and 200, the last one clipped.
  for (int x = 0; x < client.Width(); x += info.bmWidth) {
    for (int y = 0; y < client.Height(); y += info.bmHeight) dc->BitBlt(x, y, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
  }
  // The bitmap must leave the memory DC before that DC is destroyed, since m_pBitmap outlives it.
  memory.SelectObject(old);
  return TRUE;
}

void CMDIClient::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // The tiles follow the size.
  if (m_pBitmap != nullptr) Invalidate(TRUE);
}

// ---- CMDIFrame

CMDIFrame::CMDIFrame() {
  m_normalIcons.Create(kIconSize, kIconSize, ILC_COLOR24 | ILC_MASK, 0, 500);
  m_disabledIcons.Create(kIconSize, kIconSize, ILC_COLOR24 | ILC_MASK, 0, 500);
}

void CMDIFrame::AddToolBarImages(CToolBar* bar) {
  if (bar == nullptr || bar->m_hWnd == nullptr) return;
  const auto* images = reinterpret_cast<const CImageList*>(bar->SendMessage(TB_GETIMAGELIST, 0, 0));
  const auto* disabled = reinterpret_cast<const CImageList*>(bar->SendMessage(TB_GETDISABLEDIMAGELIST, 0, 0));
  // Both lists hold 16 by 16 images, so a bar with another size, or without images, adds nothing.
  if (images == nullptr || images->GetImageSize() != CSize(kIconSize, kIconSize)) return;
  // A new command's icon is where its button's image lands once the bar's images are
  // appended: the count before them plus the button's own image index. (The map's
  // size would point a second bar's commands at the wrong icons.)
  const int base = m_normalIcons.GetImageCount();
  for (int i = 0; i < bar->GetCount(); ++i) {
    UINT id = 0, style = 0;
    int image = -1;
    bar->GetButtonInfo(i, id, style, image);
    if (id == 0 || (style & TBBS_SEPARATOR) != 0 || image < 0 || image >= images->GetImageCount()) continue;
    // With 20 images already held, a button showing image 3 maps to 23. emplace leaves a known
    // command's entry alone.
    m_iconMap.emplace(id, base + image);
  }
  AppendImages(*images, &m_normalIcons);
  // Bars without disabled images draw their normal ones greyed: the menus do the same.
  const CImageList& greyed = disabled != nullptr && disabled->GetImageCount() == images->GetImageCount() ? *disabled : *images;
  // Both lists must grow by the same count, because one index from IconOf serves them both.
  AppendImages(greyed, &m_disabledIcons);
}

int CMDIFrame::IconOf(UINT command) const {
  auto it = m_iconMap.find(command);
  return it == m_iconMap.end() ? -1 : it->second;
}
