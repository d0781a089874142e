/*
 * Keeps a staircase of points that marks how far laid boxes reach along the fabric, reads it to
 * find a seat and rewrites it when a box is laid. FindSkylineSeat fills steps in its own by-value
 * copy, so the caller's list stays as it was. AddBoxToSkyline edits in place and in a fixed order:
 * merge by integer keys, drop thin bands, join close steps, then retie the coordinates neighbours
 * share. CutBandFromFreeRegion is separate and slices a closed outline. The step helpers index two
 * points per step, so every edit must keep the count even.
 */
#include "nesting/Skyline.h"

#include <algorithm>
#include <cmath>

#include "base/GeomKernel.h"

namespace nesting {

namespace {

constexpr float kSame = 0.001f;
constexpr float kNarrow = 2.0f;

bool Near(const FPoint& a, const FPoint& b) { return std::fabs(a.x - b.x) < kSame && std::fabs(a.y - b.y) < kSame; }

// Step s of a bare skyline is points 2s (upper) and 2s + 1 (lower).
size_t StepCount(const std::vector<FPoint>& p) { return p.size() / 2; }
float StepX(const std::vector<FPoint>& p, size_t s) { return p[2 * s].x; }

void EraseStep(std::vector<FPoint>& p, size_t s) { p.erase(p.begin() + 2 * s, p.begin() + 2 * s + 2); }

void ReplaceStep(std::vector<FPoint>& p, size_t s, std::initializer_list<FPoint> with) {
  p.erase(p.begin() + 2 * s, p.begin() + 2 * s + 2);
  p.insert(p.begin() + 2 * s, with);
}

// A step lower than 2.0 gives its band to a neighbour; false when it stays.
bool RemoveNarrowStep(std::vector<FPoint>& p, size_t s) {
  const size_t n = StepCount(p);
  if (n < 2) return false;
  // An end step has a single neighbour, which takes the band whether it stands further right or
  // left.
  if (s == 0) {
    p[2].y = p[0].y;
    EraseStep(p, 0);
    return true;
  }
  if (s == n - 1) {
    p[2 * s - 1].y = 0;
    EraseStep(p, s);
    return true;
  }
  const float x = StepX(p, s);
  const float above = StepX(p, s - 1);
  const float below = StepX(p, s + 1);
  const auto aboveReachesDown = [&] {
    p[2 * s - 1].y = p[2 * s + 1].y;
    EraseStep(p, s);
  };
  const auto belowReachesUp = [&] {
    p[2 * s + 2].y = p[2 * s].y;
    EraseStep(p, s);
  };
  // An inner band goes only to a neighbour with greater x, and in a notch to the further one, so
  // no occupied length is given up.
  if (above > x && below > x) {
    if (above == below) {
      // The notch closes: the neighbours' outer points make one step.
      p.erase(p.begin() + 2 * s - 1, p.begin() + 2 * s + 3);
    } else if (above > below) {
      aboveReachesDown();
    } else {
      belowReachesUp();
    }
    return true;
  }
  if (above > x && below < x) {
    aboveReachesDown();
    return true;
  }
  if (above < x && below > x) {
    belowReachesUp();
    return true;
  }
  // A thin step that stands out past both neighbours stays, because lowering it would show covered
  // fabric as free.
  return false;
}

}  // namespace

// For 20.5 the step key is 200 and the box key 205. Step keys are multiples of ten, so a box edge
// equals a step edge only when its own tenths are cut to zero, as with 30.04 giving 300.
int32_t SkylineStepKey(float value) { return 10 * static_cast<int32_t>(value); }
int32_t SkylineBoxKey(float value) { return static_cast<int32_t>(10.0f * value); }

int16_t FindSkylineSeat(std::vector<FPoint> p, float halfWidth, float halfHeight, FPoint* seat) {
  if (p.size() < 2) return -1;
  if (std::fabs(p[0].y - p[1].y) > kSame || std::fabs(p[p.size() - 2].y - p.back().y) > kSame) return -1;
  // Every pass either answers or removes points, so the search ends.
  while (p.size() >= 4) {
    const size_t n = p.size();
    size_t k = 0;
    float best = 20000.0f;
    for (size_t i = 1; i + 1 < n; ++i) {
      // The margin lets the first of equal x values win, which is normally the upper point of the
      // topmost leftmost step.
      if (p[i].x < best - kSame) {
        best = p[i].x;
        k = i;
      }
    }
    if (k == 0) return -1;
    if (k + 2 >= n) --k;  // a lone lower point: take its step's upper point
    if (k == 0) return -1;
    // With steps x = 50 for y 100..60 and x = 20 for y 60..0, a halfHeight below 60 seats at (20,
    // 0). With 70 the band is filled to x = 50, and the next pass finds a height of 100 and seats
    // at (50, 0).
    if (p[k + 2].x - p[k + 1].x > halfWidth && p[k].y - p[k + 1].y > halfHeight) {
      *seat = p[k + 1];
      return 0;
    }
    const float above = p[k - 1].x;
    const float below = p[k + 2].x;
    if (std::fabs(above - below) <= kSame) {
      // Level neighbours fuse: both points of the step go, with the two neighbour points that
      // touched it.
      p.erase(p.begin() + (k - 1), p.begin() + (k + 3));
    } else if (above < below) {
      p[k - 1].y = p[k + 2].y;
      p.erase(p.begin() + k, p.begin() + (k + 2));
    } else {
      p[k + 2].y = p[k].y;
      p.erase(p.begin() + k, p.begin() + (k + 2));
    }
  }
  return -1;
}

int16_t CutBandFromFreeRegion(const std::vector<FPoint>& P, const float box[4], float width, float length,
                              float centre, float factor, std::vector<FPoint>* band) {
  const float h = box[3] - box[1];
  float lo = centre - factor * h;
  float hi = centre + factor * h;
  if (hi >= width && lo <= 0) {
    *band = P;
    return 0;
  }
  if (hi > width && lo > 0) {
    // The overshoot at one edge is added at the other. With width 150, a band of 120..160 becomes
    // 110..150.
    lo = std::max(0.0f, lo - (hi - width));
    hi = width;
  } else if (hi < width && lo < 0) {
    hi = std::min(width, hi - lo);
    lo = 0;
  }
  // Snapping makes a vertex within 0.001 of a band edge count as lying on it.
  const auto level = [](float d) { return std::fabs(d) <= kSame ? 0.0f : d; };
  const auto cross = [&](size_t i, float y, FPoint* out) {
    return IntersectSegments(P[i], P[i + 1], FPoint{10000.0f, y}, FPoint{-20.0f, y}, out) >= 0;
  };
  const size_t n = P.size();
  FPoint xh{}, xl{};
  float bestH = -1.0f, bestL = -1.0f;
  size_t ih = 0, il = 0;
  bool haveH = false, haveL = false;
  for (size_t i = 0; i + 1 < n; ++i) {
    const float d1 = level(P[i].y - hi), d2 = level(P[i + 1].y - hi);
    // On a counter-clockwise outline a descending edge has the free side on its right, so it is a
    // left border of the region. Including zero at only one end counts a vertex on the line once.
    if (d1 >= 0 && d2 < 0) {
      FPoint c = P[i];
      if (d1 == 0 || cross(i, hi, &c)) {
        // Of several borders the rightmost before the closing side wins.
        if (c.x < length - 1 && c.x > bestH) {
          bestH = c.x;
          xh = c;
          ih = i + 1;
          haveH = true;
        }
      }
    }
    const float e1 = level(P[i].y - lo), e2 = level(P[i + 1].y - lo);
    if (e1 > 0 && e2 <= 0) {
      FPoint c = P[i + 1];
      if (e2 == 0 || cross(i, lo, &c)) {
        if (c.x < length - 1 && c.x > bestL) {
          bestL = c.x;
          xl = c;
          il = i;
          haveL = true;
        }
      }
    }
  }
  if (!haveH || !haveL) return -1;
  std::vector<FPoint> out{{length, lo}, {length, hi}, xh};
  if (ih == il) {
    out.push_back(P[ih]);
  } else if (ih < il) {
    out.insert(out.end(), P.begin() + ih, P.begin() + il + 1);
  } else if (ih > il + 1) {
    // The run passes the end of the list, so the last point, a repeat of the first, is left out.
    // When ih is il + 1 both crossings share an edge and no vertex lies between them.
    out.insert(out.end(), P.begin() + ih, P.begin() + (n - 1));
    out.insert(out.end(), P.begin(), P.begin() + il + 1);
  }
  out.push_back(xl);
  out.push_back({length, lo});
  std::vector<FPoint> tidy;
  tidy.reserve(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    if (i + 1 < out.size() && Near(out[i], out[i + 1])) continue;
    tidy.push_back(out[i]);
  }
  *band = std::move(tidy);
  return 0;
}

int16_t MergeBoxIntoSkyline(const float box[4], std::vector<FPoint>* steps) {
  std::vector<FPoint>& p = *steps;
  const float X = std::max(box[0], box[2]);
  float Yt = std::max(box[1], box[3]);
  const float Yb = std::min(box[1], box[3]);
  const int32_t KX = SkylineBoxKey(X);
  int32_t KT = SkylineBoxKey(Yt);
  const int32_t KB = SkylineBoxKey(Yb);
  if (StepCount(p) == 1) {
    const float top = std::max(p[0].y, p[1].y);
    p[0] = {p[0].x, top};
    p[1] = {p[1].x, 0};
  }
  size_t s = 0;
  while (s < StepCount(p)) {
    const float x = StepX(p, s);
    const float t = std::max(p[2 * s].y, p[2 * s + 1].y);
    const float b = std::min(p[2 * s].y, p[2 * s + 1].y);
    const int32_t kx = SkylineStepKey(x), kt = SkylineStepKey(t), kb = SkylineStepKey(b);
    if (kx < KX) {
      // The box covers the lower part of this step, which now ends at the box top; the steps below
      // are still to be handled.
      if (kt > KT && KB < kb && kb < KT) {
        p[2 * s + 1] = {x, Yt};
      } else if (kt <= KT && kb > KB) {
        EraseStep(p, s);
        // The next step has moved into index s, so s must not advance.
        continue;
      } else if (kt > KT && kb < KB) {
        // A box reaching x = 35 over y 30..60 splits a step at x = 20 over 100..0 into three: 20
        // for 100..60, 35 for 60..30 and 20 for 30..0.
        ReplaceStep(p, s, {{x, t}, {x, Yt}, {X, Yt}, {X, Yb}, {x, Yb}, {x, b}});
        break;
      } else if (KB < kt && kt <= KT && kb < KB) {
        ReplaceStep(p, s, {{X, Yt}, {X, Yb}, {x, Yb}, {x, b}});
        break;
      } else if (kt > KT && kb == KB) {
        ReplaceStep(p, s, {{x, t}, {x, Yt}, {X, Yt}, {X, Yb}});
        break;
      } else if (kt <= KT && kb == KB) {
        ReplaceStep(p, s, {{X, Yt}, {X, Yb}});
        break;
      }
    } else if (kx > KX) {
      if (kt >= KT && kb <= KB) {
        break;
      } else if (kt < KT && kb <= KB && KB < kt) {
        p.insert(p.begin() + 2 * s, {{X, Yt}, {X, t}});
        break;
      } else if (kt >= KT && KB < kb && kb < KT) {
        // This step already hides the top of the box, so only the part beneath it is carried on.
        Yt = b;
        KT = kb;
      } else if (kt < KT && kb > KB) {
        // The step stands out of the middle of the box: the part above is inserted now, the rest
        // continues below. Advancing by two passes the new step and this one.
        p.insert(p.begin() + 2 * s, {{X, Yt}, {X, t}});
        Yt = b;
        KT = kb;
        s += 2;
        continue;
      }
    } else {
      if (kt <= KT && kb >= KB) {
        break;
      } else if (KB <= kt && kt < KT && kb < KB) {
        p[2 * s] = {x, Yt};
        break;
      }
    }
    ++s;
  }
  return 0;
}

int16_t AddBoxToSkyline(const float box[4], std::vector<FPoint>* steps) {
  MergeBoxIntoSkyline(box, steps);
  std::vector<FPoint>& p = *steps;
  for (size_t s = 0; s < StepCount(p);) {
    // A removal puts another step, or a grown neighbour, at s, so the same index is tested again.
    if (std::fabs(p[2 * s].y - p[2 * s + 1].y) < kNarrow && RemoveNarrowStep(p, s)) continue;
    ++s;
  }
  for (size_t s = 0; s + 1 < StepCount(p); ++s) {
    if (std::fabs(p[2 * s + 1].x - p[2 * s + 2].x) < kNarrow) {
      // The greater x is kept so that the joined step still covers both: 30 and 31.5 become 31.5.
      // Top and bottom are read before the erase shifts the points.
      const float x = std::max(StepX(p, s), StepX(p, s + 1));
      const float top = p[2 * s].y;
      const float bottom = p[2 * s + 3].y;
      p.erase(p.begin() + 2 * s + 1, p.begin() + 2 * s + 3);
      p[2 * s] = {x, top};
      p[2 * s + 1] = {x, bottom};
    }
  }
  for (size_t s = 0; s < StepCount(p); ++s) {
    p[2 * s].x = p[2 * s + 1].x;
    // The lower y of the step above is the one trusted to close gaps or overlaps left by the
    // merge, so this runs from the top down.
    if (s > 0) p[2 * s].y = p[2 * s - 1].y;
  }
  if (!p.empty()) p.back().y = 0;
  return 0;
}

}  // namespace nesting
