// The plaid and stripe matching dialog: the sizes shown at loading, the style names,
// what it shows on opening, the radio groups' enabling and the work area's modes, the
// strip's pages and clicks, the per-fabric turning of the pieces, the hint line, and
// the matching pass of OK with its refusal.
#include "markersetup/PlaidMatchDlg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "marker/LayerParts.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceValues.h"
#include "marker/StylePiece.h"
#include "markersetup/MatchTable.h"
#include "markersetup/tests/FabricDialogKit.h"
#include "markerviews/MarkerGlobals.h"
#include "markerviews/MarkerText.h"
#include "pattern/Shape.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/tests/DialogKit.h"

using uitest::DialogScript;

namespace {

// The four floats are the start and end point in turn. The id is what a pick later names the edge
// by, and the piece takes over the shape.
void AddLine(CStylePiece& piece, int32_t id, FPoint a, FPoint b) {
  auto shape = std::make_unique<CShape>();
  const float points[4] = {a.x, a.y, b.x, b.y};
  shape->SetGeometry(kGeomLine, points, nullptr);
  shape->m_id = id;
  piece.AddShape(std::move(shape));
}

// A square `side` wide at the origin: edges 1..4 from the lower left corner, used in
// layers 1 and 3.
void Square(CStylePiece& p, int32_t style, int32_t piece, int32_t size, float side) {
  CPieceKey key;
  key.Set(style, piece, size, 1);
  p.SetKey(key);
  // The first corner is repeated at the end, so edge 4 can run from c[3] to c[4] without wrapping
  // the index. Edge 1 is the bottom, 2 the right side, 3 the top and 4 the left side.
  const FPoint c[5] = {{0, 0}, {side, 0}, {side, side}, {0, side}, {0, 0}};
  for (int i = 0; i < 4; ++i) AddLine(p, i + 1, c[i], c[i + 1]);
  p.SetOutline(5, c);
  p.SetUsed(true);
  for (int layer : {1, 3}) p.SetLayerUsed(layer, layer);
}

// A style of the sizes named, each with pieces 1..count (piece k is 10 + k wide), the
// sizes in the order given.
std::unique_ptr<CMarkerStyle> Style(std::vector<const char*> sizes, int count, std::vector<int> order = {}) {
  auto style = std::make_unique<CMarkerStyle>();
  style->SetStyleNumber(7);
  // The second dot is deliberate input for the title: the tests expect the style to be shown as
  // "coat".
  style->SetFilePath("C:\\styles\\coat.v2.pac");
  std::vector<CString> names;
  for (const char* s : sizes) names.emplace_back(s);
  style->SetSizeNames(names);
  // Without an order the sizes are taken as 1, 2, 3 and so on, the numbers being one-based places
  // in the names.
  if (order.empty())
    for (size_t i = 0; i < sizes.size(); ++i) order.push_back(static_cast<int>(i) + 1);
  // Size is the outer loop, so GetPiece(0) is piece 1 of the first size in the order and
  // GetPiece(1) is piece 2 of that size. Tests that fetch pieces by index rely on this.
  for (int size : order)
    for (int k = 1; k <= count; ++k) Square(*style->NewPiece(), 7, k, size, 10.0f + k);
  return style;
}

// Number 0 ties the point to the fabric itself, with `offset` as its position along the first
// direction; -1 leaves the second direction without a number. The first flag is set and the second
// is not.
CGridPoint Tied(float x, float y, float offset) {
  CGridPoint g;
  const int16_t numbers[2] = {0, -1};
  g.SetAll(x, y, FPoint{offset, 0}, numbers);
  g.SetFlags(1, 0);
  return g;
}

CBoundBox BoxOf(CStylePiece& p) {
  CBoundBox b;
  p.GetBoundingBox(b);
  return b;
}

class PlaidMatchDlgTest : public FabricDialogTest {
 protected:
  void SetUp() override {
    FabricDialogTest::SetUp();
    // The marker is a global that the dialog reads its fabrics from, so it is emptied before and
    // after each test to keep layers from passing between them.
    g_markerFile.Reset();
    g_markerFile.CreateLayers(50, 150, 1000);
    // Layer 1: stripes across family 1 every 4; layer 3 without a grid; layer 2 unused.
    Use(1, "Tartan", {4});
    Use(3, "Plain", {});
  }
  void TearDown() override {
    g_markerFile.Reset();
    FabricDialogTest::TearDown();
  }
  static void Use(int number, const char* name, std::vector<float> cells) {
    // Layers are numbered from 1 but fetched from 0, so fabric 3 is GetLayer(2).
    CMarkerLayer* layer = g_markerFile.GetLayer(number - 1);
    ASSERT_NE(layer, nullptr);
    layer->SetInUse(1);
    layer->SetName(CString(name));
    CPlacementRules& rules = layer->GetRules();
    rules.SetRotations(1, 0.0f, 2, 90.0f);
    // An empty list gives a count of 0, which is how the "Plain" fabric comes to have no grid.
    rules.SetSpacings(static_cast<int32_t>(cells.size()), cells.data());
  }
  // Runs the dialog: `steps` act on it, then Cancel unless they end it themselves.
  int Run(CPlaidMatchDlg& dlg, const std::function<void(HWND)>& steps, bool cancel = true) {
    // The script has to be set up before DoModal, which does not return until the dialog ends; the
    // steps run while it is open. With `cancel` false the steps must close the dialog themselves.
    DialogScript script;
    script.Then([&](HWND h) {
      steps(h);
      // An ASSERT that fails inside the steps leaves only their lambda, so this Cancel still
      // closes the dialog.
      if (cancel) uitest::Click(GetDlgItem(h, IDCANCEL));
    });
    return static_cast<int>(dlg.DoModal());
  }
  static std::string Hint(HWND h) { return uitest::Text(h, CPlaidMatchDlg::kHintLine).GetString(); }
  static bool Enabled(HWND h, int id) { return IsWindowEnabled(GetDlgItem(h, id)) != 0; }
  // A press in cell i of the strip, in its mark box or below it.
  static void PressCell(CPlaidMatchDlg& dlg, int i, bool markBox) {
    CRect client;
    dlg.Strip().GetClientRect(&client);
    const CRect r = markBox ? CPieceStrip::MarkBox(client, i) : CPieceStrip::CellRect(client, i);
    // Three pixels in from the lower left corner is well away from the mark box, which takes the
    // upper right corner of the cell.
    const CPoint at = markBox ? r.CenterPoint() : CPoint(r.left + 3, r.bottom - 3);
    // The message goes straight to the strip in its own client coordinates, so neither the real
    // mouse nor the strip's place in the dialog matters.
    dlg.Strip().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }
};

TEST(PlaidMatchRules, OneSizeIsShownAndEverySizeWithPiecesControlled) {
  // Entry s - 1 of each result belongs to size s: 1 is on, 0 is off and 2 is a size without
  // pieces. For sizes 3, 1, 3 the group of size 3 forms first and that of size 1 last, so only
  // size 1 is shown, both are controlled, and size 2 gets 2.
  const struct {
    std::vector<int> sizes;  // of the listed pieces, in list order
    int sizeCount;
    std::vector<int> shown, controlled;
  } rows[] = {
      {{1, 1}, 3, {1, 2, 2}, {1, 2, 2}},              // every piece in one size: that size
      {{1, 2, 3}, 3, {0, 0, 1}, {1, 1, 1}},           // S, M, L: the last size formed
      {{3, 1, 3}, 3, {1, 2, 0}, {1, 2, 1}},           // groups 3 then 1: size 1 formed last
      {{2, 2}, 2, {2, 1}, {2, 1}},
      {{}, 2, {2, 2}, {2, 2}},                        // no pieces
  };
  for (const auto& row : rows) {
    std::vector<std::unique_ptr<CStylePiece>> owned;
    CStylePieceList list;
    for (int s : row.sizes) {
      // The vector may move its unique_ptrs as it grows, but the pieces stay where they are, so
      // the pointers already listed remain good.
      owned.push_back(std::make_unique<CStylePiece>());
      owned.back()->SetSizeNumber(s);
      list.Add(owned.back().get());
    }
    std::vector<int> shown, controlled;
    InitialSizeFlags(list, row.sizeCount, &shown, &controlled);
    EXPECT_EQ(shown, row.shown) << row.sizes.size();
    EXPECT_EQ(controlled, row.controlled) << row.sizes.size();
  }
}

TEST(PlaidMatchRules, AStyleIsNamedByItsPatternFileWithoutFolderOrExtension) {
  // The rows cover both kinds of slash, a name with two dots, which is cut at the first, a name
  // with neither folder nor extension, and an empty path.
  const struct {
    const char* path;
    const char* title;
  } rows[] = {{"C:\\styles\\coat.v2.pac", "coat"}, {"/data/skirt.pac", "skirt"}, {"plain", "plain"}, {"", ""}};
  for (const auto& row : rows) EXPECT_STREQ(StyleFileTitle(row.path).GetString(), row.title) << row.path;
}

TEST_F(PlaidMatchDlgTest, OpeningShowsTheStylesTheFabricsInUseAndTheFirstSettings) {
  CPlaidMatchDlg dlg;
  dlg.AddStyle(Style({"S", "M", "L"}, 3));
  // A null style keeps its place in the combo box and is named by that place: the standard text
  // followed by 2.
  dlg.AddStyle(nullptr);
  EXPECT_EQ(Run(dlg, [&](HWND h) {
              CComboBox* styles = static_cast<CComboBox*>(CWnd::FromHandle(GetDlgItem(h, CPlaidMatchDlg::kStyleCombo)));
              CComboBox* fabrics = static_cast<CComboBox*>(CWnd::FromHandle(GetDlgItem(h, CPlaidMatchDlg::kFabricCombo)));
              ASSERT_EQ(styles->GetCount(), 2);
              CString text;
              styles->GetLBText(0, text);
              EXPECT_STREQ(text.GetString(), "coat");
              styles->GetLBText(1, text);
              EXPECT_EQ(std::string(text.GetString()), std::string(MarkerText(962).GetString()) + "2");
              // Layers 1 and 3 are in use, so the combo box skips layer 2 and its entry 1 is
              // fabric 3. Combo index and layer number are therefore different things.
              ASSERT_EQ(fabrics->GetCount(), 2);
              fabrics->GetLBText(1, text);
              EXPECT_STREQ(text.GetString(), "Plain");
              for (int id : {CPlaidMatchDlg::kStripeMatching, CPlaidMatchDlg::kSinglePiece, CPlaidMatchDlg::kEndPoint,
                             CPlaidMatchDlg::kFirstDirection})
                EXPECT_EQ(IsDlgButtonChecked(h, id), BST_CHECKED) << id;
              EXPECT_FALSE(IsWindowVisible(GetDlgItem(h, CPlaidMatchDlg::kToPiece)));
              EXPECT_FALSE(IsWindowVisible(GetDlgItem(h, CPlaidMatchDlg::kToolBarPlace)));
              EXPECT_STREQ(uitest::Text(h, CPlaidMatchDlg::kOffsetEdit1).GetString(), "0");
              EXPECT_EQ(dlg.ToolBar().GetCount(), 14);
              // A table per fabric in use and style; the current one is fabric 1's.
              EXPECT_EQ(dlg.GetMatchTableCount(), 2);
              ASSERT_NE(dlg.GetMatchTable(), nullptr);
              EXPECT_EQ(dlg.GetMatchTable()->m_layerNumber, 1);
              EXPECT_EQ(dlg.WorkArea().GetMode(), 1);
              EXPECT_EQ(dlg.WorkArea().GetLayerNumber(), 1);
              // Three pieces in three sizes are listed. All nine fit on one strip page, so the
              // last page index checked below is 0.
              EXPECT_EQ(dlg.GetListedPieces().GetCount(), 9);
              EXPECT_EQ(dlg.ShownSizes(), (std::vector<int>{0, 0, 1}));
              EXPECT_EQ(dlg.ControlledSizes(), (std::vector<int>{1, 1, 1}));
              EXPECT_EQ(dlg.GetStripPageCount(), 0);
              EXPECT_EQ(Hint(h), "") << "an empty work area empties the hint";
            }),
            IDCANCEL);
}

TEST_F(PlaidMatchDlgTest, TheActionAndModeRadiosSetTheWorkAreaModeAndTheEnabledGroups) {
  using D = CPlaidMatchDlg;
  // Stripe matching gives mode 1 and plaid matching 2, and piece to piece adds 5 to either. Plaid
  // matching disables the direction group alone, while deleting points and moving pieces disable
  // all three groups.
  const struct {
    std::vector<int> clicks;
    int mode;
    bool modeOn, directionOn, pointOn;
  } rows[] = {
      {{D::kStripeMatching}, 1, true, true, true},
      {{D::kPlaidMatching}, 2, true, false, true},
      {{D::kPieceToPiece, D::kStripeMatching}, 6, true, true, true},
      {{D::kPieceToPiece, D::kPlaidMatching}, 7, true, false, true},
      {{D::kDeletePoint}, 4, false, false, false},
      {{D::kMovePiece}, 5, false, false, false},
      {{D::kDeletePoint, D::kPlaidMatching}, 2, true, false, true},  // enabled again first
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    // A new dialog for each row makes the clicks start from the opening settings instead of those
    // the row before left.
    CPlaidMatchDlg dlg;
    dlg.AddStyle(Style({"S"}, 2));
    Run(dlg, [&](HWND h) {
      for (int id : row.clicks) uitest::Click(GetDlgItem(h, id));
      EXPECT_EQ(dlg.WorkArea().GetMode(), row.mode);
      for (int id : {D::kModeGroup, D::kSinglePiece, D::kPieceToPiece}) EXPECT_EQ(Enabled(h, id), row.modeOn) << id;
      for (int id : {D::kDirectionGroup, D::kFirstDirection, D::kSecondDirection})
        EXPECT_EQ(Enabled(h, id), row.directionOn) << id;
      for (int id : {D::kPointGroup, D::kIntersection, D::kMidpoint, D::kEndPoint})
        EXPECT_EQ(Enabled(h, id), row.pointOn) << id;
      // The action radios stay enabled in every mode; otherwise there would be no way back from
      // deleting or moving.
      EXPECT_TRUE(Enabled(h, D::kStripeMatching));
    });
  }
}

TEST_F(PlaidMatchDlgTest, TheStripPagesByTenPiecesWithItsButtonsEnabledByThePage) {
  // pageCount is the index of the last page, not the number of pages: 10 pieces give 0, 11 give 1
  // and 21 give 2.
  const struct {
    int pieces, pageCount;
  } rows[] = {{10, 0}, {11, 1}, {21, 2}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.pieces);
    CPlaidMatchDlg dlg;
    dlg.AddStyle(Style({"S"}, row.pieces));
    Run(dlg, [&](HWND h) {
      EXPECT_EQ(dlg.GetStripPageCount(), row.pageCount);
      const auto enabled = [&](int id) {
        // The bar gets its update message before the state is read, so that the answer belongs to
        // the page now shown.
        dlg.ToolBar().SendMessage(CMarkerDialogToolBar::kUpdateMessage, FALSE, 0);
        return dlg.ToolBar().SendMessage(TB_ISBUTTONENABLED, id, 0) != 0;
      };
      EXPECT_FALSE(enabled(CPlaidMatchDlg::kCmdPreviousPage));
      EXPECT_EQ(enabled(CPlaidMatchDlg::kCmdNextPage), row.pageCount > 0);
      // Presses once more than there are pages to go: with 21 pieces that is three presses for two
      // moves, and the last one must change nothing.
      for (int i = 0; i <= row.pageCount; ++i) SendMessage(h, WM_COMMAND, CPlaidMatchDlg::kCmdNextPage, 0);
      EXPECT_EQ(dlg.GetStripPage(), row.pageCount) << "never past the last page";
      EXPECT_EQ(dlg.Strip().GetPage(), row.pageCount);
      EXPECT_FALSE(enabled(CPlaidMatchDlg::kCmdNextPage));
      EXPECT_EQ(enabled(CPlaidMatchDlg::kCmdPreviousPage), row.pageCount > 0);
    });
  }
}

