// Random selection pushes and drops on beds of the published strip-packing layouts
// (shirts, trousers): wherever SlideGroupToContact or BringGroupIntoFabric reports 0,
// Clipper, an independent polygon library, finds no moved piece overlapping a piece
// left in place deeper than the overlap tolerance, and every moved point lies on the
// fabric.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "draw/ViewTransform.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markertools/BringIntoFabric.h"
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

// The published bed of the instance handed to `run` (a bed of our own in its place
// when the instance is not beside the repository).
template <typename Run>
void OnPublishedBed(const char* instance, Run run) {
  bool isPublished = false;
  const Layout layout = InstanceLayout(instance, &isPublished);
  if (!isPublished) std::printf("%s: no published instance beside the repository; a bed of our own\n", instance);
  ASSERT_GT(layout.pieces.size(), 20u);
  PublishedBed published = LayPublishedBed(layout);
  run(published);
}

// One to three different pieces of the bed.
std::set<size_t> PickPieces(std::mt19937& random, size_t pieces) {
  std::uniform_int_distribution<size_t> pick(0, pieces - 1);
  const int count = std::uniform_int_distribution<int>(1, 3)(random);
  std::set<size_t> chosen;
  while (int(chosen.size()) < count) chosen.insert(pick(random));
  return chosen;
}

void PushGroupsAtRandom(PublishedBed& published, uint32_t seed, int pushes) {
  const std::vector<Outline>& laid = published.laid;
  CMarkerLayer& layer = published.bed->Layer();
  const float length = layer.GetLength(), width = layer.GetWidth();

  std::mt19937 random(seed);
  std::uniform_real_distribution<float> angle(0, 2 * float(M_PI));
  const float noLines[3] = {-1, -1, -1};
  CViewTransform view;
  int accepted = 0;
  for (int n = 0; n < pushes; ++n) {
    const std::set<size_t> chosen = PickPieces(random, laid.size());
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
    SCOPED_TRACE(testing::Message() << "push " << n << " by " << d);
    ExpectPlacedFreely(laid, chosen, d, length, width);
  }
  EXPECT_GT(accepted, pushes / 4);
}

// Selections dropped by a random shift, into neighbours or over the fabric's edges,
// and brought back; each drop is undone before the next.
void DropGroupsAtRandom(PublishedBed& published, uint32_t seed, int drops) {
  const std::vector<Outline>& laid = published.laid;
  CMarkerLayer& layer = published.bed->Layer();
  const float length = layer.GetLength(), width = layer.GetWidth();

  std::mt19937 random(seed);
  std::uniform_real_distribution<float> shift(-6, 6);
  CViewTransform view;
  int accepted = 0;
  for (int n = 0; n < drops; ++n) {
    const std::set<size_t> chosen = PickPieces(random, laid.size());
    const FPoint drop{shift(random), shift(random)};
    CPlacedPieceList selection;
    for (size_t i : chosen) {
      const Outline dropped = Moved(laid[i], drop.x, drop.y);
      published.pieces[i]->SetOutline(int(dropped.size()), dropped.data());
      selection.Add(published.pieces[i]);
    }
    FPoint d{};
    const int16_t result = markertools::BringGroupIntoFabric(view, layer, 1, selection, &d, kNoLines, -1);
    for (size_t i : chosen) published.pieces[i]->SetOutline(int(laid[i].size()), laid[i].data());
    if (result != 0) continue;
    ++accepted;
    SCOPED_TRACE(testing::Message() << "drop " << n << " by " << drop << " back by " << d);
    ExpectPlacedFreely(laid, chosen, {drop.x + d.x, drop.y + d.y}, length, width);
  }
  EXPECT_GT(accepted, drops / 4);
}

TEST(GroupSlideProperty, ShirtsBed) {
  OnPublishedBed("shirts", [](PublishedBed& bed) { PushGroupsAtRandom(bed, 94, 300); });
}
TEST(GroupSlideProperty, TrousersBed) {
  OnPublishedBed("trousers", [](PublishedBed& bed) { PushGroupsAtRandom(bed, 7, 300); });
}
TEST(GroupDropProperty, ShirtsBed) {
  OnPublishedBed("shirts", [](PublishedBed& bed) { DropGroupsAtRandom(bed, 2, 200); });
}
TEST(GroupDropProperty, TrousersBed) {
  OnPublishedBed("trousers", [](PublishedBed& bed) { DropGroupsAtRandom(bed, 7, 200); });
}

}  // namespace
