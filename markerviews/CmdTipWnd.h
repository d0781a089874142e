// CCmdTipWnd: the tip the marker view's tool stack shows at the pointer when it
// refuses a tool. The shell's tip window keeps the text; this one measures it
// word-wrapped, sits with its bottom edge at the pointer (kept on the screen), never
// takes the focus and hides itself on the first pointer move in a later second.
#pragma once
#include <ctime>

#include "platform/core/Rect.h"
#include "shell/VekTipWnd.h"

class CCmdTipWnd : public CVekTipWnd {
 public:
  // The gap kept to the screen's right edge.
  static constexpr int kEdgeGap = 5;

  ~CCmdTipWnd() override;

  // The hidden tip over the screen, owned by `owner`: 1 when it exists afterwards
  // (also when it existed before), 0 when it could not be made.
  int CreateTip(CWnd* owner);
  // Shows `text` at the screen point (x, y), measured for `lines` lines; a null or
  // empty text changes nothing.
  void ShowTip(int x, int y, const char* text, int lines = 1);
  // Hides the tip unless it was shown in the second `now` (the clock's by default).
  void HideTipIfStale(std::time_t now);
  void HideTipIfStale() { HideTipIfStale(std::time(nullptr)); }
  bool IsTipShown() const;
  // The second the tip was last shown in.
  std::time_t GetShownAt() const { return m_shownAt; }

  // Where a tip of w x h goes for the pointer at (x, y) on a screen `screenWidth` wide:
  // its bottom at the pointer, moved left to end kEdgeGap before the right edge, and
  // down to the top edge when it would pass it.
  static CRect PlaceTip(int x, int y, int w, int h, int screenWidth);

  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  std::time_t m_shownAt = 0;
};
