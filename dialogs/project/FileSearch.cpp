// The file search and its dialog; see FileSearch.h.
#include "dialogs/project/FileSearch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "base/FileStream.h"
#include "base/Memory.h"
#include "dialogs/tool/ToolDialog.h"
#include "marker/MarkerFile.h"
#include "pattern/PatternData.h"
#include "platform/sys/Files.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Message.h"

// Walks a folder tree and lists the pattern and marker files whose stored information, name and
// date match the criteria. The dialog's OnStart collects the criteria and calls SearchFiles, which
// walks depth first, tests files one by one and hands matching rows back through a callback. The
// walk runs on the window's own thread, so a second callback, called on entering a folder, pumps
// messages to keep the Stop button alive. This flag carries the stop request from the handlers to
// that callback; m_walking guards against a second walk and a close in the middle.
int32_t g_searchStop = 0;

namespace {

constexpr int kFontHeight = 12;
constexpr int kTextAnySeason = 32801;
constexpr int kTextLayerName = 32800;
constexpr int kTextBadDate = 32819;  // "A date is written year-month-day:"
constexpr int kFirstSeasonText = 28;  // texts 28 to 31: spring to winter
// The head of a file read for its information; a longer head is read only when the
// information runs past it.
constexpr size_t kHeadBytes = 64 * 1024;
constexpr long kDaySeconds = 24 * 60 * 60;

// `part` must already be lower case, since only `text` is lowered here: "Winter Coat" contains
// "coat" but not "Coat". An empty part matches everything, which is how a blank box sets no
// condition.
bool Contains(const std::string& text, const std::string& part) {
  return part.empty() || LowerAscii(text).find(part) != std::string::npos;
}

// A stored field may fill its whole size with no terminator, so the length is bounded by `size`.
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// Local time without padding zeros, such as "2024-3-5 9:7:0".
std::string FileTimeText(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%d-%d-%d %d:%d:%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

// The first `limit` bytes of a file (all when limit is 0); false when it cannot be read.
bool ReadHead(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, bool* whole) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.clear();
  char buffer[8192];
  // A short read at the end of the file sets the stream's fail state and ends the loop; gcount
  // still gives the bytes that did arrive. With the 64 KB limit this is at most eight full
  // buffers.
  while (in && (limit == 0 || bytes.size() < limit)) {
    const size_t want = limit == 0 ? sizeof buffer : std::min(sizeof buffer, limit - bytes.size());
    in.read(buffer, static_cast<std::streamsize>(want));
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
  }
  *whole = in.eof() || in.peek() == std::char_traits<char>::eof();
  // Reaching the end sets eof and fail but not bad, so a file shorter than the limit counts as
  // read.
  return !in.bad();
}

// Reads a file's head through `read`, and the whole file when the head was not enough.
template <typename Read>
bool ReadInformation(const std::string& path, Read read) {
  // `read` may be called twice, first on the head and then on the full file, so it must reset
  // whatever it collected. A file over 64 KB that is not valid is therefore read in full before it
  // is refused.
  std::vector<uint8_t> bytes;
  bool whole = false;
  if (!ReadHead(path, kHeadBytes, bytes, &whole)) return false;
  CFileStream stream;
  stream.OpenBytes(bytes.data(), bytes.size());
  if (read(stream)) return true;
  // When the head was already the whole file, a second try would see the same bytes.
  if (whole || !ReadHead(path, 0, bytes, &whole)) return false;
  // A new stream is needed, because ReadHead refilled the vector and may have moved its storage.
  CFileStream again;
  again.OpenBytes(bytes.data(), bytes.size());
  return read(again);
}

// Cuts at the first dot, so "coat.v2.pac" is matched as "coat"; the kind of file is decided from
// the last dot instead. A name without a dot is kept whole.
std::string NamePart(const std::string& fileName) { return fileName.substr(0, fileName.find('.')); }

// Both ends of the range are included. stat follows links, so a linked file is judged by its
// target's modification time.
bool InDateRange(const std::string& path, const FileSearchCriteria& c, std::time_t* written) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  *written = st.st_mtime;
  return st.st_mtime >= c.from && st.st_mtime <= c.to;
}

