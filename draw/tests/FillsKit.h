// Test helper: records of filled regions, pictures, drawing blocks and ticked polylines
// made in code, and pictures encoded for them.
#pragma once
#include <cstring>
#include <memory>
#include <vector>

#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "draw/PainterFills.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/DrawDevice.h"
#include "platform/gdi/tests/ImageDecodeSamples.h"

namespace fillstest {

// A device painter on a raster device showing `world`, with every element shown on a
// white background and plain GDI lines; the settings it changes are put back after.
struct RasterFixture {
  std::shared_ptr<CRasterDevice> device;
  CDC dc;
  CDevicePainter painter;
  int16_t savedSmoothing = g_sysAttr.m_words[752];
  uint32_t savedMask = g_elementFilter.GetMask();
  uint32_t savedBack = g_elementFilter.GetBackColor();

  RasterFixture(int width, int height, COLORREF fill, const WorldRect& world)
      : device(std::make_shared<CRasterDevice>(width, height, fill)), dc(device) {
    g_sysAttr.m_words[752] = 0;
    g_elementFilter.SetMask(0xFFFFFFFF);
    g_elementFilter.SetBackColor(0xFFFFFF);
    painter.AttachDC(&dc);
    const DeviceRect d{0, 0, width, height};
    painter.SetMapping(0, &d, &world);
  }
  ~RasterFixture() {
    g_sysAttr.m_words[752] = savedSmoothing;
    g_elementFilter.SetMask(savedMask);
    g_elementFilter.SetBackColor(savedBack);
  }
  // The colour of the pixel under a world point.
  COLORREF At(float x, float y) const {
    int32_t dx = 0, dy = 0;
    painter.Convert(1, &x, &y, &dx, &dy);
    return device->PixelAt(dx, dy);
  }
};

// A filled-region record of the fill mode with segments (x1, y1, x2, y2 each), its
// colour, and for mode 4 the picture file, its scale and angle. `count` overrides the
// stored segment count unless it is kCountOfSegments.
constexpr int kCountOfSegments = -100000;
inline std::vector<uint8_t> RegionRecord(int16_t mode, const std::vector<float>& segments, uint32_t colour = 0xFF,
                                         const Bytes& picture = {}, float scale = 0.05f, float angle = 0,
                                         int count = kCountOfSegments) {
  std::vector<uint8_t> r(FillRec::kSize + picture.size(), 0);
  RecSetI16(r.data(), FillRec::kItemCount,
            int16_t(count != kCountOfSegments ? count : int(segments.size() / 4)));
  for (size_t k = 0; k < segments.size(); ++k) RecSetF32(r.data(), FillRec::kItems + 4 * k, segments[k]);
  RecSetI16(r.data(), FillRec::kStyle, mode);
  RecSetF32(r.data(), FillRec::kRotation, angle);
  RecSetI32(r.data(), FillRec::kColour, int32_t(colour));
  RecSetF32(r.data(), FillRec::kScale, scale);
  RecSetI32(r.data(), FillRec::kTailSize, int32_t(picture.size()));
  if (!picture.empty()) std::memcpy(r.data() + FillRec::kSize, picture.data(), picture.size());
  return r;
}

// The four sides of the box (x0, y0)-(x1, y1), stored in mixed directions.
inline std::vector<float> BoxSegments(float x0, float y0, float x1, float y1) {
  return {x0, y0, x1, y0, x1, y1, x1, y0, x1, y1, x0, y1, x0, y0, x0, y1};
}

// A picture shape: frame points P0 (lower left), P1 (upper right), P2 (lower right).
inline std::unique_ptr<CShape> PictureShape(const std::vector<float>& frame, const Bytes& file) {
  std::vector<uint8_t> block(PictureRec::kBytes + file.size());
  RecSetI32(block.data(), PictureRec::kByteCount, int32_t(file.size()));
  if (!file.empty()) std::memcpy(block.data() + PictureRec::kBytes, file.data(), file.size());
  auto s = std::make_unique<CShape>();
  if (s->SetGeometry(kGeomPicture, frame.data(), block.data()) != 0) return nullptr;
  s->m_colour = 1;
  return s;
}

// One member of a drawing block.
struct Member {
  int16_t type;
  std::vector<float> geometry;
  int32_t colour = 1;
  int16_t penWidth = 1;
  std::vector<uint8_t> data = {};  // a text record; empty: the point count of the geometry
};

inline std::vector<uint8_t> DrawBlockRecord(const std::vector<Member>& members, float angle, int16_t mirror) {
  using namespace DrawBlock;
  std::vector<uint8_t> b(kHeaderSize + members.size() * kSubSize, 0);
  RecSetI32(b.data(), kCount, int32_t(members.size()));
  RecSetI16(b.data(), kMirror, mirror);
  RecSetF32(b.data(), kAngle, angle);
  for (size_t i = 0; i < members.size(); ++i) {
    uint8_t* sub = b.data() + kHeaderSize + i * kSubSize;
    const Member& m = members[i];
    RecSetI16(sub, kSubType, m.type);
    if (!m.data.empty()) std::memcpy(sub + kSubData, m.data.data(), m.data.size());
    else RecSetI16(sub, kSubData, int16_t(m.geometry.size() / 2));
    for (size_t k = 0; k < m.geometry.size(); ++k) RecSetF32(sub, kSubGeometry + 4 * k, m.geometry[k]);
    RecSetI32(sub, kSubColour, m.colour);
    RecSetI16(sub, kSubPenWidth, m.penWidth);
  }
  return b;
}

// A ticked polyline: the path's points, the tick orientation and the ticked points.
inline std::unique_ptr<CShape> TickedShape(const std::vector<float>& path, int16_t orientation,
                                           const std::vector<float>& ticks) {
  std::vector<uint8_t> block(CutRec::kSize, 0);
  RecSetI16(block.data(), CutRec::kChainCount, int16_t(path.size() / 2));
  RecSetI16(block.data(), TickRec::kOrientation, orientation);
  for (size_t k = 0; k < ticks.size(); ++k) RecSetF32(block.data(), TickRec::kPoints + 4 * k, ticks[k]);
  RecSetI16(block.data(), TickRec::kCount, int16_t(ticks.size() / 2));
  auto s = std::make_unique<CShape>();
  if (s->SetGeometry(kGeomMarkChain, path.data(), block.data()) != 0) return nullptr;
  s->m_colour = 1;
  return s;
}

}  // namespace fillstest
