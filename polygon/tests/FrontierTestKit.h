// What the frontier tests share: a placed piece on a bed, point-list checks, and the
// case file that frontier_oracle.py checks with shapely.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"

// A placed piece of bed 1 with the outline as given.
inline CPlacedPiece* AddBedPiece(CMarkerLayer& layer, const std::vector<FPoint>& outline, int32_t serial) {
  auto* p = new CPlacedPiece;
  p->SetSerialNumber(serial);
  p->SetBedNumber(1);
  p->SetLayerNumber(1);
  p->SetPlaced(true);
  p->SetOutline(int(outline.size()), outline.data());
  layer.AddPiece(std::unique_ptr<CPlacedPiece>(p));
  return p;
}

inline void ExpectPoints(const std::vector<FPoint>& got, const std::vector<FPoint>& expected, float tolerance) {
  ASSERT_EQ(got.size(), expected.size()) << ::testing::PrintToString(got);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, tolerance) << i;
    EXPECT_NEAR(got[i].y, expected[i].y, tolerance) << i;
  }
}

// One line of a case: the word, then x y of every point.
inline std::string CaseLine(const char* word, const std::vector<FPoint>& points) {
  std::string s = word;
  char buf[64];
  for (const FPoint& p : points) {
    std::snprintf(buf, sizeof buf, " %.6f %.6f", double(p.x), double(p.y));
    s += buf;
  }
  return s + "\n";
}

inline bool HaveShapely() { return std::system("/usr/bin/python3 -c 'import shapely' >/dev/null 2>&1") == 0; }

// Writes the cases to a file of `name` and has the oracle check them; it prints every
// fault it finds.
inline void CheckWithShapely(const std::string& cases, const char* name) {
  const std::string path = ::testing::TempDir() + name;
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(cases.c_str(), f);
  std::fclose(f);
  const std::string command =
      "timeout 120 /usr/bin/python3 " + std::string(VK_TEST_SOURCE_DIR) + "/tests/frontier_oracle.py " + path;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}
