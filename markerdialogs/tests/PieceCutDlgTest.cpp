// The piece cut dialog: the cut line's result rules (fractions across the box, the
// edge coding of a two-point line), the ratio line, the method radios, the drag
// handle, the two-point clicks in the preview, and the remembered choices.
#include "markerdialogs/PieceCutDlg.h"

#include <gtest/gtest.h>

#include "markerdialogs/tests/MarkerDialogKit.h"

#include <cmath>
#include <cstring>
#include <string>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerviews/MarkerGlobals.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/MarkerSamples.h"
#include "testkit/ScopedProgramFolder.h"

using uitest::DialogScript;

namespace {

using markerdialogs_test::MarkerDialogTest;

// Checks the cut calculation at two levels: directly, by calling CutAcross, CutThrough and
// EvaluateCutText, and through the open dialog, where scripted steps set texts, click radios and
// send mouse messages to the preview. A script is queued before DoModal; within it the live
// preview is examined, and after the dialog closes result members such as m_bValid and
// m_fPosition1 are read. Choices pass from one opening to the next through a file under Par, which
// the last test also reads and alters directly.
TEST(PieceCutRules, ALineAcrossGivesItsFractionFromTheTopOrTheRight) {
  const CBoundBox box(0, 0, 10, 20);
  const struct {
    int direction;
    FPoint a;
    bool valid;
    float position;
  } rows[] = {{0, {-5, 15}, true, 0.25f}, {0, {-5, 20}, false, 0.0f}, {0, {-5, 0}, false, 1.0f},
              {1, {7.5f, 30}, true, 0.25f}, {1, {10, 30}, false, 0.0f}};
  // Direction 0 measures down from the top, (20 - 15) / 20 = 0.25, and direction 1 leftwards from
  // the right, (10 - 7.5) / 10 = 0.25. A line on the box's edge is not valid, yet its position, 0
  // or 1, is still filled in.
  for (const auto& row : rows) {
    const SCutResult r = CutAcross(box, row.direction, row.a, row.a);
    EXPECT_EQ(r.valid, row.valid) << row.direction << " " << row.a.x << "," << row.a.y;
    EXPECT_FLOAT_EQ(r.first, row.position);
  }
}

// The tens of a code name the edge, 10 left, 20 top, 30 right, 40 bottom, and the rest is the
// fraction along it. The left edge counts upwards and the right one downwards, so a level line at
// y = 5 in a height of 20 gives 10 + 5/20 = 10.25 and 30 + 15/20 = 30.75. The corner (10, 20) is
// coded as the end of the top edge, 21.0, not as the start of the right one, 30.0.
TEST(PieceCutRules, ATwoPointLineRunsFromEdgeToEdgeWithItsEndsCoded) {
  const CBoundBox box(0, 0, 10, 20);
  const struct {
    FPoint a, b;
    bool valid;
    float first, second;
  } rows[] = {
      {{2, 5}, {8, 5}, true, 10.25f, 30.75f},    // inside: lengthened to the left and right edges
      {{5, 2}, {5, 18}, true, 40.5f, 20.5f},     // upwards: bottom edge, then top
      {{0, 0}, {10, 20}, true, 10.0f, 21.0f},    // corner to corner
      {{0, 2}, {0, 8}, false, 0, 0},             // along the left edge
      {{20, 30}, {21, 30}, false, 0, 0},         // misses the box
      {{3, 3}, {3, 3}, false, 0, 0},             // no line
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.a.x) + "," + std::to_string(row.a.y));
    const SCutResult r = CutThrough(box, row.a, row.b);
    EXPECT_EQ(r.valid, row.valid);
    if (!row.valid) continue;
    EXPECT_NEAR(r.first, row.first, 1e-4);
    EXPECT_NEAR(r.second, row.second, 1e-4);
  }
}

