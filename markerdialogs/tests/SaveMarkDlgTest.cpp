// The marker save dialog: where it starts and what it shows, the design record of a
// confirmed name, and the index entries written after the save (one per style, the
// file's earlier entries replaced, the name ending as the saved file's does).
#include "markerdialogs/SaveMarkDlg.h"

#include <gtest/gtest.h>

#include "markerdialogs/tests/MarkerDialogKit.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Folders.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "markerviews/MarkerGlobals.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "shell/FileDialogLayout.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ScopedProgramFolder.h"

using uitest::DialogScript;

namespace {

using markerdialogs_test::MarkerDialogTest;

// Works on the global marker file, which is filled with the sample again for each test, so a test
// may change or reset it freely.
class SaveMarkDlgTest : public MarkerDialogTest {
 protected:
  void SetUp() override {
    MarkerDialogTest::SetUp();
    BuildSampleMarker(g_markerFile);
  }
  // Reads the index from disk each time and copies the records out, because the database object
  // ends with this call. A file that cannot be loaded gives an empty list.
  std::vector<StyleInfoRecord> Index() {
    CInfoDB db;
    std::vector<StyleInfoRecord> out;
    if (db.LoadFrom((folder / "InfoDB.dat").c_str()))
      for (int i = 0; i < db.GetCount(); ++i) out.push_back(*db.GetAt(i));
    return out;
  }
};

// The ending is added only where the name lacks it in any case, and one already there keeps its
// spelling. "pxm" without a dot is a plain name and becomes "pxm.Pxm"; an empty name gives just
// the ending.
TEST_F(SaveMarkDlgTest, SavedNamesEndInPxmWhateverTheCase) {
  const struct {
    const char* typed;
    const char* saved;
  } rows[] = {{"abc", "abc.Pxm"}, {"abc.PXM", "abc.PXM"}, {"a/b.pXm", "a/b.pXm"}, {"pxm", "pxm.Pxm"}, {"", ".Pxm"}};
  for (const auto& row : rows) EXPECT_STREQ(MarkerFileName(row.typed).GetString(), row.saved) << row.typed;
}

TEST_F(SaveMarkDlgTest, TwoStylesGiveTwoEntriesAndTheFilesEarlierEntriesGo) {
  // Layer 1 in use at 0.8, layer 2 in use at 0, layer 3 not in use at 0.5.
  g_markerFile.GetLayer(0)->Beds().SetUtilization(0.8f);
  g_markerFile.GetLayer(1)->SetInUse(1);
  g_markerFile.GetLayer(1)->Beds().SetUtilization(0.0f);
  g_markerFile.GetLayer(2)->SetInUse(0);
  g_markerFile.GetLayer(2)->Beds().SetUtilization(0.5f);
  // Longer than the style field of an entry, which holds 31 characters and a closing zero, so the
  // name must be cut.
  g_markerFile.GetStyle(1)->SetStyleName(std::string(40, 'L').c_str());
  const std::string path = folder / "Data/abc";
  {
    // An entry of another file and one of this file from an earlier save.
    StyleInfoRecord other, earlier;
    ASSERT_TRUE(SetRecordPath(&other, (folder / "Data/other.Pxm").c_str()));
    // The earlier entry ends in ".pxm" and the new ones in ".Pxm", so it is replaced only if the
    // paths are compared without case.
    ASSERT_TRUE(SetRecordPath(&earlier, (path + ".pxm").c_str()));
    std::strcpy(earlier.author, "Old");
    CInfoDB db;
    db.AddRecord(other);
    db.AddRecord(earlier);
    ASSERT_TRUE(db.SaveTo((folder / "InfoDB.dat").c_str()));
  }
  std::vector<StyleInfoRecord> entries;
  ASSERT_TRUE(BuildMarkerIndexEntries(g_markerFile, "Ann", "Coats", "Winter", path.c_str(), &entries));
  ASSERT_TRUE(ReplaceIndexEntries(entries));
  // Saved twice: still one entry per style.
  ASSERT_TRUE(ReplaceIndexEntries(entries));
  const std::vector<StyleInfoRecord> index = Index();
  // One entry of the other file, which stays in front, and one for each of the two styles. The
  // earlier entry and those of the first replacement are gone.
  ASSERT_EQ(index.size(), 3u);
  EXPECT_EQ(std::string(index[0].path), folder / "Data/other.Pxm");
  const char* names[2] = {"Shirt01", nullptr};
  const std::string cut(31, 'L');
  names[1] = cut.c_str();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const StyleInfoRecord& r = index[static_cast<size_t>(i) + 1];
    EXPECT_STREQ(r.style, names[i]);
    EXPECT_EQ(r.style[31], 0);
    EXPECT_STREQ(r.author, "Ann");
    EXPECT_STREQ(r.sort, "Coats");
    EXPECT_STREQ(r.note, "Winter");
    EXPECT_EQ(r.season, -1);
    EXPECT_EQ(std::string(r.path), path + ".Pxm");
    CString denim;
    g_markerFile.GetLayer(0)->GetName(denim);
    EXPECT_STREQ(r.itemName[0], denim.GetString());
    EXPECT_EQ(r.itemValue[0], 0.8f);
    // Layer 1 is in use but has no utilization, and layer 2 has one but is not in use. Either is
    // enough to leave the entry's place empty.
    for (int layer : {1, 2}) {
      EXPECT_EQ(r.itemName[layer][0], 0) << layer;
      EXPECT_EQ(r.itemValue[layer], 0.0f) << layer;
    }
  }
  // A marker without styles leaves the index alone.
  g_markerFile.Reset();
  // `entries` still holds two records from above, so the builder has to empty the list even when
  // there is nothing to add.
  ASSERT_TRUE(BuildMarkerIndexEntries(g_markerFile, "Ann", "", "", path.c_str(), &entries));
  EXPECT_TRUE(entries.empty());
  EXPECT_TRUE(ReplaceIndexEntries(entries));
  EXPECT_EQ(Index().size(), 3u);
}

