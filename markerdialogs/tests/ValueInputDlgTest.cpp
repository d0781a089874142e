// The value input dialog in its three modes: the caption and label of each, what the
// edit starts with, and the text read as a length in the display unit or a count.
#include "markerdialogs/ValueInputDlg.h"

#include <gtest/gtest.h>

#include "markerdialogs/tests/MarkerDialogKit.h"

#include "base/UnitSetting.h"
#include "markerviews/MarkerText.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"

using uitest::DialogScript;

namespace {

using markerdialogs_test::MarkerDialogTest;

using ValueInputDlgTest = MarkerDialogTest;

// Modes 0 and 1 read a length into m_fValue, mode 2 a number into m_nCount. Typing 15 with the
// unit mm gives 1.5 and 2.5 with cm gives 2.5, so the value is kept in centimetres. Text that is
// no number reads as 0.
TEST_F(ValueInputDlgTest, EachModeStartsAndReadsItsOwnWay) {
  const struct {
    int mode;
    int16_t unit;
    const char* typed;
    int caption, label;
    const char* start;
    float value;
    int count;
  } rows[] = {
      {0, kUnitMM, "15", 40321, 40321, "", 1.5f, 0},
      {1, kUnitCM, "2.5", 849, 849, "", 2.5f, 0},
      {0, kUnitCM, "abc", 40321, 40321, "", 0.0f, 0},
      {2, kUnitMM, "4", 40322, 40255, "1", 0.0f, 4},
      {2, kUnitCM, "0", 40322, 40255, "1", 0.0f, 0},
      {2, kUnitCM, "two", 40322, 40255, "1", 0.0f, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.typed) + " in mode " + std::to_string(row.mode));
    g_unitSetting.SetUnit(row.unit);
    CString caption, label, start;
    DialogScript script;
    // Runs while DoModal is open, so the texts are copied into locals here and compared after the
    // dialog has closed.
    script.Then([&](HWND dlg) {
      char text[64] = {};
      GetWindowText(dlg, text, sizeof text);
      caption = text;
      label = uitest::Text(dlg, CValueInputDlg::kLabel);
      start = uitest::Text(dlg, CValueInputDlg::kEdit);
      SetWindowText(GetDlgItem(dlg, CValueInputDlg::kEdit), row.typed);
      uitest::Click(GetDlgItem(dlg, IDOK));
    });
    CValueInputDlg dlg;
    dlg.m_nMode = row.mode;
    dlg.m_fValue = 99.0f;  // never shown
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(caption, MarkerText(row.caption));
    EXPECT_EQ(label, MarkerText(row.label));
    // Without this, a missing text would pass the comparisons above, as both sides would be empty.
    EXPECT_FALSE(caption.IsEmpty());
    EXPECT_EQ(start, row.start);
    // Just the member that belongs to the mode is checked; the 0 in the other column of a row is a
    // filler.
    if (row.mode == 2) EXPECT_EQ(dlg.m_nCount, row.count);
    else EXPECT_FLOAT_EQ(dlg.m_fValue, row.value);
  }
}

}  // namespace
