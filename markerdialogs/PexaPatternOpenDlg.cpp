/*
 * Previews a pattern file while the user browses. A new selection goes to ShowPreview, which
 * clears the dialog's pattern and style record, lets ReadFile choose a reader by the current file
 * kind, then redraws the pane and the information text. The kind comes from the text of the
 * file-type control, so changing the type detects it again and drops the selected name.
 * DrawPreview consults m_loaded to decide whether there is a pattern to paint.
 */
#include "markerdialogs/PexaPatternOpenDlg.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/BoundBox.h"
#include "base/FileStream.h"
#include "base/Folders.h"
#include "base/SysAttr.h"
#include "draw/DevicePainter.h"
#include "exchange/DxfImport.h"
#include "exchange/HpglImport.h"
#include "markerdialogs/DialogFont.h"
#include "markerdialogs/LastOpened.h"
#include "pattern/PatternBounds.h"
#include "platform/gdi/DC.h"
#include "platform/sys/Files.h"
#include "platform/sys/Profile.h"
#include "shell/FileDialogLayout.h"
#include "shell/PathView.h"
#include "shell/StyleInfoFields.h"

namespace {

constexpr size_t kStyleFieldBytes = 31;  // of the importer's style name and author

}  // namespace

IMPLEMENT_DYNAMIC(CPexaPatternOpenDlg, CFileDialog)
BEGIN_MESSAGE_MAP(CPexaPatternOpenDlg, CFileDialog)
  ON_MESSAGE(kMsgPathBarOpen, OnPathPicked)
END_MESSAGE_MAP()

int16_t CPexaPatternOpenDlg::FileKindOfType(const char* typeText) {
  std::string upper = typeText != nullptr ? typeText : "";
  // The cast matters: toupper is undefined for a negative char, such as an accented letter.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Row order settles texts that hold several words: "AAMA (*.dxf)" gives kAama because AAMA is
  // tried before DXF.
  const struct {
    const char* word;
    FileKind kind;
  } words[] = {{"PAC", kPac}, {"AAMA", kAama}, {"TIIP", kTiip}, {"DXF", kDxf},  {"HPGL", kHpgl}, {"OUT", kOut},
               {"PXM", kPxm}, {"MRK", kMrk},   {"MK1", kMk1},   {"PA1", kPa1}, {"PA3", kPa3}};
  for (const auto& w : words)
    if (upper.find(w.word) != std::string::npos) return w.kind;
  return kPac;
}

CPexaPatternOpenDlg::CPexaPatternOpenDlg(const char* filter, CWnd* parent)
    : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                  filter != nullptr ? filter : "All Files(*.*)|*.*||", parent),
      m_painter(std::make_unique<CDevicePainter>()) {
  m_ofn.Flags |= OFN_ENABLETEMPLATE | OFN_HIDEREADONLY;
  m_ofn.lpTemplateName = kTemplate;
  StartInLastOpened(*this, "PacFile", m_initialFolder, sizeof m_initialFolder);
  m_background = OpenPreviewBackground();
  m_info.season = -1;
}

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs their full types.
CPexaPatternOpenDlg::~CPexaPatternOpenDlg() = default;

void CPexaPatternOpenDlg::DetectFileKind() {
  CString type;
  // Without a window the text stays empty, which FileKindOfType turns into kPac.
  if (m_hWnd != nullptr) GetDlgItemText(kIdFileType, type);
  m_kind = FileKindOfType(type);
}

void CPexaPatternOpenDlg::OnInitDone() {
  CreateDialogFont(m_font, 13);
  FileDialogPlaces places;
  if (!ArrangeFileDialog(this, 0, &places)) return;
  SetFontOnChildren(this, &m_font);
  m_pathView = CreatePathBar(this, places.pathBar, &m_font);
  // Set before the pane is placed, so that a paint during placement would already find its drawing
  // routine.
  m_pane.m_paint = [this](CDC* dc) { DrawPreview(dc); };
  PlacePreviewBox(this, places, kIdPreview, kIdInfo, m_pane);
  DetectFileKind();
}

void CPexaPatternOpenDlg::OnFileNameChange() {
  m_selected = GetPathName();
  ShowPreview(m_selected);
}

void CPexaPatternOpenDlg::OnTypeChange() {
  SetDlgItemText(kIdFileName, "");
  m_selected.Empty();
  DetectFileKind();
}

BOOL CPexaPatternOpenDlg::OnFileNameOK() {
  const CString folder = GetFolderPath();
  RememberLastOpened("PacFile", folder);
  // FALSE accepts the name and lets the dialog close; a nonzero value would keep it open.
  return FALSE;
}

LRESULT CPexaPatternOpenDlg::OnPathPicked(WPARAM, LPARAM lp) {
  OpenPathFromBar(this, reinterpret_cast<const char*>(lp));
  return 0;
}

bool CPexaPatternOpenDlg::ReadFile(const CString& path) {
  // Journalling is off while the file is read. No case returns early, so a failed read also
  // reaches the call that turns it on again.
  m_pattern.EnableJournal(false);
  bool read = false;
  switch (m_kind) {
    case kPac: {
      CFileStream stream;
      read = stream.Open(path, 0, false) && m_pattern.Read(stream) == 0;
      if (read) StyleInfoFromDesign(m_pattern.GetDesignInfo(), &m_info);
      break;
    }
    case kHpgl: {
      CPltImporter importer;
      read = importer.ReadFileIntoPattern(path, m_pattern, 1);
      break;
    }
    case kAama:
    case kTiip:
    case kDxf: {
      CDxfImporter importer;
      importer.m_keepOneSize = 1;
      read = importer.ImportFile(path, m_pattern);
      if (read) {
        CutTextAtCharacter(importer.m_styleName, kStyleFieldBytes, m_info.style);
        CutTextAtCharacter(importer.m_author, kStyleFieldBytes, m_info.author);
      }
      break;
    }
    default:  // the other kinds have no preview
      break;
  }
  m_pattern.EnableJournal(true);
  // A read that fails halfway may have left part of a pattern behind.
  if (!read) m_pattern.Clear();
  return read;
}

bool CPexaPatternOpenDlg::ShowPreview(const CString& path) {
  m_pattern.Clear();
  m_info = StyleInfoRecord();
  m_info.season = -1;
  // A kind set earlier through SetFileKind is kept; detection runs here only while the kind is
  // negative.
  if (m_kind < 0) DetectFileKind();
  // The tests stop at the first failure, so ReadFile gets only a path that exists and is no
  // folder.
  m_loaded = !path.IsEmpty() && FileExists(path) && !FolderExists(path) && ReadFile(path);
  if (!m_loaded) {
    m_info = StyleInfoRecord();
    m_info.season = -1;
  }
  if (m_pane.m_hWnd != nullptr) {
    CClientDC dc(&m_pane);
    DrawPreview(&dc);
  }
  if (m_hWnd != nullptr) SetDlgItemText(kIdInfo, StyleInfoText(m_info));
  return m_loaded;
}

void CPexaPatternOpenDlg::DrawPreview(CDC* dc) {
  // Elements of the automatic colour, and those of the ground's own colour, are drawn in
  // the colour that stands out from the ground: the preview's, not the views'.
  const uint32_t ground = g_elementFilter.GetBackColor();
  // The filter is a global shared with the views, so its ground colour is changed just for this
  // paint and then put back. Otherwise later drawing would use the preview's ground.
  g_elementFilter.SetBackColor(m_background);
  PaintPatternPreview(m_pane, dc, m_background, *m_painter, m_loaded ? &m_pattern : nullptr);
  g_elementFilter.SetBackColor(ground);
}
