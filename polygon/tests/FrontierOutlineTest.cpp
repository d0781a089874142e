// The outline frontier: its fabric walk, the contacts of its piece step, and, against
// shapely, that no piece of a random bed reaches into the free fabric it encloses.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "polygon/FrontierOutline.h"
#include "polygon/tests/FrontierTestKit.h"

namespace {

using Outline = std::vector<FPoint>;

// A closed counter-clockwise rectangle.
Outline Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}; }

class BedFixture : public ::testing::Test {
 protected:
  BedFixture() { Reset(); }
  // An empty bed of width 150.
  void Reset() {
    m_file.CreateLayers(1, 150, 1000);
    m_layer = m_file.GetLayer(0);
    m_outlines.clear();
  }
  CPlacedPiece* Add(Outline outline) {
    CPlacedPiece* p = AddBedPiece(*m_layer, outline, ++m_serial);
    m_outlines.push_back(std::move(outline));
    return p;
  }
  int16_t Step(float gap, FrontierTraceState* state, std::vector<FPoint>* out) {
    return TraceFrontierStep(*m_layer, 1, nullptr, gap, state, out);
  }
  // The state of a trace standing at vertex `index` of piece `piece`, arrived from `from`.
  FrontierTraceState At(int piece, int index, FPoint from) const {
    FrontierTraceState s;
    s.piece = piece;
    s.index = index;
    s.entry = m_outlines[size_t(piece)][size_t(index)];
    s.previous = from;
    return s;
  }

  CMarkerFile m_file;
  CMarkerLayer* m_layer = nullptr;
  int32_t m_serial = 0;
  std::vector<Outline> m_outlines;
};


TEST_F(BedFixture, EmptyBedWalksTheThreeFabricEdges) {
  std::vector<FPoint> r;
  EXPECT_EQ(BuildOutlineFrontier(*m_layer, 1, nullptr, 0.3f, &r), 0);
  ExpectPoints(r, {{10000, 0}, {0, 0}, {0, 150}, {10000, 150}, {10000, 0}}, 1e-4f);
}

TEST_F(BedFixture, FabricWalkAsksForAKnownEdge) {
  for (int edge : {-1, 3}) {
    FrontierTraceState s;
    s.index = edge;
    std::vector<FPoint> out{{1, 1}};
    EXPECT_EQ(Step(0.3f, &s, &out), -1);
    EXPECT_TRUE(out.empty());
  }
}

TEST_F(BedFixture, BottomVertexMustLieStrictlyWithinTheGap) {
  struct Row {
    float lowest;
    bool contact;
  };
  for (const Row& row : {Row{0.3f, false}, Row{0.29f, true}, Row{0.0f, true}}) {
    SCOPED_TRACE(row.lowest);
    Reset();
    Add({{50, row.lowest}, {60, 5}, {55, 10}, {45, 5}, {50, row.lowest}});
    FrontierTraceState s;
    std::vector<FPoint> out;
    EXPECT_EQ(Step(0.3f, &s, &out), row.contact ? 0 : 1);
    if (row.contact) {
      // The foot is output; the vertex itself becomes the entry.
      ExpectPoints(out, {{50, 0}}, 1e-4f);
      EXPECT_EQ(s.piece, 0);
      EXPECT_EQ(s.index, 0);
      EXPECT_EQ(s.entry, (FPoint{50, row.lowest}));
      EXPECT_EQ(s.previous, (FPoint{10000, 0}));
    }
  }
}

TEST_F(BedFixture, LeftEdgeTouchingAndCrossingVertices) {
  struct Row {
    float x;
    FPoint entry;
    FPoint contact;
  };
  // A vertex 0.005 out still touches (its foot is the contact); 0.02 out the piece
  // crosses the edge, entered where its edge from that vertex crosses.
  static const Row rows[] = {{-0.005f, {-0.005f, 50}, {0, 50}}, {-0.02f, {0, 50.33333f}, {0, 50.33333f}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.x);
    Reset();
    Add({{row.x, 50}, {0.02f - row.x, 51}, {10, 55}, {5, 60}, {row.x, 50}});
    FrontierTraceState s;
    s.index = 1;
    s.entry = {0, 0};
    std::vector<FPoint> out;
    EXPECT_EQ(Step(0.3f, &s, &out), 0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0].x, row.contact.x, 1e-4);
    EXPECT_NEAR(out[0].y, row.contact.y, 1e-3);
    EXPECT_NEAR(s.entry.x, row.entry.x, 1e-4);
    EXPECT_NEAR(s.entry.y, row.entry.y, 1e-3);
    EXPECT_EQ(s.previous, (FPoint{0, 0}));  // the left edge's back corner
  }
}

