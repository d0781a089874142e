// The import program's file dialogs headless, on the templates and texts of its own
// resource folder: the save dialog's record and defaults, the open dialog's preview
// by extension with the record read back, the favourite folders with this program's
// options, and "$$14607.par" as this program reads it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "base/TextTable.h"
#include "formula/ParametricPattern.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/vekconv/FavoritePathDlg.h"
#include "programs/vekconv/PreviewOpenDlg.h"
#include "programs/vekconv/SaveFileDlg.h"
#include "shell/FavoriteFile.h"
#include "shell/FileDialogLayout.h"
#include "shell/PathView.h"
#include "shell/StyleInfoFields.h"
#include "shell/ProgramTexts.h"
#include "testkit/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

using uitest::Click;
using uitest::DialogScript;

namespace {

std::string Text(HWND dlg, int id) { return uitest::Text(dlg, id).GetString(); }

void TypeInto(HWND dlg, int id, const char* text) {
  HWND edit = GetDlgItem(dlg, id);
  SetWindowText(edit, "");
  Click(edit);
  uitest::Type(text);
}

class ImportDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    g_textTable.Reload();
    AfxSetTextSource(&ImportProgramText);
    AfxSetResourceFolder((std::string(VK_TEST_PROGRAM_DIR) + "/Vekconv").c_str());
    // The program's own table, as its start-up loads it for its own lookups.
    LoadOwnTexts((std::string(VK_TEST_PROGRAM_DIR) + "/Vekconv/vekconvstr.edt").c_str());
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    CommonDialogHook::Reset();
  }
  void TearDown() override {
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(true);
    FreeOwnTexts();
    AfxSetResourceFolder(nullptr);
  }
  std::string Ini(const char* file, const char* section, const char* key) const {
    char value[300] = {};
    GetPrivateProfileString(section, key, "<none>", value, sizeof value, (folder / file).c_str());
    return value;
  }
  // A pattern file of one empty piece and its style information.
  static bool WritePattern(const std::string& path, const StyleInfoRecord& record) {
    CPatternData pattern;
    pattern.GetPieceTable().SetSizeRange(1, 1);
    pattern.GetPieceTable().AddPiece("Front");
    pattern.GetPieceTable().SetCurrentPiece(pattern.GetPieceTable().GetPieceIdAt(1));
    DesignFromStyleInfo(record, &pattern.GetDesignInfo());
    return pattern.SaveFile(path.c_str()) == 0;
  }
  static std::vector<uint8_t> Bytes(const StyleInfoRecord& r) {
    std::vector<uint8_t> out(StyleInfoRecord::kBytes);
    PackStyleInfoRecord(r, out.data());
    return out;
  }
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
};

}  // namespace

