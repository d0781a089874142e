// The print manager's interface texts, by number from the program folder's shared
// text table.
#pragma once
#include "platform/core/String.h"

// The text of `number`, empty when the table has none.
CString LornText(int number);
// As the window layer asks for texts.
bool LornTextSource(int number, CString* out);
