// The outline pool of the internal nesting engine: the enclosed free areas (holes) that
// laying pieces leaves behind, kept largest first in one block owned by a run. Records
// are switched off (disabled) rather than deleted while a run walks the pool, and can be
// marked to be skipped until all marks are cleared. Points in centimetres, x along the
// fabric, y across; outlines closed (the last point repeats the first).
#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

#include "base/FPoint.h"

namespace nesting {

// Room made by create for every piece of the run, and the points a record holds before
// it grows.
constexpr int kPoolRecordsPerPiece = 10;
constexpr int kPoolRecordPoints = 800;

struct NestOutlineRecord {
  int16_t pointCount = 0;  // negative: disabled (the magnitude stays the count)
  std::vector<FPoint> points;
  float width = 0;   // xmax - xmin
  float height = 0;  // ymax - ymin
  float area = 0;
  int16_t positionId = 0;  // magnitude: 1-based position; negative while marked

  friend std::ostream& operator<<(std::ostream& os, const NestOutlineRecord& r) {
    return os << "{points " << r.pointCount << ", area " << r.area << ", position " << r.positionId << "}";
  }
};

struct NestOutlinePool {
  int16_t recordCount = 0;  // in use, disabled ones included
  std::vector<NestOutlineRecord> records;
  bool allocated = false;  // false after free
};

// Operation codes of OutlinePoolOp.
enum PoolOp : int {
  kPoolFree = -1,
  kPoolCreate = 0,
  kPoolNext = 1,
  kPoolGetPoints = 2,
  kPoolInsert = 3,
  kPoolDisable = 4,
  kPoolMark = 5,
  kPoolCountActive = 6,
};

// One entry for every pool operation; 0 done, 1 nothing found or a record number out of
// range. `index` is the 1-based record number in and out; `points` and `count` carry an
// outline in (insert) or out (get points); count active writes its answer to `count`;
// next writes width, height and area to `extent`. Insertions beyond the created room
// grow the storage, as do outlines beyond kPoolRecordPoints; 1 only when the 16-bit
// record count would overflow or the outline has fewer than one point.
int16_t OutlinePoolOp(int pieceCount, NestOutlinePool& pool, int code, int16_t* index,
                      std::vector<FPoint>* points, int* count, float extent[3] = nullptr);

}  // namespace nesting
