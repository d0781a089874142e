// The font of the marker program's dialogs: the program's system font at a fixed
// height, made for one dialog and freed with it.
#pragma once
#include "platform/gdi/GdiObject.h"

// Makes `font` from the system font's LOGFONT with `height`; false when it cannot.
bool CreateDialogFont(CFont& font, int height);
