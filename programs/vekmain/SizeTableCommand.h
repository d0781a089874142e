// The size table command (10504): the active view's style edited in the size table
// editor and the result written back as one undo step, and what the new style
// command shares with it: the piece table built from the editor's sizes and the
// size-table step of the construction history.
#pragma once
#include <cstdint>
#include <vector>

#include "dialogs/size/SizeTableModel.h"

// The grading options' size-column scheme (0 the size columns are the main pieces);
// a style left without sizes falls back to 0.
inline constexpr int16_t kWordGradingKind = 69;

class CMainFrame;
class CVekView;
class CStyleFile;
class CPieceTable;
class CLabeledTable;
class CSizeTableModel;

// The design controller's current construction step becomes a size-table step with
// the size-table row of the style's master piece; a copy goes into the style's step
// list, committed at once (`committed`, a new style's first step) or pending with
// the journal step.
void AppendSizeTableStep(CStyleFile& style, bool committed);

// 10504 on the view's style; nothing without a style. `columns`, when given, are
// shown after the size table's measures, one value per piece-table position each (a
// grade point's movements); an OK that leaves the editor without sizes then sets the
// grading kind to 0.
void RunSizeTableCommand(CMainFrame& frame, CVekView& view, const std::vector<std::vector<float>>* columns = nullptr);
void SizeTableCommand(CMainFrame& frame, CVekView& view, uint32_t id);
