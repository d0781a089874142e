// Outlines compared point by point within 1e-4, for the piece work's tests.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "base/FPoint.h"

inline void ExpectNear(const std::vector<FPoint>& got, const std::vector<FPoint>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << "point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << "point " << i;
  }
}
