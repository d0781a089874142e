/*
 * Builds the module's two-pane frame and carries requests between the panes. OnCreateClient must
 * run first, since it stores the view id and project view that later handlers use. Show messages
 * bring a path in lParam and become calls on the file view; the project commands get a path
 * through dialog ports and pass it to the project tree.
 */
#include "files/TuvoDoc.h"

#include "dialogs/files/TuvoView.h"
#include "files/ExplorFrame.h"
#include "files/ProjectView.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/ResourceText.h"

IMPLEMENT_DYNCREATE(CTuvoDoc, CVekDoc)

IMPLEMENT_DYNCREATE(CTuvoFrame, CMDIChildWnd)
BEGIN_MESSAGE_MAP(CTuvoFrame, CMDIChildWnd)
  ON_MESSAGE(WM_TABWND_CHANGED, OnTabChanged)
  ON_MESSAGE(WM_FILES_SHOWFILE, OnShowFile)
  ON_MESSAGE(WM_FILES_SHOWFOLDER, OnShowFolder)
  ON_WM_MDIACTIVATE()
  ON_COMMAND(14081, OnNewProject)
  ON_COMMAND(16052, OnAddProject)
END_MESSAGE_MAP()

BOOL CTuvoFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (!m_splitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST)) return FALSE;
  if (!m_splitter.CreateView(0, 0, RUNTIME_CLASS(CExplorFrame), CSize(kExplorerWidth, 0), context)) return FALSE;
  // A file view that cannot be made leaves the module with its tree.
  m_fileViewId = m_splitter.AddView(0, 1, RUNTIME_CLASS(CTuvoView), context);
  // An id of -1 marks a file view that could not be made, and it is tested wherever the id is
  // used.
  if (m_fileViewId != -1) m_splitter.ShowView(m_fileViewId);
  CExplorFrame* explorer = GetExplorer();
  // May stay null, in which case the project commands write to the list file instead.
  m_projectView = explorer != nullptr ? explorer->GetProjectView() : nullptr;
  if (CTuvoView* view = GetFileView()) SetActiveView(view, FALSE);
  return TRUE;
}

CExplorFrame* CTuvoFrame::GetExplorer() const {
  // The panes can be asked for only once the splitter has a window.
  return m_splitter.GetSafeHwnd() != nullptr ? dynamic_cast<CExplorFrame*>(m_splitter.GetPane(0, 0)) : nullptr;
}

CTuvoView* CTuvoFrame::GetFileView() const {
  return m_fileViewId != -1 ? dynamic_cast<CTuvoView*>(m_splitter.GetView(m_fileViewId)) : nullptr;
}

void CTuvoFrame::ClearFileList() {
  // The details list may not have a window yet even when the view exists.
  if (CTuvoView* view = GetFileView(); view != nullptr && view->m_details.GetSafeHwnd() != nullptr)
    view->m_details.DeleteAllItems();
}

LRESULT CTuvoFrame::OnTabChanged(WPARAM index, LPARAM) {
  CTuvoView* view = GetFileView();
  if (view != nullptr) view->m_listClicked = 0;
  if (index == 0 && m_fileViewId != -1) m_splitter.ShowView(m_fileViewId);
  return 0;
}

LRESULT CTuvoFrame::OnShowFile(WPARAM kind, LPARAM path) {
  CTuvoView* view = GetFileView();
  if (view == nullptr || path == 0) return 0;
  CClientDC dc(view);
  view->ShowFile(&dc, reinterpret_cast<const char*>(path), static_cast<int>(kind));
  return 0;
}

LRESULT CTuvoFrame::OnShowFolder(WPARAM, LPARAM path) {
  CTuvoView* view = GetFileView();
  if (view == nullptr || path == 0) return 0;
  // Count and page start are reset before ShowFolder runs, so the new folder does not begin at the
  // old one's page.
  view->m_fileCount = 0;
  view->m_pageStart = 0;
  {
    // The inner block releases the device context before the view is activated.
    CClientDC dc(view);
    view->ShowFolder(&dc, reinterpret_cast<const char*>(path));
  }
  SetActiveView(view, FALSE);
  return 0;
}

void CTuvoFrame::OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) {
  CMDIChildWnd::OnMDIActivate(activate, activated, deactivated);
  // Set after the base class has handled the activation, and on deactivation too.
  SetWindowText(AfxLoadText(kTitleText));
}

void CTuvoFrame::OnNewProject() {
  const ProjectDialogPorts& ports = GetProjectDialogPorts();
  CString path;
  if (ports.newProject == nullptr) {
    AfxMessageBox(AfxLoadText(32700), MB_OK);
    return;
  }
  // A false result or an empty path ends the command with nothing added.
  if (!ports.newProject(this, &path) || path.IsEmpty()) return;
  if (m_projectView != nullptr) m_projectView->AddProject(path);
  else AppendProject(ProjectListFile(), path);
}

// Takes the same course as OnNewProject, but through the port that chooses an existing folder.
void CTuvoFrame::OnAddProject() {
  const ProjectDialogPorts& ports = GetProjectDialogPorts();
  CString path;
  if (ports.chooseProjectFolder == nullptr) {
    AfxMessageBox(AfxLoadText(32700), MB_OK);
    return;
  }
  if (!ports.chooseProjectFolder(this, &path) || path.IsEmpty()) return;
  if (m_projectView != nullptr) m_projectView->AddProject(path);
  else AppendProject(ProjectListFile(), path);
}
