// Plot jobs for the plot writer's benchmark and its output check: the benchmark's
// marker of n pieces (eight outline lines and a curve each, twelve across a 160 cm
// cloth, pages of 100 cm along x), and jobs drawn from a seed: outlines of lines,
// arcs, curves and polylines (some taken backwards, some listed, some sought),
// notches on them, loose shapes, knife shapes, groups on a grid and copies of groups
// in the same place (equal centres and equal boxes), turned and framed pages, and
// the writer's and the plotter's words at random.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/RecordLayout.h"
#include "devices/HpglWriter.h"
#include "devices/Plotter.h"
#include "pattern/Shape.h"
#include "pattern/ShapeGroup.h"

namespace plotlayouts {

inline std::unique_ptr<CShape> Shape(int16_t type, std::vector<float> points, int16_t count) {
  auto s = std::make_unique<CShape>();
  s->SetGeometry(type, points.data(), &count);
  return s;
}

struct PlotJob {
  std::vector<std::unique_ptr<CShapeGroup>> groups;
  std::vector<CShapeGroup*> pointers;
  std::vector<PlotPage> pages;
  CPlotter plotter;
  int16_t options[PlotOption::kCount] = {};
  int16_t nominalSize = 0, colourOutput = 0;

  void Add(std::unique_ptr<CShapeGroup> g) {
    pointers.push_back(g.get());
    groups.push_back(std::move(g));
  }
  bool Write(const char* path) const {
    CHpglWriter w;
    std::copy(options, options + PlotOption::kCount, w.m_options);
    w.m_nominalSize = nominalSize;
    w.m_colourOutput = colourOutput;
    return w.WritePieces(pointers, pages, plotter, path);
  }
};

// The benchmark's marker: `pieces` groups of an octagon of lines and a curve inside.
inline void MakeBenchMarker(int pieces, PlotJob* job) {
  constexpr int kAcross = 12;
  constexpr float kPieceLength = 12, kPieceWidth = 10, kPitchX = 14, kPitchY = 13, kPageLength = 100;
  float length = 0;
  for (int i = 0; i < pieces; ++i) {
    const float x = 1 + kPitchX * static_cast<float>(i / kAcross), y = 1 + kPitchY * static_cast<float>(i % kAcross);
    auto g = std::make_unique<CShapeGroup>();
    g->m_id = i + 1;
    const float px[8] = {x + 2, x + kPieceLength - 2, x + kPieceLength, x + kPieceLength,
                         x + kPieceLength - 2, x + 2, x, x};
    const float py[8] = {y, y, y + 2, y + kPieceWidth - 2, y + kPieceWidth, y + kPieceWidth, y + kPieceWidth - 2, y + 2};
    for (int k = 0; k < 8; ++k)
      g->AddShape(Shape(kGeomLine, {px[k], py[k], px[(k + 1) % 8], py[(k + 1) % 8]}, 2));
    g->AddShape(Shape(kGeomSmoothCurve, {x + 3, y + 5, x + 6, y + 7, x + 9, y + 4, 0, 0}, 3));
    CBoundBox box;
    g->GetBoundingBox(box);
    length = std::max(length, x + kPieceLength + 1);
    job->Add(std::move(g));
  }
  for (float x = 0; x < length; x += kPageLength) {
    PlotPage page;
    page.xmin = x;
    page.xmax = x + kPageLength;
    page.ymin = 0;
    page.ymax = 160;
    job->pages.push_back(page);
  }
  job->plotter.m_name = "Plotter";
  job->plotter.m_cmdFrame = "";  // continuous pages
  job->options[PlotOption::kDrawOutline2] = 1;
}

// A notch record at the shape's point: end 0 of `kind`, end 1 none, pointing along
// (dx, dy), `width` wide.
inline std::unique_ptr<CShape> Notch(float x, float y, int16_t kind, float dx, float dy, float width) {
  std::vector<uint8_t> rec(Mark37Rec::kSize, 0);
  RecSetI16(rec.data(), 0, 1);
  RecSetI16(rec.data(), 2, kind);
  RecSetI16(rec.data(), 4, -1);
  RecSetF32(rec.data(), 24, dx);
  RecSetF32(rec.data(), 28, dy);
  RecSetF32(rec.data(), 48, width);
  auto notch = std::make_unique<CShape>();
  const float at[2] = {x, y};
  notch->SetGeometry(kGeomTwoArmMark, at, rec.data());
  return notch;
}

// A job drawn from `seed` with about `count` groups.
inline void MakeRandomJob(uint32_t seed, int count, PlotJob* job) {
  std::mt19937 rng(seed);
  auto uniform = [&rng](float a, float b) { return a + (b - a) * static_cast<float>(rng() % 1000000) / 1.0e6f; };
  auto chance = [&rng](int percent) { return static_cast<int>(rng() % 100) < percent; };
  const float length = 40.0f + static_cast<float>(count) * 3.0f, width = 150;
  for (int n = 0; n < count; ++n) {
    if (n > 0 && chance(12)) {
      // A copy of the last group in the same place: equal centre, equal box.
      auto copy = std::make_unique<CShapeGroup>();
      copy->CopyFrom(*job->groups.back());
      copy->m_id = chance(10) ? -1 : n + 1;
      job->Add(std::move(copy));
      continue;
    }
    auto g = std::make_unique<CShapeGroup>();
    g->m_id = chance(5) ? -1 : n + 1;
    float cx = uniform(2, length - 2), cy = uniform(2, width - 2);
    if (chance(50)) {  // on a grid: rows and columns of equal centres
      cx = 5.0f * std::round(cx / 5.0f);
      cy = 5.0f * std::round(cy / 5.0f);
    }
    const float rx = uniform(1, 8), ry = uniform(1, 8);
    const int sides = 3 + static_cast<int>(rng() % 6);
    std::vector<FPoint> corner;
    for (int k = 0; k < sides; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
      corner.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    CIntArray outline;
    for (int k = 0; k < sides; ++k) {
      FPoint a = corner[static_cast<size_t>(k)], b = corner[static_cast<size_t>((k + 1) % sides)];
      const bool backwards = chance(25);
      if (backwards) std::swap(a, b);
      const float mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
      std::unique_ptr<CShape> s;
      switch (rng() % 5) {
        case 0:
        case 1:
          s = Shape(kGeomLine, {a.x, a.y, b.x, b.y}, 2);
          break;
        case 2:
          s = Shape(kGeomPolyline, {a.x, a.y, mx + uniform(-0.5f, 0.5f), my + uniform(-0.5f, 0.5f), b.x, b.y}, 3);
          break;
        case 3: {
          const float trim = chance(15) ? uniform(0.1f, 0.5f) : 0.0f;
          s = Shape(kGeomSmoothCurve,
                    {a.x, a.y, mx + uniform(-1, 1), my + uniform(-1, 1), b.x, b.y, trim, trim > 0 ? trim + 50 : 0}, 3);
          break;
        }
        default: {
          // An arc through the ends about a centre off the chord's middle.
          const float dx = b.x - a.x, dy = b.y - a.y, off = uniform(0.6f, 2.0f);
          const float ox = mx - dy * off, oy = my + dx * off;
          const float r = std::hypot(a.x - ox, a.y - oy);
          float sa = std::atan2(a.y - oy, a.x - ox) * 57.29578f, ea = std::atan2(b.y - oy, b.x - ox) * 57.29578f;
          if (ea < sa) ea += 360;
          s = Shape(kGeomArc, {ox, oy, r, sa, ea}, 1);
          break;
        }
      }
      if (chance(30)) s->SetLinkKind(chance(50) ? kLinkOutline : kLinkAttach);
      if (chance(4)) s->SetFlags(CHpglWriter::kFlagKnifeShape);
      g->AddShape(std::move(s));
      outline.Add(backwards ? -g->GetShapeCount() : g->GetShapeCount());
    }
    for (int k = 0; k < sides; ++k)
      if (chance(20)) {
        const FPoint& p = corner[static_cast<size_t>(k)];
        const int16_t kinds[] = {1, 3, 4};
        // Drawn one by one: the order a call's arguments are worked out in is the
        // compiler's, and every build must make the same job.
        const int16_t kind = kinds[rng() % 3];
        const float dx = uniform(-0.5f, 0.5f), dy = uniform(-0.5f, 0.5f), notchWidth = uniform(0.1f, 0.6f);
        g->AddShape(Notch(p.x, p.y, kind, dx, dy, notchWidth));
      }
    CIntArray inner;
    const int loose = static_cast<int>(rng() % 3);
    for (int k = 0; k < loose; ++k) {
      const float x = cx + uniform(-rx, rx) / 2, y = cy + uniform(-ry, ry) / 2;
      switch (rng() % 4) {
        case 0: g->AddShape(Shape(kGeomSmoothCurve, {x, y, x + 1, y + 1, x + 2, y, x + 3, y - 1, 0, 0}, 4)); break;
        case 1: g->AddShape(Shape(kGeomLine, {x, y, x + uniform(-2, 2), y + uniform(-2, 2)}, 2)); break;
        case 2: g->AddShape(Shape(kGeomPoint, {x, y}, 1)); break;
        default: g->AddShape(Shape(kGeomPolyline, {x, y, x + 1, y, x + 1, y + 1, x, y + 1}, 4)); break;
      }
      inner.Add(g->GetShapeCount());
    }
    if (chance(50)) {
      if (seed % 10 == 0 && n == count / 2) outline.Add(99);  // a listed shape that is not there: the job fails
      g->SetIdList(2, outline);
      if (inner.GetSize() > 0 && chance(60)) g->SetIdList(1, inner);
    }
    if (chance(30)) g->m_box = CBoundBox(0, 0, 1, 1);  // a stale box, replaced by the job
    job->Add(std::move(g));
  }
  for (float x = 0; x < length;) {
    const float step = uniform(30, 120);
    PlotPage page;
    page.xmin = x;
    page.xmax = x + step;
    page.ymin = 0;
    page.ymax = width;
    const bool turned = chance(30);
    const uint32_t edges = chance(40) ? (rng() % 16) << 8 : 0;
    page.flags = static_cast<uint16_t>((turned ? 1 : 0) | edges);
    job->pages.push_back(page);
    x += step;
  }
  CPlotter& p = job->plotter;
  p.m_name = "Plotter";
  if (chance(50)) p.m_cmdFrame = "";
  if (chance(30)) p.m_separator = " ";
  p.m_origin = static_cast<int16_t>(rng() % 2);
  p.m_scale = uniform(0.9f, 1.1f);
  p.m_lengthCorrection = uniform(-0.01f, 0.01f);
  p.m_widthCorrection = uniform(-0.01f, 0.01f);
  p.m_overstep = chance(20) ? 0 : uniform(0.05f, 0.3f);
  p.m_endFeed = uniform(0, 5);
  p.m_paperOffsetX = uniform(0, 2);
  p.m_penOffsetY = uniform(0, 2);
  if (chance(20)) p.m_cmdSelectKnife = p.m_cmdSelectPen;
  for (int w = 0; w <= 32; ++w) job->options[w] = chance(40) ? 1 : 0;
  job->options[PlotOption::kCuttingMode] = static_cast<int16_t>(rng() % 3);
  job->nominalSize = chance(20) ? 1 : 0;
  job->colourOutput = chance(20) ? 1 : 0;
}

}  // namespace plotlayouts
