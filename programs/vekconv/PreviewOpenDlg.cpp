/*
 * Reads the file picked in the dialog into a scratch pattern and shows it with its style
 * information. The constructor sets the template and start folder before the dialog opens;
 * OnInitDone then arranges the controls and ties the pane's painting to DrawPreview. Each change
 * of file name goes through ShowPreview, which clears the last result, has ReadFile choose a
 * reader by extension, and redraws. Later repaints use the pattern in memory and do not read the
 * file again.
 */
#include "programs/vekconv/PreviewOpenDlg.h"

#include "base/BoundBox.h"
#include "base/FileStream.h"
#include "base/SysAttr.h"
#include "convert/PaReader.h"
#include "draw/DevicePainter.h"
#include "exchange/DxfImport.h"
#include "exchange/HpglImport.h"
#include "pattern/PatternBounds.h"
#include "platform/gdi/DC.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "programs/vekconv/FavoritePathDlg.h"
#include "shell/FileDialogLayout.h"
#include "shell/StyleInfoFields.h"

namespace {

constexpr int kStyleFieldBytes = 31;  // of the importer's style name and author
// The folder the dialog starts in, alive while the dialog is.
char g_openInitialFolder[260];

// For "a.DXF" and ".dxf" the last four characters match without regard to case; a path shorter
// than the extension is refused first.
bool HasExtension(const CString& path, const char* ext) {
  const int n = static_cast<int>(std::char_traits<char>::length(ext));
  return path.GetLength() >= n && path.Right(n).CompareNoCase(ext) == 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CPreviewOpenDlg, CFileDialog)
BEGIN_MESSAGE_MAP(CPreviewOpenDlg, CFileDialog)
  ON_MESSAGE(kMsgPathBarOpen, OnPathOpen)
END_MESSAGE_MAP()

CPreviewOpenDlg::CPreviewOpenDlg(BOOL openFileDialog, const char* defExt, const char* fileName, DWORD flags,
                                 const char* filter, CWnd* parent)
    : CFileDialog(openFileDialog, defExt, fileName, flags, filter != nullptr ? filter : "All Files(*.*)|*.*||",
                  parent),
      m_painter(std::make_unique<CDevicePainter>()) {
  StartInRememberedFolder(this, g_openInitialFolder, sizeof g_openInitialFolder);
  m_ofn.Flags |= OFN_ENABLETEMPLATE | OFN_HIDEREADONLY;
  m_ofn.lpTemplateName = IDD;
  m_background = g_elementFilter.GetBackColor();
  m_info.season = -1;
}

CPreviewOpenDlg::~CPreviewOpenDlg() = default;

void CPreviewOpenDlg::OnInitDone() {
  MakeDialogFont(&m_font, m_pSysFont, 13);
  FileDialogPlaces places;
  // Without an arrangement no path bar is made, so PathView() stays null.
  if (!ArrangeFileDialog(this, 0, &places)) return;
  SetFontOnChildren(this, &m_font);
  m_pathView = CreatePathBar(this, places.pathBar, &m_font, ImportPathViewOptions());
  m_pane.m_paint = [this](CDC* dc) { DrawPreview(dc); };
  PlacePreviewBox(this, places, kIdPreview, kIdInfo, m_pane);
}

void CPreviewOpenDlg::OnFileNameChange() {
  m_currentPath = GetPathName();
  ShowPreview(m_currentPath);
}

void CPreviewOpenDlg::OnTypeChange() {
  SetDlgItemText(kIdFileName, "");
  m_currentPath.Empty();
}

BOOL CPreviewOpenDlg::OnFileNameOK() {
  RememberFolder(GetFolderPath());
  // FALSE accepts the name and lets the dialog close.
  return FALSE;
}

LRESULT CPreviewOpenDlg::OnPathOpen(WPARAM, LPARAM lp) {
  OpenPathFromBar(this, reinterpret_cast<const char*>(lp));
  return 0;
}

bool CPreviewOpenDlg::ReadFile(const CString& path) {
  // The branches below set a result instead of returning, so the journal is switched on again
  // whichever reader ran.
  m_pattern.EnableJournal(false);
  bool read = false;
  bool carriesInfo = false;
  if (HasExtension(path, ".pac")) {
    CFileStream stream;
    // This reader reports success as 0, unlike the importers, which return true.
    read = stream.Open(path, 0, false) && m_pattern.Read(stream) == 0;
    carriesInfo = true;
  } else if (HasExtension(path, ".dxf") || HasExtension(path, ".aam")) {
    CDxfImporter importer;
    importer.m_keepOneSize = 1;  // a grade-rule companion's size names are not taken over
    read = importer.ImportFile(path, m_pattern);
    if (read) {
      CutTextAtCharacter(importer.m_styleName, kStyleFieldBytes, m_info.style);
      CutTextAtCharacter(importer.m_author, kStyleFieldBytes, m_info.author);
    }
  } else if (HasExtension(path, ".plt") || HasExtension(path, ".hpgl")) {
    CPltImporter importer;
    read = importer.ReadFileIntoPattern(path, m_pattern, 1);
  } else if (HasExtension(path, ".pa1") || HasExtension(path, ".pa2")) {
    CPaReader reader;
    read = reader.Read(path, m_background, &m_pattern);
    carriesInfo = true;
  } else if (HasExtension(path, ".pa3")) {
    CPa3Reader reader;
    read = reader.Read(path, m_background, &m_pattern);
    carriesInfo = true;
  } else {
    AfxMessageBox("the file format not be supported", MB_OK);
  }
  m_pattern.EnableJournal(true);
  // A DXF file leaves carriesInfo false, so the style and author cut from the importer are kept; a
  // plot file keeps the blank record.
  if (read && carriesInfo) StyleInfoFromDesign(m_pattern.GetDesignInfo(), &m_info);
  // A reader that fails midway may leave pieces behind, so the pattern is emptied.
  if (!read) m_pattern.Clear();
  return read;
}

bool CPreviewOpenDlg::ShowPreview(const CString& path) {
  m_pattern.Clear();
  m_info = StyleInfoRecord();
  m_info.season = -1;
  // The tests run left to right, so an empty path, a missing file or a folder never reaches
  // ReadFile and its message box.
  m_loaded = !path.IsEmpty() && FileExists(path) && !FolderExists(path) && ReadFile(path);
  // Drawn at once when the pane has a window; without one the file is still read and the result
  // returned.
  if (m_pane.m_hWnd != nullptr) {
    CClientDC dc(&m_pane);
    DrawPreview(&dc);
  }
  if (m_hWnd != nullptr) SetDlgItemText(kIdInfo, StyleInfoText(m_info));
  return m_loaded;
}

void CPreviewOpenDlg::DrawPreview(CDC* dc) {
  // A null pattern leaves only the background.
  PaintPatternPreview(m_pane, dc, m_background, *m_painter, m_loaded ? &m_pattern : nullptr);
}
