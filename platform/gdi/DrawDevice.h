// The devices behind a CDC: a recording device that keeps every call with its
// arguments (tests), a raster device over a cairo image surface (pictures, PNG) and a
// document device writing PDF pages of a paper size (print and preview paths). The
// context hands every device the same calls in device pixels; each device records,
// rasterises or writes vectors in its own class and is never asked what it is.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Region.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
struct SBitmapData;
struct SGdiData;
struct SMask;

// One call a device context received: its name, integer arguments as given (logical
// units, colours as COLORREF) and the text of a text call (GBK bytes).
struct SRecordedCall {
  std::string name;
  std::vector<long long> args;
  std::string text;
};

// The context's state that a device reads while it draws, in device pixels.
struct SPaintState {
  CRegionData visible;                // the clip within the device's bounds
  const CRegionData* clip = nullptr;  // the context's own clip; null when it has none
  COLORREF bkColor = 0;
  COLORREF textColor = 0;
  bool opaque = true;  // background mode OPAQUE
  CPoint brushOrg;
  int rop2 = R2_COPYPEN;
};

// A figure in device pixels: polygons filled with a brush, outlines stroked with a pen.
struct SFigure {
  struct SOutline {
    std::vector<SPointD> points;
    bool closed = false;
  };
  std::vector<SPointD> fill;  // polygons one after another, `fillCounts` points each
  std::vector<int> fillCounts;
  int fillMode = ALTERNATE;
  std::vector<SOutline> outlines;
  std::shared_ptr<SGdiData> brush;  // null: nothing filled
  bool usePen = false;
  COLORREF penColour = 0;
  int penStyle = PS_SOLID;
  int width = 1;      // device pixels
  bool thin = true;   // a one-pixel pen, dashed by its style
};

// A run of text laid out in device pixels.
struct STextFigure {
  std::vector<SPointD> cell;   // the text cell's corners, for an opaque background
  bool hasText = false;
  const CRect* opaqueRect = nullptr;  // filled with the background first
  const CRect* clipRect = nullptr;    // the text is clipped to it
  double em = 0;
  std::function<void(cairo_t*)> drawGlyphs;  // glyphs, underline and strike-out
};

// A block operation's result for destination pixel (x, y) over the pixel there.
using BlockWord = std::function<uint32_t(int x, int y, uint32_t dst)>;

class CDrawDevice {
 public:
  virtual ~CDrawDevice();
  virtual int GetDeviceCaps(int index) const = 0;

  // A call the context received; answers whether the device also draws it (a
  // recording device keeps it instead).
  virtual bool Record(const SRecordedCall& call);
  // Whether Record looks at the calls at all: for a device that only draws, the
  // context does not build them.
  virtual bool TakesCalls() const { return true; }
  // Document pages; a device without pages accepts and ignores them.
  virtual bool StartPage() { return true; }
  virtual bool EndPage() { return true; }
  virtual bool EndDoc() { return true; }
  // The document's name (a printer's job title) and a document given up (no job).
  virtual bool StartDoc(const char* name) { (void)name; return true; }
  virtual bool AbortDoc() { return true; }

  // The pixels the device draws on, readable as a block's source; null when it has none.
  virtual SBitmapData* Pixels() { return nullptr; }
  // Draws on other pixels from now on (a memory context's bitmap); false when the
  // device has no pixels to replace.
  virtual bool SelectPixels(std::shared_ptr<SBitmapData> pixels);
  // The colour of a device pixel, CLR_INVALID where it cannot be read back.
  virtual COLORREF PixelAt(int x, int y) const;
  // Whether glyphs are drawn smooth (paper) rather than pixel-exact (screens and
  // bitmaps), as a surface's font options say.
  virtual bool SmoothText() const { return false; }
  // The cairo context on the device's pixels or page, unit one device pixel, with
  // `clip` applied; null when there is none (no pixels, no open page).
  cairo_t* Target(const CRegionData* clip);

  // Drawing, in device pixels under the context's state.
  virtual void DrawFigure(const SFigure& figure, const SPaintState& paint);
  virtual void FillRegion(const CRegionData& region, const std::shared_ptr<SGdiData>& brush, const SPaintState& paint);
  // Inverts the pixels the mask covers (value 1); paper cannot be inverted.
  virtual void InvertMask(const SMask& mask, const SPaintState& paint);
  virtual COLORREF SetPixel(int x, int y, COLORREF colour);
  // Each pixel of `box` (within the visible part) becomes word(x, y, pixel there).
  virtual bool Block(const CRect& box, const BlockWord& word, const SPaintState& paint);
  virtual bool DrawText(const STextFigure& text, const SPaintState& paint);

 protected:
  // The capabilities every device shares, from its size in pixels and resolution.
  static int CommonCaps(int index, int width, int height, int dpi, int technology, int bitsPixel);
  // The device's cairo context with the identity of device pixels, null when none.
  virtual cairo_t* BareTarget() { return nullptr; }
};

class CRecordingDevice : public CDrawDevice {
 public:
  // Device caps as a screen of this size and resolution.
  explicit CRecordingDevice(int width = 1024, int height = 768, int dpi = 96);
  int GetDeviceCaps(int index) const override;
  bool Record(const SRecordedCall& call) override;
  const std::vector<SRecordedCall>& Calls() const { return m_calls; }
  void Clear() { m_calls.clear(); }
  // The calls of one name, in order.
  std::vector<SRecordedCall> CallsNamed(const std::string& name) const;

