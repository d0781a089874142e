#include "programs/lorn/LornApp.h"

#include <cstdio>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/TextTable.h"
#include "devices/DevManager.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Doc.h"
#include "platform/ui/Instance.h"
#include "platform/ui/Mdi.h"
#include "programs/lorn/AboutDlg.h"
#include "programs/lorn/LornText.h"
#include "programs/lorn/LornView.h"
#include "programs/lorn/MainFrame.h"
#include "programs/lorn/SelectPlotterDlg.h"

IMPLEMENT_DYNAMIC(CLornApp, CShellApp)

BEGIN_MESSAGE_MAP(CLornApp, CShellApp)
  ON_COMMAND(lorn::kSelectDevice, OnSelectDevice)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CLornApp::CLornApp() : CShellApp("Lorn") {}
CLornApp::~CLornApp() = default;

lorn::CMainFrame* CLornApp::GetMainFrame() const { return dynamic_cast<lorn::CMainFrame*>(m_pMainWnd); }

bool CLornApp::ShowsWindowAtStart(const std::vector<CString>& argv, bool trayHost) {
  if (!trayHost) return true;
  return argv.size() == 2 && argv[1] == "vekmain";
}

void CLornApp::LoadOwnResources(const char* folder) {
  g_textTable.Reload();
  AfxSetResourceFolder((CString(folder) + "/" + kResourceFolder).GetString());
  AfxSetTextSource(&LornTextSource);
}

BOOL CLornApp::CreateMainWindow() {
  m_template = new CMultiDocTemplate(kTemplateResource, RUNTIME_CLASS(CLornDoc), &lorn::CChildFrame::classCChildFrame,
                                     RUNTIME_CLASS(CLornView));
  m_template->m_strDocStrings = "\nPlotter\nPlotter\n\n\nLorn.Document\nLorn Document";
  AddDocTemplate(m_template);

  auto* frame = new lorn::CMainFrame;
  if (!frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
    delete frame;
    return FALSE;
  }
  m_pMainWnd = frame;
  frame->RelabelIdleMenu();
  frame->SetWindowText(LornText(lorn::CMainFrame::kTextCaption));

  m_trayHost = frame->HasTrayIcon();
  m_shownAtStart = ShowsWindowAtStart(m_argv, m_trayHost);
  OpenPlotterWindows();
  frame->ShowWindow(m_shownAtStart ? SW_SHOWNORMAL : SW_HIDE);
  frame->UpdateWindow();
  return TRUE;
}

std::vector<CLornView*> CLornApp::PlotterViews() const {
  std::vector<CLornView*> views;
  if (m_template == nullptr) return views;
  for (size_t i = 0; i < m_template->GetDocumentCount(); ++i) {
    CDocument* doc = m_template->GetDocument(i);
    for (CView* v : doc->Views())
      if (auto* lv = dynamic_cast<CLornView*>(v)) views.push_back(lv);
  }
  return views;
}

int CLornApp::OpenPlotterWindows() {
  lorn::CMainFrame* main = GetMainFrame();
  if (main == nullptr || m_template == nullptr) return 0;
  CDevManager devices;
  std::vector<CString> served;
  if (devices.LoadDeviceFile()) served = devices.m_extraPlotterNames;
  auto isServed = [&](const CString& name) {
    for (const CString& s : served)
      if (s.CompareNoCase(name) == 0) return true;
    return false;
  };
  // Windows of plotters no longer served close, so that no two serve one port.
  for (CLornView* view : PlotterViews())
    if (!isServed(view->m_plotterName)) view->GetParentFrame()->DestroyWindow();
  int opened = 0;
  for (const CString& name : served) {
    bool open = false;
    for (CLornView* view : PlotterViews())
      if (view->m_plotterName.CompareNoCase(name) == 0) open = true;
    if (open) continue;
    CDocument* doc = m_template->OpenDocumentFile(nullptr);
    if (doc == nullptr) continue;
    doc->SetTitle(name);
    for (CView* v : doc->Views())
      if (auto* view = dynamic_cast<CLornView*>(v)) {
        view->m_plotterName = name;
        view->RefreshJobList();
        view->StartNextJob();
      }
    main->SetWindowText(LornText(kTextOpening));
    ++opened;
  }
  if (main->CountPlotterWindows() > 0) main->RelabelJobMenu();
  else main->RelabelIdleMenu();
  return opened;
}

void CLornApp::OnSelectDevice() {
  CSelectPlotterDlg dialog(m_pMainWnd);
  if (dialog.DoModal() == IDOK) OpenPlotterWindows();
}

void CLornApp::OnAppAbout() {
  CLornAboutDlg about(m_pMainWnd);
  about.DoModal();
}

void CLornApp::OnAppExit() {
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->PostMessage(WM_CLOSE, 0, 0);
}
