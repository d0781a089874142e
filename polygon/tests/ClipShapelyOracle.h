// Questions about our outlines answered by shapely (run with Debian's /usr/bin/python3):
// differences, whether a segment lies within or meets a polygon, separating shifts;
// and the outlines the kernel's property tests ask about.
#pragma once
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/FPoint.h"

class ClipShapelyOracle {
 public:
  // One question a line, as polygon/tests/clip_shapely_check.py reads them.
  void AskDifference(const std::vector<FPoint>& a, const std::vector<FPoint>& b);
  // Within the polygon grown by `tolerance`.
  void AskWithin(const std::vector<FPoint>& a, const FPoint segment[2], double tolerance);
  void AskMeets(const std::vector<FPoint>& a, const FPoint segment[2]);
  void AskDepth(int direction, const std::vector<FPoint>& a, const std::vector<FPoint>& b);
  // Every answer in order; nullopt when shapely is not installed. A failed run fails the
  // calling test.
  std::optional<std::vector<double>> Answers();

 private:
  void AskSegment(const char* question, const std::vector<FPoint>& a, const FPoint segment[2]);
  std::string m_questions;
};

// Segments clipped to outlines and checked against shapely: what is kept lies within the
// outline grown by a reach, or is one point outside it when the segment misses it.
class ClippedSegmentCheck {
 public:
  // Clips the segment in place and asks about it; a segment cut into several pieces
  // (code 4) is not asked about. Returns the clip code.
  int Clip(const std::vector<FPoint>& outline, FPoint segment[2], double reach);
  // Checks every answer; false when shapely is not installed.
  bool Check();

 private:
  struct Asked {
    std::vector<FPoint> outline;
    FPoint given[2], kept[2];
  };
  std::vector<Asked> m_asked;
  ClipShapelyOracle m_oracle;
};

// The closed counter-clockwise rectangle x0..x1 by y0..y1.
std::vector<FPoint> Rect(float x0, float y0, float x1, float y1);

// A simple counter-clockwise outline of n corners around (cx, cy), closed, each corner
// at a radius from rMin to rMax (convex when they are equal); the corners' angles are
// spread so that no gap between two reaches half a turn.
std::vector<FPoint> RandomOutline(std::mt19937& rng, int n, float cx, float cy, float rMin, float rMax);
