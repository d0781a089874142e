// The general option page's drawing option (its check box 2035): lines drawn
// smoothed (anti-aliased) on screen. A word of the system attribute block, kept in
// its file with the other options; printing switches it off while it draws.
#pragma once
#include <cstdint>

// The word of the block that holds it (1 on, 0 off).
inline constexpr int16_t kWordSmoothDrawing = 752;

int16_t GetSmoothDrawing();
void SetSmoothDrawing(int16_t on);

// The option off while it lives and back as it was when it goes, on every path.
class CSmoothDrawingOff {
 public:
  CSmoothDrawingOff();
  ~CSmoothDrawingOff();
  CSmoothDrawingOff(const CSmoothDrawingOff&) = delete;
  CSmoothDrawingOff& operator=(const CSmoothDrawingOff&) = delete;

 private:
  int16_t m_saved;
};
