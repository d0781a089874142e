// The cut lines of an imported pattern, by size and piece name, for the import tests
// that compare them with what the file and its rule file say.
#pragma once
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Containers.h"
#include "base/FPoint.h"
#include "base/RecordLayout.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/PieceTable.h"

namespace vekconvtest {

// The piece name in a layer piece's attribute element.
inline std::string PieceNameOf(const CLayerPiece& piece) {
  uint8_t info[CLayerPiece::kPieceInfoSize];
  piece.GetPieceInfo(info);
  const char* name = reinterpret_cast<const char*>(info + PieceRec::kPieceName);
  return std::string(name, strnlen(name, PieceRec::kNameRoom));
}

// The cut line of a layer piece: the points of the elements of its id list 1 in list
// order (an element backwards when its number is negative), a point that repeats
// the one before dropped. Empty when the piece has no cut line.
inline std::vector<FPoint> CutLineOf(const CLayerPiece& piece) {
  std::vector<FPoint> out;
  CIntArray ids;
  piece.GetIdList(1, ids);
  std::vector<float> buffer(1 << 17);
  for (int k = 0; k < ids.GetSize(); ++k) {
    const int32_t id = ids.GetAt(k);
    const CPieceElement* element = nullptr;
    for (int i = 0; i < piece.GetShapeCount() && element == nullptr; ++i)
      if (piece.GetShapeAt(i) != nullptr && piece.GetShapeAt(i)->m_elementNumber == std::abs(id))
        element = piece.GetShapeAt(i);
    if (element == nullptr) return {};
    const int n = element->GetPoints(buffer.data());
    std::vector<FPoint> points;
    for (int i = 0; i < n; ++i) points.push_back({buffer[size_t(2 * i)], buffer[size_t(2 * i + 1)]});
    if (id < 0) points.assign(points.rbegin(), points.rend());
    for (const FPoint& p : points)
      if (out.empty() || std::hypot(out.back().x - p.x, out.back().y - p.y) > 1e-5f) out.push_back(p);
  }
  return out;
}

// Every piece's cut line in the size named `size`, by piece name.
inline std::map<std::string, std::vector<FPoint>> CutLinesOfSize(const CPatternData& data, const std::string& size) {
  std::map<std::string, std::vector<FPoint>> out;
  const CPieceTable& table = data.GetPieceTable();
  for (int pos = 1; pos <= table.GetPieceCount(); ++pos) {
    const int32_t entry = table.GetPieceIdAt(pos);
    CString name;
    table.GetPieceName(entry, name);
    if (name.Str() != size) continue;
    for (int32_t layer = 1; layer <= data.GetLayerCount(); ++layer)
      if (const CLayerPiece* piece = data.FindLayerPiece(entry, layer)) out[PieceNameOf(*piece)] = CutLineOf(*piece);
  }
  return out;
}

// The largest distance from a point of `expected` to the nearest point of `got`
// (and back), the two lists being one closed outline in either direction and from
// any start; infinite when their counts differ.
inline float OutlineDistance(const std::vector<FPoint>& expected, const std::vector<FPoint>& got) {
  if (expected.size() != got.size() || expected.empty()) return INFINITY;
  float worst = 0;
  auto nearest = [](const FPoint& p, const std::vector<FPoint>& list) {
    float best = INFINITY;
    for (const FPoint& q : list) best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
    return best;
  };
  for (const FPoint& p : expected) worst = std::max(worst, nearest(p, got));
  for (const FPoint& p : got) worst = std::max(worst, nearest(p, expected));
  return worst;
}

}  // namespace vekconvtest
