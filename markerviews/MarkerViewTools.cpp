#include "markerviews/MarkerViewTools.h"

#include <memory>

#include "markerviews/PexaView.h"
#include "platform/ui/Window.h"

CZoomAllTool::CZoomAllTool(CPexaView* view) : CViewTool(view, kMarkerZoomAll) {
  int32_t client[4];
  ClientRect(client);
  const int cw = client[2] - client[0], ch = client[3] - client[1];
  CBoundBox box = view->GetScrollExtent();
  view->m_extent = box;
  if (cw > 0 && ch > 0 && box.GetHeight() > 0) {
    const float a = static_cast<float>(cw) / static_cast<float>(ch);
    if (box.GetWidth() / box.GetHeight() < a) box.xmax = box.xmin + box.GetHeight() * a;
  }
  RunZoom(kMarkerZoomAll, "Zoom All", client, box);
}

void InstallMarkerViewTool(CPexaView* view, int kind) {
  if (view == nullptr) return;
  view->SetViewTool(nullptr);
  view->m_extent = view->GetScrollExtent();
  switch (kind) {
    case kToolZoomWindow: view->SetViewTool(std::make_unique<CZoomWindowTool>(view)); break;
    case kToolPan: view->SetViewTool(std::make_unique<CPanTool>(view)); break;
    // The immediate tools act as they are made and never stay.
    case kToolZoomOut: CZoomOutTool(view, kMarkerZoomOutLimit); break;
    case kMarkerZoomAll: CZoomAllTool{view}; break;
    case kMarkerZoomNormal: CZoomNormalTool(view, 0); break;
    default: break;
  }
}
