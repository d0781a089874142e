// CDashPattern: a shape's own dash pattern (line-style code 99): up to 21 components,
// each a line beside the shape's centre line (solid, dashed, dash-dot), a row of wave
// units (sine, zigzag, square wave, half circles, ticks) or arrowheads at the ends,
// drawn through the painter on screen and appended as output primitives for plots.
// Centimetres, y up; a positive offset lies on the left of the drawn direction.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ostream>

#include "base/FPoint.h"
#include "draw/FlattenLineStyles.h"

class CDevicePainter;
class CPatternData;
class CPrimitiveArray;

// One 16-byte component of the pattern data.
struct DashComponent {
  int16_t kind = 0;    // 1 solid ... 10 reversed arrowheads; other kinds draw nothing
  float offset = 0;    // distance of the component's line from the centre line
  float length = 0;    // first dash, unit length or barb length by kind
  float height = 0;    // second dash, wave height or tick length by kind
};
std::ostream& operator<<(std::ostream& os, const DashComponent& c);

// The kinds of a component.
enum : int16_t {
  kDashSolid = 1,
  kDashDashed = 2,
  kDashDashDot = 3,
  kDashSine = 4,
  kDashZigzag = 5,
  kDashSquare = 6,
  kDashHalfCircles = 7,
  kDashTicks = 8,
  kDashArrows = 9,
  kDashReversedArrows = 10,
};

class CDashPattern : public CLineStyleRenderer {
 public:
  static constexpr size_t kDataSize = 352;
  static constexpr int kMaxComponents = 21;
  static constexpr size_t kComponentsOffset = 16;
  static constexpr size_t kComponentSize = 16;
  // A wave unit's points: 13 of a sine unit and the trim cell.
  static constexpr int kMaxUnitValues = 28;

  CDashPattern() = default;
  ~CDashPattern() override = default;

  void SetData(const uint8_t data[kDataSize]);
  const uint8_t* GetData() const { return m_data; }
  // The stored count held to 0..21: the data has room for no more.
  int GetComponentCount() const;
  DashComponent GetComponent(int i) const;
  static void StoreComponent(uint8_t data[kDataSize], int i, const DashComponent& c);

  // Screen: each component in turn, combined as the painter combines parts (1 when
  // any was partly inside, else 2 when none was inside, else 0), stopping early as
  // the painter's hit-test mode asks. Type 2 (x1, y1, x2, y2), 3 an arc, 7 a curve,
  // 8 a polyline (count at `counts`).
  int16_t Draw(CDevicePainter& painter, int16_t type, const float* values, const void* counts);
  int16_t DrawComponent(CDevicePainter& painter, const DashComponent& c, int16_t type, const float* values,
                        const void* counts);
  // Plot: the same as output primitives appended to `out`; the list's count.
  int32_t Plot(bool reversed, int16_t type, const float* values, const void* counts, CPrimitiveArray& out);
  void PlotComponent(bool reversed, const DashComponent& c, int16_t type, const float* values, const void* counts,
                     CPrimitiveArray& out);

  // One wave unit of kinds 4 to 8 from `from`: in mode 0 to `to`; in mode 1 a whole
  // unit of `length` towards `to`, cut where `to` lies. The unit goes out as a type
  // (2 line, 7 curve with its trim cell, 8 polyline), its values and its point count.
  // 0 when a unit was made, 1 when there is none.
  static int16_t MakeWaveUnit(int mode, int16_t kind, float length, float height, FPoint from, FPoint to,
                              int16_t* outType, float outValues[kMaxUnitValues], int16_t* outCount);

  // The line-style renderer the flattener and the painter call.
  void Flatten(bool reversed, int16_t kind, const float* values, const void* counts, const CPatternData* pattern,
               CPrimitiveArray& out) override;
  int16_t DrawAlongPath(CDevicePainter& painter, int16_t kind, const float* values, const void* counts) override;

 private:
  uint8_t m_data[kDataSize] = {};
};
