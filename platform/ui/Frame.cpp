#include "platform/ui/Frame.h"

#include <algorithm>

#include "platform/ui/App.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/View.h"

namespace {
// Set while an MDI frame routes a command through its active child, so the child
// frame leaves the application to the MDI frame, which asks it last.
thread_local int t_routingFromMDI = 0;

}  // namespace

// ---- CFrameWnd

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_CLOSE()
  ON_WM_SIZE()
  ON_WM_SETFOCUS()
  ON_WM_ACTIVATE()
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
  // menus
  ON_WM_INITMENUPOPUP()
  ON_WM_MENUSELECT()
  // control bars and prompts
  ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), 0xFFFFFFFF);
  return TRUE;
}

BOOL CFrameWnd::Create(const char* className, const char* title, DWORD style, const RECT& rect, CWnd* parent,
                       UINT nID, CCreateContext* context) {
  m_strTitle = title ? title : "";
  CRect r(rect);
  int cx = r.IsRectNull() ? CW_USEDEFAULT : r.Width();
  int x = r.IsRectNull() ? CW_USEDEFAULT : r.left;
  return CWnd::CreateEx(0, className, title, style & ~FWS_ADDTOTITLE, x, r.top, cx, r.Height(),
                        parent ? parent->m_hWnd : nullptr, nID, context);
}

BOOL CFrameWnd::LoadFrame(UINT idResource, DWORD style, CWnd* parent, CCreateContext* context) {
  CWinApp* app = AfxGetApp();
  CString title = app ? app->m_pszAppName : CString();
  if (!Create(nullptr, title, style, CRect(), parent, 0, context)) return FALSE;
  // The menu and accelerators of the same resource id, when the program has them.
  if (idResource && !(style & WS_CHILD)) {
    if (HMENU menu = ::LoadMenu(nullptr, idResource)) ::SetMenu(m_hWnd, menu);
    LoadAccelTable(idResource);
  }
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  if (!OnCreateClient(cs, context)) return -1;
  RecalcLayout();
  return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
  if (context && context->m_pNewViewClass) {
    if (!CreateView(context, AFX_IDW_PANE_FIRST)) return FALSE;
  }
  return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
  CObject* o = AfxCreateObject(context->m_pNewViewClass);
  auto* view = dynamic_cast<CWnd*>(o);
  if (!view) {
    delete o;
    return nullptr;
  }
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id, context)) {
    return nullptr;  // a view whose window failed deleted itself in PostNcDestroy
  }
  return view;
}

void CFrameWnd::RecalcLayout(BOOL) {
  // The menu bar strip takes the top; the bars take their strips of what is left and
  // the pane gets the rest.
  CRect r;
  GetClientRect(&r);
  ::LayoutMenuBar(m_hWnd, &r);
  RepositionBars(this, 0, 0xFFFF, AFX_IDW_PANE_FIRST, FALSE, nullptr, &r);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::ActivateFrame(int cmdShow) {
  if (cmdShow == -1) {
    if (!IsWindowVisible()) cmdShow = SW_SHOWNORMAL;
    else if (IsIconic()) cmdShow = SW_RESTORE;
  }
  if (cmdShow != -1) ShowWindow(cmdShow);
  ::BringWindowToTop(m_hWnd);
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
  CView* view = nullptr;
  if (!GetActiveView()) {
    CWnd* pane = CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST));
    if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
      view = static_cast<CView*>(pane);
      SetActiveView(view, FALSE);
    }
  }
  if (makeVisible) {
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    int cmdShow = -1;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == nullptr && !(GetStyle() & WS_CHILD)) cmdShow = app->m_nCmdShow;
    ActivateFrame(cmdShow);
    if (view) view->OnActivateView(TRUE, view, view);
  }
  (void)doc;
  OnUpdateFrameTitle(TRUE);
}

CView* CFrameWnd::GetActiveView() const { return m_pViewActive; }

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
  CView* old = m_pViewActive;
  if (old == view) return;
  m_pViewActive = view;
  if (notify && old) old->OnActivateView(FALSE, view, old);
  if (notify && view) view->OnActivateView(TRUE, view, old);
}

CDocument* CFrameWnd::GetActiveDocument() {
  CView* v = GetActiveView();
  return v ? v->GetDocument() : nullptr;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  CString title = m_strTitle;
  CDocument* doc = GetActiveDocument();
  if (addToTitle && doc) {
    title = doc->GetTitle();
    if (!m_strTitle.IsEmpty()) title = title + " - " + m_strTitle;
  }
  CString now;
  GetWindowText(now);
  if (!(now == title)) SetWindowText(title);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) {
  CView* v = GetActiveView();
  if (v && v->OnCmdMsg(nID, nCode, pExtra, info)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, info)) return TRUE;
  if (t_routingFromMDI) return FALSE;  // the MDI frame asks the application itself, last
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pExtra, info);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
  if (m_hAccelTable && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) &&
      ::TranslateAccelerator(m_hWnd, m_hAccelTable, msg)) {
    return TRUE;
  }
  return CWnd::PreTranslateMessage(msg);
}

void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnDestroy() {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    // The main window going ends the application's loop.
    app->m_pMainWnd = nullptr;
    ::PostQuitMessage(0);
  }
  m_pViewActive = nullptr;
  CWnd::OnDestroy();
}