// The conditions must all hold, and `row` is left untouched until they do. The layer condition
// plays no part for patterns.
bool TestPattern(const std::string& path, const std::string& fileName, const FileSearchCriteria& c, FileSearchRow* row) {
  CPatternData pattern;
  if (!ReadInformation(path, [&](CFileStream& s) { return pattern.ReadHeader(s) == 0; })) return false;
  const PatternDesignInfo& info = pattern.GetDesignInfo();
  const std::string style = Field(info.m_styleName, kStyleNameSize), author = Field(info.m_author, kAuthorSize);
  const std::string sort = Field(info.m_sort, kSortSize), note = Field(info.m_note, kNoteSize);
  if (!Contains(style, c.style) || !Contains(NamePart(fileName), c.name) || !Contains(author, c.author) ||
      !Contains(sort, c.sort) || !Contains(note, c.note))
    return false;
  // -1 stands for any season.
  if (c.season != -1 && c.season != info.m_season) return false;
  std::time_t written = 0;
  if (!InDateRange(path, c, &written)) return false;
  row->columns[0] = fileName;
  row->columns[1] = style;
  row->columns[2] = author;
  // Seasons 0 to 3 map to texts 28 to 31; another stored value leaves the column empty and can
  // match only a search for any season.
  row->columns[3] = info.m_season >= 0 && info.m_season <= 3 ? AfxLoadText(kFirstSeasonText + info.m_season).GetString() : "";
  row->columns[4] = sort;
  row->columns[5] = note;
  row->columns[6] = FileTimeText(written);
  row->columns[7] = path;
  return true;
}

// The category is tested against the sort condition and shown in the same column. The season
// condition is not looked at for markers.
bool TestMarker(const std::string& path, const std::string& fileName, const FileSearchCriteria& c, FileSearchRow* row) {
  char author[33] = {}, category[21] = {}, note[33] = {};
  int32_t styles = 0, layers = 0, stride = 0;
  std::vector<std::string> styleNames, layerNames;
  const bool read = ReadInformation(path, [&](CFileStream& s) {
    CMarkerFile marker;
    char* styleBlock = nullptr;
    char* layerBlock = nullptr;
    const bool ok = marker.ReadSummaryOnly(s, author, category, note, &styles, &styleBlock, &layers, &stride, &layerBlock) == 0;
    // Cleared because ReadInformation may run this a second time on the full file.
    styleNames.clear();
    layerNames.clear();
    if (ok) {
      // Names lie in slots of 64 bytes, so style 2 starts at byte 128. Layer names work the same
      // way with the stride the file gives.
      for (int32_t i = 0; styleBlock != nullptr && i < styles; ++i) styleNames.push_back(Field(styleBlock + 64 * i, 64));
      for (int32_t i = 0; layerBlock != nullptr && stride > 0 && i < layers; ++i)
        layerNames.push_back(Field(layerBlock + static_cast<size_t>(stride) * i, static_cast<size_t>(stride)));
    }
    // The names have been copied into strings by now, so the blocks can go, also after a failed
    // read.
    FreeMem(styleBlock);
    FreeMem(layerBlock);
    return ok;
  });
  if (!read) return false;
  const std::string a = Field(author, 32), k = Field(category, 20), n = Field(note, 32);
  if (!Contains(NamePart(fileName), c.name) || !Contains(a, c.author) || !Contains(k, c.sort) || !Contains(n, c.note))
    return false;
  std::time_t written = 0;
  if (!InDateRange(path, c, &written)) return false;
  auto anyContains = [](const std::vector<std::string>& names, const std::string& part) {
    // A marker that lists no names passes even when a style or layer was asked for.
    if (names.empty()) return true;  // nothing to test against
    for (const std::string& name : names)
      if (Contains(name, part)) return true;
    return false;
  };
  if (!anyContains(styleNames, c.style) || !anyContains(layerNames, c.layer)) return false;
  *row = FileSearchRow();
  // Columns 1 and 3, style and season in a pattern's row, stay empty for a marker.
  row->columns[0] = fileName;
  row->columns[2] = a;
  row->columns[4] = k;
  row->columns[5] = n;
  row->columns[6] = FileTimeText(written);
  row->columns[7] = path;
  return true;
}

// `enter` is asked once per folder before it is listed. Its refusal skips that folder but does not
// break the parent's loop: the parent's remaining files are still tested, while its further
// subfolders ask again.
void Walk(const std::string& folder, const FileSearchCriteria& c, const std::function<bool()>& enter,
          const std::function<void(const FileSearchRow&)>& add) {
  if (!enter()) return;
  for (const FileEntry& entry : ListFolder(folder.c_str(), "*")) {
    const std::string name = entry.name.GetString();
    const std::string path = folder == "/" ? "/" + name : folder + "/" + name;
    struct stat st {};
    // lstat looks at the entry itself and not at a link's target, which the link test below
    // depends on. An entry that has vanished since the listing is skipped.
    if (lstat(path.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode) && entry.isFolder) continue;  // a link may lead back up: never walked
    if (S_ISDIR(st.st_mode)) {
      // Folders whose name starts with a dot are not entered, which also covers "." and "..".
      // Files with such names are still tested.
      if (name[0] != '.') Walk(path, c, enter, add);
      continue;
    }
    FileSearchRow row;
    if (TestSearchFile(folder, name, c, &row)) add(row);
  }
}

}  // namespace

