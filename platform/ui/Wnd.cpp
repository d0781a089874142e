/*
 * Ties window handles to C++ objects and routes each message of an attached window through its
 * object. A map shared by all threads, guarded by a mutex, finds the object; AfxWndProc hands it
 * the message through WindowProc, which tries OnWndMsg (reflection, command routing, message maps)
 * and falls back to DefWindowProc. Per-thread state holds wrappers for handles without an object,
 * and a stack of messages in progress that Default reads. Creation attaches the object through a
 * hook before the window's first message; WM_NCDESTROY detaches it, after which the object may
 * delete itself.
 */
#include "platform/ui/Wnd.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sys/MessageBox.h"
#include "platform/ui/DlgDefs.h"
#include "platform/ui/Frame.h"

namespace {

// Allocated once and not freed, so a CWnd destroyed during static destruction can still lock it.
std::mutex& MapLock() {
  static std::mutex* m = new std::mutex;
  return *m;
}
// Callers hold MapLock while they use the map. The lock guards the entries, not the objects: a
// pointer taken from it is good only as long as its object lives.
std::map<HWND, CWnd*>& Permanent() {
  static auto* m = new std::map<HWND, CWnd*>;
  return *m;
}
thread_local std::map<HWND, std::unique_ptr<CWnd>>* t_temp = nullptr;
// A stack, because a handler can send further messages on the same thread, and Default must find
// the outer message again once the inner one returns.
thread_local std::vector<MSG> t_current;  // messages being handled, innermost last

LRESULT AfxWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  CWnd* w = CWnd::FromHandlePermanent(h);
  if (!w) return ::DefWindowProc(h, msg, wp, lp);
  // Time and cursor position are filled with zeros, so only the handle, message and two parameters
  // mean anything in GetCurrentMessage.
  t_current.push_back(MSG{h, msg, wp, lp, 0, POINT{0, 0}, 0});
  LRESULT r = w->WindowProc(msg, wp, lp);  // `w` may be gone after WM_NCDESTROY
  t_current.pop_back();
  return r;
}

// Runs inside ::CreateWindowEx, so WM_NCCREATE and WM_CREATE already reach the object's message
// map.
void AttachHook(HWND h, void* ctx) {
  auto* w = static_cast<CWnd*>(ctx);
  w->Attach(h);
  auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  // Storing AfxWndProc itself as the super procedure would make DefWindowProc call back into it
  // without end.
  if (old != &AfxWndProc) w->m_pfnSuper = old;
}

}  // namespace

// The name is built from the attributes, so equal attributes share one class: style 8, no cursor
// and background 0xFFFFFFFF give "Afx:8:0:ffffffff".
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, DWORD background) {
  static std::mutex lock;
  static std::map<std::string, std::unique_ptr<std::string>> names;
  char buf[96];
  std::snprintf(buf, sizeof buf, "Afx:%x:%lx:%x", classStyle, static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(cursor)), background);
  // Held from the lookup to the insertion, so two threads cannot both register the same name.
  std::lock_guard<std::mutex> g(lock);
  auto it = names.find(buf);
  if (it != names.end()) return it->second->c_str();
  WNDCLASS wc{classStyle, ::DefWindowProc, cursor, background, buf};
  ::RegisterClass(&wc);
  // The string lives on the heap under a map that erases nothing, so the returned pointer stays
  // valid after later insertions.
  auto& stored = names[buf] = std::make_unique<std::string>(buf);
  return stored->c_str();
}

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd::CWnd() = default;

CWnd::~CWnd() {
  // Temporary wrappers hold a handle without being its entry in the map, so destroying one leaves
  // the window alone.
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
    // Destroying the object destroys its window, as the class library does.
    HWND h = m_hWnd;
    // Detaching first keeps the messages of the destruction away from an object whose derived
    // parts are already gone; its OnDestroy and PostNcDestroy do not run on this path.
    Detach();
    ::DestroyWindow(h);
  }
}

