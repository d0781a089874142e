// Frame windows: CFrameWnd (a view pane, the active view, command routing view,
// document, frame, application), the MDI frame with its client window and active
// child, and MDI child frames.
#pragma once
#include "platform/ui/Doc.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Wnd.h"

class CView;
class CMDIChildWnd;

inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr UINT FWS_ADDTOTITLE = 0x00008000;
// MDI client messages.
inline constexpr UINT WM_MDIDESTROY = 0x0221;
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;
inline constexpr UINT WM_MDINEXT = 0x0224;
inline constexpr UINT WM_MDIMAXIMIZE = 0x0225;

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)
 public:
  CFrameWnd();
  ~CFrameWnd() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  virtual BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* parent = nullptr, CCreateContext* context = nullptr);
  BOOL Create(const char* className, const char* title, DWORD style, const RECT& rect, CWnd* parent,
              UINT nID, CCreateContext* context) override;
  virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
  CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
  // Lays the pane (the view with id AFX_IDW_PANE_FIRST) over the client area.
  virtual void RecalcLayout(BOOL notify = TRUE);
  virtual void ActivateFrame(int cmdShow = -1);
  virtual void InitialUpdateFrame(CDocument* doc, BOOL makeVisible);
  virtual CView* GetActiveView() const;
  virtual void SetActiveView(CView* view, BOOL notify = TRUE);
  virtual CDocument* GetActiveDocument();
  virtual CFrameWnd* GetActiveFrame() { return this; }
  virtual void OnUpdateFrameTitle(BOOL addToTitle);
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void PostNcDestroy() override;

  CView* m_pViewActive = nullptr;
  CString m_strTitle;
  int m_nIdleFlags = 0;

  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnClose();
  void OnSize(UINT type, int cx, int cy);
  void OnSetFocus(CWnd* old);
  void OnActivate(UINT state, CWnd* other, BOOL minimized);
  LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);

  // ---- menus, accelerators and command prompts (FrameMenu.cpp)
  // Commands without a handler are disabled before a popup opens.
  BOOL m_bAutoMenuEnable = TRUE;
  HACCEL m_hAccelTable = nullptr;
  UINT m_nIDTracking = 0;     // the command whose prompt the message bar shows
  UINT m_nIDLastMessage = 0;
  BOOL LoadAccelTable(UINT id);
  // The prompt of a command: its text's part before "\n" (empty when it has none).
  virtual void GetMessageString(UINT nID, CString& rMessage) const;
  // The window that shows prompts: the status bar (AFX_IDW_STATUS_BAR) when there is one.
  virtual CWnd* GetMessageBar();
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  void OnMenuSelect(UINT itemID, UINT flags, HMENU sysMenu);
  LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);

 protected:
  CCreateContext* m_pCreateContext = nullptr;
  DECLARE_MESSAGE_MAP()
};

class CMDIFrameWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIFrameWnd)
 public:
  HWND m_hWndMDIClient = nullptr;
  BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context) override;
  virtual BOOL CreateClient(LPCREATESTRUCT cs);
  void RecalcLayout(BOOL notify = TRUE) override;
  CMDIChildWnd* MDIGetActive(BOOL* maximized = nullptr) const;
  void MDIActivate(CWnd* child);
  void MDINext();
  CFrameWnd* GetActiveFrame() override;
  // Commands go to the active child (its view and document) before this frame.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) override;
  BOOL PreTranslateMessage(MSG* msg) override;
};

class CMDIChildWnd : public CFrameWnd {
  DECLARE_DYNCREATE(CMDIChildWnd)
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL LoadFrame(UINT idResource, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                 CWnd* parent = nullptr, CCreateContext* context = nullptr) override;
  BOOL Create(const char* className, const char* title, DWORD style, const RECT& rect, CWnd* parent,
              UINT nID, CCreateContext* context) override;
  CMDIFrameWnd* GetMDIFrame() const;
  void MDIActivate();
  void MDIDestroy();
  void MDIMaximize();
  void ActivateFrame(int cmdShow = -1) override;
  void OnUpdateFrameTitle(BOOL addToTitle) override;

  void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);

  DECLARE_MESSAGE_MAP()
};
