// One 16-bit setting kept in its own ".par" file of the Par folder, as the marker
// program's dialogs remember their choices.
#pragma once
#include <cstdint>

// The stored word of "<name>.par"; `fallback` when the file is missing or unreadable.
int16_t ReadParWord(const char* name, int16_t fallback);
void WriteParWord(const char* name, int16_t value);
