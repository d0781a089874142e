/*
 * Extends the common open dialog at run time: OnInitDone measures the stock controls, makes the
 * window one row taller and creates a label and a drop-down list in the new space. The list is
 * filled in the marker's style order, so a list position is also a style index. OnFileNameOK
 * copies that position into a public member for the caller.
 */
#include "markerdialogs/PexaModFileDlg.h"

#include <cstdio>
#include <string>

#include "marker/MarkerFile.h"
#include "marker/MarkerStyle.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "shell/FileDialogLayout.h"

namespace {

constexpr int kTextCaption = 40701, kTextStyleLabel = 40702, kTextOpen = 40703, kTextStyle = 962;

}  // namespace

CPexaModFileDlg::CPexaModFileDlg(CMarkerFile* file, CWnd* parent)
    : CFileDialog(TRUE, nullptr, nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, "Pac File (*.pac)|*.pac||", parent),
      m_file(file != nullptr ? file : GetMarkerFile()),
      m_startFolder(RememberedFolder(false)) {
  // The structure holds just the pointer, so the folder text is a member that lives as long as the
  // dialog.
  m_ofn.lpstrInitialDir = m_startFolder.GetString();
}

CString CPexaModFileDlg::StyleEntry(int index, const char* path) {
  const CString label = MarkerText(kTextStyle);
  char text[400];
  if (path == nullptr) {
    std::snprintf(text, sizeof text, "%s%d", label.GetString(), index + 1);
    return CString(text);
  }
  // The file's title: after the last separator, up to its first dot.
  std::string title(path);
  // With index 0, "C:/pac/A12.v2.pac" becomes "A12.v2.pac", then "A12", and the entry ends in
  // "1:A12".
  const size_t cut = title.find_last_of("\\/");
  if (cut != std::string::npos) title.erase(0, cut + 1);
  const size_t dot = title.find('.');
  if (dot != std::string::npos) title.erase(dot);
  std::snprintf(text, sizeof text, "%s%d:%s", label.GetString(), index + 1, title.c_str());
  return CString(text);
}

BOOL CPexaModFileDlg::OnInitDialog() {
  const BOOL result = CFileDialog::OnInitDialog();
  SetWindowText(MarkerText(kTextCaption).GetString());
  if (CWnd* ok = GetDlgItem(IDOK)) ok->SetWindowText(MarkerText(kTextOpen).GetString());
  CenterWindow();
  return result;
}

void CPexaModFileDlg::OnInitDone() {
  if (m_styleList.m_hWnd != nullptr) return;
  const CRect nameEdit = ControlRect(this, kIdFileName), typeList = ControlRect(this, kIdFileType);
  const CRect typeLabel = ControlRect(this, kIdFileTypeLabel), nameLabel = ControlRect(this, kIdFileNameLabel);
  // The pitch of the rows: bottoms at 300 and 326 give 26, added to the client height and to the
  // tops of the new controls.
  const int row = typeList.bottom - nameEdit.bottom;
  CRect client;
  GetClientRect(&client);
  ResizeDialogClient(this, client.Width(), client.Height() + row);

  const int labelShift = typeLabel.bottom - nameLabel.bottom;
  CRect label(typeLabel.left, typeLabel.top + labelShift, nameEdit.left, typeLabel.bottom + labelShift);
  m_styleLabel.Create(MarkerText(kTextStyleLabel).GetString(), WS_CHILD | WS_VISIBLE, label, this, kStyleLabel);
  // A drop-down list's height includes its opened part, hence five control heights.
  CRect list(typeList.left, typeList.top + row, typeList.right, typeList.top + row + 5 * typeList.Height());
  m_styleList.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL | CBS_DROPDOWNLIST,
                     list, this, kStyleList);
  if (CFont* font = GetFont()) {
    m_styleLabel.SetFont(font);
    m_styleList.SetFont(font);
  }
  for (int i = 0; i < m_file->GetStyleCount(); ++i) {
    // A null style still gets an entry; skipping it would shift the later positions away from
    // their style indices.
    const CMarkerStyle* style = m_file->GetStyle(i);
    m_styleList.AddString(StyleEntry(i, style != nullptr ? style->GetFilePath() : nullptr).GetString());
  }
  m_styleList.SetCurSel(0);
}

BOOL CPexaModFileDlg::OnFileNameOK() {
  const int chosen = m_styleList.m_hWnd != nullptr ? m_styleList.GetCurSel() : 0;
  // GetCurSel gives -1 when nothing is selected, which becomes style 0.
  m_nStyleIndex = chosen < 0 ? 0 : chosen;
  return CFileDialog::OnFileNameOK();
}
