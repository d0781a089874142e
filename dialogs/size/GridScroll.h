// Where a scroll-bar message takes the first visible line of the size dialogs' grids.
#pragma once
#include <algorithm>

#include "platform/ui/Controls.h"

// Line steps move by 1, page steps by `page`, thumb and ends as given; the result
// stays within 0..largest. With `grow` (lists that grow when scrolled past their
// end), a line or page step that would pass the end leaves the position and sets
// *grow to the lines to append (1 or `page`); *grow is 0 otherwise.
inline int ScrolledPosition(UINT code, UINT pos, int at, int largest, int page, int* grow) {
  if (grow != nullptr) *grow = 0;
  const auto forward = [&](int step) {
    if (at + step <= largest) return at + step;
    if (grow != nullptr) {
      *grow = step;
      return at;
    }
    return largest;
  };
  switch (code) {
    case SB_LINEUP: return std::max(at - 1, 0);
    case SB_LINEDOWN: return forward(1);
    case SB_PAGEUP: return std::max(at - page, 0);
    case SB_PAGEDOWN: return forward(page);
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return std::clamp(static_cast<int>(pos), 0, std::max(largest, 0));
    case SB_TOP: return 0;
    case SB_BOTTOM: return std::max(largest, 0);
    default: return at;
  }
}
