// The automatic marker's run: columns from the fabric's start, each opened by a piece
// slid into contact and filled from no-fit traces of the free outline, with the holes
// left behind filled at once.
#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

#include "base/Containers.h"
#include "base/TextTable.h"
#include "draw/ViewTransform.h"
#include "marker/MarkerFile.h"
#include "marker/MarkerLayer.h"
#include "marker/PlacedPieceList.h"
#include "nesting/AutoMarkEngine.h"
#include "nesting/AutoMarkFill.h"
#include "nesting/AutoMarkHole.h"
#include "nesting/AutoMarkMerge.h"
#include "nesting/AutoMarkWork.h"
#include "nesting/NestRun.h"
#include "nesting/SlideToContact.h"
#include "polygon/OverlapMeasures.h"
#include "polygon/OverlapNoFit.h"

namespace nesting {
namespace {

constexpr float kNoColumn = 9999.0f;
constexpr int kDistinctCandidates = 10;
constexpr size_t kBatch = 10;
constexpr float kStartX = 2000.0f;
constexpr float kLift = 0.001f;
// "A piece is wider than the fabric": the text table's, or these words without one.
constexpr int32_t kTooHighTextNumber = 88901;
CString TooHighText() {
  char text[128] = {};
  return g_textTable.Query(1, kTooHighTextNumber, text) == 0 ? CString(text) : CString("A piece is wider than the fabric.");
}

// The outcome of a merge tried for a moved piece.
struct Trial {
  std::vector<FPoint> after;  // the new free outline, counter-clockwise
  CAutoMarkHoleList holes;
  ~Trial() { holes.DeleteAll(); }
};

struct Best {
  bool found = false;
  float score = -999999.0f;
  CAutoMarkItem* item = nullptr;
  float dx = 0, dy = 0;
  float box[4] = {};
  std::unique_ptr<Trial> trial;
};

enum class Step { kColumnStart, kColumnFill, kEnd };

class ColumnRun {
 public:
  explicit ColumnRun(CAutoMarkEngine& job)
      : m_job(job),
        m_workers(job.WorkerThreads()) {}

  void Go() {
    if (!FarFabric(m_job, &m_fabric, m_pair)) return;
    m_width = m_pair[0];
    CMarkerLayer* layer = m_job.Layer();
    if (layer == nullptr) return;
    std::vector<FPoint> frontier;
    if (m_job.placed.GetCount() == 0)
      m_free = Reversed(m_fabric);
    else if (BedFrontier(m_job, m_width, &frontier))
      m_free = Reversed(frontier);
    else
      m_free = BoxFrontierOutline(m_job, m_width);
    m_job.ClassifyItems();
    m_j = m_i;
    Step step = Step::kColumnStart;
    int placedAtLastStart = -1;
    while (step != Step::kEnd) {
      if (step == Step::kColumnStart) {
        m_list.Copy(m_job.classes[m_j]);
        if (m_state == 0) {
          // A cycle over every class that placed nothing would repeat for ever.
          if (placedAtLastStart == m_placedCount) break;
          placedAtLastStart = m_placedCount;
          step = ColumnStart();
        } else {
          step = Step::kColumnFill;
        }
      }
      if (step == Step::kColumnFill) step = ColumnFill();
    }
  }

 private:
  void NewColumn() {
    m_state = 0;
    m_o = kNoColumn;
    m_j = m_i;
  }

  // Merges the moved piece into the free outline and checks that the free area shrank
  // by the piece's area; the trial, or null when rejected.
  std::unique_ptr<Trial> TryMerge(const std::vector<FPoint>& moved) const {
    auto trial = std::make_unique<Trial>();
    std::vector<FPoint> buffer(kMergeCapacity);
    const std::vector<FPoint> clockwise = Reversed(m_free);
    if (clockwise.size() > buffer.size()) return nullptr;
    std::copy(clockwise.begin(), clockwise.end(), buffer.begin());
    int32_t count = static_cast<int32_t>(clockwise.size());
    const int16_t result = MergePieceIntoFreeOutline(kAutoMarkFarEnd, nullptr, 0, 0, moved.data(),
                                                     static_cast<int16_t>(moved.size()), trial->holes, &count,
                                                     buffer.data(), m_pair, m_job.SmallestAreaToPlace());
    const int newCount = count & 0xFFFF;
    if (result == kMergeBridged || newCount <= 5) return nullptr;
    trial->after = Reversed(std::vector<FPoint>(buffer.begin(), buffer.begin() + newCount));
    const float before = OutlineArea(m_free), after = OutlineArea(trial->after), piece = OutlineArea(moved);
    if (!(after < before) || piece / (before - after) > 1.001f) return nullptr;
    return trial;
  }

  static void Offer(Best& best, float score, CAutoMarkItem* item, float dx, float dy, const float box[4],
                    std::unique_ptr<Trial> trial) {
    if (!(score > best.score)) return;
    best.found = true;
    best.score = score;
    best.item = item;
    best.dx = dx, best.dy = dy;
    std::copy(box, box + 4, best.box);
    best.trial = std::move(trial);
  }

