// Small icons of the file trees (16 by 16), drawn from character pictures, so the
// project tree and the folder tree show the same folders and pages.
#pragma once
#include "platform/ui/ImageList.h"

// Each character of `rows` is a pixel: '#' the outline, 'a' and 'b' the two given
// colours, 'w' white, anything else clear. The new image's index, or -1.
int AddTreeIcon(CImageList& list, const char* const rows[16], COLORREF a, COLORREF b);

extern const char* const kTreeFolderIcon[16];
extern const char* const kTreePageIcon[16];
extern const char* const kTreeRootIcon[16];
