// CViewTransform: the world-to-device mapping of a view (world: centimetres, y up;
// device: pixels, y down), one scale for both axes, segment clipping and box
// classification against the visible window or a clip box, and the hit-test mode that
// turns every drawing routine of the painter into a classifier.
#pragma once
#include <algorithm>
#include <cstdint>
#include <ostream>

// A world rectangle: (x0, y0) its lower left corner, (x1, y1) its upper right.
struct WorldRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
std::ostream& operator<<(std::ostream& os, const WorldRect& r);

// A device rectangle in pixels, right and bottom as Windows gives them.
struct DeviceRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// Classification of geometry against the region: what every drawing routine answers.
constexpr int16_t kClassInside = 0, kClassPartly = 1, kClassOutside = 2, kClassNothing = -1;

class CViewTransform {
 public:
  // 800 x 600 device pixels showing at least (-5, -5)-(126, 84): scale 0.16375 and
  // the window widened in y to (-5, -9.625)-(126, 88.625).
  CViewTransform();
  virtual ~CViewTransform() = default;

  // Mode 0 takes both rectangles, 1 only the device rectangle, 2 only the world
  // window; then one scale is chosen so the asked-for window is wholly visible and
  // the window is widened about its centre to the device's proportions. A device
  // extent below 0.00001 or a scale outside 0.00001..10000 leaves the scale and an
  // unadjusted window.
  void SetMapping(int16_t mode, const DeviceRect* device, const WorldRect* world);
  // A mapping SetMapping made earlier, taken back as it was (GetDeviceRect and
  // GetWorldWindow's values): not widened again, so a view put back is exactly the
  // one it was. Degenerate rectangles are taken as SetMapping takes them.
  void RestoreMapping(const DeviceRect& device, const WorldRect& world);
  // Mode 1: world (x, y) to the device point (truncated towards zero); any other
  // mode: the device point to world.
  void Convert(int16_t mode, float* x, float* y, int32_t* dx, int32_t* dy) const;
  // Mode 1 of Convert for `count` points (x, y pairs) at once, into device x, y pairs.
  void ToDevicePoints(const float* xy, int count, int32_t* out) const;
  void SetClipBox(const float box[4]);
  // 0 draw against the world window; below 0 draw clipped to the clip box; 1, 2, 3
  // only classify against the clip box (1 stops at the first part not wholly inside,
  // 2 at the first part not wholly outside, 3 never early).
  void EnableClipBox(int16_t mode) { m_hitTestMode = mode; }
  // 0 inside, 1 partly, 2 outside the region (clip box while the mode is not 0).
  // Here, as the plot writer and the hit tests ask it for many boxes.
  int16_t ClassifyBox(const float box[4]) const { return BoxTest().Classify(box); }
  // The region's edges moved out by the tolerance, taken once for many boxes:
  // ClassifyBox for each.
  struct BoxClassifier {
    float left, bottom, right, top;
    int16_t Classify(const float box[4]) const {
      if (box[0] > right || box[2] < left || box[1] > top || box[3] < bottom) return kClassOutside;
      if (box[0] < left || box[2] > right || box[1] < bottom || box[3] > top) return kClassPartly;
      return kClassInside;
    }
  };
  BoxClassifier BoxTest() const {
    const WorldRect& r = Region();
    return {r.x0 - kEdgeTolerance, r.y0 - kEdgeTolerance, r.x1 + kEdgeTolerance, r.y1 + kEdgeTolerance};
  }
  // Cohen-Sutherland: 0 wholly inside (unchanged), 1 clipped in place, 2 outside.
  int16_t ClipSegment(float seg[4]) const;
  // ClipSegment's answer for each chord of a point list (from point i to i + 1, or
  // from i + 1 to i when `reversed`), without clipping the list: chords that lie
  // wholly inside or wholly beyond one edge are settled by the out codes of their
  // ends, each point coded once; only the others are clipped. `take` is called with
  // each chord's answer in order and stops the walk by returning true.
  template <typename Take>
  void ClassifyChords(const float* xy, int count, bool reversed, Take take) const;
  // Whether a box of finite bounds (xmin, ymin, xmax, ymax, each minimum at most its
  // maximum) lies wholly inside the region as ClipSegment takes it: ClipSegment
  // leaves the segment between its corners, and so every segment in the box, whole.
  bool BoxWithin(const float box[4]) const {
    const PointTest t = InsideTest();
    // A box's least corner lies within the far edges when its greatest does, and
    // its greatest within the near edges when its least does.
    return t.ordered && !(box[0] < t.left) && !(box[1] < t.bottom) && !(box[2] > t.right) && !(box[3] > t.top);
  }
  // Geometry within this of the region's edges counts as inside.
  static constexpr float kEdgeTolerance = 0.00001f;
  // ClipSegment's out code of a point against the region's edges moved out by the
  // tolerance: 1 left, 2 right, 4 below, 8 above (of an ordered region, where no
  // point is both left and right or below and above).
  struct OutCoder {
    float left, bottom, right, top;
    int Code(float x, float y) const {
      return static_cast<int>(x < left) | static_cast<int>(x > right) << 1 | static_cast<int>(y < bottom) << 2 |
             static_cast<int>(y > top) << 3;
    }
  };
  OutCoder Coder() const {
    const WorldRect& r = Region();
    return {r.x0 - kEdgeTolerance, r.y0 - kEdgeTolerance, r.x1 + kEdgeTolerance, r.y1 + kEdgeTolerance};
  }
  // The region's edges moved out by the tolerance, taken once for many finite points:
  // a segment between two points within them is one ClipSegment leaves whole.
  struct PointTest : OutCoder {
    bool ordered;  // false for a disordered region, which has no inside
    bool Within(float x, float y) const { return ordered && Code(x, y) == 0; }
  };
  PointTest InsideTest() const {
    const OutCoder edges = Coder();
    const WorldRect& r = Region();
    return PointTest{edges, !(r.x0 > edges.right || r.y0 > edges.top)};
  }
  void GetCenterWorld(float* x, float* y) const;

