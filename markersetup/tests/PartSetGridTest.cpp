// The piece set-up grid: its copy of a style's values and what it writes back, its
// layout for the screen, what it paints into its cells, the marks and the in-place
// edit with the rules by which a typed value spreads, and scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "marker/MarkerLayer.h"
#include "markerdialogs/ParWord.h"
#include "markersetup/tests/PartSetGridKit.h"
#include "platform/sys/MessageBox.h"
#include "platform/ui/Picture.h"

namespace {

using namespace gridtest;
using Grid = CPexaPartSetGrid;

// ---- data and transfer

TEST_F(PartSetGridTest, ThePieceLayerValuesOfAPieceComeFromItsLastSizeAndGoBackToEverySize) {
  // The two sizes disagree on purpose. The grid holds one layer record per piece, not one per
  // size, so loading has to choose: size 2 comes last and gives -1 and 45 degrees, and size 1's 1
  // and 30 are dropped.
  auto s = MakeStyle(2, 2);
  PieceOf(*s, 1, 1)->SetLayerNoTurn(1, 1);
  PieceOf(*s, 1, 2)->SetLayerNoTurn(1, -1);
  PieceOf(*s, 1, 1)->SetLayerAngle(1, 30.0f);
  PieceOf(*s, 1, 2)->SetLayerAngle(1, 45.0f);
  Show(std::move(s));
  // FindLayerRecord takes the piece's index in the grid, counted from 1, and then the layer. With
  // MakeStyle's numbering, index and piece number agree, which is why later tests pass plain
  // numbers.
  const Grid::PieceLayerRecord* r = Grid().FindLayerRecord(Grid().PieceIndexOf(1), 1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->noTurn, -1);
  EXPECT_FLOAT_EQ(r->angle, 45.0f);
  const CRect row = Grid().RegionRect(Grid::kNoTurnRow);
  const int left = Grid().RegionRect(Grid::kBody).left;
  EXPECT_EQ(TextsAt(Grid(), CRect(left, row.top, left + 2 * Grid().GetHalfColumn(), row.bottom)), "-");
  Grid().ApplyToStyle();
  // Writing back overwrites size 1 too: its 1 and 30 become -1 and 45. Loading a style and
  // applying it unedited therefore evens out piece-layer values that differed between sizes.
  for (int size : {1, 2}) {
    EXPECT_EQ(PieceOf(*style, 1, size)->GetLayerNoTurn(1), -1) << size;
    EXPECT_FLOAT_EQ(PieceOf(*style, 1, size)->GetLayerAngle(1), 45.0f) << size;
  }
}

TEST_F(PartSetGridTest, SizeStatesStartFromTheSetsAndApplyToStyleWritesSetListsQuotasAndUse) {
  // The flags come in rows of the stride passed, here 5, one row per size: size 2 owns entries 5
  // to 9, {0, 0, 0, 1, 1}. Flag 0 is a normal set and 1 a reversed one; entries beyond a size's
  // count are padding.
  auto s = MakeStyle(2, 4);
  // Layer 1: size 1 has 2 normal and 1 reversed sets, size 2 3 and 2, size 3 none,
  // size 4 one set but no piece counts.
  s->SetLayerSets(1, std::vector<int32_t>{3, 5, 0, 1}.data(), 5,
                  std::vector<int32_t>{0, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}.data());
  // Size 4 keeps its one set but loses the counts of both pieces, so the set is written back as an
  // empty list. It also drops out of the layer's sum at the end: 3 + 5 = 8, not 9.
  for (int p = 1; p <= 2; ++p) PieceOf(*s, p, 4)->SetLayerQuantity(1, 0, 0);
  // Piece 1 still has counts in size 1, so the size stays in use; only piece 2 is written as
  // unused there.
  PieceOf(*s, 2, 1)->SetLayerQuantity(1, 0, 0);
  Show(std::move(s));
  // State 1 means that the size takes part in the layer, state 2 that it does not. On loading, a
  // size without sets starts in state 2.
  EXPECT_EQ(Grid().GetSizeState(1, 1), 1);
  EXPECT_EQ(Grid().GetSizeState(1, 3), 2);
  EXPECT_EQ(Grid().GetSizeState(2, 1), 2);  // no sets in layer 2
  EXPECT_EQ(Grid().GetSetCount(1, 2, 0), 3);
  EXPECT_EQ(Grid().GetSetCount(1, 2, 1), 2);
  Grid().SetShrinkFlag(0);
  Grid().ApplyToStyle();

  struct Row {
    const char* what;
    int size;
    std::vector<int32_t> flags;
  };
  const Row rows[] = {{"2 normal and 1 reversed", 1, {0, 0, 1}},
                      {"3 normal and 2 reversed", 2, {0, 0, 0, 1, 1}},
                      {"no sets", 3, {}},
                      {"sets but no piece counts", 4, {}}};
  // Set lists are written with the normal sets first and the reversed ones after them, so 2 and 1
  // come back as {0, 0, 1}.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const int count = style->GetSetCount(1, r.size);
    // The count is held at zero or above before the cast, since a negative one would become a huge
    // vector size.
    std::vector<int32_t> flags(static_cast<size_t>(std::max(count, 0)));
    if (count > 0) style->GetSetFlags(1, r.size, flags.data());
    EXPECT_EQ(flags, r.flags);
  }
  // Counts 1 and 1 with 3 and 2 sets; the same piece without sets in size 3.
  int32_t quotas[4];
  // The quotas come as a pair for the normal sets and then a pair for the reversed ones, each a
  // piece count times a set count: 1 x 3, 1 x 3, 1 x 2, 1 x 2.
  PieceOf(*style, 1, 2)->GetLayerQuotas(1, quotas);
  EXPECT_EQ(std::vector<int32_t>(quotas, quotas + 4), (std::vector<int32_t>{3, 3, 2, 2}));
  EXPECT_EQ(PieceOf(*style, 1, 2)->GetLayerUsed(1), 1);
  PieceOf(*style, 1, 3)->GetLayerQuotas(1, quotas);
  EXPECT_EQ(std::vector<int32_t>(quotas, quotas + 4), (std::vector<int32_t>{0, 0, 0, 0}));
  // Without any quota the used value is -1. Where there is one, it equals the layer number in
  // these tests: 1 above, and 2 for layer 2 in the next test.
  EXPECT_EQ(PieceOf(*style, 1, 3)->GetLayerUsed(1), -1);
  EXPECT_EQ(PieceOf(*style, 2, 1)->GetLayerUsed(1), -1);  // counts 0 and 0
  // The layer's set count is the sum of every size's sets.
  EXPECT_FLOAT_EQ(GetMarkerFile()->GetLayer(0)->GetSetCount(), 8.0f);
}

