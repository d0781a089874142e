// CPexaModFileDlg: the open dialog of a style's pattern file replacement: the common
// file dialog for ".pac" files with one added row, one row below the file-type row,
// naming the marker's styles ("Pattern1:A12", ...); the style chosen when the file is
// confirmed is m_nStyleIndex. It starts in the folder Main.ini [LastOpened] PacFile
// names when that folder exists, else in the Data folder. The platform's file dialog
// has a fixed size, so there is no sizing to switch off.
#pragma once

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"

class CMarkerFile;

class CPexaModFileDlg : public CFileDialog {
 public:
  static constexpr int kStyleLabel = 36866, kStyleList = 36865;

  // `file` is the marker whose styles are listed (the program's own when null).
  explicit CPexaModFileDlg(CMarkerFile* file = nullptr, CWnd* parent = nullptr);

  // The list's text of style `index` (0-based) whose pattern file is `path`: text 962,
  // the 1-based number, a colon and the file's name without folder and extension; a
  // null path (an empty slot) leaves out the colon and name.
  static CString StyleEntry(int index, const char* path);

  // The style chosen (0-based), set when a file is confirmed.
  int m_nStyleIndex = 0;

  BOOL OnInitDialog() override;
  void OnInitDone() override;
  BOOL OnFileNameOK() override;

 private:
  CMarkerFile* m_file;
  CString m_startFolder;
  CStatic m_styleLabel;
  CComboBox m_styleList;
};
