// The piece attribute change: for every piece among the picks, the attribute block
// chosen in the dialog goes into the piece's information element and its grain line
// is placed again (direction mode, clipping to the piece, arrow placement).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/ElementId.h"
#include "base/ElementKinds.h"
#include "base/GeomKernel.h"
#include "base/Memory.h"
#include "base/Outline.h"
#include "base/RecordLayout.h"
#include "control/ToolController.h"
#include "control/ParamBranches.h"
#include "formula/CommandContext.h"
#include "formula/PatternModel.h"
#include "geometry/EngineModelPort.h"
#include "pattern/LayerPiece.h"
#include "pattern/PatternData.h"
#include "pattern/PieceElement.h"
#include "pattern/Shape.h"
#include "tools/piece/PieceTool.h"

namespace {

constexpr size_t kRecordSize = 25118;
// The dialog's record: the block it shows (1194 bytes), the number of piece blocks,
// then a block per piece.
constexpr size_t kFirstBlock = 1196;
constexpr size_t kBlockStride = 1194;
constexpr int kBlocks = 20;
constexpr float kHalfLength = 100.0f;
constexpr float kDegrees = 3.14159265358979f / 180;
constexpr float kLeastOffset = 0.01f;
constexpr float kSameValue = 0.001f;
constexpr float kTurnTolerance = 0.1f;
constexpr float kArrowLength = 1.0f;
constexpr float kArrowTurn = -30.0f;

float Distance(const FPoint& a, const FPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

FPoint PickAt(const CGeoRef& picks, int i, int32_t* id) {
  const CGeoRef one = g_geometry.GetComponents(picks, static_cast<uint16_t>(i), static_cast<uint16_t>(i));
  CPatternData* data = nullptr;
  *id = 0;
  g_geometry.GetTagPoint(one, &data, id);
  return g_geometry.PointOf(g_geometry.GetStartPoint(one));
}

// The piece's boundary (outline 1) as a closed polygon, and the mean of its
// elements' end points.
bool Boundary(CPatternModel& model, const CLayerPiece& piece, std::vector<FPoint>& polygon, FPoint* centre) {
  CIntArray ids;
  piece.GetIdList(1, ids);
  FPoint sum{0, 0};
  int ends = 0;
  for (int i = 0; i < ids.GetSize(); ++i) {
    const int32_t signedNumber = ids.GetAt(i);
    CShape shape;
    if (model.GetElement(PackElementId(std::abs(signedNumber), piece.m_pieceId, 0), shape) == 0) continue;
    const CGeoRef e = g_geometry.MakeElementFromShape(shape);
    if (e.IsEmpty()) continue;
    FPoint s, t;
    CGeoRef r1, r2;
    g_geometry.GetEndPoints(e, &r1, &r2, &s, &t);
    sum.x += s.x + t.x;
    sum.y += s.y + t.y;
    ends += 2;
    const int32_t sense = signedNumber < 0 ? -1 : 1;
    CPointArray points;
    g_geometry.GetOutlinePoints(g_geometry.MakeCompositeFromArray(&e, 1), &sense, &points);
    for (int k = 0; k < points.GetSize(); ++k)
      if (polygon.empty() || Distance(polygon.back(), points[k]) > kSameValue) polygon.push_back(points[k]);
  }
  if (ends == 0) return false;
  *centre = {sum.x / static_cast<float>(ends), sum.y / static_cast<float>(ends)};
  if (polygon.size() > 1 && Distance(polygon.front(), polygon.back()) <= kSameValue) polygon.pop_back();
  return true;
}

// The direction of the first element picked in reference 2; false without one.
bool PickedDirection(CPatternModel& model, const CGeoRef& picks, FPoint* u) {
  int32_t id = 0;
  PickAt(picks, 1, &id);
  CShape shape;
  if (id == 0 || model.GetElement(id, shape) == 0) return false;
  FPoint s, t;
  CGeoRef r1, r2;
  g_geometry.GetEndPoints(g_geometry.MakeElementFromShape(shape), &r1, &r2, &s, &t);
  const float d = Distance(s, t);
  if (d <= 0) return false;
  *u = {(t.x - s.x) / d, (t.y - s.y) / d};
  return true;
}

// The grain line before clipping, by direction mode; false when the mode has nothing
// to place it by.
bool GrainLine(CPatternModel& model, int16_t mode, const FPoint& c, float offset, const CGeoRef& second, FPoint* a,
               FPoint* b) {
  const float diagonal = kHalfLength * std::cos(45 * kDegrees);
  switch (mode) {
    case 0: {
      if (CGeometryEngine::GetComponentCount(second) < 2) return false;
      // Clicked points, on an element or free: where they lie.
      CExpansion first, last;
      g_geometry.Expand(g_geometry.GetComponents(second, 1, 1), first);
      g_geometry.Expand(g_geometry.GetComponents(second, 2, 2), last);
      if (!first.HasArrays() || !last.HasArrays()) return false;
      *a = first.First();
      *b = last.First();
      return Distance(*a, *b) > 0;
    }
    case 1: *a = {c.x - kHalfLength, c.y + offset}; *b = {c.x + kHalfLength, c.y + offset}; return true;
    case 2: *a = {c.x + offset, c.y - kHalfLength}; *b = {c.x + offset, c.y + kHalfLength}; return true;
    case 3: *a = {c.x - diagonal, c.y - diagonal}; *b = {c.x + diagonal, c.y + diagonal}; return true;
    case 4: *a = {c.x + diagonal, c.y - diagonal}; *b = {c.x - diagonal, c.y + diagonal}; return true;
    case 5:
    case 6: {
      FPoint u;
      if (!PickedDirection(model, second, &u)) return false;
      if (mode == 6) u = {-u.y, u.x};
      // Offset to the left of the direction (side mode -1).
      const FPoint shift = std::fabs(offset) > kLeastOffset ? FPoint{-u.y * offset, u.x * offset} : FPoint{0, 0};
      *a = {c.x - u.x * kHalfLength + shift.x, c.y - u.y * kHalfLength + shift.y};
      *b = {c.x + u.x * kHalfLength + shift.x, c.y + u.y * kHalfLength + shift.y};
      return true;
    }
    default:
      return false;
  }
}

// The number of the layer piece's information element; 0 without one.
int32_t InfoNumber(const CLayerPiece& piece) {
  for (int i = 0; i < piece.GetShapeCount(); ++i)
    if (const CPieceElement* e = piece.GetShapeAt(i); e != nullptr && e->GetType() == kGeomPieceInfo)
      return e->m_elementNumber;
  return 0;
}

// The grain line of the block's direction mode through the piece (clipped to its
// boundary, its length rule applied, the arrow at its far end) into the information
// element with the block as its data. false, nothing changed, when the piece has no
// boundary or the mode nothing to place it by.
bool PlaceGrain(CPatternModel& model, const CLayerPiece& piece, CShape& info, int32_t infoId, const uint8_t* block,
                const CGeoRef& second) {
  std::vector<FPoint> polygon;
  FPoint centre;
  if (!Boundary(model, piece, polygon, &centre)) return false;
  FPoint a, b;
  if (!GrainLine(model, RecI16(block, PieceRec::kDirection), centre, RecF32(block, PieceRec::kGrainOffset), second,
                 &a, &b))
    return false;
  FPoint from = a, to = b;
  if (ClipSegmentToPolygon(a, b, polygon.data(), static_cast<int>(polygon.size()), &from, &to) != 0) {
    from = a;
    to = b;
  }
  FPoint start = from, end = to;
  const int16_t rule = RecI16(block, PieceRec::kLengthRule);
  if (rule == 1 || rule == 2) {
    const float length = Distance(from, to);
    const float reach = (rule == 1 ? length * RecF32(block, PieceRec::kLength) : RecF32(block, PieceRec::kLength)) * 0.5f;
    const FPoint mid = {(from.x + to.x) / 2, (from.y + to.y) / 2};
    const FPoint u = length > 0 ? FPoint{(to.x - from.x) / length, (to.y - from.y) / length} : FPoint{1, 0};
    start = {mid.x - u.x * reach, mid.y - u.y * reach};
    end = {mid.x + u.x * reach, mid.y + u.y * reach};
  }
  // The arrow at the right end of a line running mostly across, at the upper end
  // of one running mostly up and down.
  const float dx = end.x - start.x, dy = end.y - start.y;
  if ((dx < kTurnTolerance && dy < kTurnTolerance) || (std::fabs(dx) > std::fabs(dy) && dx < kTurnTolerance) ||
      (std::fabs(dx) < std::fabs(dy) && dy < kTurnTolerance))
    std::swap(start, end);
  const float length = Distance(start, end);
  const FPoint back = length > 0 ? FPoint{end.x + (start.x - end.x) * kArrowLength / length,
                                          end.y + (start.y - end.y) * kArrowLength / length}
                                 : end;
  FPoint arrow{};
  RotatePoint(end, kArrowTurn, back, &arrow);
  const float points[6] = {start.x, start.y, end.x, end.y, arrow.x, arrow.y};
  if (info.SetGeometry(kGeomPieceInfo, points, block) != 0) return false;
  model.UpdateElement(kUpdateGeometry | kUpdateGeomData, infoId, info);
  return true;
}

}  // namespace

int16_t CPieceTool::ModifyPieceAttributes(CToolController& c, const CGeoRef& pieces, const CGeoRef& second,
                                          const CGeoRef& /*unused*/) {
  CPatternModel* model = c.GetModel();
  if (model == nullptr) return 0;
  CParRecord record(kRecordSize);
  record.Read(kAttributeCommand);
  const int32_t size = CurrentSizeId();

  std::vector<int32_t> layers;
  for (int i = 1; i <= CGeometryEngine::GetComponentCount(pieces); ++i) {
    int32_t id = 0;
    PickAt(pieces, i, &id);
    if (id == 0 || model->FindElement(id) == nullptr) continue;
    const int32_t layer = model->GetElementLayer(id);
    if (std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(layer);
  }
  // The record holds blocks for 20 pieces: more pieces than that change none.
  if (static_cast<int>(layers.size()) > kBlocks) return 0;

  for (size_t k = 0; k < layers.size(); ++k) {
    uint8_t block[PieceRec::kSize];
    std::memcpy(block, record.Bytes().data() + kFirstBlock + kBlockStride * k, sizeof block);
    CLayerPiece* piece = model->FindLayerPiece(size, layers[k]);
    if (piece == nullptr) continue;
    const int32_t infoNumber = InfoNumber(*piece);
    const int32_t infoId = PackElementId(infoNumber, size, 0);
    CShape info;
    if (infoNumber == 0 || model->GetElement(infoId, info) == 0) continue;
    const auto* stored = static_cast<const uint8_t*>(info.GetGeomDataPtr());
    if (stored == nullptr) continue;
    CString name;
    if (CPatternData* data = model->GetPatternData()) data->GetPieceTable().GetPieceName(size, name);
    std::memset(block + PieceRec::kSizeName, 0, PieceRec::kNameRoom);
    std::strncpy(reinterpret_cast<char*>(block + PieceRec::kSizeName), static_cast<const char*>(name),
                 PieceRec::kMaxName);

    // Only the attributes change when the grain settings are those stored.
    const bool sameGrain = RecI16(stored, PieceRec::kGrainType) == RecI16(block, PieceRec::kGrainType) &&
                           RecI16(stored, PieceRec::kLengthRule) == RecI16(block, PieceRec::kLengthRule) &&
                           RecI16(stored, PieceRec::kDirection) == RecI16(block, PieceRec::kDirection) &&
                           std::fabs(RecF32(stored, PieceRec::kLength) - RecF32(block, PieceRec::kLength)) < kSameValue;
    if (layers.size() > 1 && sameGrain) {
      if (info.SetGeomData(kGeomPieceInfo, block) == 0) model->UpdateElement(kUpdateGeomData, infoId, info);
      continue;
    }

    PlaceGrain(*model, *piece, info, infoId, block, second);
  }
  return 0;
}

int16_t CPieceTool::SetGrainLine(CToolController& c, const CGeoRef& pieces, const CGeoRef& ends) {
  CPatternModel* model = c.GetModel();
  if (model == nullptr || CGeometryEngine::GetComponentCount(ends) < 2) return 1;
  const int32_t size = CurrentSizeId();
  std::vector<int32_t> layers;
  for (int i = 1; i <= CGeometryEngine::GetComponentCount(pieces); ++i) {
    int32_t id = 0;
    PickAt(pieces, i, &id);
    const int32_t layer = id != 0 && model->FindElement(id) != nullptr ? model->GetElementLayer(id) : 0;
    if (layer > 1 && std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(layer);
  }
  bool placed = false;
  for (const int32_t layer : layers) {
    CLayerPiece* piece = model->FindLayerPiece(size, layer);
    const int32_t infoNumber = piece != nullptr ? InfoNumber(*piece) : 0;
    const int32_t infoId = PackElementId(infoNumber, size, 0);
    CShape info;
    if (infoNumber == 0 || model->GetElement(infoId, info) == 0) continue;
    const auto* stored = static_cast<const uint8_t*>(info.GetGeomDataPtr());
    if (stored == nullptr) continue;
    // The piece keeps its attributes; only the grain's direction becomes "two points".
    uint8_t block[PieceRec::kSize];
    std::memcpy(block, stored, sizeof block);
    RecSetI16(block, PieceRec::kDirection, 0);
      placed = PlaceGrain(*model, *piece, info, infoId, block, ends) || placed;
  }
  return placed ? 0 : 1;
}
