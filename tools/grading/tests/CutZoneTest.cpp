// Cut zones: cut lines clipped to a layer's box, oriented, with their cut points in
// order along the clipped line; which lines a layer collects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/grading/GradingTool.h"
#include "tools/grading/tests/GradingScene.h"

namespace {

// Checks how a cut line becomes a zone for a layer, first through ClipCutZone alone and then
// through collection over a real pattern. The table test builds each zone by hand, clips it in
// place against one fixed box and compares a one-line text of the result. The fixture test adds
// lines to the pattern instead, so that CGradingTool has to find, clip and count them per layer.
struct Cut {
  float x, y;
  int32_t column;
};

CutZone Zone(int16_t kind, std::vector<FPoint> points, std::vector<Cut> cuts) {
  CutZone z;
  z.kind = kind;
  z.pointCount = static_cast<int16_t>(points.size());
  for (size_t k = 0; k < points.size(); ++k) z.points[k] = points[k];
  z.cutCount = static_cast<int16_t>(cuts.size());
  for (size_t k = 0; k < cuts.size(); ++k) {
    z.positions[k] = {cuts[k].x, cuts[k].y};
    z.columns[k] = cuts[k].column;
  }
  return z;
}

// Prints with %g, so whole coordinates come out without decimals and the expected strings can be
// compared exactly. Each cut point carries its column as D<n>, which shows whether an amount
// stayed with its point when the order changed.
std::string Text(const CutZone& z) {
  std::string out = "kind " + std::to_string(z.kind) + ":";
  char one[64];
  for (int k = 0; k < z.pointCount; ++k) {
    std::snprintf(one, sizeof one, " (%g,%g)", z.points[k].x, z.points[k].y);
    out += one;
  }
  out += " cuts";
  for (int k = 0; k < z.cutCount; ++k) {
    std::snprintf(one, sizeof one, " D%d@(%g,%g)", z.columns[k], z.positions[k].x, z.positions[k].y);
    out += one;
  }
  return out;
}

const float kBox[4] = {0, 0, 10, 10};

TEST(CutZones, LinesAreClippedToTheBandWithTheirCutPointsInOrder) {
  struct Row {
    const char* what;
    CutZone zone;
    const char* expected;
  };
  const Row rows[] = {
      {"upwards, crossing the box", Zone(0, {{5, -5}, {5, 15}}, {{5, -5, 1}, {5, 15, 2}}),
       "kind 0: (5,0) (5,10) cuts D1@(5,0) D2@(5,10)"},
      {"drawn downwards: oriented, the end amounts swapped",
       Zone(0, {{5, 15}, {5, -5}}, {{5, 15, 1}, {5, -5, 2}}), "kind 0: (5,0) (5,10) cuts D2@(5,0) D1@(5,10)"},
      {"starting and ending inside: extended to the edges", Zone(0, {{5, 2}, {6, 4}, {6, 8}}, {{5, 2, 1}, {6, 8, 2}}),
       "kind 0: (4,0) (6,4) (6,10) cuts D1@(4,0) D2@(6,10)"},
      {"a cut point inside stays between the ends", Zone(0, {{5, -5}, {5, 15}}, {{5, -5, 1}, {5, 15, 2}, {5, 5, 3}}),
       "kind 0: (5,0) (5,10) cuts D1@(5,0) D3@(5,5) D2@(5,10)"},
      {"cut points beyond the edges give their amounts to the crossings",
       Zone(0, {{5, -10}, {5, 20}}, {{5, -10, 1}, {5, 20, 2}, {5, -2, 3}, {5, 12, 4}, {5, 6, 5}}),
       "kind 0: (5,0) (5,10) cuts D3@(5,0) D5@(5,6) D4@(5,10)"},
      {"vertical kind runs along x", Zone(1, {{15, 5}, {-5, 5}}, {{15, 5, 1}, {-5, 5, 2}}),
       "kind 1: (0,5) (10,5) cuts D2@(0,5) D1@(10,5)"},
      {"not reaching the band", Zone(0, {{5, 12}, {5, 20}}, {{5, 12, 1}, {5, 20, 2}}), nullptr},
      {"along the edge: no crossing", Zone(0, {{0, 0}, {5, 0}}, {{0, 0, 1}, {5, 0, 2}}), nullptr},
      {"oblique: oriented, not clipped, two amounts",
       Zone(2, {{8, 20}, {2, -20}}, {{8, 20, 1}, {2, -20, 2}, {5, 0, 3}}), "kind 2: (2,-20) (8,20) cuts D3@(2,-20) D1@(8,20)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Clipping rewrites the zone it is given and the rows are const, so each row works on a copy.
    CutZone zone = row.zone;
    CGradingTool::ClipCutZone(kBox, zone);
    // A null expectation stands for a line with no usable crossing, which ClipCutZone reports by
    // setting kind to -1.
    if (row.expected == nullptr) {
      EXPECT_EQ(zone.kind, -1) << Text(zone);
    }
    else EXPECT_EQ(Text(zone), row.expected);
  }
}

class CutZoneCollectTest : public GradingScene {
 protected:
  // The chain is flat x, y pairs, so its point count is half its size; it needs at least one whole
  // pair. The cut points go on the first and last pair and carry no amounts, as collecting is
  // tested here by position only.
  int32_t CutLine(int16_t kind, std::vector<float> chain) {
    CSpecialElementEdit& edit = data.GetSpecialElementEdit();
    const int32_t number = edit.AddSpecialElement(kind, chain.data(), static_cast<int16_t>(chain.size() / 2));
    char name[80] = "1";
    edit.AddCutPoint(number, chain[0], chain[1], 0, nullptr, name);
    edit.AddCutPoint(number, chain[chain.size() - 2], chain.back(), 0, nullptr, name);
    return number;
  }
};

TEST_F(CutZoneCollectTest, ALayerCollectsTheLinesThatReachIntoItsBox) {
  CutLine(0, {5, -5, 5, 15});     // across the square
  CutLine(0, {20, -5, 20, 15});   // wholly outside
  // Runs along x + y = 1, so it enters the box only between (0,1) and (1,0), while both its ends
  // lie outside.
  CutLine(2, {-1, 2, 2, -1});     // across a corner only
  CIntArray layers;
  layers.Add(1);
  layers.Add(7);  // no layer piece of the current piece
  CGradingTool tool(&host);
  tool.CollectCutZones(Controller(), layers);
  // Zones are counted per layer: two for layer 1 and none for layer 7, which still keeps its own
  // empty entry at index 1.
  ASSERT_EQ(tool.GetCutZoneCount(), 2);
  ASSERT_NE(tool.GetLayerZones(0), nullptr);
  EXPECT_EQ(tool.GetLayerZones(0)->count, 2);
  EXPECT_EQ(tool.GetLayerZones(1)->count, 0);
  // The first line added is the first zone, and its ends at y -5 and 15 are clipped to 0 and 10.
  EXPECT_EQ(tool.GetCutZone(0)->points[0].y, 0);
  EXPECT_EQ(tool.GetCutZone(0)->points[1].y, 10);

  // In window mode every layer takes the window's lines, whatever its own box.
  const float window[4] = {15, 0, 25, 10};
  // Only the line at x = 20 lies in this window. Both layers take it, so the total is 1 + 1 = 2,
  // and the zones of the earlier call are replaced, not added to.
  tool.CollectCutZonesInWindow(Controller(), layers, window);
  ASSERT_EQ(tool.GetCutZoneCount(), 2);
  EXPECT_EQ(tool.GetLayerZones(0)->count, 1);
  EXPECT_EQ(tool.GetLayerZones(1)->count, 1);
  tool.FreeCutZones();
  EXPECT_EQ(tool.GetCutZoneCount(), 0);
  EXPECT_EQ(tool.GetLayerZones(0), nullptr);
}

}  // namespace
