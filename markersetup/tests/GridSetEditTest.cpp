// The matching work area: its validity, extents, grid lines, hover and wheel, the
// click state machine, and what completed gestures write into the pieces and the
// match table.
#include "markersetup/GridSetEdit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/SysAttr.h"
#include "marker/LayerParts.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceValues.h"
#include "marker/StylePiece.h"
#include "marker/StylePieceList.h"
#include "markersetup/MatchTable.h"
#include "markersetup/tests/FabricDialogKit.h"
#include "markerviews/MarkerTools.h"
#include "pattern/Shape.h"
#include "platform/ui/Picture.h"
#include "platform/ui/tests/DialogKit.h"
#include "testkit/ProgramProcess.h"

namespace {

std::unique_ptr<CMarkerLayer> GridLayer(std::vector<float> cells1, std::vector<float> cells2, float angle1 = 0.0f,
                                        float angle2 = 90.0f) {
  auto layer = std::make_unique<CMarkerLayer>();
  layer->SetWidth(150);
  CPlacementRules& rules = layer->GetRules();
  const auto code = [](float a) -> int16_t { return a == 0.0f ? 1 : a == 90.0f ? 2 : 0; };
  rules.SetRotations(code(angle1), angle1, code(angle2), angle2);
  rules.SetSpacings(static_cast<int32_t>(cells1.size()), cells1.data());
  rules.SetSpacings2(static_cast<int32_t>(cells2.size()), cells2.data());
  return layer;
}

void AddLine(CStylePiece& piece, int32_t id, FPoint a, FPoint b) {
  auto shape = std::make_unique<CShape>();
  const float points[4] = {a.x, a.y, b.x, b.y};
  shape->SetGeometry(kGeomLine, points, nullptr);
  shape->m_id = id;
  piece.AddShape(std::move(shape));
}

// A 10 x 10 square at (x, y) of piece and size number: its edges are lines 1..4,
// line 1 along the bottom from the lower left corner.
std::unique_ptr<CStylePiece> Square(int32_t piece, int32_t size, float x, float y) {
  auto p = std::make_unique<CStylePiece>();
  CPieceKey key;
  key.Set(1, piece, size, 1);
  p->SetKey(key);
  const FPoint c[5] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}, {x, y}};
  for (int i = 0; i < 4; ++i) AddLine(*p, i + 1, c[i], c[i + 1]);
  p->SetOutline(5, c);
  return p;
}

GridSetPick EndPick(int32_t piece, int16_t id, int16_t kind) {
  GridSetPick p;
  p.pieceNumber = piece;
  p.elementId = id;
  p.elementType = kGeomLine;
  p.pointKind = kind;
  return p;
}

class Host : public CGridSetHost {
 public:
  void ShowHint(int code) override { hints.push_back(code); }
  void RefreshHint() override { ++refreshed; }
  void ApplySettings() override { ++applied; }
  void InvalidateWorkArea() override { ++invalidated; }
  std::vector<int> hints;
  int refreshed = 0, applied = 0, invalidated = 0;
};

class Window : public CWnd {
 public:
  bool Open(int w, int h) { return CreateEx(0, nullptr, "work", WS_POPUP | WS_VISIBLE, CRect(0, 0, w, h), nullptr, 0); }
  ~Window() override {
    if (m_hWnd) DestroyWindow();
  }
};

bool Near(FPoint a, FPoint b, float tolerance = 0.001f) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

class GridSetEditTest : public FabricDialogTest {
 protected:
  void Open() {
    ASSERT_TRUE(parent.Open(420, 320));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &parent, 1007));
    edit.m_host = &host;
  }
  void Add(std::unique_ptr<CStylePiece> p) {
    CStylePieceList list;
    list.Add(p.get());
    edit.AddPieces(list);
    owned.push_back(std::move(p));
  }
  // The work area on a grid of these cells with the fixture's match table.
  void UseGrid(std::vector<float> cells1, std::vector<float> cells2) {
    layer = GridLayer(std::move(cells1), std::move(cells2));
    edit.m_layer = layer.get();
    edit.m_matchTable = &table;
  }
  // A link of two picked ends, as the gesture completes it.
  void LinkEnds(const GridSetPick& a, const GridSetPick& b) {
    const GridSetPick first[2] = {a, {}}, second[2] = {b, {}};
    edit.SetPicks(first, second);
    edit.ApplyToPiece();
  }
  CPoint At(FPoint w) { return WorldToDevice(edit.GetPainter(), w); }
  // A press at a world point, after the mouse has moved there.
  void Click(FPoint w) {
    edit.MouseMove(At(w));
    edit.LeftPress(At(w));
  }

  Window parent;
  CPexaGridSetEdit edit;
  Host host;
  CMatchTable table;
  std::unique_ptr<CMarkerLayer> layer;
  std::vector<std::unique_ptr<CStylePiece>> owned;
};