// Blanks around the expression are skipped and brackets bind first, 2*(1+2) = 6. An empty text or
// an unfinished expression is refused through the return value.
TEST(PieceCutRules, InputsAreFormulas) {
  float v = 0;
  EXPECT_TRUE(EvaluateCutText("0.25", true, &v));
  EXPECT_FLOAT_EQ(v, 0.25f);
  EXPECT_TRUE(EvaluateCutText("  1/3 ", true, &v));
  EXPECT_NEAR(v, 1.0f / 3, 1e-6);
  EXPECT_TRUE(EvaluateCutText("2*(1+2)", false, &v));
  EXPECT_FLOAT_EQ(v, 6.0f);
  EXPECT_FALSE(EvaluateCutText("", true, &v));
  EXPECT_FALSE(EvaluateCutText("2*(", true, &v));
}

class PieceCutDlgTest : public MarkerDialogTest {
 protected:
  void SetUp() override {
    MarkerDialogTest::SetUp();
    BuildSampleMarker(g_markerFile);
    const CPlacedPieceList& pieces = g_markerFile.GetCurrentLayer()->GetPieces();
    // The loop stops at the first piece on bed 1. The pointer is borrowed from the layer's list,
    // so the tests hand it to the dialog but never delete it.
    for (int i = 0; i < pieces.GetCount() && !piece; ++i)
      if (pieces.GetAt(i)->GetBedNumber() == 1) piece = pieces.GetAt(i);
    ASSERT_NE(piece, nullptr);
  }
  // FromHandlePermanent finds the existing C++ object and never makes a temporary wrapper, which
  // the cast to CPieceCutDlg depends on.
  static CPieceCutDlg* Self(HWND dlg) { return static_cast<CPieceCutDlg*>(CWnd::FromHandlePermanent(dlg)); }
  // Sends the button going down and no release; positions are client pixels of the preview.
  static void Press(CPieceCutPreview& p, CPoint at) { p.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y)); }
  static void Move(CPieceCutPreview& p, CPoint at) { p.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y)); }
  static bool Checked(HWND dlg, int id) { return SendMessage(GetDlgItem(dlg, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  CPlacedPiece* piece = nullptr;
};

TEST_F(PieceCutDlgTest, ARatioDrawsAHorizontalLineAQuarterBelowTheTopAndZeroOrOneNone) {
  const struct {
    const char* ratio;
    bool line;
  } rows[] = {{"0.25", true}, {"0", false}, {"1", false}, {"1/3", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.ratio);
    bool line = false;
    int lineY = 0, expectedY = 0;
    DialogScript script;
    script.Then([&](HWND dlg) {
      // The text goes in before the radio is clicked, because the click draws the line from what
      // the field then holds.
      SetWindowText(GetDlgItem(dlg, 1046), row.ratio);
      uitest::Click(GetDlgItem(dlg, 1039));
      CPieceCutPreview& p = Self(dlg)->m_preview;
      line = p.HasLine();
      const CBoundBox& box = p.PieceBox();
      const float r = std::strcmp(row.ratio, "1/3") == 0 ? 1.0f / 3 : 0.25f;
      // Piece coordinates grow upwards, so a quarter below the top is ymax less a quarter of the
      // height; ToDevice turns that into the pixel row.
      expectedY = p.ToDevice({box.xmin, box.ymax - r * (box.ymax - box.ymin)}).y;
      lineY = p.LineStart().y;
      EXPECT_EQ(p.LineStart().y, p.LineEnd().y);
      uitest::Click(GetDlgItem(dlg, IDOK));
    });
    CPieceCutDlg dlg;
    dlg.m_pPiece = piece;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(line, row.line);
    // OK closes the dialog even without a line; m_bValid is what tells the caller whether there is
    // a cut.
    EXPECT_EQ(dlg.m_bValid, row.line);
    if (!row.line) continue;
    EXPECT_EQ(lineY, expectedY);
    EXPECT_NEAR(dlg.m_fPosition1, std::strcmp(row.ratio, "1/3") == 0 ? 1.0f / 3 : 0.25f, 0.02f);
    EXPECT_EQ(dlg.m_direction16, 0);
  }
}

TEST_F(PieceCutDlgTest, AVerticalMethodThenHorizontalGivesTheSameMethodAndNoLine) {
  DialogScript script;
  script.Then([&](HWND dlg) {
    SetWindowText(GetDlgItem(dlg, 1049), "0.5");
    uitest::Click(GetDlgItem(dlg, 1043));
    EXPECT_TRUE(Self(dlg)->m_preview.HasLine());
    uitest::Click(GetDlgItem(dlg, 1044));  // element length, vertical
    EXPECT_EQ(Self(dlg)->m_nMethod, 6);
    EXPECT_FALSE(Self(dlg)->m_preview.HasLine());
    uitest::Click(GetDlgItem(dlg, CPieceCutDlg::kHorizontal));
    // Changing direction keeps the kind of method: vertical 6 becomes its horizontal counterpart
    // 2, radio 1040. The line drawn for the earlier method must not survive the change.
    EXPECT_EQ(Self(dlg)->m_nMethod, 2);
    EXPECT_EQ(Self(dlg)->m_nDirection, 0);
    EXPECT_TRUE(Checked(dlg, 1040));
    EXPECT_FALSE(Self(dlg)->m_preview.HasLine());
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  CPieceCutDlg dlg;
  dlg.m_pPiece = piece;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(dlg.m_bValid);
}

TEST_F(PieceCutDlgTest, DraggingStartsOnlyWithinTwoPixelsAndMovesTheLine) {
  DialogScript script;
  script.Then([&](HWND dlg) {
    CPieceCutPreview& p = Self(dlg)->m_preview;
    SetWindowText(GetDlgItem(dlg, 1046), "0.5");
    uitest::Click(GetDlgItem(dlg, 1039));
    ASSERT_TRUE(p.HasLine());
    const CPoint on = p.LineStart();
    // Twenty pixels along from the line's start, so the presses below differ only in their
    // distance above or below the line.
    const int x = on.x + 20;
    Press(p, CPoint(x, on.y + 3));
    EXPECT_FALSE(p.IsDragging());
    Move(p, CPoint(x, on.y + 2));
    EXPECT_EQ(p.LastCursor(), 6);
    Press(p, CPoint(x, on.y - 2));
    EXPECT_TRUE(p.IsDragging());
    Move(p, CPoint(x, on.y + 15));
    // A second press, not a release, ends the drag.
    Press(p, CPoint(x, on.y + 15));
    EXPECT_FALSE(p.IsDragging());
    // The line lands on the pointer itself: it was caught 2 pixels above, yet it moves by 15 and
    // not by 17.
    EXPECT_EQ(p.LineStart().y, on.y + 15);
    uitest::Click(GetDlgItem(dlg, IDCANCEL));
  });
  CPieceCutDlg dlg;
  dlg.m_pPiece = piece;
  dlg.DoModal();
  EXPECT_TRUE(script.Done());
}

TEST_F(PieceCutDlgTest, TwoClicksInsideThePieceGiveALineWithBothEndsOnItsEdges) {
  DialogScript script;
  script.Then([&](HWND dlg) {
    CPieceCutPreview& p = Self(dlg)->m_preview;
    uitest::Click(GetDlgItem(dlg, CPieceCutDlg::kTwoPoints));
    const CBoundBox& box = p.PieceBox();
    const float w = box.xmax - box.xmin, h = box.ymax - box.ymin;
    Press(p, p.ToDevice({box.xmin + 0.3f * w, box.ymin + 0.5f * h}));
    EXPECT_TRUE(p.HasFirstPoint());
    EXPECT_FALSE(p.HasLine());
    // Both points lie at half height, so the line is level; the stretch from 0.3 to 0.6 of the
    // width is lengthened to both sides, giving the codes 10.5 and 30.5 below.
    Press(p, p.ToDevice({box.xmin + 0.6f * w, box.ymin + 0.5f * h}));
    EXPECT_TRUE(p.HasLine());
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  CPieceCutDlg dlg;
  dlg.m_pPiece = piece;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  ASSERT_TRUE(dlg.m_bValid);
  EXPECT_EQ(dlg.m_direction16, 2);
  // From the left edge near its middle to the right edge near its middle.
  EXPECT_NEAR(dlg.m_fPosition1, 10.5f, 0.05f);
  EXPECT_NEAR(dlg.m_fPosition2, 30.5f, 0.05f);
}

TEST_F(PieceCutDlgTest, AnElementPickPlacesTheLineAtALengthAlongItOrADistanceFromItsEnd) {
  // The piece's first line shape and its two ends.
  FPoint ends[2] = {};
  bool found = false;
  for (int i = 0; i < piece->GetShapeCount() && !found; ++i) {
    float p[4];
    // The type is tested first, so GetPoints runs only on line shapes, whose two x, y pairs fill p
    // exactly.
    if (piece->GetShape(i)->GetType() == 2 && piece->GetShape(i)->GetPoints(p) == 2) {
      ends[0] = {p[0], p[1]};
      ends[1] = {p[2], p[3]};
      found = true;
    }
  }
  ASSERT_TRUE(found);
  const float length = std::hypot(ends[1].x - ends[0].x, ends[1].y - ends[0].y);
  // The line must be longer than 1 so that the point 1 cm along it still lies on it.
  ASSERT_GT(length, 1.0f);
  // A length is measured along the slope, a distance straight up. On a line that rises 30 over a
  // length of 50, 1 cm along raises the cut by 30/50 = 0.6, while a distance of 2 raises it by 2
  // whatever the slope.
  const struct {
    int radio, edit;
    const char* text;
    float expectedY;
  } rows[] = {
      {1040, 1047, "1", ends[0].y + (ends[1].y - ends[0].y) / length},  // 1 cm along the line
      {1041, 1048, "2", ends[0].y + 2.0f},                               // 2 cm above its end
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.radio);
    DialogScript script;
    script.Then([&](HWND dlg) {
      CPieceCutPreview& p = Self(dlg)->m_preview;
      uitest::Click(GetDlgItem(dlg, row.radio));
      // Here the text follows the radio, so the line placed by the press has to use the field's
      // newer content.
      SetWindowText(GetDlgItem(dlg, row.edit), row.text);
      Move(p, p.ToDevice(ends[0]));
      EXPECT_EQ(p.LastCursor(), row.radio == 1040 ? 8 : 3);
      Press(p, p.ToDevice(ends[0]));
      ASSERT_TRUE(p.HasLine());
      EXPECT_EQ(p.LineStart().y, p.ToDevice({ends[0].x, row.expectedY}).y);
      EXPECT_EQ(p.LineStart().y, p.LineEnd().y);
      uitest::Click(GetDlgItem(dlg, IDCANCEL));
    });
    CPieceCutDlg dlg;
    dlg.m_pPiece = piece;
    dlg.DoModal();
    EXPECT_TRUE(script.Done());
  }
}

TEST_F(PieceCutDlgTest, TheNextOpeningShowsTheStoredChoicesAndDrawsAStoredRatioAtOnce) {
  DialogScript first;
  first.Then([&](HWND dlg) {
    SetWindowText(GetDlgItem(dlg, 1049), "0.4");
    // This field belongs to a method that is not chosen; its text must be stored all the same.
    SetWindowText(GetDlgItem(dlg, 1051), "2.5");
    SetWindowText(GetDlgItem(dlg, CPieceCutDlg::kAllowance), "1.5");
    uitest::Click(GetDlgItem(dlg, 1043));
    uitest::Click(GetDlgItem(dlg, IDOK));
  });
  CPieceCutDlg dlg;
  dlg.m_pPiece = piece;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.m_bValid);
  // The typed 0.4 counts from the left while the result counts from the right: 1 - 0.4 = 0.6.
  EXPECT_NEAR(dlg.m_fPosition1, 0.6f, 0.02f);  // reported from the right
  EXPECT_EQ(folder.Read("Par/$$PexaCutInfo.par").size(), 488u);

  DialogScript second;
  second.Then([&](HWND dlg) {
    EXPECT_TRUE(Checked(dlg, CPieceCutDlg::kVertical));
    EXPECT_TRUE(Checked(dlg, 1043));
    EXPECT_EQ(uitest::Text(dlg, 1049), "0.4");
    EXPECT_EQ(uitest::Text(dlg, 1051), "2.5");
    EXPECT_EQ(uitest::Text(dlg, CPieceCutDlg::kAllowance), "1.5");
    // No radio has been clicked in this opening, so the line comes from the stored choices alone.
    EXPECT_TRUE(Self(dlg)->m_preview.HasLine());
    // An allowance out of range keeps the dialog open with the range message.
    SetWindowText(GetDlgItem(dlg, CPieceCutDlg::kAllowance), "150");
    // The answer has to be queued before the click, since the message appears while the click is
    // being handled.
    MessageBoxHook::PushAnswer(IDOK);
    uitest::Click(GetDlgItem(dlg, IDOK));
    EXPECT_FALSE(::DialogEnded(dlg));
    uitest::Click(GetDlgItem(dlg, IDCANCEL));
  });
  CPieceCutDlg again;
  again.m_pPiece = piece;
  EXPECT_EQ(again.DoModal(), IDCANCEL);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
}

TEST_F(PieceCutDlgTest, TheFileKeepsItsBytesAndAFieldWithoutTerminatorEndsInIt) {
  SCutInfo info;
  info.allowance = 0.75f;
  std::strcpy(info.texts[0], "1/3");
  std::strcpy(info.texts[5], "12.5");
  info.direction = 1;
  info.method = 7;
  ASSERT_TRUE(WriteCutInfo(info));
  const std::string bytes = folder.Read("Par/$$PexaCutInfo.par");
  // Six texts of 80 bytes take 480, which leaves 8 bytes for the allowance, the direction and the
  // method.
  ASSERT_EQ(bytes.size(), 488u);
  ASSERT_TRUE(WriteCutInfo(ReadCutInfo()));
  // Reading and writing back must reproduce the whole file, including the bytes behind each text's
  // terminator.
  EXPECT_EQ(folder.Read("Par/$$PexaCutInfo.par"), bytes);
  // 80 letters in the first field.
  std::string damaged = bytes;
  // The first text begins at byte 4, and 80 letters fill it to its last byte, leaving no
  // terminator.
  std::memset(&damaged[4], 'A', 80);
  ASSERT_TRUE(folder.Write("Par/$$PexaCutInfo.par", damaged));
  const SCutInfo read = ReadCutInfo();
  // The last letter gives way to the terminator, so 79 remain; the next text and the method show
  // that nothing ran over into them.
  EXPECT_EQ(std::string(read.texts[0]), std::string(79, 'A'));
  EXPECT_STREQ(read.texts[1], "");
  EXPECT_EQ(read.method, 7);
  // A short file: the defaults.
  ASSERT_TRUE(folder.Write("Par/$$PexaCutInfo.par", bytes.substr(0, 100)));
  // The first 100 bytes still hold the whole first text, "1/3", at bytes 4 to 83, yet it comes
  // back empty: a short file is dropped as a whole, not read as far as it goes.
  const SCutInfo none = ReadCutInfo();
  EXPECT_EQ(none.direction, 0);
  EXPECT_EQ(none.method, 0);
  EXPECT_EQ(none.allowance, 0.0f);
  EXPECT_STREQ(none.texts[0], "");
}

}  // namespace
