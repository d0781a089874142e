// The grading tool's routines as the grading rows (group 8): each first parameter is
// one routine, which takes the second as its sub-operation.
#pragma once
#include <cstdint>

#include "control/CommandRows.h"
#include "tools/grading/GradingTool.h"

struct GradingToolRow {
  CommandRows::Row row;
  int16_t (CGradingTool::*run)(CToolController& c, int16_t sub, CGeoRef* refs);
};

namespace GradingRows {
using R = CommandRows::Row;
using T = CGradingTool;
inline constexpr GradingToolRow kRows[] = {
    {R::kGradingPointRules, &T::PointRuleCommand},         {R::kGradingCutLines, &T::CutLineCommand},
    {R::kGradingElementRules, &T::ElementRuleCommand},     {R::kGradingSteps, &T::GradeLayerCommand},
    {R::kGradingAlignment, &T::CheckAndAlignCommand},      {R::kGradingReference, &T::ReferenceGradingCommand},
};
// The row of a grading type; null for a type no row names.
inline const GradingToolRow* RowOfType(int16_t type, int16_t sub) {
  const CommandRows::CommandRow* named = CommandRows::FindRow(8, type, static_cast<uint16_t>(sub));
  for (const GradingToolRow& r : kRows)
    if (named != nullptr && r.row == named->row) return &r;
  return nullptr;
}
}  // namespace GradingRows