TEST(GridSetValidity, FollowsTheModeAndTheFamiliesWithCells) {
  const auto none = GridLayer({}, {});
  const auto first = GridLayer({2.5f}, {});
  const auto second = GridLayer({}, {3.0f});
  const auto both = GridLayer({1, 2, 1}, {3, 3});
  struct Row {
    const CMarkerLayer* layer;
    int mode, direction, validity;
  } rows[] = {
      {nullptr, 1, 0, 1},      {none.get(), 5, 0, 1},  {second.get(), 1, 0, 1}, {second.get(), 1, 1, 0},
      {first.get(), 6, 1, 1},  {first.get(), 6, 0, 0}, {first.get(), 2, 0, 2},  {second.get(), 7, 0, 2},
      {both.get(), 2, 0, 0},   {both.get(), 7, 1, 0},  {first.get(), 4, 1, 0},  {first.get(), 5, 0, 0},
  };
  for (const Row& r : rows)
    EXPECT_EQ(GridSetValidity(r.layer, r.mode, r.direction), r.validity) << "mode " << r.mode << " dir " << r.direction;
}

TEST(GridSetGeometry, ClicksSnapToTheNearestCrossingOfTheirRepeat) {
  // Family 1 lies at 0 degrees, so its offsets run along y; family 2 along x.
  const auto layer = GridLayer({1, 2, 1}, {3, 3});
  struct Row {
    float u1, u2, e1, e2;
  } rows[] = {
      {2.9f, 4.0f, 3, 3}, {1.5f, 0.2f, 1, 0}, {2.0f, 1.0f, 1, 0},  // 2.0: as far from 1 as from 3
      {3.9f, 5.9f, 4, 6},  // beyond the last line: the next repeat's first
  };
  for (const Row& r : rows) {
    const FPoint got = SnapToStripeCrossing(layer.get(), FPoint{r.u2 + 12, r.u1 + 8});
    EXPECT_TRUE(Near(got, FPoint{r.e2 + 12, r.e1 + 8})) << r.u1 << "," << r.u2 << " -> " << got.x << "," << got.y;
  }
  EXPECT_TRUE(Near(SnapToStripeCrossing(GridLayer({}, {}).get(), {1.3f, 2.7f}), {1.3f, 2.7f}));
}

TEST(GridSetGeometry, StripeTargetsLieInTheMiddleOfTheWidestCellAcross) {
  EXPECT_FLOAT_EQ(WidestCellCentre({1, 4, 2}), 3.0f);
  EXPECT_FLOAT_EQ(WidestCellCentre({2, 1, 2}), 1.0f);  // the first of equal widths
  EXPECT_FLOAT_EQ(WidestCellCentre({}), 0.0f);
  const auto layer = GridLayer({2, 2}, {1, 4, 2});
  // Direction 0 keeps the offset along family 1 (y) and goes to 3.0 across family 2 (x).
  EXPECT_TRUE(Near(StripeTargetPoint(layer.get(), 0, {8.5f, 6.5f}), {10.0f, 6.5f}));
  // Direction 1 keeps x and goes to 1.0 across family 1 (the first of its two widest cells).
  EXPECT_TRUE(Near(StripeTargetPoint(layer.get(), 1, {8.5f, 6.5f}), {8.5f, 5.0f}));
  // Without cells in the other family the point stays.
  EXPECT_TRUE(Near(StripeTargetPoint(GridLayer({2, 2}, {}).get(), 0, {8.5f, 5.0f}), {8.5f, 5.0f}));
}

