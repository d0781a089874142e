#include "studio/ViewTool.h"

#include "studio/VekView.h"

IMPLEMENT_DYNAMIC(CViewTool, CObject)

void CViewTool::Finish() {
  // The view owns the tool: letting go deletes it, so nothing may follow here.
  if (m_view != nullptr && m_view->GetViewTool() == this) m_view->ReleaseViewTool();
}