  float GetScale() const { return m_scale; }
  const WorldRect& GetWorldWindow() const { return m_world; }
  const DeviceRect& GetDeviceRect() const { return m_device; }
  const WorldRect& GetClipBox() const { return m_clip; }
  int16_t GetClipMode() const { return m_hitTestMode; }
  // The region ClassifyBox and ClipSegment go by.
  const WorldRect& Region() const { return m_hitTestMode != 0 ? m_clip : m_world; }

  int32_t m_anchor[2] = {0, 0};  // views keep a device point here; the transform ignores it
  float m_transformMarkSize = 3.0f;  // device units, for the views
  uint8_t m_workBlock[128] = {};
  float m_pickAperture = 5.0f;  // device units: picks look within aperture x scale

 protected:
  DeviceRect m_device{0, 0, 800, 600};
  WorldRect m_world{-5, -5, 126, 84};
  WorldRect m_clip{};
  float m_scale = 1.0f;
  int16_t m_hitTestMode = 0;
};

template <typename Take>
void CViewTransform::ClassifyChords(const float* xy, int count, bool reversed, Take take) const {
  if (count < 2) return;
  const PointTest coder = InsideTest();
  // A disordered region has no inside: ClipSegment answers outside for every chord.
  if (!coder.ordered) {
    for (int i = 0; i + 1 < count; ++i)
      if (take(kClassOutside)) return;
    return;
  }
  // A point that is not finite takes code -1: every chord with it is outside, as
  // ClipSegment drops it. (v - v is 0 for a finite v and NaN otherwise.)
  auto code = [&](int i) {
    const float x = xy[2 * i], y = xy[2 * i + 1];
    return (x - x) + (y - y) == 0 ? coder.Code(x, y) : -1;
  };
  constexpr int kRun = 8;  // points looked at together
  int i = 0;               // the chord from point i
  while (i + 1 < count) {
    if (count - i >= kRun) {
      // Finite points that all lie beyond one edge: each of their chords is outside.
      // The region is ordered, so no point is both left and right (or below and above).
      int common = 15, finite = 1;
      for (int k = i; k < i + kRun; ++k) {
        const float x = xy[2 * k], y = xy[2 * k + 1];
        finite &= static_cast<int>((x - x) + (y - y) == 0);
        common &= coder.Code(x, y);
      }
      if (finite != 0 && common != 0) {
        for (int k = 0; k + 1 < kRun; ++k)
          if (take(kClassOutside)) return;
        i += kRun - 1;
        continue;
      }
    }
    // The chords of the next run one by one.
    const int last = std::min(count - 1, i + kRun - 1);
    int from = code(i);
    for (; i < last; ++i) {
      const int to = code(i + 1);
      int16_t result;
      if (from < 0 || to < 0) {
        result = kClassOutside;
      } else if ((from | to) == 0) {
        result = kClassInside;
      } else if ((from & to) != 0) {
        result = kClassOutside;
      } else {
        const float* a = xy + 2 * i;
        float seg[4] = {a[0], a[1], a[2], a[3]};
        if (reversed) seg[0] = a[2], seg[1] = a[3], seg[2] = a[0], seg[3] = a[1];
        result = ClipSegment(seg);
      }
      if (take(result)) return;
      from = to;
    }
  }
}
