// The extent of a pattern over the instances of all pieces, by layer.
#include <gtest/gtest.h>

#include "base/BoundBox.h"
#include "base/Containers.h"
#include "pattern/PatternBounds.h"
#include "testkit/PatternSamples.h"

TEST(GetPatternBounds, UnitesTheInstancesOfEveryPiece) {
  TestPattern pattern;
  const int32_t a = pattern.GetPieceTable().AddPiece("front");
  const int32_t b = pattern.GetPieceTable().AddPiece("back");
  CIntArray layer2;
  layer2.Add(2);
  struct Row { const char* name; int mode; const CIntArray* shown; CBoundBox want; };
  auto expect = [&](const Row& r) {
    SCOPED_TRACE(r.name);
    CBoundBox box;
    GetPatternBounds(&box, &pattern, r.mode, r.shown);
    EXPECT_EQ(box.xmin, r.want.xmin);
    EXPECT_EQ(box.ymin, r.want.ymin);
    EXPECT_EQ(box.xmax, r.want.xmax);
    EXPECT_EQ(box.ymax, r.want.ymax);
  };
  // With nothing to measure, the result is this fixed box.
  expect({"empty pattern", 0, nullptr, {0, 0, 160, 120}});

  pattern.Place(1, a, 1, *LineGeom(-5, 2, 10, 4));
  pattern.Place(1, b, 1, *LineGeom(0, -3, 1, 1));
  pattern.Place(2, b, 2, *LineGeom(20, 30, 25, 31));
  // On layer 2, so the row for that layer also shows that an empty shape adds nothing.
  pattern.Place(3, a, 2, *CreateShapeGeom(kGeomEmpty));
  pattern.Place(4, 999, 1, *LineGeom(500, 500, 600, 600));  // a piece not in the table
  // Mode 0 takes every layer without a list. Mode 1 takes the listed layers, and a null list means
  // none, which gives the same box as an empty pattern. In the first row -5 comes from the front
  // line, -3 from the first back line, and 25 and 31 from element 2.
  const Row rows[] = {
      {"every layer", 0, nullptr, {-5, -3, 25, 31}},
      {"shown layer 2 only", 1, &layer2, {20, 30, 25, 31}},
      {"no layer shown", 1, nullptr, {0, 0, 160, 120}},
  };
  for (const Row& r : rows) expect(r);
  CBoundBox box;
  // Without a pattern the fixed box is not used: the minimum lies above the maximum, so the box
  // covers nothing.
  GetPatternBounds(&box, nullptr, 0, nullptr);
  EXPECT_EQ(box.xmin, 1e8f);
  EXPECT_EQ(box.xmax, -1e8f);
}
