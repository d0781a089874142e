// The internal engine's run: preparing the lists and the fabric, the valley loop, and
// laying pieces with their recording in the layer's pending step.
#include "nesting/NestRun.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/GeomKernel.h"
#include "marker/LayerQueries.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/MarkerStyle.h"
#include "marker/PieceAction.h"
#include "marker/PlacedPiece.h"
#include "marker/StyleActions.h"
#include "nesting/CollisionTest.h"
#include "nesting/FreeOutline.h"
#include "nesting/HoleFill.h"
#include "nesting/ValleyPlacement.h"

namespace nesting {
namespace {

// Consecutive passes of the valley loop that lay nothing before the run gives up.
constexpr int kIdlePassLimit = 64;

float KeyOf(const CPlacedPiece& p, int key) {
  float e[3];
  p.GetExtent(&e[0], &e[1], &e[2]);
  // Keys beyond 1..3 are clamped: 0 reads the width and 7 the area.
  return e[std::clamp(key, 1, 3) - 1];
}

// The count goes to the style piece behind the placed one. A piece without a style piece has
// nothing to count and is no refusal; without a file or a matching style the set flag stays 0. The
// layer number counted is the caller's, while the set flag is looked up under the piece's own
// layer.
int16_t RecordPlacedCount(CMarkerFile* file, CMarkerLayer& layer, CPlacedPiece* piece, int32_t layerNumber,
                          int32_t change) {
  CStylePiece* stylePiece = piece->GetStylePiece();
  if (!stylePiece) return 0;
  int32_t setFlag = 0;
  if (file) {
    if (const CMarkerStyle* style = file->FindStyle(piece->GetStyleNumber()))
      setFlag = style->GetSetFlag(piece->GetLayerNumber(), piece->GetSizeNumber(), piece->GetSetNumber());
  }
  auto count = std::make_unique<CMarkerAction83>();
  count->SetFields(layerNumber, setFlag, piece->GetSide(), change);
  return static_cast<int16_t>(layer.RecordStylePieceAction(stylePiece, std::move(count)));
}

}  // namespace

int WorkerCount(const NestRun& run) { return run.workers ? run.workers->Workers() : 1; }

// Without a pool the jobs run here in rising order. Callers must not rely on that order, nor let
// two jobs write the same data.
void RunOnWorkers(const NestRun& run, size_t begin, size_t end, const std::function<void(size_t)>& job) {
  if (run.workers) {
    run.workers->Run(begin, end, job);
    return;
  }
  for (size_t j = begin; j < end; ++j) job(j);
}

// Returns a closed copy that turns the same way for every piece, so callers may shift or flip it
// without touching the piece. Reversing keeps it closed because both ends are equal. A piece
// without an outline gives an empty list.
std::vector<FPoint> EngineOutline(const CPlacedPiece& piece) {
  std::vector<FPoint> o(static_cast<size_t>(std::max(piece.GetOutlineCount(), 0)));
  if (!o.empty()) piece.GetOutline(o.data());
  if (o.empty()) return o;
  if (!(o.front() == o.back())) o.push_back(o.front());
  float area = 0;
  int orientation = 0;
  CalcPolygonArea(o.data(), static_cast<int>(o.size()), &area, &orientation);
  if (orientation < 0) std::reverse(o.begin(), o.end());
  return o;
}

int16_t LayPiece(NestRun& run, CPlacedPiece* piece, const FPoint& position) {
  float box[4];
  piece->GetBoundingBox(box);
  // The position is where the centre of the box shall go, and the action takes the shift: a box
  // over 10..30 sent to x 55 moves by 35.
  const float dx = position.x - (box[0] + box[2]) / 2, dy = position.y - (box[1] + box[3]) / 2;
  int16_t refused = 0;
  // All three actions are recorded even when an earlier one is refused, and the results are only
  // combined. The layer takes over each action.
  refused |= static_cast<int16_t>(run.layer->RecordPieceAction(piece, std::make_unique<CPieceTransformAction>(dx, dy)));
  refused |= static_cast<int16_t>(run.layer->RecordPieceAction(piece, std::make_unique<CPieceBedAction>(run.bed)));
  refused |= RecordPlacedCount(run.file, *run.layer, piece, piece->GetLayerNumber(), +1);
  if (run.report) run.report(*piece);
  return refused ? 1 : 0;
}

// Tries the position on a shifted copy, so the piece stays where it is. The box is computed twice:
// first to find the shift, then for the moved outline, as the collision test needs both in the
// same place. Fewer than four points is no closed area and counts as not clear.
bool ClearOnBed(const NestRun& run, const CPlacedPiece& piece, const FPoint& position) {
  std::vector<FPoint> o = EngineOutline(piece);
  if (o.size() < 4) return false;
  float box[4];
  OutlineBox(o, box);
  const float dx = position.x - (box[0] + box[2]) / 2, dy = position.y - (box[1] + box[3]) / 2;
  for (FPoint& p : o) p.x += dx, p.y += dy;
  OutlineBox(o, box);
  CPlacedPieceList onBed;
  GetPiecesOnFabric(*run.layer, run.bed, &onBed);
  FPoint fabric[5];
  int16_t fabricCount = 0;
  run.layer->Beds().GetFabricOutline(fabric, &fabricCount);
  CPlacedPieceList self;
  self.Append(const_cast<CPlacedPiece*>(&piece));
  return TestPieceCollision(0, onBed, o.data(), static_cast<int>(o.size()), box, fabric, fabricCount, &self,
                            nullptr) == kCollisionFree;
}

// Groups, nesting and remaining must lose the piece together: the groups supply candidates, an
// empty nesting list ends the run and remaining sets the size limits. The backward scan keeps a
// removal from shifting entries not yet visited.
void ForgetPiece(NestRun& run, CPlacedPiece* piece) {
  const auto drop = [piece](CPlacedPieceList& list) {
    for (int i = list.GetCount() - 1; i >= 0; --i)
      if (list.GetAt(i) == piece) list.RemoveAt(i);
  };
  for (CPlacedPieceList& g : run.groups) drop(g);
  drop(run.nesting);
  drop(run.remaining);
}

// Lays pieces in the chosen valley one at a time, narrowing its rectangle and rebuilding the
// pocket after each. On 0 the caller splices run.laid into the profile; on 1, when nothing fitted
// at all or no pocket could be rebuilt, it closes the valley.
int16_t FillValley(NestRun& run) {
  run.laid.RemoveAll();
  const float width = run.frame.width;
  Valley& v = run.valley;
  for (;;) {
    const float height = v.rect[3] - v.rect[1];
    const size_t k = static_cast<size_t>(std::max(v.number, 1)) - 1;
    // A mirrored valley is handled upside down, so its upper edge becomes the start: on a 150
    // fabric the valley 90..150 is anchored at y 0.
    const FPoint anchor{k < run.profile.size() ? run.profile[k].x : v.rect[0],
                        v.mirror ? width - v.rect[3] : v.rect[1]};
    float best = 9999.9f;
    CPlacedPiece* chosen = nullptr;
    FPoint chosenAt{};
    bool stop = false;
    bool considered = false;
    float lastW = 0, lastH = 0;
    for (CPlacedPieceList& group : run.groups) {
      // The group's candidates in scan order: those the valley's height lets through.
      struct Candidate {
        CPlacedPiece* piece;
        float w, h;
        bool evaluated = false;
        int16_t result = 1;
        float score = 0;
        FPoint at{};
      };
      std::vector<Candidate> candidates;
      for (int i = 0; i < group.GetCount(); ++i) {
        CPlacedPiece* p = group.GetAt(i);
        if (!p) continue;
        float w, h, a;
        p->GetExtent(&w, &h, &a);
        // Slim shapes may reach past the valley's edge, so the height is scaled by how much of its
        // box a piece fills. A triangle 40 high fills half, needs 0.9 * 40 * 0.5 = 18 and is tried
        // in a valley of 20; a rectangle of that height needs 36 and is skipped.
        const float fill = w > 0 && h > 0 ? a / (w * h) : 1.0f;
        if (0.9f * h * fill > height) continue;
        candidates.push_back(Candidate{p, w, h});
      }
      const auto evaluate = [&](Candidate& c) {
        std::vector<FPoint> outline = EngineOutline(*c.piece);
        float box[4];
        OutlineBox(outline, box);
        if (v.mirror) {
          // The flip is about the middle of the piece's own box, so the box stays valid; the
          // reversal restores the outline's sense of rotation.
          const float cy = (box[1] + box[3]) / 2;
          for (FPoint& q : outline) q.y = 2 * cy - q.y;
          std::reverse(outline.begin(), outline.end());
        }
        c.result = EvaluateCandidate(2, v.mirror, run.free, anchor, run.pocket, outline, box, &c.score, &c.at, run.frame);
        c.evaluated = true;
      };
      // With workers, every candidate is evaluated up front on its own copies (the
      // evaluation reads the run and changes nothing of it); the serial scan below then
      // chooses from the results exactly as it chooses from evaluations made in turn.
      if (WorkerCount(run) > 1) RunOnWorkers(run, 0, candidates.size(), [&](size_t j) { evaluate(candidates[j]); });
      for (Candidate& c : candidates) {
        // Once a piece is chosen, the scan goes on only while candidates keep nearly the size of
        // the one before. The score thus decides between like pieces, and a different size is not
        // considered after a fit.
        if (chosen && considered && (std::fabs(c.w - lastW) > 0.1f || std::fabs(c.h - lastH) > 1.0f)) {
          stop = true;
          break;
        }
        considered = true;
        lastW = c.w, lastH = c.h;
        if (!c.evaluated) evaluate(c);
        // The lowest score wins, and an earlier piece keeps a near tie. The costly test against
        // the bed runs only for a candidate that would take the lead, at its position turned back
        // to real coordinates: y 20 on a 150 fabric becomes 130.
        if (c.result == 0 && c.score < best - 0.01f) {
          const FPoint real{c.at.x, v.mirror ? width - c.at.y : c.at.y};
          if (ClearOnBed(run, *c.piece, real)) {
            best = c.score;
            chosen = c.piece;
            chosenAt = real;
          }
        }
      }
      // Groups run from the largest key quarter to the smallest, so a smaller group is tried only
      // when the larger ones gave nothing.
      if (chosen || stop) break;
    }
    if (!chosen) return run.laid.GetCount() == 0 ? 1 : 0;

    LayPiece(run, chosen, chosenAt);
    run.laid.Append(chosen);
    // The piece must leave the lists before holes and notches are worked out from what remains, or
    // it could be picked again.
    ForgetPiece(run, chosen);
    if (run.nesting.GetCount() == 0) return 0;

    // Read again after laying, because the free outline must lose the piece at its new place.
    const std::vector<FPoint> placed = EngineOutline(*chosen);
    SplitFreeOutline(run.frame.farEnd, run.pool, run.remaining, run.free, 0, placed, run.free, run.frame);
    FillHoles(run);
    CutNotches(run.pool, run.remaining, run.notches, run.free, run.frame);
    // Tested a second time because hole filling works on the same run and may use up the last
    // pieces.
    if (run.nesting.GetCount() == 0) return 0;

    float box[4];
    chosen->GetBoundingBox(box);
    if (!v.mirror) {
      // Filling moves away from the starting edge: after a piece with its top at 55, the valley
      // 30..90 becomes 55..90, and its lower corner moves right to the piece's edge if that is
      // further. A mirrored valley shrinks from the top in the same way.
      if (box[3] > v.rect[1]) v.rect[0] = std::max(box[2], v.rect[0]), v.rect[1] = box[3];
    } else if (box[1] < v.rect[3]) {
      v.rect[2] = std::max(box[2], v.rect[2]), v.rect[3] = box[1];
    }
    const float narrowed = v.rect[3] - v.rect[1];
    float lowest = 0;
    GetListExtreme(run.remaining, kSmallestHeight, &lowest);
    // A negative height means the last piece reached past the valley's other edge, so the valley
    // is full.
    if (narrowed < 0) return 0;
    // A strip along a fabric edge is given up when lower than half the lowest remaining piece:
    // with 12 left, a strip of 5 ends the valley. Strips between two walls are tried until no
    // candidate fits.
    if (narrowed < lowest / 2 && (v.rect[1] < 0.1f || std::fabs(v.rect[3] - width) < 0.1f)) return 0;
    if (SelectValley(2, run.profile, v, run.pocket, run.free, run.frame) == 0) return 1;
  }
}

// Expects the list sorted by the same key, largest first, since the limits come from its two ends.
// The walk runs from the end, so each group holds its pieces in reverse list order.
int16_t SplitIntoGroups(int key, const CPlacedPieceList& nesting, CPlacedPieceList groups[4]) {
  for (int g = 0; g < 4; ++g) groups[g].RemoveAll();
  const int n = nesting.GetCount();
  if (n == 0 || !nesting.GetAt(0) || !nesting.GetAt(n - 1)) return 1;
  const float hi = KeyOf(*nesting.GetAt(0), key), lo = KeyOf(*nesting.GetAt(n - 1), key);
  const float q = (hi - lo) / 4.0f;
  // Keys from 20 to 100 give the limits 40, 60 and 80: 85 goes to group 0, exactly 80 to group 1
  // and 20 to group 3. When all keys are equal, everything lands in group 3.
  const float t1 = lo + q, t2 = lo + 2 * q, t3 = lo + 3.0f * q;
  for (int i = n - 1; i >= 0; --i) {
    CPlacedPiece* p = nesting.GetAt(i);
    if (!p) continue;
    const float k = KeyOf(*p, key);
    groups[k > t3 ? 0 : k > t2 ? 1 : k > t1 ? 2 : 3].Append(p);
  }
  return 0;
}

// Fills the lists, the free outline and the profile. The result false means there was nothing to
// nest, but true does not promise pieces, so the caller checks the nesting list as well.
bool PrepareNestingRun(NestRun& run, int sortKey) {
  CMarkerLayer& layer = *run.layer;
  const float width = run.frame.width;
  const float skew = layer.GetSkewAngle();
  CPlacedPieceList candidates;
  CLayerQueries(layer).SelectPieces(CPlacedPiece::kCritPlaced, 0, candidates, 1);
  run.nesting.RemoveAll();
  for (int i = 0; i < candidates.GetCount(); ++i) {
    CPlacedPiece* p = candidates.GetAt(i);
    if (!p) continue;
    // Pieces on the other beds keep their layout.
    if (p->GetBedNumber() != 0 && p->GetBedNumber() != run.bed) continue;
    // A piece without a grain line has no reference point to move it by.
    FPoint centre{};
    if (p->GetGrainLineCenter(&centre) != 0) continue;
    float box[4];
    p->GetBoundingBox(box);
    if (box[3] - box[1] < width) run.nesting.Append(p);
  }
  if (run.nesting.GetCount() == 0) return false;

  // Take the run's bed off the fabric first, so every key and outline is the stored one.
  for (int i = 0; i < run.nesting.GetCount(); ++i) {
    CPlacedPiece* p = run.nesting.GetAt(i);
    if (p->GetBedNumber() == 0) continue;
    layer.RecordPieceAction(p, std::make_unique<CPieceReturnAction>());
    // Taking a piece off lowers its placed count by one; LayPiece adds one when it is laid.
    RecordPlacedCount(run.file, layer, p, run.file ? run.file->GetCurrentLayerNumber() : p->GetLayerNumber(), -1);
  }
  // A reset piece may have grown taller than the fabric.
  for (int i = run.nesting.GetCount() - 1; i >= 0; --i) {
    float box[4];
    run.nesting.GetAt(i)->GetBoundingBox(box);
    if (!(box[3] - box[1] < width)) run.nesting.RemoveAt(i);
  }
  // The groups, outline and profile are not set on this way out.
  if (run.nesting.GetCount() == 0) return true;

  // Sorting must come before SplitIntoGroups, which reads the extremes from the list's ends. The
  // remaining list holds the same pieces, ordered by area.
  run.nesting.Sort(sortKey, 1);
  run.remaining.RemoveAll();
  for (int i = 0; i < run.nesting.GetCount(); ++i) run.remaining.Append(run.nesting.GetAt(i));
  run.remaining.Sort(CPlacedPieceList::kSortArea, 1);
  SplitIntoGroups(sortKey, run.nesting, run.groups);

  const float far = run.frame.farEnd;
  // The order of the corners matters: SelectValley expects the far end first, then the left
  // contour from the lower edge to the upper one.
  run.free = {{far, 0}, {0, 0}, {0, width}, {far, width}, {far, 0}};
  float x0 = 0;
  if (skew < 90.0f && skew > 0) {
    // A slanted fabric start moves one left corner inwards. At 45 degrees and width 150 the upper
    // corner goes to x 150; at 135 the tangent is negative, the sign is turned and the lower
    // corner goes there instead.
    x0 = width / std::tan(skew * 0.017453292f);
    run.free[2].x = x0;
  } else if (skew > 90.0f && skew < 180.0f) {
    x0 = -width / std::tan(skew * 0.017453292f);
    run.free[1].x = x0;
  }
  // The single band starts at the furthest point of the slant, not at its near corner.
  run.profile.assign(1, ProfileSegment{x0, 0, width});
  return true;
}

int16_t RunInternalNesting(const LaidPieceReport& laid, CMarkerFile& file, int32_t bed, CMarkerLayer& layer,
                           int sortKey, int workers) {
  // Tested before the pool is made, so an empty layer starts no workers.
  if (layer.GetPieceCount() == 0) return 0;
  WorkerPool pool(workers);
  return RunInternalNesting(laid, file, bed, layer, sortKey, pool);
}

// Repeats one cycle until the pieces run out or no valley can be used: choose the valley and its
// pocket, fill it, then splice the laid pieces into the profile, or close the valley and choose
// again. Progress is measured by the shrinking nesting list, so pieces laid in holes count too.
int16_t RunInternalNesting(const LaidPieceReport& laid, CMarkerFile& file, int32_t bed, CMarkerLayer& layer,
                           int sortKey, WorkerPool& workers) {
  if (layer.GetPieceCount() == 0) return 0;
  NestRun run;
  run.workers = &workers;
  run.report = laid;
  run.file = &file;
  run.layer = &layer;
  run.bed = bed;
  float limits[3];
  layer.Beds().GetFabricLimits(bed, limits);
  run.frame = NestFrame{limits[0], kNestFarEnd, limits[2]};
  if (!PrepareNestingRun(run, sortKey) || run.nesting.GetCount() == 0) return 0;
  int16_t index = 0;
  // Every way out of the loop below is a break, so the matching free after it is reached.
  OutlinePoolOp(run.nesting.GetCount(), run.pool, kPoolCreate, &index, nullptr, nullptr);

  int idle = 0;
  while (idle < kIdlePassLimit) {
    if (SelectValley(1, run.profile, run.valley, run.pocket, run.free, run.frame) == 0) break;
    run.holeLaid.RemoveAll();
    const int before = run.nesting.GetCount();
    const int16_t filled = FillValley(run);
    idle = run.nesting.GetCount() < before ? 0 : idle + 1;
    if (filled == 1) {
      if (UpdateProfile(run.remaining, 2, run.valley.number, {}, run.profile, run.frame) == 1) {
        // A single band that took nothing: the same pocket would come back for ever.
        if (run.nesting.GetCount() == before) break;
        const ProfileSegment band = run.profile.front();
        const FPoint p = run.pocket.front();
        // The free fabric is cut back to the plain rectangle from the band's x to the far end;
        // gaps further left are dropped, so the next pass starts with a different pocket.
        run.pocket = {p, {band.x, band.y0}, {band.x, band.y1}, {p.x, band.y1}, p};
        run.free = run.pocket;
      }
      continue;
    }
    if (run.nesting.GetCount() == 0) break;
    std::vector<ProfileSegment> added;
    for (int i = 0; i < run.laid.GetCount(); ++i) {
      float box[4];
      run.laid.GetAt(i)->GetBoundingBox(box);
      added.push_back({box[2], box[1], box[3]});
    }
    // UpdateProfile compares neighbours only and needs the fronts in rising y, while a mirrored
    // valley was filled from the top down.
    std::stable_sort(added.begin(), added.end(),
                     [](const ProfileSegment& a, const ProfileSegment& b) { return a.y0 < b.y0; });
    if (UpdateProfile(run.remaining, 1, run.valley.number, added, run.profile, run.frame) == 1) break;
    // Splicing can leave a band with its edges swapped: 10..40 beside a further band ending at 60
    // becomes 60..40, and is put back as 40..60 so that its span is positive.
    for (ProfileSegment& s : run.profile)
      if (s.y0 > s.y1) std::swap(s.y0, s.y1);
  }
  OutlinePoolOp(0, run.pool, kPoolFree, &index, nullptr, nullptr);
  run.notches.clear();
  return 0;
}

}  // namespace nesting
