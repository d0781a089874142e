/*
 * Builds dialog windows from templates, gives them keyboard navigation and a default button, and
 * can run them modally. InitCommonControls registers the window classes, then
 * CreateDialogIndirectParam makes the frame and controls, attaches the dialog procedure and sends
 * WM_INITDIALOG. A message goes to that procedure first and falls through to DefDlgProc. A modal
 * run disables the owner and pumps messages through IsDialogMessage until EndDialog marks the
 * window as ended. Focus position, default button, font and modal result live in one CDialogWindow
 * per dialog, which the functions look up from the window handle.
 */
#include "platform/ui/DialogManager.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/ControlKit.h"
#include "platform/ui/Display.h"

namespace vkui {
void RegisterButtonControls();
void RegisterEditControl();
void RegisterListControls();
void RegisterRangeControls();
void RegisterCommonControls();
}  // namespace vkui

using namespace vkui;

namespace {

// The state of a dialog window, behind the dialog class procedure.
class CDialogWindow : public CControl {
 public:
  using CControl::CControl;
  // A zero from the dialog procedure means "not handled" and leads to DefDlgProc. A nonzero answer
  // is reduced to 0, except for WM_INITDIALOG and WM_NOTIFY, whose senders need the procedure's
  // own value, zero included.
  LRESULT Proc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (proc) {
      INT_PTR handled = proc(m_hwnd, msg, wp, lp);
      if (msg == WM_INITDIALOG || msg == WM_NOTIFY) return handled;  // their answer is the result
      if (handled) return 0;
    }
    return DefDlgProc(m_hwnd, msg, wp, lp);
  }
  // Null until CreateWindowEx has returned, so messages sent during creation reach DefDlgProc
  // only.
  DLGPROC proc = nullptr;
  // Owns the template's font for as long as the controls use it; `font` is just a handle and may
  // instead name the stock font or one given by WM_SETFONT.
  std::unique_ptr<CFont> ownFont;
  HFONT font = nullptr;
  // Pixels per 4 horizontal and per 8 vertical dialog units.
  CSize units{6, 13};
  // Id of the default button; 0 means there is none.
  int defId = 0;
  // Set by EndDialog, which leaves the window alive; the modal loop polls it.
  bool ended = false;
  INT_PTR result = 0;
  // The control that gets the focus back when the dialog is activated again. It may have been
  // destroyed since, so it is checked before use.
  HWND lastFocus = nullptr;
};

CDialogWindow* DialogOf(HWND h) { return ControlAs<CDialogWindow>(h); }

// Allocated and never deleted, so the lock still works while static objects are being destroyed at
// exit.
std::mutex& HookLock() {
  static auto* m = new std::mutex;
  return *m;
}
ModalDialogHook g_hook = nullptr;
void* g_hookContext = nullptr;

// The child of `dlg` (or of a control-parent inside it) that holds `h`.
HWND ControlOfFocus(HWND dlg, HWND h) {
  while (h && h != dlg) {
    HWND parent = GetParent(h);
    if (!parent || !(GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD)) return nullptr;
    // Stops at the level that Controls lists, so focus in an inner window of a composite control
    // yields the composite control itself.
    if (parent == dlg || (GetWindowLongPtr(parent, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)) return h;
    h = parent;
  }
  return nullptr;
}

bool Usable(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }

// The controls of a dialog in tab order, descending into control parents.
void Controls(HWND parent, std::vector<HWND>* out) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (GetWindowLongPtr(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
      // The container itself is never listed, and a hidden or disabled one takes its whole subtree
      // out of the tab order.
      if (IsWindowVisible(c) && IsWindowEnabled(c)) Controls(c, out);
    } else {
      out->push_back(c);
    }
  }
}

// Passing the message lets a control claim one particular key; with null it describes itself in
// general.
UINT DlgCodeOf(HWND h, MSG* msg) {
  return h ? static_cast<UINT>(SendMessage(h, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg))) : 0;
}

