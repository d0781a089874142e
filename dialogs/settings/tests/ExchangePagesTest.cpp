// The DXF export and plotter-file import pages: what they show without a record and
// from a stored one, the bytes Apply writes, and records that are short or damaged.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "base/UnitSetting.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "dialogs/settings/ExchangePages.h"
#include "platform/ui/DialogTemplate.h"

using uitest::DialogScript;

namespace {

// Binary mode keeps each byte of the record as stored. A file that cannot be opened gives an empty
// string, which never equals an expected record.
std::string Bytes(const CString& path) {
  std::ifstream in(path.GetString(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole file. The stream is a temporary, closed at the end of the statement, so the
// page can read the record straight afterwards.
void WriteBytes(const CString& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path.GetString(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
}

// The pages are built without arguments and the lengths follow g_unitSetting, so the fixture has
// to change that global and put it back for the tests that follow.
class ExchangePagesTest : public libtest::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&libtest::TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    saved = g_unitSetting.GetUnit();
    savedResolution = g_unitSetting.GetResolution();
    // With millimetres and a resolution of 10, lengths show one decimal. The record holds
    // centimetres: a stored 0.5 appears as "5" and 1.25 as "12.5".
    g_unitSetting.SetUnit(kUnitMM);
    g_unitSetting.SetResolution(10);
  }
  void TearDown() override {
    g_unitSetting.SetUnit(saved);
    g_unitSetting.SetResolution(savedResolution);
  }
  // The page in a sheet run modally; the step ends it.
  void Run(CPropertyPage& page, const std::function<void(HWND)>& step) {
    CPropertySheet sheet("", &owner);
    sheet.AddPage(&page);
    DialogScript script;
    script.Then(step);
    sheet.DoModal();
    EXPECT_TRUE(script.Done());
  }
  // Takes the window that holds the control: the sheet for OK and Cancel, the page's m_hWnd for
  // the page's own buttons.
  static void Press(HWND dlg, int id) { uitest::Click(GetDlgItem(dlg, id)); }
  static bool Checked(CWnd& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }
  int16_t saved = 0;
  int savedResolution = 0;
};

TEST_F(ExchangePagesTest, WithoutARecordTheDxfPageShowsTheDefaultsAndOkWritesThem) {
  std::remove(DxfRecordPath().GetString());
  CDxfPage page;
  Run(page, [&](HWND dlg) {
    // The arrow buttons run from 2227 in the order of the stored type, so the default type 3
    // checks 2227 + 3 = 2230.
    EXPECT_TRUE(Checked(page, 2230));  // both sides, single arrows
    for (int id : {2227, 2228, 2229, 2231}) EXPECT_FALSE(Checked(page, id)) << id;
    EXPECT_TRUE(Checked(page, CDxfPage::kNotchT));
    for (int id : {CDxfPage::kNotchO, CDxfPage::kNotchU, CDxfPage::kNotchV}) EXPECT_FALSE(Checked(page, id)) << id;
    EXPECT_FALSE(Checked(page, CDxfPage::kCustomSize));
    EXPECT_FALSE(::IsWindowEnabled(GetDlgItem(page.m_hWnd, CDxfPage::kLengthEdit)));
    EXPECT_FALSE(::IsWindowEnabled(GetDlgItem(page.m_hWnd, CDxfPage::kWidthEdit)));
    EXPECT_TRUE(Checked(page, CDxfPage::kAttributeTexts));
    EXPECT_TRUE(Checked(page, CDxfPage::kAnnotationTexts));
    EXPECT_EQ(uitest::Text(page.m_hWnd, CDxfPage::kDensity), "2");
    EXPECT_EQ(uitest::Text(page.m_hWnd, CDxfPage::kLengthEdit), "5");
    EXPECT_EQ(uitest::Text(page.m_hWnd, CDxfPage::kWidthEdit), "3");
    // The size switch enables the two edits.
    Press(page.m_hWnd, CDxfPage::kCustomSize);
    EXPECT_TRUE(::IsWindowEnabled(GetDlgItem(page.m_hWnd, CDxfPage::kLengthEdit)));
    // The second press turns the switch off again; otherwise OK would store customNotchSize as 1
    // and the bytes would differ from the defaults.
    Press(page.m_hWnd, CDxfPage::kCustomSize);
    Press(dlg, IDOK);
  });
  // A record built without values holds the defaults, so its stored form is exactly what OK has to
  // write when nothing was changed.
  DxfExportRecord want;
  uint8_t bytes[kDxfRecordBytes];
  StoreDxfRecord(want, bytes);
  EXPECT_EQ(Bytes(DxfRecordPath()), std::string(reinterpret_cast<char*>(bytes), sizeof bytes));
}

// Each stored arrow and notch type checks its button; values outside the lists
// check no arrow and the U notch, which Apply then writes.
TEST_F(ExchangePagesTest, StoredTypesCheckTheirButtonsAndComeBackOnApply) {
  struct Row {
    int16_t arrow, notch;
    int arrowButton, notchButton;
    int16_t arrowWritten, notchWritten;
  };
  // Arrow types 7 and -1 both check 2227 and are written as 0; notch types 0 and 9 both check U
  // and are written as 4. Arrow type 3 has no row, being the default that the test above covers.
  static const Row rows[] = {
      {0, 1, 2227, CDxfPage::kNotchO, 0, 1}, {1, 2, 2228, CDxfPage::kNotchT, 1, 2},
      {2, 3, 2229, CDxfPage::kNotchV, 2, 3}, {4, 4, 2231, CDxfPage::kNotchU, 4, 4},
      {7, 0, 2227, CDxfPage::kNotchU, 0, 4}, {-1, 9, 2227, CDxfPage::kNotchU, 0, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.arrow) + " " + std::to_string(r.notch));
    // Fields not set here keep their defaults. The checks after the run rely on that for
    // annotationTexts (1) and notchWidth (0.3).
    DxfExportRecord stored;
    stored.arrowType = r.arrow;
    stored.notchType = r.notch;
    stored.customNotchSize = 1;
    stored.attributeTexts = 0;
    stored.density = 3;
    stored.notchLength = 1.25f;
    std::vector<uint8_t> bytes(kDxfRecordBytes);
    StoreDxfRecord(stored, bytes.data());
    WriteBytes(DxfRecordPath(), bytes);
    CDxfPage page;
    Run(page, [&](HWND dlg) {
      EXPECT_TRUE(Checked(page, r.arrowButton));
      EXPECT_TRUE(Checked(page, r.notchButton));
      EXPECT_TRUE(::IsWindowEnabled(GetDlgItem(page.m_hWnd, CDxfPage::kLengthEdit)));
      EXPECT_EQ(uitest::Text(page.m_hWnd, CDxfPage::kLengthEdit), "12.5");
      EXPECT_FALSE(Checked(page, CDxfPage::kAttributeTexts));
      Press(dlg, IDOK);
    });
    const DxfExportRecord back = ReadDxfRecord(DxfRecordPath());
    EXPECT_EQ(back.arrowType, r.arrowWritten);
    EXPECT_EQ(back.notchType, r.notchWritten);
    EXPECT_EQ(back.customNotchSize, 1);
    EXPECT_EQ(back.attributeTexts, 0);
    EXPECT_EQ(back.annotationTexts, 1);
    EXPECT_EQ(back.density, 3);
    // The length went out as the text "12.5" and was read back from it, so it is compared with a
    // float tolerance instead of bit for bit.
    EXPECT_FLOAT_EQ(back.notchLength, 1.25f);
    EXPECT_FLOAT_EQ(back.notchWidth, 0.3f);
  }
}

// Clicks move the check within each group; typed lengths are read in the display
// unit; Cancel writes nothing.
TEST_F(ExchangePagesTest, ClicksTypedLengthsAndCancel) {
  std::remove(DxfRecordPath().GetString());
  CDxfPage page;
  // The defaults are 2230 and the T notch, so both must lose their check once another button of
  // their group is pressed.
  Run(page, [&](HWND dlg) {
    Press(page.m_hWnd, 2228);
    Press(page.m_hWnd, CDxfPage::kNotchV);
    EXPECT_FALSE(Checked(page, 2230));
    EXPECT_FALSE(Checked(page, CDxfPage::kNotchT));
    Press(page.m_hWnd, CDxfPage::kCustomSize);
    SetDlgItemText(page.m_hWnd, CDxfPage::kLengthEdit, "8");
    SetDlgItemText(page.m_hWnd, CDxfPage::kWidthEdit, "2.5");
    SetDlgItemText(page.m_hWnd, CDxfPage::kDensity, "1");
    Press(dlg, IDCANCEL);
  });
  // No record existed before the run, so a file that opens here could only have come from Cancel.
  EXPECT_FALSE(std::ifstream(DxfRecordPath().GetString()).good());
  CDxfPage again;
  // The same entries as above on a fresh page, ended with OK: the closing button alone decides
  // whether they are stored.
  Run(again, [&](HWND dlg) {
    Press(again.m_hWnd, 2228);
    Press(again.m_hWnd, CDxfPage::kNotchV);
    Press(again.m_hWnd, CDxfPage::kCustomSize);
    SetDlgItemText(again.m_hWnd, CDxfPage::kLengthEdit, "8");
    SetDlgItemText(again.m_hWnd, CDxfPage::kWidthEdit, "2.5");
    SetDlgItemText(again.m_hWnd, CDxfPage::kDensity, "1");
    Press(dlg, IDOK);
  });
  const DxfExportRecord r = ReadDxfRecord(DxfRecordPath());
  EXPECT_EQ(r.arrowType, 1);
  EXPECT_EQ(r.notchType, 3);
  EXPECT_EQ(r.customNotchSize, 1);
  EXPECT_EQ(r.density, 1);
  // Typed as 8 mm and 2.5 mm, stored in centimetres as 0.8 and 0.25.
  EXPECT_FLOAT_EQ(r.notchLength, 0.8f);
  EXPECT_FLOAT_EQ(r.notchWidth, 0.25f);
}

// The six bytes are three whole 16-bit fields, low byte first: arrow 1, notch 3, custom size 1.
// The fields after them, such as density 2 and length 0.5, keep their defaults.
TEST(DxfRecordTest, ShortRecordsKeepTheDefaultsOfWhatTheyLack) {
  DxfExportRecord r;
  const uint8_t six[] = {1, 0, 3, 0, 1, 0};
  EXPECT_TRUE(ParseDxfRecord(six, sizeof six, &r));
  EXPECT_EQ(r.arrowType, 1);
  EXPECT_EQ(r.notchType, 3);
  EXPECT_EQ(r.customNotchSize, 1);
  EXPECT_EQ(r.attributeTexts, 1);
  EXPECT_EQ(r.density, 2);
  EXPECT_FLOAT_EQ(r.notchLength, 0.5f);
  // Half a field is none.
  EXPECT_FALSE(ParseDxfRecord(six, 1, &r));
  EXPECT_EQ(r.arrowType, 3);
  EXPECT_EQ(r.notchType, 2);
}

// Each page's outer group names what the page sets, in words of its own (not the
// wording of another dialog's button).
TEST_F(ExchangePagesTest, TheOuterGroupsNameWhatThePagesSet) {
  CDxfPage dxf;
  // Closed with Cancel, as is the run below, because only the group's text matters here and no
  // record needs writing.
  Run(dxf, [&](HWND dlg) {
    EXPECT_EQ(uitest::Text(dxf.m_hWnd, 2240), "DXF export settings");
    Press(dlg, IDCANCEL);
  });
  CPltPage plt;
  Run(plt, [&](HWND dlg) {
    EXPECT_EQ(uitest::Text(plt.m_hWnd, 2209), "PLT import format");
    Press(dlg, IDCANCEL);
  });
}

// Byte 0 is the format: 1 checks DMPL and 0 checks HPGL. Without a record the page starts on HPGL.
TEST_F(ExchangePagesTest, ThePltPageWritesTwentyBytesWithOnlyTheFormat) {
  std::vector<uint8_t> stored(20, 0);
  stored[0] = 1;
  stored[6] = 7;  // a stray field is not kept
  WriteBytes(PltRecordPath(), stored);
  CPltPage page;
  Run(page, [&](HWND dlg) {
    EXPECT_TRUE(Checked(page, CPltPage::kDmpl));
    EXPECT_FALSE(Checked(page, CPltPage::kHpgl));
    Press(page.m_hWnd, CPltPage::kHpgl);
    EXPECT_FALSE(Checked(page, CPltPage::kDmpl));
    Press(dlg, IDOK);
  });
  // Compares the whole file, so the stray 7 at byte 6 must be gone and the length must be 20. The
  // string is built by count because a literal of null characters would end at the first one.
  EXPECT_EQ(Bytes(PltRecordPath()), std::string(20, '\0'));
  std::remove(PltRecordPath().GetString());
  CPltPage fresh;
  Run(fresh, [&](HWND dlg) {
    EXPECT_TRUE(Checked(fresh, CPltPage::kHpgl));
    Press(fresh.m_hWnd, CPltPage::kDmpl);
    Press(dlg, IDOK);
  });
  // Choosing DMPL on a fresh page sets byte 0 to 1 and leaves the other nineteen at zero.
  std::string want(20, '\0');
  want[0] = 1;
  EXPECT_EQ(Bytes(PltRecordPath()), want);
}

}  // namespace
