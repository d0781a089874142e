#include "programs/vekmain/ZoomAtScale.h"

#include <memory>

#include "control/ControllerMessages.h"
#include "control/InputController.h"
#include "formula/CommandScript.h"
#include "formula/ElementGeometry.h"
#include "geometry/GeometryEngine.h"
#include "studio/VekView.h"
#include "shell/ViewTool.h"

bool ZoomWindowAtScale(CVekView& view, CCommandScript& script) {
  FPoint at;
  if (CGeometryEngine::GetComponentCount(script.m_pickedSecond[0]) == 0 ||
      !PointOfRef(g_geometry.GetComponents(script.m_pickedSecond[0], 1, 1), &at))
    return false;
  const float scale = g_geometry.EvalTextValue(&CVekView::Controller(), 6, script.m_pickedSecond[1]);
  // A scale of 0, a negative one or one that is not a number shows nothing sensible.
  if (!(scale > 0.0f)) return false;
  CDevicePainter& painter = view.GetPainter();
  const DeviceRect device = painter.GetDeviceRect();
  const float perPixel = kScreenPixelWidth / scale / kZoomAtScaleReduction;
  const WorldRect window{at.x, at.y, at.x + static_cast<float>(device.right - device.left) * perPixel,
                         at.y + static_cast<float>(device.bottom - device.top) * perPixel};
  painter.SetMapping(2, nullptr, &window);
  // The refresh tool records the new window and shows it; it is done at once.
  view.SetViewTool(std::make_unique<CRefreshViewTool>(&view));
  view.SetViewTool(nullptr);
  if (view.m_hWnd != nullptr)
    view.PostMessage(kInputReply, static_cast<WPARAM>(kInputAdvance), static_cast<LPARAM>(kInputComplete));
  return true;
}
