// Taking waiting pieces on the sample marker, headless with the test kit's recording
// tool stack in the main view's slot: half-automatic placement from the main view's
// taking routine (at once as one undo step, or by hand when the piece fits nowhere),
// and the waiting view: its items and rows, colours, cover ratio and layout, the
// pieces it hands to the main view, and its pane navigation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/ParFile.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "markerviews/PaneViewTools.h"
#include "markerviews/PexaAuxView.h"
#include "markerviews/PexaPartTable.h"
#include "markerviews/PexaWaitView.h"
#include "markerviews/PieceCoverDlg.h"
#include "markerviews/PieceRows.h"
#include "markerviews/SizeChoiceDlg.h"
#include "markerviews/MarkerText.h"
#include "platform/ui/tests/DialogKit.h"
#include "programs/pexa/tests/PexaFixture.h"
#include "testkit/MarkerSamples.h"
#include "testkit/RecordingToolStack.h"
#include "platform/ui/Picture.h"

namespace vk_pexa_test {
namespace {

// Loads the sample marker afresh for each test and puts m_stack in the main view's tool slot, so a
// drag that the main view starts shows up in m_stack.drags instead of waiting for real mouse
// input. A test that expects a piece to be placed turns the half-automatic flag on itself; without
// it a taken piece goes into a drag.
class PexaTakingTest : public PexaTest {
 protected:
  void SetUp() override {
    PexaTest::SetUp();
    ASSERT_TRUE(StartPexa());
    View()->SetToolStack(&m_stack);
    ASSERT_EQ(0, GetMarkerWorkspace()->LoadMarker((m_folder / "Data/Samples.pxm").c_str()));
    // Layer and style can only be chosen once the marker is loaded. ResetPartTable comes last
    // because it rebuilds the views' rows and items from the layer and style that are current at
    // that moment.
    GetMarkerFile()->SetCurrentLayerNumber(1);
    GetMarkerFile()->SetCurrentStyleIndex(0);
    GetCurrentMarkerLayer()->Beds().RecalcStatistics();
    Frame()->ResetPartTable();
  }
  void TearDown() override {
    // The stack is a member of the fixture, so the view must drop its pointer before the fixture
    // is destroyed. The view is null here if starting the program failed in SetUp.
    if (View() != nullptr) View()->SetToolStack(nullptr);
    // Several tests turn this flag on and none of them turns it off again.
    GetMarkerWorkspace()->SetHalfAutoPlacement(false);
    PexaTest::TearDown();
  }
  // Saves the marker to a private file and returns its contents, so two results can be compared to
  // show that nothing in the saved state differs. Each call overwrites the same file, so the
  // caller has to keep the returned string. A failed save is recorded, but the function still goes
  // on to read.
  std::string MarkerBytes() {
    const std::string path = m_private / "marker.pxm";
    EXPECT_EQ(GetMarkerFile()->SaveFile(path.c_str()), 0);
    return ReadAll(path);
  }
  CPexaWaitView& Waiting() { return static_cast<CPexaWaitView&>(*Frame()->GetWaitingView()); }
  // The first waiting piece of the current style.
  CPlacedPiece* FirstWaiting() {
    CPlacedPieceList pieces;
    // The selection holds pieces on the beds as well as waiting ones, so the loop below filters by
    // style and by bed number 0, which marks a waiting piece.
    CLayerQueries(*GetCurrentMarkerLayer()).SelectPieces(0, 0, pieces, 0);
    const int32_t style = GetMarkerFile()->GetCurrentStyle()->GetStyleNumber();
    for (int i = 0; i < pieces.GetCount(); ++i)
      if (pieces.GetAt(i)->GetStyleNumber() == style && pieces.GetAt(i)->GetBedNumber() == 0) return pieces.GetAt(i);
    // Null means the current style has nothing waiting, so callers check the result before they
    // use it.
    return nullptr;
  }
  CPoint DeviceCentreOf(const CWaitItem& item) {
    // A point inside the outline: the centroid of its box is inside for these pieces,
    // and hit testing says so.
    float x = (item.minX + item.maxX) / 2, y = (item.minY + item.maxY) / 2;
    // Addresses are compared, so the argument must be the view's own item and not a copy of it.
    EXPECT_EQ(&item, Waiting().HitTest(x, y));
    return Waiting().ToDevice(x, y);
  }

