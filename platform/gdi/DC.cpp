// CDC: handles, devices, state, selection, mapping modes, clipping, saved states.
#include "platform/gdi/DC.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/GdiData.h"

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {

// Maps handles to live contexts. The lock guards both the counter and the map; Register,
// FromHandle and the destructor each take it.
struct DcTable {
  std::mutex lock;
  uintptr_t next = 0x10000;
  std::unordered_map<HDC, CDC*> contexts;  // hashed: a graphics looks its context up at every shape
};
DcTable& Contexts() {
  // Allocated once and not destroyed, so a context with static storage can still remove itself
  // while the process exits.
  static DcTable* table = new DcTable;
  return *table;
}

HDC Register(CDC* dc) {
  DcTable& t = Contexts();
  std::lock_guard<std::mutex> hold(t.lock);
  HDC h = reinterpret_cast<HDC>(t.next);
  // The counter only moves forward, so the handle of a destroyed context isn't given to a later
  // one: the first is 0x10000, the next 0x10004.
  t.next += 4;
  t.contexts[h] = dc;
  return h;
}

// Units of the fixed mapping modes per inch.
int UnitsPerInch(int mode) {
  switch (mode) {
    // An inch is 25.4 mm, hence 254 tenths of a millimetre here and 2540 hundredths below. Modes
    // without a fixed unit give 0, which SetMappingExtents tests for.
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    default: return 0;
  }
}

long long H(HGDIOBJ h) { return static_cast<long long>(reinterpret_cast<uintptr_t>(h)); }

}  // namespace

CDC::CDC() {
  // Registered before anything else, so the context has a handle even without a device.
  m_hDC = Register(this);
  ResetState();
}

CDC::CDC(std::shared_ptr<CDrawDevice> device) : CDC() { AttachDevice(std::move(device)); }

CDC::~CDC() {
  DcTable& t = Contexts();
  std::lock_guard<std::mutex> hold(t.lock);
  // The entry goes with the object, not with DeleteDC, so until then the handle still resolves.
  t.contexts.erase(m_hDC);
}

// Unknown handles give null. The lock covers the lookup but not the use of the result, so the
// caller must keep the context alive.
CDC* CDC::FromHandle(HDC hdc) {
  DcTable& t = Contexts();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.contexts.find(hdc);
  return it == t.contexts.end() ? nullptr : it->second;
}

// Drops the saved states as well, so levels returned by an earlier SaveDC no longer apply. Each
// stock object is stored twice, as the handle returned to callers and as the shared data behind
// it.
void CDC::ResetState() {
  m_state = SState();
  m_saved.clear();
  m_state.hPen = GetStockObject(BLACK_PEN);
  m_state.pen = GetGdiData(m_state.hPen);
  m_state.hBrush = GetStockObject(WHITE_BRUSH);
  m_state.brush = GetGdiData(m_state.hBrush);
  m_state.hFont = GetStockObject(SYSTEM_FONT);
  m_state.font = GetGdiData(m_state.hFont);
}

// Changing the device resets the whole state, so anything to be selected or set must come after
// this call.
void CDC::AttachDevice(std::shared_ptr<CDrawDevice> device) {
  m_device = std::move(device);
  ResetState();
}

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  // Without a reference context the resolution is 96 dots per inch.
  const int dpi = dc ? dc->GetDeviceCaps(LOGPIXELSX) : 96;
  auto data = std::make_shared<SGdiData>();
  data->type = OBJ_BITMAP;
  data->bitmap = std::make_shared<SBitmapData>(1, 1, 1);
  data->bitmap->Row(0)[0] = 0;  // a monochrome bitmap starts black
  data->bitmap->Dirty();
  // Must come before the bitmap is stored in m_state, because AttachDevice replaces that state.
  // The device and the bitmap data share the same pixels.
  AttachDevice(std::make_shared<CRasterDevice>(data->bitmap, dpi));
  // The first bitmap stays selectable as any other; its handle is never deleted
  // while a caller might select it back, so it is left to the process.
  m_state.hBitmap = NewGdiHandle(data);
  // A non-null hBitmap is what lets SelectObject(CBitmap*) accept bitmaps in this context.
  m_state.bitmap = data;
  Note("CreateCompatibleDC", {});
  return TRUE;
}

BOOL CDC::DeleteDC() {
  // A second call finds no device and returns FALSE.
  if (!m_device) return FALSE;
  AttachDevice(nullptr);
  return TRUE;
}

