// The notification area: a program's icon in the tray host's area of the desktop (on
// X11 the freedesktop system tray, an XEmbed client docked by the host that owns the
// tray selection). Presses on an icon come back to its window as the icon's callback
// message: wParam the icon's id, lParam the mouse message (WM_LBUTTONDOWN ...), with
// the pointer's screen position left for GetCursorPos. With no tray host an icon
// cannot be shown and NIM_ADD answers FALSE: a program that would hide itself in the
// tray stays shown instead.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "platform/ui/WinDefs.h"

class CCommandImages;

// An icon's picture: 0x00RRGGBB pixels, rows top first; kIconClear where the tray's
// own background shows through.
struct SIconPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
inline constexpr uint32_t kIconClear = 0xFF000000u;
using HICON = const SIconPicture*;

// The picture of one command's image in an image strip; FALSE when it has none.
BOOL IconFromImages(const CCommandImages& images, UINT id, SIconPicture* out);

inline constexpr DWORD NIM_ADD = 0x0;
inline constexpr DWORD NIM_MODIFY = 0x1;
inline constexpr DWORD NIM_DELETE = 0x2;
inline constexpr UINT NIF_MESSAGE = 0x1;
inline constexpr UINT NIF_ICON = 0x2;
inline constexpr UINT NIF_TIP = 0x4;

struct NOTIFYICONDATA {
  DWORD cbSize = sizeof(NOTIFYICONDATA);
  HWND hWnd = nullptr;
  UINT uID = 0;
  UINT uFlags = 0;
  UINT uCallbackMessage = 0;
  HICON hIcon = nullptr;  // copied: the caller's picture may go after the call
  char szTip[128] = {};
};
using PNOTIFYICONDATA = NOTIFYICONDATA*;

// Adds, changes or removes the icon (hWnd, uID). NIM_ADD of an icon already there and
// NIM_MODIFY or NIM_DELETE of one that is not answer FALSE, as does NIM_ADD without a
// tray host. An icon is removed with its window too.
BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATA data);
// Whether the desktop has a tray host now.
bool HasTrayHost();

// What the notification area holds (for the display and for tests).
struct STrayIconState {
  HWND window = nullptr;
  UINT id = 0;
  UINT callback = 0;
  CString tip;
  SIconPicture picture;
};
std::vector<STrayIconState> TrayIcons();

namespace UiInput {
// A mouse message on an icon at the screen point (x, y): posts the icon's callback
// message. FALSE for an icon that is not there.
bool TrayIconMouse(HWND window, UINT id, UINT mouseMessage, int x, int y);
}  // namespace UiInput
