// CWnd: a window object over a window handle, with the permanent map from handles
// to objects, creation through PreCreateWindow and the message maps, command and
// notification routing (reflection to the control first), and modal loops that nest.
#pragma once
#include "platform/core/String.h"
#include "platform/gdi/DC.h"
#include "platform/ui/CmdTarget.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

// Declared, not included: this header uses these types through pointers only.
class CScrollBar;
class CFrameWnd;
class CMenu;
struct CCreateContext;

// Window states of the framework (m_nFlags).
inline constexpr UINT WF_MODALLOOP = 0x0002;
// Set when RunModalLoop starts and cleared by EndModalLoop; the loop runs on while ContinueModal
// finds it set.
inline constexpr UINT WF_CONTINUEMODAL = 0x0004;
// RunModalLoop flags.
inline constexpr DWORD MLF_NOIDLEMSG = 0x0001;

// Registers (once) a window class with these attributes and gives its name.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, DWORD background = 0xFFFFFFFF);

// One object stands for one window. m_hWnd is null before creation and again after WM_NCDESTROY.
// An object in the permanent map destroys its window when it is deleted, while a temporary wrapper
// does not. Derived classes change behaviour by overriding the virtual functions or by adding
// entries to their message map.
class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  CWnd();
  // Call Detach or UnsubclassWindow first if the window should outlive the object.
  ~CWnd() override;
  // The permanent map holds one object per handle, so a copy would share a window that only one of
  // the two can own.
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // Set through Attach. Writing it directly gives a wrapper that neither receives messages nor
  // owns the window.
  HWND m_hWnd = nullptr;
  // Lets an object be passed where a handle is expected, and be tested for having a window.
  operator HWND() const { return m_hWnd; }
  // Reads a member, so it needs a real object; it gives null when the object has no window.
  HWND GetSafeHwnd() const { return m_hWnd; }

  // The object of a handle: the permanent one, else a temporary wrapper that lives
  // until the thread's next idle time; null for a null or dead handle.
  static CWnd* FromHandle(HWND h);
  // Gives null where FromHandle would make a wrapper. Use it when the object's own class matters,
  // as for reflection or casts.
  static CWnd* FromHandlePermanent(HWND h);
  // Drops the calling thread's temporary wrappers.
  static void DeleteTempMap();
  // Only enters the object in the map; it does not replace the window procedure. Messages reach
  // the object when the window was made by CreateEx or taken over by SubclassWindow.
  BOOL Attach(HWND h);
  // Forgets the window without destroying it and returns its handle, null if there was none.
  HWND Detach();

  // Called by CreateEx before the window exists. An override may change the fields, which are then
  // used for the creation; FALSE cancels it. The default fills in a class when none is given.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  // Adds WS_CHILD whatever the style says, so the parent must be a live window. The context
  // travels on as the creation parameter, lpCreateParams.
  virtual BOOL Create(const char* className, const char* windowName, DWORD style, const RECT& rect,
                      CWnd* parent, UINT nID, CCreateContext* context = nullptr);
  // Turns the rectangle into position and size and calls the other overload; a null parent is
  // passed on as a null handle.
  virtual BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                        const RECT& rect, CWnd* parent, UINT nID, void* param = nullptr);
  // Does the actual creation for the other forms. After FALSE the object may already be gone if
  // its PostNcDestroy deletes it.
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                int cx, int cy, HWND parent, UINT_PTR nIDorMenu, void* param = nullptr);
  // WM_NCDESTROY is handled before this returns, so an object that deletes itself in PostNcDestroy
  // must not be used afterwards. FALSE when there is no window.
  virtual BOOL DestroyWindow();
  // Called after WM_NCDESTROY, when the handle is gone; frames and views delete themselves.
  virtual void PostNcDestroy() {}

  // The first member function a message reaches; an override sees it before the message map does.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Returns FALSE when nothing handled the message, and WindowProc then runs the default handling.
  // `result` may be null.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Goes to the procedure saved in m_pfnSuper when there is one, else to the system default.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Gives the window a look at a message before it is translated and dispatched.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Handles menu, accelerator and control commands. TRUE ends the handling; FALSE lets the default
  // handling run.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  // On TRUE, `result` becomes the reply to the control that sent the notification.
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // A control's chance to handle a notification its parent received (reflection).
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Looks in the control's own message maps only, so an unhandled notification comes back to the
  // parent for normal routing.
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Passes the message being handled to the default handling.
  LRESULT Default();
  // The message the thread is handling.
  static const MSG* GetCurrentMessage();

  // Waits for the window procedure and returns its result, so pointers to local data may be
  // passed.
  LRESULT SendMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessage(m_hWnd, msg, wp, lp); }
  // Returns before the message is handled, so any data its parameters point to must still exist by
  // then.
  BOOL PostMessage(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const { return ::PostMessage(m_hWnd, msg, wp, lp); }
  // With onlyPermanent, windows without an attached object are not sent the message, but their
  // children are still visited when deep is set.
  void SendMessageToDescendants(UINT msg, WPARAM wp = 0, LPARAM lp = 0, BOOL deep = TRUE, BOOL onlyPermanent = FALSE);

  // Modal loops: RunModalLoop returns EndModalLoop's result; loops nest, each ends
  // when its own window's EndModalLoop was called and inner loops have returned.
  int RunModalLoop(DWORD flags = 0);
  // Asked before each turn of the loop, so an override can end the loop on a condition of its own.
  virtual BOOL ContinueModal();
  // Stores the result first, then stops the loop. A second call replaces the result but posts no
  // further wake-up.
  virtual void EndModalLoop(int result);

  // ---- window calls
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE)); }
  // TRUE only when the bits changed. With swpFlags other than 0 SetWindowPos follows, with size,
  // position, z-order and activation left as they are.
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  // The result is the earlier visibility, not success.
  BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  // The result tells whether the window was disabled before, not whether the call worked.
  BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable != 0); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, cx, cy, repaint != 0); }
  // Takes edges, not a size: (10, 10, 60, 40) gives a window 50 wide and 30 high. For a child they
  // are in the parent's client coordinates.
  void MoveWindow(LPCRECT r, BOOL repaint = TRUE) { MoveWindow(r->left, r->top, r->right - r->left, r->bottom - r->top, repaint); }
  // A null `after` means the top of the z-order, unless the flags hold SWP_NOZORDER.
  BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags);
  void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
  void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
  void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
  // Converts both corners by treating the rectangle as two points, left-top and right-bottom, so
  // the size is kept.
  void ClientToScreen(LPRECT r) const;
  void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
  void ScreenToClient(LPRECT r) const;
  // Marks the whole client area for painting and leaves the drawing to a later WM_PAINT;
  // UpdateWindow brings it forward.
  void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase != 0); }
  void InvalidateRect(LPCRECT r, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, r, erase != 0); }
  void ValidateRect(LPCRECT r) { ::ValidateRect(m_hWnd, r); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  // The defaults mark the area, erase it and paint before the call returns.
  BOOL RedrawWindow(LPCRECT r = nullptr, void* rgn = nullptr, UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
    return ::RedrawWindow(m_hWnd, r, rgn, flags);
  }
  // Returns the window that had the focus before, possibly as a temporary wrapper, or null if
  // there was none.
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
  static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
  CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  static CWnd* GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
  void SetWindowText(const char* text) { ::SetWindowText(m_hWnd, text); }
  void GetWindowText(CString& out) const { out = ::GetWindowTextString(m_hWnd); }
  int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
  // Without a proc the timer arrives as WM_TIMER, and OnTimer receives the id.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapse, proc); }
  BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
  // For a popup this is the owner. The result may be a temporary wrapper, so store the handle and
  // not the pointer.
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  // Returns the previous parent; a null argument passes a null handle.
  CWnd* SetParent(CWnd* parent) { return FromHandle(::SetParent(m_hWnd, parent ? parent->m_hWnd : nullptr)); }
  CWnd* GetOwner() const;
  // Changes only what GetOwner answers, not the owner the window system knows. Storing the handle
  // means a destroyed owner later reads as null instead of a dangling pointer.
  void SetOwner(CWnd* owner) { m_hWndOwner = owner ? owner->m_hWnd : nullptr; }
  // A control without an attached object comes back as a plain CWnd, so a cast to a control class
  // holds only for attached or subclassed controls.
  CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  // Returns the previous id.
  int SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtr(m_hWnd, GWL_ID, id)); }
  CWnd* GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
  CWnd* GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
  CWnd* GetTopLevelParent() const;
  // The nearest frame window above this one (MDI child frames count).
  CFrameWnd* GetParentFrame() const;
  // Looks at the top-level window alone, where GetParentFrame stops at the first frame on the way
  // up.
  CFrameWnd* GetTopLevelFrame() const;
  // False for a null pointer.
  BOOL IsChild(const CWnd* wnd) const { return wnd && ::IsChild(m_hWnd, wnd->m_hWnd); }
  BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  BOOL SetProp(const char* name, HANDLE data) { return ::SetProp(m_hWnd, name, data); }
  HANDLE GetProp(const char* name) const { return ::GetProp(m_hWnd, name); }
  HANDLE RemoveProp(const char* name) { return ::RemoveProp(m_hWnd, name); }
  static CWnd* FindWindow(const char* cls, const char* title) { return FromHandle(::FindWindow(cls, title)); }
  // Centers over alternateOwner, else over GetOwner's window, else in a fixed area of 1280 by
  // 1024. The size is kept.
  void CenterWindow(CWnd* alternateOwner = nullptr);
  // A null caption gives the default title.
  int MessageBox(const char* text, const char* caption = nullptr, UINT type = 0);
  // The window's device context (with gdi): see Paint in the windows layer.
  CDC* GetDC();
  int ReleaseDC(CDC* dc);
  // The window's menu bar (Menu.cpp).
  CMenu* GetMenu() const;
  BOOL SetMenu(CMenu* menu);
  void DrawMenuBar();

  // ---- dialog items and subclassing (Dialog.cpp, Wnd.cpp)
  void SetDlgItemText(int id, const char* text);
  int GetDlgItemText(int id, CString& out) const;
  void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
  UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int first, int last, int check);
  int GetCheckedRadioButton(int first, int last) const;
  LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0) const;
  CWnd* GetNextDlgTabItem(CWnd* ctl, BOOL previous = FALSE) const;
  CWnd* GetNextDlgGroupItem(CWnd* ctl, BOOL previous = FALSE) const;
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  // Puts this object in front of an existing window's procedure (its messages reach
  // the object's message map first); UnsubclassWindow takes it away again.
  BOOL SubclassWindow(HWND h);
  // FALSE for a null parent, a missing control or one that already has an object.
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  // Puts the saved procedure back and returns the handle; the window stays alive, but the object
  // no longer receives its messages.
  HWND UnsubclassWindow();

  UINT m_nFlags = 0;
  WNDPROC m_pfnSuper = nullptr;  // the class procedure the object stands in front of
  // Holds the last EndModalLoop value. A loop that ends because its window vanished returns
  // whatever is here, 0 if nothing was set.
  int m_nModalResult = 0;
  // Null until SetOwner is called; GetOwner then answers with the parent.
  HWND m_hWndOwner = nullptr;

  // ---- handlers of the ON_WM_ entries (their defaults run the default handling)
  int OnCreate(LPCREATESTRUCT cs) { (void)cs; return static_cast<int>(Default()); }
  // None of these handlers is virtual. A derived class declares one of the same name, and the
  // ON_WM_ entry in its own map is what makes messages reach it.
  void OnDestroy() { Default(); }
  // Does the detaching and calls PostNcDestroy, so a derived handler for this message must end by
  // calling it, and touch no members afterwards.
  void OnNcDestroy();
  void OnClose() { Default(); }
  void OnSize(UINT type, int cx, int cy) { (void)type; (void)cx; (void)cy; Default(); }
  void OnMove(int x, int y) { (void)x; (void)y; Default(); }
  void OnPaint() { Default(); }
  // A result other than 0 says the background has been erased.
  BOOL OnEraseBkgnd(CDC* dc) { (void)dc; return static_cast<BOOL>(Default()); }
  void OnShowWindow(BOOL show, UINT status) { (void)show; (void)status; Default(); }
  void OnWindowPosChanging(WINDOWPOS* pos) { (void)pos; Default(); }
  void OnWindowPosChanged(WINDOWPOS* pos) { (void)pos; Default(); }
  void OnActivate(UINT state, CWnd* other, BOOL minimized) { (void)state; (void)other; (void)minimized; Default(); }
  void OnSetFocus(CWnd* old) { (void)old; Default(); }
  void OnKillFocus(CWnd* next) { (void)next; Default(); }
  void OnEnable(BOOL enable) { (void)enable; Default(); }
  // TRUE says the cursor has been set and stops further handling.
  BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) { (void)wnd; (void)hitTest; (void)message; return static_cast<BOOL>(Default()); }
  void OnMouseMove(UINT flags, CPoint p) { (void)flags; (void)p; Default(); }
  void OnLButtonDown(UINT flags, CPoint p) { (void)flags; (void)p; Default(); }
  void OnLButtonUp(UINT flags, CPoint p) { (void)flags; (void)p; Default(); }
  void OnLButtonDblClk(UINT flags, CPoint p) { (void)flags; (void)p; Default(); }
  void OnRButtonDown(UINT flags, CPoint p) { (void)flags; (void)p; Default(); }
  void OnRButtonUp(UINT flags, CPoint p) { (void)flags; (void)p; Default(); }
  void OnRButtonDblClk(UINT flags, CPoint p) { (void)flags; (void)p; Default(); }
  void OnMButtonDown(UINT flags, CPoint p) { (void)flags; (void)p; Default(); }
  void OnMButtonUp(UINT flags, CPoint p) { (void)flags; (void)p; Default(); }
  // Here the point is in screen coordinates, unlike the other mouse messages, which use client
  // coordinates.
  BOOL OnMouseWheel(UINT flags, short delta, CPoint p) { (void)flags; (void)delta; (void)p; return static_cast<BOOL>(Default()); }
  void OnKeyDown(UINT ch, UINT repeat, UINT flags) { (void)ch; (void)repeat; (void)flags; Default(); }
  void OnKeyUp(UINT ch, UINT repeat, UINT flags) { (void)ch; (void)repeat; (void)flags; Default(); }
  void OnChar(UINT ch, UINT repeat, UINT flags) { (void)ch; (void)repeat; (void)flags; Default(); }
  void OnSysKeyDown(UINT ch, UINT repeat, UINT flags) { (void)ch; (void)repeat; (void)flags; Default(); }
  void OnTimer(UINT_PTR id) { (void)id; Default(); }
  void OnContextMenu(CWnd* wnd, CPoint p) { (void)wnd; (void)p; Default(); }
  void OnCaptureChanged(CWnd* wnd) { (void)wnd; Default(); }
  // `bar` is null when the message carries no control, or a control without an attached object.
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) { (void)code; (void)pos; (void)bar; Default(); }
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) { (void)code; (void)pos; (void)bar; Default(); }
  void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated) { (void)activate; (void)activated; (void)deactivated; Default(); }
  void OnParentNotify(UINT message, LPARAM lParam) { (void)message; (void)lParam; Default(); }
  UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }

  DECLARE_MESSAGE_MAP()
};

