/*
 * Runs the MDI frame that switches between two sets of menu and tool bar, and keeps a tray icon
 * through which a hidden window comes back. OnCreate builds both bars, the status bar, the job
 * menu and the icon once; after that the child frames and ShowJobBars only choose what shows.
 * Labels come from two tables of number pairs that Relabel walks, filling m_prompts on the way.
 * The last child frame to go calls RelabelIdleMenu. Whether the tray took the icon decides if
 * minimising hides the window and if OnDestroy has an icon to remove.
 */
#include "programs/lorn/MainFrame.h"

#include <cstdio>
#include <iterator>

#include "platform/ui/App.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/TrayIcon.h"
#include "programs/lorn/LornApp.h"
#include "programs/lorn/LornText.h"
#include "programs/lorn/SelectPlotterDlg.h"

namespace lorn {

IMPLEMENT_DYNCREATE(CMainFrame, CShellMainFrame)
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

namespace {

// The status bar's lock indicators.
constexpr UINT kCapsPane = 0xE700, kNumPane = 0xE701, kScrollPane = 0xE702;
constexpr UINT kVkCapital = 0x14, kVkNumLock = 0x90, kVkScroll = 0x91;

// Entries below kPopupLimit are the positions of top-level popups.
constexpr UINT kPopupLimit = 16;
// Each row is a menu id and a text number: {1, 55022} names the second popup of the menu bar,
// {ID_APP_EXIT, 55012} the exit command wherever it stands. A new popup in the menu resource
// shifts the positions, so these rows must follow it.
constexpr UINT kIdleLabels[][2] = {{0, 55013}, {1, 55022}, {kSelectDevice, 55014}, {ID_APP_EXIT, 55012},
                                   {ID_APP_ABOUT, 55011}};
constexpr UINT kJobLabels[][2] = {{0, 55023},
                                  {1, 55017},
                                  {2, 55022},
                                  {kPauseCommand, 55024},
                                  {kContinueCommand, 55025},
                                  {kDeleteCommand, 55026},
                                  {ID_APP_EXIT, 55012},
                                  {ID_WINDOW_CASCADE, 55019},
                                  {ID_WINDOW_TILE_HORZ, 55020},
                                  {ID_WINDOW_TILE_VERT, 55021},
                                  {ID_APP_ABOUT, 55011}};

}  // namespace

// The three lock panes share one handler, which tells them apart by m_nID. ID_APP_ABOUT from the
// tray menu has no entry here and passes on to the base class's map.
BEGIN_MESSAGE_MAP(CMainFrame, CShellMainFrame)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_MESSAGE(kTrayMessage, OnTrayNotify)
  ON_COMMAND(kTrayShowCommand, OnTrayShow)
  ON_COMMAND(kTrayExitCommand, OnTrayExit)
  ON_UPDATE_COMMAND_UI(kCapsPane, OnUpdateLock)
  ON_UPDATE_COMMAND_UI(kNumPane, OnUpdateLock)
  ON_UPDATE_COMMAND_UI(kScrollPane, OnUpdateLock)
END_MESSAGE_MAP()

const UINT CMainFrame::kTrayItems[3][2] = {{kTrayShowCommand, 55013}, {ID_APP_ABOUT, 55011}, {kTrayExitCommand, 55012}};

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
  // The bars' buttons are named before the job menu is first relabelled: every
  // command of both menus is known from here.
  for (const auto* table : {&kIdleLabels[0], &kJobLabels[0]}) {
    // The loop variable is only a pointer to a first row, so the row count has to be found again
    // from which table it is.
    const size_t count = table == &kIdleLabels[0] ? std::size(kIdleLabels) : std::size(kJobLabels);
    for (size_t i = 0; i < count; ++i)
      if (table[i][0] >= kPopupLimit) m_prompts[table[i][0]] = table[i][1];
  }
  const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
  m_images.Load((AfxGetResourceFolder() + "/Bitmap/ToolImages").GetString(), CFrameToolBar::kSmallImage,
                CFrameToolBar::kSmallImage);
  if (!m_idleBar.CreateEx(this, TBSTYLE_FLAT, style, CRect(0, 0, 0, 0), kIdleBarId) ||
      !m_idleBar.LoadToolBar(kIdleResource))
    return -1;
  if (!m_jobBar.CreateEx(this, TBSTYLE_FLAT, style, CRect(0, 0, 0, 0), kJobBarId) ||
      !m_jobBar.LoadToolBar(kJobResource))
    return -1;
  // A button whose image is missing from the program folder carries its command's name.
  for (CFrameToolBar* bar : {&m_idleBar, &m_jobBar}) {
    // With no images loaded the bars keep their own sizes, and the loop below gives a text to each
    // button that has a prompt entry.
    if (m_images.m_images.GetImageCount() > 0) {
      bar->SetSizes(CSize(CFrameToolBar::kSmallButton, CFrameToolBar::kSmallButton), m_images.m_images.GetImageSize());
      bar->SetCommandImages(&m_images);
    }
    for (int i = 0; i < bar->GetCount(); ++i)
      if (const auto it = m_prompts.find(bar->GetItemID(i)); it != m_prompts.end() && m_images.IndexOf(bar->GetItemID(i)) < 0)
        bar->SetButtonText(i, LornText(static_cast<int>(it->second)));
  }
  if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, AFX_IDW_STATUS_BAR)) return -1;
  const UINT panes[] = {ID_SEPARATOR, kCapsPane, kNumPane, kScrollPane};
  m_statusBar.SetIndicators(panes, 4);
  const char* lockTexts[] = {"CAP", "NUM", "SCRL"};
  // Pane 0 is the separator that takes the prompts, so the lock panes are 1 to 3 and their texts
  // are one index behind.
  for (int i = 1; i < 4; ++i) {
    m_statusBar.SetPaneInfo(i, panes[i], SBPS_NORMAL, 40);
    m_statusBar.SetPaneText(i, lockTexts[i - 1]);
  }
  EnableDocking(CBRS_ALIGN_ANY);
  m_idleBar.EnableDocking(CBRS_ALIGN_ANY);
  m_jobBar.EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_idleBar, AFX_IDW_DOCKBAR_TOP);
  DockControlBar(&m_jobBar, AFX_IDW_DOCKBAR_TOP);
  ShowControlBar(&m_jobBar, FALSE, FALSE);
  // This menu is attached to no window yet. ShowJobBars attaches it when needed, and OnDestroy
  // frees it if it is not the one attached then.
  m_jobMenu = ::LoadMenu(nullptr, kJobResource);

  // Last the tray icon; without a tray host there is none and the window stays shown.
  SIconPicture picture;
  NOTIFYICONDATA tray;
  tray.hWnd = m_hWnd;
  tray.uID = kTrayIconId;
  tray.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  tray.uCallbackMessage = kTrayMessage;
  if (IconFromImages(m_images, kIconResource, &picture)) tray.hIcon = &picture;
  std::snprintf(tray.szTip, sizeof tray.szTip, "%s", LornText(kTextTrayTip).GetString());
  // The result is kept because WindowProc may hide the window only when there is an icon to bring
  // it back.
  m_trayIcon = Shell_NotifyIcon(NIM_ADD, &tray) != FALSE;
  return 0;
}

