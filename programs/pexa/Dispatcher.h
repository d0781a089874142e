// The marker command dispatcher's tables and shared patterns. Every command of 21000
// to 24999 reaches one handler of the main frame; ids 21001 to 21093 go through one
// table, 22952 to 22964 through another, 22951 has its own branch. An entry whose body
// is not built yet does nothing and its menu item and button are greyed.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/String.h"

class CMarkerLayer;

namespace pexa {

class CMainFrame;

// One command's entry: whether it needs a current layer, and its body (null: not
// built yet).
struct CommandEntry {
  bool needsLayer;
  void (*body)(CMainFrame& frame);
};

inline constexpr uint32_t kFirstTableCommand = 21001;
inline constexpr int kFirstTableSize = 93;
inline constexpr uint32_t kHelpCommand = 22951;
inline constexpr uint32_t kSecondTableCommand = 22952;
inline constexpr int kSecondTableSize = 13;

// The entry of a command id; null for ids outside both tables and the gaps (21043,
// 21044, 21074, 21079, 21087), which do nothing.
const CommandEntry* FindCommandEntry(uint32_t id);
// Whether the id is one the dispatcher runs a body for.
bool HasCommandBody(uint32_t id);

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
