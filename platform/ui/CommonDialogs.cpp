/*
 * Implements four modal choosers (file, folder, colour and font) on top of CDialog, plus a
 * process-wide queue of prepared answers. Each chooser first tries to take an answer from that
 * queue; with one in hand it fills in its result and returns without creating a window. Otherwise
 * it gives up as cancelled when AfxCanShowDialogs() is false, and only then runs the real dialog.
 * While a dialog is open the controls hold the working state, and the result fields are written
 * when the choice is accepted. Callers read the results afterwards through the getters or the
 * structure they passed in.
 */
#include "platform/ui/CommonDialogs.h"

#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/gdi/GdiObject.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MessageDialog.h"

namespace fs = std::filesystem;

// The item behind LPITEMIDLIST is just a path in a string here, so code that expects the shell's
// binary id list cannot walk it.
struct ITEMIDLIST {
  std::string path;
};

namespace {

constexpr int kTextOpen = 64101;      // "Open"
constexpr int kTextSaveAs = 64102;    // "Save As"
constexpr int kTextNoSuchFile = 64120;    // "%s: the file does not exist."
constexpr int kTextReplace = 64121;       // "%s already exists. Replace it?"
constexpr int kTextBadSize = 64122;       // "Please choose a size from 1 to 1638."
constexpr int kTextRegular = 64114;     // "Regular"
constexpr int kTextBold = 64115;        // "Bold"
constexpr int kTextItalic = 64116;      // "Italic"
constexpr int kTextBoldItalic = 64117;  // "Bold Italic"

// ---- queued answers
enum Kind { kCancel, kFiles, kFolder, kColour, kFont };
// One prepared result for any of the choosers. Which fields count depends on kind; a default-built
// Answer is a cancel.
struct Answer {
  Kind kind = kCancel;
  std::vector<CString> paths;
  COLORREF colour = 0;
  std::vector<COLORREF> custom;  // a colour answer's custom colours (empty: kept)
  LOGFONT font;
  int tenths = 0;
};
// Guards Queue(); every access to the queue takes this lock first. The mutex is allocated once and
// not destroyed, so it still exists while other statics are torn down at exit.
std::mutex& QueueLock() {
  static auto* m = new std::mutex;
  return *m;
}
// First in, first out: answers must be pushed in the order in which the dialogs will ask for them.
// Hold QueueLock() while using the returned reference.
std::deque<Answer>& Queue() {
  static auto* q = new std::deque<Answer>;
  return *q;
}
// The next queued answer (a cancel when it is for another kind); false when none.
bool TakeAnswer(Kind kind, Answer* out) {
  std::lock_guard<std::mutex> g(QueueLock());
  if (Queue().empty()) return false;
  *out = Queue().front();
  // The answer is removed before its kind is checked, so a mismatch uses it up too. A font answer
  // met by a file dialog is lost, and the file dialog sees a cancel.
  Queue().pop_front();
  if (out->kind != kind && out->kind != kCancel) {
    std::fprintf(stderr, "common dialog: the queued answer is for another kind of dialog\n");
    out->kind = kCancel;
  }
  // True means the queue decided the outcome, even when that outcome is a cancel; callers must
  // still look at out->kind.
  return true;
}
void Push(Answer a) {
  std::lock_guard<std::mutex> g(QueueLock());
  Queue().push_back(std::move(a));
}

// Puts arg in place of the first "%s" by cutting the text around it, so percent signs in a file
// name are not read as format codes. A text without "%s" comes back unchanged.
CString FormatOne(int textId, const CString& arg) {
  CString t = AfxLoadText(textId);
  int at = t.Find("%s");
  return at < 0 ? t : t.Left(at) + arg + t.Mid(at + 2);
}

// Reads one list box row of any length by asking for its length first. A bad index gives a
// negative length and so an empty string.
CString ListText(HWND list, int i) {
  int len = static_cast<int>(::SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
  if (len < 0) return CString();
  // One more than the length, because LB_GETTEXT also writes the closing null.
  std::string buf(static_cast<size_t>(len) + 1, '\0');
  ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf.data()));
  return CString(buf.c_str());
}

// Tests a file name against patterns separated by semicolons, ignoring case. For "*.txt; *.md" the
// loop tries "*.txt", then " *.md" with its leading space removed. An empty pattern matches
// nothing.
bool MatchesAny(const CString& name, const CString& patterns) {
  std::string all = patterns.Str();
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(';', start);
    std::string p = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    while (!p.empty() && p.front() == ' ') p.erase(p.begin());
    // "*.*" is taken as every file, as on Windows. Left to fnmatch it would need a dot in the name
    // and would drop a file such as "README".
    if (p == "*.*" || p == "*" || (!p.empty() && fnmatch(p.c_str(), name, FNM_CASEFOLD) == 0)) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

}  // namespace

namespace CommonDialogHook {
// The paths go through the default extension rule when the dialog takes them; an empty list ends
// up as a cancel.
void PushFiles(const std::vector<CString>& paths) {
  Answer a;
  a.kind = kFiles;
  a.paths = paths;
  Push(a);
}
void PushFolder(const CString& path) {
  Answer a;
  a.kind = kFolder;
  a.paths = {path};
  Push(a);
}
// Leaves custom empty, which tells the colour dialog to keep the caller's custom colours as they
// are.
void PushColor(COLORREF colour) {
  Answer a;
  a.kind = kColour;
  a.colour = colour;
  Push(a);
}
void PushColor(COLORREF colour, const std::vector<COLORREF>& custom) {
  Answer a;
  a.kind = kColour;
  a.colour = colour;
  a.custom = custom;
  // Brings the list to exactly kCustomColours entries, padding with black or cutting the rest,
  // because the dialog copies that many without looking at the size. An empty list passed here
  // therefore becomes all black rather than "kept".
  a.custom.resize(kCustomColours, 0);
  Push(a);
}
void PushFont(const LOGFONT& font, int pointTenths) {
  Answer a;
  a.kind = kFont;
  a.font = font;
  a.tenths = pointTenths;
  Push(a);
}
void PushCancel() { Push(Answer{}); }
// Drops answers that nobody took, so they cannot reach a later dialog.
void Reset() {
  std::lock_guard<std::mutex> g(QueueLock());
  Queue().clear();
}
}  // namespace CommonDialogHook