LRESULT CMainFrame::OnTrayNotify(WPARAM id, LPARAM mouse) {
  if (mouse == WM_LBUTTONDOWN) {
    OnTrayShow();
  } else if (mouse == WM_RBUTTONUP && id == kTrayIconId) {
    CMenu menu;
    if (!menu.CreatePopupMenu()) return 0;
    for (const auto& item : kTrayItems) menu.AppendMenu(MF_STRING, item[0], LornText(static_cast<int>(item[1])));
    POINT at{};
    ::GetCursorPos(&at);
    // The frame is the menu's owner, so the chosen item arrives as an ordinary command through the
    // message map.
    menu.TrackPopupMenu(TPM_RIGHTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
  }
  return 0;
}

void CMainFrame::OnTrayShow() {
  // Undoes the SW_HIDE of WindowProc, and also restores a window that is merely minimised.
  ShowWindow(SW_SHOWNORMAL);
  SetForegroundWindow();
}

void CMainFrame::OnTrayExit() { SendMessage(WM_CLOSE); }

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The low four bits of a system command belong to the system and must be masked off: 0xF022 &
  // 0xFFF0 gives 0xF020, which is SC_MINIMIZE. Without a tray icon the message goes on and the
  // window is minimised as usual.
  if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE && m_trayIcon) {
    ShowWindow(SW_HIDE);
    return 0;
  }
  return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

void CMainFrame::OnDestroy() {
  // The menu the frame does not show is ours to free.
  HMENU shown = ::GetMenu(m_hWnd);
  // Windows destroys the attached menu together with its window, so freeing that one here as well
  // would free it twice.
  for (HMENU m : {m_idleMenu, m_jobMenu})
    if (m != nullptr && m != shown) ::DestroyMenu(m);
  m_idleMenu = m_jobMenu = nullptr;
  // The icon is found again by the same window and id it was added with, so this has to run while
  // m_hWnd is still set.
  if (m_trayIcon) {
    NOTIFYICONDATA tray;
    tray.hWnd = m_hWnd;
    tray.uID = kTrayIconId;
    Shell_NotifyIcon(NIM_DELETE, &tray);
    m_trayIcon = false;
  }
  CMDIFrameWnd::OnDestroy();
}

