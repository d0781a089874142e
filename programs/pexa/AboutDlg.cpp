/*
 * Fills the About box once, as it opens: font and caption first, then the version lines and the OK
 * button. Without the version file it stops after the caption, and without the font the controls
 * keep their own.
 */
#include "programs/pexa/AboutDlg.h"

#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "markerdialogs/DialogFont.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"

BOOL CPexaAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const bool haveFont = CreateDialogFont(m_font, kFontHeight);
  if (haveFont) SetFont(&m_font, TRUE);

  CString caption = MarkerText(kTextCaption);
  // "Name (x)" becomes "Name ", the space before the bracket staying.
  const int bracket = caption.Find('(');
  if (bracket >= 0) caption = caption.Left(bracket);
  SetWindowText(caption.GetString());

  char path[kPathBufferSize] = {};
  BuildFilePath("vandro", g_folders.Path(CDataFolders::kProgram), ".ver", path);
  CTextFileStream file;
  if (path[0] == '\0' || !file.Open(path, 0)) return FALSE;  // the template's texts stay
  // A read past the end keeps the previous line, so it repeats in the rest.
  CString line;
  for (UINT id : kLineControls) {
    file.ReadLine(line);
    CWnd* control = GetDlgItem(id);
    if (control == nullptr) continue;
    control->SetWindowText(line.GetString());
    if (haveFont) control->SetFont(&m_font);
  }
  file.Close();
  // Reached only once the version file has opened; otherwise the button keeps the template's text.
  if (CWnd* ok = GetDlgItem(IDOK)) {
    ok->SetWindowText(MarkerText(kTextOk).GetString());
    if (haveFont) ok->SetFont(&m_font);
  }
  return TRUE;
}
