// What the marker program's dialogs do alike when they open: the dialog font on the
// dialog and every control, the caption and control texts from the text tables, and
// the mouse taken back from the auxiliary and waiting views, whose drags would
// otherwise hold it while the dialog runs.
#pragma once
#include <cstddef>
#include <cstdint>

#include "markerdialogs/DialogFont.h"  // DialogText

#include "markerdialogs/DialogFont.h"  // DialogText

class CFont;
class CWnd;

// Makes `font` (the system font at `height`) and sets it on `dlg` and its controls,
// then the caption (a number below 0 leaves it) and the texts.
void SetUpMarkerDialog(CWnd* dlg, CFont& font, int height, int caption, const DialogText* texts, size_t count);
template <size_t N>
void SetUpMarkerDialog(CWnd* dlg, CFont& font, int height, int caption, const DialogText (&texts)[N]) {
  SetUpMarkerDialog(dlg, font, height, caption, texts, N);
}

// The texts that refuse a typed value, naming its range: "from %s to %s", "above
// %s", "%s or more".
inline constexpr int kTextValueFromTo = 40771, kTextValueAbove = 40772, kTextValueAtLeast = 40773;
// Says so (the text with the range's ends filled in) and puts the focus back on
// `control`, selecting what was typed; false, for OnOK to return with.
bool RefuseTypedValue(CWnd* dlg, int control, int text, const char* first, const char* second = "");

// Releases the mouse when the main view, the auxiliary view or the waiting view (or a
// child of either side view) holds it.
void ReleaseViewCaptures();

// The path of a parameter file "<name>.par" of the Par folder; empty when it cannot be made.
void MarkerParPath(const char* name, char out[256]);

// The 16-bit words of the parameter file "<name>.par" of the Par folder: read (false
// when it is missing or short, the words it lacks zero-filled) and written whole
// through a temporary file renamed over it.
bool ReadMarkerParWords(const char* name, int16_t* words, int16_t count);
bool WriteMarkerParWords(const char* name, const int16_t* words, int16_t count);
