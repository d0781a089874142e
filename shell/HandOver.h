// The files the digitizer and import programs hand to the studio: they say in Main.ini
// what to open and then post their registered message; the studio opens each file and
// deletes the copies made only for the hand-over once they are open, never before, so
// that work a failed open could not show is still on disk.
#pragma once
#include <functional>

#include "platform/core/String.h"

// Opens a file as a new style window: 1 opened, 0 failed (the opener says why).
using StyleOpener = std::function<int(const char* path)>;

// Main.ini [VekDigit]: "Saved" nonzero opens "FilePath", else "DigitDefault.pac" of the
// program folder; "DigitDefault.pac" is deleted when the open succeeded. The result of
// the open.
int HandOverDigitized(const StyleOpener& open);

// Main.ini [Vekconv]: "Name0" to "Name<Count-1>" opened in turn; a name not ending in
// ".pac" is a converted copy, deleted once it opened. "Count" is written as 0 at the
// end, so nothing is opened twice. The number of files opened.
int HandOverImported(const StyleOpener& open);

// The copy the construction-step player returned: opened, and deleted once it is
// open (a copy that did not open stays on disk). The result of the open.
int HandOverReplayed(const char* path, const StyleOpener& open);

// The registered messages' names.
inline constexpr const char* kDigitizerReturnName = "{082D4DBF-DDAB-407e-BA93-BBAC6E921865}";
inline constexpr const char* kImportReturnName = "{9FDF0C60-B366-4027-8CD2-087BEEB19A96}";
