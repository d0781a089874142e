// The picture primitive (type 42) and the drawing block (type 43), their blocks on the heap.
#pragma once
#include <cstdint>

#include "pattern/GeomRecordBase.h"

// A picture: the frame's first corner, opposite corner and third corner (the one
// sharing the first corner's y while not turned), and the picture block (a 32-bit
// byte count and the bytes of a BMP, GIF or JPEG file).
class CGeomType42 : public CBlockGeom<6, 3> {
 public:
  CGeomType42() : CBlockGeom(kGeomPicture) {}

 protected:
  size_t BlockBytes(const uint8_t* block) const override;
  int16_t ReadBody(CRecordReader& r, const GeomReadVersion& ver) override;
  bool WriteBody(CRecordWriter& w) const override;

 private:
  // Old records hold two corners only: the frame is fitted to the picture's shape.
  void FitFrame();
};

// A drawing block: its box and the block of a 16-byte header and m sub-records.
class CGeomType43 : public CBlockGeom<4, 2> {
 public:
  CGeomType43() : CBlockGeom(kGeomDrawBlock) {}

 protected:
  size_t BlockBytes(const uint8_t* block) const override;
  int16_t ReadBody(CRecordReader& r, const GeomReadVersion& ver) override;
  bool WriteBody(CRecordWriter& w) const override;
};
