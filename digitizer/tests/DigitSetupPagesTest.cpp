// The digitizer program's set-up sheet, headless, over its own templates and texts: the
// tablet size group, Modify with its hand-over to the input window, the page's own
// device list and the Delete button of its template.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Folders.h"
#include "devices/DevManager.h"
#include "devices/DigitizerPages.h"
#include "digitizer/DigiGlobals.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
#include "shell/ProgramTexts.h"
#include "testkit/ScopedProgramFolder.h"

namespace {

using namespace DigitizerFields;

// Writes a device file with the models Alpha and Beta, Beta being current, and adds both pages to
// a sheet whose windows appear when a test calls Create. What Modify and Delete do is judged by
// reading that file back with a separate manager, not by the page's list.
class DigitSetupPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDisplay(DisplayKind::kHeadless);
    ASSERT_TRUE(folder.Ok());
    saved = AfxGetResourceFolder();
    AfxSetResourceFolder(VK_VEKTAB_RESOURCES);
    LoadOwnTexts(VK_VEKTAB_RESOURCES "/vektabstr.edt");
    AfxSetTextSource(&OwnTextSource);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    // A listed model of size "A0", current; written to the device file as the studio's
    // list, which the page reads again into its own.
    CDevManager m;
    m.SelectPlotterKind(0);
    ASSERT_TRUE(m.LoadDeviceFile());
    // The default tablet model goes first: the tests list their own two.
    for (int i = m.GetDigitizerCount() - 1; i >= 0; --i) m.DeleteDigitizer(m.GetDigitizerAt(i)->m_name);
    // The user models are kept as a separate list of names, so it is cleared here and filled again
    // in the loop, in step with AddDigitizer.
    m.m_userDigitizers.clear();
    for (const char* name : {"Alpha", "Beta"}) {
      CDigitizer d;
      d.m_name = name;
      SetPort(d, "COM1");
      SetBaudRate(d, 9600);
      Set16(d, CDigitizer::kDataBits, 8);
      SetParity(d, "None");
      SetPrecision(d, 1000);
      SetDefaultAssignment(d);
      // The extents agree with entry 1 of the size list, so the page opens on a preset with its
      // extent fields locked.
      SetTabletSizeName(d, "A0");
      SetTabletSize(d, 121.9f, 91.4f);
      m.AddDigitizer(d);
      m.m_userDigitizers.push_back(name);
    }
    m.SetCurrentDigitizer("Beta");
    ASSERT_TRUE(m.SaveDeviceFile());
    sheet.AddPage(&modify);
    sheet.AddPage(&add);
  }
  void TearDown() override {
    // The windows go first, while the pages they belong to still exist as members.
    if (sheet.m_hWnd) sheet.DestroyWindow();
    // The hand-over may hold a reference to a test's local vector, so it must not stay set for the
    // next test.
    SetDigitizerHandOver(nullptr);
    // The text source goes before the texts it serves are freed.
    AfxSetTextSource(nullptr);
    FreeOwnTexts();
    AfxSetResourceFolder(saved.GetString());
    MessageBoxHook::Reset();
  }
  // Reads the device file afresh, to show what was saved and not what a page holds in memory. An
  // unknown name is reported with ADD_FAILURE, since ASSERT cannot be used in a function that
  // returns a value, and gives an empty record.
  static CDigitizer Stored(const char* name) {
    CDevManager m;
    EXPECT_TRUE(m.LoadDeviceFileFrom((std::string(g_folders.Path(CDataFolders::kProgram)) + "/Device.drv").c_str()));
    for (int i = 0; i < m.GetDigitizerCount(); ++i)
      if (m.GetDigitizerAt(i)->m_name == name) return *m.GetDigitizerAt(i);
    ADD_FAILURE() << "no " << name;
    return CDigitizer();
  }
  static CString Text(HWND page, int id) { return uitest::Text(page, id); }
  static bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }
  void ChooseSize(int entry) {
    const HWND page = modify.m_hWnd;
    // CB_SETCURSEL sends the parent no notice, so CBN_SELCHANGE is sent by hand; without it the
    // extents would not follow.
    SendDlgItemMessage(page, CDigitizerPage::kSizeList, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessage(page, WM_COMMAND, MAKEWPARAM(CDigitizerPage::kSizeList, CBN_SELCHANGE),
                reinterpret_cast<LPARAM>(GetDlgItem(page, CDigitizerPage::kSizeList)));
  }
  void Modify() { uitest::Click(GetDlgItem(modify.m_hWnd, 1046)); }

  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  CString saved;
  CDigitizerSheet sheet{""};
  CDigitizerPage modify{SetupVariant::kDigitizerProgram};
  CAddDigitPage add{SetupVariant::kDigitizerProgram};
};

