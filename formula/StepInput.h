// CStepInput: what a running command script keeps for the engine's step services
// (picking, point and text input): its entries with their needs, the pick and snap
// modes, the clicks of the current entry, the step result growing point by point, the
// typed texts and the point chain its rubber band follows. World points are
// centimetres, y up; the step result lives in the engine's pool under the caller's mark.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/FPoint.h"
#include "geometry/GeometryEngine.h"

// One entry of the script: what the step asks for.
struct StepEntry {
  int16_t type = 0;          // 1 pick, 2 to 5, 14 and 16 points, 6 and 7 texts, 8 a length text
  int16_t needed = 0;        // how many components the step takes: the magnitude counts
  int16_t feedbackFlag = 0;  // 0 the points taken as a polyline, above 0 the rubber band, below none
  int16_t categoryMask = 0;  // 0 all; above 0 these selection categories; below 0 all but these
  bool elementsOnly = false;  // needed counts the elements named, not the points a click brings
};

class CStepInput {
 public:
  static constexpr int kTextRoom = 256;          // each text, terminator included
  static constexpr int kFeedbackRoom = 1024;     // points of the feedback chain
  static constexpr int16_t kMaskFlagged = 4096;  // the mask that takes only flagged shapes:
  static constexpr uint32_t kFlagPickable = 0x800000;  // those with this bit of the flag word

  CStepInput() = default;
  virtual ~CStepInput() = default;

  // The current entry; null when the index is past the entries.
  const StepEntry* CurrentEntry() const;
  // The magnitude of the current entry's needed count (0 without an entry).
  int NeededCount() const;
  // Whether the current entry's category mask takes a shape of this selection
  // category and flag word; every shape without a current entry.
  bool AcceptsCategory(int32_t category, uint32_t flags) const;
  // The current entry's mask, 0 without a current entry.
  int16_t CurrentMask() const;
  // Appends a point to the feedback chain; false when it is full.
  bool AddFeedbackPoint(const FPoint& p);

  // The reference box point input makes frame points in: x0, y0, x1, y1, nonzero when
  // one applies. Without a parametric history there is none.
  virtual int16_t GetReferenceBox(int16_t which, const std::vector<CGeoRef>& results, float box[4]) const;

  std::vector<StepEntry> m_entries;
  int16_t m_currentEntry = 0;
  int16_t m_pickMode = 0;   // 0 nearest, 1 and 2 box, 3 layer piece, 4 chain, 5 outline
  int16_t m_snapMode = 0;   // 0 and 1 free, 2 end, 3 middle, 4 crossing, 5 foot, 6 ratio
  float m_ratio = 0;        // snap mode 6
  int16_t m_masterOnly = 0; // 1 and above: picks keep to the master piece
  FPoint m_clickPoints[2];
  int16_t m_clickIndex = 0;
  CGeoRef m_stepResult;
  int16_t m_stepCount = 0;
  std::vector<CGeoRef> m_stepResults;  // one per entry
  CGeoRef m_firstElement;              // the first pick of a crossing
  CGeoRef m_corner1;
  CGeoRef m_corner2;
  char m_keyInText[kTextRoom] = {};
  char m_xText[kTextRoom] = {};
  char m_yText[kTextRoom] = {};
  int16_t m_feedbackType = 0;
  std::vector<FPoint> m_feedbackPolyline;
};
