// CStyleDialog: saving a style into a folder of its own. A file dialog listing folders
// only, with a style-name box and a Save button in place of the file name and OK, the
// path bar and the style information fields (child template 145). Save checks the
// fields, makes the style folder (saying in plain words why one cannot be made),
// keeps the record and the defaults, remembers the folder and closes; the caller
// writes folder/name/name.pac and then appends the record with AddToIndex.
#pragma once
#include <memory>

#include "platform/ui/CommonDialogs.h"
#include "platform/ui/NotifyEdit.h"
#include "shell/InfoDB.h"

class CPathView;
class CStyleDialog;

// The style name box: every change goes to the dialog (message 1625), and Enter saves.
class CStyleNameEdit : public CNotifyEdit {
  DECLARE_DYNAMIC(CStyleNameEdit)
 public:
  CStyleDialog* m_dialog = nullptr;
  void OnKeyDown(UINT ch, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()
};

class CStyleDialog : public CFileDialog {
  DECLARE_DYNAMIC(CStyleDialog)
 public:
  enum { IDD = 145, kIdNameBox = 181, kIdSave = 180 };
  CStyleDialog(BOOL openFileDialog = FALSE, const char* defExt = nullptr, const char* fileName = nullptr,
               DWORD flags = 6, const char* filter = nullptr, CWnd* parent = nullptr);
  ~CStyleDialog() override;

  CString GetStylePath() const { return m_styleFolder; }
  const StyleInfoRecord* GetStyleInfo() const { return &m_styleInfo; }
  bool HasStyleInfo() const { return m_saved; }
  // After the pattern file is written into the folder: the record joins the index.
  bool AddToIndex() const;

  CString m_currentPath;        // the style's own file: its information fills the fields
  CFont* m_pSysFont = nullptr;

  BOOL OnInitDialog() override;
  void OnInitDone() override;
  void OnFolderChange() override;
  void OnFileNameChange() override;
  BOOL OnFileNameOK() override;
  void OnOK() override;
  LRESULT OnPathBarOpen(WPARAM wp, LPARAM lp);
  LRESULT OnNameChanged(WPARAM wp, LPARAM lp);
  void OnSave();

 private:
  bool SaveStyleInfo();
  CString m_styleFolder;
  StyleInfoRecord m_styleInfo;
  bool m_saved = false;
  CFont m_font;
  CStyleNameEdit m_nameEdit;
  CButton m_saveButton;
  CString m_title;
  std::unique_ptr<CPathView> m_pathBar;
  DECLARE_MESSAGE_MAP()
};

// Why a folder could not be made, by the drive it is on: the messages of the style
// dialog ("Can not create this folder" without a drive letter).
const char* FolderCreateFailureText(const char* folder);
