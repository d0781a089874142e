// CImageList: equal-sized images cut from a strip, drawn with a transparent (mask)
// colour, as normal, hot and disabled images of tool bars.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "platform/gdi/DC.h"

class CBitmap;

// Creation flags and drawing styles (the ILC_ and ILD_ values).
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
inline constexpr UINT ILD_BLEND25 = 0x0002;       // a quarter of the highlight colour over the image
inline constexpr UINT ILD_OVERLAYMASK = 0x0F00;   // an overlay image's number (1 to 15)

class CImageList {
 public:
  CImageList() = default;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  // An empty list of cx x cy images (`initial` and `grow` only reserve room).
  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  BOOL DeleteImageList();
  BOOL IsCreated() const { return m_cx > 0; }
  // Cuts a bitmap into images of the list's width, left to right; pixels of `mask`
  // are transparent when the list was made with ILC_MASK. The index of the first new
  // image, or -1.
  int Add(CBitmap* bitmap, COLORREF mask);
  // The same from pixels 0x00RRGGBB, `width` x `height`, rows top first.
  int AddPixels(const std::vector<uint32_t>& rgb, int width, int height, COLORREF mask);
  // A strip from a picture file (BMP, PNG...); -1 when it cannot be read.
  int AddFile(const char* path, COLORREF mask);
  int GetImageCount() const { return static_cast<int>(m_images.size()); }
  CSize GetImageSize() const { return CSize(m_cx, m_cy); }
  // Draws an image with its top-left corner at `pt`; transparent pixels are left.
  BOOL Draw(CDC* dc, int image, POINT pt, UINT style) const;
  // Draws an image as a disabled one: its shape embossed in the shadow colour.
  BOOL DrawDisabled(CDC* dc, int image, POINT pt) const;
  // A pixel of an image as a COLORREF; CLR_INVALID for a transparent one or outside.
  COLORREF GetPixel(int image, int x, int y) const;

 private:
  static constexpr uint32_t kClear = 0xFF000000u;  // a transparent pixel
  int m_cx = 0;
  int m_cy = 0;
  UINT m_flags = 0;
  std::vector<std::vector<uint32_t>> m_images;  // 0x00RRGGBB or kClear
};
using HIMAGELIST = CImageList*;

// Images per command id: the strip the build made from the authored image text, with
// its index file ("<command id> <image index>" a line).
class CCommandImages {
 public:
  // Loads "<base>.bmp" and "<base>.ids"; FALSE (and nothing loaded) when either is
  // missing or the index names an image the strip lacks.
  BOOL Load(const char* basePath, int cx, int cy);
  int IndexOf(UINT command) const;
  CImageList m_images;
  std::map<UINT, int> m_index;
};
