// The handle table, the drawing objects and the stock objects.
#include "platform/gdi/GdiObject.h"

#include <cairo.h>

#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiData.h"

// Keeps every pen, brush, font, bitmap and region as a shared data block in one process-wide table
// keyed by handle; the C++ objects hold only the handle. A create method builds a block, registers
// it with NewGdiHandle and then attaches the handle, which also records the object as its owner.
// FromHandle goes the other way, from a handle to its owner or to a wrapper kept by the table.
// Deleting a handle drops the table's reference, so a block lives on while something else still
// shares it. The table's lock guards the maps, not the contents of the blocks.
IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace {

// A bitmap larger than this is refused rather than allocated.
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 26;
// The side and area limits both apply: 32768 x 2048 is exactly 1 << 26 pixels and passes, 32768 x
// 2049 is refused.
constexpr int kMaxBitmapSide = 1 << 15;

// Hashed: every selection of a pen or brush looks its handle up, most drawings several.
struct HandleTable {
  // Not recursive: code that holds it must not call GetGdiData, NewGdiHandle or DeleteObject, nor
  // destroy an object that still has a handle.
  std::mutex lock;
  // Starts above zero, so no issued handle is null, and only grows (0x1000, 0x1004, ...), so the
  // handle of a deleted object finds nothing instead of a newer object.
  uintptr_t next = 0x1000;
  std::unordered_map<HGDIOBJ, std::shared_ptr<SGdiData>> data;
  // Plain pointers that the table does not own. Detach removes the entry before the object goes
  // away, and stock handles are not entered.
  std::unordered_map<HGDIOBJ, CGdiObject*> owners;                     // objects holding a handle
  std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> wrappers;   // made by FromHandle
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable;  // lives for the process: stock objects
  return *table;
}

// The type picks the class, so a pen's handle yields a CPen. The wrapper starts without a handle;
// FromHandle sets it.
std::unique_ptr<CGdiObject> MakeWrapper(UINT type) {
  switch (type) {
    case OBJ_PEN: return std::make_unique<CPen>();
    case OBJ_BRUSH: return std::make_unique<CBrush>();
    case OBJ_FONT: return std::make_unique<CFont>();
    case OBJ_BITMAP: return std::make_unique<CBitmap>();
    case OBJ_REGION: return std::make_unique<CRgn>();
    default: return std::make_unique<CGdiObject>();
  }
}

// A negative width becomes 0. LOGPEN keeps the width in the x of a point; y is unused and stays 0.
std::shared_ptr<SGdiData> MakePen(int style, int width, COLORREF colour) {
  auto d = std::make_shared<SGdiData>();
  d->type = OBJ_PEN;
  d->pen.lopnStyle = static_cast<UINT>(style);
  d->pen.lopnWidth = {width < 0 ? 0 : width, 0};
  d->pen.lopnColor = colour;
  return d;
}

std::shared_ptr<SGdiData> MakeBrush(int style, COLORREF colour, INT_PTR hatch) {
  auto d = std::make_shared<SGdiData>();
  d->type = OBJ_BRUSH;
  d->brush.lbStyle = static_cast<UINT>(style);
  d->brush.lbColor = colour;
  d->brush.lbHatch = hatch;
  return d;
}

std::shared_ptr<SGdiData> MakeFont(const LOGFONT& lf) {
  auto d = std::make_shared<SGdiData>();
  d->type = OBJ_FONT;
  d->font = lf;
  // Ends the name even when the caller filled the whole array, so it can be read as a C string.
  d->font.lfFaceName[LF_FACESIZE - 1] = 0;
  return d;
}

// Only builds the block; GetStockObject registers it and keeps the handle. An unknown index gives
// null.
std::shared_ptr<SGdiData> MakeStock(int index) {
  std::shared_ptr<SGdiData> d;
  LOGFONT lf;
  switch (index) {
    case WHITE_BRUSH: d = MakeBrush(BS_SOLID, RGB(255, 255, 255), 0); break;
    case LTGRAY_BRUSH: d = MakeBrush(BS_SOLID, RGB(192, 192, 192), 0); break;
    case GRAY_BRUSH: d = MakeBrush(BS_SOLID, RGB(128, 128, 128), 0); break;
    case DKGRAY_BRUSH: d = MakeBrush(BS_SOLID, RGB(64, 64, 64), 0); break;
    case BLACK_BRUSH: d = MakeBrush(BS_SOLID, RGB(0, 0, 0), 0); break;
    case NULL_BRUSH: d = MakeBrush(BS_NULL, 0, 0); break;
    case WHITE_PEN: d = MakePen(PS_SOLID, 0, RGB(255, 255, 255)); break;
    case BLACK_PEN: d = MakePen(PS_SOLID, 0, RGB(0, 0, 0)); break;
    case NULL_PEN: d = MakePen(PS_NULL, 0, 0); break;
    case OEM_FIXED_FONT: case ANSI_FIXED_FONT: case SYSTEM_FIXED_FONT:
      lf.lfHeight = -13;
      std::strcpy(lf.lfFaceName, "Monospace");
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      d = MakeFont(lf);
      break;
    case ANSI_VAR_FONT: case SYSTEM_FONT: case DEVICE_DEFAULT_FONT: case DEFAULT_GUI_FONT:
      // The system's own dialogs and views use the Chinese default face.
      lf.lfHeight = index == SYSTEM_FONT ? -16 : -12;
      lf.lfWeight = index == SYSTEM_FONT ? FW_BOLD : FW_NORMAL;
      // With this character set FindFontFile picks the CJK face whatever the face name holds.
      lf.lfCharSet = GB2312_CHARSET;
      d = MakeFont(lf);
      break;
    default: return nullptr;
  }
  // The mark makes DeleteObject leave the entry in place and Attach record no owner.
  d->stock = true;
  return d;
}

}  // namespace