// Pairs each dialog template with the control ids that the code here works with. The swatch and
// custom colour ids are added as inclusive ranges, so both ranges must stay contiguous.
std::vector<std::pair<int, std::vector<int>>> CommonDialogControlIds() {
  std::vector<int> colour = {kIdRed, kIdRedSpin, kIdGreen, kIdGreenSpin, kIdBlue, kIdBlueSpin, kIdColorPreview, IDOK, IDCANCEL};
  for (int id = kIdSwatchFirst; id <= kIdSwatchLast; ++id) colour.push_back(id);
  for (int id = kIdCustomFirst; id <= kIdCustomLast; ++id) colour.push_back(id);
  colour.push_back(kIdAddCustom);
  return {
      {kFileDialogTemplate, {kIdFileFolder, kIdFileList, kIdFileName, kIdFileType, kIdFileFolderLabel, kIdFileNameLabel,
                             kIdFileTypeLabel, IDOK, IDCANCEL}},
      {kFolderDialogTemplate, {kIdFolderTitle, kIdFolderTree, kIdFolderStatus, IDOK, IDCANCEL}},
      {kColorDialogTemplate, colour},
      {kFontDialogTemplate, {kIdFontFace, kIdFontStyle, kIdFontSize, kIdFontSample, IDOK, IDCANCEL}},
  };
}

// ================================================================= file dialog

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)
BEGIN_MESSAGE_MAP(CFileDialog, CDialog)
  ON_LBN_DBLCLK(kIdFileList, OnListDblClk)
  ON_LBN_SELCHANGE(kIdFileList, OnListSelChange)
  ON_CBN_SELCHANGE(kIdFileType, OnFilterChange)
END_MESSAGE_MAP()

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defExt, const char* fileName, DWORD flags, const char* filter,
                         CWnd* parent)
    : CDialog(kFileDialogTemplate, parent), m_open(openFileDialog), m_defExt(defExt ? defExt : "") {
  // The filter text holds label and pattern pairs split by bars. "Text|*.txt|All|*.*||" gives the
  // parts Text, *.txt, All, *.* and one empty part, which has no partner and is dropped by the
  // pair loop below.
  m_ofn.Flags = flags;
  m_ofn.lpstrDefExt = nullptr;
  CString f(filter ? filter : "");
  std::vector<CString> parts;
  int start = 0;
  while (start < f.GetLength()) {
    int bar = f.Find('|', start);
    if (bar < 0) bar = f.GetLength();
    parts.push_back(f.Mid(start, bar - start));
    start = bar + 1;
  }
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    // An empty label ends the list, even if more pairs follow it.
    if (parts[i].IsEmpty()) break;
    m_filters.emplace_back(parts[i], parts[i + 1]);
  }
  CString name(fileName ? fileName : "");
  // A folder in the proposed name becomes the starting folder and so wins over lpstrInitialDir in
  // DoModal. "/a/b.txt" gives "/a" and "b.txt"; "/b.txt" gives "/", not an empty folder.
  int slash = name.ReverseFind('/');
  if (slash >= 0) {
    m_folder = slash == 0 ? CString("/") : name.Left(slash);
    name = name.Mid(slash + 1);
  }
  m_initialName = name;
}

// The extension is stored as given and must come without its dot, since WithDefaultExt adds one.
void CFileDialog::SetDefExt(const char* ext) { m_defExt = ext != nullptr ? ext : ""; }

// With the window open the type box decides; before and after that the 1-based nFilterIndex does.
// No selection, index 0 or an index past the end gives an empty string.
CString CFileDialog::GetTypePatterns() const {
  const int at = m_hWnd != nullptr ? static_cast<int>(::SendDlgItemMessage(m_hWnd, kIdFileType, CB_GETCURSEL, 0, 0))
                                   : static_cast<int>(m_ofn.nFilterIndex) - 1;
  return at >= 0 && at < static_cast<int>(m_filters.size()) ? m_filters[static_cast<size_t>(at)].second : CString();
}

CString CFileDialog::WithDefaultExt(const CString& path) const {
  if (m_defExt.IsEmpty()) return path;
  int slash = path.ReverseFind('/');
  int dot = path.ReverseFind('.');
  // A dot counts only after the last slash. With "txt", "/a.b/c" has its dot at 2 and its slash at
  // 4, so it becomes "/a.b/c.txt", while "/a/c.md" stays as it is. A name with neither gives -1
  // for both and gets the extension.
  return dot > slash ? path : path + "." + m_defExt;
}

