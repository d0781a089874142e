/*
 * Builds the import program's main window with its bars, and labels and switches its two menus.
 * Two tables pair menu items with text numbers; Relabel writes the labels and records the prompt
 * numbers in m_prompts. OnCreate records the same prompts earlier, because the tool bar may need a
 * command's tip before a menu is relabelled. The frame keeps both menu handles, of which one at a
 * time is attached to the window, and OnDestroy frees the other. The remaining handlers serve the
 * options, the hand-over, a second window and the showing of the bars.
 */
#include "programs/vekconv/MainFrame.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "base/SysAttr.h"
#include "convert/DxfOptionDialogs.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/App.h"
#include "platform/ui/Doc.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "platform/ui/ToolBar.h"
#include "programs/vekconv/HandOverToStudio.h"
#include "programs/vekconv/MivoDoc.h"
#include "programs/vekconv/VekconvText.h"

namespace vekconv {

IMPLEMENT_DYNCREATE(CMainFrame, CShellMainFrame)

namespace {

// Splits the two meanings of a row's item: 3 is the fourth top-level popup, while 32771 is a
// command id.
constexpr UINT kPopupLimit = 16;
constexpr UINT kCapsPane = 0xE700, kNumPane = 0xE701, kScrollPane = 0xE702;
constexpr UINT kToolBarCommand = 59392;
constexpr UINT kStatusBarCommand = 59393;

// Popup rows depend on the menu's layout: text 57112 belongs to position 2 here but to position 3
// in the document menu, which has one more popup before it.
constexpr CMainFrame::LabelRow kMainLabels[] = {
    {0, 57100, 0},          {kCommandImport, 59100, 59101}, {kCommandImportDxf, 59122, 0},
    {kCommandRecentFile, 59124, 0}, {kCommandExport, 59121, 0},
    {ID_APP_EXIT, 57105, 57106}, {1, 57107, 0},          {kToolBarCommand, 57108, 57109},
    {kStatusBarCommand, 57110, 57111}, {kCommandOptions, 59102, 59103}, {2, 57112, 0},
    {ID_APP_ABOUT, 57113, 57114},
};

// Both tables write into the same m_prompts. A command with a prompt in both has the same number
// in each, so the order of relabelling does not matter; a changed prompt has to be changed in
// both.
constexpr CMainFrame::LabelRow kDocumentLabels[] = {
    {0, 57100, 0},
    {kCommandImport, 59100, 59101},
    {kCommandImportDxf, 59122, 0},
    {kCommandRecentFile, 59124, 0},
    {kCommandExport, 59104, 59105},
    {kCommandReturnToStudio, 59106, 59107},
    {ID_APP_EXIT, 57105, 57106},
    {1, 57107, 0},
    {kToolBarCommand, 57108, 57109},
    {kStatusBarCommand, 57110, 57111},
    {32774, 57119, 57120},
    {32775, 57121, 57122},
    {32776, 57123, 57124},
    {32771, 57125, 57126},
    {32777, 59108, 59109},
    {32778, 59110, 59111},
    {kCommandOptions, 59102, 59103},
    {2, 59112, 0},
    {ID_WINDOW_NEW, 59113, 59114},
    {ID_WINDOW_CASCADE, 59115, 59116},
    {ID_WINDOW_TILE_HORZ, 59117, 59118},
    {ID_WINDOW_ARRANGE, 59119, 59120},
    {3, 57112, 0},
    {ID_APP_ABOUT, 57113, 57114},
};

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CShellMainFrame)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_COMMAND(kCommandOptions, OnOptions)
  ON_COMMAND(kCommandReturnToStudio, OnReturnToStudio)
  ON_COMMAND(ID_WINDOW_NEW, OnWindowNew)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, OnUpdateWindowNew)
  ON_COMMAND_EX(kToolBarCommand, OnBarCheck)
  ON_COMMAND_EX(kStatusBarCommand, OnBarCheck)
  ON_UPDATE_COMMAND_UI(kToolBarCommand, OnUpdateBarMenu)
  ON_UPDATE_COMMAND_UI(kStatusBarCommand, OnUpdateBarMenu)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() {
  // The element filter of the import views: module 0 with its own mask.
  int16_t* words = g_sysAttr.m_words;
  // These words and the mask are shared by the whole program. They are set when the frame object
  // is made, which CreateMainWindow does before the command line can open a view. Word 48 is left
  // as it was.
  words[24] = 0;
  for (int i = 25; i <= 29; ++i) words[i] = 0;
  for (int i = 30; i <= 37; ++i) words[i] = 1;
  words[38] = 0;
  for (int i = 39; i <= 45; ++i) words[i] = 1;
  words[46] = words[47] = words[49] = 0;
  g_elementFilter.SetMask(0x001FDFE0);
}