 private:
  int m_width, m_height, m_dpi;
  std::vector<SRecordedCall> m_calls;
};

// Draws with Windows' pixel rules: coverage masks combined with the pixels by the
// raster operations.
class CRasterDevice : public CDrawDevice {
 public:
  // A new image of the size, filled with the colour.
  CRasterDevice(int width, int height, COLORREF fill = RGB(255, 255, 255), int dpi = 96);
  // Draws on the pixels of a bitmap (a memory context's selected bitmap, or a
  // window's image that its owner keeps).
  CRasterDevice(std::shared_ptr<SBitmapData> pixels, int dpi = 96);
  ~CRasterDevice() override;
  int GetDeviceCaps(int index) const override;
  // Handing out the pixels counts as drawing: the caller may write them.
  SBitmapData* Pixels() override {
    TouchAll();
    return m_pixels.get();
  }
  bool SelectPixels(std::shared_ptr<SBitmapData> pixels) override;
  const std::shared_ptr<SBitmapData>& SharedPixels() const { return m_pixels; }
  // Whether anything may have changed the pixels since the device was made: a window
  // context that drew nothing has nothing to show.
  bool Drawn() const { return m_drawn; }
  // The box of the pixels that may have changed since the device was made (empty
  // when none did; the whole device once its pixels or cairo context were handed out).
  CRect DirtyBox() const { return m_dirty; }
  int Width() const;
  int Height() const;
  // The colour of a pixel, CLR_INVALID outside.
  COLORREF PixelAt(int x, int y) const override;
  // Writes the image as PNG; false when it cannot be written.
  bool WritePng(const std::string& path) const;

  void DrawFigure(const SFigure& figure, const SPaintState& paint) override;
  void FillRegion(const CRegionData& region, const std::shared_ptr<SGdiData>& brush, const SPaintState& paint) override;
  void InvertMask(const SMask& mask, const SPaintState& paint) override;
  COLORREF SetPixel(int x, int y, COLORREF colour) override;
  bool Block(const CRect& box, const BlockWord& word, const SPaintState& paint) override;
  bool DrawText(const STextFigure& text, const SPaintState& paint) override;
  // Only a device derived from this one may watch the calls.
  bool TakesCalls() const override;
  // Solid fills copied onto rectangles write their rows directly (the default); off,
  // they go through the coverage mask as every other fill does (for comparing the two).
  void SetDirectFills(bool on) { m_directFills = on; }

 protected:
  cairo_t* BareTarget() override;

 private:
  // Covered pixels (1 foreground: the brush, or the pen colour without one; 2 the
  // background colour) combined with the pixels by the binary raster operation.
  void CombineMask(const SMask& mask, const SGdiData* brush, COLORREF penColour, int rop2, const SPaintState& paint);
  void DrawThinOutlines(const SFigure& figure, const CRect& box, const SPaintState& paint);
  // The pixels of `region` (the whole of `box` when null) inside the clip set to the
  // colour, as a solid brush copied gives them.
  void FillSolid(const CRect& box, const CRegionData* region, COLORREF colour, const SPaintState& paint);
  void DropCairo();

  std::shared_ptr<SBitmapData> m_pixels;
  int m_dpi;
  cairo_t* m_cairo = nullptr;  // on m_pixels, made when first asked for
  bool m_drawn = false;
  CRect m_dirty;
  // The pixels inside `box` may change.
  void Touch(const CRect& box);
  void TouchAll();
  // The pixels a thin figure walks, kept between figures so that each does not
  // allocate its own.
  std::vector<uint64_t> m_walked;
  std::vector<uint8_t> m_walkedValues;
  mutable int m_takesCalls = -1;  // TakesCalls, once the device's class is known
  bool m_directFills = true;
};

// Draws vectors on PDF pages; paper has no pixels to read back.
class CDocumentDevice : public CDrawDevice {
 public:
  // A PDF file of pages widthMm x heightMm, drawn at `dpi` device pixels an inch.
  CDocumentDevice(const std::string& path, double widthMm, double heightMm, int dpi = 300);
  ~CDocumentDevice() override;
  int GetDeviceCaps(int index) const override;
  bool IsValid() const { return m_cr != nullptr; }
  bool SmoothText() const override { return true; }
  bool StartPage() override;
  bool EndPage() override;
  // Finishes the file; false when it could not be written.
  bool EndDoc() override { return Close(); }
  bool Close();
  int PageCount() const { return m_pages; }
  double DevicePixelsToPoints() const { return 72.0 / m_dpi; }

  void DrawFigure(const SFigure& figure, const SPaintState& paint) override;
  void FillRegion(const CRegionData& region, const std::shared_ptr<SGdiData>& brush, const SPaintState& paint) override;
  COLORREF SetPixel(int x, int y, COLORREF colour) override;
  bool Block(const CRect& box, const BlockWord& word, const SPaintState& paint) override;
  bool DrawText(const STextFigure& text, const SPaintState& paint) override;

 protected:
  cairo_t* BareTarget() override;

 private:
  cairo_surface_t* m_surface = nullptr;
  cairo_t* m_cr = nullptr;
  double m_widthMm, m_heightMm;
  int m_dpi;
  bool m_pageOpen = false;
  int m_pages = 0;
};
