// The display without a screen: a fixed screen size; input comes from tests
// (UiInput), pictures stay with the windows (WindowPicture).
#pragma once
#include "platform/ui/Display.h"

class CHeadlessDisplay : public CDisplay {
 public:
  const char* Name() const override { return "headless"; }
  CRect ScreenRect() const override { return CRect(0, 0, 1280, 1024); }
};