TEST_F(DigitSetupPagesTest, TheSizeListShowsTheRecordAndItsPresetsFillOrFreeTheExtents) {
  ASSERT_TRUE(sheet.Create());
  const HWND page = modify.m_hWnd;
  EXPECT_NE(&modify.Devices(), &g_devManager);  // a list of the page's own
  EXPECT_EQ(Text(page, 1086), "Size");
  EXPECT_EQ(Text(page, 1169), "Height:");
  EXPECT_EQ(Text(page, 1170), "Width:");
  EXPECT_EQ(Text(page, 2065), "Beta");
  EXPECT_EQ(SendDlgItemMessage(page, CDigitizerPage::kSizeList, CB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(Text(page, CDigitizerPage::kSizeList), "A0");  // the record's size
  EXPECT_EQ(Text(page, CDigitizerPage::kHeightEdit), "121.90");
  EXPECT_EQ(Text(page, CDigitizerPage::kWidthEdit), "91.40");
  EXPECT_FALSE(Enabled(page, CDigitizerPage::kHeightEdit));
  uitest::PumpDialogs();
  EXPECT_TRUE(WriteWindowPng(sheet.m_hWnd, (std::string(VK_TEST_PROGRAM_DIR) + "/../digitizer_setup_size.png").c_str()));

  // Entries 0 to 3 are presets that fill both extents and lock them; entry 4 empties and frees
  // them. Entry 1 comes again at the end to check that a preset locks the fields after Custom.
  const struct {
    int entry;
    const char* height;
    const char* width;
    bool enabled;
  } rows[] = {{0, "152.4", "111.8", false}, {1, "121.9", "91.4", false}, {2, "91.4", "61.0", false},
              {3, "63.0", "47.0", false},   {4, "", "", true},            {1, "121.9", "91.4", false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.entry);
    // The stale text proves that the choice rewrites the field, also when it is to become empty.
    SetDlgItemText(page, CDigitizerPage::kHeightEdit, "stale");
    ChooseSize(r.entry);
    EXPECT_EQ(Text(page, CDigitizerPage::kHeightEdit), r.height);
    EXPECT_EQ(Text(page, CDigitizerPage::kWidthEdit), r.width);
    EXPECT_EQ(Enabled(page, CDigitizerPage::kHeightEdit), r.enabled);
    EXPECT_EQ(Enabled(page, CDigitizerPage::kWidthEdit), r.enabled);
  }
  ChooseSize(4);
  EXPECT_EQ(Text(page, CDigitizerPage::kSizeList), "Custom");
}

TEST_F(DigitSetupPagesTest, ModifyStoresTheSizeRefusesAnEmptyExtentAndHandsTheBlockOver) {
  std::vector<CDigitizer> handedOver;
  SetDigitizerHandOver([&](const CDigitizer& d) { handedOver.push_back(d); });
  ASSERT_TRUE(sheet.Create());
  const HWND page = modify.m_hWnd;

  // Custom with an empty width: the warning, nothing saved, nothing handed over.
  ChooseSize(4);
  SetDlgItemText(page, CDigitizerPage::kHeightEdit, "80");
  // The new rate is typed along with the incomplete size: the refusal has to come before anything
  // is stored, so the file still says 9600. The page keeps 19200, which the next accepted Modify
  // stores.
  SetDlgItemText(page, 2061, "19200");
  Modify();
  EXPECT_EQ(MessageBoxHook::LastText(), "Please enter the tablet's height and width.");
  EXPECT_EQ(BaudRate(Stored("Beta")), 9600);
  EXPECT_EQ(TabletSizeName(Stored("Beta")), "A0");
  EXPECT_TRUE(handedOver.empty());

  // Names typed longer than 15 bytes are cut, never inside a double-byte character.
  const struct {
    // The three long names are 16 bytes. After fourteen letters, a cut at byte 15 would split the
    // two-byte character, so it is dropped whole and 14 bytes remain; after thirteen letters it
    // ends exactly at byte 15 and stays, and only the X goes.
    const char* typed;
    const char* stored;
  } names[] = {{"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNO"},
               {"ABCDEFGHIJKLMN\xD6\xD0", "ABCDEFGHIJKLMN"},
               {"ABCDEFGHIJKLM\xD6\xD0X", "ABCDEFGHIJKLM\xD6\xD0"},
               {"My tablet", "My tablet"}};
  for (const auto& n : names) {
    SCOPED_TRACE(n.typed);
    SetDlgItemText(page, CDigitizerPage::kSizeList, n.typed);
    SetDlgItemText(page, CDigitizerPage::kHeightEdit, "80.5");
    SetDlgItemText(page, CDigitizerPage::kWidthEdit, "60.25");
    Modify();
    EXPECT_EQ(MessageBoxHook::LastText(), "The digitizer has been changed.");
    const CDigitizer stored = Stored("Beta");
    EXPECT_EQ(TabletSizeName(stored), n.stored);
    EXPECT_FLOAT_EQ(TabletHeight(stored), 80.5f);
    EXPECT_FLOAT_EQ(TabletWidth(stored), 60.25f);
    EXPECT_EQ(BaudRate(stored), 19200);
  }
  // The open input window got each saved block, the last with the new rate.
  ASSERT_EQ(handedOver.size(), 4u);
  EXPECT_EQ(handedOver.back(), Stored("Beta"));
  EXPECT_EQ(BaudRate(handedOver.back()), 19200);

  // Without an input window the change is saved all the same.
  SetDigitizerHandOver(nullptr);
  SetDlgItemText(page, 2061, "4800");
  Modify();
  EXPECT_EQ(BaudRate(Stored("Beta")), 4800);
  EXPECT_EQ(handedOver.size(), 4u);

  // The digitizer program's texts for the studio's numbered messages.
  SetDlgItemText(page, 2061, "70000");
  Modify();
  EXPECT_EQ(MessageBoxHook::LastText(), "A digitizer's baud rate can be at most 65535.");
  // The rate is put right first, so that the precision is what gets refused.
  SetDlgItemText(page, 2061, "9600");
  SetDlgItemText(page, 2066, "-1");
  Modify();
  EXPECT_EQ(MessageBoxHook::LastText(), "Please enter a precision above zero.");
}

TEST_F(DigitSetupPagesTest, DeleteOfTheDigitizerTemplateRemovesTheChosenModel) {
  ASSERT_TRUE(sheet.Create());
  const HWND page = modify.m_hWnd;
  // Queued before the click, as the question is asked inside it. Beta is current and goes, so the
  // page moves on to Alpha.
  MessageBoxHook::PushAnswer(IDOK);
  uitest::Click(GetDlgItem(page, 1122));
  EXPECT_EQ(Text(page, 2065), "Alpha");
  CDevManager m;
  ASSERT_TRUE(m.LoadDeviceFileFrom((std::string(g_folders.Path(CDataFolders::kProgram)) + "/Device.drv").c_str()));
  // The count comes from the file, so the deletion was saved at once, without OK on the sheet, and
  // reached the user list too.
  EXPECT_EQ(m.GetUserDigitizerCount(), 1);
}

}  // namespace