// ---- bitmap pixels

SBitmapData::SBitmapData(int w, int h, int bpp) : width(w), height(h), bitsPixel(bpp) {
  // A refused size leaves surface null, which Valid reports; width and height still hold the
  // values asked for.
  if (w <= 0 || h <= 0 || w > kMaxBitmapSide || h > kMaxBitmapSide || int64_t{w} * h > kMaxBitmapPixels)
    return;
  surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  // On failure cairo returns an error surface rather than null, so the status has to be asked.
  // Setting the pointer to null keeps Valid and the destructor right.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    surface = nullptr;
  }
}
SBitmapData::~SBitmapData() {
  if (surface) cairo_surface_destroy(surface);
}
// Cairo counts the stride in bytes; callers step through 32-bit words.
int SBitmapData::Stride() const { return cairo_image_surface_get_stride(surface) / 4; }
// Needs a valid surface and a y inside the bitmap; neither is checked here.
uint32_t* SBitmapData::Row(int y) const {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface)) + static_cast<ptrdiff_t>(y) * Stride();
}
void SBitmapData::Flush() const { cairo_surface_flush(surface); }
void SBitmapData::Dirty() const { cairo_surface_mark_dirty(surface); }

// ---- handles

HGDIOBJ NewGdiHandle(std::shared_ptr<SGdiData> data) {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> hold(t.lock);
  HGDIOBJ h = reinterpret_cast<HGDIOBJ>(t.next);
  t.next += 4;
  t.data[h] = std::move(data);
  return h;
}

// Returns a shared reference, so the block outlives the lock even if the handle is deleted
// meanwhile. A null or unknown handle gives null.
std::shared_ptr<SGdiData> GetGdiData(HGDIOBJ handle) {
  HandleTable& t = Table();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.data.find(handle);
  return it == t.data.end() ? nullptr : it->second;
}

HGDIOBJ GetStockObject(int index) {
  // Taken before the table's lock, which NewGdiHandle acquires below. The order must stay this way
  // round, so nothing may ask for a stock object while holding the table's lock.
  static std::mutex lock;
  static std::map<int, HGDIOBJ>* stock = new std::map<int, HGDIOBJ>;
  std::lock_guard<std::mutex> hold(lock);
  auto it = stock->find(index);
  if (it != stock->end()) return it->second;
  auto d = MakeStock(index);
  if (!d) return nullptr;
  HGDIOBJ h = NewGdiHandle(std::move(d));
  (*stock)[index] = h;
  return h;
}

