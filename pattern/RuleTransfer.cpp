#include "pattern/RuleTransfer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pattern/GradeRuleTable.h"
#include "pattern/PatternData.h"
#include "pattern/PatternGrading.h"

namespace {

// A displacement below this is none: the size gets the zero rule.
constexpr float kNoMove = 0.0005f;
constexpr int16_t kZeroRule = 1, kMoveRule = 2;

// Where the key's point lies in the piece: an attached point, else a numbered point.
bool KeyPlace(CPatternData& data, int32_t pieceId, int32_t key, float* x, float* y) {
  int32_t element = 0;
  return data.GetAttachedPoints().GetPosition(pieceId, key, x, y, &element) == 0 ||
         data.GetPointTable().GetPointCoords(pieceId, key, x, y) == 0;
}

// The 1-based shown position of the style's current size; 0 when it is not shown.
int CurrentPosition(const CPatternData& data) {
  const CPieceTable& pieces = data.GetPieceTable();
  for (int k = 1; k <= pieces.GetShownPieceCount(); ++k)
    if (pieces.GetShownPieceId(k) == pieces.GetCurrentPiece()) return k;
  return 0;
}

bool HasRules(const CPatternData& data, int32_t key) {
  const CPatternGrading& grading = data.GetGrading();
  const int32_t g = grading.FindGradePoint(key);
  if (g < 1) return false;
  return grading.GetGradeRuleCount(g, 0) + grading.GetGradeRuleCount(g, 1) > 0;
}

}  // namespace

int16_t TransferPointRule(CPatternData& destination, int32_t newKey, CPatternData& source, int32_t oldKey) {
  CPatternGrading& grading = destination.GetGrading();
  if (!HasRules(source, oldKey) || grading.FindGradePoint(newKey) >= 1) return 1;
  const int from = CurrentPosition(source), to = CurrentPosition(destination);
  float x0 = 0, y0 = 0;
  if (from == 0 || to == 0 || !KeyPlace(source, source.GetPieceTable().GetCurrentPiece(), oldKey, &x0, &y0)) return 1;
  const int32_t h = grading.AddGradePoint(newKey);
  if (h < 1) return 1;

  // One rule a destination size that has a matching source size where the point is.
  const CPieceTable& sourcePieces = source.GetPieceTable();
  const CPieceTable& pieces = destination.GetPieceTable();
  int32_t counter = grading.GetGradeChangeCounter();
  std::vector<GradeRule> rules;
  for (int q = 1; q <= pieces.GetShownPieceCount(); ++q) {
    const int p = q - to + from;
    float x = 0, y = 0;
    if (p < 1 || p > sourcePieces.GetShownPieceCount() || !KeyPlace(source, sourcePieces.GetShownPieceId(p), oldKey, &x, &y))
      continue;
    const float dx = x - x0, dy = y - y0;
    GradeRule rule;
    rule.pieceId = pieces.GetShownPieceId(q);
    char text[sizeof rule.text + 32] = {};
    if (std::fabs(dx) < kNoMove && std::fabs(dy) < kNoMove) {
      rule.code = kZeroRule;
      std::snprintf(text, sizeof text, "P%d=0,0", h);
    } else {
      rule.code = kMoveRule;
      std::snprintf(text, sizeof text, "P%d=mov(P%d,%.4f,%.4f)", h, h, static_cast<double>(dx), static_cast<double>(dy));
    }
    // A text that does not fit the rule's field leaves the size without a rule.
    if (std::strlen(text) >= sizeof rule.text) continue;
    std::memcpy(rule.text, text, std::strlen(text));
    rule.stamp = ++counter;
    rules.push_back(rule);
  }
  if (!rules.empty()) grading.ReplaceGradeRules(h, 0, rules.data(), static_cast<int>(rules.size()));
  if (counter != grading.GetGradeChangeCounter()) grading.SetGradeChangeCounter(counter);
  return 0;
}
