// The size table command (10504): the active view's style edited in the size table
// editor and the result written back as one undo step, and what the new style
// command shares with it: the piece table built from the editor's sizes and the
// size-table step of the construction history.
#pragma once
#include <cstdint>
#include <vector>

class CMainFrame;
class CVekView;
class CStyleFile;
class CPieceTable;
class CLabeledTable;
class CSizeTableModel;

// One piece per size record of `model`, in order: its id, parent and size number,
// the name of the table's row at the same position, checked as the record is, not
// shown, the colour of the same position (black past `colours`). The ids of the
// checked sizes go into `checkedIds`, in order.
void BuildPieceTableFromSizes(const CSizeTableModel& model, const CLabeledTable& sizes,
                              const std::vector<uint32_t>& colours, CPieceTable& pieces,
                              std::vector<int32_t>& checkedIds);

// The design controller's current construction step becomes a size-table step with
// the size-table row of the style's master piece; a copy goes into the style's step
// list, committed at once (`committed`, a new style's first step) or pending with
// the journal step.
void AppendSizeTableStep(CStyleFile& style, bool committed);

// 10504 on the view's style; nothing without a style.
void RunSizeTableCommand(CMainFrame& frame, CVekView& view);
void SizeTableCommand(CMainFrame& frame, CVekView& view, uint32_t id);
