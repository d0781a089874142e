/*
 * Builds the digitizer's main window and carries one pattern document at a time through it. File
 * New, File Open and a file named on the command line share one course: the earlier document is
 * closed, the template opens another, ShowNewDocument readies the main frame, and then the pattern
 * is built or read, fitted to the view and announced to the document frame with WM_SIZES_CHANGED.
 * The text table must be loaded before CreateMainWindow, which labels the menu from it.
 */
#include "programs/vektab/DigiApp.h"

#include <cstring>
#include <string>

#include "base/CommandTable.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/StartUp.h"
#include "base/SysAttr.h"
#include "digitizer/DigiFrame.h"
#include "digitizer/DigiDoc.h"
#include "digitizer/DigiView.h"
#include "draw/LineStyleSet.h"
#include "geometry/GeometryEngine.h"
#include "platform/gdi/LogFont.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Instance.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Message.h"
#include "programs/vektab/MainFrame.h"
#include "shell/FolderDialog.h"
#include "shell/ProgramMain.h"
#include "shell/ProgramTexts.h"
#include "shell/SizeTabStrip.h"

IMPLEMENT_DYNAMIC(CDigiApp, CShellApp)

BEGIN_MESSAGE_MAP(CDigiApp, CDigiAppBase)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

CDigiApp::CDigiApp() : CDigiAppBase("Vektab") {}
CDigiApp::~CDigiApp() = default;

vektab::CMainFrame* CDigiApp::GetMainFrame() const { return dynamic_cast<vektab::CMainFrame*>(m_pMainWnd); }

// The buffer holds 63 characters and the terminator; a longer entry is cut there before
// BackColorOf sees it.
void CDigiApp::LoadDisplaySettings(const char* attributeIni) {
  char value[64] = {};
  GetPrivateProfileString("Line", "BackColor", "", value, sizeof value, attributeIni);
  g_elementFilter.SetBackColor(CDigiView::BackColorOf(value));
}

// With the folder "/app" the resources come from "/app/Vektab" and the texts from
// "/app/Vektab/vektabstr.edt". The tab strips get the address of the global font, which
// FreeOwnResources takes back.
void CDigiApp::LoadOwnResources(const char* folder) {
  const std::string resources = std::string(folder) + "/" + kResourceFolder;
  AfxSetResourceFolder(resources.c_str());
  LoadOwnTexts((resources + "/" + kOwnTextTable).c_str());
  AfxSetTextSource(&OwnTextSource);
  CSizeTabStrip::SetSystemFont(&g_systemFont);
}

void CDigiApp::FreeOwnResources() {
  FreeOwnTexts();
  CSizeTabStrip::SetSystemFont(nullptr);
}

BOOL CDigiApp::CreateMainWindow() {
  // No file type of its own: File New and File Open do the work.
  m_template = new CMultiDocTemplate(kTemplateResource, RUNTIME_CLASS(CDigiDoc), RUNTIME_CLASS(CDigiFrame),
                                     RUNTIME_CLASS(CDigiView));
  // The parts between the newlines stand in MFC's order: window title, document name, File New
  // name, filter name, filter extension, registered type id and type name. The title and both
  // filter parts are empty.
  m_template->m_strDocStrings = "\nVektab\nVektab\n\n\nVektab.Document\nVektab Document";
  AddDocTemplate(m_template);

  auto* frame = new vektab::CMainFrame;
  if (!frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
    delete frame;
    return FALSE;
  }
  // Must be set before a document is opened below: ShowNewDocument finds the frame through
  // m_pMainWnd, and without it the bars and the document menu would not change.
  m_pMainWnd = frame;
  frame->m_strTitle = "Vektab";
  frame->RelabelMainMenu();

  CCommandLineInfo info;
  ParseCommandLine(info);
  // A shell command other than FileOpen, or an empty file name, ends in a new pattern. The
  // document is made before the frame is first shown, and the frame is shown even when none could
  // be opened.
  if (info.m_nShellCommand == CCommandLineInfo::FileOpen && !info.m_strFileName.IsEmpty()) {
    OpenPatternFile(info.m_strFileName);
  } else {
    OnFileNew();
  }

  frame->ShowWindow(SW_SHOWMAXIMIZED);
  frame->UpdateWindow();
  return TRUE;
}

