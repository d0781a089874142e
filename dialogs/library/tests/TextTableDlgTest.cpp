// The text table dialog: the record OK writes (golden bytes from its layout) and the
// ".wzf" it stores back unchanged, rows shown and stored in the display unit, the row
// flags that are never reset, Cancel, and OK without a table.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "base/Folders.h"
#include "base/UnitSetting.h"
#include "dialogs/library/TextTableDlg.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "dialogs/tool/ToolDialog.h"
#include "platform/ui/DialogTemplate.h"

using uitest::DialogScript;
using uitest::Press;

namespace {

namespace F = TextTableFile;

using libtest::Bytes;
using libtest::TableText;

// A table: row 0 "SIZE &" / "M" 1.2 cm; row 1 with no first text but a second text
// and a height; centred, over an area, frame on, spacing 0.5.
std::vector<uint8_t> Table() {
  std::vector<uint8_t> b(F::kSize, 0);
  auto row = [&](int i, const char* first, const char* second, float height) {
    std::strcpy(reinterpret_cast<char*>(b.data() + F::kText + i * F::kRowRoom), first);
    std::strcpy(reinterpret_cast<char*>(b.data() + F::kSecond + i * F::kRowRoom), second);
    std::memcpy(b.data() + F::kHeight + i * 4, &height, 4);
    b[F::kInUse + i] = height > 0.001f ? 1 : 0;
  };
  row(0, "SIZE &", "M", 1.2f);
  row(1, "", "hidden", 2.0f);
  const int32_t one = 1;
  std::memcpy(b.data() + F::kAlign, &one, 4);
  std::memcpy(b.data() + F::kLayout, &one, 4);
  b[F::kFrame] = 1;
  const float gap = 0.5f;
  std::memcpy(b.data() + F::kGap, &gap, 4);
  return b;
}

class TextTableDlgTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    m_unit = g_unitSetting.GetUnit();
    g_unitSetting.SetUnit(kUnitCM);
    path = std::string(g_folders.Path(CDataFolders::kText)) + "/Label.wzf";
  }
  void TearDown() override { g_unitSetting.SetUnit(m_unit); }
  void WriteTable(const std::vector<uint8_t>& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  int Run(int button, const std::function<void(CTextTableDlg&)>& step = {}) {
    DialogScript script;
    script.Then([&](HWND dlg) {
      auto* d = static_cast<CTextTableDlg*>(CWnd::FromHandlePermanent(dlg));
      if (step) step(*d);
      uitest::Click(GetDlgItem(dlg, button));
    });
    CTextTableDlg d;
    int result = static_cast<int>(d.DoModal());
    EXPECT_TRUE(script.Done());
    return result;
  }
  static void EditCell(CEditableListCtrl& list, int row, int column, const char* text) {
    CRect cell;
    ASSERT_TRUE(list.GetCellRect(column, row, &cell));
    uitest::ClickAt(list.m_hWnd, cell.left + 5 + row, cell.CenterPoint().y);
    ASSERT_NE(list.GetActiveEditor(), nullptr);
    uitest::Type(text);
    Press(VK_RETURN);
  }
  std::string path;
  int16_t m_unit = kUnitCM;
};