TEST_F(ImportDialogsTest, TheSaveDialogKeepsWhatWasTypedCutToItsFieldsAndTheRecordPreviewsBack) {
  const std::string data = g_folders.Path(CDataFolders::kData);
  const std::string style40 = std::string(29, 'S') + "\xC4\xE3" + std::string(9, 'x');  // a GBK pair at 30
  DialogScript script;
  script.Then([&](HWND dlg) {
    EXPECT_EQ(Text(dlg, kIdInfoStyleLabel), "Style");  // the program's own 851
    EXPECT_EQ(Text(dlg, kIdInfoDateLabel), "Date");    // and 27
    EXPECT_EQ(Text(dlg, kIdInfoSeasonLabel), AfxLoadText(26).GetString());
    EXPECT_EQ(SendDlgItemMessage(dlg, kIdInfoSeason, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(SendDlgItemMessage(dlg, kIdInfoSeason, CB_GETCURSEL, 0, 0), 0);  // no defaults: season 0
    EXPECT_FALSE(Text(dlg, kIdInfoDate).empty());
    // The path bar down the left, the record's group right of the file list.
    const CRect bar = ControlRect(CWnd::FromHandle(dlg), kIdPathBar);
    EXPECT_EQ(bar.left, 5);
    EXPECT_EQ(bar.right, 90);
    EXPECT_EQ(ControlRect(CWnd::FromHandle(dlg), vekconv::CSaveFileDlg::kIdGroup).left,
              ControlRect(CWnd::FromHandle(dlg), kIdFileList).right + 10);
    TypeInto(dlg, kIdInfoStyle, style40.c_str());
    TypeInto(dlg, kIdInfoAuthor, "Ann");
    SendDlgItemMessage(dlg, kIdInfoSeason, CB_SETCURSEL, 1, 0);
    TypeInto(dlg, kIdFileName, "Coat01.pac");
    Click(GetDlgItem(dlg, IDOK));
  });
  vekconv::CSaveFileDlg save(FALSE, "pac", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "PAC Files(*.pac)|*.pac||");
  ASSERT_EQ(save.DoModal(), IDOK);
  ASSERT_TRUE(script.Done());
  const StyleInfoRecord stored = *save.GetStyleInfo();
  EXPECT_EQ(std::string(stored.style), std::string(29, 'S'));  // not half of the pair
  EXPECT_STREQ(stored.author, "Ann");
  EXPECT_STREQ(stored.sort, "");
  EXPECT_EQ(stored.season, 1);
  EXPECT_EQ(std::string(stored.path), data + "/Coat01.pac");
  // Empty category and note are written as empty defaults.
  EXPECT_EQ(Ini("Attribute.ini", "DesignInfo", "Sort"), "");
  EXPECT_EQ(Ini("Attribute.ini", "DesignInfo", "Note"), "");
  EXPECT_EQ(Ini("Attribute.ini", "DesignInfo", "Season"), "1");
  EXPECT_EQ(Ini("Main.ini", "LastOpened", "PacFile"), data);

  // Written into the exported pattern and previewed, it is the same record; the
  // season shows as the text of its index and no category or note line is made.
  ASSERT_TRUE(WritePattern(stored.path, stored));
  CPreviewOpenDlg open;
  ASSERT_TRUE(open.ShowPreview(stored.path));
  EXPECT_EQ(Bytes(open.Info()), Bytes(stored));
  const CString info = StyleInfoText(open.Info());
  EXPECT_EQ(info, AfxLoadText(969) + ": Ann\n" + AfxLoadText(80012) + ": " + std::string(29, 'S').c_str() + "\n" +
                      AfxLoadText(26) + ": " + AfxLoadText(29) + "\n");

  // The next save of that document starts from its own record, not the defaults.
  WritePrivateProfileString("DesignInfo", "Author", "Bob", (folder / "Attribute.ini").c_str());
  DialogScript again;
  again.Then([&](HWND dlg) {
    EXPECT_EQ(Text(dlg, kIdInfoAuthor), "Ann");
    EXPECT_EQ(SendDlgItemMessage(dlg, kIdInfoSeason, CB_GETCURSEL, 0, 0), 1);
    Click(GetDlgItem(dlg, IDCANCEL));
  });
  vekconv::CSaveFileDlg second(FALSE, "pac", nullptr, OFN_HIDEREADONLY, "PAC Files(*.pac)|*.pac||");
  second.m_documentPath = stored.path;
  second.SetStyleInfo(stored);
  EXPECT_EQ(second.DoModal(), IDCANCEL);
  EXPECT_EQ(Bytes(*second.GetStyleInfo()), Bytes(stored));  // Cancel keeps the record
}

TEST_F(ImportDialogsTest, TheSeasonLineShowsTheTextOfTheStoredIndex) {
  const struct {
    int16_t season;
    int text;  // 0: no season line
  } rows[] = {{-1, 0}, {0, 28}, {1, 29}, {3, 31}, {4, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.season);
    StyleInfoRecord r;
    r.season = row.season;
    const CString expected = row.text != 0 ? AfxLoadText(26) + ": " + AfxLoadText(row.text) + "\n" : CString();
    EXPECT_EQ(StyleInfoText(r), expected);
  }
}

TEST_F(ImportDialogsTest, ThePreviewPicksItsReaderByTheExtensionInAnyCase) {
  const std::string data = g_folders.Path(CDataFolders::kData);
  StyleInfoRecord record;
  std::strcpy(record.style, "Coat");
  std::strcpy(record.note, "lined");
  record.season = 2;
  ASSERT_TRUE(WritePattern(data + "/UPPER.PAC", record));
  ASSERT_TRUE(folder.Write("Data/notes.txt", "text"));
  ASSERT_TRUE(folder.Write("Data/broken.pac", "not a pattern"));
  CPreviewOpenDlg open;
  EXPECT_TRUE(open.ShowPreview((data + "/UPPER.PAC").c_str()));
  EXPECT_STREQ(open.Info().style, "Coat");
  EXPECT_STREQ(open.Info().note, "lined");
  EXPECT_EQ(open.Info().season, 2);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  // A plot file is read into the pattern and carries no style information.
  ASSERT_TRUE(folder.Write("Data/strokes.HPGL", "IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;"));
  EXPECT_TRUE(open.ShowPreview((data + "/strokes.HPGL").c_str()));
  EXPECT_EQ(open.Info().season, -1);
  EXPECT_EQ(StyleInfoText(open.Info()), "");

  // Nothing to show, each with the record cleared: a folder, a missing file, a
  // damaged pattern, and a kind the dialog does not read (told once).
  const struct {
    std::string path;
    int boxes;
  } rows[] = {{data, 0}, {data + "/gone.pac", 0}, {data + "/broken.pac", 0}, {data + "/notes.txt", 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    MessageBoxHook::Reset();
    EXPECT_FALSE(open.ShowPreview(row.path.c_str()));
    EXPECT_FALSE(open.HasPreview());
    EXPECT_STREQ(open.Info().style, "");
    EXPECT_EQ(StyleInfoText(open.Info()), "");
    EXPECT_EQ(MessageBoxHook::ShownCount(), row.boxes);
    if (row.boxes != 0) EXPECT_EQ(MessageBoxHook::LastText(), "the file format not be supported");
  }
}

TEST_F(ImportDialogsTest, TheOpenDialogPreviewsTheSelectionAndAMissingFavouriteLeavesItWhereItWas) {
  const std::string data = g_folders.Path(CDataFolders::kData);
  StyleInfoRecord record;
  std::strcpy(record.author, "Ann");
  record.season = -1;
  ASSERT_TRUE(WritePattern(data + "/Shirt.pac", record));
  const std::string gone = data + "/Gone";
  std::filesystem::create_directories(gone);
  WritePrivateProfileString("LastOpened", "PacFile", data.c_str(), (folder / "Main.ini").c_str());
  DialogScript script;
  script.Then([&](HWND dlg) {
    CWnd* d = CWnd::FromHandle(dlg);
    EXPECT_EQ(Text(dlg, kIdFileFolder), data);
    const CRect group = ControlRect(d, CPreviewOpenDlg::kIdPreview);
    EXPECT_EQ(group.left, ControlRect(d, kIdFileList).right + 10);
    const CRect info = ControlRect(d, CPreviewOpenDlg::kIdInfo);
    EXPECT_EQ(info.left, group.left + 20);
    EXPECT_EQ(info.top, group.bottom + 10);
    CRect client;
    d->GetClientRect(&client);
    EXPECT_EQ(client.Width(), group.right + 15);
    // Picking the pattern previews it and lists its style information.
    HWND list = GetDlgItem(dlg, kIdFileList);
    const int at = static_cast<int>(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>("Shirt.pac")));
    ASSERT_GE(at, 0);
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kIdFileList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    EXPECT_EQ(Text(dlg, CPreviewOpenDlg::kIdInfo), std::string(AfxLoadText(969).GetString()) + ": Ann\n");
    // A favourite whose folder was deleted: the dialog stays; an existing one goes.
    std::filesystem::remove(gone);
    SendMessage(dlg, kMsgPathBarOpen, 1, reinterpret_cast<LPARAM>(gone.c_str()));
    EXPECT_EQ(Text(dlg, kIdFileFolder), data);
    const std::string dxf = g_folders.Path(CDataFolders::kDxf);
    SendMessage(dlg, kMsgPathBarOpen, 1, reinterpret_cast<LPARAM>(dxf.c_str()));
    EXPECT_EQ(Text(dlg, kIdFileFolder), dxf);
    EXPECT_EQ(Text(dlg, kIdFileName), "");
    Click(GetDlgItem(dlg, IDCANCEL));
  });
  CPreviewOpenDlg open(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "PAC Files(*.pac)|*.pac|All Files(*.*)|*.*||");
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  EXPECT_TRUE(script.Done());
}

namespace {

// A window that records the path bar's open messages.
class Owner : public CWnd {
 public:
  std::vector<std::string> opened;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    if (msg == kMsgPathBarOpen) opened.emplace_back(reinterpret_cast<const char*>(lp));
    return CWnd::WindowProc(msg, wp, lp);
  }
};

class ImportPathViewTest : public ImportDialogsTest {
 protected:
  void SetUp() override {
    ImportDialogsTest::SetUp();
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 600), nullptr, 0));
  }
  void TearDown() override {
    view.reset();
    owner.DestroyWindow();
    ImportDialogsTest::TearDown();
  }
  void MakeView(const SPathViewOptions& options = ImportPathViewOptions()) {
    view = std::make_unique<CPathView>();
    view->m_options = options;
    ASSERT_TRUE(view->Create(&owner, CRect(5, 5, 90, 505), kIdPathBar));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const FavoriteEntry& e : view->Entries()) out.emplace_back(e.name);
    return out;
  }
  static FavoriteEntry Entry(const char* name, const char* path) {
    FavoriteEntry e;
    e.userFlag = 1;
    e.icon = 5;
    std::snprintf(e.name, sizeof e.name, "%s", name);
    std::snprintf(e.path, sizeof e.path, "%s", path);
    return e;
  }
  std::string FavoritesFile() const { return folder / "Par/$$14607.par"; }
  Owner owner;
  std::unique_ptr<CPathView> view;
};

}  // namespace