TEST_F(PlaidMatchDlgTest, AStripClickBringsEverySizeOfThePieceOnceAndAMarkBoxMarksThemAll) {
  CPlaidMatchDlg dlg;
  // The strip orders the nine pieces by size of outline: cells 0 to 2 hold piece 3, cells 3 to 5
  // piece 2 and cells 6 to 8 piece 1, each in its three sizes.
  dlg.AddStyle(Style({"S", "M", "L"}, 3));
  Run(dlg, [&](HWND h) {
    // Cell 0 holds the largest piece, piece 3.
    PressCell(dlg, 0, false);
    EXPECT_EQ(dlg.WorkArea().GetPieces().GetCount(), 3);
    EXPECT_TRUE(dlg.WorkArea().HasPieceNumber(3));
    EXPECT_EQ(Hint(h), MarkerText(40223).GetString()) << "single piece with end points";
    PressCell(dlg, 0, false);
    EXPECT_EQ(dlg.WorkArea().GetPieces().GetCount(), 3) << "already there: nothing changes";
    // The strip shows every size, largest first: cell 3 is piece 2, not in the work
    // area; a press in its mark box gives the mark to every size.
    PressCell(dlg, 3, true);
    // Still 3, so a press in a mark box does not also bring the piece into the work area.
    EXPECT_EQ(dlg.WorkArea().GetPieces().GetCount(), 3);
    int marked = 0;
    for (int i = 0; i < dlg.GetListedPieces().GetCount(); ++i) {
      const CStylePiece* p = dlg.GetListedPieces().GetAt(i);
      EXPECT_EQ(p->GetMatchMark(1), p->GetPieceNumber() == 2 ? 1 : 0) << p->GetPieceNumber();
      // Adding up the marks guards the loop above: the three sizes of piece 2 must really be among
      // the listed pieces.
      marked += p->GetMatchMark(1);
    }
    EXPECT_EQ(marked, 3);
    // The mark box of piece 3, which is in the work area: neither the pieces nor the
    // strip's picture of them change.
    PressCell(dlg, 0, true);
    // The strip shows copies of its own, so its copy is checked here and the listed pieces
    // separately below.
    EXPECT_EQ(dlg.Strip().PieceInCell(0)->GetMatchMark(1), 0);
    for (int i = 0; i < dlg.GetListedPieces().GetCount(); ++i)
      if (dlg.GetListedPieces().GetAt(i)->GetPieceNumber() == 3) EXPECT_EQ(dlg.GetListedPieces().GetAt(i)->GetMatchMark(1), 0);
    // All pieces, then the work area emptied.
    SendMessage(h, WM_COMMAND, CPlaidMatchDlg::kCmdAllPieces, 0);
    EXPECT_EQ(dlg.WorkArea().GetPieces().GetCount(), 9);
    SendMessage(h, WM_COMMAND, CPlaidMatchDlg::kCmdEmptyArea, 0);
    EXPECT_EQ(dlg.WorkArea().GetPieces().GetCount(), 0);
    EXPECT_EQ(Hint(h), "");
  });
}

