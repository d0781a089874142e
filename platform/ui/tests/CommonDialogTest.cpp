// Message boxes and the common dialogs: answered from the headless queue without a
// window, and as real dialogs driven by keys and clicks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sys/MessageBox.h"
#include "platform/tests/TempFolder.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Display.h"
#include "platform/ui/MessageDialog.h"
#include "platform/ui/tests/DialogKit.h"

using namespace uitest;

namespace {

// Puts every test on the headless display with its text table loaded and both answer hooks reset.
// From there a test goes one of two ways. It can push an answer and let the dialog call return it
// without a window, or it can give a DialogScript its steps before the modal call. The steps must
// come first because that call returns only once the dialog has closed. Each box that opens takes
// the next step, so a box raised by a dialog is handled by the step after the dialog's own.
class CommonDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    // The %s takes the full path of the file in question. A number that is not in this table shows
    // as "#" and the number, which the open test relies on for its caption.
    UseTexts({{64120, "%s: the file does not exist."}, {64121, "%s already exists. Replace it?"}});
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    CommonDialogHook::Reset();
  }
  // Drops answers that a test which stopped early left in the queue, so that no later dialog
  // outside this fixture takes them.
  void TearDown() override { CommonDialogHook::Reset(); }
};

TEST_F(CommonDialogTest, MessageBoxButtonsDefaultsAndEscape) {
  struct Row {
    const char* name;
    UINT type;
    UINT key;
    int answer;
  };
  static const Row kRows[] = {
      {"OK by Enter", MB_OK, VK_RETURN, IDOK},
      {"OK alone: Escape answers OK", MB_OK, VK_ESCAPE, IDOK},
      {"OK/Cancel: Escape cancels", MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
      {"Yes/No: Enter on the default Yes", MB_YESNO | MB_ICONQUESTION, VK_RETURN, IDYES},
      {"Yes/No, second default", MB_YESNO | MB_DEFBUTTON2, VK_RETURN, IDNO},
      {"Yes/No/Cancel, third default", MB_YESNOCANCEL | MB_DEFBUTTON3, VK_SPACE, IDCANCEL},
      {"Retry/Cancel: Tab then Enter", MB_RETRYCANCEL | MB_ICONSTOP, VK_TAB, IDCANCEL},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    DialogScript script;
    std::vector<int> buttons;
    // The step may capture row and buttons by reference, since it runs inside the MessageBox call
    // below while both are still alive.
    script.Then([&](HWND box) {
      for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        // The answers have small ids (IDOK is 1, IDNO is 7). The box's text is child 21, so the
        // limit of 20 keeps it out of the list.
        if (GetDlgCtrlID(c) < 20) buttons.push_back(GetDlgCtrlID(c));
      }
      Press(row.key);
      // Tab only moves the focus and leaves the box open. In the Retry/Cancel row it goes from
      // Retry to Cancel, and Enter then answers IDCANCEL.
      if (row.key == VK_TAB) Press(VK_RETURN);
    });
    EXPECT_EQ(MessageBox("Text", "Caption", row.type), row.answer);
    int ids[3], def;
    int n = MessageBoxButtons(row.type, ids, &def);
    EXPECT_EQ(buttons, std::vector<int>(ids, ids + n));  // one button per answer, in order
  }
  // Yes/No has no Cancel: Escape leaves it open until a button is pressed.
  DialogScript script;
  script.Then([](HWND box) {
    Press(VK_ESCAPE);
    EXPECT_TRUE(IsWindow(box));
    Click(GetDlgItem(box, IDNO));
  });
  EXPECT_EQ(MessageBox("Text", "Caption", MB_YESNO), IDNO);
}

