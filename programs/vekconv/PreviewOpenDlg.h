// CPreviewOpenDlg: the import program's open dialog (child template 140): the file
// dialog with the favourite folders down its left, a preview of the file picked in
// the list and the file's style information under it. Pattern, DXF and AAMA, plot
// and PA files are previewed, each through the reader that imports it.
#pragma once
#include <functional>
#include <memory>

#include "formula/ParametricPattern.h"
#include "platform/ui/CommonDialogs.h"
#include "shell/InfoDB.h"
#include "shell/PreviewPane.h"

class CDevicePainter;
class CPathView;

class CPreviewOpenDlg : public CFileDialog {
  DECLARE_DYNAMIC(CPreviewOpenDlg)
 public:
  enum { IDD = 140, kIdPreview = 1000, kIdInfo = 1001 };
  CPreviewOpenDlg(BOOL openFileDialog = TRUE, const char* defExt = nullptr, const char* fileName = nullptr,
                  DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                  CWnd* parent = nullptr);
  ~CPreviewOpenDlg() override;

  // Reads `path` into the scratch pattern by its extension (any letter case) and
  // shows it with its style information; an existing file of another kind is told
  // "the file format not be supported". False when nothing could be shown.
  bool ShowPreview(const CString& path);
  // What the last preview read: the pattern and the style information (season -1
  // for a file that carries none).
  CParametricPattern& Pattern() { return m_pattern; }
  const StyleInfoRecord& Info() const { return m_info; }
  bool HasPreview() const { return m_loaded; }
  const CString& CurrentPath() const { return m_currentPath; }
  CWnd* PreviewPane() { return &m_pane; }
  CPathView* PathView() { return m_pathView.get(); }
  // Paints the preview area: the background, then the pattern read last.
  void DrawPreview(CDC* dc);

  CFont* m_pSysFont = nullptr;  // the program's interface font, when it has one

  void OnInitDone() override;
  void OnFileNameChange() override;
  void OnTypeChange() override;
  BOOL OnFileNameOK() override;
  LRESULT OnPathOpen(WPARAM wp, LPARAM lp);

 private:
  bool ReadFile(const CString& path);
  CFont m_font;
  std::unique_ptr<CDevicePainter> m_painter;
  CParametricPattern m_pattern;
  StyleInfoRecord m_info;
  bool m_loaded = false;
  std::unique_ptr<CPathView> m_pathView;
  CPreviewPane m_pane;
  COLORREF m_background = 0;
  CString m_currentPath;
  DECLARE_MESSAGE_MAP()
};
