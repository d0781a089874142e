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
#include "platform/gdi/GdiPlus.h"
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

CFont g_systemFont;
const UINT g_importReturnMessage = RegisterWindowMessage(kImportReturnName);

IMPLEMENT_DYNAMIC(CMivoApp, CWinApp)

BEGIN_MESSAGE_MAP(CMivoApp, CWinApp)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(vekconv::kCommandImport, OnFileImport)
  ON_COMMAND(vekconv::kCommandImportDxf, OnImportDxf)
  ON_COMMAND_RANGE(vekconv::kCommandRecentFile, vekconv::kCommandRecentFile + kRecentFiles - 1, OnOpenRecentFile)
  ON_UPDATE_COMMAND_UI(vekconv::kCommandRecentFile, OnUpdateRecentFileMenu)
  ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {

std::uintptr_t g_gdiplusToken = 0;
constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

CMivoApp::CMivoApp() : CWinApp("Vekconv") {}
CMivoApp::~CMivoApp() = default;

vekconv::CMainFrame* CMivoApp::GetMainFrame() const { return dynamic_cast<vekconv::CMainFrame*>(m_pMainWnd); }

uint32_t CMivoApp::BackColorOf(const char* value) {
  // Only a number other than 0 makes the views dark.
  char* end = nullptr;
  const long number = value != nullptr ? std::strtol(value, &end, 10) : 0;
  if (value == nullptr || end == value) return kWhite;
  return number == 0 ? kWhite : 0;
}

void CMivoApp::LoadInterfaceSettings(const char* attributeIni) {
  char value[64] = {};
  GetPrivateProfileString("Line", "BackColor", "", value, sizeof value, attributeIni);
  g_elementFilter.SetBackColor(BackColorOf(value));
  LOGFONT font{};
  uint8_t stored[kLogFontBytes] = {};
  if (GetPrivateProfileStruct("Font", "SysFont", stored, sizeof stored, attributeIni)) {
    font = LogFontFromBytes(stored);
  } else if (auto* desktop = CFont::FromHandle(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)))) {
    desktop->GetLogFont(&font);
  }
  g_systemFont.DeleteObject();
  g_systemFont.CreateFontIndirect(&font);
}

BOOL CMivoApp::InitInstance() {
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&g_gdiplusToken, &input, nullptr);

  char folder[kPathBufferSize] = {};
  if (!TakeProgramFolder(m_programFolder, folder)) return FALSE;
  LoadInterfaceSettings((std::string(folder) + "/Attribute.ini").c_str());

  // One import program per user. A first copy still starting has no tagged window
  // yet: the second keeps asking for a while, then ends either way.
  if (!m_instance.Claim(kInstanceName, m_waitForFirstMs)) return FALSE;
  StartProcessLink();

  if (!VkStartUp(folder)) return FALSE;
  m_started = true;
  g_geometry.PoolMark(0);
  g_lineStyles.LoadSystemLineStyles();
  const std::string resources = std::string(folder) + "/" + kResourceFolder;
  AfxSetResourceFolder(resources.c_str());
  LoadOwnTexts((resources + "/" + kOwnTextTable).c_str());
  AfxSetTextSource(&OwnTextSource);
  CSizeTabStrip::SetSystemFont(&g_systemFont);

  SetRegistryKey("Local AppWizard-Generated Applications");
  m_template = new CMultiDocTemplate(kTemplateResource, RUNTIME_CLASS(CMivoDoc), &vekconv::CChildFrame::classCChildFrame,
                                     RUNTIME_CLASS(CMivoView));
  m_template->m_strDocStrings = "\nVekconv\nVekconv\n\n\nVekconv.Document\nVekconv Document";
  AddDocTemplate(m_template);

  auto* frame = new vekconv::CMainFrame;
  if (!frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
    delete frame;
    return FALSE;
  }
  m_pMainWnd = frame;
  frame->m_strTitle = "Vekconv";
  frame->RelabelMainMenu(CMenu::FromHandle(frame->GetMainMenu()));
  frame->RelabelDocumentMenu(CMenu::FromHandle(frame->GetDocumentMenu()));
  // The recent files' place holder keeps its text for an empty list.
  CMenu::FromHandle(frame->GetMainMenu())->GetMenuString(vekconv::kCommandRecentFile, m_recentPlaceholder, MF_BYCOMMAND);

  m_recentFiles = std::make_unique<CRecentFileList>("My Recent File List", "MyFile%d", kRecentFiles);
  m_recentFiles->ReadList();

  CCommandLineInfo info;
  ParseCommandLine(info);
  if (!ProcessShellCommand(info)) return FALSE;

  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->UpdateWindow();
  m_instance.MarkMainWindow(frame->m_hWnd, m_instanceTag);
  return TRUE;
}

int CMivoApp::ExitInstance() {
  Gdiplus::GdiplusShutdown(g_gdiplusToken);
  if (m_started) {
    VkShutDown();
    g_commandTable.Free();
    g_geometry.PoolMark(-1);
    g_lineStyles.Unload();
    AfxSetTextSource(nullptr);
    FreeOwnTexts();
    CSizeTabStrip::SetSystemFont(nullptr);
    m_started = false;
  }
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_instance.UnmarkMainWindow(m_pMainWnd->m_hWnd);
  if (m_recentFiles != nullptr) {
    m_recentFiles->WriteList();
    m_recentFiles.reset();
  }
  m_instance.Release();
  return CWinApp::ExitInstance();
}

void CMivoApp::OnAppExit() {
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->PostMessage(WM_CLOSE, 0, 0);
}

// ---- the recent files

CString CMivoApp::RecentEntryText(int index, const CString& path) {
  CString shown = path;
  if (shown.GetLength() > kRecentShownChars) shown = "..." + shown.Right(kRecentShownChars - 3);
  CString text;
  text.Format("&%d %s", index + 1, shown.GetString());
  return text;
}

void CMivoApp::OnUpdateRecentFileMenu(CCmdUI* ui) {
  auto* item = dynamic_cast<CMenuCmdUI*>(ui);
  const int count = m_recentFiles != nullptr ? m_recentFiles->Count() : 0;
  if (item == nullptr || item->m_pMenu == nullptr) {
    ui->Enable(count > 0);
    return;
  }
  CMenu* menu = item->m_pMenu;
  for (UINT id = vekconv::kCommandRecentFile; id < vekconv::kCommandRecentFile + kRecentFiles; ++id)
    while (menu->RemoveMenu(id, MF_BYCOMMAND)) {
    }
  const UINT at = item->m_nIndex;
  if (count == 0) {
    menu->InsertMenu(at, MF_BYPOSITION | MF_STRING | MF_GRAYED, vekconv::kCommandRecentFile, m_recentPlaceholder);
  } else {
    for (int i = 0; i < count; ++i)
      menu->InsertMenu(at + static_cast<UINT>(i), MF_BYPOSITION | MF_STRING, vekconv::kCommandRecentFile + static_cast<UINT>(i),
                       RecentEntryText(i, (*m_recentFiles)[i]));
  }
  // The walk over the menu goes on after the entries.
  item->m_nIndex = at + static_cast<UINT>(count > 0 ? count - 1 : 0);
  item->m_nIndexMax = menu->GetMenuItemCount();
  item->m_bEnableChanged = TRUE;
}
