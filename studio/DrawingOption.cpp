// The drawing option; see DrawingOption.h.
#include "studio/DrawingOption.h"

#include "base/SysAttr.h"

int16_t GetSmoothDrawing() { return g_sysAttr.m_words[kWordSmoothDrawing]; }

void SetSmoothDrawing(int16_t on) { g_sysAttr.m_words[kWordSmoothDrawing] = on; }

// The initialiser reads the old word before the body zeroes it, so nested instances unwind to the
// outermost saved value.
CSmoothDrawingOff::CSmoothDrawingOff() : m_saved(GetSmoothDrawing()) { SetSmoothDrawing(0); }

CSmoothDrawingOff::~CSmoothDrawingOff() { SetSmoothDrawing(m_saved); }
