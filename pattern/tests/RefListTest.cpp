/*
 * Contrasts a list that merely refers to objects with one that owns them. Both refuse a second
 * entry for the same pointer, and a static count of living shapes shows which list deletes its
 * contents when it goes out of scope.
 */
#include <gtest/gtest.h>

#include <memory>

#include "pattern/RefList.h"
#include "pattern/Shape.h"
#include "pattern/ShapeList.h"

namespace {

struct Item : CObject {};

// A shape that counts the instances alive.
struct CountedShape : CShape {
  CountedShape() { ++alive; }
  ~CountedShape() override { --alive; }
  static int alive;
};
int CountedShape::alive = 0;

}  // namespace

TEST(RefList, AddsEachObjectOnce) {
  Item a, b;
  CRefList list;
  // The answers are -1 for null, 1 for added and 0 for already present.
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

TEST(RefList, OwningListDeletesReferenceListDoesNot) {
  ASSERT_EQ(CountedShape::alive, 0);
  auto* owned1 = new CountedShape;
  auto* owned2 = new CountedShape;
  auto kept = std::make_unique<CountedShape>();
  {
    CShapeList shapes;
    CRefList refs;
    EXPECT_EQ(shapes.Add(std::unique_ptr<CShape>(owned1)), 1);
    EXPECT_EQ(shapes.Add(std::unique_ptr<CShape>(owned2)), 1);
    // This second unique_ptr wraps a pointer the list already owns, so Add must give it up without
    // deleting. Otherwise the count below would fall under 3 and the list would delete the shape
    // twice.
    EXPECT_EQ(shapes.Add(std::unique_ptr<CShape>(owned1)), 0);  // the list's already: kept once
    refs.AddUnique(owned1);
    refs.AddUnique(kept.get());
    refs.RemoveAll();
    refs.AddUnique(kept.get());
    EXPECT_EQ(CountedShape::alive, 3);
  }
  EXPECT_EQ(CountedShape::alive, 1) << "the owning list deleted its two, the references kept theirs";
  kept.reset();
  EXPECT_EQ(CountedShape::alive, 0);
}
