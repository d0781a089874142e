// Pleats: the stitched fold lines with their slanted marks, and the size loop of
// every pleat command.
#include <cmath>
#include <vector>

#include "base/ElementId.h"
#include "control/DesignController.h"
#include "control/ToolGeometry.h"
#include "draw/DevicePainter.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/Shape.h"
#include "tools/draw/DrawSizes.h"
#include "tools/draw/DrawTool.h"
#include "tools/pattern/NotchSupport.h"
#include "tools/pattern/PatternTool.h"

namespace {

constexpr float kSmallestValue = 0.01f;  // a stitched length or interval below this builds nothing
constexpr int16_t kLengthClass = 6;      // a typed length: numbers count in the display unit

// The part of a pattern element from its start to `length` along it, written back
// into the element. false when the cut leaves nothing.
bool ShortenFromStart(CDesignController& c, CGeoRef element, float length) {
  const int32_t id = TaggedId(element);
  CShape shape;
  if (id == 0 || c.GetElement(id, shape) == 0) return false;
  // A picked element's own start (the pick's start point is where it was clicked).
  const std::vector<FPoint> course = ComponentVertices(g_geometry, element);
  if (course.size() < 2) return false;
  const CGeoRef start = g_geometry.MakePoint(&course.front().x, &course.front().y);
  const CGeoRef end = g_geometry.PointAtDistance(element, &length, start);
  const CGeoRef part = g_geometry.GetSubElement(element, start, start, end, end);
  if (part.IsEmpty() || g_geometry.GetLength(part) <= 0) return false;
  DrawShapeModeInView(&c, shape, kDrawErase, c.GetPatternData());
  if (g_geometry.StoreIntoShape(part, shape) != 0) return false;
  c.GetModel()->UpdateElement(kUpdateGeometry, id, shape);
  DrawShapeModeInView(&c, shape, kDrawNormal, c.GetPatternData());
  return true;
}

int16_t OpenPleats(CPatternTool&, CDesignController&, int16_t, CGeoRef*) { return 1; }  // TEMP

}  // namespace

int16_t CPatternTool::MakePleat(CDesignController& c, int16_t mode, CGeoRef* refs) {
  if (refs == nullptr || c.GetModel() == nullptr) return 1;
  if (mode >= 1 && mode <= 3) return OpenPleats(*this, c, mode, refs);
  if (mode != 4 && mode != 5) return 1;
  int16_t result = 1;
  CDrawSizeLoop sizes(c, true);
  for (int i = 1; i <= sizes.Count(); ++i) {
    const int32_t piece = sizes.Enter(i);
    const float length = g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[0], i));
    const float interval = g_geometry.EvalTextValue(&c, kLengthClass, PieceInput(refs[1], i));
    const CGeoRef first = PieceTags(c, refs[2], i, piece);
    const CGeoRef second = PieceTags(c, refs[3], i, piece);
    if (mode == 4) {
      // The dart-like pleat folds the two legs as a tuck; the tuck construction is
      // not part of this tool yet, so the size is passed over.
      sizes.Leave();
      continue;
    }
    if (length < kSmallestValue || interval < kSmallestValue || first.IsEmpty() || second.IsEmpty()) {
      sizes.Leave();
      continue;
    }
    const CGeoRef a = g_geometry.GetComponents(first, 1, 1);
    const CGeoRef b = g_geometry.GetComponents(second, 1, 1);
    if (!ShortenFromStart(c, a, length) || !ShortenFromStart(c, b, length)) {
      sizes.Leave();
      continue;
    }
    const int n = static_cast<int>(length / interval);
    if (n >= 1) {
      // Marks from the first fold line to the second, each one interval further
      // along the second: both measured from the ends nearer the second's start.
      const std::vector<FPoint> second = ComponentVertices(g_geometry, b);
      const CGeoRef from = g_geometry.MakePoint(&second.front().x, &second.front().y);
      std::vector<CGeoRef> marks;
      for (int k = 0; k < n; ++k) {
        const float at = static_cast<float>(k) * interval;
        const float next = static_cast<float>(k + 1) * interval;
        const CGeoRef p = g_geometry.PointAtDistance(a, &at, from);
        const CGeoRef q = g_geometry.PointAtDistance(b, &next, from);
        const CGeoRef mark = g_geometry.MakeLine(p, q);
        if (!mark.IsEmpty()) marks.push_back(mark);
      }
      if (!marks.empty()) {
        const CIntArray none;
        g_geometry.AddComponentsToPattern(
            none, &c, g_geometry.MakeCompositeFromArray(marks.data(), static_cast<int16_t>(marks.size())), none);
        result = 0;
      }
    }
    sizes.Leave();
  }
  return result;
}
