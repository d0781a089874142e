/*
 * Pins down the growable arrays of integers and points, the ordered set of object pointers, and
 * the block functions for allocating, growing and freeing memory. Exact capacities are checked
 * because they show when a block is replaced, which is also when pointers into it stop being
 * valid. Several tests therefore hand a container to itself, or a pointer into its own data, at a
 * moment when growth must move the block. Success values differ: adding an integer returns 1,
 * adding a point returns 0. Make and MakePoints build the inputs, while Values and Points copy the
 * contents out for comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/Containers.h"
#include "base/Memory.h"

// A failed allocation must come back as null here, not abort the run, so the
// growth-failure path of GrowMem can be tested under the address sanitizer.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }

namespace {
std::vector<int32_t> Values(const CIntArray& a) { return {a.GetData(), a.GetData() + a.GetSize()}; }
// Built through Add, so the capacity follows its growth steps: five values exactly fill the
// starting capacity of 5.
CIntArray Make(std::initializer_list<int32_t> v) {
  CIntArray a;
  for (int32_t x : v) a.Add(x);
  return a;
}
// An array that never held a point has null data and size 0, which gives an empty range and so an
// empty vector.
std::vector<FPoint> Points(const CPointArray& a) { return {a.GetData(), a.GetData() + a.GetSize()}; }
CPointArray MakePoints(std::initializer_list<FPoint> v) {
  CPointArray a;
  for (const FPoint& p : v) a.Add(p.x, p.y);
  return a;
}
}  // namespace

TEST(Memory, GrowKeepsContentsAndReportsFailure) {
  // Four bytes are the three letters and the terminator that EXPECT_STREQ relies on.
  auto* block = static_cast<char*>(AllocMem(4));
  ASSERT_NE(block, nullptr);
  std::copy_n("abc", 4, block);
  char* before = block;
  EXPECT_EQ(GrowMem(block, 4, 4), 0);  // not larger: nothing happens
  EXPECT_EQ(block, before);
  // The arguments are the block, its old size and the new size. The block is passed by reference,
  // since growing may move it; 0 means success.
  ASSERT_EQ(GrowMem(block, 4, 64), 0);
  EXPECT_STREQ(block, "abc");
  block[63] = 'z';  // the new size is usable

  before = block;
  // No allocation of this size can be met. On failure the caller still owns the old block and must
  // be able to use and free it, so the pointer must not be replaced by null.
  EXPECT_EQ(GrowMem(block, 64, SIZE_MAX / 2), 1);
  EXPECT_EQ(block, before);  // the old block stays, contents intact
  EXPECT_STREQ(block, "abc");
  EXPECT_EQ(FreeMem(block), block);

  int32_t* none = nullptr;  // growing from no block
  ASSERT_EQ(GrowMem(none, 0, 8), 0);
  ASSERT_NE(none, nullptr);
  FreeMem(none);
  // Freeing null is allowed, so callers need no test of their own.
  EXPECT_EQ(FreeMem(nullptr), nullptr);
}

TEST(IntArray, GrowthSteps) {
  CIntArray a;
  // A new integer array already has room for five, unlike the point array, which starts with no
  // block.
  EXPECT_EQ(a.GetCapacity(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a.Add(i), 1);
  EXPECT_EQ(a.GetCapacity(), 5);
  a.Add(5);
  // The sixth value does not fit, and the capacity grows by ten, from 5 to 15.
  EXPECT_EQ(a.GetCapacity(), 15);
  EXPECT_EQ(Values(a), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));

  std::vector<int32_t> twenty(20, 7);
  CIntArray b;
  EXPECT_EQ(b.SetData(20, twenty.data()), 20);
  EXPECT_EQ(b.GetCapacity(), 30);  // taking a buffer grows to the need plus 10
  EXPECT_EQ(b.SetData(3, twenty.data()), 3);
  // Taking less data keeps the larger block; the capacity does not shrink.
  EXPECT_EQ(b.GetCapacity(), 30);
  EXPECT_EQ(b.SetData(0, twenty.data()), 0);
  EXPECT_EQ(b.GetSize(), 0);

  CIntArray c;
  b.SetData(20, twenty.data());
  c.Copy(b);
  EXPECT_EQ(c.GetCapacity(), 30);
  EXPECT_EQ(Values(c), twenty);
}

// A fixed step of 10 makes a long run of appends copy the block n / 10 times; growing
// by half at least keeps the number of blocks logarithmic (and the contents whole).
TEST(IntArray, LongRunsOfAddsGrowGeometrically) {
  CIntArray a;
  int blocks = 0;
  for (int i = 0; i < 100000; ++i) {
    const int before = a.GetCapacity();
    ASSERT_EQ(a.Add(i), 1);
    if (a.GetCapacity() != before) {
      ++blocks;
      // For small arrays the step of ten is the larger one, 15 to 25 for example, and satisfies
      // this as well.
      EXPECT_GE(a.GetCapacity(), before + before / 2) << "at " << i;
    }
  }
  // Growing by half from 15 passes 100000 after about 22 blocks, while a fixed step of 10 would
  // need about 10000, so 40 tells the two apart with room to spare.
  EXPECT_LT(blocks, 40);
  for (int i = 0; i < 100000; i += 997) ASSERT_EQ(a.GetAt(i), i);
}

TEST(IntArray, FindAndUniqueAdds) {
  CIntArray a = Make({4, 8, 4});
  EXPECT_EQ(a.Find(4), 0);
  EXPECT_EQ(a.Find(9), -1);
  // The result is the number added: 0 for a value already present, 1 for a new one.
  EXPECT_EQ(a.AddUnique(8), 0);
  EXPECT_EQ(a.AddUnique(9), 1);
  // 9 is already in a, and the second 1 must be found among the values this same call has just
  // added.
  CIntArray b = Make({1, 9, 1, 2});
  EXPECT_EQ(a.AddUniqueFrom(b), 2);  // 1 once, then 2
  EXPECT_EQ(Values(a), (std::vector<int32_t>{4, 8, 4, 9, 1, 2}));
  // Nothing is added from the array itself, although it holds 4 twice; existing repeats are left
  // as they are.
  EXPECT_EQ(a.AddUniqueFrom(a), 0);
}

TEST(IntArray, RemoveAt) {
  struct Row { const char* name; int index, n; std::vector<int32_t> want; };
  // An n of -1 means everything from the index on. A range that runs past the end is cut there
  // rather than refused, so index 1 with n 10 leaves only {10}. In the middle, index 1 with n 2
  // drops 20 and 30, and 40 and 50 move down.
  static const Row rows[] = {
      {"n -1 cuts at the index", 2, -1, {10, 20}},
      {"index at the count changes nothing", 5, 1, {10, 20, 30, 40, 50}},
      {"negative index changes nothing", -1, 1, {10, 20, 30, 40, 50}},
      {"range past the end cuts at the index", 1, 10, {10}},
      {"range reaching the end cuts", 3, 2, {10, 20, 30}},
      {"middle range closes up", 1, 2, {10, 40, 50}},
      {"n 0 removes nothing", 1, 0, {10, 20, 30, 40, 50}},
      {"other negative n is refused", 1, -3, {10, 20, 30, 40, 50}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CIntArray a = Make({10, 20, 30, 40, 50});
    a.RemoveAt(r.index, r.n);
    EXPECT_EQ(Values(a), r.want);
    // Removal changes only the size; the block is kept for later adds.
    EXPECT_EQ(a.GetCapacity(), 5);
  }
}

TEST(IntArray, RemoveValuesAndIntersectKeepOrder) {
  CIntArray a = Make({3, 1, 3, 2, 5, 3});
  EXPECT_EQ(a.RemoveValue(3), 3);
  EXPECT_EQ(Values(a), (std::vector<int32_t>{1, 2, 5}));
  EXPECT_EQ(a.RemoveValue(7), 0);

  CIntArray b = Make({4, 1, 2, 4, 6, 1});
  // The result counts removed elements, not distinct values: two 4s and two 1s make four.
  EXPECT_EQ(b.RemoveValues(Make({1, 4})), 4);
  EXPECT_EQ(Values(b), (std::vector<int32_t>{2, 6}));
  // The list of values to remove is the array being shortened, so its contents must not be lost
  // before every element has been tested.
  EXPECT_EQ(b.RemoveValues(b), 2);
  EXPECT_EQ(b.GetSize(), 0);

  CIntArray c = Make({3, 1, 3, 2});
  // Repeats survive: both 3s stay because 3 is in the other array, and the result is the size that
  // remains.
  EXPECT_EQ(c.Intersect(Make({3, 2})), 3);
  EXPECT_EQ(Values(c), (std::vector<int32_t>{3, 3, 2}));
  EXPECT_EQ(c.Intersect(CIntArray()), 0);
}

TEST(IntArray, CopiesAreIndependentAndSelfSafe) {
  CIntArray a = Make({1, 2, 3});
  a.Copy(a);
  EXPECT_EQ(Values(a), (std::vector<int32_t>{1, 2, 3}));
  CIntArray b(a);
  b.Add(4);
  // Adding to the copy must not show in the original, so each array owns its own block.
  EXPECT_EQ(a.GetSize(), 3);
  b = a;
  EXPECT_EQ(Values(b), Values(a));
  b.Copy(CIntArray());
  EXPECT_EQ(b.GetSize(), 0);

  // The block must come from AllocMem because CopyTo releases it with the matching function.
  int32_t* out = static_cast<int32_t*>(AllocMem(16));  // CopyTo frees what out held
  EXPECT_EQ(a.CopyTo(&out), 3);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(std::vector<int32_t>(out, out + 3), Values(a));
  // An empty array frees the previous copy and leaves null, so nothing remains to be freed at the
  // end of the test.
  EXPECT_EQ(CIntArray().CopyTo(&out), 0);
  EXPECT_EQ(out, nullptr);
}

TEST(IntArray, SortsBothWays) {
  // The row with INT32_MIN and INT32_MAX catches a comparison done by subtraction, as their
  // difference does not fit in 32 bits.
  static const std::vector<int32_t> rows[] = {
      {}, {7}, {2, 1}, {1, 2, 3, 4}, {4, 3, 2, 1}, {5, -3, 5, 0, -3, 9, 1},
      {INT32_MIN, INT32_MAX, 0, -1, 1}, {6, 6, 6},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row));
    CIntArray a;
    a.SetData(static_cast<int>(row.size()), row.data());
    std::vector<int32_t> want = row;
    std::sort(want.begin(), want.end());
    a.SortAscending();
    EXPECT_EQ(Values(a), want);
    // Loaded afresh so that the descending sort starts from the original order, not from the
    // result of the ascending one.
    a.SetData(static_cast<int>(row.size()), row.data());
    a.SortDescending();
    std::reverse(want.begin(), want.end());
    EXPECT_EQ(Values(a), want);
  }
}

TEST(PointArray, GrowthSteps) {
  CPointArray a;
  EXPECT_EQ(a.GetCapacity(), 0);
  EXPECT_EQ(a.GetData(), nullptr);
  EXPECT_EQ(a.Add(1, 2), 0);
  EXPECT_EQ(a.GetCapacity(), 10);
  // Ten more points make eleven, one beyond the first block of ten, so the capacity goes to 20.
  for (int i = 1; i < 11; ++i) a.Add(static_cast<float>(i), 0);
  EXPECT_EQ(a.GetCapacity(), 20);

  const std::vector<FPoint> pts(15, FPoint{3, 4});
  CPointArray b;
  b.Add(0, 0);                            // count 1, capacity 10
  EXPECT_EQ(b.Append(15, pts.data()), 0);  // count + n + 10
  EXPECT_EQ(b.GetCapacity(), 26);
  EXPECT_EQ(b.GetSize(), 16);
  EXPECT_EQ(b.Append(0, pts.data()), 0);
  // A negative count is refused with 1, while a count of zero is a success that does nothing.
  EXPECT_EQ(b.Append(-1, pts.data()), 1);
  EXPECT_EQ(b.GetSize(), 16);

  CPointArray c;
  c.Add(0, 0);
  EXPECT_EQ(c.AppendArray(b), 0);  // exactly the need
  // 1 + 16 = 17, with none of the ten spare places that Append leaves.
  EXPECT_EQ(c.GetCapacity(), 17);
  EXPECT_EQ(c.GetSize(), 17);
  EXPECT_EQ(c.AppendArray(CPointArray()), 0);

  CPointArray d;
  EXPECT_EQ(d.SetData(15, pts.data()), 15);
  EXPECT_EQ(d.GetCapacity(), 15);
  EXPECT_EQ(d.SetData(0, pts.data()), 0);
  EXPECT_EQ(d.GetSize(), 0);
}

TEST(PointArray, LongRunsOfAppendsGrowGeometrically) {
  const FPoint few[3] = {{1, 2}, {3, 4}, {5, 6}};
  // One array for each way of appending, so that each growth rule is measured by itself.
  CPointArray one, some, whole;
  CPointArray pair;
  pair.Append(2, few);
  int blocks[3] = {0, 0, 0};
  for (int i = 0; i < 30000; ++i) {
    const int before[3] = {one.GetCapacity(), some.GetCapacity(), whole.GetCapacity()};
    ASSERT_EQ(one.Add(static_cast<float>(i), 0), 0);
    ASSERT_EQ(some.Append(3, few), 0);
    ASSERT_EQ(whole.AppendArray(pair), 0);
    // The comparison counts as 1 when the capacity changed in this round.
    blocks[0] += one.GetCapacity() != before[0];
    blocks[1] += some.GetCapacity() != before[1];
    blocks[2] += whole.GetCapacity() != before[2];
  }
  for (int k = 0; k < 3; ++k) EXPECT_LT(blocks[k], 40) << "array " << k;
  EXPECT_EQ(one[29999].x, 29999);
  EXPECT_EQ(some.GetSize(), 90000);
  // 89999 % 3 is 2, so the last point is few[2]; for the pairs, 59999 % 2 is 1 and the last point
  // is few[1].
  EXPECT_EQ(some[89999], few[2]);
  EXPECT_EQ(whole.GetSize(), 60000);
  EXPECT_EQ(whole[59999], few[1]);
}

TEST(PointArray, OwnPointsSurviveGrowth) {
  CPointArray a = MakePoints({{1, 1}, {2, 2}, {3, 3}});
  a.Copy(a);
  EXPECT_EQ(Points(a), (std::vector<FPoint>{{1, 1}, {2, 2}, {3, 3}}));
  for (int i = 0; i < 7; ++i) a.Add(0, 0);  // full: the next growth moves the block
  // The source pointer leads into the block that this call replaces, so the two points must be
  // taken before the old block is gone.
  ASSERT_EQ(a.Append(2, a.GetData()), 0);
  EXPECT_EQ(a[10], (FPoint{1, 1}));
  EXPECT_EQ(a[11], (FPoint{2, 2}));
  CPointArray b = MakePoints({{5, 6}, {7, 8}});
  // The number of points to add must be fixed before any are added, since the source grows with
  // the target.
  ASSERT_EQ(b.AppendArray(b), 0);
  EXPECT_EQ(Points(b), (std::vector<FPoint>{{5, 6}, {7, 8}, {5, 6}, {7, 8}}));
  CPointArray c(b);
  c.SetAt(0, 9, 9);
  EXPECT_EQ(b[0], (FPoint{5, 6}));
}

TEST(PointArray, SetAtAndRemoveAt) {
  CPointArray a = MakePoints({{0, 0}, {1, 1}});
  // Index 2 is the size here; SetAt changes existing points only and never extends the array.
  EXPECT_EQ(a.SetAt(2, 5, 5), 1);
  EXPECT_EQ(a.SetAt(-1, 5, 5), 1);
  EXPECT_EQ(a.SetAt(1, 5, 6), 0);
  EXPECT_EQ(a[1], (FPoint{5, 6}));

  struct Row { const char* name; int size, index, n, result; std::vector<float> wantX; };
  // Stricter than the integer array: a range past the end is refused with 1 and changes nothing,
  // where the other would cut. The index is checked even when n is 0. Each x equals the point's
  // original position, so wantX shows which points are left.
  static const Row rows[] = {
      {"range past the end refused", 3, 1, 3, 1, {0, 1, 2}},
      {"range reaching the end", 3, 1, 2, 0, {0}},
      {"middle range closes up", 4, 1, 2, 0, {0, 3}},
      {"n 0 changes nothing", 3, 1, 0, 0, {0, 1, 2}},
      {"negative n refused", 3, 1, -1, 1, {0, 1, 2}},
      {"index at count refused", 3, 3, 0, 1, {0, 1, 2}},
      {"negative index refused", 3, -1, 1, 1, {0, 1, 2}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    CPointArray p;
    for (int i = 0; i < r.size; ++i) p.Add(static_cast<float>(i), 0);
    EXPECT_EQ(p.RemoveAt(r.index, r.n), r.result);
    std::vector<float> xs;
    for (const FPoint& q : Points(p)) xs.push_back(q.x);
    EXPECT_EQ(xs, r.wantX);
  }
}

TEST(PointArray, AddDistinctSkipsNearEarlierPoints) {
  CPointArray one = MakePoints({{1, 1}});
  one.AddDistinct({1, 1});  // only the last point: always appended
  EXPECT_EQ(one.GetSize(), 2);

  CPointArray a = MakePoints({{0, 0}, {5, 5}, {9, 9}});
  a.AddDistinct({9, 9});  // equal to the last point: appended
  EXPECT_EQ(a.GetSize(), 4);
  a.AddDistinct({5.0005f, 5});  // within 0.001 of an earlier point
  EXPECT_EQ(a.GetSize(), 4);
  // 0.002 from (0, 0) is more than the tolerance of 0.001, so this counts as a new point.
  a.AddDistinct({0.002f, 0});
  EXPECT_EQ(a.GetSize(), 5);
}

TEST(PointArray, BoundsAverageReverseCopyTo) {
  float r[4];
  // With no points the bounds come back inverted, min above max, using 99999 rather than the 10000
  // of an empty CBoundBox.
  CPointArray().GetBounds(r);
  EXPECT_EQ(std::vector<float>(r, r + 4), (std::vector<float>{99999, 99999, -99999, -99999}));
  CPointArray a = MakePoints({{1, -2}, {4, 6}, {-3, 0}, {100, 100}});
  a.GetBounds(r);
  EXPECT_EQ(std::vector<float>(r, r + 4), (std::vector<float>{-3, -2, 100, 100}));

  FPoint m;
  a.GetAverage(&m);  // the last point is left out
  // (1 + 4 - 3) / 3; with the last point counted it would be 102 / 4 = 25.5.
  EXPECT_FLOAT_EQ(m.x, 2.0f / 3);
  EXPECT_FLOAT_EQ(m.y, 4.0f / 3);
  // A single point is not left out, as there would be nothing to average.
  MakePoints({{3, 4}}).GetAverage(&m);
  EXPECT_EQ(m, (FPoint{3, 4}));

  a.Reverse();
  EXPECT_EQ(Points(a), (std::vector<FPoint>{{100, 100}, {-3, 0}, {4, 6}, {1, -2}}));
  // With an odd number of points the middle one stays where it is.
  CPointArray odd = MakePoints({{1, 0}, {2, 0}, {3, 0}});
  odd.Reverse();
  EXPECT_EQ(Points(odd), (std::vector<FPoint>{{3, 0}, {2, 0}, {1, 0}}));

  HeapBlock<FPoint> out;
  EXPECT_EQ(CPointArray().CopyTo(out.out()), 0);
  EXPECT_EQ(out.get(), nullptr);
  EXPECT_EQ(a.CopyTo(out.out()), 4);
  ASSERT_NE(out.get(), nullptr);
  EXPECT_EQ(std::vector<FPoint>(out.get(), out.get() + 4), Points(a));
}

TEST(ObjectSet, KeepsUniqueNonNullInOrder) {
  // The set stores pointers and does not own the objects: these live on the stack and must outlive
  // their use in it.
  CPointArray x, y, z;  // any CObject will do
  CObjectSet s;
  EXPECT_EQ(s.AddUnique(nullptr), 0);
  EXPECT_EQ(s.AddUnique(&x), 1);
  EXPECT_EQ(s.AddUnique(&y), 1);
  EXPECT_EQ(s.AddUnique(&x), 0);
  EXPECT_EQ(s.GetSize(), 2);
  EXPECT_EQ(s.Find(&y), 1);
  EXPECT_EQ(s.Find(&z), -1);
  EXPECT_EQ(s.GetAt(2), nullptr);
  EXPECT_EQ(s.GetAt(-1), nullptr);

  CObjectSet t;
  t.AddUnique(&z);
  t.AddUnique(&x);
  // Of the two objects, z is new and x is already present, so one is added, at the end.
  EXPECT_EQ(s.AddUniqueFrom(t), 1);
  EXPECT_EQ(s.GetAt(2), &z);
  // Here 1 means removed and 0 refused, the opposite of the point array's results.
  EXPECT_EQ(s.RemoveAt(3), 0);
  EXPECT_EQ(s.RemoveAt(0), 1);
  EXPECT_EQ(s.GetAt(0), &y);
  EXPECT_EQ(s.GetAt(1), &z);
}

// Long sets take the other's new objects through a hash lookup: the same objects in
// the same order as one search each, a repeat in the other (AddKnownNew takes one
// unchecked) added once.
TEST(ObjectSet, AddingALongSetKeepsOrderAndSkipsWhatIsPresent) {
  std::vector<CPointArray> objects(130);
  for (const auto& [mine, theirs] : std::vector<std::pair<int, int>>{{3, 4}, {40, 40}, {0, 60}, {60, 1}, {30, 90}}) {
    CObjectSet s, t;
    // Taking even positions makes the sets overlap in part. For 3 and 4 the set holds objects 0,
    // 2, 4 and the other 0, 1, 2, 3, 0, so just 1 and 3 are added.
    for (int i = 0; i < mine; ++i) s.AddUnique(&objects[static_cast<size_t>(2 * i)]);  // the even ones
    for (int i = 0; i < theirs; ++i) t.AddKnownNew(&objects[static_cast<size_t>(i)]);
    // A repeat inside the other set. When the first set starts empty, it can be recognised only
    // among the objects added by the same call.
    if (theirs > 0) t.AddKnownNew(&objects[0]);
    std::vector<CObject*> expected;
    for (int i = 0; i < s.GetSize(); ++i) expected.push_back(s.GetAt(i));
    // The expected order is worked out by a plain search for each object, independent of how the
    // set does it.
    for (int i = 0; i < t.GetSize(); ++i)
      if (std::find(expected.begin(), expected.end(), t.GetAt(i)) == expected.end()) expected.push_back(t.GetAt(i));
    const int before = s.GetSize();
    EXPECT_EQ(s.AddUniqueFrom(t), static_cast<int>(expected.size()) - before) << mine << " + " << theirs;
    std::vector<CObject*> got;
    for (int i = 0; i < s.GetSize(); ++i) got.push_back(s.GetAt(i));
    EXPECT_EQ(got, expected) << mine << " + " << theirs;
    EXPECT_EQ(s.AddUniqueFrom(s), 0);
  }
}

TEST(PointArray, InsertBeforeExistingPoints) {
  CPointArray empty;
  // An insertion goes before an existing point, so an empty array has no valid index, not even 0.
  EXPECT_EQ(empty.InsertAt(0, 1, 1), 1);
  const FPoint one[1] = {{9, 9}};
  EXPECT_EQ(empty.InsertArray(0, one, 1), 1);
  EXPECT_EQ(empty.GetSize(), 0);

  CPointArray a = MakePoints({{1, 0}, {2, 0}, {3, 0}});
  struct Case { int index; int expect; };
  // Index 3 equals the size and is refused; putting a point at the end is left to Add.
  for (Case c : {Case{-1, 1}, Case{3, 1}}) {
    EXPECT_EQ(a.InsertAt(c.index, 7, 7), c.expect) << c.index;
  }
  EXPECT_EQ(Points(a), (std::vector<FPoint>{{1, 0}, {2, 0}, {3, 0}}));
  EXPECT_EQ(a.InsertAt(2, 5, 5), 0);  // the last position: before the last point
  EXPECT_EQ(Points(a), (std::vector<FPoint>{{1, 0}, {2, 0}, {5, 5}, {3, 0}}));

  // Points of another list from its second onwards, each put at 0, come out reversed
  // in front of the old ones.
  CPointArray front = MakePoints({{0, 0}});
  const CPointArray other = MakePoints({{10, 1}, {11, 1}, {12, 1}, {13, 1}});
  for (int i = 1; i < other.GetSize(); ++i) ASSERT_EQ(front.InsertAt(0, other[i].x, other[i].y), 0);
  EXPECT_EQ(Points(front), (std::vector<FPoint>{{13, 1}, {12, 1}, {11, 1}, {0, 0}}));
}

TEST(PointArray, InsertArrayChecksThenMovesTheTail) {
  CPointArray a = MakePoints({{1, 0}, {2, 0}});
  const FPoint add[3] = {{7, 7}, {8, 8}, {9, 9}};
  struct Case { int index; int n; int expect; };
  // The index is checked before the count, so index 5 is refused even with nothing to insert,
  // while index 0 with n 0 succeeds.
  for (Case c : {Case{5, 0, 1}, Case{-1, 0, 1}, Case{0, -1, 1}, Case{0, 0, 0}}) {
    EXPECT_EQ(a.InsertArray(c.index, add, c.n), c.expect) << c.index << " " << c.n;
  }
  EXPECT_EQ(a.GetSize(), 2);
  EXPECT_EQ(a.InsertArray(1, add, 3), 0);
  EXPECT_EQ(Points(a), (std::vector<FPoint>{{1, 0}, {7, 7}, {8, 8}, {9, 9}, {2, 0}}));
  // Points of the list itself, inserted into it.
  EXPECT_EQ(a.InsertArray(0, a.GetData() + 3, 2), 0);
  // The source was {9,9} and {2,0} at positions 3 and 4. Making room at the front moves each point
  // up by two, after which those positions hold {7,7} and {8,8}, so the source must be taken
  // before the move or followed to its new place.
  EXPECT_EQ(Points(a), (std::vector<FPoint>{{9, 9}, {2, 0}, {1, 0}, {7, 7}, {8, 8}, {9, 9}, {2, 0}}));
  // Many insertions at the front keep every point.
  CPointArray big = MakePoints({{-1, -1}});
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(big.InsertArray(0, add, 3), 0);
  EXPECT_EQ(big.GetSize(), 3001);
  EXPECT_EQ(big[3000], (FPoint{-1, -1}));
  // The group inserted first has been pushed furthest back: it fills 2997 to 2999, just before the
  // original point.
  EXPECT_EQ(big[2997], (FPoint{7, 7}));
}

TEST(IntArray, AppendArray) {
  CIntArray a = Make({1, 2});
  const int capacity = a.GetCapacity();
  EXPECT_EQ(a.AppendArray(CIntArray()), 0);
  // Appending nothing must not enlarge the block.
  EXPECT_EQ(a.GetCapacity(), capacity);
  EXPECT_EQ(a.AppendArray(Make({3, 4, 5, 6, 7, 8})), 6);
  EXPECT_EQ(Values(a), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  // The result is the number appended, so the size at the start of the call counts: 8 values, not
  // the growing total.
  EXPECT_EQ(a.AppendArray(a), 8);  // onto itself
  EXPECT_EQ(a.GetSize(), 16);
  EXPECT_EQ(a.GetAt(15), 8);
  // Position 8 starts the second copy, so it repeats the first value.
  EXPECT_EQ(a.GetAt(8), 1);
}

TEST(ObjectSet, RemoveByPointer) {
  CPointArray x, y, z, absent;
  CObjectSet s;
  s.AddUnique(&x);
  s.AddUnique(&y);
  s.AddUnique(&z);
  EXPECT_EQ(s.Remove(&absent), 0);
  EXPECT_EQ(s.Remove(nullptr), 0);
  EXPECT_EQ(s.GetSize(), 3);
  // The others close up in their old order. As the set holds each object once, one call is enough
  // and a second finds nothing.
  EXPECT_EQ(s.Remove(&x), 1);
  ASSERT_EQ(s.GetSize(), 2);
  EXPECT_EQ(s.GetAt(0), &y);
  EXPECT_EQ(s.GetAt(1), &z);
  EXPECT_EQ(s.Remove(&x), 0);
}