// Settles folder and filters, then tries the queue before any window. It returns IDOK or IDCANCEL,
// or -1 when a template cannot be loaded.
INT_PTR CFileDialog::DoModal() {
  if (m_folder.IsEmpty()) {
    if (m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir) {
      m_folder = m_ofn.lpstrInitialDir;
    } else {
      std::error_code ec;
      m_folder = fs::current_path(ec).string().c_str();
    }
  }
  // lpstrFilter replaces the constructor's filters. It is a run of null-ended strings, label then
  // patterns, closed by an empty label; every label must be followed by its patterns string or the
  // scan runs past the end.
  if (m_ofn.lpstrFilter != nullptr) {
    m_filters.clear();
    for (const char* p = m_ofn.lpstrFilter; *p != '\0';) {
      const char* patterns = p + std::strlen(p) + 1;
      m_filters.emplace_back(CString(p), CString(patterns));
      p = patterns + std::strlen(patterns) + 1;
    }
  }
  // Results of an earlier run are cleared first, so a dialog object shown twice does not report
  // old paths after a cancel.
  m_chosen.clear();
  m_picked.Empty();
  Answer a;
  if (TakeAnswer(kFiles, &a)) {
    if (a.kind == kCancel) return IDCANCEL;
    // Queued paths get the default extension but skip the checks in Accept and the OnFileNameOK
    // hook: no existence test, no replace question.
    for (const CString& p : a.paths) m_chosen.push_back(WithDefaultExt(p));
    return m_chosen.empty() ? IDCANCEL : IDOK;
  }
  if (!AfxCanShowDialogs()) return IDCANCEL;
  if ((m_ofn.Flags & OFN_ENABLETEMPLATE) && m_ofn.lpTemplateName != 0) {
    // The child template's controls join the dialog's own at their own places.
    CDialogTemplate merged, child;
    CTemplateError error;
    if (!LoadDialogTemplate(kFileDialogTemplate, &merged, &error) ||
        !LoadDialogTemplate(m_ofn.lpTemplateName, &child, &error)) {
      std::fprintf(stderr, "file dialog: %s (line %d)\n", error.message.GetString(), error.line);
      return -1;
    }
    // The merged dialog takes the larger width and the larger height of the two. Child controls
    // keep their own coordinates, so the child template must leave room for the standard ones.
    merged.size.cx = std::max(merged.size.cx, child.size.cx);
    merged.size.cy = std::max(merged.size.cy, child.size.cy);
    for (const CDialogItemTemplate& item : child.items) merged.items.push_back(item);
    InitModalIndirect(merged, m_pParentWnd);
  }
  return CDialog::DoModal();
}

// Order matters: the type box must be filled and selected before Fill, which reads the chosen
// filter from it. OnInitDone comes last, when a derived dialog finds every control ready.
BOOL CFileDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_ofn.lpstrTitle ? CString(m_ofn.lpstrTitle) : AfxLoadText(m_open ? kTextOpen : kTextSaveAs));
  if (m_ofn.Flags & OFN_ALLOWMULTISELECT) GetDlgItem(kIdFileList)->ModifyStyle(0, LBS_EXTENDEDSEL);
  CComboBox types;
  types.Attach(::GetDlgItem(m_hWnd, kIdFileType));
  for (auto& [name, patterns] : m_filters) types.AddString(name);
  // nFilterIndex counts from 1, so 0 and 1 both select the first filter and a number too high
  // selects the last. The emptiness test also keeps the upper bound of clamp from falling below 0.
  if (!m_filters.empty()) types.SetCurSel(std::clamp<int>(static_cast<int>(m_ofn.nFilterIndex) - 1, 0, static_cast<int>(m_filters.size()) - 1));
  // The wrapper only borrows the control; without Detach its destructor would destroy the combo
  // box.
  types.Detach();
  SetDlgItemText(kIdFileName, m_initialName);
  Fill();
  ::GotoDlgCtrl(m_hWnd, ::GetDlgItem(m_hWnd, kIdFileName));
  OnInitDone();
  // FALSE tells the dialog manager that the focus has already been placed, here on the name field.
  return FALSE;
}

// Returns either the selected folders or the selected files, without their path. The list rows
// carry the kind: "[src]" is a folder and comes back as "src", and ".." is left out of both.
std::vector<CString> CFileDialog::GetSelectedNames(bool folders) const {
  std::vector<CString> names;
  HWND list = ::GetDlgItem(m_hWnd, kIdFileList);
  if (list == nullptr) return names;
  const int n = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
  // An extended selection list can have several rows selected and is asked row by row; a single
  // selection list has just its current row.
  const bool several = (::GetWindowLong(list, GWL_STYLE) & LBS_EXTENDEDSEL) != 0;
  const int current = static_cast<int>(::SendMessage(list, LB_GETCURSEL, 0, 0));
  for (int i = 0; i < n; ++i) {
    const bool selected = several ? ::SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 : i == current;
    if (!selected) continue;
    const CString t = ListText(list, i);
    if (t == "..") continue;
    const bool folder = t.Left(1) == "[";
    if (folder != folders) continue;
    names.push_back(folder ? t.Mid(1, t.GetLength() - 2) : t);
  }
  return names;
}

// Moves an open dialog to another folder. Null or anything that is not a directory is ignored, and
// the name field is cleared because its text belonged to the old folder.
void CFileDialog::ShowFolder(const char* folder) {
  std::error_code ec;
  if (folder == nullptr || !fs::is_directory(folder, ec)) return;
  m_folder = fs::weakly_canonical(folder, ec).string().c_str();
  SetDlgItemText(kIdFileName, "");
  Fill();
}

// Lists the folder: ".." (not at the root), the sub-folders as "[name]", then the
// files the chosen filter takes, each group in name order.
void CFileDialog::Fill() {
  SetDlgItemText(kIdFileFolder, m_folder);
  HWND list = ::GetDlgItem(m_hWnd, kIdFileList);
  ::SendMessage(list, LB_RESETCONTENT, 0, 0);
  int sel = static_cast<int>(::SendDlgItemMessage(m_hWnd, kIdFileType, CB_GETCURSEL, 0, 0));
  // With no filter selected, all files are listed.
  CString patterns = sel >= 0 && sel < static_cast<int>(m_filters.size()) ? m_filters[static_cast<size_t>(sel)].second : CString("*");
  std::vector<std::string> folders, files;
  std::error_code ec;
  // The error_code overloads keep an unreadable folder from throwing; the list then shows what was
  // read so far, possibly just "..".
  for (fs::directory_iterator it(m_folder.Str(), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;  // hidden entries stay hidden
    // A separate error code per entry: a failure on one, such as a dangling link, must not end the
    // loop, which stops on ec. That entry is handled as a file.
    std::error_code kindEc;
    if (it->is_directory(kindEc)) folders.push_back(name);
    else if (MatchesAny(name.c_str(), patterns)) files.push_back(name);
  }
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  if (m_folder != "/") ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(".."));
  for (const std::string& f : folders) {
    std::string shown = "[" + f + "]";
    ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
  }
  for (const std::string& f : files) ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
  // The picked path belonged to the old rows, so it is cleared before OnFolderChange lets a
  // derived dialog query the state.
  m_picked.Empty();
  OnFolderChange();
}

