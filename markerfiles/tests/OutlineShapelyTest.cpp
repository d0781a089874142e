// The side gaps and notch cuts on every piece of the published strip-packing instances
// (or pieces of our own where they are not beside the repository), judged by shapely:
// ShrinkOutline with four equal gaps keeps every vertex inside and comes within 1 % of
// the mitred buffer's area; V and slot notches put at random on straight edges leave a
// simple outline, 3 or 4 points longer per notch, smaller by the cuts' area.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "markerfiles/NotchCuts.h"
#include "markerfiles/OutlineOffset.h"
#include "markerfiles/tests/PieceShapesKit.h"
#include "nesting/tests/EsicupLayout.h"

namespace {

void Write(std::ostream& out, const std::vector<FPoint>& points) {
  char text[64];
  for (const FPoint& p : points) {
    std::snprintf(text, sizeof text, " %.9g %.9g", p.x, p.y);
    out << text;
  }
  out << "\n";
}


double SegmentDistance(FPoint p, FPoint a, FPoint b) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, len = dx * dx + dy * dy;
  const double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Whether the cut stays clear of every edge but its own: a notch deeper than the piece
// is thick there would cut through another notch or edge, which no notch of a pattern
// does.
bool CutFits(const std::vector<FPoint>& outline, size_t edge, const FPoint* cut, int m) {
  for (int c = 0; c + 1 < m; ++c)
    for (int step = 0; step <= 20; ++step) {
      const FPoint p{cut[c].x + (cut[c + 1].x - cut[c].x) * step / 20.0f,
                     cut[c].y + (cut[c + 1].y - cut[c].y) * step / 20.0f};
      for (size_t j = 0; j + 1 < outline.size(); ++j)
        if (j != edge && SegmentDistance(p, outline[j], outline[j + 1]) < 0.05) return false;
    }
  return true;
}

std::vector<Outline> AllPieces() {
  std::vector<Outline> all;
  for (const char* name : {"shirts", "trousers", "albano", "dagli"}) {
    const Layout layout = InstanceLayout(name);
    all.insert(all.end(), layout.pieces.begin(), layout.pieces.end());
  }
  return all;
}

std::string RunShapely(const std::string& input, double areaShare = 0.01) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string stem = "outline_shapely_" + std::to_string(::getpid());
  const std::filesystem::path in = dir / (stem + ".in"), out = dir / (stem + ".out");
  std::ofstream(in) << input;
  const std::string command = "timeout 300 /usr/bin/python3 " + std::string(VK_TEST_SOURCE_DIR) +
                              "/tests/outline_shapely_check.py " + in.string() + " " + std::to_string(areaShare) +
                              " > " + out.string();
  const int status = std::system(command.c_str());
  std::ifstream file(out);
  std::string verdict((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  return status == 0 ? verdict : "shapely run failed: " + command;
}

}  // namespace

TEST(OutlineShapely, EqualGapsMatchTheMitredBuffer) {
  const std::vector<Outline> pieces = AllPieces();
  ASSERT_FALSE(pieces.empty());
  std::string input;
  int refused = 0;
  for (const Outline& piece : pieces)
    for (float gap : {0.5f, 1.0f}) {
      const float gaps[4] = {gap, gap, gap, gap};
      CPointArray a = PointArray(piece);
      if (markerfiles::ShrinkOutline(a, gaps) != 0) {
        ++refused;
        continue;
      }
      std::ostringstream line;
      line << "gap " << gap;
      Write(line, piece);
      line << "result";
      Write(line, PointsOf(a));
      input += line.str();
    }
  EXPECT_EQ(refused, 0) << "pieces whose offset was refused";
  // The published pieces come within 1 % of the full mitre. Our own pieces, used where
  // the published ones are not beside the repository, are small and carry V notches and
  // L-shaped bites, where the edge offset and the full mitre (limit 1e4) part by up to
  // about 3.5 % of their area; they are held to 4 %.
  const bool published = std::filesystem::exists(InstancePath("shirts"));
  EXPECT_EQ(RunShapely(input, published ? 0.01 : 0.04), "ok\n");
}

TEST(OutlineShapely, RandomNotchesLeaveSimpleOutlinesSmallerByTheirArea) {
  const std::vector<Outline> pieces = AllPieces();
  ASSERT_FALSE(pieces.empty());
  std::mt19937 random(101);
  const float width = 0.4f, depth = 0.6f;
  std::string input;
  int cutPieces = 0;
  for (const Outline& piece : pieces) {
    CPointArray a = PointArray(piece);
    double cutArea = 0;
    int notches = 0;
    // Up to three notches, each on a straight edge long enough to hold it two widths
    // clear of both ends.
    for (int tries = 0; tries < 12 && notches < 3; ++tries) {
      const std::vector<FPoint> now = PointsOf(a);
      const size_t k = std::uniform_int_distribution<size_t>(0, now.size() - 2)(random);
      const FPoint p = now[k], q = now[k + 1];
      const double len = std::hypot(double(q.x) - p.x, double(q.y) - p.y);
      if (len < 5 * width) continue;
      const double t = std::uniform_real_distribution<double>(2 * width / len, 1 - 2 * width / len)(random);
      markerfiles::NotchCut notch;
      notch.kind = (tries % 2) ? 3 : 4;
      notch.position = {float(p.x + (q.x - p.x) * t), float(p.y + (q.y - p.y) * t)};
      // Outward: to the right of a counter-clockwise edge; the cut reaches in.
      notch.direction = {float((q.y - p.y) / len), float(-(q.x - p.x) / len)};
      notch.depth = depth;
      notch.width = width;
      FPoint cut[4];
      const int m = markerfiles::NotchCutPoints(notch, cut);
      if (!CutFits(now, k, cut, m)) continue;
      const int before = a.GetSize();
      if (markerfiles::InsertNotchCut(a, cut, m) != 0) continue;
      EXPECT_EQ(a.GetSize(), before + m);
      cutArea += m == 3 ? width * depth / 2 : width * depth;
      ++notches;
    }
    if (notches == 0) continue;
    ++cutPieces;
    std::ostringstream line;
    line << "notch " << cutArea << " " << notches;
    Write(line, piece);
    line << "result";
    Write(line, PointsOf(a));
    input += line.str();
  }
  EXPECT_GT(cutPieces, int(pieces.size()) / 2);
  EXPECT_EQ(RunShapely(input), "ok\n");
}
