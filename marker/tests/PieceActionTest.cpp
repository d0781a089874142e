// Piece actions: moves, turns and mirrors about the grain-line centre, the exchanges,
// and undo giving every piece back exactly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "base/GeomKernel.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "pattern/Shape.h"

namespace {

// A 20 x 10 piece around (x, y) with its grain line centred there, a line shape from
// its lower left to its upper right corner, and an active and an inactive grid point.
std::unique_ptr<CPlacedPiece> MakePiece(float x, float y) {
  auto piece = std::make_unique<CPlacedPiece>();
  // The corners run counter-clockwise and the first is repeated at the end. The mirror test relies
  // on this direction.
  const FPoint outline[] = {{x - 10, y - 5}, {x + 10, y - 5}, {x + 10, y + 5}, {x - 10, y + 5}, {x - 10, y - 5}};
  piece->SetOutline(5, outline);
  const FPoint outline2[] = {{x - 8, y - 4}, {x + 8, y - 4}, {x, y + 4}, {x - 8, y - 4}};
  piece->SetOutline2(4, outline2);
  const float box[4] = {x - 40, y - 5, x + 40, y + 5};
  piece->BuildGrainLine(x, y, box);  // ends at x +- 10
  auto shape = std::make_unique<CShape>();
  const float line[4] = {x - 10, y - 5, x + 10, y + 5};
  // Two end points as four numbers, x and y of the start and then of the end; ShapePoints reads
  // them back in the same order.
  shape->SetGeometry(2, line, nullptr);
  piece->AddShape(std::move(shape));
  CGridPoint main;
  main.SetPoint(x + 2, y + 1);
  // The main grid point is switched on by its first flag, the active list point below by its
  // second; the inactive one keeps its default flags.
  main.SetFlags(1, 0);
  piece->SetMainGridPoint(main);
  CGridPointList grid;
  auto* active = new CGridPoint;
  active->SetPoint(x + 4, y);
  active->SetFlags(0, 1);
  auto* inactive = new CGridPoint;
  inactive->SetPoint(x - 4, y);
  // The order matters: tests read index 0 as the active point and index 1 as the inactive one.
  grid.Add(std::unique_ptr<CGridPoint>(active));
  grid.Add(std::unique_ptr<CGridPoint>(inactive));
  piece->SetGridPoints(grid);
  piece->SetPlaced(true);
  piece->SetBedNumber(1);
  return piece;
}

std::vector<FPoint> OutlineOf(const CPlacedPiece& piece) {
  // The vector is sized from the piece's own count first, because GetOutline writes that many
  // points into the bare buffer.
  std::vector<FPoint> out(size_t(piece.GetOutlineCount()));
  piece.GetOutline(out.data());
  return out;
}

std::vector<FPoint> Outline2Of(const CPlacedPiece& piece) {
  std::vector<FPoint> out(size_t(piece.GetOutline2Count()));
  piece.GetOutline2(out.data());
  return out;
}

FPoint GridPointOf(const CPlacedPiece& piece, int i) {
  FPoint p;
  piece.GridPoints().GetAt(i)->GetPoint(&p);
  return p;
}

std::vector<float> ShapePoints(const CPlacedPiece& piece) {
  // Room for exactly one line, two points of two numbers; a shape with more points would not fit.
  float p[4];
  piece.GetShape(0)->GetPoints(p);
  return std::vector<float>(p, p + 4);
}

TEST(PieceActionTest, MoveAndQuarterTurnAboutTheGrainLineCentre) {
  auto piece = MakePiece(50, 20);
  // A triangle instead of the usual rectangle, so that each corner shows which way the turn went.
  const FPoint outline[] = {{60, 20}, {40, 10}, {40, 30}, {60, 20}};
  piece->SetOutline(4, outline);
  CPieceTransformAction action(10.0f, 0.0f);
  CPieceTransform t(10.0f, 0.0f);
  t.SetAngle(90);
  action.SetTransform(t);
  // The action works on the piece set here, so the target must be set before Redo.
  action.SetTarget(piece.get());
  action.Redo();
  std::vector<FPoint> moved = OutlineOf(*piece);
  // The turn comes first and the shift second: (60, 20) turns by 90 degrees about (50, 20) to (50,
  // 30), then moves by 10 to (60, 30).
  EXPECT_NEAR(moved[0].x, 60, 1e-5);
  EXPECT_NEAR(moved[0].y, 30, 1e-5);
  FPoint c;
  ASSERT_EQ(piece->GetGrainLineCenter(&c), 0);
  // A turn leaves its own centre in place, so the grain line's centre moves by the shift alone,
  // from (50, 20) to (60, 20).
  EXPECT_NEAR(c.x, 60, 1e-5);
  EXPECT_NEAR(c.y, 20, 1e-5);
  EXPECT_EQ(piece->GetTransform(), t);
  // The shapes follow: the line's start (40, 15) goes to (65, 10).
  EXPECT_NEAR(ShapePoints(*piece)[0], 65, 1e-4);
  EXPECT_NEAR(ShapePoints(*piece)[1], 10, 1e-4);
  // The box follows the outline; the area stays.
  float box[4];
  piece->GetBoundingBox(box);
  // The corner (40, 30) goes to (50, 10) and (40, 10) to (70, 10), which are the ends of the x
  // range.
  EXPECT_NEAR(box[0], 50, 1e-4);
  EXPECT_NEAR(box[2], 70, 1e-4);

  action.Undo();
  // Compared exactly, while the turned points allow a tolerance: undo must bring back the old
  // points themselves, since turning back by -90 degrees could leave rounding errors.
  EXPECT_EQ(OutlineOf(*piece), std::vector<FPoint>(outline, outline + 4));
  EXPECT_TRUE(piece->GetTransform().IsIdentity());
}

TEST(PieceActionTest, GridPointsFollowOnlyWhenActive) {
  auto piece = MakePiece(50, 20);
  CPieceTransformAction action(5.0f, 5.0f);
  action.SetTarget(piece.get());
  action.Redo();
  CGridPoint main;
  piece->GetMainGridPoint(&main);
  FPoint p;
  main.GetPoint(&p);
  // The main point starts at (52, 21) and moves by (5, 5). The values are small whole numbers,
  // exact in a float, so no tolerance is needed.
  EXPECT_EQ(p, (FPoint{57, 26}));
  EXPECT_EQ(GridPointOf(*piece, 0), (FPoint{59, 25}));
  EXPECT_EQ(GridPointOf(*piece, 1), (FPoint{46, 20}));  // inactive: stays
  action.Undo();
  EXPECT_EQ(GridPointOf(*piece, 0), (FPoint{54, 20}));
}

TEST(PieceActionTest, OneMirrorReversesBothOutlines) {
  auto piece = MakePiece(50, 20);
  const std::vector<FPoint> before = OutlineOf(*piece), before2 = Outline2Of(*piece);
  // The explicit int32_t selects the constructor that takes a mirror, not the one that takes a
  // shift.
  CPieceTransformAction action(int32_t{1});
  action.SetTarget(piece.get());
  action.Redo();
  // Mirrored about x = 50 and read backwards, so the outline keeps its orientation.
  const std::vector<FPoint> expect = {{60, 15}, {60, 25}, {40, 25}, {40, 15}, {60, 15}};
  // The corner (40, 15) mirrors to (60, 15) and (60, 15) to (40, 15). Mirroring alone would turn
  // the outline clockwise; reading the points from last to first makes it counter-clockwise again.
  EXPECT_EQ(OutlineOf(*piece), expect);
  float area;
  int orientation = 0;
  CalcPolygonArea(expect.data(), int(expect.size()), &area, &orientation);
  EXPECT_EQ(orientation, 1);
  // The tip (50, 24) lies on the mirror axis and does not move, but it was at index 2, so finding
  // it at index 1 proves the reversal.
  EXPECT_EQ(Outline2Of(*piece)[1], (FPoint{50, 24}));  // reversed too
  action.Undo();
  EXPECT_EQ(OutlineOf(*piece), before);
  EXPECT_EQ(Outline2Of(*piece), before2);
}

TEST(PieceActionTest, ResetTurnKeepsThePosition) {
  auto piece = MakePiece(50, 20);
  CPieceTransform start(5.0f, 5.0f);
  start.SetAngle(30);
  // This only records a transform and leaves the outline where it is, so the reset below turns the
  // untouched rectangle by -30 degrees.
  piece->SetTransform(start);
  const std::vector<FPoint> before = OutlineOf(*piece);
  CPieceResetTurnAction reset;
  reset.SetTarget(piece.get());
  reset.Redo();
  CPieceTransform expect(5.0f, 5.0f);
  // Only the angle goes back to 0; the shift of (5, 5) remains part of the transform.
  EXPECT_EQ(piece->GetTransform(), expect);
  // The turn is known only once the action meets its piece: Redo derives it from the piece's angle
  // of 30 and keeps it in the action.
  EXPECT_EQ(reset.GetTransform().GetAngle(), -30);
  FPoint c;
  piece->GetGrainLineCenter(&c);
  EXPECT_NEAR(c.x, 50, 1e-4);
  EXPECT_NEAR(c.y, 20, 1e-4);
  // Turned by -30 degrees about (50, 20): (60, 15) goes to (60.16, 10.67).
  EXPECT_NEAR(OutlineOf(*piece)[1].x, 50 + 10 * 0.8660254f - 5 * 0.5f, 1e-3);
  EXPECT_NEAR(OutlineOf(*piece)[1].y, 20 - 10 * 0.5f - 5 * 0.8660254f, 1e-3);
  reset.Undo();
  EXPECT_EQ(piece->GetTransform(), start);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(OutlineOf(*piece)[i].x, before[i].x, 1e-4);
    EXPECT_NEAR(OutlineOf(*piece)[i].y, before[i].y, 1e-4);
  }
}

