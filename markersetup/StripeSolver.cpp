/*
 * Collects the matched points of one piece into two bands, one for each stripe family, and merges
 * them with the bands of earlier pieces through shared link groups. The order of calls is Reset,
 * AddPoint for each point, then MergeBands; FindResult and GetGridResult search only the merged
 * list, not the current piece. m_layer has to be set first, since the repeat and angle of each
 * family come from its placement rules. A contradiction travels up as a return value of 1 from
 * CheckPhase through AddToBand or Join.
 */
#include "markersetup/StripeSolver.h"

#include <cmath>

#include "marker/LayerParts.h"
#include "marker/MarkerLayer.h"
#include "markersetup/MatchTable.h"

namespace {

constexpr double kDegToRad = 0.017453292;

// The first pair of entries (band a's order, then b's) with one link group.
bool FirstSharedPair(const CStripeBand& a, const CStripeBand& b, const CStripeBandEntry** ea,
                     const CStripeBandEntry** eb) {
  for (const auto& x : a.m_entries) {
    // Group 0 means the fabric and is no link, so two bands that are both tied to the fabric are
    // not joined for that alone.
    if (x->m_group <= 0) continue;
    for (const auto& y : b.m_entries)
      if (y->m_group == x->m_group) {
        *ea = x.get();
        *eb = y.get();
        return true;
      }
  }
  return false;
}

// Moves a band by s along its family, its stored offsets folded into the positions.
void Shift(CStripeBand& band, float s) {
  for (auto& e : band.m_entries) {
    // Folding the offset in raises StripePosition by exactly s: position 1, offset 0.5 and s 2
    // give 3.5 and 0.
    e->m_position = e->m_offset + e->m_position + s;
    e->m_offset = 0;
  }
}

void MoveEntries(CStripeBand& from, CStripeBand& into) {
  // Only ownership moves, so pointers to the entries stay valid; the clear removes the null
  // pointers left behind.
  for (auto& e : from.m_entries) into.m_entries.push_back(std::move(e));
  from.m_entries.clear();
}

}  // namespace

void CStripeBand::Clear() {
  m_direction = -1;
  m_tied = 0;
  m_fabricOffset = 0;
  m_entries.clear();
}

CStripeBandEntry* CStripeBand::Add(int32_t group, float position, FPoint point, float offset,
                                   CMatchPoint* matchPoint) {
  auto e = std::make_unique<CStripeBandEntry>();
  e->m_group = group;
  e->m_position = position;
  e->m_point = point;
  e->m_offset = offset;
  e->m_matchPoint = matchPoint;
  m_entries.push_back(std::move(e));
  return m_entries.back().get();
}

void CStripeSolver::Reset() {
  m_current[0].Clear();
  m_current[1].Clear();
}

float CStripeSolver::VectorOffset(int direction, float vx, float vy) const {
  if (m_layer == nullptr || m_layer->GetRules().GetFlag() == 0) return 0;
  const CPlacementRules& rules = m_layer->GetRules();
  float repeat = 0, angle = 0;
  int16_t mode = 0;
  const int32_t count = direction == 1 ? rules.GetListValue(&repeat) : rules.GetListValue2(&repeat);
  if (count <= 0 || repeat == 0.0f) return 0;
  if (direction == 1)
    rules.GetRotation(&mode, &angle);
  else
    rules.GetRotation2(&mode, &angle);
  double c;
  if (mode == 1) {
    c = vy;
  } else if (mode == 2) {
    c = vx;
  } else {
    // The line through the origin at this angle reaches x = vy / t at height vy, so c is the
    // distance along x from that line. At 45 degrees the vector (5, 2) gives about 3.
    const double t = std::tan(angle * kDegToRad);
    if (t == 0.0) return 0;
    c = vx - vy / t;
  }
  // floor, unlike truncation, keeps a negative distance in range: c -1 with a repeat of 4 gives 3.
  return static_cast<float>(c - std::floor(c / repeat) * repeat);
}