TEST_F(CommonDialogTest, HeadlessBoxesAndDialogsAnswerWithoutAWindow) {
  // Nobody drives dialogs: a box gives its default, a common dialog cancels.
  EXPECT_EQ(MessageBox("Sure?", "Q", MB_YESNO | MB_DEFBUTTON2), IDNO);
  CFileDialog open(TRUE);
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  // Queued answers are taken in order, each by its kind of dialog.
  MessageBoxHook::PushAnswer(IDRETRY);
  EXPECT_EQ(MessageBox("Again?", "Q", MB_RETRYCANCEL), IDRETRY);
  CommonDialogHook::PushFiles({"/tmp/a.pxm", "/tmp/b"});
  CFileDialog files(TRUE, "pxm", nullptr, OFN_ALLOWMULTISELECT);
  ASSERT_EQ(files.DoModal(), IDOK);
  // The position is a cursor that GetNextPathName moves on. After the second and last name it is
  // null, which is how a caller's loop knows to stop.
  POSITION pos = files.GetStartPosition();
  EXPECT_EQ(files.GetNextPathName(pos), "/tmp/a.pxm");
  EXPECT_EQ(files.GetNextPathName(pos), "/tmp/b.pxm");  // the default extension
  EXPECT_EQ(pos, nullptr);
  // With several files chosen, the title and folder are those of the first one: "/tmp/a.pxm" gives
  // "a" and "/tmp".
  EXPECT_EQ(files.GetFileTitle(), "a");
  EXPECT_EQ(files.GetFolderPath(), "/tmp");
  CommonDialogHook::PushColor(RGB(1, 2, 3));
  CColorDialog colour;
  ASSERT_EQ(colour.DoModal(), IDOK);
  EXPECT_EQ(colour.GetColor(), RGB(1, 2, 3));
  LOGFONT lf;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "SimHei");
  lf.lfWeight = FW_BOLD;
  // Font sizes are in tenths of a point, so 120 stands for 12 points.
  CommonDialogHook::PushFont(lf, 120);
  CFontDialog font;
  ASSERT_EQ(font.DoModal(), IDOK);
  EXPECT_EQ(font.GetFaceName(), "SimHei");
  EXPECT_TRUE(font.IsBold());
  EXPECT_EQ(font.GetSize(), 120);
  CommonDialogHook::PushFolder("/tmp");
  char name[260] = {};
  BROWSEINFO bi;
  bi.pszDisplayName = name;
  // The item returned belongs to the caller. Its path is copied out into a buffer before
  // CoTaskMemFree, and the display name gets only the last part of "/tmp".
  LPITEMIDLIST item = SHBrowseForFolder(&bi);
  ASSERT_NE(item, nullptr);
  char path[260];
  EXPECT_TRUE(SHGetPathFromIDList(item, path));
  EXPECT_STREQ(path, "/tmp");
  EXPECT_STREQ(name, "tmp");
  CoTaskMemFree(item);
  CommonDialogHook::PushCancel();
  EXPECT_EQ(SHBrowseForFolder(&bi), nullptr);
  CommonDialogHook::PushColor(0);  // an answer of the wrong kind cancels
  CFileDialog save(FALSE);
  EXPECT_EQ(save.DoModal(), IDCANCEL);
}

// The chooser over the caller's 16 custom colours: a custom swatch shows its colour and
// "Add" puts the colour shown into the one chosen last; OK hands them back, Cancel
// leaves the caller's as they were.
TEST_F(CommonDialogTest, TheColourChooserKeepsTheCallersCustomColoursOnlyOnOk) {
  COLORREF custom[kCustomColours];
  // Each slot gets a colour of its own, so a wrong slot shows up at once: slot 3 holds (3, 6, 9),
  // and its green value is the "6" checked in the script.
  for (int i = 0; i < kCustomColours; ++i) custom[i] = RGB(i, 2 * i, 3 * i);
  CHOOSECOLOR cc;
  cc.rgbResult = RGB(9, 9, 9);
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
  DialogScript script;
  script.Then([](HWND h) {
    // This click also makes slot 3 the target of "Add". The blue swatch clicked next changes the
    // colour shown but not the target, so slot 3 goes from (3, 6, 9) to (0, 0, 255).
    Click(GetDlgItem(h, kIdCustomFirst + 3));
    EXPECT_EQ(Text(h, kIdGreen), "6");           // the custom colour shown
    Click(GetDlgItem(h, kIdSwatchFirst + 12));   // pure blue
    Click(GetDlgItem(h, kIdAddCustom));
    Click(GetDlgItem(h, IDOK));
  });
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(0, 0, 255));
  for (int i = 0; i < kCustomColours; ++i) EXPECT_EQ(custom[i], i == 3 ? RGB(0, 0, 255) : RGB(i, 2 * i, 3 * i)) << i;

  script.Then([](HWND h) {
    Click(GetDlgItem(h, kIdCustomFirst));
    Click(GetDlgItem(h, kIdSwatchFirst + 9));
    Click(GetDlgItem(h, kIdAddCustom));
    Click(GetDlgItem(h, IDCANCEL));
  });
  // The first call left blue here. Putting back a value the script never picks makes any write by
  // a cancelled dialog visible.
  cc.rgbResult = RGB(9, 9, 9);
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(9, 9, 9));
  // "Add" was pressed for slot 0 before Cancel, so black here shows that the dialog edits its own
  // copy and writes it back only on OK.
  EXPECT_EQ(custom[0], RGB(0, 0, 0));

  // Answered headless: OK with the queued custom colours, or Cancel with none touched.
  std::vector<COLORREF> queued(kCustomColours, RGB(7, 7, 7));
  CommonDialogHook::PushColor(RGB(1, 1, 1), queued);
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(custom[15], RGB(7, 7, 7));
  CommonDialogHook::PushCancel();
  // Zero differs from the (7, 7, 7) copied in just before, so a cancelled call that still wrote
  // the colours out would be noticed.
  custom[15] = 0;
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(custom[15], 0u);
}