TEST(GridSetGeometry, GridLinesTakeTheirColourFromTheirPlaceInTheRepeat) {
  const WorldRect window{0, 0, 20, 10};
  const auto single = GridLayer({2.5f}, {});
  const std::vector<GridSetLine> lines = StripeGridLines(*single, window);
  ASSERT_EQ(lines.size(), 5u);  // y = 0, 2.5, 5, 7.5, 10
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_FLOAT_EQ(lines[i].from.y, 2.5f * float(i));
    EXPECT_FLOAT_EQ(lines[i].from.x, 0.0f);
    EXPECT_FLOAT_EQ(lines[i].to.x, 20.0f);
    EXPECT_EQ(lines[i].colour, 0);
  }
  // Vertical lines run from the lower of 0 and y0 to the higher of y1 and the width.
  std::vector<float> cells(17, 1.0f);
  const auto many = GridLayer({}, cells);
  const std::vector<GridSetLine> v = StripeGridLines(*many, WorldRect{0, -5, 16.5f, 10});
  ASSERT_EQ(v.size(), 17u);
  for (size_t j = 0; j < v.size(); ++j) {
    EXPECT_EQ(v[j].colour, j == 0 ? 0 : int((j - 1) % 15 + 1)) << j;
    EXPECT_FLOAT_EQ(v[j].from.y, -5.0f);
    EXPECT_FLOAT_EQ(v[j].to.y, 150.0f);
  }
  // A repeat that starts below the window still shows its lines inside it.
  const auto split = GridLayer({1, 3}, {});
  const std::vector<GridSetLine> s = StripeGridLines(*split, WorldRect{0, 1.5f, 5, 4.5f});
  ASSERT_EQ(s.size(), 1u);
  EXPECT_FLOAT_EQ(s[0].from.y, 4.0f);
  // A family at an angle: the line of value v runs from v + low / tan a to v + high / tan a.
  const auto slanted = GridLayer({10}, {}, 45.0f);
  for (const GridSetLine& line : StripeGridLines(*slanted, WorldRect{0, 0, 30, 20}))
    EXPECT_NEAR(line.to.x - line.from.x, 150.0f, 0.01f);
  EXPECT_TRUE(StripeGridLines(*GridLayer({}, {}), window).empty());
}

TEST(GridSetGeometry, WheelTurnsKeepThePointAndRespectTheLimits) {
  const WorldRect window{0, 0, 100, 75};
  WorldRect out;
  ASSERT_TRUE(WheelZoomWindow(window, {25, 30}, 80, 400, 300, 100, &out));
  EXPECT_NEAR(out.x1 - out.x0, 80.0f, 0.001f);  // 100 - 2 * 100 * 40 / 400
  EXPECT_NEAR(out.y1 - out.y0, 60.0f, 0.001f);
  EXPECT_NEAR(out.x0 + 0.25f * 80, 25.0f, 0.001f);  // the point keeps its place
  EXPECT_NEAR(out.y0 + 0.4f * 60, 30.0f, 0.001f);
  struct Row {
    WorldRect window;
    int delta;
    float extents;
    bool done;
  } rows[] = {
      {{0, 0, 100, 75}, -80, 100, true},       // out to 120 wide: 333 pixels of extents
      {{0, 0, 100, 75}, -240, 20, true},       // out to 160 wide: 50 pixels still
      {{0, 0, 100, 75}, -240, 19, false},      // 47.5 pixels
      {{0, 0, 0.0011f, 0.0008f}, 160, 1, false},  // in below 0.001 wide
      {{0, 0, 1e-3f, 7.5e-4f}, 2, 1e6f, false},   // in: 4e11 pixels do not fit 32 bits
      {{0, 0, 100, 75}, 1000, 100, false},     // a turn that would fold the window
  };
  for (const Row& r : rows) EXPECT_EQ(WheelZoomWindow(r.window, {0, 0}, r.delta, 400, 300, r.extents, &out), r.done) << r.delta;
}

