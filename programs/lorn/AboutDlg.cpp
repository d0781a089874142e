#include "programs/lorn/AboutDlg.h"

#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/ParFile.h"
#include "programs/lorn/LornText.h"

BOOL CLornAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LornText(55011));
  if (CWnd* ok = GetDlgItem(IDOK)) ok->SetWindowText(LornText(901));
  // The version file's third line is the version ("Version ..."); a missing file
  // leaves the template's text.
  char path[kPathBufferSize] = {};
  BuildFilePath("vandro", g_folders.Path(CDataFolders::kProgram), ".ver", path);
  CTextFileStream file;
  if (path[0] == '\0' || !file.Open(path, 0)) return TRUE;
  CString line;
  for (int i = 0; i < 3; ++i) file.ReadLine(line);
  file.Close();
  if (CWnd* version = GetDlgItem(kVersionLine)) version->SetWindowText(line.GetString());
  return TRUE;
}
