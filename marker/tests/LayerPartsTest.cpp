// Placement rules, polylines, match records and length marks of a marker layer.
#include <gtest/gtest.h>

#include <vector>

#include "base/Memory.h"
#include "marker/LayerParts.h"

namespace {

TEST(PlacementRulesTest, DefaultsRotationsAndOrigins) {
  CPlacementRules rules;
  int16_t mode;
  float value;
  rules.GetRotation(&mode, &value);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(value, 0.0f);
  rules.GetRotation2(&mode, &value);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(value, 90.0f);
  rules.GetOption2(&mode, &value);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(rules.GetFlag(), 0);

  // Mode 1 fixes the angle at 0, so the 45 given with it is dropped. 7 is stored as mode 0, which
  // keeps its own angle, here 30.
  rules.SetRotations(1, 45.0f, 7, 30.0f);
  rules.GetRotation(&mode, &value);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(value, 0.0f);
  rules.GetRotation2(&mode, &value);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(value, 30.0f);

  // As with the rotations, mode 1 discards its value: -3 reads back as 0, while mode 2 keeps 4.5.
  rules.SetOrigins(1, -3.0f, 2, 4.5f);
  rules.GetOption(&mode, &value);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(value, 0.0f);
  rules.GetOption2(&mode, &value);
  EXPECT_EQ(value, 4.5f);

  rules.Reset();
  rules.GetRotation2(&mode, &value);
  EXPECT_EQ(mode, 2);
  rules.GetOption2(&mode, &value);
  EXPECT_EQ(value, 0.0f);
}

TEST(PlacementRulesTest, SpacingsRepeatAndDefinedFlag) {
  CPlacementRules rules;
  const float spacings[] = {2.5f, 2.5f, 1.0f};
  rules.SetSpacings(3, spacings);
  float repeat = -1;
  // The answer is the number of spacings, and the repeat is their sum: 2.5 + 2.5 + 1.0 = 6.
  EXPECT_EQ(rules.GetListValue(&repeat), 3);
  EXPECT_EQ(repeat, 6.0f);
  EXPECT_EQ(rules.GetFlag(), 1);
  HeapBlock<float> copy;
  // ASSERT, because the next line reads the third entry and needs a block of three.
  ASSERT_EQ(rules.CopyList(copy.out()), 3);
  EXPECT_EQ(copy.get()[2], 1.0f);
  EXPECT_EQ(rules.CopyList2(copy.out()), 0);
  EXPECT_EQ(copy.get(), nullptr);

  // The second family keeps the rules defined while the first is cleared.
  const float second[] = {4.0f};
  rules.SetSpacings2(1, second);
  rules.SetSpacings(0, nullptr);
  EXPECT_EQ(rules.GetFlag(), 1);
  // A family without spacings answers -1, not 0, and still writes the repeat, as 0.
  EXPECT_EQ(rules.GetListValue(&repeat), -1);
  EXPECT_EQ(repeat, 0.0f);
  rules.SetSpacings2(0, nullptr);
  EXPECT_EQ(rules.GetFlag(), 0);
  EXPECT_EQ(rules.GetListValue2(&repeat), -1);
}

TEST(PolylineListTest, AddGetRemoveWithRangeChecks) {
  CPolylineList list;
  const FPoint points[] = {{0, 0}, {5, 5}, {10, 0}};
  // Add answers the new count. A polyline without points is not stored, so the count stays 0 and
  // the next one takes index 0.
  EXPECT_EQ(list.Add(3, points, 0), 0);
  EXPECT_EQ(list.Add(3, points, 3), 1);
  EXPECT_EQ(list.Add(4, points, 2), 2);
  int32_t id = 0;
  int count = 0;
  HeapBlock<FPoint> got(static_cast<FPoint*>(AllocMem(8)));  // freed by GetAt
  EXPECT_EQ(list.GetAt(0, &id, got.slot(), &count), 0);
  EXPECT_EQ(id, 3);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(got.get()[1], (FPoint{5, 5}));
  // Two polylines are held, so 2 is the first index past the end. Here 1 means refused and 0 done.
  for (int bad : {-1, 2, 100}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(list.GetAt(bad, &id, got.slot(), &count), 1);
    EXPECT_EQ(list.RemoveAt(bad), 1);
  }
  EXPECT_EQ(list.RemoveAt(0), 0);
  EXPECT_EQ(list.GetCount(), 1);
}

TEST(PolylineListTest, FindInBoxByInsidePointOrCrossing) {
  CPolylineList list;
  const FPoint inside[] = {{4, 4}, {6, 6}};
  // Both ends lie outside the area (x -5 and 15 against 0 to 10), so only the crossing test can
  // find this line.
  const FPoint crossing[] = {{-5, 5}, {15, 5}};
  const FPoint outside[] = {{20, 20}, {30, 30}};
  list.Add(1, outside, 2);
  list.Add(2, inside, 2);
  list.Add(3, crossing, 2);
  // The area's first two points span the inside test; its four points the sides.
  const FPoint area[4] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  HeapBlock<int> indices;
  ASSERT_EQ(list.FindInBox(area, indices.out()), 2);
  // The results are list indices, not ids: the polylines with ids 2 and 3 stand at 1 and 2.
  EXPECT_EQ(indices.get()[0], 1);
  EXPECT_EQ(indices.get()[1], 2);

  const FPoint far[4] = {{100, 100}, {110, 110}, {110, 100}, {100, 110}};
  // A pointer the caller holds is not freed but replaced: it must come back null.
  int* none = reinterpret_cast<int*>(&list);
  EXPECT_EQ(list.FindInBox(far, &none), 0);
  EXPECT_EQ(none, nullptr);
  CPolylineList empty;
  none = reinterpret_cast<int*>(&list);
  EXPECT_EQ(empty.FindInBox(area, &none), 0);
  EXPECT_EQ(none, nullptr);
}

// The caller owns the returned mark; each call below wraps it in a unique_ptr at once.
CLengthMark* Mark(int32_t kind, float position, const char* first = "") {
  auto* mark = new CLengthMark;
  mark->m_kind = kind;
  mark->m_position = position;
  mark->m_firstText = first;
  return mark;
}

TEST(LengthMarkListTest, InsertFindAndRemove) {
  CLengthMarkList marks;
  // Insert counts from 0 and takes -1 as append, while look-ups, SetTexts and RemoveAt count from
  // 1. The final order is c, a, b, d at 1 to 4.
  marks.Insert(-1, std::unique_ptr<CLengthMark>(Mark(1, 10.0f, "a")));
  marks.Insert(-1, std::unique_ptr<CLengthMark>(Mark(1, 13.0f, "b")));
  marks.Insert(0, std::unique_ptr<CLengthMark>(Mark(2, 11.0f, "c")));  // before the first
  marks.Insert(9, std::unique_ptr<CLengthMark>(Mark(1, 30.0f, "d")));  // beyond the end: appended
  ASSERT_EQ(marks.GetCount(), 4);
  struct Row {
    int32_t kind;
    float position;
    int index;
  };
  // An index of 0 means none found. At 11.5, a and b of kind 1 are both 1.5 away and the earlier
  // wins; c is nearer but of kind 2. At 20, b is 7 away and d 10, both too far; at 26, d is 4 away
  // and is found.
  static const Row rows[] = {{1, 11.5f, 2}, {1, 20.0f, 0}, {2, 11.0f, 1}, {1, 26.0f, 4}, {3, 10.0f, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.kind << " at " << row.position);
    EXPECT_EQ(marks.FindNearest(row.kind, row.position), row.index);
  }
  int32_t kind;
  float position;
  CString first, second;
  EXPECT_EQ(marks.GetMark(0, &kind, &position, &first, &second), 1);
  EXPECT_EQ(marks.GetMark(5, &kind, &position, &first, &second), 1);
  ASSERT_EQ(marks.GetMark(3, &kind, &position, &first, &second), 0);
  EXPECT_EQ(first, "b");
  marks.SetTexts(3, "x", "y");
  // Position 7 is past the four marks, so this call must leave mark 3 with "y".
  marks.SetTexts(7, "p", "q");
  marks.GetMark(3, &kind, &position, &first, &second);
  EXPECT_EQ(second, "y");

  EXPECT_EQ(marks.RemoveAt(0), nullptr);
  EXPECT_EQ(marks.GetCount(), 4);
  // Removal hands the mark to the caller, so its text can still be read after it has left the
  // list.
  std::unique_ptr<CLengthMark> taken = marks.RemoveAt(1);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->m_firstText, "c");
  EXPECT_EQ(marks.GetCount(), 3);
}

}  // namespace
