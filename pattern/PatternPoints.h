// CPatternPoints: the numbered points of a pattern's pieces and its attached points
// (points on an element with a position per piece), as the tools read and move them.
// It works on the container's point tables, and every change goes into the
// container's journal.
#pragma once
#include <cstdint>

#include "base/Containers.h"

class CPatternData;

class CPatternPoints {
 public:
  explicit CPatternPoints(CPatternData& data) : m_data(data) {}
  CPatternPoints(const CPatternPoints&) = delete;
  CPatternPoints& operator=(const CPatternPoints&) = delete;

  // ---- points of one piece
  int GetPointCoords(int32_t pieceId, int32_t number, float* x, float* y) const;  // 0, 1
  int32_t FindPointAt(int32_t pieceId, float x, float y) const;  // -1 when none
  int32_t GetPointKind(int32_t pieceId, int32_t number) const;   // its layer, -1
  // Journals the old position (code 3), then moves the point; 1 when missing.
  int MovePoint(int32_t pieceId, int32_t number, float x, float y);
  // The point of piece b that corresponds to a point of piece a: the same link
  // position of the same element. 0 found, 1 not found, 2 the point is an attached
  // point of the current piece (*out is the id itself). x, y may be null.
  int16_t MapPointToPiece(int32_t pieceA, int32_t point, int32_t pieceB, int32_t* out, float* x, float* y) const;
  // The elements attached to the point (their count), -1 when the piece or point is
  // missing.
  int GetPointElements(int32_t pieceId, int32_t point, CIntArray& out) const;
  int16_t GetPointsOfObject(int32_t pieceId, int32_t element, CIntArray& out) const;  // 0
  int16_t GetPointEntries(int32_t pieceId, int32_t layer, CIntArray& out) const;      // 0
  // Journals the old and new layer (code 16); 1 when the point is missing, its layer
  // is below 1 or the table refuses.
  int16_t SetPointLayer(int32_t pieceId, int32_t point, int32_t layer);

  // ---- attached points; a new one gets its position in the current piece
  int16_t AddAttachedPoint(float x, float y, int32_t element);  // 0
  int16_t GetAttachedPoint(int32_t pieceId, int32_t id, float* x, float* y, int32_t* element) const;
  int16_t SetAttachedPointPosition(int32_t pieceId, int32_t id, float x, float y);  // 0
  void RemoveAttachedPoint(int32_t id);
  bool IsAttachedPoint(int32_t id) const;
  bool IsAttachedPointAlt(int32_t element) const;  // one lies on the element
  // New blocks (FreeMem) of ids and of x, y pairs; their count.
  int GetElementAttachedPoints(int32_t pieceId, int32_t element, int32_t** ids, float** coords) const;

 private:
  CPatternData& m_data;
};
