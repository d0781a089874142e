// The system settings sheet: what its page reads from Attribute.ini (unit type in any
// case, precision default, background), what Apply writes and sets in the running
// program (unit, resolution, background, the font records read back equal, the plot
// font rebuilt each time), and the precisions it refuses without writing anything.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "base/SysAttr.h"
#include "base/UnitSetting.h"
#include "dialogs/library/tests/LibraryTestKit.h"
#include "draw/PlotFont.h"
#include "platform/sys/MessageBox.h"
#include "platform/sys/Profile.h"
#include "platform/ui/DialogTemplate.h"
#include "shell/AttrSheet.h"

using uitest::DialogScript;

namespace {

// Compares two fonts in the form the ini file holds, the kLogFontBytes that StoreLogFont makes of
// each, not the LOGFONT structs themselves. What that form leaves out plays no part in the result.
bool SameFont(const LOGFONT& a, const LOGFONT& b) {
  uint8_t x[kLogFontBytes], y[kLogFontBytes];
  StoreLogFont(a, x);
  StoreLogFont(b, y);
  return std::memcmp(x, y, kLogFontBytes) == 0;
}

// The empty braces zero the other fields, so fonts made here differ in face, height and weight
// alone. snprintf cuts a face name that is too long and still ends it with a null.
LOGFONT Font(const char* face, int height, int weight) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
  return lf;
}

