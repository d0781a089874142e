// CCmdTarget with message maps, CCmdUI, and dynamic creation. A message map is a
// static table of entries, each with a small function that calls the handler on
// the class that declared the map, so handlers are checked by the compiler.
#pragma once
#include "platform/core/Object.h"
#include "platform/ui/WinDefs.h"

class CCmdTarget;
class CCmdUI;

// What a message-map entry's function receives.
struct AfxCall {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT nID;
  void* pExtra;  // CCmdUI* for update entries, AFX_NOTIFY* for notifications
  LRESULT result;
};
using AfxThunk = void (*)(CCmdTarget*, AfxCall&);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // window message, WM_COMMAND, WM_NOTIFY, a reflected one, or 0xC000 registered
  UINT nCode;     // control or notification code; CN_UPDATE_COMMAND_UI for update entries
  UINT nID;       // first control or command id
  UINT nLastID;   // last id of a range
  const UINT* pRegistered;  // the variable holding a registered message's value
  AfxThunk pfn;   // null ends the table
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  const AFX_MSGMAP_ENTRY* pEntry;
};

struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

inline constexpr UINT CN_COMMAND = 0;
inline constexpr UINT CN_UPDATE_COMMAND_UI = 0xFFFFFFFF;
inline constexpr UINT BN_CLICKED = 0;

// Dynamic creation: DECLARE_DYNCREATE/IMPLEMENT_DYNCREATE register a factory for the
// run-time class, which templates and frames use to make documents, frames and views.
using AfxCreateFn = CObject* (*)();
bool AfxRegisterCreate(const CRuntimeClass* cls, AfxCreateFn fn);
CObject* AfxCreateObject(const CRuntimeClass* cls);

#define DECLARE_DYNCREATE(name) \
  DECLARE_DYNAMIC(name)         \
  static CObject* CreateObject();

#define IMPLEMENT_DYNCREATE(name, base)                          \
  IMPLEMENT_DYNAMIC(name, base)                                  \
  CObject* name::CreateObject() { return new name; }             \
  static const bool afxRegistered_##name = AfxRegisterCreate(RUNTIME_CLASS(name), &name::CreateObject);

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  CCmdTarget() = default;
  // Looks the command up in this target's message map (and its bases'); with
  // `info` only reports whether and where a handler exists.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* info);
  // Shows the wait cursor (1), takes it away (-1) or restores it (0).
  void BeginWaitCursor();
  void EndWaitCursor();

  virtual const AFX_MSGMAP* GetMessageMap() const;
  static const AFX_MSGMAP* GetThisMessageMap();

 protected:
  // Calls the first entry of the map chain that takes (message, code, id).
  static bool DispatchCmd(CCmdTarget* target, const AFX_MSGMAP* map, UINT nMsg, UINT nCode, UINT nID,
                          void* pExtra, AFX_CMDHANDLERINFO* info, LRESULT* result);
};

// The state of one command's interface (menu item, tool bar button) while it is
// updated: handlers call Enable, SetCheck, SetText.
class CCmdUI {
 public:
  virtual ~CCmdUI() = default;
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CObject* m_pOther = nullptr;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  virtual void Enable(BOOL on = TRUE);
  virtual void SetCheck(int check = 1);
  virtual void SetRadio(BOOL on = TRUE);
  virtual void SetText(const char* text);
  void ContinueRouting() { m_bContinueRouting = TRUE; }
  // Asks the target to update this command; with `disableIfNoHandler` a command
  // nobody handles (and no update handler changed) is disabled.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

// ---- message map macros
#define DECLARE_MESSAGE_MAP()                                 \
 protected:                                                   \
  static const AFX_MSGMAP* GetThisMessageMap();               \
  const AFX_MSGMAP* GetMessageMap() const override;           \
 public:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }    \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                    \
    using ThisClass = theClass;                                                        \
    using TheBaseClass = baseClass;                                                    \
    static const AFX_MSGMAP_ENTRY afxEntries[] = {

#define END_MESSAGE_MAP()                                                        \
  {0, 0, 0, 0, nullptr, nullptr}};                                               \
    static const AFX_MSGMAP afxMap = {&TheBaseClass::GetThisMessageMap, afxEntries}; \
    (void)sizeof(ThisClass*);                                                    \
    return &afxMap;                                                              \
  }

