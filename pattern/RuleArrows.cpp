// The arrows of element rules: from the middle of a line or curve of the current
// piece, 2 long at right angles towards the rule's side.
#include <cmath>
#include <cstring>
#include <vector>

#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/SmoothCurve.h"
#include "base/SysAttr.h"
#include "pattern/ElementPainter.h"
#include "pattern/PatternData.h"
#include "pattern/PieceDrawing.h"
#include "pattern/PieceElement.h"

using namespace piece_drawing;

namespace {

constexpr float kArrowLength = 2.0f;
constexpr float kBarbSpread = 1.0f;  // barb ends lie this far either side of the shaft's middle
constexpr double kDegreesPerRadian = 57.295776;
constexpr int kSmoothLevel = 3;
// Sizes the buffer for the smoothed points: 4 control points give 3 * 8 + 1 = 25 places. It must
// change together with kSmoothLevel, or the buffer no longer fits what the smoothing writes.
constexpr int kSmoothPointsPerControl = 8;  // at level 3

// The middle of the instance and the direction there (degrees); false for an
// instance that is neither a line nor a curve, or whose points cannot be read.
bool MiddleAndDirection(const CPieceElement& instance, FPoint* middle, float* degrees) {
  const int type = instance.GetType();
  if (type == kGeomLine) {
    float p[4];
    if (instance.GetPoints(p) != 2) return false;
    *middle = {(p[0] + p[2]) / 2, (p[1] + p[3]) / 2};
    float radians = 0;
    CalcSegmentAngle({p[0], p[1]}, {p[2], p[3]}, &radians);
    *degrees = static_cast<float>(radians * kDegreesPerRadian);
    return true;
  }
  if (type != kGeomSmoothCurve) return false;
  int16_t kind = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  // The kind is fetched only because the call wants a place for it; the points and the block that
  // starts with their 16-bit count are what is used here.
  if (instance.CopyPoints(&kind, points.out(), second.out()) != 0 || !points || !second) return false;
  int16_t n = 0;
  std::memcpy(&n, second.get(), sizeof n);
  if (n < 2) return false;
  // The copy loop runs over all n + 1 cells, so the points block must hold n + 1 coordinate pairs
  // although n itself counts only the control points.
  std::vector<FPoint> control(static_cast<size_t>(n) + 1);  // with the trim cell
  for (size_t i = 0; i < control.size(); ++i) control[i] = {points.get()[2 * i], points.get()[2 * i + 1]};
  std::vector<FPoint> smooth(static_cast<size_t>(n - 1) * kSmoothPointsPerControl + 1);
  int count = 0;
  if (SmoothCurve(kSmoothLevel, control.data(), n, smooth.data(), &count) != 0 || count < 2) return false;
  double total = 0;
  for (int i = 1; i < count; ++i) total += std::hypot(smooth[i].x - smooth[i - 1].x, smooth[i].y - smooth[i - 1].y);
  // The segment that holds the point half way along, and that point.
  double walked = 0;
  // Walks the smoothed segments until the next one would reach half the total length. With lengths
  // 3, 5 and 2 half is 5: the first is passed (3 < 5), the second is taken (8 >= 5) at t = (5 - 3)
  // / 5 = 0.4. The last segment is taken whatever the sum says, so rounding cannot run the walk
  // off the end.
  for (int i = 1; i < count; ++i) {
    const FPoint& a = smooth[i - 1];
    const FPoint& b = smooth[i];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (walked + length < total / 2 && i < count - 1) {
      walked += length;
      continue;
    }
    // Coinciding points give a segment of length 0; t = 0 then avoids the division and keeps its
    // start point.
    const double t = length > 0 ? (total / 2 - walked) / length : 0;
    *middle = {static_cast<float>(a.x + (b.x - a.x) * t), static_cast<float>(a.y + (b.y - a.y) * t)};
    float radians = 0;
    CalcSegmentAngle(a, b, &radians);
    *degrees = static_cast<float>(radians * kDegreesPerRadian);
    return true;
  }
  return false;
}

// The painter colour of an arrow by the call's colour code; false keeps the painter's.
bool ArrowColour(int16_t code, int16_t ruleKind, int32_t* colour) {
  // Colours 1 and 2 swap roles with the background, so that the contrast code and the erasing code
  // never give the same colour.
  const bool blackBack = g_elementFilter.GetBackColor() == 0;
  switch (code) {
    case 0:
      if (ruleKind == 1) *colour = 7;
      else if (ruleKind == 2) *colour = 3;
      else if (ruleKind == 3) *colour = 6;
      else return false;
      return true;
    case kContrastColourCode: *colour = blackBack ? 2 : 1; return true;
    case -4: *colour = blackBack ? 1 : 2; return true;  // the background: erases
    // Other codes below 1 leave *colour unset, so the caller must test the result before using it;
    // codes from 1 up are colours themselves.
    default:
      if (code < 1) return false;
      *colour = code;
      return true;
  }
}

}  // namespace

