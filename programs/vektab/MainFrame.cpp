/*
 * Runs the main window around two sets of controls, one for an empty program and one for an open
 * document. OnCreate makes both tool bars, the status bar, the information panel and the document
 * menu at once; later calls only show, hide or swap them. ShowDocumentBars records which state
 * holds, and the bar commands act on the tool bar of that state. Labels and prompts come from two
 * tables that Relabel applies to a menu. The main menu's handle has to be remembered before the
 * document menu takes its place on the window.
 */
#include "programs/vektab/MainFrame.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/Folders.h"
#include "base/SysAttr.h"
#include "devices/DigitizerPages.h"
#include "digitizer/DigiHandOver.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/App.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Doc.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/ToolBar.h"
#include "shell/ProgramTexts.h"
#include "shell/SizeTabStrip.h"

namespace vektab {

IMPLEMENT_DYNCREATE(CMainFrame, CShellMainFrame)

namespace {

// Divides the two kinds of label row: a smaller item is a popup's position, a larger one a
// command. The lowest command in the tables is 27001, so the ranges do not meet.
constexpr UINT kPopupLimit = 16;
constexpr UINT kCapsPane = 0xE700, kNumPane = 0xE701, kScrollPane = 0xE702;

}  // namespace

// clang-format off
const CMainFrame::LabelRow CMainFrame::kMainLabels[] = {
    {0, 57100, 0},
    {57600, 57101, 57102},
    {57601, 57103, 57104},
    {57665, 57105, 57106},
    {1, 57107, 0},
    {59392, 57108, 57109},
    {59393, 57110, 57111},
    {2, 57112, 0},
    {57664, 57113, 57114},
};
// Counted here, where the array's length is known; the header declares the tables without a bound.
const size_t CMainFrame::kMainLabelCount = std::size(kMainLabels);

const CMainFrame::LabelRow CMainFrame::kDocumentLabels[] = {
    {0, 57100, 0},
    {57600, 57101, 57102},
    {57601, 57103, 57104},
    {57603, 57115, 57116},
    {32814, 57117, 57118},
    {57665, 57105, 57106},
    {1, 57107, 0},
    {57643, 1052, 1052},
    {57644, 1053, 1053},
    {27001, 57119, 57120},
    {27005, 57121, 57122},
    {27002, 57123, 57124},
    {27003, 57125, 57126},
    {32786, 57127, 57128},
    {kCommandReturnToStudio, 57145, 0},
    {2, 57129, 0},
    {32781, 56006, 57130},
    {32782, 56011, 57131},
    {32783, 56014, 57132},
    {32787, 56017, 57133},
    {3, 57134, 0},
    {32784, 57135, 57136},
    {32797, 57137, 57138},
    {32799, 57139, 57140},
    {32805, 57141, 57142},
    {32806, 57143, 57144},
    {4, 57112, 0},
    {57664, 57113, 57114},
};
const size_t CMainFrame::kDocumentLabelCount = std::size(kDocumentLabels);
// clang-format on

BEGIN_MESSAGE_MAP(CMainFrame, CShellMainFrame)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_COMMAND(kCommandInputInformation, OnInputInformation)
  ON_UPDATE_COMMAND_UI(kCommandInputInformation, OnUpdateInputInformation)
  ON_COMMAND(kCommandDigitizerSetting, OnDigitizerSetting)
  ON_UPDATE_COMMAND_UI(kCommandDigitizerSetting, OnUpdateDigitizerSetting)
  ON_COMMAND(kCommandReturnToStudio, OnReturnToStudio)
  ON_COMMAND_EX(kToolBarId, OnBarCheck)
  ON_COMMAND_EX(kStatusBarId, OnBarCheck)
  ON_UPDATE_COMMAND_UI(kToolBarId, OnUpdateBarMenu)
  ON_UPDATE_COMMAND_UI(kStatusBarId, OnUpdateBarMenu)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

namespace {

// The panel reads the drawing background as the program and its view do.
std::string AttributeIni() { return std::string(g_folders.Path(CDataFolders::kProgram)) + "/Attribute.ini"; }

}  // namespace

// The path string is a temporary that ends with the initialiser of m_infoDialog. g_folders must
// already know the program folder when the frame is constructed.
CMainFrame::CMainFrame() : m_infoDialog(AttributeIni().c_str()) {
  // The pattern drawing's module word and its three display switches start at 0;
  // module 0's filter shows what the digitizer draws.
  int16_t* words = g_sysAttr.m_words;
  words[24] = 0;
  words[25] = words[26] = words[27] = 0;
  g_elementFilter.SetMask(kFilterMask);
}

CMainFrame::~CMainFrame() = default;

// Returning -1 makes the window's creation fail, and with it LoadFrame in CreateMainWindow. The
// bars start in the state without a document, matching m_documentOpen's initial false.
int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
  // Tool bar B's buttons ask for tips before the document menu is relabelled.
  for (size_t i = 0; i < kDocumentLabelCount; ++i)
    if (kDocumentLabels[i].item >= kPopupLimit && kDocumentLabels[i].prompt != 0)
      m_prompts[kDocumentLabels[i].item] = static_cast<UINT>(kDocumentLabels[i].prompt);
  const DWORD barStyle = WS_CHILD | WS_VISIBLE | CBRS_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_FLYBY |
                         CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC;
  if (!m_barA.CreateEx(this, 0, barStyle, CRect(0, 0, 0, 0), kToolBarId) || !m_barA.LoadToolBar(kBarA, kBarABitmap))
    return -1;
  // Both tool bars carry the same id on purpose: one menu command and one update handler serve
  // whichever of them ShownBar() names.
  if (!m_barB.CreateEx(this, 0, barStyle, CRect(0, 0, 0, 0), kToolBarId) || !m_barB.LoadToolBar(kBarB, kBarBBitmap))
    return -1;
  m_barB.CreateSizeCombo();
  if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM | CBRS_BORDER_TOP, kStatusBarId)) return -1;
  // The separator comes first and is the stretching pane for messages. The count passed below must
  // stay equal to the length of this array.
  const UINT panes[] = {ID_SEPARATOR, kCapsPane, kNumPane, kScrollPane};
  m_statusBar.SetIndicators(panes, 4);
  m_barA.EnableDocking(CBRS_ALIGN_ANY);
  m_barB.EnableDocking(CBRS_ALIGN_ANY);
  // The frame's docking has to be enabled before the first DockControlBar, since this creates the
  // dock bars that the tool bars and the panel are placed in.
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_barA, AFX_IDW_DOCKBAR_TOP);
  DockControlBar(&m_barB, AFX_IDW_DOCKBAR_TOP);
  ShowControlBar(&m_barB, FALSE, FALSE);

  // The information panel: dialog 130 in a dockable bar, hidden until a document opens.
  const CString title = OwnText(kTextInfoTitle);
  // The bar alone is not enough: creation also fails when the dialog inside it has no window,
  // because the prompts are shown there.
  if (!m_infoBar.Create(this, &m_infoDialog, title, kInfoDialog, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT) ||
      m_infoDialog.GetSafeHwnd() == nullptr)
    return -1;
  m_infoBar.SetDlgCtrlID(kInfoBarId);
  m_infoDialog.ShowWindow(SW_SHOW);
  m_infoBar.SetBarStyle(m_infoBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  m_infoBar.EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_infoBar, AFX_IDW_DOCKBAR_TOP);
  ShowControlBar(&m_infoBar, FALSE, FALSE);
  // Loaded but not yet put on the window, so the frame owns it until OnDestroy. If loading fails
  // the handle is null and RelabelDocumentMenu returns 0, leaving the main menu in place.
  m_documentMenu = ::LoadMenu(nullptr, kDocumentMenu);
  return 0;
}

