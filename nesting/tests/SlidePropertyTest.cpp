// Random pushes on beds of the published strip-packing layouts (shirts, trousers): every
// slid position passes the collision test, and Clipper, an independent polygon library,
// finds no overlap of it with a neighbour deeper than the overlap tolerance.
#include <gtest/gtest.h>

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "draw/ViewTransform.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "nesting/CollisionTest.h"
#include "nesting/SlideToContact.h"
#include "nesting/tests/NestingKit.h"

using namespace nesting;

namespace {

constexpr double kScale = 10000;  // Clipper's integer unit: 0.0001

ClipperLib::Path ToPath(const Outline& o) {
  ClipperLib::Path path;
  for (size_t i = 0; i + 1 < o.size(); ++i)
    path.emplace_back(ClipperLib::cInt(std::llround(o[i].x * kScale)), ClipperLib::cInt(std::llround(o[i].y * kScale)));
  return path;
}

// Whether the common part of a and b is thicker than `depth` somewhere: what is left of
// it after shrinking by half the depth.
bool OverlapDeeperThan(const Outline& a, const Outline& b, double depth) {
  ClipperLib::Clipper c;
  c.AddPath(ToPath(a), ClipperLib::ptSubject, true);
  c.AddPath(ToPath(b), ClipperLib::ptClip, true);
  ClipperLib::Paths common;
  c.Execute(ClipperLib::ctIntersection, common, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  if (common.empty()) return false;
  ClipperLib::ClipperOffset shrink;
  shrink.AddPaths(common, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
  ClipperLib::Paths left;
  shrink.Execute(left, -depth / 2 * kScale);
  double area = 0;
  for (const auto& p : left) area += std::fabs(ClipperLib::Area(p));
  return area > 0;
}

double SignedArea(const Outline& o) {
  double a = 0;
  for (size_t i = 0; i + 1 < o.size(); ++i) a += double(o[i].x) * o[i + 1].y - double(o[i + 1].x) * o[i].y;
  return a / 2;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The published layout of an instance: every placed piece's outline, closed and
// counter-clockwise, and the strip width.
struct Layout {
  float width = 0;
  std::vector<Outline> pieces;
};

Layout ReadLayout(const std::string& xmlPath) {
  const std::string xml = ReadAll(xmlPath);
  Layout layout;
  std::map<std::string, Outline> polygons;
  const std::regex polygon(R"re(<polygon id="([^"]+)"[^>]*>([\s\S]*?)</polygon>)re");
  const std::regex segment(R"re(<segment[^>]*x0="\s*([-0-9.eE]+)"[^>]*y0="\s*([-0-9.eE]+)")re");
  for (std::sregex_iterator it(xml.begin(), xml.end(), polygon), end; it != end; ++it) {
    Outline o;
    const std::string body = (*it)[2];
    for (std::sregex_iterator s(body.begin(), body.end(), segment); s != end; ++s)
      o.push_back(FPoint{std::stof((*s)[1]), std::stof((*s)[2])});
    if (o.empty()) continue;
    o.push_back(o.front());
    polygons[(*it)[1]] = o;
  }
  std::map<std::string, std::string> pieceToPolygon;
  const std::regex piece(R"re(<piece id="([^"]+)"[^>]*>[\s\S]*?<component idPolygon="([^"]+)")re");
  for (std::sregex_iterator it(xml.begin(), xml.end(), piece), end; it != end; ++it)
    pieceToPolygon[(*it)[1]] = (*it)[2];
  const Outline& board = polygons[pieceToPolygon["board0"]];
  for (const FPoint& p : board) layout.width = std::max(layout.width, p.y);

  const size_t first = xml.find("<solution>");
  const size_t last = xml.find("</solution>", first);
  const std::string solution = xml.substr(first, last - first);
  const std::regex placement(
      R"re(<placement angle="([-0-9.]+)"[^>]*idPiece="([^"]+)"[^>]*x="([-0-9.eE]+)"\s*y="([-0-9.eE]+)")re");
  for (std::sregex_iterator it(solution.begin(), solution.end(), placement), end; it != end; ++it) {
    const double angle = std::stod((*it)[1]) * M_PI / 180;
    const double x = std::stod((*it)[3]), y = std::stod((*it)[4]);
    Outline o = polygons[pieceToPolygon[(*it)[2]]];
    for (FPoint& p : o)
      p = FPoint{float(p.x * std::cos(angle) - p.y * std::sin(angle) + x),
                 float(p.x * std::sin(angle) + p.y * std::cos(angle) + y)};
    if (SignedArea(o) < 0) std::reverse(o.begin(), o.end());
    layout.pieces.push_back(o);
  }
  return layout;
}

void PushAtRandom(const char* instance, uint32_t seed, int pushes) {
  const std::string path = std::string(VK_NESTING_DIR) + "/" + instance + "/" + instance + ".xml";
  if (!std::ifstream(path)) GTEST_SKIP() << "no instance at " << path;
  const Layout layout = ReadLayout(path);
  ASSERT_GT(layout.pieces.size(), 20u);
  ASSERT_GT(layout.width, 0);

  // The bed: the published pieces that lie on the strip and clear of those laid
  // before them (the published layouts are not all free of overlap).
  float length = 0;
  for (const Outline& o : layout.pieces)
    for (const FPoint& p : o) length = std::max(length, p.x);
  TestBed bed(layout.width, length + 20);
  std::vector<Outline> laid;
  std::vector<CPlacedPiece*> pieces;
  const Outline fabric = bed.Fabric();
  for (const Outline& o : layout.pieces) {
    bool clear = true;
    for (const FPoint& p : o) clear = clear && p.y >= -0.001f && p.y <= layout.width + 0.001f && p.x >= -0.001f;
    for (const Outline& other : laid) clear = clear && !OverlapDeeperThan(o, other, 0.01);
    if (!clear) continue;
    laid.push_back(o);
    pieces.push_back(bed.Add(o));
  }
  ASSERT_GT(laid.size(), layout.pieces.size() / 2);

  std::mt19937 random(seed);
  std::uniform_int_distribution<size_t> pick(0, laid.size() - 1);
  std::uniform_real_distribution<float> angle(0, 2 * float(M_PI));
  CViewTransform view;
  CPlacedPieceList onFabric;
  GetPiecesOnFabric(bed.Layer(), 1, &onFabric);
  int moved = 0;
  for (int n = 0; n < pushes; ++n) {
    const size_t i = pick(random);
    CPlacedPiece* piece = pieces[i];
    Outline outline = laid[i];
    float box[4];
    BoxOf(outline, box);
    const FPoint start{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    // Axis pushes as the arrow keys give them, and pushes in any direction.
    const float a = n % 3 == 0 ? float(M_PI / 2) * float(n / 3 % 4) : angle(random);
    const FPoint target{start.x + 5 * std::cos(a), start.y + 5 * std::sin(a)};
    CPlacedPieceList self;
    self.Add(piece);
    const int steps = n % 2 ? 2 : 1;
    const int16_t result = SlidePieceToContact(view, bed.Layer(), 1, steps, outline.data(), int(outline.size()),
                                               box, fabric.data(), int(fabric.size()), start, target, &self,
                                               nullptr, false);
    if (result != kSlideMoved) continue;
    ++moved;
    SCOPED_TRACE(testing::Message() << instance << " push " << n << " of piece " << i << " at angle " << a);
    EXPECT_EQ(TestPieceCollision(0, onFabric, outline.data(), int(outline.size()), box, fabric.data(),
                                 int(fabric.size()), &self, nullptr),
              kCollisionFree);
    for (size_t k = 0; k < laid.size(); ++k)
      if (k != i) EXPECT_FALSE(OverlapDeeperThan(outline, laid[k], kPieceOverlapTolerance)) << "neighbour " << k;
  }
  EXPECT_GT(moved, pushes / 2);
}

TEST(SlideProperty, ShirtsBed) { PushAtRandom("shirts", 94, 400); }
TEST(SlideProperty, TrousersBed) { PushAtRandom("trousers", 7, 400); }

}  // namespace
