// CPatternOpenDlg: the studio's open dialog (child template 140): the file dialog with
// the path bar on its left, a preview of the file picked with its style information
// under it, and a check box to open a pattern without its construction steps. It
// starts in the folder last opened or saved and remembers the folder on OK.
#pragma once
#include <memory>

#include "dialogs/files/FilePreview.h"
#include "platform/ui/CommonDialogs.h"

class CDevicePainter;
class CPathView;

class CPatternOpenDlg;

// The area inside the preview box, a window of its own over the box (the box's own
// window would cover what the dialog drew); it paints through the dialog.
class CPreviewArea : public CWnd {
  DECLARE_DYNAMIC(CPreviewArea)
 public:
  CPatternOpenDlg* m_dialog = nullptr;
  void OnPaint();
  DECLARE_MESSAGE_MAP()
};

class CPatternOpenDlg : public CFileDialog {
  DECLARE_DYNAMIC(CPatternOpenDlg)
 public:
  enum { IDD = 140, kIdWithoutHistory = 2029, kIdInfo = 1003, kIdPreview = 1000 };
  CPatternOpenDlg(BOOL openFileDialog = TRUE, const char* defExt = nullptr, const char* fileName = nullptr,
                  DWORD flags = 6, const char* filter = nullptr, CWnd* parent = nullptr);
  ~CPatternOpenDlg() override;

  // The file type by the text of the file-type list (upper-cased, the first word of
  // the table found in it): 1 PAC (and none found), 2 AAMA, 3 TIIP, 4 DXF, 5 HPGL or
  // PLT, 6 OUT, 7 PXM, 8 MRK, 9 MK1, 10 PA1, 11 PA3.
  static int16_t DetectFileType(const char* typeText);
  // The text under the preview: a line "label: value\n" per field set (author, style,
  // category, season 0 to 3, note).
  static CString InfoText(const StyleInfoRecord& record);

  int16_t m_openWithoutHistory = 0;
  int16_t m_fileType = -1;
  CString m_previewPath;
  CFont* m_pSysFont = nullptr;
  CFilePreview& Preview() { return m_preview; }

  void OnInitDone() override;
  void OnFileNameChange() override;
  void OnTypeChange() override;
  BOOL OnFileNameOK() override;
  LRESULT OnPathBarOpen(WPARAM wp, LPARAM lp);
  // Draws the preview of `path` into the preview area through its `dc`.
  void DrawPreview(CDC* dc, const CString& path);
  // The window the preview is drawn in (made by OnInitDone).
  CWnd* PreviewArea() { return &m_area; }

 private:
  void UpdateFileType();
  CFont m_font;
  std::unique_ptr<CDevicePainter> m_painter;
  CFilePreview m_preview;
  std::unique_ptr<CPathView> m_pathBar;
  CPreviewArea m_area;
  COLORREF m_background = 0;
  DECLARE_MESSAGE_MAP()
};
