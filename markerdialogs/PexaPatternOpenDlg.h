// CPexaPatternOpenDlg: the open dialog of a style's pattern file (child template 140):
// the file dialog with the folder shortcuts down its left, a preview of the file picked
// in the list and its style information under it. What is read depends on the chosen
// file type: pattern files, DXF, AAMA and TIIP files, plot files. It starts in the
// folder Main.ini [LastOpened] "PacFile" names when that folder exists, else in the
// Data folder, and remembers the folder of an accepted file there.
#pragma once
#include <cstdint>
#include <memory>

#include "pattern/PatternData.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/CommonDialogs.h"
#include "shell/InfoDB.h"
#include "shell/PreviewPane.h"

class CDevicePainter;
class CPathView;

class CPexaPatternOpenDlg : public CFileDialog {
  DECLARE_DYNAMIC(CPexaPatternOpenDlg)
 public:
  static constexpr int kTemplate = 140;
  static constexpr int kIdPreview = 1000, kIdInfo = 1003;
  // The kinds a file type's text names, by the first of PAC, AAMA, TIIP, DXF, HPGL,
  // OUT, PXM, MRK, MK1, PA1, PA3 it holds (upper case); none of them is PAC.
  enum FileKind : int16_t { kPac = 1, kAama, kTiip, kDxf, kHpgl, kOut, kPxm, kMrk, kMk1, kPa1, kPa3 };
  static int16_t FileKindOfType(const char* typeText);

  explicit CPexaPatternOpenDlg(const char* filter = nullptr, CWnd* parent = nullptr);
  ~CPexaPatternOpenDlg() override;

  // The kind of the chosen file type (-1 before the dialog detects it).
  int16_t GetFileKind() const { return m_kind; }
  void SetFileKind(int16_t kind) { m_kind = kind; }
  // Reads `path` by the file kind into the dialog's own pattern and shows it with its
  // style information; false, with an empty preview and no information, for a folder,
  // a missing file, a file that does not read, and the kinds that have no preview.
  bool ShowPreview(const CString& path);
  bool HasPreview() const { return m_loaded; }
  CPatternData& Pattern() { return m_pattern; }
  const StyleInfoRecord& Info() const { return m_info; }
  COLORREF Background() const { return m_background; }
  void DrawPreview(CDC* dc);

  void OnInitDone() override;
  void OnFileNameChange() override;
  void OnTypeChange() override;
  BOOL OnFileNameOK() override;
  LRESULT OnPathPicked(WPARAM wp, LPARAM lp);

 private:
  bool ReadFile(const CString& path);
  void DetectFileKind();
  CPatternData m_pattern;
  StyleInfoRecord m_info;
  bool m_loaded = false;
  int16_t m_kind = -1;
  CString m_selected;
  COLORREF m_background = 0;
  char m_initialFolder[260] = {};
  CFont m_font;
  std::unique_ptr<CDevicePainter> m_painter;
  std::unique_ptr<CPathView> m_pathView;
  CPreviewPane m_pane;
  DECLARE_MESSAGE_MAP()
};
