// The arrangement engine: where boxes go in strips and in page columns, the turn, the
// intervals and the fit tolerances, boxes that can never fit, and a property check
// over random box sets by an overlap test of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "layout/LayoutArranger.h"
#include "layout/LayoutSettings.h"

namespace {

struct Size {
  float w, h;
};

LayoutSettings Settings(uint8_t rotation, float gapX, float gapY) {
  LayoutSettings s;
  s.rotation = rotation;
  s.horizontalGap = gapX;
  s.verticalGap = gapY;
  return s;
}

// Boxes of the sizes with their lower-left corners somewhere off the sheet, ids 0, 1..
void AddSizes(CLayoutArranger& arranger, const std::vector<Size>& sizes) {
  for (size_t i = 0; i < sizes.size(); ++i) {
    const float x = 500.0f + 7.0f * static_cast<float>(i), y = -40.0f;
    arranger.AddBox(CBoundBox(x, y, x + sizes[i].w, y + sizes[i].h), static_cast<int32_t>(i));
  }
}

// id -> lower-left corner of its placed box.
std::map<int32_t, std::pair<float, float>> Corners(const CLayoutArranger& arranger) {
  std::map<int32_t, std::pair<float, float>> corners;
  for (int i = 0; i < arranger.GetResultCount(); ++i) {
    const CLayoutBox* item = arranger.GetResult(i);
    corners[item->id] = {item->box.xmin, item->box.ymin};
  }
  return corners;
}

TEST(LayoutArrangerTest, NothingToArrange) {
  CLayoutArranger arranger(Settings(0, 0, 0));
  arranger.SetSheet(CBoundBox(0, 0, 600, 160));
  EXPECT_FALSE(arranger.ArrangeStrips());
  EXPECT_FALSE(arranger.ArrangePages());
  EXPECT_EQ(arranger.GetResultCount(), 0);
  EXPECT_EQ(arranger.GetResult(0), nullptr);
  // A page length of nothing would never leave its first page.
  arranger.AddBox(CBoundBox(0, 0, 10, 10), 0);
  for (float length : {0.0f, -75.0f}) {
    arranger.SetPageLength(length);
    EXPECT_FALSE(arranger.ArrangePages()) << length;
    EXPECT_EQ(arranger.GetResultCount(), 0);
  }
}

struct PlacementCase {
  const char* name;
  bool pages;
  CBoundBox sheet;
  std::vector<Size> sizes;
  // Expected lower-left corners by id; an id absent is left unplaced.
  std::map<int32_t, std::pair<float, float>> corners;
  std::vector<int32_t> order;  // placement order when given
  float page = 0;              // the page length set, when above 0
};

TEST(LayoutArrangerTest, WhereBoxesGo) {
  const std::vector<PlacementCase> cases = {
      {"one box at the sheet's corner", false, CBoundBox(5, 2, 100, 50), {{10, 5}}, {{0, {5, 2}}}, {}},
      {"equal widths: the first added goes first", false, CBoundBox(0, 0, 600, 160), {{10, 5}, {10, 8}},
       {{0, {0, 0}}, {1, {0, 5}}}, {0, 1}},
      {"the widest opens the column, the next stacks on it", false, CBoundBox(0, 0, 600, 160),
       {{10, 50}, {30, 100}}, {{1, {0, 0}}, {0, {0, 100}}}, {1, 0}},
      {"what is left of a column takes the smaller boxes", false, CBoundBox(0, 0, 600, 10),
       {{20, 6}, {15, 5}, {4, 3}}, {{0, {0, 0}}, {2, {0, 6}}, {1, {20, 0}}}, {0, 2, 1}},
      {"strict width: 5.0 never goes into a space 5.0 wide", false, CBoundBox(0, 0, 600, 10),
       {{15, 4}, {10, 6}, {5.0f, 2}}, {{0, {0, 0}}, {1, {0, 4}}, {2, {15, 0}}}, {}},
      {"narrower than the space: beside the box", false, CBoundBox(0, 0, 600, 10),
       {{15, 4}, {10, 6}, {4.99f, 2}}, {{0, {0, 0}}, {1, {0, 4}}, {2, {10, 4}}}, {}},
      {"0.01 higher than the free part still goes in", false, CBoundBox(0, 0, 600, 10),
       {{20, 4}, {12, 6.009f}}, {{0, {0, 0}}, {1, {0, 4}}}, {}},
      {"more than 0.01 higher opens a column", false, CBoundBox(0, 0, 600, 10),
       {{20, 4}, {12, 6.02f}}, {{0, {0, 0}}, {1, {20, 0}}}, {}},
      {"higher than the sheet: left out, the rest placed", false, CBoundBox(0, 0, 600, 50),
       {{10, 60}, {20, 10}, {5, 50.5f}}, {{1, {0, 0}}}, {}},
      {"pages: narrow boxes, the first column ends at 75", true, CBoundBox(0, 0, 600, 160),
       {{50, 100}, {40, 100}}, {{0, {0, 0}}, {1, {75, 0}}}, {}},
      {"strips: the same boxes, the next column at 50", false, CBoundBox(0, 0, 600, 160),
       {{50, 100}, {40, 100}}, {{0, {0, 0}}, {1, {50, 0}}}, {}},
      {"strips on pages of 75: the column that would run over the page edge on the next page", false,
       CBoundBox(0, 0, 600, 160), {{50, 100}, {40, 100}}, {{0, {0, 0}}, {1, {75, 0}}}, {}, 75},
      {"strips on pages of 120: columns that fit before the edge stay, the next on the next page", false,
       CBoundBox(0, 0, 600, 160),
       {{50, 100}, {40, 100}, {35, 100}}, {{0, {0, 0}}, {1, {50, 0}}, {2, {120, 0}}}, {}, 120},
      {"strips on pages of 75: a box longer than a page is not moved", false, CBoundBox(0, 0, 600, 160),
       {{50, 100}, {90, 100}}, {{1, {0, 0}}, {0, {90, 0}}}, {}, 75},
      {"strips from x = 100 on pages of 120: the first column too", false, CBoundBox(100, 0, 600, 160),
       {{30, 100}}, {{0, {120, 0}}}, {}, 120},
      {"pages: a box 100 long, the column to 150, then page columns", true, CBoundBox(0, 0, 600, 160),
       {{100, 150}, {70, 150}, {70, 150}, {70, 150}},
       {{0, {0, 0}}, {1, {150, 0}}, {2, {225, 0}}, {3, {300, 0}}}, {}},
      {"pages: the pages of a long column above its box", true, CBoundBox(0, 0, 600, 160),
       {{100, 100}, {70, 50}, {70, 50}}, {{0, {0, 0}}, {1, {0, 100}}, {2, {75, 100}}}, {}},
      {"pages: higher than the sheet is left out", true, CBoundBox(0, 0, 600, 50),
       {{80, 60}, {20, 10}, {30, 51}}, {{1, {0, 0}}}, {}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    CLayoutArranger arranger(Settings(0, 0, 0));
    AddSizes(arranger, c.sizes);
    arranger.SetSheet(c.sheet);
    if (c.page > 0) arranger.SetPageLength(c.page);
    EXPECT_TRUE(c.pages ? arranger.ArrangePages() : arranger.ArrangeStrips());
    const auto got = Corners(arranger);
    ASSERT_EQ(got.size(), c.corners.size());
    for (const auto& [id, corner] : c.corners) {
      ASSERT_TRUE(got.count(id)) << id;
      EXPECT_NEAR(got.at(id).first, corner.first, 1e-4) << id;
      EXPECT_NEAR(got.at(id).second, corner.second, 1e-4) << id;
    }
    for (int i = 0; i < arranger.GetResultCount(); ++i) {
      const CLayoutBox* item = arranger.GetResult(i);
      EXPECT_NEAR(item->Width(), c.sizes[static_cast<size_t>(item->id)].w, 1e-4);
      EXPECT_NEAR(item->Height(), c.sizes[static_cast<size_t>(item->id)].h, 1e-4);
      if (!c.order.empty()) {
        EXPECT_EQ(item->id, c.order[static_cast<size_t>(i)]);
      }
    }
  }
}

TEST(LayoutArrangerTest, TurnAndIntervals) {
  // Turning lays the long side along x and is reported; without rotation nothing turns.
  for (uint8_t rotation : {0, 1}) {
    CLayoutArranger arranger(Settings(rotation, 0, 0));
    arranger.AddBox(CBoundBox(0, 0, 10, 30), 7);
    arranger.SetSheet(CBoundBox(0, 0, 600, 160));
    ASSERT_TRUE(arranger.ArrangeStrips());
    const CLayoutBox* item = arranger.GetResult(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->id, 7);
    EXPECT_EQ(item->turned, rotation);
    EXPECT_FLOAT_EQ(item->Width(), rotation != 0 ? 30 : 10);
    EXPECT_FLOAT_EQ(item->Height(), rotation != 0 ? 10 : 30);
  }
  // Intervals of 1: each box grows by 0.5 on every side, so two pieces side by side
  // are one interval apart.
  CLayoutArranger arranger(Settings(0, 1.0f, 1.0f));
  arranger.AddBox(CBoundBox(0, 0, 10, 5), 0);
  arranger.AddBox(CBoundBox(0, 0, 4, 4), 1);
  arranger.SetSheet(CBoundBox(0, 0, 600, 6));
  ASSERT_TRUE(arranger.ArrangeStrips());
  ASSERT_EQ(arranger.GetResultCount(), 2);
  const CLayoutBox* a = arranger.GetResult(0);
  const CLayoutBox* b = arranger.GetResult(1);
  EXPECT_FLOAT_EQ(a->Width(), 11);
  EXPECT_FLOAT_EQ(a->Height(), 6);
  EXPECT_FLOAT_EQ(a->box.xmin, 0);
  const float pieceRightOfA = a->box.xmax - 0.5f, pieceLeftOfB = b->box.xmin + 0.5f;
  EXPECT_FLOAT_EQ(pieceLeftOfB - pieceRightOfA, 1.0f);
}

TEST(LayoutArrangerTest, IntervalsThatLeaveNoBoxThatFitsPlaceNothingAndSaySo) {
  // A NaN interval gave boxes no width: the widest was never found and the strips
  // indexed the pending list at -1. An interval of 1e30 leaves every box higher than
  // the sheet. Either way nothing is placed and the arrangement says so.
  for (float gap : {std::nanf(""), 1e30f, std::numeric_limits<float>::infinity()}) {
    for (bool pages : {false, true}) {
      SCOPED_TRACE(std::to_string(gap) + (pages ? " pages" : " strips"));
      CLayoutArranger arranger(Settings(1, gap, gap));
      AddSizes(arranger, {{10, 5}, {20, 8}});
      arranger.SetSheet(CBoundBox(0, 0, 600, 160));
      EXPECT_FALSE(pages ? arranger.ArrangePages() : arranger.ArrangeStrips());
      EXPECT_EQ(arranger.GetResultCount(), 0);
    }
  }
}

// ---- property check

struct Quad {
  float x[4], y[4];
};

Quad QuadOf(const CBoundBox& b) { return {{b.xmin, b.xmax, b.xmax, b.xmin}, {b.ymin, b.ymin, b.ymax, b.ymax}}; }

// Separating axes over both polygons' edges: true when their insides overlap by more
// than `slack`.
bool Overlap(const Quad& p, const Quad& q, float slack) {
  for (const Quad* poly : {&p, &q}) {
    for (int e = 0; e < 4; ++e) {
      const int f = (e + 1) % 4;
      const double nx = -(poly->y[f] - poly->y[e]), ny = poly->x[f] - poly->x[e];
      const double len = std::hypot(nx, ny);
      if (len == 0) continue;
      double pmin = 1e30, pmax = -1e30, qmin = 1e30, qmax = -1e30;
      for (int k = 0; k < 4; ++k) {
        const double a = (p.x[k] * nx + p.y[k] * ny) / len, b = (q.x[k] * nx + q.y[k] * ny) / len;
        pmin = std::min(pmin, a), pmax = std::max(pmax, a);
        qmin = std::min(qmin, b), qmax = std::max(qmax, b);
      }
      if (pmax <= qmin + slack || qmax <= pmin + slack) return false;
    }
  }
  return true;
}

TEST(LayoutArrangerTest, RandomSetsNeverOverlapAndStayOnTheSheet) {
  std::mt19937 random(20261219);
  std::uniform_real_distribution<float> side(0.5f, 90.0f), gap(0.0f, 2.0f), sheetWidth(40.0f, 170.0f);
  std::uniform_int_distribution<int> count(1, 40), coin(0, 1);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    const LayoutSettings settings = Settings(static_cast<uint8_t>(coin(random)), gap(random), gap(random));
    const bool pages = coin(random) != 0;
    const float width = sheetWidth(random);
    CLayoutArranger arranger(settings);
    std::vector<CBoundBox> pieces;
    const int n = count(random);
    for (int i = 0; i < n; ++i) {
      const float w = side(random), h = side(random);
      pieces.emplace_back(-20.0f, 10.0f, -20.0f + w, 10.0f + h);
      arranger.AddBox(pieces.back(), i);
    }
    arranger.SetSheet(CBoundBox(0, 0, 600, width));
    arranger.SetPageLength(75.0f);
    const bool arranged = pages ? arranger.ArrangePages() : arranger.ArrangeStrips();
    ASSERT_EQ(arranged, arranger.GetResultCount() > 0);  // false only when nothing fits

    // The piece each result holds: its own box, turned as reported, centred in the
    // result's box.
    std::vector<Quad> placed, grown;
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int i = 0; i < arranger.GetResultCount(); ++i) {
      const CLayoutBox* item = arranger.GetResult(i);
      ASSERT_GE(item->id, 0);
      ASSERT_LT(item->id, n);
      ASSERT_FALSE(seen[static_cast<size_t>(item->id)]) << "placed twice";
      seen[static_cast<size_t>(item->id)] = true;
      const CBoundBox& piece = pieces[static_cast<size_t>(item->id)];
      float w = piece.GetWidth(), h = piece.GetHeight();
      if (item->turned != 0) std::swap(w, h);
      const float cx = (item->box.xmin + item->box.xmax) / 2, cy = (item->box.ymin + item->box.ymax) / 2;
      const CBoundBox at(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
      EXPECT_GE(at.ymin, -0.01f);
      EXPECT_LE(at.ymax, width + 0.01f);
      EXPECT_GE(at.xmin, -0.01f);
      // The grown boxes keep the intervals: they do not overlap either.
      for (size_t k = 0; k < placed.size(); ++k) {
        ASSERT_FALSE(Overlap(QuadOf(at), placed[k], 1e-3f)) << "result " << i << " meets an earlier one";
        ASSERT_FALSE(Overlap(QuadOf(item->box), grown[k], 1e-3f)) << "result " << i << " too near an earlier one";
      }
      placed.push_back(QuadOf(at));
      grown.push_back(QuadOf(item->box));
    }
    // Left out only what is higher than the sheet once laid long side along x.
    for (int i = 0; i < n; ++i) {
      const CBoundBox& piece = pieces[static_cast<size_t>(i)];
      float w = piece.GetWidth() + settings.horizontalGap, h = piece.GetHeight() + settings.verticalGap;
      if (settings.rotation != 0 && w < h) std::swap(w, h);
      const bool fits = h <= width + 0.01f;
      EXPECT_EQ(seen[static_cast<size_t>(i)], fits) << "piece " << i << " " << w << " x " << h;
    }
  }
}

}  // namespace