// Without a grain line there is no centre to turn about, so even a plain shift is skipped, for the
// outline and for the recorded transform alike. Undo after such a Redo must not take back a move
// that never happened.
TEST(PieceActionTest, PieceWithoutGrainLineIsNotMoved) {
  CPlacedPiece piece;
  const FPoint outline[] = {{0, 0}, {1, 0}, {0, 1}, {0, 0}};
  piece.SetOutline(4, outline);
  CPieceTransformAction action(3.0f, 0.0f);
  action.SetTarget(&piece);
  action.Redo();
  EXPECT_EQ(OutlineOf(piece)[1], (FPoint{1, 0}));
  EXPECT_TRUE(piece.GetTransform().IsIdentity());
  action.Undo();
  EXPECT_TRUE(piece.GetTransform().IsIdentity());
}

TEST(PieceActionTest, ExchangesSwapAndSwapBack) {
  struct Row {
    const char* name;
    // A factory rather than a finished action, because an action carries the value it exchanged
    // and each row needs a fresh one.
    std::function<std::unique_ptr<CPieceAction>()> make;
    // Every field is read as an integer, so one loop can check all the action types; the box's
    // float 80 converts without loss.
    std::function<int64_t(const CPlacedPiece&)> read;
    int64_t before, after;
  };
  auto box0 = [](const CPlacedPiece& p) {
    float b[4];
    p.GetRegionBox(b);
    return int64_t(b[2]);
  };
  auto cut3 = [](const CPlacedPiece& p) {
    int32_t r[4];
    p.GetCutRecord(r);
    return int64_t(r[3]);
  };
  // The values before are those of a new piece, apart from bed 1, set by MakePiece, and group 4,
  // set in the loop. Group 4 gives the ungroup row something to clear.
  const Row rows[] = {
      {"bed", [] { return std::make_unique<CPieceBedAction>(3); },
       [](const CPlacedPiece& p) { return int64_t(p.GetBedNumber()); }, 1, 3},
      {"pair number", [] { return std::make_unique<CPiecePairNumberAction>(7); },
       [](const CPlacedPiece& p) { return int64_t(p.GetPairNumber()); }, 0, 7},
      {"pair base", [] { return std::make_unique<CPiecePairBaseAction>(11); },
       [](const CPlacedPiece& p) { return int64_t(p.GetPairBase()); }, 0, 11},
      {"pair mode", [] { return std::make_unique<CPiecePairModeAction>(2); },
       [](const CPlacedPiece& p) { return int64_t(p.GetPairMode()); }, 0, 2},
      {"style-piece id", [] { return std::make_unique<CPieceStylePieceIdAction>(44); },
       [](const CPlacedPiece& p) { return int64_t(p.GetStylePieceId()); }, 0, 44},
      {"set number", [] { return std::make_unique<CPieceSetNumberAction>(5); },
       [](const CPlacedPiece& p) { return int64_t(p.GetSetNumber()); }, 0, 5},
      {"region kind", [] { return std::make_unique<CPieceRegionKindAction>(2); },
       [](const CPlacedPiece& p) { return int64_t(p.GetRegionKind()); }, -1, 2},
      {"group", [] { return std::make_unique<CPieceGroupAction>(7); },
       [](const CPlacedPiece& p) { return int64_t(p.GetGroupNumber()); }, 4, 7},
      {"ungroup", [] { return std::make_unique<CPieceUngroupAction>(); },
       [](const CPlacedPiece& p) { return int64_t(p.GetGroupNumber()); }, 4, 0},
      {"cut record",
       [] {
         auto a = std::make_unique<CPieceCutRecordAction>();
         a->m_record[3] = 9;
         return a;
       },
       cut3, 0, 9},
      {"region box",
       [] {
         auto a = std::make_unique<CPieceRegionBoxAction>();
         a->m_box[2] = 80;
         return a;
       },
       box0, 0, 80},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto piece = MakePiece(50, 20);
    piece->SetGroupNumber(4);
    std::unique_ptr<CPieceAction> action = row.make();
    action->SetTarget(piece.get());
    EXPECT_EQ(row.read(*piece), row.before);
    action->Redo();
    EXPECT_EQ(row.read(*piece), row.after);
    action->Undo();
    EXPECT_EQ(row.read(*piece), row.before);
    // The second Redo shows that Undo handed the new value back to the action. If Undo only
    // restored the piece, the action would have nothing left to apply.
    action->Redo();
    EXPECT_EQ(row.read(*piece), row.after);
  }
}