TEST_F(PartSetGridTest, EditsOfEveryLayerAreKeptAcrossLayerChangesAndAllGoBackToTheStyle) {
  Show(MakeStyle(2, 2));
  Grid().SetListMode(0);  // the columns stay in a layer without counts
  // Visible column -1 of BodyPoint is the pair of set counts left of the body: half 1 holds the
  // normal sets, half 2 the reversed ones.
  Type(BodyPoint(-1, 0, 1), "3");  // layer 1, size 1: three normal sets
  Grid().SetLayer(2);
  EXPECT_EQ(Grid().GetSizeState(2, 1), 2);
  // The size has to be switched on before its counts matter, because ApplyToStyle writes no sets
  // for a size in state 2.
  Press(SizeNamePoint(0));  // size 1 takes part in layer 2
  Type(BodyPoint(-1, 0, 2), "2");
  Type(BodyPoint(0, 0, 1), "1");
  // Going back to layer 1 must bring up the 3 typed before the change. The grid keeps its values
  // per layer, and nothing reaches the style until ApplyToStyle.
  Grid().SetLayer(1);
  EXPECT_EQ(Grid().GetSetCount(1, 1, 0), 3);
  Grid().ApplyToStyle();
  int32_t counts[2];
  style->CountSets(1, 1, counts);
  EXPECT_EQ(counts[0], 3);
  style->CountSets(2, 1, counts);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[1], 2);
  int32_t first = 0, second = 0;
  // GetLayerQuantity hands out side 2's count before side 1's, the reverse of the order in the
  // grid's cells. Swapping the two arguments compiles without complaint, so mind their order.
  PieceOf(*style, 1, 1)->GetLayerQuantity(2, &second, &first);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(PieceOf(*style, 1, 1)->GetLayerUsed(2), 2);
  EXPECT_EQ(PieceOf(*style, 2, 1)->GetLayerUsed(2), -1);  // no counts there
}

TEST_F(PartSetGridTest, TheFirstCountIsThePieceCountOfSideOne) {
  auto s = MakeStyle(1, 1);
  // The setter takes the sides in the opposite order to the grid's cells. Unequal counts are used
  // so that a mix-up shows: the 2 has to land in the first cell.
  PieceOf(*s, 1, 1)->SetLayerQuantity(1, 0, 2);  // side 2: none, side 1: two
  Show(std::move(s));
  EXPECT_EQ(Grid().FindSizeRecord(1, 1)->counts[0][0], 2);
  EXPECT_EQ(Grid().FindSizeRecord(1, 1)->counts[0][1], 0);
  Type(BodyPoint(0, 0, 2), "1");  // one of side 2 as well
  Grid().ApplyToStyle();
  int32_t quotas[4], second = 0, first = 0;
  PieceOf(*style, 1, 1)->GetLayerQuotas(1, quotas);
  // With one normal and no reversed set: 2 x 1 and 1 x 1 for the normal pair, and zeros for the
  // reversed pair.
  EXPECT_EQ(std::vector<int32_t>(quotas, quotas + 4), (std::vector<int32_t>{2, 1, 0, 0}));
  PieceOf(*style, 1, 1)->GetLayerQuantity(1, &second, &first);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
}

// The two ways of writing back differ in how they treat tiny shrinkage. ApplyToPieces turns a pair
// with both values below 0.01 into mode -1 with zero values, whatever the flag. ApplyToStyle
// stores the flag as the mode and keeps even 0.005. One value of 2.0 is enough for ApplyToPieces
// to keep the pair.
TEST_F(PartSetGridTest, ApplyToPiecesStoresNoShrinkageBelowAHundredthWhileApplyToStyleStoresTheFlag) {
  struct Row {
    float first, second;
    int32_t flag;
    bool toStyle;
    int32_t mode;
  };
  const Row rows[] = {{0.005f, 0.0f, 1, false, -1}, {0.005f, 0.0f, 0, false, -1}, {0.0f, 2.0f, 1, false, 1},
                      {0.005f, 0.0f, 1, true, 1},   {0.0f, 0.0f, 0, true, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.first << " " << r.second << " flag " << r.flag << " style " << r.toStyle);
    auto s = MakeStyle(1, 1);
    // The piece starts with mode 0, so a mode of 1 read back can only have come from the grid's
    // flag.
    PieceOf(*s, 1, 1)->SetLayerShrinkage(1, 0, &r.first, &r.second);
    Show(std::move(s));
    Grid().SetShrinkFlag(r.flag);
    if (r.toStyle) Grid().ApplyToStyle();
    else Grid().ApplyToPieces();
    // No row expects 7, so a call that leaves the mode unset fails the comparison.
    int32_t mode = 7;
    float a = 0, b = 0;
    PieceOf(*style, 1, 1)->GetLayerShrinkage(1, &mode, &a, &b);
    EXPECT_EQ(mode, r.mode);
    EXPECT_FLOAT_EQ(a, r.mode == -1 ? 0.0f : r.first);  // no shrinkage keeps no values
  }
}

