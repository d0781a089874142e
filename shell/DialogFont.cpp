/*
 * Makes the dialog's own font again at another height, for the dialog and its controls.
 */
#include "shell/DialogFont.h"

#include "platform/gdi/GdiObject.h"
#include "platform/ui/DlgDefs.h"
#include "platform/ui/Wnd.h"

void SetLayoutDialogFont(CWnd* dialog, CFont& font, int height) {
  LOGFONT lf{};
  if (CFont* f = dialog->GetFont()) f->GetLogFont(&lf);
  lf.lfHeight = height;
  if (!font.CreateFontIndirect(&lf)) return;
  // Windows keep only the font's handle, so `font` must outlive them.
  dialog->SetFont(&font);
  dialog->SendMessageToDescendants(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE, FALSE);
}