TEST(PieceActionTest, ReturnTakesThePieceOffItsBedAndOutOfItsGroup) {
  CMarkerLayer layer;
  // The layer owns the piece once it is added; the bare pointer serves only to change and read it.
  CPlacedPiece* piece = MakePiece(50, 20).release();
  layer.AddPiece(std::unique_ptr<CPlacedPiece>(piece));
  piece->SetBedNumber(2);
  piece->SetRegionKind(3);
  piece->SetGroupNumber(6);
  CPieceTransform turned;
  turned.SetAngle(90);
  // Recorded and committed as a step of its own, so the pending list holds nothing but the
  // return's actions when they are counted. It also gives the return a turn to take back.
  layer.RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(turned));
  layer.CommitStep();
  auto* back = new CPieceReturnAction;
  ASSERT_EQ(layer.RecordPieceAction(piece, std::unique_ptr<CPieceReturnAction>(back)), 0);
  // Ungroup, reset turn, then the return itself.
  ASSERT_EQ(layer.GetPending().GetSize(), 3);
  EXPECT_EQ(layer.GetPending().GetActionAt(0)->GetType(), 3);
  EXPECT_EQ(layer.GetPending().GetActionAt(1)->GetType(), 6);
  EXPECT_EQ(piece->GetBedNumber(), 0);
  EXPECT_EQ(piece->GetRegionKind(), 1);
  EXPECT_EQ(piece->GetGroupNumber(), 0);
  EXPECT_EQ(piece->GetTransform().GetAngle(), 0);
  // After it has run, the action holds the bed and region kind it found, which is what Undo puts
  // back.
  EXPECT_EQ(back->m_bed, 2);
  EXPECT_EQ(back->m_savedRegionKind, 3);
  layer.CommitStep();
  // A single Undo reverts all three actions, as they share one step. The angle returns to 90, not
  // 0, because the turn belongs to the earlier step.
  layer.Undo();
  EXPECT_EQ(piece->GetBedNumber(), 2);
  EXPECT_EQ(piece->GetRegionKind(), 3);
  EXPECT_EQ(piece->GetGroupNumber(), 6);
  EXPECT_EQ(piece->GetTransform().GetAngle(), 90);

  // A lift takes no reset turn, and no ungroup for a piece in no group.
  piece->SetGroupNumber(0);
  // The piece is still turned by 90 degrees at this point, yet only the lift itself is pending.
  layer.RecordPieceAction(piece, std::make_unique<CPieceLiftAction>());
  EXPECT_EQ(layer.GetPending().GetSize(), 1);
  EXPECT_EQ(piece->GetBedNumber(), 0);
  // Cancelling takes back a step that was never committed, so the piece is on bed 2 again without
  // an Undo.
  layer.CancelPending();
  EXPECT_EQ(piece->GetBedNumber(), 2);
}

