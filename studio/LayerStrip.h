// CLayerStrip: the key-in bar's strip of the pattern's layers in the grading module:
// eleven cells of 75 by 65 pixels side by side, each numbered with its layer's
// position and holding a small drawing of that layer, shaded when the grading view
// shows the layer. The bar gives it the pattern and the first position it shows.
#pragma once
#include <cstdint>

#include "draw/DevicePainter.h"
#include "platform/ui/Controls.h"

class CDC;
class CIntArray;
class CPatternData;

// The pattern's layers as the strip and the bar number them: the layers that hold
// elements, ascending. The count.
int LayerStripLayers(CPatternData& pattern, CIntArray& out);

class CLayerStrip : public CStatic {
  DECLARE_DYNAMIC(CLayerStrip)
 public:
  static constexpr int kCells = 11;
  static constexpr int kCellWidth = 75;
  static constexpr int kCellHeight = 65;

  // Not owned; drawn only while it is the design controller's pattern: null, or a
  // style closed since, draws empty numbered cells.
  void SetPattern(CPatternData* pattern) { m_pattern = pattern; }
  CPatternData* GetPattern() const { return m_pattern; }
  void SetFirstLayer(int32_t first) { m_first = first; }
  int32_t GetFirstLayer() const { return m_first; }

  // The cells into `dc`, the strip's top left at (0, 0).
  void DrawCells(CDC& dc);
  void OnPaint();
  // The bar takes clicks on its strip: they go on to it in its own coordinates.
  void OnLButtonDown(UINT flags, CPoint p);
  DECLARE_MESSAGE_MAP()

 private:
  CPatternData* m_pattern = nullptr;
  int32_t m_first = 0;
  CDevicePainter m_painter;
};
