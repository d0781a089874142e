// CPieceTool::DividePiece: a piece split along lines drawn across it. The piece's
// outline and the lines are cut at their crossings; on both sides of every part of
// a line, the closed region around that side is found; each region becomes a piece
// of its own (its outline and what lies inside copied, its boundary, seam links and
// attribute element), named after the old piece; the old piece's elements then go,
// and the emptied layer piece with them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/Memory.h"
#include "base/RecordLayout.h"
#include "control/ToolController.h"
#include "formula/PatternModel.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "platform/core/String.h"
#include "tools/piece/PieceTool.h"

namespace {

constexpr int32_t kBaseLayer = 1;
// How far beside a line's part its regions are looked for.
constexpr float kProbeReach = 0.05f;

int32_t Magnitude(int32_t v) { return v < 0 ? -v : v; }

CGeoRef Component(const CGeoRef& r, int i) {
  return g_geometry.GetComponents(r, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
}

struct Region {
  CGeoRef outline;
  std::vector<int32_t> order;  // signed packed ids, one per member
  std::vector<int32_t> senses;
};

// The two points beside the middle of a part, square to it at the middle.
bool ProbesBeside(const CGeoRef& part, FPoint probes[2]) {
  const float length = g_geometry.GetLength(part);
  if (!(length > 2 * kProbeReach)) return false;
  const FPoint m = g_geometry.PointOf(g_geometry.MidPoint(part));
  // The direction there: towards a point a little further along the part.
  CGeoRef r1, r2;
  FPoint s{}, t{};
  g_geometry.GetEndPoints(part, &r1, &r2, &s, &t);
  float ahead = length * 0.5f + kProbeReach;
  const FPoint a = g_geometry.PointOf(g_geometry.PointAtDistance(part, &ahead, r1));
  const float dx = a.x - m.x, dy = a.y - m.y, d = std::hypot(dx, dy);
  if (!(d > 0)) return false;
  probes[0] = {m.x - dy / d * kProbeReach, m.y + dx / d * kProbeReach};
  probes[1] = {m.x + dy / d * kProbeReach, m.y - dx / d * kProbeReach};
  return true;
}

}  // namespace

int16_t CPieceTool::DividePiece(CToolController& c, const CGeoRef& lines, std::vector<int32_t>* made) {
  CPatternModel* model = c.GetModel();
  CPatternData* data = c.GetPatternData();
  const int nLines = CGeometryEngine::GetComponentCount(lines);
  if (model == nullptr || data == nullptr || nLines == 0) return 0;
  const int32_t size = CurrentSizeId();

  // 1. The piece the first line lies in (the base drawing is no piece).
  CPatternData* from = nullptr;
  int32_t first = 0;
  g_geometry.GetTagPoint(Component(lines, 1), &from, &first);
  if (first == 0) return 0;
  const int32_t layer = data->GetElementLayer(size, GetElementIdNumber(Magnitude(first)));
  if (layer <= kBaseLayer) return 0;
  CLayerPiece* old = data->FindLayerPiece(size, layer);
  if (old == nullptr) return 0;
  uint8_t info[CLayerPiece::kPieceInfoSize] = {};
  old->GetPieceInfo(info);
  char oldName[PieceRec::kNameRoom + 1] = {};
  std::memcpy(oldName, info + PieceRec::kPieceName, PieceRec::kMaxName);

  // 2. The piece's other shapes (seam lines and corner pieces left out), and the
  // outline with the lines added once.
  CIntArray shapes, outline;
  data->GetLayerPieceShapeIds(size, layer, shapes);
  std::vector<int32_t> others;
  for (int i = 0; i < shapes.GetSize(); ++i) {
    const CPieceElement* e = data->FindPieceElement(size, shapes.GetAt(i));
    if (e != nullptr && e->GetLinkKind() != kLinkOutline) others.push_back(shapes.GetAt(i));
  }
  old->GetIdList(1, outline);
  CIntArray ids;
  for (int i = 0; i < outline.GetSize(); ++i) ids.AddUnique(PackElementId(Magnitude(outline.GetAt(i)), size, 0));
  std::vector<int32_t> picked;
  for (int i = 1; i <= nLines; ++i) {
    int32_t id = 0;
    g_geometry.GetTagPoint(Component(lines, i), &from, &id);
    if (id == 0) continue;
    const int32_t number = GetElementIdNumber(Magnitude(id));
    picked.push_back(number);
    ids.AddUnique(PackElementId(number, size, 0));
  }
  const CGeoRef all = g_geometry.MakeTaggedPointsForIds(data, ids);

  // 3. The lines' parts between crossings; beside each, the region around either
  // side unless an earlier region holds that side already. A piece cut by n parts
  // has at most 2n regions.
  CGeoRef parts;
  int32_t* partIds = nullptr;
  const int32_t nParts = g_geometry.SplitAtCrossings(all, &parts, &partIds);
  std::vector<Region> regions;
  for (int32_t i = 1; i <= nParts && partIds != nullptr; ++i) {
    const CGeoRef part = Component(parts, static_cast<int>(i));
    const int32_t number = GetElementIdNumber(Magnitude(partIds[i - 1]));
    if (part.GetKind() <= kGeomPoint || std::find(picked.begin(), picked.end(), number) == picked.end()) continue;
    FPoint probes[2];
    if (!ProbesBeside(part, probes)) continue;
    for (const FPoint& probe : probes) {
      const CGeoRef point = g_geometry.MakePoint(&probe.x, &probe.y);
      bool known = false;
      for (const Region& r : regions) known = known || g_geometry.IsPointInOutline(point, r.outline, r.senses.data()) != 0;
      if (known) continue;
      Region r;
      int32_t* order = nullptr;
      const int16_t count = g_geometry.ChainComponents(2, &probe, all, &r.outline, &order);
      if (count > 0 && order != nullptr) {
        r.order.assign(order, order + count);
        for (int32_t e : r.order) r.senses.push_back(e < 0 ? -1 : 1);
        regions.push_back(std::move(r));
      }
      FreeMem(order);
    }
  }
  FreeMem(partIds);
  if (regions.empty()) return 0;

  // 4. Each region a piece of its own, numbered from the old piece's name.
  CIntArray candidateIds;
  for (int32_t number : others) candidateIds.Add(PackElementId(number, size, 0));
  const CGeoRef candidates = g_geometry.MakeTaggedPointsForIds(data, candidateIds);
  CString sizeName;
  data->GetPieceTable().GetPieceName(size, sizeName);
  for (size_t k = 0; k < regions.size(); ++k) {
    const CGeoRef copies = ExtractRegionPiece(c, regions[k].outline, regions[k].order, candidates);
    std::vector<int32_t> copied;
    for (int i = 1; i <= CGeometryEngine::GetComponentCount(copies); ++i) {
      int32_t id = 0;
      g_geometry.GetTagPoint(Component(copies, i), &from, &id);
      if (id != 0) copied.push_back(PackElementId(GetElementIdNumber(Magnitude(id)), size, 0));
    }
    if (copied.empty()) continue;
    CLayerPiece* piece = model->MoveElementsToLayer(size, 0, copied.data(), static_cast<int>(copied.size()));
    if (piece == nullptr || SetPieceBoundary(c, 1, size, piece->m_layerNumber) == 1) continue;
    CIntArray boundary;
    piece->GetIdList(1, boundary);
    if (boundary.GetSize() == 0) continue;
    std::vector<int32_t> edges;
    for (int i = 0; i < boundary.GetSize(); ++i) edges.push_back(boundary.GetAt(i));
    InitSeamEdgeLinks(c, edges);
    std::string name = std::to_string(k + 1);
    if (oldName[0] != '\0') name = std::string(oldName) + "_" + name;
    uint8_t block[CLayerPiece::kPieceInfoSize];
    std::memcpy(block, info, sizeof block);
    std::memset(block + PieceRec::kPieceName, 0, PieceRec::kNameRoom);
    std::memcpy(block + PieceRec::kPieceName, name.data(), std::min(name.size(), PieceRec::kMaxName));
    std::memset(block + PieceRec::kSizeName, 0, PieceRec::kNameRoom);
    std::memcpy(block + PieceRec::kSizeName, sizeName.GetString(),
                std::min(std::strlen(sizeName.GetString()), PieceRec::kMaxName));
    AddPieceInfo(c, *piece, block, CGeoRef{}, CGeoRef{});
    if (made != nullptr) made->push_back(piece->m_layerNumber);
  }

  // 5. The old piece's elements go, with what depends on them (its seam lines).
  if (candidateIds.GetSize() > 0) g_geometry.DeleteComponentRange(&c, candidates, 0, 0);
  // The emptied piece goes from its layer too: nothing is left to name it.
  CLayerPiece* left = data->FindLayerPiece(size, layer);
  if (left != nullptr && left->GetShapeCount() == 0) data->RemovePieceFromLayer(size, layer);
  return 0;
}
