// Finishing read pieces: unfolding at the mirror line, placement by INSERTs, outline
// copies, internal text heights, notch lines and the boxes; and grading sample
// pieces into the companion's sizes.
#include "convert/DxfFileReader.h"

#include <algorithm>
#include <cmath>

#include "base/ElementGeom.h"
#include "base/Planar.h"
#include "exchange/GradeRuleFile.h"

namespace {

constexpr float kSameTolerance = 0.01f;     // two points of a piece are one
constexpr float kOnElementTolerance = 0.005f;
constexpr double kPi = 3.14159265358979323846;

bool Same(float ax, float ay, float bx, float by) {
  return std::fabs(ax - bx) < kSameTolerance && std::fabs(ay - by) < kSameTolerance;
}
bool Same(const DxfVertex& a, const DxfVertex& b) { return Same(a.x, a.y, b.x, b.y); }

// Reflection across the infinite line through the mirror line.
struct Mirror {
  FPoint a, b;
  DxfVertex operator()(const DxfVertex& v) const {
    const FPoint m = MirrorPointAcross(FPoint{v.x, v.y}, a, b);
    return DxfVertex{v.kind, m.x, m.y};
  }
  FPoint operator()(float x, float y) const { return MirrorPointAcross(FPoint{x, y}, a, b); }
};

template <class T>
void EraseMarked(std::vector<T>& list, const std::vector<bool>& drop) {
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i)
    if (i >= drop.size() || !drop[i]) list[kept++] = std::move(list[i]);
  list.resize(kept);
}

size_t RecordCount(const CDxfBlockPiece& piece) {
  size_t n = piece.m_inserts.size() + piece.m_notches.size() + piece.m_points.size() + piece.m_ruleLabels.size() +
             piece.m_turnPoints.size() + piece.m_texts.size() + piece.m_arcs.size() + piece.m_lines.size() + 1;
  for (const auto& line : piece.m_polylines) n += line->vertices.size() + 1;
  return n;
}

}  // namespace

float CDxfFileReader::FileLength(float centimetres) const {
  // A size ratio of 0 would make every length infinite; it reads as 1.
  const float ratio = m_sizeRatio != 0 ? m_sizeRatio : 1.0f;
  return centimetres / DxfUnitFactor(m_unit) / ratio;
}

bool CDxfFileReader::IsOutlineLayer(int32_t layer) const {
  if (m_importType == kDxfImportTiip) return layer == Layer(kLayerTiipBoundary) || layer == Layer(kLayerTiipSewLine);
  return layer == Layer(kLayerBoundary) || layer == Layer(kLayerSewLine);
}

