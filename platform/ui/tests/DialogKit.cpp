/*
 * Drives dialogs from a test as a user would, and records what they report. The input helpers feed
 * UiInput and then pump the waiting messages, so the effects of a key or click are in place when
 * the helper returns. A modal dialog runs its own loop, so its steps are given to DialogScript
 * beforehand and the hook runs the next one as each dialog opens. The text table and the parent
 * log are static and keep their contents from one test to the next until they are replaced or
 * cleared.
 */
#include "platform/ui/tests/DialogKit.h"

#include <gtest/gtest.h>

#include <mutex>

#include "platform/ui/App.h"
#include "platform/ui/Input.h"

namespace uitest {

CDialogTemplate Template(const std::string& text) {
  CDialogTemplate t;
  CTemplateError e;
  EXPECT_TRUE(ParseDialogTemplate(text.data(), text.size(), &t, &e)) << "line " << e.line << ": " << e.message.GetString();
  return t;
}

void PumpDialogs() {
  MSG m;
  // The limit ends the loop even when handling a message keeps posting another.
  for (int guard = 0; guard < 100000 && PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
    if (m.message == WM_QUIT) {
      // The quit message is put back for the loop outside this one, which would otherwise never
      // see it.
      PostQuitMessage(static_cast<int>(m.wParam));
      return;
    }
    if (AfxPreTranslateMessage(&m)) continue;
    // A dialog without a framework object takes its keys as its own loop gives them.
    HWND top = m.hwnd ? GetAncestorTopLevel(m.hwnd) : nullptr;
    CString cls;
    // A message used as a dialog key must not be dispatched as well, or it would act twice.
    if (top && GetClassName(top, &cls) && cls == WC_DIALOG && IsDialogMessage(top, &m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
}

void Press(UINT vk, bool shift, bool ctrl) {
  if (shift) UiInput::Key(VK_SHIFT, true);
  if (ctrl) UiInput::Key(VK_CONTROL, true);
  UiInput::Key(vk, true);
  // Handled while the modifiers are still down, so code that asks for the state of Shift or Ctrl
  // sees them held.
  PumpDialogs();
  UiInput::Key(vk, false);
  if (ctrl) UiInput::Key(VK_CONTROL, false);
  if (shift) UiInput::Key(VK_SHIFT, false);
  PumpDialogs();
}

void Type(const char* text) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  while (*s) {
    char one[3] = {static_cast<char>(*s), 0, 0};
    // A byte from 0x81 up starts a two-byte GBK character and goes out with its partner: 0x41 is
    // sent alone, 0xC4 0xE3 as one. The test of s[1] keeps a lead byte at the very end from
    // stepping over the terminator.
    if (*s >= 0x81 && s[1]) {
      one[1] = static_cast<char>(s[1]);
      ++s;
    }
    ++s;
    UiInput::TypeText(one);
    PumpDialogs();
  }
}

void ClickAt(HWND h, int x, int y) {
  POINT p{x, y};
  ClientToScreen(h, &p);
  UiInput::MouseMove(p.x, p.y);
  // A click of its own: never the second of a double click, however soon after the
  // last one at the same place (a double click is DoubleClickAt's).
  UiInput::MouseButton(UiInput::kLeft, true, p.x, p.y, UiInput::kSinglePress);
  PumpDialogs();
  UiInput::MouseButton(UiInput::kLeft, false, p.x, p.y);
  PumpDialogs();
}

void Click(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  ClickAt(h, r.right / 2, r.bottom / 2);
}

void DoubleClickAt(HWND h, int x, int y) {
  ClickAt(h, x, y);
  // The second press is the double click however long the first one took to handle.
  POINT p{x, y};
  ClientToScreen(h, &p);
  UiInput::MouseButton(UiInput::kLeft, true, p.x, p.y, UiInput::kSecondOfDouble);
  PumpDialogs();
  UiInput::MouseButton(UiInput::kLeft, false, p.x, p.y);
  PumpDialogs();
}

int FocusId() {
  HWND f = GetFocus();
  return f ? GetDlgCtrlID(f) : 0;
}

CString Text(HWND dlg, int id) {
  HWND c = GetDlgItem(dlg, id);
  return c ? GetWindowTextString(c) : CString("<none>");
}

// The hook holds this object's address, and the destructor clears the hook whoever set it, so keep
// one script at a time and do not move it.
DialogScript::DialogScript() { SetModalDialogHook(&DialogScript::Hook, this); }
DialogScript::~DialogScript() { SetModalDialogHook(nullptr, nullptr); }

DialogScript& DialogScript::Then(std::function<void(HWND)> step) {
  m_steps.push_back(std::move(step));
  return *this;
}

void DialogScript::Hook(HWND dlg, void* self) {
  auto* s = static_cast<DialogScript*>(self);
  ++s->m_opened;
  if (s->m_next >= s->m_steps.size()) {
    ADD_FAILURE() << "a modal dialog opened that the script has no step for";
    // Cancelling lets the dialog's loop end, so the test fails instead of hanging. The command is
    // posted, to be handled once that loop runs.
    PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  auto step = s->m_steps[s->m_next++];  // a copy: nested dialogs take the next step
  step(dlg);
}

namespace {
std::map<int, std::string>& Texts() {
  static std::map<int, std::string> t;
  return t;
}
// Returning false leaves the "#n" form to the caller.
bool TestText(int number, CString* out) {
  auto it = Texts().find(number);
  if (it == Texts().end()) return false;
  *out = it->second.c_str();
  return true;
}
}  // namespace

void UseTexts(const std::map<int, std::string>& texts) {
  Texts() = texts;
  AfxSetTextSource(&TestText);
}

ParentLog& ParentLog::Get() {
  static ParentLog log;
  return log;
}

INT_PTR ParentLog::DlgProc(HWND, UINT msg, WPARAM wp, LPARAM lp) {
  ParentLog& log = Get();
  switch (msg) {
    case WM_COMMAND:
      log.entries.push_back("cmd " + std::to_string(LOWORD(wp)) + " " + std::to_string(HIWORD(wp)));
      return TRUE;
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<NMHDR*>(lp);
      // Notification codes are unsigned in NMHDR but mostly defined as negative numbers, so the
      // cast logs NM_CLICK as -2.
      log.entries.push_back("notify " + std::to_string(nm->idFrom) + " " + std::to_string(static_cast<int>(nm->code)));
      auto it = log.notifyAnswers.find(nm->code);
      return it == log.notifyAnswers.end() ? FALSE : it->second;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      log.entries.push_back(std::string(msg == WM_HSCROLL ? "hscroll " : "vscroll ") + std::to_string(LOWORD(wp)) + " " +
                            std::to_string(static_cast<short>(HIWORD(wp))));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace uitest
