// A program's interface texts in two tables: its own, from its resource folder (the
// numbers the shared table uses with another meaning there), looked up before the
// shared table "vekstr.edt".
#pragma once
#include "platform/core/String.h"

// The own table read from `path` (a missing file leaves it empty).
void LoadOwnTexts(const char* path);
void FreeOwnTexts();
// As the window layer asks for texts: the own table's, else the shared one's.
bool OwnTextSource(int number, CString* out);
// The text of `number`, empty when neither table has it.
CString OwnText(int number);
