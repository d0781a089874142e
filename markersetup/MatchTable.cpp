/*
 * Keeps the points and links of a match table consistent as points are removed, and numbers the
 * connected sets of links. The lists own the points and the table owns the links, which hold plain
 * pointers into the lists, so a point's links have to go before the point does. RemovePoint keeps
 * that order: it lowers the indexes above the point, drops its links together with the far ends
 * nothing else holds, and deletes the point last. Grouping is a separate pass, in which
 * ResetGroups has to come before NumberGroups.
 */
#include "markersetup/MatchTable.h"

#include <algorithm>

CMatchPoint* CMatchPointList::GetAt(int i) const {
  return i >= 0 && i < GetCount() ? m_points[static_cast<size_t>(i)].get() : nullptr;
}

CMatchPoint* CMatchPointList::FindByIndex(int32_t index) const {
  for (const auto& p : m_points)
    if (p->m_index == index) return p.get();
  return nullptr;
}

CMatchPoint* CMatchPointList::Add(std::unique_ptr<CMatchPoint> point) {
  if (point == nullptr) return nullptr;
  m_points.push_back(std::move(point));
  return m_points.back().get();
}

// Does not look at links, so those of m have to be gone already. With the indexes 0, 1, 2 and 3
// listed, removing 2 turns 3 into 2.
void CMatchPointList::Remove(const CMatchPoint* m) {
  if (m == nullptr) return;
  const int32_t i = m->m_index;
  // The main grid point (0) going shifts none of the extra points.
  if (i > 0)
    for (auto& p : m_points)
      if (p.get() != m && p->m_index > i) --p->m_index;
  std::erase_if(m_points, [m](const std::unique_ptr<CMatchPoint>& p) { return p.get() == m; });
}

CMatchPointList* CMatchTable::GetListAt(int i) const {
  return i >= 0 && i < GetListCount() ? m_lists[static_cast<size_t>(i)].get() : nullptr;
}

CMatchLink* CMatchTable::GetLinkAt(int i) const {
  return i >= 0 && i < GetLinkCount() ? m_links[static_cast<size_t>(i)].get() : nullptr;
}

CMatchPointList* CMatchTable::FindPointList(int32_t pieceNumber, int32_t sizeNumber) const {
  for (const auto& l : m_lists)
    if (l->GetPieceNumber() == pieceNumber && l->GetSizeNumber() == sizeNumber) return l.get();
  return nullptr;
}

CMatchPointList* CMatchTable::GetPointList(int32_t pieceNumber, int32_t sizeNumber) {
  if (CMatchPointList* found = FindPointList(pieceNumber, sizeNumber)) return found;
  m_lists.push_back(std::make_unique<CMatchPointList>(pieceNumber, sizeNumber));
  return m_lists.back().get();
}

CMatchLink* CMatchTable::AddLink(CMatchPoint* a, CMatchPoint* b, int16_t direction1, int16_t direction2) {
  // Both orders are compared, so a pair gets one link at most. On null the existing link keeps its
  // own direction flags; the new ones are not merged in.
  for (const auto& l : m_links)
    if ((l->m_a == a && l->m_b == b) || (l->m_a == b && l->m_b == a)) return nullptr;
  auto link = std::make_unique<CMatchLink>();
  link->m_a = a;
  link->m_b = b;
  link->m_direction[0] = direction1;
  link->m_direction[1] = direction2;
  m_links.push_back(std::move(link));
  return m_links.back().get();
}

// Removing a point can lower the indexes of others in its list, so the old ones are noted before
// anything changes.
CMatchTable::IndexSnapshot CMatchTable::Snapshot() const {
  IndexSnapshot before;
  for (const auto& l : m_lists)
    for (int i = 0; i < l->GetCount(); ++i) before.push_back({l->GetAt(i), l->GetAt(i)->m_index});
  return before;
}

namespace {

int32_t IndexBefore(const std::vector<std::pair<const CMatchPoint*, int32_t>>& before, const CMatchPoint* p) {
  for (const auto& [point, index] : before)
    if (point == p) return index;
  return p->m_index;
}

}  // namespace

