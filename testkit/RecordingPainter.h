// CRecordingPainter: an element painter for tests that records every primitive it is
// asked to draw (with the style words and colour in force), every element and every
// pixel dot, and answers from a queue; its view maps world to device as a view
// transform does (scale and window set by the test).
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "pattern/ElementPainter.h"
#include "pattern/Shape.h"
#include "pattern/ShapeItemList.h"
#include "platform/gdi/DC.h"

class CRecordingPainter : public CElementPainter {
 public:
  struct Call {
    int16_t type = 0;
    std::vector<float> points;  // the floats the primitive's type carries
    int16_t count = 0;          // curves and polylines: the point count
    int16_t lineStyle = 0;
    int16_t markKind = 0;
    int16_t colourMode = -1;
    int32_t colour = 0;
    int16_t penWidth = 0;
    float markSize = 0;
    // Texts: the record's text, height and alignments.
    std::string text;
    float height = 0;
    int16_t hAlign = 0;
    int16_t vAlign = 0;
    // The device context's background and text colours at the time (with one).
    COLORREF dcBack = 0;
    COLORREF dcText = 0;
  };

  int16_t DrawPrimitiveByType(int16_t type, const float* points, const void* counts) override {
    Call call;
    call.type = type;
    call.lineStyle = m_lineStyle;
    call.markKind = m_markKind;
    call.colourMode = m_colourMode;
    call.colour = m_colour;
    call.penWidth = m_penWidth;
    call.markSize = m_markSize;
    if (dc != nullptr) {
      call.dcBack = dc->GetBkColor();
      call.dcText = dc->GetTextColor();
    }
    size_t floats = 0;
    switch (type) {
      case kGeomPoint: floats = 2; break;
      case kGeomText: {
        floats = 2;
        const auto* rec = static_cast<const uint8_t*>(counts);
        call.text.assign(reinterpret_cast<const char*>(rec + TextRec::kText),
                         RecTextLen(rec, TextRec::kText, TextRec::kTextRoom));
        call.height = RecF32(rec, TextRec::kHeight);
        call.hAlign = RecI16(rec, TextRec::kHAlign);
        call.vAlign = RecI16(rec, TextRec::kVAlign);
        break;
      }
      case kGeomLine: floats = 4; break;
      case kGeomArc: floats = 5; break;
      case kGeomSmoothCurve: case kGeomPolyline:
        call.count = *static_cast<const int16_t*>(counts);
        floats = 2 * static_cast<size_t>(call.count + (type == kGeomSmoothCurve ? 1 : 0));
        break;
      default: return -1;
    }
    call.points.assign(points, points + floats);
    calls.push_back(call);
    if (answers.empty()) return 0;
    int16_t a = answers.front();
    answers.pop_front();
    return a;
  }
  // While classifying (hit-test mode 1 to 3) the shape's box is classified against
  // the world window, as a view transform without a clip box of its own does.
  int16_t DrawElements(CShape* shape, int16_t colourCode, CPatternData* pattern) override {
    elementCalls.push_back({shape, colourCode, pattern, shape != nullptr ? shape->GetType() : int16_t{-1},
                            hitTestMode, m_currentSize});
    if (hitTestMode < 1 || hitTestMode > 3 || shape == nullptr) return 0;
    float box[4];
    if (!shape->GetBoundingBox(box)) return 2;
    const float* w = window.data();
    if (box[0] > w[2] || box[2] < w[0] || box[1] > w[3] || box[3] < w[1]) return 2;
    return box[0] < w[0] || box[2] > w[2] || box[1] < w[1] || box[3] > w[3] ? 1 : 0;
  }
  // Records the shape's kind and mode, then draws its primitive as DrawPrimitiveByType.
  int16_t DrawShape(CShape* shape, int16_t mode, CPatternData* /*pattern*/) override {
    if (shape == nullptr) return -1;
    shapeCalls.push_back({shape->GetType(), mode, shape->m_lineStyle});
    int16_t type = 0;
    float* points = nullptr;
    void* second = nullptr;
    if (shape->CopyPoints(&type, &points, &second) != 0 || points == nullptr) return -1;
    const int16_t result = DrawPrimitiveByType(type, points, second);
    FreeMem(points);
    FreeMem(second);
    return result;
  }
  void DrawPixelDot(float x, float y, int16_t colourCode) override { dots.push_back({x, y, colourCode}); }
  int16_t GetLineStyleCode() const override { return m_lineStyle; }
  void SetLineStyleCode(int16_t code) override { m_lineStyle = code; }
  int16_t GetMarkKind() const override { return m_markKind; }
  void SetMarkKind(int16_t kind) override { m_markKind = kind; }
  int16_t GetHitTestMode() const override { return hitTestMode; }
  const CShapeItemList& GetRecordedPrimitives() const override { return recorded; }

