// Random pushes on beds of the published strip-packing layouts (shirts, trousers): every
// slid position passes the collision test, and Clipper, an independent polygon library,
// finds no overlap of it with a neighbour deeper than the overlap tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "draw/ViewTransform.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "nesting/CollisionTest.h"
#include "nesting/SlideToContact.h"
#include "nesting/tests/EsicupLayout.h"

using namespace nesting;

namespace {

// Each push slides a copy of one randomly picked piece from its laid place and checks where it
// stops, so no push builds on the result of an earlier one. The fixed seed lets a failing push be
// repeated.
void PushAtRandom(const char* instance, uint32_t seed, int pushes) {
  bool isPublished = false;
  const Layout layout = InstanceLayout(instance, &isPublished);
  if (!isPublished) std::printf("%s: no published instance beside the repository; a bed of our own\n", instance);
  ASSERT_GT(layout.pieces.size(), 20u);
  ASSERT_GT(layout.width, 0);

  PublishedBed published = LayPublishedBed(layout);
  TestBed& bed = *published.bed;
  const std::vector<Outline>& laid = published.laid;
  const std::vector<CPlacedPiece*>& pieces = published.pieces;
  const Outline fabric = bed.Fabric();
  ASSERT_GT(laid.size(), layout.pieces.size() / 2);

  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> pick(0, laid.size() - 1);
  std::uniform_real_distribution<float> angle(0, 2 * float(M_PI));
  CViewTransform view;
  CPlacedPieceList onFabric;
  GetPiecesOnFabric(bed.Layer(), 1, &onFabric);
  int moved = 0;
  for (int n = 0; n < pushes; ++n) {
    const size_t i = pick(random);
    CPlacedPiece* piece = pieces[i];
    Outline outline = laid[i];
    float box[4];
    BoxOf(outline, box);
    const FPoint start{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    // Axis pushes as the arrow keys give them, and pushes in any direction.
    const float a = n % 3 == 0 ? float(M_PI / 2) * float(n / 3 % 4) : angle(random);
    // The target gives the direction, not the distance: the slide runs on to the first contact. At
    // n = 3 the angle is 90 degrees, so the target lies 5 further in y than the box centre.
    const FPoint target{start.x + 5 * std::cos(a), start.y + 5 * std::sin(a)};
    // The piece still lies on the bed at its old place, so it is excluded; otherwise a short slide
    // would collide with the piece itself.
    CPlacedPieceList self;
    self.Add(piece);
    const int steps = n % 2 ? 2 : 1;
    const int16_t result = SlidePieceToContact(view, bed.Layer(), 1, steps, outline.data(), int(outline.size()),
                                               box, fabric.data(), int(fabric.size()), start, target, &self,
                                               nullptr, false);
    // A push that could not move leaves no new position to check; the count at the end keeps the
    // test from passing when too many are skipped.
    if (result != kSlideMoved) continue;
    ++moved;
    SCOPED_TRACE(testing::Message() << instance << " push " << n << " of piece " << i << " at angle " << a);
    // The slide moves outline and box together, so both describe the new position here.
    EXPECT_EQ(TestPieceCollision(0, onFabric, outline.data(), int(outline.size()), box, fabric.data(),
                                 int(fabric.size()), &self, nullptr),
              kCollisionFree);
    // Neighbours are compared at their laid places, and touching or overlapping within the
    // tolerance is accepted.
    for (size_t k = 0; k < laid.size(); ++k)
      if (k != i) EXPECT_FALSE(OverlapDeeperThan(outline, laid[k], kPieceOverlapTolerance)) << "neighbour " << k;
  }
  // Of 400 pushes at least 201 must have moved.
  EXPECT_GT(moved, pushes / 2);
}

TEST(SlideProperty, ShirtsBed) { PushAtRandom("shirts", 94, 400); }
TEST(SlideProperty, TrousersBed) { PushAtRandom("trousers", 7, 400); }

}  // namespace
