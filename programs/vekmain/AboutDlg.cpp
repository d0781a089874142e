// The About box; see AboutDlg.h.
#include "programs/vekmain/AboutDlg.h"

#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/SystemFont.h"


IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
END_MESSAGE_MAP()

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The system font of the settings at 13 pixels, for every text filled below.
  LOGFONT lf{};
  if (g_systemFont.GetSafeHandle() != nullptr) g_systemFont.GetLogFont(&lf);
  else if (CFont* own = GetFont()) own->GetLogFont(&lf);
  lf.lfHeight = 13;
  const bool haveFont = m_font.CreateFontIndirect(&lf) != FALSE;

  CString caption = AfxLoadText(kTextCaption);
  const int bracket = caption.Find('(');
  if (bracket >= 0) caption = caption.Left(bracket);
  caption.Replace("&", "");  // the text is the Help menu's item as well, with its mnemonic
  SetWindowText(caption.GetString());

  char path[256] = {};
  BuildFilePath("vandro", g_folders.Path(CDataFolders::kProgram), ".ver", path);
  CTextFileStream file;
  const bool opened = path[0] != '\0' && file.Open(path, 0);
  if (opened) {
    CString line;
    for (int i = 0; i < kLines && file.ReadLine(line); ++i) {
      CWnd* control = GetDlgItem(kLineControls[i]);
      if (control == nullptr) continue;
      if (haveFont) control->SetFont(&m_font);
      control->SetWindowText(line.GetString());
    }
    file.Close();
  }
  SetDlgItemText(IDOK, AfxLoadText(kTextOk).GetString());
  return opened ? TRUE : FALSE;
}
