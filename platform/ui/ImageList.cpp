/*
 * Keeps small, equal-sized pictures as arrays of 0x00RRGGBB pixels, paints them onto a device
 * context one pixel at a time, and finds a picture by command id. Bitmaps and picture files are
 * both reduced to plain pixel rows that go through AddPixels, which cuts them into cells and turns
 * the mask colour into kClear. Create has to come first, because its cell size and flags decide
 * how that cutting is done. CCommandImages::Load checks an index text against its strip before it
 * keeps either.
 */
#include "platform/ui/ImageList.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/ImageDecode.h"

namespace {
// An image larger than this on a side is refused (tool bar images are small).
constexpr int kMaxListSide = 256;
constexpr int kMaxImages = 4096;

// A COLORREF holds red in its low byte and the stored pixels hold it in bits 16 to 23, so RGB(255,
// 0, 0), which is 0x0000FF, becomes 0xFF0000.
uint32_t RgbOf(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}
COLORREF ColorOf(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Binary mode keeps every byte as stored, carriage returns included. An empty file counts as read.
bool ReadWhole(const char* path, std::string* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  out->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}
}  // namespace

// A refused size leaves the list as it was; an accepted one drops the images held so far. An
// `initial` out of range only skips the reservation.
BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int) {
  if (cx <= 0 || cy <= 0 || cx > kMaxListSide || cy > kMaxListSide) return FALSE;
  m_cx = cx;
  m_cy = cy;
  m_flags = flags;
  m_images.clear();
  if (initial > 0 && initial < kMaxImages) m_images.reserve(static_cast<size_t>(initial));
  return TRUE;
}

BOOL CImageList::DeleteImageList() {
  m_cx = m_cy = 0;
  m_images.clear();
  return TRUE;
}

int CImageList::AddPixels(const std::vector<uint32_t>& rgb, int width, int height, COLORREF mask) {
  // The IsCreated test also keeps the division by m_cx below from dividing by zero.
  if (!IsCreated() || width < m_cx || height < m_cy) return -1;
  if (rgb.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return -1;
  // Only whole cells count: a strip 50 wide with 16-pixel cells gives 3 images, and the last 2
  // columns are dropped. Rows below m_cy are ignored too.
  int count = width / m_cx;
  if (count <= 0 || GetImageCount() + count > kMaxImages) return -1;
  int first = GetImageCount();
  uint32_t key = RgbOf(mask);
  bool masked = (m_flags & ILC_MASK) != 0;
  for (int i = 0; i < count; ++i) {
    std::vector<uint32_t> img(static_cast<size_t>(m_cx) * static_cast<size_t>(m_cy));
    for (int y = 0; y < m_cy; ++y) {
      for (int x = 0; x < m_cx; ++x) {
        // Column x = 3 of image 2 in 16-pixel cells is strip column 35. Clearing the top byte
        // means that no real colour can equal kClear.
        uint32_t p = rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(i * m_cx + x)] & 0xFFFFFF;
        img[static_cast<size_t>(y * m_cx + x)] = (masked && p == key) ? kClear : p;
      }
    }
    m_images.push_back(std::move(img));
  }
  return first;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
  SBitmapPixels px;
  if (!bitmap || !bitmap->GetPixels(px) || !px.words) return -1;
  std::vector<uint32_t> rgb(static_cast<size_t>(px.width) * static_cast<size_t>(px.height));
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) {
      // A bitmap row takes `stride` words, which may differ from its width, so rows are packed
      // tightly as AddPixels expects.
      rgb[static_cast<size_t>(y * px.width + x)] = px.words[static_cast<size_t>(y) * static_cast<size_t>(px.stride) + static_cast<size_t>(x)];
    }
  }
  return AddPixels(rgb, px.width, px.height, mask);
}

int CImageList::AddFile(const char* path, COLORREF mask) {
  std::string bytes;
  if (!path || !ReadWhole(path, &bytes)) return -1;
  SDecodedImage img;
  if (DecodeImage(bytes.data(), bytes.size(), img) != EImageError::None) return -1;
  // Decoded pixels are premultiplied ARGB; strips are opaque, so the colour is as stored.
  for (uint32_t& p : img.pixels) p &= 0xFFFFFF;
  return AddPixels(img.pixels, img.width, img.height, mask);
}

COLORREF CImageList::GetPixel(int image, int x, int y) const {
  // Both coordinates need their own test: x equal to m_cx would otherwise read the first pixel of
  // the next row.
  if (image < 0 || image >= GetImageCount() || x < 0 || y < 0 || x >= m_cx || y >= m_cy) return CLR_INVALID;
  uint32_t p = m_images[static_cast<size_t>(image)][static_cast<size_t>(y * m_cx + x)];
  return p == kClear ? CLR_INVALID : ColorOf(p);
}

