// The files the digitizer and import programs hand to the studio: they say in Main.ini
// what to open and then post their registered message; the studio opens each file and
// deletes the copies made only for the hand-over once they are open, never before, so
// that work a failed open could not show is still on disk.
#pragma once
#include <functional>

#include "platform/core/String.h"
#include "platform/ui/WinDefs.h"

// Opens a file as a new style window: 1 opened, 0 failed (the opener says why).
using StyleOpener = std::function<int(const char* path)>;

// Main.ini [VekDigit]: "Saved" nonzero opens "FilePath", else "DigitDefault.pac" of the
// program folder; "DigitDefault.pac" is deleted when the open succeeded. The result of
// the open.
// [VekDigit] "Pending" is cleared, whatever the open gave, so a hand-over is taken once.
int HandOverDigitized(const StyleOpener& open);
// Whether the digitizer wrote [VekDigit] "Pending" 1 and no studio took the hand-over
// yet: a studio that starts after the digitizer's message was posted takes it then.
bool DigitizerHandOverPending();

// Main.ini [Vekconv]: "Name0" to "Name<Count-1>" opened in turn; a converted copy
// (a ".pa_" file in the program folder, the only files the hand-over makes) is
// deleted once it opened, any other listed file never. "Count" is written as 0 at
// the end, so nothing is opened twice. The number of files opened.
int HandOverImported(const StyleOpener& open);
// Whether Main.ini [Vekconv] lists files not yet taken ("Count" above 0): a studio
// that starts after the import program handed over takes them then.
bool ImportHandOverPending();

// The copy the construction-step player returned: opened, and deleted once it is
// open (a copy that did not open stays on disk). The result of the open.
int HandOverReplayed(const char* path, const StyleOpener& open);

// The sending side. The studio counts as running while its lock `studioLock` is
// held; then it is told at once: the registered message `messageName` posted to
// every linked program of this user (wParam, lParam). Otherwise `studioPath` is
// started and told as soon as its main window (marked with `studioLock`) answers on
// the process link, waiting at most `waitMs`. 1 told, 0 started but it never
// answered in time, -1 it could not be started.
struct StudioCall {
  const char* studioLock = "WEBVEKMAIN";
  const char* studioPath = nullptr;
  const char* messageName = nullptr;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD waitMs = 30000;
};
int TellStudio(const StudioCall& call);
// What starts the studio (tests put their own): 0 when it started, else an error
// number. Null puts the real start back.
using StudioStarter = std::function<int(const char* path)>;
void SetStudioStarter(StudioStarter starter);

// The registered messages' names.
inline constexpr const char* kDigitizerReturnName = "{082D4DBF-DDAB-407e-BA93-BBAC6E921865}";
inline constexpr const char* kImportReturnName = "{9FDF0C60-B366-4027-8CD2-087BEEB19A96}";
