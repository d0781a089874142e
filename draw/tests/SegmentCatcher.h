// A painter that draws nothing itself: the clipped segments it would draw go to its
// line hook, where they are kept in device pixels, in order.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "draw/DevicePainter.h"

class SegmentCatcher : public CDevicePainter {
 public:
  SegmentCatcher() { m_lineHook = 1; }
  void DrawLineHook(const float* start, const float* end) override {
    float x[2] = {start[0], end[0]}, y[2] = {start[1], end[1]};
    int32_t dx[2], dy[2];
    for (int i = 0; i < 2; ++i) Convert(1, &x[i], &y[i], &dx[i], &dy[i]);
    segments.push_back({dx[0], dy[0], dx[1], dy[1]});
  }
  std::vector<std::array<int32_t, 4>> segments;
};
