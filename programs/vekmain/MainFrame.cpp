/*
 * Runs the main window: it builds the bars and menus, switches between the files, pattern, grading
 * and plot modules, and carries messages between the active view and the design controller. The
 * active MDI child decides the module, and from it follow the menu, the key-in bar and the style
 * the controller is bound to. Controller replies arrive as one window message, are handled with
 * the view attached, and may change the key-in settings kept in the shared system words. Other
 * parts reach the frame through ports, which must be withdrawn before it goes.
 */
#include "programs/vekmain/MainFrame.h"
#include "programs/vekmain/ZoomAtScale.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "base/CommandTable.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/StatusText.h"
#include "base/SysAttr.h"
#include "control/ControllerMessages.h"
#include "shell/SystemFont.h"
#include "studio/StudioController.h"
#include "devices/DevManager.h"
#include "devices/HpglWriter.h"
#include "devices/Plotter.h"
#include "dialogs/grading/ReferenceWnd.h"
#include "formula/PatternModel.h"
#include "layout/PlotFiles.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "programs/vekmain/CommandHub.h"
#include "programs/vekmain/DisplaySwitches.h"
#include "programs/vekmain/VekApp.h"
#include "shell/FloatFrame.h"
#include "shell/HandOver.h"
#include "shell/SizeTabStrip.h"
#include "shell/ToolBarEx.h"
#include "studio/LayerStrip.h"
#include "studio/StyleFile.h"
#include "studio/VekDoc.h"
#include "studio/VekFrame.h"
#include "studio/VekView.h"


// Both stay zero until the frame's constructor registers the message names, which happens before
// its window is made.
UINT g_msgDigitizerReturn = 0;
UINT g_msgImportReturn = 0;

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrame)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_MESSAGE(CMainFrame::kReplyMessage, OnControllerReply)
  ON_UPDATE_COMMAND_UI(CMainFrame::kPanePrompt, OnUpdatePane)
  ON_UPDATE_COMMAND_UI(CMainFrame::kPaneTool, OnUpdatePane)
  ON_UPDATE_COMMAND_UI(CMainFrame::kPanePosition, OnUpdatePane)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipNeedText)
  ON_REGISTERED_MESSAGE(g_msgDigitizerReturn, OnDigitizerReturn)
  ON_REGISTERED_MESSAGE(g_msgImportReturn, OnImportReturn)
  ON_COMMAND_RANGE(10001, 19999, OnToolCommand)
  ON_COMMAND(CMainFrame::kCommandLayoutShowSetting, OnLayoutShowSetting)
  ON_UPDATE_COMMAND_UI_RANGE(10001, 19999, OnUpdateToolCommand)
END_MESSAGE_MAP()

namespace {

constexpr UINT kIdleMessage = 57345;
constexpr int kTextIdle = 943;
constexpr int kTextNoPlotter = 50900;
constexpr int kTextFilesCaption = 8003;
constexpr UINT kBackgroundBitmap = 162;  // tiled over the empty workspace

CString Text(int number) { return ShellText(number); }

// Returns a reference into the shared settings, so assigning to Word(...) changes the setting
// itself.
int16_t& Word(int16_t position) { return g_sysAttr.m_words[position]; }

// The part of a command's text a place shows: the prompt before "\n" (the tip after
// it); a text without one shows its part before "(" (a shortcut) in both places.
CString CommandTextPart(const CString& text, bool tip) {
  // The search is for two characters, a backslash and an n, not a line break; hence the tip starts
  // at newline + 2. "Draw a line\nLine" stored that way gives the prompt "Draw a line" and the tip
  // "Line".
  const int newline = text.Find("\\n");
  if (newline >= 0) return tip ? text.Mid(newline + 2) : text.Left(newline);
  // "Save(S)" becomes "Save". A blank before the parenthesis stays in the result.
  const int paren = text.Find('(');
  return paren >= 0 ? text.Left(paren) : text;
}

bool EndsWithPacNoCase(const CString& path) {
  return path.GetLength() >= 4 && path.Right(4).CompareNoCase(".pac") == 0;
}

}  // namespace

CMainFrame::CMainFrame() {
  m_pFloatingFrameClass = RUNTIME_CLASS(CVekMiniFrameWnd);
  // Windows gives the same number to each program that registers the same name, which lets another
  // process address the frame without a shared constant.
  g_msgDigitizerReturn = RegisterWindowMessage(kDigitizerReturnName);
  g_msgImportReturn = RegisterWindowMessage(kImportReturnName);
  m_savedKeyInBarShown = Word(kWordKeyInBarShown);
  m_savedKeyInBarMode = Word(kWordKeyInBarMode);
  // A mode outside 0 to 2 resets both saved values: a stored mode of 3 with the bar shown is
  // remembered as 0 and 0. The live words are left as they are.
  if (m_savedKeyInBarMode > 2 || m_savedKeyInBarMode < 0) m_savedKeyInBarShown = m_savedKeyInBarMode = 0;
  char path[kPathBufferSize];
  BuildFilePath("$$StepGrd", g_folders.Path(CDataFolders::kPar), "", path);
  int16_t step = 0;
  // Zero means the read succeeded; on another result m_stepGrading keeps its initial value.
  if (ReadWriteParFile(1, path, nullptr, 0, nullptr, 0, 0, &step, 1) == 0) m_stepGrading = step;
}