  // Besides counting drags it keeps the tool events it receives, and its flagsOk switch makes it
  // refuse an action.
  CRecordingToolStack m_stack;
};

// ---- the main view's taking routine

TEST_F(PexaTakingTest, HalfAutomaticTakingPlacesThePieceAtOnceAsOneUndoStep) {
  GetMarkerWorkspace()->SetHalfAutoPlacement(true);
  View()->SetToolStack(nullptr);  // no tool is needed: nothing is dragged
  CPlacedPiece* piece = FirstWaiting();
  ASSERT_NE(nullptr, piece);
  // Taken before the piece is moved, as the reference that the undo at the end has to reproduce
  // byte for byte.
  const std::string before = MarkerBytes();
  ASSERT_TRUE(View()->TakePiece(piece));
  EXPECT_EQ(1, piece->GetBedNumber());
  float box[4];
  piece->GetBoundingBox(box);
  EXPECT_NEAR(0, box[0], 0.5f) << "at the start of the empty bed";
  // Index 0 is the piece's near edge along the bed and index 3 its far edge across it, so this one
  // is held against the layer's width, with a little slack for rounding.
  EXPECT_LE(box[3], GetCurrentMarkerLayer()->GetWidth() + 0.1f);
  // The style piece counts the copy as placed.
  EXPECT_EQ(0, RemainingCopies(piece->GetStylePiece(), 1, piece->GetSide(), 0));
  ASSERT_TRUE(GetMarkerFile()->CanUndo());
  Frame()->UndoMarker(false);
  EXPECT_TRUE(MarkerBytes() == before) << "one undo takes back the bed, the count and the place";
  // Nothing is left to undo after a single undo, so bed, count and place were recorded together
  // and not as separate steps.
  EXPECT_FALSE(GetMarkerFile()->CanUndo());
}

TEST_F(PexaTakingTest, APieceThatFitsNowhereIsTakenByHandIntoADrag) {
  GetMarkerWorkspace()->SetHalfAutoPlacement(true);
  GetCurrentMarkerLayer()->SetWidth(3);  // no piece of the sample fits across 3 cm
  CPlacedPiece* piece = FirstWaiting();
  ASSERT_NE(nullptr, piece);
  // Failing to find a place is no failure of the call: it still returns true, because the piece
  // was taken, only by hand.
  ASSERT_TRUE(View()->TakePiece(piece));
  EXPECT_EQ(1, m_stack.drags);
  // At the view centre, in the drag's open step.
  CRect client;
  View()->GetClientRect(&client);
  float cx = 0, cy = 0;
  // The centre is worked out in pixels and converted to world units, because the piece's position
  // is in world units. The grain line's centre is the point of the piece that lands there, not the
  // centre of its bounding box.
  View()->GetPainterObject()->ViewToWorld(client.Width() / 2, client.Height() / 2, &cx, &cy);
  FPoint grain{};
  piece->GetGrainLineCenter(&grain);
  EXPECT_NEAR(cx, grain.x, 0.01f);
  EXPECT_NEAR(cy, grain.y, 0.01f);
}

// ---- the waiting view

TEST_F(PexaTakingTest, TheWaitingViewShowsARowPerSizeWithItsPiecesLargestFirst) {
  CPexaWaitView& view = Waiting();
  ASSERT_EQ(3, view.GetAllRows().GetSize()) << "three sizes, normal sets only";
  // With three rows, more than three items means that at least one row holds two or more, so the
  // check for gaps has neighbours to compare.
  ASSERT_GT(view.GetItemCount(), 3);
  // Rows are numbered from 1, so starting at 0 makes the first item count as a change of row,
  // which also replaces the starting value of lastMaxX before it is compared.
  int lastRow = 0;
  float lastMaxX = -1;
  for (const CWaitItem* item : view.GetShownItems()) {
    // Items come sorted by row, and the running edge below depends on that: it is only meaningful
    // while the items of a row follow one another.
    ASSERT_GE(item->row, lastRow);
    if (item->row != lastRow) lastMaxX = item->minX;  // a row starts at x = 0
    EXPECT_NEAR(lastMaxX, item->minX, 0.001f) << "side by side without a gap";
    lastMaxX = item->maxX;
    lastRow = item->row;
    EXPECT_EQ(0, item->setKind);
  }
  EXPECT_EQ(3, lastRow);
  // Sizes 17 and 1 share a colour; the file's first entry is size 1's.
  EXPECT_EQ(view.SizeColour(1), view.SizeColour(17));
  EXPECT_NE(view.SizeColour(1), view.SizeColour(2));
}

TEST_F(PexaTakingTest, ARequiredCopyWithoutAPieceOfThatKindGetsNoItem) {
  CPexaWaitView& view = Waiting();
  const int before = view.GetItemCount();
  CStylePiece* sp = FirstWaiting()->GetStylePiece();
  int32_t quotas[CStylePiece::kSlots];
  // All slots are read first, because SetLayerQuotas writes the whole array back; only the one
  // slot changed below may differ.
  sp->GetLayerQuotas(1, quotas);
  // The slot is found from side 1 and set kind 1, where kind 0 is the normal set.
  quotas[CopySlot(1, 1)] = 2;  // reversed copies asked for, none in the layer
  sp->SetLayerQuotas(1, quotas);
  Frame()->ResetPartTable();
  // The rebuild sees a quota of 2 in the reversed slot but finds no reversed piece to draw, so the
  // number of items stays as it was. A quota alone does not make an item.
  EXPECT_EQ(before, view.GetItemCount());
  for (int i = 0; i < view.GetItemCount(); ++i) EXPECT_EQ(0, view.GetItem(i)->setKind);
}

TEST_F(PexaTakingTest, CoverRatesAreStoredAsTheDialogKeepsThemAndOverlapTheRows) {
  CPexaWaitView& view = Waiting();
  struct Row {
    float typed, stored;
  };
  // Typed and stored values: 0.1 falls to 0, 0.5 is kept, 0.9 is cut to 0.8 and a negative rate
  // becomes 0. NaN compares false with both limits, so a plain test for too small or too large
  // would let it through; it has to end as 0 as well.
  for (const Row& r : {Row{0.1f, 0}, Row{0.5f, 0.5f}, Row{0.9f, 0.8f}, Row{-1, 0}, Row{std::nanf(""), 0}}) {
    SCOPED_TRACE(r.typed);
    view.SetCoverRate(r.typed);
    EXPECT_EQ(r.stored, view.GetCover());
    // The parameter file holds 32-bit integers, so the rate is stored as the bit pattern of a
    // float. It is read into an integer and copied back with memcpy, which reinterprets the bits
    // without converting the number.
    int32_t bits = 0;
    ASSERT_EQ(0, ReadWriteParFile(1, (m_folder / (std::string("Par/") + CPexaWaitView::kCoverFile)).c_str(), &bits, 1, nullptr, 0, 0,
                                  nullptr, 0));
    float stored = 0;
    std::memcpy(&stored, &bits, sizeof stored);
    EXPECT_EQ(r.stored, stored);
  }
  // With 0.8 each row's top stands a fifth of the pitch below the one above.
  view.SetCoverRate(0.8f);
  for (const CWaitItem* item : view.GetShownItems())
    EXPECT_NEAR(-(item->row - 1) * 0.2f * view.GetPitch(), item->maxY, 0.001f) << item->row;
  // A damaged file is read as the dialog would have stored it.
  const float damaged = 5.0f;
  int32_t bits = 0;
  std::memcpy(&bits, &damaged, sizeof bits);
  // A first argument of 2 writes the file, where 1 above read it. The value goes in directly, past
  // SetCoverRate, so that its limits are not applied on the way in.
  ASSERT_EQ(0, ReadWriteParFile(2, (m_folder / (std::string("Par/") + CPexaWaitView::kCoverFile)).c_str(), &bits, 1, nullptr, 0, 0,
                                nullptr, 0));
  // Made only after the file is written, so that it gets its rate from there; the 5.0 is cut to
  // the upper limit of 0.8.
  CPexaWaitView fresh;
  EXPECT_EQ(0.8f, fresh.GetCover());
}

TEST_F(PexaTakingTest, AClickOnAnItemHandsItsNextCopyToTheViewsDrag) {
  CPexaWaitView& view = Waiting();
  ASSERT_FALSE(view.GetShownItems().empty());
  // The reference is used again after the click, which relies on taking a piece leaving the view's
  // item objects in place.
  const CWaitItem& item = *view.GetShownItems().front();
  const int32_t remaining = view.RemainingOf(item);
  ASSERT_GT(remaining, 0);
  view.OnLButtonUp(0, DeviceCentreOf(item));
  EXPECT_EQ(1, m_stack.drags) << "the main view starts the drag";
  // The piece is on the bed in the drag's open step, counted as placed.
  EXPECT_EQ(remaining - 1, view.RemainingOf(item));
  // The space bar's walk goes on from this piece.
  const auto& walk = GetMarkerWorkspace()->GetNextPieces();
  // The walk's memory starts empty, so the single entry comes from this click. It names piece,
  // size, side and set kind, which is what the search for the next copy needs to continue from
  // here.
  ASSERT_EQ(1u, walk.size());
  EXPECT_EQ(item.piece, walk[0].piece);
  EXPECT_EQ(item.size, walk[0].size);
  EXPECT_EQ(item.side, walk[0].side);
  EXPECT_EQ(item.setKind, walk[0].setKind);
}

TEST_F(PexaTakingTest, AnItemVanishesWhenItsLastCopyIsPlacedWithoutARebuild) {
  GetMarkerWorkspace()->SetHalfAutoPlacement(true);
  CPexaWaitView& view = Waiting();
  const CWaitItem* item = view.GetShownItems().front();
  // The point is kept as plain numbers, so the same spot can be clicked again after the item has
  // stopped being hit.
  const float x = (item->minX + item->maxX) / 2, y = (item->minY + item->maxY) / 2;
  ASSERT_EQ(item, view.HitTest(x, y));
  // The count is read once at the start. Half-automatic placement finishes each copy within its
  // click, so n clicks use up n copies with no drag to end in between.
  for (int32_t n = view.RemainingOf(*item); n > 0; --n) view.OnLButtonUp(0, view.ToDevice(x, y));
  EXPECT_EQ(0, view.RemainingOf(*item));
  EXPECT_EQ(nullptr, view.HitTest(x, y)) << "no longer drawn nor hit";
  // The used-up item stays in the list and is only skipped when drawing and hit testing, so the
  // last click must leave this count alone.
  const int items = view.GetItemCount();
  view.OnLButtonUp(0, view.ToDevice(x, y));  // clicking where it was takes nothing
  EXPECT_EQ(items, view.GetItemCount());
  // No drag at all shows that each copy found a place by itself; one that fitted nowhere would
  // have been taken by hand.
  EXPECT_EQ(0, m_stack.drags);
}

TEST_F(PexaTakingTest, TheRowChoiceShowsTheCheckedRowsAndNoneLeavesTheViewEmpty) {
  CPexaWaitView& view = Waiting();
  std::vector<std::string> texts;
  // Each Then step serves one dialog, in order. The steps are queued before ChooseRows is called,
  // because a modal call does not return until its dialog has been closed.
  uitest::DialogScript script;
  // First the third row alone, then none.
  script
      .Then([&](HWND dlg) {
        // All ten boxes are read although only three rows exist, so that the empty label of the
        // first unused box can be checked afterwards.
        for (int i = 0; i < 10; ++i) texts.push_back(uitest::Text(dlg, CSizeChoiceDlg::kFirstBox + i).GetString());
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dlg, CSizeChoiceDlg::kFirstBox));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dlg, CSizeChoiceDlg::kFirstBox + 3))) << "past the list";
        // A click toggles a box. The boxes start checked, so switching off the first two leaves
        // the third row alone.
        uitest::Click(GetDlgItem(dlg, CSizeChoiceDlg::kFirstBox));
        uitest::Click(GetDlgItem(dlg, CSizeChoiceDlg::kFirstBox + 1));
        uitest::Click(GetDlgItem(dlg, IDOK));
      })
      .Then([&](HWND dlg) {
        // The second dialog opens with the choice left by the first, so one click on the third box
        // leaves no row checked.
        EXPECT_EQ(BST_UNCHECKED, IsDlgButtonChecked(dlg, CSizeChoiceDlg::kFirstBox));
        EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(dlg, CSizeChoiceDlg::kFirstBox + 2));
        uitest::Click(GetDlgItem(dlg, CSizeChoiceDlg::kFirstBox + 2));
        uitest::Click(GetDlgItem(dlg, IDOK));
      });
  ASSERT_EQ(IDOK, view.ChooseRows());
  EXPECT_EQ(std::string(view.GetAllRows().GetAt(0).name) + " " + MarkerText(CPexaWaitView::kTextNormalRow).GetString(),
            texts[0]);
  EXPECT_EQ("", texts[3]);
  ASSERT_EQ(1, view.GetShownRows().GetSize());
  EXPECT_EQ(view.GetAllRows().GetAt(2).sizeNumber, view.GetShownRows().GetAt(0).sizeNumber);
  // Items are numbered by their place among the shown rows, so what was row 3 becomes row 1 when
  // it is shown alone.
  for (const CWaitItem* item : view.GetShownItems()) EXPECT_EQ(1, item->row);
  ASSERT_EQ(IDOK, view.ChooseRows());
  EXPECT_TRUE(script.Done());
  EXPECT_TRUE(view.GetShownItems().empty());
  view.FitItems();
  const CBoundBox& box = view.GetBox();
  // With no item to measure, fitting falls back to a square of 3 by 3 around the origin, so the
  // view never has to scale to an empty box.
  EXPECT_EQ(-1.5f, box.xmin);
  EXPECT_EQ(-1.5f, box.ymin);
  EXPECT_EQ(1.5f, box.xmax);
  EXPECT_EQ(1.5f, box.ymax);
}

