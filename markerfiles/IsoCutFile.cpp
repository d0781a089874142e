#include "markerfiles/IsoCutFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "markerfiles/CutJob.h"
#include "pattern/PieceOutline.h"
#include "pattern/Shape.h"
#include "platform/sys/Files.h"

namespace markerfiles {

namespace {

using Points = std::vector<FPoint>;

// The type-37 record fields each variant reads (the first base point is the shape's).
constexpr size_t kBase2 = 16, kDirection1 = 24, kDirection2 = 32, kDepth1 = 40, kDepth2 = 44, kMarkSize = 48;
constexpr uint32_t kInternalCut = 0x8000;

float F32(const uint8_t* rec, size_t at) {
  float v;
  std::memcpy(&v, rec + at, sizeof v);
  return v;
}

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
float Manhattan(const FPoint& a, const FPoint& b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

void AddLine(std::string& out, const std::string& line) {
  out += line;
  out += "\r\n";
}

void AddPoint(std::string& out, const FPoint& p) {
  AppendCutPoint(out, p.x, p.y, 100);
  out += "\r\n";
}

struct Element {
  int32_t id = 0;
  Points along;          // in outline direction
  bool flipped = false;  // the shape runs against the outline
  const FPoint& OwnFirst() const { return flipped ? along.back() : along.front(); }
  const FPoint& OwnLast() const { return flipped ? along.front() : along.back(); }
};

struct Slit {
  FPoint base, tip;
};

struct CutPath {
  Points points;
  bool slitEnd = false;
};

bool ShapePoints(const CShape& shape, Points* out) {
  if (shape.GetType() == kGeomLine) {  // the common case, without the general flattening
    float p[4];
    if (shape.GetPoints(p) < 2) return false;
    *out = {{p[0], p[1]}, {p[2], p[3]}};
    return true;
  }
  CPointArray list;
  if (!ShapeOutlinePoints(shape, &list) || list.GetSize() < 1) return false;
  out->assign(list.GetData(), list.GetData() + list.GetSize());
  return true;
}

// Notch slits, holes and internal cut lines of the piece, over its shapes in order.
void CollectMarks(const CPlacedPiece& piece, bool variantB, std::vector<Slit>* slits, Points* holes,
                  std::vector<Points>* lines) {
  for (int i = 0; i < piece.GetShapeCount(); ++i) {
    const CShape* shape = piece.GetShape(i);
    if (!shape) continue;
    const int type = shape->GetType();
    if (type == kGeomTwoArmMark) {
      const auto* rec = static_cast<const uint8_t*>(shape->GetGeomDataPtr());
      float anchor[2] = {};
      if (!rec || shape->GetPoints(anchor) < 1) continue;
      static_assert(kMarkSize <= Mark37Rec::kSize, "the mark fields lie inside the record");
      const FPoint p = variantB ? FPoint{F32(rec, kBase2), F32(rec, kBase2 + 4)} : FPoint{anchor[0], anchor[1]};
      const size_t dir = variantB ? kDirection2 : kDirection1;
      const FPoint v{F32(rec, dir), F32(rec, dir + 4)};
      const float depth = F32(rec, variantB ? kDepth2 : kDepth1);
      SegmentRecord seg;
      FPoint tip;
      if (MakeSegment(p, {p.x + v.x, p.y + v.y}, &seg) != 0) continue;
      if (PointAtDistanceFromNearerEnd(seg, p, depth, &tip) != 0) continue;
      slits->push_back({p, tip});
      continue;
    }
    if (!shape->TestFlag(kInternalCut)) continue;
    if (type == kGeomArc) {
      ArcRecord arc;
      if (!ReadArcShape(*shape, &arc)) continue;
      const double s = arc.startAngle * 0.017453292, e = arc.endAngle * 0.017453292;
      const FPoint a{float(arc.cx + arc.radius * std::cos(s)), float(arc.cy + arc.radius * std::sin(s))};
      const FPoint b{float(arc.cx + arc.radius * std::cos(e)), float(arc.cy + arc.radius * std::sin(e))};
      if (Dist(a, b) < 0.05f) {
        holes->push_back({arc.cx, arc.cy});
        continue;
      }
    }
    if (type != kGeomLine && type != kGeomArc && type != kGeomSmoothCurve && type != kGeomPolyline) continue;
    Points pts;
    if (ShapePoints(*shape, &pts) && pts.size() >= 2) lines->push_back(std::move(pts));
  }
}

// The outline's elements in counter-clockwise order; false when one cannot be made.
bool BuildElements(const CPlacedPiece& piece, const CIntArray& ids, std::vector<Element>* out) {
  std::vector<Element> elements;
  for (int k = 0; k < ids.GetSize(); ++k) {
    const int32_t entry = ids.GetAt(k);
    const CShape* shape = entry == 0 ? nullptr : piece.GetShape(std::abs(entry) - 1);
    if (!shape) return false;
    const int type = shape->GetType();
    if (type != kGeomLine && type != kGeomArc && type != kGeomSmoothCurve && type != kGeomPolyline) return false;
    Element e;
    e.id = shape->m_id;
    if (!ShapePoints(*shape, &e.along)) return false;
    e.flipped = entry < 0;
    if (e.flipped) std::reverse(e.along.begin(), e.along.end());
    elements.push_back(std::move(e));
  }
  Points chain;
  chain.reserve(elements.size() * 2 + 1);
  for (const Element& e : elements) {
    for (size_t i = 0; i < e.along.size(); ++i) {
      const float dx = chain.empty() ? 1 : chain.back().x - e.along[i].x, dy = chain.empty() ? 1 : chain.back().y - e.along[i].y;
      if (dx * dx + dy * dy < 1e-6f) {
        if (i + 1 == e.along.size()) chain.back() = e.along[i];
        continue;
      }
      chain.push_back(e.along[i]);
    }
  }
  if (chain.empty()) return false;
  chain.push_back(chain.front());
  float area = 0;
  int orientation = 0;
  CalcPolygonArea(chain.data(), int(chain.size()), &area, &orientation);
  if (orientation == -1) {
    std::reverse(elements.begin(), elements.end());
    for (Element& e : elements) std::reverse(e.along.begin(), e.along.end()), e.flipped = !e.flipped;
  }
  *out = std::move(elements);
  return true;
}

int FirstElement(const std::vector<Element>& elements, int32_t cutStart, FPoint* running) {
  const int n = int(elements.size());
  if (cutStart != 0) {
    for (int k = 0; k < n; ++k) {
      if (elements[size_t(k)].id != std::abs(cutStart)) continue;
      const FPoint at = cutStart > 0 ? elements[size_t(k)].OwnFirst() : elements[size_t(k)].OwnLast();
      const int first = Dist(at, elements[size_t(k)].along.front()) < 0.01f ? k : (k + 1) % n;
      *running = elements[size_t(first)].along.front();
      return first;
    }
  }
  int best = 0;
  for (int k = 1; k < n; ++k)
    if (Manhattan(elements[size_t(k)].along.front(), *running) < Manhattan(elements[size_t(best)].along.front(), *running))
      best = k;
  return best;
}

std::vector<Points> ReverseCutPaths(const std::vector<Element>& elements, int first,
                                    const std::vector<int32_t>& reverseCut) {
  const int n = int(elements.size());
  auto reversed = [&](int k) {
    return std::find(reverseCut.begin(), reverseCut.end(), elements[size_t(k)].id) != reverseCut.end();
  };
  std::vector<Points> paths;
  Points current;
  bool reverseRun = false;
  auto close = [&] {
    if (current.size() >= 2) paths.push_back(std::move(current));
    current = {};
  };
  for (int step = 0; step < n; ++step) {
    const int k = (first + step) % n;
    const Points& along = elements[size_t(k)].along;
    if (!reversed(k)) {
      if (reverseRun) close(), reverseRun = false;
      current.insert(current.end(), along.begin() + (current.empty() ? 0 : 1), along.end());
    } else if (!reverseRun) {
      close();
      reverseRun = true;
      current.assign(along.rbegin(), along.rend());
    } else {
      current.insert(current.begin(), along.rbegin(), along.rend() - 1);
    }
  }
  close();
  if (n > 1 && reversed(first) && reversed((first + n - 1) % n) && !paths.empty()) {
    std::rotate(paths.begin(), paths.end() - 1, paths.end());
  }
  return paths;
}

bool OnSegment(const FPoint& a, const FPoint& b, const FPoint& p) {
  if (p.x < std::min(a.x, b.x) - 0.01f || p.x > std::max(a.x, b.x) + 0.01f || p.y < std::min(a.y, b.y) - 0.01f ||
      p.y > std::max(a.y, b.y) + 0.01f)
    return false;
  return std::abs(Dist(a, b) - Dist(a, p) - Dist(p, b)) < 0.01f;
}

std::vector<CutPath> CutSlits(const std::vector<Points>& paths, std::vector<Slit>& slits) {
  std::vector<CutPath> out;
  for (const Points& path : paths) {
    CutPath current;
    current.points.push_back(path[0]);
    auto finish = [&](bool slit) {
      current.slitEnd = slit;
      if (current.points.size() >= 2) out.push_back(std::move(current));
      current = {};
    };
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      FPoint a = path[i];
      const FPoint b = path[i + 1];
      for (;;) {
        int taken = -1;
        for (size_t s = 0; s < slits.size(); ++s) {
          if (!OnSegment(a, b, slits[s].base)) continue;
          if (taken < 0 || Dist(a, slits[s].base) < Dist(a, slits[size_t(taken)].base)) taken = int(s);
          if (Dist(a, slits[s].base) < 0.01f) break;
        }
        if (taken < 0) {
          current.points.push_back(b);
          break;
        }
        const Slit slit = slits[size_t(taken)];
        slits.erase(slits.begin() + taken);
        if (Dist(a, slit.base) < 0.01f) {
          current.points.push_back(slit.tip);
          finish(true);
          current.points.push_back(a);
          continue;
        }
        if (Dist(slit.base, b) < 0.01f) {
          current.points.push_back(b);
          current.points.push_back(slit.tip);
          finish(true);
          current.points.push_back(b);
          break;
        }
        current.points.push_back(slit.base);
        current.points.push_back(slit.tip);
        finish(true);
        current.points.push_back(slit.base);
        a = slit.base;
      }
    }
    finish(false);
  }
  return out;
}

// Visits the points nearest first from the running point, which follows.
Points NearestFirst(Points points, FPoint* running) {
  Points order;
  while (!points.empty()) {
    size_t best = 0;
    for (size_t i = 1; i < points.size(); ++i)
      if (Manhattan(points[i], *running) < Manhattan(points[best], *running)) best = i;
    *running = points[best];
    order.push_back(points[best]);
    points.erase(points.begin() + long(best));
  }
  return order;
}

}  // namespace

std::string FormatIsoCoordinate(float x, float y, int scale) {
  std::string text;
  AppendCutPoint(text, x, y, scale);
  return text;
}

int WriteIsoPiece(const CPlacedPiece& piece, std::string& out, int sequence, FPoint* running, const IsoPieceCut& cut) {
  CIntArray ids;
  const bool variantB = piece.GetIdList(2, ids) > 0;
  std::vector<Element> elements;
  if (variantB || piece.GetIdList(1, ids) > 0) {
    if (!BuildElements(piece, ids, &elements) || elements.empty()) return 1;
  } else {
    // Without outline ids the piece is cut along its stored outline, one element
    // that no cut start or reverse cut names.
    const CPointArray& o = piece.Outline();
    if (o.GetSize() < 3) return 1;
    Element e;
    e.along.assign(o.GetData(), o.GetData() + o.GetSize());
    Points closed = e.along;
    closed.push_back(closed.front());
    float area = 0;
    int orientation = 0;
    CalcPolygonArea(closed.data(), int(closed.size()), &area, &orientation);
    if (orientation == -1) std::reverse(e.along.begin(), e.along.end());
    if (Dist(e.along.front(), e.along.back()) >= 0.001f) e.along.push_back(e.along.front());
    elements.push_back(std::move(e));
  }
  std::vector<Slit> slits;
  Points holes;
  std::vector<Points> lines;
  CollectMarks(piece, variantB, &slits, &holes, &lines);

  Points matches;
  CGridPoint main;
  piece.GetMainGridPoint(&main);
  auto isMatch = [](const CGridPoint& g) {
    int16_t fx = 0, fy = 0;
    g.GetFlags(&fx, &fy);
    return fx == 1 || fy == 1;
  };
  FPoint p;
  if (isMatch(main)) main.GetPoint(&p), matches.push_back(p);
  for (int i = 0; i < piece.GridPoints().GetSize(); ++i) {
    const CGridPoint* g = piece.GridPoints().GetAt(i);
    if (g && isMatch(*g)) g->GetPoint(&p), matches.push_back(p);
  }

  AddLine(out, "N" + std::to_string(sequence) + "*");
  AddLine(out, "M15*");
  const Points matchOrder = NearestFirst(matches, running);
  for (const FPoint& m : matchOrder) {
    AddLine(out, "Q" + FormatIsoCoordinate(m.x, m.y));
    AddLine(out, "M01*");
  }
  if (!matchOrder.empty()) AddLine(out, "M15*");
  const Points holeOrder = NearestFirst(holes, running);
  for (const FPoint& h : holeOrder) AddLine(out, FormatIsoCoordinate(h.x, h.y) + "M43*");
  if (!holeOrder.empty()) AddLine(out, "M15*");
  if (!lines.empty()) {
    while (!lines.empty()) {
      size_t best = 0;
      bool backwards = false;
      float bestDistance = 0;
      for (size_t i = 0; i < lines.size(); ++i) {
        const float d0 = Dist(lines[i].front(), *running), d1 = Dist(lines[i].back(), *running);
        if (i == 0 || d0 < bestDistance) best = i, bestDistance = d0, backwards = false;
        if (d1 < bestDistance) best = i, bestDistance = d1, backwards = true;
      }
      Points line = lines[best];
      lines.erase(lines.begin() + long(best));
      if (backwards) std::reverse(line.begin(), line.end());
      AddPoint(out, line[0]);
      AddLine(out, "M14*");
      for (size_t i = 1; i < line.size(); ++i) AddPoint(out, line[i]);
      AddLine(out, "M15*");
      *running = line.back();
    }
    AddLine(out, "M15*");
  }

  const int first = FirstElement(elements, cut.cutStart, running);
  const std::vector<CutPath> paths = CutSlits(ReverseCutPaths(elements, first, cut.reverseCut), slits);
  for (const CutPath& path : paths) {
    const Points& q = path.points;
    AddPoint(out, q[0]);
    AddLine(out, "M14*");
    for (size_t i = 1; i < q.size(); ++i) {
      if (path.slitEnd && i + 1 == q.size()) AddLine(out, "M19*");
      AddPoint(out, q[i]);
    }
    AddLine(out, "M15*");
    *running = q.back();
  }
  return 0;
}

std::vector<int> IsoCutOrder(const std::vector<const CPlacedPiece*>& pieces, float usedLength, float width,
                             const std::vector<int32_t>& cutOrder) {
  const int n = int(pieces.size());
  std::vector<int> order;
  std::vector<bool> placed(size_t(n), false);
  for (int32_t serial : cutOrder) {
    for (int i = 0; i < n; ++i) {
      if (placed[size_t(i)] || !pieces[size_t(i)] || pieces[size_t(i)]->GetSerialNumber() != serial) continue;
      placed[size_t(i)] = true;
      order.push_back(i);
      break;
    }
  }
  const int bands = int(usedLength / 30.0f) + 1;
  struct Entry {
    int index, band;
    float centre;
  };
  std::vector<Entry> banded;
  for (int i = 0; i < n; ++i) {
    if (placed[size_t(i)] || !pieces[size_t(i)]) continue;
    float b[4];
    pieces[size_t(i)]->GetBoundingBox(b);
    const float xmin = std::min(b[0], b[2]), xmax = std::max(b[0], b[2]);
    const float ymin = std::min(b[1], b[3]), ymax = std::max(b[1], b[3]);
    int band = bands - 1;
    for (int r = 0; r < bands; ++r) {
      const bool apart = xmax + 0.01f < 30.0f * r || xmin - 0.01f > 30.0f * (r + 1) || ymax + 0.01f < 0 ||
                         ymin - 0.01f > width;
      if (!apart) {
        band = r;
        break;
      }
    }
    banded.push_back({i, band, (ymin + ymax) / 2.0f});
  }
  std::stable_sort(banded.begin(), banded.end(), [](const Entry& a, const Entry& b) {
    if (a.band != b.band) return a.band < b.band;
    return a.band % 2 == 0 ? a.centre < b.centre : a.centre > b.centre;
  });
  for (const Entry& e : banded) order.push_back(e.index);
  return order;
}

int WriteIsoCutFile(const std::vector<const CPlacedPiece*>& inside, float usedLength, float width,
                    const std::vector<int32_t>& cutOrder, const IsoCutLookup& lookup, const char* path,
                    std::string* message) {
  if (inside.empty()) return 0;
  std::string out;
  AddLine(out, "*M20*");
  FPoint running{0, 0};
  int sequence = 1;
  std::string skipped;
  for (int i : IsoCutOrder(inside, usedLength, width, cutOrder)) {
    const CPlacedPiece& piece = *inside[size_t(i)];
    const IsoPieceCut cut = lookup ? lookup(piece) : IsoPieceCut{};
    if (WriteIsoPiece(piece, out, sequence, &running, cut) == 0) {
      ++sequence;
    } else {
      skipped += (skipped.empty() ? "serial " : ", ") + std::to_string(piece.GetSerialNumber());
    }
  }
  AddLine(out, "M00*");
  if (!WriteFileAtomic(path, out.data(), out.size())) {
    if (message) *message = kCutFileError;
    return 1;
  }
  if (message) *message = skipped;
  return 0;
}

bool ReadArcShape(const CShape& shape, ArcRecord* arc) {
  int16_t type = 0;
  HeapBlock<float> points;
  HeapBlock<void> second;
  if (shape.CopyPoints(&type, points.out(), second.out()) != 0 || !points || type != kGeomArc) return false;
  std::memcpy(arc, points.get(), sizeof *arc);
  return true;
}

}  // namespace markerfiles
