/*
 * Asks how a plot is to go out: pages, copies, scale, plotter, and queue or file. OnInitDialog
 * loads the stored answers, fills the plotter list and picks an entry; the button handlers then
 * keep dependent controls in step. OnOK reads the controls back, writes the settings file and
 * leaves the answers in m_settings, from which RunPlotOutputDialog copies them. Choosing a plotter
 * or a spool folder goes straight to g_devManager and its device file, so Cancel does not undo it.
 * m_options.markerForm switches name matching, starting values and the current plotter to the
 * marker program's rules.
 */
#include "shell/PlotOutputDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/TextTable.h"
#include "base/UnitSetting.h"
#include "devices/DevManager.h"
#include "devices/Plotter.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/PrintJob.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/DialogFont.h"
#include "shell/FileDialogLayout.h"

namespace {

constexpr int32_t kTextScale = 15;
constexpr int32_t kTextNoPages = 81110;
constexpr int32_t kTextSaveFailed = 23202;
constexpr int kMaxCopies = 100;
constexpr float kMinScale = 0.0001f, kMaxScale = 10000.0f;

// The browser starts on the plotter's folder and shows the folder under the cursor.
int BrowseStatus(HWND dlg, UINT msg, LPARAM item, LPARAM start) {
  // `start` is the lParam that OnPrintPath put into BROWSEINFO, the text of its folder. TRUE with
  // BFFM_SETSELECTION says that this is a path and not an item list.
  if (msg == BFFM_INITIALIZED) {
    ::SendMessage(dlg, BFFM_SETSTATUSTEXT, 0, start);
    ::SendMessage(dlg, BFFM_SETSELECTION, TRUE, start);
  } else if (msg == BFFM_SELCHANGED) {
    char path[MAX_PATH] = {};
    if (SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(item), path))
      ::SendMessage(dlg, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(path));
  }
  return 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CPlotOutputDlg, CDialog)

BEGIN_MESSAGE_MAP(CPlotOutputDlg, CDialog)
  ON_BN_CLICKED(CPlotOutputDlg::kAllPages, OnAllPages)
  ON_BN_CLICKED(CPlotOutputDlg::kListedPages, OnListedPages)
  ON_BN_CLICKED(CPlotOutputDlg::kToFile, OnToFile)
  ON_CBN_SELCHANGE(CPlotOutputDlg::kPlotters, OnPlotterChange)
END_MESSAGE_MAP()

CPlotOutputDlg::CPlotOutputDlg(CWnd* parent) : CDialog(IDD, parent) {}

