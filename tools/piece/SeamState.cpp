// The seam state file: the outline edges, one 72-byte record of array slots per
// outline edge, their direction slots, then four counted lists. Little-endian, no
// header. Every count is bounded by the arrays it fills.
#include <cstring>
#include <memory>
#include <string>

#include "base/Folders.h"
#include "base/FileBytes.h"
#include "base/ParFile.h"
#include "tools/piece/PieceTool.h"

namespace {

// Direction slots per outline edge: n edges give 5 * n consecutive values, placed after the last
// edge record.
constexpr int kDirectionsPerEdge = 5;

// Goes field by field, so struct padding never reaches the file: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
// ReadRef must keep the same order.
void WriteRef(CByteWriter& out, const CGeoRef& r) {
  out.WriteI16(r.kind);
  out.WriteU16(r.flags);
  out.WriteI32(r.aux);
  out.WriteI32(r.poolIndex);
  out.WriteU16(r.count);
  out.WriteU16(r.unused);
}

bool ReadRef(CByteReader& in, CGeoRef& r) {
  return in.ReadI16(r.kind, "corner shape") && in.ReadU16(r.flags) && in.ReadI32(r.aux) && in.ReadI32(r.poolIndex) &&
         in.ReadU16(r.count) && in.ReadU16(r.unused);
}

bool WriteList(CByteWriter& out, const CIntArray& list) {
  if (list.GetSize() > CSeamState::kRoom) return false;
  out.WriteI16(static_cast<int16_t>(list.GetSize()));
  for (int i = 0; i < list.GetSize(); ++i) out.WriteI32(list.GetAt(i));
  return true;
}

// Empties the list before filling it, so a failure midway leaves it partly read; ReadSeamState
// passes lists of its working copy for that reason.
bool ReadList(CByteReader& in, CIntArray& list, const char* field, int* fileCount = nullptr) {
  int16_t count = 0;
  if (!in.ReadI16(count, field) || !in.CheckCount(count, CSeamState::kRoom, 4, field)) return false;
  list.RemoveAll();
  for (int i = 0; i < count; ++i) {
    int32_t v = 0;
    if (!in.ReadI32(v, field)) return false;
    // Repeats collapse: a count of 3 with ids 7, 7, 9 leaves two entries, while fileCount still
    // reports 3.
    list.AddUnique(v);
  }
  if (fileCount != nullptr) *fileCount = count;
  return true;
}

}  // namespace

bool WriteSeamState(const CSeamState& s, CByteWriter& out) {
  const int n = s.m_outlineEdges.GetSize();
  if (n > CSeamState::kRoom) return false;
  // The lists are checked before the first byte goes out, so a refusal leaves the writer untouched
  // and the WriteList results below can be ignored.
  for (const CIntArray* list : {&s.m_noSeamEdges, &s.m_widthEdges, &s.m_cornerEdges[0], &s.m_cornerEdges[1]})
    if (list->GetSize() > CSeamState::kRoom) return false;
  WriteList(out, s.m_outlineEdges);
  // Row i is a slot of the arrays, not the data of outline edge i: widths follow the order of
  // m_widthEdges, corner types and parameters that of m_cornerEdges for their side. Those lists
  // are needed to tell which edge a row belongs to.
  for (int i = 0; i < n; ++i) {
    WriteRef(out, s.m_cornerShapes[0][i]);
    WriteRef(out, s.m_cornerShapes[1][i]);
    out.WriteF32(s.m_edgeWidths[i][0]);
    out.WriteF32(s.m_edgeWidths[i][1]);
    out.WriteI32(s.m_cornerRefElements[0][i]);
    out.WriteI32(s.m_cornerRefElements[1][i]);
    out.WriteI32(s.m_cornerTypes[0][i]);
    out.WriteI32(s.m_cornerTypes[1][i]);
    out.WriteF32s(s.m_cornerParams[0][i], 2);
    out.WriteF32s(s.m_cornerParams[1][i], 2);
  }
  for (int i = 0; i < kDirectionsPerEdge * n; ++i) out.WriteI32(s.m_edgeDirections[i]);
  WriteList(out, s.m_noSeamEdges);
  WriteList(out, s.m_widthEdges);
  WriteList(out, s.m_cornerEdges[0]);
  WriteList(out, s.m_cornerEdges[1]);
  return true;
}

bool ReadSeamState(CByteReader& in, CSeamState& state) {
  CReadContext context(in, "seam state");
  // Read over a copy, so that a damaged file changes nothing.
  auto s = std::make_unique<CSeamState>(state);
  // The file's edge count, not the list's: repeated ids still have their records.
  int n = 0;
  if (!ReadList(in, s->m_outlineEdges, "outline edges", &n)) return false;
  // Records and directions are asked for together: 72 + 4 * 5 = 92 bytes per edge, so 3 edges need
  // 276.
  if (!in.Need(static_cast<uint64_t>(n) * (72 + 4 * kDirectionsPerEdge), "edge records")) return false;
  for (int i = 0; i < n; ++i) {
    if (!ReadRef(in, s->m_cornerShapes[0][i]) || !ReadRef(in, s->m_cornerShapes[1][i]) ||
        !in.ReadF32s(s->m_edgeWidths[i], 2, "widths") || !in.ReadI32(s->m_cornerRefElements[0][i]) ||
        !in.ReadI32(s->m_cornerRefElements[1][i]) || !in.ReadI32(s->m_cornerTypes[0][i]) ||
        !in.ReadI32(s->m_cornerTypes[1][i]) || !in.ReadF32s(s->m_cornerParams[0][i], 2, "corner values") ||
        !in.ReadF32s(s->m_cornerParams[1][i], 2, "corner values"))
      return false;
  }
  for (int i = 0; i < kDirectionsPerEdge * n; ++i)
    if (!in.ReadI32(s->m_edgeDirections[i], "directions")) return false;
  if (!ReadList(in, s->m_noSeamEdges, "edges without allowance") || !ReadList(in, s->m_widthEdges, "width edges") ||
      !ReadList(in, s->m_cornerEdges[0], "start corners") || !ReadList(in, s->m_cornerEdges[1], "end corners"))
    return false;
  // Slots beyond the n just read keep their previous contents, because the copy started from
  // state.
  state = *s;
  return true;
}

// The file is named by the size index plus 100: index 3 gives 103 with the .par ending.
std::string CPieceTool::SeamStatePath(int sizeIndex) {
  char path[kPathBufferSize] = {};
  BuildFilePath(std::to_string(sizeIndex + 100).c_str(), g_folders.Path(CDataFolders::kPar), ".par", path);
  return path;
}

// Replaces only the CSeamState part of the tool, and leaves it as it was when the file cannot be
// read or parsed.
bool CPieceTool::LoadSeamState(int sizeIndex) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(SeamStatePath(sizeIndex).c_str(), bytes, false)) return false;
  CByteReader in(bytes);
  return ReadSeamState(in, *this);
}

// Builds the bytes in memory first, so an oversized list returns false before SaveBytes is
// reached.
bool CPieceTool::SaveSeamState(int sizeIndex) const {
  CByteWriter out;
  if (!WriteSeamState(*this, out)) return false;
  return SaveBytes(SeamStatePath(sizeIndex).c_str(), out);
}