BOOL DeleteObject(HGDIOBJ handle) {
  HandleTable& t = Table();
  std::unique_ptr<CGdiObject> wrapper;
  {
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.data.find(handle);
    if (it == t.data.end()) return FALSE;
    // Reports success but removes nothing, so callers may delete stock handles like any other.
    if (it->second->stock) return TRUE;
    t.data.erase(it);
    t.owners.erase(handle);
    auto w = t.wrappers.find(handle);
    if (w != t.wrappers.end()) {
      // Moved out so that it is destroyed after the lock is released: ~CGdiObject calls
      // DeleteObject, which would lock again for an object that still has a handle.
      wrapper = std::move(w->second);
      t.wrappers.erase(w);
    }
  }
  // The handle is already gone; with null here the wrapper's destructor has nothing left to
  // delete.
  if (wrapper) wrapper->m_hObject = nullptr;
  return TRUE;
}

// The new handle has no owning object. The caller must delete it or attach it to an object that
// will.
HPEN CreatePen(int style, int width, COLORREF colour) { return NewGdiHandle(MakePen(style, width, colour)); }
HBRUSH CreateSolidBrush(COLORREF colour) { return NewGdiHandle(MakeBrush(BS_SOLID, colour, 0)); }

// ---- CGdiObject

CGdiObject::~CGdiObject() { DeleteObject(); }

// An owner wins over a wrapper. The pointer must not be kept beyond the handle's deletion or the
// owner's lifetime. Stock handles have no owner, so they get a wrapper.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
  if (!handle) return nullptr;
  HandleTable& t = Table();
  std::lock_guard<std::mutex> hold(t.lock);
  auto d = t.data.find(handle);
  if (d == t.data.end()) return nullptr;
  auto o = t.owners.find(handle);
  if (o != t.owners.end()) return o->second;
  auto& w = t.wrappers[handle];
  if (!w) {
    w = MakeWrapper(d->second->type);
    // Set directly, not through Attach, which would take the held lock again and record the
    // wrapper as an owner.
    w->m_hObject = handle;
  }
  return w.get();
}

BOOL CGdiObject::Attach(HGDIOBJ handle) {
  // An object that already has a handle refuses another, as overwriting it would lose the first
  // one.
  if (!handle || m_hObject) return FALSE;
  HandleTable& t = Table();
  std::lock_guard<std::mutex> hold(t.lock);
  if (!t.data.count(handle)) return FALSE;
  m_hObject = handle;
  // Many objects can hold the same stock handle, and each may go away at a different time, so none
  // of them is its owner.
  if (!t.data[handle]->stock) t.owners[handle] = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h) {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> hold(t.lock);
    auto o = t.owners.find(h);
    // If another object attached the same handle later, the entry names that object and has to
    // stay.
    if (o != t.owners.end() && o->second == this) t.owners.erase(o);
  }
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // The handle is copied out first because, when this object is the table's own wrapper, the call
  // below destroys it. No member may be touched after that call.
  HGDIOBJ h = Detach();
  return ::DeleteObject(h);
}

BOOL CGdiObject::CreateStockObject(int index) {
  HGDIOBJ h = GetStockObject(index);
  return h ? Attach(h) : FALSE;
}

UINT CGdiObject::GetObjectType() const {
  auto d = GetGdiData(m_hObject);
  return d ? d->type : 0;
}

int CGdiObject::GetObject(int count, void* buffer) const {
  auto d = GetGdiData(m_hObject);
  if (!d) return 0;
  auto copy = [&](const void* src, int size) {
    // A null buffer asks for the size needed. Otherwise at most count bytes are copied, and the
    // number copied is returned.
    if (!buffer) return size;
    const int n = count < size ? count : size;
    if (n <= 0) return 0;
    std::memcpy(buffer, src, static_cast<size_t>(n));
    return n;
  };
  switch (d->type) {
    case OBJ_PEN: return copy(&d->pen, sizeof(LOGPEN));
    case OBJ_BRUSH: return copy(&d->brush, sizeof(LOGBRUSH));
    case OBJ_FONT: return copy(&d->font, sizeof(LOGFONT));
    case OBJ_BITMAP: {
      BITMAP bm{};
      bm.bmWidth = d->bitmap->width;
      bm.bmHeight = d->bitmap->height;
      bm.bmBitsPixel = static_cast<WORD>(d->bitmap->bitsPixel);
      bm.bmPlanes = 1;
      // Rows are rounded up to 16 bits: 10 pixels at 1 bit take (10 + 15) / 16 * 2 = 2 bytes, 3
      // pixels at 24 bits take (72 + 15) / 16 * 2 = 10. bmBits stays null, so the pixels are not
      // handed out.
      bm.bmWidthBytes = ((d->bitmap->width * d->bitmap->bitsPixel + 15) / 16) * 2;
      return copy(&bm, sizeof(BITMAP));
    }
    default: return 0;
  }
}

