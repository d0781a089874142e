// The file search: pattern files (".pac") and marker files (".pxm") below a folder
// that meet text criteria on their style information or marker summary, a season and
// a modification-date range, and CFileSearchDlg (dialog 178) that lists them in the
// file view's details list.
#pragma once
#include <ctime>
#include <functional>
#include <string>

#include "platform/gdi/GdiObject.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

// What a search looks for. The six texts are matched as parts of the file's own
// texts without regard to case (an empty text always holds).
struct FileSearchCriteria {
  std::string folder;
  std::string name, style, author, sort, note, layer;
  int season = -1;  // -1 any, else 0 to 3 (pattern files only)
  int kind = 0;     // 0 pattern and marker files, 1 pattern files only, 2 marker files only
  std::time_t from = 0, to = 0;  // the last-write time lies in [from, to]
};

// One listed file: file name, style, author, season, category, note, date, path.
struct FileSearchRow {
  std::string columns[8];
};

// Letters A to Z made small, other bytes kept (GBK texts stay whole).
std::string LowerAscii(std::string text);
// How a file name is searched: 1 pattern file (the last three characters of its
// extension, from its last dot, are "pac" in any case), 2 marker file ("pxm"), 0 other.
int SearchKindOf(const std::string& fileName);
// Whether one file meets the criteria; its row when it does. Files that cannot be read
// or are damaged are not listed.
bool TestSearchFile(const std::string& folder, const std::string& fileName, const FileSearchCriteria& criteria,
                    FileSearchRow* row);
// Walks criteria.folder and every folder below it by absolute path, depth first in
// listing order. `enter` runs before each folder is listed: false leaves that folder
// (and what is below it) unsearched. Folders whose names begin with '.', folders that
// cannot be listed and links to folders are passed over.
void SearchFiles(const FileSearchCriteria& criteria, const std::function<bool()>& enter,
                 const std::function<void(const FileSearchRow&)>& add);

// Set by Stop, read by the walk at each folder.
extern int32_t g_searchStop;

class CFileSearchDlg : public CDialog {
  DECLARE_DYNAMIC(CFileSearchDlg)
 public:
  static constexpr UINT IDD = 178;
  enum : int {
    kFolder = 1008, kName = 1009, kStyle = 1010, kAuthor = 1011, kSort = 1012, kNote = 1013, kLayer = 1014,
    kBrowse = 1117, kSeason = 1113, kFrom = 1119, kTo = 1120, kPatterns = 1126, kMarkers = 1125,
    kStart = 1121, kStop = 1122
  };
  explicit CFileSearchDlg(CWnd* parent = nullptr);

  CString m_folder;         // set by the opener before DoModal
  int32_t m_searchKind = 0;
  // The file view's details list, looked up at every start and every folder; null
  // when the module's frame or view is gone.
  std::function<CListCtrl*()> m_fileList;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnBrowse();
  void OnStart();
  void OnStop();
  void OnKindCheck();
  void OnCancel() override;
  bool Walking() const { return m_walking; }

 private:
  CListCtrl* FileList() const;
  bool ReadDates(FileSearchCriteria* criteria);
  CFont m_font;
  bool m_walking = false;
  bool m_closeAfterWalk = false;
  int m_fromSecondOfDay = 0;  // the first day's time of day, as the dialog opened
  DECLARE_MESSAGE_MAP()
};

// The dialog shown modally on `folder`, listing into the view's details list.
void RunFileSearch(CWnd* parent, const char* folder, std::function<CListCtrl*()> fileList);
