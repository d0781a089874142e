// lorn::CMainFrame: the print manager's MDI frame. Menu and tool bar 128 while no
// plotter window is open (Select Device, About), menu and tool bar 129 while some
// are (Pause, Continue, Delete, the window arrangements, About); every label from
// the text table, each relabelled command entered in the prompt map that the status
// bar's prompts come from. lorn::CChildFrame: the frame of one plotter window, which
// switches the bars as plotter windows come and go.
#pragma once
#include <unordered_map>

#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/StatusBar.h"
#include "shell/ShellMainFrame.h"
#include "shell/ToolBarEx.h"

class CMenu;

namespace lorn {

inline constexpr UINT kSelectDevice = 32773;
inline constexpr UINT kPauseCommand = 32777;
inline constexpr UINT kContinueCommand = 32778;
inline constexpr UINT kDeleteCommand = 32783;
inline constexpr UINT kTrayShowCommand = 1525;
inline constexpr UINT kTrayExitCommand = 1526;

class CMainFrame : public CShellMainFrame {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  static constexpr UINT kIdleResource = 128;
  static constexpr UINT kJobResource = 129;
  static constexpr UINT kIdleBarId = 0xE800;  // AFX_IDW_TOOLBAR
  static constexpr UINT kJobBarId = 0xE801;
  static constexpr int kTextCaption = 55027;
  static constexpr int kTextIdle = 943;
  static constexpr UINT kTrayIconId = 123;
  static constexpr UINT kTrayMessage = 0x0400 + 500;  // WM_USER+500
  static constexpr UINT kIconResource = 128;
  static constexpr int kTextTrayTip = 956;

  CMainFrame();
  ~CMainFrame() override;

  // Menu 128 with its labels, made the frame's menu; tool bar 128 shown.
  void RelabelIdleMenu();
  // Menu 129 with its labels and the caption 55027; tool bar 129 shown.
  void RelabelJobMenu();
  // Which bars and menu show: the job ones while a plotter window is open.
  void ShowJobBars(bool jobs);
  bool ShowsJobMenu() const { return m_showsJobs; }
  int CountPlotterWindows() const;

  // Minimised by the desktop while the tray holds the icon, the window hides instead
  // (off the task list; the icon shows it again).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnUpdateFrameTitle(BOOL addToTitle) override;

  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnUpdateLock(CCmdUI* ui);
  // The tray icon: a left press shows the window, a right release on it opens the
  // tray menu (show, About, exit) at the pointer.
  LRESULT OnTrayNotify(WPARAM id, LPARAM mouse);
  void OnTrayShow();
  void OnTrayExit();
  // Whether the icon is in the notification area (there was a tray host to take it).
  bool HasTrayIcon() const { return m_trayIcon; }
  // The tray menu's items in order, each (command, text number).
  static const UINT kTrayItems[3][2];

  CStatusBar m_statusBar;
  CFrameToolBar m_idleBar;
  CFrameToolBar m_jobBar;
  CCommandImages m_images;  // the icon and the bars' images
 protected:
  CString PromptText(int number) const override;
  int IdlePromptText() const override { return kTextIdle; }

 private:
  void Relabel(CMenu* menu, const UINT (*table)[2], size_t count);
  HMENU m_idleMenu = nullptr;
  HMENU m_jobMenu = nullptr;
  bool m_showsJobs = false;
  bool m_trayIcon = false;

  DECLARE_MESSAGE_MAP()
};

class CChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrame)

 public:
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  // Select Device here shows the dialog and opens nothing.
  void OnSelectDevice();

  DECLARE_MESSAGE_MAP()
};

}  // namespace lorn