// Entries for the window messages; each calls the handler of the class whose map
// holds it (the CWnd one, which runs the default handling, when not overridden).
#define AFX_WM(msg, body) {msg, 0, 0, 0, nullptr, [](CCmdTarget* afxT, AfxCall& afxC) { (void)afxC; body; }},
// Reads both halves as signed 16-bit values, so 0x0005FFFB gives (-5, 5). A captured mouse left of
// or above the window needs this.
#define AFX_PT(lp) CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp))
// The handler's result becomes the reply, and -1 refuses the window.
#define ON_WM_CREATE() AFX_WM(WM_CREATE, afxC.result = AFX_THIS(afxT)->OnCreate(reinterpret_cast<LPCREATESTRUCT>(afxC.lParam)))
#define ON_WM_DESTROY() AFX_WM(WM_DESTROY, AFX_THIS(afxT)->OnDestroy())
#define ON_WM_NCDESTROY() AFX_WM(WM_NCDESTROY, AFX_THIS(afxT)->OnNcDestroy())
#define ON_WM_CLOSE() AFX_WM(WM_CLOSE, AFX_THIS(afxT)->OnClose())
// Width and height are unsigned halves of lParam: 0x00C80140 gives 320 by 200.
#define ON_WM_SIZE() \
  AFX_WM(WM_SIZE, AFX_THIS(afxT)->OnSize(static_cast<UINT>(afxC.wParam), LOWORD(afxC.lParam), HIWORD(afxC.lParam)))
