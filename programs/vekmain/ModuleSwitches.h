// The hub's commands on the whole studio: switching modules, starting the marker,
// digitizer and import programs, help, and the interface language.
#pragma once
#include <cstdint>

#include "shell/ProgramHelp.h"

class CMainFrame;

// 16086 pattern design, 16087 grading, 16088 plot layout, 16090 files and projects,
// 16098 the main screen (every module window closed).
void SwitchModuleById(CMainFrame& frame, uint32_t id);

// 16089, 16091, 16092: the program in the program folder, with no argument; a start
// that fails shows the program's fixed message.
void StartSuiteProgram(CMainFrame& frame, uint32_t id);
// The program's file name in the program folder, and the message when it fails
// (null for an id without a program).
const char* SuiteProgramName(uint32_t id);
const char* SuiteProgramFailure(uint32_t id);

// 12951 the help file (HTML, opened with the desktop's opener), 12952 the help
// program, 12953 the forum page (in the user's browser), through the shell's help;
// what is missing is said.
void OpenHelp(uint32_t id);

// 16099: the language chosen in the language dialog. The chooser runs the dialog:
// false for Cancel, else the chosen index (which the dialog has stored). Null until
// the dialog is built, which the command then says.
using LanguageChooser = bool (*)(int16_t* index);
void SetLanguageChooser(LanguageChooser chooser);
void SwitchLanguage(CMainFrame& frame);
// The chosen language's text table copied over the studio's and the texts reloaded.
// When the copy fails the user is told, the texts stay and the stored index goes
// back to `previous`, so the dialog does not show a language that is not in use.
// True when the language changed.
bool ApplyLanguage(CMainFrame& frame, int16_t index, int16_t previous);
// The stored index of the language dialog ("$$LanSet"), 0 when there is none.
int16_t ReadLanguageIndex();