std::string CPlotOutputDlg::SettingsPath() const {
  char path[kPathBufferSize] = {};
  BuildFilePath(m_options.settingsName, g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

bool CPlotOutputDlg::SameName(const std::string& a, const char* b) const {
  if (b == nullptr) return false;
  // The marker form ignores case, so "hp1" matches "HP1" there but not in the studio's form.
  return m_options.markerForm ? CString(a.c_str()).CompareNoCase(b) == 0 : a == b;
}

BOOL CPlotOutputDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_options.font != nullptr) {
    SetFontOnChildren(this, m_options.font);
  } else {
    SetLayoutDialogFont(this, m_font);
  }
  // The stored answers, or the defaults of a missing file.
  PlotOutputSettings s;
  ReadPlotOutputSettings(SettingsPath().c_str(), &s);
  if (m_options.markerForm) {
    // Every plot starts on all pages and one copy, at the scale handed in.
    s.pageScope = 0;
    s.copies = 1;
    s.scale = m_shownScale;
  }
  CheckDlgButton(kAllPages, s.pageScope == 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kListedPages, s.pageScope != 0 ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(kPageList)->EnableWindow(s.pageScope != 0);
  SetDlgItemText(kPageList, s.pageList.c_str());
  char text[64];
  std::snprintf(text, sizeof text, "%d", std::max(1, s.copies));
  SetDlgItemText(kCopies, text);
  if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(kSpin))) spin->SetRange32(1, kMaxCopies);
  CheckDlgButton(kToFile, s.toFile != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kPaperMode, s.paperMode != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kOnePerPage, s.filePerPage != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kDashLines, s.dashLines != 0 ? BST_CHECKED : BST_UNCHECKED);
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(s.scale));
  SetDlgItemText(kScale, text);
  CheckDlgButton(kAskName, s.askName == 1 ? BST_CHECKED : BST_UNCHECKED);
  GetDlgItem(kAskName)->EnableWindow(s.toFile != 0);

  // Must come before ShowFileControls, which looks names up in the m_shownNames and m_fileOnly
  // filled here.
  FillPlotterList();
  // The list is the template's control: spoken to by messages, not through a wrapper
  // class it never had.
  HWND list = ::GetDlgItem(m_hWnd, kPlotters);
  // strnlen stops at the end of the field, so a stored name that fills it without a terminator is
  // still read within bounds.
  const std::string stored(s.plotterName, strnlen(s.plotterName, sizeof s.plotterName));
  int selected = -1;
  for (size_t i = 0; i < m_shownNames.size(); ++i) {
    ::SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_shownNames[i].c_str()));
    // The position in m_shownNames doubles as the combo box index, which holds only while the
    // template's list does not sort. The first match wins.
    if (selected < 0 && SameName(m_shownNames[i], stored.c_str())) selected = static_cast<int>(i);
  }
  if (selected < 0 && !m_shownNames.empty()) selected = 0;
  if (selected >= 0) ::SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  m_chosenPlotter = selected >= 0 ? m_shownNames[static_cast<size_t>(selected)].c_str() : "";
  // Opening the dialog can thus change the current plotter and the device file, for instance when
  // the stored name is no longer listed and the first entry takes its place.
  if (!m_chosenPlotter.IsEmpty()) MakeCurrent(m_chosenPlotter);
  ShowFileControls(m_chosenPlotter);
  if (m_options.markerForm) return TRUE;  // its scale label keeps the template's text

  const CString scaleText = AfxLoadText(kTextScale);
  std::snprintf(text, sizeof text, "%s:%.2f", scaleText.GetString(), static_cast<double>(m_usedLength));
  SetDlgItemText(kScaleLabel, text);
  return TRUE;
}

void CPlotOutputDlg::FillPlotterList() {
  // Both forms build the list from kind 0; kind 1 comes in only with MakeCurrent and OnPrintPath.
  g_devManager.SelectPlotterKind(0);
  m_shownNames.clear();
  // The print queues that carry a configured plotter's name (after any "\" of a
  // shared queue's name).
  for (const std::string& queue : PrintQueues()) {
    if (queue.empty()) continue;
    // A queue \\srv\HP1 is compared as "HP1" but goes into the list under its full name.
    const size_t slash = queue.find_last_of('\\');
    const std::string shortName = slash == std::string::npos ? queue : queue.substr(slash + 1);
    for (int i = 0; i < g_devManager.GetPlotterCount(); ++i) {
      const CPlotter* plotter = g_devManager.GetPlotterAt(i);
      if (plotter != nullptr && shortName == static_cast<const char*>(plotter->m_name)) {
        m_shownNames.push_back(queue);
        break;
      }
    }
  }
  // A plotter that writes files needs no queue: a machine without one still plots,
  // from the studio and from the marker program alike.
  m_fileOnly.clear();
  for (int i = 0; i < g_devManager.GetPlotterCount(); ++i) {
    const CPlotter* plotter = g_devManager.GetPlotterAt(i);
    if (plotter == nullptr || plotter->m_toFile != 1 || plotter->m_name.IsEmpty()) continue;
    const std::string name = static_cast<const char*>(plotter->m_name);
    // A name already listed by a queue has somewhere else to send the plot, so it is neither
    // repeated nor counted as file only.
    if (std::find(m_shownNames.begin(), m_shownNames.end(), name) != m_shownNames.end()) continue;
    m_shownNames.push_back(name);
    m_fileOnly.push_back(name);
  }
}

bool CPlotOutputDlg::IsFileOnly(const char* name) const {
  return name != nullptr && std::find(m_fileOnly.begin(), m_fileOnly.end(), name) != m_fileOnly.end();
}

