// The marker command dispatcher's rows and shared patterns. Every command of 21000 to
// 24999 reaches one handler of the main frame, which finds the command's row by its id.
// A row whose body is not built yet does nothing and its menu item and button are
// greyed.
#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "platform/core/String.h"

class CMarkerLayer;

namespace pexa {

class CMainFrame;

// How a command's menu item and button show: enabled, and checked (1), not (0) or
// without a check mark (-1).
struct CommandState {
  bool enabled = false;
  int check = -1;
};

// One command: its name, id, whether it needs a current layer, its body (null: not
// built yet, its item greyed) and what sets its state (null: enabled with its body, no
// check mark). The dispatcher and the command-update handler both read these rows.
struct CommandRow {
  const char* name;
  uint32_t id;
  bool needsLayer;
  void (*body)(CMainFrame& frame);
  void (*state)(CMainFrame& frame, CommandState& state);
};

// Every row, in menu order.
std::span<const CommandRow> CommandRows();
// The row of a command id; null for an id that has none (21043, 21044, 21074, 21079,
// 21087 and every id outside the rows), which does nothing.
const CommandRow* FindCommandRow(uint32_t id);
// Whether the id is one the dispatcher runs a body for.
bool HasCommandBody(uint32_t id);
// The state the command's item and button show now.
CommandState CommandStateOf(CMainFrame& frame, uint32_t id);

// ---- shared patterns

// The window title: "Pexa" while the path is empty, else "Pexa" and four blanks
// before the path.
CString MarkerWindowTitle(const char* path);
// Option flag file: the word becomes 1 - word and is written at once to
// "$$<name>.par" in the Par folder. The new value.
int16_t ToggleOptionFile(const char* name, int16_t& word);
// Undo step: the change runs inside one step scope of the layer; when it answers
// true the step is committed, then the change is noted, the statistics recomputed,
// the panel updated and every view redrawn. A change that answers false leaves the
// layer as it was.
bool RunLayerStep(CMarkerLayer& layer, const std::function<bool(CMarkerLayer&)>& change);
// Message texts: text `number` of the text tables in a message box.
void ShowMessageText(int number);

}  // namespace pexa