BOOL CImageList::Draw(CDC* dc, int image, POINT pt, UINT style) const {
  if (!dc || image < 0 || image >= GetImageCount()) return FALSE;
  const auto& img = m_images[static_cast<size_t>(image)];
  const COLORREF tint = GetSysColor(COLOR_HIGHLIGHT);
  // A quarter of the highlight colour over each channel (a picked item's image).
  auto blend = [](uint32_t channel, uint32_t over) { return (channel * 3 + over) / 4; };
  for (int y = 0; y < m_cy; ++y) {
    for (int x = 0; x < m_cx; ++x) {
      uint32_t p = img[static_cast<size_t>(y * m_cx + x)];
      if (p == kClear) continue;
      COLORREF c = ColorOf(p);
      // With this style a channel of 100 under a highlight of 200 becomes (300 + 200) / 4 = 125.
      if (style & ILD_BLEND25)
        c = RGB(blend(GetRValue(c), GetRValue(tint)), blend(GetGValue(c), GetGValue(tint)), blend(GetBValue(c), GetBValue(tint)));
      dc->SetPixelV(pt.x + x, pt.y + y, c);
    }
  }
  return TRUE;
}

BOOL CImageList::DrawDisabled(CDC* dc, int image, POINT pt) const {
  if (!dc || image < 0 || image >= GetImageCount()) return FALSE;
  const auto& img = m_images[static_cast<size_t>(image)];
  // Dark pixels of the image make the shape: a highlight one pixel down-right, then
  // the shape in the shadow colour (the classic engraved look).
  auto dark = [&](int x, int y) {
    uint32_t p = img[static_cast<size_t>(y * m_cx + x)];
    if (p == kClear) return false;
    // Brightness weighs red, green and blue 3:6:1. A grey of 191 is dark, while one of 192 is left
    // out of the shape.
    int lum = static_cast<int>(((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10;
    return lum < 192;
  };
  COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  // The shadow pass runs last, so it wins where both colours fall on one pixel. The highlight
  // reaches one pixel past the cell on the right and at the bottom.
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < m_cy; ++y) {
      for (int x = 0; x < m_cx; ++x) {
        if (!dark(x, y)) continue;
        if (pass == 0) dc->SetPixelV(pt.x + x + 1, pt.y + y + 1, light);
        else dc->SetPixelV(pt.x + x, pt.y + y, shadow);
      }
    }
  }
  return TRUE;
}

// ---- CCommandImages

BOOL CCommandImages::Load(const char* basePath, int cx, int cy) {
  // Both members are emptied first, so each early return below leaves nothing loaded.
  m_index.clear();
  m_images.DeleteImageList();
  std::string base = basePath ? basePath : "";
  std::string ids;
  if (base.empty() || !ReadWhole((base + ".ids").c_str(), &ids)) return FALSE;
  // A local strip supplies the image count the index is checked against, while m_images stays
  // empty.
  CImageList strip;
  if (!strip.Create(cx, cy, ILC_COLOR24 | ILC_MASK, 16, 16)) return FALSE;
  if (strip.AddFile((base + ".bmp").c_str(), RGB(255, 0, 255)) < 0) return FALSE;
  std::map<UINT, int> index;
  std::istringstream in(ids);
  std::string line;
  while (std::getline(in, line)) {
    // The text was read in binary mode, so lines ending in CR LF still carry their CR here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    unsigned long id = 0;
    long at = -1;
    char extra = 0;
    // The extra %c catches trailing text: "500 4" converts two values and passes, "500 4 x"
    // converts three and refuses the whole file. Trailing blanks do no harm.
    if (std::sscanf(line.c_str(), "%lu %ld %c", &id, &at, &extra) != 2) return FALSE;
    if (id == 0 || id > 0xFFFF || at < 0 || at >= strip.GetImageCount()) return FALSE;
    // When a command is listed twice, the later line wins.
    index[static_cast<UINT>(id)] = static_cast<int>(at);
  }
  // CImageList can't be copied, so the strip is read again into the member once the whole index
  // has passed.
  m_images.Create(cx, cy, ILC_COLOR24 | ILC_MASK, strip.GetImageCount(), 16);
  m_images.AddFile((base + ".bmp").c_str(), RGB(255, 0, 255));
  m_index = std::move(index);
  return TRUE;
}

int CCommandImages::IndexOf(UINT command) const {
  auto it = m_index.find(command);
  return it == m_index.end() ? -1 : it->second;
}