TEST_F(PartSetGridTest, ColumnsGoByAreaAndListModeOneKeepsOnlyPiecesWithCountsInTheLayer) {
  auto s = MakeStyle(3, 2);
  // Piece 3 is made the largest; piece 2 has no counts in layer 1.
  for (int size = 1; size <= 2; ++size) {
    // Only the outline grows, to 60 x 30 = 1800; the lines added by MakeStyle stay 37 x 20. Piece
    // 3 coming first shows that the order follows the outline, since 37 x 20 = 740 would put it
    // behind piece 1 (780) and piece 2 (760).
    CStylePiece* p = PieceOf(*s, 3, size);
    const FPoint big[5] = {{0, 0}, {60, 0}, {60, 30}, {0, 30}, {0, 0}};
    p->SetOutline(5, big);
    PieceOf(*s, 2, size)->SetLayerQuantity(1, 0, 0);
  }
  Show(std::move(s));
  const auto order = [&]() {
    std::vector<int32_t> numbers;
    for (int i = 0; i < Grid().GetColumns().GetCount(); ++i)
      numbers.push_back(Grid().GetColumns().GetAt(i)->GetPieceNumber());
    return numbers;
  };
  EXPECT_EQ(Grid().GetListMode(), 1);
  EXPECT_EQ(order(), (std::vector<int32_t>{3, 1}));
  // Mode 0 lists pieces without counts as well, and piece 2 takes its place by area, not by
  // number.
  Grid().SetListMode(0);
  EXPECT_EQ(order(), (std::vector<int32_t>{3, 1, 2}));
  Grid().SetListMode(1);
  Grid().SetLayer(2);  // no counts at all there
  EXPECT_TRUE(order().empty());
  Grid().SetLayer(1);
  EXPECT_EQ(order(), (std::vector<int32_t>{3, 1}));
}

TEST_F(PartSetGridTest, PictureModeOneMeasuresThePiecesTurnedByTheirAngle) {
  auto s = MakeStyle(2, 1);
  PieceOf(*s, 1, 1)->SetLayerAngle(1, 90.0f);  // 39 x 20, turned: 20 x 39
  PieceOf(*s, 2, 1)->SetLayerAngle(1, 0.5f);   // below a degree: as drawn
  Show(std::move(s));
  // The extents are the largest width and height over the columns, taken separately. As drawn, the
  // pieces are 39 x 20 and 38 x 20.
  EXPECT_NEAR(Grid().GetWidthExtent(), 39.0f, 0.01f);
  EXPECT_NEAR(Grid().GetHeightExtent(), 20.0f, 0.01f);
  Grid().SetPictureMode(1);
  // The width now comes from piece 2 and the height from the turned piece 1. Turned by its half
  // degree, piece 2 would be about 38.17 wide (38 cos + 20 sin), outside the tolerance, so this
  // also checks that such a small angle is ignored.
  EXPECT_NEAR(Grid().GetWidthExtent(), 38.0f, 0.05f);  // piece 2, 38 wide
  EXPECT_NEAR(Grid().GetHeightExtent(), 39.0f, 0.05f);
}

TEST_F(PartSetGridTest, AStyleWithoutSizesOrAMarkerWithoutLayersLeavesTheGridEmpty) {
  Show(MakeStyle(2, 2));
  auto empty = std::make_unique<CMarkerStyle>();
  // The grid works on the style it is given without owning it, so the style must live as long as
  // the grid may write to it.
  Grid().SetStyle(empty.get());
  EXPECT_EQ(Grid().GetColumns().GetCount(), 0);
  EXPECT_EQ(Grid().GetSizeCount(), 0);
  Grid().ApplyToStyle();  // nothing to write, nothing breaks
  GetMarkerFile()->Reset();
  // The marker has no layers now, so even a style with pieces and sizes gives no columns. This
  // call also moves the grid off the local style, which ends with the test.
  Grid().SetStyle(style.get());
  EXPECT_EQ(Grid().GetColumns().GetCount(), 0);
  Grid().ApplyToPieces();
}

// ---- layout

TEST_F(PartSetGridTest, TheLayoutDividesTheWindowByHalfColumnsAndRows) {
  struct Row {
    const char* what;
    int width, height;
    // The word decides which optional rows are shown. Totals and angle always remain, which gives
    // 2 extra rows for word 0; word 16 adds the two side-gap rows, which gives 4.
    int16_t word;  // -1: no settings file
    int label, columns, header, rows, extra;
  };
  const Row rows[] = {
      {"35 x 25 + 10 wide", 35 * 25 + 10, 22 * 20 + 5, -1, 80, 10, 71, 8, 9},
      {"35 x 26 wide", 35 * 26, 22 * 20 + 5, -1, 105, 10, 71, 8, 9},
      {"no optional rows", 35 * 25 + 10, 22 * 20 + 5, 0, 80, 10, 71, 15, 2},
      {"only the side gaps", 35 * 25 + 10, 22 * 20 + 5, 16, 80, 10, 71, 13, 4},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // A written word stays for the rows that follow, so cases without a settings file must come
    // first in the table.
    if (r.word >= 0) WriteParWord(Grid::kShowSettings, r.word);
    GridHost h;
    ASSERT_TRUE(h.Open(r.width, r.height));
    EXPECT_EQ(h.grid.GetLabelWidth(), r.label);
    EXPECT_EQ(h.grid.GetVisibleColumns(), r.columns);
    EXPECT_EQ(h.grid.GetHeaderHeight(), r.header);
    EXPECT_EQ(h.grid.GetVisibleRows(), r.rows);
    EXPECT_EQ(h.grid.GetExtraRows(), r.extra);
    // The rows below the body follow one another to the window's foot.
    const CRect angle = h.grid.RegionRect(Grid::kAngleRow);
    EXPECT_EQ(angle.top, h.grid.RegionRect(Grid::kTotalsBand).bottom);
    // The side-gap rows are the lowest band whenever they are shown; with word 0 the angle row is
    // the last.
    const int last = r.word == 0 ? Grid::kAngleRow : Grid::kGapRows;
    EXPECT_EQ(h.grid.RegionRect(last).bottom, r.height);
    // The scroll bars lie right of and below the body.
    CRect bar;
    // The grid starts at (0, 0) of the host, so a bar's place in host coordinates compares
    // directly with the grid's own regions.
    h.vBar.GetWindowRect(&bar);
    h.ScreenToClient(&bar);
    EXPECT_EQ(bar.left, h.grid.RegionRect(Grid::kBody).right + 1);
    EXPECT_EQ(bar.top, h.grid.RegionRect(Grid::kBody).top);
  }
}

