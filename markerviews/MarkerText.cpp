#include "markerviews/MarkerText.h"

#include "shell/ProgramTexts.h"

void LoadMarkerTextTable(const char* path) { LoadProgramTexts(path); }

void FreeMarkerTextTable() { FreeProgramTexts(); }

bool MarkerTextSource(int number, CString* out) { return ProgramTextSource(number, out); }

CString MarkerText(int number) { return ProgramText(number); }
