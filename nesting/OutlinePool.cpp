// The outline pool: one block of records kept in order of decreasing area.
#include "nesting/OutlinePool.h"

#include <cstdlib>
#include <limits>

#include "base/BoundBox.h"
#include "base/GeomKernel.h"

namespace nesting {
namespace {

// Keeps hole outlines in a vector addressed by 1-based record numbers, with OutlinePoolOp as the
// single entry that dispatches on an operation code. Two signs carry a record's state: a negative
// point count disables it and a negative position id marks it, and the walk by kPoolNext passes
// over both. An insertion reclaims at most one disabled record, places the new one by area and
// renumbers the rest, so record numbers a caller holds from before may then name other records.
bool InRange(const NestOutlinePool& pool, int index) { return index >= 1 && index <= pool.recordCount; }

// Position ids follow a record's new place and keep its mark.
void Renumber(NestOutlineRecord& r, int position) {
  r.positionId = static_cast<int16_t>(r.positionId < 0 ? -position : position);
}

int16_t Insert(NestOutlinePool& pool, int16_t* index, const std::vector<FPoint>& points, int count) {
  // Checked before the cast to 16 bits, so an accepted outline has 1 to 32767 points.
  if (count < 1 || count > static_cast<int>(points.size()) || count > std::numeric_limits<int16_t>::max())
    return 1;
  NestOutlineRecord rec;
  rec.points.assign(points.begin(), points.begin() + count);
  CBoundBox box;
  UpdatePointBounds(2, rec.points.data(), count, &box);
  rec.width = box.xmax - box.xmin;
  rec.height = box.ymax - box.ymin;
  int orientation = 0;
  CalcPolygonArea(rec.points.data(), count, &rec.area, &orientation);
  rec.pointCount = static_cast<int16_t>(count);

  std::vector<NestOutlineRecord>& rs = pool.records;
  rs.resize(pool.recordCount);
  // One disabled record gives up its place.
  for (int i = 0; i < pool.recordCount; ++i) {
    if (rs[i].pointCount < 1) {
      rs.erase(rs.begin() + i);
      --pool.recordCount;
      break;
    }
  }
  if (pool.recordCount >= std::numeric_limits<int16_t>::max()) return 1;
  int place = pool.recordCount;
  for (int i = 0; i < pool.recordCount; ++i) {
    // An equal area goes in front of the existing record: among enabled areas 90, 50 and 20, a new
    // 50 becomes record 2. Disabled records are passed over in the comparison.
    if (rs[i].pointCount > 0 && rs[i].area <= rec.area) {
      place = i;
      break;
    }
  }
  rec.positionId = static_cast<int16_t>(place + 1);
  rs.insert(rs.begin() + place, std::move(rec));
  ++pool.recordCount;
  for (int i = 0; i < pool.recordCount; ++i) Renumber(rs[i], i + 1);
  *index = static_cast<int16_t>(place + 1);
  return 0;
}

}  // namespace

int16_t OutlinePoolOp(int pieceCount, NestOutlinePool& pool, int code, int16_t* index,
                      std::vector<FPoint>* points, int* count, float extent[3]) {
  switch (code) {
    case kPoolFree:
      pool.records.clear();
      pool.records.shrink_to_fit();
      pool.recordCount = 0;
      pool.allocated = false;
      return 0;
    case kPoolCreate:
      pool.records.clear();
      pool.recordCount = 0;
      // Five pieces reserve room for 50 records; a negative count reserves none.
      pool.records.reserve(static_cast<size_t>(pieceCount > 0 ? pieceCount : 0) * kPoolRecordsPerPiece);
      pool.allocated = true;
      return 0;
    case kPoolNext: {
      // Index 0 starts a walk. When nothing more is found the index is left as it was.
      if (*index < 0 || *index > pool.recordCount) return 1;
      for (int i = *index + 1; i <= pool.recordCount; ++i) {
        const NestOutlineRecord& r = pool.records[i - 1];
        if (r.pointCount > 0 && r.positionId >= 1) {
          *index = static_cast<int16_t>(i);
          if (extent) {
            extent[0] = r.width;
            extent[1] = r.height;
            extent[2] = r.area;
          }
          return 0;
        }
      }
      return 1;
    }
    case kPoolGetPoints: {
      if (!InRange(pool, *index)) return 1;
      const NestOutlineRecord& r = pool.records[*index - 1];
      // The magnitude is used, so the points of a disabled record can still be read.
      const int n = std::abs(r.pointCount);
      points->assign(r.points.begin(), r.points.begin() + n);
      *count = n;
      return 0;
    }
    case kPoolInsert:
      return Insert(pool, index, *points, *count);
    case kPoolDisable: {
      if (!InRange(pool, *index)) return 1;
      NestOutlineRecord& r = pool.records[*index - 1];
      // The sign is turned only once, so disabling a record again changes nothing. Its place and
      // number stay, and a walk in progress keeps its footing.
      if (r.pointCount > 0) r.pointCount = static_cast<int16_t>(-r.pointCount);
      return 0;
    }
    case kPoolMark:
      if (*index == 0) {
        // Index 0 clears the marks of the whole pool by writing each position back as positive.
        for (int i = 0; i < pool.recordCount; ++i) pool.records[i].positionId = static_cast<int16_t>(i + 1);
        return 0;
      }
      if (!InRange(pool, *index)) return 1;
      pool.records[*index - 1].positionId = static_cast<int16_t>(-*index);
      return 0;
    case kPoolCountActive: {
      int n = 0;
      for (int i = 0; i < pool.recordCount; ++i) n += pool.records[i].pointCount > 0 ? 1 : 0;
      *count = n;
      return 0;
    }
    default:
      return 1;
  }
}

}  // namespace nesting
