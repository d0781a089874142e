/*
 * Packs a number, piece and tag into one id per table row and checks that each field reads back,
 * wrapped or sign-stripped where needed.
 */
#include <gtest/gtest.h>

#include "base/ElementId.h"

TEST(ElementId, PacksMagnitudesAndReadsFieldsBack) {
  struct Row { const char* name; int32_t number, piece, tag; int32_t wantNumber, wantPiece, wantTag; };
  static const Row rows[] = {
      {"plain", 5, 3, 0, 5, 3, 0},
      {"negative element packs its magnitude", -5, 3, 0, 5, 3, 0},
      {"piece wraps at 1024", 7, 1030, 0, 7, 6, 0},
      {"tag 1", 1, 2, 1, 1, 2, 1},
      {"tag 2 sets bit 31", 0xFFFFF, 1023, 2, 0xFFFFF, 1023, 2},
      {"tag 3", 12, 40, 3, 12, 40, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Tag 2 makes the id negative, so a sign-extending tag read would give -2 here.
    int32_t id = PackElementId(r.number, r.piece, r.tag);
    EXPECT_EQ(GetElementIdNumber(id), r.wantNumber);
    EXPECT_EQ(GetElementIdPiece(id), r.wantPiece);
    EXPECT_EQ(GetElementIdTag(id), r.wantTag);
  }
  // Comparing whole ids shows the sign leaves no bit behind.
  EXPECT_EQ(PackElementId(-5, 3, 0), PackElementId(5, 3, 0));
}
