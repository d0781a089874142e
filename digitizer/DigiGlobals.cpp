/*
 * Dresses a dialog in a 12-pixel copy of the system font and fills its caption and controls from
 * numbered texts.
 */
#include "digitizer/DigiGlobals.h"

#include "base/Folders.h"
#include "platform/ui/Wnd.h"
#include "shell/ProgramTexts.h"

int16_t g_attrTextFlag = 0;

const char* DigitParFolder() { return g_folders.Path(CDataFolders::kPar); }

CString DigitText(int number) { return OwnText(number); }

void SetUpDigitDialog(CWnd& dialog, CFont& font, int caption, const DigitDialogText* texts, size_t count) {
  LOGFONT lf{};
  if (g_systemFont.GetSafeHandle() != nullptr) g_systemFont.GetLogFont(&lf);
  lf.lfHeight = -12;
  // Releases the handle an earlier set-up left in the caller's font. The font must outlive the
  // dialog, since its windows use the handle without owning it.
  font.DeleteObject();
  const bool haveFont = font.CreateFontIndirect(&lf) != FALSE;
  if (haveFont) dialog.SetFont(&font, TRUE);
  if (caption >= 0) dialog.SetWindowText(DigitText(caption).GetString());
  for (size_t i = 0; i < count; ++i)
    if (CWnd* control = dialog.GetDlgItem(texts[i].id)) control->SetWindowText(DigitText(texts[i].number).GetString());
  if (haveFont)
    for (CWnd* child = dialog.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
      child->SetFont(&font);
}