// The ports go first, while the members they point to still exist. The menus are destroyed by hand
// because ModuleMenu keeps their handles in m_menus for the frame's whole life.
CMainFrame::~CMainFrame() {
  UnregisterPorts();
  for (auto& [resource, menu] : m_menus) ::DestroyMenu(menu);
  DestroyToolBars();
}

// Hands out plain pointers to the frame and to its members, none of them owned by the receiver.
// Each one given to an object outside the frame has to be taken back in UnregisterPorts, so a port
// added here needs its line there too.
void CMainFrame::RegisterPorts() {
  g_designController.SetFramePort(this);
  SetCandidatePickSource(this);
  m_keyInBar.SetHost(&m_keyInLink);
  m_keyInBar.SetNamePort(&m_keyInLink);
  if (CVekApp* app = GetVekApp()) app->GetStepFamilies().SetKeyInBar(&m_keyInLink, &m_keyInBar);
  CurveBoardPort().SetBar(this);
  SetMainFramePort(this);
  SetSaveDialogPort(&m_saveDialogs);
}

// Where a slot can be read back, it is cleared only while it still holds this frame or its
// dialogs, so a port set later by someone else survives.
void CMainFrame::UnregisterPorts() {
  if (g_designController.GetFramePort() == this) g_designController.SetFramePort(nullptr);
  if (GetCandidatePickSource() == this) SetCandidatePickSource(nullptr);
  if (CVekApp* app = GetVekApp()) app->GetStepFamilies().SetKeyInBar(nullptr);
  CurveBoardPort().SetBar(nullptr);
  if (GetMainFramePort() == this) SetMainFramePort(nullptr);
  if (GetSaveDialogPort() == &m_saveDialogs) SetSaveDialogPort(nullptr);
}

// Returning -1 makes Windows give up creating the frame. The order matters: bars are created, then
// docked, then the stored layout is applied, and last the bars that must start hidden are hidden.
int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
  // The order fixes the pane indexes. The input pane is index 2, which both SetPaneInfo below and
  // CreateInputEdit use as a number.
  static const UINT indicators[] = {kPanePrompt, kPaneTool, kPaneInput, kPanePosition};
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(indicators, 4))
    return -1;
  m_wndStatusBar.SendMessage(SB_SETMINHEIGHT, kStatusMinHeight, 0);
  // The input pane is what the edit lies over: wide enough to type a command name.
  m_wndStatusBar.SetPaneInfo(2, kPaneInput, SBPS_NORMAL, 160);

  if (!m_keyInBar.Create("m_KeyBoardBar", this, CSize(186, 100), TRUE, kKeyInBarId, WS_CHILD | WS_VISIBLE | CBRS_TOP))
    return -1;
  m_keyInBar.SetBarStyle(m_keyInBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  m_keyInBar.EnableDocking(CBRS_ALIGN_ANY);
  // The curve board's bar, made hidden.
  m_wndToolBar.SetImages(&m_toolImages);
  if (!m_wndToolBar.CreateEx(this, 0, WS_CHILD | CBRS_GRIPPER | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
                             CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
      !m_wndToolBar.LoadToolBar(kBoardBarResource))
    return -1;
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);

  // Creates the frame's own dock sites, so it has to come before the DockControlBar calls below.
  EnableDocking(CBRS_ALIGN_ANY);
  // No stored bars (or a reset): the defaults.
  if (LoadToolBars() == 0 && CreateDefaultToolBars() == -1) return -1;
  DockControlBar(&m_keyInBar, AFX_IDW_DOCKBAR_BOTTOM);
  DockControlBar(&m_wndToolBar);
  m_keyInBar.CreateControls(&g_systemFont);
  CSizeTabStrip::SetSystemFont(&g_systemFont);
  DockToolBars();
  // Its images are the module bars' (loaded with them), in the small buttons.
  m_wndToolBar.SetSizes(CSize(23, 23), m_toolImages.m_images.GetImageSize());
  m_wndToolBar.SetCommandImages(&m_toolImages);
  // Hidden at once, not at idle time: a window opened before then would be laid out
  // around a bar that is about to go.
  ShowControlBar(&m_keyInBar, FALSE, FALSE);
  // Comes after the bars have been created and docked, since a layout can only be applied to bars
  // that are there.
  RestoreBarLayout();
  // A stored layout does not bring the board's bar back: only the board shows it.
  ShowControlBar(&m_wndToolBar, FALSE, FALSE);
  // The grading commands' windows, hidden until their commands show them.
  m_pointRuleWnd.Create(this);
  m_angleRotationWnd.Create(this);
  CreateReferenceWindow();
  return 0;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) {
  if (!CMDIFrame::OnCreateClient(cs, context)) return FALSE;
  // A failed subclass is not an error: the frame still opens, only without the tiled bitmap.
  if (m_hWndMDIClient != nullptr && m_mdiClient.SubclassWindow(m_hWndMDIClient)) m_mdiClient.SetBitmap(kBackgroundBitmap);
  return TRUE;
}