// Reports a call to the device for recording. The result is false without a device, true when the
// device takes no calls, and otherwise what Record answers. Most callers here note the call before
// checking its arguments, so rejected calls are recorded too.
bool CDC::Note(const char* name, std::initializer_list<long long> args, const char* text, int count) const {
  if (!m_device) return false;
  if (!m_device->TakesCalls()) return true;
  SRecordedCall call{name, std::vector<long long>(args), {}};
  // The count sets the length, so text needs no terminating zero.
  if (text && count > 0) call.text.assign(text, static_cast<size_t>(count));
  return m_device->Record(call);
}

// Same steps for an argument list built at run time; the vector is moved into the record.
bool CDC::Note(const char* name, std::vector<long long> args, const char* text, int count) const {
  if (!m_device) return false;
  if (!m_device->TakesCalls()) return true;
  SRecordedCall call{name, std::move(args), {}};
  if (text && count > 0) call.text.assign(text, static_cast<size_t>(count));
  return m_device->Record(call);
}

int CDC::GetDeviceCaps(int index) const { return m_device ? m_device->GetDeviceCaps(index) : 0; }

int CDC::StartDoc(const char* name) {
  // The length is taken only from a non-null name. The call is noted before the device acts on it,
  // as in the other document functions.
  Note("StartDoc", {}, name, name ? static_cast<int>(std::strlen(name)) : 0);
  if (!m_device) return -1;
  return m_device->StartDoc(name) ? 1 : -1;
}
int CDC::StartPage() {
  Note("StartPage", {});
  if (!m_device) return -1;
  return m_device->StartPage() ? 1 : -1;
}
int CDC::EndPage() {
  Note("EndPage", {});
  if (!m_device) return -1;
  return m_device->EndPage() ? 1 : -1;
}
int CDC::EndDoc() {
  Note("EndDoc", {});
  if (!m_device) return -1;
  return m_device->EndDoc() ? 1 : -1;
}
int CDC::AbortDoc() {
  Note("AbortDoc", {});
  if (!m_device) return -1;
  return m_device->AbortDoc() ? 1 : -1;
}

cairo_t* CDC::CairoTarget() { return m_device ? m_device->Target(GetClipRegion()) : nullptr; }

// Returns a copy, which a caller can keep while the context changes; KeptPaint returns the shared
// m_paint, which its next call overwrites.
SPaintState CDC::Paint() const { return KeptPaint(); }

// Builds the drawing settings in m_paint. The visible region, a combination of clip and device
// area, is recomputed only when one of those has changed; the remaining fields are refreshed on
// each call.
const SPaintState& CDC::KeptPaint() const {
  SPaintState& p = m_paint;
  const CRect bounds(0, 0, GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES));
  // The clip is compared only when one is set, since m_paintClip may hold an outdated region
  // otherwise.
  const bool same = m_paintKnown && m_paintHasClip == m_state.hasClip && bounds == m_paintBounds &&
                    (!m_state.hasClip || m_paintClip == m_state.clip);
  if (!same) {
    // The lines after this one record what the region was computed from; an input missing there
    // would leave later calls with an outdated region.
    p.visible = ClipOrDevice();
    m_paintHasClip = m_state.hasClip;
    m_paintBounds = bounds;
    if (m_state.hasClip) m_paintClip = m_state.clip;
    m_paintKnown = true;
  }
  p.clip = GetClipRegion();
  p.bkColor = m_state.bkColor;
  p.textColor = m_state.textColor;
  p.opaque = m_state.bkMode == OPAQUE;
  p.brushOrg = m_state.brushOrg;
  p.rop2 = m_state.rop2;
  return p;
}

// ---- saved states

int CDC::SaveDC() {
  Note("SaveDC", {});
  m_saved.push_back(m_state);
  // The depth after saving is the level number, 1 for the first, and can be passed to RestoreDC.
  return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int saved) {
  Note("RestoreDC", {saved});
  const int levels = static_cast<int>(m_saved.size());
  // Negative values count back from the newest level: with three saved, -1 gives 3 and -3 gives 1.
  // Zero fails the check below.
  const int target = saved < 0 ? levels + saved + 1 : saved;
  if (target < 1 || target > levels) return FALSE;
  m_state = m_saved[static_cast<size_t>(target - 1)];
  // The restored level and those above it are discarded: restoring 2 of 3 leaves one.
  m_saved.resize(static_cast<size_t>(target - 1));
  return TRUE;
}

// ---- selection

