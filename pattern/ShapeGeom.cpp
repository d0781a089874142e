/*
 * Makes geometry primitives from their type codes and supplies the behaviour their classes
 * inherit. The four transforms and the bounds pass a primitive's KernelPoints and KernelData to
 * shared element routines, so a class joins in by overriding those two hooks. Read settles the
 * version and the presence word before handing over to ReadBody, and Write does the same ahead of
 * WriteBody. The remaining defaults stand for a primitive without record, link or points.
 */
#include "pattern/ShapeGeom.h"

#include <cmath>
#include <cstring>

#include "base/BoundBox.h"
#include "base/ElementGeom.h"
#include "base/FileStream.h"
#include "base/Memory.h"
#include "base/StreamIO.h"
#include "pattern/GeomBasic.h"
#include "pattern/GeomFill.h"
#include "pattern/GeomMarks.h"
#include "pattern/GeomPicture.h"
#include "pattern/GeomText.h"
#include "pattern/PrimRecords.h"
#include "pattern/RecordVersion.h"

namespace {

// The four transforms' operation codes of the element transform.
constexpr int kOpMove = 1;
constexpr int kOpRotate = 2;
constexpr int kOpMirror = 4;
constexpr int kOpScale = 5;

}  // namespace

int16_t WriteGeometryVersion(int mode, CFileStream& stream) {
  return TransferRecordVersion(mode, stream, GeomVersion::kCurrent, &CStreamVersions::geometry, "geometry version");
}

// Without a header the current version applies, unlike shape records, which then fall back to 110.
int GetGeometryVersion(const CFileStream& stream) {
  return VersionInForce(stream, &CStreamVersions::geometry, GeomVersion::kCurrent);
}

std::unique_ptr<CShapeGeom> CreateShapeGeom(int16_t type) {
  switch (type) {
    case kGeomPoint: return std::make_unique<CGeomPoint>();
    case kGeomLine: return std::make_unique<CGeomLine>();
    case kGeomArc: return std::make_unique<CGeomArc>();
    case kGeomSmoothCurve: return std::make_unique<CGeomCurve>();
    case kGeomPolyline: return std::make_unique<CGeomPolyline>();
    case kGeomText: return std::make_unique<CGeomText>();
    case kGeomPieceInfo: return std::make_unique<CGeomPieceInfo>();
    case kGeomTwoArmMark: return std::make_unique<CGeomType37>();
    case kGeomSymbol: return std::make_unique<CGeomType40>();
    case kGeomFill: return std::make_unique<CGeomType41>();
    case kGeomPicture: return std::make_unique<CGeomType42>();
    case kGeomDrawBlock: return std::make_unique<CGeomType43>();
    case kGeomMarkChain: return std::make_unique<CGeomMarkChain>();
    case kGeomEmpty: return std::make_unique<CGeomEmpty>();
    // Callers must test for null: CShape turns it into result 1 in SetGeometry, CopyFrom and Read.
    default: return nullptr;
  }
}

// ---------------------------------------------------------------------------

bool CShapeGeom::StoreCopy(void** dst, const void* src, size_t n) {
  // *dst must come in as null or an AllocMem block, and src must not point into it, since it is
  // freed before the copy.
  FreeMem(*dst);
  *dst = AllocMem(n == 0 ? 1 : n);
  // An empty source still gets one byte, so null here means that no memory was had. *dst is then
  // null, not the freed block.
  if (*dst == nullptr) return false;
  if (n > 0) std::memcpy(*dst, src, n);
  return true;
}

int16_t CShapeGeom::CopyOut(float** points, const float* p, size_t floats, void** second, const void* s,
                            size_t bytes) {
  // Three points are 6 floats, 24 bytes. If the second copy fails, the first stays in *points for
  // the caller to free.
  if (!StoreCopy(reinterpret_cast<void**>(points), p, floats * sizeof(float))) return 1;
  return StoreCopy(second, s, bytes) ? 0 : 1;
}

