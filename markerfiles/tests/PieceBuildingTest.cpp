/*
 * Checks how a style piece becomes placed pieces on a marker layer, and how a whole style enters
 * the marker. Fixture builds a marker and a one-piece style; a case adjusts that piece, calls
 * BuildPlacedPieces or AddStyleToMarker, and reads the results from the first layer. The expected
 * outlines come from mapping the source polygon here, independently of the code under test. A
 * placed piece carries two outlines: Outline2 is the true one, Outline the one moved out by the
 * gaps. OrientPieceCopy is also called alone, to watch the grid offsets that a flip changes.
 */
#include "markerfiles/PieceBuilding.h"
#include "markerfiles/tests/PieceShapesKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "marker/LayerParts.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/StylePiece.h"
#include "pattern/Shape.h"

using namespace markerfiles;

namespace {

// An L-shaped piece (no symmetry, so every turn and mirror shows), counter-clockwise.
const std::vector<FPoint> kL = {{0, 0}, {10, 0}, {10, 2}, {4, 2}, {4, 6}, {0, 6}, {0, 0}};

// A notch of kind 3 puts three more points into an outline. `dir` points out of the piece, and the
// cut reaches inward from `at`.
std::unique_ptr<CShape> VNotch(FPoint at, FPoint dir) { return NotchShape({3, at, dir, 0.6f, 0.4f}); }

// Owns a marker and a style that is not yet in it. `piece` is a plain pointer to a piece the style
// owns, so it is valid only while that style lives and keeps the piece. The last serial number is
// set to 40, so the first piece built gets 41.
struct Fixture {
  CMarkerFile file;
  std::unique_ptr<CMarkerStyle> style = std::make_unique<CMarkerStyle>();
  CStylePiece* piece = nullptr;

  // Style 1 of one size; its piece 1 used in layer 1 with one left and one right
  // piece per set, `normal` normal and `reversed` reversed sets.
  explicit Fixture(int normal = 2, int reversed = 1) {
    file.CreateLayers(50, 150, 1000);
    file.SetLastSerialNumber(40);
    style->SetStyleNumber(1);
    style->SetSizeNames({CString("M")});
    // One flag per set, zeros for the normal sets first and then ones for the reversed sets. With
    // the defaults, sets 1 and 2 are normal and set 3 is reversed.
    std::vector<int32_t> flags(size_t(normal), 0);
    flags.insert(flags.end(), size_t(reversed), 1);
    const int32_t count = normal + reversed;
    style->SetLayerSets(1, &count, count, flags.data());
    auto p = std::make_unique<CStylePiece>();
    CPieceKey key;
    key.Set(1, 1, 1, 1);
    p->SetKey(key);
    AddOutlineLines(*p, kL);
    p->SetLayerUsed(1, 1);
    // The right count comes before the left. The (1, 0, 1) of later cases therefore gives one
    // unmirrored piece per set and no mirrored one.
    p->SetLayerQuantity(1, 1, 1);
    // Has to be taken before the move below, which leaves p empty.
    piece = p.get();
    style->AddPiece(std::move(p));
  }
  CMarkerLayer& Layer() { return *file.GetLayer(0); }
  std::vector<CPlacedPiece*> Pieces() {
    std::vector<CPlacedPiece*> out;
    for (int i = 0; i < Layer().GetPieceCount(); ++i) out.push_back(Layer().GetPieces().GetAt(i));
    return out;
  }
};


// The same closed outline, whatever its start and direction, within 1e-4.
bool SameOutline(std::vector<FPoint> a, std::vector<FPoint> b) {
  if (a.size() != b.size() || a.empty()) return false;
  // Both outlines repeat their first point at the end. Without that copy the points form a plain
  // ring that can be compared from any start.
  a.pop_back(), b.pop_back();
  auto near = [](FPoint p, FPoint q) { return std::fabs(p.x - q.x) < 1e-4 && std::fabs(p.y - q.y) < 1e-4; };
  const size_t n = a.size();
  // Mirroring reverses the direction in which the points run, so both directions are tried.
  for (int dir : {1, -1})
    for (size_t s = 0; s < n; ++s) {
      bool all = true;
      // Adding n keeps the index from dropping below zero when walking backwards: for n = 6, s = 0
      // and i = 5 it is 0 + 6 - 5 = 1.
      for (size_t i = 0; i < n && all; ++i) all = near(a[i], b[(s + n + dir * long(i)) % n]);
      if (all) return true;
    }
  return false;
}

// The closing point is mapped along with the others, so a closed outline stays closed.
std::vector<FPoint> Map(const std::vector<FPoint>& in, FPoint (*f)(FPoint)) {
  std::vector<FPoint> out;
  for (FPoint p : in) out.push_back(f(p));
  return out;
}
// The L's box centre is (5, 3).
FPoint Half(FPoint p) { return {10 - p.x, 6 - p.y}; }
// Mirrors across the horizontal line y = 3 through the box centre: (0, 0) goes to (0, 6).
FPoint MirrorY(FPoint p) { return {p.x, 6 - p.y}; }
// A quarter turn clockwise about the box centre: (10, 0) goes to (5 + (0 - 3), 3 - (10 - 5)) = (2,
// -2).
FPoint MinusNinety(FPoint p) { return {5 + (p.y - 3), 3 - (p.x - 5)}; }

}  // namespace

