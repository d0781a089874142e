// CAttachedPointTable: the attached points of a pattern (points tied to an element,
// with a position per piece), their ids counting down, and the stream record.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Containers.h"
#include "pattern/AttachedPoint.h"
#include "platform/core/Object.h"

class CFileStream;

// Ids count down from here, so that they stay apart from point numbers.
constexpr int32_t kAttachedPointIdTop = 0x7FFFFFFF;
constexpr int32_t kMaxAttachedPoints = 1 << 20;  // in one stored table

class CAttachedPointTable : public CObject {
  DECLARE_DYNAMIC(CAttachedPointTable)

 public:
  // A new attached point with one position, for `pieceId`; its id (the lowest id
  // minus 1), or 0 when the ids are used up.
  int32_t Add(int32_t pieceId, int32_t element, float x, float y);
  // 0 found; 1 no such id; 2 the id has no position in the piece (element set).
  int GetPosition(int32_t pieceId, int32_t id, float* x, float* y, int32_t* element) const;
  // 0 replaced; 2 a position was added for the piece; 1 no such id.
  int SetPosition(int32_t pieceId, int32_t id, float x, float y);
  bool HasElement(int32_t element) const;
  bool Exists(int32_t id) const { return Find(id) != nullptr; }
  // The ids and positions of the element's points that have a position in the
  // piece, in table order (both lists emptied first); their count.
  int GetElementPoints(int32_t pieceId, int32_t element, CIntArray& ids,
                       CPointArray& positions) const;
  // Null when missing; the point's index into *position when given.
  std::unique_ptr<CAttachedPoint> Remove(int32_t id, int* position = nullptr);
  // At `position` (0-based; appended when outside the table); 0.
  int Insert(std::unique_ptr<CAttachedPoint> point, int position = -1);
  std::unique_ptr<AttachedPosition> RemovePosition(int32_t pieceId, int32_t id);
  int AddPosition(int32_t id, std::unique_ptr<AttachedPosition> entry);  // 1 id missing
  void Clear();  // also forgets the saved pieces

  CAttachedPoint* Find(int32_t id) const;
  int GetCount() const { return static_cast<int>(m_points.size()); }
  int32_t GetLowestId() const { return m_lowestId; }

  // The pieces a write stores, in order; a piece is read back under its position
  // in this list, so positions are written under it. Copied.
  void SetSavePieces(int32_t count, const int32_t* ids);
  // Positions in a piece that is not saved have no place in the file: *unsaved
  // (when given) gets their number, and they stay in memory.
  int Write(CFileStream& file, int* unsaved = nullptr) const;
  // Replaces the contents; the lowest id becomes the smallest id read. 0, 1.
  int Read(CFileStream& file);

 private:
  std::vector<std::unique_ptr<CAttachedPoint>> m_points;  // in the order added
  int32_t m_lowestId = kAttachedPointIdTop;
  std::vector<int32_t> m_saveIds;
};