// Panels are asked for by negative command numbers, for example -14007 for the angle rotation
// window. A number without a panel, or a panel whose window was not created, is passed over
// silently.
void CMainFrame::ShowPanel(int16_t number) {
  if (number == -static_cast<int16_t>(kCommandPointRulePanel) && m_pointRuleWnd.m_hWnd != nullptr) {
    CPatternModel* model = g_designController.GetModel();
    // The pattern is set at each showing, because the controller may have been bound to another
    // style since the last one. Without a model the window gets null.
    m_pointRuleWnd.SetPattern(model != nullptr ? model->GetPatternData() : nullptr);
    m_pointRuleWnd.ShowWindow(SW_SHOW);
  } else if (number == -14007 && m_angleRotationWnd.m_hWnd != nullptr) {
    m_angleRotationWnd.ShowWindow(SW_SHOW);
  } else if ((number == -14803 || number == -14806) && m_referenceWnd != nullptr) {
    m_referenceWnd->ShowWindow(SW_SHOWNORMAL);
  }
}

void CMainFrame::OnDestroy() {
  // Every view goes with the frame: the controller must not keep one's painter.
  g_designController.SetPainter(nullptr);
  // The pattern data is detached as well as the painter, so the controller holds neither once the
  // windows are gone.
  g_designController.AttachPatternData(nullptr);
  if (m_referenceWnd != nullptr && m_referenceWnd->m_hWnd != nullptr) m_referenceWnd->DestroyWindow();
  CMDIFrameWnd::OnDestroy();
}

// The painter comes from the active view but the style from the caller, so the window showing that
// style must already be active. Without a pattern view the painter becomes null while the style is
// still attached.
void CMainFrame::BindController(CStyleFile* style) {
  CVekView* view = ActiveVekView();
  g_designController.SetPainter(view != nullptr ? &view->GetPainter() : nullptr);
  g_designController.AttachPatternData(style);
}

// The bars are stored before the base class closes the window, as they no longer exist afterwards.
// The layout is therefore written even when the user then cancels the close at the save question.
void CMainFrame::OnClose() {
  SaveToolBars();
  SaveBarState("Control Bar States");
  CMDIFrameWnd::OnClose();
}

// Follows child, active view, document and template, and compares the template by pointer with the
// application's four. A missing link anywhere in that chain, or an unknown template, gives kNone,
// so callers may pass null.
StudioModule CMainFrame::ModuleOf(CMDIChildWnd* child) const {
  CVekApp* app = GetVekApp();
  if (child == nullptr || app == nullptr) return StudioModule::kNone;
  CView* view = child->GetActiveView();
  CDocument* doc = view != nullptr ? view->GetDocument() : nullptr;
  CDocTemplate* t = doc != nullptr ? doc->GetDocTemplate() : nullptr;
  if (t == nullptr) return StudioModule::kNone;
  if (t == app->m_pFilesTemplate) return StudioModule::kFiles;
  if (t == app->m_pGradingTemplate) return StudioModule::kGrading;
  if (t == app->m_pPlotTemplate) return StudioModule::kPlot;
  if (t == app->m_pPatternTemplate) return StudioModule::kPattern;
  return StudioModule::kNone;
}

CVekView* CMainFrame::ActiveVekView() const {
  CMDIChildWnd* child = MDIGetActive();
  return child != nullptr ? dynamic_cast<CVekView*>(child->GetActiveView()) : nullptr;
}

// Reads the bar's own style bit. IsWindowVisible would also answer no while the frame itself is
// hidden.
bool CMainFrame::IsBoardBarVisible() const {
  return m_wndToolBar.m_hWnd != nullptr && (m_wndToolBar.GetStyle() & WS_VISIBLE) != 0;
}

void CMainFrame::SetBoardBarVisible(bool visible) {
  if (m_wndToolBar.m_hWnd == nullptr) return;
  ShowControlBar(&m_wndToolBar, visible ? TRUE : FALSE, FALSE);
  RecalcLayout();
}

// The test spares a new layout when the bar is already hidden.
void CMainFrame::HideLibraryToolBar() {
  if (IsBoardBarVisible()) SetBoardBarVisible(false);
}

void CMainFrame::ShowKeyInBarAs(bool show) {
  if (m_keyInBar.m_hWnd == nullptr) return;
  // The grading window's layer strip lives in the bar, and its layers are picked there:
  // grading keeps the bar on screen whatever the key-in bar switch says.
  if (!show && ModuleOf(MDIGetActive()) == StudioModule::kGrading) show = true;
  // Acts only on a real change, since GetActiveDocument comes through here on each call. The bar
  // is shown or hidden at idle time, not at once.
  if ((m_keyInBar.IsWindowVisible() != FALSE) != show) ShowControlBar(&m_keyInBar, show, TRUE);
}

