// The piece tool's seam sub-commands as the seam rows of the attribute group, each
// bound to the tool's seam entry it runs.
#pragma once
#include <cstdint>

#include "control/CommandRows.h"
#include "tools/piece/PieceTool.h"

struct SeamToolRow {
  CommandRows::Row row;
  int16_t entry;  // the piece tool's seam entry
};

namespace SeamRows {
using R = CommandRows::Row;
inline constexpr SeamToolRow kRows[] = {
    {R::kSeamPiece, 1},          {R::kSeamWidthsByText, 2}, {R::kSeamCorner, 3},
    {R::kDeleteSeamElements, 4}, {R::kSeamWidthRun, 5},     {R::kSeamWidthLabels, 6},
};
inline int16_t Run(const SeamToolRow& row, CPieceTool& tool, CToolController& c, CGeoRef* refs) {
  return tool.SeamCommand(c, row.entry, refs);
}
}  // namespace SeamRows
