#include "shell/ShellApp.h"

#include "base/CommandTable.h"
#include "base/StartUp.h"
#include "draw/LineStyleSet.h"
#include "geometry/GeometryEngine.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/ui/Instance.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Wnd.h"
#include "shell/ProgramMain.h"
#include "shell/SystemFont.h"

IMPLEMENT_DYNAMIC(CShellApp, CWinApp)

CShellApp::CShellApp(const char* appName) : CWinApp(appName) {}
CShellApp::~CShellApp() = default;

BOOL CShellApp::InitInstance() {
  const StartUpSteps steps = Steps();
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&m_graphicsToken, &input, nullptr);

  char folder[kPathBufferSize] = {};
  if (!TakeProgramFolder(m_programFolder, folder)) return FALSE;
  m_folder = folder;
  const std::string ini = m_folder + "/Attribute.ini";
  m_sysFont = ReadSystemFont(ini.c_str());
  MakeSystemFont(m_sysFont);
  ReadSettings(ini.c_str());

  // One copy of each program per user: two would overwrite each other's settings and
  // carry-over at exit. A first copy still starting has no tagged window yet, so the
  // second keeps asking for a while, then ends either way.
  if (!m_instance.Claim(steps.instanceName, m_waitForFirstMs)) return FALSE;
  StartProcessLink();

  if (steps.sharedServices) {
    if (!VkStartUp(folder)) return FALSE;
    m_started = true;
    g_geometry.PoolMark(0);
    g_lineStyles.LoadSystemLineStyles();
  }
  LoadOwnResources(folder);
  m_ownResources = true;
  if (!PrepareProgram(folder)) return FALSE;

  SetRegistryKey(steps.registryKey);
  if (steps.recentFiles > 0) LoadStdProfileSettings(static_cast<UINT>(steps.recentFiles));

  if (!CreateMainWindow() || m_pMainWnd == nullptr) return FALSE;
  m_instance.MarkMainWindow(m_pMainWnd->m_hWnd, m_instanceTag);
  AfterStartUp();
  return TRUE;
}

int CShellApp::ExitInstance() {
  Gdiplus::GdiplusShutdown(m_graphicsToken);
  ReleaseProgram();
  if (m_started) {
    VkShutDown();  // writes the system attribute block back
    g_commandTable.Free();
    g_geometry.PoolMark(-1);
    g_lineStyles.Unload();
    m_started = false;
  }
  AfxSetTextSource(nullptr);
  if (m_ownResources) {
    FreeOwnResources();
    m_ownResources = false;
  }
  // The frame took its property off when it went (WM_DESTROY); a frame still there
  // loses it here.
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_instance.UnmarkMainWindow(m_pMainWnd->m_hWnd);
  StopProcessLink();
  m_instance.Release();
  return CWinApp::ExitInstance();
}
