// Piece keys, placement transforms, shrinkage factors and grid-point lists.
#include <gtest/gtest.h>

#include <memory>

#include <vector>

#include "marker/PieceValues.h"

namespace {

// Set stores style, piece, size and side in that order and returns -1 at the first value it
// refuses, so a failed call can leave the key partly changed. With (2, 0, 3, 1) the style 2 is
// kept, piece 0 is refused, and the size stays 0 although 3 would have been valid.
TEST(PieceKeyTest, SetStopsAtTheFirstRefusedValue) {
  struct Row {
    const char* name;
    int32_t style, piece, size, side;
    int answer;
    int32_t expect[4];
  };
  static const Row rows[] = {
      {"all valid", 2, 4, 3, 2, 0, {2, 4, 3, 2}},
      {"piece 0 stops after the style", 2, 0, 3, 1, -1, {2, 0, 0, 1}},
      {"size below 1", 5, 6, -1, 2, -1, {5, 6, 0, 1}},
      {"side 3", 1, 1, 1, 3, -1, {1, 1, 1, 1}},
      {"style 0 stores nothing", 0, 9, 9, 2, -1, {0, 0, 0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh key reads 0, 0, 0, 1, which is why the side is 1 in the rows that stop early, even
    // where the row passes 2 or 3.
    CPieceKey key;
    EXPECT_EQ(key.Set(row.style, row.piece, row.size, row.side), row.answer);
    int32_t got[4];
    EXPECT_EQ(key.Get(got), 0);
    EXPECT_EQ(std::vector<int32_t>(got, got + 4), std::vector<int32_t>(row.expect, row.expect + 4));
    // The side takes no part in validity: it starts at 1, and refused values leave it as it was.
    EXPECT_EQ(key.IsValid(), got[0] >= 1 && got[1] >= 1 && got[2] >= 1);
  }
}

// On success a single setter returns the value it stored, while Set returns 0; failure is -1 in
// both.
TEST(PieceKeyTest, SingleSettersRefuseAndKeepTheOldValue) {
  CPieceKey key;
  ASSERT_EQ(key.Set(3, 4, 5, 2), 0);
  EXPECT_EQ(key.SetStyleNumber(0), -1);
  EXPECT_EQ(key.SetPieceNumber(-7), -1);
  EXPECT_EQ(key.SetSizeNumber(0), -1);
  EXPECT_EQ(key.SetSide(0), -1);
  EXPECT_EQ(key.SetSide(3), -1);
  EXPECT_EQ(key.GetStyleNumber(), 3);
  EXPECT_EQ(key.GetPieceNumber(), 4);
  EXPECT_EQ(key.GetSizeNumber(), 5);
  EXPECT_EQ(key.GetSide(), 2);
  EXPECT_EQ(key.SetSide(1), 1);
  EXPECT_EQ(key.SetSizeNumber(9), 9);
  EXPECT_FALSE(CPieceKey().IsValid());
}

TEST(PieceKeyTest, MatchesComparesTheMaskedFields) {
  CPieceKey a, b;
  a.Set(1, 2, 3, 1);
  b.Set(7, 2, 3, 2);  // differs in style and side
  struct Row {
    int mask;
    bool match;
  };
  // Mask 0 compares nothing and so matches. Mask 6 matches because both keys hold piece 2 and size
  // 3; mask 15 also takes in the style and side, which differ.
  static const Row rows[] = {{0, true}, {CPieceKey::kStyle, false}, {6, true},
                             {CPieceKey::kSide, false}, {15, false}, {CPieceKey::kPiece, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mask);
    EXPECT_EQ(a.Matches(b, row.mask), row.match);
    int32_t record[4];
    // The overload for a plain array must agree with the one for keys, reading the four numbers in
    // the order Get writes them.
    b.Get(record);
    EXPECT_EQ(a.Matches(record, row.mask), row.match);
  }
  CPieceKey c;
  c.CopyFrom(a);
  EXPECT_TRUE(c.Matches(a, CPieceKey::kAll));
}

// Points of a small L-shaped list about the reference point (50, 20).
std::vector<FPoint> SamplePoints() { return {{60, 20}, {50, 30}, {45, 10}, {50, 20}}; }

// Apply shifts the points and the reference together, then turns or mirrors about the shifted
// reference. For the first row (60, 20) moves to (70, 20) and the reference to (60, 20); the
// offset (10, 0) turned by 90 degrees is (0, 10), which gives (60, 30).
TEST(PieceTransformTest, ApplyMovesTurnsAndMirrorsAboutTheMovedReference) {
  struct Row {
    const char* name;
    CPieceTransform t;
    int mirrored;
    FPoint first;  // where (60, 20) goes
  };
  CPieceTransform moveTurn(10.0f, 0.0f);
  moveTurn.SetAngle(90);
  CPieceTransform both(3);  // both mirrors: a half turn
  // The move of 0.0005 and the turn of 0.005 degrees would each shift the first point by more than
  // the 1e-4 tolerance used below, so the row fails if either is applied.
  CPieceTransform tiny(0.0005f, 0.0f);
  tiny.SetAngle(0.005f);
  CPieceTransform flipX(1), flipY(2);
  const Row rows[] = {
      {"move and quarter turn", moveTurn, 0, {60, 30}},
      {"both mirrors are a half turn", both, 0, {40, 20}},
      {"below the thresholds nothing moves", tiny, 0, {60, 20}},
      {"left to right", flipX, 1, {40, 20}},
      {"top to bottom", flipY, 1, {60, 20}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<FPoint> points = SamplePoints();
    FPoint reference{50, 20};
    // The result is 1 when the points end up mirrored. Two mirrors cancel into a half turn, so
    // flip 3 returns 0.
    EXPECT_EQ(row.t.Apply(points.data(), static_cast<int>(points.size()), reference), row.mirrored);
    EXPECT_NEAR(points[0].x, row.first.x, 1e-4);
    EXPECT_NEAR(points[0].y, row.first.y, 1e-4);
    EXPECT_EQ(reference, (FPoint{50, 20}));  // the caller's copy stays
  }
}

TEST(PieceTransformTest, InverseAppliedAboutTheMovedReferenceGivesThePointsBack) {
  struct Row {
    const char* name;
    float x, y, angle;
    int32_t flip;
  };
  static const Row rows[] = {
      {"move only", 3, 4, 0, 0}, {"turn", 3, 4, 30, 0}, {"one mirror", 3, 4, 30, 1},
      {"other mirror", -2, 7, 75, 2}, {"both mirrors", 3, 4, 30, 3}, {"negative turn", 0, 0, -120, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CPieceTransform t(row.x, row.y);
    t.SetAngle(row.angle);
    // SetFlip refuses 3, so both mirrors have to come in by composing with a transform built from
    // the integer 3.
    if (row.flip == 3) {
      t.Compose(CPieceTransform(int32_t{3}));
    } else if (row.flip) {
      t.SetFlip(row.flip);
    }
    std::vector<FPoint> points = SamplePoints();
    const FPoint c{50, 20};
    t.Apply(points.data(), 4, c);
    CPieceTransform inverse(t);
    inverse.Invert();
    // The inverse needs the reference where the first Apply left it, at c plus the move. Its own
    // negated move then brings points and reference back to c before the turn is undone.
    inverse.Apply(points.data(), 4, FPoint{c.x + row.x, c.y + row.y});
    const std::vector<FPoint> original = SamplePoints();
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(points[i].x, original[i].x, 1e-4) << i;
      EXPECT_NEAR(points[i].y, original[i].y, 1e-4) << i;
    }
  }
}

// With one mirror, Invert negates the move but keeps the angle at 30, because a turn combined with
// a single mirror undoes itself when repeated. With flip 3 there is no net mirror, so the angle
// becomes -30.
TEST(PieceTransformTest, InvertComposeAndSetFlip) {
  CPieceTransform a(3.0f, 4.0f);
  a.SetAngle(30);
  a.SetFlip(1);
  a.Invert();
  CPieceTransform expect(-3.0f, -4.0f);
  expect.SetAngle(30);
  expect.SetFlip(1);
  EXPECT_EQ(a, expect);

  CPieceTransform b(3.0f, 4.0f);
  b.SetAngle(30);
  b.Compose(CPieceTransform(int32_t{3}));
  b.Invert();
  EXPECT_EQ(b.GetAngle(), -30);
  EXPECT_EQ(b.GetFlip(), 3);

  // A single float sets the angle, whereas a single integer sets the flip. Behind a mirror an
  // added turn counts the other way: 10 - 20 = -10.
  CPieceTransform c(10.0f);
  c.SetFlip(1);
  c.Compose(CPieceTransform(20.0f));
  EXPECT_EQ(c.GetAngle(), -10);
  EXPECT_EQ(c.GetFlip(), 1);

  CPieceTransform d(5.0f, 5.0f);
  EXPECT_EQ(d.SetFlip(0), -1);
  EXPECT_EQ(d.SetFlip(3), -1);
  EXPECT_EQ(d.GetFlip(), 0);
  EXPECT_EQ(d.SetFlip(2), 0);
  EXPECT_EQ(d.GetFlip(), 2);

  // Sum and Difference leave this one alone; a difference undoes a sum.
  CPieceTransform e(1.0f, 2.0f);
  e.SetAngle(40);
  CPieceTransform f(-4.0f, 8.0f);
  f.SetAngle(15);
  f.SetFlip(2);
  // Since f carries a turn and a mirror as well as a move, getting e back requires Difference to
  // undo the three together.
  const CPieceTransform sum = e.Sum(f);
  EXPECT_EQ(e.GetAngle(), 40);
  EXPECT_EQ(sum.Difference(f), e);
}

// Mode 1 gives 1 / (1 - p / 100), so 10 % becomes 1.1111 and 20 % becomes 1.25; mode 0 gives 1 + p
// / 100. Shrinking by 100 % would divide by zero and returns 1. The first factor is written before
// the second percentage is checked, so a failed call may have changed f1.
TEST(ShrinkageTest, FactorsPerMode) {
  struct Row {
    const char* name;
    int32_t mode;
    float first, second;
    int answer;
    float f1, f2;  // -1: not written
  };
  static const Row rows[] = {
      {"shrink", 1, 10, 20, 0, 1.1111112f, 1.25f},
      {"growth", 0, 2, 3, 0, 1.02f, 1.03f},
      {"shrink of 100 % first", 1, 100, 20, 1, -1, -1},
      {"shrink of 100 % second", 1, 20, 100, 1, 1.25f, -1},
      {"none", -1, 5, 5, 1, -1, -1},
      {"unknown mode", 4, 5, 5, 1, -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CShrinkage s(row.mode, row.first, row.second);
    float f1 = -1, f2 = -1;
    EXPECT_EQ(s.GetFactors(&f1, &f2), row.answer);
    EXPECT_FLOAT_EQ(f1, row.f1);
    EXPECT_FLOAT_EQ(f2, row.f2);
  }
}

// Get returns 1 while the mode is -1 and 0 once a mode is set, but it writes its outputs in both
// cases.
TEST(ShrinkageTest, SetAndGetInModeFirstSecondOrder) {
  CShrinkage s;
  int32_t mode;
  float first, second;
  EXPECT_EQ(s.Get(&mode, &first, &second), 1);
  EXPECT_EQ(mode, -1);
  s.Set(1, 3.5f, -2.0f);  // no range check
  EXPECT_EQ(s.Get(&mode, &first, &second), 0);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(first, 3.5f);
  EXPECT_EQ(second, -2.0f);
  // Mode -1 clears the percentages: the 3.5 and 2 passed here read back as 0.
  s.Set(-1, 3.5f, 2.0f);
  EXPECT_EQ(s.Get(&mode, &first, &second), 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
}

// The lists own their points through unique_ptr, so the raw pointers a and b stay usable as long
// as source keeps them.
TEST(GridPointTest, CopyFromSkipsNullsAndCountsThem) {
  CGridPointList source;
  auto* a = new CGridPoint;
  a->SetPoint(1, 2);
  a->SetFlags(1, 0);
  auto* b = new CGridPoint;
  const int16_t numbers[2] = {4, 5};
  b->SetAll(7, 8, FPoint{9, 10}, numbers);
  source.Add(std::unique_ptr<CGridPoint>(a));
  source.Add(nullptr);
  source.Add(std::unique_ptr<CGridPoint>(b));

  CGridPointList copy;
  copy.Add(std::make_unique<CGridPoint>());  // replaced
  // The result counts the source's entries, null included, so it is 3 while the copy holds 2.
  // Later points move up: source index 2 becomes index 1 here, and indices of the two lists can't
  // be interchanged.
  EXPECT_EQ(copy.CopyFrom(source), 3);
  ASSERT_EQ(copy.GetSize(), 2);
  FPoint p, second;
  int16_t got[2];
  int16_t fx, fy;
  copy.GetAt(0)->GetPoint(&p);
  copy.GetAt(0)->GetFlags(&fx, &fy);
  EXPECT_EQ(p, (FPoint{1, 2}));
  EXPECT_EQ(fx, 1);
  EXPECT_TRUE(copy.GetAt(0)->IsActive());
  copy.GetAt(1)->GetAll(&p, &second, got);
  EXPECT_EQ(p, (FPoint{7, 8}));
  EXPECT_EQ(second, (FPoint{9, 10}));
  EXPECT_EQ(got[1], 5);
  EXPECT_FALSE(copy.GetAt(1)->IsActive());
  EXPECT_NE(copy.GetAt(0), a);  // copies, not the same points
  EXPECT_EQ(copy.GetAt(5), nullptr);

  // The two numbers of a new point are -1 until SetAll gives them values.
  CGridPoint fresh;
  fresh.GetAll(&p, &second, got);
  EXPECT_EQ(got[0], -1);
  EXPECT_EQ(got[1], -1);
}

TEST(SizeCountTest, NameIsCutAt31Characters) {
  CSizeCountArray counts;
  SizeCountRecord record;
  // The 36 characters are cut to 26 letters and 5 digits. Building a std::string from the name
  // reads up to its terminator, so the cut name has to be terminated too.
  record.SetName("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  counts.Add(record);
  EXPECT_EQ(std::string(counts.GetAt(0).name), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
  EXPECT_EQ(counts.GetAt(0).sizeNumber, 0);
}

}  // namespace