TEST_F(ImportPathViewTest, WithoutAFileTheDefaultsComeInOrderWhereTheirFoldersExist) {
  std::filesystem::remove_all(g_folders.Path(CDataFolders::kSize));
  MakeView();
  EXPECT_EQ(Names(), (std::vector<std::string>{std::string(ProgramFolderFavorite()), "DXF", "Curve", "Text"}));
  EXPECT_EQ(view->Entries()[0].icon, 0);
  EXPECT_EQ(view->Entries()[1].icon, 2);
  EXPECT_FALSE(folder.Has("Par/$$14607.par"));
  // A project at a drive root is named by its drive.
  EXPECT_EQ(CFavoriteDlg::NameFromPath("C:\\"), "C:");
  // The tip is in this program's face.
  LOGFONT lf{};
  view->List().m_tip.GetTipFont().GetLogFont(&lf);
  EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
  EXPECT_EQ(lf.lfHeight, 15);
}

TEST_F(ImportPathViewTest, TheFileIsKeptByteForByteAndAShortOneReadsWhatIsThere) {
  const char* data = g_folders.Path(CDataFolders::kData);
  const char* text = g_folders.Path(CDataFolders::kText);
  const std::vector<FavoriteEntry> entries = {Entry("Mine", data), Entry("Texts", text), Entry("Gone", "/no/such")};
  ASSERT_TRUE(WriteFavoriteFile(FavoritesFile().c_str(), entries));
  const std::string first = folder.Read("Par/$$14607.par");
  std::vector<FavoriteEntry> read;
  ASSERT_TRUE(ReadFavoriteFile(FavoritesFile().c_str(), &read, FavoriteCount::kWhatIsThere));
  ASSERT_TRUE(WriteFavoriteFile(FavoritesFile().c_str(), read));
  EXPECT_EQ(folder.Read("Par/$$14607.par"), first);

  // The count says 9 and the file ends inside the third record: two are read, and
  // the view drops the one whose folder is gone.
  std::string shortFile = first.substr(0, 4 + 2 * FavoriteEntry::kBytes + 100);
  shortFile[0] = 9;
  ASSERT_TRUE(folder.Write("Par/$$14607.par", shortFile));
  MakeView();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Mine", "Texts"}));
  EXPECT_TRUE(view->LoadError().Ok());
  // Read exactly (the studio's way), the same file is damage.
  EXPECT_FALSE(ReadFavoriteFile(FavoritesFile().c_str(), &read));

  // A negative count is damage: the defaults, with the error kept.
  std::string damaged = first;
  damaged[0] = damaged[1] = damaged[2] = damaged[3] = '\xFF';
  ASSERT_TRUE(folder.Write("Par/$$14607.par", damaged));
  MakeView();
  EXPECT_EQ(Names().front(), "My CAD");
  EXPECT_EQ(view->LoadError().kind, ReadErrorKind::kOutOfRange);
}