// Adds a folder with known contents, made anew for each test: two files that match the "*.pxm"
// filter, one that does not, and a sub-folder with a file of its own.
class FileDialogTest : public CommonDialogTest {
 protected:
  void SetUp() override {
    CommonDialogTest::SetUp();
    // With an empty path the lines below would write to the root of the file system. A fatal
    // failure in SetUp also keeps the test body from running.
    ASSERT_FALSE(m_dir.Path().empty());
    // The stream is a temporary that closes at the end of its statement, so the file is on disk
    // before a dialog lists the folder.
    std::ofstream(m_dir.Path() + "/one.pxm") << "x";
    std::ofstream(m_dir.Path() + "/two.pxm") << "x";
    std::ofstream(m_dir.Path() + "/note.txt") << "x";
    ASSERT_EQ(mkdir((m_dir.Path() + "/sub").c_str(), 0700), 0);
    std::ofstream(m_dir.Path() + "/sub/inner.pxm") << "x";
  }
  // Reads the rows as the user sees them, through the list box's own messages: ".." for the
  // parent, folders in brackets, then plain file names.
  std::vector<CString> ListOf(HWND dlg) {
    std::vector<CString> out;
    HWND list = GetDlgItem(dlg, kIdFileList);
    int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      // LB_GETTEXT is not told the size of the buffer, so a row's text must stay shorter than
      // this.
      char buf[300] = {};
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
      out.emplace_back(buf);
    }
    return out;
  }
  TempFolder m_dir;
};

TEST_F(FileDialogTest, OpenFiltersEntersFoldersAndRefusesAMissingFile) {
  CFileDialog dlg(TRUE, "pxm", nullptr, OFN_FILEMUSTEXIST, "Markers (*.pxm)|*.pxm|All files (*.*)|*.*||");
  dlg.m_ofn.lpstrInitialDir = m_dir.Path().c_str();
  DialogScript script;
  script.Then([&](HWND h) {
    EXPECT_EQ(GetWindowTextString(h), "#64101");  // the caption's text number (no table here)
    EXPECT_EQ(ListOf(h), (std::vector<CString>{"..", "[sub]", "one.pxm", "two.pxm"}));
    EXPECT_EQ(FocusId(), kIdFileName);
    // CB_SETCURSEL does not tell the parent, so the CBN_SELCHANGE a user's choice would send is
    // sent by hand. Index 1 counts from zero while nFilterIndex counts from one, hence the 2 at
    // the end.
    SendDlgItemMessage(h, kIdFileType, CB_SETCURSEL, 1, 0);
    SendMessage(h, WM_COMMAND, MAKEWPARAM(kIdFileType, CBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(h, kIdFileType)));
    EXPECT_EQ(ListOf(h).size(), 5u);  // all files: the text file shows too
    Type("sub");
    Press(VK_RETURN);                  // a folder's name enters it
    EXPECT_EQ(Text(h, kIdFileFolder), (m_dir.Path() + "/sub").c_str());
    Type("missing");
    Press(VK_RETURN);                  // refused: a box says so
    EXPECT_TRUE(IsWindow(h));
    // Clears the refused name, so that the text checked below can only have come from the list.
    SetDlgItemText(h, kIdFileName, "");
    ::GotoDlgCtrl(h, GetDlgItem(h, kIdFileList));
    Press(VK_DOWN);
    Press(VK_DOWN);                    // "..", then inner.pxm: its name goes into the name edit
    EXPECT_EQ(Text(h, kIdFileName), "inner.pxm");
    Press(VK_RETURN);
  }).Then([&](HWND box) {
    // The default extension is added before the file is looked for, so typing "missing" is
    // reported as missing.pxm.
    EXPECT_EQ(Text(box, 21), (m_dir.Path() + "/sub/missing.pxm: the file does not exist.").c_str());
    Press(VK_RETURN);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetPathName(), (m_dir.Path() + "/sub/inner.pxm").c_str());
  EXPECT_EQ(dlg.GetFileExt(), "pxm");
  EXPECT_EQ(dlg.m_ofn.nFilterIndex, 2u);
}

TEST_F(FileDialogTest, SaveAddsTheExtensionAndAsksBeforeReplacing) {
  CFileDialog dlg(FALSE, "pxm", "one", OFN_OVERWRITEPROMPT, "Markers (*.pxm)|*.pxm||");
  dlg.m_ofn.lpstrInitialDir = m_dir.Path().c_str();
  DialogScript script;
  // "one" becomes one.pxm, which exists, so each Enter raises a question. The next two steps
  // answer No and Yes in turn, and only Yes lets the dialog close.
  script.Then([&](HWND h) {
    EXPECT_EQ(Text(h, kIdFileName), "one");
    Press(VK_RETURN);            // one.pxm exists: asked, answered No
    EXPECT_TRUE(IsWindow(h));
    Press(VK_RETURN);            // asked again, answered Yes
  }).Then([](HWND) {
    Press(VK_TAB);               // to No
    Press(VK_RETURN);
  }).Then([](HWND box) { Click(GetDlgItem(box, IDYES)); });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetFileName(), "one.pxm");
  // One box for each Enter: the No is not remembered, and the second try asks again.
  EXPECT_EQ(MessageBoxHook::ShownCount(), 2);
}