int CStripeSolver::CheckPhase(int direction, float b, float c, float d) const {
  if (m_layer == nullptr || m_layer->GetRules().GetFlag() == 0) return 0;
  const CPlacementRules& rules = m_layer->GetRules();
  float repeat = 0;
  const int32_t count = direction == 1 ? rules.GetListValue(&repeat) : rules.GetListValue2(&repeat);
  if (count <= 0 || !(repeat > 0)) return 0;
  const double h = double(b) + double(c) - double(d);
  const double m = std::trunc(h / repeat);
  const double r = std::fabs(h - m * repeat);
  // A remainder just under a whole repeat agrees as well: with a repeat of 4, h 7.98 leaves 3.98,
  // which is 0.02 from 4, while h 6 leaves 2 and is a conflict.
  return r < kStripePhaseTolerance || std::fabs(r - repeat) < kStripePhaseTolerance ? 0 : 1;
}

int CStripeSolver::AddToBand(CStripeBand& band, int direction, FPoint point, int32_t group, float offset,
                             CMatchPoint* matchPoint) {
  // The first point becomes the reference for the later distances. Tied to the fabric, its
  // position is its offset; linked, its position is 0 and its offset stays separate.
  if (band.m_direction == -1) {
    band.m_direction = static_cast<int16_t>(direction);
    band.m_reference = point;
    band.m_tied = group == 0 ? 1 : 0;
    band.m_fabricOffset = group == 0 ? offset : 0.0f;
    if (group > 0)
      band.Add(group, 0, point, offset, matchPoint);
    else
      band.Add(0, offset, point, 0, matchPoint);
    return 0;
  }
  const float d = VectorOffset(direction, point.x - band.m_reference.x, point.y - band.m_reference.y);
  if (group > 0) {
    band.Add(group, band.m_tied != 0 ? d + band.m_fabricOffset : d, point, offset, matchPoint);
    return 0;
  }
  if (band.m_tied != 0) {
    // The position implied by the earlier tie must match the offset asked for: with a repeat of 4,
    // a fabric offset of 1 and a distance of 3.5 agree with an offset of 0.5.
    if (CheckPhase(direction, band.m_fabricOffset, d, offset) != 0) return 1;
  } else {
    // The first tie fixes the band on the fabric: every position becomes absolute.
    band.m_tied = 1;
    // The reference moves to this point, so the linked entries are measured again from their
    // stored points; their old positions were relative to the former reference.
    band.m_reference = point;
    band.m_fabricOffset = offset;
    for (auto& e : band.m_entries)
      e->m_position = VectorOffset(direction, e->m_point.x - point.x, e->m_point.y - point.y) + offset;
  }
  band.Add(0, offset, point, 0, matchPoint);
  return 0;
}

int CStripeSolver::AddPoint(float x, float y, int16_t flags[2], const int16_t groups[2], const float offsets[2],
                            CMatchPoint* matchPoint) {
  for (int d = 0; d < 2; ++d) {
    // The grid point's own group first; a point without one takes its link group.
    for (int phase = 0; phase < 2 && flags[d] == 1; ++phase) {
      if (phase == 1 && matchPoint == nullptr) break;
      const int32_t g = phase == 0 ? groups[d] : matchPoint->m_linkGroup[d];
      const float o = phase == 0 ? offsets[d] : matchPoint->m_offset[d];
      // A negative group means none, and the flag stays 1 so that the next phase can try the link
      // group.
      if (g < 0) continue;
      if (AddToBand(m_current[d], d + 1, FPoint{x, y}, g, o, matchPoint) != 0) return 1;
      // Clearing the flag also ends the phase loop, so a point enters a band once per direction.
      // After a conflict the flag is still 1.
      flags[d] = 0;
    }
  }
  return 0;
}

// The caller has aligned one shared pair at most; this checks all the others. Nothing moves until
// every pair agrees, so a conflict leaves both entry lists as they were.
int CStripeSolver::Join(CStripeBand& into, CStripeBand& from, int direction) const {
  // Every pair of entries with one group must lie at one stripe position.
  for (const auto& x : into.m_entries) {
    if (x->m_group <= 0) continue;
    for (const auto& y : from.m_entries)
      if (y->m_group == x->m_group &&
          CheckPhase(direction, 0, x->StripePosition(), y->StripePosition()) != 0)
        return 1;
  }
  MoveEntries(from, into);
  return 0;
}

