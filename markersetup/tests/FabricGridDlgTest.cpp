// The fabric shape and grid dialog driven as a user would: the offset and the inner
// angle worked out from each other, the display unit, the cells typed, the refused
// angles, and the lines its preview draws.
#include "markersetup/FabricGridDlg.h"

#include <gtest/gtest.h>

#include <string>

#include "base/UnitSetting.h"
#include "markerviews/MarkerText.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "markersetup/tests/FabricDialogKit.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ScopedProgramFolder.h"

using uitest::DialogScript;

namespace {

// Adds typing and reading helpers and a sample grid to the shared fixture, whose SetUp selects
// centimetres before each test.
class FabricGridDlgTest : public FabricDialogTest {
 protected:
  // Types into a field and leaves it for the OK button, as the tab key would.
  static void Enter(HWND dlg, int id, const char* text) {
    // Focus goes into the field before the text changes and on to OK afterwards, so the dialog
    // sees the user leave the field with the new text in it.
    SetFocus(GetDlgItem(dlg, id));
    SetWindowText(GetDlgItem(dlg, id), text);
    SetFocus(GetDlgItem(dlg, IDOK));
    // Handles the waiting messages, so the other fields are up to date when the test reads them.
    uitest::PumpDialogs();
  }
  static std::string Shown(HWND dlg, int id) { return uitest::Text(dlg, id).GetString(); }

