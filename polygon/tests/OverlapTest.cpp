// Outline overlap and segment relation codes on the figures they were laid down with.
#include <gtest/gtest.h>

#include <vector>

#include "polygon/Overlap.h"

namespace {

using Outline = std::vector<FPoint>;

// A counter-clockwise axis-parallel rectangle, closed.
Outline Box(float x0, float y0, float x1, float y1) {
  // The first corner is repeated, so a rectangle has five points and the tests pass a count of 5.
  // Index 3 is the top-left corner, which the pushed case relies on.
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// The result must be the same in both orders, so there is one field for it. The code may depend on
// the order: the small box inside the big one gives 1 when passed first and 2 when passed second.
struct OverlapCase {
  const char* what;
  Outline a, b;
  int16_t result;
  int16_t code;         // with a first
  int16_t swappedCode;  // with b first
};

TEST(OutlineOverlap, FiguresBothWaysRound) {
  const Outline square = Box(0, 0, 10, 10);
  Outline pushed = Box(10, 0, 20, 10);
  pushed[3] = {9.998f, 10};  // its top-left corner 0.002 into the square
  // Takes corners 2 and 3, leaves out the closing point, adds corners 0 and 1, then closes again:
  // (10,10), (0,10), (0,0), (10,0), (10,10). Keeping the old closing point would put (0,0) in
  // twice.
  Outline rotated(square.begin() + 2, square.end() - 1);  // the same corners from another start
  rotated.insert(rotated.end(), square.begin(), square.begin() + 2);
  rotated.push_back(rotated.front());
  const Outline triangleOpen{{2, 2}, {8, 2}, {5, 8}};          // 3 points: no inside
  const Outline crossingStroke{{-5, 5}, {15, 5}, {15, 6}};      // crosses the square's edges
  const Outline openAround{{-10, -10}, {30, -10}, {10, 30}};    // would hold the square
  // In these rows code 0 goes with no overlap, 1 with the first outline inside the second, 2 with
  // the second inside the first, and 3 with outlines that cross or are the same.
  const std::vector<OverlapCase> cases = {
      {"sharing an edge", square, Box(10, 0, 20, 10), 0, 0, 0},
      {"sharing a corner", square, Box(10, 10, 20, 20), 0, 0, 0},
      {"apart", square, Box(30, 0, 40, 10), 0, 0, 0},
      {"corner pushed 0.002 in", square, pushed, 1, 3, 3},
      {"small inside big", Box(3, 3, 6, 6), square, 1, 1, 2},
      {"the same outline twice", square, square, 1, 3, 3},
      {"the same outline from another corner", square, rotated, 1, 3, 3},
      {"every point moved by less than 1.0", Box(0, 0, 10, 10),
       Box(0.6f, -0.9f, 10.6f, 9.1f), 1, 3, 3},
      {"3 points around report nothing", openAround, square, 0, 0, 0},
      {"3 points crossing report the crossing", crossingStroke, square, 1, 3, 3},
      {"3 points, the same twice", triangleOpen, triangleOpen, 1, 3, 3},
  };
  for (const OverlapCase& c : cases) {
    SCOPED_TRACE(c.what);
    // No row expects -1, so the first call has to write the code even when it finds no overlap.
    int16_t code = -1;
    EXPECT_EQ(TestOutlineOverlap(c.a.data(), static_cast<int>(c.a.size()), c.b.data(),
                                 static_cast<int>(c.b.size()), &code),
              c.result);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(TestOutlineOverlap(c.b.data(), static_cast<int>(c.b.size()), c.a.data(),
                                 static_cast<int>(c.a.size()), &code),
              c.result);
    EXPECT_EQ(code, c.swappedCode);
  }
}

TEST(OutlineOverlap, ShiftOfOneWholeUnitIsNotTheSameOutline) {
  // Corners 1.0 apart (not below) find no first pair; the squares then overlap by
  // their interiors, which the edge probes find.
  const Outline a = Box(0, 0, 10, 10), b = Box(1, 0, 11, 10);
  int16_t code = -1;
  EXPECT_EQ(TestOutlineOverlap(a.data(), 5, b.data(), 5, &code), 1);
  EXPECT_EQ(code, 3);
  // A thin sliver 0.05 deep reaches in less than the probes' 0.1: only the
  // quadrilateral midpoint test sees it.
  const Outline sliver = Box(9.95f, 2, 19.95f, 8);
  EXPECT_EQ(TestOutlineOverlap(a.data(), 5, sliver.data(), 5, &code), 1);
}

TEST(OutlineOverlap, DegenerateListsAreRefusedQuietly) {
  const Outline a = Box(0, 0, 10, 10);
  const Outline repeated{{5, 5}, {5, 5}, {5, 5}, {5, 5}, {5, 5}};
  int16_t code = -1;
  EXPECT_EQ(TestOutlineOverlap(a.data(), 5, nullptr, 5, &code), 0);
  // A refused list still sets the code to 0; it does not keep the -1 from above.
  EXPECT_EQ(code, 0);
  EXPECT_EQ(TestOutlineOverlap(a.data(), 5, a.data(), 0, &code), 0);
  EXPECT_EQ(TestOutlineOverlap(a.data(), 5, a.data(), -3, &code), 0);
  // Zero-length edges cross nothing, but the repeated point lies inside the square.
  EXPECT_EQ(TestOutlineOverlap(repeated.data(), 5, a.data(), 5, &code), 1);
  // Code 1 again means that the first outline lies inside the second.
  EXPECT_EQ(code, 1);
  // The same kind of list, 40 to the right of the square's edge at x = 10, shows that the answer
  // above came from the point's position.
  const Outline repeatedOutside{{50, 5}, {50, 5}, {50, 5}, {50, 5}, {50, 5}};
  EXPECT_EQ(TestOutlineOverlap(repeatedOutside.data(), 5, a.data(), 5, &code), 0);
}

struct SegmentCase {
  const char* what;
  FPoint p0, p1, q0, q1;
  int16_t code;
  FPoint contact;  // checked for codes 0 to 30
};

TEST(SegmentPair, FiguresAndTheirCodes) {
  // Codes 0 to 8 are single meeting points, 9 to 19 collinear segments running the same way, and
  // 23 to 27 collinear ones running opposite ways. For the same way, the contact is whichever
  // start comes later along P: with P from 0 to 150, a Q from -5 to 40 gives P's start at 0, and a
  // Q from 20 to 200 gives Q's start at 20. Among the negative codes, -1 is for parallel segments
  // and -2 for others that do not meet.
  const std::vector<SegmentCase> cases = {
      {"proper crossing", {0, 0}, {10, 0}, {5, -5}, {5, 5}, 0, {5, 0}},
      {"end of P on start of Q", {0, 0}, {10, 0}, {10, 0}, {10, 5}, 4, {10, 0}},
      {"start on start", {0, 0}, {10, 0}, {0, 0}, {3, 4}, 1, {0, 0}},
      {"start on end", {0, 0}, {10, 0}, {3, 4}, {0, 0}, 3, {0, 0}},
      {"end on end", {0, 0}, {10, 0}, {3, 4}, {10, 0}, 6, {10, 0}},
      {"start of P on Q", {5, 0}, {5, 5}, {0, 0}, {10, 0}, 2, {5, 0}},
      {"end of P on Q", {5, 5}, {5, 0}, {0, 0}, {10, 0}, 5, {5, 0}},
      {"start of Q on P", {0, 0}, {10, 0}, {5, 0}, {5, 5}, 7, {5, 0}},
      {"end of Q on P", {0, 0}, {10, 0}, {5, 5}, {5, 0}, 8, {5, 0}},
      {"parallel apart", {0, 0}, {10, 0}, {0, 2}, {10, 2}, -1, {}},
      {"range rejection, not parallel", {0, 0}, {10, 0}, {20, 5}, {30, 8}, -2, {}},
      {"one side of the other's line", {0, 0}, {10, 0}, {5, 1}, {6, 5}, -2, {}},
      {"step over Q within P", {0, 0}, {0, 150}, {0, 10}, {0, 40}, 12, {0, 10}},
      {"step starts inside Q", {0, 0}, {0, 150}, {0, -5}, {0, 40}, 10, {0, 0}},
      {"step starts on Q's start", {0, 0}, {0, 150}, {0, 0}, {0, 40}, 11, {0, 0}},
      {"step ends inside Q", {0, 0}, {0, 150}, {0, 20}, {0, 200}, 18, {0, 20}},
      {"step shares Q's end", {0, 0}, {0, 150}, {0, -5}, {0, 150}, 13, {0, 0}},
      {"equal segments", {0, 0}, {0, 150}, {0, 0}, {0, 150}, 14, {0, 0}},
      {"P within Q", {0, 20}, {0, 30}, {0, 10}, {0, 40}, 16, {0, 20}},
      {"end to end, same way", {0, 0}, {0, 10}, {0, 10}, {0, 20}, 19, {0, 10}},
      {"end to start, same way", {0, 10}, {0, 20}, {0, 0}, {0, 10}, 9, {0, 10}},
      {"equal segments the other way", {0, 0}, {10, 0}, {10, 0}, {0, 0}, 25, {0, 0}},
      {"the other way, P within Q", {3, 0}, {6, 0}, {10, 0}, {0, 0}, 27, {3, 0}},
      {"ranges 0.05 apart are classified", {0, 0}, {10, 0}, {20, 0}, {10.05f, 0}, 23, {20, 0}},
      {"ranges 0.2 apart are rejected", {0, 0}, {10, 0}, {20, 0}, {10.2f, 0}, -1, {}},
      {"0.2 apart, not parallel", {0, 0}, {10, 0}, {10.2f, -5}, {10.3f, 5}, -2, {}},
      {"Q too short for a line", {0, 0}, {10, 0}, {5, 0}, {5, 0.0005f}, -3, {}},
  };
  for (const SegmentCase& c : cases) {
    SCOPED_TRACE(c.what);
    // No row has a contact at this point, so it shows whether the call wrote one.
    const FPoint untouched{-777, -777};
    FPoint contact = untouched;
    EXPECT_EQ(ClassifySegmentPair(c.p0, c.p1, c.q0, c.q1, &contact), c.code);
    if (c.code >= 0) {
      EXPECT_NEAR(contact.x, c.contact.x, 1e-4);
      EXPECT_NEAR(contact.y, c.contact.y, 1e-4);
    } else {
      // Compared exactly, because a negative code must leave the caller's point as it was.
      EXPECT_EQ(contact, untouched);
    }
  }
}

}  // namespace