void CFrameWnd::OnClose() {
  CDocument* doc = GetActiveDocument();
  if (doc && !doc->CanCloseFrame(this)) return;
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) {
    if (!doc && !app->SaveAllModified()) return;
    app->HideApplication();
    app->CloseAllDocuments(FALSE);
    // Closing the documents may have destroyed this frame, and with it this object
    // (its window going cleared the main window first).
    if (app->m_pMainWnd != this || !::IsWindow(m_hWnd)) return;
  }
  if (doc && doc->m_bAutoDelete) {
    // The last frame of its document closes the document (which destroys this frame).
    bool other = false;
    for (CView* v : doc->Views()) {
      if (v->GetParentFrame() != this) other = true;
    }
    if (!other) {
      doc->OnCloseDocument();
      return;
    }
    doc->PreCloseFrame(this);
  }
  DestroyWindow();
}

void CFrameWnd::OnSetFocus(CWnd* old) {
  if (m_pViewActive) m_pViewActive->SetFocus();
  else CWnd::OnSetFocus(old);
}

void CFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CWnd::OnActivate(state, other, minimized);
  if (state != 0 && m_pViewActive) m_pViewActive->OnActivateFrame(state, this);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
  OnUpdateFrameTitle(TRUE);
  OnIdleBars();
  return 0;
}

// ---- CMDIFrameWnd

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT cs, CCreateContext*) { return CreateClient(cs); }

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT) {
  RegisterMDIClientClass();
  CRect r;
  GetClientRect(&r);
  m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, "MDICLIENT", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                     0, 0, r.Width(), r.Height(), m_hWnd, AFX_IDW_PANE_FIRST, nullptr);
  return m_hWndMDIClient != nullptr;
}

void CMDIFrameWnd::RecalcLayout(BOOL notify) { CFrameWnd::RecalcLayout(notify); }

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
  if (!m_hWndMDIClient) return nullptr;
  HWND a = reinterpret_cast<HWND>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
  CWnd* w = CWnd::FromHandlePermanent(a);
  return (w && w->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) ? static_cast<CMDIChildWnd*>(w) : nullptr;
}

void CMDIFrameWnd::MDIActivate(CWnd* child) {
  ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child ? child->m_hWnd : nullptr), 0);
}

void CMDIFrameWnd::MDINext() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0); }

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
  CMDIChildWnd* c = MDIGetActive();
  return c ? static_cast<CFrameWnd*>(c) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) {
  if (CMDIChildWnd* child = MDIGetActive()) {
    ++t_routingFromMDI;
    BOOL done = child->OnCmdMsg(nID, nCode, pExtra, info);
    --t_routingFromMDI;
    if (done) return TRUE;
  }
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, info);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg) { return CFrameWnd::PreTranslateMessage(msg); }

// ---- CMDIChildWnd

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
  ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CHILD;
  cs.dwExStyle |= WS_EX_MDICHILD;
  return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIChildWnd::LoadFrame(UINT, DWORD style, CWnd* parent, CCreateContext* context) {
  CMDIFrameWnd* main = nullptr;
  if (parent && parent->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) main = static_cast<CMDIFrameWnd*>(parent);
  CWnd* app = AfxGetMainWnd();
  if (!main && app && app->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) main = static_cast<CMDIFrameWnd*>(app);
  if (!main || !main->m_hWndMDIClient) {
    PostNcDestroy();
    return FALSE;
  }
  return Create(nullptr, nullptr, style, CRect(), main, 0, context);
}

BOOL CMDIChildWnd::Create(const char* className, const char* title, DWORD style, const RECT& rect, CWnd* parent,
                          UINT nID, CCreateContext* context) {
  CMDIFrameWnd* main = (parent && parent->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) ? static_cast<CMDIFrameWnd*>(parent) : nullptr;
  if (!main) {
    PostNcDestroy();
    return FALSE;
  }
  m_strTitle = title ? title : "";
  CRect client;
  ::GetClientRect(main->m_hWndMDIClient, &client);
  CRect r(rect);
  if (r.IsRectNull()) r = CRect(0, 0, client.Width() * 3 / 4, client.Height() * 3 / 4);
  // Created hidden; InitialUpdateFrame shows and activates it.
  return CWnd::CreateEx(WS_EX_MDICHILD, className, title, (style & ~(WS_VISIBLE | FWS_ADDTOTITLE)) | WS_CHILD,
                        r.left, r.top, r.Width(), r.Height(), main->m_hWndMDIClient, nID, context);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
  HWND client = ::GetParent(m_hWnd);
  CWnd* w = CWnd::FromHandlePermanent(::GetParent(client));
  return (w && w->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) ? static_cast<CMDIFrameWnd*>(w) : nullptr;
}

void CMDIChildWnd::MDIActivate() { ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIDestroy() { ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0); }
void CMDIChildWnd::MDIMaximize() { ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0); }

void CMDIChildWnd::ActivateFrame(int cmdShow) {
  if (cmdShow == -1 || cmdShow == SW_SHOWNORMAL || cmdShow == SW_SHOW) {
    CMDIFrameWnd* main = GetMDIFrame();
    BOOL maximized = FALSE;
    if (main) main->MDIGetActive(&maximized);
    cmdShow = maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;  // a new child follows a maximized one
  }
  ShowWindow(cmdShow);
  MDIActivate();
}

void CMDIChildWnd::OnMDIActivate(BOOL activate, CWnd*, CWnd*) {
  // The active child's view takes the focus.
  if (activate && m_pViewActive) m_pViewActive->SetFocus();
  if (CMDIFrameWnd* main = GetMDIFrame()) main->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
  CDocument* doc = GetActiveDocument();
  CString title = (addToTitle && doc) ? doc->GetTitle() : m_strTitle;
  CString now;
  GetWindowText(now);
  if (!(now == title)) SetWindowText(title);
}
