// The recording, raster and document devices and their capabilities.
#include "platform/gdi/DrawDevice.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>

#include "platform/gdi/GdiData.h"

namespace {

// The capabilities every device shares, from its size in pixels and resolution.
int CommonCaps(int index, int width, int height, int dpi, int technology, int bitsPixel) {
  switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return technology;
    case HORZRES: return width;
    case VERTRES: return height;
    case HORZSIZE: return static_cast<int>(std::lround(width * 25.4 / dpi));
    case VERTSIZE: return static_cast<int>(std::lround(height * 25.4 / dpi));
    case LOGPIXELSX: case LOGPIXELSY: return dpi;
    case BITSPIXEL: return bitsPixel;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case NUMBRUSHES: case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case ASPECTX: case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_STRETCHBLT;
    case PHYSICALWIDTH: return technology == DT_RASPRINTER ? width : 0;
    case PHYSICALHEIGHT: return technology == DT_RASPRINTER ? height : 0;
    case PHYSICALOFFSETX: case PHYSICALOFFSETY: return 0;
    default: return 0;
  }
}

}  // namespace

// ---- recording

CRecordingDevice::CRecordingDevice(int width, int height, int dpi) : m_width(width), m_height(height), m_dpi(dpi) {}

int CRecordingDevice::GetDeviceCaps(int index) const {
  return CommonCaps(index, m_width, m_height, m_dpi, DT_RASDISPLAY, 32);
}

std::vector<SRecordedCall> CRecordingDevice::CallsNamed(const std::string& name) const {
  std::vector<SRecordedCall> out;
  for (const auto& c : m_calls)
    if (c.name == name) out.push_back(c);
  return out;
}

// ---- raster

CRasterDevice::CRasterDevice(int width, int height, COLORREF fill, int dpi)
    : m_pixels(std::make_shared<SBitmapData>(width, height, 32)), m_dpi(dpi) {
  if (!m_pixels->Valid()) return;
  const uint32_t w = ToWord(fill);
  for (int y = 0; y < height; ++y) {
    uint32_t* row = m_pixels->Row(y);
    for (int x = 0; x < width; ++x) row[x] = w;
  }
  m_pixels->Dirty();
}

CRasterDevice::CRasterDevice(std::shared_ptr<SBitmapData> pixels, int dpi) : m_pixels(std::move(pixels)), m_dpi(dpi) {}

int CRasterDevice::Width() const { return m_pixels && m_pixels->Valid() ? m_pixels->width : 0; }
int CRasterDevice::Height() const { return m_pixels && m_pixels->Valid() ? m_pixels->height : 0; }

int CRasterDevice::GetDeviceCaps(int index) const {
  const int bpp = m_pixels ? (m_pixels->bitsPixel == 1 ? 1 : 32) : 32;
  return CommonCaps(index, Width(), Height(), m_dpi, DT_RASDISPLAY, bpp);
}

COLORREF CRasterDevice::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return CLR_INVALID;
  m_pixels->Flush();
  return ToColorRef(m_pixels->Row(y)[x] & 0xFFFFFF);
}

bool CRasterDevice::WritePng(const std::string& path) const {
  if (!m_pixels || !m_pixels->Valid()) return false;
  m_pixels->Flush();
  return cairo_surface_write_to_png(m_pixels->surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// ---- document

CDocumentDevice::CDocumentDevice(const std::string& path, double widthMm, double heightMm, int dpi)
    : m_widthMm(widthMm), m_heightMm(heightMm), m_dpi(dpi > 0 ? dpi : 300) {
  if (!(widthMm > 0 && heightMm > 0 && widthMm < 100000 && heightMm < 100000)) return;
  m_surface = cairo_pdf_surface_create(path.c_str(), widthMm / 25.4 * 72, heightMm / 25.4 * 72);
  if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    return;
  }
  m_cr = cairo_create(m_surface);
}

CDocumentDevice::~CDocumentDevice() { Close(); }

int CDocumentDevice::GetDeviceCaps(int index) const {
  const int w = static_cast<int>(std::lround(m_widthMm / 25.4 * m_dpi));
  const int h = static_cast<int>(std::lround(m_heightMm / 25.4 * m_dpi));
  switch (index) {
    case HORZSIZE: return static_cast<int>(std::lround(m_widthMm));
    case VERTSIZE: return static_cast<int>(std::lround(m_heightMm));
    case BITSPIXEL: return 24;
    default: return CommonCaps(index, w, h, m_dpi, DT_RASPRINTER, 24);
  }
}

bool CDocumentDevice::StartPage() {
  if (!m_cr || m_pageOpen) return false;
  m_pageOpen = true;
  cairo_identity_matrix(m_cr);
  cairo_reset_clip(m_cr);
  cairo_scale(m_cr, DevicePixelsToPoints(), DevicePixelsToPoints());
  return true;
}

bool CDocumentDevice::EndPage() {
  if (!m_cr || !m_pageOpen) return false;
  cairo_show_page(m_cr);
  m_pageOpen = false;
  ++m_pages;
  return true;
}

bool CDocumentDevice::Close() {
  if (!m_cr) return false;
  if (m_pageOpen) EndPage();
  cairo_destroy(m_cr);
  m_cr = nullptr;
  cairo_surface_finish(m_surface);
  const bool ok = cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(m_surface);
  m_surface = nullptr;
  return ok;
}
