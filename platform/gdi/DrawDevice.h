// The devices behind a CDC: a recording device that keeps every call with its
// arguments (tests), a raster device over a cairo image surface (pictures, PNG) and a
// document device writing PDF pages of a paper size (print and preview paths).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/GdiTypes.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
struct SBitmapData;

class CDrawDevice {
 public:
  enum class Kind { kRecording, kRaster, kDocument };
  virtual ~CDrawDevice() = default;
  virtual Kind GetKind() const = 0;
  virtual int GetDeviceCaps(int index) const = 0;
  // The pixels a raster device draws on; null for the other devices.
  virtual SBitmapData* Pixels() { return nullptr; }
  // The PDF drawing context of a document device with a page open; null otherwise.
  virtual cairo_t* PageContext() { return nullptr; }
};

// One call a device context received: its name, integer arguments as given (logical
// units, colours as COLORREF) and the text of a text call (GBK bytes).
struct SRecordedCall {
  std::string name;
  std::vector<long long> args;
  std::string text;
};

class CRecordingDevice : public CDrawDevice {
 public:
  // Device caps as a screen of this size and resolution.
  explicit CRecordingDevice(int width = 1024, int height = 768, int dpi = 96);
  Kind GetKind() const override { return Kind::kRecording; }
  int GetDeviceCaps(int index) const override;
  const std::vector<SRecordedCall>& Calls() const { return m_calls; }
  void Clear() { m_calls.clear(); }
  void Record(SRecordedCall call) { m_calls.push_back(std::move(call)); }
  // The calls of one name, in order.
  std::vector<SRecordedCall> CallsNamed(const std::string& name) const;

 private:
  int m_width, m_height, m_dpi;
  std::vector<SRecordedCall> m_calls;
};

class CRasterDevice : public CDrawDevice {
 public:
  // A new image of the size, filled with the colour.
  CRasterDevice(int width, int height, COLORREF fill = RGB(255, 255, 255), int dpi = 96);
  // Draws on the pixels of a bitmap (a memory context's selected bitmap, or a
  // window's image that its owner keeps).
  CRasterDevice(std::shared_ptr<SBitmapData> pixels, int dpi = 96);
  Kind GetKind() const override { return Kind::kRaster; }
  int GetDeviceCaps(int index) const override;
  SBitmapData* Pixels() override { return m_pixels.get(); }
  const std::shared_ptr<SBitmapData>& SharedPixels() const { return m_pixels; }
  void SetPixels(std::shared_ptr<SBitmapData> pixels) { m_pixels = std::move(pixels); }
  int Width() const;
  int Height() const;
  // The colour of a pixel, CLR_INVALID outside.
  COLORREF PixelAt(int x, int y) const;
  // Writes the image as PNG; false when it cannot be written.
  bool WritePng(const std::string& path) const;

 private:
  std::shared_ptr<SBitmapData> m_pixels;
  int m_dpi;
};

class CDocumentDevice : public CDrawDevice {
 public:
  // A PDF file of pages widthMm x heightMm, drawn at `dpi` device pixels an inch.
  CDocumentDevice(const std::string& path, double widthMm, double heightMm, int dpi = 300);
  ~CDocumentDevice() override;
  Kind GetKind() const override { return Kind::kDocument; }
  int GetDeviceCaps(int index) const override;
  cairo_t* PageContext() override { return m_pageOpen ? m_cr : nullptr; }
  bool IsValid() const { return m_cr != nullptr; }
  bool StartPage();
  bool EndPage();
  // Finishes the file; false when it could not be written.
  bool Close();
  int PageCount() const { return m_pages; }
  double DevicePixelsToPoints() const { return 72.0 / m_dpi; }

 private:
  cairo_surface_t* m_surface = nullptr;
  cairo_t* m_cr = nullptr;
  double m_widthMm, m_heightMm;
  int m_dpi;
  bool m_pageOpen = false;
  int m_pages = 0;
};
