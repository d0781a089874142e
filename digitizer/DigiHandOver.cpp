#include "digitizer/DigiHandOver.h"

#include <string>

#include "base/Folders.h"
#include "digitizer/DigiDoc.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/App.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Message.h"
#include "platform/ui/View.h"
#include "shell/HandOver.h"

int HandOverToStudio(CMDIFrameWnd& mainFrame) {
  CMDIChildWnd* child = mainFrame.MDIGetActive();
  CView* view = child != nullptr ? child->GetActiveView() : nullptr;
  auto* doc = view != nullptr ? dynamic_cast<CDigiDoc*>(view->GetDocument()) : nullptr;
  if (doc == nullptr) return -1;
  const std::string folder = g_folders.Path(CDataFolders::kProgram);
  if (doc->WritePatternTo((folder + "/DigitDefault.pac").c_str()) != CDigiDoc::kSaved) return -1;

  // The save question, as closing the program asks it; when it lets the program
  // close, the window goes once this command is done (nothing is asked twice).
  CWinApp* app = AfxGetApp();
  const bool closes = app == nullptr || app->SaveAllModified();
  // When the question wrote nothing (no unsaved changes, or the save failed), the
  // section says what the document is now.
  if (!doc->WroteHandOverState()) {
    const CString path = doc->GetPathName();
    const bool saved = doc->m_changed != 1 && CDigiDoc::IsPatternPath(path);
    CDigiDoc::WriteHandOverState(saved, saved ? path.GetString() : "");
  }
  if (closes) {
    doc->m_changed = 0;
    mainFrame.PostMessage(WM_CLOSE, 0, 0);
  }

  // Pending until a studio takes it: one that starts later takes it then.
  const std::string ini = folder + "/Main.ini";
  WritePrivateProfileString("VekDigit", "Pending", "1", ini.c_str());
  StudioCall call;
  const std::string studio = folder + "/vekmain";
  call.studioPath = studio.c_str();
  call.messageName = kDigitizerReturnName;
  call.wParam = 0;
  call.lParam = 1;
  if (TellStudio(call) < 0) {
    AfxMessageBox("Failed to create Vekmain process", MB_OK);
    return 1;
  }
  return 0;
}
