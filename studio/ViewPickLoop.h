// CViewPickLoop: the pattern view's modal pick loop, for a question a tool asks in the
// middle of a command (which of several elements it means). The view's own mouse
// messages become the loop's clicks and moves, in world units; every other message is
// handled as usual, so the studio keeps painting while it waits.
#pragma once
#include "control/CandidatePicks.h"

class CCommandContext;
class CVekView;

class CViewPickLoop : public CContextPickPort {
 public:
  // The hit tests answer within `pixels` of the click, measured in the view.
  CViewPickLoop(CCommandContext& context, CVekView& view, int pixels = 4);
  bool WaitMessage(PickMessage& message) override;

 private:
  CVekView& m_view;
};