// Only the bytes A to Z change, so multi-byte characters stay intact and the result does not
// depend on the locale.
std::string LowerAscii(std::string text) {
  for (char& ch : text)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return text;
}

// Compares the last three characters of the extension in lower case: "A.PAC" gives 1, "b.pxm"
// gives 2, and ".xpac" also counts as 1. A name without a dot gives 0.
int SearchKindOf(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return 0;
  const std::string ext = LowerAscii(fileName.substr(dot));
  if (ext.size() < 3) return 0;
  const std::string last = ext.substr(ext.size() - 3);
  return last == "pac" ? 1 : last == "pxm" ? 2 : 0;
}

bool TestSearchFile(const std::string& folder, const std::string& fileName, const FileSearchCriteria& c,
                    FileSearchRow* row) {
  const int kind = SearchKindOf(fileName);
  const std::string path = folder == "/" ? "/" + fileName : folder + "/" + fileName;
  // The criteria's kind 0 accepts both file types, 1 patterns alone and 2 markers alone.
  if (kind == 1 && c.kind != 2) return TestPattern(path, fileName, c, row);
  if (kind == 2 && c.kind != 1) return TestMarker(path, fileName, c, row);
  return false;
}

void SearchFiles(const FileSearchCriteria& criteria, const std::function<bool()>& enter,
                 const std::function<void(const FileSearchRow&)>& add) {
  // "/data/coats//" becomes "/data/coats", while "/" itself is kept. An empty or missing folder
  // ends the search before either callback is called.
  std::string folder = NormalizeSeparators(criteria.folder.c_str()).GetString();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty() || !FolderExists(folder.c_str())) return;
  Walk(folder, criteria, enter, add);
}

// ---- the dialog

IMPLEMENT_DYNAMIC(CFileSearchDlg, CDialog)
BEGIN_MESSAGE_MAP(CFileSearchDlg, CDialog)
  ON_BN_CLICKED(CFileSearchDlg::kBrowse, OnBrowse)
  ON_BN_CLICKED(CFileSearchDlg::kStart, OnStart)
  ON_BN_CLICKED(CFileSearchDlg::kStop, OnStop)
  ON_BN_CLICKED(CFileSearchDlg::kPatterns, OnKindCheck)
  ON_BN_CLICKED(CFileSearchDlg::kMarkers, OnKindCheck)
END_MESSAGE_MAP()

CFileSearchDlg::CFileSearchDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CFileSearchDlg::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, kFolder, m_folder); }

