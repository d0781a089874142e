/*
 * Checks a box held as four floats: how corners are normalised, joined, tested against points and
 * other boxes, measured and archived. A box counts as empty when a min lies above its max, and the
 * default one carries the corners 10000 and -10000, so the tests compare the raw corners as well
 * as asking IsEmpty. The archive test brings its own byte store, writes a box through it and reads
 * the bytes back into a second box.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/BoundBox.h"

namespace {
void ExpectBox(const CBoundBox& b, float x0, float y0, float x1, float y1) {
  EXPECT_EQ(b.xmin, x0);
  EXPECT_EQ(b.ymin, y0);
  EXPECT_EQ(b.xmax, x1);
  EXPECT_EQ(b.ymax, y1);
}
}  // namespace

TEST(BoundBox, EmptyNormalizeUnion) {
  CBoundBox e;
  EXPECT_TRUE(e.IsEmpty());
  ExpectBox(e, 10000, 10000, -10000, -10000);
  ExpectBox(CBoundBox(3, 4, 1, 2), 1, 2, 3, 4);  // corners given either way

  CBoundBox u;
  u.Union(CBoundBox());
  EXPECT_TRUE(u.IsEmpty());
  ExpectBox(u, 10000, 10000, -10000, -10000);
  u.Union(CBoundBox(0, 0, 1, 1));
  ExpectBox(u, 0, 0, 1, 1);
  u.Union(CBoundBox());
  ExpectBox(u, 0, 0, 1, 1);
  // Each side comes from whichever box reaches further: min(0, -2) = -2, min(0, 0.5) = 0, max(1,
  // 0.5) = 1, max(1, 3) = 3.
  u.Union(CBoundBox(-2, 0.5f, 0.5f, 3));
  ExpectBox(u, -2, 0, 1, 3);

  u.SetEmpty();
  EXPECT_TRUE(u.IsEmpty());
  CBoundBox thin;  // min > max on one axis only is still empty
  thin.xmin = 0, thin.xmax = 1, thin.ymin = 2, thin.ymax = 1;
  EXPECT_TRUE(thin.IsEmpty());
}

TEST(BoundBox, ContainsAndIntersects) {
  const CBoundBox b(0, 0, 1, 1);
  // The tolerance widens the box on both axes: with 0.001, x = 1.0005 is still in, while 1.002 is
  // out even though y = 0.5 lies well inside.
  struct Row { FPoint p; bool in; };
  static const Row rows[] = {
      {{1.0005f, 1.0005f}, true}, {{1.002f, 0.5f}, false}, {{-0.0009f, 0}, true},
      {{0.5f, -0.002f}, false},   {{0.5f, 0.5f}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::PrintToString(r.p));
    EXPECT_EQ(b.ContainsPoint(r.p, 0.001f), r.in);
  }
  EXPECT_FALSE(CBoundBox().ContainsPoint({0, 0}, 0.001f));

  EXPECT_TRUE(b.Intersects(CBoundBox(1, 0, 2, 1)));   // shared edge
  EXPECT_TRUE(b.Intersects(CBoundBox(1, 1, 2, 2)));   // shared corner
  EXPECT_TRUE(b.Intersects(CBoundBox(0.2f, 0.2f, 0.3f, 0.3f)));
  // Unlike ContainsPoint, this takes no tolerance, so a gap of 0.01 already separates the boxes.
  EXPECT_FALSE(b.Intersects(CBoundBox(1.01f, 0, 2, 1)));
  EXPECT_FALSE(b.Intersects(CBoundBox(0, -2, 1, -0.01f)));
  const float rect[4] = {-1, -1, -0.5f, 2};
  EXPECT_FALSE(b.Intersects(rect));
}

TEST(BoundBox, SizeAndCenter) {
  const CBoundBox b(1, 2, 4, 8);
  EXPECT_EQ(b.GetWidth(), 3);
  EXPECT_EQ(b.GetHeight(), 6);
  // A plain max - min would give -20000 here.
  EXPECT_EQ(CBoundBox().GetWidth(), 0);
  EXPECT_EQ(CBoundBox().GetHeight(), 0);
  FPoint c;
  EXPECT_EQ(b.GetCenter(&c), 0);
  EXPECT_EQ(c, (FPoint{2.5f, 5}));
  // The result 1 marks an empty box, and the point is still written: c held (2.5, 5) from the call
  // before and must come back as zero.
  EXPECT_EQ(CBoundBox().GetCenter(&c), 1);
  EXPECT_EQ(c, (FPoint{0, 0}));
  CBoundBox copy;
  copy.CopyFrom(b);
  ExpectBox(copy, 1, 2, 4, 8);
}

namespace {
// The least archive CBoundBox::Serialize asks for, over a byte vector.
struct ByteArchive {
  bool storing;
  std::vector<uint8_t> bytes;
  size_t pos = 0;
  bool IsStoring() const { return storing; }
  void Write(const void* p, unsigned n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  // Hands out what is left when fewer than n bytes remain, and returns that count.
  unsigned Read(void* p, unsigned n) {
    const unsigned got = static_cast<unsigned>(std::min<size_t>(n, bytes.size() - pos));
    std::memcpy(p, bytes.data() + pos, got);
    pos += got;
    return got;
  }
};
}  // namespace

TEST(BoundBox, ArchiveFormIsSixteenBytesTakenAsTheyAre) {
  struct Case { float x0, y0, x1, y1; };
  // The second box has xmin 5 above xmax 1, so it is empty without being the default. Fields are
  // set directly, since the constructor would swap such corners.
  for (Case c : {Case{10000, 10000, -10000, -10000}, Case{5, -2, 1, 3}, Case{-0.0f, 1e-30f, 3.5f, 1e30f}}) {
    CBoundBox box;
    box.xmin = c.x0; box.ymin = c.y0; box.xmax = c.x1; box.ymax = c.y1;
    ByteArchive out{true, {}};
    box.Serialize(out);
    ASSERT_EQ(out.bytes.size(), 16u);
    float first;
    std::memcpy(&first, out.bytes.data(), 4);
    // Bits are compared because -0.0f == 0.0f, so a lost sign would pass a float comparison.
    EXPECT_EQ(std::bit_cast<uint32_t>(first), std::bit_cast<uint32_t>(c.x0));
    ByteArchive in{false, out.bytes};
    // Starts as a different, non-empty box, so a field that the read leaves alone shows.
    CBoundBox back(1, 1, 2, 2);
    back.Serialize(in);
    EXPECT_EQ(std::memcmp(&back.xmin, &box.xmin, 4), 0);
    EXPECT_EQ(std::memcmp(&back.ymin, &box.ymin, 4), 0);
    EXPECT_EQ(std::memcmp(&back.xmax, &box.xmax, 4), 0);
    EXPECT_EQ(std::memcmp(&back.ymax, &box.ymax, 4), 0);
    EXPECT_EQ(back.IsEmpty(), box.IsEmpty());
  }
}
