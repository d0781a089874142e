/*
 * Sets up the import program's settings, texts, document template and main window, and keeps the
 * recent-file entries of the menu up to date. The protected methods are the program's own steps in
 * the start and end that CShellApp runs. The texts have to be loaded before CreateMainWindow,
 * which labels the menus from them. The frame comes before the command line is processed, since a
 * document window needs it as a parent.
 */
#include "programs/vekconv/MivoApp.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/CommandTable.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/StartUp.h"
#include "base/SysAttr.h"
#include "draw/LineStyleSet.h"
#include "geometry/GeometryEngine.h"
#include "platform/gdi/LogFont.h"
#include "platform/sys/Profile.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Instance.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "programs/vekconv/ChildFrame.h"
#include "programs/vekconv/MainFrame.h"
#include "programs/vekconv/MivoDoc.h"
#include "programs/vekconv/MivoView.h"
#include "programs/vekconv/VekconvText.h"
#include "shell/HandOver.h"
#include "shell/ProgramMain.h"
#include "shell/SizeTabStrip.h"

// Windows gives every program that registers the same name the same message number, which is how
// two separate programs can agree on it.
const UINT g_importReturnMessage = RegisterWindowMessage(kImportReturnName);

IMPLEMENT_DYNAMIC(CMivoApp, CShellApp)

BEGIN_MESSAGE_MAP(CMivoApp, CShellApp)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(vekconv::kCommandImport, OnFileImport)
  ON_COMMAND(vekconv::kCommandImportDxf, OnImportDxf)
  ON_COMMAND_RANGE(vekconv::kCommandRecentFile, vekconv::kCommandRecentFile + kRecentFiles - 1, OnOpenRecentFile)
  ON_UPDATE_COMMAND_UI(vekconv::kCommandRecentFile, OnUpdateRecentFileMenu)
  ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

CMivoApp::CMivoApp() : CShellApp("Vekconv") {}
CMivoApp::~CMivoApp() = default;

vekconv::CMainFrame* CMivoApp::GetMainFrame() const { return dynamic_cast<vekconv::CMainFrame*>(m_pMainWnd); }

uint32_t CMivoApp::BackColorOf(const char* value) {
  // Only a number other than 0 makes the views dark.
  char* end = nullptr;
  const long number = value != nullptr ? std::strtol(value, &end, 10) : 0;
  // The null test must stand first, because end is set only when strtol has run. "abc" leaves end
  // at the start and gives white, "0" gives white too, and "12x" counts as 12 and gives black.
  if (value == nullptr || end == value) return kWhite;
  return number == 0 ? kWhite : 0;
}

void CMivoApp::LoadInterfaceSettings(const char* attributeIni) {
  char value[64] = {};
  GetPrivateProfileString("Line", "BackColor", "", value, sizeof value, attributeIni);
  g_elementFilter.SetBackColor(BackColorOf(value));
}

void CMivoApp::LoadOwnResources(const char* folder) {
  const std::string resources = std::string(folder) + "/" + kResourceFolder;
  AfxSetResourceFolder(resources.c_str());
  // The table is loaded before OwnTextSource is installed, so a lookup through it finds the texts.
  LoadOwnTexts((resources + "/" + kOwnTextTable).c_str());
  AfxSetTextSource(&OwnTextSource);
  // The tab strip is given the address of the shared font; FreeOwnResources takes it back with a
  // null.
  CSizeTabStrip::SetSystemFont(&g_systemFont);
}

void CMivoApp::FreeOwnResources() {
  FreeOwnTexts();
  CSizeTabStrip::SetSystemFont(nullptr);
}