TEST_F(PlaidMatchDlgTest, HintsFollowTheActionAndTheStripeDirection) {
  CPlaidMatchDlg dlg;
  dlg.AddStyle(Style({"S"}, 1));
  Run(dlg, [&](HWND h) {
    // The clicks build on one another within one dialog. Code 2 gives a different text for the
    // first direction, the second direction and plaid matching, so the radio has to be set before
    // ShowHint is called.
    const struct {
      int click, code, text;
    } rows[] = {
        {CPlaidMatchDlg::kFirstDirection, 2, 40188}, {CPlaidMatchDlg::kSecondDirection, 2, 40189},
        {CPlaidMatchDlg::kPlaidMatching, 2, 40218},  {CPlaidMatchDlg::kStripeMatching, 12, 40228},
        {CPlaidMatchDlg::kStripeMatching, 13, 40229}, {CPlaidMatchDlg::kStripeMatching, 0, 40216},
    };
    for (const auto& row : rows) {
      uitest::Click(GetDlgItem(h, row.click));
      dlg.ShowHint(row.code);
      EXPECT_EQ(Hint(h), MarkerText(row.text).GetString()) << row.code << " " << row.text;
    }
    dlg.ShowHint(-1);
    EXPECT_EQ(Hint(h), "");
    // The work area's own hint after a press, and the dialog's for a mode change.
    PressCell(dlg, 0, false);
    uitest::Click(GetDlgItem(h, CPlaidMatchDlg::kIntersection));
    EXPECT_EQ(Hint(h), MarkerText(40216).GetString());
    // The point kind is still Intersection from the click before, so this is the piece to piece
    // hint for intersections.
    uitest::Click(GetDlgItem(h, CPlaidMatchDlg::kPieceToPiece));
    EXPECT_EQ(Hint(h), MarkerText(40221).GetString());
    uitest::Click(GetDlgItem(h, CPlaidMatchDlg::kMovePiece));
    EXPECT_EQ(Hint(h), MarkerText(40227).GetString());
    uitest::Click(GetDlgItem(h, CPlaidMatchDlg::kDeletePoint));
    EXPECT_EQ(Hint(h), MarkerText(40226).GetString());
  });
}

