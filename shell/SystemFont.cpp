/*
 * Chooses the interface font as a LOGFONT, from the ini or the stock system font, and builds the
 * one shared CFont from it.
 */
#include "shell/SystemFont.h"

#include <cstdint>
#include <cstring>

#include "platform/sys/Profile.h"

CFont g_systemFont;

LOGFONT ReadSystemFont(const char* attributeIni) {
  LOGFONT font{};
  font.lfWeight = FW_NORMAL;
  font.lfOutPrecision = 3;
  font.lfClipPrecision = 2;
  font.lfQuality = 1;
  font.lfPitchAndFamily = 2;
  std::strcpy(font.lfFaceName, "\xCB\xCE\xCC\xE5");  // the GBK name of the Song face
  uint8_t stored[kLogFontBytes] = {};
  if (GetPrivateProfileStruct("Font", "SysFont", stored, sizeof stored, attributeIni)) {
    font = LogFontFromBytes(stored);
  } else if (auto* desktop = CFont::FromHandle(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)))) {
    desktop->GetLogFont(&font);
  }
  return font;
}

void MakeSystemFont(const LOGFONT& font) {
  // A CFont holds a single GDI handle, so the old font is deleted before a new one is created in
  // the same object.
  g_systemFont.DeleteObject();
  g_systemFont.CreateFontIndirect(&font);
}