CWnd* CWnd::FromHandlePermanent(HWND h) {
  if (!h) return nullptr;
  std::lock_guard<std::mutex> g(MapLock());
  auto it = Permanent().find(h);
  return it == Permanent().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND h) {
  if (!h) return nullptr;
  if (CWnd* w = FromHandlePermanent(h)) return w;
  if (!::IsWindow(h)) return nullptr;
  if (!t_temp) t_temp = new std::map<HWND, std::unique_ptr<CWnd>>;
  // Later calls for the same handle give the same wrapper until DeleteTempMap, so pointers may be
  // compared but not kept.
  auto& slot = (*t_temp)[h];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = h;  // not in the permanent map: the wrapper does not own the window
  }
  return slot.get();
}

void CWnd::DeleteTempMap() {
  if (!t_temp) return;
  // With a null handle the wrapper's destructor skips the map lookup.
  for (auto& [h, w] : *t_temp) w->m_hWnd = nullptr;
  delete t_temp;
  t_temp = nullptr;
}

// Fails on a null handle or when the object already has a window. An entry another object holds
// for the handle is overwritten, so SubclassWindow checks for one beforehand.
BOOL CWnd::Attach(HWND h) {
  if (!h || m_hWnd) return FALSE;
  m_hWnd = h;
  std::lock_guard<std::mutex> g(MapLock());
  Permanent()[h] = this;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (h) {
    std::lock_guard<std::mutex> g(MapLock());
    auto it = Permanent().find(h);
    // Another object may have taken over the handle, or this may be a temporary wrapper; then the
    // entry is not ours to erase.
    if (it != Permanent().end() && it->second == this) Permanent().erase(it);
  }
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::SubclassWindow(HWND h) {
  // Attach comes last because it alone changes state; the object must be in the map before the
  // procedure is swapped, or AfxWndProc would not find it.
  if (!h || !::IsWindow(h) || FromHandlePermanent(h) || !Attach(h)) return FALSE;
  auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
  if (old != &AfxWndProc) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent ? SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id))) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  if (!m_hWnd) return nullptr;
  // Needs m_hWnd, so it runs before Detach clears it. The window itself lives on.
  if (m_pfnSuper) ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  m_pfnSuper = nullptr;
  return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW), 0xFFFFFFFF);
  return TRUE;
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT nID, CCreateContext* context) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, nID, context);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, const RECT& rect,
                    CWnd* parent, UINT nID, void* param) {
  // Turns edges into a size: (10, 20, 110, 70) becomes x 10, y 20, width 100, height 50.
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr, nID, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int cx,
                    int cy, HWND parent, UINT_PTR nIDorMenu, void* param) {
  CREATESTRUCT cs{param, parent, nIDorMenu, cy, cx, y, x, style, windowName, className, exStyle};
  if (!PreCreateWindow(cs)) {
    // Lets a self-deleting object free itself although no window was made; nothing may touch
    // members after this.
    PostNcDestroy();
    return FALSE;
  }
  SetWindowCreateHook(AttachHook, this);
  HWND h = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                            cs.hwndParent, cs.id, cs.lpCreateParams);
  // Clears a hook that was not used, as when creation fails early; otherwise the thread's next
  // window would attach to this object.
  SetWindowCreateHook(nullptr, nullptr);
  // Uses the local handle, since a refused WM_CREATE destroys the window and PostNcDestroy may
  // already have deleted the object.
  return h != nullptr;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return ::DestroyWindow(m_hWnd);
}

