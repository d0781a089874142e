// Small pieces the main frame and the file manager use: colour arithmetic, the greyed
// picture of a menu icon, and the callback of the folder browser that preselects a
// folder and shows the path of the current choice.
#pragma once
#include "platform/gdi/GdiObject.h"
#include "platform/ui/CommonDialogs.h"

// Each channel c moves toward white by f: c + f (255 - c), cut to an integer. An f
// not in (0, 1] gives the colour unchanged.
COLORREF LightenColor(COLORREF colour, double f);
// Each channel toward black: c - f c. The same test on f.
COLORREF DarkenColor(COLORREF colour, double f);
// The bitmap greyed in place: pixels of the button face's colour become
// `replacement` (left when it is 0), every other pixel the button shadow colour
// lightened by its brightness (the mean of its channels over 255).
void MakeDisabledBitmap(CBitmap& bitmap, COLORREF replacement);
// The folder browser's callback: `data` is the folder to start in (a path). At the
// start it selects that folder and shows it as the status text; on each change of
// the selection it shows the chosen folder's path. Answers 0.
int BrowseFolderCallback(HWND window, UINT message, LPARAM item, LPARAM data);