template <typename T>
T* CDC::SelectTyped(T* object, std::shared_ptr<SGdiData> d, UINT type, std::shared_ptr<SGdiData>& slot,
                    HGDIOBJ& handle) {
  // A null object, missing data or a wrong type returns null and leaves the selection as it was.
  if (!object) return nullptr;
  if (!d || d->type != type) return nullptr;
  // Read before the handle is overwritten, because the previous object is the return value.
  HGDIOBJ previous = handle;
  // The slot shares ownership, so the selected data stays alive even if its other owners release
  // it.
  slot = std::move(d);
  handle = object->m_hObject;
  return static_cast<T*>(CGdiObject::FromHandle(previous));
}

CPen* CDC::SelectObject(CPen* pen) {
  auto d = pen ? GetGdiData(pen->m_hObject) : nullptr;
  if (d) Note("SelectPen", {H(pen->m_hObject), d->pen.lopnStyle, d->pen.lopnWidth.x, d->pen.lopnColor});
  return SelectTyped(pen, std::move(d), OBJ_PEN, m_state.pen, m_state.hPen);
}
CBrush* CDC::SelectObject(CBrush* brush) {
  auto d = brush ? GetGdiData(brush->m_hObject) : nullptr;
  if (d) Note("SelectBrush", {H(brush->m_hObject), d->brush.lbStyle, d->brush.lbColor, d->brush.lbHatch});
  return SelectTyped(brush, std::move(d), OBJ_BRUSH, m_state.brush, m_state.hBrush);
}
CFont* CDC::SelectObject(CFont* font) {
  auto d = font ? GetGdiData(font->m_hObject) : nullptr;
  // The face name may fill its array without a terminator, so strnlen limits the length to
  // LF_FACESIZE.
  if (d) Note("SelectFont", {H(font->m_hObject), d->font.lfHeight, d->font.lfWeight, d->font.lfEscapement},
              d->font.lfFaceName, static_cast<int>(strnlen(d->font.lfFaceName, LF_FACESIZE)));
  return SelectTyped(font, std::move(d), OBJ_FONT, m_state.font, m_state.hFont);
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  auto d = bitmap ? GetGdiData(bitmap->m_hObject) : nullptr;
  // A context without a bitmap of its own refuses bitmaps. SelectPixels comes last in the test, so
  // the device is switched only after the other checks pass.
  if (!d || d->type != OBJ_BITMAP || !m_state.hBitmap || !m_device || !m_device->SelectPixels(d->bitmap))
    return nullptr;
  Note("SelectBitmap", {H(bitmap->m_hObject), d->bitmap->width, d->bitmap->height});
  return SelectTyped(bitmap, std::move(d), OBJ_BITMAP, m_state.bitmap, m_state.hBitmap);
}
int CDC::SelectObject(CRgn* region) { return SelectClipRgn(region); }

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  if (!object) return nullptr;
  // Regions fall to the default and give null; the handle overload below deals with them first.
  switch (object->GetObjectType()) {
    case OBJ_PEN: return SelectObject(static_cast<CPen*>(object));
    case OBJ_BRUSH: return SelectObject(static_cast<CBrush*>(object));
    case OBJ_FONT: return SelectObject(static_cast<CFont*>(object));
    case OBJ_BITMAP: return SelectObject(static_cast<CBitmap*>(object));
    default: return nullptr;
  }
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
  CGdiObject* o = CGdiObject::FromHandle(object);
  // A region has no previous object to return, so success gives back the same handle and failure
  // null.
  if (o && o->GetObjectType() == OBJ_REGION) return SelectClipRgn(static_cast<CRgn*>(o)) == ERROR ? nullptr : object;
  CGdiObject* previous = SelectObject(o);
  return previous ? previous->m_hObject : nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) { return SelectObject(CGdiObject::FromHandle(GetStockObject(index))); }

CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(m_state.hPen); }
bool CDC::GetCurrentLogPen(LOGPEN* pen) const {
  // The output is left untouched on failure.
  if (!m_state.pen || m_state.pen->type != OBJ_PEN || pen == nullptr) return false;
  *pen = m_state.pen->pen;
  return true;
}
CBrush* CDC::GetCurrentBrush() const { return CBrush::FromHandle(m_state.hBrush); }
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(m_state.hFont); }
CBitmap* CDC::GetCurrentBitmap() const { return CBitmap::FromHandle(m_state.hBitmap); }

// ---- simple state