  int16_t GetColourMode() const override { return m_colourMode; }
  void SetColourMode(int16_t mode) override { m_colourMode = mode; }
  int32_t GetCurrentColour() const override { return m_colour; }
  void SetCurrentColour(int32_t colour) override { m_colour = colour; }
  int16_t GetPenWidth() const override { return m_penWidth; }
  void SetPenWidth(int16_t width) override { m_penWidth = width; }
  float GetMarkSize() const override { return m_markSize; }
  void SetMarkSize(float size) override { m_markSize = size; }

  float GetViewScale() const override { return scale; }
  void GetViewWindow(float out[4]) const override { std::copy(window.begin(), window.end(), out); }
  void ViewToWorld(int deviceX, int deviceY, float* x, float* y) const override {
    *x = static_cast<float>((deviceX - device[0]) * double(scale) + window[0]);
    *y = static_cast<float>(window[1] - (deviceY - device[3]) * double(scale));
  }
  void WorldToView(float x, float y, int* deviceX, int* deviceY) const override {
    *deviceX = static_cast<int>((x - double(window[0])) / scale + device[0] + 0.001);
    *deviceY = static_cast<int>(device[3] - (y - double(window[1])) / scale + 0.001);
  }
  void SetHitTestMode(int16_t mode) override {
    hitTestMode = mode;
    hitTestModes.push_back(mode);
  }
  // The window's lower left corner at the box's, one scale for both axes.
  void SetViewMapping(const int rect[4], const float box[4]) override {
    std::copy(rect, rect + 4, device.begin());
    const double w = rect[2] - rect[0], h = rect[3] - rect[1];
    if (std::fabs(w) < 1e-5 || std::fabs(h) < 1e-5) return;
    scale = static_cast<float>(std::max((box[2] - double(box[0])) / w, (box[3] - double(box[1])) / h));
    window = {box[0], box[1], static_cast<float>(box[0] + scale * w), static_cast<float>(box[1] + scale * h)};
  }
  CDC* GetDeviceContext() const override { return dc; }
  void InvalidateDeviceRect(const int* rect) override {
    invalidated.push_back(rect != nullptr ? std::vector<int>(rect, rect + 4) : std::vector<int>{});
  }

  struct ElementCall {
    CShape* shape;
    int16_t colourCode;
    CPatternData* pattern;
    int16_t type;  // the shape's type when it was drawn (the shape may be gone since)
    int16_t hitTestMode;  // nonzero: the shape was only classified
    int16_t currentSize;
  };

  struct ShapeCall {
    int16_t type;
    int16_t mode;
    int16_t lineStyle;  // the shape's own
  };

  struct Dot {
    float x;
    float y;
    int16_t colourCode;
  };

  std::vector<Call> calls;
  std::vector<Dot> dots;
  std::vector<ShapeCall> shapeCalls;
  std::vector<ElementCall> elementCalls;
  std::deque<int16_t> answers;  // what the next draws answer; 0 once empty
  int16_t hitTestMode = 0;
  std::vector<int16_t> hitTestModes;  // every mode set, in order
  CShapeItemList recorded;
  // The view: world units per pixel, world window, device rectangle (l, t, r, b).
  float scale = 0.1f;
  std::array<float, 4> window{0, 0, 80, 60};
  std::array<int, 4> device{0, 0, 800, 600};
  CDC* dc = nullptr;
  std::vector<std::vector<int>> invalidated;  // empty: the whole window

  // The texts drawn, in order.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Call& c : calls)
      if (c.type == kGeomText) out.push_back(c.text);
    return out;
  }

 private:
  int16_t m_lineStyle = 5;
  int16_t m_markKind = 3;
  int16_t m_colourMode = 1;
  int32_t m_colour = 99;
  int16_t m_penWidth = 4;
  float m_markSize = 9;
};