// More than a query: each call brings the controller's binding, the key-in bar, the current
// template and the menu into line with the active window. It can run often, so the costly steps
// are guarded by comparisons with the previous state.
CDocument* CMainFrame::GetActiveDocument() {
  CVekApp* app = GetVekApp();
  CMDIChildWnd* child = MDIGetActive();
  const StudioModule module = ModuleOf(child);
  CVekView* view = ActiveVekView();
  // The controller works on the active window's style, and never keeps the painter of
  // a window that has gone.
  if (view != nullptr && view->GetStyle() != nullptr && module != StudioModule::kFiles) {
    BindController(view->GetStyle());
  } else if (view == nullptr) {
    g_designController.SetPainter(nullptr);
  }
  // Remembers the window of the last call, so the layer strip switch and the refresh below run
  // once per activation and not on each call. Having no child window counts as a state of its own,
  // null.
  const HWND active = child != nullptr ? child->m_hWnd : nullptr;
  const bool activated = active != m_lastActiveChild;
  m_lastActiveChild = active;
  CMultiDocTemplate* current = nullptr;
  switch (module) {
    case StudioModule::kFiles:
      ShowKeyInBarAs(false);
      current = app != nullptr ? app->m_pFilesTemplate : nullptr;
      break;
    case StudioModule::kPattern:
    case StudioModule::kGrading:
      // The word holds 0 for pattern, 1 for grading and 2 for plot. The files module and an empty
      // workspace leave the last value standing.
      Word(kWordActiveModule) = module == StudioModule::kPattern ? 0 : 1;
      // The grading module shows the bar's layer face, pattern design its keypad.
      if (activated) {
        m_keyInBar.SetLayerStripSwitch(module == StudioModule::kGrading ? 1 : 0);
        // Grading refreshes even with the switch off, because ShowKeyInBarAs keeps the bar on
        // screen there.
        if (Word(kWordKeyInBarShown) == 1 || module == StudioModule::kGrading) m_keyInBar.Refresh();
      }
      ShowKeyInBarAs(Word(kWordKeyInBarShown) == 1);
      if (app != nullptr) current = module == StudioModule::kPattern ? app->m_pPatternTemplate : app->m_pGradingTemplate;
      break;
    case StudioModule::kPlot:
      Word(kWordActiveModule) = 2;
      ShowKeyInBarAs(false);
      current = app != nullptr ? app->m_pPlotTemplate : nullptr;
      break;
    case StudioModule::kNone:
      ShowKeyInBarAs(false);
      break;
  }
  if (app != nullptr) app->m_pCurrentTemplate = current;
  // A window opened or activated in another module brings that module's menu.
  if (current != nullptr && m_hWnd != nullptr && ::GetMenu(m_hWnd) != ModuleMenu(MenuResourceOf(current)))
    ShowModuleMenu(current);
  return CMDIFrameWnd::GetActiveDocument();
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
  // Only the release: a press in a key-in field types capitals there, and Shift or
  // Ctrl going down may move the command to another step.
  if (msg->message == WM_KEYUP && (msg->wParam == VK_SHIFT || msg->wParam == VK_CONTROL) &&
      msg->hwnd != m_inputEdit.m_hWnd && g_designController.GetCurrentScript() != nullptr)
    PostMessage(kReplyMessage, kInputKeyUp, static_cast<LPARAM>(msg->wParam));
  // The key release itself still goes its normal way; the posted reply waits in the queue until
  // this message is done with.
  return CMDIFrame::PreTranslateMessage(msg);
}

// The save commands are caught here before the usual routing, so that the save dialogs hear of the
// result. Without an active document that has a style they fall through to the base class like
// other commands.
BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) {
  if (nID == ID_FILE_SAVE || nID == ID_FILE_SAVE_AS || nID == CVekDoc::kCommandSaveToFolder) {
    CVekView* view = ActiveVekView();
    CVekDoc* doc = view != nullptr ? view->GetVekDoc() : nullptr;
    if (doc != nullptr && doc->GetStyle() != nullptr) {
      if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
        static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
        return TRUE;
      }
      if (nCode == CN_COMMAND) {
        if (info != nullptr) return TRUE;  // asked whether it is handled
        // Only a result of 1 counts as written; with another value StyleWritten receives null
        // instead of a path.
        int saved = 0;
        if (nID == ID_FILE_SAVE) saved = doc->SaveStyle();
        else if (nID == ID_FILE_SAVE_AS) saved = doc->SaveStyleAs();
        else saved = doc->SaveToStyleFolder();
        // The style information of the dialog joins the index once the file is there.
        m_saveDialogs.StyleWritten(saved == 1 ? doc->GetPathName().GetString() : nullptr);
        return TRUE;
      }
    }
  }
  return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, info);
}

void CMainFrame::GetMessageString(UINT id, CString& message) const {
  if (id == kIdleMessage) {
    message = Text(kTextIdle);
    return;
  }
  // Commands listed in m_commandTexts take their prompt from the numbered texts; others fall back
  // to the base class.
  auto it = m_commandTexts.find(static_cast<int>(id));
  if (it != m_commandTexts.end()) {
    message = CommandTextPart(Text(it->second), false);
    return;
  }
  CMDIFrameWnd::GetMessageString(id, message);
}

