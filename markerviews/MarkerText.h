// The marker program's interface texts: its own text table (in its resource folder)
// for the numbers whose shared meaning differs here, looked up before the shared
// text table of the program folder.
#pragma once

#include "platform/core/String.h"

// Loads the program's own table from `path` (a missing file leaves it empty).
void LoadMarkerTextTable(const char* path);
// Empties it again (the end of a run, a test's new folder).
void FreeMarkerTextTable();
// The text of `number`: the program's own table first, then the shared one; empty
// when neither has it.
CString MarkerText(int number);
// As the window layer asks for texts: true when one of the tables has the number.
bool MarkerTextSource(int number, CString* out);
