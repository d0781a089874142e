// A raster for painting tests: a memory bitmap with a painter drawing on it, which the
// workspace takes for its main view's painter, so that what only the main view shows
// (selvedges, the plaid grid) is painted too. Pixels are read back at marker points.
#pragma once
#include "draw/DevicePainter.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerTools.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/tests/WorkspaceKit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"

namespace wstest {

class MainViewRaster : public RecordingView {
 public:
  CDevicePainter* GetPortPainter() override { return shown ? &painter : nullptr; }

  // The raster, w x h pixels showing at least the world window, cleared to black;
  // false when a window or the bitmap could not be made.
  bool Open(int w, int h, const WorldRect& world) {
    if (!m_parent.Open()) return false;
    CClientDC screen(&m_parent);
    if (!dc.CreateCompatibleDC(&screen) || !m_canvas.CreateCompatibleBitmap(&screen, w, h)) return false;
    dc.SelectObject(&m_canvas);
    m_width = w;
    m_height = h;
    Clear(RGB(0, 0, 0));
    painter.AttachDC(&dc);
    const DeviceRect device{0, 0, w, h};
    painter.SetMapping(0, &device, &world);
    g_markerWorkspace.SetMainView(this);
    return true;
  }
  ~MainViewRaster() override {
    painter.AttachDC(nullptr);
    if (g_markerWorkspace.GetMainView() == this) g_markerWorkspace.SetMainView(nullptr);
  }
  void Clear(COLORREF colour) { dc.FillSolidRect(0, 0, m_width, m_height, colour); }
  COLORREF At(float x, float y) {
    const CPoint p = WorldToDevice(&painter, FPoint{x, y});
    return dc.GetPixel(p.x, p.y);
  }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

  CDC dc;
  CDevicePainter painter;
  bool shown = true;  // false: the painter is not the main view's

 private:
  ParentWindow m_parent;
  CBitmap m_canvas;
  int m_width = 0, m_height = 0;
};

}  // namespace wstest
