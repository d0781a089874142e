// CFixedLineStyles: system dash and dash-dot lengths set by the caller and no library
// style loaded, for the flattener's tests, fuzz target and benchmark (header only; its
// users link the drawing folder).
#pragma once
#include "draw/FlattenLineStyles.h"

class CFixedLineStyles : public CFlattenLineStyles {
 public:
  float dash[2] = {1, 0.5f};
  float dashDot[2] = {2, 1};

  bool GetSystemDashLengths(float out[2]) const override {
    out[0] = dash[0], out[1] = dash[1];
    return true;
  }
  bool GetSystemDashDotLengths(float out[2]) const override {
    out[0] = dashDot[0], out[1] = dashDot[1];
    return true;
  }
  CLineStyleRenderer* GetSystemDash() override { return nullptr; }
  CLineStyleRenderer* GetSystemDashDot() override { return nullptr; }
  CLineStyleRenderer* GetSystemCut() override { return nullptr; }
  CLineStyleRenderer* FindLibraryStyle(LineStyleFamily, const char*) override { return nullptr; }
  CLineStyleRenderer* GetDashPattern(const uint8_t*) override { return nullptr; }
};