bool IsPushButton(HWND h) { return (DlgCodeOf(h, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// The default button's look follows the focus: a focused push button looks like the
// default, otherwise the dialog's default button does.
void ShowDefault(HWND dlg, HWND focus) {
  // Only the look changes here, not defId. With OK as default, moving from an edit to Cancel draws
  // Cancel as default and OK as plain; moving back to the edit restores OK.
  CDialogWindow* d = DialogOf(dlg);
  HWND def = d && d->defId ? GetDlgItem(dlg, d->defId) : nullptr;
  HWND want = IsPushButton(focus) ? focus : def;
  std::vector<HWND> all;
  Controls(dlg, &all);
  for (HWND c : all) {
    UINT code = DlgCodeOf(c, nullptr);
    if (code & DLGC_DEFPUSHBUTTON && c != want) SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, 1);
    // The type test leaves alone buttons that answer as push buttons but have another style, which
    // BM_SETSTYLE would overwrite.
    if (code & DLGC_UNDEFPUSHBUTTON && c == want &&
        (GetWindowLongPtr(c, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON) {
      SendMessage(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1);
    }
  }
}

// Enter: the focused push button, else the default button, else IDOK.
void PressDefault(HWND dlg, HWND focus) {
  int id;
  HWND button;
  if (IsPushButton(focus)) {
    button = focus;
    id = GetDlgCtrlID(focus);
  } else {
    LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
    // The low word is an id only when the high word is DC_HASDEFID; any other answer falls back to
    // IDOK.
    id = HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID ? static_cast<int>(LOWORD(static_cast<std::uintptr_t>(def))) : static_cast<int>(IDOK);
    button = GetDlgItem(dlg, id);
  }
  // A disabled or hidden default button is not pressed (a sheet that hides OK is not
  // ended by Enter).
  if (button && (!IsWindowEnabled(button) || !(GetWindowLongPtr(button, GWL_STYLE) & WS_VISIBLE))) return;
  // Sent even when no control has this id; the handler then gets a null control handle.
  SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Serves both Escape and WM_CLOSE. A disabled Cancel button blocks both, while a dialog without
// one still gets the IDCANCEL command.
void PressCancel(HWND dlg) {
  HWND cancel = GetDlgItem(dlg, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) return;
  SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

}  // namespace

void InitCommonControls() {
  // Each dialog creation calls this, so registration has to happen exactly once, even with several
  // threads.
  static std::once_flag once;
  std::call_once(once, [] {
    vkui::RegisterButtonControls();
    vkui::RegisterEditControl();
    vkui::RegisterListControls();
    vkui::RegisterRangeControls();
    vkui::RegisterCommonControls();
    WNDCLASS wc{CS_DBLCLKS, &ControlProc<CDialogWindow>, LoadCursor(nullptr, IDC_ARROW), GetSysColor(COLOR_BTNFACE),
                WC_DIALOG};
    RegisterClass(&wc);
  });
}

CSize DialogBaseUnits(const CDialogTemplate& tmpl) {
  CFont font;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old;
  if (tmpl.pointSize > 0 && font.CreatePointFont(tmpl.pointSize * 10, tmpl.face)) old = dc.SelectObject(static_cast<HGDIOBJ>(font.m_hObject));
  else old = dc.SelectObject(GetStockObject(DEFAULT_GUI_FONT));
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  CSize ext = dc.GetTextExtent(kAlphabet, 52);
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  // The created font must be out of the device context before the two locals are destroyed.
  dc.SelectObject(old);
  // Average letter width, rounded: 52 letters measuring 338 pixels give 338 / 26 = 13, then (13 +
  // 1) / 2 = 7. The minimum of 1 keeps later scaling from collapsing to zero.
  int x = std::max(1, (ext.cx / 26 + 1) / 2);
  int y = std::max(1, static_cast<int>(tm.tmHeight));
  return CSize(x, y);
}

HWND CreateDialogIndirectParam(const CDialogTemplate& tmpl, HWND owner, DLGPROC proc, LPARAM param) {
  InitCommonControls();
  CSize units = DialogBaseUnits(tmpl);
  // With units of 6 by 13, a 50 by 14 button becomes 75 by 22 pixels; the division drops
  // fractions.
  auto px = [&](int v) { return v * units.cx / 4; };
  auto py = [&](int v) { return v * units.cy / 8; };
  int w = px(tmpl.size.cx), h = py(tmpl.size.cy);
  bool child = (tmpl.style & WS_CHILD) != 0;
  int x = 0, y = 0;
  if (!child) {
    // Centred over the owner's top-level window, else on the screen.
    CRect area(0, 0, 1280, 1024);
    if (CDisplay* d = GetDisplay()) area = d->ScreenRect();
    if (HWND top = owner ? GetAncestorTopLevel(owner) : nullptr) GetWindowRect(top, &area);
    x = area.left + (area.Width() - w) / 2;
    y = area.top + (area.Height() - h) / 2;
  }
  CString caption = tmpl.captionNumber >= 0 || !tmpl.caption.IsEmpty() ? AfxTemplateText(tmpl.captionNumber, tmpl.caption)
                                                                       : CString();
  DWORD exStyle = child ? WS_EX_CONTROLPARENT : WS_EX_DLGMODALFRAME;
  // Created hidden whatever the template says, so that the controls and WM_INITDIALOG are finished
  // before the dialog appears.
  HWND dlg = CreateWindowEx(exStyle, WC_DIALOG, caption, tmpl.style & ~WS_VISIBLE, x, y, w, h, owner, 0, nullptr);
  CDialogWindow* d = DialogOf(dlg);
  if (!d) {
    if (dlg) DestroyWindow(dlg);
    return nullptr;
  }
  d->proc = proc;
  d->units = units;
  if (tmpl.pointSize > 0) {
    d->ownFont = std::make_unique<CFont>();
    // CreatePointFont takes tenths of a point, so 9 points are passed as 90. On failure the stock
    // font below takes over.
    if (d->ownFont->CreatePointFont(tmpl.pointSize * 10, tmpl.face)) d->font = d->ownFont->m_hObject;
  }
  if (!d->font) d->font = GetStockObject(DEFAULT_GUI_FONT);
  for (const CDialogItemTemplate& it : tmpl.items) {
    CString text = AfxTemplateText(it.textNumber, it.text);
    // Negative ids, such as the -1 of a static text, are stored as 0xFFFF.
    HWND c = CreateWindowEx(it.exStyle, it.className, text, it.style, px(it.rect.left), py(it.rect.top),
                            px(it.rect.Width()), py(it.rect.Height()), dlg, static_cast<UINT_PTR>(it.id < 0 ? 0xFFFF : it.id),
                            nullptr);
    if (!c) {
      // One failed control abandons the whole dialog; destroying the frame takes the controls made
      // so far with it.
      DestroyWindow(dlg);
      return nullptr;
    }
    SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(d->font), 0);
    // The first default push button wins. The class test matters because the same low style bits
    // mean other things elsewhere, such as centred text in a static control.
    if (!d->defId && (it.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && it.className == WC_BUTTON) d->defId = it.id;
  }
  if (!d->defId && GetDlgItem(dlg, IDOK)) d->defId = IDOK;
  HWND first = GetNextDlgTabItem(dlg, nullptr, false);
  // A zero answer means the procedure placed the focus itself, so it is left alone. The handler
  // may also have destroyed the dialog, hence the IsWindow tests from here on.
  if (SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(dlg)) {
    first = GetNextDlgTabItem(dlg, nullptr, false);  // the initialisation may have changed what is usable
    if (first) GotoDlgCtrl(dlg, first);
  }
  if (IsWindow(dlg) && (tmpl.style & WS_VISIBLE)) ShowWindow(dlg, SW_SHOW);
  return IsWindow(dlg) ? dlg : nullptr;
}

bool EndDialog(HWND dlg, INT_PTR result) {
  CDialogWindow* d = DialogOf(dlg);
  if (!d) return false;
  // Works during WM_INITDIALOG too: the modal caller then never shows the dialog and its loop
  // returns at once.
  d->ended = true;
  d->result = result;
  PostMessage(dlg, WM_NULL, 0, 0);  // wakes the loop
  return true;
}

bool DialogEnded(HWND dlg, INT_PTR* result) {
  CDialogWindow* d = DialogOf(dlg);
  if (!d) return false;
  // Written whether or not the dialog has ended, but left untouched when the window is gone.
  if (result) *result = d->result;
  return d->ended;
}

void SetModalDialogHook(ModalDialogHook hook, void* context) {
  std::lock_guard<std::mutex> g(HookLock());
  g_hook = hook;
  g_hookContext = context;
}

bool HasModalDialogHook() {
  std::lock_guard<std::mutex> g(HookLock());
  return g_hook != nullptr;
}

void NotifyModalDialogShown(HWND dlg) {
  ModalDialogHook hook;
  void* ctx;
  {
    std::lock_guard<std::mutex> g(HookLock());
    hook = g_hook;
    ctx = g_hookContext;
  }
  // Called after the lock is released, so the hook may itself call SetModalDialogHook without
  // deadlocking.
  if (hook) hook(dlg, ctx);
}

INT_PTR RunDialogLoop(HWND dlg) {
  MSG m;
  INT_PTR result = -1;
  while (IsWindow(dlg) && !DialogEnded(dlg, &result)) {
    // No window filter, so the application's other windows on this thread keep painting and
    // working while the dialog runs.
    if (!GetMessage(&m, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(m.wParam));  // the quit belongs to the outer loop
      return -1;
    }
    if (!IsDialogMessage(dlg, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  DialogEnded(dlg, &result);
  return result;
}

INT_PTR DialogBoxIndirectParam(const CDialogTemplate& tmpl, HWND owner, DLGPROC proc, LPARAM param) {
  HWND top = owner ? GetAncestorTopLevel(owner) : nullptr;
  // An owner that was already disabled, for example by an outer modal dialog, must stay disabled
  // afterwards.
  bool ownerWasEnabled = top && IsWindowEnabled(top);
  if (ownerWasEnabled) EnableWindow(top, false);
  HWND dlg = CreateDialogIndirectParam(tmpl, top, proc, param);
  INT_PTR result = -1;
  if (dlg) {
    if (!DialogEnded(dlg)) {
      ShowWindow(dlg, SW_SHOW);
      SetActiveWindow(dlg);
      NotifyModalDialogShown(dlg);
    }
    result = RunDialogLoop(dlg);
  }
  // Comes before DestroyWindow so that the owner can take the activation when the dialog
  // disappears.
  if (ownerWasEnabled) EnableWindow(top, true);
  if (dlg && IsWindow(dlg)) DestroyWindow(dlg);
  if (top && IsWindow(top)) SetActiveWindow(top);
  return result;
}

LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  CDialogWindow* d = DialogOf(dlg);
  switch (msg) {
    case WM_CLOSE:
      // Closing does not destroy the window; it becomes an IDCANCEL command, and the handler
      // decides.
      PressCancel(dlg);
      return 0;
    case DM_GETDEFID:
      return d && d->defId ? MAKELONG(d->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      if (d) {
        d->defId = static_cast<int>(wp);
        ShowDefault(dlg, GetFocus());
      }
      return TRUE;
    case WM_NEXTDLGCTL: {
      // With a nonzero lParam, wParam is the control's handle; otherwise it is the direction,
      // nonzero meaning backwards.
      HWND target = lp ? reinterpret_cast<HWND>(wp) : GetNextDlgTabItem(dlg, ControlOfFocus(dlg, GetFocus()), wp != 0);
      if (target) GotoDlgCtrl(dlg, target);
      return 0;
    }
    case WM_SETFOCUS: {
      // The frame does not keep the focus: it passes to the remembered control if that is still a
      // child, else to the first tab stop.
      HWND to = d && d->lastFocus && IsWindow(d->lastFocus) && IsChild(dlg, d->lastFocus) ? d->lastFocus
                                                                                           : GetNextDlgTabItem(dlg, nullptr, false);
      if (to) GotoDlgCtrl(dlg, to);
      return 0;
    }
    case WM_ACTIVATE:
      // Zero is deactivation, the moment to remember which control had the focus.
      if (LOWORD(wp) == 0) {
        if (d && IsChild(dlg, GetFocus())) d->lastFocus = GetFocus();
        return 0;
      }
      if (!IsChild(dlg, GetFocus())) SendMessage(dlg, WM_SETFOCUS, 0, 0);
      return 0;
    case WM_SETFONT:
      if (d) d->font = reinterpret_cast<HFONT>(wp);
      return 0;
    case WM_GETFONT:
      return d ? reinterpret_cast<LRESULT>(d->font) : 0;
    case WM_INITDIALOG:
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // Nothing is drawn, but the pair marks the area as valid; otherwise WM_PAINT would keep
      // coming.
      BeginPaint(dlg, &ps);
      EndPaint(dlg, &ps);
      return 0;
    }
    default:
      return DefWindowProc(dlg, msg, wp, lp);
  }
}

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, bool previous) {
  std::vector<HWND> all;
  Controls(dlg, &all);
  int n = static_cast<int>(all.size());
  if (!n) return nullptr;
  int at = static_cast<int>(std::find(all.begin(), all.end(), ctl) - all.begin());
  // With 5 controls, forward starts at 4, so the first step gives (4 + 1) % 5 = 0; backward starts
  // at 0 and wraps to 4.
  if (at == n) at = previous ? 0 : n - 1;  // no current control: start at the ends
  // Runs to n inclusive, so a lone usable tab stop is found again as its own successor.
  for (int k = 1; k <= n; ++k) {
    int i = ((previous ? at - k : at + k) % n + n) % n;
    HWND c = all[static_cast<size_t>(i)];
    if ((GetWindowLongPtr(c, GWL_STYLE) & WS_TABSTOP) && Usable(c)) return c;
  }
  return nullptr;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, bool previous) {
  if (!ctl) return nullptr;
  HWND parent = GetParent(ctl);
  (void)dlg;
  // The group: from the control with WS_GROUP at or before `ctl` to the next one.
  HWND first = ctl;
  // Without any WS_GROUP before it, the group begins at the first sibling.
  while (!(GetWindowLongPtr(first, GWL_STYLE) & WS_GROUP)) {
    HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  std::vector<HWND> group;
  for (HWND c = first; c && GetParent(c) == parent; c = GetWindow(c, GW_HWNDNEXT)) {
    if (c != first && (GetWindowLongPtr(c, GWL_STYLE) & WS_GROUP)) break;
    group.push_back(c);
  }
  int n = static_cast<int>(group.size());
  int at = static_cast<int>(std::find(group.begin(), group.end(), ctl) - group.begin());
  // Stops before n, so `ctl` is not tried again; it is returned when no other member is usable. In
  // a group of three, next from index 2 wraps to 0.
  for (int k = 1; k < n; ++k) {
    HWND c = group[static_cast<size_t>(((previous ? at - k : at + k) % n + n) % n)];
    if (Usable(c)) return c;
  }
  return ctl;
}

void GotoDlgCtrl(HWND dlg, HWND ctl) {
  if (!ctl) return;
  SetFocus(ctl);
  // Selects the whole text, so that typing replaces it.
  if (DlgCodeOf(ctl, nullptr) & DLGC_HASSETSEL) SendMessage(ctl, EM_SETSEL, 0, -1);
  ShowDefault(dlg, ctl);
  if (CDialogWindow* d = DialogOf(dlg)) d->lastFocus = ctl;
}

// True means the message is used up, including keys dispatched here, and the caller must not
// dispatch it again. Messages other than keys are left to the caller.
bool IsDialogMessage(HWND dlg, MSG* msg) {
  if (!msg || !dlg || !IsWindow(dlg)) return false;
  if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return false;
  UINT m = msg->message;
  if (m != WM_KEYDOWN && m != WM_CHAR && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSCHAR && m != WM_SYSKEYUP) {
    return false;
  }
  HWND focus = msg->hwnd;
  HWND ctl = ControlOfFocus(dlg, focus);
  UINT code = DlgCodeOf(focus, msg);
  // Adds the wishes of the enclosing control, so a composite control can claim keys that arrive at
  // its inner window.
  if (ctl && ctl != focus) code |= DlgCodeOf(ctl, msg);
  bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
  if (m == WM_KEYDOWN && !wantsAll) {
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (msg->wParam) {
      case VK_TAB:
        // Ctrl+Tab, or Tab in a control that wants it, goes on to the control as an ordinary key.
        if (code & DLGC_WANTTAB || ctrl) break;
        if (HWND next = GetNextDlgTabItem(dlg, ctl, shift)) GotoDlgCtrl(dlg, next);
        return true;
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN: {
        if (code & DLGC_WANTARROWS) break;
        HWND next = GetNextDlgGroupItem(dlg, ctl, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        if (next && next != ctl) {
          GotoDlgCtrl(dlg, next);
          // Moving onto an automatic radio button checks it, as a click would.
          if ((GetWindowLongPtr(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
              (DlgCodeOf(next, nullptr) & DLGC_RADIOBUTTON)) {
            SendMessage(next, BM_CLICK, 0, 0);
          }
        }
        return true;
      }
      case VK_RETURN:
        PressDefault(dlg, focus);
        return true;
      case VK_ESCAPE:
        PressCancel(dlg);
        return true;
      default:
        break;
    }
  }
  if (m == WM_CHAR && !wantsAll && (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 27)) {
    return true;  // their key did the work already
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return true;
}

bool MapDialogRect(HWND dlg, LPRECT r) {
  CDialogWindow* d = DialogOf(dlg);
  if (!d || !r) return false;
  // Each edge is scaled as a coordinate from the origin, so width and height are not rounded
  // separately.
  r->left = r->left * d->units.cx / 4;
  r->right = r->right * d->units.cx / 4;
  r->top = r->top * d->units.cy / 8;
  r->bottom = r->bottom * d->units.cy / 8;
  return true;
}

bool SetDlgItemText(HWND dlg, int id, const char* text) {
  HWND c = GetDlgItem(dlg, id);
  return c && SendMessage(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

UINT GetDlgItemText(HWND dlg, int id, char* out, int size) {
  HWND c = GetDlgItem(dlg, id);
  if (!out || size <= 0) return 0;
  // Emptied before the control is looked up, so a missing control yields an empty string.
  out[0] = '\0';
  if (!c) return 0;
  return static_cast<UINT>(SendMessage(c, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(out)));
}

bool SetDlgItemInt(HWND dlg, int id, UINT value, bool isSigned) {
  // Enough for the longest value, "-2147483648": 11 characters and the terminator.
  char text[16];
  if (isSigned) std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else std::snprintf(text, sizeof text, "%u", value);
  return SetDlgItemText(dlg, id, text);
}

UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, bool isSigned) {
  // `translated` is what tells a real 0 from a failure, which also returns 0.
  if (translated) *translated = FALSE;
  HWND c = GetDlgItem(dlg, id);
  if (!c) return 0;
  CString t = GetWindowTextString(c);
  t.Trim();
  const char* s = t.GetString();
  bool negative = isSigned && *s == '-';
  if (negative) ++s;
  if (!*s) return 0;
  unsigned long long v = 0;
  for (; *s; ++s) {
    if (*s < '0' || *s > '9') return 0;
    v = v * 10 + static_cast<unsigned>(*s - '0');
    // Tested after every digit, so v cannot overflow however long the text is. Signed input may
    // reach 2147483647, or 2147483648 after a minus.
    if (v > (isSigned ? static_cast<unsigned long long>(INT_MAX) + (negative ? 1 : 0) : UINT_MAX)) return 0;
  }
  if (translated) *translated = TRUE;
  // "-12" gives v = 12 and returns 4294967284, which the caller casts back to int.
  return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

bool CheckDlgButton(HWND dlg, int id, UINT check) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) return false;
  SendMessage(c, BM_SETCHECK, check, 0);
  return true;
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
  HWND c = GetDlgItem(dlg, id);
  return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

bool CheckRadioButton(HWND dlg, int first, int last, int check) {
  // Ids without a control are skipped, and a `check` outside the range clears the whole group.
  for (int id = first; id <= last; ++id) CheckDlgButton(dlg, id, id == check ? BST_CHECKED : BST_UNCHECKED);
  return true;
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp) {
  HWND c = GetDlgItem(dlg, id);
  // A missing control gives 0, which the caller cannot tell from a control that answered 0.
  return c ? SendMessage(c, msg, wp, lp) : 0;
}
