/*
 * Turns the messages that test windows receive into text entries, in arrival order, that a test
 * can compare with a list. MakeWindow names a window, LogProc passes its messages to the one
 * shared MessageLog, and a test's handler or else DefWindowProc then answers them. Pump drives
 * queued messages along that path. Windows on several threads may log at once, so the log's
 * methods here hold one mutex while they use its data.
 */
#include "MessageLog.h"

#include <algorithm>
#include <cstdio>

namespace uitest {

std::string MessageName(UINT msg) {
  struct Name { UINT msg; const char* name; };
  static const Name kNames[] = {
      {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
      {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
      {WM_ENABLE, "WM_ENABLE"}, {WM_SETTEXT, "WM_SETTEXT"}, {WM_GETTEXT, "WM_GETTEXT"},
      {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"}, {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"},
      {WM_ERASEBKGND, "WM_ERASEBKGND"}, {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_SETCURSOR, "WM_SETCURSOR"}, {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
      {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
      {WM_CONTEXTMENU, "WM_CONTEXTMENU"}, {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"},
      {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"}, {WM_COMMAND, "WM_COMMAND"},
      {WM_TIMER, "WM_TIMER"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
      {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"}, {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
      {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"}, {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
      {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"}, {WM_MDIACTIVATE, "WM_MDIACTIVATE"},
  };
  // A value outside the table falls through to hexadecimal: WM_USER + 1 is logged as "0x0401".
  for (const Name& n : kNames) {
    if (n.msg == msg) return n.name;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "0x%04X", msg);
  return buf;
}

MessageLog& MessageLog::Get() {
  static MessageLog log;
  return log;
}

void MessageLog::Clear() {
  std::lock_guard<std::mutex> g(m_lock);
  m_entries.clear();
}

void MessageLog::Reset() {
  // Window names survive, so a window still open afterwards keeps its name in the log.
  std::lock_guard<std::mutex> g(m_lock);
  m_entries.clear();
  m_handlers.clear();
  m_ignore.clear();
}

void MessageLog::Name(HWND h, const std::string& name) {
  std::lock_guard<std::mutex> g(m_lock);
  m_names[h] = name;
}

void MessageLog::Add(HWND h, UINT msg, WPARAM, LPARAM) {
  std::lock_guard<std::mutex> g(m_lock);
  if (std::find(m_ignore.begin(), m_ignore.end(), msg) != m_ignore.end()) return;
  auto it = m_names.find(h);
  m_entries.emplace_back(msg, (it == m_names.end() ? std::string("?") : it->second) + ":" + MessageName(msg));
}

void MessageLog::Note(const std::string& text) {
  std::lock_guard<std::mutex> g(m_lock);
  // Message number 0 marks a note; Filtered lets it through any filter, so it can mark a point
  // between messages.
  m_entries.emplace_back(0, text);
}

std::vector<std::string> MessageLog::Entries() { return Filtered({}); }

std::vector<std::string> MessageLog::Filtered(const std::vector<UINT>& only) {
  std::lock_guard<std::mutex> g(m_lock);
  std::vector<std::string> out;
  for (auto& [msg, text] : m_entries) {
    if (only.empty() || msg == 0 || std::find(only.begin(), only.end(), msg) != only.end()) out.push_back(text);
  }
  return out;
}

MessageLog::Handler MessageLog::HandlerFor(UINT msg) {
  std::lock_guard<std::mutex> g(m_lock);
  auto it = m_handlers.find(msg);
  // The lock ends here, before the caller runs the handler. A handler that sends a message
  // re-enters Add, and the mutex is not recursive. A stored null counts as no handler.
  return it == m_handlers.end() ? nullptr : it->second;
}

namespace {
LRESULT LogProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  MessageLog::Get().Add(h, msg, wp, lp);
  if (auto handler = MessageLog::Get().HandlerFor(msg)) return handler(h, msg, wp, lp);
  return DefWindowProc(h, msg, wp, lp);
}
}  // namespace

void RegisterLogClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASS wc{CS_HREDRAW | CS_VREDRAW, LogProc, LoadCursor(nullptr, IDC_ARROW), 0xFFFFFF, "LogWnd"};
  RegisterClass(&wc);
  wc.style |= CS_DBLCLKS;
  wc.lpszClassName = "LogWndDbl";
  RegisterClass(&wc);
}

namespace {
struct Naming {
  std::string name;
};
void NameHook(HWND h, void* ctx) { MessageLog::Get().Name(h, static_cast<Naming*>(ctx)->name); }
}  // namespace

HWND MakeWindow(const std::string& name, DWORD style, HWND parent, int x, int y, int cx, int cy, UINT_PTR id,
                const char* cls) {
  RegisterLogClasses();
  Naming n{name};
  // Set before creation, because WM_NCCREATE and WM_CREATE are sent before CreateWindowEx returns
  // a handle.
  SetWindowCreateHook(NameHook, &n);
  return CreateWindowEx(0, cls, name.c_str(), style, x, y, cx, cy, parent, id, nullptr);
}

int Pump() {
  MSG m;
  int n = 0;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    // The quit is removed but not counted, and whatever is still queued stays for a later call.
    if (m.message == WM_QUIT) break;
    TranslateMessage(&m);
    DispatchMessage(&m);
    ++n;
  }
  return n;
}

void DestroyAll() {
  // Asks afresh each round, since destroying one window can destroy others and make a saved handle
  // stale.
  for (HWND h = GetTopWindow(nullptr); h; h = GetTopWindow(nullptr)) {
    // After a failed destroy the same window could stay on top and the loop would not end.
    if (!DestroyWindow(h)) break;
  }
  Pump();
}

}  // namespace uitest