TEST_F(PlaidMatchDlgTest, PiecesTurnedForAFabricAreShownTurnedAndStoredUnturned) {
  auto style = Style({"S"}, 2);
  // The dialog takes over the style below, but these pointers stay good: it is declared in the
  // test and outlives every check made through them.
  CStylePiece* turned = style->GetPiece(0);   // piece 1
  CStylePiece* slight = style->GetPiece(1);   // piece 2
  turned->SetLayerAngle(1, 30.0f);
  // Half a degree would move a corner of this 12 wide square by about 0.1, a hundred times the
  // tolerance used below, so a turn would not go unnoticed.
  slight->SetLayerAngle(1, 0.5f);
  const CBoundBox before1 = BoxOf(*turned), before2 = BoxOf(*slight);
  CPlaidMatchDlg dlg;
  dlg.AddStyle(std::move(style));
  const auto same = [](const CBoundBox& a, const CBoundBox& b) {
    return std::fabs(a.xmin - b.xmin) < 1e-3 && std::fabs(a.ymin - b.ymin) < 1e-3 &&
           std::fabs(a.xmax - b.xmax) < 1e-3 && std::fabs(a.ymax - b.ymax) < 1e-3;
  };
  EXPECT_EQ(Run(dlg, [&](HWND h) {
              EXPECT_FALSE(same(BoxOf(*turned), before1)) << "shown turned by 30 degrees";
              // A square of side s turned by an angle a is s * (cos a + sin a) wide. With s = 11
              // and 30 degrees, or 0.5236 radians, that is about 15.03.
              EXPECT_NEAR(BoxOf(*turned).GetWidth(), 11 * (std::cos(0.5236f) + std::sin(0.5236f)), 1e-3);
              EXPECT_TRUE(same(BoxOf(*slight), before2)) << "half a degree is never turned";
              // Fabric 3 has no angle: the piece is back as it was.
              CComboBox* fabrics = static_cast<CComboBox*>(CWnd::FromHandle(GetDlgItem(h, CPlaidMatchDlg::kFabricCombo)));
              // SetCurSel sends no notification, so the selection change that a user's choice
              // would cause is sent by hand.
              fabrics->SetCurSel(1);
              SendMessage(h, WM_COMMAND, MAKEWPARAM(CPlaidMatchDlg::kFabricCombo, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(fabrics->m_hWnd));
              EXPECT_EQ(dlg.GetFabricIndex(), 1);
              EXPECT_TRUE(same(BoxOf(*turned), before1));
              // Going back to fabric 1 means that OK is pressed while the piece is held turned, so
              // the checks after the dialog prove that it was turned back.
              fabrics->SetCurSel(0);
              SendMessage(h, WM_COMMAND, MAKEWPARAM(CPlaidMatchDlg::kFabricCombo, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(fabrics->m_hWnd));
              EXPECT_FALSE(same(BoxOf(*turned), before1));
              uitest::Click(GetDlgItem(h, IDOK));
            }, false),
            IDOK);
  EXPECT_TRUE(same(BoxOf(*turned), before1)) << "stored unturned";
  EXPECT_TRUE(same(BoxOf(*slight), before2));
}

TEST_F(PlaidMatchDlgTest, OkWritesTheSolvedPositionsIntoTheExtraGridPoints) {
  auto style = Style({"S"}, 1);
  CStylePiece* piece = style->GetPiece(0);
  CGridPointList extras;
  // Both points sit on the left edge with the same offset of 1. Their y values, 1 and 5, differ by
  // 4, exactly one stripe repeat, so one placing of the stripes satisfies both.
  extras.Add(std::make_unique<CGridPoint>(Tied(0, 1, 1)));
  extras.Add(std::make_unique<CGridPoint>(Tied(0, 5, 1)));  // a whole repeat further: agrees
  piece->SetLayerGridPoints(1, extras);
  CPlaidMatchDlg dlg;
  dlg.AddStyle(std::move(style));
  // `cancel` is false because OK closes the dialog here; the result IDOK shows that the matching
  // pass was accepted.
  EXPECT_EQ(Run(dlg, [&](HWND h) { uitest::Click(GetDlgItem(h, IDOK)); }, false), IDOK);
  CGridPointList after;
  piece->GetLayerGridPoints(1, &after);
  ASSERT_EQ(after.GetSize(), 2);
  float positions[2] = {};
  for (int k = 0; k < 2; ++k) {
    FPoint at, offsets;
    int16_t numbers[2], flags[2];
    after.GetAt(k)->GetAll(&at, &offsets, numbers);
    after.GetAt(k)->GetFlags(&flags[0], &flags[1]);
    EXPECT_EQ(flags[0], 1) << k;
    EXPECT_EQ(numbers[0], 0) << k << ": tied to the fabric";
    positions[k] = offsets.x;
  }
  // Positions count as equal when they differ by whole repeats of 4. std::remainder takes the
  // nearest multiple, so a difference of 3.98 gives -0.02 and passes, where fmod would give 3.98.
  EXPECT_NEAR(std::remainder(positions[1] - positions[0], 4.0f), 0.0f, 0.05f);
  EXPECT_EQ(MessageBoxHook::ShownCount(), 0);
}

TEST_F(PlaidMatchDlgTest, AConflictingOkKeepsTheDialogOpenWithAMessageNamingFabricAndStyle) {
  auto style = Style({"S"}, 1);
  CStylePiece* piece = style->GetPiece(0);
  // The angle makes the dialog hold the piece turned, so the test can also see that a refused OK
  // leaves it that way.
  piece->SetLayerAngle(1, 30.0f);
  CGridPointList extras;
  extras.Add(std::make_unique<CGridPoint>(Tied(0, 1, 1)));
  extras.Add(std::make_unique<CGridPoint>(Tied(0, 3, 1)));  // half a repeat apart
  piece->SetLayerGridPoints(1, extras);
  CPlaidMatchDlg dlg;
  dlg.AddStyle(std::move(style));
  // The answer has to be waiting before the dialog runs, since the message box opens in the middle
  // of the click on OK.
  MessageBoxHook::PushAnswer(IDOK);
  EXPECT_EQ(Run(dlg, [&](HWND h) {
              // Taken before OK is pressed, while the piece is turned, as the measure for the
              // checks after the refusal.
              const CBoundBox shown = BoxOf(*piece);
              uitest::Click(GetDlgItem(h, IDOK));
              EXPECT_TRUE(IsWindow(h)) << "the dialog stays open";
              EXPECT_EQ(MessageBoxHook::ShownCount(), 1);
              const std::string message = MessageBoxHook::LastText().GetString();
              EXPECT_NE(message.find("Tartan"), std::string::npos) << message;
              EXPECT_NE(message.find("coat"), std::string::npos) << message;
              // The listed pieces are held turned for the fabric as before.
              EXPECT_NEAR(BoxOf(*piece).xmin, shown.xmin, 1e-3);
              EXPECT_NEAR(BoxOf(*piece).ymax, shown.ymax, 1e-3);
            }),
            IDCANCEL);
  CGridPointList after;
  piece->GetLayerGridPoints(1, &after);
  FPoint at, offsets;
  int16_t numbers[2];
  after.GetAt(0)->GetAll(&at, &offsets, numbers);
  // The offset is still the 1 it was given, so a refused pass leaves the stored points alone.
  EXPECT_FLOAT_EQ(offsets.x, 1) << "nothing written";
}

TEST_F(PlaidMatchDlgTest, ClearingTheMatchingPointsEmptiesThePiecesAndTheTable) {
  auto style = Style({"S", "M"}, 1);
  // Both sizes get a point and a mark, so that clearing is seen to reach every listed size and not
  // only the one shown.
  for (int i = 0; i < style->GetPieceCount(); ++i) {
    CGridPointList extras;
    extras.Add(std::make_unique<CGridPoint>(Tied(0, 1, 1)));
    style->GetPiece(i)->SetLayerGridPoints(1, extras);
    style->GetPiece(i)->SetMatchMark(1, 1);
  }
  CPlaidMatchDlg dlg;
  dlg.AddStyle(std::move(style));
  Run(dlg, [&](HWND h) {
    ASSERT_NE(dlg.GetMatchTable(), nullptr);
    // Piece 1 in size 2, which is M. The table was filled from the piece's own extra point when
    // the dialog opened, hence the count of 1.
    ASSERT_NE(dlg.GetMatchTable()->FindPointList(1, 2), nullptr);
    EXPECT_EQ(dlg.GetMatchTable()->FindPointList(1, 2)->GetCount(), 1);
    SendMessage(h, WM_COMMAND, CPlaidMatchDlg::kCmdClearPoints, 0);
    for (int i = 0; i < dlg.GetListedPieces().GetCount(); ++i) {
      const CStylePiece* p = dlg.GetListedPieces().GetAt(i);
      EXPECT_EQ(p->GetMatchMark(1), 0);
      EXPECT_EQ(p->GetLayerGridPointList(1)->GetSize(), 0);
    }
    // The list itself remains in the table after clearing; only its points are gone.
    EXPECT_EQ(dlg.GetMatchTable()->FindPointList(1, 2)->GetCount(), 0);
  });
}

TEST_F(PlaidMatchDlgTest, TwoPiecesLinkedInTheWorkAreaShareABandAfterOk) {
  auto style = Style({"S"}, 2);
  CStylePiece* one = style->GetPiece(0);
  CStylePiece* two = style->GetPiece(1);
  CPlaidMatchDlg dlg;
  dlg.AddStyle(std::move(style));
  EXPECT_EQ(Run(dlg, [&](HWND h) {
              // The wider piece 2 is in cell 0 and piece 1 in cell 1. Both must be in the work
              // area before they can be linked.
              PressCell(dlg, 0, false);
              PressCell(dlg, 1, false);
              ASSERT_EQ(dlg.WorkArea().GetPieces().GetCount(), 2);
              uitest::Click(GetDlgItem(h, CPlaidMatchDlg::kPieceToPiece));
              ASSERT_EQ(dlg.WorkArea().GetMode(), 6);
              // The end of piece 1's top edge linked to the end of piece 2's right edge.
              GridSetPick a, b;
              // The element ids are the edge numbers given by Square: 3 is the top and 2 the right
              // side. Copying a to b keeps the type and point kind the same, and only piece and
              // edge are then changed.
              a.pieceNumber = 1;
              a.elementId = 3;
              a.elementType = kGeomLine;
              a.pointKind = 1;
              b = a;
              b.pieceNumber = 2;
              b.elementId = 2;
              const GridSetPick first[2] = {a, {}}, second[2] = {b, {}};
              // Setting the picks directly stands in for mouse presses on the two edges;
              // ApplyToPiece then turns them into the one link counted below.
              dlg.WorkArea().SetPicks(first, second);
              dlg.WorkArea().ApplyToPiece();
              ASSERT_EQ(dlg.GetMatchTable()->GetLinkCount(), 1);
              uitest::Click(GetDlgItem(h, IDOK));
            }, false),
            IDOK);
  int16_t groups[2] = {};
  float positions[2] = {};
  int k = 0;
  for (CStylePiece* p : {one, two}) {
    CGridPointList extras;
    p->GetLayerGridPoints(1, &extras);
    // Neither piece had an extra point before, so the single one found here was written by OK from
    // the link.
    ASSERT_EQ(extras.GetSize(), 1) << p->GetPieceNumber();
    FPoint at, offsets;
    int16_t numbers[2], flags[2];
    extras.GetAt(0)->GetAll(&at, &offsets, numbers);
    extras.GetAt(0)->GetFlags(&flags[0], &flags[1]);
    EXPECT_EQ(flags[0], 1);
    groups[k] = numbers[0];
    positions[k++] = offsets.x;
  }
  // Group 0 would mean tied to the fabric. The two pieces are tied only to each other, so they
  // share a number above 0.
  EXPECT_GT(groups[0], 0) << "an untied band: its place in the list";
  EXPECT_EQ(groups[0], groups[1]);
  // The shared band may fall a whole number of repeats apart on the two pieces, so the positions
  // are compared modulo 4.
  EXPECT_NEAR(std::remainder(positions[0] - positions[1], 4.0f), 0.0f, 0.05f);
}

TEST_F(PlaidMatchDlgTest, TheToolBarButtonsHaveTheirTipsAndOtherControlsNone) {
  CPlaidMatchDlg dlg;
  dlg.AddStyle(Style({"S"}, 1));
  Run(dlg, [&](HWND h) {
    // A text of -1 stands for a control without a tip, for which an empty string is expected.
    const struct {
      UINT id;
      int text;
    } rows[] = {{CPlaidMatchDlg::kCmdZoomBox, 40928}, {CPlaidMatchDlg::kCmdFit, 40935},
                {CPlaidMatchDlg::kCmdRedraw, 948},    {CPlaidMatchDlg::kCmdNextPage, 40939},
                {CPlaidMatchDlg::kStyleCombo, -1}};
    for (const auto& row : rows) {
      TOOLTIPTEXTA tt{};
      tt.hdr.idFrom = row.id;
      tt.hdr.code = TTN_NEEDTEXTA;
      // The old text makes an unanswered request show up: for the combo box the handler must
      // actively supply an empty tip.
      std::strcpy(tt.szText, "stale");
      SendMessage(h, WM_NOTIFY, row.id, reinterpret_cast<LPARAM>(&tt));
      // The structure starts zeroed, so a pointer that is not null here was set while the request
      // was handled.
      ASSERT_NE(tt.lpszText, nullptr) << row.id;
      EXPECT_STREQ(tt.lpszText, row.text < 0 ? "" : MarkerText(row.text).GetString()) << row.id;
    }
    // Every button of the bar has a tip of its own.
    for (int i = 0; i < dlg.ToolBar().GetCount(); ++i) EXPECT_FALSE(dlg.ToolBar().GetTipText(i).IsEmpty()) << i;
  });
}

}  // namespace