// Reads in binary, so two snapshots compare byte for byte, line ends included. A file that cannot
// be opened gives an empty string, not an error.
std::string FileText(const CString& path) {
  std::ifstream in(path.GetString(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The default "<missing>" tells an absent key from one stored with an empty value.
CString Value(const char* section, const char* key) {
  char out[256] = {};
  GetPrivateProfileString(section, key, "<missing>", out, sizeof out, AttributeIniPath().GetString());
  return out;
}

// The page under test is handed this fixture's own unit setting and filter, so a test can read
// straight from them what Apply has set.
class AttrSheetTest : public libtest::ControlTest {
 protected:
  // Every test starts from centimetres, resolution 100 and background 0, so a value that Apply
  // sets shows up as a difference. The message box hook is static and is reset here and in
  // TearDown, which keeps one test's answers and counts out of the next.
  void SetUp() override {
    ControlTest::SetUp();
    AfxSetTextSource(&libtest::TableText);
    AfxSetResourceFolder(VK_TEST_PROGRAM_DIR);
    MessageBoxHook::Reset();
    MessageBoxHook::SetEcho(false);
    units.SetUnit(kUnitCM);
    units.SetResolution(100);
    filter.SetBackColor(0);
  }
  void TearDown() override { MessageBoxHook::Reset(); }
  // Returns void because ASSERT_TRUE needs that. A failed write ends this helper alone; the
  // calling test is marked failed but runs on.
  void WriteIni(const std::string& text) { ASSERT_TRUE(folder.Write("Attribute.ini", text)); }
  // The sheet run modally; the step ends it.
  INT_PTR Run(const std::function<void(HWND, CFontPage&)>& step) {
    CAttrSheet sheet("", &owner);
    CFontPage page(units, filter);
    sheet.AddPage(&page);
    // The step has to be queued before DoModal, which returns only when the sheet has closed. The
    // step therefore must press a button that closes it.
    DialogScript script;
    script.Then([&](HWND dlg) { step(dlg, page); });
    const INT_PTR result = sheet.DoModal();
    // Catches a sheet that closed without the step having run, in which case none of the step's
    // checks would have been made.
    EXPECT_TRUE(script.Done());
    // The page is a local and is gone after the return, so its count is copied out for the test.
    lastBuilds = page.m_plotFontBuilds;
    return result;
  }
  static void Press(HWND dlg, int id) { uitest::Click(GetDlgItem(dlg, id)); }

  // The filter is built over the block, so the block must stay declared before it.
  CSysAttrBlock block;
  CElementFilter filter{block};
  CUnitSetting units;
  int lastBuilds = 0;
};

TEST_F(AttrSheetTest, ApplyWritesTheSettingsAndSetsTheRunningProgram) {
  const LOGFONT sys = Font("Sans", -13, 400), out = Font("Serif", -20, 700);
  const CString ini = AttributeIniPath();
  WriteIni("[Unit]\nType=CM\nPrecision=100\n[Line]\nBackColor=1\n");
  uint8_t bytes[kLogFontBytes];
  StoreLogFont(sys, bytes);
  // The fonts are not part of the text above because a struct key holds hex digits and a checksum,
  // which WriteProfileStruct works out.
  ASSERT_TRUE(WriteProfileStruct("Font", "SysFont", bytes, sizeof bytes, ini.GetString()));
  StoreLogFont(out, bytes);
  ASSERT_TRUE(WriteProfileStruct("Font", "OutFont", bytes, sizeof bytes, ini.GetString()));
  CFont target;
  std::string afterFirst;
  const INT_PTR result = Run([&](HWND dlg, CFontPage& page) {
    // Must be set before the first Apply, which makes the font. The target is declared outside the
    // step so that it outlives the page and can be examined after the run.
    page.m_sysFontTarget = &target;
    EXPECT_EQ(uitest::Text(page.m_hWnd, CFontPage::kSysFace), "Sans");
    EXPECT_EQ(uitest::Text(page.m_hWnd, CFontPage::kOutFace), "Serif");
    EXPECT_EQ(page.IsDlgButtonChecked(CFontPage::kCM), BST_CHECKED);
    EXPECT_EQ(page.IsDlgButtonChecked(CFontPage::kBlack), BST_CHECKED);
    EXPECT_EQ(uitest::Text(page.m_hWnd, CFontPage::kPrecision), "100");
    uitest::Click(GetDlgItem(page.m_hWnd, CFontPage::kInch));
    uitest::Click(GetDlgItem(page.m_hWnd, CFontPage::kWhite));
    // Marks the page as changed, which enables the sheet's Apply button; Apply disables it again,
    // hence the same call before the second press.
    page.SetModified();
    Press(dlg, ID_APPLY_NOW);
    EXPECT_EQ(units.GetUnit(), kUnitInch);
    EXPECT_EQ(filter.GetBackColor(), 0xFFFFFFu);
    afterFirst = FileText(ini);
    // A second Apply without changes writes the same and builds the plot font again.
    page.SetModified();
    Press(dlg, ID_APPLY_NOW);
    Press(dlg, IDOK);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(lastBuilds, 3);  // two Applies and OK
  EXPECT_EQ(FileText(ini), afterFirst);
  EXPECT_EQ(Value("Unit", "Type"), "Inch");
  EXPECT_EQ(Value("Unit", "Precision"), "100");
  // White is stored as 0 under BackColor, while the filter holds it as 0xFFFFFF.
  EXPECT_EQ(Value("Line", "BackColor"), "0");
  EXPECT_EQ(units.GetResolution(), 100);
  // Neither font was touched on the page, so both must come through three writes with the values
  // they had at the start.
  for (const auto& [key, want] : {std::pair{"SysFont", sys}, std::pair{"OutFont", out}}) {
    SCOPED_TRACE(key);
    uint8_t read[kLogFontBytes] = {};
    ASSERT_TRUE(GetPrivateProfileStruct("Font", key, read, sizeof read, ini.GetString()));
    LOGFONT lf{};
    LoadLogFont(read, &lf);
    EXPECT_TRUE(SameFont(lf, want));
  }
  // The dialogs' font was made again from the system font.
  ASSERT_NE(target.GetSafeHandle(), nullptr);
  LOGFONT made{};
  target.GetLogFont(&made);
  EXPECT_STREQ(made.lfFaceName, "Sans");
}

TEST_F(AttrSheetTest, PageShowsTheStoredUnitAndBackground) {
  struct Row {
    const char* name;
    const char* ini;
    uint32_t back;
    int unit;
    const char* precision;
  };
  // A missing or empty Precision shows as 1000, and a Type outside the known names checks the
  // centimetre button: "Feet" with 10 gives kCM and "10".
  static const Row rows[] = {
      {"inch in lower case", "[Unit]\nType=inch\nPrecision=16\n", 0xFFFFFF, CFontPage::kInch, "16"},
      {"millimetres", "[Unit]\nType=MM\n", 0, CFontPage::kMM, "1000"},
      {"the unit of code 2", "[Unit]\nType=JOG\nPrecision=\n", 0, CFontPage::kJog, "1000"},
      {"another text", "[Unit]\nType=Feet\nPrecision=10\n", 0, CFontPage::kCM, "10"},
      {"no file", nullptr, 0xFFFFFF, CFontPage::kCM, "1000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.ini) WriteIni(r.ini);
    else std::remove(AttributeIniPath().GetString());
    // No row has a BackColor key: the button checked follows the running filter, not the file.
    filter.SetBackColor(r.back);
    Run([&](HWND dlg, CFontPage& page) {
      // Compares both ways, so the row's button must be checked and the other three must not be.
      for (int id : {CFontPage::kMM, CFontPage::kCM, CFontPage::kInch, CFontPage::kJog})
        EXPECT_EQ(page.IsDlgButtonChecked(id) == BST_CHECKED, id == r.unit) << id;
      EXPECT_EQ(uitest::Text(page.m_hWnd, CFontPage::kPrecision), r.precision);
      EXPECT_EQ(page.IsDlgButtonChecked(r.back == 0xFFFFFF ? CFontPage::kWhite : CFontPage::kBlack), BST_CHECKED);
      // An unreadable font key: an empty face name.
      EXPECT_EQ(uitest::Text(page.m_hWnd, CFontPage::kSysFace), "");
      Press(dlg, IDCANCEL);
    });
  }
}

// An empty, zero or other precision would leave the display with no decimals to
// show (a resolution of 0): the page refuses it, says so and writes nothing.
TEST_F(AttrSheetTest, PrecisionThatIsNoResolutionIsRefusedAndNothingWritten) {
  struct Row {
    const char* text;
    int unit;  // button
    bool accepted;
  };
  // The unit chosen on the page decides which numbers pass: "16" is refused with centimetres and
  // accepted with inches. "10x" is refused although atoi would read 10 from it, so the whole text
  // has to be a number.
  static const Row rows[] = {
      {"", CFontPage::kCM, false},       {"0", CFontPage::kCM, false},   {"-10", CFontPage::kMM, false},
      {"250", CFontPage::kCM, false},    {"10x", CFontPage::kCM, false}, {"16", CFontPage::kCM, false},
      {"100000", CFontPage::kCM, false}, {"1000", CFontPage::kMM, true}, {"1", CFontPage::kJog, true},
      {"16", CFontPage::kInch, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("\"") + r.text + "\" " + std::to_string(r.unit));
    WriteIni("[Unit]\nType=CM\nPrecision=100\n");
    const std::string before = FileText(AttributeIniPath());
    MessageBoxHook::Reset();
    // Queued in advance so the refusal's message does not wait for a user. An accepted row leaves
    // it unused, and the Reset of the next row drops it.
    MessageBoxHook::PushAnswer(IDOK);
    // An accepted row changes these, so each row sets them again; the checks for a refused row
    // count on centimetres and 100.
    units.SetUnit(kUnitCM);
    units.SetResolution(100);
    const INT_PTR result = Run([&](HWND dlg, CFontPage& page) {
      uitest::Click(GetDlgItem(page.m_hWnd, r.unit));
      SetDlgItemText(page.m_hWnd, CFontPage::kPrecision, r.text);
      Press(dlg, IDOK);
      // A refusal keeps the sheet open.
      if (MessageBoxHook::ShownCount() > 0) Press(dlg, IDCANCEL);
    });
    EXPECT_EQ(result, r.accepted ? IDOK : IDCANCEL);
    EXPECT_EQ(MessageBoxHook::ShownCount(), r.accepted ? 0 : 1);
    if (r.accepted) {
      EXPECT_EQ(Value("Unit", "Precision"), r.text);
      EXPECT_EQ(units.GetResolution(), std::atoi(r.text));
    } else {
      // The row "-10" also clicks millimetres, so this shows that a refused precision holds back
      // the unit as well, in the file and in the running setting.
      EXPECT_EQ(FileText(AttributeIniPath()), before);
      EXPECT_EQ(units.GetResolution(), 100);
      EXPECT_EQ(units.GetUnit(), kUnitCM);
    }
  }
}

// Each byte is stored as two upper-case hex digits, followed by one more pair for the low byte of
// the sum. The five bytes take in both extremes, 00 and FF, and add up to more than one byte
// holds, so the cut of the sum is tested too.
TEST(ProfileStructTest, WrittenStructReadsBackAndItsChecksumIsChecked) {
  ScopedProgramFolder folder{TempProgramFolder::kDefaultFiles};
  ASSERT_TRUE(folder.Ok());
  const CString ini = AttributeIniPath();
  const uint8_t data[5] = {0x00, 0xFF, 0x10, 0x7A, 0x81};
  ASSERT_TRUE(WriteProfileStruct("S", "K", data, sizeof data, ini.GetString()));
  EXPECT_EQ(Value("S", "K"), "00FF107A810A");  // sum 0x20A: checksum 0A
  uint8_t read[5] = {};
  ASSERT_TRUE(GetPrivateProfileStruct("S", "K", read, sizeof read, ini.GetString()));
  EXPECT_EQ(std::memcmp(read, data, sizeof data), 0);
  uint8_t wrongSize[4] = {};
  // Five bytes are stored, so a request for four fails: the size asked for must match exactly.
  EXPECT_FALSE(GetPrivateProfileStruct("S", "K", wrongSize, sizeof wrongSize, ini.GetString()));
}

}  // namespace
