// What the flattener's sources share: a shape's geometry copied out, its drawing words,
// and the line-style code ranges.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/BoundBox.h"
#include "base/ElementGeom.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "draw/FlattenShape.h"
#include "pattern/Shape.h"

namespace flatten {

// A copy of a shape's geometry: its type, points and second array (count word or record).
struct ShapeCopy {
  int16_t type = -1;
  HeapBlock<float> points;
  HeapBlock<void> second;

  bool Load(const CShape& shape) {
    float* p = nullptr;
    void* s = nullptr;
    const bool ok = shape.CopyPoints(&type, &p, &s) == 0;
    points.reset(p);
    second.reset(s);
    return ok && points;
  }
  const uint8_t* Record() const { return static_cast<const uint8_t*>(second.get()); }
  uint8_t* Record() { return static_cast<uint8_t*>(second.get()); }
  int16_t CountWord() const { return second ? RecI16(Record(), 0) : 0; }
};

inline FlattenStyle StyleOf(const CShape& shape) {
  FlattenStyle s;
  s.lineStyle = shape.m_lineStyle;
  s.markKind = shape.m_markKind;
  s.dashStep = shape.m_penWidth;
  s.markSize = shape.m_markSize;
  s.flags = shape.GetFlags();
  s.styleData = shape.m_styleData.Get();
  return s;
}

// A text record of kind 1, direction 0, with the string cut to its 255 characters.
inline void FillTextRecord(uint8_t rec[TextRec::kSize], int16_t hAlign, int16_t vAlign, float angle, float angle2,
                           float height, const char* text) {
  std::memset(rec, 0, TextRec::kSize);
  RecSetI16(rec, TextRec::kSetMarker, 1);
  RecSetI16(rec, TextRec::kHAlign, hAlign);
  RecSetI16(rec, TextRec::kVAlign, vAlign);
  RecSetF32(rec, TextRec::kAngle, angle);
  RecSetF32(rec, TextRec::kAngle2, angle2);
  RecSetF32(rec, TextRec::kHeight, height);
  const size_t n = text != nullptr ? strnlen(text, TextRec::kMaxText) : 0;
  if (n > 0) std::memcpy(rec + TextRec::kText, text, n);
}

// Extends `box` (xmin > xmax while empty) by the bounds of one element's geometry.
inline void UniteElementBounds(int type, const float* points, const void* data, CBoundBox* box) {
  CBoundBox one;
  one.xmin = one.ymin = 1;
  one.xmax = one.ymax = -1;
  CalcElementBounds(type, points, data, &one);  // it resets the box it is given
  if (one.xmin > one.xmax || one.ymin > one.ymax) return;
  box->xmin = std::min(box->xmin, one.xmin);
  box->ymin = std::min(box->ymin, one.ymin);
  box->xmax = std::max(box->xmax, one.xmax);
  box->ymax = std::max(box->ymax, one.ymax);
}

// Codes whose lines, arcs and curves go to a style's renderer.
constexpr bool IsRenderedCode(int code) { return code == kLineStyleDashTable || code >= kLineStyleUserDashFirst; }
// Codes whose polylines go to a renderer (the custom dash pattern leaves them plain).
constexpr bool IsRenderedPolylineCode(int code) { return code >= kLineStyleUserDashFirst; }

}  // namespace flatten
