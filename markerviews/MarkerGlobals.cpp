// The marker program's globals, defined together in the order they are built: the
// marker file, then the workspace (whose options may set the marker file's
// grid-drawing flag). The system font is the shared floor's.
#include "markerviews/MarkerGlobals.h"

#include <cstring>

#include "marker/MarkerFile.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/LogFont.h"

CMarkerFile g_markerFile;
CMarkerWorkspace g_markerWorkspace;

namespace {
char g_currentMarkerPath[CMarkerWorkspace::kPathSize] = {};
}

CMarkerWorkspace* GetMarkerWorkspace() { return &g_markerWorkspace; }

CMarkerFile* GetMarkerFile() { return &g_markerFile; }

CMarkerLayer* GetCurrentMarkerLayer() { return g_markerFile.GetCurrentLayer(); }

char* GetCurrentMarkerPath() { return g_currentMarkerPath; }

void SetCurrentMarkerPath(const char* path) {
  // The text may be shorter than the buffer: copy no more than it holds.
  const size_t n = path ? strnlen(path, sizeof g_currentMarkerPath - 1) : 0;
  if (n) memcpy(g_currentMarkerPath, path, n);
  memset(g_currentMarkerPath + n, 0, sizeof g_currentMarkerPath - n);
}

bool CreateSystemFontCopy(CFont& font, int height) {
  LOGFONT lf;
  if (!g_systemFont.GetSafeHandle() || !g_systemFont.GetLogFont(&lf)) lf = LOGFONT();
  lf.lfHeight = height;
  font.DeleteObject();
  return font.CreateFontIndirect(&lf) != FALSE;
}