// The list is refilled first, so OnTypeChange sees the rows of the new filter.
void CFileDialog::OnFilterChange() {
  Fill();
  OnTypeChange();
}

// Copies the selected files into the name field and records the current row as m_picked, then
// notifies the derived dialog. The two can differ: m_picked may be a folder, while the name field
// takes files only.
void CFileDialog::OnListSelChange() {
  HWND list = ::GetDlgItem(m_hWnd, kIdFileList);
  CString names;
  int n = static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0));
  int picked = 0;
  for (int i = 0; i < n; ++i) {
    if (!::SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0)) continue;
    CString t = ListText(list, i);
    if (t == ".." || t.Left(1) == "[") continue;
    // Several files are written as "a.txt" "b.txt", each in quotes with a space between, which is
    // the form Accept splits again.
    names += (picked ? " \"" : "\"") + t + "\"";
    ++picked;
  }
  if (picked == 1) names = names.Mid(1, names.GetLength() - 2);  // one name goes without quotes
  // With no file selected, the name already typed stays.
  if (picked) SetDlgItemText(kIdFileName, names);
  const int current = static_cast<int>(::SendMessage(list, LB_GETCURSEL, 0, 0));
  m_picked.Empty();
  if (current >= 0) {
    CString t = ListText(list, current);
    if (t.Left(1) == "[") t = t.Mid(1, t.GetLength() - 2);
    // The root needs its own case so that the path does not start with two slashes. For ".."
    // m_picked stays empty.
    if (t != "..") m_picked = m_folder == "/" ? "/" + t : m_folder + "/" + t;
  }
  OnFileNameChange();
}

// Folder rows and ".." also go through Accept, which enters the folder and returns false, so the
// dialog stays open. A file row that passes the checks closes it.
void CFileDialog::OnListDblClk() {
  HWND list = ::GetDlgItem(m_hWnd, kIdFileList);
  int sel = static_cast<int>(::SendMessage(list, LB_GETCURSEL, 0, 0));
  if (sel < 0) return;
  CString t = ListText(list, sel);
  if (t == "..") {
    Accept("..");
  } else if (t.Left(1) == "[") {
    Accept(t.Mid(1, t.GetLength() - 2));
  } else if (Accept(t)) {
    Confirm();
  }
}

void CFileDialog::OnOK() {
  CString typed;
  GetDlgItemText(kIdFileName, typed);
  typed.Trim();
  // An empty name does nothing and leaves the dialog open.
  if (typed.IsEmpty()) return;
  if (Accept(typed)) Confirm();
}

// The files taken: the dialog built on this one may still refuse them.
bool CFileDialog::Confirm() {
  // A nonzero return from OnFileNameOK means "refuse". The chosen paths are then dropped, so that
  // GetPathName goes back to reporting the live selection of the still open dialog.
  if (OnFileNameOK()) {
    m_chosen.clear();
    return false;
  }
  EndDialog(IDOK);
  return true;
}

