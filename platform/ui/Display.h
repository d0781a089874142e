// The display the window system shows its top-level windows on: headless (each window
// keeps its own picture, tests inject input) or X11. Chosen once at start; the thread
// that starts it runs it: that thread waits for messages in one poll() over the
// display's connection, a wake-up pipe (written when a message arrives for it) and the
// file descriptors registered here (serial ports), with the next timer as timeout.
#pragma once
#include <map>
#include <mutex>

#include "platform/core/String.h"
#include "platform/ui/WinDefs.h"

struct SIconPicture;

class CDisplay {
 public:
  CDisplay();
  virtual ~CDisplay();
  CDisplay(const CDisplay&) = delete;
  CDisplay& operator=(const CDisplay&) = delete;

  virtual const char* Name() const = 0;
  virtual CRect ScreenRect() const = 0;
  // Whether window pictures have reached the screen through memory shared with the
  // server (large frames on an X server that could attach it).
  virtual bool SharesImages() const { return false; }
  // Top-level window events (called with the window lock held: no window calls here).
  virtual void WindowCreated(HWND) {}
  virtual void WindowDestroyed(HWND) {}
  virtual void WindowShown(HWND, bool) {}
  virtual void WindowMoved(HWND, const CRect&) {}
  virtual void WindowTextChanged(HWND) {}
  virtual void SetCursorShape(HCURSOR) {}
  virtual void WarpPointer(POINT) {}
  // A top-level window's picture changed inside `rect` (its client coordinates);
  // called without the window lock.
  virtual void Present(HWND, const CRect&) {}
  // The notification area. ShowTrayIcon shows or changes the icon (window, id) and
  // answers false when no tray host could take it; its presses reach
  // UiInput::TrayIconMouse. Called with the tray's lock held: no window calls here.
  virtual bool HasTrayHost() { return false; }
  virtual bool ShowTrayIcon(HWND, UINT, const SIconPicture&, const CString&) { return false; }
  virtual void HideTrayIcon(HWND, UINT) {}
  // Text on the clipboard (GBK bytes).
  virtual void SetClipboardText(const CString& text) { m_clipboard = text; }
  virtual CString GetClipboardText() { return m_clipboard; }

  // The display thread's wait: returns after an event, a Wake, a registered
  // descriptor becoming ready (its callback has run) or the timeout (-1: none).
  void Wait(int timeoutMs);
  void Wake();
  // The display thread has handled every message and is about to wait: answers what
  // asks whether the program keeps up (the desktop's ping of a window).
  virtual void Idle() {}
  using FdCallback = void (*)(int fd, short revents, void* context);
  // Calls `cb` on the display thread when `fd` has any of `events` (poll flags).
  bool RegisterFd(int fd, short events, FdCallback cb, void* context);
  void UnregisterFd(int fd);

 protected:
  // The connection to watch (-1 none) and what to do when it has input.
  virtual int ConnectionFd() const { return -1; }
  virtual bool EventsQueued() { return false; }  // already read from the connection
  virtual void ProcessEvents() {}
  CString m_clipboard;

 private:
  struct Watch {
    short events;
    FdCallback cb;
    void* context;
  };
  int m_wake[2] = {-1, -1};
  bool m_woken = false;
  std::mutex m_lock;
  std::map<int, Watch> m_fds;
};

// The display in use; null until InitDisplay.
CDisplay* GetDisplay();
enum class DisplayKind { kAuto, kHeadless, kX11 };
// Chooses the display: kAuto takes X11 when DISPLAY is set and VK_DISPLAY is not
// "headless" (and the X server answers), else headless. The calling thread runs it.
CDisplay* InitDisplay(DisplayKind kind = DisplayKind::kAuto);
// Ends the display (its top-level windows should be gone first).
void ShutDownDisplay();

// The clipboard's text, through the display (GBK bytes).
bool SetClipboardText(const char* text);
CString GetClipboardText();