// For a command without a text the caller's string is left untouched and the answer is false.
bool CMainFrame::GetCommandTip(UINT id, CString& tip) const {
  auto it = m_commandTexts.find(static_cast<int>(id));
  if (it == m_commandTexts.end()) return false;
  tip = CommandTextPart(Text(it->second), true);
  return true;
}

BOOL CMainFrame::OnToolTipNeedText(UINT, NMHDR* nm, LRESULT* result) {
  auto* tt = reinterpret_cast<TOOLTIPTEXTA*>(nm);
  CString tip;
  // The result can be ignored: an unknown command leaves tip empty, and the copy below then writes
  // just the terminator.
  GetCommandTip(static_cast<UINT>(nm->idFrom), tip);
  // At most the buffer less its terminator, so a full-length tip still ends.
  const size_t n = std::min(static_cast<size_t>(tip.GetLength()), static_cast<size_t>(kTipBuffer - 1));
  std::memcpy(tt->szText, tip.GetString(), n);
  tt->szText[n] = '\0';
  // Points at the buffer inside the notification, which outlives the local string.
  tt->lpszText = tt->szText;
  if (result != nullptr) *result = 0;
  return TRUE;  // a command without a text shows no tip
}

// Loads a module's menu once and keeps it. The handles belong to the frame, so callers must not
// destroy them; the destructor does.
HMENU CMainFrame::ModuleMenu(UINT resource) {
  auto it = m_menus.find(resource);
  if (it != m_menus.end()) return it->second;
  HMENU menu = ::LoadMenu(nullptr, resource);
  if (menu == nullptr) {
    // The program folder has no menu of its own yet: the file commands at least.
    menu = ::CreateMenu();
    // A popup appended to a menu is destroyed together with it, so only the top handle has to be
    // kept.
    HMENU file = ::CreatePopupMenu();
    ::AppendMenu(file, MF_STRING, ID_FILE_NEW, "&New");
    ::AppendMenu(file, MF_STRING, ID_FILE_OPEN, "&Open...");
    ::AppendMenu(file, MF_STRING, ID_FILE_SAVE, "&Save");
    ::AppendMenu(file, MF_STRING, ID_FILE_SAVE_AS, "Save &As...");
    ::AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenu(file, MF_STRING, ID_APP_EXIT, "E&xit");
    ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    if (resource != CVekApp::kFilesResource) AppendViewMenu(menu);
    HMENU help = ::CreatePopupMenu();
    ::AppendMenu(help, MF_STRING, ID_APP_ABOUT, "&About Vekora...");
    ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(help), "&Help");
  }
  // The built substitute is kept as well, so a failed load is not tried again.
  m_menus[resource] = menu;
  return menu;
}

// A null or unknown module gets the main frame's resource, the menu of the empty workspace.
UINT CMainFrame::MenuResourceOf(CDocTemplate* module) const {
  CVekApp* app = GetVekApp();
  UINT resource = CVekApp::kMainFrameResource;
  if (module != nullptr && app != nullptr) {
    if (module == app->m_pFilesTemplate) resource = CVekApp::kFilesResource;
    else if (module == app->m_pPatternTemplate) resource = CVekApp::kPatternResource;
    else if (module == app->m_pGradingTemplate) resource = CVekApp::kGradingResource;
    else if (module == app->m_pPlotTemplate) resource = CVekApp::kPlotResource;
  }
  return resource;
}

void CMainFrame::ShowModuleMenu(CDocTemplate* module) {
  HMENU menu = ModuleMenu(MenuResourceOf(module));
  if (::GetMenu(m_hWnd) != menu) {
    // SetMenu does not destroy the menu it replaces. It must be destroyed here if nobody else
    // holds it, but a kept module menu will be shown again and has to survive.
    HMENU previous = ::GetMenu(m_hWnd);
    ::SetMenu(m_hWnd, menu);
    // A menu the frame loaded for itself, not one of the module menus kept here.
    const bool kept = std::any_of(m_menus.begin(), m_menus.end(), [&](const auto& m) { return m.second == previous; });
    if (previous != nullptr && !kept) ::DestroyMenu(previous);
  }
  // Done even when the menu was already in place, so menus and tool bars are brought up to date on
  // each call.
  BuildMenus(nullptr, 0);
  ShowModuleToolBars();
  RecalcLayout();
}

