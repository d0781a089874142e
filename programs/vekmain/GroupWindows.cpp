#include "programs/vekmain/GroupWindows.h"

#include <cstdio>

#include "control/StudioPatternModel.h"
#include "platform/ui/App.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Window.h"
#include "studio/StyleFile.h"
#include "studio/VekView.h"
#include "programs/vekmain/DisplaySwitches.h"

namespace {

// The view the controller was last bound to: the one the command drew in.
CVekView* ControllerView() {
  CVekView* view = CVekView::ReplyTarget().GetView();
  return view != nullptr && view->GetSafeHwnd() != nullptr ? view : nullptr;
}

}  // namespace

bool CStudioGroupWindows::ChooseFile(bool save, bool mustExist, const char* filter, const char* folder,
                                     char path[256]) {
  DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  if (mustExist) flags |= OFN_FILEMUSTEXIST;
  CFileDialog dialog(save ? FALSE : TRUE, nullptr, nullptr, flags, filter, AfxGetMainWnd());
  dialog.m_ofn.lpstrInitialDir = folder;
  if (dialog.DoModal() != IDOK) return false;
  const CString chosen = dialog.GetPathName();
  // A path that does not fit the caller's buffer is not cut to another file's name.
  if (chosen.IsEmpty() || chosen.GetLength() >= 256) return false;
  std::snprintf(path, 256, "%s", chosen.GetString());
  return true;
}

void CStudioGroupWindows::RedrawView() {
  if (CVekView* view = ControllerView()) view->InvalidateRect(nullptr, TRUE);
}

bool CStudioGroupWindows::AskYesNo(const char* text) {
  CWnd* main = AfxGetMainWnd();
  return main != nullptr && main->MessageBox(text, nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CStudioGroupWindows::ClearPattern() {
  // The controller's style: views attach theirs whenever they draw or pass input on.
  auto* style = dynamic_cast<CStyleFile*>(g_patternModel.GetPatternData());
  if (style == nullptr) {
    if (CVekView* view = ControllerView()) style = view->GetStyle();
  }
  if (style != nullptr) style->ClearAll();
}

bool CStudioGroupWindows::ShowsSleeveRelation() const { return g_showSleeveRelation == 1; }