TEST_F(GridSetEditTest, ExtentsAndTheStateHints) {
  Open();
  edit.ZoomToExtents();
  const WorldRect home = edit.GetHomeBox();
  EXPECT_FLOAT_EQ(home.x0, -10);
  EXPECT_FLOAT_EQ(home.y0, -10);
  EXPECT_FLOAT_EQ(home.x1, 150);
  EXPECT_FLOAT_EQ(home.y1, 100);
  Add(Square(1, 1, 20, 30));
  Add(Square(2, 1, 50, 30));
  const WorldRect e = edit.GetExtents();
  EXPECT_FLOAT_EQ(e.x0, 10);
  EXPECT_FLOAT_EQ(e.x1, 70);
  EXPECT_FLOAT_EQ(e.y1, 50);
  struct Row {
    int mode, kind, hint;
  } rows[] = {{1, 0, 0}, {2, 1, 8}, {6, 0, 5}, {7, 2, 10}};
  for (const Row& r : rows) {
    host.hints.clear();
    edit.m_pointKind = r.kind;
    edit.SetMode(r.mode);
    edit.ShowStateHint();
    ASSERT_EQ(host.hints.size(), 1u);
    EXPECT_EQ(host.hints[0], r.hint) << r.mode;
  }
  EXPECT_EQ(edit.HasPieceNumber(2), 1);
  EXPECT_EQ(edit.HasPieceNumber(3), 0);
  EXPECT_EQ(edit.RemoveAllPieces(), 2);
}

TEST_F(GridSetEditTest, WithoutAUsableGridEveryPressAnswersHint12) {
  Open();
  UseGrid({}, {3, 3});
  Add(Square(1, 1, 0, 0));
  edit.ZoomToExtents();
  edit.m_stripeDirection = 0;
  edit.SetMode(1);
  EXPECT_EQ(edit.GetValidity(), 1);
  for (FPoint w : {FPoint{5, 0}, FPoint{40, 40}}) {
    host.hints.clear();
    Click(w);
    EXPECT_EQ(host.hints, (std::vector<int>{12, 12}));
    EXPECT_EQ(edit.GetClickState(), 0);
  }
}

TEST_F(GridSetEditTest, TheFirstOfTwoEquallyNearElementsIsHovered) {
  Open();
  auto p = Square(1, 1, 0, 0);
  AddLine(*p, 7, {0, 12}, {10, 12});  // as far above the top edge (line 3) as ...
  Add(std::move(p));
  edit.m_pointKind = 2;
  ASSERT_TRUE(edit.HitTestElement({4, 11}));
  EXPECT_EQ(edit.GetHoverPick().elementId, 3);
  EXPECT_EQ(edit.GetHoverPick().pointKind, 1);  // line 3 runs right to left: its end is nearer
  EXPECT_TRUE(Near(edit.GetHoverPick().at, {0, 10}));
  EXPECT_FALSE(edit.HitTestElement({40, 40}));
  edit.m_pointKind = 1;
  ASSERT_TRUE(edit.HitTestElement({8, 1}));
  EXPECT_EQ(edit.GetHoverPick().elementId, 1);
  EXPECT_TRUE(Near(edit.GetHoverPick().at, {5, 0}));
}

TEST_F(GridSetEditTest, PlaidToTheFabricTiesEverySizeToTheClickedCrossing) {
  Open();
  UseGrid({1, 2, 1}, {3, 3});
  Add(Square(1, 1, 0.3f, 0.4f));
  Add(Square(1, 2, 20.3f, 0.4f));
  Add(Square(2, 1, 40, 0));
  edit.ZoomToExtents();
  edit.m_pointKind = 2;
  edit.SetMode(2);
  Click({10.3f, 1.0f});  // near the lower right corner of size 1: line 1's end
  EXPECT_EQ(edit.GetClickState(), 2);
  EXPECT_EQ(host.hints.back(), 2);
  Click({16.1f, 9.2f});  // the crossing at x 15, y 9
  EXPECT_EQ(edit.GetClickState(), 0);
  EXPECT_EQ(host.refreshed, 1);
  for (int size = 1; size <= 2; ++size) {
    CStylePiece* piece = owned[size_t(size - 1)].get();
    CGridPoint main;
    piece->GetLayerMainGridPoint(1, &main);
    FPoint at, offsets;
    int16_t groups[2], f1, f2;
    main.GetAll(&at, &offsets, groups);
    main.GetFlags(&f1, &f2);
    EXPECT_TRUE(Near(at, {15, 9})) << size;  // moved with the piece onto the crossing
    EXPECT_TRUE(Near(offsets, {1, 3})) << size;
    EXPECT_EQ(groups[0], 0);
    EXPECT_EQ(groups[1], 0);
    EXPECT_EQ(f1, 1);
    EXPECT_EQ(f2, 1);
    ASSERT_NE(table.FindPointList(1, size), nullptr);
    EXPECT_NE(table.FindPointList(1, size)->FindByIndex(0), nullptr);
  }
  CGridPoint untouched;
  owned[2]->GetLayerMainGridPoint(1, &untouched);
  EXPECT_FALSE(untouched.IsActive());
}

