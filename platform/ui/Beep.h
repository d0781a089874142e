// MessageBeep: the sound of a message type (MB_OK, MB_ICONQUESTION, ...). Every beep
// is recorded, so that a headless run can read what sounded; a display with a bell
// rings it as well.
#pragma once
#include <vector>

#include "platform/core/Types.h"

BOOL MessageBeep(UINT type);

namespace UiBeep {
// The display's bell, or null (headless) for none; rung for every beep.
void SetBell(void (*ring)(void* context, UINT type), void* context);
// The beeps since the last call, in order; the record is emptied.
std::vector<UINT> TakeBeeps();
}  // namespace UiBeep
