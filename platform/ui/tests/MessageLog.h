// A window class whose procedure writes each message it gets to a log, as
// "name:WM_X", so tests compare message order against a table.
#pragma once
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

namespace uitest {

std::string MessageName(UINT msg);

class MessageLog {
 public:
  static MessageLog& Get();
  void Clear();  // the entries only
  void Reset();  // entries, handlers and ignored messages
  void Name(HWND h, const std::string& name);
  void Add(HWND h, UINT msg, WPARAM wp, LPARAM lp);
  void Note(const std::string& text);
  std::vector<std::string> Entries();
  // Entries for messages in `only` (all when empty).
  std::vector<std::string> Filtered(const std::vector<UINT>& only);
  // Messages not logged (noise in order tables).
  void Ignore(std::vector<UINT> msgs) { m_ignore = std::move(msgs); }
  // A handler a test installs for one message of one window; its result is returned.
  using Handler = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
  void OnMessage(UINT msg, Handler h) { std::lock_guard<std::mutex> g(m_lock); m_handlers[msg] = h; }
  Handler HandlerFor(UINT msg);

 private:
  std::mutex m_lock;
  std::map<HWND, std::string> m_names;
  std::vector<std::pair<UINT, std::string>> m_entries;
  std::vector<UINT> m_ignore;
  std::map<UINT, Handler> m_handlers;
};

// Registers the logging classes "LogWnd" and "LogWndDbl" (CS_DBLCLKS) once.
void RegisterLogClasses();
// Creates a logging window named `name`.
HWND MakeWindow(const std::string& name, DWORD style, HWND parent, int x, int y, int cx, int cy,
                UINT_PTR id = 0, const char* cls = "LogWnd");
// Takes and dispatches every waiting message (no waiting), as a message loop would.
int Pump();
// Destroys every top-level window left by a test.
void DestroyAll();

}  // namespace uitest