int16_t CShapeGeom::GetDataCopy(void**) const { return 1; }
int16_t CShapeGeom::SetData(const void*) { return 1; }
int16_t CShapeGeom::SetLink(int16_t, const void*) { return 1; }
int16_t CShapeGeom::GetLink(void**) const { return -1; }
int16_t CShapeGeom::SetLinkKind(int16_t) { return 1; }
bool CShapeGeom::HitTest(const FPoint&, float) const { return false; }
// The default HitTest accepts no point: an empty box bounds them all.
bool CShapeGeom::GetHitBounds(float, float* box) const {
  box[0] = box[1] = 1;
  box[2] = box[3] = -1;
  return true;
}
int16_t CShapeGeom::GetPoints(float*) const { return 0; }
int16_t CShapeGeom::SetPoints(const float*, const void*) { return 0; }
// Reports success without touching either pointer, so CShape::CopyFrom passes on nulls, which the
// default SetPoints accepts.
int16_t CShapeGeom::CopyPoints(float**, void**) const { return 0; }

// Both 0.0005 and -0.0005 become 0.01, while 0.001 and -0.5 are returned unchanged.
float CShapeGeom::HitTolerance(float tolerance) { return std::fabs(tolerance) < 0.001f ? 0.01f : tolerance; }

void CShapeGeom::Transform(int op, int subMode, const float* a, const float* b) {
  float* points = KernelPoints();
  if (!IsValid() || points == nullptr) return;
  TransformElementGeometry(op, subMode, a, b, nullptr, nullptr, m_type, points, KernelData());
}

// The meaning of b depends on the operation: scale and rotate pass the address of a single float,
// mirror and move a pair of coordinates.
void CShapeGeom::Scale(float factor, const FPoint& centre) {
  const float a[2] = {centre.x, centre.y};
  Transform(kOpScale, 1, a, &factor);
}
void CShapeGeom::Rotate(float angle, const FPoint& centre) {
  const float a[2] = {centre.x, centre.y};
  Transform(kOpRotate, 1, a, &angle);
}
void CShapeGeom::Mirror(int16_t subMode, const FPoint& first, const FPoint& second) {
  const float a[2] = {first.x, first.y}, b[2] = {second.x, second.y};
  Transform(kOpMirror, subMode, a, b);
}
void CShapeGeom::Move(const FPoint& from, const FPoint& to) {
  const float a[2] = {from.x, from.y}, b[2] = {to.x, to.y};
  Transform(kOpMove, 1, a, b);
}

bool CShapeGeom::GetBoundingBox(float box[4]) const {
  const float* points = KernelPoints();
  // On false the box is left as it came, so a caller joining several primitives can simply go on.
  if (!IsValid() || points == nullptr) return false;
  CBoundBox bounds;
  bounds.xmin = box[0];
  bounds.ymin = box[1];
  bounds.xmax = box[2];
  bounds.ymax = box[3];
  CalcElementBounds(BoundsType(), points, KernelData(), &bounds);
  box[0] = bounds.xmin;
  box[1] = bounds.ymin;
  box[2] = bounds.xmax;
  box[3] = bounds.ymax;
  return true;
}

int16_t CShapeGeom::Read(CFileStream& stream, int version) {
  Clear();
  CRecordReader r(stream);
  GeomReadVersion ver;
  ver.fromArgument = version != 0;
  ver.v = version != 0 ? version : GetGeometryVersion(stream);
  if (ver.HasPresenceWord()) {
    int16_t presence = 0;
    if (!r.I16(&presence, "primitive presence word")) return 1;
    // Any other word is a failure with result 1, where the shape record answers 2 for its own
    // presence word.
    if (presence != 0 && presence != 1) {
      r.Fail("primitive presence word", __LINE__);
      return 1;
    }
    if (presence == 0) return 0;
  }
  return ReadBody(r, ver);
}

int16_t CShapeGeom::Write(CFileStream& stream) const {
  CRecordWriter w(stream);
  if (!IsValid()) return w.I16(0) ? 0 : 1;
  w.I16(1);
  return WriteBody(w) && w.Ok() ? 0 : 1;
}