void CWnd::OnNcDestroy() {
  // The default handling needs m_hWnd and m_pfnSuper, so it must come before Detach.
  Default();
  Detach();
  PostNcDestroy();  // may delete this
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT r = 0;
  if (!OnWndMsg(message, wParam, lParam, &r)) r = DefWindowProc(message, wParam, lParam);
  return r;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT r = 0;
  if (message == WM_COMMAND) {
    // An unhandled command returns at once; the map walk below is not tried for WM_COMMAND or
    // WM_NOTIFY.
    if (!OnCommand(wParam, lParam)) return FALSE;
    if (result) *result = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    if (!OnNotify(wParam, lParam, &r)) return FALSE;
    if (result) *result = r;
    return TRUE;
  }
  if (message == WM_DRAWITEM && lParam) {
    // An owner-drawn control that draws itself (a list's DrawItem) takes the request back.
    if (CWnd* child = FromHandlePermanent(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem)) {
      if (child != this && child->OnChildNotify(message, wParam, lParam, &r)) {
        if (result) *result = r;
        return TRUE;
      }
    }
  }
  // Walks from the most derived class to its bases and stops at the first match, so a derived
  // entry hides the base one.
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
      // Registered messages are compared through a pointer, as their number is known only at run
      // time; 0 means not yet registered. Entries with a code or id belong to commands and
      // notifications and are skipped here.
      bool match = e->pRegistered ? (*e->pRegistered != 0 && *e->pRegistered == message)
                                  : (e->nMessage == message && e->nCode == 0 && e->nID == 0 && message != 0xC000);
      if (!match) continue;
      AfxCall call{message, wParam, lParam, 0, nullptr, 0};
      e->pfn(this, call);
      if (result) *result = call.result;
      return TRUE;
    }
    // Stops at the root, whether it has no base map or names itself as its base.
    if (map->pfnGetBaseMap == nullptr || map == map->pfnGetBaseMap()) break;
  }
  return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Keeps the behaviour of a subclassed control for whatever the object does not handle.
  if (m_pfnSuper) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Repeats the message with its original parameters, so changes a handler made to its own arguments
// have no effect. Returns 0 when no message is being handled.
LRESULT CWnd::Default() {
  if (t_current.empty()) return 0;
  MSG m = t_current.back();
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

const MSG* CWnd::GetCurrentMessage() { return t_current.empty() ? nullptr : &t_current.back(); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND ctrl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (!ctrl) {
    // A menu command or accelerator: refused when its update handler disables it.
    struct CTestCmdUI : CCmdUI {
      BOOL enabled = TRUE;
      void Enable(BOOL on) override { enabled = on; m_bEnableChanged = TRUE; }
      void SetCheck(int) override {}
      void SetRadio(BOOL) override {}
      void SetText(const char*) override {}
    } state;
    state.m_nID = nID;
    // Without an update handler `enabled` stays TRUE and the command goes ahead.
    OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
    // TRUE marks the command as handled, so a disabled one is dropped and not routed further.
    if (!state.enabled) return TRUE;
    // Replaces the high word, so menu (0) and accelerator (1) commands reach the same entries.
    nCode = CN_COMMAND;
  } else {
    if (CWnd* child = FromHandlePermanent(ctrl)) {
      LRESULT r = 0;
      if (child->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) return TRUE;
    }
    if (nID == 0) return FALSE;
  }
  return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* nmhdr = reinterpret_cast<NMHDR*>(lParam);
  if (!nmhdr) return FALSE;
  if (CWnd* child = FromHandlePermanent(nmhdr->hwndFrom)) {
    if (child->OnChildNotify(WM_NOTIFY, nmhdr->idFrom, lParam, result)) return TRUE;
  }
  AFX_NOTIFY notify{result, nmhdr};
  // The code is cut to 16 bits to share one value with WM_NOTIFY: 0xFFFFFFF4 goes in as 0xFFF4.
  return OnCmdMsg(static_cast<UINT>(nmhdr->idFrom), MAKELONG(static_cast<WORD>(nmhdr->code), WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return ReflectChildNotify(message, wParam, lParam, result);
}

// Calls CCmdTarget's version by name, passing over OnCmdMsg overrides. WM_REFLECT_BASE keeps
// reflected entries apart from ordinary ones. Other messages, WM_DRAWITEM among them, give FALSE
// unless a class overrides OnChildNotify.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_COMMAND) {
    int nCode = HIWORD(wParam);
    return CCmdTarget::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr);
  }
  if (message == WM_NOTIFY) {
    auto* nmhdr = reinterpret_cast<NMHDR*>(lParam);
    AFX_NOTIFY notify{result, nmhdr};
    return CCmdTarget::OnCmdMsg(0, MAKELONG(static_cast<WORD>(nmhdr->code), WM_REFLECT_BASE + WM_NOTIFY), &notify,
                                nullptr);
  }
  return FALSE;
}