BOOL CMivoApp::CreateMainWindow() {
  m_template = new CMultiDocTemplate(kTemplateResource, RUNTIME_CLASS(CMivoDoc), &vekconv::CChildFrame::classCChildFrame,
                                     RUNTIME_CLASS(CMivoView));
  // The fields are separated by line breaks in MFC's fixed order. The empty ones (window title,
  // filter name and filter extension) need their breaks, or the later fields would shift.
  m_template->m_strDocStrings = "\nVekconv\nVekconv\n\n\nVekconv.Document\nVekconv Document";
  AddDocTemplate(m_template);

  auto* frame = new vekconv::CMainFrame;
  if (!frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
    delete frame;
    return FALSE;
  }
  m_pMainWnd = frame;
  frame->m_strTitle = "Vekconv";
  // Both menus exist only after LoadFrame, whose OnCreate loads the document menu. The place
  // holder below is read after the relabelling, so it carries the label from the text table.
  frame->RelabelMainMenu(CMenu::FromHandle(frame->GetMainMenu()));
  frame->RelabelDocumentMenu(CMenu::FromHandle(frame->GetDocumentMenu()));
  // The recent files' place holder keeps its text for an empty list.
  CMenu::FromHandle(frame->GetMainMenu())->GetMenuString(vekconv::kCommandRecentFile, m_recentPlaceholder, MF_BYCOMMAND);

  m_recentFiles = std::make_unique<CRecentFileList>("My Recent File List", "MyFile%d", kRecentFiles);
  m_recentFiles->ReadList();

  CCommandLineInfo info;
  ParseCommandLine(info);
  // A command line that cannot be carried out ends the start before the frame is shown.
  if (!ProcessShellCommand(info)) return FALSE;

  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->UpdateWindow();
  return TRUE;
}

void CMivoApp::ReleaseProgram() {
  // The list is missing when the start failed before it was made; otherwise it is written before
  // it is freed.
  if (m_recentFiles != nullptr) {
    m_recentFiles->WriteList();
    m_recentFiles.reset();
  }
}

void CMivoApp::OnAppExit() {
  // The close is posted, not carried out here, so this handler has returned before the window
  // goes.
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->PostMessage(WM_CLOSE, 0, 0);
}

// ---- the recent files

CString CMivoApp::RecentEntryText(int index, const CString& path) {
  CString shown = path;
  // A path of 40 characters becomes "..." and its last 27, 30 in all; one of exactly 30 is shown
  // whole.
  if (shown.GetLength() > kRecentShownChars) shown = "..." + shown.Right(kRecentShownChars - 3);
  CString text;
  // The "&" makes the number the entry's access key, counted from 1 while the index counts from 0.
  text.Format("&%d %s", index + 1, shown.GetString());
  return text;
}

void CMivoApp::OnUpdateRecentFileMenu(CCmdUI* ui) {
  auto* item = dynamic_cast<CMenuCmdUI*>(ui);
  const int count = m_recentFiles != nullptr ? m_recentFiles->Count() : 0;
  // An update that does not come from a menu, such as one for a button, has no entries to rebuild
  // and only sets the enabled state.
  if (item == nullptr || item->m_pMenu == nullptr) {
    ui->Enable(count > 0);
    return;
  }
  CMenu* menu = item->m_pMenu;
  // The entries of the last update are removed first. Each id is removed until none is found, so
  // repeated items go as well.
  for (UINT id = vekconv::kCommandRecentFile; id < vekconv::kCommandRecentFile + kRecentFiles; ++id)
    while (menu->RemoveMenu(id, MF_BYCOMMAND)) {
    }
  const UINT at = item->m_nIndex;
  // The grey place holder takes the first recent-file id, so the next update reaches this handler
  // again and can replace it.
  if (count == 0) {
    menu->InsertMenu(at, MF_BYPOSITION | MF_STRING | MF_GRAYED, vekconv::kCommandRecentFile, m_recentPlaceholder);
  } else {
    for (int i = 0; i < count; ++i)
      menu->InsertMenu(at + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, vekconv::kCommandRecentFile + static_cast<UINT>(i),
                       RecentEntryText(i, (*m_recentFiles)[i]));
  }
  // The walk over the menu goes on after the entries.
  item->m_nIndex = at + static_cast<UINT>(count > 0 ? count - 1 : 0);
  // With three entries from position 5 the index is left on 7 and the walk continues at 8. The
  // count is read again because the menu's length has changed, and the flag tells the framework
  // that the enabled state is already settled.
  item->m_nIndexMax = menu->GetMenuItemCount();
  item->m_bEnableChanged = TRUE;
}