// Null closes the windows and returns to the empty workspace. The files module reuses its window
// or opens one. For the other modules the active style decides: a window already showing it in the
// wanted module is activated, otherwise a new document is opened on the same style. With no window
// open only the menu changes.
void CMainFrame::SwitchModule(CDocTemplate* module) {
  CVekApp* app = GetVekApp();
  if (app == nullptr) return;
  app->m_pCurrentTemplate = static_cast<CMultiDocTemplate*>(module);
  if (module == nullptr) {
    // The close message is sent, so by the next line the child is either gone or has refused. The
    // loop takes whichever window is active then and ends when none is left.
    for (CMDIChildWnd* child = MDIGetActive(); child != nullptr;) {
      child->SendMessage(WM_CLOSE, 0, 0);
      CMDIChildWnd* next = MDIGetActive();
      if (next == child) break;  // its close was refused (the save question)
      child = next;
    }
    ShowModuleMenu(nullptr);
    return;
  }
  CMDIChildWnd* active = MDIGetActive();
  if (module == app->m_pFilesTemplate) {
    for (size_t i = 0; i < module->GetDocumentCount(); ++i) {
      CDocument* doc = module->GetDocument(i);
      if (CView* view = doc->GetView(0)) {
        // The module's views may sit in frames of their own inside its child frame.
        CFrameWnd* f = view->GetParentFrame();
        while (f != nullptr && dynamic_cast<CMDIChildWnd*>(f) == nullptr) f = f->GetParentFrame();
        if (f != nullptr) {
          MDIActivate(f);
          return;
        }
      }
    }
    if (module->OpenDocumentFile(nullptr, TRUE) == nullptr) return;
    if (CMDIChildWnd* child = MDIGetActive()) {
      child->SetWindowText(Text(kTextFilesCaption));
      // Maximized only when no window was open before; otherwise the arrangement the user has is
      // kept.
      if (active == nullptr) MDIMaximize(child);
    }
    return;
  }
  if (active == nullptr) {
    ShowModuleMenu(module);
    return;
  }
  if (ModuleOf(active) == StudioModule::kFiles) {
    // Leaving the files window brings the next one forward. If the same window is still active it
    // was the only one, so it is closed and just the menu changes.
    MDINext();
    if (MDIGetActive() == active) {
      active->SendMessage(WM_CLOSE, 0, 0);
      ShowModuleMenu(module);
    }
    return;
  }
  CVekView* activeView = ActiveVekView();
  CStyleFile* style = activeView != nullptr ? activeView->GetStyle() : nullptr;
  // Styles are compared by pointer, so this finds a document sharing the very same style object. A
  // document without a view is skipped, since there is no window to activate.
  for (size_t i = 0; style != nullptr && i < module->GetDocumentCount(); ++i) {
    auto* doc = dynamic_cast<CVekDoc*>(module->GetDocument(i));
    if (doc == nullptr || doc->GetStyle() != style || doc->GetView(0) == nullptr) continue;
    if (CFrameWnd* f = doc->GetView(0)->GetParentFrame()) MDIActivate(f);
    return;
  }
  if (style == nullptr) return;
  // The new window becomes the active one, which BindController and ActiveVekView below depend on.
  auto* doc = dynamic_cast<CVekDoc*>(module->OpenDocumentFile(nullptr, TRUE));
  if (doc == nullptr) return;
  doc->SetStyle(style);
  // The new document shares the style object instead of loading a copy, so the registry counts one
  // more user.
  g_styleRegistry.AddRef(style);
  // The controller must have the new view's painter and style before InitStyleView runs.
  BindController(style);
  ShowKeyInBarAs(module != app->m_pPlotTemplate && Word(kWordKeyInBarShown) == 1);
  RecalcLayout();
  if (CVekView* view = ActiveVekView()) view->InitStyleView();
  if (module == app->m_pGradingTemplate) ShowBaseLayer(*style);
  const int titleText = module == app->m_pGradingTemplate ? CVekDoc::kTextGradingTitle
                        : module == app->m_pPlotTemplate  ? CVekDoc::kTextLayoutTitle
                                                          : CVekDoc::kTextPatternTitle;
  CString title;
  // The casts are needed because Format takes variable arguments, where a string object cannot
  // stand in for a char pointer.
  title.Format("%s-%s", static_cast<const char*>(Text(titleText)), static_cast<const char*>(style->GetPath()));
  doc->SetTitle(title);
  // Only a style stored as .pac gives the document its path; TRUE also adds it to the recent
  // files.
  if (EndsWithPacNoCase(style->GetPath())) doc->SetPathName(style->GetPath(), TRUE);
}

void CMainFrame::ShowBaseLayer(CStyleFile& style) {
  // The grading view draws the layers picked on the layer strip: with none picked,
  // the first layer that holds elements, and the prompt says how to add the others.
  CIntArray layers;
  // Layers already picked are respected, and the strip is asked only when there are none. If it
  // lists layers 3 and 5, only 3 is added and the view is redrawn through the whole-pattern
  // command. A style without elements leaves the list empty.
  if (style.GetWorkingLayers().GetSize() == 0 && LayerStripLayers(style, layers) > 0) {
    style.GetWorkingLayers().Add(layers.GetAt(0));
    if (CVekView* view = ActiveVekView()) view->SendMessage(WM_COMMAND, kCommandWholePattern, 0);
  }
  g_statusText.Compose(1, 1, 0, nullptr, nullptr, "Click a layer on the layer strip to show it too");
}

// Needs the status bar and its panes, so it can only run after OnCreate has made them.
void CMainFrame::CreateInputEdit() {
  LOGFONT font{};
  if (g_systemFont.m_hObject != nullptr) g_systemFont.GetLogFont(&font);
  font.lfHeight = kInputFontHeight;
  // Frees a font from an earlier call, since the object must be empty before a new one is created
  // in it.
  m_inputFont.DeleteObject();
  m_inputFont.CreateFontIndirect(&font);
  CRect pane;
  // The rectangle is relative to the status bar, which is also the edit's parent, so no conversion
  // is needed.
  m_wndStatusBar.GetItemRect(2, &pane);
  if (!m_inputEdit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL, pane, &m_wndStatusBar, 0)) return;
  m_inputEdit.SetFont(&m_inputFont);
  m_inputEdit.AttachController(&g_designController);
  // The edit gets the address of the pointer, not its value, and so follows later changes of the
  // key-in target.
  m_inputEdit.AttachFocusTarget(&m_pKeyInTarget);
  FocusInput();
}

