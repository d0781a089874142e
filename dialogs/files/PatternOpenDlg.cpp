/*
 * Extends the file dialog with a path bar, a preview beside the file list, a style text and a
 * check box. The constructor sets the template and starting folder, and OnInitDone places the
 * added controls and creates the preview window. After that a changed file name and a repaint both
 * end in DrawPreview, which picks the reader by the number that UpdateFileType derived from the
 * type box.
 */
#include "dialogs/files/PatternOpenDlg.h"

#include <cstdio>
#include <cstring>

#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "platform/gdi/DC.h"
#include "platform/sys/Files.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/FileDialogLayout.h"
#include "shell/PathView.h"
#include "shell/StyleInfoFields.h"

namespace {

constexpr int kTextWithoutHistory = 883;
// The initial folder, shared by every open dialog.
char g_openInitialFolder[260];

}  // namespace

IMPLEMENT_DYNAMIC(CPreviewArea, CWnd)
BEGIN_MESSAGE_MAP(CPreviewArea, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CPreviewArea::OnPaint() {
  CPaintDC dc(this);
  // The path is the one kept at the last file name change, so a repaint does not ask the dialog
  // for it again.
  if (m_dialog != nullptr) m_dialog->DrawPreview(&dc, m_dialog->m_previewPath);
}

IMPLEMENT_DYNAMIC(CPatternOpenDlg, CFileDialog)
BEGIN_MESSAGE_MAP(CPatternOpenDlg, CFileDialog)
  ON_MESSAGE(kMsgPathBarOpen, OnPathBarOpen)
END_MESSAGE_MAP()

CPatternOpenDlg::CPatternOpenDlg(BOOL openFileDialog, const char* defExt, const char* fileName, DWORD flags,
                                 const char* filter, CWnd* parent)
    : CFileDialog(openFileDialog, defExt, fileName, flags, filter != nullptr ? filter : "All Files(*.*)|*.*||",
                  parent),
      m_painter(std::make_unique<CDevicePainter>()) {
  const CString folder = RememberedFolder(false);
  // lpstrInitialDir holds only a pointer, so the text needs storage that outlives the local
  // CString. Longer paths are cut to 259 bytes plus the terminator.
  std::snprintf(g_openInitialFolder, sizeof g_openInitialFolder, "%s", folder.GetString());
  m_ofn.lpstrInitialDir = g_openInitialFolder;
  m_ofn.Flags |= OFN_HIDEREADONLY | OFN_ENABLETEMPLATE;
  m_ofn.lpTemplateName = IDD;
  m_background = g_elementFilter.GetBackColor();
}

CPatternOpenDlg::~CPatternOpenDlg() = default;

// The first word found wins, so the order of rows matters: "AAMA (*.dxf)" holds both AAMA and DXF
// and gives 2, not 4. Null or a text with none of the words, such as "All Files(*.*)", gives 1.
int16_t CPatternOpenDlg::DetectFileType(const char* typeText) {
  CString t(typeText != nullptr ? typeText : "");
  t.MakeUpper();
  static const struct {
    const char* word;
    int16_t type;
  } kRows[] = {{"PAC", 1}, {"AAMA", 2}, {"TIIP", 3}, {"DXF", 4}, {"HPGL", 5}, {"PLT", 5},
               {"OUT", 6}, {"PXM", 7},  {"MRK", 8},  {"MK1", 9}, {"PA1", 10}, {"PA3", 11}};
  for (const auto& row : kRows)
    if (t.Find(row.word) >= 0) return row.type;
  return 1;
}

CString CPatternOpenDlg::InfoText(const StyleInfoRecord& r) { return StyleInfoText(r); }

void CPatternOpenDlg::UpdateFileType() {
  CString type;
  GetDlgItemText(kIdFileType, type);
  m_fileType = DetectFileType(type);
}

void CPatternOpenDlg::OnInitDone() {
  MakeDialogFont(&m_font, m_pSysFont, 13);
  SetFontOnChildren(this, &m_font);
  FileDialogPlaces places;
  // On this return m_area has no window, which is why OnFileNameChange and DrawPreview test its
  // handle.
  if (!ArrangeFileDialog(this, 0, &places)) return;
  m_pathBar = CreatePathBar(this, places.pathBar, &m_font);
  // The preview right of the list, its text under it down to OK's top, the check box
  // right of OK.
  CRect box = ControlRect(this, kIdPreview);
  // Shifts the box by a difference and so keeps its size: with the list ending at 300 and the box
  // at 40, it moves by 270 to 310.
  box.OffsetRect(places.fileList.right + 10 - box.left, places.top - 5 - box.top);
  GetDlgItem(kIdPreview)->MoveWindow(box.left, box.top, box.Width(), box.Height());
  // Set before CreateEx, since the window is created visible and OnPaint draws nothing without its
  // dialog.
  m_area.m_dialog = this;
  m_area.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE,
                  CRect(box.left + 5, box.top + 15, box.right - 5, box.bottom - 5), this, 0);
  // The text stays at least 10 high even if OK lies higher: a box bottom of 300 and an OK top of
  // 290 give 310 to 320.
  const CRect info(box.left + 20, box.bottom + 10, box.right, std::max(box.bottom + 20, places.ok.top));
  GetDlgItem(kIdInfo)->MoveWindow(info.left, info.top, info.Width(), info.Height());
  SetDlgItemText(kIdInfo, "");
  const CRect check(places.ok.right + 20, places.ok.top, places.ok.right + 20 + 3 * places.ok.Width(),
                    places.ok.top + places.ok.Height());
  GetDlgItem(kIdWithoutHistory)->MoveWindow(check.left, check.top, check.Width(), check.Height());
  SetDlgItemText(kIdWithoutHistory, AfxLoadText(kTextWithoutHistory));
  ResizeDialogClient(this, std::max(box.right, check.right) + 15, places.height + 30);
  CenterWindow();
  UpdateFileType();
}