void CPlotOutputDlg::MakeCurrent(const char* name) {
  // The marker program plots to its own current plotter, the second one.
  const int16_t kind = m_options.markerForm ? 1 : 0;
  g_devManager.SelectPlotterKind(kind);
  // OnInitDialog comes through here at each opening with a plotter; without this test the device
  // file would be rewritten every time.
  if (g_devManager.GetCurrentPlotterName(kind) == name) return;
  g_devManager.SetCurrentPlotter(name);
  g_devManager.SaveDeviceFile();
}

bool CPlotOutputDlg::IsFilePlotter(const char* name) const {
  if (name == nullptr || std::find(m_shownNames.begin(), m_shownNames.end(), name) == m_shownNames.end()) return false;
  // The device file is read again here, so callers run MakeCurrent first, which saves its choice.
  // A failed read counts as no file plotter, which hides the file controls.
  if (!g_devManager.LoadDeviceFile()) return false;
  for (int i = 0; i < g_devManager.GetPlotterCount(); ++i) {
    const CPlotter* plotter = g_devManager.GetPlotterAt(i);
    if (plotter != nullptr && SameName(static_cast<const char*>(plotter->m_name), name)) return plotter->m_toFile == 1;
  }
  return false;
}

void CPlotOutputDlg::ShowFileControls(const char* name) {
  const bool show = IsFilePlotter(name);
  // OnOK reads the tick whether or not the box is visible, so hiding it alone would still store
  // the plot as one to a file.
  if (!show) CheckDlgButton(kToFile, BST_UNCHECKED);
  for (int id : {int(kToFile), m_options.folderButton, int(kAskName)})
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
  // Without a queue there is nowhere else to send the plot.
  const bool only = IsFileOnly(name);
  if (only) CheckDlgButton(kToFile, BST_CHECKED);
  GetDlgItem(kToFile)->EnableWindow(!only);
  // Has to be last, since the lines above may have changed the tick it reads.
  GetDlgItem(kAskName)->EnableWindow(IsDlgButtonChecked(kToFile) != 0);
}

void CPlotOutputDlg::OnAllPages() {
  CheckDlgButton(kAllPages, BST_CHECKED);
  CheckDlgButton(kListedPages, BST_UNCHECKED);
  // The list is only greyed: its text stays, and OnOK stores it even when all pages are chosen.
  GetDlgItem(kPageList)->EnableWindow(FALSE);
}

void CPlotOutputDlg::OnListedPages() {
  CheckDlgButton(kAllPages, BST_UNCHECKED);
  CheckDlgButton(kListedPages, BST_CHECKED);
  GetDlgItem(kPageList)->EnableWindow(TRUE);
}

void CPlotOutputDlg::OnToFile() { GetDlgItem(kAskName)->EnableWindow(IsDlgButtonChecked(kToFile) != 0); }

void CPlotOutputDlg::OnPlotterChange() {
  HWND list = ::GetDlgItem(m_hWnd, kPlotters);
  const auto at = static_cast<int>(::SendMessage(list, CB_GETCURSEL, 0, 0));
  if (at < 0) return;
  // The text is fetched by index because at CBN_SELCHANGE the combo box may still show the
  // previous choice. The length excludes the terminator, hence the extra byte below.
  const auto length = static_cast<int>(::SendMessage(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0));
  if (length < 0) return;
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  ::SendMessage(list, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text.data()));
  const CString name(text.data());
  MakeCurrent(name);
  ShowFileControls(name);
}

void CPlotOutputDlg::OnPrintPath() {
  g_devManager.SelectPlotterKind(m_options.markerForm ? 1 : 0);
  CPlotter* plotter = g_devManager.GetCurrentPlotter();
  if (plotter == nullptr) return;
  // A plotter without a folder gets one named after it under the HPGL folder. It is kept even if
  // the browser is cancelled, because the save at the end runs in either case.
  if (plotter->m_spoolFolder.IsEmpty()) {
    plotter->m_spoolFolder = CString(g_folders.Path(CDataFolders::kHpgl)) + "/" + plotter->m_name;
  }
  const CString start = plotter->m_spoolFolder;
  char display[MAX_PATH] = {};
  BROWSEINFO info;
  info.hwndOwner = m_hWnd;
  info.pszDisplayName = display;
  info.lpszTitle = "Select file path";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  info.lpfn = &BrowseStatus;
  info.lParam = reinterpret_cast<LPARAM>(start.GetString());
  char folder[MAX_PATH] = {};
  if (LPITEMIDLIST item = SHBrowseForFolder(&info)) {
    SHGetPathFromIDList(item, folder);
    CoTaskMemFree(item);
  }
  // Cancel keeps the folder it started on.
  plotter->m_spoolFolder = folder[0] != '\0' ? CString(folder) : start;
  if (!g_devManager.SaveDeviceFile()) AfxMessageBox("save file Device.drv failed!", MB_OK);
}

