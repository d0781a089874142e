// Scopes the painter's routines balance with objects: the style preparation of one
// shape and the nesting of primitive routines (only the outermost records itself).
#pragma once
#include <cstdint>

#include "draw/DevicePainter.h"

class CShape;

// Prepares the shape's style and selects its pen unless a style is already prepared
// or the mode is the caller's prepared style; restores the pen and background mode
// and clears the prepared flag when it prepared.
class CStyleBracket {
 public:
  CStyleBracket(CDevicePainter& painter, const CShape* shape, int16_t mode);
  ~CStyleBracket();
  CStyleBracket(const CStyleBracket&) = delete;
  CStyleBracket& operator=(const CStyleBracket&) = delete;

 private:
  CDevicePainter& m_painter;
  bool m_open = false;
  bool m_selected = false;
  CPen* m_oldPen = nullptr;
  int m_oldBkMode = 0;
};

class CPrimitiveScope {
 public:
  explicit CPrimitiveScope(CDevicePainter& painter) : m_painter(painter) { ++painter.m_primitiveDepth; }
  ~CPrimitiveScope() { --m_painter.m_primitiveDepth; }
  CPrimitiveScope(const CPrimitiveScope&) = delete;
  CPrimitiveScope& operator=(const CPrimitiveScope&) = delete;
  bool Outermost() const { return m_painter.m_primitiveDepth == 1; }

 private:
  CDevicePainter& m_painter;
};