TEST_F(PexaTakingTest, TheCoverDialogShowsTheRateAndOkStoresWhatItKeeps) {
  CPexaWaitView& view = Waiting();
  view.SetCoverRate(0.5f);
  struct Row {
    const char* typed;
    float stored;
  };
  for (const Row& r : {Row{"0.1", 0}, Row{"0.9", 0.8f}, Row{"0.35", 0.35f}}) {
    SCOPED_TRACE(r.typed);
    std::string shown;
    int focus = 0;
    uitest::DialogScript script;
    script.Then([&](HWND dlg) {
      shown = uitest::Text(dlg, CPieceCoverDlg::kEdit).GetString();
      focus = uitest::FocusId();
      SetWindowText(GetDlgItem(dlg, CPieceCoverDlg::kEdit), r.typed);
      uitest::Click(GetDlgItem(dlg, IDOK));
    });
    char expected[16];
    // Formatted before the dialog opens, since OK changes the rate. The three passes expect 0.50,
    // 0.00 and 0.80, each the value the pass before left behind.
    std::snprintf(expected, sizeof expected, "%4.2f", static_cast<double>(view.GetCover()));
    view.OnMenuCommand(CPexaWaitView::kCommandCover);  // the menu's cover ratio
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(expected, shown);
    EXPECT_EQ(CPieceCoverDlg::kEdit, focus);
    EXPECT_FLOAT_EQ(r.stored, view.GetCover());
  }
  // Cancel keeps the rate.
  uitest::DialogScript cancel;
  cancel.Then([](HWND dlg) {
    SetWindowText(GetDlgItem(dlg, CPieceCoverDlg::kEdit), "0.7");
    uitest::Click(GetDlgItem(dlg, IDCANCEL));
  });
  EXPECT_EQ(IDCANCEL, view.EditCoverRate());
  // The 0.7 typed before Cancel is within the limits, so only the Cancel can explain why the 0.35
  // of the last pass is still there.
  EXPECT_FLOAT_EQ(0.35f, view.GetCover());
}