TEST_F(TextTableDlgTest, OkWritesTheRecordOfItsLayoutAndTheTableRoundTrips) {
  const std::vector<uint8_t> table = Table();
  WriteTable(table);
  ASSERT_EQ(Bytes(path).size(), 1151u);
  EXPECT_EQ(Run(IDOK, [](CTextTableDlg& d) {
              EXPECT_EQ(d.GetList().GetItemText(0, 0), CString("SIZE &"));
              EXPECT_EQ(d.GetList().GetItemText(0, 1), CString("M"));
              // The rows are cells to edit, not a choice: none shows selected.
              for (int i = 0; i < d.GetList().GetItemCount(); ++i)
                EXPECT_FALSE(d.GetList().GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) << i;
              // A row without its first text shows empty whatever else it holds.
              EXPECT_EQ(d.GetList().GetItemText(1, 1), CString(""));
              EXPECT_EQ(d.GetList().GetItemText(1, 2), CString(""));
              EXPECT_TRUE(d.IsDlgButtonChecked(CTextTableDlg::kCentred));
              EXPECT_TRUE(d.IsDlgButtonChecked(CTextTableDlg::kByArea));
              EXPECT_TRUE(d.IsDlgButtonChecked(CTextTableDlg::kFrame));
            }),
            IDOK);
  // Golden: the size as a float, the 256-byte path, the exit word 7, the 1151-byte table.
  std::vector<uint8_t> golden(4 + TextTableSettings::kSize, 0);
  const float size = 1409.0f;
  std::memcpy(golden.data(), &size, 4);
  std::memcpy(golden.data() + 4, path.data(), path.size());
  golden[4 + 256] = 7;
  std::vector<uint8_t> stored = table;
  // Row 1 was shown empty, so it goes back without its second text and height; its
  // flag stays.
  std::memset(stored.data() + F::kSecond + 1 * F::kRowRoom, 0, F::kRowRoom);
  std::memset(stored.data() + F::kHeight + 4, 0, 4);
  std::memcpy(golden.data() + 4 + 258, stored.data(), F::kSize);
  EXPECT_EQ(Bytes(ToolRecordPath("11010")), golden);
  EXPECT_EQ(Bytes(path), stored);
  // Opened and confirmed again, the file keeps its bytes.
  Run(IDOK);
  EXPECT_EQ(Bytes(path), stored);
}

TEST_F(TextTableDlgTest, HeightsGoThroughTheDisplayUnitAndFlagsAreNeverReset) {
  WriteTable(Table());
  g_unitSetting.SetUnit(kUnitMM);
  Run(IDOK, [](CTextTableDlg& d) {
    EXPECT_EQ(g_unitSetting.ParseLength(d.GetList().GetItemText(0, 2).GetString()), 1.2f);
    EXPECT_EQ(std::atof(d.GetList().GetItemText(0, 2).GetString()), 12.0);
    EditCell(d.GetList(), 2, 0, "NEW");
    EditCell(d.GetList(), 2, 2, "25");  // millimetres
    EditCell(d.GetList(), 0, 2, "0");   // the height cleared
  });
  std::vector<uint8_t> now = Bytes(path);
  ASSERT_EQ(now.size(), 1151u);
  float h2 = 0, h0 = 1;
  std::memcpy(&h2, now.data() + F::kHeight + 8, 4);
  std::memcpy(&h0, now.data() + F::kHeight, 4);
  EXPECT_FLOAT_EQ(h2, 2.5f);
  EXPECT_EQ(now[F::kInUse + 2], 1);
  EXPECT_EQ(h0, 0.0f);
  EXPECT_EQ(now[F::kInUse + 0], 1);  // stays 1
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(now.data() + F::kText + 2 * F::kRowRoom)), "NEW");
}

TEST_F(TextTableDlgTest, CancelWritesBackTheLastOkWithEight) {
  WriteTable(Table());
  Run(IDOK);
  std::vector<uint8_t> ok = Bytes(ToolRecordPath("11010"));
  ASSERT_EQ(ok.size(), 4 + TextTableSettings::kSize);
  EXPECT_EQ(Run(IDCANCEL, [](CTextTableDlg& d) { d.CheckRadioButton(CTextTableDlg::kLeft, CTextTableDlg::kCentred, CTextTableDlg::kLeft); }),
            IDCANCEL);
  std::vector<uint8_t> cancelled = Bytes(ToolRecordPath("11010"));
  ok[4 + 256] = 8;
  EXPECT_EQ(cancelled, ok);
}

TEST_F(TextTableDlgTest, OkWithoutATableWritesOnlyTheRecordWithAnEmptyPath) {
  EXPECT_EQ(Run(IDOK, [](CTextTableDlg& d) { EXPECT_EQ(d.GetList().GetItemCount(), 0); }), IDOK);
  std::vector<uint8_t> record = Bytes(ToolRecordPath("11010"));
  ASSERT_EQ(record.size(), 4 + TextTableSettings::kSize);
  EXPECT_EQ(record[4], 0);
  EXPECT_EQ(record[4 + 256], 7);
}

}  // namespace