// Takes what the user typed or picked: a folder is entered; files are checked (an
// open needs them to exist, a save asks before replacing) and become the result.
bool CFileDialog::Accept(const CString& typed) {
  std::vector<CString> names;
  if (typed.Find('"') >= 0) {
    int at = 0;
    // For "a.txt" "b.txt" the first pass finds quotes at 0 and 6 and takes the 5 characters
    // between, then goes on from 7. Text outside the quotes is skipped, and an unpaired last quote
    // ends the scan.
    while ((at = typed.Find('"', at)) >= 0) {
      int end = typed.Find('"', at + 1);
      if (end < 0) break;
      names.push_back(typed.Mid(at + 1, end - at - 1));
      at = end + 1;
    }
  } else {
    names.push_back(typed);
  }
  std::vector<CString> paths;
  for (const CString& name : names) {
    CString path = name.Left(1) == "/" ? name : (m_folder == "/" ? "/" + name : m_folder + "/" + name);
    std::error_code ec;
    // The folder test comes before the default extension is added; otherwise typing "docs" would
    // look for "docs.txt" instead of entering the folder. It applies to a single name only.
    if (names.size() == 1 && fs::is_directory(path.Str(), ec)) {
      // Resolving the path is what makes ".." work: from "/home/u" it is "/home/u/..", which
      // becomes "/home".
      m_folder = fs::weakly_canonical(path.Str(), ec).string().c_str();
      SetDlgItemText(kIdFileName, "");
      Fill();
      return false;
    }
    paths.push_back(WithDefaultExt(path));
  }
  // All paths are checked, in their final form with the extension, before m_chosen changes, so one
  // refusal leaves the result untouched.
  for (const CString& p : paths) {
    std::error_code ec;
    bool exists = fs::exists(p.Str(), ec);
    if (m_open && (m_ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
      AfxMessageBox(FormatOne(kTextNoSuchFile, p), MB_OK | MB_ICONWARNING);
      return false;
    }
    if (!m_open && exists && (m_ofn.Flags & OFN_OVERWRITEPROMPT) &&
        AfxMessageBox(FormatOne(kTextReplace, p), MB_YESNO | MB_ICONWARNING) != IDYES) {
      return false;
    }
  }
  if (paths.size() > 1 && !(m_ofn.Flags & OFN_ALLOWMULTISELECT)) return false;
  m_chosen = paths;
  int sel = static_cast<int>(::SendDlgItemMessage(m_hWnd, kIdFileType, CB_GETCURSEL, 0, 0));
  // Stored counting from 1, so the caller can read the chosen type after the window is gone.
  if (sel >= 0) m_ofn.nFilterIndex = static_cast<DWORD>(sel + 1);
  return true;
}

// Accepted paths come first. While the dialog is open without any, the current list row is used,
// then the typed name joined to the folder. Typed text with quotes may hold several names and
// gives an empty string, and typed text gets no default extension here.
CString CFileDialog::GetPathName() const {
  if (!m_chosen.empty()) return m_chosen.front();
  if (m_hWnd == nullptr) return CString();
  if (!m_picked.IsEmpty()) return m_picked;
  CString typed;
  const_cast<CFileDialog*>(this)->GetDlgItemText(kIdFileName, typed);
  typed.Trim();
  if (typed.IsEmpty() || typed.Find('"') >= 0) return CString();
  return typed.Left(1) == "/" ? typed : (m_folder == "/" ? "/" + typed : m_folder + "/" + typed);
}
CString CFileDialog::GetFileName() const {
  CString p = GetPathName();
  // Without a slash ReverseFind gives -1, so Mid starts at 0 and returns the whole string.
  return p.Mid(p.ReverseFind('/') + 1);
}
// The part after the last dot, without the dot: "a.tar.gz" gives "gz", and GetFileTitle gives
// "a.tar".
CString CFileDialog::GetFileExt() const {
  CString n = GetFileName();
  int dot = n.ReverseFind('.');
  return dot < 0 ? CString() : n.Mid(dot + 1);
}
CString CFileDialog::GetFileTitle() const {
  CString n = GetFileName();
  int dot = n.ReverseFind('.');
  return dot < 0 ? n : n.Left(dot);
}
CString CFileDialog::GetFolderPath() const {
  // An open dialog reports the folder on show; a closed one derives it from the result. "/x" gives
  // "/", and a name without a slash gives an empty string.
  if (m_hWnd != nullptr) return m_folder;
  CString p = GetPathName();
  int slash = p.ReverseFind('/');
  return slash <= 0 ? CString(slash == 0 ? "/" : "") : p.Left(slash);
}
// A POSITION here is an index into m_chosen plus one, because null has to mean "no more".
POSITION CFileDialog::GetStartPosition() const {
  return m_chosen.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}
CString CFileDialog::GetNextPathName(POSITION& pos) const {
  auto i = reinterpret_cast<std::uintptr_t>(pos);
  if (i == 0 || i > m_chosen.size()) {
    pos = nullptr;
    return CString();
  }
  CString p = m_chosen[i - 1];
  // With two files, position 1 returns the first and moves to 2; position 2 returns the second and
  // becomes null, which ends the caller's loop.
  pos = i < m_chosen.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
  return p;
}

// ================================================================= folder chooser

namespace {

// A folder tree that reads directories only when they are opened. Item data holds an index into
// m_paths, where the full path is kept. The BROWSEINFO is borrowed and must outlive the dialog.
class CFolderDialog : public CDialog {
 public:
  explicit CFolderDialog(BROWSEINFO* info) : CDialog(kFolderDialogTemplate), m_info(info) {}
  CString chosen;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (m_info->lpszTitle) SetDlgItemText(kIdFolderTitle, m_info->lpszTitle);
    m_tree.Attach(::GetDlgItem(m_hWnd, kIdFolderTree));
    AddFolder(TVI_ROOT, "/", "/");
    const char* home = std::getenv("HOME");
    if (home && *home) AddFolder(TVI_ROOT, home, home);
    // Sent once the top-level items exist, so the callback can already answer with
    // BFFM_SETSELECTION.
    if (m_info->lpfn) m_info->lpfn(m_hWnd, BFFM_INITIALIZED, 0, m_info->lParam);
    ::GotoDlgCtrl(m_hWnd, m_tree.m_hWnd);
    return FALSE;
  }
  BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override {
    auto* nm = reinterpret_cast<NMTREEVIEW*>(lp);
    if (nm->hdr.idFrom == static_cast<UINT_PTR>(kIdFolderTree)) {
      if (nm->hdr.code == TVN_ITEMEXPANDING && nm->action == TVE_EXPAND) {
        // Filling happens on the "expanding" notice, before the node opens, so the children are
        // there when it does. The zero result lets the expansion go ahead.
        FillChildren(nm->itemNew.hItem);
        *result = 0;
        return TRUE;
      }
      if (nm->hdr.code == TVN_SELCHANGED) {
        CString path = PathOf(nm->itemNew.hItem);
        // This item lives on the stack: the callback may read it during the call but must not keep
        // or free it.
        ITEMIDLIST item{path.Str()};
        if (m_info->lpfn) m_info->lpfn(m_hWnd, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(&item), m_info->lParam);
        return TRUE;
      }
    }
    return CDialog::OnNotify(wp, lp, result);
  }
  // The callback talks back by sending messages to the dialog window; status text and selection
  // are handled here, both with a path or text pointer in lp.
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == BFFM_SETSTATUSTEXT) {
      SetDlgItemText(kIdFolderStatus, reinterpret_cast<const char*>(lp));
      return 0;
    }
    if (msg == BFFM_SETSELECTION && lp) {
      SelectPath(reinterpret_cast<const char*>(lp));
      return 0;
    }
    return CDialog::WindowProc(msg, wp, lp);
  }
  void OnOK() override {
    HTREEITEM sel = m_tree.GetSelectedItem();
    // With nothing selected, OK leaves the dialog open.
    if (!sel) return;
    chosen = PathOf(sel);
    EndDialog(IDOK);
  }
  void OnDestroyTree() { m_tree.Detach(); }
  // The tree control belongs to the dialog window, so the wrapper lets go of it before its own
  // destructor runs.
  ~CFolderDialog() override { m_tree.Detach(); }

 private:
  void AddFolder(HTREEITEM parent, const CString& label, const CString& path) {
    HTREEITEM item = m_tree.InsertItem(label, parent);
    m_paths.push_back(path);
    // Paths are only ever appended, so a stored index stays valid for the life of the dialog.
    m_tree.SetItemData(item, m_paths.size() - 1);
    // The child gives the node its expand button before the disk has been read; its empty text is
    // how FillChildren recognises it.
    m_tree.InsertItem("", item);  // a stand-in child until the folder is opened
  }
  CString PathOf(HTREEITEM item) const {
    std::uintptr_t i = m_tree.GetItemData(item);
    return i < m_paths.size() ? m_paths[i] : CString();
  }
  void FillChildren(HTREEITEM item) {
    HTREEITEM child = m_tree.GetChildItem(item);
    // No child means the folder was opened before and had no sub-folders; a child with text means
    // it is filled. In both cases the disk is not read again.
    if (!child || !m_tree.GetItemText(child).IsEmpty()) return;  // filled already
    m_tree.DeleteItem(child);
    CString base = PathOf(item);
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(base.Str(), ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      std::error_code kindEc;
      if (!name.empty() && name[0] != '.' && it->is_directory(kindEc)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) AddFolder(item, n.c_str(), base == "/" ? CString(("/" + n).c_str()) : base + "/" + n.c_str());
  }
  // Walks down the tree towards a path, opening nodes on the way, and selects the deepest one
  // found. A folder that is hidden or missing ends the walk at its nearest listed parent.
  void SelectPath(const CString& want) {
    HTREEITEM item = m_tree.GetRootItem();
    HTREEITEM best = nullptr;
    while (item) {
      CString p = PathOf(item);
      // The slash test stops "/home/ann" from counting as inside "/home/an". The root is exempt
      // because its path already ends in a slash.
      bool inside = want == p || (want.Left(p.GetLength()) == p && (p == "/" || want[p.GetLength()] == '/'));
      if (inside) {
        best = item;
        if (want == p) break;
        // Expanding triggers FillChildren through OnNotify, so the next line has real children to
        // look at.
        m_tree.Expand(item, TVE_EXPAND);
        item = m_tree.GetChildItem(item);
        continue;
      }
      item = m_tree.GetNextSiblingItem(item);
    }
    if (best) m_tree.SelectItem(best);
  }
  BROWSEINFO* m_info;
  CTreeCtrl m_tree;
  std::vector<CString> m_paths;
};

}  // namespace