void CDxfFileReader::Unfold(CDxfBlockPiece& piece) const {
  const DxfLineRecord* axis = nullptr;
  for (const DxfLineRecord& line : piece.m_lines)
    if (line.layer == Layer(kLayerMirror)) {
      axis = &line;
      break;
    }
  // A mirror line of no length gives no direction to reflect across.
  if (axis == nullptr || (axis->x1 == axis->x2 && axis->y1 == axis->y2)) return;
  const Mirror mirror{FPoint{axis->x1, axis->y1}, FPoint{axis->x2, axis->y2}};
  double theta = std::atan2(double(axis->y2) - axis->y1, double(axis->x2) - axis->x1);
  if (theta < 0) theta += 2 * kPi;
  const float twice = float(2 * theta * 180.0 / kPi);
  const int32_t grain = Layer(m_importType == kDxfImportTiip ? kLayerTiipGrain : kLayerGrain);

  // Lines: a line off the mirror line gets its image; one on it stays once, unless
  // it is outline, which the unfolded piece no longer has there.
  const size_t lineCount = piece.m_lines.size();
  std::vector<bool> dropLine(lineCount, false);
  for (size_t i = 0; i < lineCount; ++i) {
    const DxfLineRecord line = piece.m_lines[i];
    if (line.layer == grain) continue;
    const FPoint p1 = mirror(line.x1, line.y1), p2 = mirror(line.x2, line.y2);
    if (!Same(p1.x, p1.y, line.x1, line.y1) || !Same(p2.x, p2.y, line.x2, line.y2)) {
      DxfLineRecord image = line;
      image.x1 = p1.x, image.y1 = p1.y, image.x2 = p2.x, image.y2 = p2.y;
      piece.m_lines.push_back(image);
    } else if (IsOutlineLayer(line.layer)) {
      dropLine[i] = true;
    }
  }
  EraseMarked(piece.m_lines, dropLine);

  const size_t notchCount = piece.m_notches.size();
  for (size_t i = 0; i < notchCount; ++i) {
    DxfNotchRecord notch = piece.m_notches[i];
    const FPoint p = mirror(notch.x, notch.y);
    notch.x = p.x, notch.y = p.y;
    notch.angle = twice - notch.angle;
    piece.m_notches.push_back(notch);
  }

  const size_t arcCount = piece.m_arcs.size();
  for (size_t i = 0; i < arcCount; ++i) {
    DxfArcRecord arc = piece.m_arcs[i];
    const FPoint c = mirror(arc.cx, arc.cy);
    arc.cx = c.x, arc.cy = c.y;
    if (!(arc.startAngle == 0.0f && arc.endAngle == 360.0f)) {
      const float start = arc.startAngle;
      arc.startAngle = twice - arc.endAngle;
      arc.endAngle = twice - start;
    }
    piece.m_arcs.push_back(arc);
  }

  const size_t polylineCount = piece.m_polylines.size();
  std::vector<bool> dropPolyline(polylineCount, false);
  for (size_t k = 0; k < polylineCount; ++k) {
    DxfPolyline& line = *piece.m_polylines[k];
    std::vector<DxfVertex>& v = line.vertices;
    const int n = int(v.size());
    if (n < 2) continue;
    std::vector<DxfVertex> m(v.size());
    for (int i = 0; i < n; ++i) m[size_t(i)] = mirror(v[size_t(i)]);
    if (n == 2 && Same(m[0], v[0]) && Same(m[1], v[1])) {
      dropPolyline[k] = IsOutlineLayer(line.layer);
      continue;
    }
    int first = -1, last = -1;  // the first and last edge on the mirror line
    if (Same(v.front(), v.back())) {
      for (int i = 0; i + 1 < n; ++i)
        if (Same(m[size_t(i)], v[size_t(i)]) && Same(m[size_t(i) + 1], v[size_t(i) + 1])) {
          if (first < 0) first = i;
          last = i;
        }
    }
    if (first >= 0) {
      // The half outline becomes the whole: up to the mirror edge, the image back to
      // the start, the image from the end back to past the last mirror edge, the rest.
      std::vector<DxfVertex> whole;
      for (int i = 0; i <= first; ++i) whole.push_back(v[size_t(i)]);
      for (int i = first - 1; i >= 0; --i) whole.push_back(m[size_t(i)]);
      for (int i = n - 2; i >= last + 2; --i) whole.push_back(m[size_t(i)]);
      for (int i = last + 1; i < n; ++i) whole.push_back(v[size_t(i)]);
      v = std::move(whole);
    } else {
      auto partner = std::make_unique<DxfPolyline>();
      partner->layer = line.layer;
      partner->dashed = line.dashed;
      partner->closed = line.closed;
      partner->vertices.assign(m.rbegin(), m.rend());
      piece.m_polylines.push_back(std::move(partner));
    }
  }
  EraseMarked(piece.m_polylines, dropPolyline);

  const size_t pointCount = piece.m_points.size();
  for (size_t i = 0; i < pointCount; ++i) {
    DxfPointRecord point = piece.m_points[i];
    const FPoint p = mirror(point.x, point.y);
    point.x = p.x, point.y = p.y;
    piece.m_points.push_back(point);
  }
}

