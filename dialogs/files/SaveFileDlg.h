// CSaveFileDlg: the studio's save dialog (child template 145): the file dialog with
// the path bar on its left and the style information of the file saved on its right.
// On confirming, an empty style name or author is refused; the record is kept for the
// caller, the values become the next save's defaults and the folder is remembered.
// The caller appends the record to InfoDB.dat with AddToIndex once the file is written.
#pragma once
#include <memory>

#include "platform/ui/CommonDialogs.h"
#include "shell/InfoDB.h"

class CPathView;

class CSaveFileDlg : public CFileDialog {
  DECLARE_DYNAMIC(CSaveFileDlg)
 public:
  enum { IDD = 145 };
  CSaveFileDlg(BOOL openFileDialog, const char* defExt = nullptr, const char* fileName = nullptr, DWORD flags = 6,
               const char* filter = nullptr, CWnd* parent = nullptr);
  ~CSaveFileDlg() override;

  // The record built when the user confirmed; all zero before.
  const StyleInfoRecord* GetStyleInfo() const { return &m_styleInfo; }
  // Whether the user confirmed in the dialog's window (a queued test answer does not).
  bool HasStyleInfo() const { return m_confirmed; }
  // After the file is written: the record goes into the program folder's index; false
  // (told to the user) when the index could not be written.
  bool AddToIndex() const;

  CString m_currentPath;     // the style's own file (not read here)
  CFont* m_pSysFont = nullptr;  // the studio's interface font, when the caller has one

  BOOL OnInitDialog() override;
  void OnInitDone() override;
  BOOL OnFileNameOK() override;
  void OnTypeChange() override;
  LRESULT OnPathBarOpen(WPARAM wp, LPARAM lp);

 private:
  StyleInfoRecord m_styleInfo;
  bool m_confirmed = false;
  CFont m_font;
  std::unique_ptr<CPathView> m_pathBar;
  DECLARE_MESSAGE_MAP()
};
