// The fill primitive (type 41): an area filled with lines, symbols, a colour or a picture.
#pragma once
#include <cstdint>

#include "pattern/GeomRecordBase.h"

// Its anchor and the 680096-byte fill record on the heap, followed by the picture
// file's bytes for fill style 4.
class CGeomType41 : public CBlockGeom<2, 1> {
 public:
  CGeomType41() : CBlockGeom(kGeomFill) {}
  // The record is taken with its tail; its set marker becomes 1, with new geometry
  // (SetPoints takes the record through here) or alone.
  int16_t SetData(const void* block) override;

  // Bytes of a fill record block with its tail; 0 when its tail size is out of range.
  static size_t RecordBytes(const uint8_t* rec);

 protected:
  size_t BlockBytes(const uint8_t* block) const override { return RecordBytes(block); }
  int16_t ReadBody(CRecordReader& r, const GeomReadVersion& ver) override;
  bool WriteBody(CRecordWriter& w) const override;
};
