// Markers for the ISO cutting-file writer's benchmark and its output check: the
// benchmark's lay of 200 notched panels (a 40-point outline of lines and three notch
// marks each), and markers drawn from a seed: outlines of lines, polylines, curves
// and arcs (some listed backwards, some clockwise), full discs, pieces cut along
// their stored outline, pieces that cannot be cut, notch marks in both variants on
// edges and corners, holes, internal cut lines and arcs, loose shapes that are not
// cut, matching points, and cut starts, reverse cuts and a fixed cut order at random.
#pragma once
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/FPoint.h"
#include "base/RecordLayout.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "markerfiles/IsoCutFile.h"
#include "pattern/Shape.h"

namespace cutlayouts {

inline std::unique_ptr<CShape> Shape(int16_t type, std::vector<float> points, int16_t count) {
  auto s = std::make_unique<CShape>();
  s->SetGeometry(type, points.data(), &count);
  return s;
}

// A notch mark: variant A's base point at `at` pointing along `d`, variant B's at `at2`
// along `d2`, with their depths.
inline std::unique_ptr<CShape> Mark(FPoint at, FPoint d, float depth, FPoint at2, FPoint d2, float depth2) {
  std::vector<uint8_t> rec(Mark37Rec::kSize, 0);
  RecSetI16(rec.data(), 0, 1);
  RecSetI16(rec.data(), 2, 3);
  RecSetI16(rec.data(), 4, 3);
  RecSetF32(rec.data(), 16, at2.x);
  RecSetF32(rec.data(), 20, at2.y);
  RecSetF32(rec.data(), 24, d.x);
  RecSetF32(rec.data(), 28, d.y);
  RecSetF32(rec.data(), 32, d2.x);
  RecSetF32(rec.data(), 36, d2.y);
  RecSetF32(rec.data(), 40, depth);
  RecSetF32(rec.data(), 44, depth2);
  RecSetF32(rec.data(), 48, 0.4f);
  auto s = std::make_unique<CShape>();
  const float anchor[2] = {at.x, at.y};
  s->SetGeometry(kGeomTwoArmMark, anchor, rec.data());
  return s;
}

struct CutMarker {
  std::vector<std::unique_ptr<CPlacedPiece>> owned;
  std::vector<const CPlacedPiece*> pieces;
  std::map<int32_t, markerfiles::IsoPieceCut> cuts;  // by serial
  std::vector<int32_t> cutOrder;
  float usedLength = 0, width = 150;

