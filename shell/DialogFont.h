// The font of the plot layout's dialogs: the dialog's own face at 12 pixels, given to
// the dialog and every control in it.
#pragma once

class CFont;
class CWnd;

// Creates `font` for the dialog and hands it to its controls; nothing when it cannot
// be made. `height` is a font height as LOGFONT takes it: negative for the
// character's height (the module's 12 pixels), positive for the cell's.
void SetLayoutDialogFont(CWnd* dialog, CFont& font, int height = -12);
