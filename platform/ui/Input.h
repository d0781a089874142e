// Input as a display or a test delivers it, routed as Windows routes it: mouse
// messages to the capture window or the window under the pointer (client
// coordinates, MK_ flags, double clicks for CS_DBLCLKS classes), the wheel and keys
// to the focus window (wheel position in screen coordinates), key presses carrying
// the bytes they type (GBK) for TranslateMessage's WM_CHAR.
#pragma once
#include "platform/ui/WinDefs.h"

namespace UiInput {
enum Button { kLeft = 0, kRight = 1, kMiddle = 2 };
void MouseMove(int screenX, int screenY);
// What makes a press a double click: the time since the last press at the same place
// (as a display gives it), always the second of a double click, or never one, whatever
// time has passed (input scripted on a slow or a fast machine).
enum Press { kTimedPress = 0, kSecondOfDouble = 1, kSinglePress = 2 };
// A press or release.
void MouseButton(Button button, bool down, int screenX, int screenY, Press press = kTimedPress);
void MouseWheel(int delta, int screenX, int screenY);
// A key going down or up; `chars` are the bytes the press types (null: the key's own
// character on a US layout, if any).
void Key(UINT vk, bool down, const char* chars = nullptr);
// Types GBK text: one key press per character (ASCII by its key, anything else as an
// input-method key carrying the character's bytes).
void TypeText(const char* gbk);
// The virtual key and shift need of an ASCII character on a US layout (0 when none).
UINT VkOfChar(char c, bool* shift);
}  // namespace UiInput