// ---- pens, brushes, fonts

BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
  // Checked before the handle is made: Attach would refuse it, and the new table entry would be
  // left with no one to delete it.
  if (m_hObject) return FALSE;
  return Attach(NewGdiHandle(MakePen(style, width, colour)));
}
BOOL CPen::CreatePenIndirect(const LOGPEN* pen) {
  return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : FALSE;
}

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
  if (m_hObject) return FALSE;
  return Attach(NewGdiHandle(MakeBrush(BS_SOLID, colour, 0)));
}
BOOL CBrush::CreateHatchBrush(int hatch, COLORREF colour) {
  if (m_hObject || hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return FALSE;
  return Attach(NewGdiHandle(MakeBrush(BS_HATCHED, colour, hatch)));
}
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  if (m_hObject || !bitmap) return FALSE;
  auto b = GetGdiData(bitmap->m_hObject);
  if (!b || !b->bitmap) return FALSE;
  // The brush keeps a copy: later changes to the bitmap do not reach it.
  auto copy = std::make_shared<SBitmapData>(b->bitmap->width, b->bitmap->height, b->bitmap->bitsPixel);
  if (!copy->Valid()) return FALSE;
  // Finishes cairo's pending drawing on the source, so the words copied below are current.
  b->bitmap->Flush();
  for (int y = 0; y < copy->height; ++y)
    std::memcpy(copy->Row(y), b->bitmap->Row(y), static_cast<size_t>(copy->width) * 4);
  copy->Dirty();
  auto d = MakeBrush(BS_PATTERN, 0, 0);
  d->pattern = std::move(copy);
  return Attach(NewGdiHandle(std::move(d)));
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush || m_hObject) return FALSE;
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    case BS_NULL: return Attach(NewGdiHandle(MakeBrush(BS_NULL, 0, 0)));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    // Pattern brushes are refused here too; they need the pixels that CreatePatternBrush copies.
    default: return FALSE;
  }
}

BOOL CFont::CreateFontIndirect(const LOGFONT* font) {
  if (!font || m_hObject) return FALSE;
  return Attach(NewGdiHandle(MakeFont(*font)));
}
BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char* faceName) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}
BOOL CFont::CreatePointFont(int pointSize, const char* faceName, CDC* dc) {
  const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
  LOGFONT lf;
  // The size is in tenths of a point, 720 to the inch, and 360 rounds to nearest: 90 at 96 dpi
  // gives (8640 + 360) / 720 = 12, stored as -12. The minus sign asks for character height rather
  // than cell height.
  lf.lfHeight = -((pointSize * dpi + 360) / 720);
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  if (dc) {
    // The height is in device pixels; the font takes logical units.
    POINT p[2] = {{0, 0}, {0, lf.lfHeight}};
    // Both ends are converted and only their difference is used, so the origin of the mapping
    // drops out. The result is made negative again whichever way the y axis runs.
    dc->DPtoLP(p, 2);
    lf.lfHeight = -std::abs(p[1].y - p[0].y);
  }
  return CreateFontIndirect(&lf);
}

// ---- bitmaps

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPixel, const void* bits) {
  if (m_hObject || planes != 1 || (bitsPixel != 1 && bitsPixel != 24 && bitsPixel != 32)) return FALSE;
  auto b = std::make_shared<SBitmapData>(width, height, static_cast<int>(bitsPixel));
  // Also catches sizes that are zero, negative or too large, before a handle exists.
  if (!b->Valid()) return FALSE;
  auto d = std::make_shared<SGdiData>();
  d->type = OBJ_BITMAP;
  d->bitmap = std::move(b);
  // Must come before the bits are copied, since GetBitmap and SetBitmapBits find the pixels
  // through the handle. Without bits the bitmap stays black, as cairo clears a new image surface.
  if (!Attach(NewGdiHandle(std::move(d)))) return FALSE;
  if (bits) {
    BITMAP bm{};
    GetBitmap(&bm);
    SetBitmapBits(static_cast<DWORD>(bm.bmWidthBytes * bm.bmHeight), bits);
  }
  return TRUE;
}
BOOL CBitmap::CreateBitmapIndirect(const BITMAP* bm) {
  // bmWidthBytes is not used: the bits must have rows padded to 16 bits.
  return bm ? CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits) : FALSE;
}
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  // Only a one-bit device gives a monochrome bitmap; a null dc gives 32 bits.
  const int bpp = dc && dc->GetDeviceCaps(BITSPIXEL) == 1 ? 1 : 32;
  return CreateBitmap(width, height, 1, static_cast<UINT>(bpp), nullptr);
}

