// What the digitizer program's dialogs and input engine share: the system font (its
// dialogs copy it at 12 pixels), the attribute text switch, the Par folder
// path and the interface texts (the program's own table first, then the shared one).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/String.h"
#include "platform/gdi/GdiObject.h"
#include "shell/SystemFont.h"

class CWnd;

// 1: a piece information element is named right after it is made. Set by the element
// settings dialog's yes and no buttons and read from "$$14601.par" by the frame.
extern int16_t g_attrTextFlag;

// The fill of the digitizer's own controls (0x00BBGGRR).
inline constexpr COLORREF kDigitGround = 0xDDEAEC;

// The Par folder of the program folder.
const char* DigitParFolder();
// The text of `number`: the program's own table, then the shared one.
CString DigitText(int number);

// A control and the number of its text.
struct DigitDialogText {
  int id, number;
};
// The dialog's font, the system font's face at a height of -12, on the dialog and
// every control; then the caption (a number below 0 leaves it) and the texts.
void SetUpDigitDialog(CWnd& dialog, CFont& font, int caption, const DigitDialogText* texts, size_t count);
template <size_t N>
void SetUpDigitDialog(CWnd& dialog, CFont& font, int caption, const DigitDialogText (&texts)[N]) {
  SetUpDigitDialog(dialog, font, caption, texts, N);
}