  CPlacedPiece* Add() {
    owned.push_back(std::make_unique<CPlacedPiece>());
    pieces.push_back(owned.back().get());
    return owned.back().get();
  }
  markerfiles::IsoCutLookup Lookup() const {
    if (cuts.empty()) return nullptr;
    return [this](const CPlacedPiece& p) {
      const auto found = cuts.find(p.GetSerialNumber());
      return found == cuts.end() ? markerfiles::IsoPieceCut{} : found->second;
    };
  }
};

// Piece i of the benchmark's lay: a rounded panel of 40 points in a lay 150 cm wide.
inline std::vector<FPoint> BenchOutline(int i) {
  const float x0 = 25.0f * float(i / 6), y0 = 25.0f * float(i % 6);
  std::vector<FPoint> o;
  for (int k = 0; k < 39; ++k) {
    const double a = 2 * M_PI * k / 39;
    o.push_back({float(x0 + 11 + 10 * std::cos(a)), float(y0 + 11 + 10 * std::sin(a))});
  }
  o.push_back(o[0]);
  return o;
}

// The benchmark's lay: `count` panels of 39 outline lines (id list 1) and three notch
// marks each, pointing to the panel's middle, the stored outline set too.
inline void MakeBenchMarker(int count, CutMarker* m) {
  for (int i = 0; i < count; ++i) {
    CPlacedPiece* p = m->Add();
    const std::vector<FPoint> o = BenchOutline(i);
    for (size_t k = 0; k + 1 < o.size(); ++k) p->AddShape(Shape(kGeomLine, {o[k].x, o[k].y, o[k + 1].x, o[k + 1].y}, 2));
    CIntArray ids;
    for (int k = 1; k < int(o.size()); ++k) ids.Add(k);
    p->SetIdList(1, ids);
    p->SetOutline(int(o.size()), o.data());
    p->SetSerialNumber(i + 1);
    for (int k : {5, 14, 25}) {
      const FPoint dir{o[0].x - 10 - o[k].x, o[0].y - o[k].y};
      p->AddShape(Mark(o[k], dir, 0.6f, o[k], dir, 0.6f));
    }
  }
  m->usedLength = 850;
}

// A marker drawn from `seed` with `count` pieces; every draw is a statement of its own,
// so that builds of other compilers draw the same markers.
inline void MakeRandomMarker(uint32_t seed, int count, CutMarker* m) {
  std::mt19937 rng(seed);
  auto uniform = [&rng](float a, float b) { return a + (b - a) * float(rng() % 1000000) / 1.0e6f; };
  auto chance = [&rng](int percent) { return int(rng() % 100) < percent; };
  m->usedLength = 30.0f + float(count) * 4.0f;
  for (int n = 0; n < count; ++n) {
    CPlacedPiece* p = m->Add();
    const int32_t serial = chance(8) && n > 0 ? int32_t(rng() % unsigned(n)) + 1 : n + 1;
    p->SetSerialNumber(serial);
    const float cx = uniform(-5, m->usedLength + 5), cy = uniform(-5, m->width + 5);
    const float rx = uniform(1, 12), ry = uniform(1, 12);
    std::vector<int32_t> shapeIds;
    auto add = [&](std::unique_ptr<CShape> s) {
      s->m_id = int32_t(rng() % 50) + 1;
      shapeIds.push_back(s->m_id);
      p->AddShape(std::move(s));
      return p->GetShapeCount();  // the entry of the shape just added
    };
    std::vector<FPoint> corner;
    const int kind = int(rng() % 100);
    if (kind < 6) {
      // Nothing to cut, or only a stored outline.
      if (kind >= 2) {
        const int sides = 3 + int(rng() % 5);
        for (int k = 0; k < sides; ++k) {
          const float a = 6.2831853f * float(k) / float(sides);
          corner.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
        }
        if (chance(50)) std::reverse(corner.begin(), corner.end());
        if (chance(50)) corner.push_back(corner.front());
        p->SetOutline(int(corner.size()), corner.data());
      }
    } else if (kind < 12) {
      // A disc, or a half disc closed by a line.
      CIntArray ids;
      const int16_t one = 1;
      auto arc = std::make_unique<CShape>();
      const bool half = chance(50);
      const float a[5] = {cx, cy, rx, half ? uniform(0, 90) : 0.0f, half ? uniform(150, 200) : 360.0f};
      arc->SetGeometry(kGeomArc, a, &one);
      ids.Add(add(std::move(arc)));
      if (half) {
        const double s = a[3] * 0.017453292, e = a[4] * 0.017453292;
        const FPoint from{float(cx + rx * std::cos(e)), float(cy + rx * std::sin(e))};
        const FPoint to{float(cx + rx * std::cos(s)), float(cy + rx * std::sin(s))};
        ids.Add(add(Shape(kGeomLine, {from.x, from.y, to.x, to.y}, 2)));
      }
      p->SetIdList(1, ids);
    } else {
      const int sides = 3 + int(rng() % 8);
      for (int k = 0; k < sides; ++k) {
        const float a = 6.2831853f * float(k) / float(sides);
        corner.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
      }
      if (chance(30)) std::reverse(corner.begin(), corner.end());
      CIntArray ids;
      for (int k = 0; k < sides; ++k) {
        FPoint a = corner[size_t(k)], b = corner[size_t((k + 1) % sides)];
        const bool backwards = chance(25);
        if (backwards) std::swap(a, b);
        const float mx = (a.x + b.x) / 2 + uniform(-0.5f, 0.5f), my = (a.y + b.y) / 2 + uniform(-0.5f, 0.5f);
        std::unique_ptr<CShape> s;
        switch (rng() % 4) {
          case 0:
            s = Shape(kGeomPolyline, {a.x, a.y, mx, my, b.x, b.y}, 3);
            break;
          case 1:
            s = Shape(kGeomSmoothCurve, {a.x, a.y, mx, my, b.x, b.y, 0, 0}, 3);
            break;
          default:
            s = Shape(kGeomLine, {a.x, a.y, b.x, b.y}, 2);
            break;
        }
        const int entry = add(std::move(s));
        ids.Add(backwards ? -entry : entry);
      }
      if (chance(4)) ids.Add(p->GetShapeCount() + 5);  // a missing shape: the piece is skipped
      const bool variantB = chance(20);
      p->SetIdList(variantB ? 2 : 1, ids);
      // Notch marks on corners and inside edges; variant B's point on another edge.
      const int marks = int(rng() % 4);
      for (int k = 0; k < marks; ++k) {
        auto onEdge = [&](int e) {
          const FPoint a = corner[size_t(e % sides)], b = corner[size_t((e + 1) % sides)];
          const float t = chance(30) ? 0.0f : uniform(0.1f, 0.9f);
          return FPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        };
        const FPoint at = onEdge(int(rng() % unsigned(sides))), at2 = onEdge(int(rng() % unsigned(sides)));
        const FPoint d{cx - at.x, cy - at.y}, d2{cx - at2.x, cy - at2.y};
        const float depth = uniform(0.2f, 1.0f), depth2 = uniform(0.2f, 1.0f);
        add(Mark(at, d, depth, at2, d2, depth2));
      }
    }
    // Holes, internal cut lines and arcs, and loose shapes that are not cut.
    const int inner = int(rng() % 4);
    for (int k = 0; k < inner; ++k) {
      std::unique_ptr<CShape> s;
      const FPoint a{cx + uniform(-rx, rx) / 2, cy + uniform(-ry, ry) / 2};
      const FPoint b{cx + uniform(-rx, rx) / 2, cy + uniform(-ry, ry) / 2};
      const int16_t one = 1;
      switch (rng() % 4) {
        case 0: {
          const float arc[5] = {a.x, a.y, uniform(0.1f, 0.5f), 0, chance(70) ? 360.0f : uniform(30, 300)};
          s = std::make_unique<CShape>();
          s->SetGeometry(kGeomArc, arc, &one);
          break;
        }
        case 1:
          s = Shape(kGeomPolyline, {a.x, a.y, (a.x + b.x) / 2 + 0.3f, (a.y + b.y) / 2, b.x, b.y}, 3);
          break;
        default:
          s = Shape(kGeomLine, {a.x, a.y, b.x, b.y}, 2);
          break;
      }
      if (chance(75)) s->SetFlag(0x8000);
      add(std::move(s));
    }
    // Matching points: the main one and a list, some flagged.
    CGridPoint main;
    const float mx = cx + uniform(-1, 1), my = cy + uniform(-1, 1);
    const int16_t fx = int16_t(chance(40)), fy = int16_t(chance(20));
    main.SetPoint(mx, my);
    main.SetFlags(fx, fy);
    p->SetMainGridPoint(main);
    CGridPointList list;
    for (int k = int(rng() % 3); k > 0; --k) {
      auto g = std::make_unique<CGridPoint>();
      const float gx = cx + uniform(-rx, rx), gy = cy + uniform(-ry, ry);
      const int16_t fx = int16_t(chance(50)), fy = int16_t(chance(30));
      g->SetPoint(gx, gy);
      g->SetFlags(fx, fy);
      list.Add(std::move(g));
    }
    p->SetGridPoints(list);
    // The user's cut start and reverse cuts, named by shape ids (some named twice or
    // not at all).
    if (!shapeIds.empty() && chance(40)) {
      markerfiles::IsoPieceCut cut;
      if (chance(70)) {
        const int32_t id = shapeIds[rng() % shapeIds.size()];
        cut.cutStart = chance(50) ? id : -id;
      }
      for (int k = int(rng() % 4); k > 0; --k) cut.reverseCut.push_back(shapeIds[rng() % shapeIds.size()]);
      m->cuts.emplace(serial, cut);
    }
    if (chance(10)) m->cutOrder.push_back(serial);
  }
}

}  // namespace cutlayouts