TEST_F(CommonDialogTest, ColourFontAndFolderDialogsDrivenByTheUser) {
  CColorDialog colour(RGB(10, 20, 30));
  DialogScript script;
  script.Then([](HWND h) {
    EXPECT_EQ(Text(h, kIdRed), "10");
    EXPECT_EQ(Text(h, kIdBlue), "30");
    Click(GetDlgItem(h, kIdSwatchFirst + 9));  // pure red
    EXPECT_EQ(Text(h, kIdRed), "255");
    EXPECT_EQ(Text(h, kIdGreen), "0");
    ::GotoDlgCtrl(h, GetDlgItem(h, kIdGreen));
    Type("128");
    Press(VK_UP);                              // the up-down steps the value
    Press(VK_RETURN);
  });
  ASSERT_EQ(colour.DoModal(), IDOK);
  // Red 255 and blue 0 come from the swatch; green is the typed 128 plus one step up.
  EXPECT_EQ(colour.GetColor(), RGB(255, 129, 0));

  LOGFONT lf;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "SimSun");
  lf.lfHeight = -16;  // 12 points at 96 dpi
  CFontDialog font(&lf);
  script.Then([](HWND h) {
    EXPECT_EQ(Text(h, kIdFontSize), "12");
    ::GotoDlgCtrl(h, GetDlgItem(h, kIdFontStyle));
    Press(VK_DOWN);                            // Bold
    ::GotoDlgCtrl(h, GetDlgItem(h, kIdFontSize));
    Type("x");
    Press(VK_RETURN);                          // not a size: refused with a box
    EXPECT_TRUE(IsWindow(h));
    // Replaces the whole text, so nothing is left of the refused "x".
    SetDlgItemText(h, kIdFontSize, "24");
    Press(VK_RETURN);
  }).Then([](HWND) { Press(VK_RETURN); });
  ASSERT_EQ(font.DoModal(), IDOK);
  EXPECT_TRUE(font.IsBold());
  EXPECT_EQ(font.GetSize(), 240);
  LOGFONT out;
  font.GetCurrentFont(&out);
  // 24 points at 96 dpi are 24 * 96 / 72 = 32 pixels; the minus sign marks a character height, as
  // in the -16 passed in.
  EXPECT_EQ(out.lfHeight, -32);

  // The folder chooser: the callback hears of the start and of each folder chosen.
  static std::vector<std::string> calls;
  calls.clear();
  TempFolder dir;
  ASSERT_EQ(mkdir((dir.Path() + "/inner").c_str(), 0700), 0);
  static std::string start;
  start = dir.Path();
  BROWSEINFO bi;
  bi.lpszTitle = "Select Path";
  bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
  bi.lpfn = [](HWND h, UINT msg, LPARAM lp, LPARAM) -> int {
    if (msg == BFFM_INITIALIZED) {
      calls.push_back("init");
      // TRUE says that the last argument is a path and not an item list. The selection made here
      // is then reported through BFFM_SELCHANGED, which fills in the status text.
      SendMessage(h, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(start.c_str()));
    }
    if (msg == BFFM_SELCHANGED) {
      char path[260];
      SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lp), path);
      calls.push_back(path);
      SendMessage(h, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(path));
    }
    return 0;
  };
  script.Then([&](HWND h) {
    EXPECT_EQ(Text(h, kIdFolderTitle), "Select Path");
    EXPECT_EQ(Text(h, kIdFolderStatus), dir.Path().c_str());
    Press(VK_RIGHT);  // open the chosen folder
    Press(VK_RIGHT);  // to its first sub-folder
    Press(VK_RETURN);
  });
  LPITEMIDLIST item = SHBrowseForFolder(&bi);
  ASSERT_NE(item, nullptr);
  char path[260];
  SHGetPathFromIDList(item, path);
  CoTaskMemFree(item);
  EXPECT_EQ(std::string(path), dir.Path() + "/inner");
  // At least the start, the first folder and "inner"; further selection messages between them are
  // allowed.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.front(), "init");
  EXPECT_EQ(calls.back(), dir.Path() + "/inner");
}

}  // namespace
