// CGdiObject and the drawing objects a device context selects: CPen, CBrush, CFont,
// CBitmap and CRgn, stock objects and the flat handle calls over them.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/Object.h"
#include "platform/gdi/GdiTypes.h"

enum : UINT { OBJ_PEN = 1, OBJ_BRUSH = 2, OBJ_DC = 3, OBJ_FONT = 6, OBJ_BITMAP = 7, OBJ_REGION = 8 };

struct SGdiData;
class CRegionData;

// The object behind a handle, while the handle lives; null for a deleted or unknown one.
std::shared_ptr<SGdiData> GetGdiData(HGDIOBJ handle);

class CGdiObject : public CObject {
  DECLARE_DYNAMIC(CGdiObject)
 public:
  CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  // Deletes the object it holds (a stock object is never deleted).
  ~CGdiObject() override;

  HGDIOBJ m_hObject = nullptr;
  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  // The wrapper of a handle: the object that holds it, or a wrapper kept until the
  // handle is deleted. Null for a null or dead handle.
  static CGdiObject* FromHandle(HGDIOBJ handle);
  BOOL Attach(HGDIOBJ handle);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  BOOL CreateStockObject(int index);
  UINT GetObjectType() const;
  // Copies the LOGPEN, LOGBRUSH, LOGFONT or BITMAP; answers the bytes copied (the size
  // needed when buffer is null), 0 on failure.
  int GetObject(int count, void* buffer) const;
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
  // Width in logical units; 0 is one device pixel whatever the mapping. Dashed
  // styles are drawn dashed only one pixel wide, as a cosmetic pen.
  BOOL CreatePen(int style, int width, COLORREF colour);
  BOOL CreatePenIndirect(const LOGPEN* pen);
  static CPen* FromHandle(HPEN handle) { return static_cast<CPen*>(CGdiObject::FromHandle(handle)); }
  int GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }
};

class CBitmap;

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)
 public:
  CBrush() = default;
  explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
  CBrush(int hatch, COLORREF colour) { CreateHatchBrush(hatch, colour); }
  BOOL CreateSolidBrush(COLORREF colour);
  // Hatch lines in the colour; the gaps take the background colour when the
  // background mode is OPAQUE and are left alone when it is TRANSPARENT.
  BOOL CreateHatchBrush(int hatch, COLORREF colour);
  // Tiles the bitmap from the device origin; a monochrome one draws its 0 bits in
  // the text colour and its 1 bits in the background colour.
  BOOL CreatePatternBrush(CBitmap* bitmap);
  BOOL CreateBrushIndirect(const LOGBRUSH* brush);
  BOOL CreateSysColorBrush(int index) { return CreateSolidBrush(GetSysColor(index)); }
  static CBrush* FromHandle(HBRUSH handle) { return static_cast<CBrush*>(CGdiObject::FromHandle(handle)); }
  int GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)
 public:
  BOOL CreateFontIndirect(const LOGFONT* font);
  // Face name as GBK bytes.
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                  BYTE quality, BYTE pitchAndFamily, const char* faceName);
  // Height in tenths of a point on the device of `dc` (the screen's 96 dpi when null).
  BOOL CreatePointFont(int pointSize, const char* faceName, class CDC* dc = nullptr);
  static CFont* FromHandle(HFONT handle) { return static_cast<CFont*>(CGdiObject::FromHandle(handle)); }
  int GetLogFont(LOGFONT* font) const { return GetObject(sizeof(LOGFONT), font); }
};

// The pixels of a bitmap as other code reads and writes them: 32-bit words
// 0x00RRGGBB, `stride` words a row, top row first. A monochrome bitmap holds only
// 0x000000 and 0xFFFFFF. After writing call CBitmap::PixelsChanged.
struct SBitmapPixels {
  uint32_t* words = nullptr;
  int stride = 0;
  int width = 0;
  int height = 0;
  int bitsPixel = 0;
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)
 public:
  // bitsPixel 1 (monochrome), 24 or 32; `bits` as GetBitmapBits packs them, or null
  // for a bitmap of 0 bits (black).
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits);
  BOOL CreateBitmapIndirect(const BITMAP* bitmap);
  // A bitmap in the format of the device of `dc` (32-bit colour; monochrome for a
  // memory context still holding its first bitmap).
  BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
  int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
  // Rows padded to an even byte count, top row first: 1 bit a pixel (most significant
  // bit leftmost, 1 white), 3 bytes (blue, green, red) or 4 bytes (blue, green, red, 0).
  DWORD GetBitmapBits(DWORD count, void* bits) const;
  DWORD SetBitmapBits(DWORD count, const void* bits);
  bool GetPixels(SBitmapPixels& out) const;
  void PixelsChanged();
  static CBitmap* FromHandle(HBITMAP handle) { return static_cast<CBitmap*>(CGdiObject::FromHandle(handle)); }
};

class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)
 public:
  // Coordinates are device pixels, right and bottom exclusive.
  BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
  BOOL CreateRectRgnIndirect(LPCRECT rect);
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
  BOOL CreateEllipticRgnIndirect(LPCRECT rect);
  BOOL CreatePolygonRgn(const POINT* points, int count, int fillMode);
  BOOL CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode);
  BOOL CreateFromData(const CRegionData& data);
  // This region becomes a op b (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY); answers
  // NULLREGION, SIMPLEREGION, COMPLEXREGION or ERROR.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode);
  int CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }
  int OffsetRgn(int dx, int dy);
  int GetRgnBox(LPRECT rect) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
  BOOL RectInRegion(LPCRECT rect) const;
  BOOL EqualRgn(const CRgn* other) const;
  BOOL SetRectRgn(int x1, int y1, int x2, int y2);
  const CRegionData* GetData() const;
  static CRgn* FromHandle(HRGN handle) { return static_cast<CRgn*>(CGdiObject::FromHandle(handle)); }
};

// The flat calls over handles, for code that holds handles instead of objects.
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ handle);
HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
