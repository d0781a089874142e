// CParamLink and CParamLinkList: the parametric length links of a pattern (the total
// length of one group of elements tied to that of another), their stream in the
// pattern file's link section, and the propagation that finds and applies the links
// an edit triggers, size by size.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "platform/core/Object.h"

class CCommandContext;
class CFileStream;

constexpr int kLinkGroupRoom = 10;   // elements of one group
constexpr int kLinkSizeRoom = 1024;  // per-size values: positions in a size list

// Versions of the history sections of a pattern file (step list, named formulas,
// links); each line is what that version changed.
namespace HistoryVersion {
constexpr int32_t kOldest = 100;
constexpr int32_t kLinkMode = 110;  // from here every link stores its mode
constexpr int32_t kCurrent = 200;   // what every section is written with
}  // namespace HistoryVersion

// The data block of one link, as the list adds it and the application takes it.
struct ParamLinkData {
  int16_t mode = 0;  // 0 two-way (either group drives), 1 one-way (the first drives)
  int16_t countA = 0;
  int32_t elementsA[kLinkGroupRoom] = {};
  int16_t keptA = 0;  // kept with the group, not interpreted
  int16_t directionA = 0;
  int16_t reversedA[kLinkGroupRoom] = {};
  int16_t countB = 0;
  int32_t elementsB[kLinkGroupRoom] = {};
  int16_t keptB = 0;
  int16_t directionB = 0;
  int16_t reversedB[kLinkGroupRoom] = {};
  int16_t ratio = 0;  // 0 the difference of the lengths, else their ratio
  float values[kLinkSizeRoom] = {};
  // Per element, kept and not interpreted: first-group table 1, second-group table 1,
  // first-group table 2, second-group table 2.
  int32_t table1A[kLinkGroupRoom] = {};
  int32_t table1B[kLinkGroupRoom] = {};
  int32_t table2A[kLinkGroupRoom] = {};
  int32_t table2B[kLinkGroupRoom] = {};
};

// What applies one link in one size: the parametric level of the editing model,
// which the command context's model is in the studio. The caller has made `size`
// current. 0, or 1 when the reshaping failed.
class CLinkApplier {
 public:
  virtual ~CLinkApplier() = default;
  virtual int16_t ApplyLinkFromFirst(CCommandContext* context, int32_t size, ParamLinkData data) = 0;
  virtual int16_t ApplyLinkFromSecond(CCommandContext* context, int32_t size, ParamLinkData data) = 0;
};

class CParamLink : public CObject {
  DECLARE_DYNAMIC(CParamLink)

 public:
  CParamLink() : m_data(std::make_unique<ParamLinkData>()) {}
  explicit CParamLink(const ParamLinkData& data) : m_data(std::make_unique<ParamLinkData>(data)) {}

  // sectionVersion is the link section's: below HistoryVersion::kLinkMode the mode
  // is not stored and reads as 0. 0, or 1 at the first stream error or a group
  // count outside 0..10.
  int16_t Read(CFileStream& stream, int32_t sectionVersion);
  int16_t Write(CFileStream& stream) const;

  void CopyData(ParamLinkData* out) const { *out = *m_data; }
  const ParamLinkData& Data() const { return *m_data; }
  ParamLinkData& Data() { return *m_data; }

  // Direction 0 finds two-way links entered through either group, 1 one-way links
  // entered through their first group. 1 the element is in the first group and
  // `reached` holds the second's elements; 2 the reverse; 0 no match (reached empty).
  int16_t Match(int16_t direction, int32_t element, CIntArray& reached) const;

  // Applies the link in every size of the context's size list, the first group
  // driving for direction 1, the second for 2; the current size is left at the last
  // size of the list. 0.
  int16_t ApplyToSizes(int16_t direction, CCommandContext* context) const;

 private:
  std::unique_ptr<ParamLinkData> m_data;  // 4 KB: kept off the list's array
};

// A link that an element set triggers: forward (1) when entered through its first
// group, backward (2) through its second.
struct FoundLink {
  CParamLink* link = nullptr;
  int16_t direction = 1;
};

class CParamLinkList : public CObject {
  DECLARE_DYNAMIC(CParamLinkList)

 public:
  // The stream's limit on links, checked before anything is read.
  static constexpr int32_t kMaxLinks = 1 << 16;

  CParamLinkList() = default;
  CParamLinkList(const CParamLinkList&) = delete;
  CParamLinkList& operator=(const CParamLinkList&) = delete;

  int Add(const ParamLinkData& data);  // the new link's index
  void RemoveAt(int index);            // nothing outside the list
  CParamLink* GetAt(int index) const;  // null outside the list
  int GetCount() const { return static_cast<int>(m_links.size()); }
  void Clear() { m_links.clear(); }

  // The link section: version, count, the links. Read clears first and keeps the
  // links read before a failing one; 0, or 1 at the first failure (a version above
  // ours is reported as made by a newer version).
  int16_t Read(CFileStream& stream);
  int16_t Write(CFileStream& stream) const;
  int16_t WriteEmpty(CFileStream& stream) const;

  // The links the elements trigger in the direction (see CParamLink::Match), in list
  // order, each link once per direction; for direction 1 the elements they reach
  // (without repeats). The number of links found.
  int CollectLinks(int16_t direction, CCommandContext* context, const CIntArray& elements,
                   std::vector<FoundLink>& found, CIntArray& reached) const;
  // After an edit of `elements`: follows the one-way links from group to group (an
  // element reached once is not followed again, so cycles end), applies them, then
  // applies the two-way links of every element edited or reached. `elements` then
  // holds both; its count.
  int Propagate(CCommandContext* context, CIntArray& elements) const;

  int32_t m_version = HistoryVersion::kCurrent;  // what the reader found

 private:
  std::vector<std::unique_ptr<CParamLink>> m_links;
};

// The common first field of the three history sections: mode 1 writes the current
// version, any other mode reads it into *version. A version above ours is kept as
// the stream's read error (made by a newer version), one below the oldest as
// damage. 0, or 1 when the field failed.
int16_t ReadWriteHistoryVersion(int32_t* version, int mode, CFileStream& stream);