// Signed, unlike the size, since a window can lie left of or above the origin.
#define ON_WM_MOVE() AFX_WM(WM_MOVE, AFX_THIS(afxT)->OnMove(GET_X_LPARAM(afxC.lParam), GET_Y_LPARAM(afxC.lParam)))
#define ON_WM_PAINT() AFX_WM(WM_PAINT, AFX_THIS(afxT)->OnPaint())
#define ON_WM_ERASEBKGND() \
  AFX_WM(WM_ERASEBKGND, afxC.result = AFX_THIS(afxT)->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(afxC.wParam))))
#define ON_WM_SHOWWINDOW() \
  AFX_WM(WM_SHOWWINDOW, AFX_THIS(afxT)->OnShowWindow(static_cast<BOOL>(afxC.wParam), static_cast<UINT>(afxC.lParam)))
#define ON_WM_WINDOWPOSCHANGING() \
  AFX_WM(WM_WINDOWPOSCHANGING, AFX_THIS(afxT)->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(afxC.lParam)))
#define ON_WM_WINDOWPOSCHANGED() \
  AFX_WM(WM_WINDOWPOSCHANGED, AFX_THIS(afxT)->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(afxC.lParam)))
// The low word of wParam is the state, the high word the minimized flag; the other window may be
// null.
#define ON_WM_ACTIVATE()                                                                   \
  AFX_WM(WM_ACTIVATE, AFX_THIS(afxT)->OnActivate(LOWORD(afxC.wParam),                      \
                                                 CWnd::FromHandle(reinterpret_cast<HWND>(afxC.lParam)), \
                                                 HIWORD(afxC.wParam)))