TEST_F(SaveMarkDlgTest, StartsWithTheDesignInformationAndKeepsTheConfirmedRecord) {
  // A remembered folder that is gone: the Data folder.
  WritePrivateProfileString("LastOpened", "PxmFile", (folder / "Gone").c_str(), ProgramMainIni());
  // The dialog takes its starting author and sort from these settings; nothing is set for the
  // note, which must therefore open empty.
  WritePrivateProfileString("DesignInfo", "Author", "Ann", ProgramAttributeIni());
  WritePrivateProfileString("DesignInfo", "Sort", "Coats", ProgramAttributeIni());
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0. Month and day have no leading zeros, so the fifth
  // of March ends in "-3-5".
  const std::string today = std::to_string(local.tm_year + 1900) + "-" + std::to_string(local.tm_mon + 1) + "-" +
                            std::to_string(local.tm_mday);
  DialogScript script;
  bool openAfterMissingShortcut = false;
  CString folderShown;
  script.Then([&](HWND dlg) {
    EXPECT_EQ(uitest::Text(dlg, CSaveMarkDlg::kAuthor), "Ann");
    EXPECT_EQ(uitest::Text(dlg, CSaveMarkDlg::kSort), "Coats");
    EXPECT_EQ(uitest::Text(dlg, CSaveMarkDlg::kNote), "");
    EXPECT_EQ(uitest::Text(dlg, CSaveMarkDlg::kDate), CString(today.c_str()));
    EXPECT_NE(GetDlgItem(dlg, 1119), nullptr);
    folderShown = uitest::Text(dlg, kIdFileFolder);
    // A shortcut to a folder that is gone does nothing.
    const std::string gone = folder / "Gone";
    SendMessage(dlg, kMsgPathBarOpen, 0, reinterpret_cast<LPARAM>(gone.c_str()));
    // The folder shown before the message is the measure: the dialog must still be open and still
    // show it.
    openAfterMissingShortcut = IsWindow(dlg) && uitest::Text(dlg, kIdFileFolder) == folderShown;
    // One to a folder that is there: the dialog goes to it and the name box is empty.
    const std::string coats = folder / "Data/Coats";
    // The folder has to exist before the message, or the shortcut would be ignored like the one
    // above.
    std::filesystem::create_directories(coats);
    SendMessage(dlg, kMsgPathBarOpen, 0, reinterpret_cast<LPARAM>(coats.c_str()));
    EXPECT_EQ(uitest::Text(dlg, kIdFileFolder), CString(coats.c_str()));
    EXPECT_EQ(uitest::Text(dlg, kIdFileName), "");
    SetWindowText(GetDlgItem(dlg, CSaveMarkDlg::kNote), "Winter");
    SetWindowText(GetDlgItem(dlg, kIdFileName), "abc");
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  CSaveMarkDlg dlg;
  // The starting folder is settled in the constructor, before the dialog opens, so the settings
  // had to be written first.
  EXPECT_STREQ(dlg.GetInitialFolder(), g_folders.Path(CDataFolders::kData));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(openAfterMissingShortcut);
  EXPECT_EQ(folderShown, CString(g_folders.Path(CDataFolders::kData)));
  // The design record is a block of bytes with zero-terminated texts at fixed offsets.
  const unsigned char* design = dlg.GetDesignInfo();
  EXPECT_STREQ(reinterpret_cast<const char*>(design + CSaveMarkDlg::kAuthorAt), "Ann");
  EXPECT_STREQ(reinterpret_cast<const char*>(design + CSaveMarkDlg::kSortAt), "Coats");
  EXPECT_STREQ(reinterpret_cast<const char*>(design + CSaveMarkDlg::kNoteAt), "Winter");
  // The path joins the folder reached by the shortcut and the typed name, still without an ending.
  // The index entries get ".Pxm" when they are built.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(design + CSaveMarkDlg::kPathAt)),
            std::string(g_folders.Path(CDataFolders::kData)) + "/Coats/abc");
  // Nothing in the index until the caller has saved.
  EXPECT_TRUE(Index().empty());
  // Needs the dialog object after it has closed, because author, sort, note and path come from its
  // confirmed record. The sample marker has two styles and so gives two entries.
  ASSERT_TRUE(dlg.AddToFolderIndex(g_markerFile));
  const std::vector<StyleInfoRecord> index = Index();
  ASSERT_EQ(index.size(), 2u);
  EXPECT_EQ(std::string(index[0].path), std::string(g_folders.Path(CDataFolders::kData)) + "/Coats/abc.Pxm");
  EXPECT_STREQ(index[1].note, "Winter");
}

TEST_F(SaveMarkDlgTest, CancelConfirmsNothing) {
  DialogScript script;
  script.Then([&](HWND dlg) { uitest::Click(GetDlgItem(dlg, IDCANCEL)); });
  CSaveMarkDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_FALSE(dlg.IsConfirmed());
  // Without a confirmed record the call returns false and writes no entry, so a caller can tell it
  // from a marker that merely has no styles.
  EXPECT_FALSE(dlg.AddToFolderIndex(g_markerFile));
  EXPECT_TRUE(Index().empty());
}

}  // namespace
