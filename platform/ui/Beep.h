// MessageBeep: the sound of a message type (MB_OK, MB_ICONQUESTION, ...). Every beep
// is recorded, so that a headless run can read what sounded; a display with a bell
// rings it as well.
// Beep: a tone of a pitch (Hz) and a length (ms). It returns after the length, as the
// sound would; every call is recorded in the tone log. A display with a bell sets the
// bell's pitch and duration, rings it and puts the bell's settings back; a desktop that
// plays its own sound for the bell, or has the bell off, loses the pitch or the sound.
// With the sound switched off (tests) nothing rings and nothing waits.
#pragma once
#include <vector>

#include "platform/core/Types.h"

BOOL MessageBeep(UINT type);
BOOL Beep(DWORD frequency, DWORD duration);

namespace UiBeep {
// The display's bell, or null (headless) for none; rung for every beep.
void SetBell(void (*ring)(void* context, UINT type), void* context);
// The beeps since the last call, in order; the record is emptied.
std::vector<UINT> TakeBeeps();

struct STone {
  DWORD frequency = 0;
  DWORD duration = 0;
  bool operator==(const STone&) const = default;
};
// The display's tone: rings a bell of that pitch for that long and returns at once.
void SetToneBell(void (*ring)(void* context, DWORD frequency, DWORD duration), void* context);
// Off: Beep only records (no bell, no wait). On by default.
void SetSound(bool on);
bool SoundOn();
// The tones since the last call, in order; the log is emptied.
std::vector<STone> TakeTones();
}  // namespace UiBeep
