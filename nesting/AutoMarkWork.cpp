// Outline utilities of the automatic marker.
#include "nesting/AutoMarkWork.h"

#include <algorithm>
#include <cmath>

#include "base/Containers.h"
#include "base/GeomKernel.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PlacedPiece.h"
#include "marker/PlotGeometry.h"
#include "nesting/AutoMarkEngine.h"
#include "polygon/FrontierBoxes.h"
#include "polygon/FrontierOutline.h"
#include "polygon/OverlapMeasures.h"

namespace nesting {

float OutlineArea(const std::vector<FPoint>& o) {
  float area = 0;
  int orientation = 0;
  CalcPolygonArea(o.data(), static_cast<int>(o.size()), &area, &orientation);
  return area;
}

// Works on its own copy. A closed outline begins and ends on the same point, so reversing flips
// the winding but keeps the starting corner, which callers that index points rely on.
std::vector<FPoint> Reversed(std::vector<FPoint> o) {
  std::reverse(o.begin(), o.end());
  return o;
}

std::vector<FPoint> Shifted(const std::vector<FPoint>& o, float dx, float dy) {
  std::vector<FPoint> out(o);
  for (FPoint& p : out) p.x += dx, p.y += dy;
  return out;
}

// The box starts inside out, so the first point sets all four sides; an empty outline leaves it
// inside out.
void BoxOfPoints(const std::vector<FPoint>& o, float box[4]) {
  box[0] = box[1] = 99999;
  box[2] = box[3] = -99999;
  for (const FPoint& p : o) {
    box[0] = std::min(box[0], p.x), box[1] = std::min(box[1], p.y);
    box[2] = std::max(box[2], p.x), box[3] = std::max(box[3], p.y);
  }
}

// Relies on the corner order: points 1 and 2 are the start edge, points 0, 3 and 4 the far end,
// with 4 closing on 0. A start edge from (0, 0) to (0, 150) gives a pair of 150 and 10000. The
// job's own fabric is not stretched.
bool FarFabric(const CAutoMarkEngine& job, std::vector<FPoint>* fabric, float pair[2]) {
  if (job.fabric.GetSize() < 5) return false;
  fabric->assign(job.fabric.GetData(), job.fabric.GetData() + 5);
  for (const size_t i : {size_t{0}, size_t{3}, size_t{4}}) (*fabric)[i].x = kAutoMarkFarEnd;
  pair[0] = (*fabric)[2].y - (*fabric)[1].y;
  pair[1] = kAutoMarkFarEnd - (*fabric)[1].x;
  return true;
}

// A traced outline that fails the closing checks is still left in `out`, so callers may use it
// only on true.
bool BedFrontier(const CAutoMarkEngine& job, float width, std::vector<FPoint>* out,
                 const CPlacedPieceList* exclude) {
  const CMarkerLayer* layer = job.Layer();
  out->clear();
  if (layer == nullptr || BuildOutlineFrontier(*layer, job.bed, exclude, 0.2f, out) != 0 || out->size() < 5)
    return false;
  const auto near = [](const FPoint& p, float x, float y) { return std::fabs(p.x - x) < 0.1f && std::fabs(p.y - y) < 0.1f; };
  const bool closed = near(out->front(), kAutoMarkFarEnd, 0) && out->front() == out->back();
  const bool top = std::any_of(out->begin(), out->end(), [&](const FPoint& p) { return near(p, kAutoMarkFarEnd, width); });
  float area = 0;
  int orientation = 0;
  CalcPolygonArea(out->data(), static_cast<int>(out->size()), &area, &orientation);
  return closed && top && orientation < 0;
}

std::vector<FPoint> BoxFrontierOutline(const CAutoMarkEngine& job, float width, const CPlacedPieceList* exclude) {
  std::vector<FPoint> steps;
  // The two far-end points come first because the column fill moves points 0, 1 and the last to
  // its right limit by index.
  std::vector<FPoint> out{{kAutoMarkFarEnd, 0}, {kAutoMarkFarEnd, width}};
  if (job.file != nullptr && BuildBoxFrontier(*job.file, job.bed, exclude, &steps) == 0 && steps.size() >= 2) {
    // (10000, W), the steps from the top down, (10000, 0): the far-end points are ours.
    for (size_t i = 1; i + 1 < steps.size(); ++i)
      if (!(steps[i] == out.back())) out.push_back(steps[i]);
  } else {
    // Without a usable staircase the whole fabric counts as free, running (10000, 0), (10000, W),
    // (0, W), (0, 0) and back.
    out.push_back({0, width});
    out.push_back({0, 0});
  }
  out.push_back(out.front());
  return out;
}

bool OverlapsPlaced(const CAutoMarkEngine& job, const std::vector<FPoint>& o, const float box[4], float tolerance) {
  for (int i = 0; i < job.placed.GetCount(); ++i) {
    const CAutoMarkItem* item = job.placed.GetAt(i);
    const float itemBox[4] = {item->xmin, item->ymin, item->xmax, item->ymax};
    if (TestOverlapBeyondTolerance(o.data(), static_cast<int>(o.size()), box, item->outline.GetData(),
                                   item->outline.GetSize(), itemBox, tolerance) != 0)
      return true;
  }
  return false;
}

void AppendCrossings(const std::vector<FPoint>& a, const std::vector<FPoint>& b, std::vector<FPoint>& out) {
  // Returning on a full list also keeps the unsigned subtraction below from wrapping round.
  if (a.size() < 2 || b.size() < 2 || out.size() >= kMaxAutoMarkPositions) return;
  // Sized for every segment pair, then cut to what was found.
  std::vector<FPoint> found((a.size() - 1) * (b.size() - 1));
  int32_t count = 0;
  CountPolylineCrossings(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), found.data(),
                         &count);
  // A negative count is taken as none. With 999990 points held and 20 crossings found, 9 are
  // added.
  const size_t take = std::min(static_cast<size_t>(std::max(count, 0)), kMaxAutoMarkPositions - out.size());
  out.insert(out.end(), found.begin(), found.begin() + static_cast<long>(take));
}