COLORREF CDC::SetBkColor(COLORREF colour) {
  Note("SetBkColor", {colour});
  // The swap leaves the previous value in the parameter, which is then returned. The setters below
  // do the same, and those that check their argument return 0 without changing the state.
  std::swap(m_state.bkColor, colour);
  return colour;
}
COLORREF CDC::SetTextColor(COLORREF colour) {
  Note("SetTextColor", {colour});
  std::swap(m_state.textColor, colour);
  return colour;
}
int CDC::SetBkMode(int mode) {
  Note("SetBkMode", {mode});
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  std::swap(m_state.bkMode, mode);
  return mode;
}
int CDC::SetROP2(int mode) {
  Note("SetROP2", {mode});
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  std::swap(m_state.rop2, mode);
  return mode;
}
int CDC::SetPolyFillMode(int mode) {
  Note("SetPolyFillMode", {mode});
  if (mode != ALTERNATE && mode != WINDING) return 0;
  std::swap(m_state.polyFillMode, mode);
  return mode;
}
int CDC::SetArcDirection(int direction) {
  Note("SetArcDirection", {direction});
  if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE) return 0;
  std::swap(m_state.arcDirection, direction);
  return direction;
}
UINT CDC::SetTextAlign(UINT flags) {
  Note("SetTextAlign", {flags});
  std::swap(m_state.textAlign, flags);
  return flags;
}
int CDC::SetStretchBltMode(int mode) {
  Note("SetStretchBltMode", {mode});
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  std::swap(m_state.stretchMode, mode);
  return mode;
}
CPoint CDC::SetBrushOrg(int x, int y) {
  Note("SetBrushOrg", {x, y});
  CPoint previous = m_state.brushOrg;
  m_state.brushOrg = CPoint(x, y);
  return previous;
}

// ---- mapping

double CDC::ScaleX() const { return static_cast<double>(m_state.viewportExt.cx) / m_state.windowExt.cx; }
double CDC::ScaleY() const { return static_cast<double>(m_state.viewportExt.cy) / m_state.windowExt.cy; }

SPointD CDC::ToDevice(double x, double y) const {
  // Window origin off, scale, viewport origin on. With window origin 10, scale 2 and viewport
  // origin 5, x = 30 gives (30 - 10) * 2 + 5 = 45.
  return {(x - m_state.windowOrg.x) * ScaleX() + m_state.viewportOrg.x,
          (y - m_state.windowOrg.y) * ScaleY() + m_state.viewportOrg.y};
}

void CDC::SetMappingExtents(int mode) {
  const int units = UnitsPerInch(mode);
  if (mode == MM_TEXT) {
    m_state.windowExt = CSize(1, 1);
    m_state.viewportExt = CSize(1, 1);
  } else if (units > 0) {
    m_state.windowExt = CSize(units, units);
    // One inch of units maps to one inch of pixels, and the negative height makes y grow upward.
    // In MM_LOENGLISH at 96 dots per inch, 100 units cover 96 pixels.
    m_state.viewportExt = CSize(GetDeviceCaps(LOGPIXELSX), -GetDeviceCaps(LOGPIXELSY));
    // Without a device the resolution reads 0, which would make the scale zero and DPtoLP divide
    // by it.
    if (m_state.viewportExt.cx == 0) m_state.viewportExt = CSize(96, -96);
  }
}

int CDC::SetMapMode(int mode) {
  Note("SetMapMode", {mode});
  if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  std::swap(m_state.mapMode, mode);
  // MM_ISOTROPIC and MM_ANISOTROPIC match neither branch there, so they start with the extents of
  // the preceding mode.
  SetMappingExtents(m_state.mapMode);
  if (m_state.mapMode == MM_ISOTROPIC) FixIsotropic();
  return mode;
}