void CDxfFileReader::PlaceByInsert(CDxfBlockPiece& piece) const {
  // A scale of 0 or one that is no number places nothing: it reads as 1.
  auto usable = [](float v) { return std::isfinite(v) && v != 0 ? v : 1.0f; };
  const float sx = usable(piece.m_insertScaleX), sy = usable(piece.m_insertScaleY);
  const double a = std::isfinite(piece.m_insertAngle) ? double(piece.m_insertAngle) * kPi / 180.0 : 0.0;
  if (sx == 1 && sy == 1 && a == 0) return;
  // Quarter turns exactly: a cosine of 6e-17 would leave a trace in every coordinate.
  auto exact = [](double v) { return std::fabs(v) < 1e-12 ? 0.0 : v; };
  const double c = exact(std::cos(a)), s = exact(std::sin(a));
  auto map = [&](float& x, float& y) {
    const double px = double(x) * sx, py = double(y) * sy;
    x = float(px * c - py * s);
    y = float(px * s + py * c);
  };
  // A direction (degrees) through the same map, without the move.
  auto turn = [&](float degrees) {
    const double d = double(degrees) * kPi / 180.0;
    const double px = std::cos(d) * sx, py = std::sin(d) * sy;
    return float(std::atan2(px * s + py * c, px * c - py * s) * 180.0 / kPi);
  };
  const bool mirrored = (sx < 0) != (sy < 0);
  const float lengthScale = float(std::sqrt(std::fabs(double(sx) * sy)));
  for (DxfLineRecord& l : piece.m_lines) map(l.x1, l.y1), map(l.x2, l.y2);
  for (const auto& line : piece.m_polylines)
    for (DxfVertex& v : line->vertices) map(v.x, v.y);
  for (DxfNotchRecord& n : piece.m_notches) {
    map(n.x, n.y);
    n.angle = turn(n.angle);
    n.depth *= lengthScale;
  }
  for (DxfPointRecord& p : piece.m_points) map(p.x, p.y);
  for (FPoint& p : piece.m_turnPoints) map(p.x, p.y);
  for (DxfTextRecord& t : piece.m_texts) {
    map(t.x, t.y);
    t.angle = turn(t.angle);
    t.height *= std::fabs(sy);
  }
  for (DxfTextRecord& t : piece.m_ruleLabels) map(t.x, t.y);
  for (DxfArcRecord& arc : piece.m_arcs) {
    map(arc.cx, arc.cy);
    arc.radius *= lengthScale;
    if (arc.startAngle == 0.0f && arc.endAngle == 360.0f) continue;  // a whole circle stays one
    float start = turn(arc.startAngle), end = turn(arc.endAngle);
    if (mirrored) std::swap(start, end);  // a mirror runs the arc the other way round
    while (end <= start) end += 360.0f;
    arc.startAngle = start, arc.endAngle = end;
  }
  map(piece.m_grainX, piece.m_grainY);
  piece.m_nameTextAngle = turn(piece.m_nameTextAngle);
}

void CDxfFileReader::AddNotchOnOutline(const DxfNotchRecord& notch, CDxfBlockPiece& piece) const {
  const float m = m_options.customNotchSize == 1 ? FileLength(m_options.notchLength) : notch.depth;
  const FPoint at{notch.x, notch.y};
  auto tryEdge = [&](float x1, float y1, float x2, float y2) {
    // An element of no length has no direction to stand a notch on.
    if (x1 == x2 && y1 == y2) return false;
    const int on = TestPointOnSegment(at, FPoint{x1, y1}, x2, y2);
    if (on == 0) return false;
    float bx = notch.x, by = notch.y, dx = x2 - x1, dy = y2 - y1;
    float turn = -1;  // clockwise: the right of the element's direction
    if (on == 2) {
      if (std::hypot(notch.x - x1, notch.y - y1) <= kOnElementTolerance) {
        bx = x1, by = y1;
      } else {
        bx = x2, by = y2, dx = -dx, dy = -dy, turn = 1;
      }
    }
    const float len = std::hypot(dx, dy);
    dx /= len, dy /= len;
    DxfLineRecord line;
    line.layer = 0;
    line.x1 = bx, line.y1 = by;
    line.x2 = bx - turn * m * dy;
    line.y2 = by + turn * m * dx;
    piece.m_notchLines.push_back(line);
    return true;
  };
  for (const DxfLineRecord& l : piece.m_lines)
    if (tryEdge(l.x1, l.y1, l.x2, l.y2)) return;
  for (const auto& line : piece.m_polylines) {
    const std::vector<DxfVertex>& v = line->vertices;
    for (size_t i = 0; i + 1 < v.size(); ++i)
      if (tryEdge(v[i].x, v[i].y, v[i + 1].x, v[i + 1].y)) return;
  }
}

