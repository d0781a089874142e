// The length mark and alignment line dialogs, headless: where a new mark goes and its
// texts (one undo step), the texts dialog, the horizontal lines' text both ways, the
// vertical line, and "$$PexalineVH" across a restart.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/UnitSetting.h"
#include "marker/LayerBeds.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "markerdialogs/AlignLinesDlg.h"
#include "markerdialogs/LengthMarkDlgs.h"
#include "markerdialogs/tests/DialogTestKit.h"
#include "markerviews/MarkerWorkspace.h"
#include "platform/sys/MessageBox.h"
#include "testkit/MarkerSamples.h"

using uitest::DialogScript;

namespace {

class LineDialogsTest : public MarkerDialogTest {
 protected:
  void SetUp() override {
    MarkerDialogTest::SetUp();
    g_unitSetting.SetUnit(kUnitCM);
    g_unitSetting.SetResolution(1000);
    BuildSampleMarker(file);
    file.ClearAllHistory();
    file.SetCurrentLayerNumber(1);
    layer = file.GetCurrentLayer();
    layer->Beds().RecalcStatistics();
  }
  void TearDown() override {
    g_unitSetting.SetUnit(kUnitCM);
    MarkerDialogTest::TearDown();
  }
  CMarkerFile file;
  CMarkerLayer* layer = nullptr;
};

// ---- length marks

TEST_F(LineDialogsTest, ANewMarkGoesWhereTheDialogSaysAndUndoTakesItOut) {
  struct Case {
    const char* name;
    int unit;
    bool atPosition;
    const char *position, *before, *after;
    float expected;  // < 0: the bed's used length
  };
  const Case cases[] = {
      {"at the used length whatever the edit holds", kUnitCM, false, "55", "B", "A", -1},
      {"15 inches", kUnitInch, true, "15", "front", "back", 38.1f},
      {"empty texts", kUnitMM, true, "120", "", "", 12.0f},
  };
  const int bed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_unitSetting.SetUnit(c.unit);
    DialogScript script;
    script.Then([&](HWND dlg) {
      EXPECT_TRUE(IsChecked(dlg, CLengthMarkAddDlg::kAtUsedLength));
      EXPECT_EQ(uitest::Text(dlg, CLengthMarkAddDlg::kPosition), "");
      if (c.atPosition) Click(dlg, CLengthMarkAddDlg::kAtPosition);
      SetText(dlg, CLengthMarkAddDlg::kPosition, c.position);
      SetText(dlg, CLengthMarkAddDlg::kBefore, c.before);
      SetText(dlg, CLengthMarkAddDlg::kAfter, c.after);
      Click(dlg, IDOK);
    });
    CLengthMarkAddDlg d;
    ASSERT_EQ(d.DoModal(), IDOK);
    const int before = layer->GetLengthMarkCount();
    float position = 0;
    ASSERT_TRUE(AddLengthMarkFromDialog(*layer, bed, d, &position));
    ASSERT_EQ(layer->GetLengthMarkCount(), before + 1);
    int32_t kind = 0;
    float at = 0;
    CString first, second;
    layer->GetLengthMark(before + 1, &kind, &at, &first, &second);
    EXPECT_EQ(kind, bed);
    EXPECT_NEAR(at, c.expected < 0 ? layer->Beds().GetBedLength(bed) : c.expected, 1e-4);
    EXPECT_EQ(at, position);
    EXPECT_EQ(first, c.after);  // the first text is the one after the line
    EXPECT_EQ(second, c.before);
    ASSERT_EQ(layer->Undo(), 0);
    EXPECT_EQ(layer->GetLengthMarkCount(), before);
  }
}

TEST_F(LineDialogsTest, TheTextsDialogShowsAndReturnsBothTexts) {
  DialogScript script;
  script.Then([&](HWND dlg) {
    EXPECT_EQ(uitest::Text(dlg, CLengthMarkTextDlg::kBefore), "old before");
    EXPECT_EQ(uitest::Text(dlg, CLengthMarkTextDlg::kAfter), "old after");
    SetText(dlg, CLengthMarkTextDlg::kBefore, "");
    SetText(dlg, CLengthMarkTextDlg::kAfter, "new after");
    Click(dlg, IDOK);
  });
  CLengthMarkTextDlg d;
  d.m_strBefore = "old before";
  d.m_strAfter = "old after";
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(d.m_strBefore, "");
  EXPECT_EQ(d.m_strAfter, "new after");
}

// ---- alignment lines

