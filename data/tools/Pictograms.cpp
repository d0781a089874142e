// Reading and drawing the pictogram text.
#include "data/tools/Pictograms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Point {
  int x = 0, y = 0;
};

// The pixels of one pictogram, stored row by row from the top, so (x, y) is at y * width + x. They
// start clear, and each shape overwrites what earlier ones left.
class Canvas {
 public:
  Canvas(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width) * size_t(height), kToolImageClear) {}
  void Put(int x, int y, uint32_t colour) {
    // Points off the canvas are dropped here, which lets Round scan a box that reaches past the
    // edges.
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) m_pixels[size_t(y) * size_t(m_width) + size_t(x)] = colour;
  }
  // Bresenham's line, with both ends drawn; equal ends give one pixel. From (0, 0) to (2, 1), err
  // starts at 1 and the pixels are (0, 0), (1, 1) and (2, 1).
  void Line(Point a, Point b, uint32_t colour) {
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      Put(a.x, a.y, colour);
      if (a.x == b.x && a.y == b.y) return;
      // Both tests use the error from before the step, so one pass can move in x and y together
      // and make a diagonal step.
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        a.x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        a.y += sy;
      }
    }
  }
  // Pixels whose centres lie inside the polygon (even-odd).
  void FillPolygon(const std::vector<Point>& p, uint32_t colour) {
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x) {
        bool inside = false;
        // j trails i by one and starts at the last point, so the closing edge is counted too.
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
          const double yi = p[i].y, yj = p[j].y, xi = p[i].x, xj = p[j].x;
          // Counts the edges crossed to the right of the pixel. An edge counts only when its ends
          // lie on different sides of the row, which skips level edges, so yj - yi is not zero
          // here, and counts a corner shared by a rising pair of edges once.
          if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        if (inside) Put(x, y, colour);
      }
  }
  // Pixels of a ring (and the disc inside it) about a centre; `from` and `to` bound
  // the ring's angle in degrees, counter-clockwise from the right as seen.
  void Round(Point c, int r, uint32_t line, const uint32_t* fill, double from, double to) {
    for (int y = c.y - r - 1; y <= c.y + r + 1; ++y)
      for (int x = c.x - r - 1; x <= c.x + r + 1; ++x) {
        const double d = std::hypot(double(x - c.x), double(y - c.y));
        // The disc ignores the angles. With r = 2 an offset of (1, 1) is 1.41 away and is filled,
        // (1, 2) is 2.24 away and belongs to the ring, and (2, 2) at 2.83 is left alone.
        if (fill != nullptr && d < r - 0.5) Put(x, y, *fill);
        if (std::fabs(d - r) >= 0.5) continue;
        // Rows grow downwards, so y is subtracted the other way round to make angles run
        // counter-clockwise. atan2 ends at 180, hence the added turn: for an arc from 270 to 450
        // the rightmost pixel goes from 0 to 360 and is drawn.
        double a = std::atan2(double(c.y - y), double(x - c.x)) * 180 / M_PI;
        if (a < from) a += 360;
        if (a <= to) Put(x, y, line);
      }
  }
  std::vector<uint32_t> Take() { return std::move(m_pixels); }

 private:
  int m_width, m_height;
  std::vector<uint32_t> m_pixels;
};

// Returns false so that a caller can report and leave in one statement. The error record may be
// null.
bool Fail(SToolImageError* e, int line, const std::string& what) {
  if (e != nullptr) {
    e->line = line;
    e->message = CString(what.c_str());
  }
  return false;
}