#define AFX_THIS(t) (static_cast<ThisClass*>(t))
#define AFX_ENTRY(msg, code, id, last, body) \
  {msg, code, id, last, nullptr, [](CCmdTarget* afxT, AfxCall& afxC) { (void)afxC; body; }},

#define ON_COMMAND(id, fn) AFX_ENTRY(WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AFX_THIS(afxT)->fn())
#define ON_COMMAND_RANGE(id, idLast, fn) \
  AFX_ENTRY(WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), AFX_THIS(afxT)->fn(afxC.nID))
// A handler that answers whether it took the command (FALSE routes it on).
#define ON_COMMAND_EX(id, fn) \
  AFX_ENTRY(WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), afxC.result = AFX_THIS(afxT)->fn(afxC.nID))
#define ON_UPDATE_COMMAND_UI(id, fn) \
  AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), AFX_THIS(afxT)->fn(static_cast<CCmdUI*>(afxC.pExtra)))
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn)                     \
  AFX_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast), \
            AFX_THIS(afxT)->fn(static_cast<CCmdUI*>(afxC.pExtra)))
#define ON_CONTROL(code, id, fn) AFX_ENTRY(WM_COMMAND, (UINT)(WORD)(code), (UINT)(id), (UINT)(id), AFX_THIS(afxT)->fn())
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_NOTIFY(code, id, fn)                                                          \
  AFX_ENTRY(WM_NOTIFY, (UINT)(WORD)(code), (UINT)(id), (UINT)(id),                       \
            { auto* afxN = static_cast<AFX_NOTIFY*>(afxC.pExtra);                        \
              AFX_THIS(afxT)->fn(afxN->pNMHDR, afxN->pResult); })
#define ON_NOTIFY_RANGE(code, id, idLast, fn)                                            \
  AFX_ENTRY(WM_NOTIFY, (UINT)(WORD)(code), (UINT)(id), (UINT)(idLast),                   \
            { auto* afxN = static_cast<AFX_NOTIFY*>(afxC.pExtra);                        \
              AFX_THIS(afxT)->fn(afxC.nID, afxN->pNMHDR, afxN->pResult); })
#define ON_NOTIFY_EX_RANGE(code, id, idLast, fn)                                         \
  AFX_ENTRY(WM_NOTIFY, (UINT)(WORD)(code), (UINT)(id), (UINT)(idLast),                   \
            { auto* afxN = static_cast<AFX_NOTIFY*>(afxC.pExtra);                        \
              afxC.result = AFX_THIS(afxT)->fn(afxC.nID, afxN->pNMHDR, afxN->pResult); })
// Notifications a control takes back from its parent (reflected).
#define ON_NOTIFY_REFLECT(code, fn)                                                      \
  AFX_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, (UINT)(WORD)(code), 0, 0,                       \
            { auto* afxN = static_cast<AFX_NOTIFY*>(afxC.pExtra);                        \
              AFX_THIS(afxT)->fn(afxN->pNMHDR, afxN->pResult); })
#define ON_CONTROL_REFLECT(code, fn) \
  AFX_ENTRY(WM_REFLECT_BASE + WM_COMMAND, (UINT)(WORD)(code), 0, 0, AFX_THIS(afxT)->fn())
#define ON_MESSAGE(msg, fn) \
  AFX_ENTRY((UINT)(msg), 0, 0, 0, afxC.result = AFX_THIS(afxT)->fn(afxC.wParam, afxC.lParam))
#define ON_REGISTERED_MESSAGE(var, fn)                                                      \
  {0xC000, 0, 0, 0, &(var), [](CCmdTarget* afxT, AfxCall& afxC) {                            \
     afxC.result = AFX_THIS(afxT)->fn(afxC.wParam, afxC.lParam); }},