TEST_F(PexaTakingTest, TheWaitingViewsNavigation) {
  CPexaWaitView& view = Waiting();
  // The fixed size matters further down: 400 pixels of width go into the span calculation, and
  // (200, 50) is the middle of the view for the wheel.
  view.MoveWindow(0, 0, 400, 100);
  view.FitItems();
  const CBoundBox box = view.GetBox();
  // Returns a copy of the world window, so that the values before and after a zoom can be
  // compared; the painter's own object changes with each zoom.
  const auto window = [&] {
    const WorldRect& w = view.Painter().GetWorldWindow();
    return CBoundBox(w.x0, w.y0, w.x1, w.y1);
  };
  // Zoom out doubles the window until it passes ten times the box.
  int steps = 0;
  for (CBoundBox last; steps < 20; ++steps) {
    last = window();
    InstallPaneTool(&view, kPaneZoomOut);
    // A refused zoom leaves the window exactly as it was, which ends the loop. The limit of 20
    // steps only keeps the test from running on if no zoom is ever refused.
    if (window().xmin == last.xmin && window().xmax == last.xmax) break;
    EXPECT_NEAR(last.GetWidth() * 2, window().GetWidth(), last.GetWidth() * 0.01f);
  }
  EXPECT_LT(steps, 20);
  // The last zoom allowed can start from a window of just ten box widths and double it, so up to
  // twenty are possible; the 1 is slack.
  EXPECT_LE(window().GetWidth(), box.GetWidth() * 10 * 2 + 1);
  EXPECT_EQ(nullptr, view.GetOwnTool()) << "zoom out acts at once";
  // By width the box's height fills the view.
  InstallPaneTool(&view, kPaneZoomNormal);
  EXPECT_NEAR(box.GetHeight(), window().GetHeight(), box.GetHeight() * 0.01f);
  // The wheel: out is refused once the box would span fewer than 50 pixels.
  int refused = 0;
  // WheelZoom returns false when it refuses, which sets the counter to 1 and stops the loop.
  for (int i = 0; i < 40 && refused == 0; ++i) refused += view.WheelZoom(-240, 200, 50) ? 0 : 1;
  EXPECT_EQ(1, refused);
  const WorldRect& w = view.Painter().GetWorldWindow();
  // The box's width in pixels is its world width times 400 over the window's width: a box of 100
  // in a window of 800 spans 50. The refused step would have gone below 50, so the box must now be
  // within about one wheel step above it.
  EXPECT_LT(std::fabs(box.xmax - box.xmin) * 400 / (w.x1 - w.x0), 50.0f * 1.3f);
  // The middle button pans: the world point under the pointer follows it.
  InstallPaneTool(&view, kPaneZoomNormal);
  float ax = 0, ay = 0, bx = 0, by = 0;
  // The world point under the press is noted first. After the release at (160, 60) that pixel has
  // to show the same point.
  view.ToWorld(100, 50, &ax, &ay);
  view.OnMButtonDown(MK_MBUTTON, CPoint(100, 50));
  ASSERT_NE(nullptr, view.GetOwnTool());
  view.OnMouseMove(MK_MBUTTON, CPoint(150, 60));
  view.OnMButtonUp(0, CPoint(160, 60));
  EXPECT_EQ(nullptr, view.GetOwnTool()) << "the pan ends with the button";
  view.ToWorld(160, 60, &bx, &by);
  EXPECT_NEAR(ax, bx, 0.5f);
  EXPECT_NEAR(ay, by, 0.5f);
  // The zoom window stays for the next rectangle; the right button ends it.
  view.OnMenuCommand(CPexaWaitView::kCommandZoomWindow);
  ASSERT_NE(nullptr, view.GetOwnTool());
  view.OnLButtonDown(0, CPoint(10, 10));
  // The two clicks give opposite corners of the rectangle. The zoom is done after the second, yet
  // the tool stays installed.
  view.OnLButtonDown(0, CPoint(110, 60));
  EXPECT_NE(nullptr, view.GetOwnTool());
  view.OnRButtonDown(0, CPoint(0, 0));
  EXPECT_EQ(nullptr, view.GetOwnTool());
}