TEST_F(GridSetEditTest, StripeToTheFabricLandsInTheWidestCellAcross) {
  Open();
  UseGrid({2, 2}, {1, 4, 2});
  Add(Square(1, 1, 0, 0));
  edit.m_pointKind = 2;
  edit.m_stripeDirection = 0;
  edit.SetMode(1);
  const GridSetPick pick[2] = {EndPick(1, 1, 0), {}};  // the lower left corner
  edit.SetPicks(pick, pick);
  edit.SetFabricPoint({8.2f, 4.0f});
  edit.ApplyToFabric();
  CGridPoint main;
  owned[0]->GetLayerMainGridPoint(1, &main);
  FPoint at, offsets;
  int16_t groups[2], f1, f2;
  main.GetAll(&at, &offsets, groups);
  main.GetFlags(&f1, &f2);
  EXPECT_TRUE(Near(at, {10, 4})) << at.x << "," << at.y;
  EXPECT_EQ(f1, 1);
  EXPECT_EQ(f2, 0);
  EXPECT_FLOAT_EQ(offsets.y, 0.0f);
  EXPECT_EQ(host.invalidated, 1);
}

TEST_F(GridSetEditTest, PieceToPieceLinksMovePieceAOntoB) {
  Open();
  UseGrid({1, 2, 1}, {3, 3});
  Add(Square(1, 1, 0, 0));
  Add(Square(2, 1, 30, 5));
  edit.ZoomToExtents();
  edit.m_pointKind = 2;
  edit.SetMode(6);
  Click({9, 1});  // piece 1, line 1's end (10, 0)
  EXPECT_EQ(edit.GetClickState(), 2);
  EXPECT_EQ(edit.GetExcluded().Find(1), 0);
  Click({31, 6});  // piece 2, line 4's end (30, 5)
  EXPECT_EQ(edit.GetClickState(), 0);
  ASSERT_EQ(table.GetLinkCount(), 1);
  const CMatchLink* link = table.GetLinkAt(0);
  EXPECT_EQ(link->m_direction[0], 1);
  EXPECT_EQ(link->m_direction[1], 0);
  EXPECT_EQ(link->m_a->m_pieceNumber, 1);
  EXPECT_EQ(link->m_a->m_index, 1);
  EXPECT_EQ(link->m_b->m_pieceNumber, 2);
  EXPECT_EQ(link->m_b->m_fabricFlag[0], -1);
  FPoint a, b;
  owned[0]->GetLayerGridPointList(1)->GetAt(0)->GetPoint(&a);
  owned[1]->GetLayerGridPointList(1)->GetAt(0)->GetPoint(&b);
  EXPECT_TRUE(Near(a, {30, 5}));
  EXPECT_TRUE(Near(b, {30, 5}));
  // The same link again: the points are found within reach and no second link is made.
  LinkEnds(EndPick(1, 1, 1), EndPick(2, 4, 1));
  EXPECT_EQ(table.GetLinkCount(), 1);
  EXPECT_EQ(owned[0]->GetLayerGridPointList(1)->GetSize(), 1);
}

TEST_F(GridSetEditTest, APointOnAsMainGridPointIsNeverLinked) {
  Open();
  UseGrid({1, 2, 1}, {3, 3});
  Add(Square(1, 1, 0, 0));
  Add(Square(2, 1, 30, 5));
  CGridPoint main;
  const int16_t groups[2] = {0, 0};
  main.SetAll(10.03f, 0, FPoint{0, 0}, groups);
  main.SetFlags(1, 1);
  owned[0]->SetLayerMainGridPoint(1, main);
  edit.SetMode(7);
  LinkEnds(EndPick(1, 1, 1), EndPick(2, 4, 1));
  EXPECT_EQ(table.GetLinkCount(), 0);
  EXPECT_EQ(owned[0]->GetLayerGridPointList(1)->GetSize(), 0);
  EXPECT_EQ(owned[1]->GetLayerGridPointList(1)->GetSize(), 0);
}