TEST_F(BedFixture, EqualKeysTakeTheFirstScanned) {
  // Two pieces with a vertex above the same foot on the bottom edge.
  Add({{40, 0.1f}, {45, 5}, {40, 8}, {38, 5}, {40, 0.1f}});
  Add({{40, 0.2f}, {42, 3}, {41, 6}, {39, 3}, {40, 0.2f}});
  FrontierTraceState s;
  std::vector<FPoint> out;
  EXPECT_EQ(Step(0.3f, &s, &out), 0);
  EXPECT_EQ(s.piece, 0);
}

// O is the square 20..30; the neighbours lie right of it.
TEST_F(BedFixture, NeighbourVertexExactlyAtTheGapIsAContact) {
  Add(Rect(20, 20, 30, 30));
  Add(Rect(30.5f, 20, 40, 28));
  for (float gap : {0.5f, 0.49f}) {
    SCOPED_TRACE(gap);
    FrontierTraceState s = At(0, 0, {10, 20});
    std::vector<FPoint> out;
    if (gap == 0.5f) {
      EXPECT_EQ(Step(gap, &s, &out), 0);
      ExpectPoints(out, {{30, 20}, {30.5f, 20}}, 1e-4f);
      EXPECT_EQ(s.piece, 1);
      EXPECT_EQ(s.entry, (FPoint{30.5f, 20}));
      EXPECT_EQ(s.index, 0);
    } else {
      // Nothing within the gap, no fabric edge in reach.
      EXPECT_EQ(Step(gap, &s, &out), 2);
      EXPECT_TRUE(out.empty());
      EXPECT_EQ(s.piece, 0);
    }
  }
}

TEST_F(BedFixture, TwoNeighboursAtOneVertexTheLargerTurnWins) {
  // Level with O's corner (a quarter turn to O's next edge) and below it (more).
  const Outline level = Rect(30.3f, 20, 40, 28);
  const Outline below = Rect(30.2f, 10, 40, 19.8f);
  for (bool belowFirst : {false, true}) {
    SCOPED_TRACE(belowFirst);
    Reset();
    Add(Rect(20, 20, 30, 30));
    Add(belowFirst ? below : level);
    Add(belowFirst ? level : below);
    FrontierTraceState s = At(0, 0, {10, 20});
    std::vector<FPoint> out;
    EXPECT_EQ(Step(0.5f, &s, &out), 0);
    EXPECT_EQ(s.piece, belowFirst ? 1 : 2);
    EXPECT_EQ(s.entry, (FPoint{30.2f, 19.8f}));
  }
}

TEST_F(BedFixture, NeighbourVertexOnTheEdgeExitsAtTheEdgeStart) {
  struct Row {
    float x;      // of the neighbour's vertex beside O's right edge
    FPoint exit;  // the next previous point
  };
  // Within 0.005 the vertex counts as on the edge: the trace leaves from the edge's
  // start; farther off from the foot.
  static const Row rows[] = {{30.003f, {30, 20}}, {30.2f, {30, 25}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.x);
    Reset();
    Add(Rect(20, 20, 30, 30));
    Add({{row.x, 25}, {35, 22}, {40, 25}, {35, 28}, {row.x, 25}});
    FrontierTraceState s = At(0, 0, {10, 20});
    std::vector<FPoint> out;
    EXPECT_EQ(Step(0.5f, &s, &out), 0);
    ExpectPoints(out, {{30, 20}, {row.x, 25}}, 1e-4f);
    EXPECT_EQ(s.piece, 1);
    EXPECT_EQ(s.index, 0);
    EXPECT_NEAR(s.previous.x, row.exit.x, 1e-4);
    EXPECT_NEAR(s.previous.y, row.exit.y, 1e-4);
  }
}

TEST_F(BedFixture, ShortBridgesNeedNoTest) {
  struct Row {
    FPoint corner;  // the neighbour's lower left corner, inside O's corner (30, 20)
    FPoint entry;
  };
  // 0.057 from O's corner the bridge is taken although its midpoint lies inside O;
  // 0.21 away it is refused there and the trace enters the neighbour's edge instead.
  static const Row rows[] = {{{29.96f, 20.04f}, {29.96f, 20.04f}}, {{29.85f, 20.15f}, {30, 20.15f}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.corner.x);
    Reset();
    Add(Rect(20, 20, 30, 30));
    Add(Rect(row.corner.x, row.corner.y, 40, 28));
    FrontierTraceState s = At(0, 0, {10, 20});
    std::vector<FPoint> out;
    EXPECT_EQ(Step(0.5f, &s, &out), 0);
    EXPECT_EQ(s.piece, 1);
    EXPECT_NEAR(s.entry.x, row.entry.x, 1e-4);
    EXPECT_NEAR(s.entry.y, row.entry.y, 1e-4);
  }
}

