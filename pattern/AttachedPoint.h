// CAttachedPoint: a point that belongs to an element and has its own position in
// each piece (size), with its stream record.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Object.h"

class CFileStream;

// Positions in one stored attached point, checked before anything is allocated.
inline constexpr int32_t kMaxAttachedPositions = 65536;

// The position of an attached point in one piece.
struct AttachedPosition {
  int32_t pieceId = 0;
  float x = 0.0f;
  float y = 0.0f;
};

class CAttachedPoint : public CObject {
  DECLARE_DYNAMIC(CAttachedPoint)

 public:
  CAttachedPoint() = default;
  CAttachedPoint(int32_t pointId, int32_t elementId) : id(pointId), element(elementId) {}
  CAttachedPoint(const CAttachedPoint&) = delete;
  CAttachedPoint& operator=(const CAttachedPoint&) = delete;

  int GetPositionCount() const { return static_cast<int>(m_positions.size()); }
  AttachedPosition* GetPositionAt(int index);  // null outside
  const AttachedPosition* GetPositionAt(int index) const;
  int FindPosition(int32_t pieceId) const;  // index of the piece's position, -1 when none
  void AddPosition(std::unique_ptr<AttachedPosition> position);  // null is ignored
  // Takes the position out and hands it to the caller; null outside.
  std::unique_ptr<AttachedPosition> TakePositionAt(int index);

  int Write(CFileStream& file) const;  // 0, or 1 when a write fails
  // Appends the positions read; 0, or 1 when the record is damaged or cut short
  // (the positions read whole stay).
  int Read(CFileStream& file);

  int32_t id = 0;
  int32_t element = 0;  // packed element id

 private:
  std::vector<std::unique_ptr<AttachedPosition>> m_positions;
};