TEST(PieceActionTest, GrainLineAndOutlinesExchangeWhole) {
  auto piece = MakePiece(50, 20);
  CPieceGrainLineAction grain;
  // The first two points are the ends of the line and give its centre: halfway between (1, 1) and
  // (3, 1) is (2, 1). The third has no part in it.
  grain.m_points[0] = {1, 1};
  grain.m_points[1] = {3, 1};
  grain.m_points[2] = {2, 2};
  grain.SetTarget(piece.get());
  grain.Redo();
  FPoint c;
  piece->GetGrainLineCenter(&c);
  EXPECT_EQ(c, (FPoint{2, 1}));
  // The exchange leaves the old line in the action; its first end was 10 to the right of the
  // centre (50, 20).
  EXPECT_EQ(grain.m_points[0], (FPoint{60, 20}));
  grain.Undo();
  piece->GetGrainLineCenter(&c);
  EXPECT_EQ(c, (FPoint{50, 20}));

  std::vector<FPoint> big;
  // A 20 x 20 field of points, closed by repeating the first: 401 in all. Swapping it with a 5
  // point outline shows that the exchange copes with very different sizes both ways.
  for (int i = 0; i < 400; ++i) big.push_back({float(i % 20), float(i / 20)});
  big.push_back(big.front());
  piece->SetOutline(int(big.size()), big.data());
  // Read from the piece instead of worked out by hand, because only its return after Undo matters.
  const float bigArea = piece->GetArea();
  CPieceOutlinesAction outlines;
  const FPoint small[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}};
  // Only the first outline is filled, so Redo also empties the piece's second outline, and its 4
  // old points end up in the action.
  outlines.m_outline.SetData(5, small);
  outlines.SetTarget(piece.get());
  outlines.Redo();
  EXPECT_EQ(piece->GetOutlineCount(), 5);
  // Area and bounding box must be worked out anew for the 4 x 4 square, not carried over from the
  // old outline.
  EXPECT_FLOAT_EQ(piece->GetArea(), 16);
  float box[4];
  piece->GetBoundingBox(box);
  EXPECT_EQ(box[2], 4);
  EXPECT_EQ(outlines.m_outline.GetSize(), 401);
  EXPECT_EQ(piece->GetOutline2Count(), 0);
  EXPECT_EQ(outlines.m_outline2.GetSize(), 4);
  outlines.Undo();
  EXPECT_EQ(OutlineOf(*piece), big);
  EXPECT_FLOAT_EQ(piece->GetArea(), bigArea);
  EXPECT_EQ(piece->GetOutline2Count(), 4);
}

