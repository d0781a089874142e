/*
 * Reads bitmap files into image lists and paints a button from them. LoadBitmaps fills one slot
 * per button state; later a WM_DRAWITEM that arrives in OnChildNotify goes to DrawItem, which asks
 * PictureFor for the slot to show. A slot may stay empty, and the up picture then stands in for
 * it, so that picture alone decides whether loading counts as a success.
 */
#include "platform/ui/BitmapButton.h"

#include <fstream>
#include <iterator>
#include <string>

#include "platform/gdi/DC.h"
#include "platform/gdi/ImageDecode.h"
#include "platform/ui/DialogTemplate.h"

IMPLEMENT_DYNAMIC(CBitmapButton, CButton)

std::unique_ptr<CImageList> LoadBitmapResource(const char* fileName, int imageWidth, UINT flags, COLORREF mask,
                                               int initial, int grow) {
  const std::string path = std::string(AfxGetResourceFolder().GetString()) + "/Bitmap/" + fileName;
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SDecodedImage image;
  if (DecodeImage(bytes.data(), bytes.size(), image) != EImageError::None || image.width < 1) return nullptr;
  // Clears the top byte, so no pixel can equal CLR_INVALID (0xFFFFFFFF), the mask LoadBitmaps
  // passes.
  for (uint32_t& p : image.pixels) p &= 0xFFFFFF;
  auto list = std::make_unique<CImageList>();
  if (!list->Create(imageWidth > 0 ? imageWidth : image.width, image.height, flags, initial, grow) ||
      list->AddPixels(image.pixels, image.width, image.height, mask) < 0)
    return nullptr;
  return list;
}

namespace {

// 12 gives "12.bmp"; 0 gives an empty string, which LoadBitmaps turns into a null name.
std::string NumberName(UINT number) { return number ? std::to_string(number) + ".bmp" : std::string(); }

}  // namespace

CBitmapButton::CBitmapButton() = default;
CBitmapButton::~CBitmapButton() = default;

BOOL CBitmapButton::LoadBitmaps(UINT up, UINT down, UINT focus, UINT disabled) {
  const std::string names[kPictureCount] = {NumberName(up), NumberName(down), NumberName(focus), NumberName(disabled)};
  return LoadBitmaps(names[0].empty() ? nullptr : names[0].c_str(), names[1].empty() ? nullptr : names[1].c_str(),
                     names[2].empty() ? nullptr : names[2].c_str(), names[3].empty() ? nullptr : names[3].c_str());
}

BOOL CBitmapButton::LoadBitmaps(const char* up, const char* down, const char* focus, const char* disabled) {
  // Every slot is assigned again, so a name left out also drops the picture loaded there before.
  const char* names[kPictureCount] = {up, down, focus, disabled};
  // Drawn as they are: no clear colour.
  for (int i = 0; i < kPictureCount; ++i)
    m_pictures[i] = names[i] && *names[i] ? LoadBitmapResource(names[i], 0, ILC_COLOR24, CLR_INVALID) : nullptr;
  return m_pictures[kUp] != nullptr;
}

void CBitmapButton::SizeToContent() {
  if (!m_pictures[kUp] || !GetSafeHwnd()) return;
  const CSize size = m_pictures[kUp]->GetImageSize();
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

const CImageList* CBitmapButton::PictureFor(UINT state) const {
  const CImageList* chosen = nullptr;
  // The order sets the priority: pressed and focused together show the down picture, or the focus
  // picture if there is no down picture.
  if ((state & ODS_SELECTED) && m_pictures[kDown]) chosen = m_pictures[kDown].get();
  else if ((state & ODS_FOCUS) && m_pictures[kFocus]) chosen = m_pictures[kFocus].get();
  else if ((state & ODS_DISABLED) && m_pictures[kDisabled]) chosen = m_pictures[kDisabled].get();
  return chosen ? chosen : m_pictures[kUp].get();
}

void CBitmapButton::DrawItem(LPDRAWITEMSTRUCT item) {
  const CImageList* picture = PictureFor(item->itemState);
  CDC* dc = CDC::FromHandle(item->hDC);
  if (!picture || !dc) return;
  const CRect cell(item->rcItem);
  dc->FillSolidRect(&cell, ::GetSysColor(COLOR_BTNFACE));
  const CSize size = picture->GetImageSize();
  // Centred: a picture 40 wide in a cell 100 wide starts 30 from the left. A larger picture gets a
  // negative offset and starts outside the cell.
  picture->Draw(dc, 0, CPoint(cell.left + (cell.Width() - size.cx) / 2, cell.top + (cell.Height() - size.cy) / 2),
                ILD_NORMAL);
}

BOOL CBitmapButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM && lParam) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
  }
  return CButton::OnChildNotify(message, wParam, lParam, result);
}
