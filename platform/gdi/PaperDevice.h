// Paper of a size and resolution with nothing to draw on: it answers a printer's
// capabilities (the paper's millimetres, its pixels at the resolution) and keeps no
// pixels and no pages, so that pages can be counted before any is drawn.
#pragma once
#include "platform/gdi/DrawDevice.h"

class CPaperDevice : public CDrawDevice {
 public:
  CPaperDevice(double widthMm, double heightMm, int dpi = 300)
      : m_widthMm(widthMm), m_heightMm(heightMm), m_dpi(dpi > 0 ? dpi : 300) {}
  int GetDeviceCaps(int index) const override { return Caps(index, m_widthMm, m_heightMm, m_dpi); }
  // The capabilities of paper widthMm x heightMm at `dpi` device pixels an inch, as
  // a printer context answers them (the document device's too).
  static int Caps(int index, double widthMm, double heightMm, int dpi);

 private:
  double m_widthMm, m_heightMm;
  int m_dpi;
};
