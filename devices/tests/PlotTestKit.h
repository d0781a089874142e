// What the plot-file tests share: shape groups made in code, a plot job run into a
// temporary folder, and the file it wrote.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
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

}  // namespace plottest
