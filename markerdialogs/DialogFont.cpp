/*
 * Makes a dialog's font from the program's system font and puts it, with the numbered texts, on
 * the dialog and its direct children.
 */
#include "markerdialogs/DialogFont.h"

#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "platform/ui/Wnd.h"

bool CreateDialogFont(CFont& font, int height) {
  LOGFONT lf{};
  // Without a system font the LOGFONT stays zeroed apart from the height, so the font mapper
  // chooses the face.
  if (g_systemFont.GetSafeHandle() != nullptr) g_systemFont.GetLogFont(&lf);
  lf.lfHeight = height;
  return font.CreateFontIndirect(&lf) != FALSE;
}

void SetUpDialogTexts(CWnd& dialog, CFont& font, int height, int caption, const DialogText* texts, size_t count) {
  const bool haveFont = CreateDialogFont(font, height);
  if (haveFont) dialog.SetFont(&font, TRUE);
  if (caption >= 0) dialog.SetWindowText(MarkerText(caption).GetString());
  for (size_t i = 0; i < count; ++i)
    if (CWnd* control = dialog.GetDlgItem(texts[i].id)) control->SetWindowText(MarkerText(texts[i].number).GetString());
  if (haveFont)
    for (CWnd* child = dialog.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
      child->SetFont(&font);
}
