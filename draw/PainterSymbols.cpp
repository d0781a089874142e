// Mark pairs and placed symbols on the painter: their parts come from the shape
// flattener, which the plot output uses too, so screen and plot agree; here they are
// drawn in the prepared style, classified and recorded under their categories.
#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "draw/FlattenShape.h"
#include "draw/PainterScopes.h"
#include "pattern/Shape.h"

bool CDevicePainter::DrawPrimitives(const CPrimitiveArray& primitives, bool show, int16_t categoryBase,
                                    CPartTally& tally) {
  for (const COutputPrimitive& p : primitives) {
    const int16_t type = PrimitiveGeometryKind(p.kind);
    const int start = m_recorded.GetCount();
    bool stop = false;
    if (show || m_hitTestMode > 0)
      stop = tally.Add(DrawPrimitiveByType(type, p.values, p.block));
    else
      RecordPrimitive(type, p.values, p.block);
    if (categoryBase != kNoCategory && m_recording != 0) m_recorded.SetCategory(categoryBase, start);
    if (stop) return true;
  }
  return false;
}

int16_t CDevicePainter::DrawMarkPair(CShape* shape, int16_t mode, CPatternData* pattern) {
  if (shape == nullptr) return kClassNothing;
  CStyleBracket bracket(*this, shape, mode);
  CPartTally tally(m_hitTestMode);
  // Net-line mark parts record as -2 and -3, seam-line mark parts as -102 and -103.
  static constexpr int16_t kBase[2] = {0, -100};
  static constexpr int32_t kBit[2] = {kFilterAttachedLine, kFilterOutlineLine};
  for (int end = 0; end < 2; ++end) {
    CShapeFlattener flattener;
    flattener.AddType37(shape, pattern, end);
    if (DrawPrimitives(flattener.GetPrimitives(), g_elementFilter.TestBits(static_cast<uint32_t>(kBit[end])) != 0,
                       kBase[end], tally))
      break;
  }
  return tally.Any() ? tally.Result() : kClassNothing;
}

int16_t CDevicePainter::DrawPlacedSymbol(CShape* shape, int16_t mode) {
  if (shape == nullptr) return kClassNothing;
  CStyleBracket bracket(*this, shape, mode);
  CPartTally tally(m_hitTestMode);
  CShapeFlattener flattener;
  flattener.AddType40(shape, m_pattern);
  DrawPrimitives(flattener.GetPrimitives(), true, kNoCategory, tally);
  return tally.Any() ? tally.Result() : kClassNothing;
}
