// The pattern tool's step routines behind the per-size steps of the command scripts:
// the spreads' batches of slash lines (11204, 11205), the ratio dart move's picks
// (11211) and the dart smoothing's first two steps (11214). A live step on the base size is carried out for every size of the size
// list, each with its own elements of the picked numbers; off the base size (a size
// change or a replay) for the current size alone.
#pragma once
#include "control/StepConstructions.h"

class CPatternTool;

class CPatternStepsPort : public CPatternToolPort {
 public:
  explicit CPatternStepsPort(CPatternTool& tool);
  // The spreads' pick lists: `which` 0 resets them, 1 (both sides) and 2 (one side)
  // add a batch, its slash lines in slot which + 2 and their amount in slot which + 3;
  // 0, or 1 for a `which` it does not know.
  int16_t Step11204(CDesignController& c, int16_t which, CGeoRef* refs) override;
  // Sub-action 1 resets the picks, 2 takes a dart (slots 2 and 3), 3 a slash line
  // (slots 5 and 6); the base size's answer (1: the pick did not fit an empty record).
  int16_t Step11211(CDesignController& c, int16_t mode, int16_t sub, CGeoRef* refs) override;
  // Sub-action 1 shows the closed darts, 2 the smooth seam, which becomes the step's
  // own reference; the base size's answer.
  int16_t Step11214(CDesignController& c, int16_t sub, CGeoRef* refs) override;
  // The current step's reference kept in the history's records.
  void RecordConstruction(CDesignController& c) override;

 private:
  CPatternTool& m_tool;
};

// The program's pattern step port, over g_patternTool.
CPatternToolPort& PatternStepsPort();