TEST_F(PartSetGridTest, WithoutShowBitsOnlyTotalsAndAngleFollowTheBodyAndTheShrinkBoxIsHidden) {
  Show(MakeStyle(2, 2));
  // The shrink box gets its place when the grid paints, so the windows are painted before its
  // rectangle is read.
  host->grid.Invalidate();
  host->UpdateWindow();
  host->grid.UpdateWindow();
  EXPECT_TRUE(host->shrinkBox.IsWindowVisible());
  CRect box;
  host->shrinkBox.GetWindowRect(&box);
  host->grid.ScreenToClient(&box);
  EXPECT_EQ(box.top, Grid().RegionRect(Grid::kShrinkRows).top + Grid().GetRowHeightPixels() + 1);
  WriteParWord(Grid::kShowSettings, 0);
  // The new word takes effect through the layout, which has to run again before the regions are
  // checked. The repaint further down then settles the shrink box.
  host->LayOut();
  for (int region : {Grid::kNoTurnRow, Grid::kNoFlipRow, Grid::kTiltRow, Grid::kShrinkRows, Grid::kGapRows})
    EXPECT_TRUE(Grid().RegionRect(region).IsRectEmpty()) << region;
  host->grid.Invalidate();
  host->grid.UpdateWindow();
  EXPECT_FALSE(host->shrinkBox.IsWindowVisible());
}

TEST_F(PartSetGridTest, RowsBelowTheLastSizeAreFramedAndEmptyWithNoVerticalScroll) {
  Show(MakeStyle(2, 2), 4, 5);
  // Two sizes in five visible rows would give 2 - 5 = -3; the scroll range stops at zero instead.
  EXPECT_EQ(Grid().GetVScrollMax(), 0);
  const int rh = Grid().GetRowHeightPixels();
  const CRect names = Grid().RegionRect(Grid::kSizeNames);
  const CRect third(names.left, names.top + 2 * rh, names.right, names.top + 3 * rh);
  EXPECT_EQ(TextsAt(Grid(), third), "");
  EXPECT_EQ(TextsAt(Grid(), CRect(names.left, names.top + rh, names.right, names.top + 2 * rh)), "Sz02");
  // The frame of the empty row is drawn: its top-left edge in the shadow colour.
  host->grid.Invalidate();
  host->grid.UpdateWindow();
  EXPECT_EQ(GetWindowPixel(host->grid.GetSafeHwnd(), third.left + 4, third.top), ::GetSysColor(COLOR_BTNSHADOW));
}

TEST_F(PartSetGridTest, AWindowTooSmallForOneCellDrawsTheFrameOnlyAndRefusesToPrint) {
  // The style goes into the fixture's member so that it outlives the local host, whose grid points
  // to it.
  style = MakeStyle(2, 2);
  GridHost h;
  ASSERT_TRUE(h.Open(35 * 6, 22 * 8));  // five half-columns and too few rows
  h.grid.SetStyle(style.get());
  h.LayOut();
  EXPECT_FALSE(h.grid.HoldsACell());
  // A style is loaded, yet no text at all is painted, because HoldsACell is false. HitTest refuses
  // too, so a press cannot start an edit here.
  EXPECT_EQ(TextsAt(h.grid, CRect(0, 0, 35 * 6, 22 * 8)), "");
  CRect cell;
  EXPECT_FALSE(h.grid.HitTest(10, 10, &cell));
  MessageBoxHook::Reset();
  // Print refuses with a single message box. The hook is reset first so that the count covers this
  // call alone.
  EXPECT_FALSE(h.grid.Print());
  ASSERT_EQ(MessageBoxHook::ShownCount(), 1);
  EXPECT_NE(MessageBoxHook::LastText().Find("too small"), -1);
}

// ---- painting

