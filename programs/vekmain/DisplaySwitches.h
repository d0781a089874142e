// The hub's display switches and its view and history commands: flags that show or
// hide bars and kinds of drawing, the redraw and the previous-view swap, undo and
// redo of the style's journal with the piece tabs rebuilt, clearing the pattern and
// the step-grading switch.
#pragma once
#include <cstdint>

#include "pattern/UndoDoor.h"
#include "platform/ui/Menu.h"

class CMainFrame;
class CStyleFile;
class CVekFrame;
class CVekView;

// Process-wide switches, 0 at start.
extern int16_t g_userToolBarsShown;
extern int16_t g_showSleeveRelation;
extern int16_t g_showKind39Lines;
extern int16_t g_gradePointLabels;  // the options page may also set 2
extern int16_t g_gradeSpecialElements;

// The element filter's bit of lines, arcs and curves whose line kind is 39.
inline constexpr uint32_t kFilterKind39Lines = 0x1000;
// The question before the whole pattern is cleared.
inline constexpr int kTextClearPattern = 18041;

// The View menu of a module window while the program folder has no menu of its own:
// the view's switches the hub carries out.
void AppendViewMenu(HMENU menuBar);

// 16084: the key-in bar shown or hidden, its menu item checked to match, and the
// view fitted again.
void ToggleKeyInBar(CMainFrame& frame, CVekView& view);
// 10003: the user's tool bars (pattern design and grading) shown or hidden with the
// flipped flag, the menu item checked to match.
void ToggleUserToolBars(CMainFrame& frame);
// 10828, 14818, 18011, 18012, 18013: one flag flipped (and the view redrawn, for the
// last four).
void FlipSleeveRelation();
void FlipMoveAmounts(CMainFrame& frame, CVekView& view);
void FlipKind39Lines(CVekView& view);
void FlipGradePointLabels(CVekView& view);
void FlipGradeSpecialElements(CVekView& view);
// The grading view's lists of the view's style: 14307 shows every layer it offers
// (the layers that hold elements), 14309 none, with the key-in bar's layer strip
// drawn again; 14817 empties the style's move-amount records (not an undo step, as
// they are no part of the journal). Each redraws the view; without a style, nothing.
void ShowEveryGradingLayer(CMainFrame& frame, CVekView& view);
void RetractEveryGradingLayer(CMainFrame& frame, CVekView& view);
void DeleteMoveAmounts(CVekView& view);
// 12111.
void RedrawView(CVekView& view);
// 12113: the view's current and previous views exchanged, both scroll bars with them.
void SwapPreviousView(CVekView& view);
// 10401, 10402: one journal step of the view's style undone or redone through the
// undo door; nothing, not even a redraw, when there is none.
void UndoJournalStep(CVekView& view, bool redo);
// The studio's after-effects of its undo door, however the step was taken (menu,
// tool-bar button or typed name): the view showing the style (the active one, else
// the one the controller draws in) redrawn, and its piece tabs made again when a
// record changed the piece entries.
class CStudioUndoDoor : public CUndoDoorListener {
 public:
  void AfterUndoStep(CPatternData& data, bool redo, int16_t result) override;
};
// The child frame's piece tabs made again from the style's shown-piece list.
void RebuildPieceTabs(CVekFrame& frame, CStyleFile& style);
// 10416: after a yes to the question, the controller's style emptied.
void ClearPatternAfterQuestion(CVekView& view);
// 14205: the step-grading switch flipped and stored in "$$StepGrd".
void FlipStepGrading(CMainFrame& frame);
