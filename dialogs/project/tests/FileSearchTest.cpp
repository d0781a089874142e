// The file search over a fixture folder: which names are pattern and marker files,
// what each criterion finds, the date range at its edges, Stop, and the dialog's
// buttons and boxes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "dialogs/files/QuietRead.h"
#include "dialogs/project/FileSearch.h"
#include "dialogs/project/tests/ProjectTestKit.h"
#include "formula/ParametricPattern.h"
#include "marker/MarkerFile.h"
#include "platform/tests/TempFolder.h"
#include "testkit/MarkerSamples.h"

namespace {

using namespace projecttest;

// Loads the stock Bodice.pac, overwrites five design fields and saves the result at the given
// path, so the files made here differ only in those fields. Text longer than its field is cut to
// fit and still terminated, since snprintf gets the field's size. A failed ASSERT leaves only this
// helper; the caller carries on.
void WritePattern(const std::string& path, const char* style, const char* author, int season, const char* sort,
                  const char* note) {
  CParametricPattern pattern;
  ASSERT_TRUE(ReadPatternQuietly((std::string(VK_TEST_PROGRAM_DIR) + "/Data/Bodice.pac").c_str(), &pattern, false));
  PatternDesignInfo& info = pattern.GetDesignInfo();
  std::snprintf(info.m_styleName, sizeof info.m_styleName, "%s", style);
  std::snprintf(info.m_author, sizeof info.m_author, "%s", author);
  info.m_season = static_cast<int16_t>(season);
  std::snprintf(info.m_sort, sizeof info.m_sort, "%s", sort);
  std::snprintf(info.m_note, sizeof info.m_note, "%s", note);
  // The folders must exist before the save. The marker in SetUp also relies on this: it goes into
  // sub, which is made here when sub/deep/b.pac is written.
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_EQ(pattern.SaveFile(path.c_str()), 0);
}

// Takes the month as 1 to 12 and the year in full, while std::tm counts months from 0 and years
// from 1900: 2026, 3 becomes 126, 2.
std::time_t LocalTime(int y, int m, int d, int hh, int mm, int ss) {
  std::tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = m - 1;
  t.tm_mday = d;
  t.tm_hour = hh;
  t.tm_min = mm;
  t.tm_sec = ss;
  // A negative value lets mktime work out whether summer time applies on that date; a fixed 0
  // would move summer dates by an hour.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// Sets the access and the modification time to the same whole second. The zero nanoseconds matter
// to the date range test, where one second decides between found and not found.
void SetWritten(const std::string& path, std::time_t t) {
  struct timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class FileSearchTest : public ProjectTest {
 protected:
  // The base SetUp comes first, as it prepares the display, the texts and the message box hook
  // that the dialog test uses. The files after it are one set for all tests here, so adding one
  // changes the expected lists below.
  void SetUp() override {
    ProjectTest::SetUp();
    root = tree.Path();
    WritePattern(root + "/Coat.spring.PAC", "Coat", "Lin", 0, "Outer", "wool");
    WritePattern(root + "/sub/deep/b.pac", "Shirt", "Mo", 2, "Tops", "cotton");
    // Carries the same style, author and category as the coat, so a walk that entered the hidden
    // folder would show up in the style row as well as in the row without criteria.
    WritePattern(root + "/.hidden/h.pac", "Coat", "Lin", 0, "Outer", "wool");
    WritePattern(root + "/x.bakpac", "Spare", "Lin", 1, "", "");
    CMarkerFile marker;
    BuildSampleMarker(marker);
    ASSERT_EQ(marker.SaveFile((root + "/sub/order.pxm").c_str()), 0);
    Put(root + "/c.txt", "not searched");
    // The name passes as a pattern file but the content does not load, so this file must be
    // dropped when it is read and not by its extension.
    Put(root + "/broken.pac", "not a pattern");
    ASSERT_EQ(symlink(root.c_str(), (root + "/sub/loop").c_str()), 0);  // a walk into it would never end
  }
  // The widest criteria: from the epoch to an hour past now, which leaves room for files written a
  // moment ago. The other fields keep their defaults, and tests narrow one at a time.
  FileSearchCriteria All() const {
    FileSearchCriteria c;
    c.folder = root;
    c.from = 0;
    c.to = std::time(nullptr) + 3600;
    return c;
  }
  // Runs the search without stopping it and reduces each full path in column 7 to the part below
  // root, so root + "/sub/order.pxm" becomes "sub/order.pxm". The names are sorted because a
  // folder is listed in no fixed order; sorting by bytes puts "Coat" before "sub", and expected
  // lists must follow that.
  std::vector<std::string> Found(const FileSearchCriteria& c) const {
    std::vector<std::string> names;
    SearchFiles(c, [] { return true; }, [&](const FileSearchRow& row) {
      names.push_back(row.columns[7].substr(root.size() + 1));
    });
    std::sort(names.begin(), names.end());
    return names;
  }
  TempFolder tree;
  std::string root;
};

}  // namespace

TEST(SearchKindTest, TheLastThreeLettersOfTheExtensionDecide) {
  struct Row {
    const char* name;
    int kind;
  };
  // Kind 1 is a pattern, 2 a marker, 0 neither. "x.bakpac" counts because its extension ends in
  // pac, "pac" fails for want of a dot, and "a.pac.txt" is judged by what follows its last dot.
  const Row rows[] = {{"Coat.spring.PAC", 1}, {"x.bakpac", 1}, {".pac", 1}, {"order.PxM", 2},
                      {"c.txt", 0},           {"pac", 0},      {"a.pa", 0}, {"a.pac.txt", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SearchKindOf(row.name), row.kind);
  }
}

TEST_F(FileSearchTest, EachCriterionFindsItsFilesWithoutRegardToCase) {
  using Names = std::vector<std::string>;
  struct Row {
    const char* what;
    std::function<void(FileSearchCriteria&)> set;
    Names found;
  };
  // The search texts are in lower case while the stored values are mixed. The name is compared
  // only up to its first dot, so "spring" misses Coat.spring.PAC. The layer is the counterpart of
  // the season: it sorts out markers, and patterns pass it, which is why "silk" still finds three
  // files.
  const Row rows[] = {
      // Nothing asked: every pattern and marker file below, not the hidden folder's,
      // not the damaged one, and not twice through the link.
      {"all", [](FileSearchCriteria&) {}, Names{"Coat.spring.PAC", "sub/deep/b.pac", "sub/order.pxm", "x.bakpac"}},
      {"name part", [](FileSearchCriteria& c) { c.name = "coa"; }, Names{"Coat.spring.PAC"}},
      {"name past the first dot", [](FileSearchCriteria& c) { c.name = "spring"; }, Names{}},
      {"style", [](FileSearchCriteria& c) { c.style = LowerAscii("COAT"); }, Names{"Coat.spring.PAC"}},
      {"marker style names", [](FileSearchCriteria& c) { c.style = "skirt0"; }, Names{"sub/order.pxm"}},
      {"author", [](FileSearchCriteria& c) { c.author = "spring order"; }, Names{"sub/order.pxm"}},
      {"category", [](FileSearchCriteria& c) { c.sort = "tops"; }, Names{"sub/deep/b.pac"}},
      {"note", [](FileSearchCriteria& c) { c.note = "checked"; }, Names{"sub/order.pxm"}},
      {"layer", [](FileSearchCriteria& c) { c.layer = "denim"; }, Names{"Coat.spring.PAC", "sub/deep/b.pac", "sub/order.pxm", "x.bakpac"}},
      {"layer no marker has", [](FileSearchCriteria& c) { c.layer = "silk"; }, Names{"Coat.spring.PAC", "sub/deep/b.pac", "x.bakpac"}},
      // The season holds for pattern files only; markers pass it.
      {"season", [](FileSearchCriteria& c) { c.season = 2; }, Names{"sub/deep/b.pac", "sub/order.pxm"}},
      {"patterns only", [](FileSearchCriteria& c) { c.kind = 1; }, Names{"Coat.spring.PAC", "sub/deep/b.pac", "x.bakpac"}},
      {"markers only", [](FileSearchCriteria& c) { c.kind = 2; }, Names{"sub/order.pxm"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Fresh criteria for each row, so that one row's setting cannot narrow the next.
    FileSearchCriteria c = All();
    row.set(c);
    EXPECT_EQ(Found(c), row.found);
  }
}

TEST_F(FileSearchTest, RowsHoldThePatternsInformationAndTheMarkersSummary) {
  std::vector<FileSearchRow> rows;
  SearchFiles(All(), [] { return true; }, [&](const FileSearchRow& row) { rows.push_back(row); });
  std::map<std::string, FileSearchRow> byName;
  // Column 0 is the bare file name, which works as a key only while no two found files in the
  // fixture share one.
  for (const FileSearchRow& r : rows) byName[r.columns[0]] = r;
  const FileSearchRow& b = byName["b.pac"];
  EXPECT_EQ(b.columns[1], "Shirt");
  EXPECT_EQ(b.columns[2], "Mo");
  // The season column shows the text for season 2, not the number stored in the file.
  EXPECT_EQ(b.columns[3], std::string(Text(30)));
  EXPECT_EQ(b.columns[4], "Tops");
  EXPECT_EQ(b.columns[5], "cotton");
  EXPECT_EQ(b.columns[7], root + "/sub/deep/b.pac");
  const FileSearchRow& m = byName["order.pxm"];
  EXPECT_EQ(m.columns[1], "");
  EXPECT_EQ(m.columns[2], "Spring order 17");
  EXPECT_EQ(m.columns[3], "");
  EXPECT_EQ(m.columns[4], "Cutting room 3");
  EXPECT_EQ(m.columns[5], "Checked");
  SetWritten(root + "/Coat.spring.PAC", LocalTime(2026, 3, 7, 9, 5, 0));
  FileSearchRow coat;
  ASSERT_TRUE(TestSearchFile(root, "Coat.spring.PAC", All(), &coat));
  // Date and time parts are written without leading zeros, so 09:05:00 reads 9:5:0.
  EXPECT_EQ(coat.columns[6], "2026-3-7 9:5:0");
}

// Both ends belong to the range: a file written exactly at from or at to is found, and one a
// second outside either is not.
TEST_F(FileSearchTest, TheDateRangeEndsWithTheMidnightAfterItsLastDay) {
  FileSearchCriteria c = All();
  c.from = LocalTime(2026, 3, 1, 10, 0, 0);  // the first day at the time of day the dialog held
  c.to = LocalTime(2026, 3, 11, 0, 0, 0);    // last day 10 March
  const std::string path = root + "/Coat.spring.PAC";
  struct Row {
    const char* what;
    std::time_t written;
    bool found;
  };
  const Row rows[] = {
      {"23:59 on the last day", LocalTime(2026, 3, 10, 23, 59, 0), true},
      {"midnight after it", LocalTime(2026, 3, 11, 0, 0, 0), true},
      {"00:00:01 of the next day", LocalTime(2026, 3, 11, 0, 0, 1), false},
      {"first day, before its time of day", LocalTime(2026, 3, 1, 9, 59, 59), false},
      {"first day at its time of day", LocalTime(2026, 3, 1, 10, 0, 0), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SetWritten(path, row.written);
    FileSearchRow out;
    EXPECT_EQ(TestSearchFile(root, "Coat.spring.PAC", c, &out), row.found);
  }
}

TEST_F(FileSearchTest, StopLeavesTheFoldersNotYetEnteredUnsearched) {
  int entered = 0;
  std::vector<std::string> names;
  // The first call compares 1 with 1 and lets the walk go on; the second compares 2 with 1 and
  // stops it. Both top files are still expected whatever the listing order, so the question has to
  // be asked per folder and not per file.
  SearchFiles(All(), [&] { return ++entered == 1; },  // Stop pressed while the top folder is listed
              [&](const FileSearchRow& row) { names.push_back(row.columns[0]); });
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Coat.spring.PAC", "x.bakpac"}));
}

TEST_F(FileSearchTest, TheDialogFillsTheListAndItsBoxesFollowTheKinds) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 300), nullptr, 0));
  CListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 600, 300), &owner, 1177));
  for (int i = 0; i < 8; ++i) list.InsertColumn(i, "c", LVCFMT_LEFT, 60);
  // This row lets the count tell two cases apart: it must survive a Start without a file view and
  // be gone after a real search.
  list.InsertItem(0, "an earlier search's row");
  bool viewThere = false;
  CFileSearchDlg dialog;
  dialog.m_folder = root.c_str();
  // Reads viewThere at the time of each call, so the script can make the view appear while the
  // dialog is open.
  dialog.m_fileList = [&]() { return viewThere ? &list : nullptr; };
  uitest::DialogScript script;
  // Queued before DoModal, because the steps have to run inside its modal loop.
  script.Then([&](HWND dlg) {
    EXPECT_EQ(uitest::Text(dlg, CFileSearchDlg::kFolder), CString(root.c_str()));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, CFileSearchDlg::kStart)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, CFileSearchDlg::kStop)));
    // No file view: Start does nothing.
    uitest::Click(GetDlgItem(dlg, CFileSearchDlg::kStart));
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, CFileSearchDlg::kStart)));
    viewThere = true;
    // Only marker files: the season box is off; only pattern files: the layer box.
    uitest::Click(GetDlgItem(dlg, CFileSearchDlg::kMarkers));
    // The two boxes toggle: markers alone give 2, adding patterns gives 0 for both, and clicking
    // markers again leaves patterns alone, 1.
    EXPECT_EQ(dialog.m_searchKind, 2);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, CFileSearchDlg::kSeason)));
    uitest::Click(GetDlgItem(dlg, CFileSearchDlg::kPatterns));
    EXPECT_EQ(dialog.m_searchKind, 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, CFileSearchDlg::kSeason)));
    uitest::Click(GetDlgItem(dlg, CFileSearchDlg::kMarkers));
    EXPECT_EQ(dialog.m_searchKind, 1);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, CFileSearchDlg::kLayer)));
    // The season typed by hand as the text of season 2 selects it.
    SetDlgItemText(dlg, CFileSearchDlg::kSeason, Text(30));
    uitest::Click(GetDlgItem(dlg, CFileSearchDlg::kStart));
    // The one row is no longer the earlier one. The marker would pass the season, so it is the
    // patterns-only choice still in force that keeps it out.
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), "b.pac");
    // The search has finished by the time the click returns, so the buttons are back in their idle
    // state.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dlg, CFileSearchDlg::kStart)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, CFileSearchDlg::kStop)));
    // A date that is no date is said, and the list stays.
    SetDlgItemText(dlg, CFileSearchDlg::kTo, "2026-2-30");
    // The answer is queued first because the message box opens and closes within the click.
    MessageBoxHook::PushAnswer(IDOK);
    uitest::Click(GetDlgItem(dlg, CFileSearchDlg::kStart));
    // Position 0 means the message begins with this text; more may follow it.
    EXPECT_EQ(MessageBoxHook::LastText().Find(Text(32819)), 0);
    EXPECT_EQ(list.GetItemCount(), 1);
    uitest::Press(VK_ESCAPE);
  });
  dialog.DoModal();
  // Catches a dialog that closed before the script had run.
  EXPECT_TRUE(script.Done());
}