TEST(BuildPlacedPieces, SetsSidesAndSerials) {
  Fixture f;
  ASSERT_EQ(BuildPlacedPieces(f.file, *f.style, *f.piece), 0);
  std::vector<CPlacedPiece*> pieces = f.Pieces();
  // Three sets of one left and one right piece each.
  ASSERT_EQ(pieces.size(), 6u);
  struct Want {
    int set, side;
    FPoint (*map)(FPoint);
  };
  // Pieces come set by set, side 1 before side 2. Side 2 is mirrored, and the reversed set 3 gets
  // a half turn on top, so its mirrored piece maps (x, y) to (10 - x, y).
  const Want want[] = {{1, 1, nullptr}, {1, 2, MirrorY}, {2, 1, nullptr},
                       {2, 2, MirrorY}, {3, 1, Half},    {3, 2, [](FPoint p) { return Half(MirrorY(p)); }}};
  for (size_t i = 0; i < pieces.size(); ++i) {
    SCOPED_TRACE(i);
    const CPlacedPiece& p = *pieces[i];
    EXPECT_EQ(p.GetSetNumber(), want[i].set);
    EXPECT_EQ(p.GetSide(), want[i].side);
    EXPECT_EQ(p.GetSerialNumber(), 41 + int(i));
    EXPECT_EQ(p.GetBedNumber(), 0);
    EXPECT_EQ(p.GetStyleNumber(), 1);
    EXPECT_EQ(p.GetLayerNumber(), 1);
    EXPECT_EQ(p.GetStylePiece(), f.piece);
    const std::vector<FPoint> expected = want[i].map ? Map(kL, want[i].map) : kL;
    EXPECT_TRUE(SameOutline(PointsOf(p.Outline2()), expected)) << testing::PrintToString(PointsOf(p.Outline2()));
    EXPECT_TRUE(SameOutline(PointsOf(p.Outline()), expected)) << "no gaps: the gap outline is the true one";
    // The shapes went the same way as the outline: the first line is (0, 0)-(10, 0).
    float line[4];
    // The two ends of the line are compared in order. SameOutline accepts any start and direction,
    // so it would not notice a shape running the wrong way.
    ASSERT_GT(p.GetShape(0)->GetPoints(line), 0);
    const FPoint a = want[i].map ? want[i].map({0, 0}) : FPoint{0, 0};
    const FPoint b = want[i].map ? want[i].map({10, 0}) : FPoint{10, 0};
    EXPECT_NEAR(line[0], a.x, 1e-4);
    EXPECT_NEAR(line[1], a.y, 1e-4);
    EXPECT_NEAR(line[2], b.x, 1e-4);
    EXPECT_NEAR(line[3], b.y, 1e-4);
  }
  // The six pieces took 41 to 46; the marker holds the last number used, not the next free one.
  EXPECT_EQ(f.file.GetLastSerialNumber(), 46);
}