// ---- the part table

class PexaPartTableTest : public PexaTakingTest {
 protected:
  // The tests below use fixed pixel positions, so the table gets a known size first and is then
  // refreshed to lay itself out for it.
  void SetUp() override {
    PexaTakingTest::SetUp();
    Table().MoveWindow(0, 0, 700, 150);
    Table().Refresh();
  }
  CPexaPartTblWnd& Table() { return Frame()->m_partTableBar.GetTable(); }
  // A client point in the cell of a row (1-based on screen) and column, in its half.
  CPoint Cell(int row, int column, int half) {
    // The next column's left edge serves as this one's right edge. Half 1 gives a point 2 pixels
    // in from the left, any other value 2 pixels in from the right. Rows are 16 pixels high, so
    // row 2 has its middle at 16 + 8 = 24 below the header.
    const int x0 = Table().ColumnX(column), x1 = Table().ColumnX(column + 1);
    return CPoint(half == 1 ? x0 + 2 : x1 - 2, CPexaPartTblWnd::kHeaderHeight + 16 * (row - 1) + 8);
  }
  COLORREF PixelOf(CPoint p) {
    // UpdateWindow paints at once instead of leaving it to a later message, so the pixel read next
    // shows the table's present state and not its previous picture.
    Table().Invalidate(FALSE);
    Table().UpdateWindow();
    return GetWindowPixel(Table().GetSafeHwnd(), p.x, p.y);
  }
};

TEST_F(PexaPartTableTest, NormalAndReversedSetsOfASizeGiveTwoRowsNormalFirst) {
  BuildSampleMarker(*GetMarkerFile());  // style 1: two sets of S, the second reversed, one of L
  // Building the marker replaces the loaded one, so layer and style have to be chosen again before
  // the table is refreshed.
  GetMarkerFile()->SetCurrentLayerNumber(1);
  GetMarkerFile()->SetCurrentStyleIndex(0);
  Table().Refresh();
  ASSERT_EQ(3, Table().GetRows().GetSize());
  const int32_t s = Table().GetRows().GetAt(0).sizeNumber;
  // The sign carries the set kind: a positive size number is a normal row, a negative one the
  // reversed row of the same size. 0 is returned for a row past the last.
  EXPECT_EQ(s, Table().SignedSize(1));
  EXPECT_EQ(-s, Table().SignedSize(2)) << "the reversed row";
  EXPECT_GT(Table().SignedSize(3), 0);
  EXPECT_EQ(0, Table().SignedSize(4));
  // The reversed row's header is shaded.
  EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), PixelOf(CPoint(4, CPexaPartTblWnd::kHeaderHeight + 16 + 4)));
  EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), PixelOf(CPoint(4, CPexaPartTblWnd::kHeaderHeight + 4)));
}

TEST_F(PexaPartTableTest, ACellIsYellowOnlyWhenBothSidesAreExactlyPlaced) {
  CStylePiece* sp = Table().CellPiece(1, 1);
  ASSERT_NE(nullptr, sp);
  struct Row {
    int32_t required, placed;
    int32_t left;
    bool yellow;
  };
  // Remaining is required less placed, so 2 required and 3 placed give -1. Too many placed is no
  // more a match than too few, and the cell stays unmarked in both cases.
  for (const Row& r : {Row{1, 0, 1, false}, Row{1, 1, 0, true}, Row{2, 3, -1, false}}) {
    SCOPED_TRACE(r.placed);
    // The first two slots are sides 1 and 2 of the normal set; the last two belong to reversed
    // sets and stay 0.
    int32_t quotas[CStylePiece::kSlots] = {r.required, r.required, 0, 0};
    int32_t placed[CStylePiece::kSlots] = {r.placed, r.placed, 0, 0};
    sp->SetLayerQuotas(1, quotas);
    sp->SetLayerPlacedCounts(1, placed);
    EXPECT_EQ(r.left, Table().CellRemaining(1, 1, 1));
    const COLORREF pixel = PixelOf(Cell(1, 1, 1) + CPoint(0, -5));
    // A COLORREF holds blue, green and red from high to low, so 0x00FFFF is full green and red,
    // which is yellow.
    EXPECT_EQ(r.yellow, pixel == 0x00FFFF) << std::hex << pixel;
  }
}