// Makes both scales equal in size by shrinking the viewport extent on the axis with the larger
// one, keeping its sign. The shrunken value is stored, so later extent calls start from it.
void CDC::FixIsotropic() {
  const double sx = std::fabs(ScaleX()), sy = std::fabs(ScaleY());
  if (sx == sy) return;
  CSize& v = m_state.viewportExt;
  if (sx > sy) {
    // With window 100 x 100 and viewport 200 x 100 the scales are 2 and 1, so cx becomes 100 * 1 =
    // 100.
    const double cx = std::fabs(static_cast<double>(m_state.windowExt.cx)) * sy;
    v.cx = static_cast<LONG>(std::lround(v.cx < 0 ? -cx : cx));
  } else {
    const double cy = std::fabs(static_cast<double>(m_state.windowExt.cy)) * sx;
    v.cy = static_cast<LONG>(std::lround(v.cy < 0 ? -cy : cy));
  }
  // Rounding may reach 0, which would give a zero scale, so the extent is kept at 1 or more in
  // size.
  if (v.cx == 0) v.cx = 1;
  if (v.cy == 0) v.cy = 1;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  Note("SetWindowOrg", {x, y});
  CPoint previous = m_state.windowOrg;
  m_state.windowOrg = CPoint(x, y);
  return previous;
}
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
  return SetWindowOrg(m_state.windowOrg.x + dx, m_state.windowOrg.y + dy);
}
CPoint CDC::SetViewportOrg(int x, int y) {
  Note("SetViewportOrg", {x, y});
  CPoint previous = m_state.viewportOrg;
  m_state.viewportOrg = CPoint(x, y);
  return previous;
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  return SetViewportOrg(m_state.viewportOrg.x + dx, m_state.viewportOrg.y + dy);
}
CSize CDC::SetWindowExt(int cx, int cy) {
  Note("SetWindowExt", {cx, cy});
  CSize previous = m_state.windowExt;
  // The extents can be changed only in the two free modes, and a zero would break the scale. A
  // refused call still returns the current extent.
  if (cx == 0 || cy == 0 || (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC))
    return previous;
  m_state.windowExt = CSize(cx, cy);
  if (m_state.mapMode == MM_ISOTROPIC) FixIsotropic();
  return previous;
}
CSize CDC::SetViewportExt(int cx, int cy) {
  Note("SetViewportExt", {cx, cy});
  CSize previous = m_state.viewportExt;
  if (cx == 0 || cy == 0 || (m_state.mapMode != MM_ISOTROPIC && m_state.mapMode != MM_ANISOTROPIC))
    return previous;
  m_state.viewportExt = CSize(cx, cy);
  if (m_state.mapMode == MM_ISOTROPIC) FixIsotropic();
  return previous;
}

