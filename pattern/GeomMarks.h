// The mark primitives: two-arm mark (37), symbol (40), chain of points with cut points (44).
#pragma once
#include <cstdint>

#include "pattern/GeomRecordBase.h"
#include "pattern/PrimRecords.h"

// A mark of up to two arms: its anchor and the 80-byte record, stored unchanged.
class CGeomType37 : public CRecordGeom<Mark37Rec::kSize, 2, 1> {
 public:
  CGeomType37() : CRecordGeom(kGeomTwoArmMark) {}

 protected:
  int16_t ReadBody(CRecordReader& r, const GeomReadVersion& ver) override;
  bool WriteBody(CRecordWriter& w) const override;
};

// A symbol: its anchor and the 35952-byte symbol record; usable with the styles
// 1 (marks), 2 and 3 (drawings of elements).
class CGeomType40 : public CRecordGeom<SymbolRec::kSize, 2, 1> {
 public:
  CGeomType40() : CRecordGeom(kGeomSymbol) {}
  bool IsValid() const override;

 protected:
  int16_t ReadBody(CRecordReader& r, const GeomReadVersion& ver) override;
  bool WriteBody(CRecordWriter& w) const override;
};

// A chain of n points (n the state, at most 20 slots) and its 1848-byte cut-point
// block. It moves, rotates, mirrors and scales as a polyline, its cut points with it,
// so that a cut line stays with the piece it belongs to.
class CGeomMarkChain : public CShapeGeom {
 public:
  CGeomMarkChain() : CShapeGeom(kGeomMarkChain) {}
  void Clear() override;
  bool IsValid() const override { return m_state > 1; }
  int16_t GetDataCopy(void** block) const override;
  void* GetDataPtr() override { return IsValid() ? m_block : nullptr; }
  int16_t SetData(const void* block) override;
  int16_t GetPoints(float* out) const override;
  // The second array is the cut-point block; its first word gives n.
  int16_t SetPoints(const float* points, const void* second) override;
  int16_t CopyPoints(float** points, void** second) const override;
  void Scale(float factor, const FPoint& centre) override;
  void Rotate(float angle, const FPoint& centre) override;
  void Mirror(int16_t subMode, const FPoint& first, const FPoint& second) override;
  void Move(const FPoint& from, const FPoint& to) override;

 protected:
  float* KernelPoints() override { return m_slots; }
  void* KernelData() override { return &m_state; }
  int16_t BoundsType() const override { return kGeomPolyline; }
  int16_t ReadBody(CRecordReader& r, const GeomReadVersion& ver) override;
  bool WriteBody(CRecordWriter& w) const override;

 private:
  void TransformChain(int op, int subMode, const float* a, const float* b);
  float m_slots[2 * CutRec::kMaxPoints] = {};
  uint8_t m_block[CutRec::kSize] = {};
};
