// The key-in bar's layer strip; see LayerStrip.h.
#include "studio/LayerStrip.h"

#include <cstdio>
#include <cstring>

#include "base/Containers.h"
#include "base/SysAttr.h"
#include "studio/StudioController.h"
#include "geometry/GeometryEngine.h"
#include "pattern/PatternData.h"
#include "platform/gdi/DC.h"

IMPLEMENT_DYNAMIC(CLayerStrip, CStatic)
BEGIN_MESSAGE_MAP(CLayerStrip, CStatic)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kThumbnailInset = 3;
}  // namespace

// Sorting makes an index into `out` the layer's position: layers 7, 2 and 5 in use give 2, 5, 7,
// so position 1 is layer 5. DrawCells counts its cells in this order.
int LayerStripLayers(CPatternData& pattern, CIntArray& out) {
  pattern.GetUsedLayerNumbers(out);
  out.SortAscending();
  return out.GetSize();
}

// Cell i stands for position m_first + i and is numbered one higher: with m_first at 11 the cells
// read 12 to 22. Text colour, background mode and font are put back at the end, as the DC belongs
// to the caller.
void CLayerStrip::DrawCells(CDC& dc) {
  CFont* font = GetFont();
  CFont* oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
  const int oldMode = dc.SetBkMode(TRANSPARENT);
  const uint32_t back = g_elementFilter.GetBackColor();
  const COLORREF oldText = dc.SetTextColor(back == kWhite ? RGB(0, 0, 0) : RGB(255, 255, 255));
  // A style closed since the bar's last refresh is gone: its cells stay empty until
  // the next refresh gives the strip the style the controller works on.
  CPatternData* pattern = m_pattern == g_designController.GetPatternData() ? m_pattern : nullptr;
  // The painter is a member and outlives `dc`, so it is detached again below; otherwise it would
  // keep a pointer to a DC that OnPaint has already destroyed.
  m_painter.AttachDC(&dc);
  if (pattern != nullptr) m_painter.SetPattern(pattern, nullptr);
  CPoolScope pool(g_geometry);
  CIntArray layers;
  if (pattern != nullptr) LayerStripLayers(*pattern, layers);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
  for (int i = 0; i < kCells; ++i) {
    const CRect cell(kCellWidth * i, 0, kCellWidth * (i + 1), kCellHeight);
    const int32_t n = m_first + i;
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(n + 1));
    // Positions before the first or past the last layer keep their number and frame but get no
    // shading and no drawing.
    const bool known = pattern != nullptr && n >= 0 && n < layers.GetSize();
    const int32_t layer = known ? layers.GetAt(n) : 0;
    if (known && pattern->GetWorkingLayers().Find(layer) >= 0) {
      CRect inner = cell;
      inner.DeflateRect(1, 1);
      dc.FillSolidRect(&inner, shadow);
    } else {
      dc.FillSolidRect(&cell, back);
      dc.Draw3dRect(&cell, shadow, light);
    }
    dc.Draw3dRect(&cell, shadow, light);
    dc.TextOut(cell.left, cell.top + 1, number, static_cast<int>(std::strlen(number)));
    if (!known) continue;
    // Cell 1 spans 75 to 150, so its box is 78, 3, 147, 62.
    const int box[4] = {cell.left + kThumbnailInset, cell.top + kThumbnailInset, cell.right - kThumbnailInset,
                        cell.bottom - kThumbnailInset};
    CString name;
    pattern->DrawLayerThumbnail(&m_painter, layer, box, name);
  }
  m_painter.AttachDC(nullptr);
  dc.SetTextColor(oldText);
  dc.SetBkMode(oldMode);
  if (oldFont != nullptr) dc.SelectObject(oldFont);
}

void CLayerStrip::OnPaint() {
  CPaintDC dc(this);
  DrawCells(dc);
}

void CLayerStrip::OnLButtonDown(UINT flags, CPoint p) {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  CRect r;
  GetWindowRect(&r);
  parent->ScreenToClient(&r);
  // After ScreenToClient, `r` is the strip in the parent's coordinates: a click at (80, 20) in a
  // strip placed at (40, 10) is sent as (120, 30).
  parent->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(p.x + r.left, p.y + r.top));
}
