/*
 * Stores links between two groups of elements, reads and writes them as a versioned section, and
 * applies them to the sizes of a pattern. One link decides whether an element enters it and which
 * elements lie on its other side; the list gathers those answers over its links. Propagation first
 * follows the one-way links until nothing new is reached, applies them, and then applies the
 * two-way links that touch the enlarged set.
 */
#include "formula/ParamLinkList.h"

#include <algorithm>

#include "base/FileStream.h"
#include "base/StreamIO.h"
#include "base/SysAttr.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"

IMPLEMENT_DYNAMIC(CParamLink, CObject)
IMPLEMENT_DYNAMIC(CParamLinkList, CObject)

int16_t ReadWriteHistoryVersion(int32_t* version, int mode, CFileStream& stream) {
  // Writing stamps the current version and ignores the pointer, which is why writers may pass
  // null. Any other mode reads and needs a valid pointer.
  if (mode == 1) return WriteI32(stream, HistoryVersion::kCurrent) ? 0 : 1;
  if (!ReadI32(stream, *version, "history section version")) return 1;
  // A refused version stays in the output, so the caller's field then holds the number found in
  // the file.
  if (*version > HistoryVersion::kCurrent) {
    ReadNewerVersion(stream, "history section version", *version, HistoryVersion::kCurrent);
    return 1;
  }
  if (*version < HistoryVersion::kOldest) {
    ReadDamaged(stream, "history section version", __LINE__, *version);
    return 1;
  }
  return 0;
}

namespace {

// One group of a link in stream order: kept word, direction option, count, the
// reversed flags, then per element its number and its two table values.
bool ReadGroup(CFileStream& stream, int16_t* kept, int16_t* direction, int16_t* count, int32_t* elements,
               int16_t* reversed, int32_t* table1, int32_t* table2) {
  if (!ReadI16(stream, *kept, "link group word") || !ReadI16(stream, *direction, "link direction option") ||
      !ReadI16(stream, *count, "link group count"))
    return false;
  // Per element 2 bytes of flag and 12 of number and table values.
  if (!CheckCount(stream, *count, kLinkGroupRoom, 14, "link group count")) {
    *count = 0;
    // The count is zero by now, so code that later walks this group does not run past its arrays.
    return false;
  }
  for (int i = 0; i < *count; ++i)
    if (!ReadI16(stream, reversed[i], "link reversed flag")) return false;
  for (int i = 0; i < *count; ++i)
    if (!ReadI32(stream, elements[i], "link element") || !ReadI32(stream, table1[i], "link table value") ||
        !ReadI32(stream, table2[i], "link table value"))
      return false;
  return true;
}

bool WriteGroup(CFileStream& stream, int16_t kept, int16_t direction, int16_t count, const int32_t* elements,
                const int16_t* reversed, const int32_t* table1, const int32_t* table2) {
  // A count outside the arrays is never written: the reader would refuse it.
  const int16_t n = std::clamp<int16_t>(count, 0, kLinkGroupRoom);
  // The limited count is what gets written and what bounds both loops, so the count field agrees
  // with the entries behind it.
  if (!WriteI16(stream, kept) || !WriteI16(stream, direction) || !WriteI16(stream, n)) return false;
  for (int i = 0; i < n; ++i)
    if (!WriteI16(stream, reversed[i])) return false;
  for (int i = 0; i < n; ++i)
    if (!WriteI32(stream, elements[i]) || !WriteI32(stream, table1[i]) || !WriteI32(stream, table2[i])) return false;
  return true;
}

bool Contains(const int32_t* list, int16_t count, int32_t value) {
  // Both limits apply, so a count larger than the arrays is cut off and a negative one finds
  // nothing.
  for (int i = 0; i < count && i < kLinkGroupRoom; ++i)
    if (list[i] == value) return true;
  return false;
}

void AddAll(CIntArray& out, const int32_t* list, int16_t count) {
  for (int i = 0; i < count && i < kLinkGroupRoom; ++i) out.Add(list[i]);
}

}  // namespace

// ---- one link