  // Commits the best: the new free outline, the placement; its holes go to the caller.
  void Commit(Best& best, CAutoMarkHoleList& holes) {
    m_free = best.trial->after;
    holes.Copy(best.trial->holes);
    best.trial->holes.RemoveAll();
    m_list.Remove(best.item);
    m_job.PlaceItem(best.item, best.dx, best.dy);
    ++m_placedCount;
  }

  // A column's first piece: slid left from x 2000 into contact, merged and scored.
  Best StartCandidate(CAutoMarkItem* item) const {
    Best local;
    std::vector<FPoint> moved = Shifted(item->OutlinePoints(), kStartX - item->xmin, kLift - item->ymin);
    float box[4];
    BoxOfPoints(moved, box);
    const FPoint centre{(box[0] + box[2]) / 2, (box[1] + box[3]) / 2};
    CPlacedPieceList own;
    own.Append(item->piece);
    CViewTransform view;
    if (SlidePieceToContact(view, *m_job.Layer(), m_job.bed, 1, moved.data(), static_cast<int>(moved.size()), box,
                            m_fabric.data(), static_cast<int>(m_fabric.size()), centre,
                            FPoint{centre.x - 10, centre.y}, &own, nullptr, false) != kSlideMoved)
      return local;
    // A piece reaching across the fabric's top edge would pass the merge's area test
    // (the part beyond cancels out); the column fill's box test keeps it off.
    BoxOfPoints(moved, box);
    if (box[3] > m_width + 0.001f || box[1] < -0.001f || box[0] < -0.1f) return local;
    const float dx = moved[0].x - item->outline[0].x, dy = moved[0].y - item->outline[0].y;
    std::unique_ptr<Trial> trial = TryMerge(moved);
    if (!trial) return local;
    float contact = 0, ratio = 0;
    if (MeasureContactLength(m_free.data(), static_cast<int>(m_free.size()), moved.data(),
                             static_cast<int>(moved.size()), 1.2f, &contact, &ratio) == -1 ||
        ratio > 1.0f)
      return local;
    Offer(local, contact + item->area + 10 * box[2], item, dx, dy, box, std::move(trial));
    return local;
  }

  // Each candidate's best on the workers; the choice is the serial one (the greatest
  // score, ties to the earlier candidate).
  template <class Evaluate>
  void Choose(const std::vector<CAutoMarkItem*>& candidates, Best& best, Evaluate evaluate) const {
    std::vector<Best> found(candidates.size());
    m_job.RunOnWorkers(0, candidates.size(), [&](size_t c) { found[c] = evaluate(candidates[c]); });
    for (Best& b : found)
      if (b.found) Offer(best, b.score, b.item, b.dx, b.dy, b.box, std::move(b.trial));
  }

  Step ColumnStart() {
    int k = 0;
    Best best;
    Choose(DistinctCandidates(m_job, m_list, &k, kDistinctCandidates), best,
           [this](CAutoMarkItem* item) { return StartCandidate(item); });
    if (!best.found) return Step::kColumnFill;
    CAutoMarkHoleList holes;
    Commit(best, holes);
    m_o = best.box[2];
    m_colX = best.box[0];
    m_state = 1;
    return FollowUp(holes, m_i) ? Step::kColumnFill : Step::kEnd;
  }

  // The positions of the candidate's box centre from the no-fit traces of the free
  // outline clipped at the column's right limit.
  std::vector<FPoint> Positions(const CAutoMarkItem& item) const {
    std::vector<FPoint> clipped = m_free;
    clipped[0].x = clipped[1].x = clipped.back().x = m_o + 5;
    const std::vector<FPoint> clockwise = Reversed(clipped);
    std::vector<FPoint> negated = item.OutlinePoints();
    for (FPoint& p : negated) p.x = -p.x, p.y = -p.y;
    CObjectSet set;
    TraceNoFitOutline(clockwise.data(), static_cast<int>(clockwise.size()), negated.data(),
                      static_cast<int>(negated.size()), 0, &set);
    std::vector<std::vector<FPoint>> traces = TakeTraces(set);
    const float y0 = item.outline[0].y;
    const float top = m_width - item.ymax + y0;
    const float bottom = m_job.lowerLine == 0 ? y0 - item.ymin : m_width - y0 - item.ymin;
    const std::vector<FPoint> lines[2] = {{{0, top}, {m_pair[1], top}}, {{0, bottom}, {m_pair[1], bottom}}};
    std::vector<FPoint> found;
    for (size_t t = traces.size(); t-- > 0;)
      for (const std::vector<FPoint>& line : lines) AppendCrossings(traces[t], line, found);
    for (size_t t = traces.size(); t-- > 0;)
      for (size_t u = 0; u < t; ++u) AppendCrossings(traces[t], traces[u], found);
    const float cx = (item.xmin + item.xmax) / 2 - item.outline[0].x;
    const float cy = (item.ymin + item.ymax) / 2 - y0;
    for (FPoint& p : found) p.x += cx, p.y += cy;
    return found;
  }

