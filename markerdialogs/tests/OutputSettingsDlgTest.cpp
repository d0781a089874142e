// The output settings dialog, headless on the sample marker: the switches without
// files and their enabling, word 28 and its reopening, the set count's calculation
// and storing, the lengths in centimetres whatever the unit, and what Cancel and OK
// keep of the files and the layer.
#include "markerdialogs/OutputSettingsDlg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "marker/LayerBeds.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/tests/MarkerDialogKit.h"
#include "markerviews/MarkerText.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/MarkerSamples.h"

namespace {

using D = COutputSettingsDlg;

// Opens the output settings dialog on the first layer of the sample marker, operates its controls
// by their ids and checks the files and the layer afterwards. Tests go through Open, which runs
// the given function on the shown dialog and then ends it with OK, or with Cancel if asked. File
// and Words then read back what was written. A test that opens the dialog twice relies on the
// files the first OK left behind.
class OutputSettingsDlgTest : public markerdialogs_test::MarkerDialogTest {
 protected:
  void SetUp() override {
    MarkerDialogTest::SetUp();
    BuildSampleMarker(g_markerFile);
    g_markerFile.SetCurrentLayerNumber(1);
    layer = g_markerFile.GetCurrentLayer();
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests can use
    // the layer without checking it.
    ASSERT_NE(layer, nullptr);
    layer->Beds().RecalcStatistics();
    // The set count test divides this length by the typed count. With a length of 0 its quotients
    // would all look alike.
    ASSERT_GT(layer->Beds().GetUsedLength(), 0.01f);
  }
  // Takes the bare name, as in D::kOutFlagFile, and adds the folder and the extension.
  std::string File(const char* name) const { return folder.Read(std::string("Par/") + name + ".par"); }
  // The file as 16-bit words in the machine's byte order. An odd last byte is dropped: 5 bytes
  // give 2 words.
  std::vector<int16_t> Words(const char* name) const {
    const std::string bytes = File(name);
    std::vector<int16_t> w(bytes.size() / 2);
    std::memcpy(w.data(), bytes.data(), w.size() * 2);
    return w;
  }
  // Opens the dialog on the layer, lets `drive` look and type, ends it with `end`.
  int Open(const std::function<void(HWND)>& drive, int end = IDOK) {
    uitest::DialogScript script;
    script.Then([&](HWND h) {
      // Runs before the closing command is sent, so it must leave the dialog open.
      drive(h);
      ::SendMessage(h, WM_COMMAND, end, 0);
    });
    D dlg;
    // Set before DoModal, because the dialog takes its lengths and texts from this layer.
    dlg.m_pLayer = layer;
    return static_cast<int>(dlg.DoModal());
  }
  static bool Checked(HWND h, int id) { return IsDlgButtonChecked(h, id) == BST_CHECKED; }
  static bool Enabled(HWND h, int id) { return IsWindowEnabled(GetDlgItem(h, id)); }
  static void Click(HWND h, int id) { uitest::Click(GetDlgItem(h, id)); }
  // Belongs to g_markerFile and is fetched again in SetUp for each test, so it must not be deleted
  // here.
  CMarkerLayer* layer = nullptr;
};

std::string Format(const char* format, float value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Check and enabling are compared separately because a disabled box can still be checked: 1030 and
// 1041 are checked but cannot be clicked, while 1027 is neither.
TEST_F(OutputSettingsDlgTest, WithoutFilesTheDefaultsShowAndEnableTheirParts) {
  Open([](HWND h) {
    const struct {
      int id;
      bool checked, enabled;
    } rows[] = {
        {1018, true, true},  {D::kAbove, true, true}, {D::kRight, false, true},
        {1124, false, true}, {1027, false, false},     {1024, false, false},
        {1030, true, false}, {1125, true, true},       {1033, true, true},
        {1034, true, true},  {1035, true, true},       {1084, false, true},
        {1041, true, false}, {D::kInnerCut, true, false}, {D::kPageByPage, true, false},
        {1048, false, true}, {1047, false, false},
    };
    for (const auto& row : rows) {
      EXPECT_EQ(Checked(h, row.id), row.checked) << row.id;
      EXPECT_EQ(Enabled(h, row.id), row.enabled) << row.id;
    }
    for (int id : D::kPartBox) {
      EXPECT_TRUE(Checked(h, id)) << id;
      EXPECT_TRUE(Enabled(h, id)) << id;
    }
    Click(h, 1035);  // the label's parts follow the text box
    for (int id : D::kPartBox) EXPECT_FALSE(Enabled(h, id)) << id;
    // 1124 starts unchecked and 1027 disabled; checking the first enables the second.
    Click(h, 1124);
    EXPECT_TRUE(Enabled(h, 1027));
  }, IDCANCEL);
  EXPECT_FALSE(folder.Has("Par/$$PexaOutFlag.par"));
  EXPECT_FALSE(folder.Has("Par/$$PexaPartName.par"));
}

// With the marker program's own texts, as it shows the dialog.
TEST_F(OutputSettingsDlgTest, EveryLabelFitsItsControl) {
  // Loaded before the dialog opens, so that the labels are measured with these texts, and freed
  // again after it closes.
  LoadMarkerTextTable(VK_PEXA_RESOURCES "/pexastr.edt");
  std::vector<std::string> cut;
  Open([&cut](HWND h) { cut = markerdialogs_test::CutLabels(h); }, IDCANCEL);
  FreeMarkerTextTable();
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

// With no element chosen word 28 is 0, and the dialog then reopens with kPieceByPiece checked,
// although kPageByPage is what it shows without files.
TEST_F(OutputSettingsDlgTest, NoCuttingElementStoresNoOrderAndReopensPieceByPiece) {
  Open([](HWND h) {
    // By default 1084 is off and 1041 is checked but disabled, so this click comes before the one
    // on 1041.
    Click(h, 1084);
    for (int id : {1041, 1070}) Click(h, id);  // 1042 is off already
    Click(h, 1124), Click(h, 1024), Click(h, 1169);  // perimeter, the last word of a box
  });
  std::vector<int16_t> words = Words(D::kOutFlagFile);
  ASSERT_EQ(words.size(), 100u);
  EXPECT_EQ(words[21], 1);
  EXPECT_EQ(words[28], 0);
  EXPECT_EQ(words[38], 1);
  // Word 38 is the last one a box sets; the remaining 61 words of the 100 are written as 0.
  for (int i = 39; i < 100; ++i) EXPECT_EQ(words[i], 0) << i;
  Open([](HWND h) {
    EXPECT_TRUE(Checked(h, D::kPieceByPiece));
    EXPECT_FALSE(Checked(h, D::kPageByPage));
  });
}

// The clicks move the settings away from the defaults, so a second opening that ignored the files
// would write different bytes.
TEST_F(OutputSettingsDlgTest, WrittenFilesReadAndWriteBackTheSameBytes) {
  Open([](HWND h) {
    Click(h, 1124), Click(h, 1031), Click(h, D::kRight), Click(h, 2031), Click(h, 1048), Click(h, 1165);
  });
  const std::string out = File(D::kOutFlagFile), parts = File(D::kPartNameFile);
  ASSERT_EQ(out.size(), 200u);
  ASSERT_EQ(parts.size(), 12u);
  EXPECT_EQ(Words(D::kOutFlagFile)[1], 2);
  // The parts start checked, so the 0 in the third word comes from one of the clicks above.
  EXPECT_EQ(Words(D::kPartNameFile), (std::vector<int16_t>{1, 1, 0, 1, 1, 1}));
  // Touches nothing and presses OK: what is written now is just what the dialog read from the
  // files.
  Open([](HWND) {});
  EXPECT_EQ(File(D::kOutFlagFile), out);
  EXPECT_EQ(File(D::kPartNameFile), parts);
}

// Calculate cuts the count to a whole number, while OK stores it as typed: "2.5" shows the used
// length divided by 2 and stores 2.5. A count of 0 or below shows "0.00", without a division, and
// stores 0.
TEST_F(OutputSettingsDlgTest, SetCountCalculatesWithAWholeNumberAndOkStoresTheDecimal) {
  layer->SetSetCount(0);
  const float used = layer->Beds().GetUsedLength();
  const struct {
    const char* typed;
    std::string shown;
    float stored;
  } rows[] = {
      {"4", Format("%7.3f", used / 4), 4.0f},
      {"2.5", Format("%7.3f", used / 2), 2.5f},
      {"0", "0.00", 0.0f},
      {"-3", "0.00", 0.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    // The row before has stored its count in the layer. Back at 0, the dialog opens with "0.00"
    // per set again.
    layer->SetSetCount(0);
    Open([&](HWND h) {
      EXPECT_EQ(uitest::Text(h, D::kPerSet), "0.00");
      SetWindowText(GetDlgItem(h, D::kSetCount), row.typed);
      Click(h, D::kCalculate);
      EXPECT_EQ(uitest::Text(h, D::kPerSet), row.shown.c_str());
    });
    EXPECT_FLOAT_EQ(layer->GetSetCount(), row.stored);
  }
}

// The unit changes the name shown beside the lengths, taken from text 20 + unit, but not the
// numbers.
TEST_F(OutputSettingsDlgTest, LengthsStayInCentimetresWhateverTheUnit) {
  for (int unit : {kUnitMM, kUnitCM, kUnitInch}) {
    SCOPED_TRACE(unit);
    g_unitSetting.SetUnit(unit);
    Open([&](HWND h) {
      EXPECT_EQ(uitest::Text(h, D::kWidth), Format("%7.3f", layer->GetWidth()).c_str());
      EXPECT_EQ(uitest::Text(h, D::kUsedLength), Format("%7.3f", layer->Beds().GetUsedLength()).c_str());
      EXPECT_EQ(uitest::Text(h, D::kUnitName), MarkerText(20 + unit));
      EXPECT_FALSE(Enabled(h, D::kWidth));
    }, IDCANCEL);
  }
}

// The dialog fills the description box itself on opening. That text must not reach the layer on
// Cancel, where the earlier description has to survive.
TEST_F(OutputSettingsDlgTest, CancelKeepsTheDescriptionAndOkStoresTheTypedTexts) {
  layer->SetDescription("typed by hand");
  layer->SetNote("old note");
  CString rebuilt;
  Open([&](HWND h) { rebuilt = uitest::Text(h, D::kDescription); }, IDCANCEL);
  EXPECT_EQ(layer->GetDescription(), CString("typed by hand"));
  EXPECT_FALSE(rebuilt.IsEmpty());
  EXPECT_FALSE(folder.Has("Par/$$PexaOutFlag.par"));
  Open([](HWND h) {
    SetWindowText(GetDlgItem(h, D::kDescription), "new description");
    SetWindowText(GetDlgItem(h, D::kNote), "new note");
  });
  EXPECT_EQ(layer->GetDescription(), CString("new description"));
  // GetNote fills the string it is given, unlike GetDescription, which returns its text.
  CString note;
  layer->GetNote(note);
  EXPECT_EQ(note, CString("new note"));
}

}  // namespace
