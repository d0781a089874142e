// The stripe solver: the phase check, ties within a piece, links joining pieces, the
// bands' results, and a property test against a weighted union-find of its own over
// random styles.
#include "markersetup/StripeSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "marker/MarkerLayer.h"
#include "markersetup/MatchTable.h"
#include "markersetup/tests/PhaseUnion.h"

namespace {

// A layer whose grid has family 1 at 0 degrees and family 2 at 90.
std::unique_ptr<CMarkerLayer> GridLayer(std::vector<float> cells1, std::vector<float> cells2, float origin1 = 0,
                                        float origin2 = 0) {
  auto layer = std::make_unique<CMarkerLayer>();
  CPlacementRules& rules = layer->GetRules();
  rules.SetOrigins(1, origin1, 2, origin2);
  rules.SetRotations(1, 0.0f, 2, 90.0f);
  rules.SetSpacings(static_cast<int32_t>(cells1.size()), cells1.data());
  rules.SetSpacings2(static_cast<int32_t>(cells2.size()), cells2.data());
  return layer;
}

// One grid point handed to the solver as the matching pass hands it.
struct Point {
  float x, y;
  int16_t flags[2];
  int16_t groups[2];
  float offsets[2];
};

int Add(CStripeSolver& s, Point p, CMatchPoint* m) { return s.AddPoint(p.x, p.y, p.flags, p.groups, p.offsets, m); }

TEST(StripeSolver, ThePhaseCheckAllowsWholeRepeatsWithinTheTolerance) {
  auto layer = GridLayer({1.0f, 3.0f}, {});
  CStripeSolver s(1, 1, 1);
  const struct {
    float h;
    int result;
  } cases[] = {{8.03f, 0}, {3.97f, 0}, {-0.04f, 0}, {2.0f, 1}, {0.0f, 0}, {-4.06f, 1}, {12.049f, 0}};
  EXPECT_EQ(s.CheckPhase(1, 2.0f, 0, 0), 0);  // without a layer
  s.m_layer = layer.get();
  for (const auto& c : cases) {
    EXPECT_EQ(s.CheckPhase(1, c.h, 0, 0), c.result) << c.h;
    EXPECT_EQ(s.CheckPhase(1, 1.0f, c.h, 1.0f), c.result) << c.h;  // b + c - d
  }
  // Family 2 has no cells: every phase agrees.
  EXPECT_EQ(s.CheckPhase(2, 2.0f, 0, 0), 0);
}

TEST(StripeSolver, TwoTiesOfOnePieceMustAgreeAcrossTheirDistance) {
  auto layer = GridLayer({4.0f}, {}, 3.0f);  // an origin other than 0 changes no distance
  const struct {
    const char* what;
    float secondOffset;
    int result;
  } cases[] = {{"half a repeat apart", 1.0f + 2.5f + 2.0f, 1}, {"agreeing", 1.0f + 2.5f, 0},
               {"a whole repeat further", 1.0f + 2.5f + 4.0f, 0}};
  for (const auto& c : cases) {
    CStripeSolver s(1, 1, 1);
    s.m_layer = layer.get();
    CMatchPoint a, b;
    EXPECT_EQ(Add(s, {10, 1.0f, {1, 0}, {0, -1}, {1.0f, 0}}, &a), 0);
    EXPECT_EQ(Add(s, {12, 3.5f, {1, 0}, {0, -1}, {c.secondOffset, 0}}, &b), c.result) << c.what;
  }
}

TEST(StripeSolver, ALinkedPointTakesThePositionOfItsTiedPartner) {
  auto layer = GridLayer({4.0f}, {});
  CStripeSolver s(1, 1, 1);
  s.m_layer = layer.get();
  CMatchPoint main, p, q;
  p.m_linkGroup[0] = 5;
  q.m_linkGroup[0] = 5;
  // Piece A: its main point tied at 1.0, P 2.5 above it; piece B: Q, far away.
  s.Reset();
  ASSERT_EQ(Add(s, {0, 0, {1, 0}, {0, -1}, {1.0f, 0}}, &main), 0);
  Point extra{3, 2.5f, {1, 0}, {-1, -1}, {0, 0}};
  ASSERT_EQ(Add(s, extra, &p), 0);
  EXPECT_EQ(extra.flags[0], 1);  // the caller's copy; the solver consumed its own
  ASSERT_EQ(s.MergeBands(), 0);
  s.Reset();
  ASSERT_EQ(Add(s, {50, 31.0f, {1, 0}, {-1, -1}, {0, 0}}, &q), 0);
  ASSERT_EQ(s.MergeBands(), 0);
  ASSERT_EQ(s.GetBandCount(), 1);
  int16_t group;
  float atP, atQ;
  ASSERT_TRUE(s.GetGridResult(1, &p, &group, &atP));
  ASSERT_TRUE(s.GetGridResult(1, &q, &group, &atQ));
  EXPECT_EQ(group, 0);
  EXPECT_FLOAT_EQ(atP, 3.5f);
  EXPECT_FLOAT_EQ(atQ, atP);
  EXPECT_EQ(s.FindResult(2, &q, nullptr, nullptr), -1);
}

TEST(StripeSolver, PiecesLinkedOnlyToEachOtherFormOneUntiedBand) {
  auto layer = GridLayer({2.0f, 2.0f}, {});
  CStripeSolver s(1, 1, 1);
  s.m_layer = layer.get();
  CMatchPoint other, a, b;
  // A band of its own first, so that the linked one is second in the list.
  s.Reset();
  ASSERT_EQ(Add(s, {0, 0, {1, 0}, {0, -1}, {0.5f, 0}}, &other), 0);
  ASSERT_EQ(s.MergeBands(), 0);
  for (CMatchPoint* m : {&a, &b}) {
    s.Reset();
    ASSERT_EQ(Add(s, {1, 1, {1, 0}, {7, -1}, {0, 0}}, m), 0);
    ASSERT_EQ(s.MergeBands(), 0);
  }
  ASSERT_EQ(s.GetBandCount(), 2);
  EXPECT_EQ(s.GetBand(1)->m_tied, 0);
  int16_t ga, gb;
  float oa, ob;
  ASSERT_TRUE(s.GetGridResult(1, &a, &ga, &oa));
  ASSERT_TRUE(s.GetGridResult(1, &b, &gb, &ob));
  EXPECT_EQ(ga, 2);
  EXPECT_EQ(gb, 2);
  EXPECT_FLOAT_EQ(oa, ob);
}

TEST(StripeSolver, TheGridPointsGroupComesBeforeItsLinkGroup) {
  auto layer = GridLayer({3.0f}, {});  // no cells in family 2
  CStripeSolver s(1, 1, 1);
  s.m_layer = layer.get();
  CMatchPoint m;
  m.m_linkGroup[0] = 9;
  m.m_linkGroup[1] = 4;
  s.Reset();
  Point p{2, 2, {1, 1}, {3, -1}, {0, 0}};
  ASSERT_EQ(Add(s, p, &m), 0);
  ASSERT_EQ(s.MergeBands(), 0);
  CStripeBand* band;
  CStripeBandEntry* entry;
  ASSERT_GT(s.FindResult(1, &m, &band, &entry), 0);
  EXPECT_EQ(entry->m_group, 3);
  // Direction 2 is gathered without cells, through the link group.
  ASSERT_GT(s.FindResult(2, &m, &band, &entry), 0);
  EXPECT_EQ(entry->m_group, 4);
  // A point with no group at all in a direction is left out of it.
  CStripeSolver t(1, 1, 1);
  t.m_layer = layer.get();
  CMatchPoint none;
  Point q{2, 2, {1, 0}, {-1, -1}, {0, 0}};
  ASSERT_EQ(Add(t, q, &none), 0);
  ASSERT_EQ(t.MergeBands(), 0);
  EXPECT_EQ(t.GetBandCount(), 0);
}

// Links whose distances disagree around a loop, and a second shared group that
// disagrees: every shared group is checked, not only the first.
TEST(StripeSolver, DisagreeingLinksAreAConflictWhereverTheyAreShared) {
  auto layer = GridLayer({5.0f}, {});
  struct Case {
    const char* what;
    float thirdTop;  // where C's second point lies above its first
    int result;
  } cases[] = {{"a loop that agrees", 5.0f, 0}, {"a loop that disagrees", 2.5f, 1}};
  for (const Case& c : cases) {
    CStripeSolver s(1, 1, 1);
    s.m_layer = layer.get();
    CMatchPoint m[6];
    // A: groups 1 (at 0) and 3 (at 0.5); B: groups 1 (at 0) and 2 (at 0.5); C: groups
    // 2 and 3, which agree when they lie a whole number of repeats apart.
    const Point points[3][2] = {{{0, 0, {1, 0}, {1, -1}, {0, 0}}, {0, 0.5f, {1, 0}, {3, -1}, {0, 0}}},
                                {{9, 7, {1, 0}, {1, -1}, {0, 0}}, {9, 7.5f, {1, 0}, {2, -1}, {0, 0}}},
                                {{4, 2, {1, 0}, {2, -1}, {0, 0}}, {4, 2 + c.thirdTop, {1, 0}, {3, -1}, {0, 0}}}};
    int result = 0;
    for (int piece = 0; piece < 3 && result == 0; ++piece) {
      s.Reset();
      for (int k = 0; k < 2 && result == 0; ++k) result = Add(s, points[piece][k], &m[piece * 2 + k]);
      if (result == 0) result = s.MergeBands();
    }
    EXPECT_EQ(result, c.result) << c.what;
  }
}

// ---- property test

struct RandomPoint {
  int piece;
  float x, y;
  bool matched[2] = {false, false};
  bool tied[2] = {false, false};
  float tie[2] = {0, 0};
  CMatchPoint* match = nullptr;
};

TEST(StripeSolverProperty, AgreesWithAUnionFindOverRandomStyles) {
  std::mt19937 rng(20261229);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  auto chance = [&](double p) { return std::bernoulli_distribution(p)(rng); };
  int consistent = 0, conflicts = 0;
  for (int trial = 0; trial < 400; ++trial) {
    std::vector<float> cells[2];
    for (int d = 0; d < 2; ++d) {
      const int n = d == 0 || chance(0.5) ? 1 + static_cast<int>(rng() % 3) : 0;
      for (int i = 0; i < n; ++i) cells[d].push_back(std::round(uniform(0.5f, 3.0f) * 8) / 8);
    }
    const bool origins = chance(0.5);
    auto layer = GridLayer(cells[0], cells[1], origins ? uniform(0.5f, 4) : 0, origins ? uniform(0.5f, 4) : 0);
    float repeat[2] = {0, 0};
    for (int d = 0; d < 2; ++d)
      for (float c : cells[d]) repeat[d] += c;
    const int families = cells[1].empty() ? 1 : 2;

    // Pieces of 2 to 4 points, each hidden on the fabric at a base per direction.
    const int pieces = 2 + static_cast<int>(rng() % 7);
    std::vector<RandomPoint> points;
    std::vector<std::vector<int>> ofPiece(pieces);
    std::vector<std::array<float, 2>> base(pieces);
    CMatchTable table;
    for (int p = 0; p < pieces; ++p) {
      base[p] = {uniform(0, 20), uniform(0, 20)};
      const int n = 2 + static_cast<int>(rng() % 3);
      const float px = uniform(0, 80), py = uniform(0, 80);
      for (int k = 0; k < n; ++k) {
        RandomPoint rp{p, px + uniform(-10, 10), py + uniform(-10, 10)};
        auto m = std::make_unique<CMatchPoint>();
        m->m_pieceNumber = p + 1;
        m->m_index = k;
        rp.match = table.GetPointList(p + 1, 1)->Add(std::move(m));
        ofPiece[p].push_back(static_cast<int>(points.size()));
        points.push_back(rp);
      }
    }
    // Pieces linked in a tree at coincident points: the child is moved so that its
    // point lies on the parent's (and its hidden base follows in that direction).
    auto across = [](const RandomPoint& p, int d) { return d == 0 ? p.y : p.x; };
    std::vector<std::array<int, 3>> links;  // point a, point b, direction
    for (int child = 1; child < pieces; ++child) {
      const int parent = static_cast<int>(rng() % child);
      const int d = static_cast<int>(rng() % families);
      const int a = ofPiece[child][rng() % ofPiece[child].size()];
      const int b = ofPiece[parent][rng() % ofPiece[parent].size()];
      if (points[a].matched[d] || points[b].tied[d]) continue;
      const float dx = points[b].x - points[a].x, dy = points[b].y - points[a].y;
      for (int i : ofPiece[child]) points[i].x += dx, points[i].y += dy;
      base[child][d] = base[parent][d];
      points[a].matched[d] = points[b].matched[d] = true;
      links.push_back({a, b, d});
      table.AddLink(points[a].match, points[b].match, d == 0 ? 1 : 0, d == 1 ? 1 : 0);
    }
    // Ties on points not linked in that direction: at the hidden place, or anywhere.
    for (RandomPoint& rp : points)
      for (int d = 0; d < families; ++d) {
        if (rp.matched[d] || !chance(0.25)) continue;
        rp.matched[d] = rp.tied[d] = true;
        const float hidden = std::fmod(base[rp.piece][d] + across(rp, d), repeat[d]);
        rp.tie[d] = chance(0.6) ? hidden : uniform(0, repeat[d]);
      }
    table.ResetGroups();
    table.NumberGroups(0);

    // The expectation, direction by direction.
    std::vector<PhaseUnion> unions;
    for (int d = 0; d < 2; ++d) unions.emplace_back(static_cast<int>(points.size()), repeat[d] > 0 ? repeat[d] : 1.0f);
    for (int d = 0; d < families; ++d) {
      for (int p = 0; p < pieces; ++p) {
        int first = -1;
        for (int i : ofPiece[p]) {
          if (!points[i].matched[d]) continue;
          if (first < 0)
            first = i;
          else
            unions[d].Relate(first, i, double(across(points[i], d)) - across(points[first], d));
        }
      }
      for (const auto& l : links)
        if (l[2] == d) unions[d].Relate(l[0], l[1], 0.0);
      for (size_t i = 0; i < points.size(); ++i)
        if (points[i].tied[d]) unions[d].Tie(static_cast<int>(i), points[i].tie[d]);
    }
    const double worst = std::max(unions[0].WorstMismatch(), unions[1].WorstMismatch());
    if (worst > 0.005 && worst < 0.15) continue;  // too near the tolerance to judge
    const bool expectConflict = worst >= 0.15;

    for (int run = 0; run < 2; ++run) {
      std::vector<int> order(pieces);
      std::iota(order.begin(), order.end(), 0);
      std::shuffle(order.begin(), order.end(), rng);
      CStripeSolverSet set;
      CStripeSolver* s = set.GetSolver(1, 1, 1);
      EXPECT_EQ(set.GetSolver(1, 1, 1), s);
      s->m_layer = layer.get();
      int result = 0;
      for (int p : order) {
        s->Reset();
        for (int i : ofPiece[p]) {
          const RandomPoint& rp = points[i];
          Point g{rp.x, rp.y, {0, 0}, {-1, -1}, {0, 0}};
          for (int d = 0; d < 2; ++d) {
            if (!rp.matched[d]) continue;
            g.flags[d] = 1;
            g.groups[d] = rp.tied[d] ? 0 : -1;
            g.offsets[d] = rp.tied[d] ? rp.tie[d] : 0;
          }
          if ((result = Add(*s, g, rp.match)) != 0) break;
        }
        if (result != 0 || (result = s->MergeBands()) != 0) break;
      }
      ASSERT_EQ(result, expectConflict ? 1 : 0) << "trial " << trial << " worst " << worst;
      if (expectConflict) continue;
      for (int d = 0; d < families; ++d) {
        std::map<int, int> bandOfRoot;
        for (size_t i = 0; i < points.size(); ++i) {
          if (!points[i].matched[d]) continue;
          CStripeBand* band;
          CStripeBandEntry* entry;
          const int place = s->FindResult(d + 1, points[i].match, &band, &entry);
          ASSERT_GT(place, 0) << "trial " << trial;
          const int root = unions[d].Find(static_cast<int>(i));
          // One band for each union, and the other way round.
          auto [at, added] = bandOfRoot.emplace(root, place);
          EXPECT_EQ(at->second, place) << "trial " << trial;
          if (added)
            for (const auto& [r, pl] : bandOfRoot) EXPECT_TRUE(r == root || pl != place) << "trial " << trial;
          EXPECT_EQ(band->m_tied != 0, unions[d].Tied(static_cast<int>(i))) << "trial " << trial;
          if (band->m_tied != 0)
            EXPECT_LT(unions[d].Distance(entry->StripePosition() - unions[d].Position(static_cast<int>(i))),
                      kStripePhaseTolerance)
                << "trial " << trial;
        }
      }
    }
    ++(expectConflict ? conflicts : consistent);
  }
  // The random styles reach both outcomes.
  EXPECT_GT(consistent, 50);
  EXPECT_GT(conflicts, 50);
}

}  // namespace
