// Internal: the pictures of windows. Each window keeps its own raster surface of its
// client size (kept top-left when the size changes); a window's picture is its
// surface with its visible children's pictures drawn over it in z-order.
#pragma once
#include <memory>

#include "platform/ui/WinDefs.h"

typedef struct _cairo_surface cairo_surface_t;

namespace vkui {

struct CWindowImage {
  CWindowImage() = default;
  CWindowImage(const CWindowImage&) = delete;
  CWindowImage& operator=(const CWindowImage&) = delete;
  ~CWindowImage();
  int width = 0;
  int height = 0;
  int stride = 0;               // bytes a row
  unsigned char* data = nullptr;  // 32-bit pixels, 0x00RRGGBB in native order
  cairo_surface_t* surface = nullptr;
};

// The picture of a window and its children (null for a dead window).
std::shared_ptr<CWindowImage> ComposeWindow(HWND h);
inline std::shared_ptr<CWindowImage> ComposeTopLevel(HWND top) { return ComposeWindow(top); }

// Surface upkeep, lock held: sized to the window's client area; freed with it.
void ResizeSurface(struct WindowRec* w);
void FreeSurface(struct WindowRec* w);

}  // namespace vkui
