// A marker dialog opened from a view's mouse handling: the view may still hold the
// mouse capture, which would keep the dialog's clicks from it.
#pragma once
#include "platform/ui/Window.h"

inline void ReleaseViewCapture() {
  if (::GetCapture() != nullptr) ::ReleaseCapture();
}