// Returns a new item that the caller must release with CoTaskMemFree, or null on cancel. A queued
// answer skips the dialog and with it all calls to the callback.
LPITEMIDLIST SHBrowseForFolder(BROWSEINFO* info) {
  if (!info) return nullptr;
  CString path;
  Answer a;
  if (TakeAnswer(kFolder, &a)) {
    if (a.kind == kCancel || a.paths.empty()) return nullptr;
    path = a.paths.front();
  } else {
    if (!AfxCanShowDialogs()) return nullptr;
    CFolderDialog dlg(info);
    if (info->hwndOwner) dlg.m_pParentWnd = CWnd::FromHandle(info->hwndOwner);
    if (dlg.DoModal() != IDOK) return nullptr;
    path = dlg.chosen;
  }
  if (info->pszDisplayName) {
    // The display name is the last path part: "/home/u/docs" gives "docs", while the root keeps
    // its slash.
    CString name = path == "/" ? path : path.Mid(path.ReverseFind('/') + 1);
    // The caller's buffer must hold 260 bytes; a longer name is cut.
    std::snprintf(info->pszDisplayName, 260, "%s", name.GetString());
  }
  return new ITEMIDLIST{path.Str()};
}

bool SHGetPathFromIDList(LPCITEMIDLIST item, char* path) {
  // A path needs room for its closing null, so 259 characters is the longest accepted. Longer ones
  // fail instead of being cut to some other path.
  if (!item || !path || item->path.size() >= 260) return false;
  std::snprintf(path, 260, "%s", item->path.c_str());
  return true;
}

// Deletes its argument as an ITEMIDLIST, so pass it only what SHBrowseForFolder returned. Null
// does nothing.
void CoTaskMemFree(void* p) { delete static_cast<ITEMIDLIST*>(p); }

// ================================================================= colour chooser

namespace {
// The order follows the control ids: the entry at i belongs to kIdSwatchFirst + i.
const COLORREF kSwatches[16] = {RGB(0, 0, 0),     RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
                                RGB(0, 0, 128),   RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
                                RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0),   RGB(255, 255, 0),
                                RGB(0, 0, 255),   RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
}  // namespace

IMPLEMENT_DYNAMIC(CColorDialog, CDialog)
BEGIN_MESSAGE_MAP(CColorDialog, CDialog)
  ON_COMMAND_RANGE(kIdSwatchFirst, kIdSwatchLast, OnSwatch)
  ON_COMMAND_RANGE(kIdCustomFirst, kIdCustomLast, OnCustomSwatch)
  ON_BN_CLICKED(kIdAddCustom, OnAddCustom)
  ON_EN_CHANGE(kIdRed, OnChannelChange)
  ON_EN_CHANGE(kIdGreen, OnChannelChange)
  ON_EN_CHANGE(kIdBlue, OnChannelChange)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CColorDialog::CColorDialog(COLORREF init, DWORD flags, CWnd* parent) : CDialog(kColorDialogTemplate, parent) {
  m_cc.rgbResult = init;
  m_cc.Flags = flags;
}

