// The marker program's globals and their accessors: the system font, the marker file,
// the workspace and the current marker path. They are built empty, in this order; the
// start-up fills them (the workspace's LoadOptions, the font from Attribute.ini).
#pragma once
#include "shell/SystemFont.h"


class CFont;
class CMarkerFile;
class CMarkerLayer;
class CMarkerWorkspace;

extern CMarkerFile g_markerFile;
extern CMarkerWorkspace g_markerWorkspace;

CMarkerWorkspace* GetMarkerWorkspace();
CMarkerFile* GetMarkerFile();
// The current layer of the marker file; null when its number names no layer.
CMarkerLayer* GetCurrentMarkerLayer();
// The full path of the marker last opened or saved: a 256-byte buffer, always ended.
char* GetCurrentMarkerPath();
// Copies at most 255 bytes of `path` (null: empty) and ends the text.
void SetCurrentMarkerPath(const char* path);

// A copy of the system font at another height (as LOGFONT takes it) into `font`; the
// default font of that height when the system font is not made yet. False when no
// font could be made.
bool CreateSystemFontCopy(CFont& font, int height);