// The erase keeps the order of the rest, so repeated calls hand points out from left to right,
// ties in list order.
FPoint TakeLeftmost(std::vector<FPoint>& points) {
  size_t pick = 0;
  for (size_t n = 1; n < points.size(); ++n)
    if (points[n].x < points[pick].x) pick = n;
  const FPoint at = points[pick];
  points.erase(points.begin() + static_cast<long>(pick));
  return at;
}

std::vector<std::vector<FPoint>> TakeTraces(CObjectSet& traces) {
  std::vector<std::vector<FPoint>> out;
  for (int i = 0; i < traces.GetSize(); ++i) {
    // The set holds untyped pointers, so every entry must be a CPointArray. Each is copied before
    // its delete, and emptying the set afterwards leaves no dangling pointers in it.
    auto* trace = static_cast<CPointArray*>(traces.GetAt(i));
    out.emplace_back(trace->GetData(), trace->GetData() + trace->GetSize());
    delete trace;
  }
  traces.RemoveAll();
  return out;
}

CandidateKey KeyOfItem(const CAutoMarkEngine& job, const CAutoMarkItem& item) {
  const CPlacedPiece& p = *item.piece;
  // The set flag stays 0 without a marker file or a matching style, so such pieces differ by
  // style, piece number and side alone.
  CandidateKey key{p.GetStyleNumber(), p.GetPieceNumber(), p.GetSide(), 0};
  if (job.file != nullptr)
    if (const CMarkerStyle* style = job.file->FindStyle(p.GetStyleNumber()))
      key.setFlag = style->GetSetFlag(p.GetLayerNumber(), p.GetSizeNumber(), p.GetSetNumber());
  return key;
}

// Keys are remembered for one call only, so a key may return in the next batch. With keys A, A, B,
// C and a limit of 2, the first call gives the first A and B and leaves *k at 3; the next starts
// at C.
std::vector<CAutoMarkItem*> DistinctCandidates(const CAutoMarkEngine& job, const CAutoMarkItemList& list, int* k,
                                               int limit) {
  std::vector<CAutoMarkItem*> out;
  std::vector<CandidateKey> keys;
  for (; *k < list.GetCount() && static_cast<int>(out.size()) < limit; ++*k) {
    CAutoMarkItem* item = list.GetAt(*k);
    const CandidateKey key = KeyOfItem(job, *item);
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    keys.push_back(key);
    out.push_back(item);
  }
  return out;
}

}  // namespace nesting
