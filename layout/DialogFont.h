// The font of the plot layout's dialogs: the dialog's own face at 12 pixels, given to
// the dialog and every control in it.
#pragma once

class CFont;
class CWnd;

// Creates `font` for the dialog and hands it to its controls; nothing when it cannot
// be made.
void SetLayoutDialogFont(CWnd* dialog, CFont& font);
