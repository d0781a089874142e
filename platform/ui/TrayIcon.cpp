/*
 * Keeps the list of icons in the notification area and matches it with what the display shows.
 * Shell_NotifyIcon adds, changes and removes entries, and vkui::ForgetTrayIconsOf drops those of
 * one window. A mouse message travels the other way: TrayIconMouse looks the icon up and posts its
 * callback message to the window. They all share one list behind one lock, and an icon is known by
 * its window and id together.
 */
#include "platform/ui/TrayIcon.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/ui/Display.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Message.h"
#include "platform/ui/WinState.h"

namespace {

struct STray {
  std::mutex lock;
  std::vector<STrayIconState> icons;
};

// Built on the first call, which C++ makes safe between threads, so no start-up order matters.
STray& Tray() {
  static STray tray;
  return tray;
}

// The icon (window, id), or end. Tray lock held.
std::vector<STrayIconState>::iterator FindIcon(STray& t, HWND window, UINT id) {
  return std::find_if(t.icons.begin(), t.icons.end(),
                      [&](const STrayIconState& s) { return s.window == window && s.id == id; });
}

// The tip is cut at the buffer's end whatever the caller left there.
CString TipOf(const NOTIFYICONDATA& d) { return CString(d.szTip, static_cast<int>(strnlen(d.szTip, sizeof d.szTip))); }

}  // namespace

BOOL IconFromImages(const CCommandImages& images, UINT id, SIconPicture* out) {
  const int index = images.IndexOf(id);
  if (index < 0) return FALSE;
  const CSize size = images.m_images.GetImageSize();
  out->width = size.cx;
  out->height = size.cy;
  // Every pixel starts clear; the loop fills in only those for which the image list has a colour.
  out->pixels.assign(static_cast<size_t>(size.cx) * size.cy, kIconClear);
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      const COLORREF c = images.m_images.GetPixel(index, x, y);
      if (c == CLR_INVALID) continue;
      // A COLORREF holds red in its low byte and the picture holds blue there, so the outer two
      // swap: 0x000080FF becomes 0x00FF8000.
      out->pixels[static_cast<size_t>(y) * size.cx + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  return TRUE;
}

bool HasTrayHost() {
  CDisplay* display = GetDisplay();
  return display != nullptr && display->HasTrayHost();
}

BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATA data) {
  if (data == nullptr || data->cbSize < sizeof(NOTIFYICONDATA) || !IsWindow(data->hWnd)) return FALSE;
  CDisplay* display = GetDisplay();
  STray& t = Tray();
  // Held across the display calls below. The mutex is not recursive, so those calls must not come
  // back on this thread into a function that takes it.
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = FindIcon(t, data->hWnd, data->uID);
  switch (message) {
    case NIM_ADD: {
      if (it != t.icons.end()) return FALSE;
      STrayIconState s;
      s.window = data->hWnd;
      s.id = data->uID;
      if (data->uFlags & NIF_MESSAGE) s.callback = data->uCallbackMessage;
      if ((data->uFlags & NIF_ICON) && data->hIcon != nullptr) s.picture = *data->hIcon;
      if (data->uFlags & NIF_TIP) s.tip = TipOf(*data);
      // The display is asked first, so an icon it refuses never enters the list.
      if (display == nullptr || !display->ShowTrayIcon(s.window, s.id, s.picture, s.tip)) return FALSE;
      t.icons.push_back(std::move(s));
      return TRUE;
    }
    case NIM_MODIFY: {
      if (it == t.icons.end()) return FALSE;
      // Changes are made on a copy: fields without their flag keep the old value, and a refused
      // change leaves the stored icon as it was.
      STrayIconState s = *it;
      if (data->uFlags & NIF_MESSAGE) s.callback = data->uCallbackMessage;
      if ((data->uFlags & NIF_ICON) && data->hIcon != nullptr) s.picture = *data->hIcon;
      if (data->uFlags & NIF_TIP) s.tip = TipOf(*data);
      if (display == nullptr || !display->ShowTrayIcon(s.window, s.id, s.picture, s.tip)) return FALSE;
      *it = std::move(s);
      return TRUE;
    }
    case NIM_DELETE:
      if (it == t.icons.end()) return FALSE;
      // The entry goes even when there is no display left to hide it from.
      if (display != nullptr) display->HideTrayIcon(it->window, it->id);
      t.icons.erase(it);
      return TRUE;
    default:
      return FALSE;
  }
}

std::vector<STrayIconState> TrayIcons() {
  STray& t = Tray();
  std::lock_guard<std::mutex> hold(t.lock);
  // The caller gets a copy, which stays valid after the lock is released.
  return t.icons;
}

namespace vkui {

void ForgetTrayIconsOf(HWND h) {
  CDisplay* display = S().display;
  STray& t = Tray();
  std::lock_guard<std::mutex> hold(t.lock);
  for (auto it = t.icons.begin(); it != t.icons.end();) {
    if (it->window != h) {
      ++it;
      continue;
    }
    if (display != nullptr) display->HideTrayIcon(it->window, it->id);
    // Erasing makes the old iterator invalid; the walk goes on from the one erase returns.
    it = t.icons.erase(it);
  }
}

}  // namespace vkui

namespace UiInput {

bool TrayIconMouse(HWND window, UINT id, UINT mouseMessage, int x, int y) {
  UINT callback = 0;
  {
    STray& t = Tray();
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = FindIcon(t, window, id);
    if (it == t.icons.end()) return false;
    // Copied out so that neither the cursor update nor the post runs under the tray lock.
    callback = it->callback;
  }
  {
    std::lock_guard<std::mutex> lk(vkui::S().m);
    // Set before the post, so the position is in place when the window handles the message.
    vkui::S().cursorPos = POINT{x, y};
  }
  // An icon without a callback message still counts as found; nothing is posted for it.
  return callback == 0 || PostMessage(window, callback, id, static_cast<LPARAM>(mouseMessage));
}

}  // namespace UiInput
