// CFileDialogEx, the file dialog of the newer kind with the places bar, and
// CFolderDialog on it: the list shows folders only, picking folders puts their names
// into the file name box (several in quotes), and OK or Enter ends the dialog with the
// folder shown and the chosen names, without opening them as files.
#pragma once
#include <vector>

#include "platform/ui/CommonDialogs.h"

class CFileDialogEx : public CFileDialog {
  DECLARE_DYNAMIC(CFileDialogEx)
 public:
  CFileDialogEx(BOOL openFileDialog, const char* defExt = nullptr, const char* fileName = nullptr, DWORD flags = 6,
                const char* filter = nullptr, CWnd* parent = nullptr);
};

class CFolderDialog : public CFileDialogEx {
  DECLARE_DYNAMIC(CFolderDialog)
 public:
  CFolderDialog(BOOL openFileDialog = TRUE, const char* defExt = nullptr, const char* fileName = nullptr,
                DWORD flags = 6, const char* filter = nullptr, CWnd* parent = nullptr);

  std::vector<CString> m_folderNames;  // last components, in list order
  CString m_folderPath;                // the folder holding them
  CString m_nameLabelText;             // empty: keep the dialog's own captions
  CString m_typeLabelText;
  CString m_okText;

  void OnInitDone() override;
  void OnFileNameChange() override;
  BOOL OnFileNameOK() override { return CFileDialogEx::OnFileNameOK(); }
  void OnOK() override;

  // The names of a file name box's text: the pieces between double quotes that are
  // neither empty nor a single space, or the whole text when it holds no quote.
  static std::vector<CString> SplitNames(const CString& text);
};
