/*
 * Supplies the nesting tests with layouts of closed outlines, read from an instance's XML file or,
 * where that file cannot be opened, generated from the instance's name. InstanceLayout makes that
 * choice, and LayPublishedBed then lays the layout's pieces on a test bed, leaving out those that
 * leave the fabric or overlap one already laid. Overlap is judged with Clipper on scaled integer
 * coordinates. Outlines repeat their first point at the end, and the area and path conversions
 * here rely on it.
 */
#include "nesting/tests/EsicupLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "marker/PlacedPiece.h"

namespace {

// Shoelace sum over the closed outline, positive when it runs counter-clockwise. The products are
// formed in double because nearly equal float products would lose the small differences.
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

}  // namespace

ClipperLib::Path ToPath(const Outline& o) {
  ClipperLib::Path path;
  // Leaves out the repeated last point, since Clipper closes a path itself.
  for (size_t i = 0; i + 1 < o.size(); ++i)
    path.emplace_back(ClipperLib::cInt(std::llround(o[i].x * kClipperScale)), ClipperLib::cInt(std::llround(o[i].y * kClipperScale)));
  return path;
}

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
  // Shrinks the common area by half the depth from each side, so that a strip narrower than
  // `depth` disappears. With a depth of 0.01, a strip 0.008 wide vanishes and one 0.02 wide keeps
  // 0.01. The paths are in scaled units, so the offset must be scaled too.
  shrink.Execute(left, -depth / 2 * kClipperScale);
  double area = 0;
  for (const auto& p : left) area += std::fabs(ClipperLib::Area(p));
  return area > 0;
}