// A key-in target set by the bar goes before the status-bar edit. m_pKeyInTarget is not owned and
// must be set to null before its window goes.
void CMainFrame::FocusInput() {
  if (m_pKeyInTarget != nullptr) m_pKeyInTarget->SetFocus();
  else if (m_inputEdit.m_hWnd != nullptr) m_inputEdit.SetFocus();
}

// Serves three panes; an id that is neither the prompt nor the tool pane gets the position line.
void CMainFrame::OnUpdatePane(CCmdUI* ui) {
  const char* text = ui->m_nID == kPanePrompt ? g_statusText.m_prompt
                     : ui->m_nID == kPaneTool ? g_statusText.m_toolLine
                                              : g_statusText.m_positionLine;
  ui->SetText(text);
}

void CMainFrame::ShowMessage(const char* text) { AfxMessageBox(text, MB_OK); }

void CMainFrame::ShowKeyInBar() {
  // The setting is switched on too, or the next GetActiveDocument would hide the bar again. The
  // end of the command puts the saved setting back.
  Word(kWordKeyInBarShown) = 1;
  ShowKeyInBarAs(true);
}

CPickPort* CMainFrame::CandidatePicks() {
  CVekView* view = ActiveVekView();
  if (view == nullptr) return nullptr;
  // The frame owns the loop and each call replaces it, so a pointer from an earlier call is no
  // longer valid. Without a pattern view the caller gets null.
  m_pickLoop = std::make_unique<CViewPickLoop>(CVekView::Controller(), *view);
  return m_pickLoop.get();
}

// The high bit tells that the key is down; the low bit is only its toggle state.
bool CMainFrame::IsControlDown() const { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }

void CMainFrame::SetKeyInText(const char* text) {
  if (m_inputEdit.m_hWnd != nullptr) m_inputEdit.SetWindowText(text != nullptr ? text : "");
}

// True means the typed text was used up as a command. False leaves it to the controller, either
// because the name is unknown or because no window handles the command. A save typed without a
// document does nothing but still counts as taken.
bool CMainFrame::TakeTypedCommand(CVekView* view) {
  const int32_t id = g_commandTable.FindKeyCommand(g_statusText.m_keyInText);
  if (id == 0) return false;
  auto* doc = view != nullptr ? view->GetVekDoc() : nullptr;
  switch (id) {
    case ID_FILE_OPEN:
      if (CVekApp* app = GetVekApp()) app->OnFileOpen();
      break;
    case CVekDoc::kCommandSave:
      if (doc != nullptr) m_saveDialogs.StyleWritten(doc->SaveStyle() == 1 ? doc->GetPathName().GetString() : nullptr);
      break;
    case CVekDoc::kCommandSaveAs:
      if (doc != nullptr) m_saveDialogs.StyleWritten(doc->SaveStyleAs() == 1 ? doc->GetPathName().GetString() : nullptr);
      break;
    case CVekDoc::kCommandSaveToFolder:
      if (doc != nullptr)
        m_saveDialogs.StyleWritten(doc->SaveToStyleFolder() == 1 ? doc->GetPathName().GetString() : nullptr);
      break;
    default: {
      // A command the windows take goes to them; the others (the drafting commands)
      // are the design controller's, which starts the one it knows by that name.
      AFX_CMDHANDLERINFO handler{};
      // Passing a handler record only asks whether someone would take the command; nothing runs
      // yet. The message below then runs it the way a menu choice would.
      if (!OnCmdMsg(static_cast<UINT>(id), CN_COMMAND, nullptr, &handler)) return false;
      SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
      break;
    }
  }
  return true;
}

