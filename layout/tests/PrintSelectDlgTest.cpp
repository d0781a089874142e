// The print scale dialogs headless: first use, the scale kept with full precision and
// shown with two decimals, a scale typed while fitting still written, a scale not
// above 0 refused for the mode that uses it, Cancel writing nothing, and the grading
// dialog's three modes (a stored mode it does not know opens as mode 0).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/FileBytes.h"
#include "layout/PrintSelectDlg.h"
#include "layout/tests/LayoutDialogTest.h"
#include "platform/ui/tests/DialogKit.h"

using uitest::Click;
using uitest::DialogScript;
using uitest::Text;

namespace {

class PrintSelectDlgTest : public layouttest::LayoutDialogTest {
 protected:
  // Each test starts as on first use, with neither scale file present. The error_code form of
  // remove reports a failure without throwing.
  void SetUp() override {
    LayoutDialogTest::SetUp();
    std::error_code ec;
    std::filesystem::remove(PrintSelectPath(), ec);
    std::filesystem::remove(PrintSelectGPath(), ec);
  }
  // The result of the read is not passed on, so a test asserts the size before it relies on single
  // bytes.
  static std::vector<uint8_t> Bytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    ReadWholeFile(path.c_str(), bytes, false);
    return bytes;
  }
  // Gives 0 when fewer than four bytes are left at the offset, instead of reading past the end.
  static float FloatAt(const std::vector<uint8_t>& bytes, size_t at) {
    float v = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
    return v;
  }
  static bool Enabled(HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE; }
};

