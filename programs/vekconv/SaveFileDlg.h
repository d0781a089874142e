// vekconv::CSaveFileDlg: the import program's save dialog (child template 145): the
// file dialog with the favourite folders down its left and the style information of
// the file written on its right (style, author, season, category, note, today's
// date). The caller hands in the document's record and takes the confirmed one back.
#pragma once
#include <memory>

#include "platform/ui/CommonDialogs.h"
#include "shell/InfoDB.h"

class CPathView;

namespace vekconv {

class CSaveFileDlg : public CFileDialog {
  DECLARE_DYNAMIC(CSaveFileDlg)
 public:
  enum { IDD = 145, kIdGroup = 1001 };
  CSaveFileDlg(BOOL openFileDialog = FALSE, const char* defExt = nullptr, const char* fileName = nullptr,
               DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
               CWnd* parent = nullptr);
  ~CSaveFileDlg() override;

  // The document's record, shown instead of the [DesignInfo] defaults when the
  // document path names an existing file.
  void SetStyleInfo(const StyleInfoRecord& record) { m_styleInfo = record; }
  // The record: the one handed in until the user confirms, then the one typed.
  const StyleInfoRecord* GetStyleInfo() const { return &m_styleInfo; }
  // Builds the record from the boxes (texts cut at character boundaries, the path of
  // the file chosen) and keeps its fields as the next save's defaults; false when the
  // path does not fit the record (the user is told, nothing kept).
  bool StoreStyleInfo();

  CString m_documentPath;       // the document being saved
  CFont* m_pSysFont = nullptr;  // the program's interface font, when it has one

  BOOL OnInitDialog() override;
  void OnInitDone() override;
  BOOL OnFileNameOK() override;
  LRESULT OnPathOpen(WPARAM wp, LPARAM lp);
  CPathView* PathView() { return m_pathView.get(); }

 private:
  StyleInfoRecord m_styleInfo;
  CFont m_font;
  std::unique_ptr<CPathView> m_pathView;
  DECLARE_MESSAGE_MAP()
};

}  // namespace vekconv
