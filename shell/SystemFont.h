// The interface font every program's dialogs and controls copy: Attribute.ini [Font]
// "SysFont" (a LOGFONT's bytes), else the desktop's font. One object on the shared
// floor, made at start-up.
#pragma once
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/LogFont.h"

extern CFont g_systemFont;

// The font Attribute.ini names, else the desktop's (before either, the Song face at
// normal weight).
LOGFONT ReadSystemFont(const char* attributeIni);
// g_systemFont made again from the font; the font in use until then goes.
void MakeSystemFont(const LOGFONT& font);