TEST(BuildPlacedPieces, TheLayerAngleTurnsOutlinesGridPointsAndShapesAlike) {
  Fixture f(1, 0);
  // One left piece in a single normal set, so that no mirror or half turn mixes with the layer
  // angle.
  f.piece->SetLayerQuantity(1, 0, 1);
  f.piece->SetLayerAngle(1, -90);
  CGridPoint main;
  main.SetPoint(10, 0);
  main.SetFlags(1, 1);
  // The grid point sits on the outline's corner (10, 0) and must land where that corner does, at
  // (2, -2).
  f.piece->SetLayerMainGridPoint(1, main);
  ASSERT_EQ(BuildPlacedPieces(f.file, *f.style, *f.piece), 0);
  std::vector<CPlacedPiece*> pieces = f.Pieces();
  ASSERT_EQ(pieces.size(), 1u);
  const std::vector<FPoint> turned = Map(kL, MinusNinety);
  EXPECT_TRUE(SameOutline(PointsOf(pieces[0]->Outline()), turned));
  EXPECT_TRUE(SameOutline(PointsOf(pieces[0]->Outline2()), turned));
  CGridPoint got;
  pieces[0]->GetMainGridPoint(&got);
  FPoint p;
  got.GetPoint(&p);
  EXPECT_NEAR(p.x, 2, 1e-4);
  EXPECT_NEAR(p.y, -2, 1e-4);
  // The first shape, the line (0, 0)-(10, 0), now runs from (2, 8) to (2, -2).
  float line[4];
  ASSERT_GT(pieces[0]->GetShape(0)->GetPoints(line), 0);
  EXPECT_NEAR(line[0], 2, 1e-4);
  EXPECT_NEAR(line[1], 8, 1e-4);
  EXPECT_NEAR(line[2], 2, 1e-4);
  EXPECT_NEAR(line[3], -2, 1e-4);
}