TEST_F(GridSetEditTest, DeletingAnExtraPointTakesItFromEverySizeAndOrphanedEnds) {
  Open();
  UseGrid({1, 2, 1}, {3, 3});
  for (int size = 1; size <= 3; ++size) Add(Square(1, size, 0, 0));
  Add(Square(2, 1, 30, 0));
  edit.SetMode(7);
  // Size 1 of piece 1 linked to piece 2: piece 2's point is then left alone.
  LinkEnds(EndPick(1, 1, 1), EndPick(2, 1, 0));
  ASSERT_EQ(table.GetLinkCount(), 1);
  // Sizes 2 and 3 get an extra point by hand at the same place.
  for (int size = 2; size <= 3; ++size) {
    CGridPointList list;
    auto g = std::make_unique<CGridPoint>();
    g->SetPoint(35, 1);
    g->SetFlags(1, 1);
    list.Add(std::move(g));
    owned[size_t(size - 1)]->SetLayerGridPoints(1, list);
  }
  edit.DeleteNearestMatchPoint({30.2f, 0.1f});
  for (int size = 1; size <= 3; ++size) EXPECT_EQ(owned[size_t(size - 1)]->GetLayerGridPointList(1)->GetSize(), 0) << size;
  EXPECT_EQ(owned[3]->GetLayerGridPointList(1)->GetSize(), 0);  // the orphaned far end
  EXPECT_EQ(table.GetLinkCount(), 0);
}

TEST_F(GridSetEditTest, APieceIsPlacedByItsMainPointOnlyWhenTiedToTheFabric) {
  UseGrid({1, 2, 1}, {3, 3});
  struct Row {
    int16_t flags[2], groups[2];
    FPoint offsets, landing;
  } rows[] = {
      {{1, 1}, {0, 0}, {1, 3}, {15, 9}},      // both: the stored offsets in the repeat
      {{1, 0}, {0, -1}, {0, 0}, {13.5f, 8}},  // family 1 only: across into family 2's widest cell
      {{0, 1}, {-1, 0}, {0, 0}, {12, 10}},    // family 2 only: family 1's widest cell is 2 wide from 1
      {{1, 1}, {4, 5}, {1, 3}, {13.7f, 8.2f}},  // linked both ways: not moved
  };
  for (const Row& r : rows) {
    auto piece = Square(1, 1, 0, 0);
    CGridPoint main;
    main.SetAll(13.7f, 8.2f, r.offsets, r.groups);
    main.SetFlags(r.flags[0], r.flags[1]);
    piece->SetLayerMainGridPoint(1, main);
    edit.PlaceByMainGridPoint(*piece);
    piece->GetLayerMainGridPoint(1, &main);
    FPoint at;
    main.GetPoint(&at);
    EXPECT_TRUE(Near(at, r.landing)) << at.x << "," << at.y;
  }
}

TEST_F(GridSetEditTest, MovesAndRightClicksOfTheWorkArea) {
  Open();
  UseGrid({1, 2, 1}, {3, 3});
  for (int size = 1; size <= 2; ++size) Add(Square(1, size, 0, 0));
  Add(Square(2, 1, 30, 0));
  edit.ZoomToExtents();
  edit.SetSizeCount(2);
  edit.m_controlledSizes[1] = 0;
  edit.SetMode(5);
  Click({5, 0.5f});
  EXPECT_EQ(edit.GetClickState(), 1);
  EXPECT_EQ(host.hints.back(), 13);
  edit.LeftPress(At({8, 20.5f}));
  EXPECT_EQ(edit.GetClickState(), 0);
  EXPECT_EQ(host.hints.back(), 7);
  CBoundBox moved, kept;
  owned[0]->GetBoundingBox(moved);
  owned[1]->GetBoundingBox(kept);
  EXPECT_NEAR(moved.ymin, 20.0f, 0.3f);  // by the presses' difference (whole pixels)
  EXPECT_NEAR(kept.ymin, 0.0f, 0.001f);
  // A right double click on nothing but inside piece 2's box takes piece 2 out.
  edit.RightDoubleClick(At({35, 5}));
  EXPECT_EQ(edit.HasPieceNumber(2), 0);
  EXPECT_EQ(edit.GetPieces().GetCount(), 2);
  edit.SetMode(6);
  edit.m_pointKind = 2;
  Click({9, 20.5f});
  EXPECT_EQ(edit.GetClickState(), 2);
  edit.RightPress();
  EXPECT_EQ(edit.GetClickState(), 0);
  EXPECT_EQ(host.applied, 1);
  EXPECT_EQ(edit.GetExcluded().GetSize(), 0);
}