int CStripeSolver::MergeBands() {
  if (m_layer == nullptr || (m_current[0].m_direction == -1 && m_current[1].m_direction == -1)) return 0;
  // The piece's bands leave m_current before any merging, so the next piece starts empty even
  // after a conflict.
  std::unique_ptr<CStripeBand> made[2];
  for (int d = 0; d < 2; ++d) {
    CStripeBand& current = m_current[d];
    if (current.m_direction == -1) continue;
    made[d] = std::make_unique<CStripeBand>();
    made[d]->m_direction = current.m_direction;
    made[d]->m_tied = current.m_tied;
    made[d]->m_reference = current.m_reference;
    made[d]->m_fabricOffset = current.m_fabricOffset;
    MoveEntries(current, *made[d]);
    current.Clear();
  }
  // Running backwards lets the loop erase at k without skipping a band it has yet to visit.
  for (size_t k = m_bands.size(); k-- > 0;) {
    CStripeBand& listed = *m_bands[k];
    const int d = listed.m_direction - 1;
    // Group numbers join bands of one family only.
    if (d < 0 || d > 1 || made[d] == nullptr) continue;
    CStripeBand& made_ = *made[d];
    const CStripeBandEntry *eL = nullptr, *eN = nullptr;
    if (!FirstSharedPair(listed, made_, &eL, &eN)) continue;
    const int direction = d + 1;
    if (listed.m_tied != 0 && made_.m_tied == 0) {
      // The listed band stays on the fabric; the new one moves onto it and it becomes
      // the new band of its direction.
      Shift(made_, eL->StripePosition() - eN->StripePosition());
      std::unique_ptr<CStripeBand> kept = std::move(m_bands[k]);
      m_bands.erase(m_bands.begin() + static_cast<long>(k));
      if (Join(*kept, made_, direction) != 0) return 1;
      // The later rounds compare against the merged band, so groups it brought along can link
      // further bands.
      made[d] = std::move(kept);
      continue;
    }
    // A listed band without a tie moves onto the new one: shared points at 1 and 3 shift it by 2.
    // If both are tied neither may move, and Join decides.
    if (listed.m_tied == 0) Shift(listed, eN->StripePosition() - eL->StripePosition());
    if (Join(made_, listed, direction) != 0) return 1;
    m_bands.erase(m_bands.begin() + static_cast<long>(k));
  }
  // Erasing and appending change the places in the list, so a place from FindResult holds only
  // until the next MergeBands.
  for (auto& band : made)
    if (band != nullptr) m_bands.push_back(std::move(band));
  return 0;
}

int CStripeSolver::FindResult(int direction, const CMatchPoint* matchPoint, CStripeBand** band,
                              CStripeBandEntry** entry) const {
  for (size_t i = 0; i < m_bands.size(); ++i) {
    if (m_bands[i]->m_direction != direction) continue;
    for (const auto& e : m_bands[i]->m_entries)
      if (e->m_matchPoint == matchPoint) {
        if (band != nullptr) *band = m_bands[i].get();
        if (entry != nullptr) *entry = e.get();
        return static_cast<int>(i) + 1;
      }
  }
  if (band != nullptr) *band = nullptr;
  if (entry != nullptr) *entry = nullptr;
  return -1;
}

bool CStripeSolver::GetGridResult(int direction, const CMatchPoint* matchPoint, int16_t* group, float* offset) const {
  CStripeBand* band = nullptr;
  CStripeBandEntry* entry = nullptr;
  const int place = FindResult(direction, matchPoint, &band, &entry);
  // On failure group and offset keep the caller's values.
  if (place < 0) return false;
  *group = band->m_tied != 0 ? 0 : static_cast<int16_t>(place);
  *offset = entry->StripePosition();
  return true;
}


CStripeSolver* CStripeSolverSet::GetSolver(int32_t layerNumber, int32_t styleNumber, int32_t sizeNumber) {
  for (auto& s : m_solvers)
    if (s->m_layerNumber == layerNumber && s->m_styleNumber == styleNumber && s->m_sizeNumber == sizeNumber)
      return s.get();
  // A new solver has no layer yet; the caller sets m_layer. The pointer handed out survives growth
  // of the list, because the list holds owning pointers and not the solvers themselves.
  m_solvers.push_back(std::make_unique<CStripeSolver>(layerNumber, styleNumber, sizeNumber));
  return m_solvers.back().get();
}