// wParam names the window that loses the focus; in ON_WM_KILLFOCUS it names the one that gets it.
#define ON_WM_SETFOCUS() \
  AFX_WM(WM_SETFOCUS, AFX_THIS(afxT)->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(afxC.wParam))))
#define ON_WM_KILLFOCUS() \
  AFX_WM(WM_KILLFOCUS, AFX_THIS(afxT)->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(afxC.wParam))))
#define ON_WM_ENABLE() AFX_WM(WM_ENABLE, AFX_THIS(afxT)->OnEnable(static_cast<BOOL>(afxC.wParam)))
#define ON_WM_SETCURSOR()                                                                                   \
  AFX_WM(WM_SETCURSOR, afxC.result = AFX_THIS(afxT)->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(afxC.wParam)), \
                                                                 LOWORD(afxC.lParam), HIWORD(afxC.lParam)))
// Common form for mouse messages that carry key flags in wParam and a client point in lParam, and
// return nothing.
#define AFX_WM_MOUSE(msg, fn) AFX_WM(msg, AFX_THIS(afxT)->fn(static_cast<UINT>(afxC.wParam), AFX_PT(afxC.lParam)))
#define ON_WM_MOUSEMOVE() AFX_WM_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_WM_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WM_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_WM_MOUSE(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_WM_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_WM_MOUSE(WM_MBUTTONUP, OnMButtonUp)
// wParam holds the key flags below and the signed delta above: 0xFF880008 gives flags 8 and delta
// -120.
#define ON_WM_MOUSEWHEEL()                                                                             \
  AFX_WM(WM_MOUSEWHEEL, afxC.result = AFX_THIS(afxT)->OnMouseWheel(LOWORD(afxC.wParam),                \
                                                                   GET_WHEEL_DELTA_WPARAM(afxC.wParam), AFX_PT(afxC.lParam)))
