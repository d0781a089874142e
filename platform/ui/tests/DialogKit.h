// What the dialog tests share: templates from text, a script that drives each modal
// dialog as it opens, input as a user gives it (keys, typing, clicks on controls)
// with the messages handled as a dialog's loop handles them, and a text table.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/DialogManager.h"
#include "platform/ui/Wnd.h"

namespace uitest {

// A template from its text; the test fails when it does not parse.
CDialogTemplate Template(const std::string& text);

// Handles every waiting message as a dialog loop does (dialog keys first).
void PumpDialogs();
// A key pressed and released (with Shift or Ctrl held when asked), then handled.
void Press(UINT vk, bool shift = false, bool ctrl = false);
// Typed text (GBK), each character handled before the next.
void Type(const char* text);
// A left click in the middle of a window (or at a client point of it).
void Click(HWND h);
void ClickAt(HWND h, int x, int y);
void DoubleClickAt(HWND h, int x, int y);
// The focus window's control id (0 when none).
int FocusId();
CString Text(HWND dlg, int id);

// Runs one function per modal dialog, in the order they open; each gets the dialog
// and drives it (the last one usually ends it). Removes the hook when it goes.
class DialogScript {
 public:
  DialogScript();
  ~DialogScript();
  DialogScript& Then(std::function<void(HWND)> step);
  int Opened() const { return m_opened; }
  bool Done() const { return m_next == m_steps.size(); }

 private:
  static void Hook(HWND dlg, void* self);
  std::vector<std::function<void(HWND)>> m_steps;
  size_t m_next = 0;
  int m_opened = 0;
};

// A text table for tests: the numbers given, "#n" for the rest.
void UseTexts(const std::map<int, std::string>& texts);

// Records what reaches a dialog from its controls: "cmd <id> <code>",
// "notify <id> <code>", "hscroll <code> <pos>", "vscroll <code> <pos>".
class ParentLog {
 public:
  static ParentLog& Get();
  std::vector<std::string> entries;
  // Answer given to WM_NOTIFY codes (to refuse a change).
  std::map<UINT, LRESULT> notifyAnswers;
  static INT_PTR DlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
};

}  // namespace uitest
