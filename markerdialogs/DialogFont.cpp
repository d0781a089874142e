#include "markerdialogs/DialogFont.h"

#include "markerviews/MarkerGlobals.h"

bool CreateDialogFont(CFont& font, int height) {
  LOGFONT lf{};
  if (g_systemFont.GetSafeHandle() != nullptr) g_systemFont.GetLogFont(&lf);
  lf.lfHeight = height;
  return font.CreateFontIndirect(&lf) != FALSE;
}
