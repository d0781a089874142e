// Test-only check: a bounding box against its four expected sides (GoogleTest).
#pragma once
#include <gtest/gtest.h>

#include "base/BoundBox.h"

inline void ExpectBox(const CBoundBox& b, float xmin, float ymin, float xmax, float ymax) {
  EXPECT_FLOAT_EQ(b.xmin, xmin) << b;
  EXPECT_FLOAT_EQ(b.ymin, ymin) << b;
  EXPECT_FLOAT_EQ(b.xmax, xmax) << b;
  EXPECT_FLOAT_EQ(b.ymax, ymax) << b;
}