TEST_F(BedFixture, TouchExitWinsATieOfAngles) {
  // O stands on the bottom edge, entered at its lower right corner; a neighbour's
  // vertex lies 0.2 left of its lower left corner. Level with the edge the bridge
  // turns as far as the fabric exit there, and the exit wins: the trace goes down to
  // the fabric and along it to the neighbour.
  for (float rise : {0.0f, 0.1f}) {
    SCOPED_TRACE(rise);
    Reset();
    Add(Rect(20, 0, 30, 10));
    Add({{10, 0}, {19.8f, rise}, {15, 5}, {10, 0}});
    FrontierTraceState s = At(0, 1, {10000, 0});
    std::vector<FPoint> out;
    EXPECT_EQ(Step(0.3f, &s, &out), 0);
    EXPECT_EQ(s.piece, 1);
    EXPECT_EQ(s.index, 1);
    EXPECT_EQ(s.entry, (FPoint{19.8f, rise}));
    if (rise == 0) {
      // Round O to its lower left corner, down to the edge, and along it.
      ExpectPoints(out, {{30, 0}, {30, 10}, {20, 10}, {20, 0}, {20, 0}, {19.8f, 0}}, 1e-4f);
      EXPECT_EQ(s.previous, (FPoint{10000, 0}));
    } else {
      // Beside O's left edge now, the vertex is reached from its foot on that edge,
      // before the corner.
      ExpectPoints(out, {{30, 10}, {20, 10}, {19.8f, rise}}, 1e-4f);
      EXPECT_EQ(s.previous, (FPoint{20, rise}));
    }
  }
}

TEST_F(BedFixture, SinglePieceOnTheBottomEdge) {
  Add(Rect(0, 0, 20, 40));
  std::vector<FPoint> r;
  EXPECT_EQ(BuildOutlineFrontier(*m_layer, 1, nullptr, 0.3f, &r), 0);
  ExpectPoints(r, {{10000, 0}, {20, 0}, {20, 40}, {0, 40}, {0, 150}, {10000, 150}, {10000, 0}}, 1e-4f);
  // Left out, the piece is not there.
  CPlacedPieceList skip;
  skip.Add(m_layer->GetPieces().GetAt(0));
  EXPECT_EQ(BuildOutlineFrontier(*m_layer, 1, &skip, 0.3f, &r), 0);
  ExpectPoints(r, {{10000, 0}, {0, 0}, {0, 150}, {10000, 150}, {10000, 0}}, 1e-4f);
}

// The cell x0..x1, y0..y1 filled by a rectangle, or by one with its corners cut by
// up to a third of its sides, counter-clockwise.
Outline RandomCell(std::mt19937& rng, float x0, float y0, float x1, float y1) {
  std::uniform_real_distribution<float> u(0, 1);
  if (u(rng) < 0.4f) return Rect(x0, y0, x1, y1);
  const float cx = (x1 - x0) / 3, cy = (y1 - y0) / 3;
  auto cut = [&](float side) { return side * (0.05f + 0.95f * u(rng)); };
  Outline o = {{x0 + cut(cx), y0}, {x1 - cut(cx), y0}, {x1, y0 + cut(cy)}, {x1, y1 - cut(cy)},
               {x1 - cut(cx), y1}, {x0 + cut(cx), y1}, {x0, y1 - cut(cy)}, {x0, y0 + cut(cy)}};
  o.push_back(o[0]);
  return o;
}


TEST_F(BedFixture, NoPieceReachesIntoTheFreeFabric) {
  if (!HaveShapely()) GTEST_SKIP() << "python3-shapely is not installed";
  std::string cases;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    Reset();
    std::mt19937 rng(seed);
    // A bed laid from the start: columns of cells across the width, 0.1 apart, the
    // first at x = 0, so that every piece is within the gap of another or of an edge.
    std::uniform_real_distribution<float> width(4, 25), height(5, 40), shrink(0, 1);
    std::uniform_int_distribution<int> columns(1, 5);
    float x = 0;
    for (int c = columns(rng); c > 0; --c) {
      const float w = width(rng);
      float y = 0;
      while (y < 150) {
        const float top = std::min(150.0f, y + height(rng));
        // A narrower piece now and then leaves a pocket behind the next column.
        const float right = x + w * (shrink(rng) < 0.3f ? 0.5f : 1.0f);
        Add(RandomCell(rng, x, y, right, top));
        y = top + 0.1f;
      }
      x += w + 0.1f;
    }
    std::vector<FPoint> r;
    EXPECT_EQ(BuildOutlineFrontier(*m_layer, 1, nullptr, 0.3f, &r), 0) << "seed " << seed;
    cases += "case seed" + std::to_string(seed) + " 0.3\n";
    for (const Outline& o : m_outlines) cases += CaseLine("piece", o);
    cases += CaseLine("frontier", r);
  }
  CheckWithShapely(cases, "outline_frontier_cases.txt");
}

}  // namespace