  // A parallelogram by shape, though its 90 degree angle gives it no lean yet; tests that need a
  // lean set or type another angle. The length cells add up to a repeat of 5.5.
  static FabricGridValues Parallelogram() {
    FabricGridValues v;
    v.width = 150.0f;
    v.length = 1000.0f;
    v.shape = 1;
    v.skewAngle = 90.0f;
    v.origin1 = 1.5f;
    v.cells1 = {2.5f, 3.0f};
    v.cells2 = {4.0f};
    return v;
  }
};

// The offset is width / tan(angle): 150 / tan(60) is 86.60, and the same offset with a minus sign
// belongs to 120 degrees.
TEST_F(FabricGridDlgTest, TheOffsetAndTheInnerAngleFollowEachOther) {
  CFabricGridDlg dlg;
  dlg.m_values = Parallelogram();
  struct Step {
    int field;
    const char* typed;
    int other;
    std::string shown;  // in the other field; empty: only "above 90" is checked
  } steps[] = {
      {CFabricGridDlg::kSkewAngle, "60", CFabricGridDlg::kOffset, "86.60"},
      {CFabricGridDlg::kOffset, "86.60", CFabricGridDlg::kSkewAngle, "60.00"},
      {CFabricGridDlg::kOffset, "-86.60", CFabricGridDlg::kSkewAngle, "120.00"},
      // Angles without a parallelogram are refused: the last one stays.
      {CFabricGridDlg::kSkewAngle, "0", CFabricGridDlg::kSkewAngle, "120.00"},
      {CFabricGridDlg::kSkewAngle, "180", CFabricGridDlg::kSkewAngle, "120.00"},
  };
  // The script is set up before DoModal, which returns only once the dialog has ended; the steps
  // inside it work on the open window.
  DialogScript script;
  script.Then([&](HWND h) {
    // All steps run in one dialog and build on each other: the two refused angles must bring back
    // the 120.00 left by the third step.
    for (const Step& s : steps) {
      Enter(h, s.field, s.typed);
      EXPECT_EQ(Shown(h, s.other), s.shown) << s.typed;
    }
    uitest::Click(GetDlgItem(h, IDOK));
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // The angle was worked out from an offset typed with two decimals, so it is only close to 120.
  EXPECT_NEAR(dlg.m_values.skewAngle, 120.0f, 0.01f);
  EXPECT_EQ(dlg.m_values.shape, 1);
}

TEST_F(FabricGridDlgTest, MillimetresShowTheOffsetAndKeepCentimetres) {
  // The unit is a global setting; the fixture's TearDown puts centimetres back for the next test.
  g_unitSetting.SetUnit(kUnitMM);
  CFabricGridDlg dlg;
  dlg.m_values = Parallelogram();
  dlg.m_values.skewAngle = 60.0f;
  DialogScript script;
  script.Then([&](HWND h) {
    // 150 / tan(60) is 86.603 cm, shown as 866.03 mm.
    EXPECT_EQ(Shown(h, CFabricGridDlg::kOffset), "866.03");
    EXPECT_EQ(Shown(h, CFabricGridDlg::kSkewAngle), "60.00");
    EXPECT_EQ(Shown(h, CFabricGridDlg::kOrigin1), "15.00");
    EXPECT_EQ(Shown(h, CFabricGridDlg::kCells1), "25.00,30.00,");
    // The cells 2.5 and 3.0 add up to 5.5 cm, or 55.00 mm.
    EXPECT_EQ(Shown(h, CFabricGridDlg::kRepeat1), "55.00");
    uitest::Click(GetDlgItem(h, IDOK));
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // The unit touches only what is displayed: after OK the values are still in centimetres, not ten
  // times as large.
  EXPECT_FLOAT_EQ(dlg.m_values.skewAngle, 60.0f);
  EXPECT_FLOAT_EQ(dlg.m_values.origin1, 1.5f);
  EXPECT_EQ(dlg.m_values.cells1, (std::vector<float>{2.5f, 3.0f}));
  EXPECT_EQ(dlg.m_values.cells2, (std::vector<float>{4.0f}));
}

TEST_F(FabricGridDlgTest, TypedCellsKeepOnlyPositiveNumbers) {
  // Empty items, zero, negative numbers and text are dropped without stopping the list, and the
  // repeat is the sum of what remains: 2.5 + 3 gives 5.50.
  struct Case {
    const char* typed;
    std::vector<float> cells;
    const char* repeat;
    const char* shownAgain;
  } cases[] = {
      {"2.5,,0,-1,3,", {2.5f, 3.0f}, "5.50", "2.50,3.00,"},
      {"  1,x,2  ", {1.0f, 2.0f}, "3.00", "1.00,2.00,"},
      {",,", {}, "0.00", ""},
  };
  for (const Case& c : cases) {
    // A new dialog for each case keeps the cells of the previous one out of the result.
    CFabricGridDlg dlg;
    dlg.m_values = Parallelogram();
    std::string repeat;
    DialogScript script;
    script.Then([&](HWND h) {
      Enter(h, CFabricGridDlg::kCells1, c.typed);
      // Read while the dialog is open, because the field is gone after DoModal.
      repeat = Shown(h, CFabricGridDlg::kRepeat1);
      uitest::Click(GetDlgItem(h, IDOK));
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_values.cells1, c.cells) << c.typed;
    EXPECT_EQ(repeat, c.repeat) << c.typed;
    // The written form ends each cell with a comma, and an empty list gives an empty text.
    EXPECT_EQ(FormatFabricCells(dlg.m_values.cells1), c.shownAgain) << c.typed;
  }
}

TEST_F(FabricGridDlgTest, EqualAnglesOtherThanZeroAreRefused) {
  // Two families at one angle are refused at 45 degrees, but 0 and 0 is let through.
  struct Case {
    const char *angle1, *angle2;
    bool refused;
  } cases[] = {{"45", "45", true}, {"0", "0", false}, {"0", "90", false}, {"30", "60", false}};
  for (const Case& c : cases) {
    // Clears the count and any answer the previous case left unused, so ShownCount starts at 0 for
    // each case.
    MessageBoxHook::Reset();
    MessageBoxHook::PushAnswer(IDOK);
    CFabricGridDlg dlg;
    dlg.m_values = Parallelogram();
    DialogScript script;
    script.Then([&](HWND h) {
      Enter(h, CFabricGridDlg::kAngle1, c.angle1);
      Enter(h, CFabricGridDlg::kAngle2, c.angle2);
      uitest::Click(GetDlgItem(h, IDOK));
      // Still open after the message: only Cancel ends it.
      if (MessageBoxHook::ShownCount() > 0) uitest::Click(GetDlgItem(h, IDCANCEL));
    });
    // A refused OK leaves the dialog open and the script then cancels it, hence IDCANCEL for those
    // cases.
    const INT_PTR result = dlg.DoModal();
    EXPECT_EQ(result, c.refused ? IDCANCEL : IDOK) << c.angle1 << " " << c.angle2;
    EXPECT_EQ(MessageBoxHook::ShownCount(), c.refused ? 1 : 0);
    if (c.refused) EXPECT_EQ(MessageBoxHook::LastText(), MarkerText(CFabricGridDlg::kTextSameAngles));
    // Without this the comparison above would also pass if the text table had not loaded and both
    // texts were empty.
    if (c.refused) EXPECT_FALSE(MessageBoxHook::LastText().IsEmpty());
  }
}

TEST_F(FabricGridDlgTest, ARectangleLeavesWithNinetyDegreesAndNoOffset) {
  CFabricGridDlg dlg;
  dlg.m_values = Parallelogram();
  // Starting from a real lean shows that choosing the rectangle resets the angle to 90 and the
  // offset to 0.
  dlg.m_values.skewAngle = 60.0f;
  DialogScript script;
  script.Then([&](HWND h) {
    uitest::Click(GetDlgItem(h, CFabricGridDlg::kRectangle));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, CFabricGridDlg::kSkewAngle)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(h, CFabricGridDlg::kOffset)));
    uitest::Click(GetDlgItem(h, IDOK));
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_values.shape, 0);
  EXPECT_EQ(dlg.m_values.skewAngle, 90.0f);
  EXPECT_EQ(dlg.m_values.offset, 0.0f);
}

// With no cells the grid fields stay blank although angle2 is 90. Blank fields must not be read
// back as 0 on OK, or that angle would be lost.
TEST_F(FabricGridDlgTest, AnEmptyGridShowsEmptyFieldsAndLeavesTheNewGridAngles) {
  CFabricGridDlg dlg;
  dlg.m_values.width = 150.0f;
  dlg.m_values.angle1 = 0;
  dlg.m_values.angle2 = 90;
  DialogScript script;
  script.Then([&](HWND h) {
    for (int id : {CFabricGridDlg::kOrigin1, CFabricGridDlg::kAngle1, CFabricGridDlg::kAngle2, CFabricGridDlg::kCells1,
                   CFabricGridDlg::kRepeat2})
      EXPECT_EQ(Shown(h, id), "") << id;
    uitest::Click(GetDlgItem(h, IDOK));
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_values.angle1, 0.0f);
  EXPECT_EQ(dlg.m_values.angle2, 90.0f);
  EXPECT_TRUE(dlg.m_values.cells1.empty());
}

// The preview's lines: repeat by repeat, colour 0 where a repeat starts, the first
// half a repeat before the fabric; nothing without a repeat.
TEST(FabricPreviewLines, EachFamilyIsDrawnRepeatByRepeat) {
  FabricGridValues v;
  v.width = 150.0f;
  v.skewAngle = 90.0f;
  v.cells1 = {1.0f, 2.0f, 1.0f};
  v.repeat1 = 4.0f;
  v.angle1 = 0;
  std::vector<FabricPreviewLine> lines = FabricPreviewLines(v);
  // Window 12 high: repeats from -2 while they start below 12: -2, 2, 6, 10.
  ASSERT_EQ(lines.size(), 12u);
  // Four repeats of three cells give the 12 lines; the colour is the place of the line within its
  // repeat.
  const int colours[] = {0, 1, 2, 0, 1, 2, 0, 1};
  // Each line lies after the cells before it: -2, then -2 + 1, then -2 + 1 + 2, and the last cell
  // of 1 leads to the next repeat at 2.
  EXPECT_EQ(lines[0].from.y, -2.0f);
  EXPECT_EQ(lines[1].from.y, -1.0f);
  EXPECT_EQ(lines[2].from.y, 1.0f);
  EXPECT_EQ(lines[3].from.y, 2.0f);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lines[size_t(i)].colour, colours[i]) << i;
  EXPECT_EQ(lines[0].from.x, 0.0f);
  EXPECT_EQ(lines[0].to.x, CFabricPreview::kFabricLength);

  // The width family at 90 degrees across a parallelogram, lines from edge to edge.
  v.cells2 = {3.0f, 3.0f};
  v.repeat2 = 6.0f;
  v.angle2 = 90.0f;
  v.skewAngle = 60.0f;
  lines = FabricPreviewLines(v);
  // The length family is still set and draws its own lines, so only lines with equal x at both
  // ends are counted.
  int vertical = 0;
  for (const FabricPreviewLine& l : lines) {
    if (l.from.x != l.to.x) continue;
    ++vertical;
    // The lines run the full width of the fabric, from 0 to 150.
    EXPECT_EQ(l.from.y, 0.0f);
    EXPECT_EQ(l.to.y, 150.0f);
  }
  // From -3 while a repeat starts before 18: -3, 3, 9, 15, two lines each.
  EXPECT_EQ(vertical, 8);

  // A slanted family leans by width / tan(angle) across the fabric.
  FabricGridValues slant;
  slant.width = 10.0f;
  slant.skewAngle = 90.0f;
  slant.cells1 = {5.0f};
  slant.repeat1 = 5.0f;
  slant.angle1 = 45.0f;
  lines = FabricPreviewLines(slant);
  ASSERT_FALSE(lines.empty());
  // At 45 degrees the tangent is 1, so a width of 10 gives a lean of 10; starting at -10, the
  // first line ends at about 0.
  EXPECT_NEAR(lines[0].to.x - lines[0].from.x, 10.0f, 1e-3f);
  EXPECT_NEAR(lines[0].from.x, -10.0f, 1e-3f);

  FabricGridValues none;
  none.width = 150.0f;
  // The only cell is 0 and repeat1 is not set, so there is no step to advance by and no line may
  // come out.
  none.cells1 = {0.0f};
  EXPECT_TRUE(FabricPreviewLines(none).empty());
}

}  // namespace
