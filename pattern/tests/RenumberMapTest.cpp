/*
 * Exercises the table that pairs old numbers with new ones. Map hands out the first unused pair
 * for an old number and marks it used; when none is left it issues the highest number plus one and
 * stores that as a used pair.
 */
#include <gtest/gtest.h>

#include "pattern/RenumberMap.h"

TEST(RenumberMap, MapsEachOldNumberOnceThenIssuesNewOnes) {
  CRenumberMap map;
  map.Reset(20);
  EXPECT_EQ(map.Map(7), 21);
  EXPECT_EQ(map.Map(7), 22) << "each call without a free entry makes a new used one";
  map.AddPair(7, 30);
  EXPECT_EQ(map.GetHighest(), 30);
  EXPECT_EQ(map.Map(7), 30);
  EXPECT_EQ(map.Map(7), 31);
  EXPECT_EQ(map.GetCount(), 4);
}

TEST(RenumberMap, SizesShareTheMastersNumbers) {
  CRenumberMap map;
  map.Reset(40);
  map.AddPair(5, 41);  // the master piece's copies
  map.AddPair(6, 42);
  map.AddPair(5, 43);  // element 5 copied twice
  // Clearing the marks makes the same pairs available again in the order they were added, so both
  // passes get 41 before 43 for element 5.
  for (int size = 0; size < 2; ++size) {
    SCOPED_TRACE(size);
    EXPECT_EQ(map.Map(6), 42);
    EXPECT_EQ(map.Map(5), 41);
    EXPECT_EQ(map.Map(5), 43);
    EXPECT_EQ(map.ClearUsedMarks(), 3);
  }
  // MarkUsed takes the new number, not the old one.
  map.MarkUsed(41);
  EXPECT_EQ(map.Map(5), 43);
  EXPECT_EQ(map.Map(5), 44) << "both copies of 5 taken";
  EXPECT_EQ(map.GetAt(3).oldNumber, 5);
  EXPECT_EQ(map.GetAt(3).used, 1);

  map.ResetAll();
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(map.Map(9), 1);
}

TEST(RenumberMap, EntriesGrowFromFiveByDoubling) {
  CRenumberMap map;
  EXPECT_EQ(map.GetCapacity(), 0);
  // Room doubles when an entry fills it, not when the next one arrives: the fifth makes it 10 and
  // the tenth 20.
  const int expected[] = {5, 5, 5, 5, 10, 10, 10, 10, 10, 20};
  for (int i = 0; i < 10; ++i) {
    map.AddPair(i, 100 + i);
    EXPECT_EQ(map.GetCapacity(), expected[i]) << "after entry " << i + 1;
  }
  map.Reset(3);
  EXPECT_EQ(map.GetCapacity(), 20) << "a reset keeps the room";
  map.Clear();
  EXPECT_EQ(map.GetCapacity(), 0);
  EXPECT_EQ(map.GetHighest(), 0);
  EXPECT_EQ(map.Map(1), 1);
}