TEST_F(PartSetGridTest, CellsShowTheirValuesInTheirFormats) {
  auto s = MakeStyle(1, 2);
  // The layer values are set on size 2 only. It is the last size, so the columns take their values
  // from it; on size 1 alone they would not show.
  CStylePiece* p = PieceOf(*s, 1, 2);
  p->SetLayerAngle(1, 12.3f);
  p->SetLayerTiltLimit(1, -1.0f);
  const float a = 1.5f, b = 0.25f;
  p->SetLayerShrinkage(1, 0, &a, &b);
  const float gaps[4] = {1.0f, 2.0f, 0.5f, 0.0f};
  p->SetLayerRegionBox(1, gaps);
  // The lock shows "X" for 3 as well as for 1, so the cell does not tell the two apart.
  p->SetLayerNoFlip(1, 3);
  Show(std::move(s));
  const int hc = Grid().GetHalfColumn(), rh = Grid().GetRowHeightPixels();
  const int left = Grid().RegionRect(Grid::kBody).left;
  const auto column = [&](int region, int line = 1) {
    const CRect band = Grid().RegionRect(region);
    return CRect(left, band.top + (line - 1) * rh, left + 2 * hc, band.top + line * rh);
  };
  const auto half = [&](int region, int line, int k) {
    const CRect band = Grid().RegionRect(region);
    return CRect(left + (k - 1) * hc, band.top + (line - 1) * rh, left + k * hc, band.top + line * rh);
  };
  const auto Shown = [](float cm) {
    char text[64] = {};
    // Gap texts depend on the length unit, so the expected text goes through the same formatter as
    // the cell. Shrinkage is no length and has a fixed text with three decimals.
    g_unitSetting.FormatDisplayLength(&cm, text);
    return std::string(text);
  };
  struct Row {
    const char* what;
    CRect cell;
    std::string text;
  };
  // With counts 1 and 1 and one normal set in each of the two sizes, a set holds 1 + 1 = 2 pieces
  // and the first half-column totals 1 + 1 = 2. In the header the number is painted before the
  // name, and TextsAt joins texts in painting order.
  const Row rows[] = {
      {"angle", column(Grid::kAngleRow), "12.3"},
      {"no-turn not set", column(Grid::kNoTurnRow), "-"},
      {"no-flip set", column(Grid::kNoFlipRow), "X"},
      {"no tilt limit", column(Grid::kTiltRow), "-"},
      {"shrinkage 1", column(Grid::kShrinkRows, 1), "1.500"},
      {"shrinkage 2", column(Grid::kShrinkRows, 2), "0.250"},
      {"gap 1", half(Grid::kGapRows, 1, 1), Shown(1.0f)},
      {"gap 3", half(Grid::kGapRows, 2, 1), Shown(0.5f)},
      {"first count", half(Grid::kBody, 1, 1), "1"},
      {"pieces per set", CRect(Grid().RegionRect(Grid::kPerSetBand).left, Grid().RegionRect(Grid::kBody).top,
                               Grid().RegionRect(Grid::kPerSetBand).right, Grid().RegionRect(Grid::kBody).top + rh),
       "2"},
      {"column totals", half(Grid::kTotalsBand, 1, 1), "2"},
      {"title", CRect(0, 0, Grid().GetLabelWidth(), Grid().GetHeaderHeight() / 2), "Select all \xA1\xFA"},
      {"piece name and number",
       CRect(left, 0, left + 2 * hc, Grid().GetHeaderHeight()), "1|Pc01"},
  };
  g_unitSetting.SetUnit(kUnitCM);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(TextsAt(Grid(), r.cell), r.text);
  }
}

// ---- marks, edits and scrolling