namespace {
struct Label {
  int id, text;
};
constexpr Label kLabels[] = {
    {2322, 81311}, {2323, 81310}, {2324, 80012}, {2325, 969}, {2329, 80017}, {2330, 823},
    {2331, kTextLayerName}, {1107, 26}, {1109, 80024}, {1108, 80018}, {1110, 80025}, {1116, 80026},
    {CFileSearchDlg::kPatterns, 80030}, {CFileSearchDlg::kMarkers, 80031}, {CFileSearchDlg::kStart, 80028},
    {CFileSearchDlg::kStop, 80029},
};

// Writes the year-month-day form that ParseDate reads back.
std::string DateText(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%d-%d-%d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

// A short date "year-month-day" at `second` of that day, local time; false for text
// of another form or a day no calendar has.
bool ParseDate(const CString& text, int second, std::time_t* out) {
  int y = 0, m = 0, d = 0;
  char tail = 0;
  // The extra %c catches trailing text: "2024-5-6" converts three items, "2024-5-6x" four and
  // "2024-5" two. A trailing blank counts too, so callers trim first.
  if (std::sscanf(text.GetString(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3) return false;
  if (y < 1900 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  // Second 45296 becomes 12:34:56.
  t.tm_hour = second / 3600;
  t.tm_min = second / 60 % 60;
  t.tm_sec = second % 60;
  // A negative value lets mktime work out whether daylight saving applies on that day.
  t.tm_isdst = -1;
  const std::time_t made = std::mktime(&t);
  // mktime rolls impossible days over instead of failing: 2023-2-30 comes back as March 2, and the
  // changed day gives it away.
  if (made == static_cast<std::time_t>(-1) || t.tm_mday != d || t.tm_mon != m - 1) return false;
  *out = made;
  return true;
}
}  // namespace

BOOL CFileSearchDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(AfxLoadText(81312));
  for (const Label& label : kLabels)
    SetDlgItemText(label.id, AfxLoadText(label.text));
  SetDialogFont(this, m_font, kFontHeight);
  const CString any = AfxLoadText(kTextAnySeason);
  // The any-season entry goes in first, so selection 0 below picks it.
  SendDlgItemMessage(kSeason, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(any.GetString()));
  for (int s = 0; s < 4; ++s) {
    const CString season = AfxLoadText(kFirstSeasonText + s);
    SendDlgItemMessage(kSeason, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(season.GetString()));
  }
  SendDlgItemMessage(kSeason, CB_SETCURSEL, 0, 0);
  GetDlgItem(kStart)->EnableWindow(TRUE);
  GetDlgItem(kStop)->EnableWindow(FALSE);
  // A span of 365 days ending now; the first day keeps this time of day.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The date box shows no time, so the opening time is kept here for ReadDates. Opened on
  // 2025-3-10 at 12:34:56, the default range starts on 2024-3-10 at 12:34:56.
  m_fromSecondOfDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  SetDlgItemText(kFrom, DateText(now - 365 * kDaySeconds).c_str());
  SetDlgItemText(kTo, DateText(now).c_str());
  return TRUE;
}

// Both boxes ticked and neither ticked mean the same: kind 0, all files. Season applies to
// patterns and layer to markers, so the box that cannot matter is disabled.
void CFileSearchDlg::OnKindCheck() {
  const bool patterns = IsDlgButtonChecked(kPatterns) == BST_CHECKED;
  const bool markers = IsDlgButtonChecked(kMarkers) == BST_CHECKED;
  if (patterns && !markers) {
    m_searchKind = 1;
    GetDlgItem(kSeason)->EnableWindow(TRUE);
    GetDlgItem(kLayer)->EnableWindow(FALSE);
  } else if (markers && !patterns) {
    m_searchKind = 2;
    GetDlgItem(kSeason)->EnableWindow(FALSE);
    GetDlgItem(kLayer)->EnableWindow(TRUE);
  } else {
    m_searchKind = 0;
    GetDlgItem(kSeason)->EnableWindow(TRUE);
    GetDlgItem(kLayer)->EnableWindow(TRUE);
  }
}

void CFileSearchDlg::OnBrowse() {
  const CString title = AfxLoadText(81313);
  char display[MAX_PATH] = {};
  BROWSEINFO info;
  info.hwndOwner = m_hWnd;
  info.pszDisplayName = display;
  info.lpszTitle = title;
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
  LPITEMIDLIST chosen = SHBrowseForFolder(&info);
  if (chosen == nullptr) return;
  char path[MAX_PATH] = {};
  if (SHGetPathFromIDList(chosen, path) && path[0] != '\0') {
    m_folder = path;
    SetDlgItemText(kFolder, m_folder);
  }
  CoTaskMemFree(chosen);
}

// Looked up afresh at each use, since the list window can disappear while the walk pumps messages.
// Null means there is nowhere to put results.
CListCtrl* CFileSearchDlg::FileList() const {
  CListCtrl* list = m_fileList ? m_fileList() : nullptr;
  return list != nullptr && list->m_hWnd != nullptr ? list : nullptr;
}

// `c` is written only when both dates are good. The first day starts at the remembered time of
// day, the last is parsed at midnight and then extended.
bool CFileSearchDlg::ReadDates(FileSearchCriteria* c) {
  CString from, to;
  GetDlgItemText(kFrom, from);
  GetDlgItemText(kTo, to);
  std::time_t first = 0, last = 0;
  const bool fromOk = ParseDate(from.Trim(), m_fromSecondOfDay, &first);
  const bool toOk = ParseDate(to.Trim(), 0, &last);
  if (!fromOk || !toOk) {
    CString text;
    // Quotes the offending text; when both are bad, the first date is the one shown.
    text.Format("%s %s", AfxLoadText(kTextBadDate).GetString(), (fromOk ? to : from).GetString());
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    return false;
  }
  // Up to 00:00:00 of the day after the last day, that moment included.
  std::tm next{};
  // Day 32 is fine here, as mktime turns January 32 into February 1. Stepping the calendar day
  // rather than adding 86400 seconds still lands on midnight when the clocks change.
  localtime_r(&last, &next);
  next.tm_mday += 1;
  next.tm_hour = next.tm_min = next.tm_sec = 0;
  next.tm_isdst = -1;
  c->from = first;
  c->to = std::mktime(&next);
  return true;
}

void CFileSearchDlg::OnStart() {
  // One walk at a time: a Start during a stopped walk's last folders waits for it.
  if (m_walking) return;
  // Clears a stop left from the previous walk, which would otherwise end this one at its first
  // folder.
  g_searchStop = 0;
  CListCtrl* list = FileList();
  if (list == nullptr) return;
  FileSearchCriteria c;
  if (!ReadDates(&c)) return;
  GetDlgItem(kStart)->EnableWindow(FALSE);
  GetDlgItem(kStop)->EnableWindow(TRUE);
  CString text;
  GetDlgItemText(kFolder, m_folder);
  c.folder = m_folder.GetString();
  const int boxes[6] = {kName, kStyle, kAuthor, kSort, kNote, kLayer};
  // Must stay in step with `boxes`. The texts are lowered here because Contains lowers only the
  // file's side.
  std::string* fields[6] = {&c.name, &c.style, &c.author, &c.sort, &c.note, &c.layer};
  for (int i = 0; i < 6; ++i) {
    GetDlgItemText(boxes[i], text);
    *fields[i] = LowerAscii(text.GetString());
  }
  // A disabled box has no effect.
  if (m_searchKind == 1) c.layer.clear();
  GetDlgItemText(kSeason, text);
  c.season = -1;
  // Matches the shown text against the four season texts; the any-season entry matches none and
  // leaves -1. For markers alone the loop does not run, so a choice left in the disabled box is
  // ignored.
  for (int s = 0; s < 4 && m_searchKind != 2; ++s)
    if (text == AfxLoadText(kFirstSeasonText + s)) {
      c.season = s;
      break;
    }
  c.kind = m_searchKind;
  list->DeleteAllItems();
  // Set before the walk because the message loop inside it can call OnStart or OnCancel again.
  m_walking = true;
  SearchFiles(
      c,
      [this] {
        if (FileList() == nullptr) return false;
        MSG msg;
        // The queue is emptied once per folder, so a Stop click takes effect at the next folder
        // entered and not in the middle of one.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
          TranslateMessage(&msg);
          DispatchMessage(&msg);
        }
        return g_searchStop == 0;
      },
      [this](const FileSearchRow& row) {
        // The list may have closed since the folder was entered; the row is then dropped.
        CListCtrl* view = FileList();
        if (view == nullptr) return;
        const int at = view->InsertItem(view->GetItemCount(), row.columns[0].c_str());
        for (int col = 1; col < 8; ++col) view->SetItemText(at, col, row.columns[col].c_str());
      });
  m_walking = false;
  // A message handled during the walk may have destroyed the window, and then no control may be
  // touched.
  if (m_hWnd == nullptr) return;
  GetDlgItem(kStart)->EnableWindow(TRUE);
  GetDlgItem(kStop)->EnableWindow(FALSE);
  // Carries out the close that OnCancel put off, going straight to the base class.
  if (m_closeAfterWalk) {
    m_closeAfterWalk = false;
    CDialog::OnCancel();
  }
}

// Only raises the flag; the walk ends later, and until then m_walking turns a new Start away.
void CFileSearchDlg::OnStop() {
  g_searchStop = 1;
  GetDlgItem(kStart)->EnableWindow(TRUE);
  GetDlgItem(kStop)->EnableWindow(FALSE);
}

// Ending the dialog at once would pull it away beneath the OnStart call still running further up
// the stack.
void CFileSearchDlg::OnCancel() {
  // Closing during a walk takes effect when the walk has returned.
  if (m_walking) {
    m_closeAfterWalk = true;
    g_searchStop = 1;
    return;
  }
  CDialog::OnCancel();
}

// Returns when the dialog closes. A null folder opens it with an empty folder box; `fileList` is
// kept as a function so that the list can be asked for again during a walk.
void RunFileSearch(CWnd* parent, const char* folder, std::function<CListCtrl*()> fileList) {
  CFileSearchDlg dialog(parent);
  dialog.m_folder = folder != nullptr ? folder : "";
  dialog.m_fileList = std::move(fileList);
  dialog.DoModal();
}
