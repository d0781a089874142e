// CMainFrame: the studio's MDI main window. It owns the status bar with its input
// edit, the key-in bar docked at the bottom and the standard tool bar; it makes the
// module of the active window the current module, switches between modules, takes the
// files the digitizer and import programs hand over, and carries out the controller's
// replies that views pass on to it. The controller and the document bases reach it
// through their ports.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "commands/CurveBoardPort.h"
#include "control/ControllerPorts.h"
#include "dialogs/tool/GradingPanels.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/Frame.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menu.h"
#include "platform/ui/SizingBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ToolBar.h"
#include "programs/vekmain/KeyInBarLink.h"
#include "programs/vekmain/SaveDialogs.h"
#include "shell/CustomizeSheet.h"
#include "shell/MdiBackground.h"
#include "shell/ToolBarEx.h"
#include "studio/KeyInBar.h"
#include "studio/ShellPorts.h"
#include "studio/StatusInputEdit.h"
#include "studio/ViewPickLoop.h"

class CDocTemplate;
class CFrameToolBar;
class CPropertyPage;
class CReferenceWnd;
struct SMenuEntry;
class CStyleFile;
class CVekView;

// Words of the system attribute block the shell keeps its switches in.
// kWordKeyInBarMode (21: 0 values, 1 size table, 2 variables, 3 measurement) and
// kWordKeyInBarShown (22) come with the key-in steps.
inline constexpr int16_t kWordActiveModule = 24;   // 0 pattern design, 1 grading, 2 plot layout

// The modules a window belongs to, by its document's template.
enum class StudioModule : int8_t { kNone = -1, kFiles, kPattern, kGrading, kPlot };