CMainFrame::~CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
  if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
  // Every relabelled command is known before a button asks for its text.
  for (const auto* table : {&kMainLabels[0], &kDocumentLabels[0]}) {
    // The loop variable points to a table's first row and no longer knows the length, so the
    // address tells which table's size applies.
    const size_t count = table == &kMainLabels[0] ? std::size(kMainLabels) : std::size(kDocumentLabels);
    for (size_t i = 0; i < count; ++i)
      if (table[i].item >= kPopupLimit && table[i].prompt != 0) m_prompts[table[i].item] = static_cast<UINT>(table[i].prompt);
  }
  const DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
  // A result of -1 makes the creation of the window fail, and with it LoadFrame.
  if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, style, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
      !m_toolBar.LoadBar(kToolBar, kToolBarBitmap))
    return -1;
  m_toolBar.SetStripGripper(true);
  // Without the bitmap in the program folder the buttons carry their tips as names.
  if (m_toolBar.Images().GetImageCount() == 0) {
    // GetCommandTip can answer here because the prompts were recorded above. A button without a
    // tip gets no text.
    for (int i = 0; i < m_toolBar.GetCount(); ++i) {
      CString tip;
      if (GetCommandTip(m_toolBar.GetItemID(i), tip)) m_toolBar.SetButtonText(i, tip);
    }
  }
  if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, AFX_IDW_STATUS_BAR)) return -1;
  // The count passed to SetIndicators must follow the length of this array.
  const UINT panes[] = {ID_SEPARATOR, kCapsPane, kNumPane, kScrollPane};
  m_statusBar.SetIndicators(panes, 4);
  // The bar and the frame must both allow docking before the bar is docked.
  m_toolBar.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_toolBar, AFX_IDW_DOCKBAR_TOP);
  // This menu belongs to no window until ShowDocumentMenu attaches it, so the frame has to keep
  // the handle and free it.
  m_documentMenu = ::LoadMenu(nullptr, kDocumentMenu);
  return 0;
}

void CMainFrame::OnDestroy() {
  // The menu the frame does not show is ours to free.
  HMENU shown = ::GetMenu(m_hWnd);
  // Windows destroys the attached menu together with the window. While the document menu is shown,
  // for example, only the main menu is destroyed here; freeing the shown one too would free it
  // twice.
  for (HMENU m : {m_mainMenu, m_documentMenu})
    if (m != nullptr && m != shown) ::DestroyMenu(m);
  m_mainMenu = m_documentMenu = nullptr;
  CMDIFrameWnd::OnDestroy();
}

void CMainFrame::Relabel(CMenu* menu, const LabelRow* rows, size_t count) {
  if (menu == nullptr) return;
  for (size_t i = 0; i < count; ++i) {
    const LabelRow& row = rows[i];
    const CString text = Text(row.text);
    if (row.item < kPopupLimit) {
      // The popup's handle is passed back along with the new text, so the item goes on opening the
      // same submenu. A position without a submenu is skipped.
      HMENU sub = ::GetSubMenu(menu->m_hMenu, static_cast<int>(row.item));
      if (sub != nullptr)
        menu->ModifyMenu(row.item, MF_BYPOSITION | MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), text);
      continue;
    }
    // The id appears twice: first to find the item, then as the id the item keeps.
    menu->ModifyMenu(row.item, MF_BYCOMMAND | MF_STRING, row.item, text);
    if (row.prompt != 0) m_prompts[row.item] = static_cast<UINT>(row.prompt);
  }
}

void CMainFrame::RelabelMainMenu(CMenu* menu) { Relabel(menu, kMainLabels, std::size(kMainLabels)); }
void CMainFrame::RelabelDocumentMenu(CMenu* menu) { Relabel(menu, kDocumentLabels, std::size(kDocumentLabels)); }

HMENU CMainFrame::GetMainMenu() {
  // The first call keeps whatever menu is attached at that moment, so it has to come while the
  // frame still shows its own.
  if (m_mainMenu == nullptr && m_hWnd != nullptr) m_mainMenu = ::GetMenu(m_hWnd);
  return m_mainMenu;
}

void CMainFrame::ShowDocumentMenu(bool documents) {
  // Called for its effect: the main menu's handle must be stored before SetMenu replaces it, or
  // there would be no way back to it.
  GetMainMenu();
  HMENU menu = documents ? m_documentMenu : m_mainMenu;
  // Setting is skipped when the wanted menu is already shown, and a menu that failed to load
  // leaves the present one in place.
  if (menu != nullptr && ::GetMenu(m_hWnd) != menu) ::SetMenu(m_hWnd, menu);
  DrawMenuBar();
}

CString CMainFrame::PromptText(int number) const { return Text(number); }

void CMainFrame::OnOptions() {
  CFileOptionDlg dialog(this);
  dialog.DoModal();
}

void CMainFrame::OnReturnToStudio() { HandOverToStudio(*this); }

void CMainFrame::OnWindowNew() {
  // The second window shows the same document as the active one. Without an active window, a
  // document or its template, nothing happens.
  CMDIChildWnd* active = MDIGetActive();
  CDocument* doc = active != nullptr ? active->GetActiveDocument() : nullptr;
  CDocTemplate* t = doc != nullptr ? doc->GetDocTemplate() : nullptr;
  if (t == nullptr) return;
  CFrameWnd* frame = t->CreateNewFrame(doc, active);
  if (frame != nullptr) t->InitialUpdateFrame(frame, doc);
}

void CMainFrame::OnUpdateWindowNew(CCmdUI* ui) { ui->Enable(MDIGetActive() != nullptr); }

BOOL CMainFrame::OnBarCheck(UINT id) {
  // Both bar commands arrive here, and an id other than the tool bar's means the status bar. FALSE
  // lets the command travel on to other handlers.
  CControlBar* bar = GetControlBar(id == kToolBarCommand ? AFX_IDW_TOOLBAR : AFX_IDW_STATUS_BAR);
  if (bar == nullptr) return FALSE;
  ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
  return TRUE;
}

void CMainFrame::OnUpdateBarMenu(CCmdUI* ui) {
  CControlBar* bar = GetControlBar(ui->m_nID == kToolBarCommand ? AFX_IDW_TOOLBAR : AFX_IDW_STATUS_BAR);
  ui->SetCheck(bar != nullptr && (bar->GetStyle() & WS_VISIBLE) != 0 ? 1 : 0);
}

void CMainFrame::OnAppAbout() { AfxMessageBox(Text(57113) + " Vekconv", MB_OK | MB_ICONINFORMATION); }

}  // namespace vekconv