INT_PTR CColorDialog::DoModal() {
  Answer a;
  if (TakeAnswer(kColour, &a)) {
    if (a.kind == kCancel) return IDCANCEL;
    m_cc.rgbResult = a.colour;
    // The caller's array must have room for kCustomColours entries. An answer without custom
    // colours leaves it as it was.
    if (m_cc.lpCustColors != nullptr && !a.custom.empty())
      std::copy(a.custom.begin(), a.custom.begin() + kCustomColours, m_cc.lpCustColors);
    return IDOK;
  }
  // Edits go to this copy and reach the caller's array in OnOK, so a cancel changes nothing there.
  for (int i = 0; i < kCustomColours; ++i) m_custom[i] = m_cc.lpCustColors != nullptr ? m_cc.lpCustColors[i] : 0;
  m_customSlot = 0;
  if (!AfxCanShowDialogs()) return IDCANCEL;
  return CDialog::DoModal();
}

BOOL CColorDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int id : {kIdRedSpin, kIdGreenSpin, kIdBlueSpin}) SendDlgItemMessage(id, UDM_SETRANGE32, 0, 255);
  ShowColour(m_cc.rgbResult);
  return TRUE;
}

// Makes c the current colour and shows it in the three channels and the preview.
void CColorDialog::ShowColour(COLORREF c) {
  m_current = c & 0xFFFFFF;
  // Moving a spin control can change its edit box and raise EN_CHANGE. The flag makes
  // OnChannelChange ignore that; otherwise it would read a mix of old and new channels and
  // overwrite m_current.
  m_settingText = true;
  SendDlgItemMessage(kIdRedSpin, UDM_SETPOS32, 0, GetRValue(c));
  SendDlgItemMessage(kIdGreenSpin, UDM_SETPOS32, 0, GetGValue(c));
  SendDlgItemMessage(kIdBlueSpin, UDM_SETPOS32, 0, GetBValue(c));
  m_settingText = false;
  if (CWnd* p = GetDlgItem(kIdColorPreview)) p->Invalidate();
}

void CColorDialog::OnSwatch(UINT id) { ShowColour(kSwatches[id - kIdSwatchFirst]); }

void CColorDialog::OnCustomSwatch(UINT id) {
  // Clicking a custom swatch also makes it the slot that the next "add" overwrites.
  m_customSlot = static_cast<int>(id) - kIdCustomFirst;
  ShowColour(m_custom[m_customSlot]);
}

void CColorDialog::OnAddCustom() {
  // Reads the channel fields once more so the stored colour matches what they show now.
  OnChannelChange();
  m_custom[m_customSlot] = m_current;
  if (CWnd* swatch = GetDlgItem(kIdCustomFirst + m_customSlot)) swatch->Invalidate();
  // Moves to the next slot and wraps after the last, so repeated adds replace the oldest positions
  // in turn.
  m_customSlot = (m_customSlot + 1) % kCustomColours;
}

void CColorDialog::OnChannelChange() {
  if (m_settingText) return;
  // Values above 255 are held at 255, so "300" counts as 255; a field that is empty or not a
  // number reads as 0.
  auto channel = [&](int id) { return static_cast<int>(std::min<UINT>(255, GetDlgItemInt(id, nullptr, FALSE))); };
  m_current = RGB(channel(kIdRed), channel(kIdGreen), channel(kIdBlue));
  if (CWnd* p = GetDlgItem(kIdColorPreview)) p->Invalidate();
}

void CColorDialog::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect r(dis->rcItem);
  // One handler paints the preview, the custom colours and the fixed swatches, told apart by id.
  // The clamp keeps any other owner-drawn id within the table of 16.
  COLORREF c = id == kIdColorPreview                          ? m_current
               : id >= kIdCustomFirst && id <= kIdCustomLast ? m_custom[id - kIdCustomFirst] & 0xFFFFFF
                                                             : kSwatches[std::clamp(id - kIdSwatchFirst, 0, 15)];
  dc->Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  r.DeflateRect(2, 2);
  dc->FillSolidRect(&r, c);
  if (dis->itemState & ODS_FOCUS) {
    r.InflateRect(1, 1);
    dc->DrawFocusRect(&r);
  }
}

void CColorDialog::OnOK() {
  OnChannelChange();
  m_cc.rgbResult = m_current;
  if (m_cc.lpCustColors != nullptr) std::copy(m_custom, m_custom + kCustomColours, m_cc.lpCustColors);
  EndDialog(IDOK);
}

// The C-style entry point. lpCustColors is handed on as the same pointer, so the dialog writes
// custom colours straight into the caller's array; rgbResult changes only on success.
BOOL ChooseColor(CHOOSECOLOR* cc) {
  if (cc == nullptr) return FALSE;
  CColorDialog dialog(cc->rgbResult, cc->Flags, cc->hwndOwner != nullptr ? CWnd::FromHandle(cc->hwndOwner) : nullptr);
  dialog.m_cc.lpCustColors = cc->lpCustColors;
  if (dialog.DoModal() != IDOK) return FALSE;
  cc->rgbResult = dialog.GetColor();
  return TRUE;
}

// ================================================================= font chooser

const std::vector<CString>& FontChooserFaces() {
  static const std::vector<CString> faces = {"Arial", "Courier New", "FangSong", "KaiTi", "SimHei", "SimSun",
                                             "Times New Roman"};
  return faces;
}

IMPLEMENT_DYNAMIC(CFontDialog, CDialog)
BEGIN_MESSAGE_MAP(CFontDialog, CDialog)
  ON_LBN_SELCHANGE(kIdFontFace, OnChange)
  ON_LBN_SELCHANGE(kIdFontStyle, OnChange)
  ON_CBN_SELCHANGE(kIdFontSize, OnChange)
  ON_CBN_EDITCHANGE(kIdFontSize, OnChange)
  ON_WM_DRAWITEM()
END_MESSAGE_MAP()

