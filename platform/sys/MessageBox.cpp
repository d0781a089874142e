/*
 * Answers each message box from the first source that has something to say: the queued answers,
 * then the registered show function, then the default for the button set. Every box is counted and
 * its text recorded before any of them is tried. All functions share one State behind its mutex.
 */
#include "platform/sys/MessageBox.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace {
struct State {
  std::mutex lock;
  std::deque<int> answers;
  int shown = 0;
  CString last;
  bool echo = true;
  MessageBoxShowFn show = nullptr;
};
// Built on first use, so calls made while other static objects are being constructed work too.
State& S() {
  static State s;
  return s;
}

int DefaultAnswer(UINT type) {
  // For 0x124 the masks give 0x100 and 4, MB_YESNO with the second button as default, so the
  // answer is IDNO.
  bool second = (type & 0xF00) == MB_DEFBUTTON2;
  switch (type & 0xF) {
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    case MB_ABORTRETRYIGNORE: return second ? IDRETRY : IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return second ? IDNO : IDYES;
    case MB_RETRYCANCEL: return second ? IDCANCEL : IDRETRY;
    default: return IDOK;
  }
}
}  // namespace

int MessageBox(const char* text, const char* caption, UINT type) {
  State& s = S();
  MessageBoxShowFn show;
  {
    // The lock is not held while a dialog shows: its handlers may open another box.
    std::lock_guard<std::mutex> g(s.lock);
    ++s.shown;
    s.last = text ? text : "";
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
    if (!s.answers.empty()) {
      // Returned as queued, whether or not `type` offers that button.
      int a = s.answers.front();
      s.answers.pop_front();
      return a;
    }
    // Copied under the lock because SetMessageBoxShow may change it from another thread.
    show = s.show;
  }
  if (show) {
    if (int a = show(text ? text : "", caption ? caption : "", type)) return a;
  }
  return DefaultAnswer(type);
}

void SetMessageBoxShow(MessageBoxShowFn show) {
  std::lock_guard<std::mutex> g(S().lock);
  S().show = show;
}

int AfxMessageBox(const char* text, UINT type) { return MessageBox(text, "Vekora", type); }

namespace MessageBoxHook {
void PushAnswer(int answer) {
  std::lock_guard<std::mutex> g(S().lock);
  S().answers.push_back(answer);
}
// Leaves the echo setting and the show function as they are.
void Reset() {
  std::lock_guard<std::mutex> g(S().lock);
  S().answers.clear();
  S().shown = 0;
  S().last.Empty();
}
int ShownCount() {
  std::lock_guard<std::mutex> g(S().lock);
  return S().shown;
}
CString LastText() {
  std::lock_guard<std::mutex> g(S().lock);
  return S().last;
}
void SetEcho(bool echo) {
  std::lock_guard<std::mutex> g(S().lock);
  S().echo = echo;
}
}  // namespace MessageBoxHook