TEST_F(PartSetGridTest, ATypedPieceCountGoesToTheMarkedSizesAndColumns) {
  struct Row {
    const char* what;
    std::vector<int> sizes, columns;  // marked (visible rows, 0-based)
    std::vector<std::pair<int, int>> changed;  // (size, piece) set to 2
  };
  const Row rows[] = {
      {"sizes and columns marked", {1, 2}, {0, 2}, {{2, 1}, {3, 1}, {2, 3}, {3, 3}}},
      {"sizes marked", {1, 2}, {}, {{2, 1}, {3, 1}}},
      {"columns marked", {}, {0, 2}, {{2, 1}, {2, 3}}},
      {"nothing marked", {}, {}, {{2, 1}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each case gets a new host and style, so marks and counts do not carry over from the case
    // before.
    Show(MakeStyle(3, 3));
    for (int size : r.sizes) Press(SizeNamePoint(size), MK_CONTROL);
    for (int column : r.columns) Press(HeaderPoint(column), MK_CONTROL);
    Type(BodyPoint(0, 1, 1), "2");  // size 2 ("M"), column 1, first count
    for (int size = 1; size <= 3; ++size)
      for (int piece = 1; piece <= 3; ++piece) {
        const bool changed =
            std::find(r.changed.begin(), r.changed.end(), std::make_pair(size, piece)) != r.changed.end();
        const Grid::PieceSizeRecord* rec = Grid().FindSizeRecord(Grid().PieceIndexOf(piece), size);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->counts[0][0], changed ? 2 : 1) << "size " << size << " piece " << piece;
        // Only the half-column typed into spreads; the second count keeps its 1 even in the cells
        // that changed.
        EXPECT_EQ(rec->counts[0][1], 1);
      }
  }
}

TEST_F(PartSetGridTest, TypedTextsAreReadAsTheirCellsNeed) {
  Show(MakeStyle(2, 2));
  // With centimetres as the unit, the typed 1.5 of the side gap is stored as 1.5.
  g_unitSetting.SetUnit(kUnitCM);
  struct Row {
    const char* what;
    CPoint at;
    const char* text;
    // The value is fetched by a call after the edit; read while the table is built, it would still
    // be the old one.
    std::function<float()> stored;
    float value;
  };
  const Row rows[] = {
      {"a negative set count", BodyPoint(-1, 0, 1), "-3", [&] { return float(Grid().GetSetCount(1, 1, 0)); }, 0},
      {"a reversed set count", BodyPoint(-1, 1, 2), "4", [&] { return float(Grid().GetSetCount(1, 2, 1)); }, 4},
      {"not a number as a count", BodyPoint(0, 0, 2), "abc",
       [&] { return float(Grid().FindSizeRecord(1, 1)->counts[0][1]); }, 0},
      {"a tilt of -", RowPoint(Grid::kTiltRow, 0), "-", [&] { return Grid().FindLayerRecord(1, 1)->tilt; }, -1},
      {"a tilt", RowPoint(Grid::kTiltRow, 1), "7.5", [&] { return Grid().FindLayerRecord(2, 1)->tilt; }, 7.5f},
      {"an angle", RowPoint(Grid::kAngleRow, 0), "90", [&] { return Grid().FindLayerRecord(1, 1)->angle; }, 90},
      {"shrinkage 2", RowPoint(Grid::kShrinkRows, 0, 2), "3.25",
       [&] { return Grid().FindLayerRecord(1, 1)->shrink[1]; }, 3.25f},
      {"a side gap", RowPoint(Grid::kGapRows, 1, 2, 2), "1.5", [&] { return Grid().FindLayerRecord(2, 1)->gaps[3]; },
       1.5f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Type(r.at, r.text);
    EXPECT_FLOAT_EQ(r.stored(), r.value);
    EXPECT_FALSE(Grid().IsEditing());
    EXPECT_FALSE(host->edit.IsWindowVisible());
  }
  // The tilt of "-" shows as "-".
  const CRect tilt = Grid().RegionRect(Grid::kTiltRow);
  const int left = Grid().RegionRect(Grid::kBody).left;
  EXPECT_EQ(TextsAt(Grid(), CRect(left, tilt.top, left + 2 * Grid().GetHalfColumn(), tilt.bottom)), "-");
}

TEST_F(PartSetGridTest, ATypedSideGapAlsoGoesToTheMarkedGapsOfEachPiece) {
  Show(MakeStyle(2, 1));
  g_unitSetting.SetUnit(kUnitCM);
  const CRect band = Grid().RegionRect(Grid::kGapRows);
  const int body = Grid().RegionRect(Grid::kBody).left, hc = Grid().GetHalfColumn(), rh = Grid().GetRowHeightPixels();
  // The four gap labels fill the two half-columns left of the body, over two rows, numbered left
  // to right and then down: 1 and 2 above, 3 and 4 below. These two are therefore 1 and 3. A plain
  // press marks them, unlike sizes and columns, which need Ctrl.
  const CPoint mark811(body - 2 * hc + 5, band.top + 5), mark509(body - 2 * hc + 5, band.top + rh + 5);
  Press(mark811);
  Press(mark509);
  EXPECT_TRUE(Grid().IsGapMarked(1));
  EXPECT_TRUE(Grid().IsGapMarked(3));
  EXPECT_FALSE(Grid().IsGapMarked(2));
  // The typed gap is itself marked, so the value also reaches the other marked one: {2, 0, 2, 0}.
  Type(RowPoint(Grid::kGapRows, 0, 1, 1), "2");  // under 811
  const Grid::PieceLayerRecord* r = Grid().FindLayerRecord(1, 1);
  EXPECT_EQ(std::vector<float>(r->gaps, r->gaps + 4), (std::vector<float>{2, 0, 2, 0}));
  // Typed into a gap without a mark, the value stays in its own cell although two others are
  // marked. The record pointer taken before this edit is read again after it, so an edit has to
  // change the record in place.
  Type(RowPoint(Grid::kGapRows, 0, 1, 2), "5");  // under 812, not marked
  EXPECT_EQ(std::vector<float>(r->gaps, r->gaps + 4), (std::vector<float>{2, 5, 2, 0}));
  EXPECT_EQ(std::vector<float>(Grid().FindLayerRecord(2, 1)->gaps, Grid().FindLayerRecord(2, 1)->gaps + 4),
            (std::vector<float>{0, 0, 0, 0}));
  // A right press on a header cell clears the four marks; Ctrl sets them all.
  RightPress(mark811);
  for (int v = 1; v <= 4; ++v) EXPECT_FALSE(Grid().IsGapMarked(v)) << v;
  Press(mark509, MK_CONTROL);
  for (int v = 1; v <= 4; ++v) EXPECT_TRUE(Grid().IsGapMarked(v)) << v;
}

TEST_F(PartSetGridTest, ClickingAMarkedSizeSwitchesEveryMarkedSizeAndTheirSetsGoToZero) {
  Show(MakeStyle(2, 3));
  Press(SizeNamePoint(0), MK_CONTROL);
  Press(SizeNamePoint(2), MK_CONTROL);
  // Without Ctrl a press switches the state instead of the mark, and because size 1 is marked,
  // size 3 goes with it. Size 2 is not marked and stays in use.
  Press(SizeNamePoint(0));
  EXPECT_EQ(Grid().GetSizeState(1, 1), 2);
  EXPECT_EQ(Grid().GetSizeState(1, 2), 1);
  EXPECT_EQ(Grid().GetSizeState(1, 3), 2);
  // Their check marks go and their counts are shown empty.
  const CRect counts = Grid().RegionRect(Grid::kSetCounts);
  EXPECT_EQ(TextsAt(Grid(), CRect(counts.left, counts.top, counts.right, counts.top + 22)), "");
  EXPECT_EQ(TextsAt(Grid(), CRect(counts.left, counts.top + 22, counts.right, counts.top + 44)), "1|0");
  // Switching a size off is enough to write it without sets; its counts need not be typed as 0.
  Grid().ApplyToStyle();
  EXPECT_EQ(style->GetSetCount(1, 1), 0);
  EXPECT_EQ(style->GetSetCount(1, 2), 1);
  EXPECT_EQ(style->GetSetCount(1, 3), 0);
  // An unmarked size switches alone, back again.
  Press(SizeNamePoint(1));
  // Sizes 1 and 3 are still marked, but a press on an unmarked size leaves them alone.
  EXPECT_EQ(Grid().GetSizeState(1, 2), 2);
  EXPECT_EQ(Grid().GetSizeState(1, 1), 2);
}

TEST_F(PartSetGridTest, APressDuringAnEditStoresItAndStartsNothing) {
  Show(MakeStyle(2, 2));
  Press(BodyPoint(0, 0, 1));
  host->edit.SetWindowText("5");
  // This press only ends the running edit: the 5 goes to the cell where the edit began, and the
  // cell under the pointer needs a second press.
  Press(BodyPoint(1, 1, 2));
  EXPECT_FALSE(Grid().IsEditing());
  EXPECT_EQ(Grid().FindSizeRecord(1, 1)->counts[0][0], 5);
  Press(BodyPoint(1, 1, 2));
  EXPECT_TRUE(Grid().IsEditing());
  EXPECT_EQ(Grid().GetHit().region, Grid::kBody);
  EXPECT_EQ(Grid().GetHit().subCell, 2);
  CString shown;
  host->edit.GetWindowText(shown);
  // The new edit opens with the count of its own cell, the 1 from MakeStyle, and not with the 5
  // typed before.
  EXPECT_EQ(std::string(shown.GetString()), "1");
}

TEST_F(PartSetGridTest, EnterStoresTheEditAndEscapeEndsItWithoutStoring) {
  Show(MakeStyle(2, 2));
  Press(BodyPoint(0, 0, 1));
  host->edit.SetWindowText("4");
  host->edit.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  // Pump runs the waiting messages, so that an end message posted by the edit reaches GridHost,
  // which answers it by calling CommitEdit.
  Pump();
  EXPECT_FALSE(Grid().IsEditing());
  EXPECT_EQ(Grid().FindSizeRecord(1, 1)->counts[0][0], 4);
  Press(BodyPoint(0, 0, 1));
  host->edit.SetWindowText("9");
  host->edit.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  EXPECT_FALSE(Grid().IsEditing());
  EXPECT_FALSE(host->edit.IsWindowVisible());
  // The 4 from the Enter half is still there, so the 9 was dropped and not stored on the way out.
  EXPECT_EQ(Grid().FindSizeRecord(1, 1)->counts[0][0], 4);
}

TEST_F(PartSetGridTest, ShrinkageOfAHundredOrMoreIsRefusedWhileTheShrinkFlagDivides) {
  struct Row {
    int32_t flag;
    const char* text;
    float stored;
  };
  // The limit applies only with flag 1: 100 is refused and 99.5 accepted, while flag 0 lets 150
  // through.
  const Row rows[] = {{1, "100", 2.0f}, {1, "99.5", 99.5f}, {0, "150", 150.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    auto s = MakeStyle(1, 1);
    // Starting from 2 tells a refused entry, which leaves the old value, from one stored as 0.
    const float two = 2.0f;
    PieceOf(*s, 1, 1)->SetLayerShrinkage(1, 1, &two, &two);
    Show(std::move(s));
    Grid().SetShrinkFlag(r.flag);
    Type(RowPoint(Grid::kShrinkRows, 0, 1), r.text);
    EXPECT_FLOAT_EQ(Grid().FindLayerRecord(1, 1)->shrink[0], r.stored);
    // A refused value ends the edit as well; the user is not held in the cell.
    EXPECT_FALSE(Grid().IsEditing());
  }
}

TEST_F(PartSetGridTest, TurnAndFlipLocksToggleWithoutAnEdit) {
  Show(MakeStyle(2, 1));
  Press(RowPoint(Grid::kNoTurnRow, 0));
  // The lock changes on the press itself, from unset to 1 and then to -1, so there is nothing to
  // commit.
  EXPECT_FALSE(Grid().IsEditing());
  EXPECT_EQ(Grid().FindLayerRecord(1, 1)->noTurn, 1);
  Press(RowPoint(Grid::kNoTurnRow, 0));
  EXPECT_EQ(Grid().FindLayerRecord(1, 1)->noTurn, -1);
  Press(RowPoint(Grid::kNoFlipRow, 1));
  EXPECT_EQ(Grid().FindLayerRecord(2, 1)->noFlip, 1);
  // A press on a row's label or beside the columns does nothing.
  CRect cell;
  EXPECT_FALSE(Grid().HitTest(5, Grid().RegionRect(Grid::kNoTurnRow).top + 5, &cell));
  // The window has room for four columns but the style fills only two, so visible column 3 lies
  // beside the last piece.
  EXPECT_FALSE(Grid().HitTest(RowPoint(Grid::kNoTurnRow, 3).x, RowPoint(Grid::kNoTurnRow, 3).y, &cell));
}

TEST_F(PartSetGridTest, ColumnMarksShowARedFrameAndTheTitleMarksOrClearsThemAll) {
  Show(MakeStyle(3, 3));
  // The mark is looked for on the left edge of the header, below its corner. Painting is forced
  // first, since the pixel would otherwise show the state before the press.
  const auto redAt = [&](int column) {
    host->grid.Invalidate();
    host->grid.UpdateWindow();
    const CRect band = Grid().RegionRect(Grid::kColumnHeaders);
    const int x = band.left + column * 2 * Grid().GetHalfColumn();
    return GetWindowPixel(host->grid.GetSafeHwnd(), x, band.top + 10) == Grid::kMarkLight;
  };
  EXPECT_FALSE(redAt(1));
  Press(HeaderPoint(1));  // without Ctrl nothing
  // Marks are asked for by column number from 1, while HeaderPoint counts visible columns from 0,
  // so point 1 is column 2.
  EXPECT_FALSE(Grid().IsColumnMarked(2));
  Press(HeaderPoint(1), MK_CONTROL);
  EXPECT_TRUE(Grid().IsColumnMarked(2));
  EXPECT_TRUE(redAt(1));
  Press(HeaderPoint(1), MK_CONTROL);
  EXPECT_FALSE(redAt(1));
  const CRect title = Grid().RegionRect(Grid::kTitle);
  Press(CPoint(5, title.top + 5));  // upper half: every column
  for (int c = 1; c <= 3; ++c) EXPECT_TRUE(Grid().IsColumnMarked(c)) << c;
  Press(CPoint(5, title.bottom - 5));  // lower half: every size
  for (int s = 1; s <= 3; ++s) EXPECT_TRUE(Grid().IsSizeMarked(s)) << s;
  RightPress(CPoint(5, title.top + 5));
  for (int c = 1; c <= 3; ++c) EXPECT_FALSE(Grid().IsColumnMarked(c)) << c;
  // The right press cleared only the half of the title it fell on: the columns lose their marks
  // and the sizes keep theirs.
  EXPECT_TRUE(Grid().IsSizeMarked(1));
  EXPECT_FALSE(redAt(0));
  // A new layer clears the size marks.
  Grid().SetLayer(1);
  // Layer 1 was already shown, so setting the same layer again is enough to drop the size marks.
  EXPECT_FALSE(Grid().IsSizeMarked(1));
}

TEST_F(PartSetGridTest, ARightPressOnAColumnHeaderOpensThePieceViewerWithEverySizeOfThePiece) {
  Show(MakeStyle(3, 4));
  std::vector<std::pair<int32_t, int32_t>> seen;
  // The viewer is set outside the grid and captures a local vector by reference, so it has to be
  // taken out again before the test ends.
  SetPartSetPieceViewer([&](CWnd*, const CStylePieceList& pieces) {
    for (int i = 0; i < pieces.GetCount(); ++i)
      seen.emplace_back(pieces.GetAt(i)->GetPieceNumber(), pieces.GetAt(i)->GetSizeNumber());
  });
  RightPress(HeaderPoint(1));
  SetPartSetPieceViewer(nullptr);
  // The press was on visible column 1, which is piece 2; its sizes arrive in rising order.
  EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int32_t>>{{2, 1}, {2, 2}, {2, 3}, {2, 4}}));
  RightPress(HeaderPoint(1));  // without a viewer nothing happens
}

TEST_F(PartSetGridTest, ScrollingMovesByWholeColumnsAndRows) {
  Show(MakeStyle(8, 30), 3, 12);
  // The range is what does not fit: 30 sizes less 12 rows is 18, and 8 pieces less 3 columns is 5.
  EXPECT_EQ(Grid().GetVScrollMax(), 18);
  EXPECT_EQ(Grid().GetHScrollMax(), 5);
  struct Row {
    bool horizontal;
    UINT code, thumb;
    int position;
  };
  // Each step starts where the one before it ended, so the order matters. A page moves one less
  // than what is visible, keeping one row or column in view: 0 + 11 = 11, then 22 is cut to 18;
  // across, 1 + 2 = 3. The end-of-scroll code ignores its thumb value and stays at 9.
  const Row rows[] = {
      {false, SB_PAGEDOWN, 0, 11}, {false, SB_PAGEDOWN, 0, 18}, {false, SB_LINEUP, 0, 17},
      {false, SB_PAGEUP, 0, 6},    {false, SB_TOP, 0, 0},       {false, SB_LINEUP, 0, 0},
      {false, SB_THUMBTRACK, 9, 9}, {false, SB_ENDSCROLL, 3, 9}, {false, SB_BOTTOM, 0, 18},
      {true, SB_LINEDOWN, 0, 1},   {true, SB_PAGEDOWN, 0, 3},   {true, SB_PAGEDOWN, 0, 5},
      {true, SB_LINEDOWN, 0, 5},   {true, SB_LEFT, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << (r.horizontal ? "h " : "v ") << r.code);
    if (r.horizontal) Grid().OnHScroll(r.code, r.thumb, &host->hBar);
    else Grid().OnVScroll(r.code, r.thumb, &host->vBar);
    EXPECT_EQ(r.horizontal ? Grid().GetHScrollPos() : Grid().GetVScrollPos(), r.position);
    // The bar is checked as well as the grid, because the thumb must follow moves that did not
    // come from dragging it.
    EXPECT_EQ((r.horizontal ? host->hBar : host->vBar).GetScrollPos(), r.position);
  }
  // The rows shown follow: the first visible row is size 19 at the bottom.
  const CRect names = Grid().RegionRect(Grid::kSizeNames);
  EXPECT_EQ(TextsAt(Grid(), CRect(names.left, names.top, names.right, names.top + 22)), "Sz19");
  // A scroll stores a running edit first.
  Press(BodyPoint(0, 0, 1));
  host->edit.SetWindowText("3");
  // The edit is stored before the view moves. Afterwards the first visible row is size 18, and a
  // later store going by the screen row would put the 3 there instead of in size 19.
  Grid().OnVScroll(SB_LINEUP, 0, &host->vBar);
  EXPECT_FALSE(Grid().IsEditing());
  EXPECT_EQ(Grid().FindSizeRecord(1, 19)->counts[0][0], 3);
}

TEST_F(PartSetGridTest, ALayerTheMarkerLacksShowsDimmedNamesAndTakesNoClicks) {
  Show(MakeStyle(2, 2));
  // The fixture made 50 layers; with only 3 left, layer 5 does not exist although the grid can
  // still be switched to it.
  GetMarkerFile()->CreateLayers(3, 120.0f, 1000.0f);
  // Mode 0 keeps the columns in a layer without counts. The press below then falls on a real cell,
  // so its refusal comes from the missing layer.
  Grid().SetListMode(0);
  Grid().SetLayer(5);
  EXPECT_FALSE(Grid().IsLayerValid());
  Press(BodyPoint(0, 0, 1));
  EXPECT_FALSE(Grid().IsEditing());
  const CRect counts = Grid().RegionRect(Grid::kSetCounts);
  EXPECT_EQ(TextsAt(Grid(), CRect(counts.left, counts.top, counts.right, counts.top + 22)), "");
  const CRect names = Grid().RegionRect(Grid::kSizeNames);
  // A dimmed name is painted twice, so TextsAt returns it twice for the one cell.
  EXPECT_EQ(TextsAt(Grid(), CRect(names.left, names.top, names.right, names.top + 22)), "Sz01|Sz01");
}

}  // namespace
