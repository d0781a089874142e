// The main marker view's navigation: the shell's view tools with the marker's
// options (zoom commands kept in the view history, zoom out stopped at ten times the
// extent), and the zoom to the whole extent. Each installs itself in the view's tool
// slot; the immediate ones act at once and leave it.
#pragma once

#include "shell/ViewTool.h"

class CPexaView;

// Kinds of the marker's navigation commands.
inline constexpr int16_t kMarkerZoomAll = 3;
inline constexpr int16_t kMarkerZoomNormal = 5;
// Zoom out stops once the window would be wider or higher than this many extents.
inline constexpr float kMarkerZoomOutLimit = 10.0f;

// The scroll extent at the client's aspect (widened, never narrowed): "Zoom All".
class CZoomAllTool : public CViewTool {
 public:
  explicit CZoomAllTool(CPexaView* view);
};

// Installs a navigation tool on the main view: the one in the slot finishes first; the
// immediate tools (zoom out, by length, by width) act and finish at once.
// kind: kToolZoomWindow, kToolZoomOut, kMarkerZoomAll (by length), kMarkerZoomNormal
// (by width), kToolPan.
void InstallMarkerViewTool(CPexaView* view, int kind);