TEST_F(GridSetEditTest, TheZoomBoxTakesTheMouseAndZoomOutStopsAtTenTimesTheHomeBox) {
  Open();
  Add(Square(1, 1, 0, 0));
  edit.ZoomToExtents();  // (-10, -10)-(20, 20) widened to the 4:3 client
  edit.SetMode(5);
  edit.StartZoomBox();
  EXPECT_TRUE(edit.HasActiveTool());
  edit.LeftPress(At({0, 10}));
  edit.LeftRelease(At({10, 0}));
  EXPECT_FALSE(edit.HasActiveTool());
  const WorldRect w = edit.GetPainter()->GetWorldWindow();
  EXPECT_NEAR(w.y1 - w.y0, 10.0f, 0.2f);  // the box's height fills the 4:3 client
  EXPECT_NEAR((w.x0 + w.x1) / 2, 5.0f, 0.2f);
  EXPECT_EQ(edit.GetClickState(), 0);  // the press went to the tool, not to the move
  // Zoom out doubles the window while ten home boxes still cover it.
  int turns = 0;
  for (float before = 0; turns < 20; ++turns) {
    const WorldRect now = edit.GetPainter()->GetWorldWindow();
    if (now.x1 - now.x0 == before) break;
    before = now.x1 - now.x0;
    edit.ZoomOut();
  }
  const WorldRect last = edit.GetPainter()->GetWorldWindow();
  const WorldRect home = edit.GetHomeBox();
  EXPECT_LE(last.x1 - last.x0, 20 * (home.x1 - home.x0));
  EXPECT_GT(last.x1 - last.x0, 10 * (home.x1 - home.x0));
  // A right press drops a zoom box that was never dragged.
  edit.StartZoomBox();
  edit.RightPress();
  EXPECT_FALSE(edit.HasActiveTool());
  EXPECT_EQ(host.applied, 0);
}

}  // namespace

namespace {

// The pieces of the work area are drawn in palette colour 5, blue, whatever the display
// background and the fabric colours of the palette (which start at colour 21): on the
// black background of the marker program as on a white one a piece's edge shows.
// Pictures: pictures/work_area_black.png and work_area_white.png.
TEST_F(GridSetEditTest, APieceShowsInBlueOnEitherBackground) {
  Open();
  UseGrid({6, 4}, {5});
  edit.SetLayerNumber(1);
  Add(Square(1, 1, 3, 3));
  edit.ZoomToExtents();
  const uint32_t saved = g_elementFilter.GetBackColor();
  const struct {
    uint32_t back;
    const char* picture;
  } rows[] = {{RGB(0, 0, 0), "work_area_black"}, {RGB(255, 255, 255), "work_area_white"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.picture);
    g_elementFilter.SetBackColor(row.back);
    edit.Invalidate(TRUE);
    edit.UpdateWindow();
    // The middle of the square's bottom edge and a point inside it, away from the
    // grid's lines.
    const CPoint edge = At(FPoint{8, 3}), inside = At(FPoint{8, 4});
    EXPECT_EQ(GetWindowPixel(edit.m_hWnd, edge.x, edge.y), RGB(0, 0, 255));
    EXPECT_EQ(GetWindowPixel(edit.m_hWnd, inside.x, inside.y), row.back);
    EXPECT_TRUE(WriteWindowPng(edit.m_hWnd, (vk_process::PictureFolder() + "/" + row.picture + ".png").c_str()));
  }
  g_elementFilter.SetBackColor(saved);
}

}  // namespace