void CMatchTable::RemoveLinks(const CMatchPoint* p, const IndexSnapshot& before,
                              std::vector<RemovedMatchPoint>* removed) {
  // Runs from the back, so that erasing link k leaves the places of the links still to be visited
  // unchanged.
  for (size_t k = m_links.size(); k-- > 0;) {
    if (!m_links[k]->Has(p)) continue;
    CMatchPoint* r = m_links[k]->OtherEnd(p);
    m_links.erase(m_links.begin() + static_cast<long>(k));
    if (r == nullptr || r->m_fabricFlag[0] == 1 || r->m_fabricFlag[1] == 1) continue;
    // Other links to p do not hold r, since this same loop removes them too.
    const bool stillLinked = std::any_of(m_links.begin(), m_links.end(), [&](const std::unique_ptr<CMatchLink>& l) {
      return l->Has(r) && !l->Has(p);
    });
    if (stillLinked) continue;
    CMatchPointList* list = FindPointList(r->m_pieceNumber, r->m_sizeNumber);
    if (list == nullptr) continue;
    // If the far ends are 1 and 2 of one list and 1 goes first, the other stands at 1 by now but
    // is still reported as 2.
    if (removed != nullptr) removed->push_back({r->m_pieceNumber, r->m_sizeNumber, IndexBefore(before, r)});
    list->Remove(r);
  }
}

void CMatchTable::RemoveLinksOf(const CMatchPoint* p, std::vector<RemovedMatchPoint>* removed) {
  RemoveLinks(p, Snapshot(), removed);
}

void CMatchTable::RemovePoint(int32_t pieceNumber, int32_t sizeNumber, int32_t index,
                              std::vector<RemovedMatchPoint>* removed) {
  CMatchPointList* list = FindPointList(pieceNumber, sizeNumber);
  if (list == nullptr || list->GetCount() == 0) return;
  const IndexSnapshot before = Snapshot();
  CMatchPoint* m = list->FindByIndex(index);
  if (m != nullptr && removed != nullptr) removed->push_back({pieceNumber, sizeNumber, index});
  // Done even when m is null: the piece loses the grid point whether or not it takes part in
  // matching, and the points above it have to follow.
  if (index > 0)
    for (int i = 0; i < list->GetCount(); ++i)
      if (CMatchPoint* p = list->GetAt(i); p != m && p->m_index > index) --p->m_index;
  if (m == nullptr) return;
  RemoveLinks(m, before, removed);
  // The indexes above it are lowered already: m goes without a second shift.
  m->m_index = 0;
  list->Remove(m);
}

void CMatchTable::ResetGroups() {
  for (auto& l : m_links) l->m_group[0] = l->m_group[1] = 0;
  for (auto& list : m_lists)
    for (int i = 0; i < list->GetCount(); ++i) list->GetAt(i)->m_linkGroup[0] = list->GetAt(i)->m_linkGroup[1] = -1;
}

// With first 3 and the links A-B, B-C and D-E in direction 1, the first two get group 4 and D-E
// gets 5; direction 2 then starts at 6.
int32_t CMatchTable::NumberGroups(int32_t first) {
  int32_t current = first;
  for (int d = 0; d < 2; ++d) {
    // AddLink leaves the groups at -1, so a new link is not open until ResetGroups has set them to
    // 0.
    auto open = [d](const std::unique_ptr<CMatchLink>& l) { return l->m_direction[d] != 0 && l->m_group[d] == 0; };
    for (;;) {
      auto start = std::find_if(m_links.begin(), m_links.end(), open);
      if (start == m_links.end()) break;
      const int32_t n = current + 1;
      std::vector<const CMatchPoint*> group{(*start)->m_a, (*start)->m_b};
      auto collected = [&group](const CMatchPoint* p) { return std::find(group.begin(), group.end(), p) != group.end(); };
      // Scans from the first link again after each link taken in, until none joins.
      for (bool joined = true; joined;) {
        joined = false;
        for (auto& l : m_links) {
          if (!open(l) || !(collected(l->m_a) || collected(l->m_b))) continue;
          l->m_group[d] = n;
          for (CMatchPoint* end : {l->m_a, l->m_b}) {
            if (end == nullptr) continue;
            end->m_linkGroup[d] = static_cast<int16_t>(n);
            if (!collected(end)) group.push_back(end);
          }
          joined = true;
          break;
        }
      }
      current = n;
    }
  }
  return current;
}

void CMatchTable::RemoveAll() {
  m_links.clear();
  m_lists.clear();
}