// Windows destroys the menu attached to a window together with that window, so only the detached
// one is destroyed here. With a document open that is the main menu, otherwise the document menu.
// A main menu that was never fetched is null and is skipped.
void CMainFrame::OnDestroy() {
  HMENU shown = ::GetMenu(m_hWnd);
  for (HMENU m : {m_mainMenu, m_documentMenu})
    if (m != nullptr && m != shown) ::DestroyMenu(m);
  m_mainMenu = m_documentMenu = nullptr;
  CMDIFrameWnd::OnDestroy();
}

// ---- menus

void CMainFrame::Relabel(CMenu* menu, const LabelRow* rows, size_t count) {
  // Applies the rows in order. For {57600, 57101, 57102}, command 57600 gets text 57101 as its
  // label and 57102 as its prompt number; for {1, 57107, 0}, the second top-level popup gets text
  // 57107.
  if (menu == nullptr) return;
  for (size_t i = 0; i < count; ++i) {
    const LabelRow& row = rows[i];
    const CString text = OwnText(row.text);
    if (row.item < kPopupLimit) {
      HMENU sub = ::GetSubMenu(menu->m_hMenu, static_cast<int>(row.item));
      // The popup's own handle is passed back in with MF_POPUP; without it the entry would become
      // a plain item that opens nothing.
      if (sub != nullptr)
        menu->ModifyMenu(row.item, MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), text);
      continue;
    }
    // An item the menu lacks (32805) keeps its prompt for its button.
    menu->ModifyMenu(row.item, MF_BYCOMMAND | MF_STRING, row.item, text);
    // A prompt of 0 leaves the map untouched, so the row of kCommandReturnToStudio sets a label
    // but no prompt.
    if (row.prompt != 0) m_prompts[row.item] = static_cast<UINT>(row.prompt);
  }
}

