// The font of the marker program's dialogs: the program's system font at a fixed
// height, made for one dialog and freed with it.
#pragma once
#include <cstddef>

#include "platform/gdi/GdiObject.h"

class CWnd;

// Makes `font` from the system font's LOGFONT with `height`; false when it cannot.
bool CreateDialogFont(CFont& font, int height);

// A control and the number of its text in the marker program's text table.
struct DialogText {
  int id, number;
};
// Gives the dialog the font of `height` (when it can be made) on itself and every
// control, its caption (a number below 0 leaves it) and the listed controls' texts.
void SetUpDialogTexts(CWnd& dialog, CFont& font, int height, int caption, const DialogText* texts, size_t count);
