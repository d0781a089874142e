#include "programs/pexa/PexaApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/CommandTable.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/StartUp.h"
#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "devices/DevManager.h"
#include "devices/RawPrint.h"
#include "draw/LineStyleSet.h"
#include "geometry/GeometryEngine.h"
#include "marker/MarkerFile.h"
#include "markerfiles/TempLayerFiles.h"
#include "markertools/CmdMarkPart.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "markerviews/MarkerWorkspace.h"
#include "markerviews/PexaDoc.h"
#include "markerviews/PexaView.h"
#include "platform/sys/Profile.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Instance.h"
#include "programs/pexa/AboutDlg.h"
#include "programs/pexa/MainFrame.h"
#include "shell/SystemFont.h"

IMPLEMENT_DYNAMIC(CPexaApp, CShellApp)

BEGIN_MESSAGE_MAP(CPexaApp, CShellApp)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {

// The tools the main view's stack starts by itself.
markertools::CMarkToolMaker g_toolMaker;

constexpr uint32_t kWhite = 0xFFFFFF;
// A ".par" file of six 16-bit words in the Par folder: read, or made with zeros.
bool ReadOrMakeSixWords(const char* name, int16_t words[6]) {
  char path[kPathBufferSize];
  BuildFilePath(name, g_folders.Path(CDataFolders::kPar), ".par", path);
  if (ReadWriteParFile(1, path, nullptr, 0, nullptr, 0, 0, words, 6) == 0) return true;
  for (int i = 0; i < 6; ++i) words[i] = 0;
  ReadWriteParFile(2, path, nullptr, 0, nullptr, 0, 0, words, 6);
  return false;
}

}  // namespace

PexaDisplaySettings ReadPexaDisplaySettings(const char* ini) {
  PexaDisplaySettings s;
  char value[256] = {};
  GetPrivateProfileString("Unit", "Type", "", value, sizeof value, ini);
  const CString type = value;
  if (type.CompareNoCase("MM") == 0) s.unit = 0;
  else if (type.CompareNoCase("CM") == 0) s.unit = 1;
  else if (type.CompareNoCase("Inch") == 0) s.unit = 3;
  else if (type.CompareNoCase("Jog") == 0) s.unit = 2;
  else s.unit = 1;
  GetPrivateProfileString("Unit", "Precision", "", value, sizeof value, ini);
  s.resolution = value[0] == '\0' ? 1000 : std::atoi(value);
  GetPrivateProfileString("Line", "BackColor", "", value, sizeof value, ini);
  s.filterBackground = std::strcmp(value, "0") == 0 ? kWhite : 0;
  return s;
}

CPexaApp::CPexaApp() : CShellApp("Pexa") {}
CPexaApp::~CPexaApp() = default;

pexa::CMainFrame* CPexaApp::GetMainFrame() const { return dynamic_cast<pexa::CMainFrame*>(m_pMainWnd); }

void CPexaApp::ReadSettings(const char* attributeIni) {
  const PexaDisplaySettings s = ReadPexaDisplaySettings(attributeIni);
  g_unitSetting.SetUnit(static_cast<int16_t>(s.unit));
  g_unitSetting.SetResolution(static_cast<int16_t>(s.resolution));
  g_elementFilter.SetBackColor(s.filterBackground);
}

void CPexaApp::LoadOwnResources(const char* folder) {
  // The program's own resources (menus, bars, templates, cursors, its text table).
  const std::string resources = std::string(folder) + "/" + kResourceFolder;
  AfxSetResourceFolder(resources.c_str());
  LoadMarkerTextTable((resources + "/" + kOwnTextTable).c_str());
  AfxSetTextSource(&MarkerTextSource);
}

void CPexaApp::FreeOwnResources() { FreeMarkerTextTable(); }

bool CPexaApp::PrepareProgram(const char*) {
  // The layer slots left by an earlier run belong to no marker of this one: a recall
  // from them would overwrite unrelated pieces.
  DeleteTempLayerFiles(g_folders.Path(CDataFolders::kPar));
  // The workspace's option files, once the program folder is known.
  GetMarkerWorkspace()->LoadOptions();

  g_devManager.SelectPlotterKind(1);
  // Printer drivers cannot be installed here: the queues are only looked at.
  if (g_devManager.LoadDeviceFile() && !ArePlotterQueuesInstalled(g_devManager))
    std::fprintf(stderr, "pexa: a configured plotter has no print queue\n");

  // Before the main view is made: it builds its tool stack from the maker.
  SetMarkerToolMaker(&g_toolMaker);
  return true;
}

BOOL CPexaApp::CreateMainWindow() {
  auto* document = new CSingleDocTemplate(kResource, RUNTIME_CLASS(CPexaDoc), &pexa::CMainFrame::classCMainFrame,
                                          RUNTIME_CLASS(CPexaView));
  document->m_strDocStrings = "Pexa\n\nPexa\n\n\nPexa.Document\nPexa Document";
  AddDocTemplate(document);

  CCommandLineInfo info;
  ParseCommandLine(info);
  if (!ProcessShellCommand(info)) return FALSE;
  // The single document's frame is the main window.
  if (m_pMainWnd == nullptr) {
    CDocument* doc = document->GetDocument(0);
    if (doc != nullptr && !doc->Views().empty()) m_pMainWnd = doc->Views().front()->GetParentFrame();
  }
  if (m_pMainWnd == nullptr) return FALSE;

  m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
  RestoreMarkerAndPanels();
  m_pMainWnd->UpdateWindow();
  return TRUE;
}

namespace {
constexpr int kTextCarryOverSetAside = 40776;  // the last marker could not be read
}  // namespace

void CPexaApp::RestoreMarkerAndPanels() {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  char carryOver[kPathBufferSize] = {};
  CMarkerWorkspace::GetCarryOverPath(carryOver);
  std::error_code ec;
  const bool hadCarryOver = carryOver[0] != '\0' && std::filesystem::exists(carryOver, ec);
  ws->RestoreLastMarker();
  // A carry-over that did not load was set aside: the status bar says so and where.
  const std::string aside = std::string(carryOver) + CMarkerWorkspace::kBadSuffix;
  if (hadCarryOver && !std::filesystem::exists(carryOver, ec) && std::filesystem::exists(aside, ec)) {
    CString text;
    text.Format(MarkerText(kTextCarryOverSetAside).GetString(), aside.c_str());
    ws->SetStatusText(text.GetString(), 0, 0);
  }
  pexa::CMainFrame* frame = GetMainFrame();
  if (frame == nullptr) return;
  frame->ArrangeClientArea();
  if (CPexaView* view = frame->GetMainView()) view->FitToExtent();
  int16_t words[6] = {};
  if (ReadOrMakeSixWords(CMarkerInfoPanel::kSettingsFile, words) && words[CMarkerInfoPanel::kWordShown] == 1) {
    frame->m_infoPanel.ShowWindow(SW_SHOWNORMAL);
    GetMarkerWorkspace()->UpdateInfoPanel();
  }
  const int styles = GetMarkerFile()->GetStyleCount();
  if (ReadOrMakeSixWords(CMarkerWorkspace::kFileSetFile, words) && styles > 1 && words[4] == 1)
    frame->m_fileQuickBar.ShowWindow(SW_SHOWNORMAL);
}

void CPexaApp::OnAppExit() {
  // Closing the frame saves the bar layout and the carry-over on its way.
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->PostMessage(WM_CLOSE, 0, 0);
}

void CPexaApp::OnAppAbout() {
  CPexaAboutDlg about(m_pMainWnd);
  about.DoModal();
}
