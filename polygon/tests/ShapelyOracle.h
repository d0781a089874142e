// Questions about our outlines answered by shapely (run with Debian's /usr/bin/python3):
// areas, differences, whether a segment lies within or meets a polygon, separating shifts.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "base/FPoint.h"

class ShapelyOracle {
 public:
  // One question a line, as polygon/tests/shapely_check.py reads them.
  void AskArea(const std::vector<FPoint>& a);
  void AskDifference(const std::vector<FPoint>& a, const std::vector<FPoint>& b);
  void AskWithin(const std::vector<FPoint>& a, const FPoint segment[2]);
  void AskMeets(const std::vector<FPoint>& a, const FPoint segment[2]);
  void AskDepth(int direction, const std::vector<FPoint>& a, const std::vector<FPoint>& b);
  // Every answer in order; nullopt when shapely is not installed. A failed run fails the
  // calling test.
  std::optional<std::vector<double>> Answers();

 private:
  void AskSegment(const char* question, const std::vector<FPoint>& a, const FPoint segment[2]);
  std::string m_questions;
};
