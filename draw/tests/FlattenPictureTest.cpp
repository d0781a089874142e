// A fixture piece flattened whole and drawn from its primitives, beside the element
// painter's picture of the same piece, into one picture under the build folder: the
// outline's primitives must lie on the outline's own geometry, where the painter drew it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ArcChords.h"
#include "base/ElementId.h"
#include "base/GeomKernel.h"
#include "base/RecordLayout.h"
#include "base/SmoothCurve.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "draw/FlattenShape.h"
#include "draw/ViewTransform.h"
#include "draw/tests/FlattenTestStyles.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiObject.h"
#include "testkit/PatternSamples.h"

namespace {

constexpr int kWidth = 640, kHeight = 800;
constexpr float kScale = 18;  // pixels a centimetre
constexpr float kLeft = 4, kBottom = 6;

// The flattened primitives on the left half, the painter's picture on the right.
CPoint ToPixel(float x, float y, int half = 0) {
  return {int(std::lround((x + kLeft) * kScale)) + half * kWidth, int(std::lround(kHeight - (y + kBottom) * kScale))};
}

// The fixture: a piece of 30 x 30 with a curved top, four notches on its bottom edge,
// its grain line and label, a symbol, a dashed line and a dimensioned bottom edge.
struct FixturePiece {
  TestPattern pattern;
  std::vector<CPieceElement*> outline;  // bottom, right, top, left
  std::vector<CPieceElement*> all;

