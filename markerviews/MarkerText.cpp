#include "markerviews/MarkerText.h"

#include "shell/ProgramTexts.h"

void LoadMarkerTextTable(const char* path) { LoadOwnTexts(path); }

void FreeMarkerTextTable() { FreeOwnTexts(); }

bool MarkerTextSource(int number, CString* out) { return OwnTextSource(number, out); }

CString MarkerText(int number) { return OwnText(number); }