// Random piece actions, each its own step, undone in reverse order, give every
// piece's outline, grain line, grid points and transform back exactly; redone and
// undone again, the same.
void RunRandomActions(uint32_t seed, bool gridAngles) {
  // Names the seed and the angle mode in every failure message, so that a failing run can be
  // repeated.
  SCOPED_TRACE(testing::Message() << "seed " << seed << (gridAngles ? " grid" : " any angle"));
  std::mt19937 random(seed);
  CMarkerLayer layer;
  std::vector<CPlacedPiece*> pieces;
  for (int i = 0; i < 3; ++i) {
    auto piece = MakePiece(40.0f + 60 * i, 30.0f + 10 * i);
    // The pointer must be taken before the move, which empties `piece`; the layer owns all three
    // pieces until the function ends.
    pieces.push_back(piece.get());
    layer.AddPiece(std::move(piece));
  }
  struct Snapshot {
    std::vector<FPoint> outline, outline2;
    FPoint grid0, grid1, centre;
    CPieceTransform transform;
    int32_t bed, group;
  };
  auto take = [&pieces] {
    std::vector<Snapshot> out;
    for (CPlacedPiece* p : pieces) {
      // The empty braces hold the place of the centre, which GetGrainLineCenter fills in
      // afterwards.
      Snapshot s{OutlineOf(*p), Outline2Of(*p), GridPointOf(*p, 0), GridPointOf(*p, 1), {}, p->GetTransform(),
                 p->GetBedNumber(), p->GetGroupNumber()};
      p->GetGrainLineCenter(&s.centre);
      out.push_back(s);
    }
    return out;
  };
  const std::vector<Snapshot> start = take();
  const int steps = 40;
  for (int step = 0; step < steps; ++step) {
    CPlacedPiece* piece = pieces[random() % pieces.size()];
    // Kinds 0 to 2 are all transforms, so about half of the steps move a piece; 3, 4 and 5 are a
    // reset turn, a bed change and a group change.
    const int kind = int(random() % 6);
    CPieceAction* action = nullptr;
    if (kind <= 2) {
      // Shifts run from -5 to 5 in quarter steps, which a float holds exactly. The cast to int has
      // to come before the subtraction: random() is unsigned, and 3 - 20 would wrap round to a
      // huge number.
      CPieceTransform t(float(int(random() % 41) - 20) * 0.25f, float(int(random() % 41) - 20) * 0.25f);
      // Either 0, 90, 180 or 270 degrees, or any tenth of a degree from -180.0 to 179.9.
      t.SetAngle(gridAngles ? 90.0f * float(random() % 4) : float(random() % 3600) / 10.0f - 180.0f);
      // 0 leaves the piece unmirrored, 1 and 2 set that single mirror, and 3 composes a transform
      // built from 3 onto the shift and turn.
      const int flip = int(random() % 4);
      if (flip == 1 || flip == 2) t.SetFlip(flip);
      if (flip == 3) t.Compose(CPieceTransform(int32_t{3}));
      action = new CPieceTransformAction(t);
    } else if (kind == 3) {
      action = new CPieceResetTurnAction;
    } else if (kind == 4) {
      action = new CPieceBedAction(int32_t(random() % 4));
    } else {
      action = new CPieceGroupAction(int32_t(random() % 5));
    }
    ASSERT_EQ(layer.RecordPieceAction(piece, std::unique_ptr<CPieceAction>(action)), 0);
    // Committing after each action gives one step per action. The 40 undos below rely on this,
    // even for an action that happened to change nothing, such as a move to the same bed.
    layer.CommitStep();
  }
  for (int step = 0; step < steps; ++step) ASSERT_EQ(layer.Undo(), 0);
  // Redoing half the steps and undoing them again checks that the actions still hold the right
  // values after a full exchange there and back.
  for (int step = 0; step < steps / 2; ++step) ASSERT_EQ(layer.Redo(), 0);
  for (int step = 0; step < steps / 2; ++step) ASSERT_EQ(layer.Undo(), 0);
  const std::vector<Snapshot> end = take();
  // Undo puts back what each action found, so any turn comes back exactly too.
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    // Bed and group are checked along with the geometry, so an exchange that ends on the wrong
    // side shows even when the outline is right.
    EXPECT_EQ(end[i].bed, start[i].bed);
    EXPECT_EQ(end[i].group, start[i].group);
    EXPECT_EQ(end[i].transform, start[i].transform);
    EXPECT_EQ(end[i].outline, start[i].outline);
    EXPECT_EQ(end[i].outline2, start[i].outline2);
    EXPECT_EQ(end[i].grid0, start[i].grid0);
    EXPECT_EQ(end[i].centre, start[i].centre);
    EXPECT_EQ(end[i].grid1, start[i].grid1);  // inactive, never moved
  }
}

TEST(PieceActionPropertyTest, RandomActionsUndoneInReverseGiveEveryPieceBack) {
  // The seeds are fixed, so each run repeats the same sequences, once with quarter turns and once
  // with free angles, where rounding would show.
  for (uint32_t seed : {1u, 2u, 3u, 17u, 2024u}) {
    RunRandomActions(seed, true);
    RunRandomActions(seed, false);
  }
}

}  // namespace