int16_t CParamLink::Read(CFileStream& stream, int32_t sectionVersion) {
  ParamLinkData& d = *m_data;
  // Resetting first gives defaults to whatever the stream does not hold, such as the mode in
  // sections older than kLinkMode.
  d = ParamLinkData();
  if (sectionVersion >= HistoryVersion::kLinkMode && !ReadI16(stream, d.mode, "link mode")) return 1;
  if (!ReadGroup(stream, &d.keptA, &d.directionA, &d.countA, d.elementsA, d.reversedA, d.table1A, d.table2A) ||
      !ReadGroup(stream, &d.keptB, &d.directionB, &d.countB, d.elementsB, d.reversedB, d.table1B, d.table2B))
    return 1;
  if (!ReadI16(stream, d.ratio, "link ratio flag") || !ReadF32(stream, d.values[0], "link value")) return 1;
  return 0;
}

int16_t CParamLink::Write(CFileStream& stream) const {
  const ParamLinkData& d = *m_data;
  // The chain fixes the field order, which has to match Read, and stops at the first write that
  // fails.
  const bool ok =
      WriteI16(stream, d.mode) &&
      WriteGroup(stream, d.keptA, d.directionA, d.countA, d.elementsA, d.reversedA, d.table1A, d.table2A) &&
      WriteGroup(stream, d.keptB, d.directionB, d.countB, d.elementsB, d.reversedB, d.table1B, d.table2B) &&
      WriteI16(stream, d.ratio) && WriteF32(stream, d.values[0]);
  return ok ? 0 : 1;
}

// Gives 1 when the element enters through the first group, 2 through the second, 0 for no match.
// With 5 in the first group, 7 in the second and mode 0, direction 0 gives 1 and reaches 7 for
// element 5, and 2 and reaches 5 for element 7. Mode 1 links answer to direction 1 only, from the
// first group.
int16_t CParamLink::Match(int16_t direction, int32_t element, CIntArray& reached) const {
  const ParamLinkData& d = *m_data;
  reached.RemoveAll();
  if (Contains(d.elementsA, d.countA, element)) {
    if ((direction == 0 && d.mode == 0) || (direction == 1 && d.mode == 1)) {
      AddAll(reached, d.elementsB, d.countB);
      return 1;
    }
    // Entered through its first group in the other direction: no match, even when
    // the element also stands in the second group.
  } else if (direction == 0 && d.mode == 0 && Contains(d.elementsB, d.countB, element)) {
    AddAll(reached, d.elementsA, d.countA);
    return 2;
  }
  return 0;
}

int16_t CParamLink::ApplyToSizes(int16_t direction, CCommandContext* context) const {
  if (context == nullptr) return 0;
  CPatternModel* model = context->GetModel();
  CPatternData* data = model != nullptr ? model->GetPatternData() : nullptr;
  // A model that is missing or cannot apply links leaves this null; the loop then still steps
  // through the sizes without applying anything.
  auto* applier = dynamic_cast<CLinkApplier*>(model);
  if (data != nullptr) data->ResetRenumberMap();
  const CIntArray& sizes = context->GetSizeList();
  for (int k = 0; k < sizes.GetSize(); ++k) {
    const int32_t size = sizes.GetAt(k);
    // The current size is global state, set before the link is applied and left at the last size
    // afterwards.
    g_drawState.SetCurrentSize(static_cast<int16_t>(size));
    if (applier != nullptr) {
      if (direction == 2)
        applier->ApplyLinkFromSecond(context, size, *m_data);
      else
        applier->ApplyLinkFromFirst(context, size, *m_data);
    }
    // The marks are cleared after each size, whereas the renumber map is reset once before the
    // loop.
    if (data != nullptr) data->ResetRenumberMarks();
  }
  return 0;
}

// ---- the list

int CParamLinkList::Add(const ParamLinkData& data) {
  // Links are held by pointer, so growing the list does not move them, and pointers from GetAt or
  // CollectLinks last until the link is removed or the list is cleared or read again.
  m_links.push_back(std::make_unique<CParamLink>(data));
  return GetCount() - 1;
}