  FixturePiece() {
    pattern.AddPiece("M");
    const int16_t two = 2, three = 3;
    const float bottom[4] = {0, 0, 30, 0}, right[4] = {30, 0, 30, 30}, left[4] = {0, 30, 0, 0};
    const float top[8] = {30, 30, 15, 36, 0, 30, 0, 0};
    outline.push_back(pattern.Place(1, 1, 1, kGeomLine, bottom, &two));
    outline.push_back(pattern.Place(2, 1, 1, kGeomLine, right, &two));
    outline.push_back(pattern.Place(3, 1, 1, kGeomSmoothCurve, top, &three));
    outline.push_back(pattern.Place(4, 1, 1, kGeomLine, left, &two));
    outline[0]->SetFlags(0x4 | 0x10000);  // the width dimensioned below the piece
    all = outline;
    for (int k = 1; k <= 4; ++k) {
      std::vector<uint8_t> notch(Mark37Rec::kSize, 0);
      RecSetI16(notch.data(), 2, int16_t(k));
      RecSetF32(notch.data(), 28, 1);  // into the piece
      RecSetF32(notch.data(), 40, 1.2f);
      RecSetF32(notch.data(), 48, 0.8f);
      RecSetI32(notch.data(), 56, PackElementId(1, 1, 0));
      const float at[2] = {6.0f * float(k), 0};
      all.push_back(pattern.Place(4 + k, 1, 1, kGeomTwoArmMark, at, notch.data()));
    }
    std::vector<uint8_t> info(PieceRec::kSize, 0);
    RecSetI16(info.data(), PieceRec::kGrainType, 4);
    std::memcpy(info.data() + PieceRec::kPieceName, "Front", 5);
    RecSetF32(info.data(), PieceRec::kLength2, 1.2f);
    RecSetI16(info.data(), PieceRec::kItemCount, 2);
    std::memcpy(info.data() + PieceRec::kItemNames, "S", 1);
    RecSetI16(info.data(), PieceRec::kItemNumbers, 2);
    std::memcpy(info.data() + PieceRec::kItemNames + PieceRec::kNameRoom, "M", 1);
    RecSetI16(info.data(), PieceRec::kItemNumbers + 2, -3);
    const float grain[6] = {10, 5, 10, 27, 10, 16};
    all.push_back(pattern.Place(9, 1, 1, kGeomPieceInfo, grain, info.data()));
    std::vector<uint8_t> symbol(SymbolRec::kSize, 0);
    RecSetI16(symbol.data(), 0, 1);
    RecSetF32(symbol.data(), SymbolRec::kVector, 1);
    RecSetF32(symbol.data(), SymbolRec::kSizeValue, 2);
    symbol[SymbolRec::kStyle] = 1;
    RecSetI16(symbol.data(), SymbolRec::kCount, 3);
    const int16_t items[3] = {9, 1, 2};
    for (size_t i = 0; i < 3; ++i) {
      RecSetI16(symbol.data(), SymbolRec::kMarks + 16 * i, items[i]);
      RecSetF32(symbol.data(), SymbolRec::kMarks + 16 * i + 4, 2);
    }
    const float at[2] = {23, 12};
    all.push_back(pattern.Place(10, 1, 1, kGeomSymbol, at, symbol.data()));
    const float dashed[4] = {18, 22, 28, 22};
    all.push_back(pattern.Place(11, 1, 1, kGeomLine, dashed, &two));
    all.back()->m_lineStyle = 1;
  }
};

void Draw(CDC& dc, const COutputPrimitive& p) {
  switch (PrimitiveGeometryKind(p.kind)) {
    case 1: {
      const CPoint c = ToPixel(p.values[0], p.values[1]);
      dc.MoveTo(c.x - 2, c.y);
      dc.LineTo(c.x + 3, c.y);
      dc.MoveTo(c.x, c.y - 2);
      dc.LineTo(c.x, c.y + 3);
      break;
    }
    case 2:
      dc.MoveTo(ToPixel(p.values[0], p.values[1]));
      dc.LineTo(ToPixel(p.values[2], p.values[3]));
      break;
    case 3: {
      const std::vector<FPoint> points =
          ArcChordPoints(ArcRecord{p.values[0], p.values[1], p.values[2], p.values[3], p.values[4]}, p.values[2] * kScale);
      dc.MoveTo(ToPixel(points[0].x, points[0].y));
      for (const FPoint& q : points) dc.LineTo(ToPixel(q.x, q.y));
      break;
    }
    case 32: {
      // Turned by both of the record's angles, at its height, centred on the anchor.
      const CPoint at = ToPixel(p.values[0], p.values[1]);
      const char* text = reinterpret_cast<const char*>(p.block + TextRec::kText);
      const float angle = RecF32(p.block, TextRec::kAngle) + RecF32(p.block, TextRec::kAngle2);
      const int height = std::max(8, int(std::lround(RecF32(p.block, TextRec::kHeight) * kScale)));
      CFont font;
      font.CreateFont(-height, 0, int(std::lround(angle * 10)), int(std::lround(angle * 10)), FW_NORMAL, 0, 0, 0, 0,
                      0, 0, 0, 0, "DejaVu Sans");
      CFont* old = dc.SelectObject(&font);
      dc.SetTextAlign(TA_CENTER | TA_BASELINE);
      dc.TextOut(at.x, at.y, text, int(strnlen(text, TextRec::kMaxText)));
      dc.SelectObject(old);
      break;
    }
    default: break;
  }
}

// Whether a dark pixel lies within a pixel of where (x, y) falls on that half.
bool DarkNear(const CRasterDevice& device, float x, float y, int half = 0) {
  const CPoint c = ToPixel(x, y, half);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const COLORREF v = device.PixelAt(c.x + dx, c.y + dy);
      if (v != CLR_INVALID && GetRValue(v) < 128 && GetGValue(v) < 128) return true;
    }
  return false;
}

