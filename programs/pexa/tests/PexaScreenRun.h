// What the marker program X11 tests compare and click, beside the running program of
// PexaRunKit.h: a screenshot of the view against the headless view's pictures (all of
// it, what it draws, what an edit changed), and menu items found and chosen with the
// pointer. Include it after PexaScreenKit.h and before the X11 screen helpers (their
// Xlib macros come last).
#pragma once
#include <string>
#include <vector>

#include "platform/ui/Menu.h"
#include "platform/ui/tests/DialogKit.h"
#include "platform/ui/tests/X11Kit.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/tests/PexaScreenKit.h"

#include "platform/ui/tests/X11Screen.h"

namespace pexa_x11 {

// The share (percent) of the sampled view pixels of a screenshot (every fourth pixel
// both ways) that the headless picture of the view shows too.
inline int PercentAsHeadless(const Picture& shot, const Picture& headless, const CRect& view) {
  int same = 0, total = 0;
  for (int y = 0; y < headless.height; y += 4)
    for (int x = 0; x < headless.width; x += 4) {
      if (view.left + x >= shot.width || view.top + y >= shot.height) continue;
      ++total;
      if (shot.At(view.left + x, view.top + y) == headless.At(x, y)) ++same;
    }
  return total > 0 ? same * 100 / total : 0;
}

// A mostly empty view matches nearly everywhere; these two look only where it counts.
// The share (percent) of the sampled pixels the headless picture draws (those not of
// its top-left pixel's background colour) that the screenshot shows alike.
inline int PercentOfDrawnAsHeadless(const Picture& shot, const Picture& headless, const CRect& view) {
  if (headless.width == 0) return 0;
  const uint32_t background = headless.At(0, 0);
  int same = 0, total = 0;
  for (int y = 0; y < headless.height; y += 2)
    for (int x = 0; x < headless.width; x += 2) {
      if (headless.At(x, y) == background || view.left + x >= shot.width || view.top + y >= shot.height) continue;
      ++total;
      if (shot.At(view.left + x, view.top + y) == headless.At(x, y)) ++same;
    }
  return total > 0 ? same * 100 / total : 0;
}

// Of the pixels where two headless pictures differ (a state before and after an edit),
// the share (percent) where the screenshot shows the second; 0 when they do not differ.
inline int PercentOfChangesShown(const Picture& shot, const Picture& before, const Picture& after, const CRect& view) {
  if (before.width != after.width || before.height != after.height) return 0;
  int shown = 0, total = 0;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x) {
      if (before.At(x, y) == after.At(x, y) || view.left + x >= shot.width || view.top + y >= shot.height) continue;
      ++total;
      if (shot.At(view.left + x, view.top + y) == after.At(x, y)) ++shown;
    }
  return total > 0 ? shown * 100 / total : 0;
}

inline std::string PointText(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// The top-level popup of the frame's menu bar that holds the command; -1 for none.
inline int PopupOf(HWND frame, UINT command) {
  HMENU bar = ::GetMenu(frame);
  for (int i = 0; i < ::GetMenuItemCount(bar); ++i)
    if (HMENU sub = ::GetSubMenu(bar, i))
      for (int k = 0; k < ::GetMenuItemCount(sub); ++k)
        if (::GetMenuItemID(sub, k) == command) return i;
  return -1;
}

// The screen centre of the popup's bar item.
inline CPoint BarItemCentre(HWND frame, int popup) {
  CRect r;
  return GetMenuItemRect(frame, ::GetMenu(frame), popup, &r) ? r.CenterPoint() : CPoint(0, 0);
}

// The centre of a popup's item on the screen: under the bar item, after the items
// (22 pixels) and separators (8) above it, within the popup's border.
inline CPoint ItemCentre(HWND frame, int popup, UINT command) {
  HMENU bar = ::GetMenu(frame);
  CRect r;
  if (!GetMenuItemRect(frame, bar, popup, &r)) return CPoint(0, 0);
  HMENU sub = GetSubMenu(bar, popup);
  int y = r.bottom + 1 + 2;
  for (int i = 0; i < GetMenuItemCount(sub); ++i) {
    const UINT id = GetMenuItemID(sub, i);
    if (id == command) return CPoint(r.left + 30, y + 11);
    y += id == 0 ? 8 : 22;
  }
  return CPoint(0, 0);
}

// The popup opened from its bar item (the pointer there first: the view lets go of the
// mouse as the pointer leaves it), then its item clicked.
inline bool ChooseMenuItem(const std::string& display, CPoint bar, CPoint item) {
  return uitest::RunTool(display, "mousemove " + PointText(bar)) && uitest::WaitIdle(display) &&
         uitest::RunTool(display, "click 1") && uitest::WaitIdle(display) &&
         uitest::RunTool(display, "mousemove " + PointText(item)) && uitest::WaitIdle(display) &&
         uitest::RunTool(display, "click 1") && uitest::WaitIdle(display);
}

}  // namespace pexa_x11
