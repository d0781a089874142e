// CDC: the device context the system's code draws through, with Windows' rules where
// callers see them (last pixel of a line not drawn, right and bottom exclusive, arcs
// counter-clockwise by default, the sixteen binary raster operations done on the
// pixels, no anti-aliasing), over a recording, raster or document device. Coordinates
// are logical units, turned into device pixels by the mapping mode. Also the paint,
// client and window context shells the windows layer completes.
#pragma once
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Region.h"

struct SGdiData;
struct STextRun;

struct GLYPHMETRICS;
struct MAT2;

class CDC : public CObject {
  DECLARE_DYNAMIC(CDC)
 public:
  CDC();
  explicit CDC(std::shared_ptr<CDrawDevice> device);
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  ~CDC() override;

  // The handle names this context while it lives; FromHandle answers null for a
  // handle of a context that is gone.
  HDC m_hDC = nullptr;
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  static CDC* FromHandle(HDC hdc);

  // Puts a device behind the context (state is reset); null detaches it.
  void AttachDevice(std::shared_ptr<CDrawDevice> device);
  CDrawDevice* GetDevice() const { return m_device.get(); }
  // A memory context drawing on its selected bitmap, compatible with `dc` (or the
  // screen when null); it starts with a 1 x 1 monochrome bitmap.
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();

  // The device's cairo context for drawing that is not GDI's (GDI+): its unit is one
  // device pixel, origin the device's top-left, the context's clip applied; null on
  // the recording device. Drawing through it lands in the same pixels or page.
  cairo_t* CairoTarget();

  int GetDeviceCaps(int index) const;
  // Document pages (document device); other devices accept and ignore them.
  int StartDoc(const char* name);
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();

  // ---- state
  int SaveDC();
  // A positive level, or -1 for the last one saved.
  BOOL RestoreDC(int saved);

  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  // A region is copied as the clip region; answers its complexity.
  int SelectObject(CRgn* region);
  CGdiObject* SelectObject(CGdiObject* object);
  HGDIOBJ SelectObject(HGDIOBJ object);
  CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const;
  // The selected pen's handle and its logical pen (false when no pen is selected),
  // read without looking the handle up: a painter asks for them at every line.
  HGDIOBJ GetCurrentPenHandle() const { return m_state.hPen; }
  bool GetCurrentLogPen(LOGPEN* pen) const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  COLORREF SetBkColor(COLORREF colour);
  COLORREF GetBkColor() const { return m_state.bkColor; }
  COLORREF SetTextColor(COLORREF colour);
  COLORREF GetTextColor() const { return m_state.textColor; }
  int SetBkMode(int mode);
  int GetBkMode() const { return m_state.bkMode; }
  int SetROP2(int mode);
  int GetROP2() const { return m_state.rop2; }
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const { return m_state.polyFillMode; }
  int SetArcDirection(int direction);
  int GetArcDirection() const { return m_state.arcDirection; }
  UINT SetTextAlign(UINT flags);
  UINT GetTextAlign() const { return m_state.textAlign; }
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const { return m_state.stretchMode; }
  CPoint SetBrushOrg(int x, int y);
  CPoint GetBrushOrg() const { return m_state.brushOrg; }

  // ---- mapping: device = (logical - window origin) * viewport ext / window ext + viewport origin
  int SetMapMode(int mode);
  int GetMapMode() const { return m_state.mapMode; }
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
  CPoint GetWindowOrg() const { return m_state.windowOrg; }
  CPoint OffsetWindowOrg(int dx, int dy);
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  CPoint GetViewportOrg() const { return m_state.viewportOrg; }
  CPoint OffsetViewportOrg(int dx, int dy);
  // Only in MM_ISOTROPIC and MM_ANISOTROPIC; isotropic keeps x and y units equal by
  // shrinking the viewport extent.
  CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
  CSize GetWindowExt() const { return m_state.windowExt; }
  CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
  CSize GetViewportExt() const { return m_state.viewportExt; }
  void LPtoDP(LPPOINT points, int count = 1) const;
  void LPtoDP(LPRECT rect) const;
  void LPtoDP(SIZE* size) const;
  void DPtoLP(LPPOINT points, int count = 1) const;
  void DPtoLP(LPRECT rect) const;
  void DPtoLP(SIZE* size) const;

