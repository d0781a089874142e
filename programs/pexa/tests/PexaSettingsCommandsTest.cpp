// The marker's system settings sheet through the frame: what the page reads from
// Attribute.ini and Main.ini, the unit codes and background written on OK with the
// restart message, and the tool-bar size that stays after Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/UnitSetting.h"
#include "platform/sys/Profile.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/Dispatcher.h"
#include "programs/pexa/MainFrame.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "shell/AttrSheet.h"
#include "shell/FileDialogLayout.h"

namespace {

using namespace vk_pexa_test;

// Run opens the sheet, and the tests then compare the ini files, the frame and g_unitSetting with
// what the page was given. The unit setting is a global that outlives a test, so it is set at both
// ends.
class PexaSettingsCommandsTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartPexa());
    // Set after the start, so that a test begins in centimetres whatever the start left in the
    // global.
    g_unitSetting.SetUnit(kUnitCM);
  }
  void TearDown() override {
    g_unitSetting.SetUnit(kUnitCM);
    // The tests work with other precisions, so 1000 is put back for whatever runs next in the same
    // process.
    g_unitSetting.SetResolution(1000);
    PexaTest::TearDown();
  }
  // Runs command 21092; `step` gets the page and ends the sheet with the id it
  // returns; after OK the restart message is answered and its text kept.
  void Run(const std::function<int(HWND page)>& step) {
    // Both answers are queued before the command is sent, because SendMessage does not return
    // until the sheet has been ended.
    uitest::DialogScript script;
    int end = IDCANCEL;
    message.clear();
    script.Then([&](HWND dlg) {
      auto* sheet = dynamic_cast<CAttrSheet*>(CWnd::FromHandlePermanent(dlg));
      ASSERT_NE(sheet, nullptr);
      end = step(sheet->GetPage(0)->m_hWnd);
      ::SendMessage(dlg, WM_COMMAND, end, 0);
    });
    // This second step is used only after OK. After Cancel no box is expected and message stays
    // empty.
    script.Then([&](HWND box) {
      for (HWND c = ::GetWindow(box, GW_CHILD); c != nullptr; c = ::GetWindow(c, GW_HWNDNEXT)) {
        char text[128] = {};
        ::GetWindowText(c, text, sizeof text);
        // The texts of all the box's children are joined, so a search finds the wording whichever
        // control holds it. One text is cut at 127 characters.
        message += std::string(text) + "|";
      }
      ::SendMessage(box, WM_COMMAND, IDOK, 0);
    });
    Frame()->SendMessage(WM_COMMAND, 21092, 0);
    // The count catches a missing restart box after OK as well as an unexpected one after Cancel.
    EXPECT_EQ(script.Opened(), end == IDOK ? 2 : 1);
  }
  std::string message;
  static std::string Ini(const CString& file, const char* section, const char* key) {
    char out[64] = {};
    GetPrivateProfileString(section, key, "<none>", out, sizeof out, file.GetString());
    return out;
  }
  static bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }
};

TEST_F(PexaSettingsCommandsTest, PageReadsTheUnitWithoutRegardToCase) {
  ASSERT_TRUE(pexa::HasCommandBody(21092));
  // An unknown type such as feet falls back to centimetres, yet its precision of 10 is still read.
  // A missing precision shows as 1000.
  const struct {
    const char* ini;  // the [Unit] section, or none
    int checked;
    const char* precision;
  } rows[] = {
      {"", CFontPage::kCM, "1000"},
      {"[Unit]\nType=inch\nPrecision=16\n", CFontPage::kInch, "16"},
      {"[Unit]\nType=JOG\n", CFontPage::kJog, "1000"},
      {"[Unit]\nType=feet\nPrecision=10\n", CFontPage::kCM, "10"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.ini);
    ASSERT_TRUE(m_folder.Write("Attribute.ini", std::string("[Line]\nBackColor=1\n") + row.ini));
    Run([&](HWND page) {
      EXPECT_TRUE(Checked(page, row.checked));
      EXPECT_EQ(uitest::Text(page, CFontPage::kPrecision), row.precision);
      EXPECT_NE(::GetDlgItem(page, CFontPage::MarkerForm::kLargeIcon), nullptr);
      return IDCANCEL;
    });
  }
}

TEST_F(PexaSettingsCommandsTest, OkWritesTheUnitCodesAndBackgroundAndAsksForARestart) {
  // Each row differs from the one before in both unit and colour, so values left by an earlier row
  // cannot pass. White is stored as 0 and black as 1.
  const struct {
    int unit;
    const char* type;
    int code;
    int colour;
    const char* back;
  } rows[] = {
      {CFontPage::kJog, "Jog", kUnitJog, CFontPage::kWhite, "0"},
      {CFontPage::kInch, "Inch", kUnitInch, CFontPage::kBlack, "1"},
      {CFontPage::kMM, "MM", kUnitMM, CFontPage::kWhite, "0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    Run([&](HWND page) {
      uitest::Click(::GetDlgItem(page, row.unit));
      uitest::Click(::GetDlgItem(page, row.colour));
      ::SetDlgItemText(page, CFontPage::kPrecision, "100");
      return IDOK;
    });
    EXPECT_EQ(Ini(AttributeIniPath(), "Unit", "Type"), row.type);
    EXPECT_EQ(Ini(AttributeIniPath(), "Line", "BackColor"), row.back);
    EXPECT_EQ(g_unitSetting.GetUnit(), row.code);
    EXPECT_NE(message.find("Close Pexa and restart"), std::string::npos) << message;
  }
}

TEST_F(PexaSettingsCommandsTest, LargeIconTakesEffectAtOnceAndStaysAfterCancel) {
  // The starting size is read, not assumed, since the click only reverses it: from small buttons
  // the ini must end at 1, from large ones at 0.
  const bool before = Frame()->m_toolBar.LargeButtons();
  const std::string attribute = Ini(AttributeIniPath(), "Unit", "Type");
  Run([](HWND page) {
    uitest::Click(::GetDlgItem(page, CFontPage::MarkerForm::kLargeIcon));
    return IDCANCEL;
  });
  EXPECT_EQ(Frame()->m_toolBar.LargeButtons(), !before);
  EXPECT_EQ(Ini(ProgramMainIni(), "ToolBars", "LargeIcon"), before ? "0" : "1");
  EXPECT_EQ(Ini(AttributeIniPath(), "Unit", "Type"), attribute);  // Cancel writes nothing else
  // The sheet is opened again to see that the box follows the size kept after Cancel.
  Run([&](HWND page) {
    EXPECT_EQ(Checked(page, CFontPage::MarkerForm::kLargeIcon), !before);
    return IDCANCEL;
  });
}

}  // namespace