void CPlotOutputDlg::OnOK() {
  CString text;
  GetDlgItemText(kScale, text);
  // The whole text one finite number: "12,5" is no scale of 12, "nan" none at all.
  float scale = 0.0f;
  // Checked before the other controls are read or the file is written, so a refused scale leaves
  // the stored settings as they were. The limits themselves, 0.0001 and 10000, are accepted.
  if (!CUnitSetting::ParseFiniteNumber(text.GetString(), &scale) || scale < kMinScale || scale > kMaxScale) {
    AfxMessageBox("Invalidate scale", MB_OK);
    return;
  }
  PlotOutputSettings s;
  GetDlgItemText(kPlotters, text);
  std::strncpy(s.plotterName, text.GetString(), sizeof s.plotterName - 1);
  // The record's name is cut to its field; this one stays whole.
  m_chosenPlotter = text;
  s.pageScope = IsDlgButtonChecked(kAllPages) != 0 ? 0 : 1;
  GetDlgItemText(kPageList, text);
  s.pageList = std::string(text.GetString()).substr(0, PlotOutputSettings::kPageListLimit);
  GetDlgItemText(kCopies, text);
  // atoi gives 0 for text that is no number, so "abc", "0" and "-3" all become one copy.
  s.copies = std::max(1, std::atoi(text.GetString()));
  s.toFile = IsDlgButtonChecked(kToFile) != 0 ? 1 : 0;
  s.paperMode = IsDlgButtonChecked(kPaperMode) != 0 ? 1 : 0;
  s.filePerPage = IsDlgButtonChecked(kOnePerPage) != 0 ? 1 : 0;
  s.dashLines = IsDlgButtonChecked(kDashLines) != 0 ? 1 : 0;
  s.scale = scale;
  s.askName = IsDlgButtonChecked(kAskName) != 0 ? 1 : 0;
  // A file that cannot be written is said, not taken as saved; this plot still uses
  // the answers.
  m_saveFailed = !WritePlotOutputSettings(SettingsPath().c_str(), s);
  // The marker form stays silent here; m_saveFailed tells the outcome in both.
  if (m_saveFailed && !m_options.markerForm) AfxMessageBox(AfxLoadText(kTextSaveFailed).GetString(), MB_OK | MB_ICONEXCLAMATION);
  // This comes after the write, so the file already holds these answers, while m_settings and
  // m_pages keep their old values and the dialog stays open.
  if (s.pageScope == 1 && s.pageList.empty()) {
    AfxMessageBox(AfxLoadText(kTextNoPages).GetString(), MB_OK);
    return;
  }
  m_settings = s;
  m_pages.clear();
  // Only the marker form gets page numbers, and only for listed pages; for the studio m_pages is
  // empty and the choice is the text in pageList.
  if (m_options.markerForm && s.pageScope == 1) ParsePageList(s.pageList, kMaxListedPage, &m_pages);
  CDialog::OnOK();
}

BOOL CPlotOutputDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The spool-folder button is the template's: the studio's and the marker's differ.
  if (HIWORD(wParam) == BN_CLICKED && static_cast<int>(LOWORD(wParam)) == m_options.folderButton) {
    OnPrintPath();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// `out` is written only on OK and must not be null then. The used length is set before DoModal
// because OnInitDialog puts it in the scale label.
bool RunPlotOutputDialog(CWnd* parent, float usedLength, PlotOutputSettings* out) {
  CPlotOutputDlg dialog(parent);
  dialog.m_usedLength = usedLength;
  if (dialog.DoModal() != IDOK) return false;
  *out = dialog.m_settings;
  return true;
}
