/*
 * Routes commands through message maps and creates objects from their run-time class. OnCmdMsg
 * splits a code into message and notification code, and DispatchCmd searches the maps from the
 * target's own class down to its bases until an entry takes the command. CCmdUI::DoUpdate uses
 * this route to run an update handler and, if that settled nothing, to ask whether a command
 * handler exists.
 */
#include "platform/ui/CmdTarget.h"

#include <map>
#include <mutex>

#include "platform/ui/Window.h"

namespace {
std::mutex& FactoryLock() {
  // Made on first use, because IMPLEMENT_DYNCREATE registers during static initialisation, whose
  // order across source files is not fixed.
  static auto* m = new std::mutex;
  return *m;
}
std::map<const CRuntimeClass*, AfxCreateFn>& Factories() {
  static auto* m = new std::map<const CRuntimeClass*, AfxCreateFn>;
  return *m;
}
int g_waitCount = 0;
HCURSOR g_beforeWait = nullptr;
}  // namespace

bool AfxRegisterCreate(const CRuntimeClass* cls, AfxCreateFn fn) {
  std::lock_guard<std::mutex> g(FactoryLock());
  Factories()[cls] = fn;
  return true;
}

CObject* AfxCreateObject(const CRuntimeClass* cls) {
  AfxCreateFn fn = nullptr;
  {
    std::lock_guard<std::mutex> g(FactoryLock());
    auto it = Factories().find(cls);
    if (it != Factories().end()) fn = it->second;
  }
  // Called after the lock is released, so a constructor may itself create objects by class without
  // a deadlock.
  return fn ? fn() : nullptr;
}

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

bool CCmdTarget::DispatchCmd(CCmdTarget* target, const AFX_MSGMAP* map, UINT nMsg, UINT nCode, UINT nID,
                             void* pExtra, AFX_CMDHANDLERINFO* info, LRESULT* result) {
  for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
      if (e->pRegistered || e->nMessage != nMsg || e->nCode != nCode) continue;
      if (nID < e->nID || nID > e->nLastID) continue;
      if (info) {
        info->pTarget = target;
        info->pEntry = e;
        return true;
      }
      // ON_COMMAND_EX handlers answer whether they took the command; others always do.
      AfxCall call{nMsg, 0, 0, nID, pExtra, 1};
      e->pfn(target, call);
      if (result) *result = call.result;
      // Only a plain command is routed on after a zero result; a notification ends the search
      // whatever its handler answers.
      if (call.result == 0 && nMsg == WM_COMMAND && nCode == CN_COMMAND) continue;
      return true;
    }
  }
  return false;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info) {
  UINT code = static_cast<UINT>(nCode);
  UINT msg = 0;
  // CN_UPDATE_COMMAND_UI has all bits set and must stay whole, or its high word would pass for
  // message 0xFFFF.
  if (code != CN_UPDATE_COMMAND_UI) {
    msg = HIWORD(code);
    code = LOWORD(code);
  }
  if (msg == 0) msg = WM_COMMAND;
  LRESULT r = 0;
  return DispatchCmd(this, GetMessageMap(), msg, code, nID, pExtra, info, &r) ? TRUE : FALSE;
}

void CCmdTarget::BeginWaitCursor() {
  // Calls nest: only the outermost pair saves and restores the cursor.
  if (g_waitCount++ == 0) g_beforeWait = SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

void CCmdTarget::EndWaitCursor() {
  if (g_waitCount > 0 && --g_waitCount == 0) SetCursor(g_beforeWait);
}

// An override must set this flag too, or DoUpdate may replace the handler's choice.
void CCmdUI::Enable(BOOL) { m_bEnableChanged = TRUE; }
void CCmdUI::SetCheck(int) {}
void CCmdUI::SetRadio(BOOL on) { SetCheck(on ? 1 : 0); }
void CCmdUI::SetText(const char*) {}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // separators and the like
  m_bEnableChanged = FALSE;
  BOOL handled = target->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
  if (disableIfNoHandler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    // With info given, the handler is only looked up, not run.
    BOOL hasHandler = target->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(hasHandler);
  }
  return handled;
}
