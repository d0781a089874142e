// The message box as a dialog: the text, an icon by the box's type and one button per
// answer; Enter presses the default button, Escape gives Cancel (OK for a box with only
// OK; nothing for a box without Cancel). Started displays route MessageBox here.
#pragma once
#include "platform/core/String.h"
#include "platform/core/Types.h"

// Shows the box now; the button pressed, or 0 when no dialog can be shown (a headless
// display with no test driving dialogs).
int AfxShowMessageDialog(const char* text, const char* caption, UINT type);
// The button ids of a box type in order, and which one is the default.
int MessageBoxButtons(UINT type, int ids[3], int* defaultIndex);
// The text number of a button id's label.
int MessageBoxButtonText(int id);
// Whether a dialog can be shown now: on a display, or headless while a test drives
// dialogs (else nobody could answer it).
bool AfxCanShowDialogs();