TEST_F(LineDialogsTest, TheHorizontalTextTakesUpToThreePositionsAboveZero) {
  struct Case {
    const char* text;
    int unit;
    float lines[3];
  };
  const Case cases[] = {
      {"10,20,30,40", kUnitCM, {10, 20, 30}},
      {"abc,15", kUnitCM, {15, -1, -1}},
      {"-5,0,7", kUnitCM, {7, -1, -1}},
      {",,8,", kUnitCM, {8, -1, -1}},
      {"100,250", kUnitMM, {10, 25, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    g_unitSetting.SetUnit(c.unit);
    float lines[3];
    CAlignLinesDlg::ParseHorizontalLines(c.text, lines);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(lines[i], c.lines[i], 1e-5) << i;
  }
  g_unitSetting.SetUnit(kUnitCM);
  const float shown[3] = {12, 30, -1};
  EXPECT_EQ(CAlignLinesDlg::FormatHorizontalLines(shown), "12.00,30.00,");
}

TEST_F(LineDialogsTest, TheDialogSetsTheWorkspaceAndTheFile) {
  struct Case {
    const char* name;
    int unit;
    const char* horizontal;  // null: as shown
    bool atUsedLength;
    const char* vertical;
    float lines[4];  // < -1.5: the used length
  };
  const Case cases[] = {
      {"an empty text keeps the lines", kUnitCM, "", false, "44", {12, 30, -1, 44}},
      {"500 millimetres", kUnitMM, "100", false, "500", {10, -1, -1, 50}},
      {"at the used length", kUnitCM, nullptr, true, "3", {12, 30, -1, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_unitSetting.SetUnit(c.unit);
    CMarkerWorkspace ws;
    ws.SetHorizontalLinePositions(12, 30, -1);
    ws.SetVerticalLinePosition(20);
    DialogScript script;
    script.Then([&](HWND dlg) {
      if (c.unit == kUnitCM) {
        EXPECT_EQ(uitest::Text(dlg, CAlignLinesDlg::kHorizontal), "12.00,30.00,");
        EXPECT_EQ(uitest::Text(dlg, CAlignLinesDlg::kVertical), "20.00");
      }
      EXPECT_TRUE(IsChecked(dlg, CAlignLinesDlg::kAtPosition));
      if (c.horizontal != nullptr) SetText(dlg, CAlignLinesDlg::kHorizontal, c.horizontal);
      if (c.atUsedLength) Click(dlg, CAlignLinesDlg::kAtUsedLength);
      SetText(dlg, CAlignLinesDlg::kVertical, c.vertical);
      Click(dlg, IDOK);
    });
    CAlignLinesDlg d(&ws, &file);
    ASSERT_EQ(d.DoModal(), IDOK);
    const float vertical = c.lines[3] < -1.5f ? layer->Beds().GetUsedLength() : c.lines[3];
    const float* h = ws.GetHorizontalLinePositions();
    EXPECT_NEAR(h[0], c.lines[0], 1e-4);
    EXPECT_NEAR(h[1], c.lines[1], 1e-4);
    EXPECT_NEAR(h[2], c.lines[2], 1e-4);
    EXPECT_NEAR(ws.GetVerticalLinePosition(), vertical, 1e-4);
    const std::string bytes = ParFile(CMarkerWorkspace::kLinePositionsFile);
    ASSERT_EQ(bytes.size(), 16u);
    float stored[4];
    std::memcpy(stored, bytes.data(), 16);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stored[i], h[i]) << i;
    EXPECT_EQ(stored[3], ws.GetVerticalLinePosition());
  }
}

// A position that is no line (0 or below, no number) is refused with the range named,
// the dialog staying open and nothing stored, instead of being dropped unseen.
TEST_F(LineDialogsTest, APositionOutOfRangeIsRefusedWithItsRange) {
  struct Case {
    const char* horizontal;
    const char* vertical;
    const char* said;
  };
  const Case cases[] = {
      {"0", "20", "Enter a value above 0.00."},
      {"12,-5", "20", "Enter a value above 0.00."},
      {"abc,15", "20", "Enter a value above 0.00."},
      {"12", "-3", "Enter a value of 0.00 or more."},
      {"12", "x", "Enter a value of 0.00 or more."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.horizontal) + " / " + c.vertical);
    g_unitSetting.SetUnit(kUnitCM);
    CMarkerWorkspace ws;
    ws.SetHorizontalLinePositions(12, 30, -1);
    ws.SetVerticalLinePosition(20);
    MessageBoxHook::Reset();
    bool stayed = false;
    DialogScript script;
    script.Then([&](HWND dlg) {
      SetText(dlg, CAlignLinesDlg::kHorizontal, c.horizontal);
      SetText(dlg, CAlignLinesDlg::kVertical, c.vertical);
      MessageBoxHook::PushAnswer(IDOK);
      Click(dlg, IDOK);
      stayed = IsWindow(dlg) && IsWindowVisible(dlg);
      Click(dlg, IDCANCEL);
    });
    CAlignLinesDlg d(&ws, &file);
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(MessageBoxHook::ShownCount(), 1);
    EXPECT_EQ(std::string(MessageBoxHook::LastText().GetString()), c.said);
    EXPECT_EQ(ws.GetHorizontalLinePositions()[1], 30.0f);
    EXPECT_EQ(ws.GetVerticalLinePosition(), 20.0f);
  }
}

TEST_F(LineDialogsTest, AnUnusedLineComesBackAsZeroAndConfirmingKeepsItUnused) {
  CMarkerWorkspace first;
  first.SetHorizontalLinePositions(10, -1, -1);
  first.SetVerticalLinePosition(50);
  ASSERT_TRUE(CAlignLinesDlg::WriteLinePositions(first));
  const std::string written = ParFile(CMarkerWorkspace::kLinePositionsFile);
  CMarkerWorkspace restarted;
  restarted.LoadOptions();
  DialogScript script;
  script.Then([&](HWND dlg) {
    // The slots read back as 0 are no lines and are not shown as lines at 0.
    EXPECT_EQ(uitest::Text(dlg, CAlignLinesDlg::kHorizontal), "10.00,");
    Click(dlg, IDOK);
  });
  CAlignLinesDlg d(&restarted, &file);
  ASSERT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(ParFile(CMarkerWorkspace::kLinePositionsFile), written);
}

}  // namespace
