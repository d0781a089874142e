// The mark set dialog headless: a first run without the file says so and shows zeros,
// OK writes the 18-byte record (letters in an interval store 0, two decimals shown,
// full precision kept), Cancel leaves the file alone, a short file fills only the
// fields it holds, and a file that cannot be written is said and not taken.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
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

TEST_F(MarkSetDlgTest, IntervalsNoLayoutCanUseAreRefusedTypedAndRead) {
  // Typed: the field is named, nothing is written and the dialog stays open.
  struct Typed {
    const char* horizontal;
    const char* vertical;
    const char* said;
  };
  const Typed typed[] = {
      {"-2", "1", "The horizontal interval must be a length of 0 or more: \"-2\" is not taken."},
      {"1", "nan", "The vertical interval must be a length of 0 or more: \"nan\" is not taken."},
      {"inf", "1", "The horizontal interval must be a length of 0 or more: \"inf\" is not taken."},
      {"1", "1e39", "The vertical interval must be a length of 0 or more: \"1e39\" is not taken."},
  };
  for (const Typed& row : typed) {
    SCOPED_TRACE(std::string(row.horizontal) + " / " + row.vertical);
    DialogScript script;
    script.Then([&row](HWND dlg) {
      ::SetWindowText(::GetDlgItem(dlg, CMarkSetDlg::kHorizontal), row.horizontal);
      ::SetWindowText(::GetDlgItem(dlg, CMarkSetDlg::kVertical), row.vertical);
      MessageBoxHook::Reset();
      MessageBoxHook::PushAnswer(IDOK);
      Click(::GetDlgItem(dlg, IDOK));
      EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
      EXPECT_EQ(MessageBoxHook::LastText(), row.said);
      EXPECT_TRUE(::IsWindow(dlg));
      ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    MessageBoxHook::PushAnswer(IDOK);  // the file is not there to read
    CMarkSetDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(std::filesystem::exists(LayoutSettingsPath()));
    EXPECT_TRUE(script.Done());
  }

  // Read: the record is refused whole, naming the field; 1e30 is a length.
  struct Read {
    float horizontal, vertical;
    bool taken;
    const char* error;
  };
  const Read read[] = {
      {std::nanf(""), 1, false, "horizontal interval is nan"},
      {1, -0.5f, false, "vertical interval is -0.5"},
      {1, std::numeric_limits<float>::infinity(), false, "vertical interval is inf"},
      {1e30f, 0, true, ""},
  };
  for (const Read& row : read) {
    SCOPED_TRACE(row.error);
    LayoutSettings written;
    written.rotation = 1;
    written.horizontalGap = row.horizontal;
    written.verticalGap = row.vertical;
    ASSERT_TRUE(WriteLayoutSettings(LayoutSettingsPath().c_str(), written));
    LayoutSettings s;
    std::string error = "left over";
    EXPECT_EQ(ReadLayoutSettings(LayoutSettingsPath().c_str(), &s, &error), row.taken);
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(s.rotation, row.taken ? 1 : 0);
    EXPECT_EQ(s.horizontalGap, row.taken ? row.horizontal : 0.0f);
  }
  // The dialog says the file is damaged rather than lost.
  DialogScript script;
  script.Then([](HWND dlg) {
    EXPECT_EQ(MessageBoxHook::LastText(),
              "$$14502.par is damaged (its vertical interval is inf): the mark settings are not taken.");
    EXPECT_EQ(Text(dlg, CMarkSetDlg::kVertical), "0.00");
    ::SendMessage(dlg, WM_COMMAND, IDCANCEL, 0);
  });
  LayoutSettings inf;
  inf.verticalGap = std::numeric_limits<float>::infinity();
  ASSERT_TRUE(WriteLayoutSettings(LayoutSettingsPath().c_str(), inf));
  MessageBoxHook::Reset();
  MessageBoxHook::PushAnswer(IDOK);
  CMarkSetDlg dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_TRUE(script.Done());
}

}  // namespace