// Takes whatever menu the window has at the first call and keeps that handle. The first call must
// therefore come while the main menu is still attached, or the document menu would be remembered
// in its place.
HMENU CMainFrame::GetMainMenu() {
  if (m_mainMenu == nullptr && m_hWnd != nullptr) m_mainMenu = ::GetMenu(m_hWnd);
  return m_mainMenu;
}

void CMainFrame::RelabelMainMenu() { Relabel(CMenu::FromHandle(GetMainMenu()), kMainLabels, kMainLabelCount); }

int CMainFrame::RelabelDocumentMenu() {
  if (m_documentMenu == nullptr) return 0;
  Relabel(CMenu::FromHandle(m_documentMenu), kDocumentLabels, kDocumentLabelCount);
  // Called for its side effect: it stores the main menu's handle before SetMenu replaces it, so
  // ShowDocumentBars(false) can put it back.
  GetMainMenu();
  if (::GetMenu(m_hWnd) != m_documentMenu) ::SetMenu(m_hWnd, m_documentMenu);
  // Needed even when the menu was already attached, because its top-level labels have just been
  // rewritten.
  DrawMenuBar();
  return 1;
}

CString CMainFrame::PromptText(int number) const { return OwnText(number); }

// ---- bars and the information panel

void CMainFrame::ShowDocumentBars(bool documentOpen) {
  // Set first because ShownBar() reads it to choose the bar for the menu commands and their check
  // marks.
  m_documentOpen = documentOpen;
  ShowControlBar(&m_barA, documentOpen ? FALSE : TRUE, FALSE);
  ShowControlBar(&m_barB, documentOpen ? TRUE : FALSE, FALSE);
  if (!documentOpen) {
    ShowControlBar(&m_infoBar, FALSE, FALSE);
    // Only the way back to the main menu is handled here; the document menu is attached by
    // RelabelDocumentMenu. A null handle means that the main menu was never fetched, and then the
    // window keeps the menu it has.
    if (m_mainMenu != nullptr && ::GetMenu(m_hWnd) != m_mainMenu) {
      ::SetMenu(m_hWnd, m_mainMenu);
      DrawMenuBar();
    }
  } else if (!IsInfoPanelVisible()) {
    ShowControlBar(&m_infoBar, TRUE, FALSE);
  }
}

// Tests the bar's own WS_VISIBLE style, and counts a panel that has no window yet as hidden.
bool CMainFrame::IsInfoPanelVisible() const {
  return m_infoBar.GetSafeHwnd() != nullptr && (m_infoBar.GetStyle() & WS_VISIBLE) != 0;
}

// Text given before the dialog has a window is dropped, not kept for later.
void CMainFrame::SetInfoText(const CString& text) {
  if (m_infoDialog.GetSafeHwnd() != nullptr) m_infoDialog.SetInfo(text);
}

CString CMainFrame::GetInfoText() const { return m_infoDialog.GetSafeHwnd() != nullptr ? m_infoDialog.GetInfo() : CString(); }

// The list is filled before the selection is made, since current is an index into the new list.
void CMainFrame::FillSizeBox(const CSizeTabStrip& strip, int current) {
  m_barB.FillSizes(&strip);
  m_barB.SelectSize(current);
}

void CMainFrame::OnInputInformation() { ShowControlBar(&m_infoBar, IsInfoPanelVisible() ? FALSE : TRUE, FALSE); }

void CMainFrame::OnUpdateInputInformation(CCmdUI* ui) { ui->SetCheck(IsInfoPanelVisible() ? 1 : 0); }

void CMainFrame::OnDigitizerSetting() { RunDigitizerSetup(this, SetupVariant::kDigitizerProgram); }

void CMainFrame::OnUpdateDigitizerSetting(CCmdUI* ui) { ui->Enable(TRUE); }

void CMainFrame::OnReturnToStudio() { HandOverToStudio(*this); }

// Returning TRUE tells ON_COMMAND_EX that the command is handled, so it is not routed further.
BOOL CMainFrame::OnBarCheck(UINT id) {
  // The cast gives both branches one pointer type. With a document open, kToolBarId means tool bar
  // B, otherwise A; the other id mapped here is the status bar's.
  CControlBar* bar = id == kToolBarId ? static_cast<CControlBar*>(&ShownBar()) : &m_statusBar;
  ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
  return TRUE;
}

void CMainFrame::OnUpdateBarMenu(CCmdUI* ui) {
  CControlBar* bar = ui->m_nID == kToolBarId ? static_cast<CControlBar*>(&ShownBar()) : &m_statusBar;
  ui->SetCheck(bar->GetSafeHwnd() != nullptr && (bar->GetStyle() & WS_VISIBLE) != 0 ? 1 : 0);
}

// Text 57113 is also the label that both tables give to command 57664, so the message repeats the
// menu item's wording before the name.
void CMainFrame::OnAppAbout() { AfxMessageBox(OwnText(57113) + " Vektab", MB_OK | MB_ICONINFORMATION); }

}  // namespace vektab
