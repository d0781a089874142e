// The line-type preview; see LineTypePreview.h.
#include "dialogs/library/LineTypePreview.h"

#include "base/SysAttr.h"

CLineTypePreview::CLineTypePreview() : m_painter(std::make_unique<CDevicePainter>()) {}
CLineTypePreview::~CLineTypePreview() = default;

void CLineTypePreview::Draw(CDC* dc) {
  CDevicePainter& painter = *m_painter;
  painter.m_window = this;
  painter.AttachDC(dc);
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(0, 0, 0));
  float box[4];
  m_lineType.GetMotifBounds(box);
  if (m_lineType.GetPrimitiveCount() > 0 && box[2] > box[0]) {
    const DeviceRect device{client.left, client.top, client.right, client.bottom};
    const WorldRect world{box[0], box[1], box[2], box[3]};
    painter.SetMapping(0, &device, &world);
    const uint32_t back = g_elementFilter.GetBackColor();
    g_elementFilter.SetBackColor(0);
    // The motif is stepped along its own extent: a line type drawn along no path
    // would show nothing.
    const float path[4] = {box[0], 0, box[2], 0};
    const int16_t two = 2;
    m_lineType.SetPath(2, path, &two);
    painter.SetCurrentColour(2);
    m_lineType.Draw(painter);
    painter.SetCurrentColour(3);
    // The mark stands at the line type's origin, where its baseline starts.
    painter.SetMarkKind(0);
    const float origin[2] = {0, 0};
    painter.DrawSymbolMark(origin, nullptr);
    g_elementFilter.SetBackColor(back);
  }
  dc->SelectStockObject(BLACK_PEN);
  painter.AttachDC(nullptr);
}
