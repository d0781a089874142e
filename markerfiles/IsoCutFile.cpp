#include "markerfiles/IsoCutFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <typeinfo>

#include "base/Containers.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerLayer.h"
#include "marker/PieceValues.h"
#include "marker/PlacedPiece.h"
#include "marker/PlacedPieceList.h"
#include "markerfiles/CutJob.h"
#include "markerfiles/CutLines.h"
#include "markerfiles/CutterOutput.h"
#include "pattern/GeomBasic.h"
#include "pattern/PieceOutline.h"
#include "pattern/Shape.h"
#include "platform/sys/Files.h"

namespace markerfiles {

namespace {

using Points = std::vector<FPoint>;

constexpr uint32_t kInternalCut = 0x8000;

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
float Manhattan(const FPoint& a, const FPoint& b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

// The file text, gathered line by line in a small buffer that is appended to the text
// when full, so that no line is an append of its own.
class TextSink {
 public:
  explicit TextSink(std::string& out) : m_out(out) {}
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;
  ~TextSink() { Flush(); }

  void Line(const char* text) {
    const size_t n = std::strlen(text);
    char* at = Room(n + 2);
    std::memcpy(at, text, n);
    End(at + n);
  }
  // "X<x>Y<y>*" (tenths of a millimetre) with `tail` after it, and the line end.
  void Point(const FPoint& p, const char* tail = "") {
    const size_t n = std::strlen(tail);
    char* at = Room(kPointRoom + n);
    at = PutCoordinates(at, p);
    std::memcpy(at, tail, n);
    End(at + n);
  }
  void Match(const FPoint& p) {
    char* at = Room(kPointRoom + 1);
    *at++ = 'Q';
    End(PutCoordinates(at, p));
  }
  void Number(int sequence) {
    char* at = Room(kPointRoom);
    *at++ = 'N';
    at = std::to_chars(at, at + 12, sequence).ptr;
    *at++ = '*';
    End(at);
  }

 private:
  // Two numbers of at most 20 characters each, their letters, the star and the line end.
  static constexpr size_t kPointRoom = 48;

  // The rounding of the other cutting files: trunc(v x 100 + 0.5), which the conversion
  // to an integer does.
  static char* PutCoordinates(char* at, const FPoint& p) {
    *at++ = 'X';
    at = std::to_chars(at, at + 20, long(100.0 * double(p.x) + 0.5)).ptr;
    *at++ = 'Y';
    at = std::to_chars(at, at + 20, long(100.0 * double(p.y) + 0.5)).ptr;
    *at++ = '*';
    return at;
  }
  char* Room(size_t n) {
    if (m_used + n > sizeof m_buffer) Flush();
    return m_buffer + m_used;
  }
  void End(char* at) {
    *at++ = '\r';
    *at++ = '\n';
    m_used = size_t(at - m_buffer);
  }
  void Flush() {
    m_out.append(m_buffer, m_used);
    m_used = 0;
  }

  std::string& m_out;
  char m_buffer[8192];
  size_t m_used = 0;
};

// A run of points in one of the scratch buffers.
struct Range {
  size_t begin = 0, count = 0;
};

// An outline element: its points in outline direction, in the scratch's point buffer.
struct Element {
  int32_t id = 0;
  Range along;
  bool flipped = false;  // the shape runs against the outline
};

struct Slit {
  FPoint base, tip;
};

// What the piece blocks work in, kept from piece to piece so that a file of many pieces
// allocates only while its buffers still grow.
struct Scratch {
  Points points;  // the outline elements' points, element after element
  std::vector<Element> elements;
  Points chain;                    // the outline joined, for its orientation
  Points paths;                    // the outline paths, one after another
  std::vector<Range> pathRanges;   // ... each in `paths`
  Points cut;                      // the cut path being written
  std::vector<Slit> slits;
  int lostNotches = 0;             // notch shapes of the piece that gave no slit
  Points holes, matches;
  Points linePoints;               // the internal cut lines, one after another
  std::vector<Range> lines;        // ... each in `linePoints`
};

// Appends the shape's points in its own direction; false (nothing appended) when it
// gives none.
bool AppendShapePoints(const CShape& shape, int type, Points& out) {
  if (type == kGeomLine) {  // the common case, without the general flattening
    const CShapeGeom* geom = shape.GetGeom();
    float p[4];
    if (typeid(*geom) == typeid(CGeomLine)) {  // read where the line keeps them
      const float* ends = static_cast<const CGeomLine*>(geom)->ValidEnds();
      if (ends == nullptr) return false;
      std::memcpy(p, ends, sizeof p);
    } else if (shape.GetPoints(p) < 2) {
      return false;
    }
    out.push_back({p[0], p[1]});
    out.push_back({p[2], p[3]});
    return true;
  }
  return AppendCutLinePoints(shape, out);
}

bool IsPathType(int type) {
  return type == kGeomLine || type == kGeomArc || type == kGeomSmoothCurve || type == kGeomPolyline;
}

// Notch slits, holes and internal cut lines of the piece, over its shapes in order.
void CollectMarks(const CPlacedPiece& piece, bool variantB, Scratch& s) {
  s.slits.clear(), s.holes.clear(), s.linePoints.clear(), s.lines.clear();
  s.lostNotches = 0;
  const int n = piece.GetShapeCount();
  for (int i = 0; i < n; ++i) {
    const CShape* shape = piece.GetShape(i);
    if (!shape) continue;
    const int type = shape->GetType();
    if (type == kGeomTwoArmMark) {
      NotchReading notch;
      if (ReadNotchShape(*shape, variantB ? kNotchOfListB : kNotchOfListA, &notch)) {
        s.slits.push_back({notch.base, notch.tip});
      } else {
        ++s.lostNotches;  // no direction to cut the slit along
      }
      continue;
    }
    if (!shape->TestFlag(kInternalCut)) continue;
    if (type == kGeomArc) {
      ArcRecord arc;
      if (!ReadArcShape(*shape, &arc)) continue;
      const double a0 = arc.startAngle * 0.017453292, a1 = arc.endAngle * 0.017453292;
      const FPoint a{float(arc.cx + arc.radius * std::cos(a0)), float(arc.cy + arc.radius * std::sin(a0))};
      const FPoint b{float(arc.cx + arc.radius * std::cos(a1)), float(arc.cy + arc.radius * std::sin(a1))};
      if (Dist(a, b) < 0.05f) {
        s.holes.push_back({arc.cx, arc.cy});
        continue;
      }
    }
    if (!IsPathType(type)) continue;
    const size_t begin = s.linePoints.size();
    if (!AppendShapePoints(*shape, type, s.linePoints)) continue;
    if (s.linePoints.size() - begin < 2) {
      s.linePoints.resize(begin);
      continue;
    }
    s.lines.push_back({begin, s.linePoints.size() - begin});
  }
}

// The outline's elements in counter-clockwise order; false when one cannot be made.
bool BuildElements(const CPlacedPiece& piece, const CIntArray& ids, Scratch& s) {
  Points& points = s.points;
  points.clear(), s.elements.clear();
  for (int k = 0; k < ids.GetSize(); ++k) {
    const int32_t entry = ids.GetAt(k);
    const CShape* shape = entry == 0 ? nullptr : piece.GetShape(std::abs(entry) - 1);
    if (!shape) return false;
    const int type = shape->GetType();
    if (!IsPathType(type)) return false;
    Element e;
    e.id = shape->m_id;
    e.along.begin = points.size();
    if (!AppendShapePoints(*shape, type, points)) return false;
    e.along.count = points.size() - e.along.begin;
    e.flipped = entry < 0;
    if (e.flipped) std::reverse(points.begin() + long(e.along.begin), points.end());
    s.elements.push_back(e);
  }
  Points& chain = s.chain;
  chain.clear();
  for (const Element& e : s.elements) {
    for (size_t i = 0; i < e.along.count; ++i) {
      const FPoint& p = points[e.along.begin + i];
      const float dx = chain.empty() ? 1 : chain.back().x - p.x, dy = chain.empty() ? 1 : chain.back().y - p.y;
      if (dx * dx + dy * dy < 1e-6f) {
        if (i + 1 == e.along.count) chain.back() = p;
        continue;
      }
      chain.push_back(p);
    }
  }
  if (chain.empty()) return false;
  chain.push_back(chain.front());
  float area = 0;
  int orientation = 0;
  CalcPolygonArea(chain.data(), int(chain.size()), &area, &orientation);
  if (orientation == -1) {
    std::reverse(s.elements.begin(), s.elements.end());
    for (Element& e : s.elements) {
      std::reverse(points.begin() + long(e.along.begin), points.begin() + long(e.along.begin + e.along.count));
      e.flipped = !e.flipped;
    }
  }
  return true;
}

// Without outline ids the piece is cut along its stored outline: one element that no
// cut start or reverse cut names, counter-clockwise and closed; false for fewer than
// three points.
bool StoredOutlineElement(const CPlacedPiece& piece, Scratch& s) {
  const CPointArray& o = piece.Outline();
  if (o.GetSize() < 3) return false;
  Points& points = s.points;
  points.assign(o.GetData(), o.GetData() + o.GetSize());
  s.chain.assign(points.begin(), points.end());
  s.chain.push_back(s.chain.front());
  float area = 0;
  int orientation = 0;
  CalcPolygonArea(s.chain.data(), int(s.chain.size()), &area, &orientation);
  if (orientation == -1) std::reverse(points.begin(), points.end());
  if (Dist(points.front(), points.back()) >= 0.001f) points.push_back(points.front());
  s.elements.assign(1, Element{0, {0, points.size()}, false});
  return true;
}

int FirstElement(const Scratch& s, int32_t cutStart, FPoint* running) {
  const std::vector<Element>& elements = s.elements;
  const int n = int(elements.size());
  auto front = [&](int k) -> const FPoint& { return s.points[elements[size_t(k)].along.begin]; };
  auto back = [&](int k) -> const FPoint& {
    const Range& r = elements[size_t(k)].along;
    return s.points[r.begin + r.count - 1];
  };
  if (cutStart != 0) {
    for (int k = 0; k < n; ++k) {
      const Element& e = elements[size_t(k)];
      if (e.id != std::abs(cutStart)) continue;
      // The shape's own first or last point, whichever way it lies in the outline.
      const bool ownFirst = cutStart > 0;
      const FPoint at = ownFirst != e.flipped ? front(k) : back(k);
      const int first = Dist(at, front(k)) < 0.01f ? k : (k + 1) % n;
      *running = front(first);
      return first;
    }
  }
  int best = 0;
  for (int k = 1; k < n; ++k)
    if (Manhattan(front(k), *running) < Manhattan(front(best), *running)) best = k;
  return best;
}

// The outline from element `first` round, split into paths where the reverse-cut
// elements begin and end: a run of reverse-cut elements is one path against the outline.
void ReverseCutPaths(Scratch& s, int first, const std::vector<int32_t>& reverseCut) {
  const std::vector<Element>& elements = s.elements;
  Points& paths = s.paths;
  paths.clear(), s.pathRanges.clear();
  const int n = int(elements.size());
  auto reversed = [&](int k) {
    return std::find(reverseCut.begin(), reverseCut.end(), elements[size_t(k)].id) != reverseCut.end();
  };
  size_t start = 0;  // where the current path begins in `paths`
  bool reverseRun = false;
  // A reverse run is gathered in outline direction and turned round when it closes.
  auto close = [&] {
    if (reverseRun) std::reverse(paths.begin() + long(start), paths.end());
    if (paths.size() - start >= 2) s.pathRanges.push_back({start, paths.size() - start});
    else paths.resize(start);
    start = paths.size();
  };
  for (int step = 0; step < n; ++step) {
    const int k = (first + step) % n;
    const FPoint* along = s.points.data() + elements[size_t(k)].along.begin;
    const size_t count = elements[size_t(k)].along.count;
    if (!reversed(k)) {
      if (reverseRun) close(), reverseRun = false;
      paths.insert(paths.end(), along + (paths.size() == start ? 0 : 1), along + count);
    } else if (!reverseRun) {
      close();
      reverseRun = true;
      paths.insert(paths.end(), along, along + count);
    } else {
      paths.insert(paths.end(), along + 1, along + count);
    }
  }
  close();
  if (n > 1 && reversed(first) && reversed((first + n - 1) % n) && !s.pathRanges.empty()) {
    std::rotate(s.pathRanges.begin(), s.pathRanges.end() - 1, s.pathRanges.end());
  }
}

bool OnSegment(const FPoint& a, const FPoint& b, const FPoint& p) {
  if (p.x < std::min(a.x, b.x) - 0.01f || p.x > std::max(a.x, b.x) + 0.01f || p.y < std::min(a.y, b.y) - 0.01f ||
      p.y > std::max(a.y, b.y) + 0.01f)
    return false;
  return std::abs(Dist(a, b) - Dist(a, p) - Dist(p, b)) < 0.01f;
}

// One cut path: tool down after its first point, "M19*" before a slit's tip, tool up.
void WritePath(TextSink& out, const Points& q, bool slitEnd, FPoint* running) {
  out.Point(q[0]);
  out.Line("M14*");
  for (size_t i = 1; i < q.size(); ++i) {
    if (slitEnd && i + 1 == q.size()) out.Line("M19*");
    out.Point(q[i]);
  }
  out.Line("M15*");
  *running = q.back();
}

// Writes the outline paths cut where the slits' base points lie on them: each slit
// ends a path at its tip and the next path goes on from its base.
void WriteSlitPaths(TextSink& out, Scratch& s, FPoint* running) {
  std::vector<Slit>& slits = s.slits;
  Points& current = s.cut;
  for (const Range& r : s.pathRanges) {
    const FPoint* path = s.paths.data() + r.begin;
    current.clear();
    current.push_back(path[0]);
    auto finish = [&](bool slit) {
      if (current.size() >= 2) WritePath(out, current, slit, running);
      current.clear();
    };
    for (size_t i = 0; i + 1 < r.count; ++i) {
      FPoint a = path[i];
      const FPoint b = path[i + 1];
      for (;;) {
        int taken = -1;
        for (size_t k = 0; k < slits.size(); ++k) {
          if (!OnSegment(a, b, slits[k].base)) continue;
          if (taken < 0 || Dist(a, slits[k].base) < Dist(a, slits[size_t(taken)].base)) taken = int(k);
          if (Dist(a, slits[k].base) < 0.01f) break;
        }
        if (taken < 0) {
          current.push_back(b);
          break;
        }
        const Slit slit = slits[size_t(taken)];
        slits.erase(slits.begin() + taken);
        if (Dist(a, slit.base) < 0.01f) {
          current.push_back(slit.tip);
          finish(true);
          current.push_back(a);
          continue;
        }
        if (Dist(slit.base, b) < 0.01f) {
          current.push_back(b);
          current.push_back(slit.tip);
          finish(true);
          current.push_back(b);
          break;
        }
        current.push_back(slit.base);
        current.push_back(slit.tip);
        finish(true);
        current.push_back(slit.base);
        a = slit.base;
      }
    }
    finish(false);
  }
}

// Puts the points in visiting order, nearest first from the running point, which
// follows; of equally near points the earlier comes first.
void NearestFirst(Points& points, FPoint* running) {
  for (size_t at = 0; at < points.size(); ++at) {
    size_t best = at;
    for (size_t i = at + 1; i < points.size(); ++i)
      if (Manhattan(points[i], *running) < Manhattan(points[best], *running)) best = i;
    *running = points[best];
    std::rotate(points.begin() + long(at), points.begin() + long(best), points.begin() + long(best) + 1);
  }
}

bool IsMatch(const CGridPoint& g) {
  int16_t fx = 0, fy = 0;
  g.GetFlags(&fx, &fy);
  return fx == 1 || fy == 1;
}

int WritePiece(const CPlacedPiece& piece, TextSink& out, int sequence, FPoint* running, const IsoPieceCut& cut,
               Scratch& s) {
  const bool variantB = piece.m_ids2.GetSize() > 0;
  const CIntArray& ids = variantB ? piece.m_ids2 : piece.m_ids1;
  if (ids.GetSize() > 0) {
    if (!BuildElements(piece, ids, s) || s.elements.empty()) return 1;
  } else if (!StoredOutlineElement(piece, s)) {
    return 1;
  }
  CollectMarks(piece, variantB, s);

  Points& matches = s.matches;
  matches.clear();
  CGridPoint main;
  piece.GetMainGridPoint(&main);
  FPoint p;
  if (IsMatch(main)) main.GetPoint(&p), matches.push_back(p);
  for (int i = 0; i < piece.GridPoints().GetSize(); ++i) {
    const CGridPoint* g = piece.GridPoints().GetAt(i);
    if (g && IsMatch(*g)) g->GetPoint(&p), matches.push_back(p);
  }

  out.Number(sequence);
  out.Line("M15*");
  NearestFirst(matches, running);
  for (const FPoint& m : matches) {
    out.Match(m);
    out.Line("M01*");
  }
  if (!matches.empty()) out.Line("M15*");
  NearestFirst(s.holes, running);
  for (const FPoint& h : s.holes) out.Point(h, "M43*");
  if (!s.holes.empty()) out.Line("M15*");
  if (!s.lines.empty()) {
    std::vector<Range>& lines = s.lines;
    while (!lines.empty()) {
      size_t best = 0;
      bool backwards = false;
      float bestDistance = 0;
      for (size_t i = 0; i < lines.size(); ++i) {
        const FPoint& front = s.linePoints[lines[i].begin];
        const FPoint& back = s.linePoints[lines[i].begin + lines[i].count - 1];
        const float d0 = Dist(front, *running), d1 = Dist(back, *running);
        if (i == 0 || d0 < bestDistance) best = i, bestDistance = d0, backwards = false;
        if (d1 < bestDistance) best = i, bestDistance = d1, backwards = true;
      }
      const Range line = lines[best];
      lines.erase(lines.begin() + long(best));
      const FPoint* q = s.linePoints.data() + line.begin;
      auto at = [&](size_t i) -> const FPoint& { return backwards ? q[line.count - 1 - i] : q[i]; };
      out.Point(at(0));
      out.Line("M14*");
      for (size_t i = 1; i < line.count; ++i) out.Point(at(i));
      out.Line("M15*");
      *running = at(line.count - 1);
    }
    out.Line("M15*");
  }

  const int first = FirstElement(s, cut.cutStart, running);
  ReverseCutPaths(s, first, cut.reverseCut);
  WriteSlitPaths(out, s, running);
  // The slits whose base lies on no path are not in the file.
  s.lostNotches += int(s.slits.size());
  return 0;
}

}  // namespace

std::string FormatIsoCoordinate(float x, float y, int scale) {
  std::string text;
  AppendCutPoint(text, x, y, scale);
  return text;
}

int WriteIsoPiece(const CPlacedPiece& piece, std::string& out, int sequence, FPoint* running, const IsoPieceCut& cut) {
  Scratch scratch;
  TextSink sink(out);
  return WritePiece(piece, sink, sequence, running, cut, scratch);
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
  const std::vector<int> order = IsoCutOrder(inside, usedLength, width, cutOrder);
  // Room for about a line of 20 bytes per shape, so that the text is seldom moved.
  size_t room = 16;
  for (int i : order) room += 20 * size_t(inside[size_t(i)]->GetShapeCount() + 8);
  std::string out;
  out.reserve(room);
  FPoint running{0, 0};
  int sequence = 1;
  CutFileShortfall shortfall;
  Scratch scratch;
  {
    TextSink sink(out);
    sink.Line("*M20*");
    for (int i : order) {
      const CPlacedPiece& piece = *inside[size_t(i)];
      const IsoPieceCut cut = lookup ? lookup(piece) : IsoPieceCut{};
      if (WritePiece(piece, sink, sequence, &running, cut, scratch) == 0) {
        ++sequence;
        if (scratch.lostNotches > 0) shortfall.uncutNotches.push_back({piece.GetSerialNumber(), scratch.lostNotches});
      } else {
        shortfall.uncutPieces.push_back(piece.GetSerialNumber());
      }
    }
    sink.Line("M00*");
  }
  if (!WriteFileAtomic(path, out.data(), out.size())) {
    if (message) *message = kCutFileError;
    return 1;
  }
  if (message) *message = shortfall.Text();
  return 0;
}

int WriteLayerIsoCutFile(CMarkerLayer& layer, const char* path, std::string* message) {
  CPlacedPieceList inside, outside;
  CLayerQueries(layer).SplitPiecesByWidth(inside, outside, 0);
  std::vector<const CPlacedPiece*> pieces;
  std::map<const CPlacedPiece*, IsoPieceCut> cuts;
  for (int i = 0; i < inside.GetCount(); ++i) {
    CPlacedPiece* piece = inside.GetAt(i);
    if (piece == nullptr) continue;
    pieces.push_back(piece);
    IsoPieceCut cut;
    const CIntArray& reversed = piece->NumberList();
    for (int k = 0; k < reversed.GetSize(); ++k) cut.reverseCut.push_back(reversed.GetAt(k));
    cut.cutStart = piece->GetSpare();
    cuts[piece] = std::move(cut);
  }
  std::vector<int32_t> order;
  const CIntArray& fixed = layer.GetNumberList();
  for (int k = 0; k < fixed.GetSize(); ++k) order.push_back(fixed.GetAt(k));
  const IsoCutLookup lookup = [&cuts](const CPlacedPiece& piece) {
    const auto found = cuts.find(&piece);
    return found == cuts.end() ? IsoPieceCut{} : found->second;
  };
  return WriteIsoCutFile(pieces, layer.Beds().GetUsedLength(), layer.GetWidth(), order, lookup, path, message);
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