// Hands out a pointer into the bitmap's own memory, with the stride in words. It holds only while
// the bitmap's data lives, and whoever writes through it must call PixelsChanged afterwards.
bool CBitmap::GetPixels(SBitmapPixels& out) const {
  auto d = GetGdiData(m_hObject);
  if (!d || !d->bitmap) return false;
  d->bitmap->Flush();
  out.words = d->bitmap->Row(0);
  out.stride = d->bitmap->Stride();
  out.width = d->bitmap->width;
  out.height = d->bitmap->height;
  out.bitsPixel = d->bitmap->bitsPixel;
  return true;
}
void CBitmap::PixelsChanged() {
  auto d = GetGdiData(m_hObject);
  if (d && d->bitmap) d->bitmap->Dirty();
}

DWORD CBitmap::GetBitmapBits(DWORD count, void* bits) const {
  auto d = GetGdiData(m_hObject);
  if (!d || !d->bitmap || !bits) return 0;
  const SBitmapData& b = *d->bitmap;
  b.Flush();
  const int rowBytes = ((b.width * b.bitsPixel + 15) / 16) * 2;
  auto* out = static_cast<uint8_t*>(bits);
  DWORD done = 0;
  // Whole rows only: with 2-byte rows and a count of 7, three rows are copied and 6 is returned.
  for (int y = 0; y < b.height && done + static_cast<DWORD>(rowBytes) <= count; ++y) {
    uint8_t* row = out + done;
    // Clears the padding, the fourth byte of 32-bit pixels and the bits that the monochrome case
    // sets one by one.
    std::memset(row, 0, static_cast<size_t>(rowBytes));
    const uint32_t* px = b.Row(y);
    for (int x = 0; x < b.width; ++x) {
      const uint32_t w = px[x];
      if (b.bitsPixel == 1) {
        // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1. The mask
        // leaves out the top byte, which RGB24 does not use.
        if (w & 0xFFFFFF) row[x / 8] = static_cast<uint8_t>(row[x / 8] | (0x80 >> (x % 8)));
      } else {
        const int step = b.bitsPixel / 8;
        // Bytes go out as blue, green, red, the low byte of the word first.
        row[x * step] = static_cast<uint8_t>(w & 0xFF);
        row[x * step + 1] = static_cast<uint8_t>((w >> 8) & 0xFF);
        row[x * step + 2] = static_cast<uint8_t>((w >> 16) & 0xFF);
      }
    }
    done += static_cast<DWORD>(rowBytes);
  }
  return done;
}