TEST_F(PrintSelectDlgTest, LayoutScaleIsKeptWholeAndShownWithTwoDecimals) {
  DialogScript script;
  script.Then([](HWND dlg) {
    // Without a file the dialog opens on fitting, with scale 1 and its field disabled.
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPrintSelectDlg::kFit), BST_CHECKED);
    EXPECT_EQ(Text(dlg, CPrintSelectDlg::kScale), "1.00");
    EXPECT_FALSE(Enabled(dlg, CPrintSelectDlg::kScale));
    Click(::GetDlgItem(dlg, CPrintSelectDlg::kAtScale));
    EXPECT_TRUE(Enabled(dlg, CPrintSelectDlg::kScale));
    // Nothing, then 0: each refused with the dialog kept open.
    for (const char* bad : {"", "0", "-2"}) {
      ::SetWindowText(::GetDlgItem(dlg, CPrintSelectDlg::kScale), bad);
      // One answer for each refusal, queued before the click because the message box opens inside
      // it.
      MessageBoxHook::PushAnswer(IDOK);
      Click(::GetDlgItem(dlg, IDOK));
      EXPECT_TRUE(::IsWindowVisible(dlg)) << bad;
    }
    // Counted before the next loop, whose messages would add to the number.
    EXPECT_EQ(MessageBoxHook::ShownCount(), 3);
    EXPECT_EQ(MessageBoxHook::LastText(), "Scale must be greater than 0.");
    // Not one finite number: "12,5" was read as 12 and "inf" taken.
    for (const char* bad : {"12,5", "inf", "nan", "abc"}) {
      ::SetWindowText(::GetDlgItem(dlg, CPrintSelectDlg::kScale), bad);
      MessageBoxHook::PushAnswer(IDOK);
      Click(::GetDlgItem(dlg, IDOK));
      EXPECT_TRUE(::IsWindowVisible(dlg)) << bad;
      // Text that is no number gets a message of its own, quoting it; "-2" above is a number, only
      // not above 0, and so gets the other one.
      EXPECT_EQ(MessageBoxHook::LastText(), std::string("Scale: \"") + bad + "\" is no number.");
    }
    ::SetWindowText(::GetDlgItem(dlg, CPrintSelectDlg::kScale), "0.127");
    Click(::GetDlgItem(dlg, IDOK));
  });
  CPrintSelectDlg first;
  ASSERT_EQ(first.DoModal(), IDOK);
  EXPECT_EQ(first.m_mode, 1);
  EXPECT_FLOAT_EQ(first.m_scale, 0.127f);
  std::vector<uint8_t> bytes = Bytes(PrintSelectPath());
  // Four bytes of scale and two of mode.
  ASSERT_EQ(bytes.size(), 6u);
  EXPECT_FLOAT_EQ(FloatAt(bytes, 0), 0.127f);
  // The mode is stored low byte first: 1 and 0 give 1 | (0 << 8) = 1, plotting at scale; 0 stands
  // for fitting.
  EXPECT_EQ(bytes[4] | (bytes[5] << 8), 1);

  // Shown as 0.13; fitting with a new scale typed writes the scale too.
  script.Then([](HWND dlg) {
    EXPECT_EQ(Text(dlg, CPrintSelectDlg::kScale), "0.13");
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPrintSelectDlg::kAtScale), BST_CHECKED);
    EXPECT_TRUE(Enabled(dlg, CPrintSelectDlg::kScale));
    ::SetWindowText(::GetDlgItem(dlg, CPrintSelectDlg::kScale), "0");
    Click(::GetDlgItem(dlg, CPrintSelectDlg::kFit));
    EXPECT_FALSE(Enabled(dlg, CPrintSelectDlg::kScale));
    // No answer is queued: 0 is accepted here, since fitting does not use the scale, and it is
    // written along with mode 0.
    Click(::GetDlgItem(dlg, IDOK));
  });
  CPrintSelectDlg second;
  ASSERT_EQ(second.DoModal(), IDOK);
  bytes = Bytes(PrintSelectPath());
  EXPECT_FLOAT_EQ(FloatAt(bytes, 0), 0.0f);
  EXPECT_EQ(bytes[4] | (bytes[5] << 8), 0);

  // A step is queued just before the dialog it belongs to; the one script serves all three dialogs
  // in turn.
  script.Then([](HWND dlg) {
    ::SetWindowText(::GetDlgItem(dlg, CPrintSelectDlg::kScale), "5");
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  CPrintSelectDlg third;
  EXPECT_EQ(third.DoModal(), IDCANCEL);
  // The file still holds what the second dialog wrote, so the 5 typed before Cancel is not in it.
  EXPECT_EQ(Bytes(PrintSelectPath()), bytes);
  EXPECT_TRUE(script.Done());
}

TEST_F(PrintSelectDlgTest, GradingScaleHasThreeModes) {
  PrintSelection stored;
  // A mode the dialog has no button for. The writer takes it as it is, so the file really holds 3
  // when the dialog opens.
  stored.mode = 3;
  stored.scales[0] = 2.5f;
  stored.scales[1] = 0.25f;
  ASSERT_TRUE(WritePrintSelection(PrintSelectGPath().c_str(), 2, stored));
  // Two scales of four bytes and the mode of two: 2 * 4 + 2 = 10.
  ASSERT_EQ(Bytes(PrintSelectGPath()).size(), 10u);
  DialogScript script;
  script.Then([](HWND dlg) {
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CPrintSelectGDlg::kMode0), BST_CHECKED);
    // Only the unknown mode is replaced; both stored scales are still shown.
    EXPECT_EQ(Text(dlg, CPrintSelectGDlg::kScale1), "2.50");
    EXPECT_EQ(Text(dlg, CPrintSelectGDlg::kScale2), "0.25");
    struct Step {
      int radio;
      bool first, second;
    };
    // Mode 0 comes between the others to show both fields going disabled. Mode 2 must stay last,
    // because the OK below is pressed with whatever the loop leaves chosen.
    for (const Step& s : {Step{CPrintSelectGDlg::kMode1, true, false}, Step{CPrintSelectGDlg::kMode2, false, true},
                          Step{CPrintSelectGDlg::kMode0, false, false}, Step{CPrintSelectGDlg::kMode2, false, true}}) {
      Click(::GetDlgItem(dlg, s.radio));
      EXPECT_EQ(Enabled(dlg, CPrintSelectGDlg::kScale1), s.first) << s.radio;
      EXPECT_EQ(Enabled(dlg, CPrintSelectGDlg::kScale2), s.second) << s.radio;
    }
    // The first scale is not used in mode 2: 0 there is no fault.
    ::SetWindowText(::GetDlgItem(dlg, CPrintSelectGDlg::kScale1), "0");
    ::SetWindowText(::GetDlgItem(dlg, CPrintSelectGDlg::kScale2), "3");
    Click(::GetDlgItem(dlg, IDOK));
  });
  CPrintSelectGDlg dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  EXPECT_EQ(dialog.m_mode, 2);
  // In mode 2 the second scale is the chosen one.
  EXPECT_FLOAT_EQ(dialog.ChosenScale(), 3.0f);
  PrintSelection read;
  ASSERT_TRUE(ReadPrintSelection(PrintSelectGPath().c_str(), 2, &read));
  EXPECT_EQ(read.mode, 2);
  // The unused first scale is written as typed, 0, and does not keep the earlier 2.5.
  EXPECT_FLOAT_EQ(read.scales[0], 0.0f);
  EXPECT_FLOAT_EQ(read.scales[1], 3.0f);
}

}  // namespace