TEST_F(PexaPartTableTest, CtrlClicksOnAHeaderSelectColumnsUpToItFromEitherEnd) {
  ASSERT_EQ(2, Table().GetColumns().GetCount());
  const int32_t first = Table().GetColumns().GetAt(0)->GetPieceNumber();
  const int32_t second = Table().GetColumns().GetAt(1)->GetPieceNumber();
  // The selection keeps no promised order, so it is sorted before it is compared.
  const auto selected = [&] {
    std::vector<int32_t> out;
    for (int i = 0; i < Table().GetSelection().GetSize(); ++i) out.push_back(Table().GetSelection().GetAt(i));
    std::sort(out.begin(), out.end());
    return out;
  };
  std::vector<int32_t> both{first, second};
  std::sort(both.begin(), both.end());
  // Column 2 is the last one. Its left half therefore reaches over columns 1 and 2, its right half
  // over column 2 alone.
  const CPoint leftHalf(Table().ColumnX(2) + 2, 10), rightHalf(Table().ColumnX(3) - 2, 10);
  Table().OnLButtonUp(MK_CONTROL, leftHalf);
  EXPECT_EQ(both, selected()) << "the left half: from the first column to this one";
  Table().OnLButtonUp(MK_CONTROL, leftHalf);
  EXPECT_TRUE(selected().empty()) << "again: deselected";
  Table().OnLButtonUp(MK_CONTROL, rightHalf);
  EXPECT_EQ(std::vector<int32_t>{second}, selected()) << "the right half: from the last column to this one";
  // A plain click toggles one column; Ctrl with the right button clears them all.
  Table().OnLButtonUp(0, CPoint(Table().ColumnX(1) + 2, 10));
  EXPECT_EQ(both, selected());
  Table().OnRButtonUp(MK_CONTROL, leftHalf);
  EXPECT_TRUE(selected().empty());
}

TEST_F(PexaPartTableTest, WithASelectionARowTakesOnlyTheSelectedPieces) {
  const int32_t first = Table().GetColumns().GetAt(0)->GetPieceNumber();
  Table().OnLButtonUp(0, CPoint(Table().ColumnX(1) + 2, 10));  // select the first column
  Table().RunCommand(CPexaPartTblWnd::kCommandFirstRow);
  // The row's pieces go into one common drag, however many are taken.
  EXPECT_EQ(1, m_stack.drags);
  CPlacedPieceList onBed;
  CLayerQueries(*GetCurrentMarkerLayer()).SelectPieces(0, 0, onBed, 0);
  int taken = 0;
  for (int i = 0; i < onBed.GetCount(); ++i) {
    const CPlacedPiece* p = onBed.GetAt(i);
    // The selection also returns pieces that are still waiting. Those being dragged already count
    // as lying on bed 1.
    if (p->GetBedNumber() != 1) continue;
    ++taken;
    EXPECT_EQ(first, p->GetPieceNumber()) << "only the selected column";
    EXPECT_EQ(Table().GetRows().GetAt(0).sizeNumber, p->GetSizeNumber());
  }
  EXPECT_GT(taken, 0);
}

TEST_F(PexaPartTableTest, HitTestAndScrolling) {
  const CPoint data(Table().ColumnX(1) + 2, 90);
  // HitTest also stores the row, column half and so on that it found; the getters below read that
  // stored result.
  EXPECT_EQ(CPexaPartTblWnd::kHitCell, Table().HitTest(data));
  EXPECT_EQ(2, Table().GetCurRow());
  EXPECT_EQ(1, Table().GetHalf());
  Table().RunCommand(CPexaPartTblWnd::kCommandDown);
  // Called only to update the stored row after scrolling. The same point is still screen row 2,
  // and with the top row now 1 it gives row 3.
  Table().HitTest(data);
  EXPECT_EQ(3, Table().GetCurRow()) << "row 2 + topRow";
  EXPECT_EQ(CPexaPartTblWnd::kHitCorner, Table().HitTest(CPoint(3, 10)));
  EXPECT_EQ(CPexaPartTblWnd::kHitRowHeader, Table().HitTest(CPoint(3, 70)));
  EXPECT_EQ(CPexaPartTblWnd::kHitColumnHeader, Table().HitTest(CPoint(Table().ColumnX(2) + 1, 10)));
  // With fewer than 13 pieces the right button still moves one column, and no further.
  Table().RunCommand(CPexaPartTblWnd::kCommandRight);
  // The sample has two columns. One step right leaves the second, and a further step would leave
  // none, so it is refused.
  EXPECT_EQ(1, Table().GetLeftCol());
  Table().RunCommand(CPexaPartTblWnd::kCommandRight);
  EXPECT_EQ(1, Table().GetLeftCol());
  EXPECT_EQ(1, Table().GetColumns().GetCount()) << "the columns from leftCol on";
  Table().ResetPosition();
  EXPECT_EQ(0, Table().GetLeftCol());
  EXPECT_EQ(0, Table().GetTopRow());
}

TEST_F(PexaPartTableTest, AClickOnACellHandsThePieceToTheDragAtTheViewCentre) {
  const int32_t before = Table().CellRemaining(1, 1, 1);
  ASSERT_GT(before, 0);
  Table().OnLButtonUp(0, Cell(1, 1, 1));
  EXPECT_EQ(1, m_stack.drags);
  EXPECT_EQ(before - 1, Table().CellRemaining(1, 1, 1)) << "the left half took side 1";
  EXPECT_EQ(1, GetMarkerWorkspace()->GetNextPieces().at(0).side);
  // The right half asks for side 2, of which the sample has no copy: nothing happens.
  Table().OnLButtonUp(0, Cell(1, 1, 2));
  // The count is still 1 from the first click, so the right half did not start a second drag.
  EXPECT_EQ(1, m_stack.drags);
}

