/*
 * Turns pointer and key events into messages queued for the window that should get them. The mouse
 * and key functions take the lock S().m, pick a target window and pass the message to QueueInput;
 * the helpers in the unnamed namespace work on the same shared state and rely on that lock being
 * held. TypeText and SetCursorPos go through Key and MouseMove, so they must not hold the lock
 * when they call them.
 */
#include "platform/ui/Input.h"

#include <cstdlib>
#include <cstring>

#include "platform/ui/Display.h"
#include "platform/ui/Message.h"
#include "platform/ui/WinState.h"

using namespace vkui;

namespace {

// Mouse buttons live in the same key table as Shift and Control, so a button change must be stored
// before the flags are built.
WPARAM MouseFlags() {
  const BYTE* k = S().keys;
  WPARAM f = 0;
  if (k[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
  if (k[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
  if (k[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

// The window a mouse event goes to (lock held): the capture, else the window under it.
WindowRec* MouseTarget(POINT screen) {
  // A capturing window gets the event wherever the pointer is, with no test of visibility or of
  // WS_DISABLED.
  if (S().capture) return Find(S().capture);
  // The first visible, unminimized window containing the point decides, so the order of topLevel
  // matters.
  for (HWND t : S().topLevel) {
    WindowRec* w = Find(t);
    if (!w || !(w->style & WS_VISIBLE) || w->minimized || !w->rect.PtInRect(screen)) continue;
    // A disabled top-level window swallows the event; it doesn't fall through to a window behind.
    if (w->style & WS_DISABLED) return nullptr;
    // Deepest visible, enabled child; disabled children let the point through.
    CPoint p(screen.x - w->rect.left, screen.y - w->rect.top);
    bool deeper = true;
    while (deeper) {
      deeper = false;
      for (HWND c : w->children) {
        WindowRec* k = Find(c);
        // Children with WS_EX_TRANSPARENT are passed over too, so a later sibling or the parent
        // can take the point.
        if (!k || !(k->style & WS_VISIBLE) || (k->style & WS_DISABLED) || (k->exStyle & WS_EX_TRANSPARENT) ||
            !k->rect.PtInRect(p)) {
          continue;
        }
        // The point is re-based before the child's own children are tested: for a child at (10,
        // 20) with no caption, (15, 50) becomes (5, 30).
        p.Offset(-k->rect.left, -k->rect.top - CaptionHeight(k));
        w = k;
        deeper = true;
        break;
      }
    }
    return w;
  }
  return nullptr;
}

LPARAM ClientPoint(WindowRec* w, POINT screen) {
  CPoint o = ClientOrigin(w);
  // Each coordinate keeps 16 bits. During capture one may be negative, and -5 is packed as 0xFFFB,
  // so readers must sign-extend it.
  return MAKELPARAM(screen.x - o.x, screen.y - o.y);
}

// The window keys and the wheel go to: the focus of the foreground window's thread,
// else the foreground window.
WindowRec* KeyTarget() {
  WindowRec* fg = Find(S().foreground);
  if (!fg) return nullptr;
  ThreadQueue* q = QueueOf(fg->threadId);
  if (q && q->focus) {
    // A focus handle that no longer finds a window falls back to the foreground window.
    if (WindowRec* f = Find(q->focus)) return f;
  }
  return fg;
}

void SetKey(UINT vk, bool down) {
  BYTE& b = S().keys[vk & 0xFF];
  // Only the "down" bit 0x80 changes; the other bits of the entry are kept.
  b = down ? static_cast<BYTE>(b | 0x80) : static_cast<BYTE>(b & ~0x80);
}

}  // namespace

namespace UiInput {

void MouseMove(int x, int y) {
  std::lock_guard<std::mutex> lk(S().m);
  POINT p{x, y};
  S().cursorPos = p;
  WindowRec* w = MouseTarget(p);
  if (w) QueueInput(w, WM_MOUSEMOVE, MouseFlags(), ClientPoint(w, p), p, 0);
}

void MouseButton(Button button, bool down, int x, int y, Press press) {
  static const UINT kVk[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
  static const UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  std::lock_guard<std::mutex> lk(S().m);
  POINT p{x, y};
  S().cursorPos = p;
  // The key state changes even when no window is hit, so a button released over nothing doesn't
  // stay down. It also makes a press carry its own MK_ flag and a release lack it.
  SetKey(kVk[button], down);
  WindowRec* w = MouseTarget(p);
  if (!w) return;
  // The messages of a button are consecutive: down, up, double click (0x0201, 0x0202, 0x0203 for
  // the left one).
  UINT msg = down ? kDown[button] : kDown[button] + 1;
  DWORD now = GetTickCount();
  ThreadQueue* q = QueueOf(w->threadId);
  if (down && q) {
    // kSecondOfDouble waives only the time limit: the class style, window, button and 2-pixel
    // distance must still match. The unsigned subtraction stays right when the tick count wraps:
    // 0x10 - 0xFFFFFFF0 is 32 ms.
    bool dbl = press != kSinglePress && (w->cls->wc.style & CS_DBLCLKS) && q->clickHwnd == w->handle &&
               q->clickMsg == msg && (press == kSecondOfDouble || now - q->clickTime <= GetDoubleClickTime()) &&
               std::abs(p.x - q->clickPt.x) <= 2 && std::abs(p.y - q->clickPt.y) <= 2;
    if (dbl) {
      msg = kDown[button] + 2;  // the ...DBLCLK message
      // Forgetting the click makes a third quick press a plain one instead of another double
      // click.
      q->clickHwnd = nullptr;
    } else {
      // Single presses are remembered as well, so one can be the first half of a later double
      // click.
      q->clickHwnd = w->handle;
      q->clickMsg = msg;
      q->clickTime = now;
      q->clickPt = p;
    }
  }
  QueueInput(w, msg, MouseFlags(), ClientPoint(w, p), p, 0);
}

void MouseWheel(int delta, int x, int y) {
  std::lock_guard<std::mutex> lk(S().m);
  POINT p{x, y};
  WindowRec* w = KeyTarget();
  if (!w) w = MouseTarget(p);
  if (!w) return;
  // The wheel distance travels in the high word, where -120 becomes 0xFF88. The stored cursor
  // position is left alone.
  QueueInput(w, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(MouseFlags()), delta), MAKELPARAM(x, y), p, 0);
}

UINT VkOfChar(char c, bool* shift) {
  *shift = false;
  if (c >= 'a' && c <= 'z') return static_cast<UINT>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') { *shift = true; return static_cast<UINT>(c); }
  if (c >= '0' && c <= '9') return static_cast<UINT>(c);
  static const char kShiftDigits[] = ")!@#$%^&*(";
  // The position in the string is the digit: '@' is at 2, so it is Shift+2. The test of c is
  // needed because strchr also finds the terminating zero.
  if (const char* d = std::strchr(kShiftDigits, c); d && c) { *shift = true; return static_cast<UINT>('0' + (d - kShiftDigits)); }
  struct Oem { char plain, shifted; UINT vk; };
  static const Oem kOem[] = {{';', ':', VK_OEM_1}, {'=', '+', VK_OEM_PLUS}, {',', '<', VK_OEM_COMMA},
                             {'-', '_', VK_OEM_MINUS}, {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2},
                             {'`', '~', VK_OEM_3}, {'[', '{', VK_OEM_4}, {'\\', '|', VK_OEM_5},
                             {']', '}', VK_OEM_6}, {'\'', '"', VK_OEM_7}};
  for (const Oem& o : kOem) {
    if (c == o.plain) return o.vk;
    if (c == o.shifted) { *shift = true; return o.vk; }
  }
  switch (c) {
    case ' ': return VK_SPACE;
    case '\r': case '\n': return VK_RETURN;
    case '\t': return VK_TAB;
    case '\b': return VK_BACK;
    case 27: return VK_ESCAPE;
    default: return 0;
  }
}

void Key(UINT vk, bool down, const char* chars) {
  std::lock_guard<std::mutex> lk(S().m);
  // Read before SetKey overwrites it; otherwise each press would look like an auto-repeat.
  bool wasDown = (S().keys[vk & 0xFF] & 0x80) != 0;
  SetKey(vk, down);
  WindowRec* w = KeyTarget();
  if (!w) return;
  ThreadQueue* q = QueueOf(w->threadId);
  if (!q) return;
  bool alt = (S().keys[VK_MENU] & 0x80) != 0;
  // Releasing Alt has already cleared its bit, so the key itself is tested to make its release a
  // WM_SYSKEYUP.
  UINT msg = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt || vk == VK_MENU ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lp = 1;
  // Bit 31 marks a release and bit 30 a key that was down before. A press sets bit 30 only when it
  // repeats.
  if (!down) lp |= static_cast<LPARAM>(0xC0000000u);
  else if (wasDown) lp |= 0x40000000;
  DWORD charsId = 0;
  if (down) {
    std::string bytes;
    if (chars) {
      bytes = chars;
    } else if (!(S().keys[VK_CONTROL] & 0x80)) {
      // The character of the key on a US layout, with Shift.
      bool shiftDown = (S().keys[VK_SHIFT] & 0x80) != 0;
      // Searches VkOfChar backwards: key 'A' gives 'a', or 'A' with Shift. Line feed is skipped
      // because it shares VK_RETURN with carriage return and would be found first.
      for (int c = 1; c < 128 && bytes.empty(); ++c) {
        bool needShift;
        if (VkOfChar(static_cast<char>(c), &needShift) == vk && needShift == shiftDown && c != '\n') {
          bytes.assign(1, static_cast<char>(c));
        }
      }
      // Set apart from the search, which finds nothing for Return while Shift is down.
      if (vk == VK_RETURN) bytes.assign(1, '\r');
    } else if (vk >= 'A' && vk <= 'Z') {
      bytes.assign(1, static_cast<char>(vk - 'A' + 1));  // Ctrl+letter types its control code
    }
    if (!bytes.empty()) {
      charsId = q->nextKeyChars++;
      // Zero means "no bytes" in the queued message, so the counter skips it when it wraps.
      if (q->nextKeyChars == 0) q->nextKeyChars = 1;
      q->keyChars[charsId] = bytes;
      if (q->keyChars.size() > 256) q->keyChars.erase(q->keyChars.begin());  // untranslated presses
    }
  }
  QueueInput(w, msg, vk, lp, S().cursorPos, charsId);
}

void TypeText(const char* gbk) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(gbk ? gbk : "");
  while (*s) {
    // A lead byte with nothing after it takes the single-byte path below, so the step of two can't
    // jump over the terminator.
    if (*s >= 0x81 && s[1]) {
      // A double-byte character comes from the input method (VK_PROCESSKEY).
      char bytes[3] = {static_cast<char>(s[0]), static_cast<char>(s[1]), 0};
      Key(0xE5, true, bytes);
      Key(0xE5, false);
      s += 2;
      continue;
    }
    bool shift;
    UINT vk = VkOfChar(static_cast<char>(*s), &shift);
    char one[2] = {static_cast<char>(*s), 0};
    // Shift is pressed and released around the key, so 'A' arrives as Shift down, A down, A up,
    // Shift up.
    if (shift) Key(VK_SHIFT, true);
    Key(vk ? vk : 0xE5, true, one);
    Key(vk ? vk : 0xE5, false);
    if (shift) Key(VK_SHIFT, false);
    ++s;
  }
}

}  // namespace UiInput

bool SetCursorPos(int x, int y) {
  {
    // This scope gives the lock back before MouseMove takes it; std::mutex isn't recursive, so
    // holding it would deadlock.
    std::lock_guard<std::mutex> lk(S().m);
    if (S().display) S().display->WarpPointer(POINT{x, y});
  }
  // The pointer moved: the window under it hears of it, as after a real move.
  UiInput::MouseMove(x, y);
  return true;
}