// lParam splits into the repeat count and the flags: 0x40000001 gives repeat 1 and flags 0x4000.
#define AFX_WM_KEY(msg, fn)                                                                \
  AFX_WM(msg, AFX_THIS(afxT)->fn(static_cast<UINT>(afxC.wParam), LOWORD(afxC.lParam), \
                                 HIWORD(afxC.lParam)))
#define ON_WM_KEYDOWN() AFX_WM_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_WM_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_WM_KEY(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_WM_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_TIMER() AFX_WM(WM_TIMER, AFX_THIS(afxT)->OnTimer(afxC.wParam))
// A menu called from the keyboard comes with the point (-1, -1), which the signed conversion keeps
// intact.
#define ON_WM_CONTEXTMENU() \
  AFX_WM(WM_CONTEXTMENU, AFX_THIS(afxT)->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(afxC.wParam)), AFX_PT(afxC.lParam)))
#define ON_WM_CAPTURECHANGED() \
  AFX_WM(WM_CAPTURECHANGED, AFX_THIS(afxT)->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(afxC.lParam))))
// The scroll bar object of a control bar is the permanent object of its handle (a
// CScrollBar the parent created); MFC passes it the same way.
#define AFX_WM_SCROLL(msg, fn)                                                                         \
  AFX_WM(msg, AFX_THIS(afxT)->fn(LOWORD(afxC.wParam), HIWORD(afxC.wParam),                             \
                                 reinterpret_cast<CScrollBar*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(afxC.lParam)))))
