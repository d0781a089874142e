// Frame windows: CFrameWnd (a view pane, the active view, command routing view,
// document, frame, application), the MDI frame with its client window and active
// child, and MDI child frames.
#pragma once
#include <vector>

#include "platform/ui/Doc.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Mdi.h"
#include "platform/ui/Wnd.h"

class CView;
class CMDIChildWnd;
class CControlBar;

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

  // ---- control bars and docking (ControlBar.cpp, BarState.cpp)
  // Creates the dock bars for the sides in `dockStyle` (CBRS_ALIGN_ bits).
  void EnableDocking(DWORD dockStyle);
  // Docks the bar on the side its style asks for (or `dockBarId`, an AFX_IDW_DOCKBAR_
  // id): on a new row at the end of that side, or with `rect` (screen) in the row and
  // at the place under its top-left corner.
  void DockControlBar(CControlBar* bar, UINT dockBarId = 0, LPCRECT rect = nullptr);
  // Floats the bar in a mini frame at the point (screen), horizontal unless `style`
  // says CBRS_ALIGN_LEFT or CBRS_ALIGN_RIGHT.
  void FloatControlBar(CControlBar* bar, CPoint point, DWORD style = 0x2000 /* CBRS_ALIGN_TOP */);
  // Shows or hides the bar; with `delay` at the next idle time, with the layout.
  void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
  CControlBar* GetControlBar(UINT id) const;
  // Asks for a layout at the next idle time.
  void DelayRecalcLayout(BOOL notify = TRUE);
  // The bars' places, sides, order, floating points and visibility in the profile
  // under `profileName`; a missing or damaged state leaves the bars as they are.
  void SaveBarState(const char* profileName) const;
  BOOL LoadBarState(const char* profileName);
  // The prompt of a command: its text's part before "\n" (empty when it has none);
  // the idle prompt is "Ready" unless the text table has one.
  virtual void GetMessageString(UINT id, CString& message) const;
  void SetMessageText(const char* text);
  void SetMessageText(UINT id);
  // The window that shows prompts: the status bar (AFX_IDW_STATUS_BAR child), or null.
  virtual CWnd* GetMessageBar();
  // Applies delayed bar shows and the delayed layout; part of idle time.
  void OnIdleBars();
  LRESULT OnSetMessageString(WPARAM wp, LPARAM lp);
  BOOL OnToolTipText(UINT id, NMHDR* nm, LRESULT* result);

  std::vector<CControlBar*> m_listControlBars;
  const CRuntimeClass* m_pFloatingFrameClass = nullptr;
  UINT m_nIDTracking = 0;      // the command whose prompt the status bar shows
  UINT m_nIDLastMessage = 0;

  // ---- menus, accelerators and command prompts (FrameMenu.cpp)
  // Commands without a handler are disabled before a popup opens.
  BOOL m_bAutoMenuEnable = TRUE;
  HACCEL m_hAccelTable = nullptr;
  BOOL LoadAccelTable(UINT id);
  void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu);
  void OnMenuSelect(UINT itemID, UINT flags, HMENU sysMenu);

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
  void MDIPrev();
  void MDIMaximize(CWnd* child);
  void MDIRestore(CWnd* child);
  void MDITile(int type = MDITILE_VERTICAL);
  void MDICascade(int type = 0);
  void MDIIconArrange();
  // Replaces the frame menu and the window menu (null: unchanged); the previous frame menu.
  HMENU MDISetMenu(HMENU frameMenu, HMENU windowMenu);
  // The window menu's commands: arrange, cascade, tile (with an active child only).
  BOOL OnMDIWindowCmd(UINT nID);
  void OnUpdateMDIWindowCmd(CCmdUI* cmdUI);
  // The window menu's child list activates its child.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // "App - document" after the active child's document, asking GetActiveDocument first
  // (an override sees every idle update).
  void OnUpdateFrameTitle(BOOL addToTitle) override;
  CFrameWnd* GetActiveFrame() override;
  // Commands go to the active child (its view and document) before this frame.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  DECLARE_MESSAGE_MAP()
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
  void MDIRestore();
  void ActivateFrame(int cmdShow = -1) override;
  void OnUpdateFrameTitle(BOOL addToTitle) override;

  void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated);
  // A click anywhere in an inactive child activates it.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  DECLARE_MESSAGE_MAP()
};