CFontDialog::CFontDialog(const LOGFONT* init, DWORD flags, CDC*, CWnd* parent) : CDialog(kFontDialogTemplate, parent) {
  if (init) m_lf = *init;
  else std::snprintf(m_lf.lfFaceName, LF_FACESIZE, "SimSun");
  // Height 0 means "default" in a LOGFONT; -16 pixels makes it 12 points.
  if (m_lf.lfHeight == 0) m_lf.lfHeight = -16;
  // Points at this object's own member, so it is valid only as long as the dialog object is.
  m_cf.lpLogFont = &m_lf;
  m_cf.Flags = flags;
  int px = m_lf.lfHeight < 0 ? -m_lf.lfHeight : m_lf.lfHeight;
  // Rounded to the nearest tenth: 16 pixels give (11520 + 48) / 96 = 120, which is 12 points.
  m_cf.iPointSize = (px * 720 + 48) / 96;  // pixels at 96 dpi to tenths of a point
}

INT_PTR CFontDialog::DoModal() {
  Answer a;
  if (TakeAnswer(kFont, &a)) {
    if (a.kind == kCancel) return IDCANCEL;
    m_lf = a.font;
    m_cf.iPointSize = a.tenths;
    return IDOK;
  }
  if (!AfxCanShowDialogs()) return IDCANCEL;
  return CDialog::DoModal();
}

BOOL CFontDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CListBox faces, styles;
  faces.Attach(::GetDlgItem(m_hWnd, kIdFontFace));
  styles.Attach(::GetDlgItem(m_hWnd, kIdFontStyle));
  for (const CString& f : FontChooserFaces()) faces.AddString(f);
  // A face outside the fixed list is added, so the caller's font can be shown and kept.
  if (faces.FindStringExact(-1, m_lf.lfFaceName) < 0 && m_lf.lfFaceName[0]) faces.AddString(m_lf.lfFaceName);
  faces.SetCurSel(faces.FindStringExact(-1, m_lf.lfFaceName));
  for (int text : {kTextRegular, kTextBold, kTextItalic, kTextBoldItalic}) styles.AddString(AfxLoadText(text));
  // The row index works as two bits, 1 for bold and 2 for italic, so bold italic is row 3. Read
  // decodes it the same way, which ties both to the order in which the styles were added.
  styles.SetCurSel((m_lf.lfWeight >= FW_BOLD ? 1 : 0) + (m_lf.lfItalic ? 2 : 0));
  faces.Detach();
  styles.Detach();
  for (int pt : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) {
    char s[8];
    std::snprintf(s, sizeof s, "%d", pt);
    SendDlgItemMessage(kIdFontSize, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  char size[16];
  if (m_cf.iPointSize % 10) std::snprintf(size, sizeof size, "%d.%d", m_cf.iPointSize / 10, m_cf.iPointSize % 10);
  else std::snprintf(size, sizeof size, "%d", m_cf.iPointSize / 10);
  CString sizeText(size);
  ::SendDlgItemMessage(m_hWnd, kIdFontSize, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(size));
  // CB_SELECTSTRING matches by prefix, so a size of 1 would pick "10". Writing the text afterwards
  // restores the exact size, including ones not in the list such as 10.5.
  SetDlgItemText(kIdFontSize, sizeText);
  return TRUE;
}

// The choice as it stands; false when the size is not a number from 1 to 1638.
bool CFontDialog::Read(LOGFONT* lf, int* tenths) {
  *lf = m_lf;
  HWND faces = ::GetDlgItem(m_hWnd, kIdFontFace);
  int face = static_cast<int>(::SendMessage(faces, LB_GETCURSEL, 0, 0));
  if (face >= 0) std::snprintf(lf->lfFaceName, LF_FACESIZE, "%s", ListText(faces, face).GetString());
  int style = static_cast<int>(SendDlgItemMessage(kIdFontStyle, LB_GETCURSEL));
  if (style >= 0) {
    lf->lfWeight = (style & 1) ? FW_BOLD : FW_NORMAL;
    lf->lfItalic = (style & 2) ? 1 : 0;
  }
  CString sizeText;
  GetDlgItemText(kIdFontSize, sizeText);
  char* stop = nullptr;
  double pt = std::strtod(sizeText, &stop);
  // Anything left after the number is refused, so "12pt" fails. The range test is written as a
  // negation so that a parsed "nan" fails too.
  if (sizeText.IsEmpty() || *stop || !(pt >= 1 && pt <= 1638)) return false;
  *tenths = static_cast<int>(pt * 10 + 0.5);
  // Negative means character height rather than cell height. 12 points are 120 tenths: (11520 +
  // 360) / 720 = 16, so -16; 10.5 points give -14, which the constructor turns back into 105
  // tenths.
  lf->lfHeight = -((*tenths * 96 + 360) / 720);
  return true;
}

// Only asks for a repaint; the sample reads the controls again when it is drawn.
void CFontDialog::OnChange() {
  if (CWnd* s = GetDlgItem(kIdFontSample)) s->Invalidate();
}

void CFontDialog::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect r(dis->rcItem);
  // The background goes first, so a half-typed or invalid size leaves an empty sample instead of
  // the old one.
  dc->FillSolidRect(&r, GetSysColor(COLOR_WINDOW));
  LOGFONT lf;
  int tenths;
  if (!Read(&lf, &tenths)) return;
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = dc->SelectObject(&font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
  dc->DrawText("AaBbYyZz", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The old font goes back in before the local CFont is destroyed, since a font must not be
  // deleted while a device context has it selected.
  dc->SelectObject(old);
}

void CFontDialog::OnOK() {
  LOGFONT lf;
  int tenths;
  // A bad size shows a message, puts the focus on the size field and keeps the dialog open. m_lf
  // and the point size are written only after a good read, so a cancel leaves the caller's font
  // unchanged.
  if (!Read(&lf, &tenths)) {
    AfxMessageBox(AfxLoadText(kTextBadSize), MB_OK | MB_ICONWARNING);
    ::GotoDlgCtrl(m_hWnd, ::GetDlgItem(m_hWnd, kIdFontSize));
    return;
  }
  m_lf = lf;
  m_cf.iPointSize = tenths;
  EndDialog(IDOK);
}