// The position comes from a 16-bit half of wParam, so it cannot exceed 65535.
#define ON_WM_HSCROLL() AFX_WM_SCROLL(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_WM_SCROLL(WM_VSCROLL, OnVScroll)
// lParam holds the activated window and wParam the deactivated one. `activate` is worked out by
// comparing this window's handle with the activated one, so the same message tells either child
// its role.
#define ON_WM_MDIACTIVATE()                                                                                   \
  AFX_WM(WM_MDIACTIVATE, { CWnd* afxSelf = afxT->IsKindOf(RUNTIME_CLASS(CWnd)) ? static_cast<CWnd*>(afxT) : nullptr; \
                           HWND afxOn = reinterpret_cast<HWND>(afxC.lParam);                                  \
                           AFX_THIS(afxT)->OnMDIActivate(afxSelf && afxSelf->m_hWnd == afxOn,                 \
                                                         CWnd::FromHandle(afxOn),                             \
                                                         CWnd::FromHandle(reinterpret_cast<HWND>(afxC.wParam))); })
// The result tells the dialog code which keys the control wants for itself.
#define ON_WM_GETDLGCODE() AFX_WM(0x0087, afxC.result = AFX_THIS(afxT)->OnGetDlgCode())
#define ON_WM_PARENTNOTIFY() \
  AFX_WM(WM_PARENTNOTIFY, AFX_THIS(afxT)->OnParentNotify(static_cast<UINT>(afxC.wParam), afxC.lParam))