// Posted, not sent, so the menu command's handler returns before the window begins to close.
void CDigiApp::OnAppExit() {
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->PostMessage(WM_CLOSE, 0, 0);
}

// ---- File New and File Open

CDigiFrame* CDigiApp::ShowNewDocument(CDigiDoc* doc) {
  // Counted before the frame is looked for, so the next File New or File Open closes this document
  // even when no CDigiFrame is found for it.
  ++m_documentCount;
  vektab::CMainFrame* main = GetMainFrame();
  CDigiFrame* frame = nullptr;
  // Stops at the first view whose parent is a CDigiFrame. A failed cast stores null, so frame is
  // null when the loop runs out, and both callers check for that.
  for (CView* view : doc->Views())
    if ((frame = dynamic_cast<CDigiFrame*>(view->GetParentFrame())) != nullptr) break;
  if (main != nullptr) {
    main->ShowDocumentBars(true);
    main->SetInfoText("");
    main->RelabelDocumentMenu();
    if (frame != nullptr) main->MDIMaximize(frame);
  }
  return frame;
}

void CDigiApp::OnFileNew() {
  if (m_documentCount > 0) CloseAllDocuments(FALSE);
  // Null when there is no template, it opened nothing, or the document is of another class.
  // CloseAllDocuments has already run by then, so the earlier document does not come back.
  auto* doc = m_template != nullptr ? dynamic_cast<CDigiDoc*>(m_template->OpenDocumentFile(nullptr)) : nullptr;
  if (doc == nullptr) return;
  CDigiFrame* frame = ShowNewDocument(doc);
  if (frame == nullptr) return;
  // The view can be fitted only once the pattern exists. The returned number goes on to the frame
  // as the message's WPARAM.
  const int base = doc->BuildNewPattern(*frame, g_folders.Path(CDataFolders::kPar));
  if (CDigiView* view = frame->GetDigiView()) view->FitToPattern();
  if (vektab::CMainFrame* main = GetMainFrame()) main->SetInfoText(OwnText(CDigiDoc::kTextReady));
  frame->SendMessage(WM_SIZES_CHANGED, static_cast<WPARAM>(base), 0);
}

void CDigiApp::OnFileOpen() {
  CFileDialogEx dialog(TRUE, "pac", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr, nullptr);
  // The literal's own terminator follows the written \0, which gives the double null that ends a
  // filter list.
  dialog.m_ofn.lpstrFilter = "Pac Files(*.pac)\0*.pac\0";
  if (dialog.DoModal() != IDOK) return;
  OpenPatternFile(dialog.GetPathName());
}

// A returned document does not mean that the file was read: null stands only for a failed opening
// by the template.
CDigiDoc* CDigiApp::OpenPatternFile(const char* path) {
  if (m_documentCount > 0) CloseAllDocuments(FALSE);
  auto* doc = m_template != nullptr ? dynamic_cast<CDigiDoc*>(m_template->OpenDocumentFile(path)) : nullptr;
  if (doc == nullptr) return nullptr;
  CDigiFrame* frame = ShowNewDocument(doc);
  // A file that does not read leaves the new, empty document open.
  if (frame == nullptr || !doc->ReadPatternFile(path)) return doc;
  // Runs after the read because the tabs come from the pattern. If it returns 2, tab 2 is selected
  // and 2 is sent with WM_SIZES_CHANGED.
  const int current = doc->FillTabsFromPattern(*frame);
  if (CDigiView* view = frame->GetDigiView()) view->FitToPattern();
  if (vektab::CMainFrame* main = GetMainFrame()) main->SetInfoText(OwnText(CDigiDoc::kTextReady));
  frame->GetTabStrip().SetSelected(current, true);
  frame->SendMessage(WM_SIZES_CHANGED, static_cast<WPARAM>(current), 0);
  return doc;
}