// Accepts a whole decimal word within lo to hi and leaves *out untouched otherwise. Nine
// characters at most keep the value within a 32-bit long.
bool Integer(const std::string& w, long lo, long hi, long* out) {
  if (w.empty() || w.size() > 9) return false;
  char* end = nullptr;
  const long v = std::strtol(w.c_str(), &end, 10);
  if (*end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

}  // namespace

// Works line by line: colour lines fill the palette, "pictogram" opens a canvas, shape lines draw
// on it and "end" moves its pixels into the list. A canvas that is not null means a pictogram is
// open. *out is assigned only after the whole text has passed, so a failure leaves it as it was.
bool ReadPictograms(const char* text, size_t size, int width, int height, std::vector<SToolImage>* out,
                    SToolImageError* error) {
  std::istringstream in(std::string(text, size));
  std::map<char, uint32_t> palette;
  std::set<unsigned> ids;
  std::vector<SToolImage> images;
  std::unique_ptr<Canvas> canvas;
  SToolImage current;
  bool drawn = false;
  int number = 0;
  std::string line;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string one; words >> one;) w.push_back(one);
    if (w.empty()) continue;
    const std::string& key = w[0];
    // The count test comes before the palette is indexed, because indexing a map adds a missing
    // key.
    auto colour = [&](const std::string& letter, uint32_t* c) {
      if (letter.size() != 1 || palette.count(letter[0]) == 0) return false;
      *c = palette[letter[0]];
      return true;
    };
    // The points from word `from` on, on the grid.
    auto points = [&](size_t from, std::vector<Point>* p) {
      // The word count must be at least `from`, or the unsigned difference wraps. The shape lines
      // check this before they call.
      if ((w.size() - from) % 2 != 0) return false;
      for (size_t i = from; i + 1 < w.size(); i += 2) {
        long x = 0, y = 0;
        if (!Integer(w[i], 0, width - 1, &x) || !Integer(w[i + 1], 0, height - 1, &y)) return false;
        p->push_back({int(x), int(y)});
      }
      return true;
    };
    if (key == "size") {
      long wd = 0, ht = 0;
      if (w.size() != 3 || !Integer(w[1], 1, kMaxToolImageSide, &wd) || !Integer(w[2], 1, kMaxToolImageSide, &ht))
        return Fail(error, number, "size wants a width and a height");
      // The line only confirms the size the caller passed in; it does not set it.
      if (wd != width || ht != height) return Fail(error, number, "the pictograms' size differs from the images'");
    } else if (key == "colour") {
      uint32_t c = 0;
      char* end = nullptr;
      if (w.size() != 3 || w[1].size() != 1 || w[2].size() != 6) return Fail(error, number, "colour wants a letter and RRGGBB");
      c = static_cast<uint32_t>(std::strtoul(w[2].c_str(), &end, 16));
      if (*end != '\0') return Fail(error, number, "colour wants a letter and RRGGBB");
      if (c == 0xFF00FF) return Fail(error, number, "magenta stands for clear pixels in the strip");
      // The canvas stores colour values, not letters, so giving a letter a new colour affects only
      // the lines that follow.
      palette[w[1][0]] = c;
    } else if (key == "pictogram") {
      long id = 0;
      if (canvas != nullptr) return Fail(error, number, "a pictogram before the last one's end");
      if (w.size() < 3 || !Integer(w[1], 1, 65535, &id)) return Fail(error, number, "pictogram wants a command id and a name");
      if (!ids.insert(unsigned(id)).second) return Fail(error, number, "command id " + w[1] + " has a pictogram already");
      if (images.size() >= size_t(kMaxToolImages)) return Fail(error, number, "too many pictograms");
      current = SToolImage{};
      current.id = unsigned(id);
      std::string name;
      for (size_t i = 2; i < w.size(); ++i) name += (i > 2 ? " " : "") + w[i];
      current.name = name.c_str();
      canvas = std::make_unique<Canvas>(width, height);
      drawn = false;
    } else if (key == "end") {
      if (canvas == nullptr) return Fail(error, number, "end without a pictogram");
      if (!drawn) return Fail(error, number, "a pictogram that draws nothing");
      current.pixels = canvas->Take();
      images.push_back(std::move(current));
      // Closes the pictogram; the moved-from canvas must not be drawn on again.
      canvas.reset();
    } else {
      if (canvas == nullptr) return Fail(error, number, "'" + key + "' outside a pictogram");
      uint32_t c = 0, f = 0;
      if (w.size() < 2 || !colour(w[1], &c)) return Fail(error, number, "'" + key + "' wants a colour letter first");
      // Shapes that may be filled name the fill's letter next, or "-" for none.
      const bool fills = key == "polygon" || key == "rect" || key == "circle";
      // With too few words this is false, and the shape's own word count check reports the line.
      const bool filled = fills && w.size() > 2 && w[2] != "-";
      if (filled && !colour(w[2], &f)) return Fail(error, number, "'" + key + "' wants a fill letter or -");
      std::vector<Point> p;
      if (key == "line" || key == "dot") {
        if (!points(2, &p) || p.empty() || (key == "line" ? p.size() < 2 : p.size() != 1))
          return Fail(error, number, key == "line" ? "line wants two points or more on the grid" : "dot wants a point on the grid");
        // Joins each point to the next, so a line may have many corners. A dot has one point,
        // draws no segment here and is put by the next statement.
        for (size_t i = 0; i + 1 < p.size(); ++i) canvas->Line(p[i], p[i + 1], c);
        if (p.size() == 1) canvas->Put(p[0].x, p[0].y, c);
      } else if (key == "polygon") {
        if (w.size() < 3 || !points(3, &p) || p.size() < 3) return Fail(error, number, "polygon wants three points or more on the grid");
        // The fill goes first so that the outline covers it along the edge.
        if (filled) canvas->FillPolygon(p, f);
        for (size_t i = 0; i < p.size(); ++i) canvas->Line(p[i], p[(i + 1) % p.size()], c);
      } else if (key == "rect") {
        long x = 0, y = 0, wd = 0, ht = 0;
        // The checks run left to right, so x and y are already read when they limit the size. On a
        // grid 16 wide, a corner at x = 10 allows a width up to 6, which ends at column 15.
        if (w.size() != 7 || !Integer(w[3], 0, width - 1, &x) || !Integer(w[4], 0, height - 1, &y) ||
            !Integer(w[5], 1, width - x, &wd) || !Integer(w[6], 1, height - y, &ht))
          return Fail(error, number, "rect wants a corner on the grid, a width and a height inside it");
        const int x0 = int(x), y0 = int(y), x1 = x0 + int(wd) - 1, y1 = y0 + int(ht) - 1;
        // Only the inside is filled; a rectangle one or two pixels wide or high has none.
        if (filled)
          for (int y = y0 + 1; y < y1; ++y)
            for (int x = x0 + 1; x < x1; ++x) canvas->Put(x, y, f);
        canvas->Line({x0, y0}, {x1, y0}, c);
        canvas->Line({x1, y0}, {x1, y1}, c);
        canvas->Line({x1, y1}, {x0, y1}, c);
        canvas->Line({x0, y1}, {x0, y0}, c);
      } else if (key == "circle" || key == "arc") {
        long r = 0, from = 0, to = 360;
        // A circle has a fill word before its centre and an arc does not, so the centre starts at
        // word 3 or 2. The arc's two angles bring its count to 7.
        const size_t at = key == "circle" ? 3 : 2;
        const size_t count = key == "circle" ? 6 : 7;
        long cx = 0, cy = 0;
        if (w.size() != count || !Integer(w[at], 0, width - 1, &cx) || !Integer(w[at + 1], 0, height - 1, &cy) ||
            !Integer(w[at + 2], 1, std::max(width, height), &r) ||
            (key == "arc" && (!Integer(w[at + 3], -360, 360, &from) || !Integer(w[at + 4], -360, 720, &to) || to <= from)))
          return Fail(error, number,
                      key == "circle" ? "circle wants a fill letter or -, a centre on the grid and a radius"
                                      : "arc wants a centre on the grid, a radius and two angles, the second larger");
        canvas->Round({int(cx), int(cy)}, int(r), c, filled ? &f : nullptr, double(from), double(to));
      } else {
        return Fail(error, number, "unknown word '" + key + "'");
      }
      drawn = true;
    }
  }
  // The number is that of the last line read, as the text ended there.
  if (canvas != nullptr) return Fail(error, number, "the last pictogram has no end");
  *out = std::move(images);
  return true;
}

// An image with the same id is replaced whole, name included, and keeps its place in the set.
// Pictograms with new ids are appended in their own order.
void MergePictograms(std::vector<SToolImage> pictograms, SToolImageSet* set) {
  for (SToolImage& p : pictograms) {
    bool replaced = false;
    for (SToolImage& image : set->images)
      if (image.id == p.id) {
        image = std::move(p);
        replaced = true;
        break;
      }
    if (!replaced) set->images.push_back(std::move(p));
  }
}
