// The style file replace dialog, headless: the added row's style entries, the style
// index taken when a file is confirmed, and the folder it starts in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Folders.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerStyle.h"
#include "markerdialogs/PexaModFileDlg.h"
#include "markerdialogs/tests/DialogTestKit.h"
#include "markerviews/MarkerText.h"
#include "platform/sys/Profile.h"
#include "shell/FileDialogLayout.h"

using uitest::DialogScript;

namespace {

// Drives the real modal dialog from a queued script instead of a user. Each test builds a dialog
// on the fixture's marker file, which holds three styles, and hands it to Run, which queues the
// steps and only then enters DoModal, so they execute while the dialog is open. Run reports
// through its out parameters what the list held and which folder was shown; the style index is
// read from the dialog object after it has closed.
class PexaModFileTest : public MarkerDialogTest {
 protected:
  void SetUp() override {
    MarkerDialogTest::SetUp();
    for (const char* path : {"C:\\one\\A12.pac", "/two/B.v2.pac", "C.pac"}) {
      auto style = std::make_unique<CMarkerStyle>();
      // The count is read before AddStyle, so the numbers run 1, 2, 3 beside the zero-based places
      // 0, 1, 2.
      style->SetStyleNumber(file.GetStyleCount() + 1);
      style->SetFilePath(path);
      file.AddStyle(std::move(style));
    }
    ASSERT_TRUE(folder.Write("Data/New.pac", "pattern"));
    ASSERT_TRUE(folder.Write("Other/Old.pac", "pattern"));
  }
  // Runs the dialog: `choose` the style entry (-1 leaves it), then confirms New.pac of
  // the folder shown. What the list held and the folder shown come back.
  INT_PTR Run(CPexaModFileDlg& d, int choose, std::vector<std::string>* entries, std::string* shown) {
    DialogScript script;
    script.Then([&](HWND dlg) {
      HWND list = GetDlgItem(dlg, CPexaModFileDlg::kStyleList);
      const int n = int(::SendMessage(list, CB_GETCOUNT, 0, 0));
      for (int i = 0; i < n; ++i) {
        char text[256] = {};
        ::SendMessage(list, CB_GETLBTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
        entries->push_back(text);
      }
      EXPECT_EQ(::SendMessage(list, CB_GETCURSEL, 0, 0), 0);
      // One row below the type row, label left of the list, list under the type list.
      const CRect type = ControlRect(&d, kIdFileType), row = ControlRect(&d, CPexaModFileDlg::kStyleList);
      EXPECT_EQ(row.left, type.left);
      EXPECT_GT(row.top, type.top);
      EXPECT_LT(ControlRect(&d, CPexaModFileDlg::kStyleLabel).right, row.left + 1);
      CRect client;
      ::GetClientRect(dlg, &client);
      EXPECT_LE(row.top + 10, client.bottom);
      // In Win32, CB_SETCURSEL sends the parent no CBN_SELCHANGE, so the choice reaches
      // m_nStyleIndex only if the dialog asks the list itself.
      if (choose >= 0) ::SendMessage(list, CB_SETCURSEL, WPARAM(choose), 0);
      *shown = d.GetFolderPath().GetString();
      SetText(dlg, kIdFileName, "New.pac");
      Click(dlg, IDOK);
    });
    return d.DoModal();
  }
  CMarkerFile file;
};

TEST_F(PexaModFileTest, TheStylesAreListedByNumberAndFileTitleAndTheChoiceIsKept) {
  struct Case {
    int choose;
    int index;
  };
  for (const Case& c : {Case{-1, 0}, Case{2, 2}}) {
    SCOPED_TRACE(c.choose);
    CPexaModFileDlg d(&file);
    std::vector<std::string> entries;
    std::string shown;
    ASSERT_EQ(Run(d, c.choose, &entries, &shown), IDOK);
    const std::string p = MarkerText(962).GetString();
    // The title starts after the last separator of either kind and ends at the first dot:
    // "/two/B.v2.pac" gives B.
    EXPECT_EQ(entries, (std::vector<std::string>{p + "1:A12", p + "2:B", p + "3:C"}));
    EXPECT_EQ(d.m_nStyleIndex, c.index);
    EXPECT_EQ(std::string(d.GetFileName().GetString()), "New.pac");
  }
  // The index is zero-based, so 4 shows as 5; a null style leaves off the colon and the title.
  EXPECT_EQ(CPexaModFileDlg::StyleEntry(4, nullptr), MarkerText(962) + "5");
}

TEST_F(PexaModFileTest, ItStartsInTheRememberedFolderOrElseInTheDataFolder) {
  const std::string data = g_folders.Path(CDataFolders::kData);
  struct Case {
    const char* name;
    std::string remembered;
    std::string expected;
  };
  const Case cases[] = {
      {"an existing folder", folder / "Other", folder / "Other"},
      {"a folder that is gone", folder / "Gone", data},
      {"nothing remembered", "", data},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the key, so the empty string also clears the path left by the case
    // before it.
    WritePrivateProfileString("LastOpened", "PacFile", c.remembered.c_str(), ProgramMainIni());
    CPexaModFileDlg d(&file);
    std::vector<std::string> entries;
    std::string shown;
    // The result goes unchecked because Other holds no New.pac to confirm; only the folder shown
    // matters here.
    Run(d, -1, &entries, &shown);
    auto trimmed = [](std::string s) {
      while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
      return s;
    };
    EXPECT_EQ(trimmed(shown), trimmed(c.expected));
  }
}

}  // namespace
