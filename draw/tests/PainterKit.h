// Test helper: a device painter on a recording device, 100 x 100 pixels showing world
// (0, 0)-(10, 10) at 0.1 cm a pixel, with the world segments and texts that reach
// its hooks, and shapes made in one line.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/RecordLayout.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "pattern/Shape.h"
#include "platform/gdi/DC.h"

class CHookPainter : public CDevicePainter {
 public:
  void DrawLineHook(const float* start, const float* end) override {
    lines.push_back({start[0], start[1], end[0], end[1]});
  }
  void DrawTextHook(const float* point, const uint8_t* record) override {
    texts.push_back({point[0], point[1],
                     std::string(reinterpret_cast<const char*>(record + TextRec::kText),
                                 strnlen(reinterpret_cast<const char*>(record + TextRec::kText), TextRec::kTextRoom))});
  }
  struct Text {
    float x, y;
    std::string text;
  };
  std::vector<std::array<float, 4>> lines;
  std::vector<Text> texts;
};

struct PainterFixture {
  std::shared_ptr<CRecordingDevice> device = std::make_shared<CRecordingDevice>(100, 100);
  CDC dc{device};
  CHookPainter painter;
  int16_t savedSmoothing = g_sysAttr.m_words[752];
  uint32_t savedMask = g_elementFilter.GetMask();
  uint32_t savedBack = g_elementFilter.GetBackColor();

  PainterFixture() {
    g_sysAttr.m_words[752] = 0;  // plain GDI lines: MoveTo and LineTo on the device
    g_elementFilter.SetMask(0xFFFFFFFF);
    g_elementFilter.SetBackColor(0xFFFFFF);
    painter.AttachDC(&dc);
    painter.m_currentColour = 1;  // black, for routines called without a shape's style
    const DeviceRect d{0, 0, 100, 100};
    const WorldRect w{0, 0, 10, 10};
    painter.SetMapping(0, &d, &w);
  }
  ~PainterFixture() {
    g_sysAttr.m_words[752] = savedSmoothing;
    g_elementFilter.SetMask(savedMask);
    g_elementFilter.SetBackColor(savedBack);
  }
  size_t Count(const char* name) const { return device->CallsNamed(name).size(); }
};

// A shape of the type with the points (and the count or record as its second array).
inline std::unique_ptr<CShape> MakeShape(int16_t type, std::vector<float> points, const void* second = nullptr) {
  auto shape = std::make_unique<CShape>();
  int16_t count = static_cast<int16_t>(points.size() / 2);
  if (type == kGeomSmoothCurve) --count;  // the trim cell follows the control points
  shape->SetGeometry(type, points.data(), second != nullptr ? second : &count);
  shape->m_colour = 1;
  shape->m_penWidth = 1;
  return shape;
}

// A 288-byte text record.
inline std::vector<uint8_t> TextRecord(const char* text, float height, int16_t hAlign = 1, int16_t vAlign = 1,
                                       float angle = 0) {
  std::vector<uint8_t> r(TextRec::kSize, 0);
  const int16_t one = 1;
  std::memcpy(r.data() + TextRec::kSetMarker, &one, 2);
  std::memcpy(r.data() + TextRec::kHAlign, &hAlign, 2);
  std::memcpy(r.data() + TextRec::kVAlign, &vAlign, 2);
  std::memcpy(r.data() + TextRec::kAngle, &angle, 4);
  std::memcpy(r.data() + TextRec::kHeight, &height, 4);
  std::memcpy(r.data() + TextRec::kText, text, strnlen(text, TextRec::kTextRoom));
  return r;
}

// A piece attribute block with arrow style 4, text height `height`, the name "Front",
// sizes S*2 and M split 3, the material "Cotton" and a first shrinkage of 1.05.
inline std::vector<uint8_t> PieceInfoBlock(float height) {
  std::vector<uint8_t> block(PieceRec::kSize, 0);
  const int16_t marker = 3, arrows = 4, sizes = 2, s = 2, m = -3;
  const float shrink = 1.05f;
  std::memcpy(block.data(), &marker, 2);
  std::memcpy(block.data() + PieceRec::kGrainType, &arrows, 2);
  std::memcpy(block.data() + PieceRec::kLength2, &height, 4);
  std::memcpy(block.data() + PieceRec::kPieceName, "Front", 5);
  std::memcpy(block.data() + PieceRec::kSizeName, "M", 1);
  std::memcpy(block.data() + PieceRec::kItemCount, &sizes, 2);
  std::memcpy(block.data() + PieceRec::kItemNames, "S", 1);
  std::memcpy(block.data() + PieceRec::kItemNames + PieceRec::kNameRoom, "M", 1);
  std::memcpy(block.data() + PieceRec::kItemNumbers, &s, 2);
  std::memcpy(block.data() + PieceRec::kItemNumbers + 2, &m, 2);
  std::memcpy(block.data() + PieceRec::kText, "Cotton", 6);
  std::memcpy(block.data() + PieceRec::kValue534, &shrink, 4);
  return block;
}