  // The candidate's positions tried in batches until a batch has an accepted one; the
  // best of them.
  Best FillCandidate(CAutoMarkItem* item) const {
    Best best;
    std::vector<FPoint> pool = Positions(*item);
    if (pool.empty()) return best;
    const auto value = [this](const FPoint& p) { return 5 * std::fabs(p.x - m_colX - 200) - 30 * p.y; };
    std::stable_sort(pool.begin(), pool.end(),
                     [&](const FPoint& a, const FPoint& b) { return value(a) > value(b); });
    const std::vector<FPoint> outline = item->OutlinePoints();
    const float cx = (item->xmin + item->xmax) / 2, cy = (item->ymin + item->ymax) / 2;
    for (size_t start = 0; start < pool.size(); start += kBatch) {
      bool accepted = false;
      for (size_t n = start; n < std::min(pool.size(), start + kBatch); ++n) {
        const float dx = pool[n].x - cx, dy = pool[n].y - cy;
        const float box[4] = {item->xmin + dx, item->ymin + dy, item->xmax + dx, item->ymax + dy};
        if (box[3] > m_width + 0.001f || box[1] < -0.001f || box[0] < -0.1f) continue;
        if (m_state == 1 ? box[2] > m_o + 5 : box[2] > m_o - 5) continue;
        const std::vector<FPoint> moved = Shifted(outline, dx, dy);
        if (OverlapsPlaced(m_job, moved, box, 0.1f)) continue;
        std::unique_ptr<Trial> trial = TryMerge(moved);
        if (!trial) continue;
        accepted = true;
        const float score = 2 * item->area - 30 * (box[0] - m_colX) - 30 * box[1] - 10 * std::fabs(m_o - box[2]);
        Offer(best, score, item, dx, dy, box, std::move(trial));
      }
      if (accepted) break;
    }
    return best;
  }

  Step ColumnFill() {
    for (;;) {
      if (m_list.GetCount() == 0) {
        if (m_j > m_i) {
          NewColumn();
          return Step::kColumnStart;
        }
        if (++m_i >= m_job.classCount) return Step::kEnd;
        m_j = m_i;
        m_list.Copy(m_job.classes[m_i]);
        continue;
      }
      const float smallest = m_job.SmallestAreaToPlace();
      m_list.Sort(kSortByArea, true);
      if (m_state == 2 && smallest < 200) {
        NewColumn();
        return Step::kColumnStart;
      }
      if (m_list.GetAt(0)->height > m_width) {
        if (m_job.host != nullptr) m_job.host->ShowMessage(TooHighText().GetString());
        return Step::kEnd;
      }
      int k = 0;
      Best best;
      while (!best.found) {
        std::vector<CAutoMarkItem*> candidates;
        for (CAutoMarkItem* item : DistinctCandidates(m_job, m_list, &k, kDistinctCandidates))
          if (!(m_state == 2 && item->area < 300)) candidates.push_back(item);
        Choose(candidates, best, [this](CAutoMarkItem* item) { return FillCandidate(item); });
        if (best.found || k >= m_list.GetCount()) break;
      }
      if (!best.found) {
        if (m_j < m_job.classCount - 1) {
          m_state = 2;
          m_list.Copy(m_job.classes[++m_j]);
          continue;
        }
        NewColumn();
        return Step::kColumnStart;
      }
      CAutoMarkHoleList holes;
      Commit(best, holes);
      if (!FollowUp(holes, m_j)) return Step::kEnd;
    }
  }

  // After a placement: progress, the waiting messages, the stop flag, the new holes.
  // False when the run is to end.
  bool FollowUp(CAutoMarkHoleList& holes, int refreshFrom) {
    const int placed = m_job.placed.GetCount(), left = m_job.toPlace.GetCount();
    if (m_job.host != nullptr) {
      m_job.host->SetProgress(placed + left > 0 ? placed * 100 / (placed + left) : 100);
      m_job.host->PumpMessages();
    }
    if (m_job.stop != 0) {
      holes.DeleteAll();
      return false;
    }
    for (int h = 0; h < holes.GetCount(); ++h) {
      if (m_job.toPlace.GetCount() == 0) break;
      CAutoMarkItemList candidates;
      candidates.Copy(m_job.toPlace);
      const int before = m_job.placed.GetCount();
      FillHole(m_job, *holes.GetAt(h), candidates, m_pair);
      m_placedCount += m_job.placed.GetCount() - before;
    }
    holes.DeleteAll();
    m_list.Copy(m_job.classes[refreshFrom]);
    return true;
  }

  CAutoMarkEngine& m_job;
  int m_workers;
  std::vector<FPoint> m_fabric;
  float m_pair[2] = {0, 0};
  float m_width = 0;
  std::vector<FPoint> m_free;  // counter-clockwise from the far-end corner
  int m_i = 0, m_j = 0;
  int m_state = 0;
  float m_o = kNoColumn;
  float m_colX = 0;
  int m_placedCount = 0;
  CAutoMarkItemList m_list;
};

}  // namespace
}  // namespace nesting

void CAutoMarkEngine::Run() {
  nesting::ColumnRun(*this).Go();
}

