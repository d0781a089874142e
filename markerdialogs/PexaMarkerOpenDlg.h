// CPexaMarkerOpenDlg: the marker program's open dialog (child template 5652): the file
// dialog with the folder shortcuts down its left, a preview of the marker picked in the
// list (its current layer's pieces inside the fabric width, read into a marker of the
// dialog's own, never the open one) and the marker's three information texts under it.
// It starts in the folder Main.ini [LastOpened] "PxmFile" names when that folder
// exists, else in the Data folder, and remembers the folder of an accepted file there.
#pragma once
#include <memory>

#include "marker/MarkerFile.h"
#include "platform/gdi/GdiObject.h"
#include "platform/ui/CommonDialogs.h"
#include "shell/PreviewPane.h"

class CDevicePainter;
class CPathView;

class CPexaMarkerOpenDlg : public CFileDialog {
  DECLARE_DYNAMIC(CPexaMarkerOpenDlg)
 public:
  static constexpr int kTemplate = 5652;
  static constexpr int kIdPreview = 1000, kIdInfo = 1003;

  explicit CPexaMarkerOpenDlg(const char* filter = nullptr, CWnd* parent = nullptr);
  ~CPexaMarkerOpenDlg() override;

  // Reads `path` (a ".Pxm" marker, or an old ".mrk" or ".mk1" one converted; any letter
  // case) into the dialog's own marker and shows it; false, with an empty preview and no information, for a folder, a missing
  // file, a file that does not read or another kind.
  bool ShowPreview(const CString& path);
  bool HasPreview() const { return m_loaded; }
  const CMarkerFile& PreviewMarker() const { return m_preview; }
  // The information lines of the previewed marker (text 969, 80017 and 823 with its
  // three header texts, a line for each text that is not empty).
  CString InfoText() const;
  // The preview's background: white when Attribute.ini [Line] "BackColor" reads as 0,
  // black otherwise (and when it is missing).
  COLORREF Background() const { return m_background; }
  // The world box the preview maps onto an area of `width` x `height` pixels: the
  // pieces' box at full height from its left end, (0, 0, 400, 120) without pieces.
  void PreviewWindow(int width, int height, float box[4]) const;
  // Paints the preview area: the background, then the marker read last.
  void DrawPreview(CDC* dc);
  CWnd* PreviewPane() { return &m_pane; }

  void OnInitDone() override;
  void OnFileNameChange() override;
  void OnTypeChange() override;
  BOOL OnFileNameOK() override;
  LRESULT OnPathPicked(WPARAM wp, LPARAM lp);

 private:
  CMarkerFile m_preview;
  bool m_loaded = false;
  CString m_selected;
  COLORREF m_background = 0;
  char m_initialFolder[260] = {};
  CFont m_font;
  std::unique_ptr<CDevicePainter> m_painter;
  std::unique_ptr<CPathView> m_pathView;
  CPreviewPane m_pane;
  DECLARE_MESSAGE_MAP()
};