void CParamLinkList::RemoveAt(int index) {
  if (index < 0 || index >= GetCount()) return;
  m_links.erase(m_links.begin() + index);
}

CParamLink* CParamLinkList::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? m_links[static_cast<size_t>(index)].get() : nullptr;
}

int16_t CParamLinkList::Read(CFileStream& stream) {
  Clear();
  if (ReadWriteHistoryVersion(&m_version, 0, stream)) return 1;
  int32_t count = 0;
  // The smallest link: two groups of six bytes, the ratio flag and the value.
  if (!ReadI32(stream, count, "link count") || !CheckCount(stream, count, kMaxLinks, 18, "link count")) return 1;
  for (int32_t i = 0; i < count; ++i) {
    auto link = std::make_unique<CParamLink>();
    // A link that fails to read is discarded, while those read before it stay in the list.
    if (link->Read(stream, m_version)) return 1;
    m_links.push_back(std::move(link));
  }
  return 0;
}

int16_t CParamLinkList::Write(CFileStream& stream) const {
  if (ReadWriteHistoryVersion(nullptr, 1, stream) || !WriteI32(stream, GetCount())) return 1;
  for (const auto& link : m_links)
    if (link->Write(stream)) return 1;
  return 0;
}

int16_t CParamLinkList::WriteEmpty(CFileStream& stream) const {
  return ReadWriteHistoryVersion(nullptr, 1, stream) || !WriteI32(stream, 0) ? 1 : 0;
}

int CParamLinkList::CollectLinks(int16_t direction, CCommandContext* /*context*/, const CIntArray& elements,
                                 std::vector<FoundLink>& found, CIntArray& reached) const {
  found.clear();
  reached.RemoveAll();
  CIntArray matched;
  for (const auto& link : m_links) {
    // The flags let a link into the result at most once per direction, however many of the
    // elements match it.
    bool forward = false, backward = false;
    for (int i = 0; i < elements.GetSize(); ++i) {
      const int16_t m = link->Match(direction, elements.GetAt(i), matched);
      if (m == 1 && !forward) {
        forward = true;
        found.push_back({link.get(), 1});
      } else if (m == 2 && !backward) {
        backward = true;
        found.push_back({link.get(), 2});
      }
      // Reached elements are gathered for direction 1 alone; in direction 0 the output stays
      // empty.
      if (m != 0 && direction == 1) reached.AddUniqueFrom(matched);
    }
  }
  return static_cast<int>(found.size());
}

int CParamLinkList::Propagate(CCommandContext* context, CIntArray& elements) const {
  // The frontier holds the elements still to be followed; the caller's list is not changed until
  // the one-way links have been applied.
  CIntArray frontier = elements, allReached, reached;
  std::vector<FoundLink> oneWay, found;
  for (;;) {
    CollectLinks(1, context, frontier, found, reached);
    if (reached.GetSize() == 0) break;
    for (const FoundLink& f : found)
      if (std::none_of(oneWay.begin(), oneWay.end(), [&](const FoundLink& o) { return o.link == f.link; }))
        oneWay.push_back(f);
    frontier.RemoveAll();
    // Only elements not reached before are followed further, which ends the loop when links form a
    // ring. With 1 to 2 and 2 to 1, starting at 1, the rounds reach 2, then 1, then 2 again, and
    // the frontier is empty.
    for (int i = 0; i < reached.GetSize(); ++i)
      if (allReached.AddUnique(reached.GetAt(i))) frontier.Add(reached.GetAt(i));
    if (frontier.GetSize() == 0) break;
  }
  // Applying waits until the search is complete, so each one-way link runs once, in the order in
  // which it was first met.
  for (const FoundLink& f : oneWay) f.link->ApplyToSizes(1, context);

  elements.AddUniqueFrom(allReached);
  // Two-way links get a single pass over the enlarged set, and what they lead to is not added to
  // it. A link with elements of the set in both groups can be found, and applied, in both
  // directions.
  CollectLinks(0, context, elements, found, reached);
  for (const FoundLink& f : found) f.link->ApplyToSizes(f.direction, context);
  return elements.GetSize();
}
