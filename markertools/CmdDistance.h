// The two measuring aids of the marker view, which change nothing in the marker:
// CCmdCheckDis (command 21053), a square grid of n x n cells following the pointer for
// judging gaps by eye, and CCmdDispDis (command 21054), a rubber line from a clicked
// point whose length shows in the view's top left corner in the display unit.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "base/FPoint.h"
#include "markerviews/MarkerTools.h"

namespace markertools {

// The grid's settings file in the parameter folder, which the settings dialog writes:
// the cell size (cm) as float bits in one integer, the cell count in one word.
inline constexpr const char* kDistanceToolFile = "$$PexaDisTool";

// The lines of a grid of `count` cells of `cell` per side centred on `centre`, each
// across the whole square: its four sides; inner lines every cell, through the centre
// for an even count, half a cell off it for an odd one.
std::vector<std::pair<FPoint, FPoint>> DistanceGridLines(const FPoint& centre, float cell, int count);
// A length in centimetres as the display shows it: its absolute value in the display
// unit, " %6.3f ".
std::string DistanceText(float centimetres);

class CCmdCheckDis : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;
  // Reads the settings: cell 1.0 and count 3 when the file is missing or holds a size
  // not above 0 or a count outside 1..10.
  CCmdCheckDis();
  void Suspend(CDevicePainter* ctx) override;
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
  void Finish(CDevicePainter* ctx) override;

  float GetCellSize() const { return m_cell; }
  int GetCellCount() const { return m_count; }
  bool IsShown() const { return m_shown != 0; }

 private:
  void DrawGrid(CDevicePainter* ctx);  // drawn twice at one place, it is gone
  void Erase(CDevicePainter* ctx);

  uint8_t m_shown = 0;
  FPoint m_centre{0, 0};
  float m_cell = 1.0f;
  int m_count = 3;
};

class CCmdDispDis : public CCmdAppList {
 public:
  static constexpr int kFlags = 130;
  // The text's device rectangle: left, top, right, bottom.
  static constexpr int kTextRect[4] = {10, 10, 70, 30};
  CCmdDispDis();
  int HandleEvent(CDevicePainter* ctx, int kind, int value, int x, int y) override;
  // The last length shown, in centimetres.
  float GetLastLength() const { return m_length; }

 private:
  CPoint m_start{0, 0};
  CPoint m_end{0, 0};
  float m_length = 0;
};

}  // namespace markertools
