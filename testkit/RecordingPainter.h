// CRecordingPainter: an element painter for tests that records every primitive it is
// asked to draw (with the style words in force), every element and every pixel dot,
// and answers from a queue.
#pragma once
#include <deque>
#include <vector>

#include "base/ElementKinds.h"
#include "draw/ElementPainter.h"
#include "pattern/Shape.h"
#include "pattern/ShapeItemList.h"

class CRecordingPainter : public CElementPainter {
 public:
  struct Call {
    int16_t type;
    std::vector<float> points;  // the floats the primitive's type carries
    int16_t count;              // curves and polylines: the point count
    int16_t lineStyle;
    int16_t markKind;
  };

  int16_t DrawPrimitiveByType(int16_t type, const float* points, const void* counts) override {
    Call call{type, {}, 0, m_lineStyle, m_markKind};
    size_t floats = 0;
    switch (type) {
      case kGeomPoint: case kGeomText: floats = 2; break;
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
  int16_t DrawElements(CShape* shape, int16_t colourCode, CPatternData* pattern) override {
    elementCalls.push_back({shape, colourCode, pattern, shape != nullptr ? shape->GetType() : int16_t{-1}});
    return 0;
  }
  void DrawPixelDot(float x, float y, int16_t colourCode) override { dots.push_back({x, y, colourCode}); }
  int16_t GetLineStyleCode() const override { return m_lineStyle; }
  void SetLineStyleCode(int16_t code) override { m_lineStyle = code; }
  int16_t GetMarkKind() const override { return m_markKind; }
  void SetMarkKind(int16_t kind) override { m_markKind = kind; }
  int16_t GetHitTestMode() const override { return hitTestMode; }
  const CShapeItemList& GetRecordedPrimitives() const override { return recorded; }

  struct ElementCall {
    CShape* shape;
    int16_t colourCode;
    CPatternData* pattern;
    int16_t type;  // the shape's type when it was drawn (the shape may be gone since)
  };

  struct Dot {
    float x;
    float y;
    int16_t colourCode;
  };

  std::vector<Call> calls;
  std::vector<Dot> dots;
  std::vector<ElementCall> elementCalls;
  std::deque<int16_t> answers;  // what the next draws answer; 0 once empty
  int16_t hitTestMode = 0;
  CShapeItemList recorded;

 private:
  int16_t m_lineStyle = 5;
  int16_t m_markKind = 3;
};
