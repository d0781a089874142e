/*
 * Checks the pointer arrays by element address, and the class data that the two macros give a
 * CObject subclass.
 */
#include <gtest/gtest.h>

#include "platform/core/Collections.h"

namespace {
class CThing : public CObject {
  DECLARE_DYNAMIC(CThing)
};
IMPLEMENT_DYNAMIC(CThing, CObject)
}  // namespace

TEST(CObArray, InsertRemoveKeepOrder) {
  CThing a, b, c;
  CObArray arr;
  arr.Add(&a);
  arr.Add(&c);
  arr.InsertAt(1, &b);
  ASSERT_EQ(arr.GetSize(), 3);
  EXPECT_EQ(arr[0], &a);
  EXPECT_EQ(arr[1], &b);
  EXPECT_EQ(arr[2], &c);
  arr.RemoveAt(0, 2);
  ASSERT_EQ(arr.GetSize(), 1);
  EXPECT_EQ(arr[0], &c);
  // One element is left, so index 3 grows the array to four and the gap at 1 and 2 is filled with
  // null.
  arr.SetAtGrow(3, &a);
  EXPECT_EQ(arr.GetSize(), 4);
  EXPECT_EQ(arr[2], nullptr);
}

TEST(CObArray, GrowByStepIsKept) {
  CPtrArray arr;
  // The size stays 0; 100 is the growth step, which the first Add must honour.
  arr.SetSize(0, 100);
  arr.Add(nullptr);
  EXPECT_GE(arr.GetCapacity(), 100);
}

TEST(CObject, RuntimeClassKnowsItsBase) {
  CThing t;
  EXPECT_TRUE(t.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_STREQ(t.GetRuntimeClass()->m_lpszClassName, "CThing");
}
