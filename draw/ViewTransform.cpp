// The view transform: mapping, clipping and classification.
#include "draw/ViewTransform.h"

#include <cfloat>
#include <cmath>

namespace {
// Cohen-Sutherland settles a proper region in a few moves per end; past this many
// rounds float rounding is walking an end along a corner and the segment is dropped.
constexpr int kMaxClipRounds = 16;

// Truncates towards zero; values beyond the 32-bit range (points far outside the
// view) are held at its ends instead of overflowing.
int32_t Truncate(float v) {
  if (!(v > -2.0e9f)) return v != v ? 0 : -2000000000;
  if (v > 2.0e9f) return 2000000000;
  return static_cast<int32_t>(v);
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const WorldRect& r) {
  return os << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

CViewTransform::CViewTransform() { SetMapping(2, nullptr, &m_world); }

void CViewTransform::SetMapping(int16_t mode, const DeviceRect* device, const WorldRect* world) {
  if ((mode == 0 || mode == 1) && device != nullptr) m_device = *device;
  if ((mode == 0 || mode == 2) && world != nullptr) m_world = *world;
  const float devW = static_cast<float>(m_device.right - m_device.left);
  const float devH = static_cast<float>(m_device.bottom - m_device.top);
  if (std::fabs(devW) < 0.00001f || std::fabs(devH) < 0.00001f) return;
  const float worldW = m_world.x1 - m_world.x0;
  const float worldH = m_world.y1 - m_world.y0;
  const float cx = (m_world.x0 + m_world.x1) * 0.5f;
  const float cy = (m_world.y0 + m_world.y1) * 0.5f;
  const float scale = std::fmax(worldW / devW, worldH / devH);
  if (!(scale >= 0.00001f && scale <= 10000.0f)) return;
  const float halfW = scale * devW * 0.5f;
  const float halfH = scale * devH * 0.5f;
  // A window that already fits the device (a view taken back as it was) stays as
  // given: centring it again would move its edges by a rounding step each time.
  auto fits = [](float given, float fitted) { return std::fabs(given - fitted) <= 4 * FLT_EPSILON * std::fabs(fitted); };
  if (!fits(worldW, 2 * halfW) || !fits(worldH, 2 * halfH)) m_world = {cx - halfW, cy - halfH, cx + halfW, cy + halfH};
  m_scale = scale;
}

void CViewTransform::RestoreMapping(const DeviceRect& device, const WorldRect& world) {
  const float devW = static_cast<float>(device.right - device.left);
  const float devH = static_cast<float>(device.bottom - device.top);
  const float scale = devW != 0 && devH != 0 ? std::fmax((world.x1 - world.x0) / devW, (world.y1 - world.y0) / devH) : 0;
  if (!(scale >= 0.00001f && scale <= 10000.0f)) {
    SetMapping(0, &device, &world);
    return;
  }
  m_device = device;
  m_world = world;
  m_scale = scale;
}

void CViewTransform::Convert(int16_t mode, float* x, float* y, int32_t* dx, int32_t* dy) const {
  if (mode == 1) {
    *dx = Truncate((*x - m_world.x0) / m_scale + static_cast<float>(m_device.left) + 0.001f);
    *dy = Truncate(static_cast<float>(m_device.bottom) - (*y - m_world.y0) / m_scale + 0.001f);
    return;
  }
  *x = static_cast<float>(*dx - m_device.left) * m_scale + m_world.x0;
  *y = m_world.y0 - static_cast<float>(*dy - m_device.bottom) * m_scale;
}

void CViewTransform::ToDevicePoints(const float* xy, int count, int32_t* out) const {
  const float x0 = m_world.x0, y0 = m_world.y0, scale = m_scale;
  const float left = static_cast<float>(m_device.left), bottom = static_cast<float>(m_device.bottom);
  for (int i = 0; i < count; ++i) {
    out[2 * i] = Truncate((xy[2 * i] - x0) / scale + left + 0.001f);
    out[2 * i + 1] = Truncate(bottom - (xy[2 * i + 1] - y0) / scale + 0.001f);
  }
}

void CViewTransform::SetClipBox(const float box[4]) { m_clip = {box[0], box[1], box[2], box[3]}; }

int16_t CViewTransform::ClipSegment(float seg[4]) const {
  const WorldRect& r = Region();
  // Taken once: the ends moved below are not the region, though they could be as far
  // as the compiler knows.
  const PointTest edges = InsideTest();
  // A disordered region has no inside; left alone an end could take both codes of
  // one axis, which no edge move clears, and the loop would never end.
  if (!edges.ordered) return kClassOutside;
  // A point that is not finite has no place: NaN takes no out code and would be
  // drawn from the device's corner, an infinite end clips into NaN. Its segment goes.
  // (v - v is 0 for a finite v and NaN otherwise, and a NaN stays in the sum.)
  if (!((seg[0] - seg[0]) + (seg[1] - seg[1]) + (seg[2] - seg[2]) + (seg[3] - seg[3]) == 0)) return kClassOutside;
  int code[2] = {edges.Code(seg[0], seg[1]), edges.Code(seg[2], seg[3])};
  bool moved = false;
  for (int round = 0; round < kMaxClipRounds; ++round) {
    if (code[0] == 0 && code[1] == 0) return moved ? kClassPartly : kClassInside;
    if ((code[0] & code[1]) != 0) return kClassOutside;
    const int k = code[0] != 0 ? 0 : 1;
    float& x = seg[2 * k];
    float& y = seg[2 * k + 1];
    const float x1 = seg[0], y1 = seg[1], x2 = seg[2], y2 = seg[3];
    const int xPart = code[k] & 3;
    if (xPart == 1 || xPart == 2) {
      const float edge = xPart == 1 ? r.x0 : r.x1;
      y += (y2 - y1) * (edge - x) / (x2 - x1);
      x = edge;
    } else {
      const float edge = (code[k] & 4) != 0 ? r.y0 : r.y1;
      x += (x2 - x1) * (edge - y) / (y2 - y1);
      y = edge;
    }
    moved = true;
    code[k] = edges.Code(x, y);
  }
  return kClassOutside;
}

void CViewTransform::GetCenterWorld(float* x, float* y) const {
  int32_t dx = (m_device.left + m_device.right) / 2;
  int32_t dy = (m_device.top + m_device.bottom) / 2;
  Convert(0, x, y, &dx, &dy);
}
