// The text primitive (type 32) and the piece information with its grain line (type 36).
#pragma once
#include <cstdint>

#include "pattern/GeomRecordBase.h"
#include "pattern/PrimRecords.h"

// A text: its anchor and the 288-byte text record.
class CGeomText : public CRecordGeom<TextRec::kSize, 2, 1> {
 public:
  CGeomText() : CRecordGeom(kGeomText) {}

 protected:
  int16_t ReadBody(CRecordReader& r, const GeomReadVersion& ver) override;
  bool WriteBody(CRecordWriter& w) const override;
};

// The piece information: the grain line's start, end and arrow point, and the
// 1194-byte piece attribute block.
class CGeomPieceInfo : public CRecordGeom<PieceRec::kSize, 6, 3> {
 public:
  CGeomPieceInfo() : CRecordGeom(kGeomPieceInfo) {}
  // Hit near either end of the grain line.
  bool HitTest(const FPoint& point, float tolerance) const override;
  bool GetHitBounds(float tolerance, float box[4]) const override;
  // A grain line whose ends coincide is refused and leaves the primitive empty.
  int16_t SetPoints(const float* points, const void* second) override;

 protected:
  int16_t ReadBody(CRecordReader& r, const GeomReadVersion& ver) override;
  bool WriteBody(CRecordWriter& w) const override;
};