// Replies count only while a pattern view outside the plot module is active. The view is attached
// for the whole switch and detached after it, so a case must leave by break: a return would leave
// it attached.
LRESULT CMainFrame::OnControllerReply(WPARAM code, LPARAM argument) {
  CVekView* view = ActiveVekView();
  if (view == nullptr || ModuleOf(MDIGetActive()) == StudioModule::kPlot) return 0;
  CCommandScript* script = g_designController.GetCurrentScript();
  view->AttachController(true);
  switch (static_cast<int32_t>(code)) {
    case kInputBegin:
      g_designController.OnViewMessage(kInputBegin, argument, 0);
      // These two values are what kInputEnd puts back, so bar changes made while the command runs
      // do not outlast it.
      m_savedKeyInBarShown = Word(kWordKeyInBarShown);
      m_savedKeyInBarMode = Word(kWordKeyInBarMode);
      break;
    case kInputAdvance:
    case kInputExecute:
      // The argument goes in the third place here but in the second for kInputBegin; the key-in
      // messages use both, with the typed text third.
      g_designController.OnViewMessage(static_cast<int32_t>(code), 0, argument);
      break;
    case kInputKeyIn: {
      const int16_t running = script != nullptr ? script->GetCommandId() : 0;
      // A step waiting for a typed text takes it, though it names a command.
      if (g_designController.WaitsForTypedText() || !TakeTypedCommand(view)) {
        // Enter while a grading command runs applies the rule typed in the key-in bar.
        if (argument == VK_RETURN && running >= 14001 && running <= 15999 && running != 14305)
          m_keyInBar.OnRuleButton(CKeyInBar::kIdRuleFirst + 2);
        else
          g_designController.OnViewMessage(kInputKeyIn, argument, reinterpret_cast<intptr_t>(g_statusText.m_keyInText));
      }
      FocusInput();
      break;
    }
    case kInputComplete:
      // The zoom window at a scale shows its window, then goes on by itself.
      if (script != nullptr && script->GetCommandId() == kCommandZoomWindow && ZoomWindowAtScale(*view, *script)) {
        // The zoom has handled the completion itself, so the controller is not told and the key-in
        // text stays.
        m_pKeyInTarget = nullptr;
        break;
      }
      g_designController.OnViewMessage(kInputComplete, 0, argument);
      // The line is emptied only after the controller has dealt with the completion.
      SetKeyInText("");
      m_pKeyInTarget = nullptr;
      break;
    case kInputEnd:
      g_designController.OnViewMessage(kInputEnd, 0, argument);
      Word(kWordKeyInBarShown) = m_savedKeyInBarShown;
      Word(kWordKeyInBarMode) = m_savedKeyInBarMode;
      // Mode 3 is not brought back with a visible bar: saved values 1 and 3 become 1 and 0, while
      // 0 and 3 stay as they are.
      if (Word(kWordKeyInBarShown) == 1 && Word(kWordKeyInBarMode) == 3) Word(kWordKeyInBarMode) = 0;
      ShowKeyInBarAs(Word(kWordKeyInBarShown) == 1);
      // Input is possible again whatever state the command left the edit in.
      if (m_inputEdit.m_hWnd != nullptr) m_inputEdit.EnableWindow(TRUE);
      m_pKeyInTarget = nullptr;
      // Zero stands for no grading command; it is set before the refresh so that the bar is
      // redrawn without one.
      m_keyInBar.SetGradingCommand(0);
      m_keyInBar.Refresh();
      // The point rule window goes with the command that showed it.
      if (m_pointRuleWnd.m_hWnd != nullptr) m_pointRuleWnd.ShowWindow(SW_HIDE);
      FocusInput();
      break;
    case kInputKeyUp:
      // Posted by PreTranslateMessage; the argument is the released key, Shift or Ctrl.
      g_designController.OnViewMessage(kInputKeyUp, argument, reinterpret_cast<intptr_t>(g_statusText.m_keyInText));
      break;
    case kMovePieceTab:
      // Pieces are stepped through only while no command runs; otherwise the key does nothing
      // here.
      if (script == nullptr) {
        if (CVekFrame* frame = view->GetVekFrame()) frame->GetTabStrip().StepSelection(static_cast<UINT>(argument));
      }
      break;
    default:
      break;
  }
  view->DetachController();
  return 0;
}

LRESULT CMainFrame::OnDigitizerReturn(WPARAM, LPARAM) {
  CVekApp* app = GetVekApp();
  // The start-up's own post and the digitizer's message may both come: the first
  // takes the hand-over, the second finds nothing pending.
  if (app == nullptr || !DigitizerHandOverPending()) return 0;
  // Set before the hand-over, so the pattern module is current when OpenStyleFile is called.
  app->m_pCurrentTemplate = app->m_pPatternTemplate;
  HandOverDigitized([app](const char* path) { return app->OpenStyleFile(path, 0); });
  return 0;
}

LRESULT CMainFrame::OnImportReturn(WPARAM, LPARAM) {
  CVekApp* app = GetVekApp();
  if (app == nullptr) return 0;
  app->m_pCurrentTemplate = app->m_pPatternTemplate;
  HandOverImported([app](const char* path) { return app->OpenStyleFile(path, 0); });
  return 0;
}

// An empty result means there is no plotter and the user has been told, so callers must test for
// it before using the name.
CString CMainFrame::MakePlotFileName(CStyleFile* style, const char* nameText) {
  // Changes the device manager's selection for the whole program, and it is not put back
  // afterwards.
  g_devManager.SelectPlotterKind(0);
  CPlotter* plotter = g_devManager.GetCurrentPlotter();
  if (plotter == nullptr) {
    AfxMessageBox(Text(kTextNoPlotter), MB_OK);
    return CString();
  }
  const CString folder = PlotterSpoolFolder(*plotter);
  // The current time in seconds goes into the call, so the result may differ between calls with
  // the same style. A null style passes an empty path.
  return ComposePlotFileName(folder, nameText, style != nullptr ? static_cast<const char*>(style->GetPath()) : "",
                             PlotComputerName(), static_cast<int64_t>(std::time(nullptr)));
}
