// vektab::CMainFrame: the digitizer program's MDI main window. Tool bar A (resource
// 128, bitmap 161) while no document is open, tool bar B (129, bitmap 160) while one
// is, the status bar with its four panes, and the information panel (dialog 130) in
// which the view and the tablet input show their prompts. Both menus (128 and 129)
// take their labels from the text table; a relabelled command's prompt text gives the
// status-bar prompt (before the two characters backslash and "n") and the tool tip
// (after them). 32784 runs the digitizer set-up, 32786 shows or hides the panel, and
// 32821 hands the pattern over to the studio.
#pragma once
#include <string>
#include <unordered_map>

#include "digitizer/DigiHost.h"
#include "digitizer/DigitToolBars.h"
#include "digitizer/DockDialogBar.h"
#include "platform/ui/Frame.h"
#include "platform/ui/StatusBar.h"
#include "shell/ShellMainFrame.h"

class CCmdUI;
class CMenu;
struct NMHDR;

namespace vektab {

inline constexpr UINT kCommandDigitizerSetting = 32784;
inline constexpr UINT kCommandInputInformation = 32786;
inline constexpr UINT kCommandReturnToStudio = 32821;

class CMainFrame : public CShellMainFrame, public CDigiHost {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  static constexpr UINT kMainMenu = 128;
  static constexpr UINT kDocumentMenu = 129;
  static constexpr UINT kBarA = 128;
  static constexpr UINT kBarABitmap = 161;
  static constexpr UINT kBarB = 129;
  static constexpr UINT kBarBBitmap = 160;
  static constexpr UINT kToolBarId = 59392;
  static constexpr UINT kStatusBarId = 59393;
  static constexpr UINT kInfoDialog = 130;
  static constexpr UINT kInfoBarId = 130;
  static constexpr UINT kInfoEdit = 1006;
  static constexpr int kTextIdle = 943;
  static constexpr int kTextInfoTitle = 56052;
  static constexpr uint32_t kFilterMask = 0x1FDFE0;
  // A relabelling row: a top-level popup's position (below 16) or a command, its
  // label text and its prompt text (0 for none).
  struct LabelRow {
    UINT item;
    int text;
    int prompt;
  };
  static const LabelRow kMainLabels[];
  static const size_t kMainLabelCount;
  static const LabelRow kDocumentLabels[];
  static const size_t kDocumentLabelCount;

  CMainFrame();
  ~CMainFrame() override;

  void RelabelMainMenu();
  int RelabelDocumentMenu() override;
  HMENU GetMainMenu();
  HMENU GetDocumentMenu() const { return m_documentMenu; }

  // ---- what the document and its window ask (CDigiHost)
  void ShowDocumentBars(bool documentOpen) override;
  void SetInfoText(const CString& text) override;
  CString GetInfoText() const override;
  void FillSizeBox(const CSizeTabStrip& strip, int current) override;


  bool IsInfoPanelVisible() const;

  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnInputInformation();
  void OnUpdateInputInformation(CCmdUI* ui);
  void OnDigitizerSetting();
  void OnUpdateDigitizerSetting(CCmdUI* ui);
  void OnReturnToStudio();
  BOOL OnBarCheck(UINT id);
  void OnUpdateBarMenu(CCmdUI* ui);
  void OnAppAbout();

  CStatusBar m_statusBar;
  CColorToolBar m_barA;
  CSizeToolBar m_barB;
  CDockDialogBar m_infoBar;
  CInputInfoDlg m_infoDialog;
 protected:
  CString PromptText(int number) const override;
  int IdlePromptText() const override { return kTextIdle; }

 private:
  void Relabel(CMenu* menu, const LabelRow* rows, size_t count);
  CColorToolBar& ShownBar() { return m_documentOpen ? m_barB : m_barA; }
  HMENU m_mainMenu = nullptr;
  HMENU m_documentMenu = nullptr;
  bool m_documentOpen = false;

  DECLARE_MESSAGE_MAP()
};

}  // namespace vektab