void CDxfFileReader::AddNotchAtAngle(const DxfNotchRecord& notch, CDxfBlockPiece& piece) const {
  const float m = m_options.customNotchSize == 1 ? FileLength(m_options.notchLength) : notch.depth;
  const double a = double(notch.angle) * kPi / 180.0;
  DxfLineRecord line;
  line.layer = 0;
  line.x1 = notch.x, line.y1 = notch.y;
  line.x2 = float(notch.x + m * std::cos(a));
  line.y2 = float(notch.y + m * std::sin(a));
  piece.m_notchLines.push_back(line);
}

int16_t CDxfFileReader::FinishPieces() {
  m_fileBox.SetEmpty();
  std::vector<DxfInsertRecord> inserts = m_entitiesPiece.m_inserts;
  for (int index = 0; index < GetPieceCount(); ++index) {
    CDxfBlockPiece& piece = *GetPiece(index);
    Unfold(piece);
    bool placed = false;
    for (auto it = inserts.begin(); it != inserts.end(); ++it)
      if (it->blockName.CompareNoCase(piece.m_blockName) == 0) {
        piece.m_insertAngle = it->angle;
        piece.m_insertX = it->x;
        piece.m_insertY = it->y;
        piece.m_insertScaleX = it->scaleX;
        piece.m_insertScaleY = it->scaleY;
        inserts.erase(it);  // one INSERT places one block
        placed = true;
        break;
      }
    // A graded copy has no INSERT of its own: it stands where its sample piece does.
    if (!placed && !piece.m_gradedFrom.IsEmpty())
      for (int s = 0; s < index; ++s) {
        const CDxfBlockPiece& sample = *GetPiece(s);
        if (sample.m_blockName.CompareNoCase(piece.m_gradedFrom) != 0) continue;
        piece.m_insertAngle = sample.m_insertAngle;
        piece.m_insertX = sample.m_insertX;
        piece.m_insertY = sample.m_insertY;
        piece.m_insertScaleX = sample.m_insertScaleX;
        piece.m_insertScaleY = sample.m_insertScaleY;
        break;
      }
    PlaceByInsert(piece);
    if (m_importType == kDxfImportTiip) {
      // A vertex comment's digit names the mark layer of its point: the curve-point
      // layer's digit makes a curve point, not a turn point.
      for (const auto& line : piece.m_polylines)
        for (DxfVertex& v : line->vertices)
          if (v.kind == Layer(kLayerCurvePoints)) v.kind = kDxfCurvePoint;
    }
    piece.ClearDerivedLists();
    if (m_curveMode == 1)
      for (const auto& line : piece.m_polylines) piece.m_outlineCopies.push_back(std::make_unique<DxfPolyline>(*line));
    if (m_options.internalTexts == 1 && m_options.fixedInternalHeight == 1)
      for (DxfTextRecord& text : piece.m_texts) text.height = FileLength(m_options.internalHeight);
    for (size_t i = piece.m_notches.size(); i-- > 0;) {
      if (m_options.notchSquare == 1)
        AddNotchOnOutline(piece.m_notches[i], piece);
      else
        AddNotchAtAngle(piece.m_notches[i], piece);
    }
    piece.ComputeBounds();
    m_fileBox.Union(piece.m_box);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Grading.

int CDxfFileReader::FindRule(const CString& name) const {
  const auto& rules = RuleReader().m_rules;
  for (size_t i = 0; i < rules.size(); ++i)
    if (rules[i]->name.CompareNoCase(name) == 0) return int(i);
  return -1;
}

void CDxfFileReader::SpreadGrading(const std::vector<DxfVertex>& p, std::vector<DxfVertex>& q, size_t start,
                                   size_t end) {
  if (end <= start || end - start < 2 || end >= p.size() || end >= q.size()) return;
  const float dsx = q[start].x - p[start].x, dsy = q[start].y - p[start].y;
  const float dex = q[end].x - p[end].x, dey = q[end].y - p[end].y;
  const float lx = p[end].x - p[start].x, ly = p[end].y - p[start].y;
  const float l = lx * lx + ly * ly;
  // Both ends on one point (a closed outline moved only at its start): no ratio.
  if (l == 0) return;
  for (size_t i = start + 1; i < end; ++i) {
    const float ix = p[i].x - p[start].x, iy = p[i].y - p[start].y;
    // Beyond the span's end a vertex moves with the end, never farther: the ratio
    // would extrapolate, and past r = 1 a vertex moves against its rule.
    const float r = std::clamp((ix * ix + iy * iy) / l, 0.0f, 1.0f);
    q[i].x += dsx + (dex - dsx) * r;
    q[i].y += dsy + (dey - dsy) * r;
  }
}

void CDxfFileReader::GradeCopy(const CDxfBlockPiece& source, CDxfBlockPiece& copy, size_t sample, size_t size) const {
  const auto& rules = RuleReader().m_rules;
  // The grading offset of the point's rule from the sample to the size; false when
  // the point names no rule. A rule short of the size's or the sample's values does
  // not move its point there (the import notes the rule).
  auto offsetAt = [&](float x, float y, float& ox, float& oy) {
    for (const DxfTextRecord& label : source.m_ruleLabels) {
      if (!Same(label.x, label.y, x, y)) continue;
      const int rule = FindRule(label.text);
      if (rule < 0) return false;
      const auto& values = rules[size_t(rule)]->values;
      if (size >= values.size() || sample >= values.size()) return true;
      ox = values[size].first - values[sample].first;
      oy = values[size].second - values[sample].second;
      return true;
    }
    return false;
  };
  auto move = [&](float& x, float& y) {
    float ox = 0, oy = 0;
    if (offsetAt(x, y, ox, oy)) x += ox, y += oy;
  };
  for (DxfLineRecord& l : copy.m_lines) move(l.x1, l.y1), move(l.x2, l.y2);
  for (DxfTextRecord& t : copy.m_texts) move(t.x, t.y);
  for (DxfArcRecord& a : copy.m_arcs) move(a.cx, a.cy);
  for (size_t k = 0; k < copy.m_polylines.size() && k < source.m_polylines.size(); ++k) {
    const std::vector<DxfVertex>& p = source.m_polylines[k]->vertices;
    std::vector<DxfVertex>& q = copy.m_polylines[k]->vertices;
    if (p.empty()) continue;
    size_t moved = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      float ox = 0, oy = 0;
      if (!offsetAt(p[i].x, p[i].y, ox, oy)) continue;
      q[i].x += ox, q[i].y += oy;
      SpreadGrading(p, q, moved, i);
      moved = i;
    }
    SpreadGrading(p, q, moved, p.size() - 1);
  }
  // Notches: by their own rule; else, on an outline edge, with that edge, at the same
  // share of its length (the graded edge's ends are known now).
  auto withEdge = [&](float& x, float& y) {
    float ox = 0, oy = 0;
    if (offsetAt(x, y, ox, oy)) {
      x += ox, y += oy;
      return;
    }
    const FPoint at{x, y};
    auto onEdge = [&](const FPoint& a, const FPoint& b, const FPoint& qa, const FPoint& qb) {
      const float dx = b.x - a.x, dy = b.y - a.y;
      const float l = dx * dx + dy * dy;
      if (l == 0) return false;
      const float t = ((at.x - a.x) * dx + (at.y - a.y) * dy) / l;
      if (t < -kOnElementTolerance || t > 1 + kOnElementTolerance) return false;
      const float fx = a.x + t * dx, fy = a.y + t * dy;
      if (!Same(fx, fy, at.x, at.y)) return false;
      const float s = std::clamp(t, 0.0f, 1.0f);
      x = qa.x + s * (qb.x - qa.x);
      y = qa.y + s * (qb.y - qa.y);
      return true;
    };
    for (size_t k = 0; k < copy.m_polylines.size() && k < source.m_polylines.size(); ++k) {
      if (!IsOutlineLayer(source.m_polylines[k]->layer)) continue;
      const std::vector<DxfVertex>& p = source.m_polylines[k]->vertices;
      const std::vector<DxfVertex>& q = copy.m_polylines[k]->vertices;
      for (size_t i = 0; i + 1 < p.size() && i + 1 < q.size(); ++i)
        if (onEdge({p[i].x, p[i].y}, {p[i + 1].x, p[i + 1].y}, {q[i].x, q[i].y}, {q[i + 1].x, q[i + 1].y})) return;
    }
    for (size_t k = 0; k < copy.m_lines.size() && k < source.m_lines.size(); ++k) {
      const DxfLineRecord& a = source.m_lines[k];
      const DxfLineRecord& b = copy.m_lines[k];
      if (IsOutlineLayer(a.layer) && onEdge({a.x1, a.y1}, {a.x2, a.y2}, {b.x1, b.y1}, {b.x2, b.y2})) return;
    }
  };
  for (DxfNotchRecord& n : copy.m_notches) withEdge(n.x, n.y);
  for (DxfPointRecord& p : copy.m_points) {
    if (p.layer == Layer(kLayerNotches))
      withEdge(p.x, p.y);
    else
      move(p.x, p.y);
  }
}

int16_t CDxfFileReader::GradeSamplePieces() {
  const CDxfRuleReader& rules = RuleReader();
  // A file whose pieces carry sizes of the rule file besides the sample has its sizes;
  // a piece of no size or of one the rule file does not list leaves them ungraded.
  bool sampleOnly = true;
  for (int i = 0; i < GetPieceCount(); ++i) {
    const CDxfBlockPiece& piece = *GetPiece(i);
    if (piece.m_sizeName.CompareNoCase(m_sampleSize) == 0) continue;
    sampleOnly = false;
    const bool listed = std::any_of(rules.m_sizeNames.begin(), rules.m_sizeNames.end(),
                                    [&](const CString& n) { return n.CompareNoCase(piece.m_sizeName) == 0; });
    if (!listed) {
      CString note;
      note.Format("the sizes are not graded: piece %s (block %s) is of size \"%s\", not the sample size \"%s\"",
                  piece.m_pieceName.GetString(), piece.m_blockName.GetString(), piece.m_sizeName.GetString(),
                  m_sampleSize.GetString());
      m_gradingNotes.push_back(note);
      return 0;
    }
  }
  if (!sampleOnly) return 0;
  size_t sample = rules.m_sizeNames.size();
  for (size_t i = 0; i < rules.m_sizeNames.size(); ++i)
    if (rules.m_sizeNames[i].CompareNoCase(m_sampleSize) == 0) {
      sample = i;
      break;
    }
  if (sample == rules.m_sizeNames.size()) {
    CString note;
    note.Format("the sizes are not graded: the sample size \"%s\" is not among the %d sizes of the rule file",
                m_sampleSize.GetString(), int(rules.m_sizeNames.size()));
    if (m_sampleSize.IsEmpty()) note = "the sizes are not graded: neither the file nor its rule file names a sample size";
    m_gradingNotes.push_back(note);
    return 0;
  }
  for (const auto& rule : rules.m_rules)
    if (rule->values.size() < rules.m_sizeNames.size()) {
      CString note;
      note.Format("rule %s holds %d of the %d sizes: the sizes it lacks do not move by it", rule->name.GetString(),
                  int(rule->values.size()), int(rules.m_sizeNames.size()));
      m_gradingNotes.push_back(note);
    }
  const int sourceCount = GetPieceCount();
  size_t records = 0;
  for (int i = 0; i < sourceCount; ++i) {
    const CDxfBlockPiece& source = *GetPiece(i);
    for (size_t size = 0; size < rules.m_sizeNames.size(); ++size) {
      if (size == sample) continue;
      // Copies are bounded as read blocks are: a file cannot grade itself past them.
      records += RecordCount(source);
      if (m_blocks.size() >= kMaxDxfBlocks || records > kMaxDxfRecords) {
        Note("more graded pieces than the reader takes");
        return 0;
      }
      auto copy = std::make_unique<CDxfBlockPiece>(source);
      copy->m_blockName = source.m_pieceName + rules.m_sizeNames[size];
      copy->m_sizeName = rules.m_sizeNames[size];
      copy->m_gradedFrom = source.m_blockName;
      copy->m_passedOver.clear();
      GradeCopy(source, *copy, sample, size);
      m_blocks.push_back(std::move(copy));
    }
  }
  return 0;
}
