/*
 * Turns pieces with outlines and notches into the text of a cut file, in two kinds that share
 * their record layout. A piece first takes its outline, then its notches; writing its record
 * builds the cut path, a list of lines that break off at the tip of each slit, and formats it with
 * the job's code table. The second kind also orders the pieces in strips and leaves out edges that
 * lie on the border of the material. While building, the job notes pieces and notches that could
 * not be cut, so its shortfall is valid after a build and describes the latest one.
 */
#include "markerfiles/CutJob.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/BoundBox.h"
#include "base/ElementGeom.h"
#include "base/GeomKernel.h"
#include "markerfiles/NotchCuts.h"
#include "platform/sys/Files.h"

namespace markerfiles {

namespace {

float Dist(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
FPoint Mid(const FPoint& a, const FPoint& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

std::unique_ptr<CPointArray> MakeList(const std::vector<FPoint>& points) {
  auto list = std::make_unique<CPointArray>();
  if (!points.empty()) list->Append(int(points.size()), points.data());
  return list;
}

// Copies the half-open range from..to, so Points(list, 1) drops just the first point. A negative
// or too large end means the end of the list, and an empty or reversed range gives no points.
std::vector<FPoint> Points(const CPointArray& list, int from = 0, int to = -1) {
  const int n = list.GetSize();
  if (to < 0 || to > n) to = n;
  from = std::max(from, 0);
  if (from >= to) return {};
  return std::vector<FPoint>(list.GetData() + from, list.GetData() + to);
}

void AddLine(std::string& out, const std::string& line) {
  out += line;
  out += "\r\n";
}

// Returns 0 on success and 1 on failure; the error text is set on failure, and the pointer may be
// null.
int WriteWhole(const char* path, const std::string& text, std::string* error) {
  if (WriteFileAtomic(path, text.data(), text.size())) return 0;
  if (error) *error = kCutFileError;
  return 1;
}

}  // namespace

// ---- code table

namespace {

// The codes both file kinds share; they differ in the head and the end.
void SetCodes(CCutCodeTable& t, const char* start, const char* header, const char* end) {
  // Coordinates are multiplied by this and written as whole numbers, so 12.34 becomes 1234.
  t.m_scale = 100;
  t.m_startCode = start;
  t.m_headerCode = header;
  t.m_numberPrefix = "N";
  t.m_recordEnd = "*";
  t.m_toolUp = "M15*";
  t.m_toolDown = "M14*";
  t.m_slitEndCode = "M19*";
  t.m_endCode = end;
}

}  // namespace

void CCutCodeTable::SetTxtCodes() { SetCodes(*this, "H1*", "G71*", "M0*"); }

void CCutCodeTable::SetGgtCodes() { SetCodes(*this, "*M20*", "", "M00*"); }

// ---- cut piece

CCutPiece::CCutPiece() { ResetBox(); }

CCutPiece::~CCutPiece() { Clear(); }

void CCutPiece::ResetBox() {
  // An inverted box, with minimum above maximum. Its readers sort each pair first, so a piece
  // without an outline counts for them as reaching from 0 to 100 both ways.
  m_box[0] = 100, m_box[1] = 100, m_box[2] = 0, m_box[3] = 0;
}

void CCutPiece::Clear() {
  m_outline.clear();
  m_notches.clear();
  m_lostNotches = m_unplacedNotches = 0;
  m_path.clear();
  ResetBox();
}

// Returns 1 for a null pointer or a count outside 3 to 32766, and then leaves the piece as it was.
// Otherwise the old contents go, notches included, so the outline must be set before notches are
// added. The stored outline ends with its first point again, which the path building relies on.
int CCutPiece::SetOutline(FPoint* points, int n) {
  if (!points || n < 3 || n > 32766) return 1;
  Clear();
  const bool open = std::abs(points[0].x - points[n - 1].x) > 0.01f || std::abs(points[0].y - points[n - 1].y) > 0.01f;
  std::vector<FPoint> closed(points, points + n);
  if (open) closed.push_back(points[0]);
  float area = 0;
  int orientation = 0;
  CalcPolygonArea(closed.data(), int(closed.size()), &area, &orientation);
  if (orientation == -1) {
    // The caller's array is turned round too, not just the stored copy. An open triangle A, B, C
    // becomes C, B, A for the caller and A, C, B, A in the piece.
    std::reverse(points, points + n);
    std::reverse(closed.begin(), closed.end());
  }
  m_outline = std::move(closed);
  CBoundBox box;
  UpdatePointBounds(2, m_outline.data(), int(m_outline.size()), &box);
  m_box[0] = box.xmin, m_box[1] = box.ymin, m_box[2] = box.xmax, m_box[3] = box.ymax;
  return 0;
}

// Types 1, 3 and 4 need 2, 3 and 4 points. Any other type and a null pointer are passed over, and
// the result is 0 in these cases too.
int CCutPiece::AddNotch(const FPoint* points, int type) {
  int kind = 0, count = 0;
  if (type == 1) kind = kCutSlit, count = 2;
  if (type == 3) kind = kCutV, count = 3;
  if (type == 4) kind = kCutBox, count = 4;
  if (!kind || !points) return 0;
  auto notch = std::make_unique<CCutNotch>();
  notch->m_kind = kind;
  for (int i = 0; i < count; ++i) notch->m_points[i] = points[i];
  m_notches.push_back(std::move(notch));
  return 0;
}

void CCutPiece::GetBox(float box[4]) const {
  for (int i = 0; i < 4; ++i) box[i] = m_box[i];
}

// Builds m_path anew in four steps: find where each notch meets the outline, sort the notches
// along it, walk the outline and insert them, and finally fit in a notch that spans the start
// point. It may be called again, although the first step can shift the stored notch points.
void CCutPiece::BuildCutPath(bool alwaysCutSlits) {
  m_path.clear();
  m_unplacedNotches = 0;
  const int n = int(m_outline.size());
  if (n == 0) return;
  if (m_notches.empty()) {
    m_path.push_back(MakeList(m_outline));
    return;
  }
  const FPoint* o = m_outline.data();
  const int half = n / 2;
  // The result is a segment number from 1, so segment s starts at o[s - 1], and 0 means no
  // crossing. A negative number is treated below as a crossing on that starting vertex itself,
  // which is then not added a second time.
  auto cross = [&](const FPoint& p, const FPoint& q, FPoint* at) { return FindOutlineCrossing(o, n, p, q, at); };
  // Moves the whole notch so that the middle of its mouth lies on the outline. Offsets up to 0.01
  // in both directions are left alone.
  auto shift = [](CCutNotch& notch, int count, const FPoint& from, const FPoint& to) {
    if (std::abs(from.x - to.x) <= 0.01f && std::abs(from.y - to.y) <= 0.01f) return;
    for (int i = 0; i < count; ++i) notch.m_points[i] = {notch.m_points[i].x + (to.x - from.x), notch.m_points[i].y + (to.y - from.y)};
  };

  // Crossings, the entry first along the outline.
  for (auto& np : m_notches) {
    CCutNotch& c = *np;
    FPoint* p = c.m_points;
    c.m_entry = c.m_exit = 0;
    if (c.m_kind == kCutSlit) {
      c.m_entry = cross(p[0], p[1], &c.m_entryPoint);
      continue;
    }
    FPoint x;
    if (c.m_kind == kCutV) {
      const FPoint m = Mid(p[0], p[2]);
      if (cross(m, p[1], &x)) shift(c, 3, m, x);
      c.m_entry = cross(p[0], p[1], &c.m_entryPoint);
      c.m_exit = cross(p[2], p[1], &c.m_exitPoint);
    } else {
      const FPoint m = Mid(p[0], p[3]);
      if (cross(m, Mid(p[1], p[2]), &x)) shift(c, 4, m, x);
      c.m_entry = cross(p[0], p[1], &c.m_entryPoint);
      c.m_exit = cross(p[3], p[2], &c.m_exitPoint);
    }
    const int ae = std::abs(c.m_entry), ax = std::abs(c.m_exit);
    // Puts the end met first into the entry. With n = 20, entry 7 and exit 5 are swapped, but 18
    // and 2 are not: they are more than half the outline apart, so the notch runs over vertex 0
    // and 18 does come first.
    bool swap = ae > ax && ae - ax < half;
    if (!swap && ae == ax && ae > 0)
      swap = Dist(o[ae - 1], c.m_exitPoint) < Dist(o[ae - 1], c.m_entryPoint);
    if (swap) {
      std::swap(c.m_entry, c.m_exit);
      std::swap(c.m_entryPoint, c.m_exitPoint);
      // Keeps p[0] and p[1] on the entry side for the walk below. A V needs no exchange, as the
      // walk uses just its tip, p[1].
      if (c.m_kind == kCutBox) std::swap(p[0], p[3]), std::swap(p[1], p[2]);
    }
  }

  // The notches to cut, ordered along the outline; one spanning vertex 0 is cut apart.
  std::vector<CCutNotch*> list;
  CCutNotch* start = nullptr;
  for (auto& np : m_notches) {
    CCutNotch* c = np.get();
    if (c->m_entry == 0 || (c->m_kind != kCutSlit && c->m_exit == 0)) {
      ++m_unplacedNotches;
      continue;
    }
    // With n = 20, entry 18 and exit 2 are 16 apart, more than 10. Such a notch cannot be inserted
    // while walking from vertex 0, so it is kept aside for the end.
    if (c->m_kind != kCutSlit && std::abs(std::abs(c->m_entry) - std::abs(c->m_exit)) > half) {
      start = c;
      continue;
    }
    const int ae = std::abs(c->m_entry);
    const float d = Dist(o[ae - 1], c->m_entryPoint);
    // Finds the first notch that lies further along, by segment and then by distance from the
    // segment's start, so the list stays sorted.
    auto at = std::find_if(list.begin(), list.end(), [&](const CCutNotch* other) {
      const int oe = std::abs(other->m_entry);
      return oe > ae || (oe == ae && Dist(o[oe - 1], other->m_entryPoint) > d);
    });
    list.insert(at, c);
  }

  auto outward = [&](const CCutNotch& c, const FPoint& p) {
    // A mouth shorter than 0.001 gives no usable line to mirror across, so the point is kept.
    if (m_notchOut == 0 || Dist(c.m_entryPoint, c.m_exitPoint) < 0.001f) return p;
    return MirrorPointAcross(p, c.m_entryPoint, c.m_exitPoint);
  };
  std::vector<FPoint> buffer;
  // Index of the next outline vertex to copy; after a notch it skips the vertices inside the
  // mouth.
  int j = 0;
  // Overlapping notches could ask to copy backwards: such a copy adds nothing.
  auto copyUpTo = [&](int k) {
    for (int v = std::max(j, 0); v < std::min(k, n); ++v) buffer.push_back(o[v]);
  };
  for (CCutNotch* c : list) {
    const int ae = std::abs(c->m_entry);
    if (c->m_kind == kCutSlit) {
      // The slit is left out without breaking the line, so the outline runs on past it.
      if (m_notchOut == 1 && !alwaysCutSlits) continue;
      copyUpTo(ae);
      if (c->m_entry > 0) buffer.push_back(c->m_entryPoint);
      buffer.push_back(c->m_points[1]);
      // A slit ends the current line at its tip, and the next line starts where the slit left the
      // outline. WriteRecord relies on this: every line but the last ends in a slit.
      m_path.push_back(MakeList(buffer));
      buffer.clear();
      if (c->m_entry > 0) {
        buffer.push_back(c->m_entryPoint);
        j = ae;
      } else {
        j = ae - 1;
      }
      continue;
    }
    copyUpTo(ae);
    if (c->m_entry > 0) buffer.push_back(c->m_entryPoint);
    buffer.push_back(outward(*c, c->m_points[1]));
    if (c->m_kind == kCutBox) buffer.push_back(outward(*c, c->m_points[2]));
    buffer.push_back(c->m_exitPoint);
    // With entry 5 and exit 6, the copy ends at o[4], then come entry, tip and exit, and the walk
    // goes on at o[6]. o[5] lies in the mouth and is dropped.
    j = std::abs(c->m_exit);
  }
  copyUpTo(n);
  m_path.push_back(MakeList(buffer));

  if (!start) return;
  const CCutNotch& s = *start;
  const FPoint* p = s.m_points;
  // Tells which end of the spanning notch lies near the start of the outline. The path then begins
  // at the other end, runs through the notch and leaves at this one, so that it closes at the
  // notch instead of at vertex 0.
  const bool entryFirst = std::abs(s.m_entry) < std::abs(s.m_exit);
  const FPoint a = p[0], b = outward(s, p[1]);
  std::vector<FPoint> head;
  if (s.m_kind == kCutV) {
    head = entryFirst ? std::vector<FPoint>{p[2], b, a} : std::vector<FPoint>{a, b, p[2]};
  } else {
    const FPoint c = outward(s, p[2]);
    head = entryFirst ? std::vector<FPoint>{p[3], c, b, a} : std::vector<FPoint>{a, b, c, p[3]};
  }
  const FPoint endPoint = entryFirst ? (s.m_kind == kCutV ? p[2] : p[3]) : a;
  const int e = entryFirst ? s.m_exit : s.m_entry;
  CPointArray& first = *m_path.front();
  // Drops the vertices before the crossing near the start, which lie inside the mouth.
  std::vector<FPoint> rest = Points(first, std::abs(entryFirst ? s.m_entry : s.m_exit));
  head.insert(head.end(), rest.begin(), rest.end());
  first.RemoveAll();
  first.Append(int(head.size()), head.data());
  CPointArray& last = *m_path.back();
  // Takes the vertices behind the other crossing off the last line. With n = 20, a crossing at 18
  // drops o[18] and o[19]; at -18 it is vertex o[17] itself, which the end point replaces, so 3
  // go.
  const int drop = std::min(last.GetSize(), n - std::abs(e) + (e < 0 ? 1 : 0));
  if (drop > 0) last.RemoveAt(last.GetSize() - drop, drop);
  last.Add(endPoint.x, endPoint.y);
}

// Returns the numbers of the level segments that lie on y = 0 or y = w within 0.01. Segment i
// joins points i - 1 and i.
std::vector<int> CCutPiece::FindEdgeSegments(float w, const FPoint* p, int count) {
  std::vector<int> out;
  for (int i = 1; i < count; ++i) {
    if (std::abs(p[i - 1].y - p[i].y) < 0.01f && (std::abs(p[i - 1].y) < 0.01f || std::abs(p[i - 1].y - w) < 0.01f))
      out.push_back(i);
  }
  return out;
}

namespace {

struct Run {
  int first, last;
};

// Joins consecutive segment numbers: 3, 4, 5, 9 become the runs 3 to 5 and 9 to 9.
std::vector<Run> Runs(const std::vector<int>& edges) {
  std::vector<Run> runs;
  for (int i : edges) {
    if (!runs.empty() && runs.back().last + 1 == i)
      runs.back().last = i;
    else
      runs.push_back({i, i});
  }
  return runs;
}

void Join(std::vector<FPoint>& into, const std::vector<FPoint>& more) { into.insert(into.end(), more.begin(), more.end()); }

}  // namespace

// Removes the stretch of the path on the border and turns the lines round so that cutting starts
// behind it and ends before it. Where the runs do not fit one of the patterns below, the path
// stays as it is.
void CCutPiece::TrimAtSelvedge(float w) {
  const float lower = std::min(m_box[1], m_box[3]), upper = std::max(m_box[1], m_box[3]);
  if (!(std::abs(lower) <= 0.01f || std::abs(upper - w) <= 0.01f) || m_path.empty()) return;
  const int k = int(m_path.size());
  std::vector<std::vector<Run>> runs(m_path.size());
  for (int t = 0; t < k; ++t) runs[size_t(t)] = Runs(FindEdgeSegments(w, m_path[size_t(t)]->GetData(), m_path[size_t(t)]->GetSize()));

  if (k == 1) {
    CPointArray& p0 = *m_path[0];
    const int q = p0.GetSize();
    const auto& r = runs[0];
    std::vector<FPoint> next;
    if (r.size() == 1) {
      // Opens the closed line at the run. With 5 points and the run 3 to 3, the new order is 3, 4,
      // 1, 2; point 0 is left out because it equals point 4.
      next = Points(p0, r[0].last);
      Join(next, Points(p0, 1, r[0].first));
    } else if (r.size() == 2 && r[0].first == 1 && r[1].last == q - 1) {
      // One border stretch split by the start point: just the points between the two runs remain.
      next = Points(p0, r[0].last, r[1].first);
    } else {
      return;
    }
    p0.RemoveAll();
    if (!next.empty()) p0.Append(int(next.size()), next.data());
    return;
  }

  int withRun = -1, runCount = 0;
  for (int t = 0; t < k; ++t) {
    const auto& r = runs[size_t(t)];
    if (r.empty()) continue;
    const int q = m_path[size_t(t)]->GetSize();
    if (r.size() > 1) return;
    // The last segment of such a line, q - 1, is the slit. A run ending at q - 2 reaches its
    // mouth, so removing it would detach the slit from the outline.
    if (t != k - 1 && r[0].last == q - 2) return;
    if (runCount == 1) {
      // Runs in two lines are accepted just as a single stretch around the start point, at the
      // very beginning of the first line and the very end of the last.
      const bool joined = t == k - 1 && withRun == 0 && runs[0][0].first == 1 && r[0].last == q - 1;
      if (!joined) return;
    }
    if (runCount == 0) withRun = t;
    ++runCount;
  }
  if (runCount == 0) return;
  auto P = [&](int t) -> const CPointArray& { return *m_path[size_t(t)]; };
  if (runCount == 2) {
    std::vector<FPoint> first = Points(P(0), runs[0][0].last);
    std::vector<FPoint> last = Points(P(k - 1), 0, runs[size_t(k - 1)][0].first);
    m_path.front() = MakeList(first);
    m_path.back() = MakeList(last);
    return;
  }
  const int jr = withRun;
  const int i1 = runs[size_t(jr)][0].first, i2 = runs[size_t(jr)][0].last;
  std::vector<std::unique_ptr<CPointArray>> next;
  auto moveRange = [&](int from, int to) {
    for (int t = from; t <= to; ++t) next.push_back(std::move(m_path[size_t(t)]));
  };
  if (jr == 0) {
    next.push_back(MakeList(Points(P(0), i2)));
    std::vector<FPoint> tail = Points(P(k - 1), 0, P(k - 1).GetSize() - 1);
    Join(tail, Points(P(0), 0, i1));
    moveRange(1, k - 2);
    next.push_back(MakeList(tail));
  } else if (jr == k - 1) {
    std::vector<FPoint> head = Points(P(k - 1), i2);
    Join(head, Points(P(0), 1));
    std::vector<FPoint> tail = Points(P(k - 1), 0, i1);
    next.push_back(MakeList(head));
    moveRange(1, k - 2);
    next.push_back(MakeList(tail));
  } else {
    std::vector<FPoint> head = Points(P(jr), i2);
    std::vector<FPoint> joined = Points(P(k - 1));
    Join(joined, Points(P(0), 1));
    std::vector<FPoint> tail = Points(P(jr), 0, i1);
    next.push_back(MakeList(head));
    moveRange(jr + 1, k - 2);
    next.push_back(MakeList(joined));
    moveRange(1, jr - 1);
    next.push_back(MakeList(tail));
  }
  m_path = std::move(next);
}

// Appends a point such as X1234Y500* for 12.34 and 5 at scale 100. to_chars writes no terminating
// zero, so the length comes from the end pointer.
void AppendCutPoint(std::string& out, float x, float y, int scale) {
  char text[48];
  char* end = text;
  *end++ = 'X';
  end = std::to_chars(end, text + sizeof text, long(std::trunc(double(scale) * double(x) + 0.5))).ptr;
  *end++ = 'Y';
  end = std::to_chars(end, text + sizeof text, long(std::trunc(double(scale) * double(y) + 0.5))).ptr;
  *end++ = '*';
  out.append(text, size_t(end - text));
}

std::string CCutPiece::FormatPoint(float x, float y) const {
  std::string text;
  AppendCutPoint(text, x, y, m_scale);
  return text;
}

// Each line is a move to its first point with the tool up, then tool down, the other points and
// tool up again. Empty lines are passed over.
void CCutPiece::WriteRecord(const CCutCodeTable& codes, std::string& out, int k) const {
  AddLine(out, codes.m_numberPrefix + std::to_string(k) + codes.m_recordEnd);
  AddLine(out, codes.m_toolUp);
  for (size_t t = 0; t < m_path.size(); ++t) {
    const CPointArray& line = *m_path[t];
    const int q = line.GetSize();
    if (q == 0) continue;
    const bool lastLine = t + 1 == m_path.size();
    AppendCutPoint(out, line[0].x, line[0].y, m_scale);
    out += "\r\n";
    AddLine(out, codes.m_toolDown);
    for (int i = 1; i < q; ++i) {
      // The last point of every line but the last is a slit's tip, and the code has to stand
      // directly before it.
      if (i == q - 1 && !lastLine) AddLine(out, codes.m_slitEndCode);
      AppendCutPoint(out, line[i].x, line[i].y, m_scale);
      out += "\r\n";
    }
    AddLine(out, codes.m_toolUp);
  }
}

void CCutPiece::WriteTxtRecord(const CCutCodeTable& codes, std::string& out, int k) {
  m_scale = codes.m_scale;
  BuildCutPath(false);
  WriteRecord(codes, out, k);
}

void CCutPiece::WriteGgtRecord(const CCutCodeTable& codes, std::string& out, int k, float width, bool alwaysCutSlits) {
  m_scale = codes.m_scale;
  // The path must be built afresh before trimming, which changes the lines in place.
  BuildCutPath(alwaysCutSlits);
  TrimAtSelvedge(width);
  WriteRecord(codes, out, k);
}

// ---- job

std::string CutFileShortfall::Text() const {
  // Stays empty when both lists are empty. Notches read like "serial 4 (2)", meaning two uncut
  // notches in piece 4.
  std::string text;
  if (!uncutPieces.empty()) {
    text += "Pieces not cut, without a cutting line: serial";
    for (size_t i = 0; i < uncutPieces.size(); ++i) text += (i ? ", " : " ") + std::to_string(uncutPieces[i]);
  }
  if (!uncutNotches.empty()) {
    if (!text.empty()) text += "\n";
    text += "Notches not cut, off the cutting line: serial";
    for (size_t i = 0; i < uncutNotches.size(); ++i)
      text += (i ? ", " : " ") + std::to_string(uncutNotches[i].first) + " (" + std::to_string(uncutNotches[i].second) + ")";
  }
  return text;
}

// Must run after the piece's record is written, because that builds the path and counts the
// unplaced notches. A piece without a path is listed once, without its notches.
void CCutJob::NoteShortfall(const CCutPiece& piece) {
  if (piece.GetPath().empty() || piece.GetOutlineCount() == 0) {
    m_shortfall.uncutPieces.push_back(piece.GetSerial());
    return;
  }
  if (piece.GetUncutNotchCount() > 0) m_shortfall.uncutNotches.push_back({piece.GetSerial(), piece.GetUncutNotchCount()});
}

void CCutJob::AddPiece(std::unique_ptr<CCutPiece> piece) { m_pieces.push_back(std::move(piece)); }

std::string CCutJob::BuildTxt() {
  std::string out;
  AddLine(out, m_codes.m_startCode);
  AddLine(out, m_codes.m_headerCode);
  int k = 0;
  m_shortfall = {};
  for (auto& piece : m_pieces) {
    // Null entries get no record and use up no number.
    if (!piece) continue;
    piece->TakeJobNotchOut(m_notchOut);
    piece->WriteTxtRecord(m_codes, out, ++k);
    NoteShortfall(*piece);
  }
  AddLine(out, m_codes.m_endCode);
  return out;
}

// An empty job returns 0 and writes no file.
int CCutJob::WriteTxt(const char* path, std::string* error) {
  if (m_pieces.empty()) return 0;
  return WriteWhole(path, BuildTxt(), error);
}

// Sorts the pieces into strips 30 wide along the length and runs through them back and forth: a
// used length of 100 gives int(3.33) + 1 = 4 strips. Returns indices into m_pieces, without null
// entries.
std::vector<int> CCutJob::GgtOrder(float usedLength, float width) const {
  const int strips = int(usedLength / 30) + 1;
  struct Entry {
    int index, strip;
    float centre;
  };
  std::vector<Entry> entries;
  for (size_t i = 0; i < m_pieces.size(); ++i) {
    if (!m_pieces[i]) continue;
    float b[4];
    m_pieces[i]->GetBox(b);
    const float xmin = std::min(b[0], b[2]), xmax = std::max(b[0], b[2]);
    const float ymin = std::min(b[1], b[3]), ymax = std::max(b[1], b[3]);
    int strip = -1;
    // The first strip touched wins, so a piece from 29 to 45 belongs to strip 0.
    for (int r = 0; r < strips && strip < 0; ++r) {
      const float sx0 = 30.0f * r, sx1 = 30.0f * (r + 1);
      const bool disjoint = xmax + 0.01f < sx0 || xmin - 0.01f > sx1 || ymax + 0.01f < 0 || ymin - 0.01f > width;
      if (!disjoint) strip = r;
    }
    // A piece off the strips is still cut: in the strip of its left end, kept in range.
    if (strip < 0) strip = std::clamp(int(std::floor(xmin / 30)), 0, strips - 1);
    entries.push_back({int(i), strip, (ymin + ymax) / 2});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.strip != b.strip) return a.strip < b.strip;
    // Even strips go up across the width and odd ones down, so one strip ends near where the next
    // begins. Equal centres keep the job's order.
    return a.strip % 2 == 0 ? a.centre < b.centre : a.centre > b.centre;
  });
  std::vector<int> order;
  for (const Entry& e : entries) order.push_back(e.index);
  return order;
}

std::string CCutJob::BuildGgt(float usedLength, float width, bool alwaysCutSlits) {
  // The header code follows the start code on the same line, unlike in BuildTxt.
  std::string out = m_codes.m_startCode;
  AddLine(out, m_codes.m_headerCode);
  int k = 0;
  m_shortfall = {};
  for (int i : GgtOrder(usedLength, width)) {
    CCutPiece& piece = *m_pieces[size_t(i)];
    piece.TakeJobNotchOut(m_notchOut);
    // Numbers follow the cutting order, not the order in which pieces were added.
    piece.WriteGgtRecord(m_codes, out, ++k, width, alwaysCutSlits);
    NoteShortfall(piece);
  }
  AddLine(out, m_codes.m_endCode);
  return out;
}

int CCutJob::WriteGgt(const char* path, float usedLength, float width, bool alwaysCutSlits, std::string* error) {
  if (m_pieces.empty()) return 0;
  return WriteWhole(path, BuildGgt(usedLength, width, alwaysCutSlits), error);
}

// Drops the folder and everything from the first dot of the name, and truncates ten times the
// sizes to whole millimetres. "jobs/shirt.v2.mrk" with 150 and 400 gives "M)shirt W=1500mm
// L=4000mm*"; a null path gives an empty name.
std::string GgtMarkerLine(const char* markerPath, float width, float usedLength) {
  std::string name = markerPath ? markerPath : "";
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.erase(dot);
  char text[64];
  std::snprintf(text, sizeof text, " W=%dmm L=%dmm*", int(std::trunc(width * 10)), int(std::trunc(usedLength * 10)));
  return "M)" + name + text;
}

}  // namespace markerfiles
