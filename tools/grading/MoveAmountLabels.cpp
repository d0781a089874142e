// Move-amount labels (grading type 5, sub-operations 8 to 10): at a picked point, how
// far it moves in x and in y from the base piece to the next size, kept in the
// pattern's label list (saved with the pattern) and drawn by the grading view. Every
// change of the list is one journalled replacement, so undo takes it back.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/Folders.h"
#include "base/ParFile.h"
#include "base/RecordLayout.h"
#include "control/ToolController.h"
#include "formula/PatternModel.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"
#include "pattern/PatternPoints.h"
#include "pattern/PieceTable.h"
#include "tools/grading/GradingInputs.h"
#include "tools/grading/GradingTool.h"

namespace {

constexpr size_t kLabelPoint = 0;
constexpr size_t kLabelCode = 4;
constexpr size_t kLabelAnchor = 6;
constexpr size_t kLabelTexts = 14;
constexpr size_t kLabelTextRoom = 80;
constexpr float kNoMove = 0.01f;

// The label list as records one after the other, and the position of the first label
// of a point (-1 for none).
struct LabelList {
  std::vector<uint8_t> bytes;
  size_t Count() const { return bytes.size() / kGradingLabelSize; }
  uint8_t* At(size_t i) { return &bytes[i * kGradingLabelSize]; }
  int Find(int32_t point) {
    for (size_t i = 0; i < Count(); ++i)
      if (RecI32(At(i), kLabelPoint) == point) return static_cast<int>(i);
    return -1;
  }
};

// Where a point lies in a piece: an attached point's own place there, any other the
// same point of that piece found from the base. false when it has none.
bool PointIn(const CPatternData& data, int32_t base, int32_t point, int32_t piece, FPoint* out) {
  const CPatternPoints& points = data.GetPoints();
  if (points.IsAttachedPoint(point)) {
    int32_t element = 0;
    return points.GetAttachedPoint(piece, point, &out->x, &out->y, &element) == 0;
  }
  if (piece == base) return points.GetPointCoords(base, point, &out->x, &out->y) == 0;
  int32_t mapped = 0;
  return points.MapPointToPiece(base, point, piece, &mapped, &out->x, &out->y) == 0;
}

// The picked points of an input (the point picker's picks; the elements a click on a
// point also takes are passed over), ids above 0.
std::vector<int32_t> PickedIds(const CGeoRef& input) {
  std::vector<int32_t> out;
  for (const CGeoRef& one : PickedPoints(input)) {
    CPatternData* owner = nullptr;
    int32_t element = 0;
    const int32_t id = g_geometry.GetTagPoint(one, &owner, &element);
    if (id > 0) out.push_back(id);
  }
  return out;
}

}  // namespace

int16_t MoveDirectionCode(float dx, float dy) {
  const int column = dy >= kNoMove ? 0 : dy <= -kNoMove ? 2 : 1;
  const int row = dx >= kNoMove ? 0 : dx <= -kNoMove ? 2 : 1;
  static constexpr int16_t kCodes[3][3] = {{3, 4, 5}, {2, 0, 6}, {1, 8, 7}};
  return kCodes[row][column];
}

void CGradingTool::MakeMoveAmountLabels(CToolController& /*c*/, CPatternData& data, const CGeoRef& picks) {
  const CPieceTable& table = data.GetPieceTable();
  const int32_t base = table.GetCurrentPiece();
  const int k = table.GetPieceIndex(base);
  // The next size, or the previous one with the movement reversed.
  int32_t neighbour = table.GetPieceIdAt(k + 1);
  float sign = 1;
  if (neighbour <= 0) {
    neighbour = table.GetPieceIdAt(k - 1);
    sign = -1;
  }
  if (k < 1 || neighbour <= 0) return;
  // The labels stand where the point lies in the last shown piece.
  const int shown = table.GetShownPieceCount();
  const int32_t anchorPiece = shown > 0 ? table.GetShownPieceId(shown) : 0;
  if (anchorPiece <= 0 || table.GetPieceIndex(anchorPiece) < 1) return;

  LabelList list{data.GetGrading().GetGradingLabelRecords()};
  for (int32_t point : PickedIds(picks)) {
    FPoint inBase, inNext, anchor;
    if (!PointIn(data, base, point, base, &inBase) || !PointIn(data, base, point, neighbour, &inNext) ||
        !PointIn(data, base, point, anchorPiece, &anchor))
      continue;
    const float dx = sign * (inNext.x - inBase.x), dy = sign * (inNext.y - inBase.y);
    const int16_t code = MoveDirectionCode(dx, dy);
    if (code == 0) continue;
    uint8_t label[kGradingLabelSize] = {};
    RecSetI32(label, kLabelPoint, point);
    RecSetI16(label, kLabelCode, code);
    RecSetF32(label, kLabelAnchor, anchor.x);
    RecSetF32(label, kLabelAnchor + 4, anchor.y);
    std::snprintf(reinterpret_cast<char*>(label + kLabelTexts), kLabelTextRoom, "%.2f", std::fabs(dx));
    std::snprintf(reinterpret_cast<char*>(label + kLabelTexts + kLabelTextRoom), kLabelTextRoom, "%.2f",
                  std::fabs(dy));
    const int at = list.Find(point);
    if (at >= 0) std::memcpy(list.At(static_cast<size_t>(at)), label, kGradingLabelSize);
    else list.bytes.insert(list.bytes.end(), label, label + kGradingLabelSize);
  }
  data.GetGrading().ReplaceGradingLabels(list.bytes);
  if (m_host != nullptr) m_host->RedrawView();
}

void CGradingTool::DeleteMoveAmountLabels(CPatternData& data, const CGeoRef& picks) {
  LabelList list{data.GetGrading().GetGradingLabelRecords()};
  for (int32_t point : PickedIds(picks)) {
    const int at = list.Find(point);
    if (at < 0) continue;
    const auto from = list.bytes.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(at) * kGradingLabelSize);
    list.bytes.erase(from, from + kGradingLabelSize);
  }
  data.GetGrading().ReplaceGradingLabels(list.bytes);
  if (m_host != nullptr) m_host->RedrawView();
}

void CGradingTool::ChangeMoveAmountLabel(CPatternData& data) {
  char texts[2 * kLabelTextRoom] = {};
  int16_t halves[2] = {};
  if (ReadWriteParFile(1, GradingParPath("$$14820").c_str(), nullptr, 0, texts, kLabelTextRoom, 2, halves, 2) == 1)
    return;
  const int32_t point = static_cast<int32_t>(static_cast<uint16_t>(halves[0]) | (static_cast<uint32_t>(static_cast<uint16_t>(halves[1])) << 16));
  LabelList list{data.GetGrading().GetGradingLabelRecords()};
  if (point < 1 || list.Count() == 0) return;
  const int at = list.Find(point);
  if (at < 0) return;
  uint8_t* label = list.At(static_cast<size_t>(at));
  std::memcpy(label + kLabelTexts, texts, sizeof texts);
  // A text that fills its field still ends inside it.
  label[kLabelTexts + kLabelTextRoom - 1] = 0;
  label[kLabelTexts + 2 * kLabelTextRoom - 1] = 0;
  data.GetGrading().ReplaceGradingLabels(list.bytes);
  if (m_host != nullptr) m_host->RedrawView();
}