class CMainFrame : public CMDIFrame,
                   public CFramePort,
                   public CMainFramePort,
                   public CCandidatePickSource,
                   public CCurveBoardBar,
                   public CToolBarHost {
  DECLARE_DYNAMIC(CMainFrame)

 public:
  // Status bar panes: prompt, tool line, the input edit's pane, position line.
  static constexpr UINT kPanePrompt = 60001;
  static constexpr UINT kPaneTool = 60002;
  static constexpr UINT kPaneInput = 60004;
  static constexpr UINT kPanePosition = 60003;
  static constexpr int kStatusMinHeight = 22;
  static constexpr UINT kKeyInBarId = 125;
  // The tool bar resource of the curve board's bar.
  static constexpr UINT kBoardBarResource = 145;
  // The plot layout's show settings, which its view leaves to the frame.
  static constexpr UINT kCommandLayoutShowSetting = 32823;
  static constexpr int kInputFontHeight = 13;
  // A tool tip's buffer: its text and the terminator.
  static constexpr int kTipBuffer = 80;
  // Codes of the reply message (WM_USER+100) besides the controller's own.
  static constexpr UINT kReplyMessage = WM_USER + 100;
  static constexpr int32_t kMovePieceTab = WM_USER + 200;

  CMainFrame();
  ~CMainFrame() override;

  // The controller's and the document bases' ports point at this frame.
  void RegisterPorts();
  void UnregisterPorts();

  // The module of a child frame (by its document's template); kNone for null.
  StudioModule ModuleOf(CMDIChildWnd* child) const;
  // Re-establishes the current module from the active child: the current template,
  // the module word, the key-in bar, then CFrameWnd's answer.
  CDocument* GetActiveDocument() override;
  // File Save, Save As and the save to the style folder go to the active window's
  // style (the document bases' saves), ahead of the plain document's own.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) override;
  // Shift or Ctrl let go in any of the frame's windows but the status bar's input
  // (which tells the controller itself) is told to the running command too, so the
  // bit a Shift- or Ctrl-click set in its step goes with the key wherever the focus is.
  BOOL PreTranslateMessage(MSG* msg) override;
  void GetMessageString(UINT id, CString& message) const override;
  // The MDI client, subclassed to tile the workspace background (bitmap 162).
  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;

  // The controller takes the active window's painter (none without a studio view, so
  // that it never keeps one of a closed window) and `style`.
  void BindController(CStyleFile* style);

  // The module switches: `module` null is the main screen.
  void SwitchModule(CDocTemplate* module);
  // A new grading window on `style`: its base layer shown when none is picked yet.
  void ShowBaseLayer(CStyleFile& style);
  static constexpr UINT kCommandWholePattern = 12112;
  void ShowModuleMenu(CDocTemplate* module);
  // The menu of a module: its resource, or the File menu when the program folder has
  // none; the frame keeps it.
  HMENU ModuleMenu(UINT resource);

  // ---- menus (MenuBuilder.cpp)
  // Relabels `menu` (null: the frame's) from the current module's menu table; a
  // `force` of 1 takes the pattern design table whatever the module.
  void BuildMenus(CMenu* menu, int force);
  // The entry at `index` of the pattern design (table 1) or grading (2) table.
  static void GetMenuEntry(int table, int index, SMenuEntry* out);

  // ---- tool bars (ToolBars.cpp)
  // The stored bars of Main.ini and the fixed ones: the bar count, 0 when none is
  // stored, -1 when a stored bar could not be made (the others are built).
  int LoadToolBars();
  // The eight default bars in place of every bar; -1 when one cannot be made.
  int CreateDefaultToolBars();
  // The pattern design and grading bars into Main.ini.
  void SaveToolBars() override;
  // The stored bar state, then the current module's bars and the key-in bar.
  void RestoreBarLayout();
  // Shows the bars of the current module and hides the others.
  void ShowModuleToolBars();
  std::vector<CFrameToolBar*>& GetToolBarList() override { return m_toolBars; }
  const CCommandImages& GetToolImages() const override { return m_toolImages; }
  // The customise sheet's pages while it runs (null otherwise).
  CPropertyPage* m_pToolBarPage = nullptr;
  CPropertyPage* m_pContextPage = nullptr;
  CFrameToolBar* FindToolBar(int16_t mode) const;
  // The bars of `mode` in list order into `out` (room for every bar); their count.
  int CollectToolBars(int16_t mode, CFrameToolBar** out) const;
  // A bar whose window goes leaves the list.
  void ForgetToolBar(CFrameToolBar* bar) override;
  // The customise sheet's tool-bar page: the frame itself, the pattern design bars
  // unless the grading module is active, and its module resource.
  CFrameWnd& ToolBarFrame() override { return *this; }
  int16_t CustomizedMode() const override;
  UINT PoolResource(int16_t mode) const override;

  // The one-line input edit over the third status pane (after the window is shown).
  void CreateInputEdit();
  // The command's tool tip (the part after "\n", else before "(", else the whole
  // text); false when the command has no text.
  bool GetCommandTip(UINT id, CString& tip) const override;

  // A plot file's path in the current plotter's spool folder; empty (with text 50900)
  // when no plotter is chosen.
  CString MakePlotFileName(CStyleFile* style, const char* nameText);

  // ---- CFramePort (the controller)
  void ShowMessage(const char* text) override;
  void ShowKeyInBar() override;
  // The point rule window (-14024, on the controller's pattern), the rotation point
  // window (-14007) and the reference window (-14803, -14806).
  void ShowPanel(int16_t number) override;
  bool IsControlDown() const override;
  void SetKeyInText(const char* text) override;
  // A cancelled board choice: the board's bar goes when it is up.
  void HideLibraryToolBar() override;
  // ---- CCurveBoardBar (the curve board's steps)
  bool IsBoardBarVisible() const override;
  void SetBoardBarVisible(bool visible) override;
  // The reference window, made hidden with the frame (ReferencePanel.cpp); null
  // before the frame's window is made.
  void CreateReferenceWindow();
  CReferenceWnd* GetReferenceWnd() const { return m_referenceWnd.get(); }
  // ---- CCandidatePickSource (the tools' questions): the active pattern view's pick
  // loop; null without one.
  CPickPort* CandidatePicks() override;
  // ---- CMainFramePort (the document bases)
  void FocusInput() override;
  bool IsWheelZoomOff() const override { return m_zoomWindowOn != 0; }
  void RefreshKeyInBar() override { m_keyInBar.Refresh(); }
  void LayoutKeyInBar() override { m_keyInBar.FitListToBar(); }
  int16_t ShowsMoveAmounts() const override { return m_showMoveAmounts; }
  bool ShowsSleeveRelations() const override;
  void DrawSleeveRelations(CInputController& controller) override;
  void DrawCommandPreview(CInputController& controller, int32_t command, int16_t step) override;

  // ---- message handlers
  int OnCreate(LPCREATESTRUCT cs);
  void OnClose();
  void OnDestroy();
  LRESULT OnControllerReply(WPARAM code, LPARAM argument);
  LRESULT OnDigitizerReturn(WPARAM, LPARAM);
  LRESULT OnImportReturn(WPARAM, LPARAM);
  void OnUpdatePane(CCmdUI* ui);
  BOOL OnToolTipNeedText(UINT id, NMHDR* nm, LRESULT* result);
  // The command hub (CommandHub.cpp): every id of 10001 to 19999 that the active
  // view, its document and its child frame leave alone.
  void OnToolCommand(UINT id);
  // Enables a menu item or button of that range only when something carries it out:
  // the hub, the active window, or the controller with a script for it.
  void OnUpdateToolCommand(CCmdUI* ui);
  void OnLayoutShowSetting();
  // The key-in bar shown or hidden unless it already is.
  void ShowKeyInBarAs(bool show);

  int16_t m_showMoveAmounts = 0;
  uint8_t m_zoomWindowOn = 0;
  CFont m_inputFont;
  CWnd* m_pKeyInTarget = nullptr;
  CStatusInputEdit m_inputEdit;
  CKeyInBar m_keyInBar;
  CFrameKeyInLink m_keyInLink{*this};
  std::vector<CFrameToolBar*> m_toolBars;  // frame-owned bars delete themselves with their windows
  CCommandImages m_toolImages;             // the images of the bars' commands
  CStatusBar m_wndStatusBar;
  CMDIClient m_mdiClient;
  // The curve board's bar of resource 145: made hidden, shown while the board runs;
  // not one of the module bars of m_toolBars.
  CFrameToolBar m_wndToolBar;
  CPointRuleWnd m_pointRuleWnd;
  CAngleRotationWnd m_angleRotationWnd;
  // Command id to text number (the menu builder fills it).
  std::map<int, int> m_commandTexts;
  int16_t m_savedKeyInBarShown = 0;
  int16_t m_savedKeyInBarMode = 0;
  int16_t m_stepGrading = 0;

 private:
  std::unique_ptr<CViewPickLoop> m_pickLoop;  // the last one asked for
  CVekView* ActiveVekView() const;
  bool TakeTypedCommand(CVekView* view);
  CFrameToolBar* MakeToolBar(int16_t mode, UINT id, UINT resource, bool left);
  void DestroyToolBars();
  UINT MenuResourceOf(CDocTemplate* module) const;
  void DockToolBars();
  int16_t CurrentToolBarMode() const;

  std::map<UINT, HMENU> m_menus;  // built module menus, destroyed with the frame
  // The child window active at the last call of GetActiveDocument: the key-in bar's
  // face follows the module when another window becomes active, not at every call,
  // so that its layer button and a grading command's rule entry can change it.
  HWND m_lastActiveChild = nullptr;
  CStudioSaveDialogs m_saveDialogs{this};
  std::unique_ptr<CReferenceWnd> m_referenceWnd;
  DECLARE_MESSAGE_MAP()
};

// The registered messages of the digitizer and import hand-overs (0 until a frame
// registered them).
extern UINT g_msgDigitizerReturn;
extern UINT g_msgImportReturn;
