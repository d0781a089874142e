// CGerberAamaWriter: the AAMA file in the flavour the import program exports as
// "Gerber": blocks grouped by size, every block with its five labels, vertex points and
// point numbers, a ten-line header with the grade-rule table's name, inserts in block
// order, and a ".rul" companion holding one delta rule per numbered position (the
// offsets of every size from the sample size, in millimetres).
#pragma once
#include "exchange/AamaWriter.h"

class CGerberAamaWriter : public CAamaWriter {
 public:
  CGerberAamaWriter();

  // Writes `path` and the ".rul" beside it; true only when both were saved (a failed
  // save shows its message and leaves both previous files as they were).
  bool WriteFile(const char* path, CPatternData* pattern) { return Write(path, pattern); }

  // Every numbered point carries this rule-table number beside its own.
  static constexpr int32_t kRuleTable = 1;

 private:
  void WriteEntities() override;
  void WriteRules(CDxfOutput& rul) override;
  void WritePointNumber(float x, float y, int16_t number) override;
};