// The inverse of GetBitmapBits, with the same row layout. Rows that count does not fully cover
// keep their pixels.
DWORD CBitmap::SetBitmapBits(DWORD count, const void* bits) {
  auto d = GetGdiData(m_hObject);
  if (!d || !d->bitmap || !bits) return 0;
  const SBitmapData& b = *d->bitmap;
  b.Flush();
  const int rowBytes = ((b.width * b.bitsPixel + 15) / 16) * 2;
  const auto* in = static_cast<const uint8_t*>(bits);
  DWORD done = 0;
  for (int y = 0; y < b.height && done + static_cast<DWORD>(rowBytes) <= count; ++y) {
    const uint8_t* row = in + done;
    uint32_t* px = b.Row(y);
    for (int x = 0; x < b.width; ++x) {
      if (b.bitsPixel == 1) {
        px[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFu : 0u;
      } else {
        const int step = b.bitsPixel / 8;
        px[x] = static_cast<uint32_t>(row[x * step]) | (static_cast<uint32_t>(row[x * step + 1]) << 8) |
                (static_cast<uint32_t>(row[x * step + 2]) << 16);
      }
    }
    done += static_cast<DWORD>(rowBytes);
  }
  // Tells cairo that the words changed behind its back, so it drops anything it cached from the
  // surface.
  b.Dirty();
  return done;
}

// ---- regions

namespace {
// With a handle present the region is replaced inside the existing block, so the handle stays the
// same and everything sharing the block sees the new region. Without one a new handle is made. The
// create methods rule out the first case themselves.
BOOL AttachRegion(CRgn& rgn, CRegionData data) {
  if (rgn.m_hObject) {
    auto d = GetGdiData(rgn.m_hObject);
    if (!d || d->type != OBJ_REGION) return FALSE;
    d->region = std::move(data);
    return TRUE;
  }
  auto d = std::make_shared<SGdiData>();
  d->type = OBJ_REGION;
  d->region = std::move(data);
  return rgn.Attach(NewGdiHandle(std::move(d)));
}
// A negative count gives an empty list.
std::vector<SPointD> ToDouble(const POINT* points, int count) {
  std::vector<SPointD> out(static_cast<size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = {double(points[i].x), double(points[i].y)};
  return out;
}
}  // namespace

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) {
  return !m_hObject && AttachRegion(*this, CRegionData::FromRect({x1, y1, x2, y2}));
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT r) { return r && CreateRectRgn(r->left, r->top, r->right, r->bottom); }
BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2) {
  return !m_hObject && AttachRegion(*this, CRegionData::FromEllipse({x1, y1, x2, y2}));
}
BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT r) {
  return r && CreateEllipticRgn(r->left, r->top, r->right, r->bottom);
}
BOOL CRgn::CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  // One polygon is a list of one; the null and negative count checks are made there.
  return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}
BOOL CRgn::CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode) {
  if (m_hObject || !points || !counts || polygons <= 0) return FALSE;
  int total = 0;
  for (int i = 0; i < polygons; ++i) {
    if (counts[i] < 0) return FALSE;
    // The polygons' points lie end to end in one array, so the sum of the counts is its length.
    total += counts[i];
  }
  const auto pts = ToDouble(points, total);
  return AttachRegion(*this, CRegionData::FromPolygons(pts.data(), counts, polygons, fillMode));
}
BOOL CRgn::CreateFromData(const CRegionData& data) { return !m_hObject && AttachRegion(*this, data); }

// The pointer leads into the shared block without keeping it alive, so it must not be used after
// the region's handle is deleted.
const CRegionData* CRgn::GetData() const {
  auto d = GetGdiData(m_hObject);
  return d && d->type == OBJ_REGION ? &d->region : nullptr;
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  const CRegionData* da = a ? a->GetData() : nullptr;
  const CRegionData* db = b ? b->GetData() : nullptr;
  // The second region may be missing only for RGN_COPY, which needs just the first.
  if (!da || (mode != RGN_COPY && !db) || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  // Built apart from the target, so this region may also be one of the two sources.
  CRegionData result = CRegionData::Combine(*da, db ? *db : CRegionData(), mode);
  // Read before the move below, which gives the result's contents away.
  const int kind = result.Complexity();
  return AttachRegion(*this, std::move(result)) ? kind : ERROR;
}
int CRgn::OffsetRgn(int dx, int dy) {
  auto d = GetGdiData(m_hObject);
  if (!d || d->type != OBJ_REGION) return ERROR;
  // Changes the shared block in place, under the same handle.
  d->region.Offset(dx, dy);
  return d->region.Complexity();
}
int CRgn::GetRgnBox(LPRECT rect) const {
  const CRegionData* d = GetData();
  if (!d || !rect) return ERROR;
  *rect = d->Bounds();
  return d->Complexity();
}
BOOL CRgn::PtInRegion(int x, int y) const {
  const CRegionData* d = GetData();
  return d && d->Contains(x, y);
}
BOOL CRgn::RectInRegion(LPCRECT rect) const {
  const CRegionData* d = GetData();
  return d && rect && d->IntersectsRect(*rect);
}
BOOL CRgn::EqualRgn(const CRgn* other) const {
  const CRegionData* a = GetData();
  const CRegionData* b = other ? other->GetData() : nullptr;
  // Compares the regions' contents, not the handles; a missing region on either side gives false.
  return a && b && *a == *b;
}
BOOL CRgn::SetRectRgn(int x1, int y1, int x2, int y2) {
  // Unlike CreateRectRgn this needs an existing region, whose contents it replaces.
  return m_hObject && AttachRegion(*this, CRegionData::FromRect({x1, y1, x2, y2}));
}