TEST_F(PexaPartTableTest, ADoubleClickPlacesTheCopyAtOnceWhateverTheFlags) {
  ASSERT_FALSE(GetMarkerWorkspace()->IsHalfAutoPlacement());
  const std::string before = MarkerBytes();
  // The half-automatic flag is off, so a single click would drag this piece; the double click
  // places it regardless.
  Table().OnLButtonDblClk(0, Cell(1, 1, 1));
  EXPECT_EQ(0, m_stack.drags) << "nothing dragged";
  EXPECT_EQ(0, Table().CellRemaining(1, 1, 1));
  ASSERT_TRUE(GetMarkerFile()->CanUndo()) << "one closed step";
  Frame()->UndoMarker(false);
  EXPECT_TRUE(MarkerBytes() == before);
  // A tool that refuses the action keeps the double click from placing anything.
  m_stack.flagsOk = false;
  Table().OnLButtonDblClk(0, Cell(1, 1, 1));
  EXPECT_TRUE(MarkerBytes() == before);
}

TEST_F(PexaPartTableTest, TheSpaceBarWalksThePartTablesColumnsAndRows) {
  CMarkerWorkspace* ws = GetMarkerWorkspace();
  const int32_t style = GetMarkerFile()->GetCurrentStyle()->GetStyleNumber();
  std::vector<std::string> walk;
  // Two columns by three sizes make six steps, so ten leave room for the walk to end by itself
  // with null.
  for (int step = 0; step < 10; ++step) {
    CPlacedPiece* p = ws->TakeNextPiece(1, style);
    if (p == nullptr) break;
    walk.push_back(std::to_string(p->GetPieceNumber()) + "/" + std::to_string(p->GetSizeNumber()) + "/" +
                   std::to_string(p->GetSide()));
    // TakeNextPiece only finds the piece. The loop has to remember it as the place to go on from
    // and then put it on bed 1, or the search would not move on.
    ws->RememberNextPiece(1, style, p->GetPieceNumber(), p->GetSizeNumber(), p->GetSide(), 0);
    GetCurrentMarkerLayer()->RecordPieceAction(p, std::make_unique<CPieceBedAction>(1));
  }
  // Column by column, largest piece first, each down the size rows; then nothing.
  std::vector<std::string> expected;
  for (int c = 0; c < Table().GetColumns().GetCount(); ++c)
    for (INT_PTR r = 0; r < Table().GetRows().GetSize(); ++r)
      expected.push_back(std::to_string(Table().GetColumns().GetAt(c)->GetPieceNumber()) + "/" +
                         std::to_string(Table().GetRows().GetAt(r).sizeNumber) + "/1");
  EXPECT_EQ(expected, walk);
  // A remembered piece no longer among the columns ends the walk.
  GetMarkerFile()->CancelPending();
  ws->RememberNextPiece(1, style, 999, Table().GetRows().GetAt(2).sizeNumber, 1, 0);
  EXPECT_EQ(nullptr, ws->TakeNextPiece(1, style));
}

// ---- the auxiliary view

class PexaAuxViewTest : public PexaTakingTest {
 protected:
  CPexaAuxBar& Bar() { return Frame()->m_auxBar; }
  CPexaAuxView& Aux() { return Frame()->m_auxBar.GetView(); }
  CString Caption() {
    CString text;
    Bar().GetWindowText(text);
    return text;
  }
};

TEST_F(PexaAuxViewTest, TheBackgroundIsBlackWithoutAColourAndWhiteForZero) {
  struct Row {
    const char* ini;
    uint32_t back;
  };
  // The stored colour comes back inverted: 0 gives white, and 16777215, which is 0xFFFFFF, gives
  // black. A file without the key gives black too.
  for (const Row& r : {Row{"[Other]\nX=1\n", 0x000000}, Row{"[Line]\nBackColor=0\n", 0xFFFFFF},
                       Row{"[Line]\nBackColor=16777215\n", 0x000000}}) {
    SCOPED_TRACE(r.ini);
    ASSERT_TRUE(m_folder.Write("Attribute.ini", r.ini));
    // The colour is read from the file again only on request, so each row needs this call after
    // writing.
    Bar().RefreshBackground();
    EXPECT_EQ(r.back, Aux().GetBackColor());
  }
}

TEST_F(PexaAuxViewTest, AnOwnFileIsOnlyShownAndClosingReturnsToTheMarker) {
  const std::string sample = m_folder / "Data/Samples.pxm";
  // A file of an older kind does not load and changes nothing but the emptied own file.
  ASSERT_TRUE(m_folder.Write("Data/old.mrk", "not a marker"));
  const CString caption = Caption();
  EXPECT_FALSE(Bar().OpenOwnFile((m_folder / "Data/old.mrk").c_str()));
  EXPECT_FALSE(Aux().IsOwnFileMode());
  EXPECT_EQ(caption, Caption());
  // The failed load left no own file behind, so the switch has to stay on the marker.
  Bar().OnMenuCommand(CPexaAuxBar::kCommandSwitch);  // nothing to switch to
  EXPECT_FALSE(Aux().IsOwnFileMode());

  ASSERT_TRUE(Bar().OpenOwnFile(sample.c_str()));
  EXPECT_TRUE(Aux().IsOwnFileMode());
  EXPECT_EQ(CString(("Pexa    " + sample).c_str()), Caption());
  EXPECT_FALSE(Frame()->AuxShowsMarker());
  // Shown only: clicks and moves reach no tool, nothing of the marker changes.
  const std::string before = MarkerBytes();
  Aux().OnMouseMove(0, CPoint(20, 20));
  Aux().OnLButtonDown(MK_LBUTTON, CPoint(20, 20));
  Aux().OnLButtonUp(0, CPoint(20, 20));
  Aux().OnRButtonDblClk(0, CPoint(20, 20));
  // Leave events may appear, since they only tell a tool that the pointer is gone. An empty list
  // passes as well.
  for (const CRecordingToolStack::Event& e : m_stack.events) EXPECT_EQ(kToolEventLeave, e.kind) << e.kind;
  EXPECT_TRUE(MarkerBytes() == before);
  // Lets go of the mouse in case the move above took the capture, before the menu commands change
  // the mode.
  Aux().ReleaseMouse();

  Bar().OnMenuCommand(CPexaAuxBar::kCommandSwitch);
  EXPECT_FALSE(Aux().IsOwnFileMode()) << "switched to the current marker";
  Bar().OnMenuCommand(CPexaAuxBar::kCommandSwitch);
  EXPECT_TRUE(Aux().IsOwnFileMode());
  Bar().OnMenuCommand(CPexaAuxBar::kCommandClose);
  EXPECT_FALSE(Aux().IsOwnFileMode());
  EXPECT_FALSE(Bar().IsFileLoaded());
  EXPECT_EQ(CString(""), Caption());
}