TEST(FlattenPicture, FixturePieceDrawnFromItsPrimitives) {
  InstalledStyles installed;  // the system dash: 1 on, 0.5 off
  FixturePiece piece;
  auto device = std::make_shared<CRasterDevice>(2 * kWidth, kHeight);
  CDC dc(device);
  CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
  dc.SelectObject(&pen);
  dc.SetBkMode(TRANSPARENT);  // texts leave the lines under them
  CShapeFlattener f;
  int primitives = 0;
  for (CPieceElement* shape : piece.all) {
    primitives += f.AddShape(shape, &piece.pattern);
    for (const COutputPrimitive& p : f.GetPrimitives()) Draw(dc, p);
  }
  EXPECT_GT(primitives, 50);

  // The painter draws the same piece in the same scale on the right half.
  const uint32_t savedMask = g_elementFilter.GetMask();
  g_elementFilter.SetMask(0xFFFFFFFF);
  g_elementFilter.SetBackColor(0xFFFFFF);
  {
    CDevicePainter painter;
    painter.AttachDC(&dc);
    painter.SetPattern(&piece.pattern, nullptr);
    const DeviceRect d{kWidth, 0, 2 * kWidth, kHeight};
    const WorldRect w{-kLeft, -kBottom, kWidth / kScale - kLeft, kHeight / kScale - kBottom};
    painter.SetMapping(0, &d, &w);
    for (CPieceElement* shape : piece.all) {
      shape->m_colour = 1;  // black
      painter.DrawShape(shape, kDrawNormal, &piece.pattern);
    }
  }
  g_elementFilter.SetMask(savedMask);
  const std::string path = std::string(VK_TEST_PROGRAM_DIR) + "/../pictures/flatten_piece.png";
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_TRUE(device->WritePng(path));

  // Every outline shape's own geometry is covered by what its primitives drew: lines
  // along their length, the curve along its smoothed course.
  for (CPieceElement* shape : piece.outline) {
    SCOPED_TRACE(shape->m_elementNumber);
    int16_t type;
    HeapBlock<float> pts;
    HeapBlock<void> second;
    ASSERT_EQ(shape->CopyPoints(&type, pts.out(), second.out()), 0);
    std::vector<FPoint> course;
    if (type == kGeomLine) {
      course = {{pts.get()[0], pts.get()[1]}, {pts.get()[2], pts.get()[3]}};
    } else {
      const int n = *static_cast<const int16_t*>(second.get());
      course.resize(size_t(n - 1) * 8 + 1);
      int m = 0;
      SmoothCurve(3, reinterpret_cast<const FPoint*>(pts.get()), n, course.data(), &m);
      course.resize(size_t(m));
    }
    for (size_t i = 1; i < course.size(); ++i)
      for (int k = 0; k <= 10; ++k) {
        const float t = float(k) / 10;
        const float x = course[i - 1].x + t * (course[i].x - course[i - 1].x);
        const float y = course[i - 1].y + t * (course[i].y - course[i - 1].y);
        ASSERT_TRUE(DarkNear(*device, x, y)) << "(" << x << ", " << y << ")";
        ASSERT_TRUE(DarkNear(*device, x, y, 1)) << "painter (" << x << ", " << y << ")";
      }
  }
  // The dashed line shows gaps: the middle of its first gap (at 1.25) stays light.
  EXPECT_FALSE(DarkNear(*device, 19.25f, 22));
  EXPECT_TRUE(DarkNear(*device, 18.5f, 22));
  // Beyond the outline both show the width's dimension on the same side: below the
  // bottom edge, 2 from it, and nothing in its place inside the piece.
  for (float x : {1.0f, 3.0f, 27.0f, 29.0f}) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(DarkNear(*device, x, -2)) << "flattened";
    EXPECT_TRUE(DarkNear(*device, x, -2, 1)) << "painter";
    EXPECT_FALSE(DarkNear(*device, x, 2)) << "flattened";
    EXPECT_FALSE(DarkNear(*device, x, 2, 1)) << "painter";
  }
  // Both draw the grain line between its arrowheads.
  for (float y = 7; y < 25; y += 1.5f) {
    EXPECT_TRUE(DarkNear(*device, 10, y)) << y;
    EXPECT_TRUE(DarkNear(*device, 10, y, 1)) << "painter " << y;
  }
}

}  // namespace