TEST_F(ImportPathViewTest, TenFavouritesCanAllBeScrolledToWhereTheStudiosPagerStops) {
  const char* data = g_folders.Path(CDataFolders::kData);
  std::vector<FavoriteEntry> entries;
  for (int i = 0; i < 10; ++i) entries.push_back(Entry(("F" + std::to_string(i)).c_str(), data));
  ASSERT_TRUE(WriteFavoriteFile(FavoritesFile().c_str(), entries));
  const int all = 10 * CListBoxEx::kItemHeight;
  for (bool import : {true, false}) {
    SCOPED_TRACE(import ? "import" : "studio");
    MakeView(import ? ImportPathViewOptions() : SPathViewOptions());
    CRect client;
    view->Pager().GetClientRect(&client);
    ASSERT_LT(client.Height(), all);
    view->Pager().SetPos(100000);
    const int seen = view->Pager().GetPos() + client.Height();
    if (import) EXPECT_EQ(seen, all);
    else EXPECT_EQ(seen, 575);  // the ninth and tenth entries out of reach
  }
}

TEST_F(ImportPathViewTest, ADeletedFavouriteStaysGoneAndAClickBelowTheIconsSendsNothing) {
  const char* data = g_folders.Path(CDataFolders::kData);
  const char* text = g_folders.Path(CDataFolders::kText);
  ASSERT_TRUE(WriteFavoriteFile(FavoritesFile().c_str(), {Entry("Mine", data), Entry("Texts", text)}));
  MakeView();
  // Below the last icon, nothing selected: the dialog hears nothing.
  CListBoxEx& list = view->List();
  list.SetCurSel(-1);
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 3 * CListBoxEx::kItemHeight));
  list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 3 * CListBoxEx::kItemHeight));
  EXPECT_TRUE(owner.opened.empty());
  // On an icon, its entry selected by the pointer resting there, it opens that folder.
  list.SetCurSel(1);
  list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, CListBoxEx::kItemHeight + 20));
  list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(40, CListBoxEx::kItemHeight + 20));
  EXPECT_EQ(owner.opened, std::vector<std::string>{text});

  MessageBoxHook::PushAnswer(IDOK);
  EXPECT_EQ(view->SendMessage(kMsgListAction, CListBoxEx::kCodeDelete, 0), 1);
  MakeView();  // the dialog opened again
  EXPECT_EQ(Names(), std::vector<std::string>{"Texts"});
}

