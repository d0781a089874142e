// vekconv::CMainFrame: the import program's MDI main window with its tool bar and
// status bar. Both menus (128 while no document window is open, 129 while one is)
// take their labels from the text table; each relabelled command's prompt text
// feeds the status bar (the part before the literal backslash-"n") and the tool
// tip (the part after it). Options shows the file options; Return to the studio
// hands every document over.
#pragma once
#include <unordered_map>

#include "platform/ui/Frame.h"
#include "platform/ui/StatusBar.h"
#include "shell/ImageToolBar.h"
#include "shell/ShellMainFrame.h"

class CCmdUI;
class CMenu;
struct NMHDR;

namespace vekconv {

inline constexpr UINT kCommandImport = 32772;
inline constexpr UINT kCommandImportDxf = 32789;
inline constexpr UINT kCommandRecentFile = 32785;  // and the next three
inline constexpr UINT kCommandOptions = 32779;
inline constexpr UINT kCommandReturnToStudio = 32783;

class CMainFrame : public CShellMainFrame {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  static constexpr UINT kMainMenu = 128;
  static constexpr UINT kDocumentMenu = 129;
  static constexpr UINT kToolBar = 128;
  static constexpr UINT kToolBarBitmap = 132;
  static constexpr int kTextIdle = 943;
  // Rows of the relabelling tables: a top-level popup's position (below 16) or a
  // command, its text, and its prompt text (0 for none).
  struct LabelRow {
    UINT item;
    int text;
    int prompt;
  };

  CMainFrame();
  ~CMainFrame() override;

  // Menu 128 (the frame's own) and the document menu 129 take their labels.
  void RelabelMainMenu(CMenu* menu);
  void RelabelDocumentMenu(CMenu* menu);
  // The document menu while a document window is open, else the main menu.
  void ShowDocumentMenu(bool documents);
  // The frame's own menu, set once the window exists.
  HMENU GetMainMenu();
  HMENU GetDocumentMenu() const { return m_documentMenu; }

  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnOptions();
  void OnReturnToStudio();
  void OnWindowNew();
  void OnUpdateWindowNew(CCmdUI* ui);
  BOOL OnBarCheck(UINT id);
  void OnUpdateBarMenu(CCmdUI* ui);
  void OnAppAbout();

  CStatusBar m_statusBar;
  CImageToolBar m_toolBar;  // bitmap 132, magenta clear
 protected:
  CString PromptText(int number) const override;
  int IdlePromptText() const override { return kTextIdle; }

 private:
  void Relabel(CMenu* menu, const LabelRow* rows, size_t count);
  HMENU m_mainMenu = nullptr;
  HMENU m_documentMenu = nullptr;

  DECLARE_MESSAGE_MAP()
};

}  // namespace vekconv
