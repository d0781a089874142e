// Scopes the painter's routines balance with objects: the style preparation of one
// shape and the nesting of primitive routines (only the outermost records itself).
#pragma once
#include <cstdint>
#include <memory>

#include "draw/DevicePainter.h"

class CShape;

// Prepares the shape's style and selects its pen unless a style is already prepared
// or the mode is the caller's prepared style; restores the pen and background mode
// and clears the prepared flag when it prepared. The pen objects it replaced stay
// alive until then and become the painter's again, so an enclosing drawing that
// cleared the prepared flag for a nested one finds its own pen still selectable.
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
  std::unique_ptr<CPen> m_keptPen;
  std::unique_ptr<Gdiplus::Pen> m_keptPlusPen;
  std::unique_ptr<Gdiplus::Graphics> m_keptGraphics;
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
