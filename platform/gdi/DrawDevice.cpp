// What every device shares (capabilities, the clipped cairo target, nothing drawn by
// default) and the recording device.
#include "platform/gdi/DrawDevice.h"

#include <cairo.h>

#include <cmath>

CDrawDevice::~CDrawDevice() = default;

int CDrawDevice::CommonCaps(int index, int width, int height, int dpi, int technology, int bitsPixel) {
  switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return technology;
    case HORZRES: return width;
    case VERTRES: return height;
    // 1024 pixels at 96 dpi come to 271 mm; dpi must not be zero.
    case HORZSIZE: return static_cast<int>(std::lround(width * 25.4 / dpi));
    case VERTSIZE: return static_cast<int>(std::lround(height * 25.4 / dpi));
    case LOGPIXELSX: case LOGPIXELSY: return dpi;
    case BITSPIXEL: return bitsPixel;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case NUMBRUSHES: case NUMPENS: return -1;
    case NUMFONTS: return 0;
    case ASPECTX: case ASPECTY: return 36;
    // The diagonal of the two aspects above: 36 times the square root of 2, rounded.
    case ASPECTXY: return 51;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_STRETCHBLT;
    case PHYSICALWIDTH: return technology == DT_RASPRINTER ? width : 0;
    case PHYSICALHEIGHT: return technology == DT_RASPRINTER ? height : 0;
    case PHYSICALOFFSETX: case PHYSICALOFFSETY: return 0;
    default: return 0;
  }
}

// True tells the context to go on and draw; a device that only keeps calls answers false.
bool CDrawDevice::Record(const SRecordedCall&) { return true; }
bool CDrawDevice::SelectPixels(std::shared_ptr<SBitmapData>) { return false; }
COLORREF CDrawDevice::PixelAt(int, int) const { return CLR_INVALID; }
void CDrawDevice::DrawFigure(const SFigure&, const SPaintState&) {}
void CDrawDevice::FillRegion(const CRegionData&, const std::shared_ptr<SGdiData>&, const SPaintState&) {}
void CDrawDevice::InvertMask(const SMask&, const SPaintState&) {}
COLORREF CDrawDevice::SetPixel(int, int, COLORREF) { return CLR_INVALID; }
bool CDrawDevice::Block(const CRect&, const BlockWord&, const SPaintState&) { return false; }
bool CDrawDevice::DrawText(const STextFigure&, const SPaintState&) { return false; }

cairo_t* CDrawDevice::Target(const CRegionData* clip) {
  cairo_t* cr = BareTarget();
  if (!cr) return nullptr;
  // Clip and path outlast a single drawing call in cairo, so both are cleared here, or the
  // previous figure's would affect the next.
  cairo_reset_clip(cr);
  cairo_new_path(cr);
  // Null means no clip, but a region without rectangles clips everything away, since cairo then
  // clips to an empty path. The rectangles are in device pixels, so BareTarget must have set the
  // matrix first.
  if (clip) {
    for (const RECT& r : clip->Rects()) cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr);
  }
  return cr;
}

// ---- recording

CRecordingDevice::CRecordingDevice(int width, int height, int dpi) : m_width(width), m_height(height), m_dpi(dpi) {}

int CRecordingDevice::GetDeviceCaps(int index) const {
  return CommonCaps(index, m_width, m_height, m_dpi, DT_RASDISPLAY, 32);
}

bool CRecordingDevice::Record(const SRecordedCall& call) {
  m_calls.push_back(call);
  // False keeps the context from drawing as well, since this device has nothing to draw on.
  return false;
}

std::vector<SRecordedCall> CRecordingDevice::CallsNamed(const std::string& name) const {
  // The matches are copied, so the result stays valid after Clear or further calls.
  std::vector<SRecordedCall> out;
  for (const auto& c : m_calls)
    if (c.name == name) out.push_back(c);
  return out;
}
