// The edit tool's operations as the editing rows of the edit group: each row bound
// to the tool's method, with the mode the method takes at the row's lowest second
// (the row's further seconds count on from it).
#pragma once
#include <cstdint>

#include "tools/ToolRow.h"
#include "tools/edit/EditTool.h"

using EditToolRow = ToolRow<CEditTool>;

namespace EditRows {
using R = CommandRows::Row;
using T = CEditTool;
using C = CToolController;
// The rotation's stage a finished command runs: the turn itself.
inline constexpr int16_t kRotateStage = 3;
inline constexpr EditToolRow kRows[] = {
    {R::kMoveElements, 1, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.MoveElements(mode, c, refs); }},
    {R::kRotateElements, 1,
     [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.RotateElements(mode, c, kRotateStage, refs); }},
    {R::kFlipElements, 1, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.FlipElements(mode, c, refs); }},
    {R::kStraightenElements, 1, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.StraightenElements(mode, c, refs); }},
    {R::kDeleteElements, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.DeleteElements(c, refs[0]); }},
    {R::kStraightenPiece, 3, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.StraightenElements(mode, c, refs); }},
    {R::kMoveByOffsets, 4, [](T& t, C& c, int16_t mode, CGeoRef* refs) { return t.MoveElements(mode, c, refs); }},
    {R::kAlignElements, 0, [](T& t, C& c, int16_t, CGeoRef* refs) { return t.AlignSizesAtPoint(c, refs); }},
};
}  // namespace EditRows