void CDC::LPtoDP(LPPOINT points, int count) const {
  for (int i = 0; i < count; ++i) {
    const SPointD d = ToDevice(points[i].x, points[i].y);
    points[i] = {static_cast<LONG>(std::lround(d.x)), static_cast<LONG>(std::lround(d.y))};
  }
}
// Maps the two corners as points, so a negative scale can leave top greater than bottom; callers
// that need ordered edges normalize afterwards.
void CDC::LPtoDP(LPRECT rect) const { LPtoDP(reinterpret_cast<LPPOINT>(rect), 2); }
// Sizes ignore the origins and the axis direction, so a positive height stays positive in the
// modes where y grows upward.
void CDC::LPtoDP(SIZE* size) const {
  size->cx = static_cast<LONG>(std::lround(size->cx * std::fabs(ScaleX())));
  size->cy = static_cast<LONG>(std::lround(size->cy * std::fabs(ScaleY())));
}
void CDC::DPtoLP(LPPOINT points, int count) const {
  for (int i = 0; i < count; ++i) {
    // Undoes ToDevice in reverse order: viewport origin off, divide by the scale, window origin
    // on. Rounding means a round trip need not restore the exact value.
    const double x = (points[i].x - m_state.viewportOrg.x) / ScaleX() + m_state.windowOrg.x;
    const double y = (points[i].y - m_state.viewportOrg.y) / ScaleY() + m_state.windowOrg.y;
    points[i] = {static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
  }
}
void CDC::DPtoLP(LPRECT rect) const { DPtoLP(reinterpret_cast<LPPOINT>(rect), 2); }
void CDC::DPtoLP(SIZE* size) const {
  size->cx = static_cast<LONG>(std::lround(size->cx / std::fabs(ScaleX())));
  size->cy = static_cast<LONG>(std::lround(size->cy / std::fabs(ScaleY())));
}

// ---- clipping

CRegionData CDC::DeviceBounds() const {
  return CRegionData::FromRect({0, 0, GetDeviceCaps(HORZRES), GetDeviceCaps(VERTRES)});
}
// A stored clip may reach beyond the device, so it is cut to the device area here rather than when
// it is set.
CRegionData CDC::ClipOrDevice() const {
  return m_state.hasClip ? CRegionData::Combine(m_state.clip, DeviceBounds(), RGN_AND) : DeviceBounds();
}

int CDC::SelectClipRgn(CRgn* region) { return SelectClipRgn(region, RGN_COPY); }

// The region is combined as it stands, in device pixels, while IntersectClipRect and
// ExcludeClipRect map logical coordinates first.
int CDC::SelectClipRgn(CRgn* region, int mode) {
  const CRegionData* d = region ? region->GetData() : nullptr;
  Note("SelectClipRgn", {d ? 1 : 0, mode});
  // No region with RGN_COPY removes the clip, leaving the whole device area; the other modes need
  // a region to combine.
  if (!d) {
    if (mode != RGN_COPY) return ERROR;
    m_state.hasClip = false;
    m_state.clip = CRegionData();
    return SIMPLEREGION;
  }
  if (mode < RGN_AND || mode > RGN_COPY) return ERROR;
  // Without a clip, the whole device area is the starting point for combining.
  const CRegionData current = m_state.hasClip ? m_state.clip : DeviceBounds();
  m_state.clip = mode == RGN_COPY ? *d : CRegionData::Combine(current, *d, mode);
  m_state.hasClip = true;
  return m_state.clip.Complexity();
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) {
  Note("IntersectClipRect", {x1, y1, x2, y2});
  CRect r(x1, y1, x2, y2);
  LPtoDP(&r);
  // Corners may be given in any order, and a negative scale exchanges top and bottom, so the edges
  // are ordered before forming a region.
  r.NormalizeRect();
  const CRegionData current = m_state.hasClip ? m_state.clip : DeviceBounds();
  m_state.clip = CRegionData::Combine(current, CRegionData::FromRect(r), RGN_AND);
  m_state.hasClip = true;
  return m_state.clip.Complexity();
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) {
  Note("ExcludeClipRect", {x1, y1, x2, y2});
  CRect r(x1, y1, x2, y2);
  LPtoDP(&r);
  r.NormalizeRect();
  const CRegionData current = m_state.hasClip ? m_state.clip : DeviceBounds();
  // RGN_DIFF keeps the current region minus the rectangle. Without a clip it starts from the
  // device area, so the result is the device with a hole or a cut edge.
  m_state.clip = CRegionData::Combine(current, CRegionData::FromRect(r), RGN_DIFF);
  m_state.hasClip = true;
  return m_state.clip.Complexity();
}

int CDC::OffsetClipRgn(int dx, int dy) {
  Note("OffsetClipRgn", {dx, dy});
  // With no clip set there is nothing to move, and the device area itself stays in place.
  if (!m_state.hasClip) return SIMPLEREGION;
  SIZE s{dx, dy};
  LPtoDP(&s);
  m_state.clip.Offset(dx < 0 ? -s.cx : s.cx, dy < 0 ? -s.cy : s.cy);
  return m_state.clip.Complexity();
}

int CDC::GetClipBox(LPRECT rect) const {
  const CRegionData visible = ClipOrDevice();
  CRect box = visible.Bounds();
  // The box is computed in pixels but returned in logical units, then ordered again because y may
  // run upward.
  DPtoLP(&box);
  box.NormalizeRect();
  *rect = box;
  return visible.Complexity();
}

BOOL CDC::PtVisible(int x, int y) const {
  POINT p{x, y};
  // The test uses device pixels, so the logical point is mapped first.
  LPtoDP(&p);
  return ClipOrDevice().Contains(p.x, p.y);
}

BOOL CDC::RectVisible(LPCRECT rect) const {
  CRect r(rect);
  LPtoDP(&r);
  r.NormalizeRect();
  return ClipOrDevice().IntersectsRect(r);
}

// ---- flat calls on handles

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  // The flat functions find their context through the handle table; an unknown handle gives the
  // function's failure value instead of a call.
  CDC* dc = CDC::FromHandle(hdc);
  if (!dc) return FALSE;
  const CPoint p = dc->MoveTo(x, y);
  // The previous position is optional, so null is accepted.
  if (previous) *previous = p;
  return TRUE;
}
BOOL LineTo(HDC hdc, int x, int y) {
  CDC* dc = CDC::FromHandle(hdc);
  return dc ? dc->LineTo(x, y) : FALSE;
}
int SetBkMode(HDC hdc, int mode) {
  CDC* dc = CDC::FromHandle(hdc);
  return dc ? dc->SetBkMode(mode) : 0;
}
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  CDC* dc = CDC::FromHandle(hdc);
  return dc ? dc->SelectObject(object) : nullptr;
}
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
  CDC* dc = CDC::FromHandle(hdc);
  // CLR_INVALID marks an unknown handle, since 0 would be the valid colour black.
  return dc ? dc->SetPixel(x, y, colour) : CLR_INVALID;
}
int GetDeviceCaps(HDC hdc, int index) {
  CDC* dc = CDC::FromHandle(hdc);
  return dc ? dc->GetDeviceCaps(index) : 0;
}
