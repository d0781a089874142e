// Random selection pushes on beds of the published strip-packing layouts (shirts,
// trousers): wherever SlideGroupToContact reports 0, Clipper, an independent polygon
// library, finds no moved piece overlapping a piece left in place deeper than the
// overlap tolerance, and every moved point lies on the fabric.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "draw/ViewTransform.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markertools/GroupSlides.h"
#include "nesting/CollisionTest.h"
#include "nesting/tests/EsicupLayout.h"

namespace {

// The moved selection checked: on the fabric and clear of the pieces left in place.
void ExpectPlacedFreely(const std::vector<Outline>& laid, const std::set<size_t>& chosen, FPoint d, float length,
                        float width) {
  for (size_t i : chosen) {
    const Outline moved = Moved(laid[i], d.x, d.y);
    for (const FPoint& p : moved) {
      EXPECT_GE(p.x, -0.011f);
      EXPECT_LE(p.x, length + 0.011f);
      EXPECT_GE(p.y, -0.011f);
      EXPECT_LE(p.y, width + 0.011f);
    }
    for (size_t k = 0; k < laid.size(); ++k)
      if (!chosen.count(k))
        EXPECT_FALSE(OverlapDeeperThan(moved, laid[k], nesting::kPieceOverlapTolerance))
            << "piece " << i << " into " << k;
  }
}

void PushGroupsAtRandom(const char* instance, uint32_t seed, int pushes) {
  const std::string path = std::string(VK_NESTING_DIR) + "/" + instance + "/" + instance + ".xml";
  if (!std::ifstream(path)) GTEST_SKIP() << "no instance at " << path;
  const Layout layout = ReadLayout(path);
  ASSERT_GT(layout.pieces.size(), 20u);
  PublishedBed published = LayPublishedBed(layout);
  const std::vector<Outline>& laid = published.laid;
  CMarkerLayer& layer = published.bed->Layer();
  const float length = layer.GetLength(), width = layer.GetWidth();

  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> pick(0, laid.size() - 1);
  std::uniform_int_distribution<int> size(1, 3);
  std::uniform_real_distribution<float> angle(0, 2 * float(M_PI));
  const float noLines[3] = {-1, -1, -1};
  CViewTransform view;
  int accepted = 0;
  for (int n = 0; n < pushes; ++n) {
    std::set<size_t> chosen;
    const int count = size(random);
    while (int(chosen.size()) < count) chosen.insert(pick(random));
    CPlacedPieceList selection;
    for (size_t i : chosen) selection.Add(published.pieces[i]);
    float box[4];
    BoxOf(laid[*chosen.begin()], box);
    const FPoint start{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    const float a = n % 3 == 0 ? float(M_PI / 2) * float(n / 3 % 4) : angle(random);
    const FPoint target{start.x + 5 * std::cos(a), start.y + 5 * std::sin(a)};
    FPoint d{};
    if (markertools::SlideGroupToContact(view, layer, 1, n % 2 ? 2 : 1, selection, start, target, &d, noLines, -1,
                                         false) != 0)
      continue;
    ++accepted;
    SCOPED_TRACE(testing::Message() << instance << " push " << n << " by " << d);
    ExpectPlacedFreely(laid, chosen, d, length, width);
  }
  EXPECT_GT(accepted, pushes / 4);
}

TEST(GroupSlideProperty, ShirtsBed) { PushGroupsAtRandom("shirts", 94, 300); }
TEST(GroupSlideProperty, TrousersBed) { PushGroupsAtRandom("trousers", 7, 300); }

}  // namespace
