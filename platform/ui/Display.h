// The display the window system shows its top-level windows on: headless (each window
// keeps its own picture, tests inject input) or X11. Chosen once at start.
#pragma once
#include "platform/ui/WinDefs.h"

class CDisplay {
 public:
  virtual ~CDisplay() = default;
  virtual const char* Name() const = 0;
  virtual CRect ScreenRect() const = 0;
  // Top-level window events (called with the window lock held: no window calls here).
  virtual void WindowCreated(HWND) {}
  virtual void WindowDestroyed(HWND) {}
  virtual void WindowShown(HWND, bool) {}
  virtual void WindowMoved(HWND, const CRect&) {}
  virtual void WindowTextChanged(HWND) {}
  virtual void SetCursorShape(HCURSOR) {}
  virtual void WarpPointer(POINT) {}
  // A top-level window's picture changed inside `rect` (its client coordinates).
  virtual void Present(HWND, const CRect&) {}
  // Waiting on the thread that runs the display: true when the display has its own
  // event source, and then Wait blocks (lock released) until an event, Wake or the
  // timeout (milliseconds, -1 none), turning events into input and invalid regions.
  virtual bool HasEvents() const { return false; }
  virtual void Wait(int) {}
  virtual void Wake() {}
};

// The display in use; null until InitDisplay.
CDisplay* GetDisplay();
enum class DisplayKind { kAuto, kHeadless, kX11 };
// Chooses the display: kAuto takes X11 when DISPLAY is set and VK_DISPLAY is not
// "headless", else headless. The calling thread runs the display. Returns the display.
CDisplay* InitDisplay(DisplayKind kind = DisplayKind::kAuto);
// Ends the display (top-level windows should be gone); a headless display follows.
void ShutDownDisplay();
