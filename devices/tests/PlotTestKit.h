// What the plot-file tests share: shape groups made in code, a plot job run into a
// temporary folder, and the file it wrote.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/ElementKinds.h"
#include "devices/HpglWriter.h"
#include "devices/Plotter.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

namespace plottest {

inline std::unique_ptr<CShape> Line(float x1, float y1, float x2, float y2) {
  auto s = std::make_unique<CShape>();
  const float p[4] = {x1, y1, x2, y2};
  s->SetGeometry(kGeomLine, p, nullptr);
  return s;
}

// A square of four lines counter-clockwise from its lower-left corner.
inline std::unique_ptr<CShapeGroup> Square(float x0, float y0, float side, int32_t id = 1) {
  auto g = std::make_unique<CShapeGroup>();
  g->m_id = id;
  const float x1 = x0 + side, y1 = y0 + side;
  g->AddShape(Line(x0, y0, x1, y0));
  g->AddShape(Line(x1, y0, x1, y1));
  g->AddShape(Line(x1, y1, x0, y1));
  g->AddShape(Line(x0, y1, x0, y0));
  CBoundBox box;
  g->GetBoundingBox(box);
  return g;
}

inline PlotPage Page(float x0, float y0, float x1, float y1, uint16_t flags = 0) {
  PlotPage p;
  p.xmin = x0;
  p.ymin = y0;
  p.xmax = x1;
  p.ymax = y1;
  p.flags = flags;
  return p;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<CShapeGroup*> Pointers(const std::vector<std::unique_ptr<CShapeGroup>>& groups) {
  std::vector<CShapeGroup*> out;
  for (const auto& g : groups) out.push_back(g.get());
  return out;
}

// What hp2xx, an HPGL reader of its own, reports on reading the plot file (its
// diagnostic output) while it draws the file as a PNG.
inline std::string Hp2xx(const std::string& plt, const std::string& png) {
  const std::string command = "hp2xx -m png -f '" + png + "' '" + plt + "' 2>&1 </dev/null";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    const int status = pclose(p);
    if (status != 0) out += "\nexit status " + std::to_string(status);
  }
  return out;
}

// The box of the pen-down strokes of an HPGL text, plotter units: the point a stroke
// starts from and every point it draws to.
struct StrokeBox {
  long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  void Add(long x, long y) {
    if (!any) x0 = x1 = x, y0 = y1 = y;
    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    any = true;
  }
};
inline StrokeBox PenDownBox(const std::string& hpgl) {
  StrokeBox box;
  long px = 0, py = 0;
  size_t at = 0;
  while (at < hpgl.size()) {
    const size_t end = std::min(hpgl.find(';', at), hpgl.size());
    std::string command = hpgl.substr(at, end - at);
    at = end + 1;
    command.erase(0, command.find_first_not_of(" \r\n"));
    if (command.size() < 2 || (command.compare(0, 2, "PU") != 0 && command.compare(0, 2, "PD") != 0)) continue;
    const bool down = command[1] == 'D';
    std::vector<long> numbers;
    for (const char* c = command.c_str() + 2; *c != '\0';) {
      char* next = nullptr;
      const long v = std::strtol(c, &next, 10);
      if (next == c) {
        ++c;
        continue;
      }
      numbers.push_back(v);
      c = next;
    }
    for (size_t k = 0; k + 1 < numbers.size(); k += 2) {
      if (down) {
        box.Add(px, py);
        box.Add(numbers[k], numbers[k + 1]);
      }
      px = numbers[k];
      py = numbers[k + 1];
    }
  }
  return box;
}

}  // namespace plottest
