// libnest2d's NFP placer with first-fit selection behind a plain interface: its headers
// compile only as C++17 (C++20's rewritten comparisons make its angle type ambiguous),
// so they stay in their own translation unit.
#pragma once
#include <cstdint>
#include <vector>

struct PeerPoint {
  int64_t x = 0, y = 0;
};

struct PeerPlacement {
  bool placed = false;  // on the one bin
  double rotation = 0;  // radians, about the shape's origin, before the translation
  int64_t dx = 0, dy = 0;
};

// Nests the clockwise closed shapes into the box (0, 0) - (length, height) with the
// rotations (radians): 1 when every shape went onto the one box, 0 when not, -1 when
// libnest2d gave up with an exception (its geometry error).
int PeerNest(const std::vector<std::vector<PeerPoint>>& shapes, const std::vector<double>& rotations, int64_t length,
              int64_t height, std::vector<PeerPlacement>& out);