// Writes the table's texts into the menu. Ids below kPopupLimit are taken as positions and stay
// out of m_prompts; the others are looked up as commands, submenus included, and entered there.
void CMainFrame::Relabel(CMenu* menu, const UINT (*table)[2], size_t count) {
  if (menu == nullptr) return;
  for (size_t i = 0; i < count; ++i) {
    const UINT id = table[i][0];
    const CString text = LornText(static_cast<int>(table[i][1]));
    if (id < kPopupLimit) {
      // The popup keeps its submenu.
      HMENU sub = ::GetSubMenu(menu->m_hMenu, static_cast<int>(id));
      // ModifyMenu replaces the whole item, so the submenu handle is passed in again. A position
      // without a popup is left as it is.
      if (sub != nullptr)
        menu->ModifyMenu(id, MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), text);
      continue;
    }
    menu->ModifyMenu(id, MF_BYCOMMAND | MF_STRING, id, text);
    m_prompts[id] = table[i][1];
  }
}

void CMainFrame::RelabelIdleMenu() {
  // The frame's own menu (128) is set once the window exists.
  if (m_idleMenu == nullptr) m_idleMenu = ::GetMenu(m_hWnd);
  // The handle was taken from the window on the first call only, so that call must come while the
  // idle menu is still attached. Later calls find the job menu there and rely on the stored
  // handle.
  Relabel(CMenu::FromHandle(m_idleMenu), kIdleLabels, sizeof kIdleLabels / sizeof kIdleLabels[0]);
  ShowJobBars(false);
}

void CMainFrame::RelabelJobMenu() {
  Relabel(CMenu::FromHandle(m_jobMenu), kJobLabels, sizeof kJobLabels / sizeof kJobLabels[0]);
  m_strTitle = LornText(kTextCaption);
  SetWindowText(m_strTitle);
  ShowJobBars(true);
}

void CMainFrame::ShowJobBars(bool jobs) {
  m_showsJobs = jobs;
  HMENU menu = jobs ? m_jobMenu : m_idleMenu;
  // SetMenu does not destroy the menu it replaces, which lets the frame swap the same two handles
  // back and forth.
  if (menu != nullptr && ::GetMenu(m_hWnd) != menu) ::SetMenu(m_hWnd, menu);
  ShowControlBar(&m_idleBar, jobs ? FALSE : TRUE, FALSE);
  ShowControlBar(&m_jobBar, jobs ? TRUE : FALSE, FALSE);
  DrawMenuBar();
  RecalcLayout();
}

int CMainFrame::CountPlotterWindows() const {
  // Before the client window exists the count is 0.
  return m_hWndMDIClient != nullptr ? static_cast<int>(MDIChildren(m_hWndMDIClient).size()) : 0;
}

CString CMainFrame::PromptText(int number) const { return LornText(number); }

void CMainFrame::OnUpdateLock(CCmdUI* ui) {
  // Bit 0 of GetKeyState is the toggle, the high bit only says that the key is down. A result of 1
  // enables the pane; a key held down while its lock is off has bit 0 clear and leaves it
  // disabled.
  const int key = ui->m_nID == kCapsPane ? kVkCapital : ui->m_nID == kNumPane ? kVkNumLock : kVkScroll;
  ui->Enable((GetKeyState(key) & 1) != 0);
}

void CMainFrame::OnUpdateFrameTitle(BOOL addToTitle) {
  // Set before the base call, which builds the window caption from m_strTitle.
  m_strTitle = LornText(kTextCaption);
  CMDIFrameWnd::OnUpdateFrameTitle(addToTitle);
}

// ---- the plotter windows' frame

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_COMMAND(kSelectDevice, OnSelectDevice)
END_MESSAGE_MAP()

int CChildFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CMDIChildWnd::OnCreate(cs) == -1) return -1;
  // Only the bars change here. The menu, the caption and m_showsJobs follow when RelabelJobMenu is
  // called.
  if (auto* main = dynamic_cast<CMainFrame*>(GetMDIFrame())) {
    main->ShowControlBar(&main->m_idleBar, FALSE, FALSE);
    main->ShowControlBar(&main->m_jobBar, TRUE, FALSE);
    main->RecalcLayout();
  }
  return 0;
}

void CChildFrame::OnDestroy() {
  // Fetched before the base class's OnDestroy, while this window is surely still linked to its
  // frame.
  auto* main = dynamic_cast<CMainFrame*>(GetMDIFrame());
  CMDIChildWnd::OnDestroy();
  // The last plotter window gone: the idle menu and bar again.
  if (main != nullptr && main->m_hWnd != nullptr && ::IsWindow(main->m_hWnd)) {
    int others = 0;
    // The closing window can still be among the client's children, so it is left out by handle.
    // Closing one of two windows gives 1 and changes nothing; closing the last gives 0 and brings
    // the idle set back.
    for (HWND child : MDIChildren(main->m_hWndMDIClient))
      if (child != m_hWnd) ++others;
    if (others == 0) main->RelabelIdleMenu();
  }
}

void CChildFrame::OnSelectDevice() {
  CSelectPlotterDlg dialog(this);
  dialog.DoModal();
}

}  // namespace lorn