void CPatternOpenDlg::OnFileNameChange() {
  m_previewPath = GetPathName();
  if (m_area.m_hWnd == nullptr) return;
  CClientDC dc(&m_area);
  DrawPreview(&dc, m_previewPath);
}

void CPatternOpenDlg::OnTypeChange() {
  SetDlgItemText(kIdFileName, "");
  // Emptied so that a later repaint does not read the old file as the new type.
  m_previewPath.Empty();
  UpdateFileType();
}

LRESULT CPatternOpenDlg::OnPathBarOpen(WPARAM, LPARAM lp) {
  OpenPathFromBar(this, reinterpret_cast<const char*>(lp));
  return 0;
}

BOOL CPatternOpenDlg::OnFileNameOK() {
  RememberFolder(GetFolderPath());
  m_openWithoutHistory = ::SendDlgItemMessage(m_hWnd, kIdWithoutHistory, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  // FALSE accepts the name and lets the dialog close.
  return FALSE;
}

void CPatternOpenDlg::DrawPreview(CDC* dc, const CString& path) {
  if (m_area.m_hWnd == nullptr) return;
  CRect area;
  m_area.GetClientRect(&area);
  dc->FillSolidRect(&area, m_background);
  StyleInfoRecord none;
  none.season = -1;
  const StyleInfoRecord* info = &none;
  if (!path.IsEmpty() && FileExists(path)) {
    // The kind follows the chosen type, not the extension. Types 6 to 11 stay kNothing, which Load
    // refuses, leaving the plain background and the blank record.
    int kind = CFilePreview::kNothing;
    if (m_fileType == 1) kind = CFilePreview::kPattern;
    else if (m_fileType >= 2 && m_fileType <= 4) kind = CFilePreview::kDxf;
    else if (m_fileType == 5) kind = CFilePreview::kPlot;
    if (m_preview.Load(path, kind)) {
      info = &m_preview.Info();
      area.DeflateRect(10, 10);
      // The back colour is shared with other drawing, so it is swapped only around Draw.
      const uint32_t back = g_elementFilter.GetBackColor();
      g_elementFilter.SetBackColor(m_background);
      m_painter->m_window = &m_area;
      m_painter->AttachDC(dc);
      m_preview.Draw(*m_painter, area);
      // The DC belongs to the caller and ends with the paint or name change, so the painter must
      // not keep it.
      m_painter->AttachDC(nullptr);
      g_elementFilter.SetBackColor(back);
    }
  } else {
    m_preview.Clear();
  }
  SetDlgItemText(kIdInfo, InfoText(*info));
}
