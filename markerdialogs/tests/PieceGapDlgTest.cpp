// The piece gap dialog: a turned and flipped piece is shown in its own orientation,
// OK rebuilds outline 1 from outline 2 by the four values and puts both back where
// the piece lies, an outline of three points stays as it is, and Cancel gives nothing.
#include "markerdialogs/PieceGapDlg.h"

#include <gtest/gtest.h>

#include "markerdialogs/tests/MarkerDialogKit.h"

#include <cmath>
#include <vector>

#include "base/UnitSetting.h"
#include "marker/MarkerFile.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "markerviews/MarkerGlobals.h"
#include "platform/gdi/DC.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Display.h"
#include "platform/ui/tests/DialogKit.h"

using uitest::DialogScript;

namespace {

using markerdialogs_test::MarkerDialogTest;

CPointArray Points(std::vector<FPoint> points) {
  CPointArray out;
  for (const FPoint& p : points) out.Add(p.x, p.y);
  return out;
}

void ExpectSame(const CPointArray& a, const CPointArray& b, float within = 1e-3f) {
  ASSERT_EQ(a.GetSize(), b.GetSize());
  for (int i = 0; i < a.GetSize(); ++i) {
    EXPECT_NEAR(a.GetData()[i].x, b.GetData()[i].x, within) << i;
    EXPECT_NEAR(a.GetData()[i].y, b.GetData()[i].y, within) << i;
  }
}

CBoundBox Box(const CPointArray& a) {
  CBoundBox box;
  for (int i = 0; i < a.GetSize(); ++i) box.Union(CBoundBox(a.GetData()[i].x, a.GetData()[i].y, a.GetData()[i].x, a.GetData()[i].y));
  return box;
}

class PieceGapDlgTest : public MarkerDialogTest {
 protected:
  void SetUp() override {
    MarkerDialogTest::SetUp();
    // A piece 10 wide and 20 high as drafted, laid turned by 90 degrees and flipped.
    own = Points({{0, 0}, {10, 0}, {10, 20}, {0, 20}, {0, 0}});
    const FPoint grain[2] = {{5, 2}, {5, 18}};
    piece.SetGrainLine(2, grain);
    CPieceTransform t(90.0f);
    t.SetFlip(1);
    piece.SetTransform(t);
    placed = own;
    CPieceGapDlg::ToPlacement(piece, false, placed);
    piece.SetOutline(placed.GetSize(), placed.GetData());
    piece.SetOutline2(placed.GetSize(), placed.GetData());
  }
  // Runs the dialog with the four texts typed, OK or Cancel.
  INT_PTR Run(CPieceGapDlg& dlg, std::vector<const char*> typed, int button, std::vector<CString>* shown = nullptr) {
    DialogScript script;
    script.Then([&](HWND h) {
      for (int i = 0; i < 4; ++i) {
        if (shown) shown->push_back(uitest::Text(h, CPieceGapDlg::kEdits[i]));
        if (i < static_cast<int>(typed.size())) SetWindowText(GetDlgItem(h, CPieceGapDlg::kEdits[i]), typed[static_cast<size_t>(i)]);
      }
      uitest::Click(GetDlgItem(h, button));
    });
    dlg.m_pPiece = &piece;
    return dlg.DoModal();
  }
  CPlacedPiece piece;
  CPointArray own, placed;
};

TEST_F(PieceGapDlgTest, ATurnedFlippedPieceShowsUnturnedAndZeroValuesGiveOutlineTwoPlacedAsBefore) {
  CPieceGapDlg dlg;
  CPointArray previewed;
  DialogScript script;
  script.Then([&](HWND h) {
    auto* self = static_cast<CPieceGapDlg*>(CWnd::FromHandlePermanent(h));
    previewed = self->m_preview.First();
    uitest::Click(GetDlgItem(h, IDOK));
  });
  dlg.m_pPiece = &piece;
  ASSERT_EQ(dlg.DoModal(), IDOK);
  ExpectSame(previewed, own);
  ExpectSame(dlg.m_outline1, placed);
  ExpectSame(dlg.m_outline2, placed);
}

TEST_F(PieceGapDlgTest, TheValuesAreLengthsInTheDisplayUnitAndGrowTheBoxSideBySide) {
  g_unitSetting.SetUnit(kUnitMM);
  CPieceGapDlg dlg;
  dlg.m_fSides[0] = 0.5f;
  std::vector<CString> shown;
  // Top 10 mm, bottom 20, left 5, right 0.
  ASSERT_EQ(Run(dlg, {"10", "20", "5", "0"}, IDOK, &shown), IDOK);
  EXPECT_EQ(shown[0], "5");
  EXPECT_EQ(shown[1], "");
  EXPECT_FLOAT_EQ(dlg.m_fSides[0], 1.0f);
  EXPECT_FLOAT_EQ(dlg.m_fSides[1], 2.0f);
  EXPECT_FLOAT_EQ(dlg.m_fSides[2], 0.5f);
  // In the piece's own orientation the box grew by the values; the second outline stays.
  CPointArray first = dlg.m_outline1;
  CPieceGapDlg::ToOwnOrientation(piece, false, first);
  const CBoundBox box = Box(first);
  EXPECT_NEAR(box.ymax, 21.0f, 1e-3);
  EXPECT_NEAR(box.ymin, -2.0f, 1e-3);
  EXPECT_NEAR(box.xmin, -0.5f, 1e-3);
  EXPECT_NEAR(box.xmax, 10.0f, 1e-3);
  ExpectSame(dlg.m_outline2, placed);
}

TEST_F(PieceGapDlgTest, AThreePointOutlineStaysAndCancelGivesNothing) {
  const CPointArray three = Points({{0, 0}, {10, 0}, {0, 20}});
  piece.SetOutline2(three.GetSize(), three.GetData());
  CPieceGapDlg dlg;
  ASSERT_EQ(Run(dlg, {"3", "3", "3", "3"}, IDOK), IDOK);
  ExpectSame(dlg.m_outline1, three);
  CPieceGapDlg cancelled;
  EXPECT_EQ(Run(cancelled, {"3"}, IDCANCEL), IDCANCEL);
  EXPECT_EQ(cancelled.m_outline1.GetSize(), 0);
  EXPECT_EQ(cancelled.m_outline2.GetSize(), 0);
}

TEST_F(PieceGapDlgTest, APieceOfAReversedSetIsTurnedBackHalfRound) {
  // A pivot off the piece's middle, so that a half turn shows.
  const FPoint grain[2] = {{2, 2}, {2, 18}};
  piece.SetGrainLine(2, grain);
  CPointArray turned = own;
  CPieceGapDlg::ToPlacement(piece, true, turned);
  CPointArray back = turned;
  CPieceGapDlg::ToOwnOrientation(piece, true, back);
  ExpectSame(back, own);
  CPointArray wrong = turned;
  CPieceGapDlg::ToOwnOrientation(piece, false, wrong);
  EXPECT_GT(std::fabs(Box(wrong).ymax - Box(own).ymax) + std::fabs(Box(wrong).xmin - Box(own).xmin), 1.0f);
}

}  // namespace
