#include <gtest/gtest.h>

#include "pattern/RefList.h"

namespace {

struct Item : CObject {};

}  // namespace

TEST(RefList, AddsEachObjectOnce) {
  Item a, b;
  CRefList list;
  EXPECT_EQ(list.AddUnique(nullptr), -1);
  EXPECT_EQ(list.AddUnique(&a), 1);
  EXPECT_EQ(list.AddUnique(&b), 1);
  EXPECT_EQ(list.AddUnique(&a), 0);
  EXPECT_EQ(list.GetSize(), 2);
  EXPECT_EQ(list.IndexOf(&b), 1);
  EXPECT_EQ(list.IndexOf(nullptr), -1);
  EXPECT_EQ(list.GetAt(0), &a);
  EXPECT_EQ(list.GetAt(2), nullptr);
  list.RemoveAll();
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(list.IndexOf(&a), -1);
}
