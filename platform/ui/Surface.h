// Internal: the pictures of windows. Each window keeps its own raster picture of its
// client size (kept top-left when the size changes); a window's composed picture is
// its own with its visible children's drawn over it in z-order.
#pragma once
#include <memory>

#include "platform/ui/WinDefs.h"

typedef struct _cairo_surface cairo_surface_t;
class CDrawDevice;

namespace vkui {

struct WindowRec;

struct CWindowImage {
  CWindowImage() = default;
  CWindowImage(const CWindowImage&) = delete;
  CWindowImage& operator=(const CWindowImage&) = delete;
  ~CWindowImage();
  int width = 0;
  int height = 0;
  int stride = 0;                 // bytes a row
  unsigned char* data = nullptr;  // 32-bit pixels, 0x00RRGGBB in native order
  cairo_surface_t* surface = nullptr;
};

// The composed picture of a window and its children (null for a dead window).
std::shared_ptr<CWindowImage> ComposeWindow(HWND h);

// Composes only the rectangle r (window coordinates) of the window's picture into a
// kept image of at least the window's size, the rest of which it leaves alone; the
// pixels inside r are those ComposeWindow gives. False for a dead window or an image
// smaller than the window (the caller makes one of GetWindowImageSize's size).
bool ComposeWindowRect(HWND h, const CRect& r, cairo_surface_t* target);
bool GetWindowImageSize(HWND h, int* width, int* height);

// Upkeep, lock held: the picture sized to the window's client area; freed with it.
void ResizeSurface(WindowRec* w);
void FreeSurface(WindowRec* w);
// A raster device drawing on the window's picture (lock held; null for an empty window).
std::shared_ptr<CDrawDevice> WindowDevice(WindowRec* w);

// The title strip of a captioned MDI child, drawn again after its text, size or
// activation changed (lock not held; nothing for other windows).
void RefreshCaption(HWND h);
// Marks the child's caption as the active or an inactive one and redraws it.
void SetCaptionActive(HWND h, bool active);

}  // namespace vkui
