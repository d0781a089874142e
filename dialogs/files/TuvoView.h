// CTuvoView: the files-and-projects module's right-hand pane. It shows a folder as up
// to six thumbnails a page of its pattern, marker, plot and DXF files (with the
// folder's picture in the header band), or one file drawn large with a details row
// (file name, style information, date, path). Thumbnails are the files' own drawings,
// each read once per path and modification time, quietly: a bad file is an empty cell,
// never a message on every paint. A double-click opens the file through the program.
#pragma once
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/controls/FullRowListCtrl.h"
#include "dialogs/files/FilePreview.h"
#include "platform/ui/Controls.h"
#include "platform/ui/View.h"

class CDevicePainter;
class CMarkerFile;

// One cell of the thumbnail page: the index of the file drawn in it, its rectangle,
// whether its name is written under it.
struct ThumbnailCell {
  int file = 0;
  CRect rect;
  bool showName = true;
};
// The cells of a page for `fileCount` files in the thumbnail area: one file large, two
// side by side, three or four in quarters, and from five on a grid of three by two
// holding files pageStart to pageStart + 5.
std::vector<ThumbnailCell> LayoutThumbnails(const CRect& area, int fileCount, int pageStart);

// How the view opens a file (the program's OpenStudioFile with flag 0).
using FileViewOpener = void (*)(const char* path);
void SetFileViewOpener(FileViewOpener opener);

class CTuvoView : public CView {
  DECLARE_DYNCREATE(CTuvoView)
 public:
  enum { IDD = 1125, kIdHeaderUnit = 1175, kIdDetails = 1177, kCommandPrevious = 25002, kCommandNext = 25003 };
  static constexpr int kPageSize = 6;

  CTuvoView();
  ~CTuvoView() override;

  void ShowFolder(CDC* dc, const char* folder);
  void ShowFile(CDC* dc, const char* path, int kind);
  void DrawThumbnail(CDC* dc, CRect cell, const char* path, bool showName);
  void FillDetails(CDC* dc, const char* path);
  void DrawPicture(CDC* dc, const char* path, const CRect* target);

  // What the frame's show messages set before a repaint.
  void SetShownFolder(const char* folder);
  void SetShownFile(const char* path, int kind);

  void OnDraw(CDC* dc) override;
  void OnInitialUpdate() override;
  int OnCreate(LPCREATESTRUCT cs);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnSize(UINT type, int cx, int cy);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnNextPage();
  void OnPreviousPage();
  void OnUpdateNextPage(CCmdUI* ui);
  void OnUpdatePreviousPage(CCmdUI* ui);
  BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;

  CString m_shownPath;
  int16_t m_shownKind = -1;
  CString m_selectedPath;
  uint8_t m_listClicked = 0;
  int32_t m_fileCount = 0;
  int32_t m_pageStart = 0;
  COLORREF m_background = 0xFFFFFF;
  std::vector<CString> m_shownFiles;
  std::vector<CRect> m_shownRects;
  CRect m_headerBand, m_pictureArea, m_thumbnailArea;
  CFullRowListCtrl m_details;
  // How many times a file was read from disk for drawing (what the cache saves).
  int ReadCount() const;

 private:
  struct CachedMarker {
    std::time_t mtime = 0;
    std::unique_ptr<CMarkerFile> marker;  // null when it could not be read
  };
  CFilePreview* PreviewOf(const char* path);
  CMarkerFile* MarkerOf(const char* path);
  void Layout(CDC* dc);
  void DrawMarkerLayers(CDC* dc, CMarkerFile* marker, const CRect& cell, bool large);
  std::unique_ptr<CDevicePainter> m_painter;
  std::map<std::string, std::unique_ptr<CFilePreview>> m_previews;
  std::map<std::string, CachedMarker> m_markers;
  int m_markerReads = 0;
  bool m_columnsMade = false;
  CFont m_listFont;
  DECLARE_MESSAGE_MAP()
};