Layout ReadLayout(const std::string& xmlPath) {
  const std::string xml = ReadAll(xmlPath);
  Layout layout;
  std::map<std::string, Outline> polygons;
  const std::regex polygon(R"re(<polygon id="([^"]+)"[^>]*>([\s\S]*?)</polygon>)re");
  // Only the start of each segment is read, because its end is the start of the next one; the
  // first point is appended afterwards to close the outline.
  const std::regex segment(R"re(<segment[^>]*x0="\s*([-0-9.eE]+)"[^>]*y0="\s*([-0-9.eE]+)")re");
  for (std::sregex_iterator it(xml.begin(), xml.end(), polygon), end; it != end; ++it) {
    Outline o;
    const std::string body = (*it)[2];
    for (std::sregex_iterator s(body.begin(), body.end(), segment); s != end; ++s)
      o.push_back(FPoint{std::stof((*s)[1]), std::stof((*s)[2])});
    // Needed before the next line: front() on an empty outline is undefined.
    if (o.empty()) continue;
    o.push_back(o.front());
    polygons[(*it)[1]] = o;
  }
  std::map<std::string, std::string> pieceToPolygon;
  const std::regex piece(R"re(<piece id="([^"]+)"[^>]*>[\s\S]*?<component idPolygon="([^"]+)")re");
  for (std::sregex_iterator it(xml.begin(), xml.end(), piece), end; it != end; ++it)
    pieceToPolygon[(*it)[1]] = (*it)[2];
  // The piece named board0 is the fabric, and its highest y becomes the width.
  const Outline& board = polygons[pieceToPolygon["board0"]];
  for (const FPoint& p : board) layout.width = std::max(layout.width, p.y);

  // Placements are taken from the first solution only. A file without one makes substr throw
  // std::out_of_range.
  const size_t first = xml.find("<solution>");
  const size_t last = xml.find("</solution>", first);
  const std::string solution = xml.substr(first, last - first);
  const std::regex placement(
      R"re(<placement angle="([-0-9.]+)"[^>]*idPiece="([^"]+)"[^>]*x="([-0-9.eE]+)"\s*y="([-0-9.eE]+)")re");
  for (std::sregex_iterator it(solution.begin(), solution.end(), placement), end; it != end; ++it) {
    const double angle = std::stod((*it)[1]) * M_PI / 180;
    const double x = std::stod((*it)[3]), y = std::stod((*it)[4]);
    // A copy, since several placements may use the same polygon, each with its own turn and shift.
    Outline o = polygons[pieceToPolygon[(*it)[2]]];
    for (FPoint& p : o)
      p = FPoint{float(p.x * std::cos(angle) - p.y * std::sin(angle) + x),
                 float(p.x * std::sin(angle) + p.y * std::cos(angle) + y)};
    // Makes each outline counter-clockwise. Reversing keeps it closed because the first and last
    // points are equal.
    if (SignedArea(o) < 0) std::reverse(o.begin(), o.end());
    layout.pieces.push_back(o);
  }
  return layout;
}

PublishedBed LayPublishedBed(const Layout& layout) {
  PublishedBed out;
  float length = 0;
  for (const Outline& o : layout.pieces)
    for (const FPoint& p : o) length = std::max(length, p.x);
  // The length covers the pieces that are left out below as well, so no check against the far end
  // is needed there.
  out.bed = std::make_unique<TestBed>(layout.width, length + 20);
  for (const Outline& o : layout.pieces) {
    bool clear = true;
    for (const FPoint& p : o) clear = clear && p.y >= -0.001f && p.y <= layout.width + 0.001f && p.x >= -0.001f;
    // Each piece is tested against those laid before it, so of two that overlap the earlier one
    // stays. `laid` and `pieces` grow together and share their index.
    for (const Outline& other : out.laid) clear = clear && !OverlapDeeperThan(o, other, 0.01);
    if (!clear) continue;
    out.laid.push_back(o);
    out.pieces.push_back(out.bed->Add(o));
  }
  return out;
}

std::string InstancePath(const std::string& name) {
  // The folder the build found, unless the environment names another.
  const char* folder = std::getenv("VK_NESTING_DIR");
  // A variable that is set but empty counts as not set. The name serves as both folder and file:
  // "abc" gives abc/abc.xml below the base folder.
  return std::string(folder != nullptr && folder[0] != 0 ? folder : VK_NESTING_DIR) + "/" + name + "/" + name + ".xml";
}

namespace {

// A garment-like outline in the cell (x, y, w, h), counter-clockwise, closed and
// simple: a rectangle whose top has a V notch, with a slanted right side or an L-shaped
// bite; the notch stays left of where the top ends.
Outline GarmentLike(std::mt19937& random, float x, float y, float w, float h) {
  std::uniform_real_distribution<float> unit(0, 1);
  Outline o;
  const int kind = static_cast<int>(random() % 3);
  const float notchAt = x + w * (0.3f + 0.4f * unit(random)), notchDepth = h * (0.15f + 0.25f * unit(random));
  const float slant = kind == 1 ? w * 0.3f * unit(random) : 0;
  float bw = 0, bh = 0;
  if (kind == 2) bw = w * (0.25f + 0.25f * unit(random)), bh = h * (0.3f + 0.3f * unit(random));
  const float topEnd = x + w - (kind == 2 ? bw : slant);
  // The notch is 0.08 w wide on each side, so keeping its tip 0.1 w before the end of the top
  // leaves 0.02 w of straight edge. With w = 10 and a bite of 5, the top ends at x + 5; a tip
  // drawn at x + 7 is moved to x + 4 and its right shoulder lies at x + 4.8.
  const float notch = std::min(notchAt, topEnd - w * 0.1f);
  o.push_back({x, y});
  o.push_back({x + w, y});
  if (kind == 2) {  // an L: a bite out of the top right corner
    o.push_back({x + w, y + h - bh});
    o.push_back({x + w - bw, y + h - bh});
    o.push_back({x + w - bw, y + h});
  } else {
    o.push_back({x + w - slant, y + h});
  }
  o.push_back({notch + w * 0.08f, y + h});
  o.push_back({notch, y + h - notchDepth});
  o.push_back({notch - w * 0.08f, y + h});
  o.push_back({x, y + h});
  o.push_back(o.front());
  return o;
}

}  // namespace

Layout InstanceLayout(const std::string& name, bool* published) {
  const std::string path = InstancePath(name);
  if (std::ifstream(path)) {
    if (published != nullptr) *published = true;
    return ReadLayout(path);
  }
  if (published != nullptr) *published = false;
  // Seeding from the name gives an instance the same pieces on each call. std::hash and the
  // distributions may differ between standard libraries, so exact coordinates should not be
  // written into tests.
  std::mt19937 random(static_cast<uint32_t>(std::hash<std::string>{}(name)));
  std::uniform_real_distribution<float> size(3, 9), gap(0.2f, 1.2f);
  Layout layout;
  layout.width = 40;
  float x = 0;
  // The count is looked at only between columns, so the last column may take it past 80.
  while (layout.pieces.size() < 80) {
    const float w = size(random);
    float y = gap(random);
    while (true) {
      const float h = size(random);
      // The column ends at the first piece that would pass the width of 40. Its first piece always
      // fits, as it reaches 1.2 + 9 at most, so each column adds something and the outer loop
      // ends.
      if (y + h > layout.width) break;
      layout.pieces.push_back(GarmentLike(random, x, y, w, h));
      y += h + gap(random);
    }
    // Pieces in a column share the width w, so the next column starts at least 0.2 clear of them
    // and no two cells meet.
    x += w + gap(random);
  }
  return layout;
}