TEST_F(PexaAuxViewTest, InTheMarkerAClickReachesTheToolsAndADragOverThePartTableIsHandedOver) {
  Aux().OnMouseMove(0, CPoint(30, 30));
  ASSERT_EQ(Aux().GetSafeHwnd(), ::GetCapture()) << "the first move takes the capture";
  ASSERT_FALSE(m_stack.events.empty());
  EXPECT_EQ(kToolEventEnter, m_stack.events.back().kind);
  Aux().OnLButtonDown(MK_LBUTTON, CPoint(30, 30));
  EXPECT_EQ(kToolEventLeftDown, m_stack.events.back().kind);
  // Over the part table: a leave event, and the capture is let go.
  CRect table;
  Frame()->m_partTableBar.GetWindowRect(&table);
  // The table's rectangle is in screen coordinates, while the mouse handler expects client
  // coordinates of the auxiliary view. The point lies outside that view; it can still receive such
  // a move because it holds the capture.
  CPoint over = table.CenterPoint();
  Aux().ScreenToClient(&over);
  Aux().OnMouseMove(MK_LBUTTON, over);
  EXPECT_EQ(kToolEventLeave, m_stack.events.back().kind);
  EXPECT_NE(Aux().GetSafeHwnd(), ::GetCapture());
}

TEST_F(PexaAuxViewTest, FittingToTheFabricAndTheWheelsLimits) {
  GetCurrentMarkerLayer()->SetWidth(150);
  Aux().MoveWindow(0, 0, 300, 100);
  struct Row {
    bool preview;
    float top;
  };
  // The margin at the top is 1.5 in the normal mode, 150 + 1.5 = 151.5, and twice that in the
  // preview, 150 + 3 = 153. The other three sides do not depend on the mode.
  for (const Row& r : {Row{false, 151.5f}, Row{true, 153.0f}}) {
    GetMarkerWorkspace()->SetPreviewMode(r.preview);
    Bar().FitToFabric(1);
    const CBoundBox& box = Aux().GetBox();
    EXPECT_EQ(-1.5f, box.xmin);
    EXPECT_EQ(-1.5f, box.ymin);
    EXPECT_EQ(150.0f, box.xmax);
    EXPECT_EQ(r.top, box.ymax);
  }
  GetMarkerWorkspace()->SetPreviewMode(false);
  // Out: refused once the box would span fewer than 20 pixels.
  int steps = 0;
  while (steps < 60 && Aux().WheelZoom(-240, 150, 50)) ++steps;
  // Reaching 60 would mean that no step was refused, and the span checked next would say nothing
  // about the limit.
  ASSERT_LT(steps, 60);
  const WorldRect& w = Aux().Painter().GetWorldWindow();
  // The box's width is 150 + 1.5 = 151.5, so in a view 300 pixels wide it spans 20 pixels when the
  // window is 2272.5 wide. The factor 0.7 leaves slack for the last step.
  EXPECT_GE(Aux().GetBox().GetWidth() * 300 / (w.x1 - w.x0), 20.0f * 0.7f);
  // In: stops at a window 0.001 wide.
  steps = 0;
  while (steps < 400 && Aux().WheelZoom(240, 150, 50)) ++steps;
  ASSERT_LT(steps, 400);
  const WorldRect& deep = Aux().Painter().GetWorldWindow();
  // Slightly below 0.001, because the difference of two floats is not exact.
  EXPECT_GE(deep.x1 - deep.x0, 0.0009f);
}

TEST_F(PexaAuxViewTest, TheFabricChoiceListsTheUsedFabrics) {
  CMarkerFile file;
  // All layers are created but only 1 and 3 are put in use, so that list position and layer number
  // differ: the entry at index 1 is layer 3, not layer 2.
  file.CreateLayers(CMarkerFile::kMaxLayers, 150.0f, 1000.0f);
  for (int n : {1, 3}) {
    file.GetLayer(n - 1)->SetInUse(1);
    file.GetLayer(n - 1)->SetName(CString(("Fabric " + std::to_string(n)).c_str()));
  }
  file.SetCurrentLayerNumber(1);
  struct Row {
    int mode;
    bool enabled;
  };
  for (const Row& r : {Row{1, true}, Row{0, false}}) {
    SCOPED_TRACE(r.mode);
    CAuxLayerDlg dlg(Frame());
    // The dialog works on what these members hold when it opens, so they are set before DoModal.
    dlg.m_file = &file;
    dlg.m_mode = r.mode;
    dlg.m_bed = 1;
    std::string second;
    bool enabled = false;
    uitest::DialogScript script;
    script.Then([&](HWND h) {
      HWND list = GetDlgItem(h, CAuxLayerDlg::kFabricList);
      enabled = IsWindowEnabled(list);
      char text[64] = {};
      SendMessage(list, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text));
      second = text;
      // Setting the selection by message works on a disabled list too, which is why both rows end
      // with layer 3. It sends the dialog no change notice, so the choice has to be read from the
      // list on OK.
      SendMessage(list, CB_SETCURSEL, 1, 0);
      uitest::Click(GetDlgItem(h, IDOK));
    });
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ("Fabric 3", second);
    EXPECT_EQ(r.enabled, enabled);
    EXPECT_EQ(3, dlg.m_layer) << "the second used fabric is layer 3";
  }
}

}  // namespace
}  // namespace vk_pexa_test
