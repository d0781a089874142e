// The mark set dialog headless: a first run without the file says so and shows zeros,
// OK writes the 18-byte record (letters in an interval store 0, two decimals shown,
// full precision kept), Cancel leaves the file alone, a short file fills only the
// fields it holds, and a file that cannot be written is said and not taken.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "base/ByteSpan.h"
#include "base/FileBytes.h"
#include "base/ParFile.h"
#include "layout/MarkSetDlg.h"
#include "layout/tests/LayoutDialogTest.h"
#include "platform/ui/tests/DialogKit.h"

using uitest::Click;
using uitest::DialogScript;
using uitest::Text;

namespace {

std::vector<uint8_t> FileBytes() {
  std::vector<uint8_t> bytes;
  ReadWholeFile(LayoutSettingsPath().c_str(), bytes, false);
  return bytes;
}

// Each test starts without the settings file and leaves none behind.
class MarkSetDlgTest : public layouttest::LayoutDialogTest {
 protected:
  void SetUp() override {
    LayoutDialogTest::SetUp();
    std::error_code ec;
    std::filesystem::remove_all(LayoutSettingsPath(), ec);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(LayoutSettingsPath(), ec);
    LayoutDialogTest::TearDown();
  }
};

TEST_F(MarkSetDlgTest, FirstRunSaysTheFileIsLostAndOkWritesTheRecord) {
  DialogScript script;
  script.Then([](HWND dlg) {
    EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_EQ(MessageBoxHook::LastText(), "$$14502.par file was lost!");
    for (int id : {CMarkSetDlg::kOnNet, CMarkSetDlg::kRotation, CMarkSetDlg::kBySize, CMarkSetDlg::kByPage})
      EXPECT_EQ(::IsDlgButtonChecked(dlg, id), BST_UNCHECKED) << id;
    EXPECT_EQ(Text(dlg, CMarkSetDlg::kHorizontal), "0.00");
    EXPECT_EQ(Text(dlg, CMarkSetDlg::kVertical), "0.00");
    Click(::GetDlgItem(dlg, CMarkSetDlg::kOnNet));
    Click(::GetDlgItem(dlg, CMarkSetDlg::kBySize));
    Click(::GetDlgItem(dlg, CMarkSetDlg::kByPage));
    ::SetWindowText(::GetDlgItem(dlg, CMarkSetDlg::kHorizontal), "1.234");
    ::SetWindowText(::GetDlgItem(dlg, CMarkSetDlg::kVertical), "wide");
    Click(::GetDlgItem(dlg, IDOK));
  });
  MessageBoxHook::PushAnswer(IDOK);
  CMarkSetDlg first;
  ASSERT_EQ(first.DoModal(), IDOK);
  EXPECT_FALSE(first.m_saveFailed);
  EXPECT_EQ(first.m_settings.GroupingMode(), 11);

  // The record, field by field in its widths.
  const std::vector<uint8_t> bytes = FileBytes();
  ASSERT_EQ(bytes.size(), LayoutSettings::kBytes);
  CByteReader r(bytes);
  uint8_t onNet = 9, rotation = 9;
  float h = -1, v = -1;
  int32_t bySize = -1, byPage = -1;
  ASSERT_TRUE(r.ReadU8(onNet) && r.ReadU8(rotation) && r.ReadF32(h) && r.ReadF32(v) && r.ReadI32(bySize) &&
              r.ReadI32(byPage));
  EXPECT_EQ(onNet, 1);
  EXPECT_EQ(rotation, 0);
  EXPECT_FLOAT_EQ(h, 1.234f);  // full precision in the file
  EXPECT_EQ(v, 0.0f);          // letters are no number
  EXPECT_EQ(bySize, 1);
  EXPECT_EQ(byPage, 1);

  // Shown with two decimals next time; Cancel writes nothing.
  script.Then([](HWND dlg) {
    EXPECT_EQ(Text(dlg, CMarkSetDlg::kHorizontal), "1.23");
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CMarkSetDlg::kOnNet), BST_CHECKED);
    EXPECT_EQ(::IsDlgButtonChecked(dlg, CMarkSetDlg::kRotation), BST_UNCHECKED);
    Click(::GetDlgItem(dlg, CMarkSetDlg::kRotation));
    ::SetWindowText(::GetDlgItem(dlg, CMarkSetDlg::kVertical), "7");
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  MessageBoxHook::Reset();
  CMarkSetDlg second;
  EXPECT_EQ(second.DoModal(), IDCANCEL);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
  EXPECT_EQ(FileBytes(), bytes);
  EXPECT_TRUE(script.Done());
}

TEST_F(MarkSetDlgTest, ShortFileFillsOnlyTheFieldsItHolds) {
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    LayoutSettings expected;
  };
  LayoutSettings onNetOnly;
  onNetOnly.onNet = 1;
  LayoutSettings turnedWithGap;
  turnedWithGap.onNet = 1;
  turnedWithGap.rotation = 1;
  turnedWithGap.horizontalGap = 2.5f;
  const Row rows[] = {
      {"one byte", {1}, onNetOnly},
      {"ends inside the vertical interval", {1, 1, 0x00, 0x00, 0x20, 0x40, 0x00, 0x00}, turnedWithGap},
      {"empty", {}, LayoutSettings{}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CByteWriter w(row.bytes.size());
    w.WriteBytes(row.bytes.data(), row.bytes.size());
    ASSERT_TRUE(SaveBytes(LayoutSettingsPath().c_str(), w));
    LayoutSettings s;
    s.byPage = 7;
    EXPECT_TRUE(ReadLayoutSettings(LayoutSettingsPath().c_str(), &s));
    EXPECT_EQ(s.onNet, row.expected.onNet);
    EXPECT_EQ(s.rotation, row.expected.rotation);
    EXPECT_EQ(s.horizontalGap, row.expected.horizontalGap);
    EXPECT_EQ(s.verticalGap, 0.0f);
    EXPECT_EQ(s.bySize, 0);
    EXPECT_EQ(s.byPage, 0);
  }
  LayoutSettings missing;
  missing.onNet = 1;
  EXPECT_FALSE(ReadLayoutSettings((LayoutSettingsPath() + ".none").c_str(), &missing));
  EXPECT_EQ(missing.onNet, 0);
}

TEST_F(MarkSetDlgTest, UnwritableSettingsAreSaidAndNotTaken) {
  // A folder where the file should be: it cannot be written.
  std::filesystem::create_directory(LayoutSettingsPath());
  DialogScript script;
  script.Then([](HWND dlg) {
    Click(::GetDlgItem(dlg, CMarkSetDlg::kOnNet));
    MessageBoxHook::Reset();
    MessageBoxHook::PushAnswer(IDOK);
    Click(::GetDlgItem(dlg, IDOK));
  });
  MessageBoxHook::PushAnswer(IDOK);  // the file is not there to read either
  CMarkSetDlg dialog;
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_TRUE(dialog.m_saveFailed);
  EXPECT_EQ(MessageBoxHook::LastText(), layouttest::TextOf(23203));
  EXPECT_TRUE(std::filesystem::is_directory(LayoutSettingsPath()));
}

}  // namespace