// Fills segments with the shaft first, then the two barbs, each as x, y of its start and end. On
// false nothing has been written to them.
bool CPatternData::GetRuleArrow(const CPieceElement& instance, int16_t side, float segments[3][4]) {
  FPoint m, tip, mid, barb;
  float direction = 0;
  if (!MiddleAndDirection(instance, &m, &direction)) return false;
  // Only side 2 turns by -90 degrees; every other value takes the +90 side.
  const float angle = side == 2 ? direction - 90 : direction + 90;
  OffsetPointPolar(m, kArrowLength, angle, &tip);
  OffsetPointPolar(m, kArrowLength / 2, angle, &mid);
  const float shaft[4] = {m.x, m.y, tip.x, tip.y};
  std::memcpy(segments[0], shaft, sizeof shaft);
  for (int k = 0; k < 2; ++k) {
    // The barb ends sit 1 to either side of the shaft's middle, which is itself 1 behind the tip,
    // so each barb is about 1.41 long and meets the shaft at 45 degrees.
    OffsetPointPolar(mid, kBarbSpread, k == 0 ? angle + 90 : angle - 90, &barb);
    const float line[4] = {tip.x, tip.y, barb.x, barb.y};
    std::memcpy(segments[k + 1], line, sizeof line);
  }
  return true;
}

int16_t CPatternData::DrawElementRuleArrow(CElementPainter* painter, int32_t element, int16_t colourCode) {
  const int32_t current = m_pieceTable.GetCurrentPiece();
  if (painter == nullptr || !m_pieceTable.IsPieceShown(current) || DisplayWord(Display::kRuleArrows) == 0) return 2;
  const CPieceElement* instance = FindPieceElement(current, element);
  int16_t kind = 0, side = 0, value = 0;
  int32_t value1 = 0, value2 = 0;
  // The lookup fills kind and side, which the geometry and the colour below depend on; a missing
  // instance or rule ends with 2 before the painter is touched.
  if (instance == nullptr || m_grading.GetElementRule(element, nullptr, &kind, &side, &value, &value1, &value2) != 0) return 2;
  float segments[3][4];
  if (!GetRuleArrow(*instance, side, segments)) return 2;
  CPlainStyleScope style(*painter);
  int32_t colour = 0;
  if (ArrowColour(colourCode, kind, &colour)) painter->SetCurrentColour(colour);
  bool partly = false, inside = false;
  for (const float* line : segments) {
    const int16_t answer = painter->DrawPrimitiveByType(kGeomLine, line, nullptr);
    partly = partly || answer == 1;
    inside = inside || answer == 0;
  }
  // One answer of 1 decides the whole arrow: 0, 0, 1 gives 1. Without a 1, a single 0 is enough
  // for 0, and 2 is left when neither came.
  return partly ? 1 : inside ? 0 : 2;
}

int16_t CPatternData::DrawElementRuleArrows(CElementPainter* painter, int16_t colourCode) {
  const int32_t current = m_pieceTable.GetCurrentPiece();
  if (painter == nullptr || !m_pieceTable.IsPieceShown(current) || DisplayWord(Display::kRuleArrows) == 0) return 2;
  bool partly = false, inside = false;
  for (int i = 0; i < m_grading.GetElementRuleCount(); ++i) {
    const int32_t element = m_grading.GetElementRuleKey(i);
    // Rules are keyed by element alone, so a key need not have an instance in the current piece;
    // such keys are passed over and do not affect the answer.
    if (FindPieceElement(current, element) == nullptr) continue;
    const int16_t answer = DrawElementRuleArrow(painter, element, colourCode);
    partly = partly || answer == 1;
    inside = inside || answer == 0;
  }
  return partly ? 1 : inside ? 0 : 2;
}
