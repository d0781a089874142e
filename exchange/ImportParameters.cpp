// The DXF import parameters and their 62-byte file.
#include "exchange/ImportParameters.h"

#include <vector>

#include "base/FileBytes.h"
#include "base/Folders.h"
#include "base/ParFile.h"

IMPLEMENT_DYNAMIC(CDxfInPar, CObject)

namespace {

// The members in file order, for both ways.
template <class Par, class I16, class F32>
void TransferAll(Par& p, I16&& i16, F32&& f32) {
  // Loading and saving share this list, so the two orders cannot drift apart, but moving, adding
  // or removing a line changes the file format. Thirteen 16-bit values and nine floats make 26 +
  // 36 = 62 bytes.
  i16(p.m_unit);
  i16(p.m_grainKind);
  i16(p.m_notchKind);
  i16(p.m_notchPerpendicular);
  i16(p.m_customNotchSize);
  f32(p.m_notchDepth);
  f32(p.m_notchWidth);
  i16(p.m_attributeTexts);
  i16(p.m_customAttributeHeight);
  f32(p.m_attributeHeight);
  i16(p.m_internalTexts);
  i16(p.m_customInternalHeight);
  f32(p.m_internalHeight);
  i16(p.m_reduceCurvePoints);
  f32(p.m_reductionAngle);
  i16(p.m_recogniseGradePoints);
  f32(p.m_gradePointAngle);
  f32(p.m_scale);
  f32(p.m_drillDiameter);
  f32(p.m_buttonDiameter);
  i16(p.m_rearrangePieces);
  i16(p.m_alignGradedNests);
}

void ParPath(char* out) { BuildFilePath("$$dxfin", g_folders.Path(CDataFolders::kPar), ".par", out); }

}  // namespace

bool CDxfInPar::Serialize(CByteReader& in) {
  if (!in.Need(kDxfInParBytes, "DXF import parameters")) return false;
  // Values go into a temporary first, so a failed read leaves this object's parameters as they
  // were.
  CDxfInPar read;
  auto i16 = [&](int16_t& v) { in.ReadI16(v, "parameter"); };
  auto f32 = [&](float& v) { in.ReadF32(v, "parameter"); };
  TransferAll(read, i16, f32);
  if (!in.Ok()) return false;
  *this = read;
  return true;
}

void CDxfInPar::Serialize(CByteWriter& out) const {
  auto i16 = [&](int16_t v) { out.WriteI16(v); };
  auto f32 = [&](float v) { out.WriteF32(v); };
  // Here Par is deduced as const, so the same list compiles for writing from a const object.
  TransferAll(*this, i16, f32);
}

bool CDxfInPar::LoadFrom(const char* path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes, false)) return false;
  CByteReader in(bytes);
  // The result covers both a short file and a failed read; the current parameters survive either.
  return Serialize(in);
}

bool CDxfInPar::SaveTo(const char* path) const {
  CByteWriter out(kDxfInParBytes);
  Serialize(out);
  return SaveBytes(path, out);
}

bool CDxfInPar::Load() {
  char path[kPathBufferSize];
  ParPath(path);
  // An empty path from ParPath counts as a failed load, and no file is touched.
  return path[0] != '\0' && LoadFrom(path);
}

bool CDxfInPar::Save() const {
  char path[kPathBufferSize];
  ParPath(path);
  return path[0] != '\0' && SaveTo(path);
}