TEST(BuildPlacedPieces, GapsNotchesAndStretchTable) {
  struct Case {
    const char* name;
    float gaps[4];
    int16_t notchCut;
    int32_t shrinkMode;
    float p1, p2;
    float width, height;  // of the gap outline's box
    int extraPoints;      // of the true outline
  };
  // Mode -1 stretches nothing, 0 multiplies and 1 divides: 2 % and 3 % give 10 * 1.02 = 10.2 and 6
  // * 1.03 = 6.18, while dividing by 0.98 gives about 10.204. At 100 % the divisor would be zero,
  // so the size is kept. The gaps of the first row are too small to be applied; if they were, the
  // width would grow by 0.01, ten times the tolerance.
  const Case cases[] = {
      {"gaps within 0.01", {0.01f, -0.005f, 0.01f, 0}, 0, -1, 0, 0, 10, 6, 0},
      {"gaps of 1", {1, 1, 1, 1}, 0, -1, 0, 0, 12, 8, 0},
      {"a notch cut", {0, 0, 0, 0}, 1, -1, 0, 0, 10, 6, 3},
      {"no notch cut without the flag", {0, 0, 0, 0}, 0, -1, 0, 0, 10, 6, 0},
      {"multiply 2 % and 3 %", {0, 0, 0, 0}, 0, 0, 2, 3, 10.2f, 6.18f, 0},
      {"divide 2 %", {0, 0, 0, 0}, 0, 1, 2, 0, 10 / 0.98f, 6, 0},
      {"divide 100 % stretches nothing", {0, 0, 0, 0}, 0, 1, 100, 0, 10, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(1, 0);
    f.piece->SetLayerQuantity(1, 0, 1);
    f.piece->SetLayerRegionBox(1, c.gaps);
    f.piece->SetLayerShrinkage(1, c.shrinkMode, &c.p1, &c.p2);
    // The notch is on the bottom edge in every row, so the rows with the flag off show that the
    // style's flag decides whether it is cut.
    f.piece->AddShape(VNotch({7, 0}, {0, -1}));
    f.style->SetNotchCut(c.notchCut);
    ASSERT_EQ(BuildPlacedPieces(f.file, *f.style, *f.piece), 0);
    ASSERT_EQ(f.Pieces().size(), 1u);
    const CPlacedPiece& p = *f.Pieces()[0];
    float box[4];
    p.Outline().GetBounds(box);
    EXPECT_NEAR(box[2] - box[0], c.width, 1e-3);
    EXPECT_NEAR(box[3] - box[1], c.height, 1e-3);
    // The notch cuts inward and leaves the box at 10 x 6, so only the point count reveals it. Gaps
    // and stretch add no points to the true outline.
    EXPECT_EQ(p.Outline2().GetSize(), int(kL.size()) + c.extraPoints);
    if (c.notchCut) EXPECT_EQ(p.Outline().GetSize(), int(kL.size()) + 3) << "both outlines are cut";
    float gaps[4];
    // The gaps are handed on exactly as given, even those too small to move the outline.
    p.GetRegionBox(gaps);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(gaps[k], c.gaps[k]);
  }
}

TEST(OrientPieceCopy, OffsetsWithinTheRepeatFollowAFlip) {
  struct Case {
    const char* name;
    int16_t direction;  // of the first family
    float angle;
    int side;
    int16_t modeWord;
    bool reversed;
    float offsetX;
  };
  // The first family's repeat is 5; the point's x offset 1.
  const Case cases[] = {
      {"upright, side 1", 1, 0, 1, 0, false, 1},
      {"mirrored across lines at 0 degrees", 1, 0, 2, 0, false, 4},
      {"mirrored, mode word 1 keeps it", 1, 0, 2, 1, false, 1},
      {"reversed set, whatever the word", 1, 0, 1, 1, true, 4},
      // The reading kept: a family at a free angle (direction mode 0, 30 degrees) has
      // no lines along x, so the mirror leaves its offset; read literally ("rotation
      // mode 0") this row would give 4.
      {"free angle of 30 degrees", 0, 30, 2, 0, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMarkerLayer layer;
    // The two spacings add up to the repeat, 2 + 3 = 5. A flipped offset is measured from the
    // other end of that repeat, so 1 becomes 5 - 1 = 4.
    const float spacings[2] = {2, 3};
    layer.GetRules().SetSpacings(2, spacings);
    // The first pair belongs to the family that the rows vary; the second family stays at
    // direction 2 and 90 degrees.
    layer.GetRules().SetRotations(c.direction, c.angle, 2, 90);
    CPointArray g, t;
    g.SetData(int(kL.size()), kL.data());
    t.SetData(int(kL.size()), kL.data());
    CGridPoint main;
    const int16_t numbers[2] = {0, 0};
    // The point itself is (3, 1), and its offset is (1, 2).
    main.SetAll(3, 1, FPoint{1, 2}, numbers);
    main.SetFlags(1, 0);
    CGridPointList list;
    // The centre passed is that of the L's box. The main grid point is changed in place and read
    // back below.
    OrientPieceCopy(c.side, c.modeWord, c.reversed, 0, FPoint{5, 3}, g, t, main, list, layer);
    FPoint point, offset;
    int16_t n[2];
    main.GetAll(&point, &offset, n);
    EXPECT_FLOAT_EQ(offset.x, c.offsetX);
    // The y offset stays 2 in every row, also for the reversed set.
    EXPECT_FLOAT_EQ(offset.y, 2);
  }
}

TEST(AddStyleToMarker, RefusesNumbersAndDropsCutParts) {
  Fixture f(1, 0);
  auto part = std::make_unique<CStylePiece>();
  CPieceKey key;
  key.Set(1, 7, 1, 1);
  part->SetKey(key);
  // The parent id marks this piece as a cut part. It has an outline and one left copy, so if it
  // were kept it would add a third placed piece to the layer.
  part->SetParentId(3);
  AddOutlineLines(*part, kL);
  part->SetLayerUsed(1, 1);
  part->SetLayerQuantity(1, 0, 1);
  f.style->AddPiece(std::move(part));
  ASSERT_EQ(f.style->GetPieceCount(), 2);

  auto again = std::make_unique<CMarkerStyle>();
  again->SetStyleNumber(1);
  auto zero = std::make_unique<CMarkerStyle>();
  zero->SetStyleNumber(0);

  ASSERT_EQ(AddStyleToMarker(f.file, f.style), 0);
  // Success takes the style over and leaves the caller's pointer empty, so from here on the style
  // has to be looked up in the marker.
  EXPECT_EQ(f.style, nullptr);
  CMarkerStyle* added = f.file.FindStyle(1);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->GetPieceCount(), 1) << "the cut part left the style";
  EXPECT_EQ(added->GetPiece(0)->GetPieceNumber(), 1);
  const int made = f.Layer().GetPieceCount();
  EXPECT_EQ(made, 2);

  // Number 1 is taken by now, and number 0 is not accepted at all. Neither attempt may change the
  // layer.
  EXPECT_EQ(AddStyleToMarker(f.file, again), -1);
  EXPECT_NE(again, nullptr) << "a refused style stays the caller's";
  EXPECT_EQ(AddStyleToMarker(f.file, zero), -1);
  EXPECT_EQ(f.Layer().GetPieceCount(), made);
}

TEST(BuildPlacedPieces, APieceWithoutOutlineMakesNothing) {
  Fixture f;
  // It has a key, a used layer and quantities, so the absent outline is what stops it. It is
  // passed directly and never joins the style.
  CStylePiece empty;
  CPieceKey key;
  key.Set(1, 2, 1, 1);
  empty.SetKey(key);
  empty.SetLayerUsed(1, 1);
  empty.SetLayerQuantity(1, 1, 1);
  EXPECT_EQ(BuildPlacedPieces(f.file, *f.style, empty), 1);
  EXPECT_EQ(f.Layer().GetPieceCount(), 0);
  // The refused piece uses up no serial number.
  EXPECT_EQ(f.file.GetLastSerialNumber(), 40);
}

TEST(BuildPlacedPieces, AHalfPieceIsUnfoldedAtItsFoldLine) {
  struct Case {
    const char* name;
    int32_t foldId;
    float width;
    int32_t setting;
    int16_t regionKind;
  };
  // The setting is minus the id of the fold line. Unfolding at x = 0 doubles the width from 5 to
  // 10, and the placed piece keeps the setting -9. For -77 no shape matches, so the placed piece
  // gets setting 0, just like a piece that is not a half.
  const Case cases[] = {
      {"unfolded at shape 9", -9, 10, -9, 1},
      {"no shape of that id: built whole as it is", -77, 5, 0, -1},
      {"not a half piece", 0, 5, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(1, 0);
    f.piece->Clear();
    const std::vector<FPoint> half = {{0, 0}, {5, 0}, {5, 10}, {0, 10}, {0, 0}};
    const int32_t ids[4] = {5, 6, 7, 9};  // the last, at x = 0, is the fold line
    for (size_t i = 0; i + 1 < half.size(); ++i) {
      auto line = LineShape(half[i], half[i + 1]);
      // The fold line is found by this id and not by its position: 9 belongs to the fourth line,
      // which runs from (0, 10) to (0, 0).
      line->m_id = ids[i];
      f.piece->AddShape(std::move(line));
    }
    f.piece->SetOutlineSetting(c.foldId);
    f.piece->SetLayerQuantity(1, 0, 1);
    ASSERT_EQ(BuildPlacedPieces(f.file, *f.style, *f.piece), 0);
    ASSERT_EQ(f.Pieces().size(), 1u);
    const CPlacedPiece& p = *f.Pieces()[0];
    float box[4];
    p.Outline2().GetBounds(box);
    EXPECT_NEAR(box[2] - box[0], c.width, 1e-4);
    EXPECT_EQ(p.GetOutlineSetting(), c.setting);
    EXPECT_EQ(p.GetRegionKind(), c.regionKind);
  }
}