void CWnd::SendMessageToDescendants(UINT msg, WPARAM wp, LPARAM lp, BOOL deep, BOOL onlyPermanent) {
  std::vector<HWND> kids;
  // Collected first, since a handler may destroy or reorder the siblings during the walk.
  for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) kids.push_back(c);
  for (HWND c : kids) {
    if (!::IsWindow(c)) continue;
    if (!onlyPermanent || FromHandlePermanent(c)) ::SendMessage(c, msg, wp, lp);
    if (deep) {
      // A stand-alone wrapper for the recursion; its handle is cleared afterwards so its
      // destructor has nothing to look up.
      CWnd tmp;
      tmp.m_hWnd = c;
      tmp.SendMessageToDescendants(msg, wp, lp, deep, onlyPermanent);
      tmp.m_hWnd = nullptr;
    }
  }
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int result) {
  m_nModalResult = result;
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    PostMessage(WM_NULL);  // wakes the loop
  }
}

BOOL AfxPumpMessage();

int CWnd::RunModalLoop(DWORD) {
  m_nFlags |= WF_CONTINUEMODAL | WF_MODALLOOP;
  // Kept apart because OnNcDestroy clears m_hWnd. The object itself must outlive the loop, whose
  // end reads its members.
  HWND self = m_hWnd;
  MSG m;
  while (ContinueModal()) {
    if (!::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) ::WaitMessage();
    if (!AfxPumpMessage()) {
      ::PostQuitMessage(0);  // the quit belongs to the outer loop
      return -1;
    }
    // Ends the loop when the window was destroyed without EndModalLoop.
    if (!::IsWindow(self)) break;
  }
  m_nFlags &= ~WF_MODALLOOP;
  return m_nModalResult;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
  DWORD style = GetStyle();
  // Removal comes first, so a bit in both masks ends up set: style 5, remove 1, add 2 gives 6.
  DWORD now = (style & ~remove) | add;
  if (style == now) return FALSE;
  ::SetWindowLongPtr(m_hWnd, GWL_STYLE, now);
  if (swpFlags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, swpFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
}

void CWnd::ClientToScreen(LPRECT r) const {
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<LPPOINT>(r), 2);
}

void CWnd::ScreenToClient(LPRECT r) const {
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<LPPOINT>(r), 2);
}

CWnd* CWnd::GetOwner() const {
  if (m_hWndOwner) return FromHandle(m_hWndOwner);
  return GetParent();
}

CWnd* CWnd::GetTopLevelParent() const { return FromHandle(::GetAncestorTopLevel(m_hWnd)); }

CFrameWnd* CWnd::GetParentFrame() const {
  // Climbs on only from child windows, so the walk ends at a top-level window instead of passing
  // to its owner.
  for (HWND h = ::GetParent(m_hWnd); h; h = (::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : nullptr) {
    CWnd* w = FromHandlePermanent(h);
    if (w && w->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(w);
  }
  return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
  CWnd* top = GetTopLevelParent();
  // A temporary wrapper is a plain CWnd and fails this test, so the frame must have its own
  // attached object.
  if (top && top->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(top);
  return nullptr;
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  CWnd* owner = alternateOwner ? alternateOwner : GetOwner();
  CRect area, me;
  if (owner) owner->GetWindowRect(&area);
  else area = CRect(0, 0, 1280, 1024);
  GetWindowRect(&me);
  // With an area from 100 to 500 and a window 200 wide, left is 100 + (400 - 200) / 2 = 200.
  CPoint tl(area.left + (area.Width() - me.Width()) / 2, area.top + (area.Height() - me.Height()) / 2);
  // Both rectangles are in screen coordinates, but a child is positioned in its parent's client
  // coordinates.
  if (GetStyle() & WS_CHILD) {
    ::ScreenToClient(::GetParent(m_hWnd), &tl);
  }
  ::SetWindowPos(m_hWnd, nullptr, tl.x, tl.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
  return ::MessageBox(text, caption ? caption : "Vekora", type);
}