TEST_F(ImportPathViewTest, AnEntryIsAddedInTheProgramsOwnDialog) {
  MakeView();
  const size_t before = view->Entries().size();
  DialogScript script;
  script.Then([&](HWND dlg) {
    EXPECT_EQ(Text(dlg, CFavoriteDlg::kIdBrowse), "Browse");  // the program's own 20006
    EXPECT_EQ(Text(dlg, CFavoriteDlg::kIdNameLabel), AfxLoadText(81802).GetString());
    // This program's template: the name label well right of the group's edge.
    CWnd* d = CWnd::FromHandle(dlg);
    EXPECT_GT(ControlRect(d, CFavoriteDlg::kIdNameLabel).left, 4 * ControlRect(d, CFavoriteDlg::kIdPathGroup).left);
    SetDlgItemText(dlg, CFavoriteDlg::kIdName, "Work");
    SendMessage(dlg, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(view->SendMessage(kMsgListAction, CListBoxEx::kCodeAdd, -1), 1);
  EXPECT_TRUE(script.Done());
  ASSERT_EQ(view->Entries().size(), before + 1);
  EXPECT_STREQ(view->Entries().back().name, "Work");
  std::vector<FavoriteEntry> stored;
  ASSERT_TRUE(ReadFavoriteFile(FavoritesFile().c_str(), &stored, FavoriteCount::kWhatIsThere));
  EXPECT_EQ(stored.size(), before + 1);
}
