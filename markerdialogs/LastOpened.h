// What the marker program's file dialogs share: the folder each starts in, kept in
// Main.ini [LastOpened] under its own key ("PxmFile" for markers, "PacFile" for
// pattern files), and the background of the open dialogs' previews.
#pragma once
#include <cstddef>

#include "platform/gdi/GdiTypes.h"
#include "platform/ui/CommonDialogs.h"

// Starts `dialog` in the remembered folder of `key` when it still exists, else in the
// Data folder; the path is kept in `folder` (of `size` bytes), which must outlive the
// dialog.
void StartInLastOpened(CFileDialog& dialog, const char* key, char* folder, size_t size);
// Remembers `folder` under `key` (only an existing folder).
void RememberLastOpened(const char* key, const char* folder);
// Attribute.ini [Line] "BackColor": 0 gives a white preview, any other value (and no
// key) a black one.
COLORREF OpenPreviewBackground();