  // ---- lines and figures
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  CPoint GetCurrentPosition() const { return m_state.position; }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  BOOL Polyline(const POINT* points, int count);
  BOOL PolyPolyline(const POINT* points, const DWORD* counts, int lines);
  BOOL Polygon(const POINT* points, int count);
  BOOL PolyPolygon(const POINT* points, const int* counts, int polygons);
  BOOL Rectangle(int x1, int y1, int x2, int y2);
  BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
  BOOL Ellipse(int x1, int y1, int x2, int y2);
  BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
  BOOL RoundRect(int x1, int y1, int x2, int y2, int width, int height);
  BOOL RoundRect(LPCRECT r, POINT corner) { return RoundRect(r->left, r->top, r->right, r->bottom, corner.x, corner.y); }
  // The ellipse of the box from the ray towards (x3, y3) to the ray towards (x4, y4),
  // in the arc direction; equal rays give the whole ellipse.
  BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  BOOL Arc(LPCRECT r, POINT start, POINT end) {
    return Arc(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
  }
  BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  BOOL Pie(LPCRECT r, POINT start, POINT end) {
    return Pie(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
  }
  BOOL Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  BOOL Chord(LPCRECT r, POINT start, POINT end) {
    return Chord(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
  }

  // ---- pixels and rectangles
  COLORREF SetPixel(int x, int y, COLORREF colour);
  COLORREF SetPixel(POINT p, COLORREF colour) { return SetPixel(p.x, p.y, colour); }
  BOOL SetPixelV(int x, int y, COLORREF colour) { return SetPixel(x, y, colour) != CLR_INVALID; }
  COLORREF GetPixel(int x, int y) const;
  COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
  void FillRect(LPCRECT rect, CBrush* brush);
  void FillSolidRect(LPCRECT rect, COLORREF colour);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
  void FrameRect(LPCRECT rect, CBrush* brush);
  void InvertRect(LPCRECT rect);
  void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
  void DrawFocusRect(LPCRECT rect);
  // Regions are in device pixels.
  BOOL FillRgn(CRgn* region, CBrush* brush);
  BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height);
  BOOL InvertRgn(CRgn* region);
  BOOL PaintRgn(CRgn* region);

  // ---- blocks: ternary raster operations (SRCCOPY, SRCAND, PATINVERT, ...)
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, DWORD rop);

  // ---- text: GBK bytes; a character the font's face lacks is drawn with the CJK face
  BOOL TextOut(int x, int y, const char* text, int count);
  BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
  // `dx`: the advance of each byte's character in logical units (a double-byte
  // character advances by the sum of its two entries).
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const char* text, UINT count, const int* dx);
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const int* dx) {
    return ExtTextOut(x, y, options, rect, text.GetString(), static_cast<UINT>(text.GetLength()), dx);
  }
  // Answers the height of the text drawn (or measured with DT_CALCRECT), 0 on failure.
  int DrawText(const char* text, int count, LPRECT rect, UINT format);
  int DrawText(const CString& text, LPRECT rect, UINT format) {
    return DrawText(text.GetString(), text.GetLength(), rect, format);
  }
  CSize GetTextExtent(const char* text, int count) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
  CSize GetOutputTextExtent(const char* text, int count) const { return GetTextExtent(text, count); }
  CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
  BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
  BOOL GetOutputTextMetrics(TEXTMETRIC* metrics) const { return GetTextMetrics(metrics); }
  // The outline of a character (GBK: one byte, or lead << 8 | trail) in the selected
  // font realised at this context's scale, as GetGlyphOutlineOfFont answers it.
  DWORD GetGlyphOutline(UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                        const MAT2* matrix) const;

  // ---- clipping (regions in device pixels, rectangles in logical units)
  // A null region removes the clip; modes as CRgn::CombineRgn with the current clip.
  int SelectClipRgn(CRgn* region);
  int SelectClipRgn(CRgn* region, int mode);
  int IntersectClipRect(int x1, int y1, int x2, int y2);
  int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
  int ExcludeClipRect(int x1, int y1, int x2, int y2);
  int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
  int OffsetClipRgn(int dx, int dy);
  // The bounding box of what can be drawn, logical units.
  int GetClipBox(LPRECT rect) const;
  BOOL PtVisible(int x, int y) const;
  BOOL RectVisible(LPCRECT rect) const;
  // The clip in device pixels; null when nothing is clipped beyond the device.
  const CRegionData* GetClipRegion() const { return m_state.hasClip ? &m_state.clip : nullptr; }

  // ---- state kept per context; SaveDC copies it whole
  struct SState {
    std::shared_ptr<SGdiData> pen, brush, font, bitmap;
    HGDIOBJ hPen = nullptr, hBrush = nullptr, hFont = nullptr, hBitmap = nullptr;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int stretchMode = BLACKONWHITE;
    CPoint brushOrg;
    int mapMode = MM_TEXT;
    CPoint windowOrg, viewportOrg;
    CSize windowExt{1, 1}, viewportExt{1, 1};
    CPoint position;
    bool hasClip = false;
    CRegionData clip;
  };

 protected:
  // Recording: keeps the call when the device records. Answers true when the device
  // also draws (raster or document).
  bool Note(const char* name, std::initializer_list<long long> args, const char* text = nullptr, int count = 0) const;
  bool Note(const char* name, std::vector<long long> args, const char* text = nullptr, int count = 0) const;
  // Whether a call noted now would be kept: the arguments need not be gathered otherwise.
  bool NoteTaken() const { return m_device != nullptr && m_device->TakesCalls(); }

 private:
  void ResetState();
  SPointD ToDevice(double x, double y) const;
  double ScaleX() const;
  double ScaleY() const;
  void SetMappingExtents(int mode);
  void FixIsotropic();
  // What the device reads of this context's state while it draws.
  SPaintState Paint() const;
  // Drawing helpers (device pixels).
  using SOutline = SFigure::SOutline;
  void DrawFigure(std::vector<SPointD> fill, std::vector<int> fillCounts, int fillMode, std::vector<SOutline> outlines,
                  bool useBrush, bool usePen);
  void FillDeviceRegion(const CRegionData& region, const std::shared_ptr<SGdiData>& brush, int rop2);
  bool DrawTextRun(double x, double y, const char* text, int count, const int* dx, LPCRECT clipRect,
                   UINT options, LPCRECT opaqueRect);
  BOOL DoBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, int srcWidth,
             int srcHeight, DWORD rop, bool stretch);
  CRegionData DeviceBounds() const;
  CRegionData ClipOrDevice() const;
  std::shared_ptr<SGdiData> EnsureFont() const;
  template <typename T>
  T* SelectTyped(T* object, std::shared_ptr<SGdiData> data, UINT type, std::shared_ptr<SGdiData>& slot,
                 HGDIOBJ& handle);
  // The paint state of Paint() kept between drawings: the visible region is worked out
  // again only when the clip or the device's size has changed.
  const SPaintState& KeptPaint() const;
  // Pen outlines (lines and polylines) through one figure kept between calls, the
  // points mapped to device pixels as they are copied.
  void DrawPenOutline(const POINT* points, int count);
  void SetFigurePen(SFigure& f, bool useBrush, bool usePen) const;

  std::shared_ptr<CDrawDevice> m_device;
  SState m_state;
  std::vector<SState> m_saved;
  mutable SPaintState m_paint;
  mutable CRegionData m_paintClip;  // the clip m_paint.visible was made from
  mutable CRect m_paintBounds;      // and the device's bounds
  mutable bool m_paintHasClip = false, m_paintKnown = false;
  SFigure m_outlineFigure;
};

// The flat calls the system's code makes on a handle.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL LineTo(HDC hdc, int x, int y);
int SetBkMode(HDC hdc, int mode);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);
int GetDeviceCaps(HDC hdc, int index);

class CWnd;

// The contexts of a window: the windows layer defines their constructors and
// destructors (BeginPaint and EndPaint, the client area, the whole window) and puts
// the window's raster device behind them.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};

 protected:
  CWnd* m_pWnd = nullptr;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 protected:
  CWnd* m_pWnd = nullptr;
};

class CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* wnd);
  ~CWindowDC() override;

 protected:
  CWnd* m_pWnd = nullptr;
};
