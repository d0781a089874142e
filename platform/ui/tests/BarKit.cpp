/*
 * Routes the frame's commands, 1 to 0xEFFF, into one logging handler, with separate update and tip
 * handlers.
 */
#include "platform/ui/tests/BarKit.h"

namespace bartest {

// The splitter's CreateView makes each pane through this runtime class.
IMPLEMENT_DYNCREATE(TPane, CView)

BEGIN_MESSAGE_MAP(TFrame, CFrameWnd)
  ON_COMMAND_RANGE(1, 0xEFFF, OnCmd)
  ON_UPDATE_COMMAND_UI(kRedo, OnUpdateRedo)
  ON_UPDATE_COMMAND_UI(kGrid, OnUpdateGrid)
  ON_UPDATE_COMMAND_UI(kPaneCoords, OnUpdateCoords)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, kFullTip, kFullTip, OnFullTip)
END_MESSAGE_MAP()

}  // namespace bartest
